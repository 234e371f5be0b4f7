#include "db/OdbcConnection.h"
#include "PgCluster.h"
#include "QtPrint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

db::Param num(qint64 v) { return {QStringLiteral("N"), db::ParamType::Number, v, 0}; }
db::Param text(const QString& v) { return {QStringLiteral("T"), db::ParamType::Text, v, 0}; }

QStringList column(const db::RecordsetPtr& rs, int c = 0)
{
    QStringList out;
    if (!rs) return {QStringLiteral("(failed)")};
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out << rs->value(c);
    return out;
}

} // namespace

// Statements kept prepared by their text run again with new values and read results of any size; the
// least recently used text goes when the cache is full, a failed one is prepared anew the next time, and
// a new session keeps nothing of the old one's.
TEST(StatementCache, KeptStatementsRunAgainAndANewSessionPreparesAnew)
{
    for (const char* mode : {"", "Wide Text=Yes;"}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        const QString cnText = QStringLiteral("Driver=SQLite3;Database=%1;%2").arg(dir.filePath("t.db"), QLatin1String(mode));
        db::OdbcConnection cn;
        ASSERT_TRUE(cn.open(cnText)) << qPrintable(cn.errDescription());
        ASSERT_TRUE(cn.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
        cn.setStatementCache(2);
        const QString ins = "INSERT INTO t (id, v) VALUES (?, ?)";
        const QString sel = "SELECT id, v FROM t WHERE id <= ? ORDER BY id";
        const QString cnt = "SELECT COUNT(*) FROM t WHERE id > ?";
        for (int i = 1; i <= 3; ++i) {
            qint64 n = -1;
            ASSERT_TRUE(cn.execute(ins, {num(i), text(QStringLiteral("v%1").arg(i))}, &n)) << qPrintable(cn.errDescription());
            EXPECT_EQ(n, 1);
        }
        EXPECT_EQ(cn.cachedStatements(), 1);
        EXPECT_EQ(column(cn.execute(sel, {num(3)}), 1), QStringList({"v1", "v2", "v3"}));
        EXPECT_EQ(column(cn.execute(sel, {num(1)}), 1), QStringList({"v1"}));
        EXPECT_EQ(cn.cachedStatements(), 2);
        EXPECT_EQ(column(cn.execute(cnt, {num(0)})), QStringList({"3"}));
        EXPECT_EQ(cn.cachedStatements(), 2) << "the least recently used text (the INSERT) goes";

        // A failed run is not kept; a kept statement that fails is dropped.
        EXPECT_FALSE(cn.execute(ins, {num(1), text("dup")}));
        EXPECT_EQ(cn.cachedStatements(), 2);
        EXPECT_TRUE(cn.execute(ins, {num(4), text("v4")})) << qPrintable(cn.errDescription());
        EXPECT_EQ(cn.cachedStatements(), 2);
        EXPECT_FALSE(cn.execute(ins, {num(4), text("again")}));
        EXPECT_EQ(cn.cachedStatements(), 1);
        EXPECT_TRUE(cn.execute(ins, {num(5), text("v5")})) << qPrintable(cn.errDescription());
        EXPECT_EQ(column(cn.execute(cnt, {num(0)})), QStringList({"5"}));

        // A new session prepares again.
        cn.close();
        EXPECT_EQ(cn.cachedStatements(), 0);
        ASSERT_TRUE(cn.open(cnText)) << qPrintable(cn.errDescription());
        EXPECT_EQ(cn.cachedStatements(), 0);
        EXPECT_TRUE(cn.execute(ins, {num(6), text("v6")})) << qPrintable(cn.errDescription());
        EXPECT_EQ(column(cn.execute(sel, {num(10)}), 1), QStringList({"v1", "v2", "v3", "v4", "v5", "v6"}));
        EXPECT_EQ(cn.cachedStatements(), 2);

        // Single use: run, and not kept; a kept text still runs kept.
        cn.setSingleUse(true);
        EXPECT_EQ(column(cn.execute("SELECT LENGTH(?)", {{"L", db::ParamType::LongText, QString(70000, u'y'), 0}})),
                  QStringList({"70000"}))
            << qPrintable(cn.errDescription());
        EXPECT_EQ(column(cn.execute("SELECT v FROM t WHERE id = ?", {num(2)})), QStringList({"v2"})) << qPrintable(cn.errDescription());
        EXPECT_EQ(column(cn.execute(sel, {num(2)}), 1), QStringList({"v1", "v2"}));
        EXPECT_EQ(cn.cachedStatements(), 2);
        cn.setSingleUse(false);

        // Off: nothing is kept.
        cn.setStatementCache(0);
        EXPECT_EQ(cn.cachedStatements(), 0);
        EXPECT_EQ(column(cn.execute(sel, {num(1)}), 1), QStringList({"v1"}));
        EXPECT_EQ(cn.cachedStatements(), 0);
    }
}

// ---- on a PostgreSQL server through psqlODBC

class PgKept : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cluster = new test::PgCluster;
        QString why;
        if (!cluster->start(&why)) {
            startError = why;
            return;
        }
        password = cluster->addLogin("zvuser", &why);
        if (password.isEmpty()) startError = why;
        else if (!cluster->exec({"CREATE TABLE zvuser.k (id INTEGER PRIMARY KEY, v VARCHAR(5))",
                                 "INSERT INTO zvuser.k VALUES (1, 'a'), (2, 'b')", "GRANT ALL ON zvuser.k TO zvuser"},
                                &why))
            startError = why;
    }
    static void TearDownTestSuite()
    {
        delete cluster;
        cluster = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(startError.isEmpty()) << qPrintable(startError); }
    static bool login(db::OdbcConnection& cn) { return cn.open(cluster->odbcText() + ";UID=zvuser;PWD=" + password); }
    // Statements the session has prepared on the server
    static QString prepared(db::OdbcConnection& cn) { return column(cn.execute("SELECT COUNT(*) FROM pg_prepared_statements")).value(0); }

    static test::PgCluster* cluster;
    static QString startError, password;
};
test::PgCluster* PgKept::cluster = nullptr;
QString PgKept::startError, PgKept::password;

