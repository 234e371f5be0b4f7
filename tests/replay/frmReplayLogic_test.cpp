/*
 * Checks the logic behind the replay window without opening a window or a database: connection
 * texts, row checks, fetch sizes, profile names, repository statements, window sizes and the
 * search for a running load generator. Most tests walk a table of inputs and expected results and
 * print the failing row's text. Statements are checked in two halves, the SQL with its ? marks and
 * the bound values in their order. Optional results are read with value_or and a number that no
 * expected result uses, so "no value" can be compared like any other.
 */
#include "QtPrint.h"
#include "replay/frmReplayLogic.h"
#include "db/ConnectionText.h"
#include "loadgen/KnFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace replay;

namespace {
// Writes each bound parameter as NAME=value in binding order, so one list comparison covers names,
// values and order.
QStringList paramValues(const repo::Statement& st)
{
    QStringList v;
    // A null value is written as NULL, which keeps it apart from an empty string, shown as nothing
    // after the '='.
    for (const db::Param& p : st.params) v << p.name + u'=' + (p.value.isNull() ? QStringLiteral("NULL") : p.value.toString());
    return v;
}
} // namespace

// An Oracle row uses its alias as the data source. A Tibero row builds it from address, port and
// SID and ignores the alias, and the number at the end of its type selects the provider.
TEST(ReplayLogic, TestConnectionTextPerType)
{
    const struct { RowInput in; const char* string; const char* open; } cases[] = {
        {{"ORACLE", " scott ", " tiger ", " ORCL ", "", "", ""},
         "Data Source=ORCL;User ID=scott;Password=tiger;",
         "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=tiger;"},
        // "(local)" in any case with blanks around gives an empty data source
        {{"ORACLE", "u", "p", " (Local) ", "", "", ""}, "Data Source=;User ID=u;Password=p;",
         "Provider=OraOLEDB.Oracle;Data Source=;User ID=u;Password=p;"},
        {{"TIBERO.6", "sys", "tmax", "anything", " 10.0.0.9 ", "8629", " tibero "},
         "Data Source=10.0.0.9,8629,tibero;User ID=sys;Password=tmax;",
         "Provider=tbprov.Tbprov.6;Data Source=10.0.0.9,8629,tibero;User ID=sys;Password=tmax;"},
        {{"TIBERO.5", "a", "b", "x", "h", "1", "s"}, "Data Source=h,1,s;User ID=a;Password=b;",
         "Provider=tbprov.Tbprov.5;Data Source=h,1,s;User ID=a;Password=b;"},
        {{"TIBERO.7", "a", "b", "x", "h", "1", "s"}, "Data Source=h,1,s;User ID=a;Password=b;",
         "Provider=tbprov.Tbprov.7;Data Source=h,1,s;User ID=a;Password=b;"},
        // An ODBC alias is a data source of its own
        {{"ORACLE", "u", "p", "DSN=zvrep", "", "", ""}, "Data Source=DSN=zvrep;User ID=u;Password=p;",
         "DSN=zvrep;UID=u;PWD=p;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testConnectionString(c.in), QString::fromUtf8(c.string)) << c.string;
        // The opening text is the first one with a provider in front, except for an ODBC alias:
        // there it turns into DSN, UID and PWD and names no provider.
        EXPECT_EQ(testOpenText(c.in), QString::fromUtf8(c.open)) << c.open;
    }
}

// The Test button logs in with the password as typed, and the text copied after a failed test shows
// none of it.
TEST(ReplayLogic, TestTextsQuoteValuesAndTheCopyShowsNoPassword)
{
    // Values with a semicolon or a leading quote are put in double quotes, otherwise "ab;cd" would
    // end at the semicolon. ODBC has its own rule: the value goes in braces and a closing brace is
    // doubled, so a;b}c becomes {a;b}}c}. The user "u;pwd=" shows that key-like text inside a
    // quoted value is not taken for the password.
    const struct { RowInput in; const char* string; const char* open; const char* masked; } cases[] = {
        {{"ORACLE", "scott", "ab;cd", "ORCL", "", "", ""},
         "Data Source=ORCL;User ID=scott;Password=\"ab;cd\";",
         "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=\"ab;cd\";",
         "Data Source=ORCL;User ID=scott;Password=****;"},
        {{"ORACLE", "u;pwd=", "p;q", "ORCL", "", "", ""},
         "Data Source=ORCL;User ID=\"u;pwd=\";Password=\"p;q\";",
         "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=\"u;pwd=\";Password=\"p;q\";",
         "Data Source=ORCL;User ID=\"u;pwd=\";Password=****;"},
        {{"ORACLE", "scott", "'x'", "OR;CL", "", "", ""},
         "Data Source=\"OR;CL\";User ID=scott;Password=\"'x'\";",
         "Provider=OraOLEDB.Oracle;Data Source=\"OR;CL\";User ID=scott;Password=\"'x'\";",
         "Data Source=\"OR;CL\";User ID=scott;Password=****;"},
        {{"TIBERO.6", "sys", "{tm;ax}", "x", "10.0.0.9", "8629", "tb"},
         "Data Source=10.0.0.9,8629,tb;User ID=sys;Password=\"{tm;ax}\";",
         "Provider=tbprov.Tbprov.6;Data Source=10.0.0.9,8629,tb;User ID=sys;Password=\"{tm;ax}\";",
         "Data Source=10.0.0.9,8629,tb;User ID=sys;Password=****;"},
        {{"ORACLE", "u", "a;b}c", "DSN=zvrep", "", "", ""},
         "Data Source=DSN=zvrep;User ID=u;Password=\"a;b}c\";",
         "DSN=zvrep;UID=u;PWD={a;b}}c};",
         "Data Source=DSN=zvrep;User ID=u;Password=****;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testConnectionString(c.in), QString::fromUtf8(c.string)) << c.string;
        EXPECT_EQ(testOpenText(c.in), QString::fromUtf8(c.open)) << c.open;
        // The mask works on the finished text, so it must find the end of a quoted password by
        // itself. Its four stars do not depend on the password's length.
        EXPECT_EQ(login::maskPassword(testConnectionString(c.in)), QString::fromUtf8(c.masked)) << c.masked;
    }
}

// The fields are checked in the order user, password, alias, address, port, SID, and the first
// empty one gives the field and the message. A value of blanks alone counts as empty. The last
// three matter only for Tibero, as the final Oracle row shows.
TEST(ReplayLogic, RowChecksStopAtTheFirstMissingField)
{
    const struct { RowInput in; RowField field; const char* message; } cases[] = {
        {{"ORACLE", " ", "p", "a", "", "", ""}, RowField::User, "User Name을 지정해야 합니다."},
        {{"ORACLE", "u", "  ", "a", "", "", ""}, RowField::Password, "Password를 지정해야 합니다."},
        {{"ORACLE", "u", "p", "", "", "", ""}, RowField::Alias, "Service Name을 지정해야 합니다."},
        // the Tibero alias is required although the text does not use it
        {{"TIBERO.6", "u", "p", "", "ip", "1", "s"}, RowField::Alias, "Service Name을 지정해야 합니다."},
        {{"TIBERO.6", "u", "p", "a", " ", "1", "s"}, RowField::Ip, "IP Address를 지정해야 합니다."},
        {{"TIBERO.6", "u", "p", "a", "ip", "", "s"}, RowField::Port, "Port 번호를 지정해야 합니다."},
        {{"TIBERO.5", "u", "p", "a", "ip", "1", ""}, RowField::Sid, "SID명을 지정해야 합니다."},
        {{"ORACLE", "u", "p", "a", "", "", ""}, RowField::None, ""},
    };
    for (const auto& c : cases) {
        const RowCheck r = checkRow(c.in);
        EXPECT_EQ(r.field, c.field) << c.message;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    }
}

// Provider names are compared without regard to case, and a version suffix such as ".1" is
// accepted for Oracle. The Tibero number must match in full, so "6x" gives no type, like any
// provider outside the two families.
TEST(ReplayLogic, LastLoginProviderSelectsTheRepositoryType)
{
    const struct { const char* provider; const char* type; } cases[] = {
        {"OraOLEDB.Oracle", "ORACLE"}, {"oraoledb.oracle.1", "ORACLE"}, {"tbprov.Tbprov.5", "TIBERO.5"},
        {"TBPROV.TBPROV.6", "TIBERO.6"}, {"tbprov.Tbprov.7", "TIBERO.7"}, {"tbprov.Tbprov.6x", ""},
        {"MSDAORA", ""}, {"", ""}, {"ODBC", ""}};
    for (const auto& c : cases) EXPECT_EQ(typeForProvider(QString::fromUtf8(c.provider)), QString::fromUtf8(c.type)) << c.provider;
}

// An ODBC data source chosen in the login opens as that data source in every process: its type item
// comes from the database the login reached, its alias becomes the ODBC text.
TEST(ReplayLogic, RowRFromAnOdbcLoginOpensTheDataSource)
{
    // An ODBC alias that is a plain name gets "DSN=" in front, and braces when it holds a
    // semicolon. One that already is a connection text stays as it is. For the other providers the
    // type comes from the provider and the alias is unchanged.
    const struct { const char* provider; const char* alias; const char* dbms; const char* type; const char* shown; } cases[] = {
        {"ODBC", "REPDSN", "Oracle", "ORACLE", "DSN=REPDSN"},
        {"ODBC", "REPDSN", "SQLite", "", "DSN=REPDSN"},
        {"ODBC", "my dsn;x", "PostgreSQL", "", "DSN={my dsn;x}"},
        {"ODBC", "Driver=SQLite3;Database=/r.db", "SQLite", "", "Driver=SQLite3;Database=/r.db"},
        {"OraOLEDB.Oracle", "REPDB", "Oracle", "ORACLE", "REPDB"},
        {"tbprov.Tbprov.6", "TB", "", "TIBERO.6", "TB"},
    };
    for (const auto& c : cases) {
        const LoginRow r = rowForLogin(QString::fromUtf8(c.provider), QString::fromUtf8(c.alias), QString::fromUtf8(c.dbms));
        EXPECT_EQ(r.type, QString::fromUtf8(c.type)) << c.provider << " " << c.alias;
        EXPECT_EQ(r.alias, QString::fromUtf8(c.shown)) << c.provider << " " << c.alias;
        // What a load generator opens for the row
        if (QString::fromUtf8(c.provider) == "ODBC") {
            // An empty type is opened as ORACLE here, the type that would otherwise lead to the
            // Oracle provider. The ODBC alias has to win over it.
            const QString opens = loadgen::openText({"u", "p", r.alias, {}, r.type.isEmpty() ? "ORACLE" : r.type});
            EXPECT_FALSE(opens.contains("OraOLEDB")) << qPrintable(opens);
        }
    }
}

TEST(ReplayLogic, FetchSettingsAndEntries)
{
    // With nothing stored the defaults apply: mode CLIENT, 50 for the first fetch and 100 for the
    // next ones.
    FetchSettings f = loadFetch({}, {}, {});
    EXPECT_EQ(fetchItem(f), "FETCH_MODE:=CLIENT|50|100!@!");
    // Stored values are taken as they are: no case change and no minimum; a bad size keeps the old one.
    f = loadFetch("server", "10", "abc", {"CLIENT", 70, 80});
    EXPECT_EQ(f.mode, "server");
    EXPECT_EQ(f.initFetch, 10);
    // "abc" is no number, so the 80 passed in as the old setting stays. The 10 above is kept
    // although fetchEntry would raise it to a minimum of 50.
    EXPECT_EQ(f.nextFetch, 80);
    // The first argument chooses between the initial and the next size. In server mode the caption
    // shows N/A instead of a number.
    EXPECT_EQ(fetchCaption(true, f), "Replay Initial Fetch Array Size = N/A");
    EXPECT_EQ(fetchCaption(false, {"CLIENT", 50, 100}), "Replay Next Fetch Array Size = 100");

    // An entry is read as a number, rounded, then raised to the minimum: "99.6" gives 100, "-5"
    // with minimum 50 gives 50. 65535 is still accepted and 70000 overflows. Blank or non-numeric
    // entries give a message and no value.
    const struct { const char* entry; int min; int value; const char* message; } cases[] = {
        {"", 50, -1, "입력값이 없습니다."},
        {"   ", 1, -1, "입력값이 없습니다."},
        {"abc", 50, -1, "정수값을 입력해야 합니다.\r\n13 - Type mismatch"},
        {"70000", 50, -1, "정수값을 입력해야 합니다.\r\n6 - Overflow"},
        {"10", 50, 50, ""}, {"50", 50, 50, ""}, {"200", 50, 200, ""}, {"-5", 50, 50, ""},
        {"40000", 50, 40000, ""}, {"65535", 1, 65535, ""}, {"0", 1, 1, ""}, {"1", 1, 1, ""}, {"49", 1, 49, ""},
        {"99.6", 1, 100, ""}};
    for (const auto& c : cases) {
        const FetchEntry e = fetchEntry(QString::fromUtf8(c.entry), c.min);
        // -1 stands for "no value"; it cannot be mistaken for a result, since accepted entries are
        // at least the minimum, here 1 or 50.
        EXPECT_EQ(e.value.value_or(-1), c.value) << c.entry;
        EXPECT_EQ(e.message, QString::fromUtf8(c.message)) << c.entry;
    }
}

// Every ".prof" is removed wherever it stands and in any case, which is why "my.profile" becomes
// "myile" and "a.prof.prof" becomes "a". The ".[FULL]" mark goes only when the full flag is set.
TEST(ReplayLogic, ProfileNames)
{
    const struct { const char* entry; bool full; const char* name; } cases[] = {
        {"my.profile", false, "myile"}, {" test.PROF ", false, "test"}, {"a.prof.prof", false, "a"},
        {"test.[FULL]", false, "test.[FULL]"}, {"test.[full].prof", true, "test"}, {".prof", false, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(profileNameFromEntry(QString::fromUtf8(c.entry), c.full), QString::fromUtf8(c.name)) << c.entry;

    // Path separators, wildcards and other characters that Windows does not allow in file names
    // are refused, and so are two dots in a row anywhere. A single dot is allowed, as the next
    // list shows.
    for (const char* bad : {"../x", "a/b", "a\\b", "a:b", "a*", "a?", "a\"b", "<a>", "a|b", "..", "x..y"})
        EXPECT_FALSE(checkProfileName(QString::fromUtf8(bad)).isEmpty()) << bad;
    for (const char* good : {"test", "my profile", "실행.1", "test.[FULL]"})
        EXPECT_EQ(checkProfileName(QString::fromUtf8(good)), QString()) << good;

    // No current profile gives "Default". The full flag takes the mark off the proposed name, just
    // as profileNameFromEntry does.
    EXPECT_EQ(proposedProfileName({}, false), "Default");
    EXPECT_EQ(proposedProfileName("test.[FULL]", true), "test");
    EXPECT_EQ(proposedProfileName("test.[FULL]", false), "test.[FULL]");
}

// The names travel as bound values, so P'1 arrives with its single quote undoubled. Only the
// owner, which SQL cannot bind, and the fixed task kind are written into the text.
TEST(ReplayLogic, SourceStatementsBindTheNames)
{
    const repo::Statement a = asisTasksStatement("QXM", "P'1");
    EXPECT_EQ(a.sql, "SELECT DISTINCT TASK_NM, TASK_GB FROM QXM.QXM$PRJ_INFO T WHERE PRJ_NM = ? AND TASK_GB = 'ASIS' ");
    EXPECT_EQ(paramValues(a), QStringList{"PRJ_NM=P'1"});
    EXPECT_EQ(tobeTasksStatement("QXM", "P1").sql,
              "SELECT DISTINCT TASK_NM, TASK_GB FROM QXM.QXM$PRJ_INFO T WHERE PRJ_NM = ? AND TASK_GB = 'TOBE' ");
    const repo::Statement e = executionsStatement("QXM", "P1", "T1", "TOBE");
    EXPECT_EQ(e.sql, "SELECT DISTINCT EXEC_NM FROM QXM.QXM$PRJ_INFO T \r\nWHERE 1 = 1 \r\n  AND PRJ_NM = ?\r\n"
                     "  AND TASK_NM = ?\r\n  AND TASK_GB = 'TOBE' ");
    // The values must stand in the order of the ? marks: project first, then task.
    EXPECT_EQ(paramValues(e), (QStringList{"PRJ_NM=P1", "TASK_NM=T1"}));
}

TEST(ReplayLogic, RegistrationStatements)
{
    // The fields are the kind of entry, project, task, execution and creation time. A flag and the
    // task's row count may follow and matter for executions.
    AddInput in{"TASK", "P1", "NEW_TASK", "", "250114-104000"};
    QList<repo::Statement> s = addStatements("QXM", in);
    ASSERT_EQ(s.size(), 1);
    // The INSERT names no columns, so its six values depend on the column order of the table.
    EXPECT_EQ(s[0].sql, "INSERT INTO QXM.QXM$PRJ_INFO VALUES (?, ?, ?, ?, ?, ?)");
    // A new task has no execution yet and stores NULL there. The UPDATE further down looks for
    // exactly such a row.
    EXPECT_EQ(paramValues(s[0]), (QStringList{"PRJ_NM=P1", "TASK_NM=NEW_TASK", "TASK_GB=TOBE", "EXEC_NM=NULL",
                                              "CREATED=250114-104000", "CMT=Created by Replay Window."}));

    // The first execution of a task registered here fills its row.
    in = {"EXEC", "P1", "T1", "E1", "250114-104000", true, 1};
    s = addStatements("QXM", in);
    ASSERT_EQ(s.size(), 1);
    // The condition EXEC_NM IS NULL limits the update to the task's still unused row, so
    // executions already registered keep their names.
    EXPECT_EQ(s[0].sql, "UPDATE QXM.QXM$PRJ_INFO T SET EXEC_NM = ? \r\n"
                        "WHERE PRJ_NM = ? AND TASK_NM = ? AND TASK_GB = ? AND EXEC_NM IS NULL");
    EXPECT_EQ(paramValues(s[0]), (QStringList{"EXEC_NM=E1", "PRJ_NM=P1", "TASK_NM=T1", "TASK_GB=TOBE"}));
    // With no row counted for the task an UPDATE would change nothing, so the execution is
    // inserted instead.
    in.taskRowCount = 0;
    EXPECT_TRUE(addStatements("QXM", in)[0].sql.startsWith("INSERT"));

    in = {"TASK", "[ALL]", "NT", "", "250114-104000"};
    s = addStatements("QXM", in);
    ASSERT_EQ(s.size(), 2);
    // For "[ALL]" the second statement copies PRJ_NM and CMT from the AS-IS rows and binds only
    // the task, the execution and the creation time, in that order.
    EXPECT_EQ(s[1].sql, "INSERT INTO QXM.QXM$PRJ_INFO \r\nSELECT PRJ_NM, ?, 'TOBE', ?, ?, CMT \r\n"
                        "FROM QXM.QXM$PRJ_INFO \r\nWHERE TASK_GB = 'ASIS' \r\n");
    EXPECT_EQ(paramValues(s[1]), (QStringList{"TASK_NM=NT", "EXEC_NM=NULL", "CREATED=250114-104000"}));
    in = {"EXEC", "[ALL]", "NT", "E1", "250114-104000", true, 2};
    s = addStatements("QXM", in);
    ASSERT_EQ(s.size(), 2);
    // It has no project condition, so it fills the unused TOBE rows of this task in all projects
    // at once.
    EXPECT_EQ(s[1].sql, "UPDATE QXM.QXM$PRJ_INFO T SET EXEC_NM = ? \r\n"
                        "WHERE TASK_NM = ? AND TASK_GB = 'TOBE' AND EXEC_NM IS NULL");

    EXPECT_EQ(addConfirmText(in), "다음 내용으로 항목을 추가하시겠습니까?\r\n--------------------------------------------\r\n\r\n"
                                  "PROJECT 명 : [ALL] + All Projects\r\n작업(TASK) 명 : NT\r\n작업(TASK) 구분 : TOBE\r\n"
                                  "수행 (EXECUTION) 명 : E1\r\n");
    // The second argument is the index of the step that failed, the third the number of
    // statements. Index 0 adds nothing, index 1 adds "([ALL])", and an index equal to the count
    // means that the commit itself failed.
    EXPECT_EQ(addFailureText("TASK", 0, 2, "ORA-1"), "작업항목 추가(변경) 실패! ORA-1");
    EXPECT_EQ(addFailureText("EXEC", 1, 2, "ORA-1"), "수행항목 추가(변경) 실패! ([ALL])ORA-1");
    EXPECT_EQ(addFailureText("EXEC", 2, 2, "ORA-1"), "수행항목 추가(변경) 실패! (COMMIT) ORA-1");
    // A blank execution gets the date of the creation time with the century in front:
    // 250114-104000 gives 20250114. A blank task takes the name in the third argument, and an
    // existing entry is kept.
    EXPECT_EQ(addDefault("EXEC", " ", "AT", "250114-104000"), "20250114");
    EXPECT_EQ(addDefault("TASK", "", "AT", "250114-104000"), "AT");
    EXPECT_EQ(addDefault("TASK", "TT", "AT", "250114-104000"), "TT");
}

TEST(ReplayLogic, ColumnListAndWindowSizes)
{
    EXPECT_EQ(columnListText({{"PRJ_NM", "VARCHAR2"}, {"EXECUTIONS", "NUMBER"}}),
              "-------------------------------------\r\n-- COLUMN_NAME :: DATA_TYPE\r\n"
              "-------------------------------------\r\nPRJ_NM :: VARCHAR2\r\nEXECUTIONS :: NUMBER\r\n");
    // No value means that the window keeps its height. The limit lies between 14830 and 14831, and
    // at 14831 the result is 1000 less.
    EXPECT_FALSE(fitHeight(14830));
    EXPECT_EQ(fitHeight(14831).value_or(0), 13831);
    // A lower screen: only a window higher than it, its frame included, is made to fit, as high as the
    // screen with its frame.
    EXPECT_FALSE(fitHeight(13500, 13500));
    EXPECT_EQ(fitHeight(13500, 13501).value_or(0), 13500);
    // The second argument is the window's height with its frame, here 14905. That is more than the
    // 12000 of the screen, so the screen's height is the result.
    EXPECT_EQ(fitHeight(12000, 14455 + 450).value_or(0), 12000);
    EXPECT_FALSE(sqlBoxHeight(13830));
    // The box gets what is left after 13425: 13831 gives 406 and 14455 gives 1030. 13831 is also
    // the height that fitHeight returned above.
    EXPECT_EQ(sqlBoxHeight(13831).value_or(0), 406);
    EXPECT_EQ(sqlBoxHeight(14455).value_or(0), 1030);
    // 15375 is the upper limit; a smaller width passes unchanged.
    EXPECT_EQ(clampWidth(16000), 15375);
    EXPECT_EQ(clampWidth(12000), 12000);
}

// A mark counts only for load generator n of this Temp folder: the kestrun program, with that number and
// a mode of the title's kind, reading its job from that folder.
TEST(ReplayLogic, OnlyALoadGeneratorOfThisTempFolderUnderItsNumberIsFound)
{
    const QString temp = QStringLiteral("/base/Temp");
    const QStringList env{QStringLiteral("HOME=/home/dba"), QStringLiteral("KESTRUN_TEMP=/base/Temp")};
    // Each process has an id, the path of its program, its arguments and its environment. The
    // first argument after the name is the generator's number and the second its mode: 0 is
    // stand-alone, 1 and 2 belong to a replay run. Most of the rejected rows differ from a valid
    // one in a single point, so each row tests one condition. Linux adds " (deleted)" to the
    // program path once the file has been replaced, and that must still match.
    const struct {
        const char* what;
        app::ProcessFacts p;
        int n;
        bool standAlone;
        bool found;
    } cases[] = {
        {"a replay run's load generator", {1, "/opt/zv/kestrun", {"/opt/zv/kestrun", "1", "2"}, env}, 1, false, true},
        {"one waiting for its command", {1, "/opt/zv/kestrun", {"kestrun", "3", "1"}, env}, 3, false, true},
        {"a stand-alone one", {1, "/opt/zv/kestrun", {"kestrun", "4", "0"}, env}, 4, true, true},
        {"its program replaced since it started", {1, "/opt/zv/kestrun (deleted)", {"kestrun", "1", "2"}, env}, 1, false, true},
        {"the Temp folder written another way", {1, "/opt/zv/kestrun", {"kestrun", "1", "2"}, {"KESTRUN_TEMP=/base/./Temp/"}}, 1, false, true},
        {"without KESTRUN_TEMP: the Temp folder beside it", {1, "/base/kestrun", {"/base/kestrun", "1", "2"}, {"HOME=/h"}}, 1, false, true},
        {"an editor", {1, "/usr/bin/vim", {"vim", "1", "2"}, env}, 1, false, false},
        {"a shell that has not yet run kestrun", {1, "/usr/bin/dash", {"/bin/sh", "/opt/zv/kestrun-wrap", "1", "2"}, env}, 1, false, false},
        {"a program named like it", {1, "/opt/zv/kestrun2", {"kestrun2", "1", "2"}, env}, 1, false, false},
        {"another number", {1, "/opt/zv/kestrun", {"kestrun", "2", "2"}, env}, 1, false, false},
        {"a replay run's, asked as stand-alone", {1, "/opt/zv/kestrun", {"kestrun", "1", "2"}, env}, 1, true, false},
        {"a stand-alone one, asked as a replay run's", {1, "/opt/zv/kestrun", {"kestrun", "1", "0"}, env}, 1, false, false},
        {"its help", {1, "/opt/zv/kestrun", {"kestrun", "--help"}, env}, 1, false, false},
        {"another base folder's", {1, "/opt/zv/kestrun", {"kestrun", "1", "2"}, {"KESTRUN_TEMP=/other/Temp"}}, 1, false, false},
        {"the first KESTRUN_TEMP is read", {1, "/opt/zv/kestrun", {"kestrun", "1", "2"}, {"KESTRUN_TEMP=/other/Temp", "KESTRUN_TEMP=/base/Temp"}}, 1, false, false},
        {"without KESTRUN_TEMP, beside another program", {1, "/opt/zv/kestrun", {"kestrun", "1", "2"}, {"HOME=/h"}}, 1, false, false},
        {"a Temp folder relative to where it started", {1, "/opt/zv/kestrun", {"kestrun", "1", "2"}, {"KESTRUN_TEMP=Temp"}}, 1, false, false},
        {"started without any environment: the Temp folder beside it", {1, "/base/kestrun", {"kestrun", "1", "2"}, {}}, 1, false, true},
    };
    // The empty last argument means that no program is set, so the program's own file name has to
    // be kestrun.
    for (const auto& c : cases)
        EXPECT_EQ(runsJobOf(c.p, temp, c.n, c.standAlone, QString()), c.found) << c.what;

    // The program the setting names, whatever its file is called
    QTemporaryDir dir;
    // This name would fail the check by file name, so only the setting can make it match.
    const QString renamed = dir.filePath(QStringLiteral("kestrun-19c"));
    QFile f(renamed);
    // The file exists but stays empty, so a match below cannot rest on its content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const app::ProcessFacts p{1, renamed, {renamed, "1", "2"}, env};
    // The same process is asked about three times: it is found when the setting names its program,
    // but not without a setting, and not when the setting names another file in the same folder.
    EXPECT_TRUE(runsJobOf(p, temp, 1, false, renamed));
    EXPECT_FALSE(runsJobOf(p, temp, 1, false, QString()));
    EXPECT_FALSE(runsJobOf(p, temp, 1, false, dir.filePath(QStringLiteral("kestrun"))));
}
