#pragma once

// Small layout and colour helpers shared by the files of the replay manager window.

#include "grid/FlexGrid.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace replay::form {

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString ALL = QStringLiteral("[ALL]");
inline const QString NOT_CONNECTED = QStringLiteral("not connected to DB..");

inline int px(int twips) { return grid::twipsToPx(twips); }
inline int tw(int pixels) { return grid::pxToTwips(pixels); }

inline void at(QWidget* w, int left, int top, int width, int height = 315)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}
inline void setLeft(QWidget* w, int left) { w->move(px(left), w->y()); }
inline void setTop(QWidget* w, int top) { w->move(w->x(), px(top)); }
inline void setWidth(QWidget* w, int width) { w->resize(px(width), w->height()); }
inline void setHeight(QWidget* w, int height) { w->resize(w->width(), px(height)); }

inline QColor rgb(unsigned v) { return QColor::fromRgb(QRgb(v)); }
inline QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

inline void setBack(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

inline void setFore(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

} // namespace replay::form
