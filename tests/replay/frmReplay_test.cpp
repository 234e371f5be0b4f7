/*
 * Exercises the replay window through its whole life: first load, restored state, layouts,
 * connection rows, source lists, options, profiles, connection test, registration of tasks and
 * executions, and its place on the screen. A test scripts the repository's answers, opens the
 * window through instance(), sets controls and mostly calls the matching handler itself, then
 * looks at controls, globals, registry values, recorded statements or trapped messages. Answers,
 * inputs and hooks must be set before the call that uses them. Clearing the recorded statements or
 * trap.texts marks the point from which the next checks count.
 */
#include "MessageTrap.h"
#include "QtPrint.h"
#include "Screens.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include "app/Hooks.h"
#include "app/WindowFrame.h"
#include "app/frmSel.h"
#include "app/mdProc.h"
#include "app/FormState.h"
#include "app/mdRegistry.h"
#include "grid/FlexGrid.h"
#include "replay/frmReplay.h"
#include "replay/frmReplayLogic.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Serves twice: as the key under which the project rows are scripted, and to recognise a refresh
// among the recorded statements. It has to equal the window's own query text.
const QString PRJ_LIST = QStringLiteral(
    "SELECT DISTINCT PRJ_NM FROM QXM.QXM$PRJ_INFO T WHERE UPPER(TRIM(PRJ_NM)) <> '[ALL]' ORDER BY 1");

QStringList items(QComboBox* cb)
{
    QStringList l;
    for (int i = 0; i < cb->count(); ++i) l << cb->itemText(i);
    return l;
}

// The layout tables are written in twips while Qt reports pixels, so sizes are converted back
// before they are compared with design numbers.
int twips(int px) { return grid::pxToTwips(px); }
// The handlers show a control's state through the Base colour, which is the background of input
// boxes.
QColor back(QWidget* w) { return w->palette().color(QPalette::Base); }

class Replay : public ::testing::Test {
protected:
    void SetUp() override
    {
        prevParser_ = sqltext::setParser(&lexer_);
        rep = std::make_shared<test::ScriptedConnection>();
        sg.cn().rep = rep;
        sg.g().gv_RepOwner = QStringLiteral("QXM");
        // Profiles are written below the scope's own directory, so the tests that save them start
        // from an empty place.
        sg.g().gv_ProfReplayDir = QDir(sg.dir()).filePath(QStringLiteral("Config/10.Profiles/Replay"));
    }
    void TearDown() override
    {
        // The window is deleted first, while the connection, globals and parser it may use are
        // still there; the members go only after TearDown returns.
        if (frmReplay::exists()) delete frmReplay::instance();
        // The factory set by a test may capture that test's locals by reference, so it must not
        // outlive the test.
        frmReplay::setConnectionFactory(nullptr);
        delete frmLOG::existing();
        sqltext::setParser(prevParser_);
    }
    frmReplay* open() { return frmReplay::instance(); }
    void reopen()
    {
        frmReplay::instance()->close();
        // A deferred delete waits for an event loop, which does not run here. Sending the event by
        // hand makes the window really go, so that the next open() builds a new one from the saved
        // state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(frmReplay::exists());
    }
    // A repository with two projects: P1 with two AS-IS tasks, P2 with none.
    void projects()
    {
        // Just the project names are scripted; tests that need tasks or executions add patterns of
        // their own.
        rep->on(PRJ_LIST).rows({"PRJ_NM"}, {{"P1"}, {"P2"}});
    }

    sqltext::SqlLexer lexer_;
    sqltext::SqlParser* prevParser_ = nullptr;
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    std::shared_ptr<test::ScriptedConnection> rep;
};

} // namespace

TEST_F(Replay, FirstLoadWithoutSavedState)
{
    projects();
    // Taken before the window is built, as the reference for the date pickers checked below.
    const QDateTime before = QDateTime::currentDateTime();
    frmReplay* w = open();
    EXPECT_EQ(w->windowTitle(), "::SQL Replay::");
    EXPECT_EQ(items(w->cbPrjNmR), (QStringList{"[ALL]", "P1", "P2"}));
    EXPECT_EQ(w->cbPrjNmR->currentText(), "[ALL]");
    EXPECT_FALSE(w->lblAllPrjNm->isHidden());
    EXPECT_EQ(sg.g().gv_CurMode, "REPLAY");
    EXPECT_FALSE(sg.g().gv_FormLoading);
    EXPECT_FALSE(sg.g().gv_InitQuiet);
    EXPECT_EQ(sg.g().gv_AskForm, w);
    // simple layout, defaults of the lists
    EXPECT_FALSE(w->mnuUseSimple->isChecked());
    // A menu is itself hidden until it pops up, so whether it is offered is read from its action
    // in the menu bar.
    EXPECT_FALSE(w->mnuProf->menuAction()->isVisible());
    EXPECT_EQ(w->m_FetchMode, "CLIENT");
    EXPECT_EQ(w->m_InitFetch, 50);
    EXPECT_EQ(w->m_NextFetch, 100);
    EXPECT_EQ(w->cbRunPartCnt->currentText(), "1");
    EXPECT_EQ(items(w->cbRunPartCnt).size(), 11);
    EXPECT_EQ(w->cbPartBy->currentText(), "[RANDOM]");
    EXPECT_TRUE(w->cbOrdByPart->isHidden());
    EXPECT_EQ(w->cbFileLog->currentText(), "Err");
    EXPECT_EQ(w->cbExptErr->currentText(), "[ ALL ]");
    EXPECT_EQ(w->cbRunNo->currentText(), "1");
    EXPECT_EQ(items(w->cbSelElapTmSign), (QStringList{"<=", "<", ">=", ">"}));
    EXPECT_EQ(items(w->cbNotLongDML), items(w->cbSelBGetsSign));
    EXPECT_EQ(w->cbDelCmt->currentText(), "(안함)");
    for (QComboBox* cb : {w->cbCnTypeR, w->cbCnTypeT1, w->cbCnTypeT2, w->cbCnTypeT3})
        EXPECT_EQ(cb->currentText(), "ORACLE");
    for (QDateTimeEdit* dp : {w->dpSnapDTR, w->dpExeSQLNot}) {
        EXPECT_EQ(dp->dateTime().time().second(), 0);
        // Positive when the picker lies before the reference. The picker drops the seconds, so a
        // reference of 10:15:42 against 10:15:00 gives 42.
        const qint64 d = dp->dateTime().secsTo(before.addDays(-7));
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 120);
    }
    EXPECT_TRUE(w->txtSessParam->toPlainText().startsWith("\"_rowsource_execution_statistics\"=true\n--optimizer_features_enable=19.1.0\n"))
        << qPrintable(w->txtSessParam->toPlainText().toUtf8().toHex());
    EXPECT_EQ(w->txtSetNLSParam->text(), "DD-MON-RR");
    EXPECT_EQ(w->cmdSingleRun->text(), "Run!!\nStand\nAlone");
    EXPECT_EQ(w->cmdGetColNm->text(), "Get!!\nColumns\nName");
    EXPECT_EQ(w->chkAddCon->text(), "Add\nCondition :");
    EXPECT_TRUE(w->chkBindByCn->isChecked());
    EXPECT_EQ(w->lblProfNm->text(), QString());
    // Opening the window records no login; this is set by a successful connection test.
    EXPECT_FALSE(sg.cn().lastLogin);
    EXPECT_EQ(w->txtPWDR->echoMode(), QLineEdit::Normal);
    // the run controls exist for the replay run
    for (const char* n : {"chkReplay", "chkSO", "chkAutoRun", "cmdSingleRun", "cbRunNo", "txtSDT", "frKestrun",
                          "cmdGetPSQL", "cmdGetPFile", "cmdOpenLogFd", "txtSQL", "sbReplay", "chkDelSingleCmt"})
        EXPECT_TRUE(w->findChild<QWidget*>(QLatin1String(n))) << n;
    EXPECT_TRUE(w->chkDelSingleCmt->isHidden());
    // A fresh window has no TO-BE task yet: the validation stops there.
    EXPECT_EQ(w->f_Validate("EXECUTE"), "ERROR");
    // Exactly one message: validation stops at the first thing missing, though a fresh window
    // lacks more than the task.
    ASSERT_EQ(trap.texts.size(), 1);
    EXPECT_TRUE(trap.texts[0].startsWith(QString::fromUtf8("TOBE \"작업명 :\"을 지정해야 합니다."))) << qPrintable(trap.texts[0]);
    trap.texts.clear();
    // the SQL formatter's note reaches the status bar while the window exists
    ASSERT_TRUE(sqltext::services().setReplayStatus);
    sqltext::services().setReplayStatus("Procedure");
    EXPECT_EQ(w->sbReplayPanel1->text(), "Procedure");
    EXPECT_TRUE(trap.texts.isEmpty()) << qPrintable(trap.texts.join('\n'));
}

