/*
 * Checks the copy's text helpers one by one, then whole copies against scripted connections that
 * answer from prepared results. The helpers clean the SELECT, add exclusion lists, fill
 * placeholders, word the progress and sum up errors. The whole runs go through one small harness
 * that holds the options, the hooks and both connections. Its repository connection logs
 * statements and transaction steps in one list, so a test can compare the exact order of begin,
 * purge, inserts, commits and rollbacks. Results must be scripted before the run, for the exact
 * SQL the copy will send.
 */
#include "FlyFixture.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include "app/mdFile.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace capture;

// Lines lose their indent and end in CRLF whichever break they came with; blank lines and lines
// holding only a comment go. Closing semicolons and slashes go too, even repeated as in ";;". A
// comment that shares its line with code stays.
TEST(OnTheFly, NormalisesTheCaptureSelect)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"  select a\r\n  from t\r\n where a = 1  ", "select a\r\nfrom t\r\nwhere a = 1"},
        {"select a\nfrom t;\n/\n\n", "select a\r\nfrom t"},
        {"\n-- head\nselect a, -- kept\n\n\n   -- gone\n\tfrom t\r/", "select a, -- kept\r\nfrom t"},
        {"select /* x */ a\r\n\r\n\r\n\r\nfrom t;;", "select /* x */ a\r\nfrom t"},
        {"select 1 from dual where a = b", "select 1 from dual where a = b"},
    };
    for (const auto& c : cases) EXPECT_EQ(normaliseFlySql(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // A statement must begin with SELECT, in either letter case. WITH is refused although it only
    // reads.
    const struct { const char* in; bool ok; } kinds[] = {
        {"select 1 from dual", true}, {"SELECT 1 FROM DUAL", true}, {"with x as (select 1 from dual) select * from x", false},
        {"insert into t select 1 from dual", false}, {"UPDATE t SET a = 1", false}, {"delete t", false}, {"merge into t", false}};
    for (const auto& k : kinds) {
        QString s = QString::fromUtf8(k.in);
        EXPECT_EQ(selectOnly(&s), k.ok) << k.in;
    }
}

// Only a WHERE of the outermost query counts, in either letter case. One inside parentheses, a
// literal, a quoted name, a comment or a longer word such as nowhere does not. A scan that ended
// q'[it's]' at its inner quote would open a new literal at the closing one and lose the real WHERE
// behind it.
TEST(OnTheFly, ExclusionListsFollowTheStatementsOwnWhere)
{
    const struct { const char* sql; bool where; } cases[] = {
        {"select a from t where a = 1", true},
        {"select a from t WHERE\r\na = 1", true},
        {"select a from (select b from u where b = 1) x", false},
        {"select 'where' from t", false},
        {"select a /* where */ from t -- where\r\n", false},
        {"select nowhere, where_x from t", false},
        {"select \"WHERE\" from t", false},
        // a quote inside Oracle's alternative quoting ends nothing
        {"select q'[it's]' note from t where a = 1", true},
        {"select nq'{it's (}' note from t where a = 1", true},
        {"select q'[it's where]' note from t", false},
    };
    for (const auto& c : cases) EXPECT_EQ(hasTopLevelWhere(QString::fromUtf8(c.sql)), c.where) << c.sql;
    // The statement's own WHERE after such a literal takes the list; no second WHERE is added.
    EXPECT_EQ(exclusionClause("select q'[it's]' note from t where a = 1", {"a1"}),
              "  and sql_id not in (\r\n    'a1'\r\n    )\r\n");

    // The clause must suit the statement even with no ids: a statement without its own WHERE gets
    // a neutral one, and one that has it gets nothing. The lists can then always begin with "and".
    EXPECT_EQ(exclusionClause("select a from t", {}), "where 1 = 1 \r\n");
    EXPECT_EQ(exclusionClause("select a from t where 1=1", {}), "");
    // A quote inside an id is doubled so that it does not end the literal.
    EXPECT_EQ(exclusionClause("select a from t where 1=1", {"a1", "b'2"}),
              "  and sql_id not in (\r\n    'a1','b''2'\r\n    )\r\n");

    QStringList ids;
    // 201 ids is one more than a list holds, so the clause has a list of 200 and a list of one.
    // Within a list the line breaks after eight ids, which puts 'id009' on the second line.
    for (int i = 1; i <= 201; ++i) ids << QStringLiteral("id%1").arg(i, 3, 10, QLatin1Char('0'));
    const QString c = exclusionClause("select a from t", ids);
    EXPECT_EQ(c.count("and sql_id not in ("), 2);
    EXPECT_TRUE(c.startsWith("where 1 = 1 \r\n  and sql_id not in (\r\n    'id001','id002','id003','id004','id005','id006','id007','id008',\r\n    'id009',"));
    EXPECT_TRUE(c.contains("'id199','id200'\r\n    )\r\n  and sql_id not in (\r\n        'id201'\r\n    )\r\n")) << qPrintable(c.right(200));
    EXPECT_EQ(filterCountText(10000), "\r\n** SQL_ID 필터 건수 : 10,000건");
}

// The step is a hundredth of the total, rounded with halves going to the even number, and at least
// 1. So 149 gives 1, 150 (1.5) gives 2, 250 (2.5) also gives 2 and 350 (3.5) gives 4.
TEST(OnTheFly, ProgressStepsAndTexts)
{
    const struct { qint64 total, step; } steps[] = {{1, 1}, {100, 1}, {149, 1}, {150, 2}, {250, 2}, {350, 4}, {1000, 10}};
    for (const auto& s : steps) EXPECT_EQ(progressStep(s.total), s.step) << s.total;
    // With a step of 1 the text counts rows; with a larger step it gives a percentage.
    EXPECT_EQ(progressText(7, 100, 1), "7 / 100건 진행중..");
    // Row 3 is no multiple of the step 2, so it has no text. Row 4 has one: 4 of 150 is 2.67,
    // shown as 3%.
    EXPECT_EQ(progressText(3, 150, 2), "");
    EXPECT_EQ(progressText(4, 150, 2), "3% 진행중..");
    EXPECT_EQ(progressText(6, 400, 2), "2% 진행중..");   // 1.5 rounds to the even 2
    EXPECT_EQ(progressText(6, 400, 4), "");
}

// Choices 0 to 3 carry fixed units and choice 4 reads the typed text, allowing spaces and
// thousands separators. A fraction is rounded, so 2.6 gives 3.
TEST(OnTheFly, CommitUnitAndBlockChoices)
{
    const struct { int choice; const char* typed; int unit; const char* msg; } cases[] = {
        {0, "", 10, ""}, {1, "", 100, ""}, {2, "", 1000, ""}, {3, "", 0, ""}, {4, " 10,000 ", 10000, ""},
        {4, "  ", -1, "Commit 단위를 입력해야 합니다."}, {4, "0", -1, "Commit 단위를 양의 정수로 입력해야 합니다."},
        {4, "-5", -1, "Commit 단위를 양의 정수로 입력해야 합니다."}, {4, "abc", -1, "Commit 단위를 양의 정수로 입력해야 합니다."},
        {4, "2.6", 3, ""}};
    for (const auto& c : cases) {
        int unit = -1;
        QString msg;
        EXPECT_EQ(commitUnitOf(c.choice, QString::fromUtf8(c.typed), &unit, &msg), *c.msg == 0) << c.typed;
        EXPECT_EQ(msg, QString::fromUtf8(c.msg)) << c.typed;
        // The -1 in the failing cases only fills the table; after a failure the unit is not
        // compared.
        if (*c.msg == 0) {
            EXPECT_EQ(unit, c.unit) << c.typed;
        }
    }
    EXPECT_EQ(blockRowsOf(3, ""), 5000);
    EXPECT_EQ(blockRowsOf(4, ""), 0);
    EXPECT_EQ(blockRowsOf(5, "1,500"), 1500);
    // Unreadable text falls back to 200 rows here, whereas the commit unit refuses it with a
    // message.
    EXPECT_EQ(blockRowsOf(5, "x"), 200);
}

TEST(OnTheFly, InsertStatementsAndErrorSummary)
{
    // A column name serves as its placeholder where it can. COUNT(*) cannot, so its position, 3,
    // stands in for it.
    EXPECT_EQ(flyInsertSql("QXM.TMP$SQL", {"SQL_ID", "PLAN_HASH_VALUE", "COUNT(*)"}),
              "INSERT INTO QXM.TMP$SQL VALUES(:SQL_ID, :PLAN_HASH_VALUE, :3)");
    EXPECT_EQ(flyInsertSqlWithColumns("QXM.T", {"SQL_ID", "PLAN_HASH_VALUE"}),
              "INSERT INTO QXM.T (SQL_ID, PLAN_HASH_VALUE) \r\nVALUES(?, ?)");
    EXPECT_EQ(flyInsertSqlWithColumns("QXM.T", {"A"}), "INSERT INTO QXM.T (A) \r\nVALUES(?)");

    QString err;
    // The last argument is true only while the text is empty, so the insert statement is written
    // once, under the first failure.
    for (int i = 1; i <= 3; ++i) err += errorLine(i, "ORA-1: same", "INS", err.isEmpty());
    err += errorLine(4, "ORA-2: other", "INS", false);
    EXPECT_TRUE(err.startsWith("Insert: 1> ORA-1: same\r\nINS\r\n\r\nInsert: 2> ORA-1: same\r\n"));
    // Failures are grouped by message, without the row number, in the order each message first
    // appeared.
    EXPECT_EQ(errorSummary(err), "ORA-1: same :: 3 건\r\nORA-2: other :: 1 건\r\n");

    QString many;
    // Eleven different messages are more than the summary lists. The first nine get a line each,
    // and the last line counts the other two failures together.
    for (int i = 1; i <= 11; ++i) many += errorLine(i, QStringLiteral("E%1").arg(i), "INS", many.isEmpty());
    const QString s = errorSummary(many);
    EXPECT_TRUE(s.startsWith("E1 :: 1 건\r\n"));
    EXPECT_TRUE(s.contains("E9 :: 1 건\r\n"));
    EXPECT_FALSE(s.contains("E10"));
    EXPECT_TRUE(s.endsWith("기타 에러 :: 2 건\r\n"));
}

namespace {

// Holds all that one scripted copy needs. The hooks capture this object's address, so an instance
// must not be copied or moved: the copy's hooks would still act on the original.
struct FlyRun {
    test::ScopedGlobals g;
    test::MessageTrap trap;
    std::shared_ptr<LoggedConnection> rep = std::make_shared<LoggedConnection>();
    std::shared_ptr<test::ScriptedConnection> src = std::make_shared<test::ScriptedConnection>();
    FlyOptions o;
    FlyHooks h;
    QStringList panel1;
    int stopAfterCalls = -1;
    QString opened;

    FlyRun()
    {
        o.kind = "SQL";
        o.owner = "QXM";
        o.table = "TMP$SQL";
        o.statement = "select A, B from S";
        // One row to a block makes the copy check for a stop after each row, so tests can name the
        // exact row.
        o.blockRows = 1;
        h.openSource = [this](QString*) { return std::static_pointer_cast<db::Connection>(src); };
        // Keeps only the non-empty texts of panel 1, since clearing the panel would upset the
        // counts.
        h.status = [this](int p, const QString& t) { if (p == 1 && !t.isEmpty()) panel1 << t; };
        // Counts down and says yes once: 0 on the first call, 1 on the second. After that the
        // counter is -1, which is also its starting value and means no stop.
        h.stopAsked = [this] { return stopAfterCalls >= 0 && stopAfterCalls-- == 0; };
        h.events = [] {};
        h.openErrorFile = [this](const QString& p) { opened = p; };
    }
    // The rows are tied to the statement as it reads at this call. If a test changes the statement
    // later, or turns on the filter, the copy sends different SQL and needs its own script.
    void sourceRows(int n)
    {
        QList<QStringList> rows;
        for (int i = 1; i <= n; ++i) rows << QStringList{QString::number(i), QStringLiteral("b%1").arg(i)};
        src->on(o.statement).rows({"A", "B"}, rows);
    }
    FlyResult go() { return FlyCopy(rep, o, h).run(); }
    // Shortens each INSERT to "I" and leaves the rest as logged, so an expected order can be
    // written as a short list.
    QStringList inserts(const QStringList& log) const
    {
        QStringList out;
        for (const QString& s : log) out << (s.startsWith("INSERT") ? QStringLiteral("I") : s);
        return out;
    }
};

}

// Purge, 25 rows, a commit unit of 10 and blocks of 4, which do not divide the unit evenly. The
// purge shares a transaction with the first ten rows.
TEST(OnTheFly, CommitPointsAndTheEndingsStatementOrder)
{
    FlyRun r;
    r.sourceRows(25);
    r.o.commitUnit = 10;
    r.o.blockRows = 4;
    r.o.purge = true;
    const FlyResult res = r.go();
    EXPECT_TRUE(res.finished);
    EXPECT_FALSE(res.stopped);
    QStringList want{"<begin>", "delete from QXM.TMP$SQL"};
    // Blocks of 4 stop at each commit point: 4 4 2 | 4 4 2 | 4 1
    for (int i = 0; i < 25; ++i) {
        want << "I";
        // The index counts from 0, so 9 and 19 are the 10th and 20th rows. A new transaction must
        // begin right after each of these commits, or the rows that follow could not be rolled
        // back.
        if (i == 9 || i == 19) want << "<commit>" << "<begin>";
    }
    want << "<commit>";
    EXPECT_EQ(r.inserts(r.rep->log), want);
    // The connection's own statement list leaves out the transaction marks, so the purge is at 0
    // and the first insert at 1.
    EXPECT_EQ(r.rep->statements().first().sql, "delete from QXM.TMP$SQL");
    EXPECT_EQ(r.rep->statements()[1].sql, "INSERT INTO QXM.TMP$SQL VALUES(:A, :B)");
    EXPECT_EQ(r.rep->statements()[1].params.value(1).value.toString(), "b1");
    EXPECT_EQ(r.trap.texts.first(), "TMP$SQL 테이블에 대한 Data Purge 및 INSERT 작업을 수행하시겠습니까?");
    EXPECT_EQ(r.trap.last(), "SQL:: 총 25건 진행이 완료되었습니다. (에러건수 : 0건)");
    EXPECT_EQ(r.panel1.last(), "100% 진행완료.");
    EXPECT_EQ(res.panels[1], "On ther fly Capture 작업이 완료되었습니다. (총 25건 진행)");
    EXPECT_EQ(res.out, "\r\nOn ther fly Capture 작업이 완료되었습니다. (총 25건 진행)\r\n\r\n***** 수행 SQL *******\r\n\r\nselect A, B from S");
}

TEST(OnTheFly, EndingsBeforeTheCopy)
{
    {   // answer No: nothing sent but the statement shown
        // Checking both logs shows that the question comes before anything reaches either
        // database.
        FlyRun r;
        r.sourceRows(3);
        r.trap.answers = {app::MsgAnswer::No};
        const FlyResult res = r.go();
        EXPECT_TRUE(res.stopped && res.answeredNo);
        EXPECT_TRUE(r.rep->log.isEmpty());
        EXPECT_TRUE(r.src->statements().isEmpty());
        EXPECT_EQ(res.out, "\r\n***** 수행 SQL *******\r\n\r\nselect A, B from S");
    }
    {   // the source gives no rows: the purge goes back
        FlyRun r;
        // An empty result is not a failure: noRows is set and stopped is not. The purge runs
        // before the source query, so it has to be rolled back here as well.
        r.src->on(r.o.statement).rows({"A"}, {});
        r.o.purge = true;
        const FlyResult res = r.go();
        EXPECT_FALSE(res.stopped);
        EXPECT_TRUE(res.noRows);
        EXPECT_EQ(r.rep->log, QStringList({"<begin>", "delete from QXM.TMP$SQL", "<rollback>"}));
        EXPECT_EQ(r.trap.last(), "SQL:: Source DB에 대상 건수가 없습니다.");
    }
    {   // the source query fails
        FlyRun r;
        // The log is the same as for an empty result; only the stopped flag and the message tell
        // the two apart.
        r.src->on(r.o.statement).error(942, "ORA-00942: table or view does not exist");
        r.o.purge = true;
        const FlyResult res = r.go();
        EXPECT_TRUE(res.stopped);
        EXPECT_EQ(r.rep->log, QStringList({"<begin>", "delete from QXM.TMP$SQL", "<rollback>"}));
        EXPECT_EQ(r.trap.last(), "SQL:: Source DB에서 Capture SQL 수행중 에러가 발생하였습니다.\r\nORA-00942: table or view does not exist");
    }
    {   // the purge fails
        FlyRun r;
        r.sourceRows(2);
        r.o.purge = true;
        // The rollback is sent even though the delete failed, because the transaction begun before
        // it is still open.
        r.rep->on("delete from QXM.TMP$SQL").error(1031, "ORA-01031: insufficient privileges");
        EXPECT_TRUE(r.go().stopped);
        EXPECT_EQ(r.rep->log, QStringList({"<begin>", "delete from QXM.TMP$SQL", "<rollback>"}));
        EXPECT_EQ(r.trap.last(), "SQL:: QXM.TMP$SQL 테이블에 대한 \r\nData Purge(delete) 작업중 에러가 발생하였습니다.\r\nORA-01031: insufficient privileges");
    }
    {   // the source does not open
        FlyRun r;
        r.h.openSource = [](QString* e) { *e = "ORA-12154: TNS:could not resolve"; return db::ConnectionPtr(); };
        EXPECT_TRUE(r.go().stopped);
        // An empty log shows that the source is opened before the repository transaction begins.
        EXPECT_TRUE(r.rep->log.isEmpty());
        EXPECT_EQ(r.trap.last(), "Source DB에 연결중 에러가 발생하였습니다.\r\nORA-12154: TNS:could not resolve");
    }
    {   // no repository connection: a message, nothing sent
        FlyRun r;
        r.sourceRows(2);
        const FlyResult res = FlyCopy(nullptr, r.o, r.h).run();
        EXPECT_TRUE(res.stopped);
        EXPECT_TRUE(r.src->statements().isEmpty());
        // A single message means the start question was not asked either.
        EXPECT_EQ(r.trap.texts.size(), 1);
    }
    {   // the filter table cannot be read
        FlyRun r;
        r.o.filterOn = true;
        r.o.filterTable = "QXM$NOTIN";
        // The script must match the filter query to the letter, including its limit of 10,000 ids.
        r.rep->on("SELECT SQL_ID FROM QXM$NOTIN WHERE ROWNUM <= 10000").error(942, "ORA-00942: table or view does not exist");
        EXPECT_TRUE(r.go().stopped);
        EXPECT_EQ(r.trap.last(), "SQL:: SQL_ID 필터 테이블(QXM$NOTIN에 대한 조회 작업중 에러가 발생하였습니다.\r\nORA-00942: table or view does not exist");
    }
    {   // script only: the statement with its lists, nothing asked or sent
        FlyRun r;
        r.o.filterOn = true;
        r.o.filterTable = "QXM$NOTIN";
        r.o.scriptOnly = true;
        // The filter table is read even for a script, since the ids are part of the text shown.
        // The statement has no WHERE, so the neutral one comes before the list.
        r.rep->on("SELECT SQL_ID FROM QXM$NOTIN WHERE ROWNUM <= 10000").rows({"SQL_ID"}, {{"x1"}});
        const FlyResult res = r.go();
        EXPECT_TRUE(res.scriptOnlyShown);
        EXPECT_FALSE(res.stopped);
        EXPECT_TRUE(r.trap.texts.isEmpty());
        EXPECT_EQ(res.out, "\r\n***** 수행 SQL *******\r\n\r\nselect A, B from S\r\nwhere 1 = 1 \r\n  and sql_id not in (\r\n    'x1'\r\n    )\r\n");
    }
}

// Yes and No must each end the transaction exactly once, with the rows sent so far kept or
// dropped. Cancel must leave no trace in the log.
TEST(OnTheFly, StopCommitsOrRollsBackAndCancelGoesOn)
{
    const struct { app::MsgAnswer answer; const char* end; const char* panel; } cases[] = {
        {app::MsgAnswer::Yes, "<commit>", "commit후 작업이 중지되었습니다."},
        {app::MsgAnswer::No, "<rollback>", "rollback후 작업이 중지되었습니다."}};
    for (const auto& c : cases) {
        FlyRun r;
        r.sourceRows(5);
        r.stopAfterCalls = 1;   // asked after the second row
        // The first answer is for the start question, the second for the stop question.
        r.trap.answers = {app::MsgAnswer::Yes, c.answer};
        const FlyResult res = r.go();
        EXPECT_TRUE(res.stopped);
        EXPECT_EQ(r.inserts(r.rep->log), QStringList({"<begin>", "I", "I", c.end}));
        EXPECT_EQ(res.panels[0], QString::fromUtf8(c.panel));
        EXPECT_EQ(res.panels[1], "");
        EXPECT_EQ(r.trap.texts[1], "SQL:: 작업을 commit후 중단하시겠습니까? (예)\r\n작업을 rollback후 중단하시겠습니까? (아니오)\r\n작업을 계속하시겠습니까? (취소)");
    }
    FlyRun r;
    r.sourceRows(3);
    // The stop is asked for once, after the first row. After Cancel the other two rows follow in
    // the same transaction, with one commit at the end.
    r.stopAfterCalls = 0;
    r.trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Cancel};
    EXPECT_TRUE(r.go().finished);
    EXPECT_EQ(r.inserts(r.rep->log), QStringList({"<begin>", "I", "I", "I", "<commit>"}));
}

