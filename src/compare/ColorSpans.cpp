/*
 * Reads, extends and applies lists of colour marks on SQL text. An editor selection becomes an
 * item through appendSelection, composeTuneDesc stores the list behind the description, and
 * splitTuneDesc takes it out again. From there parseSpans feeds two outputs: paintSpans formats a
 * text box and spansToHtml writes tags. List offsets count a line break as two characters while
 * the box counts one, so the box functions convert through VbPositions; the HTML function works on
 * CR LF text and uses the offsets directly.
 */
#include "compare/ColorSpans.h"

#include "sqltext/ColorDocument.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <climits>

namespace compare {

QString setColorMarker() { return QStringLiteral("\r\n[SET_COLOR]"); }

QColor spanColor(QChar letter)
{
    switch (letter.unicode()) {
    case u'B': return QColor(0, 0, 255);
    case u'G': return QColor(0, 255, 0);
    case u'R': return QColor(255, 0, 0);
    case u'W': return QColor(255, 0, 255);
    default: return {};
    }
}

QString spanColorWord(QChar letter)
{
    switch (letter.unicode()) {
    case u'B': return QStringLiteral("blue");
    case u'G': return QStringLiteral("green");
    case u'R': return QStringLiteral("red");
    case u'W': return QStringLiteral("magenta");
    default: return {};
    }
}

namespace {
// A whole number of digits only (no sign, no blanks), or -1
qint64 wholeNumber(QStringView s)
{
    // Ten digits are enough for INT_MAX (2147483647) and cannot overflow the 64-bit sum;
    // parseSpans rejects what lies above INT_MAX.
    if (s.isEmpty() || s.size() > 10) return -1;
    qint64 v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}
} // namespace

std::vector<ColorSpan> parseSpans(const QString& list)
{
    std::vector<ColorSpan> out;
    const QList<QStringView> pieces = QStringView(list).split(u'/');
    // Stopping one piece early leaves out what follows the last "/". "5:3:R/8:2" gives the pieces
    // "5:3:R" and "8:2", and the unfinished second one is not read.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QList<QStringView> f = pieces[i].split(u':');
        if (f.size() < 2) continue;
        const qint64 start = wholeNumber(f[0]), length = wholeNumber(f[1]);
        if (start < 0 || length < 0 || start > INT_MAX || length > INT_MAX) continue;
        ColorSpan s;
        s.start = int(start);
        s.length = int(length);
        // The letter is optional. Without it the item keeps a null letter, which has no colour:
        // paintSpans makes such an item bold, spansToHtml passes over it.
        if (f.size() > 2 && !f[2].isEmpty()) s.letter = f[2].front();
        out.push_back(s);
    }
    return out;
}

QString sameSqlNote(const QString& bfSqlId, const QString& bfPhv, const QString& bfDbUser)
{
    return QStringLiteral("-- [ASIS] SQL_ID = '") + bfSqlId + QStringLiteral("', PHV=") + bfPhv
        + QStringLiteral(", DBUSER = '") + bfDbUser + QStringLiteral("'와 동일.");
}

QString composeTuneDesc(const QString& description, const QString& temp1, const QString& note)
{
    // The trimming serves the test alone; a TEMP1 that is not blank is stored with its blanks.
    const QString suffix = temp1.trimmed().isEmpty() ? QString() : setColorMarker() + temp1;
    if (note.isEmpty()) return description + suffix;
    // The note line with its line break: repeated saves keep one note and no blank lines in front.
    QString rest = description;
    // Removes each occurrence of the note line, wherever it stands in the description, before one
    // is put in front.
    rest.remove(note + QStringLiteral("\r\n"));
    return note + QStringLiteral("\r\n") + rest + suffix;
}

SplitDesc splitTuneDesc(const QString& stored)
{
    const QString marker = setColorMarker();
    const qsizetype first = stored.indexOf(marker);
    if (first < 0) return {stored, {}};
    const qsizetype from = first + marker.size();
    // Looking from behind the first marker finds a repeated one; whatever follows the second
    // marker is left out of the spans.
    const qsizetype second = stored.indexOf(marker, from);
    return {stored.left(first), second < 0 ? stored.mid(from) : stored.mid(from, second - from)};
}

