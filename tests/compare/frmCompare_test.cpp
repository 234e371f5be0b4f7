/*
 * Drives the plan compare window through its widgets, menu actions and handler slots, and checks
 * what comes out: captions, visibility, SQL sent, message texts, output pane and Log Monitor. A
 * test first scripts answers on the fixture's connection, then loads the window, acts on it, and
 * reads the recorded statements and messages. Answers go in before the load, because loading
 * already queries projects and tasks. The later tests work on geometry: they ask the window which
 * widget lies at a point, so covered or clipped controls are found as a user would meet them.
 * Global settings, hooks and the screen height function outlive a window, so the fixture puts them
 * back after a test.
 */
#include "compare/frmCompare.h"

#include "app/CheckBoxes.h"
#include "app/Hooks.h"
#include "app/mdProc.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "CompareTestEnv.h"
#include "CompareWindowFixture.h"
#include "TestEnv.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
using test::u;
// A regular expression for onPattern(), hence the escaped dots and dollar sign. The SCOTT in it
// has to agree with the schema the fixture's constructor passes on.
const QString kProjects = QStringLiteral("^SELECT DISTINCT PRJ_NM FROM SCOTT\\.QXM\\$PRJ_INFO");
// Literal statement text for on(), so nothing is escaped and the blank at the end belongs to it.
// The same text serves the AS-IS and the TO-BE list; they differ in the second bind value.
const QString kTasks = QStringLiteral("SELECT DISTINCT TASK_NM, TASK_GB FROM SCOTT.QXM$PRJ_INFO T WHERE PRJ_NM = ? AND TASK_GB = ? ");

// Adds to the shared window fixture a screen height the test can change and the helper that
// scripts the project list.
class CompareTest : public test::CompareWindowFixture<> {
protected:
    CompareTest() : CompareWindowFixture(QStringLiteral("SCOTT")) {}
    void SetUp() override
    {
        CompareWindowFixture::SetUp();
        g_.g().gv_RepTBS.clear();
        // A recognisable first line for text handed to the Log Monitor. The hand-off tests look
        // for it, or for its absence.
        g_.g().gv_ScreenNote = QStringLiteral("NOTE");
        useLexer();
        // The function reads screen_ at the time of the call, so a test may change the height
        // after the window is loaded. It captures this fixture, which is why TearDown has to take
        // it out again.
        prevScreen_ = frmCompare::setScreenHeight([this] { return screen_; });
    }
    void TearDown() override
    {
        // The window goes first, while the height function and hooks it may call on closing are
        // still in place. Putting the old function back afterwards leaves no pointer to a dead
        // fixture behind.
        closeWindow();
        frmCompare::setScreenHeight(prevScreen_);
        restore();
    }
    void projects(const QStringList& names)
    {
        // Turns the flat list into one-column rows. An empty list scripts an answer with the
        // column but no rows, which is how several tests get a window without projects.
        QList<QStringList> rows;
        for (const QString& n : names) rows << QStringList{n};
        cn_->onPattern(kProjects).rows({QStringLiteral("PRJ_NM")}, rows);
    }
    QStringList sentSql() const { return cn_->sqlTexts(); }

    std::function<int()> prevScreen_;
    // In twips, 15 to the pixel. The default lies above the 15,500 limit up to which script text
    // is passed on to the Log Monitor, so tests of that step lower it.
    int screen_ = 16200;
};

// Every visible, enabled control takes the mouse at its centre, and every caption fits.
void expectUsable(frmCompare* w, const char* what)
{
    // Both the centre points and the hit test below use this widget's coordinates.
    QWidget* top = w->centralWidget();
    for (QWidget* c : top->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the control would show along with the window, so the check
        // also works before the window itself is on screen. Nameless widgets are skipped because a
        // failure could not be traced to them.
        if (!c->isVisibleTo(w) || !c->isEnabled() || c->objectName().isEmpty()) continue;
        // Qt names its own inner parts with this prefix, such as a scroll area's viewport; they
        // are judged through the control that owns them.
        if (c->objectName().startsWith(QLatin1String("qt_")) || !c->parentWidget()) continue;
        const QString n = c->objectName();
        // Labels and frames are left out: they take no input, and a frame's centre is normally
        // covered by what stands in it.
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)
                             || qobject_cast<QTextEdit*>(c) || qobject_cast<grid::FlexView*>(c);
        if (!control) continue;
        const QPoint centre = c->mapTo(top, c->rect().center());
        QWidget* hit = top->childAt(centre);
        // childAt() gives the deepest widget at the point. For a text box or grid that is its
        // viewport, so a descendant counts as a hit; a null result fails, as isAncestorOf() is
        // false for null.
        EXPECT_TRUE(hit == c || c->isAncestorOf(hit)) << what << ": " << n.toStdString() << " is covered by "
                                                      << (hit ? hit->objectName().toStdString() : "nothing");
        if (auto* b = qobject_cast<QAbstractButton*>(c); b && !b->text().isEmpty()) {
            // A push button needs the caption without its mnemonic marks plus 8 pixels: a caption
            // 60 pixels wide asks for 68. For check boxes and radio buttons the size hint is used,
            // since it also counts the indicator.
            const int need = qobject_cast<QPushButton*>(b)
                                 ? b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 8
                                 : b->sizeHint().width();
            EXPECT_GE(b->width(), need) << what << ": caption of " << n.toStdString();
        }
    }
}
} // namespace

// Pins the state right after a load with one project and no saved settings. Later tests start from
// these defaults, above all list mode and the simple layout.
TEST_F(CompareTest, LoadFillsListsAndStartsInTheDesignedLayout)
{
    projects({QStringLiteral("PRJ1")});
    frmCompare* w = load();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("::Plan Compare & Tuning::"));
    EXPECT_EQ(w->cbTStatus->count(), 11);
    EXPECT_EQ(w->cbTStatus->itemText(10), QStringLiteral("Applied"));
    EXPECT_EQ(w->cbMkDegree->currentText(), QStringLiteral("0"));
    // Item text equals item index at both ends of the list, 0 and 16, so the degree can be set by
    // index, as the saved-state test does.
    EXPECT_EQ(w->cbMkDegree->itemText(16), QStringLiteral("16"));
    EXPECT_EQ(w->cbPrjNmR->currentText(), QStringLiteral("PRJ1"));
    EXPECT_EQ(w->cbPlanCompSel->currentText(), QStringLiteral("<>"));
    EXPECT_EQ(w->cbSelElapTm1R1->currentText(), QStringLiteral("<="));
    EXPECT_TRUE(w->optMkData[1]->isChecked());
    EXPECT_EQ(w->cmdDo->text(), u("데이터 조회"));
    EXPECT_EQ(w->txtCnA1->text(), QStringLiteral("not connected to DB.."));
    EXPECT_EQ(w->profRunType(), QStringLiteral("PLSQL_PROFILE_QXM"));
    // Simple mode after a load without saved state
    EXPECT_FALSE(w->mnuUseSimple->isChecked());
    EXPECT_TRUE(w->chkNoFt->isChecked());
    EXPECT_FALSE(w->chkCompRatio->isChecked());
    EXPECT_FALSE(w->chkOrdBy->isChecked());
    EXPECT_FALSE(w->cbOrdBy->isEnabled());
    EXPECT_TRUE(w->lblSQLStatAll->text().startsWith(QStringLiteral("  Elapsed Time =")));
    // The label holds several lines and the fifth is compared. value() gives an empty string if
    // there are fewer lines, so a shorter label fails the check instead of reading past the list.
    EXPECT_EQ(w->lblRevise->text().split(QLatin1Char('\n')).value(4), QStringLiteral("Tuned"));
    // The loading flag has to be down again after the load, and the program's current mode has to
    // name this window.
    EXPECT_FALSE(app::gv().gv_FormLoading);
    EXPECT_EQ(app::gv().gv_CurMode, QStringLiteral("COMPARE"));
}

