// The tuning result's values and statements: figures, long texts, the three phases' statements with
// their parameters and log blocks, the dialogs' texts; phases 2 and 3 run on SQLite through ODBC.
#include "compare/TuneSave.h"

#include "db/OdbcConnection.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

using test::u;
const QString CRLF = QStringLiteral("\r\n");

// The bound values as text in binding order, so a test can compare the whole list at once. QString
// treats null and empty as equal, so these lists do not tell the two apart.
QStringList values(const db::Params& ps)
{
    QStringList l;
    for (const db::Param& p : ps) l << p.value.toString();
    return l;
}
QStringList names(const db::Params& ps)
{
    QStringList l;
    for (const db::Param& p : ps) l << p.name;
    return l;
}

// A complete save that the tests take and then alter in a few places. Status 7 and the text
// Completed (tuned) belong together: a test that changes status has to change statusText too when
// it looks at the stored or displayed status.
compare::TuneSaveInput input()
{
    compare::TuneSaveInput in;
    // SQLite calls its own schema main and ignores letter case in names, so statements built with
    // this owner run there unchanged.
    in.owner = QStringLiteral("MAIN");
    in.table = QStringLiteral("QXM$WORK");
    in.repOwner = QStringLiteral("MAIN");
    // The quote shows whether a value written into the displayed SQL is doubled, as 'P''1'.
    in.prjNm = QStringLiteral("P'1");
    in.bfSqlId = QStringLiteral("s1");
    in.afSqlId = QStringLiteral("a1");
    in.bfPhv = QStringLiteral("111");
    in.bfDbUser = QStringLiteral("SCOTT");
    in.bfDbName = QStringLiteral("ORA");
    in.afDbName = QStringLiteral("ORB");
    in.execId = QStringLiteral("E1");
    in.bfCaptureId = QStringLiteral("B1");
    in.status = 7;
    in.statusText = QStringLiteral("Completed (tuned)");
    in.sameSql = true;
    in.updSql = true;
    in.tuneSqlId = QStringLiteral("t1");
    in.tunePhv = QStringLiteral("99");
    in.tuneExecs = QStringLiteral("3");
    in.tuner = QStringLiteral("KIM");
    in.tuneType = QStringLiteral("HINT | ");
    in.tuneDt = QStringLiteral("250114-104000");
    in.elapT2 = QStringLiteral("1234500");
    in.cpuT2 = QStringLiteral("1000");
    in.buffT2 = QStringLiteral("10");
    in.diskT2 = QStringLiteral("0");
    in.applier = QStringLiteral("LEE");
    in.applyDept = QStringLiteral("DBA");
    in.applyDt = QStringLiteral("20250114-104000");
    in.afElap = QStringLiteral("5000");
    in.afCpu = QStringLiteral("777");
    in.afBuff = QStringLiteral("40");
    in.afDisk = QStringLiteral("2");
    in.planCheck = QStringLiteral("Y");
    in.tuneCheck = QStringLiteral("Y");
    in.reviseSql = QStringLiteral("SELECT 2\r\nFROM DUAL");
    in.tuneSql = QStringLiteral("SELECT /*+ INDEX(E) */ 1\r\n  FROM DUAL");
    in.tuneDesc = QStringLiteral("index added");
    in.temp1 = QStringLiteral("0:6:B/");
    return in;
}

} // namespace

TEST(TuneSave, Figures)
{
    struct Case {
        const char* in;
        const char* ms;
    };
    const Case micros[] = {{"12345", "12.345"}, {"1000", "1"}, {"0", "0"}, {"1234.5", "1.234"}, {"1235.5", "1.236"},
                           {"", ""}, {"abc", ""}, {"-2500", "-2.5"}, {"7", "0.007"}};
    for (const Case& c : micros) EXPECT_EQ(compare::microsToMs(QString::fromLatin1(c.in)), QString::fromLatin1(c.ms)) << c.in;

    struct Scale {
        const char* box;
        const char* stored;
        bool ok;
    };
    // The way back multiplies by 1000 after blanks and thousands separators are taken out: 1,234.5
    // becomes 1234500. An empty or blank box is a valid figure with an empty result, so the result
    // alone cannot show a failure; ok tells "" (true) from 1.2.3 (false).
    const Scale scales[] = {{"1,234.5", "1234500", true}, {" 12 ", "12000", true}, {"0.0005", "0.5", true}, {"", "", true},
                            {"   ", "", true},           {"1.2.3", "", false},    {"12ms", "", false},   {".5", "500", true},
                            {"-1.25", "-1250", true}};
    for (const Scale& s : scales) {
        bool ok = false;
        EXPECT_EQ(compare::msToMicros(QString::fromLatin1(s.box), &ok), QString::fromLatin1(s.stored)) << s.box;
        EXPECT_EQ(ok, s.ok) << s.box;
    }
    bool ok = true;
    EXPECT_EQ(compare::plainNumber(QStringLiteral(" 1,234 "), &ok), QStringLiteral("1234"));
    EXPECT_TRUE(ok);
    compare::plainNumber(QStringLiteral("x1"), &ok);
    EXPECT_FALSE(ok);

    // ratioText rounds to a whole number with ties to even, and a divisor that is 0 or empty
    // counts as 1, so 5 over 0 is 5. The DECODE in the phase 1 statement treats a zero the same
    // way. An empty dividend gives an empty ratio.
    EXPECT_EQ(compare::ratioText(QStringLiteral("5000"), QStringLiteral("2000")), QStringLiteral("2"));   // 2.5 -> 2
    EXPECT_EQ(compare::ratioText(QStringLiteral("7000"), QStringLiteral("2000")), QStringLiteral("4"));   // 3.5 -> 4
    EXPECT_EQ(compare::ratioText(QStringLiteral("5"), QStringLiteral("0")), QStringLiteral("5"));
    EXPECT_EQ(compare::ratioText(QStringLiteral("5"), QString()), QStringLiteral("5"));
    EXPECT_EQ(compare::ratioText(QString(), QStringLiteral("3")), QString());
}

