#include "objinfo/frmObjInfo.h"
#include "objinfo/frmObjInfoLogic.h"
#include "objinfo/mdObjInfo.h"
#include "objinfo/ObjLookup.h"

#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Widgets.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/MOD_WheelScroll.h"
#include "grid/frmGrid.h"
#include "grid/mdGrid.h"
#include "repository/RepSchema.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(grid::twipsToPx(left), grid::twipsToPx(top), grid::twipsToPx(width), grid::twipsToPx(height));
}

QLabel* hiddenLabel(QWidget* p, const char* name, const QString& text = {})
{
    auto* l = app::make<QLabel>(p, name, text);
    l->hide();
    return l;
}

QLineEdit* hiddenText(QWidget* p, const char* name, const QString& text = {})
{
    auto* t = app::make<QLineEdit>(p, name);
    t->setText(text);
    t->hide();
    return t;
}

QLabel* heading(QWidget* p, const char* name, const QString& text, int left, int top)
{
    auto* l = app::make<QLabel>(p, name, text);
    QFont f(QStringLiteral("NanumGothic"), 9);
    f.setBold(true);
    l->setFont(f);
    l->adjustSize();
    l->move(grid::twipsToPx(left), grid::twipsToPx(top));
    return l;
}

} // namespace

frmObjInfo::frmObjInfo(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmObjInfo"));
    setWindowTitle(QStringLiteral("Segment Info."));
    setAttribute(Qt::WA_DeleteOnClose);
    central_ = new QWidget(this);
    central_->installEventFilter(this);
    setCentralWidget(central_);

    lblObjType = app::make<QLabel>(central_, "lblObjType");
    lblObjType->setAutoFillBackground(true);
    place(lblObjType, 0, -60, 6915, 315);
    lblObjInfo = heading(central_, "lblObjInfo", QStringLiteral("[ Object Info ]"), 120, 30);
    lblColinfo = heading(central_, "lblColinfo", QStringLiteral("[ Column Info ]"), 120, 3570);
    lblIdxInfo = heading(central_, "lblIdxInfo", QStringLiteral("[ Index Info ]"), 120, 5700);
    lblSegInfo = heading(central_, "lblSegInfo", QStringLiteral("[ Index Cols / Sement Info ]"), 120, 7860);

    auto makeGrid = [this](const char* name, int top, int height) {
        auto* v = app::make<grid::FlexView>(central_, name);
        v->grid()->setObjectName(QLatin1String(name));
        place(v, 120, top, 6705, height);
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        return v;
    };
    fgObjInfo = makeGrid("fgObjInfo", 240, 3225);
    fgColInfo = makeGrid("fgColInfo", 3795, 1800);
    fgIdxInfo = makeGrid("fgIdxInfo", 5940, 1785);
    fgSegInfo = makeGrid("fgSegInfo", 8100, 1320);

    auto button = [this](const char* name, const QString& text, int left, int top, int width, int height) {
        auto* b = app::make<QPushButton>(central_, name, text);
        place(b, left, top, width, height);
        return b;
    };
    cmdSize = button("cmdSize", QStringLiteral("Size History"), 2910, 0, 1215, 255);
    cmdObjInfo = button("cmdObjInfo", QStringLiteral("Object Info."), 4140, 0, 1155, 255);
    cmdSegStat = button("cmdSegStat", QStringLiteral("Segment Stats"), 5310, 0, 1455, 255);
    cmdTrigger = button("cmdTrigger", QStringLiteral("Trigger"), 6780, 0, 795, 255);
    cmdConst = button("cmdConst", QStringLiteral("Constraint"), 7590, 0, 1095, 255);
    cmdTabCmt = button("cmdTabCmt", QStringLiteral("Table Comments"), 8610, 0, 1845, 255);
    cmdTableView = button("cmdTableView", QStringLiteral("Base Table Info."), 8700, 0, 1665, 255);
    cmdColDetail = button("cmdColDetail", QString(), 3720, 3510, 435, 285);
    cmdColDetail->setToolTip(QStringLiteral("View column detail as pop-up windows."));
    cmdStatsScript = button("cmdStatsScript", QStringLiteral("Get a Script for Segment Stats Collection"), 4200, 3510, 3855, 285);
    cmdHistogram = button("cmdHistogram", QStringLiteral("Column Histogram"), 8100, 3510, 2055, 285);
    cmdIndDetail = button("cmdIndDetail", QString(), 6960, 5670, 435, 285);
    cmdIndDetail->setToolTip(QStringLiteral("View index detail as pop-up windows."));
    cmdAllCols = button("cmdAllCols", QStringLiteral("All Indexed Columns List"), 7440, 5670, 2685, 285);
    cmdPartKey = button("cmdPartKey", QStringLiteral("Partition key Cols(&P)"), 2940, 7800, 2115, 315);
    cmdSegInfo = button("cmdSegInfo", QStringLiteral("Segment Info.(&S)"), 5115, 7800, 1600, 315);
    cmdSegUsage = button("cmdSegUsage", QStringLiteral("Segment Usage (&U)"), 6780, 7800, 1920, 315);
    cmdSegUsage->setEnabled(false);
    cmdLobInfo = button("cmdLobInfo", QStringLiteral("LOB Info. (&L)"), 8730, 7800, 1620, 315);
    chkSegInfo = app::make<QCheckBox>(central_, "chkSegInfo", QStringLiteral("항상 보기"));
    chkSegInfo->move(grid::twipsToPx(3240), grid::twipsToPx(8130));
    chkSegInfo->hide();

    txtID = hiddenText(central_, "txtID", QStringLiteral("0"));
    txtOwner = hiddenText(central_, "txtOwner");
    txtNAME = hiddenText(central_, "txtNAME");
    txtObjType = hiddenText(central_, "txtObjType");
    lblSubYN = hiddenLabel(central_, "lblSubYN", QStringLiteral("NO"));
    lblSegRunType = hiddenLabel(central_, "lblSegRunType", QStringLiteral("PART"));
    lblSegMode = hiddenLabel(central_, "lblSegMode");
    lblParent = hiddenLabel(central_, "lblParent");
    lblLKName = hiddenLabel(central_, "lblLKName");
    lblBaseName = app::make<QLabel>(central_, "lblBaseName");
    lblBaseName->move(grid::twipsToPx(6930), grid::twipsToPx(360));
    lblPartName = app::make<QLabel>(central_, "lblPartName");
    lblPartName->move(grid::twipsToPx(6930), grid::twipsToPx(690));
    lblSubPartName = app::make<QLabel>(central_, "lblSubPartName");
    lblSubPartName->move(grid::twipsToPx(6930), grid::twipsToPx(1020));

    sbObjInfo = app::make<QStatusBar>(this, "sbObjInfo");
    sbPanel1_ = new QLabel(sbObjInfo);
    sbPanel2_ = new QLabel(sbObjInfo);
    sbObjInfo->addWidget(sbPanel1_, 1);
    sbObjInfo->addWidget(sbPanel2_);
    setStatusBar(sbObjInfo);

    mnuSegStat = app::make<QMenu>(this, "mnuSegStat", QStringLiteral("SegStat"));
    mnuReal = app::make<QAction>(this, "mnuReal", QStringLiteral("REAL (&R)"));
    mnuLog = app::make<QAction>(this, "mnuLog", QStringLiteral("LOG (AWR/TPR) (&L)"));
    mnuSegStat->addAction(mnuReal);
    mnuSegStat->addAction(mnuLog);
    connect(mnuReal, &QAction::triggered, this, &frmObjInfo::mnuReal_Click);
    connect(mnuLog, &QAction::triggered, this, &frmObjInfo::mnuLog_Click);

    connect(cmdTabCmt, &QPushButton::clicked, this, &frmObjInfo::cmdTabCmt_Click);
    connect(cmdTableView, &QPushButton::clicked, this, &frmObjInfo::cmdTableView_Click);
    connect(fgObjInfo, &grid::FlexView::cellClicked, this, &frmObjInfo::fgObjInfo_Click);
    connect(fgObjInfo, &grid::FlexView::cellDoubleClicked, this, &frmObjInfo::fgObjInfo_DblClick);
    connect(fgSegInfo, &grid::FlexView::cellClicked, this, &frmObjInfo::fgSegInfo_Click);
    connect(fgColInfo, &grid::FlexView::cellClicked, this, &frmObjInfo::fgColInfo_Click);
    connect(fgIdxInfo, &grid::FlexView::cellClicked, this, &frmObjInfo::fgIdxInfo_Click);
    connect(fgIdxInfo, &grid::FlexView::cellDoubleClicked, this, &frmObjInfo::fgIdxInfo_DblClick);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    // Load
    for (grid::FlexView* v : {fgObjInfo, fgColInfo, fgIdxInfo, fgSegInfo}) MOD_WheelScroll::s_HookWheel(v, 1);
    hooked_ = true;
    setWindowTwips(10725, 9855);
    setWindowTwips(7000, heightTwips());
}

