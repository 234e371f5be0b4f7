// Row click on the compare grid, the row's SQL text and the SQL and output panes, on a scripted repository.
#include "compare/frmCompare.h"

#include "compare/RowSql.h"

#include "app/Hooks.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/frmSearch.h"
#include "grid/mdGrid.h"
#include "sqlinfo/frmSQLPopUp.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "CompareTestEnv.h"
#include "CompareWindowFixture.h"
#include "TestEnv.h"
#include "repository/frmMenu1.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QRadioButton>
#include <QStatusBar>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using test::u;
// The scripted texts, the logs and the output pane use this line end, so the expected strings
// below are built with it.
const QString CRLF = QStringLiteral("\r\n");

// QTextEdit hands its text back with bare line feeds whatever was put in. Turning them into CRLF
// lets a pane be compared with text that came from the repository or the formatter.
QString plain(const QTextEdit* t) { return t->toPlainText().replace(QStringLiteral("\n"), CRLF); }

// Base of the tests here. load() opens the window on a known work table, row() plays the part of a
// clicked row, and lookups() picks the SQL text queries out of the statements the scripted
// connection recorded. RowClickTest adds a filled grid on top.
class RowTest : public test::CompareWindowFixture<> {
protected:
    RowTest() : CompareWindowFixture(QStringLiteral("QXM")) {}
    void SetUp() override
    {
        // The base part runs first, then the answers about existing tables are scripted, so they
        // are in place before a test opens its window through load().
        CompareWindowFixture::SetUp();
        answerTablesExist();
    }
    void TearDown() override
    {
        // The Log Monitor lives outside the compare window, so it is deleted here. Otherwise a
        // test that checks frmLOG::existing() could find the window of an earlier one. It is null
        // when the test opened none.
        if (frmLOG::existing()) delete frmLOG::existing();
        CompareWindowFixture::TearDown();
    }
    // Owner and table name set here are the TUNER.QXM$WORK that the short-text lookup is expected
    // to read.
    frmCompare* load()
    {
        frmCompare* w = frmCompare::instance();
        w->setTabOwner(QStringLiteral("TUNER"));
        w->setTabNm(QStringLiteral("QXM$WORK"));
        return w;
    }
    // Fills the two fields of the global row record that the lookup depends on, the id and the
    // text length. This drives f_GetSQL() without a grid or a mouse click.
    void row(const QString& base, const QString& len)
    {
        app::CmpRow& r = g_.g().gv_CmpRow;
        r.BASE_SQL_ID = base;
        r.SQL_LEN = len;
    }
    // Statements sent since the last clear, without the window's own load queries
    QList<test::Sent> lookups() const
    {
        QList<test::Sent> l;
        // The hint marks the direct lookups and the run table name marks the way through
        // QXM$SQL_RUN. A fallback statement has both but is one entry in the list, so a lookup
        // with fallback counts as 2.
        for (const test::Sent& s : cn_->statements())
            if (s.sql.contains(QLatin1String("INDEX_RS_ASC")) || s.sql.contains(QLatin1String("QXM$SQL_RUN"))) l << s;
        return l;
    }
};

// Names for building the expected fallback statement. Just the repository owner is set; the other
// members keep their defaults.
compare::LookupNames names()
{
    compare::LookupNames n;
    n.repOwner = QStringLiteral("QXM");
    return n;
}

// Column names for the scripted answers, in the order text, id, revised text, tuned text. Each
// answer row must hold four values in this order.
const QStringList kCols{QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("REVISE_SQL"), QStringLiteral("TUNE_SQL")};
// The patterns share their start and differ after SQL_ID: two empty literals here, REVISE_SQL and
// TUNE_SQL in kPopup, FROM in kFallback. That keeps an answer scripted for one lookup from being
// taken by another, so the tails must stay distinct.
const QString kFull = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_FULLTEXT, SQL_ID, '', ''");
// The work table keeps its text under other column names, SQL_TEXT and BF_SQL_ID, which is how
// this lookup is told from kFull.
const QString kShort = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_TEXT, BF_SQL_ID");
const QString kPopup = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_FULLTEXT, SQL_ID, REVISE_SQL, TUNE_SQL");
const QString kFallback = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_FULLTEXT, SQL_ID FROM ");
} // namespace

// Shows that SQL_LEN decides which table a click reads, and that the bind value goes to the
// database as it is but is quoted in the log.
TEST_F(RowTest, ClickReadsTheTableByLengthAndLogsTheStatement)
{
    frmCompare* w = load();
    struct Case { const char* len; const QString* pattern; const char* table; };
    // The limit lies between 990 and 991: a text of 990 is read from the work table, one of 991
    // from the statement table. An empty length counts as unknown and also goes to the statement
    // table.
    const Case cases[] = {{"", &kFull, "QXM.QXM$SQL"}, {"990", &kShort, "TUNER.QXM$WORK"}, {"991", &kFull, "QXM.QXM$SQL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        // Each turn scripts its own single answer, so an answer left from one table cannot serve
        // the next case.
        cn_->onPattern(*c.pattern).rows(kCols, {{QStringLiteral("select a\r\nfrom t where x = 'q'"), QStringLiteral("s1"), QString(), QString()}}).once();
        cn_->clearStatements();
        // The quote in the id tells the two forms apart: the bind parameter must stay b'1, while
        // the log must show it as 'b''1'.
        row(QStringLiteral("b'1"), QString::fromUtf8(c.len));
        w->f_GetSQL(QStringLiteral("CLICK"));
        const QList<test::Sent> sent = lookups();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].sql.contains(QStringLiteral("FROM ") + QString::fromUtf8(c.table) + QStringLiteral(" T ")));
        ASSERT_EQ(sent[0].params.size(), 1);
        EXPECT_EQ(sent[0].params[0].value.toString(), QStringLiteral("b'1"));
        EXPECT_EQ(plain(w->txtSQLR1), QStringLiteral("select a\r\nfrom t where x = 'q'"));
        // The log of one click is a blank line, the heading, the statement exactly as sent, and
        // the bind value as a trailing comment before the semicolon. The whole string is compared,
        // so a log piling up over the three cases would fail here.
        EXPECT_EQ(w->rowSQLLog(), CRLF + QStringLiteral("------------ Get SQLText -----------------") + CRLF + sent[0].sql
                                       + QStringLiteral("  -- Bind Value : 'b''1'\r\n;"));
        // The logged statement keeps its bind name; the value appears in the comment behind it and
        // is not put into the text.
        EXPECT_TRUE(w->rowSQLLog().contains(QStringLiteral(":SQLID")));
    }
}

TEST_F(RowTest, ClickFailureIsReportedAndLogged)
{
    frmCompare* w = load();
    row(QStringLiteral("b1"), QString());
    // Emptied first, so that the check for an empty pane below speaks about this lookup and not
    // about the state the window came up in.
    w->txtSQLR1->clear();
    // Scripted without once(), so a repeated lookup would meet the same error and show up in the
    // statement count at the end.
    cn_->onPattern(kFull).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    w->f_GetSQL(QStringLiteral("CLICK"));
    EXPECT_EQ(w->sbDebugPanel2->text(), QStringLiteral("Get SQLTEXT : 942 : ORA-00942: table or view does not exist"));
    EXPECT_EQ(w->rowErrLog(), QStringLiteral("\r\n------------ Get SQLText -----------------\r\n942 : ORA-00942: table or view does not exist"));
    // The statement is logged even though it failed, so the user can see what was run.
    EXPECT_TRUE(w->rowSQLLog().endsWith(QStringLiteral("  -- Bind Value : 'b1'\r\n;")));
    EXPECT_TRUE(w->txtSQLR1->toPlainText().isEmpty());
    EXPECT_FALSE(g_.g().gv_PopupTobeRun);   // a failure makes no fallback
    EXPECT_EQ(lookups().size(), 1);
}