// Walks through the three modes and compares a table of controls with what shows. A control may be
// hidden, shown and enabled, or shown but disabled, and these three states are kept apart.
TEST_F(CompareTest, ModeSwitchShowsThePanelsOfEachMode)
{
    projects({});
    frmCompare* w = load();
    w->show();
    // The table is checked with isVisible(), which is false for children of a window that has not
    // been shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // vis is indexed by mode: 0 build, 1 list, 2 apply tuning. "-" stands for hidden, "on" for
    // usable and "off" for shown but greyed. A function supplies the control, so the pointer is
    // read at the time of the check.
    struct Row { const char* name; std::function<QWidget*()> ctl; const char* vis[3]; };
    const Row rows[] = {
        {"frOptGet", [w] { return w->frOptGet; }, {"-", "on", "-"}},
        {"frOptMk", [w] { return w->frOptMk; }, {"on", "-", "-"}},
        {"frOptFilter", [w] { return w->frOptFilter; }, {"on", "-", "-"}},
        {"frCompare", [w] { return w->frCompare; }, {"-", "on", "-"}},
        {"frTune", [w] { return w->frTune; }, {"-", "-", "on"}},
        {"fgSQL", [w] { return w->fgSQL; }, {"-", "on", "on"}},
        {"chkUsePrj", [w] { return w->chkUsePrj; }, {"on", "on", "-"}},
        {"chkPurge", [w] { return w->chkPurge; }, {"on", "-", "-"}},
        {"chkSO", [w] { return w->chkSO; }, {"on", "on", "off"}},
        {"chkHidePrj", [w] { return w->chkHidePrj; }, {"-", "on", "on"}},
        {"chkOriPlanTxt", [w] { return w->chkOriPlanTxt; }, {"on", "on", "on"}},
        {"cbMkDegree", [w] { return w->cbMkDegree; }, {"on", "-", "-"}},
        {"chkShowTInfo", [w] { return w->chkShowTInfo; }, {"-", "-", "on"}},
        {"chkUpdSameSQL", [w] { return w->chkUpdSameSQL; }, {"-", "-", "on"}},
        {"cmdMakePtd", [w] { return w->cmdMakePtd; }, {"off", "on", "on"}},
    };
    const char* captions[] = {"데이터 생성", "데이터 조회", "튜닝결과 적용"};
    // Mode 1 comes a second time after mode 2, so the test also catches panels that a switch hides
    // but does not bring back.
    for (int m : {0, 1, 2, 1}) {
        QTest::mouseClick(w->optMkData[m], Qt::LeftButton, {}, w->optMkData[m]->rect().center());
        EXPECT_EQ(w->mode(), m);
        EXPECT_EQ(w->cmdDo->text(), u(captions[m]));
        for (const Row& r : rows) {
            QWidget* c = r.ctl();
            // Visibility is tested first: a hidden control may well be enabled, and must still
            // count as "-".
            const QString shown = !c->isVisible() ? QStringLiteral("-") : c->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
            EXPECT_EQ(shown, QLatin1String(r.vis[m])) << r.name << " in mode " << m;
        }
        // Repeated per mode, because panels share the same place and an overlap may exist in one
        // mode alone.
        expectUsable(w, captions[m]);
    }
}

// Follows a project choice down to the task and execution lists, once with the entry for all
// projects and once with a project that has no tasks.
TEST_F(CompareTest, ProjectCascadeWithAllEntries)
{
    projects({QStringLiteral("[ALL]"), QStringLiteral("PRJ1")});
    // Columns without rows: the query succeeds and finds no task, which is a different case from a
    // failed query.
    cn_->on(kTasks).rows({QStringLiteral("TASK_NM"), QStringLiteral("TASK_GB")}, {});
    frmCompare* w = load();
    // "[ALL]" comes first and the refresh picks the second entry; then the load selects entry 0.
    EXPECT_EQ(w->cbPrjNmR->currentText(), QStringLiteral("[ALL]"));
    EXPECT_EQ(w->cbTaskNmR->count(), 1);
    EXPECT_EQ(w->cbTaskNmR->currentText(), QStringLiteral("[ALL]"));
    EXPECT_EQ(w->cbExecNmR->count(), 1);
    EXPECT_EQ(w->cbExecNmR->currentText(), QStringLiteral("[ALL]"));
    EXPECT_EQ(w->cbExecNmT->currentText(), QStringLiteral("[ALL]"));

    // A project without tasks leaves both rows empty.
    w->cbPrjNmR->setCurrentIndex(1);
    // The handler is called directly after the index is set, so the refill has finished when the
    // next line reads the lists.
    w->cbPrjNmR_Click();
    EXPECT_EQ(w->cbTaskNmR->count(), 0);
    EXPECT_EQ(w->cbExecNmR->count(), 0);
    const auto& sent = cn_->statements();
    // Guards the size() - 2 below; with fewer than two statements the test ends here instead of
    // indexing out of range.
    ASSERT_GE(sent.size(), 2);
    // The project choice sends the task query twice, so the last two statements form a pair: bind
    // 0 is the project, bind 1 the task kind, first ASIS, then TOBE.
    EXPECT_EQ(sent[sent.size() - 2].params.value(0).value.toString(), QStringLiteral("PRJ1"));
    EXPECT_EQ(sent[sent.size() - 2].params.value(1).value.toString(), QStringLiteral("ASIS"));
    EXPECT_EQ(sent.last().params.value(1).value.toString(), QStringLiteral("TOBE"));
    EXPECT_EQ(w->outText(), QStringLiteral("PRJ1"));
}

