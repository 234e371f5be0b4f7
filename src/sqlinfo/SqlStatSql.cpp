/*
 * Builds the text of the SQL statements that read cursor statistics, and supplies the labels,
 * colour lists, number check and window placement that go with them; it runs no statement itself.
 * Small helpers fill a column name into the repeated SQL formulas. The list builders collect these
 * as Line records by database type and release, or by mode, and renderList turns the records into
 * comma-separated rows. liveStatsSql and repStatsSql then add the FROM and WHERE parts. Text
 * values are escaped with lit, while numbers are inserted as they stand, so they must have passed
 * checkNumber first.
 */
#include "sqlinfo/SqlStatSql.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <vector>

namespace sqlinfo {

namespace {

// The line break is part of the SQL's meaning here: it ends the "--" comments that tails and raw
// lines put into the select list. Replacing it with a blank would comment out the items that
// follow.
const QString kCrLf = QStringLiteral("\r\n");

// One line of a select list: its items joined by ", ", then a comma unless it is the last line.
// A raw line is written as it stands; a joined line shares its row with the next one.
struct Line {
    QStringList items;
    // Written after the comma, so a "--" text here cannot swallow the separator. It runs to the
    // end of the row, so a line with such a tail must not be joined.
    QString tail;        // comment after the comma
    bool joined = false;
    // Null marks a normal item line, because renderList tests isNull. A text that is empty but not
    // null would still be written as a blank row.
    QString raw;         // comment line of its own
};

// Two passes: the first finds the last item line, the second writes the rows. Items a, b in one
// line and c in the next give "    a, b," and "    c", each ended by kCrLf.
QString renderList(const std::vector<Line>& lines)
{
    // Raw lines do not count, so a comment at the end of the list cannot leave a dangling comma
    // before FROM. It stays -1 when there are no item lines, and then no comma is written.
    int last = -1;
    for (int i = 0; i < int(lines.size()); ++i)
        if (lines[i].raw.isNull()) last = i;
    QString out;
    // True while the current row was left open by a joined line; the next item line then goes on
    // without the four-blank indent.
    bool midLine = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        const Line& l = lines[i];
        if (!l.raw.isNull()) {
            out += l.raw + kCrLf;
            continue;
        }
        out += (midLine ? QString() : QStringLiteral("    ")) + l.items.join(QStringLiteral(", "));
        if (i != last) out += u',';
        if (!l.tail.isEmpty()) out += u' ' + l.tail;
        // The last item line ends its row even when it is marked joined, so whatever the caller
        // appends starts on a new row.
        if (l.joined && i != last) {
            out += u' ';
            midLine = true;
        } else {
            out += kCrLf;
            midLine = false;
        }
    }
    return out;
}

QString as(const QString& expr, const QString& alias) { return expr + u' ' + alias; }
// Needed for aliases with characters that a bare Oracle identifier cannot hold, such as the
// brackets in CPU_TIME_AVG(ms) or the slash in EXEC/초. The quotes also keep lower-case letters as
// written.
QString q(const QString& alias) { return u'"' + alias + u'"'; }

// Average per execution with one decimal. DECODE turns 0 executions into 1, so the division cannot
// fail and the total itself is shown. For example, 1234567 over 10 executions gives 123,456.7.
QString oneDec(const QString& col)
{
    return QStringLiteral("TRIM(TO_CHAR(ROUND(%1/DECODE(EXECUTIONS,0,1,EXECUTIONS),1),'99,999,999,999,999.9'))").arg(col);
}
// Same average as oneDec, but the mask has no decimal place, so TO_CHAR rounds to a whole number:
// 12344 over 10 executions is 1234.4 and is shown as 1,234.
QString intAvg(const QString& col)
{
    return QStringLiteral("TRIM(TO_CHAR(ROUND(%1/DECODE(EXECUTIONS,0,1,EXECUTIONS),1),'99,999,999,999,999'))").arg(col);
}
// Average per execution divided by 1000, which turns Oracle's microsecond times into milliseconds.
// A mask of 9s prints 0.25 as .250 behind padding blanks, so REPLACE changes ' .' to '0.' and the
// result reads 0.250. That has to happen before TRIM, which removes the blank the pattern looks
// for.
QString msAvg(const QString& col)
{
    return QStringLiteral("TRIM(REPLACE(' '||TO_CHAR(ROUND(%1/DECODE(EXECUTIONS,0,1,EXECUTIONS)/1000,3),"
                          "'99,999,999,999,999.999'),' .','0.'))")
        .arg(col);
}
// Gives the average in milliseconds followed by the share of elapsed time in brackets. With a wait
// of 500000, an elapsed time of 2000000 and 10 executions the result is "50.0 (25%)". The share is
// taken from the totals, since the number of executions would cancel out. The second REPLACE turns
// "(.5%)" into "(0.5%)".
QString waitShare(const QString& col)
{
    return QStringLiteral("TRIM(REPLACE(' '||TO_CHAR(ROUND(%1/DECODE(EXECUTIONS,0,1,EXECUTIONS)/1000,3),"
                          "'99,999,999,999,999.9'),' .','0.'))||REPLACE(' ('||ROUND(%1*100/DECODE(ELAPSED_TIME,0,1,"
                          "ELAPSED_TIME),1)||'%)','(.','(0.')")
        .arg(col);
}
// The mask has room for 14 digits; Oracle prints a larger number as a row of # signs.
QString intFmt(const QString& col) { return QStringLiteral("TRIM(TO_CHAR(%1,'99,999,999,999,999'))").arg(col); }
// The column holds text, not a DATE, so it is parsed first and then shortened: a time part of
// 14:07:09 ends up as -140709. The parse mask must match the stored text, or the whole statement
// fails.
QString loadTime(const QString& col)
{
    return QStringLiteral("TO_CHAR(TO_DATE(%1, 'YYYY-MM-DD/HH24:MI:SS'),'YYMMDD-HH24MISS')").arg(col);
}

// Share of buffer gets that needed no disk read: 1000 gets with 50 reads give 95%. With 0 gets the
// divisor becomes 1. The figure goes negative when there are more reads than gets.
const QString kHitRatio = QStringLiteral(
    "REPLACE(ROUND((((BUFFER_GETS-DISK_READS)/DECODE(BUFFER_GETS,0,1,BUFFER_GETS)))*100,1)||'%','(.','(0.')");
// Share of elapsed time not spent on CPU: 2000 elapsed and 500 CPU give 75%. It goes negative when
// CPU time exceeds elapsed time. repStatsSql uses this expression too.
const QString kWaitRatio10 = QStringLiteral(
    "REPLACE(ROUND(((ELAPSED_TIME-CPU_TIME)*100/DECODE(ELAPSED_TIME,0,1,ELAPSED_TIME)),1)||'%','(.','(0.')");
const QString kWaitRatio9 = QStringLiteral("ROUND(((ELAPSED_TIME-CPU_TIME)*100/DECODE(ELAPSED_TIME,0,1,ELAPSED_TIME)),1)||'%'");
// Command type 189 is named directly; other types are looked up in audit_actions, and one without
// an entry there gives NULL.
const QString kCmd = QStringLiteral(
    "DECODE(command_type, 189, 'merge into',(select lower(name) from audit_actions aa where aa.action = command_type))");
const QString kPxAvg = QStringLiteral("ROUND(PX_SERVERS_EXECUTIONS/DECODE(EXECUTIONS,0,1,EXECUTIONS))");
const QString kFetchesAvg = QStringLiteral("ROUND(FETCHES/DECODE(EXECUTIONS,0,1,EXECUTIONS))");
const QString kLastActive = QStringLiteral("TO_CHAR(LAST_ACTIVE_TIME, 'YYMMDD-HH24MISS')");
// Buffer gets per execution, divided by the rows per execution rounded up. 1000 gets, 10
// executions and 25 rows make 100 / CEIL(2.5) = 33.3. Zero rows count as 1, which keeps the CEIL
// divisor at 1 or more. The %1 stands for the number mask, not a column, so this text must pass
// through arg before it is used.
const QString kPerRow10 = QStringLiteral(
    "TRIM(TO_CHAR(ROUND(BUFFER_GETS/DECODE(EXECUTIONS,0,1,EXECUTIONS)/CEIL((DECODE(ROWS_PROCESSED,0,1,ROWS_PROCESSED)"
    "/DECODE(EXECUTIONS,0,1,EXECUTIONS))),1),'%1'))");
// Like kPerRow10 with a fixed mask, but the rows per execution are rounded to 5 decimals before
// CEIL: 3.000001 counts as 3 here and as 4 there. It has no %1 to fill in.
const QString kPerRow9 = QStringLiteral(
    "TRIM(TO_CHAR(ROUND(BUFFER_GETS/DECODE(EXECUTIONS,0,1,EXECUTIONS)/CEIL(ROUND(DECODE(ROWS_PROCESSED,0,1,"
    "ROWS_PROCESSED)/DECODE(EXECUTIONS,0,1,EXECUTIONS),5)),1),'99,999,999,999,999.9'))");

// The names are read as Latin-1, so an item with other characters, such as EXEC/초, has to go
// through items with a QStringLiteral. An entry may carry its own alias, as "CNO CHILD_NUMBER"
// does.
Line plain(std::initializer_list<const char*> cols)
{
    Line l;
    for (const char* c : cols) l.items << QLatin1String(c);
    return l;
}
Line items(const QStringList& its) { Line l; l.items = its; return l; }
Line rawLine(const QString& t) { Line l; l.raw = t; return l; }

// The whole text must be an integer apart from blanks around it: "19" is read, while "19c" and
// "10.2" set ok to false and return 0. Callers must therefore look at ok and not at the value.
int number(const QString& s, bool* ok)
{
    return s.trimmed().toInt(ok);
}

// Select list for major release 10 and up; v is the major number and mm the "major.minor" text.
// One column unknown to the server makes the whole statement fail, so columns tied to a release
// stay behind a test of v or mm. Several aliases repeat a column name, such as EXECUTIONS for the
// formatted text. The formulas still read the raw column, because Oracle does not let one select
// item see another's alias.
std::vector<Line> oracle10(int v, const QString& mm)
{
    std::vector<Line> L;
    L.push_back(items({QStringLiteral("SQL_TEXT")}));
    L.push_back(items({as(QStringLiteral("DBMS_LOB.SUBSTR(SQL_FULLTEXT,3000,1)"), QStringLiteral("SQL_FULLTEXT"))}));
    L.push_back(plain({"SQL_ID", "HASH_VALUE", "CHILD_NUMBER", "OLD_HASH_VALUE", "PLAN_HASH_VALUE", "SQL_PROFILE"}));
    if (v >= 11) L.push_back(plain({"SQL_PLAN_BASELINE"}));
    L.push_back(plain({"MODULE"}));
    // A PROGRAM_ID of 0 means no calling program and gives NULL without a lookup. ROWNUM = 1 keeps
    // the subquery to one row, as a scalar subquery with several rows raises an error.
    L.push_back(items({as(QStringLiteral("DECODE(PROGRAM_ID, 0, NULL, (SELECT LOWER(OWNER||'.'||OBJECT_NAME||' ['||"
                                         "OBJECT_TYPE||']') FROM DBA_OBJECTS D WHERE D.OBJECT_ID = PROGRAM_ID AND "
                                         "ROWNUM =1))"),
                         QStringLiteral("PLSQL_NAME"))}));
    L.push_back(plain({"PROGRAM_LINE#"}));
    // Release 10 shows the stored text unchanged; from 11 on it is shortened by loadTime.
    L.push_back(items({v >= 11 ? as(loadTime(QStringLiteral("FIRST_LOAD_TIME")), QStringLiteral("FIRST_LOAD_TIME"))
                               : QStringLiteral("FIRST_LOAD_TIME")}));
    L.push_back(plain({"LOADED_VERSIONS"}));
    // Goes into the SQL as a comment row. It brings its own "--" and comma, and the list around it
    // keeps its commas because renderList leaves raw lines out of the count.
    L.push_back(rawLine(QStringLiteral("-- DECODE(PROGRAM_ID, 0, NULL, (SELECT LOWER(OWNER||'.'||OBJECT_NAME||'.'||"
                                       "PROCEDURE_NAME||' ['||OBJECT_TYPE||']') FROM DBA_PROCEDURES D WHERE "
                                       "D.OBJECT_ID = PROGRAM_ID AND ROWNUM =1)) PLSQL_NAME,")));
    Line times = items({as(loadTime(QStringLiteral("LAST_LOAD_TIME")), QStringLiteral("LAST_LOAD_TIME")),
                        as(kLastActive, QStringLiteral("LAST_ACTIVE_TIME"))});
    // This line, the next one and the rate below share one row of the SQL, because both of the
    // first two are marked joined.
    times.joined = true;
    L.push_back(times);
    Line execs = items({as(intFmt(QStringLiteral("EXECUTIONS")), QStringLiteral("EXECUTIONS"))});
    execs.joined = true;
    L.push_back(execs);
    // Executions per second between last load and last activity. Subtracting dates gives days, and
    // 86400 turns them into seconds: 4320 executions in half a day are 4320 / 43200 = 0.1. A
    // difference of 0 is taken as one whole day, which avoids a division by zero.
    L.push_back(items({as(QStringLiteral("ROUND(EXECUTIONS/(DECODE((LAST_ACTIVE_TIME-TO_DATE(LAST_LOAD_TIME,"
                                         "'YYYY-MM-DD/HH24:MI:SS')),0,1,(LAST_ACTIVE_TIME-TO_DATE(LAST_LOAD_TIME,"
                                         "'YYYY-MM-DD/HH24:MI:SS')))*86400),5)"),
                         q(QStringLiteral("EXEC/초")))}));
    L.push_back(items({as(oneDec(QStringLiteral("BUFFER_GETS")), QStringLiteral("BUFFER_GETS_AVG"))}));
    L.push_back(items({as(kPerRow10.arg(QStringLiteral("99,999,999,999,999.9")), QStringLiteral("BUFFER_GETS_PER_ROW"))}));
    L.push_back(items({as(oneDec(QStringLiteral("DISK_READS")), QStringLiteral("DISK_READS_AVG"))}));
    L.push_back(items({as(kHitRatio, QStringLiteral("SQL_CACHE_HIT_RATIO"))}));
    L.push_back(items({as(msAvg(QStringLiteral("CPU_TIME")), q(QStringLiteral("CPU_TIME_AVG(ms)"))),
                       as(msAvg(QStringLiteral("ELAPSED_TIME")), q(QStringLiteral("ELAPSED_TIME_AVG(ms)")))}));
    L.push_back(items({as(kWaitRatio10, QStringLiteral("WAIT_RATIO"))}));
    // This is a text comparison. "10.1" and a bare "10" sort before "10.2" and leave the column
    // out, while "11", "19" and the fallback "99" sort after it.
    if (mm >= QLatin1String("10.2")) L.push_back(items({as(kPxAvg, QStringLiteral("PX_SERVER_EXECS_AVG"))}));
    L.push_back(items({as(oneDec(QStringLiteral("DIRECT_WRITES")), QStringLiteral("DIRECT_WRITES_AVG")),
                       as(oneDec(QStringLiteral("ROWS_PROCESSED")), QStringLiteral("ROWS_PROCESSED_AVG"))}));
    // Each result takes the name of its source column, so the readable text with the percentage
    // replaces the raw number in the output.
    for (const char* w : {"APPLICATION_WAIT_TIME", "CONCURRENCY_WAIT_TIME", "CLUSTER_WAIT_TIME", "USER_IO_WAIT_TIME",
                          "PLSQL_EXEC_TIME", "JAVA_EXEC_TIME"})
        L.push_back(items({as(waitShare(QLatin1String(w)), QLatin1String(w))}));
    L.push_back(items({as(kCmd, QStringLiteral("cmd"))}));
    if (v >= 12) L.push_back(plain({"IS_RESOLVED_ADAPTIVE_PLAN"}));
    if (v >= 11) {
        L.push_back(plain({"IS_BIND_SENSITIVE", "IS_BIND_AWARE", "IS_SHAREABLE"}));
        L.push_back(items({as(oneDec(QStringLiteral("IO_CELL_OFFLOAD_ELIGIBLE_BYTES")), QStringLiteral("IO_CELL_OFFLOAD_ELIGIBLE_AVG")),
                           as(oneDec(QStringLiteral("IO_CELL_OFFLOAD_RETURNED_BYTES")), QStringLiteral("IO_CELL_OFFLOAD_RETURNED_AVG")),
                           as(oneDec(QStringLiteral("IO_CELL_UNCOMPRESSED_BYTES")), QStringLiteral("IO_CELL_UNCOMPRESSED_AVG")),
                           as(oneDec(QStringLiteral("IO_INTERCONNECT_BYTES")), QStringLiteral("IO_INTERCONNECT_AVG"))}));
        L.push_back(plain({"LOCKED_TOTAL", "PINNED_TOTAL"}));
    }
    // These are the unformatted totals behind the averages above; they keep their number type,
    // unlike the TO_CHAR columns.
    L.push_back(plain({"BUFFER_GETS", "DISK_READS", "CPU_TIME", "ELAPSED_TIME", "ROWS_PROCESSED", "INVALIDATIONS",
                       "PARSE_CALLS", "DIRECT_WRITES"}));
    if (v >= 11)
        L.push_back(plain({"IO_CELL_OFFLOAD_ELIGIBLE_BYTES", "IO_CELL_OFFLOAD_RETURNED_BYTES",
                           "IO_CELL_UNCOMPRESSED_BYTES", "IO_INTERCONNECT_BYTES"}));
    L.push_back(plain({"PX_SERVERS_EXECUTIONS", "END_OF_FETCH_COUNT", "USERS_EXECUTING", "LOADS", "FETCHES"}));
    L.push_back(items({as(kFetchesAvg, QStringLiteral("FETCHES_AVG"))}));
    Line rest = plain({"SORTS", "OPTIMIZER_MODE", "OPTIMIZER_COST", "OPTIMIZER_ENV_HASH_VALUE", "PARSING_USER_ID",
                       "PARSING_SCHEMA_ID", "PARSING_SCHEMA_NAME", "KEPT_VERSIONS", "ADDRESS", "TYPE_CHK_HEAP",
                       "PROGRAM_ID", "PROGRAM_LINE#", "SERVICE", "SERVICE_HASH", "MODULE_HASH", "ACTION",
                       "ACTION_HASH", "SERIALIZABLE_ABORTS", "SHARABLE_MEM", "PERSISTENT_MEM", "RUNTIME_MEM",
                       "OPEN_VERSIONS", "USERS_OPENING", "OUTLINE_CATEGORY", "OUTLINE_SID", "CHILD_ADDRESS",
                       "SQLTYPE", "REMOTE", "OBJECT_STATUS", "LITERAL_HASH_VALUE", "IS_OBSOLETE", "CHILD_LATCH"});
    // Lands behind the comma that follows CHILD_LATCH and comments out only the rest of that row.
    rest.tail = QStringLiteral("-- PROGRAM_ID, PROGRAM_LINE#,");
    L.push_back(rest);
    // Signatures can have up to 20 digits, more than a double holds exactly. As text they reach
    // the client without losing digits.
    L.push_back(items({as(QStringLiteral("TO_CHAR(EXACT_MATCHING_SIGNATURE)"), QStringLiteral("EXACT_MATCHING_SIGNATURE")),
                       as(QStringLiteral("TO_CHAR(FORCE_MATCHING_SIGNATURE)"), QStringLiteral("FORCE_MATCHING_SIGNATURE"))}));
    L.push_back(items({as(QStringLiteral("RAWTOHEX(BIND_DATA)"), QStringLiteral("BIND_DATA"))}));
    return L;
}

// Select list for release 9. Compared with oracle10 it has no wait-time columns and no last
// activity time, so the execution rate is measured from the last load up to SYSDATE.
std::vector<Line> oracle9()
{
    std::vector<Line> L;
    L.push_back(plain({"SQL_TEXT", "HASH_VALUE", "CHILD_NUMBER", "PLAN_HASH_VALUE", "MODULE"}));
    L.push_back(items({as(loadTime(QStringLiteral("FIRST_LOAD_TIME")), QStringLiteral("FIRST_LOAD_TIME")),
                       QStringLiteral("LOADED_VERSIONS"),
                       as(loadTime(QStringLiteral("LAST_LOAD_TIME")), QStringLiteral("LAST_LOAD_TIME"))}));
    Line execs = items({as(intFmt(QStringLiteral("EXECUTIONS")), QStringLiteral("EXECUTIONS"))});
    execs.joined = true;
    L.push_back(execs);
    L.push_back(items({as(QStringLiteral("ROUND(EXECUTIONS/(DECODE((SYSDATE-TO_DATE(LAST_LOAD_TIME,'YYYY-MM-DD/"
                                         "HH24:MI:SS')),0,1,(SYSDATE-TO_DATE(LAST_LOAD_TIME,'YYYY-MM-DD/HH24:MI:SS')))"
                                         "*86400),5)"),
                         q(QStringLiteral("EXEC/초")))}));
    L.push_back(items({as(intFmt(QStringLiteral("BUFFER_GETS")), QStringLiteral("BUFFER_GETS")),
                       as(intFmt(QStringLiteral("DISK_READS")), QStringLiteral("DISK_READS"))}));
    L.push_back(items({as(oneDec(QStringLiteral("BUFFER_GETS")), QStringLiteral("BUFFER_GETS_AVG"))}));
    L.push_back(items({as(kPerRow9, QStringLiteral("BUFFER_GETS_PER_ROW"))}));
    L.push_back(items({as(oneDec(QStringLiteral("DISK_READS")), QStringLiteral("DISK_READS_AVG"))}));
    L.push_back(items({as(kHitRatio, QStringLiteral("SQL_CACHE_HIT_RATIO"))}));
    L.push_back(plain({"CPU_TIME", "ELAPSED_TIME"}));
    L.push_back(items({as(msAvg(QStringLiteral("CPU_TIME")), q(QStringLiteral("CPU_TIME_AVG(ms)"))),
                       as(msAvg(QStringLiteral("ELAPSED_TIME")), q(QStringLiteral("ELAPSED_TIME_AVG(ms)")))}));
    L.push_back(items({as(kWaitRatio9, QStringLiteral("WAIT_RATIO"))}));
    L.push_back(items({as(intFmt(QStringLiteral("ROWS_PROCESSED")), QStringLiteral("ROWS_PROCESSED")),
                       as(oneDec(QStringLiteral("ROWS_PROCESSED")), QStringLiteral("ROWS_PROCESSED_AVG")),
                       QStringLiteral("USERS_EXECUTING"), QStringLiteral("LOADS"), QStringLiteral("FETCHES"),
                       as(kFetchesAvg, QStringLiteral("FETCHES_AVG")), QStringLiteral("SORTS"),
                       QStringLiteral("INVALIDATIONS"), QStringLiteral("PARSE_CALLS")}));
    L.push_back(items({as(kCmd, QStringLiteral("cmd"))}));
    L.push_back(plain({"OPTIMIZER_MODE", "OPTIMIZER_COST", "PARSING_USER_ID", "PARSING_SCHEMA_ID", "OPEN_VERSIONS",
                       "USERS_OPENING", "KEPT_VERSIONS", "ADDRESS", "TYPE_CHK_HEAP", "MODULE_HASH", "SHARABLE_MEM",
                       "PERSISTENT_MEM", "RUNTIME_MEM", "ACTION", "ACTION_HASH", "SERIALIZABLE_ABORTS",
                       "OUTLINE_CATEGORY", "OUTLINE_SID", "CHILD_ADDRESS", "SQLTYPE", "REMOTE", "OBJECT_STATUS",
                       "LITERAL_HASH_VALUE", "IS_OBSOLETE", "CHILD_LATCH"}));
    return L;
}

// Select list for release 8 and below. It has no CPU or elapsed time, so the millisecond averages
// and the wait ratio are left out.
std::vector<Line> oracle8()
{
    std::vector<Line> L;
    L.push_back(plain({"SQL_TEXT", "HASH_VALUE", "CHILD_NUMBER", "MODULE"}));
    L.push_back(items({as(loadTime(QStringLiteral("FIRST_LOAD_TIME")), QStringLiteral("FIRST_LOAD_TIME")),
                       QStringLiteral("LOADED_VERSIONS")}));
    Line execs = items({as(intFmt(QStringLiteral("EXECUTIONS")), QStringLiteral("EXECUTIONS"))});
    execs.joined = true;
    L.push_back(execs);
    // The rate is measured from the first load up to SYSDATE. With no time passed it gives 0,
    // where oracle9 and oracle10 divide by one whole day instead.
    L.push_back(items({as(QStringLiteral("DECODE((SYSDATE-TO_DATE(FIRST_LOAD_TIME,'YYYY-MM-DD/HH24:MI:SS')),0,0,"
                                         "ROUND(EXECUTIONS/((SYSDATE-TO_DATE(FIRST_LOAD_TIME,'YYYY-MM-DD/HH24:MI:SS'))"
                                         "*86400),5))"),
                         q(QStringLiteral("EXEC/초")))}));
    L.push_back(items({as(intFmt(QStringLiteral("BUFFER_GETS")), QStringLiteral("BUFFER_GETS")),
                       as(intFmt(QStringLiteral("DISK_READS")), QStringLiteral("DISK_READS"))}));
    L.push_back(items({as(intAvg(QStringLiteral("BUFFER_GETS")), QStringLiteral("BUFFER_GETS_AVG"))}));
    L.push_back(items({as(kPerRow9, QStringLiteral("BUFFER_GETS_PER_ROW"))}));
    L.push_back(items({as(oneDec(QStringLiteral("DISK_READS")), QStringLiteral("DISK_READS_AVG"))}));
    L.push_back(items({as(kHitRatio, QStringLiteral("SQL_CACHE_HIT_RATIO"))}));
    L.push_back(items({as(intFmt(QStringLiteral("ROWS_PROCESSED")), QStringLiteral("ROWS_PROCESSED")),
                       as(oneDec(QStringLiteral("ROWS_PROCESSED")), QStringLiteral("ROWS_PROCESSED_AVG")),
                       QStringLiteral("USERS_EXECUTING"), QStringLiteral("LOADS")}));
    L.push_back(plain({"SORTS", "INVALIDATIONS", "PARSE_CALLS"}));
    L.push_back(items({as(kCmd, QStringLiteral("cmd"))}));
    L.push_back(plain({"OPTIMIZER_MODE", "OPTIMIZER_COST", "PARSING_USER_ID", "PARSING_SCHEMA_ID", "OPEN_VERSIONS",
                       "USERS_OPENING", "KEPT_VERSIONS", "ADDRESS", "TYPE_CHK_HEAP", "MODULE_HASH", "SHARABLE_MEM",
                       "PERSISTENT_MEM", "RUNTIME_MEM", "ACTION", "ACTION_HASH", "SERIALIZABLE_ABORTS",
                       "OUTLINE_CATEGORY"}));
    return L;
}

// Select list over V$SQLSTATS; newer means release 6 and up. The older form gets its text and rate
// in other ways and leaves out CPU, wait and physical I/O figures.
std::vector<Line> tibero(bool newer)
{
    std::vector<Line> L;
    // The older form fetches the text from V$SQLTEXT, and only its first piece. The subquery
    // refers to V, so the inline view in liveStatsSql must keep that alias.
    L.push_back(items({newer ? QStringLiteral("SQL_TEXT")
                             : as(QStringLiteral("(SELECT SQL_TEXT FROM V$SQLTEXT ST WHERE ST.SQL_ID = V.SQL_ID AND "
                                                 "PIECE = 0 AND ROWNUM = 1)"),
                                  QStringLiteral("SQL_TEXT"))}));
    L.push_back(plain({"SQL_ID", "PLAN_HASH_VALUE"}));
    if (!newer) L.push_back(items({as(loadTime(QStringLiteral("FIRST_LOAD_TIME")), QStringLiteral("FIRST_LOAD_TIME"))}));
    L.push_back(items({as(kLastActive, QStringLiteral("LAST_ACTIVE_TIME"))}));
    L.push_back(items({as(intFmt(QStringLiteral("EXECUTIONS")), QStringLiteral("EXECUTIONS"))}));
    if (newer)
        L.push_back(items({as(kPxAvg, QStringLiteral("PX_SERVER_EXECS_AVG"))}));
    else
        L.push_back(items({as(QStringLiteral("ROUND(EXECUTIONS/(DECODE((LAST_ACTIVE_TIME-TO_DATE(FIRST_LOAD_TIME,"
                                             "'YYYY-MM-DD/HH24:MI:SS')),0,1,(LAST_ACTIVE_TIME-TO_DATE(FIRST_LOAD_TIME,"
                                             "'YYYY-MM-DD/HH24:MI:SS')))*86400),5)"),
                             q(QStringLiteral("EXEC/초")))}));
    L.push_back(items({as(intAvg(QStringLiteral("BUFFER_GETS")), QStringLiteral("BUFFER_GETS_AVG"))}));
    if (newer) {
        L.push_back(items({as(intAvg(QStringLiteral("DISK_READS")), QStringLiteral("DISK_READS_AVG"))}));
        L.push_back(items({as(kHitRatio, QStringLiteral("SQL_CACHE_HIT_RATIO"))}));
    }
    L.push_back(items({as(kPerRow10.arg(QStringLiteral("99,999,999,999,999")), QStringLiteral("BUFFER_GETS_PER_ROW"))}));
    if (newer) L.push_back(items({as(msAvg(QStringLiteral("CPU_TIME")), q(QStringLiteral("CPU_TIME_AVG(ms)")))}));
    L.push_back(items({as(msAvg(QStringLiteral("ELAPSED_TIME")), q(QStringLiteral("ELAPSED_TIME_AVG(ms)")))}));
    L.push_back(items({as(QStringLiteral("TRIM(TO_CHAR(ROUND(DISK_READ_TIME/DECODE(EXECUTIONS,0,1,EXECUTIONS)/1000,1),"
                                         "'99,999,999,999,999.9'))"),
                         q(QStringLiteral("DISK_READ_TIME_AVG(ms)")))}));
    L.push_back(items({as(oneDec(QStringLiteral("ROWS_PROCESSED")), QStringLiteral("ROWS_PROCESSED_AVG"))}));
    if (newer) {
        L.push_back(items({as(waitShare(QStringLiteral("APPLICATION_WAIT_TIME")), q(QStringLiteral("AP_WAIT/EXEC"))),
                           as(waitShare(QStringLiteral("CONCURRENCY_WAIT_TIME")), q(QStringLiteral("CC_WAIT/EXEC"))),
                           as(waitShare(QStringLiteral("CLUSTER_WAIT_TIME")), q(QStringLiteral("CL_WAIT/EXEC"))),
                           as(waitShare(QStringLiteral("USER_IO_WAIT_TIME")), q(QStringLiteral("IO_WAIT/EXEC")))}));
        L.push_back(items({as(oneDec(QStringLiteral("PHYSICAL_READ_REQUESTS")), QStringLiteral("PHY_READ_REQS_AVG")),
                           as(oneDec(QStringLiteral("PHYSICAL_WRITE_REQUESTS")), QStringLiteral("PHY_WRITE_REQS_AVG"))}));
        // Bytes to kilobytes per execution: 10240000 bytes over 10 executions give 1,000.0.
        const QString kb = QStringLiteral("TRIM(TO_CHAR(ROUND(%1/1024/DECODE(EXECUTIONS,0,1,EXECUTIONS),1),"
                                          "'99,999,999,999,999.9'))");
        L.push_back(items({as(kb.arg(QStringLiteral("PHYSICAL_READ_BYTES")), QStringLiteral("PHY_READ_KB_AVG")),
                           as(kb.arg(QStringLiteral("PHYSICAL_WRITE_BYTES")), QStringLiteral("PHY_WRITES_KB_AVG"))}));
    }
    L.push_back(items({as(oneDec(QStringLiteral("FETCHES")), QStringLiteral("FETCHES_AVG")),
                       as(oneDec(QStringLiteral("PARSE_CALLS")), QStringLiteral("PARSE_CALLS_AVG"))}));
    const QString tmp = QStringLiteral("TRIM(TO_CHAR(ROUND(%1/DECODE(EXECUTIONS,0,1,EXECUTIONS)/1000,3),"
                                       "'99,999,999,999,999.999'))");
    L.push_back(items({as(tmp.arg(QStringLiteral("TEMP_SGMT_READ_TIME")), q(QStringLiteral("TEMPSEG_RD_TM_AVG(ms)"))),
                       as(tmp.arg(QStringLiteral("TEMP_SGMT_WRITE_TIME")), q(QStringLiteral("TEMPSEG_WT_TM_AVG(ms)")))}));
    if (newer)
        L.push_back(plain({"PX_SERVERS_EXECUTIONS", "SHAREABLE_MEM", "APPLICATION_WAIT_TIME", "CONCURRENCY_WAIT_TIME",
                           "CLUSTER_WAIT_TIME", "USER_IO_WAIT_TIME", "DISK_READS", "DIRECT_WRITES",
                           "PHYSICAL_READ_REQUESTS", "PHYSICAL_READ_BYTES", "PHYSICAL_WRITE_REQUESTS",
                           "PHYSICAL_WRITE_BYTES", "SORTS"}));
    L.push_back(plain({"PARSE_CALLS", "FETCHES", "BUFFER_GETS", "ELAPSED_TIME", "ROWS_PROCESSED", "DISK_READ_TIME",
                       "TEMP_SGMT_READ_TIME", "TEMP_SGMT_WRITE_TIME"}));
    return L;
}

// Tibero's release: the major version less 100 from 100 on, so "106" and "6" are both release 6.
int tiberoRelease(const QString& majorVer, bool* readable)
{
    bool ok = false;
    int v = number(majorVer, &ok);
    if (readable) *readable = ok;
    // An unreadable version counts as a very high release, so the callers choose the newest form.
    if (!ok) return 99;
    return v >= 100 ? v - 100 : v;
}

} // namespace

