/*
 * Runs one SQL statement and shows its rows in a grid, with an optional text pane that details the
 * clicked row. Callers put the statement, mode and highlight lists into hidden widgets, then call
 * cmdReRun_Click, which picks a connection, waits for the result, fills the grid and applies the
 * colours. Later clicks read the same hidden fields and may run a second statement for the text
 * pane. The wheel hook set at construction has to come off before the grid dies, so both closing
 * and destruction remove it.
 */
#include "grid/frmGrid.h"
#include "grid/FlexView.h"
#include "grid/MOD_WheelScroll.h"
#include "grid/TextServices.h"
#include "grid/frmGridLogic.h"
#include "grid/mdGrid.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/WaitHold.h"
#include "app/Widgets.h"
#include "app/WindowTeardown.h"
#include "app/mdProc.h"
#include "db/Connections.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// ADO's text when a statement returned no open result set
const QString kClosedText = QStringLiteral("Operation is not allowed when the object is closed.");
constexpr qint64 kClosedNumber = 3704;
// No connection behind the mode
constexpr qint64 kNoObjectNumber = 91;

// A zero back sets no style sheet. The labels serve as storage: the widget stays hidden and its
// text is the value.
QLabel* hiddenLabel(QWidget* p, const char* name, grid::Colour back = 0)
{
    auto* l = app::make<QLabel>(p, name);
    if (back) l->setStyleSheet(QStringLiteral("background-color: %1;").arg(grid::toQColor(back).name()));
    l->hide();
    return l;
}

} // namespace

frmGrid::frmGrid(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmGrid"));
    // Closing frees the window, so it has to live on the heap and the pointer must not be used
    // after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Grid Output"));
    central_ = new QWidget(this);
    setCentralWidget(central_);

    cmdReRun = app::make<QPushButton>(central_, "cmdReRun", QStringLiteral("&ReRun"));
    chkVertical = app::make<QCheckBox>(central_, "chkVertical", QStringLiteral("결과 세로 보기"));
    chkAutoColAlign = app::make<QCheckBox>(central_, "chkAutoColAlign", QStringLiteral("컬럼 넓이 자동 조정"));
    chkAutoColAlign->setChecked(true);
    chkAutoColAlign->setEnabled(false);
    chkRunVertical = app::make<QCheckBox>(central_, "chkRunVertical", QStringLiteral("세로수행"));
    chkRunVertical->hide();
    // Checked before toggled is connected further down, so chkGridFull_Click does not run while
    // the grid and text box are still missing.
    chkGridFull = app::make<QCheckBox>(central_, "chkGridFull", QStringLiteral("Grid Full"));
    chkGridFull->setChecked(true);
    chkGridFull->hide();
    fgGridOut = app::make<grid::FlexView>(central_, "fgGridOut");
    txtGrid = app::make<QTextEdit>(central_, "txtGrid");
    txtGrid->hide();
    sbGrid = app::make<QStatusBar>(this, "sbGrid");
    sbPanel1_ = new QLabel(sbGrid);
    sbPanel1_->setObjectName(QStringLiteral("sbGridPanel1"));
    sbGrid->addWidget(sbPanel1_, 1);
    setStatusBar(sbGrid);

    txtID = app::make<QLineEdit>(central_, "txtID", QStringLiteral("0"));
    txtID->hide();
    // The texts of these labels are request data; the colour and sum labels hold lists separated
    // by "@". Their own background colours take no part in colouring the grid.
    lblRunSQL = hiddenLabel(central_, "lblRunSQL");
    lblMode = hiddenLabel(central_, "lblMode");
    lblColorSelBlue = hiddenLabel(central_, "lblColorSelBlue", 0xFFC0C0);
    lblColorSelRed = hiddenLabel(central_, "lblColorSelRed", 0xC0C0FF);
    lblBgColorYellow = hiddenLabel(central_, "lblBgColorYellow", 0xFFFF);
    lblColSumValue = hiddenLabel(central_, "lblColSumValue", 0xFFFFC0);
    lbltxtOut = hiddenLabel(central_, "lbltxtOut");
    lblOutSQL = hiddenLabel(central_, "lblOutSQL");
    lblGridOut = hiddenLabel(central_, "lblGridOut");
    lblGridOut->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    lblGridHL = hiddenLabel(central_, "lblGridHL", 0xFFC0FF);

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuSEdit = mnuFile->addAction(QStringLiteral("SQL 수정(&E)"));
    mnuSEdit->setObjectName(QStringLiteral("mnuSEdit"));
    mnuFile->addSeparator();
    mnuFmFactorInit = mnuFile->addAction(QStringLiteral("폼 위치 Factor 초기화"));
    mnuFmFactorInit->setObjectName(QStringLiteral("mnuFmFactorInit"));

    placeTwips(cmdReRun, 120, 60, 975, 315);
    placeTwips(chkVertical, 1260, 120, 1725, 225);   // up to the check box beside it
    placeTwips(chkAutoColAlign, 3000, 120, 2055, 225);
    placeTwips(fgGridOut, 120, 420, 12675, 3705);
    placeTwips(txtGrid, 120, 4260, 12705, 2895);

    connect(cmdReRun, &QPushButton::clicked, this, &frmGrid::cmdReRun_Click);
    connect(chkGridFull, &QCheckBox::toggled, this, &frmGrid::chkGridFull_Click);
    connect(fgGridOut, &grid::FlexView::cellClicked, this, &frmGrid::fgGridOut_Click);
    connect(fgGridOut, &grid::FlexView::cellDoubleClicked, this, &frmGrid::fgGridOut_DblClick);
    connect(mnuSEdit, &QAction::triggered, this, &frmGrid::mnuSEdit_Click);
    connect(mnuFmFactorInit, &QAction::triggered, this, &frmGrid::mnuFmFactorInit_Click);
    // Keys arrive at a view but mouse events at its viewport, and the frozen part is a view of its
    // own, so four objects need the filter.
    fgGridOut->installEventFilter(this);
    fgGridOut->frozenView()->installEventFilter(this);
    fgGridOut->viewport()->installEventFilter(this);
    fgGridOut->frozenView()->viewport()->installEventFilter(this);

    resize(grid::twipsToPx(13065), grid::twipsToPx(7665));
    Form_Load();
}

