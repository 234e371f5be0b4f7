/*
 * Holds the program's one text window, which shows plain text or RTF and lets the user colour,
 * format, convert, copy and export it. The static calls fetch the single instance, fill txtLog,
 * apply a style and end in showFor. The box itself knows only LF line ends, so lineEnd_ remembers
 * what the text should carry and logText() puts it back; whatever replaces the text must set
 * lineEnd_ too. Menu entries and the event filter lead to the same slots, the filter taking the
 * keys before the menu's shortcuts can. Font changes and SQL formatting finish with a colouring
 * pass.
 */
#include "sqltext/frmLOG.h"
#include "sqltext/RtfText.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOGLogic.h"
#include "sqltext/mdSQL.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Launcher.h"
#include "app/Widgets.h"
#include "app/mdProc.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>

namespace {

// Turns null by itself when the window is destroyed, which closing does through WA_DeleteOnClose,
// so instance() can tell that a new one is needed.
QPointer<frmLOG> g_log;

// The legacy faces: 굴림 becomes a Korean sans font, Fixedsys and Terminal the system's fixed font.
QString familyFor(const QString& name)
{
    const QStringList families = QFontDatabase::families();
    // Tested before the installed families, so these two names give the system's fixed font even
    // where a font of that name exists.
    if (name == QLatin1String("Fixedsys") || name == QLatin1String("Terminal"))
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    if (name == QStringLiteral("굴림")) {
        // The order is the preference: with only Noto Sans CJK KR and Malgun Gothic installed, the
        // first of the two is taken.
        for (const char* f : {"Gulim", "NanumGothic", "Noto Sans CJK KR", "Malgun Gothic"})
            if (families.contains(QLatin1String(f))) return QLatin1String(f);
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }
    // An installed family wins; only a missing Times New Roman falls through to the serif default
    // below.
    if (families.contains(name)) return name;
    if (name == QLatin1String("Times New Roman")) {
        QFont f;
        f.setStyleHint(QFont::Serif);
        return f.defaultFamily();
    }
    // Any other missing name is passed on as it is, and Qt's font matching picks the substitute.
    return name;
}

// Restores the user's colouring switch on every way out.
class SwitchOn {
public:
    // The old value is saved before it is overwritten. The switch must be on during the call
    // because s_SQLKeyColor returns at once while it is off.
    SwitchOn() : saved_(app::gv().gv_KeywordColor) { app::gv().gv_KeywordColor = true; }
    ~SwitchOn() { app::gv().gv_KeywordColor = saved_; }
    // A copy would write the saved value back a second time, possibly over a later change.
    SwitchOn(const SwitchOn&) = delete;
    SwitchOn& operator=(const SwitchOn&) = delete;
private:
    bool saved_;
};

// Ties the busy state to a scope, so an early return ends it too. It remembers no earlier state:
// the destructor passes false whatever was set before.
class BusyPointer {
public:
    BusyPointer() { app::setBusy(true); }
    ~BusyPointer() { app::setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Replaces the export file; empty when written, else why not.
QString writeExport(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncate empties an existing file as soon as it opens, so when a later step fails the
    // previous export is already gone.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return f.errorString();
    // A short write counts as a failure. The flush hands Qt's buffer to the system here, so that
    // an error such as a full disk shows up while it can still be reported.
    if (f.write(bytes) != bytes.size() || !f.flush()) return f.errorString();
    f.close();
    // Closing may meet an error of its own, so the state is read once more afterwards.
    return f.error() == QFileDevice::NoError ? QString() : f.errorString();
}

// The menu owns the action. The object name repeats the member's name, and an empty key leaves the
// entry without a shortcut.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {})
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

// Only Shift, Ctrl and Alt are compared, so a keypad flag does not disturb the test, while
// Ctrl+Shift+C does not pass as Ctrl+C.
bool isCtrl(const QKeyEvent* e) { return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier; }
bool isCtrlShift(const QKeyEvent* e)
{
    return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        == (Qt::ShiftModifier | Qt::ControlModifier);
}

} // namespace

frmLOG* frmLOG::instance()
{
    // Created without a parent, so no other window's destruction takes it along. After a close
    // this yields a new object with the load defaults; a pointer kept from before is no longer
    // valid.
    if (!g_log) g_log = new frmLOG();
    return g_log;
}

frmLOG* frmLOG::existing() { return g_log; }

// The text goes in before the style, because the styles work on what the box holds. The window is
// reused, so a font chosen by an earlier Terminal or Fixed call stays in force for a later
// KeyColor, ForceColor, Format or None.
frmLOG* frmLOG::s_ShowText(const QString& text, Style style, QWidget* owner)
{
    frmLOG* w = instance();
    w->setLogText(text);
    switch (style) {
    case Style::KeyColor: mdSQL::s_SQLKeyColor(w->txtLog); break;
    case Style::ForceColor: w->mnuFontColor_Click(); break;
    case Style::Terminal: w->mnuTerminal_Click(); break;
    case Style::Fixed: w->mnuFontFixed_Click(); break;
    case Style::Format: w->mnuSQLForm_Click(); break;
    case Style::None: break;
    }
    w->showFor(owner);
    return w;
}

// No colouring pass follows, as it would replace the document's own colours.
frmLOG* frmLOG::s_ShowRtf(const QString& rtf, QWidget* owner)
{
    frmLOG* w = instance();
    w->setLogRtf(rtf);
    w->showFor(owner);
    return w;
}

frmLOG::frmLOG(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmLOG"));
    // close() therefore destroys the window, while hide() keeps it with its text and font.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Log Monitor"));

    txtLog = app::make<QTextEdit>(this, "txtLog");
    txtLog->setLineWrapMode(QTextEdit::NoWrap);
    txtLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Pasted text arrives plain, without the fonts and colours of its source.
    txtLog->setAcceptRichText(false);
    // The File popup opens on the right button's release (below), not on the press.
    txtLog->setContextMenuPolicy(Qt::PreventContextMenu);
    setCentralWidget(txtLog);
    sbLog = app::make<QStatusBar>(this, "sbLog");
    setStatusBar(sbLog);

    mnuFile = menuBar()->addMenu(QStringLiteral("File (&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuClear = addItem(mnuFile, "mnuClear", QStringLiteral("Clear Screen"), QKeySequence(QStringLiteral("Ctrl+R")));
    mnuClip = addItem(mnuFile, "mnuClip", QStringLiteral("Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    mnuSearch = addItem(mnuFile, "mnuSearch", QStringLiteral("Search"), QKeySequence(QStringLiteral("Ctrl+F")));
    // The entry stays disabled; Ctrl+F is answered in eventFilter instead.
    mnuSearch->setEnabled(false);
    mnuEdit = addItem(mnuFile, "mnuEdit", QStringLiteral("Edit Mode (&E)"));
    mnuFile->addSeparator();
    mnuAllTop = addItem(mnuFile, "mnuAllTop", QStringLiteral("Allways on Top"));
    mnuAllTop->setCheckable(true);
    mnuFile->addSeparator();
    mnuSQLForm = addItem(mnuFile, "mnuSQLForm", QStringLiteral("SQL Formatting (&F)"));
    mnuFontColor = addItem(mnuFile, "mnuFontColor", QStringLiteral("Keyword Highlighting (&R)"));
    mnuFBold = addItem(mnuFile, "mnuFBold", QStringLiteral("Font Bold (&D)"));
    mnuFBold->setCheckable(true);
    mnuFontName = mnuFile->addMenu(QStringLiteral("Font (&S)"));
    mnuFontName->setObjectName(QStringLiteral("mnuFontName"));
    mnuFontFixed = addItem(mnuFontName, "mnuFontFixed", QStringLiteral("Fixed Length (&Fixedsys)"));
    mnuTerminal = addItem(mnuFontName, "mnuTerminal", QStringLiteral("Fixed Length (&Terminal)"));
    mnuFontName->addSeparator();
    mnuFontGR = addItem(mnuFontName, "mnuFontGR", QStringLiteral("Variable Length (굴림)"));
    mnuFontTimes = addItem(mnuFontName, "mnuFontTimes", QStringLiteral("Variable Length (Times New &Roman)"));
    mnuFile->addSeparator();
    cmdConv = mnuFile->addMenu(QStringLiteral("Conversion"));
    cmdConv->setObjectName(QStringLiteral("cmdConv"));
    cmdU2D = addItem(cmdConv, "cmdU2D", QStringLiteral("Unix -> Dos"));
    cmdD2U = addItem(cmdConv, "cmdD2U", QStringLiteral("Dos -> Unix"));
    mnuCVB = addItem(cmdConv, "mnuCVB", QStringLiteral("Visual Basic Code"));
    mnuFileView = mnuFile->addMenu(QStringLiteral("Write to file (&W)"));
    mnuFileView->setObjectName(QStringLiteral("mnuFileView"));
    mnuText = addItem(mnuFileView, "mnuText", QStringLiteral("Plain Text (&1)"));
    mnuRTF = addItem(mnuFileView, "mnuRTF", QStringLiteral("RTF (&2)"));
    mnuFile->addSeparator();
    // Select All is not shown in the menu; its shortcut works on the window.
    mnuSelect = new QAction(QStringLiteral("Select All"), this);
    mnuSelect->setObjectName(QStringLiteral("mnuSelect"));
    mnuSelect->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    addAction(mnuSelect);
    mnuHide = addItem(mnuFile, "mnuHide", QStringLiteral("Close"), QKeySequence(QStringLiteral("Ctrl+X")));

    connect(mnuClear, &QAction::triggered, this, &frmLOG::mnuClear_Click);
    connect(mnuClip, &QAction::triggered, this, &frmLOG::mnuClip_Click);
    connect(mnuEdit, &QAction::triggered, this, &frmLOG::mnuEdit_Click);
    connect(mnuAllTop, &QAction::triggered, this, &frmLOG::mnuAllTop_Click);
    connect(mnuSQLForm, &QAction::triggered, this, &frmLOG::mnuSQLForm_Click);
    connect(mnuFontColor, &QAction::triggered, this, &frmLOG::mnuFontColor_Click);
    connect(mnuFBold, &QAction::triggered, this, &frmLOG::mnuFBold_Click);
    connect(mnuFontFixed, &QAction::triggered, this, &frmLOG::mnuFontFixed_Click);
    connect(mnuTerminal, &QAction::triggered, this, &frmLOG::mnuTerminal_Click);
    connect(mnuFontGR, &QAction::triggered, this, &frmLOG::mnuFontGR_Click);
    connect(mnuFontTimes, &QAction::triggered, this, &frmLOG::mnuFontTimes_Click);
    connect(cmdU2D, &QAction::triggered, this, &frmLOG::cmdU2D_Click);
    connect(cmdD2U, &QAction::triggered, this, &frmLOG::cmdD2U_Click);
    connect(mnuCVB, &QAction::triggered, this, &frmLOG::mnuCVB_Click);
    connect(mnuText, &QAction::triggered, this, &frmLOG::mnuText_Click);
    connect(mnuRTF, &QAction::triggered, this, &frmLOG::mnuRTF_Click);
    connect(mnuSelect, &QAction::triggered, this, &frmLOG::mnuSelect_Click);
    connect(mnuHide, &QAction::triggered, this, &frmLOG::mnuHide_Click);
    connect(txtLog, &QWidget::customContextMenuRequested, this, &frmLOG::txtLog_MouseUp);

    // Both objects are watched because a text edit gets its key events itself but its mouse events
    // through the viewport.
    txtLog->installEventFilter(this);
    txtLog->viewport()->installEventFilter(this);

    // Load: 굴림 9 pt, read-only with the scroll-bar colour behind the text
    setLogFont(QStringLiteral("굴림"), 9);
    txtLog->setReadOnly(true);
    setReadOnlyLook(true);
    // The integer divisions give position 160, 173 and a size of 620 by 496 pixels.
    setGeometry(2400 / 15, 2595 / 15, NormalWidth, 7440 / 15);
}

void frmLOG::setLogText(const QString& text)
{
    // New text starts with CR LF as its line end whatever it came with, which also ends an earlier
    // "Dos -> Unix".
    putText(text, QStringLiteral("\r\n"));
}

void frmLOG::setLogRtf(const QString& rtf)
{
    // The document is loaded directly and not through putText, so the line end has to be set here.
    lineEnd_ = QStringLiteral("\r\n");
    sqltext::loadRtf(txtLog->document(), rtf);
}

QString frmLOG::logText() const
{
    return withLineEnds(txtLog->toPlainText());
}

QString frmLOG::withLineEnds(const QString& shown) const
{
    // toPlainText() ends lines with LF alone, so "a\nb" becomes "a\r\nb" and no CR is doubled.
    return lineEnd_ == QLatin1String("\n") ? shown : sqltext::unixToDos(shown);
}

// Sets the text and its line end together: the box drops the difference between CR LF and LF, so
// it could not be found out afterwards.
void frmLOG::putText(const QString& text, const QString& lineEnd)
{
    lineEnd_ = lineEnd;
    txtLog->setPlainText(text);
}

void frmLOG::showFor(QWidget* owner, bool keepState)
{
    // Clears just the minimised and maximised bits; other state bits stay as they are.
    if (!keepState) setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    // Must come before the transient parent is set, since a window that has not been shown may
    // have no native handle yet.
    show();
    // An owner that was never shown may have no handle either, and then the link is left out. The
    // link keeps this window above the owner but gives the owner no ownership of it.
    if (owner && owner->window()->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    raise();
    activateWindow();
}

void frmLOG::setLogFont(const QString& name, double pointSize)
{
    // Keeps the name that was asked for, not the family that familyFor puts in its place.
    fontName_ = name;
    // Starting from the current font keeps the bold setting, so the tick of mnuFBold stays true
    // after a change of face.
    QFont f = txtLog->font();
    f.setFamily(familyFor(name));
    if (name == QLatin1String("Fixedsys") || name == QLatin1String("Terminal")) f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(pointSize);
    txtLog->setFont(f);
    txtLog->document()->setDefaultFont(f);
}

// Changes the background only; the caller sets the read-only flag itself and has to keep the two
// in step.
void frmLOG::setReadOnlyLook(bool readOnly)
{
    QPalette pal = txtLog->palette();
    pal.setColor(QPalette::Base, readOnly ? QApplication::palette().color(QPalette::Window) : QColor(255, 255, 255));
    txtLog->setPalette(pal);
}

// Gives the selection, or the whole text when nothing is selected, with LF line ends in both
// cases. Callers that need the text's own line ends pass the result through withLineEnds.
QString frmLOG::shownOrSelected() const
{
    const QTextCursor c = txtLog->textCursor();
    if (!c.hasSelection()) return txtLog->toPlainText();
    // Qt returns a selection with U+2029 between paragraphs and U+2028 for line breaks inside one;
    // both become LF to match toPlainText().
    QString s = c.selectedText();
    s.replace(QChar::ParagraphSeparator, u'\n');
    s.replace(QChar::LineSeparator, u'\n');
    return s;
}

void frmLOG::mnuClear_Click() { setLogText(QString()); }

void frmLOG::mnuClip_Click()
{
    BusyPointer busy;
    mdProc::s_SetClipboard(shownOrSelected());
}

void frmLOG::mnuEdit_Click()
{
    if (txtLog->isReadOnly()) {
        txtLog->setReadOnly(false);
        setReadOnlyLook(false);
        QTextCursor c = txtLog->textCursor();
        // Editing starts at the top of the text; moving the position without an anchor also drops
        // any selection.
        c.setPosition(0);
        txtLog->setTextCursor(c);
        txtLog->setFocus();
    } else {
        txtLog->setReadOnly(true);
        setReadOnlyLook(true);
    }
}

void frmLOG::mnuAllTop_Click()
{
    // The action has already flipped its tick.
    mdProc::s_SetTopMost(this, mnuAllTop->isChecked());
}

void frmLOG::mnuSQLForm_Click()
{
    // The formatter gets the text with its own line ends, and setLogText then sets CR LF again.
    // Plain text comes in without colours, hence the pass that follows.
    setLogText(mdSQL::f_SQLFormat(logText(), 0, false, false));
    mdSQL::s_SQLKeyColor(txtLog);
}

void frmLOG::mnuFontColor_Click()
{
    // The guards end in reverse order: the user's switch is restored first, then the busy state is
    // cleared.
    BusyPointer busy;
    SwitchOn on;
    mdSQL::s_SQLKeyColor(txtLog);
}

void frmLOG::mnuFBold_Click()
{
    // Only the weight changes; family and size are carried over from the current font.
    QFont f = txtLog->font();
    f.setBold(mnuFBold->isChecked());
    txtLog->setFont(f);
    txtLog->document()->setDefaultFont(f);
    mdSQL::s_SQLKeyColor(txtLog);
}

void frmLOG::mnuFontFixed_Click()
{
    // Keeps the current size, unlike the other faces, which set their own: after Terminal it stays
    // at 9.75 points, after 굴림 at 9.
    setLogFont(QStringLiteral("Fixedsys"), txtLog->font().pointSizeF());
    mdSQL::s_SQLKeyColor(txtLog);
}

void frmLOG::mnuTerminal_Click()
{
    setLogFont(QStringLiteral("Terminal"), 9.75);
    mdSQL::s_SQLKeyColor(txtLog);
}

void frmLOG::mnuFontGR_Click()
{
    setLogFont(QStringLiteral("굴림"), 9);
    mdSQL::s_SQLKeyColor(txtLog);
}

void frmLOG::mnuFontTimes_Click()
{
    setLogFont(QStringLiteral("Times New Roman"), 9);
    mdSQL::s_SQLKeyColor(txtLog);
}

void frmLOG::cmdU2D_Click() { putText(sqltext::unixToDos(logText()), QStringLiteral("\r\n")); }

// The box shows both alike; the text read, copied to a file or formatted keeps the LF line ends.
void frmLOG::cmdD2U_Click() { putText(sqltext::dosToUnix(logText()), QStringLiteral("\n")); }

void frmLOG::mnuCVB_Click()
{
    // The source is the clipboard, not the box, whose text is replaced by the generated lines.
    const QString clip = QApplication::clipboard() ? QApplication::clipboard()->text() : QString();
    setLogText(sqltext::vbCode(clip));
}

void frmLOG::mnuText_Click()
{
    // Both exports use this same path, so each one replaces the file of the one before.
    const QString path = sqltext::exportPath(app::gv().gv_BaseDir);
    QString failure;
    {
        // The inner block ends the busy state before a message or an editor opens.
        BusyPointer busy;
        // Writes the selection if there is one, with the line ends of the window's text and a
        // closing CR LF. The bytes are in the system's local encoding, so a character it lacks
        // does not survive.
        failure = writeExport(path, (withLineEnds(shownOrSelected()) + QLatin1String("\r\n")).toLocal8Bit());
    }
    // No editor on a file that was not written: it would say only that it cannot open it.
    if (!failure.isEmpty()) {
        mdProc::s_Msg(sqltext::exportFailedText(path, failure));
        return;
    }
    // A registered editor callback has precedence over the program's own launcher.
    if (const auto& open = sqltext::services().openEditor) open(path);
    else app::editTextFile(path);
}

void frmLOG::mnuRTF_Click()
{
    const QString path = sqltext::exportPath(app::gv().gv_BaseDir);
    QString failure;
    {
        BusyPointer busy;
        const QFont font = txtLog->font();
        // Takes the whole document, whatever is selected. toLatin1() holds one byte per character
        // and can carry code points up to 255 only.
        failure = writeExport(path, (sqltext::toRtf(txtLog->document(), font.family(), font.pointSizeF(), font.bold())
                                     + QLatin1String("\r\n")).toLatin1());
    }
    if (!failure.isEmpty()) mdProc::s_Msg(sqltext::exportFailedText(path, failure));
}

void frmLOG::mnuSelect_Click()
{
    txtLog->selectAll();
    txtLog->viewport()->update();
}

// Hiding does not trigger the delete on close, so the next request finds the same window.
void frmLOG::mnuHide_Click() { hide(); }

void frmLOG::txtLog_MouseUp(const QPoint& pos)
{
    // The caption names the mode a click would switch to, not the present one, so it is set anew
    // each time the menu opens.
    mnuEdit->setText(txtLog->isReadOnly() ? QStringLiteral("편집 모드(&E)") : QStringLiteral("Read Only 모드(&E)"));
    mnuFile->popup(txtLog->mapToGlobal(pos));
}

// Handles the keys that work from the box and from the window alike; true means the key is used
// up. After Escape the window is being deleted, so a caller must return without touching members.
bool frmLOG::windowKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (e->key() == Qt::Key_F && isCtrlShift(e)) {
        mnuSQLForm_Click();
        return true;
    }
    return false;
}

void frmLOG::keyPressEvent(QKeyEvent* event)
{
    if (windowKey(event)) return;
    QMainWindow::keyPressEvent(event);
}

// Works in three stages: claiming keys before the shortcuts, acting on them when pressed, and
// mouse handling on the viewport. Returning true keeps the event from the box.
bool frmLOG::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event before it tries the shortcuts. Accepting it makes the key arrive as an
    // ordinary key press, handled in the next branch; otherwise the menu's actions would take it.
    if (watched == txtLog && event->type() == QEvent::ShortcutOverride) {
        auto* e = static_cast<QKeyEvent*>(event);
        // The box takes these keys itself, before the menu's shortcuts.
        if (e->key() == Qt::Key_Escape || (isCtrlShift(e) && e->key() == Qt::Key_F)
            || (isCtrl(e) && (e->key() == Qt::Key_C || e->key() == Qt::Key_F || e->key() == Qt::Key_R
                              || e->key() == Qt::Key_X || e->key() == Qt::Key_S))) {
            e->accept();
            return true;
        }
        return false;
    }
    if (watched == txtLog && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        bool done = windowKey(e);
        if (done) return true;   // the window may be gone
        // Tab writes five spaces in edit mode. In read-only mode it is swallowed, so it does not
        // move the focus away.
        if (e->key() == Qt::Key_Tab && e->modifiers() == Qt::NoModifier) {
            if (!txtLog->isReadOnly()) txtLog->insertPlainText(QStringLiteral("     "));
            done = true;
        } else if (isCtrl(e) && e->key() == Qt::Key_C) {
            mnuClip_Click();
            done = true;
        } else if (isCtrl(e) && e->key() == Qt::Key_F) {
            // Set before the search opens, so that the search can find the box it is meant for.
            // The key counts as used even when no search callback is registered.
            app::gv().gv_CurRichText = txtLog;
            if (const auto& find = sqltext::services().showFind) find(QStringLiteral("RICHTEXT"), this);
            done = true;
        } else if (isCtrl(e) && e->key() == Qt::Key_R) {
            mnuClear_Click();
            done = true;
        } else if (isCtrl(e) && e->key() == Qt::Key_X) {
            // Ctrl+X hides the window here and does not cut, in edit mode too.
            mnuHide_Click();
            done = true;
        } else if (isCtrl(e) && e->key() == Qt::Key_S) {
            mnuSelect_Click();
            done = true;
        }
        // Runs for each key press that windowKey did not take, used or not; an unused key then
        // goes on to the box.
        app::setBusy(false);
        return done;
    }
    if (watched == txtLog->viewport()) {
        // Selects everything in place of the usual word. Since leftPressed_ is not set here, the
        // second release of a double click does not report another click.
        if (event->type() == QEvent::MouseButtonDblClick) {
            mnuSelect_Click();
            return true;
        }
        const QEvent::Type type = event->type();
        // The type is checked before the cast below, because the viewport gets many events that
        // are not mouse events.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return QMainWindow::eventFilter(watched, event);
        auto* m = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            leftPressed_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
            // A click: the left button pressed and released on the box.
            const bool click = leftPressed_ && txtLog->viewport()->rect().contains(m->position().toPoint());
            // Cleared wherever the release falls: a press inside that is dragged out and released
            // outside reports nothing and leaves nothing pending.
            leftPressed_ = false;
            if (click) {
                if (const auto& clicked = sqltext::services().findTextClicked) clicked(QStringLiteral("RICHTEXT"));
            }
        } else if (event->type() == QEvent::MouseButtonRelease && m->button() == Qt::RightButton) {
            // The position is relative to the viewport, but txtLog_MouseUp maps from the box, so
            // it is converted first.
            txtLog_MouseUp(txtLog->viewport()->mapTo(txtLog, m->position().toPoint()));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
