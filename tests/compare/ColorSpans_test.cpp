/*
 * Tests colour marks kept as a text list of start:length:letter items, each closed by a slash. The
 * list is painted on a text box, extended from the box's selection, stored behind a marker at the
 * end of a description, split off again and turned into report HTML. Offsets in the list count a
 * line break as two characters while the box counts one, so the steps between list and box convert
 * positions. The painting tests read the box back as a string with one sign per character, which
 * lets the expected looks stand in a table.
 */
#include "compare/ColorSpans.h"

#include "sqltext/ColorDocument.h"
#include "sqltext/RtfText.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/mdSQL.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// A list names these with the letters B, G, R and W; W is magenta.
const QColor kBlue(0, 0, 255), kGreen(0, 255, 0), kRed(255, 0, 0), kMagenta(255, 0, 255);

// Returns an invalid QColor when the character has no foreground of its own, which lets looks()
// tell plain text from text painted in an unexpected colour.
QColor colourAt(const QTextEdit& box, int pos)
{
    const QTextCharFormat f = sqltext::charFormatAt(box.document(), pos);
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
}

bool boldAt(const QTextEdit& box, int pos)
{
    return sqltext::charFormatAt(box.document(), pos).fontWeight() >= QFont::Bold;
}

// Each character of the box as "." (plain), "b" (bold, no colour) or the colour's letter in upper case
// when bold, lower case when not.
QString looks(const QTextEdit& box)
{
    // One output sign per box character keeps the indexes equal: position 8 of the result
    // describes position 8 of the box. A bold character without a colour comes out as '*'.
    QString out;
    const QString text = box.toPlainText();
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        // A break is shown as '|' whatever its own format is, since a mark that runs across lines
        // may cover it too.
        if (text[i] == u'\n') {
            out += u'|';
            continue;
        }
        const QColor c = colourAt(box, i);
        QChar ch = u'.';
        if (c == kBlue) ch = u'b';
        else if (c == kGreen) ch = u'g';
        else if (c == kRed) ch = u'r';
        else if (c == kMagenta) ch = u'w';
        else if (c.isValid()) ch = u'?';
        // The '.' has no upper case, so bold without a colour needs a sign of its own.
        if (boldAt(box, i)) ch = ch == u'.' ? u'*' : ch.toUpper();
        out += ch;
    }
    return out;
}

TEST(ColorSpans, PaintTable)
{
    test::ScopedGlobals g;
    const QString text = QStringLiteral("0123456789abcdef");
    struct Case {
        const char* list;
        const char* want;
    };
    // Worked example: "2:3:B/8:2:R/" paints offsets 2 to 4 blue and 8 to 9 red, counted from 0,
    // both bold. An unreadable item is skipped without ending the list, so in "x:3:R/2:1:B/" the
    // second item still paints.
    const Case cases[] = {
        {"2:3:B/8:2:R/", "..BBB...RR......"},
        {"2:3:B/8:2:R", "..BBB..........."},        // no final "/": the last item is never painted
        {"2:3:X/", "..***..........."},             // any other letter: bold, colour as it was
        {"2:3:b/", "..***..........."},             // letters are exact, upper case
        {"2:6:G/4:2:W/", "..GGWWGG........"},       // overlap: the later item shows
        {"4:2:W/2:6:G/", "..GGGGGG........"},
        {"13:10:R/", ".............RRR"},           // past the end: up to the end
        {"20:3:R/", "................"},
        {"x:3:R/2:1:B/", "..B............."},        // no number: skipped
        {"3:y:R/5:0:R/", "................"},
        {"", "................"},
        {"/", "................"},
    };
    for (const Case& c : cases) {
        // A new box for each case, so that no format is carried over from the case before.
        QTextEdit box;
        box.setPlainText(text);
        compare::paintSpans(&box, QString::fromLatin1(c.list));
        EXPECT_EQ(looks(box), QString::fromLatin1(c.want)) << c.list;
        // Painting has to leave the cursor at the start with nothing selected; a selection left
        // behind would lie over the marks and be replaced by the next typing.
        EXPECT_EQ(box.textCursor().position(), 0) << c.list;
        EXPECT_FALSE(box.textCursor().hasSelection()) << c.list;
        EXPECT_EQ(box.toPlainText(), text) << c.list;
    }
}

