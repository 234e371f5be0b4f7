/*
 * Builds the text and the name of a .PTD workspace as strings; nothing is written to disk here.
 * ptdFileText makes the tab texts first, sums their sizes, then appends the header and one block
 * per tab to a single reserved string. Each block gives the line count of its text ahead of the
 * text, so a tab's text must be final before its block is appended. Between calls only the fixed
 * strings and the two constant tab texts are kept.
 */
#include "compare/PtdFile.h"

#include "compare/ReportNames.h"

#include <QStringList>

#include <utility>

namespace compare {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A CR needs an LF right after it and an LF a CR right before it; the first one that stands alone
// ends the scan and sends the text to the rewrite.
QString crlfOnly(const QString& text)
{
    // Most texts already end every line with CR LF: they are taken as they are.
    bool crlf = true;
    for (qsizetype i = 0; crlf && i < text.size(); ++i) {
        if (text[i] == u'\r') crlf = i + 1 < text.size() && text[i + 1] == u'\n';
        else if (text[i] == u'\n') crlf = i > 0 && text[i - 1] == u'\r';
    }
    if (crlf) return text;
    QString t = text;
    // The pairs must shrink to LF before lone CRs are turned, or one CR LF would end up as two
    // breaks. "a\r\nb\rc" becomes "a\nb\nc", then "a\r\nb\r\nc".
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), kCrLf);
    return t;
}
} // namespace

// CR LF and a lone LF each end a line; a lone CR does not.
int ptdLineCount(const QString& text) { return int(text.count(u'\n')) + 1; }

namespace {
const QLatin1String kBodyEnd("VAR=0\r\nTREE=0\r\nTEXT=0\r\nGRID=0\r\nSCHEMA=0\r\nTRACE=1\r\n@trace2@\r\n");

// Writes the same block as f_GetPtdBody, but straight into the caller's string. A change to the
// block's layout has to be made in both.
void appendPtdBody(QString& out, QLatin1String tabName, const QString& text)
{
    out += QLatin1String("NAME=");
    out += tabName;
    out += kCrLf;
    out += QLatin1String("STMT=");
    // Counts the text as passed, without the CR LF appended after it: "\r\nselect 1" gives 2.
    out += QString::number(ptdLineCount(text));
    out += kCrLf;
    out += text;
    out += kCrLf;
    out += kBodyEnd;
}
} // namespace

QString f_GetPtdBody(const QString& tabName, const QString& text)
{
    QString b;
    // The labels and three line breaks take 16 of the 32 spare characters; the rest holds the
    // digits of the line count.
    b.reserve(text.size() + tabName.size() + kBodyEnd.size() + 32);
    b += QStringLiteral("NAME=") + tabName + kCrLf;
    b += QStringLiteral("STMT=") + QString::number(ptdLineCount(text)) + kCrLf;
    b += text + kCrLf;
    b += kBodyEnd;
    return b;
}

// The CR LF in front leaves the tab's first line blank and counts in STMT. Of the tab texts only
// this one has its line breaks unified.
QString ptdOriginalTab(const QString& sql) { return kCrLf + crlfOnly(sql); }

QString ptdPlanTab(const QString& plan)
{
    // Without a "(" there is nothing to cut, so the plan goes in once. Otherwise it goes in twice:
    // whole, then under a rule with each line cut before its first "(".
    if (!plan.contains(u'(')) return kCrLf + plan + kCrLf;
    QString out;
    // The cut copy is no longer than the plan; the rule and the four breaks around it take 85 of
    // the 90.
    out.reserve(2 * plan.size() + 90);
    out += kCrLf;
    out += plan;
    out += kCrLf;
    out += kCrLf;
    out += QString(77, u'-');
    out += kCrLf;
    bool first = true;
    // Splits at CR LF only and keeps empty lines, so both copies have the same number of lines.
    for (const QStringView line : QStringView(plan).tokenize(kCrLf)) {
        if (!first) out += kCrLf;
        first = false;
        const qsizetype p = line.indexOf(u'(');
        out += p >= 0 ? line.left(p).trimmed() : line;
    }
    return out;
}

QString ptdProfileTab(const QString& hints, const QString& profile)
{
    return kCrLf + hints + kCrLf + QString(37, u'-') + kCrLf + profile;
}

QString ptdBindsTab(const QString& binds) { return kCrLf + binds; }