frmObjInfo::~frmObjInfo() { unhook(); }

void frmObjInfo::unhook()
{
    if (!hooked_) return;
    hooked_ = false;
    for (grid::FlexView* v : {fgObjInfo, fgColInfo, fgIdxInfo, fgSegInfo}) MOD_WheelScroll::s_UnhookWheel(v);
}

db::ConnectionPtr frmObjInfo::lookupConnection() const { return db.named() ? db.cn : db::cns().lastLogin; }

grid::FlexGrid* frmObjInfo::grid(grid::FlexView* v) const { return v->grid(); }

QString frmObjInfo::statusText(int panel) const { return panel == 2 ? sbPanel2_->text() : sbPanel1_->text(); }

void frmObjInfo::setFilling(bool on)
{
    filling_ = on;
    if (on) {
        disabledByFill_.clear();
        for (QPushButton* b : central_->findChildren<QPushButton*>())
            if (b->isEnabled()) {
                b->setEnabled(false);
                disabledByFill_ << b;
            }
    } else {
        for (QPushButton* b : std::as_const(disabledByFill_)) b->setEnabled(true);
        disabledByFill_.clear();
    }
}

void frmObjInfo::setEnabledAfterFill(QPushButton* b, bool on)
{
    if (!filling_) {
        b->setEnabled(on);
        return;
    }
    disabledByFill_.removeAll(b);
    if (on) disabledByFill_ << b;
}

