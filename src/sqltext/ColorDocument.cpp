#include "sqltext/ColorDocument.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <QVariant>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace sqltext {
namespace {

constexpr char16_t kPara = 0x2029;   // how a document writes its line ends

// Colours of the classes 1..10, as the colour table lists them; 0 is no colour of its own.
const std::array<QTextCharFormat, 11>& classFormats()
{
    static const std::array<QTextCharFormat, 11> f = [] {
        static const QRgb rgb[] = {qRgb(0, 0, 255),   qRgb(255, 0, 0),     qRgb(255, 0, 0),   qRgb(255, 0, 0),
                                   qRgb(0, 170, 240), qRgb(200, 120, 100), qRgb(255, 0, 255), qRgb(128, 128, 128),
                                   qRgb(0, 255, 0),   qRgb(0, 0, 0)};
        std::array<QTextCharFormat, 11> r;
        for (int k = 1; k <= 10; ++k) r[size_t(k)].setForeground(QColor(rgb[k - 1]));
        return r;
    }();
    return f;
}

bool isRedWord(QStringView w)
{
    return w == u"decode" || w == u"DECODE" || w == u"sum" || w == u"SUM" || w == u"Sum";
}

struct Run {
    int start, length;
    int cls;
    int end() const { return start + length; }
};

void appendRun(std::vector<Run>& runs, int start, int length, int cls)
{
    if (length <= 0 || cls <= 0) return;
    if (!runs.empty() && runs.back().cls == cls && runs.back().end() == start) runs.back().length += length;
    else runs.push_back({start, length, cls});
}

// The colours of one document: runs over its text in document positions, laid over each line as
// layout formats, kept in step with every change of the text.
class ColorLayer : public QObject {
public:
    explicit ColorLayer(QTextDocument* doc) : QObject(doc), m_doc(doc)
    {
        doc->setProperty(kKey, QVariant::fromValue(static_cast<QObject*>(this)));
        connect(doc, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
            if (!m_busy) changed(from, removed, added);
        });
    }

    static ColorLayer* of(const QTextDocument* doc)
    {
        return doc ? dynamic_cast<ColorLayer*>(doc->property(kKey).value<QObject*>()) : nullptr;
    }

    static ColorLayer* ensure(QTextDocument* doc)
    {
        ColorLayer* l = of(doc);
        return l ? l : new ColorLayer(doc);
    }

    struct Busy {
        explicit Busy(ColorLayer* l) : l(l), was(l->m_busy) { l->m_busy = true; }
        ~Busy() { l->m_busy = was; }
        ColorLayer* l;
        bool was;
    };

    void reset(QString text, std::vector<Run> runs, const QColor& shownAs)
    {
        m_text = std::move(text);
        m_runs = std::move(runs);
        for (size_t k = 0; k < m_shown.size(); ++k)
            m_shown[k] = shownAs.isValid() && classFormats()[k].foreground().color() == shownAs;
    }

    // Lays the runs over the lines from the one holding `from` through the one holding `to`. Lines of
    // a document just filled have no formats yet and are left alone where no run reaches them. A run
    // reaches over the blanks to the next run of its colour on the line, and a run in the colour the
    // box shows text in anyway needs no range: the line looks the same with fewer ranges.
    void apply(int from, int to, bool fresh = false)
    {
        // Lines not laid out show nothing: the colours go over them all once they are laid out again.
        if (held(m_doc)) {
            m_pending = true;
            return;
        }
        Busy busy(this);
        QTextBlock b = m_doc->findBlock(from);
        int pos = b.position();
        auto r = firstRunEndingAfter(pos);
        QList<QTextLayout::FormatRange> ranges;
        const auto& formats = classFormats();
        for (; b.isValid() && pos <= to; b = b.next()) {
            const int len = b.length() - 1;
            ranges.clear();
            while (r != m_runs.end() && r->end() <= pos) ++r;
            int lastCls = 0, lastEnd = 0;
            for (auto k = r; k != m_runs.end() && k->start < pos + len; ++k) {
                const int s = std::max(k->start, pos), e = std::min(k->end(), pos + len);
                if (e <= s || m_shown[size_t(k->cls)]) continue;
                if (k->cls == lastCls && blanksOnly(lastEnd, s)) ranges.back().length = e - pos - ranges.back().start;
                else ranges.append({s - pos, e - s, formats[size_t(k->cls)]});
                lastCls = k->cls;
                lastEnd = e;
            }
            if (!ranges.isEmpty()) b.layout()->setFormats(ranges);
            else if (!fresh && !b.layout()->formats().isEmpty()) b.layout()->clearFormats();
            pos += b.length();
        }
    }

