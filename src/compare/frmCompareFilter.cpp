// Plan-hash filter panel of the Compare & Tuning window (its build, its grid and items, saving a
// filter), the filter export, and the wiring of the analysis data, list, flag and filter controls.
#include "compare/frmCompare.h"

#include "compare/AnalysisData.h"
#include "compare/ClickRelay.h"

#include "app/Globals.h"
#include "app/Text.h"
#include "app/Widgets.h"
#include "app/mdProc.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/FormWidgets.h"
#include "grid/mdGrid.h"
#include "repository/RepSchema.h"
#include "sqltext/frmLOG.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace {
const QString CRLF = QStringLiteral("\r\n");
// Colours are written blue-green-red, so 0xFF0000 is blue and 0x0000FF is red. The two mark grid
// rows that differ from the table; a successful save in cmdFtNmSet_Click sets the rows back to
// black and not bold.
constexpr grid::Colour AddedFore = 0xFF0000;    // blue
constexpr grid::Colour ChangedFore = 0x0000FF;  // red

// Reads the connection's current error, so take the text before a rollback or another statement
// can replace it. The delete and the save copy it into a local string first for that reason.
QString errText(const db::Connection& cn)
{
    return QString::number(cn.errNumber()) + QStringLiteral(" - ") + cn.errDescription();
}

using grid::form::at;
using grid::form::button;
using grid::form::combo;
using grid::form::edit;
using grid::form::frame;
using grid::form::label;
using grid::form::rich;
using grid::form::setFore;
void setBase(QWidget* w, const QColor& c)
{
    // The palette is copied, changed in one role and set back, so the widget's other colours stay.
    // Base is the role Qt paints behind the text of an entry field.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

} // namespace

// ---- building and wiring the panel

void frmCompare::wireData()
{
    connect(chkPlanCheck, &QCheckBox::toggled, this, [this] { chkPlanCheck_Click(); });
    connect(chkSamePlan, &QCheckBox::toggled, this, [this] { chkSamePlan_Click(); });
    connect(chkTuneChk, &QCheckBox::toggled, this, [this] { chkTuneChk_Click(); });
    connect(cmdCompUpd, &QPushButton::clicked, this, [this] { cmdCompUpd_Click(); });
    connect(cmdFtSel, &QPushButton::clicked, this, [this] { cmdFtSel_Click(); });
    // A name chosen by the user while items are unsaved: the question first, No keeps the loaded name.
    connect(cbFtSel, &QComboBox::activated, this, [this] {
        // activated() comes after the combo has already moved to the new name, so the old one has
        // to come from ftPrevName_, which cbFtSel_Click sets on a successful load. If that name is
        // no longer in the list, findText gives -1 and the combo is left as it is.
        if (mv_FtChanged && cbFtSel->currentText() != ftPrevName_
            && mdProc::s_Msg(compare::filterUnsavedQuestion(ftPrevName_), app::MsgButtons::YesNo) != app::MsgAnswer::Yes) {
            const int i = cbFtSel->findText(ftPrevName_);
            if (i >= 0) cbFtSel->setCurrentIndex(i);
            return;
        }
        cbFtSel_Click();
    });
    connect(cmdFtGBAdd, &QPushButton::clicked, this, [this] { cmdFtGBAdd_Click(); });
    connect(cmdFtGBUpd, &QPushButton::clicked, this, [this] { cmdFtGBUpd_Click(); });
    connect(cmdFtGBDel, &QPushButton::clicked, this, [this] { cmdFtGBDel_Click(); });
    connect(cmdFtNmAdd, &QPushButton::clicked, this, [this] { cmdFtNmAdd_Click(); });
    connect(cmdFtNmDel, &QPushButton::clicked, this, [this] { cmdFtNmDel_Click(); });
    connect(cmdFtNmSet, &QPushButton::clicked, this, [this] { cmdFtNmSet_Click(); });
    connect(fgFt, &grid::FlexView::cellClicked, this, [this] { fgFt_Click(); });
    // The position in optFtGB is captured by value, as it is the kind that optFtGB_Click receives:
    // 0 is Not Like, 1 is Replace.
    for (int i = 0; i < optFtGB.size(); ++i) connect(optFtGB[i], &QRadioButton::clicked, this, [this, i] { optFtGB_Click(i); });
    // A QTextEdit gets its mouse events on its viewport, so the filter has to sit there and not on
    // the widget itself.
    txtFtDesc->viewport()->installEventFilter(new compare::ClickRelay(txtFtDesc, [this] { txtFtDesc_Click(); }));
}