int frmObjInfo::twTop(const QWidget* w) { return grid::pxToTwips(w->y()); }
int frmObjInfo::twHeight(const QWidget* w) { return grid::pxToTwips(w->height()); }
void frmObjInfo::setTwTop(QWidget* w, int twips) { w->move(w->x(), grid::twipsToPx(twips)); }
void frmObjInfo::setTwLeft(QWidget* w, int twips) { w->move(grid::twipsToPx(twips), w->y()); }
void frmObjInfo::setTwHeight(QWidget* w, int twips)
{
    if (twips >= 0) w->resize(w->width(), grid::twipsToPx(twips));
}
void frmObjInfo::setTwWidth(QWidget* w, int twips)
{
    if (twips >= 0) w->resize(grid::twipsToPx(twips), w->height());
}
void frmObjInfo::setWindowTwips(int width, int height) { resize(grid::twipsToPx(width), grid::twipsToPx(height)); }
void frmObjInfo::moveTwips(int top, int left) { move(grid::twipsToPx(left), grid::twipsToPx(top)); }
int frmObjInfo::widthTwips() const { return grid::pxToTwips(width()); }
int frmObjInfo::heightTwips() const { return grid::pxToTwips(height()); }
int frmObjInfo::topTwips() const { return grid::pxToTwips(y()); }
int frmObjInfo::leftTwips() const { return grid::pxToTwips(x()); }

bool frmObjInfo::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QMainWindow::event(e);
}

void frmObjInfo::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void frmObjInfo::closeEvent(QCloseEvent* e)
{
    if (filling_) {   // the driver is waiting for this window's statement
        e->ignore();
        return;
    }
    unhook();
    QMainWindow::closeEvent(e);
}