TEST(TuneSave, LongTextsAndLogHeads)
{
    // Blanks, tabs and line breaks are cut from the front alone; the indentation of later lines
    // and the trailing blanks stay. A text of nothing but white space becomes empty.
    EXPECT_EQ(compare::storedLongText(QStringLiteral("   SELECT 1")), QStringLiteral("SELECT 1"));
    EXPECT_EQ(compare::storedLongText(QStringLiteral("\r\n\t  ")), QString());
    EXPECT_EQ(compare::storedLongText(QStringLiteral("  a\r\n\tb  ")), QStringLiteral("a\r\n\tb  "));
    // The cut comes before the line breaks are joined. The first 20 characters hold SELECT 1, the
    // two characters of the line break and FROM DUAL with a blank; the break then becomes one
    // blank and 19 characters are left. Joining first would let the W of WHERE in.
    EXPECT_EQ(compare::logHead(QStringLiteral("SELECT 1\r\nFROM DUAL WHERE"), 20, true), QStringLiteral("SELECT 1 FROM DUAL "));
    EXPECT_EQ(compare::logHead(QStringLiteral("a\r\nb"), 20, false), QStringLiteral("a\r\nb"));
    EXPECT_EQ(compare::tuneTypeText({true, true, false, false, false, true}), QStringLiteral("HINT | INDEX | ETC | "));
    EXPECT_EQ(compare::tuneStatusIndex({QStringLiteral("N/A"), QStringLiteral("Sent")}, QStringLiteral("Sent")), 1);
    EXPECT_EQ(compare::tuneStatusIndex({QStringLiteral("N/A"), QStringLiteral("Sent")}, QStringLiteral("sent")), 0);
}

TEST(TuneSave, TargetTable)
{
    struct Case {
        const char* box;
        const char* owner;
        const char* table;
        bool refused;
    };
    // The text is trimmed, put in upper case and split at the first dot; without a dot the given
    // owner is used. For a.b.c that leaves B.C as the table, which is refused. Owner and table are
    // filled even then, so a caller has to look at error before using them.
    const Case cases[] = {{" qxm$work ", "MAIN", "QXM$WORK", false},
                          {"owner1.QXM$WORK", "OWNER1", "QXM$WORK", false},
                          {"a.b.c", "A", "B.C", true},
                          {"QXM$WORK;DROP", "MAIN", "QXM$WORK;DROP", true}};
    for (const Case& c : cases) {
        const compare::TuneTarget t = compare::tuneTarget(QString::fromLatin1(c.box), QStringLiteral("MAIN"));
        EXPECT_EQ(t.owner, QString::fromLatin1(c.owner)) << c.box;
        EXPECT_EQ(t.table, QString::fromLatin1(c.table)) << c.box;
        EXPECT_EQ(!t.error.isEmpty(), c.refused) << c.box;
    }
}

