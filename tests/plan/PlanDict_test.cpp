/*
 * Tests the dictionary items of the plan window's context menu: table summary, indexed columns,
 * table script and segment cache hit ratio. A test puts one plan node into the tree, prepares the
 * menu for it, triggers an item by name, and then checks the SQL the scripted connection received,
 * the trapped messages, the clipboard and the log files. The object's owner and name come out of
 * the node's label, and for an index node the listing and the script first look up its table. The
 * last test runs the items and the key actions on Oracle and Tibero and compares the two lists of
 * statements.
 */
#include "plan/PlanDict.h"

#include "plan/IdxCols.h"
#include "plan/PlanKeyAct.h"
#include "plan/PlanMenu.h"
#include "plan/PlanTree.h"
#include "plan/frmPlan.h"

#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "objinfo/ButtonQueries.h"
#include "grid/frmGrid.h"
#include "grid/mdGrid.h"
#include "repository/frmMenu1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
const QString NL = QStringLiteral("\r\n");

// Sets up the globals that the menu items read: the repository connection and its facts, the base
// directory, and one plan window. The window is deleted in the destructor body, so the connection,
// the message trap and the globals are still there while it goes.
struct Env {
    test::ScopedGlobals g;
    test::MessageTrap trap;
    QTemporaryDir base;
    std::shared_ptr<test::ScriptedConnection> rep = std::make_shared<test::ScriptedConnection>();
    frmPlan* w = nullptr;
    Env()
    {
        rep->open(S("Provider=X;User ID=QXM;Password=****;"));
        g.cn().rep = rep;
        g.g().gv_RepOwner = S("QXM");
        g.g().repFacts.dbType = S("ORACLE");
        g.g().gv_KeywordColor = false;
        g.g().gv_BaseDir = base.path();
        // The tests read the SQL logs from this folder, which a new temporary directory does not
        // have.
        QDir(base.path()).mkdir(S("Log"));
        plan::installPlanMenu();
        w = new frmPlan();
        w->txtID->setText(S("1"));
        // Slot 0 stays empty and the window takes slot 1, the same number as in its txtID.
        g.g().gv_PlanForms = {nullptr, w};
    }
    ~Env() { delete w; }
    // Leaves the tree with a single selected node and prepares the menu without opening it. The
    // statement list is cleared last, so statements()[0] in a test is the first one the triggered
    // item sends.
    void rightClick(const char* label, const char* image)
    {
        w->tvPlan->clearNodes();
        w->tvPlan->add(QString(), S("1KEY"), S(label), S(image));
        w->tvPlan->setCurrentItem(w->tvPlan->node(1));
        w->prepareTvMenu();
        rep->clearStatements();
    }
    static void trigger(const char* name) { frmMenu1::instance()->item(S(name))->trigger(); }
};
} // namespace

