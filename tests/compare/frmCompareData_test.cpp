// Analysis data build, compare list, flags and filters of the compare window on a scripted repository.
#include "compare/frmCompare.h"

#include "app/Hooks.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/frmSearch.h"
#include "grid/mdGrid.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "CompareTestEnv.h"
#include "CompareWindowFixture.h"
#include "TestEnv.h"
#include "JournalConnection.h"
#include "sqltext/frmLOG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using test::u;

// Records statements, the ones run in the background too, and transaction steps in one order.
class JournalConnection : public test::JournalConnection {
public:
    // Logs the statement before it is sent, so a statement that fails still stands in the journal
    // ahead of the ROLLBACK it causes. The "async " prefix lets a test tell background work from a
    // direct call, and firstLine keeps expectations short: a long INSERT is logged as "async
    // INSERT INTO SCOTT.QXM$WORK".
    bool executeAsync(const QString& sql, const db::Params& p = {}) override
    {
        journal << QStringLiteral("async ") + firstLine(sql);
        return ScriptedConnection::executeAsync(sql, p);
    }
    // Gives the journal without the table, view and project lookups, so a test can compare the
    // exact order of the data statements and transaction steps. The match is on text anywhere in
    // an entry; a new kind of lookup in the window code would show up here and break those
    // comparisons.
    QStringList work() const
    {
        QStringList l;
        for (const QString& s : journal)
            if (!s.contains(QLatin1String("DBA_TABLES")) && !s.contains(QLatin1String("DBA_VIEWS")) && !s.contains(QLatin1String("PRJ_INFO")))
                l << s;
        return l;
    }
};

// The result columns in the order the scripted list query returns them. Tests derive grid
// positions from this order: grid column 0 holds the row number, so a column stands at its index
// here plus 1. AF_SQL_ID has index 24 and is therefore read from grid column 25.
QStringList listColumns()
{
    return QStringLiteral(
               "PRJ_NM BF_TASK BF_EXEC BF_TASK_GB AF_TASK_GB BF_SRC AF_TASK AF_EXEC AF_SRC BF_BDT BF_SDT BF_UDT AF_BDT AF_SDT AF_UDT "
               "BF_DBID BF_DBNAME BF_INSTNAME AF_DBID AF_DBNAME AF_INSTNAME TYPE_GB BASE_SQL_ID BF_SQL_ID AF_SQL_ID BF_PLAN_GB "
               "AF_PLAN_GB BF_PHV AF_PHV PLAN_COMP BF_CNO AF_CNO BF_DBUSER AF_DBUSER CMD DO_ID FORCE_SIGN EXEC_TYPE SQL_LEN SQL_TEXT "
               "REVISE_SQL MODULE ACTION BIND_DATA REVISE_BIND TM_STOP PLAN_CHECK SAME_PLAN TUNE_CHECK EDIT_TRACE TUNE_STATUS")
        .split(QLatin1Char(' '));
}

// Builds n rows whose cells can be told apart by column and row, such as "prj_nm1". Row 2 is the
// special one: its AF_SQL_ID is empty, which stands for a statement that did not run at the TO-BE
// side. Both plan hashes of a row are equal (101 in row 1), the three flags start as "N" and
// TUNE_STATUS is a database NULL.
QList<QStringList> listRows(int n)
{
    QList<QStringList> rows;
    for (int i = 1; i <= n; ++i) {
        QStringList r;
        for (const QString& c : listColumns()) {
            if (c == QLatin1String("AF_SQL_ID")) r << (i == 2 ? QString() : QStringLiteral("af%1").arg(i));
            else if (c == QLatin1String("BF_PHV") || c == QLatin1String("AF_PHV")) r << QString::number(100 + i);
            else if (c == QLatin1String("PLAN_CHECK") || c == QLatin1String("SAME_PLAN") || c == QLatin1String("TUNE_CHECK")) r << QStringLiteral("N");
            else if (c == QLatin1String("TUNE_STATUS")) r << test::ScriptedConnection::nullText();
            else r << c.toLower() + QString::number(i);
        }
        rows << r;
    }
    return rows;
}

// Fixture of the tests below. SetUp scripts the dictionary answers so that the tables count as
// existing; a test that swaps in its own connection loses those answers and must script them
// again.
class DataTest : public test::CompareWindowFixture<JournalConnection> {
protected:
    DataTest() : CompareWindowFixture(QStringLiteral("SCOTT")) {}
    void SetUp() override
    {
        CompareWindowFixture::SetUp();
        answerTablesExist();
    }
    frmCompare* load() { return loadWithoutProject(); }
    // Fills the compare grid the way a user does: choose the list mode, then press Do. The
    // scripted answer serves one query, so each further run of the list needs its own call or its
    // own script. With n = 0 the query succeeds with columns but no rows.
    void list(frmCompare* w, int n)
    {
        cn_->onPattern(QStringLiteral("^SELECT \\* FROM \\(\\r\\nSELECT \\r\\n")).rows(listColumns(), listRows(n)).once();
        w->optMkData[1]->setChecked(true);
        w->cmdDo_Click();
    }
};
} // namespace

// Covers the full build: purge and insert share one transaction, and statistics follow after the
// COMMIT. That order matters because gathering statistics in Oracle commits by itself, which would
// end an open unit of work too early.
TEST_F(DataTest, MakeDataPurgesAndInsertsInOneUnitThenGathersStatistics)
{
    frmCompare* w = load();
    w->chkNoFt->setChecked(true);
    w->chkPurge->setChecked(true);
    // Typed in lower case with an owner, to show that the name is upper-cased and split: the
    // statements go to OTHER.QXM$WORK and tabOwner gives OTHER instead of the login's SCOTT.
    w->txtMkTab->setText(QStringLiteral("other.qxm$work"));
    cn_->onPattern(QStringLiteral("^INSERT INTO OTHER\\.QXM\\$WORK")).affected(1234);
    // Drops what loading the window has logged, so that the comparison below sees the build alone.
    cn_->journal.clear();
    w->s_MkData();
    EXPECT_EQ(cn_->work(), (QStringList{QStringLiteral("BEGIN"), QStringLiteral("async DELETE FROM OTHER.QXM$WORK"),
                                        QStringLiteral("async INSERT INTO OTHER.QXM$WORK"), QStringLiteral("COMMIT"),
                                        QStringLiteral("BEGIN DBMS_STATS.GATHER_TABLE_STATS(?, ?, NO_INVALIDATE=>FALSE); END;")}));
    // The number comes from the scripted affected count of the INSERT, shown with a thousands
    // separator: 1234 becomes 1,234.
    EXPECT_EQ(trap_.last(), u("분석데이터 생성 완료. (1,234 건 ) "));
    // The output pane gets the purge as a commented-out line and the INSERT as runnable text, so
    // running the script again does not delete by accident.
    EXPECT_TRUE(w->outText().startsWith(QStringLiteral("-- DELETE FROM OTHER.QXM$WORK\r\n--;\r\n\r\nINSERT INTO OTHER.QXM$WORK\r\n")));
    EXPECT_EQ(w->tabOwner(), QStringLiteral("OTHER"));
    EXPECT_TRUE(cn_->journal.contains(QStringLiteral("SELECT COUNT(*) FROM DBA_TABLES T WHERE OWNER = ? AND TABLE_NAME = ?")));
    // A depth of 0 means that each BEGIN was closed by a COMMIT or ROLLBACK, so the window leaves
    // no open transaction on the shared connection.
    EXPECT_EQ(cn_->transactionDepth(), 0);
}