// Takes the cascade one step further, to the executions of a task, and then runs the row count
// that uses the three choices as its conditions.
TEST_F(CompareTest, TaskChoiceListsExecutionsAndCountReportsThem)
{
    projects({QStringLiteral("PRJ1")});
    cn_->on(kTasks).rows({QStringLiteral("TASK_NM"), QStringLiteral("TASK_GB")}, {{QStringLiteral("T1"), QStringLiteral("ASIS")}});
    cn_->onPattern(QStringLiteral("^SELECT DISTINCT EXEC_NM")).rows({QStringLiteral("EXEC_NM")}, {{QStringLiteral("E1")}, {QStringLiteral("E2")}});
    cn_->onPattern(QStringLiteral("^SELECT COUNT\\(\\*\\) FROM SCOTT\\.QXM\\$SQL T1")).rows({QStringLiteral("COUNT(*)")}, {{QStringLiteral("1234567")}});
    frmCompare* w = load();
    EXPECT_EQ(w->cbTaskNmR->currentText(), QStringLiteral("T1"));
    EXPECT_EQ(w->cbExecNmR->currentText(), QStringLiteral("E1"));
    // Two executions were answered but the list has three entries, since one for all executions
    // stands at index 0. E1 is therefore index 1, and it is the one selected after the refresh.
    EXPECT_EQ(w->cbExecNmR->count(), 3);

    w->cmdCntBF_Click();
    // Ends the test if no report window came up, as the next line uses the pointer.
    ASSERT_TRUE(frmLOG::existing());
    const QString report = frmLOG::existing()->logText();
    // The count arrives as the text 1234567 and is reported with thousands separators.
    EXPECT_TRUE(report.contains(u("** ROW COUNT : 1,234,567 건 "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral(" * EXECUTION NAME : E1")));
    EXPECT_EQ(w->taskNmR(), QStringLiteral("T1"));
    const test::Sent& count = cn_->statements().last();
    // The project goes in as a bind value, not into the text. Comparing the beginning of the
    // statement leaves the further conditions free.
    EXPECT_TRUE(count.sql.startsWith(QStringLiteral("SELECT COUNT(*) FROM SCOTT.QXM$SQL T1 \r\nWHERE 1 = 1 \r\n  AND T1.PRJ_NM = ? \r\n")));
    EXPECT_EQ(count.params.value(0).value.toString(), QStringLiteral("PRJ1"));
    EXPECT_TRUE(w->cmdDo->isEnabled());
    EXPECT_TRUE(w->frPrjInfo->isEnabled());   // ready again

    // A failed validation stops the count before any statement, and the window is ready again.
    const qsizetype before = cn_->statements().size();
    w->txtMaxRowCnt->clear();
    w->cmdCntAF_Click();
    EXPECT_EQ(cn_->statements().size(), before);
    EXPECT_EQ(trap_.last(), u(" \"Max Rows <=\"을 지정해야 합니다."));
    EXPECT_TRUE(w->frPrjInfo->isEnabled());
}

// Makes choices that differ from the defaults, closes the window and loads a new one. The restore
// has to follow the order project, task, execution, as refilling an upper list replaces the lists
// below it.
TEST_F(CompareTest, SavedStateComesBackInCascadeOrder)
{
    projects({QStringLiteral("PRJ1"), QStringLiteral("PRJ2")});
    cn_->on(kTasks).rows({QStringLiteral("TASK_NM"), QStringLiteral("TASK_GB")},
                         {{QStringLiteral("T1"), QStringLiteral("ASIS")}, {QStringLiteral("T2"), QStringLiteral("ASIS")}});
    cn_->onPattern(QStringLiteral("^SELECT DISTINCT EXEC_NM")).rows({QStringLiteral("EXEC_NM")}, {{QStringLiteral("E1")}, {QStringLiteral("E2")}});
    frmCompare* w = load();
    // With two projects and no entry for all of them, index 1 is PRJ2. The task and execution
    // lists do have such an entry at index 0, so index 2 there means T2 and E2.
    w->cbPrjNmR->setCurrentIndex(1);
    w->cbPrjNmR_Click();
    w->cbTaskNmR->setCurrentIndex(2);
    w->cbTaskNmR_Click();
    w->cbExecNmR->setCurrentIndex(2);
    w->cbMkDegree->setCurrentIndex(5);
    w->txtMkTab->setText(QStringLiteral("TUNER1.MYWORK"));
    // A ticked mnuUseSimple means the advanced layout, contrary to what its name suggests;
    // unticked is the simple one.
    w->mnuUseSimple->setChecked(true);
    w->chkSO->setChecked(false);
    w->close();
    // Closing leaves the deletion to a posted event. It has to be delivered here, or the old
    // window would still exist and the checks on its hooks would run too early.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(frmCompare::exists());
    EXPECT_FALSE(bool(app::hooks().compare.setOutText));   // the window's hooks go with it
    EXPECT_TRUE(bool(app::hooks().compare.reconnect));     // the entry that creates it stays

    // From here w is a new window; the pointer held before the close is dangling.
    w = load();
    // None of the next three is what a fresh load picks by itself (PRJ1, T1, E1), so they can only
    // come from the saved state.
    EXPECT_EQ(w->cbPrjNmR->currentText(), QStringLiteral("PRJ2"));
    EXPECT_EQ(w->cbTaskNmR->currentText(), QStringLiteral("T2"));
    EXPECT_EQ(w->cbExecNmR->currentText(), QStringLiteral("E2"));
    EXPECT_EQ(w->txtMkTab->text(), QStringLiteral("TUNER1.MYWORK"));
    EXPECT_EQ(w->cbMkDegree->currentText(), QStringLiteral("0"));   // the load sets it again
    EXPECT_TRUE(w->chkSO->isChecked());                              // never saved
    EXPECT_TRUE(w->mnuUseSimple->isChecked());
    // The plan comparison list shows in the advanced layout, so the restored menu tick has also
    // been applied to the window.
    EXPECT_TRUE(w->cbPlanCompSel->isVisibleTo(w));
}

// Covers two things the window does around an action: counting the seconds while it runs, and
// passing its script on to the Log Monitor on a low screen.
TEST_F(CompareTest, ElapsedSecondsAndTheSmallScreenHandOff)
{
    projects({});
    frmCompare* w = load();
    w->tmCheck->setInterval(500);
    // The handler is called by hand, without waiting for a timer. Ten ticks make a second, so 120
    // ticks show as 12.
    for (int i = 0; i < 120; ++i) w->tmElapTm_Timer();
    EXPECT_EQ(w->sbDebugPanel3->text(), u("12초"));
    // One tick more gives 327,680, shown as 32,768 seconds. That is just past the largest signed
    // 16-bit number, so a narrower counter would show up here.
    w->setElapTicks(327679);
    w->tmElapTm_Timer();
    EXPECT_EQ(w->sbDebugPanel3->text(), u("32768초"));
    // With the check timer's interval at 0 a tick sets the count back to zero and leaves the last
    // time on the status bar.
    w->tmCheck->setInterval(0);
    w->tmElapTm_Timer();
    EXPECT_EQ(w->elapTicks(), 0);
    EXPECT_EQ(w->sbDebugPanel3->text(), u("32768초"));

    // Script only: the text the action writes into the output pane goes to the Log Monitor on a screen up
    // to 15,500 twips (the list's statement here; a refused action's older text never, see below).
    cn_->onPattern(QStringLiteral("DBA_TABLES")).rows({QStringLiteral("C")}, {{QStringLiteral("1")}});
    // setChecked() sets the box and the handler is then called directly, so the window has taken
    // in the choice before the action starts.
    w->chkUsePrj->setChecked(false);
    w->chkUsePrj_Click();
    // The two heights lie on either side of the limit: 15,501 must pass nothing on, 15,500 must.
    // The higher one comes first, while the log is still empty.
    for (int h : {15501, 15500}) {
        screen_ = h;
        if (frmLOG::existing()) frmLOG::existing()->setLogText(QString());
        // Older text for the action to replace. The ASSERT after the click makes sure that the
        // pane holds the new statement before it is compared with the log.
        w->setOutText(QStringLiteral("SELECT 1 FROM DUAL"));
        w->cmdDo_Click();
        ASSERT_TRUE(w->outText().startsWith(QStringLiteral("SELECT * FROM (")));
        QString log = frmLOG::existing() ? frmLOG::existing()->logText() : QString();
        const QString want = QStringLiteral("NOTE\r\n") + w->outText();
        // Line ends are made equal and outer white space dropped on both sides, since a text box
        // may hand back other line ends than it was given. At 15,501 the expected text is empty.
        EXPECT_EQ(log.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(),
                  h == 15500 ? QString(want).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed() : QString()) << h;
    }
}

// The two condition boxes are filled from files at load, and the reset button reads its file
// again. The test covers a file with text, one with nothing but white space, and one that is gone.
TEST_F(CompareTest, AddConditionResetReadsItsFile)
{
    projects({});
    const QString creation = g_.path(QStringLiteral("Config/4.Tuning/AddCon.Creation.SQL"));
    const QString select = g_.path(QStringLiteral("Config/4.Tuning/AddCon.Select.SQL"));
    QFile::remove(creation);
    QFile::remove(select);
    test::writeFile(creation, "  AND T1.CMD = 'SELECT'  \r\n");
    test::writeFile(select, " \r\n  \r\n");
    frmCompare* w = load();
    // The box hands back a plain line feed for the file's CR LF, while the blanks before it are
    // kept.
    EXPECT_EQ(w->txtAddCon->toPlainText(), QStringLiteral("  AND T1.CMD = 'SELECT'  \n"));
    EXPECT_FALSE(w->chkAddCon->isChecked());
    EXPECT_FALSE(w->txtAddCon->isEnabled());
    // A file of blanks and line breaks gives an empty box, and no message, because the file does
    // exist.
    EXPECT_TRUE(w->txtAddConSel->toPlainText().isEmpty());
    EXPECT_TRUE(trap_.texts.isEmpty());

    QFile::remove(creation);
    w->cmdAddConRt_Click();
    EXPECT_TRUE(w->txtAddCon->toPlainText().isEmpty());
    // The end of the message is compared, so the test does not depend on the text that comes
    // before it.
    EXPECT_TRUE(trap_.last().endsWith(u("파일이 존재하지 않습니다.(파일명 클립보드 복사).")));
}

// Asks for a login through the program's hooks while there is neither a window nor a repository
// connection. The call has to create the window without showing it.
TEST_F(CompareTest, ReconnectBeforeTheWindowExists)
{
    // Without a repository connection the load itself has to ask for a login, which is the first
    // role recorded below.
    g_.cn().rep.reset();
    // Starts from the saved hooks, puts in a login that merely records its arguments, and then
    // installs the compare entries. The order matters: assigning the saved set later would wipe
    // out the other two steps.
    app::hooks() = savedHooks_;
    app::hooks().openLogin = [this](const QString& role, QWidget* caller) { logins << role; callers << caller; };
    compare::installCompare();
    ASSERT_FALSE(frmCompare::exists());
    app::hooks().compare.reconnect(QStringLiteral("TO"));
    ASSERT_TRUE(frmCompare::exists());
    frmCompare* w = frmCompare::instance();
    EXPECT_FALSE(w->isVisible());
    // The load's project refresh asks for the repository first; then the entry asked for.
    EXPECT_EQ(logins, (QStringList{QStringLiteral("R3"), QStringLiteral("TO")}));
    EXPECT_EQ(callers.last(), w);
    app::hooks().compare.reconnect(QStringLiteral("R"));
    app::hooks().compare.reconnect(QStringLiteral("AS"));
    // The window exists by now, so no further load adds a login of its own. The role "R" is turned
    // into "R3", while "AS" goes through unchanged.
    EXPECT_EQ(logins.mid(2), (QStringList{QStringLiteral("R3"), QStringLiteral("AS")}));
    sqltext::services().compareRepLogin();
    EXPECT_EQ(logins.last(), QStringLiteral("R3"));
    // The window fills the rest of the group while it lives.
    app::hooks().compare.setOutText(QStringLiteral("abc"));
    EXPECT_EQ(w->outText(), QStringLiteral("abc"));
    delete w;
    EXPECT_FALSE(bool(app::hooks().compare.outText));
    // This entry lives in the shared services, not in the hooks, so it is emptied by hand to keep
    // it from a later test.
    sqltext::services().compareRepLogin = nullptr;
}

// Recreates a work table that already exists, with one index and one column comment made to fail.
// Such failures do not stop the creation; they are collected and named in the closing message.
TEST_F(CompareTest, CreationSendsDropCreateIndexesAndCommentsAndNamesFailures)
{
    projects({});
    // The dictionary query finds one table, so the window asks about dropping it first and sends
    // the DROP ahead of the CREATE.
    cn_->on(QStringLiteral("SELECT COUNT(*) FROM DBA_TABLES T WHERE OWNER = ? AND TABLE_NAME = ?"))
        .rows({QStringLiteral("C")}, {{QStringLiteral("1")}});
    cn_->on(QStringLiteral("CREATE INDEX SCOTT.QXM$WORK_IDX2 ON SCOTT.QXM$WORK(EXEC_ID)"))
        .error(1408, QStringLiteral("ORA-01408: such column list already indexed"));
    // The blank after BF_CNO keeps the error to that column; without it, a column whose name
    // merely starts the same way would fail too.
    cn_->onPattern(QStringLiteral("COMMENT ON COLUMN SCOTT\\.QXM\\$WORK\\.BF_CNO ")).error(904, QStringLiteral("ORA-00904: invalid identifier"));
    frmCompare* w = load();
    // Removes the statements of the load, so that index 0 below is the first one the creation
    // sends.
    cn_->clearStatements();
    // Blanks around the name are dropped, it is put in upper case, and the repository schema is
    // set before it: " qxm$work " becomes SCOTT.QXM$WORK.
    w->txtMkTab->setText(QStringLiteral(" qxm$work "));
    w->cmdMkTab_Click();
    const QStringList sql = sentSql();
    ASSERT_GE(sql.size(), 7);
    EXPECT_EQ(sql[0], QStringLiteral("SELECT COUNT(*) FROM DBA_TABLES T WHERE OWNER = ? AND TABLE_NAME = ?"));
    // PURGE stands behind a comment mark, so the database takes this as a plain DROP.
    EXPECT_EQ(sql[1], QStringLiteral("DROP TABLE SCOTT.QXM$WORK -- PURGE\r\n"));
    EXPECT_TRUE(sql[2].startsWith(QStringLiteral("CREATE TABLE SCOTT.QXM$WORK  \r\n")));
    EXPECT_EQ(sql[4], QStringLiteral("CREATE INDEX SCOTT.QXM$WORK_IDX2 ON SCOTT.QXM$WORK(EXEC_ID)"));
    EXPECT_TRUE(sql[7].contains(QStringLiteral("COMMENT ON TABLE SCOTT.QXM$WORK IS ")));
    EXPECT_EQ(trap_.texts.value(0), u("기존 분석테이블 ( SCOTT.QXM$WORK )을 DROP 후 \r\n재생성하시겠습니까?"));
    // A failure is listed as the statement, a colon, the error number, a dash and the error text,
    // in the order the statements were sent.
    EXPECT_EQ(trap_.last(), u("분석테이블 ( SCOTT.QXM$WORK ) 생성 완료. \r\n\r\n실패한 문장 :\r\n"
                              "CREATE INDEX SCOTT.QXM$WORK_IDX2 ON SCOTT.QXM$WORK(EXEC_ID) : 1408 - ORA-01408: such column list already indexed\r\n"
                              "COMMENT ON COLUMN SCOTT.QXM$WORK.BF_CNO IS 'AS-IS SQL Child Number' : 904 - ORA-00904: invalid identifier"));
    EXPECT_TRUE(w->frPrjInfo->isEnabled());
    // A transaction left open would keep a depth above zero.
    EXPECT_EQ(cn_->transactionDepth(), 0);
}

// Runs the creation into one stop after another and checks how far the statements got, which
// message came last, and that the window is usable again.
TEST_F(CompareTest, CreationStopsWhereItMust)
{
    projects({});
    frmCompare* w = load();
    // sql holds the beginnings of the expected statements in order, and an empty list means
    // nothing may be sent. A null message leaves the message unchecked.
    struct Case {
        const char* what;
        const char* box;
        std::function<void()> setup;
        QStringList sql;     // statements sent after the load
        const char* message;
    };
    const QString tabSql = QStringLiteral("SELECT COUNT(*) FROM DBA_TABLES T WHERE OWNER = ? AND TABLE_NAME = ?");
    const QString viewSql = QStringLiteral("SELECT COUNT(*) FROM DBA_VIEWS T WHERE OWNER = ? AND VIEW_NAME = ?");
    // The scripted errors are marked once(), so a failure prepared for one case is used up there
    // and cannot reach the next. The cases share one window and one connection.
    const Case cases[] = {
        {"blank name", "   ", [] {}, {}, "생성될 (비교&튜닝대상) 작업테이블명을 입력해야 합니다."},
        {"three parts", "a.b.c", [] {}, {}, nullptr},
        {"script only", "qxm$work", [w] { w->chkSOTab->setChecked(true); }, {}, nullptr},
        {"dictionary fails", "qxm$work", [this, tabSql] { cn_->on(tabSql).error(942, QStringLiteral("ORA-00942: table or view does not exist")).once(); },
         {tabSql}, "분석테이블 ( SCOTT.QXM$WORK ) 존재 여부를 확인할 수 없습니다. \r\n\r\n942 - ORA-00942: table or view does not exist"},
        {"answer no", "qxm$work", [this] { trap_.answers << app::MsgAnswer::No; }, {tabSql, viewSql}, "분석테이블 ( SCOTT.QXM$WORK )을 생성하시겠습니까?"},
        {"create fails", "qxm$work", [this] { cn_->onPattern(QStringLiteral("^CREATE TABLE")).error(1031, QStringLiteral("ORA-01031: insufficient privileges")).once(); },
         {tabSql, viewSql, QStringLiteral("CREATE TABLE")}, "분석테이블 ( SCOTT.QXM$WORK ) 생성 실패. \r\n\r\n1031 - ORA-01031: insufficient privileges"},
    };
    for (const Case& c : cases) {
        // Undoes the "script only" case; with the tick left on, the cases after it would send no
        // statements.
        w->chkSOTab->setChecked(false);
        trap_.texts.clear();
        cn_->clearStatements();
        // Comes after the clearing, so that what a case prepares, such as the answer No, is not
        // thrown away.
        c.setup();
        w->txtMkTab->setText(u(c.box));
        w->cmdMkTab_Click();
        const QStringList sent = sentSql();
        // Stops on a different number, because the loop below indexes c.sql by the position in
        // sent.
        ASSERT_EQ(sent.size(), c.sql.size()) << c.what;
        for (int i = 0; i < sent.size(); ++i) EXPECT_TRUE(sent[i].startsWith(c.sql[i])) << c.what;
        if (c.message) {
            EXPECT_EQ(trap_.last(), u(c.message)) << c.what;
        }
        EXPECT_TRUE(w->frPrjInfo->isEnabled()) << c.what;
    }
    // In the script form the DROP line is itself commented out, so running the text as it stands
    // does not drop the table.
    EXPECT_TRUE(w->outText().startsWith(QStringLiteral("-- DROP TABLE SCOTT.QXM$WORK -- PURGE\r\n")));
}

// Menu actions write ready-made scripts to the Log Monitor. The work table's name and the row's
// project are put into the text, so both have to be checked and quoted.
TEST_F(CompareTest, ActionScriptsGoToTheLogMonitor)
{
    projects({});
    frmCompare* w = load();
    w->mnuCmpManual->trigger();
    ASSERT_TRUE(frmLOG::existing());
    EXPECT_TRUE(frmLOG::existing()->logText().contains(QStringLiteral("-- Script for Manual Compare. ")));
    // The owner before the dot is missing, so the name is refused with a single message.
    w->txtMkTab->setText(QStringLiteral(".w"));
    trap_.texts.clear();
    w->mnuCmpTop->trigger();
    EXPECT_EQ(trap_.texts.size(), 1);
    // A quote inside the value has to be doubled in the script: P'1 becomes 'P''1'. Otherwise the
    // literal would end after the P.
    app::gv().gv_CmpRow.PRJ_NM = QStringLiteral("P'1");
    // Blanks around the dot are dropped and both parts put in upper case, giving OWN1.WORK1. An
    // owner typed in takes the place of the default schema.
    w->txtMkTab->setText(QStringLiteral("own1 . work1"));
    w->mnuCmpTop->trigger();
    const QString s = frmLOG::existing()->logText();
    EXPECT_TRUE(s.contains(QStringLiteral("--INSERT INTO OWN1.WORK1 \r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("  AND PRJ_NM = 'P''1'\r\n")));
}

// Captions and fonts the window's controls carry, as the user reads them
TEST_F(CompareTest, CaptionsAndFontsAsDesigned)
{
    projects({});
    frmCompare* w = load();
    struct Row { const char* name; const char* caption; bool bold; int points; };   // points 0: the window's
    const Row rows[] = {
        {"chkUseSQL", "Use SQL Text", false, 0},
        {"chkUseBind", "Use Bind", false, 0},
        {"chkUseSP", "Use SQL Profile", false, 0},
        {"chkUsePlan", "Use Plan", false, 0},
        {"chkOriPlanTxt", "Get Ori.Plan", false, 0},
        {"chkOptIdC1", "id, pid(x)", false, 0},
        {"chkOptCostC1", "Cost(x)", false, 0},
        {"chkOptTrimC1", "Trim", false, 0},
        {"chkOptOwnerC1", "Owner(x)", false, 0},
        {"chkOptPartC1", "Partition(x)", false, 0},
        {"chkSQLFormat", "SQL Formatting", false, 0},
        {"cmdEditTemplate", "Edit \"SQL Text Click\" Template", false, 0},
        {"chkEditBindR1", "Manage Binds", false, 0},
        {"cmdMakeProf", "Make Profile", true, 9},
        {"cmdMakePtd", "Make PTD", false, 0},
        {"chkHidePrj", "Hide Project/DB Info.", false, 0},
        {"chkGetRowSQL", "Get SQL script on click", false, 0},
        {"chkShowTInfo", "Expand Tuning Info.", false, 0},
        {"chkUpdSQL", "Update QXM$SQL", false, 0},
        {"chkUpdSameSQL", "for alll same SQL", false, 0},
        {"cmdToggleVal", "Toggle to SQL Stats", false, 0},
        {"chkTTIndex", "Index / Segment", false, 0},
        {"chkTTSQL", "SQL/Source Modification", false, 0},
        {"frTune", " [ 튜닝 결과 적용 ] ", true, 0},
        {"frOptGet", " [ 분석 데이터 조회 옵션 ] ", false, 0},
        {"frOptMk", " [ 분석 데이터 생성 옵션 ] ", false, 0},
        {"frOptFilter", " [ \"Plan 필터\" 옵션 ] ", false, 0},
        {"frFtItem", " [ 필터 항목 ] ", false, 0},
        {"lblFtSel", "필터 선택 : ", false, 0},
        {"cmdFtGBUpd", "변경", false, 0},
        {"lblFtDesc", "Desc. :", false, 0},
        {"txtCnR1", "not connected to DB..", true, 9},
    };
    for (const Row& r : rows) {
        // Controls are looked up by object name, so renaming an object breaks this table even if
        // the class member keeps its name.
        QWidget* c = w->findChild<QWidget*>(QLatin1String(r.name));
        ASSERT_TRUE(c) << r.name;
        // Caption text sits in a different property for each kind of widget. A kind not handled
        // here leaves the string empty and fails the comparison.
        QString shown;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) shown = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c)) shown = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c)) shown = g->title();
        else if (auto* e = qobject_cast<QLineEdit*>(c)) shown = e->text();
        EXPECT_EQ(shown, u(r.caption)) << r.name;
        // Bold and size are compared just where the table asks for them; false or 0 makes no claim
        // about the font.
        if (r.bold) {
            EXPECT_TRUE(c->font().bold()) << r.name;
        }
        if (r.points) {
            EXPECT_EQ(c->font().pointSize(), r.points) << r.name;
        }
    }
    // "Manage Binds" is a check box drawn as a toggle button.
    EXPECT_TRUE(qobject_cast<app::PushCheckBox*>(w->chkEditBindR1));
}