TEST_F(Replay, RepositoryWithoutProjectsAndWithoutConnection)
{
    // An empty result is not the same as a missing connection: the list then stays without even
    // its "[ALL]" entry.
    rep->on(PRJ_LIST).rows({"PRJ_NM"}, {});
    frmReplay* w = open();
    EXPECT_EQ(w->cbPrjNmR->count(), 0);
    EXPECT_EQ(w->cbPrjNmR->currentIndex(), -1);
    delete w;

    // Without a repository connection the refresh asks this window to log in, quietly.
    sg.cn().rep.reset();
    QString role;
    QWidget* caller = nullptr;
    // The hook stands in for the login window and records who asked. It captures locals by
    // reference and is therefore removed right after the window is open.
    app::hooks().openLogin = [&](const QString& r, QWidget* c) { role = r; caller = c; };
    w = open();
    app::hooks().openLogin = nullptr;
    EXPECT_EQ(role, "R2");
    EXPECT_EQ(caller, w);
    EXPECT_TRUE(trap.texts.isEmpty()) << qPrintable(trap.texts.join('\n'));
}

TEST_F(Replay, SavedStateComesBackAndLaterStepsWin)
{
    frmReplay* w = open();
    // The values set from here on differ from the defaults, so that a restored value can be told
    // from a freshly set one.
    w->cbRunPartCnt->setCurrentIndex(w->cbRunPartCnt->findText("16"));
    w->cbOrdByPart->setCurrentIndex(1);
    w->cbFileLog->setCurrentIndex(4);
    w->cbRunNo->setCurrentIndex(5);
    w->txtSessParam->clear();
    w->txtSetNLSParam->setText("  ");
    w->chkBindByCn->setChecked(false);
    w->mnuUseSimple->setChecked(true);
    w->mnuPwdChr->setChecked(true);
    w->txtUIDT1->setText("scott");
    w->txtPWDT1->setText("tiger");
    reopen();
    // Written after the old window has closed, so the new one loads them. The 10 is taken as it
    // stands, although the input box for this size raises it to 50. The next-fetch size is not
    // written and falls back to 100.
    app::regSet(QString(), "FETCH_MODE", "server");
    app::regSet(QString(), "INIT_FETCH", "10");
    // Differs from the design text, to show that loading does not fill the format box from this
    // global.
    sg.g().gv_NLSDateFmt = "YYYY-MM-DD";

    w = open();
    EXPECT_EQ(w->cbRunPartCnt->currentText(), "16");
    EXPECT_EQ(w->cbOrdByPart->currentText(), "DESC");
    EXPECT_EQ(w->cbFileLog->currentText(), "Err");          // not kept
    EXPECT_EQ(w->cbRunNo->currentText(), "1");              // set after the restore
    // It was unticked before closing, but a step after the restore ticks it again.
    EXPECT_TRUE(w->chkBindByCn->isChecked());
    EXPECT_TRUE(w->txtSessParam->toPlainText().startsWith("\"_rowsource_execution_statistics\"=true\n--optimizer_features_enable=19.1.0\n"))
        << qPrintable(w->txtSessParam->toPlainText().toUtf8().toHex());
    EXPECT_EQ(w->txtSetNLSParam->text(), "DD-MON-RR");   // a blank box is not kept, the design text stays
    EXPECT_EQ(w->m_FetchMode, "server");
    EXPECT_EQ(w->m_InitFetch, 10);
    EXPECT_EQ(w->m_NextFetch, 100);
    // the restored layout and mask apply
    EXPECT_TRUE(w->mnuUseSimple->isChecked());
    EXPECT_TRUE(w->mnuProf->menuAction()->isVisible());
    EXPECT_EQ(w->txtPWDT1->echoMode(), QLineEdit::Password);
    // users come back, passwords never
    EXPECT_EQ(w->txtUIDT1->text(), "scott");
    EXPECT_EQ(w->txtPWDT1->text(), QString());
    const QStringList stored = mdRegistry::f_RegEnumValues(mdRegistry::HKEY_CURRENT_USER, sg.g().gv_RegKey + "\\Form_RM");
    // The filter matches part of a name in any case, so a password box of any row would be found.
    EXPECT_FALSE(stored.filter("txtPWD", Qt::CaseInsensitive).size()) << qPrintable(stored.join(','));
    EXPECT_FALSE(stored.filter("cbFileLog").size());
}

TEST_F(Replay, LayoutsTable)
{
    frmReplay* w = open();
    // These options are ticked in advance so that the later switch to the simple layout has
    // something to clear.
    w->chkUseTunedSQL->setChecked(true);
    w->chkUseT2->setChecked(true);
    w->chkUseT2_Click();
    w->chkNoPart->setChecked(true);
    ASSERT_TRUE(w->txtUIDT2->isEnabled());

    // Holds both layouts against the same tables the window is laid out from. An ASSERT in here
    // leaves just the lambda, so the test goes on with its next step.
    auto checkPlaces = [&](bool adv) {
        for (const replay::Place& p : replay::layoutPlaces()) {
            QWidget* c = w->findChild<QWidget*>(QLatin1String(p.control));
            ASSERT_TRUE(c) << p.control;
            // Picks the one measure the table row speaks of: position for Left and Top, size for
            // Width and otherwise height.
            const int v = p.prop == replay::Place::Left ? c->x() : p.prop == replay::Place::Top ? c->y()
                        : p.prop == replay::Place::Width ? c->width() : c->height();
            EXPECT_EQ(twips(v), adv ? p.advanced : p.simple) << p.control << " " << p.prop << " adv " << adv;
        }
        for (const QString& n : replay::advancedOnlyControls()) {
            // The profile menu is the one entry whose visibility sits on its menu action, not on
            // the widget.
            if (n == "mnuProf") {
                EXPECT_EQ(w->mnuProf->menuAction()->isVisible(), adv);
            } else {
                // isHidden() reads the control's own flag. isVisible() would be false for all of
                // them, as the window is not shown in this test.
                EXPECT_EQ(!w->findChild<QWidget*>(n)->isHidden(), adv) << qPrintable(n);
            }
        }
        EXPECT_EQ(w->frPartOpt->title(), adv ? " [ Partition for Generator / Logging ] " : "");
        EXPECT_EQ(w->frPartOpt->isFlat(), !adv);
    };

    // The item's checked state stands for the advanced layout, whatever its name says. Calling the
    // handler flips it, so the three calls in this test go advanced, simple, advanced.
    w->mnuUseSimple_Click();   // advanced
    checkPlaces(true);
    EXPECT_FALSE(w->cmdOpenLogFd->isHidden());
    EXPECT_FALSE(w->cbBindVar->isHidden());
    EXPECT_FALSE(w->cbBindVar->isEnabled());
    EXPECT_FALSE(w->chkUseTunedSQL->isHidden());
    // "No Partitiong" checked: the order buttons instead of the partition combos
    EXPECT_FALSE(w->optNoPart[0]->isHidden());
    EXPECT_TRUE(w->cbPartBy->isHidden());
    EXPECT_TRUE(w->chkUseTunedSQL->isChecked());

    w->mnuUseSimple_Click();   // simple
    checkPlaces(false);
    // Leaving the advanced layout clears options whose controls are no longer shown, so that a
    // hidden tick cannot affect a run.
    EXPECT_FALSE(w->chkUseTunedSQL->isChecked());
    EXPECT_FALSE(w->chkUseT2->isChecked());
    EXPECT_FALSE(w->txtUIDT2->isEnabled());   // its own click handling ran
    // The casts give the list one element type; without them the mixed pointer types could not be
    // deduced.
    for (QWidget* c : {static_cast<QWidget*>(w->optNoPart[0]), static_cast<QWidget*>(w->optNoPart[1]),
                       static_cast<QWidget*>(w->cbPartBy), static_cast<QWidget*>(w->lblPartBy),
                       static_cast<QWidget*>(w->chkNoPart)})
        EXPECT_TRUE(c->isHidden());

    w->mnuUseSimple_Click();   // and back: places again, cleared options stay cleared
    checkPlaces(true);
    EXPECT_FALSE(w->chkUseTunedSQL->isChecked());
    EXPECT_FALSE(w->chkUseT2->isChecked());
}