TEST(ColorSpans, LineBreaksCountTwo)
{
    test::ScopedGlobals g;
    // As stored: "ab" CR LF "cd" CR LF "ef"; c is at 4, e at 8.
    QTextEdit box;
    // In the box a break is one character, so c is at 3 there but at 4 in the list. The item 8:1:B
    // likewise lands on box position 6, because two breaks lie before it.
    box.setPlainText(QStringLiteral("ab\ncd\nef"));
    compare::paintSpans(&box, QStringLiteral("4:2:R/8:1:B/1:1:G/"));
    EXPECT_EQ(looks(box), QStringLiteral(".G|RR|B."));
    // Setting the text again removes the first marks, so the third line is expected plain in the
    // next check.
    box.setPlainText(QStringLiteral("ab\ncd\nef"));
    compare::paintSpans(&box, QStringLiteral("1:5:W/"));   // b, the break, c and d
    EXPECT_EQ(looks(box), QStringLiteral(".W|WW|.."));

    // The editor's selection gives the same count back
    QTextCursor c = box.textCursor();
    c.setPosition(3);
    c.setPosition(8, QTextCursor::KeepAnchor);   // "cd\nef"
    box.setTextCursor(c);
    // Box positions 3 to 8 hold five characters. The break among them adds one, giving length 6,
    // and the break before them moves the start from 3 to 4.
    EXPECT_EQ(compare::appendSelection(QStringLiteral("0:1:B/"), &box, u'R'), QStringLiteral("0:1:B/4:6:R/"));
    // setPosition without KeepAnchor drops the selection, and an empty selection adds no item.
    c.setPosition(5);
    box.setTextCursor(c);
    EXPECT_EQ(compare::appendSelection(QStringLiteral("0:1:B/"), &box, u'R'), QStringLiteral("0:1:B/"));
}

TEST(ColorSpans, PositionsAgreeWithTheColouring)
{
    const QString texts[] = {QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("\n"),
                             QStringLiteral("\n\nab\n"), QStringLiteral("a\nbc\n\nd\ne")};
    for (const QString& t : texts) {
        // The converter is built once for a text and asked many times; it has to agree with the
        // functions that take the text on every call.
        const compare::VbPositions vb(t);
        // Runs from -1 to past the end: a negative offset has to count as 0, and the last rounds
        // compare how both sides treat offsets beyond the text.
        for (int v = -1; v <= sqltext::vbLength(t) + 3; ++v)
            EXPECT_EQ(vb.toQt(v), sqltext::vbToQtPos(t, std::max(v, 0))) << t.toStdString() << " vb " << v;
        for (int q = 0; q <= t.size() + 1; ++q)
            EXPECT_EQ(vb.toVb(q), sqltext::qtToVbPos(t, q)) << t.toStdString() << " qt " << q;
    }
}

TEST(ColorSpans, MarkOverKeywordColours)
{
    test::ScopedGlobals g;
    sqltext::SqlLexer lexer;
    // setParser hands back the parser used before. The lexer lives only as long as this test's
    // scope, so the former parser has to be set again before the end.
    sqltext::SqlParser* previous = sqltext::setParser(&lexer);
    QTextEdit box;
    box.setPlainText(QStringLiteral("SELECT A FROM DUAL"));
    // The keyword colours go on first, because a mark has to win over a colour that is already
    // there.
    mdSQL::s_SQLKeyColor(&box, 0, 0, true);
    ASSERT_EQ(colourAt(box, 0), kBlue);   // the keyword colour lies over SELECT
    ASSERT_EQ(colourAt(box, 9), kBlue);

    // SELECT lies at 0 to 5, A at 7 and FROM at 9. R repaints the whole keyword, while X is no
    // colour letter and only makes the A bold.
    compare::paintSpans(&box, QStringLiteral("0:6:R/7:1:X/"));
    EXPECT_EQ(colourAt(box, 0), kRed);
    EXPECT_EQ(colourAt(box, 5), kRed);
    EXPECT_TRUE(boldAt(box, 0));
    EXPECT_EQ(colourAt(box, 9), kBlue);   // FROM keeps its keyword colour
    EXPECT_FALSE(boldAt(box, 9));
    EXPECT_TRUE(boldAt(box, 7));          // "A": bold in the colour it had
    sqltext::setParser(previous);
}

