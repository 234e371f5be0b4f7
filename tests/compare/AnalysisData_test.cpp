/*
 * Checks the SQL that fills, lists and updates the analysis work table, along with the message
 * texts, row colours and plan-hash filter statements that go with it. A SqlText holds one
 * statement in two forms: run has a "?" for each value kept in values, and shown has the same
 * values quoted in place. Many tests compare both forms, since one is for execution and the other
 * for reading. No database is needed: column names are checked against the repository's DDL
 * script, and result rows come from a Recordset filled by hand.
 */
#include "compare/AnalysisData.h"
#include "compare/AnalysisTable.h"

#include "db/Recordset.h"

#include "QtPrint.h"
#include "../repository/SetupDdl.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace compare;

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Gives each test its own copy to change. "[ALL]" in execR and srcT stands for no restriction,
// while the other criteria carry real values, so both cases occur in one statement. The tails end
// in CRLF because they are whole lines of SQL.
MkDataInput baseInput()
{
    MkDataInput in;
    in.owner = QStringLiteral("QXM");
    in.degree = QStringLiteral("4");
    in.prj = QStringLiteral("P1");
    in.taskR = QStringLiteral("T1");
    in.execR = QStringLiteral("[ALL]");
    in.srcR = QStringLiteral("REAL");
    in.taskT = QStringLiteral("T9");
    in.execT = QStringLiteral("X1");
    in.srcT = QStringLiteral("[ALL]");
    in.filter = QStringLiteral("F1");
    in.innerTail = QStringLiteral("  AND 1 = 1 -- inner") + CRLF;
    in.outerTail = QStringLiteral("  AND 2 = 2 -- outer") + CRLF;
    return in;
}

// The items of the column select: between its first line and "FROM (", split at top-level commas.
QStringList columnSelectAliases(const QString& run)
{
    const QStringList lines = run.split(CRLF);
    QString body;
    for (int i = 2; i < lines.size() && lines[i] != QLatin1String("FROM ("); ++i) body += lines[i] + QLatin1Char(' ');
    QStringList items;
    int depth = 0;
    QString cur;
    bool quote = false;
    for (QChar ch : body) {
        // A doubled quote inside a literal flips the flag twice and leaves it as it was, so ''
        // needs no special case. Parentheses and commas inside a literal are ignored. In
        // NVL2(REVISE_SQL, '...', '') REVISE_SQL the inner commas lie at depth 1, so the whole
        // call stays one item.
        if (ch == QLatin1Char('\'')) quote = !quote;
        if (!quote && ch == QLatin1Char('(')) ++depth;
        if (!quote && ch == QLatin1Char(')')) --depth;
        if (!quote && depth == 0 && ch == QLatin1Char(',')) {
            items << cur.trimmed();
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.trimmed().isEmpty()) items << cur.trimmed();
    QStringList aliases;
    // The last word of an item is its result name: "'' AF_EXPLAN_HASH" gives AF_EXPLAN_HASH, and a
    // bare column gives itself. An empty item would have no last word, so the select must not
    // contain two commas in a row.
    for (const QString& i : items) aliases << i.split(QLatin1Char(' '), Qt::SkipEmptyParts).last();
    return aliases;
}
} // namespace

