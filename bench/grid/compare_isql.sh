#!/usr/bin/env bash
# Builds a 1,000,000 x 10 SQLite table, times `isql -b`, `isql -b -d,` and the sqlite3 shell printing it,
# then runs the grid benchmark, which shows the same result through the database layer, and prints the ratios.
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

# A user data source for this run only. StepAPI: the SQLite driver hands rows over as they are fetched
# instead of reading the whole result into its own memory first; both programs use it.
cat > "$work/odbc.ini" <<INI
[zvbench]
Driver = SQLite3
Database = $db
StepAPI = 1
INI
export ODBCINI="$work/odbc.ini"
export ZV_BENCH_DSN=zvbench

if [ ! -x /usr/bin/time ]; then
    echo "needs /usr/bin/time (apt-get install time)" >&2
    exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bench_grid >/dev/null
bench="$build/bench/grid/bench_grid"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# Warm the file cache, and see what isql prints.
echo "SELECT * FROM T" | isql -b zvbench > "$work/isql.out"
echo "isql -b prints $(wc -l < "$work/isql.out") lines, $(du -m "$work/isql.out" | cut -f1) MB of text"

# isql (padded and comma-separated), the sqlite3 shell (the floor: no ODBC, nothing shown) and the grid
# take turns; the best of each counts.
echo "load before: $(uptime)"
runs=${ZV_BENCH_RUNS:-3}
: > "$work/isql.t"; : > "$work/isqld.t"; : > "$work/sqlite.t"; : > "$work/grid.txt"
for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%e %M' -a -o "$work/isql.t" bash -c 'echo "SELECT * FROM T" | isql -b zvbench > /dev/null'
    /usr/bin/time -f '%e %M' -a -o "$work/isqld.t" bash -c 'echo "SELECT * FROM T" | isql -b -d, zvbench > /dev/null'
    /usr/bin/time -f '%e %M' -a -o "$work/sqlite.t" sqlite3 "$db" "SELECT * FROM T" > /dev/null
    export ZV_BENCH_ISQL_SECONDS=$(tail -1 "$work/isqld.t" | cut -d' ' -f1)
    "$bench" --benchmark_filter=BM_ShowResultOdbc 2>/dev/null | grep '^odbc grid:' >> "$work/grid.txt"
done
read -r isql_s isql_kb < <(sort -n "$work/isql.t" | head -1)
read -r isqld_s isqld_kb < <(sort -n "$work/isqld.t" | head -1)
read -r sqlite_s sqlite_kb < <(sort -n "$work/sqlite.t" | head -1)
grid_s=$(sed -n 's/^odbc grid: \([0-9.]*\) s.*/\1/p' "$work/grid.txt" | sort -n | head -1)
echo "isql -b:        best ${isql_s} s of $runs runs, peak $((isql_kb / 1024)) MB"
echo "isql -b -d,:    best ${isqld_s} s of $runs runs, peak $((isqld_kb / 1024)) MB"
echo "sqlite3 shell:  best ${sqlite_s} s of $runs runs, peak $((sqlite_kb / 1024)) MB (the floor)"
echo "our grid:  every run (its ratio is to that turn's isql -b -d,):"
sed 's/^/  /' "$work/grid.txt"
awk -v g="$grid_s" -v i="$isql_s" -v d="$isqld_s" -v s="$sqlite_s" 'BEGIN {
    printf "ratio best grid / best isql -b:      %.2f\n", g / i
    printf "ratio best grid / best isql -b -d,:  %.2f\n", g / d
    printf "ratio best grid / best sqlite3:      %.2f\n", g / s }'
echo "load after: $(uptime)"

# The in-memory figures: the grid alone, without the fetch, and scrolling.
"$bench" --benchmark_filter='BM_ShowResultInMemory|BM_ScrollToLastRow' 2>/dev/null