// Doubles the quotes inside the value only: it's becomes it''s. The caller writes the enclosing
// quotes. It works on a copy because replace changes the string in place.
QString lit(const QString& v)
{
    QString s = v;
    return s.replace(u'\'', QStringLiteral("''"));
}

// An unreadable version gives false, because tiberoRelease then returns 99; the SQL_ID is then
// compared as quoted text.
bool tiberoNumericSqlId(const QString& majorVer)
{
    return tiberoRelease(majorVer, nullptr) < 6;
}

// A dbType of TIBERO in any letter case takes the first branch, and every other value is handled
// as Oracle. An empty phv drops its condition, while the SQL_ID condition is always written.
QString liveStatsSql(const LiveStatsInput& in)
{
    const bool isTibero = in.dbType.compare(QLatin1String("TIBERO"), Qt::CaseInsensitive) == 0;
    QString sql;
    if (isTibero) {
        const bool newer = !tiberoNumericSqlId(in.majorVer);
        sql = QStringLiteral("SELECT   ") + kCrLf + QStringLiteral("    'V$SQL' GB,") + kCrLf;
        sql += renderList(tibero(newer));
        sql += QStringLiteral("FROM ( ") + kCrLf + QStringLiteral("SELECT * FROM V$SQLSTATS T ") + kCrLf;
        if (newer) {
            sql += QStringLiteral("  WHERE SQL_ID = '") + lit(in.sqlId) + u'\'' + kCrLf;
            // cno and phv are inserted without quotes and compared with "=", so each must be a
            // single number; a comma list would not parse here.
            if (!in.cno.isEmpty()) sql += QStringLiteral("    AND CHILD_NUMBER = ") + in.cno + kCrLf;
            if (!in.phv.isEmpty()) sql += QStringLiteral("    AND PLAN_HASH_VALUE = ") + in.phv + kCrLf;
        } else {
            // The SQL_ID is a number in this form and goes in unquoted, so it must have passed
            // checkNumber. Child number and plan hash are not used as filters here.
            sql += QStringLiteral("  WHERE SQL_ID = ") + in.sqlId + kCrLf;
        }
        sql += QStringLiteral(") V ") + kCrLf + QStringLiteral("ORDER BY SQL_ID, PLAN_HASH_VALUE");
        return sql;
    }
    bool ok = false;
    int v = number(in.majorVer, &ok);
    QString mm = in.majorMinor.trimmed();
    // With no readable version both values become 99, which passes every release test in oracle10
    // and so gives the fullest list.
    if (!ok) {
        v = 99;
        mm = QStringLiteral("99");
    } else if (mm.isEmpty()) {
        mm = QString::number(v);
    }
    sql = QStringLiteral("SELECT  ") + kCrLf + QStringLiteral("'V$SQL' GB,") + kCrLf;
    sql += renderList(v >= 10 ? oracle10(v, mm) : v == 9 ? oracle9() : oracle8());
    sql += QStringLiteral("FROM ( ") + kCrLf;
    sql += QStringList{QStringLiteral("SELECT "), QStringLiteral("*"), QStringLiteral(" FROM V$SQL T ")}.join(QString()) + kCrLf;
    sql += QStringLiteral("  WHERE SQL_ID = '") + lit(in.sqlId) + u'\'' + kCrLf;
    // cno is not applied for Oracle. V$SQL has one row per child cursor, so all children of the
    // statement with that plan are returned.
    if (!in.phv.isEmpty()) sql += QStringLiteral("    AND PLAN_HASH_VALUE = ") + in.phv + kCrLf;
    sql += QStringLiteral(") V ") + kCrLf;
    sql += v > 9 ? QStringLiteral("ORDER BY SQL_ID, HASH_VALUE, CHILD_NUMBER") : QStringLiteral("ORDER BY HASH_VALUE, CHILD_NUMBER");
    return sql;
}

