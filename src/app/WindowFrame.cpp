#include "app/WindowFrame.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace app {
namespace {

FrameSource& source()
{
    static FrameSource s;
    return s;
}

// The frame of a shown window as the window system tells it; none before it is framed.
std::optional<QMargins> shownFrame(const QWidget* w)
{
    const QWindow* h = w ? w->windowHandle() : nullptr;
    if (!h || !w->isVisible()) return std::nullopt;
    const QMargins m = h->frameMargins();
    // While the window manager is still framing it the window system may tell a frame that is none.
    if (m.isNull() || m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0) return std::nullopt;
    return m;
}

} // namespace

WindowFrame windowFrame(const QWidget* window)
{
    if (source()) return {source()(window), true};
    if (const auto m = shownFrame(window)) return {*m, true};
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (t == window || (t->windowType() != Qt::Window && t->windowType() != Qt::Dialog)
            || t->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        if (const auto m = shownFrame(t)) return {*m, false};
    }
    return {};
}

FrameSource setFrameSource(FrameSource s)
{
    FrameSource prev = std::move(source());
    source() = std::move(s);
    return prev;
}

} // namespace app
