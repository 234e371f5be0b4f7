// Tuning reports of complete rows: the compare window's report run (batch, "Yes") over N listed rows
// on the offscreen window, its repository a double answering from memory (SQL texts of 1 to 10 KB,
// TO-BE plans of 20 to 200 lines, captured binds, tuned SQL with colour marks), against `tar -xf` of an
// archive holding the very files the run wrote, in the same run; best of ZV_BENCH_RUNS (default 3).
//   bench_compare_report [rows ...]        default 1000 10000
#include "compare/frmCompare.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Heap.h"
#include "app/Launcher.h"
#include "db/Connection.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "sqltext/TextServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Answers Yes to each message and gives back the default for each input, so the report run never
// waits for a user. The texts go to stderr only when ZV_BENCH_DETAIL is set.
class Quiet : public app::MessageService {
public:
    app::MsgAnswer message(const QString& text, app::MsgButtons, app::MsgIcon, const QString&) override
    {
        if (qEnvironmentVariableIsSet("ZV_BENCH_DETAIL")) std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return app::MsgAnswer::Yes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString& d) override { return d; }
};

// The rows' data, made once before anything is timed: the double only hands it out.
struct RowData {
    QList<QString> sqlBase;        // SQL texts of 1 to 10 KB (index kb - 1)
    QList<QString> tuneBase;       // their tuned forms, with a hint
    QList<QList<QStringList>> plans;   // plan rows of 20 to 200 lines (index lines - 20)
    QList<QString> tunePlans;      // tuned plan texts of 20 to 200 lines
    QString xml;                   // outline of the tuned statement
    QStringList bindLines;         // the bind pane's lines of a row
    QString hints, hintXml;        // outline hints of a row
};

// Row index from a key such as "acap123" or "b123": its trailing digits
int indexOf(const QString& key)
{
    // Steps back over the digits at the end: "acap123" stops at 4 and yields 123. A key without
    // trailing digits yields 0, which is no row, as rows count from 1.
    qsizetype k = key.size();
    while (k > 0 && key.at(k - 1).isDigit()) --k;
    return k < key.size() ? QStringView(key).mid(k).toInt() : 0;
}

// The largest trailing number among the parameters is taken as the row, so the position of the key
// does not matter: "PRJ_A" and "b12" give 12. A parameter ending in a larger number than the key
// would win over it.
int rowOf(const db::Params& p)
{
    int i = 0;
    for (const db::Param& x : p) i = qMax(i, indexOf(x.value.toString()));
    return i;
}

// Runs through 1 to 10 as rows go on: row 9 gives 10, row 10 gives 1. Callers subtract 1 to index
// the base texts.
int kbOf(int i) { return 1 + i % 10; }
// Gives 20 to 200. As 37 and 181 share no factor, any 181 successive rows use each length once;
// row 5 gives 20 + 185 % 181 = 24. The range must match the lengths makeData builds, because
// callers index with the result minus 20.
int planLinesOf(int i) { return 20 + (i * 37) % 181; }
// Gives 5 to 50 marks; row 4 gives 5 + 52 % 46 = 11.
int spanCountOf(int i) { return 5 + (i * 13) % 46; }

// An SQL text of about kb KB, lines ending in CR LF
QString sqlText(int kb)
{
    QString s;
    int n = 0;
    // The size is checked before each whole line is added, so the text ends on a complete line
    // slightly above the limit. Each line has '<' and '&', which HTML output has to escape, and
    // its own bind number.
    while (s.size() < kb * 1024)
        s += QStringLiteral("  FROM ORDERS T JOIN ITEMS I ON I.ORDER_ID = T.ORDER_ID AND I.LINE_NO > :B%1 AND T.AMOUNT < 'a<b&c'\r\n").arg(++n);
    return s;
}

QString rowSql(const RowData& d, int i)
{
    // Rows of the same size share one base text; the row number in the first line is what makes
    // each SQL text different.
    return QStringLiteral("SELECT /* row %1 */ T.ORDER_ID, T.CUSTOMER_ID, T.AMOUNT\r\n").arg(i) + d.sqlBase[kbOf(i) - 1];
}

