/*
 * Runs the capture manager window from its first load to its close, and switches whole groups of
 * controls when the capture type, the database type or the simple form changes. A change made from
 * code goes through select, setCheck or setOpt, which block the Qt signal and then run the
 * control's handler by name through app::runHandler. Form_Load fills the lists first, then settles
 * project and database type, and then reads the saved control values, because those are kept under
 * a tag built from the database type. closeEvent writes them back under the same kind of tag,
 * unless a log or a copy is still busy. Text box and grid share one output area, so one is hidden
 * while the other shows.
 */
#include "capture/frmCapture.h"
#include "capture/frmCaptureLogic.h"
#include "capture/frmCaptureForm.h"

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
using namespace capture::form;

namespace {

// Holds the program's one window in a guarded pointer. It turns null by itself when the closed
// window is deleted, so the next instance() builds a new one instead of returning a dead address.
QPointer<frmCapture>& one()
{
    static QPointer<frmCapture> w;
    return w;
}

} // namespace

frmCapture* frmCapture::existing() { return one(); }

frmCapture* frmCapture::instance()
{
    if (!one()) {
        // The pointer is stored before the load starts, so code that calls instance() or
        // existing() during Form_Load gets this window and does not create a second one.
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
        // Half of the free space goes on each side: a frame 800 high in an area 1040 high starts
        // 120 below its top. The frame size is used, so title bar and borders count. When the
        // window is as large as the area or larger, the difference is not positive and the old
        // coordinate stays.
        const int top = (r.height() - w->frameGeometry().height()) / 2;
        const int left = (r.width() - w->frameGeometry().width()) / 2;
        w->move(left > 0 ? r.left() + left : w->x(), top > 0 ? r.top() + top : w->y());
    }
    w->show();
    // Form_Load lowers this flag at its end, so it is raised again for the initial values and
    // lowered straight after them.
    app::gv().gv_InitQuiet = true;
    w->s_SetInitVal();
    app::gv().gv_InitQuiet = false;
}

frmCapture::frmCapture(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmCapture"));
    // An accepted close deletes the object, so a plain pointer to this window must not be kept
    // across a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("::SQL Capture : SQL / Plan / Bind ::"));
    resize(tw(14310), tw(11385));
    // The controls must exist before their handlers are connected, and Form_Load relies on all
    // three steps being done.
    buildControls();
    buildMenus();
    connectHandlers();
}

frmCapture::~frmCapture()
{
    // Undoes the hook set in Form_Load. The grid is a child of this window and is still alive
    // here, since Qt deletes children later, in the base class destructor.
    MOD_WheelScroll::s_UnhookWheel(fgOut);
}

// ------------------------------------------------------------------ helpers

void frmCapture::select(QComboBox* cb, int index)
{
    // An index outside the list is ignored, -1 included, so this cannot clear a selection. It also
    // lets a handler select in a box that has not been filled yet without effect.
    if (!cb || index < 0 || index >= cb->count()) return;
    {
        // The block ends with the inner braces, before the handler is run. Without it a connected
        // change signal could run the same handler a second time.
        const QSignalBlocker block(cb);
        cb->setCurrentIndex(index);
    }
    // The handler runs even when the index was already the current one, so a list can be selected
    // again just to refresh what depends on it. It is found by object name, so renaming a control
    // breaks the call.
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
    // Read before the button is set, since afterwards the answer would be lost. Choosing the
    // button that is already on runs no handler.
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
    // A hidden or disabled control is passed over, so handlers that run during the load, before
    // the window shows, do not move the focus.
    if (w && w->isVisible() && w->isEnabled()) w->setFocus();
}

void frmCapture::blink(QWidget* w) { mdProc::s_BlinkCtl(w, 100, 2); }

bool frmCapture::repOpen() const
{
    const auto cn = rep();
    return cn && cn->isOpen();
}

// With index 1 selected the tag is "CP1". The saved control values are kept under it, so
// reordering the database types would attach saved values to the wrong type.
QString frmCapture::dbTypeTag() const { return QStringLiteral("CP") + QString::number(cbDBType->currentIndex()); }

int frmCapture::srcMode() const
{
    for (int i = 0; i < optSrc.size(); ++i)
        if (optSrc[i]->isChecked()) return i;
    return -1;
}

// Asks for the grid's own hidden flag, not whether it is on screen, so the answer also holds while
// the whole window is hidden or minimised.
bool frmCapture::isGridView() const { return !fgOut->isHidden(); }

void frmCapture::showViewer(const QString& text) { frmLOG::s_ShowText(text, frmLOG::Style::KeyColor, this); }

// ------------------------------------------------------------------ window

