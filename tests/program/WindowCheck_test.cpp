// Every window of the program as a user meets it: opened at its opening size, in each of its layouts and
// modes (and with rows where a list is part of the opening), every visible enabled control takes a click
// at its centre, lies inside what its parents show and shows its whole caption; raised frames paint;
// where an opening fills boxes and grids (listed rows, a loaded tuning result, a listed project, a
// filter, a result), every ID, hash, number, date and stamp shows whole in its box or column.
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
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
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

// The list answers one row of the analysis table as a replay leaves it: stamps, SQL_IDs, plan hash
// values, counts of ten digits, times with decimals, hashes; the row's tuning result loads with it.
void listOneRow(Env& e, frmCompare* w)
{
    static const char* const columns[][2] = {
        {"PRJ_NM", "PRJ1"}, {"BF_TASK", "TASK_ASIS"}, {"BF_EXEC", "EXEC1"}, {"BF_TASK_GB", "ASIS"}, {"AF_TASK_GB", "TOBE"},
        {"BF_SRC", "AWR"}, {"AF_TASK", "TASK_TOBE"}, {"AF_EXEC", "EXEC1"}, {"AF_SRC", "REAL"}, {"BF_BDT", "250114-102030"},
        {"BF_SDT", "250114-102530"}, {"BF_UDT", "250114-103000"}, {"AF_BDT", "250120-091500"}, {"AF_SDT", "250120-092000"},
        {"AF_UDT", "250120-093000"}, {"BF_DBID", "3456789012"}, {"BF_DBNAME", "ORCL"}, {"BF_INSTNAME", "orcl1"},
        {"AF_DBID", "1234567890"}, {"AF_DBNAME", "ORCL19"}, {"AF_INSTNAME", "orcl19a"}, {"TYPE_GB", "Kestrun1"},
        {"BASE_SQL_ID", "7zz9y2a5kq0wm"}, {"BF_SQL_ID", "7zz9y2a5kq0wm"}, {"AF_SQL_ID", "9wmxq7r2d4h6b"}, {"BF_PLAN_GB", "RUNTIME"},
        {"AF_PLAN_GB", "RUNTIME"}, {"BF_PHV", "3456789012"}, {"AF_PHV", "4294967295"}, {"PLAN_COMP", "<>"}, {"BF_CNO", "0"},
        {"AF_CNO", "12"}, {"BF_DBUSER", "SCOTT"}, {"AF_DBUSER", "SCOTT"}, {"CMD", "select"}, {"DO_ID", ""},
        {"FORCE_SIGN", "15707218396428401642"}, {"EXEC_TYPE", "REVISE_SQL"}, {"SQL_LEN", "120"},
        {"SQL_TEXT", "SELECT ENAME FROM EMP WHERE EMPNO = :1"}, {"REVISE_SQL", ""}, {"MODULE", "SQL*Plus"}, {"ACTION", ""},
        {"BIND_DATA", ""}, {"REVISE_BIND", ""}, {"TM_STOP", "0/0/NA"}, {"PLAN_CHECK", "Y"}, {"SAME_PLAN", "N"},
        {"TUNE_CHECK", "Y"}, {"EDIT_TRACE", "CURRENT"}, {"TUNE_STATUS", "Completed (tuned)"}, {"BF_EXECS", "1234567890"},
        {"AF_EXECS", "15"}, {"BF_ELAP_TM", "1234567.8"}, {"AF_ELAP_TM", "987654.3"}, {"ELAP_TM_RATIO", "0.8"},
        {"AF_ELAP_TM_PLAN", "876543.2"}, {"BF_CPU_TM", "234567.8"}, {"AF_CPU_TM", "123456.7"}, {"CPU_TM_RATIO", "0.53"},
        {"BF_WAIT_TM", "1000000"}, {"AF_WAIT_TM", "864197.6"}, {"BF_BUFF_GET", "20480"}, {"AF_BUFF_GET", "10240"},
        {"AF_BUFF_GET_PLAN", "10112"}, {"BUFF_GET_RATIO", "0.5"}, {"BF_DISK_RD", "512"}, {"AF_DISK_RD", "128"},
        {"AF_DISK_RD_PLAN", "130"}, {"BF_ROWS", "14"}, {"AF_ROWS", "14"}, {"BF_HIT_RATIO", "97.5"}, {"AF_HIT_RATIO", "98.75"},
        {"BF_ELAP_TM_TOT", "98765432109"}, {"AF_ELAP_TM_TOT", "14814814.5"}, {"BF_CPU_TOT", "8765432109"},
        {"AF_CPU_TOT", "1851850.5"}, {"BF_BUFF_GET_TOT", "25283950018560"}, {"AF_BUFF_GET_TOT", "153600"},
        {"BF_DISK_RD_TOT", "632098759680"}, {"AF_DISK_RD_TOT", "1920"}, {"BF_INTER_BYTES", "0"}, {"AF_INTER_BYTES", "0"},
        {"BF_CELL_OFF_ELIG_BYTES", "0"}, {"AF_CELL_OFF_ELIG_BYTES", "0"}, {"BF_OFF_RET_BYTES", "0"}, {"AF_OFF_RET_BYTES", "0"},
        {"BF_SQL_HASH", "5f4dcc3b5aa765d61d8327deb882cf99"}, {"BF_PLAN_HASH", "2a4f51c9"}, {"AF_PLAN_HASH", "77c0d1e2"},
        {"BF_PLAN", "SELECT STATEMENT"}, {"AF_PLAN", "SELECT STATEMENT"}, {"TUNE_SQLID", "4kd8w2m9p0x7c"},
        {"TUNE_PHV", "2233445566"}, {"TUNE_EXECS", "1234567890"}, {"TUNE_SQL", "SELECT /*+ INDEX(E PK_EMP) */ ENAME"},
        {"TUNE_PLAN", ""}, {"TUNE_BIND", ""}, {"EXECUTIONS_T2", ""}, {"ELAP_TIME_T2", "1234567.8"}, {"CPU_TIME_T2", "1000.2"},
        {"BUFF_GETS_T2", "4"}, {"DISK_READS_T2", "0"}, {"OTHER_XML_T2", ""}, {"TUNE_STATUS2", "Completed (tuned)"},
        {"TUNER", "TUNER"}, {"TUNE_TYPE", "Hint"}, {"TUNE_DESC", ""}, {"TUNE_DT", "250121-141516"}, {"TUNE_FILE", ""},
        {"WEB_URL", ""}, {"APPLIER", ""}, {"APPLY_DEPT", ""}, {"APPLY_DT", "250122-090000"}, {"APPLY_DESC", ""},
        {"BF_CAPTURE_ID", "PRJ1:TASK_ASIS:EXEC1:AWR:250114-102530:1:7zz9y2a5kq0wm:3456789012:0:SCOTT"},
        {"AF_CAPTURE_ID", "PRJ1:TASK_TOBE:EXEC1:REAL:250120-092000:1:9wmxq7r2d4h6b:4294967295:12:SCOTT"},
        {"EXEC_ID", "250120-092000=PRJ1:TASK_ASIS:EXEC1:AWR:250114-102530:1:7zz9y2a5kq0wm:3456789012:0:SCOTT"},
        {"EXEC_DESC", ""}, {"CREATED", "250120-093500"}};
    QStringList names, row;
    for (const auto& c : columns) {
        names << QLatin1String(c[0]);
        row << QString::fromLatin1(c[1]);
    }
    // The tuning result of the row: the tuned statement's figures (times in microseconds) and its ids
    static const char* const tuning[][2] = {
        {"executions_t2", ""}, {"elap_time_t2", "1234567.8"}, {"cpu_time_t2", "1000.2"}, {"buff_gets_t2", "1234567890"},
        {"disk_reads_t2", "1234567890"}, {"other_xml_t2", ""}, {"tuner", "TUNER"}, {"tune_dt", "250121-141516"},
        {"tune_type", "Hint"}, {"tune_status", "Completed (tuned)"}, {"tune_sql", "SELECT /*+ INDEX(E PK_EMP) */ ENAME"},
        {"tune_plan", ""}, {"tune_desc", ""}, {"tune_file", ""}, {"web_url", ""}, {"applier", "DEV1"}, {"apply_dept", "DBA"},
        {"apply_dt", "250122-090000"}, {"apply_desc", ""}, {"plan_check", "Y"}, {"same_plan", "N"}, {"tune_check", "Y"},
        {"tune_sqlid", "4kd8w2m9p0x7c"}, {"tune_phv", "2233445566"}, {"tune_execs", "1234567890"}, {"tune_bind", ""},
        {"revise_sql", ""}, {"revise_bind", ""}};
    QStringList tuneNames, tuneRow;
    for (const auto& c : tuning) {
        tuneNames << QLatin1String(c[0]);
        tuneRow << QString::fromLatin1(c[1]);
    }
    e.rep->onPattern(QStringLiteral("DBA_TABLES")).rows({QStringLiteral("C")}, {{QStringLiteral("1")}});
    e.rep->onPattern(QStringLiteral("^SELECT \\* FROM \\(\\r\\nSELECT \\r\\n")).rows(names, {row}).once();
    e.rep->onPattern(QStringLiteral("^select \\r\\n    executions_t2")).rows(tuneNames, {tuneRow});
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

// The listed row with the project and database columns shown: "Hide Project/DB Info." unticked
QWidget* compareAllColumns(Env& e)
{
    auto* w = static_cast<frmCompare*>(compare(e, {false, 1, true}));
    if (w->chkHidePrj->isChecked()) clickAt(w->chkHidePrj);
    return w;
}

// The build mode, whose plan-filter panel lists the first filter's items as it opens, the filter in use
QWidget* compareFilterListed(Env& e)
{
    e.rep->onPattern(QStringLiteral("DBA_TABLES")).rows({QStringLiteral("C")}, {{QStringLiteral("1")}});
    e.rep->onPattern(QStringLiteral("^SELECT DISTINCT UPPER\\(FILTER_NM\\)")).rows({"FILTER_NM"}, {{"F_SYSNAMES"}});
    e.rep->onPattern(QStringLiteral("^SELECT UPPER\\(FILTER_NM\\) FILTER_NM"))
        .rows({"FILTER_NM", "TASK_GB", "FILTER_GB", "STR1", "STR2", "CREATED", "CMT"},
              {{"F_SYSNAMES", "ASIS", "NOT_LIKE", "%SYS_C%", "", "250114-102030", "system names"}});
    auto* w = static_cast<frmCompare*>(compare(e, {false, 0}));
    if (w->chkNoFt->isChecked()) clickAt(w->chkNoFt);   // the filter in use
    return w;
}

// A result grid over the repository: a statement's ids, figures and times as V$SQL gives them
QWidget* gridResult(Env& e)
{
    e.rep->onPattern(QStringLiteral("^SELECT SQL_ID, PLAN_HASH_VALUE"))
        .rows({"SQL_ID", "PLAN_HASH_VALUE", "EXECUTIONS", "ELAPSED_TIME", "BUFFER_GETS", "LAST_ACTIVE_TIME"},
              {{"7zz9y2a5kq0wm", "3456789012", "1234567890", "98765432109", "25283950018560", "2025-01-14 10:20:30"},
               {"9wmxq7r2d4h6b", "4294967295", "15", "14814814", "153600", "2025-01-20 09:20:00"}});
    frmGrid* w = e.keep(mdGrid::f_NewGridForm());
    w->lblRunSQL->setText(QStringLiteral("SELECT SQL_ID, PLAN_HASH_VALUE, EXECUTIONS, ELAPSED_TIME, BUFFER_GETS, LAST_ACTIVE_TIME FROM V$SQL"));
    w->lblMode->setText(QStringLiteral("RCn1"));
    w->show();
    w->cmdReRun_Click();
    return w;
}

// The compare row whose TO-BE statement the statistics windows open with
void compareRow(Env& e)
{
    app::CmpRow& row = e.sg.g().gv_CmpRow;
    row.AF_SQL_ID = QStringLiteral("9wmxq7r2d4h6b");
    row.AF_PHV = QStringLiteral("4294967295");
    row.AF_CNO = 12;
    row.AF_DBUSER = QStringLiteral("SCOTT");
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
        {"frmGrid", "Result", [](Env& e) { return gridResult(e); }},
        {"frmPrjMan", "", [](Env& e) -> QWidget* { return e.keep(new frmPrjMan()); }},
        {"frmPrjMan", "Listed", [](Env& e) { return projectsListed(e); }},
        {"frmCrRep", "", [](Env& e) -> QWidget* { return e.keep(new frmCrRep()); }},
        {"frmLOG", "", [](Env& e) -> QWidget* { return e.keep(frmLOG::instance()); }},
        {"frmTStats", "TOBE", [](Env& e) -> QWidget* { return e.keep(frmTStats::openFor(QStringLiteral("O"))); }},
        {"frmTStats", "Tuned", [](Env& e) -> QWidget* { return e.keep(frmTStats::openFor(QStringLiteral("T"))); }},
        {"frmTStats", "TOBERow", [](Env& e) -> QWidget* {
             compareRow(e);
             return e.keep(frmTStats::openFor(QStringLiteral("O")));
         }},
        {"frmSQLPopUp", "", [](Env& e) -> QWidget* { return e.keep(frmSQLPopUp::instance()); }},
        {"frmSQLPopUp", "CompareRow", [](Env& e) -> QWidget* {
             compareRow(e);
             return e.keep(frmSQLPopUp::openFromCompareRow(true));
         }},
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
        {"frmCompare", "ListListedAllColumns", [](Env& e) { return compareAllColumns(e); }},
        {"frmCompare", "MakeDataFilterListed", [](Env& e) { return compareFilterListed(e); }},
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

namespace {
// The opening shown as the user first sees it, and the name its faults go by.
QWidget* shownOpening(Env& e, const Opening& o, QString* label)
{
    QWidget* w = o.open(e);
    if (!w) return nullptr;
    if (!w->isVisible()) w->show();
    QCoreApplication::processEvents();
    *label = QString::fromLatin1(o.window) + (*o.layout ? QStringLiteral(" [%1]").arg(QLatin1String(o.layout)) : QString());
    return w;
}
} // namespace

TEST_P(Windows, EveryControlTakesTheMouseAndShowsItsWholeCaption)
{
    Env e;
    QString label;
    QWidget* w = shownOpening(e, openings()[GetParam()], &label);
    ASSERT_TRUE(w);
    const test::WindowReport r = test::checkWindow(w, label);
    std::printf("%s: %d controls checked, %d faults\n", qPrintable(label), r.controls, int(r.faults.size()));
    EXPECT_TRUE(r.faults.isEmpty()) << qPrintable(r.faults.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(WindowCheck, Windows, ::testing::Range(size_t(0), openings().size()), caseName);

// The overlap rule on the same openings: a caption or value that a sibling covers is cut for the user even
// where the rest of the control still takes the mouse.
TEST_P(Windows, NoCaptionOrValueSharesItsPlaceWithASibling)
{
    Env e;
    QString label;
    QWidget* w = shownOpening(e, openings()[GetParam()], &label);
    ASSERT_TRUE(w);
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


// On a laptop screen (1,280 x 800 or 1,366 x 768, less the title bar, the taskbar and the window's frame)
// the compare window, opened maximised, and the replay window have a lower client than their design: in
// each layout every control can still be scrolled to and clicked, and what shows fits and stays uncovered.
namespace {

struct LaptopOpening {
    size_t opening;   // the row of openings()
    QSize client;
};

const std::vector<LaptopOpening>& laptopOpenings()
{
    static const std::vector<LaptopOpening> table = [] {
        std::vector<LaptopOpening> t;
        for (size_t i = 0; i < openings().size(); ++i) {
            const QLatin1String window(openings()[i].window);
            if (window != QLatin1String("frmCompare") && window != QLatin1String("frmReplay")) continue;
            for (const QSize client : {QSize(1280, 730), QSize(1366, 728)}) t.push_back({i, client});
        }
        return t;
    }();
    return table;
}

std::string laptopName(const ::testing::TestParamInfo<size_t>& info)
{
    const LaptopOpening& o = laptopOpenings()[info.param];
    const Opening& w = openings()[o.opening];
    return std::string(w.window) + "_" + w.layout + "_" + std::to_string(o.client.width()) + "x" + std::to_string(o.client.height());
}

class LaptopWindows : public ::testing::TestWithParam<size_t> {};

} // namespace

TEST_P(LaptopWindows, EveryControlCanBeScrolledToAndClicked)
{
    const LaptopOpening& o = laptopOpenings()[GetParam()];
    Env e;
    QString label;
    QWidget* w = shownOpening(e, openings()[o.opening], &label);
    ASSERT_TRUE(w);
    w->resize(o.client);
    QCoreApplication::processEvents();
    label += QStringLiteral(" at %1 x %2").arg(o.client.width()).arg(o.client.height());
    const test::WindowReport shown = test::checkWindow(w, label);
    const test::WindowReport covered = test::checkOverlaps(w, label);
    const test::WindowReport reached = test::checkReach(w, label);
    std::printf("%s: %d controls checked, %d faults; %d overlaps; %d controls scrolled to, %d out of reach\n", qPrintable(label),
                shown.controls, int(shown.faults.size()), int(covered.faults.size()), reached.controls, int(reached.faults.size()));
    EXPECT_TRUE(shown.faults.isEmpty()) << qPrintable(shown.faults.join(QLatin1Char('\n')));
    EXPECT_TRUE(covered.faults.isEmpty()) << qPrintable(covered.faults.join(QLatin1Char('\n')));
    EXPECT_TRUE(reached.faults.isEmpty()) << qPrintable(reached.faults.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(WindowCheck, LaptopWindows, ::testing::Range(size_t(0), laptopOpenings().size()), laptopName);

namespace {

// The whole window frame lies on the screen, and every visible control of it can be reached there.
void expectOnScreenAndReached(QWidget* w, const QRect& screen, const QString& name)
{
    EXPECT_TRUE(w->frameGeometry().top() >= screen.top() && w->frameGeometry().bottom() <= screen.bottom())
        << "window " << w->frameGeometry().top() << ".." << w->frameGeometry().bottom() << ", screen " << screen.top() << ".."
        << screen.bottom();
    const test::WindowReport reached = test::checkReach(w, name);
    EXPECT_TRUE(reached.faults.isEmpty()) << qPrintable(reached.faults.join(QLatin1Char('\n')));
}

} // namespace

// The replay window opened as the Tools menu opens it, on a screen lower than the window's design (the
// test screen is 800 px high): it is made to fit the screen, and every control is reached by scrolling.
TEST(WindowReach, TheReplayWindowOpensWithinALowScreen)
{
    Env e;
    frmReplay::openFromMain(QStringLiteral("not connected to DB.."), Qt::white);
    frmReplay* w = e.keep(frmReplay::instance());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    const QRect screen = w->screen()->availableGeometry();
    ASSERT_LT(screen.height(), 988) << "the test screen is no low screen";
    expectOnScreenAndReached(w, screen, QStringLiteral("frmReplay opened"));
}

// The compare window opened as the Tools menu opens it (maximised) and then restored, on a screen lower
// than the window's design (the test screen is 800 px high): the restored window fits the screen, and
// every control is reached by scrolling.
TEST(WindowReach, TheCompareWindowRestoredOnALowScreenFitsIt)
{
    Env e;
    frmCompare::openFromMain(QStringLiteral("not connected to DB.."), Qt::white);
    frmCompare* w = e.keep(frmCompare::instance());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isMaximized());
    w->showNormal();
    QTest::qWait(50);   // the scroll area shows or hides its bars a moment after it takes its new size
    ASSERT_FALSE(w->isMaximized());
    const QRect screen = w->screen()->availableGeometry();
    ASSERT_LT(screen.height(), 1009) << "the test screen is no low screen";
    expectOnScreenAndReached(w, screen, QStringLiteral("frmCompare restored"));
    // Scrolled to its end, the client shows the output pane down to the bottom of the view: no empty band
    // under it.
    const auto* area = qobject_cast<QScrollArea*>(w->centralWidget());
    ASSERT_TRUE(area);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    const int viewBottom = area->viewport()->mapTo(w, QPoint(0, area->viewport()->height())).y();
    const int paneBottom = w->txtOut->mapTo(w, QPoint(0, w->txtOut->height())).y();
    EXPECT_LE(viewBottom - paneBottom, 5) << "output pane " << w->txtOut->height() << " px high";
}

// The scroll area around the client is no control of its own. A click between the controls leaves the
// focus in the box the user was typing in (the compare window's row limit is not yet formatted: that
// comes when the user leaves the box), and Shift+Tab from the first control of the client goes to the
// control before it, not to the area.
TEST(WindowReach, TheScrollAreaAroundTheClientTakesNoFocus)
{
    const struct { const char* window; const char* layout; const char* box; const char* typed; } cases[] = {
        {"frmCompare", "List", "txtMaxRowCnt", "2500"},
        {"frmCompare", "AdvancedTuningListed", "txtTunerNm", "DBA1"},
        {"frmReplay", "Advanced", "txtMaxSQLCnt", "2500"},
        {"frmReplay", "Simple", "txtMaxSQLCnt", "2500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.layout);
        const auto o = std::find_if(openings().begin(), openings().end(), [&c](const Opening& x) {
            return QLatin1String(x.window) == QLatin1String(c.window) && QLatin1String(x.layout) == QLatin1String(c.layout);
        });
        ASSERT_NE(o, openings().end());
        Env e;
        QString label;
        QWidget* w = shownOpening(e, *o, &label);
        ASSERT_TRUE(w);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        auto* box = w->findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(c.typed));
        ASSERT_EQ(QApplication::focusWidget(), box);

        // The first point of the client, row by row, where no control stands
        auto* client = w->findChild<QWidget*>(QLatin1String(c.window) + QLatin1String("Client"));
        ASSERT_TRUE(client);
        QPoint empty(-1, -1);
        for (int y = 2; y < client->height() && empty.x() < 0; y += 2)
            for (int x = 2; x < client->width(); x += 2)
                if (!client->childAt(x, y)) {
                    empty = QPoint(x, y);
                    break;
                }
        ASSERT_GE(empty.x(), 0);
        QTest::mouseClick(client, Qt::LeftButton, {}, empty);
        EXPECT_EQ(QApplication::focusWidget(), box) << "the focus went to "
                                                    << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        EXPECT_EQ(box->text(), QLatin1String(c.typed));

        // The client's first control that Tab stops at
        QWidget* first = nullptr;
        for (QWidget* f = client->nextInFocusChain(); f != client && !first; f = f->nextInFocusChain())
            if (client->isAncestorOf(f) && f->isVisible() && f->isEnabled() && (f->focusPolicy() & Qt::TabFocus)) first = f;
        ASSERT_TRUE(first);
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget()) && QApplication::focusWidget() == static_cast<QMainWindow*>(w)->centralWidget())
            << "Shift+Tab from " << qPrintable(first->objectName()) << " went to the scroll area";
    }
}

namespace {
// One notch of the wheel with the pointer at the centre of w, delivered as the window system delivers it:
// to what lies under the pointer, passed on to its parents while none takes it.
void turnWheelAt(QWidget* w, int delta)
{
    QWidget* top = w->window();
    const QPoint centre = w->mapTo(top, w->rect().center());
    QWidget* under = top->childAt(centre);
    ASSERT_TRUE(under);
    QWheelEvent e(QPointF(under->mapFrom(top, centre)), QPointF(top->mapToGlobal(centre)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(under, &e);
    QCoreApplication::processEvents();
}
} // namespace

// A wheel turn over a list or date box the user is not working in, on a window that scrolls, scrolls the
// window as it does over the rest of the client and leaves the box's value alone (the window goes on
// scrolling under the pointer); the box the user clicked into takes it. On a screen where the window does
// not scroll, the box takes the turn as it always has.
TEST(WindowReach, AWheelTurnOverAListScrollsAWindowThatScrolls)
{
    const struct { const char* window; const char* layout; QSize size; const char* box; bool scrolls; } cases[] = {
        {"frmReplay", "Simple", {1280, 730}, "cbRunPartCnt", true},
        {"frmReplay", "Advanced", {1366, 728}, "cbRunPartCnt", true},
        {"frmReplay", "Advanced", {1280, 730}, "dpSnapDTR", true},
        {"frmCompare", "List", {1280, 730}, "cbSelExe1R1", true},
        {"frmCompare", "AdvancedMakeData", {1366, 728}, "cbMkDegree", true},
        {"frmReplay", "Simple", {1600, 1040}, "cbRunPartCnt", false},
        {"frmCompare", "List", {1920, 1040}, "cbSelExe1R1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.layout + " " + c.box + " " + std::to_string(c.size.width()));
        const auto o = std::find_if(openings().begin(), openings().end(), [&c](const Opening& x) {
            return QLatin1String(x.window) == QLatin1String(c.window) && QLatin1String(x.layout) == QLatin1String(c.layout);
        });
        ASSERT_NE(o, openings().end());
        Env e;
        QString label;
        auto* w = static_cast<QMainWindow*>(shownOpening(e, *o, &label));
        ASSERT_TRUE(w);
        w->resize(c.size);
        QCoreApplication::processEvents();
        auto* area = qobject_cast<QScrollArea*>(w->centralWidget());
        ASSERT_TRUE(area);
        QScrollBar* bar = area->verticalScrollBar();
        ASSERT_EQ(bar->maximum() > 0, c.scrolls) << "the view is " << area->viewport()->height() << " px high";
        bar->setValue(0);
        auto* box = w->findChild<QWidget*>(QLatin1String(c.box));
        ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
        auto* list = qobject_cast<QComboBox*>(box);
        auto* picker = qobject_cast<QDateTimeEdit*>(box);
        ASSERT_TRUE(list ? list->count() > 1 : picker != nullptr);
        if (list) list->setCurrentIndex(0);
        const QString before = list ? list->currentText() : picker->text();
        ASSERT_FALSE(box->hasFocus());
        ASSERT_TRUE(area->viewport()->rect().contains(box->mapTo(area->viewport(), box->rect().center())));

        turnWheelAt(box, -120);   // one notch towards the user: down
        const QString after = list ? list->currentText() : picker->text();
        if (c.scrolls) {
            EXPECT_EQ(after, before) << "the box took the turn";
            EXPECT_GT(bar->value(), 0) << "the window did not scroll";
            if (picker) {
                // The box the user clicked into takes the wheel there too.
                const int scrolled = bar->value();
                QTest::mouseClick(picker, Qt::LeftButton, {}, picker->rect().center());
                ASSERT_TRUE(picker->hasFocus());
                turnWheelAt(picker, -120);
                EXPECT_NE(picker->text(), before) << "the box the user works in did not take the turn";
                EXPECT_EQ(bar->value(), scrolled);
            }
        } else {
            EXPECT_NE(after, before) << "the box no longer takes the turn";
            EXPECT_EQ(bar->value(), 0);
        }
    }
}

// The reach rule itself: a button below a client that does not scroll lies outside what the window
// shows; in a scroll area the same button is scrolled to and takes the click.
TEST(WindowReach, AControlBelowTheClientIsReachedOnlyThroughAScrollArea)
{
    for (const bool scrolls : {false, true}) {
        SCOPED_TRACE(scrolls ? "scroll area" : "plain client");
        QMainWindow w;
        auto* client = new QWidget;
        auto* below = new QPushButton(QStringLiteral("Below"), client);
        below->setObjectName(QStringLiteral("cmdBelow"));
        below->setGeometry(10, 400, 100, 30);
        if (scrolls) {
            client->setMinimumSize(200, 440);
            auto* area = new QScrollArea;
            area->setWidgetResizable(true);
            area->setWidget(client);
            w.setCentralWidget(area);
        } else {
            w.setCentralWidget(client);
        }
        w.resize(300, 200);
        w.show();
        QCoreApplication::processEvents();
        const test::WindowReport r = test::checkReach(&w, QStringLiteral("Small"));
        EXPECT_EQ(r.faults, scrolls ? QStringList() : QStringList{QStringLiteral("Small: cmdBelow (10,400 100x30) lies outside the view (0,0 300x200)")});
    }
}
