/*
 * Builds the capture window's widgets and menus in code, ties their signals to the form's handlers
 * and routes the events that are better caught raw. buildControls and buildMenus fill the member
 * pointers that connectHandlers dereferences, so both must run before it. From then on user input
 * arrives by two paths: clicks, choices and menu items come through signals, while focus changes,
 * key events, double clicks, right clicks and clicks on text fields come through eventFilter.
 * Several frames share the same area of the window, so their visibility and stacking order decide
 * what the user sees and can click.
 */
#include "capture/frmCapture.h"
#include "capture/frmCaptureLogic.h"
#include "capture/frmCaptureForm.h"

#include "app/FormState.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Launcher.h"
#include "app/CheckBoxes.h"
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
#include <QButtonGroup>
#include <QFontMetrics>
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
using namespace capture::form;

// ------------------------------------------------------------------ controls

namespace {

// A caption " [F]      [DB]" names two pairs of buttons: each pair stands right after its tag, in the
// blanks the caption leaves for it, so neither tag lies under a button.
void tagButtons(QLabel* tags, std::pair<QPushButton*, QPushButton*> file, std::pair<QPushButton*, QPushButton*> db)
{
    // Works on the caption as it is now: text and font must be final before the call, because the
    // positions come from measured text and are not updated later. The label and the four buttons
    // must share a parent, since the label's x is used directly as a base for theirs.
    const QString t = tags->text();
    const QFontMetrics fm(tags->font());
    const int gap = 2;
    // textEnd is a count of characters, not a pixel position. For a caption that starts with "
    // [F]", f is 1, so f + 3 = 4 and the measured part is " [F]"; the first button then starts gap
    // pixels after the closing bracket.
    const auto pairAfter = [&](int textEnd, std::pair<QPushButton*, QPushButton*> p) {
        p.first->move(tags->x() + fm.horizontalAdvance(t.left(textEnd)) + gap, p.first->y());
        // Uses the first button's new x, so the first move has to come before this one. Only x
        // changes; both buttons keep the y they were placed with.
        p.second->move(p.first->x() + p.first->width() + gap, p.second->y());
    };
    // Both tags must be in the caption. indexOf gives -1 for a missing one, and -1 + 3 would put
    // that pair after the second character.
    const int f = t.indexOf(QLatin1String("[F]")), d = t.indexOf(QLatin1String("[DB]"));
    pairAfter(f + 3, file);
    pairAfter(d + 4, db);
    // The label shrinks or grows to its real text width. When [DB] ends the caption, the label's
    // right edge is exactly where the second pair begins, so the two touch without overlapping.
    tags->resize(fm.horizontalAdvance(t) + gap, tags->height());
}

// One option set: a click on its selected option keeps it selected; other sets are not touched.
void exclusive(QObject* owner, const QVector<QRadioButton*>& options)
{
    // The group belongs to owner and is deleted with it, so no pointer is kept here. The buttons
    // stay owned by their parent widget, and each one's id in the group equals its index in the
    // vector.
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    for (int i = 0; i < options.size(); ++i) group->addButton(options[i], i);
}

} // namespace

