#include "db/OdbcConnection.h"
#include "QtPrint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A table of 2,500 rows on the SQLite driver.
class FetchLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cn.open("Driver=SQLite3;Database=" + dir.filePath("l.db"))) << qPrintable(cn.errDescription());
        ASSERT_TRUE(cn.execute("CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))"));
        ASSERT_TRUE(cn.execute("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2500) "
                               "INSERT INTO T SELECT I, 'row ' || I FROM N"));
    }
    QTemporaryDir dir;
    db::OdbcConnection cn;
};

TEST_F(FetchLimitsTest, RowLimitArraySizeAndExecuteOnlyShapeTheResult)
{
    struct Case {
        db::FetchLimits limits;
        qsizetype rows;
    };
    const Case cases[] = {
        {{0, false, 0}, 2500},       // every row
        {{100, false, 0}, 100},      // the limit stops the fetch
        {{1000, false, 7}, 1000},    // a small array size still reaches the limit
        {{0, false, 3}, 2500},       // array size alone leaves the count
        {{5000, false, 0}, 2500},    // a limit above the count
        {{10, true, 0}, 0},          // execute only: no row read
    };
    for (const Case& c : cases) {
        cn.setFetchLimits(c.limits);
        auto rs = cn.execute("SELECT ID, NAME FROM T ORDER BY ID");
        ASSERT_TRUE(rs) << qPrintable(cn.errDescription());
        EXPECT_EQ(rs->recordCount(), c.rows) << c.limits.maxRows << " " << c.limits.arraySize;
        EXPECT_EQ(rs->fieldCount(), 2);
        if (c.rows) {
            rs->moveFirst();
            EXPECT_EQ(rs->value(0), "1");
        }
    }
    // Rows changed by DML are counted with limits on.
    cn.setFetchLimits({1, true, 0});
    qint64 affected = -1;
    ASSERT_TRUE(cn.execute("UPDATE T SET NAME = 'x' WHERE ID <= 20", {}, &affected));
    EXPECT_EQ(affected, 20);
}

TEST_F(FetchLimitsTest, LongValuesReadInPiecesHonourTheLimit)
{
    ASSERT_TRUE(cn.execute("CREATE TABLE L (ID INTEGER, BODY TEXT)"));
    ASSERT_TRUE(cn.execute("INSERT INTO L SELECT ID, printf('%.*c', 20000, 'x') FROM T WHERE ID <= 50"));
    cn.setFetchLimits({5, false, 0});
    auto rs = cn.execute("SELECT ID, BODY FROM L ORDER BY ID");
    ASSERT_TRUE(rs) << qPrintable(cn.errDescription());
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(rs->cell(4, 1).size(), 20000);
}

TEST_F(FetchLimitsTest, DbmsNameOfTheDataSource)
{
    EXPECT_EQ(cn.dbmsName(), "SQLite");
    db::OdbcConnection closed;
    EXPECT_TRUE(closed.dbmsName().isEmpty());
}

} // namespace
