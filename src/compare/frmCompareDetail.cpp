// Row detail of the compare window: the build of its lower half (list, plan, SQL, bind, hint and
// output panes, status bar), bind and hint panes, the two plan panes and their comparison, Advanced
// Compare, the row information script and the view options.
#include "compare/frmCompare.h"
#include "compare/ProfileMaker.h"

#include "app/CheckBoxes.h"
#include "app/Globals.h"
#include "app/Launcher.h"
#include "app/Text.h"
#include "app/Widgets.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "compare/BindEditor.h"
#include "compare/PlanCompare.h"
#include "compare/RowDetail.h"
#include "compare/frmBind.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/FormWidgets.h"
#include "plan/PlanSql.h"
#include "repository/frmMenu1.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/mdSQL.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Reads binds, outline hints and plans for the current row in gv_CmpRow and spreads them over the
// panes, the logs and the fields the file makers use. buildDetail has to run before wireDetail,
// which connects the widgets it made. The two main readers work in two modes: "CLICK" fills the
// panes and logs, any other mode fills the mv_Out fields and notes failures in rowReadFails_.
// Statements go through runQuery, so a failed read and an empty one stay distinguishable. Plan
// options redraw through showPlans without reading the plans again.
const QString CRLF = QStringLiteral("\r\n");

using grid::form::at;
using grid::form::button;
using grid::form::check;
using grid::form::edit;
using grid::form::frame;
using grid::form::px;
using grid::form::rich;

// The text is copied because replace changes it in place. Line ends become a single LF, the form
// QTextEdit works with, so a CR LF pair cannot count as two.
void setPane(QTextEdit* t, const QString& text) { t->setPlainText(QString(text).replace(CRLF, QStringLiteral("\n"))); }
// setPane and the keyword colours in one fill (the box reads CR LF as one line end)
void setColorPane(QTextEdit* t, const QString& text) { mdSQL::s_SetKeyColorText(t, text); }

void setBack(QLineEdit* e, quint32 bgr)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, app::bgr(bgr));
    e->setPalette(p);
}

// A left click (button released over the text) and a right-button release on a text pane
class PaneMouse : public QObject {
public:
    // The text box is the filter's parent and deletes it, which is why wireDetail can create these
    // objects without keeping a pointer.
    PaneMouse(QTextEdit* box, std::function<void()> click, std::function<void(const QPoint&)> right)
        : QObject(box), click_(std::move(click)), right_(std::move(right))
    {
        // The built-in context menu is switched off, leaving the right button to the callback.
        box->setContextMenuPolicy(Qt::PreventContextMenu);
        // A text edit receives its mouse events in the viewport, so a filter on the box itself
        // would not see the clicks.
        box->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) click_();
        else if (m->button() == Qt::RightButton) right_(m->globalPosition().toPoint());
        // The event is never swallowed; the pane still handles the release, for instance to finish
        // a text selection.
        return false;
    }

private:
    std::function<void()> click_;
    std::function<void(const QPoint&)> right_;
};

// One statement on the repository connection; a failure leaves its number and text and is cleared.
struct Outcome {
    // Null when the statement failed or there was no connection; a result without rows is still a
    // valid record set.
    db::RecordsetPtr rs;
    qint64 number = 0;
    QString text;
};
// Gives back either a record set or an error, never both. Without a connection the number stays 0
// and only the text tells why.
Outcome runQuery(const compare::SqlText& q)
{
    Outcome o;
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) {
        o.text = db::missingConnectionText();
        return o;
    }
    // Errors of earlier statements are dropped first, since an entry left over would make this
    // statement look failed.
    cn->errors().clear();
    o.rs = cn->execute(q.run, q.params());
    if (!o.rs || !cn->errors().isEmpty()) {
        o.rs = nullptr;
        o.number = cn->errNumber();
        o.text = cn->errDescription();
        // A null result without any description still gets a text, so a failure is never reported
        // with an empty reason.
        if (o.text.isEmpty()) o.text = QStringLiteral("no result");
        cn->errors().clear();
    }
    return o;
}

// Starts with two line ends so that entries appended one after another stay apart. Number 12 with
// text "abc" ends in "12 : abc".
QString errorEntry(const QString& banner, const Outcome& o)
{
    return CRLF + CRLF + banner + CRLF + QString::number(o.number) + QStringLiteral(" : ") + o.text;
}

QString logEntry(const QString& banner, const QString& sql)
{
    return CRLF + CRLF + banner + CRLF + sql + CRLF + QStringLiteral(";");
}

compare::PlanViewOptions planOptions(const frmCompare* w)
{
    compare::PlanViewOptions o;
    o.idPid = w->chkOptIdC1->isChecked();
    o.cost = w->chkOptCostC1->isChecked();
    o.trim = w->chkOptTrimC1->isChecked();
    o.owner = w->chkOptOwnerC1->isChecked();
    o.partition = w->chkOptPartC1->isChecked();
    return o;
}