frmGrid::~frmGrid()
{
    app::detachControls(this);
    // The grid still exists here, since child widgets are freed later by the base class
    // destructor. After a normal close hooked_ is false and this does nothing.
    unhook();
}

grid::FlexGrid* frmGrid::grid() const { return fgGridOut->grid(); }

QString frmGrid::statusText() const { return sbPanel1_->text(); }

void frmGrid::showWithOwner(QWidget* owner)
{
    // setParent without flags would turn the window into an embedded child, so Qt::Window is
    // passed along. Reparenting also hides the widget, which makes the show below necessary, and
    // from then on the owner frees this window with itself.
    if (owner && parentWidget() != owner) setParent(owner, windowFlags() | Qt::Window);
    show();
    raise();
}

void frmGrid::keepAboveBottom()
{
    auto* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const int top = grid::keepAboveBottom(grid::pxToTwips(y()), grid::pxToTwips(height()),
                                          grid::pxToTwips(s->geometry().height()));
    move(x(), grid::twipsToPx(top));
}

void frmGrid::placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(grid::twipsToPx(left), grid::twipsToPx(top), grid::twipsToPx(width), grid::twipsToPx(height));
}

void frmGrid::Form_Load()
{
    MOD_WheelScroll::s_HookWheel(fgGridOut, 1);
    hooked_ = true;
    auto& gv = app::gv();
    // The counter is global, so successive windows step down and to the right. cascadePlace hands
    // back the value to store: the same one, or 0 when this position ran past the screen.
    ++gv.gv_FmFactor;
    QSize screen(1920, 1080);
    if (auto* s = QGuiApplication::primaryScreen()) screen = s->geometry().size();
    const grid::Placement p = grid::cascadePlace(gv.gv_FmFactor, grid::pxToTwips(width()), grid::pxToTwips(height()),
                                                 grid::pxToTwips(screen.width()), grid::pxToTwips(screen.height()));
    move(grid::twipsToPx(p.left), grid::twipsToPx(p.top));
    gv.gv_FmFactor = p.factor;
}

