#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// Helpers of the form-state and settings-profile services (mdProc::s_FormCtlReg, s_ProfileFile).
namespace app {

// The profile folder of a window: gv_ProfCaptureDir for "frmCapture", gv_ProfReplayDir for
// "frmReplay", "" for any other window.
QString profileFolder(const QWidget* form);
// The entries of the picker: the .prof files of the folder, ".prof" removed, sorted without case.
QStringList profileNames(const QString& folder);

// Runs the window's public slot "<control>_<event>", with the control-array index when the control has
// one and the slot takes it. Without such a slot, a "Click" of a combo box or button and a "Change" of a
// line edit send the control's user-change signal (activated, clicked, textEdited), which runs what the
// window connected to the user's change. False when neither reaches anything.
bool runHandler(QObject* form, const QString& control, const char* event, int index = -1);

// Text of a profile line value and back: line breaks as "{vbcrlf}".
QString toProfileValue(const QString& text);
QString fromProfileValue(const QString& value);

} // namespace app
