/*
 * Builds the texts and makes the decisions behind SQL capture: list entries, help, sample scripts,
 * SQL statements, file names and input checks. Nothing is executed here; a query is returned as a
 * repo::Statement whose parameters follow the order of the question marks in its text, and a
 * generated script as a Script holding either text or an error. The functions keep no state
 * between calls and share only constants and small helpers. What ties them together is agreed
 * strings, such as list entries that other functions compare literally, and a few chains, such as
 * parseSourceTables supplying the table names for manualCaptureScript.
 */
#include "capture/frmCaptureLogic.h"

#include "capture/OnTheFly.h"
#include "repository/RepSchema.h"
#include "sqltext/SqlQuoted.h"

#include <QRegularExpression>

namespace capture {
namespace {

const QString CRLF = QStringLiteral("\r\n");

// Ends each line with CRLF, the last one included. Callers depend on that: sqlidListHelp and
// sourceView append further text directly, and withoutLastLine counts on the two extra characters
// after the final semicolon.
QString lines(const QStringList& ls)
{
    QString t;
    for (const QString& l : ls) t += l + CRLF;
    return t;
}

// Draws a divider of n dashes. From two dashes on, SQL reads the line as a comment, so a divider
// can stand inside a generated script without changing what it runs.
QString rule(int n, const QString& tail = {}) { return QString(n, u'-') + tail; }

db::Param text(const QString& name, const QString& v, qint64 size = 0)
{
    // Empty text is bound as a null QVariant. A condition such as PRJ_NM = ? then compares with
    // null and matches no row, which is also how Oracle treats an empty string.
    return db::Param{name, db::ParamType::Text, v.isEmpty() ? QVariant() : QVariant(v), size};
}

// Doubles single quotes so the value can stand inside an SQL literal: O'Neil becomes O''Neil. The
// surrounding quotes are not added here; the caller has to write them.
QString lit(const QString& v)
{
    QString t = v;
    return t.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString prjTable(const QString& owner) { return repo::qualified(owner, QLatin1String(repo::tab::PrjInfo)); }

// Turns the kind as shown on screen into the form the tables hold by removing each hyphen: AS-IS
// becomes ASIS and TO-BE becomes TOBE. A value that has no hyphen passes through unchanged, so
// applying it twice does no harm.
QString stored(const QString& shownKind)
{
    QString k = shownKind;
    return k.remove(QLatin1Char('-'));
}

// Replaces whole-word matches, any case, in code only: literals of every form, quoted names and
// comments keep their text.
QString replaceWord(const QString& textIn, const QString& from, const QString& to)
{
    QString out;
    out.reserve(textIn.size());
    const QStringView t(textIn);
    sqltext::forEachSqlPart(t, [&](qsizetype begin, qsizetype end, sqltext::SqlPart part) {
        // Everything that is not code is copied as it stands. A literal 'DBUSER' in a filter is
        // data to compare with, and changing it would change which rows the filter selects.
        if (part != sqltext::SqlPart::Code) {
            out += t.mid(begin, end - begin);
            return;
        }
        // A piece neither ends nor starts inside a name, so the words of the stretch are whole.
        for (qsizetype i = begin; i < end;) {
            // Blanks, operators and punctuation are copied one character at a time, which keeps
            // the spacing and line breaks of the filter as the user typed them.
            if (!sqltext::isSqlNameChar(t[i])) {
                out += t[i++];
                continue;
            }
            // Here i is the start of a word and j runs to one past its end, so the comparison sees
            // the complete word. With "dbuser" as the word to find, "mydbuser" is copied
            // unchanged.
            qsizetype j = i;
            while (j < end && sqltext::isSqlNameChar(t[j])) ++j;
            const QStringView word = t.mid(i, j - i);
            if (word.compare(from, Qt::CaseInsensitive) == 0) out += to;
            else out += word;
            // Continues behind the word just handled. The replacement text went to the output
            // only, so it is not scanned again and cannot be replaced a second time.
            i = j;
        }
    });
    return out;
}

} // namespace

// jobTemplateFor compares against these exact strings. A new entry needs a branch there as well,
// or it gets an empty template name.
QStringList dbTypes() { return {QStringLiteral("ORACLE"), QStringLiteral("TIBERO.V5SP1"), QStringLiteral("TIBERO.V6")}; }

// Both the order and the spelling matter. f_GetProfNm writes the position plus one into profile
// names, so moving an entry changes the names built for it, and captureTypeHelp looks the entries
// up by their full text.
QStringList captureTypes()
{
    return {QStringLiteral("CAPTURE_SQL"), QStringLiteral("UPDATE_STATS"), QStringLiteral("CAPTURE_SQL + UPDATE_STATS"),
            QStringLiteral("ON THE FLY")};
}

// The number at the start of each entry is its position plus one. The fourth differs in kind from
// the others: it logs the SQL without executing it, which is what debugLevelWarning tells the
// user.
QStringList debugLevels()
{
    return {QStringLiteral("1 : logging = just start/end."), QStringLiteral("2 : logging by execution step"),
            QStringLiteral("3 : logging = level2 + used sqltext"),
            QStringLiteral("4 : logging = level3 + no execution just logging.")};
}

QStringList grpSidItems()
{
    return {QStringLiteral("Use \"force_matching_signature\" 컬럼"), QStringLiteral("Use \"Regular Expression\" 함수"),
            QStringLiteral("사용 안함")};
}

// ---------------------------------------------------------------- samples

namespace {
// The title opens with dashes after one blank, so, like the dividers around it, it stays an SQL
// comment and the whole sample can be pasted into a query tool.
QStringList sampleHeader(const QString& pkg)
{
    return {QString(), rule(59), QStringLiteral(" -- Sample Usage. for ") + pkg + QStringLiteral(" Pkg."), rule(59), QString()};
}
}

// Assembles a script the user can edit and run, with the given owner put in front of the function
// and most tables. The owner is inserted as it comes, without a check or quoting, so it has to be
// a usable schema name already.
QString getPlanSample(const QString& o)
{
    QStringList l = sampleHeader(QStringLiteral("QXMF$GETPLAN"));
    // The script deletes the rows of the owner's plan_table$ and commits, so running it from the
    // top discards what that table held before.
    l << QStringLiteral("delete from ") + o + QStringLiteral(".plan_table$; ") << QStringLiteral("commit; ") << QStringLiteral(" ");
    l << QStringLiteral("--CREATE OR REPLACE FUNCTION ") + o + QStringLiteral(".QXMF$GETPLAN( ")
      << QStringLiteral("--            I_GB IN VARCHAR2 DEFAULT 'EXPLAN',  ")
      << QStringLiteral("--            I_USERNAME IN VARCHAR2 DEFAULT '',  ")
      << QStringLiteral("--            I_STAT_ID IN VARCHAR2 DEFAULT '',  ")
      << QStringLiteral("--            I_SQLID IN VARCHAR2 DEFAULT '',  ")
      << QStringLiteral("--            I_SQL IN CLOB DEFAULT '',  ")
      << QStringLiteral("--            I_OPTION1_YN IN VARCHAR2 DEFAULT 'TRUE', ")
      << QStringLiteral("--            I_PLANTAB IN VARCHAR2 DEFAULT 'SYS.PLAN_TABLE$',  ")
      << QStringLiteral("--            I_GATHER_TAB IN VARCHAR2 DEFAULT '',  ")
      << QStringLiteral("--            I_SIZE_MB1 IN NUMBER DEFAULT 1,  ")
      << QStringLiteral("--            I_SIZE_MB2 IN NUMBER DEFAULT 10, ")
      << QStringLiteral("--            I_ERROUT IN VARCHAR2 DEFAULT 'TRUE') ") << QStringLiteral(" ");
    l << QStringLiteral("delete from ") + o + QStringLiteral(".plan_table$; ") << QStringLiteral("commit; ") << QStringLiteral(" ")
      << QStringLiteral(" ");
    // The last fixed column, SQL_LEN, has no comma after it. Each optional call below brings its
    // own leading comma, so the select list stays valid whichever calls are switched on.
    l << QStringLiteral("-- for 10g이상 ") << QStringLiteral("SELECT  ")
      << QStringLiteral("    'GETPLAN SAMPLE', TO_CHAR(SYSDATE,'YYMMDD-HH24MISS') TIMESTAMP, ")
      << QStringLiteral("    SQL_ID, PLAN_HASH_VALUE, DBUSER, SQL_FULLTEXT, LENGTH(SQL_FULLTEXT) SQL_LEN ");

    // Two prefixes for an optional column: cm puts it behind a comment mark, on leaves it active.
    // Just one call below uses on, the last EXPLAN_TABLE one, so the sample computes a single plan
    // column until the user uncomments others.
    const QString cm = QStringLiteral("--    , ") + o;
    const QString on = QStringLiteral("    , ") + o;
    // These two calls are listed twice each, once reading from 'V$' and once with that argument
    // exchanged for the 'QXMTEST.TMP$' literal. The exchange is made on a copy because
    // QString::replace edits the string in place.
    const QString runPlan = QStringLiteral(".QXMF$GETPLAN('RUN_PLAN', NULL, 'V$', SQL_ID, NULL, 'FALSE', NULL, NULL, 1,NULL,'TRUE') RUN_PLAN ");
    const QString runHash = QStringLiteral(".QXMF$GETPLAN('RUN_PLAN_HASH', NULL, 'V$', SQL_ID, NULL, 'FALSE', NULL, NULL, 1,NULL,'TRUE') RUN_PLAN_HASH ");
    const QString tmp = QStringLiteral("'QXMTEST.TMP$'");
    struct Group { QString title; QStringList calls; };
    const QList<Group> groups = {
        {QStringLiteral("---- for OBJ_LIST * "),
         {cm + QStringLiteral(".QXMF$GETPLAN('OBJ_LIST', PARSING_SCHEMA_NAME, NULL, NULL, NULL, NULL, SQL_FULLTEXT,  'TRUE', 'SYS.PLAN_TABLE$', NULL, NULL,NULL,'TRUE') OBJ_LIST "),
          cm + QStringLiteral(".QXMF$GETPLAN('OBJ_LIST_RUN', NULL, NULL, SQL_ID, NULL, 'TRUE', 'V$SQL_PLAN', NULL, NULL,NULL,'TRUE') OBJ_LIST_RUN ")}},
        {QStringLiteral("---- for SQL Runtime Plan "),
         {cm + runPlan, cm + QString(runPlan).replace(QLatin1String("'V$'"), tmp), cm + runHash,
          cm + QString(runHash).replace(QLatin1String("'V$'"), tmp)}},
        {QStringLiteral("---- for SQL Explain Plan "),
         {cm + QStringLiteral(".QXMF$GETPLAN('EXPLAN', PARSING_SCHEMA_NAME, NULL, SQL_ID, SQL_FULLTEXT, NULL, 'SYS.PLAN_TABLE$', NULL, NULL, NULL, 'TRUE') PLAN_TEXT   "),
          cm + QStringLiteral(".QXMF$GETPLAN('EXPLAN_HASH', PARSING_SCHEMA_NAME, NULL, SQL_ID, SQL_FULLTEXT, NULL, 'SYS.PLAN_TABLE$', NULL, NULL, NULL, 'TRUE')  PLAN_HASH  "),
          cm + QStringLiteral(".QXMF$GETPLAN('EXPLAN_TABLE', PARSING_SCHEMA_NAME, NULL, SQL_ID, SQL_FULLTEXT, NULL, '") + o
              + QStringLiteral(".PLAN_TABLE$', NULL, NULL, NULL, 'TRUE') PLAN_TABLE  "),
          cm + QStringLiteral(".QXMF$GETPLAN('EXPLAN_TABLE', DBUSER, NULL, NULL, SQL_FULLTEXT, NULL, '") + o
              + QStringLiteral(".PLAN_TABLE$', NULL, NULL, NULL, 'TRUE') PLAN_TABLE  "),
          on + QStringLiteral(".qxmf$getplan('EXPLAN_TABLE', dbuser, sql_id, null, nvl(sql_fulltext, (select sql_fulltext from ") + o
              + QStringLiteral(".qxm$sql t where t.sql_id = s.sql_id and rownum <= 1)), null, 'sys.plan_table$', null, null, null, 'true') plan_table ")}},
        {QStringLiteral("---- for ACCESS * "),
         {cm + QStringLiteral(".QXMF$GETPLAN('ACCESS_PATH', PARSING_SCHEMA_NAME, NULL, SQL_ID, SQL_FULLTEXT, NULL, 'SYS.PLAN_TABLE$', NULL, 1, 1, 'TRUE') ACCESS_PATH "),
          cm + QStringLiteral(".QXMF$GETPLAN('ACCESS_TABLE', PARSING_SCHEMA_NAME, NULL, SQL_ID, SQL_FULLTEXT, NULL, 'SYS.PLAN_TABLE$', '") + o
              + QStringLiteral(".PLAN_TABLE$', 1, 1, 'TRUE') ACCESS_TABLE "),
          cm + QStringLiteral(".QXMF$GETPLAN('ACCESS_PLAN_TABLE', PARSING_SCHEMA_NAME, NULL, SQL_ID, SQL_FULLTEXT, NULL, 'SYS.PLAN_TABLE$', NULL, NULL, NULL, 'TRUE') ACCESS_PLAN_TABLE ")}},
        {QStringLiteral("-- for SQL_TEXT "),
         {cm + QStringLiteral(".QXMF$GETPLAN('SQL_TEXT', NULL, NULL, SQL_ID, NULL,  NULL, NULL, NULL, NULL,NULL,'TRUE') SQL_TEXT ")}}};
    // Writes each group as a spacer line, a divider, its title, another divider and then its
    // calls. The titles begin with dashes, so apart from the calls nothing here reaches the SQL
    // parser.
    for (int i = 0; i < groups.size(); ++i) {
        l << ((i == 0 || i == 3) ? QStringLiteral("     ") : QStringLiteral(" "));
        l << rule(41, QStringLiteral(" ")) << groups[i].title << rule(41, QStringLiteral(" "));
        l << groups[i].calls;
    }
    l << QStringLiteral("FROM QXM$SQL S ") << QStringLiteral("WHERE 1 = 1 ") << QStringLiteral("  AND EXECUTIONS > 0 ")
      << QStringLiteral("  AND ROWNUM <=3 ") << QStringLiteral("; ");
    l << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral("rollback; ")
      << QStringLiteral("select * from ") + o + QStringLiteral(".plan_table$; ")
      << QStringLiteral("select * from qxm$sql_plan where rownum <= 10; ") << QStringLiteral(" ") << QStringLiteral(" ")
      << QStringLiteral(" ");
    // The closing insert copies plan_table$ into qxm$sql_plan with made-up identifying values that
    // the user replaces. COMMIT and ROLLBACK are both left commented out, so ending the
    // transaction is the user's decision.
    l << QStringLiteral("insert into ") + o + QStringLiteral(".qxm$sql_plan ")
      << QStringLiteral("(PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, SRC_GB, PLAN_GB, TIMESTAMP,  ")
      << QStringLiteral(" DBID, INSTID, INSTNAME,  ") << QStringLiteral(" SQL_ID, BF_SQL_ID, BF_PLAN_HASH_VALUE, ")
      << QStringLiteral(" ID, PARENT_ID, OPERATION, OPTIONS, OBJECT_NODE, OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, --OBJECT#,  ")
      << QStringLiteral(" SEARCH_COLUMNS, DEPTH, COST, CARDINALITY, BYTES, OTHER_TAG, PARTITION_START, PARTITION_STOP, OTHER) ")
      << QStringLiteral("select  ")
      << QStringLiteral("    'PRJ_SAMPLE' PRJ_NM, 'PRJ_SAMPLE' TASK_NM, 'TOBE' TASK_GB, 'PRJ_SAMPLE' EXEC_NM, 'AWR' SRC_GB, 'EXPLAIN' PLAN_GB,  ")
      << QStringLiteral("    TIMESTAMP, 1234567890 DBID, 1 INSTID, 'ORCL1' INSTNAME,  ")
      << QStringLiteral("    '0a1b2c3d4e5f6' SQL_ID, '0a1b2c3d4e5f6' BF_SQL_ID, '1234567890' BF_PLAN_HASH_VALUE,  ")
      << QStringLiteral("    ID, PARENT_ID, OPERATION, OPTIONS, OBJECT_NODE, OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, --OBJECT#,  ")
      << QStringLiteral("    SEARCH_COLUMNS, DEPTH, COST, CARDINALITY, BYTES, OTHER_TAG, PARTITION_START, PARTITION_STOP, OTHER ")
      << QStringLiteral("from ") + o + QStringLiteral(".plan_table$ ") << QStringLiteral("; ") << QStringLiteral(" ")
      << QStringLiteral("--COMMIT; ") << QStringLiteral("--ROLLBACK;");
    return lines(l);
}

// Produces three sample queries, reading from QXM$SQL, QXM$SQL_RUN and V$SQL in turn, followed by
// help text written as SQL comments. As in getPlanSample, the owner is inserted unchecked.
QString getProfSample(const QString& o)
{
    QStringList l = sampleHeader(QStringLiteral("QXMF$GETPROF"));
    l << QStringLiteral("--ALTER SESSION SET CURRENT_SCHEMA = SYSTEM; ");
    // The opening of a query, used by all three. Its last two entries are comment lines listing
    // the run types and the argument order of QXMF$GETPROF, so they appear directly above the
    // calls they explain.
    const QStringList head = {
        QStringLiteral("SELECT "), QStringLiteral("    SQL_ID, PLAN_HASH_VALUE, "),
        QStringLiteral("    -- I_RUN_TYPE : PLSQL_PROFILE_QXM / PLSQL_PATCH_QXM / PROFILE_TEXT_QXM ,  PLSQL_PROFILE / PLSQL_PATCH / PROFILE_TEXT"),
        QStringLiteral("    --                    I_RUN_TYPE     ,I_PRJNM, I_TASK_GB, SQL_ID,  PLAN_HASH_VALUE,   CAPTURE_ID, SQL_TEXT, I_PROFILE_CATEGORY, I_USE_EXPLAIN_PLAN, I_EXPLAIN_PLAN_SCHEMA, -- I_PLAN_TAB, I_OWNER")};
    // Adds the owner as the last argument and leaves its literal open after the name. Each tail
    // must therefore begin with a quote and a closing parenthesis: owner QXM01 with tail "') A, "
    // ends the call as , 'QXM01') A, and a tail lacking them breaks the query.
    const auto call = [&](const QString& args, const QString& tail) {
        return QStringLiteral("    ") + o + QStringLiteral(".QXMF$GETPROF(") + args + QStringLiteral(", '") + o + tail;
    };
    l << head << QStringLiteral("    SQL_ID, PLAN_HASH_VALUE, ");
    l << call(QStringLiteral("'PLSQL_PROFILE_QXM', PRJ_NM, TASK_GB, SQL_ID, PLAN_HASH_VALUE, CAPTURE_ID, SQL_FULLTEXT, DBUSER, 'N', DBUSER, 'SYS.PLAN_TABLE$', 'SYSTEM'"),
              QStringLiteral("') USE_CATEGORY_NAME, "))
      << call(QStringLiteral("'PLSQL_PROFILE_QXM', PRJ_NM, TASK_GB, SQL_ID, PLAN_HASH_VALUE, CAPTURE_ID, SQL_FULLTEXT, 'DEFAULT', 'N', DBUSER, 'SYS.PLAN_TABLE$', 'SYSTEM'"),
              QStringLiteral("') USE_DEFAULT_CATEGORY "));
    // This column carries its comma in front because the call before it ends without one.
    l << QStringLiteral("    , CHR(13)||'/'||CHR(13)   -- 오렌지에서 수행한 결과를 일괄로 읽어서 한번에 수행하기 위해서는 DECLARE 사이에 '/'를 넣어줘야 함. ")
      << QStringLiteral("FROM ") + o + QStringLiteral(".QXM$SQL ") << QStringLiteral("WHERE 1 = 1 ")
      << QStringLiteral("--  AND SQL_ID = '0a1b2c3d4e5f6' AND PLAN_HASH_VALUE = 1234567890 ") << QStringLiteral("  AND ROWNUM <= 5 ")
      << QStringLiteral("; ") << QStringLiteral(" ") << QStringLiteral(" ");
    l << head;
    // A tail ends in a comma only if another column follows. The third call comes directly before
    // FROM, so its tail has none; calls that are added or moved need the same care.
    l << call(QStringLiteral("'PLSQL_PROFILE_QXM', 'TEST', TASK_GB, BF_SQL_ID, BF_PLAN_HASH_VALUE, CAPTURE_ID, '', BF_DBUSER, 'Y', DBUSER, '', ''"),
              QStringLiteral("') USE_CATEGORY_NAME, "))
      << call(QStringLiteral("'PLSQL_PROFILE_QXM', 'TEST', TASK_GB, BF_SQL_ID, BF_PLAN_HASH_VALUE, CAPTURE_ID, '', 'DEFAULT', 'Y', DBUSER, '', ''"),
              QStringLiteral("') USE_DEFAULT_CATEGORY, "))
      << call(QStringLiteral("'PLSQL_PATCH', 'V$SQL', 'V$SQL_PLAN', SQL_ID, PLAN_HASH_VALUE, CAPTURE_ID, SQL_FULLTEXT, DBUSER, 'N', DBUSER, 'SYS.PLAN_TABLE$', 'SYSTEM'"),
              QStringLiteral("') "));
    l << QStringLiteral("FROM ") + o + QStringLiteral(".QXM$SQL_RUN ") << QStringLiteral("WHERE ROWNUM <= 5") << QStringLiteral("; ")
      << QStringLiteral(" ") << QStringLiteral(" ");
    l << head;
    l << call(QStringLiteral("'PLSQL_PROFILE', 'V$SQL', 'V$SQL_PLAN', SQL_ID, PLAN_HASH_VALUE, '', '', PARSING_SCHEMA_NAME, 'Y', PARSING_SCHEMA_NAME, '', ''"),
              QStringLiteral("') USE_CATEGORY_NAME, "))
      << call(QStringLiteral("'PLSQL_PROFILE', 'V$SQL', 'V$SQL_PLAN', SQL_ID, PLAN_HASH_VALUE, '', '', 'DEFAULT', 'Y', PARSING_SCHEMA_NAME, '', ''"),
              QStringLiteral("') USE_DEFAULT_CATEGORY"));
    l << QStringLiteral("FROM V$SQL ") << QStringLiteral("WHERE ROWNUM <= 5") << QStringLiteral("; ") << QStringLiteral(" ") << QString();
    l << rule(64, QStringLiteral(" ")) << QStringLiteral("-- HELP -- ") << rule(64, QStringLiteral(" ")) << QStringLiteral(" ")
      << QStringLiteral("-- RUN_TYPE = PLSQL_PROFILE_QXM / PLSQL_PATCH_QXM / PROFILE_TEXT_QXM은 ")
      << QStringLiteral("-- QXM$ 테이블에서 추출하는 방식이다. 따라서, I_PRJ_NM, I_TASK_GB이나 I_CAPTURE_ID를 인자로 가진다. ")
      << QStringLiteral("-- PROFILE 내용은 QXM$SQL_PLAN의 OTHER_XML 컬럼에서 가져와 파싱한다.  ")
      << QStringLiteral("-- 이때 조건은 TASK_GB(I_TASK_GB)과 SQL_ID(I_SQL_ID), PLAN_HASH_VALUE(I_PHV) 또는 TASK_GB(I_TASK_GB)과 I_CAPTURE_ID이다. ")
      << QStringLiteral(" ") << QStringLiteral("-- RUN_TYPE = PLSQL_PROFILE / PLSQL_PATCH / PROFILE_TEXT은 ")
      << QStringLiteral("-- 일반 테이블(V$등)에서 추출하는 방식이다.  ")
      << QStringLiteral("-- 따라서, I_PRJ_NM, I_TASK_GB인자에는 각각 SQL(예:V$SQL)과 PLAN(예:V$SQL_PLAN) 테이블을 지정해준다. ")
      << QStringLiteral("-- PROFILE 내용은 I_TASK_GB인자에서 지정한 PLAN 테이블의 OTHER_XML 컬럼에서 가져와 파싱한다.  ")
      << QStringLiteral("-- 이때 조건은  SQL_ID(I_SQL_ID), PLAN_HASH_VALUE(I_PHV)이다. ") << QStringLiteral("-- ")
      << QStringLiteral("-- 필요에 따라 SELECT GRANT와 세션에서 CURRENT_SCHEMA 설정을 해줘야 한다. ") << QStringLiteral(" ")
      << QStringLiteral("-- ALTER SESSION SET CURRENT_SCHEMA = SYSTEM; ")
      << QStringLiteral("-- RUN_TYPE :: PLSQL_PROFILE / PLSQL_PATCH / PROFILE_TEXT ") << QStringLiteral(" ")
      << QStringLiteral("-- GRANT SELECT ON SYS.V_$SQL TO QXM01,SYSTEM; ")
      << QStringLiteral("-- GRANT SELECT ON SYS.V_$SQL_PLAN TO QXM01,SYSTEM; ") << QStringLiteral(" ")
      << QStringLiteral("-- EXPLAIN PLAN의 경우는 I_PLAN_TAB에서 지정된 PLAN TABLE을 이용하고, 내부적으로 STATEMENT_ID를 조건으로 사용한다. ")
      << QStringLiteral(" ")
      << QStringLiteral("-- I_REP_USER는 QXM$ 테이블의 OWNER인 DB USER명을 지정한다. 지정하지 않고, 다른 유저에서 수행시")
      << QStringLiteral("-- \"ORA-00942: 테이블 또는 뷰가 존재하지 않습니다\"  에러가 발생한다.") << QStringLiteral(" ") << rule(64);
    return lines(l);
}

// ---------------------------------------------------------------- window

std::optional<QString> captureTypeHelp(const QString& type)
{
    // The comparison is exact, so the text must be an entry of captureTypes. "ON THE FLY" and
    // unknown texts give nullopt, which lets the caller tell "no help for this type" from an empty
    // help text.
    const QString cap = QStringLiteral(" * CAPTURE_SQL :: ASIS/TOBE 'SQL INFO + SQL EXECUTION STATS' CAPTURE.");
    const QString upd = QStringLiteral(" * UPDATE_STATS :: UPDATE SQL EXECUTION STATS. (Only From REAL V$ VIEW).");
    if (type == QLatin1String("CAPTURE_SQL")) return CRLF + cap;
    if (type == QLatin1String("UPDATE_STATS")) return CRLF + upd;
    if (type == QLatin1String("CAPTURE_SQL + UPDATE_STATS")) return CRLF + cap + CRLF + upd;
    return std::nullopt;
}

// The caller says whether the item is the fourth level; it is not worked out from the text. Only
// then is the warning appended, separated from the item by a blank line.
QString debugLevelHelp(const QString& item, bool fourth)
{
    QString t = CRLF + QStringLiteral(" ") + item;
    if (fourth) t += CRLF + CRLF + debugLevelWarning();
    return t;
}

QString debugLevelWarning()
{
    return QStringLiteral("*  이 로깅레벨에서는 실제 수집 실행은 되지 않고, ") + CRLF
           + QStringLiteral("   수집 관련 SQL만 qxm$log 테이블에 로깅됩니다!!");
}

// Matches by prefix and by case, so a value with a version behind the name is still recognised.
// Text with neither prefix, empty text included, gives -1, the usual Qt index for no selection.
int dbTypeIndexFor(const QString& v)
{
    if (v.startsWith(QLatin1String("ORACLE"))) return 0;
    if (v.startsWith(QLatin1String("TIBERO"))) return 1;
    return -1;
}

// ---------------------------------------------------------------- options

QString rewriteParsingUser(const QString& filter, bool toAwr)
{
    // The user column is called parsing_schema_name on one side and dbuser on the other. Going to
    // AWR, "PARSING_SCHEMA_NAME = 'DBUSER'" becomes "dbuser = 'DBUSER'": the name is found in any
    // case and written in lower case, while the literal stays. The two directions do not undo each
    // other for a filter that uses both names, since after one pass they are the same word.
    return toAwr ? replaceWord(filter, QStringLiteral("parsing_schema_name"), QStringLiteral("dbuser"))
                 : replaceWord(filter, QStringLiteral("dbuser"), QStringLiteral("parsing_schema_name"));
}

// The dashes turn the tooltip into an SQL comment, but only up to its first line break. The text
// itself follows after a blank line, unchanged.
QString sqlidConHelp(const QString& tooltip, const QString& text)
{
    return QStringLiteral("--") + tooltip + CRLF + CRLF + text + CRLF;
}

// Listed as SQL info, bind, plan, the order parseSourceTables expects. With two commas and three
// names, this default passes that function's checks as it is.
QString defaultSrcTabs() { return QStringLiteral("V$SQL,V$SQL_BIND_CAPTURE,V$SQL_PLAN_STATISTICS_ALL"); }

// ---------------------------------------------------------------- workload

repo::Statement tasksOfProject(const QString& owner, const QString& project)
{
    // DISTINCT folds rows that differ only in other columns, such as several executions of one
    // task, into one entry. Unlike tasksOfKind this query sets no order, so callers cannot rely on
    // one.
    return {QStringLiteral("SELECT DISTINCT TASK_NM, TASK_GB FROM ") + prjTable(owner) + QStringLiteral(" T WHERE PRJ_NM = ? "),
            {text(QStringLiteral("PRJ_NM"), project)}};
}

repo::Statement tasksOfKind(const QString& owner, const QString& project, const QString& kind)
{
    // The kind goes through stored(), because the table is compared with the form without a
    // hyphen: a shown "AS-IS" has to be bound as "ASIS" to find anything.
    return {QStringLiteral("SELECT DISTINCT TASK_NM, TASK_GB FROM ") + prjTable(owner)
                + QStringLiteral(" T WHERE PRJ_NM = ? AND TASK_GB = ? ORDER BY 1, 2"),
            {text(QStringLiteral("PRJ_NM"), project), text(QStringLiteral("TASK_GB"), stored(kind))}};
}

repo::Statement executionsOfTask(const QString& owner, const QString& project, const QString& task, const QString& kind)
{
    // The three parameters are bound by position, so their order has to follow the question marks:
    // project, task, kind. Changing the WHERE clause means changing this list with it.
    return {QStringLiteral("SELECT DISTINCT EXEC_NM FROM ") + prjTable(owner)
                + QStringLiteral(" T WHERE PRJ_NM = ? AND TASK_NM = ? AND TASK_GB = ? ORDER BY 1"),
            {text(QStringLiteral("PRJ_NM"), project), text(QStringLiteral("TASK_NM"), task),
             text(QStringLiteral("TASK_GB"), stored(kind))}};
}

repo::Statement firstExecutionProbe(const QString& owner, const QString& project, const QString& task)
{
    // COUNT(*) returns one row even if nothing matches, so the answer is the number in it and not
    // the presence of a row. The kind is fixed to ASIS in the text, which leaves two parameters.
    return {QStringLiteral("SELECT COUNT(*) FROM ") + prjTable(owner)
                + QStringLiteral(" T WHERE PRJ_NM = ? AND TASK_NM = ? AND TASK_GB = 'ASIS'"),
            {text(QStringLiteral("PRJ_NM"), project), text(QStringLiteral("TASK_NM"), task)}};
}

int instanceEntry(const QString& n)
{
    // Maps instance numbers 1 to 8 to the indexes 0 to 7. " 3 " is trimmed and gives 2, while "0",
    // "9", an empty text and "abc" all give -1. The ok flag is needed to tell text that fails to
    // parse from a real number.
    bool ok = false;
    const int v = n.trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 8 ? v - 1 : -1;
}

AddPrompt addPrompt(const QString& kind, const QString& taskText, const QString& execText, const QString& stamp)
{
    // Any kind other than the exact text "TASK" is treated as an execution, so there is no error
    // result for an unknown kind.
    if (kind == QLatin1String("TASK"))
        return {QStringLiteral("추가할 \"AS-IS 작업명\"을 입력하십시오."), QStringLiteral("Add a \"ASIS TASK NAME\""), taskText,
                QStringLiteral("작업")};
    // An empty or blank execution name is replaced by a date taken from the stamp. This needs a
    // stamp that starts with yymmdd: "240315-101500" gives "20240315". A name already typed is
    // proposed again as it is.
    return {QStringLiteral("추가할 \"AS-IS 수행명\"을 입력하십시오."), QStringLiteral("Add a \"ASIS EXECUTION NAME\""),
            execText.trimmed().isEmpty() ? QStringLiteral("20") + stamp.left(6) : execText, QStringLiteral("수행")};
}

// The kind is written as ASIS regardless of input, in line with addPrompt, whose two questions ask
// only for AS-IS names.
QString addConfirmText(const QString& project, const QString& task, const QString& execution)
{
    return lines({QStringLiteral("다음 내용으로 항목을 추가하시겠습니까?"), rule(44), QString(),
                  QStringLiteral("PROJECT 명 : ") + project, QStringLiteral("작업(TASK) 명 : ") + task,
                  QStringLiteral("작업(TASK) 구분 : ASIS"), QStringLiteral("수행 (EXECUTION) 명 : ") + execution});
}

// ---------------------------------------------------------------- profiles

QString f_GetProfNm(const ProfNameInput& in)
{
    // One empty part is enough to give an empty name, so the caller gets either a complete name or
    // none. Blanks are not trimmed here and count as content.
    if (in.capType.isEmpty() || in.project.isEmpty() || in.taskGb.isEmpty() || in.task.isEmpty() || in.src.isEmpty())
        return {};
    // Index 0, project P1, kind AS-IS, task T1 and source REAL give "1::P1::ASIS::T1::REAL". Parts
    // are not escaped, so a part that itself contains "::" makes the name ambiguous to split.
    return QStringList{QString::number(in.capTypeIndex + 1), in.project, stored(in.taskGb), in.task, in.src}.join(QStringLiteral("::"));
}

namespace {
// The comparison is case-sensitive and looks only at the start of the name, so a control takes
// part in automatic profiles simply by how it is named. Renaming one can silently take it out.
bool hasKindPrefix(const QString& n, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (n.startsWith(QLatin1String(p))) return true;
    return false;
}
// Controls left out of both writing and restoring, matched by full name. Among them are cbPrjNmR,
// cbTaskGBR and cbTaskNmR, which f_InitPartErr reports for project, kind and task; those values
// are already part of the name f_GetProfNm builds.
const QStringList kNameParts = {QStringLiteral("txtOut"), QStringLiteral("txtDoId"), QStringLiteral("txtFilter1"),
                                QStringLiteral("txtCnR1"), QStringLiteral("txtProfNm"), QStringLiteral("optSrc"),
                                QStringLiteral("cbSrcTP"), QStringLiteral("cbPrjNmR"), QStringLiteral("cbTaskGBR"),
                                QStringLiteral("cbTaskNmR")};
}

// Decides by control name whether a value goes into an automatic profile. Names containing PWD in
// capitals are refused even when the prefix fits, so "txtRepPWD" is not written while
// "txtRepOwner" is.
bool autoProfileWrites(const QString& n)
{
    if (!hasKindPrefix(n, {"txt", "chk", "cb", "opt", "dp"})) return false;
    if (n.contains(QLatin1String("PWD"))) return false;
    return !kNameParts.contains(n) && n != QLatin1String("chkSO");
}

// Accepts fewer prefixes than autoProfileWrites: "opt" is absent, and of the "dp" names only those
// starting with "dpFr" pass. A value can therefore be present in a profile and still be left alone
// on loading. Keep the PWD rule the same in both functions.
bool autoProfileRestores(const QString& n)
{
    if (!hasKindPrefix(n, {"txt", "chk", "cb", "dpFr"})) return false;
    if (n.contains(QLatin1String("PWD"))) return false;
    return !kNameParts.contains(n);
}

namespace {
// Takes the text by value because QString::remove edits in place; the caller's string stays as it
// was. Every occurrence is removed, not just one at the end.
QString removeNoCase(QString t, const QString& what)
{
    return t.remove(what, Qt::CaseInsensitive);
}
}

// Proposes a name without the full-profile mark, so the user does not have to edit it out:
// "Nightly.[FULL]" becomes "Nightly". With no current profile the proposal is "Default".
QString fullProfileProposal(const QString& capProfNm)
{
    const QString n = capProfNm.isEmpty() ? QStringLiteral("Default") : capProfNm;
    return removeNoCase(n, QStringLiteral(".[FULL]")).trimmed();
}

// Reduces what the user typed to the bare name, whether or not the extension or mark was included:
// "Nightly.[full].prof" and " Nightly " both give "Nightly". An answer made of nothing else comes
// back empty.
QString fullProfileName(const QString& answer)
{
    return removeNoCase(removeNoCase(answer, QStringLiteral(".prof")), QStringLiteral(".[FULL]")).trimmed();
}

// Unlike fullProfileName this leaves a ".[FULL]" mark in the name, so "Nightly.[FULL].prof" keeps
// it and loses only the extension.
QString partialProfileName(const QString& answer) { return removeNoCase(answer, QStringLiteral(".prof")).trimmed(); }

// ---------------------------------------------------------------- condition texts

std::optional<CondKind> condKind(const QString& code)
{
    // These codes are compared exactly. They are not the keys used in the table: there the filter
    // is stored as FILTER1, see gb3.
    if (code == QLatin1String("DO_ID")) return CondKind::DoId;
    if (code == QLatin1String("FILTER")) return CondKind::Filter;
    return std::nullopt;
}

// The source matters only for filters, which have one default file per source: "AWR" gives
// "2.Capture/2.Filter Condition.AWR.Default.SQL" and an empty source falls back to REAL. The DO_ID
// file is the same for all sources.
QString defaultFileName(CondKind k, const QString& src)
{
    if (k == CondKind::DoId) return QStringLiteral("2.Capture/1.Do_id.Default.SQL");
    return QStringLiteral("2.Capture/2.Filter Condition.") + (src.isEmpty() ? QStringLiteral("REAL") : src)
           + QStringLiteral(".Default.SQL");
}

QString notInFileName() { return QStringLiteral("2.Capture/3.NOTIN_SQL.SQL"); }

QString notInClause(const QString& notInText)
{
    // One SQL_ID a line, whatever the line ends; each goes in as a literal. The lines are split by
    // character, so text that is not valid UTF-16 (a file read in the wrong encoding) still splits.
    QStringList pieces;
    // Start marks the first character of the current line. For "a1\r\n\r\nb2" the pieces are "a1",
    // an empty one and "b2"; the empty piece is dropped further down.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= notInText.size(); ++i) {
        // The loop runs one step past the last character, so the end of the text closes a line
        // too. Without that step, a final SQL_ID with no line break behind it would be lost.
        if (i < notInText.size() && notInText[i] != u'\r' && notInText[i] != u'\n') continue;
        pieces << notInText.mid(start, i - start);
        // Steps over the LF of a CRLF pair so that the pair counts as one line end. A lone CR or a
        // lone LF also ends a line.
        if (i + 1 < notInText.size() && notInText[i] == u'\r' && notInText[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    QString acc;
    for (const QString& piece : pieces) {
        const QString p = piece.trimmed();
        // Skips blank lines and lines that start with "SQL" in any case, such as a column heading
        // SQL_ID copied along with a query result.
        if (p.isEmpty() || p.toUpper().startsWith(QLatin1String("SQL"))) continue;
        acc += QLatin1Char('\'') + lit(p) + QStringLiteral("',");
    }
    // With no usable line there must be no clause at all, since "not in ()" is not valid SQL.
    // Otherwise the comma after the last literal is cut off below.
    if (acc.isEmpty()) return {};
    acc.chop(1);
    // The clause opens with "and", so it can only follow an existing condition. Lines a1 and b2
    // give: and sql_id not in ('a1','b2').
    return QStringLiteral("     and sql_id not in (") + acc + QStringLiteral(")") + CRLF;
}

// The list is placed on a line of its own after a blank line, so a comment at the end of the
// filter text cannot swallow it. With an empty list only the two line breaks are added.
QString filterWithNotIn(const QString& filterText, const QString& notInText)
{
    return filterText + CRLF + CRLF + notInClause(notInText);
}

QString defaultLoadedStatus(const QString& code)
{
    return QStringLiteral("파일에서 \"") + code + QStringLiteral("\" 내용을 가져왔습니다.");
}

namespace {
// The key under which a condition is stored. readCondition and saveCondition must use the same
// one, or saved texts are no longer found; note that the filter's key is FILTER1 and not the
// FILTER that condKind accepts.
QString gb3(CondKind k) { return k == CondKind::DoId ? QStringLiteral("DO_ID") : QStringLiteral("FILTER1"); }
QString contents(const QString& owner) { return owner + QStringLiteral(".qxm$contents t "); }
}

repo::Statement readCondition(const QString& owner, CondKind k, const QString& project, const QString& task,
                              const QString& execution)
{
    // The task and execution lines are commented out inside the SQL, so only the project and the
    // kind select the row, and the project is the only parameter. The rownum limit keeps the
    // result to one row at most.
    return {lines({QStringLiteral("select content1 "), QStringLiteral("from ") + contents(owner),
                   QStringLiteral("where t.prj_nm = ?"),
                   QStringLiteral("--  and t.task_nm = '") + lit(task) + QStringLiteral("'"),
                   QStringLiteral("--  and t.exec_nm = '") + lit(execution) + QStringLiteral("'"),
                   QStringLiteral("  and t.gb1 = 'CONDITION'"), QStringLiteral("  and t.gb2 = 'CAPTURE'"),
                   QStringLiteral("  and t.gb3 = '") + gb3(k) + QStringLiteral("'"), QStringLiteral("  and rownum <= 1")}),
            {text(QStringLiteral("PRJ_NM"), project)}};
}

repo::Statement saveCondition(const QString& owner, CondKind k, const QString& project, const QString& task,
                              const QString& execution, const QString& body)
{
    const QString cmt = k == CondKind::DoId ? QStringLiteral("do_id sql") : QStringLiteral("filter condition");
    // The body is bound as long text and does not go through text(), so an empty body is not
    // swapped for a null QVariant. The same parameter object serves both branches of the merge.
    const db::Param content{QStringLiteral("CONTENT1"), db::ParamType::LongText, QVariant(body), 0};
    // DUAL supplies exactly one source row, so the merge takes either the update or the insert
    // branch in a single statement. As in readCondition, task and execution are commented out: a
    // project has one text per kind, and saving from another task replaces it. The four parameters
    // follow the question marks: project in the match, body in the update, then project and body
    // in the insert. An update leaves cmt as it was.
    return {lines({QStringLiteral("merge into ") + contents(owner), QStringLiteral("using dual "),
                   QStringLiteral("on ( 1 = 1 "), QStringLiteral("  and t.prj_nm = ?"),
                   QStringLiteral("--  and t.task_nm = '") + lit(task) + QStringLiteral("'"),
                   QStringLiteral("--  and t.exec_nm = '") + lit(execution) + QStringLiteral("'"),
                   QStringLiteral("  and t.gb1 = 'CONDITION'"), QStringLiteral("  and t.gb2 = 'CAPTURE'"),
                   QStringLiteral("  and t.gb3 = '") + gb3(k) + QStringLiteral("')"), QStringLiteral("when matched then"),
                   QStringLiteral("update "), QStringLiteral("set content1 = ?,"),
                   QStringLiteral("  created = to_char(sysdate, 'yymmdd-hh24miss')"), QStringLiteral("when not matched then"),
                   QStringLiteral("insert (prj_nm, gb1, gb2, gb3, content1, cmt, created)"),
                   QStringLiteral("values (?, 'CONDITION', 'CAPTURE', '") + gb3(k) + QStringLiteral("', ?, '") + cmt
                       + QStringLiteral("', to_char(sysdate, 'yymmdd-hh24miss'))")}),
            {text(QStringLiteral("PRJ_NM"), project), content, text(QStringLiteral("PRJ_NM"), project), content}};
}

QString readFailedText(CondKind k, const QString& project)
{
    return QStringLiteral("PRJ_NM = ") + project
           + (k == CondKind::DoId ? QStringLiteral("'에 대해서 해당되는 DO_ID 내용이 없습니다.")
                                  : QStringLiteral("'에 대해서 해당되는 FILTER 조건 내용이 없습니다."));
}

QString readEmptyText(CondKind k, const QString& project)
{
    return QStringLiteral("PRJ_NM = ") + project
           + (k == CondKind::DoId ? QStringLiteral("'에 대해서 저장된 DO_ID의 내용이 없습니다.")
                                  : QStringLiteral("'에 대해서 저장된 FILTER 조건 내용이 없습니다."));
}

QString readDoneText(CondKind k, const QString& project)
{
    return QStringLiteral("PRJ_NM = ") + project
           + (k == CondKind::DoId ? QStringLiteral("'에 대해서 DO_ID를 가져왔습니다.")
                                  : QStringLiteral("'에 대해서 FILTER 조건을 가져왔습니다."));
}

QString savedText(CondKind k)
{
    return k == CondKind::DoId ? QStringLiteral("Do_id 내용이 저장(수정)되었습니다.") : QStringLiteral("Filter 조건이 저장(수정)되었습니다.");
}

// Tells whether anything but white space is present. An SQL comment counts as content, so a box
// that holds only commented lines is still reported as filled.
bool hasConditionText(const QString& t)
{
    QString s = t;
    s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
    return !s.trimmed().isEmpty();
}

// The help lines and the divider all start with dashes, so they are SQL comments and the box text
// below them can still be read as a statement.
QString conditionHelp(CondKind k, const QString& boxText)
{
    const QString help = k == CondKind::DoId
        ? QStringLiteral("-- * AS-IS :: SQL TEXT로 부터 Do_id나 SQL_ID를 추출을 위한 구문 입력.") + CRLF
              + QStringLiteral("-- * TO-BE :: SQL TEXT로 부터 SQL Replay시 사용된 SQL_ID 추출을 위한 구문 입력.")
        : QStringLiteral("-- * 필터 WHERE 조건 입력. ( USERNAME, MODULE명, ACTION명등 조건 )");
    return CRLF + help + CRLF + rule(95) + CRLF + CRLF + boxText;
}

// ---------------------------------------------------------------- helper scripts

Script sqlidListHelp(const QString& repOwner, const QString& tooltip, const QString& tabText)
{
    // An empty owner is allowed and gives unqualified table names; an owner that is given must
    // pass checkIdentifier, because it is written into the script without quotes. An empty return
    // from the check means the name was accepted.
    const QString owner = repOwner.trimmed();
    if (!owner.isEmpty()) {
        if (QString e = repo::checkIdentifier(QStringLiteral("Repository Owner"), owner); !e.isEmpty()) return {{}, e};
    }
    QString fixed = lines({QString(), rule(45), QStringLiteral("* 특정 테이블과 관련된 sql만 캡춰하고자 할 경우 *"), QString(),
                           QStringLiteral("--delete from [owner].qxm$sqlid;"), QStringLiteral("insert into [owner].qxm$sqlid (sql_id)"),
                           QStringLiteral("select distinct sql_id from v$sql_plan"), QStringLiteral("where 1 = 1"),
                           QStringLiteral("  and ("),
                           QStringLiteral("        object_owner = '[owner]' and object_name in ('[table_name]')"),
                           QStringLiteral("        or (object_owner, object_name) in (select owner, index_name from dba_indexes where table_owner = '[owner]' and table_name in ('[table_name]'))"),
                           QStringLiteral("        )"), QStringLiteral(";"), QStringLiteral("commit;")});
    // The pattern includes the dot, so only the prefix of qxm$sqlid is filled in: owner QXM01
    // gives "qxm01.qxm$sqlid". The quoted '[owner]' and '[table_name]' marks stay for the user to
    // complete. The replacement is done before the caller's text is joined on, which keeps that
    // text untouched.
    fixed.replace(QStringLiteral("[owner]."), owner.isEmpty() ? QString() : owner.toLower() + QLatin1Char('.'));
    return {lines({QStringLiteral("--") + tooltip, QString(), tabText}) + fixed, {}};
}

// Here an owner is required and is passed to the check untrimmed, in contrast to sqlidListHelp,
// where leaving it empty is allowed.
Script lastLogQuery(const QString& owner)
{
    if (QString e = repo::checkIdentifier(QStringLiteral("Repository Owner"), owner); !e.isEmpty()) return {{}, e};
    // dense_rank gives the same rank to rows with the same snap_dt, so chkval2 = 1 keeps every log
    // row of the latest capture. If three rows share the newest snap_dt, all three are shown;
    // row_number would leave one. The semicolon stands on a line of its own so that
    // withoutLastLine can remove it.
    return {lines({rule(68), QStringLiteral("-- View Log Data by Final Capture Execution."), rule(68),
                   QStringLiteral("select nm_proc, snap_dt, log_dt, execode, errmsg, chkval1 "), QStringLiteral("from ( "),
                   QStringLiteral("    select t.*,  "), QStringLiteral("    snap_dt chkval1, "),
                   QStringLiteral("    dense_rank() over (order by snap_dt desc) chkval2 "),
                   QStringLiteral("    from ") + owner + QStringLiteral(".qxm$log t "), QStringLiteral("    where 1 = 1 "),
                   QStringLiteral("      and nm_proc = 'QXMP$CAPTURE' "), QStringLiteral("    ) "),
                   QStringLiteral("where chkval2 = 1 "), QStringLiteral("order by snap_dt desc, log_dt, execode"),
                   QStringLiteral(";")}),
            {}};
}

// Drops the closing semicolon, which ends a statement in a script but is not part of the statement
// itself. The three characters cut are the semicolon, CR and LF. Text that ends differently, for
// example in a bare LF, is returned unchanged.
QString withoutLastLine(const QString& shown)
{
    QString t = shown;
    if (t.endsWith(QStringLiteral(";") + CRLF)) t.chop(3);
    return t;
}

// Only the options 0 to 2 have a file; others give an empty name, which sourceView shows as a
// blank line between its dividers.
QString sourceFileFor(int opt)
{
    switch (opt) {
    case 0: return QStringLiteral("3.SQL Capture procedure.Oracle.SQL");
    case 1: return QStringLiteral("5.Get SQL_Plan function.SQL");
    case 2: return QStringLiteral("6.Get SQL_Profile function.SQL");
    default: return {};
    }
}

// The file text follows the header unchanged. Dividers and file name are SQL comments, so the view
// can be copied and run as a whole.
QString sourceView(const QString& fileName, const QString& fileText)
{
    const QString header = fileName.isEmpty() ? QString() : QStringLiteral("-- 파일명 : \"") + fileName + QStringLiteral("\"");
    return lines({rule(75), header, rule(75), QString()}) + fileText;
}

// Returns reference text for a shell and not a script to run from top to bottom: notes and
// alternative commands are mixed. The first argument goes into the exp line only, the second into
// the imp, expdp and impdp lines, and both are inserted exactly as given.
QString expImpScript(const QString& p1, const QString& p2)
{
    const QString schema = QStringLiteral("QXMTEST");
    return lines({rule(67, QStringLiteral(" ")), QStringLiteral("-- 10g에서 export시에 data pump 에러가 있어서, exp / emp 사용함. "),
                  QStringLiteral("-- 에러가 없는 환경에서는 data pump( expdp / impdp ) 사용 권장. "), rule(67, QStringLiteral(" ")),
                  QStringLiteral(" "),
                  QStringLiteral("exp system/") + p1
                      + QStringLiteral(" file='/tmp/db010.dmp' log='/tmp/qxm_out.log' grants=n indexes=n rows=y constraints=n triggers=n compress=y direct=n consistent=n statistics=none tables='(QXM$PRJ_INFO,QXM$SQL,QXM$SQL_BIND,QXM$SQL_PLAN)' "),
                  QStringLiteral(" "),
                  QStringLiteral("imp system/") + p2
                      + QStringLiteral("@ora10gr2 file='e:\\temp\\db030.2020.12.28.dmp' log='e:\\temp\\import.log' grants=n indexes=y rows=y constraints=n ignore=y show=n destroy=y analyze=y skip_unusable_indexes=n recalculate_statistics=n full=y"),
                  QString(), rule(15), QStringLiteral("-- DataPump"), rule(15),
                  QStringLiteral("-- AIX : export LANG=ko_KR.utf8 "), QStringLiteral("-- AIX : export LANG=ko_KR.euckr "),
                  QStringLiteral("* 옵션 : "), QStringLiteral("  network_link : dblink를 통해 직접 access. 버전호환성 필요."),
                  QStringLiteral("expdp system/") + p2 + QStringLiteral("@ora11gr2 directory=TRACE dumpfile=out.dmp nologfile=yes tables=") + schema
                      + QStringLiteral(".tab1"),
                  QStringLiteral("expdp system/") + p2
                      + QStringLiteral("@ora11gr2 directory=TRACE dumpfile=out.dmp network_link=ln_ora8 nologfile=yes tables=") + schema
                      + QStringLiteral(".tab1"),
                  QString(), QString(), QStringLiteral("* 옵션"), QStringLiteral("  table_exists_action=[SKIP|APPEND|TRUNCATE|REPLACE]"),
                  QString(),
                  QStringLiteral("impdp system/") + p2 + QStringLiteral("@ora11gr2 directory=TRACE dumpfile=ut.dmp logfile=impdplog.txt remap_schema=")
                      + schema + QStringLiteral(":system"),
                  QStringLiteral("impdp system/") + p2 + QStringLiteral("@ora11gr2 directory=TRACE dumpfile=ut.dmp logfile=impdplog.txt remap_schema=")
                      + schema + QStringLiteral(":system tables=") + schema + QStringLiteral(".tab1"),
                  QStringLiteral("impdp system/") + p2 + QStringLiteral("@ora11gr2 directory=TRACE dumpfile=ut2.dmp logfile=impdplog.txt remap_schema=")
                      + schema + QStringLiteral(":system table_exists_action=APPEND"),
                  QString()});
}

// Expects an exact entry of dbTypes; an empty result means that there is no template for the type,
// and the caller has to handle that before opening a file.
QString jobTemplateFor(const QString& dbType)
{
    if (dbType == QLatin1String("ORACLE")) return QStringLiteral("4.SQL Capture Job.Template.Oracle.SQL");
    if (dbType == QLatin1String("TIBERO.V5SP1")) return QStringLiteral("4.SQL Capture Job.Template.Tibero.V5SP1.SQL");
    if (dbType == QLatin1String("TIBERO.V6")) return QStringLiteral("4.SQL Capture Job.Template.Tibero.V6.SQL");
    return {};
}

// Checks the inputs in a fixed order and returns the first problem only, as a message paired with
// the name of the control concerned. Blanks count as missing. If task and execution are both
// empty, the task is reported, and the execution only once the task is filled in.
FieldCheck f_InitPartErr(const Workload& w, const QString& repOwner, bool projectChosen, const FieldCaptions& c)
{
    const QString q = QStringLiteral("\"");
    // Text in the project box is not enough: projectChosen must also be true, so a typed name that
    // was not selected gets the same message as an empty one.
    if (w.project.trimmed().isEmpty() || !projectChosen)
        return {q + c.project + q + QStringLiteral("을 선택해야 합니다."), QStringLiteral("cbPrjNmR")};
    if (w.task.trimmed().isEmpty()) return {q + c.task + q + QStringLiteral("을 지정해야 합니다."), QStringLiteral("cbTaskNmR")};
    if (w.taskGb.trimmed().isEmpty())
        return {QStringLiteral(" \"TASK 구분\"값(AS-IS / TO-BE)을 지정해야 합니다."), QStringLiteral("cbTaskGBR")};
    if (w.execution.trimmed().isEmpty())
        return {q + c.execution + q + QStringLiteral("을 지정해야 합니다."), QStringLiteral("cbExecNmR")};
    if (repOwner.trimmed().isEmpty())
        return {QStringLiteral(" \"") + c.repOwner + q + QStringLiteral("을 지정해야 합니다."), QStringLiteral("txtRepOwner")};
    // An empty result is the sign that all five values are present; it says nothing about whether
    // they exist in the repository or are valid names.
    return {};
}

SourceTables parseSourceTables(const QString& answer)
{
    const QString a = answer.trimmed();
    if (a.isEmpty()) return {{}, QStringLiteral("입력된 내용이 없습니다.")};
    // Exactly two commas mean exactly three parts after the split, empty ones included, which is
    // what makes the fixed indexes 0 to 2 below valid.
    if (a.count(QLatin1Char(',')) != 2) return {{}, QStringLiteral("3개의 AS-IS 테이블명을 입력해야 합니다.")};
    QStringList names;
    for (const QString& p : a.split(QLatin1Char(','))) names << p.trimmed().toUpper();
    // Each position has its own message. The answer "v$sql, ,v$sql_plan" has the right number of
    // commas, but its second part is empty after trimming, so it is refused with the bind table
    // message.
    if (names[0].isEmpty()) return {{}, QStringLiteral("SQL (Text, Info, Stats) 캡춰대상 테이블명이 적절히 입력되지 않았습니다.")};
    if (names[1].isEmpty()) return {{}, QStringLiteral("SQL BIND 캡춰대상 테이블명이 적절히 입력되지 않았습니다.")};
    if (names[2].isEmpty()) return {{}, QStringLiteral("SQL Plan 캡춰대상 AS-IS 테이블명이 적절히 입력되지 않았습니다.")};
    // The names are trimmed, in upper case and in the order SQL info, bind, plan.
    // manualCaptureScript picks them by position, so this order must be kept.
    return {names, {}};
}

// Fills the template and returns it as text. Project, task, kind and execution are trimmed, put in
// upper case and have their quotes doubled, which suits placeholders that stand between quotes in
// the template: "proj's" becomes "PROJ''S".
Script manualCaptureScript(const QString& tpl, const Workload& w, const SourceTables& t, const QString& owner,
                           const QString& stamp)
{
    // Owner and table names are written into the script as identifiers, where doubling quotes
    // would not help, so they are checked instead. The first name refused ends the call with an
    // empty script and its error text.
    if (QString e = repo::checkIdentifier(QStringLiteral("Owner"), owner); !e.isEmpty()) return {{}, e};
    for (const QString& n : t.names)
        if (QString e = repo::checkIdentifier(QStringLiteral("Table"), n, true); !e.isEmpty()) return {{}, e};
    // The three source tables first: "[user]" alone is the owner.
    const QString s = fillPlaceholders(
        tpl, {{QStringLiteral("[PRJVAL]"), lit(w.project.trimmed().toUpper())},
              {QStringLiteral("[TASKVAL]"), lit(w.task.trimmed().toUpper())},
              {QStringLiteral("[TASKGB]"), lit(w.taskGb.trimmed().toUpper())},
              {QStringLiteral("[EXECVAL]"), lit(w.execution.trimmed().toUpper())},
              {QStringLiteral("[user].[asis_sql_info]"), t.names.value(0), Qt::CaseSensitive},
              {QStringLiteral("[user].[asis_sql_bind]"), t.names.value(1), Qt::CaseSensitive},
              {QStringLiteral("[user].[asis_sql_plan]"), t.names.value(2), Qt::CaseSensitive},
              {QStringLiteral("[user]"), owner},
              {QStringLiteral("[SNAP_DT]"), stamp}});
    // A short table list does not stop the script: value(i) returns an empty string for a missing
    // position, and the loop above checks only names that are there. Callers should therefore look
    // at the error of parseSourceTables before coming here.
    return {s, {}};
}

} // namespace capture
