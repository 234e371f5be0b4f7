#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;

// What the repository windows ask of libraries built beside or after them (the Log Monitor, the
// pop-up SQL editor, the compare window). The program fills these in; until then each is a safe no-op.
namespace repo {

struct PopupEditorRequest {
    QString richText;       // formatted text (HTML) of the box
    QString plainText;      // used instead when plain is set
    bool plain = false;
    bool bold = false;
    bool editButtons = false;   // "&Apply Change" and "&Cancel"
    QWidget* owner = nullptr;
};

struct Services {
    // Log Monitor request: the text replaces txtLog, keyword colouring when asked, shown modeless.
    std::function<void(const QString& text, bool keyColor, QWidget* owner)> showText;
    // Log Monitor with formatted text, docked at the right edge of the screen (6270 twips wide,
    // 435 from the top, 900 shorter than the screen).
    std::function<void(const QString& html, QWidget* owner)> showTextRichDocked;
    // Pop-up SQL editor frmSQL.
    std::function<void(const PopupEditorRequest&)> showEditor;
    // mdSQL.s_SQLKeyColor on a rich text box
    std::function<void(QWidget* box)> keyColor;
    // TEMP1 cell of the compare grid's current row
    std::function<QString()> compareTemp1;
    // The compare window's output pane txtOut; default: found by name among the top-level windows.
    std::function<QWidget*()> compareOutPane;
    // mdEncDec; without them the encode and decode commands refuse.
    std::function<QString(const QString&)> encode, decode;
};

Services& services();
// Tests install their own; nullptr restores the defaults. Returns the previous one.
Services* setServices(Services* s);

// A window whose project combo box the project-list refresh fills (capture, replay, compare).
// A window that does not implement it is still served by name: a QComboBox "cbPrjNmR" and the
// slots cmdCnR1_Click / cbPrjNmR_Click, when present.
class ProjectListHost {
public:
    virtual ~ProjectListHost() = default;
    virtual QComboBox* projectCombo() = 0;        // cbPrjNmR
    virtual void cmdCnR1_Click() = 0;             // the window's repository login
    virtual void cbPrjNmR_Click() {}              // the window's reaction to a project choice
};

// Whole text of a setup file, decoded as mdFile::f_ReadFile does; found receives whether it was read.
QString readTextFile(const QString& path, bool* found = nullptr);

// Top-level window with this object name that is shown, or nullptr.
QWidget* shownWindow(const QString& objectName);

} // namespace repo
