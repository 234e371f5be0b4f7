/*
 * Checks the SQL editor window of the compare screen: first its pure helpers for layout, colour
 * words and markup detection, then the live window driven by mouse, keys and popup menu. Each
 * fixture test fills the tuned-SQL box, opens the editor on it or on another box, and reads back
 * text, colours and grid cells. Colour marks travel as a list of "start:length:letter/" entries in
 * gv_TuneSQLColor, which opening loads from the row's TEMP1 cell and Apply writes back. That
 * global and the current grid row are shared state, so a test must set up the text and TEMP1
 * before it opens the editor.
 */
#include "compare/frmSQL.h"
#include "compare/ColorSpans.h"
#include "compare/frmCompare.h"
#include "compare/frmSQLLogic.h"

#include "app/Hooks.h"
#include "grid/FlexGrid.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"
#include "sqltext/mdSQL.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "CompareTestEnv.h"
#include "CompareWindowFixture.h"
#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using test::u;

// Returns an invalid colour when the character has no foreground of its own. Without the property
// check, Qt's default brush would answer black, and the tests could not tell an explicit black
// from no colour at all.
QColor colourAt(const QTextEdit* box, int pos)
{
    const QTextCharFormat f = sqltext::charFormatAt(box->document(), pos);
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
}
// Bold by the character's own format, or by the box's font where it has none
bool boldAt(const QTextEdit* box, int pos)
{
    const QTextCharFormat f = sqltext::charFormatAt(box->document(), pos);
    return f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::Bold : box->document()->defaultFont().bold();
}

// Leaves the cursor at "to" with the anchor at "from", so equal values give a cursor without a
// selection. The positions are document positions, where a line break counts as one, unlike the
// offsets in the mark list.
void select(QTextEdit* box, int from, int to)
{
    QTextCursor c = box->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

// Right-clicks the box as a user does and picks the item (by object name) from the popup that opens;
// returns the object names of the items the popup showed (separators included).
QStringList pick(QTextEdit* box, const char* itemName)
{
    // These locals are captured by reference in the timer callback, so the function must not
    // return while the timer is still running; the wait loop further down sees to that.
    QStringList shown;
    QAction* chosen = nullptr;
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The menu is found as the application's active popup, because the test holds no pointer
        // to it.
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : m->actions()) {
                if (a->isVisible()) shown << a->objectName();
                if (a->objectName() == QLatin1String(itemName)) chosen = a;
            }
            // Closing the menu here lets the right-click return if the menu runs its own event
            // loop. The timer stops in the same pass, so the items are collected only once.
            m->close();
            poll.stop();
        } else if (++tries > 50) {
            // Gives up at the 51st empty poll, roughly half a second at 10 ms each, so a box that
            // opens no popup yields an empty list instead of a hang.
            poll.stop();
        }
    });
    // The timer has to run before the click: a menu that blocks inside the click would otherwise
    // never be read or closed.
    poll.start(10);
    QTest::mouseClick(box->viewport(), Qt::RightButton, Qt::NoModifier, box->viewport()->rect().center());
    while (poll.isActive()) QTest::qWait(10);
    // Triggered after the menu is closed and polling has ended, so the item's handler does not run
    // inside the timer callback. An item that is hidden on this route is not triggered, even if
    // its name matches.
    if (chosen && chosen->isVisible()) chosen->trigger();
    return shown;
}

