-- Workload capture: QXMP$CAPTURE (Tibero, five parameters).
-- This routine has not been run against a Tibero database yet: it is checked here for its form
-- only (header, names, balanced blocks, tables and columns it writes). Try it on a test database
-- first.
-- The repository owner stands as the schema prefix of every object. Needs QXMF$GET_CLOB (8.Get Clob function.Tibero.V5SP1.SQL).
--
-- Captures the AS-IS statements of Tibero's own views (V$SQL, V$SQL_PLAN, V$SQLTEXT) that were
-- active at or after i_last_act_dt, at most i_max_rows of them by buffer gets, into QXM$SQL with
-- their plan lines in QXM$SQL_PLAN, under one SNAP_DT; source REAL. "[I]" in i_task_nm becomes the
-- instance number. Steps are logged into QXM$LOG (autonomous). Columns the views lack are NULL.
CREATE OR REPLACE PROCEDURE [user].QXMP$CAPTURE(
    i_prj_nm      IN VARCHAR2,
    i_task_nm     IN VARCHAR2,
    i_exec_nm     IN VARCHAR2,
    i_last_act_dt IN DATE DEFAULT SYSDATE - 7,
    i_max_rows    IN NUMBER DEFAULT 999999)
IS
    TYPE T_NAMES IS TABLE OF BOOLEAN INDEX BY VARCHAR2(130);
    C_PROC     CONSTANT VARCHAR2(30) := 'QXMP$CAPTURE';
    C_CRLF     CONSTANT VARCHAR2(2) := CHR(13) || CHR(10);
    L_SNAP_DT  VARCHAR2(13) := TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS');
    L_DBID     NUMBER;
    L_DBNAME   VARCHAR2(30);
    L_INSTID   NUMBER;
    L_INSTNAME VARCHAR2(30);
    L_TASK_NM  VARCHAR2(200);
    L_STEP     VARCHAR2(100);
    L_SQL      CLOB;
    L_HAVE     T_NAMES;

    PROCEDURE LOG_STEP(I_CODE IN VARCHAR2, I_MSG IN CLOB DEFAULT NULL) IS
        PRAGMA AUTONOMOUS_TRANSACTION;
    BEGIN
        INSERT INTO [user].QXM$LOG (NM_PROC, SNAP_DT, LOG_DT, EXECODE, ERRMSG)
        VALUES (C_PROC, L_SNAP_DT, TO_CHAR(SYSTIMESTAMP, 'YYMMDD-HH24MISS.FF3'), SUBSTR(I_CODE, 1, 100), I_MSG);
        COMMIT;
    END LOG_STEP;

    FUNCTION COLUMNS_OF(I_SRC IN VARCHAR2) RETURN T_NAMES IS
        L_RES T_NAMES;
    BEGIN
        FOR R IN (SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS
                   WHERE OWNER = 'SYS' AND TABLE_NAME = REPLACE(I_SRC, 'V$', 'V_$')
                  UNION
                  SELECT COLUMN_NAME FROM ALL_TAB_COLUMNS
                   WHERE TABLE_NAME = I_SRC) LOOP
            L_RES(R.COLUMN_NAME) := TRUE;
        END LOOP;
        RETURN L_RES;
    END COLUMNS_OF;

    FUNCTION COL(I_ALIAS IN VARCHAR2, I_NAME IN VARCHAR2) RETURN VARCHAR2 IS
    BEGIN
        IF L_HAVE.EXISTS(I_NAME) THEN
            RETURN I_ALIAS || '.' || I_NAME;
        END IF;
        RETURN 'NULL';
    END COL;
