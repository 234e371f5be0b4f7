/*
 * Drives the real frmCompare window against a small SQLite repository reached through ODBC, from
 * choosing a project through the dependent lists to the row counts and the table guard. Globals,
 * the login hook and the connection are set before the window is created, and the window is
 * deleted before the hooks are put back. The steps share that window and database, so the one that
 * damages the dictionary comes last.
 */
#include "compare/frmCompare.h"

#include "app/Hooks.h"
#include "db/Connections.h"
#include "db/OdbcConnection.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"
#include "sqltext/frmLOG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>

#include <gtest/gtest.h>

namespace {
using test::u;

// A repository on the SQLite ODBC driver: owner MAIN, the dictionary as views over sqlite_master.
std::shared_ptr<db::OdbcConnection> sqliteRepository(test::ScopedGlobals& sg)
{
    // Failures are reported with EXPECT because gtest's ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    auto cn = std::make_shared<db::OdbcConnection>();
    EXPECT_TRUE(cn->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(sg.path(QStringLiteral("rep.db")))))
        << qPrintable(cn->errDescription());
    // Statements run in order, so tables exist before the views and rows that need them. Names
    // come out of sqlite_master in the case they were created with, which makes the guard's
    // comparison case-sensitive.
    for (const char* sql : {
             "CREATE TABLE QXM$PRJ_INFO (PRJ_NM TEXT, TASK_NM TEXT, TASK_GB TEXT, EXEC_NM TEXT)",
             "CREATE TABLE QXM$SQL (PRJ_NM TEXT, TASK_NM TEXT, TASK_GB TEXT, EXEC_NM TEXT, SRC_GB TEXT, SNAP_DT TEXT)",
             "CREATE TABLE QXM$WORK (PRJ_NM TEXT)",
             "CREATE VIEW V_WORK AS SELECT * FROM QXM$WORK",
             "CREATE VIEW DBA_TABLES AS SELECT 'MAIN' OWNER, name TABLE_NAME FROM sqlite_master WHERE type = 'table'",
             "CREATE VIEW DBA_VIEWS AS SELECT 'MAIN' OWNER, name VIEW_NAME FROM sqlite_master WHERE type = 'view'",
             "INSERT INTO QXM$PRJ_INFO VALUES ('P1', 'T1', 'ASIS', 'E1')",
             "INSERT INTO QXM$PRJ_INFO VALUES ('P1', 'T1', 'ASIS', 'E2')",
             "INSERT INTO QXM$PRJ_INFO VALUES ('P1', 'T9', 'TOBE', 'X1')",
             "INSERT INTO QXM$PRJ_INFO VALUES ('P2', 'T5', 'ASIS', 'E5')",
             "INSERT INTO QXM$SQL VALUES ('P1', 'T1', 'ASIS', 'E1', 'REAL', '250120-000000')",
             "INSERT INTO QXM$SQL VALUES ('P1', 'T1', 'ASIS', 'E1', 'AWR', '250121-000000')",
             "INSERT INTO QXM$SQL VALUES ('P1', 'T1', 'ASIS', 'E1', 'REAL', '240101-000000')",
             "INSERT INTO QXM$SQL VALUES ('P1', 'T1', 'ASIS', 'E2', 'REAL', '250120-000000')",
             "INSERT INTO QXM$SQL VALUES ('P2', 'T5', 'ASIS', 'E5', 'REAL', '250120-000000')"})
        EXPECT_TRUE(cn->execute(QString::fromUtf8(sql))) << sql << ": " << qPrintable(cn->errDescription());
    return cn;
}
} // namespace