// Texts come once per row or step, but at most once per block. With 149 rows in blocks of 7 that
// makes 22 texts. For 350 rows the step is 4 and the last multiple is 348, so the last text says
// 99%, even when a block ends at row 350.
TEST(OnTheFly, ProgressShownPerRowOrPerStepWhateverTheBlock)
{
    const struct { int rows, block; const char *first, *second, *last; int count; } cases[] = {
        {100, 1, "1 / 100건 진행중..", "2 / 100건 진행중..", "100 / 100건 진행중..", 100},
        {149, 1, "1 / 149건 진행중..", "2 / 149건 진행중..", "149 / 149건 진행중..", 149},
        {149, 7, "7 / 149건 진행중..", "14 / 149건 진행중..", "149 / 149건 진행중..", 22},
        {150, 1, "1% 진행중..", "3% 진행중..", "100% 진행중..", 75},
        {250, 1, "1% 진행중..", "2% 진행중..", "100% 진행중..", 125},
        {350, 1, "1% 진행중..", "2% 진행중..", "99% 진행중..", 87},
        {350, 8, "2% 진행중..", "5% 진행중..", "99% 진행중..", 44},
    };
    for (const auto& c : cases) {
        FlyRun r;
        r.sourceRows(c.rows);
        r.o.blockRows = c.block;
        ASSERT_TRUE(r.go().finished);
        // The closing text is taken off first so that the count below covers progress texts only.
        ASSERT_EQ(r.panel1.takeLast(), "100% 진행완료.");
        ASSERT_GE(r.panel1.size(), 2);
        EXPECT_EQ(r.panel1[0], QString::fromUtf8(c.first)) << c.rows << "/" << c.block;
        EXPECT_EQ(r.panel1[1], QString::fromUtf8(c.second)) << c.rows << "/" << c.block;
        EXPECT_EQ(r.panel1.last(), QString::fromUtf8(c.last)) << c.rows << "/" << c.block;
        EXPECT_EQ(r.panel1.size(), c.count) << c.rows << "/" << c.block;
    }
}

