/*
 * Drives the bind editor with simulated mouse and key input and checks its grid, its value box and
 * the two panes that Apply writes back to. Most tests start with ComparePanes::open, which fills
 * the bind pane, hands its bind lines over through a global and shows the form, and then use the
 * helpers to click, drag and type. The form is reached through static functions and can outlive a
 * test body, so the fixture unloads it before the panes and the lexer go away.
 */
#include "compare/BindEditor.h"
#include "compare/frmBind.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"
#include "grid/FlexView.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

const QString kSepLine = QStringLiteral("----------- Bind Values for Orange ------------------------");
constexpr grid::Colour kLightGreen = 0xE0FFE0;

// Builds a full pane: the bind lines, a blank line, the dashes and an older bind line below them.
// That tail also names :B1, with the value 10, so a test that changes :B1 to 20 can see that only
// the part above the dashes was rewritten.
QString paneOf(const QString& lines)
{
    return lines + QStringLiteral("\r") + kSepLine + QStringLiteral("\r\n1/!/:B1/!/NUMBER/!/10\r\n");
}

// The compare window's side of the editor: bind pane, output pane, "Manage Binds"
struct ComparePanes {
    // Must stay the first member: the widgets below take it as parent while they are being built,
    // and it deletes them when it is destroyed.
    QWidget host;
    QTextEdit* txtBindR1 = new QTextEdit(&host);
    QTextEdit* txtOut = new QTextEdit(&host);
    QCheckBox* chkEditBindR1 = new QCheckBox(QStringLiteral("Manage Binds"), &host);

    // As the "Manage Binds" press does: the pane's text before its first dashes, then the editor
    frmBind* open(const QString& pane)
    {
        txtBindR1->setPlainText(pane);
        // Ticked here so that closing the form has something to release; the Esc test checks that
        // it is cleared.
        chkEditBindR1->setChecked(true);
        // toPlainText gives every line break as \n, so the breaks are turned back into \r\n before
        // the pane is split. The global is filled before the form loads.
        app::gv().gv_BindSrc = compare::bindSrcFromPane(txtBindR1->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        frmBind* w = frmBind::instance(&host);
        w->setCompareBoxes(txtBindR1, txtOut, chkEditBindR1);
        w->s_BindFormLoad();
        w->show();
        // Mouse and key events are sent to the window straight after this. A failure here is
        // recorded but does not stop the test.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
};

class frmBindTest : public ::testing::Test {
protected:
    // setParser returns the parser that was set before. TearDown puts it back because lexer_ dies
    // with the fixture and must not stay registered.
    void SetUp() override { prevParser_ = sqltext::setParser(&lexer_); }
    void TearDown() override
    {
        frmBind::unload();
        // No event loop is running between tests, so a deferred deletion would stay queued.
        // Delivering it here destroys the form while the panes and lexer_ still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sqltext::setParser(prevParser_);
    }
    // Declared first, so it is set up before the other members and destroyed after them.
    test::ScopedGlobals env;
    sqltext::SqlLexer lexer_;          // the panes are coloured as in the program
    sqltext::SqlParser* prevParser_ = nullptr;
    ComparePanes cmp;
};

grid::FlexGrid& cells(frmBind* w) { return *w->fgBind->grid(); }

// Takes a grid row, which viewRow turns into a model row; the column is used as it is. visualRect
// answers in viewport coordinates, so the events must go to viewport() and not to the view itself.
QPoint cellCentre(frmBind* w, int row, int col)
{
    return w->fgBind->visualRect(w->fgBind->model()->index(w->fgBind->viewRow(row), col)).center();
}

void clickCell(frmBind* w, int row, int col)
{
    QTest::mouseClick(w->fgBind->viewport(), Qt::LeftButton, {}, cellCentre(w, row, col));
    QCoreApplication::processEvents();
}

// The pressed cell (r1, c1) becomes the anchor. The drag may run upward, as from (2, 1) to (1, 2).
void dragCells(frmBind* w, int r1, int c1, int r2, int c2)
{
    QWidget* vp = w->fgBind->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, cellCentre(w, r1, c1));
    QTest::mouseMove(vp, cellCentre(w, r2, c2));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cellCentre(w, r2, c2));
    QCoreApplication::processEvents();
}

void clickButton(QWidget* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCoreApplication::processEvents();
}