TEST(TuneSave, PhaseOneStatementsAndParameters)
{
    // phase1Statement gives two texts: sql with markers for running, and shown for reading, with
    // the condition's values written in as literals. The flag picks the pass: false goes by the
    // AS-IS SQL_ID and reaches its copies, true goes by the EXEC_ID.
    compare::TuneSaveInput in = input();
    // same-SQL pass: 16 values + the SQL_ID condition; the project line only in the shown text
    const compare::TuneStatement first = compare::phase1Statement(in, false);
    // In the displayed text the SET part keeps its markers and just the condition is filled in.
    // The project is a comment line, so rows of other projects with the same SQL_ID are updated as
    // well.
    EXPECT_TRUE(first.shown.startsWith(QStringLiteral("UPDATE MAIN.QXM$WORK\r\nSET  \r\n   TUNE_SQLID = :tune_sqlid, \r\n")));
    EXPECT_TRUE(first.shown.endsWith(QStringLiteral("   APPLY_DT = :apply_dt, \r\n   EDIT_TRACE = :edit_trace \r\nWHERE 1 = 1 \r\n"
                                                    "--  AND PRJ_NM = 'P''1' \r\n  AND BF_TASK_GB = 'ASIS' \r\n  AND BF_SQL_ID = 's1'\r\n")))
        << first.shown.toStdString();
    EXPECT_TRUE(first.sql.endsWith(QStringLiteral("   EDIT_TRACE = :edit_trace \r\nWHERE 1 = 1 \r\n  AND BF_TASK_GB = 'ASIS' \r\n  AND BF_SQL_ID = :bf_sql_id\r\n")))
        << first.sql.toStdString();
    EXPECT_FALSE(first.sql.contains(QStringLiteral("PRJ_NM")));
    EXPECT_EQ(values(first.params),
              (QStringList{"t1", "99", "3", "KIM", "HINT | ", "250114-104000", "", "", "1234500", "1000", "10", "0", "LEE", "DBA",
                           "20250114-104000", "ALL", "s1"}));
    // final pass, plan figures: 24 values + EXEC_ID
    in.tuneFile = QStringLiteral("F");
    // input() leaves planStats alone, and its default leads to the _PLAN columns for elapsed time,
    // buffer gets and disk reads. CPU time goes to AF_CPU_TM whether plan or run figures are
    // saved.
    const compare::TuneStatement plan = compare::phase1Statement(in, true);
    EXPECT_TRUE(plan.sql.contains(QStringLiteral("   EDIT_TRACE = :edit_trace, \r\n   AF_ELAP_TM_PLAN = :af_elap_tm , \r\n   AF_CPU_TM = :af_cpu_tm, \r\n"
                                                 "   CPU_TM_RATIO = ROUND(:af_cpu_tm/DECODE(BF_CPU_TM,0,1,BF_CPU_TM),0), \r\n"
                                                 "   AF_BUFF_GET_PLAN = :af_buff_get, \r\n   AF_DISK_RD_PLAN = :af_disk_rd, \r\n"
                                                 "   TUNE_STATUS = :tune_status, \r\n   PLAN_CHECK = :plan_check, \r\n   TUNE_CHECK = :tune_check \r\n"
                                                 "WHERE 1 = 1 \r\nAND EXEC_ID = :exec_id\r\n")))
        << plan.sql.toStdString();
    EXPECT_TRUE(plan.shown.endsWith(QStringLiteral("WHERE 1 = 1 \r\nAND EXEC_ID = 'E1'\r\n")));
    // mid(15) skips the 15 values that come before the edit trace in both passes. The CPU time 777
    // comes twice, once for AF_CPU_TM and once for the ratio: a marker name used twice needs two
    // values.
    EXPECT_EQ(values(plan.params).mid(15),
              (QStringList{"CURRENT", "5000", "777", "777", "40", "2", "Completed (tuned)", "Y", "Y", "E1"}));
    // The parameter names differ from the marker names, p_tstatus against :tune_status, so order
    // is what ties a value to its marker. Moving a line in the SET part means moving its parameter
    // as well.
    EXPECT_EQ(names(plan.params).mid(15, 9), (QStringList{"p_edit_trace", "af_elap_tm", "af_cpu_tm", "cpu_tm_ratio", "af_buff_get",
                                                          "af_disk_rd", "p_tstatus", "p_plan_check", "p_tune_check"}));
    // final pass, run figures: 25 values + EXEC_ID
    in.planStats = false;
    // With run figures the elapsed time is followed by a ratio too, so 5000 is bound twice and the
    // list from position 15 grows from ten to eleven values.
    const compare::TuneStatement run = compare::phase1Statement(in, true);
    EXPECT_TRUE(run.sql.contains(QStringLiteral("   AF_ELAP_TM = :af_elap_tm , \r\n   ELAP_TM_RATIO = ROUND(:af_elap_tm/DECODE(BF_ELAP_TM,0,1,BF_ELAP_TM),0), \r\n"
                                                "   AF_CPU_TM = :af_cpu_tm , \r\n")));
    EXPECT_EQ(values(run.params).mid(15), (QStringList{"CURRENT", "5000", "5000", "777", "777", "40", "2", "Completed (tuned)", "Y", "Y", "E1"}));
    // markers and values agree in number
    for (const compare::TuneStatement* st : {&first, &plan, &run})
        EXPECT_EQ(st->sql.count(QLatin1Char(':')) - st->sql.count(QStringLiteral("::")), st->params.size()) << st->sql.toStdString();

    const QString comment = compare::phase1Comment(in);
    EXPECT_TRUE(comment.startsWith(QStringLiteral("-- Tune_SQL_ID : t1\r\n-- Tune_PHV : 99\r\n")));
    EXPECT_TRUE(comment.contains(QStringLiteral("-- Tune ElapTm/CpuTm/BGets/DiskRd : 1234500 / 1000 / 10 / 0\r\n")));
    EXPECT_TRUE(comment.endsWith(QStringLiteral("--** Tuning_Check : Y\r\n\r\n--") + QString(71, QLatin1Char('*')) + QStringLiteral(" \r\n\r\n")));
}