void frmGrid::unhook()
{
    if (!hooked_) return;
    hooked_ = false;
    MOD_WheelScroll::s_UnhookWheel(fgGridOut);
}

void frmGrid::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

// The layout counts in outer sizes, title bar and borders included; the frame is known once shown.
QSize frmGrid::outerTwips() const
{
    const QRect outer = frameGeometry();
    return {grid::pxToTwips(std::max(outer.width(), width())), grid::pxToTwips(std::max(outer.height(), height()))};
}

void frmGrid::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    // The frame's size may become known after the first layout. Comparing its height with the one
    // last used lays out again in that case and skips the work on an ordinary drag.
    if (frameGeometry().height() != laidOutFrameH_) Form_Resize();
}

void frmGrid::Form_Resize()
{
    laidOutFrameH_ = frameGeometry().height();
    const QSize outer = outerTwips();
    // isHidden tells whether the text box itself was hidden; isVisible would also be false while
    // the window is not yet shown. A negative size means "leave as it is".
    const grid::FormSizes s = grid::resizeSizes(outer.width(), outer.height(), !txtGrid->isHidden());
    if (s.gridW >= 0) fgGridOut->resize(grid::twipsToPx(s.gridW), fgGridOut->height());
    if (s.txtW >= 0) txtGrid->resize(grid::twipsToPx(s.txtW), txtGrid->height());
    if (s.gridH >= 0) fgGridOut->resize(fgGridOut->width(), grid::twipsToPx(s.gridH));
    if (s.txtH >= 0) txtGrid->resize(txtGrid->width(), grid::twipsToPx(s.txtH));
}

void frmGrid::chkGridFull_Click()
{
    const int gridTop = grid::pxToTwips(fgGridOut->y());
    const grid::FormSizes s = grid::gridFullSizes(chkGridFull->isChecked(), outerTwips().height(), gridTop);
    fgGridOut->resize(fgGridOut->width(), grid::twipsToPx(s.gridH));
    if (chkGridFull->isChecked()) {
        txtGrid->hide();
        return;
    }
    txtGrid->setGeometry(txtGrid->x(), grid::twipsToPx(s.txtTop), txtGrid->width(), grid::twipsToPx(s.txtH));
    txtGrid->show();
}

void frmGrid::mnuFmFactorInit_Click()
{
    // The next window counts up to 1 first and so lands at left 2300, top 2150 in twips, not at
    // 2000, 2000.
    app::gv().gv_FmFactor = 0;
    mdProc::s_Msg(QStringLiteral("gv_FmFactor 폼 위치 변수가 0으로 초기화 되었습니다."));
}

