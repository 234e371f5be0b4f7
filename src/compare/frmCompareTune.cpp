// The tuning panel of the compare window: its build and layout, the status list and the statistics
// switch, the load of a row's tuning result, the boxes' clicks and the save.
#include "compare/frmCompare.h"

#include "compare/AnalysisData.h"
#include "compare/ColorSpans.h"
#include "compare/ProfileMaker.h"
#include "compare/TuneSave.h"
#include "compare/mdHTML.h"

#include "app/Globals.h"
#include "app/Widgets.h"
#include "app/mdProc.h"
#include "db/Command.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/FormWidgets.h"
#include "repository/RepSchema.h"
#include "repository/frmMenu1.h"
#include "sqlinfo/frmTStats.h"
#include "sqltext/mdSQL.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTextCharFormat>
#include <QTextEdit>

#include <functional>
#include <map>
#include <vector>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString TO_SQL_STATS = QStringLiteral("Toggle to SQL Stats");
const QString TO_PLAN_STATS = QStringLiteral("Toggle to Plan Stats");
// Heights of the frame in the unit px() takes, not in pixels. A comparison with a widget's height
// has to convert first, as frTune_DblClick does.
constexpr int EXPANDED = 4315;
constexpr int COLLAPSED = 3070;

using grid::form::frame;
using grid::form::px;
using grid::form::setFore;

// Line boxes paint their background from Base, buttons and lists from Button, and plain widgets
// from Window. Setting the three roles lets one function serve the different kinds of control, and
// a plain widget shows its colour only with the automatic fill switched on.
void setBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}


QColor menuBarColor() { return QApplication::palette().color(QPalette::Window); }
QColor windowColor() { return QApplication::palette().color(QPalette::Base); }

// A rich text box's text with CR LF line ends, and back.
QString boxText(const QTextEdit* t) { return t->toPlainText().replace(QLatin1Char('\n'), CRLF); }
// A new text starts from the box's plain look: marks of the text it held (a colour span from the first
// character, say) do not carry over to it.
void setBoxText(QTextEdit* t, const QString& s)
{
    t->setCurrentCharFormat(QTextCharFormat());
    // CR LF becomes LF in one pass (a lone CR stays); a text without CR goes in as it is
    const qsizetype cr = s.indexOf(u'\r');
    if (cr < 0) {
        t->setPlainText(s);
        return;
    }
    // For "a", CR, LF, "b" the loop finds the CR at 1, appends "a" and sets from to 2. The tail
    // appended after the loop then starts with the LF and gives "a", LF, "b". A CR at the very end
    // of the text ends the loop and stays in the tail.
    QString lf;
    lf.reserve(s.size());
    qsizetype from = 0;
    for (qsizetype i = cr; i >= 0 && i + 1 < s.size(); i = s.indexOf(u'\r', i + 1)) {
        if (s[i + 1] != u'\n') continue;
        lf += QStringView(s).sliced(from, i - from);
        from = i + 1;
    }
    lf += QStringView(s).sliced(from);
    t->setPlainText(lf);
}

// A line box given the text it already shows, untouched since, stays as it is: setting it again would
// change nothing the user sees (same text, cursor at its end, no selection, nothing to undo).
void setLineText(QLineEdit* e, const QString& s)
{
    if (e->text() == s && !e->isModified() && !e->hasSelectedText() && e->cursorPosition() == s.size()
        && !e->isUndoAvailable() && !e->isRedoAvailable())
        return;
    e->setText(s);
}

// The configured name wins over the Windows environment variable. The result can still be empty
// where neither is set, for example on a system that does not define COMPUTERNAME.
QString computerName()
{
    const QString g = app::gv().gv_ComputerName;
    return g.isEmpty() ? QProcessEnvironment::systemEnvironment().value(QStringLiteral("COMPUTERNAME")) : g;
}

int textWidth(const QWidget* w, const QString& t) { return w->fontMetrics().horizontalAdvance(t); }

// The widest values of the kinds the panel's boxes hold: an SQL_ID of 13 characters, a plan hash value or
// a count of ten digits, a time in milliseconds with three decimals (ten digits of microseconds), the
// row's edit trace and run type as the tuning save and the replay write them, the stop mark of a run that
// ran to its end, and the run stamp and "=" that open an execution id.
const QString kSqlIdShape = QStringLiteral("0123456789abc");
const QString kCountShape = QStringLiteral("9999999999");
const QString kTimeShape = QStringLiteral("9999999.999");
const QString kEditTraceShape = QStringLiteral("CURRENT");
const QString kExecTypeShape = QStringLiteral("REVISE_SQL");
const QString kTmStopShape = QStringLiteral("0/0/NA");
const QString kExecIdShape = QStringLiteral("999999-999999=");

// The width a line box needs to show a value of the shape whole, at its own font: the text (figures and
// SQL_IDs at their widest characters), its frame and text margins, the 2 px it keeps on each side and
// its cursor.
int boxWidthFor(const QLineEdit* e, const QString& shape)
{
    const QFontMetrics fm(e->font());
    int text = grid::valueRoom(fm, shape);
    // A shape for which valueRoom gives no positive width is measured as plain text, so the box
    // never comes out with room for its margins only.
    if (text <= 0) text = fm.horizontalAdvance(shape) + 1;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    // The rectangle is only a trial size. What counts is the difference between its width and the
    // contents the style leaves in it, which is the same for a box of another width.
    opt.rect = QRect(0, 0, 200, 21);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    // With text of 80, contents of 196 in the trial width of 200 and a cursor of 1, the box gets
    // 80 + 4 + 4 + 1 + 1 = 90 pixels. Text margins were taken off the contents before, so they
    // enlarge the difference and with it the box.
    return text + (opt.rect.width() - contents.width()) + 2 * 2 + 1 + e->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, e);
}

// A check box as wide as its indicator and caption need
int checkWidth(const QCheckBox* c)
{
    QStyleOptionButton opt;
    opt.initFrom(c);
    // Again a trial rectangle: the part of the 400 pixels that is not contents is the room the
    // indicator and its spacing take.
    opt.rect = QRect(0, 0, 400, 21);
    opt.text = c->text();
    const int contents = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c).width();
    // Never less than the style's own need, which the window's caption fit also grants.
    return qMax(textWidth(c, c->text()) + (opt.rect.width() - contents) + 2, c->sizeHint().width());
}

// The events of the panel's boxes and frames, handed to the window's handlers.
class TuneEvents : public QObject {
public:
    explicit TuneEvents(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("windowEventRelay")); }
    // Keyed by the object the filter is installed on, with one handler for each object.
    // Registering an object a second time replaces its first handler.
    std::map<QObject*, std::function<bool(QEvent*)>> handlers;

protected:
    // The handler's return value decides whether the event goes on: true stops it here, false lets
    // the widget handle it as usual. An object without an entry is passed through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto it = handlers.find(watched);
        return it != handlers.end() && it->second(event);
    }
};

// The tested box need not be the one clicked: tuneBox_Click asks the tuning description for the
// plan, bind and revised boxes. A blank description therefore shows the guide even where the
// clicked box holds text.
struct BoxGuide {
    QTextEdit* tested;   // the box whose blankness shows the guide (nullptr: never)
    QString guide;
};

} // namespace

// ---- building the panel