// A TO-BE SQL_ID missing from the statement table: its AS-IS statement through the run table, once per
// lookup, so a second row click after a fallback still finds its text.
TEST_F(RowTest, FallbackOncePerLookup)
{
    frmCompare* w = load();
    // The second turn starts with gv_PopupTobeRun already true from the first. A lookup that took
    // the flag as a sign that the fallback was already used would send one statement and fail the
    // count.
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        const QString text = QStringLiteral("select %1 from dual").arg(turn);
        // No row, as opposed to an error, is what leads to the fallback.
        cn_->onPattern(kFull).rows(kCols, {}).once();
        cn_->onPattern(kFallback).rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID")}, {{text, QStringLiteral("as1")}}).once();
        cn_->clearStatements();
        row(QStringLiteral("tobe%1").arg(turn), QString());
        w->txtSQLR1->clear();
        w->f_GetSQL(QStringLiteral("CLICK"));
        const QList<test::Sent> sent = lookups();
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[1].sql, compare::sqlFallbackStatement(names(), compare::LookupKey::SqlId));
        // The fallback is bound with the TO-BE id that was not found. The AS-IS id is worked out
        // inside the statement, by its subselect on the run table.
        EXPECT_EQ(sent[1].params[0].value.toString(), QStringLiteral("tobe%1").arg(turn));
        EXPECT_EQ(plain(w->txtSQLR1), text);
        EXPECT_TRUE(g_.g().gv_PopupTobeRun);
        // The log names the statement last run
        EXPECT_TRUE(w->rowSQLLog().contains(QStringLiteral("(SELECT BF_SQL_ID FROM QXM.QXM$SQL_RUN")));
    }
    // Neither finds a row: two statements, nothing more, the pane stays empty
    cn_->onPattern(kFull).rows(kCols, {}).once();
    cn_->onPattern(kFallback).rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID")}, {}).once();
    cn_->clearStatements();
    w->txtSQLR1->clear();
    w->f_GetSQL(QStringLiteral("CLICK"));
    EXPECT_EQ(lookups().size(), 2);
    EXPECT_TRUE(w->txtSQLR1->toPlainText().isEmpty());
}

// In OUT_STRING mode the text goes to outSQL() for the caller, while the SQL pane, the logs and
// the status panel stay as they were.
TEST_F(RowTest, OutStringKeepsTheTextApart)
{
    frmCompare* w = load();
    // 2000 is above the 990 limit, so the lookup reads the statement table and is answered by
    // kFull.
    row(QStringLiteral("b1"), QStringLiteral("2000"));
    // A marker text: if the lookup wrote to the pane as a click does, this would be gone.
    w->txtSQLR1->setPlainText(QStringLiteral("pane"));
    cn_->onPattern(kFull).rows(kCols, {{QStringLiteral("select full from dual"), QStringLiteral("b1"), QString(), QString()}}).once();
    w->f_GetSQL(QStringLiteral("OUT_STRING"));
    EXPECT_EQ(w->outSQL(), QStringLiteral("select full from dual"));
    EXPECT_EQ(w->txtSQLR1->toPlainText(), QStringLiteral("pane"));
    EXPECT_TRUE(w->rowSQLLog().isEmpty());
    // A null text stays null; a failure or a missing row empties the output of the last lookup
    cn_->onPattern(kFull).rows(kCols, {{test::ScriptedConnection::nullText(), QStringLiteral("b1"), QString(), QString()}}).once();
    w->f_GetSQL(QStringLiteral("OUT_STRING"));
    // isNull() is stricter than isEmpty(): a database null must reach the caller as a null string,
    // not as an empty one.
    EXPECT_TRUE(w->outSQL().isNull());
    // Gives the output a value first, so the check shows that the failed lookup cleared it and did
    // not merely leave it empty.
    w->setOutSQL(QStringLiteral("old"));
    cn_->onPattern(kFull).error(1013, QStringLiteral("ORA-01013: user requested cancel of current operation")).once();
    w->f_GetSQL(QStringLiteral("OUT_STRING"));
    EXPECT_TRUE(w->outSQL().isEmpty());
    // In this mode a failure shows neither in the status panel nor in the error log; what the
    // caller gets is an empty output.
    EXPECT_TRUE(w->sbDebugPanel2->text().isEmpty());
    EXPECT_TRUE(w->rowErrLog().isEmpty());
}

