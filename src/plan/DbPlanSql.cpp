/*
 * Builds the SQL that returns an Oracle execution plan as display rows, from the cursor cache, the
 * workload repository or a fresh EXPLAIN PLAN, plus the messages and input checks around it.
 * Nothing here runs a statement; the functions turn strings and database facts into text or small
 * results. Values are pasted into the SQL as given, so the check functions belong before the
 * builders. awrRefetch rewrites a query from runtimeTreeQuery by searching for its literal text,
 * so the wording of the two must change together. The explain path needs one statement id for both
 * writing and reading.
 */
#include "plan/DbPlanSql.h"

#include "plan/PlanQueries.h"

#include "app/mdProc.h"
#include "repository/RepSchema.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace plan {

namespace {

// Line ends matter in the generated SQL: some lines hold a -- comment, which would swallow the
// rest of the statement if lines were joined with blanks, and awrRefetch searches for text that
// includes this pair.
const QString kCrLf = QStringLiteral("\r\n");

QString joined(const QStringList& lines)
{
    QString s;
    for (const QString& l : lines) s += l + kCrLf;
    return s;
}

// Oracle 9 exactly; Tibero counts as new
bool isNine(const app::DbFacts& f) { return app::versionAtLeast(f, 9) && !app::versionAtLeast(f, 10); }

// Builds the fragment that adds run figures such as '  (starts=3 cr=120' to a node's text. It
// opens with its own || and closes all its brackets, so the query stays valid whether the fragment
// is pasted in or cut out again.
QString statisticsText()
{
    QStringList l;
    // The window SUM looks through the whole result for a step whose options hold 'QC ', the
    // coordinator of a parallel query. With none the sum is 0 and DECODE takes the first arm, the
    // LAST_ columns of the latest run; otherwise it takes the second arm, which works with window
    // sums, chiefly of the cumulative columns.
    l << QStringLiteral("   ||DECODE(SUM(NVL(instr(options, 'QC '),0)) OVER (),0,");
    l << QString::fromUtf8(R"~(   decode(c.last_starts, null, null, case when  c.last_starts is not null and (c.last_starts > 0 or last_memory_used > 0) then  '  (starts='|| trim(to_char(nvl(c.last_starts,0),'99,999,999,999,999'))||decode(c.last_starts,0,null,)~");
    l << QString::fromUtf8(R"~(   ' cr='||trim(to_char(nvl(c.last_cr_buffer_gets,0),'99,999,999,999,999'))||' cu=' ||trim(to_char(nvl(c.last_cu_buffer_gets,0),'99,999,999,999,999')))~");
    l << QString::fromUtf8(R"~(   ||' pr='||trim(to_char(nvl(c.last_disk_reads,0),'99,999,999,999,999'))||' pw='||trim(to_char(nvl(c.last_disk_writes,0),'99,999,999,999,999')) )~");
    l << QString::fromUtf8(R"~(   ||replace(' time='||trim(to_char(round(nvl(c.last_elapsed_time,0)/1000,1),'999,999,999,999'))||'ms','=.','=0.'))~");
    l << QString::fromUtf8(R"~(   ||decode(last_degree,null,null,1,null,' degree='||last_degree||' '))~");
    // The unit is picked by the number of digits: more than 9 gives G, more than 6 gives M, more
    // than 3 gives K, else the plain number. So 5242880 has 7 digits and prints as 5M, 2048 as 2K,
    // and 999 stays 999. Null or zero memory adds nothing, not even the policy.
    l << QString::fromUtf8(R"~(  ||decode(policy,null,null,decode(last_memory_used, null, null, 0, null, ' policy='||policy))||decode(last_memory_used,null,null,0, null, ' mem='||decode(sign(length(last_memory_used)-9),1,round(last_memory_used/(1048576*1024),1)||'G',decode(sign(length(last_memory_used)-6),1,round(last_memory_used/1048576,1)||'M',decode(sign(length(last_memory_used)-3),1,round(last_memory_used/1024,1)||'K',last_memory_used)))))~");
    l << QString::fromUtf8(R"~(   ||decode(last_tempseg_size,null,decode(max_tempseg_size,null,null,' tempsize='),' tempsize='||decode(sign(length(last_tempseg_size)-9),1,round(last_tempseg_size/(1048576*1024),1)||'G',decode(sign(length(last_tempseg_size)-6),1,round(last_tempseg_size/1048576,1)||'M',decode(sign(length(last_tempseg_size)-3),1,round(last_tempseg_size/1024,1)||'K',last_tempseg_size)))))~");
    l << QString::fromUtf8(R"~(   ||decode(max_tempseg_size,null,null,decode(last_tempseg_size,null,null,',')||'max:'||decode(sign(length(max_tempseg_size)-9),1,round(max_tempseg_size/(1048576*1024),1)||'G',decode(sign(length(max_tempseg_size)-6),1,round(max_tempseg_size/1048576,1)||'M',decode(sign(length(max_tempseg_size)-3),1,round(max_tempseg_size/1024,1)||'K',max_tempseg_size)))))~");
    l << QString::fromUtf8(R"~(   ||decode(total_executions,0,null,null,null,' exes='||optimal_executions||'+'||onepass_executions||'+'||multipasses_executions||'='||total_executions||' '))~");
    l << QString::fromUtf8(R"~(   ||' rows='||nvl(trim(to_char(c.last_output_rows,'99,999,999,999,999')),0)))~");
    l << QString::fromUtf8(R"~(   ||' )' else ' (starts=0)' end))~");
    l << QString::fromUtf8(R"~(   ,decode((sum(c.starts) over (partition by c.plan_hash_value, id)), null, null,  )~");
    l << QString::fromUtf8(R"~(    case when  sum(c.starts) over (partition by c.plan_hash_value, id) is not null and (sum(c.starts) over (partition by c.plan_hash_value, id) > 0 or sum(c.starts) over (partition by c.plan_hash_value, id)> 0)  )~");
    l << QString::fromUtf8(R"~(    then  '  (starts='|| trim(to_char(nvl((sum(c.starts) over (partition by c.plan_hash_value, id)),0),'99,999,999,999,999')) )~");
    l << QString::fromUtf8(R"~(    ||decode((sum(c.starts) over (partition by c.plan_hash_value, id)),0,null, )~");
    l << QString::fromUtf8(R"~(    ' cr='||trim(to_char(nvl((sum(c.cr_buffer_gets) over (partition by c.plan_hash_value, id)),0),'99,999,999,999,999'))   )~");
    l << QString::fromUtf8(R"~(    ||' cu='||trim(to_char(nvl((sum(c.cu_buffer_gets) over (partition by c.plan_hash_value, id)),0),'99,999,999,999,999')) )~");
    l << QString::fromUtf8(R"~(    ||' pr='||trim(to_char(nvl((sum(c.disk_reads) over (partition by c.plan_hash_value, id)),0),'99,999,999,999,999')) )~");
    l << QString::fromUtf8(R"~(    ||' pw='||trim(to_char(nvl((sum(c.disk_writes) over (partition by c.plan_hash_value, id)),0),'99,999,999,999,999'))  )~");
    l << QString::fromUtf8(R"~(   ||replace(' time='||trim(to_char(round(nvl((sum(c.elapsed_time) over (partition by c.plan_hash_value, id)),0)/1000,1),'999,999,999,999'))||'ms','=.','=0.'))~");
    // With more than one start the average per start follows the total: 6000 microseconds over 3
    // starts add '(2ms)'. An average that prints as '(0ms)' is removed by the nested REPLACE.
    // Fewer than two starts skip this branch, so the divisor is not zero.
    l << QString::fromUtf8(R"~(   ||decode(sign((sum(c.starts) over (partition by c.plan_hash_value, id))-1),1,replace(replace(replace(replace('('||trim(to_char(round(nvl((sum(c.elapsed_time) over (partition by c.plan_hash_value, id)),0)/(sum(c.starts) over (partition by c.plan_hash_value, id))/1000,1),'999,999,999,999'))||'ms)','=.','=0.'),'(.','(0.'),'(0ms)',''),'(0s)','')))~");
    l << QString::fromUtf8(R"~(   ||decode(sum(c.last_degree) over (partition by c.plan_hash_value, id),null,null,1,null,' degree='||(sum(c.last_degree) over (partition by c.plan_hash_value, id))||' ') )~");
    l << QString::fromUtf8(R"~(   ||decode(max(c.policy) over (partition by c.plan_hash_value, id),null,null,decode(sum(last_memory_used) over (partition by c.plan_hash_value, id),null,null,0, null, ' policy='||policy))||decode(sum(last_memory_used) over (partition by c.plan_hash_value, id),null,null, 0, null, ' mem='||decode(sign(length(sum(last_memory_used) over (partition by c.plan_hash_value, id))-9),1,round(sum(last_memory_used) over (partition by c.plan_hash_value, id)/(1048576*1024),1)||'G',decode(sign(length(sum(last_memory_used) over (partition by c.plan_hash_value, id))-6),1,round(sum(last_memory_used) over (partition by c.plan_hash_value, id)/1048576,1)||'M',decode(sign(length(sum(last_memory_used) over (partition by c.plan_hash_value, id))-3),1,round(sum(last_memory_used) over (partition by c.plan_hash_value, id)/1024,1)||'K',sum(last_memory_used) over (partition by c.plan_hash_value, id))))) )~");
    l << QString::fromUtf8(R"~(   ||decode(sum(last_tempseg_size) over (partition by c.plan_hash_value, id),null,null,' tempsize='||decode(sign(length(sum(last_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id))-9),1,round(sum(last_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id)/(1048576*1024),1)||'G',decode(sign(length(sum(last_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id))-6),1,round(sum(last_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id)/1024/1024,1)||'M',decode(sign(length(sum(last_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id))-3),1,round(sum(last_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id)/1024,1)||'K',sum(last_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id))))))~");
    l << QString::fromUtf8(R"~(   ||decode(sum(max_tempseg_size) over (partition by c.plan_hash_value, id),null,null, decode(sum(last_tempseg_size) over (partition by c.plan_hash_value, id),null,null,',')||'max='||decode(sign(length(sum(max_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id))-9),1,round(sum(max_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id)/(1048576*1024),1)||'G',decode(sign(length(sum(max_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id))-6),1,round(sum(max_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id)/1024/1024,1)||'M',decode(sign(length(sum(max_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id))-3),1,round(sum(max_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id)/1024,1)||'K',sum(max_tempseg_size) over (partition by c.plan_hash_value, c.child_number, id))))))~");
    l << QString::fromUtf8(R"~(   ||decode(sum(c.total_executions) over (partition by c.plan_hash_value, id),0,null,null,null,' exes=' )~");
    l << QString::fromUtf8(R"~(   ||(sum(c.optimal_executions) over (partition by c.plan_hash_value, id))||'+' )~");
    l << QString::fromUtf8(R"~(   ||(sum(c.onepass_executions) over (partition by c.plan_hash_value, id))||'+' )~");
    l << QString::fromUtf8(R"~(   ||(sum(c.multipasses_executions) over (partition by c.plan_hash_value, id))||'=' )~");
    l << QString::fromUtf8(R"~(   ||(sum(c.total_executions) over (partition by c.plan_hash_value, id))||' ') )~");
    l << QString::fromUtf8(R"~(   ||' rows='||trim(to_char(nvl((sum(c.output_rows) over (partition by c.plan_hash_value, id)),0),'99,999,999,999,999'))) )~");
    l << QString::fromUtf8(R"~(   ||' )' else ' (starts=0)' end) )~");
    l << QStringLiteral("     )");
    QString s = kCrLf + joined(l) + kCrLf;
    // Sums are kept per child cursor: if children 0 and 1 share a plan and each has 5 starts at id
    // 3, each shows 5 and not 10. The search needs this exact spelling, so texts that already name
    // the child number stay as they are.
    s.replace(QStringLiteral("(partition by c.plan_hash_value, id)"),
              QStringLiteral("(partition by c.plan_hash_value, c.child_number, id)"));
    return s;
}

// Builds the middle part of ALL_CON, figures as last run/total, such as '[ starts=1/4, cr=12/48,
// rows=10/40 ]'. It opens with the first '$$$' separator, and runtimeTreeQuery adds the second
// after it. Null or zero STARTS leaves the part empty but keeps the separator, so the parts hold
// their places.
QString bracketedStatistics()
{
    QStringList l;
    l << QString::fromUtf8(R"~(   ||'$$$'||)~");
    l << QString::fromUtf8(R"~(   REPLACE(REPLACE(DECODE(STARTS,'','', 0, '', '     [ ')~");
    l << QString::fromUtf8(R"~(   ||DECODE(POLICY,NULL,NULL,'policy='||POLICY||',') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(STARTS,0,NULL,'starts='||LAST_STARTS||'/'||STARTS||', ') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(CR_BUFFER_GETS,0,NULL,'cr='||LAST_CR_BUFFER_GETS||'/'||CR_BUFFER_GETS||', ') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(CU_BUFFER_GETS,0,NULL,'cu='||LAST_CU_BUFFER_GETS||'/'||CU_BUFFER_GETS||', ') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(C.DISK_READS,0,NULL,'pr='||LAST_DISK_READS||'/'||C.DISK_READS||', ') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(DISK_WRITES,0,NULL,'pw='||LAST_DISK_WRITES||'/'||DISK_WRITES||', ') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(C.ELAPSED_TIME,0,NULL,'time='||trim(to_char(ROUND(LAST_ELAPSED_TIME/1000,1),'999,999,999,999'))||'ms/'||trim(to_char(ROUND(C.ELAPSED_TIME/1000,1),'999,999,999,999'))||'ms, ') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(LAST_MEMORY_USED,NULL,NULL,'mem='||LAST_MEMORY_USED||', ') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(LAST_DEGREE,NULL,NULL,'degree='||LAST_DEGREE||', ') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(MAX_TEMPSEG_SIZE,NULL,NULL,'last/max_tempsize='||LAST_TEMPSEG_SIZE||'/'||MAX_TEMPSEG_SIZE||', ') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(TOTAL_EXECUTIONS,0,NULL,NULL,NULL,'exes='||OPTIMAL_EXECUTIONS||'+'||ONEPASS_EXECUTIONS||'+'||MULTIPASSES_EXECUTIONS||'='||TOTAL_EXECUTIONS||', '))~");
    l << QString::fromUtf8(R"~(   ||'rows='||trim(to_char(nvl(LAST_OUTPUT_ROWS,0),'999,999,999,999'))||'/'||trim(to_char(nvl(OUTPUT_ROWS,0),'999,999,999,999'))||', ' )~");
    // The last entry also ends with a comma, so the list closes as ', ]' and the inner REPLACE
    // turns that into ' ]'.
    l << QString::fromUtf8(R"~(   ||DECODE(STARTS,'','', 0, '',']')),', ]',' ]'),'=.','=0.'))~");
    return joined(l);
}

// Pads the last output rows and last elapsed milliseconds to the widest value in the whole result
// plus one, so both line up: with 5 and 1200 rows the width is 5.
const QString kRowHd = QStringLiteral(
    "   , LPAD(C.LAST_OUTPUT_ROWS, MAX(LENGTH(C.LAST_OUTPUT_ROWS)) OVER ()+1)||'  '||LPAD(TO_CHAR(ROUND(C.LAST_ELAPSED_TIME/1000,1), "
    "'FM999,999,999,999'), MAX(LENGTH(TO_CHAR(ROUND(C.LAST_ELAPSED_TIME/1000,1),'FM999,999,999,999'))) OVER ()+1) ROW_HD  ");

// Inline view over the display_map rows that other_xml holds for adaptive plans. Each maps an
// operation id (xid) to the id, parent and depth to show (did, dpid, ddep), with a skip flag. A
// plan row without other_xml gets an empty document instead, which yields no map rows.
QString displayMap(const app::DbFacts& f, const QString& sqlId, const QString& phv, const QString& cno)
{
    QStringList l;
    l << QString::fromUtf8(R"~(   ,(SELECT /*+ NO_MERGE NO_PUSH_PRED */ )~");
    l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@op') xid, )~");
    l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@dis') did, )~");
    l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@par') dpid, )~");
    l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@prt') prt, )~");
    l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@dep') ddep, )~");
    l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@skp') skip )~");
    l << QString::fromUtf8(R"~(    FROM   V$SQL_PLAN XSP, TABLE(XMLSEQUENCE(EXTRACT(XMLTYPE(nvl(other_xml,'<xml></xml>') ), '/*/display_map/row'))) D )~");
    l << QString::fromUtf8(R"~(    WHERE XSP.SQL_ID(+) = (')~") + sqlId + R"~(') )~";
    if (app::versionAtLeast(f, 9) && !phv.trimmed().isEmpty())
        l << QStringLiteral("  AND XSP.PLAN_HASH_VALUE IN (") + phv + u')';
    // awrRefetch removes this line by its full text, down to the trailing blank, so both places
    // must spell it alike.
    if (!cno.isEmpty()) l << QStringLiteral("  AND XSP.CHILD_NUMBER IN (") + cno + QStringLiteral(") ");
    l << QString::fromUtf8(R"~() XML )~");
    return joined(l);
}

} // namespace