TEST(TuneSave, PhaseTwoAndThreeValuesByPassAndStatus)
{
    compare::TuneSaveInput in = input();
    // The pass over the same SQL_ID puts the note in front of the description and the mark in
    // front of SQL texts. Both are SQL comments, so a marked statement still runs.
    const QString note = u("-- [ASIS] SQL_ID = 's1', PHV=111, DBUSER = 'SCOTT'와 동일.\r\n");
    const QString mark = QStringLiteral("/* at DBUSER = 'SCOTT' */\r\n");
    EXPECT_EQ(compare::sameSqlNoteLine(in), note);
    EXPECT_EQ(compare::dbUserMark(in), mark);
    // an earlier copy's note and mark are not piled up
    in.tuneDesc = note + QStringLiteral("index added");
    in.tuneSql = mark + QStringLiteral("SELECT 1");
    // Here the description and the SQL already start with the note and the mark, as after loading
    // a row an earlier save wrote. Item 6 must carry the note once, then the text, then the colour
    // data after its own line end.
    const compare::TuneStatement copies = compare::phase2Statement(in, false);
    EXPECT_EQ(values(copies.params)[6], note + QStringLiteral("index added\r\n[SET_COLOR]0:6:B/"));
    EXPECT_TRUE(copies.sql.endsWith(QStringLiteral("  AND BF_SQL_ID = :bf_sql_id\r\n")));
    EXPECT_EQ(copies.params[6].type, db::ParamType::LongText);
    in.tuneDesc = QStringLiteral("index added");
    EXPECT_EQ(values(compare::phase2Statement(in, true).params)[6], QStringLiteral("index added\r\n[SET_COLOR]0:6:B/"));
    in.temp1 = QStringLiteral("  ");
    // Blank colour data drops the whole suffix, its line end and [SET_COLOR] included.
    EXPECT_EQ(values(compare::phase2Statement(in, true).params)[6], QStringLiteral("index added"));

    struct Case {
        int status;
        bool finalRun;
        QStringList want;   // TUNE_SQL, TUNE_BIND, TUNE_TYPE, TUNE_EXEC_ID, REVISE_SQL, REVISE_BIND, condition
    };
    in.tuneBind = QStringLiteral("1/!/:1");
    // REVISE_SQL shows when the mark is added: at status 7 in the first pass, but not at status 4
    // and not in the final run. TUNE_SQL has it in more rows because in.tuneSql already starts
    // with it. At status 1 the four tuning values are written empty while the revised SQL stays.
    // The last value is the condition: the SQL_ID s1, or the capture ID B1 in the final run.
    const Case cases[] = {
        {7, false, {mark + QStringLiteral("SELECT 1"), "1/!/:1", "HINT | ", "E1", mark + QStringLiteral("SELECT 2\r\nFROM DUAL"), "", "s1"}},
        {7, true, {mark + QStringLiteral("SELECT 1"), "1/!/:1", "HINT | ", "E1", QStringLiteral("SELECT 2\r\nFROM DUAL"), "", "B1"}},
        {4, false, {mark + QStringLiteral("SELECT 1"), "1/!/:1", "HINT | ", "E1", QStringLiteral("SELECT 2\r\nFROM DUAL"), "", "s1"}},
        {1, false, {"", "", "", "", QStringLiteral("SELECT 2\r\nFROM DUAL"), "", "s1"}},
        {1, true, {"", "", "", "", QStringLiteral("SELECT 2\r\nFROM DUAL"), "", "B1"}},
    };
    for (const Case& c : cases) {
        in.status = c.status;
        EXPECT_EQ(values(compare::phase3Statement(in, c.finalRun).params), c.want) << c.status << " " << c.finalRun;
    }
    in.tuneSql.clear();
    in.status = 8;
    // An empty tuned text must stay empty; a mark on its own would look like a saved statement.
    EXPECT_EQ(values(compare::phase3Statement(in, false).params)[0], QString());
    const compare::TuneStatement p3 = compare::phase3Statement(in, false);
    EXPECT_TRUE(p3.shown.startsWith(QStringLiteral("UPDATE MAIN.QXM$SQL \r\nSET TUNE_SQL = :1, TUNE_BIND = :2, TUNE_TYPE = :3, \r\n"
                                                   "    TUNE_EXEC_ID = :4, REVISE_SQL = :5, REVISE_BIND = :6 \r\nWHERE 1 = 1 \r\n"
                                                   "--  AND PRJ_NM = 'P''1' \r\n  AND TASK_GB = 'ASIS' \r\n  AND SQL_ID = 's1'\r\n")))
        << p3.shown.toStdString();

    // Statuses 2, 5 and 6 leave QXM$SQL alone. With updSql off it is left alone too, even at
    // status 3, which writes otherwise.
    for (int s : {2, 5, 6}) {
        in.status = s;
        EXPECT_FALSE(compare::phase3Writes(in)) << s;
    }
    in.status = 3;
    EXPECT_TRUE(compare::phase3Writes(in));
    in.updSql = false;
    EXPECT_FALSE(compare::phase3Writes(in));
}

TEST(TuneSave, LogBlocksAndMessages)
{
    compare::TuneSaveInput in = input();
    in.tunePlan = QStringLiteral("0 SELECT STATEMENT\r\n1  TABLE ACCESS FULL");
    // The heads are cut at 20 characters and the dots follow even when nothing was cut: the
    // revised SQL is 19 characters long. The SQL heads turn line breaks into blanks, but the plan
    // head keeps them, so 0 SELECT STATEMENT with its line break makes exactly 20 and the dots
    // land on the next line.
    const QString b2 = compare::phase2Block(in, compare::phase2Statement(in, true));
    EXPECT_TRUE(b2.contains(QStringLiteral("WHERE 1 = 1 \r\nAND EXEC_ID = 'E1'\r\n;\r\n\r\n-- REVISE_SQL : SELECT 2 FROM DUAL...\r\n"
                                           "--** REVISE_BIND : ...\r\n-- TUNE_SQL : SELECT /*+ INDEX(E) ...\r\n"
                                           "-- TUNE_PLAN : 0 SELECT STATEMENT\r\n...\r\n")))
        << b2.toStdString();
    EXPECT_TRUE(b2.endsWith(QStringLiteral("-- APPLY_DESC : ...\r\n\r\n--") + QString(71, QLatin1Char('*')) + QStringLiteral(" \r\n\r\n")));
    const QString b3 = compare::phase3Block(in, compare::phase3Statement(in, true));
    EXPECT_TRUE(b3.contains(QStringLiteral("-- TUNE_TYPE : HINT | \r\n-- TUNE_EXEC_ID : E1\r\n"))) << b3.toStdString();

    // The status decides which tables the message names: 6 leaves out the QXM$SQL part, while 2
    // keeps it with an empty count.
    EXPECT_EQ(compare::tuneDoneText(7, QStringLiteral("3"), QStringLiteral("2")), u("Update 수행이 완료되었습니다. (QXM$WORK= 3건, QXM$SQL= 2건) "));
    EXPECT_EQ(compare::tuneDoneText(2, QStringLiteral("1"), QString()), u("Update 수행이 완료되었습니다. (QXM$WORK= 1건, QXM$SQL= 건) "));
    EXPECT_EQ(compare::tuneDoneText(6, QStringLiteral("1"), QString()), u("Update 수행이 완료되었습니다. (QXM$WORK= 1건) "));
    EXPECT_EQ(compare::tunePhaseErrorText(2, true, QStringLiteral("boom")), u("Update Phase #2 수행중 에러 발생. (Final_Run : True)\r\nboom"));

    // With sameSql on, the question names the AS-IS SQL_ID whose rows are all updated; with it
    // off, it names the before and after pair of database and SQL_ID.
    EXPECT_EQ(compare::tuneConfirmText(in),
              u("다음 SQL에 대한 Tuning 상태 Update 작업을 수행하시겠습니까?\r\n\r\n") + QString(59, QLatin1Char('-'))
                  + u("\r\n\r\nPRJ_NM : P'1\r\nsql_id : for all AS-IS SQL_ID = 's1'\r\nTuneStatus : Completed (tuned)\r\n\r\n\r\n\r\n"));
    in.sameSql = false;
    EXPECT_TRUE(compare::tuneConfirmText(in).contains(QStringLiteral("PRJ_NM : P'1\r\nDB Name : ORA / ORB\r\nsql_id : s1 / a1\r\nTuneStatus : ")));
}