// Blocks of two must not hide a single failure: each failed row keeps its own number, and a good
// row beside a failed one still goes in.
TEST(OnTheFly, FailedRowsGoToTheSummaryAndTheErrorFile)
{
    FlyRun r;
    r.sourceRows(5);
    r.o.blockRows = 2;
    // Each of these entries answers one INSERT, in the order added, so rows 1, 3, 4 and 5 fail and
    // row 2 succeeds.
    r.rep->onPattern("^INSERT").once().error(1, "ORA-00001: unique constraint (QXM.PK) violated");
    r.rep->onPattern("^INSERT").once();
    r.rep->onPattern("^INSERT").once().error(1, "ORA-00001: unique constraint (QXM.PK) violated");
    r.rep->onPattern("^INSERT").once().error(1400, "ORA-01400: cannot insert NULL");
    r.rep->onPattern("^INSERT").once().error(1, "ORA-00001: unique constraint (QXM.PK) violated");
    const FlyResult res = r.go();
    ASSERT_TRUE(res.finished);
    EXPECT_EQ(res.errors, 4);
    EXPECT_EQ(r.trap.last(), "SQL:: 총 5건 진행이 완료되었습니다. (에러건수 : 4건)");
    const QString ins = "INSERT INTO QXM.TMP$SQL VALUES(:A, :B)";
    // Only the first line carries the insert statement. The result, the error file and the summary
    // all draw on this one text.
    const QString detail = "Insert: 1> ORA-00001: unique constraint (QXM.PK) violated\r\n" + ins + "\r\n\r\n"
                           "Insert: 3> ORA-00001: unique constraint (QXM.PK) violated\r\n"
                           "Insert: 4> ORA-01400: cannot insert NULL\r\n"
                           "Insert: 5> ORA-00001: unique constraint (QXM.PK) violated\r\n";
    EXPECT_EQ(res.errorText, detail);
    EXPECT_EQ(res.summary, "ORA-00001: unique constraint (QXM.PK) violated :: 3 건\r\nORA-01400: cannot insert NULL :: 1 건\r\n");
    const QString path = QDir(r.g.g().gv_LogDir).filePath("ErrDetail.SQL");
    EXPECT_EQ(r.opened, path);
    EXPECT_EQ(mdFile::f_ReadFile(path), detail);
    EXPECT_EQ(res.out, "\r\nSQL:: 총 5건 진행이 완료되었습니다. (에러건수 : 4건)\r\n\r\n*** [ 에러 요약 ] ***\r\n\r\n" + res.summary
                           + "\r\n\r\n*** [ 수행 SQL ] ***\r\n\r\nselect A, B from S\r\n\r\n-- " + ins + "\r\n");
}

