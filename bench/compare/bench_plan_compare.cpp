// The digest and normal form behind the compare window's plan panes:
//  1. cls_MD5::MD5 over a large mixed ASCII / Korean text against md5sum over the same bytes (the low
//     byte of each UTF-16 unit, written to a file; cache warm), turns alternated, best of ZV_BENCH_RUNS;
//  2. f_GetHashMD5 over 10,000 stored plan texts;
//  3. f_GetCompPlan over original plans of 20,000 to 200,000 lines, no option and all five.
//   bench_plan_compare [MB of text, default 256]
#include "compare/PlanCompare.h"
#include "compare/cls_MD5.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

namespace {

// Plan-like lines with Korean object names and comments, a few thousand different ones
QString mixedText(qsizetype units)
{
    // The Korean entries make the text hold units above 0xFF, so the narrowing to low bytes has
    // real work to do beside the ASCII ones.
    static const char16_t* words[] = {u"TABLE ACCESS FULL", u"고객주문", u"INDEX RANGE SCAN", u"주문상세_IX1", u"HASH JOIN",
                                      u"(starts=1 cr=1,234 rows=56)", u"-- 월별 매출 집계", u"SELECT", u"FROM", u"WHERE",
                                      u"NESTED LOOPS", u"결제수단", u"PARTITION RANGE ALL", u"SORT ORDER BY"};
    // The fixed seed gives the same text on each run of the program, so digests and times of two
    // runs can be compared.
    std::mt19937 rnd(7);
    QString chunk;
    // Only this chunk is drawn at random; the rest of the text repeats it, which keeps the setup
    // of hundreds of MB short. The last line may take the chunk a little past 64 K units.
    while (chunk.size() < 64 * 1024) {
        const int n = 3 + int(rnd() % 6);
        for (int i = 0; i < n; ++i) chunk += QString::fromUtf16(words[rnd() % std::size(words)]) + u' ';
        chunk += QStringLiteral("\r\n");
    }
    QString s;
    s.reserve(units);
    while (s.size() + chunk.size() <= units) s += chunk;
    // Whole chunks stop where the next would not fit, and the start of the chunk fills the gap, so
    // the result has exactly the asked length. With a chunk of 65,600 units and 1,048,576 asked,
    // 15 chunks give 984,000 and the tail 64,576.
    s += chunk.left(units - s.size());
    return s;
}

// Works in blocks of 1 Mi units, so the narrowed copy never needs more than 1 MB at a time. The
// file is flushed and closed when f goes out of scope, before md5sum gets to read it.
bool writeLowBytes(const QString& text, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray block;
    for (qsizetype at = 0; at < text.size(); at += 1 << 20) {
        const qsizetype n = qMin<qsizetype>(1 << 20, text.size() - at);
        block.resize(n);
        // One unit becomes one byte: 'T' stays 0x54 and the syllable U+ACE0 becomes 0xE0. The file
        // therefore has as many bytes as the text has units.
        for (qsizetype i = 0; i < n; ++i) block[i] = char(text[at + i].unicode() & 0xFF);
        if (f.write(block) != n) return false;
    }
    return true;
}

// Seconds from starting md5sum to its end, process start included, or -1 when it ends with an
// error. The digest is the output up to the first space, since md5sum prints the file name after
// it.
double md5sumSeconds(const QString& path, QString* digest)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("md5sum"), {path});
    // -1 waits without a time limit, as a large file may take longer than the default 30 seconds.
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    *digest = QString::fromLatin1(p.readAllStandardOutput()).section(u' ', 0, 0);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? s : -1;
}