// Breaks the build at each of its three steps. A failed DELETE stops before the INSERT, and a
// failed INSERT rolls back the DELETE too, so the old rows survive. A failure while gathering
// statistics comes after the COMMIT: the data stays and the build is still reported as done.
TEST_F(DataTest, MakeDataFailuresLeaveTheTableAsItWas)
{
    struct Case { const char* fail; const char* message; QStringList work; };
    const Case cases[] = {
        {"^DELETE", "기존 분석데이터 삭제 실패. (대상 테이블 : SCOTT.QXM$WORK)\r\n942 - ORA-00942: table or view does not exist",
         {"BEGIN", "async DELETE FROM SCOTT.QXM$WORK", "ROLLBACK"}},
        {"^INSERT", "분석데이터 생성 실패. (대상 테이블 : SCOTT.QXM$WORK)\r\n942 - ORA-00942: table or view does not exist",
         {"BEGIN", "async DELETE FROM SCOTT.QXM$WORK", "async INSERT INTO SCOTT.QXM$WORK", "ROLLBACK"}},
        {"^BEGIN DBMS_STATS", "분석데이터 생성 완료.",
         {"BEGIN", "async DELETE FROM SCOTT.QXM$WORK", "async INSERT INTO SCOTT.QXM$WORK", "COMMIT",
          "BEGIN DBMS_STATS.GATHER_TABLE_STATS(?, ?, NO_INVALIDATE=>FALSE); END;"}}};
    for (const Case& c : cases) {
        // Each case gets a new connection, so the scripted error of one case cannot answer a
        // statement of the next. It has to be put in place before load() creates the window.
        cn_ = std::make_shared<JournalConnection>();
        g_.cn().rep = cn_;
        // The new connection lacks the answers scripted in SetUp. A count of 1 tells the window
        // that the work table exists; without it the build would not get as far as the DELETE.
        cn_->onPattern(QStringLiteral("DBA_TABLES")).rows({QStringLiteral("C")}, {{QStringLiteral("1")}});
        cn_->onPattern(QLatin1String(c.fail)).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
        frmCompare* w = load();
        w->chkNoFt->setChecked(true);
        w->chkPurge->setChecked(true);
        w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
        w->s_MkData();
        EXPECT_EQ(trap_.last(), QString::fromUtf8(c.message)) << c.fail;
        EXPECT_EQ(cn_->work(), c.work) << c.fail;
        EXPECT_EQ(cn_->transactionDepth(), 0) << c.fail;
        // The window is deleted inside the loop so that the next case starts with one that has
        // only seen its own connection.
        delete w;
    }
}

// Walks through the checks that stand before a build, in one window whose settings carry over from
// step to step. The order of the steps therefore matters: later ones rely on the boxes ticked and
// names typed earlier.
TEST_F(DataTest, MakeDataQuestionsAndRefusals)
{
    frmCompare* w = load();
    // No filter chosen: the question; No builds nothing, Yes builds without a filter (never the stale name).
    w->chkNoFt->setChecked(false);
    w->setFtNm(QStringLiteral("STALE"));
    // With script only ticked, the INSERT lands in the output pane and is not run, so the text of
    // the pane shows whether a build took place.
    w->chkSO->setChecked(true);
    // One answer is queued for the first call. The second call finds the queue empty and goes on
    // as with Yes.
    trap_.answers = {app::MsgAnswer::No};
    w->s_MkData();
    EXPECT_EQ(trap_.last(), u("선택된 \"(Plan Hash 생성용) 필터\"가 없습니다."));
    EXPECT_TRUE(w->outText().isEmpty());
    w->s_MkData();
    EXPECT_TRUE(w->ftNm().isEmpty());
    // Without a filter the function still gets its first argument, as an empty literal.
    EXPECT_TRUE(w->outText().contains(QStringLiteral("QXMF$PLAN_HASH('', T1.TASK_GB")));
    EXPECT_FALSE(w->outText().contains(QStringLiteral("STALE")));
    // A chosen name with the filter on, but nothing loaded: the OK box of the query
    w->cbFtSel->addItem(QStringLiteral("F1"));
    // Clearing the recorded boxes allows the comparison of the whole list below, which proves that
    // exactly one box came up, not just that the last one had this text.
    trap_.texts.clear();
    w->setOutText(QString());
    w->s_MkData();
    EXPECT_EQ(trap_.texts, QStringList{u("선택된 \"(Plan Hash 생성용) 필터\"가 없습니다.")});
    EXPECT_TRUE(w->outText().isEmpty());
    // Forced run user without a name
    w->chkNoFt->setChecked(true);
    w->chkSetTBUser->setChecked(true);
    // Blanks count as no name, so the text must be trimmed before the check.
    w->txtSetTBUser->setText(QStringLiteral("  "));
    w->s_MkData();
    EXPECT_EQ(trap_.last(), u("\"TOBE Run User\" 조건을 지정해야 합니다."));
    // Empty and unusable names
    w->txtMkTab->setText(QString());
    // The run user is still forced and still blank here, so getting the message about the table
    // name also shows that the table name is checked first.
    w->s_MkData();
    EXPECT_EQ(trap_.last(), u("분석데이터를 INSERT할 (비교&튜닝대상) 작업테이블명을 입력해야 합니다."));
    cn_->clearStatements();
    w->txtMkTab->setText(QStringLiteral("a.b.c"));
    w->s_MkData();
    // A name with three parts fails to split into owner and table. Nothing may reach the database,
    // not even the lookup that asks whether the table exists.
    EXPECT_TRUE(cn_->sqlTexts().isEmpty());
    // No repository: the login
    g_.cn().rep.reset();
    w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
    // The login comes up although the run user is still blank, so the connection is checked before
    // that condition.
    w->s_MkData();
    EXPECT_EQ(logins, QStringList{QStringLiteral("R3")});
}

