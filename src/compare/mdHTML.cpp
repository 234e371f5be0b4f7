#include "compare/mdHTML.h"

#include "app/Widgets.h"
#include "compare/HtmlParser.h"

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace mdHTML {

namespace {

int hexPair(QStringView p)
{
    if (p.size() != 2) return -1;
    int v = 0;
    for (QChar c : p) {
        int d;
        if (c >= u'0' && c <= u'9') d = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f') d = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
        else return -1;
        v = v * 16 + d;
    }
    return v;
}

// A whole number from 0 to 32767, or -1
int component(QStringView p)
{
    if (p.isEmpty() || p.size() > 5) return -1;
    int v = 0;
    for (QChar c : p) {
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v <= 32767 ? v : -1;
}

void add(std::vector<RichRun>& runs, QStringView text, int colour)
{
    if (text.isEmpty()) return;
    if (!runs.empty() && runs.back().colour == colour) runs.back().text += text;
    else runs.push_back({text.toString(), colour});
}

// A text node's value as the box takes it: one break per CR LF, lone CR or LF; a no-break space is
// a blank (SQL read back from a page must run).
void addText(std::vector<RichRun>& runs, QStringView value, int colour)
{
    if (!value.contains(u'\r') && !value.contains(QChar(0xA0))) {
        add(runs, value, colour);
        return;
    }
    QString v = value.toString();
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    v.replace(u'\r', u'\n');
    v.replace(QChar(0xA0), u' ');
    add(runs, v, colour);
}

} // namespace

int f_CssColor(const QString& style)
{
    return f_CssColor(QStringView(style));
}

int f_CssColor(QStringView s)
{
    qsizetype at = s.indexOf(u"color: #", 0, Qt::CaseInsensitive);
    if (at >= 0) {
        const QStringView hex = s.mid(at + 8, 6);
        const int r = hexPair(hex.mid(0, 2)), g = hexPair(hex.mid(2, 2)), b = hexPair(hex.mid(4, 2));
        if (hex.size() < 6 || r < 0 || g < 0 || b < 0) return 0;
        return r + 256 * g + 65536 * b;
    }
    at = s.indexOf(u"color: rgb(", 0, Qt::CaseInsensitive);
    if (at < 0) return -1;
    QStringView inner = s.mid(at + 11);
    const qsizetype close = inner.indexOf(u')');
    if (close >= 0) inner = inner.left(close);
    const QList<QStringView> parts = inner.split(u',');
    if (parts.size() != 3) return 0;
    int c[3];
    for (int k = 0; k < 3; ++k) {
        c[k] = component(parts[k].trimmed());
        if (c[k] < 0) return 0;
        c[k] = std::min(c[k], 255);
    }
    return c[0] + 256 * c[1] + 65536 * c[2];
}

int blockBreaks(QStringView tag)
{
    if (tag == u"div" || tag == u"pre") return 1;
    if (tag == u"p") return 2;
    return 0;
}

void s_HtmlNodeToRich(const compare::html::Document& doc, int element, std::vector<RichRun>& runs, int& colour)
{
    using compare::html::Node;
    if (element < 0 || element >= doc.size() || doc.node(element).type != Node::Element) return;
    // Everything in document order: a text stays where it stands, whatever elements come before or
    // after it. Line breaks a block's edges ask for are written only between written characters,
    // several in a row as the most any of them asks.
    int pending = 0;
    auto write = [&](QStringView text, bool breakChar) {
        if (pending > 0 && !runs.empty()) add(runs, QString(pending, u'\n'), colour);
        pending = 0;
        if (breakChar) add(runs, text, colour);
        else addText(runs, text, colour);
    };
    // Elements below elements without end: walked with a stack of our own, so any depth is fine.
    // A frame is an element and the next of its child nodes to look at.
    struct Frame {
        int id;
        int next;
        int breaks;
    };
    std::vector<Frame> stack;
    auto enter = [&](int id) {
        const Node& e = doc.node(id);
        const QString& tag = doc.tag(id);
        if (tag == u"span") {
            const int c = f_CssColor(doc.style(id));
            if (c != -1) colour = c;
        }
        if (tag == u"br") {
            write(u"\n", true);
            return;
        }
        const int breaks = id == element ? 0 : blockBreaks(tag);
        pending = std::max(pending, breaks);
        if (e.first < 0) return;
        stack.push_back({id, e.first, breaks});
    };
    enter(element);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < 0) {
            pending = std::max(pending, f.breaks);
            stack.pop_back();
            continue;
        }
        const int child = f.next;
        f.next = doc.node(child).next;
        if (doc.node(child).type == Node::Element) enter(child);   // may grow the stack: f is not used after this
        else if (doc.node(child).length > 0) write(doc.value(child), false);
    }
}

std::vector<RichRun> htmlToRuns(const QString& html)
{
    const compare::html::Document doc(html);
    std::vector<RichRun> runs;
    int colour = -1;
    s_HtmlNodeToRich(doc, 0, runs, colour);
    return runs;
}

void writeRuns(QTextEdit* box, const std::vector<RichRun>& runs)
{
    if (!box) return;
    // Like a text set whole, the fill is no step to undo: without the undo record it costs far less.
    QTextDocument* doc = box->document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    box->clear();
    QTextCursor c(doc);
    c.beginEditBlock();
    // One format object per colour: the document then finds each format by a cheap comparison.
    QHash<int, QTextCharFormat> formats;
    for (const RichRun& r : runs) {
        auto it = formats.constFind(r.colour);
        if (it == formats.constEnd()) {
            QTextCharFormat f;
            if (r.colour >= 0) f.setForeground(app::bgr(quint32(r.colour)));
            it = formats.insert(r.colour, f);
        }
        c.insertText(r.text, *it);
    }
    c.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    // The caret stays at the start: moving it to the end would lay out the whole text at once.
}

void s_HtmlToRich(QTextEdit* box)
{
    if (!box) return;
    writeRuns(box, htmlToRuns(box->toPlainText()));
}

void s_AppendRich(const QString& text, QTextEdit* box)
{
    if (!box) return;
    QTextCursor c(box->document());
    c.movePosition(QTextCursor::End);
    c.insertText(text, box->currentCharFormat());
    box->setTextCursor(c);
}

} // namespace mdHTML
