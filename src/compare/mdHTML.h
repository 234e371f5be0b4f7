#pragma once

#include <QString>

#include <vector>

class QTextEdit;

namespace compare::html { class Document; }

// A text box's text read as an HTML fragment and shown again as coloured text: every text in
// document order; text inside a span with a colour style takes that colour (in force until the next
// coloured span); a br element is a line break, and a div, pre or p stands on lines of its own as a
// browser shows it; all other markup goes. White space of the text stays as written.
namespace mdHTML {

// A colour as red + 256 * green + 65536 * blue, -1 for none
int f_CssColor(const QString& style);
int f_CssColor(QStringView style);

// Line breaks a block element asks for at its start and end: div and pre 1, p 2 (a blank line),
// any other element none. Breaks are written only between characters, and those that meet count
// as the most any of them asks.
int blockBreaks(QStringView tag);

// A stretch of the result in one colour (-1: the box's own text colour)
struct RichRun {
    QString text;   // line breaks as "\n"
    int colour = -1;
};
// What s_HtmlToRich writes for a text: runs in order, neighbours of one colour joined.
std::vector<RichRun> htmlToRuns(const QString& html);
// One element and everything below it, appended to runs; colour is the colour in force.
void s_HtmlNodeToRich(const compare::html::Document& doc, int element, std::vector<RichRun>& runs, int& colour);

// The box's plain text parsed as HTML, the box emptied and the result written into it.
void s_HtmlToRich(QTextEdit* box);
// Appends the text at the end of the box in the colour in force (the box's current format).
void s_AppendRich(const QString& text, QTextEdit* box);
// Replaces the box's content by the runs, in one edit that is not recorded for undo; the caret is
// left at the start.
void writeRuns(QTextEdit* box, const std::vector<RichRun>& runs);

} // namespace mdHTML
