/*
 * Checks the texts and files that hand a job to numbered processes, mostly by writing a value,
 * reading it back and comparing. A job text is seven head lines followed by the parameter text;
 * the reader takes the head apart line by line and returns the parameter text whole, for a second
 * reader to split into sections. Connection items become connect texts, which are parsed again to
 * prove that no value was cut. The file tests work in temporary folders and follow one run's job,
 * command and list files from writing to removal, the list file being tied to its run by a key.
 */
#include "loadgen/KnFiles.h"
#include "db/OdbcText.h"
#include "QtPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace loadgen;

namespace {

// A file that cannot be opened gives "<missing>", so a failed comparison tells an absent file from
// an empty one.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QStringLiteral("<missing>");
}

// Sections open with @NAME@, and options are NAME:=value items, each closed by "!@!". The values
// hold the awkward cases on purpose: empty ones, a raw line break in REPLACE_STR, a second ":=" in
// RUN_DESC. There is no line end after the last section, because jobText adds it.
const QString kParam = QStringLiteral(
    "@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n"
    "@CATEGORY@EXEC:=0!@!ETM_EXEC:=<=3000!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!MAXSQL_CNT:=250!@!\r\n"
    "@ADDCON@T.CMD = 'select'{VBCRLF}AND 1 = 1\r\n"
    "@SESPARAM@\"_rowsource_execution_statistics\"=true{VBCRLF}--optimizer_features_enable=19.1.0{VBCRLF}\r\n"
    "@OPTION@NOT_SFU:=Y!@!DML_OK:=N!@!RUN_CNT:=2!@!REPLACE_STR:=A::B\r\nC::D!@!RUN_DESC:=x:=y!@!"
    "START_ID:=#gv_START_ID#!@!DO_ID:=a{VBCRLF}b!@!PART_CNT:=4!@!PART_BY:=[RANDOM]!@!\r\n"
    "@WARMUP@N\r\n"
    "@DBCON@CN_R:=rep::p w::Driver=SQLite3;Database=/tmp/r.db::ORACLE!@!CN_T:=scott::tiger::TB::0::TIBERO.6::10.0.0.1::8629::tb!@!CN_S:=!@!");

TEST(KnFiles, JobTextRoundTripAndExamples)
{
    // A query of three lines is one QUERY line with two markers; @@DBTYPE@@ anywhere takes the type.
    const QString query = QStringLiteral("SELECT 1\r\nFROM DUAL -- @@dbtype@@\r\nWHERE ROWCHK = @PARTNO@");
    // The blanks before a line end, the indent after it and the final line end must all survive
    // the round trip, so nothing may trim this text.
    const QString cols = QStringLiteral("A, B, \r\n          C \r\n");
    const QString text = jobText(jobDbType("TIBERO.6"), query, cols, kParam);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], "DBTYPE:=TIBERO");
    EXPECT_EQ(lines[1], "INTERVAL:=0");
    EXPECT_EQ(lines[2], "SHOW_YN:=Y");
    EXPECT_EQ(lines[3], "CMD:=CONNECT");
    EXPECT_EQ(lines[4], "COL_LIST:=A, B, {VBCRLF}          C {VBCRLF}");
    EXPECT_EQ(lines[5], "QUERY:=SELECT 1{VBCRLF}FROM DUAL -- TIBERO{VBCRLF}WHERE ROWCHK = @PARTNO@");
    EXPECT_EQ(lines[6], "LOGMODE:=1");
    // The parameter text stands after the seven head lines with its own line breaks left raw; only
    // COL_LIST and QUERY have theirs turned into markers.
    EXPECT_TRUE(text.endsWith(QStringLiteral("CN_S:=!@!\r\n")));
    EXPECT_EQ(jobDbType("ORACLE"), "ORACLE");
    EXPECT_EQ(jobDbType("oracle"), "ORACLE");   // neither pattern: Oracle
    EXPECT_EQ(jobDbType("TIBERO.7"), "TIBERO");

    const JobFile j = readJobText(text);
    ASSERT_TRUE(j.valid) << qPrintable(j.error);
    EXPECT_EQ(j.dbType, "TIBERO");
    EXPECT_EQ(j.colList, cols);
    // The type placeholder is filled in when the text is written, and reading does not undo it.
    // The query therefore comes back with TIBERO in place of @@dbtype@@, not as it was passed in.
    EXPECT_EQ(j.query, QString(query).replace("@@dbtype@@", "TIBERO"));
    // The line end that jobText appended is taken off again, otherwise the text would grow by one
    // with each round trip.
    EXPECT_EQ(j.paramText, kParam);
    // LF line ends read the same; a broken head is refused with its line.
    EXPECT_TRUE(readJobText(QString(text).replace("\r\n", "\n")).valid);
    const JobFile bad = readJobText(QString(text).replace("SHOW_YN:=", "SHOW:="));
    EXPECT_FALSE(bad.valid);
    EXPECT_TRUE(bad.error.contains("Line 3"));
}

