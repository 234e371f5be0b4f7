-- DBMS_SCHEDULER: the capture job
--
-- Jobs of the repository owner
select job_name, enabled, state, job_class, repeat_interval, next_run_date, last_start_date, run_count, failure_count
from user_scheduler_jobs
where job_name like 'QXM_CAPTURE%';

-- Run history and errors of the last runs
select job_name, log_date, status, error#, run_duration, additional_info
from user_scheduler_job_run_details
where job_name like 'QXM_CAPTURE%'
order by log_date desc;

-- Run once now, in this session
exec dbms_scheduler.run_job(job_name => 'QXM_CAPTURE', use_current_session => true);

-- Stop a running job, then disable or drop it
exec dbms_scheduler.stop_job(job_name => 'QXM_CAPTURE', force => true);
exec dbms_scheduler.disable(name => 'QXM_CAPTURE');
exec dbms_scheduler.drop_job(job_name => 'QXM_CAPTURE', force => true);

-- Change the repeat interval or the end date
exec dbms_scheduler.set_attribute(name => 'QXM_CAPTURE', attribute => 'repeat_interval', value => 'freq=hourly;byminute=0;bysecond=0;');
exec dbms_scheduler.set_attribute(name => 'QXM_CAPTURE', attribute => 'end_date', value => systimestamp + interval '1' day);

-- One job per instance of a RAC database: a job class bound to the instance's service
-- exec dbms_scheduler.create_job_class(job_class_name => 'JOB_CLASS_NODE_1', service => '<service of instance 1>');
-- select job_class_name, service from dba_scheduler_job_classes where job_class_name like 'JOB_CLASS_NODE%';
--
-- repeat_interval examples
--   freq=daily;byhour=16,17,18,19;byminute=20,40;bysecond=0;
--   freq=weekly;byday=mon,tue,wed,thu,fri;byhour=9;byminute=0;bysecond=0;
--   freq=minutely;interval=30;