// The value box as a user changes it: select everything, type the new text
void typeValue(frmBind* w, const QString& text)
{
    // The click gives the box the focus, and Ctrl+A makes the first typed character replace the
    // old text. An empty text would therefore leave the old value in place, only selected.
    clickButton(w->txtBindText);
    QTest::keyClick(w->txtBindText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->txtBindText, text);
}

QString shown(const QTextEdit* box) { return box->toPlainText(); }

// Each line is number, name, type and value, separated by /!/. kThreeLines is built from this
// constant, so it has to stay below it.
const QString kTwoLines = QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n2/!/:B2/!/VARCHAR2(32)/!/ABC\r\n");
const QString kThreeLines = kTwoLines + QStringLiteral("3/!/:B3/!/DATE/!/2024/01/31\r\n");

} // namespace

TEST_F(frmBindTest, OpensOnTheFirstBindRow)
{
    frmBind* w = cmp.open(paneOf(kTwoLines));
    EXPECT_EQ(w->windowTitle(), QStringLiteral(":: Manage Binds ::"));
    // One heading row and two bind rows.
    EXPECT_EQ(cells(w).rows(), 3);
    EXPECT_EQ(w->lblBindName->text(), QStringLiteral("Name = :B1"));
    EXPECT_EQ(w->txtBindText->text(), QStringLiteral("10"));
    EXPECT_EQ(w->cbBindType->currentText(), QStringLiteral("NUMBER"));
    EXPECT_FALSE(w->cbBindType->isEnabled());
    EXPECT_EQ(w->txtBindGB->text(), QStringLiteral("BIND"));
    // Light green marks the current bind row across columns 1 to 3; the other rows keep the window
    // colour.
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(cells(w).cellBackColor(1, c), kLightGreen) << c;
        EXPECT_EQ(cells(w).cellBackColor(2, c), grid::clWindow) << c;
    }
    EXPECT_EQ(cells(w).textMatrix(2, 2), QStringLiteral("VARCHAR2(32)"));
}

TEST_F(frmBindTest, ValueBoxEditThenApplyKeepsThePaneTail)
{
    frmBind* w = cmp.open(paneOf(kTwoLines));
    typeValue(w, QStringLiteral("20"));
    // The cell follows the value box while the user types, before Apply. Red and bold mark a
    // changed value.
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("20"));
    EXPECT_EQ(cells(w).cellForeColor(1, 3), grid::clRed);
    EXPECT_TRUE(cells(w).cellFontBold(1, 3));

    typeValue(w, QStringLiteral("  20 "));          // Apply trims the value box
    clickButton(w->cmdApplyBind);
    // Apply writes the trimmed text back into the cell as well, so "  20 " becomes "20" there and
    // in both panes. Yellow marks the applied cell.
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("20"));
    EXPECT_EQ(cells(w).cellBackColor(1, 3), grid::clYellow);
    // The empty line comes from the \r in front of the dashes. Below them :B1 still has 10,
    // because Apply replaces only the lines above.
    const QString want = QStringLiteral("1/!/:B1/!/NUMBER/!/20\n2/!/:B2/!/VARCHAR2(32)/!/ABC\n\n") + kSepLine +
                         QStringLiteral("\n1/!/:B1/!/NUMBER/!/10\n");
    EXPECT_EQ(shown(cmp.txtBindR1), want);
    EXPECT_EQ(shown(cmp.txtOut), want);
    EXPECT_TRUE(w->isVisible());

    // Another row's Name cell writes no value anywhere; the applied cell stays yellow
    clickCell(w, 2, 1);
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("20"));
    EXPECT_EQ(cells(w).textMatrix(2, 3), QStringLiteral("ABC"));
    EXPECT_EQ(cells(w).cellBackColor(1, 1), grid::clWindow);
    EXPECT_EQ(cells(w).cellBackColor(1, 2), grid::clWindow);
    EXPECT_EQ(cells(w).cellBackColor(1, 3), grid::clYellow);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(cells(w).cellBackColor(2, c), kLightGreen) << c;
    EXPECT_EQ(w->lblBindName->text(), QStringLiteral("Name = :B2"));
    EXPECT_EQ(w->txtBindText->text(), QStringLiteral("ABC"));
    // The type box shows the type without its length, while the grid keeps VARCHAR2(32).
    EXPECT_EQ(w->cbBindType->currentText(), QStringLiteral("VARCHAR2"));
    // The click was on column 1, but the current column ends up at 3, the value column, so the
    // row's name is not the current cell.
    EXPECT_EQ(cells(w).col(), 3);
}

