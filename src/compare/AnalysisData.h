#pragma once

#include "compare/AnalysisTable.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db { class Recordset; }

// Statements of the analysis data: the make-data query and its build script, the compare list, the
// plan-check flag update, and the plan-hash filter table.
namespace compare {

// A statement in two forms at once: the text the program runs, with "?" for every value, and the text
// the user reads, with the same values as quoted literals.
struct SqlText {
    QString run, shown;
    QStringList values;

    SqlText& raw(const QString& t);          // SQL as it is, the same in both forms
    SqlText& val(const QString& v);          // a text value
    SqlText& num(const QString& v);          // a number value: shown without quotes when it is a number
    SqlText& add(const SqlText& o);
    db::Params params() const;
};

// What the build and the list both take from the snapshot-time boxes and the extra conditions
struct SnapshotInput {
    bool snapR = false, snapT = false;
    QString snapOpR, snapOpT, snapStampR, snapStampT;
    QString innerTail, outerTail;
};

// --- Make data --------------------------------------------------------------------------------------

struct MkDataInput : SnapshotInput {
    QString owner;                 // repository owner: prefixes every table and function
    QString sqlTab = QStringLiteral("QXM$SQL");
    QString sqlRunTab = QStringLiteral("QXM$SQL_RUN");
    QString expPlanTab = QStringLiteral("SYS.PLAN_TABLE$");
    QString baseKind = QStringLiteral("AS-IS");   // "AS-IS" or "TO-BE"
    QString degree = QStringLiteral("0");
    bool usePrj = true;
    QString prj, taskR, execR, srcR, taskT, execT, srcT;   // "[ALL]" adds no condition
    QString filter;                // the filter argument; empty: no filter
    bool setTBUser = false;
    QString tbUser;                // as typed; trimmed and upper-cased here
    bool useCmpEPlan = false;
};

// The one SELECT whose rows are the analysis table's rows, in the table's column order.
SqlText mkDataQuery(const MkDataInput& in);
// The twelve column-list lines of the INSERT, each without its line end.
QStringList insertColumnLines();

struct MkDataStatements {
    QString purge;                 // "DELETE FROM O.T" + CR LF
    SqlText insert;                // INSERT INTO O.T (...) + the query
    SqlText stats;                 // the statistics call as a PL/SQL block
    QString script;                // the build script shown in the output pane
};
MkDataStatements mkDataStatements(const TableName& t, const SqlText& query);
// "분석데이터 생성 완료. (1,234 건 ) ", without the count when it is not known (< 0)
QString mkDataDoneText(qint64 count);

// --- Compare list -----------------------------------------------------------------------------------

struct ListPick {
    QString shown;                 // what the combo box shows ("[ALL]": no condition)
    QString value;                 // the value that the validation kept
};
struct ListInput : SnapshotInput {
    TableName table;
    bool usePrj = true;
    ListPick prj, taskR, execR, srcR, taskT, execT, srcT;
    QString hexFunction = QStringLiteral("RAWTOHEX");
};
SqlText listStatement(const ListInput& in);
// Grid rows for n listed rows: n + 1 up to 8 rows, else two empty spare rows more.
int listGridRows(int n);
inline constexpr const char* NoRunMark = "(no run at tobe)";
inline constexpr quint32 NoRunBack = 0xD0FFD0;
// "총 n건의 대상 SQL 목록 불러오기를 마쳤습니다."
QString listDoneText(qint64 n);

// --- Plan-check flags -------------------------------------------------------------------------------

// The UPDATE of one row's three flags. An empty value (and the no-run mark) compares as NULL; the side
// tags are the row's own.
SqlText flagUpdate(const TableName& t, const QString& planCheck, const QString& samePlan, const QString& tuneCheck,
                   const std::function<QString(const QString&)>& rowValue);
// "Y" when the text begins with a capital Y, else "N"
QString flagValue(const QString& cellText);
// Colour of a row-number cell after a written row (rule A) and of the last written row (rule B).
quint32 flagRuleA(const QString& tuneCheck, const QString& tuneStatus, const QString& planCheck, quint32 buttonFace);
quint32 flagRuleB(const QString& tuneCheck, const QString& tuneStatus, const QString& planCheck, quint32 current,
                  quint32 buttonFace);

// --- Plan-hash filters ------------------------------------------------------------------------------

QString filterTable(const QString& owner);
QString filterNamesSql(const QString& owner);
SqlText filterLoad(const QString& owner, const QString& name);
SqlText filterDelete(const QString& owner, const QString& name);
SqlText filterInsert(const QString& owner, const QStringList& cells);   // FILTER_NM .. CMT in grid order
QString filterExportSql(const QString& owner);
// One INSERT per row over every column in the table's order, CREATED as the time of the run, then
// "-- commit; ".
QString filterExportScript(const QString& owner, const db::Recordset& rs);
// The editor's checks: empty when the item may be added, else the message; focus gets the box's name.
QString filterItemCheck(bool replace, const QString& str1, const QString& str2, QString* focus);
QString filterUnsavedQuestion(const QString& name);
QString filterAddQuestion(const QString& name, bool withCopy);

} // namespace compare
