/*
 * Checks text, grid and tree searching at two levels: the plain functions findInText, cellMatches
 * and scanGrid, and the frmSearch dialog driven through its own widgets. A dialog test points one
 * of the globals gv_CurRichText, gv_CurGrid or gv_CurPlanTree at a widget, fills txtSearch and
 * runs the search, then reads the outcome from that widget's cursor or selection and from the
 * messages caught by MessageTrap. The dialog is one shared instance, so these tests open with an
 * Env, whose destructor removes it and puts the shared settings back.
 */
#include "grid/FlexGrid.h"
#include "grid/TextServices.h"
#include "grid/frmSearch.h"
#include "grid/frmSearchLogic.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using grid::FlexGrid;

namespace {

// Declare it first in a test: locals are destroyed in reverse order, so the clean-up then runs
// after the test's own widgets are gone.
struct Env {
    test::ScopedGlobals g;
    test::MessageTrap msgs;
    // setFlashMs hands back the former duration, which the destructor sets again. With 0 the mark
    // on a hit is already undone when cmdSearch_Click returns, as the colour and bold checks below
    // require.
    int flash = frmSearch::setFlashMs(0);
    grid::TextServices saved = grid::textServices();
    ~Env()
    {
        // A dialog left alive would carry its check boxes and search text into the next test.
        if (frmSearch::exists()) delete frmSearch::instance();
        frmSearch::setFlashMs(flash);
        grid::textServices() = saved;
    }
};

void fill(FlexGrid& g, int rows, int cols, const QString& text = {})
{
    g.setRows(rows);
    g.setCols(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.setTextMatrix(r, c, text);
}

QList<QPair<int, int>> order(const FlexGrid& g)
{
    QList<QPair<int, int>> seen;
    // Returning false tells scanGrid to go on, so the list holds the complete visiting order and
    // not just the cells up to a hit.
    grid::scanGrid(g, [&](int r, int c) {
        seen << qMakePair(r, c);
        return false;
    });
    return seen;
}

} // namespace

TEST(frmSearchLogic, TextSearchMovesOnAndWraps)
{
    // Start and result count from 1, and 0 means no hit. In "aaaa" a search for "aa" from 3 still
    // fits at 3, while from 5 nothing is left and the search wraps to 1. A line break counts as
    // one character, so "abc" in "x\nabc" is at 3.
    const struct { const char* text; const char* what; int start; bool cs; int pos; } cases[] = {
        {"aaaa", "aa", 0, false, 1}, {"aaaa", "aa", 3, false, 3}, {"aaaa", "aa", 5, false, 1},
        {"Select FROM x", "from", 1, false, 8}, {"Select FROM x", "from", 1, true, 0},
        {"abc", "z", 1, false, 0}, {"x\nabc", "abc", 2, false, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(grid::findInText(QString::fromUtf8(c.text), QString::fromUtf8(c.what), c.start, c.cs), c.pos) << c.text;
}

TEST(frmSearchLogic, CellMatching)
{
    // Without case matching the search text is handed over in capitals and still has to match
    // "xabc". A full match compares the whole cell, so the trailing blank in "ABC " is enough to
    // fail it.
    const struct { const char* cell; bool cs, full, match; } cases[] = {
        {"ABC", false, true, true}, {"ABC ", false, true, false}, {"xabc", false, true, false},
        {"ABC ", false, false, true}, {"xabc", false, false, true}, {"ABC", true, false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(grid::cellMatches(QString::fromUtf8(c.cell), c.cs ? QStringLiteral("abc") : QStringLiteral("ABC"),
                                    c.cs, c.full), c.match) << c.cell;
}

TEST(frmSearchLogic, WholeGridScanOrder)
{
    FlexGrid g;
    fill(g, 6, 5);
    g.setRow(3);
    g.setCol(2);
    // Row 0 and column 0 are left out, which makes 5 x 4 = 20 cells. The scan starts one cell
    // after the current one, so that a repeated search moves on instead of finding the same cell
    // again.
    QList<QPair<int, int>> want = {{3, 3}, {3, 4}};
    for (int r : {4, 5, 1, 2})
        for (int c = 1; c <= 4; ++c) want << qMakePair(r, c);
    want << qMakePair(3, 1) << qMakePair(3, 2);   // the starting row up to the starting cell, last
    EXPECT_EQ(order(g), want);
}

TEST(frmSearchLogic, BlockScanOrder)
{
    FlexGrid g;
    fill(g, 8, 5);
    g.setSelection(4, 2, 6, 3);
    // A block is walked column by column, unlike the row by row scan of the whole grid, and its
    // first cell is included.
    const QList<QPair<int, int>> want = {{4, 2}, {5, 2}, {6, 2}, {4, 3}, {5, 3}, {6, 3}};
    EXPECT_EQ(order(g), want);
    g.setSelection(6, 3, 4, 2);                    // selected upwards: the same cells in grid order
    EXPECT_EQ(order(g), want);
}

TEST(frmSearch, RichTextFindNextWrapsWithoutMessage)
{
    Env env;
    QTextEdit t;
    t.setPlainText(QStringLiteral("aaaa"));
    env.g.g().gv_CurRichText = &t;
    frmSearch* d = frmSearch::instance();
    d->txtSearch->setText(QStringLiteral("aa"));
    QList<int> starts;
    for (int i = 0; i < 3; ++i) {
        d->cmdSearch_Click();
        starts << t.textCursor().selectionStart();
    }
    // Cursor positions count from 0. The first hit covers 0 to 2, the next search begins behind it
    // and finds 2, and the third has nothing left and wraps to 0.
    EXPECT_EQ(starts, QList<int>({0, 2, 0}));
    EXPECT_TRUE(env.msgs.texts.isEmpty());

    d->txtSearch->setText(QStringLiteral("B"));
    d->cmdSearch_Click();
    EXPECT_EQ(env.msgs.texts, QStringList{QStringLiteral("찾고자 하는 내용이 없습니다.")});
    // A miss leaves the earlier selection where it was.
    EXPECT_EQ(t.textCursor().selectionStart(), 0);
}

// Enter in the dialog presses "Find Next": typed into the dialog the owner window opened, from the text
// box and after a check box took the click.
TEST(frmSearch, EnterRunsFindNext)
{
    Env env;
    QWidget owner;
    auto* t = new QTextEdit(&owner);
    t->setPlainText(QStringLiteral("ab ab ab"));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    env.g.g().gv_CurRichText = t;
    frmSearch* d = frmSearch::open(QStringLiteral("RICHTEXT"), &owner);
    // The keys below go to the window and not to a widget, so the dialog must be active for them
    // to reach whichever widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QWindow* win = d->windowHandle();
    d->txtSearch->setFocus();
    QTest::keyClicks(d->txtSearch, QStringLiteral("ab"));
    ASSERT_EQ(d->txtSearch->text(), "ab");
    QList<int> starts;
    QTest::keyClick(win, Qt::Key_Return);
    starts << t->textCursor().selectionStart();
    // The click also turns case matching on, which does no harm to the hits because text and
    // search word are both in small letters.
    QTest::mouseClick(d->chkCaseMatch, Qt::LeftButton, {}, d->chkCaseMatch->rect().center());
    QTest::keyClick(win, Qt::Key_Enter, Qt::KeypadModifier);
    starts << t->textCursor().selectionStart();
    d->chkFullMatch->setFocus();
    QTest::keyClick(win, Qt::Key_Return);
    starts << t->textCursor().selectionStart();
    EXPECT_EQ(starts, QList<int>({0, 3, 6}));
    EXPECT_TRUE(env.msgs.texts.isEmpty()) << qPrintable(env.msgs.texts.join("|"));
    delete d;
}

TEST(frmSearch, RichTextCaseMatch)
{
    Env env;
    QTextEdit t;
    t.setPlainText(QStringLiteral("SELECT 1 FROM DUAL"));
    env.g.g().gv_CurRichText = &t;
    frmSearch* d = frmSearch::instance();
    d->txtSearch->setText(QStringLiteral("from"));
    d->cmdSearch_Click();
    EXPECT_EQ(t.textCursor().selectedText(), QStringLiteral("FROM"));
    d->chkCaseMatch->setChecked(true);
    d->cmdSearch_Click();
    EXPECT_EQ(env.msgs.last(), QStringLiteral("찾고자 하는 내용이 없습니다."));
    d->txtSearch->setText(QStringLiteral("   "));
    d->cmdSearch_Click();
    EXPECT_EQ(env.msgs.texts.size(), 1);                 // blanks only: no search
}

TEST(frmSearch, GridSearchMovesToTheHitAndKeepsABlockSelected)
{
    Env env;
    FlexGrid g;
    fill(g, 8, 5, QStringLiteral("-"));
    g.setTextMatrix(0, 3, QStringLiteral("abc"));         // the header row never matches
    g.setTextMatrix(2, 0, QStringLiteral("abc"));         // nor does column 0
    g.setTextMatrix(5, 3, QStringLiteral("xABC"));
    g.setCellBackColor(5, 3, 0x123456);
    env.g.g().gv_CurGrid = &g;
    frmSearch* d = frmSearch::open(QStringLiteral("GRID"), nullptr);
    d->txtSearch->setText(QStringLiteral("abc"));
    // Starting at (1, 1), the scan passes row 2 before it reaches (5, 3), so a wrongly included
    // column 0 would stop it at (2, 0).
    g.setRow(1);
    g.setCol(1);
    d->cmdSearch_Click();
    EXPECT_EQ(g.row(), 5);
    EXPECT_EQ(g.col(), 3);
    EXPECT_EQ(g.cellBackColor(5, 3), 0x123456u);          // flashed and restored
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Find"));
    EXPECT_TRUE(env.msgs.texts.isEmpty());

    // The hit (5, 3) lies inside this block. A search within a block must not shrink the selection
    // to the hit, or the next search would cover the whole grid.
    g.setSelection(4, 2, 6, 3);
    d->cmdSearch_Click();
    EXPECT_EQ(g.row(), 4);                                // the block is selected again
    EXPECT_EQ(g.rowSel(), 6);
    EXPECT_EQ(g.colSel(), 3);

    // The one data cell containing the text is "xABC", so a full match finds nothing and the
    // current cell has to stay at (1, 1).
    d->chkFullMatch->setChecked(true);
    g.setRow(1);
    g.setCol(1);
    d->cmdSearch_Click();
    EXPECT_EQ(env.msgs.last(), QStringLiteral("(더이상) 찾고자 하는 내용이 없습니다."));
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
    EXPECT_FALSE(app::isBusy());

    env.g.g().gv_CurGrid.clear();
    d->cmdSearch_Click();
    // Searching without a target grid adds a second message to the one from the failed full match.
    EXPECT_EQ(env.msgs.texts.size(), 2);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Find"));
}

TEST(frmSearch, TreeSearchFromTheSelectedNode)
{
    Env env;
    QTreeWidget tv;
    auto* root = new QTreeWidgetItem(&tv, {QStringLiteral("SELECT STATEMENT")});
    auto* a = new QTreeWidgetItem(root, {QStringLiteral("TABLE ACCESS FULL EMP")});
    auto* b = new QTreeWidgetItem(root, {QStringLiteral("INDEX RANGE SCAN PK_EMP")});
    auto* c = new QTreeWidgetItem(root, {QStringLiteral("TABLE ACCESS BY INDEX ROWID EMP")});
    env.g.g().gv_CurPlanTree = &tv;
    int clicks = 0;
    // The handler refers to a local variable, so it must not outlive the test; Env puts the former
    // services back.
    grid::textServices().tvPlanClick = [&] { ++clicks; };
    tv.setCurrentItem(c);
    frmSearch* d = frmSearch::open(QStringLiteral("TREEVIEW"), nullptr);
    d->txtSearch->setText(QStringLiteral("table access"));
    d->cmdSearch_Click();
    // The search ignores case and begins after the current node, here the last one.
    EXPECT_EQ(tv.currentItem(), a);                       // wrapped around past the last node
    d->cmdSearch_Click();
    EXPECT_EQ(tv.currentItem(), c);
    EXPECT_FALSE(c->font(0).bold());
    // The plan click handler runs once for each hit, so the detail shown for a node can follow the
    // search.
    EXPECT_EQ(clicks, 2);
    d->txtSearch->setText(QStringLiteral("HASH JOIN"));
    d->cmdSearch_Click();
    EXPECT_EQ(env.msgs.last(), QStringLiteral("찾고자 하는 내용이 없습니다."));
    EXPECT_EQ(tv.currentItem(), c);
    (void)b;
}

TEST(frmSearch, ModeEnablesTheCheckBoxesAndEscClosesToDesignValues)
{
    Env env;
    const struct { const char* mode; bool cs, full; } cases[] = {
        {"GRID", true, true}, {"RICHTEXT", true, false}, {"TREEVIEW", false, false}};
    for (const auto& c : cases) {
        frmSearch* d = frmSearch::instance();
        d->lblMode->setText(QString::fromUtf8(c.mode));
        // Form_Activate takes the mode from lblMode, so the label has to be set before the call.
        d->Form_Activate();
        EXPECT_EQ(d->chkCaseMatch->isEnabled(), c.cs) << c.mode;
        EXPECT_EQ(d->chkFullMatch->isEnabled(), c.full) << c.mode;
    }
    frmSearch* d = frmSearch::open(QStringLiteral("GRID"), nullptr);
    d->chkCaseMatch->setChecked(true);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d->txtSearch, &esc);
    // The dialog is destroyed by a deferred delete, which needs an event loop. None is running
    // here, so the pending deletion is delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmSearch::exists());
    d = frmSearch::instance();
    EXPECT_FALSE(d->chkCaseMatch->isChecked());
    EXPECT_EQ(d->lblMode->text(), QStringLiteral("RICHTEXT"));
}

TEST(frmSearch, StartsAfterTheTargetsSelection)
{
    Env env;
    QTextEdit t;
    t.setPlainText(QStringLiteral("abc abc abc"));
    QTextCursor cur = t.textCursor();
    cur.setPosition(4);
    cur.setPosition(7, QTextCursor::KeepAnchor);
    t.setTextCursor(cur);
    env.g.g().gv_CurRichText = &t;
    frmSearch* d = frmSearch::instance();
    d->txtSearch->setText(QStringLiteral("abc"));      // the change reads the target's selection
    // startPos counts from 1 while the cursor counts from 0: the selection ends at 7, so the
    // search starts at 8. The next hit is character 9, which is cursor position 8 in the last
    // check.
    EXPECT_EQ(d->startPos(), 8);
    d->cmdSearch_Click();
    EXPECT_EQ(t.textCursor().selectionStart(), 8);
}