// Creates each widget with an object name, positions it relative to its own parent and stores it
// in a member. Among siblings a later one lies in front of an earlier one, so the order of
// creation is also the stacking order until raise() changes it; moving a block can therefore hide
// controls or take away their clicks. The same order gives Qt's default tab order.
void frmCapture::buildControls()
{
    auto* c = new QWidget(this);
    c->setObjectName(QStringLiteral("central"));
    setCentralWidget(c);
    sbCapture = app::make<QStatusBar>(this, "sbCapture");
    setStatusBar(sbCapture);
    for (int i = 1; i <= 3; ++i) {
        // The Latin-1 buffer is a temporary that lives until the end of this statement, so the
        // name pointer is valid only during the make call.
        auto* p = app::make<QLabel>(sbCapture, QStringLiteral("sbPanel%1").arg(i).toLatin1().constData());
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        // The stretch factors are 1, 3 and 1, so the middle panel is given three fifths of the
        // shared space.
        sbCapture->addWidget(p, i == 2 ? 3 : 1);
        sbPanels << p;
    }

    // These helpers share one argument order: parent, object name, caption where there is one,
    // then left, top and width in design units. Edit fields and combo boxes have a fixed height of
    // 300; a field that needs another height has to be resized afterwards, as txtMask1 and
    // txtMask2 are.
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
        // Pasted text loses its formatting, so the SQL in these boxes stays plain text whatever it
        // was copied from.
        x->setAcceptRichText(false);
        place(x, l, tp, w, h);
        return x;
    };

    // header
    lblCnR1 = lbl(c, "lblCnR1", QStringLiteral("Repository :"), 96, 192, 1248);
    txtCnR1 = le(c, "txtCnR1", kNotConnected, 1395, 156, 2655);
    txtCnR1->setReadOnly(true);
    // This copy of the field's font is reused for the other bold captions below, so changing the
    // font of txtCnR1 before this line changes all of them.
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
    // The profile fields stand in the same header band as the database type and ODBC fields:
    // txtProfNm spans 6180 to 11445 and cbDBType 8100 to 10455. The two sets cannot be shown
    // together, and this one starts hidden.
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
    // Each row is left and width. The options must not reach into each other: the first ends at
    // 120 + 3555 = 3675 and the second starts at 3828, and the last ends at 11010 + 2940 = 13950.
    const int srcPlace[4][2] = {{120, 3555}, {3828, 2940}, {6972, 3885}, {11010, 2940}};   // the last ends inside the window
    for (int i = 0; i < 4; ++i) {
        auto* o = app::makeIndexed<QRadioButton>(c, "optSrc", i, srcCaps[i]);
        QFont f = o->font();
        f.setBold(true);
        f.setPointSizeF(11.25);
        o->setFont(f);
        // The bold caption needs more height than the design's 225: the options fill the band between
        // the header's lowest box (txtODBC, 180 + 322) and the panels below (852).
        place(o, srcPlace[i][0], 502, srcPlace[i][1], 852 - 502);
        // The position in optSrc is the option's identity: connectHandlers passes the same index
        // to optSrc_Click, so the captions and places must keep this order.
        optSrc << o;
    }
    // setChecked does not emit clicked, so optSrc_Click would not run for this default even if it
    // were already connected. Whatever depends on the chosen source has to be set up separately.
    optSrc[0]->setChecked(true);
    exclusive(this, optSrc);
    cmdMakeSQL = cmd(c, "cmdMakeSQL", QStringLiteral("Make Capture SQL"), 12780, 1056, 1455, 915);
    cmdMakeSQL->setFont(bold);
    // Made directly and not through chk, because a plain QCheckBox draws its caption without
    // wrapping it.
    chkJob = app::make<app::WrapCheckBox>(c, "chkJob", QStringLiteral("Use Job Scheduler"));
    place(chkJob, 12870, 2040, 1305, 495);   // two lines: the caption wraps

    // frTop
    frTop = app::make<QFrame>(c, "frTop");
    frTop->setAutoFillBackground(true);   // it lies over the capture frame's top
    // Covers 915 to 1503 of the central widget, inside the area of frCapture, which starts at 852.
    // The strip is free there, as the first row of frCapture is at 852 + 750 = 1602; a control
    // placed higher in frCapture would disappear behind this frame.
    place(frTop, 60, 915, 12645, 588);
    lblCapTP = lbl(frTop, "lblCapTP", QStringLiteral("* Capture Type :"), 60, 150, 1500);
    lblCapTP->setFont(bold);
    cbCapTP = cb(frTop, "cbCapTP", 1600, 120, 2800);
    // The tooltip names the parameter this choice stands for. The other capture options do the
    // same, which makes the tooltips the quickest way from a control to its parameter.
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
    // The link check box and its field start hidden as a pair, so code that offers the link has to
    // show both.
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
    // Unlike the project and task lists, this one also takes a typed name. No handler is connected
    // to it, so its current text counts only when some code reads it.
    cbExecNmR->setEditable(true);
    cbExecNmR->setToolTip(QStringLiteral("(i_exec_nm 파라미터)"));
    cmdAddExeTOBE = cmd(f, "cmdAddExeTOBE", QStringLiteral("add"), 11780, 750, 500);
    // Created with the task fields but placed in the SQL filter row, to the right of txtSqlidTab,
    // which ends at 8700 + 2000 = 10700.
    chkUseIID = chk(f, "chkUseIID", QStringLiteral("Use inst_id"), 10850, 2100, 1700);
    chkUseIID->setToolTip(QStringLiteral("Use task_name with Instance_id"));
    // Two sets of time controls share this row: one limit for last_active_time in v$sql, and a
    // begin and end pair for AWR. Each limit also exists twice, as a date picker and as a text
    // field at nearly the same place, so only one form of one set can be visible at a time.
    lblActDt = lbl(f, "lblActDt", QStringLiteral("* last_active_time 조건(v$sql) >="), 150, 1290, 2745);
    dpActDt = dp(f, "dpActDt", 2940, 1230, 1815);
    txtActDt = le(f, "txtActDt", QStringLiteral("sysdate -7"), 2940, 1215, 2325);
    lblBETm = lbl(f, "lblBETm", QStringLiteral("* begin, end_interval_time (AWR)  :"), 150, 1290, 3165);
    dpBTm = dp(f, "dpBTm", 3210, 1230, 1815);
    lblBTW = lbl(f, "lblBTW", QStringLiteral(" ~"), 5010, 1290, 225);
    dpETm = dp(f, "dpETm", 5310, 1230, 1815);
    txtBTm = le(f, "txtBTm", QStringLiteral("sysdate -7"), 3180, 1215, 2325);
    // The text fields hold Oracle date expressions, where whole numbers are days: "sysdate -7" is
    // seven days ago, and "sysdate + 1/24" is one hour from now.
    txtETm = le(f, "txtETm", QStringLiteral("sysdate + 1/24"), 5850, 1215, 2325);
    // Leaves lblActDt and dpActDt visible, so the row starts with the v$sql limit in its date
    // picker form.
    for (QWidget* w : std::initializer_list<QWidget*>{txtActDt, lblBETm, dpBTm, lblBTW, dpETm, txtBTm, txtETm}) w->hide();
    chkSetTmTxt = chk(f, "chkSetTmTxt", QStringLiteral("set by text"), 8340, 1260, 1275);
    chkSetSrcTab = chk(f, "chkSetSrcTab", QStringLiteral("Set Source Tabs"), 6675, 1260, 1740);
    txtSetSrcTab = rich(f, "txtSetSrcTab", 8460, 1230, 3735, 315);
    txtSetSrcTab->setToolTip(QStringLiteral("Set Source Name Table for SQL,BIND,PLAN (comma 구분)"));
    // The box is only one line high, and a scroll bar would take up the little room there is for
    // the text.
    txtSetSrcTab->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblGrpSid = lbl(f, "lblGrpSid", QStringLiteral("* Filtering literal SQL By :"), 150, 1700, 2500);
    lblGrpSid->setToolTip(QStringLiteral("Literal SQL 필터링을 위한 group sql_id"));
    cbGrpSid = cb(f, "cbGrpSid", 2700, 1670, 3600);
    // The colour is read from the palette once, here; a later change of the system palette does
    // not reach this box.
    setBack(cbGrpSid, QApplication::palette().color(QPalette::ToolTipBase));
    chkIncPX = chk(f, "chkIncPX", QStringLiteral("Include Parallel Query (always)"), 6500, 1700, 3000);
    chkExPHV0 = chk(f, "chkExPHV0", QStringLiteral("Except \"plan_hash_value = 0\""), 9600, 1700, 2800);
    chkExPHV0->setToolTip(QStringLiteral("(i_no_phv_zero 파라미터)"));
    // Ticked, disabled and hidden, so the user cannot change it: it acts as a fixed setting for
    // code that reads its state.
    chkExPHV0->setChecked(true);
    chkExPHV0->setEnabled(false);
    chkExPHV0->hide();
    lblSqlidList = lbl(f, "lblSqlidList", QStringLiteral("* SQL Filter :"), 150, 2100, 1200);
    const QStringList sqlidCaps = {QStringLiteral("No"), QStringLiteral("from list"), QStringLiteral("from table")};
    for (int i = 0; i < 3; ++i) {
        auto* o = app::makeIndexed<QRadioButton>(f, "optSqlidList", i, sqlidCaps[i]);
        // The step of 1120 leaves 20 between options that are 1100 wide. The last starts at 1400 +
        // 2 * 1120 = 3640 and ends at 4740, before txtSqlidCon at 4800.
        place(o, 1400 + i * 1120, 2100, 1100);
        optSqlidList << o;
    }
    optSqlidList[0]->setChecked(true);
    exclusive(this, optSqlidList);
    txtSqlidCon = le(f, "txtSqlidCon", QString(), 4800, 2070, 3800);
    txtSqlidCon->setToolTip(QStringLiteral("캡춰할 sql_id 목록 지정. 콤마구분 (예: sqlid1,sqlid2,sqlid3,..)"));
    txtSqlidTab = le(f, "txtSqlidTab", QStringLiteral("QXM$SQLID"), 8700, 2070, 2000);
    txtSqlidTab->setToolTip(QStringLiteral("캡춰할 sql_id 목록을 담고 있는 테이블명 지정. ( 예> 특정 업무나 테이블관련된 sql_id 목록 )"));
    // Matches the default "No" chosen above. It must be done by hand, because setting that default
    // by code runs no click handler.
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
    // The default contains a thousands separator. QString::toInt() rejects "1,000" and returns 0,
    // so the comma has to be removed before the text is converted; the same holds for
    // txtUpdMaxExes.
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
    // Only the project takes part in the duplicate check at first. By the two tooltips, the same
    // SQL is then collected separately for each project, but not separately for each inst_id.
    chkByPrjInfo->setChecked(true);
    chkByiid = chk(f, "chkByiid", QStringLiteral("Inst_id"), 6200, 3250, 1200);
    chkByiid->setToolTip(QStringLiteral("SQL 수집시 중복체크에 Inst_id 조건 사용 여부.(체크한 경우 inst_id별로 별도 중복 수집) (i_dup_iid 파라미터)"));
    for (QCheckBox* x : {chkByPrjInfo, chkByiid}) x->setFont(bold);

    // frCapture's top strip lies under frTop: frTop stays in front so its controls take their clicks.
    frTop->raise();

    // frBottom1
    frBottom1 = app::make<QFrame>(c, "frBottom1");
    // The frames are stacked with small gaps: frCapture ends at 852 + 3528 = 4380, this one runs
    // from 4392 to 6960, frBottom2 from 7020 to 8148, and the output starts at 8256. Making one
    // taller means moving those below it.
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
    // The left values of these four buttons, and of the four for the filter, are only provisional:
    // tagButtons replaces them below. Their top, width and height stay as given here.
    cmdGetDoid = cmd(b, "cmdGetDoid", QStringLiteral("F"), 3000, 0, 300, 285);
    cmdEditDoid = cmd(b, "cmdEditDoid", QStringLiteral("E"), 3330, 0, 300, 285);
    cmdGetDoidReg = cmd(b, "cmdGetDoidReg", QStringLiteral("G"), 4200, 0, 300, 285);
    cmdSetDoid = cmd(b, "cmdSetDoid", QStringLiteral("S"), 4530, 0, 300, 285);
    lblFilter1 = lbl(b, "lblFilter1", QStringLiteral("[ 필터 조건  &&  SQL Not In 조건 ]"), 6600, 30, 3000);
    // Stops Qt from guessing whether the caption is rich text. The label has no buddy, so both
    // ampersands are drawn as they are.
    lblFilter1->setTextFormat(Qt::PlainText);
    lblFilter2 = lbl(b, "lblFilter2", QStringLiteral(" [F]                 [DB]"), 9600, 30, 2400);
    chkUseFt = chk(b, "chkUseFt", QStringLiteral("Use"), 5700, 30, 800);
    // resize takes pixels, so the design height goes through tw. The box starts at 30, and 30 +
    // 270 = 300 is the top of txtFilter1; a taller one would reach into the text.
    chkUseFt->resize(chkUseFt->width(), tw(270));   // up to the filter box under it
    chkUseFt->setChecked(true);
    txtFilter1 = rich(b, "txtFilter1", 5700, 300, 6792, 1700);
    txtFilter1->setToolTip(QStringLiteral("Syntax for filtering (i_filter1 파라미터)"));
    cmdGetFilter1 = cmd(b, "cmdGetFilter1", QStringLiteral("F"), 9800, 0, 300, 285);
    cmdEditFilter1 = cmd(b, "cmdEditFilter1", QStringLiteral("E"), 10130, 0, 300, 285);
    cmdGetFilter1Reg = cmd(b, "cmdGetFilter1Reg", QStringLiteral("G"), 11000, 0, 300, 285);
    cmdSetFilter1 = cmd(b, "cmdSetFilter1", QStringLiteral("S"), 11330, 0, 300, 285);
    // Must follow the creation of all eight buttons and any change to the label fonts, because the
    // positions are computed once from the captions as drawn.
    tagButtons(lblDoId2, {cmdGetDoid, cmdEditDoid}, {cmdGetDoidReg, cmdSetDoid});
    tagButtons(lblFilter2, {cmdGetFilter1, cmdEditFilter1}, {cmdGetFilter1Reg, cmdSetFilter1});
    for (QPushButton* x : {cmdGetDoid, cmdGetFilter1}) x->setToolTip(tipGet);
    for (QPushButton* x : {cmdEditDoid, cmdEditFilter1}) x->setToolTip(tipEdit);
    for (QPushButton* x : {cmdGetDoidReg, cmdGetFilter1Reg}) x->setToolTip(tipGetReg);
    for (QPushButton* x : {cmdSetDoid, cmdSetFilter1}) x->setToolTip(tipSet);
    // The two masks have the same left, top and width as txtDoId and txtFilter1. Once raised to
    // the same height, a visible mask covers its text box completely, being created later, and
    // gives it a greyed look while the text underneath stays unchanged.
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
    // Starts ticked, and is independent of chkSOFly, the box with the same caption in frFly, which
    // starts cleared.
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
    // Disabled to agree with chkJobClass, which starts cleared.
    txtJobClass->setEnabled(false);
    txtJobClass->setToolTip(QStringLiteral("하나만 지정."));
    cbJobFreq = cb(j, "cbJobFreq", 120, 700, 1800);
    lblJobInt = lbl(j, "lblJobInt", QStringLiteral("* repeat_interval : "), 2000, 730, 1600);
    // An Oracle scheduler calendar string without a freq clause. It allows minutes 20 and 40 of
    // the hours 16 to 19, so eight times a day from 16:20 to 19:40, or 40 in the five weekdays.
    txtJobInt = le(j, "txtJobInt", QStringLiteral("byday=mon,tue,wed,thu,fri;byhour=16,17,18,19;byminute=20,40;bysecond=0;"), 3600, 700, 7000);
    cmdJobHelp = cmd(j, "cmdJobHelp", QStringLiteral("help"), 10700, 700, 600);
    // These four form the whole second row of the box, so they are hidden together and have to be
    // shown together.
    for (QWidget* w : std::initializer_list<QWidget*>{cbJobFreq, lblJobInt, txtJobInt, cmdJobHelp}) w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{txtJobNm, cbInstNo, txtJobClass, cbJobFreq, txtJobInt})
        setBack(w, bgr(0xD4FFD4));

    // frSrcCn
    frSrcCn = app::make<QGroupBox>(c, "frSrcCn", QStringLiteral(" [ Source DB ] "));
    // Occupies 1548 to 2280 of the central widget, where the project row of frCapture lies at
    // 1602. It is created later and so lies in front: the two are alternatives and cannot be used
    // at the same time.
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
    // The box starts in its alias form, with the direct address fields hidden. chkLocalS spans
    // 6015 to 6815 and lies across lblIPAddrS and txtIPAddrS, so it has to go when those are
    // shown.
    for (QWidget* w : std::initializer_list<QWidget*>{lblIPAddrS, txtIPAddrS, lblPortS, txtPortS, lblSidS, txtSidS, chkSidS})
        w->hide();
    cmdTestS = cmd(s, "cmdTestS", QStringLiteral("test"), 11985, 300, 600);
    cmdTestS->setToolTip(QStringLiteral("Connection Test !"));
    chkOraOLE = chk(s, "chkOraOLE", QStringLiteral("use OraOLE"), 0, 0, 1200);
    // Fixed on in the same way as chkExPHV0: the user neither sees it nor can change it.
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
    // Hidden and also disabled, so code that offers free input must undo both; showing the field
    // alone would leave it read-only. txtFlyBatch below follows the same rule.
    txtCmtUnit->hide();
    txtCmtUnit->setEnabled(false);
    lblSnapDT = lbl(y, "lblSnapDT", QStringLiteral("Snap DateTime :"), 60, 900, 1400);
    txtSnapDT = le(y, "txtSnapDT", QString(), 1500, 870, 1600);
    cmdGetSnapDT = cmd(y, "cmdGetSnapDT", QStringLiteral("Get"), 3150, 870, 500);
    cmdGetSnapDT->setToolTip(QStringLiteral("Get Current DateTime"));
    chkPurgeData = chk(y, "chkPurgeData", QStringLiteral("Purge Data before Insert."), 3800, 900, 2600);
    lblFlySQL = lbl(y, "lblFlySQL", QStringLiteral("[ Capture SQL ]  ** Only a single SELECT statement is possible. **"), 60, 1500, 6000);
    txtFlySQL = rich(y, "txtFlySQL", 60, 1900, 13000, 500);
    cmdResetCapSQL = cmd(y, "cmdResetCapSQL", QStringLiteral("reset SQL"), 6200, 1450, 1100);
    chkSOFly = chk(y, "chkSOFly", QStringLiteral("script only"), 7400, 1500, 1300);
    chkBatchRun = chk(y, "chkBatchRun", QStringLiteral("in Batch"), 8800, 1500, 1100);
    chkRunStop = chk(y, "chkRunStop", QStringLiteral("Stop !"), 10000, 1500, 1000);
    // Hidden on its own account, so it stays hidden when frFly is shown. No click handler is
    // connected to it: a tick matters only to code that reads it, and can only be made while
    // events are being processed.
    chkRunStop->hide();
    frFly->hide();
    frFly->setAutoFillBackground(true);   // laid over the source frame's lower edge: it covers what lies under it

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
    // This frame and frGetProf overlap each other, from 8076 to 8955, as well as other areas of
    // the window. Both start hidden, and showing one in its design place needs the others out of
    // the way.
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
    // The grid has exactly the geometry of txtOut, so the two take turns as the output view. The
    // text view is the one visible at the start.
    place(fgOut, 36, 8256, 14196, 2688);
    fgOut->hide();
    cmdTxtView = cmd(c, "cmdTxtView", QStringLiteral("text 화면 전환"), 0, 0, 1305, 315);
    cmdTxtView->hide();

    for (QWidget* w : std::initializer_list<QWidget*>{cmdRePrjNmR, cmdCnR1}) w->setContextMenuPolicy(Qt::NoContextMenu);
    // eventFilter opens the form's own popup when the right button is released on these boxes;
    // without this line the standard edit menu of QTextEdit would appear as well.
    for (QWidget* w : std::initializer_list<QWidget*>{txtOut, txtDoId, txtFilter1}) w->setContextMenuPolicy(Qt::NoContextMenu);
    // The source options stand over the frames below them, whose tops reach into their larger captions.
    for (QRadioButton* o : optSrc) o->raise();
}