TEST(frmCompareOdbc, CascadeCountAndTableGuardOnSqlite)
{
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    // A copy of all hooks, written back at the end so that other tests are not left with the
    // replaced one.
    const app::Hooks saved = app::hooks();
    app::hooks().openLogin = [](const QString&, QWidget*) {};
    // The owner is put in front of table names, and main is SQLite's name for the primary
    // database, so MAIN.QXM$SQL resolves.
    sg.g().gv_RepOwner = QStringLiteral("MAIN");
    sg.g().gv_KeywordColor = false;
    sg.g().gv_ConfigDir = sg.path(QStringLiteral("Config"));
    auto cn = sqliteRepository(sg);
    sg.cn().rep = cn;

    frmCompare* w = frmCompare::instance();
    // The project refresh speaks Oracle; the list is filled here.
    w->cbPrjNmR->clear();
    w->cbPrjNmR->addItems({QStringLiteral("P1"), QStringLiteral("P2")});
    w->cbPrjNmR->setCurrentIndex(0);
    // One click fills both sides: tasks for AS-IS and TO-BE, then the executions of the task
    // selected in each.
    w->cbPrjNmR_Click();
    EXPECT_EQ(w->cbTaskNmR->currentText(), QStringLiteral("T1"));
    EXPECT_EQ(w->cbTaskNmR->itemText(0), QStringLiteral("[ALL]"));
    // T1 has the executions E1 and E2; the list holds one entry more than these.
    EXPECT_EQ(w->cbExecNmR->count(), 3);
    EXPECT_EQ(w->cbExecNmR->currentText(), QStringLiteral("E1"));
    EXPECT_EQ(w->cbTaskNmT->currentText(), QStringLiteral("T9"));
    EXPECT_EQ(w->cbExecNmT->currentText(), QStringLiteral("X1"));

    // AS-IS count: E1 of P1, then with the snapshot condition
    w->cmdCntBF_Click();
    ASSERT_TRUE(frmLOG::existing());
    // P1 has four rows in QXM$SQL, of which one belongs to E2, leaving three for E1.
    EXPECT_TRUE(frmLOG::existing()->logText().contains(u("** ROW COUNT : 3 건 "))) << msgs.last().toStdString();
    w->chkSnapDTR->setChecked(true);
    w->cbSnapDTR->setCurrentIndex(0);
    // The time becomes '250101-000000'. Year, month and day come in that order, so comparing as
    // text follows the calendar: 250120 and 250121 pass, 240101 does not, which leaves two rows.
    w->dpSnapDTR->setDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    w->cmdCntBF_Click();
    EXPECT_TRUE(frmLOG::existing()->logText().contains(u("** ROW COUNT : 2 건 ")));
    EXPECT_TRUE(frmLOG::existing()->logText().contains(QStringLiteral(" * SNAP DATETIME : > '250101-000000'")));

    // A project name with a quote is a value, not SQL.
    w->cbPrjNmR->addItem(QStringLiteral("P1' OR '1'='1"));
    w->cbPrjNmR->setCurrentIndex(2);
    w->cbPrjNmR_Click();
    // Spliced into the statement, the OR would match rows; as a bound value it matches no project,
    // and the task list stays entirely empty.
    EXPECT_EQ(w->cbTaskNmR->count(), 0);

    // Lower-case "qxm$work" has no dot, keeps its case and finds nothing, while "main.v_work" is
    // upper-cased and found among the views.
    const struct { const char* table; bool exists; } guard[] = {
        {"QXM$WORK", true}, {"main.v_work", true}, {"qxm$work", false}, {" main . qxm$sql ", true}, {"MAIN.NOPE", false}};
    for (const auto& c : guard) EXPECT_EQ(w->f_ChkTab(QString::fromUtf8(c.table)), c.exists) << c.table;

    // Without this view the first dictionary query fails, so chkTab has to answer Unknown with an
    // error text although QXM$WORK still exists.
    ASSERT_TRUE(cn->execute(QStringLiteral("DROP VIEW DBA_TABLES")));
    const compare::TableCheck r = w->chkTab(QStringLiteral("QXM$WORK"));
    EXPECT_EQ(r.state, compare::TableState::Unknown);
    EXPECT_FALSE(r.error.isEmpty());

    delete w;
    app::hooks() = saved;
}
