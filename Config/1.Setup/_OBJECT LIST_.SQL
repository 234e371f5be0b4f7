-- Repository objects that should exist, with their state. Run as the repository owner.
with expected as (
    select 'TABLE' object_type, 'QXM$SQL' object_name from dual union all
    select 'TABLE' object_type, 'QXM$SQL_RUN' object_name from dual union all
    select 'TABLE' object_type, 'QXM$SQL_PLAN' object_name from dual union all
    select 'TABLE' object_type, 'QXM$SQL_BIND' object_name from dual union all
    select 'TABLE' object_type, 'QXM$PRJ_INFO' object_name from dual union all
    select 'TABLE' object_type, 'QXM$CONTENTS' object_name from dual union all
    select 'TABLE' object_type, 'QXM$HASH_FILTER' object_name from dual union all
    select 'TABLE' object_type, 'QXM$LOG' object_name from dual union all
    select 'TABLE' object_type, 'QXM$RP_LOG' object_name from dual union all
    select 'TABLE' object_type, 'QXM$SQLID' object_name from dual union all
    select 'TABLE' object_type, 'QXM$NOTIN' object_name from dual union all
    select 'TABLE' object_type, 'TMP$SQL2' object_name from dual union all
    select 'TABLE' object_type, 'TMP$SQL' object_name from dual union all
    select 'TABLE' object_type, 'TMP$SQL_BIND' object_name from dual union all
    select 'TABLE' object_type, 'TMP$SQL_PLAN' object_name from dual union all
    select 'TABLE' object_type, 'PLAN_TABLE$' object_name from dual union all
    select 'PROCEDURE' object_type, 'QXMP$CAPTURE' object_name from dual union all
    select 'FUNCTION' object_type, 'QXMF$GETPLAN' object_name from dual union all
    select 'FUNCTION' object_type, 'QXMF$GETPROF' object_name from dual union all
    select 'FUNCTION' object_type, 'QXMF$PLAN_HASH' object_name from dual union all
    select 'FUNCTION' object_type, 'QXMF$SQL_HASH' object_name from dual union all
    select 'FUNCTION' object_type, 'QXMF$GET_CLOB' object_name from dual union all
    select 'PACKAGE' object_type, 'QXMK$PLAN' object_name from dual union all
    select 'PACKAGE BODY' object_type, 'QXMK$PLAN' object_name from dual
)
select e.object_type, e.object_name, nvl(o.status, 'MISSING') status,
       to_char(o.last_ddl_time, 'YYYY-MM-DD HH24:MI:SS') last_ddl_time
from expected e, user_objects o
where o.object_type (+) = e.object_type
  and o.object_name (+) = e.object_name
order by decode(nvl(o.status, 'MISSING'), 'VALID', 2, 1), e.object_type, e.object_name
;
