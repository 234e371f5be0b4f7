#include "compare/frmCompare.h"

#include "app/FormState.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Widgets.h"
#include "app/mdProc.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/FormWidgets.h"
#include "grid/MOD_WheelScroll.h"
#include "objinfo/mdObjInfo.h"
#include "repository/frmMenu1.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

using namespace grid::form;

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString NOT_CONNECTED = QStringLiteral("not connected to DB..");

QAction* item(QMenu* m, const char* name, const QString& caption, bool checkable = false, bool on = false)
{
    QAction* a = m->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(checkable);
    a->setChecked(on);
    return a;
}
QAction* separator(QMenu* m, const char* name)
{
    QAction* a = m->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

QPointer<frmCompare>& theOne()
{
    static QPointer<frmCompare> w;
    return w;
}
std::function<int()>& screenHeightFn()
{
    static std::function<int()> f = [] { return objinfo::screenTwips().height(); };
    return f;
}

} // namespace

// ---- creation

frmCompare* frmCompare::instance()
{
    auto& one = theOne();
    if (!one) {
        one = new frmCompare;
        one->Form_Load();
    }
    return one;
}

bool frmCompare::exists() { return !theOne().isNull(); }

int frmCompare::screenHeight() { return screenHeightFn()(); }

std::function<int()> frmCompare::setScreenHeight(std::function<int()> f)
{
    auto old = screenHeightFn();
    screenHeightFn() = f ? std::move(f) : [] { return objinfo::screenTwips().height(); };
    return old;
}

void frmCompare::openFromMain(const QString& statusText, const QColor& statusColor)
{
    frmCompare* w = instance();
    w->txtCnR1->setText(statusText);
    setBack(w->txtCnR1, statusColor);
    if (!w->isVisible()) w->setWindowState(w->windowState() | Qt::WindowMaximized);
    w->show();
    w->raise();
    w->activateWindow();
}

frmCompare::frmCompare()
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("::Plan Compare & Tuning::"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    wire();
    wireData();
    wireRow();
    wireDetail();
    wireTune();
    installHooks();
    wireEditor();
    resize(px(17595), px(12315));
}

frmCompare::~frmCompare()
{
    // The relays of this window's control events read its members: they go before the controls do, so
    // no event of a control being destroyed reaches a window that is no longer whole.
    qDeleteAll(findChildren<QObject*>(QStringLiteral("windowEventRelay"), Qt::FindDirectChildrenOnly));
    if (ownsWaitCursor_) QApplication::restoreOverrideCursor();
    auto& c = app::hooks().compare;
    c = app::Hooks::Compare{};
    // The reconnect entry stays: it creates the window again.
    compare::installCompare();
}

// ---- building the window

void frmCompare::build()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmCompareClient"));
    setCentralWidget(central);
    buildTop();
    buildProject();
    buildOptGet();
    buildOptMk();
    buildFilter();
    buildTune();
    buildActions();
    buildDetail();
    buildMenus();
    layoutTune();
    fitCaptions();
    // The two checks over the grid take just their captions' room: they are right-aligned to the grid.
    for (QCheckBox* c : {chkHidePrj, chkGetRowSQL}) c->resize(c->sizeHint().width() + 4, c->height());
}

void frmCompare::buildTop()
{
    QWidget* c = centralWidget();
    const QFont bold(QStringLiteral("Verdana"), 9, QFont::Bold);
    auto box = [&](const char* name, int left) {
        QLineEdit* e = edit(c, name, NOT_CONNECTED, left, 45, 2600);
        e->setReadOnly(true);
        e->setFont(bold);
        setFore(e, app::bgr(0x808080));
        setBack(e, Qt::white);
        return e;
    };
    lblCnR1 = label(c, "lblCnR1", QStringLiteral("Repository :"), 120, 75, 1000);
    txtCnR1 = box("txtCnR1", 1140);
    cmdCnR1 = button(c, "cmdCnR1", QStringLiteral("..."), 3760, 30, 400, 345);
    lblCnA1 = label(c, "lblCnA1", QStringLiteral("Source DB :"), 4260, 75, 1000);
    txtCnA1 = box("txtCnA1", 5280);
    cmdCnA1 = button(c, "cmdCnA1", QStringLiteral("..."), 7900, 30, 400, 345);
    lblCnT1 = label(c, "lblCnT1", QStringLiteral("Target DB :"), 8400, 75, 1000);
    txtCnT1 = box("txtCnT1", 9420);
    cmdCnT1 = button(c, "cmdCnT1", QStringLiteral("..."), 12040, 30, 400, 345);
    lblMkTab = label(c, "lblMkTab", QStringLiteral("분석테이블 :"), 12560, 75, 1000);
    txtMkTab = edit(c, "txtMkTab", QStringLiteral("QXM$WORK"), 13580, 45, 1500);
    txtMkTab->setAlignment(Qt::AlignCenter);
    setFore(txtMkTab, QColor(192, 0, 0));
    cmdMkTab = button(c, "cmdMkTab", QStringLiteral("생성"), 15120, 30, 600, 345);
    chkSOTab = check(c, "chkSOTab", QStringLiteral("script only"), 15780, 60, 1350);
    lblTabTag = label(c, "lblTabTag", QStringLiteral("Tag :"), 12560, 400, 500);
    txtTabTag = edit(c, "txtTabTag", QString(), 13080, 380, 500);
    txtTabTag->setToolTip(QStringLiteral("Use Table Naming Tail Tag.  for qxm$sql, qxm$sql_run, qxm$sql_bind, qxm$sql_plan"));
    lblTabTag->setVisible(false);
    txtTabTag->setVisible(false);
}

