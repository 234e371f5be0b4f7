-- Workload capture: QXMP$CAPTURE (Oracle).
-- This routine has not been run against an Oracle database yet: it is checked here for its form
-- only (header, names, balanced blocks, tables and columns it writes). Try it on a test database
-- first, with i_debug_level 4 (every statement logged into QXM$LOG, nothing executed).
-- The repository owner stands as the schema prefix of every object.
--
-- One run has one SNAP_DT. CAPTURE_SQL inserts the statement rows (AS-IS into QXM$SQL, TO-BE into
-- QXM$SQL_RUN), their plan lines into QXM$SQL_PLAN and their binds into QXM$SQL_BIND;
-- UPDATE_STATS refreshes the statistics of captured rows from the live views.
-- Sources: REAL reads V$SQL, V$SQL_BIND_CAPTURE and V$SQL_PLAN_STATISTICS_ALL (or the three
-- tables of i_src_tabs, copies of those views), over i_dblink when given; AWR reads
-- DBA_HIST_SQLSTAT, DBA_HIST_SNAPSHOT, DBA_HIST_SQLTEXT, DBA_HIST_SQL_PLAN and DBA_HIST_SQLBIND.
-- i_filter1 and i_sqlid_con are conditions beginning with "and" on the source row; the parsing user
-- is PARSING_SCHEMA_NAME on REAL (the V$SQL row) and DBUSER on AWR. i_do_id is an expression over
-- the same row. These three texts enter the statements as written; every other value is bound,
-- names pass DBMS_ASSERT, and the order column and direction come from fixed lists.
-- "[I]" in i_task_nm becomes the instance number of the captured row.
-- Columns that an older release lacks in the source are captured as NULL.
-- Logging (QXM$LOG, autonomous): level 1 start and end, 2 every step, 3 every step with its SQL,
-- 4 as 3 without executing anything.
CREATE OR REPLACE PROCEDURE [user].QXMP$CAPTURE(
    i_run_type      IN VARCHAR2 DEFAULT 'CAPTURE_SQL',
    i_src_gb        IN VARCHAR2 DEFAULT 'REAL',
    i_prj_nm        IN VARCHAR2,
    i_task_nm       IN VARCHAR2,
    i_task_gb       IN VARCHAR2 DEFAULT 'ASIS',
    i_exec_nm       IN VARCHAR2,
    i_owner         IN VARCHAR2,
    i_src_tabs      IN VARCHAR2 DEFAULT NULL,
    i_do_id         IN VARCHAR2 DEFAULT NULL,
    i_filter1       IN VARCHAR2 DEFAULT NULL,
    i_last_act_dt   IN DATE DEFAULT SYSDATE - 7,
    i_begin_dt      IN DATE DEFAULT SYSDATE - 1,
    i_end_dt        IN DATE DEFAULT SYSDATE,
    i_order_by      IN VARCHAR2 DEFAULT 'buffer_gets',
    i_odyDesc       IN VARCHAR2 DEFAULT 'desc',
    i_oby_per_exec  IN BOOLEAN DEFAULT FALSE,
    i_max_rows      IN NUMBER DEFAULT NULL,
    i_upd_execs     IN NUMBER DEFAULT 1000,
    i_sqlid_con     IN VARCHAR2 DEFAULT NULL,
    i_two_run       IN BOOLEAN DEFAULT FALSE,
    i_by_dbuser     IN BOOLEAN DEFAULT FALSE,
    i_dup_prjinfo   IN BOOLEAN DEFAULT FALSE,
    i_dup_iid       IN BOOLEAN DEFAULT FALSE,
    i_use_grp_sqlid IN NUMBER DEFAULT 2,
    i_px_sql        IN BOOLEAN DEFAULT FALSE,
    i_no_phv_zero   IN BOOLEAN DEFAULT TRUE,
    i_dblink        IN VARCHAR2 DEFAULT NULL,
    i_get_explan    IN BOOLEAN DEFAULT FALSE,
    i_dop           IN NUMBER DEFAULT 0,
    i_debug_level   IN NUMBER DEFAULT 1)