TEST_F(Replay, ConnectionPanelHandlers)
{
    frmReplay* w = open();
    // Type layout of a target row writes the provider note; the repository row's does not.
    w->txtOut->clear();
    // Index 2 is a Tibero type. It brings out the address and SID boxes and narrows the service
    // box, 1245 twips against the 1485 of ORACLE at index 0.
    w->cbCnTypeR->setCurrentIndex(2);
    w->cbCnTypeR_Click();
    EXPECT_EQ(w->txtOut->toPlainText(), QString());
    EXPECT_TRUE(w->cmdTNSOpen->isHidden());
    w->cbCnTypeT1->setCurrentIndex(2);
    w->cbCnTypeT1_Click();
    EXPECT_EQ(back(w->cbCnTypeT1), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_FALSE(w->txtIpT1->isHidden());
    EXPECT_FALSE(w->txtSidT1->isHidden());
    EXPECT_TRUE(w->chkLocalT1->isHidden());
    EXPECT_EQ(twips(w->txtServiceT1->width()), 1245);
    EXPECT_TRUE(w->txtOut->toPlainText().startsWith("* ORA.OLEDB : Replay 수행 SQL길이 제한 없음.\n* MS.OLEDB : 4,000이하"));
    w->cbCnTypeT1->setCurrentIndex(0);
    w->cbCnTypeT1_Click();
    EXPECT_EQ(back(w->cbCnTypeT1), QColor(0xFF, 0xC0, 0xC0));
    EXPECT_TRUE(w->txtIpT1->isHidden());
    EXPECT_EQ(twips(w->txtServiceT1->width()), 1485);

    // "Same to Repo.DB" on target #2 copies row R, type included, and locks the row; the test stays usable.
    w->chkUseT2->setChecked(true);
    w->chkUseT2_Click();
    w->cbCnTypeR->setCurrentIndex(1);
    w->cbCnTypeR_Click();
    w->txtUIDR->setText("rep");
    w->txtIpR->setText("10.0.0.1");
    w->txtPortR->setText("8629");
    w->txtSidR->setText("tb");
    // The copy covers the type as well, so the target row must also change its layout and show the
    // address box. The row is locked afterwards because its values are now those of row R.
    w->chkSameDBT2->setChecked(true);
    w->chkSameDBT2_Click();
    EXPECT_EQ(w->cbCnTypeT2->currentText(), "TIBERO.5");
    EXPECT_FALSE(w->txtIpT2->isHidden());
    EXPECT_EQ(w->txtIpT2->text(), "10.0.0.1");
    EXPECT_EQ(w->txtUIDT2->text(), "rep");
    EXPECT_FALSE(w->txtUIDT2->isEnabled());
    EXPECT_FALSE(w->cbCnTypeT2->isEnabled());
    EXPECT_TRUE(w->cmdTestT2->isEnabled());
    w->chkSameDBT2->setChecked(false);
    w->chkSameDBT2_Click();
    // Unticking unlocks the row but keeps the copied values as a starting point for editing.
    EXPECT_EQ(w->txtIpT2->text(), "10.0.0.1");
    EXPECT_TRUE(w->txtUIDT2->isEnabled());
    // Use off then on always ends with "Same to Repo.DB" cleared
    w->chkSameDBT2->setChecked(true);
    w->chkSameDBT2_Click();
    w->chkUseT2->setChecked(false);
    w->chkUseT2_Click();
    EXPECT_FALSE(w->cmdTestT2->isEnabled());
    // Switching the row off leaves this tick alone; it is switching on again that clears it and
    // unlocks the boxes.
    EXPECT_TRUE(w->chkSameDBT2->isChecked());
    w->chkUseT2->setChecked(true);
    w->chkUseT2_Click();
    EXPECT_FALSE(w->chkSameDBT2->isChecked());
    EXPECT_TRUE(w->txtUIDT2->isEnabled());

    // Local
    w->chkLocalT2->setChecked(true);
    w->chkLocalT2_Click();
    EXPECT_EQ(w->txtServiceT2->text(), "(local)");
    EXPECT_FALSE(w->txtServiceT2->isEnabled());
    w->chkLocalT2->setChecked(false);
    w->chkLocalT2_Click();
    // The text stays after unticking; the box is merely open for typing again.
    EXPECT_EQ(w->txtServiceT2->text(), "(local)");
    EXPECT_TRUE(w->txtServiceT2->isEnabled());

    // Password mask
    w->mnuPwdChr->trigger();
    // trigger() flips the checkable action and runs whatever is connected to it, so this covers
    // the wiring as well as the handler, for all four password boxes.
    for (QLineEdit* p : {w->txtPWDR, w->txtPWDT1, w->txtPWDT2, w->txtPWDT3}) EXPECT_EQ(p->echoMode(), QLineEdit::Password);
    w->mnuPwdChr->trigger();
    EXPECT_EQ(w->txtPWDT3->echoMode(), QLineEdit::Normal);
}

TEST_F(Replay, RowRFollowsTheLastLogin)
{
    frmReplay* w = open();
    auto& last = sg.g().gv_LastLogin;
    // The cases build on one another. MSDAORA does not decide the type but leaves the current one:
    // after OraOLEDB it stays ORACLE, and after Tbprov.7 it stays TIBERO.7.
    const struct { const char* provider; const char* type; } cases[] = {
        {"tbprov.Tbprov.6", "TIBERO.6"}, {"OraOLEDB.Oracle", "ORACLE"}, {"MSDAORA", "ORACLE"}, {"tbprov.Tbprov.7", "TIBERO.7"},
        {"MSDAORA", "TIBERO.7"}};
    last.user = "qxm";
    last.alias = "REPDB";
    last.ip = "10.1.1.1";
    last.port = "8629";
    last.service = "tb";
    last.setPassword("pw");
    // Target #1 is tied to row R before the loop, so each change of login must reach it too.
    w->chkSameDBT1->setChecked(true);
    w->chkSameDBT1_Click();
    for (const auto& c : cases) {
        last.provider = c.provider;
        w->txtCnR1->setText(QStringLiteral("qxm@REPDB ") + c.provider);
        w->txtCnR1_Change();
        EXPECT_EQ(w->cbCnTypeR->currentText(), c.type) << c.provider;
        EXPECT_EQ(w->cbCnTypeT1->currentText(), c.type) << c.provider;   // a locked row follows
    }
    EXPECT_EQ(w->txtUIDR->text(), "qxm");
    EXPECT_EQ(w->txtPWDR->text(), "pw");
    EXPECT_EQ(w->txtPWDT1->text(), "pw");
    EXPECT_EQ(w->txtSidR->text(), "tb");
    // an empty field keeps the box's text; blanks or "Same to Connect" off change nothing
    last.ip.clear();
    // Changed together with the emptied address, to prove that the next call does run: the user
    // moves on while the address keeps its text.
    last.user = "other";
    w->txtCnR1_Change();
    EXPECT_EQ(w->txtIpR->text(), "10.1.1.1");
    EXPECT_EQ(w->txtUIDR->text(), "other");
    last.user = "third";
    // A caption of blanks counts as not connected, so "third" is not taken over.
    w->txtCnR1->setText("   ");
    w->txtCnR1_Change();
    EXPECT_EQ(w->txtUIDR->text(), "other");
    w->txtCnR1->setText("x@y");
    w->chkBindByCn->setChecked(false);
    w->chkBindByCn_Click();
    w->txtCnR1_Change();
    EXPECT_EQ(w->txtUIDR->text(), "other");
    w->chkBindByCn->setChecked(true);
    w->chkBindByCn_Click();
    // Ticking the box applies the login at once, including the user name the last two changes had
    // ignored.
    EXPECT_EQ(w->txtUIDR->text(), "third");
}

TEST_F(Replay, ActivationFollowsTheMainWindow)
{
    projects();
    frmReplay* w = open();
    // Another window holds the ask-form role first, so that the activation can be seen to claim
    // it.
    QWidget other;
    sg.g().gv_AskForm = &other;
    // The main window's caption and colour come through these hooks. A caption that differs from
    // the one shown is what makes the activation refresh the lists.
    app::hooks().repStatusText = [] { return QStringLiteral("qxm@NEWREP"); };
    app::hooks().repStatusColor = [] { return QColor(0xE0, 0xFF, 0xFF); };
    rep->clearStatements();
    w->Form_Activate();
    EXPECT_EQ(w->txtCnR1->text(), "qxm@NEWREP");
    EXPECT_EQ(back(w->txtCnR1), QColor(0xE0, 0xFF, 0xFF));
    EXPECT_EQ(sg.g().gv_AskForm, w);
    EXPECT_TRUE(rep->sqlTexts().contains(PRJ_LIST));
    EXPECT_EQ(w->txtCnR1->palette().color(QPalette::Text), QColor(Qt::black));
    rep->clearStatements();
    w->Form_Activate();   // unchanged text: nothing refreshed
    EXPECT_TRUE(rep->sqlTexts().isEmpty());
    // The hooks are global and would otherwise answer for the windows of later tests.
    app::hooks().repStatusText = nullptr;
    app::hooks().repStatusColor = nullptr;
}

TEST_F(Replay, SourceCascade)
{
    projects();
    // The trailing side name at the end of the pattern keeps the AS-IS and TO-BE queries apart, as
    // both start alike.
    rep->onPattern("EXEC_NM FROM[\\s\\S]*'ASIS' $").rows({"EXEC_NM"}, {{"E1"}, {"E2"}});
    // A task registered without an execution has a row with a null name. It comes first here, so
    // picking the first row blindly would leave an empty entry selected.
    rep->onPattern("EXEC_NM FROM[\\s\\S]*'TOBE' $").rows({"EXEC_NM"}, {{test::ScriptedConnection::nullText()}, {"X1"}});
    rep->onPattern("TASK_GB = 'ASIS' $").rows({"TASK_NM", "TASK_GB"}, {{"A1", "ASIS"}, {"A2", "ASIS"}});
    rep->onPattern("TASK_GB = 'TOBE' $").rows({"TASK_NM", "TASK_GB"}, {{"B1", "TOBE"}});
    frmReplay* w = open();
    rep->clearStatements();

    // Index 1 is P1, since "[ALL]" takes index 0. The handler then fills four lists, selecting the
    // first real entry of a list before it asks for the next.
    w->cbPrjNmR->setCurrentIndex(1);
    w->cbPrjNmR_Click();
    EXPECT_EQ(items(w->cbTaskNmR), (QStringList{"[ALL]", "A1", "A2"}));
    EXPECT_EQ(w->cbTaskNmR->currentText(), "A1");
    EXPECT_EQ(items(w->cbExecNmR), (QStringList{"[ALL]", "E1", "E2"}));
    EXPECT_EQ(w->cbExecNmR->currentText(), "E1");
    EXPECT_EQ(items(w->cbTaskNmT), QStringList{"B1"});
    EXPECT_EQ(items(w->cbExecNmT), QStringList{"X1"});   // the task's own row has no execution
    EXPECT_EQ(w->txtOut->toPlainText(), "P1");
    EXPECT_TRUE(w->lblAllPrjNm->isHidden());
    const QList<test::Sent>& s = rep->statements();
    // The order is AS-IS tasks, executions of A1, TO-BE tasks, executions of B1. The execution
    // queries need the task chosen just before them.
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0].sql, replay::asisTasksStatement("QXM", "P1").sql);
    // The expected SQL comes from the same builder the window may use, so the bound values are
    // checked on their own: the project first, then the task.
    EXPECT_EQ(s[0].params.value(0).value.toString(), "P1");
    EXPECT_EQ(s[1].sql, replay::executionsStatement("QXM", "P1", "A1", "ASIS").sql);
    EXPECT_EQ(s[1].params.value(1).value.toString(), "A1");
    EXPECT_EQ(s[3].sql, replay::executionsStatement("QXM", "P1", "B1", "TOBE").sql);
    EXPECT_EQ(s[3].params.value(1).value.toString(), "B1");

    // "[ALL]" in the AS-IS task list: no query, only "[ALL]"
    rep->clearStatements();
    // Going back to "[ALL]" leaves no single task to ask about.
    w->cbTaskNmR->setCurrentIndex(0);
    w->cbTaskNmR_Click();
    EXPECT_EQ(items(w->cbExecNmR), QStringList{"[ALL]"});
    EXPECT_TRUE(rep->statements().isEmpty());
    EXPECT_EQ(w->txtOut->toPlainText(), "[ALL]");
}