void frmCompare::buildProject()
{
    frPrjInfo = frame(centralWidget(), "frPrjInfo", QStringLiteral(" [ Project Info. ] "), 120, 420, 13300, 1380);
    QWidget* f = frPrjInfo;
    lblPrjNmR = label(f, "lblPrjNmR", QStringLiteral("[ Project 명 ]"), 150, 270, 1600);
    cbPrjNmR = combo(f, "cbPrjNmR", 120, 600, 1700);
    cmdRePrjNmR = button(f, "cmdRePrjNmR", QStringLiteral("↻"), 1850, 585, 360, 345);
    cmdRePrjNmR->setToolTip(QStringLiteral("Reload Script"));
    setBack(cmdRePrjNmR, app::bgr(0xC0C0FF));

    cbTaskGBR = combo(f, "cbTaskGBR", 2300, 330, 950);
    lblTaskNmR = label(f, "lblTaskNmR", QStringLiteral("작업 명 :"), 3300, 360, 700);
    cbTaskNmR = combo(f, "cbTaskNmR", 4000, 330, 1600);
    lblExecNmR = label(f, "lblExecNmR", QStringLiteral("수행 명 :"), 5650, 360, 700);
    cbExecNmR = combo(f, "cbExecNmR", 6350, 330, 1400, true);
    lblSrcTypeR = label(f, "lblSrcTypeR", QStringLiteral("Source :"), 7800, 360, 700);
    cbSrcTypeR = combo(f, "cbSrcTypeR", 8500, 330, 850);
    cmdCntBF = button(f, "cmdCntBF", QStringLiteral("cnt"), 9400, 315, 450, 345);
    cmdCntBF->setToolTip(QStringLiteral("Rows Count Check"));
    chkSnapDTR = check(f, "chkSnapDTR", QStringLiteral("SnapTime :"), 9900, 345, 1150);
    cbSnapDTR = combo(f, "cbSnapDTR", 11050, 330, 560);
    dpSnapDTR = picker(f, "dpSnapDTR", 11640, 330, 1900);

    lblTOBE = label(f, "lblTOBE", QStringLiteral("TO-BE :"), 2300, 870, 950);
    lblTaskNmT = label(f, "lblTaskNmT", QStringLiteral("작업 명 :"), 3300, 870, 700);
    cbTaskNmT = combo(f, "cbTaskNmT", 4000, 840, 1600);
    lblExecNmT = label(f, "lblExecNmT", QStringLiteral("수행 명 :"), 5650, 870, 700);
    cbExecNmT = combo(f, "cbExecNmT", 6350, 840, 1400, true);
    lblSrcTypeT = label(f, "lblSrcTypeT", QStringLiteral("Source :"), 7800, 870, 700);
    cbSrcTypeT = combo(f, "cbSrcTypeT", 8500, 840, 850);
    cmdCntAF = button(f, "cmdCntAF", QStringLiteral("cnt"), 9400, 825, 450, 345);
    cmdCntAF->setToolTip(QStringLiteral("Rows Count Check"));
    chkSnapDTT = check(f, "chkSnapDTT", QStringLiteral("SnapTime :"), 9900, 855, 1150);
    cbSnapDTT = combo(f, "cbSnapDTT", 11050, 840, 560);
    dpSnapDTT = picker(f, "dpSnapDTT", 11640, 840, 1900);

    // The cover over the selection while the project conditions are off
    txtDisable = edit(f, "txtDisable", QString(), 120, 210, 90, 180);
    txtDisable->setFrame(false);
    txtDisable->setReadOnly(true);
    setBack(txtDisable, buttonFace());
    txtDisable->setEnabled(false);
    txtDisable->setVisible(false);
    covered_ = {cbPrjNmR, cmdRePrjNmR, cbTaskGBR, cbTaskNmR, cbExecNmR, cbSrcTypeR, cbTaskNmT, cbExecNmT, cbSrcTypeT,
                lblPrjNmR, lblTaskNmR, lblExecNmR, lblSrcTypeR, lblTOBE, lblTaskNmT, lblExecNmT, lblSrcTypeT};
}

