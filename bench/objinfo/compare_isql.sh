#!/usr/bin/env bash
# Builds a 100,000 x 17 SQLite segment list, times `isql -b` printing the SELECT, then fills an object
# window's segment grid with the same SELECT through the slot runner; best of ZV_BENCH_RUNS (default 3).
#   bash bench/objinfo/compare_isql.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/seg.db"

sqlite3 "$db" <<'SQL'
CREATE TABLE SEG (OWNER TEXT, SEGMENT_NAME TEXT, PARTITION_NAME TEXT, SEGMENT_TYPE TEXT, TABLESPACE_NAME TEXT,
  OBJECT_ID INTEGER, BYTES INTEGER, MB REAL, BLOCKS INTEGER, EXTENTS INTEGER, INITIAL_EXTENT INTEGER,
  NEXT_EXTENT INTEGER, MIN_EXTENTS INTEGER, MAX_EXTENTS INTEGER, BUFFER_POOL TEXT, CREATED TEXT, LAST_DDL_TIME TEXT);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO SEG SELECT 'SCOTT', 'SALES', 'P' || i, 'TABLE PARTITION', 'USERS', 70000 + i, i * 65536, i * 0.0625,
  i * 8, 1 + i % 20, 65536, 1048576, 1, 2147483645, 'DEFAULT', '240307-090500', '240308-101010' FROM n;
SQL

cat > "$work/odbc.ini" <<INI
[zvseg]
Driver = SQLite3
Database = $db
StepAPI = 1
INI
export ODBCINI="$work/odbc.ini"
export ZV_BENCH_DSN=zvseg
export ZV_BENCH_SQL="SELECT * FROM SEG WHERE OWNER = @@OWNER@@ AND SEGMENT_NAME = @@TNAME@@ ORDER BY OBJECT_ID"
isql_sql="SELECT * FROM SEG WHERE OWNER = 'SCOTT' AND SEGMENT_NAME = 'SALES' ORDER BY OBJECT_ID"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bench_objinfo >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

echo "$isql_sql" | isql -b zvseg > /dev/null   # warm the file cache
runs=${ZV_BENCH_RUNS:-3}
best_isql=""
for ((i = 0; i < runs; i++)); do
    s=$( { /usr/bin/time -f '%e' bash -c "echo \"$isql_sql\" | isql -b zvseg > /dev/null" ; } 2>&1 | tail -1)
    echo "isql -b run $((i + 1)): $s s"
    if [ -z "$best_isql" ] || awk -v a="$s" -v b="$best_isql" 'BEGIN { exit !(a < b) }'; then best_isql=$s; fi
done
out=$("$build/bench/objinfo/bench_objinfo")
echo "$out"
ours=$(echo "$out" | sed -n 's/^objinfo fill: \([0-9.]*\) s.*/\1/p')
echo "isql -b best: $best_isql s"
awk -v g="$ours" -v i="$best_isql" 'BEGIN { printf "ratio (best fill / best isql -b): %.2f\n", g / i }'