// Every line end inside COL_LIST and QUERY is written as a marker, so the file keeps its eight-line
// shape and each text comes back as it was; text that looks like a marker stays text.
TEST(KnFiles, JobTextKeepsEveryLineEnd)
{
    // The rows fix how neighbouring characters are read: "\r\n" is one marker, but "\n\r" is two,
    // {VBLF}{VBCR}. A brace is escaped only where a whole marker name follows it, in any letter
    // case, so "{V" and "{x}" stay as they are.
    const struct {
        const char* text;
        const char* written;   // the QUERY line after "QUERY:="
    } cases[] = {
        {"SELECT 1\nFROM DUAL", "SELECT 1{VBLF}FROM DUAL"},
        {"SELECT 1\rFROM DUAL\r", "SELECT 1{VBCR}FROM DUAL{VBCR}"},
        {"a\r\nb\nc\rd\n\r", "a{VBCRLF}b{VBLF}c{VBCR}d{VBLF}{VBCR}"},
        {"WHERE X = '{VBCRLF}'", "WHERE X = '{VBBRACE}VBCRLF}'"},
        {"WHERE X = '{vbLf}{VBCR}{VBBRACE}'", "WHERE X = '{VBBRACE}vbLf}{VBBRACE}VBCR}{VBBRACE}VBBRACE}'"},
        {"{ {V {x} {", "{ {V {x} {"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString job = jobText("ORACLE", text, text, kParam);
        // A raw CRLF left inside COL_LIST would push QUERY off index 5. value() gives an empty
        // string past the end, so a text that is too short fails the comparison instead of
        // stopping the program.
        const QStringList lines = job.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.value(4), "COL_LIST:=" + QString::fromUtf8(c.written)) << c.text;
        EXPECT_EQ(lines.value(5), "QUERY:=" + QString::fromUtf8(c.written)) << c.text;
        const JobFile j = readJobText(job);
        ASSERT_TRUE(j.valid) << c.text << ": " << qPrintable(j.error);
        EXPECT_EQ(j.query, text) << c.text;
        EXPECT_EQ(j.colList, text) << c.text;
        EXPECT_EQ(j.paramText, kParam) << c.text;
    }
    // A file written before the other markers: "{VBCRLF}" in any letter case, the rest as it stands.
    const JobFile old = readJobText(QStringLiteral("DBTYPE:=ORACLE\r\nINTERVAL:=0\r\nSHOW_YN:=Y\r\nCMD:=CONNECT\r\n"
                                                   "COL_LIST:=A,{vbcrlf}B\r\nQUERY:=SELECT{VBCRLF}'{x}' FROM T\r\n"
                                                   "LOGMODE:=1\r\n")
                                    + kParam + QStringLiteral("\r\n"));
    ASSERT_TRUE(old.valid) << qPrintable(old.error);
    EXPECT_EQ(old.colList, "A,\r\nB");
    // "{x}" is not a marker and keeps its braces, while {VBCRLF} beside it becomes a line break.
    EXPECT_EQ(old.query, "SELECT\r\n'{x}' FROM T");
}

