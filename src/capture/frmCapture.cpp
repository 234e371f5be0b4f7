#include "capture/frmCapture.h"
#include "capture/frmCaptureLogic.h"

#include "app/FormState.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Launcher.h"
#include "app/Widgets.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/MOD_WheelScroll.h"
#include "capture/OnTheFly.h"
#include "db/ConnectionText.h"
#include "db/OdbcConnection.h"
#include "repository/RepSchema.h"
#include "repository/frmMenu1.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>

using capture::CondKind;

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kNotConnected = QStringLiteral("not connected to DB..");

QPointer<frmCapture>& one()
{
    static QPointer<frmCapture> w;
    return w;
}

int tw(int twips) { return twips / 15; }
int toTw(int px) { return px * 15; }

using app::bgr;
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

void setBack(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

void setFore(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

void place(QWidget* w, int left, int top, int width = -1, int height = -1)
{
    w->move(tw(left), tw(top));
    if (width >= 0 && height >= 0) w->resize(tw(width), tw(height));
    else if (width >= 0) w->resize(tw(width), w->sizeHint().height());
}

void setLeftTw(QWidget* w, int left) { w->move(tw(left), w->y()); }
int rightTw(const QWidget* w) { return toTw(w->x() + w->width()); }

QString boxText(QTextEdit* t) { return t ? t->toPlainText() : QString(); }

db::ConnectionPtr rep() { return db::cns().rep; }

} // namespace

frmCapture* frmCapture::existing() { return one(); }

frmCapture* frmCapture::instance()
{
    if (!one()) {
        one() = new frmCapture;
        one()->Form_Load();
    }
    return one();
}

void frmCapture::showManager()
{
    frmCapture* w = instance();
    w->showNormal();
    if (QScreen* s = w->screen()) {
        const QRect r = s->availableGeometry();
        const int top = (r.height() - w->frameGeometry().height()) / 2;
        const int left = (r.width() - w->frameGeometry().width()) / 2;
        w->move(left > 0 ? r.left() + left : w->x(), top > 0 ? r.top() + top : w->y());
    }
    w->show();
    app::gv().gv_InitQuiet = true;
    w->s_SetInitVal();
    app::gv().gv_InitQuiet = false;
}

frmCapture::frmCapture(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmCapture"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("::SQL Capture : SQL / Plan / Bind ::"));
    resize(tw(14310), tw(11385));
    buildControls();
    buildMenus();
    connectHandlers();
}

frmCapture::~frmCapture()
{
    MOD_WheelScroll::s_UnhookWheel(fgOut);
}

// ------------------------------------------------------------------ controls

void frmCapture::buildControls()
{
    auto* c = new QWidget(this);
    c->setObjectName(QStringLiteral("central"));
    setCentralWidget(c);
    sbCapture = app::make<QStatusBar>(this, "sbCapture");
    setStatusBar(sbCapture);
    for (int i = 1; i <= 3; ++i) {
        auto* p = app::make<QLabel>(sbCapture, QStringLiteral("sbPanel%1").arg(i).toLatin1().constData());
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        sbCapture->addWidget(p, i == 2 ? 3 : 1);
        sbPanels << p;
    }

    auto lbl = [](QWidget* p, const char* n, const QString& t, int l, int tp, int w = -1) {
        auto* x = app::make<QLabel>(p, n, t);
        place(x, l, tp, w);
        return x;
    };
    auto le = [](QWidget* p, const char* n, const QString& t, int l, int tp, int w) {
        auto* x = app::make<QLineEdit>(p, n, t);
        place(x, l, tp, w, 300);
        return x;
    };
    auto chk = [](QWidget* p, const char* n, const QString& t, int l, int tp, int w = -1) {
        auto* x = app::make<QCheckBox>(p, n, t);
        place(x, l, tp, w);
        return x;
    };
    auto cmd = [](QWidget* p, const char* n, const QString& t, int l, int tp, int w = 700, int h = 315) {
        auto* x = app::make<QPushButton>(p, n, t);
        place(x, l, tp, w, h);
        return x;
    };
    auto cb = [](QWidget* p, const char* n, int l, int tp, int w) {
        auto* x = app::make<QComboBox>(p, n);
        place(x, l, tp, w, 300);
        return x;
    };
    auto dp = [](QWidget* p, const char* n, int l, int tp, int w) {
        auto* x = app::make<QDateTimeEdit>(p, n);
        x->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        place(x, l, tp, w, 285);
        return x;
    };
    auto rich = [](QWidget* p, const char* n, int l, int tp, int w, int h) {
        auto* x = app::make<QTextEdit>(p, n);
        x->setAcceptRichText(false);
        place(x, l, tp, w, h);
        return x;
    };

    // header
    lblCnR1 = lbl(c, "lblCnR1", QStringLiteral("Repository :"), 96, 192, 1248);
    txtCnR1 = le(c, "txtCnR1", kNotConnected, 1395, 156, 2655);
    txtCnR1->setReadOnly(true);
    QFont bold = txtCnR1->font();
    bold.setBold(true);
    txtCnR1->setFont(bold);
    setFore(txtCnR1, bgr(0x808080));
    cmdCnR1 = cmd(c, "cmdCnR1", QStringLiteral("DB"), 4065, 168, 435);
    lblProfNm = lbl(c, "lblProfNm", QString(), 4680, 156, 1728);
    lblProfNm->setFrameShape(QFrame::Box);
    lblProfNm->setToolTip(QStringLiteral("Profile Name"));
    txtProfNm = le(c, "txtProfNm", QString(), 6180, 96, 5265);
    cmdSaveProf = cmd(c, "cmdSaveProf", QStringLiteral("&Save"), 11490, 96);
    cmdSaveProf->setToolTip(QStringLiteral("Save Profile"));
    cmdGetProf = cmd(c, "cmdGetProf", QStringLiteral("&Get"), 12300, 96);
    cmdGetProf->setToolTip(QStringLiteral("Get Profile"));
    cmdResetProf = cmd(c, "cmdResetProf", QStringLiteral("&Reset"), 12960, 96);
    cmdResetProf->setToolTip(QStringLiteral("Reset Profile.( Get Default Profile. )"));
    for (QWidget* w : {static_cast<QWidget*>(txtProfNm), static_cast<QWidget*>(cmdSaveProf),
                       static_cast<QWidget*>(cmdGetProf), static_cast<QWidget*>(cmdResetProf)})
        w->hide();
    lblFOChk = lbl(c, "lblFOChk", QString(), 0, 0);
    lblFOChk->hide();
    lblDBType = lbl(c, "lblDBType", QStringLiteral("* DB Type : "), 6756, 240, 1332);
    cbDBType = cb(c, "cbDBType", 8100, 180, 2355);
    setBack(cbDBType, bgr(0xE0FFE0));
    lblODBC = lbl(c, "lblODBC", QStringLiteral("ODBC Driver :"), 10590, 270, 1245);
    txtODBC = le(c, "txtODBC", QStringLiteral("tbprov.Tbprov.5"), 11910, 180, 1965);
    cmdViewSrc = cmd(c, "cmdViewSrc", QStringLiteral("View PL/SQL Source"), 12192, 120, 2016, 345);
    const QStringList srcCaps = {QStringLiteral("SQL Capture (qxmp$capture)"), QStringLiteral("Get Plan (qxmf$getplan)"),
                                 QStringLiteral("Get SQL Profile (qxmf$getprof)"), QStringLiteral("On the fly ( Manual )")};
    const int srcPlace[4][2] = {{120, 3555}, {3828, 2940}, {6972, 3885}, {11010, 2988}};
    for (int i = 0; i < 4; ++i) {
        auto* o = app::makeIndexed<QRadioButton>(c, "optSrc", i, srcCaps[i]);
        QFont f = o->font();
        f.setBold(true);
        f.setPointSizeF(11.25);
        o->setFont(f);
        place(o, srcPlace[i][0], i == 3 ? 636 : 612, srcPlace[i][1]);
        optSrc << o;
    }
    optSrc[0]->setChecked(true);
    cmdMakeSQL = cmd(c, "cmdMakeSQL", QStringLiteral("Make Capture SQL"), 12780, 1056, 1455, 915);
    cmdMakeSQL->setFont(bold);
    chkJob = chk(c, "chkJob", QStringLiteral("Use Job Scheduler"), 12870, 2040, 1305);

    // frTop
    frTop = app::make<QFrame>(c, "frTop");
    place(frTop, 60, 915, 12645, 588);
    lblCapTP = lbl(frTop, "lblCapTP", QStringLiteral("* Capture Type :"), 60, 150, 1500);
    lblCapTP->setFont(bold);
    cbCapTP = cb(frTop, "cbCapTP", 1600, 120, 2800);
    cbCapTP->setToolTip(QStringLiteral("(i_run_type 파라미터)"));
    lblRepOwner = lbl(frTop, "lblRepOwner", QStringLiteral("* Repository Owner : "), 4500, 150, 1800);
    txtRepOwner = le(frTop, "txtRepOwner", QString(), 6300, 120, 1700);
    txtRepOwner->setToolTip(QStringLiteral("(i_owner 파라미터)"));
    setFore(txtRepOwner, bgr(0xFF0000));
    txtRepOwner->setFont(QFont(QStringLiteral("Verdana"), 8));
    lblSrcTP = lbl(frTop, "lblSrcTP", QStringLiteral("Source :"), 8100, 150, 800);
    lblSrcTP->setFont(bold);
    cbSrcTP = cb(frTop, "cbSrcTP", 8900, 120, 1200);
    cbSrcTP->setToolTip(QStringLiteral("(i_src_gb 파라미터)"));
    chkDBLink = chk(frTop, "chkDBLink", QStringLiteral("DB Link명 :"), 10200, 150, 1200);
    txtDBLink = le(frTop, "txtDBLink", QString(), 11400, 120, 1200);
    txtDBLink->setToolTip(QStringLiteral("DB Link명 입력. (i_dblink 파라미터)"));
    chkDBLink->hide();
    txtDBLink->hide();

    // frCapture
    frCapture = app::make<QFrame>(c, "frCapture");
    place(frCapture, 60, 852, 12648, 3528);
    QWidget* f = frCapture;
    lblPrjNmR = lbl(f, "lblPrjNmR", QStringLiteral("* Project : "), 150, 780, 1000);
    cbPrjNmR = cb(f, "cbPrjNmR", 1200, 750, 2400);
    cbPrjNmR->setToolTip(QStringLiteral("(i_prj_nm 파라미터)"));
    cmdRePrjNmR = cmd(f, "cmdRePrjNmR", QStringLiteral("R"), 3650, 750, 315);
    cmdRePrjNmR->setToolTip(QStringLiteral("Reload Script"));
    setBack(cmdRePrjNmR, bgr(0xC0C0FF));
    cbTaskGBR = cb(f, "cbTaskGBR", 4050, 750, 1000);
    cbTaskGBR->setToolTip(QStringLiteral("(i_task_gb 파라미터)"));
    lblTaskNmR = lbl(f, "lblTaskNmR", QStringLiteral("작업 명 :"), 5150, 780, 800);
    cbTaskNmR = cb(f, "cbTaskNmR", 5950, 750, 2200);
    cbTaskNmR->setToolTip(QStringLiteral("(i_task_nm 파라미터)"));
    cmdAddTaskTOBE = cmd(f, "cmdAddTaskTOBE", QStringLiteral("add"), 8180, 750, 500);
    lblExecNmR = lbl(f, "lblExecNmR", QStringLiteral("수행 명 :"), 8750, 780, 800);
    cbExecNmR = cb(f, "cbExecNmR", 9550, 750, 2200);
    cbExecNmR->setEditable(true);
    cbExecNmR->setToolTip(QStringLiteral("(i_exec_nm 파라미터)"));
    cmdAddExeTOBE = cmd(f, "cmdAddExeTOBE", QStringLiteral("add"), 11780, 750, 500);
    chkUseIID = chk(f, "chkUseIID", QStringLiteral("Use inst_id"), 150, 60, 1400);
    chkUseIID->setToolTip(QStringLiteral("Use task_name with Instance_id"));
    lblActDt = lbl(f, "lblActDt", QStringLiteral("* last_active_time 조건(v$sql) >="), 150, 1290, 2745);
    dpActDt = dp(f, "dpActDt", 2940, 1230, 1815);
    txtActDt = le(f, "txtActDt", QStringLiteral("sysdate -7"), 2940, 1215, 2325);
    lblBETm = lbl(f, "lblBETm", QStringLiteral("* begin, end_interval_time (AWR)  :"), 150, 1290, 3165);
    dpBTm = dp(f, "dpBTm", 3210, 1230, 1815);
    lblBTW = lbl(f, "lblBTW", QStringLiteral(" ~"), 5010, 1290, 225);
    dpETm = dp(f, "dpETm", 5310, 1230, 1815);
    txtBTm = le(f, "txtBTm", QStringLiteral("sysdate -7"), 3180, 1215, 2325);
    txtETm = le(f, "txtETm", QStringLiteral("sysdate + 1/24"), 5850, 1215, 2325);
    for (QWidget* w : std::initializer_list<QWidget*>{txtActDt, lblBETm, dpBTm, lblBTW, dpETm, txtBTm, txtETm}) w->hide();
    chkSetTmTxt = chk(f, "chkSetTmTxt", QStringLiteral("set by text"), 8340, 1260, 1275);
    chkSetSrcTab = chk(f, "chkSetSrcTab", QStringLiteral("Set Source Tabs"), 6675, 1260, 1740);
    txtSetSrcTab = rich(f, "txtSetSrcTab", 8460, 1230, 3735, 315);
    txtSetSrcTab->setToolTip(QStringLiteral("Set Source Name Table for SQL,BIND,PLAN (comma 구분)"));
    txtSetSrcTab->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblGrpSid = lbl(f, "lblGrpSid", QStringLiteral("* Filtering literal SQL By :"), 150, 1700, 2500);
    lblGrpSid->setToolTip(QStringLiteral("Literal SQL 필터링을 위한 group sql_id"));
    cbGrpSid = cb(f, "cbGrpSid", 2700, 1670, 3600);
    setBack(cbGrpSid, QApplication::palette().color(QPalette::ToolTipBase));
    chkIncPX = chk(f, "chkIncPX", QStringLiteral("Include Parallel Query (always)"), 6500, 1700, 3000);
    chkExPHV0 = chk(f, "chkExPHV0", QStringLiteral("Except \"plan_hash_value = 0\""), 9600, 1700, 2800);
    chkExPHV0->setToolTip(QStringLiteral("(i_no_phv_zero 파라미터)"));
    chkExPHV0->setChecked(true);
    chkExPHV0->setEnabled(false);
    chkExPHV0->hide();
    lblSqlidList = lbl(f, "lblSqlidList", QStringLiteral("* SQL Filter :"), 150, 2100, 1200);
    const QStringList sqlidCaps = {QStringLiteral("No"), QStringLiteral("from list"), QStringLiteral("from table")};
    for (int i = 0; i < 3; ++i) {
        auto* o = app::makeIndexed<QRadioButton>(f, "optSqlidList", i, sqlidCaps[i]);
        place(o, 1400 + i * 1100, 2100, 1050);
        optSqlidList << o;
    }
    optSqlidList[0]->setChecked(true);
    txtSqlidCon = le(f, "txtSqlidCon", QString(), 4800, 2070, 3800);
    txtSqlidCon->setToolTip(QStringLiteral("캡춰할 sql_id 목록 지정. 콤마구분 (예: sqlid1,sqlid2,sqlid3,..)"));
    txtSqlidTab = le(f, "txtSqlidTab", QStringLiteral("QXM$SQLID"), 8700, 2070, 2000);
    txtSqlidTab->setToolTip(QStringLiteral("캡춰할 sql_id 목록을 담고 있는 테이블명 지정. ( 예> 특정 업무나 테이블관련된 sql_id 목록 )"));
    txtSqlidCon->setEnabled(false);
    txtSqlidTab->setEnabled(false);
    lblOrdBy = lbl(f, "lblOrdBy", QStringLiteral("* Order By :"), 150, 2500, 1200);
    cbOrdBy = cb(f, "cbOrdBy", 1400, 2470, 2400);
    cbOrdBy->setToolTip(QStringLiteral(" SQL 및 Bind 변수 추출 from ... (i_order_by/i_oby_per_exec 파라미터)"));
    cbAscDesc = cb(f, "cbAscDesc", 3850, 2470, 800);
    cbAscDesc->setToolTip(QStringLiteral(" SQL 및 Bind 변수 추출 from ... (i_odyDesc 파라미터)"));
    chkGetExPlan = chk(f, "chkGetExPlan", QStringLiteral("Explain Plan Capture"), 4800, 2500, 2200);
    chkGetExPlan->setToolTip(QStringLiteral("RunTime Plan이 없는 경우, Explain Plan을 구한다. (i_get_explan 파라미터)"));
    lblCapDop = lbl(f, "lblCapDop", QStringLiteral("* Parallel Execution for Capture (Dop) :"), 7100, 2500, 3300);
    cbCapDop = cb(f, "cbCapDop", 10450, 2470, 700);
    cbCapDop->setToolTip(QStringLiteral("(i_dop 파라미터)"));
    const QString maxTip = QStringLiteral("'CAPTURE_SQL' (ASIS) :: SQL CAPTURE 1회 최대 추출 ROWS 제한. ( and rownum <= :i_max_rows )")
                           + CRLF + QStringLiteral(" (i_max_rows 파라미터)");
    chkMaxSQLCnt = chk(f, "chkMaxSQLCnt", QStringLiteral("# of Max Capture SQL <="), 150, 2900, 2400);
    chkMaxSQLCnt->setToolTip(maxTip);
    txtMaxSQLCnt = le(f, "txtMaxSQLCnt", QStringLiteral("1,000"), 2600, 2870, 1000);
    txtMaxSQLCnt->setToolTip(maxTip);
    lblUpdMaxExes = lbl(f, "lblUpdMaxExes", QStringLiteral("* Update 수행 기준 SQL Executions <="), 3800, 2900, 3000);
    txtUpdMaxExes = le(f, "txtUpdMaxExes", QStringLiteral("1,000"), 6850, 2870, 1000);
    txtUpdMaxExes->setToolTip(QStringLiteral("'UPDATE_STATS' :: 기 수집 SQL중 EXECUTIONS가 i_upd_execs보다 낮은 대상에 대해서 SQL 수행 통계 UPDATE 실행. DEFAULT 값 = 1000 (i_upd_execs 파라미터)"));
    chkPlan2Run = chk(f, "chkPlan2Run", QStringLiteral("Addtional Run to capture SQL Plan"), 8000, 2900, 3000);
    chkPlan2Run->setToolTip(QStringLiteral("(i_two_run 파라미터)"));
    chkPlan2Run->setChecked(true);
    chkBySchema = chk(f, "chkBySchema", QStringLiteral("Capture by each Schema"), 150, 3250, 2400);
    chkBySchema->setToolTip(QStringLiteral("Capture Distinct SQL by each Schema. (i_by_dbuser 파라미터)"));
    chkBySchema->setFont(bold);
    lblDupChk = lbl(f, "lblDupChk", QStringLiteral("* Dup. Check By ::"), 3000, 3250, 1600);
    chkByPrjInfo = chk(f, "chkByPrjInfo", QStringLiteral("Project Info."), 4650, 3250, 1500);
    chkByPrjInfo->setToolTip(QStringLiteral("SQL 수집시 중복체크에 Prj Info 조건 사용 여부.(체크한 경우 Project별로 별도 중복 수집) (i_dup_prjinfo 파라미터)"));
    chkByPrjInfo->setChecked(true);
    chkByiid = chk(f, "chkByiid", QStringLiteral("Inst_id"), 6200, 3250, 1200);
    chkByiid->setToolTip(QStringLiteral("SQL 수집시 중복체크에 Inst_id 조건 사용 여부.(체크한 경우 inst_id별로 별도 중복 수집) (i_dup_iid 파라미터)"));
    for (QCheckBox* x : {chkByPrjInfo, chkByiid}) x->setFont(bold);

    // frBottom1
    frBottom1 = app::make<QFrame>(c, "frBottom1");
    place(frBottom1, 60, 4392, 12645, 2568);
    QWidget* b = frBottom1;
    lblDoId = lbl(b, "lblDoId", QStringLiteral("[ Syntax for extracting Do_Id ]"), 60, 30, 3000);
    lblDoId2 = lbl(b, "lblDoId2", QStringLiteral(" [F]               [DB]"), 3100, 30, 2400);
    txtDoId = rich(b, "txtDoId", 60, 300, 5500, 1700);
    txtDoId->setToolTip(QStringLiteral("do_id extract from v$sql insert to qxm$sql_run (i_do_id 파라미터)"));
    const QString tipGet = QStringLiteral("Get script from File including default string.");
    const QString tipEdit = QStringLiteral("Open File including default string to edit");
    const QString tipGetReg = QStringLiteral("Get default string from Registry");
    const QString tipSet = QStringLiteral("save default string to Registry");
    cmdGetDoid = cmd(b, "cmdGetDoid", QStringLiteral("F"), 3000, 0, 300, 285);
    cmdEditDoid = cmd(b, "cmdEditDoid", QStringLiteral("E"), 3330, 0, 300, 285);
    cmdGetDoidReg = cmd(b, "cmdGetDoidReg", QStringLiteral("G"), 4200, 0, 300, 285);
    cmdSetDoid = cmd(b, "cmdSetDoid", QStringLiteral("S"), 4530, 0, 300, 285);
    lblFilter1 = lbl(b, "lblFilter1", QStringLiteral("[ 필터 조건  &&  SQL Not In 조건 ]"), 6600, 30, 3000);
    lblFilter1->setTextFormat(Qt::PlainText);
    lblFilter2 = lbl(b, "lblFilter2", QStringLiteral(" [F]                 [DB]"), 9600, 30, 2400);
    chkUseFt = chk(b, "chkUseFt", QStringLiteral("Use"), 5700, 30, 800);
    chkUseFt->setChecked(true);
    txtFilter1 = rich(b, "txtFilter1", 5700, 300, 6792, 1700);
    txtFilter1->setToolTip(QStringLiteral("Syntax for filtering (i_filter1 파라미터)"));
    cmdGetFilter1 = cmd(b, "cmdGetFilter1", QStringLiteral("F"), 9800, 0, 300, 285);
    cmdEditFilter1 = cmd(b, "cmdEditFilter1", QStringLiteral("E"), 10130, 0, 300, 285);
    cmdGetFilter1Reg = cmd(b, "cmdGetFilter1Reg", QStringLiteral("G"), 11000, 0, 300, 285);
    cmdSetFilter1 = cmd(b, "cmdSetFilter1", QStringLiteral("S"), 11330, 0, 300, 285);
    for (QPushButton* x : {cmdGetDoid, cmdGetFilter1}) x->setToolTip(tipGet);
    for (QPushButton* x : {cmdEditDoid, cmdEditFilter1}) x->setToolTip(tipEdit);
    for (QPushButton* x : {cmdGetDoidReg, cmdGetFilter1Reg}) x->setToolTip(tipGetReg);
    for (QPushButton* x : {cmdSetDoid, cmdSetFilter1}) x->setToolTip(tipSet);
    txtMask1 = le(b, "txtMask1", QString(), 60, 300, 5500);
    txtMask2 = le(b, "txtMask2", QString(), 5700, 300, 6792);
    for (QLineEdit* x : {txtMask1, txtMask2}) {
        x->resize(x->width(), tw(1700));
        x->setEnabled(false);
        setBack(x, buttonFace());
        x->hide();
    }
    lblDebugLvl = lbl(b, "lblDebugLvl", QStringLiteral("* Logging Level ( QXM$LOG ) :"), 60, 2150, 2600);
    cbDebugLvl = cb(b, "cbDebugLvl", 2700, 2120, 3600);
    cbDebugLvl->setToolTip(QStringLiteral("(i_debug_level 파라미터)"));
    cmdViewLog = cmd(b, "cmdViewLog", QStringLiteral("View Log Data for Final Capture Execution."), 6500, 2100, 4200, 345);
    cmdViewLog->setFont(bold);
    chkSO = chk(b, "chkSO", QStringLiteral("script only"), 10800, 2150, 1400);
    chkSO->setChecked(true);

    // frBottom2
    frBottom2 = app::make<QGroupBox>(c, "frBottom2", QStringLiteral(" [ DB Job Scheduler ] "));
    place(frBottom2, 60, 7020, 12645, 1128);
    QWidget* j = frBottom2;
    lblJobNm = lbl(j, "lblJobNm", QStringLiteral("* JOB NAME :"), 120, 300, 1100);
    txtJobNm = le(j, "txtJobNm", QStringLiteral("QXM_CAPTURE"), 1250, 270, 2000);
    lblInstNo = lbl(j, "lblInstNo", QStringLiteral("inst_id :"), 3350, 300, 700);
    cbInstNo = cb(j, "cbInstNo", 4050, 270, 700);
    chkJobEndDT = chk(j, "chkJobEndDT", QStringLiteral("End Date"), 4900, 300, 1100);
    dpJobEndDT = dp(j, "dpJobEndDT", 6000, 270, 1900);
    chkJobClass = chk(j, "chkJobClass", QStringLiteral("Job Class"), 8000, 300, 1100);
    txtJobClass = le(j, "txtJobClass", QStringLiteral("JOB_CLASS_NODE"), 9100, 270, 2200);
    txtJobClass->setEnabled(false);
    txtJobClass->setToolTip(QStringLiteral("하나만 지정."));
    cbJobFreq = cb(j, "cbJobFreq", 120, 700, 1800);
    lblJobInt = lbl(j, "lblJobInt", QStringLiteral("* repeat_interval : "), 2000, 730, 1600);
    txtJobInt = le(j, "txtJobInt", QStringLiteral("byday=mon,tue,wed,thu,fri;byhour=16,17,18,19;byminute=20,40;bysecond=0;"), 3600, 700, 7000);
    cmdJobHelp = cmd(j, "cmdJobHelp", QStringLiteral("help"), 10700, 700, 600);
    for (QWidget* w : std::initializer_list<QWidget*>{cbJobFreq, lblJobInt, txtJobInt, cmdJobHelp}) w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{txtJobNm, cbInstNo, txtJobClass, cbJobFreq, txtJobInt})
        setBack(w, bgr(0xD4FFD4));

    // frSrcCn
    frSrcCn = app::make<QGroupBox>(c, "frSrcCn", QStringLiteral(" [ Source DB ] "));
    place(frSrcCn, 60, 1548, 12756, 732);
    QWidget* s = frSrcCn;
    lblUidS = lbl(s, "lblUidS", QStringLiteral("User :"), 60, 330, 600);
    txtUIDS = le(s, "txtUIDS", QString(), 675, 300, 1150);
    lblPWDS = lbl(s, "lblPWDS", QStringLiteral("Pwd :"), 1890, 330, 520);
    txtPWDS = le(s, "txtPWDS", QString(), 2430, 300, 1100);
    txtPWDS->setEchoMode(QLineEdit::Password);
    lblServiceS = lbl(s, "lblServiceS", QStringLiteral("Alias :"), 3570, 330, 680);
    txtServiceS = le(s, "txtServiceS", QString(), 4260, 300, 1230);
    cmdTNSOpen = cmd(s, "cmdTNSOpen", QStringLiteral("T"), 5505, 300, 240);
    cmdTNSOpen->setToolTip(QStringLiteral("open tnsnames.ora file"));
    lblIPAddrS = lbl(s, "lblIPAddrS", QStringLiteral("IP Addr :"), 5760, 330, 800);
    chkLocalS = chk(s, "chkLocalS", QStringLiteral("&Local"), 6015, 330, 800);
    txtIPAddrS = le(s, "txtIPAddrS", QString(), 6570, 300, 1300);
    lblPortS = lbl(s, "lblPortS", QStringLiteral("Port :"), 7890, 330, 560);
    txtPortS = le(s, "txtPortS", QString(), 8460, 300, 760);
    lblSidS = lbl(s, "lblSidS", QStringLiteral("Service :"), 9240, 330, 820);
    txtSidS = le(s, "txtSidS", QString(), 10080, 300, 1270);
    chkSidS = chk(s, "chkSidS", QStringLiteral("SID"), 11370, 330, 600);
    for (QWidget* w : std::initializer_list<QWidget*>{lblIPAddrS, txtIPAddrS, lblPortS, txtPortS, lblSidS, txtSidS, chkSidS})
        w->hide();
    cmdTestS = cmd(s, "cmdTestS", QStringLiteral("test"), 11985, 300, 600);
    cmdTestS->setToolTip(QStringLiteral("Connection Test !"));
    chkOraOLE = chk(s, "chkOraOLE", QStringLiteral("use OraOLE"), 0, 0, 1200);
    chkOraOLE->setChecked(true);
    chkOraOLE->setEnabled(false);
    chkOraOLE->hide();

    // frFly
    frFly = app::make<QFrame>(c, "frFly");
    place(frFly, 396, 8544, 13848, 2625);
    QWidget* y = frFly;
    Label1 = lbl(y, "Label1", QStringLiteral("* TYPE : "), 60, 90, 800);
    cbTargetTab = cb(y, "cbTargetTab", 900, 60, 1800);
    lblTgtOwner = lbl(y, "lblTgtOwner", QStringLiteral("Target Owner : "), 2800, 90, 1300);
    txtTgtOwner = le(y, "txtTgtOwner", QStringLiteral("SYSTEM"), 4100, 60, 1400);
    lblTargetTab = lbl(y, "lblTargetTab", QStringLiteral("Target Table : "), 5600, 90, 1300);
    txtTargetTab = le(y, "txtTargetTab", QString(), 6900, 60, 2200);
    cmdSaveTabSQL = cmd(y, "cmdSaveTabSQL", QStringLiteral("save Config"), 9200, 60, 1200);
    chkFlyRun = chk(y, "chkFlyRun", QStringLiteral("Run"), 12000, 60, 1000);
    chkFtSQLID = chk(y, "chkFtSQLID", QStringLiteral("Filter Table (sql_id) :"), 60, 500, 2200);
    txtFtSQLID = le(y, "txtFtSQLID", QStringLiteral("QXM$NOTIN"), 2300, 470, 1800);
    lblCmtUnit = lbl(y, "lblCmtUnit", QStringLiteral("Commit 단위(건) : "), 4300, 500, 1500);
    cbCmtUnit = cb(y, "cbCmtUnit", 5800, 470, 1300);
    txtCmtUnit = le(y, "txtCmtUnit", QStringLiteral("10000"), 7150, 470, 900);
    txtCmtUnit->hide();
    txtCmtUnit->setEnabled(false);
    lblSnapDT = lbl(y, "lblSnapDT", QStringLiteral("Snap DateTime :"), 60, 900, 1400);
    txtSnapDT = le(y, "txtSnapDT", QString(), 1500, 870, 1600);
    cmdGetSnapDT = cmd(y, "cmdGetSnapDT", QStringLiteral("Get"), 3150, 870, 500);
    chkPurgeData = chk(y, "chkPurgeData", QStringLiteral("Purge Data before Insert."), 3800, 900, 2600);
    lblFlySQL = lbl(y, "lblFlySQL", QStringLiteral("[ Capture SQL ]  ** Only a single SELECT statement is possible. **"), 60, 1500, 6000);
    txtFlySQL = rich(y, "txtFlySQL", 60, 1900, 13000, 500);
    cmdResetCapSQL = cmd(y, "cmdResetCapSQL", QStringLiteral("reset SQL"), 6200, 1450, 1100);
    chkSOFly = chk(y, "chkSOFly", QStringLiteral("script only"), 7400, 1500, 1300);
    chkBatchRun = chk(y, "chkBatchRun", QStringLiteral("in Batch"), 8800, 1500, 1100);
    chkRunStop = chk(y, "chkRunStop", QStringLiteral("Stop !"), 10000, 1500, 1000);
    chkRunStop->hide();
    frFly->hide();

    // frFlyCapture
    frFlyCapture = app::make<QGroupBox>(c, "frFlyCapture", QStringLiteral(" [ Options ] "));
    place(frFlyCapture, 3060, 2376, 12756, 2028);
    lblFlyBatch = lbl(frFlyCapture, "lblFlyBatch", QStringLiteral("Array Batch 단위(건) : "), 120, 330, 1900);
    cbFlyBatch = cb(frFlyCapture, "cbFlyBatch", 2050, 300, 1300);
    txtFlyBatch = le(frFlyCapture, "txtFlyBatch", QStringLiteral("1000"), 3400, 300, 900);
    txtFlyBatch->hide();
    txtFlyBatch->setEnabled(false);
    frFlyCapture->hide();

    frGetPlan = app::make<QFrame>(c, "frGetPlan");
    place(frGetPlan, 1320, 8076, 12645, 2625);
    txtGetPlan = rich(frGetPlan, "txtGetPlan", 0, 260, 12000, 2000);
    frGetPlan->hide();
    frGetProf = app::make<QFrame>(c, "frGetProf");
    place(frGetProf, 1320, 6240, 12645, 2715);
    txtGetProf = rich(frGetProf, "txtGetProf", 0, 260, 12000, 2000);
    frGetProf->hide();

    // output area
    txtOut = rich(c, "txtOut", 36, 8256, 14196, 2688);
    fgOut = app::make<grid::FlexView>(c, "fgOut");
    place(fgOut, 36, 8256, 14196, 2688);
    fgOut->hide();
    cmdTxtView = cmd(c, "cmdTxtView", QStringLiteral("text 화면 전환"), 0, 0, 1305, 315);
    cmdTxtView->hide();

    for (QWidget* w : std::initializer_list<QWidget*>{cmdRePrjNmR, cmdCnR1}) w->setContextMenuPolicy(Qt::NoContextMenu);
    for (QWidget* w : std::initializer_list<QWidget*>{txtOut, txtDoId, txtFilter1}) w->setContextMenuPolicy(Qt::NoContextMenu);
}

