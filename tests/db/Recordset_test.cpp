#include "db/Recordset.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

TEST(Recordset, CursorAndCells)
{
    db::Recordset rs({"A", "b_col"});
    rs.addRow({"1", "이름"});
    rs.beginRow();
    rs.addNull();
    rs.addValue("");
    rs.endRow();
    rs.addRow({"3"});   // short row: the rest is NULL
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldIndex("B_COL"), 1);
    EXPECT_EQ(rs.fieldIndex("nope"), -1);
    QStringList seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) seen << rs.value(0) + "|" + rs.value("b_col");
    EXPECT_EQ(seen, QStringList({"1|이름", "|", "3|"}));
    EXPECT_TRUE(rs.cellIsNull(1, 0));
    EXPECT_FALSE(rs.cellIsNull(1, 1));
    EXPECT_TRUE(rs.cellIsNull(2, 1));
    EXPECT_EQ(rs.cell(5, 0), QString());
}

// Rows longer than 255 bytes and 64 KiB (LOB text) among short ones: every cell reads back whole.
TEST(Recordset, LongRowsAmongShortOnes)
{
    const QString mid(300, u'm'), big(70000, u'x'), bigger(140000, u'가');
    db::Recordset rs({"A", "B", "C"});
    rs.addRow({"1", "short", "s"});
    rs.addRow({"1b", mid, "after mid"});
    rs.addRow({"2", big, "after big"});
    rs.addRow({"3", bigger, big});
    rs.addRow({"4", "", "end"});
    EXPECT_EQ(rs.cell(0, 1), "short");
    EXPECT_EQ(rs.cell(0, 2), "s");
    EXPECT_EQ(rs.cell(1, 1), mid);
    EXPECT_EQ(rs.cell(1, 2), "after mid");
    EXPECT_EQ(rs.cell(2, 1), big);
    EXPECT_EQ(rs.cell(2, 2), "after big");
    EXPECT_EQ(rs.cell(3, 1), bigger);
    EXPECT_EQ(rs.cell(3, 2), big);
    EXPECT_EQ(rs.cell(4, 0), "4");
    EXPECT_EQ(rs.cell(4, 2), "end");
    EXPECT_FALSE(rs.cellIsNull(4, 1));
    EXPECT_EQ(rs.recordCount(), 5);
}

// A cell reads back as it was added, whatever its text.
TEST(Recordset, CellsComeBackExactly)
{
    const QString bom(QChar(0xFEFF));
    const QString hi(QChar(0xD800)), lo(QChar(0xDC00));
    const QString cells[] = {bom + "SELECT 1", bom + bom + "x", "a" + bom, "x" + hi + "y", lo, hi + lo, lo + hi,
                             "a" + hi, bom + hi, QString::fromUtf8("\xF0\x9F\x98\x80?\xED"), "what?", "",
                             "\r\n;{}'\"!@!::@@"};
    db::Recordset rs({"A", "B"});
    for (const QString& c : cells) rs.addRow({c, "plain"});
    for (qsizetype r = 0; r < rs.recordCount(); ++r) {
        EXPECT_EQ(rs.cell(r, 0), cells[r]) << r;
        EXPECT_EQ(rs.cell(r, 1), "plain") << r;
    }
    // Text a driver gives as UTF-8 keeps its leading byte order mark too.
    db::Recordset fetched({"A"});
    fetched.beginRow();
    fetched.addValueUtf8("\xEF\xBB\xBFq", 4);
    fetched.endRow();
    EXPECT_EQ(fetched.cell(0, 0), bom + "q");
}