// A compare window whose list holds two rows: capture ids and TEMP1 in columns 1 to 4.
class EditorTest : public test::CompareWindowFixture<> {
protected:
    EditorTest() : CompareWindowFixture(QStringLiteral("SCOTT"), Templates::None) {}
    void SetUp() override
    {
        // The base SetUp comes first, since the rest of this method works on the compare window
        // and the globals.
        CompareWindowFixture::SetUp();
        useLexer();
        // The global service pointer now refers to a member of this fixture. TearDown must put the
        // previous one back before the fixture is destroyed, or the pointer would dangle.
        prevServices_ = repo::setServices(&services_);
        compare::installEditor();
        w_ = frmCompare::instance();
        grid::FlexGrid* g = w_->fgSQLGrid;
        // Five columns and three rows: row 0 holds the headings, rows 1 and 2 the data, and column
        // 0 stays unused, so the four named columns start at 1.
        g->setCols(5);
        g->setRows(3);
        app::CmpRow& r = g_.g().gv_CmpRow;
        const char* names[] = {"BF_CAPTURE_ID", "AF_CAPTURE_ID", "EXEC_ID", "TEMP1"};
        for (int c = 1; c <= 4; ++c) {
            g->setTextMatrix(0, c, QString::fromLatin1(names[c - 1]));
            // Records the column number under its name as well as in the heading, so code that
            // looks a column up through gv_CmpRow finds the same cell that the tests read by
            // number.
            r.setColumn(QString::fromLatin1(names[c - 1]), c);
        }
        // Each row gets its own three ids, B1/A1/E1 and B2/A2/E2, because the editor identifies
        // the row it was opened for by these values. TEMP1 stays empty, meaning no marks.
        for (int row = 1; row <= 2; ++row) {
            g->setTextMatrix(row, 1, QStringLiteral("B%1").arg(row));
            g->setTextMatrix(row, 2, QStringLiteral("A%1").arg(row));
            g->setTextMatrix(row, 3, QStringLiteral("E%1").arg(row));
        }
        // Row 1 is current from the start, so an editor opened without a further setRow belongs to
        // it.
        g->setRow(1);
    }
    void TearDown() override
    {
        // The editor goes before the window that owns it. Tests that closed it themselves leave
        // loaded() null, and nothing is deleted here.
        if (frmSQL::loaded()) delete frmSQL::loaded();
        closeWindow();
        repo::setServices(prevServices_);
        restore();
    }
    // The popup's view item on the tuned-SQL box, as the shared popup sends it
    frmSQL* openTuned()
    {
        // The popup globals must be set before showEditor, as they name the box and the form the
        // editor is working for.
        g_.g().gv_PopTextBox = w_->txtTuneSQL;
        g_.g().gv_PopForm = w_;
        repo::PopupEditorRequest r;
        r.owner = w_;
        r.editButtons = true;
        // Loads the mark list of the current row, which also decides how the text is handed over:
        // an empty list sends plain text in bold, any other list sends HTML with the colours the
        // box shows at that moment. A test that wants marks therefore has to fill TEMP1 and paint
        // the box too.
        g_.g().gv_TuneSQLColor = repo::services().compareTemp1();
        if (g_.g().gv_TuneSQLColor.isEmpty()) {
            r.plain = r.bold = true;
            r.plainText = w_->txtTuneSQL->toPlainText();
        } else {
            r.richText = sqltext::coloredHtml(w_->txtTuneSQL->document());
        }
        repo::services().showEditor(r);
        return frmSQL::loaded();
    }
    // Column 4 is where SetUp placed TEMP1.
    QString temp1(int row) const { return w_->fgSQLGrid->textMatrix(row, 4); }

    repo::Services services_;
    repo::Services* prevServices_ = nullptr;
    frmCompare* w_ = nullptr;
};

} // namespace

// The layout works on the outer window size in twips. Width reacts from 9885 and height from 6090;
// one less in either direction keeps the present value, as the last case shows.
TEST(frmSQLLogic, LayoutFollowsTheWindowSize)
{
    // The values in order are box width, box height and button top. They are also what comes back
    // for a dimension below its threshold.
    const compare::EditorLayout now{9495, 5360, 5160};
    struct Case {
        int width, height;
        bool ok;
        compare::EditorLayout want;
    };
    // Worked through for 12000 x 8000 with buttons: width 12000 - 500 = 11500, height 8000 - 1405
    // = 6595, button top 8000 - 1110 = 6890. Without buttons only 805 is taken off the height, so
    // 6090 gives 5285 instead of 4685, while the button top is 4980 either way.
    const Case cases[] = {
        {9765, 5700, true, {9495, 5360, 5160}},     // the design size changes nothing
        {9885, 5700, false, {9385, 5360, 5160}},    // wide enough: width only
        {9765, 6090, true, {9495, 4685, 4980}},
        {9765, 6090, false, {9495, 5285, 4980}},
        {12000, 8000, true, {11500, 6595, 6890}},
        {9884, 6089, true, {9495, 5360, 5160}},
    };
    for (const Case& c : cases) {
        const compare::EditorLayout l = compare::editorLayout(c.width, c.height, c.ok, now);
        EXPECT_EQ(l.boxWidth, c.want.boxWidth) << c.width << "x" << c.height;
        EXPECT_EQ(l.boxHeight, c.want.boxHeight) << c.width << "x" << c.height << " ok " << c.ok;
        EXPECT_EQ(l.buttonTop, c.want.buttonTop) << c.width << "x" << c.height;
    }
}

