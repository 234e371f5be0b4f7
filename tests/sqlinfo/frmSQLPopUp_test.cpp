/*
 * Drives the SQL viewer popup through its widgets against a scripted repository, and checks the
 * two texts a Get leaves behind: the log of statements in the compare window's output box and the
 * results in the frmLOG window. A Get fetches the SQL text for a ticked side and then runs the
 * ticked sections. When the fetch marks the statement as a TO-BE one, the AS-IS side first looks
 * up its origin, and the later steps use that identity. The last part closes the popup or its
 * owner while a Get is still waiting. Windows and application state are global, so each test
 * builds a ViewerEnv first.
 */
#include "sqlinfo/frmSQLPopUp.h"

#include "CompareFixture.h"
#include "QtPrint.h"

#include "grid/frmGrid.h"
#include "plan/frmPlan.h"
#include "sqltext/frmLOG.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QCoreApplication>
#include <QPointer>
#include <QtTest/QTest>

#include "app/Dialogs.h"
#include "app/WaitHold.h"

#include <gtest/gtest.h>

namespace {

// Adds a SQL text fetch to test::StatsEnv. The hook captures this, so the object has to outlive
// every Get that can call it. fetches counts the calls, tobeRun decides whether the fetch raises
// gv_PopupTobeRun, and text is what the result window shows, while gv_SQLAllText, for example
// SELECT FETCH ASIS, is what the log shows.
struct ViewerEnv : test::StatsEnv {
    ViewerEnv()
    {
        // The compare window's SQL text fetch: found as a TO-BE statement on the AS-IS side
        cmp.setBox("txtTuneSQL", QString());
        app::hooks().compare.popupSql = [this](QString& side) {
            ++fetches;
            app::gv().gv_SQLAllText = QStringLiteral("SELECT FETCH ") + side;
            if (tobeRun) app::gv().gv_PopupTobeRun = true;
            return text;
        };
    }
    // Grid windows may have freed themselves already, so null entries are skipped. The log window
    // is only hidden, which means the same instance can still exist in the next test.
    ~ViewerEnv()
    {
        if (frmSQLPopUp* w = frmSQLPopUp::existing()) delete w;
        for (const auto& g : sg.g().gv_GridForms)
            if (g) delete g.data();
        if (frmLOG* l = frmLOG::existing()) l->hide();
    }
    int fetches = 0;
    bool tobeRun = false;
    QString text = QStringLiteral("select 1 from dual");
};

// Sets both side boxes explicitly. The section boxes keep their start state, in which Text and
// Stats are on, so a test that wants neither has to clear them.
frmSQLPopUp* viewer(bool asis, bool tobe)
{
    frmSQLPopUp* w = frmSQLPopUp::instance();
    w->chkASIS->setChecked(asis);
    w->chkTOBE->setChecked(tobe);
    return w;
}

} // namespace

TEST(frmSQLPopUp, OpenFromCompareRowFillsTheToBeIdentity)
{
    ViewerEnv e;
    frmSQLPopUp* w = frmSQLPopUp::instance();
    // Set before the open to show that filling the identity from the compare row leaves the
    // capture id alone.
    w->txtCapId->setText(QStringLiteral("keep"));
    frmSQLPopUp::openFromCompareRow(true);
    EXPECT_EQ(w->txtSQL_ID->text(), QStringLiteral("af1"));
    EXPECT_EQ(w->txtPhv->text(), QStringLiteral("222"));
    EXPECT_EQ(w->txtChildNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtDBUser->text(), QStringLiteral("TIGER"));
    EXPECT_EQ(w->txtCapId->text(), QStringLiteral("keep"));
    EXPECT_TRUE(w->txtExecId->isEnabled());
    // typing in the SQL_ID box empties plan hash, child and user, not the ids
    w->txtSQL_ID->setText(QStringLiteral("sql_idXY"));
    EXPECT_EQ(w->txtPhv->text(), QString());
    EXPECT_EQ(w->txtCapId->text(), QStringLiteral("keep"));
    // Called directly, without moving the focus. A leading sql_id is cut off, so sql_idXY becomes
    // XY.
    w->txtSQL_ID_LostFocus();
    EXPECT_EQ(w->txtSQL_ID->text(), QStringLiteral("XY"));
}

