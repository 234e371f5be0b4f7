/*
 * Checks the rules behind the grid window without opening one: which connection a mode selects,
 * the message texts, window placement and sizes, and what is written and coloured in a FlexGrid.
 * Most grid tests build a recordset with result(), pour it into a FlexGrid through filled(), and
 * then call the function under test on that grid. Row 0 and column 0 hold headers or record
 * numbers, so data starts at (1, 1). In the transposed layout fields run down and records run
 * across, which swaps the meaning of row and column in the expectations.
 */
#include "grid/frmGridLogic.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

// Builds the recordset in memory. A row's values stand in the same order as the names, because
// they are matched by position.
db::RecordsetPtr result(const QStringList& names, const QList<QStringList>& rows)
{
    auto rs = std::make_shared<db::Recordset>(names);
    for (const QStringList& r : rows) rs->addRow(r);
    return rs;
}

// A filled grid as the run leaves it
FlexGrid& filled(FlexGrid& g, const QStringList& names, const QList<QStringList>& rows, bool transposed)
{
    fillGrid(g, result(names, rows), transposed);
    return g;
}

} // namespace

TEST(frmGridLogic, ModeChoosesTheConnection)
{
    // The mode is compared whole and with its case: "real" and "RCn1 " with a trailing blank miss
    // their entries and fall to ObjInfo, as do the empty mode and those with a prefix or suffix.
    const struct { const char* mode; ConnRole role; } cases[] = {
        {"REAL", ConnRole::AsIs}, {"AWR", ConnRole::AsIs}, {"RCn1", ConnRole::Repository},
        {"real", ConnRole::ObjInfo}, {"RCn1 ", ConnRole::ObjInfo}, {"", ConnRole::ObjInfo},
        {"OBJINFO::SCOTT.EMP", ConnRole::ObjInfo}, {"QXM$SQL(ASIS)_POPUP", ConnRole::ObjInfo}, {"ZOQ", ConnRole::ObjInfo}};
    for (const auto& c : cases) EXPECT_EQ(connectionForMode(QString::fromUtf8(c.mode)), c.role) << c.mode;
}

TEST(frmGridLogic, NoRowMessageByMode)
{
    // After OBJINFO:: the rest of the mode is the name shown. A mode ending in _POPUP gives an
    // empty text, which means no message. Other modes show the second argument with the mode in
    // brackets, even when the mode is empty.
    const struct { const char* mode; const char* text; } cases[] = {
        {"OBJINFO::SCOTT.EMP", "'SCOTT.EMP'에 해당하는 데이터가 없습니다."},
        {"OBJINFO::X_POPUP", "'X_POPUP'에 해당하는 데이터가 없습니다."},    // OBJINFO is tested first
        {"QXM$SQL(ASIS)_POPUP", ""},
        {"AWR", "'5abc' (AWR)에 해당하는 데이터가 없습니다."},
        {"", "'5abc' ()에 해당하는 데이터가 없습니다."}};
    for (const auto& c : cases)
        EXPECT_EQ(noRowMessage(QString::fromUtf8(c.mode), QStringLiteral("5abc")), QString::fromUtf8(c.text)) << c.mode;
}

TEST(frmGridLogic, FailureTextsByModeAndConnection)
{
    const QString d = QStringLiteral("ORA-00942: table or view does not exist");
    // On the ObjInfo connection a _POPUP mode adds the suffix to the message and also yields a
    // line for the SQL text. That line is an SQL comment ending in CR LF, so it can be put in
    // front of a statement, and it leaves the suffix out.
    RunFailure f = providerFailure(ConnRole::ObjInfo, QStringLiteral("QXM$SQL_RUN(TOBE)_POPUP"), d);
    EXPECT_EQ(f.message, d + QStringLiteral(" (Get SQL Stats )"));
    EXPECT_EQ(f.allTextLine, QStringLiteral("-- Error : ") + d + QStringLiteral("\r\n"));
    // The repository and AS-IS connections always show the description alone.
    f = providerFailure(ConnRole::Repository, QStringLiteral("X_POPUP"), d);
    EXPECT_EQ(f.message, d);
    EXPECT_TRUE(f.allTextLine.isEmpty());
    // A general failure puts its number in front of the description for a _POPUP mode, giving
    // "3704-closed". In the OBJINFO mode below the number is dropped.
    f = generalFailure(QStringLiteral("QXM$SQL(ASIS)_POPUP"), 3704, QStringLiteral("closed"));
    EXPECT_EQ(f.message, QStringLiteral("3704-closed (Get SQL Stats )"));
    EXPECT_EQ(f.allTextLine, QStringLiteral("-- Error : 3704-closed\r\n"));
    f = generalFailure(QStringLiteral("OBJINFO::A.B"), 3704, QStringLiteral("closed"));
    EXPECT_EQ(f.message, QStringLiteral("closed"));
}

