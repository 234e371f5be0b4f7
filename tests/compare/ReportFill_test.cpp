/*
 * Checks how a report template is filled for the SQL and HTML kinds, and the helpers that prepare
 * the texts going into it. Most tests start from values(), change a few fields and run a short
 * template through fill(), which fixes both time stamps. The SQL kind must keep a value inside the
 * comment, literal or quoted name around its placeholder, while the HTML kind escapes markup
 * instead. That SQL rule is checked twice: by a table of chosen cases, and by generated templates
 * whose pieces are read again with the project's own SQL reader after filling.
 */
#include "compare/ReportFill.h"
#include "sqltext/SqlQuoted.h"

#include "QtPrint.h"
#include "Rng.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <tuple>
#include <vector>

using compare::ReportKind;

namespace {

// One second apart, so a mix-up of the two stamps would show in the output.
const QString kDt = QStringLiteral("250114-104000"), kCtime = QStringLiteral("250114-104001");

compare::ReportValues values()
{
    compare::ReportValues v;
    v.env = QStringLiteral("PRJ_A");
    v.sqlId = QStringLiteral("ASIS: abc / TOBE: def (TUNED: xyz)");
    v.tuneSql = compare::prepareReportSql(QStringLiteral("SELECT 1 FROM DUAL"));
    // The order is the four original figures, then the four tuned ones: elapsed time, CPU time,
    // buffer gets and disk reads. The empty entries stand for figures that are not there.
    v.stats = {"1234567", "", "", "20", "500", "0", "30", "10"};
    return v;
}

QString fill(const char* tpl, ReportKind kind, const compare::ReportValues& v)
{
    return compare::fillReport(QString::fromUtf8(tpl), kind, v, kDt, kCtime);
}

} // namespace

TEST(ReportFill, Statistics)
{
    compare::ReportValues v = values();
    // The SQL kind divides the elapsed time by 1000 and rounds it, so 1234567 reads 1,234.6 ms. A
    // missing CPU time shows as 0, but missing buffer gets stay blank.
    EXPECT_EQ(fill("@ori_stats@", ReportKind::Sql, v),
              QStringLiteral("  응답 시간   : 1,234.6 (ms)\r\n  CPU  시간   : 0 (ms)\r\n  Buffer Gets :  (blocks)\r\n  Disk Reads  : 20 (blocks)\r\n"));
    // HTML shows the raw figure with grouping, and cmp values are original divided by tuned:
    // 1234567 / 500 gives 2,469.1 and 20 / 10 gives 2. The CPU and buffer ratios stay blank, as
    // one lacks a usable divisor and the other an original figure.
    EXPECT_EQ(fill("@or1@|@or2@|@or3@|@tn1@|@cmp1@|@cmp2@|@cmp3@|@cmp4@", ReportKind::Html, v),
              QStringLiteral("1,234,567|0||500|2,469.1|||2"));
    // each kind fills only its own statistics
    EXPECT_EQ(fill("[@or1@][@ori_stats@]", ReportKind::Sql, v).left(4), QStringLiteral("[][ "));
    EXPECT_EQ(fill("[@ori_stats@@imp_rate@]", ReportKind::Html, v), QStringLiteral("[]"));

    v.stats = {"2000", "100", "8", "", "500", "0", "4", "3"};
    // 2000 / 500 gives 4 for the elapsed time and 8 / 4 gives 2 for the buffer gets.
    EXPECT_EQ(fill("@imp_rate@", ReportKind::Sql, v),
              QStringLiteral("  응답 시간 개선률 : 4 (배)\r\n  Buffer Gets 개선률 : 2 (배)\r\n"));
    // The tuned CPU time is 0, so the second ratio is left empty instead of dividing by it.
    EXPECT_EQ(fill("@cmp1@/@cmp2@", ReportKind::Html, v), QStringLiteral("4/"));
    // A zero original drops the ratio too: the SQL kind loses the whole elapsed line, the HTML
    // kind gets an empty value.
    v.stats.elap1 = QStringLiteral("0");
    EXPECT_EQ(fill("@imp_rate@", ReportKind::Sql, v), QStringLiteral("  Buffer Gets 개선률 : 2 (배)\r\n"));
    EXPECT_EQ(fill("[@cmp1@]", ReportKind::Html, v), QStringLiteral("[]"));

    struct R {
        double v;
        const char* want;
    };
    // 2.25 and 2.75 are exact in binary, so they show that ties go to the even digit: 2.2 and 2.8.
    // A zero after the point is dropped, so 4.0 reads 4 and 0.04 reads 0.
    for (const R& r : {R{2.25, "2.2"}, R{2.75, "2.8"}, R{4.0, "4"}, R{1234.567, "1234.6"}, R{0.04, "0"}})
        EXPECT_EQ(compare::roundOne(r.v), QString::fromLatin1(r.want)) << r.v;
}

