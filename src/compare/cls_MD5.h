#pragma once

#include <QString>

// MD5 (RFC 1321) of a text taken one byte per UTF-16 unit: its low byte. A character above U+00FF
// loses its high byte, so "한" (U+D55C) digests as "\" (0x5C); no code page or UTF-8 is involved.
class cls_MD5 {
public:
    // 32 lower-case hexadecimal digits
    QString MD5(const QString& sMessage) const;
};