TEST(ColorSpans, ComposeAndSplit)
{
    // Built once here, as the table below uses it both as input and inside the expected texts.
    const QString note = compare::sameSqlNote(QStringLiteral("abc"), QStringLiteral("123"), QStringLiteral("SCOTT"));
    EXPECT_EQ(note, QStringLiteral("-- [ASIS] SQL_ID = 'abc', PHV=123, DBUSER = 'SCOTT'와 동일."));

    struct Case {
        QString desc, temp1, note, want;
    };
    // The parts go in the order note, description, marker and list, with a CR LF before the
    // description and before the marker. A list of blanks counts as none and gets no marker, but a
    // list with content keeps its outer blanks, as " 1:2:R/ " shows.
    const Case cases[] = {
        {QStringLiteral("index added"), QStringLiteral("12:6:B/40:3:R/"), {},
         QStringLiteral("index added\r\n[SET_COLOR]12:6:B/40:3:R/")},
        {QStringLiteral("index added"), QStringLiteral("   "), {}, QStringLiteral("index added")},
        {QStringLiteral("index added"), {}, {}, QStringLiteral("index added")},
        {QStringLiteral("x"), QStringLiteral(" 1:2:R/ "), {}, QStringLiteral("x\r\n[SET_COLOR] 1:2:R/ ")},
        // a copy: the note once in front, also when the description already held it
        {note + QStringLiteral("\r\nindex added"), QStringLiteral("1:2:G/"), note,
         note + QStringLiteral("\r\nindex added\r\n[SET_COLOR]1:2:G/")},
        // a note made for another row stays as text
        {QStringLiteral("-- [ASIS] SQL_ID = 'x', PHV=1, DBUSER = 'A'와 동일.\r\nidx"), {}, note,
         note + QStringLiteral("\r\n-- [ASIS] SQL_ID = 'x', PHV=1, DBUSER = 'A'와 동일.\r\nidx")},
        {QStringLiteral("index added"), {}, note, note + QStringLiteral("\r\nindex added")},
    };
    for (const Case& c : cases) EXPECT_EQ(compare::composeTuneDesc(c.desc, c.temp1, c.note), c.want) << c.want.toStdString();

    struct Split {
        QString stored, desc, spans;
    };
    // The marker counts only right after a CR LF, so "abc[SET_COLOR]3:4:R/" stays a description as
    // a whole. A second marker ends the list: the text with two of them gives 1:1:B/ and nothing
    // of 2:2:R/.
    const Split splits[] = {
        {QStringLiteral("abc\r\n[SET_COLOR]3:4:R/"), QStringLiteral("abc"), QStringLiteral("3:4:R/")},
        {QStringLiteral("plain text\r\nline 2"), QStringLiteral("plain text\r\nline 2"), {}},
        {QStringLiteral("abc[SET_COLOR]3:4:R/"), QStringLiteral("abc[SET_COLOR]3:4:R/"), {}},
        {QStringLiteral("a\r\n[SET_COLOR]1:1:B/\r\n[SET_COLOR]2:2:R/"), QStringLiteral("a"), QStringLiteral("1:1:B/")},
        {QStringLiteral("\r\n[SET_COLOR]"), {}, {}},
    };
    for (const Split& s : splits) {
        const compare::SplitDesc d = compare::splitTuneDesc(s.stored);
        EXPECT_EQ(d.description, s.desc) << s.stored.toStdString();
        EXPECT_EQ(d.spans, s.spans) << s.stored.toStdString();
    }
    // Round trip of a Korean description over two lines
    const QString desc = QStringLiteral("인덱스 추가\r\n조인 순서 변경");
    // The CR LF inside the description has no marker behind it, so it must not be taken for the
    // end of the text.
    const compare::SplitDesc back = compare::splitTuneDesc(compare::composeTuneDesc(desc, QStringLiteral("0:3:W/")));
    EXPECT_EQ(back.description, desc);
    EXPECT_EQ(back.spans, QStringLiteral("0:3:W/"));
}

TEST(ColorSpans, AppendItems)
{
    // The list may start empty. Each item brings its own closing slash, so the next one is simply
    // put behind it.
    EXPECT_EQ(compare::appendSpan({}, 12, 6, u'B'), QStringLiteral("12:6:B/"));
    EXPECT_EQ(compare::appendSpan(QStringLiteral("12:6:B/"), 40, 3, u'R'), QStringLiteral("12:6:B/40:3:R/"));
    // A length of 0 marks nothing and leaves the list as it was.
    EXPECT_EQ(compare::appendSpan(QStringLiteral("12:6:B/"), 40, 0, u'R'), QStringLiteral("12:6:B/"));
}

