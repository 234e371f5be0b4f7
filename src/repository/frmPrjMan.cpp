/*
 * Maintains project records in the repository through one tool window, with entry boxes on top, a
 * grid of records below and buttons between them. Clicking a grid row copies it into the boxes,
 * and the buttons build their statements from the boxes, not from the grid. Add, update and delete
 * share one path: connection and owner check, field check, normalised names, a confirmation, one
 * transaction, then an edit of the grid to match. The two script buttons only show text and change
 * nothing. The painted row and the drag flag link the mouse filter, the click handler and the code
 * that moves rows.
 */
#include "repository/frmPrjMan.h"
#include "repository/RepServices.h"
#include "repository/SetupCommands.h"

#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Widgets.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"
#include "grid/FlexView.h"
#include "grid/MOD_WheelScroll.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Also serves as a marker: isPainted recognises a painted row by this exact colour. Its first and
// last bytes are equal, so it reads the same in RGB and BGR order.
constexpr grid::Colour kSelColor = 0xC0FFC0u;   // light green
// The window deletes itself on close; QPointer then turns null, and the next showWindow builds a
// new one.
QPointer<frmPrjMan> g_one;
// 1440 twips make an inch, so dividing by 15 gives pixels at 96 per inch: 8565 becomes 571. The
// division drops any remainder.
int tw(int twips) { return twips / 15; }
QString regKey() { return app::gv().gv_RegKey + QStringLiteral("\\Form_PrjMan"); }
}

namespace repo {
// The longer marker has to go first: "0101_[I]" becomes "0101", while removing "[I]" first would
// leave "0101_". For project and task the underscore is taken as part of the name and stays.
QString withoutMarker(const QString& text, bool execution)
{
    QString t = text;
    if (execution) t.remove(QStringLiteral("_[I]"), Qt::CaseInsensitive);
    return t.remove(QStringLiteral("[I]"), Qt::CaseInsensitive);
}
}