// The popup lookup takes its key from the globals, joins three texts into one with headings, and
// leaves the statement it ran in gv_SQLAllText.
TEST_F(RowTest, PopupKeysSectionsAndLog)
{
    load();
    auto& g = g_.g();
    struct Case { const char *sql, *cap, *exec, *where, *value; };
    // The keys have an order: SQL_ID, then capture id, then exec id. In the first two cases a
    // later key is filled as well, so a wrong order would pick another WHERE clause and another
    // bind value.
    const Case cases[] = {
        {"s1", "c1", "", "WHERE SQL_ID = :SQLID AND ROWNUM = 1", "s1"},
        {"", "c1", "e1", "WHERE CAPTURE_ID = :CAP_ID AND ROWNUM = 1", "c1"},
        {"", "", "e1", "WHERE EXEC_ID = :EXEC_ID AND ROWNUM = 1", "e1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        g.gv_CurSqlId = QString::fromUtf8(c.sql);
        g.gv_CurCaptureId = QString::fromUtf8(c.cap);
        g.gv_CurExecId = QString::fromUtf8(c.exec);
        // The label starts as the plain id and is set anew in each turn, because the AS-IS lookup
        // rewrites it.
        g.gv_PopupSqlIdLabel = g.gv_CurSqlId;
        cn_->onPattern(kPopup).rows(kCols, {{QStringLiteral("select 1 from dual"), QStringLiteral("found1"), QString(), QStringLiteral("select /*+ x */ 1 from dual")}}).once();
        cn_->clearStatements();
        QString side = QStringLiteral("ASIS");
        // Called through the hook other windows use, not on the frmCompare object, so the wiring
        // of the hook is tested too.
        const QString text = app::hooks().compare.popupSql(side);
        const QList<test::Sent> sent = lookups();
        ASSERT_EQ(sent.size(), 1);
        // The condition must be the last line of the statement, closed by a line end.
        EXPECT_TRUE(sent[0].sql.endsWith(QString::fromUtf8(c.where) + CRLF));
        EXPECT_EQ(sent[0].params[0].value.toString(), QString::fromUtf8(c.value));
        EXPECT_EQ(g.gv_SQLAllText, sent[0].sql);
        // Three sections in a fixed order. REVISE_SQL came back null, so its section shows the N/A
        // line instead of vanishing; the tuned text is shown as read.
        EXPECT_EQ(text, QStringLiteral("---- [ Original SQL ] --------\r\nselect 1 from dual\r\n\r\n---- [ Revise SQL ] --------\r\n"
                                       "-- [ N/A ] \r\n\r\n---- [ Tune SQL ] --------\r\nselect /*+ x */ 1 from dual\r\n"));
        // On the AS-IS side the id that was found is put before the one asked for. The first case
        // gives "found1 | s1"; in the other two gv_CurSqlId is empty, so the label ends after the
        // bar.
        EXPECT_EQ(g.gv_PopupSqlIdLabel, QStringLiteral("found1 | ") + g.gv_CurSqlId);
    }
    // The TO-BE side keeps the label; ASIS_ONLY gives the text alone
    g.gv_CurSqlId = QStringLiteral("s2");
    g.gv_PopupSqlIdLabel = QStringLiteral("s2");
    // No once() here: the same answer serves the TOBE call and the ASIS_ONLY call after it.
    cn_->onPattern(kPopup).rows(kCols, {{QStringLiteral("select 2 from dual"), QStringLiteral("s2"), QStringLiteral("r"), QStringLiteral("t")}});
    EXPECT_TRUE(frmCompare::instance()->f_GetSQL(QStringLiteral("POPUP"), QStringLiteral("TOBE")).contains(QStringLiteral("---- [ Revise SQL ] --------\r\nr\r\n")));
    // Rewritten as on the AS-IS side, the label would read "s2 | s2".
    EXPECT_EQ(g.gv_PopupSqlIdLabel, QStringLiteral("s2"));
    EXPECT_EQ(frmCompare::instance()->f_GetSQL(QStringLiteral("POPUP"), QStringLiteral("ASIS_ONLY")), QStringLiteral("select 2 from dual"));
}

TEST_F(RowTest, PopupFallbackAndFailure)
{
    frmCompare* w = load();
    auto& g = g_.g();
    g.gv_CurSqlId = QStringLiteral("tobe1");
    cn_->onPattern(kPopup).rows(kCols, {}).once();
    // The fallback row has two columns and so brings no revised or tuned text; the popup must fill
    // those sections with N/A.
    cn_->onPattern(kFallback).rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID")}, {{QStringLiteral("select o from dual"), QStringLiteral("as1")}}).once();
    const QString text = w->f_GetSQL(QStringLiteral("POPUP"), QStringLiteral("TOBE"));
    EXPECT_TRUE(g.gv_PopupTobeRun);
    EXPECT_EQ(text, QStringLiteral("---- [ Original SQL ] --------\r\nselect o from dual\r\n\r\n---- [ Revise SQL ] --------\r\n"
                                   "-- [ N/A ] \r\n\r\n---- [ Tune SQL ] --------\r\n-- [ N/A ] \r\n"));
    // After a fallback the global holds the second statement, the one that gave the text, and not
    // the popup query that found nothing.
    EXPECT_TRUE(g.gv_SQLAllText.startsWith(QStringLiteral("SELECT /*+ INDEX_RS_ASC(T (SQL_ID)) */ SQL_FULLTEXT, SQL_ID FROM QXM.QXM$SQL T ")));

    cn_->onPattern(kPopup).error(942, QStringLiteral("ORA-00942: table or view does not exist")).once();
    // On an error the returned text is empty and no fallback follows. The message travels in
    // gv_SQLAllText instead, as an SQL comment ahead of the failed statement, so that text could
    // still be run as it stands.
    EXPECT_TRUE(w->f_GetSQL(QStringLiteral("POPUP"), QStringLiteral("ASIS")).isEmpty());
    EXPECT_TRUE(g.gv_SQLAllText.startsWith(QStringLiteral("-- Error : 942 - ORA-00942: table or view does not exist\r\nSELECT /*+ INDEX_RS_ASC")));
}

TEST_F(RowTest, SqlPaneClickWritesTheTestScript)
{
    frmCompare* w = load();
    // Shown first so that the layout gives the pane its size; the click is aimed at the centre of
    // its viewport.
    w->show();
    // This user takes the place of the user mark in the template.
    g_.g().gv_CmpRow.AF_DBUSER = QStringLiteral("APP");
    const QString path = g_.path(QStringLiteral("Config/4.Tuning/SQLText.Template.SQL"));
    // The test is about creating the file, so it stops here if the environment already holds one.
    ASSERT_FALSE(QFile::exists(path));
    w->txtSQLR1->setPlainText(QStringLiteral("select 1 from dual"));
    QTest::mouseClick(w->txtSQLR1->viewport(), Qt::LeftButton, {}, w->txtSQLR1->viewport()->rect().center());
    // The missing template is written with the default text and used
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), compare::defaultSqlTemplate());
    f.close();
    // The expected text goes through the same fill function on the default template, so this
    // checks which template, SQL and user were used and not the wording of the template.
    EXPECT_EQ(w->outText(), compare::fillSqlTemplate(compare::defaultSqlTemplate(), QStringLiteral("select 1 from dual"), QStringLiteral("APP")));
    // The click also records which pane it came from.
    EXPECT_EQ(g_.g().gv_ApplyTextBox.data(), w->txtSQLR1);

    // An edited template is read again after the reload flag
    test::writeFile(path, "-- user @DbUser@\r\n@sqltext@");
    // The first click has already loaded a template. The flag makes the next click read the file
    // again, so the edit is seen.
    w->setTplReload(true);
    QTest::mouseClick(w->txtSQLR1->viewport(), Qt::LeftButton, {}, w->txtSQLR1->viewport()->rect().center());
    // The user mark becomes APP and the SQL mark the pane text. The template has no semicolon, so
    // the closing line with one comes from the filling.
    EXPECT_EQ(w->outText(), QStringLiteral("-- user APP\r\nselect 1 from dual\r\n;\r\n"));

    // An empty pane leaves the output pane as it was
    w->txtSQLR1->clear();
    // A marker text: a click on the empty pane must return before it writes a script without SQL.
    w->setOutText(QStringLiteral("kept"));
    QTest::mouseClick(w->txtSQLR1->viewport(), Qt::LeftButton, {}, w->txtSQLR1->viewport()->rect().center());
    EXPECT_EQ(w->outText(), QStringLiteral("kept"));
}

TEST_F(RowTest, SqlPaneClickWithoutATemplateUsesTheBuiltInText)
{
    frmCompare* w = load();
    w->show();
    g_.g().gv_CmpRow.AF_DBUSER = QStringLiteral("APP");
    // A folder holds the template's name: the template can be neither written nor read
    test::writeFile(g_.path(QStringLiteral("Config/4.Tuning/SQLText.Template.SQL/x")), "");
    // Writing the file x made a folder under the template's own name. With x removed the folder
    // remains and blocks both creating and opening the template.
    QFile::remove(g_.path(QStringLiteral("Config/4.Tuning/SQLText.Template.SQL/x")));
    w->txtSQLR1->setPlainText(QStringLiteral("select 1 from dual"));
    QTest::mouseClick(w->txtSQLR1->viewport(), Qt::LeftButton, {}, w->txtSQLR1->viewport()->rect().center());
    EXPECT_EQ(w->outText(), compare::builtinTestScript(QStringLiteral("select 1 from dual"), QStringLiteral("APP")));
    // The built-in script is used for this click but not kept as the template, so sqlTemplate()
    // still says that none was loaded.
    EXPECT_TRUE(w->sqlTemplate().isEmpty());
}