TEST(frmSQLPopUp, NoSideNoSectionNoIdentity)
{
    ViewerEnv e;
    // The checks run in the order side, section, identity. No SQL_ID is given here either, yet
    // only the message about the side appears.
    viewer(false, false)->cmdGetTStats->click();
    EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("Repository 타입이 최소 한개이상 선택되어야 합니다.")});
    e.msgs.texts.clear();
    frmSQLPopUp* w = viewer(true, false);
    // The side is now valid and a SQL_ID follows, so the missing section is the only thing left to
    // refuse.
    for (QCheckBox* c : {w->chkText, w->chkStats, w->chkPlan, w->chkProfile, w->chkBind}) c->setChecked(false);
    w->txtSQL_ID->setText(QStringLiteral("a"));
    w->cmdGetTStats->click();
    EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("최소 한개이상의 보고자 하는 항목이 선택되어야 합니다.")});
    e.msgs.texts.clear();
    w->chkText->setChecked(true);
    w->txtSQL_ID->clear();
    w->cmdGetTStats->click();
    EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("SQL_ID 또는 CAPTURE_ID 또는 EXEC_ID를 지정해야 합니다.")});
    // All three refusals came before the text fetch.
    EXPECT_EQ(e.fetches, 0);
}

TEST(frmSQLPopUp, AsIsSideTracesTheOriginAndLogsEveryStep)
{
    ViewerEnv e;
    // The fetch reports tb1 as a TO-BE statement, which makes the AS-IS side ask which AS-IS
    // statement it came from.
    e.tobeRun = true;
    // The four patterns answer the origin lookup, the hints, the binds and the statistics. The
    // bind query fails on purpose, to show that the Get carries on with its other steps.
    e.rep->onPattern(QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC")).rows({"SQL_ID", "PLAN_HASH_VALUE", "CNO", "DBUSER", "CAPTURE_ID"},
                                                                         {{"as1", "77", "0", "HR", "C1"}});
    e.rep->onPattern(QStringLiteral("XMLVAL P2")).rows({"P1", "P2", "SQL_INFO"}, {{"FULL(T)", "x", "'ASIS' - 'HR'"}});
    e.rep->onPattern(QStringLiteral("QXM\\$SQL_BIND")).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    e.rep->onPattern(QStringLiteral("QXM\\$SQL T")).rows({"GB", "SQL_ID", "EXECUTIONS"}, {{"QXM$SQL (ASIS)", "as1", "1"}});
    frmSQLPopUp* w = viewer(true, false);
    w->chkProfile->setChecked(true);
    w->chkBind->setChecked(true);
    // The blanks are cut off before use: the first parameter sent below is plain tb1.
    w->txtSQL_ID->setText(QStringLiteral(" tb1 "));
    w->txtDBUser->setText(QStringLiteral("scott"));
    w->cmdGetTStats->click();

    EXPECT_EQ(w->lblTaskGB->text(), QStringLiteral("TO-BE Info."));
    // The combined label serves the headings of the later steps, while gv_CurSqlId holds only the
    // new id used in the queries.
    EXPECT_EQ(e.sg.g().gv_PopupSqlIdLabel, QStringLiteral("as1 | tb1"));
    EXPECT_EQ(e.sg.g().gv_CurSqlId, QStringLiteral("as1"));
    EXPECT_EQ(e.sg.g().gv_CurDbUser, QStringLiteral("HR"));
    const auto& sent = e.rep->statements();
    ASSERT_GE(sent.size(), 4);
    EXPECT_EQ(sent[0].params[0].value.toString(), QStringLiteral("tb1"));
    EXPECT_EQ(sent[0].params[1].value.toString(), QStringLiteral("SCOTT"));   // DB user upper-cased
    EXPECT_EQ(sent[1].params[0].value.toString(), QStringLiteral("as1"));     // hints with the AS-IS identity
    // The statistics statement carries the id as a literal in its text, not as a parameter, so the
    // check reads the SQL itself.
    EXPECT_TRUE(sent[3].sql.contains(QStringLiteral("    AND SQL_ID = 'as1'\r\n")));   // statistics mode 6

    const QString log = e.cmp.outText();
    // The text step ran before the lookup, so its heading still shows tb1 alone; the entries after
    // the lookup show as1 | tb1.
    EXPECT_TRUE(log.startsWith(QStringLiteral("--------------- View \"SQL Text\" ( tb1 )  @ ASIS  ----------------\r\nSELECT FETCH ASIS\r\n;\r\n"
                                              "--------------- Get SQL Info. from TOBE SQL_ID = 'as1' @  @ ASIS  ----------------\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("--------------- View \"SQL Profile\" ( as1 | tb1 )  @ ASIS  ----------------\r\n\r\nSELECT \r\n")));
    // A failed step is logged as one without rows, with the error number and text between that
    // line and the statement. The no-rows line names the current SQL_ID, the heading the whole
    // label.
    EXPECT_TRUE(log.contains(QStringLiteral("--------------- View \"SQL Bind\" ( as1 | tb1 )  @ ASIS  ----------------\r\n"
                                            "-- No Output Rows. ( as1 )\r\n-- Error : 942 - ORA-00942: table or view does not exist\r\nSELECT *\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("--------------- View \"SQL Stats\" ( as1 | tb1 )  @ ASIS  ----------------\r\nSELECT  \r\n")));

    const QString shown = frmLOG::existing()->logText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("\r\n--------------- \"SQL Text\" ( tb1 )  @ ASIS ----------------\r\nselect 1 from dual\r\n")));
    // A hint text without IGNORE_OPTIM_EMBEDDED_HINTS follows its heading with no empty line
    // between.
    EXPECT_TRUE(shown.contains(QStringLiteral("\"SQL Profile\" ( as1 | tb1 )  @ ASIS ----------------\r\n---- 'ASIS' - 'HR' ----\r\nFULL(T)\r\n")));
    // In the result window the failed bind query looks like a statement without binds; the error
    // is found in the log only.
    EXPECT_TRUE(shown.contains(QStringLiteral("\"SQL Bind\" ( as1 | tb1 )  @ ASIS ----------------\r\n-- (No Bind)\r\n")));
    // The whole Get makes just two pointer changes and ends on 0, although one step failed.
    EXPECT_EQ(e.cmp.pointers, (QList<int>{11, 0}));
}

