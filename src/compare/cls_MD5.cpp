#include "compare/cls_MD5.h"

#include <QCryptographicHash>

QString cls_MD5::MD5(const QString& sMessage) const
{
    QCryptographicHash h(QCryptographicHash::Md5);
    // Narrowed in small blocks that stay in the first-level cache, never as a whole copy of the text.
    constexpr qsizetype kBlock = 4096;
    char buf[kBlock];
    const char16_t* p = reinterpret_cast<const char16_t*>(sMessage.constData());
    qsizetype left = sMessage.size();
    // Whole blocks have a fixed count, which the compiler turns into vector code.
    for (; left >= kBlock; left -= kBlock, p += kBlock) {
        for (qsizetype i = 0; i < kBlock; ++i) buf[i] = char(p[i] & 0xFF);
        h.addData(QByteArrayView(buf, kBlock));
    }
    for (qsizetype i = 0; i < left; ++i) buf[i] = char(p[i] & 0xFF);
    h.addData(QByteArrayView(buf, left));
    return QString::fromLatin1(h.result().toHex());
}
