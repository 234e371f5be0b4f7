/*
 * Checks the text rules behind the plan tree: clicks, popups, key lookups, copying, export as text
 * and threshold marking. The functions take plain strings and small structs, typically node
 * labels, image codes such as "PP" or "g", and detail texts whose fields are split by @#@, with
 * $$$ inside the first field. Many tests are tables in which neighbouring rows differ in one
 * detail, and that detail marks the boundary of a rule.
 */
#include "plan/PlanText.h"

#include "QtPrint.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace plan;

namespace {
const QString CRLF = QStringLiteral("\r\n");
QString S(const char* s) { return QString::fromUtf8(s); }
// a detail text: ALL_CON (q $$$ stats $$$ access) @#@ filter @#@ projection @#@ id @#@ row header
QString entry(const char* q, const char* a, const char* f, const char* p = "")
{
    // The six dollars are two separators around an empty statistics part. entry("QB1", "A1X = 1",
    // "") becomes "QB1$$$$$$A1X = 1@#@@#@@#@ 1@#@", five fields with an empty last one.
    return S(q) + S("$$$$$$") + S(a) + S("@#@") + S(f) + S("@#@") + S(p) + S("@#@ 1@#@");
}
} // namespace

TEST(PlanClick, PanelTexts)
{
    // The number after the colon is what stands before "KEY" in the key, matched in capitals, so
    // "NoKeyHere" has none. Panel 1 goes on with the entry's text before $$$, or with the key when
    // there is no such part. Panel 2 takes what follows the first @cmt@, up to the next one or the
    // end.
    struct Case { int idx; const char* key; const char* entry; const char* p1; const char* p2; };
    const Case cases[] = {
        {3, "2KEY1", "SEL$1 / E@SEL$1 $$$x$$$y@#@@#@@#@   2@cmt@ my note@cmt@z", "[3:2] SEL$1 / E@SEL$1", " my note"},
        {3, "2KEY1", "", "[3:2] 2KEY1", ""},
        {4, "NoKeyHere", "", "[4:] NoKeyHere", ""},
        {5, "KEY_Other11", "abc@cmt@tail", "[5:] KEY_Other11", "tail"},
    };
    for (const Case& c : cases) {
        const auto r = clickPanels(c.idx, S(c.key), S(c.entry));
        EXPECT_EQ(r.panel1, S(c.p1)) << c.key;
        EXPECT_EQ(r.panel2, S(c.p2)) << c.key;
    }
}

