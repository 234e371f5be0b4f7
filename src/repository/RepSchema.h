#pragma once

#include <QString>
#include <QStringList>

// The QXM$ repository: table names, column orders, identities and value domains. Every subsystem
// names repository objects through these instead of spelling them again.
namespace repo {

namespace tab {
inline constexpr char PrjInfo[] = "QXM$PRJ_INFO";
inline constexpr char Sql[] = "QXM$SQL";
inline constexpr char SqlRun[] = "QXM$SQL_RUN";
inline constexpr char SqlPlan[] = "QXM$SQL_PLAN";
inline constexpr char SqlBind[] = "QXM$SQL_BIND";
inline constexpr char Log[] = "QXM$LOG";
inline constexpr char RpLog[] = "QXM$RP_LOG";
inline constexpr char Contents[] = "QXM$CONTENTS";
inline constexpr char HashFilter[] = "QXM$HASH_FILTER";
inline constexpr char SqlIdList[] = "QXM$SQLID";
inline constexpr char NotIn[] = "QXM$NOTIN";
inline constexpr char TmpSql2[] = "TMP$SQL2";
// Default targets of the on-the-fly copy, with the columns of their QXM$ twins
inline constexpr char TmpSql[] = "TMP$SQL";
inline constexpr char TmpSqlBind[] = "TMP$SQL_BIND";
inline constexpr char TmpSqlPlan[] = "TMP$SQL_PLAN";
inline constexpr char PlanTable[] = "PLAN_TABLE$";
inline constexpr char Work[] = "QXM$WORK";   // default analysis table, built by the compare window
}

namespace routine {
inline constexpr char Capture[] = "QXMP$CAPTURE";
inline constexpr char GetPlan[] = "QXMF$GETPLAN";
inline constexpr char GetProf[] = "QXMF$GETPROF";
inline constexpr char PlanHash[] = "QXMF$PLAN_HASH";
inline constexpr char SqlHash[] = "QXMF$SQL_HASH";
// Full text in pieces where a CLOB cannot travel (over a database link; Tibero's text pieces)
inline constexpr char GetClob[] = "QXMF$GET_CLOB";
// Package of the plan normal form and hash shared by QXMF$GETPLAN and QXMF$PLAN_HASH
inline constexpr char PlanPackage[] = "QXMK$PLAN";
}

// Value domains
namespace dom {
inline constexpr char AsIs[] = "ASIS";
inline constexpr char ToBe[] = "TOBE";
inline constexpr char AllProjects[] = "[ALL]";
inline constexpr char SrcReal[] = "REAL";
inline constexpr char SrcAwr[] = "AWR";
inline constexpr char PlanRuntime[] = "RUNTIME";
inline constexpr char PlanExplain[] = "EXPLAIN";
inline constexpr char PlanNone[] = "NO_PLAN";
inline constexpr char ExecTuneSql[] = "TUNE_SQL";
inline constexpr char ExecReviseSql[] = "REVISE_SQL";
inline constexpr char ExecReal[] = "[REAL]";
inline constexpr char ExecAwr[] = "[AWR]";
inline constexpr char RstSuccess[] = "SUCCESS";
inline constexpr char RstError[] = "ERROR";
inline constexpr char WarmUpPrefix[] = "[WarmUp Mode]";
inline constexpr char LgNoPlsql[] = "-1";
inline constexpr char TmStopNone[] = "0/0/NA";
inline constexpr char FilterNotLike[] = "NOT_LIKE";
inline constexpr char FilterReplace[] = "REPLACE";
inline constexpr char ContentsGb1[] = "CONDITION";
inline constexpr char ContentsGb2[] = "CAPTURE";
inline constexpr char ContentsDoId[] = "DO_ID";
inline constexpr char ContentsFilter1[] = "FILTER1";
inline constexpr char LogProcCapture[] = "QXMP$CAPTURE";
inline constexpr char CmtReplayWindow[] = "Created by Replay Window.";
inline constexpr char CmtFromSql[] = "from QXM$SQL";
inline constexpr char CmtFromSqlRun[] = "from QXM$SQL_RUN";
}

QStringList tmStopReasons();      // NA, NOT, MAX_TM, TM_RATIO, BF_ROWS, MAX_ROWS
QStringList rpLogStatuses();      // RUNNED ... NO_DATA, matched by prefix
QString stampFormatServer();      // 'YYMMDD-HH24MISS'

// Column lists. For QXM$PRJ_INFO, QXM$SQL_RUN, QXM$SQL_PLAN and QXM$SQL_BIND the order is the
// table's own, which positional inserts rely on; for the others it is the order of our setup files.
QStringList prjInfoColumns();     // 6
QStringList sqlColumns();         // QXM$SQL, order not relied on
QStringList sqlRunColumns();      // 101
QStringList sqlPlanColumns();     // 93
QStringList sqlBindColumns();     // 31
QStringList logColumns();
QStringList rpLogColumns();
QStringList contentsColumns();
QStringList hashFilterColumns();  // CREATED last
QStringList sqlIdColumns();
QStringList notInColumns();
QStringList tmpSql2Columns();
QStringList planTableColumns();
// Columns of a table by name (without owner); empty for an unknown table.
QStringList columnsOf(const QString& table);
// Every table of the repository that the setup files create.
QStringList allTables();

// A stored routine of the repository: its object type ("PROCEDURE", "FUNCTION", "PACKAGE",
// "PACKAGE BODY") and name.
struct RepObject {
    QString type, name;
    bool operator==(const RepObject& o) const { return type == o.type && name == o.name; }
};
// Every routine that the setup files create.
QList<RepObject> allRoutines();

// "OWNER.TABLE"
QString qualified(const QString& owner, const QString& object);

// Workload identity of one statement row.
struct StatementKey {
    QString prjNm, taskNm, execNm, srcGb, snapDt, instId, sqlId, planHashValue, cno, dbUser;
};
// PRJ_NM:TASK_NM:EXEC_NM:SRC_GB:SNAP_DT:INSTID:SQL_ID:PLAN_HASH_VALUE:CNO:DBUSER
QString captureId(const StatementKey& k);
// The same text as SQL over the row's own columns (for rows read from the live views or AWR).
QString captureIdSqlExpr(const QString& alias = {});
// run SNAP_DT + "=" + AS-IS CAPTURE_ID
QString execId(const QString& runSnapDt, const QString& asisCaptureId);
// Splits an EXEC_ID at its first "="; false when there is none.
bool splitExecId(const QString& execId, QString* runSnapDt, QString* captureId);
// Latest run of one AS-IS statement in one TO-BE execution.
QString latestRunWindow();
// Kind of an EXEC_TYPE: the part before the first "_" (TUNE, REVISE).
QString execTypeKind(const QString& execType);

// Registry row of QXM$PRJ_INFO.
struct PrjInfoRow {
    QString prjNm, taskNm, taskGb, execNm, created, cmt;
    bool isTaskRow() const { return execNm.isEmpty(); }
};

// Progress row of QXM$RP_LOG (newest by SDT per LG_CNO is the process's state).
struct RpLogRow {
    QString prjNm, taskNm, execNm, execDesc, lgCno, status, sdt, edt, cnt, total, errMsg, query, err, exeErr, startId;
};
// One item of a named plan-hash filter in QXM$HASH_FILTER.
struct HashFilterItem {
    QString filterNm, taskGb, filterGb, str1, str2, cmt, created;
};
// One step of the capture procedure's log QXM$LOG.
struct LogRow {
    QString nmProc, snapDt, logDt, exeCode, errMsg;
};

// One bind of a captured statement as readers present it: position/!/name/!/type/!/value
QString bindLine(const QString& position, const QString& name, const QString& type, const QString& value);

// TM_STOP "n/m/REASON"; a missing or malformed value reads as "0/0/NA".
struct TmStop {
    QString first = QStringLiteral("0"), second = QStringLiteral("0"), reason = QStringLiteral("NA");
    bool interrupted() const { return reason != QLatin1String("NA"); }
};
TmStop parseTmStop(const QString& value);

// Display form of a task kind: "AS-IS"/"TO-BE" <-> "ASIS"/"TOBE".
QString taskGbShown(const QString& stored);
QString taskGbStored(const QString& shown);

// Identifier check for owners and table names typed by the user.
bool isPlainIdentifier(const QString& name);
// Empty when name is a plain identifier (or OWNER.NAME with allowDot), else the message to show.
QString checkIdentifier(const QString& what, const QString& name, bool allowDot = false);

} // namespace repo
