nvl(regexp_substr(sql_fulltext, '/\*\s*DO_ID\s*:\s*([A-Za-z0-9_]+)', 1, 1, 'i', 1), sql_id)