// Checks the list from a normal result through short and empty ones to failures. The steps share
// one grid, and some expectations rest on what the step before left in it.
TEST_F(DataTest, ListShowsTheResultWithMarksAndStyles)
{
    frmCompare* w = load();
    w->chkSO->setChecked(false);
    list(w, 9);
    grid::FlexGrid* g = w->fgSQLGrid;
    // Nine data rows give 12 grid rows: the header, the nine rows and two spare ones. Further
    // down, eight rows give 9 (header plus eight, no spare), and an empty result gives 2 (header
    // plus one blank row).
    ASSERT_EQ(g->rows(), 12);
    // One column for the row number, the 51 result columns and five extra ones named TEMP1 to
    // TEMP5 at the right, 57 in total.
    EXPECT_EQ(g->cols(), 1 + listColumns().size() + 5);
    EXPECT_EQ(g->textMatrix(0, 1), QStringLiteral("PRJ_NM"));
    EXPECT_EQ(g->textMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(g->textMatrix(0, g->cols() - 1), QStringLiteral("TEMP5"));
    // The index in the result becomes a grid column by adding 1 for the row-number column.
    const int af = listColumns().indexOf(QStringLiteral("AF_SQL_ID")) + 1;
    EXPECT_EQ(g->textMatrix(2, af), QStringLiteral("(no run at tobe)"));
    EXPECT_EQ(g->cellBackColor(2, af), 0xD0FFD0u);
    EXPECT_EQ(g->textMatrix(10, af), QString());   // spare rows carry no mark
    const int same = listColumns().indexOf(QStringLiteral("SAME_PLAN")) + 1;
    const int status = listColumns().indexOf(QStringLiteral("TUNE_STATUS")) + 1;
    EXPECT_EQ(g->cellForeColor(1, same), grid::clBlue);
    EXPECT_TRUE(g->cellFontBold(1, same));
    EXPECT_EQ(g->cellBackColor(2, status), 0xC0FFFFu);   // row 1 is the clicked, highlighted row
    EXPECT_EQ(g->hiliteRow(), 1);
    EXPECT_EQ(g->cellForeColor(1, af - 1), grid::clRed);   // BF_SQL_ID
    EXPECT_EQ(g->textMatrix(1, status), QString());        // NULL shows empty
    EXPECT_EQ(w->sbDebugPanel3->text(), u("총 9건의 대상 SQL 목록 불러오기를 마쳤습니다."));
    EXPECT_TRUE(w->listSQL().startsWith(QStringLiteral("SELECT * FROM (\r\nSELECT \r\n")));
    EXPECT_TRUE(w->listSQL().endsWith(QStringLiteral(")\r\nWHERE 1 = 1 \r\n  AND ROWNUM <= 100\r\n")));

    list(w, 8);
    EXPECT_EQ(g->rows(), 9);
    list(w, 0);
    // The grid keeps one blank row under the header even when nothing was found, so code that
    // reads the current row still has a row to read.
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(trap_.last(), u("대상 SQL 결과 건수가 없습니다."));
    EXPECT_EQ(w->outText(), w->listSQL());

    // Script only: the statement, the grid as it was
    w->chkSO->setChecked(true);
    w->cmdDo_Click();
    // Still the two rows of the empty list above, which shows that script only leaves the grid
    // alone.
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(w->outText(), w->listSQL());
    w->chkSO->setChecked(false);

    // A failed statement: number - description, the statement shown
    cn_->onPattern(QStringLiteral("^SELECT \\* FROM \\(")).error(904, QStringLiteral("ORA-00904: invalid identifier")).once();
    w->cmdDo_Click();
    EXPECT_EQ(trap_.last(), QStringLiteral("904 - ORA-00904: invalid identifier"));
    // A lost connection: the login, no statement
    cn_->errors() = {db::Error{3114, QStringLiteral("ORA-03114: not connected to ORACLE"), {}}};
    // The lost connection is recorded as an error on the connection before Do is pressed, so the
    // window has to look at those errors first. An empty statement list then proves that it turned
    // to the login instead of trying the query.
    cn_->clearStatements();
    w->cmdDo_Click();
    EXPECT_EQ(logins, QStringList{QStringLiteral("R3")});
    EXPECT_TRUE(cn_->sqlTexts().isEmpty());
}

// Follows the flags from box to cell to database. A trailing "*" in a cell means changed but not
// saved: the boxes add it, a batch update picks rows by it and drops it after the COMMIT. An
// UPDATE that fails leaves it in place, so the change can be tried again.
TEST_F(DataTest, FlagBoxesMarkCellsAndUpdateWritesThem)
{
    frmCompare* w = load();
    list(w, 9);
    grid::FlexGrid* g = w->fgSQLGrid;
    // The column positions come from the window's global row state, which is filled with the list;
    // reading them before list() has run would give no valid columns.
    const app::CmpRow& r = app::gv().gv_CmpRow;
    g->setRow(2);
    // Brings the boxes in line with the current row. Without it a click on a box would be judged
    // against the flags of another row.
    w->s_fgVar(QString());
    // The cascade: Same Plan ticks the check and unticks the tuning need
    w->chkTuneChk->setChecked(true);
    // Both boxes start opposite to what the cascade should produce, so the checks below cannot
    // pass by chance.
    w->chkPlanCheck->setChecked(false);
    w->chkSamePlan->setChecked(true);
    EXPECT_EQ(g->textMatrix(2, r.col.SAME_PLAN), QStringLiteral("Y*"));
    EXPECT_EQ(g->textMatrix(2, r.col.TUNE_CHECK), QStringLiteral("N*"));
    EXPECT_EQ(g->textMatrix(2, r.col.PLAN_CHECK), QStringLiteral("Y*"));
    EXPECT_EQ(g->cellForeColor(2, r.col.SAME_PLAN), grid::clRed);
    EXPECT_FALSE(w->chkSamePlan->isEnabled());
    EXPECT_FALSE(w->chkTuneChk->isEnabled());
    // Loading a row marks nothing
    w->setRowLoading(true);
    // Moving to another row sets the boxes from its cells. With the loading flag on, those box
    // changes must not be taken for edits, so row 3 keeps a plain "N" without the star.
    g->setRow(3);
    w->chkPlanCheck->setChecked(false);
    w->chkTuneChk->setChecked(true);
    w->setRowLoading(false);
    EXPECT_EQ(g->textMatrix(3, r.col.PLAN_CHECK), QStringLiteral("N"));

    // Batch: rows with marks, "Y*" as Y; one unit of work
    g->setTextMatrix(5, r.col.TUNE_CHECK, QString());   // an empty cell takes part
    w->chkCmpUpdBatch->setChecked(true);
    // Two answers for two rows: row 2 with its marks and row 5 with its empty cell.
    cn_->onPattern(QStringLiteral("^UPDATE SCOTT\\.QXM\\$WORK")).affected(1).once();
    cn_->onPattern(QStringLiteral("^UPDATE SCOTT\\.QXM\\$WORK")).affected(1).once();
    cn_->journal.clear();
    cn_->clearStatements();
    w->cmdCompUpd_Click();
    EXPECT_EQ(trap_.last(), u("Update가 완료되었습니다."));
    EXPECT_EQ(cn_->work(), (QStringList{QStringLiteral("BEGIN"), QStringLiteral("UPDATE SCOTT.QXM$WORK"),
                                        QStringLiteral("UPDATE SCOTT.QXM$WORK"), QStringLiteral("COMMIT")}));
    const QList<test::Sent>& sent = cn_->statements();
    // Three statements for two UPDATEs: the first is a lookup that work() leaves out, so the
    // UPDATE of row 2 is entry 1.
    ASSERT_EQ(sent.size(), 3);
    // The star belongs to the grid. The database gets "Y" for a cell holding "Y*", and "N" for
    // "N*".
    EXPECT_EQ(sent[1].params.value(0).value.toString(), QStringLiteral("Y"));
    EXPECT_EQ(sent[1].params.value(2).value.toString(), QStringLiteral("N"));
    // Row 2 has no TO-BE statement: its AF_SQL_ID compares as NULL.
    EXPECT_TRUE(sent[1].sql.contains(QStringLiteral("  AND AF_SQL_ID IS NULL\r\n")));
    // After the COMMIT the cell shows the stored value, so a second batch would not take row 2
    // again.
    EXPECT_EQ(g->textMatrix(2, r.col.SAME_PLAN), QStringLiteral("Y"));
    EXPECT_EQ(g->textMatrix(5, r.col.TUNE_CHECK), QString());

    // A failing row: nothing written, the marks stay
    g->setTextMatrix(5, r.col.TUNE_CHECK, QStringLiteral("N"));
    // Rows 4 and 6 are now the only ones that take part: row 2 has lost its stars and row 5 has a
    // plain "N" again.
    g->setTextMatrix(4, r.col.PLAN_CHECK, QStringLiteral("Y*"));
    g->setTextMatrix(6, r.col.PLAN_CHECK, QStringLiteral("Y*"));
    cn_->onPattern(QStringLiteral("^UPDATE")).affected(1).once();
    cn_->onPattern(QStringLiteral("^UPDATE")).error(1722, QStringLiteral("ORA-01722: invalid number")).once();
    cn_->journal.clear();
    w->cmdCompUpd_Click();
    // The number in the message is the grid row, not the count of updates: row 6 fails as the
    // second UPDATE and is told as 6.
    EXPECT_TRUE(trap_.last().startsWith(u("UPDATE : 1722 - ORA-01722: invalid number (6번째 작업중 에러발생 )\r\n\r\nUPDATE SCOTT.QXM$WORK\r\n")));
    EXPECT_EQ(cn_->work().last(), QStringLiteral("ROLLBACK"));
    // The UPDATE of row 4 went through, but the ROLLBACK undid it. Its star has to stay, or the
    // change would be lost without notice.
    EXPECT_EQ(g->textMatrix(4, r.col.PLAN_CHECK), QStringLiteral("Y*"));

    // A single row that matches nothing is told, never "완료"
    w->chkCmpUpdBatch->setChecked(false);
    g->setRow(1);
    w->s_fgVar(QString());
    // The UPDATE runs without a database error but touches no row. That counts as a failure with
    // number 0, so the user is not told that a flag was saved when it was not.
    cn_->onPattern(QStringLiteral("^UPDATE")).affected(0).once();
    w->cmdCompUpd_Click();
    EXPECT_TRUE(trap_.last().startsWith(u("UPDATE : 0 - 일치하는 행이 없습니다.\r\n\r\nUPDATE SCOTT.QXM$WORK\r\nSET  \r\n")));
    EXPECT_EQ(cn_->transactionDepth(), 0);
}

// Follows one filter through its life: listed, loaded, edited, saved, copied and exported. The
// grid holds the items and ftNm the name they were loaded under; ftChanged tells whether they
// differ from the stored ones.
TEST_F(DataTest, FilterPanelListsLoadsEditsSavesAndExports)
{
    frmCompare* w = load();
    cn_->onPattern(QStringLiteral("^SELECT DISTINCT UPPER\\(FILTER_NM\\)")).rows({QStringLiteral("N")}, {{QStringLiteral("F1")}, {QStringLiteral("F2")}});
    const QStringList cols = {"FILTER_NM", "TASK_GB", "FILTER_GB", "STR1", "STR2", "CREATED", "CMT"};
    cn_->onPattern(QStringLiteral("^SELECT UPPER\\(FILTER_NM\\) FILTER_NM")).rows(cols, {{"F1", "TOBE", "REPLACE", "A", "B", "250101-000000", "d1"},
                                                                                      {"F1", "ASIS", "NOT_LIKE", "X%", "", "250101-000001", "d2"}});
    // One call fills the name list, loads the items of the first name and puts its first item in
    // the editor; no change event may mark the filter as edited on the way.
    w->s_FtSel(false);
    EXPECT_EQ(w->cbFtSel->count(), 2);
    EXPECT_EQ(w->ftNm(), QStringLiteral("F1"));
    EXPECT_FALSE(w->ftChanged());
    grid::FlexGrid* g = w->fgFtGrid;
    // CREATED has index 5 in the result and thus grid column 6, after the row-number column.
    EXPECT_EQ(g->textMatrix(0, 6), QStringLiteral("CREATED"));
    EXPECT_EQ(g->textMatrix(2, 0), QStringLiteral("2"));
    // Row 1 in the editor: TOBE, Replace
    EXPECT_EQ(w->cbFtTaskGB->currentText(), QStringLiteral("TOBE"));
    EXPECT_TRUE(w->optFtGB[1]->isChecked());
    EXPECT_EQ(w->txtFt1->text(), QStringLiteral("A"));
    EXPECT_EQ(w->lblFt1->text(), u("변경 전 : "));
    // A replacement needs two texts, before and after, so the second box is shown; a Not Like item
    // has one pattern and hides it.
    EXPECT_FALSE(w->txtFt2->isHidden());
    // A Not Like row resets the second box
    g->setRow(2);
    w->fgFt_Click();
    EXPECT_TRUE(w->txtFt2->isHidden());
    EXPECT_EQ(w->lblFt1->text(), QStringLiteral("Not Like : "));
    EXPECT_EQ(g->hiliteRow(), 2);

    // Editor checks, then an added item
    w->txtFt1->clear();
    w->cmdFtGBAdd_Click();
    // The message names the value after the kind of item being edited, here the Not Like one from
    // row 2.
    EXPECT_EQ(trap_.last(), u("\"Not Like\"값을 입력해야 합니다."));
    w->txtFt1->setText(QStringLiteral("it's"));
    w->cmdFtGBAdd_Click();
    EXPECT_EQ(trap_.last(), u("필터 항목이 추가되었습니다."));
    EXPECT_EQ(g->rows(), 4);
    // A new item takes the name of the loaded filter. Its colour sets it apart as unsaved until
    // the save turns it black.
    EXPECT_EQ(g->textMatrix(3, 1), QStringLiteral("F1"));
    EXPECT_EQ(g->cellForeColor(3, 1), 0xFF0000u);
    EXPECT_TRUE(w->ftChanged());

    // Another name while items are unsaved: No keeps the loaded name.
    trap_.answers = {app::MsgAnswer::No};
    w->cbFtSel->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test has
    // to send the signal itself. By then the list already shows F2, and on No the window must set
    // it back to F1.
    emit w->cbFtSel->activated(1);
    EXPECT_EQ(w->cbFtSel->currentText(), QStringLiteral("F1"));
    EXPECT_EQ(g->rows(), 4);

    // Save: one unit of work, literals as parameters
    cn_->journal.clear();
    cn_->clearStatements();
    w->cmdFtNmSet_Click();
    // Three items: the two loaded and the one added above.
    EXPECT_EQ(trap_.last(), u("필터\"F1\" (항목 3가지)가 저장되었습니다."));
    EXPECT_EQ(cn_->work().first(), QStringLiteral("BEGIN"));
    EXPECT_EQ(cn_->work().last(), QStringLiteral("COMMIT"));
    // A save replaces the filter as a whole: it deletes the stored items of the name and inserts
    // each row of the grid. Both must stay in one transaction, or a failed INSERT would leave the
    // name without items.
    EXPECT_EQ(cn_->statements().first().sql, QStringLiteral("DELETE FROM SCOTT.QXM$HASH_FILTER WHERE UPPER(FILTER_NM) = ?"));
    // As a parameter the quote travels as typed. In the text shown to the user after a failure it
    // is doubled, as 'it''s', so that the statement can be run by hand.
    EXPECT_EQ(cn_->statements().last().params.value(3).value.toString(), QStringLiteral("it's"));
    EXPECT_FALSE(w->ftChanged());
    EXPECT_EQ(g->cellForeColor(3, 1), grid::clBlack);

    // A failing insert: rolled back, the last INSERT shown
    cn_->onPattern(QStringLiteral("^INSERT INTO SCOTT\\.QXM\\$HASH_FILTER")).error(1, QStringLiteral("ORA-00001: unique constraint")).once();
    cn_->journal.clear();
    w->cmdFtNmSet_Click();
    EXPECT_EQ(trap_.last(), u("신규데이터 생성 : 1 - ORA-00001: unique constraint"));
    EXPECT_EQ(cn_->work().last(), QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(w->outText().contains(QStringLiteral("'it''s'")));

    // Copy into a new name passes over the empty row
    w->txtFtNm->setText(QStringLiteral(" new "));
    trap_.answers = {app::MsgAnswer::Yes};
    w->cmdFtNmAdd_Click();
    // The typed name is trimmed and upper-cased: " new " becomes NEW. The same step lets "f2" be
    // recognised further down as the existing F2.
    EXPECT_EQ(w->cbFtSel->currentText(), QStringLiteral("NEW"));
    EXPECT_EQ(g->textMatrix(1, 1), QStringLiteral("NEW"));
    // Copying changes the name in the list and in the rows, while the name the items were loaded
    // under stays F1.
    EXPECT_EQ(w->ftNm(), QStringLiteral("F1"));
    w->txtFtNm->setText(QStringLiteral("f2"));
    w->cmdFtNmAdd_Click();
    EXPECT_EQ(trap_.last(), u("추가 실패 - 동일한 필터명(F2)이 존재합니다."));

    // Export: doubles the normal width, CREATED as the time of the run
    cn_->onPattern(QStringLiteral("^SELECT \\* FROM SCOTT\\.QXM\\$HASH_FILTER ORDER BY 1, 2, 3, 4 $"))
        .rows({"FILTER_NM", "TASK_GB", "FILTER_GB", "STR1", "STR2", "CMT", "CREATED"}, {{"F1", "ASIS", "NOT_LIKE", "A", test::ScriptedConnection::nullText(), "c", "x"}});
    // The second run has to replace the text of the first and reuse its window. The checks below
    // expect one INSERT, and twice the normal width instead of four times.
    for (int i = 0; i < 2; ++i) w->mnuExtPlanFilter_Click();
    ASSERT_TRUE(frmLOG::existing());
    EXPECT_EQ(frmLOG::existing()->logText(),
              QStringLiteral("insert into  SCOTT.QXM$HASH_FILTER values('F1', 'ASIS', 'NOT_LIKE', 'A', '', 'c', TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS')); \r\n\r\n-- commit; \r\n"));
    EXPECT_EQ(frmLOG::existing()->width(), 2 * frmLOG::NormalWidth);
    // The log window outlives the compare window that opened it, so it is removed here to keep it
    // out of later tests.
    delete frmLOG::existing();
}

// The compare grid and the filter grid each keep their own highlighted row. Moving it must give
// the row left behind its former colours back, and a click in one grid must not touch the other.
TEST_F(DataTest, HighlightStaysOnTheClickedGrid)
{
    frmCompare* w = load();
    list(w, 9);
    cn_->onPattern(QStringLiteral("^SELECT UPPER\\(FILTER_NM\\) FILTER_NM"))
        .rows({"FILTER_NM", "TASK_GB", "FILTER_GB", "STR1", "STR2", "CREATED", "CMT"},
              {{"F1", "ASIS", "NOT_LIKE", "A", "", "1", "d"}, {"F1", "ASIS", "NOT_LIKE", "B", "", "2", "d"}, {"F1", "ASIS", "NOT_LIKE", "C", "", "3", "d"}});
    w->cbFtSel->addItem(QStringLiteral("F1"));
    w->cbFtSel_Click();
    grid::FlexGrid* f = w->fgFtGrid;
    grid::FlexGrid* s = w->fgSQLGrid;
    // The compare grid gets its highlight first, so the filter clicks that follow would disturb it
    // if the two shared any state.
    mdGrid::hiliteGridRow(*s, 2);
    f->setRow(3);
    w->fgFt_Click();   // first click
    EXPECT_EQ(f->hiliteRow(), 3);
    EXPECT_EQ(f->cellBackColor(3, 2), grid::clYellow);
    f->setRow(2);
    w->fgFt_Click();   // second click: row 3 has its own colour back
    EXPECT_EQ(f->hiliteRow(), 2);
    EXPECT_NE(f->cellBackColor(3, 2), grid::clYellow);
    // The compare grid kept its own row and its own marks
    EXPECT_EQ(s->hiliteRow(), 2);
    const int af = listColumns().indexOf(QStringLiteral("AF_SQL_ID")) + 1;
    // While a row is highlighted, yellow covers its marks. Taking the highlight off shows whether
    // the green of the missing TO-BE statement in row 2 was kept underneath.
    s->setHiliteRow(0);
    EXPECT_EQ(s->cellBackColor(2, af), 0xD0FFD0u);
    // A new list takes the compare grid's highlight off; its click of row 1 paints that row
    mdGrid::hiliteGridRow(*s, 3);
    list(w, 9);
    // Filling the list ends with a click on row 1, which is why the highlight lands there and not
    // on none.
    EXPECT_EQ(s->hiliteRow(), 1);
    EXPECT_NE(s->cellBackColor(3, 2), grid::clYellow);
}

// The build waits for its INSERT while the event loop keeps running, so clicks and close requests
// can arrive in the middle of it. Such a click must not start a second build on the same
// connection, and the window must not go away under the running one.
TEST_F(DataTest, ADoClickWhileTheBuildRunsIsRefused)
{
    frmCompare* w = load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w->optMkData[0], Qt::LeftButton, {}, w->optMkData[0]->rect().center());
    ASSERT_EQ(w->mode(), 0);
    w->chkNoFt->setChecked(true);
    w->chkPurge->setChecked(false);
    w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
    cn_->onPattern(QStringLiteral("^INSERT INTO SCOTT\\.QXM\\$WORK")).affected(7);
    // Keeps the scripted INSERT in its executing state for a while. Without it the statement would
    // end at once and there would be no moment to click in.
    cn_->stayExecutingFor(20);

    // While the insert runs, the user clicks Do again and tries to close the window.
    bool clickedWhileRunning = false, closed = true;
    QTimer poke;
    // With an interval of 0 the timer fires whenever the event loop is idle, so it runs inside the
    // wait of the build.
    poke.setInterval(0);
    QObject::connect(&poke, &QTimer::timeout, [&] {
        // Does nothing until the INSERT is really under way, then stops the timer, so the second
        // click and the close are tried once.
        if (!cn_->isExecuting()) return;
        poke.stop();
        clickedWhileRunning = true;
        QTest::mouseClick(w->cmdDo, Qt::LeftButton, {}, w->cmdDo->rect().center());
        closed = w->close();
    });
    poke.start();
    cn_->journal.clear();
    trap_.texts.clear();
    // This call returns after the whole build has ended, since Do waits inside its handler. The
    // timer's code has run by then.
    QTest::mouseClick(w->cmdDo, Qt::LeftButton, {}, w->cmdDo->rect().center());
    poke.stop();

    // Without this check the test would also pass if the build had finished before the timer got
    // its turn.
    ASSERT_TRUE(clickedWhileRunning);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w->isVisible());
    // One question, one build, one result: the second click started nothing.
    EXPECT_EQ(trap_.texts, (QStringList{u("분석데이터 생성(삽입)을 하시겠습니까?\r\n\r\n(대상 테이블 : SCOTT.QXM$WORK)"),
                                        u("분석데이터 생성 완료. (7 건 ) ")}));
    // One BEGIN and one INSERT. A second build let in by the click would show up as further
    // entries.
    EXPECT_EQ(cn_->work(), (QStringList{QStringLiteral("BEGIN"), QStringLiteral("async INSERT INTO SCOTT.QXM$WORK"), QStringLiteral("COMMIT"),
                                        QStringLiteral("BEGIN DBMS_STATS.GATHER_TABLE_STATS(?, ?, NO_INVALIDATE=>FALSE); END;")}));
    EXPECT_EQ(cn_->transactionDepth(), 0);

    // Once the build has ended, Do works again.
    cn_->stayExecutingFor(0);
    cn_->journal.clear();
    QTest::mouseClick(w->cmdDo, Qt::LeftButton, {}, w->cmdDo->rect().center());
    // Do must be usable again after a build; a guard left set would give 0 here.
    EXPECT_EQ(cn_->work().count(QStringLiteral("async INSERT INTO SCOTT.QXM$WORK")), 1);
}