// The original plan of a capture: identifier, parent and plan line of every row; the kind of the first row.
struct OriginalPlan {
    QString text, kind, shownSql;
    QString error;   // readFailureText of a statement that failed
};
OriginalPlan originalPlan(const QString& planTemplate, const QString& captureId)
{
    OriginalPlan p;
    const compare::SqlText q = compare::originalPlanQuery(planTemplate, captureId);
    p.shownSql = q.shown;
    const Outcome o = runQuery(q);
    // Only a failed statement sets error. A capture without plan rows returns with both text and
    // error empty, which callers take as a successful read.
    if (!o.rs) p.error = compare::readFailureText(QStringLiteral("Plan (CAPTURE_ID = ") + captureId + u')', o.number, o.text);
    if (!o.rs || o.rs->recordCount() == 0) return p;
    o.rs->moveFirst();
    // The kind is the fourth column of the first row; a statement with fewer columns leaves it
    // empty.
    p.kind = o.rs->fieldCount() > 3 ? o.rs->value(3) : QString();
    for (; !o.rs->eof(); o.rs->moveNext()) {
        // The three values are joined without a separator, so their spacing has to come from the
        // values: "  1", "  0" and " SORT" give "  1  0 SORT".
        p.text += o.rs->value(0);
        p.text += o.rs->value(1);
        p.text += o.rs->value(2);
        p.text += CRLF;
    }
    return p;
}

// The plan panes as the view options show the two plans; with kinds, the kind boxes coloured by them.
void showPlans(frmCompare* w, const QString& side, bool kinds)
{
    const compare::PlanView v =
        compare::planApplyFilter(side, w->chkOriPlanTxt->isChecked(), planOptions(w), w->planAsis(), w->planTobe(), kinds);
    // planApplyFilter decides which panes are rewritten; a pane it does not set keeps its present
    // text.
    if (v.setAsis) setColorPane(w->txtPlanOC1, v.asis);
    if (v.setTobe) setColorPane(w->txtPlanNC1, v.tobe);
    if (v.paintKinds)
        for (QLineEdit* e : {w->txtPlanGBO, w->txtPlanGBN}) setBack(e, v.kindColour);
}

// The stored-plan statement depends only on the repository owner and plan table: made again when they change.
QString planTemplate()
{
    const auto& g = app::gv();
    // The cache outlives the call and is shared by all windows of this class. An empty text is
    // never treated as cached, so the next call tries again.
    static QString owner, planTab, text;
    if (text.isEmpty() || owner != g.gv_RepOwner || planTab != g.gv_SQLPlanTab) {
        owner = g.gv_RepOwner;
        planTab = g.gv_SQLPlanTab;
        text = mdSQL::f_GetRunPlanSQL(QStringLiteral("REAL_LAST"), true, true, owner, planTab);
    }
    return text;
}

} // namespace

// ---- building the lower half

