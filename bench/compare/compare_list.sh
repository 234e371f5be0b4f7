#!/usr/bin/env bash
# Builds a SQLite analysis table of 100,000 pairs, prints the compare list's statement, times `isql -b -d,`
# and `isql -b` on it and the compare window's Do in list mode (turns alternated, best of ZV_BENCH_RUNS,
# default 3), and prints the ratios, peak memory against the result's text and the scroll time.
#   bash bench/compare/compare_list.sh [build-dir] [rows]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
rows=${2:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/rep.db"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bench_compare_list >/dev/null
bench="$build/bench/compare/bench_compare_list"
# The analysis table as the program's own column list defines it.
"$bench" --ddl 'QXM$WORK' > "$work/table.sql"
sqlite3 -bail "$db" < "$work/table.sql"
sqlite3 -bail "$db" <<SQL
CREATE VIEW DBA_TABLES AS SELECT 'MAIN' OWNER, name TABLE_NAME FROM sqlite_master WHERE type = 'table';
CREATE VIEW DBA_VIEWS AS SELECT 'MAIN' OWNER, name VIEW_NAME FROM sqlite_master WHERE type = 'view';
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO QXM\$WORK (PRJ_NM, BF_TASK, BF_EXEC, BF_TASK_GB, AF_TASK_GB, BF_SRC, AF_TASK, AF_EXEC, AF_SRC, BF_SDT, AF_SDT,
  BF_DBNAME, BF_INSTNAME, AF_DBNAME, AF_INSTNAME, BF_SQL_ID, AF_SQL_ID, BF_PHV, AF_PHV, BF_DBUSER, AF_DBUSER, SQL_LEN, SQL_TEXT,
  BIND_DATA, BF_EXECS, AF_EXECS, BF_ELAP_TM, AF_ELAP_TM, BF_BUFF_GET, AF_BUFF_GET, BF_SQL_HASH, BF_PLAN_HASH, AF_PLAN_HASH,
  BF_PLAN, AF_PLAN, PLAN_COMP, PLAN_CHECK, SAME_PLAN, TUNE_CHECK, TUNE_STATUS, BF_CAPTURE_ID, AF_CAPTURE_ID, EXEC_ID, CREATED)
SELECT 'PRJ1', 'TASK_ASIS', 'EXEC1', 'ASIS', CASE WHEN i % 7 = 0 THEN NULL ELSE 'TOBE' END, 'REAL',
  CASE WHEN i % 7 = 0 THEN NULL ELSE 'TASK_TOBE' END, CASE WHEN i % 7 = 0 THEN NULL ELSE 'RUN1' END, 'REAL',
  printf('2501%02d-%06d', i % 28 + 1, i % 240000), printf('2502%02d-%06d', i % 28 + 1, i % 240000), 'ORA19', 'ora19a', 'ORA23', 'ora23a',
  printf('%013x', i * 7919), CASE WHEN i % 7 = 0 THEN NULL ELSE printf('%013x', i * 104729) END, 1000000 + i, 2000000 + i % 5000,
  'APP_USER', 'APP_USER', 100 + i % 1900, 'SELECT /* q' || i || ' */ ' || substr(replace(hex(zeroblob(1000)), '0', 'COL_A, '), 1, 100 + i % 1900),
  CAST(printf('%08x', i) AS BLOB), i % 500 + 1, i % 400 + 1, i % 3000 * 1.5, i % 2500 * 1.7, i % 20000, i % 25000,
  printf('%032x', i), printf('%08x', i * 31), printf('%08x', i * 37), 'SELECT STATEMENT / TABLE ACCESS FULL T' || i % 50,
  'SELECT STATEMENT / INDEX RANGE SCAN IX' || i % 50, CASE WHEN i % 3 = 0 THEN '=' ELSE '<>' END,
  CASE WHEN i % 11 = 0 THEN 'Y' ELSE 'N' END, 'N', CASE WHEN i % 13 = 0 THEN 'Y' ELSE 'N' END,
  CASE WHEN i % 17 = 0 THEN 'In Progress' END, 'PRJ1:TASK_ASIS:EXEC1:REAL:' || i, 'PRJ1:TASK_TOBE:RUN1:REAL:' || i,
  '250201-000000=' || i, '250301-000000'
FROM n;
SQL
cat > "$work/odbc.ini" <<INI
[zvcompare]
Driver = SQLite3
Database = $db
StepAPI = 1
INI
export ODBCINI="$work/odbc.ini"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$bench" zvcompare --sql > "$work/list.sql"
echo "statement: $(wc -c < "$work/list.sql") characters"
isql -b -d, zvcompare < "$work/list.sql" > "$work/isql.out"
echo "isql -b -d, prints $(wc -l < "$work/isql.out") lines, $(du -m "$work/isql.out" | cut -f1) MB"
echo "load before: $(uptime)"
runs=${ZV_BENCH_RUNS:-3}
: > "$work/isqld.t"; : > "$work/isql.t"; : > "$work/grid.txt"
for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %M' -a -o "$work/isqld.t" bash -c "isql -b -d, zvcompare < '$work/list.sql' > /dev/null"
    /usr/bin/time -f '%e %M' -a -o "$work/isql.t" bash -c "isql -b zvcompare < '$work/list.sql' > /dev/null"
    "$bench" zvcompare 2>/dev/null | grep '^compare grid:' >> "$work/grid.txt"
done
read -r isqld_s isqld_kb < <(sort -n "$work/isqld.t" | head -1)
read -r isql_s isql_kb < <(sort -n "$work/isql.t" | head -1)
grid_s=$(sed -n 's/^compare grid: \([0-9.]*\) s.*/\1/p' "$work/grid.txt" | sort -n | head -1)
echo "isql -b -d,:  best ${isqld_s} s of $runs runs, peak $((isqld_kb / 1024)) MB"
echo "isql -b:      best ${isql_s} s of $runs runs, peak $((isql_kb / 1024)) MB"
echo "compare grid, every run:"
sed 's/^/  /' "$work/grid.txt"
awk -v g="$grid_s" -v d="$isqld_s" -v i="$isql_s" 'BEGIN {
    printf "ratio best grid / best isql -b -d,:  %.2f\n", g / d
    printf "ratio best grid / best isql -b:      %.2f\n", g / i }'
echo "load after: $(uptime)"