TEST(frmGridLogic, CascadePlacesWindowsAndStartsAgainPastTheScreen)
{
    // The caller raises the factor before the call and stores the returned one afterwards. Left is
    // 2000 + 300k and top is 2000 + 150k, so k = 1 gives 2300 and 2150, and k = 5 gives 3500 and
    // 2750.
    int factor = 0;
    const int expected[][2] = {{2300, 2150}, {2600, 2300}, {2900, 2450}, {3200, 2600}, {3500, 2750}};
    for (const auto& e : expected) {
        const Placement p = cascadePlace(++factor, 13065, 7665, 28800, 16200);
        EXPECT_EQ(p.left, e[0]);
        EXPECT_EQ(p.top, e[1]);
        factor = p.factor;
    }
    // Screen 16200 high: a 7665 high window fits up to top 8535; k = 44 gives top 8600.
    factor = 43;
    Placement p = cascadePlace(++factor, 13065, 7665, 28800, 16200);
    EXPECT_EQ(p.top, 8600);     // keeps its place
    EXPECT_EQ(p.factor, 0);     // the next one starts again at the first place
    p = cascadePlace(p.factor + 1, 13065, 7665, 28800, 16200);
    EXPECT_EQ(p.left, 2300);
    EXPECT_EQ(p.top, 2150);
}

TEST(frmGridLogic, KeepAboveTheBottomEdge)
{
    EXPECT_EQ(keepAboveBottom(2000, 7665, 16200), 2000);
    // 9000 + 7665 = 16665 passes the bottom at 16200, so the window moves up to 7635, which leaves
    // 900 free below it. The 2000 case ends at 9665 and is left where it is.
    EXPECT_EQ(keepAboveBottom(9000, 7665, 16200), 16200 - 7665 - 900);
}

TEST(frmGridLogic, ResizeAndGridFullSizes)
{
    // A size of -1 tells the caller to leave that measure alone. A 6000 by 3000 window is too
    // small for the sizes to be worked out, so none of the three checked here is set.
    FormSizes s = resizeSizes(6000, 3000, true);
    EXPECT_EQ(s.gridW, -1);
    EXPECT_EQ(s.gridH, -1);
    EXPECT_EQ(s.txtH, -1);
    s = resizeSizes(7125, 9000, true);
    // The width is the window's less 440, the same for the grid and the text box.
    EXPECT_EQ(s.gridW, 6685);
    EXPECT_EQ(s.txtW, 6685);
    EXPECT_EQ(s.txtH, 9000 - 5595);
    EXPECT_EQ(s.gridH, -1);                 // the grid keeps its height while the text box shows
    s = resizeSizes(7125, 9000, false);
    EXPECT_EQ(s.gridH, 9000 - 1690);
    // With the grid not full it gets a fixed height of 3705, and the text box starts 135 below it:
    // 420 + 3705 + 135 = 4260. With the grid full, the height follows the window instead.
    s = gridFullSizes(false, 7665, 420);
    EXPECT_EQ(s.gridH, 3705);
    EXPECT_EQ(s.txtTop, 420 + 3705 + 135);
    EXPECT_EQ(s.txtH, 7665 - 5505);
    EXPECT_EQ(gridFullSizes(true, 7665, 420).gridH, 7665 - 1600);
}

TEST(frmGridLogic, NormalAndTransposedFill)
{
    // Long enough to show that a cell keeps its whole text and is not cut on filling.
    const QString longText(5000, u'x');
    FlexGrid g;
    filled(g, {"A", "B"}, {{"1", "x"}, {"2", longText}, {"3", "z"}}, false);
    // Three records and the header row make 4 rows; two fields and the record number column make 3
    // columns.
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cols(), 3);
    EXPECT_EQ(g.textMatrix(0, 1), QStringLiteral("A"));
    EXPECT_EQ(g.textMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(g.textMatrix(2, 2), longText);
    EXPECT_EQ(g.colWidth(0), 440);

    FlexGrid t;
    filled(t, {"A", "B"}, {{"1", "x"}, {"2", "y"}, {"3", "z"}}, true);
    // The same data turned round: two fields and a header row make 3 rows, three records and the
    // name column make 4 columns. The record numbers in row 0 carry 24 blanks in front, so code
    // that reads them back must trim.
    EXPECT_EQ(t.rows(), 3);
    EXPECT_EQ(t.cols(), 4);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.textMatrix(0, i), QString(24, u' ') + QString::number(i));
    EXPECT_EQ(t.textMatrix(1, 0), QStringLiteral("A"));
    EXPECT_EQ(t.textMatrix(2, 3), QStringLiteral("z"));
    EXPECT_EQ(t.colWidth(0), 2500);
}

