/*
 * Converts lengths between twips and pixels at 15 twips per pixel and recolours widgets by editing
 * a copy of their palette and setting it back, so layout figures can stay in twips.
 */
#pragma once

// Small layout and colour helpers shared by the files of the capture manager window.

#include "app/Widgets.h"
#include "db/Connections.h"

#include <QApplication>
#include <QPalette>
#include <QString>
#include <QTextEdit>
#include <QWidget>

namespace capture::form {

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString kNotConnected = QStringLiteral("not connected to DB..");

// Integer division drops the remainder: 100 twips give 6 pixels, which convert back to 90.
inline int tw(int twips) { return twips / 15; }
inline int toTw(int px) { return px * 15; }

using app::bgr;
inline QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

inline void setBack(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    // Base is the background of entry fields and Button that of buttons, so one call serves both.
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

inline void setFore(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

inline void place(QWidget* w, int left, int top, int width = -1, int height = -1)
{
    w->move(tw(left), tw(top));
    // A width alone takes its height from the size hint; a height alone is ignored.
    if (width >= 0 && height >= 0) w->resize(tw(width), tw(height));
    else if (width >= 0) w->resize(tw(width), w->sizeHint().height());
}

inline void setLeftTw(QWidget* w, int left) { w->move(tw(left), w->y()); }
inline int rightTw(const QWidget* w) { return toTw(w->x() + w->width()); }

inline QString boxText(QTextEdit* t) { return t ? t->toPlainText() : QString(); }

inline db::ConnectionPtr rep() { return db::cns().rep; }

} // namespace capture::form