// A batch asks one question that covers all its tables, when the kind is "SQL". The second run,
// with the kind "SQL_BIND", starts without asking.
TEST(OnTheFly, BatchAsksOnlyForItsFirstTarget)
{
    FlyRun r;
    r.sourceRows(1);
    r.o.batch = true;
    r.o.filterOn = true;
    r.o.filterTable = "QXM$NOTIN";
    r.rep->on("SELECT SQL_ID FROM QXM$NOTIN WHERE ROWNUM <= 10000").rows({"SQL_ID"}, {});
    // The filter is on but lists no ids, so the copy still adds the neutral WHERE. The rows
    // scripted for the plain statement would not match, and this longer one needs its own.
    r.src->on("select A, B from S\r\nwhere 1 = 1 \r\n").rows({"A", "B"}, {{"1", "2"}});
    r.go();
    EXPECT_EQ(r.trap.texts.first(), "(SQL/BIND/PLAN) 테이블들에 대한...\r\n\r\n배치 INSERT 작업을 수행하시겠습니까?\r\n** SQL_ID 필터 건수 : 0건");
    FlyRun r2;
    r2.sourceRows(1);
    r2.o.batch = true;
    r2.o.kind = "SQL_BIND";
    r2.go();
    EXPECT_EQ(r2.trap.texts.size(), 1);   // the final message only
}