void frmCapture::buildMenus()
{
    QMenuBar* bar = menuBar();
    mnuGoMain = bar->addAction(QStringLiteral("[ Go&to Main ]"));
    mnuGoMain->setObjectName(QStringLiteral("mnuGoMain"));
    mnuAction = bar->addMenu(QStringLiteral("&Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    auto item = [](QMenu* m, const char* n, const QString& t) {
        QAction* a = m->addAction(t);
        a->setObjectName(QLatin1String(n));
        return a;
    };
    mnuUseSimple = item(mnuAction, "mnuUseSimple", QStringLiteral("* Use Advanced Mode (&S)"));
    mnuUseSimple->setCheckable(true);
    mnuUseSimple->setChecked(true);
    mnuUseSimple->setEnabled(false);
    mnuOpenTemplate = item(mnuAction, "mnuOpenTemplate", QStringLiteral("Open Template File for Capture Script"));
    mnuAction->addSeparator();
    mnuExpImp = item(mnuAction, "mnuExpImp", QStringLiteral("Get a  Script for 'Export/Import'"));
    mnuAction->addSeparator();
    mnuManualCapture = item(mnuAction, "mnuManualCapture", QStringLiteral("Get a Script for Manual Capture ..."));

    mnuProf = bar->addMenu(QStringLiteral("&Profiles"));
    mnuProf->setObjectName(QStringLiteral("mnuProf"));
    mnuSaveProf = item(mnuProf, "mnuSaveProf", QStringLiteral("Save Named Profile (Partial) (&S)"));
    mnuSaveProf->setEnabled(false);
    mnuSaveProfFull = item(mnuProf, "mnuSaveProfFull", QStringLiteral("Save Named Profile (Full) (&F)"));
    mnuGetProf = item(mnuProf, "mnuGetProf", QStringLiteral("Get List of Named Profile (&G)"));
    mnuProf->addSeparator();
    mnuSaveProfTemp = item(mnuProf, "mnuSaveProfTemp", QStringLiteral("Save NoName Profile Temporarily (&T)"));
    mnuGetTempProf = item(mnuProf, "mnuGetTempProf", QStringLiteral("Get NoName Profile (&E)"));
    mnuProf->addSeparator();
    mnuPFOpen = item(mnuProf, "mnuPFOpen", QStringLiteral("Open Profile Folder (&R)"));

    // Popup only: not in the menu bar.
    mnuFo = new QMenu(QStringLiteral("mnuFO"), this);
    mnuFo->setObjectName(QStringLiteral("mnuFo"));
    mnuGetText = item(mnuFo, "mnuGetText", QStringLiteral("파일 내용 가져오기"));
    mnuFolder = item(mnuFo, "mnuFolder", QStringLiteral("폴더 열기"));
}

void frmCapture::connectHandlers()
{
    auto click = [this](QPushButton* b, void (frmCapture::*m)()) { connect(b, &QPushButton::clicked, this, m); };
    auto act = [this](QComboBox* cb, void (frmCapture::*m)()) { connect(cb, &QComboBox::activated, this, m); };
    auto chk = [this](QCheckBox* c, void (frmCapture::*m)()) { connect(c, &QCheckBox::clicked, this, m); };
    auto menu = [this](QAction* a, void (frmCapture::*m)()) { connect(a, &QAction::triggered, this, m); };

    act(cbCapTP, &frmCapture::cbCapTP_Click);
    act(cbDBType, &frmCapture::cbDBType_Click);
    act(cbDebugLvl, &frmCapture::cbDebugLvl_Click);
    act(cbGrpSid, &frmCapture::cbGrpSid_Click);
    act(cbSrcTP, &frmCapture::cbSrcTP_Click);
    act(cbPrjNmR, &frmCapture::cbPrjNmR_Click);
    act(cbTaskGBR, &frmCapture::cbTaskGBR_Click);
    act(cbTaskNmR, &frmCapture::cbTaskNmR_Click);
    act(cbInstNo, &frmCapture::cbInstNo_Click);
    act(cbTargetTab, &frmCapture::cbTargetTab_Click);
    chk(chkSetTmTxt, &frmCapture::chkSetTmTxt_Click);
    chk(chkDBLink, &frmCapture::chkDBLink_Click);
    chk(chkGetExPlan, &frmCapture::chkGetExPlan_Click);
    chk(chkMaxSQLCnt, &frmCapture::chkMaxSQLCnt_Click);
    chk(chkSetSrcTab, &frmCapture::chkSetSrcTab_Click);
    chk(chkUseFt, &frmCapture::chkUseFt_Click);
    chk(chkJob, &frmCapture::chkJob_Click);
    for (int i = 0; i < optSrc.size(); ++i)
        connect(optSrc[i], &QRadioButton::clicked, this, [this, i] { optSrc_Click(i); });
    for (int i = 0; i < optSqlidList.size(); ++i)
        connect(optSqlidList[i], &QRadioButton::clicked, this, [this, i] { optSqlidList_Click(i); });
    click(cmdTxtView, &frmCapture::cmdTxtView_Click);
    click(cmdAddTaskTOBE, &frmCapture::cmdAddTaskTOBE_Click);
    click(cmdAddExeTOBE, &frmCapture::cmdAddExeTOBE_Click);
    click(cmdCnR1, &frmCapture::cmdCnR1_Click);
    click(cmdRePrjNmR, &frmCapture::cmdRePrjNmR_Click);
    click(cmdGetProf, &frmCapture::cmdGetProf_Click);
    click(cmdSaveProf, &frmCapture::cmdSaveProf_Click);
    click(cmdResetProf, &frmCapture::cmdResetProf_Click);
    click(cmdSetDoid, &frmCapture::cmdSetDoid_Click);
    click(cmdSetFilter1, &frmCapture::cmdSetFilter1_Click);
    click(cmdGetDoid, &frmCapture::cmdGetDoid_Click);
    click(cmdGetFilter1, &frmCapture::cmdGetFilter1_Click);
    click(cmdEditDoid, &frmCapture::cmdEditDoid_Click);
    click(cmdEditFilter1, &frmCapture::cmdEditFilter1_Click);
    click(cmdGetDoidReg, &frmCapture::cmdGetDoidReg_Click);
    click(cmdGetFilter1Reg, &frmCapture::cmdGetFilter1Reg_Click);
    click(cmdJobHelp, &frmCapture::cmdJobHelp_Click);
    click(cmdViewLog, &frmCapture::cmdViewLog_Click);
    click(cmdViewSrc, &frmCapture::cmdViewSrc_Click);
    click(cmdMakeSQL, &frmCapture::cmdMakeSQL_Click);
    act(cbJobFreq, &frmCapture::cbJobFreq_Click);
    act(cbCmtUnit, &frmCapture::cbCmtUnit_Click);
    act(cbFlyBatch, &frmCapture::cbFlyBatch_Click);
    chk(chkJobClass, &frmCapture::chkJobClass_Click);
    chk(chkJobEndDT, &frmCapture::chkJobEndDT_Click);
    chk(chkLocalS, &frmCapture::chkLocalS_Click);
    chk(chkSidS, &frmCapture::chkSidS_Click);
    chk(chkFtSQLID, &frmCapture::chkFtSQLID_Click);
    chk(chkFlyRun, &frmCapture::chkFlyRun_Click);
    click(cmdGetSnapDT, &frmCapture::cmdGetSnapDT_Click);
    click(cmdTestS, &frmCapture::cmdTestS_Click);
    click(cmdTNSOpen, &frmCapture::cmdTNSOpen_Click);
    click(cmdSaveTabSQL, &frmCapture::cmdSaveTabSQL_Click);
    click(cmdResetCapSQL, &frmCapture::cmdResetCapSQL_Click);
    menu(mnuGoMain, &frmCapture::mnuGoMain_Click);
    menu(mnuUseSimple, &frmCapture::mnuUseSimple_Click);
    menu(mnuOpenTemplate, &frmCapture::mnuOpenTemplate_Click);
    menu(mnuExpImp, &frmCapture::mnuExpImp_Click);
    menu(mnuManualCapture, &frmCapture::mnuManualCapture_Click);
    menu(mnuSaveProf, &frmCapture::mnuSaveProf_Click);
    menu(mnuSaveProfFull, &frmCapture::mnuSaveProfFull_Click);
    menu(mnuGetProf, &frmCapture::mnuGetProf_Click);
    menu(mnuSaveProfTemp, &frmCapture::mnuSaveProfTemp_Click);
    menu(mnuGetTempProf, &frmCapture::mnuGetTempProf_Click);
    menu(mnuPFOpen, &frmCapture::mnuPFOpen_Click);
    menu(mnuGetText, &frmCapture::mnuGetText_Click);
    menu(mnuFolder, &frmCapture::mnuFolder_Click);

    for (QWidget* w : std::initializer_list<QWidget*>{cbCapTP, chkGetExPlan, txtMaxSQLCnt, txtUpdMaxExes, txtSetSrcTab,
                                                      txtDoId, txtFilter1, txtSqlidCon, txtSqlidTab, txtProfNm, txtOut,
                                                      cmdCnR1, cmdMakeSQL, txtJobNm, txtJobInt, txtFlySQL})
        w->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{txtSetSrcTab, txtDoId, txtFilter1, txtOut, txtFlySQL})
        static_cast<QTextEdit*>(w)->viewport()->installEventFilter(this);
}

