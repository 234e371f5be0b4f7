#include "sqltext/SqlLexer.h"
#include "sqltext/SqlQuoted.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

using sqltext::SqlPart;

const char* partName(SqlPart p)
{
    switch (p) {
    case SqlPart::Code: return "code";
    case SqlPart::Literal: return "lit";
    case SqlPart::QuotedName: return "name";
    case SqlPart::LineComment: return "line";
    case SqlPart::BlockComment: return "block";
    }
    return "?";
}

// The text's stretches as "part[text]"
QStringList parts(const QString& text)
{
    QStringList out;
    sqltext::forEachSqlPart(text, [&](qsizetype from, qsizetype to, SqlPart part) {
        out << QString::fromLatin1(partName(part)) + u'[' + text.mid(from, to - from) + u']';
    });
    return out;
}

} // namespace

TEST(SqlQuoted, EveryFormOfLiteralNameAndComment)
{
    const struct {
        const char* text;
        QStringList want;
    } cases[] = {
        {"SELECT 'it''s' FROM DUAL", {"code[SELECT ]", "lit['it''s']", "code[ FROM DUAL]"}},
        {"q'[it's a <br> break]' AS NOTE", {"lit[q'[it's a <br> break]']", "code[ AS NOTE]"}},
        {"Q'{a}b}' x", {"lit[Q'{a}b}']", "code[ x]"}},
        {"q'(it's)' || q'<it's>' || q'!it's!' || q'#it's#'",
         {"lit[q'(it's)']", "code[ || ]", "lit[q'<it's>']", "code[ || ]", "lit[q'!it's!']", "code[ || ]", "lit[q'#it's#']"}},
        {"q'[a]b]' ]'", {"lit[q'[a]b]']", "code[ ]]", "lit[']"}},                     // no nesting: the first ]' closes
        {"N'it''s' nQ'[it's]' NQ'|x|'", {"lit[N'it''s']", "code[ ]", "lit[nQ'[it's]']", "code[ ]", "lit[NQ'|x|']"}},
        {"E'it\\'s' e'a\\\\' 'b'", {"lit[E'it\\'s']", "code[ ]", "lit[e'a\\\\']", "code[ ]", "lit['b']"}},
        {"$$it's$$ $fn$ a $$ b $fn$ $x", {"lit[$$it's$$]", "code[ ]", "lit[$fn$ a $$ b $fn$]", "code[ $x]"}},
        {"\"a\"\"b\" \"it's\"", {"name[\"a\"\"b\"]", "code[ ]", "name[\"it's\"]"}},
        {"a -- it's\r\nb /* it's */ c", {"code[a ]", "line[-- it's]", "code[\r\nb ]", "block[/* it's */]", "code[ c]"}},
        // prefixes only where no name goes on before them; a q-quote needs a delimiter that is no blank
        {"LIKE'x' IN'y' SEQ'z'", {"code[LIKE]", "lit['x']", "code[ IN]", "lit['y']", "code[ SEQ]", "lit['z']"}},
        {"q' x '", {"code[q]", "lit[' x ']"}},
        // Oracle names with $ and inquiry directives stay code; PostgreSQL's $1 too
        {"V$SQL, $$PLSQL_UNIT, $IF $1", {"code[V$SQL, $$PLSQL_UNIT, $IF $1]"}},
        // open pieces run to the end
        {"x q'[open", {"code[x ]", "lit[q'[open]"}},
        {"x 'open", {"code[x ]", "lit['open]"}},
        {"x /* open", {"code[x ]", "block[/* open]"}},
        {"x \"open", {"code[x ]", "name[\"open]"}},
        {"x E'\\", {"code[x ]", "lit[E'\\]"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parts(QString::fromUtf8(c.text)), c.want) << c.text;
}

// The keyword colouring cuts its literals, names and comments where the reader does.
TEST(SqlQuoted, TheLexerColoursThePiecesOfTheReader)
{
    const char* texts[] = {"SELECT q'[it's a <br> break]' AS NOTE FROM DUAL",
                           "SELECT N'it''s', nq'{a'b}', E'x\\'y', $tag$ it's $tag$ FROM \"a\"\"b\" -- c's\n/* d's */",
                           "WHERE A LIKE'%it''s%' AND V$SQL.X = $1"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        sqltext::SqlLexer lx;
        std::vector<sqltext::SqlParser::Token> tokens;
        ASSERT_TRUE(lx.tokens(text, 4, tokens));
        QStringList fromLexer, fromReader;
        for (const auto& tk : tokens) {
            const QString piece = text.mid(tk.start, tk.length);
            if (tk.cls == sqltext::ClsString) fromLexer << QStringLiteral("lit[") + piece + u']';
            if (tk.cls == sqltext::ClsComment) fromLexer << QStringLiteral("comment[") + piece + u']';
            if (tk.cls == sqltext::ClsPlain && piece.startsWith(u'"')) fromLexer << QStringLiteral("name[") + piece + u']';
        }
        sqltext::forEachSqlPart(text, [&](qsizetype from, qsizetype to, SqlPart part) {
            const QString piece = text.mid(from, to - from);
            if (part == SqlPart::Literal) fromReader << QStringLiteral("lit[") + piece + u']';
            if (part == SqlPart::LineComment || part == SqlPart::BlockComment) fromReader << QStringLiteral("comment[") + piece + u']';
            if (part == SqlPart::QuotedName) fromReader << QStringLiteral("name[") + piece + u']';
        });
        EXPECT_EQ(fromLexer, fromReader) << t;
        EXPECT_FALSE(fromLexer.isEmpty()) << t;
    }
}