QString appendSpan(const QString& list, int start, int length, QChar letter)
{
    if (length < 1) return list;
    return list + QString::number(start) + u':' + QString::number(length) + u':' + letter + u'/';
}

QString appendSelection(const QString& list, const QTextEdit* box, QChar letter)
{
    if (!box) return list;
    const QTextCursor c = box->textCursor();
    const VbPositions vb(box->toPlainText());
    // Both ends are converted before subtracting, so breaks inside the selection count twice. In
    // "ab", break, "cd", selecting all gives Qt positions 0 and 5, list positions 0 and 6, and a
    // length of 6.
    const int start = vb.toVb(c.selectionStart());
    return appendSpan(list, start, vb.toVb(c.selectionEnd()) - start, letter);
}

VbPositions::VbPositions(const QString& qtText) : size_(int(qtText.size()))
{
    // Collected in ascending order, which the binary searches in toQt and toVb rely on.
    for (qsizetype i = qtText.indexOf(u'\n'); i >= 0; i = qtText.indexOf(u'\n', i + 1)) breaks_.push_back(int(i));
}

int VbPositions::toQt(qint64 vbPos) const
{
    if (vbPos <= 0) return 0;
    // The last break whose first vb character is at or before vbPos: break k starts at breaks_[k] + k.
    size_t lo = 0, hi = breaks_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        // Each of the mid earlier breaks adds one character to the list's count. The search ends
        // with lo as the number of breaks that begin at or before vbPos.
        if (qint64(breaks_[mid]) + qint64(mid) <= vbPos) lo = mid + 1;
        else hi = mid;
    }
    qint64 q;
    if (lo == 0) {
        q = vbPos;
    } else {
        const size_t k = lo - 1;
        const qint64 at = qint64(breaks_[k]) + qint64(k);
        // With "ab", break, "cd" the break holds list positions 2 and 3. Position 3 is below 2 + 2
        // and maps to Qt position 2; position 4 is past it and maps to 4 - 1 = 3, the "c".
        q = vbPos < at + 2 ? breaks_[k] : vbPos - qint64(k + 1);
    }
    // The minimum is taken in 64 bits before narrowing, so a position far past the end becomes the
    // text's end.
    return int(std::min<qint64>(q, size_));
}

int VbPositions::toVb(int qtPos) const
{
    const int q = std::clamp(qtPos, 0, size_);
    // lower_bound counts the breaks strictly before q, so a position right at a break is not
    // shifted by that break.
    return q + int(std::lower_bound(breaks_.begin(), breaks_.end(), q) - breaks_.begin());
}

void paintSpans(QTextEdit* box, const QString& list)
{
    if (!box) return;
    const std::vector<ColorSpan> spans = parseSpans(list);
    QTextDocument* doc = box->document();
    if (!spans.empty()) {
        const VbPositions vb(box->toPlainText());
        struct Mark {
            int from, to;
            QColor colour;
        };
        std::vector<Mark> marks;
        std::vector<std::pair<int, int>> lifted;
        marks.reserve(spans.size());
        for (const ColorSpan& s : spans) {
            // The end is added in 64 bits because start and length may each be as large as
            // INT_MAX.
            const int from = vb.toQt(s.start), to = vb.toQt(qint64(s.start) + s.length);
            // Drops items past the end, items of length 0 and items that cover just the first half
            // of a line break, whose two ends map to one Qt position.
            if (to <= from) continue;
            marks.push_back({from, to, spanColor(s.letter)});
            // An item without a colour sets bold alone, so the keyword colours under it can stay.
            if (marks.back().colour.isValid()) lifted.emplace_back(from, to);
        }
        // The keyword colours lie over the characters' own look: a coloured mark takes them off first.
        sqltext::liftColorLayer(doc, std::move(lifted));
        QTextCursor c(doc);
        // The edit block groups the format changes into one undo step and one document update.
        c.beginEditBlock();
        for (const Mark& m : marks) {
            QTextCharFormat f;
            f.setFontWeight(QFont::Bold);
            if (m.colour.isValid()) f.setForeground(m.colour);
            c.setPosition(m.from);
            c.setPosition(m.to, QTextCursor::KeepAnchor);
            // Merging changes just the properties set in f, so a bold mark without a colour leaves
            // the foreground of an earlier overlapping mark in place.
            c.mergeCharFormat(f);
        }
        c.endEditBlock();
    }
    // Done for an empty list as well, so the caret goes to the start whether or not something was
    // painted.
    QTextCursor home(doc);
    home.setPosition(0);
    box->setTextCursor(home);
}

