/*
 * Pins down the layout that mdSQL::f_KeywordFormat gives to SQL and PL/SQL text. Some tests
 * compare the whole output, down to trailing blanks and the closing CR LF, through fmt and, for
 * longer layouts, joined. Others only ask that characters survive: withoutLayout strips blanks and
 * breaks from input and output before they are compared, and the input's -- is doubled first
 * because the formatter writes the dashes of a line comment as ----.
 */
#include "sqltext/mdSQL.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

// One expected output line. The blank before the CR LF has a field of its own because it is part
// of the exact output and easily overlooked inside a string.
struct Line {
    int lead;
    const char* text;
    bool trailing;
};

QString joined(std::initializer_list<Line> lines)
{
    QString t;
    // {5, "b", true} becomes five blanks, b, one blank and CR LF. The last line gets its CR LF
    // too, as the formatter's output ends with one.
    for (const Line& l : lines)
        t += QString(l.lead, u' ') + QString::fromUtf8(l.text) + (l.trailing ? QStringLiteral(" ") : QString())
           + QStringLiteral("\r\n");
    return t;
}

QString fmt(const char* in) { return mdSQL::f_KeywordFormat(QString::fromUtf8(in)); }

} // namespace

TEST(KeywordFormat, WorkedExamples)
{
    // A comma in the select list ends the line and puts the next column 5 blanks in; the and gets
    // a line of its own, 2 blanks in, and the = gains a blank on both sides.
    EXPECT_EQ(fmt("select a,b from t where x=1 and y=2"),
              joined({{0, "select a,", false}, {5, "b", true}, {0, "from t", true}, {0, "where x = 1", true},
                      {2, "and y = 2", false}}));
    // "where id in (" is 13 characters long and the subquery's lines stand 14 blanks in, just
    // right of the parenthesis. Once it closes, the outer and is back at 2 blanks.
    EXPECT_EQ(fmt("select * from t where id in (select id from u where v=1) and z<=3"),
              joined({{0, "select *", true}, {0, "from t", true}, {0, "where id in (", false},
                      {14, "select id", true}, {14, "from u", true}, {14, "where v = 1)", true},
                      {2, "and z <= 3", false}}));
    // The from list breaks at its comma like the select list, but the group by list stays on one
    // line, after two blanks. The (+) stays joined to its column.
    EXPECT_EQ(fmt("SELECT d.name, COUNT(*) cnt FROM emp e, dept d WHERE e.dept_id = d.id(+) GROUP BY d.name, d.loc "
                  "ORDER BY 2"),
              joined({{0, "SELECT d.name,", false}, {5, "COUNT(*) cnt", true}, {0, "FROM emp e,", false},
                      {5, "dept d", true}, {0, "WHERE e.dept_id = d.id(+)", true},
                      {0, "GROUP BY  d.name, d.loc", true}, {0, "ORDER BY 2", false}}));
    // The break before the comment becomes a blank, while the break after it is kept, since the
    // SELECT would otherwise fall into the comment. The AND of BETWEEN starts no new line. END
    // keeps one leading blank after the semicolon, and an empty line closes the output.
    EXPECT_EQ(fmt("BEGIN\r\n-- count rows\r\nSELECT COUNT(*) INTO n FROM t WHERE a BETWEEN 1 AND 9;\r\nEND;"),
              joined({{0, "BEGIN ---- count rows", true}, {4, "SELECT COUNT(*)", true}, {0, "INTO n", true},
                      {0, "FROM t", true}, {0, "WHERE a BETWEEN 1 AND 9;", false}, {1, "END;", false},
                      {0, "", false}}));
}

