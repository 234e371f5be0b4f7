/*
 * Exercises SQL keyword colouring from the lexer to the text box. The lexer turns SQL into
 * fragments with \cfN marks, buildColorDocument wraps these in RTF with the colour table, and
 * loadRtf puts that into a document; fillColorDocument starts from the lexer's tokens and needs no
 * RTF. The box tests go through mdSQL, which colours with the parser that setParser last
 * installed, so a ParserScope has to be in place first. Two helpers serve as references:
 * stepByStep, a plain build of the same RTF, and describe, which lists a document's runs and
 * colours for comparison.
 */
#include "sqltext/ColorDocument.h"
#include "sqltext/RtfText.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"
#include "sqltext/mdSQL.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// setParser hands back the parser it replaces, and the destructor puts that one back, so a test
// leaves the shared parser as it found it. Declare the scope after the parser it installs: locals
// die in reverse order, so the parser is taken out of use before it is destroyed.
struct ParserScope {
    explicit ParserScope(sqltext::SqlParser* p) : prev(sqltext::setParser(p)) {}
    ~ParserScope() { sqltext::setParser(prev); }
    sqltext::SqlParser* prev;
};

// Foreground colour of the character at a position of the box's plain text
QColor colorAt(QTextEdit& box, int pos)
{
    // An invalid QColor stands for a character without a foreground of its own, so a comparison
    // with black fails there instead of passing by accident.
    const QTextCharFormat f = sqltext::charFormatAt(box.document(), pos);
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
}

// The semicolon put in front of this table makes entry 0, the default colour, so these entries
// count from 1: \cf1 is blue, \cf6 is 200,120,100, \cf8 is grey and \cf10 is black. The brace at
// the end closes the colour table group, not the document.
const QString kTable = QStringLiteral(
    "\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green0\\blue0;\\red255\\green0\\blue0;"
    "\\red0\\green170\\blue240;\\red200\\green120\\blue100;\\red255\\green0\\blue255;\\red128\\green128\\blue128;"
    "\\red0\\green255\\blue0;\\red0\\green0\\blue0;}");

// The document built step by step, each replacement over the whole text in turn.
QString stepByStep(const QString& fragment, int mode)
{
    // Unicode noncharacters serve as placeholders, since ordinary SQL text does not hold them and
    // no later replacement takes them for text.
    const QChar open(0xFDD2), close(0xFDD3), sw(0xFDD4), par(0xFDD5), grp(0xFDD6);
    QString t = fragment;
    // The text's own braces are hidden first, because the steps below add braces that are RTF
    // groups. They come back as \{ and \} at the very end.
    t.replace(u'{', open);
    t.replace(u'}', close);
    // \cf and \par must be out of sight while the other backslashes are doubled: \d becomes \\d,
    // but \par stays a paragraph mark.
    t.replace(QLatin1String("\\cf"), QString(sw));
    t.replace(QLatin1String("\\par"), QString(par));
    t.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    t.replace(sw, QLatin1String("\\cf"));
    t.replace(par, QLatin1String("\\par"));
    // A quoted name is told by its opening quote and moves from class 10 to class 8.
    t.replace(QLatin1String("\\cf10 \""), QLatin1String("\\cf8 \""));
    t = QLatin1String("{{\\colortbl;") + mdSQL::f_KeyColorTbl() + t + u'}';
    // \cf10 goes before the loop because \cf1 is its prefix. The placeholder keeps later passes
    // off finished marks: written out at once as {\cf10, it would match again at k = 1 and gain a
    // second brace.
    t.replace(QLatin1String("\\cf10"), QString(u'{') + grp + u'0');
    for (int k = 1; k <= 9; ++k) t.replace(QStringLiteral("\\cf%1").arg(k), QString(u'{') + grp + QChar(u'0' + k));
    // A \cf with a blank and no number ends a run. The brace closes the group opened above and the
    // blank goes with the mark, so "\cf1 select\cf " becomes "{\cf1 select}".
    t.replace(QLatin1String("\\cf "), QLatin1String("}"));
    // The digit 0 stands for class 10 here, so one digit after the placeholder is enough to tell
    // the ten classes apart.
    for (int k = 1; k <= 9; ++k) t.replace(QString(grp) + QChar(u'0' + k), QStringLiteral("\\cf%1").arg(k));
    t.replace(QString(grp) + u'0', QLatin1String("\\cf10"));
    // Mode 0 moves these words from class 10 to 3, but only when one fills its group alone. The
    // match is exact in case: Decode is not listed and stays in class 10.
    if (mode == 0)
        for (const char* w : {"decode", "DECODE", "sum", "SUM", "Sum"})
            t.replace(QStringLiteral("{\\cf10 %1}").arg(QLatin1String(w)), QStringLiteral("{\\cf3 %1}").arg(QLatin1String(w)));
    t.replace(open, QLatin1String("\\{"));
    t.replace(close, QLatin1String("\\}"));
    return t;
}

} // namespace

