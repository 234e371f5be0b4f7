#pragma once

namespace app {

// The program's default font: the Korean sans face at 9 points, the face and size the windows' twips
// were laid out for (their captions are whole in it). Falls back to the platform's font at 9 points
// where no Korean sans face is installed. Runs once, after the application object exists.
void applyProgramFont();

} // namespace app