void frmCapture::Form_Load()
{
    auto& g = app::gv();
    // These flags stay up for the whole load and come down in its last lines. A return added in
    // between would leave the program in its loading and quiet state.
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
    // The copy panel starts 30 units below the source box and takes the rest of the 7155 units:
    // with a source box of 1500 it is 5625 high, so its lower edge lines up with the plan and
    // profile frames.
    frFly->setGeometry(frCapture->x() + tw(60), frSrcCn->y() + frSrcCn->height() + tw(30), frCapture->width() + tw(1390),
                       tw(7155) - (frSrcCn->height() + tw(30)));

    s_SetControlVal();

    // The list is requested only while it is still empty. gv_AskForm is set first to name this
    // window as the one asking.
    if (cbPrjNmR->count() == 0) {
        g.gv_AskForm = this;
        frmMenu1::instance()->mnuPrjList_Click();
    }
    if (cbPrjNmR->count() > 0) select(cbPrjNmR, 0);
    if (txtRepOwner->text().trimmed().isEmpty()) txtRepOwner->setText(g.gv_RepOwner);
    // A negative index means the type is not in the list; the first entry, chosen in
    // s_SetControlVal, then stays.
    if (const int i = capture::dbTypeIndexFor(g.gv_DBType); i >= 0) select(cbDBType, i);
    // Must follow the choice of the database type, because the tag holds its index; read earlier,
    // it would bring the values of another type.
    mdProc::s_FormCtlReg(QStringLiteral("GET"), this, dbTypeTag());
    s_GetSetDefStr(QStringLiteral("DO_ID"), QStringLiteral("GET"));
    s_GetSetDefStr(QStringLiteral("FILTER"), QStringLiteral("GET"));
    lblProfNm->clear();
    chkOraOLE->setChecked(true);
    txtProfNm->setText(f_GetProfNm());
    // The handlers are called directly, since setOpt does nothing for a button that is already on.
    // s_RunSimple runs only for mode 0: its simple form selects mode 0 and would undo a restored
    // mode 1 or 2.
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
    // Fills a list with its signals blocked and then makes the first choice through select, so the
    // handler runs once on the complete list. A negative sel leaves nothing chosen and runs no
    // handler. The index is reset explicitly because Qt selects the first item when an empty box
    // is filled.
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
    // cbDBType_Click already runs here, while the lists below are still empty. What it selects in
    // them falls out at the range check in select, and their own fills set the defaults.
    fill(cbDBType, capture::dbTypes(), 0);
    fill(cbTaskGBR, {QStringLiteral("AS-IS"), QStringLiteral("TO-BE")}, 0);
    fill(cbCapTP, capture::captureTypes(), 0);
    fill(cbSrcTP, {QStringLiteral("REAL"), QStringLiteral("AWR")}, 0);

    const QDateTime t = now();
    // Seconds are dropped: at 14:37:52 the ranges start at 14:37:00 seven days earlier and the end
    // time is 15:37:00. The clock comes from now, which can be replaced.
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
    // Starts at 0, so index and value are the same here; in the instance list below, index 0
    // stands for 1.
    for (int i = 0; i <= 20; ++i) dop << QString::number(i);
    fill(cbCapDop, dop, 0);
    fill(cbDebugLvl, capture::debugLevels(), 2);
    QStringList inst;
    for (int i = 1; i <= 8; ++i) inst << QString::number(i);
    // Left without a choice on purpose of the -1; Form_Activate selects the first entry when the
    // window is activated.
    fill(cbInstNo, inst, -1);
    dpJobEndDT->setDateTime(minute.addDays(1));
    fill(cbJobFreq,
         {QStringLiteral("freq=daily;"), QStringLiteral("freq=hourly;"), QStringLiteral("freq=minutely;"),
          QStringLiteral("freq=secondly;"), QStringLiteral("freq=weekly;"), QStringLiteral("freq=monthly;"),
          QStringLiteral("freq=yearly;")},
         0);
    fill(cbTargetTab, {QStringLiteral("SQL"), QStringLiteral("SQL_BIND"), QStringLiteral("SQL_PLAN"), QStringLiteral("[사용자 지정..]")}, 0);
    // Index 3, "At the End", is preselected: one commit when the copy ends.
    fill(cbCmtUnit, {QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000"), QStringLiteral("At the End"),
                     QStringLiteral("[사용자 지정..]")},
         3);
    // Index 1 is preselected, 200 rows a block, the same number that blockRowsOf gives for an
    // unusable typed value.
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
    // The text shown doubles as the memory of the last repository state. Only when it differs from
    // the main window's text is the project list requested again, so merely switching windows does
    // not reload it.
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
    // A resize can arrive before buildControls has made the output box.
    if (!txtOut) return;
    const QSize outer = frameGeometry().size();
    const int h = toTw(outer.height()), w = toTw(outer.width());
    // Above the threshold the box takes what the fixed parts leave: a height of 12000 gives 12000
    // - 8445 - 1140 = 2415 units. At or below it the box keeps its size. The frame is measured,
    // title bar included, and the result is at least one pixel.
    if (h > 11355) txtOut->resize(txtOut->width(), std::max(tw(h - 8445 - 1140), 1));
    if (w > 14430) txtOut->resize(std::max(tw(w - 360), 1), txtOut->height());
    // The grid takes the very rectangle of the text box, so switching between them moves nothing.
    fgOut->setGeometry(txtOut->geometry());
}