BEGIN
    L_STEP := 'START';
    LOG_STEP('START', 'prj_nm=' || i_prj_nm || ' task_nm=' || i_task_nm || ' exec_nm=' || i_exec_nm);
    IF TRIM(i_prj_nm) IS NULL OR TRIM(i_task_nm) IS NULL OR TRIM(i_exec_nm) IS NULL THEN
        RAISE_APPLICATION_ERROR(-20201, C_PROC || ': i_prj_nm, i_task_nm and i_exec_nm must be given');
    END IF;
    SELECT D.DBID, D.NAME INTO L_DBID, L_DBNAME FROM V$DATABASE D;
    SELECT I.INSTANCE_NUMBER, I.INSTANCE_NAME INTO L_INSTID, L_INSTNAME FROM V$INSTANCE I;
    L_TASK_NM := REPLACE(i_task_nm, '[I]', TO_CHAR(L_INSTID));

    L_STEP := 'CAPTURE SQL';
    L_HAVE := COLUMNS_OF('V$SQL');
    L_SQL := 'INSERT INTO [user].QXM$SQL (PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, BASE_DT, SNAP_DT, LAST_UPD, '
        || 'DBID, DBNAME, INSTID, INSTNAME, SQL_ID, PLAN_HASH_VALUE, CNO, CNO_CNT, DBUSER, CAPTURE_ID, SQL_ID_GRP, '
        || 'GRP_CNT, GRP_NO, GRP_EXECS, MODULE, ACTION, SQL_TEXT, SQL_FULLTEXT, SQL_LEN, LAST_ACTIVE_TIME, '
        || 'EXECUTIONS, ELAPSED_TIME, CPU_TIME, BUFFER_GETS, DISK_READS, ROWS_PROCESSED, '
        || 'ELAPTM_PER_EXEC, CPUTM_PER_EXEC, WAIT_TM_PER_EXEC, BUFGETS_PER_EXEC, DISKS_PER_EXEC, ROWS_PER_EXEC, '
        || 'BUF_HIT_RATIO)' || C_CRLF
        || 'SELECT G.PRJ_NM, G.TASK_NM, ''ASIS'', G.EXEC_NM, G.SRC_GB, :1, G.SNAP_DT, G.SNAP_DT, :2, :3, G.INSTID, :4, '
        || 'G.SQL_ID, G.PLAN_HASH_VALUE, G.CNO, G.CNO_CNT, G.DBUSER, '
        || 'G.PRJ_NM||'':''||G.TASK_NM||'':''||G.EXEC_NM||'':''||G.SRC_GB||'':''||G.SNAP_DT||'':''||G.INSTID||'':''||G.SQL_ID||'':''||G.PLAN_HASH_VALUE||'':''||G.CNO||'':''||G.DBUSER, '
        || 'G.SQL_ID, 1, 1, G.EXECUTIONS, G.MODULE, G.ACTION, G.SQL_TEXT, '
        || '[user].QXMF$GET_CLOB(''V$SQLTEXT'', G.SQL_ID, NULL, ''SQL_TEXT''), NULL, G.LAST_ACTIVE_TIME, '
        || 'G.EXECUTIONS, G.ELAPSED_TIME, G.CPU_TIME, G.BUFFER_GETS, G.DISK_READS, G.ROWS_PROCESSED, '
        || 'DECODE(NVL(G.EXECUTIONS, 0), 0, 0, G.ELAPSED_TIME / G.EXECUTIONS), '
        || 'DECODE(NVL(G.EXECUTIONS, 0), 0, 0, G.CPU_TIME / G.EXECUTIONS), '
        || 'DECODE(NVL(G.EXECUTIONS, 0), 0, 0, (G.ELAPSED_TIME - G.CPU_TIME) / G.EXECUTIONS), '
        || 'DECODE(NVL(G.EXECUTIONS, 0), 0, 0, G.BUFFER_GETS / G.EXECUTIONS), '
        || 'DECODE(NVL(G.EXECUTIONS, 0), 0, 0, G.DISK_READS / G.EXECUTIONS), '
        || 'DECODE(NVL(G.EXECUTIONS, 0), 0, 0, G.ROWS_PROCESSED / G.EXECUTIONS), '
        || 'DECODE(NVL(G.BUFFER_GETS, 0), 0, 100, ROUND((1 - G.DISK_READS / G.BUFFER_GETS) * 100, 2))' || C_CRLF
        || '  FROM (SELECT * FROM (' || C_CRLF
        || '    SELECT :5 PRJ_NM, :6 TASK_NM, :7 EXEC_NM, ''REAL'' SRC_GB, :8 SNAP_DT, :9 INSTID, '
        || 'S.SQL_ID, ' || COL('S', 'PLAN_HASH_VALUE') || ' PLAN_HASH_VALUE, ' || COL('S', 'CHILD_NUMBER') || ' CNO, '
        || 'COUNT(*) OVER (PARTITION BY S.SQL_ID) CNO_CNT, '
        || 'ROW_NUMBER() OVER (PARTITION BY S.SQL_ID ORDER BY ' || COL('S', 'BUFFER_GETS') || ' DESC) RN, '
        || COL('S', 'PARSING_SCHEMA_NAME') || ' DBUSER, ' || COL('S', 'MODULE') || ' MODULE, '
        || COL('S', 'ACTION') || ' ACTION, SUBSTR(S.SQL_TEXT, 1, 1000) SQL_TEXT, '
        || COL('S', 'LAST_ACTIVE_TIME') || ' LAST_ACTIVE_TIME, ' || COL('S', 'EXECUTIONS') || ' EXECUTIONS, '
        || COL('S', 'ELAPSED_TIME') || ' ELAPSED_TIME, ' || COL('S', 'CPU_TIME') || ' CPU_TIME, '
        || COL('S', 'BUFFER_GETS') || ' BUFFER_GETS, ' || COL('S', 'DISK_READS') || ' DISK_READS, '
        || COL('S', 'ROWS_PROCESSED') || ' ROWS_PROCESSED' || C_CRLF
        || '      FROM V$SQL S' || C_CRLF
        || '     WHERE ' || CASE WHEN L_HAVE.EXISTS('LAST_ACTIVE_TIME') THEN 'S.LAST_ACTIVE_TIME >= :10' ELSE ':10 IS NOT NULL' END || ') G' || C_CRLF
        || '     WHERE G.RN = 1' || C_CRLF
        || '       AND NOT EXISTS (SELECT 1 FROM [user].QXM$SQL T WHERE T.SQL_ID = G.SQL_ID'
        || ' AND T.PLAN_HASH_VALUE = G.PLAN_HASH_VALUE AND T.TASK_GB = ''ASIS'' AND T.SRC_GB = ''REAL'')' || C_CRLF
        || '     ORDER BY G.BUFFER_GETS DESC) G' || C_CRLF
        || ' WHERE ROWNUM <= :11';
    EXECUTE IMMEDIATE L_SQL
        USING TO_CHAR(i_last_act_dt, 'YYMMDD-HH24MISS'), L_DBID, L_DBNAME, L_INSTNAME,
              i_prj_nm, L_TASK_NM, i_exec_nm, L_SNAP_DT, L_INSTID, i_last_act_dt, NVL(i_max_rows, 999999);
    LOG_STEP('CAPTURE SQL : ' || SQL%ROWCOUNT || ' rows');

    L_STEP := 'SQL_LEN';
    UPDATE [user].QXM$SQL T
       SET T.SQL_LEN = DBMS_LOB.GETLENGTH(T.SQL_FULLTEXT)
     WHERE T.SNAP_DT = L_SNAP_DT AND T.PRJ_NM = i_prj_nm AND T.EXEC_NM = i_exec_nm AND T.TASK_GB = 'ASIS';

    L_STEP := 'CAPTURE PLAN';
    L_HAVE := COLUMNS_OF('V$SQL_PLAN');
    L_SQL := 'INSERT INTO [user].QXM$SQL_PLAN (PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, PLAN_GB, SNAP_DT, DBID, '
        || 'INSTID, INSTNAME, SQL_ID, PLAN_HASH_VALUE, CHILD_NUMBER, CNO_CNT, DBUSER, ID, PARENT_ID, OPERATION, '
        || 'OPTIONS, OBJECT_OWNER, OBJECT_NAME, OBJECT_TYPE, DEPTH, POSITION, COST, CARDINALITY, BYTES, '
        || 'ACCESS_PREDICATES, FILTER_PREDICATES, CAPTURE_ID)' || C_CRLF
        || 'SELECT Q.PRJ_NM, Q.TASK_NM, Q.TASK_GB, Q.EXEC_NM, Q.SRC_GB, ''RUNTIME'', Q.SNAP_DT, Q.DBID, Q.INSTID, '
        || 'Q.INSTNAME, Q.SQL_ID, Q.PLAN_HASH_VALUE, Q.CNO, Q.CNO_CNT, Q.DBUSER, P.ID, P.PARENT_ID, P.OPERATION, '
        || COL('P', 'OPTIONS') || ', ' || COL('P', 'OBJECT_OWNER') || ', ' || COL('P', 'OBJECT_NAME') || ', '
        || COL('P', 'OBJECT_TYPE') || ', ' || COL('P', 'DEPTH') || ', ' || COL('P', 'POSITION') || ', '
        || COL('P', 'COST') || ', ' || COL('P', 'CARDINALITY') || ', ' || COL('P', 'BYTES') || ', '
        || COL('P', 'ACCESS_PREDICATES') || ', ' || COL('P', 'FILTER_PREDICATES') || ', Q.CAPTURE_ID' || C_CRLF
        || '  FROM [user].QXM$SQL Q, V$SQL_PLAN P' || C_CRLF
        || ' WHERE Q.SNAP_DT = :1 AND Q.PRJ_NM = :2 AND Q.EXEC_NM = :3 AND Q.TASK_GB = ''ASIS''' || C_CRLF
        || '   AND P.SQL_ID = Q.SQL_ID'
        || CASE WHEN L_HAVE.EXISTS('CHILD_NUMBER') THEN ' AND P.CHILD_NUMBER = Q.CNO' END;
    EXECUTE IMMEDIATE L_SQL USING L_SNAP_DT, i_prj_nm, i_exec_nm;
    LOG_STEP('CAPTURE PLAN : ' || SQL%ROWCOUNT || ' rows');

    COMMIT;
    LOG_STEP('END');
EXCEPTION
    WHEN OTHERS THEN
        ROLLBACK;
        LOG_STEP(SUBSTR('ERROR ' || L_STEP, 1, 100), SQLERRM || C_CRLF || L_SQL);
        RAISE;
END QXMP$CAPTURE;
/
