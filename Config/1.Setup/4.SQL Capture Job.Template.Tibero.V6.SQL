-- Capture job of the SQL capture procedure (Tibero 6 DBMS_SCHEDULER).
-- Run in the repository schema [USER]; the job calls the capture on instance @BIND_IID@.
-- Project @PRJ_NM@, task @TASK_NM@, run type @RUN_TYPE@.

-- The call the job runs, to try it once by hand:
/*
BEGIN
@BODY2@
END;
*/

BEGIN
  DBMS_SCHEDULER.CREATE_JOB (
    job_name        => '[USER].@JOB_NAME@',
    job_type        => 'PLSQL_BLOCK',
    job_action      => 'BEGIN @BODY@ END;',
    start_date      => SYSTIMESTAMP,
    repeat_interval => '@INTERVAL@',
    end_date        => @END_DT@,
    @JOB_CLASS@
    enabled         => FALSE,
    auto_drop       => FALSE,
    comments        => 'QXM capture of @PRJ_NM@ / @TASK_NM@ (@RUN_TYPE@)');
  DBMS_SCHEDULER.SET_ATTRIBUTE('[USER].@JOB_NAME@', 'instance_id', @BIND_IID@);
  DBMS_SCHEDULER.ENABLE('[USER].@JOB_NAME@');
END;
/

-- Jobs of the capture and their runs
SELECT JOB_NAME, ENABLED, STATE, RUN_COUNT, FAILURE_COUNT, LAST_START_DATE, NEXT_RUN_DATE
  FROM DBA_SCHEDULER_JOBS WHERE OWNER = '[USER]' AND JOB_NAME = '@JOB_NAME@';
SELECT LOG_DATE, STATUS, ERROR#, ADDITIONAL_INFO
  FROM DBA_SCHEDULER_JOB_RUN_DETAILS WHERE OWNER = '[USER]' AND JOB_NAME = '@JOB_NAME@' ORDER BY LOG_DATE DESC;

-- To stop and remove the job:
-- EXEC DBMS_SCHEDULER.DISABLE('[USER].@JOB_NAME@');
-- EXEC DBMS_SCHEDULER.DROP_JOB('[USER].@JOB_NAME@');