TEST(AnalysisData, MakeDataQueryPropertiesOverTheOptionMatrix)
{
    QStringList expected;
    for (const auto& c : analysisColumns()) expected << QLatin1String(c.name);
    // Index 87 is position 88 counted from one. INSERT ... SELECT matches columns by position, so
    // a differing name does no harm, but a shifted place would.
    expected[87] = QStringLiteral("AF_EXPLAN_HASH");   // position 88 keeps its query name

    // Five two-way options give 32 statements. The text in what names the combination, so a failed
    // check can be traced to its options.
    for (const char* kind : {"AS-IS", "TO-BE"})
        for (bool usePrj : {true, false})
            for (bool eplan : {false, true})
                for (bool tbUser : {false, true})
                    for (bool noFt : {false, true}) {
                        MkDataInput in = baseInput();
                        in.baseKind = QLatin1String(kind);
                        in.usePrj = usePrj;
                        in.useCmpEPlan = eplan;
                        in.setTBUser = tbUser;
                        // The blanks and lower case are deliberate: the checks below expect the
                        // value SCOTT, trimmed and in upper case.
                        in.tbUser = QStringLiteral(" scott ");
                        if (noFt) in.filter.clear();
                        const SqlText q = mkDataQuery(in);
                        const std::string what = std::string(kind) + (usePrj ? " prj" : "") + (eplan ? " eplan" : "")
                                                 + (tbUser ? " user" : "") + (noFt ? " noft" : "");
                        const QStringList lines = q.run.split(CRLF);
                        EXPECT_EQ(lines.value(0), QStringLiteral("SELECT * FROM (")) << what;
                        EXPECT_EQ(lines.value(1), QStringLiteral("SELECT  /*+ parallel(4) */ ")) << what;
                        EXPECT_EQ(columnSelectAliases(q.run), expected) << what;
                        // With the option off, empty strings keep the places of both columns, so
                        // the number and order of columns stay the same for the insert.
                        EXPECT_EQ(q.run.contains(QStringLiteral("\r\n    '' BF_PLAN_HASH2, '' AF_EXPLAN_HASH,\r\n")), !eplan) << what;
                        EXPECT_EQ(q.run.contains(QStringLiteral("\r\n    BF_PLAN_HASH2, AF_EXPLAN_HASH,\r\n")), eplan) << what;
                        EXPECT_TRUE(q.run.contains(QStringLiteral("\r\n  AND BF_PLAN NOT LIKE 'NO_PLAN%' AND AF_PLAN NOT LIKE 'NO_PLAN%'  \r\n"
                                                                  "  AND 2 = 2 -- outer\r\n\r\n")))
                            << what;
                        EXPECT_TRUE(q.run.endsWith(QStringLiteral("  AND 2 = 2 -- outer\r\n\r\n"))) << what;
                        EXPECT_TRUE(q.run.contains(QStringLiteral("  AND 1 = 1 -- inner\r\n) \r\nWHERE 1 = 1 \r\n"))) << what;
                        // Values go as parameters; the shown form carries them quoted.
                        EXPECT_EQ(q.run.count(QLatin1Char('?')), q.values.size()) << what;
                        EXPECT_EQ(q.values.contains(QStringLiteral("SCOTT")), tbUser) << what;
                        EXPECT_EQ(q.shown.contains(QStringLiteral("  AND T2.DBUSER = 'SCOTT'\r\n")), tbUser) << what;
                        // The filter name is the first argument of both hash calls. The BF call is
                        // checked with F1 and the AF call with an empty filter, which must leave
                        // '' there and keep the argument positions.
                        EXPECT_EQ(q.shown.contains(QStringLiteral("QXM.QXMF$PLAN_HASH('F1', T1.TASK_GB, '', '', '', T1.CAPTURE_ID, '', 'QXM', 'N', 'HASH_PLAN') BF_PLAN_HASH,")),
                                  !noFt)
                            << what;
                        EXPECT_EQ(q.shown.contains(QStringLiteral("QXM.QXMF$PLAN_HASH('', T2.TASK_GB, '', '', '', T2.CAPTURE_ID, T1.CAPTURE_ID, 'QXM', 'N', 'HASH_PLAN') AF_PLAN_HASH\r\n")),
                                  noFt)
                            << what;
                        const bool asis = QLatin1String(kind) == QLatin1String("AS-IS");
                        // The base kind decides the literal: AS-IS gives 'ASIS' and TO-BE gives
                        // 'TOBE'. Without usePrj the condition is absent.
                        EXPECT_EQ(q.run.contains(QStringLiteral("   AND T1.TASK_GB = '") + (asis ? "ASIS" : "TOBE") + "'\r\n"), usePrj) << what;
                        // The (+) is Oracle's outer join mark. Without it, this condition would
                        // drop T1 rows that have no T2 partner.
                        EXPECT_EQ(q.run.contains(QStringLiteral("  AND T2.TASK_GB(+) = 'TOBE' \r\n")), usePrj) << what;
                        EXPECT_EQ(q.shown.contains(QStringLiteral("  AND T1.PRJ_NM = 'P1'\r\n")), usePrj) << what;
                        EXPECT_FALSE(q.run.contains(QStringLiteral("AND T1.EXEC_NM"))) << what;   // "[ALL]"
                        // This condition needs both the plan option and the AS-IS base; either one
                        // alone must not bring it in.
                        EXPECT_EQ(q.run.contains(QStringLiteral("  AND (TOBE_EXEC_RST = 'SUCCESS' OR")), eplan && asis) << what;
                        EXPECT_EQ(q.run.contains(QStringLiteral("QXM.QXMF$GETPLAN('EXPLAN_HASH', T1.DBUSER")), eplan) << what;
                        EXPECT_EQ(q.run.contains(QStringLiteral("FROM QXM.QXM$SQL T1, ")), asis) << what;
                        EXPECT_EQ(q.run.contains(QStringLiteral("NVL2(REVISE_SQL, '/* [OLD] */'||CHR(13)||REVISE_SQL, '') REVISE_SQL,")), asis) << what;
                    }
}

