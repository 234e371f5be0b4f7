// Tuning reports, the report-name dialog item and the compare grid's popup items on the real compare
// window, with a scripted repository; report files go to the test's base folder and are read back.
#include "compare/frmCompare.h"

#include "app/Dialogs.h"
#include "app/Hooks.h"
#include "app/Launcher.h"
#include "compare/frmFnFmt.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/frmGrid.h"
#include "plan/frmPlan.h"
#include "repository/frmMenu1.h"
#include "sqltext/frmLOG.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "CompareTestEnv.h"
#include "CompareWindowFixture.h"
#include "TestEnv.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <QTest>
#include <gtest/gtest.h>

namespace {
using test::u;

// The pattern is anchored and spells out the hint with its regex signs escaped, so it matches just
// the lookup that starts with this hint and returns four columns. kSqlCols has to name four
// columns for the same reason: the answer rows scripted with it carry four values each.
const QString kSqlLookup = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_FULLTEXT, SQL_ID, '', ''");
const QStringList kSqlCols{QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("REVISE_SQL"), QStringLiteral("TUNE_SQL")};
// The pattern holds a real CR LF and the leading blanks, so it depends on the exact layout of the
// statement's first two lines. Changing the case, the line break or the indent of that query means
// changing this text too.
const QString kTuneRead = QStringLiteral("^select \r\n    executions_t2, ");
// The path ends in the dot, and templates() adds SQL, HTML or MD to get the three template files.
const QString kTpl = QStringLiteral("Config/4.Tuning/Tuning Guide(Env-DBName-Module-sql_id)v0.x.YYMMDD.Tuner.");

// A file that can't be opened gives an empty array, the same as an empty file. Comparisons with a
// non-empty expected text therefore fail plainly when the report is missing.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Walks the folder depth first and returns paths relative to dir with forward slashes, such as
// PRJ_A/x.SQL. Folders add no entry of their own, so an empty result means that no file was
// written, even if a folder was made; a missing dir also gives an empty list.
QStringList filesBelow(const QString& dir)
{
    QStringList out;
    const QDir d(dir);
    for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (fi.isDir()) {
            // The recursive call returns names relative to the sub-folder, so its own name is put
            // in front at each level on the way back.
            for (const QString& f : filesBelow(fi.filePath())) out << fi.fileName() + u'/' + f;
        } else {
            out << fi.fileName();
        }
    }
    return out;
}

// The columns a listed compare row carries here
const QStringList kCols = QStringLiteral(
                              "PRJ_NM BF_DBNAME AF_DBNAME MODULE BF_SQL_ID AF_SQL_ID BF_PHV AF_PHV BF_CNO AF_CNO BF_DBUSER "
                              "AF_DBUSER DO_ID EXEC_TYPE BIND_DATA PLAN_CHECK SAME_PLAN TUNE_CHECK TUNE_STATUS BF_EXECS AF_EXECS "
                              "AF_ELAP_TM AF_CPU_TM AF_BUFF_GET AF_DISK_RD ELAP_TIME_T2 CPU_TIME_T2 BUFF_GETS_T2 DISK_READS_T2 "
                              "TUNER TUNE_DT BF_SDT AF_SDT EXEC_ID BF_CAPTURE_ID AF_CAPTURE_ID CREATED")
                              .split(u' ');

using Row = QMap<QString, QString>;

// Row i: every column "<column lower case><i>", with the given values over it
QStringList listRow(int i, const Row& over)
{
    // The order of kCols decides the place of each value. For i = 2 and no overrides the row holds
    // bf_sql_id2 under BF_SQL_ID, 2 under BF_CNO, N under PLAN_CHECK and a database null under
    // BIND_DATA.
    QStringList r;
    for (const QString& c : kCols) {
        // The override is looked at first, so a test can replace the fixed defaults below as well,
        // for example SAME_PLAN or BIND_DATA. A key that is not in kCols is never asked for and
        // has no effect.
        if (over.contains(c)) r << over.value(c);
        else if (c == u"PRJ_NM") r << QStringLiteral("PRJ_A");
        else if (c == u"PLAN_CHECK" || c == u"SAME_PLAN" || c == u"TUNE_CHECK") r << QStringLiteral("N");
        else if (c == u"BF_CNO" || c == u"AF_CNO") r << QString::number(i);
        else if (c == u"BIND_DATA" || c == u"EXEC_TYPE") r << test::ScriptedConnection::nullText();
        else r << c.toLower() + QString::number(i);
    }
    return r;
}

// Fixture for driving the popup items by their action names. Tests normally call load(), list()
// and makeCurrent(), script the answers on cn_, trigger an item, and then look at the trapped
// messages, the files under reportDir() and the folders recorded in opened.
class ReportTest : public test::CompareWindowFixture<> {
protected:
    ReportTest() : CompareWindowFixture(QStringLiteral("SCOTT")) {}
    void SetUp() override
    {
        // The base set-up comes first because the lines after it work with g_ and cn_.
        CompareWindowFixture::SetUp();
        g_.g().gv_BaseDir0 = g_.dir();
        g_.cn().lastLogin = cn_;
        // The path opener is replaced by one that just records, so no file manager starts during a
        // run. It returns true, so the caller takes the folder as opened. The lambda holds this
        // fixture's pointer, which is why TearDown has to put the former opener back.
        prevOpener_ = app::setPathOpener([this](const QString& p) {
            opened << p;
            return true;
        });
        answerTablesExist();
        // The default templates hold one field each, so a whole report can be compared as a single
        // line. Tests about the contents write their own templates over these.
        templates("SQL@sql_id@\r\n", "HTML@sql_id@\r\n");
    }
    // The format window and the Log Monitor are application-wide single instances that outlive the
    // compare window. They are ended here because the tests ask isLoaded() and existing() and
    // would otherwise see those of the test before.
    void TearDown() override
    {
        closeWindow();
        if (frmFnFmt::isLoaded()) delete frmFnFmt::instance();
        if (frmLOG* log = frmLOG::existing()) log->close();
        app::setPathOpener(prevOpener_);
        restore();
    }
    void templates(const QByteArray& sql, const QByteArray& html)
    {
        // The SQL template is written without a byte order mark, while the HTML and MD ones start
        // with the UTF-8 mark. The expected report bytes differ in the same way between the SQL
        // and the HTML kind.
        test::writeFile(g_.path(kTpl + QStringLiteral("SQL")), sql);
        test::writeFile(g_.path(kTpl + QStringLiteral("HTML")), "\xEF\xBB\xBF" + html);
        test::writeFile(g_.path(kTpl + QStringLiteral("MD")), "\xEF\xBB\xBF# @env@\r\n");
    }
    frmCompare* load()
    {
        frmCompare* w = loadWithoutProject();
        // Connects the popup's items. Some tests call load() several times in one run, so this
        // relies on a repeated install not connecting the items again.
        compare::installCompare();
        // The popup as the row's right click leaves it for a row still being tuned
        for (QAction* a : frmMenu1::instance()->mnufgSQL->actions()) a->setEnabled(true);
        return w;
    }
    // Lists the rows through the window's own list action
    void list(frmCompare* w, const QList<Row>& rows)
    {
        // Grid rows count from 1 while the list counts from 0, hence i + 1: rows[0] becomes row 1
        // with values such as bf_sql_id1.
        QList<QStringList> data;
        for (int i = 0; i < rows.size(); ++i) data << listRow(i + 1, rows[i]);
        // The answer is good for one list run, so a second call to list() in the same test gets
        // its own rows and not the first ones again.
        cn_->onPattern(QStringLiteral("^SELECT \\* FROM \\(\\r\\nSELECT \\r\\n")).rows(kCols, data).once();
        w->optMkData[1]->setChecked(true);
        w->cmdDo_Click();
        // Drops the messages that came up while listing. Tests can then compare trap_.texts as a
        // whole with what their own action showed.
        trap_.texts.clear();
    }
    // Every row's SQL text and tuning result are found (a row without either is no report); the answers
    // for particular rows go before these.
    void everyRowFound()
    {
        // The last two columns stay empty, so the lookup finds the original text but no revised or
        // tuned SQL.
        cn_->onPattern(kSqlLookup).rows(kSqlCols, {{QStringLiteral("select 1 from dual"), QStringLiteral("s"), QString(), QString()}});
        // The file name R.HTML reappears in the panel's report path box, which shows a test that
        // the panel was filled from this read.
        tuneRow({{"tune_status", QStringLiteral("Completed (tuned)")}, {"tune_file", QStringLiteral("R.HTML")}});
    }
    // A new repository connection with nothing answered but the table check
    void freshConnection()
    {
        // Replaces cn_ itself as well as the two places the application reads it from, because the
        // helpers script their answers through cn_. The rules of the former connection, used or
        // not, are gone afterwards, so list() has to be scripted again if it is needed.
        cn_ = std::make_shared<test::ScriptedConnection>();
        g_.cn().rep = cn_;
        g_.cn().lastLogin = cn_;
        answerTablesExist();
    }
    void makeCurrent(frmCompare* w, int row)
    {
        // The cell is set before s_fgVar() is called, so that the call works with the new row.
        w->fgSQLGrid->setRow(row);
        w->fgSQLGrid->setCol(1);
        w->s_fgVar(QString());
    }
    QString reportDir() const { return g_.path(QStringLiteral("Log/_TuneReport")); }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyMMdd")); }
    // The report name of the first-use format
    static QString firstUseName(const QString& bf, const QString& af, const QString& doId, const QString& ext)
    {
        // Builds the name that the format Tuning Guide ({DATE[YYYYMMDD]}_{DATE[YYMMDD]}_...) leads
        // to. The blanks of the format are missing in the file name, and 20 in front of the
        // six-digit date gives the eight-digit one.
        return QStringLiteral("TuningGuide(20") + today() + u'_' + today() + u'_' + bf + u'_' + af + u'_' + doId
            + QStringLiteral(").") + ext;
    }
    // Qt emits nothing when trigger() is called on a disabled action, which is why load() enables
    // the popup's actions first.
    QAction* item(const char* name) { return frmMenu1::instance()->item(QLatin1String(name)); }
    // The answer of the tuning-result read: the given columns, the others empty (for one read only, once)
    void tuneRow(const Row& values, bool once = false)
    {
        // These names must agree with the columns the code under test asks for. A key in values
        // that is not listed here is dropped without notice, so a mistyped name shows up as an
        // empty field in the report.
        const QStringList cols = QStringLiteral(
                                     "executions_t2 elap_time_t2 cpu_time_t2 buff_gets_t2 disk_reads_t2 other_xml_t2 tuner tune_dt "
                                     "tune_type tune_status tune_sql tune_plan tune_desc tune_file web_url applier apply_dept apply_dt "
                                     "apply_desc plan_check same_plan tune_check tune_sqlid tune_phv tune_execs tune_bind revise_sql "
                                     "revise_bind")
                                     .split(u' ');
        QStringList r;
        for (const QString& c : cols) r << values.value(c);
        // The rule is kept by reference because it may still be limited to one read below. Without
        // that limit it answers repeated reads, so the reads of a whole batch can share it.
        auto& rule = cn_->onPattern(kTuneRead).rows(cols, {r});
        if (once) rule.once();
    }