// The capture SELECT's placeholders: literals quoted, each filled over the template only.
TEST(OnTheFly, PlaceholdersFillTheTemplateOnly)
{
    // The values come in the order project, task, TASKGB, EXECVAL, user, SNAP_DT, so the last two
    // are swapped against the template.
    const QString tpl = "select '[PRJVAL]', '[TASKVAL]', replace('[TASKGB]','-',''), '[EXECVAL]', '[SNAP_DT]' from [user].t";
    // Values are trimmed and upper-cased, except that the last keeps its case, as x'y shows, and
    // quotes are doubled. A value that looks like a placeholder must stay as text: "[user]" ends
    // up as '[USER]', not as the owner QXM. Replacing one placeholder after another over the whole
    // string would break this.
    const struct { FlyValues v; const char* out; } cases[] = {
        {{"PRJ'X", "t", "as-is", "e", "qxm", "250114"},
         "select 'PRJ''X', 'T', replace('AS-IS','-',''), 'E', '250114' from QXM.t"},
        {{"[user]", "[PRJVAL]", "AS-IS", "[snap_dt]", "qxm", "[EXECVAL]"},
         "select '[USER]', '[PRJVAL]', replace('AS-IS','-',''), '[SNAP_DT]', '[EXECVAL]' from QXM.t"},
        {{" p ", "t", "TO-BE", "e", " [user] ", "x'y"},
         "select 'P', 'T', replace('TO-BE','-',''), 'E', 'x''y' from [USER].t"},
        {{"a;b", "{t}", "AS-IS", "e!@!", "o", "::"},
         "select 'A;B', '{T}', replace('AS-IS','-',''), 'E!@!', '::' from O.t"},
    };
    for (const auto& c : cases) EXPECT_EQ(fillFlyPlaceholders(tpl, c.v), QString::fromUtf8(c.out)) << c.out;
    // Placeholders in any letter case, every occurrence
    EXPECT_EQ(fillFlyPlaceholders("[prjval][PrjVal] [USER]", {"p", "", "", "", "u", ""}), "PP U");
}