TEST(KeyColor, ColourTable) { EXPECT_EQ(mdSQL::f_KeyColorTbl(), kTable); }

TEST(KeyColor, DocumentFromFragment)
{
    const QString frag = QStringLiteral(
        "\\cf1 select\\cf  \\cf10 decode\\cf (\\cf10 \"A b\"\\cf ) \\cf10 Sum\\cf  {x} \\d\\par \\cf10 Decode\\cf ");
    EXPECT_EQ(sqltext::buildColorDocument(frag, 0),
              "{{\\colortbl;" + kTable
                  + "{\\cf1 select} {\\cf3 decode}({\\cf8 \"A b\"}) {\\cf3 Sum} \\{x\\} \\\\d\\par {\\cf10 Decode}}");
    EXPECT_EQ(sqltext::buildColorDocument(frag, 1),
              "{{\\colortbl;" + kTable
                  + "{\\cf1 select} {\\cf10 decode}({\\cf8 \"A b\"}) {\\cf10 Sum} \\{x\\} \\\\d\\par {\\cf10 Decode}}");
    // Words inside a longer run keep their class.
    EXPECT_EQ(sqltext::buildColorDocument(QStringLiteral("\\cf10 decode x\\cf "), 0),
              "{{\\colortbl;" + kTable + "{\\cf10 decode x}}");
}

// The one-pass builder gives what the steps give, on fragments of our lexer and on odd pieces.
TEST(KeyColor, DocumentEqualsStepByStepBuilding)
{
    sqltext::SqlLexer lx;
    // The pieces are chosen to collide when joined: \cf12 begins like \cf1, \cf0 and \cfx are not
    // marks the steps replace, and a lone backslash followed by "par" or "cf" forms a mark that
    // was not drawn as one.
    const QStringList pieces = {"\\cf1 ", "\\cf10 ", "\\cf3 ", "\\cf ", "\\par ", "\\", "{", "}", "decode", "Sum",
                                "\"", " ", "x", "cf", "par", "\\cf0", "\\cf12 ", "\\cfx", "SUM", "\\cf10 sum"};
    // The fixed seed and the 32-bit wrap-around give the same 3000 fragments on each run, so a
    // failure can be repeated. A fragment has 0 to 11 pieces.
    quint32 seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        QString frag;
        const int len = int(seed % 12);
        for (int k = 0; k < len; ++k) {
            // The piece is picked from the high 16 bits, as the low bits of such a generator
            // repeat after short cycles.
            seed = seed * 1103515245u + 12345u;
            frag += pieces[int((seed >> 16) % pieces.size())];
        }
        seed = seed * 1103515245u + 12345u;
        // ASSERT ends the test at the first difference and prints the fragment; otherwise one
        // cause could be reported thousands of times.
        for (int mode : {0, 1}) ASSERT_EQ(sqltext::buildColorDocument(frag, mode), stepByStep(frag, mode)) << frag.toStdString();
    }
    // The SQL itself holds braces, \par and \cf1 in a literal and ends in a backslash, so text
    // that looks like marks reaches both builders.
    const QString sql = QStringLiteral("select decode(a, '{x}\\par \\cf1 \\y'), sum(b) \"Q\"\nfrom t -- {c}\\");
    for (int mode : {0, 1}) EXPECT_EQ(sqltext::buildColorDocument(lx.parse(sql, 4), mode), stepByStep(lx.parse(sql, 4), mode));
}

