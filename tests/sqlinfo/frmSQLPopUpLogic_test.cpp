/*
 * Pins the exact strings that the SQL viewer's text and statement builders return, so a lost
 * blank, quote or CR LF shows up without a window or a database. The cases build a StmtIdentity or
 * plain strings, call the sqlinfo functions and compare whole results or fragments. Statement
 * builders return a run text with ? marks, its params, and a shown text with the values written in
 * as literals. applyOrigin also changes its arguments: it rewrites identity and label in place and
 * returns the log entry.
 */
#include "sqlinfo/frmSQLPopUpLogic.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

TEST(ViewerTexts, BannersAndLogEntries)
{
    const QString tag = sqlinfo::sideTag(QStringLiteral("ASIS"));
    // The tag carries a blank on both sides. sectionText adds one more before it only, the log
    // entries add one before and one after, hence the two blanks ahead of the dashes there.
    EXPECT_EQ(tag, QStringLiteral(" @ ASIS "));
    EXPECT_EQ(sqlinfo::sectionText(QStringLiteral("SQL Text"), QStringLiteral("a | b"), tag, QStringLiteral("T")),
              QStringLiteral("\r\n--------------- \"SQL Text\" ( a | b )  @ ASIS ----------------\r\nT\r\n"));
    // The bool puts an empty line between heading and statement; with false, as in the next check,
    // the statement follows the heading directly.
    EXPECT_EQ(sqlinfo::logEntry(QStringLiteral("SQL Bind"), QStringLiteral("a"), tag, true, QStringLiteral("S")),
              QStringLiteral("--------------- View \"SQL Bind\" ( a )  @ ASIS  ----------------\r\n\r\nS\r\n;\r\n"));
    EXPECT_EQ(sqlinfo::logEntry(QStringLiteral("SQL Stats"), QStringLiteral("a"), tag, false, QStringLiteral("S")),
              QStringLiteral("--------------- View \"SQL Stats\" ( a )  @ ASIS  ----------------\r\nS\r\n;\r\n"));
    EXPECT_EQ(sqlinfo::noOutputEntry(QStringLiteral("SQL Plan (RunTime)"), QStringLiteral("a"), tag, QStringLiteral("x"), QStringLiteral("S")),
              QStringLiteral("--------------- View \"SQL Plan (RunTime)\" ( a )  @ ASIS  ----------------\r\n-- No Output Rows. ( x )\r\nS\r\n;\r\n"));
    // This form has neither side tag nor label in its heading; the label stands in the no-rows
    // line instead.
    EXPECT_EQ(sqlinfo::missingStatsEntry(QStringLiteral("a"), QStringLiteral("S")),
              QStringLiteral("--------------- View \"SQL Stats\" ----------------\r\n-- No Output Rows. ( a )\r\nS\r\n;\r\n"));
}

TEST(ViewerTexts, OriginOutcomes)
{
    const QString tag = sqlinfo::sideTag(QStringLiteral("ASIS"));
    sqlinfo::StmtIdentity id{QStringLiteral("tb1"), QStringLiteral("5"), QString(), QStringLiteral("SCOTT"), QString(), QString(), true};
    QString label = QStringLiteral("tb1");
    // A found value replaces one the identity already had: plan hash 5 becomes 77 and SCOTT
    // becomes HR. The row also brings 0 and C1, but child number and capture id were empty and
    // stay so, because filling them would narrow later lookups beyond what was asked.
    const QString entry = sqlinfo::applyOrigin({QStringLiteral("as1"), QStringLiteral("77"), QStringLiteral("0"), QStringLiteral("HR"), QStringLiteral("C1")},
                                               id, label, tag);
    EXPECT_EQ(label, QStringLiteral("as1 | tb1"));
    EXPECT_EQ(id.sqlId, QStringLiteral("as1"));
    EXPECT_EQ(id.phv, QStringLiteral("77"));
    EXPECT_EQ(id.cno, QString());          // not given: stays empty
    EXPECT_EQ(id.dbUser, QStringLiteral("HR"));
    EXPECT_EQ(id.captureId, QString());
    // The heading names the new SQL_ID, the second line the old one, and just the three values
    // taken over are listed.
    EXPECT_EQ(entry, QStringLiteral("--------------- Get SQL Info. from TOBE SQL_ID = 'as1' @  @ ASIS  ----------------\r\n"
                                    "----  ASIS SQL Info. from TOBE SQL_ID = 'tb1' -----------------\r\n"
                                    "-- * ASIS SQL_ID = 'as1' \r\n-- * ASIS PLAN_HASH_VALUE = '77' \r\n-- * ASIS DBUSER = 'HR' \r\n\r\n"));
    // A label that already holds a bar is not prefixed again, so repeated lookups cannot grow a
    // chain such as z | x | y.
    QString kept = QStringLiteral("x | y");
    sqlinfo::OriginRow other;
    other.sqlId = QStringLiteral("z");
    sqlinfo::applyOrigin(other, id, kept, tag);
    EXPECT_EQ(kept, QStringLiteral("x | y"));
    EXPECT_EQ(sqlinfo::originErrorMessage(QStringLiteral("tb1"), 942, QStringLiteral("ORA-00942")),
              QStringLiteral("942- ORA-00942\r\n (Get ASIS SQL Info. from TOBE SQL_ID = 'tb1'"));
}