QString rowTuneSql(const RowData& d, int i)
{
    return QStringLiteral("SELECT /*+ INDEX(T ORDERS_IX1) row %1 */ T.ORDER_ID, T.CUSTOMER_ID, T.AMOUNT\r\n").arg(i)
        + d.tuneBase[kbOf(i) - 1];
}

// Colour marks of the tuner over the tuned SQL: ascending, apart, all four colours
QString rowSpans(int i, qsizetype length)
{
    static const char letters[] = {'B', 'G', 'R', 'W'};
    const int n = spanCountOf(i);
    // Spreads the marks evenly, at least 8 units apart. A mark is 3 to 7 units long, so it ends
    // before the next one starts.
    const qsizetype step = qMax<qsizetype>(8, length / (n + 1));
    QString s;
    // Stops early when a mark could run past the end; with the longest mark of 7, start + 6 is its
    // last unit. Row 1 has 18 marks, so a text of 1,900 units gives a step of 100 and begins
    // "100:3:B/200:4:G/".
    for (int k = 0; k < n && (k + 1) * step + 6 < length; ++k)
        s += QStringLiteral("%1:%2:%3/").arg((k + 1) * step).arg(3 + k % 5).arg(QLatin1Char(letters[k % 4]));
    return s;
}

// Fills the lists in ascending order of size, which the indexes kb - 1 and lines - 20 rely on. The
// run then only looks the data up, so building it does not count in the measured time.
RowData makeData()
{
    RowData d;
    for (int kb = 1; kb <= 10; ++kb) {
        d.sqlBase << sqlText(kb);
        QString t = d.sqlBase.last();
        // Changes the comparison in each line, so the tuned text differs from the original all the
        // way down and not only in its hint.
        t.replace(QStringLiteral("I.LINE_NO >"), QStringLiteral("I.LINE_NO >="));
        d.tuneBase << t;
    }
    for (int lines = 20; lines <= 200; ++lines) {
        QList<QStringList> rows;
        QString tuned;
        for (int k = 0; k < lines; ++k) {
            // The width of -4 pads ids on the right to four columns. Each line names the one
            // before as its parent, and the indentation grows by one up to 11, then starts again
            // at 0.
            rows << QStringList{QStringLiteral("%1").arg(k, -4), QStringLiteral("%1").arg(k ? k - 1 : 0, -4),
                                QString(k % 12, u' ') + QStringLiteral("TABLE ACCESS BY INDEX ROWID SCOTT.ORDERS (starts=1 rows=%1 )").arg(k * 7),
                                QStringLiteral("CURSOR")};
            tuned += QStringLiteral("%1 %2 %3INDEX RANGE SCAN SCOTT.ORDERS_IX1 (starts=1 rows=%4 )\r\n")
                         .arg(k, -4).arg(k ? k - 1 : 0, -4).arg(QString(k % 12, u' ')).arg(k * 3);
        }
        d.plans << rows;
        d.tunePlans << tuned;
    }
    d.xml = QStringLiteral("<other_xml><outline_data>");
    // The hints are gathered twice: each in its own XML element, and as plain lines ending in CR
    // LF for the hint text.
    for (int h = 0; h < 12; ++h) {
        const QString hint = QStringLiteral("INDEX(@\"SEL$1\" \"T\"@\"SEL$1\" (\"ORDERS\".\"ID%1\"))").arg(h);
        d.xml += QStringLiteral("<hint><![CDATA[") + hint + QStringLiteral("]]></hint>");
        d.hints += hint + QStringLiteral("\r\n");
    }
    d.xml += QStringLiteral("</outline_data></other_xml>");
    d.hintXml = d.xml;
    // Both %1 take the bind number, so the first line reads "1/!/:B1/!/NUMBER/!/111".
    for (int b = 1; b <= 3; ++b) d.bindLines << QStringLiteral("%1/!/:B%1/!/NUMBER/!/%2").arg(b).arg(b * 111);
    d.bindLines << QStringLiteral("\r----------- Bind Values for Orange ------------------------");
    // Repeats the three bind lines below the separator, which makes seven lines in all. The bind
    // pane's answer reports that total in TCNT.
    for (int b = 1; b <= 3; ++b) d.bindLines << d.bindLines[b - 1];
    return d;
}

