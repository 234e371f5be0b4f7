/*
 * Draws small hand-made plan result sets through mdSQL::s_SetPlanTree and compares the tree, its
 * detail texts and the status panel; the last test checks label shortening on its own. line builds
 * one row, rowsOf turns rows into a Recordset, and Drawn holds the tree and status bar that a draw
 * fills. Nodes are added as rows arrive, so a parent has to come before its children. Node numbers
 * start at 1 and also index the detail texts, so one number finds a node's label, image and
 * details.
 */
#include "plan/PlanRender.h"

#include "plan/PlanTree.h"

#include "TestEnv.h"
#include "db/Recordset.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// line returns its values in exactly this order, so a column added or moved here must be changed
// there too. PCNT and ROW_HD come last, which lets a test drop them by shortening the list.
const QStringList kCols{"ID", "PARENT", "PLAN_STR", "OTHER", "OPERATION", "LVL", "ALL_CON", "FILTER_PREDICATES", "CHILD_NUMBER",
                        "SQL_ID", "CHK", "PLAN_HASH_VALUE", "PTM", "CN", "SP", "PCNT", "ROW_HD"};
// Stands for a database NULL, which rowsOf stores differently from an empty string. The leading
// control character keeps it from matching ordinary plan text.
const QString N = QStringLiteral("\x01NULL");

// A plan line: id, parent, text, operation, all_con, filter (N for NULL), other; the rest fixed
QStringList line(const QString& id, const QString& parent, const QString& text, const QString& op,
                 const QString& allCon = {}, const QString& filter = N, const QString& other = {},
                 const QString& phv = QStringLiteral("1234(2)"))
{
    return {id, parent, text, other, op, N, allCon, filter, "0", "7hs1xq2mzk1ab", "proj@#@SCOTT.T T", phv, "250114-104000",
            "0", N, "1:3:1", "  10  1.5"};
}

db::RecordsetPtr rowsOf(const QList<QStringList>& lines, QStringList cols = kCols)
{
    auto rs = std::make_shared<db::Recordset>(cols);
    for (const auto& l : lines) {
        rs->beginRow();
        for (int c = 0; c < cols.size(); ++c) {
            // A row shorter than cols gives empty strings for the rest, and values beyond cols are
            // ignored.
            const QString v = l.value(c);
            if (v == N) rs->addNull();
            else rs->addValue(v);
        }
        rs->endRow();
    }
    return rs;
}

// The label steers the drawing: with this one the plan hash is part of the node keys, with the
// explain label it is left out.
const QString kRep = QStringLiteral(" [Runtime Plan by QXM$SQL_PLAN] ");
const QString kExp = QStringLiteral(" [ Explain Plan by SYS.PLAN_TABLE$ ] ");

struct Drawn {
    PlanTree tree;
    PlanStatusBar bar;
    // Accepts a temporary result set. Inside the function rs has a name and is therefore an
    // lvalue, so it can be handed to s_SetPlanTree, which resets the caller's pointer.
    void draw(db::RecordsetPtr&& rs, const QString& label, const QString& dbType = QStringLiteral("ORACLE"), bool edit = false)
    {
        plan::RenderCtx ctx;
        ctx.dbType = dbType;
        ctx.editMode = edit;
        ctx.status = &bar;
        mdSQL::s_SetPlanTree(tree, rs, label, true, true, QString(), ctx);
    }
    // Works on the caller's own pointer, so a test can see that it was released. The database type
    // keeps its RenderCtx default.
    void draw(db::RecordsetPtr& rs, const QString& label)
    {
        plan::RenderCtx ctx;
        ctx.status = &bar;
        mdSQL::s_SetPlanTree(tree, rs, label, true, true, QString(), ctx);
    }
    // Lists the keys by node number, so a wrong order fails just as a wrong key does.
    QStringList keys() const
    {
        QStringList k;
        for (int i = 1; i <= tree.count(); ++i) k << PlanTree::keyOf(tree.node(i));
        return k;
    }
};

} // namespace

