// Row click on the compare grid, the row's SQL text and the SQL and output panes, on a scripted repository.
#include "compare/frmCompare.h"

#include "compare/RowSql.h"

#include "app/Hooks.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"
#include "repository/frmMenu1.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QApplication>
#include <QCheckBox>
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
QString u(const char* s) { return QString::fromUtf8(s); }
const QString CRLF = QStringLiteral("\r\n");

QString plain(const QTextEdit* t) { return t->toPlainText().replace(QStringLiteral("\n"), CRLF); }

class RowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_.g().gv_RepOwner = QStringLiteral("QXM");
        g_.g().gv_KeywordColor = false;
        g_.g().gv_ConfigDir = g_.path(QStringLiteral("Config"));
        g_.g().gv_BaseDir = g_.dir();
        g_.cn().rep = cn_;
        saved_ = app::hooks();
        app::hooks().openLogin = [this](const QString& role, QWidget*) { logins << role; };
        cn_->onPattern(QStringLiteral("DBA_TABLES")).rows({QStringLiteral("C")}, {{QStringLiteral("1")}});
        for (const char* f : {"AddCon.Creation.SQL", "AddCon.Select.SQL"})
            test::writeFile(g_.path(QStringLiteral("Config/4.Tuning/") + QLatin1String(f)), "--  AND 1 = 1\r\n");
    }
    void TearDown() override
    {
        if (frmLOG::existing()) delete frmLOG::existing();
        if (frmCompare::exists()) delete frmCompare::instance();
        app::hooks() = saved_;
    }
    frmCompare* load()
    {
        frmCompare* w = frmCompare::instance();
        w->mv_TabOwner = QStringLiteral("TUNER");
        w->mv_TabNm = QStringLiteral("QXM$WORK");
        return w;
    }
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
        for (const test::Sent& s : cn_->statements())
            if (s.sql.contains(QLatin1String("INDEX_RS_ASC")) || s.sql.contains(QLatin1String("QXM$SQL_RUN"))) l << s;
        return l;
    }

    test::ScopedGlobals g_;
    std::shared_ptr<test::ScriptedConnection> cn_ = std::make_shared<test::ScriptedConnection>();
    test::MessageTrap trap_;
    app::Hooks saved_;
    QStringList logins;
};

compare::LookupNames names()
{
    compare::LookupNames n;
    n.repOwner = QStringLiteral("QXM");
    return n;
}

const QStringList kCols{QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("REVISE_SQL"), QStringLiteral("TUNE_SQL")};
const QString kFull = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_FULLTEXT, SQL_ID, '', ''");
const QString kShort = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_TEXT, BF_SQL_ID");
const QString kPopup = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_FULLTEXT, SQL_ID, REVISE_SQL, TUNE_SQL");
const QString kFallback = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_FULLTEXT, SQL_ID FROM ");
} // namespace

TEST_F(RowTest, ClickReadsTheTableByLengthAndLogsTheStatement)
{
    frmCompare* w = load();
    struct Case { const char* len; const QString* pattern; const char* table; };
    const Case cases[] = {{"", &kFull, "QXM.QXM$SQL"}, {"990", &kShort, "TUNER.QXM$WORK"}, {"991", &kFull, "QXM.QXM$SQL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        cn_->onPattern(*c.pattern).rows(kCols, {{QStringLiteral("select a\r\nfrom t where x = 'q'"), QStringLiteral("s1"), QString(), QString()}}).once();
        cn_->clearStatements();
        row(QStringLiteral("b'1"), QString::fromUtf8(c.len));
        w->f_GetSQL(QStringLiteral("CLICK"));
        const QList<test::Sent> sent = lookups();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].sql.contains(QStringLiteral("FROM ") + QString::fromUtf8(c.table) + QStringLiteral(" T ")));
        ASSERT_EQ(sent[0].params.size(), 1);
        EXPECT_EQ(sent[0].params[0].value.toString(), QStringLiteral("b'1"));
        EXPECT_EQ(plain(w->txtSQLR1), QStringLiteral("select a\r\nfrom t where x = 'q'"));
        EXPECT_EQ(w->mv_RowSQLLog, CRLF + QStringLiteral("------------ Get SQLText -----------------") + CRLF + sent[0].sql
                                       + QStringLiteral("  -- Bind Value : 'b''1'\r\n;"));
        EXPECT_TRUE(w->mv_RowSQLLog.contains(QStringLiteral(":SQLID")));
    }
}