// Answers the compare window's statements from memory, each by a fixed text it holds; the row by the
// trailing digits of its key parameter.
class MemoryConnection : public db::Connection {
public:
    // Keeps both pointers without owning them, so the data and the row count must outlive the
    // connection. The count is read again at each list statement, which lets main change it
    // between sizes without a new connection.
    MemoryConnection(const RowData* d, const int* listRows) : d_(d), listRows_(listRows) {}

    bool open(const QString&) override { return true; }
    void close() override {}
    int state() const override { return StateOpen; }
    QString connectionString() const override { return QStringLiteral("memory"); }
    db::RecordsetPtr execute(const QString& sql, const db::Params& params, qint64* affected) override
    {
        if (affected) *affected = -1;
        return answer(sql, params);
    }
    bool executeAsync(const QString& sql, const db::Params& params) override
    {
        // The answer is stored before the signal goes out, because a receiver may fetch it with
        // result() straight away. Nothing runs in the background: the signal is emitted before
        // this call returns.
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

    // Number of tuning results handed out. main clears it before each run and expects at least one
    // for each row.
    int tuneReads = 0;

    // The tuner's colour marks of rows 1 to n, made before the run is timed
    void prepare(int n)
    {
        // Rows count from 1, hence n + 1 entries with the first left empty. Marks made for an
        // earlier size are kept and only missing ones are added.
        spans_.resize(n + 1);
        for (int i = 1; i <= n; ++i)
            if (spans_[i].isEmpty()) spans_[i] = rowSpans(i, rowTuneSql(*d_, i).size());
    }

private:
    db::RecordsetPtr answer(const QString& sql, const db::Params& p);
    // The tables that do not change from row to row, made on first use; every reader rewinds them.
    db::RecordsetPtr kept(const QString& key, const std::function<db::RecordsetPtr()>& make)
    {
        // The reference points into the hash, so make must not call kept itself: a new entry could
        // move the table under it. All callers with the same key share one recordset, including
        // its position.
        db::RecordsetPtr& rs = kept_[key];
        if (!rs) rs = make();
        return rs;
    }
    QHash<QString, db::RecordsetPtr> kept_;
    QList<QString> spans_;

    const RowData* d_;
    const int* listRows_;
    db::RecordsetPtr last_;
};

db::RecordsetPtr table(const QStringList& cols, const QList<QStringList>& rows)
{
    auto rs = std::make_shared<db::Recordset>(cols);
    for (const QStringList& r : rows) rs->addRow(r);
    return rs;
}

// The literals are joined before the split, so each piece but the last needs its space at the end;
// without it two column names would run together.
const QStringList kCols = QStringLiteral(
                              "PRJ_NM BF_DBNAME AF_DBNAME MODULE BASE_SQL_ID BF_SQL_ID AF_SQL_ID BF_PHV AF_PHV BF_CNO AF_CNO "
                              "BF_DBUSER AF_DBUSER DO_ID EXEC_TYPE BIND_DATA PLAN_CHECK SAME_PLAN TUNE_CHECK TUNE_STATUS BF_EXECS "
                              "AF_EXECS AF_ELAP_TM AF_CPU_TM AF_BUFF_GET AF_DISK_RD ELAP_TIME_T2 CPU_TIME_T2 BUFF_GETS_T2 "
                              "DISK_READS_T2 OTHER_XML_T2 TUNER TUNE_DT TUNE_TYPE TUNE_SQL TUNE_PLAN TUNE_DESC TUNE_FILE WEB_URL "
                              "APPLIER APPLY_DEPT APPLY_DT APPLY_DESC TUNE_SQLID TUNE_PHV TUNE_EXECS TUNE_BIND REVISE_SQL REVISE_BIND "
                              "BF_SDT AF_SDT EXEC_ID BF_CAPTURE_ID AF_CAPTURE_ID CREATED TEMP1")
                              .split(u' ');

// Builds the list by column name, so the order of kCols can change without touching the values.
// The ids end in the row number, from which rowOf later finds the row again.
QList<QStringList> listRows(int n)
{
    QList<QStringList> rows;
    for (int i = 1; i <= n; ++i) {
        QStringList r;
        for (const QString& c : kCols) {
            // The first match decides, so the order of the tests counts: TUNE_STATUS must come
            // before the "TUNE_S" prefix, which would leave it empty. The prefix also covers
            // TUNE_SQL, so the list holds no tuned SQL and it has to come from the row's own
            // tuning read. Figures grow with the row, 1037 for row 1; other columns get their own
            // name and the row number.
            if (c == u"PRJ_NM") r << QStringLiteral("PRJ_A");
            else if (c == u"BASE_SQL_ID") r << QStringLiteral("b%1").arg(i);
            else if (c == u"BF_CAPTURE_ID") r << QStringLiteral("bcap%1").arg(i);
            else if (c == u"AF_CAPTURE_ID") r << QStringLiteral("acap%1").arg(i);
            else if (c == u"TUNE_STATUS") r << QStringLiteral("Completed (tuned)");
            else if (c == u"BIND_DATA") r << QStringLiteral("BEDA0B20010042%1").arg(i, 6, 10, QLatin1Char('0'));
            else if (c == u"BF_CNO" || c == u"AF_CNO") r << QStringLiteral("0");
            else if (c == u"TEMP1" || c.startsWith(QLatin1String("REVISE")) || c.startsWith(QLatin1String("TUNE_S"))
                     || c == u"TUNE_PLAN" || c == u"TUNE_DESC")
                r << QString();
            else if (c.contains(QLatin1String("_TM")) || c.contains(QLatin1String("_T2")) || c.contains(QLatin1String("BUFF"))
                     || c.contains(QLatin1String("DISK")) || c.contains(QLatin1String("EXECS")))
                r << QString::number(1000 + i * 37);
            else r << c.toLower() + QString::number(i);
        }
        rows << r;
    }
    return rows;
}

// Picks the answer by a piece of the statement's text, and the first match wins. A change to the
// wording of one of these statements in the program makes it fall through to the closed recordset
// at the end.
db::RecordsetPtr MemoryConnection::answer(const QString& sql, const db::Params& p)
{
    const RowData& d = *d_;
    if (sql.contains(QLatin1String("DBA_TABLES"))) return table({QStringLiteral("C")}, {{QStringLiteral("1")}});
    if (sql.startsWith(QLatin1String("SELECT * FROM (\r\nSELECT \r\n"))) return table(kCols, listRows(*listRows_));
    // The row's SQL text: 1 to 10 KB
    if (sql.contains(QLatin1String("SQL_FULLTEXT, SQL_ID, '', ''"))) {
        const int i = rowOf(p);
        return table({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("REVISE_SQL"), QStringLiteral("TUNE_SQL")},
                     {{rowSql(d, i), QStringLiteral("s%1").arg(i), QString(), QString()}});
    }
    // The row's tuning result: tuned SQL and plan, description with the tuner's colour marks
    if (sql.contains(QLatin1String("executions_t2, elap_time_t2"))) {
        // Counted here because this is the answer that carries the tuned SQL, the tuned plan and
        // the colour marks.
        ++tuneReads;
        const int i = rowOf(p);
        const QString tuned = rowTuneSql(d, i);
        // The marks follow the prose after a [SET_COLOR] line. They normally come ready from
        // prepare; a row beyond the prepared range has them computed here, inside the timed run.
        const QString desc = QStringLiteral("-- [ASIS] SQL_ID = s%1\r\nINDEX ORDERS_IX1 added; LINE_NO range now uses it.\r\n"
                                            "Buffer gets down by 90 %.")
                                 .arg(i)
            + QStringLiteral("\r\n[SET_COLOR]") + (i < spans_.size() ? spans_[i] : rowSpans(i, tuned.size()));
        const QString n = QString::number(100 + i * 3);
        // The values below are matched to these names by position, so a column added here needs
        // its value at the same place there.
        static const QStringList cols =
            QStringLiteral("executions_t2 elap_time_t2 cpu_time_t2 buff_gets_t2 disk_reads_t2 other_xml_t2 tuner tune_dt "
                           "tune_type tune_status tune_sql tune_plan tune_desc tune_file web_url applier apply_dept "
                           "apply_dt apply_desc plan_check same_plan tune_check tune_sqlid tune_phv tune_execs tune_bind "
                           "revise_sql revise_bind")
                .split(u' ');
        return table(cols,
                     {{QStringLiteral("12"), n, n, n, QStringLiteral("3"), d.xml, QStringLiteral("tuner1"), QStringLiteral("250114-104000"),
                       QStringLiteral("HINT | INDEX | "), QStringLiteral("Completed (tuned)"), tuned, d.tunePlans[planLinesOf(i) - 20], desc,
                       QString(), QStringLiteral("http://web/"), QStringLiteral("applier1"), QStringLiteral("DEV"),
                       QStringLiteral("250115-090000"), QStringLiteral("applied as proposed"), QStringLiteral("Y"), QStringLiteral("N"),
                       QStringLiteral("Y"), QStringLiteral("t%1").arg(i), QStringLiteral("4711"), QStringLiteral("12"),
                       QStringLiteral("111\r\n222\r\n333"), QString(), QString()}});
    }
    // The TO-BE plan: 20 to 200 lines
    if (sql.contains(QLatin1String("sql_plan c"))) {
        const int lines = planLinesOf(rowOf(p));
        // Keyed by the number of lines and not by the row, so there are at most 181 plan tables
        // however many rows are listed. The lambda may capture by reference, as kept calls it
        // before returning.
        return kept(QStringLiteral("plan%1").arg(lines), [&] {
            return table({QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("PLAN"), QStringLiteral("KIND")}, d.plans[lines - 20]);
        });
    }
    // The bind pane and the outline hints of the row
    if (sql.contains(QLatin1String("QXM$SQL_BIND")))
        return kept(QStringLiteral("bind"), [&] {
            QList<QStringList> rows;
            // Each row repeats the total number of lines beside its text.
            for (const QString& b : d.bindLines) rows << QStringList{b, QString::number(d.bindLines.size())};
            return table({QStringLiteral("B1"), QStringLiteral("TCNT")}, rows);
        });
    if (sql.contains(QLatin1String("/other_xml/outline_data")))
        return kept(QStringLiteral("outline"), [&] { return table({QStringLiteral("P1"), QStringLiteral("P2")}, {{d.hints, d.hintXml}}); });
    // Captured binds
    if (sql.contains(QLatin1String("extract_binds")))
        return kept(QStringLiteral("captured"), [] {
            QList<QStringList> rows;
            // The values 111, 222 and 333 are the ones in the bind pane's lines and in the tuning
            // result's tune_bind.
            for (int k = 1; k <= 3; ++k)
                rows << QStringList{QStringLiteral("%1").arg(k * 111), QString::number(k), QStringLiteral(":B%1").arg(k), QStringLiteral("NUMBER"),
                                    QStringLiteral("250114-104000"), QString()};
            return table({QStringLiteral("VALUE_STRING"), QStringLiteral("POSITION"), QStringLiteral("NAME"), QStringLiteral("DATATYPE_STRING"),
                          QStringLiteral("LAST_CAPTURED"), QStringLiteral("DUP_POSITION")},
                         rows);
        });
    // With ZV_BENCH_DETAIL set, the start of a statement that no test above matched is shown,
    // which helps to find one whose text has changed.
    if (qEnvironmentVariableIsSet("ZV_BENCH_DETAIL")) std::fprintf(stderr, "unanswered: %s\n", qPrintable(sql.left(120)));
    auto rs = std::make_shared<db::Recordset>(QStringList{QStringLiteral("X")});
    // Closed on purpose, so that the caller gets a recordset that is not open, as opposed to an
    // open one without rows.
    rs->close();
    return rs;
}

// Adds up the sizes of the files in the folder and its subfolders, and returns their number
// through files, which must not be null. A folder that does not exist gives 0 for both.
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

// One HTML report of the run carries the tuned SQL with the tuner's colour marks
bool marked(const QString& dir)
{
    // Looks at the first HTML file the iterator meets, which stands for the whole run; no HTML
    // file at all counts as not marked.
    QDirIterator it(dir, {QStringLiteral("*.HTML")}, QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext()) return false;
    QFile f(it.next());
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("<font color=red><b>");
}

// Milliseconds from starting tar to its end, process start included. A failure or a wait of more
// than ten minutes ends the program, so callers need not check the result.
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
    // Has to be set before QApplication is created, which chooses the platform then. A value
    // already in the environment is kept, so the window can also be watched on a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app::keepFreedHeap();   // as the program's main does
    QApplication qapp(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty()) sizes = {1000, 10000};
    // Unset, zero or unreadable gives 3 runs, and a negative number gives 1.
    const int runs = qMax(1, qEnvironmentVariableIntValue("ZV_BENCH_RUNS") ? qEnvironmentVariableIntValue("ZV_BENCH_RUNS") : 3);

