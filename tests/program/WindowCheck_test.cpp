// Every window of the program as a user meets it: opened at its opening size, in each of its layouts and
// modes (and with rows where a list is part of the opening), every visible enabled control takes a click
// at its centre, lies inside what its parents show and shows its whole caption; raised frames paint.
#include "WindowCheck.h"

#include "LoginFixture.h"
#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "app/mdProc.h"
#include "capture/frmCapture.h"
#include "compare/frmCompare.h"
#include "compare/frmFnFmt.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/frmGrid.h"
#include "grid/frmSearch.h"
#include "grid/mdGrid.h"
#include "loadgen/Engine.h"
#include "loadgen/frmKestrun.h"
#include "objinfo/frmObjInfo.h"
#include "objinfo/frmSegOwner.h"
#include "objinfo/mdObjInfo.h"
#include "plan/PlanMenu.h"
#include "plan/PlanTree.h"
#include "plan/frmPlan.h"
#include "plan/frmShow.h"
#include "program/frmLogin.h"
#include "program/frmMain.h"
#include "replay/frmReplay.h"
#include "replay/frmStatus.h"
#include "repository/frmCrRep.h"
#include "repository/frmPrjMan.h"
#include "sqlinfo/frmSQLPopUp.h"
#include "sqlinfo/frmTStats.h"
#include "sqltext/frmLOG.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The program state a window needs to open: a repository that answers every query with no rows.
struct Env {
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    std::shared_ptr<test::ScriptedConnection> rep = std::make_shared<test::ScriptedConnection>();
    QList<QPointer<QWidget>> opened;
    Env()
    {
        sg.g().gv_RepOwner = QStringLiteral("QXM");
        sg.g().gv_KeywordColor = false;
        sg.g().gv_ConfigDir = sg.path(QStringLiteral("Config"));
        sg.g().gv_BaseDir = sg.dir();
        sg.g().gv_TempDir = sg.path(QStringLiteral("Temp"));
        sg.g().gv_DBType = QStringLiteral("ORACLE");
        sg.cn().rep = rep;
        sg.cn().objInfo = rep;
        sg.cn().lastLogin = rep;
    }
    ~Env()
    {
        for (const QPointer<QWidget>& w : std::as_const(opened))
            if (w) delete w.data();
        frmShow::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class W>
    W* keep(W* w)
    {
        opened << w;
        return w;
    }
};

// One row of the table: the window, its layout, and how a user gets it on the screen.
struct Opening {
    const char* window;
    const char* layout;
    std::function<QWidget*(Env&)> open;
};

frmCapture* capture(Env& e)
{
    auto* w = e.keep(new frmCapture);
    w->Form_Load();
    return w;
}

QWidget* captureMode(Env& e, int mode)
{
    frmCapture* w = capture(e);
    w->show();
    if (w->optSrc[mode]->isVisible()) QTest::mouseClick(w->optSrc[mode], Qt::LeftButton);
    return w;
}

QWidget* captureType(Env& e, const QString& type)
{
    frmCapture* w = capture(e);
    w->show();
    const int i = w->cbCapTP->findText(type);
    w->cbCapTP->setCurrentIndex(i);
    emit w->cbCapTP->activated(i);   // as a pick from the list
    return w;
}

QWidget* captureDb(Env& e, const QString& db)
{
    frmCapture* w = capture(e);
    w->show();
    const int i = w->cbDBType->findText(db);
    w->cbDBType->setCurrentIndex(i);
    emit w->cbDBType->activated(i);
    return w;
}

QWidget* replay(Env& e, bool advanced)
{
    frmReplay* w = e.keep(frmReplay::instance());
    w->show();
    if (w->mnuUseSimple->isChecked() != advanced) w->mnuUseSimple->trigger();
    return w;
}

// The object window of a table, its grids filled as the dictionary answers: names padded as the
// column query pads them, an index, and no segment rows.
QWidget* objectWindow(Env& e)
{
    const auto pad = [](const char* v, int n) { return QString::fromLatin1(v).leftJustified(n); };
    e.rep->onPattern(QStringLiteral("^SELECT /\\*\\+ DRIVING_SITE\\(D1\\) \\*/ OWNER"))
        .rows({"OWNER", "TABLE_NAME", "TABLESPACE_NAME", "NUM_ROWS", "BLOCKS", "LAST_ANALYZED", "PARTITIONED"},
              {{"SCOTT", "EMP", "USERS", "14", "5", "2025-01-14", "NO"}});
    e.rep->onPattern(QStringLiteral("LEADING\\(D\\)"))
        .rows({"NAME", "DATA_TYPE"}, {{pad("EMPNO", 50), pad("NUMBER(4)", 40)}, {pad("ENAME", 50), pad("VARCHAR2(10)", 40)}});
    e.rep->onPattern(QStringLiteral("FROM DBA_INDEXES D, DBA_TABLES D2"))
        .rows({"OWNER", "INDEX_NAME", "BLEVEL", "TABLESPACE_NAME", "INDEX_TYPE", "UNIQUENESS"},
              {{"SCOTT", "PK_EMP", "1", "USERS", "NORMAL", "UNIQUE"}});
    frmObjInfo* w = e.keep(objinfo::newObjForm());
    w->db = objinfo::currentDb();
    e.sg.g().gv_CurObjForm = w;
    mdProc::s_ObjInfo(w, QStringLiteral("SCOTT"), QStringLiteral("EMP"), QStringLiteral("TABLE"), 0, QStringLiteral("REMOTE"), {}, {}, {}, {});
    return w;
}

// The compare window as a user sets it up: its layout from the Action menu, a list of one row or none,
// its mode picked by a click on the option, and in the tuning mode the panel expanded (as the mode
// opens it) or collapsed by a click on "Expand Tuning Info.".
struct CompareSetup {
    bool advanced = false;
    int mode = 1;
    bool listed = false;
    bool collapsed = false;
};

void clickAt(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// The list answers one row whose values are as wide as their columns declare: a 13-character SQL_ID, a
// 10-digit plan hash value, a date and time.
void listOneRow(Env& e, frmCompare* w)
{
    const QStringList names = QStringLiteral(
        "PRJ_NM BASE_SQL_ID BF_SQL_ID AF_SQL_ID BF_PHV AF_PHV BF_PLAN_HASH AF_PLAN_HASH SQL_LEN BF_EXECS BF_ELAP_TM AF_ELAP_TM "
        "BF_BUFF_GET AF_BUFF_GET PLAN_CHECK SAME_PLAN TUNE_CHECK TUNE_STATUS TUNE_PHV TUNE_DT BF_DBUSER AF_DBUSER EXEC_ID")
                                  .split(QLatin1Char(' '));
    const QStringList row = {"PRJ1", "7zz9y2a5kq0wm", "7zz9y2a5kq0wm", "9wmxq7r2d4h6b", "3456789012", "4294967295", "2a4f51c9",
                             "77c0d1e2", "120", "15", "1234.567", "987.654", "20480", "10240", "Y", "N", "Y", "Completed (tuned)",
                             "1234567890", "2025-01-14 10:20:30", "SCOTT", "TUNER", "1000045"};
    e.rep->onPattern(QStringLiteral("DBA_TABLES")).rows({QStringLiteral("C")}, {{QStringLiteral("1")}});
    e.rep->onPattern(QStringLiteral("^SELECT \\* FROM \\(\\r\\nSELECT \\r\\n")).rows(names, {row}).once();
    clickAt(w->optMkData[1]);
    if (w->chkUsePrj->isChecked()) clickAt(w->chkUsePrj);
    if (w->chkSO->isChecked()) clickAt(w->chkSO);
    clickAt(w->cmdDo);
}

QWidget* compare(Env& e, CompareSetup s)
{
    frmCompare* w = e.keep(frmCompare::instance());
    w->show();
    if (w->mnuUseSimple->isChecked() != s.advanced) w->mnuUseSimple->trigger();
    if (s.listed) listOneRow(e, w);
    clickAt(w->optMkData[s.mode]);
    if (s.mode == 2 && s.collapsed) clickAt(w->chkShowTInfo);
    return w;
}

// The project manager listing one project
QWidget* projectsListed(Env& e)
{
    e.rep->onPattern(QStringLiteral("^SELECT DISTINCT PRJ_NM PROJECT"))
        .rows({"PROJECT", "TASK", "TYPE", "EXECUTION", "CREATED", "DESC", "ROW_COUNT"},
              {{"PRJ1", "TASK1", "ASIS", "EXEC1", "250114-102030", "first run", "N/A"}});
    auto* w = e.keep(new frmPrjMan());
    w->show();
    clickAt(w->cmdGetList);
    return w;
}

const std::vector<Opening>& openings()
{
    static const std::vector<Opening> table = {
        {"frmMain", "", [](Env& e) -> QWidget* { return e.keep(new test::MainWithLogin); }},
        {"frmLogin", "", [](Env& e) -> QWidget* {
             auto* main = e.keep(new test::MainWithLogin);
             return main->login();
         }},
        {"frmCapture", "SqlCapture", [](Env& e) { return captureMode(e, 0); }},
        {"frmCapture", "GetPlan", [](Env& e) { return captureMode(e, 1); }},
        {"frmCapture", "GetProfile", [](Env& e) { return captureMode(e, 2); }},
        {"frmCapture", "OnTheFlyManual", [](Env& e) { return captureMode(e, 3); }},
        {"frmCapture", "OnTheFlyType", [](Env& e) { return captureType(e, QStringLiteral("ON THE FLY")); }},
        {"frmCapture", "UpdateStats", [](Env& e) { return captureType(e, QStringLiteral("UPDATE_STATS")); }},
        {"frmCapture", "Tibero", [](Env& e) { return captureDb(e, QStringLiteral("TIBERO.V6")); }},
        {"frmReplay", "Advanced", [](Env& e) { return replay(e, true); }},
        {"frmReplay", "Simple", [](Env& e) { return replay(e, false); }},
        {"frmPlan", "", [](Env& e) -> QWidget* {
             plan::installPlanMenu();
             auto* w = e.keep(new frmPlan());
             e.sg.g().gv_PlanForms = {nullptr, w};
             return w;
         }},
        {"frmObjInfo", "Table", [](Env& e) { return objectWindow(e); }},
        {"frmGrid", "", [](Env& e) -> QWidget* { return e.keep(mdGrid::f_NewGridForm()); }},
        {"frmPrjMan", "", [](Env& e) -> QWidget* { return e.keep(new frmPrjMan()); }},
        {"frmPrjMan", "Listed", [](Env& e) { return projectsListed(e); }},
        {"frmCrRep", "", [](Env& e) -> QWidget* { return e.keep(new frmCrRep()); }},
        {"frmLOG", "", [](Env& e) -> QWidget* { return e.keep(frmLOG::instance()); }},
        {"frmTStats", "TOBE", [](Env& e) -> QWidget* { return e.keep(frmTStats::openFor(QStringLiteral("O"))); }},
        {"frmTStats", "Tuned", [](Env& e) -> QWidget* { return e.keep(frmTStats::openFor(QStringLiteral("T"))); }},
        {"frmSQLPopUp", "", [](Env& e) -> QWidget* { return e.keep(frmSQLPopUp::instance()); }},
        {"frmSearch", "Grid", [](Env& e) -> QWidget* { return e.keep(frmSearch::open(QStringLiteral("GRID"), nullptr)); }},
        {"frmSegOwner", "", [](Env& e) -> QWidget* { return e.keep(frmSegOwner::instance()); }},
        {"frmStatus", "", [](Env& e) -> QWidget* { return e.keep(new frmStatus()); }},
        {"frmKestrun", "", [](Env& e) -> QWidget* {
             auto engine = std::make_unique<loadgen::Engine>(loadgen::EngineConfig{}, [] { return db::ConnectionPtr(); });
             return e.keep(new frmKestrun(1, 2, e.sg.g().gv_TempDir, std::move(engine)));
         }},
        {"frmCompare", "MakeData", [](Env& e) { return compare(e, {false, 0}); }},
        {"frmCompare", "List", [](Env& e) { return compare(e, {false, 1}); }},
        {"frmCompare", "Tuning", [](Env& e) { return compare(e, {false, 2}); }},
        {"frmCompare", "TuningCollapsed", [](Env& e) { return compare(e, {false, 2, false, true}); }},
        {"frmCompare", "ListListed", [](Env& e) { return compare(e, {false, 1, true}); }},
        {"frmCompare", "TuningListed", [](Env& e) { return compare(e, {false, 2, true}); }},
        {"frmCompare", "TuningListedCollapsed", [](Env& e) { return compare(e, {false, 2, true, true}); }},
        {"frmCompare", "AdvancedMakeData", [](Env& e) { return compare(e, {true, 0}); }},
        {"frmCompare", "AdvancedList", [](Env& e) { return compare(e, {true, 1}); }},
        {"frmCompare", "AdvancedTuning", [](Env& e) { return compare(e, {true, 2}); }},
        {"frmCompare", "AdvancedTuningCollapsed", [](Env& e) { return compare(e, {true, 2, false, true}); }},
        {"frmCompare", "AdvancedListListed", [](Env& e) { return compare(e, {true, 1, true}); }},
        {"frmCompare", "AdvancedTuningListed", [](Env& e) { return compare(e, {true, 2, true}); }},
        {"frmFnFmt", "", [](Env& e) -> QWidget* { return e.keep(frmFnFmt::instance()); }},
        {"frmShow", "NodePopup", [](Env& e) -> QWidget* {
             plan::installPlanMenu();
             auto* plan = e.keep(new frmPlan());
             e.sg.g().gv_PlanForms = {nullptr, plan};
             plan->show();
             frmShow* popup = frmShow::instance(true);
             return popup;
         }},
    };
    return table;
}

std::string caseName(const ::testing::TestParamInfo<size_t>& info)
{
    const Opening& o = openings()[info.param];
    std::string n = o.window;
    if (*o.layout) n += std::string("_") + o.layout;
    return n;
}

class Windows : public ::testing::TestWithParam<size_t> {};

} // namespace

TEST_P(Windows, EveryControlTakesTheMouseAndShowsItsWholeCaption)
{
    const Opening& o = openings()[GetParam()];
    Env e;
    QWidget* w = o.open(e);
    ASSERT_TRUE(w);
    if (!w->isVisible()) w->show();
    QCoreApplication::processEvents();
    const QString label = QString::fromLatin1(o.window) + (*o.layout ? QStringLiteral(" [%1]").arg(QLatin1String(o.layout)) : QString());
    const test::WindowReport r = test::checkWindow(w, label);
    std::printf("%s: %d controls checked, %d faults\n", qPrintable(label), r.controls, int(r.faults.size()));
    EXPECT_TRUE(r.faults.isEmpty()) << qPrintable(r.faults.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(WindowCheck, Windows, ::testing::Range(size_t(0), openings().size()), caseName);

// The overlap rule on the same openings: a caption or value that a sibling covers is cut for the user even
// where the rest of the control still takes the mouse.
TEST_P(Windows, NoCaptionOrValueSharesItsPlaceWithASibling)
{
    const Opening& o = openings()[GetParam()];
    Env e;
    QWidget* w = o.open(e);
    ASSERT_TRUE(w);
    if (!w->isVisible()) w->show();
    QCoreApplication::processEvents();
    const QString label = QString::fromLatin1(o.window) + (*o.layout ? QStringLiteral(" [%1]").arg(QLatin1String(o.layout)) : QString());
    const test::WindowReport r = test::checkOverlaps(w, label);
    std::printf("%s: %d captions and values checked, %d overlaps\n", qPrintable(label), r.controls, int(r.faults.size()));
    EXPECT_TRUE(r.faults.isEmpty()) << qPrintable(r.faults.join(QLatin1Char('\n')));
}

// The compare window opens maximised: the same rules on its layouts at the screen widths users have.
namespace {

struct WideOpening {
    const char* layout;
    CompareSetup setup;
    int width, height;
};

const std::vector<WideOpening>& wideOpenings()
{
    static const std::vector<WideOpening> table = [] {
        std::vector<WideOpening> t;
        const struct { const char* name; CompareSetup setup; } layouts[] = {
            {"MakeData", {false, 0}},           {"ListListed", {false, 1, true}},        {"TuningListed", {false, 2, true}},
            {"AdvancedMakeData", {true, 0}},    {"AdvancedListListed", {true, 1, true}}, {"AdvancedTuningListed", {true, 2, true}},
        };
        for (const auto& l : layouts)
            for (const QSize size : {QSize(1600, 860), QSize(1920, 1040)}) t.push_back({l.name, l.setup, size.width(), size.height()});
        return t;
    }();
    return table;
}

std::string wideName(const ::testing::TestParamInfo<size_t>& info)
{
    const WideOpening& o = wideOpenings()[info.param];
    return std::string(o.layout) + "_" + std::to_string(o.width);
}

class WideCompare : public ::testing::TestWithParam<size_t> {};

QWidget* compareAt(Env& e, const WideOpening& o)
{
    QWidget* w = compare(e, o.setup);
    w->resize(o.width, o.height);
    return w;
}

} // namespace

TEST_P(WideCompare, EveryControlShowsWholeAndUncovered)
{
    const WideOpening& o = wideOpenings()[GetParam()];
    Env e;
    QWidget* w = compareAt(e, o);
    QCoreApplication::processEvents();
    const QString label = QStringLiteral("frmCompare [%1 at %2 px]").arg(QLatin1String(o.layout)).arg(o.width);
    const test::WindowReport r = test::checkWindow(w, label);
    const test::WindowReport covered = test::checkOverlaps(w, label);
    std::printf("%s: %d controls checked, %d faults; %d captions and values checked, %d overlaps\n", qPrintable(label), r.controls,
                int(r.faults.size()), covered.controls, int(covered.faults.size()));
    EXPECT_TRUE(r.faults.isEmpty()) << qPrintable(r.faults.join(QLatin1Char('\n')));
    EXPECT_TRUE(covered.faults.isEmpty()) << qPrintable(covered.faults.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(WindowCheck, WideCompare, ::testing::Range(size_t(0), wideOpenings().size()), wideName);
