/*
 * Supplies the choices for a file-name format and joins chosen ones into a string. Tokens stay as
 * placeholders in braces; no values are filled in here. The list texts double as the codes
 * buildFnFmt compares, so a changed text must change in both places.
 */
#include "compare/frmFnFmtLogic.h"

namespace compare {

// Order matters: the first eight are the rows' defaults and the last one marks typed text.
QStringList fnFmtTokens()
{
    return {QStringLiteral("DATE[YYYYMMDD]"), QStringLiteral("DATE[YYMMDD]"),    QStringLiteral("BF_SQL_ID"),
            QStringLiteral("AF_SQL_ID"),      QStringLiteral("DO_ID"),           QStringLiteral("MODULE"),
            QStringLiteral("BF_DB_NAME"),     QStringLiteral("BF_DBUSER"),       QStringLiteral("TUNER_NAME"),
            QStringLiteral("DATE[YYYY.MM.DD]"), QStringLiteral("DATE[YY.MM.DD]"), QStringLiteral("Set by Typing...")};
}

QStringList fnFmtBrackets()
{
    return {QString(), QStringLiteral("()"), QStringLiteral("[]"), QStringLiteral("''")};
}

QStringList fnFmtSeparators()
{
    return {QStringLiteral("."), QStringLiteral("_"), QStringLiteral("-"), QStringLiteral("~"),
            QStringLiteral("[공백]"), QStringLiteral("[Null]")};
}

FnFmtSettings defaultFnFmtSettings()
{
    FnFmtSettings s;
    const QStringList tokens = fnFmtTokens();
    for (int i = 0; i < 8; ++i) {
        FnFmtRow& r = s.rows[size_t(i)];
        r.on = i <= 4;
        r.token = tokens[i];
        r.separator = i == 4 ? QStringLiteral("[Null]") : QStringLiteral("_");
    }
    return s;
}

QString buildFnFmt(const FnFmtSettings& s)
{
    QString out;
    if (s.header) out += s.headerText;
    const QString typing = fnFmtTokens().last();
    for (const FnFmtRow& r : s.rows) {
        if (!r.on) continue;
        // Typed text goes in bare, without braces, bracket or separator.
        if (r.token == typing) {
            out += r.typed;
            continue;
        }
        QString sep = r.separator;
        if (sep == u"[공백]") sep = QStringLiteral(" ");
        else if (sep == u"[Null]") sep.clear();
        const QString token = u'{' + r.token + u'}';
        if (r.bracket == u"()") out += u'(' + token + u')';
        else if (r.bracket == u"[]") out += u'[' + token + u']';
        else if (r.bracket == u"''") out += u'\'' + token + u'\'';
        else out += token;
        // BF_SQL_ID with "[]" and "_" gives [{BF_SQL_ID}]_ here. The separator follows its row
        // even when no ticked row comes after.
        out += sep;
    }
    if (s.footer) out += s.footerText;
    return out;
}

} // namespace compare