IS
    TYPE T_NAMES IS TABLE OF BOOLEAN INDEX BY VARCHAR2(130);
    C_PROC      CONSTANT VARCHAR2(30) := 'QXMP$CAPTURE';
    C_CRLF      CONSTANT VARCHAR2(2) := CHR(13) || CHR(10);
    L_SNAP_DT   VARCHAR2(13) := TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS');
    L_LEVEL     PLS_INTEGER := LEAST(GREATEST(NVL(TRUNC(i_debug_level), 1), 1), 4);
    L_RUN_TYPE  VARCHAR2(30) := UPPER(TRIM(i_run_type));
    L_SRC_GB    VARCHAR2(10) := UPPER(TRIM(i_src_gb));
    L_TASK_GB   VARCHAR2(10) := UPPER(TRIM(i_task_gb));
    L_OWNER     VARCHAR2(200);
    L_TARGET    VARCHAR2(300);
    L_LINK      VARCHAR2(300);
    L_SQL_SRC   VARCHAR2(400);
    L_BIND_SRC  VARCHAR2(400);
    L_PLAN_SRC  VARCHAR2(400);
    L_ORDER_COL VARCHAR2(30);
    L_PER_EXEC  BOOLEAN := NVL(i_oby_per_exec, FALSE);
    L_DIR       VARCHAR2(4);
    L_HINT      VARCHAR2(100);
    L_DBID      NUMBER;
    L_DBNAME    VARCHAR2(30);
    L_INSTID    NUMBER;
    L_INSTNAME  VARCHAR2(30);
    L_BASE_DT   VARCHAR2(13);
    L_STEP      VARCHAR2(100);
    L_SQL       CLOB;
    L_ROWS      NUMBER;
    L_HAVE      T_NAMES;
    L_STAT_ID   VARCHAR2(30);
    L_RESULT    CLOB;

    PROCEDURE LOG_STEP(I_MIN_LEVEL IN PLS_INTEGER, I_CODE IN VARCHAR2, I_MSG IN CLOB DEFAULT NULL) IS
        PRAGMA AUTONOMOUS_TRANSACTION;
    BEGIN
        IF L_LEVEL >= I_MIN_LEVEL THEN
            INSERT INTO [user].QXM$LOG (NM_PROC, SNAP_DT, LOG_DT, EXECODE, ERRMSG)
            VALUES (C_PROC, L_SNAP_DT, TO_CHAR(SYSTIMESTAMP, 'YYMMDD-HH24MISS.FF3'), SUBSTR(I_CODE, 1, 100), I_MSG);
        END IF;
        COMMIT;
    END LOG_STEP;

    -- Columns of a table or view (the source may lack columns of newer releases).
    FUNCTION COLUMNS_OF(I_SRC IN VARCHAR2) RETURN T_NAMES IS
        L_C   INTEGER;
        L_CNT INTEGER;
        L_TAB DBMS_SQL.DESC_TAB;
        L_RES T_NAMES;
    BEGIN
        L_C := DBMS_SQL.OPEN_CURSOR;
        DBMS_SQL.PARSE(L_C, 'SELECT * FROM ' || I_SRC || ' WHERE 1 = 0', DBMS_SQL.NATIVE);
        DBMS_SQL.DESCRIBE_COLUMNS(L_C, L_CNT, L_TAB);
        DBMS_SQL.CLOSE_CURSOR(L_C);
        FOR I IN 1 .. L_CNT LOOP
            L_RES(UPPER(L_TAB(I).COL_NAME)) := TRUE;
        END LOOP;
        RETURN L_RES;
    END COLUMNS_OF;

    -- alias.column when the source has it, else NULL
    FUNCTION COL(I_ALIAS IN VARCHAR2, I_NAME IN VARCHAR2) RETURN VARCHAR2 IS
    BEGIN
        IF L_HAVE.EXISTS(I_NAME) THEN
            RETURN I_ALIAS || '.' || I_NAME;
        END IF;
        RETURN 'NULL';
    END COL;

    -- Runs one statement with the run's values bound by name; returns the rows it touched.
    FUNCTION RUN(I_CODE IN VARCHAR2, I_STMT IN CLOB) RETURN NUMBER IS
        L_C   INTEGER;
        L_N   NUMBER;
        PROCEDURE BIND_IF(I_NAME IN VARCHAR2, I_VALUE IN VARCHAR2) IS
        BEGIN
            IF DBMS_LOB.INSTR(I_STMT, ':' || I_NAME) > 0 THEN
                DBMS_SQL.BIND_VARIABLE(L_C, ':' || I_NAME, I_VALUE);
            END IF;
        END BIND_IF;
        PROCEDURE BIND_DATE(I_NAME IN VARCHAR2, I_VALUE IN DATE) IS
        BEGIN
            IF DBMS_LOB.INSTR(I_STMT, ':' || I_NAME) > 0 THEN
                DBMS_SQL.BIND_VARIABLE(L_C, ':' || I_NAME, I_VALUE);
            END IF;
        END BIND_DATE;
        PROCEDURE BIND_NUM(I_NAME IN VARCHAR2, I_VALUE IN NUMBER) IS
        BEGIN
            IF DBMS_LOB.INSTR(I_STMT, ':' || I_NAME) > 0 THEN
                DBMS_SQL.BIND_VARIABLE(L_C, ':' || I_NAME, I_VALUE);
            END IF;
        END BIND_NUM;
    BEGIN
        L_STEP := I_CODE;
        LOG_STEP(2, I_CODE, CASE WHEN L_LEVEL >= 3 THEN I_STMT END);
        IF L_LEVEL >= 4 THEN
            RETURN 0;
        END IF;
        L_C := DBMS_SQL.OPEN_CURSOR;
        DBMS_SQL.PARSE(L_C, I_STMT, DBMS_SQL.NATIVE);
        BIND_IF('qxm_prj_nm', i_prj_nm);
        BIND_IF('qxm_task_nm', i_task_nm);
        BIND_IF('qxm_task_gb', L_TASK_GB);
        BIND_IF('qxm_exec_nm', i_exec_nm);
        BIND_IF('qxm_src_gb', L_SRC_GB);
        BIND_IF('qxm_snap_dt', L_SNAP_DT);
        BIND_IF('qxm_base_dt', L_BASE_DT);
        BIND_IF('qxm_dbname', L_DBNAME);
        BIND_IF('qxm_instname', L_INSTNAME);
        BIND_IF('qxm_clob_src', L_SQL_SRC);
        BIND_IF('qxm_stat_id', L_STAT_ID);
        BIND_NUM('qxm_dbid', L_DBID);
        BIND_NUM('qxm_instid', L_INSTID);
        BIND_NUM('qxm_max_rows', i_max_rows);
        BIND_NUM('qxm_upd_execs', NVL(i_upd_execs, 1000));
        BIND_DATE('qxm_last_act_dt', i_last_act_dt);
        BIND_DATE('qxm_begin_dt', i_begin_dt);
        BIND_DATE('qxm_end_dt', i_end_dt);
        L_N := DBMS_SQL.EXECUTE(L_C);
        DBMS_SQL.CLOSE_CURSOR(L_C);
        LOG_STEP(2, SUBSTR(I_CODE || ' : ' || L_N || ' rows', 1, 100));
        RETURN L_N;
    EXCEPTION
        WHEN OTHERS THEN
            IF DBMS_SQL.IS_OPEN(L_C) THEN
                DBMS_SQL.CLOSE_CURSOR(L_C);
            END IF;
            RAISE;
    END RUN;

    -- Task name with "[I]" made the instance number of the row
    FUNCTION TASK_EXPR(I_INST IN VARCHAR2) RETURN VARCHAR2 IS
    BEGIN
        RETURN 'REPLACE(:qxm_task_nm, ''[I]'', TO_CHAR(' || I_INST || '))';
    END TASK_EXPR;

    -- Columns written to QXM$SQL and QXM$SQL_RUN alike, in the order of STATEMENT_SELECT
    FUNCTION STATEMENT_COLUMNS RETURN VARCHAR2 IS
    BEGIN
        RETURN 'PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, BASE_DT, SNAP_DT, LAST_UPD, DBID, DBNAME, INSTID, INSTNAME, '
            || 'SQL_ID, PLAN_HASH_VALUE, CNO, CNO_CNT, DBUSER, CAPTURE_ID, EXACT_SIGN, FORCE_SIGN, DO_ID, '
            || 'SQL_ID_GRP, GRP_CNT, GRP_NO, GRP_EXECS, CMD, MODULE, ACTION, SQL_TEXT, SQL_FULLTEXT, SQL_LEN, '
            || 'BIND_DATA, FIRST_LOAD_TIME, LAST_LOAD_TIME, LAST_ACTIVE_TIME, SQL_PROFILE, OPTIMIZER_MODE, '
            || 'OPTIMIZER_COST, PROGRAM_NAME, PROGRAM_ID, PROGRAM_LINE#, IS_OBSOLETE, TYPECHECK_MEM, REMOTE, '
            || 'EXECUTIONS, ELAPSED_TIME, CPU_TIME, BUFFER_GETS, DISK_READS, ROWS_PROCESSED, CLUSTER_WAIT_TIME, '
            || 'USER_IO_WAIT_TIME, CONCURRENCY_WAIT_TIME, APPLICATION_WAIT_TIME, PLSQL_EXEC_TIME, JAVA_EXEC_TIME, '
            || 'PHY_RD_REQ, PHY_RD_BYTES, PHY_WR_REQ, PHY_WR_BYTES, PARSE_CALLS, FETCHES, PX_SERVERS_EXECUTIONS, '
            || 'DIRECT_WRITES, IO_CELL_OFFLOAD_ELIGIBLE_BYTES, IO_INTERCONNECT_BYTES, OPTIMIZED_PHY_READ_REQUESTS, '
            || 'LOCKED_TOTAL, PINNED_TOTAL, IO_CELL_UNCOMPRESSED_BYTES, IO_CELL_OFFLOAD_RETURNED_BYTES, '
            || 'ELAPTM_PER_EXEC, CPUTM_PER_EXEC, WAIT_TM_PER_EXEC, BUFGETS_PER_EXEC, DISKS_PER_EXEC, ROWS_PER_EXEC, '
            || 'CLWAIT_PER_EXEC, IOWAIT_PER_EXEC, CCWAIT_PER_EXEC, APWAIT_PER_EXEC, PLTM_PER_EXEC, JAVATM_PER_EXEC, '
            || 'BUF_HIT_RATIO';
    END STATEMENT_COLUMNS;

    -- The values of STATEMENT_COLUMNS over the grouped row G
    FUNCTION STATEMENT_SELECT RETURN VARCHAR2 IS
        FUNCTION PER_EXEC(I_COL IN VARCHAR2) RETURN VARCHAR2 IS
        BEGIN
            RETURN 'DECODE(NVL(G.EXECUTIONS, 0), 0, 0, ' || I_COL || ' / G.EXECUTIONS)';
        END PER_EXEC;
    BEGIN
        RETURN 'G.PRJ_NM, G.TASK_NM, G.TASK_GB, G.EXEC_NM, G.SRC_GB, :qxm_base_dt, G.SNAP_DT, G.SNAP_DT, :qxm_dbid, '
            || ':qxm_dbname, G.INSTID, :qxm_instname, G.SQL_ID, G.PLAN_HASH_VALUE, G.CNO, G.CNO_CNT, G.DBUSER, '
            || 'G.PRJ_NM||'':''||G.TASK_NM||'':''||G.EXEC_NM||'':''||G.SRC_GB||'':''||G.SNAP_DT||'':''||G.INSTID||'':''||G.SQL_ID||'':''||G.PLAN_HASH_VALUE||'':''||G.CNO||'':''||G.DBUSER, '
            || 'G.EXACT_SIGN, G.FORCE_SIGN, SUBSTR(G.DO_ID, 1, 1000), '
            || 'G.SQL_ID_GRP, G.GRP_CNT, G.GRP_NO, G.GRP_EXECS, G.CMD, G.MODULE, G.ACTION, G.SQL_TEXT, G.SQL_FULLTEXT, '
            || 'G.SQL_LEN, G.BIND_DATA, G.FIRST_LOAD_TIME, G.LAST_LOAD_TIME, G.LAST_ACTIVE_TIME, G.SQL_PROFILE, '
            || 'G.OPTIMIZER_MODE, G.OPTIMIZER_COST, G.PROGRAM_NAME, G.PROGRAM_ID, G.PROGRAM_LINE#, G.IS_OBSOLETE, '
            || 'G.TYPECHECK_MEM, G.REMOTE, G.EXECUTIONS, G.ELAPSED_TIME, G.CPU_TIME, G.BUFFER_GETS, G.DISK_READS, '
            || 'G.ROWS_PROCESSED, G.CLUSTER_WAIT_TIME, G.USER_IO_WAIT_TIME, G.CONCURRENCY_WAIT_TIME, '
            || 'G.APPLICATION_WAIT_TIME, G.PLSQL_EXEC_TIME, G.JAVA_EXEC_TIME, G.PHY_RD_REQ, G.PHY_RD_BYTES, '
            || 'G.PHY_WR_REQ, G.PHY_WR_BYTES, G.PARSE_CALLS, G.FETCHES, G.PX_SERVERS_EXECUTIONS, G.DIRECT_WRITES, '
            || 'G.IO_CELL_OFFLOAD_ELIGIBLE_BYTES, G.IO_INTERCONNECT_BYTES, G.OPTIMIZED_PHY_READ_REQUESTS, '
            || 'G.LOCKED_TOTAL, G.PINNED_TOTAL, G.IO_CELL_UNCOMPRESSED_BYTES, G.IO_CELL_OFFLOAD_RETURNED_BYTES, '
            || PER_EXEC('G.ELAPSED_TIME') || ', ' || PER_EXEC('G.CPU_TIME') || ', '
            || PER_EXEC('(G.ELAPSED_TIME - G.CPU_TIME)') || ', ' || PER_EXEC('G.BUFFER_GETS') || ', '
            || PER_EXEC('G.DISK_READS') || ', ' || PER_EXEC('G.ROWS_PROCESSED') || ', '
            || PER_EXEC('G.CLUSTER_WAIT_TIME') || ', ' || PER_EXEC('G.USER_IO_WAIT_TIME') || ', '
            || PER_EXEC('G.CONCURRENCY_WAIT_TIME') || ', ' || PER_EXEC('G.APPLICATION_WAIT_TIME') || ', '
            || PER_EXEC('G.PLSQL_EXEC_TIME') || ', ' || PER_EXEC('G.JAVA_EXEC_TIME') || ', '
            || 'DECODE(NVL(G.BUFFER_GETS, 0), 0, 100, ROUND((1 - G.DISK_READS / G.BUFFER_GETS) * 100, 2))';
    END STATEMENT_SELECT;

    -- The statement rows of the source as one inner select A, with the columns G reads.
    FUNCTION SOURCE_SELECT RETURN CLOB IS
        L_S     CLOB;
        L_DO_ID VARCHAR2(32767) := NVL(TRIM(i_do_id), 'NULL');
    BEGIN
        IF L_SRC_GB = 'REAL' THEN
            L_HAVE := COLUMNS_OF(L_SQL_SRC);
            L_S := 'SELECT ' || L_HINT || ' ' || TASK_EXPR(':qxm_instid') || ' TASK_NM, :qxm_instid INSTID, '
                || 'S.SQL_ID, S.PLAN_HASH_VALUE, S.CHILD_NUMBER CNO, S.PARSING_SCHEMA_NAME DBUSER, '
                || COL('S', 'EXACT_MATCHING_SIGNATURE') || ' EXACT_SIGN, ' || COL('S', 'FORCE_MATCHING_SIGNATURE') || ' FORCE_SIGN, '
                || '(' || L_DO_ID || ') DO_ID, '
                || 'DECODE(S.COMMAND_TYPE, 2, ''insert'', 3, ''select'', 6, ''update'', 7, ''delete'', 189, ''merge into'', ''other'') CMD, '
                || 'S.MODULE, S.ACTION, SUBSTR(S.SQL_TEXT, 1, 1000) SQL_TEXT, '
                || CASE WHEN L_LINK IS NULL THEN 'S.SQL_FULLTEXT SQL_FULLTEXT, DBMS_LOB.GETLENGTH(S.SQL_FULLTEXT) SQL_LEN, '
                        ELSE 'TO_CLOB(NULL) SQL_FULLTEXT, LENGTH(S.SQL_TEXT) SQL_LEN, ' END
                || COL('S', 'BIND_DATA') || ' BIND_DATA, ' || COL('S', 'FIRST_LOAD_TIME') || ' FIRST_LOAD_TIME, '
                || COL('S', 'LAST_LOAD_TIME') || ' LAST_LOAD_TIME, ' || COL('S', 'LAST_ACTIVE_TIME') || ' LAST_ACTIVE_TIME, '
                || COL('S', 'SQL_PROFILE') || ' SQL_PROFILE, ' || COL('S', 'OPTIMIZER_MODE') || ' OPTIMIZER_MODE, '
                || COL('S', 'OPTIMIZER_COST') || ' OPTIMIZER_COST, ' || COL('S', 'PROGRAM_NAME') || ' PROGRAM_NAME, '
                || COL('S', 'PROGRAM_ID') || ' PROGRAM_ID, ' || COL('S', 'PROGRAM_LINE#') || ' PROGRAM_LINE#, '
                || COL('S', 'IS_OBSOLETE') || ' IS_OBSOLETE, ' || COL('S', 'TYPECHECK_MEM') || ' TYPECHECK_MEM, '
                || COL('S', 'REMOTE') || ' REMOTE, S.EXECUTIONS, S.ELAPSED_TIME, S.CPU_TIME, S.BUFFER_GETS, S.DISK_READS, '
                || 'S.ROWS_PROCESSED, ' || COL('S', 'CLUSTER_WAIT_TIME') || ' CLUSTER_WAIT_TIME, '
                || COL('S', 'USER_IO_WAIT_TIME') || ' USER_IO_WAIT_TIME, ' || COL('S', 'CONCURRENCY_WAIT_TIME') || ' CONCURRENCY_WAIT_TIME, '
                || COL('S', 'APPLICATION_WAIT_TIME') || ' APPLICATION_WAIT_TIME, ' || COL('S', 'PLSQL_EXEC_TIME') || ' PLSQL_EXEC_TIME, '
                || COL('S', 'JAVA_EXEC_TIME') || ' JAVA_EXEC_TIME, ' || COL('S', 'PHYSICAL_READ_REQUESTS') || ' PHY_RD_REQ, '
                || COL('S', 'PHYSICAL_READ_BYTES') || ' PHY_RD_BYTES, ' || COL('S', 'PHYSICAL_WRITE_REQUESTS') || ' PHY_WR_REQ, '
                || COL('S', 'PHYSICAL_WRITE_BYTES') || ' PHY_WR_BYTES, ' || COL('S', 'PARSE_CALLS') || ' PARSE_CALLS, '
                || COL('S', 'FETCHES') || ' FETCHES, ' || COL('S', 'PX_SERVERS_EXECUTIONS') || ' PX_SERVERS_EXECUTIONS, '
                || COL('S', 'DIRECT_WRITES') || ' DIRECT_WRITES, ' || COL('S', 'IO_CELL_OFFLOAD_ELIGIBLE_BYTES') || ' IO_CELL_OFFLOAD_ELIGIBLE_BYTES, '
                || COL('S', 'IO_INTERCONNECT_BYTES') || ' IO_INTERCONNECT_BYTES, ' || COL('S', 'OPTIMIZED_PHY_READ_REQUESTS') || ' OPTIMIZED_PHY_READ_REQUESTS, '
                || COL('S', 'LOCKED_TOTAL') || ' LOCKED_TOTAL, ' || COL('S', 'PINNED_TOTAL') || ' PINNED_TOTAL, '
                || COL('S', 'IO_CELL_UNCOMPRESSED_BYTES') || ' IO_CELL_UNCOMPRESSED_BYTES, '
                || COL('S', 'IO_CELL_OFFLOAD_RETURNED_BYTES') || ' IO_CELL_OFFLOAD_RETURNED_BYTES' || C_CRLF
                || '  FROM ' || L_SQL_SRC || ' S' || C_CRLF
                || ' WHERE S.LAST_ACTIVE_TIME >= :qxm_last_act_dt' || C_CRLF
                || '   AND S.COMMAND_TYPE IN (2, 3, 6, 7, 189)' || C_CRLF
                || '   AND NVL(S.MODULE, ''-'') <> ''' || C_PROC || '''' || C_CRLF;
        ELSE
            L_HAVE := COLUMNS_OF('DBA_HIST_SQLSTAT' || L_LINK);
            L_S := 'SELECT ' || L_HINT || ' ' || TASK_EXPR('Q.INSTANCE_NUMBER') || ' TASK_NM, '
                || 'Q.INSTANCE_NUMBER INSTID, Q.SQL_ID, Q.PLAN_HASH_VALUE, 0 CNO, Q.PARSING_SCHEMA_NAME DBUSER, '
                || 'TO_NUMBER(NULL) EXACT_SIGN, MAX(Q.FORCE_MATCHING_SIGNATURE) FORCE_SIGN, '
                || 'MAX(Q.MODULE) MODULE, MAX(Q.ACTION) ACTION, '
                || 'HEXTORAW(NULL) BIND_DATA, TO_CHAR(NULL) FIRST_LOAD_TIME, TO_CHAR(NULL) LAST_LOAD_TIME, '
                || 'MAX(CAST(SN.END_INTERVAL_TIME AS DATE)) LAST_ACTIVE_TIME, MAX(Q.SQL_PROFILE) SQL_PROFILE, '
                || 'MAX(Q.OPTIMIZER_MODE) OPTIMIZER_MODE, MAX(Q.OPTIMIZER_COST) OPTIMIZER_COST, TO_CHAR(NULL) PROGRAM_NAME, '
                || 'TO_NUMBER(NULL) PROGRAM_ID, TO_NUMBER(NULL) PROGRAM_LINE#, TO_CHAR(NULL) IS_OBSOLETE, '
                || 'TO_NUMBER(NULL) TYPECHECK_MEM, TO_CHAR(NULL) REMOTE, '
                || 'SUM(Q.EXECUTIONS_DELTA) EXECUTIONS, SUM(Q.ELAPSED_TIME_DELTA) ELAPSED_TIME, SUM(Q.CPU_TIME_DELTA) CPU_TIME, '
                || 'SUM(Q.BUFFER_GETS_DELTA) BUFFER_GETS, SUM(Q.DISK_READS_DELTA) DISK_READS, '
                || 'SUM(Q.ROWS_PROCESSED_DELTA) ROWS_PROCESSED, SUM(Q.CLWAIT_DELTA) CLUSTER_WAIT_TIME, '
                || 'SUM(Q.IOWAIT_DELTA) USER_IO_WAIT_TIME, SUM(Q.CCWAIT_DELTA) CONCURRENCY_WAIT_TIME, '
                || 'SUM(Q.APWAIT_DELTA) APPLICATION_WAIT_TIME, SUM(Q.PLSEXEC_TIME_DELTA) PLSQL_EXEC_TIME, '
                || 'SUM(Q.JAVEXEC_TIME_DELTA) JAVA_EXEC_TIME, '
                || 'SUM(' || COL('Q', 'PHYSICAL_READ_REQUESTS_DELTA') || ') PHY_RD_REQ, '
                || 'SUM(' || COL('Q', 'PHYSICAL_READ_BYTES_DELTA') || ') PHY_RD_BYTES, '
                || 'SUM(' || COL('Q', 'PHYSICAL_WRITE_REQUESTS_DELTA') || ') PHY_WR_REQ, '
                || 'SUM(' || COL('Q', 'PHYSICAL_WRITE_BYTES_DELTA') || ') PHY_WR_BYTES, '
                || 'SUM(Q.PARSE_CALLS_DELTA) PARSE_CALLS, SUM(Q.FETCHES_DELTA) FETCHES, '
                || 'SUM(Q.PX_SERVERS_EXECS_DELTA) PX_SERVERS_EXECUTIONS, SUM(Q.DIRECT_WRITES_DELTA) DIRECT_WRITES, '
                || 'SUM(' || COL('Q', 'IO_OFFLOAD_ELIG_BYTES_DELTA') || ') IO_CELL_OFFLOAD_ELIGIBLE_BYTES, '
                || 'SUM(' || COL('Q', 'IO_INTERCONNECT_BYTES_DELTA') || ') IO_INTERCONNECT_BYTES, '
                || 'SUM(' || COL('Q', 'OPTIMIZED_PHYSICAL_READS_DELTA') || ') OPTIMIZED_PHY_READ_REQUESTS, '
                || 'TO_NUMBER(NULL) LOCKED_TOTAL, TO_NUMBER(NULL) PINNED_TOTAL, '
                || 'SUM(' || COL('Q', 'CELL_UNCOMPRESSED_BYTES_DELTA') || ') IO_CELL_UNCOMPRESSED_BYTES, '
                || 'SUM(' || COL('Q', 'IO_OFFLOAD_RETURN_BYTES_DELTA') || ') IO_CELL_OFFLOAD_RETURNED_BYTES' || C_CRLF
                || '  FROM DBA_HIST_SQLSTAT' || L_LINK || ' Q, DBA_HIST_SNAPSHOT' || L_LINK || ' SN' || C_CRLF
                || ' WHERE SN.SNAP_ID = Q.SNAP_ID AND SN.DBID = Q.DBID AND SN.INSTANCE_NUMBER = Q.INSTANCE_NUMBER' || C_CRLF
                || '   AND SN.BEGIN_INTERVAL_TIME >= :qxm_begin_dt AND SN.BEGIN_INTERVAL_TIME <= :qxm_end_dt' || C_CRLF
                || '   AND Q.DBID = :qxm_dbid' || C_CRLF
                || ' GROUP BY Q.INSTANCE_NUMBER, Q.SQL_ID, Q.PLAN_HASH_VALUE, Q.PARSING_SCHEMA_NAME) S,' || C_CRLF
                || '       DBA_HIST_SQLTEXT' || L_LINK || ' X' || C_CRLF
                || ' WHERE X.DBID = :qxm_dbid AND X.SQL_ID = S.SQL_ID' || C_CRLF
                || '   AND X.COMMAND_TYPE IN (2, 3, 6, 7, 189)) S' || C_CRLF
                || ' WHERE 1 = 1' || C_CRLF;
            -- One row per statement with its text (the filter and the DO_ID see DBUSER, SQL_TEXT, ...)
            L_S := 'SELECT S.*, (' || L_DO_ID || ') DO_ID FROM (SELECT * FROM (SELECT S.*, '
                || 'DECODE(X.COMMAND_TYPE, 2, ''insert'', 3, ''select'', 6, ''update'', 7, ''delete'', 189, ''merge into'', ''other'') CMD, '
                || CASE WHEN L_LINK IS NULL
                        THEN 'DBMS_LOB.SUBSTR(X.SQL_TEXT, 1000, 1) SQL_TEXT, X.SQL_TEXT SQL_FULLTEXT, DBMS_LOB.GETLENGTH(X.SQL_TEXT) SQL_LEN '
                        ELSE 'TO_CHAR(NULL) SQL_TEXT, TO_CLOB(NULL) SQL_FULLTEXT, TO_NUMBER(NULL) SQL_LEN ' END
                || 'FROM (' || L_S;
        END IF;
        IF i_no_phv_zero THEN
            L_S := L_S || '   AND S.PLAN_HASH_VALUE <> 0' || C_CRLF;
        END IF;
        IF NOT NVL(i_px_sql, FALSE) AND (L_SRC_GB = 'AWR' OR L_HAVE.EXISTS('PX_SERVERS_EXECUTIONS')) THEN
            L_S := L_S || '   AND NVL(S.PX_SERVERS_EXECUTIONS, 0) = 0' || C_CRLF;
        END IF;
        IF TRIM(i_filter1) IS NOT NULL THEN
            L_S := L_S || '   ' || i_filter1 || C_CRLF;
        END IF;
        IF TRIM(i_sqlid_con) IS NOT NULL THEN
            L_S := L_S || '   ' || i_sqlid_con || C_CRLF;
        END IF;
        IF L_SRC_GB = 'AWR' THEN
            L_S := L_S || ') S';
        END IF;
        RETURN L_S;
    END SOURCE_SELECT;

    FUNCTION ORDER_VALUE(I_ALIAS IN VARCHAR2) RETURN VARCHAR2 IS
    BEGIN
        IF L_PER_EXEC THEN
            RETURN 'DECODE(NVL(' || I_ALIAS || '.EXECUTIONS, 0), 0, 0, ' || I_ALIAS || '.' || L_ORDER_COL
                || ' / ' || I_ALIAS || '.EXECUTIONS)';
        END IF;
        RETURN 'NVL(' || I_ALIAS || '.' || L_ORDER_COL || ', 0)';
    END ORDER_VALUE;

    -- Literal grouping key over A
    FUNCTION GROUP_KEY RETURN VARCHAR2 IS
    BEGIN
        IF i_use_grp_sqlid = 0 THEN
            RETURN 'NVL(NULLIF(TO_CHAR(A.FORCE_SIGN), ''0''), A.SQL_ID)';
        ELSIF i_use_grp_sqlid = 1 THEN
            IF L_LINK IS NOT NULL OR L_SRC_GB = 'AWR' THEN
                RETURN 'REGEXP_REPLACE(REGEXP_REPLACE(A.SQL_TEXT, ''''''[^'''']*''''|([^A-Za-z0-9_$#:])[0-9]+(\.[0-9]+)?'', ''\1:v''), ''[[:space:]]+'', '' '')';
            END IF;
            RETURN 'RAWTOHEX(DBMS_CRYPTO.HASH(REGEXP_REPLACE(REGEXP_REPLACE('
                || 'SUBSTR(A.SQL_FULLTEXT, GREATEST(DBMS_LOB.GETLENGTH(A.SQL_FULLTEXT) - 3999, 1)), '
                || '''''''[^'''']*''''|([^A-Za-z0-9_$#:])[0-9]+(\.[0-9]+)?'', ''\1:v''), ''[[:space:]]+'', '' ''), 2))';
        END IF;
        RETURN 'A.SQL_ID || '':'' || A.PLAN_HASH_VALUE || '':'' || A.DBUSER';
    END GROUP_KEY;

    PROCEDURE CAPTURE_STATEMENTS IS
        L_DUP VARCHAR2(2000);
    BEGIN
        L_DUP := 'SELECT 1 FROM ' || L_TARGET || ' T WHERE T.SQL_ID = G.SQL_ID AND T.PLAN_HASH_VALUE = G.PLAN_HASH_VALUE'
            || ' AND T.TASK_GB = :qxm_task_gb AND T.SRC_GB = :qxm_src_gb';
        IF NVL(i_by_dbuser, FALSE) THEN
            L_DUP := L_DUP || ' AND T.DBUSER = G.DBUSER';
        END IF;
        IF NVL(i_dup_prjinfo, FALSE) THEN
            L_DUP := L_DUP || ' AND T.PRJ_NM = G.PRJ_NM AND T.TASK_NM = G.TASK_NM AND T.EXEC_NM = G.EXEC_NM';
        END IF;
        IF NVL(i_dup_iid, FALSE) THEN
            L_DUP := L_DUP || ' AND T.DBID = :qxm_dbid AND T.INSTID = G.INSTID';
        END IF;

        L_SQL := 'INSERT INTO ' || L_TARGET || ' (' || STATEMENT_COLUMNS || ')' || C_CRLF
            || 'SELECT ' || STATEMENT_SELECT || C_CRLF
            || '  FROM (SELECT G.* FROM (' || C_CRLF
            || '    SELECT B.*, :qxm_prj_nm PRJ_NM, :qxm_task_gb TASK_GB, :qxm_exec_nm EXEC_NM, :qxm_src_gb SRC_GB, '
            || ':qxm_snap_dt SNAP_DT,' || C_CRLF
            || '           ROW_NUMBER() OVER (PARTITION BY B.GRP_KEY ORDER BY B.ORD_VAL DESC, B.SQL_ID) GRP_NO,' || C_CRLF
            || '           COUNT(*) OVER (PARTITION BY B.GRP_KEY) GRP_CNT,' || C_CRLF
            || '           SUM(B.EXECUTIONS) OVER (PARTITION BY B.GRP_KEY) GRP_EXECS,' || C_CRLF
            || '           FIRST_VALUE(B.SQL_ID) OVER (PARTITION BY B.GRP_KEY ORDER BY B.ORD_VAL DESC, B.SQL_ID) SQL_ID_GRP' || C_CRLF
            || '      FROM (SELECT A.*, ' || GROUP_KEY || ' GRP_KEY, ' || ORDER_VALUE('A') || ' ORD_VAL,' || C_CRLF
            || '                   ROW_NUMBER() OVER (PARTITION BY A.SQL_ID, A.PLAN_HASH_VALUE'
            || CASE WHEN NVL(i_by_dbuser, FALSE) THEN ', A.DBUSER' END
            || ' ORDER BY ' || ORDER_VALUE('A') || ' DESC, A.CNO) CNO_RN,' || C_CRLF
            || '                   COUNT(*) OVER (PARTITION BY A.SQL_ID, A.PLAN_HASH_VALUE'
            || CASE WHEN NVL(i_by_dbuser, FALSE) THEN ', A.DBUSER' END || ') CNO_CNT' || C_CRLF
            || '              FROM (' || SOURCE_SELECT || ') A) B' || C_CRLF
            || '     WHERE B.CNO_RN = 1) G' || C_CRLF
            || '     WHERE G.GRP_NO = 1' || C_CRLF
            || '       AND NOT EXISTS (' || L_DUP || ')' || C_CRLF
            || '     ORDER BY G.ORD_VAL ' || L_DIR || ') G' || C_CRLF
            || CASE WHEN i_max_rows IS NOT NULL AND i_max_rows > 0 THEN ' WHERE ROWNUM <= :qxm_max_rows' END;
        L_ROWS := RUN('CAPTURE SQL', L_SQL);

        IF L_LINK IS NOT NULL THEN
            -- The full texts over the link, in pieces
            L_SQL := 'UPDATE ' || L_TARGET || ' T SET T.SQL_FULLTEXT = ' || L_OWNER || '.QXMF$GET_CLOB(:qxm_clob_src, T.SQL_ID, '
                || CASE WHEN L_SRC_GB = 'REAL' THEN 'T.CNO' ELSE 'NULL' END || ', '
                || CASE WHEN L_SRC_GB = 'REAL' THEN '''SQL_FULLTEXT''' ELSE '''SQL_TEXT''' END || ')'
                || ' WHERE T.SNAP_DT = :qxm_snap_dt AND T.PRJ_NM = :qxm_prj_nm AND T.EXEC_NM = :qxm_exec_nm'
                || ' AND T.TASK_GB = :qxm_task_gb';
            IF L_SRC_GB = 'AWR' THEN
                L_SQL_SRC := 'DBA_HIST_SQLTEXT' || L_LINK;
            END IF;
            L_ROWS := RUN('GET FULLTEXT', L_SQL);
            L_SQL := 'UPDATE ' || L_TARGET || ' T SET T.SQL_LEN = DBMS_LOB.GETLENGTH(T.SQL_FULLTEXT),'
                || ' T.SQL_TEXT = NVL(T.SQL_TEXT, DBMS_LOB.SUBSTR(T.SQL_FULLTEXT, 1000, 1))'
                || ' WHERE T.SNAP_DT = :qxm_snap_dt AND T.PRJ_NM = :qxm_prj_nm AND T.EXEC_NM = :qxm_exec_nm'
                || ' AND T.TASK_GB = :qxm_task_gb';
            L_ROWS := RUN('SET SQL_LEN', L_SQL);
        END IF;
    END CAPTURE_STATEMENTS;

    -- Plan lines of the run's statements that have none yet; I_SRC a plan view or table.
    PROCEDURE CAPTURE_PLANS(I_CODE IN VARCHAR2, I_SRC IN VARCHAR2, I_AWR IN BOOLEAN) IS
        L_STAT BOOLEAN;
    BEGIN
        L_HAVE := COLUMNS_OF(I_SRC);
        L_STAT := L_HAVE.EXISTS('LAST_STARTS');
        L_SQL := 'INSERT INTO ' || L_OWNER || '.QXM$SQL_PLAN (PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, PLAN_GB, SNAP_DT, '
            || 'TIMESTAMP, DBID, INSTID, INSTNAME, SQL_ID, PLAN_HASH_VALUE, CHILD_NUMBER, CNO_CNT, DBUSER, '
            || 'RETM_MS, BGETS, DSK_RD, OUT_ROWS, ID, PARENT_ID, OPERATION, OPTIONS, OBJECT_NODE, OBJECT_OWNER, '
            || 'OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, OBJECT#, OPTIMIZER, SEARCH_COLUMNS, DEPTH, POSITION, COST, '
            || 'CARDINALITY, BYTES, OTHER_TAG, PARTITION_START, PARTITION_STOP, PARTITION_ID, DISTRIBUTION, CPU_COST, '
            || 'IO_COST, TEMP_SPACE, ALL_PRED, ACCESS_PREDICATES, FILTER_PREDICATES, PROJECTION, TIME, QBLOCK_NAME, '
            || 'REMARKS, OTHER_XML, EXECUTIONS, LAST_STARTS, STARTS, LAST_OUTPUT_ROWS, OUTPUT_ROWS, '
            || 'LAST_CR_BUFFER_GETS, CR_BUFFER_GETS, LAST_CU_BUFFER_GETS, CU_BUFFER_GETS, LAST_DISK_READS, '
            || 'DISK_READS, LAST_DISK_WRITES, DISK_WRITES, LAST_ELAPSED_TIME, ELAPSED_TIME, POLICY, '
            || 'ESTIMATED_OPTIMAL_SIZE, ESTIMATED_ONEPASS_SIZE, LAST_MEMORY_USED, LAST_EXECUTION, LAST_DEGREE, '
            || 'TOTAL_EXECUTIONS, OPTIMAL_EXECUTIONS, ONEPASS_EXECUTIONS, MULTIPASSES_EXECUTIONS, ACTIVE_TIME, '
            || 'MAX_TEMPSEG_SIZE, LAST_TEMPSEG_SIZE, CAPTURE_ID, EXEC_ID)' || C_CRLF
            || 'SELECT Q.PRJ_NM, Q.TASK_NM, Q.TASK_GB, Q.EXEC_NM, Q.SRC_GB, ''RUNTIME'', Q.SNAP_DT, '
            || COL('P', 'TIMESTAMP') || ', Q.DBID, Q.INSTID, Q.INSTNAME, Q.SQL_ID, Q.PLAN_HASH_VALUE, Q.CNO, Q.CNO_CNT, Q.DBUSER, '
            || 'ROUND(' || COL('P', 'LAST_ELAPSED_TIME') || ' / 1000, 3), '
            || COL('P', 'LAST_CR_BUFFER_GETS') || ' + NVL(' || COL('P', 'LAST_CU_BUFFER_GETS') || ', 0), '
            || COL('P', 'LAST_DISK_READS') || ', ' || COL('P', 'LAST_OUTPUT_ROWS') || ', '
            || 'P.ID, P.PARENT_ID, P.OPERATION, P.OPTIONS, P.OBJECT_NODE, P.OBJECT_OWNER, P.OBJECT_NAME, '
            || COL('P', 'OBJECT_ALIAS') || ', ' || COL('P', 'OBJECT_TYPE') || ', ' || COL('P', 'OBJECT#') || ', '
            || 'P.OPTIMIZER, P.SEARCH_COLUMNS, P.DEPTH, P.POSITION, P.COST, P.CARDINALITY, P.BYTES, P.OTHER_TAG, '
            || 'P.PARTITION_START, P.PARTITION_STOP, P.PARTITION_ID, P.DISTRIBUTION, P.CPU_COST, P.IO_COST, P.TEMP_SPACE, '
            || 'DECODE(P.ACCESS_PREDICATES, NULL, NULL, ''access('' || SUBSTR(P.ACCESS_PREDICATES, 1, 1980) || '') '') '
            || '|| DECODE(P.FILTER_PREDICATES, NULL, NULL, ''filter('' || SUBSTR(P.FILTER_PREDICATES, 1, 1980) || '')''), '
            || 'P.ACCESS_PREDICATES, P.FILTER_PREDICATES, P.PROJECTION, P.TIME, P.QBLOCK_NAME, ' || COL('P', 'REMARKS') || ', '
            || CASE WHEN L_LINK IS NULL THEN COL('P', 'OTHER_XML') ELSE 'TO_CLOB(NULL)' END || ', '
            || COL('P', 'EXECUTIONS') || ', ' || COL('P', 'LAST_STARTS') || ', ' || COL('P', 'STARTS') || ', '
            || COL('P', 'LAST_OUTPUT_ROWS') || ', ' || COL('P', 'OUTPUT_ROWS') || ', '
            || COL('P', 'LAST_CR_BUFFER_GETS') || ', ' || COL('P', 'CR_BUFFER_GETS') || ', '
            || COL('P', 'LAST_CU_BUFFER_GETS') || ', ' || COL('P', 'CU_BUFFER_GETS') || ', '
            || COL('P', 'LAST_DISK_READS') || ', ' || COL('P', 'DISK_READS') || ', '
            || COL('P', 'LAST_DISK_WRITES') || ', ' || COL('P', 'DISK_WRITES') || ', '
            || COL('P', 'LAST_ELAPSED_TIME') || ', ' || COL('P', 'ELAPSED_TIME') || ', ' || COL('P', 'POLICY') || ', '
            || COL('P', 'ESTIMATED_OPTIMAL_SIZE') || ', ' || COL('P', 'ESTIMATED_ONEPASS_SIZE') || ', '
            || COL('P', 'LAST_MEMORY_USED') || ', ' || COL('P', 'LAST_EXECUTION') || ', ' || COL('P', 'LAST_DEGREE') || ', '
            || COL('P', 'TOTAL_EXECUTIONS') || ', ' || COL('P', 'OPTIMAL_EXECUTIONS') || ', '
            || COL('P', 'ONEPASS_EXECUTIONS') || ', ' || COL('P', 'MULTIPASSES_EXECUTIONS') || ', '
            || COL('P', 'ACTIVE_TIME') || ', ' || COL('P', 'MAX_TEMPSEG_SIZE') || ', ' || COL('P', 'LAST_TEMPSEG_SIZE') || ', '
            || 'Q.CAPTURE_ID, Q.EXEC_ID' || C_CRLF
            || '  FROM ' || L_TARGET || ' Q, ' || I_SRC || ' P' || C_CRLF
            || ' WHERE Q.SNAP_DT = :qxm_snap_dt AND Q.PRJ_NM = :qxm_prj_nm AND Q.EXEC_NM = :qxm_exec_nm'
            || ' AND Q.TASK_GB = :qxm_task_gb' || C_CRLF
            || '   AND P.SQL_ID = Q.SQL_ID AND P.PLAN_HASH_VALUE = Q.PLAN_HASH_VALUE' || C_CRLF
            || CASE WHEN I_AWR THEN '   AND P.DBID = Q.DBID' ELSE '   AND P.CHILD_NUMBER = Q.CNO' END || C_CRLF
            || '   AND NOT EXISTS (SELECT 1 FROM ' || L_OWNER || '.QXM$SQL_PLAN X WHERE X.CAPTURE_ID = Q.CAPTURE_ID'
            || ' AND X.TASK_GB = Q.TASK_GB)';
        L_ROWS := RUN(I_CODE, L_SQL);
    END CAPTURE_PLANS;

    PROCEDURE CAPTURE_BINDS(I_SRC IN VARCHAR2, I_AWR IN BOOLEAN) IS
    BEGIN
        L_SQL := 'INSERT INTO ' || L_OWNER || '.QXM$SQL_BIND (PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, SNAP_DT, DBID, '
            || 'INSTID, SQL_ID, PLAN_HASH_VALUE, CNO, DBUSER, NAME, POSITION, DUP_POSITION, DATATYPE_STRING, '
            || 'CHARACTER_SID, PRECISION, SCALE, MAX_LENGTH, WAS_CAPTURED, LAST_CAPTURED, VALUE_STRING, CAPTURE_ID, EXEC_ID)' || C_CRLF
            || 'SELECT Q.PRJ_NM, Q.TASK_NM, Q.TASK_GB, Q.EXEC_NM, Q.SRC_GB, Q.SNAP_DT, Q.DBID, Q.INSTID, Q.SQL_ID, '
            || 'Q.PLAN_HASH_VALUE, Q.CNO, Q.DBUSER, B.NAME, B.POSITION, B.DUP_POSITION, B.DATATYPE_STRING, '
            || 'B.CHARACTER_SID, B.PRECISION, B.SCALE, B.MAX_LENGTH, B.WAS_CAPTURED, B.LAST_CAPTURED, '
            || 'SUBSTR(B.VALUE_STRING, 1, 4000), Q.CAPTURE_ID, Q.EXEC_ID' || C_CRLF
            || '  FROM ' || L_TARGET || ' Q, ' || I_SRC || ' B' || C_CRLF
            || ' WHERE Q.SNAP_DT = :qxm_snap_dt AND Q.PRJ_NM = :qxm_prj_nm AND Q.EXEC_NM = :qxm_exec_nm'
            || ' AND Q.TASK_GB = :qxm_task_gb' || C_CRLF
            || '   AND B.SQL_ID = Q.SQL_ID' || C_CRLF
            || CASE WHEN I_AWR THEN '   AND B.DBID = Q.DBID AND B.INSTANCE_NUMBER = Q.INSTID AND B.SNAP_ID = (SELECT MAX(Z.SNAP_ID) FROM ' || I_SRC
                                    || ' Z WHERE Z.DBID = Q.DBID AND Z.INSTANCE_NUMBER = Q.INSTID AND Z.SQL_ID = Q.SQL_ID)'
                    ELSE '   AND B.CHILD_NUMBER = Q.CNO' END;
        L_ROWS := RUN('CAPTURE BIND', L_SQL);
    END CAPTURE_BINDS;

    -- Explain plans for statements still without plan lines (not over a link)
    PROCEDURE CAPTURE_EXPLAINS IS
        TYPE T_CUR IS REF CURSOR;
        L_CUR   T_CUR;
        L_CID   VARCHAR2(1000);
        L_USER  VARCHAR2(128);
        L_TEXT  CLOB;
    BEGIN
        L_STEP := 'CAPTURE EXPLAIN';
        LOG_STEP(2, L_STEP);
        IF L_LEVEL >= 4 THEN
            RETURN;
        END IF;
        OPEN L_CUR FOR 'SELECT Q.CAPTURE_ID, Q.DBUSER, Q.SQL_FULLTEXT FROM ' || L_TARGET || ' Q'
            || ' WHERE Q.SNAP_DT = :1 AND Q.PRJ_NM = :2 AND Q.EXEC_NM = :3 AND Q.TASK_GB = :4'
            || ' AND NOT EXISTS (SELECT 1 FROM ' || L_OWNER || '.QXM$SQL_PLAN X WHERE X.CAPTURE_ID = Q.CAPTURE_ID'
            || ' AND X.TASK_GB = Q.TASK_GB)'
            USING L_SNAP_DT, i_prj_nm, i_exec_nm, L_TASK_GB;
        LOOP
            FETCH L_CUR INTO L_CID, L_USER, L_TEXT;
            EXIT WHEN L_CUR%NOTFOUND;
            L_STAT_ID := 'QXMC' || TO_CHAR(SYSTIMESTAMP, 'YYMMDDHH24MISSFF6');
            -- The plan function is created after this procedure, so it is reached through dynamic SQL.
            EXECUTE IMMEDIATE 'BEGIN :r := ' || L_OWNER || '.QXMF$GETPLAN(''PLAN_TABLE'', :u, :s, NULL, :t, NULL, '
                || '''SYS.PLAN_TABLE$'', NULL, NULL, NULL, ''TRUE''); END;'
                USING OUT L_RESULT, L_USER, L_STAT_ID, L_TEXT;
            IF L_RESULT IS NOT NULL AND DBMS_LOB.SUBSTR(L_RESULT, 5, 1) = 'ERROR' THEN
                LOG_STEP(2, 'EXPLAIN FAILED', L_CID || C_CRLF || L_RESULT);
            ELSE
                EXECUTE IMMEDIATE 'INSERT INTO ' || L_OWNER || '.QXM$SQL_PLAN (PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, '
                    || 'PLAN_GB, SNAP_DT, TIMESTAMP, DBID, INSTID, INSTNAME, SQL_ID, PLAN_HASH_VALUE, CHILD_NUMBER, DBUSER, '
                    || 'ID, PARENT_ID, OPERATION, OPTIONS, OBJECT_NODE, OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, '
                    || 'OPTIMIZER, SEARCH_COLUMNS, DEPTH, POSITION, COST, CARDINALITY, BYTES, OTHER_TAG, PARTITION_START, '
                    || 'PARTITION_STOP, PARTITION_ID, DISTRIBUTION, CPU_COST, IO_COST, TEMP_SPACE, ACCESS_PREDICATES, '
                    || 'FILTER_PREDICATES, PROJECTION, TIME, QBLOCK_NAME, REMARKS, OTHER_XML, CAPTURE_ID, EXEC_ID)'
                    || ' SELECT Q.PRJ_NM, Q.TASK_NM, Q.TASK_GB, Q.EXEC_NM, Q.SRC_GB, ''EXPLAIN'', Q.SNAP_DT, P.TIMESTAMP, '
                    || 'Q.DBID, Q.INSTID, Q.INSTNAME, Q.SQL_ID, Q.PLAN_HASH_VALUE, Q.CNO, Q.DBUSER, P.ID, P.PARENT_ID, '
                    || 'P.OPERATION, P.OPTIONS, P.OBJECT_NODE, P.OBJECT_OWNER, P.OBJECT_NAME, P.OBJECT_ALIAS, P.OBJECT_TYPE, '
                    || 'P.OPTIMIZER, P.SEARCH_COLUMNS, P.DEPTH, P.POSITION, P.COST, P.CARDINALITY, P.BYTES, P.OTHER_TAG, '
                    || 'P.PARTITION_START, P.PARTITION_STOP, P.PARTITION_ID, P.DISTRIBUTION, P.CPU_COST, P.IO_COST, '
                    || 'P.TEMP_SPACE, P.ACCESS_PREDICATES, P.FILTER_PREDICATES, P.PROJECTION, P.TIME, P.QBLOCK_NAME, '
                    || 'P.REMARKS, P.OTHER_XML, Q.CAPTURE_ID, Q.EXEC_ID'
                    || ' FROM ' || L_TARGET || ' Q, SYS.PLAN_TABLE$ P'
                    || ' WHERE Q.CAPTURE_ID = :1 AND P.STATEMENT_ID = :2'
                    USING L_CID, L_STAT_ID;
                EXECUTE IMMEDIATE 'DELETE FROM SYS.PLAN_TABLE$ WHERE STATEMENT_ID = :1' USING L_STAT_ID;
            END IF;
        END LOOP;
        CLOSE L_CUR;
    END CAPTURE_EXPLAINS;

    PROCEDURE UPDATE_STATS IS
        L_SET VARCHAR2(4000) := '';
        L_SRC_COLS VARCHAR2(4000) := '';
        TYPE T_PAIRS IS TABLE OF VARCHAR2(64);
        L_TGT T_PAIRS := T_PAIRS('EXECUTIONS', 'ELAPSED_TIME', 'CPU_TIME', 'BUFFER_GETS', 'DISK_READS',
                                 'ROWS_PROCESSED', 'CLUSTER_WAIT_TIME', 'USER_IO_WAIT_TIME',
                                 'CONCURRENCY_WAIT_TIME', 'APPLICATION_WAIT_TIME', 'PLSQL_EXEC_TIME',
                                 'JAVA_EXEC_TIME', 'PARSE_CALLS', 'FETCHES', 'LAST_ACTIVE_TIME');
    BEGIN
        L_HAVE := COLUMNS_OF(L_SQL_SRC);
        FOR I IN 1 .. L_TGT.COUNT LOOP
            L_SRC_COLS := L_SRC_COLS || ', ' || COL('V', L_TGT(I)) || ' ' || L_TGT(I);
            L_SET := L_SET || CASE WHEN I > 1 THEN ', ' END || 'T.' || L_TGT(I) || ' = S.' || L_TGT(I);
        END LOOP;
        L_SQL := 'MERGE INTO ' || L_TARGET || ' T' || C_CRLF
            || 'USING (SELECT V.SQL_ID, V.PLAN_HASH_VALUE, V.CHILD_NUMBER, V.PARSING_SCHEMA_NAME' || L_SRC_COLS
            || ' FROM ' || L_SQL_SRC || ' V) S' || C_CRLF
            || '   ON (T.SQL_ID = S.SQL_ID AND T.PLAN_HASH_VALUE = S.PLAN_HASH_VALUE AND T.CNO = S.CHILD_NUMBER'
            || ' AND T.DBUSER = S.PARSING_SCHEMA_NAME' || C_CRLF
            || '       AND T.PRJ_NM = :qxm_prj_nm AND T.TASK_NM = ' || TASK_EXPR(':qxm_instid')
            || ' AND T.TASK_GB = :qxm_task_gb AND T.EXEC_NM = :qxm_exec_nm AND T.INSTID = :qxm_instid)' || C_CRLF
            || ' WHEN MATCHED THEN UPDATE SET ' || L_SET || ', T.LAST_UPD = :qxm_snap_dt, '
            || 'T.ELAPTM_PER_EXEC = DECODE(NVL(S.EXECUTIONS, 0), 0, 0, S.ELAPSED_TIME / S.EXECUTIONS), '
            || 'T.CPUTM_PER_EXEC = DECODE(NVL(S.EXECUTIONS, 0), 0, 0, S.CPU_TIME / S.EXECUTIONS), '
            || 'T.WAIT_TM_PER_EXEC = DECODE(NVL(S.EXECUTIONS, 0), 0, 0, (S.ELAPSED_TIME - S.CPU_TIME) / S.EXECUTIONS), '
            || 'T.BUFGETS_PER_EXEC = DECODE(NVL(S.EXECUTIONS, 0), 0, 0, S.BUFFER_GETS / S.EXECUTIONS), '
            || 'T.DISKS_PER_EXEC = DECODE(NVL(S.EXECUTIONS, 0), 0, 0, S.DISK_READS / S.EXECUTIONS), '
            || 'T.ROWS_PER_EXEC = DECODE(NVL(S.EXECUTIONS, 0), 0, 0, S.ROWS_PROCESSED / S.EXECUTIONS)' || C_CRLF
            || '  WHERE NVL(T.EXECUTIONS, 0) < :qxm_upd_execs AND S.EXECUTIONS > NVL(T.EXECUTIONS, 0)';
        L_ROWS := RUN('UPDATE STATS', L_SQL);
    END UPDATE_STATS;

    PROCEDURE FAIL(I_MSG IN VARCHAR2) IS
    BEGIN
        RAISE_APPLICATION_ERROR(-20201, C_PROC || ': ' || I_MSG);
    END FAIL;

    FUNCTION NAME_OF(I_NAME IN VARCHAR2) RETURN VARCHAR2 IS
    BEGIN
        RETURN DBMS_ASSERT.QUALIFIED_SQL_NAME(TRIM(I_NAME)) || L_LINK;
    END NAME_OF;