TEST(KeywordFormat, EdgeCases)
{
    // Each row isolates one rule. A comma inside parentheses does not break the line but the one
    // after them does; of two ands after between, only the second breaks; update inside
    // last_update is no keyword; and a subquery after exists stands 5 blanks in, not next to its
    // parenthesis. Even empty input gives one CR LF.
    const struct { const char* in; const char* out; } cases[] = {
        {"", "\r\n"},
        {"abc   def\r\n\tghi", "abc def ghi\r\n"},
        {"-- note\r\nselect 1 from dual", "---- note \r\n    select 1 \r\nfrom dual\r\n"},
        {"a , b", "a,\r\n     b\r\n"},
        {"f( a )", "f(a)\r\n"},
        {"a=b", "a = b\r\n"},
        {"a!=b", "a != b\r\n"},
        {"a<>b", "a <> b\r\n"},
        {"a<=b", "a <= b\r\n"},
        {"a>=b", "a >= b\r\n"},
        {"a.id = b.id (+)", "a.id = b.id(+)\r\n"},
        {"f(a, b) , c", "f(a, b),\r\n     c\r\n"},
        {"x between 1 and 2 and y = 3", "x between 1 and 2 \r\n  and y = 3\r\n"},
        {"create or replace view v", "create \r\n   or replace view v\r\n"},
        {"x end if", "x \r\n    end if\r\n"},
        {"select last_update from t", "select last_update \r\nfrom t\r\n"},
        {"select 1 from dual; select 2 from dual", "select 1 \r\nfrom dual;\r\n select 2 \r\nfrom dual\r\n"},
        {"select * from t where exists (select 1 from u)",
         "select * \r\nfrom t \r\nwhere exists (\r\n     select 1 \r\n     from u)\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt(c.in), QString::fromUtf8(c.out)) << c.in;
}

TEST(KeywordFormat, ListStaysInLineUntilItsParenthesisCloses)
{
    // The order by list puts commas in line, and the semicolon does not end that: with no
    // parenthesis closing in between, "c, d" of the next select stays on one line too, also after
    // two blanks.
    EXPECT_EQ(fmt("select a from t order by a, b; select c, d from u"),
              QStringLiteral("select a \r\nfrom t \r\norder by  a, b;\r\n select  c, d \r\nfrom u\r\n"));
    // With true as the third argument the list breaks at its comma instead, and b goes 10 blanks
    // in.
    EXPECT_EQ(mdSQL::f_KeywordFormat(QStringLiteral("select a from t group by a, b"), 0, true),
              QStringLiteral("select a \r\nfrom t \r\ngroup by a,\r\n          b\r\n"));
}

// The program's meaning survives: PL/SQL symbols, concatenation and literals stay exactly as written.
TEST(KeywordFormat, KeepsSymbolsAndLiterals)
{
    // The literal spans two lines and holds a comma, double blanks and the word where, each of
    // which would change the layout outside quotes. Only the blanks around := and => are added;
    // the || written without blanks gets none.
    const QString out = mdSQL::f_KeywordFormat(QStringLiteral(
        "BEGIN\r\n  v:=f(p=>1)||'a,  b\r\n  c  where x';\r\n  w := q'[it's  (x)]';\r\n  <<lbl>> null;\r\nEND;"));
    for (const char* keep : {"v := f(p => 1)||'a,  b\r\n  c  where x';", "w := q'[it's  (x)]';", "<<lbl>>"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(keep))) << keep << "\n" << out.toStdString();

    const QString names = mdSQL::f_KeywordFormat(QStringLiteral("select \"A  B\", 'x' || 'y' from t"));
    EXPECT_TRUE(names.contains(QStringLiteral("\"A  B\""))) << names.toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("'x' || 'y'"))) << names.toStdString();
}

