/*
 * Builds the statements that fetch the text of an SQL, the log entries and popup texts made from
 * the results, test scripts, and the state of a grid's context menu. For a popup lookup, popupKey
 * chooses the key, sqlLookupStatement writes the matching condition and lookupKeyValue supplies
 * the value for its placeholder, so the same key has to go to both; sqlFallbackStatement takes the
 * same key for a way through the run table. The functions keep no state and run no statement.
 */
#include "compare/RowSql.h"

#include "app/mdProc.h"
#include "repository/RepRoutines.h"

#include <QStringList>

#include <cmath>

namespace compare {

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString HINT = QStringLiteral("SELECT /*+ INDEX_RS_ASC(T (SQL_ID)) */ ");
const QString BANNER = QStringLiteral("------------ Get SQLText -----------------");

// Each key has its own placeholder name, so the value bound must come from lookupKeyValue with the
// same key. SqlId leaves the switch and ends in the last return, which also serves as the default.
QString keyCondition(LookupKey k)
{
    switch (k) {
    case LookupKey::CaptureId: return QStringLiteral("WHERE CAPTURE_ID = :CAP_ID AND ROWNUM = 1");
    case LookupKey::ExecId: return QStringLiteral("WHERE EXEC_ID = :EXEC_ID AND ROWNUM = 1");
    case LookupKey::SqlId: break;
    }
    return QStringLiteral("WHERE SQL_ID = :SQLID AND ROWNUM = 1");
}

// The order matters: builtinTestScript picks entries 4 to 7 by index, so an entry added or removed
// above them shifts what it prints.
const char* const kTemplateLines[] = {
    "-- ALTER SESSION SET CURRENT_SCHEMA = @DBUSER@",
    "",
    "@SQLTEXT@",
    "",
    "select * from table(dbms_xplan.display_cursor(null, null, 'advanced allstats last'));",
    "--select * from table(dbms_xplan.display_cursor(null,null,'advanced allstats last -alias -projection -predicate'));",
    "--select * from table(dbms_xplan.display_cursor(null,null,'advanced allstats last -memstats -rows -bytes -cost -outline -projection -predicate -alias'));",
    "--select * from table(dbms_xplan.display_cursor(null, null, 'advanced allstats all'));",
};
} // namespace

// The first id that is not empty wins, in the order SQL id, capture id, execution id. With all
// three empty the key is SqlId and its value is empty.
LookupKey popupKey(const QString& sqlId, const QString& captureId, const QString& execId)
{
    if (!sqlId.isEmpty()) return LookupKey::SqlId;
    if (!captureId.isEmpty()) return LookupKey::CaptureId;
    if (!execId.isEmpty()) return LookupKey::ExecId;
    return LookupKey::SqlId;
}

QString lookupKeyValue(LookupKey k, const QString& sqlId, const QString& captureId, const QString& execId)
{
    switch (k) {
    case LookupKey::CaptureId: return captureId;
    case LookupKey::ExecId: return execId;
    case LookupKey::SqlId: break;
    }
    return sqlId;
}

int sqlLookupLength(const QString& sqlLen)
{
    const QString t = sqlLen.trimmed();
    // An unknown length counts as 1000, which is above the 990 limit in sqlLookupStatement and so
    // leads to the full text.
    if (t.isEmpty()) return 1000;
    // Leading digits only, as a number read from the front
    qsizetype i = 0;
    while (i < t.size() && t.at(i).isDigit()) ++i;
    bool ok = false;
    const qint64 v = t.left(i).toLongLong(&ok);
    // No leading digit leaves an empty string, which does not convert: "abc" and "-5" give 0,
    // while "1200 bytes" gives 1200.
    if (!ok) return 0;
    // The cap is applied before narrowing, so the value fits an int.
    return v > 1000000000 ? 1000000000 : int(v);
}

// All three forms return four columns with the text first and the id second; the non-popup forms
// fill the last two with '' so that a reader by position works for each. The key counts only for
// "POPUP"; the other forms search by :SQLID.
QString sqlLookupStatement(const QString& mode, int length, const LookupNames& n, LookupKey key)
{
    if (mode == QLatin1String("POPUP"))
        return HINT + QStringLiteral("SQL_FULLTEXT, SQL_ID, REVISE_SQL, TUNE_SQL ") + CRLF
               + QStringLiteral("FROM ") + n.repOwner + QLatin1Char('.') + n.sqlTab + QStringLiteral(" T ") + CRLF
               + keyCondition(key) + CRLF;
    // A length of 991 or more reads SQL_FULLTEXT from the SQL table, while up to 990 the SQL_TEXT
    // of the compare table is used.
    if (length > 990)
        return HINT + QStringLiteral("SQL_FULLTEXT, SQL_ID, '', '' ") + CRLF
               + QStringLiteral("FROM ") + n.repOwner + QLatin1Char('.') + n.sqlTab + QStringLiteral(" T ") + CRLF
               + QStringLiteral("WHERE SQL_ID = :SQLID AND ROWNUM = 1") + CRLF;
    return HINT + QStringLiteral("SQL_TEXT, BF_SQL_ID, '', '' ") + CRLF
           + QStringLiteral("FROM ") + n.tabOwner + QLatin1Char('.') + n.tabNm + QStringLiteral(" T ") + CRLF
           + QStringLiteral("WHERE BF_SQL_ID = :SQLID AND ROWNUM = 1") + CRLF;
}