void frmCompare::buildActions()
{
    QWidget* c = centralWidget();
    frMkData = frame(c, "frMkData", QString(), 13550, 420, 3900, 1050);
    const char* caps[] = {"분석데이터 생성", "분석데이터 조회", "튜닝 및 결과 적용"};
    for (int i = 0; i < 3; ++i) {
        auto* o = app::makeIndexed<QRadioButton>(frMkData, "optMkData", i, QString::fromUtf8(caps[i]));
        at(o, 150, 150 + i * 285, 2500, 285);
        optMkData << o;
    }
    optMkData[1]->setChecked(true);

    chkSO = check(c, "chkSO", QStringLiteral("script only"), 13550, 1530, 1450, true);
    chkUsePrj = check(c, "chkUsePrj", QStringLiteral("Use Project 조건"), 15100, 1530, 2300, true);
    setFore(chkUsePrj, app::bgr(0x000080));
    chkPurge = check(c, "chkPurge", QStringLiteral("purge data"), 13550, 1830, 1450);
    txtMkDegree = label(c, "txtMkDegree", QStringLiteral("Parallel :"), 15100, 1860, 850);
    cbMkDegree = combo(c, "cbMkDegree", 16000, 1830, 800);
    chkUpdSQL = check(c, "chkUpdSQL", QStringLiteral("Update QXM$SQL"), 13550, 2040, 2000);
    chkUpdSameSQL = check(c, "chkUpdSameSQL", QStringLiteral("for alll same SQL"), 13550, 2760, 2000);
    chkShowTInfo = check(c, "chkShowTInfo", QStringLiteral("Expand Tuning Info."), 15600, 2040, 1850);
    cmdDo = button(c, "cmdDo", QStringLiteral("데이터 조회"), 13550, 2280, 1800, 400);
    cmdDo->setDefault(true);
    cmdDo->setAutoDefault(true);
    cmdTest = button(c, "cmdTest", QStringLiteral("&TEST"), 15450, 2330, 700, 345);
    cmdTest->setVisible(false);

    frCompare = frame(c, "frCompare", QString(), 15450, 1830, 2000, 1550);
    QWidget* f = frCompare;
    chkPlanCheck = check(f, "chkPlanCheck", QStringLiteral("체크 완료"), 90, 120, 1800);
    chkSamePlan = check(f, "chkSamePlan", QStringLiteral("동일 Plan"), 90, 420, 1800);
    chkTuneChk = check(f, "chkTuneChk", QStringLiteral("튜닝 필요"), 90, 720, 1800);
    chkCmpUpdBatch = check(f, "chkCmpUpdBatch", QStringLiteral("Batch"), 90, 1080, 850);
    cmdCompUpd = button(f, "cmdCompUpd", QStringLiteral("Update"), 960, 1050, 950, 345);
    cmdToggleVal = button(f, "cmdToggleVal", QStringLiteral("Toggle"), 960, 1050, 950, 345);
    cmdToggleVal->setVisible(false);

    // Panels and controls hidden at design; the first mode click arranges them
    for (QWidget* w : {static_cast<QWidget*>(chkPurge), static_cast<QWidget*>(txtMkDegree), static_cast<QWidget*>(cbMkDegree),
                       static_cast<QWidget*>(chkUpdSQL), static_cast<QWidget*>(chkUpdSameSQL),
                       static_cast<QWidget*>(chkShowTInfo), static_cast<QWidget*>(frOptMk), static_cast<QWidget*>(frOptFilter),
                       static_cast<QWidget*>(frTune)})
        w->setVisible(false);
}