// Phases 2 and 3 on a real database: three analysis rows and two captures of one AS-IS SQL_ID, and
// another statement's rows that stay untouched.
TEST(TuneSave, PhasesTwoAndThreeOnSqlite)
{
    test::ScopedGlobals sg;
    db::OdbcConnection cn;
    ASSERT_TRUE(cn.open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(sg.path(QStringLiteral("t.db"))))) << qPrintable(cn.errDescription());
    // E1, E2 and E3 share s1 across two projects, so an update limited to one project would miss
    // E3. E9 has another SQL_ID. B3 has the right SQL_ID but is TOBE, so it shows whether TASK_GB
    // takes part in the condition.
    const QStringList ddl = {
        QStringLiteral("CREATE TABLE QXM$WORK (PRJ_NM TEXT, BF_TASK_GB TEXT, BF_SQL_ID TEXT, EXEC_ID TEXT, REVISE_SQL TEXT, REVISE_BIND TEXT, "
                       "TUNE_SQL TEXT, TUNE_PLAN TEXT, TUNE_BIND TEXT, OTHER_XML_T2 TEXT, TUNE_DESC TEXT, APPLY_DESC TEXT)"),
        QStringLiteral("CREATE TABLE QXM$SQL (PRJ_NM TEXT, CAPTURE_ID TEXT, TASK_GB TEXT, SQL_ID TEXT, TUNE_SQL TEXT, TUNE_BIND TEXT, "
                       "TUNE_TYPE TEXT, TUNE_EXEC_ID TEXT, REVISE_SQL TEXT, REVISE_BIND TEXT)"),
        QStringLiteral("INSERT INTO QXM$WORK (PRJ_NM, BF_TASK_GB, BF_SQL_ID, EXEC_ID) VALUES ('P1', 'ASIS', 's1', 'E1')"),
        QStringLiteral("INSERT INTO QXM$WORK (PRJ_NM, BF_TASK_GB, BF_SQL_ID, EXEC_ID) VALUES ('P1', 'ASIS', 's1', 'E2')"),
        QStringLiteral("INSERT INTO QXM$WORK (PRJ_NM, BF_TASK_GB, BF_SQL_ID, EXEC_ID) VALUES ('P2', 'ASIS', 's1', 'E3')"),
        QStringLiteral("INSERT INTO QXM$WORK (PRJ_NM, BF_TASK_GB, BF_SQL_ID, EXEC_ID, TUNE_SQL) VALUES ('P1', 'ASIS', 's9', 'E9', 'other')"),
        QStringLiteral("INSERT INTO QXM$SQL (CAPTURE_ID, TASK_GB, SQL_ID) VALUES ('B1', 'ASIS', 's1')"),
        QStringLiteral("INSERT INTO QXM$SQL (CAPTURE_ID, TASK_GB, SQL_ID) VALUES ('B2', 'ASIS', 's1')"),
        QStringLiteral("INSERT INTO QXM$SQL (CAPTURE_ID, TASK_GB, SQL_ID) VALUES ('B3', 'TOBE', 's1')"),
    };
    for (const QString& s : ddl) ASSERT_TRUE(cn.execute(s)) << qPrintable(cn.errDescription());

    compare::TuneSaveInput in = input();
    // More than a million characters with Korean text go through the long text binding. The
    // running number makes the lines differ, so a chunk that is lost or repeated shows up in the
    // comparison.
    QString big;
    for (int i = 0; big.size() < 1024 * 1024; ++i) big += u("SELECT 한글 %1 FROM DUAL\r\n").arg(i);
    in.tuneSql = big;
    in.tunePlan = u("플랜\r\n  TABLE ACCESS FULL");
    in.tuneDesc = u("인덱스 추가\r\n두번째 줄");
    in.temp1 = QStringLiteral("12:6:B/40:3:R/");
    // The caller owns the transaction: runPhase2 and runPhase3 run inside it, and the commit comes
    // once both have succeeded, so the two tables change together.
    ASSERT_TRUE(cn.beginTrans());
    QString log;
    // With sameSql on, a phase runs the pass over the SQL_ID first and the final run second. The
    // first pass writes E1 with the note too, and the final run then replaces it with the plain
    // text; in the other order E1 would keep the note.
    const compare::PhaseResult r2 = compare::runPhase2(cn, in, &log);
    ASSERT_TRUE(r2.ok) << r2.error.toStdString();
    const compare::PhaseResult r3 = compare::runPhase3(cn, in, &log);
    ASSERT_TRUE(r3.ok) << r3.error.toStdString();
    ASSERT_TRUE(cn.commitTrans());
    // The counts come from the first pass, E1 to E3 making 3 and B1 with B2 making 2; the final
    // run would give 1.
    EXPECT_EQ(r2.count, QStringLiteral("3"));
    EXPECT_EQ(r3.count, QStringLiteral("2"));

    // Gives the first value of the first row. A failed query or an empty result gives a question
    // mark, which matches none of the expected texts, so it shows as a failed comparison instead
    // of a crash.
    auto one = [&](const QString& sql) {
        db::RecordsetPtr rs = cn.execute(sql);
        return rs && !rs->eof() ? rs->value(0) : QStringLiteral("?");
    };
    // the saved row without the note; the other rows with it, once; other statements untouched
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_SQL FROM QXM$WORK WHERE EXEC_ID = 'E1'")), big);
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_DESC FROM QXM$WORK WHERE EXEC_ID = 'E1'")), u("인덱스 추가\r\n두번째 줄\r\n[SET_COLOR]12:6:B/40:3:R/"));
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_DESC FROM QXM$WORK WHERE EXEC_ID = 'E3'")),
              compare::sameSqlNoteLine(in) + u("인덱스 추가\r\n두번째 줄\r\n[SET_COLOR]12:6:B/40:3:R/"));
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_PLAN FROM QXM$WORK WHERE EXEC_ID = 'E2'")), in.tunePlan);
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_SQL FROM QXM$WORK WHERE EXEC_ID = 'E9'")), QStringLiteral("other"));
    // B1 is the capture ID of the saved row, so the final run writes it without the mark; B2 keeps
    // what the first pass wrote.
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_SQL FROM QXM$SQL WHERE CAPTURE_ID = 'B1'")), big);
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_SQL FROM QXM$SQL WHERE CAPTURE_ID = 'B2'")), compare::dbUserMark(in) + big);
    // COALESCE turns a column never written into the word null, which tells it from one written
    // with an empty text.
    EXPECT_EQ(one(QStringLiteral("SELECT COALESCE(TUNE_SQL, 'null') FROM QXM$SQL WHERE CAPTURE_ID = 'B3'")), QStringLiteral("null"));
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_EXEC_ID FROM QXM$SQL WHERE CAPTURE_ID = 'B2'")), QStringLiteral("E1"));

    // a second save: one note and one mark, no blank lines piling up
    ASSERT_TRUE(cn.beginTrans());
    ASSERT_TRUE(compare::runPhase2(cn, in, &log).ok);
    ASSERT_TRUE(compare::runPhase3(cn, in, &log).ok);
    ASSERT_TRUE(cn.commitTrans());
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_DESC FROM QXM$WORK WHERE EXEC_ID = 'E2'")),
              compare::sameSqlNoteLine(in) + u("인덱스 추가\r\n두번째 줄\r\n[SET_COLOR]12:6:B/40:3:R/"));
    EXPECT_EQ(one(QStringLiteral("SELECT TUNE_SQL FROM QXM$SQL WHERE CAPTURE_ID = 'B2'")), compare::dbUserMark(in) + big);

    // unticked: the saved row alone, counts 1
    in.sameSql = false;
    in.tuneDesc = QStringLiteral("only E1");
    ASSERT_TRUE(cn.beginTrans());
    // Without sameSql a phase has the final run alone, so the count is that run's 1.
    const compare::PhaseResult u2 = compare::runPhase2(cn, in, &log);
    const compare::PhaseResult u3 = compare::runPhase3(cn, in, &log);
    ASSERT_TRUE(cn.commitTrans());
    EXPECT_EQ(u2.count, QStringLiteral("1"));
    EXPECT_EQ(u3.count, QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM QXM$WORK WHERE TUNE_DESC LIKE 'only E1%'")), QStringLiteral("1"));
}

