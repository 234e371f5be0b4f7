#!/usr/bin/env bash
# Fetches the same 1,000,000 x 10 SQLite result through our ODBC layer and through unixODBC's isql,
# and prints the times (best of a few runs each), their ratio and peak memory.
#   bash bench/db/compare_isql.sh [rows] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."

rows=${1:-1000000}
runs=${2:-3}
build=${ZV_BENCH_BUILD_DIR:-build-bench}
if [ ! -x "$build/bench/db/bench_db" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target bench_db >/dev/null
fi
bench="$build/bench/db/bench_db"
if [ ! -x /usr/bin/time ]; then
    echo "needs /usr/bin/time (apt-get install time)" >&2
    exit 2
fi
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --create "$work/b.db" "$rows"
# StepAPI: the SQLite driver reads rows as they are fetched instead of materialising the whole
# result first; the same data source serves both programs.
cat > "$work/odbc.ini" <<INI
[zvbench]
Driver=SQLite3
Database=$work/b.db
StepAPI=1
INI
export ODBCINI="$work/odbc.ini"
query="SELECT * FROM B"

# Warm the file cache so every run reads the same pages from memory.
"$bench" --fetch-once "DSN=zvbench" "SELECT count(*) FROM B" >/dev/null

# Runs a command under /usr/bin/time; prints "seconds peak_kB".
measure() {
    /usr/bin/time -f '%e %M' -o "$work/t" "$@" >/dev/null
    cat "$work/t"
}
isql_b() { echo "$query" | isql -b zvbench; }
isql_d() { echo "$query" | isql -b -d, zvbench; }
best() { sort -n | head -1; }

: > "$work/isql"; : > "$work/isqld"; : > "$work/ours"
for ((i = 0; i < runs; i++)); do
    measure bash -c "$(declare -f isql_b); query='$query'; isql_b" >> "$work/isql"
    measure bash -c "$(declare -f isql_d); query='$query'; isql_d" >> "$work/isqld"
    measure "$bench" --fetch-once "DSN=zvbench" "$query" >> "$work/ours"
done
ours_line=$("$bench" --fetch-once "DSN=zvbench" "$query")
text_bytes=$(echo "$ours_line" | sed -n 's/.*text_bytes=\([0-9]*\).*/\1/p')
start_kb=$(echo "$ours_line" | sed -n 's/.*rss_start_kb=\([0-9]*\).*/\1/p')

read -r isql_s isql_kb < <(best < "$work/isql")
read -r isqld_s isqld_kb < <(best < "$work/isqld")
read -r ours_s ours_kb < <(best < "$work/ours")

echo "query:        $query ($rows rows x 10 columns), best of $runs runs"
echo "ours:         $ours_line"
printf 'isql -b       %6.2f s   peak %7.1f MB\n' "$isql_s" "$(calc "$isql_kb / 1024")"
printf 'isql -b -d,   %6.2f s   peak %7.1f MB\n' "$isqld_s" "$(calc "$isqld_kb / 1024")"
printf 'our fetch     %6.2f s   peak %7.1f MB\n' "$ours_s" "$(calc "$ours_kb / 1024")"
printf 'ratio ours / isql -b:      %.2f\n' "$(calc "$ours_s / $isql_s")"
printf 'ratio ours / isql -b -d,:  %.2f\n' "$(calc "$ours_s / $isqld_s")"
printf 'memory: result text %.1f MB; our peak %.2fx the text (%.2fx above the %.1f MB the program holds before the fetch)\n' \
    "$(calc "$text_bytes / 1048576")" "$(calc "$ours_kb * 1024 / $text_bytes")" \
    "$(calc "($ours_kb - $start_kb) * 1024 / $text_bytes")" "$(calc "$start_kb / 1024")"