void frmObjInfo::Form_Activate()
{
    cmdSize->setEnabled(app::versionAtLeast(db.facts, 10));
    if (txtObjType->text().contains(QLatin1String("INDEX"))) {
        cmdTrigger->hide();
        cmdConst->hide();
        setTwLeft(cmdTableView, grid::pxToTwips(cmdTrigger->x()));
        setTwLeft(cmdTabCmt, grid::pxToTwips(cmdTableView->x()) + grid::pxToTwips(cmdTableView->width()) + 30);
        cmdTableView->show();
    } else {
        cmdTableView->hide();
    }
    sbPanel2_->setText(lblLKName->text());
}

void frmObjInfo::Form_Resize()
{
    if (!fgObjInfo) return;
    const objinfo::WindowSizes s =
        objinfo::resizeSizes(widthTwips(), heightTwips(), txtObjType->text(), !lblIdxInfo->isHidden());
    setTwWidth(fgObjInfo, s.objW);
    setTwWidth(fgColInfo, s.colW);
    setTwHeight(fgColInfo, s.colH);
    setTwWidth(fgIdxInfo, s.idxW);
    setTwWidth(fgSegInfo, s.segW);
    setTwHeight(fgSegInfo, s.segH);
    setTwWidth(lblObjType, s.lblObjTypeW);
}

bool frmObjInfo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == central_ && e->type() == QEvent::MouseButtonDblClick) {
        mdProc::s_Msg(lblLKName->text());
        return true;
    }
    for (grid::FlexView* v : {fgObjInfo, fgColInfo, fgIdxInfo, fgSegInfo}) {
        if (!v || (watched != v && watched != v->viewport())) continue;
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (gridKeyDown(v, k->key(), k->modifiers())) return true;
            if (v == fgColInfo && !k->text().isEmpty() && k->modifiers() == Qt::NoModifier) {
                app::gv().gv_CurGrid = v->grid();
                mdGrid::s_GridTypeAhead(1, k->text().at(0).unicode());
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            gridMouseDown(v);
            break;
        case QEvent::MouseButtonRelease:
            gridMouseUp(v, static_cast<QMouseEvent*>(e)->button());
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (v == fgColInfo && watched == v) app::gv().gv_TypeAheadText.clear();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

bool frmObjInfo::gridKeyDown(grid::FlexView* v, int key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_C && mods != Qt::NoModifier) {
        if (mods == Qt::ControlModifier) {
            app::gv().gv_CurGrid = v->grid();
            mdGrid::s_CopyGrid(-1);
        }
        return true;   // Shift+Ctrl+C and Alt+C copy nothing, here or in the view
    }
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    if (!arrow) return false;
    // The status line follows the cell that was current when the key went down.
    if (v == fgIdxInfo) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) fgIdxInfo_Click();
        else if (mods == Qt::NoModifier) sbPanel1_->setText(objinfo::cellStatusText(*v->grid(), v->grid()->row(), v->grid()->col()));
        return false;
    }
    if (mods != Qt::NoModifier) return false;
    if (v == fgColInfo) app::gv().gv_TypeAheadText.clear();
    sbPanel1_->setText(objinfo::cellStatusText(*v->grid(), v->grid()->row(), v->grid()->col()));
    return false;
}

void frmObjInfo::gridMouseDown(grid::FlexView*) { app::gv().gv_TypeAheadText.clear(); }

void frmObjInfo::gridMouseUp(grid::FlexView* v, Qt::MouseButton button)
{
    if (button != Qt::RightButton) return;
    app::gv().gv_CurGrid = nullptr;
    app::gv().gv_CurGrid = v->grid();
}

void frmObjInfo::fgObjInfo_Click()
{
    grid::FlexGrid* g = fgObjInfo->grid();
    sbPanel1_->setText(objinfo::cellStatusText(*g, g->row(), g->col()));
}

void frmObjInfo::fgSegInfo_Click()
{
    grid::FlexGrid* g = fgSegInfo->grid();
    sbPanel1_->setText(objinfo::cellStatusText(*g, g->row(), g->col()));
}