void frmCompare::buildDetail()
{
    QWidget* c = client_;
    // A check box as wide as its caption needs, at least its designed width
    const auto fitted = [](QWidget* p, const char* name, const QString& text, int l, int t, int w, bool on = false) {
        auto* b = app::make<QCheckBox>(p, name, text);
        b->setChecked(on);
        // Positions are design units that px converts. The width grows to the size hint when the
        // caption needs more room, so a larger font does not cut the text.
        b->setGeometry(px(l), px(t), std::max(px(w), b->sizeHint().width()), px(285));
        return b;
    };
    chkHidePrj = check(c, "chkHidePrj", QStringLiteral("Hide Project/DB Info."), 12150, 3420, 2400);
    chkGetRowSQL = check(c, "chkGetRowSQL", QStringLiteral("Get SQL script on click"), 14650, 3420, 2600);
    // The grid belongs to the FlexView; fgSQLGrid is only a shortcut to it.
    fgSQL = app::make<grid::FlexView>(c, "fgSQL");
    at(fgSQL, 60, 3720, 17190, 2640);
    fgSQLGrid = fgSQL->grid();

    txtPlanOC1 = rich(c, "txtPlanOC1", 60, 6420, 7800, 2000);
    // Between the plan panes: the check boxes end where the TO-BE pane begins.
    chkUsePlan = fitted(c, "chkUsePlan", QStringLiteral("Use Plan"), 7950, 6400, 1440, true);
    frCmpOpt = frame(c, "frCmpOpt", QString(), 7965, 6700, 1400, 1450);
    chkOptIdC1 = fitted(frCmpOpt, "chkOptIdC1", QStringLiteral("id, pid(x)"), 60, 60, 1250);
    chkOptCostC1 = fitted(frCmpOpt, "chkOptCostC1", QStringLiteral("Cost(x)"), 60, 330, 1250);
    chkOptTrimC1 = fitted(frCmpOpt, "chkOptTrimC1", QStringLiteral("Trim"), 60, 600, 1250);
    chkOptOwnerC1 = fitted(frCmpOpt, "chkOptOwnerC1", QStringLiteral("Owner(x)"), 60, 870, 1250);
    chkOptPartC1 = fitted(frCmpOpt, "chkOptPartC1", QStringLiteral("Partition(x)"), 60, 1140, 1300);
    // The options stand 270 apart and are as high.
    for (QCheckBox* b : {chkOptIdC1, chkOptCostC1, chkOptTrimC1, chkOptOwnerC1, chkOptPartC1}) {
        // The view options start disabled, because they apply to original plans only;
        // chkOriPlanTxt_Click switches them on with that mode.
        b->setEnabled(false);
        b->resize(b->width(), px(270));
    }
    chkOriPlanTxt = fitted(c, "chkOriPlanTxt", QStringLiteral("Get Ori.Plan"), 7950, 8180, 1440);
    chkOriPlanTxt->setToolTip(QStringLiteral("Get Original Plan Text"));
    cmdUltraCmp = button(c, "cmdUltraCmp", QStringLiteral("Advanced Compare!"), 7980, 8480, 1420, 360);
    cmdUltraCmp->setToolTip(QStringLiteral("Compare by AcroDiff Tool."));
    QFont bold = cmdUltraCmp->font();
    bold.setBold(true);
    cmdUltraCmp->setFont(bold);
    txtPlanNC1 = rich(c, "txtPlanNC1", 9390, 6420, 7800, 2000);
    txtPlanGBO = edit(c, "txtPlanGBO", QString(), 7920, 8880, 700);
    txtPlanGBN = edit(c, "txtPlanGBN", QString(), 8635, 8880, 700);
    for (QLineEdit* e : {txtPlanGBO, txtPlanGBN}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        setBack(e, 0xFFFFFF);
    }

    chkUseSQL = check(c, "chkUseSQL", QStringLiteral("Use SQL Text"), 60, 8560, 800, true);
    chkSQLFormat = check(c, "chkSQLFormat", QStringLiteral("SQL Formatting"), 900, 8560, 1000);
    cmdEditTemplate = button(c, "cmdEditTemplate", QStringLiteral("Edit \"SQL Text Click\" Template"), 1950, 8530, 1100, 315);
    txtSQLR1 = rich(c, "txtSQLR1", 60, 9250, 10020, 1400);
    chkUseBind = fitted(c, "chkUseBind", QStringLiteral("Use Bind"), 10155, 8940, 900, true);
    txtBindR1 = rich(c, "txtBindR1", 10155, 9250, 2400, 1400);
    // A check box drawn as a toggle button: pressed while the bind editor is open
    chkEditBindR1 = app::make<app::PushCheckBox>(c, "chkEditBindR1", QStringLiteral("Manage Binds"));
    at(chkEditBindR1, 10185, 10680, 1700, 330);
    chkUseSP = fitted(c, "chkUseSP", QStringLiteral("Use SQL Profile"), 12645, 8940, 1700, true);
    for (QCheckBox* b : {chkUseBind, chkUseSP}) {
        QPalette p = b->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        b->setPalette(p);
    }
    txtHintProfR1 = rich(c, "txtHintProfR1", 12645, 9250, 4545, 1400);
    // This pane is never shown to the user. It stores the outline XML of the row, which
    // txtHintProfR1_Click later needs together with the visible hints.
    txtHintProfR2 = rich(c, "txtHintProfR2", 12645, 9250, 100, 100);
    txtHintProfR2->setVisible(false);
    cmdMakeProf = button(c, "cmdMakeProf", QStringLiteral("Make Profile"), 14190, 10680, 1400, 330);
    cmdMakePtd = button(c, "cmdMakePtd", QStringLiteral("Make PTD"), 15665, 10680, 1525, 330);
    cmdMakeProf->setToolTip(QStringLiteral("Make ASIS SQL Profile File to apply outline hint"));
    QFont makerFont = cmdMakeProf->font();
    makerFont.setPointSize(9);
    makerFont.setBold(true);
    cmdMakeProf->setFont(makerFont);
    cmdMakePtd->setToolTip(QStringLiteral("Make Orange .PTD 파일 to tunning work."));

    txtOut = rich(c, "txtOut", 60, 11100, 17190, 600);
    txtOut->setAcceptRichText(true);

    sbDebug = app::make<QStatusBar>(this, "sbDebug");
    setStatusBar(sbDebug);
    // The panels need the status bar as parent, so it is made first. As permanent widgets they
    // stay visible while showMessage puts temporary text on the left.
    sbDebugPanel2 = app::make<QLabel>(sbDebug, "sbDebugPanel2");
    sbDebugPanel3 = app::make<QLabel>(sbDebug, "sbDebugPanel3");
    sbDebugPanel2->setMinimumWidth(px(6000));
    sbDebugPanel3->setMinimumWidth(px(2400));
    sbDebug->addPermanentWidget(sbDebugPanel2);
    sbDebug->addPermanentWidget(sbDebugPanel3);

    // The batches lay the bar over the status bar, where the user looks for their progress.
    pbDebug = app::make<QProgressBar>(sbDebug, "pbDebug");
    pbDebug->setVisible(false);
    lstBindPos = app::make<QListWidget>(c, "lstBindPos");
    lstBindPos->setVisible(false);
    // Both timers are only created here, not started.
    tmCheck = app::make<QTimer>(this, "tmCheck");
    tmElapTm = app::make<QTimer>(this, "tmElapTm");
}