// Adds the menu bar entries and one free popup, and stores each action in a member. Nothing is
// connected here: the actions do nothing until connectHandlers has run.
void frmCapture::buildMenus()
{
    QMenuBar* bar = menuBar();
    // An action placed directly in the bar, without a menu of its own, so a click on it triggers
    // at once.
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
    // A disabled action is never triggered by a click or a key, so mnuUseSimple_Click stays out of
    // reach of the user until some code enables the action. The tick set above does not trigger it
    // either.
    mnuUseSimple->setEnabled(false);
    mnuOpenTemplate = item(mnuAction, "mnuOpenTemplate", QStringLiteral("Open Template File for Capture Script"));
    mnuAction->addSeparator();
    mnuExpImp = item(mnuAction, "mnuExpImp", QStringLiteral("Get a  Script for 'Export/Import'"));
    mnuAction->addSeparator();
    mnuManualCapture = item(mnuAction, "mnuManualCapture", QStringLiteral("Get a Script for Manual Capture ..."));

    mnuProf = bar->addMenu(QStringLiteral("&Profiles"));
    mnuProf->setObjectName(QStringLiteral("mnuProf"));
    mnuSaveProf = item(mnuProf, "mnuSaveProf", QStringLiteral("Save Named Profile (Partial) (&S)"));
    // Starts disabled, so only the full save and the temporary save can be chosen at first.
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
    // The object name differs from the menu's title in the case of its last letter, and lookups by
    // object name are case-sensitive. The form is the parent and deletes the menu.
    mnuFo->setObjectName(QStringLiteral("mnuFo"));
    mnuGetText = item(mnuFo, "mnuGetText", QStringLiteral("파일 내용 가져오기"));
    mnuFolder = item(mnuFo, "mnuFolder", QStringLiteral("폴더 열기"));
}

