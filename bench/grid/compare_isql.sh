#!/usr/bin/env bash
# Builds a 1,000,000 x 10 SQLite table, times `isql -b` printing it, then runs the grid benchmark,
# which shows the same result through the database layer and prints its ratio to isql.
#   bash bench/grid/compare_isql.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/bench.db"

sqlite3 "$db" <<'SQL'
CREATE TABLE T (C0 INTEGER, C1 TEXT, C2 TEXT, C3 TEXT, C4 TEXT, C5 TEXT, C6 TEXT, C7 TEXT, C8 TEXT, C9 TEXT);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO T SELECT i, 'v' || ((i - 1) % 100000) || '_1', 'v' || ((i - 1) % 100000) || '_2',
       'v' || ((i - 1) % 100000) || '_3', 'v' || ((i - 1) % 100000) || '_4', 'v' || ((i - 1) % 100000) || '_5',
       'v' || ((i - 1) % 100000) || '_6', 'v' || ((i - 1) % 100000) || '_7', 'v' || ((i - 1) % 100000) || '_8',
       'v' || ((i - 1) % 100000) || '_9' FROM n;
SQL

# A user data source for this run only
cat > "$work/odbc.ini" <<INI
[zvbench]
Driver = SQLite3
Database = $db
INI
export ODBCINI="$work/odbc.ini"
export ZV_BENCH_DSN=zvbench

start=$(date +%s.%N)
echo "SELECT * FROM T" | isql -b zvbench > "$work/isql.out"
end=$(date +%s.%N)
export ZV_BENCH_ISQL_SECONDS=$(echo "$end - $start" | bc -l)
echo "isql -b: ${ZV_BENCH_ISQL_SECONDS} s, $(wc -l < "$work/isql.out") lines, $(du -m "$work/isql.out" | cut -f1) MB of text"

if [ ! -x "$build/bench/grid/bench_grid" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF
    cmake --build "$build" --target bench_grid
fi
"$build/bench/grid/bench_grid"
