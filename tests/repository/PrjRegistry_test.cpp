/*
 * Pins the exact SQL, bound values, messages and transaction handling behind the project list kept
 * in QXM$PRJ_INFO. Input fields pass a check first, then a confirmation text is built, then a
 * statement with positional parameters, and the last step runs such a statement on a connection.
 * The statement tests compare whole strings, so blanks and CRLFs count as part of the result. The
 * final test needs a connection and uses a scripted one; the others work on returned values alone.
 */
#include "repository/PrjRegistry.h"

#include "QtPrint.h"
#include "ScriptedConnection.h"

#include <gtest/gtest.h>

using namespace repo;

namespace {
// Flattens bound parameters to text in binding order, so that one list comparison covers both
// values and positions. A null shows as <NULL>, which keeps it apart from a bound empty string.
QStringList values(const db::Params& p)
{
    QStringList l;
    for (const auto& x : p) l << (x.value.isNull() ? QStringLiteral("<NULL>") : x.value.toString());
    return l;
}
}

TEST(PrjRegistry, FieldCheckOrderAndMessages)
{
    // These two lengths sit on either side of the description limit: 4,000 characters pass and
    // 4,001 are refused.
    const QString d4000(4000, 'x'), d4001(4001, 'x');
    // The first row leaves project, task and execution empty yet expects the project message, so
    // the check stops at the first failing field. Names of blanks count as empty. DEL mode accepts
    // both an empty execution and an overlong description. The row with two blanks on each side
    // holds 4,004 characters and still passes, because the length is taken after trimming.
    const struct { PrjFields f; const char* mode; bool ok; const char* msg; PrjField field; } cases[] = {
        {{"", "", "ASIS", "", ""}, "", false, "PRJOECT 명을 지정해야 합니다.", PrjField::Project},
        {{"  ", "T", "ASIS", "E", ""}, "", false, "PRJOECT 명을 지정해야 합니다.", PrjField::Project},
        {{"P", " ", "ASIS", "E", ""}, "", false, "작업(TASK) 명을 지정해야 합니다.", PrjField::Task},
        {{"P", "T", "ASIS", " ", ""}, "", false, "실행(EXECUTION) 명을 지정해야 합니다.", PrjField::Execution},
        {{"P", "T", "ASIS", "", d4001}, "DEL", true, "", PrjField::None},
        {{"P", "T", "ASIS", "E", d4000}, "", true, "", PrjField::None},
        {{"P", "T", "ASIS", "E", "  " + d4000 + "  "}, "", true, "", PrjField::None},
        {{"P", "T", "ASIS", "E", d4001}, "", false, "Desc(Comment)가 4,000자를 넘기면 안됩니다.", PrjField::Description},
    };
    for (const auto& c : cases) {
        const PrjCheck r = f_PrjCheck(c.f, QString::fromLatin1(c.mode));
        EXPECT_EQ(r.ok, c.ok) << c.msg;
        EXPECT_EQ(r.message, QString::fromUtf8(c.msg));
        EXPECT_EQ(r.field, c.field) << c.msg;
    }
}