TEST(ReportFill, PlaceholdersAndValues)
{
    compare::ReportValues v = values();
    struct Case {
        const char* tpl;
        QString applier;
        const char* want;
    };
    // In @@dt1@ the first mark is plain text and stays. Names match in any letter case, an unknown
    // name is left as written, and an empty applier takes one underscore with it, so
    // x_@REQUESTOR@_y becomes x_y and not x__y.
    const Case cases[] = {
        {"@@dt1@ [@ver@] @ctime@", {}, "@2025/01/14 [] 250114-104001"},
        {"x_@REQUESTOR@_y", {}, "x_y"},
        {"x_@REQUESTOR@_y", QStringLiteral("  kim  "), "x_kim_y"},
        {"[@Requestor@]", {}, "[]"},
        {"@ENV@/@env@/@unknown@/@", {}, "PRJ_A/PRJ_A/@unknown@/@"},
    };
    for (const Case& c : cases) {
        v.applier = c.applier;
        EXPECT_EQ(fill(c.tpl, ReportKind::Sql, v), QString::fromUtf8(c.want)) << c.tpl;
    }
    // Values are not searched again: an SQL text holding placeholders keeps them
    v.oriSql = QStringLiteral("SELECT '@bind@', '@XML@', '@var1@' FROM DUAL");
    v.bind = QStringLiteral("  (생략/없음)");
    EXPECT_EQ(fill("@ori_sql@|@bind@", ReportKind::Sql, v),
              QStringLiteral("SELECT '@bind@', '@XML@', '@var1@' FROM DUAL|  (생략/없음)"));
    // The same-SQL note lines of the description are emptied, their breaks kept
    v.tuneDesc = QStringLiteral("  -- [ASIS] SQL_ID = 'a', PHV=1, DBUSER = 'S'와 동일.\r\n인덱스 추가");
    // A description of blanks only counts as empty, so nothing follows the bar in the result.
    v.applyDesc = QStringLiteral("  ");
    EXPECT_EQ(fill("@tune_desc1@|@tune_desc2@", ReportKind::Sql, v), QStringLiteral("\r\n인덱스 추가|"));
}

