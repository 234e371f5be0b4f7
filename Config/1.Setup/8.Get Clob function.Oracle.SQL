-- Full statement text read in pieces: QXMF$GET_CLOB (Oracle).
-- This routine has not been run against an Oracle database yet: it is checked here for its form
-- only (header, names, balanced blocks). Try it on a test database first.
-- The repository owner stands as the schema prefix of every object.
--
-- A CLOB cannot be selected over a database link; its text can, in pieces of at most 1,000
-- characters (4,000 bytes). The capture procedure calls this function, through dynamic SQL, for
-- the statements it captures over a link.
-- I_SRC_TAB: the table or view, with its link (for example V$SQL@SRC_LINK); I_SQL_ID and I_CNO
-- (child number, none for views without one) select the row; I_COLUMN the CLOB column.
CREATE OR REPLACE FUNCTION [user].QXMF$GET_CLOB(
    I_SRC_TAB IN VARCHAR2,
    I_SQL_ID  IN VARCHAR2,
    I_CNO     IN NUMBER DEFAULT NULL,
    I_COLUMN  IN VARCHAR2 DEFAULT 'SQL_FULLTEXT')
RETURN CLOB
IS
    C_PIECE CONSTANT PLS_INTEGER := 1000;
    L_SQL   VARCHAR2(1000);
    L_PIECE VARCHAR2(4000);
    L_POS   PLS_INTEGER := 1;
    L_OUT   CLOB;
BEGIN
    L_SQL := 'SELECT TO_CHAR(SUBSTR(' || DBMS_ASSERT.SIMPLE_SQL_NAME(NVL(I_COLUMN, 'SQL_FULLTEXT'))
          || ', :1, ' || TO_CHAR(C_PIECE) || ')) FROM ' || DBMS_ASSERT.QUALIFIED_SQL_NAME(I_SRC_TAB)
          || ' WHERE SQL_ID = :2';
    IF I_CNO IS NOT NULL THEN
        L_SQL := L_SQL || ' AND CHILD_NUMBER = :3';
    END IF;
    L_SQL := L_SQL || ' AND ROWNUM <= 1';
    LOOP
        IF I_CNO IS NOT NULL THEN
            EXECUTE IMMEDIATE L_SQL INTO L_PIECE USING L_POS, I_SQL_ID, I_CNO;
        ELSE
            EXECUTE IMMEDIATE L_SQL INTO L_PIECE USING L_POS, I_SQL_ID;
        END IF;
        EXIT WHEN L_PIECE IS NULL;
        IF L_OUT IS NULL THEN
            DBMS_LOB.CREATETEMPORARY(L_OUT, TRUE);
        END IF;
        DBMS_LOB.WRITEAPPEND(L_OUT, LENGTH(L_PIECE), L_PIECE);
        EXIT WHEN LENGTH(L_PIECE) < C_PIECE;
        L_POS := L_POS + C_PIECE;
    END LOOP;
    RETURN L_OUT;
EXCEPTION
    WHEN NO_DATA_FOUND THEN
        RETURN L_OUT;
END QXMF$GET_CLOB;
/
