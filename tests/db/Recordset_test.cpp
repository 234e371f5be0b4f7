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
