#pragma once

#include "app/Dialogs.h"

#include <QDateTime>
#include <QString>

class QWidget;
class QDateTimeEdit;

namespace mdProc {

// Message box with the program's title; the answer of the button pressed.
app::MsgAnswer s_Msg(const QString& text, app::MsgButtons buttons = app::MsgButtons::Ok,
                     app::MsgIcon icon = app::MsgIcon::None, const QString& title = {});
// Input box; the empty text when the user cancels, as the legacy InputBox did.
QString f_Input(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// Input box that tells a cancel from an empty answer.
std::optional<QString> f_InputOpt(const QString& prompt, const QString& title = {},
                                  const QString& defaultText = {});

// YYMMDD-HHMISS, e.g. 250114-104000
QString f_DateToStamp(const QDateTime& t);
// YYMMDD-HHMI of a date picker's value
QString f_PickerToStamp(const QDateTimeEdit* picker);
QString f_PickerToStamp(const QDateTime& t);
// Thousands separators in the whole part; sign and fraction kept; checks nothing.
QString f_FormatNum(const QString& text);

// Red attention flash of a control (ms 0 means 120, count 0 means 2). Blocks while it waits.
void s_BlinkCtl(QWidget* ctl, int ms = 0, int count = 0);
void s_BlinkCtl2(QWidget* ctl, int ms = 0, int count = 0);
// Tests set the flash length to zero; returns the previous override (-1: none).
int setBlinkOverride(int ms);

void s_SetClipboard(const QString& text);
void s_SetTopMost(QWidget* w, bool on);
// Closes a top-level window of this program or a process it started, found by its exact title.
// Returns false when none was found; with quiet false the caller gets the text
// "Can't find application to close" in *error.
bool s_CloseApp(const QString& title, bool quiet, QString* error = nullptr);

// Form state and settings profiles find a window's controls by objectName among its children:
// txt* QLineEdit/QPlainTextEdit/QTextEdit, cb* QComboBox, chk* QCheckBox, opt* QRadioButton,
// dp* QDateTimeEdit, mnu* QAction; a control array shares the name and carries the property "index".
// Password boxes (a name holding "PWD", or a masked QLineEdit) are never written and never restored.
//
// Handlers: a restore that changes a control runs the window's public slot "<control>_Change" (text
// boxes, date pickers) or "<control>_Click" (combo and check boxes), with the index as an int argument
// for an array member when the slot takes one, as a user's change would in the legacy toolkit; a window
// whose handler is no slot gets the control's user-change signal instead (app::runHandler).
// Menu check marks run nothing. So that a handler does not run twice, windows connect their
// handlers to the signals of user actions (clicked, activated, textEdited, triggered); where a widget
// has none (QPlainTextEdit::textChanged, QDateTimeEdit::dateTimeChanged) the connection skips the
// call while f_Restoring() is true.
bool f_Restoring();

// Form state under the settings sub-key "Form_<tag>"; mode "GET" or "SET" in any letter case.
// Values are named "<control>!@!<index>" (index empty for a single control); cbPrjNmR also under
// its bare name. GET restores cbPrjNmR first, then the window in its control order; on frmReplay
// it ends with txtCnR1_Change.
void s_FormCtlReg(const QString& mode, QWidget* form, const QString& tag);
// Settings profile "<name>.prof" of frmCapture (gv_ProfCaptureDir) or frmReplay (gv_ProfReplayDir):
// lines "<control>/~/<value>". Kind "PARTIAL" limits to the menu items and, on frmReplay, the
// controls of frSelCatR1, frRunOptR1 and frPartOpt. Sets gv_CapProfNm or gv_ProfReplayNm and lblProfNm.
// True when the file was written (SET) or read (GET).
bool s_ProfileFile(const QString& mode, QWidget* form, const QString& name, const QString& kind);
// Lists the window's profiles in the picker frmSel, or says there are none.
void s_SelProfile(QWidget* form);

} // namespace mdProc

namespace mdUtil {
// Whole number in base 2..16, digits 0-9A-F; a negative or blank number shows a message and gives "".
QString f_NumToBase(const QString& number, int base);
}