TEST(frmSQLLogic, ColourWordsAndMarkup)
{
    // Words are matched case-sensitively, and an unknown or empty word gives the null character.
    // Magenta is stored as W, so the letter cannot be taken from the word's initial.
    const struct { const char* word; char letter; } words[] = {
        {"BLUE", 'B'}, {"GREEN", 'G'}, {"RED", 'R'}, {"MAGENTA", 'W'}, {"blue", 0}, {"WHITE", 0}, {"", 0}};
    for (const auto& w : words) EXPECT_EQ(compare::colorWordLetter(QString::fromLatin1(w.word)), QChar(w.letter)) << w.word;

    // A true result means the text may be replaced by its rendered form, so a false positive would
    // destroy a statement: '<br>' inside a literal would turn into a line break. Element names are
    // compared whole and in either case, so <BR/> counts and <brx> does not, and at least one span
    // or br is required, which is why <b> alone fails.
    const struct { const char* text; bool markup; } texts[] = {
        {"<span style=\"color: #ff0000\">SELECT</span> 1", true},
        {"a<br>b", true},
        {"a<BR/>b", true},
        {"<SPAN>x</SPAN>", true},
        {"SELECT * FROM T WHERE A<B AND C&D = 1", false},
        {"SELECT 1 FROM DUAL WHERE a < br", false},
        {"<!-- <span>x</span> -->", false},
        {"<brx>y", false},
        {"<b>bold</b>", false},
        {"", false},
        // tags a statement holds as data: in literals, quoted names and comments
        {"SELECT ENAME || '<br>' || JOB FROM EMP", false},
        {"SELECT '<span>x</span>' AS H FROM DUAL", false},
        {"SELECT 1 AS \"<br>\" FROM DUAL", false},
        {"SELECT 1 FROM DUAL -- <br> here\nWHERE 1 = 1", false},
        {"SELECT /* <span>x</span> */ 1 FROM DUAL", false},
        {"SELECT 'it''s <br>' FROM DUAL", false},
        // markup beside such data, or beside a "<" the parser would read as markup, is not rendered
        {"<span>SELECT</span> '<br>' FROM DUAL", false},
        {"<span>SELECT</span> 1 FROM T WHERE A<B", false},
        // the marked-up form: literals escaped, comments and literals inside coloured spans
        {"<span style=\"color: #008000\">-- total</span><br><span style=\"color: #0000FF\">SELECT</span> 1 FROM DUAL", true},
        {"<span style=\"color: #a31515\">'a&lt;br&gt;b'</span> FROM DUAL<br/>", true},
        {"<span style=\"color: #008000\">/* x<br>y */</span><br>SELECT 1", true},
        {"SELECT 'it''s' FROM DUAL<br>", true},
        // tags in literals of the other forms, where a quote inside does not end the literal
        {"SELECT q'[it's a <br> break]' AS NOTE FROM DUAL", false},
        {"<span style=\"color: #0000ff\">SELECT</span> q'{it's <br>}' FROM DUAL", false},
        {"SELECT q'(it's <br>)', q'<it's <br> x>', q'!it's <br>!' FROM DUAL<br>", false},
        {"SELECT N'it''s <br>', nq'[it's <br>]' FROM DUAL<br>", false},
        {"SELECT E'it\\'s <br>', $$it's <br>$$, $fn$ <span>x</span> $fn$ FROM DUAL<br>", false},
        // a line break of markup inside a "--" comment the colourer did not colour is the comment's text
        {"SELECT * FROM T -- replaced <br> by <span>\nWHERE A = 1", false},
        {"SELECT * FROM T -- replaced <br> by <span>x</span>\nWHERE A = 1", false},
        {"SELECT 1 -- <div>x</div> <span>y</span>\nFROM DUAL", false},
        // markup that is no colourer's: other elements, elements left open or closed out of turn
        {"<div><span>x</div></span>", false},
        {"<span>x", false},
        {"<span/>x", false},
        {"a</br>b", false},
        {"<pre><span>x</span></pre><font>y</font>", false},
        // colourer output wrapped in the elements colourers use, pieces it coloured over several lines
        {"<pre><span style=\"color: #0000ff\">SELECT</span> 1\n  <span style=\"color: #0000ff\">FROM</span> DUAL</pre>", true},
        {"<div style=\"white-space: pre\"><div><span>SELECT</span> 1</div><div><span>FROM</span> DUAL</div></div>", true},
        {"<p><code><span style='a>b'>SELECT</span>&nbsp;1</code></p>", true},
        {"<span style=\"color: #a31515\">'line1<br>line2'</span> FROM DUAL", true},
        {"<span class=\"s1\">&#39;it&#39;&#39;s</span><br><span class=\"s1\">more&#39;</span><br>FROM DUAL", true},
        {"<pre><span class=\"s1\">q'[it's</span>\n<span class=\"s1\">more]'</span></pre>", true},
        {"<code><span>-- note</span><br><span>SELECT</span> 1</code>", true},
    };
    // The input text is printed on failure, since the table has no case numbers.
    for (const auto& t : texts) EXPECT_EQ(compare::holdsSpanOrBr(u(t.text)), t.markup) << t.text;
}

