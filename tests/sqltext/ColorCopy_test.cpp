#include "sqltext/ColorDocument.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/mdSQL.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

QColor colourAt(const QTextEdit& box, int pos)
{
    const QTextCharFormat f = sqltext::charFormatAt(box.document(), pos);
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
}
bool boldAt(const QTextEdit& box, int pos) { return sqltext::charFormatAt(box.document(), pos).fontWeight() >= QFont::Bold; }

void markRed(QTextEdit& box, int from, int to)
{
    sqltext::liftColorLayer(box.document(), from, to);
    QTextCursor c(box.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(QColor(255, 0, 0));
    f.setFontWeight(QFont::Bold);
    c.mergeCharFormat(f);
}

} // namespace

// The copy shows what the source shows: keyword colours, marks over them, line breaks; and it goes
// on colouring typed text as a coloured box does.
TEST(ColorCopy, CarriesKeywordColoursAndMarks)
{
    test::ScopedGlobals g;
    sqltext::SqlLexer lexer;
    sqltext::SqlParser* previous = sqltext::setParser(&lexer);
    QTextEdit from, to;
    from.setPlainText(QStringLiteral("select a\nfrom t where b = 'x'"));
    mdSQL::s_SQLKeyColor(&from, 0, 0, true);
    markRed(from, 9, 13);   // "from"

    to.setPlainText(QStringLiteral("old text that goes"));
    sqltext::copyColorDocument(from.document(), to.document());
    ASSERT_EQ(to.toPlainText(), from.toPlainText());
    const int n = int(from.toPlainText().size());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(colourAt(to, i), colourAt(from, i)) << "at " << i;
        EXPECT_EQ(boldAt(to, i), boldAt(from, i)) << "at " << i;
    }
    EXPECT_EQ(colourAt(to, 9), QColor(255, 0, 0));
    EXPECT_TRUE(colourAt(to, 0).isValid());   // "select" keeps its keyword colour
    EXPECT_EQ(sqltext::coloredHtml(to.document()), sqltext::coloredHtml(from.document()));

    // Typed after the keyword, text takes its colour, as in the source box
    QTextCursor c(to.document());
    c.setPosition(6);
    c.insertText(QStringLiteral("ed"));
    EXPECT_EQ(colourAt(to, 7), colourAt(to, 0));

    // A source without colours leaves none behind from an earlier copy
    QTextEdit plain;
    plain.setPlainText(QStringLiteral("select 1"));
    sqltext::copyColorDocument(plain.document(), to.document());
    EXPECT_EQ(to.toPlainText(), QStringLiteral("select 1"));
    EXPECT_FALSE(colourAt(to, 0).isValid());
    sqltext::setParser(previous);
}