TEST_F(Replay, SourceEmptyResultsAndErrors)
{
    projects();
    rep->onPattern("TASK_GB = 'ASIS' $").rows({"TASK_NM", "TASK_GB"}, {});
    rep->onPattern("TASK_GB = 'TOBE' $").error(942, "ORA-00942: table or view does not exist");
    frmReplay* w = open();
    trap.texts.clear();
    // Index 2 is P2. Its AS-IS query succeeds without rows and stays quiet, while the TO-BE query
    // fails and reports its number and text.
    w->cbPrjNmR->setCurrentIndex(2);
    w->cbPrjNmR_Click();
    EXPECT_EQ(w->cbTaskNmR->count(), 0);
    EXPECT_EQ(w->cbExecNmR->count(), 0);
    EXPECT_EQ(trap.texts, QStringList{"Get TASK_Name (TO-BE) : 942 - ORA-00942: table or view does not exist"});
    // [ALL] gets its "[ALL]" task even without rows
    w->cbPrjNmR->setCurrentIndex(0);
    w->cbPrjNmR_Click();
    EXPECT_EQ(items(w->cbTaskNmR), QStringList{"[ALL]"});
    EXPECT_EQ(items(w->cbExecNmR), QStringList{"[ALL]"});

    // The connection disappears while the window is open. Both task queries then report on their
    // own, so a failure on the AS-IS side does not keep the TO-BE side from being tried.
    sg.cn().rep.reset();
    trap.texts.clear();
    w->cbPrjNmR_Click();
    ASSERT_EQ(trap.texts.size(), 2);
    EXPECT_TRUE(trap.texts[0].startsWith("Get TASK_Name (AS-IS) : 91 - ")) << qPrintable(trap.texts[0]);
    EXPECT_TRUE(trap.texts[1].startsWith("Get TASK_Name (TO-BE) : 91 - "));
    // With no connection the lists cannot fill themselves, so they get entries by hand to let the
    // execution queries be reached.
    w->cbTaskNmR->addItems({"[ALL]", "A1"});
    w->cbTaskNmR->setCurrentIndex(1);
    w->cbTaskNmR_Click();
    w->cbTaskNmT->addItem("B1");
    w->cbTaskNmT_Click();
    EXPECT_TRUE(trap.texts[2].startsWith("GET Execution Name (AS-IS) : 91 - "));
    EXPECT_TRUE(trap.texts[3].startsWith("GET Execution Name (TO-BE) : 91 - "));
}

