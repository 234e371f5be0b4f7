#pragma once

namespace app {

// How the program's heap treats what it frees: kept for the next use rather than handed back to the
// system at once. Called once by a program's main, before its windows open.
void keepFreedHeap();

} // namespace app