QString ptdTuneDescTab()
{
    const QString rule = QString(83, u'-') + u' ';
    QStringList l;
    l << QStringLiteral("[ 문제점 및 개선 내역 ] ")
      << QStringLiteral("* Hint | Index/Segment | SQL Profile | SQL Modification | Object Statistics | Etc");
    for (int i = 0; i < 5; ++i) l << QStringLiteral(" ");
    l << rule << QStringLiteral("[ DB 변동 내역 ]  ");
    for (int i = 0; i < 4; ++i) l << QStringLiteral(" ");
    l << rule << QStringLiteral("[ 튜닝 결과 ] ") << QStringLiteral("* 튜닝 전 (성능 통계) ");
    for (int i = 0; i < 3; ++i) l << QStringLiteral(" ");
    l << QStringLiteral("* 튜닝 후 (성능 통계) ");
    for (int i = 0; i < 3; ++i) l << QStringLiteral(" ");
    l << QStringLiteral("* 개선률  ");
    return kCrLf + l.join(kCrLf) + kCrLf;
}

QString ptdTempTab()
{
    return kCrLf
        + QStringLiteral("select * from table(dbms_xplan.display_cursor(null,null,'advanced allstats last -alias -projection -predicate'));")
        + kCrLf
        + QStringLiteral("select * from table(dbms_xplan.display_cursor(null,null,'advanced allstats last -memstats -rows -bytes -cost "
                         "-outline -projection -predicate -alias'));")
        + kCrLf + QStringLiteral("-- select * from table(dbms_xplan.display_cursor(null,null,'advanced allstats last'));");
}

QString ptdHeader(const QString& repOwner, int tabCount, const QString& stamp)
{
    // Offset 6 of the stamp is the dash, so hours start at 7 and minutes at 9; the seconds are
    // dropped.
    const QString date = QStringLiteral("20") + stamp.mid(0, 2) + u'-' + stamp.mid(2, 2) + u'-' + stamp.mid(4, 2) + u' '
        + stamp.mid(7, 2) + u':' + stamp.mid(9, 2);
    return QStringLiteral("[HEADER]\r\nVERSION=4.0.0.24\r\nTOOL=Plan Tool\r\nCHAR=ASCII\r\nDATE=") + date
        + QStringLiteral("\r\n[WORKSPACE]\r\nCOUNT=") + QString::number(tabCount) + QStringLiteral("\r\nSCHEMA=") + repOwner
        + QStringLiteral("\r\nOPTIMIZER=\r\n");
}

QString ptdFileText(const PtdTexts& t, const QString& repOwner, const QString& stamp)
{
    // Both texts are the same for every row, so they are built on the first call and reused.
    static const QString tuneDesc = ptdTuneDescTab(), temp = ptdTempTab();
    const std::pair<QLatin1String, QString> tabs[] = {
        {QLatin1String("Original"), ptdOriginalTab(t.sql)},
        {QLatin1String("OLD Plan"), ptdPlanTab(t.oldPlan)},
        {QLatin1String("NEW Plan"), ptdPlanTab(t.newPlan)},
        {QLatin1String("OLD Profile"), ptdProfileTab(t.hints, t.profile)},
        {QLatin1String("binds"), ptdBindsTab(t.binds)},
        {QLatin1String("[ TuneDesc ]"), tuneDesc},
        {QLatin1String("-- Temp --"), temp},
    };
    // COUNT comes from this 7, not from the array: adding or removing a tab means changing both.
    const QString header = ptdHeader(repOwner, 7, stamp);
    qsizetype size = header.size();
    for (const auto& [name, text] : tabs) size += name.size() + text.size() + kBodyEnd.size() + 32;
    QString out;
    out.reserve(size);
    out += header;
    for (const auto& [name, text] : tabs) appendPtdBody(out, name, text);
    return out;
}

QString ptdFileName(const QString& prefix, const QString& stamp, const QString& bfSqlId, const QString& bfPhv,
                    const QString& afSqlId, const QString& afPhv)
{
    // Only the four values pass through inFileName; a slash in the prefix stays in the result.
    return prefix + u'.' + stamp + u'_' + inFileName(bfSqlId) + QStringLiteral(" (") + inFileName(bfPhv) + QStringLiteral(") - ")
        + inFileName(afSqlId) + QStringLiteral(" (") + inFileName(afPhv) + QStringLiteral(").PTD");
}

} // namespace compare