void frmCompare::buildTune()
{
    // The controls first, in their tab order; the rows below place them at the panel's font.
    frTune = frame(client_, "frTune", QStringLiteral(" [ 튜닝 결과 적용 ] "), 120, 420, 12800, COLLAPSED);
    QWidget* f = frTune;
    auto label = [](QWidget* parent, const char* name, const QString& text) { return app::make<QLabel>(parent, name, text); };
    auto box = [](QWidget* parent, const char* name) { return app::make<QLineEdit>(parent, name, QString()); };
    auto rich = [](QWidget* parent, const char* name) {
        auto* t = app::make<QTextEdit>(parent, name);
        t->setAcceptRichText(true);
        return t;
    };
    cbTStatus = app::make<QComboBox>(f, "cbTStatus");
    txtTunerNm = box(f, "txtTunerNm");
    txtTunerNm->setToolTip(QStringLiteral("Tuner"));
    txtWebURL = box(f, "txtWebURL");
    // The address of each member goes into the table, so one loop can create the box, store it in
    // its member and give it its caption and tooltip.
    const struct { QCheckBox** box; const char* name; const char* caption; const char* tip; } types[] = {
        {&chkTTHint, "chkTTHint", "Hint", "HINT"},
        {&chkTTIndex, "chkTTIndex", "Index / Segment", "INDEX"},
        {&chkTTSP, "chkTTSP", "SQL Profile", "SQL_PROFILE"},
        {&chkTTSQL, "chkTTSQL", "SQL/Source Modification", "SQL 수정"},
        {&chkTTStats, "chkTTStats", "Object Statistics", "통계 수집 및 변경"},
        {&chkTTEtc, "chkTTEtc", "Etc", "기타"}};
    for (const auto& t : types) {
        *t.box = app::make<QCheckBox>(f, t.name, QString::fromUtf8(t.caption));
        (*t.box)->setToolTip(QString::fromUtf8(t.tip));
        // The number is in blue-green-red order, so 0xFF0000 is blue and 0x0000FF is red. The same
        // holds for the other colours handed to app::bgr.
        setFore(*t.box, app::bgr(0xFF0000));
    }
    chkTuneSO = app::make<QCheckBox>(f, "chkTuneSO", QStringLiteral("Script Only"));
    chkTuneSO->setVisible(false);

    lblTSQL_PLAN = label(f, "lblTSQL_PLAN", QStringLiteral("Tuned Sql_id / PHV / Execs :"));
    lblTSQL_PLAN->setToolTip(QStringLiteral("Tuned SQL_ID / Plan_hash_value / Executions"));
    txtTuneSQL_ID = box(f, "txtTuneSQL_ID");
    txtTunePHV = box(f, "txtTunePHV");
    txtTuneExecs = box(f, "txtTuneExecs");
    lblEditTrace = label(f, "lblEditTrace", QStringLiteral("Edit Trace :"));
    txtEditTrace = box(f, "txtEditTrace");
    lblExec_id = label(f, "lblExec_id", QStringLiteral("EXEC_ID : "));
    txtExec_id = box(f, "txtExec_id");
    lblExecType = label(f, "lblExecType", QStringLiteral("EXEC_TYPE : "));
    txtExecType = box(f, "txtExecType");
    txtTmStop = box(f, "txtTmStop");
    cmdSQLFormat = app::make<QPushButton>(f, "cmdSQLFormat", QStringLiteral("Format"));
    txtReportPath = box(f, "txtReportPath");

    // Ten lines, counting the blank ones that separate the three groups. The font loop further
    // down multiplies by ten, and the width loop repeats these captions, so a change of the text
    // has to be made in those places too.
    lblRevise = label(f, "lblRevise", QStringLiteral("Revised\nSQL/Bind\n\n\nTuned\nSQL/Plan/Bind\n\n\nTuning Desc /\nApply Comment"));
    lblRevise->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtReviseSQL = rich(f, "txtReviseSQL");
    txtReviseBind = rich(f, "txtReviseBind");
    txtTuneSQL = rich(f, "txtTuneSQL");
    txtTunePlan = rich(f, "txtTunePlan");
    txtTuneBind = rich(f, "txtTuneBind");
    txtTuneDesc = rich(f, "txtTuneDesc");
    txtApplyDesc = rich(f, "txtApplyDesc");
    txtApplier = box(f, "txtApplier");
    txtApplyDept = box(f, "txtApplyDept");

    // The statistics: a borderless frame under the rows of captions
    frSQLStats = app::make<QGroupBox>(f, "frSQLStats", QString());
    frSQLStats->setAutoFillBackground(true);
    QWidget* s = frSQLStats;
    lblSQLStatAll = label(s, "lblSQLStatAll", QString());
    lblASISStat = label(s, "lblASISStat", QStringLiteral("[ AS-IS ]"));
    lblTobeStat = label(s, "lblTobeStat", QStringLiteral("[ TO-BE ]"));
    lblExecsA = label(s, "lblExecsA", QStringLiteral("Executions :"));
    txtExecsA = box(s, "txtExecsA");
    // Rows are AS-IS, TO-BE and Tuned, columns elapsed time, CPU time, buffer gets and disk reads.
    // The names have to start with "txt", because s_ClearTuneInfo picks the boxes it empties by
    // that prefix. This table and the table of members below must keep the same order.
    const char* names[3][4] = {{"txtElapTmA", "txtCPUTmA", "txtBuffGetsA", "txtDiskReadsA"},
                               {"txtElapTmB", "txtCPUTmB", "txtBuffGetsB", "txtDiskReadsB"},
                               {"txtElapTmE", "txtCPUTmE", "txtBuffGetsE", "txtDiskReadsE"}};
    QLineEdit** boxAt[3][4] = {{&txtElapTmA, &txtCPUTmA, &txtBuffGetsA, &txtDiskReadsA},
                               {&txtElapTmB, &txtCPUTmB, &txtBuffGetsB, &txtDiskReadsB},
                               {&txtElapTmE, &txtCPUTmE, &txtBuffGetsE, &txtDiskReadsE}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) *boxAt[r][c] = box(s, names[r][c]);
    cmdGetOStats = app::make<QPushButton>(s, "cmdGetOStats", QStringLiteral("get"));
    cmdGetTStats = app::make<QPushButton>(s, "cmdGetTStats", QStringLiteral("get"));
    txtXML = rich(s, "txtXML");
    txtXML_T = rich(s, "txtXML_T");
    lblTuneStat = label(s, "lblTuneStat", QStringLiteral("[ Tuned ]"));

    lblTStatus = label(f, "lblTStatus", QStringLiteral("Tuning Status :"));
    lblTunerNm = label(f, "lblTunerNm", QStringLiteral("Tuner Name :"));
    lblApplier = label(f, "lblApplier", QStringLiteral("Applier / Dept :"));
    lblTType = label(f, "lblTType", QStringLiteral("[Tuning Type]"));
    lblTmStop = label(f, "lblTmStop", QStringLiteral("Time Stop :"));
    lblWebURL = label(f, "lblWebURL", QStringLiteral("* WEB(IIS) URL :"));
    lblReportPath = label(f, "lblReportPath", QStringLiteral("* Report File :"));
    // The caption is also the state: while it offers the SQL figures, the TO-BE row counts as
    // showing plan figures. cmdToggleVal_Click and tuneSaveInput compare it with TO_SQL_STATS, so
    // changing the text anywhere else would change which columns a save addresses.
    cmdToggleVal = app::make<QPushButton>(f, "cmdToggleVal", TO_SQL_STATS);

    QFont blueBold = txtTunerNm->font();
    blueBold.setBold(true);
    for (QLineEdit* e : {txtTunerNm, txtApplier, txtApplyDept}) {
        e->setFont(blueBold);
        setFore(e, app::bgr(0xFF0000));
    }
    for (QLineEdit* e : {txtTuneSQL_ID, txtTunePHV, txtTuneExecs}) setBack(e, app::bgr(0xE0FFE0));
    txtEditTrace->setReadOnly(true);
    setBack(txtEditTrace, app::bgr(0xFFFFE0));
    txtTmStop->setReadOnly(true);
    for (QLineEdit* e : {txtWebURL, txtReportPath}) setBack(e, app::bgr(0xFFE0FF));
    txtReportPath->setToolTip(QStringLiteral("Tuning Report File Path"));
    // Hidden, but still in use: f_GetTuneInfo fills both boxes and the save reads them.
    // cutTuneToFrame marks only controls that were visible, so expanding the frame does not bring
    // these up.
    for (QWidget* w : {static_cast<QWidget*>(txtWebURL), static_cast<QWidget*>(txtReportPath),
                       static_cast<QWidget*>(lblWebURL), static_cast<QWidget*>(lblReportPath)})
        w->setVisible(false);
    const std::pair<QTextEdit*, const char*> tips[] = {{txtReviseSQL, "Revise SQL"}, {txtReviseBind, "Revise Bind"},
                                                       {txtTuneSQL, "Tuning SQL"},   {txtTunePlan, "Tuning Plan"},
                                                       {txtTuneBind, "Tuning Bind"}, {txtTuneDesc, "Tuning Summary"},
                                                       {txtApplyDesc, "Apply Comment"}};
    // The edit boxes' standard menu is turned off because wireTune opens the program's own menu on
    // a right click for some of them.
    for (const auto& t : tips) {
        t.first->setToolTip(QString::fromLatin1(t.second));
        t.first->setContextMenuPolicy(Qt::NoContextMenu);
    }

    // Rows of captions and boxes from the left, each caption as wide as its text, each box as wide as
    // the widest value of the kind it holds.
    const int gap = 6;
    const int left = px(120);
    const int limit = frTune->width() - px(60);
    int x = 0;
    // The given width counts fully only for line boxes and the list. A label or check box is
    // measured from its text and its number is ignored, and a button treats the number as a
    // minimum. A label with 80 pixels of text gets 84, then a gap of 2 to its box, while other
    // controls are followed by 6.
    auto row = [&](int top, std::initializer_list<std::pair<QWidget*, int>> items) {
        x = left;
        for (const auto& [w, width] : items) {
            int wd = width;
            if (auto* l = qobject_cast<QLabel*>(w)) wd = textWidth(l, l->text()) + 4;
            else if (auto* b = qobject_cast<QPushButton*>(w)) wd = qMax(width, textWidth(b, b->text()) + 16);
            else if (auto* c = qobject_cast<QCheckBox*>(w)) wd = checkWidth(c);
            // A label is one pixel lower in height and starts two pixels further down, which
            // brings its text level with the text in the boxes beside it.
            const int h = qobject_cast<QLabel*>(w) ? 20 : 21;
            w->setGeometry(x, top + (qobject_cast<QLabel*>(w) ? 2 : 0), wd, h);
            x += wd + (qobject_cast<QLabel*>(w) ? 2 : gap);
        }
    };
    const int rowStep = px(315);
    row(px(240), {{lblTStatus, 0}, {cbTStatus, 170}, {lblTunerNm, 0}, {txtTunerNm, 90}, {lblApplier, 0}, {txtApplier, 80},
                  {txtApplyDept, 80}, {cmdToggleVal, 0}});
    // The ids of the tuned statement and of the run: a caption and its boxes that the frame's width cannot
    // hold go to the next row together. The execution id (a run stamp, "=" and a capture id of about a
    // hundred characters) takes the rest of its row; its click hands the whole id to the output pane.
    const std::vector<std::pair<QLabel*, std::vector<std::pair<QLineEdit*, QString>>>> groups = {
        {lblTSQL_PLAN, {{txtTuneSQL_ID, kSqlIdShape}, {txtTunePHV, kCountShape}, {txtTuneExecs, kCountShape}}},
        {lblEditTrace, {{txtEditTrace, kEditTraceShape}}},
        {lblTmStop, {{txtTmStop, kTmStopShape}}},
        {lblExecType, {{txtExecType, kExecTypeShape}}},
        {lblExec_id, {{txtExec_id, kExecIdShape}}}};
    int idsTop = px(555);
    x = left;
    for (const auto& [label, groupBoxes] : groups) {
        const int caption = textWidth(label, label->text()) + 4;
        int need = caption + 2;
        for (const auto& b : groupBoxes) need += boxWidthFor(b.first, b.second) + gap;
        // The group's width includes the gap after its last box, so one gap is taken off. With a
        // limit of 800, x at 700 and a need of 112, the end would be 806 and the group moves down.
        // A group already at the left edge stays, since another row would give it no more room.
        if (x > left && x + need - gap > limit) {
            idsTop += rowStep;
            x = left;
        }
        label->setGeometry(x, idsTop + 2, caption, 20);
        x += caption + 2;
        for (const auto& b : groupBoxes) {
            int wd = boxWidthFor(b.first, b.second);
            // This works because the execution id is the last box of the last group: nothing has
            // to fit to the right of it. It gets at least the width of its shape even if the row
            // has less left.
            if (b.first == txtExec_id) wd = qMax(wd, limit - x);
            b.first->setGeometry(x, idsTop, wd, 21);
            x += wd + gap;
        }
    }
    const int typesTop = idsTop + rowStep;
    row(typesTop, {{lblTType, 0}, {chkTTHint, 0}, {chkTTIndex, 0}, {chkTTSP, 0}, {chkTTSQL, 0}, {chkTTStats, 0}, {chkTTEtc, 0},
                   {cmdSQLFormat, 60}});
    // The position is read from the button, so this has to come after the row that has just placed
    // it.
    chkTuneSO->setGeometry(cmdSQLFormat->geometry().right() + 1 + gap, typesTop, checkWidth(chkTuneSO), cmdSQLFormat->height());

    // Statistics: one caption label of three lines; the boxes lie in its blanks, each run of blanks long
    // enough for its box to hold a time in milliseconds with three decimals or a 10-digit count.
    const QString heads[] = {QStringLiteral("Elapsed Time ="), QStringLiteral("CPU Time ="), QStringLiteral("Buffer Gets ="),
                             QStringLiteral("Disk Reads =")};
    const QString shapes[] = {kTimeShape, kTimeShape, kCountShape, kCountShape};
    // The captions double as a ruler: the code below finds "Elapsed Time =", "ms" and the other
    // words in these strings and measures the text before them. Changing a caption means changing
    // heads as well.
    QString stat1 = QStringLiteral("  Elapsed Time =                   ms      CPU Time =                  ms      Buffer Gets =                           Disk Reads =");
    QString stat2 = QStringLiteral("   Elapsed Time =                   ms      CPU Time =                  ms      Buffer Gets =                           Disk Reads =");
    lblSQLStatAll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFontMetrics fm(lblSQLStatAll->font());
    for (QString* t : {&stat1, &stat2})
        for (int c = 0; c < 3; ++c) {
            const qsizetype at = t->indexOf(heads[c]) + heads[c].size();
            qsizetype end = at;
            while (end < t->size() && t->at(end) == u' ') ++end;
            // The extra pixels match the insets used when the boxes are placed: 3 on the left and
            // 3 before "ms" make 6, while Buffer Gets ends 6 before the next caption and needs 9.
            // Disk Reads has no text after it, so the loop stops before that column.
            const int room = boxWidthFor(txtElapTmA, shapes[c]) + (c == 2 ? 9 : 6);
            // Blanks are added one at a time and measured in the label's real font, so the boxes
            // fit whatever the font's blank is wide. A run that is already long enough is left
            // alone.
            while (fm.horizontalAdvance(t->mid(at, end - at)) < room) {
                t->insert(end, u' ');
                ++end;
            }
        }
    lblSQLStatAll->setText(stat1 + QStringLiteral("\n\n") + stat2 + QStringLiteral("\n\n") + stat2);
    const int line = fm.lineSpacing();
    const int rowLabel = qMax(textWidth(lblASISStat, lblASISStat->text()), qMax(textWidth(lblTobeStat, lblTobeStat->text()),
                                                                               textWidth(lblTuneStat, lblTuneStat->text()))) + 6;
    const int labelLeft = 4 + rowLabel;
    const int labelWidth = fm.horizontalAdvance(stat2) + 4;
    lblSQLStatAll->setGeometry(labelLeft, 2, labelWidth, 5 * line);
    QLabel* rowLabels[] = {lblASISStat, lblTobeStat, lblTuneStat};
    QLineEdit* boxes[3][4] = {{txtElapTmA, txtCPUTmA, txtBuffGetsA, txtDiskReadsA},
                              {txtElapTmB, txtCPUTmB, txtBuffGetsB, txtDiskReadsB},
                              {txtElapTmE, txtCPUTmE, txtBuffGetsE, txtDiskReadsE}};
    // The cap of two lines less 2 pixels keeps a box off the row below. With a line of 15 and a
    // font height of 15 the box is 21 tall, and centring it on the first line gives y = 2 - 3 =
    // -1. The shift of the frame's children further down makes up for such a negative top.
    const int boxH = qMin(2 * line - 2, fm.height() + 6);
    int extraLeft = 0;
    for (int r = 0; r < 3; ++r) {
        // The strings differ in their leading blanks and may have been widened differently, so
        // positions are measured in the text this row really shows.
        const QString t = r == 0 ? stat1 : stat2;
        const int y = 2 + 2 * r * line + (line - boxH) / 2;
        rowLabels[r]->setGeometry(4, 2 + 2 * r * line, rowLabel, line);
        for (int c = 0; c < 4; ++c) {
            const qsizetype at = t.indexOf(heads[c]) + heads[c].size();
            // The left edge is the drawn width of the text up to the end of the caption, plus the
            // label's own offset. The right edge comes from the same string: before "ms" for
            // times, before "Disk Reads =" for buffer gets, and from the box's own need in the
            // last column.
            const int from = labelLeft + fm.horizontalAdvance(t.left(at)) + 3;
            int to = 0;
            if (c < 2) to = labelLeft + fm.horizontalAdvance(t.left(t.indexOf(QStringLiteral("ms"), at))) - 3;
            else if (c == 2) to = labelLeft + fm.horizontalAdvance(t.left(t.indexOf(heads[3]))) - 6;
            else to = from + boxWidthFor(boxes[r][c], shapes[c]);
            boxes[r][c]->setGeometry(from, y, to - from, boxH);
            boxes[r][c]->raise();
            // Ends up as the right end of the widest row plus a gap, so the buttons and the XML
            // boxes line up in one column clear of the figures.
            extraLeft = qMax(extraLeft, to + gap);
        }
    }
    const int y0 = 2 + (line - boxH) / 2;
    const int statsWidth = frTune->width() - px(120);
    const int execsCaption = textWidth(lblExecsA, lblExecsA->text()) + 4;
    const int execsBox = boxWidthFor(txtExecsA, kCountShape);
    const int getW = textWidth(cmdGetOStats, QStringLiteral("get")) + 16;
    cmdGetOStats->setGeometry(extraLeft, y0 + 2 * line, getW, boxH);
    cmdGetTStats->setGeometry(extraLeft, y0 + 4 * line, getW, boxH);
    txtXML->setGeometry(extraLeft + getW + 3, y0 + 2 * line, statsWidth - (extraLeft + getW + 3) - 4, boxH);
    txtXML_T->setGeometry(extraLeft + getW + 3, y0 + 4 * line, statsWidth - (extraLeft + getW + 3) - 4, boxH);
    // These boxes are one row high and would lose that room to scroll bars or wrapped lines. A
    // click shows the whole content in the output pane.
    for (QTextEdit* t : {txtXML, txtXML_T}) {
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setLineWrapMode(QTextEdit::NoWrap);
    }
    frSQLStats->setFlat(true);
    frSQLStats->setStyleSheet(QStringLiteral("QGroupBox#frSQLStats { border: 0px; margin: 0px; padding: 0px; }"));
    // The AS-IS executions end the AS-IS row; where the frame's width cannot hold them there, they end the
    // last row of ids, whose execution id gives up the room it takes beyond its stamp.
    const bool execsInRow = extraLeft + execsCaption + 3 + execsBox <= statsWidth - 4;
    if (!execsInRow) {
        for (QWidget* w : {static_cast<QWidget*>(lblExecsA), static_cast<QWidget*>(txtExecsA)}) {
            w->setParent(frTune);
            // Qt hides a widget when its parent changes, so both have to be shown again. As direct
            // children of frTune they are still reached by s_ClearTuneInfo, which walks both
            // frames.
            w->show();
        }
        const int idLeft = txtExec_id->x();
        const int idNeed = boxWidthFor(txtExec_id, kExecIdShape);
        // Normally the box ends at the limit, but it never cuts the execution id below its shape.
        // With a limit of 800, a box of 90, the id at 400 needing 120 and a caption of 70, the
        // choice is between 710 and 599. The caption then starts at 637 and the id is resized to
        // 231.
        const int boxLeft = qMax(limit - execsBox, idLeft + idNeed + gap + execsCaption + 3);
        txtExecsA->setGeometry(boxLeft, idsTop, execsBox, 21);
        lblExecsA->setGeometry(boxLeft - 3 - execsCaption, idsTop + 2, execsCaption, 20);
        txtExec_id->resize(lblExecsA->x() - gap - idLeft, txtExec_id->height());
    } else {
        lblExecsA->setGeometry(extraLeft, 2, execsCaption, line);
        txtExecsA->setGeometry(lblExecsA->geometry().right() + 3, y0, execsBox, boxH);
    }
    // The boxes stand a little taller than the lines they sit in: the borderless frame holds them all,
    // below the row of tuning types.
    const QRect kids = frSQLStats->childrenRect();
    // The children move down together by the overhang, so boxes and caption lines keep their
    // places relative to each other and the frame does not clip the first row.
    if (kids.top() < 0)
        for (QWidget* k : frSQLStats->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) k->move(k->x(), k->y() - kids.top());
    // A row of tuning types pushed down by wrapped ids pushes the statistics down as well: its
    // controls are 21 pixels high and 2 more are kept free.
    const int statsTop = qMax(px(1170), typesTop + 23);
    frSQLStats->setGeometry(px(60), statsTop, statsWidth, qMax(5 * line + 4, frSQLStats->childrenRect().bottom() + 1));

    // AS-IS row: locked figures; TO-BE row: plan figures to start with; Tuned row: dark red.
    const char* asisTips[] = {"Round(BF_ELAP_TM / 1000, 3)", "Round(BF_CPU_TM / 1000, 3)", "BF_BUFF_GET", "BF_DISK_RD"};
    const char* tobeTips[] = {"Round(AF_ELAP_TM / 1000, 3) 또는 Round(AF_ELAP_TM_PLAN / 1000, 3) ", "Round(AF_CPU_TM / 1000, 3)",
                              "AF_BUFF_GET 또는 AF_BUFF_GET_PLAN", "AF_DISK_RD 또 AF_DISK_RD_PLAN"};
    for (int c = 0; c < 4; ++c) {
        boxes[0][c]->setReadOnly(true);
        setBack(boxes[0][c], app::bgr(0xE7F3F3));
        boxes[0][c]->setText(QStringLiteral("0"));
        boxes[0][c]->setToolTip(QString::fromUtf8(asisTips[c]));
        setBack(boxes[1][c], app::bgr(0xC0FFFF));
        // The tooltips set in this loop contain no "=", so figuresFromTips finds no figure in them
        // and leaves the box text alone until a switch has stored one.
        boxes[1][c]->setText(QStringLiteral("0"));
        boxes[1][c]->setToolTip(QString::fromUtf8(tobeTips[c]));
        setFore(boxes[2][c], QColor(128, 0, 0));
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) boxes[r][c]->setAlignment(Qt::AlignRight);

    // Text bands below the statistics: revised SQL and binds, tuned SQL / plan / binds, description and
    // apply comment, in the heights 480 : 600 : 660 down to the same bottom; rows of ids that wrapped push
    // them down and take their share of height from each.
    const int bandsTop = qMax(px(2400), frSQLStats->geometry().bottom() + 1 + px(30));
    const int bandsBottom = px(4200);
    const int bandGap = px(30);
    const int bandRoom = bandsBottom - bandsTop - 2 * bandGap;
    // The shares add up to 1740, and the last band takes what is left so that rounding loses no
    // pixel. A room of 120 is split into 33, 41 and 46.
    const int h1 = bandRoom * 480 / 1740, h2 = bandRoom * 600 / 1740, h3 = bandRoom - h1 - h2;
    // Its ten lines share the bands' height: each pair of captions stands beside its band.
    // The frame's own font is bold: the label keeps the plain one.
    QFont reviseFont = lblRevise->font();
    reviseFont.setBold(false);
    const int reviseRoom = px(EXPANDED) - bandsTop - 6;
    // The font shrinks by half a point at a time until the ten lines fit or the size reaches 6
    // points. The second condition ends the loop when the room is too small for the text at a
    // readable size.
    while (10 * QFontMetrics(reviseFont).lineSpacing() > reviseRoom && reviseFont.pointSizeF() > 6)
        reviseFont.setPointSizeF(reviseFont.pointSizeF() - 0.5);
    lblRevise->setFont(reviseFont);
    int reviseWidth = 0;
    for (const char* l : {"Revised", "SQL/Bind", "Tuned", "SQL/Plan/Bind", "Tuning Desc /", "Apply Comment"})
        reviseWidth = qMax(reviseWidth, textWidth(lblRevise, QString::fromLatin1(l)));
    lblRevise->setGeometry(left, bandsTop, reviseWidth + 8, reviseRoom);
    const int bandLeft = lblRevise->geometry().right() + 6;
    const int bandWidth = frTune->width() - bandLeft - px(120);
    auto band = [&](int top, int height, std::initializer_list<std::pair<QTextEdit*, int>> parts) {
        int bx = bandLeft;
        for (const auto& [t, pct] : parts) {
            // The three pixels taken off form the gap to the next box. With a band of 500 a share
            // of 46 takes 230 pixels and its box is 227 wide.
            const int w = bandWidth * pct / 100;
            t->setGeometry(bx, top, w - 3, height);
            // The height the box returns to when it loses the focus, read by the handler in
            // wireTune. cutTuneToFrame lowers it when the collapsed frame cuts the box.
            t->setProperty("normalHeight", height);
            bx += w;
        }
    };
    band(bandsTop, h1, {{txtReviseSQL, 60}, {txtReviseBind, 40}});
    band(bandsTop + h1 + bandGap, h2, {{txtTuneSQL, 46}, {txtTunePlan, 34}, {txtTuneBind, 20}});
    band(bandsTop + h1 + h2 + 2 * bandGap, h3, {{txtTuneDesc, 50}, {txtApplyDesc, 50}});
    lblWebURL->setGeometry(left, px(3930), 100, 20);
    txtWebURL->setGeometry(bandLeft, px(3930), 200, 21);
    lblReportPath->setGeometry(bandLeft + 210, px(3930), 100, 20);
    txtReportPath->setGeometry(bandLeft + 320, px(3930), 200, 21);
    // The frame is created collapsed, so what lies below its edge has to be cut at once. The first
    // call also records each control's full height, so the heights of the frame's direct children
    // must be final by now.
    cutTuneToFrame();
    // The frame's caption in 굴림 9 bold; its controls keep the fonts they have.
    for (QWidget* c : frTune->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QFont own = c->font();
        // Marks the font as fully set, so the frame's font given below is not inherited. This has
        // to happen before that call: a child with unset attributes would take on the caption's
        // family, size and weight, and the widths measured above would no longer fit.
        own.setResolveMask(QFont::AllPropertiesResolved);
        c->setFont(own);
    }
    QFont caption(QStringLiteral("굴림"), 9);
    caption.setBold(true);
    frTune->setFont(caption);

}