// Finds the before-side SQL id of a run first and then the text under that id. The inner ROWNUM =
// 1 is needed because "=" accepts a single row from a subquery. When no run matches, the subquery
// is null and no row comes back.
QString sqlFallbackStatement(const LookupNames& n, LookupKey key)
{
    return HINT + QStringLiteral("SQL_FULLTEXT, SQL_ID FROM ") + n.repOwner + QLatin1Char('.') + n.sqlTab
           + QStringLiteral(" T ") + CRLF
           + QStringLiteral("WHERE SQL_ID = (SELECT BF_SQL_ID FROM ") + n.repOwner + QLatin1Char('.') + n.sqlRunTab + CRLF
           + QStringLiteral("                ") + keyCondition(key) + QStringLiteral(") AND ROWNUM = 1");
}

// The value is appended as an SQL comment, so the closing semicolon has to stand on the next line
// or it would be part of that comment.
QString sqlLookupLogEntry(const QString& statement, const QString& baseSqlId)
{
    return CRLF + BANNER + CRLF + statement + QStringLiteral("  -- Bind Value : ") + repo::lit(baseSqlId) + CRLF
           + QStringLiteral(";");
}

QString sqlLookupErrorEntry(qint64 number, const QString& text)
{
    return CRLF + BANNER + CRLF + QString::number(number) + QStringLiteral(" : ") + text;
}

QString sqlPopupErrorLog(qint64 number, const QString& text, const QString& statement)
{
    return QStringLiteral("-- Error : ") + QString::number(number) + QStringLiteral(" - ") + text + CRLF + statement;
}

// An empty original leaves its heading bare, whereas an empty revise or tune text is marked as
// N/A.
QString sqlPopupSections(const QString& original, const QString& revise, const QString& tune)
{
    const QString na = QStringLiteral("-- [ N/A ] ") + CRLF;
    QString s = QStringLiteral("---- [ Original SQL ] --------") + CRLF;
    if (!original.isEmpty()) s += original + CRLF;
    s += CRLF + QStringLiteral("---- [ Revise SQL ] --------") + CRLF;
    s += revise.isEmpty() ? na : revise + CRLF;
    s += CRLF + QStringLiteral("---- [ Tune SQL ] --------") + CRLF;
    s += tune.isEmpty() ? na : tune + CRLF;
    return s;
}

QString defaultSqlTemplate()
{
    QString s;
    for (const char* l : kTemplateLines) s += QString::fromUtf8(l) + CRLF;
    return s;
}

QString fillSqlTemplate(const QString& tpl, const QString& sqlText, const QString& dbUser)
{
    // One pass over the template: a value is never searched for placeholders, so an SQL text holding
    // "@DBUSER@" keeps it.
    const QString sqlKey = QStringLiteral("@SQLTEXT@"), userKey = QStringLiteral("@DBUSER@");
    // The semicolon gets its own line, so a text that ends in a "--" comment does not swallow it.
    const QString sqlValue = sqlText + CRLF + QStringLiteral(";") + CRLF;
    QString s;
    s.reserve(tpl.size() + sqlValue.size());
    const QStringView t(tpl);
    qsizetype i = 0;
    for (qsizetype at = t.indexOf(u'@'); at >= 0; at = t.indexOf(u'@', i)) {
        s += t.mid(i, at - i);
        const QStringView rest = t.mid(at);
        // Both placeholders match in any letter case, so "@sqltext@" is filled too.
        if (rest.startsWith(sqlKey, Qt::CaseInsensitive)) {
            s += sqlValue;
            i = at + sqlKey.size();
        } else if (rest.startsWith(userKey, Qt::CaseInsensitive)) {
            s += dbUser;
            i = at + userKey.size();
        } else {
            // An "@" that opens no placeholder is copied and the scan moves on by one character
            // only. In "@@SQLTEXT@" the first "@" is kept and the second still starts a match.
            s += u'@';
            i = at + 1;
        }
    }
    s += t.mid(i);
    return s;
}