// In the advanced layout the retrieval condition box widens over the flag frame's place on focus, and
// the user sees all of it; Esc puts the box, its frame and the flag frame back.
TEST_F(CompareTest, AdvancedConditionBoxWidensWhereTheUserSeesIt)
{
    projects({});
    frmCompare* w = load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // trigger() runs the menu action as a user's click does and flips the tick, so it is called
    // just when the layout is not yet the advanced one.
    if (!w->mnuUseSimple->isChecked()) w->mnuUseSimple->trigger();
    QTest::mouseClick(w->optMkData[1], Qt::LeftButton, {}, w->optMkData[1]->rect().center());
    const int frameWidth = w->frOptGet->width();
    QTextEdit* box = w->txtAddConSel;
    // The box can take the focus only while its check box is ticked.
    if (!w->chkAddConSel->isChecked()) QTest::mouseClick(w->chkAddConSel, Qt::LeftButton, {}, w->chkAddConSel->rect().center());
    // In a text edit the viewport receives the mouse, so the click is sent there and not to the
    // box itself.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->viewport()->rect().center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    // 5,190 twips are 346 pixels, twice the 173 pixels (2,595 twips) of the normal width.
    EXPECT_EQ(box->width(), grid::twipsToPx(5190));
    QRect shown(box->mapTo(w, QPoint(0, 0)), box->size());
    // A child is clipped by its parents, so its own width says nothing about what shows. The
    // rectangle is cut with that of each parent up to the window; a frame that stayed narrow would
    // leave less than the full width.
    for (QWidget* p = box->parentWidget(); p != w; p = p->parentWidget()) shown &= QRect(p->mapTo(w, QPoint(0, 0)), p->size());
    EXPECT_EQ(shown.width(), box->width());
    // Six pixels in from the right end, where the box reaches over its neighbour's place: the box
    // has to lie on top there as well.
    QWidget* atRightEnd = w->childAt(box->mapTo(w, QPoint(box->width() - 6, box->height() / 2)));
    EXPECT_TRUE(atRightEnd == box || box->isAncestorOf(atRightEnd));
    EXPECT_FALSE(w->frCompare->isVisible());
    // Beside the box the controls stay reachable: the Do button takes the mouse.
    QWidget* atDo = w->childAt(w->cmdDo->mapTo(w, w->cmdDo->rect().center()));
    EXPECT_TRUE(atDo == w->cmdDo || w->cmdDo->isAncestorOf(atDo));

    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->width(), grid::twipsToPx(2595));
    EXPECT_EQ(w->frOptGet->width(), frameWidth);
    // A mask left on the frame would go on limiting where it is drawn and where it takes the
    // mouse, even with its width restored.
    EXPECT_TRUE(w->frOptGet->mask().isEmpty());
    EXPECT_TRUE(w->frCompare->isVisible());
}