    // The runs of the line at pos..pos+len as they are, relative to the line.
    QList<QTextLayout::FormatRange> ranges(int pos, int len) const
    {
        QList<QTextLayout::FormatRange> out;
        for (auto k = firstRunEndingAfter(pos); k != m_runs.end() && k->start < pos + len; ++k) {
            const int s = std::max(k->start, pos), e = std::min(k->end(), pos + len);
            if (e > s) out.append({s - pos, e - s, classFormats()[size_t(k->cls)]});
        }
        return out;
    }

    // Takes the colours off the ranges (sorted, not overlapping): the text there shows its own look.
    void lift(const std::vector<std::pair<int, int>>& cuts)
    {
        if (cuts.empty()) return;
        std::vector<Run> runs;
        runs.reserve(m_runs.size() + cuts.size());
        size_t k = 0;
        for (const Run& r : m_runs) {
            int s = r.start;
            while (k < cuts.size() && cuts[k].second <= s) ++k;
            for (size_t j = k; j < cuts.size() && cuts[j].first < r.end() && s < r.end(); ++j) {
                if (cuts[j].first > s) runs.push_back({s, cuts[j].first - s, r.cls});
                s = std::max(s, cuts[j].second);
            }
            if (s < r.end()) runs.push_back({s, r.end() - s, r.cls});
        }
        m_runs = std::move(runs);
        for (const auto& c : cuts) apply(c.first, c.second);
    }

    // The runs of another layer over the same text
    void copyFrom(const ColorLayer& o)
    {
        m_text = o.m_text;
        m_runs = o.m_runs;
        m_shown = o.m_shown;
    }
    void resetToDocument()
    {
        m_runs.clear();
        m_text = docText(0, m_doc->characterCount() - 1);
    }

    static bool held(const QTextDocument* doc) { return doc->property(kHeldKey).toInt() > 0; }
    void applyPending()
    {
        if (!m_pending || held(m_doc)) return;
        m_pending = false;
        apply(0, INT_MAX);
        // New formats drop a line's layout; the document lays the lines out again.
        m_doc->markContentsDirty(0, m_doc->characterCount());
    }
    static constexpr const char* kHeldKey = "zvColorsHeld";

    int classAt(int pos) const
    {
        auto r = firstRunEndingAfter(pos);
        return r != m_runs.end() && r->start <= pos ? r->cls : 0;
    }

private:
    static constexpr const char* kKey = "zvColorLayer";

    std::vector<Run>::const_iterator firstRunEndingAfter(int pos) const
    {
        return std::upper_bound(m_runs.begin(), m_runs.end(), pos, [](int p, const Run& x) { return p < x.end(); });
    }

    bool blanksOnly(int from, int to) const
    {
        for (int i = from; i < to; ++i)
            if (m_text[i] != u' ' && m_text[i] != u'\t') return false;
        return true;
    }

    QString docText(int from, int count) const
    {
        QTextCursor c(m_doc);
        c.setPosition(from);
        c.setPosition(from + count, QTextCursor::KeepAnchor);
        return c.selectedText();
    }

    QTextCharFormat textFormatAt(int pos) const
    {
        QTextCursor c(m_doc);
        c.setPosition(pos + 1);
        return c.charFormat();
    }

