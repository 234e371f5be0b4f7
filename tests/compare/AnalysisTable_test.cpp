/*
 * Checks how a table name typed in a box becomes an owner and a table, and how that pair becomes
 * the statements that drop, create, index and comment an analysis table. The name is resolved
 * first and then checked, and the resolved pair is what the statement builder works from. Its
 * statements come singly, without a closing semicolon, and also as one script with semicolons and
 * commented-out lines. Expected texts are compared down to the blanks and CR LF, so a change of
 * layout in the builder shows up here.
 */
#include "compare/AnalysisTable.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace compare;

namespace {
// Reads the literal as UTF-8, which the Korean column remarks need; a Latin-1 reading would break
// each such letter into several characters.
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(AnalysisTable, NamesFromTheBox)
{
    const struct { const char* box; const char* owner; const char* table; bool accepted; } cases[] = {
        {" qxm$work ", "SCOTT", "QXM$WORK", true},
        {" tuner1.mywork ", "TUNER1", "MYWORK", true},
        {"own1 . work1", "OWN1", "WORK1", true},
        {"a.b.c", "A", "B.C", false},
        {".w", "", "W", false},
        {"scott.qxm$work;drop", "SCOTT", "QXM$WORK;DROP", false},
    };
    for (const auto& c : cases) {
        // Blanks go and letters become upper case, also around the dot, so "own1 . work1" gives
        // OWN1 and WORK1. Only the first dot divides, so "a.b.c" leaves B.C as the table. A box
        // without a dot takes the default owner, but ".w" has a dot and keeps an empty owner.
        const TableName t = resolveTableName(S(c.box), QStringLiteral("SCOTT"));
        EXPECT_EQ(t.owner, S(c.owner)) << c.box;
        EXPECT_EQ(t.table, S(c.table)) << c.box;
        // An accepted name gives an empty text. resolveTableName passes bad input on, such as
        // QXM$WORK;DROP, so the check has to run before a name goes into a statement.
        EXPECT_EQ(checkTableName(t).isEmpty(), c.accepted) << c.box;
    }
}

TEST(AnalysisTable, ColumnsInTableOrderAndTheUncommentedOnes)
{
    const QString list = analysisColumnList();
    EXPECT_TRUE(list.startsWith(QStringLiteral("PRJ_NM, BF_TASK, BF_EXEC, BF_TASK_GB, AF_TASK_GB, BF_SRC, AF_TASK, AF_EXEC, AF_SRC, ")));
    EXPECT_TRUE(list.endsWith(QStringLiteral(
        "EXEC_ID, EXEC_TYPE, EXEC_DESC, CREATED, SUBMIT_TYPE, TUNE_SQL_HTML")));
    QStringList uncommented;
    for (const AnalysisColumn& c : analysisColumns())
        if (!c.comment) uncommented << QLatin1String(c.name);
    // BF_SQL_HASH is in this list, which is why the statement test below expects no COMMENT for
    // it. A column that gains or loses its comment has to leave or enter the list here, in table
    // order.
    EXPECT_EQ(uncommented.join(QLatin1Char(' ')),
              QStringLiteral("BF_SRC BF_DBID BF_DBNAME BF_INSTNAME AF_DBID AF_DBNAME AF_INSTNAME BASE_SQL_ID BF_SQL_ID "
                             "AF_SQL_ID MODULE ACTION BIND_DATA BF_INTER_BYTES AF_INTER_BYTES BF_CELL_OFF_ELIG_BYTES "
                             "AF_CELL_OFF_ELIG_BYTES BF_OFF_RET_BYTES AF_OFF_RET_BYTES BF_SQL_HASH BF_PLAN_HASH2 "
                             "BF_EXPLAN_HASH CREATED"));
}

TEST(AnalysisTable, CreationTemplateLines)
{
    // An empty tablespace leaves the TABLESPACE line out. The @MKTAB@ mark stays in the template;
    // creationStatements has the real name in its place.
    const QString t = creationTemplate(QString());
    EXPECT_TRUE(t.startsWith(QStringLiteral("CREATE TABLE @MKTAB@  \r\n( \r\n"
                                            "   PRJ_NM                   VARCHAR2(200) NOT NULL,\r\n")));
    // The comma stands before the "--", as SQL would otherwise read it as part of the remark and
    // run this column into the next.
    EXPECT_TRUE(t.contains(S("   TUNE_DESC                CLOB,--VARCHAR2(4000), \r\n")));
    EXPECT_TRUE(t.contains(S("   APPLY_TYPE               VARCHAR2(45) DEFAULT 'N',-- 조치여부(Y/N) for WebUI \r\n")));
    EXPECT_TRUE(t.contains(S("   CREATED                  VARCHAR2(20) DEFAULT TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS'),\r\n")));
    // The last column takes no comma, and the line break after its remark is needed so that the
    // closing bracket is not commented out.
    EXPECT_TRUE(t.endsWith(S("   TUNE_SQL_HTML            CLOB--  for WebUI \r\n) \r\n")));
    // The template itself has no semicolon; the script puts one on its own line after the closing
    // bracket.
    EXPECT_FALSE(t.contains(QLatin1Char(';')));
    EXPECT_TRUE(creationTemplate(QStringLiteral("USERS")).endsWith(QStringLiteral(") \r\nTABLESPACE USERS\r\n")));
}

TEST(AnalysisTable, StatementsForTheResolvedName)
{
    const CreationStatements st = creationStatements({QStringLiteral("SCOTT"), QStringLiteral("QXM$WORK")}, QStringLiteral("SCOTT"), {});
    // PURGE sits behind a comment mark, so the drop runs without it.
    EXPECT_EQ(st.drop, QStringLiteral("DROP TABLE SCOTT.QXM$WORK -- PURGE\r\n"));
    // value() gives an empty string for a missing index, so a list that is too short fails the
    // comparison instead of ending the run.
    EXPECT_EQ(st.indexes.value(0), QStringLiteral("CREATE INDEX SCOTT.QXM$WORK_IDX1 ON SCOTT.QXM$WORK(BF_SQL_ID, AF_SQL_ID, BF_TASK, AF_TASK, BF_EXEC, AF_EXEC)"));
    EXPECT_EQ(st.indexes.value(1), QStringLiteral("CREATE INDEX SCOTT.QXM$WORK_IDX2 ON SCOTT.QXM$WORK(EXEC_ID)"));
    EXPECT_EQ(st.indexes.value(3), QStringLiteral("CREATE INDEX SCOTT.QXM$WORK_IDX4 ON SCOTT.QXM$WORK(AF_CAPTURE_ID)"));
    EXPECT_TRUE(st.create.startsWith(QStringLiteral("CREATE TABLE SCOTT.QXM$WORK  \r\n")));
    EXPECT_TRUE(st.create.endsWith(QStringLiteral(") \r\n")));

    // In the script both the drop and its semicolon are commented out, so this statement does not
    // run with the rest.
    EXPECT_TRUE(st.script.startsWith(QStringLiteral("-- DROP TABLE SCOTT.QXM$WORK -- PURGE\r\n--;\r\nCREATE TABLE SCOTT.QXM$WORK  \r\n")));
    EXPECT_TRUE(st.script.contains(QStringLiteral(") \r\n;\r\n \r\n------------------------- \r\n------ INDEX --------- \r\n"
                                                  "------------------------- \r\n\r\nCREATE INDEX SCOTT.QXM$WORK_IDX1 ON ")));
    EXPECT_TRUE(st.script.contains(QStringLiteral("CREATE INDEX SCOTT.QXM$WORK_IDX4 ON SCOTT.QXM$WORK(AF_CAPTURE_ID) ;\r\n \r\n")));
    EXPECT_TRUE(st.script.endsWith(QStringLiteral("-- RENAME QXM$WORK1 TO QXM$WORK;\r\n-- \r\n")));

    // The pieces checked here end without a semicolon and keep the line breaks in front of them,
    // so the first still holds the heading lines.
    const QStringList pieces = commentPieces(st.commentSection);
    EXPECT_TRUE(pieces.value(0).startsWith(QStringLiteral(" \r\n------------------------- \r\n------ comments --------- \r\n")));
    EXPECT_TRUE(pieces.value(0).endsWith(S("COMMENT ON TABLE SCOTT.QXM$WORK IS 'Compare Result + Tuning 관리 테이블'")));
    EXPECT_TRUE(pieces.contains(S("\r\nCOMMENT ON COLUMN SCOTT.QXM$WORK.BF_CNO IS 'AS-IS SQL Child Number'")));
    EXPECT_TRUE(pieces.contains(S("\r\nCOMMENT ON COLUMN SCOTT.QXM$WORK.BF_DBUSER IS 'AS-IS SQL 수행 DBUSER'")));
    EXPECT_TRUE(pieces.contains(S("\r\n \r\nCOMMENT ON COLUMN SCOTT.QXM$WORK.PRJ_NM IS '프로젝트명 :: 기본형태 = \"PRJ_(HOSTNAME)\"'")));
    // The leading dot and the IS limit the search to this column's own statement, so a longer name
    // that contains it does not match.
    for (const QString& p : pieces) EXPECT_FALSE(p.contains(QStringLiteral(".BF_SQL_HASH IS"))) << p.toStdString();
}

TEST(AnalysisTable, OtherOwnerKeepsTheCopyTemplateOnTheRepositoryOwner)
{
    const TableName t = resolveTableName(QStringLiteral(" tuner1.mywork "), QStringLiteral("SCOTT"));
    // The table goes under TUNER1, while the commented copy lines below name SCOTT, the second
    // argument. With a tablespace given, the index statement ends with it.
    const CreationStatements st = creationStatements(t, QStringLiteral("SCOTT"), QStringLiteral("USERS"));
    EXPECT_EQ(st.drop, QStringLiteral("DROP TABLE TUNER1.MYWORK -- PURGE\r\n"));
    EXPECT_EQ(st.indexes.value(1), QStringLiteral("CREATE INDEX TUNER1.MYWORK_IDX2 ON TUNER1.MYWORK(EXEC_ID) TABLESPACE USERS"));
    EXPECT_TRUE(st.script.contains(QStringLiteral("\r\n--INSERT INTO SCOTT.MYWORK T\r\n")));
    EXPECT_TRUE(st.script.contains(QStringLiteral("\r\n-- FROM SCOTT.QXM$WORK\r\n")));
    EXPECT_TRUE(st.script.contains(QStringLiteral("\r\n-- DROP TABLE SCOTT.QXM$WORK --PURGE\r\n")));
}
