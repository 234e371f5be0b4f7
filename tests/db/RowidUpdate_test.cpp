/*
 * Pins down an update of one row found by its ROWID. The builder gives the SQL text with ? marks,
 * or an empty text and a message, and the sender runs that text with its values on a scripted
 * connection that records what it was sent.
 */
#include "db/RowidUpdate.h"
#include "ScriptedConnection.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

TEST(RowidUpdate, BuildsAKeyedUpdateOfPlainNames)
{
    // Names go into the SQL as they are, so a refused one must give an empty text plus its
    // message; a table may carry an owner before a dot, a column may not.
    const struct { const char* table; QStringList cols; const char* sql; const char* err; } cases[] = {
        {"QXM$WORK", {"TUNED_SQL", "TUNE_NOTE"}, "UPDATE QXM$WORK SET TUNED_SQL = ?, TUNE_NOTE = ? WHERE ROWID = ?", ""},
        {"QXM.QXM$SQL", {"SQL_TEXT"}, "UPDATE QXM.QXM$SQL SET SQL_TEXT = ? WHERE ROWID = ?", ""},
        {"T; DROP TABLE X", {"A"}, "", "Invalid table name: T; DROP TABLE X"},
        {"T", {"A", "B=1"}, "", "Invalid column name: B=1"},
        {"T", {"OWNER.A"}, "", "Invalid column name: OWNER.A"},
        {"T", {}, "", "No column to update."},
    };
    for (const auto& c : cases) {
        QString err;
        EXPECT_EQ(db::buildRowidUpdate(QString::fromUtf8(c.table), c.cols, &err), QString::fromUtf8(c.sql)) << c.table;
        EXPECT_EQ(err, QString::fromUtf8(c.err)) << c.table;
    }
}

TEST(RowidUpdate, SendsValuesAsParametersAndTheRowidLast)
{
    test::ScriptedConnection cn;
    cn.onPattern("^UPDATE ").affected(1);
    const QString longText(5000, QChar(u'a'));
    qint64 n = 0;
    ASSERT_TRUE(db::updateByRowid(cn, "QXM$WORK", "AAAR3sAAEAAAACXAAA", {{"TUNED_SQL", longText}, {"TUNER", "O'Neil"}}, &n));
    EXPECT_EQ(n, 1);
    ASSERT_EQ(cn.statements().size(), 1);
    const test::Sent& s = cn.statements().first();
    EXPECT_EQ(s.sql, QStringLiteral("UPDATE QXM$WORK SET TUNED_SQL = ?, TUNER = ? WHERE ROWID = ?"));
    // Parameters bind by position: two SET values, then the ROWID for the WHERE mark.
    ASSERT_EQ(s.params.size(), 3);
    EXPECT_EQ(s.params[0].type, db::ParamType::LongText);
    EXPECT_EQ(s.params[0].value.toString(), longText);
    EXPECT_EQ(s.params[1].value.toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(s.params[2].value.toString(), QStringLiteral("AAAR3sAAEAAAACXAAA"));

    EXPECT_FALSE(db::updateByRowid(cn, "QXM$WORK", "x", {{"A B", 1}}));
    EXPECT_EQ(cn.errDescription(), QStringLiteral("Invalid column name: A B"));
    EXPECT_EQ(cn.statements().size(), 1);   // nothing sent
}