TEST_F(RowTest, CtrlShiftFFormatsEitherPane)
{
    frmCompare* w = load();
    w->show();
    const QString sql = QStringLiteral("select a, b from t where x = 1 and y = 2");
    // The expected text comes from the formatter itself; the test covers the key handling and not
    // the layout rules.
    const QString formatted = mdSQL::f_SQLFormat(sql, 0, false, false);
    // If the formatter left this statement alone, the checks below would pass without any
    // formatting having taken place.
    ASSERT_NE(formatted, sql);
    for (QTextEdit* box : {w->txtSQLR1, w->txtOut}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setPlainText(sql);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // The formatted text has CRLF line ends and the pane gives back bare line feeds, hence
        // plain().
        EXPECT_EQ(plain(box), formatted);
        EXPECT_EQ(g_.g().gv_PopTextBox.data(), box);
    }
    // A blank pane is left alone
    w->txtOut->setPlainText(QStringLiteral("   "));
    // Three blanks are not an empty string, so this shows that the content is trimmed before it is
    // judged; formatting would have changed or removed them.
    QTest::keyClick(w->txtOut, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->txtOut->toPlainText(), QStringLiteral("   "));
}

TEST_F(RowTest, RightClickOnAPaneOpensTheTextPopup)
{
    frmCompare* w = load();
    w->show();
    for (QTextEdit* box : {w->txtSQLR1, w->txtOut}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QMenu* shown = nullptr;
        // The popup menu runs its own event loop and holds up mouseClick() until it closes. The
        // timer must therefore be queued before the click: it fires inside that loop, notes the
        // menu and closes it. Without it the test would hang.
        QTimer::singleShot(0, [&shown] {
            shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (shown) shown->close();
        });
        QTest::mouseClick(box->viewport(), Qt::RightButton, {}, box->viewport()->rect().center());
        // Comparing the pointer after the close is fine because the menu belongs to frmMenu1 and
        // outlives the popup.
        EXPECT_EQ(shown, frmMenu1::instance()->mnuTxtOut);
        // The menu's actions find the pane and the form they work on through these globals, so
        // both must name the place of the click.
        EXPECT_EQ(g_.g().gv_PopTextBox.data(), box);
        EXPECT_EQ(g_.g().gv_PopForm.data(), w);
    }
}

TEST_F(RowTest, RunTimeSqlView)
{
    frmCompare* w = load();
    // The quote in the capture id again separates the bound value from the literal shown in the
    // output pane.
    g_.g().gv_CmpRow.AF_CAPTURE_ID = QStringLiteral("c'7");
    const QString pattern = QStringLiteral("^SELECT SQL_FULLTEXT, TMP_VC1 BIND_VALUE FROM QXM\\.QXM\\$SQL_RUN T");
    // No row: the statement in the output pane, with the id as a literal
    cn_->onPattern(pattern).rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("BIND_VALUE")}, {}).once();
    w->s_GetRunTmSQL();
    // The message says that there are no results.
    EXPECT_EQ(trap_.last(), u("결과 건수가 없습니다."));
    // The pane gets a statement that can be run by itself, with the id as a quoted literal, so c'7
    // becomes 'c''7'. The statement really sent carries the plain value as a bind parameter, as
    // checked below.
    EXPECT_EQ(w->outText(), QStringLiteral("SELECT SQL_FULLTEXT, TMP_VC1 BIND_VALUE FROM QXM.QXM$SQL_RUN T WHERE T.CAPTURE_ID = 'c''7' AND ROWNUM = 1"));
    ASSERT_FALSE(cn_->statements().isEmpty());
    EXPECT_EQ(cn_->statements().last().params.value(0).value.toString(), QStringLiteral("c'7"));
    // existing() is null when no Log Monitor was created, so it is tested before isVisible(). A
    // hidden window is accepted too.
    EXPECT_FALSE(frmLOG::existing() && frmLOG::existing()->isVisible());
    // Failure: a message, no window
    cn_->onPattern(pattern).error(942, QStringLiteral("ORA-00942: table or view does not exist")).once();
    w->s_GetRunTmSQL();
    EXPECT_EQ(trap_.last(), QStringLiteral("942 - ORA-00942: table or view does not exist"));
    EXPECT_FALSE(frmLOG::existing() && frmLOG::existing()->isVisible());
    // A row: text and bind block in the Log Monitor
    cn_->onPattern(pattern).rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("BIND_VALUE")}, {{QStringLiteral("select :1 from dual"), QStringLiteral("5")}}).once();
    w->s_GetRunTmSQL();
    ASSERT_TRUE(frmLOG::existing());
    EXPECT_TRUE(frmLOG::existing()->isVisible());
    EXPECT_EQ(frmLOG::existing()->txtLog->toPlainText().replace(QStringLiteral("\n"), CRLF),
              compare::runTimeSqlText(QStringLiteral("select :1 from dual"), QStringLiteral("5")));
    // Without a repository: the login, nothing run
    g_.cn().rep.reset();
    w->s_GetRunTmSQL();
    // Reads the last login request. With an empty list value() gives a default value and the check
    // fails in the normal way, where a direct access would break off the run.
    EXPECT_EQ(logins.value(logins.size() - 1), QStringLiteral("R3"));
}

// ---- the row click on a listed grid