// Modes 5 and 7 read the TO-BE table QXM$SQL_RUN; other modes read QXM$SQL. Modes 4 and 5 filter
// by capture, the others by the identity of the statement. Some names occur twice in the list,
// such as CPU-independent wait times once formatted and once raw, so the result cannot be wrapped
// in an outer query that picks those names.
QString repStatsSql(const RepStatsInput& in)
{
    const bool tobe = in.mode == 5 || in.mode == 7;
    std::vector<Line> L;
    L.push_back(plain({"PRJ_NM", "TASK_NM", "TASK_GB", "EXEC_NM", "SRC_GB", "SNAP_DT"}));
    L.push_back(plain({"DBNAME", "INSTID", "INSTNAME"}));
    L.push_back(plain({"SQL_ID", "PLAN_HASH_VALUE"}));
    Line cno = plain({"CNO CHILD_NUMBER"});
    cno.tail = QStringLiteral("--CNO_CNT,");
    L.push_back(cno);
    if (tobe) L.push_back(plain({"BF_SQL_ID", "BF_PLAN_HASH_VALUE"}));
    // The TO-BE load times are parsed and shortened by loadTime; the AS-IS ones are passed through
    // as stored.
    if (tobe)
        L.push_back(items({as(loadTime(QStringLiteral("FIRST_LOAD_TIME")), QStringLiteral("FIRST_LOAD_TIME")),
                           as(loadTime(QStringLiteral("LAST_LOAD_TIME")), QStringLiteral("LAST_LOAD_TIME"))}));
    else
        L.push_back(plain({"FIRST_LOAD_TIME", "LAST_LOAD_TIME"}));
    L.push_back(items({as(QStringLiteral("TO_CHAR(LAST_ACTIVE_TIME,'YYMMDD-HH24MISS')"), QStringLiteral("LAST_ACTIVE_TIME"))}));
    L.push_back(plain({"DO_ID"}));
    if (tobe) L.push_back(plain({"T.EXEC_ID"}));
    // Raw lines get no indent from renderList, so the blanks are part of the text.
    L.push_back(rawLine(QStringLiteral("    --SQL_ID_GRP, GRP_CNT, GRP_NO, GRP_EXECS,  ")));
    Line dbu = plain({"MODULE", "ACTION", "DBUSER"});
    dbu.tail = QStringLiteral("--AF_DBUSER,");
    L.push_back(dbu);
    if (tobe) L.push_back(plain({"BF_DBUSER", "TM_STOP"}));
    L.push_back(plain({"CMD", "SQL_TEXT", "SQL_LEN"}));
    L.push_back(items({as(QStringLiteral("RAWTOHEX(BIND_DATA)"), QStringLiteral("BIND_DATA"))}));
    L.push_back(plain({"EXECUTIONS"}));
    // Only the step from microseconds to milliseconds is done here: 12345 becomes 12.345. Unlike
    // msAvg, nothing is divided by EXECUTIONS.
    L.push_back(items({as(QStringLiteral("ROUND(CPUTM_PER_EXEC/1000,3)"), q(QStringLiteral("CPU_TIME_AVG(ms)")))}));
    L.push_back(items({as(QStringLiteral("ROUND(ELAPTM_PER_EXEC/1000,3)"), q(QStringLiteral("ELAPSED_TIME_AVG(ms)")))}));
    L.push_back(items({as(QStringLiteral("ROUND(WAIT_TM_PER_EXEC/1000,3)"), q(QStringLiteral("WAIT_TIME_AVG(ms)")))}));
    L.push_back(items({as(kWaitRatio10, QStringLiteral("WAIT_RATIO"))}));
    L.push_back(plain({"BUFGETS_PER_EXEC BUFFER_GETS_AVG", "DISKS_PER_EXEC DISK_READS_AVG"}));
    L.push_back(items({as(kHitRatio, QStringLiteral("SQL_CACHE_HIT_RATIO"))}));
    L.push_back(plain({"ROWS_PER_EXEC ROWS_PROCESSED_AVG"}));
    for (const char* w : {"APPLICATION_WAIT_TIME", "CONCURRENCY_WAIT_TIME", "CLUSTER_WAIT_TIME", "USER_IO_WAIT_TIME",
                          "PLSQL_EXEC_TIME", "JAVA_EXEC_TIME"})
        L.push_back(items({as(waitShare(QLatin1String(w)), QLatin1String(w))}));
    L.push_back(plain({"CLWAIT_PER_EXEC", "IOWAIT_PER_EXEC", "CCWAIT_PER_EXEC", "APWAIT_PER_EXEC", "PLTM_PER_EXEC",
                       "JAVATM_PER_EXEC"}));
    L.push_back(plain({"ROWS_PROCESSED", "BUF_HIT_RATIO", "CPU_TIME", "ELAPSED_TIME", "CLUSTER_WAIT_TIME",
                       "USER_IO_WAIT_TIME", "CONCURRENCY_WAIT_TIME", "APPLICATION_WAIT_TIME", "PLSQL_EXEC_TIME",
                       "JAVA_EXEC_TIME", "BUFFER_GETS", "DISK_READS"}));
    L.push_back(plain({"PHY_RD_REQ", "PHY_RD_BYTES", "PHY_WR_REQ", "PHY_WR_BYTES", "PARSE_CALLS", "FETCHES", "REMOTE"}));
    L.push_back(plain({"PX_SERVERS_EXECUTIONS", "DIRECT_WRITES", "OPTIMIZER_MODE", "OPTIMIZER_COST", "SQL_PROFILE",
                       "PROGRAM_NAME", "PROGRAM_ID", "PROGRAM_LINE#"}));
    L.push_back(plain({"IS_OBSOLETE", "TYPECHECK_MEM", "IO_CELL_OFFLOAD_ELIGIBLE_BYTES", "IO_INTERCONNECT_BYTES",
                       "OPTIMIZED_PHY_READ_REQUESTS", "LOCKED_TOTAL", "PINNED_TOTAL", "IO_CELL_UNCOMPRESSED_BYTES",
                       "IO_CELL_OFFLOAD_RETURNED_BYTES"}));
    L.push_back(plain({"EXACT_SIGN", "FORCE_SIGN", "CAPTURE_ID", "EXEC_ID"}));

    QString sql = QStringLiteral("SELECT  ") + kCrLf;
    sql += (tobe ? QStringLiteral("    'QXM$SQL_RUN (TOBE)' GB,") : QStringLiteral("    'QXM$SQL (ASIS)' GB,")) + kCrLf;
    sql += renderList(L);
    // Starts with a comma because renderList writes none after its last item line.
    if (!tobe) sql += QStringLiteral("    ,TOBE_TASK_NM, TOBE_EXEC_NM, TOBE_EXEC_DT, TOBE_EXEC_RST, TOBE_EXEC_DESC ") + kCrLf;
    // owner is written as a bare identifier, neither quoted nor escaped, so it must be a valid
    // schema name. The alias T is needed by T.EXEC_ID in the TO-BE list.
    sql += QStringLiteral("FROM ") + in.owner + (tobe ? QStringLiteral(".QXM$SQL_RUN T") : QStringLiteral(".QXM$SQL T")) + kCrLf;
    // An always-true condition, so that each filter below can start with AND whichever of them are
    // present. If the identity is empty in modes 6 and 7, no filter is added and the whole table
    // is read.
    sql += QStringLiteral("  WHERE 1 = 1") + kCrLf;
    const StmtIdentity& id = in.id;
    // The capture filter is written even when captureId is empty, unlike the identity filters
    // below, which drop out one by one.
    if (in.mode == 4 || in.mode == 5) {
        sql += QStringLiteral("    AND CAPTURE_ID = '") + lit(in.captureId) + u'\'' + kCrLf;
    } else if (in.mode == 7 && !id.tobeRun) {
        if (!id.sqlId.isEmpty()) sql += QStringLiteral("    AND BF_SQL_ID = '") + lit(id.sqlId) + u'\'' + kCrLf;
        if (!id.phv.isEmpty()) sql += QStringLiteral("    AND BF_PLAN_HASH_VALUE = ") + id.phv + kCrLf;
        if (!id.dbUser.isEmpty()) sql += QStringLiteral("    AND BF_DBUSER = '") + lit(id.dbUser) + u'\'' + kCrLf;
        // Matches an EXEC_ID made of the row's own SNAP_DT, an equals sign and the capture id.
        if (!id.captureId.isEmpty())
            sql += QStringLiteral("      AND EXEC_ID = SNAP_DT||'='||'") + lit(id.captureId) + u'\'' + kCrLf;
    } else {
        if (!id.sqlId.isEmpty()) sql += QStringLiteral("    AND SQL_ID = '") + lit(id.sqlId) + u'\'' + kCrLf;
        if (!id.phv.isEmpty()) sql += QStringLiteral("    AND PLAN_HASH_VALUE = ") + id.phv + kCrLf;
        if (!id.cno.isEmpty()) sql += QStringLiteral("    AND CNO = ") + id.cno + kCrLf;
        if (!id.dbUser.isEmpty()) sql += QStringLiteral("    AND DBUSER = '") + lit(id.dbUser) + u'\'' + kCrLf;
        if (!id.captureId.isEmpty()) sql += QStringLiteral("      AND CAPTURE_ID = '") + lit(id.captureId) + u'\'' + kCrLf;
        if (!id.execId.isEmpty()) sql += QStringLiteral("      AND EXEC_ID = '") + lit(id.execId) + u'\'' + kCrLf;
    }
    return sql;
}