bool frmCapture::eventFilter(QObject* o, QEvent* e)
{
    auto is = [o](QWidget* w) {
        if (o == w) return true;
        auto* te = qobject_cast<QTextEdit*>(w);
        return te && o == te->viewport();
    };
    switch (e->type()) {
    case QEvent::FocusOut:
        if (o == cbCapTP) cbCapTP_LostFocus();
        else if (o == chkGetExPlan) chkGetExPlan_LostFocus();
        else if (o == txtMaxSQLCnt) txtMaxSQLCnt_LostFocus();
        else if (o == txtUpdMaxExes) txtUpdMaxExes_LostFocus();
        else if (o == txtSetSrcTab) txtSetSrcTab_LostFocus();
        else if (o == txtDoId) keyColor(txtDoId);
        else if (o == txtFilter1) keyColor(txtFilter1);
        else if (o == txtFlySQL) txtFlySQL_LostFocus();
        break;
    case QEvent::KeyRelease:
        if (o == txtFlySQL) {
            auto* ke = static_cast<QKeyEvent*>(e);
            txtFlySQL_KeyUp(ke->key(), ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (o == txtJobInt) txtJobInt_DblClick();
        break;
    case QEvent::FocusIn:
        if (o == txtSetSrcTab) txtSetSrcTab_GotFocus();
        break;
    case QEvent::KeyPress:
        if (o == txtSetSrcTab && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            focus(txtOut);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint at = me->globalPosition().toPoint();
        if (o == cmdMakeSQL) {
            cmdMakeSQL_MouseUp(me->button(), at);
            break;
        }
        if (me->button() == Qt::RightButton) {
            if (o == cmdCnR1) frmMenu1::popDisCn(QStringLiteral("R1"), at);
            else if (is(txtDoId)) frmMenu1::popTxtOut(this, txtDoId, at);
            else if (is(txtFilter1)) frmMenu1::popTxtOut(this, txtFilter1, at);
            else if (is(txtOut)) frmMenu1::popTxtOut(this, txtOut, at);
            break;
        }
        if (me->button() != Qt::LeftButton) break;
        if (is(txtSetSrcTab)) txtSetSrcTab_Click();
        else if (is(txtDoId)) txtDoId_Click();
        else if (is(txtFilter1)) txtFilter1_Click();
        else if (o == txtSqlidCon) txtSqlidCon_Click();
        else if (o == txtSqlidTab) txtSqlidTab_Click();
        else if (o == txtProfNm) txtProfNm_Click();
        else if (o == txtJobNm) txtJobNm_Click();
        else if (o == txtJobInt) txtJobInt_Click();
        break;
    }
    default: break;
    }
    return QMainWindow::eventFilter(o, e);
}

// ------------------------------------------------------------------ helpers

void frmCapture::select(QComboBox* cb, int index)
{
    if (!cb || index < 0 || index >= cb->count()) return;
    {
        const QSignalBlocker block(cb);
        cb->setCurrentIndex(index);
    }
    app::runHandler(this, cb->objectName(), "Click");
}

void frmCapture::setCheck(QCheckBox* chk, bool on)
{
    if (!chk || chk->isChecked() == on) return;
    {
        const QSignalBlocker block(chk);
        chk->setChecked(on);
    }
    app::runHandler(this, chk->objectName(), "Click");
}

void frmCapture::setOpt(QVector<QRadioButton*>& opts, int index)
{
    if (index < 0 || index >= opts.size()) return;
    const bool changed = !opts[index]->isChecked();
    {
        const QSignalBlocker block(opts[index]);
        opts[index]->setChecked(true);
    }
    if (changed) app::runHandler(this, opts[index]->objectName(), "Click", index);
}

void frmCapture::keyColor(QTextEdit* box, bool force)
{
    if (box) mdSQL::s_SQLKeyColor(box, 0, 0, force);
}

void frmCapture::setOut(const QString& text, bool color)
{
    txtOut->setPlainText(text);
    if (color) keyColor(txtOut);
}

void frmCapture::focus(QWidget* w)
{
    if (w && w->isVisible() && w->isEnabled()) w->setFocus();
}

void frmCapture::blink(QWidget* w) { mdProc::s_BlinkCtl(w, 100, 2); }

bool frmCapture::repOpen() const
{
    const auto cn = rep();
    return cn && cn->isOpen();
}

QString frmCapture::dbTypeTag() const { return QStringLiteral("CP") + QString::number(cbDBType->currentIndex()); }

int frmCapture::srcMode() const
{
    for (int i = 0; i < optSrc.size(); ++i)
        if (optSrc[i]->isChecked()) return i;
    return -1;
}

bool frmCapture::isGridView() const { return !fgOut->isHidden(); }

void frmCapture::showViewer(const QString& text) { frmLOG::s_ShowText(text, frmLOG::Style::KeyColor, this); }

// ------------------------------------------------------------------ window

void frmCapture::Form_Load()
{
    auto& g = app::gv();
    loading_ = true;
    g.gv_FormLoading = true;
    g.gv_InitQuiet = true;
    g.gv_CurMode = QStringLiteral("CAPTURE");
    MOD_WheelScroll::s_HookWheel(fgOut, 1);
    setFore(optSrc[0], bgr(0xFF0000));

    place(frCapture, 60, toTw(frCapture->y()), 12645, toTw(frCapture->height()));
    for (QFrame* p : {frGetPlan, frGetProf})
        p->setGeometry(frCapture->x() + tw(60), frCapture->y(), frCapture->width() + tw(1390), tw(7155));
    frSrcCn->move(frSrcCn->x(), frCapture->y());
    frFly->setGeometry(frCapture->x() + tw(60), frSrcCn->y() + frSrcCn->height() + tw(30), frCapture->width() + tw(1390),
                       tw(7155) - (frSrcCn->height() + tw(30)));

    s_SetControlVal();

    if (cbPrjNmR->count() == 0) {
        g.gv_AskForm = this;
        frmMenu1::instance()->mnuPrjList_Click();
    }
    if (cbPrjNmR->count() > 0) select(cbPrjNmR, 0);
    if (txtRepOwner->text().trimmed().isEmpty()) txtRepOwner->setText(g.gv_RepOwner);
    if (const int i = capture::dbTypeIndexFor(g.gv_DBType); i >= 0) select(cbDBType, i);
    mdProc::s_FormCtlReg(QStringLiteral("GET"), this, dbTypeTag());
    s_GetSetDefStr(QStringLiteral("DO_ID"), QStringLiteral("GET"));
    s_GetSetDefStr(QStringLiteral("FILTER"), QStringLiteral("GET"));
    lblProfNm->clear();
    chkOraOLE->setChecked(true);
    txtProfNm->setText(f_GetProfNm());
    if (optSrc[0]->isChecked()) {
        optSrc_Click(0);
        s_RunSimple();
    } else if (optSrc[1]->isChecked()) {
        optSrc_Click(1);
    } else if (optSrc[2]->isChecked()) {
        optSrc_Click(2);
    }
    cmdMakeSQL->setText(QStringLiteral("Make\n\nCapture SQL"));
    g.gv_FormLoading = false;
    g.gv_InitQuiet = false;
    loading_ = false;
}

void frmCapture::s_SetControlVal()
{
    auto fill = [this](QComboBox* cb, const QStringList& items, int sel) {
        const QSignalBlocker block(cb);
        cb->clear();
        cb->addItems(items);
        if (sel >= 0) {
            cb->setCurrentIndex(-1);
            select(cb, sel);
        } else {
            cb->setCurrentIndex(-1);
        }
    };
    fill(cbDBType, capture::dbTypes(), 0);
    fill(cbTaskGBR, {QStringLiteral("AS-IS"), QStringLiteral("TO-BE")}, 0);
    fill(cbCapTP, capture::captureTypes(), 0);
    fill(cbSrcTP, {QStringLiteral("REAL"), QStringLiteral("AWR")}, 0);

    const QDateTime t = now();
    const QDateTime minute(t.date(), QTime(t.time().hour(), t.time().minute(), 0));
    dpActDt->setDateTime(minute.addDays(-7));
    dpBTm->setDateTime(minute.addDays(-7));
    dpETm->setDateTime(minute.addSecs(3600));

    fill(cbOrdBy,
         {QStringLiteral("buffer_gets"), QStringLiteral("disk_reads"), QStringLiteral("cpu_time"), QStringLiteral("elapsed_time"),
          QStringLiteral("buffer_gets_per_exec"), QStringLiteral("disk_reads_per_exec"), QStringLiteral("cpu_time_per_exec"),
          QStringLiteral("elapsed_time_per_exec")},
         0);
    fill(cbAscDesc, {QStringLiteral("desc"), QStringLiteral("asc")}, 0);
    fill(cbGrpSid, capture::grpSidItems(), 1);
    QStringList dop;
    for (int i = 0; i <= 20; ++i) dop << QString::number(i);
    fill(cbCapDop, dop, 0);
    fill(cbDebugLvl, capture::debugLevels(), 2);
    QStringList inst;
    for (int i = 1; i <= 8; ++i) inst << QString::number(i);
    fill(cbInstNo, inst, -1);
    dpJobEndDT->setDateTime(minute.addDays(1));
    fill(cbJobFreq,
         {QStringLiteral("freq=daily;"), QStringLiteral("freq=hourly;"), QStringLiteral("freq=minutely;"),
          QStringLiteral("freq=secondly;"), QStringLiteral("freq=weekly;"), QStringLiteral("freq=monthly;"),
          QStringLiteral("freq=yearly;")},
         0);
    fill(cbTargetTab, {QStringLiteral("SQL"), QStringLiteral("SQL_BIND"), QStringLiteral("SQL_PLAN"), QStringLiteral("[사용자 지정..]")}, 0);
    fill(cbCmtUnit, {QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000"), QStringLiteral("At the End"),
                     QStringLiteral("[사용자 지정..]")},
         3);
    fill(cbFlyBatch, {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("1000"), QStringLiteral("5000"),
                      QStringLiteral("At the End"), QStringLiteral("[사용자 지정..]")},
         1);
}

bool frmCapture::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QMainWindow::event(e);
}

void frmCapture::Form_Activate()
{
    auto& g = app::gv();
    g.gv_CurMode = QStringLiteral("CAPTURE");
    const auto& h = app::hooks();
    const QString mainText = h.repStatusText ? h.repStatusText() : QString();
    if (h.repStatusText && txtCnR1->text() != mainText) {
        txtCnR1->setText(mainText);
        if (h.repStatusColor) setBack(txtCnR1, h.repStatusColor());
        g.gv_AskForm = this;
        g.gv_InitQuiet = true;
        frmMenu1::instance()->mnuPrjList_Click();
        g.gv_InitQuiet = false;
    }
    setFore(txtCnR1, txtCnR1->text() == kNotConnected ? bgr(0x808080) : QColor(Qt::black));
    cmdViewSrc->setVisible(g.gv_RunMode == QLatin1String("ADMIN"));
    if (cbInstNo->currentIndex() < 0) select(cbInstNo, 0);
}

void frmCapture::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void frmCapture::Form_Resize()
{
    if (!txtOut) return;
    const QSize outer = frameGeometry().size();
    const int h = toTw(outer.height()), w = toTw(outer.width());
    if (h > 11355) txtOut->resize(txtOut->width(), std::max(tw(h - 8445 - 1140), 1));
    if (w > 14430) txtOut->resize(std::max(tw(w - 360), 1), txtOut->height());
    fgOut->setGeometry(txtOut->geometry());
}

void frmCapture::closeEvent(QCloseEvent* e)
{
    if (logBusy_) {
        e->ignore();
        return;
    }
    if (flyBusy_) {
        // A copy is running: it asks its Stop question after the current block, and the window closes
        // when the run has ended.
        e->ignore();
        closeAfterRun_ = true;
        chkRunStop->setChecked(true);
        return;
    }
    mdProc::s_FormCtlReg(QStringLiteral("SET"), this, dbTypeTag());
    QMainWindow::closeEvent(e);
}

void frmCapture::cbCapTP_Click()
{
    const QList<QWidget*> step1 = {lblActDt, lblBETm, chkMaxSQLCnt, lblDoId, lblFilter1, chkSetTmTxt,
                                   txtActDt, txtBTm, txtETm, txtMaxSQLCnt, txtDoId, txtFilter1};
    const QList<QWidget*> boxes = {txtActDt, txtBTm, txtETm, txtMaxSQLCnt, txtDoId, txtFilter1};
    for (QWidget* w : step1) w->setEnabled(true);
    for (QWidget* w : boxes) setBack(w, Qt::white);
    chkUseFt->show();

    const QString t = cbCapTP->currentText();
    if (const auto help = capture::captureTypeHelp(t)) txtOut->setPlainText(*help);
    if (t == QLatin1String("CAPTURE_SQL")) {
        lblUpdMaxExes->setEnabled(false);
        txtUpdMaxExes->setEnabled(false);
        setBack(txtUpdMaxExes, buttonFace());
        setBack(txtFilter1, chkUseFt->isChecked() ? QColor(Qt::white) : buttonFace());
    } else if (t == QLatin1String("UPDATE_STATS")) {
        lblUpdMaxExes->setEnabled(true);
        txtUpdMaxExes->setEnabled(true);
        setBack(txtUpdMaxExes, Qt::white);
        for (QWidget* w : step1) w->setEnabled(false);
        for (QWidget* w : boxes) setBack(w, buttonFace());
        chkUseFt->hide();
    } else if (t == QLatin1String("CAPTURE_SQL + UPDATE_STATS")) {
        lblUpdMaxExes->setEnabled(true);
        txtUpdMaxExes->setEnabled(true);
        setBack(txtUpdMaxExes, Qt::white);
    }
    s_SetOnTheFly();
    keyColor(txtOut);
    focus(txtOut);
}

void frmCapture::cbCapTP_LostFocus() { txtOut->clear(); }

void frmCapture::cbDBType_Click()
{
    const bool ora = cbDBType->currentText() == QLatin1String("ORACLE");
    setBack(cbDBType, bgr(ora ? 0xC0FFC0 : 0xC0C0FF));
    optSrc[0]->show();
    optSrc[1]->setVisible(ora);
    optSrc[2]->setVisible(ora);
    optSrc[3]->show();
    setLeftTw(optSrc[3], ora ? 11340 : 3930);
    cmdTNSOpen->setVisible(ora);
    chkLocalS->setVisible(ora);
    for (QWidget* w : std::initializer_list<QWidget*>{lblIPAddrS, txtIPAddrS, lblPortS, txtPortS, lblSidS, txtSidS, chkSidS,
                                                      lblODBC, txtODBC})
        w->setVisible(!ora);
    setLeftTw(cmdTestS, ora ? 6885 : 11985);

    const QList<QWidget*> plain = {chkDBLink, chkUseFt, cmdViewLog, chkSO, txtSqlidCon, txtSqlidTab, lblDupChk,
                                   lblDoId, lblDoId2, cmdGetDoid, cmdEditDoid, cmdGetDoidReg, cmdSetDoid,
                                   lblFilter1, lblFilter2, cmdGetFilter1, cmdEditFilter1, cmdGetFilter1Reg, cmdSetFilter1,
                                   lblDebugLvl, lblCapDop};
    if (ora) {
        for (QWidget* w : plain) w->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{cbCapTP, cbSrcTP, cbTaskGBR, chkSetTmTxt, cbGrpSid, cbDebugLvl,
                                                          cbOrdBy, cbAscDesc, chkUseIID, chkIncPX, chkGetExPlan, cbCapDop,
                                                          chkPlan2Run, chkBySchema, chkByPrjInfo, chkByiid})
            w->setEnabled(true);
        setCheck(chkPlan2Run, true);
        txtDoId->setEnabled(true);
        txtFilter1->setEnabled(true);
        txtDoId->show();
        txtFilter1->show();
        txtMask1->hide();
        txtMask2->hide();
    } else {
        for (QWidget* w : plain) w->setEnabled(false);
        cbSrcTP->setEnabled(false);
        select(cbSrcTP, 0);
        cbTaskGBR->setEnabled(false);
        select(cbTaskGBR, 0);
        chkSetTmTxt->setEnabled(false);
        setCheck(chkSetTmTxt, true);
        cbGrpSid->setEnabled(false);
        select(cbGrpSid, 1);
        cbDebugLvl->setEnabled(false);
        select(cbDebugLvl, 2);
        cbOrdBy->setEnabled(false);
        select(cbOrdBy, 0);
        cbAscDesc->setEnabled(false);
        select(cbAscDesc, 0);
        for (QCheckBox* c : {chkUseIID, chkIncPX, chkGetExPlan}) {
            c->setEnabled(false);
            setCheck(c, false);
        }
        cbCapDop->setEnabled(false);
        select(cbCapDop, 0);
        for (auto [c, on] : {std::pair{chkPlan2Run, false}, std::pair{chkBySchema, false}, std::pair{chkByPrjInfo, true},
                             std::pair{chkByiid, false}}) {
            c->setEnabled(false);
            setCheck(c, on);
        }
        txtDoId->setEnabled(false);
        txtFilter1->setEnabled(false);
        txtDoId->hide();
        txtFilter1->hide();
        txtMask1->show();
        txtMask2->show();
    }
    s_SetJobOpt();
    mdProc::s_FormCtlReg(QStringLiteral("GET"), this, dbTypeTag());
    s_GetSetDefStr(QStringLiteral("DO_ID"), QStringLiteral("GET"));
    s_GetSetDefStr(QStringLiteral("FILTER"), QStringLiteral("GET"));
    if (!chkLocalS->isChecked() && txtServiceS->text() == QLatin1String("(local)")) txtServiceS->clear();
    focus(txtOut);
}

