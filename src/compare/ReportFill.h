#pragma once

#include <QString>

// The tuning report of one row: the texts that go into a report template and the fill itself. The
// fill goes once over the template text: values are never searched for placeholders, so an SQL text
// holding "@bind@" keeps it. Placeholders match without regard to letter case.
namespace compare {

enum class ReportKind { Sql, Html, Md };

// Statistics per execution as the grid holds them (times in microseconds); before = the TO-BE run,
// after = the tuned statement.
struct ReportStats {
    QString elap0, cpu0, gets0, disk0;
    QString elap1, cpu1, gets1, disk1;
};

struct ReportValues {
    QString env, dbName, module, sqlId, execId, tobeCaptureId, doId, execs, gettime, tuner, tuneDt;
    QString applier;      // txtApplier as typed
    QString tuneDesc;     // txtTuneDesc (without its span list)
    QString applyDesc;    // txtApplyDesc
    QString bind;         // reportBindText()
    QString oriSql;       // reportOriginalSql()
    QString tuneSql;      // prepareReportSql() of txtTuneSQL
    QString tuneSpans;    // the TEMP1 span list (HTML kind only)
    QString oriPlan, tunePlan;
    QString applySql;     // reportApplyScript()
    ReportStats stats;
};

// "@dt1@" is 20YY/MM/DD of dt1Stamp; "@ctime@" is ctimeStamp whole (YYMMDD-HHMISS).
QString fillReport(const QString& tpl, ReportKind kind, const ReportValues& v, const QString& dt1Stamp,
                   const QString& ctimeStamp);

// One decimal, a half to the even digit, shortest text ("4", "1234.6")
QString roundOne(double v);
// The SQL kind's statistics blocks
QString reportStatsLines(const QString& elap, const QString& cpu, const QString& gets, const QString& disk);
QString reportImpRate(const ReportStats& s);
// The description with the same-SQL note lines emptied
QString reportTuneDesc(const QString& tuneDesc);
// Line breaks made CR LF when there is no CR LF, the "/* [OLD] */" marks and the DB-user mark removed
QString prepareReportSql(const QString& text);
// The revised SQL (with its heading) when it holds more than blanks and breaks, else the SQL pane's text
QString reportOriginalSql(const QString& revisedSql, const QString& paneSql);
QString reportBindText(const QString& revisedBind, const QString& capturedBinds);
// The UPDATE that records the application; values quoted with their quotes doubled. An owner or table
// that is no plain name gives a comment line with the reason instead.
QString reportApplyScript(const QString& analysisTable, const QString& repOwner, const QString& applier,
                          const QString& applyDept, const QString& execId, const QString& created);

} // namespace compare
