#!/usr/bin/env bash
# Fetches three SQLite results through our ODBC layer, through unixODBC's isql and through the sqlite3
# shell (the floor: no ODBC at all), and prints the times (best of a few runs each), their ratios and
# peak memory against the result's text:
#   declared  ROWS x 10 columns of declared size (VARCHAR(13), VARCHAR(100), ...)
#   short     ROWS x 10 columns of TEXT without a size, values like v12345_1
#   long      ROWS/10 rows with a 2 to 5 KB CLOB statement text
#   bash bench/db/compare_isql.sh [rows] [runs] [shapes...]
set -euo pipefail
cd "$(dirname "$0")/../.."

rows=${1:-1000000}
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
shapes=${*:-declared short long}
build=${ZV_BENCH_BUILD_DIR:-build-bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF >/dev/null
fi
# Built every time (nothing to do when current): an old binary would measure old code.
cmake --build "$build" --target bench_db -j3 >/dev/null || exit 2
bench="$build/bench/db/bench_db"
for tool in /usr/bin/time sqlite3 isql; do
    if ! command -v "$tool" >/dev/null; then
        echo "needs $tool (apt-get install time sqlite3 unixodbc)" >&2
        exit 2
    fi
done
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/b.db"
"$bench" --create "$db" "$rows"
long_rows=$((rows / 10))
sqlite3 "$db" <<SQL
CREATE TABLE T (C0 INTEGER, C1 TEXT, C2 TEXT, C3 TEXT, C4 TEXT, C5 TEXT, C6 TEXT, C7 TEXT, C8 TEXT, C9 TEXT);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
INSERT INTO T SELECT i, 'v' || ((i - 1) % 100000) || '_1', 'v' || ((i - 1) % 100000) || '_2',
       'v' || ((i - 1) % 100000) || '_3', 'v' || ((i - 1) % 100000) || '_4', 'v' || ((i - 1) % 100000) || '_5',
       'v' || ((i - 1) % 100000) || '_6', 'v' || ((i - 1) % 100000) || '_7', 'v' || ((i - 1) % 100000) || '_8',
       'v' || ((i - 1) % 100000) || '_9' FROM n;
CREATE TABLE L (SQL_ID VARCHAR(13), SQL_FULLTEXT CLOB);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $long_rows)
INSERT INTO L SELECT 'q' || (i * 7919 % 1000003),
       substr('SELECT /* ' || i || ' */ ' || replace(hex(zeroblob(700)), '00', 'T.COL_' || (i % 97) || ', '),
              1, 2048 + (i * 7919 % 3073)) FROM n;
SQL
# StepAPI: the SQLite driver reads rows as they are fetched instead of materialising the whole
# result first; the same data source serves both programs.
cat > "$work/odbc.ini" <<INI
[zvbench]
Driver=SQLite3
Database=$db
StepAPI=1
INI
export ODBCINI="$work/odbc.ini"

# Runs a command under /usr/bin/time; prints "seconds peak_kB".
measure() {
    /usr/bin/time -f '%e %M' -o "$work/t" "$@" >/dev/null
    cat "$work/t"
}
best() { sort -n | head -1; }

echo "load before: $(uptime)"
for shape in $shapes; do
    case $shape in
        declared) query="SELECT * FROM B"; what="$rows rows x 10 columns of declared size" ;;
        short) query="SELECT * FROM T"; what="$rows rows x 10 columns of TEXT without a size" ;;
        long) query="SELECT * FROM L"; what="$long_rows rows with a 2 to 5 KB CLOB" ;;
        *) echo "unknown shape $shape" >&2; exit 2 ;;
    esac
    # Warm the file cache so every run reads the same pages from memory.
    sqlite3 "$db" "$query" >/dev/null
    tools="ours isqld sqlite"
    # isql -b pads every value to its column's display size: only the declared shape keeps that sane.
    [ "$shape" = declared ] && tools="$tools isqlb"
    rm -f "$work/isqlb"
    for t in $tools; do : > "$work/$t"; done
    for ((i = 0; i < runs; i++)); do
        for t in $tools; do
            case $t in
                ours) measure "$bench" --fetch-once "DSN=zvbench" "$query" ;;
                isqld) measure bash -c "echo '$query' | isql -b -d, zvbench" ;;
                isqlb) measure bash -c "echo '$query' | isql -b zvbench" ;;
                sqlite) measure sqlite3 "$db" "$query" ;;
            esac >> "$work/$t"
        done
    done
    ours_line=$("$bench" --fetch-once "DSN=zvbench" "$query")
    text_bytes=$(echo "$ours_line" | sed -n 's/.*text_bytes=\([0-9]*\).*/\1/p')
    start_kb=$(echo "$ours_line" | sed -n 's/.*rss_start_kb=\([0-9]*\).*/\1/p')
    read -r ours_s ours_kb < <(best < "$work/ours")
    read -r isqld_s isqld_kb < <(best < "$work/isqld")
    read -r sqlite_s sqlite_kb < <(best < "$work/sqlite")

    echo
    echo "== $shape: $query ($what), best of $runs runs; load $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "ours:          $ours_line"
    printf 'our fetch      %6.2f s   peak %7.1f MB\n' "$ours_s" "$(calc "$ours_kb / 1024")"
    printf 'isql -b -d,    %6.2f s   peak %7.1f MB\n' "$isqld_s" "$(calc "$isqld_kb / 1024")"
    if [ -s "$work/isqlb" ]; then
        read -r isqlb_s isqlb_kb < <(best < "$work/isqlb")
        printf 'isql -b        %6.2f s   peak %7.1f MB\n' "$isqlb_s" "$(calc "$isqlb_kb / 1024")"
    fi
    printf 'sqlite3 shell  %6.2f s   peak %7.1f MB (the floor)\n' "$sqlite_s" "$(calc "$sqlite_kb / 1024")"
    # isql reads a value only as far as its column's display size: what it prints says what it read.
    printf 'printed text: isql -b -d, %.1f MB, sqlite3 %.1f MB\n' \
        "$(calc "$(echo "$query" | isql -b -d, zvbench | wc -c) / 1048576")" "$(calc "$(sqlite3 "$db" "$query" | wc -c) / 1048576")"
    printf 'ratio ours / isql -b -d,:  %.2f\n' "$(calc "$ours_s / $isqld_s")"
    [ -s "$work/isqlb" ] && printf 'ratio ours / isql -b:      %.2f\n' "$(calc "$ours_s / $isqlb_s")"
    printf 'ratio ours / sqlite3:      %.2f\n' "$(calc "$ours_s / $sqlite_s")"
    printf 'memory: result text %.1f MB; our peak %.2fx the text (%.2fx above the %.1f MB the program holds before the fetch)\n' \
        "$(calc "$text_bytes / 1048576")" "$(calc "$ours_kb * 1024 / $text_bytes")" \
        "$(calc "($ours_kb - $start_kb) * 1024 / $text_bytes")" "$(calc "$start_kb / 1024")"
done
echo
echo "load after: $(uptime)"