TEST(frmSQLPopUp, OriginLookupWithoutRowOrWithError)
{
    {
        ViewerEnv e;
        e.tobeRun = true;
        // The lookup succeeds without a row. The statement is logged under a no-rows line, and the
        // identity stays tb1.
        e.rep->onPattern(QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC")).rows({"SQL_ID"}, {});
        frmSQLPopUp* w = viewer(true, false);
        w->chkStats->setChecked(false);
        w->txtSQL_ID->setText(QStringLiteral("tb1"));
        w->cmdGetTStats->click();
        EXPECT_TRUE(e.cmp.outText().contains(QStringLiteral(
            "--------------- Get SQL Info. from TOBE SQL_ID = 'tb1' @  @ ASIS  ----------------\r\n-- No Output Rows.\r\n"
            "SELECT /*+ INDEX_RS_ASC(T (SQL_ID)) */")));
        EXPECT_EQ(e.sg.g().gv_CurSqlId, QStringLiteral("tb1"));
    }
    {
        ViewerEnv e;
        e.tobeRun = true;
        // An error is also shown to the user, unlike an empty answer. The log writes it as --Error
        // here, without the blank that the bind step puts after the dashes, so a search for one
        // form misses the other.
        e.rep->onPattern(QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC")).error(904, QStringLiteral("ORA-00904: bad"));
        frmSQLPopUp* w = viewer(true, false);
        w->chkStats->setChecked(false);
        w->txtSQL_ID->setText(QStringLiteral("tb1"));
        w->cmdGetTStats->click();
        EXPECT_TRUE(e.cmp.outText().contains(QStringLiteral("----------------\r\n--Error : 904 - ORA-00904: bad\r\nSELECT /*+")));
        EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("904- ORA-00904: bad\r\n (Get ASIS SQL Info. from TOBE SQL_ID = 'tb1'")});
    }
}