// ---- wiring

void frmCompare::wireTune()
{
    auto* ev = new TuneEvents(this);
    tuneEvents_ = ev;
    connect(cmdToggleVal, &QPushButton::clicked, this, [this] { cmdToggleVal_Click(); });
    // Qt emits clicked only for the user's own clicks, not for setChecked. Code that changes this
    // box and wants the note shown calls the handler itself, as cbTStatus_Click does.
    connect(chkUpdSameSQL, &QCheckBox::clicked, this, [this] { chkUpdSameSQL_Click(); });
    connect(chkUpdSQL, &QCheckBox::clicked, this, [this] { chkUpdSQL_Click(); });
    connect(cmdGetOStats, &QPushButton::clicked, this, [this] { cmdGetOStats_Click(); });
    connect(cmdGetTStats, &QPushButton::clicked, this, [this] { cmdGetTStats_Click(); });

    // The handler is stored before the filter is installed. Text boxes are registered twice, once
    // for the viewport and once for the box, because each object has room for one handler.
    auto on = [ev](QObject* o, std::function<bool(QEvent*)> h) {
        ev->handlers[o] = std::move(h);
        o->installEventFilter(ev);
    };
    auto dbl = [](std::function<void()> f) {
        return [f](QEvent* e) {
            if (e->type() == QEvent::MouseButtonDblClick) f();
            return false;
        };
    };
    on(frTune, dbl([this] { frTune_DblClick(); }));
    on(frSQLStats, dbl([this] { frSQLStats_DblClick(); }));
    on(lblSQLStatAll, dbl([this] { frSQLStats_DblClick(); }));
    on(txtTunerNm, dbl([this] { txtTunerNm_DblClick(); }));
    on(txtWebURL, dbl([this] { txtWebURL_DblClick(); }));

    // Rich boxes: click (left release on the viewport), right click, focus size, Esc.
    struct Rich {
        QTextEdit* box;
        int bigHeight;    // twips; 0: fixed
        bool popup;
    };
    const Rich rich[] = {{txtTuneSQL, 1430, true},   {txtTunePlan, 1430, true},  {txtTuneBind, 1430, false},
                         {txtReviseSQL, 1980, false}, {txtReviseBind, 1980, false}, {txtTuneDesc, 0, true},
                         {txtApplyDesc, 0, true},     {txtXML, 0, false},          {txtXML_T, 0, false}};
    for (const Rich& r : rich) {
        QTextEdit* box = r.box;
        // Mouse events of a text box arrive at its viewport, while focus and key events arrive at
        // the box itself. Watching only one of the two would miss half of what is handled here.
        on(box->viewport(), [this, box, r](QEvent* e) {
            if (e->type() != QEvent::MouseButtonRelease) return false;
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton) {
                if (box != txtTuneSQL) tuneBox_Click(box);   // the tuned SQL's own click is the editor's
            } else if (r.popup) {
                // The middle button gets here too, and tuneBox_MouseUp is where it is turned away.
                // The position has to be a global one for the menu.
                tuneBox_MouseUp(box, me->button(), me->globalPosition().toPoint());
            }
            return false;
        });
        if (r.bigHeight > 0) {
            const int big = r.bigHeight;
            on(box, [this, box, big](QEvent* e) {
                if (e->type() == QEvent::FocusIn) {
                    // The box grows over the bands below it, so it has to be raised above its
                    // neighbours. The handler still returns false, which leaves the normal focus
                    // handling to the box.
                    box->resize(box->width(), px(big));
                    box->raise();
                } else if (e->type() == QEvent::FocusOut) {
                    // The height is read at this moment and not captured when wiring, since
                    // collapsing or expanding the frame in between changes the property.
                    box->resize(box->width(), box->property("normalHeight").toInt());
                } else if (e->type() == QEvent::KeyPress) {
                    auto* k = static_cast<QKeyEvent*>(e);
                    // Only Esc without Shift, Ctrl or Alt leaves the box. Moving the focus also
                    // triggers the FocusOut branch, which shrinks the box, and returning true
                    // keeps the key from being handled a second time.
                    if (k->key() == Qt::Key_Escape && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
                        cmdDo->setFocus();
                        return true;
                    }
                }
                return false;
            });
        }
    }
    for (QLineEdit* e : {txtExec_id, txtExecType, txtTmStop}) {
        // A line box has no viewport, so the filter sits on the box itself. The event goes on to
        // the box, and the cursor and selection behave as usual.
        on(e, [this, e](QEvent* ev2) {
            if (ev2->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(ev2)->button() == Qt::LeftButton) tuneBox_Click(e);
            return false;
        });
    }
}

