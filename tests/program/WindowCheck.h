#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace test {

// What a user meets on one shown window: every visible, enabled control must take a mouse click at the
// centre of its visible part, lie wholly inside what its frames, groups and scroll areas show (unless a
// scroll area can scroll to it), and its caption must fit the width the control gives its text; a frame
// laid over other controls paints its own background; a grid's headers fit their columns; every value a
// line edit or a grid shows that is an ID, a hash, a number, a date or a stamp fits its box or column,
// measured at the control's own font with its frame, text margins and cell padding.
struct WindowReport {
    int controls = 0;       // controls looked at
    QStringList faults;     // one line per fault: window, control, what, needed and given
};

// Looks at every control of the shown top-level window w; label names the window (and its layout) in
// the fault lines.
WindowReport checkWindow(QWidget* w, const QString& label);

// No control that shows a caption or a value (label, check box, option, button, text box, list, date
// picker) shares any of its rectangle with a visible sibling of the same parent, whichever of the two
// lies on top; a label shares only its text runs (the room between runs two blanks or more apart may
// hold other controls, as in a caption laid out around its value boxes). Out of the rule's scope: a
// panel laid over an area on purpose (a frame or a blank box stacked above the controls it covers) is no
// sibling of those controls, and neither is what shows nothing of its own (a plain container, a band
// without text, an empty disabled cover). Each fault names the window, both controls and their
// rectangles in the window.
WindowReport checkOverlaps(QWidget* w, const QString& label);

// Every visible control a user can reach on a window lower or narrower than its design: scrolled into view
// as a user scrolls (each scroll area around it brought to it), the control lies inside what its parents
// and the scroll areas show (whole, where it fits in that view; else its centre), and, when enabled, a
// click at the centre of its visible part lands on it or on a part of it. Each fault names the window, the
// control, its rectangle and the view it was scrolled to, or what the click meets there. The scroll areas
// are left where the last control brought them.
WindowReport checkReach(QWidget* w, const QString& label);

} // namespace test
