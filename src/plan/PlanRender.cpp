#include "plan/PlanRender.h"

#include "plan/PlanTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>

namespace plan {

namespace {

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

const QString kSep = QStringLiteral("@#@");

} // namespace

QString simpleLabel(const QString& label, const QString& modeIn)
{
    const QString mode = modeIn.isEmpty() ? QStringLiteral("SIMPLE") : modeIn;
    QString t = label;
    if (t.contains(QLatin1String("optimizer_mode ="), Qt::CaseInsensitive)) {
        const qsizetype p = t.indexOf(u'(');
        if (p >= 0) t = t.left(std::max<qsizetype>(0, p - 1)) + t.mid(t.lastIndexOf(u')') + 1);
    } else {
        auto cut = [&t](std::initializer_list<const char*> marks, Qt::CaseSensitivity cs) {
            for (const char* m : marks) {
                const qsizetype at = t.indexOf(QLatin1String(m), 0, cs);
                if (at >= 0) {
                    t = trimBlanks(t.left(at));
                    return;
                }
            }
        };
        if (mode == QLatin1String("SIMPLE")) cut({"(starts=", "(Cost=", "(size="}, Qt::CaseSensitive);
        else if (mode == QLatin1String("RUNTIME")) cut({"(Cost=", "(size="}, Qt::CaseInsensitive);
    }
    t.remove(QStringLiteral(" [Anal.]"));
    return t;
}

} // namespace plan

namespace mdSQL {

namespace {

struct Row {
    const db::Recordset& rs;
    QString v(int c) const { return rs.value(c); }
    bool null(int c) const { return c >= rs.fieldCount() || rs.isNull(c); }
};

class Renderer {
public:
    Renderer(PlanTree& t, const QString& label, bool phvFlag, const plan::RenderCtx& ctx)
        : tree_(t), label_(label), phvFlag_(phvFlag), ctx_(ctx), store_(t.nodeText())
    {
        explain_ = label.contains(QLatin1String("Explain Plan"));
        planTable_ = label.contains(QLatin1String("PLAN_TABLE"));
        testBLabel_ = label.contains(QLatin1String("V$SQL_PLAN_STATISTICS"), Qt::CaseInsensitive)
            || label.contains(QLatin1String("QXM$SQL_PLAN"), Qt::CaseInsensitive);
        awr_ = label == QLatin1String(" [Runtime Plan by DBA_HIST_SQL_PLAN] ");
        runtime_ = label.contains(QLatin1String("Runtime Plan by V$SQL_PLAN"))
            || label.contains(QLatin1String("Runtime Plan by QXM$SQL_PLAN")) || awr_
            || label.contains(QLatin1String("V$SQL_PLAN_MONITOR"));
        oracle_ = ctx.dbType == QLatin1String("ORACLE");
        tibero_ = ctx.dbType == QLatin1String("TIBERO");
        suffix_ = ctx.editMode ? QStringLiteral(" (Edit Mode) ") : QString();
    }

    void draw(db::Recordset& rs)
    {
        const qsizetype n = rs.recordCount();
        int hd = 0;
        for (int c = 0; c < rs.fieldCount(); ++c)
            if (rs.fieldName(c) == QLatin1String("ROW_HD")) hd = c;
        rs.moveFirst();
        store_ = QStringList(qsizetype(5 * n + 1));
        last_ = 0;
        auto* bar = qobject_cast<PlanStatusBar*>(ctx_.status);
        QElapsedTimer paint;
        paint.start();
        for (qsizetype i = 0; i < n; ++i, rs.moveNext()) {
            if (bar) {
                bar->setPanelText(1, QStringLiteral("%1 / %2 processed..").arg(i + 1).arg(n));
                // The text is set on every row; painting it that often would cost more than the tree.
                if (paint.elapsed() >= 50 || i + 1 == n) {
                    bar->repaint();
                    paint.restart();
                }
            }
            row(Row{rs}, i, hd);
        }
        store_.resize(last_ + 5);
    }

private:
    void storeAt(int index, const QString& text)
    {
        if (index >= 0 && index < store_.size() && store_[index].isEmpty()) store_[index] = text;
        last_ = index;
    }
    void storeFor(QTreeWidgetItem* item, const QString& text) { storeAt(item ? tree_.indexOf(item) : last_, text); }

