#pragma once

class frmLogin;
class frmMain;

namespace app {

// Connects the main window and the login dialog with the libraries below them: connection factory,
// managers, shared popups, text services. Call before frmMain::Form_Load.
void wireProgram(frmMain& w);

// The login requests of every window (app::hooks().openLogin and the stored-connection calls) and the
// main window's command-line login go to the one login dialog, created on first use.
void wireLogin(frmMain& w);
// That dialog; created with the main window as parent when there is none yet.
frmLogin* loginDialog(frmMain& w);

} // namespace app
