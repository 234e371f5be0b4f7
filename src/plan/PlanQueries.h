#pragma once

#include "db/Connection.h"

#include <QString>

// Plan row queries over the repository and the text that goes behind EXPLAIN PLAN ... FOR.
namespace plan {

// The statement a repository plan query is about, with what the builder reads besides.
struct QxmInput {
    QString sqlId, phv, cno, dbUser, captureId, execId;
    bool isToBe = false;                 // the statement was found only as a TO-BE run
    QString bfCaptureId, afCaptureId;    // of the compare row (modes 1 and 2)
    QString repOwner;
    QString expPlanTab = QStringLiteral("SYS.PLAN_TABLE$");
};

// A built row query: sql carries ? markers for params; shown has the values written in, ' doubled
// (Log files, gv_SQLAllText). message is what the caller shows when nothing usable was built.
struct QxmSql {
    QString sql, shown, message;
    db::Params params;
    bool empty() const { return sql.trimmed().isEmpty(); }
};

// kind "GETPLAN"; mode "1".."5"; pairs "@KEY@::value$$@KEY2@::value2"
QxmSql buildQxmSql(const QString& kind, const QString& mode, const QString& pairs, const QxmInput& in);

// Plan hash and child-number lists: digits, commas and blanks only
bool isNumberList(const QString& v);

struct ExplainText {
    QString text;
    bool refused = false;   // a PL/SQL block: nothing to explain
};
ExplainText prepareExplain(const QString& sql);

// "User ID=" item of an ADO connection text
QString connectUser(const QString& connectionString);

} // namespace plan

namespace mdSQL {
// The builder above; shows its message box when nothing usable was built.
plan::QxmSql f_GetQXMSQL(const QString& kind, const QString& mode, const QString& pairs, const plan::QxmInput& in);
// The prepared text; a PL/SQL block is refused with a message and comes back unchanged (*refused set).
QString f_GetExplainSQL(const QString& sql, bool* refused = nullptr);
} // namespace mdSQL