TEST(ColorSpans, ReportHtml)
{
    struct Case {
        QString text, list, want;
    };
    // Unlike painting on a box, the HTML gives an unknown letter no look at all, so X leaves "ab"
    // plain. A break takes the look of its CR: for 2:3:G the first CR, at offset 1, is unmarked
    // and its break stays outside the green part, while the second CR, at 3, is marked and its
    // break goes inside.
    const Case cases[] = {
        {QStringLiteral("SELECT 1 FROM DUAL"), QStringLiteral("0:6:B/7:1:R/"),
         QStringLiteral("<font color=blue><b>SELECT</b></font> <font color=red><b>1</b></font> FROM DUAL")},
        {QStringLiteral("SELECT 1 FROM DUAL"), QStringLiteral("0:6:B"), QStringLiteral("SELECT 1 FROM DUAL")},
        {QStringLiteral("SELECT 1 FROM DUAL"), {}, QStringLiteral("SELECT 1 FROM DUAL")},
        {QStringLiteral("ab"), QStringLiteral("0:1:G/1:1:W/"),
         QStringLiteral("<font color=green><b>a</b></font><font color=magenta><b>b</b></font>")},
        {QStringLiteral("ab"), QStringLiteral("0:2:X/"), QStringLiteral("ab")},
        // the marks lie on the plain text: "<" and "&" of the SQL never become markup
        {QStringLiteral("a<b & c>d"), QStringLiteral("0:3:R/"),
         QStringLiteral("<font color=red><b>a&lt;b</b></font> &amp; c&gt;d")},
        // offsets count CR LF as two; breaks become <br>
        {QStringLiteral("SELECT\r\n1"), QStringLiteral("8:1:R/"),
         QStringLiteral("SELECT<br><font color=red><b>1</b></font>")},
        // a mark starting or ending between CR and LF keeps the break whole
        {QStringLiteral("A\r\nB"), QStringLiteral("2:3:R/"), QStringLiteral("A<br><font color=red><b>B</b></font>")},
        {QStringLiteral("A\r\nB"), QStringLiteral("0:2:B/"), QStringLiteral("<font color=blue><b>A<br></b></font>B")},
        {QStringLiteral("A\r\n\r\nB"), QStringLiteral("2:3:G/"), QStringLiteral("A<br><font color=green><b><br></b></font>B")},
        // later items over earlier ones, also out of order
        {QStringLiteral("abcdef"), QStringLiteral("3:2:B/0:5:R/"), QStringLiteral("<font color=red><b>abcde</b></font>f")},
        {QStringLiteral("abc"), QStringLiteral("2:9:B/"), QStringLiteral("ab<font color=blue><b>c</b></font>")},
    };
    // The text goes in raw and is escaped during the conversion; text escaped beforehand would
    // come out escaped twice.
    for (const Case& c : cases) EXPECT_EQ(compare::spansToHtml(c.text, c.list), c.want) << c.list.toStdString();
}

TEST(ColorSpans, HtmlEscapeOfValues)
{
    // The ampersand has to be escaped before the angle brackets or in the same pass, or the "&" of
    // a fresh entity would be escaped again. Input that already looks like an entity gets no
    // exemption. Characters of several bytes pass unchanged.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("SELECT 1 FROM DUAL"), QStringLiteral("SELECT 1 FROM DUAL")},
        {QStringLiteral("<"), QStringLiteral("&lt;")},
        {QStringLiteral("a<b"), QStringLiteral("a&lt;b")},
        {QStringLiteral("<b>"), QStringLiteral("&lt;b&gt;")},
        {QStringLiteral("a&&b>"), QStringLiteral("a&amp;&amp;b&gt;")},
        {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},
        {QString::fromUtf8("\xED\x95\x9C<\xEA\xB8\x80>"), QString::fromUtf8("\xED\x95\x9C&lt;\xEA\xB8\x80&gt;")},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(compare::htmlEscape(text), want) << text.toStdString();
}

} // namespace

TEST(ColorSpans, TheListsOfTheExamples)
{
    test::ScopedGlobals g;
    const QString text = QString(50, u'x');
    struct Case {
        const char* list;
        QString want;
    };
    // The runs follow the list: 12 plain, 6 blue, 22 plain up to offset 40, 3 red and 7 plain make
    // the 50 characters. Without the final slash the red item is lost and its place stays plain,
    // 12 + 6 + 32.
    const QString both = QString(12, u'.') + QString(6, u'B') + QString(22, u'.') + QString(3, u'R') + QString(7, u'.');
    const QString first = QString(12, u'.') + QString(6, u'B') + QString(32, u'.');
    const Case cases[] = {{"12:6:B/40:3:R/", both}, {"12:6:B/40:3:R", first}};
    for (const Case& c : cases) {
        QTextEdit box;
        box.setPlainText(text);
        compare::paintSpans(&box, QString::fromLatin1(c.list));
        EXPECT_EQ(looks(box), c.want) << c.list;
    }
    // A blank TEMP1 gives no marker; a stored text splits back into its parts
    EXPECT_EQ(compare::composeTuneDesc(QStringLiteral("abc"), QStringLiteral(" \t ")), QStringLiteral("abc"));
    const compare::SplitDesc d = compare::splitTuneDesc(QStringLiteral("abc\r\n[SET_COLOR]3:4:R/"));
    EXPECT_EQ(d.description, QStringLiteral("abc"));
    EXPECT_EQ(d.spans, QStringLiteral("3:4:R/"));
}