namespace {
// The order of these names is the order of the values listed() writes for a row, 27 of each. A
// column added here needs its value at the same place there.
const QStringList kListCols = QStringLiteral(
    "PRJ_NM BASE_SQL_ID BF_SQL_ID AF_SQL_ID SQL_LEN BF_ELAP_TM AF_ELAP_TM AF_ELAP_TM_PLAN BF_CPU_TM AF_CPU_TM "
    "BF_BUFF_GET AF_BUFF_GET AF_BUFF_GET_PLAN BF_DISK_RD AF_DISK_RD AF_DISK_RD_PLAN BF_EXECS TM_STOP EDIT_TRACE "
    "PLAN_CHECK SAME_PLAN TUNE_CHECK TUNE_STATUS EXEC_ID EXEC_TYPE AF_DBUSER AF_CAPTURE_ID").split(QLatin1Char(' '));

// Grid column 0 is not a data column, so list positions move up by one: BASE_SQL_ID has index 1
// and sits in column 2. A misspelt name gives -1 + 1 = 0 and silently points at column 0.
int colOf(const char* name) { return int(kListCols.indexOf(QLatin1String(name))) + 1; }

// One listed row, reduced to the values the tests vary. The defaults cover a plain number, a
// figure that needs rounding (1234.5), one that needs thousands separators (1234567) and a text
// that is no number (abc). The last three strings stay null unless a test sets them.
struct ListRow {
    QString elap = QStringLiteral("2000"), afElap = QStringLiteral("1500"), afElapPlan = QStringLiteral("1234.5");
    QString cpu = QStringLiteral("abc"), afCpu = QStringLiteral("777");
    QString afBuff = QStringLiteral("1234567"), samePlan, tuneStatus, execType;
};

class RowClickTest : public RowTest {
protected:
    // Runs the list query on scripted rows and returns the window ready for clicks. The row number
    // is part of the ids, so grid row 2 has b2, bf2, af2, e2 and cap2, and a check can tell which
    // row was loaded.
    frmCompare* listed(const QList<ListRow>& rows)
    {
        frmCompare* w = load();
        w->chkUsePrj->setChecked(false);
        // setChecked() emits no clicked() signal, so the handler is called by hand to bring the
        // window in line with the unticked box.
        w->chkUsePrj_Click();
        w->show();
        QList<QStringList> data;
        int i = 0;
        for (const ListRow& r : rows) {
            ++i;
            const QString n = QString::number(i);
            // The fixed length of 2000 is above the 990 limit, so a click on a listed row looks up
            // its text in the statement table with the kFull statement.
            data << QStringList{QStringLiteral("P1"), QStringLiteral("b") + n, QStringLiteral("bf") + n, QStringLiteral("af") + n,
                                QStringLiteral("2000"), r.elap, r.afElap, r.afElapPlan, r.cpu, r.afCpu,
                                QStringLiteral("10") + n, r.afBuff, QStringLiteral("99") + n, QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("STOP") + n, QStringLiteral("ALL"),
                                QStringLiteral("N"), r.samePlan, QStringLiteral("N"), r.tuneStatus, QStringLiteral("e") + n,
                                r.execType, QStringLiteral("APP"), QStringLiteral("cap") + n};
        }
        cn_->onPattern(QStringLiteral("^SELECT \\* FROM \\(\\r\\nSELECT \\r\\n")).rows(kListCols, data).once();
        w->optMkData[1]->setChecked(true);
        w->chkSO->setChecked(false);   // the list runs its query only without "script only"
        w->cmdDo_Click();
        // Ticked again, which is how the window starts. The tests on the row report and on the
        // empty list untick it themselves.
        w->chkSO->setChecked(true);
        return w;
    }
    // Grid rows are translated to view rows by viewRow(). The cell is scrolled into view before
    // its rectangle is taken, because a rectangle outside the viewport would send the click to the
    // wrong place or nowhere.
    QPoint cellCentre(frmCompare* w, int row, int col)
    {
        const QModelIndex idx = w->fgSQL->model()->index(w->fgSQL->viewRow(row), col);
        w->fgSQL->scrollTo(idx);
        return w->fgSQL->visualRect(idx).center();
    }
    void clickCell(frmCompare* w, int row, int col, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(w->fgSQL->viewport(), b, {}, cellCentre(w, row, col));
    }
};
} // namespace

