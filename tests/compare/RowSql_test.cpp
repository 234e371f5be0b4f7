// Texts of the compare row's SQL lookup, the test script, the statistic boxes and the grid popup.
#include "compare/RowSql.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace compare;

namespace {
// The two owners differ, so an expected FROM clause shows which owner the lookup used as well as
// which table.
LookupNames names()
{
    LookupNames n;
    n.repOwner = QStringLiteral("QXM");
    n.tabOwner = QStringLiteral("TUNER");
    n.tabNm = QStringLiteral("QXM$WORK");
    return n;
}
} // namespace

// sqlLookupLength turns the length's text into a number, and sqlLookupStatement picks the table by
// it: up to 990 the work table, from 991 on QXM$SQL. An empty length counts as 1000 and lands on
// QXM$SQL; text that is no number counts as 0 and lands on the work table.
TEST(RowSql, LengthPicksTheTable)
{
    struct Case { const char* len; int read; const char* from; };
    const Case cases[] = {
        {"", 1000, "FROM QXM.QXM$SQL T "},
        {"990", 990, "FROM TUNER.QXM$WORK T "},
        {"991", 991, "FROM QXM.QXM$SQL T "},
        {" 12 ", 12, "FROM TUNER.QXM$WORK T "},
        {"abc", 0, "FROM TUNER.QXM$WORK T "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        const int len = sqlLookupLength(QString::fromUtf8(c.len));
        EXPECT_EQ(len, c.read);
        // Both modes must agree on the table. The line end in the expected text makes the match
        // cover the rest of the line after the alias T.
        for (const char* mode : {"CLICK", "OUT_STRING"})
            EXPECT_TRUE(sqlLookupStatement(QString::fromUtf8(mode), len, names(), LookupKey::SqlId)
                            .contains(QString::fromUtf8(c.from) + QStringLiteral("\r\n")));
    }
}

TEST(RowSql, LookupStatements)
{
    // QXM$SQL gives SQL_FULLTEXT and SQL_ID, the work table SQL_TEXT and BF_SQL_ID, and the
    // condition follows the ID column while the bind name stays :SQLID. The two '' columns stand
    // where the popup's lookup has REVISE_SQL and TUNE_SQL, which keeps the result at four
    // columns.
    EXPECT_EQ(sqlLookupStatement(QStringLiteral("CLICK"), 1000, names(), LookupKey::SqlId),
              QStringLiteral("SELECT /*+ INDEX_RS_ASC(T (SQL_ID)) */ SQL_FULLTEXT, SQL_ID, '', '' \r\n"
                             "FROM QXM.QXM$SQL T \r\n"
                             "WHERE SQL_ID = :SQLID AND ROWNUM = 1\r\n"));
    EXPECT_EQ(sqlLookupStatement(QStringLiteral("OUT_STRING"), 990, names(), LookupKey::SqlId),
              QStringLiteral("SELECT /*+ INDEX_RS_ASC(T (SQL_ID)) */ SQL_TEXT, BF_SQL_ID, '', '' \r\n"
                             "FROM TUNER.QXM$WORK T \r\n"
                             "WHERE BF_SQL_ID = :SQLID AND ROWNUM = 1\r\n"));
    struct Case { LookupKey key; const char* where; const char* fallbackWhere; };
    const Case cases[] = {
        {LookupKey::SqlId, "WHERE SQL_ID = :SQLID AND ROWNUM = 1", "WHERE SQL_ID = :SQLID AND ROWNUM = 1"},
        {LookupKey::CaptureId, "WHERE CAPTURE_ID = :CAP_ID AND ROWNUM = 1", "WHERE CAPTURE_ID = :CAP_ID AND ROWNUM = 1"},
        {LookupKey::ExecId, "WHERE EXEC_ID = :EXEC_ID AND ROWNUM = 1", "WHERE EXEC_ID = :EXEC_ID AND ROWNUM = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The length does not matter to the viewer's lookup.
        for (int len : {10, 5000})
            EXPECT_EQ(sqlLookupStatement(QStringLiteral("POPUP"), len, names(), c.key),
                      QStringLiteral("SELECT /*+ INDEX_RS_ASC(T (SQL_ID)) */ SQL_FULLTEXT, SQL_ID, REVISE_SQL, TUNE_SQL \r\n"
                                     "FROM QXM.QXM$SQL T \r\n")
                          + QString::fromUtf8(c.where) + QStringLiteral("\r\n"));
        // The key finds a run in QXM$SQL_RUN, and the run's BF_SQL_ID finds the statement. ROWNUM
        // = 1 is needed inside as well as outside, because Oracle raises an error when a subquery
        // used as a single value returns more than one row.
        EXPECT_EQ(sqlFallbackStatement(names(), c.key),
                  QStringLiteral("SELECT /*+ INDEX_RS_ASC(T (SQL_ID)) */ SQL_FULLTEXT, SQL_ID FROM QXM.QXM$SQL T \r\n"
                                 "WHERE SQL_ID = (SELECT BF_SQL_ID FROM QXM.QXM$SQL_RUN\r\n"
                                 "                ")
                      + QString::fromUtf8(c.fallbackWhere) + QStringLiteral(") AND ROWNUM = 1"));
    }
}

// popupKey takes the first ID that is not empty, and lookupKeyValue must hand back the value for
// that same key. With an empty SQL ID, c1 and e1 the pair is CaptureId and c1; a mismatch would
// bind the wrong ID.
TEST(RowSql, PopupKeyIsTheFirstGiven)
{
    struct Case { const char *sql, *cap, *exec; LookupKey key; const char* value; };
    const Case cases[] = {
        {"s1", "c1", "e1", LookupKey::SqlId, "s1"},
        {"", "c1", "e1", LookupKey::CaptureId, "c1"},
        {"", "", "e1", LookupKey::ExecId, "e1"},
    };
    for (const Case& c : cases) {
        const LookupKey k = popupKey(QString::fromUtf8(c.sql), QString::fromUtf8(c.cap), QString::fromUtf8(c.exec));
        EXPECT_EQ(k, c.key);
        EXPECT_EQ(lookupKeyValue(k, QString::fromUtf8(c.sql), QString::fromUtf8(c.cap), QString::fromUtf8(c.exec)),
                  QString::fromUtf8(c.value));
    }
}

TEST(RowSql, LogEntriesShowTheValueAsALiteral)
{
    // The value becomes an SQL literal with its quote doubled, ab'c to 'ab''c'. It stands on a
    // comment line, so the closing semicolon needs a line of its own; behind the value it would be
    // part of the comment.
    EXPECT_EQ(sqlLookupLogEntry(QStringLiteral("SELECT 1\r\n"), QStringLiteral("ab'c")),
              QStringLiteral("\r\n------------ Get SQLText -----------------\r\nSELECT 1\r\n  -- Bind Value : 'ab''c'\r\n;"));
    EXPECT_EQ(sqlLookupErrorEntry(942, QStringLiteral("ORA-00942: table or view does not exist")),
              QStringLiteral("\r\n------------ Get SQLText -----------------\r\n942 : ORA-00942: table or view does not exist"));
    EXPECT_EQ(sqlPopupErrorLog(942, QStringLiteral("ORA-00942: x"), QStringLiteral("SELECT 1")),
              QStringLiteral("-- Error : 942 - ORA-00942: x\r\nSELECT 1"));
}

TEST(RowSql, PopupSections)
{
    struct Case { const char *ori, *rev, *tune, *text; };
    // An empty revised or tuned text becomes the N/A comment line, an empty original does not. It
    // also drops the line end that follows a filled original, so one blank line separates the
    // headings in both cases.
    const Case cases[] = {
        {"select 1 from dual", "select 2 from dual", "select 3 from dual",
         "---- [ Original SQL ] --------\r\nselect 1 from dual\r\n\r\n---- [ Revise SQL ] --------\r\nselect 2 from dual\r\n"
         "\r\n---- [ Tune SQL ] --------\r\nselect 3 from dual\r\n"},
        {"select 1 from dual", "", "select 3 from dual",
         "---- [ Original SQL ] --------\r\nselect 1 from dual\r\n\r\n---- [ Revise SQL ] --------\r\n-- [ N/A ] \r\n"
         "\r\n---- [ Tune SQL ] --------\r\nselect 3 from dual\r\n"},
        {"", "", "",
         "---- [ Original SQL ] --------\r\n\r\n---- [ Revise SQL ] --------\r\n-- [ N/A ] \r\n"
         "\r\n---- [ Tune SQL ] --------\r\n-- [ N/A ] \r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sqlPopupSections(QString::fromUtf8(c.ori), QString::fromUtf8(c.rev), QString::fromUtf8(c.tune)),
                  QString::fromUtf8(c.text));
}

TEST(RowSql, TestScriptTexts)
{
    // Both scripts end with these lines. display_cursor with null for the cursor reports the
    // session's last statement, so they must follow the SQL text. One call is live, the other
    // three are commented out.
    const QString tail =
        QStringLiteral("select * from table(dbms_xplan.display_cursor(null, null, 'advanced allstats last'));\r\n"
                       "--select * from table(dbms_xplan.display_cursor(null,null,'advanced allstats last -alias -projection -predicate'));\r\n"
                       "--select * from table(dbms_xplan.display_cursor(null,null,'advanced allstats last -memstats -rows -bytes -cost -outline -projection -predicate -alias'));\r\n"
                       "--select * from table(dbms_xplan.display_cursor(null, null, 'advanced allstats all'));\r\n");
    EXPECT_EQ(defaultSqlTemplate(), QStringLiteral("-- ALTER SESSION SET CURRENT_SCHEMA = @DBUSER@\r\n\r\n@SQLTEXT@\r\n\r\n") + tail);
    // Filling puts a semicolon on its own line behind the SQL text. Its line end and the
    // template's own two give the three line ends before the plan query.
    EXPECT_EQ(fillSqlTemplate(defaultSqlTemplate(), QStringLiteral("select 1 from dual"), QStringLiteral("APP")),
              QStringLiteral("-- ALTER SESSION SET CURRENT_SCHEMA = APP\r\n\r\nselect 1 from dual\r\n;\r\n\r\n\r\n") + tail);
    // Placeholders in any letter case, every occurrence
    EXPECT_EQ(fillSqlTemplate(QStringLiteral("@sqltext@|@DbUser@|@DBUSER@"), QStringLiteral("x"), QStringLiteral("U")),
              QStringLiteral("x\r\n;\r\n|U|U"));
    // Only the template is filled: placeholders inside the values stay as they are
    const struct { const char* tpl; const char* sql; const char* user; const char* want; } values[] = {
        {"@SQLTEXT@ -- @DBUSER@", "SELECT '@DBUSER@' FROM DUAL", "APP", "SELECT '@DBUSER@' FROM DUAL\r\n;\r\n -- APP"},
        {"@DBUSER@|@SQLTEXT@", "select '@sqltext@' from dual", "A@SQLTEXT@", "A@SQLTEXT@|select '@sqltext@' from dual\r\n;\r\n"},
        {"a@b@@DBUSER@@", "x", "U", "a@b@U@"},
    };
    // The first two rows fail if the placeholders are replaced one after the other over the whole
    // text: SQL text first would turn '@DBUSER@' inside the literal into APP, and user first would
    // expand the @SQLTEXT@ inside the name A@SQLTEXT@. In the third row single @ signs stay, so
    // a@b@@DBUSER@@ gives a@b@U@.
    for (const auto& c : values)
        EXPECT_EQ(fillSqlTemplate(QString::fromUtf8(c.tpl), QString::fromUtf8(c.sql), QString::fromUtf8(c.user)), QString::fromUtf8(c.want))
            << c.tpl;
    // The built-in script ends the statement with a slash line and one blank line instead of the
    // semicolon.
    EXPECT_EQ(builtinTestScript(QStringLiteral("select 1 from dual"), QStringLiteral("APP")),
              QStringLiteral("-- ALTER SESSION SET CURRENT_SCHEMA = APP\r\n\r\nselect 1 from dual\r\n/\r\n\r\n") + tail);
}

TEST(RowSql, RunTimeText)
{
    EXPECT_EQ(runTimeSqlStatement(QStringLiteral("QXM")),
              QStringLiteral("SELECT SQL_FULLTEXT, TMP_VC1 BIND_VALUE FROM QXM.QXM$SQL_RUN T WHERE T.CAPTURE_ID = :CAP_ID AND ROWNUM = 1"));
    EXPECT_EQ(runTimeSqlText(QStringLiteral("select :1 from dual"), QString()), QStringLiteral("select :1 from dual"));
    // The bind text goes in raw between two headings; an empty one, as above, adds neither heading
    // nor line end.
    EXPECT_EQ(runTimeSqlText(QStringLiteral("select :1 from dual"), QStringLiteral("1/!/:1/!/NUMBER/!/5")),
              QStringLiteral("select :1 from dual\r\n\r\n---------------------- Bind Values (Type #1 ) ------------------\r\n\r\n"
                             "1/!/:1/!/NUMBER/!/5\r\n---------------------- Bind Values (Type #2 ) ------------------"));
}

TEST(RowSql, MicrosecondsAsMilliseconds)
{
    struct Case { const char *in, *out; };
    // The result has at most three decimals, and a tie goes to the even digit: 1234.5 is 1.2345 ms
    // and becomes 1.234, while 1235.5 is 1.2355 and becomes 1.236. Blanks around the number are
    // accepted, thousands separators are not, so 1,234 gives an empty text as abc does.
    const Case cases[] = {
        {"2000", "2"}, {"1234.5", "1.234"}, {"1235.5", "1.236"}, {"1500", "1.5"}, {"12", "0.012"},
        {"0", "0"}, {"-2500", "-2.5"}, {"0.4", "0"}, {"1234567", "1234.567"}, {" 7000 ", "7"},
        {"abc", ""}, {"", ""}, {"1,234", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(microsToMs(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(RowSql, CellStatusText)
{
    EXPECT_EQ(cellStatusText(QStringLiteral("AF_BUFF_GET"), QStringLiteral("1234567")), QStringLiteral(" AF_BUFF_GET : 1,234,567"));
    EXPECT_EQ(cellStatusText(QStringLiteral("BF_ELAP_TM"), QStringLiteral("-1234.56")), QStringLiteral(" BF_ELAP_TM : -1,234.56"));
    // An ID that merely starts with digits has to stay as it is, so the whole text must be a
    // number before it is grouped.
    EXPECT_EQ(cellStatusText(QStringLiteral("BF_SQL_ID"), QStringLiteral("1234abc")), QStringLiteral(" BF_SQL_ID : 1234abc"));
}

TEST(RowSql, GridPopupRules)
{
    GridPopupInput base;
    base.row = 2;
    base.col = 5;
    base.firstCell = QStringLiteral("P1");
    base.colPlanCheck = 7;
    base.colSamePlan = 8;
    base.colTuneCheck = 9;

    struct Case {
        const char* name;
        int row, col;
        const char *first, *cell, *status, *exec;
        bool show, tog;
        const char* togCaption;
        bool enabled, run;
        const char* runCaption;
        const char* before = "View Runtime SQLText / Bind";   // the caption the previous popup left
    };
    // A cell with N offers Y; Y* and an empty cell offer N. Completed (tuned) disables the toggle,
    // and a filled exec type enables the runtime entry. The runtime caption depends on the popup
    // before: TUNE_SQL and REVISE_SQL set their own suffix and no run resets it, but another type
    // such as [REAL] keeps what was there, so after a tuned run it still shows (TUNE_SQL).
    const Case cases[] = {
        {"header row", 0, 5, "P1", "", "", "", false, false, "", true, false, ""},
        {"empty first cell", 2, 5, "", "", "", "", false, false, "", true, false, ""},
        {"other column", 2, 5, "P1", "x", "", "", true, false, "", true, false, "View Runtime SQLText / Bind"},
        {"TUNE_CHECK N", 2, 9, "P1", "N", "", "", true, true, "Toggle Value to 'Y' (&T)", true, false, "View Runtime SQLText / Bind"},
        {"PLAN_CHECK Y*", 2, 7, "P1", "Y*", "", "", true, true, "Toggle Value to 'N' (&T)", true, false, "View Runtime SQLText / Bind"},
        {"SAME_PLAN empty", 2, 8, "P1", "", "", "", true, true, "Toggle Value to 'N' (&T)", true, false, "View Runtime SQLText / Bind"},
        {"completed", 2, 5, "P1", "", "Completed (tuned)", "[REAL]", true, false, "", false, true, "View Runtime SQLText / Bind"},
        {"in progress", 2, 5, "P1", "", "In Progress", "TUNE_SQL #2", true, false, "", true, true, "View Runtime SQLText / Bind (TUNE_SQL)"},
        {"revised run", 2, 5, "P1", "", "", "REVISE_SQL", true, false, "", true, true, "View Runtime SQLText / Bind (REVISE_SQL)"},
        {"other run after a tuned one", 2, 5, "P1", "", "", "[REAL]", true, false, "", true, true,
         "View Runtime SQLText / Bind (TUNE_SQL)", "View Runtime SQLText / Bind (TUNE_SQL)"},
        {"other run after a revised one", 2, 5, "P1", "", "", "[REAL]", true, false, "", true, true,
         "View Runtime SQLText / Bind (REVISE_SQL)", "View Runtime SQLText / Bind (REVISE_SQL)"},
        {"no run after a tuned one", 2, 5, "P1", "", "", "", true, false, "", true, false, "View Runtime SQLText / Bind",
         "View Runtime SQLText / Bind (TUNE_SQL)"},
        {"tuned run after a revised one", 2, 5, "P1", "", "", "TUNE_SQL", true, false, "", true, true,
         "View Runtime SQLText / Bind (TUNE_SQL)", "View Runtime SQLText / Bind (REVISE_SQL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridPopupInput in = base;
        in.row = c.row;
        in.col = c.col;
        in.firstCell = QString::fromUtf8(c.first);
        in.cell = QString::fromUtf8(c.cell);
        in.tuneStatus = QString::fromUtf8(c.status);
        in.execType = QString::fromUtf8(c.exec);
        in.runTimeCaption = QString::fromUtf8(c.before);
        const GridPopup p = gridPopup(in);
        EXPECT_EQ(p.show, c.show);
        // A popup that is not shown has no further meaning, so the remaining columns of such a
        // case are not compared.
        if (!c.show) continue;
        EXPECT_EQ(p.toggleVisible, c.tog);
        if (c.tog) {
            EXPECT_EQ(p.toggleCaption, QString::fromUtf8(c.togCaption));
        }
        EXPECT_EQ(p.toggleEnabled, c.enabled);
        EXPECT_EQ(p.runTimeEnabled, c.run);
        EXPECT_EQ(p.runTimeCaption, QString::fromUtf8(c.runCaption));
    }
    // A column the grid lacks (0) compares equal to the row-number column.
    GridPopupInput none = base;
    none.colTuneCheck = 0;
    none.col = 0;
    EXPECT_TRUE(gridPopup(none).toggleVisible);
}