// A point inside c that a user points at reaches c through the window: nothing lies over it there.
bool reaches(QWidget* w, QWidget* c, const QPoint& at)
{
    // The point is in c's own coordinates and is mapped to the window first. A child of c counts
    // as c; a point where the window finds no child gives false.
    QWidget* hit = w->childAt(c->mapTo(w, at));
    return hit == c || c->isAncestorOf(hit);
}

// The layouts a user opens the window in: simple or advanced, each mode, at the design width and the
// screen widths the window opens maximised on.
struct Layout {
    // Compared directly with the tick of mnuUseSimple, where ticked means advanced.
    bool advanced;
    int mode;
    int width;   // 0: the design width
};
void openLayout(frmCompare* w, const Layout& l)
{
    // Triggering flips the menu tick, so it happens on a difference only; otherwise two advanced
    // layouts in a row would end up in the simple one.
    if (w->mnuUseSimple->isChecked() != l.advanced) w->mnuUseSimple->trigger();
    // A width of 0 leaves the window as it is and does not bring back the design width. In a list
    // of layouts, the entries with 0 therefore have to come before the wider ones.
    if (l.width) w->resize(l.width, 900);
    QTest::mouseClick(w->optMkData[l.mode], Qt::LeftButton, {}, w->optMkData[l.mode]->rect().center());
    QCoreApplication::processEvents();
}
std::string layoutName(const Layout& l)
{
    return (l.advanced ? "advanced mode " : "simple mode ") + std::to_string(l.mode) + " at " + std::to_string(l.width);
}

