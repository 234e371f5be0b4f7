/*
 * Turns the rows of a plan query into a tree of header, operation and predicate nodes, and
 * shortens or colours their labels. s_SetPlanTree drives it: inside one batch, Renderer walks the
 * recordset once, finding each operation's parent by a text key, and markHeaders then passes over
 * the finished nodes. Renderer also fills the tree's node-text list, indexed by node number, so
 * the order in which nodes are added decides which text belongs to which node. simpleLabel does
 * the shortening both for that pass and for s_SetSimplePlan.
 */
#include "plan/PlanRender.h"
#include "app/Text.h"

#include "plan/PlanTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QStringBuilder>
#include <QVarLengthArray>

namespace plan {

namespace {

using app::trimBlanks;

// Stands between the fields of every detail text. All of them keep the same five fields: column 6
// (column 11 for a PLAN_TABLE root), filter, column 10, column 0, ROW_HD. A field without a value
// stays as an empty one so that the positions hold.
const QString kSep = QStringLiteral("@#@");

} // namespace

// A label with "optimizer_mode =" loses its parenthesised part in every mode; other labels are cut
// by mode, and a mode other than SIMPLE or RUNTIME cuts nothing there.
QString simpleLabel(const QString& label, const QString& modeIn)
{
    const QString mode = modeIn.isEmpty() ? QStringLiteral("SIMPLE") : modeIn;
    QString t = label;
    // The case-blind searches are the slow part; " =" and "(" are in every text they can match.
    if (t.contains(QLatin1String(" =")) && t.contains(QLatin1String("optimizer_mode ="), Qt::CaseInsensitive)) {
        // Removes from one character before the first "(" up to the last ")": "SELECT STATEMENT
        // (optimizer_mode = X) a" has its "(" at 17, keeps 16 characters and becomes "SELECT
        // STATEMENT a". The max keeps the length at 0 when the label starts with "(".
        const qsizetype p = t.indexOf(u'(');
        if (p >= 0) t = t.left(std::max<qsizetype>(0, p - 1)) + t.mid(t.lastIndexOf(u')') + 1);
    } else {
        // The first mark in list order that occurs wins, not the one standing leftmost, so the
        // order of the lists matters. "EMP (starts=1) (Cost=3)" becomes "EMP" for SIMPLE, while
        // RUNTIME has no "(starts=" in its list and leaves "EMP (starts=1)".
        auto cut = [&t](std::initializer_list<const char*> marks, Qt::CaseSensitivity cs) {
            for (const char* m : marks) {
                const qsizetype at = t.indexOf(QLatin1String(m), 0, cs);
                if (at >= 0) {
                    t = trimBlanks(t.left(at));
                    return;
                }
            }
        };
        const bool paren = t.contains(u'(');
        if (paren && mode == QLatin1String("SIMPLE")) cut({"(starts=", "(Cost=", "(size="}, Qt::CaseSensitive);
        else if (paren && mode == QLatin1String("RUNTIME")) cut({"(Cost=", "(size="}, Qt::CaseInsensitive);
    }
    t.remove(QStringLiteral(" [Anal.]"));
    return t;
}

} // namespace plan