TEST(PlanClick, PopupDecisionAndRightButtonTable)
{
    // A blank string counts as empty in the first two arguments. With both blank the image
    // decides: "PP" or none shows the node's own texts, "g" closes the popup.
    EXPECT_EQ(popupDecision(" ", "", S("PP")), PopupAction::ShowNodeTexts);
    EXPECT_EQ(popupDecision("", "", QString()), PopupAction::ShowNodeTexts);
    EXPECT_EQ(popupDecision("", " ", S("g")), PopupAction::Close);
    EXPECT_EQ(popupDecision("", "x", S("g")), PopupAction::ShowEntries);
    EXPECT_EQ(popupDecision("x", "", S("PP")), PopupAction::ShowEntries);

    // ora has three states: true for ORACLE, false for TIBERO and no value for another name, which
    // includes lower-case "oracle". The image is matched by exact case too: "g" has segment items,
    // "G" does not.
    struct Case { const char* img; const char* db; bool seg; std::optional<bool> ora; };
    const Case cases[] = {
        {"g", "ORACLE", true, true}, {"i", "TIBERO", true, false}, {"PP", "ORACLE", false, true},
        {"b", "TIBERO", false, false}, {"", "SQLITE", false, std::nullopt}, {"G", "oracle", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto e = tvEnable(S(c.img), S(c.db));
        EXPECT_EQ(e.segItems, c.seg) << c.img << c.db;
        EXPECT_EQ(e.oracleItems, c.ora) << c.img << c.db;
    }
}

TEST(PlanKeys, WordAtCaret)
{
    // The caret is a gap between characters, counted from 0. In the first text "h" is at 14, so 17
    // lies just after the dot, and both halves belong to the word. Blanks, commas and line ends
    // stop the search; dots and double quotes do not. In the third case the blank to the left of
    // the caret means no word, although one starts there.
    struct Case { const char* text; const char* sel; int caret; const char* word; };
    const Case cases[] = {
        {"select * from hr.emp, dept", "", 17, "hr.emp"},        // inside an owner-qualified name before a comma
        {"select * from emp", "", 17, "emp"},                    // very end of the text: the last character too
        {"select * from emp", "", 14, ""},                       // caret just after a blank
        {"select a\nfrom emp e", "", 8, "a"},                    // the line end ends the word
        {"select a\nfrom emp e", "", 12, "from"},                // the line feed starts it
        {"x", " scott . emp ", 0, "scott . emp"},                // a selection wins, trimmed
        {"x", "emp,\n", 0, "emp,"},                              // the selection keeps its comma
        {"\"HR\".\"EMP\", x", "", 5, "\"HR\".\"EMP\""},
    };
    for (const Case& c : cases) EXPECT_EQ(caretWord(S(c.text), S(c.sel), c.caret), S(c.word)) << c.text << c.caret;
}

TEST(PlanKeys, KeyActWordAndSplit)
{
    EXPECT_EQ(keyActWord(S("scott . emp")), S("scott.emp"));
    EXPECT_EQ(keyActSplit(keyActWord(S("scott . emp"))), (OwnerName{S("SCOTT"), S("EMP")}));
    EXPECT_EQ(keyActSplit(keyActWord(S("\"HR\".\"EMP\""))), (OwnerName{S("HR"), S("EMP")}));
    // A comma is dropped in front but, as the next line shows, kept at the end.
    EXPECT_EQ(keyActWord(S(" ,emp\r\n")), S("emp"));
    EXPECT_EQ(keyActWord(S("emp,")), S("emp,"));
    EXPECT_EQ(keyActSplit(S("emp")), (OwnerName{QString(), S("EMP")}));
    // The split is at the first dot; the rest stays in the name.
    EXPECT_EQ(keyActSplit(S("a.b.c")), (OwnerName{S("A"), S("B.C")}));
    EXPECT_EQ(segmentKind(S("TABLE PARTITION")), S("PART_TABLE"));
    EXPECT_EQ(segmentKind(S("INDEX PARTITION")), S("PART_INDEX"));
    EXPECT_EQ(segmentKind(S("TABLE SUBPARTITION")), S("TABLE SUBPARTITION"));
}

TEST(PlanShow, ProjectionBlock)
{
    EXPECT_EQ(projectionBlock(QString()), QString());
    // The commas inside the brackets must not split a column. The quotes go, and two blanks
    // separate name and bracket.
    EXPECT_EQ(projectionBlock(S("\"A\"[NUMBER,22], \"B\"[VARCHAR2,10]")),
              CRLF + kDash + CRLF + S("A  [NUMBER,22]") + CRLF + S("B  [VARCHAR2,10]") + CRLF);
    EXPECT_EQ(projectionBlock(S("(#keys=1) \"A\"[NUMBER,22]")),
              CRLF + kDash + CRLF + S("(#keys=1) ") + CRLF + S("A  [NUMBER,22]") + CRLF);
}

TEST(PlanShow, ChoiceTable)
{
    // texts at the clicked index and the three after it
    const QStringList hashJoin{QString(), entry("QB2", "A2X = 1", ""), QString(), entry("QB4", "", "F4X > 2")};
    struct Case {
        const char* name; ShowNode n; QStringList texts; QStringList has; QStringList hasNot;
    };
    // An inline access node leaves out its own filter: in the first row F1X is missing and F2X
    // comes from the next entry, because the next image is "PF". A node with a blank label reads
    // its text at offset 1 instead of 0; the hash join row then adds the filter at offset 3. An
    // empty query block name is shown as 없음.
    const Case cases[] = {
        {"inline access + next filter", {S("PP"), S("x"), S("g"), true, S("PF"), QString()},
         {entry("QB1", "A1X = 1", "F1X = 1"), entry("QB2", "", "F2X = 2")}, {S("[ QB1 ]"), S("A1X"), S("F2X")}, {S("F1X")}},
        {"inline access, next is an operation", {S("PP"), S("x"), S("g"), true, S("i"), QString()},
         {entry("QB1", "A1X = 1", ""), entry("QB2", "", "F2X = 2")}, {S("A1X")}, {S("F2X")}},
        {"hash join access holder", {S("PP"), S(" "), S("f"), true, QString(), S("PF")}, hashJoin,
         {S("[ QB2 ]"), S("A2X"), S("F4X")}, {}},
        {"access text child", {QString(), S("x"), S("PP"), true, S("PF"), QString()},
         {entry("QB2", "A2X = 1", ""), QString(), entry("QB4", "", "F4X > 2")}, {S("A2X")}, {S("F4X")}},
        {"filter node", {S("PF"), S("x"), S("i"), true, S("g"), QString()},
         {entry("QB1", "A1X = 1", "F1X = 1")}, {S("A1X"), S("F1X")}, {}},
        {"filter holder", {S("PF"), S(" "), S("f"), true, QString(), QString()},
         {QString(), entry("", "", "F2X = 1")}, {S("[ QBName : 없음 ]"), S("F2X")}, {}},
    };
    for (const Case& c : cases) {
        const auto t = showNodeText(c.n, c.texts);
        ASSERT_TRUE(t.has_value()) << c.name;
        for (const QString& h : c.has) EXPECT_TRUE(t->contains(h)) << c.name << " lacks " << h.toStdString() << "\n" << t->toStdString();
        for (const QString& h : c.hasNot) EXPECT_FALSE(t->contains(h)) << c.name << " has " << h.toStdString();
        EXPECT_FALSE(t->contains(QLatin1Char('"')));
    }
    // operation node closes; malformed text leaves the popup; no predicates and no projection closes
    EXPECT_EQ(showNodeText({S("g"), S("TABLE ACCESS"), S("b"), true, S("PP"), QString()}, {entry("Q", "A", "F")}), QString());
    EXPECT_FALSE(showNodeText({S("PP"), S("x"), S("g"), false, {}, {}}, {S("only@#@two")}).has_value());
    // Three @#@ fields are present, but the first has two $$$ parts instead of three, which
    // already counts as malformed.
    EXPECT_FALSE(showNodeText({S("PP"), S("x"), S("g"), false, {}, {}}, {S("a$$$b@#@f@#@p")}).has_value());
    EXPECT_EQ(showNodeText({S("PP"), S("x"), S("g"), false, {}, {}}, {entry("Q", "", "")}), QString());
}

TEST(PlanShow, DisabledBlock)
{
    // The entry has a projection but no predicates, and that is enough for a text. Its tail is the
    // block that projectionBlock builds.
    const auto t = showNodeText({S("PF"), S("x"), S("g"), true, S("g"), {}}, {entry("", "", "", "\"A\"[NUMBER,22]")});
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, S("[ QBName : 없음 ]") + CRLF + kDash + CRLF + S("--* 조건절 보여주기 옵션 : Disabled.") + CRLF + CRLF
                      + kDash + CRLF + CRLF + kDash + CRLF + S("A  [NUMBER,22]") + CRLF);
}