// "Use SQL Text", "SQL Formatting" and the template button stand side by side: each caption shows to its
// last letter, and a click there ticks the box.
TEST_F(CompareTest, DetailOptionsStandBesideEachOtherInEveryLayout)
{
    projects({});
    frmCompare* w = load();
    w->show();
    // The layouts run one after another in the same window, so the test also covers changes from
    // one to the next and not just a fresh start.
    const Layout layouts[] = {{false, 0, 0}, {false, 1, 0}, {false, 2, 0}, {true, 1, 0}, {true, 2, 1600}, {false, 0, 1600}, {false, 1, 1920}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(layoutName(l));
        openLayout(w, l);
        for (QCheckBox* b : {w->chkUseSQL, w->chkSQLFormat}) {
            QStyleOptionButton opt;
            // The option takes over the box's state, font and rectangle, and the text is added by
            // hand. The style can then tell where the caption starts beside the indicator.
            opt.initFrom(b);
            opt.text = b->text();
            const QRect text = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
            // Two pixels before the caption's end: with contents starting at x = 20 and a caption
            // 80 pixels wide, the point is at x = 98. A neighbour covering the last letter is
            // found there.
            const QPoint last(text.left() + b->fontMetrics().horizontalAdvance(b->text()) - 2, text.center().y());
            EXPECT_TRUE(reaches(w, b, last)) << b->objectName().toStdString();
            const bool was = b->isChecked();
            QTest::mouseClick(b, Qt::LeftButton, {}, last);
            EXPECT_NE(b->isChecked(), was) << b->objectName().toStdString();
            // The second click puts the tick back, so the next layout starts from the same
            // settings.
            QTest::mouseClick(b, Qt::LeftButton, {}, last);
        }
        QPushButton* t = w->cmdEditTemplate;
        // Near the left edge, where a check box reaching too far to the right would cover the
        // button while its centre stayed free.
        EXPECT_TRUE(reaches(w, t, QPoint(3, t->height() / 2)));
        EXPECT_TRUE(reaches(w, t, t->rect().center()));
    }
}