namespace mdSQL {

namespace {

// One row's cells, each decoded once however often it is read
class Row {
public:
    // Reads whatever record rs stands on, so a Row must be finished with before moveNext. The
    // arrays get their full size here and never grow, which keeps the references handed out by v()
    // valid as long as the Row lives.
    explicit Row(const db::Recordset& rs) : rs_(rs), vals_(rs.fieldCount()), got_(rs.fieldCount(), false) {}
    const QString& v(int c) const
    {
        // A column the query did not deliver reads as empty text, so callers can use fixed column
        // numbers without checking the field count; null() likewise reports such a column as null.
        static const QString none;
        if (c < 0 || c >= vals_.size()) return none;
        if (!got_[c]) {
            vals_[c] = rs_.value(c);
            got_[c] = true;
        }
        return vals_[c];
    }
    bool null(int c) const { return c >= rs_.fieldCount() || rs_.isNull(c); }

private:
    const db::Recordset& rs_;
    mutable QVarLengthArray<QString, 24> vals_;
    mutable QVarLengthArray<bool, 24> got_;
};

// Draws one recordset into one tree. The label text alone decides which kind of plan is drawn;
// phv_, last_ and unplaced_ carry state from row to row, so rows have to be drawn in recordset
// order.
class Renderer {
public:
    Renderer(PlanTree& t, const QString& label, bool phvFlag, const plan::RenderCtx& ctx)
        : tree_(t), label_(label), phvFlag_(phvFlag), ctx_(ctx), store_(t.nodeText())
    {
        explain_ = label.contains(QLatin1String("Explain Plan"));
        planTable_ = label.contains(QLatin1String("PLAN_TABLE"));
        testBLabel_ = label.contains(QLatin1String("V$SQL_PLAN_STATISTICS"), Qt::CaseInsensitive)
            || label.contains(QLatin1String("QXM$SQL_PLAN"), Qt::CaseInsensitive);
        // Compared whole, blanks included, unlike the searches around it. These plans get no child
        // number in the root text.
        awr_ = label == QLatin1String(" [Runtime Plan by DBA_HIST_SQL_PLAN] ");
        // Matches by prefix too: "Runtime Plan by V$SQL_PLAN_STATISTICS" contains the first text
        // and counts as a run-time plan.
        runtime_ = label.contains(QLatin1String("Runtime Plan by V$SQL_PLAN"))
            || label.contains(QLatin1String("Runtime Plan by QXM$SQL_PLAN")) || awr_
            || label.contains(QLatin1String("V$SQL_PLAN_MONITOR"));
        oracle_ = ctx.dbType == QLatin1String("ORACLE");
        tibero_ = ctx.dbType == QLatin1String("TIBERO");
        suffix_ = ctx.editMode ? QStringLiteral(" (Edit Mode) ") : QString();
        filterBrush_ = QBrush(QApplication::palette().color(QPalette::Button));
    }