TEST(AnalysisData, EveryRepositoryColumnTheStatementsNameExists)
{
    const Tables t = parseDdl({QStringLiteral("1.1.Capture Table.SQL")});
    // Maps each alias to its table for the AS-IS base. With a TO-BE base, T1 also reads
    // QXM$SQL_RUN, which the loop below corrects.
    const struct { const char* alias; const char* table; } sides[] = {{"T1", "QXM$SQL"}, {"T2", "QXM$SQL_RUN"}, {"SP", "QXM$SQL_PLAN"}};
    for (const char* kind : {"AS-IS", "TO-BE"}) {
        MkDataInput in = baseInput();
        in.baseKind = QLatin1String(kind);
        // Switched on so that the optional plan columns are part of the text being checked.
        in.useCmpEPlan = true;
        const QString run = mkDataQuery(in).run;
        // Finds qualified names: T1.CAPTURE_ID gives the alias T1 and the column CAPTURE_ID. The
        // word boundary keeps a longer name that merely ends in T1 from matching.
        static const QRegularExpression ref(QStringLiteral("\\b(T1|T2|SP)\\.([A-Z_][A-Z0-9_#$]*)"));
        // These names carry no alias in the statement, so the pattern above cannot find them and
        // they are listed by hand. A new unqualified column has to be added here to be checked.
        for (auto m = ref.globalMatch(run); m.hasNext();) {
            const auto x = m.next();
            const QString alias = x.captured(1), col = x.captured(2);
            QString table;
            for (const auto& s : sides)
                if (alias == QLatin1String(s.alias)) table = QLatin1String(s.table);
            if (alias == QLatin1String("T1") && QLatin1String(kind) == QLatin1String("TO-BE")) table = QStringLiteral("QXM$SQL_RUN");
            if (col == QLatin1String("RN")) continue;   // the ranking's own column
            EXPECT_TRUE(t.value(table).contains(col)) << kind << " " << alias.toStdString() << "." << col.toStdString();
        }
        // Unqualified names of the AS-IS table
        for (const char* c : {"REVISE_SQL", "REVISE_BIND", "TUNE_SQL", "TUNE_BIND", "TOBE_EXEC_RST", "TUNE_TYPE"})
            EXPECT_TRUE(t.value(QStringLiteral("QXM$SQL")).contains(QLatin1String(c))) << c;
    }
    // The list names only analysis columns
    ListInput li;
    li.table = {QStringLiteral("QXM"), QStringLiteral("QXM$WORK")};
    QSet<QString> analysis;
    for (const auto& c : analysisColumns()) analysis.insert(QLatin1String(c.name));
    const QString list = listStatement(li).run;
    // "SELECT \r\n" is 9 characters long, so the text starts right after it. The search skips the
    // outer "SELECT * FROM (", which has no line break after SELECT.
    const QString select = list.mid(list.indexOf(QStringLiteral("SELECT \r\n")) + 9);
    static const QRegularExpression name(QStringLiteral("\\b([A-Z][A-Z0-9_]*)\\b"));
    // Upper-case words that may occur without being analysis columns. BIND_TEXT is among them
    // because it stands in an SQL comment inside the select, and the pattern does not tell
    // comments from code.
    const QSet<QString> known = {QStringLiteral("SUBSTR"), QStringLiteral("RAWTOHEX"), QStringLiteral("FROM"), QStringLiteral("QXM"),
                                 QStringLiteral("T"), QStringLiteral("WHERE"), QStringLiteral("TUNE_STATUS2"),
                                 QStringLiteral("BIND_TEXT"), QStringLiteral("AF_SQL_HASH"), QStringLiteral("QXM$WORK")};
    for (auto m = name.globalMatch(select.left(select.indexOf(QStringLiteral("FROM ")))); m.hasNext();) {
        const QString w = m.next().captured(1);
        EXPECT_TRUE(analysis.contains(w) || known.contains(w)) << w.toStdString();
    }
}