    void changed(int from, int removed, int added)
    {
        // The counts may take in the closing line end the document keeps for itself.
        const int docLen = m_doc->characterCount() - 1;
        from = std::clamp(from, 0, int(m_text.size()));
        removed = std::clamp(removed, 0, int(m_text.size()) - from);
        added = std::clamp(added, 0, docLen - from);
        if (m_text.size() - removed + added != docLen) {   // out of step: the colours go
            m_runs.clear();
            m_text = docText(0, docLen);
            apply(0, INT_MAX);
            return;
        }
        const QString inserted = docText(from, added);
        if (removed == added && QStringView(m_text).mid(from, removed) == inserted) return;   // only the look changed

        // Inserted text takes the colour of the character before it (at a line's start, the one after it),
        // unless it came with a look of its own.
        int cls = 0;
        if (added > 0) {
            int p = -1;
            if (from > 0 && m_text[from - 1] != QChar(kPara)) p = from - 1;
            else if (from + removed < m_text.size() && m_text[from + removed] != QChar(kPara)) p = from + removed;
            if (p >= 0 && (cls = classAt(p)) != 0) {
                const int np = p < from ? p : p - removed + added;
                if (textFormatAt(np) != textFormatAt(from)) cls = 0;
            }
        }

        const int cut = from + removed, delta = added - removed;
        std::vector<Run> runs;
        runs.reserve(m_runs.size() + 2);
        for (const Run& r : m_runs)
            if (r.start < from) appendRun(runs, r.start, std::min(r.end(), from) - r.start, r.cls);
        appendRun(runs, from, added, cls);
        for (const Run& r : m_runs) {
            if (r.end() <= cut) continue;
            const int s = std::max(r.start, cut);
            appendRun(runs, s + delta, r.end() - s, r.cls);
        }
        m_runs = std::move(runs);
        m_text.replace(from, removed, inserted);
        apply(from, from + added);
    }

    QTextDocument* m_doc;
    QString m_text;
    std::vector<Run> m_runs;
    std::array<bool, 11> m_shown{};   // classes the box shows in their colour without a range
    bool m_busy = false;
    bool m_pending = false;   // colours not laid over the lines while they were held
};

// What lies over a line: the colours as the layer holds them, or whatever formats the line's
// layout carries.
QList<QTextLayout::FormatRange> overlay(const QTextBlock& b)
{
    if (const ColorLayer* layer = ColorLayer::of(b.document())) return layer->ranges(b.position(), b.length() - 1);
    return b.layout() ? b.layout()->formats() : QList<QTextLayout::FormatRange>();
}

} // namespace

void fillColorDocument(QTextDocument* doc, const QString& text, const std::vector<SqlParser::Token>& tokens, int mode,
                       const QColor& shownAs)
{
    if (!doc) return;
    ColorLayer* layer = ColorLayer::ensure(doc);
    ColorLayer::Busy busy(layer);

    // One line end per CR LF, lone CR or lone LF; the runs move back by the CR LF pairs before them.
    std::vector<qsizetype> pairs;
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', i + 1))
        if (i + 1 < text.size() && text[i + 1] == u'\n') pairs.push_back(i);
    size_t seen = 0;
    auto at = [&](qsizetype p) {
        while (seen < pairs.size() && pairs[seen] < p) ++seen;
        return int(p - qsizetype(seen));
    };
    const QStringView s(text);
    std::vector<Run> runs;
    runs.reserve(tokens.size() / 2);
    for (const SqlParser::Token& t : tokens) {
        int cls = t.cls;
        if (cls == 10) {
            const QStringView run = s.mid(t.start, t.length);
            if (run.startsWith(u'"')) cls = 8;
            else if (mode == 0 && isRedWord(run)) cls = 3;
        }
        if (cls <= 0) continue;
        const int start = at(t.start);
        const int end = at(t.start + t.length);
        appendRun(runs, start, end - start, cls);
    }
    QString lines = text;
    if (!pairs.empty()) lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');

    doc->clear();
    QTextCursor cur(doc);
    cur.beginEditBlock();
    cur.insertText(lines, QTextCharFormat());
    lines.replace(u'\n', QChar(kPara));
    layer->reset(std::move(lines), std::move(runs), shownAs);
    layer->apply(0, INT_MAX, true);
    cur.endEditBlock();
}