TEST(KeyColor, LexerClasses)
{
    // The second argument of parse decides the class of Decode: 3 when it is 4, 10 when it is 1.
    // The parts are checked with their closing \cf, which shows that a run ends where its token
    // does; the comment's run closes before the \par.
    sqltext::SqlLexer lx;
    const QString f4 = lx.parse(QStringLiteral("select Decode(a, 'x') from \"T\" where b = :b1 -- c\n/*+ full(t) */"), 4);
    for (const char* part : {"\\cf1 select\\cf ", "\\cf3 Decode\\cf ", "\\cf6 'x'\\cf ", "\\cf10 \"T\"\\cf ",
                             "\\cf2 =\\cf ", "\\cf7 :b1\\cf ", "\\cf9 -- c\\cf \\par ", "\\cf9 /*+ full(t) */\\cf "})
        EXPECT_TRUE(f4.contains(QLatin1String(part))) << part << "\n" << f4.toStdString();
    EXPECT_TRUE(lx.parse(QStringLiteral("Decode(a)"), 1).contains(QLatin1String("\\cf10 Decode\\cf ")));
}

TEST(KeyColor, ColoursTheBoxAndKeepsEveryCharacter)
{
    test::ScopedGlobals g;
    sqltext::SqlLexer lx;
    ParserScope ps(&lx);
    QTextEdit box;
    // The literal holds braces, \par and \cf1 as plain characters and the second line holds
    // Hangul, so lost escaping or lost non-ASCII text shows up in the comparison below.
    const QString text = QStringLiteral("select decode(a, '{x}\\par \\cf1 \\y') \"T\"\nfrom 한글_테이블 where x = 1");
    box.setPlainText(text);
    QTextCursor c = box.textCursor();
    c.setPosition(5);
    box.setTextCursor(c);
    // With 0 as the second argument the caret stays where the box had it, here at 5.
    mdSQL::s_SQLKeyColor(&box, 0, 0, false);

    EXPECT_EQ(box.toPlainText(), text);
    EXPECT_EQ(box.textCursor().position(), 5);
    EXPECT_FALSE(box.textCursor().hasSelection());
    EXPECT_EQ(colorAt(box, 0), QColor(0, 0, 255));                                   // select
    EXPECT_EQ(colorAt(box, int(text.indexOf(QLatin1String("decode")))), QColor(255, 0, 0));
    EXPECT_EQ(colorAt(box, int(text.indexOf(QLatin1String("'{x}")))), QColor(200, 120, 100));
    EXPECT_EQ(colorAt(box, int(text.indexOf(QLatin1String("\"T\"")))), QColor(128, 128, 128));
    EXPECT_EQ(colorAt(box, int(text.indexOf(QLatin1String("from")))), QColor(0, 0, 255));

    // A caret given by the caller counts a line break as two characters.
    const int afterBreak = int(box.toPlainText().indexOf(u'\n')) + 1;
    // One line break lies before the caret, so the caller's number is one higher than Qt's:
    // afterBreak + 1 must land on afterBreak.
    mdSQL::s_SQLKeyColor(&box, afterBreak + 1, 0, false);
    EXPECT_EQ(box.textCursor().position(), afterBreak);
}

