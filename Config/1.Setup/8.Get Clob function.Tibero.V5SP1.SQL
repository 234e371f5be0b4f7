-- Full statement text put together from its pieces: QXMF$GET_CLOB (Tibero).
-- This routine has not been run against a Tibero database yet: it is checked here for its form
-- only (header, names, balanced blocks). Try it on a test database first.
-- The repository owner stands as the schema prefix of every object.
--
-- Tibero keeps a statement's text in pieces (V$SQLTEXT: SQL_ID, PIECE, SQL_TEXT). The capture
-- procedure joins them into SQL_FULLTEXT with this function.
-- I_SRC_TAB: the piece view or a copy of it (default V$SQLTEXT); I_SQL_ID the statement;
-- I_CNO is not used (the pieces belong to the statement); I_COLUMN the piece column.
CREATE OR REPLACE FUNCTION [user].QXMF$GET_CLOB(
    I_SRC_TAB IN VARCHAR2,
    I_SQL_ID  IN VARCHAR2,
    I_CNO     IN NUMBER DEFAULT NULL,
    I_COLUMN  IN VARCHAR2 DEFAULT 'SQL_TEXT')
RETURN CLOB
IS
    L_CUR   SYS_REFCURSOR;
    L_PIECE VARCHAR2(4000);
    L_OUT   CLOB;
BEGIN
    OPEN L_CUR FOR 'SELECT ' || DBMS_ASSERT.SIMPLE_SQL_NAME(NVL(I_COLUMN, 'SQL_TEXT'))
        || ' FROM ' || DBMS_ASSERT.QUALIFIED_SQL_NAME(NVL(I_SRC_TAB, 'V$SQLTEXT'))
        || ' WHERE SQL_ID = :1 ORDER BY PIECE' USING I_SQL_ID;
    LOOP
        FETCH L_CUR INTO L_PIECE;
        EXIT WHEN L_CUR%NOTFOUND;
        IF L_PIECE IS NOT NULL THEN
            IF L_OUT IS NULL THEN
                DBMS_LOB.CREATETEMPORARY(L_OUT, TRUE);
            END IF;
            DBMS_LOB.WRITEAPPEND(L_OUT, LENGTH(L_PIECE), L_PIECE);
        END IF;
    END LOOP;
    CLOSE L_CUR;
    RETURN L_OUT;
END QXMF$GET_CLOB;
/