    Quiet quiet;
    app::setMessageService(&quiet);
    // Reports success without opening anything, so no viewer starts during the run.
    app::setPathOpener([](const QString&) { return true; });
    QTemporaryDir base;
    auto& g = app::gv();
    g.gv_RepOwner = QStringLiteral("SCOTT");
    sqltext::initTextServices();   // the program's keyword colourer; the panes colour as the program does
    // Both base folders and the configuration lie in the temporary folder, so the reports land
    // there under Log and go away with it at the end.
    g.gv_BaseDir = base.path();
    g.gv_BaseDir0 = base.path();
    g.gv_ConfigDir = base.filePath(QStringLiteral("Config"));
    g.gv_FnFmt = QStringLiteral("Tuning Guide ({DATE[YYYYMMDD]}_{BF_SQL_ID}_{AF_SQL_ID}_{DO_ID})");
    // QFile::copy does not create folders, so this one must exist before the templates are copied
    // into it.
    QDir().mkpath(base.filePath(QStringLiteral("Config/4.Tuning")));
    for (const QString& ext : {QStringLiteral("SQL"), QStringLiteral("HTML"), QStringLiteral("MD")}) {
        const QString name = QStringLiteral("Config/4.Tuning/Tuning Guide(Env-DBName-Module-sql_id)v0.x.YYMMDD.Tuner.") + ext;
        // ZV_SOURCE_DIR must be defined by the build as a quoted string, since it is joined to the
        // "/" literal here.
        QFile::copy(QStringLiteral(ZV_SOURCE_DIR "/") + name, base.filePath(name));
    }
    for (const char* f : {"AddCon.Creation.SQL", "AddCon.Select.SQL"}) {
        QFile out(base.filePath(QStringLiteral("Config/4.Tuning/") + QLatin1String(f)));
        // The two files hold nothing but an SQL comment line, so they add no condition.
        if (out.open(QIODevice::WriteOnly)) out.write("--  AND 1 = 1\r\n");
    }

