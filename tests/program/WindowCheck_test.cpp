// Every window of the program as a user meets it: opened at its opening size, in each of its layouts,
// every visible enabled control takes a click at its centre and shows its whole caption.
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
#include <QComboBox>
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

// The compare window in one of its three modes, switched as a user does.
QWidget* compareMode(Env& e, int mode)
{
    frmCompare* w = e.keep(frmCompare::instance());
    w->show();
    QTest::mouseClick(w->optMkData[mode], Qt::LeftButton, {}, w->optMkData[mode]->rect().center());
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
        {"frmCompare", "MakeData", [](Env& e) { return compareMode(e, 0); }},
        {"frmCompare", "List", [](Env& e) { return compareMode(e, 1); }},
        {"frmCompare", "Tuning", [](Env& e) { return compareMode(e, 2); }},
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
