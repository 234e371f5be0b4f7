#pragma once

// Small text helpers every library shares.

#include <QString>

class QPlainTextEdit;
class QTextEdit;

namespace app {

// A text box's text with the line ends the rest of the program writes and stores (CR LF).
QString crlfText(const QTextEdit* box);
QString crlfText(const QPlainTextEdit* box);

// Blanks trimmed at both ends; tabs and line breaks stay.
QString trimBlanks(const QString& s);

} // namespace app