void frmCompare::buildOptGet()
{
    frOptGet = frame(centralWidget(), "frOptGet", QStringLiteral(" [ 분석 데이터 조회 옵션 ] "), 120, 1900, 12800, 1500);
    QWidget* f = frOptGet;
    const QFont verdana(QStringLiteral("Verdana"), 8);
    auto value = [&](const char* name, const QString& text, int l, int t, int w) {
        QLineEdit* e = edit(f, name, text, l, t, w);
        e->setAlignment(Qt::AlignCenter);
        e->setFont(verdana);
        return e;
    };
    chkSelExeR1 = check(f, "chkSelExeR1", QStringLiteral("Executions "), 120, 255, 2200, true);
    cbSelExe1R1 = combo(f, "cbSelExe1R1", 2350, 240, 1000);
    txtSelExeR1 = value("txtSelExeR1", QStringLiteral("0"), 3400, 240, 1100);
    cbSelExe2R1 = combo(f, "cbSelExe2R1", 3400, 240, 2000);
    chkSelElapTmR1 = check(f, "chkSelElapTmR1", QStringLiteral("Elapse Time(ms)/Exec "), 120, 555, 2200, true);
    cbSelElapTm1R1 = combo(f, "cbSelElapTm1R1", 2350, 540, 1000);
    txtSelElapTmR1 = value("txtSelElapTmR1", QStringLiteral("3,000"), 3400, 540, 1100);
    cbSelElapTm2R1 = combo(f, "cbSelElapTm2R1", 3400, 540, 2000);
    chkSelBGetsR1 = check(f, "chkSelBGetsR1", QStringLiteral("BufferGets/Exec"), 120, 855, 2200, true);
    cbSelBGets1R1 = combo(f, "cbSelBGets1R1", 2350, 840, 1000);
    txtSelBGetsR1 = value("txtSelBGetsR1", QStringLiteral("20,000"), 3400, 840, 1100);
    cbSelBGets2R1 = combo(f, "cbSelBGets2R1", 3400, 840, 2300);
    for (QComboBox* cb : {cbSelExe2R1, cbSelElapTm2R1, cbSelBGets2R1}) cb->setVisible(false);
    chkSelElapTmSumR1 = check(f, "chkSelElapTmSumR1", QStringLiteral("Elapse Time (ms) >"), 120, 1155, 2000);
    txtSelElapTmSumR1 = value("txtSelElapTmSumR1", QStringLiteral("30,000"), 2150, 1140, 1000);
    chkSelBGetsSumR1 = check(f, "chkSelBGetsSumR1", QStringLiteral("Buffer Gets >"), 3250, 1155, 1500);
    txtSelBGetsSumR1 = value("txtSelBGetsSumR1", QStringLiteral("200,000"), 4800, 1140, 1000);

    chkCompRatio = check(f, "chkCompRatio", QStringLiteral("(time, blocks) Ratio  >          ,"), 5900, 255, 3300, true);
    txtCompRatioTmR1 = value("txtCompRatioTmR1", QStringLiteral("1.5"), 9250, 240, 400);
    txtCompRatioTmR1->setToolTip(QStringLiteral("for Elapse Time"));
    txtCompRatioBuffR1 = value("txtCompRatioBuffR1", QStringLiteral("1.3"), 9680, 240, 400);
    txtCompRatioBuffR1->setToolTip(QStringLiteral("for Buffer Gets"));
    lblPlanCompSel = label(f, "lblPlanCompSel", QStringLiteral("* Plan Compare 구분 :"), 5900, 570, 1950);
    cbPlanCompSel = combo(f, "cbPlanCompSel", 7900, 540, 800);
    chkOrdBy = check(f, "chkOrdBy", QStringLiteral("Order By"), 5900, 855, 1100);
    cbOrdBy = combo(f, "cbOrdBy", 7050, 840, 2100);
    cbOrdByASC = combo(f, "cbOrdByASC", 9200, 840, 800);
    cbOrdBy->setEnabled(false);
    cbOrdByASC->setEnabled(false);
    chkMaxRowCnt = check(f, "chkMaxRowCnt", QStringLiteral("Max Rows <="), 5900, 1155, 1400, true);
    txtMaxRowCnt = value("txtMaxRowCnt", QStringLiteral("100"), 7350, 1140, 900);
    chkAddConSel = check(f, "chkAddConSel", QStringLiteral("Add Condition"), 10100, 255, 1600);
    cmdAddConRtSel = button(f, "cmdAddConRtSel", QStringLiteral("reset"), 11900, 225, 800, 315);
    txtAddConSel = rich(f, "txtAddConSel", 10100, 570, 2595, 645);
    chkExpInsValues = check(f, "chkExpInsValues", QStringLiteral("Insert Values"), 8300, 1155, 1500);
    chkExpInsValues->setVisible(false);
}

