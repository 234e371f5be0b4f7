// Time to a shown, scrollable, coloured compare grid: the compare window's Do in list mode over a
// SQLite analysis table through ODBC, then scrolling to the last row; peak memory against the result's
// text. Run through compare_list.sh, which sets it against isql over the same statement.
//   bench_compare_list DSN            one timed run, one line of figures
//   bench_compare_list DSN --sql      the list statement on one line, as isql reads it
//   bench_compare_list --ddl TABLE    the analysis table for SQLite, as the program's column list has it
#include "compare/frmCompare.h"

#include "compare/AnalysisTable.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "db/Connections.h"
#include "db/OdbcConnection.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <cstdio>

namespace {
double statusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k)) return line.mid(k.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Messages would wait for a user: they are printed instead.
class PrintMessages : public app::MessageService {
public:
    app::MsgAnswer message(const QString& text, app::MsgButtons, app::MsgIcon, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return app::MsgAnswer::Yes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString& d) override { return d; }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--ddl") {
        // The columns of the program's creation script, in its order: NUMBER as NUMERIC, every other type as
        // TEXT without a size. Oracle's constraints and defaults stay out.
        QStringList cols;
        for (const compare::AnalysisColumn& c : compare::analysisColumns())
            cols << QStringLiteral("%1 %2").arg(QLatin1String(c.name),
                                                QLatin1String(c.type) == QLatin1String("NUMBER") ? QStringLiteral("NUMERIC")
                                                                                                 : QStringLiteral("TEXT"));
        std::printf("CREATE TABLE %s (%s);\n", argv[2], qPrintable(cols.join(QStringLiteral(", "))));
        return 0;
    }
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_compare_list DSN [--sql] | --ddl TABLE\n");
        return 2;
    }
    PrintMessages messages;
    app::setMessageService(&messages);
    auto& g = app::gv();
    g.gv_RepOwner = QStringLiteral("MAIN");
    g.gv_KeywordColor = false;
    // The shipped scripts the window reads as it opens (compare_list.sh runs from the top of the clone)
    g.gv_ConfigDir = QDir::current().filePath(QStringLiteral("Config"));
    auto cn = std::make_shared<db::OdbcConnection>();
    if (!cn->open(QStringLiteral("DSN=%1;").arg(QString::fromLocal8Bit(argv[1])))) {
        std::fprintf(stderr, "open: %s\n", qPrintable(cn->errDescription()));
        return 1;
    }
    db::cns().rep = cn;

    frmCompare* w = frmCompare::instance();
    w->listHexFunction = QStringLiteral("HEX");
    w->chkUsePrj->setChecked(false);
    w->chkUsePrj_Click();
    for (QCheckBox* c : {w->chkSelElapTmR1, w->chkSelBGetsR1, w->chkMaxRowCnt, w->chkCompRatio, w->chkOrdBy}) c->setChecked(false);
    w->cbPlanCompSel->setCurrentIndex(0);
    w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
    w->optMkData[1]->setChecked(true);
    w->resize(1600, 1000);
    w->show();
    QApplication::processEvents();

    if (argc > 2 && QByteArray(argv[2]) == "--sql") {
        w->chkSO->setChecked(true);
        w->cmdDo_Click();
        QString line;
        for (QString l : w->listSQL().split(QStringLiteral("\r\n"))) {
            const int at = int(l.indexOf(QStringLiteral("--")));
            if (at >= 0) l.truncate(at);
            line += l + QLatin1Char(' ');
        }
        std::printf("%s\n", qPrintable(line.simplified()));
        return 0;
    }

    w->chkSO->setChecked(false);
    const double before = statusMb("VmRSS:");
    QElapsedTimer t;
    t.start();
    w->cmdDo_Click();
    w->fgSQL->repaint();
    QApplication::processEvents();
    const double shown = t.nsecsElapsed() / 1e9;
    grid::FlexGrid* grid = w->fgSQLGrid;
    const db::RecordsetPtr rs = grid->source();
    t.restart();
    grid->setTopRow(grid->rows() - 1);
    w->fgSQL->repaint();
    QApplication::processEvents();
    const double scroll = t.nsecsElapsed() / 1e9;
    const double textMb = rs ? double(rs->textBytes()) / (1024.0 * 1024.0) : 0;
    std::printf("compare grid: %.3f s shown, %d rows, scroll to last %.3f s, peak %.0f MB (start %.0f MB), result text %.1f MB\n",
                shown, grid->rows(), scroll, statusMb("VmHWM:"), before, textMb);
    return 0;
}
