-- Scratch table of the on-the-fly copy (Tibero).
-- Placeholders: [user] repository owner, [tbs] tablespace clause.

-- Second on-the-fly variant
CREATE TABLE [user].TMP$SQL2 (
    SEL_DT          DATE,
    SQL_TEXT        VARCHAR2(1000),
    SQL_FULLTEXT    CLOB,
    SQL_ID          VARCHAR2(13),
    SHARABLE_MEM    NUMBER,
    PERSISTENT_MEM  NUMBER,
    RUNTIME_MEM     NUMBER
) [tbs];