TEST_F(Replay, LiveSourceAndRegistryBoxes)
{
    frmReplay* w = open();
    w->mnuUseSimple_Click();   // advanced
    // Ticked beforehand to show that choosing the live source both hides this option and clears
    // it.
    w->chkUseSP->setChecked(true);
    w->chkFlyRun->setChecked(true);
    w->chkFlyRun_Click();
    EXPECT_TRUE(w->cbTaskNmR->isHidden());
    EXPECT_TRUE(w->dpSnapDTR->isHidden());
    EXPECT_FALSE(w->txtSQLTab->isHidden());
    EXPECT_FALSE(w->txtUIDT3->isHidden());
    EXPECT_TRUE(w->cbExptErr->isHidden());
    EXPECT_FALSE(w->chkUseSP->isChecked());
    EXPECT_TRUE(w->chkUseSP->isHidden());
    EXPECT_EQ(w->txtSQLTab->text(), "V$SQL");
    EXPECT_EQ(w->txtBindTab->text(), "V$SQL_BIND_CAPTURE");
    EXPECT_EQ(w->lblTaskNmR->text(), "작업명: [REAL]");

    // The box holds surrounding blanks, but the stored name is trimmed: " MY_SQL " is kept as
    // MY_SQL.
    w->txtSQLTab->setText(" MY_SQL ");
    w->txtSQLTab_LostFocus();
    w->txtBindTab->clear();
    w->txtBindTab_LostFocus();   // an empty box writes nothing
    // The same two boxes now take snapshot numbers instead of table names, so their text is
    // emptied and they move. Leaving a box stores its text under a different registry name in this
    // mode.
    w->chkAWR->setChecked(true);
    w->chkAWR_Click();
    EXPECT_EQ(w->txtSQLTab->text(), QString());
    EXPECT_EQ(w->txtBindTab->text(), QString());
    EXPECT_EQ(w->txtSQLTab->x(), grid::twipsToPx(10300));
    EXPECT_EQ(w->lblExecNmR->text(), "수행명: [AWR]                              SNAP_ID :                ~");
    w->txtSQLTab->setText("100");
    w->txtSQLTab_LostFocus();
    w->chkAWR->setChecked(false);
    w->chkAWR_Click();
    // The table name comes back from the registry, so the 100 typed for AWR has not replaced it.
    // The bind table was never stored and gets its default.
    EXPECT_EQ(w->txtSQLTab->text(), "MY_SQL");
    EXPECT_EQ(w->txtBindTab->text(), "V$SQL_BIND_CAPTURE");
    EXPECT_EQ(app::regGet(QString(), "SQLTAB_NAME"), "MY_SQL");
    EXPECT_EQ(app::regGet(QString(), "BSID_NO"), "100");
    EXPECT_EQ(app::regGet(QString(), "BINDTAB_NAME"), QString());

    w->chkFlyRun->setChecked(false);
    w->chkFlyRun_Click();
    EXPECT_EQ(w->lblTaskNmR->text(), "작업명:");
    EXPECT_FALSE(w->chkUseSP->isHidden());
    // The option is offered again, but the tick cleared by the live source is not brought back.
    EXPECT_FALSE(w->chkUseSP->isChecked());
    EXPECT_TRUE(w->txtUIDT3->isHidden());
}

TEST_F(Replay, OptionPanelHandlers)
{
    frmReplay* w = open();
    struct Case {
        QCheckBox* box;
        bool on;
        // A function and not a value, because the condition must be evaluated after the handler
        // has run.
        std::function<bool()> expect;
        const char* what;
    };
    // The order matters, as all cases share one window. "DML hidden, kept", for example, expects
    // the long-DML tick that an earlier case set, and "by SQL" needs the run user to be on.
    const QList<Case> cases = {
        {w->chkSetRUserR1, true, [&] { return w->txtSetRUserR1->isEnabled() && back(w->txtSetRUserR1) == Qt::white; }, "run user on"},
        {w->chkSetRUserR1, false, [&] { return !w->txtSetRUserR1->isEnabled(); }, "run user off"},
        {w->chktBaseDTFmt, true, [&] { return w->txtBaseDTFmt->isEnabled(); }, "date format"},
        {w->chkReplaceSQL, true, [&] { return back(w->txtReplaceSQL) == QColor(0xFF, 0xFF, 0xC0); }, "replace"},
        {w->chkAddCon, false, [&] { return !w->txtAddCon->isEnabled(); }, "add condition off"},
        {w->chkNoFetchR1, true, [&] { return !w->txtMaxFetchR1->isEnabled() && !w->chkMaxFetchR1->isEnabled(); }, "no fetch"},
        {w->chkNoFetchR1, false, [&] { return w->txtMaxFetchR1->isEnabled() && back(w->txtMaxFetchR1) == QColor(0xFF, 0xFF, 0xC0); }, "fetch again"},
        {w->chkIncudeDML, true, [&] { return !w->chkNotLongDML->isHidden() && !w->txtNotLongDML->isHidden(); }, "include DML"},
        {w->chkNotLongDML, true, [&] { return w->txtNotLongDML->isEnabled() && w->cbNotLongDML->isEnabled(); }, "long DML"},
        {w->chkIncudeDML, false, [&] { return w->chkNotLongDML->isHidden() && w->chkNotLongDML->isChecked(); }, "DML hidden, kept"},
        {w->chkMaxSQLCnt, true, [&] { return !w->chkSQLCntEach->isHidden(); }, "for each shown"},
        {w->chkUseSP, true, [&] { return !w->cbProfCat->isHidden() && !w->lblProfCat->isHidden(); }, "profile category"},
        {w->chkDistSidPhv, true, [&] { return w->chkDistDbuser->isEnabled(); }, "dbuser enabled"},
        {w->chkDistDbuser, true, [&] { return w->chkDistDbuser->isChecked(); }, "dbuser on"},
        {w->chkDistSidPhv, false, [&] { return !w->chkDistDbuser->isEnabled() && !w->chkDistDbuser->isChecked(); }, "dbuser off"},
        {w->chkSetRUserR1, true, [&] { return w->txtSetRUserR1->isEnabled(); }, "run user again"},
        {w->chkRunUserBySQL, false, [&] { return w->chkSetRUserR1->isEnabled(); }, "run user by SQL off"},
        {w->chkRunUserBySQL, true, [&] { return !w->chkSetRUserR1->isChecked() && !w->txtSetRUserR1->isEnabled(); }, "by SQL"},
        {w->chkWarmUp, true, [&] { return w->txtMaxFetchR1->text() == "1,000" && !w->chkSQLhd->isChecked(); }, "warm-up"},
    };
    for (const Case& c : cases) {
        c.box->setChecked(c.on);
        // The handler is found by object name and event, the same route by which one handler sets
        // off another.
        app::runHandler(w, c.box->objectName(), "Click");
        EXPECT_TRUE(c.expect()) << c.what;
    }
    // The date belongs to the choice at index 2; at index 1 it has no use and is locked.
    w->cbExptErr->setCurrentIndex(1);
    w->cbExptErr_Click();
    EXPECT_FALSE(w->dpExeSQLNot->isEnabled());
    w->cbExptErr->setCurrentIndex(2);
    w->cbExptErr_Click();
    EXPECT_TRUE(w->dpExeSQLNot->isEnabled());
    // A sort direction makes sense for the partition choice at index 2 but not for the one at
    // index 1, so the combo comes and goes with it.
    w->cbPartBy->setCurrentIndex(2);
    w->cbPartBy_Click();
    EXPECT_FALSE(w->cbOrdByPart->isHidden());
    w->cbPartBy->setCurrentIndex(1);
    w->cbPartBy_Click();
    EXPECT_TRUE(w->cbOrdByPart->isHidden());
    w->chkNoPart->setChecked(false);
    w->chkNoPart_Click();   // "[RANDOM]" keeps the direction shown here
    EXPECT_FALSE(w->cbOrdByPart->isHidden());
    w->cbDelCmt->setCurrentIndex(2);
    w->cbDelCmt_Click();
    EXPECT_EQ(w->cbDelCmt->toolTip(), "-- (single line)");
    EXPECT_EQ(w->txtSQL->toPlainText(), "-- (single line)");
    w->cbProfCat_Click();
    EXPECT_EQ(w->txtOut->toPlainText(), "SQL Profile Category");

    // The session date format: from the repository session when connected
    rep->on(replay::nlsDateFormatSql()).rows({"VALUE"}, {{"YYYY/MM/DD"}});
    // Put in so that the format read from the session can be seen to replace it.
    w->txtSetNLSParam->setText("typed");
    w->chkSetNLSParam->setChecked(true);
    w->chkSetNLSParam_Click();
    EXPECT_TRUE(w->txtSetNLSParam->isEnabled());
    EXPECT_EQ(w->txtSetNLSParam->text(), "YYYY/MM/DD");
    EXPECT_EQ(sg.g().gv_NLSDateFmt, "YYYY/MM/DD");
    // The global takes the trimmed, upper-case form, while the box keeps what was typed.
    w->txtSetNLSParam->setText(" yyyy-mm-dd hh24:mi:ss ");
    w->txtSetNLSParam_LostFocus();
    EXPECT_EQ(sg.g().gv_NLSDateFmt, "YYYY-MM-DD HH24:MI:SS");
    EXPECT_EQ(w->txtSetNLSParam->text(), " yyyy-mm-dd hh24:mi:ss ");
}