TEST(s_SetPlanTree, OracleHeaderStandsForRootAndKeysCarryGroup)
{
    test::ScopedGlobals g;
    Drawn d;
    // ALL_CON holds three parts split by $$$, the third being the access predicate: row 1 leaves
    // the first two empty and supplies A=1. Row 0 has no access part, so the header gets no
    // predicate children.
    auto rs = rowsOf({line("0", "0", " SELECT STATEMENT  (Cost=3)", "SELECT STATEMENT", "qb$$$stats$$$"),
                      line("1", "0", " TABLE ACCESS FULL SCOTT.T  (Cost=2)", "TABLE ACCESS", "$$$$$$ A=1", "B=2"),
                      line("3", "2", " INDEX RANGE SCAN SCOTT.I", "INDEX"),   // parent comes later: dropped
                      line("2", "1", " index range scan", "index range scan", "$$$$$$ (SELECT 1 FROM X)", "C=3", "OTH")});
    d.draw(rs, kRep);
    EXPECT_FALSE(rs);   // released
    // The group part of a key joins 0, the SQL ID and the plan hash, which keeps equal row IDs of
    // different plans apart.
    const QString g1 = QStringLiteral("0-7hs1xq2mzk1ab1234(2)");
    // Row 1 gives its node, an access child (Other11) and a filter child (Other31). Row 2's access
    // text is a subquery, so its Other11 is a marker, with the access text in Other12; its OTHER
    // value adds a holder, Other21, and the text in Other22. Header, three nodes and six nodes
    // make ten.
    EXPECT_EQ(d.keys(), (QStringList{"0KEY" + g1, "1KEY" + g1, "1KEY_Other11" "0" + g1, "1KEY_Other31" "0" + g1, "2KEY" + g1,
                                     "2KEY_Other11" "0" + g1, "2KEY_Other12" "0" + g1, "2KEY_Other31" "0" + g1,
                                     "2KEY_Other21" "0" + g1, "2KEY_Other22" "0" + g1}));
    const QTreeWidgetItem* h = d.tree.node(1);
    EXPECT_EQ(h->text(0), QStringLiteral("  SQL_ID= 7hs1xq2mzk1ab  Child_No_0 PlanHash_No= 1234(2)") + kRep + "::250114-104000");
    EXPECT_EQ(h->background(0).color(), QColor(192, 255, 192));
    EXPECT_TRUE(PlanTree::isBold(h));
    // images: header f, table g, index-in-lower-case f, predicates PP/PF/PS/k1, text children none
    QStringList images;
    for (int i = 1; i <= d.tree.count(); ++i) images << PlanTree::imageOf(d.tree.node(i));
    EXPECT_EQ(images, (QStringList{"f", "g", "PP", "PF", "f", "k1", "PP", "PF", "PS", ""}));
    // table FULL: inline access and filter; run-time label shortens at (Cost=
    EXPECT_EQ(d.tree.node(2)->text(0), QStringLiteral("TABLE ACCESS FULL SCOTT.T"));
    EXPECT_EQ(d.tree.node(3)->text(0), QStringLiteral(" A=1"));
    EXPECT_EQ(d.tree.node(3)->background(0).color(), QColor(192, 255, 255));
    EXPECT_EQ(d.tree.node(4)->text(0), QStringLiteral(" B=2"));
    EXPECT_EQ(d.tree.node(4)->background(0).color(), QApplication::palette().color(QPalette::Button));
    // subquery: filter under the marker without a blank; OTHER holder with its text child
    EXPECT_EQ(d.tree.node(8)->parent(), d.tree.node(6));
    EXPECT_EQ(d.tree.node(8)->text(0), QStringLiteral("C=3"));
    EXPECT_EQ(d.tree.node(10)->text(0), QStringLiteral("OTH"));
    EXPECT_EQ(d.tree.node(10)->background(0).color(), QColor(255, 192, 255));
    // detail texts: root row at the header's index; holders and marker none
    const QStringList& t = d.tree.nodeText();
    // A detail text joins ALL_CON, filter, CHK, ID and ROW_HD with @#@. The NULL filter of row 0
    // leaves an empty field, hence the two separators in a row.
    EXPECT_EQ(t.value(1), QStringLiteral("qb$$$stats$$$@#@@#@proj@#@SCOTT.T T@#@0@#@  10  1.5"));
    // Index 4 is row 1's filter node: a predicate node carries the full detail of the row it
    // belongs to.
    EXPECT_EQ(t.value(4), QStringLiteral("$$$$$$ A=1@#@B=2@#@proj@#@SCOTT.T T@#@1@#@  10  1.5"));
    EXPECT_TRUE(t.value(6).isEmpty());
    EXPECT_EQ(t.value(7), QStringLiteral("$$$$$$ (SELECT 1 FROM X)@#@@#@proj@#@SCOTT.T T@#@2@#@  10  1.5"));
    EXPECT_EQ(t.size(), 10 + 5);
    // Row 3 counts as processed although its parent had not arrived yet; it is not tried again
    // once row 2 is in the tree.
    EXPECT_EQ(d.bar.panelText(1), QStringLiteral("4 / 4 processed.. (1 row could not be placed)"));
}