TEST(KnFiles, ParameterTextReader)
{
    const ParamSet p = readParamText(kParam);
    EXPECT_EQ(p.prjInfo, QStringList({"P1", "T1", "E1", "TT", "TE"}));
    // The written item is "ETM_EXEC:=<=3000"; the split takes only the first ":=", which leaves
    // the comparison sign in the value.
    EXPECT_EQ(p.category.value("ETM_EXEC"), "<=3000");
    EXPECT_EQ(p.category.value("BGET_EXEC"), "");
    EXPECT_EQ(p.category.value("MAXSQL_CNT"), "250");
    EXPECT_EQ(p.addCon, "T.CMD = 'select'\r\nAND 1 = 1");
    // The final line end belongs to the value because the section closes with a marker. ADDCON has
    // its marker between two lines only and so ends without one.
    EXPECT_EQ(p.sesParam, "\"_rowsource_execution_statistics\"=true\r\n--optimizer_features_enable=19.1.0\r\n");
    // The raw line break of REPLACE_STR continues the option line; ":=" splits at its first.
    EXPECT_EQ(p.opt("REPLACE_STR"), "A::B\r\nC::D");
    // Pairs stand one to a line with "::" between old and new text, so "A::B\r\nC::D" gives A to B
    // and C to D.
    EXPECT_EQ(replacePairs(p.opt("REPLACE_STR")), (QList<QPair<QString, QString>>{{"A", "B"}, {"C", "D"}}));
    EXPECT_EQ(p.opt("RUN_DESC"), "x:=y");
    EXPECT_EQ(p.opt("DO_ID"), "a\r\nb");
    EXPECT_EQ(p.opt("START_ID"), "#gv_START_ID#");
    EXPECT_TRUE(p.flag("NOT_SFU"));
    EXPECT_FALSE(p.warmUp);
    EXPECT_EQ(p.cnR.user, "rep");
    EXPECT_EQ(p.cnR.password, "p w");
    // CN_R has four parts, user, password, alias and type, with no "same" part between the last
    // two. CN_T has eight, so its fourth part is "same" and its fifth the type; the reader has to
    // tell the two forms apart.
    EXPECT_EQ(p.cnR.type, "ORACLE");
    EXPECT_EQ(p.cnT.same, "0");
    EXPECT_EQ(p.cnT.sid, "tb");
    // CN_S is written with nothing after ":=", which counts as no connection.
    EXPECT_FALSE(p.cnS.present());
}

TEST(KnFiles, OpenTextAsTheTestButtonBuildsIt)
{
    struct Case {
        // The values stand in the order user, password, alias, same, type, address, port, sid; a
        // short row leaves the last ones empty. An alias that is itself a connect text is kept as
        // it is and gets UID and PWD appended.
        ConnItem item;
        const char* text;
    } cases[] = {
        {{"scott", "tiger", "ORCL", "0", "ORACLE"}, "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=tiger;"},
        {{"scott", "tiger", "(local)", "0", "ORACLE"}, "Provider=OraOLEDB.Oracle;Data Source=;User ID=scott;Password=tiger;"},
        {{"u", "p", "TB", "1", "TIBERO.6", "10.0.0.1", "8629", "tb"}, "Provider=tbprov.Tbprov.6;Data Source=10.0.0.1,8629,tb;User ID=u;Password=p;"},
        {{"main", "x", "Driver=SQLite3;Database=/tmp/r.db", "", "ORACLE"}, "Driver=SQLite3;Database=/tmp/r.db;UID=main;PWD=x;"},
    };
    for (const Case& c : cases) EXPECT_EQ(openText(c.item), c.text);
}

// The load generator logs in with the password as typed: no value cuts the text, and the masked text
// shows none of it.
TEST(KnFiles, OpenTextKeepsEveryValueWhole)
{
    // Half of a surrogate pair has no valid UTF-8 form, so it would be lost wherever a value
    // passed through such a conversion.
    const QString lone = QString(QChar(0xD800));
    // The two kinds of text quote differently. Provider texts use double quotes and double an
    // inner quote; ODBC texts use braces and double only the closing one, so a;b}c becomes
    // {a;b}}c} and a single { becomes {{}.
    const struct { ConnItem item; const char* text; } cases[] = {
        {{"scott", "ab;cd", "ORCL", "0", "ORACLE"},
         "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=\"ab;cd\";"},
        {{"u;pwd=", "p;q", "ORCL", "0", "ORACLE"},
         "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=\"u;pwd=\";Password=\"p;q\";"},
        {{"scott", "\"ti\"ger", "ORCL", "0", "ORACLE"},
         "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=\"\"\"ti\"\"ger\";"},
        {{"scott", "{x}", "ORCL", "0", "ORACLE"},
         "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=\"{x}\";"},
        {{"u", "p;w", "TB", "1", "TIBERO.6", "10.0.0.1", "8629", "t;b"},
         "Provider=tbprov.Tbprov.6;Data Source=\"10.0.0.1,8629,t;b\";User ID=u;Password=\"p;w\";"},
        {{"main", "a;b}c", "DSN=rep", "", "ORACLE"}, "DSN=rep;UID=main;PWD={a;b}}c};"},
        {{"main", "{", "Driver=SQLite3;Database=/tmp/r.db", "", "ORACLE"},
         "Driver=SQLite3;Database=/tmp/r.db;UID=main;PWD={{};"},
    };
    for (const auto& c : cases) EXPECT_EQ(openText(c.item), QString::fromUtf8(c.text));

    // These values hold the characters that separate, quote or assign in either kind of text,
    // alone and mixed. With four users and two aliases they make 80 combinations.
    const QString passwords[] = {"ab;cd", "p;q", "{", "}", "a}b", "\"q", "'q", "a=b", "pw'}\";={", "x" + lone + ";y"};
    const QString users[] = {"scott", "u;pwd=", "u" + lone, "{u}"};
    for (const QString& pwd : passwords) {
        for (const QString& user : users) {
            for (const QString& alias : {QStringLiteral("ORCL"), QStringLiteral("DSN=rep")}) {
                const ConnItem item{user, pwd, alias, "0", "ORACLE"};
                const QString text = openText(item);
                const db::OdbcTarget t = db::toOdbc(text);
                // A DSN text is already ODBC and is parsed directly. A provider text is first
                // converted, so that case also proves that the conversion unquotes and quotes
                // again without loss.
                const db::KeyValues kv = db::parseConnectText(alias.startsWith("DSN") ? text : t.odbcText);
                EXPECT_EQ(db::connectValue(kv, "PWD"), pwd) << text.toStdString();
                EXPECT_EQ(db::connectValue(kv, "UID"), user) << text.toStdString();
                // Masked: the whole written value and nothing else
                const QString written = alias.startsWith("DSN") ? "PWD=" + db::odbcValue(pwd) + ";"
                                                                : "Password=" + db::adoValue(pwd) + ";";
                const QString hidden = alias.startsWith("DSN") ? "PWD=****;" : "Password=****;";
                // This must hold before the next check, which chops exactly this many characters
                // to build the expected masked text; with any other ending the chop would cut into
                // the user or the alias.
                ASSERT_TRUE(text.endsWith(written)) << text.toStdString();
                EXPECT_EQ(db::maskPassword(text), text.chopped(written.size()) + hidden) << text.toStdString();
            }
        }
    }
}

