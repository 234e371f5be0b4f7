#!/usr/bin/env bash
# kestrun with 1, 2, 4 and 8 processes replaying 10,000 statements from a PostgreSQL repository against
# 200,000-row PostgreSQL targets, against pgbench with the same number of clients on a throwaway cluster
# of the loopback address: the same statements each followed by the one statement kestrun records its
# result with (same statements, the headline), the statements alone (statements only), and each followed
# by the repository writes as a transaction (same work); best of ZV_BENCH_RUNS (default 3), with the
# calls per result the server logged. ZV_BENCH_KESTRUN_BEFORE=<kestrun of another build> measures that
# one too, in turn. The machine's load is printed before and after: other work skews the rates.
#   bash bench/loadgen/compare_pgbench.sh [build-dir] [statements] [rows] [process counts]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bench_pgbench >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "before: $(uptime)"
"$build/bench/loadgen/bench_pgbench" "${2:-10000}" "${3:-200000}" "${4:-1,2,4,8}"
echo "after: $(uptime)"