TEST(PlanShow, PlaceBelowOwnerBottom)
{
    // The last two arguments are the owner's top and height. The bottom edge is 3600 + 2700 =
    // 6300, inside an owner that ends at 9000, so nothing is shifted.
    EXPECT_EQ(placeShow(1000, 2000, 300, 400, 2700, 0, 9000), QPoint(1750, 3600));
    // bottom 3600 + 2700 = 6300 is past an owner ending at 6000: up by 300 + 150, right by 700
    EXPECT_EQ(placeShow(1000, 2000, 300, 400, 2700, 1000, 5000), QPoint(2450, 3150));
}

TEST(PlanCopy, NodeValueAndObjectName)
{
    // A marker goes together with the blank on either side, so the words around it join up.
    // [OTHER] is not removed, nor are the leading blanks.
    EXPECT_EQ(copyNodeText(S("  ACCESS [PRED.] x [SQL] y [OTHER]")), S("  ACCESSxy [OTHER]"));
    struct Case { const char* label; std::optional<const char*> out; };
    const Case cases[] = {
        {"  SQL_ID= 7abc123 PHV=1 (RunTime)", "7abc123"},
        {"  SQL_ID= 7abc123", "7abc123"},                            // nothing after it: the SQL_ID, not empty
        {"   TABLE ACCESS FULL HR.EMP E (Cost=3 Card=1)", "HR.EMP"},
        {"   INDEX RANGE SCAN HR.EMP_IX", "HR.EMP_IX"},              // last word
        {"  SORT ORDER BY", "  SORT ORDER BY"},                       // whole label, blanks kept
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto r = copyObjectName(S(c.label));
        ASSERT_EQ(r.has_value(), c.out.has_value()) << c.label;
        if (r) {
            EXPECT_EQ(*r, S(*c.out)) << c.label;
        }
    }
}

