-- Privileges of the repository owner [user] (Oracle).
-- Run as a DBA. The user itself is created beforehand, for example:
--   create user [user] identified by <password> default [tbs];

grant create session to [user] @;
grant create table to [user] @;
grant create view to [user] @;
grant create procedure to [user] @;
grant create job to [user] @;
grant unlimited tablespace to [user] @;
grant select any dictionary to [user] @;
grant advisor to [user] @;
grant administer sql management object to [user] @;

grant execute on sys.dbms_xplan to [user] #;
grant execute on sys.dbms_sqltune to [user] #;
grant execute on sys.dbms_sqldiag to [user] #;
grant execute on sys.dbms_stats to [user] #;
grant execute on sys.dbms_scheduler to [user] #;
grant execute on sys.dbms_application_info to [user] #;
grant select, insert, delete on sys.plan_table$ to [user] #;
grant execute on sys.dbms_crypto to [user] #;
