// Tuning reports of complete rows: the compare window's report run (batch, "Yes") over N listed rows
// on the offscreen window, its repository a double answering from memory (SQL texts of 1 to 10 KB,
// TO-BE plans of 20 to 200 lines, captured binds, tuned SQL with colour marks), against `tar -xf` of an
// archive holding the very files the run wrote, in the same run; best of ZV_BENCH_RUNS (default 3).
//   bench_compare_report [rows ...]        default 1000 10000
#include "compare/frmCompare.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Launcher.h"
#include "db/Connection.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

class Quiet : public app::MessageService {
public:
    app::MsgAnswer message(const QString&, app::MsgButtons, app::MsgIcon, const QString&) override { return app::MsgAnswer::Yes; }
    std::optional<QString> input(const QString&, const QString&, const QString& d) override { return d; }
};

// Answers every statement from memory: the first rule whose pattern is in the text.
class MemoryConnection : public db::Connection {
public:
    using Answer = std::function<db::RecordsetPtr(const QString& sql, const db::Params& params)>;
    void on(const QString& pattern, Answer a) { rules_.append({QRegularExpression(pattern), std::move(a)}); }

    bool open(const QString&) override { return true; }
    void close() override {}
    int state() const override { return StateOpen; }
    QString connectionString() const override { return QStringLiteral("memory"); }
    db::RecordsetPtr execute(const QString& sql, const db::Params& params, qint64* affected) override
    {
        if (affected) *affected = -1;
        for (const auto& r : rules_)
            if (r.first.match(sql).hasMatch()) return r.second(sql, params);
        auto rs = std::make_shared<db::Recordset>(QStringList{QStringLiteral("X")});
        rs->close();
        return rs;
    }
    bool executeAsync(const QString& sql, const db::Params& params) override
    {
        last_ = execute(sql, params, nullptr);
        emit executeComplete();
        return true;
    }
    db::RecordsetPtr result() const override { return last_; }
    qint64 resultAffected() const override { return -1; }
    void cancel() override {}
    bool beginTrans() override { return true; }
    bool commitTrans() override { return true; }
    bool rollbackTrans() override { return true; }

private:
    QList<std::pair<QRegularExpression, Answer>> rules_;
    db::RecordsetPtr last_;
};

db::RecordsetPtr table(const QStringList& cols, const QList<QStringList>& rows)
{
    auto rs = std::make_shared<db::Recordset>(cols);
    for (const QStringList& r : rows) rs->addRow(r);
    rs->close();
    return rs;
}

// Row index from a key such as "acap123" or "b123"
int indexOf(const QString& key)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const auto m = digits.match(key);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString paramText(const db::Params& p)
{
    return p.isEmpty() ? QString() : p.first().value.toString();
}

// An SQL text of about kb KB, lines ending in CR LF
QString sqlText(int i, int kb)
{
    QString s = QStringLiteral("SELECT /* row %1 */ T.ORDER_ID, T.CUSTOMER_ID, T.AMOUNT\r\n").arg(i);
    int n = 0;
    while (s.size() < kb * 1024)
        s += QStringLiteral("  FROM ORDERS T JOIN ITEMS I ON I.ORDER_ID = T.ORDER_ID AND I.LINE_NO > :B%1 AND T.AMOUNT < 'a<b&c'\r\n").arg(++n);
    return s;
}

QList<QStringList> planRows(int lines)
{
    QList<QStringList> rows;
    for (int k = 0; k < lines; ++k)
        rows << QStringList{QStringLiteral("%1").arg(k, -4), QStringLiteral("%1").arg(k ? k - 1 : 0, -4),
                            QString(k % 12, u' ') + QStringLiteral("TABLE ACCESS BY INDEX ROWID SCOTT.ORDERS (starts=1 rows=%1 )").arg(k * 7),
                            QStringLiteral("CURSOR")};
    return rows;
}