    void header(const Row& r, const QString& key)
    {
        tree_.add(QString(), key,
                  QStringLiteral("  SQL_ID= ") + r.v(9) + QStringLiteral("  Child_No_") + r.v(8) + QStringLiteral(" PlanHash_No= ")
                      + phv_ + r.v(14) + label_ + QStringLiteral("::") + r.v(12) + suffix_,
                  QStringLiteral("f"));
    }

    void row(const Row& r, qsizetype i, int hd)
    {
        const QString c0 = r.v(0), id = plan::trimBlanks(c0), pid = plan::trimBlanks(r.v(1)), c2 = r.v(2);
        const QString group = r.v(8) + u'-' + r.v(9) + (explain_ ? QString() : r.v(11));
        if (!phvFlag_) phv_.clear();
        else if (!r.v(11).isEmpty()) phv_ = r.v(11);
        const QString detailTail = plan::kSep + r.v(7) + plan::kSep + r.v(10) + plan::kSep + c0 + plan::kSep + r.v(hd);
        const QString ownKey = id + QStringLiteral("KEY") + group;

        const bool testA = c0.contains(QLatin1String("NoPlan")) || c2.contains(QLatin1String("PlanText_Not_Found"))
            || c2.contains(QLatin1String("No_Plan_Exists")) || (oracle_ && (i == 0 || id == QLatin1String("0")))
            || (tibero_ && (i == 0 || id == QLatin1String("1")));
        if (testA) {
            header(r, pid + QStringLiteral("KEY") + group);
            if (c0.left(6) == QLatin1String("NoPlan")) {
                QTreeWidgetItem* sel = nullptr;
                if (tree_.count() > 0) {
                    sel = tree_.node(tree_.count());
                    sel->setText(0, QStringLiteral("NoPlan - ") + sel->text(0));
                } else {
                    sel = tree_.add(QString(), id, c0, QStringLiteral("f"));
                }
                if (sel) {
                    tree_.setCurrentItem(sel);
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
            if (QTreeWidgetItem* it = tree_.find(ownKey)) tree_.setCurrentItem(it);
            return;
        }
        if (id == QLatin1String("1") && oracle_ && testBLabel_) header(r, pid + QStringLiteral("KEY") + group);

        const QString op4 = r.v(4);
        const QString img = op4.contains(QLatin1String("TABLE")) || op4.contains(QLatin1String("DPV")) ? QStringLiteral("g")
            : op4.contains(QLatin1String("INDEX"))                                                     ? QStringLiteral("i")
                                                                                                       : QStringLiteral("f");
        QTreeWidgetItem* op = tree_.add(pid + QStringLiteral("KEY") + group, ownKey, c2, img);
        const QString allCon = r.v(6);
        storeFor(op, allCon + detailTail);
        if (!op) return;
        subNodes(r, op, img, id, group, allCon, c0, r.v(hd));
    }

    void subNodes(const Row& r, QTreeWidgetItem* op, const QString& img, const QString& id, const QString& group,
                  const QString& allCon, const QString& rawId, const QString& hdText)
    {
        const QString cn = r.v(8);
        auto key = [&](const char* kind) { return id + QLatin1String(kind) + cn + group; };
        auto detail = [&](const QString& filter) {
            return allCon + plan::kSep + filter + plan::kSep + r.v(10) + plan::kSep + rawId + plan::kSep + hdText;
        };
        const QColor cyan(192, 255, 255);
        bool subquery = false;
        QTreeWidgetItem* marker = nullptr;
        if (!allCon.isEmpty()) {
            const QStringList parts = allCon.split(QStringLiteral("$$$"));
            const QString access = parts.size() >= 3 ? plan::trimBlanks(parts[2]) : QString();
            if (!access.isEmpty()) {
                QTreeWidgetItem* last = nullptr;
                if (access.contains(QLatin1String("select"), Qt::CaseInsensitive)) {
                    marker = tree_.add(op, key("KEY_Other11"), QStringLiteral(" "), QStringLiteral("k1"));
                    last = marker ? tree_.add(marker, key("KEY_Other12"), access, QStringLiteral("PP")) : nullptr;
                    subquery = true;
                } else {
                    QTreeWidgetItem* acc = tree_.add(op, key("KEY_Other11"), QStringLiteral(" "), QStringLiteral("PP"));
                    if (acc && img == QLatin1String("f")) {
                        last = tree_.add(acc, key("KEY_Other12"), access, QString());
                    } else if (acc) {
                        acc->setText(0, u' ' + access);
                        last = acc;
                    }
                }
                if (last) last->setBackground(0, cyan);
                storeFor(last, detail(QString()));
            }
        }
        if (!r.null(7)) {
            const QString filter = r.v(7);
            QTreeWidgetItem* last = nullptr;
            if (subquery) {
                last = marker ? tree_.add(marker, key("KEY_Other31"), filter, QStringLiteral("PF")) : nullptr;
            } else if (QTreeWidgetItem* f = tree_.add(op, key("KEY_Other31"), QStringLiteral(" "), QStringLiteral("PF"))) {
                if (img == QLatin1String("f") || (img == QLatin1String("g") && !op->text(0).toUpper().contains(QLatin1String(" FULL ")))) {
                    last = tree_.add(f, key("KEY_Other32"), filter, QString());
                } else {
                    f->setText(0, u' ' + filter);
                    last = f;
                }
            }
            if (last) last->setBackground(0, QApplication::palette().color(QPalette::Button));
            storeFor(last, detail(filter));
        }
        const QString other = r.v(3);
        if (!other.isEmpty()) {
            QTreeWidgetItem* last = nullptr;
            if (QTreeWidgetItem* o = tree_.add(op, key("KEY_Other21"), QStringLiteral(" "), QStringLiteral("PS"))) {
                if (img == QLatin1String("f")) {
                    last = tree_.add(o, key("KEY_Other22"), other, QString());
                } else {
                    o->setText(0, u' ' + other);
                    last = o;
                }
            }
            if (last) last->setBackground(0, QColor(255, 192, 255));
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
    int last_ = 0;
};

void markHeaders(PlanTree& tree)
{
    if (QTreeWidgetItem* first = tree.node(1)) {
        tree.setCurrentItem(first);
        PlanTree::setBold(first, true);
    }
    for (int i = 1; i <= tree.count(); ++i) {
        QTreeWidgetItem* n = tree.node(i);
        const QString t = n->text(0);
        const qsizetype paren = t.indexOf(u'(');
        const QString head = paren < 0 ? t : t.left(paren);
        if (!t.contains(QLatin1String("SQL_ID=")) || !head.contains(QLatin1String("SQL_ID"))) continue;
        tree.setCurrentItem(n);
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
    if (rows && rows->recordCount() > 0) {
        Renderer(tree, label, planHashFlag, ctx).draw(*rows);
    } else {
        const QString t = noPlanText.isEmpty() ? QString() : QStringLiteral(" * sql_id(hash_value)= ") + noPlanText + QStringLiteral(" >");
        tree.add(QString(), QStringLiteral("NO_PLAN"), t + QStringLiteral(" PLAN 값이 존재하지 않습니다."), QStringLiteral("f"));
    }
    if (rows) rows->close();
    rows.reset();
    if (ctx.rollbackCn && ctx.rollbackCn->inTransaction()) ctx.rollbackCn->rollbackTrans();
    markHeaders(tree);
    if (tree.count() > 1 && tree.node(1)->text(0).contains(QLatin1String("RunTime"), Qt::CaseInsensitive))
        s_SetSimplePlan(&tree, QStringLiteral("RUNTIME"));
    tree.setUpdatesEnabled(true);
}

void s_SetSimplePlan(QTreeWidget* tree, const QString& mode)
{
    auto* pt = qobject_cast<PlanTree*>(tree);
    if (!pt) return;
    for (int i = 1, n = pt->count(); i <= n; ++i)
        if (QTreeWidgetItem* it = pt->node(i)) it->setText(0, plan::simpleLabel(it->text(0), mode));
}

} // namespace mdSQL
