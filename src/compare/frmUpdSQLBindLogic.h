#pragma once

#include <QString>

// The bulk update of revised SQL (frmUpdSQLBind): the condition and the statements around it.
namespace compare {

// True when the condition, without its CR and LF and blanks around, is empty.
bool whereBlank(const QString& condition);
// The condition as the run uses it (and the box shows it afterwards): blanks around removed, one
// leading CR LF removed, and "WHERE 1 = 1 " + CR LF put in front unless it begins with WHERE (any case).
QString normaliseWhere(const QString& condition);

// "SELECT REVISE_SQL FROM " + owner + ".QXM$SQL T " + condition: the rows the update writes, as the
// Log Monitor shows them after a failure.
QString reviseSelectSql(const QString& owner, const QString& condition);
// The number of those rows.
QString reviseCountSql(const QString& owner, const QString& condition);
// One statement writing REVISE_SQL (the one parameter) into every row of the selection.
QString reviseUpdateSql(const QString& owner, const QString& condition);

// Messages and questions
QString noWhereText();
QString emptyReviseQuestion(const QString& what);                   // what: "REVISE SQL"
QString countQuestion(qint64 count, const QString& buttonCaption);
QString listErrorText(const QString& error);                        // the count failed
QString noTargetText();
QString updateErrorText(const QString& error);
QString updateDoneText();

} // namespace compare