TEST(frmSQLPopUp, ToBeSideBindIsNotApplicableAndTheEmptyStatsWindowIsLogged)
{
    ViewerEnv e;
    // Headings without rows: the statistics window is made but stays empty.
    e.rep->onPattern(QStringLiteral("QXM\\$SQL_RUN T")).rows({"GB", "SQL_ID"}, {});
    frmSQLPopUp* w = viewer(false, true);
    w->chkText->setChecked(false);
    w->chkBind->setChecked(true);
    w->txtSQL_ID->setText(QStringLiteral("s1"));
    w->txtExecId->setText(QStringLiteral("E1"));
    w->cmdGetTStats->click();
    EXPECT_EQ(e.sg.g().gv_CurExecId, QStringLiteral("E1"));
    const QString log = e.cmp.outText();
    // The TO-BE side has no bind statement, so the entry holds an empty one before the semicolon,
    // and the result window says N/A.
    EXPECT_TRUE(log.startsWith(QStringLiteral("--------------- View \"SQL Bind\" ( s1 )  @ TOBE  ----------------\r\n\r\n\r\n;\r\n")));
    // With a window but no rows the entry keeps label and side in its heading; the next test shows
    // the shorter form used when there is no window.
    EXPECT_TRUE(log.contains(QStringLiteral("--------------- View \"SQL Stats\" ( s1 )  @ TOBE  ----------------\r\n-- No Output Rows. ( s1 )\r\n")));
    // mode 7, flag clear: the TO-BE rows through their BF_ columns
    EXPECT_TRUE(e.rep->statements().last().sql.contains(QStringLiteral("    AND BF_SQL_ID = 's1'\r\n")));
    EXPECT_TRUE(frmLOG::existing()->logText().contains(QStringLiteral("\"SQL Bind\" ( s1 )  @ TOBE ----------------\r\n-- [ N/A ] --\r\n")));
}

TEST(frmSQLPopUp, StatisticsStepWithoutAWindow)
{
    ViewerEnv e;
    // the repository goes away during the text step: the statistics request opens the login, makes no window
    app::hooks().compare.popupSql = [&e](QString&) {
        // This runs although the Text box is off: the Get calls the fetch whatever sections are
        // ticked, so the connection is gone before the statistics step begins.
        e.sg.cn().rep.reset();
        app::gv().gv_SQLAllText = QStringLiteral("S0");
        return QString();
    };
    frmSQLPopUp* w = viewer(true, false);
    w->chkText->setChecked(false);
    w->txtSQL_ID->setText(QStringLiteral("s1"));
    w->cmdGetTStats->click();
    // The statement line is empty: S0, left in gv_SQLAllText by the fetch, must not pass for the
    // statistics statement.
    EXPECT_EQ(e.cmp.outText(), QStringLiteral("--------------- View \"SQL Stats\" ----------------\r\n-- No Output Rows. ( s1 )\r\n\r\n;\r\n"));
    EXPECT_EQ(e.cmp.logins, QStringList{QStringLiteral("R")});
}

