/*
 * Checks the replay window's f_Validate by its return value, the message boxes it raises and the
 * query and connection pieces it leaves in the window's members. The fixture opens the window on a
 * scripted repository and fills one complete workload with connection rows R and T1, so a test
 * spoils or adds just the input it is about. Depending on the mode passed in, a pass returns "OK"
 * or the parameter text, and a failure returns "ERROR" after one message. Controls are set first,
 * their Click handlers are called where dependent controls matter, and trap.texts is cleared
 * between two validations whose messages are compared.
 */
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include "app/FormState.h"
#include "app/Globals.h"
#include "replay/frmReplay.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Counts the rounds in which a control was painted red.
class FlashWatch : public QObject {
public:
    // The filter takes no ownership. Qt drops it when this object is destroyed, so a watch on the
    // stack may end before the widget does.
    explicit FlashWatch(QWidget* w) { w->installEventFilter(this); }
    int reds = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The palette already holds the new colour when this event arrives, so the change back to
        // the normal colour is not counted: red, normal, red, normal gives 2. The cast holds
        // because the constructor accepts only widgets.
        if (e->type() == QEvent::PaletteChange
            && static_cast<QWidget*>(o)->palette().color(QPalette::Base) == QColor(Qt::red))
            ++reds;
        // The event goes on to the widget, so watching does not change how it paints.
        return false;
    }
};

class ReplayValidate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The former parser is kept for TearDown; lexer_ belongs to the fixture and must not stay
        // installed after it.
        prevParser_ = sqltext::setParser(&lexer_);
        rep = std::make_shared<test::ScriptedConnection>();
        // The connection has to be in place, with its answer scripted, before instance() builds
        // the window, because loading reads the project list through it.
        sg.cn().rep = rep;
        sg.g().gv_RepOwner = QStringLiteral("QXM");
        rep->on(QStringLiteral("SELECT DISTINCT PRJ_NM FROM QXM.QXM$PRJ_INFO T WHERE UPPER(TRIM(PRJ_NM)) <> '[ALL]' "
                               "ORDER BY 1"))
            .rows({"PRJ_NM"}, {{"P1"}});
        w = frmReplay::instance();
        w->show();
        // A chosen workload, without the lists' own queries
        const QList<QPair<QComboBox*, QString>> picks = {
            {w->cbTaskNmR, "T1"}, {w->cbExecNmR, "E1"}, {w->cbTaskNmT, "T2"}, {w->cbExecNmT, "E2"}};
        for (const auto& [cb, text] : picks) {
            const QSignalBlocker b(cb);
            cb->clear();
            cb->addItem(text);
            cb->setCurrentIndex(0);
        }
        {
            const QSignalBlocker b(w->cbPrjNmR);
            w->cbPrjNmR->setCurrentIndex(w->cbPrjNmR->findText("P1"));
        }
        // With this box ticked, row R would be filled from the last login; it is cleared before
        // the boxes below are typed into.
        w->chkBindByCn->setChecked(false);
        w->chkBindByCn_Click();
        for (const auto& [box, text] : QList<QPair<QLineEdit*, QString>>{
                 {w->txtUIDR, "rep"}, {w->txtPWDR, "rpw"}, {w->txtServiceR, "REPDB"},
                 {w->txtUIDT1, "app"}, {w->txtPWDT1, "apw"}, {w->txtServiceT1, "TGT"}})
            box->setText(text);
    }
    void TearDown() override
    {
        // exists() is asked first because instance() would build a window just to have it deleted.
        // Both windows go here, while the fixture's connection, globals and parser are still
        // alive.
        if (frmReplay::exists()) delete frmReplay::instance();
        delete frmLOG::existing();
        sqltext::setParser(prevParser_);
    }

    sqltext::SqlLexer lexer_;
    sqltext::SqlParser* prevParser_ = nullptr;
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    std::shared_ptr<test::ScriptedConnection> rep;
    frmReplay* w = nullptr;
};

} // namespace

TEST_F(ReplayValidate, OnlyTheFirstBadInputIsShownFlashedAndFocused)
{
    ASSERT_TRUE(w->chkSelExeR1->isChecked());
    // Blanks and a comma are not an empty text, yet they count as no value. The bad run count on
    // the next line is a second error that must stay unreported.
    w->txtSelExeR1->setText(" , ");
    w->txtRunCntR1->setText("x");
    // A leftover condition, so the check below can tell that a failed validation empties it.
    const QString catWhereBefore = w->m_CatWhere = "stale";
    FlashWatch flash(w->txtSelExeR1);

    EXPECT_EQ(w->f_Validate("EXECUTE"), "ERROR");
    EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8("\"Executions >=\" 조건을 지정해야 합니다.")});
    EXPECT_EQ(flash.reds, 2);
    // focusWidget() answers from the window's own focus chain, so the check does not need the
    // window to be active.
    EXPECT_EQ(w->focusWidget(), w->txtSelExeR1);
    EXPECT_EQ(w->m_CatWhere, QString());
    // The window keeps what the user typed.
    EXPECT_EQ(w->txtSelExeR1->text(), " , ");
}