// Versions other than 9 pass. For 9 the seventh character of the version text is read as the patch
// digit: 9.2.0.8.0 gives 8 and passes, 9.2.0.4.0 gives 4 and fails. A text too short, or a
// character that is no digit, fails as well.
bool runtimeGatePasses(const app::DbFacts& f)
{
    if (!isNine(f)) return true;
    bool ok = false;
    const int patch = f.verText.mid(6, 1).toInt(&ok);
    return ok && patch >= 8;
}

// Builds an inner SELECT with one row per plan step, then its FROM and join lines, then an outer
// SELECT that drops steps without text and sorts. Version 10 and up read run statistics; older
// ones read the plain plan view. sqlId, phv and cno go in unescaped, so checkSqlId and
// checkNumberLists must have passed first. With onePlan, ids come from the display map where it
// has them.
TreeQuery runtimeTreeQuery(const app::DbFacts& f, const QString& sqlId, const QString& phv, const QString& cno,
                           bool onePlan)
{
    const bool v10 = app::versionAtLeast(f, 10);
    const bool nine = isNine(f);
    TreeQuery q;
    q.kindText = QStringLiteral("V$SQL_PLAN");
    q.runtime = true;
    // The query object keeps the exact fragments pasted into the SQL so that awrRefetch can find
    // them again; the two statistics fragments are set only from version 10 on.
    q.rowHdItem = kRowHd;
    if (v10) {
        q.statsText = statisticsText();
        q.bracketStats = bracketedStatistics();
    }

    QString s;
    QStringList l;
    l << QString::fromUtf8(R"~(SELECT * FROM ()~");
    l << QString::fromUtf8(R"~(  SELECT /* USE_NL(C SQL)  DRIVING_SITE(C)  */ )~");
    // The ID is the number in four places plus blanks that grow with depth: ID 3 at DEPTH 2 gives
    // '   3' and 2*3-1-1 = 4 blanks. When the outer join finds no plan row, the whole text is null
    // and NVL puts in a 'NoPlan' text, which hasNoPlan and the ORDER BY look for.
    if (onePlan)
        l << QStringLiteral("    DISTINCT DECODE(DID, NULL, NVL(LPAD(ID,4)||LPAD(' ', 2*(DEPTH+1)-LENGTH(ID)-1),'NoPlan - SQL_ID : '||'")
                 + sqlId + QStringLiteral("'), NVL(LPAD(DID,4)||LPAD(' ', 2*(DDEP+1)-LENGTH(DID)-1),'NoPlan - HashValue : '||'")
                 + sqlId + QStringLiteral("')) ID,  ");
    else
        l << QStringLiteral("    DISTINCT NVL(LPAD(ID,4)||LPAD(' ', 2*(DEPTH+1)-LENGTH(ID)-1),'NoPlan - SQL_ID : '||'") + sqlId
                 + QStringLiteral("') ID,  ");
    if (app::versionAtLeast(f, 11)) l.replaceInStrings(QStringLiteral("- HashValue :"), QStringLiteral("- SQL_ID :"));
    l << (onePlan ? QStringLiteral("   DECODE(DID, NULL, RPAD(NVL(PARENT_ID,0),4), RPAD(NVL(DPID,0),4)) PARENT,  ")
                  : QStringLiteral("   RPAD(NVL(PARENT_ID,0),4) PARENT,  "));
    // Opens a DECODE around the node text that is closed only after the cost items. The text is
    // used when cursor and plan row have the same plan hash, a missing side counting as equal. On
    // a mismatch step 0 gets 'PlanText_Not_Found' and the other steps get null, which the outer
    // WHERE removes. Version 9 tests instead for a plan hash of 0 and for equal child numbers.
    if (v10) {
        l << QStringLiteral("   DECODE(NVL(SQL.PLAN_HASH_VALUE, C.PLAN_HASH_VALUE), NVL(C.PLAN_HASH_VALUE, SQL.PLAN_HASH_VALUE),");
    } else if (nine) {
        l << QStringLiteral("   DECODE(NVL(SQL.PLAN_HASH_VALUE,1), 0, DECODE(ID,0, 'No_Plan_Exists',NULL),");
        l << QStringLiteral("   DECODE(SQL.CHILD_NUMBER, C.CHILD_NUMBER, ");
    }
    l << QString::fromUtf8(R"~(   SUBSTR(' '||TRIM(OPERATION)||DECODE(OPTIONS,NULL,' ',' '||REPLACE(REPLACE(OPTIONS,'(','['),')',']')||' ')||DECODE(OBJECT_OWNER,NULL,OBJECT_NAME,DECODE(OBJECT_NAME,NULL,NULL,OBJECT_OWNER||'.'||OBJECT_NAME)), 1, 100) )~");
    // The alias, cut before its @, is added when it does not contain the object name: E@SEL$1 on
    // EMP adds ' *E', while EMP@SEL$1 adds nothing.
    l << QString::fromUtf8(R"~(   ||DECODE(SIGN(INSTR(OBJECT_ALIAS, OBJECT_NAME)),1, NULL,DECODE(OBJECT_ALIAS,NULL,NULL,' *'||DECODE(SIGN(INSTR(OBJECT_ALIAS, '@')),1, SUBSTR(OBJECT_ALIAS,1,INSTR(OBJECT_ALIAS,'@')-1), OBJECT_ALIAS)||'')) )~");
    l << QString::fromUtf8(R"~(   ||DECODE(PARTITION_START,NULL,NULL, 'ROW LOCATION',NULL,' (Part:'||PARTITION_START||','||PARTITION_STOP||')')  )~");
    l << QString::fromUtf8(R"~(   ||DECODE(OTHER_TAG,'SERIAL_FROM_REMOTE',' (S@R)','SERIAL_TO_PARALLEL',' (S2P)','PARALLEL_TO_PARALLEL',' (P2P)','PARALLEL_TO_SERIAL',' (P2S)','PARALLEL_COMBINED_WITH_PARENT',' (PCWP)','PARALLEL_COMBINED_WITH_CHILD',' (PCWC)')  )~");
    l << QString::fromUtf8(R"~(   ||DECODE(TEMP_SPACE,NULL,NULL,' (Temp:'||DECODE(SIGN(LENGTH(TEMP_SPACE)-6),1,ROUND(TEMP_SPACE/1048576,1)||'M',DECODE(SIGN(LENGTH(TEMP_SPACE)-3),1,ROUND(TEMP_SPACE/1024,1)||'K',TEMP_SPACE))||')')  )~");
    l << QString::fromUtf8(R"~(   ||DECODE(OPTIMIZER,NULL,NULL,'  Optimizer_mode = '||OPTIMIZER) )~");
    l << QString::fromUtf8(R"~(   ||DECODE(OBJECT_NODE,NULL,NULL,' ('||OBJECT_NODE||')') )~");
    l << (onePlan ? QStringLiteral("   ||DECODE(DID, NULL, ' (id='||ID||','||PARENT_ID||')', ' (id='||DID||','||DPID||')') ")
                  : QStringLiteral("   ||' (id='||ID||','||PARENT_ID||')' "));
    s = joined(l);
    l.clear();
    if (v10) s += q.statsText;
    l << QString::fromUtf8(R"~(   ||REPLACE(REPLACE(DECODE(COST,NULL,NULL,'  (Cost='||DECODE(SIGN(LENGTH(COST)-6),1,ROUND(COST/1048576,1)||'M',DECODE(SIGN(LENGTH(COST)-3),1,ROUND(COST/1024,1)||'K',COST)))~");
    // Share of the highest cost in the same child cursor: 30 out of 120 prints as (25%). A maximum
    // of 0 is replaced by 1 to avoid a division by zero.
    l << QString::fromUtf8(R"~(   ||'('||ROUND(COST*100/DECODE(MAX(COST)OVER(PARTITION BY SQL.HASH_VALUE, SQL.CHILD_NUMBER),0,1,MAX(COST)OVER(PARTITION BY SQL.HASH_VALUE, SQL.CHILD_NUMBER)))||'%)')~");
    l << QString::fromUtf8(R"~(   ||DECODE(CPU_COST,NULL,NULL,' io='||DECODE(SIGN(LENGTH(IO_COST)-6),1,ROUND(IO_COST/1048576,1)||'M',DECODE(SIGN(LENGTH(IO_COST)-3),1,ROUND(IO_COST/1024,1)||'K',IO_COST))) )~");
    // Shown in millions. Oracle writes fractions without a leading zero, so a CPU cost of 250000
    // gives ' cpu=.25'; the REPLACE pair that closes this group turns it into ' cpu=0.25'.
    l << QString::fromUtf8(R"~(   ||DECODE(CPU_COST,NULL,NULL,' cpu='||DECODE(SIGN(LENGTH(ROUND(CPU_COST/1000000))-6),1,ROUND(CPU_COST/1000000/1048576,1)||'M',DECODE(SIGN(LENGTH(ROUND(CPU_COST/1000000))-3),1,ROUND(CPU_COST/1000000/1024,1)||'K',ROUND(CPU_COST/1000000,2))))~");
    l << QString::fromUtf8(R"~(   ||'('||ROUND(CPU_COST/1000000*100/MAX(DECODE(CPU_COST,0,1,CPU_COST)/1000000)OVER(PARTITION BY SQL.HASH_VALUE, SQL.CHILD_NUMBER),1)||'%)'))~");
    l << QString::fromUtf8(R"~(   ||DECODE(CARDINALITY,NULL,NULL,' Card='||DECODE(SIGN(LENGTH(CARDINALITY)-6),1,ROUND(CARDINALITY/1048576,1)||'M',DECODE(SIGN(LENGTH(CARDINALITY)-3),1,ROUND(CARDINALITY/1024,1)||'K',CARDINALITY))))~");
    l << QString::fromUtf8(R"~(   ||DECODE(BYTES,NULL,NULL,' Bytes='||DECODE(SIGN(LENGTH(BYTES)-6),1,ROUND(BYTES/1048576,1)||'M',DECODE(SIGN(LENGTH(BYTES)-3),1,ROUND(BYTES/1024,1)||'K',BYTES))))~");
    if (app::versionAtLeast(f, 10)) l << QStringLiteral("   ||DECODE(TIME,NULL,NULL,' Tm='||TIME||'(sec)')");
    l << QString::fromUtf8(R"~(   ||')'),'=.','=0.'),'(.','(0.') )~");
    s += joined(l);
    l.clear();
    // The close of the node text runs on into the PLAN_STR alias on the same line.
    if (v10) {
        s += QStringLiteral("   ,DECODE(ID,0, 'PlanText_Not_Found',NULL)) ");
    } else if (nine) {
        s += QStringLiteral("   ,NULL) ") + kCrLf + QStringLiteral("   ) ");
    }
    l << QString::fromUtf8(R"~(    PLAN_STR,  )~");
    l << QString::fromUtf8(R"~(   OTHER, OPERATION, )~");
    l << QString::fromUtf8(R"~(   '' LVL, --LPAD(' ', 2*(LEVEL-1)), )~");
    if (v10) {
        // ALL_CON holds three parts split by '$$$': query block with alias, bracketed statistics,
        // access predicates. The SUBSTR opened here closes after the predicates, so the whole
        // value is held to 3500 characters.
        s += joined(l) + QStringLiteral("   SUBSTR(QBLOCK_NAME||DECODE(OBJECT_ALIAS, NULL, NULL,' / '||OBJECT_ALIAS) ") + kCrLf
             + q.bracketStats;
        l.clear();
        l << QStringLiteral("   ||'$$$'||");
        l << QStringLiteral("   SUBSTR(ACCESS_PREDICATES,1,3500),1,3500) ALL_CON, ");
    } else {
        l << QStringLiteral("   '$$$'||' '||'$$$'||");
        l << QStringLiteral("   SUBSTR(ACCESS_PREDICATES,1,3500) ACCESS_PREDICATES, ");
    }
    l << QString::fromUtf8(R"~(   SUBSTR(FILTER_PREDICATES,1,3500) FILTER_PREDICATES)~");
    if (app::versionAtLeast(f, 10)) {
        l << QStringLiteral("   ,SQL.CHILD_NUMBER||'('||COUNT(DISTINCT SQL.CHILD_NUMBER) OVER (PARTITION BY SQL.SQL_ID)||')' CHILD_NUMBER, NVL(SQL.SQL_ID, C.SQL_ID) SQL_ID ");
        // After '@#@' comes one object name per alias, picked by MAX. The 'zzzz' prefix makes a
        // table step sort above an index step: of 'SCOTT.PK_EMP' and 'zzzzSCOTT.EMP' the second
        // wins, and the prefix stays in the value.
        l << QStringLiteral("   ,SUBSTR(PROJECTION,1,3500)||'@#@'||MAX(DECODE(SIGN(INSTR(OPERATION,'TABLE')),1, 'zzzz'||DECODE(OBJECT_OWNER,NULL,NULL,OBJECT_OWNER||'.')||OBJECT_NAME,DECODE(OBJECT_OWNER,NULL,NULL,OBJECT_OWNER||'.')||OBJECT_NAME)) OVER (PARTITION BY SQL.HASH_VALUE, SQL.CHILD_NUMBER, OBJECT_ALIAS)||' '||SUBSTR(OBJECT_ALIAS,1,INSTR(OBJECT_ALIAS,'@')-1) CHK ");
    } else {
        l << QStringLiteral("   ,SQL.CHILD_NUMBER||'('||COUNT(DISTINCT SQL.CHILD_NUMBER) OVER (PARTITION BY SQL.HASH_VALUE)||')' CHILD_NUMBER, SQL.HASH_VALUE ");
        l << QStringLiteral("   , '@#@' CHK ");
    }
    if (v10) {
        l << QStringLiteral("   , NVL(SQL.PLAN_HASH_VALUE, C.PLAN_HASH_VALUE)||'('||COUNT(DISTINCT NVL(SQL.PLAN_HASH_VALUE, C.PLAN_HASH_VALUE)) OVER ()||')' PLAN_HASH_VALUE ");
        q.phvColumn = true;
    } else if (nine) {
        l << QStringLiteral("   , SQL.PLAN_HASH_VALUE||'('||COUNT(DISTINCT SQL.PLAN_HASH_VALUE) OVER ()||')' PLAN_HASH_VALUE");
        q.phvColumn = true;
    }
    l << (v10 ? QStringLiteral("   ,TIMESTAMP PTM ") : QStringLiteral("   ,'UNKNOWN_TIME' PTM "));
    l << QString::fromUtf8(R"~(   , SQL.CHILD_NUMBER CN )~");
    l << (v10 ? QStringLiteral("   , DECODE(SQL_PROFILE, NULL, NULL, ' *Profile='||SQL_PROFILE) SP ") : QStringLiteral("   , ' ' SP "));
    // Children, average rows per child and SQL_IDs in one text: 3 children with 30 rows give
    // '3:10:1', which childPlanPrompt splits again. A child count of 0 is replaced by 1 as the
    // divisor.
    l << QString::fromUtf8(R"~(   , COUNT(DISTINCT SQL.CHILD_NUMBER) OVER ()||':'||ROUND(COUNT(*) OVER ()/DECODE(COUNT(DISTINCT SQL.CHILD_NUMBER) OVER (),0,1,COUNT(DISTINCT SQL.CHILD_NUMBER) OVER ()))||':'||COUNT(DISTINCT SQL.SQL_ID) OVER () PCNT)~");
    l << kRowHd;
    // Ranks children from the highest number down: children 0, 1 and 4 get 3, 2 and 1.
    // withinChildCount compares this rank with the user's answer, so an answer of 2 keeps children
    // 4 and 1.
    l << QString::fromUtf8(R"~(   , DENSE_RANK() OVER (ORDER BY SQL.CHILD_NUMBER DESC) CORD)~");
    if (v10) {
        l << QStringLiteral(" FROM V$SQL_PLAN_STATISTICS_ALL C, V$SQL SQL   ");
        q.sourceLabel = QStringLiteral(" [Runtime Plan by V$SQL_PLAN_STATISTICS_ALL] ");
    } else {
        l << QStringLiteral(" FROM V$SQL_PLAN C, V$SQL SQL   ");
        q.sourceLabel = QStringLiteral(" [Runtime Plan by V$SQL_PLAN] ");
    }
    s += joined(l);
    l.clear();
    // The map view has to be added while the FROM list is still open, before the WHERE line.
    if (onePlan) s += displayMap(f, sqlId, phv, cno);
    // Before version 10 sqlId goes in as a bare number and is compared with HASH_VALUE, so it must
    // have passed the digits-only form of checkSqlId.
    if (app::versionAtLeast(f, 10)) l << QStringLiteral("  WHERE C.SQL_ID(+) = ('") + sqlId + QStringLiteral("') ");
    else l << QStringLiteral("  WHERE C.HASH_VALUE(+) = (") + sqlId + QStringLiteral(") ");
    // Both conditions are outer, so a step without a map row, or whose skip flag is not 0, still
    // appears, under its own ID.
    if (onePlan) l << QStringLiteral("  AND C.ID = XML.XID(+) AND XML.SKIP(+) = 0 ");
    // An SQL comment here, without effect on the cursor cache query; awrRefetch takes off the --
    // and makes it a live filter on the database id.
    l << QStringLiteral("  --AND C.DBID(+) = ") + f.dbid;
    l << QString::fromUtf8(R"~(  AND C.SQL_ID(+) = SQL.SQL_ID )~");
    l << QString::fromUtf8(R"~(  AND SQL.SQL_ID = (')~") + sqlId + R"~(') )~";
    l << QString::fromUtf8(R"~(  AND C.CHILD_NUMBER(+) = SQL.CHILD_NUMBER)~");
    if (!phv.trimmed().isEmpty()) l << QStringLiteral("  AND SQL.PLAN_HASH_VALUE IN (") + phv + u')';
    if (!cno.isEmpty()) l << QStringLiteral("  AND SQL.CHILD_NUMBER IN (") + cno + u')';
    l << QString::fromUtf8(R"~() )~");
    l << QString::fromUtf8(R"~(WHERE PLAN_STR IS NOT NULL )~");
    s += joined(l);
    // ID is padded text, so it is converted to sort 10 after 9. A 'NoPlan' text counts as 0, since
    // TO_NUMBER would raise an error on it.
    s += v10 ? QStringLiteral("ORDER BY SQL_ID, PTM, CN, TO_NUMBER(DECODE(INSTR(ID,'NoPlan'),1,'0',TO_NUMBER(ID))) ")
             : QStringLiteral("ORDER BY SQL_ID, CN, TO_NUMBER(DECODE(INSTR(ID,'NoPlan'),1,'0',TO_NUMBER(ID))) ");
    q.sql = s;
    return q;
}

