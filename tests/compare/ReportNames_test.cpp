/*
 * Checks how a report's file name, its folder and its content reach the disk. A format string is
 * built from settings and filled from a row, a grid row number and a time stamp; an empty format
 * selects a default name. Folder rules then add project and DB user levels below Log/_TuneReport,
 * and ReportFileStep joins these parts, writes the file and tells of failures through callbacks. A
 * step carries state between runs: in a batch only the first failure is told, so the order of runs
 * on one step matters. The writing tests use real files below a scoped base folder.
 */
#include "compare/ReportNames.h"
#include "compare/frmFnFmtLogic.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The values differ from each other, so a token filled from the wrong field changes the expected
// name. The module holds spaces on purpose: names drop them, giving "JDBCThinClient". Tests change
// one field at a time on top of this row.
compare::ReportRow sampleRow()
{
    compare::ReportRow r;
    r.prjNm = QStringLiteral("PRJ_A");
    r.bfDbName = QStringLiteral("ORCL");
    r.module = QStringLiteral("JDBC Thin Client");
    r.bfSqlId = QStringLiteral("abc");
    r.afSqlId = QStringLiteral("def");
    r.afPhv = QStringLiteral("123");
    r.doId = QStringLiteral("X1");
    r.bfDbUser = QStringLiteral("SCOTT");
    r.afDbUser = QStringLiteral("APPUSER");
    r.tuner = QStringLiteral("tuner1");
    return r;
}

// The date part has a two-digit year, so {DATE[YYYYMMDD]} has to put the century in front: 250114
// becomes 20250114. The part after the hyphen appears in none of the expected names.
const QString kStamp = QStringLiteral("250114-104000");

// Reads without text mode, so line ends and a leading byte order mark stay comparable. A file that
// can't be opened gives "<missing>", which keeps it apart from an empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(ReportNames, FileNames)
{
    const QString firstUse = compare::buildFnFmt(compare::defaultFnFmtSettings());
    // Used as the "first use" format in the cases below, so a changed default shows up here as a
    // wrong format before it shows as wrong file names.
    EXPECT_EQ(firstUse, QStringLiteral("Tuning Guide ({DATE[YYYYMMDD]}_{DATE[YYMMDD]}_{BF_SQL_ID}_{AF_SQL_ID}_{DO_ID})"));

    struct Case {
        const char* name;
        QString fmt;
        // Changes the sample row for one case; the reference lets the edit reach the row that is
        // then named.
        std::function<void(compare::ReportRow&)> edit;
        QString ext;
        QString want;
    };
    auto none = [](compare::ReportRow&) {};
    // An empty format picks the default name. Signs are not treated alike: a|b<c>d*e?"f becomes
    // a_b_c_d-e?"f, so the star turns into a hyphen while the question mark and quote stay. A
    // colon becomes an underscore in the default name (x:y to x_y) but disappears through a token
    // (a:b to ab). Folder parts made of dots turn into underscores, one for each dot, after outer
    // spaces are dropped: " . " gives "_".
    const Case cases[] = {
        {"default name", {}, none, "SQL", "TuningGuide(PRJ_A-ORCL-JDBCThinClient-abc_def.123).250114_APPUSER.tuner1.5.SQL"},
        {"first use", firstUse, none, "SQL", "TuningGuide(20250114_250114_abc_def_X1).SQL"},
        {"first use, HTML", firstUse, none, "HTML", "TuningGuide(20250114_250114_abc_def_X1).HTML"},
        {"dotted date", "Tuning Guide ({BF_SQL_ID})_{DATE[YYYY.MM.DD]}", none, "SQL", "TuningGuide(abc)_2025.01.14.SQL"},
        {"short dates and the rest", "{DATE[YY.MM.DD]}-{DATE[YYMMDD]}-{BF_DB_NAME}-{BF_DBUSER}-{TUNER_NAME}", none, "HTML",
         "25.01.14-250114-ORCL-SCOTT-tuner1.HTML"},
        {"lower-case token stays", "{date[yymmdd]}_{BF_SQL_ID}", none, "SQL", "{date[yymmdd]}_abc.SQL"},
        {"apostrophes kept", "'{BF_SQL_ID}'", none, "SQL", "'abc'.SQL"},
        {"module without its suffix", "{MODULE}", [](compare::ReportRow& r) { r.module = "batch_job (TNS V1-V3)"; }, "SQL",
         "batch_job.SQL"},
        {"module suffix in the default name", {}, [](compare::ReportRow& r) { r.module = "batch_job (TNS V1-V3)"; }, "SQL",
         "TuningGuide(PRJ_A-ORCL-batch_job-abc_def.123).250114_APPUSER.tuner1.5.SQL"},
        {"slash in a value", "{TUNER_NAME}", [](compare::ReportRow& r) { r.tuner = "a/b"; }, "SQL", "a_b.SQL"},
        {"colon in the default name", {}, [](compare::ReportRow& r) { r.prjNm = "x:y"; }, "SQL",
         "TuningGuide(x_y-ORCL-JDBCThinClient-abc_def.123).250114_APPUSER.tuner1.5.SQL"},
        {"colon through a token", "{DO_ID}", [](compare::ReportRow& r) { r.doId = "a:b"; }, "SQL", "ab.SQL"},
        {"signs", "{DO_ID}", [](compare::ReportRow& r) { r.doId = "a|b<c>d*e?\"f"; }, "SQL", "a_b_c_d-e?\"f.SQL"},
        // row values never leave their folder; the format's own backslash names a sub-folder
        {"backslash in a value", "{BF_DBUSER}", [](compare::ReportRow& r) { r.bfDbUser = "..\\..\\x"; }, "SQL", ".._.._x.SQL"},
        {"dots as a folder", "{BF_DBUSER}\\{BF_SQL_ID}", [](compare::ReportRow& r) { r.bfDbUser = ".."; }, "SQL", "__/abc.SQL"},
        {"one dot as a folder", "{BF_DBUSER}\\\\{BF_SQL_ID}", [](compare::ReportRow& r) { r.bfDbUser = " . "; }, "SQL", "_/abc.SQL"},
        {"typed sub-folder", "sub\\{BF_SQL_ID}", none, "SQL", "sub/abc.SQL"},
        {"no way to the top", "\\{BF_SQL_ID}", none, "SQL", "abc.SQL"},
    };
    for (const Case& c : cases) {
        // A fresh row for each case, so an edit can't leak into the next one.
        compare::ReportRow r = sampleRow();
        c.edit(r);
        // Grid row 5 shows up only in the default names, as the ".5" before the extension.
        EXPECT_EQ(compare::reportFileName(c.fmt, r, 5, kStamp, c.ext), c.want) << c.name;
    }
}

