#pragma once

#include <QString>

// The .PTD workspace file of a compare row for the Orange SQL tool: a header and seven tabs. The tab
// texts go in as they are, never searched for placeholders.
namespace compare {

struct PtdTexts {
    QString sql;           // the row's captured AS-IS SQL text
    QString oldPlan, newPlan;
    QString hints;         // the AS-IS outline hints, one per line
    QString profile;       // the filled profile or patch script
    QString binds;         // the bind output text
};

// Number of lines a tab's text counts: CR LF and LF end lines, a lone CR does not; "" counts 1.
int ptdLineCount(const QString& text);
// One tab block: NAME, STMT, the text, VAR .. TRACE and the "@trace2@" line.
QString f_GetPtdBody(const QString& tabName, const QString& text);
// The texts of the tabs
QString ptdOriginalTab(const QString& sql);
QString ptdPlanTab(const QString& plan);
QString ptdProfileTab(const QString& hints, const QString& profile);
QString ptdBindsTab(const QString& binds);
QString ptdTuneDescTab();
QString ptdTempTab();
// "[HEADER]" .. "OPTIMIZER=" with the date of the stamp YYMMDD-HHMISS as 20YY-MM-DD HH:MI
QString ptdHeader(const QString& repOwner, int tabCount, const QString& stamp);
// The whole file text
QString ptdFileText(const PtdTexts& t, const QString& repOwner, const QString& stamp);
// prefix + "." + stamp + "_" + BF_SQL_ID + " (" + BF_PHV + ") - " + AF_SQL_ID + " (" + AF_PHV + ").PTD";
// "\" and "/" of the values become "_".
QString ptdFileName(const QString& prefix, const QString& stamp, const QString& bfSqlId, const QString& bfPhv,
                    const QString& afSqlId, const QString& afPhv);

} // namespace compare
