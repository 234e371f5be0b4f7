-- Registry of projects, tasks and executions. The column order is relied on.
-- Placeholders: [user] repository owner, [tbs] tablespace clause.

-- Registry
CREATE TABLE [user].QXM$PRJ_INFO (
    PRJ_NM   VARCHAR2(100),
    TASK_NM  VARCHAR2(100),
    TASK_GB  VARCHAR2(10),
    EXEC_NM  VARCHAR2(100),
    CREATED  VARCHAR2(13),
    CMT      VARCHAR2(4000)
) [tbs];