// Names the replay writes into its project line and parameter items: a separator in one is refused
// when the name is registered (a delete still finds the name as it is stored).
TEST(PrjRegistry, SeparatorsInNamesAreRefused)
{
    // Both separators are refused at the end of a name as well as inside it, as "T/" and "P!@"
    // show. A lone "!" or a doubled "@" passes, and the description may hold either separator
    // since it is not a name. The DEL row accepts the same "RUN/2" that the first row refuses.
    const struct { PrjFields f; const char* mode; bool ok; const char* msg; PrjField field; } cases[] = {
        {{"P", "T", "ASIS", "RUN/2", ""}, "", false, "실행(EXECUTION) 명에는 \"/\"를 쓸 수 없습니다.", PrjField::Execution},
        {{"P/1", "T", "ASIS", "E", ""}, "", false, "PROJECT 명에는 \"/\"를 쓸 수 없습니다.", PrjField::Project},
        {{"P", "T/", "ASIS", "E", ""}, "", false, "작업(TASK) 명에는 \"/\"를 쓸 수 없습니다.", PrjField::Task},
        {{"P", "T", "ASIS", "E!@!X", ""}, "", false, "실행(EXECUTION) 명에는 \"!@\"를 쓸 수 없습니다.", PrjField::Execution},
        {{"P!@", "T", "ASIS", "E", ""}, "", false, "PROJECT 명에는 \"!@\"를 쓸 수 없습니다.", PrjField::Project},
        {{"P", "T", "ASIS", "RUN/2", ""}, "DEL", true, "", PrjField::None},
        // neighbours that split nothing
        {{"P:1", "T::2", "ASIS", "E!1", ""}, "", true, "", PrjField::None},
        {{"P'X", "T;{}", "ASIS", "E@@1", "a/b!@!c"}, "", true, "", PrjField::None},
    };
    for (const auto& c : cases) {
        const PrjCheck r = f_PrjCheck(c.f, QString::fromLatin1(c.mode));
        EXPECT_EQ(r.ok, c.ok) << c.msg;
        EXPECT_EQ(r.message, QString::fromUtf8(c.msg));
        EXPECT_EQ(r.field, c.field) << c.msg;
    }
}

TEST(PrjRegistry, ConfirmationText)
{
    const PrjFields f{"P1", "T1", "TOBE", "E1", "d"};
    // The update question is compared in full: it lists project, task, type and execution but
    // leaves out the new description, here "d".
    EXPECT_EQ(confirmText(PrjOp::Update, f),
              QString::fromUtf8("다음 항목의 \"Description\"을 변경(업데이트)하시겠습니까?\r\n"
                                "--------------------------------------------\r\n\r\n"
                                "PROJECT 명 : P1\r\n작업(TASK) 명 : T1\r\n작업(TASK) 구분 : TOBE\r\n"
                                "수행 (EXECUTION) 명 : E1\r\n"));
    EXPECT_TRUE(confirmText(PrjOp::Add, f).startsWith(QString::fromUtf8("다음 내용으로 항목을 추가하시겠습니까?\r\n")));
    EXPECT_TRUE(confirmText(PrjOp::Delete, f).startsWith(QString::fromUtf8("다음 항목을 삭제하시겠습니까?\r\n")));
}

TEST(PrjRegistry, ListStatementWithAndWithoutRowCounts)
{
    // Without counts the ROW_COUNT column stays in the result as a constant 'N/A', so both forms
    // return the same columns and the counting subqueries are saved.
    EXPECT_EQ(listSql("QXM", false),
              "SELECT DISTINCT PRJ_NM PROJECT, TASK_NM TASK, TASK_GB TYPE, EXEC_NM EXECUTION, CREATED, CMT \"DESC\", \r\n"
              "    'N/A' ROW_COUNT \r\n"
              "FROM QXM.QXM$PRJ_INFO T \r\n"
              "ORDER BY DECODE(PRJ_NM,'[ALL]','1', 'ZZ'||PRJ_NM), TASK_NM, TASK_GB, EXEC_NM, CREATED DESC");
    // ASIS rows are counted in QXM$SQL and TOBE rows in QXM$SQL_RUN. The DECODE has no default, so
    // a row of another type gets a null count. In the ordering, '[ALL]' gets the key '1' and other
    // projects get 'ZZ' plus their name, which lifts '[ALL]' to the top.
    EXPECT_EQ(listSql("QXM", true),
              "SELECT DISTINCT PRJ_NM PROJECT, TASK_NM TASK, TASK_GB TYPE, EXEC_NM EXECUTION, CREATED, CMT \"DESC\", \r\n"
              "    DECODE(TASK_GB, \r\n"
              "            'ASIS', (SELECT TO_CHAR(COUNT(*),'FM999,999,999') FROM QXM.QXM$SQL S WHERE S.PRJ_NM = T.PRJ_NM AND S.TASK_NM = T.TASK_NM AND S.TASK_GB = 'ASIS' AND S.EXEC_NM = T.EXEC_NM),\r\n"
              "            'TOBE', (SELECT TO_CHAR(COUNT(*),'FM999,999,999') FROM QXM.QXM$SQL_RUN S WHERE S.PRJ_NM = T.PRJ_NM AND S.TASK_NM = T.TASK_NM AND S.TASK_GB = 'TOBE' AND S.EXEC_NM = T.EXEC_NM)\r\n"
              "       ) ROW_COUNT\r\n"
              "FROM QXM.QXM$PRJ_INFO T \r\n"
              "ORDER BY DECODE(PRJ_NM,'[ALL]','1', 'ZZ'||PRJ_NM), TASK_NM, TASK_GB, EXEC_NM, CREATED DESC");
}

