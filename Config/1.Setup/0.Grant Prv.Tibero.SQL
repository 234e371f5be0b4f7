-- Privileges of the repository owner [user] (Tibero).
-- Run as a DBA. The user itself is created beforehand, for example:
--   create user [user] identified by <password> default [tbs];

grant create session to [user] @;
grant create table to [user] @;
grant create view to [user] @;
grant create procedure to [user] @;
grant unlimited tablespace to [user] @;
grant select any dictionary to [user] @;

grant execute on sys.dbms_stats to [user] #;
grant execute on sys.dbms_application_info to [user] #;
grant execute on sys.dbms_crypto to [user] #;
