// kestrun <n> <0|1|2>: replays partition n of the job file <n>.KN.cfg in the temp folder (Temp
// beside the program, or the folder named by KESTRUN_TEMP).
#include "loadgen/frmKestrun.h"
#include "loadgen/RunState.h"
#include "db/OdbcConnection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {
std::atomic<bool> g_term{false};
void onTerm(int) { g_term = true; }
}

int main(int argc, char** argv)
{
    QApplication a(argc, argv);
    const QStringList args = a.arguments();
    bool okN = false, okM = false;
    const int n = args.value(1).toInt(&okN);
    const int mode = args.value(2).toInt(&okM);
    if (!okN || !okM || n < 0 || mode < 0 || mode > 2) {
        std::fprintf(stderr, "usage: kestrun <n> <0|1|2>\n");
        return loadgen::ExitBadJob;
    }
    QString temp = qEnvironmentVariable("KESTRUN_TEMP");
    if (temp.isEmpty()) temp = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Temp"));
    // A state file of an earlier process of this number says nothing about this one.
    loadgen::removeRunState(temp, n);
    auto refuse = [&](const QString& reason) {
        std::fprintf(stderr, "kestrun: %s\n", qPrintable(reason));
        loadgen::writeRunState(temp, n, {true, loadgen::ExitBadJob, {}, reason});
        return int(loadgen::ExitBadJob);
    };
    QFile f(QDir(temp).filePath(loadgen::jobFileName(n)));
    if (!f.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("no job file ") + f.fileName());
    loadgen::EngineConfig cfg;
    cfg.n = n;
    cfg.standAlone = mode == 0;
    cfg.job = loadgen::readJobText(QString::fromLocal8Bit(f.readAll()));
    f.close();
    if (!cfg.job.valid) return refuse(cfg.job.error);
    cfg.params = loadgen::readParamText(cfg.job.paramText);
    if (const QString bad = loadgen::paramProblem(cfg.params); !bad.isEmpty()) return refuse(bad);
    cfg.tempDir = temp;
    if (const int w = qEnvironmentVariableIntValue("KESTRUN_LIST_WAIT_MS"); w > 0) cfg.listWaitMs = w;

    auto engine = std::make_unique<loadgen::Engine>(cfg, [] { return db::createConnection(); });
    frmKestrun w(n, mode, temp, std::move(engine));
    std::signal(SIGTERM, onTerm);
    QTimer term;
    QObject::connect(&term, &QTimer::timeout, &w, [&w] {
        if (g_term) {
            g_term = false;
            w.requestClose();
            w.close();
        }
    });
    term.start(100);
    w.showMinimized();
    const int code = w.exec();
    // A process that never reached the repository (or whose job was refused) ends at once: its reason is
    // in the run-state file, where the replay window reads it. After any other end the window stays
    // until it is closed.
    if (code == loadgen::ExitRepository && w.engine().failure() == loadgen::ExitRepository) return code;
    if (code == loadgen::ExitBadJob) return code;
    if (w.isVisible() && !w.closeRequested()) {
        QObject::connect(&a, &QApplication::lastWindowClosed, &a, &QApplication::quit);
        a.exec();
    }
    return code;
}
