#pragma once

#include "sqltext/TextServices.h"

#include <QString>

#include <vector>

class QTextDocument;

namespace sqltext {

// Replaces the document's text by the coloured text, straight from the parser's runs: the same
// document that the colour table and buildColorDocument give through RTF (quoted names grey; with
// mode 0 a plain run that is exactly decode, DECODE, sum, SUM or Sum red), one block per line.
void fillColorDocument(QTextDocument* doc, const QString& text, const std::vector<SqlParser::Token>& tokens, int mode);

} // namespace sqltext
