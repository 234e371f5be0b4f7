/*
 * Builds the SQL that picks the statements to replay, from the repository, a live SQL view or the
 * AWR tables. buildWorkloadQuery returns the query and its column list apart, leaving
 * [COLUMN_LIST], [USER] and @PARTNO@ open where they are used. shownQuery then fills in the
 * columns and the owner for display; runnableQuery fills all three for one process, whose row
 * remainder comes from rowChkOf. The three sources give their columns the same names, so the outer
 * levels of the query need no case for the source. Nothing here runs SQL or keeps state between
 * calls.
 */
#include "loadgen/WorkloadQuery.h"

#include "sqltext/SqlQuoted.h"

#include <QRegularExpression>

#include <algorithm>

namespace loadgen {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString line(const QString& s) { return s + kCrLf; }
QString pad(int n) { return QString(n, u' '); }

// Six blanks, then the text with six blanks after every CR LF.
QString indented(const QString& text)
{
    // Only CR LF counts as a line end; a line after a bare LF gets no indent. A text that itself
    // ends in CR LF leaves six blanks behind it: "AND A = 1" CR LF turns into six blanks, the
    // condition, CR LF and six more blanks.
    QString t = text;
    t.replace(kCrLf, kCrLf + pad(6));
    return pad(6) + t;
}

// Names inside a literal: every ' doubled, so a name that holds one is still that name.
QString inLiteral(const QString& text) { return QString(text).replace(u'\'', QStringLiteral("''")); }

// A table or view as typed (owner and database link allowed) when it is a plain name; anything else
// becomes one quoted identifier, which the database resolves or refuses and never runs as SQL.
QString tableName(const QString& text)
{
    // SCOTT.V$SQL@LNK matches and is used as it is. "V$SQL T, DUAL" does not, because of the
    // blanks and the comma, so it is put in double quotes as one name, with every quote inside it
    // doubled.
    static const QRegularExpression plain(QStringLiteral(
        "^[A-Za-z][A-Za-z0-9_$#]*(\\.[A-Za-z][A-Za-z0-9_$#]*)?(@[A-Za-z][A-Za-z0-9_$#.]*)?$"));
    if (plain.match(text).hasMatch()) return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A snapshot id as typed when it is a whole number, else a literal the database refuses as a number.
QString snapshotId(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (digits.match(text).hasMatch()) return text;
    return u'\'' + inLiteral(text) + u'\'';
}

// Fills a placeholder of the template where it stands in the SQL itself. Inside a literal (any form:
// '...', q'[...]', N'...'), a quoted name or a comment it is text a user typed (a project's name, an
// added condition) and stays as it is.
QString fillToken(const QString& sql, const QString& token, const QString& value, Qt::CaseSensitivity cs)
{
    // The parts arrive in text order and each is copied to out, so everything but the filled
    // tokens keeps its place. A token is found only when it lies whole within one code part.
    QString out;
    out.reserve(sql.size());
    const QStringView s(sql);
    sqltext::forEachSqlPart(s, [&](qsizetype from, qsizetype to, sqltext::SqlPart part) {
        if (part != sqltext::SqlPart::Code) {
            out += s.mid(from, to - from);
            return;
        }
        const QStringView code = s.mid(from, to - from);
        qsizetype done = 0;
        // done stands just behind the last token found. The inserted value is not searched, so a
        // value that holds the token is not filled again and cannot make the loop endless. The
        // token must not be empty, or done would stop moving.
        for (qsizetype at; (at = code.indexOf(token, done, cs)) >= 0; done = at + token.size()) {
            out += code.mid(done, at - done);
            out += value;
        }
        out += code.mid(done);
    });
    return out;
}

QString dateLine(const WorkloadInput& in)
{
    // Used where the date limit is a condition of its own. Error choices 5 and 6 write theirs in
    // place instead, since it has to sit inside the bracket of their OR.
    if (!in.exeSqlNot) return {};
    return line(pad(8) + QStringLiteral("AND (TOBE_EXEC_DT IS NOT NULL AND TOBE_EXEC_DT ") + in.exeSqlNotSign
                + QStringLiteral(" '") + in.exeSqlNotTime + QStringLiteral("') "));
}

} // namespace

QString sqlTextExpr(int delCmt, int bindVar, const QString& bindVarText)
{
    QString f;
    switch (delCmt) {
    case 2: f = QStringLiteral("REGEXP_REPLACE(SQL_FULLTEXT, '(--[^+].*)')"); break;
    case 3: f = QStringLiteral("REGEXP_REPLACE(SQL_FULLTEXT, '(/\\*[^+]*\\*/)')"); break;
    case 4: f = QStringLiteral("REGEXP_REPLACE(SQL_FULLTEXT, '(--[^+].*[:]+.*)|/\\*[^+].*[:]+[[:space:]]*.*\\*/')"); break;
    case 5: f = QStringLiteral("REGEXP_REPLACE(SQL_FULLTEXT, '(--[^+].*)|/\\*[^+].*[[:space:]]*.*\\*/')"); break;
    default: f = QStringLiteral("SQL_FULLTEXT"); break;
    }
    // This wraps the comment removal, so it works on what that left. With delCmt 0, bindVar 1 and
    // the text "#" the result is REPLACE(SQL_FULLTEXT, '#', ''), which takes out every "#".
    if (bindVar >= 1) f = QStringLiteral("REPLACE(") + f + QStringLiteral(", '") + bindVarText + QStringLiteral("', '')");
    return f;
}

WorkloadQuery buildWorkloadQuery(const WorkloadInput& in)
{
    const bool repo = in.source == Source::Repository;
    const bool awr = in.source == Source::Awr;
    const QString F = sqlTextExpr(in.delCmt, in.bindVar, in.bindVarText);
    // The same expression over the revised and the tuned text, made by exchanging the column name,
    // so that all three texts get the same cleaning.
    const QString R = QString(F).replace(QStringLiteral("SQL_FULLTEXT"), QStringLiteral("REVISE_SQL"));
    const QString T = QString(F).replace(QStringLiteral("SQL_FULLTEXT"), QStringLiteral("TUNE_SQL"));

    // ---- column list
    QString c;
    // The other two sources have no AF_DBUSER, so DBUSER is given under that name too; they
    // already call their executions EXECS in the inner SELECT.
    c += line(repo ? QStringLiteral("INSTID, SNAP_DT, SQL_ID, PLAN_HASH_VALUE, CNO, CMD, DBUSER, UPPER(AF_DBUSER) AF_DBUSER, EXECUTIONS EXECS, ")
                   : QStringLiteral("INSTID, SNAP_DT, SQL_ID, PLAN_HASH_VALUE, CNO, CMD, DBUSER, UPPER(DBUSER) AF_DBUSER, EXECS, "));
    // The tuned text wins over the revised one, and the captured one is used when both are NULL.
    // SQL_LEN, EXEC_TYPE and SQL_FULLTEXT must make the same choice in the same order, or the
    // length and the type would describe another text than the one replayed. The next two branches
    // do this with one alternative only.
    if (repo && in.useTuned && in.useRevised) {
        c += line(pad(10) + QStringLiteral("LENGTH(NVL2(TUNE_SQL, ") + T + QStringLiteral(", NVL2(REVISE_SQL, ") + R
                  + QStringLiteral(", ") + F + QStringLiteral("))) SQL_LEN, "));
        c += line(pad(10) + QStringLiteral("NVL2(TUNE_SQL, 'TUNE_SQL',NVL2(REVISE_SQL, 'REVISE_SQL','')) EXEC_TYPE, "));
        c += line(pad(10) + QStringLiteral("NVL2(TUNE_SQL, ") + T + QStringLiteral(", NVL2(REVISE_SQL, ") + R
                  + QStringLiteral(", ") + F + QStringLiteral(")) SQL_FULLTEXT, "));
    } else if (repo && in.useTuned) {
        c += line(pad(10) + QStringLiteral("LENGTH(NVL2(TUNE_SQL, ") + T + QStringLiteral(", ") + F + QStringLiteral(")) SQL_LEN, "));
        c += line(pad(10) + QStringLiteral("NVL2(TUNE_SQL, 'TUNE_SQL','') EXEC_TYPE,  "));
        c += line(pad(10) + QStringLiteral("NVL2(TUNE_SQL, ") + T + QStringLiteral(", ") + F + QStringLiteral(") SQL_FULLTEXT, "));
    } else if (repo && in.useRevised) {
        c += line(pad(10) + QStringLiteral("LENGTH(NVL2(REVISE_SQL, ") + R + QStringLiteral(", ") + F + QStringLiteral(")) SQL_LEN, "));
        c += line(pad(10) + QStringLiteral("NVL2(REVISE_SQL, 'REVISE_SQL','') EXEC_TYPE, "));
        c += line(pad(10) + QStringLiteral("NVL2(REVISE_SQL, ") + R + QStringLiteral(", ") + F + QStringLiteral(") SQL_FULLTEXT, "));
    } else if (repo) {
        c += line(pad(10) + QStringLiteral("SQL_LEN, '' EXEC_TYPE, ") + F + QStringLiteral(" SQL_FULLTEXT, "));
    } else {
        c += line(pad(10) + QStringLiteral("SQL_LEN, '") + (awr ? QStringLiteral("[AWR]") : QStringLiteral("[REAL]"))
                  + QStringLiteral("' EXEC_TYPE, ") + F + QStringLiteral(" SQL_FULLTEXT, "));
    }
    c += line(pad(10) + QStringLiteral("RAWTOHEX(BIND_DATA) BDATA1, "));
    if (repo) {
        // ROWNUM <=1 makes the count a yes or no: BDATA2 is 1 when the statement has captured
        // binds, else 0, and the search ends at the first row.
        c += line(pad(10) + QStringLiteral("(SELECT COUNT(*) FROM [USER].QXM$SQL_BIND SB  "));
        c += line(pad(10) + QStringLiteral("WHERE SB.PRJ_NM = T.PRJ_NM And SB.TASK_NM = T.TASK_NM And SB.EXEC_NM = T.EXEC_NM And SB.SNAP_DT = T.SNAP_DT And SB.INSTID = T.INSTID"));
        c += line(pad(10) + QStringLiteral("AND SB.SQL_ID = T.SQL_ID AND SB.CNO = T.CNO AND ROWNUM <=1) BDATA2,"));
        c += line(pad(10) + QStringLiteral("REVISE_BIND, TUNE_BIND, "));
        c += line(pad(10) + QStringLiteral("PRJ_NM, TASK_NM, EXEC_NM, SRC_GB, ROWS_PER_EXEC, ROUND(ELAPTM_PER_EXEC/1000,4) ETM"));
    } else {
        if (awr) {
            c += line(pad(10) + QStringLiteral("0 BDATA2, "));
        } else {
            c += line(pad(10) + QStringLiteral("(SELECT COUNT(*) FROM ") + tableName(in.bindTab) + QStringLiteral(" SB "));
            c += line(pad(10) + QStringLiteral("WHERE SB.SQL_ID = T.SQL_ID AND SB.CHILD_NUMBER = T.CNO AND ROWNUM <=1) BDATA2,"));
        }
        c += line(pad(10) + QStringLiteral("'' REVISE_BIND, '' TUNE_BIND, "));
        c += line(pad(10) + QStringLiteral("PRJ_NM, TASK_NM, EXEC_NM, SRC_GB, "));
        c += line(pad(10) + QStringLiteral("ROWS_PER_EXEC, ROUND(ELAPTM_PER_EXEC/1000,4) ETM "));
    }
    // RN is numbered in the inner SELECT, before the outer ORDER BY sorts, so it is not the
    // position in the sorted list. ROWCHK is taken from a ROWNUM of its own further out for that
    // reason.
    if (in.partBy == 0) c += line(pad(10) + QStringLiteral(", ROWNUM RN, 'NO_ORDER' PART_BY, MODULE, ACTION"));
    else if (in.partBy == 1) c += line(pad(10) + QStringLiteral(", ROWNUM RN, 'RANDOM' PART_BY, MODULE, ACTION"));
    else c += line(pad(10) + QStringLiteral(", ROWNUM RN, ") + in.partByText + QStringLiteral(" PART_BY, MODULE, ACTION"));
    // Finds FOR UPDATE at the end of a statement. For a length of 100 it takes characters 60 to
    // 100, then drops line breaks, tabs and blanks, so the two words match even when a line break
    // parts them. The column names here mean the source's columns, not the aliases given above, so
    // it is the captured text that is tested, not a tuned or revised one.
    c += line(pad(10) + QStringLiteral(", DECODE(SIGN(INSTR(REPLACE(REPLACE(REPLACE(REPLACE(UPPER(TRIM(SUBSTR(SQL_FULLTEXT, SQL_LEN-40, 41))), CHR(10), ''), CHR(13), ''), CHR(9), ''), ' ', ''), 'FORUPDATE')),1,'Y','N') CHK_SFU "));
    if (repo) {
        c += line(pad(10) + QStringLiteral(", CAPTURE_ID, TOBE_EXEC_DT, TOBE_EXEC_RST, TOBE_EXEC_DESC "));
    } else {
        // A capture id made of the columns that tell the row apart, parted by colons. The empty
        // result columns on the next line keep the names the repository source has.
        c += line(pad(10) + QStringLiteral(", PRJ_NM||':'||TASK_NM||':'||EXEC_NM||':'||SRC_GB||':'||SNAP_DT||':'||INSTID||':'||SQL_ID||':'||PLAN_HASH_VALUE||':'||CNO||':'||DBUSER CAPTURE_ID "));
        c += line(pad(10) + QStringLiteral(", '' TOBE_EXEC_DT, '' TOBE_EXEC_RST, '' TOBE_EXEC_DESC "));
    }
    // INSTR is above 0 for a plan line whose tag names PARALLEL, so the sum is 0 only for a plan
    // without one; NVL gives 0 where no plan was stored. Without the check the constant 0 lets
    // each row through the PX_CHK = 0 filter.
    if (!in.pxCheck) c += line(pad(10) + QStringLiteral(", 0 PX_CHK "));
    else
        c += line(pad(10) + QStringLiteral(", (SELECT NVL(SUM(INSTR(OTHER_TAG, 'PARALLEL')),0) FROM ") + in.repOwner
                  + QStringLiteral(".QXM$SQL_PLAN SP WHERE SP.PRJ_NM = T.PRJ_NM AND SP.TASK_NM = T.TASK_NM AND SP.EXEC_NM = T.EXEC_NM AND SP.SQL_ID = T.SQL_ID AND SP.PLAN_HASH_VALUE = T.PLAN_HASH_VALUE AND TASK_GB = 'ASIS') PX_CHK"));
    // Number 1 is the row with the most executions among those of one SQL_ID and plan, and of one
    // user as well when distDbuser is set. The numbers are given after the WHERE of the same
    // SELECT, so a row that the conditions drop does not take the first place.
    if (!in.distSidPhv) c += line(pad(10) + QStringLiteral(", 1 DIST_CHK "));
    else if (in.distDbuser)
        c += line(pad(10) + QStringLiteral(", ROW_NUMBER() OVER (PARTITION BY T.DBUSER, T.SQL_ID, T.PLAN_HASH_VALUE ORDER BY T.EXECUTIONS DESC) DIST_CHK "));
    else
        c += line(pad(10) + QStringLiteral(", ROW_NUMBER() OVER (PARTITION BY T.SQL_ID, T.PLAN_HASH_VALUE ORDER BY T.EXECUTIONS DESC) DIST_CHK "));
    // Needed by the profile call in the outermost SELECT, which can use only what this list hands
    // out.
    if (in.useSP) c += line(pad(10) + QStringLiteral(", TASK_GB "));

    // ---- query body B
    QString b;
    b += line(QStringLiteral("SELECT T.*, "));
    // Deals the rows out to the processes: with 4 parts, rows 1 to 5 get 1, 2, 3, 0, 1. ROWNUM is
    // counted outside the sorted subquery, so neighbours in the sort order go to different
    // processes.
    b += line(pad(4) + QStringLiteral("MOD(ROWNUM, ") + in.partCnt + QStringLiteral(") ROWCHK "));
    b += line(QStringLiteral("FROM ("));
    b += line(pad(4) + QStringLiteral("SELECT *"));
    b += line(pad(4) + QStringLiteral("FROM ("));
    b += line(pad(6) + QStringLiteral("SELECT  "));
    // The list stays a placeholder here and is returned beside the query; fillToken puts it in
    // later.
    b += line(pad(10) + QStringLiteral("[COLUMN_LIST] "));
    const QString all = QStringLiteral("[ALL]");
    if (repo) {
        b += line(pad(6) + QStringLiteral("FROM [USER].QXM$SQL T "));
        // Always true, so that each condition after it can begin with AND, whichever of them are
        // present.
        b += line(pad(6) + QStringLiteral("WHERE 1 = 1 "));
        if (in.project != all) b += line(pad(8) + QStringLiteral("AND T.PRJ_NM = '") + inLiteral(in.project) + u'\'');
        if (in.task != all) b += line(pad(8) + QStringLiteral("AND T.TASK_NM = '") + inLiteral(in.task) + u'\'');
        if (in.exec != all) b += line(pad(8) + QStringLiteral("AND T.EXEC_NM = '") + inLiteral(in.exec) + u'\'');
        if (in.snapDt) b += line(pad(8) + QStringLiteral("AND T.SNAP_DT ") + in.snapDtSign + u'\'' + in.snapDtTime + u'\'');
    } else if (!awr) {
        b += line(pad(7) + QStringLiteral("FROM ("));
        b += line(pad(9) + QStringLiteral("SELECT"));
        b += line(pad(14) + u'\'' + inLiteral(in.project) + QStringLiteral("' PRJ_NM, '[REAL]' TASK_NM, '[REAL]' EXEC_NM, 'REAL' SRC_GB, "));
        b += line(pad(14) + QStringLiteral("USERENV('INSTANCE') INSTID, TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS') SNAP_DT, "));
        b += line(pad(14) + QStringLiteral("SQL_ID, PLAN_HASH_VALUE, CHILD_NUMBER CNO, MODULE, ACTION,"));
        b += line(pad(14) + QStringLiteral("PARSING_SCHEMA_NAME DBUSER, EXECUTIONS EXECS, SQL_FULLTEXT, EXECUTIONS, "));
        // No executions, as NULL or 0, gives 0 per execution instead of a division by zero.
        b += line(pad(14) + QStringLiteral("ELAPSED_TIME, DECODE(EXECUTIONS,NULL,0,0,0,(NVL(ELAPSED_TIME,0)/EXECUTIONS)) ELAPTM_PER_EXEC, "));
        b += line(pad(14) + QStringLiteral("BUFFER_GETS, DECODE(EXECUTIONS,NULL,0,0,0,(NVL(BUFFER_GETS,0)/EXECUTIONS)) BUFGETS_PER_EXEC,"));
        b += line(pad(14) + QStringLiteral("ROWS_PROCESSED, DECODE(EXECUTIONS,NULL,0,0,0,(NVL(ROWS_PROCESSED,0)/EXECUTIONS)) ROWS_PER_EXEC, "));
        b += line(pad(14) + QStringLiteral("BIND_DATA,"));
        // The names are put in lower case because the filters below compare CMD with 'insert' and
        // 'select'. A command type without a name in AUDIT_ACTIONS shows its number.
        b += line(pad(14) + QStringLiteral("DECODE(COMMAND_TYPE, 189, 'merge into',NVL((SELECT LOWER(NAME) FROM AUDIT_ACTIONS AA WHERE AA.ACTION = NVL(t.COMMAND_TYPE,0)), COMMAND_TYPE)) CMD,"));
        b += line(pad(14) + QStringLiteral("LENGTH(SQL_FULLTEXT) SQL_LEN"));
        b += line(pad(9) + QStringLiteral("FROM ") + tableName(in.sqlTab) + QStringLiteral(" T"));
        b += line(pad(9) + QStringLiteral(") T"));
        b += line(pad(7) + QStringLiteral("WHERE 1 = 1 "));
    } else {
        b += line(pad(7) + QStringLiteral("FROM ("));
        b += line(pad(9) + QStringLiteral("SELECT"));
        b += line(pad(14) + u'\'' + inLiteral(in.project) + QStringLiteral("' PRJ_NM, '[AWR]' TASK_NM, '[AWR]' EXEC_NM, 'AWR' SRC_GB, "));
        b += line(pad(14) + QStringLiteral("USERENV('INSTANCE') INSTID, TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS') SNAP_DT, "));
        // AWR rows carry no child cursor number, so -1 fills the column; BDATA2 is a constant 0
        // for this source as well.
        b += line(pad(14) + QStringLiteral("T1.SQL_ID, PLAN_HASH_VALUE, -1 CNO, MODULE, ACTION,"));
        b += line(pad(14) + QStringLiteral("PARSING_SCHEMA_NAME DBUSER, EXECUTIONS_DELTA EXECS, SQL_TEXT SQL_FULLTEXT, EXECUTIONS_DELTA EXECUTIONS, "));
        b += line(pad(14) + QStringLiteral("ELAPSED_TIME_DELTA ELAPSED_TIME, DECODE(EXECUTIONS_DELTA,NULL,0,0,0,(NVL(ELAPSED_TIME_DELTA,0)/EXECUTIONS_DELTA)) ELAPTM_PER_EXEC, "));
        b += line(pad(14) + QStringLiteral("BUFFER_GETS_DELTA BUFFER_GETS, DECODE(EXECUTIONS_DELTA,NULL,0,0,0,(NVL(BUFFER_GETS_DELTA,0)/EXECUTIONS_DELTA)) BUFGETS_PER_EXEC, "));
        b += line(pad(14) + QStringLiteral("ROWS_PROCESSED_DELTA ROWS_PROCESSED, DECODE(EXECUTIONS_DELTA,NULL,0,0,0,(NVL(ROWS_PROCESSED_DELTA,0)/EXECUTIONS_DELTA)) ROWS_PER_EXEC, "));
        b += line(pad(14) + QStringLiteral("BIND_DATA,"));
        b += line(pad(14) + QStringLiteral("DECODE(COMMAND_TYPE, 189, 'merge into',NVL((SELECT LOWER(NAME) FROM AUDIT_ACTIONS AA WHERE AA.ACTION = NVL(T2.COMMAND_TYPE,0)), COMMAND_TYPE)) CMD, "));
        b += line(pad(14) + QStringLiteral("LENGTH(SQL_TEXT) SQL_LEN, "));
        // Numbers the rows of one SQL_ID from the newest snapshot back. RNO = 1 below keeps one
        // row for each statement, even when the range covers many snapshots or several plans.
        b += line(pad(14) + QStringLiteral("ROW_NUMBER() OVER (PARTITION BY T1.SQL_ID ORDER BY T1.SNAP_ID DESC ) RNO"));
        b += line(pad(9) + QStringLiteral("FROM SYS.WRH$_SQLSTAT T1, SYS.WRH$_SQLTEXT T2  -- DBA_HIST_SQLSTAT T1, DBA_HIST_SQLTEXT T2"));
        b += line(pad(9) + QStringLiteral("WHERE T1.SQL_ID = T2.SQL_ID"));
        b += line(pad(11) + QStringLiteral("AND T1.DBID = T2.DBID"));
        // For this source sqlTab and bindTab hold the first and last snapshot id, not table names.
        // BETWEEN includes both ends.
        b += line(pad(11) + QStringLiteral("AND T1.SNAP_ID BETWEEN ") + snapshotId(in.sqlTab) + QStringLiteral(" AND ") + snapshotId(in.bindTab));
        b += line(pad(9) + QStringLiteral(") T"));
        b += line(pad(7) + QStringLiteral("WHERE 1 = 1 "));
        b += line(pad(9) + QStringLiteral("AND RNO = 1"));
    }
    // Drops an insert only when the word SELECT is nowhere in its text, so INSERT ... SELECT
    // stays.
    if (in.expInsValues)
        b += line(pad(8) + QStringLiteral("AND NOT (T.CMD = 'insert' and instr(UPPER(T.SQL_FULLTEXT), 'SELECT') = 0)  -- Except SQL Stmt like \"INSERT INTO .. VALUES ()\" "));
    if (in.warmUp) {
        b += line(pad(8) + QStringLiteral("AND CMD = 'select' -- for warming-up ----- "));
        b += line(pad(9));
    }
    // No line end is added here: catWhere has to bring its own. When it ends in CR LF, the six
    // blanks that indented() leaves behind it are what trimmedSoFar removes.
    b += indented(in.catWhere);
    if (repo) {
        const QString item = in.exptErrText;
        // Blanks only: the line break before them stays, or the category line would join the line
        // before it, inside that line's "--" comment when it has one.
        auto trimmedSoFar = [&b] {
            // b begins with SELECT, so the front loop stops at once and only the blanks at the end
            // go. The line added next then starts at the column its own pad() gives it.
            qsizetype from = 0, to = b.size();
            while (from < to && b[from] == u' ') ++from;
            while (to > from && b[to - 1] == u' ') --to;
            b = b.mid(from, to - from);
        };
        switch (in.exptErr) {
        case 0: b += dateLine(in); break;
        case 1:
            trimmedSoFar();
            // Rows without a result yet. No date limit is added, unlike in choices 2 to 4, which
            // ask for a result.
            b += line(pad(8) + QStringLiteral("AND TOBE_EXEC_RST IS NULL -- ") + item);
            break;
        case 2:
            trimmedSoFar();
            b += line(pad(9) + QStringLiteral("AND TOBE_EXEC_RST IS NOT NULL AND TOBE_EXEC_RST = 'ERROR' -- ") + item);
            b += dateLine(in);
            break;
        case 3:
            trimmedSoFar();
            b += line(pad(9) + QStringLiteral("AND TOBE_EXEC_RST IS NOT NULL AND TOBE_EXEC_RST = 'SUCCESS' -- ") + item);
            b += dateLine(in);
            break;
        case 4:
            trimmedSoFar();
            b += line(pad(9) + QStringLiteral("AND TOBE_EXEC_RST IS NOT NULL AND (TOBE_EXEC_RST = 'ERROR' OR TOBE_EXEC_RST = 'SUCCESS') -- ") + item);
            b += dateLine(in);
            break;
        case 5:
            trimmedSoFar();
            b += line(pad(9) + QStringLiteral("AND ((TOBE_EXEC_RST IS NOT NULL AND TOBE_EXEC_RST = 'ERROR' @ExpDT@) OR TOBE_EXEC_RST IS NULL) -- ") + item);
            // The date limit goes inside the bracket, next to the result test, so it narrows only
            // the rows that ended in ERROR; rows without a result pass whatever the date. With
            // exeSqlNot off the mark is simply removed.
            b.replace(QStringLiteral("@ExpDT@"),
                      in.exeSqlNot ? kCrLf + pad(8) + QStringLiteral("AND  (TOBE_EXEC_DT IS NOT NULL AND TOBE_EXEC_DT ")
                                             + in.exeSqlNotSign + QStringLiteral(" '") + in.exeSqlNotTime + QStringLiteral("')")
                                   : QString());
            break;
        case 6:
            trimmedSoFar();
            b += line(pad(9) + QStringLiteral("AND ((TOBE_EXEC_RST IS NOT NULL AND TOBE_EXEC_RST = 'SUCCESS' @ExpDT@) OR TOBE_EXEC_RST IS NULL) -- ") + item);
            b.replace(QStringLiteral("@ExpDT@"),
                      in.exeSqlNot ? kCrLf + pad(8) + QStringLiteral("AND TOBE_EXEC_DT ") + in.exeSqlNotSign
                                             + QStringLiteral(" '") + in.exeSqlNotTime + u'\''
                                   : QString());
            break;
        default: break;
        }
    }
    b += line(pad(8) + QStringLiteral("AND SQL_FULLTEXT IS NOT NULL "));
    {
        // Leading blanks go first, so the first line of the condition gets the same six-blank
        // indent as the rest.
        QString a = in.addCon;
        qsizetype k = 0;
        while (k < a.size() && a[k] == u' ') ++k;
        b += indented(a.mid(k));
    }
    // The line break in front ends the added condition. Without it the marker line would run on
    // from its last line, and if that line ended in a "--" comment the marker would become part of
    // it.
    b += kCrLf + line(QStringLiteral("--## Add Condition here. start. ##---")) + kCrLf + kCrLf;
    b += line(QStringLiteral("--## Add Condition here. end. ##---"));
    b += line(pad(6) + QStringLiteral(") "));
    b += line(QStringLiteral("WHERE 1 = 1 "));
    // PX_CHK and DIST_CHK are computed in the SELECT below, and SQL cannot use such names in that
    // SELECT's own WHERE. That is why this extra level exists.
    b += line(pad(2) + QStringLiteral("AND PX_CHK = 0 "));
    if (in.distSidPhv) b += line(pad(2) + QStringLiteral("AND DIST_CHK = 1 "));
    if (in.noPart) {
        if (in.noPartRandom) b += line(QStringLiteral("ORDER BY DBMS_RANDOM.VALUE"));
    } else if (in.partBy == 1) {
        // A fixed mix instead of a random one: the same rows get the same sort key on each run.
        // User SCOTT (S is 83), a SQL_ID that starts with a (97) and plan 1234 give 8, 9 and 1,
        // joined to 891, and MOD 2 makes it 1.
        b += line(QStringLiteral("ORDER BY MOD(SUBSTR(ASCII(DBUSER),1,1)||SUBSTR(ASCII(SQL_ID),1,1)||SUBSTR(PLAN_HASH_VALUE,1,1),2)  --DBMS_RANDOM.VALUE(1,1000) "));
    } else if (in.partBy >= 2) {
        b += line(QStringLiteral("ORDER BY PART_BY ") + in.ordByPart);
    }
    b += line(pad(4) + QStringLiteral(") T "));

    // ---- wrap
    QString q;
    q += line(QStringLiteral("SELECT X.*,"));
    if (!in.useSP) {
        // SP is there in both cases, empty when no profile is wanted, so the result has the same
        // column either way.
        q += line(pad(4) + QStringLiteral("'' SP -- SQL Profile"));
    } else {
        // The two calls differ in one argument: profCat 1 passes the row's DBUSER where the other
        // passes 'DEFAULT'.
        q += line(pad(4) + in.repOwner
                  + (in.profCat == 1
                         ? QStringLiteral(".QXMF$GETPROF('PROFILE_TEXT_QXM', PRJ_NM, TASK_GB, SQL_ID, PLAN_HASH_VALUE, CAPTURE_ID, SQL_FULLTEXT, DBUSER, 'N', DBUSER, 'SYS.PLAN_TABLE$', '")
                         : QStringLiteral(".QXMF$GETPROF('PROFILE_TEXT_QXM', PRJ_NM, TASK_GB, SQL_ID, PLAN_HASH_VALUE, CAPTURE_ID, SQL_FULLTEXT, 'DEFAULT', 'N', DBUSER, 'SYS.PLAN_TABLE$', '"))
                  + in.defSchema + QStringLiteral("', '") + in.repOwner + QStringLiteral("') SP"));
    }
    q += line(QStringLiteral("FROM ("));
    q += b + line(QStringLiteral(" ) X "));
    q += line(QStringLiteral("WHERE 1 = 1"));
    // Only EXECUTE takes one process's share of the rows. Other modes carry the filter as a
    // comment and return all parts, while SINGLE_RUN and noPart leave the line out altogether.
    if (!in.noPart && in.mode != QLatin1String("SINGLE_RUN")) {
        if (in.mode == QLatin1String("EXECUTE")) q += line(pad(2) + QStringLiteral("AND ROWCHK = @PARTNO@"));
        else q += line(QStringLiteral("--  AND ROWCHK = 0"));
    }
    // Added last and unchanged, so it joins the outermost WHERE, after the partition filter.
    q += in.rowLimit;
    return {q, c};
}

QString shownQuery(const WorkloadQuery& wq, const QString& mode, const QString& repOwner, const QString& clientStamp)
{
    // @PARTNO@ is not filled here, so the shown text still serves for any process.
    QString t = fillToken(wq.query, QStringLiteral("[COLUMN_LIST]"), wq.colList, Qt::CaseSensitive);
    if (mode == QLatin1String("SCRIPT")) t = QStringLiteral("-- Created script at ") + clientStamp + kCrLf + kCrLf + t;
    // Without an owner [USER] stays visible in the text instead of leaving a name that begins with
    // a dot.
    if (!repOwner.isEmpty()) t = fillToken(t, QStringLiteral("[USER]"), repOwner, Qt::CaseInsensitive);
    return t;
}

// Turns the process number, counted from 1, into the remainder ROWCHK holds. With 4 parts, process
// 1 gets 0 and so rows 4, 8 and 12, while process 4 gets 3 and so rows 3, 7 and 11.
int rowChkOf(int n, int partCnt)
{
    // A number outside 1 to partCnt gives 0, the same share as process 1.
    if (n < 1 || partCnt < 1 || n > partCnt) return 0;
    return n - 1;
}

QString runnableQuery(const QString& query, const QString& colList, const QString& owner, int rowChk)
{
    // The columns must go in first: for a repository source the list holds [USER] itself, in the
    // BDATA2 subquery, and the next step has to find it there. A text whose placeholders are
    // already filled comes through unchanged.
    QString q = fillToken(query, QStringLiteral("[COLUMN_LIST]"), colList, Qt::CaseSensitive);
    q = fillToken(q, QStringLiteral("[USER]"), owner, Qt::CaseInsensitive);
    return fillToken(q, QStringLiteral("@PARTNO@"), QString::number(rowChk), Qt::CaseSensitive);
}

} // namespace loadgen