const QStringList kCols = QStringLiteral(
                              "PRJ_NM BF_DBNAME AF_DBNAME MODULE BASE_SQL_ID BF_SQL_ID AF_SQL_ID BF_PHV AF_PHV BF_CNO AF_CNO "
                              "BF_DBUSER AF_DBUSER DO_ID EXEC_TYPE BIND_DATA PLAN_CHECK SAME_PLAN TUNE_CHECK TUNE_STATUS BF_EXECS "
                              "AF_EXECS AF_ELAP_TM AF_CPU_TM AF_BUFF_GET AF_DISK_RD ELAP_TIME_T2 CPU_TIME_T2 BUFF_GETS_T2 "
                              "DISK_READS_T2 TUNER TUNE_DT BF_SDT AF_SDT EXEC_ID BF_CAPTURE_ID AF_CAPTURE_ID CREATED")
                              .split(u' ');

QList<QStringList> listRows(int n)
{
    QList<QStringList> rows;
    for (int i = 1; i <= n; ++i) {
        QStringList r;
        for (const QString& c : kCols) {
            if (c == u"PRJ_NM") r << QStringLiteral("PRJ_A");
            else if (c == u"BASE_SQL_ID") r << QStringLiteral("b%1").arg(i);
            else if (c == u"BF_CAPTURE_ID") r << QStringLiteral("bcap%1").arg(i);
            else if (c == u"AF_CAPTURE_ID") r << QStringLiteral("acap%1").arg(i);
            else if (c == u"TUNE_STATUS") r << QStringLiteral("Completed (tuned)");
            else if (c == u"BIND_DATA") r << QStringLiteral("BEDA0B20010042%1").arg(i, 6, 10, QLatin1Char('0'));
            else if (c == u"BF_CNO" || c == u"AF_CNO") r << QStringLiteral("0");
            else if (c.contains(QLatin1String("_TM")) || c.contains(QLatin1String("_T2")) || c.contains(QLatin1String("BUFF"))
                     || c.contains(QLatin1String("DISK")) || c.contains(QLatin1String("EXECS")))
                r << QString::number(1000 + i * 37);
            else r << c.toLower() + QString::number(i);
        }
        rows << r;
    }
    return rows;
}

qint64 bytesBelow(const QString& dir, int* files)
{
    qint64 total = 0;
    *files = 0;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
        ++*files;
    }
    return total;
}

