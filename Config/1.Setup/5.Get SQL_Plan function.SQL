-- Plan normal form and hash (package QXMK$PLAN), and the plan function QXMF$GETPLAN.
-- These routines have not been run against an Oracle or Tibero database yet: they are checked
-- here for their form only (headers, names, balanced blocks). Try them on a test database first.
-- The repository owner stands as the schema prefix of every object.
--
-- Normal form of a plan: one line per plan line, in ID order: the depth indent (two blanks per
-- level), operation, options and object name (without its owner). Ids, costs, rows, bytes, times,
-- partition notes and predicates are not part of it. The rules between the PLAN RULES markers are
-- written nowhere else; the program's tests read them from this file.
-- Hash: lower-case MD5 of the normal form with every line trimmed, lines joined by CR LF.
-- QXMF$GETPLAN('EXPLAN_HASH', ...) and QXMF$PLAN_HASH(..., 'Y', 'HASH') both hash this way, so one
-- plan shape gives one hash.

CREATE OR REPLACE PACKAGE [user].QXMK$PLAN AS
    -- One plan line in normal form.
    FUNCTION NORM_LINE(I_DEPTH IN NUMBER, I_OPERATION IN VARCHAR2, I_OPTIONS IN VARCHAR2,
                       I_OBJECT_NAME IN VARCHAR2) RETURN VARCHAR2;
    -- Appends a line to a normal form (lines joined by CR LF).
    PROCEDURE ADD_LINE(IO_TEXT IN OUT NOCOPY CLOB, I_LINE IN VARCHAR2);
    -- Lower-case MD5 of the text's trimmed lines joined by CR LF.
    FUNCTION HASH_TEXT(I_TEXT IN CLOB) RETURN VARCHAR2;
    -- Normal form of the last explain plan of a statement id in a plan table; NULL without lines.
    FUNCTION NORM_PLAN_TABLE(I_PLANTAB IN VARCHAR2, I_STAT_ID IN VARCHAR2) RETURN CLOB;
END QXMK$PLAN;
/

