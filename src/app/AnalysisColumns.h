#pragma once

// The analysis table (by default QXM$WORK) and the compare row record, in one list: every column of
// the table in table order, with the row record's fields that are no column of it in between. Both the
// record (app::CmpRow) and the compare library's statements are generated from it, so a column is
// added here once and reaches the creation script, the make-data query, the Top SQL script and the
// record together.
//
// X(NAME, TYPE, EXTRA, COMMENT, REMARK, LIST_CUT, PAIRING, RECORD, TUNING, TOP_SQL)
//   NAME      the column (and record field) name
//   TYPE      its type in the creation script; nullptr: a record field only, no column of the table
//   EXTRA     " NOT NULL", a DEFAULT clause or ""
//   COMMENT   the column comment; nullptr: the column has none
//   REMARK    SQL line comment after the definition's comma, or ""
//   LIST_CUT  the list shows only this many leading characters (0: the whole value)
//   PAIRING   what the pairing select of an AS-IS and a TO-BE run gives the column:
//               an expression over T1 (AS-IS) and T2 (TO-BE), the same for either base;
//               "?expr" the expression with an AS-IS base, empty text with a TO-BE one;
//               "@OLD" the AS-IS value marked as the old text, empty text with a TO-BE base;
//               "@BASE" the base statement's SQL_ID; "@CALL" a function call or subquery of its own;
//               "" nothing: the column select works it out
//   RECORD    ROW a text field of app::CmpRow; HEAD a field declared by hand at the head of the
//             record; NONE no field of it
//   TUNING    true: one of the fields the tuning reload clears and reloads
//   TOP_SQL   true: one of the columns of the Top SQL script's candidate select
#define ZV_ANALYSIS_COLUMNS(X) \
    X(PRJ_NM, "VARCHAR2(200)", " NOT NULL", "프로젝트명 :: 기본형태 = \"PRJ_(HOSTNAME)\"", "", 0, "T1.PRJ_NM", ROW, false, true) \
    X(BF_TASK, "VARCHAR2(200)", " NOT NULL", "AS-IS TASK NAME", "", 0, "T1.TASK_NM", ROW, false, true) \
    X(BF_EXEC, "VARCHAR2(200)", " NOT NULL", "AS-IS EXECUTION NAME", "", 0, "T1.EXEC_NM", ROW, false, true) \
    X(BF_TASK_GB, "VARCHAR2(200)", " NOT NULL", "ASIS / TOBE", "", 0, "T1.TASK_GB", ROW, false, true) \
    X(AF_TASK_GB, "VARCHAR2(200)", "", "ASIS / TOBE", "", 0, "T2.TASK_GB", ROW, false, true) \
    X(BF_SRC, "VARCHAR2(20)", " NOT NULL", nullptr, "", 0, "T1.SRC_GB", ROW, false, true) \
    X(AF_TASK, "VARCHAR2(200)", "", "TO-BE TASK NAME", "", 0, "T2.TASK_NM", ROW, false, true) \
    X(AF_EXEC, "VARCHAR2(200)", "", "TO-BE EXECUTION NAME", "", 0, "T2.EXEC_NM", ROW, false, true) \
    X(AF_SRC, "VARCHAR2(20)", "", "CAPTURE SOURCE :: REAL / AWR", "", 0, "T2.SRC_GB", ROW, false, true) \
    X(BF_BDT, "VARCHAR2(20)", " NOT NULL", "AS-IS BASE DateTime", "", 0, "T1.BASE_DT", ROW, false, true) \
    X(BF_SDT, "VARCHAR2(20)", " NOT NULL", "AS-IS SNAPSHOT DateTime", "", 0, "T1.SNAP_DT", ROW, false, true) \
    X(BF_UDT, "VARCHAR2(20)", "", "AS-IS LAST Update DateTime", "", 0, "T1.LAST_UPD", ROW, false, true) \
    X(AF_BDT, "VARCHAR2(20)", "", "TO-BE BASE DateTime", "", 0, "T2.BASE_DT", ROW, false, true) \
    X(AF_SDT, "VARCHAR2(20)", "", "TO-BE SNAPSHOT DateTime", "", 0, "T2.SNAP_DT", ROW, false, true) \
    X(AF_UDT, "VARCHAR2(20)", "", "TO-BE LAST Update DateTime", "", 0, "T2.LAST_UPD", ROW, false, true) \
    X(BF_DBID, "NUMBER", "", nullptr, "", 0, "T1.DBID", ROW, false, true) \
    X(BF_DBNAME, "VARCHAR2(100)", " NOT NULL", nullptr, "", 0, "T1.DBNAME", ROW, false, true) \
    X(BF_INSTNAME, "VARCHAR2(200)", " NOT NULL", nullptr, "", 0, "T1.INSTNAME", ROW, false, true) \
    X(AF_DBID, "NUMBER", "", nullptr, "", 0, "T2.DBID", ROW, false, true) \
    X(AF_DBNAME, "VARCHAR2(100)", "", nullptr, "", 0, "T2.DBNAME", ROW, false, true) \
    X(AF_INSTNAME, "VARCHAR2(200)", "", nullptr, "", 0, "T2.INSTNAME", ROW, false, true) \
    X(TYPE_GB, "VARCHAR2(100)", "", "Replay 수행 방법 :: Kestrun | PL/SQL", "", 0, "DECODE(T2.LG_NO, '-1', 'PL/SQL','Kestrun'||T2.TMP_NUM1)", ROW, false, true) \
    X(BASE_SQL_ID, "VARCHAR2(20)", "", nullptr, "", 0, "@BASE", ROW, false, true) \
    X(BF_SQL_ID, "VARCHAR2(20)", "", nullptr, "", 0, "T1.SQL_ID", HEAD, false, true) \
    X(AF_SQL_ID, "VARCHAR2(20)", "", nullptr, "", 0, "T2.SQL_ID", HEAD, false, true) \
    X(BF_PLAN_GB, "VARCHAR2(100)", "", "AS-IS Plan TYPE : RUNTIME, EXPLAIN", "", 0, "@CALL", ROW, false, true) \
    X(AF_PLAN_GB, "VARCHAR2(100)", "", "TO-BE Plan TYPE : RUNTIME, EXPLAIN", "", 0, "@CALL", ROW, false, true) \
    X(BF_PHV, "NUMBER", " NOT NULL", "AS-IS SQL PLAN_HASH_VALUE (V$SQL.PLAN_HASH_VALUE)", "", 0, "T1.PLAN_HASH_VALUE", HEAD, false, true) \
    X(AF_PHV, "NUMBER", "", "TO-BE SQL PLAN_HASH_VALUE (V$SQL.PLAN_HASH_VALUE)", "", 0, "T2.PLAN_HASH_VALUE", HEAD, false, true) \
    X(PLAN_COMP, "VARCHAR2(10)", "", "Plan 비교 결과 :: 동일(=) 또는 상이 (<>)", "", 0, "", ROW, false, true) \
    X(BF_CNO, "NUMBER", "", "AS-IS SQL Child Number", "", 0, "T1.CNO", HEAD, false, true) \
    X(AF_CNO, "NUMBER", "", "TO-BE SQL Child Number", "", 0, "T2.CNO", HEAD, false, true) \
    X(BF_DBUSER, "VARCHAR2(128)", "", "AS-IS SQL 수행 DBUSER", "", 0, "T1.DBUSER", HEAD, false, true) \
    X(AF_DBUSER, "VARCHAR2(128)", "", "TO-BE SQL 수행 DBUSER", "", 0, "T2.DBUSER", HEAD, false, true) \
    X(CMD, "VARCHAR2(100)", "", "SQL Command Type :: select / update / delete / insert / merge into / ...", "", 0, "T1.CMD", ROW, false, true) \
    X(DO_ID, "VARCHAR2(4000)", "", "APP_ID from /*+ */ from SQL_TEXT", "", 0, "T1.DO_ID", ROW, false, true) \
    X(FORCE_SIGN, "NUMBER", "", "v$sql.force_match_signature", "", 0, "T2.FORCE_SIGN", ROW, false, true) \
    X(SQL_LEN, "NUMBER", "", "Length of SQL Text", "", 0, "T1.SQL_LEN", ROW, false, true) \
    X(SQL_TEXT, "CLOB", "", "SQL FullText", "", 100, "T1.SQL_TEXT", ROW, false, true) \
    X(REVISE_SQL, "CLOB", "", "수정된 SQL TEXT ( tobe에서 Syntax 에러나는 경우 수행가능토록 수정한 SQL TEXT)", "", 30, "@OLD", ROW, true, true) \
    X(MODULE, "VARCHAR2(64)", "", nullptr, "", 0, "T1.MODULE", ROW, false, true) \
    X(ACTION, "VARCHAR2(64)", "", nullptr, "", 0, "T1.ACTION", ROW, false, true) \
    X(BIND_DATA, "RAW(2000)", "", nullptr, "", 0, "T1.BIND_DATA", ROW, false, true) \
    X(BIND_DATA2, nullptr, "", nullptr, "", 0, "", ROW, false, false) \
    X(BIND_TEXT, nullptr, "", nullptr, "", 0, "", ROW, false, false) \
    X(REVISE_BIND, "CLOB", "", "수정된 SQL Bind 값 ( tobe 데이터에 맞게 결과가 나오도록 수정된 SQL Bind 값 )", "", 30, "@OLD", ROW, true, true) \
    X(TM_STOP, "VARCHAR2(200)", "", "Replay 수행 중단 원인 : NA / NOT / MAX_TM / TM_RATIO / BF_ROWS / MAX_ROWS", "", 0, "T2.TM_STOP", ROW, false, true) \
    X(BF_EXECS, "NUMBER", "", "AS-IS SQL Executions Total", "", 0, "T1.EXECUTIONS", ROW, false, true) \
    X(AF_EXECS, "NUMBER", "", "TO-BE SQL Executions Total", "", 0, "T2.EXECUTIONS", ROW, false, true) \
    X(BF_ELAP_TM, "NUMBER", "", "AS-IS Elapsed Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0, "ROUND(T1.ELAPTM_PER_EXEC,1)", ROW, false, true) \
    X(AF_ELAP_TM, "NUMBER", "", "TO-BE Elapsed Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0, "ROUND(T2.ELAPTM_PER_EXEC,1)", ROW, false, true) \
    X(ELAP_TM_RATIO, "NUMBER", "", "Elapsed Time Ratio(배) = TO-BE Elapsed Time / AS-IS Elapsed Time", "", 0, "ROUND(T2.ELAPTM_PER_EXEC/DECODE(T1.ELAPTM_PER_EXEC,0,1,T1.ELAPTM_PER_EXEC),0)", ROW, false, true) \
    X(AF_ELAP_TM_PLAN, "NUMBER", "", "TO-BE Plan Elapsed Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0, "", ROW, false, true) \
    X(BF_CPU_TM, "NUMBER", "", "AS-IS CPU Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0, "ROUND(T1.CPUTM_PER_EXEC,1)", ROW, false, true) \
    X(AF_CPU_TM, "NUMBER", "", "TO-BE CPU Time per Executions ( micro-sec = 1/1,000,000 초 )", "", 0, "ROUND(T2.CPUTM_PER_EXEC,1)", ROW, false, true) \
    X(CPU_TM_RATIO, "NUMBER", "", "CPU Time Ratio(배) = TO-BE CPU Time / AS-IS CPU Time", "", 0, "ROUND(T2.CPUTM_PER_EXEC/DECODE(T1.CPUTM_PER_EXEC,0,1,T1.CPUTM_PER_EXEC),0)", ROW, false, true) \
    X(BF_WAIT_TM, "NUMBER", "", "AS-IS Wait time(Elapsed Time - CPU Time) per Executions ( micro-sec = 1/1,000,000 초 )", "", 0, "ROUND(T1.WAIT_TM_PER_EXEC,1)", ROW, false, true) \
    X(AF_WAIT_TM, "NUMBER", "", "TO-BE Wait time(Elapsed Time - CPU Time) per Executions ( micro-sec = 1/1,000,000 초 )", "", 0, "ROUND(T2.WAIT_TM_PER_EXEC,1)", ROW, false, true) \
    X(BF_BUFF_GET, "NUMBER", "", "AS-IS Buffer Gets per Executions", "", 0, "T1.BUFGETS_PER_EXEC", ROW, false, true) \
    X(AF_BUFF_GET, "NUMBER", "", "TO-BE Buffer Gets per Executions", "", 0, "T2.BUFGETS_PER_EXEC", ROW, false, true) \
    X(BUFF_GET_RATIO, "NUMBER", "", "Buffer Gets Ratio(배) = TO-BE Buffer Gets Time / AS-IS Buffer Gets Time", "", 0, "ROUND(T2.BUFGETS_PER_EXEC/DECODE(T1.BUFGETS_PER_EXEC,0,1,T1.BUFGETS_PER_EXEC),0)", ROW, false, true) \
    X(AF_BUFF_GET_PLAN, "NUMBER", "", "TO-BE Plan Buffer Gets per Executions", "", 0, "", ROW, false, true) \
    X(BF_DISK_RD, "NUMBER", "", "AS-IS Disk Reads per Executions", "", 0, "T1.DISKS_PER_EXEC", ROW, false, true) \
    X(AF_DISK_RD, "NUMBER", "", "TO-BE Disk Reads per Executions", "", 0, "T2.DISKS_PER_EXEC", ROW, false, true) \
    X(AF_DISK_RD_PLAN, "NUMBER", "", "TO-BE Plan Disk Reads per Executions", "", 0, "", ROW, false, true) \
    X(BF_ROWS, "NUMBER", "", "AS-IS Rows processed per Executions", "", 0, "T1.ROWS_PER_EXEC", ROW, false, true) \
    X(AF_ROWS, "NUMBER", "", "TO-BE Rows processed per Executions", "", 0, "T2.ROWS_PER_EXEC", ROW, false, true) \
    X(BF_HIT_RATIO, "NUMBER", "", "AS-IS Buffer Cache Hit Ratio. (배). ", "", 0, "T1.BUF_HIT_RATIO", ROW, false, true) \
    X(AF_HIT_RATIO, "NUMBER", "", "TO-BE Buffer Cache Hit Ratio. (배). ", "", 0, "T2.BUF_HIT_RATIO", ROW, false, true) \
    X(BF_ELAP_TM_TOT, "NUMBER", "", "AS-IS Elapsed Time Total ( micro-sec = 1/1,000,000 초 )", "", 0, "T1.ELAPSED_TIME", ROW, false, true) \
    X(AF_ELAP_TM_TOT, "NUMBER", "", "TO-BE Elapsed Time Total ( micro-sec = 1/1,000,000 초 )", "", 0, "T2.ELAPSED_TIME", ROW, false, true) \
    X(BF_CPU_TOT, "NUMBER", "", "AS-IS CPU Time Total ( micro-sec = 1/1,000,000 초 )", "", 0, "T1.CPU_TIME", ROW, false, true) \
    X(AF_CPU_TOT, "NUMBER", "", "TO-BE CPU Time Total ( micro-sec = 1/1,000,000 초 )", "", 0, "T2.CPU_TIME", ROW, false, true) \
    X(BF_BUFF_GET_TOT, "NUMBER", "", "AS-IS Buffer Gets Total", "", 0, "T1.BUFFER_GETS", ROW, false, true) \
    X(AF_BUFF_GET_TOT, "NUMBER", "", "TO-BE Buffer Gets Total", "", 0, "T2.BUFFER_GETS", ROW, false, true) \
    X(BF_DISK_RD_TOT, "NUMBER", "", "AS-IS Disk Reads Total", "", 0, "T1.DISK_READS", ROW, false, true) \
    X(AF_DISK_RD_TOT, "NUMBER", "", "TO-BE Disk Reads Total", "", 0, "T2.DISK_READS", ROW, false, true) \
    X(BF_INTER_BYTES, "NUMBER", "", nullptr, "", 0, "T1.IO_INTERCONNECT_BYTES", ROW, false, true) \
    X(AF_INTER_BYTES, "NUMBER", "", nullptr, "", 0, "T2.IO_INTERCONNECT_BYTES", ROW, false, true) \
    X(BF_CELL_OFF_ELIG_BYTES, "NUMBER", "", nullptr, "", 0, "T1.IO_CELL_OFFLOAD_ELIGIBLE_BYTES", ROW, false, true) \
    X(AF_CELL_OFF_ELIG_BYTES, "NUMBER", "", nullptr, "", 0, "T2.IO_CELL_OFFLOAD_ELIGIBLE_BYTES", ROW, false, true) \
    X(BF_OFF_RET_BYTES, "NUMBER", "", nullptr, "", 0, "T1.IO_CELL_OFFLOAD_RETURNED_BYTES", ROW, false, true) \
    X(AF_OFF_RET_BYTES, "NUMBER", "", nullptr, "", 0, "T2.IO_CELL_OFFLOAD_RETURNED_BYTES", ROW, false, true) \
    X(BF_SQL_HASH, "VARCHAR2(4000)", "", nullptr, "", 0, "@CALL", NONE, false, true) \
    X(BF_PLAN_HASH, "VARCHAR2(400)", "", "Plan 비교를 위해 필터를 통해 정제된 AS-IS Plan에 대한 HASH VALUE", "", 0, "", NONE, false, true) \
    X(AF_PLAN_HASH, "VARCHAR2(400)", "", "Plan 비교를 위해 필터를 통해 정제된 TO-BE Plan에 대한 HASH VALUE", "", 0, "", NONE, false, true) \
    X(BF_PLAN, "CLOB", "", "Plan 비교를 위해 필터를 통해 정제된 AS-IS Plan", "", 30, "", NONE, false, true) \
    X(AF_PLAN, "CLOB", "", "Plan 비교를 위해 필터를 통해 정제된 TO-BE Plan", "", 30, "", NONE, false, true) \
    X(BF_PLAN_HASH2, "VARCHAR2(400)", "", nullptr, "", 0, "", NONE, false, false) \
    X(BF_EXPLAN_HASH, "VARCHAR2(400)", "", nullptr, "", 0, "", NONE, false, false) \
    X(PLAN_CHECK, "VARCHAR2(10)", "", "AS-IS, TO-BE Plan에 대한 Eye 체크 완료 여부. Y/N", "", 0, "", ROW, false, true) \
    X(SAME_PLAN, "VARCHAR2(10)", "", "AS-IS, TO-BE Plan에 대한 Eye 체크 결과 동일 Plan 여부. Y/N", "", 0, "", ROW, false, true) \
    X(TUNE_CHECK, "VARCHAR2(10)", "", "AS-IS, TO-BE Plan에 대한 Eye 체크 결과 Plan이 상이하여 Tuning 필요한지 여부. Y/N", "", 0, "", ROW, true, true) \
    X(EDIT_TRACE, "VARCHAR2(1000)", "", "qxm$work의 Tuning 관련된 컬럼들이 Update 된 이력이 있는지 여부.", "", 0, "", ROW, true, true) \
    X(TUNE_SQLID, "VARCHAR2(20)", "", "SQL_ID for Tuning SQL ( V$SQL )", "", 0, "", ROW, true, true) \
    X(TUNE_PHV, "NUMBER", "", "Plan Hash Value for Tuning SQL ( V$SQL )", "", 0, "", ROW, true, true) \
    X(TUNE_EXECS, "NUMBER", "", "Executions for Tuning SQL ( V$SQL )", "", 0, "", ROW, true, true) \
    X(TUNE_SQL, "CLOB", "", "SQL FullText for Tuning SQL ( V$SQL )", "", 30, "@OLD", ROW, true, true) \
    X(TUNE_PLAN, "CLOB", "", "Plan for Tuning SQL ( V$SQL_PLAN )", "", 30, "", ROW, true, true) \
    X(TUNE_BIND, "CLOB", "", "SQL Bind Values for Tuning SQL ( V$SQL_BIND_CAPTURE )", "", 30, "@OLD", ROW, true, true) \
    X(EXECUTIONS_T2, "NUMBER", "", "SPARE ( Not currently in use )", "", 0, "", ROW, true, true) \
    X(ELAP_TIME_T2, "NUMBER", "", "Elapsed Time per Executions for Tuning SQL ( micro-sec = 1/1,000,000 초 )", "", 0, "", ROW, true, true) \
    X(CPU_TIME_T2, "NUMBER", "", "CPU Time per Executions for Tuning SQL ( micro-sec = 1/1,000,000 초 )", "", 0, "", ROW, true, true) \
    X(BUFF_GETS_T2, "NUMBER", "", "Buffer Gets per Executions for Tuning SQL", "", 0, "", ROW, true, true) \
    X(DISK_READS_T2, "NUMBER", "", "Disk Reads per Executions for Tuning SQL", "", 0, "", ROW, true, true) \
    X(OTHER_XML_T2, "CLOB", "", "Other XML for Plan for Tuning SQL ", "", 30, "", ROW, true, true) \
    X(TUNER, "VARCHAR2(100)", "", "Tuning Name", "", 0, "", ROW, true, true) \
    X(TUNE_TYPE, "VARCHAR2(1000)", "", "Tuning Type : Hint | Index/Segment | SQL Profile | SQL Modification | Object Statistics | Etc", "", 0, "?T1.TUNE_TYPE", ROW, true, true) \
    X(TUNE_DESC, "CLOB", "", "Tuning Summary", "--VARCHAR2(4000), ", 30, "", ROW, true, true) \
    X(TUNE_STATUS, "VARCHAR2(100)", "", "Tuning Status : N/A|Not Started|In Progress|Completed (*)|Sent|Apply_Pending|Rjected|Applied", "", 0, "", ROW, true, true) \
    X(TUNE_STATUS2, nullptr, "", nullptr, "", 0, "", ROW, true, false) \
    X(TUNE_DT, "VARCHAR2(30)", "", "Tuning Date.", "", 0, "", ROW, true, true) \
    X(TUNE_FILE, "VARCHAR2(1000)", "", "Tuning Report File Name ( including Path )", "", 0, "", ROW, true, true) \
    X(WEB_URL, "VARCHAR2(1000)", "", "Web URL for Updating Repository ", "", 0, "", ROW, true, true) \
    X(APPLIER, "VARCHAR2(100)", "", "Applier for Tuning Result.", "", 0, "", ROW, true, true) \
    X(APPLY_TYPE, "VARCHAR2(45)", " DEFAULT 'N'", "조치여부(Y/N) for WebUI", "-- 조치여부(Y/N) for WebUI ", 0, "", NONE, false, false) \
    X(APPLY_DEPT, "VARCHAR2(100)", "", "Department for Applier for Tuning Result.", "", 0, "", ROW, true, true) \
    X(APPLY_DT, "VARCHAR2(30)", "", "Apply Date for Tuning Result.", "", 0, "", ROW, true, true) \
    X(APPLY_DESC, "CLOB", "", "Feedback from Applier.", "--VARCHAR2(4000) ", 30, "", ROW, true, true) \
    X(CLOSE_TYPE, "VARCHAR2(45)", " DEFAULT 'N'", "확인여부(Y/N) for WebUI", "-- 확인여부(Y/N) for WebUI ", 0, "", NONE, false, false) \
    X(CLOSE_DT, "DATE", "", "확인일자 for WebUI", "-- 확인일자 for WebUI", 0, "", NONE, false, false) \
    X(HISTORY, "VARCHAR2(2000)", "", "조치/변경 히스토리 for WebUI", "-- 조치/변경 히스토리 for WebUI ", 0, "", NONE, false, false) \
    X(BF_CAPTURE_ID, "VARCHAR2(4000)", "", "ID of AS-IS Capture", "", 0, "T1.CAPTURE_ID", HEAD, true, true) \
    X(AF_CAPTURE_ID, "VARCHAR2(4000)", "", "ID of TO-BE Capture", "", 0, "T2.CAPTURE_ID", HEAD, true, true) \
    X(EXEC_ID, "VARCHAR2(4000)", "", "ID of Execution", "", 0, "NVL(T2.EXEC_ID, T1.EXEC_ID)", ROW, true, true) \
    X(EXEC_TYPE, "VARCHAR2(2000)", "", "REVISE_SQL / TUNE_SQL / SQL_PROFILE 등의 조합.", "", 0, "T2.EXEC_TYPE", ROW, true, true) \
    X(EXEC_DESC, "VARCHAR2(2000)", "", "Description of Execution", "", 0, "T2.EXEC_DESC", ROW, true, true) \
    X(CREATED, "VARCHAR2(20)", " DEFAULT TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS')", nullptr, "", 0, "", ROW, true, true) \
    X(SUBMIT_TYPE, "VARCHAR2(45)", " DEFAULT 'N'", "Tuning 결과(to 개발자)의 Sent 여부", "-- Sent 여부(Y/N) for WebUI ", 0, "", NONE, false, false) \
    X(TUNE_SQL_HTML, "CLOB", "", "HTML Format of 튜닝된 SQL TEXT", "--  for WebUI ", 0, "", NONE, false, false) \
    X(TEMP1, nullptr, "", nullptr, "", 0, "", ROW, true, false) \
    X(TEMP2, nullptr, "", nullptr, "", 0, "", ROW, true, false) \
    X(TEMP3, nullptr, "", nullptr, "", 0, "", ROW, true, false) \
    X(TEMP4, nullptr, "", nullptr, "", 0, "", ROW, true, false) \
    X(TEMP5, nullptr, "", nullptr, "", 0, "", ROW, true, false)