// The description is stored with CR LF line ends, while the text box works with LF alone. The
// window has to convert back when it hands the text to the output pane and when it saves, or each
// save would change the stored text.
TEST_F(DataTest, FilterDescriptionKeepsItsLinesAndAClickHandsItOn)
{
    frmCompare* w = load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w->optMkData[0], Qt::LeftButton, {}, w->optMkData[0]->rect().center());
    cn_->onPattern(QStringLiteral("^SELECT DISTINCT UPPER\\(FILTER_NM\\)")).rows({QStringLiteral("N")}, {{QStringLiteral("F1")}});
    cn_->onPattern(QStringLiteral("^SELECT UPPER\\(FILTER_NM\\) FILTER_NM"))
        .rows({"FILTER_NM", "TASK_GB", "FILTER_GB", "STR1", "STR2", "CREATED", "CMT"},
              {{"F1", "ASIS", "NOT_LIKE", "A", "", "250101-000000", "first line\r\nsecond 'line'"}});
    w->s_FtSel(false);
    EXPECT_EQ(w->txtFtDesc->toPlainText(), QStringLiteral("first line\nsecond 'line'"));

    // A click in the box: the output pane gets its text, the box becomes the apply target.
    app::gv().gv_ApplyTextBox = nullptr;
    // Mouse events of a text edit arrive at its viewport, so the click is sent there and not to
    // the box itself.
    QTest::mouseClick(w->txtFtDesc->viewport(), Qt::LeftButton, {}, w->txtFtDesc->viewport()->rect().center());
    EXPECT_EQ(w->outText(), QStringLiteral("first line\r\nsecond 'line'"));
    EXPECT_EQ(app::gv().gv_ApplyTextBox.data(), static_cast<QWidget*>(w->txtFtDesc));

    // The saved description is the one loaded, line ends included.
    cn_->clearStatements();
    w->cmdFtNmSet_Click();
    EXPECT_EQ(trap_.last(), u("필터\"F1\" (항목 1가지)가 저장되었습니다."));
    ASSERT_FALSE(cn_->statements().isEmpty());
    const db::Params& p = cn_->statements().last().params;
    // The description is the last parameter of the INSERT. Its quotes stay single because it is
    // not built into the statement text.
    EXPECT_EQ(p.value(p.size() - 1).value.toString(), QStringLiteral("first line\r\nsecond 'line'"));
}