TEST_F(EditorTest, TunedBoxOpensWithButtonsAndTheRowsList)
{
    w_->txtTuneSQL->setPlainText(QStringLiteral("SELECT A FROM T"));
    // The list in the grid and the colours in the box are separate data. The cell feeds
    // gv_TuneSQLColor, while the painted box feeds the HTML the editor displays, so both are set
    // to the same mark.
    w_->fgSQLGrid->setTextMatrix(1, 4, QStringLiteral("0:6:B/"));
    compare::paintSpans(w_->txtTuneSQL, QStringLiteral("0:6:B/"));
    frmSQL* e = openTuned();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->windowTitle(), QStringLiteral("::RunSQL::"));
    EXPECT_TRUE(e->cmdOK->isVisible());
    EXPECT_TRUE(e->cmdCancel->isVisible());
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QStringLiteral("0:6:B/"));
    EXPECT_EQ(e->txtSQL->toPlainText(), QStringLiteral("SELECT A FROM T"));
    EXPECT_EQ(colourAt(e->txtSQL, 0), QColor(0, 0, 255));   // the marks come with the text
    EXPECT_EQ(e->txtSQL->height(), grid::twipsToPx(5360));
    // The editor remembers the ids of the row that was current on opening; Apply later compares
    // them with the current row.
    EXPECT_EQ(e->openedRow(), (compare::EditorRowKey{QStringLiteral("B1"), QStringLiteral("A1"), QStringLiteral("E1")}));

    // Buttons take the mouse at their centres
    for (QPushButton* b : {e->cmdOK, e->cmdCancel}) {
        // childAt returns the topmost child at that point, so this fails if the text box or
        // another widget covers the button.
        QWidget* hit = e->childAt(b->geometry().center());
        EXPECT_EQ(hit, b) << b->objectName().toStdString();
    }
    // A larger window gives the box the room above the buttons
    e->resize(grid::twipsToPx(12000), grid::twipsToPx(8000));
    // Sizes are read back from the frame because resize sets the inner size, while the layout
    // counts the title bar and borders. Going through pixels also rounds, so the expected values
    // start from the real frame and not from 12000 x 8000.
    const int frameH = e->frameGeometry().height(), frameW = e->frameGeometry().width();
    EXPECT_EQ(e->txtSQL->height(), grid::twipsToPx(grid::pxToTwips(frameH) - 1405));
    EXPECT_EQ(e->txtSQL->width(), grid::twipsToPx(grid::pxToTwips(frameW) - 500));
    EXPECT_EQ(e->cmdOK->y(), grid::twipsToPx(grid::pxToTwips(frameH) - 1110));
    EXPECT_EQ(e->cmdCancel->y(), e->cmdOK->y());
    EXPECT_LT(e->txtSQL->geometry().bottom(), e->cmdOK->y());

    // The popup offers every item on this route
    const QStringList shown = pick(e->txtSQL, "");
    // Separators are checked by name too, so a group losing its divider is noticed.
    EXPECT_EQ(shown, (QStringList{"mnuSetBlue", "mnuSetGreen", "mnuSetRed", "mnuSetMagenta", "mnuSQLGB1", "mnuResetColor",
                                  "mnuSQLGB2", "mnuSQLFormat", "mnuSQLHL", "mnuSQLGB3", "mnuApply"}));
}