TEST(ReportNames, FormatRows)
{
    // The first five default rows are already ticked, which is why only row 5 has to be switched
    // on below. A bracket pair wraps its own token, and a separator follows its token.
    compare::FnFmtSettings s = compare::defaultFnFmtSettings();
    s.rows[0].bracket = QStringLiteral("()");
    s.rows[1].bracket = QStringLiteral("[]");
    s.rows[2].bracket = QStringLiteral("''");
    // This choice stands for a single space in the built format. The space is lost again when the
    // file name is made, so '{BF_SQL_ID}' {AF_SQL_ID} ends as 'abc'def.
    s.rows[2].separator = QStringLiteral("[공백]");
    s.rows[3].separator = QStringLiteral("~");
    s.rows[5].on = true;
    // The last token in the list makes the row use its typed text. Tokens inside that text are
    // still filled in later: {BF_SQL_ID}x becomes abcx.
    s.rows[5].token = compare::fnFmtTokens().last();
    s.rows[5].typed = QStringLiteral("{BF_SQL_ID}x");
    s.rows[5].separator = QStringLiteral("-");   // not used for typed text
    EXPECT_EQ(compare::buildFnFmt(s),
              QStringLiteral("Tuning Guide (({DATE[YYYYMMDD]})_[{DATE[YYMMDD]}]_'{BF_SQL_ID}' {AF_SQL_ID}~{DO_ID}{BF_SQL_ID}x)"));
    EXPECT_EQ(compare::reportFileName(compare::buildFnFmt(s), sampleRow(), 1, kStamp, QStringLiteral("SQL")),
              QStringLiteral("TuningGuide((20250114)_[250114]_'abc'def~X1abcx).SQL"));
    // "[공백]" and "[Null]" give the same file name
    s.rows[2].separator = QStringLiteral("[Null]");
    EXPECT_EQ(compare::reportFileName(compare::buildFnFmt(s), sampleRow(), 1, kStamp, QStringLiteral("SQL")),
              QStringLiteral("TuningGuide((20250114)_[250114]_'abc'def~X1abcx).SQL"));
    // Nothing ticked: empty, so the default name is used
    for (auto& r : s.rows) r.on = false;
    // Header and footer have to go off with the rows, since the result must be completely empty
    // for the default name to be chosen.
    s.header = s.footer = false;
    EXPECT_EQ(compare::buildFnFmt(s), QString());
}

