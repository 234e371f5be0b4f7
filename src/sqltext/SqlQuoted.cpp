#include "sqltext/SqlQuoted.h"

namespace sqltext {
namespace {

// End of a '...' or "..." whose opening quote is before from: one past the closing quote; a doubled
// quote stays inside. A backslash takes the next character along when escapes is set.
qsizetype quotedEnd(QStringView s, qsizetype from, char16_t quote, bool escapes = false)
{
    const qsizetype n = s.size();
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (escapes && c == u'\\') {
            ++i;
            continue;
        }
        if (c != quote) continue;
        if (i + 1 < n && s[i + 1].unicode() == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return n;
}

// Oracle's alternative quoting whose delimiter is at d: one past the closing "<d>'".
qsizetype alternativeEnd(QStringView s, qsizetype d)
{
    const char16_t close = alternativeClose(s[d]).unicode();
    const qsizetype n = s.size();
    for (qsizetype i = d + 1; i + 1 < n; ++i)
        if (s[i].unicode() == close && s[i + 1] == u'\'') return i + 2;
    return n;
}

bool isTagStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isTagChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// A dollar quote opening at pos ("$$" or "$tag$"): one past its closing twin; 0 when no quote opens
// there or it never closes.
qsizetype dollarEnd(QStringView s, qsizetype pos)
{
    const qsizetype n = s.size();
    qsizetype i = pos + 1;
    if (i < n && isTagStart(s[i]))
        while (i < n && isTagChar(s[i])) ++i;
    if (i >= n || s[i] != u'$') return 0;
    const QStringView tag = s.mid(pos, i + 1 - pos);
    const qsizetype close = s.indexOf(tag, i + 1);
    return close < 0 ? 0 : close + tag.size();
}

} // namespace

QChar alternativeClose(QChar open)
{
    switch (open.unicode()) {
    case u'(': return QChar(u')');
    case u'[': return QChar(u']');
    case u'{': return QChar(u'}');
    case u'<': return QChar(u'>');
    default: return open;
    }
}

SqlPiece quotedPieceAt(QStringView s, qsizetype p)
{
    const qsizetype n = s.size();
    if (p < 0 || p >= n) return {SqlPart::Code, p};
    const auto at = [&](qsizetype i) { return i < n ? s[i].unicode() : char16_t(0); };
    const bool afterName = p > 0 && isSqlNameChar(s[p - 1]);
    switch (s[p].unicode()) {
    case u'\'':
        return {SqlPart::Literal, quotedEnd(s, p + 1, u'\'')};
    case u'"':
        return {SqlPart::QuotedName, quotedEnd(s, p + 1, u'"')};
    case u'-':
        if (at(p + 1) != u'-') break;
        for (qsizetype i = p + 2; i < n; ++i)
            if (s[i] == u'\n' || s[i] == u'\r') return {SqlPart::LineComment, i};
        return {SqlPart::LineComment, n};
    case u'/': {
        if (at(p + 1) != u'*') break;
        const qsizetype close = s.indexOf(u"*/", p + 2);
        return {SqlPart::BlockComment, close < 0 ? n : close + 2};
    }
    case u'$': {
        if (afterName) break;
        if (const qsizetype e = dollarEnd(s, p)) return {SqlPart::Literal, e};
        break;
    }
    case u'e': case u'E':
        if (!afterName && at(p + 1) == u'\'') return {SqlPart::Literal, quotedEnd(s, p + 2, u'\'', true)};
        break;
    case u'n': case u'N':
        if (afterName) break;
        if (at(p + 1) == u'\'') return {SqlPart::Literal, quotedEnd(s, p + 2, u'\'')};
        if ((at(p + 1) == u'q' || at(p + 1) == u'Q') && at(p + 2) == u'\'' && p + 3 < n && !s[p + 3].isSpace())
            return {SqlPart::Literal, alternativeEnd(s, p + 3)};
        break;
    case u'q': case u'Q':
        if (!afterName && at(p + 1) == u'\'' && p + 2 < n && !s[p + 2].isSpace())
            return {SqlPart::Literal, alternativeEnd(s, p + 2)};
        break;
    default:
        break;
    }
    return {SqlPart::Code, p};
}

} // namespace sqltext