// An original plan line: id and parent padded to four, indentation, operation, object, statistics
QString planLine(int id, std::mt19937& rnd)
{
    static const char* ops[] = {"TABLE ACCESS FULL", "TABLE ACCESS BY LOCAL INDEX ROWID", "INDEX RANGE SCAN", "HASH JOIN",
                                "NESTED LOOPS", "PARTITION RANGE ITERATOR", "SORT ORDER BY", "VIEW"};
    const int depth = 1 + int(rnd() % 12);
    // The parent is the line before, with 0 for the first. Padding never cuts, so ids from 10000
    // on take more than four columns. Depth 1 to 12 gives 3 to 25 spaces of indentation.
    QString l = QString::number(id).leftJustified(4) + QString::number(qMax(0, id - 1)).leftJustified(4) +
                QString(2 * (depth + 1) - 1, u' ') + QLatin1String(ops[rnd() % std::size(ops)]);
    // The object, the partition text and the part range come on about two thirds, a quarter and a
    // fifth of the lines, so line shapes vary within one plan.
    if (rnd() % 3) l += QStringLiteral(" OF 'APP.ORDERS_%1'").arg(rnd() % 500);
    if (rnd() % 4 == 0) l += QStringLiteral(" PARTITION: KEY KEY");
    if (rnd() % 5 == 0) l += QStringLiteral(" (Part: 1 24)");
    l += QStringLiteral("  (starts=1 cr=%1 cu=0 pr=%2 pw=0 time=%3.5ms rows=%4 )").arg(rnd() % 100000).arg(rnd() % 1000).arg(rnd() % 900).arg(rnd() % 50000);
    return l;
}

// The heading counts as a line, so 5 asked gives the heading and ids 1 to 4. The generator is
// taken by reference and moves on, which makes successive plans differ.
QString planText(int lines, std::mt19937& rnd)
{
    QString s = QStringLiteral("0   0     SELECT STATEMENT   OPTIMIZER_MODE = ALL_ROWS\r\n");
    for (int i = 1; i < lines; ++i) s += planLine(i, rnd) + QStringLiteral("\r\n");
    return s;
}