// ---- status, options, statistics switch

void frmCompare::cbTStatus_Click()
{
    // Both controls are enabled again first, whatever the last status did to them. The lock for
    // statuses 5 and 6 is applied further down, so the result depends only on the new status.
    cmdDo->setEnabled(true);
    chkUpdSameSQL->setEnabled(true);
    auto setSameSql = [this](bool on) {
        // Without a change the handler must not run, because it would replace the text in the
        // output pane.
        if (chkUpdSameSQL->isChecked() == on) return;
        chkUpdSameSQL->setChecked(on);
        chkUpdSameSQL_Click();   // a change by code runs the box's handler
    };
    // The old lock is released before a new one is considered. With the box ticked, status 5
    // remembers the tick and clears it. Going on to 6 restores it, remembers it again and clears
    // it again. Going on to 2 leaves the box ticked, as the user had it.
    if (mv_SameSqlLock) {
        mv_SameSqlLock = false;
        setSameSql(mv_SameSqlSaved);
    }
    const int i = cbTStatus->currentIndex();
    // Indexed by the status entry. The first two values are placeholders, because entries 0 and 1
    // take their colour from the palette. An entry beyond 10 leaves the colour as it is.
    static const quint32 colours[] = {0, 0, 0xC0FFFF, 0xE0E0FF, 0xE0E0FF, 0xE0E0FF, 0xE0E0FF, 0xE0FFE0, 0xFFFFE0, 0xE0E0FF, 0xFFE0E0};
    if (i == 0) setBack(cbTStatus, menuBarColor());
    else if (i == 1) setBack(cbTStatus, windowColor());
    else if (i >= 2 && i <= 10) setBack(cbTStatus, app::bgr(colours[i]));
    if (i == 5 || i == 6) {
        chkUpdSameSQL->setEnabled(false);
        if (!mv_SameSqlLock) {
            // The state must be stored before the box is cleared, or the release would have only
            // the cleared state to restore.
            mv_SameSqlSaved = chkUpdSameSQL->isChecked();
            setSameSql(false);
            mv_SameSqlLock = true;
        }
    }
    // An address already in the box is kept. While a row loads, f_GetTuneInfo runs this handler
    // first and sets a stored address afterwards, so the default lasts only for rows that have
    // none.
    if (i >= 2 && txtWebURL->text().trimmed().isEmpty()) {
        const QString def = app::gv().gv_DefWebURL;
        txtWebURL->setText(!def.isEmpty() ? def : QStringLiteral("http://") + computerName() + QStringLiteral("/"));
    }
}