// ---- wiring

void frmCompare::wireDetail()
{
    // A right click first fills txtOut as a left click does, then opens the menu on txtOut, so the
    // menu works on the text of this pane.
    new PaneMouse(txtBindR1, [this] { txtBindR1_Click(); }, [this](const QPoint& pos) {
        txtBindR1_Click();
        frmMenu1::popTxtOut(this, txtOut, pos);
    });
    new PaneMouse(txtHintProfR1, [this] { txtHintProfR1_Click(); }, [this](const QPoint& pos) {
        txtHintProfR1_Click();
        frmMenu1::popTxtOut(this, txtOut, pos);
    });
    // For the plan panes the menu works on the pane itself, so a right click leaves txtOut as it
    // is.
    new PaneMouse(txtPlanOC1, [this] { txtPlanOC1_Click(); },
                  [this](const QPoint& pos) { frmMenu1::popTxtOut(this, txtPlanOC1, pos); });
    new PaneMouse(txtPlanNC1, [this] { txtPlanNC1_Click(); },
                  [this](const QPoint& pos) { frmMenu1::popTxtOut(this, txtPlanNC1, pos); });

    // clicked fires for user actions only, not for setChecked, so code can set these boxes without
    // starting a redraw. The empty side stands for both plans.
    for (QCheckBox* b : {chkOptIdC1, chkOptCostC1, chkOptTrimC1, chkOptOwnerC1, chkOptPartC1})
        connect(b, &QCheckBox::clicked, this, [this] { s_PlanApplyFilter(QString()); });
    connect(chkUsePlan, &QCheckBox::clicked, this, [this] { chkUsePlan_Click(); });
    connect(chkOriPlanTxt, &QCheckBox::clicked, this, [this] { chkOriPlanTxt_Click(); });
    connect(chkGetRowSQL, &QCheckBox::clicked, this, [this] { chkGetRowSQL_Click(); });
    connect(chkEditBindR1, &QCheckBox::clicked, this, [this] { chkEditBindR1_Click(); });
    connect(cmdUltraCmp, &QPushButton::clicked, this, [this] { cmdUltraCmp_Click(); });
    connect(chkSQLFormat, &QCheckBox::clicked, this, [this] { chkSQLFormat_Click(); });
    connect(cmdEditTemplate, &QPushButton::clicked, this, [this] { cmdEditTemplate_Click(); });
}

// ---- binds and outline hints