TEST(s_SetPlanTree, TiberoRootAndExplainCollision)
{
    test::ScopedGlobals g;
    {
        Drawn d;
        // This plan starts at ID 1, so no row can stand for the header. The header is added by
        // itself and row 1 becomes a second top-level node beside it.
        d.draw(rowsOf({line("1", "0", " SELECT", "SELECT"), line("2", "1", " TABLE ACCESS", "TABLE ACCESS")}), kRep,
               QStringLiteral("TIBERO"));
        const QString g1 = QStringLiteral("0-7hs1xq2mzk1ab1234(2)");
        EXPECT_EQ(d.keys(), (QStringList{"0KEY" + g1, "1KEY" + g1, "2KEY" + g1}));
        EXPECT_EQ(d.tree.topLevelItemCount(), 2);
        // The detail text sits at the header's index, and row 1's own node, number 2, has none.
        EXPECT_FALSE(d.tree.nodeText().value(1).isEmpty());
        EXPECT_TRUE(d.tree.nodeText().value(2).isEmpty());
    }
    {
        // explain label: no plan hash in the group key, so the second plan collides and adds nothing
        Drawn d;
        // Two plans that differ in nothing but their hashes, 1 and 2. Run-time keys would tell
        // them apart; here both produce the same keys, so header and table access stay the only
        // nodes.
        d.draw(rowsOf({line("0", "0", " SELECT STATEMENT", "SELECT", {}, N, {}, "1"),
                       line("1", "0", " TABLE ACCESS", "TABLE ACCESS", {}, N, {}, "1"),
                       line("0", "0", " SELECT STATEMENT", "SELECT", {}, N, {}, "2"),
                       line("1", "0", " TABLE ACCESS", "TABLE ACCESS", {}, N, {}, "2")}),
               kExp, QStringLiteral("ORACLE"), true);
        EXPECT_EQ(d.tree.count(), 2);
        EXPECT_TRUE(d.tree.node(1)->text(0).endsWith(QStringLiteral(" (Edit Mode) ")));
        EXPECT_EQ(d.tree.node(1)->background(0).color(), QColor(255, 150, 150));
        EXPECT_EQ(PlanTree::keyOf(d.tree.node(1)), QStringLiteral("0KEY0-7hs1xq2mzk1ab"));
    }
}

TEST(s_SetPlanTree, NoPlanRowsAndEmptySet)
{
    test::ScopedGlobals g;
    {
        Drawn d;
        // An ID beginning with NoPlan reports that no plan was found; it produces a bold header
        // with that prefix and no plan line below it.
        d.draw(rowsOf({line("NoPlan - HashValue : S1", "0", "x", "")}), kRep);
        ASSERT_EQ(d.tree.count(), 1);
        EXPECT_TRUE(d.tree.node(1)->text(0).startsWith(QStringLiteral("NoPlan -   SQL_ID= ")));
        EXPECT_TRUE(PlanTree::isBold(d.tree.node(1)));
    }
    {
        Drawn d;
        // Seeded beforehand to show that an empty result set leaves the existing detail texts as
        // they were, although the tree gets its single NO_PLAN node.
        d.tree.nodeText() = QStringList{"keep"};
        db::RecordsetPtr none = rowsOf({});
        d.draw(none, kRep);
        ASSERT_EQ(d.tree.count(), 1);
        EXPECT_EQ(PlanTree::keyOf(d.tree.node(1)), QStringLiteral("NO_PLAN"));
        EXPECT_EQ(d.tree.node(1)->text(0), QStringLiteral(" PLAN 값이 존재하지 않습니다."));
        EXPECT_TRUE(PlanTree::isBold(d.tree.node(1)));
        EXPECT_EQ(d.tree.node(1)->background(0).style(), Qt::NoBrush);
        EXPECT_EQ(d.tree.nodeText(), QStringList{"keep"});
    }
}