void frmCapture::cbDebugLvl_Click()
{
    const int i = cbDebugLvl->currentIndex();
    if (i < 0) return;
    const bool fourth = i == 3;
    txtOut->setPlainText(capture::debugLevelHelp(cbDebugLvl->currentText(), fourth));
    if (fourth && isVisible()) mdProc::s_Msg(txtOut->toPlainText());
    keyColor(txtOut);
}

void frmCapture::cbGrpSid_Click() { focus(txtOut); }

void frmCapture::cmdTxtView_Click()
{
    txtOut->show();
    fgOut->hide();
    cmdTxtView->hide();
}

void frmCapture::mnuGoMain_Click()
{
    if (app::hooks().showMain) app::hooks().showMain();
}

void frmCapture::mnuUseSimple_Click() {}

void frmCapture::s_RunSimple()
{
    const bool adv = mnuUseSimple->isChecked();
    if (adv) {
        chkJobClass->setEnabled(true);
    } else {
        setCheck(chkJobClass, false);
        chkJobClass->setEnabled(false);
    }
    mnuProf->menuAction()->setVisible(adv);
    for (QWidget* w : std::initializer_list<QWidget*>{lblOrdBy, cbOrdBy, cbAscDesc, chkGetExPlan, lblCapDop, cbCapDop,
                                                      lblSqlidList, optSqlidList[0], optSqlidList[1], optSqlidList[2]})
        w->setVisible(adv);
    setOpt(optSqlidList, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{txtSqlidCon, txtSqlidTab, chkMaxSQLCnt, txtMaxSQLCnt, lblUpdMaxExes,
                                                      txtUpdMaxExes, chkPlan2Run, chkBySchema, lblDupChk, chkByPrjInfo,
                                                      chkByiid})
        w->setVisible(adv);
    if (!adv) setOpt(optSrc, 0);
}

// ------------------------------------------------------------------ source modes

void frmCapture::optSrc_Click(int index)
{
    auto& g = app::gv();
    txtOut->show();
    fgOut->hide();
    chkJob->hide();
    setCheck(chkJob, false);
    for (QRadioButton* o : optSrc) setFore(o, Qt::black);
    if (index >= 0 && index < optSrc.size()) setFore(optSrc[index], bgr(0xFF0000));
    txtOut->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{frTop, frCapture, frBottom1, frBottom2, frGetPlan, frGetProf, frFly})
        w->hide();
    cmdViewSrc->setVisible(g.gv_RunMode == QLatin1String("ADMIN"));
    cmdMakeSQL->hide();
    lblDBType->show();
    cbDBType->show();
    lblDBType->setEnabled(false);
    cbDBType->setEnabled(false);
    auto hideProfile = [this] {
        for (QWidget* w : std::initializer_list<QWidget*>{lblProfNm, txtProfNm, cmdSaveProf, cmdGetProf, cmdResetProf}) w->hide();
    };
    switch (index) {
    case 0:
        for (QWidget* w : std::initializer_list<QWidget*>{frTop, frCapture, frBottom1, frBottom2}) w->show();
        setCheck(chkJob, false);
        chkJob->show();
        cmdMakeSQL->show();
        lblProfNm->show();
        lblDBType->setEnabled(true);
        cbDBType->setEnabled(true);
        break;
    case 1:
    case 2: {
        hideProfile();
        QFrame* fr = index == 1 ? frGetPlan : frGetProf;
        QTextEdit* box = index == 1 ? txtGetPlan : txtGetProf;
        box->setGeometry(0, tw(260), std::max(fr->width() - tw(420), 1), std::max(fr->height() - tw(460), 1));
        fr->show();
        box->setPlainText(index == 1 ? capture::getPlanSample(g.gv_RepOwner) : capture::getProfSample(g.gv_RepOwner));
        keyColor(box);
        break;
    }
    case 3:
        lblProfNm->hide();
        lblDBType->hide();
        cbDBType->setEnabled(true);
        txtFlySQL->setGeometry(txtFlySQL->x(), tw(1900), std::max(frFly->width() - tw(450), 1),
                               std::max(frFly->height() - tw(2040), 1));
        frFly->show();
        txtFlySQL->clear();
        cbTargetTab_Click();
        if (txtSnapDT->text().isEmpty()) txtSnapDT->setText(mdProc::f_DateToStamp(now()));
        keyColor(txtFlySQL);
        break;
    default: break;
    }
    s_SetOnTheFly();
    keyColor(txtOut);
    focus(txtOut);
}