void frmObjInfo::fgColInfo_Click()
{
    grid::FlexGrid* g = fgColInfo->grid();
    sbPanel1_->setText(objinfo::cellStatusText(*g, g->row(), g->col()));
}

void frmObjInfo::fitColumn(grid::FlexView* v)
{
    grid::FlexGrid* g = v->grid();
    g->setColWidth(g->col(), objinfo::fittedColWidth(*g, g->col()));
}

void frmObjInfo::fgObjInfo_DblClick()
{
    grid::FlexGrid* g = fgObjInfo->grid();
    fitColumn(fgObjInfo);
    const int r = g->row(), c = g->col();
    const bool onLabel = g->textMatrix(r, c).trimmed() == QLatin1String("TABLE_NAME")
                         || (c > 0 && g->textMatrix(r, c - 1).trimmed() == QLatin1String("TABLE_NAME"));
    if (txtObjType->text().contains(QLatin1String("INDEX")) && onLabel) cmdTableView_Click();
}

void frmObjInfo::setBusyPointers(bool on)
{
    app::setBusy(on);
    for (grid::FlexView* v : {fgColInfo, fgIdxInfo, fgObjInfo, fgSegInfo}) {
        if (on) v->viewport()->setCursor(Qt::WaitCursor);
        else v->viewport()->unsetCursor();
    }
}

QString frmObjInfo::f_GetTabCmt(const QString& runType)
{
    const bool form = runType == QLatin1String("FORM");
    if (isVisible()) fgObjInfo->setFocus();
    QString result;
    const db::ConnectionPtr cn = lookupConnection();
    if (cn && cn->isOpen() && !cn->isExecuting()) {
        if (form) setBusyPointers(true);
        grid::FlexGrid* g = fgObjInfo->grid();
        QString owner, table;
        for (int r = 1; r <= 10 && r < g->rows(); ++r) {
            const QString label = g->textMatrix(r, 1).trimmed();
            if (label == QLatin1String("TABLE_NAME")) table = g->textMatrix(r, 2).trimmed();
            if (label == QLatin1String("OWNER")) owner = g->textMatrix(r, 2).trimmed();
        }
        const objinfo::Stmt st = objinfo::tabCommentStatement(owner, table);
        cn->errors().clear();
        const db::RecordsetPtr rs = cn->execute(st.sql(), st.params());
        if (!rs) {
            mdProc::s_Msg(QString::number(cn->errNumber()) + QStringLiteral(" : ") + cn->errDescription());
            cn->errors().clear();
        } else {
            const bool noRow = rs->eof();
            const QString cmt = noRow ? QString() : rs->value(QStringLiteral("COMMENTS"));
            if (noRow || !cmt.isEmpty() || owner != QLatin1String("SIEBEL")) {
                const QString text = cmt.isEmpty() ? QStringLiteral(" (없 음)") : cmt;
                if (form) {
                    const QString clip = objinfo::commentClipText(owner, table, text);
                    mdProc::s_SetClipboard(clip);
                    mdProc::s_Msg(clip + QStringLiteral("\r\n\r\n(클립보드로 복사됨)"));
                }
                result = text;
            } else if (const QString bad = repo::checkIdentifier(QStringLiteral("OWNER"), owner); !bad.isEmpty()) {
                mdProc::s_Msg(bad);
            } else {
                frmGrid* w = mdGrid::f_NewGridForm();
                w->cn = db.named() ? db.cn : nullptr;
                w->lblRunSQL->setText(objinfo::siebelListSql(owner, table));
                w->lblColorSelBlue->clear();
                w->lblColorSelRed->clear();
                w->lblBgColorYellow->clear();
                w->lblMode->setText(QStringLiteral("OBJINFO::") + owner + u'.' + table);
                w->cmdReRun_Click();
                grid::FlexGrid* gg = w->grid();
                gg->setColWidth(4, 3500);
                gg->setColWidth(6, 3500);
                if (!gg->textMatrix(0, 1).isEmpty()) w->showWithOwner(app::hooks().compareOwner());
                else w->close();
            }
        }
    }
    if (form) {
        repaint();
        setBusyPointers(false);
    }
    return result;
}