// Does not go through the template: the statement ends with "/" instead of a semicolon, and only
// the display_cursor entries of kTemplateLines are taken over.
QString builtinTestScript(const QString& sqlText, const QString& dbUser)
{
    QString s = QStringLiteral("-- ALTER SESSION SET CURRENT_SCHEMA = ") + dbUser + CRLF + CRLF + sqlText + CRLF
                + QStringLiteral("/") + CRLF + CRLF;
    for (int i = 4; i < 8; ++i) s += QString::fromUtf8(kTemplateLines[i]) + CRLF;
    return s;
}

QString runTimeSqlStatement(const QString& repOwner)
{
    return QStringLiteral("SELECT SQL_FULLTEXT, TMP_VC1 BIND_VALUE FROM ") + repOwner
           + QStringLiteral(".QXM$SQL_RUN T WHERE T.CAPTURE_ID = :CAP_ID AND ROWNUM = 1");
}

// Without a bind value the text is returned unchanged. With one, the result ends in the Type #2
// heading without a line break, so text added after it has to bring its own.
QString runTimeSqlText(const QString& fullText, const QString& bindValue)
{
    QString s = fullText;
    if (!bindValue.isEmpty())
        s += CRLF + CRLF + QStringLiteral("---------------------- Bind Values (Type #1 ) ------------------") + CRLF + CRLF
             + bindValue + CRLF + QStringLiteral("---------------------- Bind Values (Type #2 ) ------------------");
    return s;
}

// Empty text fails the conversion, and so does a number with group commas such as "1,200".
// Infinity and not-a-number convert but are refused by the finite test.
bool isNumberText(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

// Works on the digits of the whole microseconds instead of dividing, so the three decimals are
// exact: "1234" gives "1.234" and "-1500" gives "-1.5". Unreadable text gives an empty result.
QString microsToMs(const QString& micros)
{
    bool ok = false;
    const double x = micros.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(x)) return {};
    // Thousandths of x / 1000 are whole units of x: round x itself, halves to the even neighbour.
    const double r = std::nearbyint(x);
    // From here on whole numbers near the limit of a double's exact range, and later of qint64,
    // are left to the 15-digit format.
    if (std::fabs(r) >= 9.0e15) return QString::number(r / 1000.0, 'g', 15);
    qint64 n = qint64(r);
    const bool neg = n < 0;
    if (neg) n = -n;
    QString d = QString::number(n);
    while (d.size() < 4) d.prepend(QLatin1Char('0'));
    // The padding to four digits ensures a digit before the point: 5 becomes "0005", splits into
    // "0" and "005" and gives "0.005". For 2500 the trailing zeros go and "2.5" remains.
    QString whole = d.left(d.size() - 3), frac = d.right(3);
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    QString s = frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
    if (neg && s != QLatin1String("0")) s.prepend(QLatin1Char('-'));
    return s;
}

// Only a cell that reads as a number is formatted; other text is shown as it is.
QString cellStatusText(const QString& header, const QString& cell)
{
    return QStringLiteral(" ") + header + QStringLiteral(" : ") + (isNumberText(cell) ? mdProc::f_FormatNum(cell) : cell);
}

GridPopup gridPopup(const GridPopupInput& in)
{
    GridPopup p;
    // A header row or a row without a first cell gets no menu, and the remaining fields keep their
    // defaults.
    if (in.row < 1 || in.firstCell.isEmpty()) return p;
    p.show = true;
    if (in.col == in.colPlanCheck || in.col == in.colSamePlan || in.col == in.colTuneCheck) {
        p.toggleVisible = true;
        // The caption offers the opposite of the cell. Only a value starting with "N" offers 'Y';
        // everything else, an empty cell included, offers 'N'.
        p.toggleCaption = in.cell.startsWith(QLatin1Char('N')) ? QStringLiteral("Toggle Value to 'Y' (&T)")
                                                               : QStringLiteral("Toggle Value to 'N' (&T)");
    }
    // Set for every column, whether or not the toggle item is visible: a tune status starting with
    // "Comp" locks the value.
    p.toggleEnabled = !in.tuneStatus.startsWith(QLatin1String("Comp"));
    const QString runTime = QStringLiteral("View Runtime SQLText / Bind");
    p.runTimeCaption = runTime;
    // Without a run type the plain caption stays and the item is not enabled. The types are
    // matched by their beginning, so a longer name starting with TUNE_SQL gets the same suffix.
    if (!in.execType.isEmpty()) {
        p.runTimeEnabled = true;
        // Another run type names no text of its own: the item keeps what it said for the row before.
        if (in.execType.startsWith(QLatin1String("TUNE_SQL"))) p.runTimeCaption += QStringLiteral(" (TUNE_SQL)");
        else if (in.execType.startsWith(QLatin1String("REVISE_SQL"))) p.runTimeCaption += QStringLiteral(" (REVISE_SQL)");
        else if (!in.runTimeCaption.isEmpty()) p.runTimeCaption = in.runTimeCaption;
    }
    return p;
}

} // namespace compare