void frmCompare::buildFilter()
{
    // Beside the build options, up to the action column: the make-data mode puts it at the top of the
    // list options, where the compare grid is hidden. 9,920 wide where the design has 12,435: that
    // would reach under the action column (from 13,550), whose controls the mode shows there.
    frOptFilter = frame(client_, "frOptFilter", QStringLiteral(" [ \"Plan 필터\" 옵션 ] "), 3570, 4110, 9920, 4015);
    QWidget* f = frOptFilter;
    lblFtSel = label(f, "lblFtSel", QStringLiteral("필터 선택 : "), 120, 300, 1050);
    cbFtSel = combo(f, "cbFtSel", 1180, 270, 1800);
    cmdFtSel = button(f, "cmdFtSel", QStringLiteral("조회"), 3030, 255, 700, 345);
    lblFtNm = label(f, "lblFtNm", QStringLiteral("필터명 : "), 120, 690, 1050);
    txtFtNm = edit(f, "txtFtNm", QString(), 1180, 660, 1800);
    cmdFtNmAdd = button(f, "cmdFtNmAdd", QStringLiteral("추가"), 3030, 645, 700, 345);
    cmdFtNmDel = button(f, "cmdFtNmDel", QStringLiteral("삭제"), 3780, 645, 700, 345);
    cmdFtNmSet = button(f, "cmdFtNmSet", QStringLiteral("저장"), 4530, 645, 700, 345);
    // The grid takes what the item editor leaves of the panel's width.
    fgFt = app::make<grid::FlexView>(f, "fgFt");
    at(fgFt, 120, 1080, 6620, 2860);
    fgFtGrid = fgFt->grid();

    // The grid ends at 120 + 6,620 = 6,740, and the editor runs from 6,800 to 9,800, inside the
    // panel's 9,920. Widening one of them means moving the other.
    frFtItem = frame(f, "frFtItem", QStringLiteral(" [ 필터 항목 ] "), 6800, 1040, 3000, 2940);
    QWidget* g = frFtItem;
    lblFtTaskGB = label(g, "lblFtTaskGB", QStringLiteral("* 작업 구분 :"), 90, 330, 1150);
    cbFtTaskGB = combo(g, "cbFtTaskGB", 1250, 300, 1000);
    cmdFtGBAdd = button(g, "cmdFtGBAdd", QStringLiteral("추가"), 150, 2520, 850, 345);
    cmdFtGBDel = button(g, "cmdFtGBDel", QStringLiteral("삭제"), 1990, 2520, 850, 345);
    lblFtGB = label(g, "lblFtGB", QStringLiteral("* 필터 구분 :"), 90, 690, 1150);
    // The order of these two matters: the handlers, the item check and filterRow take index 0 as
    // Not Like and index 1 as Replace.
    optFtGB << app::makeIndexed<QRadioButton>(g, "optFtGB", 0, QStringLiteral("Not Like"));
    optFtGB << app::makeIndexed<QRadioButton>(g, "optFtGB", 1, QStringLiteral("Replace"));
    optFtGB[0]->setToolTip(QStringLiteral("해당 row 제외후 비교(% 기호 사용 가능) ( for v$sql_plan.option, operation 컬럼 )"));
    optFtGB[1]->setToolTip(QStringLiteral("해당 row 값 replace후 비교 ( for v$sql_plan.option, operation 컬럼 )"));
    at(optFtGB[0], 1250, 675, 1350, 285);
    at(optFtGB[1], 1250, 960, 1350, 285);
    optFtGB[0]->setChecked(true);
    lblFt1 = label(g, "lblFt1", QStringLiteral("Not Like : "), 90, 1320, 1150);
    txtFt1 = edit(g, "txtFt1", QString(), 1250, 1290, 1650, 285);
    txtFt1->setToolTip(QStringLiteral("% 사용가능"));
    setBase(txtFt1, app::bgr(0xDFDFFF));
    lblFt2 = label(g, "lblFt2", QStringLiteral("변경 후 :"), 90, 1650, 1150);
    txtFt2 = edit(g, "txtFt2", QString(), 1250, 1620, 1650, 285);
    txtFt2->setToolTip(QStringLiteral("% 사용안됨."));
    setBase(txtFt2, app::bgr(0xDFFFDF));
    // The second value belongs to Replace. Not Like is the kind checked at the start, so label and
    // box begin hidden, and optFtGB_Click shows them for index 1.
    lblFt2->setVisible(false);
    txtFt2->setVisible(false);
    lblFtDesc = label(g, "lblFtDesc", QStringLiteral("Desc. :"), 90, 1980, 1150);
    // The description may run over several lines.
    txtFtDesc = rich(g, "txtFtDesc", 1250, 1950, 1650, 500);
    txtFtDesc->setTabChangesFocus(true);
    cmdFtGBUpd = button(g, "cmdFtGBUpd", QStringLiteral("변경"), 1070, 2520, 850, 345);
}