void frmObjInfo::cmdTabCmt_Click() { f_GetTabCmt(QStringLiteral("FORM")); }

void frmObjInfo::s_GetLowHighVal(grid::FlexView* v, const QString& dataType, const QString& owner,
                                 const QString& table, const QString& column)
{
    grid::FlexGrid* g = v->grid();
    const QString type = objinfo::lowHighType(dataType);
    const int c = g->col();
    const QString head = g->textMatrix(0, c);
    const int low = head == QLatin1String("HIGH_VALUE") ? c - 1 : c;
    const int high = head == QLatin1String("HIGH_VALUE") ? c : c + 1;
    const objinfo::Stmt st = objinfo::lowHighStatement(type, owner, table, column);
    mdFile::f_WriteFile(QDir(app::gv().gv_BaseDir).filePath(QStringLiteral("Log/Column_LOW_HIGH.sql")), st.logText() + kCrLf);
    const db::ConnectionPtr cn = lookupConnection();
    db::RecordsetPtr rs;
    if (cn) {
        cn->errors().clear();
        rs = cn->execute(st.sql(), st.params());
    }
    if (!rs) {
        const qint64 no = cn ? cn->errNumber() : 91;
        const QString desc = cn ? cn->errDescription() : db::missingConnectionText();
        mdProc::s_Msg(QString::number(no) + QStringLiteral(" - ") + desc);
        if (cn) cn->errors().clear();
        return;
    }
    if (rs->recordCount() <= 0) {
        mdProc::s_Msg(QStringLiteral("결과건수가 없습니다."));
        return;
    }
    const int r = g->row();
    // A NULL (no statistics) empties its cell rather than leaving a stale value.
    g->setTextMatrix(r, low, rs->value(0));
    g->setTextMatrix(r, high, rs->value(1));
    g->setRedraw(false);
    g->setCol(low);
    g->setCellBackColor(r, low, grid::clYellow);
    g->setCol(high);
    g->setCellBackColor(r, high, grid::clYellow);
    g->setRedraw(true);
}

void frmObjInfo::fgIdxInfo_Click()
{
    grid::FlexGrid* g = fgIdxInfo->grid();
    const int r = g->row(), c = g->col();
    const bool neverFilled = g->rows() == 2 && g->cols() == 2;
    if (!neverFilled) {
        setBusyPointers(true);
        const objinfo::IdxColForm form = objinfo::idxColForm(g->textMatrix(r, 5), db.facts.dbType);
        if (form != objinfo::IdxColForm::None) {
            const objinfo::Stmt st = objinfo::idxColStatement(form, g->textMatrix(r, 1).trimmed(), txtOwner->text(),
                                                                txtNAME->text(), g->textMatrix(r, 2), db.facts);
            mdFile::f_WriteFile(QDir(app::gv().gv_BaseDir).filePath(QStringLiteral("Log/ColInfo.sql")), st.logText() + kCrLf);
            const db::ConnectionPtr cn = lookupConnection();
            db::RecordsetPtr rs;
            if (cn) {
                cn->errors().clear();
                rs = cn->execute(st.sql(), st.params());
            }
            if (!rs) {
                mdProc::s_Msg(QString::number(cn ? cn->errNumber() : 91) + QStringLiteral(" - ")
                              + (cn ? cn->errDescription() : db::missingConnectionText()));
                if (cn) cn->errors().clear();
            } else {
                lblSegMode->setText(QStringLiteral("IDX_COL"));
                grid::FlexGrid* s = fgSegInfo->grid();
                s->setRedraw(false);
                s->clear();
                s->setSource(rs, false);
                if (rs->recordCount() == 0) s->setRows(2);
                for (int k = 1; k < s->cols(); ++k) s->setCellBackColor(0, k, grid::clButtonFace);
                for (int rr = 1; rr <= rs->recordCount(); ++rr)
                    if (rs->cell(rr - 1, 0).isEmpty()) s->setTextMatrix(rr, 0, QString());
                // The index columns stay readable beside their names: three frozen columns, one for a LOB.
                app::gv().gv_CurGrid = s;
                mdGrid::s_SetFixedCols(form == objinfo::IdxColForm::Lob ? 1 : 3);
                s->setRedraw(true);
            }
        }
    }
    sbPanel1_->setText(objinfo::cellStatusText(*g, r, c));
    g->setRedraw(false);
    const int last = g->cols() - 1;
    for (int rr = 1; rr < g->rows(); ++rr)
        if (g->cellHasBackColor(rr, 2) && g->cellBackColor(rr, 2) != grid::clWindow) {
            g->setRangeBackColor(rr, 1, rr, last, grid::clWindow);
            break;
        }
    g->setRangeBackColor(r, 1, r, last, grid::clYellow);
    g->setRow(r);
    g->setCol(c);
    g->setRedraw(true);
    app::gv().gv_CurGrid = fgSegInfo->grid();
    fgSegInfo->grid()->setRedraw(false);
    mdGrid::s_SetGridLayout();
    fgSegInfo->grid()->setRedraw(true);
    if (!neverFilled) setBusyPointers(false);
}