CREATE OR REPLACE PACKAGE BODY [user].QXMK$PLAN AS
    C_CRLF CONSTANT VARCHAR2(2) := CHR(13) || CHR(10);
    C_MD5_EMPTY CONSTANT VARCHAR2(32) := 'd41d8cd98f00b204e9800998ecf8427e';

    FUNCTION NORM_LINE(I_DEPTH IN NUMBER, I_OPERATION IN VARCHAR2, I_OPTIONS IN VARCHAR2,
                       I_OBJECT_NAME IN VARCHAR2) RETURN VARCHAR2
    IS
        L_TXT VARCHAR2(4000);
    BEGIN
        L_TXT := SUBSTR(I_OPERATION || ' ' || I_OPTIONS || ' ' || I_OBJECT_NAME, 1, 3900);
        -- [PLAN RULES]
        L_TXT := REGEXP_REPLACE(L_TXT, 'SYS_TEMP_[0-9A-Za-z_]+', 'SYS_TEMP_');
        L_TXT := REGEXP_REPLACE(L_TXT, '[[:space:]]+', ' ');
        L_TXT := REGEXP_REPLACE(L_TXT, '^ | $', '');
        -- [END PLAN RULES]
        RETURN LPAD(' ', 2 * NVL(I_DEPTH, 0)) || L_TXT;
    END NORM_LINE;

    PROCEDURE ADD_LINE(IO_TEXT IN OUT NOCOPY CLOB, I_LINE IN VARCHAR2)
    IS
    BEGIN
        IF IO_TEXT IS NULL THEN
            DBMS_LOB.CREATETEMPORARY(IO_TEXT, TRUE);
        ELSE
            DBMS_LOB.WRITEAPPEND(IO_TEXT, 2, C_CRLF);
        END IF;
        IF I_LINE IS NOT NULL THEN
            DBMS_LOB.WRITEAPPEND(IO_TEXT, LENGTH(I_LINE), I_LINE);
        END IF;
    END ADD_LINE;

    FUNCTION HASH_TEXT(I_TEXT IN CLOB) RETURN VARCHAR2
    IS
        L_OUT  CLOB;
        L_LINE VARCHAR2(32767);
        L_LEN  PLS_INTEGER;
        L_POS  PLS_INTEGER := 1;
        L_NEXT PLS_INTEGER;
    BEGIN
        IF I_TEXT IS NULL OR DBMS_LOB.GETLENGTH(I_TEXT) = 0 THEN
            RETURN C_MD5_EMPTY;
        END IF;
        L_LEN := DBMS_LOB.GETLENGTH(I_TEXT);
        DBMS_LOB.CREATETEMPORARY(L_OUT, TRUE);
        LOOP
            L_NEXT := DBMS_LOB.INSTR(I_TEXT, C_CRLF, L_POS);
            IF L_NEXT = 0 THEN
                L_NEXT := L_LEN + 1;
            END IF;
            L_LINE := NULL;
            IF L_NEXT > L_POS THEN
                L_LINE := TRIM(DBMS_LOB.SUBSTR(I_TEXT, L_NEXT - L_POS, L_POS));
            END IF;
            IF L_POS > 1 THEN
                DBMS_LOB.WRITEAPPEND(L_OUT, 2, C_CRLF);
            END IF;
            IF L_LINE IS NOT NULL THEN
                DBMS_LOB.WRITEAPPEND(L_OUT, LENGTH(L_LINE), L_LINE);
            END IF;
            EXIT WHEN L_NEXT > L_LEN;
            L_POS := L_NEXT + 2;
        END LOOP;
        IF DBMS_LOB.GETLENGTH(L_OUT) = 0 THEN
            RETURN C_MD5_EMPTY;
        END IF;
        RETURN LOWER(RAWTOHEX(DBMS_CRYPTO.HASH(L_OUT, DBMS_CRYPTO.HASH_MD5)));
    END HASH_TEXT;

    FUNCTION NORM_PLAN_TABLE(I_PLANTAB IN VARCHAR2, I_STAT_ID IN VARCHAR2) RETURN CLOB
    IS
        L_TAB   VARCHAR2(400) := DBMS_ASSERT.QUALIFIED_SQL_NAME(I_PLANTAB);
        L_CUR   SYS_REFCURSOR;
        L_DEPTH NUMBER;
        L_OP    VARCHAR2(4000);
        L_OPT   VARCHAR2(4000);
        L_OBJ   VARCHAR2(4000);
        L_OUT   CLOB;
    BEGIN
        OPEN L_CUR FOR
            'SELECT DEPTH, OPERATION, OPTIONS, OBJECT_NAME FROM ' || L_TAB ||
            ' WHERE STATEMENT_ID = :1' ||
            '   AND PLAN_ID = (SELECT MAX(PLAN_ID) FROM ' || L_TAB || ' WHERE STATEMENT_ID = :2)' ||
            ' ORDER BY ID'
            USING I_STAT_ID, I_STAT_ID;
        LOOP
            FETCH L_CUR INTO L_DEPTH, L_OP, L_OPT, L_OBJ;
            EXIT WHEN L_CUR%NOTFOUND;
            ADD_LINE(L_OUT, NORM_LINE(L_DEPTH, L_OP, L_OPT, L_OBJ));
        END LOOP;
        CLOSE L_CUR;
        RETURN L_OUT;
    END NORM_PLAN_TABLE;
END QXMK$PLAN;
/