TEST_F(Replay, FetchOptionsMenu)
{
    frmReplay* w = open();
    // The menu texts and ticks are brought up to date from the window's members when the menu
    // opens, so the handler runs before they are read.
    w->mnuOpt_Click();
    EXPECT_TRUE(w->mnuClientCursor->isChecked());
    EXPECT_EQ(w->mnuInitFetch->text(), "Replay Initial Fetch Array Size = 50");
    // Consumed in order by the three prompts below: a number under the minimum, a text that is no
    // number, and a cancelled box.
    trap.inputs = {QString("10"), QString("abc"), std::nullopt};
    w->mnuInitFetch_Click();
    // The 10 is raised to the minimum of 50 named in the prompt, and the raised value is what gets
    // stored.
    EXPECT_EQ(w->m_InitFetch, 50);
    EXPECT_EQ(app::regGet(QString(), "INIT_FETCH"), "50");
    w->mnuInitFetch_Click();
    EXPECT_EQ(trap.last(), "정수값을 입력해야 합니다.\r\n13 - Type mismatch");
    w->mnuNextFetch_Click();
    EXPECT_EQ(trap.last(), "입력값이 없습니다.");
    // Neither the refused text nor the cancelled box has changed a size.
    EXPECT_EQ(w->m_NextFetch, 100);
    EXPECT_EQ(trap.prompts.first(), "SQL Replay 수행시 \"Initial Fetch Array Size\"를 지정해주세요.\r\n(최소:50, 최대:65535)");

    // Each call flips between CLIENT and SERVER and stores the result at once, without waiting for
    // the window to close.
    w->mnuClientCursor_Click();
    EXPECT_EQ(w->m_FetchMode, "SERVER");
    EXPECT_EQ(app::regGet(QString(), "FETCH_MODE"), "SERVER");
    w->mnuOpt_Click();
    // With a server cursor the array sizes do not apply, so the entry is locked and the next size
    // reads N/A.
    EXPECT_FALSE(w->mnuInitFetch->isEnabled());
    EXPECT_EQ(w->mnuNextFetch->text(), "Replay Next Fetch Array Size = N/A");
    w->mnuClientCursor_Click();
    EXPECT_EQ(w->m_FetchMode, "CLIENT");
}

TEST_F(Replay, NamedProfiles)
{
    frmReplay* w = open();
    // Puts a True into the saved layout setting, which the file content is checked for below.
    w->mnuUseSimple_Click();
    const QDir dir(sg.g().gv_ProfReplayDir);
    w->txtSelExeR1->setText("5");
    w->txtUIDT1->setText("scott");
    trap.inputs = {QString("test")};
    w->mnuSaveProf_Click();
    ASSERT_TRUE(QFile::exists(dir.filePath("test.prof")));
    EXPECT_EQ(trap.texts.last(), " \"test\" 프로파일 설정((Category & Options Only)이 저장되었습니다.");
    EXPECT_EQ(w->lblProfNm->text(), "test");
    QFile f(dir.filePath("test.prof"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // A profile holds one control per line: the name, the separator /~/ and the value, ended by CR
    // LF.
    EXPECT_TRUE(text.contains("txtSelExeR1/~/5\r\n"));
    EXPECT_TRUE(text.contains("mnuUseSimple/~/True"));
    // The partial profile leaves out connection and project, so loading it cannot redirect a run
    // to another database.
    EXPECT_FALSE(text.contains("txtUIDT1"));
    EXPECT_FALSE(text.contains("cbPrjNmR"));

    // A full profile carries the [FULL] mark in its file name, which keeps it apart from the
    // partial profile of the same name. The question to the user shows the plain name.
    trap.inputs = {QString("test.[FULL]")};
    trap.texts.clear();
    w->mnuSaveProfFull_Click();
    ASSERT_TRUE(QFile::exists(dir.filePath("test.[FULL].prof")));
    EXPECT_EQ(w->lblProfNm->text(), "test.[FULL]");
    EXPECT_EQ(trap.texts.first(), "현재 Replay 설정(FULL)을\r\n\"test\" 프로파일명으로 저장하시겠습니까?");

    // the next full save proposes the plain name; an existing file is asked about; No writes nothing
    trap.inputs.clear();
    // No input is queued, so the proposed name is used. It meets an existing file, and the No
    // answers the overwrite question.
    trap.answers = {app::MsgAnswer::No};
    trap.texts.clear();
    w->mnuSaveProfFull_Click();
    EXPECT_EQ(trap.texts, QStringList{"\"test\" 프로파일명 설정이 이미 존재합니다.\r\n\r\n계속 저장하시겠습니까?"});

    trap.inputs = {QString("my.profile")};
    w->mnuSaveProf_Click();
    EXPECT_TRUE(QFile::exists(dir.filePath("myile.prof")));

    // refused names say so and write nothing
    const int files = dir.entryList(QDir::Files).size();
    // A path into the parent folder, a subfolder and a colon: names that could lead out of the
    // profile folder or that Windows does not allow in a file name.
    for (const char* bad : {"../outside", "a/b", "c:d"}) {
        trap.inputs = {QString::fromUtf8(bad)};
        trap.texts.clear();
        w->mnuSaveProf_Click();
        ASSERT_EQ(trap.texts.size(), 1) << bad;
        EXPECT_TRUE(trap.texts[0].startsWith("프로파일명에 사용할 수 없는 문자가 있습니다.")) << bad;
    }
    // The count catches a file written under an altered name, which a check for the exact names
    // would miss.
    EXPECT_EQ(dir.entryList(QDir::Files).size(), files);
    EXPECT_FALSE(QFile::exists(QDir(sg.g().gv_ProfReplayDir).filePath("../outside.prof")));

    // loading a partial profile back; the picker lists the entries
    w->txtSelExeR1->setText("9");
    // The 9 typed above must give way to the 5 that was saved, which proves that the value comes
    // from the file.
    mdProc::s_ProfileFile("GET", w, "test", "PARTIAL");
    EXPECT_EQ(w->txtSelExeR1->text(), "5");
    w->mnuGetProf_Click();
    auto* sel = frmSel::current();
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->windowTitle(), "::Select List::Replay");
    // Three saves have succeeded by now; the refused names must not show up.
    EXPECT_EQ(sel->lstSel->count(), 3);
    // The picker is a window of its own and would otherwise be left over for the next test.
    delete sel;
}

TEST_F(Replay, NoNameProfileMenu)
{
    frmReplay* w = open();
    w->txtRunDesc->setText("first");
    w->mnuSaveProfTemp_Click();
    EXPECT_EQ(trap.last(), "현재 설정이 임시로 저장되었습니다.\r\n비정상 종료되는 경우 다시시작시 기본값으로 사용됩니다.");
    // Differs from the saved text, so the value read afterwards can only come from the temporary
    // profile.
    w->txtRunDesc->setText("second");
    w->mnuGetTempProf_Click();
    EXPECT_EQ(w->txtRunDesc->text(), "first");
    EXPECT_EQ(trap.last(), "마지막 임시 설정(Temporary Profile)을 가져왔습니다.");
}

TEST_F(Replay, ConnectionTestButton)
{
    frmReplay* w = open();
    std::shared_ptr<test::ScriptedConnection> made;
    bool fail = false;
    // Keeps the newest connection in made for inspection and reads fail when the button is
    // pressed, so one factory serves both the good and the failing attempt. The connection starts
    // closed because the button is to open it.
    frmReplay::setConnectionFactory([&] {
        made = std::make_shared<test::ScriptedConnection>();
        made->setOpen(false);
        made->openFails = fail;
        return made;
    });
    // An earlier login that a refused test must leave in place.
    const db::ConnectionPtr before = std::make_shared<test::ScriptedConnection>();
    sg.cn().lastLogin = before;

    // field checks stop before any connection
    w->cbCnTypeT1->setCurrentIndex(2);
    w->cbCnTypeT1_Click();
    w->txtUIDT1->setText("sys");
    w->txtPWDT1->setText("tmax");
    w->txtServiceT1->setText("x");
    w->txtIpT1->setText("10.0.0.9");
    w->cmdTestT1_Click();
    EXPECT_EQ(trap.last(), "Port 번호를 지정해야 합니다.");
    // The missing port stops the test before the factory is called, so no connection exists and
    // the former login still stands.
    EXPECT_EQ(sg.cn().lastLogin, before);
    EXPECT_FALSE(made);

    w->txtPortT1->setText("8629");
    w->txtSidT1->setText("tibero");
    w->cmdTestT1_Click();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->openedWith(), "Provider=tbprov.Tbprov.6;Data Source=10.0.0.9,8629,tibero;User ID=sys;Password=****;");
    EXPECT_EQ(sg.cn().lastLogin, made);
    EXPECT_EQ(trap.last(), "연결 성공!");
    EXPECT_EQ(back(w->txtUIDT1), QColor(0xD0, 0xFF, 0xD0));

    fail = true;
    w->txtUIDR->setText("rep");
    w->txtPWDR->setText("secret");
    w->txtServiceR->setText("(local)");
    w->cmdTestR_Click();
    // For Oracle "(local)" is no name to look up; it becomes an empty data source.
    EXPECT_EQ(made->openedWith(), "Provider=OraOLEDB.Oracle;Data Source=;User ID=rep;Password=****;");
    EXPECT_EQ(trap.last(), "연결 실패! (연결구문 clipboard 복사).\r\n\r\n12154 - ORA-12154: TNS:could not resolve the connect "
                           "identifier specified");
    // The failing row goes back to white, while the green of the row tested before stays.
    EXPECT_EQ(back(w->txtPWDR), QColor(Qt::white));
    EXPECT_EQ(back(w->txtUIDT1), QColor(0xD0, 0xFF, 0xD0));
    // The clipboard gets the connect text without the provider and with the password masked, so it
    // can be passed on without giving the password away.
    EXPECT_EQ(QApplication::clipboard()->text(), "Data Source=;User ID=rep;Password=****;");
}

