/*
 * Runs whole copies over real ODBC connections to SQLite files, so the insert text, the
 * transactions and the stored values are checked on rows read back from a table. The fixture
 * builds a source and a repository, and its source hook gives each copy a fresh connection to the
 * source file. A test loads source rows, adjusts the options, runs the copy and reads the target
 * through the shared repository connection. Answers to message boxes are queued before the run and
 * are used up in the order the questions come.
 */
#include "capture/OnTheFly.h"
#include "db/OdbcConnection.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include "app/mdFile.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace capture;

namespace {

// Two SQLite databases: the source, and the repository attached under the target owner's name to the
// repository connection, so QXM.TMP$SQL resolves as it does in Oracle.
class FlyOdbc : public ::testing::Test {
protected:
    // The repository hook stays unset here, so a copy writes through rep itself unless a test sets
    // that hook.
    void SetUp() override
    {
        src = openDb("src.db");
        ASSERT_TRUE(src->execute("CREATE TABLE S (SQL_ID VARCHAR(13), PHV NUMERIC(12), SNAP DATE, BODY TEXT, RAWV BLOB)"));
        rep = openDb("work.db");
        ASSERT_TRUE(rep->execute(QStringLiteral("ATTACH DATABASE '%1' AS QXM").arg(g.path("rep.db"))))
            << qPrintable(rep->errDescription());
        // The CHECK lets one chosen source row fail while its neighbours go in. The default on
        // EXTRA tells two cases apart on reading back: 'x' means the copy supplied the column,
        // 'dflt' means the insert left it out.
        ASSERT_TRUE(rep->execute("CREATE TABLE QXM.TMP$SQL (SQL_ID VARCHAR(13) CHECK (SQL_ID <> 'bad'), PHV NUMERIC(12), "
                                 "SNAP DATE, BODY TEXT, RAWV VARCHAR(100), EXTRA VARCHAR(10) DEFAULT 'dflt')"));
        // ROWNUM is an ordinary column here because SQLite has no such pseudocolumn. A filter
        // query limited by ROWNUM then works on the numbers a test stores.
        ASSERT_TRUE(rep->execute("CREATE TABLE QXM.QXM$NOTIN (SQL_ID VARCHAR(13), ROWNUM INTEGER)"));
        o.kind = "SQL";
        o.owner = "QXM";
        o.table = "TMP$SQL";
        o.statement = "select SQL_ID, PHV, SNAP, BODY, RAWV, 'x' AS EXTRA from S";
        o.blockRows = 3;
        h.openSource = [this](QString* e) {
            auto c = openDb("src.db");
            if (!c) *e = "open failed";
            return c;
        };
        h.events = [] {};
        h.openErrorFile = [](const QString&) {};
    }
    std::shared_ptr<db::OdbcConnection> openDb(const QString& name)
    {
        auto c = std::make_shared<db::OdbcConnection>();
        if (!c->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(g.path(name)))) return nullptr;
        return c;
    }
    // The day is 1 + i % 9, which stays between 1 and 9, so the literal 0 before it gives two
    // digits: row 1 is dated 2024-03-02 and row 9 2024-03-01. One transaction spares SQLite a
    // commit for each row.
    void sourceRows(int n, int from = 1)
    {
        src->beginTrans();
        for (int i = from; i < from + n; ++i)
            src->execute(QStringLiteral("INSERT INTO S VALUES ('id%1', %1, '2024-03-0%2 10:11:12', 'text %1', x'0AFF')")
                             .arg(i).arg(1 + i % 9));
        src->commitTrans();
    }
    // Sorting by PHV makes the list indexes predictable, and a NULL shows as nothing between two
    // bars. A query that fails gives an empty list, the same as an empty table.
    QStringList target(const QString& cols = "SQL_ID, PHV, SNAP, BODY, RAWV, EXTRA")
    {
        QStringList out;
        auto rs = rep->execute("SELECT " + cols + " FROM QXM.TMP$SQL ORDER BY PHV");
        for (; rs && !rs->eof(); rs->moveNext()) {
            QStringList row;
            for (int j = 0; j < rs->fieldCount(); ++j) row << rs->value(j);
            out << row.join("|");
        }
        return out;
    }
    FlyResult go() { return FlyCopy(rep, o, h).run(); }

    test::ScopedGlobals g;
    test::MessageTrap trap;
    std::shared_ptr<db::OdbcConnection> src, rep;
    FlyOptions o;
    FlyHooks h;
};

}

