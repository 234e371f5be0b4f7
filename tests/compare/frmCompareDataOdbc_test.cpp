// The compare list, the flag update and the plan-hash filters on a real database: SQLite through the
// ODBC connection, owner MAIN, the dictionary as views over sqlite_master.
#include "compare/frmCompare.h"

#include "compare/AnalysisTable.h"

#include "app/Hooks.h"
#include "db/Connections.h"
#include "db/OdbcConnection.h"
#include "grid/FlexGrid.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {
using test::u;

// Takes the columns from compare::analysisColumns(), so the table follows that list without a
// second copy here. NUMBER becomes NUMERIC and every other type becomes TEXT.
QString workDdl()
{
    QStringList cols;
    for (const auto& c : compare::analysisColumns())
        cols << QLatin1String(c.name) + (QLatin1String(c.type) == QLatin1String("NUMBER") ? QStringLiteral(" NUMERIC") : QStringLiteral(" TEXT"));
    return QStringLiteral("CREATE TABLE QXM$WORK (") + cols.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Twenty analysis rows; rows 18 to 20 have no TO-BE run.
QStringList workRows()
{
    QStringList l;
    for (int i = 1; i <= 20; ++i) {
        // Rows 1 to 17 get both sides. From row 18 on, side() writes NULL in place of the quoted
        // value, which is what a statement without a TO-BE run looks like.
        const bool tobe = i <= 17;
        // Adds the quotes but does not double a quote inside the value, so the values used below
        // must not contain one.
        auto t = [](const QString& v) { return QStringLiteral("'") + v + QStringLiteral("'"); };
        auto side = [&](const QString& v) { return tobe ? t(v) : QStringLiteral("NULL"); };
        // The values follow the row number so that a test can name a row. Row 4 has BF_SQL_ID s4,
        // AF_SQL_ID a4, hash values 1004 and 2004, and is the only one with the status Sent. The
        // SQL text is 150 characters long so that the list has something to cut.
        l << QStringLiteral("INSERT INTO QXM$WORK (PRJ_NM, BF_TASK, BF_EXEC, BF_TASK_GB, AF_TASK_GB, BF_SRC, AF_TASK, AF_EXEC, AF_SRC, "
                            "BF_SDT, BF_DBNAME, BF_INSTNAME, AF_SDT, AF_DBNAME, AF_INSTNAME, BF_SQL_ID, AF_SQL_ID, BF_PHV, AF_PHV, "
                            "BF_DBUSER, AF_DBUSER, SQL_TEXT, BIND_DATA, BF_EXECS, PLAN_CHECK, SAME_PLAN, TUNE_CHECK, TUNE_STATUS) VALUES (")
                 + QStringList{t("P1"), t("T1"), t("E1"), t("ASIS"), side("TOBE"), t("REAL"), side("T9"), side("X1"), side("REAL"),
                               t(QStringLiteral("250101-0000%1").arg(i, 2, 10, QLatin1Char('0'))), t("ORA"), t("ora1"),
                               side(QStringLiteral("250102-0000%1").arg(i, 2, 10, QLatin1Char('0'))), side("ORB"), side("orb1"),
                               t(QStringLiteral("s%1").arg(i)), side(QStringLiteral("a%1").arg(i)), QString::number(1000 + i),
                               tobe ? QString::number(2000 + i) : QStringLiteral("NULL"), t("SCOTT"), side("SCOTT"),
                               t(QString(150, QLatin1Char('x'))), t("ab"), QString::number(i), t("N"), t("N"), t("N"),
                               i == 4 ? t("Sent") : QStringLiteral("NULL")}
                       .join(QStringLiteral(", "))
                 + QStringLiteral(")");
    }
    return l;
}

// Creates the database in the test's own directory and returns it open. A statement that fails is
// reported with its first 80 characters, and the rest still run.
std::shared_ptr<db::OdbcConnection> sqliteRepository(test::ScopedGlobals& sg)
{
    auto cn = std::make_shared<db::OdbcConnection>();
    EXPECT_TRUE(cn->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(sg.path(QStringLiteral("rep.db")))))
        << qPrintable(cn->errDescription());
    // The statements run in this order, so the work table exists before its rows are inserted. The
    // CHECK on STR1 lets a test provoke a refused insert by saving the text BAD. The two views
    // list the tables and views of sqlite_master under the owner MAIN.
    QStringList sql = {workDdl(),
                       QStringLiteral("CREATE TABLE QXM$HASH_FILTER (FILTER_NM TEXT, TASK_GB TEXT, FILTER_GB TEXT, STR1 TEXT CHECK (STR1 <> 'BAD'), "
                                      "STR2 TEXT, CMT TEXT, CREATED TEXT)"),
                       QStringLiteral("INSERT INTO QXM$HASH_FILTER VALUES ('F1', 'ASIS', 'NOT_LIKE', 'A%', '', 'd1', '250101-000000')"),
                       QStringLiteral("INSERT INTO QXM$HASH_FILTER VALUES ('F1', 'TOBE', 'REPLACE', 'B', 'C', 'd2', '250101-000001')"),
                       QStringLiteral("CREATE VIEW DBA_TABLES AS SELECT 'MAIN' OWNER, name TABLE_NAME FROM sqlite_master WHERE type = 'table'"),
                       QStringLiteral("CREATE VIEW DBA_VIEWS AS SELECT 'MAIN' OWNER, name VIEW_NAME FROM sqlite_master WHERE type = 'view'")};
    sql += workRows();
    for (const QString& s : sql) EXPECT_TRUE(cn->execute(s)) << s.left(80).toStdString() << ": " << qPrintable(cn->errDescription());
    return cn;
}