TEST(s_SetPlanTree, ProgressOfTwentyFiveRowsAndNoRowHd)
{
    test::ScopedGlobals g;
    Drawn d;
    QList<QStringList> lines{line("0", "0", " SELECT", "SELECT")};
    // Each row hangs under the one before it, so the tree is a chain in which one lost row would
    // lose all the rows after it.
    for (int i = 1; i < 25; ++i) lines << line(QString::number(i), QString::number(i - 1), QStringLiteral(" OP%1").arg(i), "X");
    // Keeps the first 15 columns, which drops PCNT and ROW_HD.
    QStringList cols = kCols.mid(0, 15);
    d.draw(rowsOf(lines, cols), kRep);
    EXPECT_EQ(d.bar.panelText(1), QStringLiteral("25 / 25 processed.."));
    // The header stands for row 0 and the other 24 rows add one node each.
    EXPECT_EQ(d.tree.count(), 25);
    EXPECT_TRUE(d.tree.nodeText().value(2).endsWith(QStringLiteral("@#@1@#@1")));   // ROW_HD absent: the ID again
}

// Lines whose parent never comes are not drawn, and the status says how many
TEST(s_SetPlanTree, StatusCountsTheLinesThatCouldNotBePlaced)
{
    test::ScopedGlobals g;
    const QStringList root = line("0", "0", " SELECT STATEMENT", "SELECT");
    const struct {
        const char* what;
        QList<QStringList> lines;
        QString status;
        QStringList texts;
    } cases[] = {
        {"every line placed", {root, line("1", "0", " SORT", "SORT"), line("2", "1", " VIEW", "VIEW")}, "3 / 3 processed..",
         {"SORT", "VIEW"}},
        {"a parent id that never comes", {root, line("1", "0", " SORT", "SORT"), line("2", "9", " VIEW", "VIEW"),
          line("3", "2", " FILTER", "FILTER")},
         "4 / 4 processed.. (2 rows could not be placed)", {"SORT"}},
        {"two lines that are each other's parent", {root, line("1", "0", " SORT", "SORT"), line("2", "3", " VIEW", "VIEW"),
          line("3", "2", " FILTER", "FILTER"), line("4", "1", " HASH JOIN", "HASH JOIN")},
         "5 / 5 processed.. (2 rows could not be placed)", {"SORT", "HASH JOIN"}},
        {"one line", {root, line("5", "4", " SORT", "SORT")}, "2 / 2 processed.. (1 row could not be placed)", {}},
    };
    for (const auto& c : cases) {
        Drawn d;
        d.draw(rowsOf(c.lines), kRep);
        EXPECT_EQ(d.bar.panelText(1), c.status) << c.what;
        QStringList texts;
        // Starts at node 2 to skip the header, whose long label is not part of these cases.
        for (int i = 2; i <= d.tree.count(); ++i) texts << d.tree.node(i)->text(0).trimmed();
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

TEST(s_SetSimplePlan, Labels)
{
    // RUNTIME cuts at the cost bracket in either case but keeps the starts figures. SIMPLE cuts at
    // the starts or size bracket in preference to the cost, so A (Cost=3) (starts=1) keeps its
    // cost, and it does not recognise COST in capitals. The [Anal.] mark goes in every mode shown,
    // even OTHER, which cuts nothing else.
    const struct { const char* in; const char* mode; const char* out; } cases[] = {
        {"A  (Cost=3)", "", "A"},
        {"A  (Cost=3)", "RUNTIME", "A"},
        {"A (starts=1 rows=2)", "RUNTIME", "A (starts=1 rows=2)"},
        {"A (starts=1 rows=2)", "SIMPLE", "A"},
        {"A (COST=3)", "RUNTIME", "A"},
        {"A (COST=3)", "SIMPLE", "A (COST=3)"},
        {"A (Cost=3) (starts=1)", "SIMPLE", "A (Cost=3)"},
        {"A (size=9)", "SIMPLE", "A"},
        {"SELECT (x)  Optimizer_Mode = ALL_ROWS (y) [Anal.]", "SIMPLE", "SELECT"},
        {"SELECT optimizer_mode = X [Anal.]", "RUNTIME", "SELECT optimizer_mode = X"},
        {"T [Anal.] (Cost=1) [Anal.]", "OTHER", "T (Cost=1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plan::simpleLabel(QString::fromUtf8(c.in), QString::fromUtf8(c.mode)), QString::fromUtf8(c.out)) << c.in;
}
