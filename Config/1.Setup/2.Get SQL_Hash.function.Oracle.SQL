-- Hash of a statement's text: QXMF$SQL_HASH (Oracle).
-- This routine has not been run against an Oracle database yet: it is checked here for its form
-- only (header, names, balanced blocks). Try it on a test database first.
-- The repository owner stands as the schema prefix of every object.
--
-- 'FULL_HASH': lower-case MD5 of the whole text; NULL for an empty text.
CREATE OR REPLACE FUNCTION [user].QXMF$SQL_HASH(
    I_SQL_TEXT IN CLOB,
    I_FORM     IN VARCHAR2 DEFAULT 'FULL_HASH')
RETURN VARCHAR2
IS
BEGIN
    IF I_SQL_TEXT IS NULL OR DBMS_LOB.GETLENGTH(I_SQL_TEXT) = 0 THEN
        RETURN NULL;
    END IF;
    RETURN LOWER(RAWTOHEX(DBMS_CRYPTO.HASH(I_SQL_TEXT, DBMS_CRYPTO.HASH_MD5)));
END QXMF$SQL_HASH;
/