double runTar(const QStringList& args, const QString& cwd)
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("tar"), args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "tar %s failed: %s\n", qPrintable(args.join(u' ')), p.readAllStandardError().constData());
        std::exit(1);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty()) sizes = {1000, 10000};
    const int runs = qMax(1, qEnvironmentVariableIntValue("ZV_BENCH_RUNS") ? qEnvironmentVariableIntValue("ZV_BENCH_RUNS") : 3);

    Quiet quiet;
    app::setMessageService(&quiet);
    app::setPathOpener([](const QString&) { return true; });
    QTemporaryDir base;
    auto& g = app::gv();
    g.gv_RepOwner = QStringLiteral("SCOTT");
    g.gv_KeywordColor = false;
    g.gv_BaseDir = base.path();
    g.gv_BaseDir0 = base.path();
    g.gv_ConfigDir = base.filePath(QStringLiteral("Config"));
    g.gv_FnFmt = QStringLiteral("Tuning Guide ({DATE[YYYYMMDD]}_{BF_SQL_ID}_{AF_SQL_ID}_{DO_ID})");
    QDir().mkpath(base.filePath(QStringLiteral("Config/4.Tuning")));
    for (const QString& ext : {QStringLiteral("SQL"), QStringLiteral("HTML"), QStringLiteral("MD")}) {
        const QString name = QStringLiteral("Config/4.Tuning/Tuning Guide(Env-DBName-Module-sql_id)v0.x.YYMMDD.Tuner.") + ext;
        QFile::copy(QStringLiteral(ZV_SOURCE_DIR "/") + name, base.filePath(name));
    }
    for (const char* f : {"AddCon.Creation.SQL", "AddCon.Select.SQL"}) {
        QFile out(base.filePath(QStringLiteral("Config/4.Tuning/") + QLatin1String(f)));
        if (out.open(QIODevice::WriteOnly)) out.write("--  AND 1 = 1\r\n");
    }

    auto cn = std::make_shared<MemoryConnection>();
    int listRowsWanted = 0;
    cn->on(QStringLiteral("DBA_TABLES"), [](const QString&, const db::Params&) { return table({QStringLiteral("C")}, {{QStringLiteral("1")}}); });
    cn->on(QStringLiteral("^SELECT \\* FROM \\(\\r\\nSELECT \\r\\n"),
           [&](const QString&, const db::Params&) { return table(kCols, listRows(listRowsWanted)); });
    // The row's SQL text: 1 to 10 KB
    cn->on(QStringLiteral("SQL_FULLTEXT, SQL_ID, '', ''"), [](const QString&, const db::Params& p) {
        const int i = indexOf(paramText(p));
        return table({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("REVISE_SQL"), QStringLiteral("TUNE_SQL")},
                     {{sqlText(i, 1 + i % 10), QStringLiteral("s%1").arg(i), QString(), QString()}});
    });
    // The TO-BE plan: 20 to 200 lines
    cn->on(QStringLiteral("sql_plan c"), [](const QString&, const db::Params& p) {
        int i = 0;
        for (const db::Param& x : p) i = qMax(i, indexOf(x.value.toString()));
        return table({QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("PLAN"), QStringLiteral("KIND")}, planRows(20 + (i * 37) % 181));
    });
    // Captured binds
    cn->on(QStringLiteral("extract_binds"), [](const QString&, const db::Params&) {
        QList<QStringList> rows;
        for (int k = 1; k <= 3; ++k)
            rows << QStringList{QStringLiteral("%1").arg(k * 111), QString::number(k), QStringLiteral(":B%1").arg(k), QStringLiteral("NUMBER"),
                                QStringLiteral("250114-104000"), QString()};
        return table({QStringLiteral("VALUE_STRING"), QStringLiteral("POSITION"), QStringLiteral("NAME"), QStringLiteral("DATATYPE_STRING"),
                      QStringLiteral("LAST_CAPTURED"), QStringLiteral("DUP_POSITION")},
                     rows);
    });
    db::cns().rep = cn;
    db::cns().lastLogin = cn;

    frmCompare* w = frmCompare::instance();
    w->chkUsePrj->setChecked(false);
    w->chkUsePrj_Click();
    w->chkSO->setChecked(false);
    for (QCheckBox* c : {w->chkSelElapTmR1, w->chkSelBGetsR1, w->chkMaxRowCnt, w->chkCompRatio, w->chkOrdBy}) c->setChecked(false);
    w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
    w->optMkData[1]->setChecked(true);
    w->resize(1600, 1000);
    w->show();
    QApplication::processEvents();

    std::printf("rows     report (ms)  per row (ms)  tar -xf (ms)  ratio   files  MB\n");
    for (const int n : sizes) {
        listRowsWanted = n;
        w->cmdDo_Click();
        const int listed = w->fgSQLGrid->rows() - 1;
        double best = 1e300, bestTar = 1e300;
        int files = 0;
        qint64 bytes = 0;
        for (int run = 0; run < runs; ++run) {
            const QString out = base.filePath(QStringLiteral("Log/_TuneReport"));
            QDir(out).removeRecursively();
            w->fgSQLGrid->setRow(1);
            w->s_fgVar(QString());
            g.gv_RptRun = true;
            QElapsedTimer t;
            t.start();
            w->s_MakeReportTop(0);
            best = qMin(best, double(t.nsecsElapsed()) / 1e6);
            bytes = bytesBelow(out, &files);
            // The anchor: unpack an archive of the same files into a fresh folder
            const QString tarFile = base.filePath(QStringLiteral("reports.tar"));
            QFile::remove(tarFile);
            runTar({QStringLiteral("-cf"), tarFile, QStringLiteral("_TuneReport")}, base.filePath(QStringLiteral("Log")));
            const QString into = base.filePath(QStringLiteral("untar"));
            QDir(into).removeRecursively();
            QDir().mkpath(into);
            bestTar = qMin(bestTar, runTar({QStringLiteral("-xf"), tarFile}, into));
        }
        std::printf("%-8d %11.1f  %12.3f  %12.1f  %5.2f  %6d  %.1f   (listed %d)\n", n, best, best / qMax(1, n), bestTar,
                    best / qMax(1e-9, bestTar), files, double(bytes) / 1048576.0, listed);
        std::fflush(stdout);
    }
    delete w;
    return 0;
}