// One click on each of three rows that differ in number format and SAME_PLAN, checking what it
// puts into the boxes, tooltips, panes, title and status bar.
TEST_F(RowClickTest, ClickFillsTheBoxesPanesAndOutput)
{
    ListRow a, b, c;
    b.elap = QStringLiteral("1234.5");
    b.samePlan = QStringLiteral("n");
    c.elap = QStringLiteral("abc");
    c.samePlan = QStringLiteral("N");
    c.afBuff = QStringLiteral("text");
    frmCompare* w = listed({a, b, c});
    struct Case { int row; const char *elapA, *panel2; bool same; };
    // BF_ELAP_TM is shown in seconds with up to three decimals: 2000 gives 2, 1234.5 gives 1.234
    // and abc gives an empty box. In these rows the same-plan box is cleared by a capital N, while
    // an empty value and a small n leave it ticked.
    const Case cases[] = {
        {1, "2", " AF_BUFF_GET : 1,234,567", true},
        {2, "1.234", " AF_BUFF_GET : 1,234,567", true},
        {3, "", " AF_BUFF_GET : text", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        const QString n = QString::number(k.row);
        // The hint pane is filled before each click, so finding it empty later shows that the text
        // of the row before does not stay on.
        w->txtHintProfR2->setPlainText(QStringLiteral("<outline/>"));
        cn_->onPattern(kFull).rows(kCols, {{QStringLiteral("select ") + n + QStringLiteral(" from dual"), QStringLiteral("b") + n, QString(), QString()}}).once();
        clickCell(w, k.row, colOf("AF_BUFF_GET"));
        // The panel names the clicked column and its value. A number gets thousands separators,
        // another text is shown unchanged.
        EXPECT_EQ(w->sbDebugPanel2->text(), QString::fromUtf8(k.panel2));
        EXPECT_EQ(w->txtElapTmA->text(), QString::fromUtf8(k.elapA));
        EXPECT_EQ(w->txtCPUTmA->text(), QString());   // "abc"
        // The TO-BE box shows the plan figure, 1234.5 / 1000 = 1.234, and its tooltip offers the
        // run figure, 1500 / 1000 = 1.5. The toggle button swaps the two, see
        // RunStatisticsDisplayAndTunerDefault.
        EXPECT_EQ(w->txtElapTmB->text(), QStringLiteral("1.234"));
        EXPECT_EQ(w->txtElapTmB->toolTip(), QStringLiteral("1.5 = Round(AF_ELAP_TM / 1000, 3) "));
        // The list has no plan column for CPU time, so the box is empty while the tooltip still
        // gives the run figure, 777 / 1000 = 0.777.
        EXPECT_EQ(w->txtCPUTmB->text(), QString());
        EXPECT_EQ(w->txtCPUTmB->toolTip(), QStringLiteral("0.777 = Round(AF_CPU_TM / 1000, 3) "));
        EXPECT_EQ(w->txtBuffGetsA->text(), QStringLiteral("10") + n);
        EXPECT_EQ(w->txtBuffGetsB->text(), QStringLiteral("99") + n);
        // The tooltip takes the value as listed, without the separators the status panel adds.
        EXPECT_EQ(w->txtBuffGetsB->toolTip(), (k.row == 3 ? QStringLiteral("text") : QStringLiteral("1234567")) + QStringLiteral(" = AF_BUFF_GET"));
        EXPECT_EQ(w->txtDiskReadsB->toolTip(), QStringLiteral("6 = AF_DISK_RD"));
        EXPECT_EQ(w->txtTmStop->text(), QStringLiteral("STOP") + n);
        EXPECT_EQ(w->txtEditTrace->text(), QStringLiteral("ALL"));
        EXPECT_EQ(w->txtExec_id->text(), QStringLiteral("e") + n);
        EXPECT_EQ(w->chkSamePlan->isChecked(), k.same);
        // the flag box was set as a load: the grid's SAME_PLAN cell is not marked
        EXPECT_FALSE(w->fgSQLGrid->textMatrix(k.row, colOf("SAME_PLAN")).endsWith(QLatin1Char('*')));
        EXPECT_EQ(plain(w->txtSQLR1), QStringLiteral("select ") + n + QStringLiteral(" from dual"));
        EXPECT_TRUE(w->txtHintProfR2->toPlainText().isEmpty());
        EXPECT_EQ(w->frTune->title(), u(" [ 튜닝 결과 적용 ] @ b") + n);
        EXPECT_EQ(w->sbDebug->currentMessage(), QStringLiteral(" Base SQL_ID = b") + n);
        EXPECT_EQ(w->fgSQLGrid->hiliteRow(), k.row);
        EXPECT_EQ(g_.g().gv_CmpRow.BASE_SQL_ID, QStringLiteral("b") + n);
        // "script only" (ticked at start) shows the row query log
        EXPECT_EQ(w->outText(), w->rowSQLLog());
        EXPECT_TRUE(w->rowSQLLog().startsWith(QStringLiteral("\r\n------------ Get SQLText -----------------\r\n")));
        EXPECT_TRUE(w->rowSQLLog().contains(QStringLiteral("  -- Bind Value : 'b") + n + QStringLiteral("'\r\n;")));
        // The grid must be usable again, with the cursor on the clicked row, once the click has
        // been handled.
        EXPECT_TRUE(w->fgSQL->isEnabled());
        EXPECT_EQ(w->fgSQLGrid->row(), k.row);
    }
}

TEST_F(RowClickTest, UseSqlTextUntickedRunsNoLookup)
{
    frmCompare* w = listed({ListRow(), ListRow()});
    w->chkUseSQL->setChecked(false);
    // With the box unticked no query runs, yet the pane is still emptied, so the text of one row
    // cannot stand beside the figures of another.
    w->txtSQLR1->setPlainText(QStringLiteral("old"));
    cn_->clearStatements();
    clickCell(w, 2, 1);
    EXPECT_TRUE(lookups().isEmpty());
    EXPECT_TRUE(w->txtSQLR1->toPlainText().isEmpty());
    EXPECT_EQ(g_.g().gv_CmpRow.BASE_SQL_ID, QStringLiteral("b2"));
}

TEST_F(RowClickTest, NoTableNameStopsBeforeTheLoaders)
{
    frmCompare* w = listed({ListRow(), ListRow()});
    // Without a table name the click ends with a message before the row is loaded. The SQL pane
    // and the row record therefore keep their old content, though the highlight has already moved
    // to the clicked row.
    w->txtMkTab->clear();
    w->txtSQLR1->setPlainText(QStringLiteral("kept"));
    cn_->clearStatements();
    clickCell(w, 2, 1);
    EXPECT_EQ(trap_.last(), u("Plan Text, Tuning Info.등 현행화 조회를 위한 테이블명을 입력해야 합니다."));
    EXPECT_TRUE(lookups().isEmpty());
    EXPECT_EQ(w->txtSQLR1->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(g_.g().gv_CmpRow.BASE_SQL_ID, QStringLiteral("b1"));   // the record of the listed row 1
    EXPECT_EQ(w->fgSQLGrid->hiliteRow(), 2);                          // the highlight has moved
    // The early return must leave the grid enabled as well.
    EXPECT_TRUE(w->fgSQL->isEnabled());
}

TEST_F(RowClickTest, HeaderRowAndEmptyGrid)
{
    frmCompare* w = listed({ListRow(), ListRow()});
    w->txtSQLR1->setPlainText(QStringLiteral("kept"));
    // The cursor is put on the header row directly and the handler called by hand, since a mouse
    // click in the viewport hits a data cell.
    w->fgSQLGrid->setRow(0);
    w->fgSQLGrid->setCol(colOf("BF_SQL_ID"));
    cn_->clearStatements();
    w->fgSQL_Click();
    // In the header row the cell's value is the column caption, so name and value are the same.
    // The panel is still filled, but no row is loaded.
    EXPECT_EQ(w->sbDebugPanel2->text(), QStringLiteral(" BF_SQL_ID : BF_SQL_ID"));
    EXPECT_EQ(w->txtSQLR1->toPlainText(), QStringLiteral("kept"));
    EXPECT_TRUE(lookups().isEmpty());

    // An empty list: the output pane is emptied and nothing else happens
    cn_->onPattern(QStringLiteral("^SELECT \\* FROM \\(\\r\\nSELECT \\r\\n")).rows(kListCols, {}).once();
    // cmdDo_Click() sends the list query only while this box is unticked; left ticked, the grid
    // would keep its two rows.
    w->chkSO->setChecked(false);
    w->cmdDo_Click();
    w->setOutText(QStringLiteral("x"));
    w->fgSQL_Click();
    EXPECT_TRUE(w->outText().isEmpty());
    // The title has lost the "@" and row id that a loaded row adds.
    EXPECT_EQ(w->frTune->title(), u(" [ 튜닝 결과 적용 ] "));
}

TEST_F(RowClickTest, ArrowCopyAndFindKeys)
{
    QList<ListRow> rows;
    for (int i = 0; i < 9; ++i) rows << ListRow();
    frmCompare* w = listed(rows);
    grid::FlexGrid* g = w->fgSQLGrid;
    // Nine listed rows make twelve grid rows: the header, the nine rows and two more. Rows 10 and
    // 11 thus lie below the listed data, and the row numbers used next depend on this count.
    ASSERT_EQ(g->rows(), 12);
    // Down on row 10 (the last but one): the click runs for row 10, which becomes the top row
    g->setTopRow(11);
    // Asking for row 11 and reading the value back gives the highest top row the grid allows at
    // its present height, whatever the font or screen.
    const int lastTop = g->topRow();   // the grid keeps its last rows in view
    // The grid must be able to scroll; if everything fitted, the top row would be the same before
    // and after the key.
    ASSERT_GT(lastTop, 1);
    g->setRow(10);
    g->setCol(1);
    g->setTopRow(1);
    w->fgSQL->setFocus();
    // The key pressed here is Up. The click handling works on row 10, the row being left, and
    // afterwards the cursor moves to 9. That is why highlight and cursor differ.
    QTest::keyClick(w->fgSQL, Qt::Key_Up);
    EXPECT_EQ(g->hiliteRow(), 10);
    // Row 10 cannot reach the very top, so the grid stops at its highest top row.
    EXPECT_EQ(g->topRow(), lastTop);
    EXPECT_EQ(g->row(), 9);
    // Down on row 3: the click acts on row 3, the cursor moves on
    g->setRow(3);
    QTest::keyClick(w->fgSQL, Qt::Key_Down);
    EXPECT_EQ(g_.g().gv_CmpRow.BASE_SQL_ID, QStringLiteral("b3"));

    // Ctrl+C: the selection without the header
    g->setSelection(1, colOf("BASE_SQL_ID"), 2, colOf("BF_SQL_ID"));
    QTest::keyClick(w->fgSQL, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), mdGrid::copyText(*g, 0));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("b1\tbf1")));
    // Copying notes the grid in gv_CurGrid. The global is emptied before the next key so that its
    // value there can come from Ctrl+F alone.
    EXPECT_EQ(g_.g().gv_CurGrid.data(), g);

    // Ctrl+F: the find dialog on the grid
    g_.g().gv_CurGrid = nullptr;
    QTest::keyClick(w->fgSQL, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(frmSearch::exists());
    EXPECT_TRUE(frmSearch::instance()->isVisible());
    EXPECT_EQ(frmSearch::instance()->lblMode->text(), QStringLiteral("GRID"));
    EXPECT_EQ(g_.g().gv_CurGrid.data(), g);
    // The search dialog is not part of the compare window, so it is removed here and does not stay
    // open for later tests.
    delete frmSearch::instance();
}

