/*
 * Checks which project names a window offers, which one starts selected, and how a stored
 * tnsnames.ora path is handled. The mode decides where '[ALL]' comes from: the COMPARE query keeps
 * the stored row, the other queries filter it out, and REPLAY puts the entry back when the list is
 * built.
 */
#include "repository/ProjectList.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace repo;

TEST(ProjectList, Statements)
{
    EXPECT_EQ(projectListSql("COMPARE", "QXM"),
              "SELECT DISTINCT PRJ_NM FROM QXM.QXM$PRJ_INFO T ORDER BY DECODE(PRJ_NM,'[ALL]','1', 'ZZ'||PRJ_NM) ");
    for (const char* mode : {"MAIN", "CAPTURE", "REPLAY", ""})
        EXPECT_EQ(projectListSql(mode, "QXM"),
                  "SELECT DISTINCT PRJ_NM FROM QXM.QXM$PRJ_INFO T WHERE UPPER(TRIM(PRJ_NM)) <> '[ALL]' ORDER BY 1")
            << mode;
}

TEST(ProjectList, EntriesAndDefaultSelection)
{
    // A previous choice is matched with case, so "b" falls back to the first project. '[ALL]' is
    // selected only when it stands alone; otherwise index 1 wins, even if '[ALL]' was chosen
    // before. Empty names are dropped, and REPLAY adds no '[ALL]' to an empty list, which gives
    // -1.
    const struct { QStringList names; const char* mode; const char* prev; QStringList entries; int sel; } cases[] = {
        {{}, "CAPTURE", "", {}, -1},
        {{}, "REPLAY", "", {}, -1},
        {{"A"}, "CAPTURE", "", {"A"}, 0},
        {{"A", "B"}, "CAPTURE", "", {"A", "B"}, 0},
        {{"A", "B"}, "CAPTURE", "B", {"A", "B"}, 1},
        {{"A", "B"}, "CAPTURE", "b", {"A", "B"}, 0},
        {{"A", "B"}, "CAPTURE", "GONE", {"A", "B"}, 0},
        {{"A", "B"}, "REPLAY", "", {"[ALL]", "A", "B"}, 1},
        {{"A", "B"}, "REPLAY", "[ALL]", {"[ALL]", "A", "B"}, 1},
        {{"A", "B"}, "REPLAY", "B", {"[ALL]", "A", "B"}, 2},
        {{"[ALL]", "A"}, "COMPARE", "", {"[ALL]", "A"}, 1},
        {{"[ALL]", "A"}, "COMPARE", "[ALL]", {"[ALL]", "A"}, 1},
        {{"[ALL]"}, "COMPARE", "", {"[ALL]"}, 0},
        {{"", "A"}, "MAIN", "", {"A"}, 0},
        {{""}, "REPLAY", "", {}, -1},
    };
    for (const auto& c : cases) {
        const ProjectList r = projectListEntries(c.names, c.mode, c.prev);
        EXPECT_EQ(r.entries, c.entries) << c.mode << " " << c.prev;
        EXPECT_EQ(r.selected, c.sel) << c.mode << " " << c.prev;
    }
}

TEST(ProjectList, TnsFolder)
{
    const struct { const char* stored; const char* folder; } cases[] = {
        {"C:\\oracle\\network\\admin\\tnsnames.ora", "C:\\oracle\\network\\admin\\"},
        {"/opt/oracle/network/admin/tnsnames.ora", "/opt/oracle/network/admin/"},
        {"tnsnames.ora", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tnsFolderOf(c.stored), c.folder) << c.stored;
    // The path ends at the null character. Without that cut, the folder would run to the backslash
    // before "junk".
    EXPECT_EQ(tnsFolderOf(QString("C:\\a\\tnsnames.ora") + QChar(0) + "\\junk"), "C:\\a\\");
    // The ending is compared without case and may follow a prefix, but a bare file name without a
    // folder is refused.
    EXPECT_TRUE(isAcceptableTnsChoice("C:\\x\\TNSNAMES.ORA"));
    EXPECT_TRUE(isAcceptableTnsChoice("/x/old_tnsnames.ora"));
    EXPECT_FALSE(isAcceptableTnsChoice("C:\\x\\listener.ora"));
    EXPECT_FALSE(isAcceptableTnsChoice("tnsnames.ora"));
}
