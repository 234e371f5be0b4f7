-- Repository objects of the current schema and their state. Run as the repository owner.
select user owner, o.object_name, o.object_type, o.status,
       round(nvl(s.bytes, 0) / 1024 / 1024) size_mb,
       to_char(o.last_ddl_time, 'YYYY-MM-DD HH24:MI:SS') last_ddl_time
from user_objects o,
     (select segment_name, sum(bytes) bytes from user_segments group by segment_name) s
where s.segment_name (+) = o.object_name
  and (o.object_name like 'QXM%' or o.object_name in ('TMP$SQL2', 'TMP$SQL', 'TMP$SQL_BIND', 'TMP$SQL_PLAN', 'PLAN_TABLE$'))
order by o.object_type, o.object_name
;

-- Invalid objects: recompile them or check their errors.
select name, type, line, position, text
from user_errors
where name like 'QXM%'
order by name, type, sequence
;
