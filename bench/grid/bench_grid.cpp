// Time to a shown, scrollable result grid for 1,000,000 rows x 10 columns, scrolling to the last row,
// and peak memory. Run through compare_isql.sh to set it against isql over the same SQLite table.
#include "grid/FlexView.h"
#include "grid/frmGrid.h"
#include "grid/mdGrid.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "db/Connections.h"
#ifdef ZV_CREATE_CONNECTION_HEADER
#include ZV_CREATE_CONNECTION_HEADER
#endif

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 10;
const QString kSql = QStringLiteral("SELECT * FROM T");

// Takes the first line that starts with the key and reads the number before its unit: "VmRSS: 2048
// kB" gives 2.0. A missing file or key gives 0.
double statusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k)) return line.mid(k.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
double peakRssMb() { return statusMb("VmHWM:"); }
// Starts the peak (VmHWM) again from the present size
void resetPeakRss()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double rssMb() { return statusMb("VmRSS:"); }

// The same shape as the SQLite table of compare_isql.sh: an id and nine texts
db::RecordsetPtr makeResult()
{
    QStringList names;
    for (int c = 0; c < kCols; ++c) names << QStringLiteral("C%1").arg(c);
    auto rs = std::make_shared<db::Recordset>(names);
    // Ten bytes a cell is enough: the longest texts are "1000000" and "v99999_9", seven and eight
    // characters.
    rs->reserve(kRows, qsizetype(kRows) * kCols * 10);
    char buf[32];
    for (int r = 0; r < kRows; ++r) {
        rs->beginRow();
        int n = std::snprintf(buf, sizeof buf, "%d", r + 1);
        rs->addValueUtf8(buf, n);
        for (int c = 1; c < kCols; ++c) {
            n = std::snprintf(buf, sizeof buf, "v%d_%d", r % 100000, c);
            rs->addValueUtf8(buf, n);
        }
        rs->endRow();
    }
    return rs;
}

// Hands over a result that is already in memory, asynchronously as a driver does.
class MemoryConnection : public db::Connection {
public:
    explicit MemoryConnection(db::RecordsetPtr rs) : rs_(std::move(rs)) {}
    bool open(const QString&) override { return true; }
    void close() override {}
    // The executing bit is set only between executeAsync and its timer, so a caller sees a busy
    // connection for that time.
    int state() const override { return StateOpen | (running_ ? StateExecuting : 0); }
    QString connectionString() const override { return {}; }
    db::RecordsetPtr execute(const QString&, const db::Params&, qint64*) override { return rs_; }
    bool executeAsync(const QString&, const db::Params&) override
    {
        running_ = true;
        // The zero timer fires from the event loop, so executeComplete cannot arrive before
        // executeAsync has returned. running_ is cleared first, so a slot that asks state() finds
        // the connection idle. With this as the context object, the timer is dropped if the
        // connection is destroyed before it fires.
        QTimer::singleShot(0, this, [this] {
            running_ = false;
            emit executeComplete();
        });
        return true;
    }
    db::RecordsetPtr result() const override { return rs_; }
    qint64 resultAffected() const override { return -1; }
    void cancel() override {}
    bool beginTrans() override { return true; }
    bool commitTrans() override { return true; }
    bool rollbackTrans() override { return true; }

private:
    db::RecordsetPtr rs_;
    bool running_ = false;
};

// Answers without opening a window, so that a message or a question cannot hold up an unattended
// run. The text of a message still reaches the log as a warning.
class Silent : public app::MessageService {
public:
    app::MsgAnswer message(const QString& t, app::MsgButtons, app::MsgIcon, const QString&) override
    {
        qWarning("%s", qPrintable(t));
        return app::MsgAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
} g_silent;

// One request: run, show, paint; true when the grid scrolls down to the last row
bool showGrid(frmGrid*& w, const QString& mode)
{
    // w is set before anything can fail, so the caller owns the form and has to delete it even
    // when the result is false.
    w = mdGrid::f_NewGridForm();
    w->lblRunSQL->setText(kSql);
    w->lblMode->setText(mode);
    w->cmdReRun_Click();
    w->show();
    // MemoryConnection reports completion through a timer, which needs an event loop to run; this
    // call provides one and handles pending paint events too.
    QApplication::processEvents();
    return w->fgGridOut->verticalScrollBar()->maximum() > 0;
}

void scrollToLast(frmGrid* w)
{
    grid::FlexGrid* g = w->grid();
    g->setTopRow(g->rows() - 1);
    // repaint() paints at once instead of queueing an update, so the drawing of the last rows
    // falls inside the time the caller measures.
    w->fgGridOut->viewport()->repaint();
    QApplication::processEvents();
}

// The peak belongs to the whole process, so it includes whatever ran earlier unless resetPeakRss
// was called. A missing or empty result gives a ratio of 0 instead of a division by zero; 80 MB of
// text at a peak of 200 MB gives 2.5.
void reportMemory(benchmark::State& state, const db::RecordsetPtr& rs)
{
    const double text = double(rs ? rs->textBytes() : 0) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakRssMb();
    state.counters["result_text_MB"] = text;
    state.counters["rss_per_text"] = text > 0 ? peakRssMb() / text : 0;
}

// Built by whichever benchmark needs it first and then shared, so the million rows are generated
// once.
db::RecordsetPtr g_result;

void BM_ShowResultInMemory(benchmark::State& state)
{
    const double start = rssMb();
    if (!g_result) g_result = makeResult();
    // This is the growth since start, so it shows the size of the result only in the call that
    // builds g_result.
    state.counters["result_MB"] = rssMb() - start;   // the result as the database layer holds it
    db::cns().objInfo = std::make_shared<MemoryConnection>(g_result);
    // Read after the result and its connection exist, so that grid_growth_MB covers only what the
    // form and its grid add.
    const double before = rssMb();
    double grown = 0;
    for (auto _ : state) {
        frmGrid* w = nullptr;
        if (!showGrid(w, QStringLiteral("OBJINFO::BENCH.T"))) state.SkipWithError("grid not scrollable");
        state.PauseTiming();
        // Must be read while the form is still alive. The largest growth of the iterations is
        // kept, and the pause keeps both this reading and the deletion out of the measured time.
        grown = qMax(grown, rssMb() - before);
        delete w;
        state.ResumeTiming();
    }
    reportMemory(state, g_result);
    state.counters["grid_growth_MB"] = grown;   // what the shown grid adds to the result in memory
}

void BM_ScrollToLastRow(benchmark::State& state)
{
    if (!g_result) g_result = makeResult();
    db::cns().objInfo = std::make_shared<MemoryConnection>(g_result);
    // One form serves all iterations, so only scrolling is timed and not the loading of the rows.
    frmGrid* w = nullptr;
    showGrid(w, QStringLiteral("OBJINFO::BENCH.T"));
    for (auto _ : state) {
        scrollToLast(w);
        state.PauseTiming();
        // Goes back to the first data row outside the measured time, so that each iteration covers
        // the whole distance again.
        w->grid()->setTopRow(1);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // The loop leaves the grid at the top, so it is scrolled down once more, untimed, before the
    // scroll bar is checked.
    scrollToLast(w);
    auto* bar = w->fgGridOut->verticalScrollBar();
    state.counters["last_row_shown"] = bar->value() == bar->maximum();

    delete w;
}

// The transposed layout makes one grid column per record.
void BM_ShowTransposed(benchmark::State& state)
{
    // Here the argument counts records, which become grid columns: 1,000,000 records ask for about
    // a million columns. The result is built before the loop and is not part of the time.
    const int records = int(state.range(0));
    QStringList names;
    for (int c = 0; c < kCols; ++c) names << QStringLiteral("C%1").arg(c);
    auto rs = std::make_shared<db::Recordset>(names);
    for (int r = 0; r < records; ++r) {
        QStringList v;
        for (int c = 0; c < kCols; ++c) v << QStringLiteral("v%1_%2").arg(r).arg(c);
        rs->addRow(v);
    }
    db::cns().objInfo = std::make_shared<MemoryConnection>(rs);
    for (auto _ : state) {
        frmGrid* w = mdGrid::f_NewGridForm();
        w->lblRunSQL->setText(kSql);
        w->lblMode->setText(QStringLiteral("OBJINFO::BENCH.T"));
        w->chkVertical->setChecked(true);
        w->cmdReRun_Click();
        w->show();
        QApplication::processEvents();
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowTransposed)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(100000)->Arg(1000000)->Iterations(1);

#ifdef ZV_CREATE_CONNECTION_HEADER
// Through ODBC: the whole statement, fetch included, to the shown grid. ZV_BENCH_DSN names the data
// source; ZV_BENCH_ISQL_SECONDS (from compare_isql.sh) gives the time of isql -b -d, for the ratio.
void BM_ShowResultOdbc(benchmark::State& state)
{
    const QString dsn = qEnvironmentVariable("ZV_BENCH_DSN");
    if (dsn.isEmpty()) {
        state.SkipWithError("ZV_BENCH_DSN not set");
        return;
    }
    // Peak memory from here on: what the run adds to the program already up.
    resetPeakRss();
    // Read before the connection opens, so the growth figures include what the driver and the
    // fetched result take.
    const double before = rssMb();
    db::ConnectionPtr cn = db::createConnection();
    if (!cn || !cn->open(QStringLiteral("DSN=%1;").arg(dsn))) {
        state.SkipWithError("cannot open the data source");
        return;
    }
    db::cns().objInfo = cn;
    double seconds = 0, scrollMs = 0;
    bool lastShown = false;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        frmGrid* w = nullptr;
        if (!showGrid(w, QStringLiteral("OBJINFO::BENCH.T"))) state.SkipWithError("grid not scrollable");
        seconds = t.elapsed() / 1000.0;
        state.PauseTiming();
        // Scrolling has its own timer because the benchmark clock is paused here; it is reported
        // apart from the time to a shown grid.
        QElapsedTimer s;
        s.start();
        scrollToLast(w);
        scrollMs = s.nsecsElapsed() / 1e6;
        auto* bar = w->fgGridOut->verticalScrollBar();
        // The scroll bar alone would also be at its end for a shorter result. Comparing the first
        // data column of the last row with 1000000 shows that all rows arrived, provided the table
        // numbers its rows from 1 in that column.
        lastShown = bar->value() == bar->maximum()
                    && w->grid()->textMatrix(w->grid()->rows() - 1, 1) == QString::number(kRows);
        reportMemory(state, cn->result());
        delete w;
        state.ResumeTiming();
    }
    // An unset variable or one that is no number gives 0, and the ratio is then left out of the
    // counters and printed as 0.00.
    const double isql = qEnvironmentVariable("ZV_BENCH_ISQL_SECONDS").toDouble();
    state.counters["seconds"] = seconds;
    if (isql > 0) state.counters["ratio_to_isql"] = seconds / isql;
    state.counters["rss_before_MB"] = before;
    const double text = state.counters["result_text_MB"];
    // Only the growth is set against the text: a peak of 300 MB, 100 MB before the run and 80 MB
    // of text give 2.5.
    if (text > 0) state.counters["growth_per_text"] = (peakRssMb() - before) / text;
    state.counters["scroll_last_ms"] = scrollMs;
    state.counters["last_row_shown"] = lastShown;
    std::printf("odbc grid: %.2f s to a shown grid (isql -b -d, %.2f s, ratio %.2f); result text %.1f MB, peak RSS %.1f MB "
                "(%.2fx the text), %.1f MB before the run (growth %.2fx the text); last row in %.1f ms, shown %s\n",
                seconds, isql, isql > 0 ? seconds / isql : 0.0, text, peakRssMb(), text > 0 ? peakRssMb() / text : 0.0,
                before, text > 0 ? (peakRssMb() - before) / text : 0.0, scrollMs, lastShown ? "yes" : "no");
}
BENCHMARK(BM_ShowResultOdbc)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

} // namespace

// Benchmarks run in the order they are registered: the transposed one first, then ODBC where it is
// compiled in, then these two. The in-memory one therefore builds g_result before the scrolling
// one uses it.
BENCHMARK(BM_ShowResultInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollToLastRow)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // QApplication picks its platform plugin when constructed, so the variable has to be set
    // before that. A value given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    app::setMessageService(&g_silent);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
