// The segment grid of an object window filled with a partitioned segment list through the slot runner
// (bind, log file, asynchronous run, record-row fill, layout, one redraw), from the SQLite data source
// ZV_BENCH_DSN. Prints the best of ZV_BENCH_RUNS (default 3); compare_isql.sh sets it against isql.
#include "objinfo/frmObjInfo.h"
#include "objinfo/mdObjInfo.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "db/OdbcConnection.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Times an object window from the start of its slot run until its segment grid is painted. The
// message service is replaced before the connection is opened, so messages go to stderr and are
// answered with Ok. The runs share one open connection and a temporary base directory, while each
// gets a new window. Exit code 2 means that the setup failed, 1 that a run did not fill the slot.
class Silent : public app::MessageService {
public:
    app::MsgAnswer message(const QString& t, app::MsgButtons, app::MsgIcon, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(t));
        return app::MsgAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
} g_silent;

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so the default must be set
    // before that; a value from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    app::setMessageService(&g_silent);
    const QString dsn = qEnvironmentVariable("ZV_BENCH_DSN");
    if (dsn.isEmpty()) {
        std::fprintf(stderr, "ZV_BENCH_DSN not set\n");
        return 2;
    }
    QTemporaryDir base;
    QDir(base.path()).mkpath(QStringLiteral("Log"));
    app::gv().gv_BaseDir = base.path();
    db::ConnectionPtr cn = db::createConnection();
    if (!cn || !cn->open(QStringLiteral("DSN=%1;").arg(dsn))) {
        std::fprintf(stderr, "cannot open the data source\n");
        return 2;
    }
    const QString sql = qEnvironmentVariable("ZV_BENCH_SQL");
    // Unset, zero or non-numeric gives 3, and a negative count is raised to 1, so best always
    // receives a measured time.
    const int runs = qMax(1, qEnvironmentVariableIntValue("ZV_BENCH_RUNS") ? qEnvironmentVariableIntValue("ZV_BENCH_RUNS") : 3);
    objinfo::ObjArgs args{QStringLiteral("SCOTT"), QStringLiteral("SALES"), QStringLiteral("PART_TABLE"), {}, {}, QStringLiteral("SCOTT")};
    double best = 1e9;
    int rows = 0, cols = 0;
    for (int i = 0; i < runs; ++i) {
        auto* w = new frmObjInfo;
        w->db.cn = cn;
        w->lblSegMode->setText(QStringLiteral("SEGINFO"));
        QElapsedTimer t;
        t.start();
        const objinfo::SlotOutcome out = objinfo::runSlot(*w, 3, sql, args);
        w->show();
        // repaint() draws synchronously, which puts the painting of the grid before the clock is
        // read; processEvents() then handles what is still queued.
        w->fgSegInfo->viewport()->repaint();
        QApplication::processEvents();
        const double s = t.nsecsElapsed() / 1e9;
        if (out != objinfo::SlotOutcome::Filled) {
            std::fprintf(stderr, "the slot was not filled\n");
            return 1;
        }
        // One row and one column are left out, so a 101 x 9 grid is reported as 100 x 8.
        rows = w->fgSegInfo->grid()->rows() - 1;
        cols = w->fgSegInfo->grid()->cols() - 1;
        best = qMin(best, s);
        std::printf("run %d: %.3f s\n", i + 1, s);
        delete w;
    }
    std::printf("objinfo fill: %.3f s best of %d (%d rows x %d columns)\n", best, runs, rows, cols);
    return 0;
}
