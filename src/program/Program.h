#pragma once

class frmMain;

namespace app {

// Connects the main window and the login dialog with the libraries below them: connection factory,
// managers, shared popups, text services. Call before frmMain::Form_Load.
void wireProgram(frmMain& w);

} // namespace app