TEST(KeyColor, LengthGateSwitchAndEmptyBox)
{
    test::ScopedGlobals g;
    sqltext::SqlLexer lx;
    ParserScope ps(&lx);
    // Tells whether the first character came out blue. A fresh box for each call means no colour
    // is left over from an earlier one, and the text check runs for coloured and uncoloured
    // results alike.
    auto colours = [](const QString& text, bool force) {
        QTextEdit box;
        box.setPlainText(text);
        mdSQL::s_SQLKeyColor(&box, 0, 0, force);
        EXPECT_EQ(box.toPlainText(), text);
        return colorAt(box, 0) == QColor(0, 0, 255);   // "select"
    };
    // 6 for select, 2 for the break and 29992 for the x's make exactly 30000, the greatest length
    // coloured without force; one more x crosses the limit.
    const QString at30000 = QStringLiteral("select\n") + QString(29992, u'x');   // a line break counts as two
    const QString at30001 = at30000 + u'x';
    EXPECT_TRUE(colours(at30000, false));
    EXPECT_FALSE(colours(at30001, false));
    EXPECT_TRUE(colours(at30001, true));
    // force lifts the length limit but not this switch: with it off, even a short forced text
    // stays uncoloured.
    g.g().gv_KeywordColor = false;
    EXPECT_FALSE(colours(QStringLiteral("select 1"), false));
    EXPECT_FALSE(colours(QStringLiteral("select 1"), true));
    g.g().gv_KeywordColor = true;
    QTextEdit empty;
    // With nothing to colour, the call must still leave the box painting.
    mdSQL::s_SQLKeyColor(&empty);
    EXPECT_TRUE(empty.toPlainText().isEmpty());
    EXPECT_TRUE(empty.updatesEnabled());
}

TEST(KeyColor, MissingParserShowsHelpText)
{
    test::ScopedGlobals g;
    // With a null parser the box shows the help text, two line breaks and then the SQL, so the
    // user's text is not lost.
    ParserScope ps(nullptr);
    QTextEdit box;
    box.setPlainText(QStringLiteral("select 1\nfrom dual"));
    mdSQL::s_SQLKeyColor(&box);
    const QString shown = box.toPlainText();
    QString help = sqltext::parserHelpText();
    // toPlainText gives a line end as a single \n, so the help text's CR LF has to be reduced
    // before the two are compared.
    help.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(shown, help + QStringLiteral("\n\nselect 1\nfrom dual"));
    EXPECT_TRUE(shown.contains(QStringLiteral(
        " Main 화면의 \"Options\" - \"use Keyword Highlighting for SQL Text (C)\"\" 메뉴의 Check를 해제한 후 사용하시기 바랍니다.\n")));
    const int line = int(shown.indexOf(QStringLiteral("[QXM] 에러 메시지 !! ")));
    // The help text starts with a line break, which puts the heading at 1. The loop covers its 16
    // characters, the last blank included, at positions 1 to 16; position 19 is past the heading
    // and black.
    EXPECT_EQ(line, 1);
    for (int i = line; i < line + 16; ++i) EXPECT_EQ(colorAt(box, i), QColor(255, 0, 0)) << i;
    EXPECT_EQ(colorAt(box, line + 18), QColor(0, 0, 0));
    EXPECT_EQ(colorAt(box, int(shown.size()) - 2), QColor(0, 0, 0));
    EXPECT_EQ(box.textCursor().position(), 0);
    EXPECT_TRUE(box.updatesEnabled());
}

TEST(KeyColor, PositionsCountALineBreakAsTwo)
{
    const QString t = QStringLiteral("ab\ncd");
    // c is at 3 in Qt's count and at 4 when the break takes two. Position 3 lies between the two
    // halves of the break and falls back to 2, where the break begins. The length is 2 + 2 + 2.
    EXPECT_EQ(sqltext::qtToVbPos(t, 3), 4);
    EXPECT_EQ(sqltext::vbToQtPos(t, 4), 3);
    EXPECT_EQ(sqltext::vbToQtPos(t, 3), 2);   // inside the break
    EXPECT_EQ(sqltext::vbLength(t), 6);
}

