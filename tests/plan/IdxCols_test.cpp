/*
 * Tests the listing of a table's index columns: the SQL text built for it, and the call that runs
 * that SQL and shows the rows in a grid window. The grid tests put scripted connections in place
 * of a database, hand one over in a db::DbRef, and then compare the statement sent, the messages
 * trapped, the window and the SQL log. They also cover two ways out without a window: a table that
 * has no indexes, and a reference without a connection, where a login hook is called instead.
 */
#include "plan/IdxCols.h"

#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include "app/Hooks.h"
#include "grid/FlexGrid.h"
#include "grid/frmGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The version is text and may be empty, which one of the cases below relies on.
app::DbFacts facts(const char* major, const char* type = "ORACLE")
{
    app::DbFacts f;
    f.majorVer = QLatin1String(major);
    f.dbType = QLatin1String(type);
    return f;
}

// Column names of the scripted answer, in the order of the select list. The fourth keeps the
// leading blank of the alias in the statement.
const QStringList kCols{QStringLiteral("IDX_NAME"), QStringLiteral("COLS"), QStringLiteral("PT"), QStringLiteral(" Indexed Columns"),
                        QStringLiteral("CLUSTERING_FACTOR"), QStringLiteral("VISIBILITY"), QStringLiteral("BUFFER_POOL")};

} // namespace

TEST(IdxCols, StatementByVersionAndQuotes)
{
    const QString s = plan::idxColsSql(QStringLiteral("SCOTT"), QStringLiteral("EMP"), facts("19"));
    const QStringList l = s.split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.size(), 34);
    EXPECT_EQ(l.first(), QStringLiteral("SELECT IDX_NAME, LENGTH(IDX_COLS)-LENGTH(REPLACE(IDX_COLS,',',''))+1 COLS, PT, IDX_COLS \" Indexed Columns\", CLUSTERING_FACTOR, VISIBILITY, BUFFER_POOL  "));
    // Index 9 is the line that varies with the version, so the loop below looks at the same one.
    EXPECT_EQ(l.at(9), QStringLiteral("VISIBILITY, TO_CHAR(CLUSTERING_FACTOR, 'FM999,999,999,999') CLUSTERING_FACTOR, BUFFER_POOL"));
    EXPECT_EQ(l.at(24), QStringLiteral("       WHERE A.TABLE_OWNER = 'SCOTT' AND A.TABLE_NAME = 'EMP' "));
    EXPECT_EQ(l.last(), QStringLiteral("ORDER BY \" Indexed Columns\", IDX_NAME"));

    // Version 10 is the one case that gets the 'N/A' literal in place of the VISIBILITY column. An
    // empty version and Tibero 6 both get the real column, so a plain "less than 11" on the number
    // would not pass.
    const struct { app::DbFacts f; bool na; } cases[] = {
        {facts("10"), true}, {facts("11"), false}, {facts(""), false}, {facts("6", "TIBERO"), false}};
    for (const auto& c : cases)
        EXPECT_EQ(plan::idxColsSql(QStringLiteral("A"), QStringLiteral("B"), c.f).split(QStringLiteral("\r\n")).at(9).startsWith(QLatin1String("'N/A' VISIBILITY")), c.na)
            << qPrintable(c.f.majorVer);
    // Names go in as literals with single quotes doubled: O'X becomes 'O''X' and T' becomes 'T'''.
    EXPECT_TRUE(plan::idxColsSql(QStringLiteral("O'X"), QStringLiteral("T'"), facts("19"))
                    .contains(QStringLiteral("WHERE A.TABLE_OWNER = 'O''X' AND A.TABLE_NAME = 'T''' ")));
}

