#pragma once

#include "sqltext/TextServices.h"

namespace sqltext {

// Colour classes of the fragment
enum ColorClass {
    ClsKeyword = 1,      // reserved words of Oracle, Tibero and PL/SQL
    ClsOperator = 2,
    ClsFunction = 3,     // built-in functions (mode 4 only)
    ClsDataType = 4,
    ClsNumber = 5,
    ClsString = 6,
    ClsBind = 7,         // :name, :1, &name
    ClsComment = 9,      // comments and hints
    ClsPlain = 10        // names, punctuation; a quoted name is a plain run of its own
};

// The program's own SQL lexer in the parser's place; one pass over the text.
class SqlLexer final : public SqlParser {
public:
    QString parse(const QString& text, int mode) override;
    bool tokens(const QString& text, int mode, std::vector<Token>& out) override;
};

} // namespace sqltext