TEST_F(RowTest, ClickFailureIsReportedAndLogged)
{
    frmCompare* w = load();
    row(QStringLiteral("b1"), QString());
    w->txtSQLR1->clear();
    cn_->onPattern(kFull).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    w->f_GetSQL(QStringLiteral("CLICK"));
    EXPECT_EQ(w->sbDebugPanel2->text(), QStringLiteral("Get SQLTEXT : 942 : ORA-00942: table or view does not exist"));
    EXPECT_EQ(w->mv_RowErrLog, QStringLiteral("\r\n------------ Get SQLText -----------------\r\n942 : ORA-00942: table or view does not exist"));
    EXPECT_TRUE(w->mv_RowSQLLog.endsWith(QStringLiteral("  -- Bind Value : 'b1'\r\n;")));
    EXPECT_TRUE(w->txtSQLR1->toPlainText().isEmpty());
    EXPECT_FALSE(g_.g().gv_PopupTobeRun);   // a failure makes no fallback
    EXPECT_EQ(lookups().size(), 1);
}

// A TO-BE SQL_ID missing from the statement table: its AS-IS statement through the run table, once per
// lookup, so a second row click after a fallback still finds its text.
TEST_F(RowTest, FallbackOncePerLookup)
{
    frmCompare* w = load();
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        const QString text = QStringLiteral("select %1 from dual").arg(turn);
        cn_->onPattern(kFull).rows(kCols, {}).once();
        cn_->onPattern(kFallback).rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID")}, {{text, QStringLiteral("as1")}}).once();
        cn_->clearStatements();
        row(QStringLiteral("tobe%1").arg(turn), QString());
        w->txtSQLR1->clear();
        w->f_GetSQL(QStringLiteral("CLICK"));
        const QList<test::Sent> sent = lookups();
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[1].sql, compare::sqlFallbackStatement(names(), compare::LookupKey::SqlId));
        EXPECT_EQ(sent[1].params[0].value.toString(), QStringLiteral("tobe%1").arg(turn));
        EXPECT_EQ(plain(w->txtSQLR1), text);
        EXPECT_TRUE(g_.g().gv_PopupTobeRun);
        // The log names the statement last run
        EXPECT_TRUE(w->mv_RowSQLLog.contains(QStringLiteral("(SELECT BF_SQL_ID FROM QXM.QXM$SQL_RUN")));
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

TEST_F(RowTest, OutStringKeepsTheTextApart)
{
    frmCompare* w = load();
    row(QStringLiteral("b1"), QStringLiteral("2000"));
    w->txtSQLR1->setPlainText(QStringLiteral("pane"));
    cn_->onPattern(kFull).rows(kCols, {{QStringLiteral("select full from dual"), QStringLiteral("b1"), QString(), QString()}}).once();
    w->f_GetSQL(QStringLiteral("OUT_STRING"));
    EXPECT_EQ(w->mv_OutSQL, QStringLiteral("select full from dual"));
    EXPECT_EQ(w->txtSQLR1->toPlainText(), QStringLiteral("pane"));
    EXPECT_TRUE(w->mv_RowSQLLog.isEmpty());
    // A null text stays null; a failure or a missing row empties the output of the last lookup
    cn_->onPattern(kFull).rows(kCols, {{test::ScriptedConnection::nullText(), QStringLiteral("b1"), QString(), QString()}}).once();
    w->f_GetSQL(QStringLiteral("OUT_STRING"));
    EXPECT_TRUE(w->mv_OutSQL.isNull());
    w->mv_OutSQL = QStringLiteral("old");
    cn_->onPattern(kFull).error(1013, QStringLiteral("ORA-01013: user requested cancel of current operation")).once();
    w->f_GetSQL(QStringLiteral("OUT_STRING"));
    EXPECT_TRUE(w->mv_OutSQL.isEmpty());
    EXPECT_TRUE(w->sbDebugPanel2->text().isEmpty());
    EXPECT_TRUE(w->mv_RowErrLog.isEmpty());
}

