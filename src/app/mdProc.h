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

// Form state under the settings sub-key "Form_<tag>"; mode "GET" or "SET" in any letter case.
void s_FormCtlReg(const QString& mode, QWidget* form, const QString& tag);
// Settings profiles; kind "PARTIAL" limits to the window's option frames.
void s_ProfileFile(const QString& mode, QWidget* form, const QString& name, const QString& kind);
void s_SelProfile(QWidget* form);

} // namespace mdProc

namespace mdUtil {
// Whole number in base 2..16, digits 0-9A-F; a negative or blank number shows a message and gives "".
QString f_NumToBase(const QString& number, int base);
}