TEST(frmGridLogic, ColourListsNormalLayout)
{
    FlexGrid g;
    filled(g, {"SQL_ID", "EXECUTIONS", "STATUS", "KIND"},
           {{"a1", "10", "VALID", "x"}, {"a2", "20", "INVALID", "_(소 계)"}, {"a3", "30", "VALID", "_(소 계)"}}, false);
    // The four lists are blue fields, red fields, the highlight and the totals fields. Field names
    // are separated by @. The highlight is a column number and a value split by a colon, so "4:_(소
    // 계)" marks records 2 and 3 across their full width.
    setEnv(g, false, {QStringLiteral("SQL_ID@EXECUTIONS@"), QStringLiteral("EXECUTIONS@status@nothing"),
                      QStringLiteral("4:_(소 계)"), {}});
    EXPECT_EQ(g.cellForeColor(1, 1), clBlue);
    EXPECT_EQ(g.cellForeColor(3, 2), clRed);      // in both lists: red wins
    EXPECT_EQ(g.cellForeColor(1, 3), clBlack);    // red matching is case-sensitive
    EXPECT_EQ(g.cellForeColor(1, 4), clBlack);    // a name that matches nothing colours nothing
    EXPECT_EQ(g.cellBackColor(1, 1), clWhite);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(g.cellBackColor(2, c), clYellow);
        EXPECT_TRUE(g.cellFontBold(3, c));
    }
    EXPECT_FALSE(g.cellFontBold(1, 1));
    EXPECT_EQ(g.rows(), 4);                       // no totals line
    EXPECT_EQ(g.cellForeColor(0, 1), clWindowText);   // headers untouched
}

TEST(frmGridLogic, HighlightIgnoresCaseAndTransposedColoursRecords)
{
    FlexGrid g;
    filled(g, {"NAME", "KIND"}, {{"a", "Total"}, {"b", "x"}}, true);
    // The highlight column number may have blanks round it, and what follows a second colon is
    // dropped. Field 2 of record 1 is "Total", which equals TOTAL without regard to case. As a
    // record is a column here, column 1 turns yellow and column 2 stays white.
    setEnv(g, true, {QStringLiteral("NAME"), {}, QStringLiteral(" 2 :TOTAL:ignored"), {}});
    EXPECT_EQ(g.cellForeColor(1, 1), clBlue);
    EXPECT_EQ(g.cellForeColor(1, 2), clBlue);
    EXPECT_EQ(g.cellBackColor(1, 1), clYellow);
    EXPECT_EQ(g.cellBackColor(2, 1), clYellow);
    EXPECT_EQ(g.cellBackColor(1, 2), clWhite);
    EXPECT_EQ(g.colWidth(0), 2500);
    EXPECT_EQ(g.colWidth(2), 3500);
}

TEST(frmGridLogic, TotalValuesAndTexts)
{
    // K, M, G and T multiply by powers of 1024, so 1.5K is 1536. Only a single upper-case letter
    // at the end counts. Thousands commas and outer blanks are accepted, and anything else gives
    // no value rather than zero.
    const struct { const char* cell; bool number; double value; } cases[] = {
        {"1.5K", true, 1536}, {"2M", true, 2097152}, {"100", true, 100}, {"2G", true, 2147483648.0},
        {"1T", true, 1099511627776.0}, {"1,234", true, 1234}, {" 12 ", true, 12}, {"1.5k", false, 0},
        {"10KB", false, 0}, {"", false, 0}, {"abc", false, 0}};
    for (const auto& c : cases) {
        const auto v = totalValue(QString::fromUtf8(c.cell));
        EXPECT_EQ(v.has_value(), c.number) << c.cell;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.cell;
        }
    }
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 1234567.5 gives 1,234,568.
    // A small negative total shows as 0 without a minus sign.
    const struct { double total; const char* text; } texts[] = {
        {2098788, "2,098,788"}, {2.5, "2"}, {3.5, "4"}, {-0.4, "0"}, {1234567.5, "1,234,568"}};
    for (const auto& t : texts) EXPECT_EQ(totalText(t.total), QString::fromUtf8(t.text)) << t.total;
}

