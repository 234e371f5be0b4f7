#pragma once

#include "sqltext/TextServices.h"

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <memory>
#include <utility>
#include <vector>

class QTextBlock;
class QTextDocument;
class QTextEdit;

namespace sqltext {

// Replaces the document's text by the coloured text, straight from the parser's runs: what the
// colour table and buildColorDocument give through RTF (quoted names grey; with mode 0 a plain run
// that is exactly decode, DECODE, sum, SUM or Sum red), one block per line.
//
// The colours are not character formats of the text: they lie over each line as layout formats,
// so loading a long script costs one range per coloured run instead of one text fragment. They
// follow later edits (typed text takes the colour of the character before it, as in any rich text
// box; text inserted with a look of its own keeps it) and go when the text is replaced whole.
// Read the document through colorRuns, charFormatAt, coloredHtml or bakedCopy to see them.
// shownAs: the colour the box shows text without a colour of its own in (its palette's text colour).
void fillColorDocument(QTextDocument* doc, const QString& text, const std::vector<SqlParser::Token>& tokens, int mode,
                       const QColor& shownAs = QColor());

// While held, a document keeps its colours (every reader above sees them) but does not lay them over
// its lines, which are not laid out then either (LayoutHold); the last release lays them over once.
void holdColorLayout(QTextDocument* doc, bool hold);

// Takes the keyword colours off document positions from..to, so that the character formats given
// there (marks of a tuner) show; the colours elsewhere stay. A document without colours is left alone.
void liftColorLayer(QTextDocument* doc, int from, int to);
// The same for many ranges at once (from, to pairs in any order; overlaps allowed).
void liftColorLayer(QTextDocument* doc, std::vector<std::pair<int, int>> ranges);

// Replaces to's content by from's: the text with its character formats and the keyword colours
// (without turning them into formats, so a long coloured text copies quickly).
void copyColorDocument(const QTextDocument* from, QTextDocument* to);

// A stretch of one line with one look: the character format with the colours on top.
struct ColorRun {
    QString text;
    QTextCharFormat format;
};

// One line in runs, neighbours of the same look joined.
std::vector<ColorRun> colorRuns(const QTextBlock& block);

// The look of the character at a position of the document (colours included).
QTextCharFormat charFormatAt(const QTextDocument* doc, int pos);

// A copy of the document's positions from..to whose character formats carry the colours, and the
// whole document's HTML with them.
std::unique_ptr<QTextDocument> bakedCopy(const QTextDocument* doc, int from, int to);
QString coloredHtml(const QTextDocument* doc);

// Copy and cut in the box put the colours on the clipboard with the text.
void keepColorsOnCopy(QTextEdit* box);

} // namespace sqltext
