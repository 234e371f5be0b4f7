/*
 * Holds the repository's table and routine lists, the column names of each table, and the text
 * formats used to identify and display its rows. columnsOf links a table name to its column list.
 * captureId and captureIdSqlExpr build the same key, one from values in memory and one inside a
 * query, so they must change together; execId then puts a run's time stamp in front of such a key.
 * The remaining functions convert single values or test identifiers before they are put into SQL
 * text. All of them are stateless apart from one constant regular expression.
 */
#include "repository/RepSchema.h"

#include <QRegularExpression>

namespace repo {

namespace {
// Skipping empty parts makes extra blanks in a list harmless, but no single entry can contain a
// blank.
QStringList split(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
}

QStringList tmStopReasons() { return split("NA NOT MAX_TM TM_RATIO BF_ROWS MAX_ROWS"); }
QStringList rpLogStatuses()
{
    // The status "DB CONN" has a blank inside, which split would cut in two, so it is written with
    // an underscore and put right afterwards.
    return split("RUNNED DB_CONN GET_LIST START CONFIG UNLOAD PAUSE LOAD END FINISHED NO_DATA")
        .replaceInStrings(QStringLiteral("DB_CONN"), QStringLiteral("DB CONN"));
}
// The single quotes belong to the returned text, so it can go straight into a TO_CHAR call as the
// format argument. A result looks like 240131-235959.
QString stampFormatServer() { return QStringLiteral("'YYMMDD-HH24MISS'"); }

QStringList prjInfoColumns() { return split("PRJ_NM TASK_NM TASK_GB EXEC_NM CREATED CMT"); }

QStringList sqlColumns()
{
    // Adjacent literals are joined without a separator, so each line but the last must end in a
    // blank; otherwise the last name of one line and the first of the next become one column. The
    // same holds for the other long lists below.
    return split(
        "PRJ_NM TASK_NM TASK_GB EXEC_NM SRC_GB BASE_DT SNAP_DT LAST_UPD DBID DBNAME INSTID INSTNAME "
        "SQL_ID PLAN_HASH_VALUE CNO DBUSER CAPTURE_ID EXEC_ID "
        "SQL_TEXT SQL_FULLTEXT SQL_LEN CMD MODULE ACTION DO_ID BIND_DATA FIRST_LOAD_TIME LAST_LOAD_TIME "
        "LAST_ACTIVE_TIME EXACT_SIGN FORCE_SIGN SQL_PROFILE OPTIMIZER_MODE OPTIMIZER_COST PROGRAM_NAME "
        "PROGRAM_ID PROGRAM_LINE# IS_OBSOLETE TYPECHECK_MEM REMOTE SQL_ID_GRP GRP_CNT GRP_NO GRP_EXECS CNO_CNT "
        "EXECUTIONS ELAPSED_TIME CPU_TIME BUFFER_GETS DISK_READS ROWS_PROCESSED CLUSTER_WAIT_TIME "
        "USER_IO_WAIT_TIME CONCURRENCY_WAIT_TIME APPLICATION_WAIT_TIME PLSQL_EXEC_TIME JAVA_EXEC_TIME "
        "PHY_RD_REQ PHY_RD_BYTES PHY_WR_REQ PHY_WR_BYTES PARSE_CALLS FETCHES PX_SERVERS_EXECUTIONS "
        "DIRECT_WRITES IO_CELL_OFFLOAD_ELIGIBLE_BYTES IO_INTERCONNECT_BYTES OPTIMIZED_PHY_READ_REQUESTS "
        "LOCKED_TOTAL PINNED_TOTAL IO_CELL_UNCOMPRESSED_BYTES IO_CELL_OFFLOAD_RETURNED_BYTES "
        "ELAPTM_PER_EXEC CPUTM_PER_EXEC WAIT_TM_PER_EXEC BUFGETS_PER_EXEC DISKS_PER_EXEC ROWS_PER_EXEC "
        "CLWAIT_PER_EXEC IOWAIT_PER_EXEC CCWAIT_PER_EXEC APWAIT_PER_EXEC PLTM_PER_EXEC JAVATM_PER_EXEC "
        "BUF_HIT_RATIO "
        "TOBE_TASK_NM TOBE_EXEC_NM TOBE_EXEC_DT TOBE_EXEC_RST TOBE_EXEC_DESC EXEC_TYPE LG_NO TM_STOP "
        "CLIENT_ID TMP_VC1 TMP_VC2 AF_DBUSER REVISE_SQL REVISE_BIND TUNE_SQL TUNE_BIND TUNE_TYPE TUNE_EXEC_ID");
}

QStringList sqlRunColumns()
{
    // The BF_ columns stand beside the run's own SQL_ID, PLAN_HASH_VALUE and DBUSER;
    // latestRunWindow partitions by three of them.
    return split(
        "PRJ_NM TASK_NM TASK_GB EXEC_NM SRC_GB BASE_DT SNAP_DT LAST_UPD BF_TASK_NM BF_EXEC_NM DBID DBNAME "
        "INSTID INSTNAME SQL_ID PLAN_HASH_VALUE CNO CNO_CNT EXACT_SIGN FORCE_SIGN DO_ID BF_SQL_ID "
        "BF_PLAN_HASH_VALUE SQL_ID_GRP GRP_CNT GRP_NO CMD MODULE ACTION DBUSER BF_DBUSER SQL_TEXT "
        "SQL_FULLTEXT SQL_LEN BIND_DATA GRP_EXECS EXECUTIONS BUFGETS_PER_EXEC DISKS_PER_EXEC ELAPTM_PER_EXEC "
        "CPUTM_PER_EXEC WAIT_TM_PER_EXEC ROWS_PER_EXEC CLWAIT_PER_EXEC IOWAIT_PER_EXEC CCWAIT_PER_EXEC "
        "APWAIT_PER_EXEC PLTM_PER_EXEC JAVATM_PER_EXEC ROWS_PROCESSED BUF_HIT_RATIO CPU_TIME ELAPSED_TIME "
        "CLUSTER_WAIT_TIME USER_IO_WAIT_TIME CONCURRENCY_WAIT_TIME APPLICATION_WAIT_TIME PLSQL_EXEC_TIME "
        "JAVA_EXEC_TIME BUFFER_GETS DISK_READS PHY_RD_REQ PHY_RD_BYTES PHY_WR_REQ PHY_WR_BYTES PARSE_CALLS "
        "FETCHES REMOTE PX_SERVERS_EXECUTIONS DIRECT_WRITES OPTIMIZER_MODE OPTIMIZER_COST SQL_PROFILE "
        "PROGRAM_NAME PROGRAM_ID PROGRAM_LINE# FIRST_LOAD_TIME LAST_LOAD_TIME LAST_ACTIVE_TIME IS_OBSOLETE "
        "TYPECHECK_MEM IO_CELL_OFFLOAD_ELIGIBLE_BYTES IO_INTERCONNECT_BYTES OPTIMIZED_PHY_READ_REQUESTS "
        "LOCKED_TOTAL PINNED_TOTAL IO_CELL_UNCOMPRESSED_BYTES IO_CELL_OFFLOAD_RETURNED_BYTES TM_STOP LG_NO "
        "CLIENT_ID CAPTURE_ID EXEC_ID EXEC_TYPE EXEC_DESC TMP_NUM1 TMP_NUM2 TMP_NUM3 TMP_VC1 TMP_VC2 TMP_VC3");
}

QStringList sqlPlanColumns()
{
    // This list has CHILD_NUMBER where the statement, run and bind lists have CNO, so
    // captureIdSqlExpr, which names CNO, does not fit it.
    return split(
        "PRJ_NM TASK_NM TASK_GB EXEC_NM SRC_GB PLAN_GB SNAP_DT TIMESTAMP DBID INSTID INSTNAME SQL_ID "
        "PLAN_HASH_VALUE CHILD_NUMBER CNO_CNT BF_SQL_ID BF_PLAN_HASH_VALUE DBUSER RETM_MS BGETS DSK_RD OUT_ROWS "
        "ID PARENT_ID OPERATION OPTIONS OBJECT_NODE OBJECT_OWNER OBJECT_NAME OBJECT_ALIAS OBJECT_TYPE OBJECT# "
        "TABLE_NAME OPTIMIZER SEARCH_COLUMNS DEPTH POSITION COST CARDINALITY BYTES OTHER_TAG PARTITION_START "
        "PARTITION_STOP PARTITION_ID OTHER DISTRIBUTION CPU_COST IO_COST TEMP_SPACE ALL_PRED ACCESS_PREDICATES "
        "FILTER_PREDICATES PROJECTION TIME QBLOCK_NAME REMARKS OTHER_XML EXECUTIONS LAST_STARTS STARTS "
        "LAST_OUTPUT_ROWS OUTPUT_ROWS LAST_CR_BUFFER_GETS CR_BUFFER_GETS LAST_CU_BUFFER_GETS CU_BUFFER_GETS "
        "LAST_DISK_READS DISK_READS LAST_DISK_WRITES DISK_WRITES LAST_ELAPSED_TIME ELAPSED_TIME POLICY "
        "ESTIMATED_OPTIMAL_SIZE ESTIMATED_ONEPASS_SIZE LAST_MEMORY_USED LAST_EXECUTION LAST_DEGREE "
        "TOTAL_EXECUTIONS OPTIMAL_EXECUTIONS ONEPASS_EXECUTIONS MULTIPASSES_EXECUTIONS ACTIVE_TIME "
        "MAX_TEMPSEG_SIZE LAST_TEMPSEG_SIZE CAPTURE_ID EXEC_ID TMP_NUM1 TMP_NUM2 TMP_NUM3 TMP_VC1 TMP_VC2 TMP_VC3");
}

QStringList sqlBindColumns()
{
    return split(
        "PRJ_NM TASK_NM TASK_GB EXEC_NM SRC_GB SNAP_DT DBID INSTID SQL_ID PLAN_HASH_VALUE CNO DBUSER NAME "
        "POSITION DUP_POSITION DATATYPE_STRING CHARACTER_SID PRECISION SCALE MAX_LENGTH WAS_CAPTURED "
        "LAST_CAPTURED VALUE_STRING CAPTURE_ID EXEC_ID TMP_NUM1 TMP_NUM2 TMP_NUM3 TMP_VC1 TMP_VC2 TMP_VC3");
}

QStringList logColumns() { return split("NM_PROC SNAP_DT LOG_DT EXECODE ERRMSG"); }
QStringList rpLogColumns()
{
    return split("PRJ_NM TASK_NM EXEC_NM EXEC_DESC LG_CNO STATUS SDT EDT CNT TOTAL ERRMSG QUERY ERR EXEERR START_ID");
}
QStringList contentsColumns() { return split("PRJ_NM GB1 GB2 GB3 CONTENT1 CMT CREATED"); }
QStringList hashFilterColumns() { return split("FILTER_NM TASK_GB FILTER_GB STR1 STR2 CMT CREATED"); }
QStringList sqlIdColumns() { return split("SQL_ID"); }
QStringList notInColumns() { return split("SQL_ID"); }
QStringList tmpSql2Columns()
{
    return split("SEL_DT SQL_TEXT SQL_FULLTEXT SQL_ID SHARABLE_MEM PERSISTENT_MEM RUNTIME_MEM");
}
QStringList planTableColumns()
{
    return split(
        "STATEMENT_ID PLAN_ID TIMESTAMP REMARKS OPERATION OPTIONS OBJECT_NODE OBJECT_OWNER OBJECT_NAME "
        "OBJECT_ALIAS OBJECT_INSTANCE OBJECT_TYPE OPTIMIZER SEARCH_COLUMNS ID PARENT_ID DEPTH POSITION COST "
        "CARDINALITY BYTES OTHER_TAG PARTITION_START PARTITION_STOP PARTITION_ID OTHER OTHER_XML DISTRIBUTION "
        "CPU_COST IO_COST TEMP_SPACE ACCESS_PREDICATES FILTER_PREDICATES PROJECTION TIME QBLOCK_NAME");
}

QStringList allTables()
{
    // Each table here has a branch in columnsOf. A table added to this list alone would get an
    // empty column list there.
    return {QLatin1String(tab::Sql), QLatin1String(tab::SqlRun), QLatin1String(tab::SqlPlan),
            QLatin1String(tab::SqlBind), QLatin1String(tab::PrjInfo), QLatin1String(tab::Contents),
            QLatin1String(tab::HashFilter), QLatin1String(tab::Log), QLatin1String(tab::RpLog),
            QLatin1String(tab::SqlIdList), QLatin1String(tab::NotIn), QLatin1String(tab::TmpSql2),
            QLatin1String(tab::TmpSql), QLatin1String(tab::TmpSqlBind), QLatin1String(tab::TmpSqlPlan),
            QLatin1String(tab::PlanTable)};
}

QList<RepObject> allRoutines()
{
    const QString fn = QStringLiteral("FUNCTION");
    return {{QStringLiteral("PROCEDURE"), QLatin1String(routine::Capture)},
            {fn, QLatin1String(routine::GetPlan)},
            {fn, QLatin1String(routine::GetProf)},
            {fn, QLatin1String(routine::PlanHash)},
            {fn, QLatin1String(routine::SqlHash)},
            {fn, QLatin1String(routine::GetClob)},
            {QStringLiteral("PACKAGE"), QLatin1String(routine::PlanPackage)},
            {QStringLiteral("PACKAGE BODY"), QLatin1String(routine::PlanPackage)}};
}

QStringList columnsOf(const QString& table)
{
    // Only the argument is upper-cased, not the constants it is compared with. An unknown table
    // gives an empty list, not an error, so callers have to test for that.
    const QString t = table.toUpper();
    if (t == QLatin1String(tab::PrjInfo)) return prjInfoColumns();
    if (t == QLatin1String(tab::Sql)) return sqlColumns();
    if (t == QLatin1String(tab::SqlRun)) return sqlRunColumns();
    if (t == QLatin1String(tab::SqlPlan)) return sqlPlanColumns();
    if (t == QLatin1String(tab::SqlBind)) return sqlBindColumns();
    if (t == QLatin1String(tab::Log)) return logColumns();
    if (t == QLatin1String(tab::RpLog)) return rpLogColumns();
    if (t == QLatin1String(tab::Contents)) return contentsColumns();
    if (t == QLatin1String(tab::HashFilter)) return hashFilterColumns();
    if (t == QLatin1String(tab::SqlIdList)) return sqlIdColumns();
    if (t == QLatin1String(tab::NotIn)) return notInColumns();
    if (t == QLatin1String(tab::TmpSql2)) return tmpSql2Columns();
    // TmpSql, TmpSqlBind and TmpSqlPlan return the lists of Sql, SqlBind and SqlPlan, so editing
    // one of those lists changes the answer for both tables of the pair.
    if (t == QLatin1String(tab::TmpSql)) return sqlColumns();
    if (t == QLatin1String(tab::TmpSqlBind)) return sqlBindColumns();
    if (t == QLatin1String(tab::TmpSqlPlan)) return sqlPlanColumns();
    if (t == QLatin1String(tab::PlanTable)) return planTableColumns();
    return {};
}

QString qualified(const QString& owner, const QString& object)
{
    // Neither part is quoted or tested here; names typed by a user should go through
    // checkIdentifier first.
    return owner + QLatin1Char('.') + object;
}

QString captureId(const StatementKey& k)
{
    // The order of the ten parts is the format, for example
    // P1:T1:E1:REAL:240131-235959:1:abc:123:0:SCOTT. An empty part still leaves its colon, so the
    // later parts keep their positions. Colons inside a part are not escaped.
    return QStringList{k.prjNm, k.taskNm, k.execNm, k.srcGb, k.snapDt, k.instId, k.sqlId, k.planHashValue,
                       k.cno, k.dbUser}
        .join(QLatin1Char(':'));
}

QString captureIdSqlExpr(const QString& alias)
{
    const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QStringList parts;
    // The columns follow the order of captureId exactly; a swap here would make keys built in a
    // query differ from keys built in memory. In Oracle a NULL joined with || counts as empty
    // text, which matches how captureId treats an empty part.
    for (const char* c : {"PRJ_NM", "TASK_NM", "EXEC_NM", "SRC_GB", "SNAP_DT", "INSTID", "SQL_ID",
                          "PLAN_HASH_VALUE", "CNO", "DBUSER"})
        parts << p + QLatin1String(c);
    // With alias T the result begins T.PRJ_NM||':'||T.TASK_NM.
    return parts.join(QStringLiteral("||':'||"));
}

QString execId(const QString& runSnapDt, const QString& asisCaptureId)
{
    return runSnapDt + QLatin1Char('=') + asisCaptureId;
}

bool splitExecId(const QString& id, QString* runSnapDt, QString* capture)
{
    // Only the first '=' separates. The time stamp in front has none, so a later '=' inside a
    // project or task name stays in the capture part. Without any '=' the function returns false
    // and leaves both outputs untouched.
    const int at = id.indexOf(QLatin1Char('='));
    if (at < 0) return false;
    if (runSnapDt) *runSnapDt = id.left(at);
    if (capture) *capture = id.mid(at + 1);
    return true;
}

QString latestRunWindow()
{
    // Number 1 is the newest run of a statement within one project, task and execution. SQL does
    // not allow a window function in WHERE, so a query must select this in an inner view and
    // filter on 1 outside. The BF_DBUSER column ties it to the run table among the lists above.
    return QStringLiteral("ROW_NUMBER() OVER (PARTITION BY PRJ_NM, TASK_NM, EXEC_NM, BF_SQL_ID, "
                          "BF_PLAN_HASH_VALUE, BF_DBUSER ORDER BY SNAP_DT DESC)");
}

QString execTypeKind(const QString& execType)
{
    const int at = execType.indexOf(QLatin1Char('_'));
    // Cuts at the first underscore: "A_B_C" gives "A", and text without one comes back whole.
    return at < 0 ? execType : execType.left(at);
}

QString bindLine(const QString& position, const QString& name, const QString& type, const QString& value)
{
    // Nothing is escaped. The value goes last, so as long as the first three fields lack the
    // separator, everything after the third one belongs to the value.
    return QStringList{position, name, type, value}.join(QStringLiteral("/!/"));
}

TmStop parseTmStop(const QString& value)
{
    const QStringList p = value.trimmed().split(QLatin1Char('/'));
    // Exactly three parts are needed and the last must be filled: "a/b/c" is accepted and so is
    // "//c", while "a/b" and "a/b/" give a default TmStop.
    if (p.size() != 3 || p[2].isEmpty()) return {};
    return {p[0], p[1], p[2]};
}

QString taskGbShown(const QString& stored)
{
    if (stored == QLatin1String(dom::AsIs)) return QStringLiteral("AS-IS");
    if (stored == QLatin1String(dom::ToBe)) return QStringLiteral("TO-BE");
    // Any other kind is shown unchanged.
    return stored;
}

QString taskGbStored(const QString& shown)
{
    QString s = shown;
    // Every hyphen goes, not just those of the two known kinds, so "TO-BE" becomes "TOBE" and a
    // value already in stored form passes unchanged.
    return s.remove(QLatin1Char('-'));
}

// Accepts 1 to 128 characters, ASCII letters, digits, _, $ and #, starting with a letter. Empty
// text, blanks, quotes and dots all fail, which is what lets an accepted name stand unquoted in
// SQL.
bool isPlainIdentifier(const QString& name)
{
    // \z, not $: "$" also matches before a final line feed.
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_$#]{0,127}\\z"));
    return re.match(name).hasMatch();
}

QString checkIdentifier(const QString& what, const QString& name, bool allowDot)
{
    bool ok = false;
    // With exactly one dot both halves must pass on their own, so "REP.T1" is accepted and ".T1"
    // is not. "A.B.C" goes to the plain test, where its dots make it fail.
    if (allowDot && name.count(QLatin1Char('.')) == 1) {
        const QStringList parts = name.split(QLatin1Char('.'));
        ok = isPlainIdentifier(parts[0]) && isPlainIdentifier(parts[1]);
    } else {
        ok = isPlainIdentifier(name);
    }
    // An empty result means the name was accepted; callers test the message, not a flag.
    if (ok) return {};
    return QStringLiteral("%1 \"%2\"은(는) 사용할 수 없는 이름입니다.\r\n"
                          "영문자로 시작하고 영문자, 숫자, _, $, # 만 쓸 수 있습니다.")
        .arg(what, name);
}

} // namespace repo