void frmCompare::f_GetBindProf(const QString& mode)
{
    // "CLICK" shows the row in the panes; any other mode prepares the outputs for the makers and
    // leaves the panes alone.
    const bool click = mode == QLatin1String("CLICK");
    const auto& g = app::gv();
    const QString capture = g.gv_CmpRow.BF_CAPTURE_ID;
    // Emptied in both modes, so a script made for an earlier row cannot be mistaken for this one.
    mv_OutProf.clear();

    // ---- "OUT_STRING": the outputs are emptied here, before the statements run (profile maker's part).
    if (!click) {
        mv_OutBind.clear();
        mv_OutHint.clear();
    }

    const compare::SqlText bindQ = compare::bindQuery(g.gv_RepOwner, capture);
    const Outcome binds = runQuery(bindQ);
    QStringList bindLines;
    if (binds.rs)
        for (binds.rs->moveFirst(); !binds.rs->eof(); binds.rs->moveNext()) bindLines << binds.rs->value(0);
    if (click) {
        // A failed bind read goes to the status bar and the error log and leaves the pane as it
        // was; the outline is still read afterwards.
        if (!binds.rs) {
            sbDebugPanel2->setText(QStringLiteral("Get SQL_BIND : ") + QString::number(binds.number) + QStringLiteral(" : ")
                                   + binds.text);
            mv_RowErrLog += errorEntry(QStringLiteral("------------ Get Bind Value -----------------"), binds);
        } else if (chkUseBind->isChecked()) {
            setColorPane(txtBindR1, compare::bindPaneText(bindLines));
        } else {
            txtBindR1->clear();
        }
    }

    const compare::SqlText outlineQ = compare::outlineQuery(g.gv_RepOwner, g.gv_SQLPlanTab, capture);
    const Outcome outline = runQuery(outlineQ);
    // True only when the read worked and gave a row. outline.rs alone separates a failed read from
    // a row that has no outline.
    const bool hasOutline = outline.rs && outline.rs->recordCount() > 0;
    QString hints, xml;
    if (hasOutline) {
        outline.rs->moveFirst();
        hints = outline.rs->value(0);
        xml = outline.rs->value(1);
    }
    if (click) {
        if (!outline.rs) {
            sbDebugPanel2->setText(QStringLiteral("Get SQL_PROFILE : ") + QString::number(outline.number) + QStringLiteral(" : ")
                                   + outline.text);
            mv_RowErrLog += errorEntry(QStringLiteral("------------ Get SQL Profile -----------------"), outline);
        } else if (hasOutline) {
            // Hints and XML are filled or cleared together, because hintPaneCopy combines the two
            // and must not mix different rows.
            if (chkUseSP->isChecked()) {
                setColorPane(txtHintProfR1, hints);
                setPane(txtHintProfR2, xml);
            } else {
                txtHintProfR1->clear();
                txtHintProfR2->clear();
            }
        }
    }
    if (!click) {
        // A maker makes no file from a read that failed: its bind or profile tab would be empty as if the
        // row had none. An outline that was read and is empty is no failure. A profile script holds no
        // binds, so only the makers that write them count a failed bind read.
        if (!binds.rs && makerWritesBinds_)
            rowReadFails_ << compare::readFailureText(QStringLiteral("Bind"), binds.number, binds.text);
        if (!outline.rs) rowReadFails_ << compare::readFailureText(QStringLiteral("Outline"), outline.number, outline.text);
        // The profile maker's outputs: binds, hints and the script over the cached template
        const compare::BindProfOut out =
            f_BindProfOut(mv_OutSQL, binds.rs ? &bindLines : nullptr, compare::OutlineRow{hasOutline, hints, xml});
        // f_BindProfOut was given a null list when the bind read failed and an empty list when
        // there were no binds, so it can tell the two apart.
        mv_OutBind = out.bind;
        mv_OutHint = out.hint;
        mv_OutProf = out.prof;
        return;
    }
    // When the pane is still empty, the bind text from the list row itself is used, provided binds
    // are wanted at all.
    if (app::crlfText(txtBindR1).isEmpty() && !g.gv_CmpRow.BIND_DATA2.isEmpty() && chkUseBind->isChecked())
        setPane(txtBindR1, g.gv_CmpRow.BIND_DATA2);
    // Both statements are logged in their shown form, each closed with a semicolon, for
    // chkGetRowSQL_Click to display.
    mv_RowSQLLog += CRLF + CRLF + QStringLiteral("------------ Get Bind Vaule / Profile -----------------") + CRLF + bindQ.shown
                    + CRLF + QStringLiteral(";") + CRLF + CRLF + outlineQ.shown + CRLF + QStringLiteral(";");
}

// Puts the pane's content into txtOut in the form bindPaneCopy makes, and records the bind pane in
// gv_ApplyTextBox as the pane last clicked.
void frmCompare::txtBindR1_Click()
{
    setPane(txtOut, compare::bindPaneCopy(app::crlfText(txtBindR1)));
    mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
    app::gv().gv_ApplyTextBox = txtBindR1;
}

void frmCompare::txtHintProfR1_Click()
{
    // Without stored XML the copy is skipped and txtOut keeps its text, but the pane still becomes
    // the one recorded in gv_ApplyTextBox.
    if (!app::crlfText(txtHintProfR2).isEmpty()) {
        setPane(txtOut, compare::hintPaneCopy(app::crlfText(txtHintProfR1), app::crlfText(txtHintProfR2)));
        mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
    }
    app::gv().gv_ApplyTextBox = txtHintProfR1;
}

void frmCompare::s_SetBindForm()
{
    // Refreshes the bind editor only when it is already open; it is not created here.
    if (frmBind* b = frmBind::loaded()) b->s_SetBindForm();
}