namespace {
const char* htmlEntity(QChar ch)
{
    switch (ch.unicode()) {
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'&': return "&amp;";
    default: return nullptr;
    }
}

// Appends the text with "<", ">" and "&" written as entities, in runs between them
void appendEscaped(QString& out, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char* e = htmlEntity(text[i]);
        if (!e) continue;
        out.append(text.mid(from, i - from));
        out.append(QLatin1String(e));
        from = i + 1;
    }
    out.append(text.mid(from));
}
} // namespace

QString htmlEscape(const QString& text)
{
    // none_of is true for an empty text, which is returned as it is.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return htmlEntity(ch) != nullptr; }))
        return text;   // nothing to escape: the text itself, shared
    QString out;
    out.reserve(text.size() + text.size() / 8);
    appendEscaped(out, text);
    return out;
}

QString spansToHtml(const QString& crlfText, const QString& list)
{
    const int n = int(crlfText.size());
    // Which item marks each character: the latest coloured item covering it, -1 for none.
    std::vector<int> owner;
    const std::vector<ColorSpan> spans = parseSpans(list);
    for (size_t i = 0; i < spans.size(); ++i) {
        const ColorSpan& s = spans[i];
        // Items without a colour are skipped here, so they cannot hide an earlier coloured item
        // below them. The start test also means that an empty text leaves owner empty.
        if (!spanColor(s.letter).isValid() || s.start >= n || s.length < 1) continue;
        if (owner.empty()) owner.assign(size_t(n), -1);
        const int end = int(std::min<qint64>(qint64(s.start) + s.length, n));
        // Later items overwrite earlier ones. With "0:5:R/3:4:B/" on ten characters, 0 to 2 belong
        // to item 0, 3 to 6 to item 1, and 7 to 9 keep -1.
        std::fill(owner.begin() + s.start, owner.begin() + end, int(i));
    }
    // A line break is one piece of text: an LF takes the mark of its CR, so no mark ends or starts
    // between them and the pair still becomes "<br>".
    if (!owner.empty())
        for (int p = 1; p < n; ++p)
            if (crlfText[p] == u'\n' && crlfText[p - 1] == u'\r') owner[size_t(p)] = owner[size_t(p - 1)];
    QString out;
    out.reserve(crlfText.size() + crlfText.size() / 8);
    if (owner.empty()) {
        appendEscaped(out, crlfText);
    } else {
        // Each round takes the longest run with one owner. Runs are told apart by item and not by
        // colour, so two touching red items give two font tags.
        for (int p = 0; p < n;) {
            int q = p;
            while (q < n && owner[size_t(q)] == owner[size_t(p)]) ++q;
            const QStringView piece = QStringView(crlfText).mid(p, q - p);
            if (owner[size_t(p)] < 0) {
                appendEscaped(out, piece);
            } else {
                out += QLatin1String("<font color=") + spanColorWord(spans[size_t(owner[size_t(p)])].letter)
                    + QLatin1String("><b>");
                appendEscaped(out, piece);
                out += QLatin1String("</b></font>");
            }
            p = q;
        }
    }
    // Runs after the pieces are joined: escaping leaves CR and LF alone and the tags contain
    // neither, so the breaks found here are those of the text.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return out;
}

} // namespace compare