    void draw(db::Recordset& rs)
    {
        const qsizetype n = rs.recordCount();
        // Column 0 stands in when the query has no ROW_HD column.
        int hd = 0;
        for (int c = 0; c < rs.fieldCount(); ++c)
            if (rs.fieldName(c) == QLatin1String("ROW_HD")) hd = c;
        rs.moveFirst();
        // One slot per node number; nodes count from 1, so slot 0 belongs to none. Assigning a new
        // list drops the texts of an earlier drawing.
        store_ = QStringList(qsizetype(5 * n + 1));
        last_ = 0;
        // Null when the window has no status bar or one of another class; drawing then goes on
        // without progress or a count of unplaced rows.
        auto* bar = qobject_cast<PlanStatusBar*>(ctx_.status);
        const QString ofN = QStringLiteral(" / ") % QString::number(n) % QStringLiteral(" processed..");
        tree_.reserve(tree_.count() + int(5 * n));
        QElapsedTimer paint;
        paint.start();
        for (qsizetype i = 0; i < n; ++i, rs.moveNext()) {
            // Nothing paints between these repaints: the count is written only when it is shown, at most
            // every 50 ms and at the last row; writing it for every row would cost more than the tree.
            if (bar && (paint.elapsed() >= 50 || i + 1 == n)) {
                bar->setPanelText(1, QString::number(i + 1) % ofN);
                bar->repaint();
                paint.restart();
            }
            row(Row(rs), i, hd);
        }
        store_.resize(last_ + 5);
        // Rows whose parent never came (a missing parent id, a cycle) or whose line was there already
        if (bar && unplaced_ > 0) {
            bar->setPanelText(1, QString::number(n) % ofN % QStringLiteral(" (") % QString::number(unplaced_)
                                     % (unplaced_ == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"))
                                     % QStringLiteral(" could not be placed)"));
            bar->repaint();
        }
    }

private:
    // The first text stored for a node stays; later ones are ignored, as is an index outside the
    // list. last_ moves in either case, because draw() sizes the list by it at the end.
    void storeAt(int index, const QString& text)
    {
        if (index >= 0 && index < store_.size() && store_[index].isEmpty()) store_[index] = text;
        last_ = index;
    }
    // Without a node the text is offered to the slot used last, where it is kept only if that slot
    // is still empty.
    void storeFor(QTreeWidgetItem* item, const QString& text) { storeAt(item ? tree_.indexOf(item) : last_, text); }

    // The header is keyed with the row's parent key, not its own, so an operation that looks for
    // that parent can be hung under the header.
    void header(const Row& r, const QString& key)
    {
        tree_.add(QString(), key,
                  QStringLiteral("  SQL_ID= ") % r.v(9) % QStringLiteral("  Child_No_") % r.v(8) % QStringLiteral(" PlanHash_No= ")
                      % phv_ % r.v(14) % label_ % QStringLiteral("::") % r.v(12) % suffix_,
                  QStringLiteral("f"));
    }

    // Sorts a row into one of three cases: a notice that there is no plan, the root of a plan, or
    // an operation placed under its parent. The first two get a header and return early; only
    // operations get predicate nodes.
    void row(const Row& r, qsizetype i, int hd)
    {
        const QString c0 = r.v(0), id = plan::trimBlanks(c0), pid = plan::trimBlanks(r.v(1)), c2 = r.v(2);
        // Operation ids start again in each plan, so keys carry child number, SQL id and, except
        // for explain plans, plan hash. Id 2 under parent 1 with child 0, SQL id abc and hash 77
        // gives "2KEY0-abc77" and "1KEY0-abc77".
        const QString group = r.v(8) % QChar(u'-') % r.v(9) % (explain_ ? QString() : r.v(11));
        if (!phvFlag_) phv_.clear();
        else if (!r.v(11).isEmpty()) phv_ = r.v(11);
        // The detail texts of a row differ only before their common tail
        const QString tail = plan::kSep % r.v(10) % plan::kSep % c0 % plan::kSep % r.v(hd);
        const QString detailTail = plan::kSep % r.v(7) % tail;
        const QString parentKey = pid % QStringLiteral("KEY") % group;
        const QString ownKey = id % QStringLiteral("KEY") % group;

        // The first row counts as a root whatever its id, for both ORACLE and TIBERO; after that a
        // root is id 0 on the one and id 1 on the other. For other database types only the three
        // text marks lead here.
        const bool testA = c0.contains(QLatin1String("NoPlan")) || c2.contains(QLatin1String("PlanText_Not_Found"))
            || c2.contains(QLatin1String("No_Plan_Exists")) || (oracle_ && (i == 0 || id == QLatin1String("0")))
            || (tibero_ && (i == 0 || id == QLatin1String("1")));
        if (testA) {
            header(r, parentKey);
            if (c0.left(6) == QLatin1String("NoPlan")) {
                QTreeWidgetItem* sel = nullptr;
                if (tree_.count() > 0) {
                    sel = tree_.node(tree_.count());
                    sel->setText(0, QStringLiteral("NoPlan - ") + sel->text(0));
                } else {
                    sel = tree_.add(QString(), id, c0, QStringLiteral("f"));
                }
                if (sel) {
                    tree_.setCurrent(sel);
                    PlanTree::setBold(sel, true);
                    sel->setBackground(0, QColor(255, 255, 0));
                }
                return;
            }
            // Root row: its detail text goes to the node added last (the header on Oracle).
            storeAt(tree_.count(), (planTable_ ? r.v(11) : r.v(6)) + detailTail);
            QString text;
            if (runtime_) {
                text = c2 + QStringLiteral("  SQL_ID= ") + r.v(9) + (awr_ ? QString() : QStringLiteral("  Child_No_") + r.v(8))
                    + QStringLiteral(" PlanHash_No= ") + phv_ + r.v(14);
            } else {
                text = c2;
                if (!r.v(12).isEmpty()) text.replace(QStringLiteral(" STATEMENT "), QStringLiteral("STATEMENT ") + r.v(12) + u' ');
                if (!ctx_.editMode) text += QStringLiteral("  Hash_No= ") + phv_;
            }
            tree_.add(QString(), ownKey, text, QStringLiteral("f"));
            if (QTreeWidgetItem* it = tree_.find(ownKey)) tree_.setCurrent(it);
            return;
        }
        // Here the header goes in ahead of the operation with id 1, under the key which that
        // operation looks up as its parent.
        if (id == QLatin1String("1") && oracle_ && testBLabel_) header(r, parentKey);

        const QString op4 = r.v(4);
        // TABLE is tested before INDEX, so a text with both gets "g". The picture also steers
        // subNodes, which uses it to choose between a separate child node and text on the node
        // itself.
        const QString img = op4.contains(QLatin1String("TABLE")) || op4.contains(QLatin1String("DPV")) ? QStringLiteral("g")
            : op4.contains(QLatin1String("INDEX"))                                                     ? QStringLiteral("i")
                                                                                                       : QStringLiteral("f");
        // Needs the parent to be in the tree already, so parents must come before their children
        // in the recordset. A null result is counted, and the row gets no predicate nodes.
        QTreeWidgetItem* op = tree_.add(parentKey, ownKey, c2, img);
        const QString& allCon = r.v(6);
        storeFor(op, allCon % detailTail);
        if (!op) {
            ++unplaced_;
            return;
        }
        subNodes(r, op, img, id, group, allCon, tail);
    }

    // Adds up to three groups under an operation: access (PP), filter (PF) and column 3 (PS). Each
    // has its own key kind, so they cannot collide with each other; the last node of a group gets
    // the colour and the detail text.
    void subNodes(const Row& r, QTreeWidgetItem* op, const QString& img, const QString& id, const QString& group,
                  const QString& allCon, const QString& tail)
    {
        const QString cnGroup = r.v(8) % group;
        auto key = [&](QLatin1String kind) -> QString { return id % kind % cnGroup; };
        auto detail = [&](const QString& filter) -> QString { return allCon % plan::kSep % filter % tail; };
        bool subquery = false;
        QTreeWidgetItem* marker = nullptr;
        if (!allCon.isEmpty()) {
            // The third "$$$" part
            QString access;
            // "a$$$b$$$c$$$d" has separators at 1, 5 and 9, so mid(8, 1) yields "c". Without a
            // third separator the rest of the text is taken; with fewer than two, access stays
            // empty and no node is added.
            const qsizetype a = allCon.indexOf(QLatin1String("$$$"));
            const qsizetype b = a < 0 ? -1 : allCon.indexOf(QLatin1String("$$$"), a + 3);
            if (b >= 0) {
                const qsizetype e = allCon.indexOf(QLatin1String("$$$"), b + 3);
                access = plan::trimBlanks(allCon.mid(b + 3, e < 0 ? -1 : e - b - 3));
            }
            if (!access.isEmpty()) {
                QTreeWidgetItem* last = nullptr;
                // Access text with a "select" in it goes under a marker node, and the filter below
                // then joins it there instead of getting a node of its own under the operation.
                if (access.contains(QLatin1String("select"), Qt::CaseInsensitive)) {
                    marker = tree_.add(op, key(QLatin1String("KEY_Other11")), QStringLiteral(" "), QStringLiteral("k1"));
                    last = marker ? tree_.add(marker, key(QLatin1String("KEY_Other12")), access, QStringLiteral("PP")) : nullptr;
                    subquery = true;
                } else {
                    QTreeWidgetItem* acc = tree_.add(op, key(QLatin1String("KEY_Other11")), QStringLiteral(" "), QStringLiteral("PP"));
                    if (acc && img == QLatin1String("f")) {
                        last = tree_.add(acc, key(QLatin1String("KEY_Other12")), access, QString());
                    } else if (acc) {
                        acc->setText(0, QChar(u' ') % access);
                        last = acc;
                    }
                }
                if (last) last->setBackground(0, cyanBrush_);
                storeFor(last, detail(QString()));
            }
        }
        // Tests for null, not for empty text: an empty filter that is not null still gets its
        // node, unlike the access and column 3 groups.
        if (!r.null(7)) {
            const QString& filter = r.v(7);
            QTreeWidgetItem* last = nullptr;
            if (subquery) {
                last = marker ? tree_.add(marker, key(QLatin1String("KEY_Other31")), filter, QStringLiteral("PF")) : nullptr;
            } else if (QTreeWidgetItem* f = tree_.add(op, key(QLatin1String("KEY_Other31")), QStringLiteral(" "), QStringLiteral("PF"))) {
                // The filter gets a child node for "f" operations and for tables not read with "
                // FULL "; for indexes and full table reads it is written on the PF node itself.
                if (img == QLatin1String("f") || (img == QLatin1String("g") && !op->text(0).toUpper().contains(QLatin1String(" FULL ")))) {
                    last = tree_.add(f, key(QLatin1String("KEY_Other32")), filter, QString());
                } else {
                    f->setText(0, QChar(u' ') % filter);
                    last = f;
                }
            }
            if (last) last->setBackground(0, filterBrush_);
            storeFor(last, detail(filter));
        }
        const QString& other = r.v(3);
        if (!other.isEmpty()) {
            QTreeWidgetItem* last = nullptr;
            if (QTreeWidgetItem* o = tree_.add(op, key(QLatin1String("KEY_Other21")), QStringLiteral(" "), QStringLiteral("PS"))) {
                if (img == QLatin1String("f")) {
                    last = tree_.add(o, key(QLatin1String("KEY_Other22")), other, QString());
                } else {
                    o->setText(0, QChar(u' ') % other);
                    last = o;
                }
            }
            if (last) last->setBackground(0, otherBrush_);
            storeFor(last, detail(QString()));
        }
    }

    PlanTree& tree_;
    QString label_;
    bool phvFlag_;
    plan::RenderCtx ctx_;
    QStringList& store_;
    bool explain_ = false, planTable_ = false, testBLabel_ = false, awr_ = false, runtime_ = false;
    bool oracle_ = false, tibero_ = false;
    QString suffix_, phv_;
    const QBrush cyanBrush_{QColor(192, 255, 255)}, otherBrush_{QColor(255, 192, 255)};
    QBrush filterBrush_;
    int last_ = 0;
    int unplaced_ = 0;
};

// Marks the headers and, when the first node is a run-time plan, shortens every label: one pass, each
// node's text read once (the marking looks at the full text).
void markHeaders(PlanTree& tree)
{
    if (QTreeWidgetItem* first = tree.node(1)) {
        tree.setCurrent(first);
        PlanTree::setBold(first, true);
    }
    // Decided before the loop, since the loop may shorten the first node's text. A tree with a
    // single node keeps its full label.
    const bool simplify = tree.count() > 1 && tree.node(1)->text(0).contains(QLatin1String("RunTime"), Qt::CaseInsensitive);
    const QString runtime = QStringLiteral("RUNTIME");
    for (int i = 1; i <= tree.count(); ++i) {
        QTreeWidgetItem* n = tree.node(i);
        const QString t = n->text(0);
        if (simplify) {
            const QString shortText = plan::simpleLabel(t, runtime);
            if (shortText != t) n->setText(0, shortText);
        }
        if (!t.contains(QLatin1String("SQL_ID="))) continue;
        // "SQL_ID" has to stand before the first parenthesis; a node that mentions it only inside
        // a parenthesised condition is no header. The last header found ends up as the current
        // node.
        const qsizetype paren = t.indexOf(u'(');
        const QStringView head = QStringView(t).left(paren < 0 ? t.size() : paren);
        if (!head.contains(QLatin1String("SQL_ID"))) continue;
        tree.setCurrent(n);
        PlanTree::setBold(n, true);
        if (head.contains(QLatin1String("Explain Plan"))) n->setBackground(0, QColor(255, 150, 150));
        else if (t.contains(QLatin1String("V$SQL_PLAN_MONITOR")))
            n->setBackground(0, t.contains(QLatin1String("(don")) ? QColor(192, 221, 221) : QColor(255, 255, 160));
        else n->setBackground(0, QColor(192, 255, 192));
    }
}

} // namespace

void s_SetPlanTree(PlanTree& tree, db::RecordsetPtr& rows, const QString& label, bool flag, bool planHashFlag,
                   const QString& noPlanText, const plan::RenderCtx& ctx)
{
    Q_UNUSED(flag);
    tree.setUpdatesEnabled(false);
    // Everything below works on detached items: no model notice per text, picture or colour.
    tree.beginBatch();
    if (rows && rows->recordCount() > 0) {
        Renderer(tree, label, planHashFlag, ctx).draw(*rows);
    } else {
        const QString t = noPlanText.isEmpty() ? QString() : QStringLiteral(" * sql_id(hash_value)= ") + noPlanText + QStringLiteral(" >");
        tree.add(QString(), QStringLiteral("NO_PLAN"), t + QStringLiteral(" PLAN 값이 존재하지 않습니다."), QStringLiteral("f"));
    }
    // The rows are read to the end by now. They are closed before the rollback on the connection,
    // and the reset leaves the caller's pointer null, as it is passed by reference.
    if (rows) rows->close();
    rows.reset();
    if (ctx.rollbackCn && ctx.rollbackCn->inTransaction()) ctx.rollbackCn->rollbackTrans();
    // Stays inside the batch, so its text and colour changes also fall on detached items; endBatch
    // comes before painting is switched on again.
    markHeaders(tree);
    tree.endBatch();
    tree.setUpdatesEnabled(true);
}

// Overwrites the labels without keeping the long form: after SIMPLE, a call with RUNTIME cannot
// bring back the "(starts=" part. A tree that is not a PlanTree is left alone.
void s_SetSimplePlan(QTreeWidget* tree, const QString& mode)
{
    auto* pt = qobject_cast<PlanTree*>(tree);
    if (!pt) return;
    for (int i = 1, n = pt->count(); i <= n; ++i)
        if (QTreeWidgetItem* it = pt->node(i)) it->setText(0, plan::simpleLabel(it->text(0), mode));
}

} // namespace mdSQL