void frmCompare::chkEditBindR1_Click()
{
    if (app::crlfText(txtBindR1).trimmed().isEmpty()) {
        // A hidden window gets no message box and no focus change, because this handler also runs
        // when the bind editor reports that it was unloaded.
        if (!isVisible()) return;
        mdProc::s_Msg(QStringLiteral("대상 Bind 값이 없습니다."));
        txtBindR1->setFocus();
        return;
    }
    if (!chkEditBindR1->isChecked()) {
        frmBind::unload();
        return;
    }
    // The editor's source has to be in the globals before s_BindFormLoad runs below.
    app::gv().gv_BindSrc = compare::bindSrcFromPane(app::crlfText(txtBindR1));
    const bool fresh = frmBind::loaded() == nullptr;
    frmBind* b = frmBind::instance(this);
    // Connected only for a newly made editor; connecting an open one again would run this handler
    // several times for one close. With this window as context, the connection ends when the
    // window is destroyed.
    if (fresh) connect(b, &frmBind::unloaded, this, [this] { chkEditBindR1_Click(); });
    // The editor is given its boxes before it loads, so they are known by the time s_BindFormLoad
    // runs.
    b->setCompareBoxes(txtBindR1, txtOut, chkEditBindR1);
    b->s_BindFormLoad();
    b->show();
}

// ---- plans of the row

void frmCompare::f_GetPlan(const QString& mode, const QString& side)
{
    // The source depends on chkOriPlanTxt: off reads both plan texts from the analysis table, on
    // reads the plan rows of each capture. In the second case side can limit the read to "ASIS" or
    // "TOBE"; empty means both.
    const bool click = mode == QLatin1String("CLICK");
    const auto& g = app::gv();
    const QString tpl = planTemplate();
    if (!chkOriPlanTxt->isChecked()) {
        frCmpOpt->setEnabled(false);
        const compare::TableName table = compare::resolveTableName(txtMkTab->text(), g.gv_RepOwner);
        const compare::SqlText q = compare::storedPlanQuery(table, g.gv_CmpRow.BF_CAPTURE_ID, g.gv_CmpRow.AF_CAPTURE_ID);
        Outcome o;
        // A table name that fails the check is never sent to the database. The complaint takes the
        // place of a database error, with number 0.
        if (const QString bad = compare::checkTableName(table); !bad.isEmpty()) o.text = bad;
        else o = runQuery(q);
        if (!click) {
            // Emptied before the result is looked at, so a maker cannot pick up the plans of an
            // earlier row after a failure.
            mv_OutPlanAsis.clear();
            mv_OutPlanTobe.clear();
        }
        if (!o.rs) {
            if (!click) rowReadFails_ << compare::readFailureText(QStringLiteral("Plan"), o.number, o.text);
            setOutText(QStringLiteral("--[GETPLAN] 에러발생 : ") + o.text + CRLF + CRLF + q.shown);
            mv_RowErrLog += errorEntry(QStringLiteral("------------ Get Plan Text -----------------"), o);
        } else if (o.rs->recordCount() > 0) {
            o.rs->moveFirst();
            const db::Recordset& r = *o.rs;
            // The raw texts are kept in the window, so the view options can redraw them later
            // without another query.
            mv_PlanAsis = r.value(QStringLiteral("bf_plan"));
            mv_PlanTobe = r.value(QStringLiteral("af_plan"));
            txtPlanGBO->setText(r.value(QStringLiteral("bf_src")).toLower());
            txtPlanGBN->setText(r.value(QStringLiteral("af_src")).toLower());
            showPlans(this, QString(), false);   // the kind boxes take the colour of the two hashes below
            const int bh = r.fieldIndex(QStringLiteral("bf_plan_hash")), ah = r.fieldIndex(QStringLiteral("af_plan_hash"));
            // The plans count as the same only if both hashes are there and equal: 123 and 123
            // match, while 123 and NULL, or two NULLs, are shown as different.
            const bool same = bh >= 0 && ah >= 0 && !r.isNull(bh) && !r.isNull(ah) && r.value(bh) == r.value(ah);
            for (QLineEdit* e : {txtPlanGBO, txtPlanGBN}) setBack(e, same ? compare::kPlanSame : compare::kPlanDiff);
            if (!click) {
                mv_OutPlanAsis = mv_PlanAsis;
                mv_OutPlanTobe = mv_PlanTobe;
            }
        }
        // The statement is logged even after a failure, so the row's script shows what was tried.
        if (click) mv_RowSQLLog += logEntry(QStringLiteral("------------ Get Plan Text -----------------"), q.shown);
        return;
    }

    frCmpOpt->setEnabled(true);
    const bool asis = side.isEmpty() || side == QLatin1String("ASIS");
    const bool tobe = side.isEmpty() || side == QLatin1String("TOBE");
    if (asis) {
        const OriginalPlan p = originalPlan(tpl, g.gv_CmpRow.BF_CAPTURE_ID);
        // Failures are collected only for the makers. The text stays empty in that case, and
        // without this entry a failed read would look like a row without a plan.
        if (!click && !p.error.isEmpty()) rowReadFails_ << p.error;
        mv_PlanAsis = p.text;
        if (click) {
            txtPlanGBO->setText(p.kind.toLower());
            // Has to follow the assignment of mv_PlanAsis, since the redraw takes the plan from
            // the window.
            s_PlanApplyFilter(QStringLiteral("ASIS"));
            mv_RowSQLLog += logEntry(QStringLiteral("------------ Get AS-IS Plan -----------------"), p.shownSql);
        } else {
            mv_OutPlanAsis = p.text;
        }
    }
    if (tobe) {
        const OriginalPlan p = originalPlan(tpl, g.gv_CmpRow.AF_CAPTURE_ID);
        if (!click && !p.error.isEmpty()) rowReadFails_ << p.error;
        mv_PlanTobe = p.text;
        if (click) {
            txtPlanGBN->setText(p.kind.toLower());
            s_PlanApplyFilter(QStringLiteral("TOBE"));
            mv_RowSQLLog += logEntry(QStringLiteral("------------ Get TO-BE Plan -----------------"), p.shownSql);
        } else {
            mv_OutPlanTobe = p.text;
        }
    }
}