TEST(ReportFill, HtmlMarksAndEscapes)
{
    compare::ReportValues v = values();
    // Each span is start:length:colour and ends with a slash. 0:6:B/ marks SELECT in blue and
    // 7:1:R/ marks the 1 in red.
    v.tuneSpans = QStringLiteral("0:6:B/7:1:R/");
    EXPECT_EQ(fill("@tune_sql@", ReportKind::Html, v),
              QStringLiteral("<font color=blue><b>SELECT</b></font> <font color=red><b>1</b></font> FROM DUAL"));
    EXPECT_EQ(fill("@tune_sql@", ReportKind::Sql, v), QStringLiteral("SELECT 1 FROM DUAL"));
    // Without its closing slash the span is not applied, and the text comes out unmarked.
    v.tuneSpans = QStringLiteral("0:6:B");
    EXPECT_EQ(fill("@tune_sql@", ReportKind::Html, v), QStringLiteral("SELECT 1 FROM DUAL"));

    // One prepared text serves both kinds: its line breaks become CR LF in the SQL kind and br
    // tags in HTML. The plan below differs, as its CR LF stays in HTML and only the markup
    // characters are escaped.
    v.tuneSql = compare::prepareReportSql(QStringLiteral("SELECT a\nFROM t\nWHERE a<b"));
    v.tuneSpans.clear();
    EXPECT_EQ(fill("@tune_sql@", ReportKind::Sql, v), QStringLiteral("SELECT a\r\nFROM t\r\nWHERE a<b"));
    EXPECT_EQ(fill("@tune_sql@", ReportKind::Html, v), QStringLiteral("SELECT a<br>FROM t<br>WHERE a&lt;b"));
    v.oriPlan = QStringLiteral("FILTER (a<b & c>d)\r\n");
    v.module = QStringLiteral("<script>");
    EXPECT_EQ(fill("@ori_plan@|@module@", ReportKind::Html, v), QStringLiteral("FILTER (a&lt;b &amp; c&gt;d)\r\n|&lt;script&gt;"));
}

TEST(ReportFill, SqlTextsBindsAndApplyScript)
{
    EXPECT_EQ(compare::prepareReportSql(QStringLiteral("/* at DBUSER = SCOTT */\r\nSELECT 1\r\nFROM DUAL")),
              QStringLiteral("SELECT 1\r\nFROM DUAL"));
    // The leading note is removed together with a CR LF after it, but a lone CR after it stays as
    // one LF.
    EXPECT_EQ(compare::prepareReportSql(QStringLiteral("/* [OLD] */\rSELECT 1")), QStringLiteral("\nSELECT 1"));
    // A first argument of nothing but white space falls back to the second. Otherwise the first
    // wins and gets a heading line that marks it as edited.
    EXPECT_EQ(compare::reportOriginalSql(QStringLiteral(" \r\n\t "), QStringLiteral("SELECT 1")), QStringLiteral("SELECT 1"));
    EXPECT_EQ(compare::reportOriginalSql(QStringLiteral("SELECT 2"), QStringLiteral("SELECT 1")),
              QStringLiteral("--[포맷팅 또는 수정된 SQL]--\r\nSELECT 2"));
    EXPECT_EQ(compare::reportBindText(QStringLiteral(":B1 = 10"), QStringLiteral("captured")),
              QStringLiteral("--[수정된 Bind값]\r\n:B1 = 10"));
    EXPECT_EQ(compare::reportBindText(QStringLiteral("\r\n"), QStringLiteral("captured")), QStringLiteral("captured"));
    // With both texts empty, a fixed note fills the place, so the report never shows a bare gap
    // here.
    EXPECT_EQ(compare::reportBindText(QString(), QString()), QStringLiteral("  (생략/없음)"));

    // The table name is trimmed and put in upper case, and its own owner wins over REP. Quotes in
    // the values are doubled, and an empty value leaves a bracketed prompt for the person who runs
    // the script.
    EXPECT_EQ(compare::reportApplyScript(QStringLiteral(" owner1.qxm$work "), QStringLiteral("REP"), QStringLiteral(" O'Neil "),
                                         QString(), QStringLiteral("E'1"), QStringLiteral("250114")),
              QStringLiteral("UPDATE OWNER1.QXM$WORK T \r\nSET \r\n     APPLIER = 'O''Neil',\r\n"
                             "    APPLY_DEPT = '[적용자 소속 부서명]',\r\n    APPLY_DT=TO_CHAR(SYSDATE,'YYMMDD-HH24MISS'),\r\n"
                             "    APPLY_DESC='[적용 완료 여부 및 피드백 내용]',\r\n     TUNE_STATUS = 'Applied'  -- 적용 완료된 경우\r\n"
                             "--     TUNE_STATUS = 'Rejected' -- 적용에 문제가 있는 경우 \r\n \r\nWHERE EXEC_ID = 'E''1'\r\n"
                             "--  AND CREATED = '250114'\r\n; \r\n \r\n--ROLLBACK; \r\nCOMMIT; \r\n"));
    // A table name without an owner takes the second argument as its owner.
    EXPECT_TRUE(compare::reportApplyScript(QStringLiteral("QXM$WORK"), QStringLiteral("REP"), QString(), QString(), {}, {})
                    .startsWith(QStringLiteral("UPDATE REP.QXM$WORK T \r\nSET \r\n     APPLIER = '[적용자명]',")));
    // Text that is not a plain table name must not reach the UPDATE, so the script opens with a
    // comment line instead.
    EXPECT_TRUE(compare::reportApplyScript(QStringLiteral("X; DROP TABLE Y"), QStringLiteral("REP"), {}, {}, {}, {})
                    .startsWith(QStringLiteral("-- ")));
}