void frmGrid::cmdReRun_Click()
{
    const app::OneRun run(this, "cmdReRun_Click");
    if (run.refused()) return;
    // A close during the wait drops the result; the window is freed once this run has returned.
    app::WaitHold hold(this);
    // Runs on each return below. Locals die in reverse order, so hold can still be asked whether
    // the window exists, and the clean-up is done before run ends.
    auto finish = qScopeGuard([&] {
        if (hold.window()) finishRun();
        else app::setBusy(false);   // freed by a plain delete meanwhile: the pointer comes back anyway
    });
    auto& gv = app::gv();
    const QString sql = lblRunSQL->text();
    if (sql.isEmpty()) {
        mdProc::s_Msg(QStringLiteral("수행할 SQL이 없습니다."));
        return;
    }
    const QString mode = lblMode->text();
    auto report = [&gv](const grid::RunFailure& f) {
        if (!f.allTextLine.isEmpty()) gv.gv_SQLAllText.prepend(f.allTextLine);
        mdProc::s_Msg(f.message);
    };
    const grid::ConnRole role = grid::connectionForMode(mode);
    // The local cn hides the member even inside its own initialiser, hence this->cn. The role is
    // still needed with a named connection, as it shapes the messages.
    const db::ConnectionPtr cn = this->cn                         ? this->cn
                                 : role == grid::ConnRole::AsIs       ? db::cns().asis
                                 : role == grid::ConnRole::Repository ? db::cns().rep
                                                                       : db::cns().objInfo;
    if (!cn) {
        report(grid::generalFailure(mode, kNoObjectNumber, db::missingConnectionText()));
        return;
    }
    // The connection may be busy with another window's run. Leaving before errors() is cleared or
    // anything is started keeps that run's state intact.
    if (cn->isExecuting()) {
        mdProc::s_Msg(QStringLiteral("연결에서 다른 SQL이 수행 중입니다. 수행이 끝난 뒤 다시 실행하십시오."));
        return;
    }
    cmdReRun->setEnabled(false);
    app::setBusy(true);
    if (role != grid::ConnRole::AsIs) cn->errors().clear();
    // The window can be closed or deleted during the wait, so from here on hold has to be asked
    // before a member is touched.
    if (cn->executeAsync(sql)) db::waitWhileExecuting(*cn);
    // The window object is gone, so even grid() would read freed memory. The guard then resets
    // just the busy pointer.
    if (!hold.window()) return;
    if (hold.gone()) {   // the user closed the window, or its owner, meanwhile: its result is dropped
        cn->errors().clear();
        return;
    }

    if (!cn->errors().isEmpty()) {
        report(grid::providerFailure(role, mode, cn->errDescription()));
        cn->errors().clear();
        return;
    }
    const db::RecordsetPtr rs = cn->result();
    if (!rs || !rs->isOpen()) {
        report(grid::generalFailure(mode, kClosedNumber, kClosedText));
        return;
    }
    grid::FlexGrid* g = grid();
    // Failed runs have returned by now, which leaves the former result on display after an error.
    // From here on it is replaced.
    g->setRedraw(false);
    g->clear();
    g->setRows(2);
    g->setCols(2);
    const bool vertical = chkVertical->isChecked();
    // Records the layout this result was filled with. Clicks read this copy, since the user may
    // change chkVertical without running again.
    chkRunVertical->setChecked(vertical);
    if (rs->recordCount() < 1) {
        if (const QString msg = grid::noRowMessage(mode, gv.gv_CurSqlId); !msg.isEmpty()) mdProc::s_Msg(msg);
        return;
    }
    grid::fillGrid(*g, rs, vertical);
    s_SetEnv();
    if (vertical) {
        // setEnv ended by turning drawing on, so it goes off again for the second pass.
        // statsHighlight may return without turning it on; finishRun does so afterwards.
        g->setRedraw(false);
        grid::statsHighlight(*g, gv.gv_CurPhv, gv.gv_CurCno);
    }
}

void frmGrid::finishRun()
{
    grid::FlexGrid* g = grid();
    g->setBackColor(grid::clWindow);
    g->setRedraw(true);
    g->refresh();
    app::setBusy(false);
    cmdReRun->setEnabled(true);
}

void frmGrid::s_SetEnv()
{
    const bool vertical = chkVertical->isChecked();
    grid::setEnv(*grid(), vertical,
                 {lblColorSelBlue->text(), lblColorSelRed->text(), lblBgColorYellow->text(), lblColSumValue->text()});
    if (!vertical) app::gv().gv_CurGrid = grid();
}

