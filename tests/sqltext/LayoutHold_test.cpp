#include "sqltext/LayoutHold.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"
#include "sqltext/mdSQL.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Lines laid out over the whole document, and whether every block has them
int laidOutLines(const QTextDocument* doc, bool* everyBlock)
{
    int lines = 0;
    *everyBlock = true;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const int n = b.layout() ? b.layout()->lineCount() : 0;
        lines += n;
        if (n == 0) *everyBlock = false;
    }
    return lines;
}

QColor colorAt(const QTextEdit& box, int pos)
{
    const QTextCharFormat f = sqltext::charFormatAt(box.document(), pos);
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
}

} // namespace

// A held box takes every fill at once, text and colours, without laying a line out; when the hold ends
// it is laid out for what it holds then, at its own width, and paints again.
TEST(LayoutHold, FillsReachTheDocumentAndOneLayoutFollows)
{
    test::ScopedGlobals g;
    sqltext::SqlLexer lexer;
    sqltext::SqlParser* prev = sqltext::setParser(&lexer);
    QTextEdit box, other;
    box.resize(300, 200);
    box.show();
    QApplication::processEvents();
    box.setPlainText(QStringLiteral("first\nlaid out"));
    const qreal lineHeight = box.document()->documentLayout()->blockBoundingRect(box.document()->begin()).height();
    ASSERT_GT(lineHeight, 0);

    struct Fill {
        const char* text;
        int selectAt;   // a position inside "select" or "SELECT"
    };
    const Fill fills[] = {{"select 1\nfrom dual", 0}, {"x := 1;\nSELECT 2 FROM T WHERE A = 'B'", 9}, {"", -1},
                          {"one long line select a, b, c, d, e, f, g, h from some_table_with_a_long_name", 14}};
    {
        const sqltext::LayoutHold hold{&box, nullptr};
        EXPECT_FALSE(box.updatesEnabled());
        for (const Fill& f : fills) {
            const QString text = QString::fromUtf8(f.text);
            mdSQL::s_SetKeyColorText(&box, text);
            EXPECT_EQ(box.toPlainText(), text);
            if (f.selectAt >= 0) {
                EXPECT_EQ(colorAt(box, f.selectAt), QColor(0, 0, 255)) << f.text;
            }
            bool every = true;
            EXPECT_EQ(laidOutLines(box.document(), &every), 0) << f.text;
        }
    }
    // The last fill, one long line, wraps at the box's width.
    bool every = false;
    EXPECT_GT(laidOutLines(box.document(), &every), 1);
    EXPECT_TRUE(every);
    EXPECT_TRUE(box.updatesEnabled());
    EXPECT_EQ(colorAt(box, 14), QColor(0, 0, 255));
    // ... and paints it in its colours: they lie over the line again.
    bool painted = false;
    for (const QTextLayout::FormatRange& r : box.document()->begin().layout()->formats())
        painted = painted || (r.start <= 14 && 14 < r.start + r.length && r.format.foreground().color() == QColor(0, 0, 255));
    EXPECT_TRUE(painted);
    EXPECT_GT(box.document()->documentLayout()->documentSize().height(), lineHeight);

    // Resized while held: laid out at the new width, which the end of the hold keeps.
    {
        const sqltext::LayoutHold hold{&box};
        box.resize(600, 200);
        QApplication::processEvents();
        mdSQL::s_SetKeyColorText(&box, QStringLiteral("select 1"));
    }
    EXPECT_EQ(box.document()->pageSize().width(), box.viewport()->width());
    EXPECT_EQ(laidOutLines(box.document(), &every), 1);

    // Holds nest: the inner one ends, the box stays held until the outer one does.
    {
        const sqltext::LayoutHold outer{&box};
        {
            const sqltext::LayoutHold inner{&box, &other};
        }
        mdSQL::s_SetKeyColorText(&box, QStringLiteral("select 2\nfrom dual"));
        EXPECT_FALSE(box.updatesEnabled());
        EXPECT_EQ(laidOutLines(box.document(), &every), 0);
    }
    EXPECT_EQ(laidOutLines(box.document(), &every), 2);
    EXPECT_TRUE(box.updatesEnabled());
    EXPECT_TRUE(other.updatesEnabled());
    sqltext::setParser(prev);
}