-- Plans, plan hashes, object lists and access paths of a statement.
-- Kinds (I_GB): EXPLAN, EXPLAN_HASH, EXPLAN_TABLE and PLAN_TABLE (explain into I_PLANTAB and keep
-- the lines; returns the statement id), RUN_PLAN and RUN_PLAN_HASH (run-time plan of I_SQLID),
-- OBJ_LIST and OBJ_LIST_RUN, ACCESS_PATH, ACCESS_TABLE (also copies the explain lines into
-- I_GATHER_TAB), ACCESS_PLAN_TABLE (keeps them in I_PLANTAB), SQL_TEXT.
-- Flags are compared without letter case. I_OPTION1_YN 'TRUE' adds the predicates to plan texts.
-- I_ERROUT 'TRUE' returns an error as text beginning "ERROR", otherwise the error is raised.
-- Run-time source: a value ending in "$" ('V$', 'S.TMP$', 'O.QXM$') in the third parameter, else
-- in the second, names the views or copies (prefix || 'SQL_PLAN', prefix || 'SQL'); without one
-- I_PLANTAB names the plan source when it is not a plan table, else V$SQL_PLAN.
-- The explain plan runs in an autonomous transaction, parsed as I_USERNAME.
CREATE OR REPLACE FUNCTION [user].QXMF$GETPLAN(
            I_GB IN VARCHAR2 DEFAULT 'EXPLAN',
            I_USERNAME IN VARCHAR2 DEFAULT '',
            I_STAT_ID IN VARCHAR2 DEFAULT '',
            I_SQLID IN VARCHAR2 DEFAULT '',
            I_SQL IN CLOB DEFAULT '',
            I_OPTION1_YN IN VARCHAR2 DEFAULT 'TRUE',
            I_PLANTAB IN VARCHAR2 DEFAULT 'SYS.PLAN_TABLE$',
            I_GATHER_TAB IN VARCHAR2 DEFAULT '',
            I_SIZE_MB1 IN NUMBER DEFAULT 1,
            I_SIZE_MB2 IN NUMBER DEFAULT 10,
            I_ERROUT IN VARCHAR2 DEFAULT 'TRUE')
RETURN CLOB
IS
    PRAGMA AUTONOMOUS_TRANSACTION;
    C_CRLF     CONSTANT VARCHAR2(2) := CHR(13) || CHR(10);
    L_GB       VARCHAR2(30) := UPPER(TRIM(I_GB));
    L_OPTION1  BOOLEAN := UPPER(NVL(TRIM(I_OPTION1_YN), 'TRUE')) = 'TRUE';
    L_ERROUT   BOOLEAN := UPPER(NVL(TRIM(I_ERROUT), 'TRUE')) = 'TRUE';
    L_MB1      NUMBER := NVL(I_SIZE_MB1, 1);
    L_MB2      NUMBER := NVL(I_SIZE_MB2, 10);
    L_EXPLAIN  BOOLEAN;
    L_KEEP     BOOLEAN;
    L_PLANTAB  VARCHAR2(400);
    L_SRC      VARCHAR2(400);
    L_PREFIX   VARCHAR2(400);
    L_STAT_ID  VARCHAR2(30);
    L_OLD_SCHEMA VARCHAR2(130);
    L_SCHEMA_SET BOOLEAN := FALSE;
    L_WHERE    VARCHAR2(400);
    L_CUR      SYS_REFCURSOR;
    L_OUT      CLOB;
    L_ID       NUMBER;
    L_PID      NUMBER;
    L_DEPTH    NUMBER;
    L_OP       VARCHAR2(4000);
    L_OPT      VARCHAR2(4000);
    L_OWNER    VARCHAR2(4000);
    L_OBJ      VARCHAR2(4000);
    L_COST     NUMBER;
    L_CARD     NUMBER;
    L_BYTES    NUMBER;
    L_ACCESS   VARCHAR2(4000);
    L_FILTER   VARCHAR2(4000);
    L_MB       NUMBER;
    L_LINE     VARCHAR2(32767);

    PROCEDURE ADD(I_LINE IN VARCHAR2) IS
    BEGIN
        [user].QXMK$PLAN.ADD_LINE(L_OUT, I_LINE);
    END ADD;

    PROCEDURE RESTORE_SCHEMA IS
    BEGIN
        IF L_SCHEMA_SET THEN
            EXECUTE IMMEDIATE 'ALTER SESSION SET CURRENT_SCHEMA = ' || DBMS_ASSERT.SCHEMA_NAME(L_OLD_SCHEMA);
            L_SCHEMA_SET := FALSE;
        END IF;
    END RESTORE_SCHEMA;

    FUNCTION IS_PREFIX(I_VAL IN VARCHAR2) RETURN BOOLEAN IS
    BEGIN
        RETURN TRIM(I_VAL) IS NOT NULL AND SUBSTR(TRIM(I_VAL), -1) = '$';
    END IS_PREFIX;