double cpuSeconds()
{
    // This clock counts the calling thread alone; work f hands to another thread would show in the
    // wall time only.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Best wall time of the runs, and the CPU time of that run (the machine may be shared)
struct Timing { double wall = 1e30, cpu = 0; };
template <class F> Timing bestOf(int runs, F f)
{
    Timing best;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const double c0 = cpuSeconds();
        f();
        const double wall = t.nsecsElapsed() / 1e9, cpu = cpuSeconds() - c0;
        // The CPU time belongs to the run with the best wall time and need not be the lowest CPU
        // time seen. The start value of 1e30 lets the first run replace it, so runs must be at
        // least 1.
        if (wall < best.wall) best = {wall, cpu};
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is no number reads as 0 and is raised to 1 MB.
    const int mb = argc > 1 ? std::max(1, std::atoi(argv[1])) : 256;
    const int runsEnv = qEnvironmentVariableIntValue("ZV_BENCH_RUNS");
    const int runs = runsEnv > 0 ? runsEnv : 3;
    // The text read ends in its own newline, as does the fallback, so the format has none.
    std::printf("load before: %s", qPrintable(QString::fromLocal8Bit([] {
        QFile f(QStringLiteral("/proc/loadavg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?\n");
    }())));

    // 1. MD5 against md5sum
    const qsizetype units = qsizetype(mb) << 20;
    const QString text = mixedText(units);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lowbytes.bin"));
    if (!writeLowBytes(text, path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 2;
    }
    // The same narrowed bytes in memory, for timing the bare hash without file reading or
    // narrowing.
    QByteArray bytes;
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    }
    QString sumDigest, ourDigest;
    if (md5sumSeconds(path, &sumDigest) < 0) {   // warms the cache
        std::fprintf(stderr, "md5sum is needed (coreutils)\n");
        return 2;
    }
    double bestSum = 1e30, bestOurs = 1e30, bestBytes = 1e30;
    // All three are timed in each turn, so a change in the machine's load falls on all of them and
    // not on one side of the ratio.
    for (int r = 0; r < runs; ++r) {
        bestSum = std::min(bestSum, md5sumSeconds(path, &sumDigest));
        QElapsedTimer t;
        t.start();
        ourDigest = cls_MD5().MD5(text);
        bestOurs = std::min(bestOurs, t.nsecsElapsed() / 1e9);
        t.restart();
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
        bestBytes = std::min(bestBytes, t.nsecsElapsed() / 1e9);
    }
    bytes.clear();
    const double mbytes = double(units) / (1 << 20);
    std::printf("text: %.0f MB of bytes (%lld UTF-16 units, %.0f MB as a QString), ASCII and Korean mixed\n", mbytes,
                (long long)units, mbytes * 2);
    std::printf("md5sum:        best %.3f s of %d, %.0f MB/s\n", bestSum, runs, mbytes / bestSum);
    std::printf("cls_MD5::MD5:  best %.3f s of %d, %.0f MB/s\n", bestOurs, runs, mbytes / bestOurs);
    std::printf("QCryptographicHash over the narrowed bytes alone (the floor): best %.3f s, %.0f MB/s, x%.2f of md5sum\n",
                bestBytes, mbytes / bestBytes, bestBytes / bestSum);
    std::printf("ratio cls_MD5 / md5sum: %.2f (goal <= 1.2); digests %s (%s)\n", bestOurs / bestSum,
                ourDigest == sumDigest ? "equal" : "DIFFER", qPrintable(ourDigest));

    // 2. f_GetHashMD5 over 10,000 stored plan texts of 5 to 60 lines
    std::mt19937 rnd(11);
    QStringList plans;
    qsizetype planChars = 0;
    for (int i = 0; i < 10000; ++i) {
        plans << planText(5 + int(rnd() % 56), rnd);
        planChars += plans.last().size();
    }
    QString sink;
    const Timing hashT = bestOf(runs, [&] {
        for (const QString& p : plans) sink = compare::f_GetHashMD5(p);
    });
    std::printf("f_GetHashMD5: 10,000 plan texts (%.1f MB of text) in %.1f ms (CPU %.1f ms), %.1f us per text\n",
                planChars / 1048576.0, hashT.wall * 1e3, hashT.cpu * 1e3, hashT.wall * 1e6 / 10000);

    // 3. f_GetCompPlan, linear in the number of lines
    compare::PlanViewOptions all;
    all.idPid = all.cost = all.trim = all.owner = all.partition = true;
    // CPU seconds per line at 20,000 lines, without options and with all five. Later sizes divide
    // by them, so 20000 must stay first in the list below.
    double per20k[2] = {0, 0};
    for (int lines : {20000, 50000, 100000, 200000}) {
        std::mt19937 r2(lines);
        const QString plan = planText(lines, r2);
        const Timing none = bestOf(runs, [&] { sink = compare::f_GetCompPlan(plan, {}); });
        const Timing five = bestOf(runs, [&] { sink = compare::f_GetCompPlan(plan, all); });
        if (lines == 20000) {
            per20k[0] = none.cpu / lines;
            per20k[1] = five.cpu / lines;
        }
        // A factor near 1 means linear growth: 10 ms for 20,000 lines is 500 ns a line, and 110 ms
        // for 200,000 is 550 ns, printed as x1.10.
        std::printf("f_GetCompPlan %6d lines (%4.1f MB): no option %6.1f ms, CPU %.0f ns/line (x%.2f of 20,000's); "
                    "all five %6.1f ms, CPU %.0f ns/line (x%.2f)\n",
                    lines, plan.size() * 2 / 1048576.0, none.wall * 1e3, none.cpu * 1e9 / lines, none.cpu / lines / per20k[0],
                    five.wall * 1e3, five.cpu * 1e9 / lines, five.cpu / lines / per20k[1]);
    }
    std::printf("load after: %s", qPrintable(QString::fromLocal8Bit([] {
        QFile f(QStringLiteral("/proc/loadavg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?\n");
    }())));
    // Speed does not affect the exit code: 1 means the digests differ, while 2 above means the
    // setup failed.
    return ourDigest == sumDigest ? 0 : 1;
}