TEST(PlanDict, SummaryTexts)
{
    // A table row has six values and an index row seven: the index size comes in just before the
    // buffer pool. The text builder has to pick the pool from a different position for the two
    // kinds.
    const QStringList table{S("EMP"), S("사원"), S("1,000"), S("20"), S("0"), S("DEFAULT")};
    EXPECT_EQ(plan::tabSummaryText(S("TABLE"), S("HR"), S("EMP"), table),
              S("* 테이블명 : HR.EMP") + NL + S("  - 코멘트 : 사원") + NL + S("  - BUFFER_POOL : DEFAULT") + NL + NL
                  + S("* 테이블명 : EMP") + NL + S("* 1,000 건 (테이블)") + NL + S("* 20 Blocks (테이블)") + NL + S("* 0 MB (테이블)") + NL);
    const QStringList index{S("EMP"), S(""), S("1,000"), S("20"), S("0"), S("1,600"), S("KEEP")};
    const QString t = plan::tabSummaryText(S("INDEX"), S("HR"), S("EMP_IX"), index);
    EXPECT_TRUE(t.startsWith(S("* 인덱스명 : HR.EMP_IX") + NL + S("  - 코멘트 : ") + NL + S("  - BUFFER_POOL : KEEP") + NL));
    // The index block count is worked out from its size: 1,600 MB times 128 gives 204,800, which
    // is a block of 8 KB. The comma in the input must not get in the way of the sum.
    EXPECT_TRUE(t.endsWith(NL + NL + S("* 204,800  Blocks (인덱스)") + NL + S("* 1,600 MB (인덱스)") + NL)) << t.toStdString();
    // an index without segments: no size, so an empty block count
    QStringList noSeg = index;
    noSeg[5].clear();
    EXPECT_TRUE(plan::tabSummaryText(S("INDEX"), S("HR"), S("EMP_IX"), noSeg).endsWith(S("*   Blocks (인덱스)") + NL + S("*  MB (인덱스)") + NL));
    EXPECT_EQ(plan::tabSummaryNone(S("INDEX"), S("HR"), S("IX")), S("* 인덱스명 : HR.IX") + NL + NL + S("  - 코멘트 : (없음)"));
    // The log holds the names as quoted literals, with the quote in O'X doubled, while the
    // statement that is really sent binds them.
    EXPECT_TRUE(plan::tabSummaryLogText(S("TABLE"), S("HR"), S("O'X")).endsWith(S("WHERE OWNER = 'HR' AND TABLE_NAME = 'O''X')")));
}

TEST(PlanDict, TableSummaryItem)
{
    Env e;
    // The same pattern is scripted three times in this test, for a row, for no rows and for an
    // error. Each answer has to be put in before the trigger that should meet it.
    e.rep->onPattern(S("^SELECT TABLE_NAME, COMMENTS")).once().rows(
        {S("TABLE_NAME"), S("COMMENTS"), S("NUM_ROWS"), S("BLKS"), S("SIZE_MB"), S("BUFFER_POOL")},
        {{S("EMP"), S("사원"), S("14"), S("5"), S("0"), S("DEFAULT")}});
    // a table access by index counts as a table; the figures are not part of the name
    e.rightClick("TABLE ACCESS BY INDEX ROWID HR.EMP E (Cost=2 Card=1)", "g");
    Env::trigger("mnuShowTabCmt");
    ASSERT_EQ(e.rep->statements().size(), 1);
    EXPECT_EQ(e.rep->statements()[0].sql, plan::tabSummarySql(S("TABLE")));
    // Owner first, then name; the alias E that follows in the label is not taken.
    EXPECT_EQ(e.rep->statements()[0].params.value(0).value.toString(), S("HR"));
    EXPECT_EQ(e.rep->statements()[0].params.value(1).value.toString(), S("EMP"));
    // The note about the clipboard belongs to the message; the copied text starts straight with
    // the summary.
    EXPECT_TRUE(e.trap.last().endsWith(S("* 0 MB (테이블)") + NL + NL + NL + S("(클립보드로 복사됨)")));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(S("* 테이블명 : HR.EMP")));
    QFile log(e.base.filePath(S("Log/TabCmt.SQL")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(S("WHERE OWNER = 'HR' AND TABLE_NAME = 'EMP')")));

    // nothing found; an error; no node
    e.rep->onPattern(S("^SELECT TABLE_NAME, COMMENTS")).once().rows({S("TABLE_NAME")}, {});
    e.rightClick("INDEX RANGE SCAN HR.EMP_IX", "i");
    Env::trigger("mnuShowTabCmt");
    EXPECT_EQ(e.trap.last(), plan::tabSummaryNone(S("INDEX"), S("HR"), S("EMP_IX")));
    // An index node binds four values, where the table node above is checked for its first two.
    EXPECT_EQ(e.rep->statements()[0].params.size(), 4);
    // The node stays selected, so the item can be triggered again without another rightClick.
    e.rep->onPattern(S("^SELECT TABLE_NAME, COMMENTS")).error(942, S("ORA-00942: table or view does not exist"));
    Env::trigger("mnuShowTabCmt");
    EXPECT_EQ(e.trap.last(), S("942 - ORA-00942: table or view does not exist"));
    // The menu is still prepared for this tree, but with no current item the action has to stop
    // with its own message.
    e.w->tvPlan->setCurrentItem(nullptr);
    Env::trigger("mnuShowTabCmt");
    EXPECT_EQ(e.trap.last(), S("선택된 Row가 없습니다."));
}

