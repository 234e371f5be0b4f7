and parsing_schema_name not in ('SYS','SYSTEM','DBSNMP','SYSMAN','OUTLN','XDB','MDSYS','CTXSYS','WMSYS','ORDSYS','EXFSYS','OLAPSYS','APEX_PUBLIC_USER')
and nvl(module, ' ') not like 'Zelvarinth%'