BEGIN
    L_EXPLAIN := L_GB IN ('EXPLAN', 'EXPLAN_HASH', 'EXPLAN_TABLE', 'PLAN_TABLE', 'OBJ_LIST',
                          'ACCESS_PATH', 'ACCESS_TABLE', 'ACCESS_PLAN_TABLE');
    L_KEEP := L_GB IN ('EXPLAN_TABLE', 'PLAN_TABLE', 'ACCESS_PLAN_TABLE');
    IF NOT L_EXPLAIN AND L_GB NOT IN ('RUN_PLAN', 'RUN_PLAN_HASH', 'OBJ_LIST_RUN', 'SQL_TEXT') THEN
        RAISE_APPLICATION_ERROR(-20101, 'QXMF$GETPLAN: unknown kind ' || SUBSTR(I_GB, 1, 30));
    END IF;

    IF IS_PREFIX(I_STAT_ID) THEN
        L_PREFIX := UPPER(TRIM(I_STAT_ID));
    ELSIF IS_PREFIX(I_USERNAME) THEN
        L_PREFIX := UPPER(TRIM(I_USERNAME));
    END IF;

    IF L_EXPLAIN THEN
        IF I_SQL IS NULL OR DBMS_LOB.GETLENGTH(I_SQL) = 0 THEN
            RETURN NULL;
        END IF;
        L_PLANTAB := DBMS_ASSERT.QUALIFIED_SQL_NAME(NVL(TRIM(I_PLANTAB), 'SYS.PLAN_TABLE$'));
        IF L_KEEP AND TRIM(I_STAT_ID) IS NOT NULL AND NOT IS_PREFIX(I_STAT_ID) THEN
            L_STAT_ID := SUBSTR(TRIM(I_STAT_ID), 1, 30);
        ELSE
            L_STAT_ID := 'QXM' || TO_CHAR(SYSTIMESTAMP, 'YYMMDDHH24MISSFF6');
        END IF;
        L_OLD_SCHEMA := SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA');
        IF TRIM(I_USERNAME) IS NOT NULL AND NOT IS_PREFIX(I_USERNAME) THEN
            EXECUTE IMMEDIATE 'ALTER SESSION SET CURRENT_SCHEMA = '
                || DBMS_ASSERT.SCHEMA_NAME(UPPER(TRIM(I_USERNAME)));
            L_SCHEMA_SET := TRUE;
        END IF;
        EXECUTE IMMEDIATE 'DELETE FROM ' || L_PLANTAB || ' WHERE STATEMENT_ID = :1' USING L_STAT_ID;
        EXECUTE IMMEDIATE 'EXPLAIN PLAN SET STATEMENT_ID = '
            || DBMS_ASSERT.ENQUOTE_LITERAL(REPLACE(L_STAT_ID, '''', '''''')) || ' INTO ' || L_PLANTAB
            || ' FOR ' || I_SQL;
        RESTORE_SCHEMA;
        L_SRC := L_PLANTAB;
        L_WHERE := ' WHERE STATEMENT_ID = :1 AND PLAN_ID = (SELECT MAX(PLAN_ID) FROM ' || L_PLANTAB
                   || ' WHERE STATEMENT_ID = :2)';
    ELSIF L_GB = 'SQL_TEXT' THEN
        L_SRC := DBMS_ASSERT.QUALIFIED_SQL_NAME(NVL(L_PREFIX, 'V$') || 'SQL');
        OPEN L_CUR FOR 'SELECT SQL_FULLTEXT FROM ' || L_SRC || ' WHERE SQL_ID = :1 AND ROWNUM <= 1'
            USING I_SQLID;
        FETCH L_CUR INTO L_OUT;
        CLOSE L_CUR;
        COMMIT;
        RETURN L_OUT;
    ELSE
        IF L_PREFIX IS NOT NULL THEN
            L_SRC := L_PREFIX || 'SQL_PLAN';
        ELSIF TRIM(I_PLANTAB) IS NOT NULL AND INSTR(UPPER(I_PLANTAB), 'PLAN_TABLE') = 0 THEN
            L_SRC := UPPER(TRIM(I_PLANTAB));
        ELSE
            L_SRC := 'V$SQL_PLAN';
        END IF;
        L_SRC := DBMS_ASSERT.QUALIFIED_SQL_NAME(L_SRC);
        L_WHERE := ' WHERE SQL_ID = :1 AND CHILD_NUMBER = (SELECT MIN(CHILD_NUMBER) FROM ' || L_SRC
                   || ' WHERE SQL_ID = :2)';
    END IF;

    IF L_GB IN ('EXPLAN_HASH', 'RUN_PLAN_HASH') THEN
        OPEN L_CUR FOR 'SELECT DEPTH, OPERATION, OPTIONS, OBJECT_NAME FROM ' || L_SRC || L_WHERE
            || ' ORDER BY ID' USING NVL(L_STAT_ID, I_SQLID), NVL(L_STAT_ID, I_SQLID);
        LOOP
            FETCH L_CUR INTO L_DEPTH, L_OP, L_OPT, L_OBJ;
            EXIT WHEN L_CUR%NOTFOUND;
            ADD([user].QXMK$PLAN.NORM_LINE(L_DEPTH, L_OP, L_OPT, L_OBJ));
        END LOOP;
        CLOSE L_CUR;
        IF L_OUT IS NULL THEN
            L_OUT := 'NO_PLAN';
        ELSE
            L_OUT := [user].QXMK$PLAN.HASH_TEXT(L_OUT);
        END IF;
    ELSIF L_GB IN ('EXPLAN_TABLE', 'PLAN_TABLE') THEN
        L_OUT := L_STAT_ID;
    ELSE
        OPEN L_CUR FOR 'SELECT ID, PARENT_ID, DEPTH, OPERATION, OPTIONS, OBJECT_OWNER, OBJECT_NAME, '
            || 'COST, CARDINALITY, BYTES, ACCESS_PREDICATES, FILTER_PREDICATES FROM ' || L_SRC || L_WHERE
            || ' ORDER BY ID' USING NVL(L_STAT_ID, I_SQLID), NVL(L_STAT_ID, I_SQLID);
        LOOP
            FETCH L_CUR INTO L_ID, L_PID, L_DEPTH, L_OP, L_OPT, L_OWNER, L_OBJ, L_COST, L_CARD, L_BYTES,
                             L_ACCESS, L_FILTER;
            EXIT WHEN L_CUR%NOTFOUND;
            IF L_GB IN ('EXPLAN', 'RUN_PLAN') THEN
                L_LINE := LPAD(TO_CHAR(L_ID), 4) || LPAD(NVL(TO_CHAR(L_PID), ' '), 5) || '  '
                    || LPAD(' ', 2 * NVL(L_DEPTH, 0)) || L_OP || ' ' || L_OPT
                    || CASE WHEN L_OBJ IS NOT NULL THEN ' ' || L_OWNER || '.' || L_OBJ END
                    || ' (Cost=' || L_COST || ' Card=' || L_CARD || ' Bytes=' || L_BYTES || ')';
                ADD(L_LINE);
                IF L_OPTION1 AND L_ACCESS IS NOT NULL THEN
                    ADD('           access(' || L_ACCESS || ')');
                END IF;
                IF L_OPTION1 AND L_FILTER IS NOT NULL THEN
                    ADD('           filter(' || L_FILTER || ')');
                END IF;
            ELSIF L_GB IN ('OBJ_LIST', 'OBJ_LIST_RUN') THEN
                IF L_OBJ IS NOT NULL AND (L_OUT IS NULL
                        OR DBMS_LOB.INSTR(L_OUT, C_CRLF || L_OWNER || '.' || L_OBJ || C_CRLF) = 0) THEN
                    IF L_OUT IS NULL THEN
                        L_OUT := C_CRLF;
                    END IF;
                    DBMS_LOB.APPEND(L_OUT, L_OWNER || '.' || L_OBJ || C_CRLF);
                END IF;
            ELSIF L_OPT LIKE '%FULL%' AND L_OBJ IS NOT NULL THEN
                SELECT NVL(SUM(BYTES), 0) / 1048576 INTO L_MB
                  FROM DBA_SEGMENTS
                 WHERE OWNER = L_OWNER AND SEGMENT_NAME = L_OBJ;
                IF L_MB >= L_MB1 THEN
                    ADD(CASE WHEN L_MB >= L_MB2 THEN '[LARGE] ' ELSE '[FULL] ' END || L_OP || ' ' || L_OPT
                        || ' ' || L_OWNER || '.' || L_OBJ || ' (' || TO_CHAR(ROUND(L_MB, 1)) || ' MB)');
                END IF;
            END IF;
        END LOOP;
        CLOSE L_CUR;
        IF L_GB IN ('OBJ_LIST', 'OBJ_LIST_RUN') AND L_OUT IS NOT NULL THEN
            L_OUT := RTRIM(REPLACE(SUBSTR(L_OUT, 3), C_CRLF, ', '), ', ');
        END IF;
        IF L_GB = 'ACCESS_TABLE' AND TRIM(I_GATHER_TAB) IS NOT NULL THEN
            EXECUTE IMMEDIATE 'INSERT INTO ' || DBMS_ASSERT.QUALIFIED_SQL_NAME(TRIM(I_GATHER_TAB))
                || ' (STATEMENT_ID, PLAN_ID, TIMESTAMP, REMARKS, OPERATION, OPTIONS, OBJECT_NODE, OBJECT_OWNER,'
                || ' OBJECT_NAME, OBJECT_ALIAS, OBJECT_INSTANCE, OBJECT_TYPE, OPTIMIZER, SEARCH_COLUMNS, ID,'
                || ' PARENT_ID, DEPTH, POSITION, COST, CARDINALITY, BYTES, OTHER_TAG, PARTITION_START,'
                || ' PARTITION_STOP, PARTITION_ID, OTHER_XML, DISTRIBUTION, CPU_COST, IO_COST, TEMP_SPACE,'
                || ' ACCESS_PREDICATES, FILTER_PREDICATES, PROJECTION, TIME, QBLOCK_NAME)'
                || ' SELECT STATEMENT_ID, PLAN_ID, TIMESTAMP, REMARKS, OPERATION, OPTIONS, OBJECT_NODE, OBJECT_OWNER,'
                || ' OBJECT_NAME, OBJECT_ALIAS, OBJECT_INSTANCE, OBJECT_TYPE, OPTIMIZER, SEARCH_COLUMNS, ID,'
                || ' PARENT_ID, DEPTH, POSITION, COST, CARDINALITY, BYTES, OTHER_TAG, PARTITION_START,'
                || ' PARTITION_STOP, PARTITION_ID, OTHER_XML, DISTRIBUTION, CPU_COST, IO_COST, TEMP_SPACE,'
                || ' ACCESS_PREDICATES, FILTER_PREDICATES, PROJECTION, TIME, QBLOCK_NAME FROM ' || L_PLANTAB
                || ' WHERE STATEMENT_ID = :1' USING L_STAT_ID;
        END IF;
    END IF;

    IF L_EXPLAIN AND NOT L_KEEP THEN
        EXECUTE IMMEDIATE 'DELETE FROM ' || L_PLANTAB || ' WHERE STATEMENT_ID = :1' USING L_STAT_ID;
    END IF;
    COMMIT;
    RETURN L_OUT;
EXCEPTION
    WHEN OTHERS THEN
        IF L_CUR%ISOPEN THEN
            CLOSE L_CUR;
        END IF;
        ROLLBACK;
        BEGIN
            RESTORE_SCHEMA;
        EXCEPTION
            WHEN OTHERS THEN
                NULL;
        END;
        IF L_ERROUT THEN
            RETURN 'ERROR: ' || SQLERRM;
        END IF;
        RAISE;
END QXMF$GETPLAN;
/