void frmCompare::chkNoFt_Click()
{
    // The panel takes input only while making analysis data with the plan filter.
    const bool on = !chkNoFt->isChecked() && mode() == 0;
    // findChildren searches the whole tree below the panel, so the controls inside the item editor
    // frame are switched as well. The panel itself is not in the result and keeps its own state.
    for (QWidget* w : frOptFilter->findChildren<QWidget*>()) w->setEnabled(on);
}

// ---- names

void frmCompare::cmdFtSel_Click() { s_FtSel(false); }

// Refills the name combo and then loads the first name's items through cbFtSel_Click. Quiet mode
// holds back the messages for failed queries and for an empty list, but not the question about
// unsaved items, which comes before anything is touched.
void frmCompare::s_FtSel(bool quiet)
{
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) return cmdCnR1_Click();
    if (mv_FtChanged
        && mdProc::s_Msg(compare::filterUnsavedQuestion(cbFtSel->currentText()), app::MsgButtons::YesNo) != app::MsgAnswer::Yes)
        return;
    const QString owner = app::gv().gv_RepOwner;
    BusyScope busy(this);
    // A table that is missing is told even quietly; one the dictionary could not tell about is a failed
    // query, told with the database's error unless quiet.
    const QString table = compare::filterTable(owner);
    const compare::TableCheck tc = chkTab(table);
    if (tc.state == compare::TableState::Missing) {
        // The busy state is ended by hand here, so the message box does not stand over a window
        // still shown as busy.
        busy.ready();
        mdProc::s_Msg(QStringLiteral("Plan 필터 테이블( ") + table + QStringLiteral(" )을 먼저 생성해야 합니다."));
        return;
    }
    if (tc.state == compare::TableState::Unknown) {
        busy.ready();
        if (!quiet)
            mdProc::s_Msg(QStringLiteral("Plan 필터 테이블( ") + table + QStringLiteral(" ) 존재 여부를 확인할 수 없습니다. ") + CRLF + CRLF
                          + tc.error);
        return;
    }
    // Cleared only after the table check has passed: a missing table leaves the old names in
    // place, while a failing names query leaves the combo empty.
    cbFtSel->clear();
    // The error list is tested after the call, so it must be empty before it; an error left from
    // an earlier statement would look like a failure of this one.
    cn->errors().clear();
    const db::RecordsetPtr rs = cn->execute(compare::filterNamesSql(owner));
    if (!rs || !cn->errors().isEmpty()) {
        if (!quiet) mdProc::s_Msg(errText(*cn));
    } else if (rs->recordCount() == 0) {
        if (!quiet && isVisible()) mdProc::s_Msg(QStringLiteral("필터 목록이 없습니다."));
    } else {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) cbFtSel->addItem(rs->value(0));
        // Setting the index from code does not emit activated(), so the items have to be loaded by
        // a direct call.
        cbFtSel->setCurrentIndex(0);
        cbFtSel_Click();
    }
}

namespace {
// Heights of the filter grid's first row, in twips: an item, the empty row of a name without items, and
// the row whose item was deleted
constexpr int ItemRowHeight = 255;
// At 96 dpi a pixel is 15 twips, so 30 is two pixels against 17 for an item row: the row exists
// and can be the current one, but hardly shows.
constexpr int EmptyRowHeight = 30;
constexpr int DeletedRowHeight = 25;
} // namespace

