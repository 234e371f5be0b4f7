-- Manual capture of one workload from the AS-IS source views into the repository.
-- Project [PRJVAL], task [TASKVAL] ([TASKGB]), execution [EXECVAL], snapshot [SNAP_DT].
-- Run as [user]; the source tables need SELECT grants for [user].

insert into [user].qxm$sql
  (prj_nm, task_nm, task_gb, exec_nm, src_gb, snap_dt, instid, sql_id, plan_hash_value, cno, dbuser, capture_id, sql_fulltext, module)
select '[PRJVAL]', '[TASKVAL]', replace('[TASKGB]','-',''), '[EXECVAL]', 'REAL', '[SNAP_DT]',
       s.inst_id, s.sql_id, s.plan_hash_value, s.child_number, s.parsing_schema_name,
       '[PRJVAL]:[TASKVAL]:[EXECVAL]:REAL:[SNAP_DT]:' || s.inst_id || ':' || s.sql_id || ':' || s.plan_hash_value || ':' || s.child_number || ':' || s.parsing_schema_name,
       s.sql_fulltext, s.module
from [user].[asis_sql_info] s
where s.executions > 0
  and s.parsing_schema_name not in ('SYS','SYSTEM')
;

insert into [user].qxm$sql_bind
  (prj_nm, task_nm, task_gb, exec_nm, src_gb, snap_dt, instid, sql_id, cno, name, position, datatype_string, value_string, capture_id)
select '[PRJVAL]', '[TASKVAL]', replace('[TASKGB]','-',''), '[EXECVAL]', 'REAL', '[SNAP_DT]',
       b.inst_id, b.sql_id, b.child_number, b.name, b.position, b.datatype_string, b.value_string, q.capture_id
from [user].[asis_sql_bind] b, [user].qxm$sql q
where q.prj_nm = '[PRJVAL]' and q.task_nm = '[TASKVAL]' and q.task_gb = replace('[TASKGB]','-','')
  and q.exec_nm = '[EXECVAL]' and q.snap_dt = '[SNAP_DT]'
  and q.sql_id = b.sql_id and q.cno = b.child_number and q.instid = b.inst_id
;

insert into [user].qxm$sql_plan
  (prj_nm, task_nm, task_gb, exec_nm, src_gb, snap_dt, instid, sql_id, plan_hash_value, dbuser,
   id, parent_id, operation, options, object_node, object_owner, object_name, object_alias, object_type,
   search_columns, depth, position, cost, cardinality, bytes, other_tag, partition_start, partition_stop)
select '[PRJVAL]', '[TASKVAL]', replace('[TASKGB]','-',''), '[EXECVAL]', 'REAL', '[SNAP_DT]',
       p.inst_id, p.sql_id, p.plan_hash_value, q.dbuser,
       p.id, p.parent_id, p.operation, p.options, p.object_node, p.object_owner, p.object_name, p.object_alias, p.object_type,
       p.search_columns, p.depth, p.position, p.cost, p.cardinality, p.bytes, p.other_tag, p.partition_start, p.partition_stop
from [user].[asis_sql_plan] p, [user].qxm$sql q
where q.prj_nm = '[PRJVAL]' and q.task_nm = '[TASKVAL]' and q.task_gb = replace('[TASKGB]','-','')
  and q.exec_nm = '[EXECVAL]' and q.snap_dt = '[SNAP_DT]'
  and q.sql_id = p.sql_id and q.cno = p.child_number and q.instid = p.inst_id
;

commit;
