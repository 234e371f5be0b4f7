/*
 * Hashes strings with cls_MD5 and compares the hex digest it returns with fixed expected values,
 * using a new object for each case. The tests share no state. They cover short ASCII texts,
 * lengths on both sides of the point where padding spills into a second block, and text outside
 * ASCII, which pins down how UTF-16 units are narrowed to bytes.
 */
#include "compare/cls_MD5.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

TEST(cls_MD5, Rfc1321Suite)
{
    const struct { const char* in; const char* md5; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(cls_MD5().MD5(QString::fromLatin1(c.in)), QLatin1String(c.md5)) << c.in;
}

TEST(cls_MD5, LengthsAroundThePaddingBoundary)
{
    // 55 bytes fit one block with the padding, 56 need two
    const struct { int n; const char* md5; } cases[] = {
        {55, "bdf2ee53fac2a42e4692411a8ffcd4e2"},
        {56, "ca240139f53edd0770b4a912d4789bba"},
        {63, "d431e699bf5b185ebd51ba55f6f70f6b"},
        {64, "cebf5ced0a0d39bfedab859f9445f6ca"},
    };
    for (const auto& c : cases) {
        QString s;
        // The letters run A to Z and start again: 55 characters are two full alphabets and then
        // "ABC". MD5 appends one marker byte and eight length bytes, so 55 + 1 + 8 = 64 just fills
        // a block.
        for (int i = 0; i < c.n; ++i) s += QChar(u'A' + i % 26);
        EXPECT_EQ(cls_MD5().MD5(s), QLatin1String(c.md5)) << c.n;
    }
}

TEST(cls_MD5, EachUtf16UnitGivesItsLowByte)
{
    const struct { QString in; const char* md5; } cases[] = {
        {QStringLiteral("한"), "28d397e87306b8631f3ed80d858d35f0"},        // U+D55C: 0x5C
        {QStringLiteral("\\"), "28d397e87306b8631f3ed80d858d35f0"},
        // 0xE9, 0xAC, 0xFF, 0x00: no "?" for the characters above U+00FF
        {QStringLiteral("é€ÿĀ"), "2ed49129f7d1df1d443b2ea0e93e0767"},
        {QStringLiteral("😀"), "c151c5fa0f424dbf71e349896c45ec16"},        // two surrogate units: 0x3D 0x00
        // 60,000 units: across several narrowing blocks
        {QStringLiteral("가나a").repeated(20000), "67f1ed1755e951c4e6fdfaac96df1764"},
    };
    // Only the first eight units go into the failure message, because the last case is 60,000
    // units long.
    for (const auto& c : cases) EXPECT_EQ(cls_MD5().MD5(c.in), QLatin1String(c.md5)) << c.in.left(8).toStdString();
}