TEST(PrjRegistry, ChangesCarryValuesAsParameters)
{
    // The quote in O'NEIL must reach the parameters undoubled, since bound values are not parsed
    // as SQL. The blanks around the description test the trimming.
    const PrjFields f{"O'NEIL", "T1", "ASIS", "E1", "  it's fine  "};
    Statement s = addStatement("QXM", f, "250114-104000");
    EXPECT_EQ(s.sql, "INSERT INTO QXM.QXM$PRJ_INFO (PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, CREATED, CMT) VALUES (?, ?, ?, ?, ?, ?)");
    EXPECT_EQ(values(s.params), QStringList({"O'NEIL", "T1", "ASIS", "E1", "250114-104000", "it's fine"}));

    // Parameters follow the order of the question marks in the text. CMT stands in the SET clause,
    // so the description moves to the front here, whereas the insert binds it last.
    s = updateStatement("QXM", f);
    EXPECT_EQ(s.sql, "UPDATE QXM.QXM$PRJ_INFO T \r\nSET CMT = ? WHERE 1 = 1\r\n  AND PRJ_NM = ?\r\n"
                     "  AND TASK_NM = ? AND TASK_GB = ? AND EXEC_NM = ?\r\n");
    EXPECT_EQ(values(s.params), QStringList({"it's fine", "O'NEIL", "T1", "ASIS", "E1"}));

    // Task and execution match regardless of case, but project and type must match exactly. The
    // description takes no part in finding the row.
    s = deleteStatement("QXM", f);
    EXPECT_EQ(s.sql, "DELETE FROM QXM.QXM$PRJ_INFO T \r\nWHERE 1 = 1\r\n  AND PRJ_NM = ?\r\n"
                     "  AND UPPER(TASK_NM) = UPPER(?) AND TASK_GB = ? AND UPPER(EXEC_NM) = UPPER(?)\r\n");
    EXPECT_EQ(values(s.params), QStringList({"O'NEIL", "T1", "ASIS", "E1"}));

    // An empty execution switches to IS NULL, because "EXEC_NM = ?" is not true for a null column.
    // That condition has no placeholder, so three values are bound instead of four.
    s = deleteStatement("QXM", {"P", "T", "TOBE", "", ""});
    EXPECT_EQ(s.sql, "DELETE FROM QXM.QXM$PRJ_INFO T \r\nWHERE 1 = 1\r\n  AND PRJ_NM = ?\r\n"
                     "  AND UPPER(TASK_NM) = UPPER(?) AND TASK_GB = ? AND EXEC_NM IS NULL \r\n");
    EXPECT_EQ(values(s.params), QStringList({"P", "T", "TOBE"}));
}

TEST(PrjRegistry, RegistrationOfTasksAndExecutions)
{
    // This insert names no columns, so its six values rely on the table's column order. The empty
    // execution is bound as null, which is what the next statement looks for.
    Statement s = registerStatement("QXM", {"P", "T", "TOBE", "", "250114-104000", "Created by Replay Window."});
    EXPECT_EQ(s.sql, "INSERT INTO QXM.QXM$PRJ_INFO VALUES (?, ?, ?, ?, ?, ?)");
    EXPECT_EQ(values(s.params), QStringList({"P", "T", "TOBE", "<NULL>", "250114-104000", "Created by Replay Window."}));
    // Gives the first execution name to a task registered without one. The EXEC_NM IS NULL
    // condition keeps rows that already have a name unchanged.
    s = fillFirstExecutionStatement("QXM", "P", "T", "ASIS", "E1");
    EXPECT_EQ(s.sql, "UPDATE QXM.QXM$PRJ_INFO T SET EXEC_NM = ? \r\n"
                     "WHERE PRJ_NM = ? AND TASK_NM = ? AND TASK_GB = ? AND EXEC_NM IS NULL");
    EXPECT_EQ(values(s.params), QStringList({"E1", "P", "T", "ASIS"}));
}

