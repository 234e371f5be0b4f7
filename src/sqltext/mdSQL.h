#pragma once

#include <QString>

class QTextEdit;

namespace db { class Recordset; }

namespace mdSQL {

// Keyword colouring of a rich-text box, called right after a text was put into it: (box, 0, 0, false).
// selStart 0 keeps the box's caret; mode 0 colours functions and applies the DECODE/SUM rule; force
// colours texts over 30,000 characters too. Does nothing while gv_KeywordColor is off.
void s_SQLKeyColor(QTextEdit* box, int selStart = 0, int mode = 0, bool force = false);
// The same as box->setPlainText(text) followed by s_SQLKeyColor(box, 0, 0, false), with the text put
// into the box once: a box filled again and again (a row at a time) pays for one fill, not two.
void s_SetKeyColorText(QTextEdit* box, const QString& text);
// The ten colour-table entries, the last one closing the table.
QString f_KeyColorTbl();
// Creates the parser object again; no registration is needed here, so this is the only attempt.
void s_RegSQLParse();

// Lays out SQL text over lines: the outside formatter control for ordinary statements, the keyword
// formatter for PL/SQL and DDL and for whatever the control rejects. Callers pass (text, 0, false, false).
QString f_SQLFormat(const QString& text, int parenIndent = 0, bool listPerLine = false, bool silent = false);
// The program's own layout engine; always ends the text with CR LF.
QString f_KeywordFormat(const QString& text, int parenIndent = 0, bool listPerLine = false);

// Captured bind data (hexadecimal BIND_DATA) as a fixed-width table through DBMS_SQLTUNE.EXTRACT_BINDS
// on the last-login connection; mode 0 adds the list of plain values. Empty on any failure.
QString f_GetBindVal(const QString& bindData, int mode = 0);

} // namespace mdSQL

namespace sqltext {

// The colour document built around a parser fragment (mode 0 applies the DECODE/SUM rule).
QString buildColorDocument(const QString& fragment, int mode);
// Text shown above a box's own text when the parser object is missing.
QString parserHelpText();

// The bind-value query; the bind data goes in as its one parameter.
QString bindValueSql();
// The text of f_GetBindVal from the query's result.
QString bindValueText(db::Recordset& rs, int mode);

// The route test of f_SQLFormat: true for texts whose first word starts with BEGIN, DECLARE or CREATE.
bool isProcedureText(const QString& text);
// Tibero's dictionary names rejoined where the formatter control put a blank after the underscore.
QString fixTiberoNames(const QString& text);

} // namespace sqltext