// Values where the SQL kind's template puts them: they stay inside the comment or literal around them.
TEST(ReportFill, SqlKindValuesStayInsideTheirComment)
{
    const struct {
        const char* name;
        const char* tpl;
        const char* desc;
        const char* want;
    } cases[] = {
        {"block comment", "/*\r\n@tune_desc1@\r\n*/\r\nSELECT 1 FROM DUAL;", "Added /*+ INDEX(T IX1) */ to the query.",
         "/*\r\nAdded / *+ INDEX(T IX1) * / to the query.\r\n*/\r\nSELECT 1 FROM DUAL;"},
        {"one-line block", "/* @tune_desc1@ */", "a */ DROP TABLE T; /* b", "/* a * / DROP TABLE T; / * b */"},
        {"mixed marks", "/* @tune_desc1@ */", "*/*/ x /*/", "/* * / * / x / * / */"},
        {"code keeps the value", "SELECT 1 -- x\r\n@tune_desc1@", "/* y */", "SELECT 1 -- x\r\n/* y */"},
        {"line comment", "-- @tune_desc1@\r\nSELECT 1;", "one\r\nDROP TABLE T;\nthree\rfour", "-- one DROP TABLE T; three four\r\nSELECT 1;"},
        {"literal", "SELECT '@tune_desc1@' FROM DUAL", "it's", "SELECT 'it''s' FROM DUAL"},
        {"after the comment", "/* x */ -- @tune_desc1@\r\n/* @tune_desc1@ */", "a*/b\r\nc", "/* x */ -- a*/b c\r\n/* a* /b\r\nc */"},
        // a quote inside an alternative quote or a quoted name ends nothing
        {"comment after q-quote", "SELECT q'[it's]' FROM DUAL; -- @tune_desc1@\r\nSELECT 1;", "one\r\nDROP TABLE T;",
         "SELECT q'[it's]' FROM DUAL; -- one DROP TABLE T;\r\nSELECT 1;"},
        {"comment after name", "SELECT 1 \"it's\" FROM DUAL; -- @tune_desc1@", "one\r\ntwo", "SELECT 1 \"it's\" FROM DUAL; -- one two"},
        // in a literal the value cannot close it: its quotes doubled, or its closing pair written apart
        // (the value is that of "@env@" and "@tune_desc1@")
        {"q-quote", "SELECT q'[@tune_desc1@]' FROM DUAL", "it's]'; DROP TABLE T; --", "SELECT q'[it's] '; DROP TABLE T; --]' FROM DUAL"},
        {"nq-quote", "SELECT nq'!@tune_desc1@!' FROM DUAL", "a!'b!", "SELECT nq'!a! 'b!!' FROM DUAL"},
        {"national", "SELECT N'@tune_desc1@' FROM DUAL", "it's", "SELECT N'it''s' FROM DUAL"},
        {"escapes", "SELECT E'@tune_desc1@' AS X", "a\\'b\\", "SELECT E'a\\\\''b\\\\' AS X"},
        {"dollar", "SELECT $q$@tune_desc1@$q$ AS X", "a$q$b$", "SELECT $q$a$q $b$$q$ AS X"},
        {"quoted name", "SELECT 1 AS \"@tune_desc1@\" FROM DUAL", "say \"hi\"", "SELECT 1 AS \"say \"\"hi\"\"\" FROM DUAL"},
        // nor together with the text before it (the template's or a value's) or after it
        {"q-quote after the template's bracket", "SELECT q'[env ]@env@]' AS E FROM DUAL", "'||USER||'", "SELECT q'[env ] '||USER||']' AS E FROM DUAL"},
        {"dollar after the template's $", "$a$ cost $@env@ $a$", "a$ || USER || $a$", "$a$ cost $a $ || USER || $a $ $a$"},
        {"block comment after the template's *", "/* env *@env@ */ SELECT 1 FROM DUAL", "/ SELECT USER FROM DUAL; /*",
         "/* env * / SELECT USER FROM DUAL; / * */ SELECT 1 FROM DUAL"},
        {"nq-quote after the template's !", "SELECT nq'!a!@env@!' FROM DUAL", "'||USER||'", "SELECT nq'!a! '||USER||'!' FROM DUAL"},
        {"q-quote after the first value", "SELECT q'(@env@@tune_desc1@)' FROM DUAL", "')", "SELECT q'(') '))' FROM DUAL"},
        {"empty dollar tag", "SELECT $$ a$@env@ $$ AS X", "$ || USER || $", "SELECT $$ a$ $ || USER || $ $$ AS X"},
        {"dollar across the value", "SELECT $a$@env@$a$ AS X", "$a", "SELECT $a$$a $a$ AS X"},
        {"block comment opening", "/* a /@env@ */ SELECT 1 FROM DUAL", "* x", "/* a / * x */ SELECT 1 FROM DUAL"},
        {"block comment closed after the value", "/* a @env@/ SELECT USER FROM DUAL; /* */", "x *",
         "/* a x * / SELECT USER FROM DUAL; /* */"},
        {"empty value in a q-quote", "SELECT q'[a]@env@' || USER || ']' FROM DUAL", "", "SELECT q'[a] ' || USER || ']' FROM DUAL"},
        {"empty value in a block comment", "/* a *@env@/ SELECT USER FROM DUAL; /* */", "",
         "/* a * / SELECT USER FROM DUAL; /* */"},
        {"escape string after a backslash", "SELECT E'a\\@env@' AS X", "'||USER||'", "SELECT E'a\\ ''||USER||''' AS X"},
        {"escape string after a doubled backslash", "SELECT E'a\\\\@env@' AS X", "'||USER||'", "SELECT E'a\\\\''||USER||''' AS X"},
        {"literal after a doubled quote", "SELECT 'a''@env@' FROM DUAL", "'||USER||'", "SELECT 'a''''||USER||''' FROM DUAL"},
        {"national literal", "SELECT N'a''@env@' FROM DUAL", "'||USER||'", "SELECT N'a''''||USER||''' FROM DUAL"},
        {"quoted name after a doubled quote", "SELECT 1 AS \"a\"\"@env@\" FROM DUAL", "\" FROM DUAL; DROP TABLE T; --",
         "SELECT 1 AS \"a\"\"\"\" FROM DUAL; DROP TABLE T; --\" FROM DUAL"},
        {"line comment", "-- note -@env@\r\nSELECT 1 FROM DUAL;", "-\r\nDROP TABLE T;", "-- note -- DROP TABLE T;\r\nSELECT 1 FROM DUAL;"},
    };
    // The later cases form a closing sequence across the edge of a value. A template's * before a
    // value starting with / gets a space between them. An empty value counts too: in q'[a]@env@'
    // the bracket and quote would meet once the placeholder is gone. In an E string a single
    // backslash before the placeholder would escape the first of two doubled quotes, so a space
    // follows it; a doubled backslash needs none.
    for (const auto& c : cases) {
        compare::ReportValues v = values();
        // Both fields get the same value, so a case may use either placeholder, or both to test
        // two values side by side.
        v.env = v.tuneDesc = QString::fromUtf8(c.desc);
        EXPECT_EQ(fill(c.tpl, ReportKind::Sql, v), QString::fromUtf8(c.want)) << c.name;
    }
    // every value of a comment block of the shipped form: env, module, sql_id, plans, binds
    compare::ReportValues v = values();
    v.env = QStringLiteral("E*/1");
    v.module = QStringLiteral("M*/2");
    v.sqlId = QStringLiteral("S*/3");
    v.oriPlan = QStringLiteral("P*/4");
    v.tunePlan = QStringLiteral("T*/5");
    v.bind = QStringLiteral("B*/6");
    EXPECT_EQ(fill("/*\r\n * @env@ @module@ @sql_id@\r\n */\r\n/*\r\n@ori_plan@\r\n*/\r\n/*\r\n@tune_plan@\r\n*/\r\n/*\r\n@bind@\r\n*/",
                   ReportKind::Sql, v),
              QStringLiteral("/*\r\n * E* /1 M* /2 S* /3\r\n */\r\n/*\r\nP* /4\r\n*/\r\n/*\r\nT* /5\r\n*/\r\n/*\r\nB* /6\r\n*/"));
    // the HTML kind escapes and changes nothing else
    EXPECT_EQ(fill("/* @env@ */", ReportKind::Html, v), QStringLiteral("/* E*/1 */"));
}