TEST(ReportNames, Folders)
{
    struct Case {
        bool byProject, byDbUser;
        QString prj, user, want;
    };
    // Unlike in a file name, a project or user made only of dots is left out instead of being
    // turned into underscores: ".." with "a/b" gives just "a_b". Slashes and backslashes inside a
    // value become underscores, so one value never adds two levels: "x\.." gives "x_..". An empty
    // project gives no level at all.
    const Case cases[] = {
        {true, true, "PRJ_A", "APPUSER", "PRJ_A/APPUSER"},
        {true, false, "PRJ_A", "APPUSER", "PRJ_A"},
        {false, true, "PRJ_A", "APPUSER", "APPUSER"},
        {false, false, "PRJ_A", "APPUSER", ""},
        {true, true, "..", "a/b", "a_b"},
        {true, true, "x\\..", ".", "x_.."},
        {true, false, "", "APPUSER", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare::reportSubFolder(c.byProject, c.byDbUser, c.prj, c.user), c.want) << c.prj.toStdString();

    test::ScopedGlobals g;
    const QString base = g.path("base");
    const QString root = base + "/Log/_TuneReport";
    // the folder item: root when the row has no project or its folder is missing
    EXPECT_EQ(compare::reportFolderToOpen(base, true, true, QString(), "APPUSER"), root);
    // Looked at after the call above, because asking for the folder has to leave the root on disk.
    EXPECT_TRUE(QFileInfo(root).isDir());
    // Must run before the folders are made: PRJ_A does not exist yet, so the answer falls back to
    // the root.
    EXPECT_EQ(compare::reportFolderToOpen(base, true, false, "PRJ_A", "APPUSER"), root);
    // Creates both levels at once, so the same question now finds the project folder, and the user
    // folder below it.
    compare::makeReportFolders(base, "PRJ_A/APPUSER");
    EXPECT_EQ(compare::reportFolderToOpen(base, true, false, "PRJ_A", "APPUSER"), root + "/PRJ_A");
    EXPECT_EQ(compare::reportFolderToOpen(base, true, true, "PRJ_A", "APPUSER"), root + "/PRJ_A/APPUSER");
    // With both switches off the root is returned even though matching folders now exist.
    EXPECT_EQ(compare::reportFolderToOpen(base, false, false, "PRJ_A", "APPUSER"), root);
}

TEST(ReportNames, WritingAndLengthLimit)
{
    test::ScopedGlobals g;
    // One step serves the whole test, so its failure state lives on from the single runs into the
    // batch runs further down.
    compare::ReportFileStep step;
    QStringList messages, outputs, clips;
    // The callbacks hold references to the lists, so the lists have to outlive every run of this
    // step.
    step.message = [&](const QString& m) { messages << m; };
    step.output = [&](const QString& m) { outputs << m; };
    step.clipboard = [&](const QString& m) { clips << m; };

    compare::ReportFileStep::Place place;
    place.baseDir = g.path("b");
    place.stamp = kStamp;
    place.gridRow = 5;
    place.fnFmt = QStringLiteral("{BF_SQL_ID}");
    compare::ReportRow row = sampleRow();

    // SQL as ANSI (here UTF-8 without a mark), HTML as UTF-8 with a mark, into the project folder
    auto o = step.run({"SQL", QStringLiteral("SELECT 1\r\n-- 한글")}, row, place);
    EXPECT_TRUE(o.written);
    EXPECT_EQ(o.path, place.baseDir + "/Log/_TuneReport/PRJ_A/abc.SQL");
    // The bytes are compared in full: the line break stays \r\n, each Korean letter takes three
    // bytes, and nothing is added at the end.
    EXPECT_EQ(readBytes(o.path), QByteArray("SELECT 1\r\n-- \xED\x95\x9C\xEA\xB8\x80"));
    o = step.run({"HTML", QStringLiteral("<b>x</b>")}, row, place);
    EXPECT_EQ(readBytes(o.path), QByteArray("\xEF\xBB\xBF<b>x</b>"));
    // An empty HTML text writes nothing and tells nothing
    place.fnFmt = QStringLiteral("{AF_SQL_ID}");
    // The format was changed to another ID first, so the file looked for can't be the abc.HTML
    // written above.
    o = step.run({"HTML", QString()}, row, place);
    EXPECT_FALSE(QFileInfo::exists(o.path));
    EXPECT_FALSE(o.failed);
    EXPECT_TRUE(messages.isEmpty());

    // 250 characters are written, 251 are not
    const int fixed = int((place.baseDir + "/Log/_TuneReport/PRJ_A/.SQL").size());
    // fixed counts everything in the path except the name, extension included. With fixed at 60,
    // for example, 190 letters bring the path to exactly 250.
    place.fnFmt = QString(250 - fixed, u'n');
    o = step.run({"SQL", QStringLiteral("x")}, row, place);
    EXPECT_EQ(o.path.size(), 250);
    EXPECT_TRUE(o.written);
    place.fnFmt = QString(251 - fixed, u'n');
    o = step.run({"SQL", QStringLiteral("x")}, row, place);
    EXPECT_EQ(o.path.size(), 251);
    EXPECT_TRUE(o.tooLong);
    EXPECT_FALSE(QFileInfo::exists(o.path));
    // The text that was not written is handed back with the file name, without its folder, as a
    // first line, so that the user can save it by hand.
    EXPECT_EQ(o.text, QStringLiteral("파일명 : ") + QString(251 - fixed, u'n') + QStringLiteral(".SQL\r\nx"));
    EXPECT_EQ(messages, QStringList({QStringLiteral("파일명 경로가 250자를 초과했습니다.\r\n화면상의 파일명을 참조하여 수동으로 작성해주세요.")}));
    // Outside a batch the message is shown but the outcome does not count as reported.
    EXPECT_FALSE(o.reported);
    // In a batch the over-long path is the run's first failure: told once, its path on the clipboard
    place.batch = true;
    messages.clear();
    outputs.clear();
    clips.clear();
    o = step.run({"SQL", QStringLiteral("x")}, row, place);
    EXPECT_TRUE(o.tooLong);
    EXPECT_TRUE(o.reported);
    EXPECT_EQ(messages, QStringList({QStringLiteral("파일명 경로가 250자를 초과했습니다.\r\n화면상의 파일명을 참조하여 수동으로 작성해주세요.")}));
    EXPECT_EQ(outputs, QStringList({QStringLiteral("파일명 경로가 250자를 초과했습니다.\r\n화면상의 파일명을 참조하여 수동으로 작성해주세요.\r\n파일명 : ") + o.path}));
    EXPECT_EQ(clips, QStringList({o.path}));
    // A second failure on the same step in the same batch: still marked too long, but no further
    // message is added, so the count stays at one.
    o = step.run({"HTML", QStringLiteral("x")}, row, place);
    EXPECT_TRUE(o.tooLong);
    EXPECT_FALSE(o.reported);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(o.path));
}

