-- Plan hash of a stored plan: QXMF$PLAN_HASH.
-- This routine has not been run against an Oracle or Tibero database yet: it is checked here for
-- its form only (header, names, balanced blocks). Try it on a test database first.
-- The repository owner stands as the schema prefix of every object. Needs the package QXMK$PLAN (5.Get SQL_Plan function.SQL).
--
-- Arguments: filter name (QXM$HASH_FILTER.FILTER_NM, empty for none), task kind of the plan,
-- three reserved texts (passed empty), capture id of the plan's statement, the AS-IS capture id
-- when a TO-BE plan is meant (else empty), repository owner, flag 'N' or 'Y', form 'HASH_PLAN'
-- or 'HASH'.
-- Which lines: those of the capture id and task kind; for a TO-BE plan without lines of its own
-- capture id, those of the run's EXEC_ID; with an empty capture id and an AS-IS capture id, the
-- TO-BE lines of that AS-IS row's EXEC_ID. One plan (newest SNAP_DT) is taken, lines by ID.
-- Filter (flag 'N' only): the named filter's items of the plan's task kind; NOT_LIKE drops a line
-- whose operation or options match STR1 (LIKE, "%" for any text), REPLACE replaces STR1 by STR2
-- in operation and options. Flag 'Y' applies no filter, so the hash equals the
-- QXMF$GETPLAN('EXPLAN_HASH', ...) of the same plan shape.
-- Result: 'HASH_PLAN' gives hash || '::' || normal form; 'HASH' the hash alone (32 characters);
-- a plan without lines gives 'NO_PLAN'.
-- The tables read are those of the schema this function is created in; the owner argument is
-- accepted for the callers' form.
CREATE OR REPLACE FUNCTION [user].QXMF$PLAN_HASH(
    I_FILTER_NM       IN VARCHAR2 DEFAULT NULL,
    I_TASK_GB         IN VARCHAR2 DEFAULT 'ASIS',
    I_RESERVED1       IN VARCHAR2 DEFAULT NULL,
    I_RESERVED2       IN VARCHAR2 DEFAULT NULL,
    I_RESERVED3       IN VARCHAR2 DEFAULT NULL,
    I_CAPTURE_ID      IN VARCHAR2 DEFAULT NULL,
    I_BASE_CAPTURE_ID IN VARCHAR2 DEFAULT NULL,
    I_OWNER           IN VARCHAR2 DEFAULT NULL,
    I_FLAG            IN VARCHAR2 DEFAULT 'N',
    I_FORM            IN VARCHAR2 DEFAULT 'HASH')
