/*
 * Drives the SQL statistics windows against scripted AS-IS, TO-BE and repository connections. A
 * case builds a StatsEnv, scripts rows for statement patterns, then calls a pair function or
 * mdSQL::s_SQLStat. What is checked is the SQL each connection received, the messages and login
 * requests recorded, and the windows registered in the global gv_GridForms. Rows have to be
 * scripted before the call, because the statements run inside it.
 */
#include "sqlinfo/mdSQLStat.h"

#include "CompareFixture.h"
#include "QtPrint.h"

#include "grid/FlexGrid.h"
#include "grid/frmGrid.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Scripted rows give their values in this order. The grid shows the result transposed, so SQL_ID
// lands in row 2 and EXECUTIONS in row 3.
const QStringList kStatCols{QStringLiteral("GB"), QStringLiteral("SQL_ID"), QStringLiteral("EXECUTIONS")};

// Entries can be null or hidden because the list keeps its slot after a window is gone, so both
// are filtered out and the list's order is kept.
QList<frmGrid*> shownGrids()
{
    QList<frmGrid*> out;
    for (const auto& p : app::gv().gv_GridForms)
        if (p && p->isVisible()) out << p.data();
    return out;
}

} // namespace

TEST(SQLStat, RunTimePairReadsEachSideOnItsOwnDatabase)
{
    test::StatsEnv e;
    // The blank and T after the view name keep this pattern from matching V$SQLSTATS.
    e.asis->onPattern(QStringLiteral("V\\$SQL T")).rows(kStatCols, {{"V$SQL", "bf1", "3"}});
    e.tobe->onPattern(QStringLiteral("V\\$SQLSTATS T")).rows(kStatCols, {{"V$SQL", "af1", "5"}});
    sqlinfo::runTimeStatsPair();

    ASSERT_EQ(e.asis->statements().size(), 1);
    ASSERT_EQ(e.tobe->statements().size(), 1);
    EXPECT_TRUE(e.rep->statements().isEmpty());
    const QString a = e.asis->statements()[0].sql;
    EXPECT_TRUE(a.startsWith(QStringLiteral("SELECT  \r\n'V$SQL' GB,")));   // the AS-IS facts: Oracle 19
    EXPECT_TRUE(a.contains(QStringLiteral("  WHERE SQL_ID = 'bf1'\r\n    AND PLAN_HASH_VALUE = 111\r\n")));
    const QString t = e.tobe->statements()[0].sql;
    EXPECT_TRUE(t.startsWith(QStringLiteral("SELECT   \r\n    'V$SQL' GB,")));  // the TO-BE facts: Tibero 6
    EXPECT_TRUE(t.contains(QStringLiteral("  WHERE SQL_ID = 'af1'\r\n) V ")));
    const auto shown = shownGrids();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->windowTitle(), QStringLiteral("SQL 통계정보 :: bf1 "));
    EXPECT_EQ(shown[1]->windowTitle(), QStringLiteral("SQL 통계정보 :: af1 "));
    EXPECT_EQ(shown[1]->lblMode->text(), QStringLiteral("REAL"));
    EXPECT_EQ(shown[0]->lblColorSelRed->text().left(10), QStringLiteral("SQL_ID@BF_"));
    EXPECT_EQ(e.sg.g().gv_CurPhv, QString());   // the TO-BE request leaves plan hash and child empty
    EXPECT_EQ(e.sg.g().gv_CurCno, QString());
    // transposed: rows 2 and 3 (the second and third result column) aligned left
    EXPECT_EQ(shown[0]->grid()->cellAlignment(2, 1), 1);
    for (auto* w : shown) w->close();
}

