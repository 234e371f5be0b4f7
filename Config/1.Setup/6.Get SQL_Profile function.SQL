-- SQL profile and SQL patch scripts, and outline hints: QXMF$GETPROF.
-- This routine has not been run against an Oracle or Tibero database yet: it is checked here for
-- its form only (header, names, balanced blocks). Try it on a test database first.
-- The repository owner stands as the schema prefix of every object.
--
-- Run types:
--   PLSQL_PROFILE_QXM, PLSQL_PATCH_QXM, PROFILE_TEXT_QXM: the statement and its plan come from the
--     repository (QXM$SQL / QXM$SQL_RUN and QXM$SQL_PLAN of I_TASK_GB): by I_CAPTURE_ID when given,
--     else by I_SQL_ID and I_PHV.
--   PLSQL_PROFILE, PLSQL_PATCH, PROFILE_TEXT: I_PRJ_NM names the statement source (e.g. V$SQL) and
--     I_TASK_GB the plan source (e.g. V$SQL_PLAN); the statement is found by I_SQL_ID and I_PHV.
-- The hints are the outline data of the plan's OTHER_XML. With I_USE_EXPLAIN_PLAN 'Y' and no
-- outline in the stored plan, the text is explained into I_PLAN_TAB (parsed as
-- I_EXPLAIN_PLAN_SCHEMA) and the explain plan's outline is used.
-- Result: the PL/SQL block that imports a SQL profile (PLSQL_PROFILE*) or creates a SQL patch
-- (PLSQL_PATCH*), or the outline hints one per line, each followed by CR LF (PROFILE_TEXT*), the
-- form the replay applies; empty when there is no outline.
-- The repository tables read are those of the schema this function is created in; I_OWNER and
-- I_REP_USER are accepted for the callers' form.
CREATE OR REPLACE FUNCTION [user].QXMF$GETPROF(
    I_RUN_TYPE            IN VARCHAR2 DEFAULT 'PLSQL_PROFILE_QXM',
    I_PRJ_NM              IN VARCHAR2 DEFAULT NULL,
    I_TASK_GB             IN VARCHAR2 DEFAULT 'ASIS',
    I_SQL_ID              IN VARCHAR2 DEFAULT NULL,
    I_PHV                 IN NUMBER DEFAULT NULL,
    I_CAPTURE_ID          IN VARCHAR2 DEFAULT NULL,
    I_SQL_TEXT            IN CLOB DEFAULT NULL,
    I_PROFILE_CATEGORY    IN VARCHAR2 DEFAULT 'DEFAULT',
    I_USE_EXPLAIN_PLAN    IN VARCHAR2 DEFAULT 'N',
    I_EXPLAIN_PLAN_SCHEMA IN VARCHAR2 DEFAULT NULL,
    I_PLAN_TAB            IN VARCHAR2 DEFAULT NULL,
    I_OWNER               IN VARCHAR2 DEFAULT NULL,
    I_REP_USER            IN VARCHAR2 DEFAULT NULL)