void frmCompare::chkShowTInfo_Click()
{
    if (chkShowTInfo->isChecked()) {
        // cutTuneToFrame measures against the frame's current height, so the resize has to come
        // first, here as well as in the collapsing branch.
        frTune->resize(frTune->width(), px(EXPANDED));
        cutTuneToFrame();
        txtElapTmB->setFocus();
    } else {
        frTune->resize(frTune->width(), px(COLLAPSED));
        cutTuneToFrame();
        fgSQL->setFocus();
    }
}

// Collapsed, the frame shows only its upper part: a control that reaches below its edge is cut to it, one
// of which nothing would show is put away; expanded, they all get their heights back.
void frmCompare::cutTuneToFrame()
{
    const int bottom = frTune->height() - 3;
    for (QWidget* c : frTune->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Recorded once, on the first call. Later calls compare with this value and not with the
        // current height, which may already have been cut or enlarged by the focus.
        if (!c->property("fullHeight").isValid()) c->setProperty("fullHeight", c->height());
        const int full = c->property("fullHeight").toInt();
        const int room = bottom - c->y();
        // At least 12 pixels must show, or the full height of a smaller control. With the edge at
        // 202, a box 21 high at y 195 has room for 7 and is hidden, while one at 185 is cut to 17.
        if (room < qMin(full, 12)) {
            // Only controls that would be visible are marked. One hidden for another reason gets
            // no mark and therefore stays hidden when the frame expands. The question is put
            // relative to the frame, so the answer is right even before the window itself is on
            // screen.
            if (c->isVisibleTo(frTune)) {
                c->setProperty("cutAway", true);
                c->hide();
            }
            continue;
        }
        if (c->property("cutAway").toBool()) {
            c->setProperty("cutAway", false);
            c->show();
        }
        c->resize(c->width(), qMin(full, room));
        // Without this a text box losing the focus would jump back to its uncut height and reach
        // past the edge of the collapsed frame.
        if (c->property("normalHeight").isValid()) c->setProperty("normalHeight", c->height());
    }
}

void frmCompare::frTune_DblClick()
{
    // The new state comes from the frame's real height, not from the box: a collapsed frame ticks
    // the box and expands, any other height collapses it. The handler is then called directly to
    // do the resizing.
    chkShowTInfo->setChecked(frTune->height() == px(COLLAPSED));
    chkShowTInfo_Click();
}

void frmCompare::frSQLStats_DblClick() { frTune_DblClick(); }

void frmCompare::txtTunerNm_DblClick()
{
    const QString def = app::gv().gv_DefTuner;
    txtTunerNm->setText(!def.isEmpty() ? def : computerName());
}

void frmCompare::txtWebURL_DblClick() { txtWebURL->setText(app::gv().gv_DefWebURL); }

namespace {
// Shared by both update options. Ticking one replaces the output pane with its note, and clearing
// it empties the pane. This also happens when a change of status switches the same-SQL option
// through its handler.
void optionNote(frmCompare* w, QCheckBox* box, quint32 colour, const QString& note)
{
    if (box->isChecked()) {
        setFore(box, app::bgr(colour));
        w->setOutText(CRLF + note);
        mdSQL::s_SQLKeyColor(w->txtOut, 0, 0, false);
    } else {
        setFore(box, Qt::black);
        w->txtOut->clear();
    }
    w->cmdDo->setFocus();
}
} // namespace

void frmCompare::chkUpdSameSQL_Click()
{
    optionNote(this, chkUpdSameSQL, 0x0000FF, QStringLiteral("모든 동일한 AS-IS SQL_ID를 가진 Row 및 테이블 원본 데이터에 대한 Update를 수행합니다."));
}

void frmCompare::chkUpdSQL_Click()
{
    optionNote(this, chkUpdSQL, 0xFF0000, QStringLiteral("UPDATE 수행시 QXM$WORK뿐아니라 QXM$SQL의 튜닝관련 컬럼도 Update를 수행합니다."));
}

namespace {
// Each TO-BE box takes the figure its tooltip keeps (the text before the first "=").
void figuresFromTips(QLineEdit* const (&b)[4], bool cpuNoExists)
{
    for (int i = 0; i < 4; ++i) {
        // A tooltip such as "12.5 = Round(AF_ELAP_TM / 1000, 3)" puts "12.5" into the box. The
        // figures not on show are kept nowhere else in this panel, so the form of these tooltips
        // matters.
        const QString tip = b[i]->toolTip();
        // Plan figures have no CPU time, and the marker text stands in for one. The switch wants
        // the box emptied in that case, whereas s_ToggleStat passes false and so keeps the text
        // already there.
        if (i == 1 && cpuNoExists && tip.contains(QLatin1String("no exists"))) {
            b[i]->clear();
            continue;
        }
        const qsizetype eq = tip.indexOf(QLatin1Char('='));
        if (eq >= 0) b[i]->setText(tip.left(eq).trimmed());
    }
}
} // namespace

// Swaps the figures on show with those in the tooltips. If the box shows 10 from the plan and the
// tooltip starts with "7 =", a click shows 7 and stores "10 = Round(AF_ELAP_TM_PLAN / 1000, 3)".
// The next click swaps them back.
void frmCompare::cmdToggleVal_Click()
{
    QLineEdit* const b[4] = {txtElapTmB, txtCPUTmB, txtBuffGetsB, txtDiskReadsB};
    QString was[4];
    // The shown texts have to be copied first, because figuresFromTips overwrites the boxes with
    // the other set.
    for (int i = 0; i < 4; ++i) was[i] = b[i]->text();
    figuresFromTips(b, true);
    if (cmdToggleVal->text() == TO_SQL_STATS) {
        b[0]->setToolTip(was[0] + QStringLiteral(" = Round(AF_ELAP_TM_PLAN / 1000, 3)"));
        // No plan CPU figure is kept. On the way back this marker makes figuresFromTips empty the
        // CPU box instead of leaving the SQL figure among the plan figures.
        b[1]->setToolTip(QStringLiteral("no exists (plan cpu time)"));
        b[2]->setToolTip(was[2] + QStringLiteral(" = AF_BUFF_GET_PLAN"));
        b[3]->setToolTip(was[3] + QStringLiteral(" = AF_DISK_RD_PLAN"));
        cmdToggleVal->setText(TO_PLAN_STATS);
        for (QLineEdit* e : b) setBack(e, windowColor());
    } else {
        b[0]->setToolTip(was[0] + QStringLiteral(" = Round(AF_ELAP_TM / 1000, 3)"));
        b[1]->setToolTip(was[1] + QStringLiteral(" = Round(AF_CPU_TM / 1000, 3)"));
        b[2]->setToolTip(was[2] + QStringLiteral(" = AF_BUFF_GET"));
        b[3]->setToolTip(was[3] + QStringLiteral(" = AF_DISK_RD"));
        cmdToggleVal->setText(TO_SQL_STATS);
        for (QLineEdit* e : b) setBack(e, app::bgr(0xC0FFFF));
    }
    txtElapTmB->setFocus();
}

void frmCompare::s_ToggleStat(const QString& mode)
{
    // Any other mode does nothing. Unlike the switch, this path works in one direction: it labels
    // the tooltips as plan figures and leaves the caption of cmdToggleVal as it is.
    if (mode != QLatin1String("PART")) return;
    QLineEdit* const b[4] = {txtElapTmB, txtCPUTmB, txtBuffGetsB, txtDiskReadsB};
    QString was[4];
    for (int i = 0; i < 4; ++i) was[i] = b[i]->text();
    figuresFromTips(b, false);
    b[0]->setToolTip(was[0] + QStringLiteral(" = Round(AF_ELAP_TM_PLAN / 1000, 3)"));
    b[1]->setToolTip(QStringLiteral("no exists"));
    b[2]->setToolTip(was[2] + QStringLiteral(" = AF_BUFF_GET_PLAN"));
    b[3]->setToolTip(was[3] + QStringLiteral(" = AF_DISK_RD_PLAN"));
    for (QLineEdit* e : b) setBack(e, windowColor());
    txtElapTmB->setFocus();
}