void frmObjInfo::fgIdxInfo_DblClick()
{
    auto& gv = app::gv();
    gv.gv_CurPlanTree = nullptr;
    grid::FlexGrid* g = fgIdxInfo->grid();
    fitColumn(fgIdxInfo);
    const int r = g->row();
    const QString owner = g->textMatrix(r, 1).trimmed();
    const QString name = g->textMatrix(r, 2).trimmed();
    // A row without an index (never filled, or a table without indexes) opens nothing.
    if (g->cols() < 3 || name.isEmpty()) return;
    setBusyPointers(true);
    auto done = qScopeGuard([this] {
        repaint();
        setBusyPointers(false);
    });
    const db::ConnectionPtr cn = lookupConnection();
    auto first = [&cn](const objinfo::Stmt& st, bool* failed) -> QString {
        *failed = true;
        if (!cn || cn->isExecuting()) return {};
        cn->errors().clear();
        const db::RecordsetPtr rs = cn->execute(st.sql(), st.params());
        if (!rs) {
            mdProc::s_Msg(QString::number(cn->errNumber()) + QStringLiteral(" : ") + cn->errDescription());
            cn->errors().clear();
            return {};
        }
        *failed = false;
        return rs->eof() ? QString() : rs->value(0);
    };
    bool failed = false;
    objinfo::Stmt part;
    part.lit(QStringLiteral("SELECT PARTITIONED FROM DBA_INDEXES WHERE OWNER =")).val(owner)
        .lit(QStringLiteral(" AND INDEX_NAME =")).val(name);
    const QString partitioned = first(part, &failed);
    if (failed) return;   // the lookup's error is shown; no window on a guess
    QString subCount;
    if (partitioned != QLatin1String("NO")) {
        objinfo::Stmt sub;
        sub.lit(QStringLiteral("SELECT SUBPARTITION_COUNT FROM DBA_IND_PARTITIONS  WHERE ")
                + (db.facts.dbType == QLatin1String("TIBERO") ? QStringLiteral("OWNER") : QStringLiteral("INDEX_OWNER"))
                + QStringLiteral(" = ")).val(owner).lit(QStringLiteral(" AND INDEX_NAME =")).val(name)
            .lit(QStringLiteral(" AND ROWNUM = 1"));
        subCount = first(sub, &failed);
        if (failed) return;
    }
    bool partKey = false;
    QString subYN = QStringLiteral("NO");
    const QString kind = objinfo::indexDrillKind(partitioned, subCount, &partKey, &subYN);

    QWidget* owner_ = app::hooks().compareOwner();
    frmObjInfo* w = objinfo::newObjForm(owner_);
    w->db = db;
    w->txtOwner->setText(owner);
    w->txtNAME->setText(name);
    gv.gv_CurObjForm = w;
    w->fgIdxInfo->hide();
    w->lblIdxInfo->hide();
    w->cmdAllCols->hide();
    w->cmdIndDetail->hide();
    setTwHeight(w->fgColInfo, int(twHeight(w->fgColInfo) * 1.8));
    for (QWidget* c : {static_cast<QWidget*>(w->fgSegInfo), static_cast<QWidget*>(w->cmdPartKey),
                       static_cast<QWidget*>(w->cmdSegInfo), static_cast<QWidget*>(w->cmdSegUsage),
                       static_cast<QWidget*>(w->lblSegInfo), static_cast<QWidget*>(w->cmdLobInfo)})
        setTwTop(c, twTop(c) - 670);
    setTwHeight(w->fgSegInfo, twHeight(w->fgSegInfo) + 670);
    w->cmdLobInfo->hide();
    w->cmdSegStat->setEnabled(app::versionAtLeast(db.facts, 9));
    w->cmdPartKey->setEnabled(partKey);
    if (partitioned != QLatin1String("NO")) w->lblSubYN->setText(subYN);
    w->txtObjType->setText(kind);
    QPointer<frmObjInfo> keep(w);
    mdProc::s_ObjInfo(w, owner, name, kind, 0, lblLKName->text(), {}, {}, {}, {});
    if (!keep) return;
    w->show();
    const QSize scr = objinfo::screenTwips();
    const objinfo::Place p = objinfo::halfScreenCascade(gv.gv_ObjTop, gv.gv_ObjLeft, scr.height());
    w->moveTwips(p.top, p.left);
    gv.gv_ObjTop = w->topTwips();
    gv.gv_ObjLeft = w->leftTwips();
    gv.gv_CurObjForm = nullptr;
}