frmPrjMan::frmPrjMan(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPrjMan"));
    setWindowTitle(QStringLiteral(" :: Project Management :: "));
    setSizeGripEnabled(true);
    setMinimumSize(tw(8565), tw(6975));
    // Qt raises a size below the minimum: this asks for 670 x 426 pixels, but the minimum height
    // of 465 wins.
    resize(tw(10050), tw(6390));

    auto* grid = new QGridLayout;
    auto label = [this](const char* name, const char* text) {
        auto* l = app::make<QLabel>(this, name, QString::fromUtf8(text));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    QFont narrow(QStringLiteral("Arial Narrow"), 10);
    txtPrjNm = app::make<QLineEdit>(this, "txtPrjNm");
    txtTaskNm = app::make<QLineEdit>(this, "txtTaskNm");
    txtExecNm = app::make<QLineEdit>(this, "txtExecNm");
    for (QLineEdit* e : {txtPrjNm, txtTaskNm, txtExecNm}) {
        e->setFont(narrow);
        // The filter sees these boxes lose focus, which strips the markers, and sees the
        // double-click on the execution box.
        e->installEventFilter(this);
    }
    cbTaskGB = app::make<QComboBox>(this, "cbTaskGB");
    txtDesc = app::make<QTextEdit>(this, "txtDesc");
    txtDesc->setAcceptRichText(false);
    // Without this, Tab would insert a tab character here and the tab order set below would stop
    // at this box.
    txtDesc->setTabChangesFocus(true);
    txtDesc->setFixedHeight(tw(885));
    cmdGetList = app::make<QPushButton>(this, "cmdGetList", QStringLiteral("&Get Lists"));
    QFont bold(QStringLiteral("Gulim"), 9);
    bold.setBold(true);
    cmdGetList->setFont(bold);
    cmdGetList->setMinimumHeight(tw(555));
    chkRows = app::make<QCheckBox>(this, "chkRows", QStringLiteral("Include Rows"));
    chkRows->setStyleSheet(QStringLiteral("color: blue"));
    cmdAdd = app::make<QPushButton>(this, "cmdAdd", QStringLiteral("&Add"));
    cmdUpd = app::make<QPushButton>(this, "cmdUpd", QStringLiteral("&Update Desc"));
    cmdDel = app::make<QPushButton>(this, "cmdDel", QStringLiteral("&Delete"));
    cmdGetSrc = app::make<QPushButton>(
        this, "cmdGetSrc",
        QStringLiteral("Get script to get \"project Info.\"  from Gather Tables ( QXM$SQL, QXM$SQL_RUN )"));
    cmdDelPrjData = app::make<QPushButton>(this, "cmdDelPrjData", QStringLiteral("Get script to delete a project data."));
    // In a dialog, Enter in a line edit presses an auto-default button. Turning that off keeps
    // Enter from starting a list, an add or a delete.
    for (QPushButton* b : {cmdGetList, cmdAdd, cmdUpd, cmdDel, cmdGetSrc, cmdDelPrjData}) b->setAutoDefault(false);

    grid->addWidget(label("lblPrjNm", "Project 명 :"), 0, 0);
    grid->addWidget(txtPrjNm, 0, 1, 1, 2);
    grid->addWidget(cmdGetList, 0, 3);
    grid->addWidget(label("lblTaskNm", "TASK 명 :"), 1, 0);
    grid->addWidget(txtTaskNm, 1, 1, 1, 2);
    grid->addWidget(chkRows, 1, 3);
    grid->addWidget(label("lblTaskGB", "TASK 구분 :"), 2, 0);
    grid->addWidget(cbTaskGB, 2, 1);
    grid->addWidget(cmdAdd, 2, 3);
    grid->addWidget(label("lblExecNm", "EXECUTION 명 :"), 3, 0);
    grid->addWidget(txtExecNm, 3, 1, 1, 2);
    grid->addWidget(label("lblDesc", "Desc. :"), 4, 0);
    grid->addWidget(txtDesc, 4, 1, 2, 2);
    grid->addWidget(cmdUpd, 4, 3);
    grid->addWidget(cmdDel, 5, 3);
    grid->setColumnStretch(2, 1);

    fgPM = app::make<grid::FlexView>(this, "fgPM");
    // Mouse events arrive at the viewports, not at the view itself, and the frozen columns have a
    // viewport of their own, so both are watched.
    fgPM->viewport()->installEventFilter(this);
    fgPM->frozenView()->viewport()->installEventFilter(this);

    sbPM = app::make<QStatusBar>(this, "sbPM");
    sbPM->setSizeGripEnabled(false);

    // Tab follows the boxes from top to bottom, then the buttons.
    const QList<QWidget*> order{txtPrjNm, txtTaskNm, cbTaskGB, txtExecNm, txtDesc, cmdGetList, chkRows,
                                cmdAdd,   cmdUpd,    cmdDel,   cmdGetSrc, cmdDelPrjData, fgPM};
    // Each call links just one pair, so the chain must be built from front to back.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(cmdGetSrc);
    main->addWidget(cmdDelPrjData);
    main->addWidget(fgPM, 1);
    main->addWidget(sbPM);

    connect(cmdGetList, &QPushButton::clicked, this, &frmPrjMan::cmdGetList_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmPrjMan::cmdAdd_Click);
    connect(cmdUpd, &QPushButton::clicked, this, &frmPrjMan::cmdUpd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmPrjMan::cmdDel_Click);
    connect(cmdGetSrc, &QPushButton::clicked, this, &frmPrjMan::cmdGetSrc_Click);
    connect(cmdDelPrjData, &QPushButton::clicked, this, &frmPrjMan::cmdDelPrjData_Click);
    connect(fgPM, &grid::FlexView::cellClicked, this, &frmPrjMan::fgPM_Click);

    // Load
    MOD_WheelScroll::s_HookWheel(fgPM, 1);
    cbTaskGB->addItems({QStringLiteral("ASIS"), QStringLiteral("TOBE")});
    cbTaskGB->setCurrentIndex(0);
    QString rows;
    // Restores what closeEvent saved. A missing value leaves the box unchecked, and text that is
    // not a number counts as unchecked.
    if (mdRegistry::f_RegGet(mdRegistry::HKEY_CURRENT_USER, regKey(), QStringLiteral("CHKROWS"), rows)) {
        bool ok = false;
        const int n = rows.trimmed().toInt(&ok);
        chkRows->setChecked(ok && n != 0);
    }
}

frmPrjMan::~frmPrjMan()
{
    // Has to run here, while fgPM still exists: Qt deletes the child widgets only after this body
    // ends.
    MOD_WheelScroll::s_UnhookWheel(fgPM);
}

grid::FlexGrid* frmPrjMan::grid() const { return fgPM->grid(); }

frmPrjMan* frmPrjMan::showWindow(QWidget* owner)
{
    if (!g_one) {
        g_one = new frmPrjMan(owner);
        g_one->setAttribute(Qt::WA_DeleteOnClose);
    } else if (owner && g_one->parentWidget() != owner) {
        // Opened again for another window: that window owns it now.
        g_one->setParent(owner, g_one->windowFlags());
    }
    // Reparenting hides a widget, so it must be shown again; showNormal also restores a minimised
    // window.
    g_one->showNormal();
    g_one->raise();
    g_one->activateWindow();
    return g_one;
}

frmPrjMan* frmPrjMan::current() { return g_one; }

void frmPrjMan::mnuPrjMan_Click()
{
    const auto& cn = db::cns().rep;
    if (!cn || !cn->isOpen()) {
        if (app::hooks().cmdCnR1_Click) app::hooks().cmdCnR1_Click();
        return;
    }
    showWindow(nullptr);
}

void frmPrjMan::closeEvent(QCloseEvent* e)
{
    // Written before the base class accepts the close, since the window is deleted after that.
    mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, regKey(), QStringLiteral("CHKROWS"),
                         chkRows->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::closeEvent(e);
}

QString frmPrjMan::cell(int row, int col) const
{
    return grid()->textMatrix(row, col);
}

bool frmPrjMan::isPainted(int row) const
{
    // Column 2 stands for the whole row, because paintRow colours column 1 to the last in one go.
    // The range test comes first, so a row number past the end simply counts as not painted.
    return row >= 1 && row < grid()->rows() && grid()->cellBackColor(row, 2) == kSelColor;
}

void frmPrjMan::setStatus(const QString& t)
{
    sbPM->showMessage(t);
}

// Runs before the watched widget handles the event. On a press the current cell is therefore still
// the old one, which is why the pressed cell is looked up from the mouse position. Except for the
// double-click, events pass on to their widget.
bool frmPrjMan::eventFilter(QObject* o, QEvent* e)
{
    if (o == fgPM->viewport() || o == fgPM->frozenView()->viewport()) {
        auto at = [](int row, int col) { return QString::number(row) + QLatin1Char(':') + QString::number(col); };
        if (e->type() == QEvent::MouseButtonPress) {
            // The cell under the press is the one that becomes current.
            const QTableView* v = o == fgPM->viewport() ? static_cast<QTableView*>(fgPM) : fgPM->frozenView();
            const QModelIndex ix = v->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            // Cells are kept as "row:col" text. A press outside the cells falls back on the
            // current cell.
            pressCell_ = ix.isValid() ? at(fgPM->gridRow(ix.row()), ix.column()) : at(grid()->row(), grid()->col());
        } else if (e->type() == QEvent::MouseButtonRelease) {
            // The view moves the current cell along with the drag: either end away from the press is a drag.
            const grid::FlexGrid* g = grid();
            // Pressing on 3:2 and releasing with the selection at 5:2 differs from pressCell_ and
            // counts as a drag. The flag stays set until the next release or until code that
            // selects a row clears it.
            dragged_ = at(g->row(), g->col()) != pressCell_ || at(g->rowSel(), g->colSel()) != pressCell_;
            // A drag ends without a click of the view; the grid's click still copies the row.
            if (dragged_) QTimer::singleShot(0, this, &frmPrjMan::fgPM_Click);
        }
    } else if (e->type() == QEvent::FocusOut && (o == txtPrjNm || o == txtTaskNm || o == txtExecNm)) {
        cleanMarkers();
    } else if (e->type() == QEvent::MouseButtonDblClick && o == txtExecNm) {
        txtExecNm->setText(mdProc::f_DateToStamp(now()).left(6));
        // Stops the event here, so the line edit does not also select a word in the new text.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmPrjMan::cleanMarkers()
{
    // All three boxes are cleaned, whichever one lost the focus; text without a marker comes back
    // unchanged.
    txtPrjNm->setText(repo::withoutMarker(txtPrjNm->text(), false));
    txtTaskNm->setText(repo::withoutMarker(txtTaskNm->text(), false));
    txtExecNm->setText(repo::withoutMarker(txtExecNm->text(), true));
}

repo::PrjFields frmPrjMan::readFields() const
{
    // The values are matched by position, so their order must follow the members of PrjFields.
    return {txtPrjNm->text(), txtTaskNm->text(), cbTaskGB->currentText(), txtExecNm->text(), txtDesc->toPlainText()};
}

void frmPrjMan::writeNames(const repo::PrjFields& f)
{
    // Only the names go back to the boxes; the kind and the description stay as the user left
    // them.
    txtPrjNm->setText(f.project);
    txtTaskNm->setText(f.task);
    txtExecNm->setText(f.execution);
}

// Gate for the handlers that need the repository. True means that the connection is open and the
// owner name passed its check; otherwise the login or a message has already been shown and the
// caller just returns.
bool frmPrjMan::commonStart()
{
    const auto& cn = db::cns().rep;
    if (!cn || !cn->isOpen()) {
        if (app::hooks().cmdCnR1_Click) app::hooks().cmdCnR1_Click();
        return false;
    }
    setStatus(QString());
    // The owner is handed to the functions that build the SQL, so it is checked before any of them
    // runs. An empty result means the name is accepted.
    if (const QString m = repo::checkIdentifier(QStringLiteral("Repository Owner"), app::gv().gv_RepOwner);
        !m.isEmpty()) {
        mdProc::s_Msg(m);
        return false;
    }
    return true;
}

// Reports the first problem found and moves the focus to the box that caused it. The mode is empty
// for add and update, "DEL" where a record or its data is to be removed.
bool frmPrjMan::checkFields(const QString& mode)
{
    const repo::PrjCheck c = repo::f_PrjCheck(readFields(), mode);
    if (c.ok) return true;
    mdProc::s_Msg(c.message);
    switch (c.field) {
    case repo::PrjField::Project: txtPrjNm->setFocus(); break;
    case repo::PrjField::Task: txtTaskNm->setFocus(); break;
    case repo::PrjField::Execution: txtExecNm->setFocus(); break;
    case repo::PrjField::Description: txtDesc->setFocus(); break;
    case repo::PrjField::None: break;
    }
    return false;
}

// Runs one statement in its own transaction and returns true only after the commit. Callers must
// have passed commonStart, as the connection is used here without a null test. Each failure shows
// its own message, so callers need not report it again.
bool frmPrjMan::runChange(repo::PrjOp op, const repo::Statement& st, qint64* affected)
{
    const auto cn = db::cns().rep;
    // The repository connection is shared: a transaction another window has open on it (an on-the-fly
    // copy, a registration) is not this window's to end, so the change waits until it is over. The
    // change ends only its own transaction, through the connection's transaction calls.
    if (cn->inTransaction() || cn->isExecuting()) {
        mdProc::s_Msg(repo::otherTransactionText());
        return false;
    }
    if (!cn->beginTrans()) {
        mdProc::s_Msg(repo::failurePrefix(op) + cn->errDescription());
        return false;
    }
    if (!cn->execute(st.sql, st.params, affected)) {
        // The message is built before the rollback, so it describes the failed statement whatever
        // the rollback does to the error text.
        const QString msg = repo::failurePrefix(op) + cn->errDescription();
        cn->rollbackTrans();
        mdProc::s_Msg(msg);
        repo::services().showText(repo::statementText(st), true, this);
        return false;
    }
    // An update or delete that hit no row is undone and reported, so the caller does not edit the
    // grid for it. Callers preset the count to -1, which keeps a count that was never filled in
    // from looking like zero.
    if (affected && *affected == 0 && op != repo::PrjOp::Add) {
        cn->rollbackTrans();
        mdProc::s_Msg(repo::noMatchText());
        return false;
    }
    if (!cn->commitTrans()) {
        const QString msg = repo::failurePrefix(op) + QStringLiteral("(COMMIT) ") + cn->errDescription();
        cn->rollbackTrans();
        mdProc::s_Msg(msg);
        return false;
    }
    return true;
}

void frmPrjMan::cmdGetList_Click()
{
    if (!commonStart()) return;
    // Every way out below must switch the busy state off again.
    app::setBusy(true);
    const auto cn = db::cns().rep;
    const QString sql = repo::listSql(app::gv().gv_RepOwner, chkRows->isChecked());
    auto rs = cn->execute(sql);
    if (!rs) {
        app::setBusy(false);
        mdProc::s_Msg(cn->errDescription());
        repo::services().showText(sql, true, this);
        return;
    }
    fillGrid(*rs);
    setStatus(repo::listStatusText());
    // fillGrid has made row 1 current, so this copies the first record into the boxes.
    fgPM_Click();
    app::setBusy(false);
}

void frmPrjMan::fillGrid(const db::Recordset& rs)
{
    grid::FlexGrid* g = grid();
    g->setRedraw(false);
    g->clear();
    g->setRows(2);
    g->setCols(2);
    // The old row numbers mean nothing in the new list; a leftover one would make the next click
    // clear the wrong row.
    paintedRow_ = paintedCol_ = 0;
    // One extra row for the headings and one extra column for the row numbers: 3 records of 6
    // fields need 4 rows and 7 columns.
    if (rs.recordCount() >= 1) {
        g->setRows(int(rs.recordCount()) + 1);
        g->setCols(rs.fieldCount() + 1);
    }
    // Without rows the grid keeps its two columns, so only the first heading fits.
    for (int c = 0; c < rs.fieldCount(); ++c) g->setTextMatrix(0, c + 1, rs.fieldName(c));
    for (qsizetype r = 0; r < rs.recordCount(); ++r) {
        g->setTextMatrix(int(r) + 1, 0, QString::number(r + 1));
        for (int c = 0; c < rs.fieldCount(); ++c)
            g->setTextMatrix(int(r) + 1, c + 1, rs.cellIsNull(r, c) ? QString() : rs.cell(r, c));
    }
    const int widths[] = {400, 1500, 1600, 800, 1300, 1300, 1400};
    // Stops at the end of the table or of the grid, whichever comes first; later columns keep
    // their width.
    for (int c = 0; c < 7 && c < g->cols(); ++c) g->setColWidth(c, widths[c]);
    g->setTopRow(1);
    g->setRow(1);
    g->setCol(1);
    g->setRedraw(true);
    g->setFocus();
}

void frmPrjMan::paintRow(int row, bool on)
{
    // Column 0 is left out, so the row numbers keep their look. clWindow is the unpainted state
    // that fgPM_Click tests for.
    grid()->setRangeBackColor(row, 1, row, grid()->cols() - 1, on ? kSelColor : grid::clWindow);
}

// Copies the current row into the boxes and moves the painting to it. Besides real clicks, it is
// called after a drag, a list, a delete and selectRow, so it reads the grid's current cell and
// takes no position.
void frmPrjMan::fgPM_Click()
{
    grid::FlexGrid* g = grid();
    const int row = g->row(), col = g->col();
    if (row < 1) return;
    // An empty list has just two columns; the boxes then keep what was typed.
    if (g->cols() >= 4) {
        txtPrjNm->setText(cell(row, 1));
        txtTaskNm->setText(cell(row, 2));
        const QString kind = cell(row, 3);
        // Any other text leaves the combo box as it is.
        if (kind == QLatin1String("ASIS") || kind == QLatin1String("TOBE")) cbTaskGB->setCurrentText(kind);
        txtExecNm->setText(cell(row, 4));
        // Column 5 holds the creation stamp, so the description comes from column 6.
        txtDesc->setPlainText(cell(row, 6));
    }
    // After a drag the selection may span several rows; the fields are copied, but the painting
    // stays where it was.
    if (dragged_) return;
    g->setRedraw(false);
    // With row 2 painted, a click on row 5 clears row 2, paints row 5 and records 5. Another click
    // on the same cell finds it coloured and changes nothing.
    if (g->cellBackColor(row, col) == grid::clWindow || paintedRow_ != row) {
        if (paintedRow_ != 0 && isPainted(paintedRow_)) paintRow(paintedRow_, false);
        // A column without a heading, such as column 0, records the row but does not paint it.
        // This is why paintedRow_ alone does not prove that a row is coloured and isPainted is
        // asked as well.
        if (!cell(0, col).isEmpty()) paintRow(row, true);
        paintedRow_ = row;
        paintedCol_ = col;
    }
    g->setRedraw(true);
}

// Compares the values with the columns from 1 on, exactly and with letter case, and returns the
// first match or -1. Six values cover columns 1 to 6.
int frmPrjMan::findRow(const QStringList& values) const
{
    for (int r = 1; r < grid()->rows(); ++r) {
        bool same = true;
        for (int c = 0; c < values.size() && same; ++c) same = cell(r, c + 1) == values[c];
        if (same) return r;
    }
    return -1;
}

void frmPrjMan::selectRow(int row)
{
    grid::FlexGrid* g = grid();
    g->setRow(row);
    g->setCol(1);
    g->setTopRow(row);
    // A flag left from an earlier drag would make fgPM_Click return before painting.
    dragged_ = false;
    fgPM_Click();
}

// Rows below move up, the painting with its row. The last data row is emptied, not removed, as the
// grid keeps its heading row above one data row.
void frmPrjMan::removeRow(int row)
{
    grid::FlexGrid* g = grid();
    if (row < 1 || row >= g->rows()) return;
    g->setRedraw(false);
    // The move below copies text only, not colours, so the painting is taken off first and put
    // back at the row's new place.
    const bool painted = paintedRow_ != 0 && isPainted(paintedRow_);
    if (painted) paintRow(paintedRow_, false);
    // Deleting row 2 while row 4 is painted makes 3 the painted row. If the painted row itself
    // goes, 0 means that nothing is painted afterwards.
    if (paintedRow_ == row) paintedRow_ = 0;
    else if (paintedRow_ > row && g->rows() > 2) --paintedRow_;
    if (g->rows() <= 2) {
        for (int c = 0; c < g->cols(); ++c) g->setTextMatrix(row, c, QString());
    } else {
        // Copies upwards from the deleted row, so each row is read before it is overwritten.
        // Column 0 moves too, and the remaining rows keep the numbers they had.
        for (int r = row; r + 1 < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c) g->setTextMatrix(r, c, g->textMatrix(r + 1, c));
        g->setRows(g->rows() - 1);
    }
    if (painted && paintedRow_ != 0) paintRow(paintedRow_, true);
    g->setRedraw(true);
}

void frmPrjMan::cmdAdd_Click()
{
    if (!commonStart()) return;
    const bool ok = checkFields(QString());
    repo::PrjFields f = repo::normalized(readFields());
    // The normalised names are shown even when the check failed, so the user corrects the text in
    // that form.
    writeNames(f);
    if (!ok) return;
    // Taken once, before the question, so the stored record and the new grid row carry the same
    // stamp.
    const QString created = mdProc::f_DateToStamp(now());
    if (mdProc::s_Msg(repo::confirmText(repo::PrjOp::Add, f), app::MsgButtons::YesNo, app::MsgIcon::Question)
        != app::MsgAnswer::Yes)
        return;
    qint64 affected = -1;
    if (!runChange(repo::PrjOp::Add, repo::addStatement(app::gv().gv_RepOwner, f, created), &affected)) return;

    // Same order as grid columns 1 to 6, as findRow and the loop below rely on it.
    const QStringList values{f.project, f.task, f.kind, f.execution, created, f.description.trimmed()};
    int row = -1;
    grid::FlexGrid* g = grid();
    // Fewer than four columns means that no list with records is loaded, so there is no layout to
    // append to.
    if (g->cols() < 4) {
        // The fresh list already holds the new row.
        cmdGetList_Click();
        row = findRow(values);
    } else {
        row = findRow(values);
        if (row < 0) {
            // Row numbers start at 0, so the old row count is the index of the appended row: with
            // 4 rows the new one is row 4.
            row = g->rows();
            g->setRows(row + 1);
            g->setTextMatrix(row, 0, QString::number(row));
            for (int c = 0; c < values.size(); ++c) g->setTextMatrix(row, c + 1, values[c]);
        }
    }
    // Set after the possible reload, because cmdGetList_Click writes a status of its own.
    setStatus(repo::successText(repo::PrjOp::Add));
    if (row > 0) selectRow(row);
}

void frmPrjMan::cmdUpd_Click()
{
    if (!commonStart()) return;
    const bool ok = checkFields(QString());
    repo::PrjFields f = repo::normalized(readFields());
    writeNames(f);
    if (!ok) return;
    if (mdProc::s_Msg(repo::confirmText(repo::PrjOp::Update, f), app::MsgButtons::YesNo, app::MsgIcon::Question)
        != app::MsgAnswer::Yes)
        return;
    qint64 affected = -1;
    if (!runChange(repo::PrjOp::Update, repo::updateStatement(app::gv().gv_RepOwner, f), &affected)) return;
    const int row = grid()->row();
    // The description sits in column 6, which exists only from seven columns on.
    if (row >= 1 && grid()->cols() >= 7) grid()->setTextMatrix(row, 6, f.description.trimmed());
    setStatus(repo::successText(repo::PrjOp::Update));
}

void frmPrjMan::cmdDel_Click()
{
    if (!commonStart()) return;
    // Unlike add and update, a failed check returns before the names are normalised, so the boxes
    // stay as typed.
    if (!checkFields(QStringLiteral("DEL"))) return;
    repo::PrjFields f = repo::normalized(readFields());
    writeNames(f);
    if (mdProc::s_Msg(repo::confirmText(repo::PrjOp::Delete, f), app::MsgButtons::YesNo, app::MsgIcon::Question)
        != app::MsgAnswer::Yes)
        return;
    qint64 affected = -1;
    if (!runChange(repo::PrjOp::Delete, repo::deleteStatement(app::gv().gv_RepOwner, f), &affected)) return;
    removeRow(grid()->row());
    setStatus(repo::successText(repo::PrjOp::Delete));
    // Clears an earlier drag, so the row that is now current gets painted as well as copied. If
    // the last record was deleted, its emptied row clears the text boxes.
    dragged_ = false;
    fgPM_Click();
}

void frmPrjMan::cmdDelPrjData_Click()
{
    if (!commonStart()) return;
    if (!checkFields(QStringLiteral("DEL"))) return;
    // An empty execution would match no row in every statement; ask for it instead.
    if (txtExecNm->text().trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("실행(EXECUTION) 명을 지정해야 합니다."));
        txtExecNm->setFocus();
        return;
    }
    // The script is only displayed; nothing is run on the connection here.
    repo::services().showText(repo::dataDeletionScript(app::gv().gv_RepOwner, readFields()), true, this);
}

void frmPrjMan::cmdGetSrc_Click()
{
    // Does not use commonStart, because building this script needs the owner name but no open
    // connection.
    setStatus(QString());
    // Without an owner every table of the script would lack its schema.
    if (app::gv().gv_RepOwner.trimmed().isEmpty()) {
        mdProc::s_Msg(repo::noOwnerText());
        return;
    }
    if (const QString m = repo::checkIdentifier(QStringLiteral("Repository Owner"), app::gv().gv_RepOwner);
        !m.isEmpty()) {
        mdProc::s_Msg(m);
        return;
    }
    repo::services().showText(repo::fillScript(app::gv().gv_RepOwner), true, nullptr);
}