// Rebuilds the grid from a loaded filter: row 0 takes the field names, column 0 the row number,
// and columns 1 to 7 the first seven fields. filterRow, fgFt_Click and the save rely on these same
// column positions, so a change in the query's field order has to be made in all of them.
void frmCompare::fillFilterGrid(const db::RecordsetPtr& rs)
{
    grid::FlexGrid* g = fgFtGrid;
    const int n = int(rs->recordCount());
    g->setRedraw(false);
    g->setHiliteRow(0);
    g->clear();
    g->setCols(8);
    // Three items give four rows, the header included. No items still give two: row 1 is then a
    // placeholder, known elsewhere by its empty column 1, and the later setRow(1) stays valid.
    g->setRows(n > 0 ? n + 1 : 2);
    g->setFixedRows(1);
    for (int c = 0; c < 7 && c < rs->fieldCount(); ++c) g->setTextMatrix(0, c + 1, rs->fieldName(c));
    for (int r = 1; r <= n; ++r) {
        g->setTextMatrix(r, 0, QString::number(r));
        // Grid rows count from 1 below the header and recordset rows from 0, hence r - 1; columns
        // shift by one because column 0 holds the number.
        for (int c = 0; c < 7 && c < rs->fieldCount(); ++c) g->setTextMatrix(r, c + 1, rs->cell(r - 1, c));
    }
    // The widths add up to 7,950, more than the 6,620 the grid is given, so not all columns are in
    // view at once.
    const int widths[] = {250, 1100, 650, 1150, 1350, 1350, 1050, 1050};
    for (int c = 0; c < 8; ++c) g->setColWidth(c, widths[c]);
    // Set in both cases, because the previous filter may have left row 1 at the placeholder's or a
    // deleted row's height.
    g->setRowHeight(1, n > 0 ? ItemRowHeight : EmptyRowHeight);
    g->setRedraw(true);
    g->setRow(1);
}

void frmCompare::cbFtSel_Click()
{
    // While cmdFtNmAdd_Click copies items to a new name, the grid already holds the rows wanted. A
    // load here would replace them with the stored items of that name.
    if (mv_FtCopying) return;
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) return cmdCnR1_Click();
    // An optional, so that the busy scope can be ended by reset() before the focus is set, rather
    // than at the end of the method.
    std::optional<BusyScope> busy(std::in_place, this);
    const QString name = cbFtSel->currentText();
    const compare::SqlText q = compare::filterLoad(app::gv().gv_RepOwner, name);
    cn->errors().clear();
    const db::RecordsetPtr rs = cn->execute(q.run, q.params());
    if (!rs || !cn->errors().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("필터(") + name + QStringLiteral(") 내용 조회 : ") + errText(*cn));
    } else {
        // The grid, the name box and the state change only after a good query. On a failure the
        // old rows stay, and so does mv_FtChanged, so items not yet saved still raise the
        // question.
        fillFilterGrid(rs);
        txtFtNm->setText(name);
        mv_FtChanged = false;
        mv_FtNm = name;
        ftPrevName_ = name;
        fgFt_Click();
    }
    busy.reset();
    if (fgFt->isVisible()) fgFt->setFocus();
}

// ---- the grid and the editor

void frmCompare::fgFt_Click()
{
    // The editor is emptied before the row is looked at, so the header row or an empty row leaves
    // it blank. Loading, adding, deleting and saving call this too, to bring the editor in line
    // with the current row.
    cbFtTaskGB->setCurrentIndex(0);
    optFtGB[0]->setChecked(true);
    optFtGB_Click(0);
    txtFt1->clear();
    txtFt2->clear();
    txtFtDesc->clear();
    grid::FlexGrid* g = fgFtGrid;
    const int r = g->row();
    if (r < 1 || g->textMatrix(r, 1).isEmpty()) return;
    // Any text other than ASIS selects the second entry, so this depends on ASIS being first in
    // the combo.
    cbFtTaskGB->setCurrentIndex(g->textMatrix(r, 2) == QLatin1String("ASIS") ? 0 : 1);
    const int kind = g->textMatrix(r, 3) == QLatin1String(repo::dom::FilterNotLike) ? 0 : 1;
    optFtGB[kind]->setChecked(true);
    // setChecked does not emit clicked(), so the handler is called by hand. It must run before the
    // texts are set, since it clears both value boxes.
    optFtGB_Click(kind);
    txtFt1->setText(g->textMatrix(r, 4));
    txtFt2->setText(g->textMatrix(r, 5));
    txtFtDesc->setPlainText(g->textMatrix(r, 7));
    // The highlight is this grid's own: the compare grid keeps its row.
    app::gv().gv_CurGrid = g;
    mdGrid::hiliteGridRow(*g, r);
}