// A kept statement is prepared on the server once and run again from there; the session the server
// ended takes its prepared statements with it, and the new session prepares the text again.
TEST_F(PgKept, AKeptStatementIsPreparedOnceAndAgainAfterAReconnect)
{
    db::OdbcConnection cn;
    cn.setStatementCache(8);
    ASSERT_TRUE(login(cn)) << qPrintable(cn.errDescription());
    const QString sel = "SELECT v FROM zvuser.k WHERE id = ?";
    EXPECT_EQ(prepared(cn), "0");
    for (const auto& [id, v] : {std::pair{1, "a"}, std::pair{2, "b"}, std::pair{1, "a"}})
        EXPECT_EQ(column(cn.execute(sel, {num(id)})), QStringList({v})) << qPrintable(cn.errDescription());
    EXPECT_EQ(prepared(cn), "1");
    EXPECT_EQ(cn.cachedStatements(), 1);

    QString why;
    ASSERT_TRUE(cluster->restart(&why)) << qPrintable(why);
    EXPECT_FALSE(cn.execute(sel, {num(1)}));
    EXPECT_TRUE(db::isConnectionLost(cn.errors().value(0)) || cn.errors().size() > 1) << qPrintable(cn.errDescription());
    EXPECT_EQ(cn.cachedStatements(), 0) << "a failed statement is not kept";
    ASSERT_TRUE(login(cn)) << qPrintable(cn.errDescription());
    EXPECT_EQ(prepared(cn), "0");
    EXPECT_EQ(column(cn.execute(sel, {num(2)})), QStringList({"b"})) << qPrintable(cn.errDescription());
    EXPECT_EQ(column(cn.execute(sel, {num(1)})), QStringList({"a"})) << qPrintable(cn.errDescription());
    EXPECT_EQ(prepared(cn), "1");
}

// Without statement savepoints psqlODBC is opened with its option for that: a failed statement undoes
// the whole transaction instead of only itself, and the server runs no SAVEPOINT around each statement.
TEST_F(PgKept, WithoutStatementSavepointsAFailedStatementUndoesItsTransaction)
{
    for (const bool savepoints : {true, false}) {
        SCOPED_TRACE(savepoints ? "savepoints" : "none");
        db::OdbcConnection cn;
        cn.setStatementSavepoints(savepoints);
        ASSERT_TRUE(login(cn)) << qPrintable(cn.errDescription());
        ASSERT_TRUE(cn.beginTrans());
        EXPECT_TRUE(cn.execute("INSERT INTO zvuser.k VALUES (3, 'c')")) << qPrintable(cn.errDescription());
        EXPECT_FALSE(cn.execute("INSERT INTO zvuser.k VALUES (1, 'dup')"));
        cn.commitTrans();
        EXPECT_EQ(column(cn.execute("SELECT COUNT(*) FROM zvuser.k WHERE id = 3")), QStringList({savepoints ? "1" : "0"}));
        EXPECT_TRUE(cn.execute("DELETE FROM zvuser.k WHERE id = 3")) << qPrintable(cn.errDescription());
    }
}