void frmCompare::cmdGetOStats_Click() { frmTStats::openFor(QStringLiteral("O")); }
void frmCompare::cmdGetTStats_Click() { frmTStats::openFor(QStringLiteral("T")); }

// ---- clear and load

void frmCompare::s_ClearTuneInfo()
{
    // children() lists direct children only, so the statistics frame inside the panel has to be
    // walked separately.
    for (QWidget* container : {static_cast<QWidget*>(frTune), static_cast<QWidget*>(frSQLStats)}) {
        for (QObject* o : container->children()) {
            // The choice rests on the object names, so a new box is cleared here only if its name
            // starts with "txt" or "chk". The status list is left alone, and setChecked does not
            // run the click handlers connected in wireTune.
            const QString n = o->objectName();
            if (n.startsWith(QLatin1String("txt"))) {
                if (auto* e = qobject_cast<QLineEdit*>(o)) e->clear();
                else if (auto* t = qobject_cast<QTextEdit*>(o)) t->clear();
            } else if (n.startsWith(QLatin1String("chk"))) {
                if (auto* c = qobject_cast<QCheckBox*>(o)) c->setChecked(false);
            }
        }
    }
}

// What f_GetTuneInfo fills, emptied: the tuned figures and texts, the types, the status (entry 0, with
// its handler, as the read sets it), the applier and the report boxes.
void frmCompare::clearTuneResult()
{
    for (QLineEdit* e : {txtElapTmE, txtCPUTmE, txtBuffGetsE, txtDiskReadsE, txtTunerNm, txtReportPath, txtWebURL, txtApplier,
                         txtApplyDept, txtTuneSQL_ID, txtTunePHV, txtTuneExecs})
        setLineText(e, QString());
    for (QTextEdit* t : {txtXML_T, txtTuneSQL, txtTunePlan, txtTuneDesc, txtApplyDesc, txtTuneBind, txtReviseSQL, txtReviseBind})
        setBoxText(t, QString());
    for (QCheckBox* c : {chkTTHint, chkTTIndex, chkTTSP, chkTTSQL, chkTTStats, chkTTEtc}) c->setChecked(false);
    // Entry 0 also ends a lock on the same-SQL option, which is why its handler is called along
    // with the change. It runs after the address box was emptied, and entry 0 puts no default
    // address back in.
    if (cbTStatus->currentIndex() != 0 && cbTStatus->count() > 0) {
        cbTStatus->setCurrentIndex(0);
        cbTStatus_Click();
    }
}

// Fills the panel and the grid's current row from the stored tuning of the row in gv_CmpRow. The
// return value is empty on every path, so a caller learns of a failure from rowReadFails_. The
// failing paths clear the panel first.
QString frmCompare::f_GetTuneInfo(const QString& mode)
{
    Q_UNUSED(mode);
    auto& g = app::gv();
    app::CmpRow& row = g.gv_CmpRow;
    grid::FlexGrid* grid = fgSQLGrid;
    const compare::TuneTarget t = compare::tuneTarget(txtMkTab->text(), g.gv_RepOwner);
    const QString sql = compare::tuneInfoQuery(t.owner, t.table);
    // A read that fails or finds no row leaves the panel empty, never with the result of the row read
    // before (a found row sets every box below); the makers learn of it from rowReadFails_.
    auto fail = [&](qint64 number, const QString& description) {
        clearTuneResult();
        setOutText(QStringLiteral("--[GET_TUNE_INFO] 에러발생 : ") + description + CRLF + CRLF + sql);
        mv_RowErrLog += CRLF + CRLF + QStringLiteral("------------ Get Tune Info. -----------------") + CRLF
                        + QString::number(number) + QStringLiteral(" : ") + description;
        rowReadFails_ << compare::readFailureText(QStringLiteral("Tune Info"), number, description);
        return QString();
    };
    // A bad table name is reported before the connection is looked at, and both end in the same
    // failure path as a failed query.
    if (!t.error.isEmpty()) return fail(0, t.error);
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) return fail(0, db::missingConnectionText());
    const db::Params params = {db::Param{QStringLiteral("bf_capture_id"), db::ParamType::Text, row.BF_CAPTURE_ID, 0},
                               db::Param{QStringLiteral("af_capture_id"), db::ParamType::Text, row.AF_CAPTURE_ID, 0}};
    // The check after the query counts any listed error as a failure of this read, so errors left
    // by earlier work have to go first.
    cn->errors().clear();
    const db::RecordsetPtr rs = cn->execute(sql, params);
    if (!rs || !cn->errors().isEmpty()) return fail(cn->errNumber(), cn->errDescription());
    // A result with fewer than 28 columns is handled like a missing row. Nothing has been written
    // to the panel yet, so clearing it leaves no mixture of two rows.
    if (rs->eof() || rs->fieldCount() < 28) {
        clearTuneResult();
        rowReadFails_ << compare::readFailureText(QStringLiteral("Tune Info"), 0,
                                                  QStringLiteral("행이 없습니다. (BF_CAPTURE_ID = ") + row.BF_CAPTURE_ID
                                                      + QStringLiteral(", AF_CAPTURE_ID = ") + row.AF_CAPTURE_ID + u')');
        return {};
    }

    const int r = grid->row();
    // The load's columns by name; a column the result lacks reads as empty.
    auto isNull = [&](const char* name) {
        const int c = rs->fieldIndex(QLatin1String(name));
        return c < 0 || rs->isNull(c);
    };
    auto v = [&](const char* name) { return isNull(name) ? QString() : rs->value(rs->fieldIndex(QLatin1String(name))); };
    auto cell = [&](int col, const QString& text) {
        // Column 0, an index outside the grid and the header row are skipped silently. The panel's
        // boxes are set on their own, so a grid without one of these columns still loads
        // completely into the panel.
        if (col > 0 && col < grid->cols() && r >= 1 && r < grid->rows()) grid->setTextMatrix(r, col, text);
    };
    const auto& col = row.col;
    cell(col.ELAP_TIME_T2, v("ELAP_TIME_T2"));
    cell(col.CPU_TIME_T2, v("CPU_TIME_T2"));
    cell(col.BUFF_GETS_T2, v("BUFF_GETS_T2"));
    cell(col.DISK_READS_T2, v("DISK_READS_T2"));
    // For the long texts the grid gets only the first 20 or 30 characters, as a preview. The full
    // text lives in the panel's boxes, which is why tuneSaveInput reads it there.
    cell(col.OTHER_XML_T2, v("OTHER_XML_T2").left(20));
    cell(col.TUNER, v("TUNER"));
    cell(col.TUNE_DT, v("TUNE_DT"));
    // The cells keep the times as stored, and only the boxes show them converted to milliseconds.
    setLineText(txtElapTmE, compare::microsToMs(v("ELAP_TIME_T2")));
    setLineText(txtCPUTmE, compare::microsToMs(v("CPU_TIME_T2")));
    setLineText(txtBuffGetsE, v("BUFF_GETS_T2"));
    setLineText(txtDiskReadsE, v("DISK_READS_T2"));
    setBoxText(txtXML_T, v("OTHER_XML_T2"));
    setLineText(txtTunerNm, v("TUNER"));
    // types
    cell(col.TUNE_TYPE, v("TUNE_TYPE"));
    const compare::TuneTypes types = compare::tuneTypesOf(v("TUNE_TYPE"));
    chkTTHint->setChecked(types.hint);
    chkTTIndex->setChecked(types.index);
    chkTTSP->setChecked(types.profile);
    chkTTSQL->setChecked(types.sql);
    chkTTStats->setChecked(types.stats);
    chkTTEtc->setChecked(types.etc);
    // status: entry 0, then the stored one; each change runs the list's handler
    cell(col.TUNE_STATUS, v("TUNE_STATUS"));
    // The status list puts in its default address only into an empty box: a row without one starts empty.
    if (isNull("WEB_URL")) setLineText(txtWebURL, QString());
    QStringList entries;
    for (int i = 0; i < cbTStatus->count(); ++i) entries << cbTStatus->itemText(i);
    // Going through entry 0 resets what the last row's status left behind. If both rows have
    // status 5, the handler runs for 0 and releases the lock, then runs for 5 and takes it anew.
    // An entry that is already selected, or that the list lacks, is skipped.
    for (int target : {0, compare::tuneStatusIndex(entries, v("TUNE_STATUS"))}) {
        if (cbTStatus->currentIndex() == target || target >= cbTStatus->count()) continue;
        cbTStatus->setCurrentIndex(target);
        cbTStatus_Click();
    }
    const compare::SplitDesc desc = compare::splitTuneDesc(v("TUNE_DESC"));
    cell(col.TUNE_SQL, v("TUNE_SQL").left(30));
    cell(col.TUNE_PLAN, v("TUNE_PLAN").left(30));
    cell(col.TUNE_DESC, desc.description.left(30));
    // The spans are split off the stored description and kept in the TEMP1 cell. tuneSaveInput
    // picks them up from there, so the colours are not lost when the row is saved again.
    cell(col.TEMP1, desc.spans);
    cell(col.TUNE_FILE, v("TUNE_FILE").left(30));
    cell(col.WEB_URL, v("WEB_URL").left(30));
    setBoxText(txtTuneSQL, v("TUNE_SQL"));
    setBoxText(txtTunePlan, v("TUNE_PLAN"));
    setBoxText(txtTuneDesc, desc.description);
    setLineText(txtReportPath, v("TUNE_FILE"));
    // This has to follow the status step, whose handler may have put the default address into an
    // empty box. A stored address replaces it here.
    if (!isNull("WEB_URL")) setLineText(txtWebURL, v("WEB_URL"));
    // Painting must come after the box got its text, because setting plain text drops the
    // formatting.
    if (!desc.spans.isEmpty()) compare::paintSpans(txtTuneSQL, desc.spans);
    cell(col.APPLIER, v("APPLIER"));
    cell(col.APPLY_DEPT, v("APPLY_DEPT"));
    cell(col.APPLY_DT, v("APPLY_DT"));
    cell(col.APPLY_DESC, v("APPLY_DESC"));
    setLineText(txtApplier, v("APPLIER"));
    setLineText(txtApplyDept, v("APPLY_DEPT"));
    setBoxText(txtApplyDesc, v("APPLY_DESC"));
    // flags from the grid cells, without their handlers' work
    auto flag = [&](int c) { return !(c > 0 && r >= 1 && r < grid->rows() && grid->textMatrix(r, c).startsWith(QLatin1Char('N'))); };
    // The previous value is put back instead of false, so a load that is part of a larger one does
    // not end the loading state early.
    const bool wasLoading = mv_RowLoading;
    mv_RowLoading = true;
    chkPlanCheck->setChecked(flag(col.PLAN_CHECK));
    chkSamePlan->setChecked(flag(col.SAME_PLAN));
    chkTuneChk->setChecked(flag(col.TUNE_CHECK));
    mv_RowLoading = wasLoading;
    cell(col.TUNE_SQLID, v("TUNE_SQLID"));
    cell(col.TUNE_PHV, v("TUNE_PHV"));
    cell(col.TUNE_EXECS, v("TUNE_EXECS"));
    setLineText(txtTuneSQL_ID, v("TUNE_SQLID"));
    setLineText(txtTunePHV, v("TUNE_PHV"));
    setLineText(txtTuneExecs, v("TUNE_EXECS"));
    cell(col.TUNE_BIND, v("TUNE_BIND").left(30));
    cell(col.REVISE_SQL, v("REVISE_SQL").left(30));
    cell(col.REVISE_BIND, v("REVISE_BIND").left(30));
    setBoxText(txtTuneBind, v("TUNE_BIND"));
    setBoxText(txtReviseSQL, v("REVISE_SQL"));
    setBoxText(txtReviseBind, v("REVISE_BIND"));
    return {};
}