void holdColorLayout(QTextDocument* doc, bool hold)
{
    if (!doc) return;
    const int n = std::max(0, doc->property(ColorLayer::kHeldKey).toInt() + (hold ? 1 : -1));
    doc->setProperty(ColorLayer::kHeldKey, n);
    if (n == 0)
        if (ColorLayer* layer = ColorLayer::of(doc)) layer->applyPending();
}

void liftColorLayer(QTextDocument* doc, std::vector<std::pair<int, int>> ranges)
{
    ColorLayer* layer = ColorLayer::of(doc);
    if (!layer) return;
    const int last = doc->characterCount() - 1;
    for (auto& r : ranges) r = {std::clamp(r.first, 0, last), std::clamp(r.second, 0, last)};
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& r : ranges) {
        if (r.second <= r.first) continue;
        if (!merged.empty() && r.first <= merged.back().second) merged.back().second = std::max(merged.back().second, r.second);
        else merged.push_back(r);
    }
    layer->lift(merged);
}

void copyColorDocument(const QTextDocument* from, QTextDocument* to)
{
    if (!from || !to || from == to) return;
    const ColorLayer* src = ColorLayer::of(from);
    ColorLayer* layer = src ? ColorLayer::ensure(to) : ColorLayer::of(to);
    std::optional<ColorLayer::Busy> busy;
    if (layer) busy.emplace(layer);
    to->clear();
    QTextCursor cur(to);
    cur.beginEditBlock();
    cur.insertFragment(QTextDocumentFragment(from));
    if (src) {
        layer->copyFrom(*src);
        layer->apply(0, INT_MAX, true);
    } else if (layer) {
        layer->resetToDocument();
    }
    cur.endEditBlock();
}

void liftColorLayer(QTextDocument* doc, int from, int to)
{
    liftColorLayer(doc, std::vector<std::pair<int, int>>{{from, to}});
}

std::vector<ColorRun> colorRuns(const QTextBlock& block)
{
    std::vector<ColorRun> out;
    if (!block.isValid()) return out;
    const QList<QTextLayout::FormatRange> ranges = overlay(block);
    const int base = block.position();
    auto add = [&](const QString& text, const QTextCharFormat& f) {
        if (text.isEmpty()) return;
        if (!out.empty() && out.back().format == f) out.back().text += text;
        else out.push_back({text, f});
    };
    qsizetype r = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid()) continue;
        const QString text = frag.text();
        const int fs = frag.position() - base;
        int at = 0;
        while (r < ranges.size() && ranges[r].start + ranges[r].length <= fs) ++r;
        for (qsizetype k = r; k < ranges.size() && at < text.size(); ++k) {
            const int rs = ranges[k].start - fs, re = rs + ranges[k].length;
            if (rs >= text.size()) break;
            if (rs > at) add(text.mid(at, rs - at), frag.charFormat());
            const int s = std::max(rs, at), e = std::min<int>(re, int(text.size()));
            if (e > s) {
                QTextCharFormat f = frag.charFormat();
                f.merge(ranges[k].format);
                add(text.mid(s, e - s), f);
                at = e;
            }
        }
        if (at < text.size()) add(text.mid(at), frag.charFormat());
    }
    return out;
}

