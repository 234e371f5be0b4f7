/*
 * Times whole fetches through OdbcConnection from an SQLite table, and the rewriting of parameter
 * markers in a statement. main takes either a one-shot command or the registered benchmarks.
 * createTable and BM_Fetch build their table from the same kCreate and fillSql texts, so their
 * rows match for equal counts. fetchOnce runs a single statement in a process of its own, which
 * keeps the peak memory it prints free of other runs.
 */
#include "db/OdbcConnection.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

// The figure is a high-water mark in kilobytes on Linux and does not fall when memory is freed.
long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Ten columns of ordinary text and numbers, like a listing of captured statements.
QString fillSql(qint64 rows)
{
    // The spaces after the modulo signs matter: arg() would read a % followed directly by a digit
    // as a place marker. For x = 1 the row holds SQL_7919, 1.5, '2024-01-11 12:34:56' and 'plan
    // 1'.
    return QStringLiteral(
               "INSERT INTO B WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
               "SELECT x, 'SQL_' || (x * 7919 % 1000003), x % 97, 'SCOTT', 'SELECT * FROM EMP WHERE ID = ' || x, "
               "(x % 1000) * 1.5, '2024-01-' || (10 + x % 20) || ' 12:34:56', x * 31 % 100000, 'N', 'plan ' || (x % 13) FROM c")
        .arg(rows);
}

const char* kCreate = "CREATE TABLE B (ID INTEGER, SQL_ID VARCHAR(13), PLAN_NO INTEGER, OWNER VARCHAR(30), "
                      "TXT VARCHAR(100), ELAPSED NUMERIC(12,2), TS VARCHAR(19), EXECS INTEGER, FLAG CHAR(1), NOTE VARCHAR(40))";

void BM_Fetch(benchmark::State& state)
{
    // Declared before the connection, so the directory is removed only after the connection has
    // been destroyed.
    QTemporaryDir dir;
    db::OdbcConnection cn;
    if (!cn.open(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("b.db")))
        || !cn.execute(QString::fromLatin1(kCreate)) || !cn.execute(fillSql(state.range(0)))) {
        state.SkipWithError(qPrintable(cn.errDescription()));
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        auto rs = cn.execute(QStringLiteral("SELECT * FROM B"));
        if (!rs) {
            state.SkipWithError(qPrintable(cn.errDescription()));
            return;
        }
        bytes += rs->textBytes();
        benchmark::DoNotOptimize(rs->recordCount());
    }
    // Items are rows per iteration times iterations, while bytes has already been summed over the
    // iterations and must not be multiplied again.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(bytes);
}
// The statement runs on the connection's worker thread, so only wall time means anything.
BENCHMARK(BM_Fetch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RewriteMarkers(benchmark::State& state)
{
    const QString sql = QStringLiteral("SELECT /* :x */ A, 'it''s :y' FROM T WHERE A = :1 AND B = :name AND C = ? -- :z\n");
    for (auto _ : state) benchmark::DoNotOptimize(db::rewriteMarkers(sql));
}
BENCHMARK(BM_RewriteMarkers);

// One fetch as the comparison script times it: --fetch-once <connection text> <sql>
int fetchOnce(const char* text, const char* sql)
{
    // Taken before the connection opens, so memory used by loading the driver counts towards the
    // difference from the final peak.
    const long before = peakKb();
    QElapsedTimer t;
    t.start();
    db::OdbcConnection cn;
    if (!cn.open(QString::fromUtf8(text))) {
        std::fprintf(stderr, "open: %s\n", qPrintable(cn.errDescription()));
        return 1;
    }
    auto rs = cn.execute(QString::fromUtf8(sql));
    if (!rs) {
        std::fprintf(stderr, "execute: %s\n", qPrintable(cn.errDescription()));
        return 1;
    }
    std::printf("rows=%lld fields=%d text_bytes=%lld ms=%lld rss_start_kb=%ld rss_peak_kb=%ld\n",
                static_cast<long long>(rs->recordCount()), rs->fieldCount(), static_cast<long long>(rs->textBytes()),
                static_cast<long long>(t.elapsed()), before, peakKb());
    return 0;
}

int createTable(const char* file, long long rows)
{
    db::OdbcConnection cn;
    if (!cn.open(QStringLiteral("Driver=SQLite3;Database=") + QString::fromUtf8(file)) || !cn.execute(QString::fromLatin1(kCreate))
        || !cn.execute(fillSql(rows))) {
        std::fprintf(stderr, "create: %s\n", qPrintable(cn.errDescription()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Both commands need exactly two values after the option; with another count the arguments go
    // on to the benchmark library.
    if (argc == 4 && std::strcmp(argv[1], "--fetch-once") == 0) return fetchOnce(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--create") == 0) return createTable(argv[2], std::atoll(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