QString statModeLabel(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("REAL");
    case 4: return QStringLiteral("QXM$SQL (ASIS)");
    case 5: return QStringLiteral("QXM$SQL_RUN (TOBE)");
    case 6: return QStringLiteral("QXM$SQL(ASIS)_POPUP");
    case 7: return QStringLiteral("QXM$SQL_RUN(TOBE)_POPUP");
    default: return {};
    }
}

// Modes 4 and 6 share the AS-IS suffix, 5 and 7 the TO-BE one; mode 1 and unknown modes get an
// empty string.
QString statModeSuffix(int mode)
{
    switch (mode) {
    case 4:
    case 6: return QStringLiteral(" :: AS-IS");
    case 5:
    case 7: return QStringLiteral(" :: TO-BE");
    default: return {};
    }
}

// Names are separated by @, and the last one ends with it too, so a new entry needs its own
// closing @. Aliases such as CPU_TIME_AVG(ms) are spelled as in the select lists but without the
// double quotes. EXECUTIONS and SS are also in the red list.
QString statColorBlue()
{
    return QStringLiteral("DBUSER@BF_DBUSER@DIRECT_WRITES_AVG@SNAP_ETIME@PARSING_USER_ID@PARSING_USER_NAME@"
                          "ROWS_PROCESSED_AVG@EXECUTIONS@BUFFER_GETS_AVG@BUFFER_GETS_PER_ROW@PROGRAM_NAME@"
                          "DISK_READS_AVG@HASH_VALUE@PLAN_HASH_VALUE@BF_PLAN_HASH_VALUE@REMOTE@CPU_TIME_AVG(ms)@"
                          "ELAPSED_TIME_AVG(ms)@DISK_READ_TIME_AVG(ms)@SQL_PROFILE@SQL_PLAN_BASELINE@LOCKED_TOTAL@"
                          "PINNED_TOTAL@EXEC_ID@SNAP_DT@SS@");
}