TEST_F(RowClickTest, GridPopupItems)
{
    ListRow done, run, plain;
    done.tuneStatus = QStringLiteral("Completed (tuned)");
    run.execType = QStringLiteral("[REAL]");
    frmCompare* w = listed({done, run, plain});
    frmMenu1* m = frmMenu1::instance();
    // A completed row (1) keeps its values: the toggle is there but disabled; statistics, makers and
    // reports stay usable on it.
    struct Case { int row; const char* col; bool tog; const char* togCaption; bool togEnabled; bool runEnabled; };
    // togCaption and togEnabled are compared just where tog is true; in the other cases their
    // values have no effect. The toggle needs a check column such as TUNE_CHECK, and the run-time
    // item needs a run type, which row 2 alone has.
    const Case cases[] = {
        {3, "TUNE_CHECK", true, "Toggle Value to 'Y' (&T)", true, false},
        {3, "BF_SQL_ID", false, "", true, false},
        {2, "PRJ_NM", false, "", true, true},
        {1, "PRJ_NM", false, "", false, false},
        {1, "TUNE_CHECK", true, "Toggle Value to 'Y' (&T)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The left click comes first because the menu is set up from the loaded row and the
        // current cell, not from the place of the right click.
        clickCell(w, c.row, colOf(c.col));
        bool shown = false, togVisible = false, togEnabled = false, profVisible = false, statsEnabled = false,
             reportEnabled = false, runEnabled = false;
        QString togText, runText;
        // The states are read while the menu is open, since visibility and captions are prepared
        // for each popup. The closing call at the end lets the right click return.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = menu == m->mnufgSQL;
            togVisible = m->item(QStringLiteral("mnuTogVal"))->isVisible();
            togText = m->item(QStringLiteral("mnuTogVal"))->text();
            togEnabled = m->item(QStringLiteral("mnuTogVal"))->isEnabled();
            reportEnabled = m->item(QStringLiteral("mnuMkTRptRow"))->isEnabled() && m->item(QStringLiteral("mnuMkTRptAll"))->isEnabled()
                            && m->item(QStringLiteral("mnuMkProfile"))->isEnabled() && m->item(QStringLiteral("mnuMkPTD"))->isEnabled();
            profVisible = m->item(QStringLiteral("mnuMkProfile"))->isVisible() && m->item(QStringLiteral("mnuMkPTD"))->isVisible();
            statsEnabled = m->item(QStringLiteral("mnuSQLStats"))->isEnabled();
            runEnabled = m->item(QStringLiteral("mnuViewRunTmSQL"))->isEnabled();
            runText = m->item(QStringLiteral("mnuViewRunTmSQL"))->text();
            if (menu) menu->close();
        });
        clickCell(w, c.row, colOf(c.col), Qt::RightButton);
        EXPECT_TRUE(shown);
        EXPECT_EQ(togVisible, c.tog);
        if (c.tog) {
            // listed() gives TUNE_CHECK the value N, so the item offers the opposite, Y.
            EXPECT_EQ(togText, QString::fromUtf8(c.togCaption));
            EXPECT_EQ(togEnabled, c.togEnabled);
        }
        EXPECT_TRUE(profVisible);
        EXPECT_TRUE(statsEnabled);
        EXPECT_TRUE(reportEnabled);
        EXPECT_EQ(runEnabled, c.runEnabled);
        EXPECT_EQ(runText, QStringLiteral("View Runtime SQLText / Bind"));
    }
    // A right click on another row pops up for the row loaded last; the cursor stays
    clickCell(w, 3, colOf("PRJ_NM"));
    QTimer::singleShot(0, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
    });
    // Row 3 stays current although the click lands on row 1, so the actions of the menu work on
    // b3.
    clickCell(w, 1, 0, Qt::RightButton);
    EXPECT_EQ(w->fgSQLGrid->row(), 3);
    EXPECT_EQ(g_.g().gv_CmpRow.BASE_SQL_ID, QStringLiteral("b3"));
    EXPECT_FALSE(m->item(QStringLiteral("mnuTogVal"))->isVisible());   // the current cell, PRJ_NM, decides
    // Other popups stay usable after a completed row
    EXPECT_TRUE(m->mnuTxtOut->isEnabled());
    EXPECT_TRUE(m->item(QStringLiteral("mnuPopWin1"))->isEnabled());
}