TEST(TuneSave, AFailingWriteIsReportedWithItsPass)
{
    test::ScopedGlobals sg;
    db::OdbcConnection cn;
    ASSERT_TRUE(cn.open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(sg.path(QStringLiteral("t.db")))));
    // The table rejects a description that starts with two hyphens, as the note does. The first
    // pass therefore fails, while the final run's plain description would be accepted. PRJ_NM is
    // not needed here because the project appears in the displayed text alone.
    ASSERT_TRUE(cn.execute(QStringLiteral("CREATE TABLE QXM$WORK (BF_TASK_GB TEXT, BF_SQL_ID TEXT, EXEC_ID TEXT, REVISE_SQL TEXT, "
                                          "REVISE_BIND TEXT, TUNE_SQL TEXT, TUNE_PLAN TEXT, TUNE_BIND TEXT, OTHER_XML_T2 TEXT, "
                                          "TUNE_DESC TEXT CHECK (TUNE_DESC NOT LIKE '--%'), APPLY_DESC TEXT)")));
    ASSERT_TRUE(cn.execute(QStringLiteral("INSERT INTO QXM$WORK (BF_TASK_GB, BF_SQL_ID, EXEC_ID, TUNE_SQL) VALUES ('ASIS', 's1', 'E1', 'old')")));
    compare::TuneSaveInput in = input();
    QString log;
    ASSERT_TRUE(cn.beginTrans());
    const compare::PhaseResult r = compare::runPhase2(cn, in, &log);   // the note makes the copies fail
    EXPECT_FALSE(r.ok);
    // finalRun tells which pass failed, here the first one; it is the flag that tunePhaseErrorText
    // prints as Final_Run.
    EXPECT_FALSE(r.finalRun);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(log.startsWith(QStringLiteral("UPDATE MAIN.QXM$WORK\r\n")));
    // Ending the transaction is the caller's task after a failure too; afterwards the row must
    // hold its old text.
    ASSERT_TRUE(cn.rollbackTrans());
    db::RecordsetPtr rs = cn.execute(QStringLiteral("SELECT TUNE_SQL FROM QXM$WORK"));
    ASSERT_TRUE(rs && !rs->eof());
    EXPECT_EQ(rs->value(0), QStringLiteral("old"));
}

