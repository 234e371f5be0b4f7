#pragma once

// Small layout and colour helpers shared by the files of the replay manager window.

#include "grid/FormWidgets.h"

#include <QColor>
#include <QString>

namespace replay::form {

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString ALL = QStringLiteral("[ALL]");
inline const QString NOT_CONNECTED = QStringLiteral("not connected to DB..");

using namespace grid::form;

inline QColor rgb(unsigned v) { return QColor::fromRgb(QRgb(v)); }

} // namespace replay::form