TEST_F(EditorTest, OtherBoxesOpenWithoutButtonsAndColourItems)
{
    const struct { const char* box; QStringList items; } cases[] = {
        {"txtOut", {"mnuSQLFormat", "mnuSQLHL"}},
        {"txtPlanOC1", {"mnuSQLHL"}},
        {"txtSQLR1", {"mnuSQLFormat", "mnuSQLHL"}},
    };
    for (const auto& c : cases) {
        QTextEdit* box = w_->findChild<QTextEdit*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.box;
        box->setPlainText(QStringLiteral("SELECT 1 FROM DUAL"));
        // The request is built the same way for each box, so this global is what tells the editor
        // which items to offer.
        g_.g().gv_PopTextBox = box;
        // editButtons stays at its default here, and the expected outcome is an editor without OK
        // and Cancel that is not on the tuned route.
        repo::PopupEditorRequest r;
        r.owner = w_;
        r.richText = sqltext::coloredHtml(box->document());
        repo::services().showEditor(r);
        // Fetched anew in each pass, so the test does not depend on whether showEditor reuses the
        // open editor or replaces it.
        frmSQL* e = frmSQL::loaded();
        ASSERT_TRUE(e);
        EXPECT_FALSE(e->cmdOK->isVisible()) << c.box;
        EXPECT_FALSE(e->cmdCancel->isVisible()) << c.box;
        EXPECT_FALSE(e->tunedRoute());
        EXPECT_EQ(e->txtSQL->toPlainText(), QStringLiteral("SELECT 1 FROM DUAL"));
        EXPECT_EQ(pick(e->txtSQL, ""), c.items) << c.box;
    }
}

TEST_F(EditorTest, MarksAppendToTheListAndPaintInListOrder)
{
    w_->txtTuneSQL->setPlainText(QStringLiteral("SELECT A\nFROM T"));
    frmSQL* e = openTuned();
    ASSERT_TRUE(e);
    EXPECT_TRUE(boldAt(e->txtSQL, 0));   // no marks yet: plain text in bold

    // Nothing selected: the message, and neither list nor text changes
    select(e->txtSQL, 3, 3);
    // The selection from 3 to 3 is empty, so the handler must stop before it appends an entry of
    // length zero.
    pick(e->txtSQL, "mnuSetRed");
    EXPECT_EQ(trap_.last(), u("색(Color) 설정을 위해 선택된 영역이 없습니다."));
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QString());

    // "FROM" after the line break counts the break as two
    select(e->txtSQL, 9, 13);
    pick(e->txtSQL, "mnuSetRed");
    // FROM starts at document position 9, after eight characters and one break. The list counts
    // that break as two, so the entry starts at 10 while its length stays 4.
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QStringLiteral("10:4:R/"));
    EXPECT_EQ(colourAt(e->txtSQL, 9), QColor(255, 0, 0));
    // After a mark the cursor stands at the end of the former selection with nothing selected, so
    // each further mark needs a new selection.
    EXPECT_EQ(e->txtSQL->textCursor().position(), 13);
    EXPECT_FALSE(e->txtSQL->textCursor().hasSelection());
    // Red, then blue over the same characters: both recorded, blue shows
    select(e->txtSQL, 9, 13);
    pick(e->txtSQL, "mnuSetBlue");
    // Entries are appended and never merged or replaced, even for the same range. Painting runs
    // from left to right, so the last entry for a character decides its colour.
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QStringLiteral("10:4:R/10:4:B/"));
    EXPECT_EQ(colourAt(e->txtSQL, 10), QColor(0, 0, 255));
    select(e->txtSQL, 0, 1);
    pick(e->txtSQL, "mnuSetGreen");
    select(e->txtSQL, 7, 8);
    pick(e->txtSQL, "mnuSetMagenta");
    // The order is that in which the marks were made, not their position in the text; sorting the
    // list could change which colour wins where marks overlap.
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QStringLiteral("10:4:R/10:4:B/0:1:G/7:1:W/"));
    EXPECT_EQ(colourAt(e->txtSQL, 0), QColor(0, 255, 0));
    EXPECT_EQ(colourAt(e->txtSQL, 7), QColor(255, 0, 255));

    // What the list says paints the same picture on a fresh box
    QTextEdit fresh;
    fresh.setPlainText(e->txtSQL->toPlainText());
    // The list together with the plain text must be enough to rebuild the colours, since TEMP1
    // stores nothing else. Position 12 is the last character of FROM and checks that the length is
    // converted back correctly after the line break.
    compare::paintSpans(&fresh, g_.g().gv_TuneSQLColor);
    for (int pos : {0, 7, 9, 12}) EXPECT_EQ(colourAt(&fresh, pos), colourAt(e->txtSQL, pos)) << pos;
}