// The plan-filter table the dictionary says is missing is told at the switch to the make-data mode and at
// "조회"; one it cannot tell about (the dictionary query failed) is no missing table: the switch, which
// lists quietly, says nothing, and "조회" shows the database's error.
TEST_F(DataTest, FilterTableMissingOrNotKnown)
{
    // Each case scripts its own dictionary and lists the boxes expected at two moments: the switch
    // to the make-data mode, and the press of the list button.
    const struct {
        const char* name;
        std::function<void(JournalConnection&)> dictionary;
        QStringList atSwitch, atList;
    } cases[] = {
        {"missing",
         [](JournalConnection& c) { c.onPattern(QStringLiteral("FROM DBA_")).rows({QStringLiteral("C")}, {{QStringLiteral("0")}}); },
         {u("Plan 필터 테이블( SCOTT.QXM$HASH_FILTER )을 먼저 생성해야 합니다.")},
         {u("Plan 필터 테이블( SCOTT.QXM$HASH_FILTER )을 먼저 생성해야 합니다.")}},
        {"dictionary query fails",
         [](JournalConnection& c) { c.onPattern(QStringLiteral("FROM DBA_TABLES")).error(1031, QStringLiteral("ORA-01031: insufficient privileges")); },
         {},
         {u("Plan 필터 테이블( SCOTT.QXM$HASH_FILTER ) 존재 여부를 확인할 수 없습니다. \r\n\r\n1031 - ORA-01031: insufficient privileges")}},
    };
    for (const auto& c : cases) {
        frmCompare* w = load();
        w->chkNoFt->setChecked(false);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << c.name;
        // Goes to the list mode first, on the connection that works, so that the later click on
        // the make-data mode is a real switch.
        QTest::mouseClick(w->optMkData[1], Qt::LeftButton, {}, w->optMkData[1]->rect().center());
        auto dictionary = std::make_shared<JournalConnection>();
        c.dictionary(*dictionary);
        // Swapped in after the window has loaded, so loading is not affected and the switch is the
        // first to ask the new dictionary.
        g_.cn().rep = dictionary;
        w->cbFtSel->clear();
        trap_.texts.clear();
        QTest::mouseClick(w->optMkData[0], Qt::LeftButton, {}, w->optMkData[0]->rect().center());
        EXPECT_EQ(trap_.texts, c.atSwitch) << c.name;
        trap_.texts.clear();
        QTest::mouseClick(w->cmdFtSel, Qt::LeftButton, {}, w->cmdFtSel->rect().center());
        EXPECT_EQ(trap_.texts, c.atList) << c.name;
        // the filter table itself is never read
        for (const QString& st : dictionary->journal) EXPECT_FALSE(st.contains(QLatin1String("HASH_FILTER"))) << c.name;
        // The working connection goes back in before the next case loads its window.
        g_.cn().rep = cn_;
        delete w;
    }
}