TEST_F(ReplayValidate, PassedValidationKeepsWhatTheRunNeeds)
{
    w->txtSessParam->setPlainText("a=1\nb=2\n");
    w->chkSessParam->setChecked(true);
    w->chkAddCon->setChecked(true);
    w->txtAddCon->setPlainText("T.DBUSER = 'APP'\nAND 1 = 1");
    w->chkMaxSQLCnt->setChecked(true);
    // The limit is shared among the partitions: 1,000 over 4 gives 250, which is expected both in
    // MAXSQL_CNT and in the ROWNUM condition.
    w->txtMaxSQLCnt->setText("1,000");
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("4"));

    const QString text = w->f_Validate("SCRIPT");
    ASSERT_TRUE(trap.texts.isEmpty()) << trap.last().toStdString();
    const QStringList lines = text.split("\r\n");
    // Line breaks inside a value travel as {VBCRLF}, so an item stays on one line and the fixed
    // indexes below hold.
    ASSERT_EQ(lines.size(), 7) << text.toStdString();
    EXPECT_EQ(lines[0], "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/T2/E2");
    EXPECT_TRUE(lines[1].endsWith("MAXSQL_CNT:=250!@!"));
    EXPECT_EQ(lines[2], "@ADDCON@T.DBUSER = 'APP'{VBCRLF}AND 1 = 1");
    EXPECT_EQ(lines[3], "@SESPARAM@a=1{VBCRLF}b=2{VBCRLF}");
    EXPECT_EQ(lines[6], "@DBCON@CN_R:=rep::rpw::REPDB::ORACLE!@!");
    EXPECT_EQ(w->m_RowLimit, "  AND ROWNUM <= 250\r\n");
    EXPECT_EQ(w->m_AddCon, "\r\n---- Add Condition ------ \r\nT.DBUSER = 'APP'\r\nAND 1 = 1--------------------------\r\n");
    EXPECT_TRUE(w->m_CatWhere.startsWith("  AND T.EXECUTIONS >=0\r\n"));
    EXPECT_EQ(w->m_CnT1, "CN_T:=app::apw::TGT::0::ORACLE!@!");
    // A row that is not in use still yields its key and terminator, with nothing between them.
    EXPECT_EQ(w->m_CnT2, "CN_T:=!@!");
    EXPECT_EQ(w->m_CnS, "CN_S:=!@!");
    // Outside "EXECUTE" the run identifiers are fixed here and shown.
    EXPECT_FALSE(sg.g().gv_START_ID.isEmpty());
    EXPECT_TRUE(lines[4].contains("!@!START_ID:=" + sg.g().gv_START_ID + "!@!START_CID:=" + sg.g().gv_START_CID + "!@!"));
    EXPECT_EQ(w->txtSDT->text(), sg.g().gv_START_ID);
    EXPECT_EQ(w->txtSDT->toolTip(), sg.g().gv_START_CID);

    // A later failure on a connection row keeps the earlier items and clears the query pieces.
    w->chkUseT2->setChecked(true);
    // Target #2 is now in use with empty boxes, so its user name is the first thing missing.
    w->chkUseT2_Click();
    trap.texts.clear();
    EXPECT_EQ(w->f_Validate("PARAM_FILE"), "ERROR");
    EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8("USER NAME을 지정해야 합니다.")});
    EXPECT_EQ(w->focusWidget(), w->txtUIDT2);
    EXPECT_EQ(w->m_CnT2, "CN_T:=!@!");
    EXPECT_EQ(w->m_CnT1, "CN_T:=app::apw::TGT::0::ORACLE!@!");
    // The password never reaches a message.
    w->txtPWDT1->setText("se!@!cret");
    trap.texts.clear();
    // Target #2 still lacks its user name, but row T1 is checked earlier, so its delimiter error
    // is the single message.
    EXPECT_EQ(w->f_Validate("EXECUTE"), "ERROR");
    ASSERT_EQ(trap.texts.size(), 1);
    EXPECT_FALSE(trap.texts[0].contains("se!@!cret"));
    EXPECT_EQ(trap.texts[0], QString::fromUtf8("\"Tartet DB #1 : PASSWORD\" 값에는 구분자 \"!@!\"를 쓸 수 없습니다."));
}