TEST_F(RowTest, PopupKeysSectionsAndLog)
{
    load();
    auto& g = g_.g();
    struct Case { const char *sql, *cap, *exec, *where, *value; };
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
        g.gv_PopupSqlIdLabel = g.gv_CurSqlId;
        cn_->onPattern(kPopup).rows(kCols, {{QStringLiteral("select 1 from dual"), QStringLiteral("found1"), QString(), QStringLiteral("select /*+ x */ 1 from dual")}}).once();
        cn_->clearStatements();
        QString side = QStringLiteral("ASIS");
        const QString text = app::hooks().compare.f_GetSQL(QStringLiteral("POPUP"), side);
        const QList<test::Sent> sent = lookups();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].sql.endsWith(QString::fromUtf8(c.where) + CRLF));
        EXPECT_EQ(sent[0].params[0].value.toString(), QString::fromUtf8(c.value));
        EXPECT_EQ(g.gv_SQLAllText, sent[0].sql);
        EXPECT_EQ(text, QStringLiteral("---- [ Original SQL ] --------\r\nselect 1 from dual\r\n\r\n---- [ Revise SQL ] --------\r\n"
                                       "-- [ N/A ] \r\n\r\n---- [ Tune SQL ] --------\r\nselect /*+ x */ 1 from dual\r\n"));
        EXPECT_EQ(g.gv_PopupSqlIdLabel, QStringLiteral("found1 | ") + g.gv_CurSqlId);
    }
    // The TO-BE side keeps the label; ASIS_ONLY gives the text alone
    g.gv_CurSqlId = QStringLiteral("s2");
    g.gv_PopupSqlIdLabel = QStringLiteral("s2");
    cn_->onPattern(kPopup).rows(kCols, {{QStringLiteral("select 2 from dual"), QStringLiteral("s2"), QStringLiteral("r"), QStringLiteral("t")}});
    EXPECT_TRUE(frmCompare::instance()->f_GetSQL(QStringLiteral("POPUP"), QStringLiteral("TOBE")).contains(QStringLiteral("---- [ Revise SQL ] --------\r\nr\r\n")));
    EXPECT_EQ(g.gv_PopupSqlIdLabel, QStringLiteral("s2"));
    EXPECT_EQ(frmCompare::instance()->f_GetSQL(QStringLiteral("POPUP"), QStringLiteral("ASIS_ONLY")), QStringLiteral("select 2 from dual"));
}

TEST_F(RowTest, PopupFallbackAndFailure)
{
    frmCompare* w = load();
    auto& g = g_.g();
    g.gv_CurSqlId = QStringLiteral("tobe1");
    cn_->onPattern(kPopup).rows(kCols, {}).once();
    cn_->onPattern(kFallback).rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID")}, {{QStringLiteral("select o from dual"), QStringLiteral("as1")}}).once();
    const QString text = w->f_GetSQL(QStringLiteral("POPUP"), QStringLiteral("TOBE"));
    EXPECT_TRUE(g.gv_PopupTobeRun);
    EXPECT_EQ(text, QStringLiteral("---- [ Original SQL ] --------\r\nselect o from dual\r\n\r\n---- [ Revise SQL ] --------\r\n"
                                   "-- [ N/A ] \r\n\r\n---- [ Tune SQL ] --------\r\n-- [ N/A ] \r\n"));
    EXPECT_TRUE(g.gv_SQLAllText.startsWith(QStringLiteral("SELECT /*+ INDEX_RS_ASC(T (SQL_ID)) */ SQL_FULLTEXT, SQL_ID FROM QXM.QXM$SQL T ")));

    cn_->onPattern(kPopup).error(942, QStringLiteral("ORA-00942: table or view does not exist")).once();
    EXPECT_TRUE(w->f_GetSQL(QStringLiteral("POPUP"), QStringLiteral("ASIS")).isEmpty());
    EXPECT_TRUE(g.gv_SQLAllText.startsWith(QStringLiteral("-- Error : 942 - ORA-00942: table or view does not exist\r\nSELECT /*+ INDEX_RS_ASC")));
}

