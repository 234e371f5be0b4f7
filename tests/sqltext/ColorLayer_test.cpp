#include "sqltext/ColorDocument.h"
#include "sqltext/RtfText.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/mdSQL.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kLiteral(200, 120, 100);

struct Colored {
    test::ScopedGlobals g;
    sqltext::SqlLexer lexer;
    sqltext::SqlParser* previous = sqltext::setParser(&lexer);
    QTextEdit box;

    explicit Colored(const QString& text)
    {
        box.setPlainText(text);
        mdSQL::s_SQLKeyColor(&box, 0, 0, true);
    }
    ~Colored() { sqltext::setParser(previous); }

    QColor color(int pos) const
    {
        const QTextCharFormat f = sqltext::charFormatAt(box.document(), pos);
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
    }
    QColor color(const char* word) const { return color(int(box.toPlainText().indexOf(QLatin1String(word)))); }

    // The colour each character is painted in: the line's layout ranges over the text's own look,
    // the box's text colour where neither has one.
    QColor shown(int pos) const
    {
        const QTextBlock b = box.document()->findBlock(pos);
        const int rel = pos - b.position();
        for (const QTextLayout::FormatRange& r : b.layout()->formats())
            if (rel >= r.start && rel < r.start + r.length) return r.format.foreground().color();
        QTextCursor c(box.document());
        c.setPosition(pos + 1);
        const QTextCharFormat f = c.charFormat();
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : box.palette().color(QPalette::Text);
    }

    // Every character that is not a blank is painted in the document's colour for it.
    void expectShownAsRead() const
    {
        const QString text = box.toPlainText();
        for (int i = 0; i < text.size(); ++i) {
            if (text[i].isSpace()) continue;
            const QColor want = color(i).isValid() ? color(i) : box.palette().color(QPalette::Text);
            ASSERT_EQ(shown(i), want) << "at " << i << " in " << text.toStdString();
        }
    }

    void put(int pos, const QString& s, int removing = 0)
    {
        QTextCursor c(box.document());
        c.setPosition(pos);
        c.setPosition(pos + removing, QTextCursor::KeepAnchor);
        c.insertText(s);
    }
};

} // namespace

// Typed text takes the colour of the character before it (at a line's start, the one after it), as in
// any rich text box; the rest of the text keeps its colours wherever the edit moves it.
TEST(ColorLayer, ColoursFollowEdits)
{
    Colored c(QStringLiteral("select a\nfrom t where b = 'x'"));
    c.expectShownAsRead();

    c.put(6, QStringLiteral("ed"));                       // "selected a"
    EXPECT_EQ(c.color(7), kBlue);
    c.put(0, QStringLiteral("-- note\n"));                // a new first line moves everything down
    EXPECT_EQ(c.color("from"), kBlue);
    EXPECT_EQ(c.color("'x'"), kLiteral);
    const int from = int(c.box.toPlainText().indexOf(QLatin1String("from")));
    c.put(from + 2, QStringLiteral("\n"));                 // "fr" / "om" on two lines
    EXPECT_EQ(c.color(from + 1), kBlue);
    EXPECT_EQ(c.color(from + 3), kBlue);
    c.put(0, QString(), int(c.box.toPlainText().indexOf(QLatin1String("selected"))));   // the first line goes
    EXPECT_EQ(c.color(0), kBlue);
    EXPECT_EQ(c.box.toPlainText().left(10), QStringLiteral("selected a"));
    c.expectShownAsRead();

    // The text's look changed without a change of text: the colours stay.
    QTextCursor all(c.box.document());
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    EXPECT_EQ(c.color("'x'"), kLiteral);
    c.expectShownAsRead();

    // Text put in with a look of its own keeps it.
    QTextCursor own(c.box.document());
    own.setPosition(3);
    QTextCharFormat green;
    green.setForeground(QColor(0, 128, 0));
    own.insertText(QStringLiteral("zz"), green);
    EXPECT_EQ(c.color(3), QColor(0, 128, 0));
    EXPECT_EQ(c.color(5), kBlue);
    c.expectShownAsRead();

    // A new text in the box has no colours left over.
    c.box.setPlainText(QStringLiteral("select 1 from dual"));
    EXPECT_FALSE(c.color(0).isValid());
    c.expectShownAsRead();
}

// What the box shows is what export and copy carry: the RTF file, the HTML and the clipboard.
TEST(ColorLayer, ExportAndCopyCarryTheColours)
{
    Colored c(QStringLiteral("select decode(a) from t"));
    c.put(0, QStringLiteral("x"));   // after an edit as well
    const QString rtf = sqltext::toRtf(c.box.document(), QStringLiteral("Courier New"), 9, false);
    EXPECT_TRUE(rtf.contains(QLatin1String("{\\colortbl ;\\red0\\green0\\blue255;"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QLatin1String("{\\cf1 xselect}"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QLatin1String("{\\cf2 decode}"))) << rtf.toStdString();

    const QString html = sqltext::coloredHtml(c.box.document());
    EXPECT_TRUE(html.contains(QLatin1String("color:#0000ff;\">xselect</span>"))) << html.toStdString();

    QTextCursor sel(c.box.document());
    sel.setPosition(8);
    sel.setPosition(14, QTextCursor::KeepAnchor);   // "decode"
    c.box.setTextCursor(sel);
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(&c.box, &copy);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->text(), QStringLiteral("decode"));
    EXPECT_TRUE(mime->html().contains(QLatin1String("color:#ff0000;\">decode</span>"))) << mime->html().toStdString();

    // The box's own popup menu copies the same way.
    QGuiApplication::clipboard()->clear();
    c.box.show();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), c.box.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(c.box.viewport(), &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QAction* copyItem = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
    ASSERT_TRUE(copyItem);
    copyItem->trigger();
    menu->close();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData());
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->html().contains(QLatin1String("color:#ff0000;\">decode</span>")));
}

// The box shows each line with few ranges (none for runs in its own text colour, one over blanks
// between runs of one colour), yet every character in its colour, for scripts of many lines and
// every kind of line end.
TEST(ColorLayer, FewRangesSameLook)
{
    Colored c(QStringLiteral("select  distinct a, b\r\nfrom t1 join t2 on t1.x = t2.y\rwhere a = :b1 -- tail\n/* one\ntwo */ ;"));
    c.expectShownAsRead();
    const QTextBlock first = c.box.document()->begin();
    ASSERT_EQ(first.text(), QStringLiteral("select  distinct a, b"));
    const QList<QTextLayout::FormatRange> ranges = first.layout()->formats();   // the names are black as the box
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].start, 0);
    EXPECT_EQ(ranges[0].length, 16);
    EXPECT_EQ(c.color("a,"), QColor(0, 0, 0));   // the document still says black
    EXPECT_EQ(c.box.document()->blockCount(), 5);   // the script's five lines, none added
}