// PostgreSQL's literals are literals too: nothing inside them changes, and what follows them is laid
// out as after any other literal.
TEST(KeywordFormat, KeepsPostgresLiterals)
{
    // The comma after each literal still breaks the line, which shows that the literal ended in
    // the right place. The quote and the -- between the $f$ tags open nothing, so the dashes there
    // are not doubled.
    EXPECT_EQ(fmt("select $$a=b,  c$$ x, $f$ it's  --no $f$ y, E'it\\'s  a' z from t where a=1"),
              QStringLiteral("select $$a=b,  c$$ x,\r\n    $f$ it's  --no $f$ y,\r\n     E'it\\'s  a' z \r\nfrom t \r\nwhere a = 1\r\n"));
    // If \' ended the literal, the next quote would open another one that runs to the end of the
    // text, and y=1 would keep its spelling without blanks.
    EXPECT_EQ(fmt("select E'it\\'s' x, y=1 from t"), QStringLiteral("select E'it\\'s' x,\r\n     y = 1 \r\nfrom t\r\n"));
}

TEST(KeywordFormat, MarkerSpellingsInTheTextAreKept)
{
    // The same character sequences stand in literals and in a comment, and come back unchanged
    // from both; only the comment's dashes are doubled.
    const QString out = fmt("select '@#$!' || '^^$$' from t -- a ^^$$ b");
    EXPECT_TRUE(out.contains(QStringLiteral("'@#$!' || '^^$$'"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("---- a ^^$$ b"))) << out.toStdString();
}

TEST(KeywordFormat, LineCommentEndsAtALoneLineFeed)
{
    // If the comment ran on past the \n, from t would become part of it and not get a line of its
    // own.
    EXPECT_EQ(fmt("select a -- first\nfrom t"), QStringLiteral("select a ---- first \r\n    from t\r\n"));
}

// Blanks inside literals are removed as well, on both sides of a comparison, so this check cannot
// notice a change within a literal; tests that care about that look for the literal itself.
QString withoutLayout(QString s)
{
    s.remove(u' ');
    s.remove(u'\r');
    s.remove(u'\n');
    s.remove(u'\t');
    return s;
}

// Nothing is lost beyond 20,100 characters, and only blanks, breaks and comment dashes change.
TEST(KeywordFormat, LongTextsKeepEveryCharacter)
{
    QString sql;
    int i = 0;
    while (sql.size() < 60000) {
        // arg puts the same number in place of each %1, so the statements differ from one another
        // and a dropped or repeated one changes the comparison.
        sql += QStringLiteral("select a%1, 'lit  %1' , decode(b,1,'x') from t%1 where c = %1 and d in (select e from u)"
                              " -- c%1\r\n union all ").arg(i++);
    }
    sql += QStringLiteral("select 'tail' from dual");
    const QString out = mdSQL::f_KeywordFormat(sql);
    // The tail statement is the last thing added, so finding it laid out at the end shows that the
    // text was not cut off.
    EXPECT_TRUE(out.endsWith(QStringLiteral("'tail' \r\nfrom dual\r\n"))) << out.right(80).toStdString();
    QString expected = withoutLayout(sql);
    expected.replace(QStringLiteral("--"), QStringLiteral("----"));
    EXPECT_EQ(withoutLayout(out), expected);
    // The double blank in this literal is what withoutLayout would hide, so it is checked in the
    // output itself.
    EXPECT_TRUE(out.contains(QStringLiteral("'lit  7'")));
}

TEST(KeywordFormat, AssortedStatementsKeepEveryCharacter)
{
    // The mix includes literals, a quoted name and a comment that are never closed: the formatter
    // must run to the end of the text without dropping what follows the opening sign.
    const char* const cases[] = {
        "select sum(a) over (partition by b || c order by d) x, e from t",
        "select lpad(' ', level * 2) || name from emp start with mgr is null connect by prior id = mgr",
        "select case when a = 1 then 'x  y' when a = 2 then \"Q  R\" else null end from t",
        "select /*+ full(t)  parallel(t 4) */ * from t left join u on t.id = u.id inner join v on v.id = t.id",
        "merge into t using s on (t.id = s.id) when matched then update set t.v = s.v "
        "when not matched then insert (id, v) values (s.id, s.v)",
        "declare\n  v varchar2(10) := 'a''b';\nbegin\n  p(x => v, y => q'{ (}) }');\n  if v <> 'c' then null; end if;\nend;",
        "update t set a = (select max(b) from u where u.id = t.id), c = :c where d in (1, 2, 3)",
        "select a from t where ((b = 1) or (c = 2)) and x ^= 3 and y ~= 4 group by a having count(*) > 1",
        "insert into t (a, b) select x, y from u union select 1, 2 from dual minus select 3, 4 from dual",
        "select a -- trailing comment without a line end",
        "select 'unterminated from t where x = 1",
        "select \"unterminated from t",
        "select a /* unterminated comment from t",
    };
    for (const char* c : cases) {
        const QString in = QString::fromUtf8(c);
        QString expected = withoutLayout(in);
        expected.replace(QStringLiteral("--"), QStringLiteral("----"));
        EXPECT_EQ(withoutLayout(mdSQL::f_KeywordFormat(in)), expected) << c;
    }
    // The blank before || is layout to withoutLayout, so its survival needs a check of its own.
    const QString window = fmt("select sum(a) over (partition by b || c order by d) x from t");
    EXPECT_TRUE(window.contains(QStringLiteral("b ||"))) << window.toStdString();
}

// Inputs found by fuzzing, each at its smallest: a comment's closing "/" never opens another comment,
// and a hint written as a line comment stays a hint.
TEST(KeywordFormat, CommentsKeepTheirExtent)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"T/**/*--\nq", "T/**/\r\n    *---- \r\n    q\r\n"},
        {"SELECT /*+ PARALLEL(t 8) */* -- all\nFROM t -- x\nWHERE a = 1",
         "SELECT /*+ PARALLEL(t 8) */\r\n    * ---- all \r\n    FROM t ---- x \r\n    WHERE a = 1\r\n"},
        {"select --+ INDEX(t)\n a from t", "select --+ INDEX(t) \r\n     a \r\nfrom t\r\n"},
        {"select /*a*//*b*/ x -- c\nfrom t", "select /*a*/\r\n    /*b*/\r\n     x ---- c \r\n    from t\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt(c.in), QString::fromUtf8(c.out)) << c.in;
}

