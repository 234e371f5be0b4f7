/*
 * Follows bind values from the text of a pane into a grid and back again. A pane holds lines of
 * four fields split by "/!/", and may go on with a dashed separator and a second block. The part
 * before the separator fills the grid; later the grid's rows replace that part, while the
 * separator and what follows it stay. The type shown for a bind and the splitting of pasted text
 * are checked on their own.
 */
#include "compare/BindEditor.h"
#include "grid/FlexGrid.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {
const QString kSepLine = QStringLiteral("----------- Bind Values for Orange ------------------------");

// Starts at row 1 because row 0 holds the headings.
QList<QStringList> dataRows(const grid::FlexGrid& g)
{
    QList<QStringList> out;
    for (int r = 1; r < g.rows(); ++r)
        out << QStringList{g.textMatrix(r, 0), g.textMatrix(r, 1), g.textMatrix(r, 2), g.textMatrix(r, 3)};
    return out;
}
} // namespace

TEST(BindEditor, SourceIsThePaneBeforeItsFirstDashes)
{
    // The lone CR in front of the separator belongs to the source, so the grid filling below has
    // to cope with a CR that has no LF.
    const QString pane = QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n\r") + kSepLine + QStringLiteral("\r\n1/!/:B1/!/NUMBER/!/10\r\n");
    EXPECT_EQ(compare::bindSrcFromPane(pane), QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n\r"));
    EXPECT_EQ(compare::bindSrcFromPane(QStringLiteral("1/!/:B1/!/NUMBER/!/10")), QStringLiteral("1/!/:B1/!/NUMBER/!/10"));
    // Four dashes inside a value do not count as the separator, so the text comes back whole.
    EXPECT_EQ(compare::bindSrcFromPane(QStringLiteral("1/!/:B1/!/DATE/!/a----b")), QStringLiteral("1/!/:B1/!/DATE/!/a----b"));
}

TEST(BindEditor, GridFromBindLines)
{
    const QStringList b1{"1", ":B1", "NUMBER", "10"}, b2{"2", ":B2", "VARCHAR2(32)", "ABC"}, none{"", "", "", ""};
    // The return value and the rows can differ: without a bind line the count is 0, yet one blank
    // row remains. Empty text at the end adds no row, while an empty line between two bind lines
    // is kept and counted, giving 3.
    const struct { const char* what; QString src; QList<QStringList> rows; int lines; } cases[] = {
        {"one line with its CR LF", QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n"), {b1}, 1},
        {"one line without", QStringLiteral("1/!/:B1/!/NUMBER/!/10"), {b1}, 1},
        {"before the separator's CR", QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n2/!/:B2/!/VARCHAR2(32)/!/ABC\r\n\r"), {b1, b2}, 2},
        {"as a text box gives it back", QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n2/!/:B2/!/VARCHAR2(32)/!/ABC\r\n\r\n"), {b1, b2}, 2},
        {"an empty line between", QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n\r\n2/!/:B2/!/VARCHAR2(32)/!/ABC\r\n"), {b1, none, b2}, 3},
        {"no bind line", QStringLiteral("\r"), {none}, 0},
        {"nothing", QString(), {none}, 0},
        {"fewer fields", QStringLiteral("3/!/:B3"), {{"3", ":B3", "", ""}}, 1},
        {"a value with slashes", QStringLiteral("2/!/:B2/!/DATE/!/2024/01/31\r\n"), {{"2", ":B2", "DATE", "2024/01/31"}}, 1},
    };
    for (const auto& c : cases) {
        // The grid starts with surplus rows, an old text and a coloured cell, so a filling that
        // merely overwrote cells would fail here.
        grid::FlexGrid g;
        g.setRows(9);
        g.setTextMatrix(5, 1, QStringLiteral("left over"));
        g.setCellBackColor(1, 1, 0x00FFFF);
        EXPECT_EQ(compare::setBindForm(g, c.src), c.lines) << c.what;
        EXPECT_EQ(dataRows(g), c.rows) << c.what;
        EXPECT_EQ(g.cols(), 4) << c.what;
        EXPECT_EQ(g.cellBackColor(1, 1), grid::clWindow) << c.what;
    }
    grid::FlexGrid g;
    compare::setBindForm(g, QStringLiteral("1/!/:B1/!/NUMBER/!/10"));
    // The extra brackets are needed because the macro would otherwise split its arguments at the
    // commas inside the braces.
    EXPECT_EQ((QStringList{g.textMatrix(0, 0), g.textMatrix(0, 1), g.textMatrix(0, 2), g.textMatrix(0, 3)}),
              (QStringList{"", "Name", "DataType", "Value"}));
    EXPECT_EQ((QList<int>{g.colWidth(0), g.colWidth(1), g.colWidth(2), g.colWidth(3)}), (QList<int>{500, 900, 1500, 2000}));
}

TEST(BindEditor, TypeClasses)
{
    const struct { const char* type; const char* shown; } cases[] = {
        {"NUMBER", "NUMBER"}, {"NUMBER(10,2)", "NUMBER"}, {"CHAR(1)", "CHAR"}, {"VARCHAR2(32)", "VARCHAR2"},
        {"VARCHAR(10)", "VARCHAR2"}, {"DATE", "DATE"}, {"NCHAR(10)", "DATE"}, {"TIMESTAMP", "DATE"},
        {"number", "DATE"}, {"", "DATE"},
    };
    // Case matters, and DATE takes whatever fits no other class: "number" and the empty type land
    // there, and so does NCHAR(10) although it contains CHAR.
    for (const auto& c : cases) EXPECT_EQ(compare::bindTypeClass(QLatin1String(c.type)), QLatin1String(c.shown)) << c.type;
}

TEST(BindEditor, PasteLines)
{
    const struct { const char* clip; QStringList lines; } cases[] = {
        {"5\r\n6\r\n", {"5", "6", ""}},
        {"5\n6", {"5", "6"}},
        {"5\r6\r\n7", {"5", "6", "7"}},
        {"5", {"5"}},
        {"", {}},
    };
    // CR LF, LF and a lone CR each end a line once. A line end at the close leaves an empty last
    // entry, so 5 and 6 with a CR LF each give three entries, while an empty clipboard gives none.
    for (const auto& c : cases) EXPECT_EQ(compare::bindPasteLines(QLatin1String(c.clip)), c.lines) << c.clip;
}

TEST(BindEditor, ApplyKeepsThePaneTail)
{
    const QList<QStringList> rows{{"1", ":B1", "NUMBER", "20"}, {"2", ":B2", "VARCHAR2(32)", "ABC"}};
    const QString lines = QStringLiteral("1/!/:B1/!/NUMBER/!/20\r\n2/!/:B2/!/VARCHAR2(32)/!/ABC\r\n");
    // The tail starts at the CR before the separator and repeats :B1 with the value 10. After
    // applying, the line in front says 20 and this one still says 10.
    const QString tail = QStringLiteral("\r") + kSepLine + QStringLiteral("\r\n1/!/:B1/!/NUMBER/!/10\r\n");
    const QString pane = QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n2/!/:B2/!/VARCHAR2(32)/!/ABC\r\n") + tail;
    EXPECT_EQ(compare::applyBindText(rows, pane), lines + tail);
    // Without a separator the whole pane is bind text and is replaced, so two lines come out
    // although the pane held one.
    EXPECT_EQ(compare::applyBindText(rows, QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n")), lines);
    EXPECT_EQ(compare::applyBindText(rows, kSepLine), lines);                  // dashes at the first character
    EXPECT_EQ(compare::applyBindText({}, tail), tail);                          // no bind lines: the pane again
    // A blank row is still written, with its three field marks and a CR LF.
    EXPECT_EQ(compare::applyBindText({{"", "", "", ""}}, QString()), QStringLiteral("/!//!//!/\r\n"));
}
