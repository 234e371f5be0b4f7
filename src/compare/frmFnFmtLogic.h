#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The tuning-report file-name format as the format dialog builds it from its settings.
namespace compare {

// Items of the dialog's lists, in list order
QStringList fnFmtTokens();       // the last one, "Set by Typing...", switches a row to typed text
QStringList fnFmtBrackets();     // "", "()", "[]", "''"
QStringList fnFmtSeparators();   // ".", "_", "-", "~", "[공백]", "[Null]"

struct FnFmtRow {
    bool on = false;
    QString token;       // the token list's text
    QString bracket;     // the bracket list's text ("" also when nothing is selected)
    QString separator;   // the separator list's text
    QString typed;       // the typed-text box
};

struct FnFmtSettings {
    bool header = true;
    QString headerText = QStringLiteral("Tuning Guide (");
    std::array<FnFmtRow, 8> rows;
    bool footer = true;
    QString footerText = QStringLiteral(")");
};

// The settings of a first use: rows 0-4 ticked, row i showing token i, separators "_" but "[Null]"
// on row 4, no bracket.
FnFmtSettings defaultFnFmtSettings();
// Header, each ticked row's element, footer, with nothing between them.
QString buildFnFmt(const FnFmtSettings& s);

} // namespace compare