TEST_F(frmBindTest, KeysTypeTheirCharacters)
{
    frmBind* w = cmp.open(paneOf(kThreeLines));
    clickCell(w, 1, 3);
    QWidget* fg = w->fgBind;
    // The first key after the cell is entered replaces its text and later keys append: 10 becomes
    // 1 and then 12, not 1012.
    QTest::keyClick(fg, Qt::Key_1);
    QTest::keyClick(fg, Qt::Key_2);
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("12"));
    EXPECT_EQ(cells(w).cellForeColor(1, 3), grid::clRed);
    EXPECT_TRUE(cells(w).cellFontBold(1, 3));
    EXPECT_EQ(cells(w).cellBackColor(1, 3), kLightGreen);
    QTest::keyClick(fg, Qt::Key_Backspace);
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("1"));
    EXPECT_EQ(w->txtBindText->text(), QStringLiteral("1"));

    // Each entry continues from the text the one before it left, so the order matters. Ctrl+A must
    // leave the text as it was.
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; const char* text; } keys[] = {
        {Qt::Key_A, Qt::NoModifier, "1a"},
        {Qt::Key_Period, Qt::NoModifier, "1a."},
        {Qt::Key_7, Qt::KeypadModifier, "1a.7"},
        {Qt::Key_A, Qt::ControlModifier, "1a.7"},
    };
    for (const auto& k : keys) {
        QTest::keyClick(fg, k.key, k.mods);
        EXPECT_EQ(cells(w).textMatrix(1, 3), QLatin1String(k.text)) << k.key;
    }
    QTest::keyClick(fg, 'A', Qt::ShiftModifier);       // Shift only chooses the character
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("1a.7A"));
    // Delete acts like Backspace here and takes off the last character.
    QTest::keyClick(fg, Qt::Key_Delete);
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("1a.7"));

    // An arrow types nothing and moves; the next key starts a new text in the cell it reached
    QTest::keyClick(fg, Qt::Key_Down);
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("1a.7"));
    EXPECT_EQ(cells(w).row(), 2);
    QTest::keyClick(fg, Qt::Key_9);
    EXPECT_EQ(cells(w).textMatrix(2, 3), QStringLiteral("9"));

    // An applied (yellow) cell takes a new text on light green
    clickCell(w, 3, 3);
    clickButton(w->cmdApplyBind);
    EXPECT_EQ(cells(w).cellBackColor(3, 3), grid::clYellow);
    // The colour has to leave yellow, or a value not yet applied would look applied.
    QTest::keyClick(fg, Qt::Key_3);
    EXPECT_EQ(cells(w).textMatrix(3, 3), QStringLiteral("3"));
    EXPECT_EQ(cells(w).cellBackColor(3, 3), kLightGreen);
}

TEST_F(frmBindTest, PasteFillsValuesDownward)
{
    frmBind* w = cmp.open(paneOf(kThreeLines));
    QApplication::clipboard()->setText(QStringLiteral("5\r\n6\r\n"));
    // The paste starts at row 1, the current row after opening. The clipboard text splits into
    // "5", "6" and an empty piece after the last line break, and that empty piece clears the date
    // in row 3.
    QTest::keyClick(w->fgBind, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ((QStringList{cells(w).textMatrix(1, 3), cells(w).textMatrix(2, 3), cells(w).textMatrix(3, 3)}),
              (QStringList{"5", "6", ""}));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(cells(w).cellForeColor(r, 3), grid::clRed) << r;
        EXPECT_TRUE(cells(w).cellFontBold(r, 3)) << r;
    }
    EXPECT_EQ(cells(w).row(), 3);
    EXPECT_EQ(w->lblBindName->text(), QStringLiteral("Name = :B3"));
    EXPECT_EQ(w->txtBindText->text(), QString());
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(cells(w).cellBackColor(1, c), grid::clWindow) << c;

    // From the last row only that row takes a line
    QApplication::clipboard()->setText(QStringLiteral("7\r\n8"));
    QTest::keyClick(w->fgBind, Qt::Key_V, Qt::ControlModifier);
    // "7" goes into row 3 and "8" has no row left, so it is dropped. Row 2 keeps the 6 from the
    // first paste.
    EXPECT_EQ((QStringList{cells(w).textMatrix(2, 3), cells(w).textMatrix(3, 3)}), (QStringList{"6", "7"}));
}