TEST(AnalysisData, BuildScriptAndStatements)
{
    SqlText q;
    // raw() adds text as it is, and val() adds a value. The quote in it's shows the difference:
    // the script must contain 'it''s', while the insert has "?" and keeps it's unescaped in
    // values.
    q.raw(QStringLiteral("SELECT X FROM Y WHERE A = ")).val(QStringLiteral("it's")).raw(CRLF);
    const MkDataStatements m = mkDataStatements({QStringLiteral("OTHER"), QStringLiteral("QXM$WORK")}, q);
    EXPECT_EQ(m.purge, QStringLiteral("DELETE FROM OTHER.QXM$WORK\r\n"));
    // In the script the DELETE is commented out, so running the script as it stands only adds
    // rows. Emptying the table is the separate purge statement.
    QString expected = QStringLiteral("-- DELETE FROM OTHER.QXM$WORK\r\n--;\r\n\r\nINSERT INTO OTHER.QXM$WORK\r\n");
    for (const QString& l : insertColumnLines()) expected += l + CRLF;
    expected += QStringLiteral(")\r\nSELECT X FROM Y WHERE A = 'it''s'\r\n;\r\n\r\nCOMMIT;\r\n--ROLLBACK;\r\n\r\n"
                               "SELECT * FROM OTHER.QXM$WORK WHERE ROWNUM <= 10;\r\n\r\n"
                               "EXECUTE DBMS_STATS.GATHER_TABLE_STATS('OTHER', 'QXM$WORK', NO_INVALIDATE=>FALSE);\r\n");
    EXPECT_EQ(m.script, expected);
    EXPECT_EQ(m.insert.values, QStringList{QStringLiteral("it's")});
    EXPECT_TRUE(m.insert.run.endsWith(QStringLiteral("WHERE A = ?\r\n")));
    // EXECUTE in the script is a SQL*Plus command that the server itself does not understand, so
    // the statement to run wraps the same call in BEGIN ... END.
    EXPECT_EQ(m.stats.run, QStringLiteral("BEGIN DBMS_STATS.GATHER_TABLE_STATS(?, ?, NO_INVALIDATE=>FALSE); END;"));
    EXPECT_EQ(m.stats.values, (QStringList{QStringLiteral("OTHER"), QStringLiteral("QXM$WORK")}));
    // The column list names the 127 columns in table order.
    QString names = insertColumnLines().join(QString());
    // Only the opening parenthesis has to be removed: the closing one is not part of these lines,
    // as the expected script above adds it itself.
    names.remove(QLatin1Char('(')).remove(QLatin1Char(' '));
    EXPECT_EQ(names.split(QLatin1Char(',')), analysisColumnList().remove(QLatin1Char(' ')).split(QLatin1Char(',')));
    EXPECT_TRUE(insertColumnLines().last().endsWith(QStringLiteral("TUNE_SQL_HTML ")));

    EXPECT_EQ(mkDataDoneText(1234), QStringLiteral("분석데이터 생성 완료. (1,234 건 ) "));
    // A negative count leaves the number out of the message instead of printing it.
    EXPECT_EQ(mkDataDoneText(-1), QStringLiteral("분석데이터 생성 완료."));
}

