#include "compare/PtdFile.h"

#include <QStringList>

namespace compare {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString crlfOnly(const QString& text)
{
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), kCrLf);
    return t;
}

QString inName(QString v)
{
    v.replace(u'\\', u'_');
    v.replace(u'/', u'_');
    return v;
}
} // namespace

int ptdLineCount(const QString& text)
{
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    return int(t.count(u'\n')) + 1;
}

QString f_GetPtdBody(const QString& tabName, const QString& text)
{
    QString b;
    b.reserve(text.size() + 128);
    b += QStringLiteral("NAME=") + tabName + kCrLf;
    b += QStringLiteral("STMT=") + QString::number(ptdLineCount(text)) + kCrLf;
    b += text + kCrLf;
    for (const char* line : {"VAR=0", "TREE=0", "TEXT=0", "GRID=0", "SCHEMA=0", "TRACE=1", "@trace2@"})
        b += QLatin1String(line) + kCrLf;
    return b;
}

QString ptdOriginalTab(const QString& sql) { return kCrLf + crlfOnly(sql); }

QString ptdPlanTab(const QString& plan)
{
    if (!plan.contains(u'(')) return kCrLf + plan + kCrLf;
    QStringList lines = plan.split(kCrLf);
    for (QString& l : lines)
        if (const qsizetype p = l.indexOf(u'('); p >= 0) l = l.left(p).trimmed();
    return kCrLf + plan + kCrLf + kCrLf + QString(77, u'-') + kCrLf + lines.join(kCrLf);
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
    const QString date = QStringLiteral("20") + stamp.mid(0, 2) + u'-' + stamp.mid(2, 2) + u'-' + stamp.mid(4, 2) + u' '
        + stamp.mid(7, 2) + u':' + stamp.mid(9, 2);
    return QStringLiteral("[HEADER]\r\nVERSION=4.0.0.24\r\nTOOL=Plan Tool\r\nCHAR=ASCII\r\nDATE=") + date
        + QStringLiteral("\r\n[WORKSPACE]\r\nCOUNT=") + QString::number(tabCount) + QStringLiteral("\r\nSCHEMA=") + repOwner
        + QStringLiteral("\r\nOPTIMIZER=\r\n");
}

QString ptdFileText(const PtdTexts& t, const QString& repOwner, const QString& stamp)
{
    const QString tabs[] = {
        f_GetPtdBody(QStringLiteral("Original"), ptdOriginalTab(t.sql)),
        f_GetPtdBody(QStringLiteral("OLD Plan"), ptdPlanTab(t.oldPlan)),
        f_GetPtdBody(QStringLiteral("NEW Plan"), ptdPlanTab(t.newPlan)),
        f_GetPtdBody(QStringLiteral("OLD Profile"), ptdProfileTab(t.hints, t.profile)),
        f_GetPtdBody(QStringLiteral("binds"), ptdBindsTab(t.binds)),
        f_GetPtdBody(QStringLiteral("[ TuneDesc ]"), ptdTuneDescTab()),
        f_GetPtdBody(QStringLiteral("-- Temp --"), ptdTempTab()),
    };
    QString out = ptdHeader(repOwner, 7, stamp);
    for (const QString& b : tabs) out += b;
    return out;
}

QString ptdFileName(const QString& prefix, const QString& stamp, const QString& bfSqlId, const QString& bfPhv,
                    const QString& afSqlId, const QString& afPhv)
{
    return prefix + u'.' + stamp + u'_' + inName(bfSqlId) + QStringLiteral(" (") + inName(bfPhv) + QStringLiteral(") - ")
        + inName(afSqlId) + QStringLiteral(" (") + inName(afPhv) + QStringLiteral(").PTD");
}

} // namespace compare