TEST(ViewerSql, IdentityValuesRunAsParameters)
{
    // The quote in s'1 tells the two texts apart: it travels unchanged as a parameter and is
    // doubled in the shown literal.
    sqlinfo::StmtIdentity id{QStringLiteral("s'1"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("SCOTT"),
                             QStringLiteral("C1"), QStringLiteral("E1"), false};
    const auto o = sqlinfo::originLookupSql(QStringLiteral("R"), QStringLiteral("QXM$SQL"), QStringLiteral("QXM$SQL_RUN"), id);
    // Plan hash and child number stand in the text as bare numbers; SQL_ID, DBUSER and CAPTURE_ID
    // become ? marks, which makes the three params checked below.
    EXPECT_TRUE(o.run.contains(QStringLiteral("             AND SQL_ID = ?\r\n             AND PLAN_HASH_VALUE = 5\r\n"
                                              "             AND CNO = 0\r\n             AND DBUSER = ?\r\n             AND CAPTURE_ID = ?\r\n")));
    EXPECT_TRUE(o.shown.contains(QStringLiteral("             AND SQL_ID = 's''1'\r\n")));
    EXPECT_EQ(o.params.size(), 3);

    const auto tobeHints = sqlinfo::hintSql(QStringLiteral("R"), QStringLiteral("QXM$SQL_PLAN"), id, QStringLiteral("TOBE"));
    EXPECT_TRUE(tobeHints.shown.contains(QStringLiteral(
        "    WHERE 1 = 1\r\n      AND SP.BF_SQL_ID = 's''1'\r\n      AND SP.BF_PLAN_HASH_VALUE = '5'\r\n"
        "      AND SP.EXEC_ID = SP.SNAP_DT||'='||'C1'\r\n      AND TASK_GB = 'TOBE' \r\n")));
    const auto asisHints = sqlinfo::hintSql(QStringLiteral("R"), QStringLiteral("QXM$SQL_PLAN"), id, QStringLiteral("ASIS"));
    EXPECT_TRUE(asisHints.shown.contains(QStringLiteral(
        "      AND SP.CHILD_NUMBER = '0'\r\n      AND NVL(SP.DBUSER, 'SCOTT') = 'SCOTT'\r\n")));
    // The user is bound twice, so a plan row whose DBUSER is null matches whatever user was given.
    EXPECT_TRUE(asisHints.run.contains(QStringLiteral("      AND NVL(SP.DBUSER, ?) = ?\r\n")));
    EXPECT_EQ(asisHints.params.size(), 7);
    const auto binds = sqlinfo::bindSql(QStringLiteral("R"), id);
    EXPECT_EQ(binds.params.size(), 14);   // the conditions stand twice
    EXPECT_EQ(binds.shown.count(QStringLiteral("      AND SP.CNO = '0'\r\n")), 2);
    EXPECT_TRUE(binds.shown.contains(QStringLiteral("'2' SQL_INFO     FROM DUAL \r\n")));
}

TEST(ViewerText, HintAndBindTexts)
{
    // The keyword IGNORE_OPTIM_EMBEDDED_HINTS is turned into a comment with two dashes, while the
    // hint after it stays active.
    EXPECT_EQ(sqlinfo::hintText({{QStringLiteral("IGNORE_OPTIM_EMBEDDED_HINTS\r\nFULL(T)"), QStringLiteral("'ASIS' - 'U'")}}),
              QStringLiteral("---- 'ASIS' - 'U' ----\r\n\r\n--IGNORE_OPTIM_EMBEDDED_HINTS\r\nFULL(T)\r\n"));
    // The rows are written in two blocks: first the first field of each row, then the third field
    // of each. Both blocks take their heading from the first row, so the 2 of the second row does
    // not appear.
    const QString t = sqlinfo::bindText({{QStringLiteral("1\t:A\tNUMBER\t5"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("1.x")},
                                         {QStringLiteral("\r--sep"), QStringLiteral("0"), QStringLiteral("\r---sep2\r"), QStringLiteral("2")}});
    EXPECT_EQ(t, QStringLiteral("---- 1.x ----\r\n\r\n1\t:A\tNUMBER\t5\r\n\r--sep\r\n\r\n\r\n---- 1.x ----\r\n\r\n5\r\n\r---sep2\r\r\n"));
    // A lone CR, a lone LF and a CR LF pair each end as one CR LF; the pair must not be doubled.
    EXPECT_EQ(sqlinfo::uniformLineEnds(QStringLiteral("a\rb\r\nc\n")), QStringLiteral("a\r\nb\r\nc\r\n"));
}