// The dictionary query itself failing is no missing table: its error is shown and nothing runs.
TEST_F(DataTest, DictionaryFailureIsShownAndNothingRuns)
{
    // The text combines the table that could not be checked with the number and description of the
    // database error.
    const QString want = u("분석테이블 ( SCOTT.QXM$WORK ) 존재 여부를 확인할 수 없습니다. \r\n\r\n"
                           "1031 - ORA-01031: insufficient privileges");
    // The three ways into the work table. Each has to look for the table first and stop when the
    // answer is an error.
    const struct {
        const char* action;
        std::function<void(frmCompare*)> run;
    } actions[] = {
        {"make data", [](frmCompare* w) { w->chkNoFt->setChecked(true); w->optMkData[0]->setChecked(true); w->cmdDo_Click(); }},
        {"list", [](frmCompare* w) { w->optMkData[1]->setChecked(true); w->cmdDo_Click(); }},
        {"flag update", [](frmCompare* w) { w->cmdCompUpd->click(); }},
    };
    for (const auto& a : actions) {
        frmCompare* w = load();
        w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
        // The list is filled while the connection still works, because the flag update needs a
        // current row to act on.
        list(w, 3);
        ASSERT_EQ(w->fgSQLGrid->rows(), 4) << a.action;
        w->fgSQLGrid->setRow(2);
        // From here on the dictionary query fails, so the next action meets the error at its first
        // step.
        auto failing = std::make_shared<JournalConnection>();
        failing->onPattern(QStringLiteral("DBA_TABLES")).error(1031, QStringLiteral("ORA-01031: insufficient privileges"));
        g_.cn().rep = failing;
        trap_.texts.clear();
        // Yes answers are ready in case a question comes up, so nothing but the failed check can
        // stop the action. Comparing the whole list of boxes then shows that the build does not
        // even ask its question before the check.
        trap_.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Yes};
        a.run(w);
        EXPECT_EQ(trap_.texts, QStringList{want}) << a.action;
        // no data built, listed or updated (the current row's own reads may run)
        static const QRegularExpression action(QStringLiteral("^(async )?(INSERT|UPDATE|DELETE|MERGE|BEGIN|SELECT \\* FROM \\()"));
        // BEGIN is part of the pattern, so an opened transaction counts as work as well, even if
        // no data statement follows.
        for (const QString& st : failing->work()) EXPECT_FALSE(action.match(st).hasMatch()) << a.action << ": " << qPrintable(st);
        EXPECT_EQ(failing->transactionDepth(), 0) << a.action;
        g_.cn().rep = cn_;
        delete w;
    }
}

