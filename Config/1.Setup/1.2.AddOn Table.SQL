-- Condition texts, plan-hash filters and SQL_ID lists.
-- Placeholders: [user] repository owner, [tbs] tablespace clause.

-- Stored condition texts of the capture window, one row per PRJ_NM, GB1, GB2, GB3
CREATE TABLE [user].QXM$CONTENTS (
    PRJ_NM    VARCHAR2(100),
    GB1       VARCHAR2(30),
    GB2       VARCHAR2(30),
    GB3       VARCHAR2(30),
    CONTENT1  CLOB,
    CMT       VARCHAR2(4000),
    CREATED   VARCHAR2(13)
) [tbs];
CREATE UNIQUE INDEX [user].QXM$CONTENTS_PK ON [user].QXM$CONTENTS (PRJ_NM, GB1, GB2, GB3) [tbs];

-- Named plan-hash filters; CREATED stays the last column
CREATE TABLE [user].QXM$HASH_FILTER (
    FILTER_NM  VARCHAR2(100),
    TASK_GB    VARCHAR2(10),
    FILTER_GB  VARCHAR2(10),
    STR1       VARCHAR2(4000),
    STR2       VARCHAR2(4000),
    CMT        VARCHAR2(4000),
    CREATED    VARCHAR2(20)
) [tbs];
CREATE INDEX [user].QXM$HASH_FILTER_IX1 ON [user].QXM$HASH_FILTER (FILTER_NM) [tbs];

-- SQL_IDs that limit a capture
CREATE TABLE [user].QXM$SQLID (
    SQL_ID  VARCHAR2(13)
) [tbs];
-- SQL_IDs left out of an on-the-fly copy
CREATE TABLE [user].QXM$NOTIN (
    SQL_ID  VARCHAR2(13)
) [tbs];