// The save's entry checks in their order, without a window: each case spoils one input of a save that
// would pass, and the first check it fails decides the message, the control and the way out.
TEST(TuneSave, EntryChecks)
{
    using compare::TuneCheckEnd;
    using compare::TuneControl;
    // A save that passes all checks; a case takes a fresh one and spoils it. The table text has
    // blanks, small letters and an owner of its own, so the checks must normalise it and use OWN1
    // instead of MAIN.
    const auto good = [] {
        compare::TuneCheckInput in;
        in.rowSelected = true;
        in.status = 7;
        in.types.hint = true;
        in.tuneDesc = QStringLiteral("index added");
        in.mkTab = QStringLiteral(" own1.qxm$work ");
        in.repOwner = QStringLiteral("MAIN");
        in.connected = true;
        in.tableState = [](const QString&, const QString&) { return compare::TableCheck{compare::TableState::Exists, {}}; };
        in.tuner = QStringLiteral("kim");
        // Positions 0, 1, 4 and 5 are times in milliseconds; 2, 3, 6 and 7 are plain counts. Empty
        // boxes are allowed.
        const char* figures[8] = {"1,234.5", "2", "1,000", "", "0.5", "", "40", "2"};
        for (int i = 0; i < 8; ++i) in.figures[i] = QString::fromLatin1(figures[i]);
        return in;
    };
    struct Case {
        const char* name;
        std::function<void(compare::TuneCheckInput&)> spoil;
        TuneCheckEnd end;
        QString message;
        TuneControl control;
        bool flashFirst, focus;
    };
    // Several cases spoil two inputs, so the message also proves the order: row before status,
    // tuning type before description, table text before connection, tuner before figures, figures
    // before a busy connection. Tuning type and description are asked for at status 7, but status
    // 6 passes without a type and status 2 without a description.
    const Case cases[] = {
        {"passes", [](compare::TuneCheckInput&) {}, TuneCheckEnd::Proceed, QString(), TuneControl::None, false, false},
        {"no current row", [](compare::TuneCheckInput& i) { i.rowSelected = false; i.status = 0; }, TuneCheckEnd::AtOnce,
         u("선택된 Row가 없습니다."), TuneControl::None, false, false},
        {"status N/A", [](compare::TuneCheckInput& i) { i.status = 0; i.mkTab.clear(); }, TuneCheckEnd::AtOnce,
         u("튜닝 진행 상태를 변경하여주십시오."), TuneControl::Status, false, false},
        {"no tuning type", [](compare::TuneCheckInput& i) { i.types = {}; i.tuneDesc.clear(); }, TuneCheckEnd::CommonExit,
         u("최소 1개이상의 Tuning Type을 선택해야합니다."), TuneControl::TuneTypeHint, true, false},
        {"no tuning type below completed (tuned)", [](compare::TuneCheckInput& i) { i.types = {}; i.status = 6; },
         TuneCheckEnd::Proceed, QString(), TuneControl::None, false, false},
        {"blank description", [](compare::TuneCheckInput& i) { i.tuneDesc = QStringLiteral("\r\n\t  \n "); }, TuneCheckEnd::CommonExit,
         u("\"Tuning Description\" 내용이 없습니다."), TuneControl::TuneDesc, false, false},
        {"blank description below completed (tuned)", [](compare::TuneCheckInput& i) { i.tuneDesc.clear(); i.status = 2; },
         TuneCheckEnd::Proceed, QString(), TuneControl::None, false, false},
        {"no table", [](compare::TuneCheckInput& i) { i.mkTab = QStringLiteral("  "); i.connected = false; }, TuneCheckEnd::CommonExit,
         u("튜닝 결과 Update 대상 테이블명을 입력해야 합니다."), TuneControl::MkTab, false, true},
        {"table that is no name", [](compare::TuneCheckInput& i) { i.mkTab = QStringLiteral("QXM WORK"); }, TuneCheckEnd::CommonExit,
         u("분석테이블 \"QXM WORK\"은(는) 사용할 수 없는 이름입니다.\r\n영문자로 시작하고 영문자, 숫자, _, $, # 만 쓸 수 있습니다."), TuneControl::MkTab, false, true},
        {"no connection", [](compare::TuneCheckInput& i) { i.connected = false; i.tuner.clear(); }, TuneCheckEnd::Login, QString(),
         TuneControl::None, false, false},
        {"missing table",
         [](compare::TuneCheckInput& i) {
             i.tableState = [](const QString&, const QString&) { return compare::TableCheck{compare::TableState::Missing, {}}; };
             i.tuner.clear();
         },
         TuneCheckEnd::CommonExit,
         u("분석 대상 테이블( OWN1.QXM$WORK )을 먼저 생성해야 합니다.\r\n\r\n\"Get a script to create a SQL List Tab\" 버튼을 통해 분석 테이블 생성을 위한 스크립트를 얻을 수 있습니다."),
         TuneControl::None, false, false},

        {"no tuner", [](compare::TuneCheckInput& i) { i.tuner = QStringLiteral(" "); i.figures[0] = QStringLiteral("x"); },
         TuneCheckEnd::CommonExit, u("Tuner 명을 지정해야 합니다. (더블클릭시 기본값 호출)"), TuneControl::Tuner, false, true},
        {"no tuner needed for not started", [](compare::TuneCheckInput& i) { i.tuner.clear(); i.status = 1; },
         TuneCheckEnd::Proceed, QString(), TuneControl::None, false, false},
        {"time that is no number", [](compare::TuneCheckInput& i) { i.figures[5] = QStringLiteral("12ms"); i.connectionBusy = true; },
         TuneCheckEnd::CommonExit, u("숫자 값을 입력해야 합니다. ( 12ms )"), TuneControl::Figure, false, true},
        {"busy connection", [](compare::TuneCheckInput& i) { i.connectionBusy = true; }, TuneCheckEnd::CommonExit,
         u("Repository 연결에서 다른 작업이 진행중입니다. 작업이 끝난 후 다시 수행하십시오."), TuneControl::None, false, false},
    };
    for (const Case& c : cases) {
        compare::TuneCheckInput in = good();
        c.spoil(in);
        const compare::TuneCheck r = compare::checkTuneSave(in);
        EXPECT_EQ(r.end, c.end) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(r.control, c.control) << c.name;
        EXPECT_EQ(r.flashFirst, c.flashFirst) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
    }

    // A save that passes knows its target, and the figures as bound: times in microseconds.
    compare::TuneCheckInput in = good();
    QStringList looked;
    // Records the names the check asks for. It must ask once, with the normalised owner and table,
    // so the list has one entry.
    in.tableState = [&looked](const QString& o, const QString& t) {
        looked << o + QLatin1Char('.') + t;
        return compare::TableCheck{compare::TableState::Exists, {}};
    };
    const compare::TuneCheck r = compare::checkTuneSave(in);
    EXPECT_EQ(looked, QStringList{QStringLiteral("OWN1.QXM$WORK")});
    EXPECT_TRUE(r.targetKnown);
    EXPECT_EQ(r.owner, QStringLiteral("OWN1"));
    EXPECT_EQ(r.table, QStringLiteral("QXM$WORK"));
    // Times are multiplied by 1000, 1,234.5 to 1234500, while the count 1,000 just loses its
    // comma. Empty stays empty.
    EXPECT_EQ(QStringList(std::begin(r.figureValues), std::end(r.figureValues)),
              (QStringList{"1234500", "2000", "1000", "", "500", "", "40", "2"}));
    // the figure that failed is named
    in.figures[6] = QStringLiteral("1.2.3");
    EXPECT_EQ(compare::checkTuneSave(in).figure, 6);
    // no table check and no target before the connection is known
    in = good();
    in.connected = false;
    looked.clear();
    EXPECT_FALSE(compare::checkTuneSave(in).targetKnown);
    EXPECT_TRUE(looked.isEmpty());

    // The flags the save writes: "Y" from "In Progress" on, else as ticked.
    EXPECT_EQ(compare::tuneFlag(1, false), QStringLiteral("N"));
    EXPECT_EQ(compare::tuneFlag(1, true), QStringLiteral("Y"));
    EXPECT_EQ(compare::tuneFlag(2, false), QStringLiteral("Y"));
    EXPECT_EQ(compare::tuneFlag(10, false), QStringLiteral("Y"));
}