// ------------------------------------------------------------------ options

void frmCapture::cbSrcTP_Click() { s_SetTm(); }

void frmCapture::s_SetTm()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblActDt, lblBETm, lblBTW, dpActDt, dpBTm, dpETm, txtActDt, txtBTm, txtETm})
        w->hide();
    const bool byText = chkSetTmTxt->isChecked();
    const int src = cbSrcTP->currentIndex();
    if (src == 0) {
        lblActDt->show();
        if (!byText) {
            dpActDt->show();
            setLeftTw(chkSetTmTxt, rightTw(dpActDt) + 60);
            setLeftTw(lblBTW, rightTw(chkSetTmTxt) + 45);
        } else {
            txtActDt->show();
            setLeftTw(chkSetTmTxt, rightTw(txtActDt) + 75);
            setLeftTw(lblBTW, rightTw(chkSetTmTxt) + 60);
        }
        setBack(cbSrcTP, bgr(0xC0C0FF));
        txtFilter1->setPlainText(capture::rewriteParsingUser(txtFilter1->toPlainText(), false));
        cbGrpSid->setEnabled(true);
        chkGetExPlan->setEnabled(true);
        chkSetSrcTab->show();
        txtSetSrcTab->show();
    } else if (src == 1) {
        lblBETm->show();
        lblBTW->show();
        if (!byText) {
            dpBTm->show();
            dpETm->show();
            setLeftTw(chkSetTmTxt, rightTw(dpETm) + 60);
            setLeftTw(lblBTW, rightTw(dpBTm) + 30);
        } else {
            txtBTm->show();
            txtETm->show();
            setLeftTw(chkSetTmTxt, rightTw(txtETm) + 75);
            setLeftTw(lblBTW, rightTw(txtBTm) + 60);
        }
        setBack(cbSrcTP, bgr(0xC0FFC0));
        txtFilter1->setPlainText(capture::rewriteParsingUser(txtFilter1->toPlainText(), true));
        if (chkDBLink->isChecked()) {
            select(cbGrpSid, 0);
            cbGrpSid->setEnabled(false);
            setCheck(chkGetExPlan, false);
            chkGetExPlan->setEnabled(false);
        } else {
            cbGrpSid->setEnabled(true);
            chkGetExPlan->setEnabled(true);
        }
        chkSetSrcTab->hide();
        txtSetSrcTab->hide();
    }
    keyColor(txtFilter1);
}

void frmCapture::chkSetTmTxt_Click()
{
    s_SetTm();
    focus(txtOut);
}

void frmCapture::chkDBLink_Click()
{
    if (chkDBLink->isChecked()) {
        setBack(txtDBLink, Qt::white);
        txtDBLink->setEnabled(true);
        if (cbSrcTP->currentText() == QLatin1String("AWR")) {
            select(cbGrpSid, 0);
            cbGrpSid->setEnabled(false);
            setCheck(chkGetExPlan, false);
            chkGetExPlan->setEnabled(false);
        } else {
            cbGrpSid->setEnabled(true);
            chkGetExPlan->setEnabled(true);
        }
    } else {
        setBack(txtDBLink, buttonFace());
        txtDBLink->setEnabled(false);
        cbGrpSid->setEnabled(true);
        chkGetExPlan->setEnabled(true);
    }
    focus(txtDBLink);
}

void frmCapture::chkGetExPlan_Click()
{
    txtOut->setPlainText(CRLF + QStringLiteral("RunTime Plan이 없는 경우, Explain Plan을 구한다. (dblink 사용시에는 수집안됨.) "));
}

void frmCapture::chkGetExPlan_LostFocus() { txtOut->clear(); }

void frmCapture::chkMaxSQLCnt_Click() { focus(txtMaxSQLCnt); }

void frmCapture::txtMaxSQLCnt_LostFocus() { txtMaxSQLCnt->setText(mdProc::f_FormatNum(txtMaxSQLCnt->text().trimmed())); }

void frmCapture::txtUpdMaxExes_LostFocus() { txtUpdMaxExes->setText(mdProc::f_FormatNum(txtUpdMaxExes->text().trimmed())); }

void frmCapture::chkSetSrcTab_Click()
{
    if (chkSetSrcTab->isChecked()) {
        setBack(txtSetSrcTab, bgr(0xE0FFE0));
        txtSetSrcTab->setEnabled(true);
        focus(txtSetSrcTab);
    } else {
        setBack(txtSetSrcTab, buttonFace());
        txtSetSrcTab->setEnabled(false);
    }
}

void frmCapture::txtSetSrcTab_Click() { txtOut->setPlainText(txtSetSrcTab->toPlainText().trimmed()); }

void frmCapture::txtSetSrcTab_GotFocus()
{
    txtSetSrcTab->resize(tw(3735), tw(500));
    txtSetSrcTab->raise();
}

void frmCapture::txtSetSrcTab_LostFocus()
{
    txtSetSrcTab->resize(tw(3735), tw(315));
    if (txtSetSrcTab->toPlainText().trimmed().isEmpty()) txtSetSrcTab->setPlainText(capture::defaultSrcTabs());
    txtOut->setPlainText(txtSetSrcTab->toPlainText().trimmed());
}

void frmCapture::chkUseFt_Click() { setBack(txtFilter1, chkUseFt->isChecked() ? QColor(Qt::white) : buttonFace()); }

void frmCapture::optSqlidList_Click(int)
{
    for (QLineEdit* b : {txtSqlidTab, txtSqlidCon}) {
        setBack(b, buttonFace());
        b->setEnabled(false);
    }
    txtOut->clear();
    if (optSqlidList[0]->isChecked()) {
        focus(txtOut);
        return;
    }
    QLineEdit* box = optSqlidList[1]->isChecked() ? txtSqlidCon : txtSqlidTab;
    setBack(box, Qt::white);
    box->setEnabled(true);
    setOut(capture::sqlidConHelp(box->toolTip(), box->text()));
    focus(box);
}

void frmCapture::txtSqlidCon_Click() { setOut(capture::sqlidConHelp(txtSqlidCon->toolTip(), txtSqlidCon->text())); }

void frmCapture::txtSqlidTab_Click()
{
    const QString t = f_SetSqlidCmt();
    if (!t.isEmpty()) setOut(t);
}

// ------------------------------------------------------------------ workload

void frmCapture::cbPrjNmR_Click()
{
    auto& g = app::gv();
    cbTaskNmR->clear();
    cbExecNmR->clear();
    {
        const QSignalBlocker block(cbTaskGBR);
        cbTaskGBR->setCurrentIndex(0);
    }
    const auto cn = rep();
    const repo::Statement st = capture::tasksOfProject(g.gv_RepOwner, cbPrjNmR->currentText());
    QString err;
    auto rs = db::run(cn, st.sql, &err, st.params);
    if (!rs) {
        const qint64 n = cn ? cn->errNumber() : 0;
        mdProc::s_Msg(QStringLiteral("Get TASK_Name (TO-BE) : ") + QString::number(n) + QStringLiteral(" - ") + err);
        return;
    }
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        if (rs->value(1) == QLatin1String("ASIS")) cbTaskNmR->addItem(rs->value(0));
    if (cbTaskNmR->count() > 0) select(cbTaskNmR, 0);
}

void frmCapture::cbTaskGBR_Click()
{
    cbTaskNmR->clear();
    cbExecNmR->clear();
    const repo::Statement st = capture::tasksOfKind(app::gv().gv_RepOwner, cbPrjNmR->currentText(), cbTaskGBR->currentText());
    auto rs = db::run(rep(), st.sql, nullptr, st.params);
    if (!rs) return;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) cbTaskNmR->addItem(rs->value(0));
    if (cbTaskNmR->count() > 0) select(cbTaskNmR, 0);
}

void frmCapture::cbTaskNmR_Click()
{
    cbExecNmR->clear();
    const auto cn = rep();
    const repo::Statement st = capture::executionsOfTask(app::gv().gv_RepOwner, cbPrjNmR->currentText(),
                                                         cbTaskNmR->currentText(), cbTaskGBR->currentText());
    QString err;
    auto rs = db::run(cn, st.sql, &err, st.params);
    if (!rs) {
        const qint64 n = cn ? cn->errNumber() : 0;
        mdProc::s_Msg(QStringLiteral("Get TASK_Name (AS-IS) : ") + QString::number(n) + QStringLiteral(" - ") + err);
    } else {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            if (!rs->value(0).isEmpty()) cbExecNmR->addItem(rs->value(0));
        if (cbExecNmR->count() > 0) cbExecNmR->setCurrentIndex(0);
    }
    txtOut->setPlainText(cbTaskNmR->currentText());
}

void frmCapture::cmdAddTaskTOBE_Click() { s_AddTaskExec(QStringLiteral("TASK")); }
void frmCapture::cmdAddExeTOBE_Click() { s_AddTaskExec(QStringLiteral("EXEC")); }

void frmCapture::s_AddTaskExec(const QString& kind)
{
    auto& g = app::gv();
    const bool exec = kind == QLatin1String("EXEC");
    if (cbPrjNmR->currentIndex() < 0 || cbPrjNmR->currentText().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("유효한 PROJECT 명을 선택해야 합니다."));
        blink(cbPrjNmR);
        return;
    }
    if (exec && (cbTaskNmR->currentIndex() < 0 || cbTaskNmR->currentText().isEmpty())) {
        mdProc::s_Msg(QStringLiteral("유효한 TASK 명을 선택해야 합니다."));
        blink(cbTaskNmR);
        return;
    }
    const QString project = cbPrjNmR->currentText();
    const QString created = mdProc::f_DateToStamp(now());
    const capture::AddPrompt p = capture::addPrompt(kind, cbTaskNmR->currentText(), cbExecNmR->currentText(), created);
    QComboBox* target = exec ? cbExecNmR : cbTaskNmR;
    const QString answer = mdProc::f_Input(p.prompt, p.title, p.proposed).trimmed().toUpper();
    const QString task = exec ? cbTaskNmR->currentText().trimmed().toUpper() : answer;
    if (answer.isEmpty()) {
        mdProc::s_Msg(QStringLiteral("입력값이 없습니다."));
        return;
    }
    for (int i = 0; i < target->count(); ++i) {
        if (target->itemText(i).toUpper() != answer) continue;
        if (exec) target->setCurrentIndex(i);
        else select(target, i);
        mdProc::s_Msg(QStringLiteral("이미 존재하는 ") + p.word + QStringLiteral("명입니다."));
        blink(target);
        return;
    }
    const QString execution = exec ? answer : QString();
    if (mdProc::s_Msg(capture::addConfirmText(project, task, execution), app::MsgButtons::YesNo) != app::MsgAnswer::Yes)
        return;
    const auto cn = rep();
    if (!cn) {
        mdProc::s_Msg(p.word + QStringLiteral("항목 추가(변경) 실패! ") + db::missingConnectionText());
        return;
    }
    repo::Statement st;
    if (!exec) {
        st = repo::registerStatement(g.gv_RepOwner, {project, task, QStringLiteral("ASIS"), {}, created, QLatin1String(repo::dom::CmtReplayWindow)});
    } else if (!cbExecNmR->currentText().isEmpty() || cbExecNmR->count() > 0) {
        st = repo::registerStatement(g.gv_RepOwner, {project, task, QStringLiteral("ASIS"), answer, created, QLatin1String(repo::dom::CmtReplayWindow)});
    } else {
        const repo::Statement probe = capture::firstExecutionProbe(g.gv_RepOwner, project, task);
        if (!cn->execute(probe.sql, probe.params)) {
            const QString desc = cn->errDescription();
            cn->execute(QStringLiteral("ROLLBACK"));
            mdProc::s_Msg(QStringLiteral("'") + answer + QStringLiteral("' 작업에 대한 수행명 확인 실패! ") + desc);
            return;
        }
        st = repo::fillFirstExecutionStatement(g.gv_RepOwner, project, task, QStringLiteral("ASIS"), answer);
    }
    cn->rollbackTrans();
    cn->errors().clear();
    cn->beginTrans();
    if (!cn->execute(st.sql, st.params)) {
        const QString desc = cn->errDescription();
        cn->rollbackTrans();
        mdProc::s_Msg(p.word + QStringLiteral("항목 추가(변경) 실패! ") + desc);
        return;
    }
    if (!cn->commitTrans()) {
        const QString desc = cn->errDescription();
        cn->rollbackTrans();
        cn->errors().clear();
        mdProc::s_Msg(p.word + QStringLiteral("항목 추가(변경) 실패! (COMMIT) ") + desc);
        return;
    }
    target->addItem(answer);
    if (exec) {
        target->setCurrentIndex(target->count() - 1);
    } else {
        select(target, target->count() - 1);
        cbTaskNmR_Click();
    }
    mdProc::s_Msg(p.word + QStringLiteral("명 추가(변경)가 완료되었습니다."));
    blink(target);
    focus(cbExecNmR);
}

void frmCapture::cmdCnR1_Click()
{
    QPointer<frmCapture> self(this);
    if (app::hooks().openLoginModal) app::hooks().openLoginModal(QStringLiteral("R1"), isVisible() ? this : nullptr);
    if (!self) return;
    txtRepOwner->setText(app::gv().gv_RepOwner);
    s_SetInitVal();
    cmdGetProf_Click();
}

void frmCapture::s_CnR1()
{
    if (app::hooks().openLogin) app::hooks().openLogin(QStringLiteral("R1"), isVisible() ? this : nullptr);
}

void frmCapture::cmdRePrjNmR_Click() { frmMenu1::popPrjMan(this, QCursor::pos()); }

void frmCapture::s_SetInitVal()
{
    if (!repOpen()) return;
    app::gv().gv_AskForm = this;
    frmMenu1::instance()->mnuPrjList_Click();
    txtProfNm->setText(f_GetProfNm());
    const auto cn = rep();
    if (!cn) return;
    auto rs = cn->execute(QLatin1String(capture::InstanceSql));
    if (!rs || rs->eof()) {
        cn->errors().clear();
        return;
    }
    const int entry = capture::instanceEntry(rs->value(0));
    if (entry >= 0) select(cbInstNo, entry);
}

// ------------------------------------------------------------------ profiles

QString frmCapture::f_GetProfNm() const
{
    return capture::f_GetProfNm({cbCapTP->currentIndex(), cbCapTP->currentText(), cbPrjNmR->currentText(),
                                 cbTaskGBR->currentText(), cbTaskNmR->currentText(), cbSrcTP->currentText()});
}

void frmCapture::s_GetSetProfNm(const QString& mode)
{
    const QString name = f_GetProfNm();
    txtProfNm->setText(name);
    if (!name.isEmpty()) s_GetSetProf(mode, name);
}