void frmCompare::buildOptMk()
{
    frOptMk = frame(centralWidget(), "frOptMk", QStringLiteral(" [ 분석 데이터 생성 옵션 ] "), 120, 1900, 6500, 1800);
    QWidget* f = frOptMk;
    chkSetTBUser = check(f, "chkSetTBUser", QStringLiteral("TOBE Run User"), 120, 255, 1650);
    chkSetTBUser->setToolTip(QStringLiteral("Set forced Run User"));
    txtSetTBUser = edit(f, "txtSetTBUser", QString(), 1800, 240, 1400);
    txtSetTBUser->setEnabled(false);
    setBack(txtSetTBUser, buttonFace());
    lblPlanComp = label(f, "lblPlanComp", QStringLiteral("* Plan Compare 구분 :"), 3300, 270, 1950);
    cbPlanComp = combo(f, "cbPlanComp", 5300, 240, 900);
    chkNoFt = check(f, "chkNoFt", QStringLiteral("\"Plan 필터\" 사용 안함"), 120, 555, 2300);
    chkUseCmpEPlan = check(f, "chkUseCmpEPlan", QStringLiteral("\"Explain Plan\"도 비교에 사용."), 2500, 555, 3300);
    setFore(chkUseCmpEPlan, app::bgr(0x000080));
    chkUseCmpEPlan->setToolTip(QStringLiteral("-- TO-BE의 EXPLAIN PLAN과 추가 비교 (Replay시 ERROR난 경우도 포함)"));
    chkAddCon = check(f, "chkAddCon", QStringLiteral("Add Condition"), 120, 870, 1600);
    cmdAddConRt = button(f, "cmdAddConRt", QStringLiteral("reset"), 120, 1140, 800, 315);
    txtAddCon = rich(f, "txtAddCon", 1800, 860, 4550, 860);
}

void frmCompare::buildFilter()
{
    frOptFilter = frame(centralWidget(), "frOptFilter", QStringLiteral(" [ Plan Filter ] "), 6750, 1900, 6170, 1800);
    QWidget* f = frOptFilter;
    lblFtSel = label(f, "lblFtSel", QStringLiteral("Filter :"), 120, 270, 650);
    cbFtSel = combo(f, "cbFtSel", 780, 240, 1200);
    cmdFtSel = button(f, "cmdFtSel", QStringLiteral("Get"), 2000, 225, 600, 315);
    lblFtNm = label(f, "lblFtNm", QStringLiteral("Name :"), 2650, 270, 600);
    txtFtNm = edit(f, "txtFtNm", QString(), 3260, 240, 800);
    cmdFtNmAdd = button(f, "cmdFtNmAdd", QStringLiteral("Add"), 4080, 225, 600, 315);
    cmdFtNmDel = button(f, "cmdFtNmDel", QStringLiteral("Del"), 4700, 225, 600, 315);
    cmdFtNmSet = button(f, "cmdFtNmSet", QStringLiteral("Save"), 5320, 225, 700, 315);
    fgFt = app::make<grid::FlexView>(f, "fgFt");
    at(fgFt, 120, 600, 2700, 1100);
    fgFtGrid = fgFt->grid();
    frFtItem = frame(f, "frFtItem", QString(), 2880, 560, 3150, 920);
    QWidget* g = frFtItem;
    lblFtTaskGB = label(g, "lblFtTaskGB", QStringLiteral("Task :"), 60, 120, 460);
    cbFtTaskGB = combo(g, "cbFtTaskGB", 520, 90, 800);
    cmdFtGBAdd = button(g, "cmdFtGBAdd", QStringLiteral("+"), 2350, 75, 350, 300);
    cmdFtGBDel = button(g, "cmdFtGBDel", QStringLiteral("-"), 2720, 75, 350, 300);
    lblFtGB = label(g, "lblFtGB", QStringLiteral("Type :"), 60, 390, 460);
    optFtGB << app::makeIndexed<QRadioButton>(g, "optFtGB", 0, QStringLiteral("Not Like"));
    optFtGB << app::makeIndexed<QRadioButton>(g, "optFtGB", 1, QStringLiteral("Replace"));
    at(optFtGB[0], 520, 375, 1150, 285);
    at(optFtGB[1], 1700, 375, 1100, 285);
    optFtGB[0]->setChecked(true);
    lblFt1 = label(g, "lblFt1", QStringLiteral("Not Like : "), 60, 660, 800);
    txtFt1 = edit(g, "txtFt1", QString(), 870, 630, 800, 270);
    lblFt2 = label(g, "lblFt2", QStringLiteral("변경 후 : "), 1700, 660, 700);
    txtFt2 = edit(g, "txtFt2", QString(), 2420, 630, 650, 270);
    lblFt2->setVisible(false);
    txtFt2->setVisible(false);
    lblFtDesc = label(f, "lblFtDesc", QStringLiteral("Desc :"), 2900, 1520, 550);
    txtFtDesc = rich(f, "txtFtDesc", 3460, 1490, 1800, 285);
    cmdFtGBUpd = button(f, "cmdFtGBUpd", QStringLiteral("Upd"), 5300, 1475, 750, 315);
}