// Reads one original plan for a caller without touching panes, logs or the stored plans. An
// unknown side gives an empty string without a query. An empty result can also mean a failed read,
// which is then noted in rowReadFails_.
QString frmCompare::f_GetPlanRpt(const QString& side)
{
    const auto& g = app::gv();
    QString capture;
    if (side == QLatin1String("ASIS")) capture = g.gv_CmpRow.BF_CAPTURE_ID;
    else if (side == QLatin1String("TOBE")) capture = g.gv_CmpRow.AF_CAPTURE_ID;
    else return {};
    const OriginalPlan p = originalPlan(planTemplate(), capture);
    if (!p.error.isEmpty()) rowReadFails_ << p.error;
    return p.text;
}

void frmCompare::txtPlanOC1_Click()
{
    // Copies the pane as HTML made from its document, so the colours come along and need not be
    // worked out again.
    txtOut->setHtml(sqltext::coloredHtml(txtPlanOC1->document()));
    app::gv().gv_ApplyTextBox = txtPlanOC1;
}

void frmCompare::txtPlanNC1_Click()
{
    txtOut->setHtml(sqltext::coloredHtml(txtPlanNC1->document()));
    app::gv().gv_ApplyTextBox = txtPlanNC1;
}

// ---- plan view and comparison

void frmCompare::s_PlanApplyFilter(const QString& side) { showPlans(this, side, true); }

void frmCompare::cmdUltraCmp_Click()
{
    // Both panes must hold text before any file is written; the focus goes to the one that is
    // empty.
    if (app::crlfText(txtPlanOC1).trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("AS-IS Plan Text가 없습니다."));
        txtPlanOC1->setFocus();
        return;
    }
    if (app::crlfText(txtPlanNC1).trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("TO-BE Plan Text가 없습니다."));
        txtPlanNC1->setFocus();
        return;
    }
    const QDir base(app::gv().gv_BaseDir);
    const QString src = QDir::toNativeSeparators(base.filePath(QStringLiteral("_src.sql")));
    const QString target = QDir::toNativeSeparators(base.filePath(QStringLiteral("_target.sql")));
    // The tool never starts on the files of an earlier compare.
    for (const auto& [path, box] : {std::pair{src, txtPlanOC1}, std::pair{target, txtPlanNC1}}) {
        // Each pane is written in turn, and the first failure ends the compare with the path in
        // the message, before the tool is closed or started.
        if (mdFile::f_WriteFile(path, compare::diffInputText(app::crlfText(box)))) continue;
        mdProc::s_Msg(QStringLiteral("비교할 Plan 파일을 저장하지 못했습니다.") + CRLF + path);
        return;
    }
    const QString title = QStringLiteral("AcroDiff.exe");
    // A running copy of the tool is closed first, after the new files have been written.
    mdProc::s_CloseApp(title, true);
    QString tool = app::regGet(QStringLiteral("Option"), QStringLiteral("DIFF_TOOL"), title).trimmed();
    // A setting of blanks only counts as not set and falls back to the default name.
    if (tool.isEmpty()) tool = title;
    // A bare name such as "AcroDiff.exe" is looked for in the base directory; an absolute path is
    // used as it stands.
    if (QDir::isRelativePath(tool)) tool = base.filePath(tool);
    QString why;
    if (!app::launch(tool, {src, target}, title, &why))
        sbDebugPanel2->setText(QStringLiteral("Advanced Compare : ") + why);
}

// ---- row information script and view options