// Row 5 breaks the target's CHECK, in the middle of the second block of three (rows 4 to 6). Rows
// 4 and 6 must still arrive, so six of the seven are stored.
TEST_F(FlyOdbc, CopiesWithoutAColumnListAndKeepsGoingPastAFailedRow)
{
    sourceRows(7);
    src->execute("UPDATE S SET SQL_ID = 'bad' WHERE PHV = 5");
    src->execute("UPDATE S SET BODY = NULL WHERE PHV = 6");
    o.commitUnit = 2;
    const FlyResult res = go();
    ASSERT_TRUE(res.finished) << qPrintable(trap.texts.join(" / "));
    EXPECT_EQ(res.errors, 1);
    EXPECT_EQ(res.insertSql, "INSERT INTO QXM.TMP$SQL VALUES(:SQL_ID, :PHV, :SNAP, :BODY, :RAWV, :EXTRA)");
    const QStringList t = target();
    ASSERT_EQ(t.size(), 6);
    EXPECT_EQ(t[0], "id1|1|2024-03-02 10:11:12.000|text 1|0AFF|x");
    // Index 4 holds row 6 because row 5 is missing. The empty field between the bars is its NULL
    // body.
    EXPECT_EQ(t[4], "id6|6|2024-03-07 10:11:12.000||0AFF|x");
    // The number is the row's position in the whole source, not its position in the block.
    EXPECT_TRUE(res.errorText.startsWith("Insert: 5> ")) << qPrintable(res.errorText);
    EXPECT_EQ(mdFile::f_ReadFile(QDir(g.g().gv_LogDir).filePath("ErrDetail.SQL")), res.errorText);
    EXPECT_EQ(trap.last(), "SQL:: 총 7건 진행이 완료되었습니다. (에러건수 : 1건)");
}

// The column list follows the order of the SELECT, here PHV before SQL_ID, and each value must
// still land in its own column. Columns the SELECT leaves out stay NULL or take their default, so
// EXTRA reads 'dflt'.
TEST_F(FlyOdbc, SingleTargetInsertNamesItsColumns)
{
    sourceRows(2);
    o.statement = "select PHV, SQL_ID from S";
    o.withColumns = true;
    const FlyResult res = go();
    ASSERT_TRUE(res.finished);
    EXPECT_EQ(res.insertSql, "INSERT INTO QXM.TMP$SQL (PHV, SQL_ID) \r\nVALUES(?, ?)");
    EXPECT_EQ(target(), QStringList({"id1|1||||dflt", "id2|2||||dflt"}));
}

TEST_F(FlyOdbc, StopWithYesKeepsWithNoDropsTheRowsSinceTheLastCommit)
{
    const struct { app::MsgAnswer answer; int rows; } cases[] = {{app::MsgAnswer::Yes, 6}, {app::MsgAnswer::No, 0}};
    sourceRows(10);
    for (const auto& c : cases) {
        rep->execute("DELETE FROM QXM.TMP$SQL");
        // The answers go to the start question, the first stop question and the second one. With
        // blocks of three, Cancel comes after row 3 and the last answer after row 6, so Yes keeps
        // 6 rows and No leaves 0.
        trap.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Cancel, c.answer};
        int asked = 0;
        // The condition holds from the first call on, so the stop question returns after Cancel.
        h.stopAsked = [&asked] { return ++asked >= 1; };
        const FlyResult res = go();
        EXPECT_TRUE(res.stopped);
        EXPECT_EQ(target().size(), c.rows);
    }
}