// ---- boxes

void frmCompare::tuneBox_Click(QWidget* box)
{
    auto& g = app::gv();
    // The plan, bind and revised boxes test the description, and so does the description itself.
    // The apply comment tests its own text. A blank tested box puts the clicked box's tooltip and
    // the guide into the output pane, otherwise the box's content goes there.
    const std::map<QWidget*, BoxGuide> guides = {
        {txtTunePlan, {txtTuneDesc, QStringLiteral(" -- 튜닝된 SQL Plan.")}},
        {txtTuneBind, {txtTuneDesc, QStringLiteral(" -- 튜닝된 SQL용 Bind Values. (구분 : 줄바꿈) ") + CRLF
                                        + QStringLiteral("-- N차 수행에서 AS-IS 대신 Tuning된 SQL이 수행될때 사용됨.")}},
        {txtReviseSQL, {txtTuneDesc, QStringLiteral(" -- 정상수행을 위해 수정된 SQL")}},
        {txtReviseBind, {txtTuneDesc, QStringLiteral(" -- 정상수행을 위해 수정된 Bind Values. (구분 : 줄바꿈)")}},
        {txtTuneDesc, {txtTuneDesc, QStringLiteral(" -- 튜닝 Summary by 튜너")}},
        {txtApplyDesc, {txtApplyDesc, QStringLiteral(" -- 튜닝 적용 Comment by 개발팀")}}};
    if (auto it = guides.find(box); it != guides.end()) {
        // The cast relies on the keys of the map being text boxes. A line box added to the map
        // would break it.
        auto* t = static_cast<QTextEdit*>(box);
        if (it->second.tested->toPlainText().trimmed().isEmpty()) setOutText(box->toolTip() + CRLF + it->second.guide);
        else txtOut->setHtml(t->toHtml());
        mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
        // Records which box the output pane now shows, for code that applies the pane's text to a
        // box.
        g.gv_ApplyTextBox = box;
        return;
    }
    if (box == txtXML || box == txtXML_T) {
        txtOut->setHtml(static_cast<QTextEdit*>(box)->toHtml());
        g.gv_ApplyTextBox = box;
    } else if (box == txtExec_id || box == txtExecType) {
        setOutText(static_cast<QLineEdit*>(box)->text());
        g.gv_ApplyTextBox = box;
    } else if (box == txtTmStop) {
        // The time stop box is read-only, and gv_ApplyTextBox is left pointing at the box shown
        // before it.
        setOutText(txtTmStop->text());
    }
}

void frmCompare::tuneBox_MouseUp(QWidget* box, Qt::MouseButton button, const QPoint& globalPos)
{
    if (button != Qt::RightButton) return;
    frmMenu1::popTxtOut(this, box, globalPos);
}

// ---- save

namespace {
QString upperTrim(const QLineEdit* e) { return e->text().trimmed().toUpper(); }
} // namespace

// The save's input: the checked figures and target, the row record and the panel as they stand.
compare::TuneSaveInput frmCompare::tuneSaveInput(const compare::TuneCheck& chk, int status, const compare::TuneTypes& types,
                                                 int savedRow) const
{
    // Only gathers values and changes neither the panel nor the grid, so it can run before the
    // user has confirmed.
    auto& g = app::gv();
    const app::CmpRow& row = g.gv_CmpRow;
    const grid::FlexGrid* grid = fgSQLGrid;
    compare::TuneSaveInput in;
    // Figures 0 to 3 are the Tuned row and 4 to 7 the TO-BE row, in the order elapsed, CPU, buffer
    // gets and disk reads. The order is set by figureBoxes in s_TuneUpd, and the two places have
    // to change together.
    in.elapT2 = chk.figureValues[0];
    in.cpuT2 = chk.figureValues[1];
    in.buffT2 = chk.figureValues[2];
    in.diskT2 = chk.figureValues[3];
    in.afElap = chk.figureValues[4];
    in.afCpu = chk.figureValues[5];
    in.afBuff = chk.figureValues[6];
    in.afDisk = chk.figureValues[7];
    in.owner = chk.owner;
    in.table = chk.table;
    in.repOwner = g.gv_RepOwner.trimmed().toUpper();
    in.prjNm = row.PRJ_NM;
    in.bfSqlId = row.BF_SQL_ID;
    in.afSqlId = row.AF_SQL_ID;
    in.bfPhv = row.BF_PHV;
    in.bfDbUser = row.BF_DBUSER;
    in.bfDbName = row.BF_DBNAME;
    in.afDbName = row.AF_DBNAME;
    in.execId = row.EXEC_ID;
    in.bfCaptureId = row.BF_CAPTURE_ID;
    in.status = status;
    in.statusText = cbTStatus->currentText();
    in.sameSql = chkUpdSameSQL->isChecked();
    in.updSql = chkUpdSQL->isChecked();
    // The caption names the set the button would switch to, so "Toggle to SQL Stats" means that
    // the TO-BE boxes hold plan figures. showSavedTuning uses this flag to choose the cells it
    // writes.
    in.planStats = cmdToggleVal->text() == TO_SQL_STATS;
    // SQL_IDs are written in lower case in Oracle, so this field is lowered while the other short
    // fields are raised to upper case.
    in.tuneSqlId = txtTuneSQL_ID->text().trimmed().toLower();
    in.tunePhv = upperTrim(txtTunePHV);
    in.tuneExecs = upperTrim(txtTuneExecs);
    in.tuner = upperTrim(txtTunerNm);
    in.tuneType = compare::tuneTypeText(types);
    // Taken once, so the tuning date and the apply date of one save carry the same moment. The
    // apply date has "20" put in front of the same stamp.
    const QDateTime now = QDateTime::currentDateTime();
    in.tuneDt = mdProc::f_DateToStamp(now);
    in.tuneFile = upperTrim(txtReportPath);
    in.webUrl = upperTrim(txtWebURL);
    // Below status 2 the three apply fields stay empty, even if the boxes hold something.
    if (status >= 2) {
        in.applier = upperTrim(txtApplier);
        in.applyDept = upperTrim(txtApplyDept);
        in.applyDt = QStringLiteral("20") + mdProc::f_DateToStamp(now);
    }
    in.planCheck = compare::tuneFlag(status, chkPlanCheck->isChecked());
    in.tuneCheck = compare::tuneFlag(status, chkTuneChk->isChecked());
    auto gridCell = [&](int r, int c) { return c > 0 && c < grid->cols() && r >= 1 && r < grid->rows() ? grid->textMatrix(r, c) : QString(); };
    // The CPU box can be blank, for instance while plan figures are shown. The figure already in
    // the row's cell is then used, so the save does not carry an empty value in its place.
    if (in.afCpu.isEmpty()) in.afCpu = gridCell(savedRow, row.col.AF_CPU_TM);
    in.tuneSql = compare::storedLongText(boxText(txtTuneSQL));
    in.tuneBind = compare::storedLongText(boxText(txtTuneBind));
    in.reviseSql = compare::storedLongText(boxText(txtReviseSQL));
    in.reviseBind = compare::storedLongText(boxText(txtReviseBind));
    in.tunePlan = boxText(txtTunePlan);
    in.xmlT = boxText(txtXML_T);
    in.tuneDesc = boxText(txtTuneDesc);
    in.applyDesc = boxText(txtApplyDesc);
    in.temp1 = gridCell(savedRow, row.col.TEMP1);

    return in;
}