TEST(PlanNames, OwnerAndNameRulesSideBySide)
{
    struct Case {
        const char* label;
        // The three rules part ways at the edges. In "HR.EMPLOYEES E" the last word is the alias
        // E, so that rule loses the table. "SORT ORDER BY" has no dotted word, yet its last word
        // BY comes back as a name. For T1(x.y) the first rule keeps the bracket and the others cut
        // it.
        OwnerName seg, dotted, last;
    };
    const Case cases[] = {
        {"TABLE ACCESS FULL HR.EMPLOYEES E (Cost=3)", {S("HR"), S("EMPLOYEES")}, {S("HR"), S("EMPLOYEES")}, {QString(), S("E")}},
        {"INDEX RANGE SCAN HR.EMP_IX", {S("HR"), S("EMP_IX")}, {S("HR"), S("EMP_IX")}, {S("HR"), S("EMP_IX")}},
        {"TABLE ACCESS BY INDEX ROWID HR.EMP * (Cost=2)", {S("HR"), S("EMP")}, {S("HR"), S("EMP")}, {S("HR"), S("EMP")}},
        {"SORT ORDER BY", {}, {}, {QString(), S("BY")}},
        {"UPDATE SCOTT.T1(x.y)", {S("SCOTT"), S("T1(x.y)")}, {S("SCOTT"), S("T1")}, {S("SCOTT"), S("T1")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segObjectName(S(c.label)), c.seg) << c.label;
        EXPECT_EQ(firstDottedWord(S(c.label)), c.dotted) << c.label;
        EXPECT_EQ(lastWordObject(S(c.label)), c.last) << c.label;
    }
    // The label holds both words, and TABLE wins.
    EXPECT_EQ(tableOrIndex(S("TABLE ACCESS BY INDEX ROWID HR.EMP")), S("TABLE"));
    EXPECT_EQ(tableOrIndex(S("INDEX UNIQUE SCAN HR.PK")), S("INDEX"));
    EXPECT_EQ(tableOrIndex(S("VIEW SYS.VW")), QString());
    EXPECT_EQ(scriptKind(S("LOAD AS SELECT HR.T")), S("TABLE"));
    EXPECT_EQ(scriptKind(S("INDEX FULL SCAN HR.I")), S("INDEX"));
    EXPECT_EQ(scriptKind(S("HASH JOIN")), QString());
}

namespace {
QList<TextNode> smallTree()
{
    // A node is a label, an image and the image of its parent. The PP node with a blank label is a
    // holder whose text is in the child below it.
    return {
        {S("  SQL_ID= abc PHV=1 (RunTime)"), S("b"), QString()},
        {S("SELECT STATEMENT (Cost=5)"), S("b"), S("b")},
        {S("TABLE ACCESS FULL HR.EMP (starts=1 rows=14) (Cost=3)"), S("g"), S("b")},
        {S(" "), S("PP"), S("g")},
        {S("\"E\".\"ID\"=1"), QString(), S("PP")},
        {S("OTHER text"), S("PS"), S("g")},
    };
}
QStringList sixFields()
{
    // The text for node n is at n + 1, behind an empty first slot. Field 5 carries the id and, in
    // the blanks after it, the indentation.
    return {QString(), S("a@#@b@#@c@#@d@#@   0 @#@ 14  5"), S("a@#@b@#@c@#@d@#@   1   @cmt@note@#@ 14  5"),
            S("a@#@b@#@c@#@d@#@   2     @#@ 14  3"), QString(), QString(), QString()};
}
} // namespace

TEST(PlanAsText, Goldens)
{
    // The two flags leave out conditions and cost, in that order. Lines end in a bare LF here, not
    // CR LF.
    const QList<TextNode> nodes = smallTree();
    // entries without separators: markers only, the blank holder's marker carried to the next line
    EXPECT_EQ(planViewText(nodes, {}, false, false),
              S("  SQL_ID= abc PHV=1 (RunTime)\nSELECT STATEMENT (Cost=5)\nTABLE ACCESS FULL HR.EMP (starts=1 rows=14) (Cost=3)\n"
                "=> [PRED.] => [PRED.] \"E\".\"ID\"=1\nOTHER text\n"));
    // w/o condition: no PP/PF/PT/PQ nor image-less nodes; PS stays
    EXPECT_EQ(planViewText(nodes, {}, true, false),
              S("  SQL_ID= abc PHV=1 (RunTime)\nSELECT STATEMENT (Cost=5)\nTABLE ACCESS FULL HR.EMP (starts=1 rows=14) (Cost=3)\nOTHER text\n"));
    // w/o cost: cut at "(Cost=" first, then "(starts=", trimmed
    EXPECT_EQ(planViewText(nodes, {}, true, true),
              S("  SQL_ID= abc PHV=1 (RunTime)\nSELECT STATEMENT\nTABLE ACCESS FULL HR.EMP (starts=1 rows=14)\nOTHER text\n"));
    // six fields: the header columns, then id, row header, indentation; "@cmt@" cut off
    QStringList e = sixFields();
    e[1] = S("a@#@b@#@c@#@d@#@    @#@ ");
    // For TABLE ACCESS, field 5 is the id 2 followed by five blanks, and field 6 is the row header
    // with 14 and 3. The row header goes in after the id, and the five blanks move behind it, in
    // front of the label.
    EXPECT_EQ(planViewText(nodes.mid(0, 3), e, false, false),
              S("  id  rows    ms     SQL_ID= abc PHV=1 (RunTime)\n   1  14  5   SELECT STATEMENT (Cost=5)\n"
                "   2  14  3     TABLE ACCESS FULL HR.EMP (starts=1 rows=14) (Cost=3)\n"));
    // a header trimmed by the w/o-cost cut is not recognised and takes its own columns
    EXPECT_EQ(planViewText({{S("  SQL_ID= abc (Cost=1)"), S("b"), {}}}, e, false, true), S("      SQL_ID= abc\n"));
    // five fields: field 5 stands as it is
    EXPECT_EQ(planViewText({{S("HASH JOIN"), S("f"), {}}}, {QString(), S("a@#@b@#@c@#@d@#@   3   @cmt@x")}, false, false),
              S("   3   HASH JOIN\n"));
    // fewer than five: marker and label
    EXPECT_EQ(planViewText({{S("acc"), S("PP"), {}}}, {QString(), S("a@#@b")}, false, false), S("=> [PRED.] acc\n"));
    EXPECT_EQ(planViewText({}, {}, false, false), QString());
}

TEST(PlanPnt, DialogDefaults)
{
    // pntDialog can fill the string it is given. An empty CR or PR receives its default at once,
    // while TIME offers 50,000/8 and leaves the string empty.
    QString time, cr, pr;
    EXPECT_EQ(pntDialog(S("TIME"), time).defaultText, S("50,000/8"));
    EXPECT_TRUE(time.isEmpty());
    EXPECT_EQ(pntDialog(S("TIME_SUM"), time).title, S("Plan time 강조 지정"));
    EXPECT_EQ(pntDialog(S("CR"), cr).defaultText, S("100,000"));
    EXPECT_EQ(cr, S("100,000"));
    const auto d = pntDialog(S("PR"), pr);
    EXPECT_EQ(pr, S("10,000"));
    EXPECT_EQ(d.prompt, S("강조 표시될 PR (Physical Read Blocks)의 임계값을 지정하십시오. [0은 초기화]\n\n예> 1000   10,000   12,345"));
    QString none;
    EXPECT_EQ(pntDialog(S("ROWS"), none).defaultText, S("10,000"));
    time = S("123/4");
    EXPECT_EQ(pntDialog(S("TIME"), time).defaultText, S("123/4"));
    EXPECT_EQ(pntDialog(S("TIME"), time).prompt,
              S("강조 표시될 Plan time의 임계값(ms단위)과\nDegree값(옵션)을 지정하십시오. [0은 초기화]\n\n형식> 임계값/Degree(옵션)\n\n예> 12345/10   12345/8   12,345"));
}

TEST(PlanPnt, MarkTable)
{
    const auto t508 = pntThreshold(S("TIME"), S("50,000/8"));
    EXPECT_EQ(t508.entry, S("50000/8"));
    EXPECT_EQ(t508.threshold, 50000);
    EXPECT_EQ(t508.degree, 8);
    EXPECT_EQ(pntThreshold(S("CR"), S("100,000")).threshold, pntThreshold(S("CR"), S("100000")).threshold);
    // A degree of 0 is dropped, so it cannot end up as a divisor.
    EXPECT_FALSE(pntThreshold(S("TIME"), S("5/0")).degree.has_value());

    // Threshold 0 gives Plain where the label has the figure. Without it TIME gives Plain, but CR
    // gives Unchanged. ROWS goes bold even when the figure is not a number. With pr=100 the SQL_ID
    // header is still Unchanged and the PP node Plain.
    struct Case { const char* mode; const char* entry; const char* label; const char* image; PntMark m; };
    // A value must be above the threshold, not equal to it. 480,000 / 8 = 60,000 passes 50,000,
    // but 400,000 / 8 = 50,000 does not; with starts=1 the 60,000 is taken whole. TIME_SUM reads
    // the figure in brackets, 293.2, so 300 gives Plain and 200 Bold; without brackets it gives
    // Plain.
    const Case cases[] = {
        // the worked example
        {"TIME", "50,000/8", "HASH JOIN (starts=8 rows=1 time=480,000ms )", "b", PntMark::Bold},
        {"TIME", "50,000/8", "HASH JOIN (starts=1 rows=1 time=60,000ms )", "b", PntMark::Bold},
        {"TIME", "50,000/8", "HASH JOIN (starts=8 rows=1 time=400,000ms )", "b", PntMark::Plain},
        {"TIME", "100", "X (starts=1 time=2,345.6ms(293.2ms) cr=5)", "g", PntMark::Bold},
        {"TIME_SUM", "300", "X (starts=1 time=2,345.6ms(293.2ms) cr=5)", "g", PntMark::Plain},
        {"TIME_SUM", "200", "X (starts=1 time=2,345.6ms(293.2ms) cr=5)", "g", PntMark::Bold},
        {"TIME_SUM", "1", "X (starts=1 time=2,345.6ms cr=5)", "g", PntMark::Plain},
        {"TIME", "1", "X no figures", "g", PntMark::Plain},
        {"TIME", "0", "X (starts=1 time=9ms )", "g", PntMark::Plain},
        {"CR", "0", "X (cr=5 )", "g", PntMark::Plain},
        {"CR", "0", "X no figures", "g", PntMark::Unchanged},
        {"CR", "4", "X (cr=5 )", "g", PntMark::Bold},
        {"CR", "5", "X (cr=5 )", "g", PntMark::Plain},
        {"ROWS", "10", "X (rows=abc )", "g", PntMark::Bold},
        {"PR", "1", "  SQL_ID= abc pr=100", "b", PntMark::Unchanged},
        {"PR", "1", "access pr=100", "PP", PntMark::Plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pntMark(S(c.mode), pntThreshold(S(c.mode), S(c.entry)), S(c.label), S(c.image)), c.m) << c.mode << c.entry << c.label;
}