TEST(frmGridLogic, TotalsLineInBothLayouts)
{
    FlexGrid g;
    filled(g, {"NAME", "SIZE"}, {{"a", "1.5K"}, {"b", "2M"}, {"c", "100"}, {"d", "1.5k"}, {"e", ""}}, false);
    setEnv(g, false, {{}, {}, {}, QStringLiteral(" size @nothing")});
    // The header, five records and the added totals line. The sum is 1536 + 2097152 + 100 =
    // 2098788; "1.5k" and the empty cell are not numbers and add nothing. The field name in the
    // totals list is matched without case and with its blanks trimmed.
    ASSERT_EQ(g.rows(), 7);
    EXPECT_EQ(g.textMatrix(6, 2), QStringLiteral("2,098,788"));
    EXPECT_EQ(g.textMatrix(6, 1), QString());
    EXPECT_EQ(g.textMatrix(6, 0), QString());
    EXPECT_EQ(g.cellBackColor(6, 1), clButtonFace);
    EXPECT_EQ(g.cellForeColor(6, 2), clBlue);

    FlexGrid t;
    filled(t, {"NAME", "SIZE"}, {{"a", "2G"}, {"b", "1,234"}}, true);
    setEnv(t, true, {{}, QStringLiteral("SIZE"), {}, QStringLiteral("SIZE")});
    // In this layout the totals line is a column, the fourth after the names and two records.
    // 2147483648 + 1234 = 2147484882 is more than a signed 32-bit integer holds.
    ASSERT_EQ(t.cols(), 4);
    EXPECT_EQ(t.textMatrix(2, 3), QStringLiteral("2,147,484,882"));
    EXPECT_EQ(t.cellForeColor(2, 3), clBlue);     // the totals colour over the red field
    EXPECT_EQ(t.textMatrix(0, 3), QString());

    // Names that match nothing still give the coloured, empty line
    FlexGrid e;
    filled(e, {"A"}, {{"1"}}, false);
    setEnv(e, false, {{}, {}, {}, QStringLiteral("@")});
    EXPECT_EQ(e.rows(), 3);
    EXPECT_EQ(e.cellBackColor(2, 1), clButtonFace);
    EXPECT_EQ(e.textMatrix(2, 1), QString());
}

TEST(frmGridLogic, StatisticsHighlighting)
{
    FlexGrid g;
    filled(g, {"SRC", "SQL_ID", "PLAN_HASH_VALUE", "CHILD_NUMBER", "SQL_TEXT", "DBUSER", "ELAPSED_TIME_AVG(ms)"},
           {{"AWR", "a1", "12345", "0", "select", "SCOTT", "1"}, {"AWR", "a1", "678", "0", "select", "SCOTT", "2"}},
           true);
    // Only the first record has the plan hash 12345. Both records have child number 0, but the
    // child cell is marked only where the plan hash matches too, so column 2 stays plain.
    statsHighlight(g, QStringLiteral("12345"), QStringLiteral("0"));
    EXPECT_EQ(g.cellBackColor(2, 1), 0xFFFFu);          // SQL_ID
    EXPECT_EQ(g.cellBackColor(3, 1), 0xFFFFu);          // PLAN_HASH_VALUE equal to gv_CurPhv
    EXPECT_EQ(g.cellBackColor(3, 2), clWindow);
    EXPECT_EQ(g.cellBackColor(4, 1), 0xFFFFu);          // CHILD_NUMBER, only in that column
    EXPECT_EQ(g.cellBackColor(4, 2), clWindow);
    EXPECT_EQ(g.cellAlignment(5, 2), 1);                // SQL_TEXT
    EXPECT_EQ(g.cellBackColor(6, 2), 0xC0FFC0u);        // DBUSER
    EXPECT_EQ(g.cellBackColor(7, 1), 0xFFFFC0u);

    // Here the source is LIVE and there are just two fields: even the SQL_ID cell, marked above,
    // keeps its colour.
    FlexGrid other;
    filled(other, {"SRC", "SQL_ID"}, {{"LIVE", "a1"}}, true);
    statsHighlight(other, {}, {});
    EXPECT_EQ(other.cellBackColor(2, 1), clWindow);
}