TEST_F(RowTest, SqlPaneClickWritesTheTestScript)
{
    frmCompare* w = load();
    w->show();
    g_.g().gv_CmpRow.AF_DBUSER = QStringLiteral("APP");
    const QString path = g_.path(QStringLiteral("Config/4.Tuning/SQLText.Template.SQL"));
    ASSERT_FALSE(QFile::exists(path));
    w->txtSQLR1->setPlainText(QStringLiteral("select 1 from dual"));
    QTest::mouseClick(w->txtSQLR1->viewport(), Qt::LeftButton, {}, w->txtSQLR1->viewport()->rect().center());
    // The missing template is written with the default text and used
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), compare::defaultSqlTemplate());
    f.close();
    EXPECT_EQ(w->outText(), compare::fillSqlTemplate(compare::defaultSqlTemplate(), QStringLiteral("select 1 from dual"), QStringLiteral("APP")));
    EXPECT_EQ(g_.g().gv_ApplyTextBox.data(), w->txtSQLR1);

    // An edited template is read again after the reload flag
    test::writeFile(path, "-- user @DbUser@\r\n@sqltext@");
    w->mv_TplReload = true;
    QTest::mouseClick(w->txtSQLR1->viewport(), Qt::LeftButton, {}, w->txtSQLR1->viewport()->rect().center());
    EXPECT_EQ(w->outText(), QStringLiteral("-- user APP\r\nselect 1 from dual\r\n;\r\n"));

    // An empty pane leaves the output pane as it was
    w->txtSQLR1->clear();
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
    QFile::remove(g_.path(QStringLiteral("Config/4.Tuning/SQLText.Template.SQL/x")));
    w->txtSQLR1->setPlainText(QStringLiteral("select 1 from dual"));
    QTest::mouseClick(w->txtSQLR1->viewport(), Qt::LeftButton, {}, w->txtSQLR1->viewport()->rect().center());
    EXPECT_EQ(w->outText(), compare::builtinTestScript(QStringLiteral("select 1 from dual"), QStringLiteral("APP")));
    EXPECT_TRUE(w->mv_SqlTemplate.isEmpty());
}

TEST_F(RowTest, CtrlShiftFFormatsEitherPane)
{
    frmCompare* w = load();
    w->show();
    const QString sql = QStringLiteral("select a, b from t where x = 1 and y = 2");
    const QString formatted = mdSQL::f_SQLFormat(sql, 0, false, false);
    ASSERT_NE(formatted, sql);
    for (QTextEdit* box : {w->txtSQLR1, w->txtOut}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setPlainText(sql);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(plain(box), formatted);
        EXPECT_EQ(g_.g().gv_PopTextBox.data(), box);
    }
    // A blank pane is left alone
    w->txtOut->setPlainText(QStringLiteral("   "));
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
        QTimer::singleShot(0, [&shown] {
            shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (shown) shown->close();
        });
        QTest::mouseClick(box->viewport(), Qt::RightButton, {}, box->viewport()->rect().center());
        EXPECT_EQ(shown, frmMenu1::instance()->mnuTxtOut);
        EXPECT_EQ(g_.g().gv_PopTextBox.data(), box);
        EXPECT_EQ(g_.g().gv_PopForm.data(), w);
    }
}

TEST_F(RowTest, RunTimeSqlView)
{
    frmCompare* w = load();
    g_.g().gv_CmpRow.AF_CAPTURE_ID = QStringLiteral("c'7");
    const QString pattern = QStringLiteral("^SELECT SQL_FULLTEXT, TMP_VC1 BIND_VALUE FROM QXM\\.QXM\\$SQL_RUN T");
    // No row: the statement in the output pane, with the id as a literal
    cn_->onPattern(pattern).rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("BIND_VALUE")}, {}).once();
    w->s_GetRunTmSQL();
    EXPECT_EQ(trap_.last(), u("결과 건수가 없습니다."));
    EXPECT_EQ(w->outText(), QStringLiteral("SELECT SQL_FULLTEXT, TMP_VC1 BIND_VALUE FROM QXM.QXM$SQL_RUN T WHERE T.CAPTURE_ID = 'c''7' AND ROWNUM = 1"));
    ASSERT_FALSE(cn_->statements().isEmpty());
    EXPECT_EQ(cn_->statements().last().params.value(0).value.toString(), QStringLiteral("c'7"));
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
    EXPECT_EQ(logins.value(logins.size() - 1), QStringLiteral("R3"));
}
