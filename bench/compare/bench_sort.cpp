// Sorting 100,000 listed rows of the compare grid (a result shown through setSource, 40 columns and
// five scratch columns) by a numeric and by a text column, through the popup's sort, against
// `LC_ALL=C sort` (-n for the number) of that column written to a file, in the same run. Best of
// ZV_BENCH_RUNS (default 3); each grid run starts from the listed order.
#include "grid/FlexGrid.h"
#include "grid/mdGrid.h"

#include "db/Recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

int runs()
{
    const int n = qEnvironmentVariableIntValue("ZV_BENCH_RUNS");
    return n > 0 ? n : 3;
}

constexpr int kFields = 40;
constexpr int kNumCol = 12;   // grid column of ELAP_TM
constexpr int kTextCol = 3;   // grid column of SQL_ID

db::RecordsetPtr listing(int rows)
{
    QStringList names;
    for (int c = 0; c < kFields; ++c) names << QStringLiteral("C%1").arg(c);
    names[kNumCol - 1] = QStringLiteral("AF_ELAP_TM");
    names[kTextCol - 1] = QStringLiteral("AF_SQL_ID");
    auto rs = std::make_shared<db::Recordset>(names);
    QRandomGenerator rng(11);
    static const char alphabet[] = "0123456789abcdfghjkmnpqrstuvwxyz";
    for (int r = 0; r < rows; ++r) {
        QStringList v;
        for (int c = 0; c < kFields; ++c) v << QStringLiteral("v%1_%2").arg(r % 977).arg(c);
        v[kNumCol - 1] = QString::number(rng.bounded(100000000));
        QString id;
        for (int k = 0; k < 13; ++k) id += QLatin1Char(alphabet[rng.bounded(32)]);
        v[kTextCol - 1] = id;
        rs->addRow(v);
    }
    return rs;
}

double sortMs(const QString& file, bool numeric)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    QStringList args;
    if (numeric) args << QStringLiteral("-n");
    args << file;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sort"), args);
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const db::RecordsetPtr rs = listing(rows);
    QTemporaryDir dir;
    for (const bool numeric : {true, false}) {
        const int col = numeric ? kNumCol : kTextCol;
        const QString file = dir.filePath(numeric ? QStringLiteral("num.txt") : QStringLiteral("text.txt"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        for (int r = 0; r < rows; ++r) f.write(rs->cell(r, col - 1).toUtf8() + '\n');
        f.close();

        double grid = 1e300, tool = 1e300, bare = 1e300;
        QString first;
        for (int i = 0; i < runs(); ++i) {
            grid::FlexGrid g;
            g.setSource(rs, false);
            g.setCols(kFields + 1 + 5);
            g.setRow(1);
            g.setCol(col);
            g.setMouseCell(1, col);
            QElapsedTimer t;
            t.start();
            mdGrid::sortGrid(g, false);
            grid = std::min(grid, t.nsecsElapsed() / 1e6);
            first = g.textMatrix(1, col);
            // the grid's own sort alone, without renumbering and clearing
            grid::FlexGrid h;
            h.setSource(rs, false);
            h.setRow(1);
            h.setCol(col);
            t.restart();
            h.setSort(numeric ? grid::FlexGrid::SortNumericAscending : grid::FlexGrid::SortStringAscending);
            bare = std::min(bare, t.nsecsElapsed() / 1e6);
            tool = std::min(tool, sortMs(file, numeric));
        }
        std::printf("%-7s sort of %d rows: grid %.1f ms (its row sort alone %.1f ms), LC_ALL=C sort%s %.1f ms, ratio %.2f (first: %s)\n",
                    numeric ? "numeric" : "text", rows, grid, bare, numeric ? " -n" : "", tool, grid / tool, qPrintable(first));
    }
    return 0;
}