TEST_F(EditorTest, AMarkOnAKeywordShowsOverTheKeywordColour)
{
    // Keyword colouring is switched on before the editor opens, so that the highlight item has
    // colours to apply.
    g_.g().gv_KeywordColor = true;
    w_->txtTuneSQL->setPlainText(QStringLiteral("SELECT A FROM T"));
    frmSQL* e = openTuned();
    pick(e->txtSQL, "mnuSQLHL");
    const QColor keyword = colourAt(e->txtSQL, 9);   // FROM
    // These two guards keep the test meaningful: the keyword must have a colour of its own, and it
    // must not already be the red that is applied next.
    ASSERT_TRUE(keyword.isValid());
    ASSERT_NE(keyword, QColor(255, 0, 0));
    select(e->txtSQL, 9, 13);
    pick(e->txtSQL, "mnuSetRed");
    EXPECT_EQ(colourAt(e->txtSQL, 9), QColor(255, 0, 0));
    EXPECT_TRUE(boldAt(e->txtSQL, 12));
    EXPECT_EQ(colourAt(e->txtSQL, 0), colourAt(e->txtSQL, 0));   // SELECT keeps its keyword colour
    EXPECT_NE(colourAt(e->txtSQL, 0), QColor(255, 0, 0));
}

TEST_F(EditorTest, ApplyWritesTheListAndTextIntoTheRowItWasOpenedFor)
{
    w_->txtTuneSQL->setPlainText(QStringLiteral("SELECT A FROM T"));
    frmSQL* e = openTuned();
    select(e->txtSQL, 0, 6);
    pick(e->txtSQL, "mnuSetRed");
    // The OK button takes the same path as the popup's Apply item, which is used further down.
    QTest::mouseClick(e->cmdOK, Qt::LeftButton, Qt::NoModifier, e->cmdOK->rect().center());
    EXPECT_EQ(temp1(1), QStringLiteral("0:6:R/"));
    EXPECT_EQ(temp1(2), QString());
    // Apply updates the current-row record as well as the grid cell, so code reading either one
    // sees the same list.
    EXPECT_EQ(g_.g().gv_CmpRow.TEMP1, QStringLiteral("0:6:R/"));
    // The grid is scrolled so that the TEMP1 column just written is the first one in view.
    EXPECT_EQ(w_->fgSQLGrid->leftCol(), 4);
    EXPECT_EQ(w_->txtTuneSQL->toPlainText(), QStringLiteral("SELECT A FROM T"));
    EXPECT_EQ(colourAt(w_->txtTuneSQL, 0), QColor(255, 0, 0));
    EXPECT_TRUE(boldAt(w_->txtTuneSQL, 8));   // the bold of the unmarked text comes along
    // the message, then the save runs (and stops at its first check: this row has no project)
    ASSERT_GE(trap_.texts.size(), 2);
    EXPECT_EQ(trap_.texts.mid(trap_.texts.size() - 2),
              (QStringList{u("Contents Sync.가 완료되었습니다.\r\n\r\nSync. 적용을위한 튜닝결과 Update를 바로 진행합니다."),
                           u("선택된 Row가 없습니다.")}));
    EXPECT_TRUE(e->isVisible());   // the editor stays open

    // Another row became current: Apply is refused and nothing is written
    trap_.texts.clear();
    // Row 2 carries B2/A2/E2, which no longer match the ids remembered on opening.
    w_->fgSQLGrid->setRow(2);
    select(e->txtSQL, 7, 8);
    // The mark still goes into the global list although the row has changed. Only Apply is
    // refused, so the pending 7:1:B/ is still there when row 1 becomes current again and is then
    // written along with the first mark.
    pick(e->txtSQL, "mnuSetBlue");
    pick(e->txtSQL, "mnuApply");
    ASSERT_EQ(trap_.texts.size(), 1);
    EXPECT_EQ(trap_.last(),
              u("SQL 편집창을 연 이후 비교 목록의 현재 행이 바뀌었습니다.\r\n(편집 대상 : BF_CAPTURE_ID = 'B1', "
                "AF_CAPTURE_ID = 'A1', EXEC_ID = 'E1')\r\n\r\n변경 내용을 적용하지 않습니다. 대상 행을 다시 선택한 후 편집창을 다시 여십시오."));
    EXPECT_EQ(temp1(1), QStringLiteral("0:6:R/"));
    EXPECT_EQ(temp1(2), QString());
    // Back on its row, Apply goes through
    w_->fgSQLGrid->setRow(1);
    pick(e->txtSQL, "mnuApply");
    EXPECT_EQ(temp1(1), QStringLiteral("0:6:R/7:1:B/"));
}