TEST_F(frmBindTest, CopyTakesTheSelectedCellsWithoutHeadings)
{
    frmBind* w = cmp.open(paneOf(kTwoLines));
    dragCells(w, 1, 1, 2, 3);
    QTest::keyClick(w->fgBind, Qt::Key_C, Qt::ControlModifier);
    // Tabs separate the columns and a single \r separates the rows, with none after the last row.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(":B1\tNUMBER\t10\r:B2\tVARCHAR2(32)\tABC"));
}

TEST_F(frmBindTest, AnEditAfterADragGoesIntoTheAnchorRowsValue)
{
    frmBind* w = cmp.open(paneOf(kThreeLines));
    // The drag runs upward, so the anchor is row 2 although the selection also covers row 1.
    dragCells(w, 2, 1, 1, 2);
    // The drag changes neither label, value box nor colours
    EXPECT_EQ(w->lblBindName->text(), QStringLiteral("Name = :B1"));
    EXPECT_EQ(w->txtBindText->text(), QStringLiteral("10"));
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(cells(w).cellBackColor(1, c), kLightGreen) << c;

    // The label still says :B1, but the edit follows the anchor: X lands in the value column of
    // row 2, and both the name where the drag began and the value of row 1 stay as they were.
    typeValue(w, QStringLiteral("X"));
    EXPECT_EQ(cells(w).textMatrix(2, 3), QStringLiteral("X"));
    EXPECT_EQ(cells(w).textMatrix(2, 1), QStringLiteral(":B2"));
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("10"));
    EXPECT_EQ(cells(w).cellForeColor(2, 3), grid::clRed);

    // The next single cell resets the anchor's row; the row highlighted before stays light green
    clickCell(w, 3, 2);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(cells(w).cellBackColor(1, c), kLightGreen) << c;
        EXPECT_EQ(cells(w).cellBackColor(2, c), grid::clWindow) << c;
        EXPECT_EQ(cells(w).cellBackColor(3, c), kLightGreen) << c;
    }
    EXPECT_EQ(w->cbBindType->currentText(), QStringLiteral("DATE"));
}

TEST_F(frmBindTest, EscClosesReleasesManageBindsAndReopensFromThePane)
{
    frmBind* w = cmp.open(paneOf(kTwoLines));
    // Connected before the form closes; its count can still be read once the form is deleted.
    QSignalSpy unloaded(w, &frmBind::unloaded);
    clickCell(w, 1, 3);
    QTest::keyClick(w->fgBind, Qt::Key_4);            // a cell being typed, never applied
    QTest::keyClick(w->fgBind, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBind::loaded(), nullptr);
    EXPECT_FALSE(cmp.chkEditBindR1->isChecked());
    EXPECT_EQ(unloaded.count(), 1);

    w = cmp.open(paneOf(kTwoLines));
    // The 4 typed before Esc is gone, because opening reads the pane again and the pane was never
    // changed.
    EXPECT_EQ(cells(w).textMatrix(1, 3), QStringLiteral("10"));

    // Esc from the value box too
    clickButton(w->txtBindText);
    // Shift held down does not keep Esc from closing the form.
    QTest::keyClick(w->txtBindText, Qt::Key_Escape, Qt::ShiftModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBind::loaded(), nullptr);
}

TEST_F(frmBindTest, ApplyWithoutDashesOrWithoutBindLines)
{
    frmBind* w = cmp.open(QStringLiteral("1/!/:B1/!/NUMBER/!/10"));
    clickButton(w->cmdApplyBind);
    // With no dashes in the pane there is no tail to keep, so the result is just the bind line,
    // now ended by a line break.
    EXPECT_EQ(shown(cmp.txtBindR1), QStringLiteral("1/!/:B1/!/NUMBER/!/10\n"));
    frmBind::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Nothing but a line break stands before the dashes, so the form opens with no bind to edit.
    const QString noBinds = QStringLiteral("\r") + kSepLine + QStringLiteral("\r\n1/!/:B1/!/NUMBER/!/10\r\n");
    w = cmp.open(noBinds);
    EXPECT_EQ(w->lblBindName->text(), QStringLiteral("Name = "));
    EXPECT_EQ(w->txtBindText->text(), QString());
    // There is no bind row to take the 5, so Apply must give back the same text, apart from the
    // line breaks that toPlainText shows as \n.
    typeValue(w, QStringLiteral("5"));
    clickButton(w->cmdApplyBind);
    const QString same = QStringLiteral("\n") + kSepLine + QStringLiteral("\n1/!/:B1/!/NUMBER/!/10\n");
    EXPECT_EQ(shown(cmp.txtBindR1), same);
    EXPECT_EQ(shown(cmp.txtOut), same);
}