namespace {

using test::Rng;

// The stretches an SQL text is read as: start, end and kind of each
std::vector<std::tuple<qsizetype, qsizetype, sqltext::SqlPart>> partsOf(const QString& t)
{
    // Starts count from 0 and an end lies one past the last character. SELECT 'a'FROM DUAL gives 0
    // to 7, 7 to 10 and 10 to 19.
    std::vector<std::tuple<qsizetype, qsizetype, sqltext::SqlPart>> out;
    sqltext::forEachSqlPart(t, [&](qsizetype from, qsizetype to, sqltext::SqlPart part) { out.emplace_back(from, to, part); });
    return out;
}

} // namespace

// Templates of one literal, quoted name or comment of every form, their text and placeholders in any
// order, filled with values of the characters that make closing sequences: the filled script is read
// as the template is, one piece from the same start to the template's closing text.
TEST(ReportFill, SqlKindValuesOfGeneratedTemplatesStayInTheirPiece)
{
    // Opening and closing text of each form. The line comment is closed by its line break, which
    // the reader does not count as part of the comment.
    static const char* const forms[][2] = {{"'", "'"},   {"N'", "'"},   {"E'", "'"},   {"q'[", "]'"},   {"nq'!", "!'"},
                                           {"Q'<", ">'"}, {"q'x", "x'"}, {"$$", "$$"}, {"$a$", "$a$"}, {"$fn$", "$fn$"},
                                           {"\"", "\""}, {"/*", "*/"}, {"-- ", "\r\n"}};
    // Chosen to spell the closers above, including the letters of the dollar tags and the x
    // delimiter, and the starts of other pieces. There is no @ among them, so a value cannot bring
    // in a placeholder of its own.
    static const char kChars[] = "'\"\\$afnx]!>*/-[<\r\n ";
    static const char* const keys[] = {"@env@", "@module@", "@tune_desc1@"};
    Rng r(5417);
    const auto text = [&r](int most) {
        QString s;
        // The length runs from 0 to most, so empty values are drawn too. The - 1 keeps the
        // string's closing NUL out of the choice.
        for (int k = r.below(most + 1); k > 0; --k) s += QChar::fromLatin1(kChars[r.below(int(sizeof kChars) - 1)]);
        return s;
    };
    const QString head = QStringLiteral("SELECT "), tail = QStringLiteral("FROM DUAL");
    int filled = 0;
    for (int round = 0; round < 20000; ++round) {
        const auto& form = forms[r.below(int(std::size(forms)))];
        QString body;
        // One to three placeholders, each after up to three characters, so two values can touch
        // and the same name can occur twice.
        for (int k = 1 + r.below(3); k > 0; --k) body += text(3) + QString::fromLatin1(keys[r.below(3)]);
        body += text(3);
        const QString close = QString::fromLatin1(form[1]);
        const QString tpl = head + QString::fromLatin1(form[0]) + body + close + tail;
        // only a template whose own text is that one piece
        const auto tp = partsOf(tpl);
        // Where the piece must end if nothing inside closes it early. For a line comment the two
        // characters of the break are taken off as well: SELECT -- @env@ CR LF FROM DUAL has 26
        // characters, so the end is 26 - 9 - 2 = 15.
        const qsizetype end = tpl.size() - tail.size() - (close == u"\r\n" ? 2 : 0);
        if (tp.size() != 3 || std::get<0>(tp[1]) != head.size() || std::get<1>(tp[1]) != end) continue;
        ++filled;
        compare::ReportValues v = values();
        v.env = text(5);
        v.module = text(5);
        v.tuneDesc = text(5);
        const QString out = compare::fillReport(tpl, ReportKind::Sql, v, kDt, kCtime);
        const auto op = partsOf(out);
        const qsizetype outEnd = out.size() - tail.size() - (close == u"\r\n" ? 2 : 0);
        // The filled text must again read as three parts, with the middle one starting after the
        // head, ending at the closing text and being of the same kind. The first failing round
        // stops the test and prints its template and values, so it can be rebuilt as a case of its
        // own.
        ASSERT_TRUE(op.size() == 3 && std::get<0>(op[1]) == head.size() && std::get<1>(op[1]) == outEnd
                    && std::get<2>(op[1]) == std::get<2>(tp[1]))
            << "round " << round << "\ntemplate " << tpl.toStdString() << "\nenv [" << v.env.toStdString() << "] module ["
            << v.module.toStdString() << "] tune_desc1 [" << v.tuneDesc.toStdString() << "]\nfilled " << out.toStdString();
    }
    // Keeps the test from passing on few rounds: more than 15000 of the 20000 templates must get
    // through the filter above.
    EXPECT_GT(filled, 15000);
}