// The tuning mode picked by a click: the expanded panel lies over the grid's header and first row and
// shows its own background there, not the grid's header texts or the row's highlight.
TEST_F(DataTest, TuningPanelPaintsOverTheGrid)
{
    frmCompare* w = load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    list(w, 3);
    // The test needs a highlighted first row: its yellow is what would shine through if the grid
    // painted over the panel.
    ASSERT_EQ(w->fgSQLGrid->hiliteRow(), 1);
    QTest::mouseClick(w->optMkData[2], Qt::LeftButton, {}, w->optMkData[2]->rect().center());
    // Lets the layout and the pending repaints finish before the picture is taken.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->frTune->isVisible());
    const QImage shot = w->grab().toImage();
    // The part of the grid that the panel covers: the header plus the first data row. Row 0 of the
    // view is that row, as the header is not counted.
    const int headerAndRow = w->fgSQL->horizontalHeader()->height() + w->fgSQL->rowHeight(0);
    const QRect gridTop(w->fgSQL->mapTo(w, QPoint(0, 0)), QSize(w->fgSQL->width(), headerAndRow));
    // Both areas are mapped to window coordinates so that they can be intersected. Four pixels are
    // cut off at each side to keep the panel's border out of the comparison.
    const QRect panel = QRect(w->frTune->mapTo(w, QPoint(0, 0)), w->frTune->size()).adjusted(4, 4, -4, -4);
    const QRect over = gridTop & panel;
    ASSERT_FALSE(over.isEmpty());
    // What the panel paints by itself, without anything under it
    const QImage own = w->frTune->grab().toImage();
    // A point of the window picture becomes a point of the panel's own picture by taking this
    // origin away.
    const QPoint origin = w->frTune->mapTo(w, QPoint(0, 0));
    int bare = 0, other = 0;
    for (int y = over.top(); y <= over.bottom(); ++y)
        for (int x = over.left(); x <= over.right(); x += 2) {
            // childAt gives the topmost widget at the point; where that is a control on the panel,
            // the pixel says nothing about the panel's background.
            if (w->childAt(x, y) != w->frTune) continue;   // the panel's own controls paint themselves
            ++bare;
            if (shot.pixelColor(x, y) != own.pixelColor(QPoint(x, y) - origin)) ++other;
        }
    // Guards against an empty comparison: if controls covered nearly the whole area, zero
    // differences would mean nothing.
    EXPECT_GT(bare, 100);
    EXPECT_EQ(other, 0);
}