TEST(AnalysisData, ListStatement)
{
    ListInput in;
    in.table = {QStringLiteral("QXM"), QStringLiteral("QXM$WORK")};
    // Each criterion is a pair of strings; both are equal here and give a single condition.
    in.prj = {QStringLiteral("P1"), QStringLiteral("P1")};
    in.taskR = {QStringLiteral("[ALL]"), QStringLiteral("[ALL]")};
    in.execR = {QStringLiteral("E'1"), QStringLiteral("E'1")};
    // The assignment runs from right to left, so all four criteria become "[ALL]" and add no
    // condition.
    in.srcR = in.taskT = in.execT = in.srcT = {QStringLiteral("[ALL]"), QStringLiteral("[ALL]")};
    in.snapR = true;
    // The operator goes into the statement as text and only the stamp is a value, which is why
    // values below has three entries and no ">".
    in.snapOpR = QStringLiteral(">");
    in.snapStampR = QStringLiteral("250107-104000");
    in.innerTail = QStringLiteral("  AND X = 1") + CRLF;
    in.outerTail = QStringLiteral("  AND ROWNUM <= 100") + CRLF;
    const SqlText s = listStatement(in);
    EXPECT_TRUE(s.shown.startsWith(QStringLiteral("SELECT * FROM (\r\nSELECT \r\n    PRJ_NM, BF_TASK,")));
    // The comma that separates the columns comes before "--"; the one after BIND_TEXT is commented
    // out. The line break must stay, or the comment would swallow the columns that follow.
    EXPECT_TRUE(s.shown.contains(QStringLiteral("RAWTOHEX(BIND_DATA) BIND_DATA, --BIND_TEXT, \r\n")));
    EXPECT_TRUE(s.shown.contains(QStringLiteral("    BF_CAPTURE_ID, AF_CAPTURE_ID, EXEC_ID, EXEC_DESC, CREATED \r\nFROM QXM.QXM$WORK T\r\nWHERE 1 = 1\r\n"
                                                "  AND T.PRJ_NM = 'P1'\r\n  AND T.BF_EXEC = 'E''1'\r\n  AND T.BF_SDT > '250107-104000'\r\n"
                                                "  AND X = 1\r\n\r\n\r\n)\r\nWHERE 1 = 1 \r\n  AND ROWNUM <= 100\r\n")));
    EXPECT_TRUE(s.shown.endsWith(QStringLiteral("  AND ROWNUM <= 100\r\n")));
    EXPECT_FALSE(s.shown.contains(QStringLiteral("T.BF_TASK =")));
    // Values stand in the order of their conditions, because each "?" is matched by position.
    EXPECT_EQ(s.values, (QStringList{QStringLiteral("P1"), QStringLiteral("E'1"), QStringLiteral("250107-104000")}));
    EXPECT_TRUE(s.run.contains(QStringLiteral("  AND T.BF_EXEC = ?\r\n")));
    // prj still holds P1, so this shows that the switch alone removes the condition.
    in.usePrj = false;
    EXPECT_FALSE(listStatement(in).run.contains(QStringLiteral("T.PRJ_NM")));

    // The steps matter at 8 and 9: up to 8 records the grid has one row more than records, while
    // the cases from 9 on have three more.
    const struct { int n, rows; } sizes[] = {{0, 1}, {1, 2}, {8, 9}, {9, 12}, {100000, 100003}};
    for (const auto& c : sizes) EXPECT_EQ(listGridRows(c.n), c.rows) << c.n;
    EXPECT_EQ(listDoneText(20), QStringLiteral("총 20건의 대상 SQL 목록 불러오기를 마쳤습니다."));
}