    const RowData data = makeData();
    int listRowsWanted = 0;
    auto cn = std::make_shared<MemoryConnection>(&data, &listRowsWanted);
    // One connection serves as both repository and last login, so the statements of either reach
    // the same double and the same counters.
    db::cns().rep = cn;
    db::cns().lastLogin = cn;

    frmCompare* w = frmCompare::instance();
    w->chkUsePrj->setChecked(false);
    // Setting a check box from code does not send its clicked signal, so the handler is called by
    // hand.
    w->chkUsePrj_Click();
    w->chkSO->setChecked(false);
    for (QCheckBox* c : {w->chkSelElapTmR1, w->chkSelBGetsR1, w->chkMaxRowCnt, w->chkCompRatio, w->chkOrdBy}) c->setChecked(false);
    w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
    w->optMkData[1]->setChecked(true);
    w->resize(1600, 1000);
    w->show();
    // Lets the window finish showing and laying out before anything is timed.
    QApplication::processEvents();

    std::printf("rows     report (ms)  per row (ms)  tar -xf (ms)  ratio   files  MB\n");
    for (const int n : sizes) {
        // The count must be set before cmdDo_Click, since the list statement takes it from here.
        // The marks are also prepared first, which keeps their cost out of the report time.
        listRowsWanted = n;
        cn->prepare(n);
        w->cmdDo_Click();
        // One row less than the grid has, as row 0 is the heading; printed at the end of the line
        // to compare with n.
        const int listed = w->fgSQLGrid->rows() - 1;
        double best = 1e300, bestTar = 1e300;
        int files = 0;
        qint64 bytes = 0;
        for (int run = 0; run < runs; ++run) {
            const QString out = base.filePath(QStringLiteral("Log/_TuneReport"));
            // Clears the reports of the run before; files left over would be counted below and
            // could hide missing ones.
            QDir(out).removeRecursively();
            w->fgSQLGrid->setRow(1);
            w->s_fgVar(QString());
            g.gv_RptRun = true;
            cn->tuneReads = 0;
            QElapsedTimer t;
            t.start();
            w->s_MakeReportTop(0);
            best = qMin(best, double(t.nsecsElapsed()) / 1e6);
            bytes = bytesBelow(out, &files);
            // Each row must leave two files and read its tuning result at least once: 1,000 rows
            // need exactly 2,000 files. Without this check a run that skipped rows would pass as a
            // fast one.
            if (files != 2 * n || cn->tuneReads < n) {
                std::fprintf(stderr, "incomplete run: %d files, %d tuning reads for %d rows\n", files, cn->tuneReads, n);
                return 1;
            }
            if (run == 0 && !marked(out)) {
                std::fprintf(stderr, "the HTML reports carry no colour marks of the tuned SQL\n");
                return 1;
            }
            // The anchor: unpack an archive of the same files into a fresh folder
            const QString tarFile = base.filePath(QStringLiteral("reports.tar"));
            QFile::remove(tarFile);
            // Packed from inside Log, so the paths in the archive start with _TuneReport and
            // unpack below any folder. The time for packing is not used; only unpacking is the
            // yardstick.
            runTar({QStringLiteral("-cf"), tarFile, QStringLiteral("_TuneReport")}, base.filePath(QStringLiteral("Log")));
            const QString into = base.filePath(QStringLiteral("untar"));
            QDir(into).removeRecursively();
            QDir().mkpath(into);
            bestTar = qMin(bestTar, runTar({QStringLiteral("-xf"), tarFile}, into));
        }
        // The ratio sets the best report run against the best unpacking, which may come from
        // different turns. With 1,000 rows, 500 ms and 100 ms print 0.500 ms per row and a ratio
        // of 5.00.
        std::printf("%-8d %11.1f  %12.3f  %12.1f  %5.2f  %6d  %.1f   (listed %d)\n", n, best, best / qMax(1, n), bestTar,
                    best / qMax(1e-9, bestTar), files, double(bytes) / 1048576.0, listed);
        // Shows each size as soon as it is done, even when the output goes to a file or pipe.
        std::fflush(stdout);
    }
    // The window goes first, while the application object, the connection and the message service
    // it uses still exist.
    delete w;
    return 0;
}