void frmCompare::buildTune()
{
    frTune = frame(centralWidget(), "frTune", QStringLiteral(" [ 튜닝 결과 적용 ] "), 120, 420, 12800, 3070);
    QWidget* f = frTune;
    lblTuneStat = label(f, "lblTuneStat", QStringLiteral("Status :"), 120, 270, 700);
    cbTStatus = combo(f, "cbTStatus", 820, 240, 2300);
    txtTunerNm = edit(f, "txtTunerNm", QString(), 3170, 240, 1300);
    txtTunerNm->setToolTip(QStringLiteral("Tuner"));
    txtWebURL = edit(f, "txtWebURL", QString(), 4520, 240, 2600);
    chkTTHint = check(f, "chkTTHint", QStringLiteral("Hint"), 7200, 255, 700);
    chkTTIndex = check(f, "chkTTIndex", QStringLiteral("Index"), 7900, 255, 800);
    chkTTSP = check(f, "chkTTSP", QStringLiteral("Profile"), 8700, 255, 950);
    chkTTSQL = check(f, "chkTTSQL", QStringLiteral("SQL"), 9650, 255, 700);
    chkTTStats = check(f, "chkTTStats", QStringLiteral("Stats"), 10350, 255, 800);
    chkTTEtc = check(f, "chkTTEtc", QStringLiteral("Etc"), 11150, 255, 650);
    chkTuneSO = check(f, "chkTuneSO", QStringLiteral("SO"), 11850, 255, 650);

    lblTSQL_PLAN = label(f, "lblTSQL_PLAN", QStringLiteral("SQL_ID/PHV :"), 120, 600, 1100);
    txtTuneSQL_ID = edit(f, "txtTuneSQL_ID", QString(), 1230, 570, 1400);
    txtTunePHV = edit(f, "txtTunePHV", QString(), 2650, 570, 1100);
    txtTuneExecs = edit(f, "txtTuneExecs", QString(), 3770, 570, 700);
    lblEditTrace = label(f, "lblEditTrace", QStringLiteral("Edit :"), 4550, 600, 500);
    txtEditTrace = edit(f, "txtEditTrace", QString(), 5050, 570, 900);
    lblExec_id = label(f, "lblExec_id", QStringLiteral("Exec ID :"), 6000, 600, 750);
    txtExec_id = edit(f, "txtExec_id", QString(), 6750, 570, 1400);
    lblExecType = label(f, "lblExecType", QStringLiteral("Type :"), 8200, 600, 550);
    txtExecType = edit(f, "txtExecType", QString(), 8750, 570, 1300);
    txtTmStop = edit(f, "txtTmStop", QString(), 10100, 570, 700);
    cmdSQLFormat = button(f, "cmdSQLFormat", QStringLiteral("Format"), 10850, 555, 900, 315);
    txtReportPath = edit(f, "txtReportPath", QString(), 11800, 570, 850);

    lblRevise = label(f, "lblRevise", QString(), 120, 930, 1300, 2000);
    lblRevise->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtReviseSQL = rich(f, "txtReviseSQL", 1450, 930, 2300, 600);
    txtReviseBind = rich(f, "txtReviseBind", 3780, 930, 1500, 600);
    txtTuneSQL = rich(f, "txtTuneSQL", 1450, 1560, 2300, 600);
    txtTunePlan = rich(f, "txtTunePlan", 3780, 1560, 1500, 600);
    txtTuneBind = rich(f, "txtTuneBind", 5310, 1560, 1000, 600);
    txtTuneDesc = rich(f, "txtTuneDesc", 1450, 2190, 2300, 600);
    txtApplyDesc = rich(f, "txtApplyDesc", 3780, 2190, 1500, 600);
    txtApplier = edit(f, "txtApplier", QString(), 5310, 2190, 1000);
    txtApplyDept = edit(f, "txtApplyDept", QString(), 5310, 2520, 1000);

    frSQLStats = frame(f, "frSQLStats", QString(), 6400, 900, 6300, 2050);
    QWidget* s = frSQLStats;
    lblSQLStatAll = label(s, "lblSQLStatAll", QString(), 1000, 90, 5250, 900);
    lblSQLStatAll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblASISStat = label(s, "lblASISStat", QStringLiteral("AS-IS"), 60, 1050, 900);
    lblTobeStat = label(s, "lblTobeStat", QStringLiteral("TO-BE"), 60, 1380, 900);
    lblExecsA = label(s, "lblExecsA", QStringLiteral("Tuned"), 60, 1710, 900);
    txtExecsA = edit(s, "txtExecsA", QString(), 60, 60, 0);
    txtExecsA->setVisible(false);
    const char* names[3][4] = {{"txtElapTmA", "txtCPUTmA", "txtBuffGetsA", "txtDiskReadsA"},
                               {"txtElapTmB", "txtCPUTmB", "txtBuffGetsB", "txtDiskReadsB"},
                               {"txtElapTmE", "txtCPUTmE", "txtBuffGetsE", "txtDiskReadsE"}};
    QLineEdit** boxes[3][4] = {{&txtElapTmA, &txtCPUTmA, &txtBuffGetsA, &txtDiskReadsA},
                               {&txtElapTmB, &txtCPUTmB, &txtBuffGetsB, &txtDiskReadsB},
                               {&txtElapTmE, &txtCPUTmE, &txtBuffGetsE, &txtDiskReadsE}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) *boxes[r][c] = edit(s, names[r][c], QString(), 1000 + c * 1100, 1020 + r * 330, 1050, 300);
    cmdGetOStats = button(s, "cmdGetOStats", QStringLiteral("get"), 5380, 1350, 450, 300);
    cmdGetTStats = button(s, "cmdGetTStats", QStringLiteral("get"), 5380, 1680, 450, 300);
    txtXML = rich(s, "txtXML", 5380, 1020, 800, 300);
    txtXML_T = rich(s, "txtXML_T", 5850, 1350, 400, 630);
}