// Makes every write of a batch fail for the same reason and checks that only the first is told,
// then that a single report on the same step is told again.
TEST(ReportNames, FailuresOfABatchAreToldOnce)
{
    test::ScopedGlobals g;
    compare::ReportFileStep step;
    QStringList messages, outputs, clips;
    step.message = [&](const QString& m) { messages << m; };
    step.output = [&](const QString& m) { outputs << m; };
    step.clipboard = [&](const QString& m) { clips << m; };
    compare::ReportFileStep::Place place;
    place.baseDir = g.path("b");
    place.stamp = kStamp;
    place.batch = true;
    place.fnFmt = QStringLiteral("{BF_SQL_ID}");
    // A file where the project folder should be: no folder can be made, every write fails
    QDir().mkpath(place.baseDir + "/Log/_TuneReport");
    test::writeFile(place.baseDir + "/Log/_TuneReport/PRJ_A", "not a folder");
    compare::ReportRow row = sampleRow();
    QList<bool> reported;
    // Different IDs give different paths, so the later checks show that the output and the
    // clipboard name the first file, r1, and not the last.
    for (const char* id : {"r1", "r2", "r3"}) {
        row.bfSqlId = QString::fromLatin1(id);
        const auto o = step.run({"SQL", QStringLiteral("x")}, row, place);
        EXPECT_TRUE(o.failed) << id;
        reported << o.reported;
    }
    EXPECT_EQ(reported, QList<bool>({true, false, false}));
    // Three writes failed, yet the count stays at 1.
    EXPECT_EQ(step.errorCount(), 1);
    const QString path = place.baseDir + "/Log/_TuneReport/PRJ_A/r1.SQL";
    // the cause in the error number "." description form
    EXPECT_EQ(messages, QStringList({QStringLiteral("5.Not a directory (파일이름 클립보드로 복사)")}));
    EXPECT_EQ(outputs, QStringList({QStringLiteral("5.Not a directory\r\n파일명 : ") + path}));
    EXPECT_EQ(clips, QStringList({path}));
    // A single report tells every failure
    place.batch = false;
    messages.clear();
    // The step has already told a failure; with batch off that no longer silences it.
    EXPECT_TRUE(step.run({"SQL", QStringLiteral("x")}, row, place).reported);
    EXPECT_EQ(messages, QStringList({QStringLiteral("5.Not a directory (파일이름 클립보드로 복사)")}));
}