TEST(IdxCols, ListsIndexesInAGridOnTheCallersDatabase)
{
    test::ScopedGlobals env;
    test::MessageTrap trap;
    auto cn = std::make_shared<test::ScriptedConnection>();
    auto other = std::make_shared<test::ScriptedConnection>();
    // This second connection sits in the globals so that a lookup sent there, and not to the one
    // in d, would show up in its statement list.
    env.cn().objInfo = other;
    // Built from the same version 10 facts as d, because the connection is scripted for this exact
    // text.
    const QString sql = plan::idxColsSql(QStringLiteral("SCOTT"), QStringLiteral("EMP"), facts("10"));
    cn->on(sql).rows(kCols, {{"SCOTT.PK_EMP", "1", "", "EMPNO", "1", "N/A", "DEFAULT"},
                              {"SCOTT.IX_EMP", "2", "RANGE(12) HASH(4)", "DEPTNO, HIREDATE [DESC]", "1,234", "N/A", "KEEP"}});
    const db::DbRef d{QStringLiteral("AS"), cn, facts("10")};

    QPointer<frmGrid> w = mdProc::s_ShowIdxCols(QStringLiteral("SCOTT"), QStringLiteral("EMP"), d);
    ASSERT_TRUE(w);
    ASSERT_EQ(cn->statements().size(), 1);
    EXPECT_EQ(cn->statements()[0].sql, sql);
    EXPECT_TRUE(other->statements().isEmpty());
    EXPECT_TRUE(trap.texts.isEmpty()) << qPrintable(trap.last());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SCOTT.EMP 테이블 인덱스의 컬럼 구성 정보 "));
    EXPECT_EQ(w->lblMode->text(), QStringLiteral("OBJINFO::SCOTT.EMP"));
    EXPECT_TRUE(w->chkGridFull->isChecked());
    EXPECT_TRUE(w->isVisible());
    grid::FlexGrid* g = w->grid();
    // Row 2 is the second index and column 3 is PT, the third name in kCols: data rows and columns
    // both start at 1 in the grid.
    EXPECT_EQ(g->textMatrix(2, 3), QStringLiteral("RANGE(12) HASH(4)"));
    EXPECT_EQ(g->textMatrix(2, 4), QStringLiteral("DEPTNO, HIREDATE [DESC]"));
    EXPECT_EQ(g->colWidth(4), 8000);
    EXPECT_EQ(g->colWidth(3), 1300);
    EXPECT_EQ(g->colWidth(2), 600);
    QFile f(env.path(QStringLiteral("Log/IndexedColList.sql")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), sql + QStringLiteral("\r\n"));
    w->close();
}

TEST(IdxCols, TableWithoutIndexesLeavesNoWindow)
{
    test::ScopedGlobals env;
    test::MessageTrap trap;
    auto cn = std::make_shared<test::ScriptedConnection>();
    cn->onPattern(QStringLiteral("DBA_IND_COLUMNS")).rows(kCols, {});
    const int before = QApplication::topLevelWidgets().size();
    EXPECT_EQ(mdProc::s_ShowIdxCols(QStringLiteral("SCOTT"), QStringLiteral("NOIDX"), {QStringLiteral("TO"), cn, facts("19")}), nullptr);
    EXPECT_EQ(cn->statements().size(), 1);
    EXPECT_EQ(trap.texts.size(), 1);
    EXPECT_TRUE(trap.last().contains(QLatin1String("SCOTT.NOIDX"))) << qPrintable(trap.last());
    // A deleteLater waits as a DeferredDelete event, which processEvents does not deliver here, so
    // it is flushed by hand before the windows are counted.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int visible = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<frmGrid*>(t) && t->isVisible()) ++visible;
    EXPECT_EQ(visible, 0);
    (void)before;
}

TEST(IdxCols, WithoutConnectionOnlyOpensTheLogin)
{
    test::ScopedGlobals env;
    test::MessageTrap trap;
    auto& hk = app::hooks();
    // The hooks are program-wide and the lambdas below capture a local by reference, so the old
    // ones must be back in place before the test ends.
    const auto keepSel = hk.planSelCn;
    const auto keepRe = hk.compare.reconnect;
    QStringList calls;
    hk.planSelCn = [&] { calls << QStringLiteral("planSelCn"); };
    hk.compare.reconnect = [&](const QString& role) { calls << role; };
    // A reference with a role but no connection passes that role to reconnect; an empty reference
    // goes to planSelCn.
    EXPECT_EQ(mdProc::s_ShowIdxCols(QStringLiteral("SCOTT"), QStringLiteral("EMP"), {QStringLiteral("TO"), nullptr, {}}), nullptr);
    EXPECT_EQ(mdProc::s_ShowIdxCols(QStringLiteral("SCOTT"), QStringLiteral("EMP"), {}), nullptr);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("TO"), QStringLiteral("planSelCn")}));
    EXPECT_TRUE(trap.texts.isEmpty());
    // Nothing was run, so no SQL log may be left behind either.
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("Log/IndexedColList.sql"))));
    hk.planSelCn = keepSel;
    hk.compare.reconnect = keepRe;
}