TEST_F(ReplayValidate, ProjectCheckReadsTheCaptionsAsTheyStand)
{
    w->chkFlyRun->setChecked(true);
    app::runHandler(w, "chkFlyRun", "Click");
    w->chkAWR->setChecked(true);
    app::runHandler(w, "chkAWR", "Click");
    w->txtSQLTab->setText("100");
    w->txtBindTab->setText("120");
    {
        // Signals are blocked so that dropping the selection does not start the list's own
        // handling.
        const QSignalBlocker b(w->cbTaskNmT);
        w->cbTaskNmT->setCurrentIndex(-1);
    }
    EXPECT_EQ(w->f_Validate("PRJ_INFO"), "ERROR");
    // The message quotes the label as it reads at that moment, so the expected text is built from
    // the label too.
    EXPECT_EQ(trap.last(), QString::fromUtf8("TOBE \"") + w->lblTaskNmT->text()
                               + QString::fromUtf8("\"을 지정해야 합니다.\n\n\"Project Manager\"를 사용하여, 추가/삭제/수정이 가능합니다."));
    {
        const QSignalBlocker b(w->cbTaskNmT);
        w->cbTaskNmT->setCurrentIndex(0);
    }
    trap.texts.clear();
    // The AS-IS lists are not read for an AWR source, and "PRJ_INFO" looks at nothing else.
    w->txtRunCntR1->clear();
    EXPECT_EQ(w->f_Validate("PRJ_INFO"), "OK");
    EXPECT_TRUE(trap.texts.isEmpty());
}

TEST_F(ReplayValidate, WarmUpSetsItsOptionsOnlyWhenTicked)
{
    w->chkIncudeDML->setChecked(true);
    app::runHandler(w, "chkIncudeDML", "Click");
    w->chkSQLhd->setChecked(true);
    w->txtMaxFetchR1->setText("50,000");
    w->chkWarmUp->setChecked(true);
    app::runHandler(w, "chkWarmUp", "Click");
    EXPECT_FALSE(w->chkIncudeDML->isChecked());
    EXPECT_TRUE(w->chkNotLongDML->isHidden());   // the Include DML handler ran
    EXPECT_FALSE(w->chkSQLhd->isChecked());
    EXPECT_EQ(w->txtMaxFetchR1->text(), "1,000");
    w->chkWarmUp->setChecked(false);
    app::runHandler(w, "chkWarmUp", "Click");
    // Unticking brings nothing back: the 50,000 typed before the warm-up is gone.
    EXPECT_EQ(w->txtMaxFetchR1->text(), "1,000");
    const QString text = w->f_Validate("EXECUTE");
    // The grouping comma is display only; "1,000" is passed on as 1000.
    EXPECT_TRUE(text.contains("!@!FETCH_ROW:=1000!@!")) << text.toStdString();
    EXPECT_TRUE(text.contains("\r\n@WARMUP@N\r\n"));
}

// Row R filled from an ODBC data-source login that needs no password passes; the same empty password
// on an Oracle or Tibero row is still refused.
TEST_F(ReplayValidate, AnOdbcLoginWithoutAPasswordPasses)
{
    auto& last = sg.g().gv_LastLogin;
    last = app::LastLogin();
    last.user = "rep";
    last.alias = "zvrep";
    last.provider = "ODBC";
    last.setPassword("");
    w->chkBindByCn->setChecked(true);
    w->txtCnR1->setText("rep@zvrep ODBC");
    w->chkBindByCn_Click();
    // For the ODBC provider the login's alias becomes a data-source name: zvrep turns into
    // DSN=zvrep.
    ASSERT_EQ(w->txtServiceR->text(), "DSN=zvrep");
    EXPECT_EQ(w->txtPWDR->text(), "");   // the earlier row's password does not stay
    const QString params = w->f_Validate("EXECUTE");
    EXPECT_NE(params, "ERROR") << qPrintable(trap.texts.join("\n"));
    EXPECT_TRUE(trap.texts.isEmpty()) << qPrintable(trap.texts.join("\n"));
    // The empty password leaves its place between two separators, hence the four colons after the
    // user.
    EXPECT_TRUE(params.contains(QStringLiteral("CN_R:=rep::::DSN=zvrep::"))) << qPrintable(params);

    for (const char* alias : {"REPDB", "10.0.0.1"}) {
        trap.texts.clear();
        // Unticked before typing, so that the last login does not refill the row.
        w->chkBindByCn->setChecked(false);
        w->chkBindByCn_Click();
        w->txtServiceR->setText(QString::fromUtf8(alias));
        w->txtPWDR->clear();
        EXPECT_EQ(w->f_Validate("EXECUTE"), "ERROR") << alias;
        EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8("PASSWORD을 지정해야 합니다.")}) << alias;
    }
}