TEST_F(FlyOdbc, PurgeGoesBackWhenTheSourceFailsAndExclusionTakesTenThousand)
{
    sourceRows(3);
    ASSERT_TRUE(rep->execute("INSERT INTO QXM.TMP$SQL (SQL_ID, PHV) VALUES ('old', 0)"));
    o.purge = true;
    o.statement = "select * from NO_SUCH_TABLE";
    // The delete has already run when the source query fails, so finding 'old' afterwards shows
    // that it was rolled back.
    EXPECT_TRUE(go().stopped);
    EXPECT_EQ(target("SQL_ID"), QStringList({"old"}));

    // 10,001 listed ids: the first 10,000 are excluded, the last one is not.
    rep->beginTrans();
    // Numbers 1 to 10000 list id11 to id10010, which match no source row. Only number 10001 names
    // a real one, id2, so id2 would be missing from the target if the limit let one more id
    // through.
    for (int i = 1; i <= 10001; ++i)
        rep->execute(QStringLiteral("INSERT INTO QXM.QXM$NOTIN VALUES ('id%1', %2)").arg(i == 10001 ? 2 : i + 10).arg(i));
    // The list must be committed before the copy starts, since a copy on the shared connection
    // refuses to run while a transaction is open there.
    rep->commitTrans();
    o.filterOn = true;
    o.filterTable = "QXM.QXM$NOTIN";
    o.statement = "select SQL_ID, PHV, SNAP, BODY, RAWV, 'x' AS EXTRA from S";
    const FlyResult res = go();
    ASSERT_TRUE(res.finished) << qPrintable(trap.texts.join(" / "));
    EXPECT_TRUE(trap.texts.contains("TMP$SQL 테이블에 대한 Data Purge 및 INSERT 작업을 수행하시겠습니까?\r\n** SQL_ID 필터 건수 : 10,000건"));
    // 10,000 ids at 200 to a list make 50 lists.
    EXPECT_EQ(res.statement.count("and sql_id not in ("), 50);
    EXPECT_EQ(target("SQL_ID"), QStringList({"id1", "id2", "id3"}));   // "old" purged; id2 listed only as the 10,001st
}

// What another window sends on the shared repository connection while a copy runs between two blocks
// (the project manager's COMMIT or ROLLBACK) cannot take the copy's rows: the copy writes through a
// repository connection of its own, and its final count is what was committed.
TEST_F(FlyOdbc, AnotherWindowsRollbackDuringACopyLosesNoRow)
{
    sourceRows(500);
    o.blockRows = 20;
    o.commitUnit = 100;
    std::shared_ptr<db::OdbcConnection> own;
    // SQLite attaches a database for one connection only, so the new connection needs its own
    // ATTACH before QXM resolves. Keeping the pointer in own lets the test see, after the run,
    // whether the copy closed it.
    h.openRepository = [this, &own](QString* e) -> db::ConnectionPtr {
        own = openDb("work.db");
        if (!own || !own->execute(QStringLiteral("ATTACH DATABASE '%1' AS QXM").arg(g.path("rep.db")))) {
            *e = "open failed";
            return nullptr;
        }
        return own;
    };
    const struct { const char* name; std::function<void()> interfere; } cases[] = {
        {"ROLLBACK statement", [this] { rep->execute("ROLLBACK"); }},
        {"COMMIT statement", [this] { rep->execute("COMMIT"); }},
        {"the connection's rollback", [this] { rep->rollbackTrans(); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(rep->execute("DELETE FROM QXM.TMP$SQL"));
        trap.texts.clear();
        int turns = 0;
        h.events = [&] {
            // The seventh turn falls inside the run, and the check on turns below proves it was
            // reached. Without that check a copy with fewer turns would pass with no interference
            // at all.
            if (++turns == 7) c.interfere();
        };
        const FlyResult res = go();
        ASSERT_TRUE(res.finished) << c.name << ": " << qPrintable(trap.texts.join(" / "));
        EXPECT_GE(turns, 7) << c.name;
        EXPECT_EQ(res.errors, 0) << c.name;
        EXPECT_EQ(target("SQL_ID").size(), 500) << c.name;
        EXPECT_EQ(trap.last(), "SQL:: 총 500건 진행이 완료되었습니다. (에러건수 : 0건)") << c.name;
        ASSERT_TRUE(own) << c.name;
        EXPECT_FALSE(own->isOpen()) << c.name;   // closed at the copy's end
        EXPECT_FALSE(rep->inTransaction()) << c.name;
    }
}

// Without a connection of its own the copy writes on the shared one, and not while another window's
// transaction is open there.
TEST_F(FlyOdbc, ACopyOnTheSharedConnectionWaitsForAnotherWindowsTransaction)
{
    // No repository hook is set, so the copy has only the shared connection to write on.
    sourceRows(3);
    ASSERT_TRUE(rep->beginTrans());   // another window's
    const FlyResult res = go();
    EXPECT_TRUE(res.stopped);
    EXPECT_FALSE(res.finished);
    EXPECT_EQ(trap.last(), QString::fromUtf8("SQL:: Repository DB에서 다른 작업(트랜잭션)이 진행 중입니다.\r\n작업이 끝난 후 다시 시도하십시오."));
    EXPECT_TRUE(rep->inTransaction());   // left as it was
    ASSERT_TRUE(rep->rollbackTrans());
    // Rolling back and finding the target empty does not by itself prove that nothing was written,
    // so the checks on the result and on the open transaction come first.
    EXPECT_TRUE(target().isEmpty());
}