void frmCompare::chkGetRowSQL_Click()
{
    const auto& g = app::gv();
    if (chkGetRowSQL->isChecked()) {
        // With the box ticked, the pane shows the statements of the list and of the row; otherwise
        // it shows the information script of the current row.
        setOutText(compare::sqlListsText(mv_ListSQL, mv_RowSQLLog));
    } else if (fgSQLGrid->row() >= 1) {
        // Without a data row (no list, an empty list, or the list just filled) there is no row to describe.
        const grid::FlexGrid& grid = *fgSQLGrid;
        compare::RowScriptInput in;
        in.row = grid.row();
        // Starts at 1 because column 0 holds the row numbers, so entry 0 of headers and cells
        // belongs to grid column 1.
        for (int c = 1; c < grid.cols(); ++c) {
            in.headers << grid.textMatrix(0, c);
            in.cells << (in.row >= 0 && in.row < grid.rows() ? grid.textMatrix(in.row, c) : QString());
        }
        // With project columns hidden, the script starts at TYPE_GB, so it leaves out the columns
        // before it as well.
        in.startColumn = chkHidePrj->isChecked() ? g.gv_CmpRow.column(QStringLiteral("TYPE_GB")) : 1;
        in.value = [&g](const QString& name) { return g.gv_CmpRow.value(name); };
        in.repOwner = g.gv_RepOwner;
        in.rowSqlLog = mv_RowSQLLog;
        in.rowErrLog = mv_RowErrLog;
        setOutText(compare::rowInfoScript(in));
    }
    // Runs in every case, even if neither branch above wrote new text.
    mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
    txtOut->setFocus();
}

void frmCompare::chkHidePrj_Click()
{
    grid::FlexGrid* grid = fgSQLGrid;
    // A grid just cleared has two columns and nothing to hide. Leaving here also skips the refresh
    // of the row script.
    if (grid->cols() < 6) return;
    static const char* const hidden[] = {"PRJ_NM",  "BF_TASK", "BF_TASK_GB", "BF_EXEC",   "BF_SRC",   "BF_BDT",     "BF_SDT",
                                         "BF_UDT",  "AF_TASK", "AF_TASK_GB", "AF_EXEC",   "AF_SRC",   "AF_BDT",     "AF_SDT",
                                         "AF_UDT",  "BF_DBID", "BF_DBNAME",  "BF_INSTNAME", "AF_DBID", "AF_DBNAME", "AF_INSTNAME"};
    // Width 0 hides a column but keeps its data, so its values can still be read from the grid.
    const int width = chkHidePrj->isChecked() ? 0 : 1000;
    grid->setRedraw(false);
    for (const char* name : hidden) {
        // Columns are found by name, not by position, and a name that is not in the present list
        // is passed over.
        const int c = app::gv().gv_CmpRow.column(QLatin1String(name));
        if (c > 0 && c < grid->cols()) grid->setColWidth(c, width);
    }
    grid->setRedraw(true);
    fgSQL->setFocus();
    // The start column of the row script depends on this box, so the script has to be made again.
    chkGetRowSQL_Click();
}

// Only the availability of the original-plan box changes; its tick and the plans on show stay as
// they are.
void frmCompare::chkUsePlan_Click() { chkOriPlanTxt->setEnabled(chkUsePlan->isChecked()); }

void frmCompare::chkOriPlanTxt_Click()
{
    // The table name matters only for stored plans; original plans are read by capture and need
    // none.
    if (!chkOriPlanTxt->isChecked() && txtMkTab->text().trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("Plan Text 조회를 위한 테이블명을 입력해야 합니다."));
        mdProc::s_BlinkCtl(txtMkTab, 100, 0);
        txtMkTab->setFocus();
        return;
    }
    // f_GetPlan returns nothing, so a stored-plan read that failed is recognised by the grown
    // error log. The view options then keep their present state instead of following the box.
    const qsizetype errors = mv_RowErrLog.size();
    f_GetPlan(QStringLiteral("CLICK"));
    if (mv_RowErrLog.size() == errors)
        for (QCheckBox* b : {chkOptIdC1, chkOptCostC1, chkOptTrimC1, chkOptOwnerC1, chkOptPartC1})
            b->setEnabled(chkOriPlanTxt->isChecked());
    txtOut->setFocus();
}

void frmCompare::chkSQLFormat_Click()
{
    // Formatting happens only when the box is turned on; turning it off does not bring the
    // unformatted text back.
    if (!chkSQLFormat->isChecked()) return;
    // cmdSQLFormat_Click takes no argument, so the pane to format is named in the globals before
    // the call.
    app::gv().gv_PopTextBox = txtSQLR1;
    cmdSQLFormat_Click();
}

void frmCompare::cmdEditTemplate_Click()
{
    // Set before the editor opens, so the template is marked for reloading whether or not the user
    // changes it.
    mv_TplReload = true;
    const QString path = sqlTemplatePath();
    // When no regular file is at the path, s_SetRptTemplate gets the path first; an existing
    // template is opened as it is and keeps the user's changes.
    if (!QFileInfo(path).isFile()) s_SetRptTemplate(path);
    app::editTextFile(QDir::toNativeSeparators(path));
    txtSQLR1->setFocus();
}