RETURN CLOB
IS
    TYPE T_ITEMS IS TABLE OF [user].QXM$HASH_FILTER%ROWTYPE;
    L_ITEMS     T_ITEMS := T_ITEMS();
    L_TASK_GB   VARCHAR2(10) := UPPER(TRIM(I_TASK_GB));
    L_FLAG      VARCHAR2(10) := UPPER(NVL(TRIM(I_FLAG), 'N'));
    L_FORM      VARCHAR2(20) := UPPER(NVL(TRIM(I_FORM), 'HASH'));
    L_EXEC_ID   VARCHAR2(1024);
    L_PLAN      CLOB;
    L_HASH      VARCHAR2(400);
    L_FOUND     BOOLEAN := FALSE;
    L_OPERATION VARCHAR2(4000);
    L_OPTIONS   VARCHAR2(4000);
    L_DROP      BOOLEAN;

    CURSOR C_BY_CAPTURE(P_CAPTURE_ID VARCHAR2, P_TASK_GB VARCHAR2) IS
        SELECT DEPTH, OPERATION, OPTIONS, OBJECT_NAME
          FROM (SELECT P.ID, P.DEPTH, P.OPERATION, P.OPTIONS, P.OBJECT_NAME,
                       DENSE_RANK() OVER (ORDER BY P.SNAP_DT DESC, P.PLAN_HASH_VALUE, P.CHILD_NUMBER) RK
                  FROM [user].QXM$SQL_PLAN P
                 WHERE P.CAPTURE_ID = P_CAPTURE_ID
                   AND P.TASK_GB = P_TASK_GB)
         WHERE RK = 1
         ORDER BY ID;

    CURSOR C_BY_EXEC(P_EXEC_ID VARCHAR2) IS
        SELECT DEPTH, OPERATION, OPTIONS, OBJECT_NAME
          FROM (SELECT P.ID, P.DEPTH, P.OPERATION, P.OPTIONS, P.OBJECT_NAME,
                       DENSE_RANK() OVER (ORDER BY P.SNAP_DT DESC, P.CAPTURE_ID, P.PLAN_HASH_VALUE,
                                                   P.CHILD_NUMBER) RK
                  FROM [user].QXM$SQL_PLAN P
                 WHERE P.EXEC_ID = P_EXEC_ID
                   AND P.TASK_GB = 'TOBE')
         WHERE RK = 1
         ORDER BY ID;

    PROCEDURE TAKE(I_DEPTH IN NUMBER, I_OPERATION IN VARCHAR2, I_OPTIONS IN VARCHAR2,
                   I_OBJECT_NAME IN VARCHAR2) IS
    BEGIN
        L_FOUND := TRUE;
        L_OPERATION := I_OPERATION;
        L_OPTIONS := I_OPTIONS;
        L_DROP := FALSE;
        FOR I IN 1 .. L_ITEMS.COUNT LOOP
            IF L_ITEMS(I).FILTER_GB = 'NOT_LIKE' THEN
                IF L_OPERATION LIKE L_ITEMS(I).STR1 OR L_OPTIONS LIKE L_ITEMS(I).STR1 THEN
                    L_DROP := TRUE;
                    EXIT;
                END IF;
            ELSIF L_ITEMS(I).FILTER_GB = 'REPLACE' AND L_ITEMS(I).STR1 IS NOT NULL THEN
                L_OPERATION := REPLACE(L_OPERATION, L_ITEMS(I).STR1, L_ITEMS(I).STR2);
                L_OPTIONS := REPLACE(L_OPTIONS, L_ITEMS(I).STR1, L_ITEMS(I).STR2);
            END IF;
        END LOOP;
        IF NOT L_DROP THEN
            [user].QXMK$PLAN.ADD_LINE(L_PLAN, [user].QXMK$PLAN.NORM_LINE(I_DEPTH, L_OPERATION, L_OPTIONS,
                                                                         I_OBJECT_NAME));
        END IF;
    END TAKE;
BEGIN
    IF L_FLAG <> 'Y' AND TRIM(I_FILTER_NM) IS NOT NULL THEN
        -- NOT_LIKE items first, so that they test the lines as stored
        SELECT * BULK COLLECT INTO L_ITEMS
          FROM [user].QXM$HASH_FILTER
         WHERE UPPER(FILTER_NM) = UPPER(TRIM(I_FILTER_NM))
           AND TASK_GB = L_TASK_GB
         ORDER BY DECODE(FILTER_GB, 'NOT_LIKE', 1, 2), CREATED, STR1;
    END IF;

    IF TRIM(I_CAPTURE_ID) IS NOT NULL THEN
        FOR R IN C_BY_CAPTURE(I_CAPTURE_ID, L_TASK_GB) LOOP
            TAKE(R.DEPTH, R.OPERATION, R.OPTIONS, R.OBJECT_NAME);
        END LOOP;
        IF NOT L_FOUND AND L_TASK_GB = 'TOBE' THEN
            SELECT MAX(EXEC_ID) INTO L_EXEC_ID
              FROM [user].QXM$SQL_RUN
             WHERE CAPTURE_ID = I_CAPTURE_ID;
        END IF;
    ELSIF L_TASK_GB = 'TOBE' AND TRIM(I_BASE_CAPTURE_ID) IS NOT NULL THEN
        SELECT MAX(EXEC_ID) INTO L_EXEC_ID
          FROM [user].QXM$SQL
         WHERE CAPTURE_ID = I_BASE_CAPTURE_ID;
    END IF;

    IF NOT L_FOUND AND L_EXEC_ID IS NOT NULL THEN
        FOR R IN C_BY_EXEC(L_EXEC_ID) LOOP
            TAKE(R.DEPTH, R.OPERATION, R.OPTIONS, R.OBJECT_NAME);
        END LOOP;
    END IF;

    IF NOT L_FOUND THEN
        RETURN 'NO_PLAN';
    END IF;
    L_HASH := [user].QXMK$PLAN.HASH_TEXT(L_PLAN);
    IF L_FORM = 'HASH_PLAN' THEN
        RETURN TO_CLOB(L_HASH || '::') || L_PLAN;
    END IF;
    RETURN TO_CLOB(L_HASH);
END QXMF$PLAN_HASH;
/