TEST(KeyColor, RtfRoundTrip)
{
    QTextDocument doc;
    sqltext::loadRtf(&doc, QStringLiteral("{{\\colortbl;\\red0\\green0\\blue255;}{\\cf1 a\\{b\\}}\\\\c\\par d\\u54620?x"
                                          "{\\*\\unknown z}\\zz e}"));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a{b}\\c\nd한xe"));
    const QString rtf = sqltext::toRtf(&doc, QStringLiteral("Courier"), 9, false);
    EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\red0\\green0\\blue255;")));
    QTextDocument back;
    // The way back is judged by the text alone; of the colours, only the entry in the written
    // table is checked.
    sqltext::loadRtf(&back, rtf);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
}

TEST(KeyColor, ColouringKeepsAssortedTexts)
{
    test::ScopedGlobals g;
    sqltext::SqlLexer lx;
    ParserScope ps(&lx);
    const char* const cases[] = {
        "select {fn now()} from dual", "a \\\\ b \\cf \\par \\cf10 \\", "q'[it's]' || n'x' || nq'<y>'",
        "select \"unterminated", "/* open comment", "x := 1e10 + .5 - 3.2f; &sub :bind", "\t탭\t한글 'é'\r\nz",
        "}{", "\\", "--\\par"};
    for (const char* c : cases) {
        QTextEdit box;
        box.setPlainText(QString::fromUtf8(c));
        // Read back from the box and not taken from the case, because setPlainText turns CR LF
        // into one line break.
        const QString before = box.toPlainText();
        mdSQL::s_SQLKeyColor(&box);
        EXPECT_EQ(box.toPlainText(), before) << c;
    }
}

namespace {

// Every block's text and every fragment's colour, in order; a fragment without a colour of its own as "-".
QStringList describe(const QTextDocument& doc)
{
    // A block reads like |#0000ff:select|-: 1|, so an explicit black, #000000, and a missing
    // colour count as different.
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString line = QStringLiteral("|");
        for (const sqltext::ColorRun& run : sqltext::colorRuns(b)) {
            const QTextCharFormat& f = run.format;
            line += (f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QStringLiteral("-"))
                  + u':' + run.text + u'|';
        }
        out << line;
    }
    return out;
}

} // namespace

// The document built from the lexer's runs is the one the RTF route builds.
TEST(KeyColor, DirectDocumentEqualsTheRtfRoute)
{
    sqltext::SqlLexer lx;
    const char* const texts[] = {
        "select decode(a, 'x'), sum(b) \"Q\"\nfrom t -- c\r\nwhere x = :b1 and y > 1e10",
        "SELECT /*+ FULL(t)\n PARALLEL(t 8) */ e.*, Sum \"A b\" FROM emp e\r\rWHERE n'x' = q'[y]'\n\n",
        "begin\n  v := f(p => 1.5);\n  if v <> 0 then null; end if;\nend;\n/\n",
        "  \t한글 테이블 \"이름\" := &sub ||'é'  ", "", "\n", "--", "/* open", "'open\nline", "SUM sum Decode DECODE"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        for (int mode : {0, 1}) {
            QTextDocument viaRtf, direct;
            // The parser's mode and the document's mode go in pairs, 4 with 0 and 1 with 1. Both
            // routes must use the same pair, or the documents would differ for a reason that has
            // nothing to do with the route.
            sqltext::loadRtf(&viaRtf, sqltext::buildColorDocument(lx.parse(text, mode == 0 ? 4 : 1), mode));
            std::vector<sqltext::SqlParser::Token> tokens;
            // ASSERT, since without tokens there is nothing to fill the second document from.
            ASSERT_TRUE(lx.tokens(text, mode == 0 ? 4 : 1, tokens));
            sqltext::fillColorDocument(&direct, text, tokens, mode);
            EXPECT_EQ(describe(direct), describe(viaRtf)) << t << " mode " << mode;
        }
    }
}