TEST(frmSQLPopUp, PlanStepOpensARepositoryPlanWindow)
{
    ViewerEnv e;
    frmSQLPopUp* w = viewer(true, false);
    w->chkText->setChecked(false);
    w->chkStats->setChecked(false);
    w->chkPlan->setChecked(true);
    w->txtSQL_ID->setText(QStringLiteral("s1"));
    w->txtDBUser->setText(QStringLiteral("hr"));
    w->cmdGetTStats->click();
    ASSERT_EQ(e.sg.g().gv_PlanFormCnt, 1);
    // Plan windows are numbered from 1, so the first one stands under key 1, not 0.
    QWidget* plan = e.sg.g().gv_PlanForms.value(1).data();
    ASSERT_TRUE(plan);
    // The user was typed as hr and reaches the plan window in upper case.
    EXPECT_EQ(plan->windowTitle(), QStringLiteral(":: ( QXM_ASIS_POPUP ) Plan TreeView :: [ s1 ||  @ HR ]"));
    // the stored plan came back empty: the step logs its statement as without output
    EXPECT_TRUE(e.cmp.outText().startsWith(QStringLiteral(
        "--------------- View \"SQL Plan (RunTime)\" ( s1 )  @ ASIS  ----------------\r\n-- No Output Rows. ( s1 )\r\n")));
    // ViewerEnv removes the popup and the grid windows but no plan window, so the test closes this
    // one itself.
    plan->close();
}

// ---- a close while Get waits for the repository

namespace {

// The compare window that owns the popup: a window of its own that frees itself when closed
struct OwnerWindow {
    // Closing frees the window, and the QPointer then turns null, so the delete in the destructor
    // cannot free it twice.
    QPointer<QWidget> w = new QWidget(nullptr, Qt::Window);
    OwnerWindow()
    {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(300, 200);
        w->show();
    }
    ~OwnerWindow() { delete w.data(); }
};

// Sends a real press and release to the widget, where the tests above call click() on the button.
void clickAtCentre(QWidget* c) { QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center()); }

// deleteLater waits for an event loop, and none runs between the statements of a test, so the
// pending deletions are delivered by hand. The null receiver means those of all objects.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

namespace {

// Stats and Plan each wait for the repository; the popup, or the compare window that owns it, goes
// during that wait: by its close box, by Escape, by the owner's close.
enum class Step { Stats, Plan };
// EnterThenEscape differs from Escape only in how the Get starts: by Return in the SQL_ID box
// instead of a mouse click.
enum class Way { CloseBox, Escape, EnterThenEscape, OwnerClosed };
// The name becomes part of the test name, so it has to be unique and consist of letters, digits or
// underscores.
struct GetCase {
    Step step;
    Way way;
    const char* name;
};

// GoogleTest finds this by the argument's namespace and prints the case name instead of raw bytes,
// so it has to stay in the same namespace as GetCase.
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

class ClosedWhileGetWaits : public ::testing::TestWithParam<GetCase> {};

} // namespace