// Returns the first column of the first row. A failed query or an empty result gives "?", which
// none of the expected values equals, so it cannot pass for a match.
QString one(db::Connection& cn, const QString& sql)
{
    db::RecordsetPtr rs = cn.execute(sql);
    return rs && !rs->eof() ? rs->value(0) : QStringLiteral("?");
}
} // namespace

TEST(frmCompareDataOdbc, ListFlagsAndFiltersOnSqlite)
{
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    const app::Hooks saved = app::hooks();
    // Replaced by a function that does nothing, so that no login window can open and wait for
    // input.
    app::hooks().openLogin = [](const QString&, QWidget*) {};
    // Has to match the owner name that the dictionary views return.
    sg.g().gv_RepOwner = QStringLiteral("MAIN");
    sg.g().gv_KeywordColor = false;
    sg.g().gv_ConfigDir = sg.path(QStringLiteral("Config"));
    auto cn = sqliteRepository(sg);
    sg.cn().rep = cn;

    frmCompare* w = frmCompare::instance();
    // HEX is the SQLite function that turns the bind data into hex text: 'ab' is listed as 6162.
    w->listHexFunction = QStringLiteral("HEX");
    w->chkUsePrj->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand.
    w->chkUsePrj_Click();
    w->chkSO->setChecked(false);
    for (QCheckBox* c : {w->chkSelElapTmR1, w->chkSelBGetsR1, w->chkMaxRowCnt, w->chkCompRatio, w->chkOrdBy}) c->setChecked(false);
    w->cbPlanCompSel->setCurrentIndex(0);
    w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
    w->optMkData[1]->setChecked(true);
    w->cmdDo_Click();
    grid::FlexGrid* g = w->fgSQLGrid;
    // An ASSERT, because the cell checks below need the rows. Row 0 holds the headings and the
    // analysis rows start at row 1, so grid row 18 is statement s18.
    ASSERT_EQ(g->rows(), 23) << msgs.last().toStdString();
    const app::CmpRow& r = app::gv().gv_CmpRow;
    EXPECT_EQ(g->textMatrix(0, r.col.AF_SQL_ID), QStringLiteral("AF_SQL_ID"));
    // The NULL of a row without a TO-BE run is shown as this text; row 17 is the last with a real
    // id.
    EXPECT_EQ(g->textMatrix(18, r.col.AF_SQL_ID), QStringLiteral("(no run at tobe)"));
    EXPECT_EQ(g->textMatrix(17, r.col.AF_SQL_ID), QStringLiteral("a17"));
    // The list shows only the first 100 of the 150 characters.
    EXPECT_EQ(g->textMatrix(1, r.col.SQL_TEXT).size(), 100);
    EXPECT_EQ(g->textMatrix(1, r.col.BIND_DATA), QStringLiteral("6162"));
    EXPECT_EQ(g->textMatrix(4, r.col.TUNE_STATUS), QStringLiteral("Sent"));
    EXPECT_EQ(g->textMatrix(0, g->cols() - 1), QStringLiteral("TEMP5"));

    // One row without TO-BE, written from the check boxes
    g->setRow(18);
    w->s_fgVar(QString());
    w->chkTuneChk->setChecked(true);
    w->chkCmpUpdBatch->setChecked(false);
    w->cmdCompUpd_Click();
    EXPECT_EQ(msgs.last(), u("Update가 완료되었습니다.")) << msgs.last().toStdString();
    // The letters are PLAN_CHECK, TUNE_CHECK and SAME_PLAN in that order. The test ticks only the
    // tune box, and the row still ends with PLAN_CHECK at Y.
    EXPECT_EQ(one(*cn, QStringLiteral("SELECT PLAN_CHECK || TUNE_CHECK || SAME_PLAN FROM QXM$WORK WHERE BF_SQL_ID = 's18'")), QStringLiteral("YYN"));
    EXPECT_EQ(g->textMatrix(18, r.col.TUNE_CHECK), QStringLiteral("Y"));
    // Batch: the marked rows only
    g->setTextMatrix(3, r.col.SAME_PLAN, QStringLiteral("Y*"));
    // The asterisk marks a flag that is changed in the grid but not yet written; the database
    // receives a plain Y.
    g->setTextMatrix(5, r.col.PLAN_CHECK, QStringLiteral("Y*"));
    w->chkCmpUpdBatch->setChecked(true);
    w->cmdCompUpd_Click();
    EXPECT_EQ(msgs.last(), u("Update가 완료되었습니다.")) << msgs.last().toStdString();
    EXPECT_EQ(one(*cn, QStringLiteral("SELECT SAME_PLAN FROM QXM$WORK WHERE BF_SQL_ID = 's3'")), QStringLiteral("Y"));
    EXPECT_EQ(one(*cn, QStringLiteral("SELECT PLAN_CHECK FROM QXM$WORK WHERE BF_SQL_ID = 's5'")), QStringLiteral("Y"));
    // The three are s18 from the single update and s3 and s5 from the batch, so the batch touched
    // no unmarked row.
    EXPECT_EQ(one(*cn, QStringLiteral("SELECT COUNT(*) FROM QXM$WORK WHERE PLAN_CHECK = 'Y' OR SAME_PLAN = 'Y'")), QStringLiteral("3"));
    EXPECT_FALSE(cn->inTransaction());

    // Filters: list, load, a save that a constraint refuses, a save, a name delete
    w->s_FtSel(false);
    EXPECT_EQ(w->cbFtSel->currentText(), QStringLiteral("F1"));
    // Row 2 is the TOBE line of F1, and column 4 holds its STR1.
    EXPECT_EQ(w->fgFtGrid->textMatrix(2, 4), QStringLiteral("B"));
    w->optFtGB[0]->setChecked(true);
    w->optFtGB_Click(0);
    w->txtFt1->setText(QStringLiteral("BAD"));
    // Adds a third line to the filter in the grid; the save after it is refused by the CHECK on
    // STR1.
    w->cmdFtGBAdd_Click();
    w->cmdFtNmSet_Click();
    EXPECT_TRUE(msgs.last().startsWith(u("신규데이터 생성 : "))) << msgs.last().toStdString();
    // The two stored lines survive the refused save, so no part of it is left behind, and the edit
    // still counts as unsaved.
    EXPECT_EQ(one(*cn, QStringLiteral("SELECT COUNT(*) FROM QXM$HASH_FILTER WHERE FILTER_NM = 'F1'")), QStringLiteral("2"));
    EXPECT_TRUE(w->ftChanged());
    // Selects the line that was refused, so that its text can be corrected and saved again.
    w->fgFtGrid->setRow(3);
    w->fgFt_Click();
    // The quote in the text must reach the table as one character; the query below doubles it only
    // because it is written as an SQL literal.
    w->txtFt1->setText(QStringLiteral("it's%"));
    w->cmdFtGBUpd_Click();
    w->cmdFtNmSet_Click();
    // The message counts the two loaded lines and the added one.
    EXPECT_EQ(msgs.last(), u("필터\"F1\" (항목 3가지)가 저장되었습니다."));
    EXPECT_EQ(one(*cn, QStringLiteral("SELECT COUNT(*) FROM QXM$HASH_FILTER WHERE STR1 = 'it''s%'")), QStringLiteral("1"));
    w->cmdFtNmDel_Click();
    // Deleting by name removes all three lines of F1, which was the only filter, so the combo box
    // is empty too.
    EXPECT_EQ(one(*cn, QStringLiteral("SELECT COUNT(*) FROM QXM$HASH_FILTER")), QStringLiteral("0"));
    EXPECT_EQ(w->cbFtSel->count(), 0);
    EXPECT_FALSE(cn->inTransaction());

    // The form goes first, while the hooks, the connection and the globals it worked with are
    // still in place.
    delete w;
    app::hooks() = saved;
}
