#pragma once

// Building a window the way its layout is written down: positions and sizes in twips, controls named after
// their members, colours set through the palette. Shared by the windows that lay out many controls by hand.

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QTextEdit;
class QWidget;

namespace grid::form {

int px(int twips);
int tw(int pixels);

void at(QWidget* w, int left, int top, int width, int height = 315);
void setLeft(QWidget* w, int left);
void setTop(QWidget* w, int top);
void setWidth(QWidget* w, int width);
void setHeight(QWidget* w, int height);

QColor buttonFace();
// Background of boxes and buttons; a null control is passed over.
void setBack(QWidget* w, const QColor& c);
// Text colour of boxes, labels and buttons; a null control is passed over.
void setFore(QWidget* w, const QColor& c);

QLabel* label(QWidget* p, const char* name, const QString& text, int l, int t, int w, int h = 255);
QCheckBox* check(QWidget* p, const char* name, const QString& text, int l, int t, int w, bool on = false);
QLineEdit* edit(QWidget* p, const char* name, const QString& text, int l, int t, int w, int h = 315);
QComboBox* combo(QWidget* p, const char* name, int l, int t, int w, bool editable = false);
QPushButton* button(QWidget* p, const char* name, const QString& text, int l, int t, int w, int h = 315);
QTextEdit* rich(QWidget* p, const char* name, int l, int t, int w, int h);
// A date and time box "yyyy-MM-dd HH:mm" with a calendar.
QDateTimeEdit* picker(QWidget* p, const char* name, int l, int t, int w);
QGroupBox* frame(QWidget* p, const char* name, const QString& title, int l, int t, int w, int h);

// Widens each control to the width it needs (in pixels; a control already as wide keeps its width). What
// stood to the right of a widened control on its row, clear of it, moves right as far as the control now
// reaches, keeping the gap it had (up to 6 px), and pushes what stands to its own right in turn.
void widenInRows(const QList<QPair<QWidget*, int>>& needs);

// The client area of a window laid out by hand, in a frameless scroll area that is the window's central
// widget: the client fills the area where there is room, and a scroll bar shows only where the window is
// lower or narrower than the controls on the client (fitClient). The controls are the client's children; the
// area itself takes no focus. While the client scrolls, a wheel turn over a list, number or date box that
// does not have the focus scrolls the window instead of changing the box.
QWidget* scrolledClient(QMainWindow* window, const char* name);
// The client takes the room its shown controls reach to (their lower right corner) as its least size, and
// its scroll area follows at once; boxes made since the last call are watched for the wheel.
void fitClient(QWidget* client);

} // namespace grid::form