TEST_P(ClosedWhileGetWaits, StopsAfterTheWaitAndGoes)
{
    const GetCase& c = GetParam();
    ViewerEnv e;
    // Declared after e and so destroyed before it: a popup still owned by this window goes with
    // it, and one without an owner is left to the destructor of ViewerEnv.
    OwnerWindow owner;
    app::hooks().compare.ownerWindow = [&owner] { return owner.w.data(); };
    // Held by QPointer because the popup may be freed during the test, and the checks below must
    // be able to see that.
    QPointer<frmSQLPopUp> w = frmSQLPopUp::openFromCompareRow(false);
    ASSERT_EQ(w->parentWidget(), owner.w.data());
    w->chkASIS->setChecked(true);
    w->chkTOBE->setChecked(true);   // a second side that must not run
    w->chkText->setChecked(false);
    w->chkStats->setChecked(c.step == Step::Stats);
    w->chkPlan->setChecked(c.step == Step::Plan);
    w->txtSQL_ID->setText(QStringLiteral("s1"));
    e.rep->stayExecutingFor(20);
    bool closed = false;
    // Set up before the Get starts, because the lambda runs inside it, while the click or key
    // press below has not returned yet. close() tells whether the close was accepted; for Escape
    // there is no such answer, so closed shows only that the lambda ran.
    e.rep->duringNextRun([&] {
        switch (c.way) {
        case Way::CloseBox: closed = w->close(); break;
        case Way::Escape:
        case Way::EnterThenEscape: QTest::keyClick(w->txtSQL_ID, Qt::Key_Escape); closed = true; break;
        case Way::OwnerClosed: closed = owner.w->close(); break;
        }
    });
    if (c.way == Way::EnterThenEscape) {
        w->txtSQL_ID->setFocus();
        QTest::keyClick(w->txtSQL_ID, Qt::Key_Return);   // Get is the default button
    } else {
        clickAtCentre(w->cmdGetTStats);
    }
    EXPECT_TRUE(closed);
    // Nothing of the Get ran after the wait: no step logged, the TO-BE side not started, no log window.
    EXPECT_FALSE(e.cmp.outText().contains(QLatin1String("View \"SQL"))) << qPrintable(e.cmp.outText());
    // One fetch belongs to the AS-IS side; a started TO-BE side would have made it two.
    EXPECT_EQ(e.fetches, 1);
    int async = 0;
    for (const auto& st : e.rep->statements()) async += st.async;
    // the first step's run only: the window it made for the Get goes with the popup, and nothing of
    // the TO-BE side starts
    EXPECT_EQ(async, 1);
    for (const auto& p : std::as_const(e.sg.g().gv_PlanForms))
        if (p) { EXPECT_FALSE(p->isVisible()) << qPrintable(p->windowTitle()); }
    for (const auto& g : std::as_const(e.sg.g().gv_GridForms))
        if (g) { EXPECT_FALSE(g->isVisible()) << qPrintable(g->windowTitle()); }
    // The log window may be left over, hidden, from an earlier test, so its visibility counts and
    // not its existence.
    EXPECT_FALSE(frmLOG::existing() && frmLOG::existing()->isVisible());
    EXPECT_FALSE(app::isBusy());
    // The default of -1 makes the check fail when no pointer change was recorded at all.
    EXPECT_EQ(e.cmp.pointers.value(e.cmp.pointers.size() - 1, -1), 0);
    // The popup went for the user at once and is freed once its Get has returned.
    if (w) { EXPECT_FALSE(w->isVisible()); }
    // The popup is freed by a deferred deletion, so without this call the null check below could
    // come too early.
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    if (c.way == Way::OwnerClosed) { EXPECT_TRUE(owner.w.isNull()); }
    // The program goes on: a new popup runs its Get to the end.
    e.sg.cn().rep = e.rep;
    frmSQLPopUp* again = frmSQLPopUp::openFromCompareRow(false);
    // Only the TO-BE box is cleared, so this part also relies on a new popup having AS-IS ticked.
    again->chkTOBE->setChecked(false);
    again->chkText->setChecked(true);
    again->chkStats->setChecked(false);
    again->txtSQL_ID->setText(QStringLiteral("s2"));
    clickAtCentre(again->cmdGetTStats);
    // The output held no View entry after the first Get, so this one can only come from the
    // second.
    EXPECT_TRUE(e.cmp.outText().contains(QLatin1String("View \"SQL Text\""))) << qPrintable(e.cmp.outText());
}

// Both steps meet the close box and the owner's close; Escape after a click is tried with Stats,
// and Escape after Return with Plan.
INSTANTIATE_TEST_SUITE_P(frmSQLPopUp, ClosedWhileGetWaits,
                         ::testing::Values(GetCase{Step::Stats, Way::CloseBox, "StatsCloseBox"},
                                           GetCase{Step::Plan, Way::CloseBox, "PlanCloseBox"},
                                           GetCase{Step::Stats, Way::Escape, "StatsEscape"},
                                           GetCase{Step::Plan, Way::EnterThenEscape, "PlanByEnterEscape"},
                                           GetCase{Step::Stats, Way::OwnerClosed, "StatsCompareWindowClosed"},
                                           GetCase{Step::Plan, Way::OwnerClosed, "PlanCompareWindowClosed"}),
                         [](const ::testing::TestParamInfo<GetCase>& i) { return std::string(i.param.name); });