RETURN CLOB
IS
    C_CRLF    CONSTANT VARCHAR2(2) := CHR(13) || CHR(10);
    C_PIECE   CONSTANT PLS_INTEGER := 4000;
    L_TYPE    VARCHAR2(30) := UPPER(TRIM(I_RUN_TYPE));
    L_QXM     BOOLEAN := L_TYPE LIKE '%\_QXM' ESCAPE '\';
    L_KIND    VARCHAR2(30) := REPLACE(L_TYPE, '_QXM', '');
    L_TASK_GB VARCHAR2(30) := UPPER(TRIM(I_TASK_GB));
    L_CATEGORY VARCHAR2(128) := NVL(TRIM(I_PROFILE_CATEGORY), 'DEFAULT');
    L_SQL_ID  VARCHAR2(13) := I_SQL_ID;
    L_XML     CLOB;
    L_OUTLINE CLOB;
    L_HINTS   CLOB;
    L_TEXT    CLOB;
    L_OUT     CLOB;
    L_CUR     SYS_REFCURSOR;

    -- Text as a quoted PL/SQL literal for "V := '<here>';": long texts go in pieces, each piece
    -- closing the assignment and appending the next, so no literal exceeds the PL/SQL limit.
    FUNCTION QUOTED(I_TEXT IN CLOB, I_VAR IN VARCHAR2) RETURN CLOB IS
        L_RES CLOB;
        L_POS PLS_INTEGER := 1;
        L_LEN PLS_INTEGER := NVL(DBMS_LOB.GETLENGTH(I_TEXT), 0);
    BEGIN
        DBMS_LOB.CREATETEMPORARY(L_RES, TRUE);
        WHILE L_POS <= L_LEN LOOP
            IF L_POS > 1 THEN
                DBMS_LOB.APPEND(L_RES, TO_CLOB(''';' || C_CRLF || '    ' || I_VAR || ' := ' || I_VAR || ' || '''));
            END IF;
            DBMS_LOB.APPEND(L_RES, TO_CLOB(REPLACE(DBMS_LOB.SUBSTR(I_TEXT, C_PIECE, L_POS), '''', '''''')));
            L_POS := L_POS + C_PIECE;
        END LOOP;
        RETURN L_RES;
    END QUOTED;

    FUNCTION OUTLINE_OF(I_OTHER_XML IN CLOB) RETURN CLOB IS
    BEGIN
        IF I_OTHER_XML IS NULL THEN
            RETURN NULL;
        END IF;
        RETURN XMLTYPE(I_OTHER_XML).EXTRACT('/other_xml/outline_data').GETCLOBVAL();
    EXCEPTION
        WHEN OTHERS THEN
            RETURN NULL;
    END OUTLINE_OF;

    PROCEDURE EXPLAIN_OUTLINE IS
        PRAGMA AUTONOMOUS_TRANSACTION;
        L_TAB     VARCHAR2(400) := DBMS_ASSERT.QUALIFIED_SQL_NAME(NVL(TRIM(I_PLAN_TAB), 'SYS.PLAN_TABLE$'));
        L_STAT_ID VARCHAR2(30) := 'QXMP' || TO_CHAR(SYSTIMESTAMP, 'YYMMDDHH24MISSFF6');
        L_OLD     VARCHAR2(130) := SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA');
    BEGIN
        IF TRIM(I_EXPLAIN_PLAN_SCHEMA) IS NOT NULL THEN
            EXECUTE IMMEDIATE 'ALTER SESSION SET CURRENT_SCHEMA = '
                || DBMS_ASSERT.SCHEMA_NAME(UPPER(TRIM(I_EXPLAIN_PLAN_SCHEMA)));
        END IF;
        BEGIN
            EXECUTE IMMEDIATE 'EXPLAIN PLAN SET STATEMENT_ID = '
                || DBMS_ASSERT.ENQUOTE_LITERAL(L_STAT_ID) || ' INTO ' || L_TAB || ' FOR ' || L_TEXT;
            OPEN L_CUR FOR 'SELECT OTHER_XML FROM ' || L_TAB
                || ' WHERE STATEMENT_ID = :1 AND OTHER_XML IS NOT NULL AND ROWNUM <= 1' USING L_STAT_ID;
            FETCH L_CUR INTO L_XML;
            CLOSE L_CUR;
        EXCEPTION
            WHEN OTHERS THEN
                L_XML := NULL;
        END;
        EXECUTE IMMEDIATE 'DELETE FROM ' || L_TAB || ' WHERE STATEMENT_ID = :1' USING L_STAT_ID;
        EXECUTE IMMEDIATE 'ALTER SESSION SET CURRENT_SCHEMA = ' || DBMS_ASSERT.SCHEMA_NAME(L_OLD);
        COMMIT;
    END EXPLAIN_OUTLINE;
BEGIN
    IF L_KIND NOT IN ('PLSQL_PROFILE', 'PLSQL_PATCH', 'PROFILE_TEXT') THEN
        RETURN NULL;
    END IF;

    -- The statement text and the plan's OTHER_XML
    L_TEXT := I_SQL_TEXT;
    IF L_QXM THEN
        IF TRIM(I_CAPTURE_ID) IS NOT NULL THEN
            SELECT MAX(OTHER_XML) KEEP (DENSE_RANK FIRST ORDER BY ID)
              INTO L_XML
              FROM [user].QXM$SQL_PLAN
             WHERE CAPTURE_ID = I_CAPTURE_ID
               AND TASK_GB = L_TASK_GB
               AND OTHER_XML IS NOT NULL;
            IF L_SQL_ID IS NULL OR L_TEXT IS NULL THEN
                FOR R IN (SELECT SQL_ID, SQL_FULLTEXT FROM [user].QXM$SQL WHERE CAPTURE_ID = I_CAPTURE_ID
                          UNION ALL
                          SELECT SQL_ID, SQL_FULLTEXT FROM [user].QXM$SQL_RUN WHERE CAPTURE_ID = I_CAPTURE_ID) LOOP
                    L_SQL_ID := NVL(L_SQL_ID, R.SQL_ID);
                    IF L_TEXT IS NULL THEN
                        L_TEXT := R.SQL_FULLTEXT;
                    END IF;
                    EXIT;
                END LOOP;
            END IF;
        ELSE
            SELECT MAX(OTHER_XML) KEEP (DENSE_RANK FIRST ORDER BY SNAP_DT DESC, ID)
              INTO L_XML
              FROM [user].QXM$SQL_PLAN
             WHERE SQL_ID = I_SQL_ID
               AND PLAN_HASH_VALUE = I_PHV
               AND TASK_GB = L_TASK_GB
               AND OTHER_XML IS NOT NULL;
            IF L_TEXT IS NULL THEN
                FOR R IN (SELECT SQL_FULLTEXT FROM [user].QXM$SQL WHERE SQL_ID = I_SQL_ID
                          UNION ALL
                          SELECT SQL_FULLTEXT FROM [user].QXM$SQL_RUN WHERE SQL_ID = I_SQL_ID) LOOP
                    L_TEXT := R.SQL_FULLTEXT;
                    EXIT;
                END LOOP;
            END IF;
        END IF;
    ELSE
        OPEN L_CUR FOR 'SELECT OTHER_XML FROM ' || DBMS_ASSERT.QUALIFIED_SQL_NAME(TRIM(I_TASK_GB))
            || ' WHERE SQL_ID = :1 AND PLAN_HASH_VALUE = :2 AND OTHER_XML IS NOT NULL AND ROWNUM <= 1'
            USING I_SQL_ID, I_PHV;
        FETCH L_CUR INTO L_XML;
        CLOSE L_CUR;
        IF L_TEXT IS NULL THEN
            OPEN L_CUR FOR 'SELECT SQL_FULLTEXT FROM ' || DBMS_ASSERT.QUALIFIED_SQL_NAME(TRIM(I_PRJ_NM))
                || ' WHERE SQL_ID = :1 AND ROWNUM <= 1' USING I_SQL_ID;
            FETCH L_CUR INTO L_TEXT;
            CLOSE L_CUR;
        END IF;
    END IF;

    L_OUTLINE := OUTLINE_OF(L_XML);
    IF L_OUTLINE IS NULL AND UPPER(TRIM(I_USE_EXPLAIN_PLAN)) = 'Y' AND L_TEXT IS NOT NULL THEN
        EXPLAIN_OUTLINE;
        L_OUTLINE := OUTLINE_OF(L_XML);
    END IF;
    IF L_OUTLINE IS NULL THEN
        RETURN NULL;
    END IF;

    -- Hints one per line: the outline with its hint tags taken away
    L_HINTS := REPLACE(REPLACE(REPLACE(REPLACE(L_OUTLINE, ']]></hint>', C_CRLF), '<hint><![CDATA[', ''),
                               '<outline_data>', ''), '</outline_data>', '');
    IF L_KIND = 'PROFILE_TEXT' THEN
        RETURN L_HINTS;
    END IF;

    DBMS_LOB.CREATETEMPORARY(L_OUT, TRUE);
    DBMS_LOB.APPEND(L_OUT, TO_CLOB(
        'DECLARE ' || C_CRLF ||
        ' ' || C_CRLF ||
        '    V_NAME          VARCHAR2(1000); -- up to 30 char.  ' || C_CRLF ||
        '    V_CATEGORY      VARCHAR2(1000); -- up to 30 char.  ' || C_CRLF ||
        '    V_DESC          VARCHAR2(1000);  ' || C_CRLF ||
        '    V_SQL_FULLTEXT  CLOB;  ' || C_CRLF));
    IF L_KIND = 'PLSQL_PROFILE' THEN
        DBMS_LOB.APPEND(L_OUT, TO_CLOB('    V_XML           CLOB;  ' || C_CRLF));
    ELSE
        DBMS_LOB.APPEND(L_OUT, TO_CLOB(
            '    V_HINT          CLOB;  ' || C_CRLF ||
            '    V_OUTVAL        CLOB;  ' || C_CRLF));
    END IF;
    DBMS_LOB.APPEND(L_OUT, TO_CLOB(
        '     ' || C_CRLF ||
        'BEGIN ' || C_CRLF ||
        '     ' || C_CRLF ||
        '    V_NAME := ''' || REPLACE('QXM_' || TO_CHAR(SYSDATE, 'YYMMDD') || '_' || L_SQL_ID, '''', '''''')
            || '''; ' || C_CRLF ||
        '    V_CATEGORY := ''' || REPLACE(L_CATEGORY, '''', '''''') || '''; ' || C_CRLF ||
        '    V_DESC := ''' || REPLACE(SUBSTR(NVL(TRIM(I_PRJ_NM), 'QXM') || '_' || L_CATEGORY || '_' || L_SQL_ID
            || 'Applied by ' || SYS_CONTEXT('USERENV', 'HOST'), 1, 900), '''', '''''')
            || ' AT ''||TO_CHAR(SYSDATE,''YYMMDD-HH24MISS''); ' || C_CRLF ||
        '     ' || C_CRLF));
    IF L_KIND = 'PLSQL_PROFILE' THEN
        DBMS_LOB.APPEND(L_OUT, TO_CLOB(
            '--    BEGIN' || C_CRLF ||
            '--        DBMS_SQLTUNE.DROP_SQL_PROFILE(V_NAME);' || C_CRLF ||
            '--    EXCEPTION' || C_CRLF ||
            '--    WHEN OTHERS THEN' || C_CRLF ||
            '--        NULL;' || C_CRLF ||
            '--    END;' || C_CRLF));
    ELSE
        DBMS_LOB.APPEND(L_OUT, TO_CLOB(
            '    BEGIN' || C_CRLF ||
            '        DBMS_SQLDIAG.DROP_SQL_PATCH(V_NAME);' || C_CRLF ||
            '    EXCEPTION' || C_CRLF ||
            '    WHEN OTHERS THEN' || C_CRLF ||
            '        NULL;' || C_CRLF ||
            '    END;' || C_CRLF));
    END IF;
    DBMS_LOB.APPEND(L_OUT, TO_CLOB('    ------- SQL TEXT ----------------- ' || C_CRLF || '    V_SQL_FULLTEXT := '''));
    DBMS_LOB.APPEND(L_OUT, QUOTED(L_TEXT, 'V_SQL_FULLTEXT'));
    DBMS_LOB.APPEND(L_OUT, TO_CLOB('''; ' || C_CRLF || '     ' || C_CRLF || '    ------- XML TEXT ----------------- ' || C_CRLF));
    IF L_KIND = 'PLSQL_PROFILE' THEN
        DBMS_LOB.APPEND(L_OUT, TO_CLOB('    V_XML := '''));
        DBMS_LOB.APPEND(L_OUT, QUOTED(L_OUTLINE, 'V_XML'));
    ELSE
        DBMS_LOB.APPEND(L_OUT, TO_CLOB('    V_HINT := '''));
        DBMS_LOB.APPEND(L_OUT, QUOTED(L_HINTS, 'V_HINT'));
    END IF;
    DBMS_LOB.APPEND(L_OUT, TO_CLOB(
        ''';  ' || C_CRLF ||
        ' ' || C_CRLF ||
        '     ' || C_CRLF ||
        '--    DBMS_OUTPUT.PUT_LINE(SUBSTR(L_SQL_FULLTEXT,1,200));  ' || C_CRLF ||
        '--    DBMS_OUTPUT.PUT_LINE(SUBSTR(V_XML,1,200));  ' || C_CRLF ||
        '      ' || C_CRLF));
    IF L_KIND = 'PLSQL_PROFILE' THEN
        DBMS_LOB.APPEND(L_OUT, TO_CLOB(
            '     DBMS_SQLTUNE.IMPORT_SQL_PROFILE( ' || C_CRLF ||
            '        NAME => V_NAME,  ' || C_CRLF ||
            '        REPLACE => TRUE,  ' || C_CRLF ||
            '        SQL_TEXT => V_SQL_FULLTEXT,  ' || C_CRLF ||
            '        PROFILE_XML => V_XML,  ' || C_CRLF ||
            '        FORCE_MATCH => TRUE,  ' || C_CRLF));
    ELSE
        DBMS_LOB.APPEND(L_OUT, TO_CLOB(
            '     V_OUTVAL := DBMS_SQLDIAG.CREATE_SQL_PATCH( ' || C_CRLF ||
            '        NAME => V_NAME,  ' || C_CRLF ||
            '        SQL_TEXT => V_SQL_FULLTEXT,  ' || C_CRLF ||
            '        HINT_TEXT => V_HINT,  ' || C_CRLF));
    END IF;
    DBMS_LOB.APPEND(L_OUT, TO_CLOB(
        '        CATEGORY => NVL(V_CATEGORY, ''DEFAULT''),  ' || C_CRLF ||
        '        DESCRIPTION => V_DESC ' || C_CRLF ||
        '     );  ' || C_CRLF ||
        ' ' || C_CRLF ||
        'END' || C_CRLF ||
        ';' || C_CRLF));
    RETURN L_OUT;
END QXMF$GETPROF;
/