QString explainLabel(const QString& planTable)
{
    return QStringLiteral(" [Explain Plan by ") + planTable.toUpper() + QStringLiteral("] ");
}

// Reads back the rows that an EXPLAIN stored under stmtId. CHILD_NUMBER, SQL_ID and
// PLAN_HASH_VALUE are constant 0, and ROW_HD, PCNT and CORD are not in the result. The SQL names
// its table literally, so the EXPLAIN has to write to that same table. stmtId is pasted between
// quotes and must hold none itself.
TreeQuery explainTreeQuery(const app::DbFacts& f, const QString& stmtId, bool onePlan)
{
    TreeQuery q;
    q.kindText = QStringLiteral("ExplainPlan");
    q.sourceLabel = explainLabel(kExplainPlanTable);
    QStringList l;
    l << (onePlan ? QStringLiteral(" SELECT DECODE(DID,NULL, ID, LPAD(DID,4)||LPAD(' ', 2*(DDEP+1)-LENGTH(DID)-1)) ID, DECODE(DID, NULL, PARENT_ID, RPAD(NVL(DPID,0),4))  PARENT_ID, ")
                  : QStringLiteral(" SELECT ID, PARENT_ID, "));
    l << QString::fromUtf8(R"~(   PLAN_STR, )~");
    l << QString::fromUtf8(R"~(   OTHER, OPERATION, LVL, ALL_CON, FILTER_PREDICATES,)~");
    l << QString::fromUtf8(R"~(   CHILD_NUMBER, 0 SQL_ID, CHK, 0 PLAN_HASH_VALUE, TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS') PTM, CHILD_NUMBER CN, SQL_PROFILE SP)~");
    l << QString::fromUtf8(R"~( FROM ()~");
    l << QString::fromUtf8(R"~( SELECT LPAD(ID,4)||LPAD(' ', 2*(DEPTH+1)-LENGTH(ID)-1) ID, )~");
    l << QString::fromUtf8(R"~(   RPAD(NVL(PARENT_ID,0),4) PARENT_ID, )~");
    l << QString::fromUtf8(R"~(   SUBSTR(' '||TRIM(OPERATION)||' '||REPLACE(REPLACE(OPTIONS,'(','['),')',']') ||' '||DECODE(OBJECT_OWNER,NULL,OBJECT_NAME,DECODE(OBJECT_NAME,NULL,NULL,OBJECT_OWNER||'.'||OBJECT_NAME)), 1, 100) )~");
    l << QString::fromUtf8(R"~(   ||DECODE(SIGN(INSTR(OBJECT_ALIAS, OBJECT_NAME)),1, NULL,DECODE(OBJECT_ALIAS,NULL,NULL,' *'||DECODE(SIGN(INSTR(OBJECT_ALIAS, '@')),1, SUBSTR(OBJECT_ALIAS,1,INSTR(OBJECT_ALIAS,'@')-1), OBJECT_ALIAS)||'')) )~");
    l << QString::fromUtf8(R"~(   ||DECODE(OBJECT_TYPE,NULL,NULL,' ('||OBJECT_TYPE||')') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(PARTITION_START,NULL,NULL, ' (PARTITION: '||PARTITION_START||', '||PARTITION_STOP||')') )~");
    // From version 9 on the queue text comes from the DBMS_XPLAN lines joined below as X. Older
    // versions cut it out of OBJECT_NODE: ':Q1002' gives '1' and '02', so ' 1,02 ' after padding
    // to six.
    if (app::versionAtLeast(f, 9))
        l << QStringLiteral("   ||DECODE(X.TQ,NULL,NULL,' (TQ:'||X.TQ||')') ");
    else
        l << QStringLiteral("   ||LPAD(DECODE(OBJECT_NODE, NULL, ' ', DECODE(SUBSTR(OBJECT_NODE, LENGTH(OBJECT_NODE)-3, 1),NULL,NULL,SUBSTR(OBJECT_NODE, LENGTH(OBJECT_NODE)-3, 1) || ',' ) || SUBSTR(OBJECT_NODE, LENGTH(OBJECT_NODE)-1, 2))||' ', 6, ' ') ");
    l << QString::fromUtf8(R"~(   ||DECODE(OTHER_TAG,'SERIAL_FROM_REMOTE',' (S@R)','SERIAL_TO_PARALLEL',' (S2P)','PARALLEL_TO_PARALLEL',' (P2P)','PARALLEL_TO_SERIAL',' (P2S)','PARALLEL_COMBINED_WITH_PARENT',' (PCWP)','PARALLEL_COMBINED_WITH_CHILD',' (PCWC)') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(DISTRIBUTION,NULL,NULL,' ('||DISTRIBUTION||')') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(OBJECT_NODE,NULL,NULL,' ('||OBJECT_NODE||')') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(OPTIMIZER,NULL,NULL,'ANALYZED','','  Optimizer_mode = '||OPTIMIZER) )~");
    l << QString::fromUtf8(R"~(   ||' (id='||ID||','||PARENT_ID||') ')~");
    l << QString::fromUtf8(R"~(   ||REPLACE(REPLACE(DECODE(COST,NULL,NULL,'  (Cost='||DECODE(SIGN(LENGTH(COST)-6),1,ROUND(COST/1048576,1)||'M',DECODE(SIGN(LENGTH(COST)-3),1,ROUND(COST/1024,1)||'K',COST)))~");
    l << QString::fromUtf8(R"~(   ||DECODE(CPU_COST,NULL,NULL,' io='||DECODE(SIGN(LENGTH(IO_COST)-6),1,ROUND(IO_COST/1048576,1)||'M',DECODE(SIGN(LENGTH(IO_COST)-3),1,ROUND(IO_COST/1024,1)||'K',IO_COST))) )~");
    l << QString::fromUtf8(R"~(   ||DECODE(CPU_COST,NULL,NULL,' cpu='||DECODE(SIGN(LENGTH(ROUND(CPU_COST/1000000))-6),1,ROUND(CPU_COST/1000000/1048576,1)||'M',DECODE(SIGN(LENGTH(ROUND(CPU_COST/1000000))-3),1,ROUND(CPU_COST/1000000/1024,1)||'K',ROUND(CPU_COST/1000000,2))))~");
    l << QString::fromUtf8(R"~(   ))~");
    l << QString::fromUtf8(R"~(   ||DECODE(CARDINALITY,NULL,NULL,' Card='||DECODE(SIGN(LENGTH(CARDINALITY)-6),1,ROUND(CARDINALITY/1048576,1)||'M',DECODE(SIGN(LENGTH(CARDINALITY)-3),1,ROUND(CARDINALITY/1024,1)||'K',CARDINALITY))))~");
    l << QString::fromUtf8(R"~(   ||DECODE(BYTES,NULL,NULL,' Bytes='||DECODE(SIGN(LENGTH(BYTES)-6),1,ROUND(BYTES/1048576,1)||'M',DECODE(SIGN(LENGTH(BYTES)-3),1,ROUND(BYTES/1024,1)||'K',BYTES))))~");
    if (app::versionAtLeast(f, 10)) l << QStringLiteral("   ||DECODE(TIME,NULL,NULL,' tm='||TIME||'s')");
    l << QString::fromUtf8(R"~(   ||')'),'=.','=0.'),'(.','(0.') )~");
    l << QString::fromUtf8(R"~(   ||DECODE(TEMP_SPACE,NULL,NULL,' (Temp:'||DECODE(SIGN(LENGTH(TEMP_SPACE)-6),1,ROUND(TEMP_SPACE/1048576,1)||'M',DECODE(SIGN(LENGTH(TEMP_SPACE)-3),1,ROUND(TEMP_SPACE/1024)||'K',TEMP_SPACE))||')') )~");
    l << QString::fromUtf8(R"~(  PLAN_STR , )~");
    if (app::versionAtLeast(f, 10)) {
        l << QString::fromUtf8(R"~(   OTHER, OPERATION, LPAD(' ', 2*(LEVEL-1)) LVL, QBLOCK_NAME||DECODE(OBJECT_ALIAS, NULL, NULL,' / '||OBJECT_ALIAS) QBLOCK_NAME, FILTER_PREDICATES, 0 CHILD_NUMBER, 0 HASH_VALUE )~");
        l << QString::fromUtf8(R"~(   ,SUBSTR(PROJECTION,1,3500)||'@#@'||MAX(DECODE(SIGN(INSTR(OPERATION,'TABLE')),1, 'zzzz'||DECODE(OBJECT_OWNER,NULL,NULL,OBJECT_OWNER||'.')||OBJECT_NAME,DECODE(OBJECT_OWNER,NULL,NULL,OBJECT_OWNER||'.')||OBJECT_NAME)) OVER (PARTITION BY OBJECT_ALIAS)||' '||SUBSTR(OBJECT_ALIAS,1,INSTR(OBJECT_ALIAS,'@')-1) CHK )~");
        l << QString::fromUtf8(R"~(   ,QBLOCK_NAME||DECODE(OBJECT_ALIAS, NULL, NULL,' / '||OBJECT_ALIAS)||'$$$'||' '||'$$$'||SUBSTR(ACCESS_PREDICATES,1,3500) ALL_CON )~");
        // The profile name goes on step 1 only; MAX with OVER () lets that step see XML stored on
        // another one. The number added to the match position is the length of the marker searched
        // for: 29 without a note attribute, 38 with one. Up to 100 characters are read from there
        // and cut before the closing quote: in ABC"]] the ]] is at 5, so 5-2 = 3 characters
        // remain.
        l << QString::fromUtf8(R"~(   ,DECODE(ID, 1, CASE )~");
        l << QString::fromUtf8(R"~(    WHEN SIGN(MAX(NVL(DBMS_LOB.INSTR(OTHER_XML, 'type="sql_profile"><![CDATA["'),0)) OVER ()) >= 1 THEN )~");
        l << QString::fromUtf8(R"~(         ' (*Profile='||SUBSTR(MAX(DBMS_LOB.SUBSTR(OTHER_XML, 100, DBMS_LOB.INSTR(OTHER_XML, 'type="sql_profile"><![CDATA["')+29)) OVER (),1,INSTR(MAX(DBMS_LOB.SUBSTR(OTHER_XML, 100, DBMS_LOB.INSTR(OTHER_XML, 'type="sql_profile"><![CDATA["')+29)) OVER (),']]')-2)||')' )~");
        l << QString::fromUtf8(R"~(    WHEN SIGN(MAX(NVL(DBMS_LOB.INSTR(OTHER_XML, 'type="sql_profile" note="n"><![CDATA["'),0)) OVER ()) >= 1 THEN )~");
        l << QString::fromUtf8(R"~(         ' (*Profile='||SUBSTR(MAX(DBMS_LOB.SUBSTR(OTHER_XML, 100, DBMS_LOB.INSTR(OTHER_XML, 'type="sql_profile" note="n"><![CDATA["')+38)) OVER (),1,INSTR(MAX(DBMS_LOB.SUBSTR(OTHER_XML, 100, DBMS_LOB.INSTR(OTHER_XML, 'type="sql_profile" note="n"><![CDATA["')+38)) OVER (),']]')-2)||')' )~");
        l << QString::fromUtf8(R"~(    WHEN SIGN(MAX(NVL(DBMS_LOB.INSTR(OTHER_XML, 'type="sql_profile" note="y"><![CDATA["'),0)) OVER ()) >= 1 THEN )~");
        l << QString::fromUtf8(R"~(         ' (*Profile='||SUBSTR(MAX(DBMS_LOB.SUBSTR(OTHER_XML, 100, DBMS_LOB.INSTR(OTHER_XML, 'type="sql_profile" note="y"><![CDATA["')+38)) OVER (),1,INSTR(MAX(DBMS_LOB.SUBSTR(OTHER_XML, 100, DBMS_LOB.INSTR(OTHER_XML, 'type="sql_profile" note="y"><![CDATA["')+38)) OVER (),']]')-2)||')' )~");
        l << QString::fromUtf8(R"~(    END) AS SQL_PROFILE )~");
    } else {
        l << QString::fromUtf8(R"~(   OTHER, OPERATION, LPAD(' ', 2*(LEVEL-1)) LVL, SUBSTR(ACCESS_PREDICATES,1,3500) ACCESS_PREDICATES, SUBSTR(FILTER_PREDICATES,1,3500) FILTER_PREDICATES, 0 CHILD_NUMBER, 0 HASH_VALUE )~");
        l << QString::fromUtf8(R"~(   ,'@#@' CHK )~");
        l << QString::fromUtf8(R"~(   ,'$$$ $$$'||SUBSTR(ACCESS_PREDICATES,1,3500) ALL_CON )~");
        l << QString::fromUtf8(R"~(   ,'' SQL_PROFILE )~");
    }
    l << QString::fromUtf8(R"~( FROM SYS.PLAN_TABLE$ C  )~");
    l << QString::fromUtf8(R"~( ,( )~");
    l << QString::fromUtf8(R"~(    SELECT ROWNUM RN, )~");
    // Takes five characters starting seven before the first '|' that follows the first comma.
    // Without such a '|' INSTR gives 0, the length becomes 0 and TQ is null.
    l << QString::fromUtf8(R"~(      SUBSTR(PLAN_TABLE_OUTPUT, INSTR(PLAN_TABLE_OUTPUT, '|', INSTR(PLAN_TABLE_OUTPUT, ',') ) -7, DECODE(INSTR(PLAN_TABLE_OUTPUT, '|', INSTR(PLAN_TABLE_OUTPUT, ',') ), 0, 0, 5)) TQ )~");
    l << QString::fromUtf8(R"~(    FROM TABLE(DBMS_XPLAN.DISPLAY('SYS.PLAN_TABLE$', ')~") + stmtId + R"~(')) X) X  )~";
    l << QString::fromUtf8(R"~( WHERE C.ID+5 = X.RN(+) )~");
    l << QString::fromUtf8(R"~(  START WITH ID=0 )~");
    l << QString::fromUtf8(R"~(        AND STATEMENT_ID = ')~") + stmtId + R"~(')~";
    l << QString::fromUtf8(R"~(  CONNECT BY PRIOR ID = PARENT_ID )~");
    // Step ids repeat from one explained statement to the next, so the walk from parent to child
    // must stay inside one STATEMENT_ID.
    l << QString::fromUtf8(R"~(    AND PRIOR STATEMENT_ID = STATEMENT_ID)~");
    l << QString::fromUtf8(R"~() C)~");
    if (onePlan) {
        l << QString::fromUtf8(R"~(   ,(SELECT /*+ NO_MERGE NO_PUSH_PRED */ )~");
        l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@op') xid, )~");
        l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@dis') did, )~");
        l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@par') dpid, )~");
        l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@prt') prt, )~");
        l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@dep') ddep, )~");
        l << QString::fromUtf8(R"~(           EXTRACTVALUE(VALUE(D), '/row/@skp') skip )~");
        l << QString::fromUtf8(R"~(    FROM  SYS.PLAN_TABLE$ XSP, TABLE(XMLSEQUENCE(EXTRACT(XMLTYPE(nvl(other_xml,'<xml></xml>') ), '/*/display_map/row'))) D )~");
        l << QString::fromUtf8(R"~(    WHERE XSP.STATEMENT_ID = ')~") + stmtId + R"~(')~";
        l << QString::fromUtf8(R"~() XML )~");
        // C.ID is already padded text here, so it is trimmed before the comparison with the bare
        // id from the map.
        l << QString::fromUtf8(R"~(WHERE TRIM(C.ID) = XML.XID(+) AND XML.SKIP(+) = 0 )~");
    }
    l << QString::fromUtf8(R"~(ORDER BY TO_NUMBER(ID) )~");
    q.sql = joined(l);
    return q;
}

} // namespace plan

namespace plan {

// Turns a cursor cache query into one on the workload repository by replacing text in a copy. phv
// and cno must be the values q was built with, since some lines are searched for with them inside.
// A search text that is not found changes nothing and gives no sign of it.
TreeQuery awrRefetch(const TreeQuery& q, const app::DbFacts& f, const QString& phv, const QString& cno)
{
    TreeQuery r = q;
    QString& s = r.sql;
    // With a plan hash given, the two compared hash expressions become equal constants, so the
    // DECODE takes the node text for every row; the hash filter below already limits the plans.
    if (app::versionAtLeast(f, 9) && !phv.trimmed().isEmpty())
        s.replace(QStringLiteral("NVL(SQL.PLAN_HASH_VALUE, C.PLAN_HASH_VALUE), NVL(C.PLAN_HASH_VALUE, SQL.PLAN_HASH_VALUE),"),
                  QStringLiteral("1919, 1919,"), Qt::CaseInsensitive);
    // The longer name goes first because the shorter one is its beginning: the other order would
    // leave DBA_HIST_SQL_PLAN_STATISTICS_ALL. The second replacement also reaches the display map
    // view.
    s.replace(QStringLiteral("V$SQL_PLAN_STATISTICS_ALL"), QStringLiteral("DBA_HIST_SQL_PLAN"));
    s.replace(QStringLiteral("V$SQL_PLAN"), QStringLiteral("DBA_HIST_SQL_PLAN"));
    s.replace(QStringLiteral("  AND SQL.CHILD_NUMBER IN (") + cno + u')' + kCrLf, QString());
    if (!q.statsText.isEmpty()) s.replace(q.statsText, QString());
    // The guard matters, as QString::replace with an empty search text inserts the new text around
    // every character. The replacement keeps the '$$$' and an empty middle part, so ALL_CON still
    // splits into three.
    if (!q.bracketStats.isEmpty())
        s.replace(q.bracketStats, QStringLiteral("   ||'$$$'||") + kCrLf + QStringLiteral(" '' ") + kCrLf);
    if (!q.rowHdItem.isEmpty()) s.replace(q.rowHdItem, QStringLiteral("   , '' ROW_HD "));
    // The outer join changes sides: history rows now lead and V$SQL is optional, so a plan whose
    // cursor has left the cache is still returned. The (+) marks have to move together, since a
    // plain condition left on SQL would drop those rows again.
    s.replace(QStringLiteral("WHERE C.SQL_ID(+) = "), QStringLiteral("WHERE C.SQL_ID = "));
    s.replace(QStringLiteral("--AND C.DBID(+) = "), QStringLiteral("AND C.DBID = "));
    s.replace(QStringLiteral("AND C.SQL_ID(+) = SQL.SQL_ID"), QStringLiteral("AND C.SQL_ID = SQL.SQL_ID(+)"));
    s.replace(QStringLiteral("AND SQL.SQL_ID = ("), QStringLiteral("AND SQL.SQL_ID(+) = ("));
    // History rows carry no child number, so this join becomes an SQL comment and the child
    // filters are removed as whole lines.
    s.replace(QStringLiteral("AND C.CHILD_NUMBER(+) = SQL.CHILD_NUMBER"),
              QStringLiteral("--AND C.CHILD_NUMBER(+) = SQL.CHILD_NUMBER"));
    s.replace(QStringLiteral("AND SQL.PLAN_HASH_VALUE IN"), QStringLiteral("AND C.PLAN_HASH_VALUE IN"));
    s.replace(QStringLiteral("  AND XSP.CHILD_NUMBER IN (") + cno + QStringLiteral(") ") + kCrLf, QString());
    r.kindText = QStringLiteral("DBA_HIST_SQL_PLAN");
    r.sourceLabel = QStringLiteral(" [Runtime Plan by DBA_HIST_SQL_PLAN] ");
    return r;
}

// Through the outer join a missing plan can come back as one row, marked by 'NoPlan' in ID or by
// one of two texts in PLAN_STR. One marked row therefore counts as no plan, while two or more rows
// count as a plan whatever they hold.
bool hasNoPlan(int rows, const QString& firstId, const QString& firstPlanStr)
{
    if (rows == 0) return true;
    return rows == 1
           && (firstId.contains(QLatin1String("NoPlan")) || firstPlanStr.contains(QLatin1String("PlanText_Not_Found"))
               || firstPlanStr.contains(QLatin1String("No_Plan_Exists")));
}

// An empty SQL_ID does not match the pattern either and leaves the time stamp alone as the id.
QString explainStatementId(const QDateTime& now, const QString& sqlId)
{
    // The id stands in quotes in every statement of the run: only a SQL_ID of letters and digits joins it.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9]+$"));
    const QString stamp = mdProc::f_DateToStamp(now);
    return word.match(sqlId).hasMatch() ? stamp + u'_' + sqlId : stamp;
}

QString explainStatement(const QString& stmtId, const QString& planTable, const QString& preparedSql)
{
    return QStringLiteral("EXPLAIN PLAN  SET STATEMENT_ID = '") + stmtId + u'\'' + kCrLf + QStringLiteral("INTO ")
           + planTable + kCrLf + QStringLiteral(" FOR ") + preparedSql;
}

// The quotes make Oracle take the name letter for letter, so it must come in its stored case:
// scott in quotes does not find SCOTT.
QString schemaSwitchSql(const QString& schema)
{
    return QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=\"") + schema + u'"';
}

// Without quotes Oracle folds the name to upper case, so a mixed-case name has to arrive with its
// own quotes.
QString schemaResetSql(const QString& schema) { return QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=") + schema; }

// ORA-01435 is Oracle's code for a user that does not exist, raised when the session is switched
// to an unknown schema.
bool isUnknownSchemaError(const QString& description) { return description.contains(QLatin1String("ORA-01435")); }

QString schemaSwitchFailureText(const app::DbFacts& f, const QString& description, const QString& schema)
{
    const QString crlf2 = kCrLf + kCrLf;
    return QStringLiteral("인스턴스 => [") + f.instName + u'.' + f.host + QStringLiteral(" ] ") + crlf2 + description
           + crlf2 + QStringLiteral(" [ALTER SESSION SET CURRENT_SCHEMA=") + schema + u']';
}

QString explainFailureText(const QString& description)
{
    return description + kCrLf + kCrLf + QStringLiteral(" [ EXPLAIN PLAN :: PSQL1 수행중. ]");
}

QString planErrorText(const QString& description, const QString& kindText)
{
    return description + kCrLf + QStringLiteral(" -> ") + kindText + QStringLiteral(" [cmdPLAN_Click]");
}

// Takes the PCNT text: '3:10:1' means 3 children of 10 rows each, and the question names 30 rows.
// One child, no rows, or a missing or non-numeric part, which reads as 0, returns without setting
// ask. The default answer is the full child count, so accepting it keeps every child.
ChildPrompt childPlanPrompt(const QString& pcnt, const QString& sqlId)
{
    ChildPrompt p;
    const QStringList parts = pcnt.split(u':');
    const QString children = parts.value(0).trimmed();
    const qint64 n = children.toLongLong();
    const qint64 perChild = parts.value(1).trimmed().toLongLong();
    if (n <= 1 || n * perChild <= 0) return p;
    p.ask = true;
    p.defaultAnswer = parts.value(0);
    p.prompt = QStringLiteral("SQL_ID='") + sqlId + QStringLiteral("'은 총 ") + children + QStringLiteral("개의 Child Plan이")
               + kCrLf + QStringLiteral("총 ") + QString::number(n * perChild) + QStringLiteral("개의 Rows(평균 : ")
               + QString::number(perChild) + QStringLiteral("개)를 가지고 있습니다.") + kCrLf + kCrLf
               + QStringLiteral("화면에 표시할 Child Plan의 개수를 지정하십시오.");
    return p;
}

// Blank input returns the answer as created, apart from both NotInteger and a real count. Zero and
// negative counts are accepted; as ranks begin at 1, they let no ranked row through
// withinChildCount.
ChildAnswer readChildAnswer(const QString& answer)
{
    ChildAnswer a;
    const QString t = answer.trimmed();
    if (t.isEmpty()) return a;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The limits are those of a 16-bit integer after rounding: 32767.4 becomes 32767, while
    // 32767.5 would become 32768 and is refused. Texts such as inf and nan can convert too, so
    // isfinite is tested before the cast to int.
    if (!ok || !std::isfinite(v) || v < -32768.5 || v >= 32767.5) {
        a.kind = ChildAnswer::NotInteger;
        return a;
    }
    a.kind = ChildAnswer::Count;
    a.count = int(std::nearbyint(v));   // rounds half to even, as the integer conversion did
    return a;
}

// A rank that is no number keeps its row, so a result without a usable CORD is shown in full. With
// count 2, ranks 1 and 2 pass and 3 does not.
bool withinChildCount(const QString& cord, int count)
{
    bool ok = false;
    const int rank = cord.trimmed().toInt(&ok);
    return !ok || rank <= count;
}

// Returns an empty string when the value may be used, otherwise the message to show. An empty
// value passes in both forms.
QString checkSqlId(const QString& sqlId, bool hashForm)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9]*$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if ((hashForm ? digits : word).match(sqlId).hasMatch()) return {};
    return (hashForm ? QStringLiteral("SQL_ID(Hash Value) 값은 숫자만 쓸 수 있습니다: %1 [cmdPLAN_Click]")
                     : QStringLiteral("SQL_ID 값은 영문자와 숫자만 쓸 수 있습니다: %1 [cmdPLAN_Click]"))
        .arg(sqlId);
}

// Tests the plan hash list first and returns the message for the first list that fails; an empty
// result means both passed.
QString checkNumberLists(const QString& phv, const QString& cno)
{
    for (const auto& [name, v] : {std::pair{"Plan Hash Value", phv}, std::pair{"Child Number", cno}}) {
        if (!isNumberList(v))
            return QStringLiteral("%1 값은 숫자, 쉼표, 공백만 쓸 수 있습니다: %2 [cmdPLAN_Click]").arg(QLatin1String(name), v);
    }
    return {};
}

// The name ends up inside the ALTER SESSION text, so this check belongs before schemaSwitchSql and
// schemaResetSql.
QString checkSchema(const QString& schema) { return repo::checkIdentifier(QStringLiteral("DB User"), schema); }

} // namespace plan