void frmCapture::s_GetSetProf(const QString& modeIn, const QString& name)
{
    const QString mode = modeIn.trimmed().toUpper();
    if (mode != QLatin1String("SET") && mode != QLatin1String("GET")) return;
    const QString key = app::gv().gv_RegKey + QStringLiteral("\\Form_") + name;
    // Handlers run during the pass may delete children (a combo's popup items), so each is guarded.
    QList<QPointer<QObject>> all;
    for (QObject* o : findChildren<QObject*>()) all << o;
    for (const QPointer<QObject>& o : all) {
        if (!o) continue;
        const QString n = o->objectName();
        if (n.isEmpty()) continue;
        auto* le = qobject_cast<QLineEdit*>(o);
        auto* te = qobject_cast<QTextEdit*>(o);
        auto* ch = qobject_cast<QCheckBox*>(o);
        auto* cb = qobject_cast<QComboBox*>(o);
        auto* op = qobject_cast<QRadioButton*>(o);
        auto* dt = qobject_cast<QDateTimeEdit*>(o);
        if (le && le->echoMode() != QLineEdit::Normal) continue;
        const bool txt = n.startsWith(QLatin1String("txt")) && (le || te);
        const bool chk = n.startsWith(QLatin1String("chk")) && ch;
        const bool cbo = n.startsWith(QLatin1String("cb")) && cb;
        const bool opt = n.startsWith(QLatin1String("opt")) && op;
        const bool dp = n.startsWith(QLatin1String("dp")) && dt;
        if (!(txt || chk || cbo || opt || dp)) continue;
        if (mode == QLatin1String("SET")) {
            if (!capture::autoProfileWrites(n)) continue;
            QString v;
            if (txt) v = (le ? le->text() : te->toPlainText()).trimmed();
            else if (chk) v = QString::number(ch->isChecked() ? 1 : 0);
            else if (cbo) v = QString::number(cb->currentIndex());
            else if (opt) v = op->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
            else v = dt->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, key, n, v);
            continue;
        }
        if (!capture::autoProfileRestores(n) || opt || dp) continue;
        QString v;
        if (!mdRegistry::f_RegGet(mdRegistry::HKEY_CURRENT_USER, key, n, v)) continue;
        v = mdRegistry::f_CutNul(v);
        if (v.isEmpty()) continue;
        if (txt) {
            if (le) le->setText(v);
            else te->setPlainText(v);
        } else if (chk) {
            bool ok = false;
            const int i = v.toInt(&ok);
            if (ok) setCheck(ch, i != 0);
        } else {
            const int keep = cb->currentIndex();
            bool ok = false;
            const int i = v.toInt(&ok);
            if (ok && i >= 0 && i < cb->count()) select(cb, i);
            else cb->setCurrentIndex(keep);
        }
    }
}

void frmCapture::cmdGetProf_Click()
{
    if (txtProfNm->text().trimmed().isEmpty()) return;
    s_GetSetProfNm(QStringLiteral("GET"));
    s_GetDoidReg(true);
    s_GetFilter1Reg(true);
    setOut(CRLF + QStringLiteral("프로파일명=\"") + txtProfNm->text() + QStringLiteral("\"에 대한 ") + CRLF
           + QStringLiteral("프로파일을 가져왔습니다."));
}

void frmCapture::cmdSaveProf_Click()
{
    if (txtProfNm->text().trimmed().isEmpty()) return;
    s_GetSetProfNm(QStringLiteral("SET"));
    cmdSetDoid_Click();
    cmdSetFilter1_Click();
    const QString t = CRLF + QStringLiteral("프로파일명=\"") + txtProfNm->text() + QStringLiteral("\"에 대한 ") + CRLF
                      + QStringLiteral("프로파일이 저장되었습니다.");
    setOut(t, false);
    mdProc::s_Msg(t.mid(2));
}

void frmCapture::cmdResetProf_Click()
{
    mdProc::s_FormCtlReg(QStringLiteral("GET"), this, QStringLiteral("CP"));
    s_GetSetDefStr(QStringLiteral("DO_ID"), QStringLiteral("GET"));
    s_GetSetDefStr(QStringLiteral("FILTER"), QStringLiteral("GET"));
    const QString t = CRLF + QStringLiteral("기본(또는 최종) 프로파일 설정을 가져왔습니다.");
    txtOut->setPlainText(t);
    mdProc::s_Msg(t.mid(2));
}

void frmCapture::txtProfNm_Click() { setOut(txtProfNm->text()); }

void frmCapture::mnuSaveProfFull_Click()
{
    auto& g = app::gv();
    const QString proposed = capture::fullProfileProposal(g.gv_CapProfNm);
    const QString name = capture::fullProfileName(
        mdProc::f_Input(QStringLiteral("저장할 Capture 프로파일명을 입력하십시오.") + CRLF + CRLF + QStringLiteral("(전체 항목이 저장됩니다.)"),
                        QStringLiteral("Save Replay Profile (Full)"), proposed));
    if (name.isEmpty()) return;
    const QString q = QStringLiteral("\"") + name + QStringLiteral("\"");
    const bool exists = QFileInfo::exists(QDir(g.gv_ProfCaptureDir).filePath(name + QStringLiteral(".[FULL].prof")));
    const QString ask = exists ? q + QStringLiteral(" 프로파일명 설정이 이미 존재합니다.") + CRLF + CRLF + QStringLiteral("계속 저장하시겠습니까?")
                               : QStringLiteral("현재 Capture 설정(FULL)을") + CRLF + q + QStringLiteral(" 프로파일명으로 저장하시겠습니까?");
    if (mdProc::s_Msg(ask, app::MsgButtons::YesNo) != app::MsgAnswer::Yes) return;
    mdProc::s_ProfileFile(QStringLiteral("SET"), this, name + QStringLiteral(".[FULL]"), QStringLiteral("FULL"));
    mdProc::s_Msg(QStringLiteral(" ") + q + QStringLiteral(" 프로파일 설정((FULL)이 저장되었습니다."));
}

void frmCapture::mnuSaveProf_Click()
{
    auto& g = app::gv();
    const QString proposed = g.gv_CapProfNm.isEmpty() ? QStringLiteral("Default") : g.gv_CapProfNm;
    const QString name = capture::partialProfileName(mdProc::f_Input(QStringLiteral("저장할 Capture 프로파일명을 입력하십시오."),
                                                                       QStringLiteral("Save Replay Profile (Partial)"), proposed));
    if (name.isEmpty()) return;
    const QString q = QStringLiteral("\"") + name + QStringLiteral("\"");
    const bool exists = QFileInfo::exists(QDir(g.gv_ProfCaptureDir).filePath(name + QStringLiteral(".prof")));
    const QString ask = exists ? q + QStringLiteral(" 프로파일명 설정이 이미 존재합니다.") + CRLF + CRLF + QStringLiteral("계속 저장하시겠습니까?")
                               : QStringLiteral("현재 Capture 설정(Partial)을") + CRLF + q + QStringLiteral(" 프로파일명으로 저장하시겠습니까?");
    if (mdProc::s_Msg(ask, app::MsgButtons::YesNo) != app::MsgAnswer::Yes) return;
    mdProc::s_ProfileFile(QStringLiteral("SET"), this, name, QStringLiteral("PARTIAL"));
    mdProc::s_Msg(QStringLiteral(" ") + q + QStringLiteral(" 프로파일 설정(Partial)이 저장되었습니다."));
}

void frmCapture::mnuGetProf_Click() { mdProc::s_SelProfile(this); }

void frmCapture::mnuSaveProfTemp_Click()
{
    mdProc::s_FormCtlReg(QStringLiteral("SET"), this, QStringLiteral("CP"));
    mdProc::s_Msg(QStringLiteral("현재 설정이 임시로 저장되었습니다.") + CRLF + QStringLiteral("비정상 종료되는 경우 다시시작시 기본값으로 사용됩니다."));
}

void frmCapture::mnuGetTempProf_Click()
{
    mdProc::s_FormCtlReg(QStringLiteral("GET"), this, QStringLiteral("CP"));
    mdProc::s_Msg(QStringLiteral("마지막 임시 설정(Temporary Profile)을 가져왔습니다."));
}

void frmCapture::mnuPFOpen_Click()
{
    app::openPath(QDir(app::gv().gv_ConfigDir).filePath(QStringLiteral("10.Profiles/Capture")));
}

// ------------------------------------------------------------------ condition texts

void frmCapture::s_GetSetDefStr(const QString& kindCode, const QString& mode)
{
    const auto k = capture::condKind(kindCode);
    if (!k) return;
    const QString cfg = app::gv().gv_ConfigDir;
    const QString main = QDir(cfg).filePath(capture::defaultFileName(*k, cbSrcTP->currentText()));
    if (mode == QLatin1String("EDIT")) {
        app::editTextFile(main);
        app::editTextFile(*k == CondKind::DoId ? main : QDir(cfg).filePath(capture::notInFileName()));
        return;
    }
    if (mode != QLatin1String("GET")) return;
    const QString text = mdFile::f_ReadFile(main);
    if (*k == CondKind::DoId) {
        txtDoId->setPlainText(text);
        keyColor(txtDoId);
    } else {
        const QString notIn = mdFile::f_ReadFile(QDir(cfg).filePath(capture::notInFileName()));
        txtFilter1->setPlainText(capture::filterWithNotIn(text, notIn));
        keyColor(txtFilter1);
        QTextCursor c = txtFilter1->textCursor();
        c.setPosition(0);
        txtFilter1->setTextCursor(c);
    }
    sbCapture->showMessage(capture::defaultLoadedStatus(kindCode));
}

void frmCapture::s_GetDoidReg(bool quiet) { s_GetCondReg(int(CondKind::DoId), quiet); }
void frmCapture::s_GetFilter1Reg(bool quiet) { s_GetCondReg(int(CondKind::Filter), quiet); }

void frmCapture::s_GetCondReg(int kindIn, bool quiet)
{
    const auto k = CondKind(kindIn);
    QTextEdit* box = k == CondKind::DoId ? txtDoId : txtFilter1;
    const QString project = cbPrjNmR->currentText();
    const repo::Statement st = capture::readCondition(app::gv().gv_RepOwner, k, project, cbTaskNmR->currentText(),
                                                      cbExecNmR->currentText());
    auto rs = db::run(rep(), st.sql, nullptr, st.params);
    if (!rs) {
        if (!quiet) mdProc::s_Msg(capture::readFailedText(k, project));
        return;
    }
    if (rs->eof() || rs->isNull(0) || rs->value(0).trimmed().isEmpty()) {
        if (!quiet) mdProc::s_Msg(capture::readEmptyText(k, project));
        return;
    }
    box->setPlainText(rs->value(0));
    keyColor(box);
    if (!quiet) mdProc::s_Msg(capture::readDoneText(k, project));
    mdProc::s_BlinkCtl2(box, 100, 2);
    focus(box);
}

void frmCapture::cmdSetDoid_Click() { s_SetCond(int(CondKind::DoId)); }
void frmCapture::cmdSetFilter1_Click() { s_SetCond(int(CondKind::Filter)); }

void frmCapture::s_SetCond(int kindIn)
{
    const auto k = CondKind(kindIn);
    const QString body = boxText(k == CondKind::DoId ? txtDoId : txtFilter1);
    const QString q = QStringLiteral("\"");
    auto refuse = [&](QComboBox* cb, const QString& msg) {
        mdProc::s_Msg(msg);
        blink(cb);
        focus(cb);
    };
    if (cbPrjNmR->currentText().trimmed().isEmpty() || cbPrjNmR->currentIndex() < 0)
        return refuse(cbPrjNmR, q + lblPrjNmR->text() + q + QStringLiteral("을 선택해야 합니다."));
    if (cbTaskNmR->currentText().trimmed().isEmpty())
        return refuse(cbTaskNmR, q + lblTaskNmR->text() + q + QStringLiteral("을 지정해야 합니다."));
    if (cbExecNmR->currentText().trimmed().isEmpty())
        return refuse(cbExecNmR, q + lblExecNmR->text() + q + QStringLiteral("을 지정해야 합니다."));
    if (!capture::hasConditionText(body)) {
        mdProc::s_Msg(QStringLiteral("저장할 내용이 없습니다."));
        return;
    }
    const repo::Statement st = capture::saveCondition(app::gv().gv_RepOwner, k, cbPrjNmR->currentText(),
                                                      cbTaskNmR->currentText(), cbExecNmR->currentText(), body);
    const auto cn = rep();
    QString err;
    if (!db::run(cn, st.sql, &err, st.params)) {
        if (cn) cn->execute(QStringLiteral("rollback"));
        mdProc::s_Msg(QStringLiteral("Error : ") + err);
        return;
    }
    cn->execute(QStringLiteral("commit"));
    mdProc::s_Msg(capture::savedText(k));
}

void frmCapture::cmdGetDoid_Click()
{
    lblFOChk->setText(QStringLiteral("DO_ID"));
    mnuFo->popup(QCursor::pos());
}

void frmCapture::cmdGetFilter1_Click()
{
    lblFOChk->setText(QStringLiteral("FILTER"));
    mnuFo->popup(QCursor::pos());
}

void frmCapture::cmdEditDoid_Click() { s_GetSetDefStr(QStringLiteral("DO_ID"), QStringLiteral("EDIT")); }
void frmCapture::cmdEditFilter1_Click() { s_GetSetDefStr(QStringLiteral("FILTER"), QStringLiteral("EDIT")); }
void frmCapture::cmdGetDoidReg_Click() { s_GetDoidReg(false); }
void frmCapture::cmdGetFilter1Reg_Click() { s_GetFilter1Reg(false); }
void frmCapture::mnuGetText_Click() { s_GetSetDefStr(lblFOChk->text(), QStringLiteral("GET")); }

void frmCapture::condClick(int kindIn)
{
    const auto k = CondKind(kindIn);
    QTextEdit* box = k == CondKind::DoId ? txtDoId : txtFilter1;
    setOut(capture::conditionHelp(k, box->toPlainText()));
    app::gv().gv_ApplyTextBox = box;
}

void frmCapture::txtDoId_Click() { condClick(int(CondKind::DoId)); }
void frmCapture::txtFilter1_Click() { condClick(int(CondKind::Filter)); }

// ------------------------------------------------------------------ helper scripts

QString frmCapture::f_SetSqlidCmt() const
{
    const capture::Script s = capture::sqlidListHelp(txtRepOwner->text(), txtSqlidTab->toolTip(), txtSqlidTab->text());
    if (!s.error.isEmpty()) {
        mdProc::s_Msg(s.error);
        return {};
    }
    return s.text;
}

void frmCapture::cmdJobHelp_Click()
{
    const QString path = QDir(app::gv().gv_ConfigDir).filePath(QStringLiteral("2.Capture/dbms_scheduler.help.SQL"));
    if (!QFileInfo::exists(path)) return;
    const QString t = mdFile::f_ReadFile(path);
    if (t.trimmed().isEmpty()) return;
    showViewer(t);
}

void frmCapture::cmdViewLog_Click()
{
    if (logBusy_) return;
    if (!repOpen()) {
        cmdCnR1_Click();
        return;
    }
    const capture::Script q = capture::lastLogQuery(app::gv().gv_RepOwner);
    if (!q.error.isEmpty()) {
        mdProc::s_Msg(q.error);
        return;
    }
    setOut(q.text);
    if (chkSO->isChecked()) return;
    const auto cn = rep();
    QPointer<frmCapture> self(this);
    {
        app::BusyScope busy(logBusy_);
        if (!cn->executeAsync(capture::withoutLastLine(q.text))) {
            mdProc::s_Msg(QString::number(cn->errNumber()) + QStringLiteral(" - ") + cn->errDescription());
            return;
        }
        db::waitWhileExecuting(*cn);
    }
    if (!self) return;
    auto rs = cn->result();
    if (!rs) {
        mdProc::s_Msg(QString::number(cn->errNumber()) + QStringLiteral(" - ") + cn->errDescription());
        return;
    }
    if (rs->recordCount() == 0) {
        mdProc::s_Msg(QStringLiteral("해당되는 데이터가 없습니다."));
        return;
    }
    grid::FlexGrid* gr = fgOut->grid();
    gr->setRedraw(false);
    gr->clear();
    gr->setCols(rs->fieldCount() + 1);
    gr->setRows(int(rs->recordCount()) + 1);
    for (int c = 0; c < rs->fieldCount(); ++c) gr->setTextMatrix(0, c + 1, rs->fieldName(c));
    for (qsizetype r = 0; r < rs->recordCount(); ++r) {
        gr->setTextMatrix(int(r) + 1, 0, QString::number(r + 1));
        for (int c = 0; c < rs->fieldCount(); ++c)
            gr->setTextMatrix(int(r) + 1, c + 1, rs->cellIsNull(r, c) ? QString() : rs->cell(r, c));
    }
    const int widths[] = {450, 1800, 2000, 1700, 4500, 3000, 1200};
    for (int c = 0; c < 7 && c < gr->cols(); ++c) gr->setColWidth(c, widths[c]);
    gr->setRedraw(true);
    cmdTxtView->move(txtOut->x() + txtOut->width() - cmdTxtView->width(), txtOut->y() - cmdTxtView->height() - tw(30));
    cmdTxtView->show();
    cmdTxtView->raise();
    fgOut->setGeometry(txtOut->geometry());
    fgOut->show();
    txtOut->hide();
}

void frmCapture::cmdViewSrc_Click() { s_GetSrc(); }