    app::PathOpener prevOpener_;
    // Folders handed to the opener, in order and with native separators. Tests with several steps
    // clear it between them.
    QStringList opened;
};

// The batch question names this status, but rows with the status Applied are taken along too, as
// the batch test shows.
const QString kCompleted = QStringLiteral("Completed (tuned)");

} // namespace

// Checks the two conditions a run needs, a listed row and a table name, and that each refusal
// gives one message and leaves no file.
TEST_F(ReportTest, RunNeedsAListAndATableName)
{
    frmCompare* w = load();
    // The flag is set beforehand so that a refused run can be told from a finished one, which
    // clears it.
    g_.g().gv_RptRun = true;
    item("mnuMkTRptAll")->trigger();
    EXPECT_EQ(trap_.texts, QStringList{u("대상 항목이 먼저 조회되어야 합니다.")});
    EXPECT_TRUE(g_.g().gv_RptRun);   // the set flag stays, as the run never started
    list(w, {{}, {}});
    // Two blanks stand for a missing name: the check has to trim the text and not just compare it
    // with an empty string.
    w->txtMkTab->setText(QStringLiteral("  "));
    item("mnuMkTRptRow")->trigger();
    EXPECT_EQ(trap_.texts, QStringList{u("분석대상 테이블명을 입력해야 합니다.")});
    EXPECT_TRUE(filesBelow(reportDir()).isEmpty());
}

// Runs the batch over ten rows of which 2, 5 and 9 count as tuned, and follows it from the
// question through the files to the state it must leave behind: the current row, the counters, the
// busy pointer and the tuning panel.
TEST_F(ReportTest, BatchOfTheCompleteRows)
{
    frmCompare* w = load();
    QList<Row> rows;
    for (int i = 1; i <= 10; ++i) rows << Row{{"TUNE_STATUS", i == 2 || i == 5 || i == 9 ? kCompleted : QStringLiteral("In Progress")}};
    // Index 4 is row 5. Its status changes from Completed (tuned) to Applied, yet the question
    // still counts three files' worth of rows and row 5 gets its reports, so both statuses make a
    // row part of the batch.
    rows[4]["TUNE_STATUS"] = QStringLiteral("Applied");
    list(w, rows);
    everyRowFound();   // answered after the list, whose own click would take row 1's status from it
    // Row 7 is In Progress and so not part of the batch. If the run left its own last row current,
    // row 9, the checks on the row at the end would fail.
    makeCurrent(w, 7);
    trap_.answers = {app::MsgAnswer::Yes};
    item("mnuMkTRptAll")->trigger();

    ASSERT_FALSE(trap_.texts.isEmpty());
    EXPECT_EQ(trap_.texts[0], u("튜닝 보고서 파일(총 3개)을 배치로 생성하시겠습니까?\r\n"
                                "----------------------------------------\r\n"
                                "* 배치로 생성(Completed (tuned)) : 예 (YES)\r\n"
                                "* 현재선택된 Row만 생성 : 아니오 (NO)\r\n"
                                "* 취소 : 취소 (Cancel)\r\n"));
    EXPECT_EQ(trap_.last(), u("총 3 개의 튜닝된 SQL에 대한 보고서 생성이 완료되었습니다."));
    QStringList want;
    // Three rows with two kinds each make six files. The MD template exists as well, but no MD
    // file is expected.
    for (int i : {2, 5, 9})
        for (const char* ext : {"HTML", "SQL"})
            want << QStringLiteral("PRJ_A/") + firstUseName(QStringLiteral("bf_sql_id%1").arg(i), QStringLiteral("af_sql_id%1").arg(i),
                                                            QStringLiteral("do_id%1").arg(i), QLatin1String(ext));
    // Both lists are sorted because the expected one is built in row order and the found one in
    // folder order.
    want.sort();
    QStringList got = filesBelow(reportDir());
    got.sort();
    EXPECT_EQ(got, want);
    // The SQL kind in ANSI, the HTML kind in UTF-8 with its mark
    const QString f5 = reportDir() + QStringLiteral("/PRJ_A/") + firstUseName("bf_sql_id5", "af_sql_id5", "do_id5", "SQL");
    // The template is SQL@sql_id@, so the first SQL is template text and the rest is the field's
    // value. The part after TUNED is empty because everyRowFound() gives no tune_sqlid.
    EXPECT_EQ(readBytes(f5), QByteArray("SQLASIS: bf_sql_id5 / TOBE: af_sql_id5 (TUNED: )\r\n"));
    const QString h5 = reportDir() + QStringLiteral("/PRJ_A/") + firstUseName("bf_sql_id5", "af_sql_id5", "do_id5", "HTML");
    EXPECT_EQ(readBytes(h5), QByteArray("\xEF\xBB\xBFHTMLASIS: bf_sql_id5 / TOBE: af_sql_id5 (TUNED: )\r\n"));
    // The folder of the row that was current opens; that row is current again
    EXPECT_EQ(opened, QStringList{QDir::toNativeSeparators(reportDir() + QStringLiteral("/PRJ_A"))});
    EXPECT_EQ(w->fgSQLGrid->row(), 7);
    EXPECT_EQ(g_.g().gv_CmpRow.BF_SQL_ID, QStringLiteral("bf_sql_id7"));
    // The counter holds the rows the batch went through, not the six files.
    EXPECT_EQ(w->rptCnt(), 3);
    EXPECT_FALSE(g_.g().gv_RptRun);
    EXPECT_FALSE(w->pbDebug->isVisible());
    EXPECT_FALSE(app::isBusy());
    EXPECT_TRUE(w->fgSQLGrid->redraw());
    // The tuning panel is the current row's again, its report file included
    EXPECT_EQ(w->txtReportPath->text(), QStringLiteral("R.HTML"));
}