TEST(SQLStat, RunTimePairAsksForTheMissingLogins)
{
    // With both connections missing only the AS-IS login is requested: the first gap ends the
    // call, so the TO-BE message needs a live AS-IS side.
    const struct {
        bool asis, tobe;
        const char* msg;
        const char* role;
    } cases[] = {{false, false, "ASIS DB에 대한 연결이 필요합니다.", "AS"},
                 {true, false, "TOBE DB에 대한 연결이 필요합니다.", "TO"}};
    for (const auto& c : cases) {
        // A new environment for each pass empties the recorded messages and logins; otherwise the
        // one-entry comparisons would fail on the second pass.
        test::StatsEnv e;
        if (!c.asis) e.sg.cn().asis.reset();
        if (!c.tobe) e.sg.cn().tobe.reset();
        sqlinfo::runTimeStatsPair();
        EXPECT_EQ(e.msgs.texts, QStringList{QString::fromUtf8(c.msg)});
        EXPECT_EQ(e.cmp.logins, QStringList{QLatin1String(c.role)});
        EXPECT_EQ(e.sg.g().gv_GridCnt, 0);
    }
}

TEST(SQLStat, RepositoryPairStandsSideBySide)
{
    test::StatsEnv e;
    // A leftover SQL id must not leak into the pair: the titles below carry bf1 and af1 instead.
    e.sg.g().gv_CurSqlId = QStringLiteral("ignored");
    e.rep->onPattern(QStringLiteral("QXM\\$SQL T\r\n  WHERE 1 = 1\r\n    AND CAPTURE_ID = 'BCAP'"))
        .rows(kStatCols, {{"QXM$SQL (ASIS)", "bf1", "3"}});
    e.rep->onPattern(QStringLiteral("QXM\\$SQL_RUN T\r\n  WHERE 1 = 1\r\n    AND CAPTURE_ID = 'ACAP'"))
        .rows(kStatCols, {{"QXM$SQL_RUN (TOBE)", "af1", "3"}});
    // The reset hands ownership to the connection set, so this raw pointer is only for looking and
    // must not be deleted here.
    auto* objInfo = new test::ScriptedConnection;
    e.sg.cn().objInfo.reset(objInfo);
    sqlinfo::repStatsPair();

    ASSERT_EQ(e.rep->statements().size(), 2);
    EXPECT_TRUE(objInfo->statements().isEmpty());
    EXPECT_EQ(e.sg.cn().objInfo.get(), objInfo);   // not re-pointed
    auto& forms = e.sg.g().gv_GridForms;
    // Windows are registered from index 1, so a count of 2 means slots 1 and 2.
    ASSERT_EQ(e.sg.g().gv_GridCnt, 2);
    frmGrid* w4 = forms[1];
    frmGrid* w5 = forms[2];
    ASSERT_TRUE(w4 && w5);
    EXPECT_EQ(w4->windowTitle(), QStringLiteral("SQL 통계정보 :: bf1  :: AS-IS"));
    EXPECT_EQ(w5->windowTitle(), QStringLiteral("SQL 통계정보 :: af1  :: TO-BE"));
    EXPECT_EQ(w4->lblMode->text(), QStringLiteral("QXM$SQL (ASIS)"));
    // At 96 dpi a pixel is 15 twips, so the tolerance of 30 allows two pixels of rounding.
    EXPECT_NEAR(grid::pxToTwips(w5->geometry().left()), grid::pxToTwips(w4->geometry().left()) + 6500, 30);
    EXPECT_NEAR(grid::pxToTwips(w4->geometry().width()), 10000, 30);
    EXPECT_EQ(e.sg.g().gv_SQLAllText, e.rep->statements()[1].sql);
    // Busy goes on and off once per window, the first finishing before the second starts. The
    // extra parentheses stop the macro from splitting the list at its commas.
    EXPECT_EQ(e.cmp.busy, (QList<bool>{true, false, true, false}));
    w4->close();
    w5->close();
}