void frmCapture::s_GetSrc()
{
    app::setBusy(true);
    int opt = -1;
    for (int i = 0; i < 3; ++i)
        if (optSrc[i]->isChecked()) {
            opt = i;
            break;
        }
    const QString file = capture::sourceFileFor(opt);
    QString body;
    if (!file.isEmpty())
        body = mdFile::f_ReadFile(QDir(app::gv().gv_ConfigDir).filePath(QStringLiteral("1.Setup/") + file));
    txtOut->setPlainText(capture::sourceView(file, body));
    keyColor(txtOut, true);
    focus(txtOut);
    txtOut->show();
    fgOut->hide();
    app::setBusy(false);
}

void frmCapture::mnuExpImp_Click()
{
    // The samples' passwords are settings, so none is built into the program.
    const QString p1 = app::regGet(QStringLiteral("Option"), QStringLiteral("EXPIMP_PWD1"), QStringLiteral("kqv7rm2"));
    const QString p2 = app::regGet(QStringLiteral("Option"), QStringLiteral("EXPIMP_PWD2"), QStringLiteral("tolvesk"));
    showViewer(capture::expImpScript(p1, p2));
}

bool frmCapture::f_InitPartErr()
{
    const capture::FieldCheck c = capture::f_InitPartErr(
        {cbPrjNmR->currentText(), cbTaskNmR->currentText(), cbTaskGBR->currentText(), cbExecNmR->currentText()},
        txtRepOwner->text(), cbPrjNmR->currentIndex() >= 0,
        {lblPrjNmR->text(), lblTaskNmR->text(), lblExecNmR->text(), lblRepOwner->text()});
    if (c.control.isEmpty()) return false;
    mdProc::s_Msg(c.message);
    QWidget* w = findChild<QWidget*>(c.control);
    blink(w);
    focus(w);
    return true;
}

void frmCapture::mnuManualCapture_Click()
{
    if (f_InitPartErr()) return;
    const QString path = QDir(app::gv().gv_BaseDir).filePath(QStringLiteral("Config/1.Setup/90.SQL for Manaul Extract.SQL"));
    const QString found = app::findFileNoCase(QFileInfo(path).path(), QFileInfo(path).fileName());
    if (!QFileInfo::exists(found)) {
        mdProc::s_Msg(QStringLiteral("파일이 없습니다.") + CRLF + CRLF + QDir::toNativeSeparators(path));
        return;
    }
    const QString tpl = mdFile::f_ReadFile(found, false, true);
    if (tpl.trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("파일에 담긴 내용이 없습니다.") + CRLF + CRLF + QDir::toNativeSeparators(found));
        return;
    }
    const QString owner = (srcMode() == 3 ? txtTgtOwner->text() : txtRepOwner->text()).trimmed().toUpper();
    const QString answer = mdProc::f_Input(QStringLiteral("CAPTURE 대상 AS-IS 소스 테이블명 3개를 Comma(,) 구분으로 차례로 입력해주세요."),
                                           QStringLiteral("AS-IS 소스테이블명 입력"), capture::defaultSrcTabs());
    const capture::SourceTables t = capture::parseSourceTables(answer);
    if (!t.error.isEmpty()) {
        mdProc::s_Msg(t.error);
        return;
    }
    const capture::Script s = capture::manualCaptureScript(
        tpl, {cbPrjNmR->currentText(), cbTaskNmR->currentText(), cbTaskGBR->currentText(), cbExecNmR->currentText()}, t,
        owner, mdProc::f_DateToStamp(now()));
    if (!s.error.isEmpty()) {
        mdProc::s_Msg(s.error);
        return;
    }
    showViewer(s.text);
}

void frmCapture::mnuOpenTemplate_Click()
{
    const QString file = capture::jobTemplateFor(cbDBType->currentText());
    if (file.isEmpty()) return;
    app::editTextFile(QDir(app::gv().gv_BaseDir).filePath(QStringLiteral("Config/1.Setup/") + file));
}

void frmCapture::mnuFolder_Click()
{
    app::openPath(QDir(app::gv().gv_ConfigDir).filePath(QStringLiteral("2.Capture")));
}

// ------------------------------------------------------------------ capture call and job script

namespace {
std::function<db::ConnectionPtr()>& sourceFactory()
{
    static std::function<db::ConnectionPtr()> make = [] { return db::createConnection(); };
    return make;
}
const QString kJobIntDefault = QStringLiteral("byday=mon,tue,wed,thu,fri;byhour=16,17,18,19;byminute=20,40;bysecond=0;");
} // namespace

db::ConnectionPtr& frmCapture::sourceConnection()
{
    static db::ConnectionPtr cn;
    return cn;
}

void frmCapture::setSourceFactory(std::function<db::ConnectionPtr()> make)
{
    sourceFactory() = make ? std::move(make) : [] { return db::createConnection(); };
}

QString frmCapture::configPath(const QString& relative) const
{
    return QDir(app::gv().gv_BaseDir).filePath(QStringLiteral("Config/") + relative);
}

capture::CallInput frmCapture::callInput() const
{
    capture::CallInput in;
    in.dbType = cbDBType->currentText();
    in.repOwnerBox = txtRepOwner->text();
    in.repOwner = capture::requestOwner(in.repOwnerBox);
    in.capType = cbCapTP->currentIndex();
    in.capTypeText = cbCapTP->currentText();
    in.srcTp = cbSrcTP->currentText();
    in.prjNm = cbPrjNmR->currentText();
    in.prjIndex = cbPrjNmR->currentIndex();
    in.taskNm = cbTaskNmR->currentText();
    in.taskGb = cbTaskGBR->currentText();
    in.execNm = cbExecNmR->currentText();
    in.useIid = chkUseIID->isChecked();
    in.setSrcTab = chkSetSrcTab->isVisibleTo(this) && chkSetSrcTab->isChecked();
    in.srcTabs = txtSetSrcTab->toPlainText();
    in.doId = txtDoId->toPlainText();
    in.filter1 = txtFilter1->toPlainText();
    in.useFilter1 = chkUseFt->isChecked();
    in.setTmTxt = chkSetTmTxt->isChecked();
    in.actDtText = txtActDt->text();
    in.bTmText = txtBTm->text();
    in.eTmText = txtETm->text();
    in.actDt = dpActDt->dateTime();
    in.bTm = dpBTm->dateTime();
    in.eTm = dpETm->dateTime();
    in.ordBy = cbOrdBy->currentText();
    in.ascDesc = cbAscDesc->currentText();
    in.maxSqlCnt = chkMaxSQLCnt->isChecked();
    in.maxSqlCntText = txtMaxSQLCnt->text();
    in.updMaxExes = txtUpdMaxExes->text();
    in.sqlidList = 0;
    for (int i = 0; i < optSqlidList.size(); ++i)
        if (optSqlidList[i]->isChecked()) in.sqlidList = i;
    in.sqlidCon = txtSqlidCon->text();
    in.sqlidTab = txtSqlidTab->text();
    in.plan2Run = chkPlan2Run->isChecked();
    in.bySchema = chkBySchema->isChecked();
    in.byPrjInfo = chkByPrjInfo->isChecked();
    in.byIid = chkByiid->isChecked();
    in.grpSid = cbGrpSid->currentIndex();
    in.grpSidText = cbGrpSid->currentText();
    in.incPx = chkIncPX->isChecked();
    in.exPhv0 = chkExPHV0->isChecked();
    in.dbLinkOn = chkDBLink->isChecked();
    in.dbLink = txtDBLink->text();
    in.getExPlan = chkGetExPlan->isChecked();
    in.capDop = cbCapDop->currentText();
    in.debugLvl = cbDebugLvl->currentIndex();
    in.debugLvlText = cbDebugLvl->currentText();
    in.job = chkJob->isChecked();
    in.jobNm = txtJobNm->text();
    in.instNo = cbInstNo->currentText();
    in.jobClass = txtJobClass->text();
    in.jobClassOn = chkJobClass->isChecked();
    in.jobEndOn = chkJobEndDT->isChecked();
    in.jobEnd = dpJobEndDT->dateTime();
    in.jobFreq = cbJobFreq->currentText();
    in.jobInt = txtJobInt->text();
    for (QWidget* w : std::initializer_list<QWidget*>{lblSrcTP, lblPrjNmR, lblTaskNmR, lblExecNmR, lblRepOwner, lblActDt,
                                                      lblUpdMaxExes, lblGrpSid, lblCapDop, lblDebugLvl, lblJobInt})
        in.captions.insert(w->objectName(), static_cast<QLabel*>(w)->text());
    for (QCheckBox* c : {chkMaxSQLCnt, chkDBLink, chkJobClass}) in.captions.insert(c->objectName(), c->text());
    return in;
}

void frmCapture::cmdMakeSQL_Click()
{
    auto& g = app::gv();
    const QString kept = g.gv_RepOwner;
    g.gv_RepOwner = capture::requestOwner(txtRepOwner->text());
    const QString mode = chkJob->isChecked() ? QStringLiteral("JOB") : QStringLiteral("RUN");
    const QString type = cbDBType->currentText();
    if (type == QLatin1String("ORACLE")) f_MakeSQL(mode);
    else if (type == QLatin1String("TIBERO.V5SP1") || type == QLatin1String("TIBERO.V6")) f_MakeSQLT(mode);
    g.gv_RepOwner = kept;
}

void frmCapture::cmdMakeSQL_MouseUp(Qt::MouseButton button, const QPoint& at)
{
    if (button == Qt::RightButton) mnuAction->popup(at);
}

namespace {
capture::Template readTemplate(const QString& path)
{
    capture::Template t;
    t.path = QDir::toNativeSeparators(path);
    t.exists = QFileInfo::exists(path);
    if (t.exists) t.text = mdFile::f_ReadFile(path);
    return t;
}
} // namespace

bool frmCapture::f_MakeSQL(const QString& mode)
{
    const capture::CallInput in = callInput();
    capture::Template tpl;
    if (mode == QLatin1String("JOB") && !capture::requestOwner(in.jobNm).isEmpty())
        tpl = readTemplate(configPath(QStringLiteral("1.Setup/") + capture::jobTemplateName(in.dbType)));
    const capture::CallOutcome o = in.dbType.startsWith(QLatin1String("TIBERO")) ? capture::makeTiberoCall(in, mode, tpl)
                                                                                 : capture::makeOracleCall(in, mode, tpl);
    if (!o.ok) {
        mdProc::s_Msg(o.message);
        QWidget* w = o.control.isEmpty() ? nullptr : findChild<QWidget*>(o.control);
        if (w && o.flash) blink(w);
        focus(w);
        return false;
    }
    setOut(o.text);
    txtOut->show();
    fgOut->hide();
    mdProc::s_Msg(o.message);
    mdProc::s_BlinkCtl2(txtOut, 100, 2);
    focus(txtOut);
    return true;
}

bool frmCapture::f_MakeSQLT(const QString& mode) { return f_MakeSQL(mode); }

// ------------------------------------------------------------------ job options

void frmCapture::chkJob_Click()
{
    if (chkJob->isChecked()) s_SetJobOpt();
    focus(txtJobNm);
}

void frmCapture::s_SetJobOpt()
{
    cbInstNo_Click();
    const QString t = cbDBType->currentText();
    const QList<QWidget*> opts = {chkJobEndDT, dpJobEndDT, chkJobClass, txtJobClass, cbJobFreq, lblJobInt, txtJobInt, cmdJobHelp};
    if (t == QLatin1String("ORACLE") || t == QLatin1String("TIBERO.V6")) {
        for (QWidget* w : opts) w->show();
    } else if (t == QLatin1String("TIBERO.V5SP1")) {
        setCheck(chkJobEndDT, false);
        setCheck(chkJobClass, false);
        for (QWidget* w : opts) w->hide();
    }
}

void frmCapture::cbInstNo_Click()
{
    const QString n = cbInstNo->currentText();
    txtJobClass->setText(QStringLiteral("JOB_CLASS_NODE_") + n);
    txtJobNm->setText(QStringLiteral("QXM_CAPTURE_") + n);
    txtJobNm->setCursorPosition(int(txtJobNm->text().size()));
    focus(txtJobNm);
}

void frmCapture::cbJobFreq_Click() { focus(txtJobInt); }

void frmCapture::chkJobClass_Click()
{
    txtJobClass->setEnabled(chkJobClass->isChecked());
    focus(txtJobClass);
}

void frmCapture::chkJobEndDT_Click()
{
    dpJobEndDT->setEnabled(chkJobEndDT->isChecked());
    focus(dpJobEndDT);
}

void frmCapture::txtJobNm_Click() { txtOut->setPlainText(txtJobNm->text()); }
void frmCapture::txtJobInt_Click() { txtJobNm_Click(); }

void frmCapture::txtJobInt_DblClick()
{
    if (txtJobInt->text().trimmed().isEmpty()) txtJobInt->setText(kJobIntDefault);
}

void frmCapture::cmdGetSnapDT_Click()
{
    txtSnapDT->setText(mdProc::f_DateToStamp(now()));
    focus(txtSnapDT);
}

// ------------------------------------------------------------------ on-the-fly source connection

namespace {
capture::SourceFields sourceFields(const frmCapture* w)
{
    capture::SourceFields f;
    f.dbType = w->cbDBType->currentText();
    f.user = w->txtUIDS->text();
    f.password = w->txtPWDS->text();
    f.alias = w->txtServiceS->text();
    f.ip = w->txtIPAddrS->text();
    f.port = w->txtPortS->text();
    f.sid = w->txtSidS->text();
    f.ipShown = !w->txtIPAddrS->isHidden();
    f.portShown = !w->txtPortS->isHidden();
    f.sidShown = !w->txtSidS->isHidden();
    f.sidCaption = w->lblSidS->text();
    f.provider = w->txtODBC->text();
    return f;
}
} // namespace

bool frmCapture::f_ValCheck()
{
    const capture::SourceCheck c = capture::checkSourceFields(sourceFields(this));
    if (c.ok()) return true;
    if (!c.message.isEmpty()) mdProc::s_Msg(c.message);
    QWidget* w = findChild<QWidget*>(c.control);
    blink(w);
    focus(w);
    return false;
}

void frmCapture::cmdTestS_Click()
{
    if (!f_ValCheck()) return;
    app::setBusy(true);
    db::ConnectionPtr cn = sourceFactory()();
    sourceConnection() = cn;
    const bool ok = cn && cn->open(capture::sourceConnectionText(sourceFields(this)));
    app::setBusy(false);
    const QColor back = ok ? bgr(0xD0FFD0) : QApplication::palette().color(QPalette::ToolTipBase);
    for (QWidget* w : std::initializer_list<QWidget*>{txtUIDS, txtPWDS, txtServiceS, txtIPAddrS, txtPortS, txtSidS}) setBack(w, back);
    if (ok) {
        mdProc::s_Msg(QStringLiteral("연결 성공!"));
        return;
    }
    mdProc::s_Msg(QStringLiteral("연결 실패!") + CRLF + CRLF + QString::number(cn ? cn->errNumber() : 0) + QStringLiteral(" - ")
                  + (cn ? cn->errDescription() : QStringLiteral("No database driver is available.")));
}

void frmCapture::chkLocalS_Click()
{
    if (chkLocalS->isChecked()) {
        txtServiceS->setText(QStringLiteral("(local)"));
        txtServiceS->setEnabled(false);
        focus(cmdTestS);
        return;
    }
    txtServiceS->setEnabled(true);
    focus(txtServiceS);
    if (txtServiceS->text() == QLatin1String("(local)")) txtServiceS->clear();
}

void frmCapture::chkSidS_Click() { lblSidS->setText(chkSidS->isChecked() ? QStringLiteral("SID :") : QStringLiteral("Service :")); }

void frmCapture::cmdTNSOpen_Click() { frmMenu1::instance()->mnuTNSOpen_Click(); }

// ------------------------------------------------------------------ on-the-fly panel