void frmCompare::optFtGB_Click(int index)
{
    // Starts from the Not Like layout with both boxes empty, then adds what Replace needs. An
    // index outside the two buttons therefore leaves that plain layout, with no button coloured.
    lblFt1->setText(QStringLiteral("Not Like : "));
    lblFt2->setVisible(false);
    txtFt2->setVisible(false);
    txtFt1->clear();
    txtFt2->clear();
    for (QRadioButton* o : optFtGB) setFore(o, Qt::black);
    if (index < 0 || index >= optFtGB.size()) return;
    setFore(optFtGB[index], app::bgr(0xFF0000));
    if (index == 1) {
        lblFt1->setText(QStringLiteral("변경 전 : "));
        lblFt2->setVisible(true);
        txtFt2->setVisible(true);
    }
}

void frmCompare::txtFtDesc_Click()
{
    setOutText(app::crlfText(txtFtDesc));
    app::gv().gv_ApplyTextBox = txtFtDesc;
}

// Columns 0 to 7 of a grid row from the editor
void frmCompare::filterRow(int r)
{
    grid::FlexGrid* g = fgFtGrid;
    const bool replace = optFtGB[1]->isChecked();
    // The list position is the grid column. Column 6 takes the time of this edit, not of the later
    // save, and the name in column 1 comes from the combo, not from the name box.
    const QStringList cells = {QString::number(r), cbFtSel->currentText(), cbFtTaskGB->currentText(),
                               QLatin1String(replace ? repo::dom::FilterReplace : repo::dom::FilterNotLike), txtFt1->text(),
                               txtFt2->text(), mdProc::f_DateToStamp(QDateTime::currentDateTime()), app::crlfText(txtFtDesc)};
    for (int c = 0; c < cells.size() && c < g->cols(); ++c) g->setTextMatrix(r, c, cells[c]);
}

namespace {
// compare::filterItemCheck returns an empty text for a good item; otherwise it gives the complaint
// and, through focus, the box at fault. Any name but txtFt2 leads to the first box.
bool itemChecked(frmCompare* w)
{
    QString focus;
    const QString bad = compare::filterItemCheck(w->optFtGB[1]->isChecked(), w->txtFt1->text(), w->txtFt2->text(), &focus);
    if (bad.isEmpty()) return true;
    mdProc::s_Msg(bad);
    QWidget* box = focus == QLatin1String("txtFt2") ? static_cast<QWidget*>(w->txtFt2) : static_cast<QWidget*>(w->txtFt1);
    mdProc::s_BlinkCtl(box, 100, 0);
    box->setFocus();
    return false;
}

// The selected name for a delete or a save; empty (and the window ready again) after the complaint.
QString nameForChange(frmCompare* w, frmCompare::BusyScope& busy)
{
    // The name is taken from the combo, trimmed and in capitals, so " abc " becomes "ABC"; what is
    // typed in txtFtNm has no part in it.
    const QString name = w->cbFtSel->currentText().trimmed().toUpper();
    if (name.isEmpty()) {
        busy.ready();
        mdProc::s_Msg(QStringLiteral("필터명을 입력해야 합니다."));
        mdProc::s_BlinkCtl(w->txtFtNm, 100, 0);
        w->txtFtNm->setFocus();
    }
    return name;
}

void markRow(grid::FlexGrid* g, int r, grid::Colour fore)
{
    // With fewer than two columns the range from 1 to cols - 1 would run backwards. Column 0, the
    // row number, is left unmarked.
    if (g->cols() < 2) return;
    g->setRangeForeColor(r, 1, r, g->cols() - 1, fore);
    g->setRangeBold(r, 1, r, g->cols() - 1, true);
}
} // namespace

