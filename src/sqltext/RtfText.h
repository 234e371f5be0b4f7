#pragma once

#include <QString>

class QTextDocument;

namespace sqltext {

// The RTF subset of the colouring and the Log Monitor's export: groups, the colour table, \cfN,
// \par, \line, \tab, \uN, \'hh and the escaped { } \. Other control words are ignored, and the
// groups of \fonttbl, \stylesheet, \info and \* destinations are skipped with their text.
// The document's text is replaced; its default font stays.
void loadRtf(QTextDocument* doc, const QString& rtf);
// The whole document as RTF, with a font table naming fontFamily at pointSize.
QString toRtf(const QTextDocument* doc, const QString& fontFamily, double pointSize, bool bold);

// Positions as the colouring counts them, a line break being two characters (CR LF), from and to
// positions in a Qt plain text where it is one. A position inside a break maps to the break.
int vbToQtPos(const QString& qtText, int vbPos);
int qtToVbPos(const QString& qtText, int qtPos);
// Length with every line break counted as two
int vbLength(const QString& qtText);

} // namespace sqltext