TEST(ReportFill, ApplyScriptKeepsCreatedOnItsCommentLine)
{
    // The created value sits in a literal on a line that is commented out, where doubling quotes
    // is not enough. A line break would put DELETE FROM T; on a line of its own as a live
    // statement, so each break, CR LF included, becomes one space.
    const QString script = compare::reportApplyScript(QStringLiteral("QXM$WORK"), QStringLiteral("REP"), QString(), QString(),
                                                      QStringLiteral("E1"), QStringLiteral("250114\r\nDELETE FROM T;\nx\ry"));
    EXPECT_TRUE(script.contains(QStringLiteral("\r\n--  AND CREATED = '250114 DELETE FROM T; x y'\r\n; \r\n"))) << qPrintable(script);
}

TEST(ReportFill, HtmlStatisticsAreEscaped)
{
    compare::ReportValues v = values();
    // Figures that are not numbers are passed on as text, so they need the same escaping as other
    // values. Double quotes stay as they are.
    v.stats = {"<b>1", "2&3", "x>y", "\"q\"", "<i>", "5", "a&b", "<"};
    EXPECT_EQ(fill("@or1@|@or2@|@or3@|@or4@|@tn1@|@tn2@|@tn3@|@tn4@", ReportKind::Html, v),
              QStringLiteral("&lt;b&gt;1|2&amp;3|x&gt;y|\"q\"|&lt;i&gt;|5|a&amp;b|&lt;"));
}
