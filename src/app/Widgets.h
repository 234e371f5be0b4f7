#pragma once

#include <QColor>
#include <QLatin1String>
#include <QVariant>
#include <utility>

class QWidget;

namespace app {

// The objectName is the member's name, so tests and saved form state find the control.
template <class W, class... A> W* make(QWidget* parent, const char* name, A&&... a)
{
    auto* w = new W(std::forward<A>(a)..., parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// A member of a control array: the shared name plus its index in the dynamic property "index".
template <class W, class... A> W* makeIndexed(QWidget* parent, const char* name, int index, A&&... a)
{
    auto* w = make<W>(parent, name, std::forward<A>(a)...);
    w->setProperty("index", index);
    return w;
}

// A legacy colour &H00BBGGRR
inline QColor bgr(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

} // namespace app