// Connects the controls to their handlers and installs the event filter. It must run once only: a
// second call would add every connection again, and one click would then run its handler twice.
// The chosen signals come from user actions, so filling a list or ticking a box by code runs no
// handler; code that does so must call the handler itself if it wants the effect.
void frmCapture::connectHandlers()
{
    auto click = [this](QPushButton* b, void (frmCapture::*m)()) { connect(b, &QPushButton::clicked, this, m); };
    // activated is sent for each choice the user makes, even of the item that is already current,
    // so these handlers must cope with an unchanged value.
    auto act = [this](QComboBox* cb, void (frmCapture::*m)()) { connect(cb, &QComboBox::activated, this, m); };
    // clicked arrives after the box has changed, so a handler that asks isChecked() gets the new
    // state.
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
    // The index is captured by value, so each option keeps its own number after the loop. A click
    // on the option already selected still emits clicked and runs optSrc_Click again with the same
    // index.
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
    // Also watched by eventFilter, which sees the mouse release before the button does: for a left
    // click cmdMakeSQL_MouseUp runs first and cmdMakeSQL_Click after it. Pressing the button from
    // the keyboard runs only the click handler.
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
    // These two belong to the popup mnuFo and are connected like the others, so it does not matter
    // where the popup is opened.
    menu(mnuGetText, &frmCapture::mnuGetText_Click);
    menu(mnuFolder, &frmCapture::mnuFolder_Click);

    // A widget tested in eventFilter must also be in this list, or its branch there is never
    // reached.
    for (QWidget* w : std::initializer_list<QWidget*>{cbCapTP, chkGetExPlan, txtMaxSQLCnt, txtUpdMaxExes, txtSetSrcTab,
                                                      txtDoId, txtFilter1, txtSqlidCon, txtSqlidTab, txtProfNm, txtOut,
                                                      cmdCnR1, cmdMakeSQL, txtJobNm, txtJobInt, txtFlySQL})
        w->installEventFilter(this);
    // A QTextEdit receives keys and focus itself, but the mouse goes to its viewport, so both need
    // the filter. The cast is unchecked: only QTextEdit widgets may be added to this list.
    for (QWidget* w : std::initializer_list<QWidget*>{txtSetSrcTab, txtDoId, txtFilter1, txtOut, txtFlySQL})
        static_cast<QTextEdit*>(w)->viewport()->installEventFilter(this);
}

