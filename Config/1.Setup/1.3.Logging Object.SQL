-- Logs of the capture procedure and of the load generators.
-- Placeholders: [user] repository owner, [tbs] tablespace clause.

-- Capture procedure log
CREATE TABLE [user].QXM$LOG (
    NM_PROC  VARCHAR2(30),
    SNAP_DT  VARCHAR2(13),
    LOG_DT   VARCHAR2(30),
    EXECODE  VARCHAR2(100),
    ERRMSG   CLOB
) [tbs];
CREATE INDEX [user].QXM$LOG_IX1 ON [user].QXM$LOG (NM_PROC, SNAP_DT) [tbs];

-- Load-generator progress log
CREATE TABLE [user].QXM$RP_LOG (
    PRJ_NM     VARCHAR2(100),
    TASK_NM    VARCHAR2(100),
    EXEC_NM    VARCHAR2(100),
    EXEC_DESC  VARCHAR2(4000),
    LG_CNO     NUMBER,
    STATUS     VARCHAR2(100),
    SDT        VARCHAR2(20),
    EDT        VARCHAR2(20),
    CNT        NUMBER,
    TOTAL      NUMBER,
    ERRMSG     VARCHAR2(4000),
    QUERY      NUMBER,
    ERR        NUMBER,
    EXEERR     NUMBER,
    START_ID   VARCHAR2(20)
) [tbs];
CREATE INDEX [user].QXM$RP_LOG_IX1 ON [user].QXM$RP_LOG (PRJ_NM, TASK_NM, EXEC_NM, START_ID) [tbs];