// The operator list of each snapshot-time row opens from its arrow: the date picker beside it leaves
// the arrow free, and the picker's own text and arrow show too.
TEST_F(CompareTest, SnapTimeOperatorListsOpenFromTheirArrows)
{
    projects({});
    frmCompare* w = load();
    w->show();
    const Layout layouts[] = {{false, 1, 0}, {false, 0, 0}, {true, 1, 1600}, {false, 1, 1920}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(layoutName(l));
        openLayout(w, l);
        const std::pair<QComboBox*, QDateTimeEdit*> rows[] = {{w->cbSnapDTR, w->dpSnapDTR}, {w->cbSnapDTT, w->dpSnapDTT}};
        for (const auto& [op, dp] : rows) {
            QStyleOptionComboBox opt;
            opt.initFrom(op);
            const QRect arrow = op->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, op);
            // QTest sends a click straight to the widget it is given, even to a covered one. The
            // hit test therefore has to come first, or a hidden arrow would pass.
            ASSERT_TRUE(reaches(w, op, arrow.center())) << op->objectName().toStdString();
            QTest::mouseClick(op, Qt::LeftButton, {}, arrow.center());
            EXPECT_TRUE(op->view()->isVisible()) << op->objectName().toStdString();
            // An open list is a popup that takes the mouse, so it is closed before the picker and
            // the next row are tried.
            op->hidePopup();
            // Four pixels in from either end of the picker: the left point would be lost to a wide
            // operator list, the right one to whatever stands beyond.
            EXPECT_TRUE(reaches(w, dp, QPoint(4, dp->height() / 2))) << dp->objectName().toStdString();
            EXPECT_TRUE(reaches(w, dp, QPoint(dp->width() - 4, dp->height() / 2))) << dp->objectName().toStdString();
        }
    }
}

// The plan-filter panel stands beside the build options, clear of the action column, with room for
// the item columns up to the second value: the user reads an item's name, kinds and both values.
TEST_F(CompareTest, PlanFilterPanelShowsTheItemColumnsBesideTheBuildOptions)
{
    projects({});
    // The dictionary queries have to find the repository tables before the window reads filters
    // from them.
    answerTablesExist();
    cn_->onPattern(QStringLiteral("^SELECT DISTINCT UPPER\\(FILTER_NM\\)")).rows({QStringLiteral("N")}, {{QStringLiteral("F1")}});
    cn_->onPattern(QStringLiteral("^SELECT UPPER\\(FILTER_NM\\) FILTER_NM"))
        .rows({"FILTER_NM", "TASK_GB", "FILTER_GB", "STR1", "STR2", "CREATED", "CMT"}, {{"F1", "TOBE", "REPLACE", "A", "B", "250101-000000", "d1"}});
    frmCompare* w = load();
    w->show();
    const Layout layouts[] = {{false, 0, 0}, {true, 0, 0}, {false, 0, 1600}, {true, 0, 1920}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(layoutName(l));
        openLayout(w, l);
        // Ticked, the box means no filter. Unticking it enables the grid; later layouts find it
        // unticked and leave it alone.
        if (w->chkNoFt->isChecked()) QTest::mouseClick(w->chkNoFt, Qt::LeftButton, {}, w->chkNoFt->rect().center());
        ASSERT_EQ(w->cbFtSel->currentText(), QStringLiteral("F1"));
        grid::FlexView* v = w->fgFt;
        ASSERT_TRUE(v->isEnabled());
        const QHeaderView* h = v->horizontalHeader();
        for (int c = 1; c <= 5; ++c) {
            const QString head = v->model()->headerData(c, Qt::Horizontal).toString();
            // A negative position would mean the column is scrolled off to the left. The next line
            // checks the other end: a column at 300 that is 80 wide needs a viewport of at least
            // 380 pixels.
            EXPECT_GE(h->sectionViewportPosition(c), 0) << head.toStdString();
            EXPECT_LE(h->sectionViewportPosition(c) + h->sectionSize(c), v->viewport()->width()) << head.toStdString();
        }
        EXPECT_TRUE(reaches(w, v, v->rect().center()));
        // The casts give the list a single element type, which a range-for over a braced list of
        // different widget classes needs.
        for (QWidget* c : {static_cast<QWidget*>(w->cmdDo), static_cast<QWidget*>(w->chkPurge), static_cast<QWidget*>(w->cbMkDegree),
                           static_cast<QWidget*>(w->txtAddCon), static_cast<QWidget*>(w->chkUseCmpEPlan), static_cast<QWidget*>(w->cmdFtNmSet)})
            EXPECT_TRUE(reaches(w, c, c->rect().center())) << c->objectName().toStdString();
        // geometry() is relative to the parent, so these two comparisons have meaning only while
        // the frames and the button share one parent.
        EXPECT_LE(w->frOptFilter->geometry().right(), w->cmdDo->geometry().left());
        EXPECT_LE(w->frOptMk->geometry().right(), w->frOptFilter->geometry().left());
    }
}

