-- Capture job of the SQL capture procedure (Tibero 5 SP1, DBMS_JOB).
-- Run in the repository schema [USER]; job @JOB_NAME@ calls the capture on instance @BIND_IID@.
-- Project @PRJ_NM@, task @TASK_NM@, run type @RUN_TYPE@; next run: @INTERVAL@, end: @END_DT@.
    @JOB_CLASS@

-- The call the job runs, to try it once by hand:
/*
BEGIN
@BODY2@
END;
*/

DECLARE
  v_job BINARY_INTEGER;
BEGIN
  DBMS_JOB.SUBMIT(v_job, 'BEGIN @BODY@ END;', SYSDATE, '@INTERVAL@', FALSE, @BIND_IID@);
  COMMIT;
  DBMS_OUTPUT.PUT_LINE('@JOB_NAME@ = job ' || v_job);
END;
/

-- Jobs of the capture
SELECT JOB, WHAT, NEXT_DATE, INTERVAL, BROKEN, FAILURES FROM USER_JOBS WHERE WHAT LIKE '%qxmp$capture%';

-- To remove the job: EXEC DBMS_JOB.REMOVE(<job>);
