/*
 * Shows SQL or plan text in a single floating editor, lets the user colour, format and highlight
 * it, and for tuned SQL writes the result back to the compare window. s_Open fixes the mode and
 * the target row; the popup menu and cmdOK_Click then rely on those. Colour marks live twice, as
 * character formats in the box and as a record in gv_TuneSQLColor, and the two must change
 * together. Applying stores the record in the grid and copies the coloured document to the compare
 * window's box. installEditor hooks the editor into the program's services.
 */
#include "compare/frmSQL.h"
#include "compare/ColorSpans.h"
#include "compare/frmCompare.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Widgets.h"
#include "app/mdProc.h"
#include "grid/FlexGrid.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/mdSQL.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Closing deletes the editor and this pointer then reads null, which is how instance() knows to
// create a new one.
QPointer<frmSQL> g_editor;


// The box's text with CR LF line ends, as the formatter takes it, and back
QString crlf(const QString& shown) { return QString(shown).replace(u'\n', QStringLiteral("\r\n")); }
QString shownText(const QString& text)
{
    QString t = text;
    // CR LF pairs go first; replacing lone CRs first would turn each pair into two line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}
QAction* separator(QMenu* menu, const char* name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

// Creates the editor or moves the existing one under the window that now asks for it. With a null
// owner an existing editor stays where it is.
frmSQL* frmSQL::instance(QWidget* owner)
{
    if (!g_editor) {
        g_editor = new frmSQL(owner);
    } else if (owner && g_editor->parentWidget() != owner->window()) {
        // setParent hides the window, so its visibility is noted before and restored after.
        const bool shown = g_editor->isVisible();
        g_editor->setParent(owner->window(), g_editor->windowFlags());
        if (shown) g_editor->show();
    }
    return g_editor;
}

// Unlike instance(), this does not create the editor: it returns null when none is open.
frmSQL* frmSQL::loaded() { return g_editor.data(); }

frmSQL::frmSQL(QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                                    | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("frmSQL"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("::RunSQL::"));

    txtSQL = app::make<QTextEdit>(this, "txtSQL");
    txtSQL->setAcceptRichText(true);
    txtSQL->setGeometry(grid::twipsToPx(120), grid::twipsToPx(120), grid::twipsToPx(9495), grid::twipsToPx(4935));
    // The menu is raised from the mouse release in txtSQL_MouseUp, so the box's standard context
    // menu has to stay away.
    txtSQL->setContextMenuPolicy(Qt::PreventContextMenu);
    sqltext::keepColorsOnCopy(txtSQL);
    cmdOK = app::make<QPushButton>(this, "cmdOK", QStringLiteral("&Apply Change"));
    cmdOK->setGeometry(grid::twipsToPx(120), grid::twipsToPx(5160), grid::twipsToPx(1755), grid::twipsToPx(435));
    cmdCancel = app::make<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdCancel->setGeometry(grid::twipsToPx(2100), grid::twipsToPx(5160), grid::twipsToPx(1395), grid::twipsToPx(435));

    mnuAction = app::make<QMenu>(this, "mnuAction");
    mnuSetBlue = item(mnuAction, "mnuSetBlue", QStringLiteral("Set Blue Color (&E)"));
    mnuSetGreen = item(mnuAction, "mnuSetGreen", QStringLiteral("Set Green Color (&G)"));
    mnuSetRed = item(mnuAction, "mnuSetRed", QStringLiteral("Set Red Color (&R)"));
    mnuSetMagenta = item(mnuAction, "mnuSetMagenta", QStringLiteral("Set Magenta Color (&W)"));
    mnuSQLGB1 = separator(mnuAction, "mnuSQLGB1");
    mnuResetColor = item(mnuAction, "mnuResetColor", QStringLiteral("Reset All Color (&D)"));
    mnuSQLGB2 = separator(mnuAction, "mnuSQLGB2");
    mnuSQLFormat = item(mnuAction, "mnuSQLFormat", QStringLiteral("SQL Formatting (&F)"));
    mnuSQLHL = item(mnuAction, "mnuSQLHL", QStringLiteral("SQL Keyword Highlighting (&T)"));
    mnuSQLGB3 = separator(mnuAction, "mnuSQLGB3");
    mnuApply = item(mnuAction, "mnuApply", QStringLiteral("Apply Change (&A)"));

    connect(cmdOK, &QPushButton::clicked, this, &frmSQL::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSQL::cmdCancel_Click);
    connect(mnuSetBlue, &QAction::triggered, this, &frmSQL::mnuSetBlue_Click);
    connect(mnuSetGreen, &QAction::triggered, this, &frmSQL::mnuSetGreen_Click);
    connect(mnuSetRed, &QAction::triggered, this, &frmSQL::mnuSetRed_Click);
    connect(mnuSetMagenta, &QAction::triggered, this, &frmSQL::mnuSetMagenta_Click);
    connect(mnuResetColor, &QAction::triggered, this, &frmSQL::mnuResetColor_Click);
    connect(mnuSQLFormat, &QAction::triggered, this, &frmSQL::mnuSQLFormat_Click);
    connect(mnuSQLHL, &QAction::triggered, this, &frmSQL::mnuSQLHL_Click);
    connect(mnuApply, &QAction::triggered, this, &frmSQL::mnuApply_Click);

    // Keys reach the window first, so Esc closes it from any control.
    txtSQL->installEventFilter(this);
    // Mouse events of a text edit arrive at its viewport, key events at the edit itself, so both
    // need the filter.
    txtSQL->viewport()->installEventFilter(this);
    cmdOK->installEventFilter(this);
    cmdCancel->installEventFilter(this);

    resize(grid::twipsToPx(9765), grid::twipsToPx(5700));
}

// Reuses the one window for every request, so each piece of state from the previous use is set
// again here. gv_TuneSQLColor is not touched: later marks are appended to what it already holds.
frmSQL* frmSQL::s_Open(const repo::PopupEditorRequest& r, const compare::EditorRowKey& row, const QTextEdit* source)
{
    frmSQL* w = instance(r.owner);
    QWidget* box = app::gv().gv_PopTextBox;
    // Only the name is kept, so the menu can still tell a plan box from others when the global has
    // moved on to another box.
    w->sourceName_ = box ? box->objectName() : QString();
    w->tuned_ = r.editButtons;
    // A read-only view has no row to write to and keeps an empty key.
    w->row_ = r.editButtons ? row : compare::EditorRowKey{};
    w->cmdOK->hide();
    w->cmdCancel->hide();
    w->txtSQL->resize(w->txtSQL->width(), grid::twipsToPx(5360));
    w->Form_Resize();
    if (r.editButtons) {
        w->cmdOK->show();
        w->cmdCancel->show();
        w->cmdOK->raise();
        w->cmdCancel->raise();
    }
    if (r.plain) {
        w->txtSQL->setPlainText(r.plainText);
        // Bold as the text's own look, so Apply carries it back with the marks
        if (r.bold) {
            QTextCursor all(w->txtSQL->document());
            all.select(QTextCursor::Document);
            QTextCharFormat f;
            f.setFontWeight(QFont::Bold);
            all.mergeCharFormat(f);
            // The merge above reaches existing text only; this makes newly typed text bold too,
            // also when the box starts empty.
            QTextCharFormat typing = w->txtSQL->currentCharFormat();
            typing.setFontWeight(QFont::Bold);
            w->txtSQL->setCurrentCharFormat(typing);
        }
    } else if (source) {
        sqltext::copyColorDocument(source->document(), w->txtSQL->document());
    } else {
        w->txtSQL->setHtml(r.richText);
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// ---- layout

void frmSQL::Form_Resize()
{
    const QRect fr = frameGeometry();
    compare::EditorLayout now{grid::pxToTwips(txtSQL->width()), grid::pxToTwips(txtSQL->height()), grid::pxToTwips(cmdOK->y())};
    // isVisibleTo asks whether the button would show once the window does. Plain isVisible would
    // be false while the window is still hidden, and the layout would leave the buttons out.
    const compare::EditorLayout l = compare::editorLayout(grid::pxToTwips(fr.width()), grid::pxToTwips(fr.height()), cmdOK->isVisibleTo(this), now);
    txtSQL->resize(grid::twipsToPx(l.boxWidth), grid::twipsToPx(l.boxHeight));
    cmdOK->move(cmdOK->x(), grid::twipsToPx(l.buttonTop));
    cmdCancel->move(cmdCancel->x(), grid::twipsToPx(l.buttonTop));
}

void frmSQL::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

// ---- popup

void frmSQL::txtSQL_MouseUp(Qt::MouseButton button, const QPoint& globalPos)
{
    // The route was fixed when the editor opened: another popup raised meanwhile does not change
    // what this editor writes back to.
    const bool tune = tuned_;
    // A read-only editor loses the marking and apply entries, as there is no row for them to act
    // on.
    for (QAction* a : {mnuSetBlue, mnuSetGreen, mnuSetRed, mnuSetMagenta, mnuSQLGB1, mnuResetColor, mnuSQLGB2,
                       mnuSQLGB3, mnuApply})
        a->setVisible(tune);
    // Text from a box whose name starts with txtPlan gets no formatting entry unless the editor is
    // in tuned mode; highlighting stays available in either.
    mnuSQLFormat->setVisible(tune || !sourceName_.startsWith(QLatin1String("txtPlan")));
    mnuSQLHL->setVisible(true);
    if (button == Qt::RightButton) mnuAction->exec(globalPos);
}

// ---- marks

void frmSQL::s_SetColor(const QString& word)
{
    QTextCursor cur = txtSQL->textCursor();
    if (!cur.hasSelection()) {
        mdProc::s_Msg(compare::noSelectionText());
        return;
    }
    const QChar letter = compare::colorWordLetter(word);
    if (letter.isNull()) return;
    auto& g = app::gv();
    // The record is extended while the selection still stands; the cursor is collapsed further
    // down.
    g.gv_TuneSQLColor = compare::appendSelection(g.gv_TuneSQLColor, txtSQL, letter);
    const int from = cur.selectionStart(), to = cur.selectionEnd();
    // The mark shows over the keyword colours.
    sqltext::liftColorLayer(txtSQL->document(), from, to);
    QTextCharFormat f;
    f.setForeground(compare::spanColor(letter));
    f.setFontWeight(QFont::Bold);
    cur.mergeCharFormat(f);
    // Collapsing to the end of the selection removes the selection highlight, so the new colour
    // can be seen.
    cur.setPosition(to);
    txtSQL->setTextCursor(cur);
}

void frmSQL::mnuSetBlue_Click() { s_SetColor(QStringLiteral("BLUE")); }
void frmSQL::mnuSetGreen_Click() { s_SetColor(QStringLiteral("GREEN")); }
void frmSQL::mnuSetRed_Click() { s_SetColor(QStringLiteral("RED")); }
void frmSQL::mnuSetMagenta_Click() { s_SetColor(QStringLiteral("MAGENTA")); }

// Takes off keyword colours, marks and bold alike and empties the record with them. Applying after
// this stores an empty TEMP1 for the row.
void frmSQL::mnuResetColor_Click()
{
    QTextDocument* doc = txtSQL->document();
    sqltext::liftColorLayer(doc, 0, doc->characterCount());
    QTextCursor cur(doc);
    cur.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setForeground(QColor(Qt::black));
    f.setFontWeight(QFont::Normal);
    cur.mergeCharFormat(f);
    QTextCursor none = txtSQL->textCursor();
    none.clearSelection();
    txtSQL->setTextCursor(none);
    app::gv().gv_TuneSQLColor.clear();
}

// ---- formatting and colouring

void frmSQL::formatText(bool colourWhenBlank)
{
    const QString before = crlf(txtSQL->toPlainText());
    // setPlainText also clears the undo history, so the earlier layout cannot be brought back with
    // undo.
    txtSQL->setPlainText(shownText(mdSQL::f_SQLFormat(before, 0, false, false)));
    if (colourWhenBlank || !before.trimmed().isEmpty()) mdSQL::s_SQLKeyColor(txtSQL, 0, 0, false);
    // The marks' offsets no longer fit the laid-out text.
    app::gv().gv_TuneSQLColor.clear();
}

void frmSQL::mnuSQLFormat_Click() { formatText(true); }

void frmSQL::mnuSQLHL_Click() { mdSQL::s_SQLKeyColor(txtSQL, 0, 0, false); }

bool frmSQL::txtSQL_KeyDown(QKeyEvent* e)
{
    // The modifiers must match exactly: Ctrl+Shift+F with Alt held as well is left to the text
    // box.
    if (e->key() != Qt::Key_F || e->modifiers() != (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    setCursor(Qt::WaitCursor);
    // The viewport has a cursor shape of its own, so setting the window's alone would not show
    // over the text.
    txtSQL->viewport()->setCursor(Qt::WaitCursor);
    formatText(false);
    QTextCursor c = txtSQL->textCursor();
    c.setPosition(0);
    txtSQL->setTextCursor(c);
    unsetCursor();
    txtSQL->viewport()->unsetCursor();
    return true;
}

// ---- apply and close

void frmSQL::cmdOK_Click()
{
    // The checks run before anything is written, so a refused apply leaves the grid, the globals
    // and the compare window's text as they were.
    if (!frmCompare::exists()) {
        mdProc::s_Msg(compare::noCompareRowText());
        return;
    }
    frmCompare* c = frmCompare::instance();
    grid::FlexGrid* g = c->fgSQLGrid;
    auto& gv = app::gv();
    const int row = g->row(), col = gv.gv_CmpRow.col.TEMP1;
    if (row < 1 || row >= g->rows() || col < 1) {
        mdProc::s_Msg(compare::noCompareRowText());
        return;
    }
    // The row the editor was opened for, not whichever row is current now
    if (compare::currentEditorRow() != row_) {
        mdProc::s_Msg(compare::rowChangedText(row_));
        return;
    }
    // The grid cell and the current-row record get the same string, so readers of either see the
    // same marks.
    g->setTextMatrix(row, col, gv.gv_TuneSQLColor);
    gv.gv_CmpRow.TEMP1 = gv.gv_TuneSQLColor;
    g->setLeftCol(col);
    sqltext::copyColorDocument(txtSQL->document(), c->txtTuneSQL->document());
    // The compare window is brought forward first and the editor after it, which leaves the editor
    // active; it stays open after applying.
    c->activateWindow();
    activateWindow();
    mdProc::s_Msg(compare::syncDoneText());
    // Runs last, when cell, record and text box already hold the new state.
    c->s_TuneUpd();
}

void frmSQL::mnuApply_Click() { cmdOK_Click(); }

void frmSQL::cmdCancel_Click() { close(); }

// Handles Esc when the window itself has the focus; eventFilter does the same for the controls.
void frmSQL::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Returning true swallows the event. That happens for Esc and for the format shortcut; other keys
// go on to the control.
bool frmSQL::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (watched == txtSQL && txtSQL_KeyDown(k)) return true;
    } else if (e->type() == QEvent::MouseButtonRelease && watched == txtSQL->viewport()) {
        auto* m = static_cast<QMouseEvent*>(e);
        // The release is passed on afterwards, so the text box still finishes its own mouse
        // handling, in case of a right click once the menu has closed.
        txtSQL_MouseUp(m->button(), m->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, e);
}

// ---- the program's wiring

namespace compare {

// Identifies the grid's current row by its two capture ids and its execution id. The result is an
// empty key when the compare window is absent or no row from 1 up is current.
EditorRowKey currentEditorRow()
{
    if (!frmCompare::exists()) return {};
    const grid::FlexGrid* g = frmCompare::instance()->fgSQLGrid;
    const app::CmpRow& r = app::gv().gv_CmpRow;
    const int row = g->row();
    if (row < 1 || row >= g->rows()) return {};
    // A column number of 0 or less counts as not present and gives an empty string.
    auto cell = [&](int c) { return c > 0 ? g->textMatrix(row, c) : QString(); };
    return {cell(r.col.BF_CAPTURE_ID), cell(r.col.AF_CAPTURE_ID), cell(r.col.EXEC_ID)};
}

// The handlers capture nothing and look up the windows at each call, so this may run before any of
// them exists.
void installEditor()
{
    repo::Services& s = repo::services();
    s.showEditor = [](const repo::PopupEditorRequest& r) {
        if (!r.editButtons) {
            frmSQL::s_Open(r);
            return;
        }
        // The tuned-SQL box is at hand: its text and looks are copied as they are.
        const QTextEdit* box = !r.plain && frmCompare::exists() ? frmCompare::instance()->txtTuneSQL : nullptr;
        // The row key is taken at opening time; cmdOK_Click later compares it with the row current
        // then. A null box makes s_Open fall back on the request's own text.
        frmSQL::s_Open(r, currentEditorRow(), box);
    };
    s.compareTemp1 = [] {
        if (!frmCompare::exists()) return QString();
        const grid::FlexGrid* g = frmCompare::instance()->fgSQLGrid;
        const int row = g->row(), col = app::gv().gv_CmpRow.col.TEMP1;
        // Same limits as in cmdOK_Click, so this reads exactly the cell an apply would write;
        // outside them the result is empty.
        return row >= 1 && row < g->rows() && col >= 1 ? g->textMatrix(row, col) : QString();
    };
}

} // namespace compare