TEST(PlanDict, IndexedColumnsAndScriptOfAnIndexNode)
{
    Env e;
    // The listing needs a table, so an index node is resolved through DBA_INDEXES first. No row
    // there ends the action with a message.
    e.rep->onPattern(S("^SELECT TABLE_OWNER, TABLE_NAME")).rows({S("TABLE_OWNER"), S("TABLE_NAME")}, {});
    e.rightClick("INDEX RANGE SCAN IDXOWN.EMP_IX (Cost=1)", "i");
    Env::trigger("mnuShowAllIdxCols");
    ASSERT_FALSE(e.rep->statements().isEmpty());
    EXPECT_EQ(e.rep->statements()[0].sql, S("SELECT TABLE_OWNER, TABLE_NAME") + NL + S("FROM DBA_INDEXES DI ") + NL
                                              + S("WHERE OWNER = ? AND INDEX_NAME = ?"));
    EXPECT_EQ(e.trap.last(), S("GET TAB_NAME : 관련 테이블명이 없습니다."));

    e.rep->onPattern(S("^SELECT TABLE_NAME FROM DBA_INDEXES")).once().rows({S("TABLE_NAME")}, {});
    // The star between the name and the figures must not end up in the bound index name.
    e.rightClick("INDEX RANGE SCAN IDXOWN.EMP_IX * (Cost=1)", "i");
    Env::trigger("mnuPlanScriptView");
    ASSERT_EQ(e.rep->statements().size(), 1);
    EXPECT_EQ(e.rep->statements()[0].params.value(0).value.toString(), S("IDXOWN"));
    EXPECT_EQ(e.rep->statements()[0].params.value(1).value.toString(), S("EMP_IX"));
    EXPECT_EQ(e.trap.last(), S("\"IDXOWN\".\"EMP_IX\"인덱스의 테이블에 대한 정보를 찾을 수 없습니다."));

    e.rep->onPattern(S("^SELECT TABLE_NAME FROM DBA_INDEXES")).error(1031, S("ORA-01031: insufficient privileges"));
    Env::trigger("mnuPlanScriptView");
    // This lookup reports errors with its own heading and without the leading error number that
    // the table summary shows.
    EXPECT_EQ(e.trap.last(), S("TABLE명 구하기 에러\nORA-01031: insufficient privileges"));
}

TEST(PlanDict, SegmentCacheHitRatio)
{
    const QString sql = plan::segBchrSql(S("HR"), S("O'X"));
    const QStringList lines = sql.split(NL);
    // The lines are compared character by character, so the trailing blanks and the upper and
    // lower case in the aliases are part of what is checked.
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[0], S("SELECT  "));
    EXPECT_EQ(lines[6], S("        SUM(DECODE(STATISTIC_NAME, 'physical reads', value,0)) PhyRd, "));
    EXPECT_EQ(lines[9], S("        SUM(DECODE(STATISTIC_NAME, 'physical writes direct', value,0)) PhyWR_Direct, "));
    EXPECT_EQ(lines[19], S("        SUM(DECODE(STATISTIC_NAME, 'space allocated', value,0)) space_allocated "));
    EXPECT_EQ(lines[23], S("    FROM V$SEGSTAT WHERE DATAOBJ# = (SELECT DATA_OBJECT_ID FROM DBA_OBJECTS WHERE OWNER = 'HR' AND OBJECT_NAME = 'O''X' AND ROWNUM = 1)) S2 "));
    EXPECT_EQ(lines[24], S("    )"));

    Env e;
    // The pattern is a regular expression, so the dollar sign has to be escaped.
    e.rep->onPattern(S("V\\$SEGSTAT")).rows({S("HIT_RATIO")}, {});
    e.rightClick("INDEX RANGE SCAN HR.EMP_IX", "i");
    Env::trigger("mnuSegBCHR");
    // The item fills the default grid form. It stays after a run without rows, so its labels can
    // be read here, and the test deletes it at the end.
    frmGrid* g = mdGrid::f_DefaultGridForm();
    EXPECT_EQ(g->lblRunSQL->text(), plan::segBchrSql(S("HR"), S("EMP_IX")));
    EXPECT_EQ(g->lblMode->text(), S("OBJINFO::HR.EMP_IX"));
    EXPECT_EQ(g->windowTitle(), S(" :: Segment Cache HitRatio (%) :: HR.EMP_IX"));
    EXPECT_TRUE(g->chkVertical->isChecked());
    ASSERT_FALSE(e.rep->statements().isEmpty());
    EXPECT_EQ(e.rep->statements().last().sql, plan::segBchrSql(S("HR"), S("EMP_IX")));
    // Searches the joined messages, so the test does not depend on this one being the last.
    EXPECT_TRUE(e.trap.texts.join(S("|")).contains(S("'HR.EMP_IX'에 해당하는 데이터가 없습니다."))) << e.trap.texts.join(S("|")).toStdString();
    delete g;
}