void frmCapture::closeEvent(QCloseEvent* e)
{
    // The close is refused and not remembered: it has to be asked for again once the log work is
    // over.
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
    // Reached only when the close goes through, and before the window is deleted, while the
    // controls can still be read.
    mdProc::s_FormCtlReg(QStringLiteral("SET"), this, dbTypeTag());
    QMainWindow::closeEvent(e);
}

void frmCapture::cbCapTP_Click()
{
    const QList<QWidget*> step1 = {lblActDt, lblBETm, chkMaxSQLCnt, lblDoId, lblFilter1, chkSetTmTxt,
                                   txtActDt, txtBTm, txtETm, txtMaxSQLCnt, txtDoId, txtFilter1};
    const QList<QWidget*> boxes = {txtActDt, txtBTm, txtETm, txtMaxSQLCnt, txtDoId, txtFilter1};
    // Everything is first put back to enabled and white, and the branches below then take away
    // what their type does not use. So no branch has to undo the one before it.
    for (QWidget* w : step1) w->setEnabled(true);
    for (QWidget* w : boxes) setBack(w, Qt::white);
    chkUseFt->show();

    const QString t = cbCapTP->currentText();
    // A type without a help text leaves the output box as it is.
    if (const auto help = capture::captureTypeHelp(t)) txtOut->setPlainText(*help);
    if (t == QLatin1String("CAPTURE_SQL")) {
        lblUpdMaxExes->setEnabled(false);
        txtUpdMaxExes->setEnabled(false);
        setBack(txtUpdMaxExes, buttonFace());
        // The filter box stays enabled here; its colour alone shows whether the filter is in use.
        setBack(txtFilter1, chkUseFt->isChecked() ? QColor(Qt::white) : buttonFace());
    } else if (t == QLatin1String("UPDATE_STATS")) {
        lblUpdMaxExes->setEnabled(true);
        txtUpdMaxExes->setEnabled(true);
        setBack(txtUpdMaxExes, Qt::white);
        for (QWidget* w : step1) w->setEnabled(false);
        for (QWidget* w : boxes) setBack(w, buttonFace());
        chkUseFt->hide();
    } else if (t == QLatin1String("CAPTURE_SQL + UPDATE_STATS")) {
        // The combined type needs both groups, so the capture fields keep the state set at the top
        // and the update limit is opened as well.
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
    // With the two Oracle modes hidden, the fourth button moves left into their place.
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
        // For the other types each option is locked and also set to a fixed value, since a
        // disabled control still holds its last choice. select and setCheck are used so that
        // dependent controls follow.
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
        // The two condition boxes give way to the mask boxes; the Oracle branch swaps them back.
        txtDoId->hide();
        txtFilter1->hide();
        txtMask1->show();
        txtMask2->show();
    }
    s_SetJobOpt();
    // Read after the fixed choices above and under the new type's tag. In the other order the
    // defaults would overwrite the values just read.
    mdProc::s_FormCtlReg(QStringLiteral("GET"), this, dbTypeTag());
    s_GetSetDefStr(QStringLiteral("DO_ID"), QStringLiteral("GET"));
    s_GetSetDefStr(QStringLiteral("FILTER"), QStringLiteral("GET"));
    // The word "(local)" belongs to the ticked local box; left behind without the tick it would be
    // taken for a service name.
    if (!chkLocalS->isChecked() && txtServiceS->text() == QLatin1String("(local)")) txtServiceS->clear();
    focus(txtOut);
}

void frmCapture::cbDebugLvl_Click()
{
    const int i = cbDebugLvl->currentIndex();
    if (i < 0) return;
    const bool fourth = i == 3;
    txtOut->setPlainText(capture::debugLevelHelp(cbDebugLvl->currentText(), fourth));
    // The message box appears only on a visible window, so choosing the level from code during a
    // load does not interrupt it.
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
    // A ticked item means the full set of controls and an unticked one the reduced set, the
    // reverse of what the name suggests.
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
    // Goes back to the first choice in both forms, so a choice made earlier does not stay in force
    // behind hidden buttons.
    setOpt(optSqlidList, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{txtSqlidCon, txtSqlidTab, chkMaxSQLCnt, txtMaxSQLCnt, lblUpdMaxExes,
                                                      txtUpdMaxExes, chkPlan2Run, chkBySchema, lblDupChk, chkByPrjInfo,
                                                      chkByiid})
        w->setVisible(adv);
    // The reduced form works with source mode 0 only. optSrc_Click runs here just when another
    // mode was selected.
    if (!adv) setOpt(optSrc, 0);
}