void frmObjInfo::cmdTableView_Click()
{
    app::gv().gv_CurPlanTree = nullptr;
    grid::FlexGrid* g = fgObjInfo->grid();
    QString table, owner, indexType;
    for (int r = 1; r <= 10 && r < g->rows(); ++r) {
        const QString label = g->textMatrix(r, 1).trimmed();
        if (label == QLatin1String("TABLE_NAME")) table = g->textMatrix(r, 2).trimmed();
        if (label == QLatin1String("OWNER")) owner = g->textMatrix(r, 2).trimmed();
        if (label == QLatin1String("INDEX_TYPE")) indexType = g->textMatrix(r, 2).trimmed();
    }
    const db::ConnectionPtr cn = lookupConnection();
    if (!cn || !cn->isOpen()) return;
    QString kind = QStringLiteral("TABLE");
    if (!indexType.startsWith(QLatin1String("IOT"))) {
        objinfo::Stmt st;
        st.lit(QStringLiteral("SELECT SEGMENT_TYPE FROM DBA_SEGMENTS WHERE OWNER = ")).val(owner)
            .lit(QStringLiteral(" AND SEGMENT_NAME = ")).val(table).lit(QStringLiteral(" AND ROWNUM = 1"));
        cn->errors().clear();
        const db::RecordsetPtr rs = cn->execute(st.sql(), st.params());
        kind = rs && !rs->eof() ? rs->value(0) : QString();
        cn->errors().clear();
        if (kind == QLatin1String("TABLE PARTITION")) kind = QStringLiteral("PART_TABLE");
        else if (kind == QLatin1String("INDEX PARTITION")) kind = QStringLiteral("PART_INDEX");
    }
    const db::DbRef keep = db;
    mdProc::GetObj(QStringLiteral("REMOTE"), owner + u':' + table + u':' + kind, lblLKName->text(),
                   keep.named() ? &keep : nullptr);
}

void frmObjInfo::s_GetSegStat(const QString& mode)
{
    // TODO: segment statistics (V$SEGSTAT / DBA_HIST_SEG_STAT) come with the window's buttons.
    Q_UNUSED(mode);
}

void frmObjInfo::mnuReal_Click() { s_GetSegStat(QStringLiteral("REAL")); }
void frmObjInfo::mnuLog_Click() { s_GetSegStat(QStringLiteral("LOG")); }