// Adds the item to the grid alone. The table is not written until cmdFtNmSet_Click, which is why
// mv_FtChanged is raised.
void frmCompare::cmdFtGBAdd_Click()
{
    if (!itemChecked(this)) return;
    grid::FlexGrid* g = fgFtGrid;
    if (g->cols() < 8) g->setCols(8);
    int r;
    // Two rows with an empty column 1 mean that only the placeholder is there, and it is filled
    // instead of leaving a gap. Otherwise the item goes to the end: with 4 rows, header included,
    // r is 4 and the grid grows to 5.
    if (g->rows() == 2 && g->textMatrix(1, 1).isEmpty()) {
        r = 1;
        g->setRowHeight(1, ItemRowHeight);   // the empty row takes the item at its full height
    } else {
        r = g->rows();
        g->setRows(r + 1);
    }
    filterRow(r);
    g->setTopRow(r);
    g->setRow(r);
    markRow(g, r, AddedFore);
    fgFt_Click();
    mv_FtChanged = true;
    const QString done = QStringLiteral("필터 항목이 추가되었습니다.");
    sbDebug->showMessage(done);
    mdProc::s_Msg(done);
}

void frmCompare::cmdFtGBUpd_Click()
{
    if (!itemChecked(this)) return;
    grid::FlexGrid* g = fgFtGrid;
    const int r = g->row();
    // Row 0 is the header and must not be overwritten, and filterRow needs all eight columns to
    // hold a complete item.
    if (r < 1 || g->cols() < 8) return;
    filterRow(r);
    g->setRedraw(false);
    markRow(g, r, ChangedFore);
    g->setRedraw(true);
    mv_FtChanged = true;
    const QString done = QStringLiteral("필터 항목이 변경되었습니다.");
    sbDebug->showMessage(done);
    mdProc::s_Msg(done);
}

void frmCompare::cmdFtGBDel_Click()
{
    if (mdProc::s_Msg(QStringLiteral("현재 선택된 필터 항목을 삭제하시겠습니까?"), app::MsgButtons::YesNo) != app::MsgAnswer::Yes) return;
    grid::FlexGrid* g = fgFtGrid;
    const int r = g->row();
    // The highlight is dropped before rows are emptied or moved; fgFt_Click sets it again for the
    // row that ends up current, if that row holds an item.
    g->setHiliteRow(0);
    if (r <= 1) {
        // Row 1 stays: its item is emptied, and the row all but shut.
        for (int c = 1; c < g->cols(); ++c) g->setTextMatrix(1, c, QString());
        if (g->rows() > 1) g->setRowHeight(1, DeletedRowHeight);
        // A grid with just its header has no row 1, so the current row becomes 0 there.
        g->setRow(qMin(1, g->rows() - 1));
    } else {
        // Later rows move up one, with their texts and marks.
        g->setRedraw(false);
        // With five rows and r = 2, row 3 is copied to 2 and row 4 to 3, then the last row is cut
        // off and row 1 becomes current. Going upwards matters: each source row is read before it
        // is itself overwritten.
        for (int rr = r; rr + 1 < g->rows(); ++rr)
            for (int c = 0; c < g->cols(); ++c) {
                g->setTextMatrix(rr, c, g->textMatrix(rr + 1, c));
                g->setCellForeColor(rr, c, g->cellForeColor(rr + 1, c));
                g->setCellFontBold(rr, c, g->cellFontBold(rr + 1, c));
            }
        g->setRows(g->rows() - 1);
        g->setRedraw(true);
        g->setRow(r - 1);
        g->setTopRow(r - 1);
    }
    fgFt_Click();
    mv_FtChanged = true;
    const QString done = QStringLiteral("필터 항목이 삭제되었습니다.");
    sbDebug->showMessage(done);
    mdProc::s_Msg(done);
}