// Sees the events of the watched widgets before the widgets do and calls the matching handler. The
// event then goes on to its widget as usual, so typing, selecting and pressing still work; Escape
// in txtSetSrcTab is the one exception, and it is swallowed.
bool frmCapture::eventFilter(QObject* o, QEvent* e)
{
    // Accepts a text box or its viewport, so mouse tests work for QTextEdit. For a line edit or
    // button the cast gives null and only the direct comparison counts.
    auto is = [o](QWidget* w) {
        if (o == w) return true;
        auto* te = qobject_cast<QTextEdit*>(w);
        return te && o == te->viewport();
    };
    switch (e->type()) {
    // Qt also sends this when a popup opens or the window loses activation, so these handlers can
    // run although the user has not moved to another field. The SQL boxes go through keyColor
    // here, when they are left, and not after each key.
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
            // The mask drops other modifier bits, such as the one for the numeric keypad: Ctrl
            // with a keypad key is passed on as Ctrl alone. The release comes after the press has
            // been handled, so the handler sees the edited text.
            txtFlySQL_KeyUp(ke->key(), ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A double click arrives as press, release, double click and release. txtJobInt_Click
        // therefore runs before this handler and once more after it, and the two must not undo
        // each other's work.
        if (o == txtJobInt) txtJobInt_DblClick();
        break;
    case QEvent::FocusIn:
        if (o == txtSetSrcTab) txtSetSrcTab_GotFocus();
        break;
    case QEvent::KeyPress:
        // Escape leaves the field for the output box, and true keeps the key from the editor. The
        // change of focus passes through this filter too, so txtSetSrcTab_LostFocus still runs.
        if (o == txtSetSrcTab && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            focus(txtOut);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        // Screen coordinates, because the popups open at a point on the screen, while the event's
        // own position is relative to whichever widget or viewport received it.
        const QPoint at = me->globalPosition().toPoint();
        // Tested before the buttons are told apart, because the handler is given the button and
        // deals with each kind itself. The break lets the release go on to the push button, which
        // then emits clicked for the left one.
        if (o == cmdMakeSQL) {
            cmdMakeSQL_MouseUp(me->button(), at);
            break;
        }
        // The right button ends here even when no popup matches, so it never counts as a click on
        // a field.
        if (me->button() == Qt::RightButton) {
            if (o == cmdCnR1) frmMenu1::popDisCn(QStringLiteral("R1"), at);
            else if (is(txtDoId)) frmMenu1::popTxtOut(this, txtDoId, at);
            else if (is(txtFilter1)) frmMenu1::popTxtOut(this, txtFilter1, at);
            else if (is(txtOut)) frmMenu1::popTxtOut(this, txtOut, at);
            break;
        }
        if (me->button() != Qt::LeftButton) break;
        // Text boxes need is() because their releases come from the viewport, while line edits
        // receive theirs directly. A release also ends a selection made by dragging, so these
        // click handlers run after the user has marked text as well.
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
    // Reached by all events except the swallowed Escape. The base class decides whether the event
    // goes on; returning true here instead would leave the watched widgets without input.
    return QMainWindow::eventFilter(o, e);
}