TEST(frmGridLogic, ClickStatusText)
{
    FlexGrid g;
    filled(g, {"EXECUTIONS", "NAME", ""}, {{"1", "abc", "q"}, {"1234567", "def", "r"}}, false);
    // The text is the field name from the header and the cell's value, with separators put in when
    // the value is a number. An empty result tells the caller to leave the status bar as it is.
    EXPECT_EQ(clickStatusText(g, 2, 1, false), QStringLiteral(" EXECUTIONS : 1,234,567"));
    EXPECT_EQ(clickStatusText(g, 2, 2, false), QStringLiteral(" NAME : def"));
    EXPECT_EQ(clickStatusText(g, 2, 3, false), QString());   // no header: the bar stays
    FlexGrid t;
    filled(t, {"EXECUTIONS", "NAME"}, {{"1234", "abc"}}, true);
    // Transposed, the field name comes from column 0 of the clicked row, not from row 0.
    EXPECT_EQ(clickStatusText(t, 2, 1, true), QStringLiteral(" NAME : abc"));
}

TEST(frmGridLogic, DrillDownTextsAndTemplate)
{
    FlexGrid g;
    filled(g, {"CONSTRAINT_NAME", "DESC1", "TRIGGER_BODY"}, {{"PK_EMP", "X", "Y"}, {"O'K", "", "Z"}}, false);
    QString last;
    // The list after COL: names two columns, and each value is followed by CR LF. The last value
    // also goes to the optional pointer, which may be null. The prefix is case-sensitive, and an
    // unknown column adds nothing.
    EXPECT_EQ(textOutValues(g, 1, QStringLiteral("COL:DESC1$ ^TRIGGER_BODY"), &last), QStringLiteral("X\r\nY\r\n"));
    EXPECT_EQ(last, QStringLiteral("Y"));
    EXPECT_EQ(textOutValues(g, 1, QStringLiteral("col:DESC1"), nullptr), QString());
    EXPECT_EQ(textOutValues(g, 1, QStringLiteral("COL:NOPE"), nullptr), QString());

    const QString tpl = QStringLiteral(
        "CONSTRAINT_NAME@@@SELECT \r\n'  '||RPAD(NVL(POSITION,1),4) \"[POSITION]\", COLUMN_NAME \"[COLUMN_NAME]\"\r\n"
        "FROM DBA_CONS_COLUMNS \r\nWHERE OWNER = 'SCOTT'\r\n  AND TABLE_NAME = 'EMP'\r\n  AND CONSTRAINT_NAME = '@CON@'\r\n"
        "ORDER BY 1\r\n");
    // The part before @@@ names the column whose value in the given row replaces @CON@; only the
    // part after it is returned, line ends included. A text without @@@ comes back unchanged, and
    // a blank one comes back empty.
    EXPECT_EQ(expandOutSql(g, 1, tpl),
              QStringLiteral("SELECT \r\n'  '||RPAD(NVL(POSITION,1),4) \"[POSITION]\", COLUMN_NAME \"[COLUMN_NAME]\"\r\n"
                             "FROM DBA_CONS_COLUMNS \r\nWHERE OWNER = 'SCOTT'\r\n  AND TABLE_NAME = 'EMP'\r\n"
                             "  AND CONSTRAINT_NAME = 'PK_EMP'\r\nORDER BY 1\r\n"));
    // A value with a quote stays inside its literal.
    EXPECT_EQ(expandOutSql(g, 2, QStringLiteral("CONSTRAINT_NAME@@@X = '@CON@'")), QStringLiteral("X = 'O''K'"));
    EXPECT_EQ(expandOutSql(g, 1, QStringLiteral("SELECT 1 FROM DUAL")), QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_EQ(expandOutSql(g, 1, QStringLiteral("  ")), QString());
}

TEST(frmGridLogic, TextTablePadsNamesAndValues)
{
    // Three blanks follow each padded cell. Widths come from the name and that row's own value, so
    // AB fills 4 + 3 = 7 places and the last line does not align with the one above.
    auto rs = result({"NAME", "N"}, {{"ABCDEFGH", "1"}, {"AB", "22"}});
    // NAME is padded to its first value's eight characters; AB to the name's four
    EXPECT_EQ(textTable(*rs), QStringLiteral("NAME       N   \r\n"
                                             "ABCDEFGH   1   \r\n"
                                             "AB     22   \r\n"));
}