TEST(PrjRegistry, DataDeletionScriptQuotesLiterals)
{
    // The script is plain text without parameters, so the quote in the name has to be doubled.
    // Here the project is compared through UPPER too, unlike in deleteStatement. COMMIT and
    // ROLLBACK are both commented out, which leaves the decision to whoever runs the script.
    const QString cond = "WHERE UPPER(PRJ_NM) = UPPER('O''NEIL') AND UPPER(TASK_NM) = UPPER('t1')  AND TASK_GB = 'ASIS' "
                         "AND UPPER(EXEC_NM) = UPPER('e1') ;";
    EXPECT_EQ(dataDeletionScript("QXM", {"O'NEIL", "t1", "ASIS", "e1", ""}),
              "\r\nDELETE FROM QXM.QXM$SQL \r\n" + cond + "\r\n\r\n"
              "DELETE FROM QXM.QXM$SQL_RUN \r\n" + cond + "\r\n\r\n"
              "DELETE FROM QXM.QXM$SQL_BIND \r\n" + cond + "\r\n\r\n"
              "DELETE FROM QXM.QXM$SQL_PLAN \r\n" + cond + "\r\n\r\n"
              "\r\n--COMMIT;\r\n--ROLLBACK;\r\n");
}

TEST(PrjRegistry, FillScript)
{
    const QString s = fillScript("QXM");
    // The text holds 33 CRLFs, so the split yields 34 pieces, the first and the last of them
    // empty. The size is asserted before the fixed indexes below are read.
    const QStringList lines = s.split("\r\n");
    ASSERT_EQ(lines.size(), 34);   // CRLF, then 32 lines each ended by CRLF
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[2], QString(55, '-'));
    EXPECT_EQ(lines[3], "-- Get Project Infomation from Gather Tables (QXM$SQL, QXM$SQL_RUN)");
    // The DELETE comes commented out, while the COMMIT at index 30 is live.
    EXPECT_EQ(lines[6], "--DELETE FROM QXM.QXM$PRJ_INFO ");
    EXPECT_EQ(lines[16], "    FROM QXM.QXM$SQL ");
    EXPECT_EQ(lines[20], "    FROM QXM.QXM$SQL_RUN  ");
    EXPECT_EQ(lines[24], "    FROM QXM.QXM$PRJ_INFO ) ");
    EXPECT_EQ(lines[30], "COMMIT; ");
    EXPECT_TRUE(s.endsWith("--ROLLBACK; \r\n \r\n"));
}

TEST(PrjRegistry, RegistrationRunsInATransaction)
{
    test::ScriptedConnection cn;
    const Statement ok = registerStatement("QXM", {"P", "T", "ASIS", "E", "c", "m"});
    EXPECT_TRUE(executeInTransaction(cn, ok));
    EXPECT_EQ(cn.commits(), 1);
    // The rule matches statements that begin with UPDATE, so the insert above goes through and the
    // next statement fails.
    cn.onPattern("^UPDATE").error(1, "ORA-00001: unique constraint violated");
    QString err;
    // A failure is reported by a false result, with the database message passed on unchanged
    // through the optional pointer.
    EXPECT_FALSE(executeInTransaction(cn, fillFirstExecutionStatement("QXM", "P", "T", "ASIS", "E"), &err));
    EXPECT_EQ(err, "ORA-00001: unique constraint violated");
    EXPECT_EQ(cn.rollbacks(), 1);
    // Depth zero shows that the failed statement left no transaction open on the connection.
    EXPECT_EQ(cn.transactionDepth(), 0);
}