// Follows the other two answers to the batch question: Cancel leaves the files, the flag and the
// row as they were, and No turns the run into a single report of the current row.
TEST_F(ReportTest, CancelMakesNothingAndNoMakesTheCurrentRow)
{
    frmCompare* w = load();
    // Row 1 would qualify for the batch and row 2 would not. With row 2 current, a file for
    // bf_sql_id2 alone shows that No takes the current row and passes over the status.
    list(w, {{{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", QStringLiteral("Not Started")}}, {}});
    everyRowFound();   // answered after the list, whose own click would take row 1's status from it
    makeCurrent(w, 2);

    trap_.answers = {app::MsgAnswer::Cancel};
    item("mnuMkTRptAll")->trigger();
    EXPECT_EQ(trap_.texts.size(), 1);   // the question alone
    EXPECT_TRUE(filesBelow(reportDir()).isEmpty());
    EXPECT_FALSE(g_.g().gv_RptRun);
    EXPECT_EQ(w->fgSQLGrid->row(), 2);
    EXPECT_FALSE(app::isBusy());

    trap_.texts.clear();
    trap_.answers = {app::MsgAnswer::No};
    item("mnuMkTRptAll")->trigger();
    // Row 2 is reported whatever its status; the Log Monitor shows the SQL kind, the message names the folder
    QStringList got = filesBelow(reportDir());
    got.sort();
    // The braces hold commas, which the macro would take as further arguments, so the list is
    // wrapped in an extra pair of parentheses.
    EXPECT_EQ(got, (QStringList{QStringLiteral("PRJ_A/") + firstUseName("bf_sql_id2", "af_sql_id2", "do_id2", "HTML"),
                                QStringLiteral("PRJ_A/") + firstUseName("bf_sql_id2", "af_sql_id2", "do_id2", "SQL")}));
    const QString m = u("현재 Row에 대한 튜닝리포트 생성을 완료하였습니다.\r\n\r\n경로 : ")
        + QDir::toNativeSeparators(reportDir() + QStringLiteral("/PRJ_A"));
    EXPECT_EQ(trap_.last(), m);
    EXPECT_EQ(w->outText(), m);
    ASSERT_TRUE(frmLOG::existing());
    EXPECT_TRUE(frmLOG::existing()->isVisible());
    EXPECT_EQ(frmLOG::existing()->logText(), QStringLiteral("SQLASIS: bf_sql_id2 / TOBE: af_sql_id2 (TUNED: )\r\n"));
    // Unlike the batch, a single report tells the folder in its message and opens nothing.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(g_.g().gv_RptRun);
}

// Goes through the combinations of the two folder options and one name format with a sub-folder.
// For each it compares where the file went, the folder named in the message and the folder that
// the separate folder item opens.
TEST_F(ReportTest, SingleReportNamesTheFolderItsFilesWentTo)
{
    struct Case {
        const char* name;
        bool byProject, byDbUser;
        const char* fnFmt;   // "": the format of first use
        const char* folder;  // where the files go
        const char* opens;   // the folder the folder item opens
    };
    // The user folder takes AF_DBUSER, not BF_DBUSER. In the last case the format {BF_SQL_ID}\R is
    // split at the backslash: files go to PRJ_A/bf_sql_id1 as R.SQL, while the folder item stops
    // at PRJ_A because it leaves the format out.
    const Case cases[] = {
        {"project", true, false, "", "/PRJ_A", "/PRJ_A"},
        {"project and DB user", true, true, "", "/PRJ_A/af_dbuser1", "/PRJ_A/af_dbuser1"},
        {"DB user", false, true, "", "/af_dbuser1", "/af_dbuser1"},
        {"root", false, false, "", "", ""},
        {"sub-folder of the name format", true, false, "{BF_SQL_ID}\\R", "/PRJ_A/bf_sql_id1", "/PRJ_A"},
    };
    for (const Case& c : cases) {
        frmCompare* w = load();
        list(w, {{}});
        everyRowFound();   // answered after the list, whose own click would take row 1's status from it
        makeCurrent(w, 1);
        w->mnuTRptPrjNm->setChecked(c.byProject);
        w->mnuTRptDBUser->setChecked(c.byDbUser);
        // An empty format stands for first use, where the standard name is filled in. It is set in
        // each round because the round before has left its own format behind.
        g_.g().gv_FnFmt = QLatin1String(c.fnFmt);
        item("mnuMkTRptRow")->trigger();
        const QString folder = reportDir() + QLatin1String(c.folder);
        const QString file = *c.fnFmt ? QStringLiteral("R.SQL") : firstUseName("bf_sql_id1", "af_sql_id1", "do_id1", "SQL");
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + file)) << c.name;
        EXPECT_EQ(trap_.last(), u("현재 Row에 대한 튜닝리포트 생성을 완료하였습니다.\r\n\r\n경로 : ") + QDir::toNativeSeparators(folder))
            << c.name;
        // The folder item opens the row's report folder
        opened.clear();
        item("mnuLogFO")->trigger();
        EXPECT_EQ(opened, QStringList{QDir::toNativeSeparators(reportDir() + QLatin1String(c.opens))}) << c.name;
        // The files of this case are removed so that the next case can't pass on a file left by
        // this one. The window is deleted as well, since load() makes a new one.
        QDir(reportDir()).removeRecursively();
        delete w;
    }
}

// Has two parts. First all three rows fail and the run reports one failure at once and the rest in
// its closing counts; then the last row alone fails, which ends the run with that failure as its
// last message.
TEST_F(ReportTest, BatchTellsOneFailureAndKeepsGoing)
{
    frmCompare* w = load();
    list(w, {{{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", kCompleted}}});
    everyRowFound();   // answered after the list, whose own click would take row 1's status from it
    // A file where the project folder should be: every write fails
    QDir().mkpath(reportDir());
    // A plain file named PRJ_A blocks the folder of the same name. Row 1 already fails on its SQL
    // kind, which is the path the output pane shows.
    test::writeFile(reportDir() + QStringLiteral("/PRJ_A"), "not a folder");
    trap_.answers = {app::MsgAnswer::Yes};
    item("mnuMkTRptAll")->trigger();
    const QString path = reportDir() + QStringLiteral("/PRJ_A/") + firstUseName("bf_sql_id1", "af_sql_id1", "do_id1", "SQL");
    // The question, then the first failure alone; the last row holds no told failure, so the run ends with
    // its counts (no row made, each failed row named with its cause) and opens the report root.
    QString end = u("튜닝 보고서 생성 : 0 개, 실패 : 3 개");
    // A single arg() call replaces both places of %1, so i = 2 gives Row 2 (SQL_ID : bf_sql_id2).
    // Each failed row adds its block in row order, with the path of its SQL file.
    for (int i = 1; i <= 3; ++i)
        end += QStringLiteral("\r\n\r\nRow %1 (SQL_ID : bf_sql_id%1)\r\n5.Not a directory ").arg(i) + u("파일명 : ") + reportDir()
            + QStringLiteral("/PRJ_A/")
            + firstUseName(QStringLiteral("bf_sql_id%1").arg(i), QStringLiteral("af_sql_id%1").arg(i), QStringLiteral("do_id%1").arg(i),
                           QStringLiteral("SQL"));
    // The first text is the batch question and is skipped. What remains has to be exactly the one
    // failure message and the closing counts, although three rows failed.
    EXPECT_EQ(trap_.texts.mid(1), (QStringList{u("5.Not a directory (파일이름 클립보드로 복사)"), end}));
    EXPECT_EQ(w->outText(), u("5.Not a directory\r\n파일명 : ") + path);
    EXPECT_EQ(w->rptErrCnt(), 1);
    // The row counter reaches 3 with no report made, so it counts the rows gone through. The error
    // counter stays at 1, for the one failure that was told.
    EXPECT_EQ(w->rptCnt(), 3);
    EXPECT_EQ(opened, QStringList{QDir::toNativeSeparators(reportDir())});
    EXPECT_FALSE(g_.g().gv_RptRun);

    // A failure on the last row ends the run without the completion message and the folder
    opened.clear();
    trap_.texts.clear();
    // The blocking file is removed and a real folder put in its place, so rows 1 and 2 can be
    // written this time.
    QFile::remove(reportDir() + QStringLiteral("/PRJ_A"));
    QDir().mkpath(reportDir() + QStringLiteral("/PRJ_A"));
    const QString last = reportDir() + QStringLiteral("/PRJ_A/") + firstUseName("bf_sql_id3", "af_sql_id3", "do_id3", "HTML");
    // A folder can't be opened as a file, so just row 3's HTML report is blocked; its SQL report
    // has a different name.
    QDir().mkpath(last);   // a folder where the file should be
    trap_.answers = {app::MsgAnswer::Yes};
    item("mnuMkTRptAll")->trigger();
    // One message after the question means that the closing counts were not shown.
    EXPECT_EQ(trap_.texts.mid(1).size(), 1) << qPrintable(trap_.texts.join("|"));
    EXPECT_TRUE(trap_.last().endsWith(u(" (파일이름 클립보드로 복사)")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(g_.g().gv_RptRun);
}

// Checks a path just over the limit: the report is not written, and its name and text go to the
// Log Monitor for saving by hand.
TEST_F(ReportTest, LongPathInASingleReportShowsTheName)
{
    frmCompare* w = load();
    // The answers may come before the list here, since a single report is made whatever the row's
    // status is.
    everyRowFound();
    list(w, {{}});
    makeCurrent(w, 1);
    // Counts everything in the path except the name. With a report folder of 60 characters,
    // /PRJ_A/.SQL adds 11 for 71, the name gets 180 letters, and the full path is 251 characters,
    // one more than the 250 allowed. The base folder has to be short enough for the difference to
    // stay positive.
    const int fixed = int((reportDir() + QStringLiteral("/PRJ_A/.SQL")).size());
    g_.g().gv_FnFmt = QString(251 - fixed, u'n');
    item("mnuMkTRptRow")->trigger();
    const QString name = QString(251 - fixed, u'n') + QStringLiteral(".SQL");
    // The first message is checked and not the last, so messages that may follow it don't matter
    // here.
    EXPECT_EQ(trap_.texts.first(), u("파일명 경로가 250자를 초과했습니다.\r\n화면상의 파일명을 참조하여 수동으로 작성해주세요."));
    ASSERT_TRUE(frmLOG::existing());
    EXPECT_EQ(frmLOG::existing()->logText(), u("파일명 : ") + name + QStringLiteral("\r\nSQLASIS: bf_sql_id1 / TOBE: af_sql_id1 (TUNED: )\r\n"));
    EXPECT_FALSE(QFileInfo::exists(reportDir() + QStringLiteral("/PRJ_A/") + name));
}

// Opens the format window in two ways, from nothing and after a report has already loaded it
// hidden. In both cases it has to be visible and the busy pointer has to be off.
TEST_F(ReportTest, FileNameFormatItemEndsTheBusyPointer)
{
    frmCompare* w = load();
    everyRowFound();
    w->mnuSetFNReport->trigger();
    ASSERT_TRUE(frmFnFmt::isLoaded());
    EXPECT_TRUE(frmFnFmt::instance()->isVisible());
    EXPECT_FALSE(app::isBusy());
    // With no format set, opening the window fills in the standard one and stores it in gv_FnFmt,
    // blanks included.
    EXPECT_EQ(frmFnFmt::instance()->txtFnFmtOut->toPlainText(),
              QStringLiteral("Tuning Guide ({DATE[YYYYMMDD]}_{DATE[YYMMDD]}_{BF_SQL_ID}_{AF_SQL_ID}_{DO_ID})"));
    EXPECT_EQ(g_.g().gv_FnFmt, QStringLiteral("Tuning Guide ({DATE[YYYYMMDD]}_{DATE[YYMMDD]}_{BF_SQL_ID}_{AF_SQL_ID}_{DO_ID})"));
    // Loaded hidden by a report first, then opened: shown, pointer normal
    delete frmFnFmt::instance();
    // Deleting the instance is not enough to get back to first use, because the format text lives
    // in the global and has to be emptied separately.
    g_.g().gv_FnFmt.clear();
    list(w, {{}});
    makeCurrent(w, 1);
    item("mnuMkTRptRow")->trigger();
    ASSERT_TRUE(frmFnFmt::isLoaded());
    EXPECT_FALSE(frmFnFmt::instance()->isVisible());
    w->mnuSetFNReport->trigger();
    EXPECT_TRUE(frmFnFmt::instance()->isVisible());
    EXPECT_FALSE(app::isBusy());
}

// ---- popup items

TEST_F(ReportTest, ToggleMarksTheFlagsOfTheSelectedRows)
{
    frmCompare* w = load();
    QList<Row> rows;
    // Row 4 starts with the opposite value, so the test can tell a toggle of each row from one
    // value set for the whole selection.
    for (int i = 1; i <= 8; ++i) rows << Row{{"SAME_PLAN", i == 4 ? QStringLiteral("Y") : QStringLiteral("N")}};
    // Index 5 is row 6. Its TUNE_CHECK of Y matters for the second toggle further down.
    rows[5]["TUNE_CHECK"] = QStringLiteral("Y");
    list(w, rows);
    const auto& col = g_.g().gv_CmpRow.col;
    grid::FlexGrid& fg = *w->fgSQLGrid;
    // Rows 7 to 3, selected upwards, on the SAME_PLAN column
    fg.setSelection(7, col.SAME_PLAN, 3, col.SAME_PLAN);
    item("mnuTogVal")->trigger();
    struct Want { int row; const char* same; const char* plan; };
    // The star marks a changed cell. Rows 3, 5, 6 and 7 go from N to Y* and take PLAN_CHECK with
    // them; row 4 goes from Y to N*, and its PLAN_CHECK, already N, still gets the star. Rows 1, 2
    // and 8 lie outside the selection and keep their plain values.
    const Want want[] = {{1, "N", "N"}, {2, "N", "N"}, {3, "Y*", "Y*"}, {4, "N*", "N*"}, {5, "Y*", "Y*"},
                         {6, "Y*", "Y*"}, {7, "Y*", "Y*"}, {8, "N", "N"}};
    for (const Want& x : want) {
        EXPECT_EQ(fg.textMatrix(x.row, col.SAME_PLAN), QLatin1String(x.same)) << x.row;
        EXPECT_EQ(fg.textMatrix(x.row, col.PLAN_CHECK), QLatin1String(x.plan)) << x.row;
    }
    EXPECT_EQ(fg.cellForeColor(3, col.SAME_PLAN), grid::clRed);
    EXPECT_EQ(fg.cellForeColor(4, col.PLAN_CHECK), grid::clRed);
    // The selection was started at row 7, so that cell has to be current again after the toggle
    // has gone through the rows.
    EXPECT_EQ(fg.row(), 7);
    EXPECT_EQ(fg.col(), col.SAME_PLAN);
    // Row 6 has TUNE_CHECK "Y": SAME_PLAN back to "N*" keeps PLAN_CHECK "Y*"
    fg.setSelection(6, col.SAME_PLAN, 6, col.SAME_PLAN);
    item("mnuTogVal")->trigger();
    EXPECT_EQ(fg.textMatrix(6, col.SAME_PLAN), QStringLiteral("N*"));
    EXPECT_EQ(fg.textMatrix(6, col.PLAN_CHECK), QStringLiteral("Y*"));
    // PLAN_CHECK itself changes no other cell
    fg.setSelection(1, col.PLAN_CHECK, 1, col.PLAN_CHECK);
    item("mnuTogVal")->trigger();
    EXPECT_EQ(fg.textMatrix(1, col.PLAN_CHECK), QStringLiteral("Y*"));
    EXPECT_EQ(fg.textMatrix(1, col.SAME_PLAN), QStringLiteral("N"));
    EXPECT_EQ(fg.textMatrix(1, col.TUNE_CHECK), QStringLiteral("N"));
}

// Checks that sorting compares numbers, renumbers column 0, takes off the highlighted row and is
// skipped when the pointer is over the row numbers.
TEST_F(ReportTest, SortRenumbersAndClearsTheHighlight)
{
    frmCompare* w = load();
    // As text the ascending order would be 1000, 20, 300; as numbers it is 20, 300, 1000. The
    // first row alone tells the two apart.
    list(w, {{{"AF_ELAP_TM", "300"}}, {{"AF_ELAP_TM", "20"}}, {{"AF_ELAP_TM", "1000"}}});
    grid::FlexGrid& fg = *w->fgSQLGrid;
    const int c = g_.g().gv_CmpRow.col.AF_ELAP_TM;
    fg.setHiliteRow(2);
    fg.setSelection(1, c, 1, c);
    // The sort items look at the cell under the pointer, not just at the selection, so it has to
    // be set by hand where no mouse moves. The grid they work on comes from gv_CurGrid.
    fg.setMouseCell(1, c);
    g_.g().gv_CurGrid = &fg;
    item("mnuSortAsc")->trigger();
    EXPECT_EQ(fg.textMatrix(1, c), QStringLiteral("20"));
    EXPECT_EQ(fg.textMatrix(3, c), QStringLiteral("1000"));   // numeric, not text order
    EXPECT_EQ(fg.textMatrix(1, 0), QStringLiteral("1"));
    // Column 0 holds the row number, so a column's place in kCols is one less than in the grid.
    // The value 20 belonged to row 2, and its SQL id has to have moved with it.
    EXPECT_EQ(fg.textMatrix(1, 1 + kCols.indexOf("BF_SQL_ID")), QStringLiteral("bf_sql_id2"));
    EXPECT_EQ(fg.hiliteRow(), 0);
    // Looks at the cells themselves too, as a highlight left in the cell colours would not show in
    // hiliteRow().
    for (int r = 1; r < fg.rows(); ++r)
        for (int k = 1; k < fg.cols(); ++k) EXPECT_NE(fg.cellBackColor(r, k), grid::clYellow) << r << "," << k;
    fg.setSelection(1, c, 1, c);   // the right click on a cell of the column
    item("mnuSortDesc")->trigger();
    EXPECT_EQ(fg.textMatrix(1, c), QStringLiteral("1000"));
    EXPECT_EQ(fg.textMatrix(2, c), QStringLiteral("300"));
    fg.setRow(1);
    fg.setMouseCell(1, 0);   // over the row numbers: no sort
    item("mnuSortAsc")->trigger();
    // The grid is still in descending order; an ascending sort would have put 20 here.
    EXPECT_EQ(fg.textMatrix(1, c), QStringLiteral("1000"));
}

// Lists the row's columns as name and value, one per line below the row number. Values longer than
// 100 characters are cut and marked.
TEST_F(ReportTest, AllColumnValuesInTheLogMonitor)
{
    frmCompare* w = load();
    // The two lengths lie on either side of the limit: 101 letters come out as 100 followed by the
    // dots, and exactly 100 stay whole.
    list(w, {{{"MODULE", QString(101, u'm')}, {"TUNER", QString(100, u't')}}});
    makeCurrent(w, 1);
    g_.g().gv_CurGrid = w->fgSQLGrid;
    item("mnuViewAllColVal")->trigger();
    ASSERT_TRUE(frmLOG::existing());
    const QString text = frmLOG::existing()->logText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("1\r\n[ PRJ_NM ] PRJ_A\r\n[ BF_DBNAME ] bf_dbname1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n[ MODULE ] ") + QString(100, u'm') + QStringLiteral(" ...\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n[ TUNER ] ") + QString(100, u't') + QStringLiteral("\r\n")));
    // TEMP5 is not among the answered columns, so the listing follows the grid's own columns to
    // the last one and shows an empty value for it.
    EXPECT_TRUE(text.endsWith(QStringLiteral("[ TEMP5 ] \r\n")));
    EXPECT_TRUE(frmLOG::existing()->isVisible());
}

// Shows the bind values in three situations: bind data present, bind data empty, and no repository
// connection.
TEST_F(ReportTest, BindValuesAsPlainText)
{
    frmCompare* w = load();
    // BIND_DATA has to be given here because listRow() makes it null by default.
    list(w, {{{"BIND_DATA", "BEDA0B2001"}}});
    makeCurrent(w, 1);
    cn_->onPattern(QStringLiteral("extract_binds")).rows({"VALUE_STRING", "POSITION", "NAME", "DATATYPE_STRING", "LAST_CAPTURED", "DUP_POSITION"},
                                                          {{"42", "1", ":B1", "NUMBER", "250114-104000", test::ScriptedConnection::nullText()}});
    item("mnuViewBindVal")->trigger();
    ASSERT_TRUE(frmLOG::existing());
    const QString text = frmLOG::existing()->logText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\n\r\nVALUE_STRING")));
    EXPECT_TRUE(text.contains(QStringLiteral("42")));
    // Asserted first because last() must not be called on an empty list. The check after it shows
    // that the bind data travels as the first parameter of the statement.
    ASSERT_FALSE(cn_->statements().isEmpty());
    EXPECT_EQ(cn_->statements().last().params.value(0).value.toString(), QStringLiteral("BEDA0B2001"));
    // Empty bind data: the Log Monitor holds CR LF alone
    list(w, {{}});
    makeCurrent(w, 1);
    item("mnuViewBindVal")->trigger();
    EXPECT_EQ(frmLOG::existing()->logText(), QStringLiteral("\r\n"));
    // Without the repository: its login, nothing else
    g_.cn().rep.reset();
    logins.clear();
    item("mnuViewBindVal")->trigger();
    EXPECT_EQ(logins, QStringList{QStringLiteral("R3")});
}

// Each item opens a pair of windows, AS-IS and TO-BE, except where the connection it needs is
// missing.
TEST_F(ReportTest, StatisticsAndPlanItemsOpenTheirWindows)
{
    frmCompare* w = load();
    list(w, {{}});
    makeCurrent(w, 1);
    const QStringList statCols{QStringLiteral("GB"), QStringLiteral("SQL_ID"), QStringLiteral("EXECUTIONS")};
    // The blank, the T and the line break after the name keep this pattern off the statement on
    // QXM$SQL_RUN, which has its own rule below.
    cn_->onPattern(QStringLiteral("QXM\\$SQL T\r\n")).rows(statCols, {{"QXM$SQL (ASIS)", "bf_sql_id1", "3"}});
    cn_->onPattern(QStringLiteral("QXM\\$SQL_RUN T\r\n")).rows(statCols, {{"QXM$SQL_RUN (TOBE)", "af_sql_id1", "3"}});
    item("mnuSQLStats")->trigger();
    ASSERT_EQ(g_.g().gv_GridCnt, 2);
    // The window arrays are used from index 1, so a count of 2 means entries 1 and 2.
    frmGrid* w4 = g_.g().gv_GridForms[1];
    frmGrid* w5 = g_.g().gv_GridForms[2];
    ASSERT_TRUE(w4 && w5);
    EXPECT_EQ(w4->windowTitle(), QStringLiteral("SQL 통계정보 :: bf_sql_id1  :: AS-IS"));
    EXPECT_EQ(w5->windowTitle(), QStringLiteral("SQL 통계정보 :: af_sql_id1  :: TO-BE"));
    w4->close();
    w5->close();

    // The run-time pair without the AS-IS database asks for that login alone
    logins.clear();
    item("mnuSQLStatsR")->trigger();
    EXPECT_EQ(trap_.last(), u("ASIS DB에 대한 연결이 필요합니다."));
    EXPECT_EQ(logins, QStringList{QStringLiteral("AS")});

    // No plan rows are scripted in this test; the two plan windows still have to open with their
    // titles.
    item("mnuQXMPlan")->trigger();
    ASSERT_EQ(g_.g().gv_PlanFormCnt, 2);
    frmPlan* as = g_.g().gv_PlanForms[1];
    frmPlan* to = g_.g().gv_PlanForms[2];
    ASSERT_TRUE(as && to);
    EXPECT_TRUE(as->windowTitle().contains(QStringLiteral("QXM_ASIS")));
    EXPECT_TRUE(to->windowTitle().contains(QStringLiteral("QXM_TOBE")));
    as->close();
    to->close();
}

// Guards against items being connected twice. A second connection would toggle TUNE_CHECK back to
// N* and open the folder two times.
TEST_F(ReportTest, EachItemRunsOnce)
{
    frmCompare* w = load();
    compare::installCompare();   // a second install connects nothing more
    list(w, {{}, {}});
    makeCurrent(w, 1);
    const auto& col = g_.g().gv_CmpRow.col;
    w->fgSQLGrid->setSelection(1, col.TUNE_CHECK, 1, col.TUNE_CHECK);
    item("mnuTogVal")->trigger();
    EXPECT_EQ(w->fgSQLGrid->textMatrix(1, col.TUNE_CHECK), QStringLiteral("Y*"));
    item("mnuLogFO")->trigger();
    EXPECT_EQ(opened.size(), 1);
}

// Checks the order of the two conditions in the single makers, connection first and row second.
TEST_F(ReportTest, SingleMakersNeedAConnectionAndARow)
{
    frmCompare* w = load();
    list(w, {{}});
    // Row 0 is the heading row, so no data row is selected.
    w->fgSQLGrid->setRow(0);
    item("mnuMkProfile")->trigger();
    item("mnuSelMkPTD")->trigger();
    EXPECT_EQ(trap_.texts, (QStringList{u("선택된 ROW가 없습니다."), u("선택된 ROW가 없습니다.")}));
    g_.cn().rep.reset();
    logins.clear();
    trap_.texts.clear();
    item("mnuMkPTD")->trigger();
    item("mnuSelMkProf")->trigger();
    // The row is still 0 here, yet no message about it comes: the missing connection ends the
    // action before the row is looked at.
    EXPECT_EQ(logins, (QStringList{QStringLiteral("R3"), QStringLiteral("R3")}));
    EXPECT_TRUE(trap_.texts.isEmpty());
}

// ---- what a report holds

namespace {

// The form in which the dt1 field is written into a report.
QString dateSlashes()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
}
} // namespace

TEST_F(ReportTest, ReportTextsFromTheRowAndThePanel)
{
    // The SQL template puts fields next to awkward text on purpose: @@dt1@ leaves its first sign
    // standing, and @REQUESTOR@ is followed by an underscore. The HTML template takes the same
    // values in their other form, escaped and coloured.
    templates("SQLID=@sql_id@\r\nENV=@env@\r\n@ori_stats@@tune_stats@RATE:\r\n@imp_rate@DT=@@dt1@\r\nREQ=@REQUESTOR@_x\r\n"
              "SQL:\r\n@ori_sql@\r\nTUNE:\r\n@tune_sql@\r\nBIND:@bind@\r\nPLAN:\r\n@ori_plan@END\r\n@ver@@apply_sql@",
              "OR1=@or1@;TN1=@tn1@;CMP1=@cmp1@;CMP3=@cmp3@;TUNE=@tune_sql@;DESC=@tune_desc1@;APP=@requestor@");
    frmCompare* w = load();
    // Sets up one column pair for each branch of the rate. CPU goes from 2000 to 500 and gives 4
    // times; elapsed time lacks its new value, buffer gets lacks its old one, and disk reads are 0
    // on both sides, so these three give no rate line.
    list(w, {{{"AF_ELAP_TM", "1234567"}, {"ELAP_TIME_T2", ""}, {"AF_CPU_TM", "2000"}, {"CPU_TIME_T2", "500"},
              {"AF_BUFF_GET", ""}, {"BUFF_GETS_T2", "10"}, {"AF_DISK_RD", "0"}, {"DISK_READS_T2", "0"},
              {"EXEC_ID", "E1"}}});
    // The SQL text itself contains @bind@. It has to appear unchanged in the report, which shows
    // that a filled-in value is not searched for fields again.
    cn_->onPattern(kSqlLookup).rows(kSqlCols, {{QStringLiteral("select * from t where a<b @bind@"), QStringLiteral("s1"), QString(), QString()}});
    cn_->onPattern(QStringLiteral("sql_plan c")).rows({"ID", "PID", "PLAN", "KIND"}, {{"1   ", "0   ", " INDEX RANGE SCAN T_IX", "CURSOR"}});
    // The row's tuning result: the tuned SQL with the tuning save's DB-user mark, the description with a
    // same-SQL note and the colour spans
    Row tune{{"cpu_time_t2", "500"}, {"buff_gets_t2", "10"}, {"disk_reads_t2", "0"}, {"tune_status", kCompleted},
             {"tune_sql", "/* at DBUSER = SCOTT */\r\nSELECT 1 FROM DUAL"},
             {"tune_desc", "a<b\r\n-- [ASIS] SQL_ID = x1\r\n[SET_COLOR]0:6:B/7:1:R/"}, {"applier", "O'Neil "},
             {"tune_sqlid", "tq1"}};
    // Each colour span is start, length and colour, counted in the text after the DB-user line is
    // taken off. In SELECT 1 FROM DUAL, 0:6:B covers SELECT in blue and 7:1:R covers the 1 in red.
    tuneRow(tune);
    makeCurrent(w, 1);
    g_.g().gv_FnFmt = QStringLiteral("R{BF_SQL_ID}");
    item("mnuMkTRptRow")->trigger();

    const QString dir = reportDir() + QStringLiteral("/PRJ_A/");
    const QString sql = QString::fromUtf8(readBytes(dir + QStringLiteral("Rbf_sql_id1.SQL")));
    // The SQL kind shows times in milliseconds, so 1234567 becomes 1,234.6 and 500 becomes 0.5. A
    // missing new elapsed time is written as 0, while a missing old buffer count stays blank. The
    // blank after the applier's name is trimmed.
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SQLID=ASIS: bf_sql_id1 / TOBE: af_sql_id1 (TUNED: tq1)\r\nENV=PRJ_A\r\n")
                               + u("  응답 시간   : 1,234.6 (ms)\r\n  CPU  시간   : 2 (ms)\r\n  Buffer Gets :  (blocks)\r\n"
                                   "  Disk Reads  : 0 (blocks)\r\n"
                                   "  응답 시간   : 0 (ms)\r\n  CPU  시간   : 0.5 (ms)\r\n  Buffer Gets : 10 (blocks)\r\n"
                                   "  Disk Reads  : 0 (blocks)\r\n"
                                   "RATE:\r\n  CPU 시간 개선률 : 4 (배)\r\n")
                               + QStringLiteral("DT=@") + dateSlashes() + QStringLiteral("\r\nREQ=O'Neil_x\r\n")))
        << qPrintable(sql);
    // The SQL texts as they stand: the DB-user mark taken off, no colour marks; a value is never filled again
    EXPECT_TRUE(sql.contains(QStringLiteral("SQL:\r\nselect * from t where a<b @bind@\r\nTUNE:\r\nSELECT 1 FROM DUAL\r\n")));
    // With no binds found, the field is filled with a fixed note in place of an empty text.
    EXPECT_TRUE(sql.contains(u("BIND:  (생략/없음)\r\nPLAN:\r\n1   0    INDEX RANGE SCAN T_IX\r\nEND\r\n")));
    // The apostrophe is doubled because the name stands inside an SQL literal here; in the REQ
    // line above it is plain text and stays single.
    EXPECT_TRUE(sql.contains(QStringLiteral("UPDATE SCOTT.QXM$WORK T \r\nSET \r\n     APPLIER = 'O''Neil',\r\n")));
    EXPECT_TRUE(sql.contains(QStringLiteral("WHERE EXEC_ID = 'E1'\r\n")));

    const QByteArray html = readBytes(dir + QStringLiteral("Rbf_sql_id1.HTML"));
    // OR1 is the raw value with thousands separators, not milliseconds. The description is escaped
    // and has lost both the same-SQL note and the colour line.
    EXPECT_EQ(html, QByteArray("\xEF\xBB\xBFOR1=1,234,567;TN1=0;CMP1=;CMP3=;TUNE=<font color=blue><b>SELECT</b></font> "
                               "<font color=red><b>1</b></font> FROM DUAL;DESC=a&lt;b\r\n;APP=O'Neil"));
}

// Covers two edge cases of the fields: an applier of blanks takes the underscore after it along,
// and a colour list that doesn't end in a slash colours nothing.
TEST_F(ReportTest, EmptyApplierAndASpanListWithoutItsLastSlash)
{
    // The same field is written in three different cases, as its name is matched without regard to
    // case.
    templates("REQ=@REQUESTOR@_x|@Requestor@|", "T=@tune_sql@|R=@requestor@_|");
    frmCompare* w = load();
    // This answer is scripted before everyRowFound(), whose own tuning answer comes second and
    // must not be the one used.
    tuneRow({{"tune_sql", "SELECT\r\n1"}, {"tune_desc", "d\r\n[SET_COLOR]0:6:B"}, {"applier", "   "}});
    everyRowFound();
    list(w, {{{"AF_ELAP_TM", "2000"}, {"ELAP_TIME_T2", "500"}}});
    makeCurrent(w, 1);
    g_.g().gv_FnFmt = QStringLiteral("R");
    item("mnuMkTRptRow")->trigger();
    const QString dir = reportDir() + QStringLiteral("/PRJ_A/");
    // REQ=@REQUESTOR@_x becomes REQ=x, with the underscore gone as well.
    EXPECT_EQ(readBytes(dir + QStringLiteral("R.SQL")), QByteArray("REQ=x||"));
    // The line break of the tuned SQL turns into a br tag, and SELECT has no font tag because
    // 0:6:B lacks its closing slash.
    EXPECT_EQ(readBytes(dir + QStringLiteral("R.HTML")), QByteArray("\xEF\xBB\xBFT=SELECT<br>1|R=|"));
}

// Checks that the boxes the batch fills row by row end up painting normally, hold the right texts
// and are laid out for them.
TEST_F(ReportTest, BatchLeavesItsBoxesShownAndLaidOut)
{
    frmCompare* w = load();
    list(w, {{{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", kCompleted}}});
    // Each row gets its own text for one read, handed out in row order. That makes it possible to
    // tell whose text a box still holds after the run.
    for (int i = 1; i <= 3; ++i)
        cn_->onPattern(kSqlLookup).rows(kSqlCols, {{QStringLiteral("select %1\r\n  from t").arg(i), QStringLiteral("s%1").arg(i), QString(), QString()}}).once();
    tuneRow({{"tune_status", kCompleted}, {"tune_sql", "SELECT 1\r\n  FROM DUAL"}, {"tune_plan", "0 SELECT STATEMENT\r\n1  FAST DUAL"},
             {"tune_desc", "index added\r\n[SET_COLOR]0:6:B/"}});
    makeCurrent(w, 2);
    // The window has to be shown, since the visibility and layout checks below concern a box on
    // the screen.
    w->show();
    trap_.answers = {app::MsgAnswer::Yes};
    item("mnuMkTRptAll")->trigger();

    EXPECT_EQ(trap_.last(), u("총 3 개의 튜닝된 SQL에 대한 보고서 생성이 완료되었습니다."));
    // The SQL pane keeps the last report's text; the tuning panel is the current row's again
    EXPECT_EQ(w->txtSQLR1->toPlainText(), QStringLiteral("select 3\n  from t"));
    EXPECT_EQ(w->txtTuneSQL->toPlainText(), QStringLiteral("SELECT 1\n  FROM DUAL"));
    EXPECT_EQ(w->sbDebug->currentMessage(), u(" 3 번째 파일 생성 완료."));
    EXPECT_EQ(w->pbDebug->value(), 3);
    // Every box the rows passed through paints again; a shown one has its lines laid out for what it holds
    for (QTextEdit* box : {w->txtSQLR1, w->txtBindR1, w->txtTuneSQL, w->txtTunePlan, w->txtTuneDesc})
        EXPECT_TRUE(box->updatesEnabled()) << qPrintable(box->objectName());
    ASSERT_TRUE(w->txtSQLR1->isVisible());
    // Two laid-out lines together with the document's margin are higher than two font heights. A
    // layout left from an empty or one-line text would not reach that.
    EXPECT_GT(w->txtSQLR1->document()->documentLayout()->documentSize().height(), 2 * w->txtSQLR1->fontMetrics().height());
    EXPECT_TRUE(w->sbDebug->updatesEnabled());
}

// Checks that the colouring of one row's tuned SQL doesn't carry over to the next text put into
// the same box.
TEST_F(ReportTest, MarksOfOneRowsTunedSqlStayWithIt)
{
    frmCompare* w = load();
    list(w, {{{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", kCompleted}}});
    const Row plain{{"tune_status", kCompleted}, {"tune_sql", "UPDATE T SET X = 1"}};
    // Three answers for one read each, in the order the batch asks: row 1 plain, row 2 with a bold
    // span, then row 1 once more. Plain text follows coloured text in the box, which is the change
    // under test.
    tuneRow(plain, true);
    tuneRow({{"tune_status", kCompleted}, {"tune_sql", "SELECT 1 FROM DUAL"}, {"tune_desc", "d\r\n[SET_COLOR]0:6:B/"}}, true);
    tuneRow(plain, true);   // the current row read again after the batch
    makeCurrent(w, 1);
    trap_.answers = {app::MsgAnswer::Yes};
    item("mnuMkTRptAll")->trigger();

    ASSERT_EQ(w->txtTuneSQL->toPlainText(), QStringLiteral("UPDATE T SET X = 1"));
    // A cursor's charFormat() is that of the character before it. Position 1 falls within the span
    // 0:6 that row 2 had, and position 10 lies beyond it, so both a left-over span and a format
    // spread over the whole text would be noticed.
    for (int at : {1, 10}) {
        QTextCursor c(w->txtTuneSQL->document());
        c.setPosition(at);
        EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold) << at;
    }
}

// A row whose SQL text or plan read fails is no report: a single run shows which read and the
// database's text and writes no file; a batch writes the other rows and ends with the counts.
TEST_F(ReportTest, RowWhoseReadsFailedMakesNoReport)
{
    const QString planRe = QStringLiteral("sql_plan c");
    const struct {
        const char* name;
        bool sqlFails;
        const char* reads;
    } cases[] = {
        {"SQL text", true, "SQL Text 조회 실패 : 3114 - ORA-03114: not connected to ORACLE"},
        {"plan", false, "Plan (CAPTURE_ID = af_capture_id1) 조회 실패 : 942 - ORA-00942: table or view does not exist"},
    };
    for (const auto& c : cases) {
        // Each case starts with a new connection, so the failing rule of the case before can't
        // answer. The table check is scripted directly on it.
        cn_ = std::make_shared<test::ScriptedConnection>();
        g_.cn().rep = cn_;
        g_.cn().lastLogin = cn_;
        cn_->onPattern(QStringLiteral("DBA_TABLES")).rows({QStringLiteral("C")}, {{QStringLiteral("1")}});
        frmCompare* w = load();
        list(w, {{}});
        // The failing rule goes in before the good answer below and is matched first. In the plan
        // case the SQL text is found through that later answer and the plan query fails.
        if (c.sqlFails) cn_->onPattern(kSqlLookup).error(3114, QStringLiteral("ORA-03114: not connected to ORACLE"));
        else cn_->onPattern(planRe).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
        cn_->onPattern(kSqlLookup).rows(kSqlCols, {{QStringLiteral("select 1 from dual"), QStringLiteral("s1"), QString(), QString()}});
        // Answers with one row of empty values. The tuning read thus finds its row, and the
        // failure under test is the only one.
        tuneRow({});
        makeCurrent(w, 1);
        item("mnuMkTRptRow")->trigger();
        const QString reads = QString::fromUtf8(c.reads);
        EXPECT_EQ(trap_.texts, QStringList{u("현재 Row의 튜닝리포트를 생성하지 못했습니다. (파일 생성 안함)\r\n\r\n") + reads}) << c.name;
        // The output pane names the row in front of the cause, while the message speaks of the
        // current row.
        EXPECT_EQ(w->outText(), QStringLiteral("Row 1 (SQL_ID : bf_sql_id1)\r\n") + reads) << c.name;
        EXPECT_TRUE(filesBelow(reportDir()).isEmpty()) << c.name << " " << qPrintable(filesBelow(reportDir()).join(u'|'));
        trap_.texts.clear();
        delete w;
    }

    // batch: rows 1 and 3 made, row 2's SQL text read fails
    freshConnection();
    frmCompare* w = load();
    list(w, {{{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", kCompleted}}});
    // One rule for each row in the order the batch reads them: row 1 is found, row 2 fails, row 3
    // is found. The last rule has no limit.
    cn_->onPattern(kSqlLookup).once().rows(kSqlCols, {{QStringLiteral("select 1 from dual"), QStringLiteral("s1"), QString(), QString()}});
    cn_->onPattern(kSqlLookup).once().error(1013, QStringLiteral("ORA-01013: user requested cancel of current operation"));
    cn_->onPattern(kSqlLookup).rows(kSqlCols, {{QStringLiteral("select 3 from dual"), QStringLiteral("s3"), QString(), QString()}});
    tuneRow({});
    trap_.answers = {app::MsgAnswer::Yes};
    item("mnuMkTRptAll")->trigger();
    QStringList want;
    for (int i : {1, 3})
        for (const char* ext : {"HTML", "SQL"})
            want << QStringLiteral("PRJ_A/") + firstUseName(QStringLiteral("bf_sql_id%1").arg(i), QStringLiteral("af_sql_id%1").arg(i),
                                                            QStringLiteral("do_id%1").arg(i), QLatin1String(ext));
    QStringList got = filesBelow(reportDir());
    got.sort();
    want.sort();
    EXPECT_EQ(got, want);
    // The failed row doesn't stop the batch: row 3 comes after it and is still made, so the counts
    // are two made and one failed.
    EXPECT_EQ(trap_.last(), u("튜닝 보고서 생성 : 2 개, 실패 : 1 개\r\n\r\nRow 2 (SQL_ID : bf_sql_id2)\r\n"
                              "SQL Text 조회 실패 : 1013 - ORA-01013: user requested cancel of current operation"));
    EXPECT_FALSE(g_.g().gv_RptRun);
}

// A row whose tuning-result read fails or finds no row is no report: it would carry the tuned SQL and
// description the panel held from the row before. The batch counts it with its cause; a single report
// says so, writes nothing and leaves the panel empty.
TEST_F(ReportTest, RowWhoseTuningReadFailsOrFindsNoRowIsNoReport)
{
    // The no-row case uses these columns with an empty list of rows: the read itself succeeds and
    // still has to count as a failure.
    const QStringList tuneCols = QStringLiteral("executions_t2 elap_time_t2").split(u' ');
    const struct {
        const char* name;
        std::function<void(test::ScriptedConnection&)> arm;   // the answer to row 2's read
        const char* read;
    } cases[] = {
        {"read fails", [](test::ScriptedConnection& c) { c.onPattern(kTuneRead).once().error(942, QStringLiteral("ORA-00942: table or view does not exist")); },
         "Tune Info 조회 실패 : 942 - ORA-00942: table or view does not exist"},
        {"no row", [&](test::ScriptedConnection& c) { c.onPattern(kTuneRead).once().rows(tuneCols, {}); },
         "Tune Info 조회 실패 : 행이 없습니다. (BF_CAPTURE_ID = bf_capture_id2, AF_CAPTURE_ID = af_capture_id2)"},
    };
    // Non-empty SQL and description, so that a text left in the panel from row 1 could be
    // recognised in row 2.
    const Row tuned{{"tune_status", kCompleted}, {"tune_sql", "SELECT 1 FROM DUAL"}, {"tune_desc", "index added"}};
    for (const auto& c : cases) {
        freshConnection();
        frmCompare* w = load();
        list(w, {{{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", kCompleted}}, {{"TUNE_STATUS", kCompleted}}});
        // The order of the rules is the order of the reads: row 1 once, then the failing answer
        // for row 2, then the answer that serves the reads after that.
        tuneRow(tuned, true);
        c.arm(*cn_);
        tuneRow(tuned);
        everyRowFound();
        makeCurrent(w, 1);
        trap_.answers = {app::MsgAnswer::Yes};
        item("mnuMkTRptAll")->trigger();
        QStringList want;
        for (int i : {1, 3})
            for (const char* ext : {"HTML", "SQL"})
                want << QStringLiteral("PRJ_A/") + firstUseName(QStringLiteral("bf_sql_id%1").arg(i), QStringLiteral("af_sql_id%1").arg(i),
                                                                QStringLiteral("do_id%1").arg(i), QLatin1String(ext));
        want.sort();
        QStringList got = filesBelow(reportDir());
        got.sort();
        EXPECT_EQ(got, want) << c.name;
        EXPECT_EQ(trap_.last(), u("튜닝 보고서 생성 : 2 개, 실패 : 1 개\r\n\r\nRow 2 (SQL_ID : bf_sql_id2)\r\n") + u(c.read)) << c.name;

        // Row 2 alone, the panel showing row 1's result
        QDir(reportDir()).removeRecursively();
        // The precondition of the second half: the panel must hold row 1's text, or finding it
        // empty at the end would prove nothing.
        ASSERT_EQ(w->txtTuneSQL->toPlainText(), QStringLiteral("SELECT 1 FROM DUAL")) << c.name;
        // The new connection makes the armed answer the first to match, while the window keeps its
        // list and panel. everyRowFound() comes after it and supplies the SQL text.
        freshConnection();
        c.arm(*cn_);
        everyRowFound();
        makeCurrent(w, 2);
        trap_.texts.clear();
        item("mnuMkTRptRow")->trigger();
        EXPECT_EQ(trap_.texts, QStringList{u("현재 Row의 튜닝리포트를 생성하지 못했습니다. (파일 생성 안함)\r\n\r\n") + u(c.read)}) << c.name;
        EXPECT_EQ(w->outText(), QStringLiteral("Row 2 (SQL_ID : bf_sql_id2)\r\n") + u(c.read)) << c.name;
        EXPECT_TRUE(filesBelow(reportDir()).isEmpty()) << c.name;
        // The panel has to be emptied by the failed read, not left with the values of row 1.
        EXPECT_EQ(w->txtTuneSQL->toPlainText(), QString()) << c.name;
        EXPECT_EQ(w->txtTuneDesc->toPlainText(), QString()) << c.name;
        trap_.texts.clear();
        delete w;
    }
}

// Every maker leaves in the status bar how it ended, a failure too: nothing stays "생성중".
TEST_F(ReportTest, MakersEndTheStatusBarWithTheirOutcome)
{
    g_.g().gv_LogDir = g_.path(QStringLiteral("Log"));
    // In the status bar the row and its cause stand on one line with a blank between them, where
    // the output pane uses a line break.
    const QString lost = u("Row 1 (SQL_ID : bf_sql_id1) SQL Text 조회 실패 : 3114 - ORA-03114: not connected to ORACLE");
    const struct {
        const char* name;
        const char* item;
        bool sqlFound;
        QString status;
    } cases[] = {
        {"report fails", "mnuMkTRptRow", false, u(" 1 번째 파일 생성 실패.")},
        {".PTD fails", "mnuSelMkPTD", false, u("Orange용 .PTD 파일 생성 실패 : ") + lost},
        {"profile fails", "mnuMkProfile", false, u("SQL Profile 스크립트 생성 실패 : ") + lost},
        {"report made", "mnuMkTRptRow", true, u(" 1 번째 파일 생성 완료.")},
        {".PTD made", "mnuSelMkPTD", true, u("Orange용 .PTD 파일 생성 완료.")},
        {"profile made", "mnuMkProfile", true, u("SQL Profile 스크립트 생성 완료.")},
    };
    // One window serves all six cases, so the status text of one case is still there when the next
    // begins and has to be replaced.
    frmCompare* w = load();
    list(w, {{}});
    for (const auto& c : cases) {
        // Drops the failing lookup of an earlier case; the rows are already listed, so list() is
        // not needed again.
        freshConnection();
        if (!c.sqlFound) cn_->onPattern(kSqlLookup).error(3114, QStringLiteral("ORA-03114: not connected to ORACLE"));
        everyRowFound();
        makeCurrent(w, 1);
        w->txtHintProfR1->setPlainText(QStringLiteral("FULL(T)"));
        item(c.item)->trigger();
        EXPECT_EQ(w->sbDebug->currentMessage(), c.status) << c.name;
    }
}

// The report batch started from its popup item: every move of its bar is seen over the status bar.
TEST_F(ReportTest, BatchBarShowsOverTheStatusBarWhileItRuns)
{
    frmCompare* w = load();
    QList<Row> rows;
    for (int i = 1; i <= 3; ++i) rows << Row{{"TUNE_STATUS", kCompleted}};
    list(w, rows);
    w->show();
    // The bar can be looked at meaningfully once the window is really on the screen, so the test
    // stops here if it isn't.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QStringList seen;
    // The slot runs directly within the bar's change of value, that is, in the middle of the
    // batch. Values of 0 are skipped, so a reset of the bar adds no entry.
    const auto watch = QObject::connect(w->pbDebug, &QProgressBar::valueChanged, w, [&](int v) {
        if (v > 0) seen << test::barSeen(w->pbDebug, w->sbDebug);
    });
    trap_.answers = {app::MsgAnswer::Yes};
    item("mnuMkTRptAll")->trigger();
    // The slot writes into the local list, so it is disconnected before the list is compared and
    // goes out of scope.
    QObject::disconnect(watch);
    // Three rows give three moves of the bar, and barSeen() has to return an empty string for each
    // of them.
    EXPECT_EQ(seen, (QStringList{QString(), QString(), QString()}));
    EXPECT_FALSE(w->pbDebug->isVisible());
}