void frmCapture::s_SetOnTheFly()
{
    const QList<QWidget*> doIdGroup = {lblDoId, lblDoId2, cmdGetDoid, cmdEditDoid, cmdGetDoidReg, cmdSetDoid};
    auto placeTw = [](QWidget* w, int left, int width) { w->setGeometry(tw(left), w->y(), tw(width), w->height()); };
    if (optSrc[0]->isChecked()) {
        if (cbCapTP->currentText() == QLatin1String("ON THE FLY")) {
            frSrcCn->show();
            frFlyCapture->show();
            frCapture->hide();
            placeTw(txtFilter1, toTw(txtDoId->x()), 12330);
            for (QWidget* w : doIdGroup) w->hide();
            txtMask1->hide();
            txtDoId->hide();
            chkJob->hide();
        } else {
            frSrcCn->hide();
            frFlyCapture->hide();
            frCapture->show();
            placeTw(txtFilter1, 5700, 6792);
            for (QWidget* w : doIdGroup) w->show();
            // The DO_ID box of the type: Tibero shows its mask in its place.
            const bool ora = cbDBType->currentText() == QLatin1String("ORACLE");
            txtDoId->setVisible(ora);
            txtMask1->setVisible(!ora);
            chkJob->show();
        }
        txtMask2->setGeometry(txtFilter1->x(), txtMask2->y(), txtFilter1->width(), txtMask2->height());
        setLeftTw(chkUseFt, toTw(txtFilter1->x()));
        setLeftTw(lblFilter1, toTw(chkUseFt->x()) + 828);
        for (QWidget* w : std::initializer_list<QWidget*>{frSrcCn, frFlyCapture})
            w->setGeometry(frCapture->x(), w->y(), frCapture->width(), w->height());
        frSrcCn->move(frSrcCn->x(), tw(1548));
        frFlyCapture->move(frFlyCapture->x(), frSrcCn->y() + frSrcCn->height() + tw(60));
    } else if (optSrc[3]->isChecked()) {
        frSrcCn->show();
        frFlyCapture->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{frSrcCn, frFlyCapture})
            w->setGeometry(frFly->x(), w->y(), frFly->width(), w->height());
        frSrcCn->move(frSrcCn->x(), tw(915));
    } else {
        frSrcCn->hide();
        frFlyCapture->hide();
    }
}

void frmCapture::cbTargetTab_Click()
{
    const int i = cbTargetTab->currentIndex();
    const QList<QWidget*> stdOnly = {cmdSaveTabSQL, lblSnapDT, txtSnapDT, cmdGetSnapDT, cmdResetCapSQL};
    if (i == 3) {
        for (QWidget* w : stdOnly) w->hide();
        txtTargetTab->clear();
        focus(txtTargetTab);
        txtFlySQL->clear();
        return;
    }
    if (i < 0 || i > 2) return;
    const QString item = cbTargetTab->currentText();
    for (QWidget* w : stdOnly) w->show();
    txtTargetTab->setText(QStringLiteral("TMP$") + item);

    const capture::TargetDef d = capture::parseTargetDef(app::regGet(QStringLiteral("Form_CP"), QStringLiteral("CAPTURE_TAB_") + item));
    if (d.owner) txtTgtOwner->setText(*d.owner);
    if (d.table) {
        txtTargetTab->setText(*d.table);
        if (txtTargetTab->text().trimmed().isEmpty()) txtTargetTab->setText(QStringLiteral("QXM$") + item);
    }
    if (d.flag) setCheck(chkFtSQLID, *d.flag != 0);
    if (d.filterTable) txtFtSQLID->setText(*d.filterTable);

    const QString path = configPath(QStringLiteral("2.Capture/") + capture::captureSqlFileName(item));
    const QString sql = mdFile::f_ReadFile(path).trimmed();
    capture::FlyValues v;
    v.project = cbPrjNmR->currentText();
    v.task = cbTaskNmR->currentText();
    v.taskGb = cbTaskGBR->currentText();
    v.execution = cbExecNmR->currentText();
    v.user = optSrc[3]->isChecked() ? txtTgtOwner->text() : txtRepOwner->text();
    v.snap = txtSnapDT->text();
    txtFlySQL->setPlainText(capture::fillFlyPlaceholders(sql, v));
    keyColor(txtFlySQL);
}

void frmCapture::cmdSaveTabSQL_Click()
{
    auto refuse = [this](const QString& m, QWidget* w) {
        mdProc::s_Msg(m);
        blink(w);
    };
    const QString owner = txtTgtOwner->text().trimmed(), table = txtTargetTab->text().trimmed();
    QString bare = txtFlySQL->toPlainText();
    for (const char* c : {"\r", "\n", "\t", " "}) bare.remove(QLatin1String(c));
    if (owner.isEmpty()) return refuse(QStringLiteral("저장할 Target Owner명이 없습니다."), txtTgtOwner);
    if (table.isEmpty()) return refuse(QStringLiteral("저장할 Target Table명이 없습니다."), txtTargetTab);
    if (chkFtSQLID->isChecked() && txtFtSQLID->text().trimmed().isEmpty())
        return refuse(QStringLiteral("SQL_ID를 필터할 Table명이 없습니다."), txtFtSQLID);
    if (bare.isEmpty()) return refuse(QStringLiteral("저장할 SQLText가 없습니다."), txtFlySQL);
    const QString sql = txtFlySQL->toPlainText().trimmed();
    if (mdProc::s_Msg(capture::saveTargetQuestion(owner, table, sql), app::MsgButtons::YesNo, app::MsgIcon::Question)
        != app::MsgAnswer::Yes)
        return;
    const QString item = cbTargetTab->currentText();
    const QString name = QStringLiteral("CAPTURE_TAB_") + item;
    if (!app::regSet(QStringLiteral("Form_CP"), name,
                     capture::targetDefText(owner, table, chkFtSQLID->isChecked(), txtFtSQLID->text())))
        mdProc::s_Msg(QLatin1Char('"') + name + QStringLiteral("\" 설정 저장 실패."));
    const QString file = capture::captureSqlFileName(item);
    const QString path = configPath(QStringLiteral("2.Capture/") + file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!mdFile::f_WriteFile(path, sql)) {
        QFile f(path);
        mdProc::s_Msg(QLatin1Char('"') + file + QStringLiteral("\" 파일 저장 실패.") + CRLF + QString::number(int(f.error()))
                      + QStringLiteral(" - ") + f.errorString());
        return;
    }
    mdProc::s_Msg(QLatin1Char('"') + file + QStringLiteral("\" 파일이 저장되었습니다."));
}

void frmCapture::cmdResetCapSQL_Click()
{
    const QString item = cbTargetTab->currentText();
    const app::MsgAnswer a = mdProc::s_Msg(item + QStringLiteral("에 대한 초기 Default SQLText를 불러오겠습니까?"),
                                           app::MsgButtons::YesNo, app::MsgIcon::Question);
    const QString path = QDir(app::gv().gv_ConfigDir).filePath(QStringLiteral("2.Capture/") + capture::captureSqlFileName(item));
    if (!QFileInfo::exists(path)) {
        mdProc::s_Msg(QStringLiteral("Default SQLText를 찾을 수 없습니다.(파일없음)") + CRLF + CRLF + QDir::toNativeSeparators(path));
        return;
    }
    const QString text = mdFile::f_ReadFile(path);
    if (a != app::MsgAnswer::Yes) return;
    txtFlySQL->setPlainText(text);
    keyColor(txtFlySQL);
}

void frmCapture::cbCmtUnit_Click()
{
    const bool own = cbCmtUnit->currentIndex() == 4;
    setBack(txtCmtUnit, own ? QColor(Qt::white) : buttonFace());
    txtCmtUnit->setEnabled(own);
    txtCmtUnit->setVisible(own);
    if (own) focus(txtCmtUnit);
}

void frmCapture::cbFlyBatch_Click()
{
    const bool own = cbFlyBatch->currentIndex() == 5;
    setBack(txtFlyBatch, own ? QColor(Qt::white) : buttonFace());
    txtFlyBatch->setEnabled(own);
    txtFlyBatch->setVisible(own);
    if (own) focus(txtFlyBatch);
}

void frmCapture::chkFtSQLID_Click()
{
    const bool on = chkFtSQLID->isChecked();
    setBack(txtFtSQLID, on ? bgr(0xFFE0FF) : buttonFace());
    txtFtSQLID->setEnabled(on);
    if (on) focus(txtFtSQLID);
}

void frmCapture::txtFlySQL_KeyUp(int key, Qt::KeyboardModifiers shift)
{
    if ((key == Qt::Key_V && shift == Qt::ControlModifier) || key == Qt::Key_Return || key == Qt::Key_Enter) keyColor(txtFlySQL);
}

void frmCapture::txtFlySQL_LostFocus() { keyColor(txtFlySQL); }

// ------------------------------------------------------------------ on-the-fly copy

void frmCapture::setPanel(int panel, const QString& text)
{
    if (panel >= 1 && panel <= sbPanels.size()) sbPanels[panel - 1]->setText(text);
}

void frmCapture::chkFlyRun_Click()
{
    if (!chkFlyRun->isChecked()) {
        setFore(chkFlyRun, Qt::black);
        return;
    }
    // One run at a time: the copy shares the source connection.
    if (flyBusy_) return;
    if (!chkBatchRun->isChecked()) {
        s_RunOntheFly2(false);
        return;
    }
    mv_FlyStop = false;
    for (int i = 0; i < 3; ++i) {
        select(cbTargetTab, i);
        s_RunOntheFly(true);
        if (mv_FlyStop || closeAfterRun_) break;
    }
    setCheck(chkFlyRun, false);
    if (closeAfterRun_) close();
}

void frmCapture::s_RunOntheFly(bool pBatchYN) { flyRun(pBatchYN, false); }

void frmCapture::s_RunOntheFly2(bool pBatchYN)
{
    flyRun(pBatchYN, true);
    if (closeAfterRun_ && !pBatchYN) close();
}

void frmCapture::flyTidy()
{
    setCheck(chkRunStop, false);
    chkRunStop->hide();
    chkSOFly->show();
    app::setBusy(false);
    focus(txtFlySQL);
}

void frmCapture::flyEnding(bool batch)
{
    setOut(CRLF + (sbPanels.size() > 1 ? sbPanels[1]->text() : QString()) + CRLF + txtOut->toPlainText());
    if (!batch) setCheck(chkFlyRun, false);
    flyTidy();
}

void frmCapture::flyLock(bool on)
{
    if (!on) {
        for (const auto& [w, enabled] : std::as_const(flyLocked_))
            if (w) w->setEnabled(enabled);
        flyLocked_.clear();
        return;
    }
    QList<QWidget*> ws = {cbDBType, frTop, frCapture, frBottom1, frBottom2, frSrcCn, frFlyCapture, cmdMakeSQL, menuBar()};
    for (QRadioButton* o : std::as_const(optSrc)) ws << o;
    for (QObject* o : frFly->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != chkRunStop && w != chkFlyRun) ws << w;
    for (QWidget* w : ws) {
        flyLocked_.append({w, w->isEnabled()});
        w->setEnabled(false);
    }
}

void frmCapture::flyRun(bool batch, bool withColumns)
{
    if (!chkFlyRun->isChecked()) {
        setFore(chkFlyRun, Qt::black);
        flyTidy();
        return;
    }
    const QString kind = cbTargetTab->currentText();
    auto stop = [&](const QString& message, QWidget* flash, QWidget* focusTo) {
        if (!message.isEmpty()) mdProc::s_Msg(message);
        if (flash) {
            if (qobject_cast<QTextEdit*>(flash)) mdProc::s_BlinkCtl2(flash, 100, 2);
            else blink(flash);
        }
        focus(focusTo);
        mv_FlyStop = true;
        flyEnding(batch);
    };
    if (!f_ValCheck()) {
        mv_FlyStop = true;
        flyEnding(batch);
        return;
    }
    const QString owner = txtTgtOwner->text().trimmed().toUpper();
    const QString table = txtTargetTab->text().trimmed().toUpper();
    const QString filterTable = txtFtSQLID->text().trimmed();
    if (owner.isEmpty()) return stop(kind + QStringLiteral(":: Target Table의 Owner명을 지정해야 합니다."), txtTgtOwner, txtTgtOwner);
    if (table.isEmpty())
        return stop(kind + QStringLiteral(":: Capture한 데이터가 입력될 Target Table명을 지정해야 합니다."), txtTargetTab, txtTargetTab);
    if (chkFtSQLID->isChecked() && filterTable.isEmpty())
        return stop(kind + QStringLiteral(":: SQL_ID를 필터할 Table명이 없습니다."), txtFtSQLID, nullptr);
    // Owner, table and filter table go into statements by name.
    if (const QString e = repo::checkIdentifier(lblTgtOwner->text().remove(QLatin1Char(':')).trimmed(), owner); !e.isEmpty())
        return stop(kind + QStringLiteral(":: ") + e, txtTgtOwner, txtTgtOwner);
    if (const QString e = repo::checkIdentifier(lblTargetTab->text().remove(QLatin1Char(':')).trimmed(), table); !e.isEmpty())
        return stop(kind + QStringLiteral(":: ") + e, txtTargetTab, txtTargetTab);
    if (chkFtSQLID->isChecked())
        if (const QString e = repo::checkIdentifier(QStringLiteral("Filter Table"), filterTable, true); !e.isEmpty())
            return stop(kind + QStringLiteral(":: ") + e, txtFtSQLID, txtFtSQLID);
    if (txtSnapDT->text().trimmed().isEmpty()) txtSnapDT->setText(mdProc::f_DateToStamp(now()));
    QString bare = txtFlySQL->toPlainText();
    for (const char* c : {"\r", "\n", "\t"}) bare.remove(QLatin1String(c));
    if (bare.trimmed().isEmpty())
        return stop(kind + QStringLiteral(":: Source단에서 수행할 CAPTURE SQL을 지정해야 합니다."), txtFlySQL, txtFlySQL);
    QString sql = capture::normaliseFlySql(txtFlySQL->toPlainText());
    if (!capture::selectOnly(&sql)) return stop(kind + QStringLiteral(":: Source SQL은 SELECT 문이어야 합니다."), txtFlySQL, nullptr);
    int unit = 0;
    QString unitMessage;
    if (!capture::commitUnitOf(cbCmtUnit->currentIndex(), txtCmtUnit->text(), &unit, &unitMessage))
        return stop(unitMessage, txtCmtUnit, txtCmtUnit);

    capture::FlyOptions o;
    o.kind = kind;
    o.owner = owner;
    o.table = table;
    o.filterOn = chkFtSQLID->isChecked();
    o.filterTable = filterTable;
    o.statement = sql;
    o.commitUnit = unit;
    o.blockRows = capture::blockRowsOf(cbFlyBatch->currentIndex(), txtFlyBatch->text());
    o.purge = chkPurgeData->isChecked();
    o.batch = batch;
    o.withColumns = withColumns;
    o.scriptOnly = chkSOFly->isChecked();
    o.formerOut = txtOut->toPlainText();

    capture::FlyHooks h;
    const capture::SourceFields fields = sourceFields(this);
    h.openSource = [this, fields](QString* error) -> db::ConnectionPtr {
        // The copy has started: the panel waits for it, the Stop box is offered.
        setCheck(chkRunStop, false);
        chkRunStop->show();
        setFore(chkFlyRun, Qt::blue);
        flyLock(true);
        sbCapture->repaint();
        db::ConnectionPtr cn = sourceFactory()();
        sourceConnection() = cn;
        if (cn && cn->open(capture::sourceConnectionText(fields))) return cn;
        *error = cn ? cn->errDescription() : QStringLiteral("No database driver is available.");
        return nullptr;
    };
    h.status = [this](int panel, const QString& text) {
        setPanel(panel, text);
        sbCapture->repaint();
    };
    h.showOut = [this](const QString& text) { setOut(text); };
    h.stopAsked = [this] { return chkRunStop->isChecked(); };

    chkSOFly->hide();
    capture::FlyResult r;
    {
        flyBusy_ = true;
        r = capture::FlyCopy(db::cns().rep, o, h).run();
        flyBusy_ = false;
    }
    flyLock(false);
    if (r.stopped) mv_FlyStop = true;
    if (r.scriptOnlyShown || r.answeredNo) {
        setCheck(chkFlyRun, false);
        setOut(r.out);
        if (r.scriptOnlyShown) mdProc::s_BlinkCtl2(txtOut, 100, 2);
        flyTidy();
        return;
    }
    txtOut->setPlainText(r.out);
    if (r.errorText.size() <= 10000) keyColor(txtOut);
    if (!batch) setCheck(chkFlyRun, false);
    flyTidy();
}