// Colouring a box, once or again, leaves its text as it was: no line end is added where there was none.
TEST(KeyColor, ColouringAgainAddsNoLine)
{
    // a parser that gives only fragments: the colours come in through RTF
    struct FragmentsOnly : sqltext::SqlParser {
        sqltext::SqlLexer lx;
        QString parse(const QString& text, int mode) override { return lx.parse(text, mode); }
    };
    test::ScopedGlobals g;
    sqltext::SqlLexer lexer;
    FragmentsOnly fragments;
    for (sqltext::SqlParser* parser : {static_cast<sqltext::SqlParser*>(&lexer), static_cast<sqltext::SqlParser*>(&fragments)}) {
        ParserScope ps(parser);
        for (const char* t : {"select 1 from dual", "select 1 from dual\n", "x\n\n", "begin\n  null;\nend;\n/",
                              "create table t (a number)\n/\n", "", "\n"}) {
            const bool viaRtf = parser == &fragments;
            QTextEdit box;
            box.setPlainText(QString::fromUtf8(t));
            mdSQL::s_SQLKeyColor(&box);
            EXPECT_EQ(box.toPlainText(), QString::fromUtf8(t)) << t << " via rtf " << viaRtf;
            // A line end added by each call would pile up, so the text is compared again after two
            // more calls.
            mdSQL::s_SQLKeyColor(&box);
            mdSQL::s_SQLKeyColor(&box);
            EXPECT_EQ(box.toPlainText(), QString::fromUtf8(t)) << t << " via rtf " << viaRtf;
        }
    }
}

// Putting a text in with its colours in one fill shows what filling the box and then colouring it shows:
// the same characters, lines, colours and caret, whatever the text holds and whatever the switches say.
TEST(KeyColor, OneFillEqualsFillThenColour)
{
    test::ScopedGlobals g;
    sqltext::SqlLexer lexer;
    struct Case {
        const char* name;
        QString text;
        // The defaults let a row name only what it changes; "no parser" has to spell out true for
        // the colour switch to reach the last field.
        bool keywordColor = true;
        bool parser = true;
    };
    const QString plan = QStringLiteral("0   0   SELECT STATEMENT\r\n1   0     TABLE ACCESS FULL OF 'APP.T' (Cost=2)\r\n");
    const Case cases[] = {
        {"plan lines", plan},
        {"LF, lone CR and CR LF", QStringLiteral("select 1\rfrom dual\nwhere 1 = 1\r\n\r\n")},
        {"no-break space", QStringLiteral("select\u00A01 from dual")},
        {"paragraph and line separators", QStringLiteral("select 1\u2029from\u2028dual")},
        {"quoted name and DECODE", QStringLiteral("select decode(a, 'x') \"T\" from t")},
        {"empty", QString()},
        {"switch off", plan, false},
        {"no parser", plan, true, false},
        {"over 30,000", QStringLiteral("select\n") + QString(29993, u'x')},
    };
    for (const Case& c : cases) {
        // ScopedGlobals lives outside the loop, so the switch is set anew for each case and does
        // not carry over from the one before.
        g.g().gv_KeywordColor = c.keywordColor;
        ParserScope ps(c.parser ? &lexer : nullptr);
        QTextEdit twoSteps, oneFill;
        // Both boxes start with other text, so a remnant of it, or a caret or undo state that only
        // one route resets, shows up as a difference.
        for (QTextEdit* box : {&twoSteps, &oneFill}) box->setPlainText(QStringLiteral("before\nand more"));
        twoSteps.setPlainText(c.text);
        // The expected state comes from the two-step route and not from written strings: whatever
        // the box does to U+00A0, U+2029 or a lone CR just has to be the same in both.
        mdSQL::s_SQLKeyColor(&twoSteps, 0, 0, false);
        mdSQL::s_SetKeyColorText(&oneFill, c.text);
        EXPECT_EQ(oneFill.toPlainText(), twoSteps.toPlainText()) << c.name;
        EXPECT_EQ(describe(*oneFill.document()), describe(*twoSteps.document())) << c.name;
        EXPECT_EQ(oneFill.textCursor().position(), twoSteps.textCursor().position()) << c.name;
        EXPECT_EQ(oneFill.document()->isUndoAvailable(), twoSteps.document()->isUndoAvailable()) << c.name;
        EXPECT_TRUE(oneFill.updatesEnabled()) << c.name;
    }
}