void frmCompare::buildDetail()
{
    QWidget* c = centralWidget();
    chkHidePrj = check(c, "chkHidePrj", QStringLiteral("Hide Project/DB Info."), 12150, 3420, 2400);
    chkGetRowSQL = check(c, "chkGetRowSQL", QStringLiteral("Get SQL script on click"), 14650, 3420, 2600);
    fgSQL = app::make<grid::FlexView>(c, "fgSQL");
    at(fgSQL, 60, 3720, 17190, 2640);
    fgSQLGrid = fgSQL->grid();

    txtPlanOC1 = rich(c, "txtPlanOC1", 60, 6420, 7800, 2000);
    chkUsePlan = check(c, "chkUsePlan", QStringLiteral("Get Plan"), 7950, 6400, 1450, true);
    frCmpOpt = frame(c, "frCmpOpt", QString(), 7965, 6700, 1400, 1450);
    chkOptIdC1 = check(frCmpOpt, "chkOptIdC1", QStringLiteral("Id"), 60, 60, 1250);
    chkOptCostC1 = check(frCmpOpt, "chkOptCostC1", QStringLiteral("Cost"), 60, 330, 1250);
    chkOptTrimC1 = check(frCmpOpt, "chkOptTrimC1", QStringLiteral("Trim"), 60, 600, 1250);
    chkOptOwnerC1 = check(frCmpOpt, "chkOptOwnerC1", QStringLiteral("Owner"), 60, 870, 1250);
    chkOptPartC1 = check(frCmpOpt, "chkOptPartC1", QStringLiteral("Partition"), 60, 1140, 1300);
    chkOriPlanTxt = check(c, "chkOriPlanTxt", QStringLiteral("Original Plan"), 7950, 8180, 1450);
    cmdUltraCmp = button(c, "cmdUltraCmp", QStringLiteral("Advanced Compare!"), 7980, 8480, 1420, 360);
    txtPlanNC1 = rich(c, "txtPlanNC1", 9390, 6420, 7800, 2000);
    txtPlanGBO = edit(c, "txtPlanGBO", QString(), 7920, 8880, 700);
    txtPlanGBN = edit(c, "txtPlanGBN", QString(), 8635, 8880, 700);
    for (QLineEdit* e : {txtPlanGBO, txtPlanGBN}) e->setReadOnly(true);

    chkUseSQL = check(c, "chkUseSQL", QStringLiteral("SQL"), 60, 8560, 800, true);
    chkSQLFormat = check(c, "chkSQLFormat", QStringLiteral("Format"), 900, 8560, 1000);
    cmdEditTemplate = button(c, "cmdEditTemplate", QStringLiteral("Template"), 1950, 8530, 1100, 315);
    txtSQLR1 = rich(c, "txtSQLR1", 60, 9250, 10020, 1400);
    chkUseBind = check(c, "chkUseBind", QStringLiteral("Bind"), 10155, 8940, 900, true);
    txtBindR1 = rich(c, "txtBindR1", 10155, 9250, 2400, 1400);
    chkEditBindR1 = check(c, "chkEditBindR1", QStringLiteral("Manage Binds"), 10185, 10680, 1700);
    chkUseSP = check(c, "chkUseSP", QStringLiteral("Hint / Profile"), 12645, 8940, 1700);
    txtHintProfR1 = rich(c, "txtHintProfR1", 12645, 9250, 4545, 1400);
    txtHintProfR2 = rich(c, "txtHintProfR2", 12645, 9250, 100, 100);
    txtHintProfR2->setVisible(false);
    cmdMakeProf = button(c, "cmdMakeProf", QStringLiteral("Make Profile"), 14190, 10680, 1400, 330);
    cmdMakePtd = button(c, "cmdMakePtd", QStringLiteral("Make PTD"), 15665, 10680, 1525, 330);
    cmdMakeProf->setToolTip(QStringLiteral("Make ASIS SQL Profile File to apply outline hint"));
    cmdMakePtd->setToolTip(QStringLiteral("Make Orange .PTD 파일 to tunning work."));

    txtOut = rich(c, "txtOut", 60, 11100, 17190, 600);
    txtOut->setAcceptRichText(true);

    sbDebug = app::make<QStatusBar>(this, "sbDebug");
    setStatusBar(sbDebug);
    sbDebugPanel2 = app::make<QLabel>(sbDebug, "sbDebugPanel2");
    sbDebugPanel3 = app::make<QLabel>(sbDebug, "sbDebugPanel3");
    sbDebugPanel2->setMinimumWidth(px(6000));
    sbDebugPanel3->setMinimumWidth(px(2400));
    sbDebug->addPermanentWidget(sbDebugPanel2);
    sbDebug->addPermanentWidget(sbDebugPanel3);

    pbDebug = app::make<QProgressBar>(c, "pbDebug");
    pbDebug->setVisible(false);
    lstBindPos = app::make<QListWidget>(c, "lstBindPos");
    lstBindPos->setVisible(false);
    tmCheck = app::make<QTimer>(this, "tmCheck");
    tmElapTm = app::make<QTimer>(this, "tmElapTm");
}