// A replay's statements mostly run once each: such a text runs directly, so no statement prepared under
// a name is left on the server (each would cost a DEALLOCATE of its own when it makes room), while a
// text that comes again is kept prepared and runs from its server statement, also when it comes back
// while single use is on. The pairs are (statements the session has prepared, runs of the kept one).
TEST_F(PgKept, ASingleUseTextLeavesNoNamedStatementAndARepeatedOneRunsPrepared)
{
    db::OdbcConnection cn;
    cn.setStatementCache(8);
    ASSERT_TRUE(login(cn)) << qPrintable(cn.errDescription());
    auto server = [&] {
        return column(cn.execute("SELECT COUNT(*) || '/' || COALESCE(SUM(generic_plans + custom_plans), 0) FROM pg_prepared_statements"))
            .value(0);
    };
    const QString kept = "SELECT v FROM zvuser.k WHERE id = ?";
    cn.setSingleUse(true);
    for (int i = 1; i <= 3; ++i) {
        const QString once = QStringLiteral("SELECT v FROM zvuser.k WHERE id = ? /* %1 */").arg(i);
        EXPECT_EQ(column(cn.execute(once, {num(2)})), QStringList({"b"})) << qPrintable(cn.errDescription());
    }
    qint64 n = -1;
    ASSERT_TRUE(cn.beginTrans());
    EXPECT_TRUE(cn.execute("UPDATE zvuser.k SET v = ? WHERE id = ?", {text("c"), num(2)}, &n)) << qPrintable(cn.errDescription());
    EXPECT_EQ(n, 1);
    ASSERT_TRUE(cn.rollbackTrans());
    // A long text goes in pieces after the statement asked for it.
    const QString longText(70000, u'x');
    EXPECT_EQ(column(cn.execute("SELECT LENGTH(CAST(? AS TEXT))", {{"L", db::ParamType::LongText, longText, 0}})),
              QStringList({"70000"}))
        << qPrintable(cn.errDescription());
    EXPECT_EQ(server(), "0/0");
    EXPECT_EQ(cn.cachedStatements(), 0);

    cn.setSingleUse(false);
    for (const auto& [id, v] : {std::pair{1, "a"}, std::pair{2, "b"}})
        EXPECT_EQ(column(cn.execute(kept, {num(id)})), QStringList({v})) << qPrintable(cn.errDescription());
    EXPECT_EQ(server(), "1/2");
    cn.setSingleUse(true);
    EXPECT_EQ(column(cn.execute(kept, {num(1)})), QStringList({"a"})) << qPrintable(cn.errDescription());
    EXPECT_EQ(column(cn.execute("SELECT v FROM zvuser.k WHERE id = ? /* 4 */", {num(1)})), QStringList({"a"}));
    EXPECT_EQ(server(), "1/3");
    EXPECT_EQ(cn.cachedStatements(), 1);
}

// A statement that runs once is parsed by the server once, whatever the length of its text values: the
// driver is given no declared size that makes it describe the statement first, a round trip of its own
// (psqlODBC does that for a VARCHAR parameter declared exactly 5 long).
TEST_F(PgKept, ASingleUseTextIsParsedOnceWhateverItsValuesLength)
{
    QString why;
    ASSERT_TRUE(cluster->exec({"ALTER ROLE zvuser SET log_min_duration_statement = 0"}, &why)) << qPrintable(why);
    db::OdbcConnection cn;
    ASSERT_TRUE(login(cn)) << qPrintable(cn.errDescription());
    cn.setSingleUse(true);
    for (int len = 1; len <= 9; ++len)
        EXPECT_TRUE(cn.execute(QStringLiteral("SELECT id FROM zvuser.k WHERE v = ? /* value of %1 */").arg(len),
                               {text(QString(len, u'v'))}))
            << len << ": " << qPrintable(cn.errDescription());
    cn.close();
    ASSERT_TRUE(cluster->exec({"ALTER ROLE zvuser RESET log_min_duration_statement"}, &why)) << qPrintable(why);
    QFile log(cluster->folder() + "/server.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    for (int len = 1; len <= 9; ++len) {
        const QString parse = QStringLiteral("parse <unnamed>: SELECT id FROM zvuser.k WHERE v = $1 /* value of %1 */").arg(len);
        EXPECT_EQ(logged.count(parse), 1) << "value of " << len << " characters";
    }
}