TEST(KnFiles, FilesOfARunOwnerOnlyAndRemovedAtStop)
{
    QTemporaryDir base;
    const QString temp = base.filePath("Temp");
    QDir().mkpath(temp);
    // The second folder must exist as well, since the copy of job file 0 is looked for there
    // further down.
    QDir().mkpath(base.filePath("_Kestrun/Temp"));
    // A run of 3 with Auto Run: job files 1, 0, 2, 3 and after the last start the command files.
    for (int n = 1; n <= 3; ++n) {
        // The command file goes before the job file is written: a process started to wait runs
        // once that file says RUN:Y, so one left behind could start it too early.
        removeCmdFile(temp, n);
        ASSERT_TRUE(writeJobFiles(temp, base.path(), n, QStringLiteral("job %1").arg(n)));
    }
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(writeCmdFile(temp, n, true));
    // File 0 still holds the first job after 2 and 3 were written, so later numbers leave it
    // alone.
    EXPECT_EQ(readAll(temp + "/0.KN.cfg"), "job 1");
    EXPECT_EQ(readAll(base.filePath("_Kestrun/Temp/0.KN.cfg")), "job 1");
    EXPECT_EQ(readAll(temp + "/3.KN.cfg"), "job 3");
    // The loop above asked for 1 to 3 only; command file 0 is written along with them.
    for (int n : {0, 1, 2, 3}) EXPECT_EQ(readAll(temp + QStringLiteral("/%1.KN_cmd.cfg").arg(n)), "RUN:Y");
    EXPECT_EQ(readCmdText("RUN:Y"), Command::Run);
    EXPECT_EQ(readCmdText(cmdText(false)), Command::Connect);
    // An empty text is neither command, so a reader that meets an empty file has nothing to act
    // on.
    EXPECT_EQ(readCmdText(""), Command::None);
#ifdef Q_OS_UNIX
    EXPECT_EQ(QFile(temp + "/2.KN.cfg").permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(QFile(temp + "/2.KN_cmd.cfg").permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
#endif
    // A job file that cannot be written names itself.
    QString err;
    // The folder "nowhere" was never created, so opening the file in it fails.
    EXPECT_FALSE(writeJobFiles(base.filePath("nowhere"), {}, 5, "x", &err));
    EXPECT_TRUE(err.endsWith("5.KN.cfg"));

    db::Recordset list({"CAPTURE_ID", "SQL_FULLTEXT"});
    list.addRow({"P1:T1:E1:REAL:1", "SELECT '한' FROM DUAL"});
    ASSERT_TRUE(writeListFile(temp, 2, listKey("240101-100000", 3, "q"), list));
#ifdef Q_OS_UNIX
    EXPECT_EQ(QFile(temp + "/2.KN_list.cfg").permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
#endif
    for (int n = 1; n <= 3; ++n) removeRunFiles(temp, base.path(), n);
    // The removal ran for 1 to 3, yet the files numbered 0 and the list file of process 2 must be
    // gone too.
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(base.filePath("_Kestrun/Temp")).entryList(QDir::Files).isEmpty());

    EXPECT_TRUE(writeShowRequest(temp, 0));
    EXPECT_EQ(readAll(temp + "/0.Show"), " ");
    EXPECT_EQ(windowTitle(7, false), "7.Kestrun");
    EXPECT_EQ(windowTitle(4, true), "4.Kestrun(SA)");
}

TEST(KnFiles, ListFileKeepsTheFirstListOfItsRunOnly)
{
    QTemporaryDir temp;
    db::Recordset list({"CAPTURE_ID", "SQL_FULLTEXT", "BDATA1"});
    list.addRow({"P1:T1:E1:REAL:240101-000000:1:s1:1:0:APP", "SELECT '가' FROM T\r\nWHERE A = \"x\"", ""});
    // This row is built cell by cell because it needs an empty text and a null side by side, which
    // the file has to keep apart.
    list.beginRow();
    list.addValue("P1:T1:E1:REAL:240101-000000:1:s2:2:0:APP");
    list.addValue("");
    list.addNull();
    list.endRow();
    // The key joins the run's start identifier, the number of processes and the query; the
    // refusals below change one of these at a time.
    const QString key = listKey("240101-100000", 4, "SELECT 1");
    ASSERT_TRUE(writeListFile(temp.path(), 3, key, list));

    const db::RecordsetPtr back = readListFile(temp.path(), 3, key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fieldNames(), list.fieldNames());
    ASSERT_EQ(back->recordCount(), 2);
    for (qsizetype r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(back->cell(r, c), list.cell(r, c)) << r << c;
            EXPECT_EQ(back->cellIsNull(r, c), list.cellIsNull(r, c)) << r << c;
        }
    // Another run, another number of processes or another query: not this list.
    EXPECT_FALSE(readListFile(temp.path(), 3, listKey("240101-110000", 4, "SELECT 1")));
    EXPECT_FALSE(readListFile(temp.path(), 3, listKey("240101-100000", 2, "SELECT 1")));
    EXPECT_FALSE(readListFile(temp.path(), 3, listKey("240101-100000", 4, "SELECT 2")));
    // The key is right here, but the list was written for process 3, and process 2 has no file.
    EXPECT_FALSE(readListFile(temp.path(), 2, key));
    // An empty list is a list too.
    ASSERT_TRUE(writeListFile(temp.path(), 5, key, db::Recordset({"CAPTURE_ID"})));
    // An empty list gives a recordset without rows, whereas a list that is refused gives a null
    // pointer; callers can tell them apart.
    ASSERT_TRUE(readListFile(temp.path(), 5, key));
    EXPECT_EQ(readListFile(temp.path(), 5, key)->recordCount(), 0);
}

} // namespace

// Cells come back from the list file as they were fetched, whatever they hold.
TEST(KnFiles, ListFileCellsComeBackExactly)
{
    // Each cell holds something a text file or its decoder could change: a leading byte order
    // mark, lone surrogates, mixed line ends, the markers and separators of the other files, a
    // NUL, a character outside the basic plane, and nothing at all.
    const QString cells[] = {QString(QChar(0xFEFF)) + "SELECT 1 FROM DUAL",
                             "x" + QString(QChar(0xD800)) + "y",
                             QString(QChar(0xDC00)),
                             "a\r\nb\nc\rd",
                             "{VBCRLF}!@!::@@;{}'\"",
                             QString(QChar(0)) + "nul",
                             QString::fromUtf8("\xF0\x9F\x98\x80 가"),
                             ""};
    QTemporaryDir temp;
    const QString key = listKey("240101-100000", 1, "q");
    for (const QString& cell : cells) {
        // The second field name begins with a byte order mark too, so names have to be kept as
        // exactly as cells.
        db::Recordset list({"SQL_FULLTEXT", QString(QChar(0xFEFF)) + "F"});
        list.addRow({cell, cell});
        // Every pass writes the same file under the same key, so a new list must replace the one
        // before it.
        ASSERT_TRUE(writeListFile(temp.path(), 1, key, list));
        const db::RecordsetPtr back = readListFile(temp.path(), 1, key);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->fieldNames(), list.fieldNames());
        ASSERT_EQ(back->recordCount(), 1);
        EXPECT_EQ(back->cell(0, 0), cell);
        EXPECT_EQ(back->cell(0, 1), cell);
        // This matters for the last cell, which is empty and must not come back as null.
        EXPECT_FALSE(back->cellIsNull(0, 0));
    }
}