TEST(AnalysisData, FlagUpdateNamesTheRowByItsOwnValues)
{
    QHash<QString, QString> row = {
        {"PRJ_NM", "P1"},          {"BF_TASK", "T1"},          {"BF_EXEC", "E1"},        {"BF_TASK_GB", "TOBE"},
        {"BF_SRC", "REAL"},        {"AF_TASK", "T9"},          {"AF_EXEC", "X'1"},       {"AF_TASK_GB", "TOBE"},
        {"AF_SRC", "REAL"},        {"BF_SDT", "250101-000000"}, {"BF_DBNAME", "ORA"},    {"BF_INSTNAME", "ora1"},
        {"AF_SDT", "250102-000000"}, {"AF_DBNAME", "ORB"},     {"AF_INSTNAME", "orb1"}, {"BF_SQL_ID", "abc"},
        {"AF_SQL_ID", "def"},      {"BF_PHV", "123"},          {"AF_PHV", "456"},        {"BF_DBUSER", "SCOTT"},
        {"AF_DBUSER", "SCOTT"}};
    // row is captured by reference, so the changes made to it further down are seen by the second
    // flagUpdate call without a new lambda.
    auto value = [&row](const QString& f) { return row.value(f); };
    const TableName t{QStringLiteral("QXM"), QStringLiteral("QXM$WORK")};
    // The three flags are passed in the order PLAN_CHECK, SAME_PLAN, TUNE_CHECK; the differing N
    // in the middle would reveal a swap with a neighbour.
    const SqlText s = flagUpdate(t, QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("Y"), value);
    const QString expected = QStringLiteral(
        "UPDATE QXM.QXM$WORK\r\nSET  \r\n   PLAN_CHECK = 'Y', \r\n   SAME_PLAN = 'N', \r\n   TUNE_CHECK = 'Y' \r\nWHERE 1 = 1 \r\n"
        "  AND PRJ_NM = 'P1' \r\n  AND BF_TASK = 'T1' \r\n  AND BF_EXEC = 'E1' \r\n  AND BF_TASK_GB = 'TOBE' \r\n"
        "  AND BF_SRC = 'REAL' \r\n  AND AF_TASK = 'T9' \r\n  AND AF_EXEC = 'X''1' \r\n  AND AF_TASK_GB = 'TOBE' \r\n"
        "  AND AF_SRC = 'REAL' \r\n   \r\n  AND BF_SDT = '250101-000000' \r\n  AND BF_DBNAME = 'ORA' \r\n"
        "  AND BF_INSTNAME = 'ora1' \r\n  AND AF_SDT = '250102-000000' \r\n  AND AF_DBNAME = 'ORB' \r\n"
        "  AND AF_INSTNAME = 'orb1' \r\n   \r\n  AND BF_SQL_ID = 'abc'\r\n  AND AF_SQL_ID = 'def'\r\n  AND BF_PHV = 123\r\n"
        "  AND AF_PHV = 456\r\n  AND BF_DBUSER = 'SCOTT'\r\n  AND AF_DBUSER = 'SCOTT'\r\n");
    EXPECT_EQ(s.shown, expected);
    // Six lines up to WHERE, nine conditions, a blank line, six conditions, a blank line and six
    // conditions make 29. The BF_PHV and AF_PHV values are shown without quotes, as numbers.
    EXPECT_EQ(s.shown.count(CRLF), 29);
    EXPECT_EQ(s.run.count(QLatin1Char('?')), s.values.size());
    // Entries 0 to 2 are the flags of the SET part, so the first value of the WHERE part is at
    // index 3.
    EXPECT_EQ(s.values.value(3), QStringLiteral("P1"));

    // A row without a TO-BE run: its TO-BE values compare as NULL, the no-run mark is no value.
    for (const char* f : {"AF_TASK", "AF_EXEC", "AF_TASK_GB", "AF_SRC", "AF_SDT", "AF_DBNAME", "AF_INSTNAME", "AF_PHV", "AF_DBUSER"})
        row[QLatin1String(f)].clear();
    // The mark stands in the SQL id's place for a missing run. Compared as a value it would match
    // no stored row, and "= NULL" is never true in SQL, so the condition has to be IS NULL.
    row[QStringLiteral("AF_SQL_ID")] = QLatin1String(NoRunMark);
    const SqlText n = flagUpdate(t, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"), value);
    for (const char* l : {"  AND AF_TASK IS NULL \r\n", "  AND AF_SQL_ID IS NULL\r\n", "  AND AF_PHV IS NULL\r\n", "  AND BF_PHV = 123\r\n"})
        EXPECT_TRUE(n.shown.contains(QLatin1String(l))) << l;
    EXPECT_FALSE(n.values.contains(QLatin1String(NoRunMark)));
}

TEST(AnalysisData, FlagValuesAndRowColours)
{
    // A star after the letter is dropped, so "Y*" counts as "Y". Whatever is not a capital Y, such
    // as an empty cell or "y", becomes "N".
    const struct { const char* cell; const char* v; } values[] = {{"Y", "Y"}, {"Y*", "Y"}, {"N*", "N"}, {"", "N"}, {"y", "N"}};
    for (const auto& c : values) EXPECT_EQ(flagValue(QLatin1String(c.cell)), QLatin1String(c.v)) << c.cell;
    // Two distinct colours, so that a result tells whether the rule gave back the face colour or
    // left the current one alone.
    const quint32 face = 0x8000000F, cur = 0x123456;
    // The last row separates the rules: with both flags N and status "Sent", rule A returns the
    // face colour and rule B the sent colour. With only the plan flag set and nothing sent, A
    // gives 0xC0FFFF and B keeps the current colour.
    const struct { const char *tune, *status, *plan; quint32 a, b; } rules[] = {
        {"Y*", "Sent", "Y*", 0xE0FFE0, 0xE0FFE0}, {"Y", "", "Y", 0xC0C0FF, cur},  {"Y", "", "N", 0xC0C0FF, 0xC0C0FF},
        {"N", "", "Y", 0xC0FFFF, cur},            {"N", "", "N", face, face},     {"N", "Sent", "N", face, 0xE0FFE0}};
    for (const auto& r : rules) {
        EXPECT_EQ(flagRuleA(QLatin1String(r.tune), QLatin1String(r.status), QLatin1String(r.plan), face), r.a) << r.tune << r.status << r.plan;
        EXPECT_EQ(flagRuleB(QLatin1String(r.tune), QLatin1String(r.status), QLatin1String(r.plan), cur, face), r.b) << r.tune << r.status << r.plan;
    }
}

TEST(AnalysisData, FilterTexts)
{
    // The first text is required in both modes. "%" is refused only in the second text of a
    // replacement; an empty second text is accepted there, and in the other mode the second text
    // is not checked at all.
    const struct { bool replace; const char *s1, *s2, *msg, *focus; } checks[] = {
        {false, "", "", "\"Not Like\"값을 입력해야 합니다.", "txtFt1"},
        {true, "", "", "\"변경 전\"값을 입력해야 합니다.", "txtFt1"},
        {true, "A%", "B%", "\"변경 후\"값에는 \"%\"를 사용할 수 없습니다.", "txtFt2"},
        {true, "A%", "", "", ""},
        {false, "%X%", "%", "", ""}};
    for (const auto& c : checks) {
        // Starts empty on every pass, so a valid item must leave it empty and cannot inherit the
        // field name of an earlier case.
        QString focus;
        EXPECT_EQ(filterItemCheck(c.replace, QString::fromUtf8(c.s1), QString::fromUtf8(c.s2), &focus), QString::fromUtf8(c.msg)) << c.s1;
        EXPECT_EQ(focus, QString::fromUtf8(c.focus)) << c.s1;
    }
    // CREATED comes before CMT in this argument list and in the INSERT, unlike the recordset
    // below, where CMT is first. The named column list makes that order valid.
    const SqlText ins = filterInsert(QStringLiteral("QXM"), {"F1", "ASIS", "NOT_LIKE", "it's", "", "250101-000000", "c"});
    EXPECT_EQ(ins.shown, QStringLiteral("INSERT INTO QXM.QXM$HASH_FILTER(FILTER_NM, TASK_GB, FILTER_GB, STR1, STR2, CREATED, CMT) \r\n"
                                        "VALUES ('F1', 'ASIS', 'NOT_LIKE', 'it''s', '','250101-000000', 'c' )"));
    // The empty STR2 is still sent as a value, so there are seven markers however many texts are
    // empty.
    EXPECT_EQ(ins.run.count(QLatin1Char('?')), 7);
    // The column side is converted to upper case, so only a name passed in upper case can match.
    EXPECT_EQ(filterDelete(QStringLiteral("QXM"), QStringLiteral("F1")).run,
              QStringLiteral("DELETE FROM QXM.QXM$HASH_FILTER WHERE UPPER(FILTER_NM) = ?"));

    db::Recordset rs(QStringList{"FILTER_NM", "TASK_GB", "FILTER_GB", "STR1", "STR2", "CMT", "CREATED"});
    rs.addRow({"F1", "ASIS", "NOT_LIKE", "A'B", "", "c1", "250101-000000"});
    rs.beginRow();
    // The second row is built value by value because it needs a real NULL: nullptr selects
    // addNull(), and the export must write it as '' just like the empty string of the first row.
    for (const char* v : std::initializer_list<const char*>{"F1", "TOBE", "REPLACE", "X", nullptr, "c2", "250101-000001"}) {
        if (v) rs.addValue(QLatin1String(v));
        else rs.addNull();
    }
    rs.endRow();
    // The exported inserts have no column list, so their values must follow the table's own column
    // order. The stored CREATED is not copied; SYSDATE sets it anew when the script runs. The
    // commit is commented out and left to whoever runs it.
    EXPECT_EQ(filterExportScript(QStringLiteral("QXM"), rs),
              QStringLiteral("insert into  QXM.QXM$HASH_FILTER values('F1', 'ASIS', 'NOT_LIKE', 'A''B', '', 'c1', TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS')); \r\n"
                             "insert into  QXM.QXM$HASH_FILTER values('F1', 'TOBE', 'REPLACE', 'X', '', 'c2', TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS')); \r\n"
                             "\r\n-- commit; \r\n"));
    EXPECT_EQ(filterUnsavedQuestion(QStringLiteral("F1")),
              QStringLiteral("현재 필터(F1)의 변경된 내용이 저장되지 않았습니다.\r\n\r\n계속하시겠습니까?"));
    EXPECT_EQ(filterAddQuestion(QStringLiteral("F2"), true),
              QStringLiteral("새로운 필터(F2)를 추가하시겠습니까?\r\n----------------------------------------\r\n"
                             "* 현재필터 내용 복제함   : 예 (YES)\r\n* 현재필터 내용 복제안함 : 아니오 (NO)\r\n* 필터추가 취소 : 취소 (Cancel)\r\n"));
}