TEST(ReportNames, FoldersOfTheFormatAndOfColonValuesAreMade)
{
    struct Case {
        const char* name;
        const char* fmt;
        const char* prjNm;
        const char* afDbUser;
        bool byDbUser;
        const char* below;   // the file below the report root
    };
    // Doubled backslashes count as one folder break, so no empty level arises. A colon stays in a
    // folder name although file names replace or drop it. Qt takes a path that begins with a colon
    // for a resource, so such a folder can't be made by its bare name.
    const Case cases[] = {
        {"format's sub-folder", "sub\\{BF_SQL_ID}", "PRJ_A", "APPUSER", false, "PRJ_A/sub/abc.SQL"},
        {"two levels, doubled backslash", "{BF_DBUSER}\\\\d\\{BF_SQL_ID}", "PRJ_A", "APPUSER", true, "PRJ_A/APPUSER/SCOTT/d/abc.SQL"},
        {"project starting with a colon", "{BF_SQL_ID}", ":PRJ", "APPUSER", false, ":PRJ/abc.SQL"},
        {"DB user starting with a colon", "{BF_SQL_ID}", "PRJ_A", ":APP", true, "PRJ_A/:APP/abc.SQL"},
    };
    for (const Case& c : cases) {
        // New globals and a new step for each case keep folders and failure state of one case from
        // helping or hiding another.
        test::ScopedGlobals g;
        compare::ReportFileStep step;
        QStringList messages;
        step.message = [&](const QString& m) { messages << m; };
        compare::ReportFileStep::Place place;
        place.baseDir = g.path("b");
        place.stamp = kStamp;
        place.fnFmt = QString::fromUtf8(c.fmt);
        place.byDbUser = c.byDbUser;
        compare::ReportRow row = sampleRow();
        row.prjNm = QString::fromUtf8(c.prjNm);
        row.afDbUser = QString::fromUtf8(c.afDbUser);
        const auto o = step.run({"SQL", QStringLiteral("x")}, row, place);
        const QString want = place.baseDir + "/Log/_TuneReport/" + QString::fromUtf8(c.below);
        EXPECT_EQ(o.path, want) << c.name;
        EXPECT_TRUE(o.written) << c.name;
        // Reads from the expected path and not from the returned one, so a file written elsewhere
        // would show as "<missing>".
        EXPECT_EQ(readBytes(want), QByteArray("x")) << c.name;
        EXPECT_TRUE(messages.isEmpty()) << c.name << " " << qPrintable(messages.join(u'|'));
    }
}

