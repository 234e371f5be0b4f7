#include "compare/AnalysisTable.h"

#include "repository/RepRoutines.h"
#include "repository/RepSchema.h"

namespace compare {

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

const std::vector<AnalysisColumn>& analysisColumns()
{
    static const std::vector<AnalysisColumn> cols = {
        {"PRJ_NM", "VARCHAR2(200)", " NOT NULL", "프로젝트명 :: 기본형태 = \"PRJ_(HOSTNAME)\"", "", 0},
        {"BF_TASK", "VARCHAR2(200)", " NOT NULL", "AS-IS TASK NAME", "", 0},
        {"BF_EXEC", "VARCHAR2(200)", " NOT NULL", "AS-IS EXECUTION NAME", "", 0},
        {"BF_TASK_GB", "VARCHAR2(200)", " NOT NULL", "ASIS / TOBE", "", 0},
        {"AF_TASK_GB", "VARCHAR2(200)", "", "ASIS / TOBE", "", 0},
        {"BF_SRC", "VARCHAR2(20)", " NOT NULL", nullptr, "", 0},
        {"AF_TASK", "VARCHAR2(200)", "", "TO-BE TASK NAME", "", 0},
        {"AF_EXEC", "VARCHAR2(200)", "", "TO-BE EXECUTION NAME", "", 0},
        {"AF_SRC", "VARCHAR2(20)", "", "CAPTURE SOURCE :: REAL / AWR", "", 0},
        {"BF_BDT", "VARCHAR2(20)", " NOT NULL", "AS-IS BASE DateTime", "", 0},
        {"BF_SDT", "VARCHAR2(20)", " NOT NULL", "AS-IS SNAPSHOT DateTime", "", 0},
        {"BF_UDT", "VARCHAR2(20)", "", "AS-IS LAST Update DateTime", "", 0},
        {"AF_BDT", "VARCHAR2(20)", "", "TO-BE BASE DateTime", "", 0},
        {"AF_SDT", "VARCHAR2(20)", "", "TO-BE SNAPSHOT DateTime", "", 0},
        {"AF_UDT", "VARCHAR2(20)", "", "TO-BE LAST Update DateTime", "", 0},
        {"BF_DBID", "NUMBER", "", nullptr, "", 0},
        {"BF_DBNAME", "VARCHAR2(100)", " NOT NULL", nullptr, "", 0},
        {"BF_INSTNAME", "VARCHAR2(200)", " NOT NULL", nullptr, "", 0},
        {"AF_DBID", "NUMBER", "", nullptr, "", 0},
        {"AF_DBNAME", "VARCHAR2(100)", "", nullptr, "", 0},
        {"AF_INSTNAME", "VARCHAR2(200)", "", nullptr, "", 0},
        {"TYPE_GB", "VARCHAR2(100)", "", "Replay 수행 방법 :: Kestrun | PL/SQL", "", 0},
        {"BASE_SQL_ID", "VARCHAR2(20)", "", nullptr, "", 0},
        {"BF_SQL_ID", "VARCHAR2(20)", "", nullptr, "", 0},
        {"AF_SQL_ID", "VARCHAR2(20)", "", nullptr, "", 0},
        {"BF_PLAN_GB", "VARCHAR2(100)", "", "AS-IS Plan TYPE : RUNTIME, EXPLAIN", "", 0},
        {"AF_PLAN_GB", "VARCHAR2(100)", "", "TO-BE Plan TYPE : RUNTIME, EXPLAIN", "", 0},
        {"BF_PHV", "NUMBER", " NOT NULL", "AS-IS SQL PLAN_HASH_VALUE (V$SQL.PLAN_HASH_VALUE)", "", 0},
        {"AF_PHV", "NUMBER", "", "TO-BE SQL PLAN_HASH_VALUE (V$SQL.PLAN_HASH_VALUE)", "", 0},
        {"PLAN_COMP", "VARCHAR2(10)", "", "Plan 비교 결과 :: 동일(=) 또는 상이 (<>)", "", 0},
        {"BF_CNO", "NUMBER", "", "AS-IS SQL Child Number", "", 0},
        {"AF_CNO", "NUMBER", "", "TO-BE SQL Child Number", "", 0},
        {"BF_DBUSER", "VARCHAR2(128)", "", "AS-IS SQL 수행 DBUSER", "", 0},
        {"AF_DBUSER", "VARCHAR2(128)", "", "TO-BE SQL 수행 DBUSER", "", 0},
        {"CMD", "VARCHAR2(100)", "", "SQL Command Type :: select / update / delete / insert / merge into / ...", "", 0},
        {"DO_ID", "VARCHAR2(4000)", "", "APP_ID from /*+ */ from SQL_TEXT", "", 0},
        {"FORCE_SIGN", "NUMBER", "", "v$sql.force_match_signature", "", 0},
        {"SQL_LEN", "NUMBER", "", "Length of SQL Text", "", 0},
        {"SQL_TEXT", "CLOB", "", "SQL FullText", "", 100},
        {"REVISE_SQL", "CLOB", "", "수정된 SQL TEXT ( tobe에서 Syntax 에러나는 경우 수행가능토록 수정한 SQL TEXT)", "", 30},
        {"MODULE", "VARCHAR2(64)", "", nullptr, "", 0},
        {"ACTION", "VARCHAR2(64)", "", nullptr, "", 0},
        {"BIND_DATA", "RAW(2000)", "", nullptr, "", 0},
        {"REVISE_BIND", "CLOB", "", "수정된 SQL Bind 값 ( tobe 데이터에 맞게 결과가 나오도록 수정된 SQL Bind 값 )", "", 30},
        {"TM_STOP", "VARCHAR2(200)", "", "Replay 수행 중단 원인 : NA / NOT / MAX_TM / TM_RATIO / BF_ROWS / MAX_ROWS", "", 0},
        {"BF_EXECS", "NUMBER", "", "AS-IS SQL Executions Total", "", 0},
        {"AF_EXECS", "NUMBER", "", "TO-BE SQL Executions Total", "", 0},
        {"BF_ELAP_TM", "NUMBER", "", "AS-IS Elapsed Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"AF_ELAP_TM", "NUMBER", "", "TO-BE Elapsed Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"ELAP_TM_RATIO", "NUMBER", "", "Elapsed Time Ratio(배) = TO-BE Elapsed Time / AS-IS Elapsed Time", "", 0},
        {"AF_ELAP_TM_PLAN", "NUMBER", "", "TO-BE Plan Elapsed Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"BF_CPU_TM", "NUMBER", "", "AS-IS CPU Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"AF_CPU_TM", "NUMBER", "", "TO-BE CPU Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"CPU_TM_RATIO", "NUMBER", "", "CPU Time Ratio(배) = TO-BE CPU Time / AS-IS CPU Time", "", 0},
        {"BF_WAIT_TM", "NUMBER", "", "AS-IS Wait time(Elapsed Time - CPU Time) per Executions ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"AF_WAIT_TM", "NUMBER", "", "TO-BE Wait time(Elapsed Time - CPU Time) per Executions ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"BF_BUFF_GET", "NUMBER", "", "AS-IS Buffer Gets per Executions", "", 0},
        {"AF_BUFF_GET", "NUMBER", "", "TO-BE Buffer Gets per Executions", "", 0},
        {"BUFF_GET_RATIO", "NUMBER", "", "Buffer Gets Ratio(배) = TO-BE Buffer Gets Time / AS-IS Buffer Gets Time", "", 0},
        {"AF_BUFF_GET_PLAN", "NUMBER", "", "TO-BE Plan Buffer Gets per Executions", "", 0},
        {"BF_DISK_RD", "NUMBER", "", "AS-IS Disk Reads per Executions", "", 0},
        {"AF_DISK_RD", "NUMBER", "", "TO-BE Disk Reads per Executions", "", 0},
        {"AF_DISK_RD_PLAN", "NUMBER", "", "TO-BE Plan Disk Reads per Executions", "", 0},
        {"BF_ROWS", "NUMBER", "", "AS-IS Rows processed per Executions", "", 0},
        {"AF_ROWS", "NUMBER", "", "TO-BE Rows processed per Executions", "", 0},
        {"BF_HIT_RATIO", "NUMBER", "", "AS-IS Buffer Cache Hit Ratio. (배). ", "", 0},
        {"AF_HIT_RATIO", "NUMBER", "", "TO-BE Buffer Cache Hit Ratio. (배). ", "", 0},
        {"BF_ELAP_TM_TOT", "NUMBER", "", "AS-IS Elapsed Time Total ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"AF_ELAP_TM_TOT", "NUMBER", "", "TO-BE Elapsed Time Total ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"BF_CPU_TOT", "NUMBER", "", "AS-IS CPU Time Total ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"AF_CPU_TOT", "NUMBER", "", "TO-BE CPU Time Total ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"BF_BUFF_GET_TOT", "NUMBER", "", "AS-IS Buffer Gets Total", "", 0},
        {"AF_BUFF_GET_TOT", "NUMBER", "", "TO-BE Buffer Gets Total", "", 0},
        {"BF_DISK_RD_TOT", "NUMBER", "", "AS-IS Disk Reads Total", "", 0},
        {"AF_DISK_RD_TOT", "NUMBER", "", "TO-BE Disk Reads Total", "", 0},
        {"BF_INTER_BYTES", "NUMBER", "", nullptr, "", 0},
        {"AF_INTER_BYTES", "NUMBER", "", nullptr, "", 0},
        {"BF_CELL_OFF_ELIG_BYTES", "NUMBER", "", nullptr, "", 0},
        {"AF_CELL_OFF_ELIG_BYTES", "NUMBER", "", nullptr, "", 0},
        {"BF_OFF_RET_BYTES", "NUMBER", "", nullptr, "", 0},
        {"AF_OFF_RET_BYTES", "NUMBER", "", nullptr, "", 0},
        {"BF_SQL_HASH", "VARCHAR2(4000)", "", nullptr, "", 0},
        {"BF_PLAN_HASH", "VARCHAR2(400)", "", "Plan 비교를 위해 필터를 통해 정제된 AS-IS Plan에 대한 HASH VALUE", "", 0},
        {"AF_PLAN_HASH", "VARCHAR2(400)", "", "Plan 비교를 위해 필터를 통해 정제된 TO-BE Plan에 대한 HASH VALUE", "", 0},
        {"BF_PLAN", "CLOB", "", "Plan 비교를 위해 필터를 통해 정제된 AS-IS Plan", "", 30},
        {"AF_PLAN", "CLOB", "", "Plan 비교를 위해 필터를 통해 정제된 TO-BE Plan", "", 30},
        {"BF_PLAN_HASH2", "VARCHAR2(400)", "", nullptr, "", 0},
        {"BF_EXPLAN_HASH", "VARCHAR2(400)", "", nullptr, "", 0},
        {"PLAN_CHECK", "VARCHAR2(10)", "", "AS-IS, TO-BE Plan에 대한 Eye 체크 완료 여부. Y/N", "", 0},
        {"SAME_PLAN", "VARCHAR2(10)", "", "AS-IS, TO-BE Plan에 대한 Eye 체크 결과 동일 Plan 여부. Y/N", "", 0},
        {"TUNE_CHECK", "VARCHAR2(10)", "", "AS-IS, TO-BE Plan에 대한 Eye 체크 결과 Plan이 상이하여 Tuning 필요한지 여부. Y/N", "", 0},
        {"EDIT_TRACE", "VARCHAR2(1000)", "", "qxm$work의 Tuning 관련된 컬럼들이 Update 된 이력이 있는지 여부.", "", 0},
        {"TUNE_SQLID", "VARCHAR2(20)", "", "SQL_ID for Tuning SQL ( V$SQL )", "", 0},
        {"TUNE_PHV", "NUMBER", "", "Plan Hash Value for Tuning SQL ( V$SQL )", "", 0},
        {"TUNE_EXECS", "NUMBER", "", "Executions for Tuning SQL ( V$SQL )", "", 0},
        {"TUNE_SQL", "CLOB", "", "SQL FullText for Tuning SQL ( V$SQL )", "", 30},
        {"TUNE_PLAN", "CLOB", "", "Plan for Tuning SQL ( V$SQL_PLAN )", "", 30},
        {"TUNE_BIND", "CLOB", "", "SQL Bind Values for Tuning SQL ( V$SQL_BIND_CAPTURE )", "", 30},
        {"EXECUTIONS_T2", "NUMBER", "", "SPARE ( Not currently in use )", "", 0},
        {"ELAP_TIME_T2", "NUMBER", "", "Elapsed Time per Executions for Tuning SQL ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"CPU_TIME_T2", "NUMBER", "", "CPU Time per Executions for Tuning SQL ( micro-sec = 1/1,000,000 초 )", "", 0},
        {"BUFF_GETS_T2", "NUMBER", "", "Buffer Gets per Executions for Tuning SQL", "", 0},
        {"DISK_READS_T2", "NUMBER", "", "Disk Reads per Executions for Tuning SQL", "", 0},
        {"OTHER_XML_T2", "CLOB", "", "Other XML for Plan for Tuning SQL ", "", 30},
        {"TUNER", "VARCHAR2(100)", "", "Tuning Name", "", 0},
        {"TUNE_TYPE", "VARCHAR2(1000)", "", "Tuning Type : Hint | Index/Segment | SQL Profile | SQL Modification | Object Statistics | Etc", "", 0},
        {"TUNE_DESC", "CLOB", "", "Tuning Summary", "--VARCHAR2(4000), ", 30},
        {"TUNE_STATUS", "VARCHAR2(100)", "", "Tuning Status : N/A|Not Started|In Progress|Completed (*)|Sent|Apply_Pending|Rjected|Applied", "", 0},
        {"TUNE_DT", "VARCHAR2(30)", "", "Tuning Date.", "", 0},
        {"TUNE_FILE", "VARCHAR2(1000)", "", "Tuning Report File Name ( including Path )", "", 0},
        {"WEB_URL", "VARCHAR2(1000)", "", "Web URL for Updating Repository ", "", 0},
        {"APPLIER", "VARCHAR2(100)", "", "Applier for Tuning Result.", "", 0},
        {"APPLY_TYPE", "VARCHAR2(45)", " DEFAULT 'N'", "조치여부(Y/N) for WebUI", "-- 조치여부(Y/N) for WebUI ", 0},
        {"APPLY_DEPT", "VARCHAR2(100)", "", "Department for Applier for Tuning Result.", "", 0},
        {"APPLY_DT", "VARCHAR2(30)", "", "Apply Date for Tuning Result.", "", 0},
        {"APPLY_DESC", "CLOB", "", "Feedback from Applier.", "--VARCHAR2(4000) ", 30},
        {"CLOSE_TYPE", "VARCHAR2(45)", " DEFAULT 'N'", "확인여부(Y/N) for WebUI", "-- 확인여부(Y/N) for WebUI ", 0},
        {"CLOSE_DT", "DATE", "", "확인일자 for WebUI", "-- 확인일자 for WebUI", 0},
        {"HISTORY", "VARCHAR2(2000)", "", "조치/변경 히스토리 for WebUI", "-- 조치/변경 히스토리 for WebUI ", 0},
        {"BF_CAPTURE_ID", "VARCHAR2(4000)", "", "ID of AS-IS Capture", "", 0},
        {"AF_CAPTURE_ID", "VARCHAR2(4000)", "", "ID of TO-BE Capture", "", 0},
        {"EXEC_ID", "VARCHAR2(4000)", "", "ID of Execution", "", 0},
        {"EXEC_TYPE", "VARCHAR2(2000)", "", "REVISE_SQL / TUNE_SQL / SQL_PROFILE 등의 조합.", "", 0},
        {"EXEC_DESC", "VARCHAR2(2000)", "", "Description of Execution", "", 0},
        {"CREATED", "VARCHAR2(20)", " DEFAULT TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS')", nullptr, "", 0},
        {"SUBMIT_TYPE", "VARCHAR2(45)", " DEFAULT 'N'", "Tuning 결과(to 개발자)의 Sent 여부", "-- Sent 여부(Y/N) for WebUI ", 0},
        {"TUNE_SQL_HTML", "CLOB", "", "HTML Format of 튜닝된 SQL TEXT", "--  for WebUI ", 0},
    };
    return cols;
}

QString analysisColumnList()
{
    QStringList names;
    for (const AnalysisColumn& c : analysisColumns()) names << QLatin1String(c.name);
    return names.join(QStringLiteral(", "));
}

TableName resolveTableName(const QString& boxText, const QString& repOwner)
{
    const QString name = boxText.trimmed().toUpper();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) return {repOwner, name};
    return {name.left(dot).trimmed(), name.mid(dot + 1).trimmed()};
}

QString checkTableName(const TableName& t)
{
    if (QString msg = repo::checkIdentifier(QStringLiteral("분석테이블 Owner"), t.owner); !msg.isEmpty()) return msg;
    return repo::checkIdentifier(QStringLiteral("분석테이블"), t.table);
}

QString creationTemplate(const QString& tablespace)
{
    QString s = QStringLiteral("CREATE TABLE @MKTAB@  ") + CRLF + QStringLiteral("( ") + CRLF;
    const auto& cols = analysisColumns();
    for (size_t i = 0; i < cols.size(); ++i) {
        const AnalysisColumn& c = cols[i];
        s += QStringLiteral("   ") + QString::fromLatin1(c.name).leftJustified(25) + QLatin1String(c.type)
             + QString::fromUtf8(c.extra) + (i + 1 < cols.size() ? QStringLiteral(",") : QString())
             + QString::fromUtf8(c.remark) + CRLF;
    }
    s += QStringLiteral(") ") + CRLF;
    if (!tablespace.isEmpty()) s += QStringLiteral("TABLESPACE ") + tablespace + CRLF;
    return s;
}

CreationStatements creationStatements(const TableName& t, const QString& repOwner, const QString& tablespace)
{
    CreationStatements st;
    const QString full = t.full();
    st.drop = QStringLiteral("DROP TABLE ") + full + QStringLiteral(" -- PURGE") + CRLF;
    st.create = creationTemplate(tablespace).replace(QStringLiteral("@MKTAB@"), full);

    static const char* const idxCols[] = {"BF_SQL_ID, AF_SQL_ID, BF_TASK, AF_TASK, BF_EXEC, AF_EXEC", "EXEC_ID",
                                          "BF_CAPTURE_ID", "AF_CAPTURE_ID"};
    for (int i = 0; i < 4; ++i) {
        QString ix = QStringLiteral("CREATE INDEX %1_IDX%2 ON %1(%3)").arg(full).arg(i + 1).arg(QLatin1String(idxCols[i]));
        if (!tablespace.isEmpty()) ix += QStringLiteral(" TABLESPACE ") + tablespace;
        st.indexes << ix;
    }

    const QString bar = QStringLiteral("------------------------- ") + CRLF;
    QString cm = QStringLiteral(" ") + CRLF + bar + QStringLiteral("------ comments --------- ") + CRLF + bar;
    cm += QStringLiteral("COMMENT ON TABLE ") + full + QStringLiteral(" IS ")
          + repo::lit(QString::fromUtf8(AnalysisTableComment)) + QStringLiteral(";") + CRLF;
    cm += QStringLiteral(" ") + CRLF;
    for (const AnalysisColumn& c : analysisColumns()) {
        if (!c.comment) continue;
        cm += QStringLiteral("COMMENT ON COLUMN ") + full + QLatin1Char('.') + QLatin1String(c.name) + QStringLiteral(" IS ")
              + repo::lit(QString::fromUtf8(c.comment)) + QStringLiteral(";") + CRLF;
    }
    st.commentSection = cm;

    QString s = QStringLiteral("-- ") + st.drop + QStringLiteral("--;") + CRLF;
    s += st.create + QStringLiteral(";") + CRLF;
    s += QStringLiteral(" ") + CRLF + bar + QStringLiteral("------ INDEX --------- ") + CRLF + bar + CRLF;
    for (const QString& ix : st.indexes) s += ix + QStringLiteral(" ;") + CRLF;
    s += cm;
    const QString o = repOwner;
    const QStringList copy = {
        QStringLiteral("--INSERT INTO ") + o + QLatin1Char('.') + t.table + QStringLiteral(" T"),
        QStringLiteral("-- SELECT"),
        QStringLiteral("--     PRJ_NM, BF_TASK, BF_EXEC, BF_TASK_GB, AF_TASK_GB, BF_SRC, AF_TASK, AF_EXEC, AF_SRC, BF_BDT, BF_SDT, BF_UDT, AF_BDT, AF_SDT, AF_UDT, BF_DBID, BF_DBNAME, BF_INSTNAME, AF_DBID, AF_DBNAME, AF_INSTNAME, TYPE_GB,"),
        QStringLiteral("--     BASE_SQL_ID, BF_SQL_ID, AF_SQL_ID, BF_PLAN_GB, AF_PLAN_GB, BF_PHV, AF_PHV, PLAN_COMP, BF_CNO, AF_CNO, BF_DBUSER, AF_DBUSER, CMD, DO_ID, FORCE_SIGN, SQL_LEN, SQL_TEXT, REVISE_SQL, MODULE, ACTION, BIND_DATA, --BIND_TEXT, "),
        QStringLiteral("--     REVISE_BIND, TM_STOP, BF_EXECS, AF_EXECS, BF_ELAP_TM, AF_ELAP_TM, AF_ELAP_TM_PLAN, ELAP_TM_RATIO, BF_CPU_TM, AF_CPU_TM, CPU_TM_RATIO, BF_WAIT_TM, AF_WAIT_TM, BF_BUFF_GET, AF_BUFF_GET, BUFF_GET_RATIO, AF_BUFF_GET_PLAN,"),
        QStringLiteral("--     BF_DISK_RD, AF_DISK_RD, AF_DISK_RD_PLAN, BF_ROWS, AF_ROWS, BF_HIT_RATIO, AF_HIT_RATIO, BF_ELAP_TM_TOT, AF_ELAP_TM_TOT, BF_CPU_TOT, AF_CPU_TOT, BF_BUFF_GET_TOT, AF_BUFF_GET_TOT, BF_DISK_RD_TOT, AF_DISK_RD_TOT,"),
        QStringLiteral("--     BF_INTER_BYTES, AF_INTER_BYTES, BF_CELL_OFF_ELIG_BYTES, AF_CELL_OFF_ELIG_BYTES, BF_OFF_RET_BYTES, AF_OFF_RET_BYTES, BF_SQL_HASH, BF_PLAN_HASH, AF_PLAN_HASH, BF_PLAN, AF_PLAN, PLAN_CHECK, SAME_PLAN, TUNE_CHECK, EDIT_TRACE,"),
        QStringLiteral("--     TUNE_SQLID, TUNE_PHV, TUNE_EXECS, TUNE_SQL, TUNE_PLAN, TUNE_BIND, EXECUTIONS_T2, ELAP_TIME_T2, CPU_TIME_T2, BUFF_GETS_T2, DISK_READS_T2, OTHER_XML_T2, TUNER, TUNE_TYPE, TUNE_DESC, TUNE_STATUS, TUNE_DT, TUNE_FILE, WEB_URL,"),
        QStringLiteral("--     APPLIER , APPLY_DEPT, APPLY_DT, APPLY_DESC, BF_CAPTURE_ID, AF_CAPTURE_ID, EXEC_ID, EXEC_TYPE, EXEC_DESC, CREATED"),
        QStringLiteral("-- FROM ") + o + QStringLiteral(".QXM$WORK"),
        QStringLiteral("-- ;"),
        QStringLiteral("-- "),
        QStringLiteral("-- DROP TABLE ") + o + QStringLiteral(".QXM$WORK --PURGE"),
        QStringLiteral("--; "),
        QStringLiteral("-- "),
        QStringLiteral("-- RENAME QXM$WORK1 TO QXM$WORK;"),
        QStringLiteral("-- "),
    };
    s += CRLF + copy.join(CRLF) + CRLF;
    st.script = s;
    return st;
}

QStringList commentPieces(const QString& commentSection)
{
    QStringList out;
    for (const QString& p : commentSection.split(QLatin1Char(';')))
        if (!p.trimmed().isEmpty()) out << p;
    return out;
}

} // namespace compare