TEST_F(Replay, Registration)
{
    projects();
    rep->onPattern("EXEC_NM FROM").rows({"EXEC_NM"}, {});
    rep->onPattern("TASK_GB = 'ASIS' $").rows({"TASK_NM", "TASK_GB"}, {{"A1", "ASIS"}});
    rep->onPattern("TASK_GB = 'TOBE' $").rows({"TASK_NM", "TASK_GB"}, {{"B1", "TOBE"}});
    // Answers the question whether the task still has a row without an execution: 1 means that row
    // can be filled instead of adding another.
    rep->onPattern("^SELECT COUNT").rows({"COUNT(*)"}, {{"1"}});
    frmReplay* w = open();
    w->cbPrjNmR->setCurrentIndex(1);
    w->cbPrjNmR_Click();
    rep->clearStatements();

    // a new task, typed with blanks and in lower case
    trap.inputs = {QString(" new_task ")};
    trap.texts.clear();
    w->cmdAddTaskTOBE_Click();
    ASSERT_GE(trap.texts.size(), 2);
    // The first message asks for confirmation and already shows the name trimmed and in upper
    // case.
    EXPECT_TRUE(trap.texts[0].contains("작업(TASK) 명 : NEW_TASK\r\n"));
    EXPECT_EQ(trap.texts.last(), "작업명 추가(변경)가 완료되었습니다.");
    EXPECT_EQ(w->cbTaskNmT->currentText(), "NEW_TASK");
    EXPECT_EQ(rep->commits(), 1);
    ASSERT_GE(rep->statements().size(), 1);
    // The values are bound and not written into the text, so a typed name cannot change the
    // statement.
    EXPECT_EQ(rep->statements()[0].sql, "INSERT INTO QXM.QXM$PRJ_INFO VALUES (?, ?, ?, ?, ?, ?)");
    EXPECT_EQ(rep->statements()[0].params[1].value.toString(), "NEW_TASK");
    EXPECT_EQ(trap.prompts.first(), "추가할 \"TOBE 작업명\"을 입력하십시오.");

    // the same name again: selected and refused, nothing written
    rep->clearStatements();
    trap.inputs = {QString("new_task")};
    trap.texts.clear();
    // Moves the selection away from NEW_TASK, so that the refusal can be seen to select the
    // existing entry.
    w->cbTaskNmT->setCurrentIndex(0);
    w->cmdAddTaskTOBE_Click();
    EXPECT_EQ(trap.texts, QStringList{"이미 존재하는 작업명입니다."});
    EXPECT_EQ(w->cbTaskNmT->currentText(), "NEW_TASK");
    // Still the one commit from the first registration.
    EXPECT_EQ(rep->commits(), 1);

    // the first execution fills the task's row, the default offers today's date
    rep->clearStatements();
    trap.inputs = {QString("e1")};
    trap.prompts.clear();
    w->cmdAddExeTOBE_Click();
    // With an empty execution list the count is asked first, and its answer of 1 leads to an
    // UPDATE.
    ASSERT_EQ(rep->statements().size(), 2);
    EXPECT_TRUE(rep->statements()[0].sql.startsWith("SELECT COUNT(*) FROM QXM.QXM$PRJ_INFO T WHERE PRJ_NM = ?"));
    EXPECT_TRUE(rep->statements()[1].sql.startsWith("UPDATE QXM.QXM$PRJ_INFO T SET EXEC_NM = ?"));
    EXPECT_EQ(w->cbExecNmT->currentText(), "E1");
    // the second execution is a new row
    rep->clearStatements();
    trap.inputs = {QString("e2")};
    w->cmdAddExeTOBE_Click();
    // E1 is in the list now, so the task's row is taken; the count is skipped and a row is
    // inserted straight away.
    ASSERT_EQ(rep->statements().size(), 1);
    EXPECT_TRUE(rep->statements()[0].sql.startsWith("INSERT"));
    EXPECT_EQ(items(w->cbExecNmT), (QStringList{"E1", "E2"}));

    // cancel and "No" write nothing
    rep->clearStatements();
    trap.inputs = {std::nullopt};
    w->cmdAddExeTOBE_Click();
    EXPECT_EQ(trap.last(), "입력값이 없습니다.");
    trap.inputs = {QString("e3")};
    trap.answers = {app::MsgAnswer::No};
    trap.texts.clear();
    w->cmdAddExeTOBE_Click();
    // The one message is the confirmation itself; after a No nothing further is said.
    EXPECT_EQ(trap.texts.size(), 1);
    EXPECT_TRUE(rep->statements().isEmpty());

    // another window's transaction on the repository connection is left alone
    rep->beginTrans();
    trap.inputs = {QString("e4")};
    trap.texts.clear();
    w->cmdAddExeTOBE_Click();
    EXPECT_EQ(trap.texts.size(), 1);
    EXPECT_TRUE(trap.texts[0].startsWith("Repository DB에서 다른 작업(트랜잭션)이 진행 중입니다."));
    // A depth of 1 without a rollback shows that the handler neither joined nor ended the other
    // transaction.
    EXPECT_EQ(rep->transactionDepth(), 1);
    EXPECT_EQ(rep->rollbacks(), 0);
    EXPECT_TRUE(rep->statements().isEmpty());
    // Closes the transaction this test opened in the role of the other window.
    rep->rollbackTrans();
}