// Common Linux file systems limit one name to 255 bytes, not characters. A short path can
// therefore still hold a name that can't be created, and this has to end as too long and not as a
// failed write.
TEST(ReportNames, NamePartOverTheByteLimitIsALongPath)
{
    test::ScopedGlobals g;
    compare::ReportFileStep step;
    QStringList messages;
    step.message = [&](const QString& m) { messages << m; };
    compare::ReportFileStep::Place place;
    place.baseDir = g.path("b");
    place.stamp = kStamp;
    place.fnFmt = QStringLiteral("{MODULE}");
    compare::ReportRow row = sampleRow();
    // 80 Korean letters: 84 characters with ".SQL", 244 bytes; 86 letters: 262 bytes
    for (const auto& [letters, tooLong] : {std::pair{80, false}, std::pair{86, true}}) {
        messages.clear();
        // This letter takes three bytes in UTF-8: 80 of them plus ".SQL" make 240 + 4 = 244 bytes,
        // 86 make 258 + 4 = 262.
        row.module = QString(letters, QChar(0xD55C));
        const auto o = step.run({"SQL", QStringLiteral("x")}, row, place);
        // Rules out the 250-character limit as the cause, so only the byte length can decide. It
        // needs a reasonably short base folder.
        EXPECT_LE(o.path.size(), 250);
        EXPECT_EQ(o.tooLong, tooLong) << letters;
        EXPECT_EQ(o.written, !tooLong) << letters;
        EXPECT_FALSE(o.failed) << letters;
        if (!tooLong) continue;
        EXPECT_EQ(messages, QStringList({QStringLiteral("파일명 경로가 250자를 초과했습니다.\r\n화면상의 파일명을 참조하여 수동으로 작성해주세요.")}));
        EXPECT_EQ(o.text, QStringLiteral("파일명 : ") + QString(86, QChar(0xD55C)) + QStringLiteral(".SQL\r\nx"));
    }
    // the default name with 80 Korean letters in MODULE: about 130 characters, over 300 bytes
    place.fnFmt.clear();
    place.gridRow = 5;
    messages.clear();
    row.module = QString(80, QChar(0xD55C));
    const auto o = step.run({"SQL", QStringLiteral("x")}, row, place);
    EXPECT_LE(o.path.size(), 250);
    EXPECT_TRUE(o.tooLong);
    EXPECT_FALSE(QFileInfo::exists(o.path));
    // The letters take 240 bytes and the rest of the name 64, so the name comes to 304 bytes. The
    // default name is handed back whole, not shortened.
    EXPECT_EQ(o.text, QStringLiteral("파일명 : TuningGuide(PRJ_A-ORCL-") + QString(80, QChar(0xD55C))
                          + QStringLiteral("-abc_def.123).250114_APPUSER.tuner1.5.SQL\r\nx"));
    EXPECT_EQ(messages.size(), 1);
}

TEST(ReportNames, FailedWriteTellsItsCauseForBothKinds)
{
    test::ScopedGlobals g;
    compare::ReportFileStep step;
    QStringList messages, outputs;
    step.message = [&](const QString& m) { messages << m; };
    step.output = [&](const QString& m) { outputs << m; };
    compare::ReportFileStep::Place place;
    place.baseDir = g.path("b");
    place.stamp = kStamp;
    place.fnFmt = QStringLiteral("{BF_SQL_ID}");
    const QString folder = place.baseDir + "/Log/_TuneReport/PRJ_A";
    for (const char* ext : {"SQL", "HTML"}) {
        // a folder where the file should be
        const QString path = folder + "/abc." + QLatin1String(ext);
        // Creates the parent folders too, so the write gets as far as opening the file and fails
        // there, not while making folders.
        QDir().mkpath(path);
        messages.clear();
        outputs.clear();
        const auto o = step.run({QLatin1String(ext), QStringLiteral("x")}, sampleRow(), place);
        // Both kinds fail on the same step, and both are told because batch is not set.
        EXPECT_TRUE(o.reported) << ext;
        EXPECT_EQ(messages, QStringList({QStringLiteral("5.Is a directory (파일이름 클립보드로 복사)")})) << ext;
        EXPECT_EQ(outputs, QStringList({QStringLiteral("5.Is a directory\r\n파일명 : ") + path})) << ext;
    }
}