void frmCompare::cmdFtNmAdd_Click()
{
    if (!db::cns().rep) return cmdCnR1_Click();
    if (mv_FtChanged
        && mdProc::s_Msg(compare::filterUnsavedQuestion(cbFtSel->currentText()), app::MsgButtons::YesNo) != app::MsgAnswer::Yes)
        return;
    BusyScope busy(this);
    // Declared after the busy scope: the copy ends before the window is ready
    struct CopyEnd {
        // The destructor resets the flag on whichever return is taken. If it stayed true,
        // cbFtSel_Click would go on returning at once and no filter could be loaded.
        frmCompare* w;
        ~CopyEnd() { w->mv_FtCopying = false; }
    } copyEnd{this};
    const QString name = txtFtNm->text().trimmed().toUpper();
    if (name.isEmpty()) {
        busy.ready();
        mdProc::s_Msg(QStringLiteral("필터명을 입력해야 합니다."));
        mdProc::s_BlinkCtl(txtFtNm, 100, 0);
        txtFtNm->setFocus();
        return;
    }
    if (cbFtSel->findText(name, Qt::MatchExactly) >= 0) {
        mdProc::s_Msg(QStringLiteral("추가 실패 - 동일한 필터명(") + name + QStringLiteral(")이 존재합니다."));
        return;
    }
    grid::FlexGrid* g = fgFtGrid;
    bool copy = false;
    // Without item columns or a row below the header there is nothing to copy, so the question has
    // just Yes and No. Otherwise Yes copies the shown items, No adds the bare name and Cancel
    // gives up.
    if (g->cols() < 4 || g->rows() < 2) {
        if (mdProc::s_Msg(compare::filterAddQuestion(name, false), app::MsgButtons::YesNo) != app::MsgAnswer::Yes) return;
    } else {
        const app::MsgAnswer a = mdProc::s_Msg(compare::filterAddQuestion(name, true), app::MsgButtons::YesNoCancel);
        if (a == app::MsgAnswer::Cancel) return;
        copy = a == app::MsgAnswer::Yes;
    }
    if (copy) {
        mv_FtCopying = true;
        g->setRedraw(false);
        // The empty row is no item: it is not copied.
        for (int r = 1; r < g->rows(); ++r) {
            if (g->textMatrix(r, 1).isEmpty()) continue;
            g->setTextMatrix(r, 1, name);
            markRow(g, r, AddedFore);
        }
        g->setRedraw(true);
    }
    // The name goes into the combo only; nothing is written to the table here.
    cbFtSel->addItem(name);
    cbFtSel->setCurrentIndex(cbFtSel->count() - 1);
    // After a copy this call returns at once and the renamed rows stay. Without one it loads the
    // new name, and a result without rows shows the placeholder.
    cbFtSel_Click();
}

void frmCompare::cmdFtNmDel_Click()
{
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) return cmdCnR1_Click();
    BusyScope busy(this);
    const QString name = nameForChange(this, busy);
    if (name.isEmpty()) return;
    if (mdProc::s_Msg(QStringLiteral("필터(") + name + QStringLiteral(")와 포함 항목들을 삭제하시겠습니까?"), app::MsgButtons::YesNo)
        != app::MsgAnswer::Yes)
        return;
    // Every row of the name, whatever the letter case it was stored in, in one unit of work
    const compare::SqlText del = compare::filterDelete(app::gv().gv_RepOwner, name);
    cn->errors().clear();
    // A failed begin, delete or commit all end in the same branch below, where inTransaction()
    // tells whether there is anything to roll back.
    bool ok = cn->beginTrans();
    if (ok) {
        cn->execute(del.run, del.params());
        ok = cn->errors().isEmpty();
        if (ok) ok = cn->commitTrans();
    }
    if (!ok) {
        const QString err = errText(*cn);
        if (cn->inTransaction()) cn->rollbackTrans();
        mdProc::s_Msg(err);
    } else {
        // The list changes only after the commit, so a failed delete keeps the name selectable.
        // The last remaining name is then selected and loaded by a direct call.
        cbFtSel->removeItem(cbFtSel->currentIndex());
        if (cbFtSel->count() > 0) {
            cbFtSel->setCurrentIndex(cbFtSel->count() - 1);
            cbFtSel_Click();
        }
        sbDebug->showMessage(QStringLiteral("필터(") + name + QStringLiteral(")가 삭제되었습니다."));
    }
}

