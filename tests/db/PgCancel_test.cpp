// A statement that waits on a PostgreSQL server ends at cancel() from another thread, whatever its
// parameters: psqlODBC runs a statement whose long text comes in pieces inside SQLParamData, where its
// SQLCancel waits for the statement to end instead of cancelling it, so long text that fits one piece
// goes with the statement.
#include "db/OdbcConnection.h"
#include "PgCluster.h"
#include "QtPrint.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

TEST(PgCancel, AStatementWaitingForALockedRowEndsAtACancelWhateverItsParameters)
{
    test::PgCluster cluster;
    QString why;
    ASSERT_TRUE(cluster.start(&why)) << qPrintable(why);
    const QString password = cluster.addLogin("zvuser", &why);
    ASSERT_FALSE(password.isEmpty()) << qPrintable(why);
    ASSERT_TRUE(cluster.exec({"CREATE TABLE zvuser.t (id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO zvuser.t VALUES (1, 'a')",
                              "GRANT ALL ON zvuser.t TO zvuser"},
                             &why))
        << qPrintable(why);
    const QString login = cluster.odbcText() + ";UID=zvuser;PWD=" + password;
    const struct {
        const char* name;
        db::ParamType type;
        int chars;
    } cases[] = {{"text", db::ParamType::Text, 10}, {"long text of one piece", db::ParamType::LongText, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another session holds the row, as an SQL tool with an open transaction does.
        db::OdbcConnection holder, cn;
        ASSERT_TRUE(holder.open(login)) << qPrintable(holder.errDescription());
        ASSERT_TRUE(holder.beginTrans());
        ASSERT_TRUE(holder.execute("UPDATE t SET v = 'held' WHERE id = 1"));
        ASSERT_TRUE(cn.open(login)) << qPrintable(cn.errDescription());
        bool ran = true;
        qint64 endedAt = -1;
        QElapsedTimer t;
        t.start();
        std::thread writer([&] {
            ran = bool(cn.execute("UPDATE t SET v = ? WHERE id = ?",
                                  {{"V", c.type, QString(c.chars, u'x'), 0}, {"ID", db::ParamType::Number, 1, 0}}));
            endedAt = t.elapsed();
        });
        QThread::msleep(700);   // the update waits for the lock
        const qint64 cancelAt = t.elapsed();
        // Were the cancel not to reach the statement, the lock goes after 10 s, so that the case ends.
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::thread release([&] {
            std::unique_lock<std::mutex> lock(m);
            if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) holder.rollbackTrans();
        });
        cn.cancel();
        const qint64 cancelMs = t.elapsed() - cancelAt;
        writer.join();
        {
            std::lock_guard<std::mutex> lock(m);
            done = true;
        }
        cv.notify_all();
        release.join();
        const qint64 endMs = endedAt - cancelAt;
        EXPECT_FALSE(ran) << "the update did not wait, or was not cancelled";
        EXPECT_LT(cancelMs, 1000) << "cancel() waited for the statement";
        EXPECT_LT(endMs, 1000) << "the statement ended only with the lock";
        EXPECT_EQ(cn.errors().value(0).sqlState, "57014") << qPrintable(cn.errDescription());   // query_canceled
        if (holder.inTransaction()) {
            EXPECT_TRUE(holder.rollbackTrans());
        }
    }
}