QString statColorRed()
{
    return QStringLiteral("SQL_ID@BF_SQL_ID@EXECUTIONS@EXECUTIONS_DELTA@SQL_CACHE_HIT_RATIO@WAIT_RATIO@"
                          "APPLICATION_WAIT_TIME@CONCURRENCY_WAIT_TIME@CLUSTER_WAIT_TIME@USER_IO_WAIT_TIME@"
                          "PLSQL_EXEC_TIME@JAVA_EXEC_TIME@APWAIT_AVG@CCWAIT_AVG@CLWAIT_AVG@IOWAIT_AVG@"
                          "PLSEXEC_TIME_AVG@JAVEXEC_TIME_AVG@SS@");
}

QString checkNumber(const QString& what, const QString& value, bool listOk)
{
    // An empty value means not given and passes; the statement builders leave out most empty
    // filters.
    if (value.isEmpty()) return {};
    static const QRegularExpression one(QStringLiteral("^\\d+$"));
    // Blanks are allowed only around the commas: "1, 2 ,3" passes, while "1,,2" and a leading
    // blank fail. Signs and decimal points fail in both patterns.
    static const QRegularExpression list(QStringLiteral("^\\d+( *, *\\d+)*$"));
    if ((listOk ? list : one).match(value).hasMatch()) return {};
    return what + QStringLiteral(" 값은 숫자여야 합니다. : ") + value;
}

// Enlarges the loaded window and fits it to the screen in two steps, first by moving it up and
// then by cutting its height. The loaded width is ignored.
StatPlacement statPlacement(int mode, const StatPlacement& loaded, int prevLeft, int screenHeight)
{
    StatPlacement p = loaded;
    p.height = int(std::lround(loaded.height * 1.6));
    p.width = 10000;
    // Only mode 5 is placed beside the previous window. 0 is a valid left edge, so only a negative
    // prevLeft means there is none.
    if (mode == 5 && prevLeft >= 0) p.left = prevLeft + 6500;
    // Moves the window up only if it passes the screen edge and would still fit above the 900
    // margin. With a screen of 12000, height 8000 and top 5000, the bottom is 13000, so top
    // becomes 12000 - 8000 - 900 = 3100.
    if (p.top + p.height > screenHeight && screenHeight - p.height - 900 > 0) p.top = screenHeight - p.height - 900;
    // Must follow the move, as it works with the final top. A window of height 8000 at top 3500
    // ends at 11500: that is inside a screen of 12000, so it was not moved, but it passes 11100
    // and is cut to 7600.
    if (p.top + p.height > screenHeight - 900) p.height = screenHeight - p.top - 900;
    return p;
}

} // namespace sqlinfo
