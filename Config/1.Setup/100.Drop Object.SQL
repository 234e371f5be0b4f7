-- Drops every repository object of [user], captured data included.
-- Objects that do not exist report an error and the script goes on.

drop table [user].QXM$SQL purge;
drop table [user].QXM$SQL_RUN purge;
drop table [user].QXM$SQL_PLAN purge;
drop table [user].QXM$SQL_BIND purge;
drop table [user].QXM$PRJ_INFO purge;
drop table [user].QXM$CONTENTS purge;
drop table [user].QXM$HASH_FILTER purge;
drop table [user].QXM$LOG purge;
drop table [user].QXM$RP_LOG purge;
drop table [user].QXM$SQLID purge;
drop table [user].QXM$NOTIN purge;
drop table [user].TMP$SQL2 purge;
drop table [user].TMP$SQL purge;
drop table [user].TMP$SQL_BIND purge;
drop table [user].TMP$SQL_PLAN purge;
drop table [user].PLAN_TABLE$ purge;
drop procedure [user].QXMP$CAPTURE;
drop function [user].QXMF$GETPLAN;
drop function [user].QXMF$GETPROF;
drop function [user].QXMF$PLAN_HASH;
drop function [user].QXMF$SQL_HASH;
drop function [user].QXMF$GET_CLOB;
drop package [user].QXMK$PLAN;