BEGIN
    L_STEP := 'START';
    LOG_STEP(1, 'START', 'run_type=' || i_run_type || ' src_gb=' || i_src_gb || ' prj_nm=' || i_prj_nm
        || ' task_nm=' || i_task_nm || ' task_gb=' || i_task_gb || ' exec_nm=' || i_exec_nm);
    DBMS_APPLICATION_INFO.SET_MODULE(C_PROC, L_SNAP_DT);

    -- Arguments
    IF L_RUN_TYPE NOT IN ('CAPTURE_SQL', 'UPDATE_STATS', 'CAPTURE_SQL + UPDATE_STATS') THEN
        FAIL('i_run_type must be CAPTURE_SQL, UPDATE_STATS or CAPTURE_SQL + UPDATE_STATS');
    END IF;
    IF L_SRC_GB NOT IN ('REAL', 'AWR') THEN
        FAIL('i_src_gb must be REAL or AWR');
    END IF;
    IF L_TASK_GB NOT IN ('ASIS', 'TOBE') THEN
        FAIL('i_task_gb must be ASIS or TOBE');
    END IF;
    IF TRIM(i_prj_nm) IS NULL OR TRIM(i_task_nm) IS NULL OR TRIM(i_exec_nm) IS NULL THEN
        FAIL('i_prj_nm, i_task_nm and i_exec_nm must be given');
    END IF;
    L_ORDER_COL := LOWER(TRIM(i_order_by));
    IF L_ORDER_COL LIKE '%\_per\_exec' ESCAPE '\' THEN
        L_ORDER_COL := SUBSTR(L_ORDER_COL, 1, LENGTH(L_ORDER_COL) - LENGTH('_per_exec'));
        L_PER_EXEC := TRUE;
    END IF;
    IF L_ORDER_COL NOT IN ('buffer_gets', 'disk_reads', 'cpu_time', 'elapsed_time') THEN
        FAIL('i_order_by must be buffer_gets, disk_reads, cpu_time or elapsed_time');
    END IF;
    L_ORDER_COL := UPPER(L_ORDER_COL);
    L_DIR := CASE UPPER(TRIM(i_odyDesc)) WHEN 'ASC' THEN 'ASC' ELSE 'DESC' END;
    IF NVL(i_dop, 0) > 1 THEN
        L_HINT := '/*+ PARALLEL(' || TO_CHAR(TRUNC(i_dop)) || ') */';
    END IF;
    L_OWNER := DBMS_ASSERT.ENQUOTE_NAME(DBMS_ASSERT.SCHEMA_NAME(UPPER(TRIM(i_owner))), FALSE);
    L_TARGET := L_OWNER || CASE L_TASK_GB WHEN 'TOBE' THEN '.QXM$SQL_RUN' ELSE '.QXM$SQL' END;
    IF TRIM(i_dblink) IS NOT NULL THEN
        L_LINK := '@' || DBMS_ASSERT.QUALIFIED_SQL_NAME(UPPER(TRIM(i_dblink)));
    END IF;
    IF TRIM(i_src_tabs) IS NOT NULL THEN
        IF L_SRC_GB <> 'REAL' THEN
            FAIL('i_src_tabs serves the source REAL only');
        END IF;
        IF REGEXP_COUNT(i_src_tabs, ',') <> 2 THEN
            FAIL('i_src_tabs must name three tables: statements, binds, plans');
        END IF;
        L_SQL_SRC := NAME_OF(REGEXP_SUBSTR(i_src_tabs, '[^,]+', 1, 1));
        L_BIND_SRC := NAME_OF(REGEXP_SUBSTR(i_src_tabs, '[^,]+', 1, 2));
        L_PLAN_SRC := NAME_OF(REGEXP_SUBSTR(i_src_tabs, '[^,]+', 1, 3));
    ELSIF L_SRC_GB = 'REAL' THEN
        L_SQL_SRC := 'V$SQL' || L_LINK;
        L_BIND_SRC := 'V$SQL_BIND_CAPTURE' || L_LINK;
        L_PLAN_SRC := 'V$SQL_PLAN_STATISTICS_ALL' || L_LINK;
    ELSE
        L_SQL_SRC := 'DBA_HIST_SQLSTAT' || L_LINK;
        L_BIND_SRC := 'DBA_HIST_SQLBIND' || L_LINK;
        L_PLAN_SRC := 'DBA_HIST_SQL_PLAN' || L_LINK;
    END IF;
    L_BASE_DT := TO_CHAR(CASE L_SRC_GB WHEN 'AWR' THEN i_begin_dt ELSE i_last_act_dt END, 'YYMMDD-HH24MISS');

    -- Where the statements come from
    L_STEP := 'SOURCE DB';
    EXECUTE IMMEDIATE 'SELECT D.DBID, D.NAME, I.INSTANCE_NUMBER, I.INSTANCE_NAME FROM V$DATABASE' || L_LINK
        || ' D, V$INSTANCE' || L_LINK || ' I' INTO L_DBID, L_DBNAME, L_INSTID, L_INSTNAME;

    IF L_RUN_TYPE IN ('CAPTURE_SQL', 'CAPTURE_SQL + UPDATE_STATS') THEN
        CAPTURE_STATEMENTS;
        IF L_SRC_GB = 'REAL' THEN
            CAPTURE_PLANS('CAPTURE PLAN', L_PLAN_SRC, FALSE);
            IF NVL(i_two_run, FALSE) AND TRIM(i_src_tabs) IS NULL THEN
                -- second pass: plans that had no run-time statistics yet
                CAPTURE_PLANS('CAPTURE PLAN 2', 'V$SQL_PLAN' || L_LINK, FALSE);
            END IF;
            CAPTURE_BINDS(L_BIND_SRC, FALSE);
        ELSE
            CAPTURE_PLANS('CAPTURE PLAN', L_PLAN_SRC, TRUE);
            CAPTURE_BINDS(L_BIND_SRC, TRUE);
        END IF;
        IF NVL(i_get_explan, FALSE) AND L_LINK IS NULL THEN
            CAPTURE_EXPLAINS;
        END IF;
    END IF;
    IF L_RUN_TYPE IN ('UPDATE_STATS', 'CAPTURE_SQL + UPDATE_STATS') THEN
        IF L_SRC_GB = 'REAL' THEN
            UPDATE_STATS;
        ELSE
            LOG_STEP(1, 'UPDATE STATS SKIPPED', 'UPDATE_STATS reads the live views only (i_src_gb REAL).');
        END IF;
    END IF;

    IF L_LEVEL >= 4 THEN
        ROLLBACK;
    ELSE
        COMMIT;
    END IF;
    DBMS_APPLICATION_INFO.SET_MODULE(NULL, NULL);
    LOG_STEP(1, 'END');
EXCEPTION
    WHEN OTHERS THEN
        ROLLBACK;
        DBMS_APPLICATION_INFO.SET_MODULE(NULL, NULL);
        LOG_STEP(1, SUBSTR('ERROR ' || L_STEP, 1, 100), SQLERRM || C_CRLF || DBMS_UTILITY.FORMAT_ERROR_BACKTRACE
            || CASE WHEN L_SQL IS NOT NULL THEN C_CRLF || L_SQL END);
        RAISE;
END QXMP$CAPTURE;
/