// After a committed save: the tuning cells of the rows it wrote, then the saved row's own cells.
void frmCompare::showSavedTuning(const compare::TuneSaveInput& in, int savedRow)
{
    app::CmpRow& row = app::gv().gv_CmpRow;
    grid::FlexGrid* grid = fgSQLGrid;
    auto gridCell = [&](int r, int c) { return c > 0 && c < grid->cols() && r >= 1 && r < grid->rows() ? grid->textMatrix(r, c) : QString(); };
    // Must be a copy: the loop below reloads gv_CmpRow for each row it visits, and the id to
    // compare with would change along with it.
    const QString savedSqlId = row.BF_SQL_ID;
    // With the same-SQL option the loop runs over the data rows from 1 to the last and keeps those
    // whose AS-IS SQL_ID matches. Otherwise first and last are both the saved row.
    const int first = in.sameSql ? 1 : savedRow, last = in.sameSql ? grid->rows() - 1 : savedRow;
    for (int r = first; r <= last; ++r) {
        // s_fgVar works on the grid's current row, so the row has to be set before the record is
        // reloaded and compared.
        grid->setRow(r);
        s_fgVar(QString());
        if (row.BF_SQL_ID != savedSqlId) continue;
        const auto& c = row.col;
        auto set = [&](int col, const QString& v) {
            if (col > 0 && col < grid->cols()) grid->setTextMatrix(r, col, v);
        };
        // The TO-BE figures belong to the saved row alone. Rows that share its SQL_ID receive the
        // tuning cells below, but keep their own measurements.
        if (r == savedRow) {
            set(in.planStats ? c.AF_ELAP_TM_PLAN : c.AF_ELAP_TM, in.afElap);
            set(c.AF_CPU_TM, in.afCpu);
            set(in.planStats ? c.AF_BUFF_GET_PLAN : c.AF_BUFF_GET, in.afBuff);
            set(in.planStats ? c.AF_DISK_RD_PLAN : c.AF_DISK_RD, in.afDisk);
        }
        set(c.ELAP_TIME_T2, in.elapT2);
        set(c.CPU_TIME_T2, in.cpuT2);
        set(c.BUFF_GETS_T2, in.buffT2);
        set(c.DISK_READS_T2, in.diskT2);
        set(c.OTHER_XML_T2, boxText(txtXML_T).left(20));
        set(c.TUNE_SQLID, in.tuneSqlId);
        set(c.TUNE_PHV, in.tunePhv);
        set(c.TUNE_EXECS, in.tuneExecs);
        set(c.TUNER, in.tuner);
        set(c.TUNE_TYPE, in.tuneType);
        set(c.TUNE_DT, in.tuneDt);
        set(c.TUNE_FILE, in.tuneFile);
        set(c.WEB_URL, in.webUrl);
        set(c.TUNE_SQL, boxText(txtTuneSQL).left(30));
        set(c.TUNE_PLAN, boxText(txtTunePlan).left(30));
        set(c.TUNE_DESC, boxText(txtTuneDesc).left(30));
        set(c.APPLIER, in.applier);
        set(c.APPLY_DEPT, in.applyDept);
        set(c.APPLY_DT, in.applyDt);
        set(c.APPLY_DESC, boxText(txtApplyDesc).left(30));
        set(c.EDIT_TRACE, QStringLiteral("ALL"));
    }
    // After the loop the record may belong to the last row visited. Going back and reloading makes
    // the AS-IS figures in the ratios those of the saved row, and leaves the user on the row that
    // was saved.
    grid->setRow(savedRow);
    s_fgVar(QString());
    {
        const auto& c = row.col;
        auto set = [&](int col, const QString& v) {
            if (col > 0 && col < grid->cols()) grid->setTextMatrix(savedRow, col, v);
        };
        set(c.TUNE_STATUS, in.storedStatus());
        // Plan figures leave the elapsed ratio as it is, since the save wrote the plan's elapsed
        // column and not the measured one. The CPU ratio is renewed in both cases.
        if (!in.planStats) set(c.ELAP_TM_RATIO, compare::ratioText(in.afElap, row.BF_ELAP_TM));
        set(c.CPU_TM_RATIO, compare::ratioText(in.afCpu, row.BF_CPU_TM));
        set(c.PLAN_CHECK, in.planCheck);
        set(c.TUNE_CHECK, in.tuneCheck);
        set(c.EDIT_TRACE, QStringLiteral("CURRENT"));
        grid->setCol(0);
        // The status is read back from the cell, so the colour has to be worked out after
        // TUNE_STATUS was written above.
        grid->setCellBackColor(savedRow, 0,
                               compare::flagRuleA(in.tuneCheck, gridCell(savedRow, c.TUNE_STATUS), in.planCheck, grid::clButtonFace));
    }
}

// Collects the panel's state, lets checkTuneSave judge it, asks the user, runs the save and then
// refreshes the grid. Nothing is written to the database before the confirmation, and the grid
// cells of the saved figures change only after a successful result.
void frmCompare::s_TuneUpd()
{
    auto& g = app::gv();
    app::CmpRow& row = g.gv_CmpRow;
    grid::FlexGrid* grid = fgSQLGrid;
    const db::ConnectionPtr cn = db::cns().rep;
    QString log;
    // The common exit: the save ends here once it is past the first checks.
    auto finish = [&] {
        // An empty log leaves the output pane alone, so a save that was declined or stopped early
        // does not wipe what the user was reading.
        if (!log.isEmpty()) {
            setOutText(CRLF + log + CRLF);
            mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
        }
        s_MousePoint(0);
        mv_TuneSaving = false;
    };

    // A message box lets further clicks through while it waits. A second save is turned away here
    // without calling finish, which would reset the flag of the one still running.
    if (mv_TuneSaving) return;
    // The position in this array is the index that chk.figure and chk.figureValues use, so a
    // rejected figure leads back to its own box.
    QLineEdit* const figureBoxes[8] = {txtElapTmE, txtCPUTmE, txtBuffGetsE, txtDiskReadsE,
                                       txtElapTmB, txtCPUTmB, txtBuffGetsB, txtDiskReadsB};
    compare::TuneCheckInput ci;
    // Row 0 is the header, and an empty project name means that no comparison row has been loaded
    // into the record.
    ci.rowSelected = grid->row() >= 1 && grid->cols() >= 5 && !row.PRJ_NM.isEmpty();
    ci.status = cbTStatus->currentIndex();
    ci.types = {chkTTHint->isChecked(), chkTTIndex->isChecked(), chkTTSP->isChecked(),
                chkTTSQL->isChecked(),  chkTTStats->isChecked(), chkTTEtc->isChecked()};
    ci.tuneDesc = txtTuneDesc->toPlainText();
    ci.mkTab = txtMkTab->text();
    ci.repOwner = g.gv_RepOwner;
    ci.connected = cn && cn->isOpen();
    // Handed over as a function, so the look-up happens only if the check asks for it. The owner
    // and table it is called with are remembered in the window at that moment.
    ci.tableState = [this](const QString& owner, const QString& table) {
        mv_TabOwner = owner;
        mv_TabNm = table;
        return chkTab(owner + QLatin1Char('.') + table);
    };
    ci.tuner = txtTunerNm->text();
    for (int i = 0; i < 8; ++i) ci.figures[i] = figureBoxes[i]->text();
    // A connection with a running statement or an open transaction is reported to the check, since
    // this save would otherwise run into the other work.
    ci.connectionBusy = cn && (cn->isExecuting() || cn->inTransaction());
    const int status = ci.status;
    if (status >= 1 && ci.rowSelected) mv_TuneSaving = true;
    const compare::TuneCheck chk = compare::checkTuneSave(ci);
    if (chk.end != compare::TuneCheckEnd::Proceed) {
        QWidget* control = nullptr;
        // The check itself knows no widgets. It names the control by an enum value, and this
        // switch turns that into the box to flash and focus. None leaves the pointer null, which
        // the code below tests for.
        switch (chk.control) {
        case compare::TuneControl::Status: control = cbTStatus; break;
        case compare::TuneControl::TuneTypeHint: control = chkTTHint; break;
        case compare::TuneControl::TuneDesc: control = txtTuneDesc; break;
        case compare::TuneControl::MkTab: control = txtMkTab; break;
        case compare::TuneControl::Tuner: control = txtTunerNm; break;
        case compare::TuneControl::Figure: control = figureBoxes[chk.figure]; break;
        case compare::TuneControl::None: break;
        }
        auto flash = [&] {
            if (control == txtTuneDesc) mdProc::s_BlinkCtl2(control, 100, 0);
            else if (control) mdProc::s_BlinkCtl(control, 100, 0);
        };
        // The result says whether the control flashes before or after the message. The message box
        // waits for the user, so the order decides when the flash is seen.
        if (chk.flashFirst) flash();
        if (!chk.message.isEmpty()) mdProc::s_Msg(chk.message);
        if (!chk.flashFirst) flash();
        if (chk.focus && control) control->setFocus();
        if (chk.end == compare::TuneCheckEnd::CommonExit) return finish();
        if (chk.end == compare::TuneCheckEnd::Login) {
            // The flag is cleared before the login opens, so the user can start the save again
            // once connected.
            mv_TuneSaving = false;
            cmdCnR1_Click();
        }
        return;
    }

    // Fixed before the confirmation, so the refresh afterwards goes to the row the input was built
    // from.
    const int savedRow = grid->row();
    // Built once, so the text the user confirms and the values written are the same. The flags for
    // both check boxes are already worked out in it, before the boxes themselves are ticked below.
    const compare::TuneSaveInput in = tuneSaveInput(chk, ci.status, ci.types, savedRow);

    if (mdProc::s_Msg(compare::tuneConfirmText(in), app::MsgButtons::YesNo) != app::MsgAnswer::Yes) return finish();

    // From "In Progress" on the save writes both flags as "Y": the boxes are ticked as the user would
    // tick them, so their handlers mark the row's cells.
    if (status >= 2)
        for (QCheckBox* c : {chkPlanCheck, chkTuneChk})
            if (!c->isChecked()) c->setChecked(true);

    // Declared outside the block because the message needs it after the busy state has ended. The
    // block also covers the refresh of the grid.
    compare::TuneSaveResult result;
    {
        BusyScope busy(this);
        result = compare::runTuneSave(*cn, in, &log);
        // After a failed save the cells stay as they were, so the grid does not show values that
        // the table does not hold.
        if (result.ok) showSavedTuning(in, savedRow);
    }
    mdProc::s_Msg(result.message(status));
    finish();
}