// The run-time item names the text it shows for tuned and revised runs; for any other run type it keeps
// what it said on the popup before, and a row without a run type resets it.
TEST_F(RowClickTest, RunTimeItemKeepsThePreviousCaptionForOtherRunTypes)
{
    ListRow tuned, revised, other, none;
    tuned.execType = QStringLiteral("TUNE_SQL #2");
    revised.execType = QStringLiteral("REVISE_SQL");
    other.execType = QStringLiteral("[REAL]");
    // The order of the rows is the test: each run type of another kind follows one that set the
    // caption, and the row without a type stands before the last one.
    frmCompare* w = listed({tuned, other, revised, other, none, other});
    frmMenu1* m = frmMenu1::instance();
    // Row 2 repeats the TUNE_SQL caption of row 1 and row 4 the REVISE_SQL caption of row 3. Row 5
    // resets it, so row 6, with the same run type as rows 2 and 4, shows the plain caption.
    // Running these cases in another order changes the expected texts.
    const struct { int row; const char* caption; bool enabled; } cases[] = {
        {1, "View Runtime SQLText / Bind (TUNE_SQL)", true},   {2, "View Runtime SQLText / Bind (TUNE_SQL)", true},
        {3, "View Runtime SQLText / Bind (REVISE_SQL)", true}, {4, "View Runtime SQLText / Bind (REVISE_SQL)", true},
        {5, "View Runtime SQLText / Bind", false},              {6, "View Runtime SQLText / Bind", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Loads the row by left click, as its run type decides caption and state of the item in
        // the menu that follows.
        clickCell(w, c.row, colOf("PRJ_NM"));
        QString text;
        bool enabled = false, shown = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = menu == m->mnufgSQL;
            text = m->item(QStringLiteral("mnuViewRunTmSQL"))->text();
            enabled = m->item(QStringLiteral("mnuViewRunTmSQL"))->isEnabled();
            if (menu) menu->close();
        });
        clickCell(w, c.row, colOf("PRJ_NM"), Qt::RightButton);
        EXPECT_TRUE(shown);
        EXPECT_EQ(text, QString::fromUtf8(c.caption));
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(RowClickTest, TestKeyCountsTheControls)
{
    frmCompare* w = listed({ListRow()});
    // The key combination is delivered through the window, so the window is made active first.
    QApplication::setActiveWindow(w);
    QTest::keyClick(w->txtMkTab, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(trap_.texts.isEmpty());
    bool ok = false;
    // The count arrives as the text of a message. toInt() gives 0 for a text that is no number,
    // and ok tells that apart. The limit is a lower bound, so adding controls does not break the
    // test.
    EXPECT_GT(trap_.last().toInt(&ok), 200);
    EXPECT_TRUE(ok);
}

TEST_F(RowClickTest, ViewerOpensOnTheRowAndGetsItsTextHere)
{
    frmCompare* w = listed({ListRow(), ListRow()});
    clickCell(w, 2, 1);
    w->mnuViewSQLAll->trigger();
    frmSQLPopUp* v = frmSQLPopUp::existing();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isVisible());
    // The viewer opens with the TO-BE id of the loaded row, af2, not with its base id b2.
    EXPECT_EQ(v->txtSQL_ID->text(), QStringLiteral("af2"));
    // With the other sections switched off, the button asks for the SQL text of one side, and the
    // answer scripted below is enough.
    for (QCheckBox* c : {v->chkStats, v->chkPlan, v->chkProfile, v->chkBind}) c->setChecked(false);
    v->chkText->setChecked(true);
    v->chkASIS->setChecked(true);
    v->chkTOBE->setChecked(false);
    cn_->clearStatements();
    cn_->onPattern(kPopup).rows(kCols, {{QStringLiteral("select 2 from dual"), QStringLiteral("af2"), QStringLiteral("select 2 from dual x"), QString()}}).once();
    QTest::mouseClick(v->cmdGetTStats, Qt::LeftButton);
    ASSERT_FALSE(lookups().isEmpty());
    EXPECT_EQ(lookups().first().params.value(0).value.toString(), QStringLiteral("af2"));
    // The viewer shows the text made by the compare window's popup lookup, with the same headings
    // and the same N/A line for the missing tuned text.
    EXPECT_TRUE(v->outputText().contains(QStringLiteral("---- [ Revise SQL ] --------\r\nselect 2 from dual x\r\n")));
    EXPECT_TRUE(v->outputText().contains(QStringLiteral("---- [ Tune SQL ] --------\r\n-- [ N/A ] \r\n")));
    delete v;
}

namespace {
// The kinds of the statements a row click sent, in order, repeats joined
QStringList kinds(const QList<test::Sent>& sent)
{
    QStringList k;
    // Statements are sorted by a word typical of their loader, and the first match counts. The SQL
    // test stands first and also catches the fallback, so a lookup that finds nothing still gives
    // a single SQL entry.
    for (const test::Sent& s : sent) {
        QString kind;
        if (s.sql.contains(QLatin1String("INDEX_RS_ASC"))) kind = QStringLiteral("SQL");
        else if (s.sql.contains(QLatin1String("QXM$SQL_BIND"))) kind = QStringLiteral("BIND");
        else if (s.sql.contains(QLatin1String("outline_data"))) kind = QStringLiteral("HINT");
        else if (s.sql.contains(QLatin1String("executions_t2"))) kind = QStringLiteral("TUNE");
        else if (s.sql.contains(QLatin1String("bf_plan")) || s.sql.contains(QLatin1String("qxm$sql_plan"))) kind = QStringLiteral("PLAN");
        else continue;
        // Just neighbours are joined. A loader that ran again after another one would appear twice
        // and break the expected order.
        if (k.isEmpty() || k.last() != kind) k << kind;
    }
    return k;
}
} // namespace

TEST_F(RowClickTest, LoadersRunInOrderUnderTheirBoxes)
{
    frmCompare* w = listed({ListRow(), ListRow()});
    struct Case { bool sql, bind, sp, plan; const char* kinds; };
    // The expected order is text, binds, hints, plan, tuning data. Clearing a box drops its own
    // entry and leaves the others in place. TUNE is there in each case, as none of the four boxes
    // controls it.
    const Case cases[] = {
        {true, true, true, true, "SQL BIND HINT PLAN TUNE"},
        {false, true, true, true, "BIND HINT PLAN TUNE"},
        {true, false, false, true, "SQL PLAN TUNE"},
        {true, true, true, false, "SQL BIND HINT TUNE"},
        {false, false, false, false, "TUNE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        w->chkUseSQL->setChecked(c.sql);
        w->chkUseBind->setChecked(c.bind);
        w->chkUseSP->setChecked(c.sp);
        w->chkUsePlan->setChecked(c.plan);
        cn_->clearStatements();
        // No answers are scripted for these clicks: what matters is which statements are sent, and
        // a loader without a result must not stop those after it.
        clickCell(w, 2, 1);
        EXPECT_EQ(kinds(cn_->statements()).join(QLatin1Char(' ')), QString::fromUtf8(c.kinds));
    }
}

TEST_F(RowClickTest, RowReportWithoutScriptOnly)
{
    frmCompare* w = listed({ListRow(), ListRow()});
    // Without "script only" the row report takes the output pane
    w->chkSO->setChecked(false);
    clickCell(w, 2, 1);
    // The heading belongs to the report, so finding it shows that the pane holds more than the log
    // of the lookup.
    EXPECT_TRUE(w->outText().contains(QStringLiteral("[[ ROW INFO. ]]")));
}

TEST_F(RowClickTest, RunStatisticsDisplayAndTunerDefault)
{
    frmCompare* w = listed({ListRow(), ListRow()});
    // The TO-BE boxes show the run figures while the toggle offers the plan figures
    w->cmdToggleVal->setText(QStringLiteral("Toggle to Plan Stats"));
    g_.g().gv_DefTuner = QStringLiteral("KIM");
    clickCell(w, 2, 1);
    EXPECT_EQ(w->txtElapTmB->text(), QStringLiteral("1.5"));
    // Box and tooltip have changed places compared with the plan display: 1.5 is now in the box
    // and 1.234 in the tooltip.
    EXPECT_EQ(w->txtElapTmB->toolTip(), QStringLiteral("1.234 = Round(AF_ELAP_TM_PLAN / 1000, 3)"));
    EXPECT_EQ(w->txtTunerNm->text(), QStringLiteral("KIM"));
    // Without a default tuner: the computer's name
    w->cmdToggleVal->setText(QStringLiteral("Toggle to SQL Stats"));
    g_.g().gv_DefTuner.clear();
    g_.g().gv_ComputerName = QStringLiteral("PC01");
    clickCell(w, 1, 1);
    EXPECT_EQ(w->txtElapTmB->text(), QStringLiteral("1.234"));
    EXPECT_EQ(w->txtTunerNm->text(), QStringLiteral("PC01"));
}

TEST_F(RowClickTest, ColumnValueViewFollowsTheClickedRow)
{
    frmCompare* w = listed({ListRow(), ListRow()});
    clickCell(w, 2, 1);
    w->mnuViewAllColVal_Click();
    ASSERT_TRUE(frmLOG::existing());
    // Must hold before the next click, or the change to b1 would prove nothing.
    ASSERT_TRUE(frmLOG::existing()->txtLog->toPlainText().contains(QStringLiteral("[ BASE_SQL_ID ] b2")));
    clickCell(w, 1, 1);
    EXPECT_TRUE(frmLOG::existing()->txtLog->toPlainText().contains(QStringLiteral("[ BASE_SQL_ID ] b1")));
    // Another text in the Log Monitor is left alone; so is a hidden window
    frmLOG::s_ShowText(QStringLiteral("select 1 from dual"));
    // The refresh depends on the Log Monitor still showing the column values. A text put there by
    // something else must not be overwritten by a row click.
    clickCell(w, 2, 1);
    EXPECT_EQ(frmLOG::existing()->txtLog->toPlainText(), QStringLiteral("select 1 from dual"));
    // Shows the column values again, now for b2, the row clicked last.
    w->mnuViewAllColVal_Click();
    frmLOG::existing()->hide();
    // b2 remaining in the hidden window shows that the click on row 1 did not refresh it.
    clickCell(w, 1, 1);
    EXPECT_TRUE(frmLOG::existing()->txtLog->toPlainText().contains(QStringLiteral("[ BASE_SQL_ID ] b2")));
}