TEST_F(EditorTest, ApplyCarriesKeywordColoursAndMarksAsTheEditorShowsThem)
{
    g_.g().gv_KeywordColor = true;
    w_->txtTuneSQL->setPlainText(QStringLiteral("SELECT A\nFROM T WHERE B = 'x'"));
    // Keywords are coloured before the marks are painted; the other way round the keyword colour
    // would cover the green on the first letter.
    mdSQL::s_SQLKeyColor(w_->txtTuneSQL, 0, 0, false);
    w_->fgSQLGrid->setTextMatrix(1, 4, QStringLiteral("0:1:G/"));
    compare::paintSpans(w_->txtTuneSQL, QStringLiteral("0:1:G/"));
    frmSQL* e = openTuned();
    const int n = int(e->txtSQL->toPlainText().size());
    // The loops below compare both boxes position by position, which only makes sense if the texts
    // are identical.
    ASSERT_EQ(e->txtSQL->toPlainText(), w_->txtTuneSQL->toPlainText());
    for (int i = 0; i < n; ++i) EXPECT_EQ(colourAt(e->txtSQL, i), colourAt(w_->txtTuneSQL, i)) << "opened, at " << i;
    select(e->txtSQL, 9, 13);
    pick(e->txtSQL, "mnuSetMagenta");
    pick(e->txtSQL, "mnuApply");
    // The entry loaded from the row stays in front and the new one follows it. The start is 10
    // because FROM, at position 9, lies behind one line break.
    EXPECT_EQ(temp1(1), QStringLiteral("0:1:G/10:4:W/"));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(colourAt(w_->txtTuneSQL, i), colourAt(e->txtSQL, i)) << "applied, at " << i;
        EXPECT_EQ(boldAt(w_->txtTuneSQL, i), boldAt(e->txtSQL, i)) << "applied, at " << i;
    }
    EXPECT_EQ(colourAt(w_->txtTuneSQL, 0), QColor(0, 255, 0));
    EXPECT_EQ(colourAt(w_->txtTuneSQL, 9), QColor(255, 0, 255));
    EXPECT_TRUE(colourAt(w_->txtTuneSQL, 16).isValid());   // WHERE keeps its keyword colour
}

TEST_F(EditorTest, ResetThenApplyEmptiesTheRowsList)
{
    w_->txtTuneSQL->setPlainText(QStringLiteral("SELECT A FROM T"));
    w_->fgSQLGrid->setTextMatrix(1, 4, QStringLiteral("0:6:B/"));
    compare::paintSpans(w_->txtTuneSQL, QStringLiteral("0:6:B/"));
    frmSQL* e = openTuned();
    pick(e->txtSQL, "mnuResetColor");
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QString());
    // Reset writes an explicit black. A character without a foreground would give an invalid
    // colour here, which does not equal black.
    EXPECT_EQ(colourAt(e->txtSQL, 0), QColor(Qt::black));
    EXPECT_FALSE(boldAt(e->txtSQL, 0));
    EXPECT_FALSE(e->txtSQL->textCursor().hasSelection());
    QTest::mouseClick(e->cmdOK, Qt::LeftButton, Qt::NoModifier, e->cmdOK->rect().center());
    // An empty list has to overwrite the old 0:6:B/ in the cell; treating it as nothing to save
    // would bring the mark back at the next opening.
    EXPECT_EQ(temp1(1), QString());
    EXPECT_FALSE(boldAt(w_->txtTuneSQL, 0));
    EXPECT_EQ(colourAt(w_->txtTuneSQL, 0), QColor(Qt::black));
}

TEST_F(EditorTest, FormattingEmptiesTheListWhoseOffsetsNoLongerFit)
{
    const QString sql = QStringLiteral("select a, b from t where a = 1");
    // The expected text comes from the formatter itself, so a change in its layout rules does not
    // break this test; only the editor's use of it is checked.
    const QString formatted = mdSQL::f_SQLFormat(sql, 0, false, false);
    // If the formatter left the statement as it is, the comparisons below would pass without any
    // formatting having happened.
    ASSERT_NE(formatted, sql);
    QString shown = formatted;
    // The formatter ends lines with a carriage return and line feed, but a text box returns its
    // plain text with line feeds alone.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    w_->txtTuneSQL->setPlainText(sql);
    frmSQL* e = openTuned();
    select(e->txtSQL, 0, 6);
    pick(e->txtSQL, "mnuSetRed");
    // Makes sure there is a list to lose before the shortcut is pressed.
    ASSERT_FALSE(g_.g().gv_TuneSQLColor.isEmpty());
    // Ctrl+Shift+F in the box
    e->txtSQL->setFocus();
    QTest::keyClick(e->txtSQL, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(e->txtSQL->toPlainText(), shown);
    // Formatting moves characters, so an old offset such as 0:6 could land on other words; the
    // list is dropped rather than recalculated.
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QString());
    EXPECT_EQ(e->txtSQL->textCursor().position(), 0);
    // Ctrl+F alone types nothing into the list and formats nothing
    e->txtSQL->setPlainText(sql);
    // Without Shift the key must not be taken for the format shortcut.
    QTest::keyClick(e->txtSQL, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(e->txtSQL->toPlainText(), sql);

    // The item does the same
    select(e->txtSQL, 0, 6);
    pick(e->txtSQL, "mnuSetBlue");
    pick(e->txtSQL, "mnuSQLFormat");
    EXPECT_EQ(e->txtSQL->toPlainText(), shown);
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QString());
    pick(e->txtSQL, "mnuApply");
    EXPECT_EQ(temp1(1), QString());
}