// Where parentheses go: a double "((", the indent argument, and a ")" without its "(".
TEST(KeywordFormat, ParenthesisLayouts)
{
    // The or lies inside the outer parenthesis and the and after it, so the two leads show the
    // depth before and after the close: indent 4 gives 4 and 3, indent 2 gives 5 and 2, indent 0
    // gives 3 and 2.
    const char* in = "select a from t where ((a=1) or (b=2)) and c=3";
    const struct { int indent; int orLead; int andLead; } cases[] = {{4, 4, 3}, {2, 5, 2}, {0, 3, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(mdSQL::f_KeywordFormat(QString::fromUtf8(in), c.indent),
                  joined({{0, "select a", true}, {0, "from t", true}, {0, "where ((a = 1)", true},
                          {c.orLead, "or (b = 2))", true}, {c.andLead, "and c = 3", false}}))
            << c.indent;
    // Parentheses that hold plain values and no select open no new line, however deep they nest.
    EXPECT_EQ(fmt("select a from t where x in ((1,2),(3,4))"),
              joined({{0, "select a", true}, {0, "from t", true}, {0, "where x in ((1, 2), (3, 4))", false}}));
    // A ")" without its "(" is kept as text, and the lines after it are laid out as if it were not
    // there; in the next case the and still stands 2 blanks in.
    EXPECT_EQ(fmt("select a) from t where b=1"),
              joined({{0, "select a)", true}, {0, "from t", true}, {0, "where b = 1", false}}));
    EXPECT_EQ(fmt("select a from t where (b=1)) and c=2"),
              joined({{0, "select a", true}, {0, "from t", true}, {0, "where (b = 1))", true}, {2, "and c = 2", false}}));
}