// Restored from maximised on a screen higher than the window's design, the window stands as high as the
// screen less the taskbar's allowance, as wide as it was before, and the output pane reaches down to the
// status bar at that height: no empty band opens between the two. The window opens maximised, so its
// first showing in the normal state is such a restore as well.
TEST_F(CompareTest, RestoredFromMaximisedTheOutputPaneReachesTheStatusBar)
{
    projects({});
    screen_ = 16200;   // a screen of 1,080 pixels
    const struct {
        const char* path;
        std::function<void(frmCompare*)> restore;
    } paths[] = {
        {"shown in the normal state", [](frmCompare* w) { w->show(); }},
        {"maximised, then restored", [](frmCompare* w) {
             w->showMaximized();
             // Lets the window handle the maximised state before it is restored. Without this step
             // the two changes could fall together.
             QCoreApplication::processEvents();
             w->showNormal();
         }},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        frmCompare* w = load();
        p.restore(w);
        QCoreApplication::processEvents();
        ASSERT_FALSE(w->isMaximized());
        // 15,200 twips divided by 15 are 1,013.3, cut to 1,013 pixels.
        ASSERT_EQ(w->height(), 1013);   // 16,200 less 1,000 twips
        EXPECT_EQ(w->width(), 1173);    // as wide as before it was maximised: 17,595 twips
        // What the window shows of its client, above the status bar and any scroll bar
        const auto* area = qobject_cast<QAbstractScrollArea*>(w->centralWidget());
        // The central widget may be a scroll area; then its viewport is what the user sees,
        // without the scroll bars. Otherwise the widget itself is measured.
        const QWidget* view = area ? area->viewport() : w->centralWidget();
        const int viewBottom = view->mapTo(w, QPoint(0, view->height())).y();
        const int paneBottom = w->txtOut->mapTo(w, QPoint(0, w->txtOut->height())).y();
        EXPECT_LE(viewBottom, w->sbDebug->geometry().top());
        // The pane may not run below the visible part, and the gap under it may be 5 pixels at
        // most, enough for a margin but not for an empty band.
        EXPECT_GE(viewBottom - paneBottom, 0);
        EXPECT_LE(viewBottom - paneBottom, 5) << "output pane " << w->txtOut->height() << " px high, view " << view->height();
        // The next path needs a window that has not been shown yet, so this one goes before the
        // loop loads another.
        closeWindow();
    }
}

// A make-data run refused for a missing table hands the Log Monitor nothing: the output pane holds only
// an earlier action's text.
TEST_F(CompareTest, RefusedMakeDataHandsNoOlderTextToTheLogMonitor)
{
    projects({});
    frmCompare* w = load();
    // Low enough for the hand-off to take place, so an empty log below comes from the refusal and
    // not from the screen's height.
    screen_ = 15000;
    w->show();
    QTest::mouseClick(w->optMkData[0], Qt::LeftButton, {}, w->optMkData[0]->rect().center());
    w->chkUsePrj->setChecked(false);
    w->chkUsePrj_Click();
    // Script text is handed over when "script only" is ticked. With the box clear, the test would
    // pass without showing anything.
    ASSERT_TRUE(w->chkSO->isChecked());
    if (frmLOG::existing()) frmLOG::existing()->setLogText(QString());
    w->setOutText(QStringLiteral("SELECT 'EARLIER' FROM DUAL"));
    trap_.texts.clear();
    QTest::mouseClick(w->cmdDo, Qt::LeftButton, {}, w->cmdDo->rect().center());
    ASSERT_FALSE(trap_.texts.isEmpty());
    // No table was scripted as existing, so the run ends with a message naming the missing one.
    EXPECT_TRUE(trap_.last().contains(QStringLiteral("QXM$WORK"))) << qPrintable(trap_.last());
    const QString log = frmLOG::existing() ? frmLOG::existing()->logText() : QString();
    EXPECT_FALSE(log.contains(QStringLiteral("EARLIER"))) << qPrintable(log);
    // The note heads any text handed over, so its absence shows that nothing was passed on, not
    // even an empty script.
    EXPECT_FALSE(log.contains(QStringLiteral("NOTE"))) << qPrintable(log);
}

// The SQL pane's test script: a template file that is gone and cannot be written again gives the
// built-in text (the statement ended by "/"), not the template read earlier.
TEST_F(CompareTest, SqlPaneClickFallsBackToTheBuiltInTemplate)
{
    projects({});
    frmCompare* w = load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The built-in text names this user in its ALTER SESSION line.
    g_.g().gv_CmpRow.AF_DBUSER = QStringLiteral("SCOTT");
    const QString path = g_.path(QStringLiteral("Config/4.Tuning/SQLText.Template.SQL"));
    test::writeFile(path, "OLD @SQLTEXT@\r\n");
    w->txtSQLR1->setPlainText(QStringLiteral("select 1 from dual"));
    QWidget* pane = w->txtSQLR1->viewport();
    QTest::mouseClick(pane, Qt::LeftButton, {}, pane->rect().center());
    // The placeholder gives way to the pane's statement, and a semicolon follows on a line of its
    // own. The built-in text ends the statement with "/" instead, which tells the two apart.
    EXPECT_EQ(w->outText(), QStringLiteral("OLD select 1 from dual\r\n;\r\n\r\n"));

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));   // a folder where the file was: it cannot be written again
    // Makes the next click read the file again instead of using the template already in memory.
    w->setTplReload(true);
    QTest::mouseClick(pane, Qt::LeftButton, {}, pane->rect().center());
    // The failed read has to empty the stored template; the old text left there would be used
    // again.
    EXPECT_TRUE(w->sqlTemplate().isEmpty());
    EXPECT_EQ(w->outText(), QStringLiteral("-- ALTER SESSION SET CURRENT_SCHEMA = SCOTT\r\n"
                                           "\r\n"
                                           "select 1 from dual\r\n/\r\n"
                                           "\r\n"
                                           "select * from table(dbms_xplan.display_cursor(null, null, 'advanced allstats last'));\r\n"
                                           "--select * from table(dbms_xplan.display_cursor(null,null,'advanced allstats last -alias -projection -predicate'));\r\n"
                                           "--select * from table(dbms_xplan.display_cursor(null,null,'advanced allstats last -memstats -rows -bytes -cost -outline -projection -predicate -alias'));\r\n"
                                           "--select * from table(dbms_xplan.display_cursor(null, null, 'advanced allstats all'));\r\n"));
}

// The window's busy state puts up one wait pointer and takes down only that one: a pointer another
// window put over the program stays, however often the window is made ready.
TEST_F(CompareTest, BusyStateTakesDownOnlyItsOwnPointer)
{
    frmCompare* w = load();
    // Stands for another window's pointer. Qt keeps override cursors on a stack, so the busy state
    // has to push its own on top and take just that one off.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    // 11 puts the window into its busy state, with the wait pointer up and its buttons disabled; 0
    // makes it ready again.
    w->s_MousePoint(11);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(w->cmdMkTab->isEnabled());
    w->s_MousePoint(0);
    // The second call finds no wait pointer of its own. If it took one off regardless, the cross
    // would go and the checks below would fail.
    w->s_MousePoint(0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EXPECT_TRUE(w->cmdMkTab->isEnabled());
    QApplication::restoreOverrideCursor();
    // The test has removed its own cross, so an empty stack shows that no wait pointer was left
    // underneath.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
