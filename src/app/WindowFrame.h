#pragma once

#include <QMargins>

#include <functional>

class QWidget;

namespace app {

// The frame the window system puts around a top-level window (title bar and borders) beside its client.
struct WindowFrame {
    QMargins margins;
    bool own = false;   // the window's own frame as the window system tells it; else a likely one
};
// The window's own frame once the window system has framed it. A window manager frames a window a
// moment after it is first shown, and until then the window has none: the frame of another shown
// top-level window of the program is the one it will likely get; none without such a window.
WindowFrame windowFrame(const QWidget* window);

// Tests: the frame every window has (the offscreen platform gives each a 2 px one); an empty function
// gives the window system's again. Returns the previous one.
using FrameSource = std::function<QMargins(const QWidget*)>;
FrameSource setFrameSource(FrameSource source);

} // namespace app