TEST(SQLStat, EmptyAsIsWindowLeavesTheToBeWhereItLoaded)
{
    test::StatsEnv e;
    e.rep->onPattern(QStringLiteral("QXM\\$SQL_RUN T")).rows(kStatCols, {{"QXM$SQL_RUN (TOBE)", "af1", "3"}});
    e.rep->onPattern(QStringLiteral("QXM\\$SQL T")).rows(kStatCols, {});
    sqlinfo::repStatsPair();
    // the AS-IS window got no row: message of the grid, window gone, list entry kept
    EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("'bf1' (QXM$SQL (ASIS))에 해당하는 데이터가 없습니다.")});
    ASSERT_EQ(e.sg.g().gv_GridCnt, 2);
    QCoreApplication::processEvents();
    // Either a destroyed or a hidden window passes, so the check does not depend on when a
    // deferred deletion runs.
    EXPECT_TRUE(e.sg.g().gv_GridForms[1].isNull() || !e.sg.g().gv_GridForms[1]->isVisible());
    frmGrid* w5 = e.sg.g().gv_GridForms[2];
    ASSERT_TRUE(w5 && w5->isVisible());
    frmGrid fresh;   // where a new window loads
    EXPECT_NEAR(w5->geometry().left(), fresh.geometry().left(), 2);
    w5->close();
}

TEST(SQLStat, RefusalsBeforeAnyWindow)
{
    {
        test::StatsEnv e;
        EXPECT_TRUE(mdSQL::s_SQLStat(1).isNull());
        EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("선택된 SQL ID가 없습니다.")});
        EXPECT_EQ(e.sg.g().gv_GridCnt, 0);
        EXPECT_TRUE(e.cmp.busy.isEmpty());
    }
    {
        test::StatsEnv e;
        // Mode 4 needs the repository; without it the login is requested and no message appears,
        // unlike the pair calls above.
        e.sg.cn().rep.reset();
        e.sg.g().gv_CurSqlId = QStringLiteral("a");
        EXPECT_TRUE(mdSQL::s_SQLStat(4).isNull());
        EXPECT_EQ(e.cmp.logins, QStringList{QStringLiteral("R")});
        EXPECT_TRUE(e.msgs.texts.isEmpty());
    }
    {
        test::StatsEnv e;
        e.sg.g().gv_CurSqlId = QStringLiteral("a");
        // The plan hash is written into the statement as text, as in PLAN_HASH_VALUE = 111 above,
        // so a non-number has to be refused before anything runs.
        e.sg.g().gv_CurPhv = QStringLiteral("1 OR 1=1");
        EXPECT_TRUE(mdSQL::s_SQLStat(1).isNull());
        EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("Plan Hash 값은 숫자여야 합니다. : 1 OR 1=1")});
        EXPECT_TRUE(e.asis->statements().isEmpty());
    }
}

TEST(SQLStat, PopupModesRunWithoutSqlIdAndStaySilent)
{
    test::StatsEnv e;
    e.rep->onPattern(QStringLiteral("QXM\\$SQL T")).rows(kStatCols, {});
    QPointer<frmGrid> w = mdSQL::s_SQLStat(6);
    EXPECT_TRUE(w.isNull());
    ASSERT_EQ(e.rep->statements().size(), 1);
    // Ending right after WHERE 1 = 1 proves that no capture or SQL id filter was added.
    EXPECT_TRUE(e.rep->statements()[0].sql.endsWith(QStringLiteral("FROM QXMREP.QXM$SQL T\r\n  WHERE 1 = 1\r\n")));
    EXPECT_TRUE(e.msgs.texts.isEmpty());
    EXPECT_EQ(e.sg.g().gv_SQLAllText, e.rep->statements()[0].sql);

    e.rep->onPattern(QStringLiteral("QXM\\$SQL_RUN T")).rows(kStatCols, {{"QXM$SQL_RUN (TOBE)", "x", "3"}});
    w = mdSQL::s_SQLStat(7);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SQL 통계정보 ::   :: TO-BE"));
    EXPECT_EQ(w->lblMode->text(), QStringLiteral("QXM$SQL_RUN(TOBE)_POPUP"));
    w->close();
}