void frmGrid::fgGridOut_Click()
{
    grid::FlexGrid* g = grid();
    const int r = g->row(), c = g->col();
    if (const QString st = grid::clickStatusText(*g, r, c, chkRunVertical->isChecked()); !st.isEmpty())
        sbPanel1_->setText(st);
    if (txtGrid->isHidden()) return;

    QString last;
    QString text = grid::textOutValues(*g, r, lbltxtOut->text(), &last);
    if (!lblOutSQL->text().trimmed().isEmpty()) {
        const QString sql = grid::expandOutSql(*g, r, lblOutSQL->text());
        const db::ConnectionPtr cn = this->cn ? this->cn : db::cns().lastLogin;
        // These defaults describe a missing connection and are printed when cn is null; a real
        // attempt overwrites them.
        db::RecordsetPtr rs;
        qint64 errNo = kNoObjectNumber;
        QString errText = db::missingConnectionText();
        if (cn) {
            rs = cn->execute(sql);
            errNo = cn->errNumber();
            errText = cn->errDescription();
        }
        if (!last.isEmpty()) text += kCrLf + QString(48, u'-') + kCrLf + kCrLf;
        if (!rs) text += QStringLiteral("에러발생 : ") + QString::number(errNo) + QStringLiteral(" : ") + errText + kCrLf;
        else if (rs->isOpen() && rs->recordCount() >= 1) text += grid::textTable(*rs);
    }
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(8);
    txtGrid->setFont(f);
    QString shown = text + kCrLf;
    shown.replace(kCrLf, QStringLiteral("\n"));
    txtGrid->setPlainText(shown);
    // Calling an empty std::function throws, hence the test. Colouring comes after setPlainText
    // because that replaces the whole content.
    if (grid::textServices().keyColor) grid::textServices().keyColor(txtGrid);

    g->setRedraw(false);
    const int last_ = g->cols() - 1;
    // The earlier mark is recognised by yellow in column 2, so no row number is kept. Row r is
    // skipped as it is painted right after.
    for (int rr = 1; rr < g->rows(); ++rr)
        if (rr != r && g->cellBackColor(rr, 2) == grid::clYellow) g->setRangeBackColor(rr, 1, rr, last_, grid::clWindow);
    g->setRangeBackColor(r, 1, r, last_, grid::clYellow);
    g->setRedraw(true);
}

void frmGrid::fgGridOut_DblClick()
{
    grid::FlexGrid* g = grid();
    const int r = g->row(), c = g->col();
    const QString bind = QStringLiteral("BIND_DATA");
    // The heading stands in row 0 of a normal grid and in column 0 of a transposed one, so both
    // are tested.
    if (g->textMatrix(r, 0) == bind || g->textMatrix(0, c) == bind) {
        const auto& ts = grid::textServices();
        const QString table = ts.getBindVal ? ts.getBindVal(g->textMatrix(r, c)) : QString();
        if (ts.showLog) ts.showLog(table, true, nullptr);
        return;
    }
    g->setColWidth(c, mdGrid::fitColWidth(*g, c));
}

bool frmGrid::fgGridOut_KeyDown(int key, Qt::KeyboardModifiers shift)
{
    shift &= ~Qt::KeypadModifier;
    if (key == Qt::Key_C && shift == Qt::ControlModifier) {
        app::gv().gv_CurGrid = grid();
        mdGrid::s_CopyGrid(0);
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) fgGridOut_Click();
    // False lets an arrow key go on to the view, which still has to move the current cell.
    return false;
}

void frmGrid::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

bool frmGrid::eventFilter(QObject* watched, QEvent* e)
{
    const bool inViewport = watched == fgGridOut->viewport() || watched == fgGridOut->frozenView()->viewport();
    if (inViewport && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QTableView* v = watched == fgGridOut->viewport() ? static_cast<QTableView*>(fgGridOut)
                                                               : fgGridOut->frozenView();
        const QModelIndex ix = v->indexAt(m->position().toPoint());
        if (m->button() == Qt::LeftButton && e->type() == QEvent::MouseButtonPress) {
            // A press in an empty area stores an invalid index, so its release starts nothing
            // here.
            pressIndex_ = ix;
        } else if (m->button() == Qt::LeftButton && pressIndex_.isValid() && ix != pressIndex_) {
            // A drag ends without the view's click; the click action still runs, once the view has
            // moved the current cell to where the drag ended.
            pressIndex_ = QPersistentModelIndex();
            // With this as context object, the call is dropped if the window is destroyed before
            // the event loop gets to it.
            QTimer::singleShot(0, this, &frmGrid::fgGridOut_Click);
        }
    }
    if (e->type() == QEvent::KeyPress && (watched == fgGridOut || watched == fgGridOut->frozenView())) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The window sees keys first.
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        return fgGridOut_KeyDown(k->key(), k->modifiers());
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmGrid::closeEvent(QCloseEvent* e)
{
    // The window may be freed well after this, once a run in progress has returned, so the hook
    // goes now.
    unhook();
    e->accept();
}

void frmGrid::mnuSEdit_Click()
{
    // Shown only: the window keeps its own statement, which "&ReRun" runs again.
    if (const auto& show = grid::textServices().showLog) show(lblRunSQL->text(), false, this);
}