// Row heights: the list's first row 255 twips, or 10 when the list is empty; the filter grid's first row
// 255 with an item, 30 as the empty row of a name without items, 25 once its item is deleted.
TEST_F(DataTest, FirstRowHeightsOfTheListAndTheFilterGrid)
{
    frmCompare* w = load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTableView* list3 = w->fgSQL;
    list(w, 0);
    // Row 0 of the view is the blank row that an empty list leaves in the grid, shrunk so that it
    // hardly shows.
    EXPECT_EQ(list3->rowHeight(0), grid::twipsToPx(10));
    list(w, 3);
    EXPECT_EQ(list3->rowHeight(0), grid::twipsToPx(255));
    // The special height belongs to the first row alone; the second keeps the view's default.
    EXPECT_EQ(list3->rowHeight(1), list3->verticalHeader()->defaultSectionSize());

    cn_->onPattern(QStringLiteral("^SELECT DISTINCT UPPER\\(FILTER_NM\\)")).rows({QStringLiteral("N")}, {{QStringLiteral("F9")}});
    const QStringList cols = {"FILTER_NM", "TASK_GB", "FILTER_GB", "STR1", "STR2", "CREATED", "CMT"};
    // The name exists but has no items, so the grid shows its empty row.
    cn_->onPattern(QStringLiteral("^SELECT UPPER\\(FILTER_NM\\) FILTER_NM")).rows(cols, {});
    w->s_FtSel(false);
    EXPECT_EQ(w->fgFt->rowHeight(0), grid::twipsToPx(30));
    w->txtFt1->setText(QStringLiteral("X%"));
    w->cmdFtGBAdd_Click();
    // Adding an item has to bring the shrunken row back to full height, or the new item could not
    // be read. At 96 dpi, 255 twips are 17 pixels.
    EXPECT_EQ(w->fgFt->rowHeight(0), grid::twipsToPx(255));
    trap_.answers = {app::MsgAnswer::Yes};
    // Grid row 1 is row 0 of the view, since the grid counts the header as its row 0.
    w->fgFtGrid->setRow(1);
    w->cmdFtGBDel_Click();
    EXPECT_EQ(w->fgFt->rowHeight(0), grid::twipsToPx(25));
}

// Ctrl+F on the list: the find dialog stands 2,400 twips below the current cell's top (counted from the
// window's top, the grid's place in the window's client area and the cell's place in the grid) and 600
// twips right of the cell's right edge.
TEST_F(DataTest, FindDialogStandsBelowAndRightOfTheCell)
{
    frmCompare* w = load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    list(w, 3);
    w->fgSQLGrid->setRow(2);
    w->fgSQLGrid->setCol(3);
    w->fgSQL->setFocus();
    QTest::keyClick(w->fgSQL, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(frmSearch::exists());
    frmSearch* d = frmSearch::instance();
    // The grid and the view count rows differently because of the header, so viewRow translates;
    // the column number is the same in both.
    const QModelIndex idx = w->fgSQL->model()->index(w->fgSQL->viewRow(2), 3);
    // visualRect counts from the viewport, which starts below the header. Adding the viewport's
    // position turns that into a place within the grid widget.
    const QRect cell = w->fgSQL->visualRect(idx).translated(w->fgSQL->viewport()->pos());
    const QPoint client = w->fgSQL->mapTo(w->centralWidget(), QPoint(0, 0));
    EXPECT_EQ(d->frameGeometry().top(), w->frameGeometry().top() + client.y() + cell.top() + grid::twipsToPx(2400));
    const int left = w->frameGeometry().left() + client.x() + cell.left() + cell.width() + grid::twipsToPx(600);
    // The dialog is kept from running past the right edge of the screen: where the wanted left
    // side would push it out, it stands flush with that edge. On a narrow screen the second value
    // is therefore the one that applies.
    const int maxLeft = w->screen()->geometry().width() - d->frameGeometry().width();
    EXPECT_EQ(d->frameGeometry().left(), qMin(left, maxLeft));
    // The dialog is shared through its instance, so it is closed here and not left open for the
    // next test.
    d->close();
}
