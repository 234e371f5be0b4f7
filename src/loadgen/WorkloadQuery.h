#pragma once

#include <QString>

// The workload query that every load-generator process runs to fetch its share of the statements.
namespace loadgen {

enum class Source { Repository, Live, Awr };

struct WorkloadInput {
    Source source = Source::Repository;
    QString sqlTab = QStringLiteral("V$SQL"), bindTab = QStringLiteral("V$SQL_BIND_CAPTURE");   // or snapshot ids (AWR)
    QString project, task, exec;                   // "[ALL]" leaves the condition out
    bool snapDt = false;
    QString snapDtSign = QStringLiteral(">"), snapDtTime;   // time as YYMMDD-HHMI
    bool useTuned = false, useRevised = false;
    int delCmt = 0;                                // 0..5
    int bindVar = 0;                               // 0..6; bindVarText the item's text
    QString bindVarText;
    int partBy = 1;                                // 0 "( NO ORDER )", 1 "[RANDOM]", 2.. a column
    QString partByText = QStringLiteral("[RANDOM]");
    QString ordByPart = QStringLiteral("ASC");
    bool noPart = false, noPartRandom = true;
    QString partCnt = QStringLiteral("1");
    bool expInsValues = true, warmUp = false;
    int exptErr = 0;                               // 0..6; exptErrText the item's text
    QString exptErrText = QStringLiteral("[ ALL ]");
    bool exeSqlNot = false;
    QString exeSqlNotSign = QStringLiteral(">"), exeSqlNotTime;   // YYMMDD-HHMI
    bool pxCheck = false, distSidPhv = false, distDbuser = false;
    bool useSP = false;
    int profCat = 0;                               // 0 DEFAULT, 1 DBUSER
    QString repOwner, defSchema;
    QString catWhere, addCon, rowLimit;            // the validation's fragments
    QString mode = QStringLiteral("EXECUTE");      // EXECUTE, SCRIPT, PARAM_SQL, PARAM_FILE, SINGLE_RUN
};

struct WorkloadQuery {
    QString query;     // with [COLUMN_LIST], [USER] and (EXECUTE, partitioned) @PARTNO@
    QString colList;   // lines ending in CR LF
};

QString sqlTextExpr(int delCmt, int bindVar, const QString& bindVarText);
WorkloadQuery buildWorkloadQuery(const WorkloadInput& in);
// What the SQL box shows: the column list put in, in SCRIPT mode a header with the client time
// (YYMMDD-HHMISS) first, then [USER] replaced by the owner in any letter case when there is one.
QString shownQuery(const WorkloadQuery& q, const QString& mode, const QString& repOwner, const QString& clientStamp);

// What a process runs: COL_LIST in place of [COLUMN_LIST], the owner in place of [USER] (any letter
// case), the partition's ROWCHK value in place of @PARTNO@.
QString runnableQuery(const QString& query, const QString& colList, const QString& owner, int rowChk);
// ROWCHK value of partition n (1..N) in a run of N: n - 1; 0 outside that range.
int rowChkOf(int n, int partCnt);

} // namespace loadgen