namespace {
// A log that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller.
QString readLog(const Env& e, const char* name)
{
    QFile f(e.base.filePath(S("Log/") + S(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// Deletes the grid windows a test has left open. They are collected as QPointers first: if
// deleting one takes another with it, that pointer turns null and its delete does nothing.
void closeGrids()
{
    QList<QPointer<QWidget>> grids;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<frmGrid*>(t)) grids << t;
    for (const auto& g : grids) delete g.data();
}
} // namespace

// A table node hands its own owner and name to the indexed-columns listing and the table script
TEST(PlanDict, TableNodeListsIndexesAndScripts)
{
    Env e;
    e.rightClick("TABLE ACCESS BY INDEX ROWID HR.EMP E (Cost=2 Card=1)", "g");
    Env::trigger("mnuShowAllIdxCols");
    // One statement, because a table node already names its table and the DBA_INDEXES lookup is
    // skipped.
    ASSERT_EQ(e.rep->statements().size(), 1);
    EXPECT_EQ(e.rep->statements()[0].sql, plan::idxColsSql(S("HR"), S("EMP"), e.g.g().repFacts));
    EXPECT_EQ(readLog(e, "IndexedColList.sql"), plan::idxColsSql(S("HR"), S("EMP"), e.g.g().repFacts) + NL);

    // the script takes the last word before the figures: a table without an alias
    e.rightClick("TABLE ACCESS FULL HR.EMP (Cost=3 Card=14)", "g");
    Env::trigger("mnuPlanScriptView");
    // As with the listing, no lookup comes first: the one statement asks for the statistics
    // defaults, and the script itself goes to the log.
    ASSERT_EQ(e.rep->statements().size(), 1);
    EXPECT_EQ(e.rep->statements()[0].sql, objinfo::statsDefaultsSql(e.g.g().repFacts));
    EXPECT_TRUE(readLog(e, "Column_Detail_Info.sql").startsWith(S("-- For This Table") + NL + S("EXECUTE DBMS_STATS.GATHER_TABLE_STATS('HR', 'EMP'")))
        << readLog(e, "Column_Detail_Info.sql").toStdString();
    closeGrids();
}

// No connection for the window's database: the item only opens its login
TEST(PlanDict, SegmentRatioWithoutConnectionOpensTheLogin)
{
    Env e;
    // Saves the whole set of hooks, because the lambda below refers to a local list and must be
    // gone when the test ends.
    const app::Hooks saved = app::hooks();
    QStringList logins;
    app::hooks().compare.reconnect = [&](const QString& role) { logins << role; };
    // Entry 3 selects the database with the role "TO", and Env gives a connection to the
    // repository alone.
    e.w->cbSelCn->setCurrentIndex(3);
    e.rightClick("INDEX RANGE SCAN HR.EMP_IX", "i");
    Env::trigger("mnuSegBCHR");
    EXPECT_EQ(logins, QStringList{S("TO")});
    EXPECT_TRUE(e.rep->statements().isEmpty());
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmGrid*>(t) && t->isVisible());
    app::hooks() = saved;
}

// The dictionary items and key actions send Tibero the statements they send Oracle; only the
// statistics defaults have a Tibero form of their own
TEST(PlanDict, TiberoGetsTheSameStatements)
{
    // Runs the same items and keys in a new Env and returns the statements in the order they were
    // sent, so the lists of two databases can be compared entry by entry.
    auto run = [](const char* dbType) {
        Env e;
        e.g.g().repFacts.dbType = S(dbType);
        // std::string makes this compare the characters; two char pointers would be compared by
        // address.
        e.g.g().repFacts.majorVer = S(dbType == std::string("TIBERO") ? "6" : "19");
        e.rep->onPattern(S("^SELECT TABLE_NAME, COMMENTS"))
            .rows({S("TABLE_NAME"), S("COMMENTS"), S("NUM_ROWS"), S("BLKS"), S("SIZE_MB"), S("IDX_SIZE"), S("BUFFER_POOL")},
                  {{S("EMP"), S("x"), S("1"), S("1"), S("0"), S("1"), S("DEFAULT")}});
        e.rep->onPattern(S("^SELECT TABLE_OWNER, TABLE_NAME")).rows({S("TABLE_OWNER"), S("TABLE_NAME")}, {{S("HR"), S("EMP")}});
        e.rep->onPattern(S("^SELECT TABLE_NAME FROM DBA_INDEXES")).rows({S("TABLE_NAME")}, {{S("EMP")}});
        // Without a segment the C key stops after this one query.
        e.rep->onPattern(S("^SELECT SEGMENT_TYPE")).rows({S("SEGMENT_TYPE")}, {});
        QStringList sql;
        // Has to run after each action, because rightClick and the next keep would otherwise clear
        // or repeat statements.
        auto keep = [&] {
            sql << e.rep->sqlTexts();
            e.rep->clearStatements();
        };
        e.rightClick("TABLE ACCESS FULL HR.EMP (Cost=3)", "g");
        for (const char* item : {"mnuShowTabCmt", "mnuShowAllIdxCols", "mnuPlanScriptView", "mnuSegBCHR"}) {
            Env::trigger(item);
            keep();
        }
        e.rightClick("INDEX RANGE SCAN HR.EMP_IX (Cost=1)", "i");
        for (const char* item : {"mnuShowTabCmt", "mnuShowAllIdxCols", "mnuPlanScriptView", "mnuSegBCHR"}) {
            Env::trigger(item);
            keep();
        }
        for (const char* letter : {"C", "D", "Z"}) {
            mdProc::s_PlanKeyAct(S("hr.emp"), S(letter), e.w->planDb());
            keep();
        }
        // The grids must go before Env does, and before the second run starts.
        closeGrids();
        return sql;
    };
    const QStringList oracle = run("ORACLE");
    QStringList tibero = run("TIBERO");
    // Four from the table node, six from the index node, whose listing and script each send a
    // table lookup first, and three from the keys: 4 + 6 + 3 = 13.
    ASSERT_EQ(oracle.size(), 13) << oracle.join(S("\n---\n")).toStdString();
    app::DbFacts tf;
    tf.dbType = S("TIBERO");
    tf.majorVer = S("6");
    app::DbFacts of;
    of.dbType = S("ORACLE");
    of.majorVer = S("19");
    // Once from the script of the table node and once from that of the index node. Swapping in the
    // Oracle text then leaves two lists that must be equal.
    EXPECT_EQ(tibero.count(objinfo::statsDefaultsSql(tf)), 2);
    tibero.replaceInStrings(objinfo::statsDefaultsSql(tf), objinfo::statsDefaultsSql(of));
    EXPECT_EQ(tibero, oracle);
}
