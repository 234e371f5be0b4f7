/*
 * Cuts the bind part off the front of the pane text, lays it out as grid rows and later joins
 * edited rows back to the rest of the pane. Reading and applying both cut at the first run of five
 * dashes, so the tail survives an edit. The functions share the separator constants and keep no
 * state between calls.
 */
#include "compare/BindEditor.h"

#include "grid/FlexGrid.h"

namespace compare {
namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kSep = QStringLiteral("/!/");
const QString kDashes = QStringLiteral("-----");
} // namespace

QString bindSrcFromPane(const QString& paneText)
{
    const qsizetype at = paneText.indexOf(kDashes);
    return at < 0 ? paneText : paneText.left(at);
}

int setBindForm(grid::FlexGrid& g, const QString& bindSrc)
{
    QStringList lines = bindSrc.split(kCrLf);
    // An empty line counts as blank too, since the loop then has nothing to reject. The text "a",
    // CR LF, CR splits into "a" and a lone CR, and the CR is dropped.
    auto blank = [](const QString& l) {
        for (QChar ch : l)
            if (ch != u'\r' && ch != u'\n') return false;
        return true;
    };
    while (!lines.isEmpty() && blank(lines.last())) lines.removeLast();

    g.clear();
    g.setCols(4);
    g.setRows(qMax(2, int(lines.size()) + 1));
    g.setTextMatrix(0, 1, QStringLiteral("Name"));
    g.setTextMatrix(0, 2, QStringLiteral("DataType"));
    g.setTextMatrix(0, 3, QStringLiteral("Value"));
    const int widths[] = {500, 900, 1500, 2000};
    for (int c = 0; c < 4; ++c) g.setColWidth(c, widths[c]);
    for (int i = 0; i < lines.size(); ++i) {
        // The row number still advances, so later lines keep their position.
        if (lines[i].isEmpty()) continue;
        const QStringList parts = lines[i].split(kSep);
        for (int c = 0; c < 4 && c < parts.size(); ++c) g.setTextMatrix(i + 1, c, parts[c]);
    }
    return int(lines.size());
}

QString bindTypeClass(const QString& dataType)
{
    for (const char* t : {"NUMBER", "CHAR"})
        if (dataType.startsWith(QLatin1String(t))) return QLatin1String(t);
    if (dataType.startsWith(QLatin1String("VARCHAR"))) return QStringLiteral("VARCHAR2");
    return QStringLiteral("DATE");
}

QStringList bindPasteLines(const QString& clipboard)
{
    if (clipboard.isEmpty()) return {};
    QString t = clipboard;
    // CR LF must go first: replacing LF alone would turn each pair into two CRs and add an empty
    // line.
    t.replace(kCrLf, QStringLiteral("\r")).replace(u'\n', u'\r');
    return t.split(u'\r');
}

QString applyBindText(const QList<QStringList>& rows, const QString& paneText)
{
    QString out;
    // value() gives an empty string past the end of a short row, so a line still has its three
    // separators.
    for (const QStringList& r : rows)
        out += r.value(0) + kSep + r.value(1) + kSep + r.value(2) + kSep + r.value(3) + kCrLf;
    const qsizetype at = paneText.indexOf(kDashes);
    if (at >= 1) out += paneText.mid(at - 1);
    return out;
}

} // namespace compare
