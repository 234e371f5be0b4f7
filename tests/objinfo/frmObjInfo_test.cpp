/*
 * Tests the object window as a whole: s_ObjInfo fills its grids from scripted answers, and the
 * window's handlers then react to clicks, keys and resizing. Two connections are kept apart
 * throughout, one for the window's main queries and one for the last login, and a test tells from
 * the recorded statements which one was used. Each test builds an Env, scripts the answers, opens
 * a window, calls the handler directly and reads grids, labels, clipboard, messages and log files.
 * Answers must be scripted before the call, since the queries run within it.
 */
#include "objinfo/frmObjInfo.h"
#include "objinfo/frmObjInfoLogic.h"
#include "objinfo/mdObjInfo.h"

#include "app/Hooks.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStyle>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A missing log file gives an empty text, so checks on the content also fail when the file was
// never written.
QString readLog(const test::ScopedGlobals& sg, const QString& name)
{
    QFile f(sg.path(QStringLiteral("Log/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Saves and restores the program-wide hooks a test fills in
struct HookGuard {
    app::Hooks saved = app::hooks();
    ~HookGuard() { app::hooks() = saved; }
};

// A fresh program state with a scripted object-info connection and a separate last login
struct Env {
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    HookGuard hooks;
    std::shared_ptr<test::ScriptedConnection> fill = std::make_shared<test::ScriptedConnection>();
    std::shared_ptr<test::ScriptedConnection> last = std::make_shared<test::ScriptedConnection>();
    // The scripted connections are put in place before any window is made, because a window takes
    // its connection from the globals when it is opened.
    Env()
    {
        sg.cn().objInfo = fill;
        sg.cn().lastLogin = last;
        sg.g().gv_DBType = QStringLiteral("ORACLE");
        sg.g().cur.majorVer = QStringLiteral("11");
    }
    // Runs before the members are destroyed: the windows are deleted while their connections,
    // globals and hooks are still there. Those deleted earlier show as null.
    ~Env()
    {
        for (const auto& w : std::as_const(sg.g().gv_ObjForms))
            if (w) delete w.data();
    }
    // Does what an opener does, including handing over the current database. That is read at this
    // moment, so a test that needs another type or a missing connection has to set it first.
    frmObjInfo* window()
    {
        frmObjInfo* w = objinfo::newObjForm();
        w->db = objinfo::currentDb();
        return w;
    }
};

// Names count from 1, as do the values below, so a cell's text tells which field landed in it.
QStringList fields(int n)
{
    QStringList f;
    for (int i = 1; i <= n; ++i) f << QStringLiteral("F%1").arg(i);
    return f;
}

QStringList values(int n)
{
    QStringList f;
    for (int i = 1; i <= n; ++i) f << QStringLiteral("v%1").arg(i);
    return f;
}

// The first row gives the number of columns, and row 0 holds the headings. Handlers find columns
// by these headings, so they must be spelled as in the query results.
void setCells(grid::FlexGrid* g, const QList<QStringList>& rows)
{
    g->setRows(int(rows.size()));
    g->setCols(int(rows.value(0).size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g->setTextMatrix(r, c, rows[r][c]);
}

} // namespace

// Follows a complete fill: three slots in the order object, columns, index list, each with its own
// statement, grid and log file.
TEST(s_ObjInfo, FillsATableWindowAndLogsEachSlot)
{
    Env e;
    // The slots are told apart by a typical piece of their SQL, here the hint and the first
    // column.
    e.fill->onPattern(QStringLiteral("^SELECT /\\*\\+ DRIVING_SITE\\(D1\\) \\*/ OWNER")).rows(fields(7), {values(7)});
    e.fill->onPattern(QStringLiteral("LEADING\\(D\\)"))
        .rows({QStringLiteral("NAME"), QStringLiteral("DATA_TYPE")},
              {{QStringLiteral("EMPNO"), QStringLiteral("NUMBER")}, {QString(), QStringLiteral("DATE")}});
    e.fill->onPattern(QStringLiteral("FROM DBA_INDEXES D, DBA_TABLES D2")).rows({QStringLiteral("OWNER"), QStringLiteral("INDEX_NAME")}, {});
    e.last->onPattern(QStringLiteral("DBA_TAB_COMMENTS"))
        .rows({QStringLiteral("OWNER"), QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_TYPE"), QStringLiteral("COMMENTS")},
              {{QStringLiteral("SCOTT"), QStringLiteral("EMP"), QStringLiteral("TABLE"), QStringLiteral("사원")}});
    frmObjInfo* w = e.window();
    // Marks the window as the one being filled. A complete fill clears this mark, which is checked
    // at the end, while a stopped one leaves it.
    e.sg.g().gv_CurObjForm = w;
    mdProc::s_ObjInfo(w, QStringLiteral("SCOTT"), QStringLiteral("EMP"), QStringLiteral("TABLE"), 0, QStringLiteral("REMOTE"), {}, {}, {}, {});

    EXPECT_TRUE(e.msgs.texts.isEmpty()) << qPrintable(e.msgs.texts.join(u'|'));
    ASSERT_EQ(e.fill->statements().size(), 3);
    for (const auto& s : e.fill->statements()) {
        EXPECT_TRUE(s.async);
        // Owner and name have to travel as parameters. Finding the quoted value in the text would
        // mean that the log form had been sent to the server.
        EXPECT_FALSE(s.sql.contains(QLatin1String("'SCOTT'")));
    }
    EXPECT_EQ(e.fill->statements()[0].params.size(), 2);
    EXPECT_EQ(e.fill->statements()[0].params[0].value.toString(), QStringLiteral("SCOTT"));
    // NAME/VALUE: 7 fields, 4 on the left and 3 on the right
    grid::FlexGrid* g = w->fgObjInfo->grid();
    // Four pairs on the left need four rows, and the heading makes five. The five columns are the
    // row number and two pairs of name and value.
    EXPECT_EQ(g->rows(), 5);
    EXPECT_EQ(g->cols(), 5);
    EXPECT_EQ(g->textMatrix(4, 1), QStringLiteral("F4  "));
    // The right side goes on after the fourth field, so row 3 there holds field 4 + 3 = 7. Names
    // get two trailing blanks, which other handlers expect when they search this grid.
    EXPECT_EQ(g->textMatrix(3, 3), QStringLiteral("F7  "));
    EXPECT_EQ(g->textMatrix(3, 4), QStringLiteral("v7"));
    EXPECT_EQ(g->textMatrix(3, 0), QStringLiteral("3"));
    // record rows: an empty first field has no row number; no records leaves two rows
    grid::FlexGrid* cg = w->fgColInfo->grid();
    EXPECT_EQ(cg->textMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(cg->textMatrix(2, 0), QString());
    EXPECT_EQ(cg->textMatrix(2, 2), QStringLiteral("DATE"));
    // The heading and one blank row remain, so the grid still has a row to stand on.
    EXPECT_EQ(w->fgIdxInfo->grid()->rows(), 2);
    EXPECT_EQ(w->fgIdxInfo->grid()->textMatrix(0, 2), QStringLiteral("INDEX_NAME"));
    // caption rebuilt per slot, the comment once; read on the last login
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SCOTT.EMP [TABLE] 정보  ::  사원"));
    EXPECT_EQ(w->lblObjInfo->text(), QStringLiteral("[ TABLE 정보 ]"));
    EXPECT_FALSE(w->cmdPartKey->isEnabled());
    // One comment lookup for each of the three slots, although the comment appears once in the
    // caption.
    EXPECT_EQ(e.last->statements().size(), 3);
    EXPECT_EQ(e.last->statements()[0].sql, QStringLiteral("SELECT * FROM DBA_TAB_COMMENTS WHERE OWNER = ? AND TABLE_NAME = ? AND ROWNUM = 1"));
    // log files
    const QString log0 = readLog(e.sg, QStringLiteral("ObjInfo_0_TABLE_fgObjInfo.sql"));
    // The log shows the statement with its values filled in, followed by a header line for each
    // value, so it can be run by hand.
    EXPECT_TRUE(log0.contains(QLatin1String("WHERE OWNER LIKE 'SCOTT' \r\n  AND TABLE_NAME = 'EMP'\r\n\r\n-- OWNER : 'SCOTT'\r\n-- TNAME : 'EMP'\r\n\r\n")));
    EXPECT_FALSE(readLog(e.sg, QStringLiteral("ObjInfo_2_TABLE_fgIdxInfo.sql")).isEmpty());
    EXPECT_TRUE(e.sg.g().gv_CurObjForm.isNull());
    EXPECT_EQ(w->widthTwips(), 10500);
}

// The left side takes the larger half. Five fields give three on the left and two on the right, so
// four rows with the heading. One field leaves the right side empty, and two fields share a single
// row.
TEST(s_ObjInfo, NameValueLayoutByFieldCount)
{
    const struct { int n, rows; int rightRows; } cases[] = {{5, 4, 2}, {1, 2, 0}, {2, 2, 1}};
    for (const auto& c : cases) {
        Env e;
        e.fill->onPattern(QStringLiteral("^SELECT /\\*\\+ DRIVING_SITE\\(D1\\) \\*/ OWNER")).rows(fields(c.n), {values(c.n)});
        frmObjInfo* w = e.window();
        mdProc::s_ObjInfo(w, QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("TABLE"), 0, {}, {}, {}, {}, {});
        grid::FlexGrid* g = w->fgObjInfo->grid();
        EXPECT_EQ(g->rows(), c.rows) << c.n;
        int right = 0;
        // Adds 1 for each row with a name on the right side; the heading row is left out.
        for (int r = 1; r < g->rows(); ++r) right += !g->textMatrix(r, 3).isEmpty();
        EXPECT_EQ(right, c.rightRows) << c.n;
    }
}

// Nothing is scripted, so the first query returns no records. The object is then taken as not
// existing: one message, no further slots, and the window stays marked as current.
TEST(s_ObjInfo, NothingFoundStopsTheFill)
{
    Env e;
    frmObjInfo* w = e.window();
    e.sg.g().gv_CurObjForm = w;
    mdProc::s_ObjInfo(w, QStringLiteral("%%"), QStringLiteral("EMP"), QStringLiteral("TABLE"), 0, {}, {}, {}, {}, {});
    EXPECT_EQ(e.msgs.texts, QStringList({QStringLiteral("\"%%.EMP (TABLE)\" 에 대한 정보가 없습니다.")}));
    EXPECT_EQ(e.fill->statements().size(), 1);
    EXPECT_EQ(w->fgObjInfo->grid()->cols(), 2);
    EXPECT_EQ(e.sg.g().gv_CurObjForm.data(), w);
}

// The caption depends on the kind, the owner and the subpartition flag. An owner of "%%" is a
// wildcard and is left out, and YES turns PART_TABLE into SUBPART_TABLE. The partition key button
// is off for the plain kinds INDEX and TABLE and on for the three others.
TEST(s_ObjInfo, CaptionsByKind)
{
    const struct { const char* kind; const char* owner; const char* subYN; const char* caption; const char* heading; bool partKey; } cases[] = {
        {"INDEX", "SCOTT", "NO", "SCOTT.EMP [INDEX] 정보", "[ INDEX 정보 ]", false},
        {"PART_TABLE", "SCOTT", "YES", "SCOTT.EMP [SUBPART_TABLE] 정보", "[ SubPartition TABLE 정보 ]", true},
        {"INDEX SUBPARTITION", "SCOTT", "NO", "SCOTT.EMP [INDEX SUBPARTITION] 정보", "[ Partition INDEX 정보 ]", true},
        {"TABLE", "%%", "NO", "EMP [TABLE] 정보", "[ TABLE 정보 ]", false},
        {"TAB_PARTITION", "SCOTT", "NO", "opener", "[ Object Info ]", true},
    };
    for (const auto& c : cases) {
        Env e;
        e.sg.cn().lastLogin = nullptr;   // no comment to append
        // One answer serves all slots, since this test looks at the texts around the grids and not
        // at their content.
        e.fill->onPattern(QStringLiteral("^SELECT")).rows({QStringLiteral("A")}, {{QStringLiteral("1")}});
        frmObjInfo* w = e.window();
        // A single partition keeps the title its opener has given it, so the last case expects
        // this text unchanged.
        w->setWindowTitle(QStringLiteral("opener"));
        w->lblSubYN->setText(QString::fromUtf8(c.subYN));
        mdProc::s_ObjInfo(w, QString::fromUtf8(c.owner), QStringLiteral("EMP"), QString::fromUtf8(c.kind), 0, {}, {}, {}, {}, {});
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption)) << c.kind;
        EXPECT_EQ(w->lblObjInfo->text(), QString::fromUtf8(c.heading)) << c.kind;
        EXPECT_EQ(w->cmdPartKey->isEnabled(), c.partKey) << c.kind;
    }
}

TEST(s_ObjInfo, UnknownKindRunsNothingAndTiberoHidesSize)
{
    // Kinds are compared with their case: "index" is as unknown as SEQUENCE, and no query is sent
    // for either.
    for (const char* kind : {"SEQUENCE", "index"}) {
        Env e;
        frmObjInfo* w = e.window();
        mdProc::s_ObjInfo(w, QStringLiteral("S"), QStringLiteral("T"), QString::fromUtf8(kind), 0, {}, {}, {}, {}, {});
        EXPECT_TRUE(e.fill->statements().isEmpty()) << kind;
        EXPECT_FALSE(w->cmdSize->isHidden());
    }
    Env e;
    // Set before the window is made, because the window copies the type when it is opened.
    e.sg.g().gv_DBType = QStringLiteral("TIBERO");
    e.fill->onPattern(QStringLiteral("^SELECT")).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    frmObjInfo* w = e.window();
    w->show();
    mdProc::s_ObjInfo(w, QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("TABLE"), 0, {}, {}, {}, {}, {});
    EXPECT_TRUE(w->cmdSize->isHidden());
    EXPECT_FALSE(w->cmdSegUsage->isEnabled());
    // An error is treated differently from an empty answer: it is reported and the next slot is
    // tried, where no records in the first slot would end the fill.
    ASSERT_EQ(e.fill->statements().size(), 3);   // every slot failed, each said so
    EXPECT_EQ(e.msgs.texts.value(0), QStringLiteral("TABLE : ORA-00942: table or view does not exist"));
    EXPECT_TRUE(e.fill->statements()[0].sql.startsWith(QLatin1String("SELECT /*+ DRIVING_SITE(D1) */ \r\n   OWNER, TABLE_NAME")));
}

// Without a connection no query can run. The fill opens the way to a login and returns without a
// message, and which login it is depends on the window's role.
TEST(s_ObjInfo, MissingConnectionAsksForTheLogin)
{
    Env e;
    e.sg.cn().objInfo = nullptr;
    int selCn = 0;
    QString role;
    // Both hooks only record their call, so the test shows which way was taken without opening a
    // dialog.
    app::hooks().planSelCn = [&] { ++selCn; };
    app::hooks().openLogin = [&](const QString& r, QWidget*) { role = r; };
    frmObjInfo* w = e.window();
    mdProc::s_ObjInfo(w, QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("TABLE"), 0, {}, {}, {}, {}, {});
    EXPECT_EQ(selCn, 1);
    // A window with a role of its own asks for that role's login; the counter for the other way
    // must stay at 1.
    w->db.role = QStringLiteral("TO");
    mdProc::s_ObjInfo(w, QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("TABLE"), 0, {}, {}, {}, {}, {});
    EXPECT_EQ(role, QStringLiteral("TO"));
    EXPECT_EQ(selCn, 1);
    EXPECT_TRUE(e.msgs.texts.isEmpty());
}

// The owner of an index need not own its table. The table's owner is looked up first, on the same
// connection, and narrows the index query.
TEST(s_ObjInfo, IndexTableOwnerIsLookedUpAndBound)
{
    Env e;
    e.fill->onPattern(QStringLiteral("^SELECT TABLE_OWNER")).rows({QStringLiteral("TABLE_OWNER")}, {{QStringLiteral("HR")}});
    frmObjInfo* w = e.window();
    mdProc::s_ObjInfo(w, QStringLiteral("IDXOWN"), QStringLiteral("EMP_X1"), QStringLiteral("INDEX"), 0, {}, {}, {}, {}, {});
    ASSERT_GE(e.fill->statements().size(), 2);
    EXPECT_EQ(e.fill->statements()[0].sql, QStringLiteral("SELECT TABLE_OWNER FROM DBA_INDEXES WHERE OWNER = ? AND INDEX_NAME = ? AND ROWNUM =1"));
    // The looked-up owner stands in the template as a quoted literal, while the owner and name of
    // the index are bound. This is why bindTokens must leave literals alone.
    EXPECT_TRUE(e.fill->statements()[1].sql.contains(QLatin1String("  AND D.TABLE_OWNER LIKE 'HR'\r\n")));
}

// The size button needs version 10 or an unreadable one. The button for the base table appears for
// INDEX and INDEX SUBPARTITION but not for IDX_PARTITION.
TEST(frmObjInfo, ActivateFollowsVersionAndKind)
{
    const struct { const char* kind; const char* major; bool size; bool tableView; } cases[] = {
        {"INDEX", "9", false, true}, {"TABLE", "11", true, false}, {"IDX_PARTITION", "10", true, false},
        {"INDEX SUBPARTITION", "", true, true},
    };
    for (const auto& c : cases) {
        Env e;
        frmObjInfo* w = e.window();
        w->db.facts.majorVer = QString::fromUtf8(c.major);
        w->txtObjType->setText(QString::fromUtf8(c.kind));
        // The database link name belongs in the third part of the status bar, whatever the kind.
        w->lblLKName->setText(QStringLiteral("LNK"));
        w->Form_Activate();
        EXPECT_EQ(w->cmdSize->isEnabled(), c.size) << c.kind;
        EXPECT_EQ(!w->cmdTableView->isHidden(), c.tableView) << c.kind;
        EXPECT_EQ(w->statusText(2), QStringLiteral("LNK"));
        if (c.tableView) {
            EXPECT_TRUE(w->cmdTrigger->isHidden());
            // On an index window the trigger button makes no sense and the base table button takes
            // its place. The comment button follows 2 pixels to its right, at the top.
            EXPECT_EQ(w->cmdTableView->x(), w->cmdTrigger->x());
            // Positions are kept in twips but shown in whole pixels, so a difference of 15 twips,
            // one pixel at 96 dpi, is allowed.
            EXPECT_NEAR(frmObjInfo::twTop(w->cmdTabCmt), 0, 15);
            EXPECT_NEAR(w->cmdTabCmt->x(), w->cmdTableView->x() + w->cmdTableView->width() + 2, 1);
        }
    }
}

TEST(frmObjInfo, ResizeRuleTable)
{
    // Sizes are in twips. A width of 12,000 leaves 11,640 for the grids, which is 360 less, and
    // 11,910 for the label. Only the partition case gives the column grid a height and the segment
    // grid no size. For a table the segment grid gets 1,000 with the index grid visible and 1,670
    // without it, and in a window only 5,000 high no height is set.
    const struct { int w, h; const char* kind; bool idxVisible; int colW, colH, segW, segH; } cases[] = {
        {12000, 10000, "TAB_PARTITION", true, 11640, 5400, -1, -1},
        {12000, 10000, "TABLE", true, 11640, -1, 11640, 1000},
        {12000, 10000, "TABLE", false, 11640, -1, 11640, 1670},
        {12000, 5000, "TABLE", true, 11640, -1, 11640, -1},
    };
    for (const auto& c : cases) {
        const objinfo::WindowSizes s = objinfo::resizeSizes(c.w, c.h, QString::fromUtf8(c.kind), c.idxVisible);
        EXPECT_EQ(s.objW, 11640);
        EXPECT_EQ(s.colW, c.colW);
        EXPECT_EQ(s.colH, c.colH);
        EXPECT_EQ(s.segW, c.segW);
        EXPECT_EQ(s.segH, c.segH);
        EXPECT_EQ(s.lblObjTypeW, 11910);
    }
}

// Covers two separate rules, the status text for the current cell and the width that a column is
// given for its longest text.
TEST(frmObjInfo, GridStatusTextsAndFits)
{
    Env e;
    frmObjInfo* w = e.window();
    grid::FlexGrid* g = w->fgObjInfo->grid();
    setCells(g, {{"", "STATUS", "DIFF", "", "N"}, {"1", "ENABLED", "-1234.5", "x", "1234567"}, {"2", "", "", "", ""}});
    // The text is the column heading and the cell's value. Numbers get separators for thousands
    // and keep sign and decimals, a column without a heading gives an empty text, and the heading
    // row shows its own text.
    const struct { int r, c; const char* text; } cases[] = {
        {1, 1, " STATUS: ENABLED"}, {1, 2, " DIFF: -1,234.5"}, {1, 3, ""}, {0, 4, " N: N"}, {2, 1, " STATUS: "}};
    for (const auto& c : cases) {
        // The click handler reads the grid's current cell and not the mouse position, so the cell
        // is set first.
        g->setRow(c.r);
        g->setCol(c.c);
        w->fgObjInfo_Click();
        EXPECT_EQ(w->statusText(1), QString::fromUtf8(c.text)) << c.r << "," << c.c;
    }
    // fits: 13 characters 1,950, 14 characters 1,750, a long one stops at the grid width less column 0 and 500
    grid::FlexGrid headless;
    g = &headless;
    setCells(g, {{"", "A"}, {"", QString(13, u'x')}});
    g->setGeometryTwips(0, 6000, 3000);
    g->setColWidth(0, 1000);
    // Short texts get more room for each character: 13 * 150 is 1,950 and 14 * 125 is 1,750, so
    // the longer text gets the narrower column.
    EXPECT_EQ(objinfo::fittedColWidth(*g, 1), 1950);
    g->setTextMatrix(1, 1, QString(14, u'x'));
    EXPECT_EQ(objinfo::fittedColWidth(*g, 1), 1750);
    g->setTextMatrix(1, 1, QString(48, u'x'));
    // 48 * 125 would be 6,000, but the limit is 6,000 - 1,000 - 500 = 4,500.
    EXPECT_EQ(objinfo::fittedColWidth(*g, 1), 4500);
}

TEST(frmObjInfo, CopyKeysAndRightButton)
{
    Env e;
    frmObjInfo* w = e.window();
    grid::FlexGrid* g = w->fgSegInfo->grid();
    setCells(g, {{"", "A", "B"}, {"1", "a1", "b1"}});
    // Row 1, columns 1 to 2: the selection gives the copy something to put on the clipboard.
    g->setSelection(1, 1, 1, 2);
    // Ctrl+C copies. With Shift added, or with Alt instead, the key still counts as handled but
    // must leave the clipboard alone.
    const struct { Qt::KeyboardModifiers mods; bool copies; } cases[] = {
        {Qt::ControlModifier, true}, {Qt::ControlModifier | Qt::ShiftModifier, false}, {Qt::AltModifier, false}};
    for (const auto& c : cases) {
        // A known text is laid down first, so a copy is recognised by its having been replaced.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        EXPECT_TRUE(w->gridKeyDown(w->fgSegInfo, Qt::Key_C, c.mods));
        EXPECT_EQ(QApplication::clipboard()->text() != QLatin1String("before"), c.copies);
    }
    // A plain C is not handled and goes on to the normal treatment of typed keys.
    EXPECT_FALSE(w->gridKeyDown(w->fgSegInfo, Qt::Key_C, Qt::NoModifier));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    // A mouse press starts a new search, so the letters typed so far must be forgotten.
    e.sg.g().gv_TypeAheadText = QStringLiteral("AB");
    w->gridMouseDown(w->fgSegInfo);
    EXPECT_TRUE(e.sg.g().gv_TypeAheadText.isEmpty());
    // The right button opens a menu whose commands act on the current grid, so the clicked grid
    // has to be recorded there.
    w->gridMouseUp(w->fgObjInfo, Qt::RightButton);
    EXPECT_EQ(e.sg.g().gv_CurGrid.data(), w->fgObjInfo->grid());
    EXPECT_TRUE(e.msgs.texts.isEmpty());
}

// A double-click on the value next to TABLE_NAME leads from an index to its table. In a table
// window the same cell must do nothing, as the table is already shown.
TEST(frmObjInfo, IndexWindowTableNameOpensTheBaseTable)
{
    Env e;
    e.last->onPattern(QStringLiteral("DBA_SEGMENTS")).rows({QStringLiteral("SEGMENT_TYPE")}, {{QStringLiteral("TABLE PARTITION")}});
    for (const char* kind : {"INDEX", "TABLE"}) {
        // The connection is shared by both rounds, so its record is emptied for the count to
        // belong to one kind.
        e.last->clearStatements();
        frmObjInfo* w = e.window();
        w->txtObjType->setText(QString::fromUtf8(kind));
        grid::FlexGrid* g = w->fgObjInfo->grid();
        setCells(g, {{"", "NAME", "VALUE"}, {"1", "OWNER  ", "SCOTT"}, {"2", "TABLE_NAME  ", "EMP"}, {"3", "INDEX_TYPE  ", "NORMAL"}});
        g->setRow(2);
        g->setCol(2);
        w->fgObjInfo_DblClick();
        const bool index = QString::fromUtf8(kind) == QLatin1String("INDEX");
        // Two lookups follow each other: the segment type of the table, then whether it is
        // partitioned. The second is not scripted here and finds nothing.
        ASSERT_EQ(e.last->statements().size(), index ? 2 : 0) << kind;
        if (index) {
            EXPECT_EQ(e.last->statements()[0].sql, QStringLiteral("SELECT SEGMENT_TYPE FROM DBA_SEGMENTS WHERE OWNER = ? AND SEGMENT_NAME = ? AND ROWNUM = 1"));
            EXPECT_EQ(e.last->statements()[1].sql, QStringLiteral("SELECT PARTITIONED, OWNER, TABLE_NAME FROM DBA_TABLES WHERE OWNER =? AND TABLE_NAME =?"));
        }
    }
}

// A click on an index lists its columns in the lower grid, names the cell in the status bar and
// moves the yellow mark to the clicked row.
TEST(frmObjInfo, IndexGridClickListsColumnsAndMarksTheRow)
{
    Env e;
    e.last->onPattern(QStringLiteral("DBA_IND_COLUMNS")).rows({QStringLiteral("NAME"), QStringLiteral("POSITION")}, {{QStringLiteral("EMPNO"), QStringLiteral("1")}});
    frmObjInfo* w = e.window();
    w->txtOwner->setText(QStringLiteral("SCOTT"));
    w->txtNAME->setText(QStringLiteral("EMP"));
    grid::FlexGrid* g = w->fgIdxInfo->grid();
    // never filled: nothing runs, the status is emptied, row 1 is marked
    w->fgIdxInfo_Click();
    EXPECT_TRUE(e.last->statements().isEmpty());
    EXPECT_EQ(g->cellBackColor(1, 1), grid::clYellow);
    setCells(g, {{"", "OWNER", "INDEX_NAME", "BLEVEL", "TABLESPACE_NAME", "INDEX_TYPE"},
                 {"1", "SCOTT", "EMP_PK", "1", "USERS", "NORMAL"},
                 {"2", "IDXOWN", "EMP_X1", "12345", "USERS", "NORMAL"}});
    g->setRow(1);
    g->setCol(2);
    w->fgIdxInfo_Click();
    // The second click is on another row and column, so that the lookup, the status text and the
    // removal of the old mark can all be seen.
    g->setRow(2);
    g->setCol(3);
    w->fgIdxInfo_Click();
    ASSERT_EQ(e.last->statements().size(), 2);
    const auto& s = e.last->statements()[1];
    EXPECT_TRUE(s.sql.startsWith(QLatin1String("SELECT  /*+ DRIVING_SITE(D1) */  RPAD(D1.COLUMN_NAME,50) NAME, \r\n")));
    // Four markers in this order: owner and name of the index, then owner and name of the table.
    // The (+) keeps an index column in the list when the table side has no match.
    EXPECT_TRUE(s.sql.contains(QLatin1String("WHERE D1.INDEX_OWNER LIKE ? \r\n  AND D1.INDEX_NAME = ? \r\n  AND D2.OWNER(+) = ? \r\n  AND D2.TABLE_NAME(+) = ?\r\n")));
    ASSERT_EQ(s.params.size(), 4);
    EXPECT_EQ(s.params[0].value.toString(), QStringLiteral("IDXOWN"));   // the index's own owner
    EXPECT_EQ(s.params[1].value.toString(), QStringLiteral("EMP_X1"));
    // The table's owner comes from the window and not from the clicked row.
    EXPECT_EQ(s.params[2].value.toString(), QStringLiteral("SCOTT"));
    EXPECT_TRUE(readLog(e.sg, QStringLiteral("ColInfo.sql")).contains(QLatin1String("  AND D1.INDEX_NAME = 'EMP_X1' \r\n")));
    EXPECT_EQ(w->lblSegMode->text(), QStringLiteral("IDX_COL"));
    EXPECT_EQ(w->fgSegInfo->grid()->textMatrix(1, 1), QStringLiteral("EMPNO"));
    EXPECT_EQ(w->statusText(1), QStringLiteral(" BLEVEL: 12,345"));
    // The mark reaches the last column of the clicked row, and the row clicked before has lost it.
    EXPECT_EQ(g->cellBackColor(2, 5), grid::clYellow);
    EXPECT_NE(g->cellBackColor(1, 1), grid::clYellow);
    // LOB rows take the LOB statement, whatever the database
    w->db.facts.dbType = QStringLiteral("TIBERO");
    // The INDEX_TYPE of the row decides which statement runs, so changing this cell is enough to
    // get the other one.
    g->setTextMatrix(2, 5, QStringLiteral("LOB"));
    w->fgIdxInfo_Click();
    EXPECT_TRUE(e.last->statements().last().sql.contains(QLatin1String("FROM DBA_LOBS D1 \r\n")));
}

TEST(frmObjInfo, IndexDrillDownKinds)
{
    // part answers the first lookup, PARTITIONED, and sub the second, the number of subpartitions.
    // A null sub means that the second lookup is not scripted, and an empty one that it returns no
    // rows. NO opens a plain INDEX, YES with a count of 4 an INDEX SUBPARTITION, and YES with 0 or
    // without rows a PART_INDEX.
    const struct { const char* part; const char* sub; const char* kind; const char* subYN; bool partKey; } cases[] = {
        {"NO", nullptr, "INDEX", "NO", false},
        {"YES", "4", "INDEX SUBPARTITION", "YES", true},
        {"YES", "0", "PART_INDEX", "NO", true},
        {"YES", "", "PART_INDEX", "NO", true},
    };
    for (const auto& c : cases) {
        Env e;
        e.last->on(QStringLiteral("SELECT PARTITIONED FROM DBA_INDEXES WHERE OWNER =? AND INDEX_NAME =?"))
            .rows({QStringLiteral("PARTITIONED")}, {{QString::fromUtf8(c.part)}});
        if (c.sub)
            e.last->onPattern(QStringLiteral("DBA_IND_PARTITIONS"))
                .rows({QStringLiteral("SUBPARTITION_COUNT")}, QString::fromUtf8(c.sub).isEmpty() ? QList<QStringList>{} : QList<QStringList>{{QString::fromUtf8(c.sub)}});
        frmObjInfo* w = e.window();
        setCells(w->fgIdxInfo->grid(), {{"", "OWNER", "INDEX_NAME"}, {"1", "IDXOWN", "EMP_X1"}});
        w->fgIdxInfo->grid()->setRow(1);
        w->fgIdxInfo->grid()->setCol(1);
        // The position at which the new window will stand in the list, which is also the ID it is
        // given.
        const int before = int(e.sg.g().gv_ObjForms.size());
        w->fgIdxInfo_DblClick();
        ASSERT_EQ(int(e.sg.g().gv_ObjForms.size()), before + 1) << c.kind;
        frmObjInfo* n = e.sg.g().gv_ObjForms.last();
        ASSERT_TRUE(n);
        EXPECT_EQ(n->txtObjType->text(), QString::fromUtf8(c.kind));
        EXPECT_EQ(n->txtOwner->text(), QStringLiteral("IDXOWN"));
        EXPECT_EQ(n->lblSubYN->text(), QString::fromUtf8(c.subYN));
        EXPECT_EQ(n->txtID->text(), QString::number(before));
        // An index has neither indexes nor LOBs of its own, so that grid and that button are
        // hidden.
        EXPECT_TRUE(n->fgIdxInfo->isHidden());
        EXPECT_TRUE(n->cmdLobInfo->isHidden());
        EXPECT_TRUE(n->isVisible());
        // The lookups ran on the last login, yet the new window has to work on the object
        // information connection.
        EXPECT_EQ(n->db.cn, e.fill);
    }
}

TEST(frmObjInfo, IndexDrillDownOpensNothingForAnEmptyRowOrAFailedLookup)
{
    Env e;
    frmObjInfo* w = e.window();
    // A row without a name is what an empty index list leaves behind; a double-click there must
    // not open a window for a nameless object.
    setCells(w->fgIdxInfo->grid(), {{"", "OWNER", "INDEX_NAME"}, {"", "", ""}});
    w->fgIdxInfo->grid()->setRow(1);
    const int before = int(e.sg.g().gv_ObjForms.size());
    w->fgIdxInfo_DblClick();
    EXPECT_EQ(int(e.sg.g().gv_ObjForms.size()), before);
    // If it cannot be learned whether the index is partitioned, its kind is unknown. The error is
    // shown and no window opens.
    e.last->onPattern(QStringLiteral("PARTITIONED")).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    setCells(w->fgIdxInfo->grid(), {{"", "OWNER", "INDEX_NAME"}, {"1", "S", "I"}});
    w->fgIdxInfo->grid()->setRow(1);
    w->fgIdxInfo_DblClick();
    EXPECT_EQ(int(e.sg.g().gv_ObjForms.size()), before);
    EXPECT_EQ(e.msgs.last(), QStringLiteral("942 : ORA-00942: table or view does not exist"));
}

// A comment is shown and copied to the clipboard. Without one the text (없 음) takes its place, both
// when the lookup has no row and when the row's comment is empty.
TEST(frmObjInfo, TableCommentCases)
{
    // Only the exact owner SIEBEL without a comment goes on to a column list from that schema's
    // own tables and returns an empty text. The lower-case owner is treated like any other.
    const struct { const char* owner; QList<QStringList> rows; const char* result; bool grid; } cases[] = {
        {"SCOTT", {{"SCOTT", "EMP", "TABLE", "Orders of the day"}}, "Orders of the day", false},
        {"SCOTT", {}, " (없 음)", false},
        {"SCOTT", {{"SCOTT", "EMP", "TABLE", ""}}, " (없 음)", false},
        {"siebel", {{"siebel", "EMP", "TABLE", ""}}, " (없 음)", false},
        {"SIEBEL", {{"SIEBEL", "EMP", "TABLE", ""}}, "", true},
    };
    for (const auto& c : cases) {
        Env e;
        e.fill->onPattern(QStringLiteral("S_COLUMN")).rows({QStringLiteral("USER_NAME")}, {{QStringLiteral("u")}});
        e.last->onPattern(QStringLiteral("DBA_TAB_COMMENTS"))
            .rows({QStringLiteral("OWNER"), QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_TYPE"), QStringLiteral("COMMENTS")}, c.rows);
        frmObjInfo* w = e.window();
        // Owner and table are taken from the object grid, so the text boxes of the window can stay
        // empty here.
        setCells(w->fgObjInfo->grid(), {{"", "NAME", "VALUE"}, {"1", "OWNER  ", QString::fromUtf8(c.owner)}, {"2", "TABLE_NAME  ", "EMP"}});
        // The clipboard outlives a case, so it is emptied to keep an earlier comment from passing
        // for a new one.
        QApplication::clipboard()->clear();
        EXPECT_EQ(w->f_GetTabCmt(QStringLiteral("FORM")), QString::fromUtf8(c.result)) << c.owner;
        EXPECT_EQ(e.last->statements()[0].params[0].value.toString(), QString::fromUtf8(c.owner));
        if (c.grid) {
            EXPECT_TRUE(e.msgs.texts.isEmpty());
            ASSERT_EQ(e.fill->statements().size(), 1);
            EXPECT_TRUE(e.fill->statements()[0].sql.contains(QLatin1String("FROM SIEBEL.S_COLUMN COL, SIEBEL.S_TABLE TAB  \r\n")));
            // This statement carries the table name as a quoted literal and not as a parameter.
            EXPECT_TRUE(e.fill->statements()[0].sql.contains(QLatin1String("      AND TAB.NAME = 'EMP' \r\n")));
        } else {
            const QString clip = QString::fromUtf8(c.owner) + QStringLiteral(".EMP : \r\n") + QString::fromUtf8(c.result);
            EXPECT_EQ(QApplication::clipboard()->text(), clip);
            EXPECT_EQ(e.msgs.last(), clip + QStringLiteral("\r\n\r\n(클립보드로 복사됨)"));
        }
    }
    Env e;
    // Without a login there is nothing to ask. The caption is built with NO_FORM, so the answer is
    // empty and no message appears.
    e.sg.cn().lastLogin = nullptr;
    frmObjInfo* w = e.window();
    EXPECT_EQ(w->f_GetTabCmt(QStringLiteral("NO_FORM")), QString());
    EXPECT_TRUE(e.msgs.texts.isEmpty());
}

// Reads the lowest and highest value of one column again and writes them over the old ones in the
// current row, marked yellow.
TEST(frmObjInfo, LowHighRefresh)
{
    Env e;
    frmObjInfo* w = e.window();
    grid::FlexGrid* g = w->fgColInfo->grid();
    setCells(g, {{"", "NAME", "LOW_VALUE", "HIGH_VALUE"}, {"1", "HIREDATE", "old-low", "old-high"}});
    g->setRow(1);
    // The cursor stands on another column than the first one written. It must still be there
    // afterwards, although cells are written in between.
    g->setCol(3);
    e.last->onPattern(QStringLiteral("DBA_TAB_COLS")).rows({QStringLiteral("LOW_VALUE"), QStringLiteral("HIGH_VALUE")},
                                                           {{QStringLiteral("2024-3-7 9:5:0"), test::ScriptedConnection::nullText()}});
    w->s_GetLowHighVal(w->fgColInfo, QStringLiteral("DATE"), QStringLiteral("SCOTT"), QStringLiteral("EMP"), QStringLiteral("HIREDATE"));
    ASSERT_EQ(e.last->statements().size(), 1);
    const auto& s = e.last->statements()[0];
    EXPECT_TRUE(s.sql.startsWith(QLatin1String("SELECT \r\n  DECODE(?, 'VARCHAR2', UTL_RAW.CAST_TO_VARCHAR2(LOW_VALUE)")));
    // The type is the first parameter because DECODE chooses the conversion by it; the column name
    // comes last, as the fifth.
    EXPECT_EQ(s.params[0].value.toString(), QStringLiteral("DATE"));
    EXPECT_EQ(s.params[4].value.toString(), QStringLiteral("HIREDATE"));
    EXPECT_TRUE(readLog(e.sg, QStringLiteral("Column_LOW_HIGH.sql")).contains(QLatin1String("  AND COLUMN_NAME = 'HIREDATE'\r\n \r\n")));
    EXPECT_EQ(g->textMatrix(1, 2), QStringLiteral("2024-3-7 9:5:0"));
    // A NULL from the server empties the cell, so the old value does not remain as if it were
    // current.
    EXPECT_EQ(g->textMatrix(1, 3), QString());
    EXPECT_EQ(g->cellBackColor(1, 2), grid::clYellow);
    EXPECT_EQ(g->col(), 3);
    // The length in parentheses is cut off, since the DECODE compares bare type names and
    // "VARCHAR2(30)" would match none of them.
    EXPECT_EQ(objinfo::lowHighType(QStringLiteral("VARCHAR2(30)")), QStringLiteral("VARCHAR2"));
    EXPECT_EQ(objinfo::lowHighType(QStringLiteral("TIMESTAMP(6)")), QStringLiteral("TIMESTAMP"));
    e.last->clearStatements();
    // A column that is no longer there gives an answer without rows, and the call has to return
    // from that as well.
    e.last->onPattern(QStringLiteral("^SELECT")).rows({QStringLiteral("A"), QStringLiteral("B")}, {});
    w->s_GetLowHighVal(w->fgColInfo, QStringLiteral("CHAR(1)"), QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("GONE"));
}

// Checks the real view after a fill: padding from the query is hidden on screen and still present
// in the grid's data.
TEST(frmObjInfo, ShowsPaddedNamesWholeAndAnEmptyGridUnmarked)
{
    Env e;
    // Pads with blanks to the given length, as the RPAD in the column query does.
    const auto pad = [](const char* v, int n) { return QString::fromLatin1(v).leftJustified(n); };
    e.fill->onPattern(QStringLiteral("^SELECT /\\*\\+ DRIVING_SITE\\(D1\\) \\*/ OWNER")).rows(fields(7), {values(7)});
    e.fill->onPattern(QStringLiteral("LEADING\\(D\\)"))
        .rows({QStringLiteral("NAME"), QStringLiteral("DATA_TYPE")},
              {{pad("EMPNO", 50), pad("NUMBER(4)", 40)}, {pad("HIREDATE", 50), pad("DATE", 40)}});
    e.fill->onPattern(QStringLiteral("FROM DBA_INDEXES D, DBA_TABLES D2"))
        .rows({QStringLiteral("OWNER"), QStringLiteral("INDEX_NAME"), QStringLiteral("BLEVEL"), QStringLiteral("TABLESPACE_NAME")}, {});
    frmObjInfo* w = e.window();
    e.sg.g().gv_CurObjForm = w;
    mdProc::s_ObjInfo(w, QStringLiteral("SCOTT"), QStringLiteral("EMP"), QStringLiteral("TABLE"), 0, QStringLiteral("REMOTE"), {}, {}, {}, {});
    w->show();
    // Column widths and cell rectangles are final only after the shown window has handled its
    // layout events.
    QCoreApplication::processEvents();

    // What the column grid shows: the names without their padding, each whole in its column
    grid::FlexView* v = w->fgColInfo;
    struct Case {
        int row, col;
        const char* shown;
    };
    // The model counts data rows without the heading, so its row 0 is row 1 of the grid; the
    // column numbers are the same in both.
    for (const Case& c : {Case{0, 1, "EMPNO"}, Case{0, 2, "NUMBER(4)"}, Case{1, 1, "HIREDATE"}, Case{1, 2, "DATE"}}) {
        const QModelIndex at = v->model()->index(c.row, c.col);
        const QString shown = at.data(Qt::DisplayRole).toString();
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        // The text measured in the view's font must fit into its cell, otherwise it would be cut
        // off on the screen.
        EXPECT_LE(v->fontMetrics().horizontalAdvance(shown), v->visualRect(at).width()) << c.shown;
    }
    // what is copied keeps the padding the query gave
    EXPECT_EQ(v->grid()->textMatrix(1, 1), pad("EMPNO", 50));

    // An index grid without rows marks no cell
    EXPECT_TRUE(w->fgIdxInfo->selectionModel()->selectedIndexes().isEmpty());
    // The header is whole at its set width
    QHeaderView* h = w->fgIdxInfo->horizontalHeader();
    // The style keeps a margin on both sides of a heading, so the text alone would give too small
    // a width.
    const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    // Section 4 is TABLESPACE_NAME, the longest of the four headings, counted after the row number
    // in section 0.
    EXPECT_LE(h->fontMetrics().horizontalAdvance(QStringLiteral("TABLESPACE_NAME")) + margin, h->sectionSize(4));
    // The detail buttons show pictures
    for (QPushButton* b : {w->cmdColDetail, w->cmdIndDetail}) EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
}