// "Not Started" is asked with its name and stored as no status.
TEST(TuneSave, NotStartedIsShownInTheQuestionAndStoredEmpty)
{
    compare::TuneSaveInput in = input();
    in.status = 1;
    in.statusText = QStringLiteral("Not Started");
    in.sameSql = false;
    EXPECT_EQ(compare::tuneConfirmText(in),
              u("다음 SQL에 대한 Tuning 상태 Update 작업을 수행하시겠습니까?\r\n\r\n"
                "-----------------------------------------------------------\r\n\r\n"
                "PRJ_NM : P'1\r\nDB Name : ORA / ORB\r\nsql_id : s1 / a1\r\nTuneStatus : Not Started\r\n\r\n\r\n\r\n"));
    // the stored status, found by its parameter's name
    auto stored = [](const compare::TuneSaveInput& i) {
        // The parameter has to occur exactly once. A name that is absent or doubled gives a text
        // that fits neither expected value, where indexOf alone would give -1 or hide the second
        // one.
        const db::Params ps = compare::phase1Statement(i, true).params;
        const QStringList n = names(ps);
        return n.count(QStringLiteral("p_tstatus")) == 1 ? ps[n.indexOf(QStringLiteral("p_tstatus"))].value.toString()
                                                         : QStringLiteral("(no p_tstatus)");
    };
    EXPECT_EQ(stored(in), QString());
    EXPECT_TRUE(compare::phase1Comment(in).contains(QStringLiteral("\r\n--** Tune_Status : \r\n")));
    // At status 2 the same path stores the text, so the empty value above belongs to status 1 and
    // not to a lost parameter.
    in.status = 2;
    in.statusText = QStringLiteral("In Progress");
    EXPECT_EQ(stored(in), QStringLiteral("In Progress"));
    EXPECT_TRUE(compare::phase1Comment(in).contains(QStringLiteral("\r\n--** Tune_Status : In Progress\r\n")));
}
