/*
 * Exercises a connection double that answers SQL from a script, so that database code can be
 * tested without a server. Answers are registered first, by exact text or by pattern; execute
 * gives them at once, while executeAsync holds state 5 for a while and shows its result or error
 * at the end. Refused calls report the error numbers and texts that callers look for.
 */
#include "ScriptedConnection.h"
#include "db/OdbcConnection.h"
#include "QtPrint.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(ScriptedConnection, AnswersRecordsAndRunsAsync)
{
    test::ScriptedConnection cn;
    cn.on("SELECT 1 FROM DUAL").rows({"X"}, {{"1"}});
    cn.onPattern("^DELETE").affected(3);
    cn.on("BAD").error(942, "ORA-00942: table or view does not exist");

    auto rs = cn.execute("SELECT 1 FROM DUAL");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(0), QStringLiteral("1"));
    qint64 n = 0;
    cn.execute("DELETE FROM T", {}, &n);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(cn.execute("BAD"));
    EXPECT_EQ(cn.errNumber(), 942);

    cn.stayExecutingFor(3);
    ASSERT_TRUE(cn.executeAsync("SELECT 1 FROM DUAL"));
    EXPECT_EQ(cn.state(), 5);
    EXPECT_FALSE(cn.executeAsync("SELECT 1 FROM DUAL"));   // refused while busy
    int turns = 0;
    // Events are processed so that the state can move on; the limit of 100 turns keeps a stuck
    // statement from hanging the test.
    while (cn.state() == 5 && turns < 100) { QCoreApplication::processEvents(); ++turns; }
    EXPECT_EQ(cn.state(), 1);
    ASSERT_TRUE(cn.result());
    EXPECT_EQ(cn.result()->recordCount(), 1);
    // Five calls were made, yet four texts are listed: the one refused while busy is left out.
    EXPECT_EQ(cn.sqlTexts(), QStringList({"SELECT 1 FROM DUAL", "DELETE FROM T", "BAD", "SELECT 1 FROM DUAL"}));
}

TEST(ScriptedConnection, ARollbackKeepsTheErrorThatCausedIt)
{
    test::ScriptedConnection cn;
    cn.on("INSERT BAD").error(12899, "ORA-12899: value too large for column");
    ASSERT_TRUE(cn.beginTrans());
    EXPECT_FALSE(cn.execute("INSERT BAD"));
    ASSERT_TRUE(cn.rollbackTrans());
    // The rollback succeeds and must still leave 12899 readable, so that a caller can report the
    // error after rolling back.
    EXPECT_EQ(cn.errNumber(), 12899);
    EXPECT_EQ(cn.errDescription(), "ORA-12899: value too large for column");
}

TEST(ScriptedConnection, KeepsTheConnectionTextWithoutThePassword)
{
    test::ScriptedConnection cn;
    // The quoted password holds a semicolon; cutting at the first one would leave its second half
    // in the kept text.
    cn.open("Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=\"ti;ger\"");
    EXPECT_EQ(cn.connectionString(), QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=****"));
}

TEST(ScriptedConnection, RefusesAsTheRealConnectionDoes)
{
    test::ScriptedConnection cn;
    EXPECT_FALSE(cn.rollbackTrans());   // no transaction: harmless
    EXPECT_EQ(cn.errNumber(), 3707);
    EXPECT_EQ(cn.errDescription(), db::noTransText());
    EXPECT_FALSE(cn.commitTrans());
    EXPECT_EQ(cn.errNumber(), 3707);

    cn.stayExecutingFor(50);
    ASSERT_TRUE(cn.executeAsync("SELECT 1 FROM DUAL"));
    EXPECT_FALSE(cn.execute("SELECT 2 FROM DUAL"));
    EXPECT_EQ(cn.errNumber(), 3711);
    EXPECT_EQ(cn.errDescription(), db::busyText());
    // Unlike sqlTexts(), statements() does list a refused call, marked as such.
    EXPECT_TRUE(cn.statements().last().refused);
    EXPECT_FALSE(cn.beginTrans());
    EXPECT_EQ(cn.errNumber(), 3711);

    cn.close();   // ends the running statement, cancelled
    EXPECT_EQ(cn.state(), 0);
    EXPECT_FALSE(cn.result());
    EXPECT_FALSE(cn.execute("SELECT 1 FROM DUAL"));
    EXPECT_EQ(cn.errNumber(), 3704);
    EXPECT_EQ(cn.errDescription(), db::closedText());
    EXPECT_TRUE(db::isConnectionLost(cn.errors().first()));
    EXPECT_FALSE(cn.beginTrans());
}

TEST(ScriptedConnection, AsyncAnswerShowsOnlyAtTheEndAndCancelStopsIt)
{
    test::ScriptedConnection cn;
    cn.on("BAD").error(942, "ORA-00942: table or view does not exist");
    cn.stayExecutingFor(5);
    ASSERT_TRUE(cn.executeAsync("BAD"));
    EXPECT_TRUE(cn.errors().isEmpty());   // not yet
    db::waitWhileExecuting(cn);
    EXPECT_EQ(cn.errNumber(), 942);
    EXPECT_FALSE(cn.result());

    // Too long to finish by itself, so the wait below ends because of the cancel; the connection
    // is then open again (state 1), without a result.
    cn.stayExecutingFor(1000000);
    ASSERT_TRUE(cn.executeAsync("SELECT 1 FROM DUAL"));
    cn.cancel();
    db::waitWhileExecuting(cn);
    EXPECT_EQ(cn.state(), 1);
    EXPECT_FALSE(cn.result());
    EXPECT_EQ(cn.errDescription(), QStringLiteral("Operation cancelled."));
}