void frmCompare::buildMenus()
{
    mnuGoMain = menuBar()->addAction(QStringLiteral("[ Go&to Main ]"));
    mnuGoMain->setObjectName(QStringLiteral("mnuGoMain"));
    mnuAction = menuBar()->addMenu(QStringLiteral("&Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    mnuUseSimple = item(mnuAction, "mnuUseSimple", QStringLiteral("* Use Advanced Mode (&S)"), true, false);
    mnuUseSQLPatch = item(mnuAction, "mnuUseSQLPatch", QStringLiteral("* Use \"SQL Patch\" instead of \"SQL Profile\""), true, false);
    mnuGBA0 = separator(mnuAction, "mnuGBA0");
    mnuViewSQLAll = item(mnuAction, "mnuViewSQLAll", QStringLiteral("View ( SQL Text / Stats / Plan / Profile / Bind ) (&V)"));
    mnuUpdSQLBind = item(mnuAction, "mnuUpdSQLBind", QStringLiteral("Update SQL / Bind @QXM$SQL (&D)"));
    mnuGBA1 = separator(mnuAction, "mnuGBA1");
    mnuCmpManual = item(mnuAction, "mnuCmpManual", QStringLiteral("Get a script to compare between ASIS and TOBE by manual (&C)"));
    mnuCompPlan = item(mnuAction, "mnuCompPlan", QStringLiteral("Get a script to compare SQL Plan/Performance, apply SQL Profile/Patch (&A)"));
    mnuCmpTop = item(mnuAction, "mnuCmpTop", QStringLiteral("Get a script to get SQLs by TopSQL (&T)"));
    mnuGBA2 = separator(mnuAction, "mnuGBA2");
    mnuExtPlanFilter = item(mnuAction, "mnuExtPlanFilter", QStringLiteral("Extract \"Plan Filter\" Profiles (&E)"));

    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuProfCatAFUser = item(mnuOptions, "mnuProfCatAFUser", QStringLiteral("Set Profile Category = TOBE DBUser"), true, false);
    mnuTRptGB0 = separator(mnuOptions, "mnuTRptGB0");
    mnuSetFNReport = item(mnuOptions, "mnuSetFNReport", QStringLiteral("Set File Name Format for Tuning Report (&S)"));
    mnuTRptGB1 = separator(mnuOptions, "mnuTRptGB1");
    mnuTRptPrjNm = item(mnuOptions, "mnuTRptPrjNm", QStringLiteral("Save \"Tuning Report\" by Project Name Folder"), true, true);
    mnuTRptDBUser = item(mnuOptions, "mnuTRptDBUser", QStringLiteral("Save \"Tuning Report\" by TO-BE DBUser Name Folder"), true, false);
}

// Captions of check boxes, options, labels and buttons fit their controls at the program's font.
void frmCompare::fitCaptions()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        int need = 0;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty()) continue;
            // A push button needs its text's room, not the style's minimum width.
            need = qobject_cast<QPushButton*>(b) ? b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 8
                                                 : b->sizeHint().width();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || l->wordWrap() || l->parent() == sbDebug) continue;
            need = l->sizeHint().width();
        } else {
            continue;
        }
        if (w->width() < need) w->resize(need, w->height());
    }
}