TEST_F(Replay, RegistrationUnderAllIsOneTransaction)
{
    projects();
    rep->onPattern("TASK_GB = 'TOBE' $").rows({"TASK_NM", "TASK_GB"}, {});
    // Just the statement that copies the task to all projects fails. The dollar sign is escaped
    // because it would otherwise mean the end of the text.
    rep->onPattern("^INSERT INTO QXM.QXM\\$PRJ_INFO \r\nSELECT").error(12899, "ORA-12899: value too large for column");
    frmReplay* w = open();
    ASSERT_EQ(w->cbPrjNmR->currentText(), "[ALL]");
    rep->clearStatements();
    trap.inputs = {QString("nt")};
    trap.texts.clear();
    w->cmdAddTaskTOBE_Click();
    EXPECT_TRUE(trap.texts[0].contains("PROJECT 명 : [ALL] + All Projects\r\n"));
    EXPECT_EQ(trap.texts.last(), "작업항목 추가(변경) 실패! ([ALL])ORA-12899: value too large for column");
    // The insert for "[ALL]" goes through and the one for all projects fails, so the single
    // rollback has to take back the first as well.
    ASSERT_EQ(rep->statements().size(), 2);
    EXPECT_EQ(rep->rollbacks(), 1);
    EXPECT_EQ(rep->commits(), 0);
    // The list must not offer a task that the rollback has removed.
    EXPECT_EQ(w->cbTaskNmT->count(), 0);

    // without a project nothing is asked
    w->cbPrjNmR->setCurrentIndex(-1);
    trap.texts.clear();
    w->cmdAddTaskTOBE_Click();
    EXPECT_EQ(trap.texts, QStringList{"유효한 PROJECT 명을 선택해야 합니다."});
    // A valid project again, so that the missing task is the first thing found wrong.
    w->cbPrjNmR->setCurrentIndex(1);
    w->cbTaskNmT->clear();
    trap.texts.clear();
    w->cmdAddExeTOBE_Click();
    EXPECT_EQ(trap.texts, QStringList{"유효한 TASK 명을 선택해야 합니다."});
}

TEST_F(Replay, InputBoxesAndColumnList)
{
    frmReplay* w = open();
    // Existing commas are taken out before grouping, so "1,23,4" becomes 1234 and then "1,234".
    // The sign and the decimals stay as they are.
    const struct { const char* in; const char* out; } nums[] = {
        {"1234567", "1,234,567"}, {"-1234.5", "-1,234.5"}, {"1,23,4", "1,234"}, {"50000", "50,000"},
        {"12.3456", "12.3456"}, {"abcd", "abcd"}, {"", ""}, {"-", "-"}};   // only numbers are grouped
    for (const auto& c : nums) {
        w->txtMaxFetchR1->setText(QString::fromUtf8(c.in));
        w->numberBox_LostFocus(w->txtMaxFetchR1);
        EXPECT_EQ(w->txtMaxFetchR1->text(), QString::fromUtf8(c.out)) << c.in;
    }
    // The hint appears when the box is clicked and is cleared when it is left, together with the
    // grouping of the number.
    w->txtRunCntR1_Click();
    EXPECT_EQ(w->txtOut->toPlainText(), "Execute Count for each SQL");
    w->txtRunCntR1->setText("1000");
    w->txtRunCntR1_LostFocus();
    EXPECT_EQ(w->txtOut->toPlainText(), QString());
    EXPECT_EQ(w->txtRunCntR1->text(), "1,000");

    // The box grows over its neighbours while it is in use and must go back to its designed place
    // and height when it loses the focus.
    w->txtDoId_GotFocus();
    EXPECT_EQ(w->txtDoId->height(), grid::twipsToPx(1400));
    w->txtDoId_LostFocus();
    EXPECT_EQ(twips(w->txtDoId->y()), 1530);
    EXPECT_EQ(twips(w->txtDoId->height()), 465);
    w->txtAddCon->setHtml("<b>AND</b> X = 1");
    // The preview takes the plain text, so the bold markup disappears. The box is also remembered
    // as the one a later apply step writes to.
    w->conditionBox_Click(w->txtAddCon);
    EXPECT_EQ(w->txtSQL->toPlainText(), "AND X = 1");
    EXPECT_EQ(sg.g().gv_ApplyTextBox, w->txtAddCon);
    w->txtReplaceSQL->setPlainText("A::B");
    w->txtReplaceSQL_Click();
    // Replacement pairs are shown in the output box, so the condition in the SQL box stays.
    EXPECT_EQ(w->txtOut->toPlainText(), "A::B");
    EXPECT_EQ(w->txtSQL->toPlainText(), "AND X = 1");

    rep->on(replay::columnListSql()).rows({"COLUMN_NAME", "DATA_TYPE"}, {{"PRJ_NM", "VARCHAR2"}});
    w->cmdGetColNm_Click();
    // The repository owner is a bound value, and the result goes to the shared log window.
    ASSERT_EQ(rep->statements().last().params.value(0).value.toString(), "QXM");
    EXPECT_TRUE(frmLOG::instance()->txtLog->toPlainText().contains("PRJ_NM :: VARCHAR2"))
        << qPrintable(frmLOG::instance()->txtLog->toPlainText());
}

// The replay window opened as the Tools menu opens it lies whole on the screen with the frame a window
// manager gives it: its title bar at the screen's top (where it can be dragged and closed) and its status
// bar above the screen's bottom, on a laptop screen lower than the window and on a taller one. Maximised
// and restored, it comes back where it was.
TEST_F(Replay, TheWholeWindowLiesOnTheScreenWithItsFrame)
{
    // Without a given screen the test hands itself to runOnScreens for a low and a tall screen and
    // ends here. The checks below apply when a size has been given.
    if (test::givenScreen().isEmpty()) {
        test::runOnScreens({QSize(1280, 800), QSize(1600, 1000)});
        return;
    }
    const QMargins frame(4, 30, 4, 4);   // a title bar and borders as a window manager draws them
    // The former source is put back by the guard, which also runs when an ASSERT leaves the test
    // early.
    const app::FrameSource prev = app::setFrameSource([frame](const QWidget*) { return frame; });
    const auto restore = qScopeGuard([&prev] { app::setFrameSource(prev); });
    frmReplay::openFromMain(QStringLiteral("not connected to DB.."), Qt::white);
    frmReplay* w = frmReplay::instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    const QRect screen = w->screen()->availableGeometry();
    // The numbers below are worthless on any other screen, so the test stops here if the size was
    // not applied.
    ASSERT_EQ(screen.size(), test::givenScreen());
    auto expectOnScreen = [&](const char* when) {
        // geometry() leaves the frame out, so the margins are added: the title bar takes 30 pixels
        // above the client area and the border 4 below it.
        const QRect outer = w->geometry().marginsAdded(frame);
        EXPECT_EQ(outer.top(), screen.top()) << when << ": title bar at " << outer.top();
        EXPECT_LE(outer.bottom(), screen.bottom()) << when << ": frame down to " << outer.bottom();
        // The status bar is the lowest part of the window, so it is the first to fall off a low
        // screen. Its position is mapped to screen coordinates, as the widget knows only its place
        // within its parent.
        const QRect bar(w->sbReplay->mapToGlobal(QPoint(0, 0)), w->sbReplay->size());
        EXPECT_TRUE(w->sbReplay->isVisible()) << when;
        EXPECT_TRUE(screen.contains(bar)) << when << ": status bar " << bar.top() << ".." << bar.bottom();
    };
    expectOnScreen("opened");
    // Kept for the comparison after restoring. The frame takes 30 + 4 = 34 pixels of the height,
    // so on the screen 800 pixels high the client area is 766.
    const QRect opened = w->geometry();
    // On the taller screen the window keeps the designed margin below it; on the lower one it is as high
    // as the screen.
    EXPECT_EQ(opened.height() + frame.top() + frame.bottom(),
              screen.height() > grid::twipsToPx(14830) ? screen.height() - grid::twipsToPx(1000) : screen.height());

    // Maximised it keeps the size the window system gives it, wider than the window's own widest.
    w->showMaximized();
    // The window system reports the new state later, so the test waits for it before measuring.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->isMaximized(); }));
    QCoreApplication::processEvents();
    // A maximum width set for the normal state must not hold the maximised window back.
    EXPECT_EQ(w->width(), screen.width()) << "maximised";
    w->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->isMaximized(); }));
    QCoreApplication::processEvents();
    // Restoring must pass the same test as opening, because the frame has to be allowed for again.
    expectOnScreen("restored");
    EXPECT_EQ(w->geometry(), opened);
}