void frmCompare::cmdFtNmSet_Click()
{
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) return cmdCnR1_Click();
    BusyScope busy(this);
    const QString name = nameForChange(this, busy);
    if (name.isEmpty()) return;
    // Asked before beginTrans, so no transaction is held open while the user decides.
    if (mdProc::s_Msg(QStringLiteral("필터(") + name + QStringLiteral(")를 저장하시겠습니까?"), app::MsgButtons::YesNo) != app::MsgAnswer::Yes)
        return;
    const QString owner = app::gv().gv_RepOwner;
    // The delete and the inserts are one unit of work.
    cn->errors().clear();
    if (!cn->beginTrans()) {
        busy.ready();
        mdProc::s_Msg(QStringLiteral("기존데이터 삭제 : ") + errText(*cn));
        return;
    }
    // The stored items are replaced as a whole, not compared row by row. If the grid holds no
    // items, the delete alone is committed and the message reports 0 items.
    const compare::SqlText del = compare::filterDelete(owner, name);
    cn->execute(del.run, del.params());
    if (!cn->errors().isEmpty()) {
        const QString err = errText(*cn);
        cn->rollbackTrans();
        busy.ready();
        mdProc::s_Msg(QStringLiteral("기존데이터 삭제 : ") + err);
        return;
    }
    grid::FlexGrid* g = fgFtGrid;
    int count = 0;
    QString failed, lastText;
    for (int r = 1; r < g->rows(); ++r) {
        if (g->textMatrix(r, 1).isEmpty()) continue;
        QStringList cells;
        // Columns 1 to 7 in grid order, so the name is the first cell. It is the name held in the
        // row, which cmdFtNmAdd_Click rewrites when items are copied.
        for (int c = 1; c <= 7; ++c) cells << g->textMatrix(r, c);
        const compare::SqlText ins = compare::filterInsert(owner, cells);
        lastText = ins.shown;
        // Cleared for each row, so an error counts against its own insert. The loop goes on after
        // a failure, and failed keeps the latest error.
        cn->errors().clear();
        cn->execute(ins.run, ins.params());
        if (cn->errors().isEmpty()) ++count;
        else failed = errText(*cn);
    }
    // The commit is tried only if no insert failed. With three items and the second refused, count
    // is 2 and failed is set, so the rollback also undoes the delete and the stored filter stays
    // as it was.
    if (!failed.isEmpty() || !cn->commitTrans()) {
        // An empty text here means that the commit itself failed; its error is read before the
        // rollback.
        if (failed.isEmpty()) failed = errText(*cn);
        if (cn->inTransaction()) cn->rollbackTrans();
        setOutText(lastText);
        busy.ready();
        mdProc::s_Msg(QStringLiteral("신규데이터 생성 : ") + failed);
        return;
    }
    txtOut->clear();
    g->setRedraw(false);
    if (g->cols() > 1 && g->rows() > 1) {
        g->setRangeForeColor(1, 1, g->rows() - 1, g->cols() - 1, grid::clBlack);
        g->setRangeBold(1, 1, g->rows() - 1, g->cols() - 1, false);
    }
    g->setRedraw(true);
    g->setRow(1);
    g->setCol(1);
    fgFt_Click();
    // Lowered only after the commit: after any failure above, the rows keep their marks and still
    // count as unsaved.
    mv_FtChanged = false;
    const QString done = QStringLiteral("필터\"") + name + QStringLiteral("\" (항목 ") + QString::number(count) + QStringLiteral("가지)가 저장되었습니다.");
    sbDebug->showMessage(done);
    busy.ready();
    mdProc::s_Msg(done);
}

// ---- export

void frmCompare::mnuExtPlanFilter_Click()
{
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) return cmdCnR1_Click();
    if (mdProc::s_Msg(QStringLiteral("Plan 필터 내용 생성 SQL을 추출하시겠습니까?"), app::MsgButtons::YesNo) != app::MsgAnswer::Yes) return;
    const QString owner = app::gv().gv_RepOwner;
    // Both results are declared outside the inner block, so the wait pointer is gone before a
    // message or the script window opens. An empty failure means that the script was made.
    QString script, failure;
    {
        WaitPointer wait(this);
        cn->errors().clear();
        const db::RecordsetPtr rs = cn->execute(compare::filterExportSql(owner));
        if (!rs || !cn->errors().isEmpty()) failure = errText(*cn);
        else if (rs->recordCount() == 0) failure = QStringLiteral("추출할 대상 Plan 필터 내용이 없습니다.");
        else script = compare::filterExportScript(owner, *rs);
    }
    if (!failure.isEmpty()) {
        mdProc::s_Msg(failure);
        return;
    }
    // The resize is skipped if no window comes back. The script's window gets twice the normal
    // width and keeps its height.
    if (frmLOG* log = frmLOG::s_ShowText(script, frmLOG::Style::KeyColor, this))
        log->resize(2 * frmLOG::NormalWidth, log->height());
}