QTextCharFormat charFormatAt(const QTextDocument* doc, int pos)
{
    if (!doc) return {};
    QTextCursor c(const_cast<QTextDocument*>(doc));
    c.setPosition(std::clamp(pos + 1, 0, doc->characterCount() - 1));
    QTextCharFormat f = c.charFormat();
    const QTextBlock b = doc->findBlock(pos);
    if (b.isValid()) {
        const int rel = pos - b.position();
        for (const QTextLayout::FormatRange& r : overlay(b))
            if (rel >= r.start && rel < r.start + r.length) f.merge(r.format);
    }
    return f;
}

std::unique_ptr<QTextDocument> bakedCopy(const QTextDocument* doc, int from, int to)
{
    if (!doc) return {};
    const int last = doc->characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    std::unique_ptr<QTextDocument> copy;
    if (from == 0 && to == last) {
        copy.reset(doc->clone());
    } else {
        copy = std::make_unique<QTextDocument>();
        copy->setDefaultFont(doc->defaultFont());
        QTextCursor sel(const_cast<QTextDocument*>(doc));
        sel.setPosition(from);
        sel.setPosition(to, QTextCursor::KeepAnchor);
        QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(sel));
    }
    copy->setUndoRedoEnabled(false);
    QTextCursor c(copy.get());
    c.beginEditBlock();
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        for (const QTextLayout::FormatRange& r : overlay(b)) {
            const int s = std::max(b.position() + r.start, from), e = std::min(b.position() + r.start + r.length, to);
            if (e <= s) continue;
            c.setPosition(s - from);
            c.setPosition(e - from, QTextCursor::KeepAnchor);
            c.mergeCharFormat(r.format);
        }
    }
    c.endEditBlock();
    return copy;
}

QString coloredHtml(const QTextDocument* doc)
{
    const auto copy = bakedCopy(doc, 0, INT_MAX);
    return copy ? copy->toHtml() : QString();
}

namespace {

// Copy and cut of a coloured box carry the colours, as the box shows them.
void copyColored(QTextEdit* box, bool cut)
{
    QTextCursor sel = box->textCursor();
    if (!sel.hasSelection() || (cut && box->isReadOnly())) return;
    auto* mime = new QMimeData;
    QString plain = sel.selectedText();
    plain.replace(QChar(kPara), u'\n');
    mime->setText(plain);
    mime->setHtml(bakedCopy(box->document(), sel.selectionStart(), sel.selectionEnd())->toHtml());
    QGuiApplication::clipboard()->setMimeData(mime);
    if (cut) sel.removeSelectedText();
}

// The keys and the box's own popup menu copy through copyColored while the box has colours.
class ColorCopy : public QObject {
public:
    explicit ColorCopy(QTextEdit* box) : QObject(box) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ContextMenu) return false;
        // The box is this filter's parent; while it is being destroyed it is no text box any more.
        auto* box = qobject_cast<QTextEdit*>(parent());
        if (!box || !ColorLayer::of(box->document()) || !box->textCursor().hasSelection()) return false;
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            const bool cut = key->matches(QKeySequence::Cut);
            if (!cut && !key->matches(QKeySequence::Copy)) return false;
            copyColored(box, cut);
            return true;
        }
        if (box->contextMenuPolicy() == Qt::DefaultContextMenu) {
            auto* ev = static_cast<QContextMenuEvent*>(e);
            QMenu* menu = box->createStandardContextMenu(ev->pos());
            for (QAction* a : menu->actions()) {
                const bool cut = a->objectName() == QLatin1String("edit-cut");
                if (!cut && a->objectName() != QLatin1String("edit-copy")) continue;
                a->disconnect(SIGNAL(triggered(bool)));
                QObject::connect(a, &QAction::triggered, box, [box, cut] { copyColored(box, cut); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(ev->globalPos());
            return true;
        }
        return false;
    }
};

} // namespace

void keepColorsOnCopy(QTextEdit* box)
{
    if (!box || box->property("zvColorCopy").toBool()) return;
    box->setProperty("zvColorCopy", true);
    auto* filter = new ColorCopy(box);
    box->installEventFilter(filter);
    box->viewport()->installEventFilter(filter);
}

} // namespace sqltext