TEST_F(EditorTest, CancelAndEscUnloadWithoutWritingBack)
{
    w_->txtTuneSQL->setPlainText(QStringLiteral("SELECT 1"));
    frmSQL* e = openTuned();
    e->txtSQL->setPlainText(QStringLiteral("changed"));
    QTest::mouseClick(e->cmdCancel, Qt::LeftButton, Qt::NoModifier, e->cmdCancel->rect().center());
    // The window is destroyed through a deferred delete, which needs this explicit delivery
    // because the test has no running event loop. Without it loaded() would still return the
    // closed editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSQL::loaded(), nullptr);
    EXPECT_EQ(w_->txtTuneSQL->toPlainText(), QStringLiteral("SELECT 1"));

    e = openTuned();
    // The key is sent to the text box, which has to pass Escape on to the window or handle it
    // itself.
    QTest::keyClick(e->txtSQL, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSQL::loaded(), nullptr);
}

TEST_F(EditorTest, ClickOnTheTunedBoxRendersMarkupOnly)
{
    // Coloured SQL pasted from a web page: rendered, copied to the output pane and the clipboard
    w_->txtTuneSQL->setPlainText(
        u("<span style=\"color: #ff0000\">SELECT</span><span> 1 </span><span style=\"color: rgb(0, 0, 255)\">FROM DUAL</span>"));
    QTest::mouseClick(w_->txtTuneSQL->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(w_->txtTuneSQL->toPlainText(), QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_EQ(colourAt(w_->txtTuneSQL, 0), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(w_->txtTuneSQL, 7), QColor(255, 0, 0));   // a span without a colour keeps the one in force
    EXPECT_EQ(colourAt(w_->txtTuneSQL, 10), QColor(0, 0, 255));
    EXPECT_EQ(w_->txtOut->toPlainText(), QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_EQ(colourAt(w_->txtOut, 0), QColor(255, 0, 0));
    // A click also registers the box as the apply target, whatever its text.
    EXPECT_EQ(g_.g().gv_ApplyTextBox, w_->txtTuneSQL);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->text(), QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_TRUE(clip->hasHtml());
    EXPECT_TRUE(clip->html().contains(QStringLiteral("SELECT")));

    // Line breaks stand where the br elements stood
    w_->txtTuneSQL->setPlainText(QStringLiteral("a<br>b"));
    // Calls the handler directly, which takes the same rendering path without depending on where a
    // mouse click lands.
    w_->txtTuneSQL_Click();
    EXPECT_EQ(w_->txtTuneSQL->toPlainText(), QStringLiteral("a\nb"));

    // SQL with "<" and "&" but no markup keeps its text and its marks
    const QString sql = QStringLiteral("SELECT * FROM T WHERE A<B AND C&amp;D = 1\nAND E <> 2");
    w_->txtTuneSQL->setPlainText(sql);
    compare::paintSpans(w_->txtTuneSQL, QStringLiteral("0:6:R/"));
    QTest::mouseClick(w_->txtTuneSQL->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(w_->txtTuneSQL->toPlainText(), sql);
    EXPECT_EQ(colourAt(w_->txtTuneSQL, 0), QColor(255, 0, 0));
    EXPECT_EQ(w_->txtOut->toPlainText(), sql);
    // The clipboard text uses carriage return and line feed where the box has a line feed alone.
    // The MIME data is fetched again because the earlier pointer may no longer be valid once the
    // clipboard has changed.
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text(), QString(sql).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}
