/*
 * Builds the script that calls the capture procedure of an Oracle or Tibero repository, directly
 * or as a job. makeOracleCall and makeTiberoCall test the input in a fixed order and return the
 * first refusal. Input that passes goes through argsOf to the repository routines, whose name and
 * value pairs are laid out as commented text. A direct script gets disabled cleanup statements
 * before the call and a log query after it; for a job, callBody strips the comments and
 * fillJobTemplate puts the result into the template. Both ways end in done, which fills in the
 * owner.
 */
#include "capture/CaptureCall.h"

#include "app/Text.h"
#include "app/mdProc.h"
#include "repository/RepRoutines.h"
#include "repository/RepSchema.h"
#include "sqltext/SqlQuoted.h"

#include <QRegularExpression>

namespace capture {

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Indents the parameters of the Oracle call and the continuation lines of their values.
const QString SIX = QStringLiteral("      ");

using app::trimBlanks;
bool blank(const QString& s) { return trimBlanks(s).isEmpty(); }

// Messages quote the caption supplied in the input under the control's name; the fallback serves
// when the map holds none.
QString caption(const CallInput& in, const char* name, const char* fallback)
{
    return in.captions.value(QLatin1String(name), QString::fromUtf8(fallback));
}
QString q(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

CallOutcome passed()
{
    CallOutcome o;
    o.ok = true;
    return o;
}

// control names the input concerned and is empty when the template file is the trouble; flash is
// passed as false in that case and for text that is not a number.
CallOutcome refuse(const QString& message, const char* control, bool flash = true)
{
    CallOutcome o;
    o.message = message;
    o.control = QLatin1String(control);
    o.flash = flash;
    return o;
}

// Commas go before the conversion, so 1,000 reads as 1000. On false the callers refuse and do not
// use *v.
bool number(const QString& text, double* v)
{
    QString t = trimBlanks(text);
    bool ok = false;
    *v = t.remove(QLatin1Char(',')).toDouble(&ok);
    return ok && !t.isEmpty();
}

// The to_date masks put around this text in argsOf and fillJobTemplate expect yymmdd-hh24mi, so
// the stamp and the masks must change together.
QString stamp(const QDateTime& t) { return mdProc::f_PickerToStamp(t); }

// Refuses nothing itself: maxRows and updExecs arrive parsed, and the callers have tested the
// input they need. capType 1 and 2 select the run types that update statistics, other values a
// plain capture.
repo::CaptureCallArgs argsOf(const CallInput& in, double maxRows, double updExecs)
{
    repo::CaptureCallArgs a;
    a.runType = in.capType == 1 ? repo::RunType::UpdateStats
                                : in.capType == 2 ? repo::RunType::CaptureAndUpdate : repo::RunType::CaptureSql;
    a.srcGb = in.srcTp;
    a.prjNm = in.prjNm;
    a.taskNm = in.taskNm;
    a.taskGb = in.taskGb;
    a.execNm = in.execNm;
    a.taskWithInstId = in.useIid;
    a.owner = in.repOwnerBox;
    a.srcTabs = in.setSrcTab ? in.srcTabs : QString();
    a.doId = in.doId;
    a.filter1 = in.filter1;
    a.useFilter1 = in.useFilter1;
    // Typed times are SQL expressions and go in as they stand, so sysdate - 1 can be used; picker
    // times are wrapped in to_date.
    a.lastActDt = in.setTmTxt ? trimBlanks(in.actDtText)
                              : QStringLiteral("to_date('") + stamp(in.actDt) + QStringLiteral("','yymmdd-hh24mi')");
    a.beginDt = in.setTmTxt ? trimBlanks(in.bTmText)
                            : QStringLiteral("to_date('") + stamp(in.bTm) + QStringLiteral("','yymmdd-hh24mi')");
    a.endDt = in.setTmTxt ? trimBlanks(in.eTmText)
                          : QStringLiteral("to_date('") + stamp(in.eTm) + QStringLiteral("','yymmdd-hh24mi')");
    a.orderBy = in.ordBy;
    a.orderDesc = in.ascDesc;
    a.maxRowsOn = in.maxSqlCnt;
    a.maxRows = maxRows;
    a.updExecs = updExecs;
    // 1 passes the condition text as a single list entry, 2 passes the name of a table; other
    // values leave both unset.
    if (in.sqlidList == 1) a.sqlIds = QStringList{in.sqlidCon};
    if (in.sqlidList == 2) a.sqlIdTable = in.sqlidTab;
    a.twoRun = in.plan2Run;
    a.byDbUser = in.bySchema;
    a.dupPrjInfo = in.byPrjInfo;
    a.dupIid = in.byIid;
    a.useGrpSqlId = in.grpSid;
    a.pxSql = in.incPx;
    a.noPhvZero = in.exPhv0;
    // Line breaks are dropped just as in the blank test of makeOracleCall, so the name that was
    // tested is the name written.
    a.dbLink = in.dbLinkOn ? QString(in.dbLink).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')) : QString();
    a.getExplain = in.getExPlan;
    a.dop = trimBlanks(in.capDop).toInt();
    // debugLvl counts from 0 and the levels of the call from 1, so 0 gives 1 and 3 gives 4.
    a.debugLevel = in.debugLvl + 1;
    return a;
}

// Comment and line-break rule of each parameter of the Oracle call.
struct PieceRule {
    // Holds the separating comma as well as the comment. The one for i_debug_level has no comma,
    // so that parameter has to stay the last one written.
    QString suffix;
    // Adds an empty line after the parameter. The next parameter starts with a break of its own,
    // so even without this a line comment cannot swallow it.
    bool lineBreak;
};

PieceRule pieceRule(const QString& name, const CallInput& in)
{
    // Built once and shared by later calls, so an entry cannot depend on the input. The three
    // parameters whose comment varies with it are handled after the table.
    static const QHash<QString, PieceRule> rules{
        {"i_run_type", {", -- CAPTURE_SQL / UPDATE_STATS / CAPTURE_SQL + UPDATE_STATS ", true}},
        {"i_src_gb", {", -- 'REAL' = CAPTURE From 'V$ VIEW' / 'AWR' = CAPTURE From 'WRH$'@ AWR", true}},
        {"i_prj_nm", {", -- project_name (sample : PRJ_UPGRADE_19C, PRJ_MIGRATION, .... )", false}},
        {"i_task_nm", {", ", false}},
        {"i_task_gb", {", -- 'ASIS' / 'TOBE'", false}},
        {"i_exec_nm", {", ", false}},
        {"i_owner", {", -- QXM SCHEMA (REPOSITORY) OWNER", true}},
        {"i_src_tabs", {QStringLiteral(", -- source table명이 v$sql,v$sql_bind_capture,v$sql_plan_statistics_all가 아닐 경우 source table명 사용자 지정."), true}},
        {"i_do_id", {QStringLiteral(", -- 'CAPTURE_SQL' :: ASIS = do_id / TOBE - EXECUTE SQL 식별자 (예: base_sql_id + phv + exec_nm, base_sql_id + phv + task_nm, ...) 추출 로직. 추출 결과 ASIS와 TOBE간 SQL_ID 매칭에 유용."), true}},
        {"i_filter1", {QStringLiteral(", -- 'CAPTURE_SQL' (ASIS) :: ASIS SQL CAPTURE 추가 조건. ( USERNAME, MODULE명, ACTION명등 조건 )"), true}},
        {"i_last_act_dt", {QStringLiteral(", -- 'CAPTURE_SQL' (ASIS) :: ASIS SQL CAPTURE 제한 ( V$SQL.LAST_ACTIVE_TIME >= i_last_act_dt 조건 )"), true}},
        {"i_order_by", {", -- 'CAPTURE_SQL' (ASIS) :: order by 'buffer_gets' / 'disk_reads' / 'cpu_time' / 'elapsed_time'", false}},
        {"i_odyDesc", {", -- 'CAPTURE_SQL' (ASIS) :: order by i_order_by asc/desc", false}},
        {"i_oby_per_exec", {", -- 'CAPTURE_SQL' (ASIS) :: if true then order_by = 'buffer_gets_per_exec' / 'disk_reads_per_exec' / 'cpu_time_per_exec' / 'elapsed_time_per_exec' desc", true}},
        {"i_max_rows", {QStringLiteral(", -- 'CAPTURE_SQL' (ASIS) :: SQL CAPTURE 1회 최대 추출 ROWS 제한. ( and rownum <= :i_max_rows )"), true}},
        {"i_upd_execs", {QStringLiteral(", -- 'UPDATE_STATS' :: 기 수집 SQL중 EXECUTIONS가 i_upd_execs보다 낮은 대상에 대해서 SQL 수행 통계 UPDATE 실행. DEFAULT 값 = 1000"), true}},
        {"i_two_run", {QStringLiteral(", -- REAL 수집시 Plan 수집을 완벽히 하기위하여 두번 수행할지 여부."), true}},
        {"i_by_dbuser", {QStringLiteral(", -- true = 동일 sql_id + plan_hash_value라도 parsing_schema_name이 다르면 각각 수집."), true}},
        {"i_dup_prjinfo", {QStringLiteral(", -- true인 경우 프로젝트별로 동일 sql+phv 중복 수집. 즉, true => prj_nm + task_nm + task_gb + exec_nm이 동일하지 않은 경우 중복 수집 가능. ( false => task_gb 조건만 )"), true}},
        {"i_dup_iid", {QStringLiteral(", -- true인 경우 인스턴스별로 동일 sql+phv 중복 수집. 즉, true => dbid + instid + src_gb이 동일하지 않은 경우 중복 수집 가능. ( false => src_gb 조건만 )"), true}},
        {"i_use_grp_sqlid", {QStringLiteral(", -- for literal. sql_id_grp 컬럼값을 생성하여, 이를 이용하여 literal SQL중 1개만 수집.\r\n"
                                            "      -- 0인 경우, to_char(force_matching_signature)를 사용히여, 1개만 추출 수집한다.\r\n"
                                            "      -- 1인 경우, regular expression등을 사용하여, sql_fulltext(뒤에서 4,000자 제한)에 대한 literal 처리를 하고 이를 기반으로 구분 식별하여 1개만 수집한다.(성능부하 더 높음).\r\n"
                                            "      -- 2인 경우, Literal Filter를 사용하지 않는다. ( 모두 수집 )"), true}},
        {"i_px_sql", {QStringLiteral(", -- for px execution sql. 병렬 쿼리 수집 여부(Coodinator + Slave). true인 경우 수집."), true}},
        {"i_no_phv_zero", {QStringLiteral(", -- plan_hash_value = 0 인 경우insert into..values()), capture하지 않는다."), true}},
        {"i_dblink", {", -- dblink name for capture", true}},
        {"i_get_explan", {QStringLiteral(", -- runtime plan이 없을 경우, explain plan 수집 여부.(dblink 사용시에는 수집안됨.)"), false}},
        {"i_dop", {QStringLiteral(", -- ASIS SQL CAPTURE 실행 시 사용되는 Parallel Degree 지정."), false}},
        {"i_debug_level", {" -- 1 : logging = just start/end. / 2 : logging by execution step / 3 : logging = level2 + used sqltext / 4 : logging = level3 + no execution just logging.", true}},
    };
    if (name == QLatin1String("i_begin_dt"))
        return {in.setTmTxt ? QStringLiteral(", -- Begin Time 4 AWR") : QStringLiteral(", "), true};
    if (name == QLatin1String("i_end_dt"))
        return {in.setTmTxt ? QStringLiteral(", -- End Time 4 AWR") : QStringLiteral(", "), true};
    if (name == QLatin1String("i_sqlid_con"))
        return {in.sqlidList == 1 ? QStringLiteral(", -- 'CAPTURE_SQL' :: SQLID 조건 목록 ( IN 조건 )")
                                  : QStringLiteral(", -- 'CAPTURE_SQL' :: SQLID 조건 ( 목록 테이블명 )"), true};
    // An unlisted name still gets its comma, so a new parameter in the middle of the call gives
    // valid text without an entry above.
    return rules.value(name, PieceRule{QStringLiteral(", "), false});
}

// Each line starts with "--", so running the script deletes nothing until the user enables these
// statements.
QString cleanupBlock(const QString& o)
{
    QString s;
    for (const char* t : {".qxm$sql; ", ".qxm$sql_bind; ", ".qxm$sql_plan; ", ".plan_table$; ", ".qxm$log; "})
        s += QStringLiteral("--delete from ") + o + QLatin1String(t) + CRLF;
    return s + QStringLiteral("--commit; ") + CRLF;
}

// Unlike the cleanup lines, the main query here is live. Date differences are in days, so deltm
// multiplies by 86400: entries 5 seconds apart give 5. lag falls back to the row's own time, which
// makes the first step of a run 0. The substr takes 13 characters, the length of yymmdd-hh24miss.
// That form sorts in time order even as text, so LOG_DT can be compared with the to_char of one
// hour ago.
QString logBlock(const QString& o)
{
    const QStringList lines{
        QStringLiteral("---- for Debugging ( qxmp$capture 프로시져 수행 결과 로깅 조회 ) ---------------  "), QString(),
        QStringLiteral("---- 오렌지 툴의 경우, 속성-> Database(탭) -> Long size 값을 늘려줘야 errmsg(CLOB)의 SQLTEXT 로그를 제대로 볼 수 있습니다. ----"),
        QString(),
        QStringLiteral("--select * from ") + o + QStringLiteral(".qxm$log order by snap_dt desc, log_dt, execode;"),
        QStringLiteral("select sys_context('userenv','db_name') dbname, t.*, "),
        QStringLiteral("    (select count(*) from ") + o + QStringLiteral(".qxm$sql sql where sql.snap_dt = t.snap_dt ) sql_cnt, "),
        QStringLiteral("    sum(deltm) over (partition by snap_dt) total_tm"),
        QStringLiteral("from ("),
        QStringLiteral("   select t.*,"),
        QStringLiteral("      round((to_date(substr(log_dt,1,13), 'yymmdd-hh24miss') - lag(to_date(substr(log_dt,1,13), 'yymmdd-hh24miss'),1,to_date(substr(log_dt,1,13), 'yymmdd-hh24miss')) over (partition by snap_dt order by to_date(substr(log_dt,1,13), 'yymmdd-hh24miss')))*86400,1) deltm"),
        QStringLiteral("   from ") + o + QStringLiteral(".qxm$log t "),
        QStringLiteral("   where 1 = 1"),
        QStringLiteral("--     and EXECODE like '%explain%'"),
        QStringLiteral("     and LOG_DT > to_char(sysdate -1/24,'yymmdd-hh24miss')"),
        QStringLiteral("--   order by snap_dt desc, log_dt, execode"),
        QStringLiteral(") t"),
        QStringLiteral("order by snap_dt desc, log_dt, execode;"),
        QString(),
        QStringLiteral("--select * from user_errors;"),
        QString()};
    return lines.join(CRLF) + CRLF;
}

// Applied to the finished script, so the marker is replaced in template text and argument values
// alike, in upper or lower case.
QString replaceUser(QString text, const QString& owner)
{
    return text.replace(QStringLiteral("[USER]"), owner, Qt::CaseInsensitive);
}

// Tests existence before content, so that a missing template is not reported as an empty one. Both
// messages end with the path, to show the user where the file is expected.
CallOutcome jobChecksBefore(const CallInput& in, const Template& tpl)
{
    if (blank(in.jobNm)) return refuse(QStringLiteral("JOB NAME을 지정해야 합니다."), "txtJobNm");
    const QString tail = CRLF + CRLF + QStringLiteral("--------------------------") + CRLF + tpl.path;
    if (!tpl.exists)
        return refuse(QStringLiteral("JOB 스크립트 생성을 위한 다음의 Template 파일이 없습니다.") + tail, "", false);
    if (blank(tpl.text)) return refuse(QStringLiteral("다음의 Template 파일에 내용이 없습니다.") + tail, "", false);
    return passed();
}

// Called after the checks of the call's own arguments, so trouble there is reported first.
CallOutcome jobChecksAfter(const CallInput& in)
{
    if (blank(in.jobClass))
        return refuse(q(caption(in, "chkJobClass", "Job Class")) + QStringLiteral("을 지정해야 합니다."), "txtJobClass");
    if (blank(in.jobInt))
        return refuse(q(caption(in, "lblJobInt", "* repeat_interval : ")) + QStringLiteral("을 지정해야 합니다."), "txtJobInt");
    return passed();
}

// Success carries a message and a control too; ok is what tells it from a refusal.
CallOutcome done(const QString& text, const CallInput& in, bool job)
{
    CallOutcome o;
    o.ok = true;
    o.text = replaceUser(text, in.repOwner);
    o.message = job ? QStringLiteral("SQL CAPTURE(수집)를 위한 JOB을 생성하기위한") + CRLF + QStringLiteral("SQL 스크립트가 생성되었습니다.")
                    : QStringLiteral("SQL CAPTURE(수집)를 위한 SQL 스크립트가 생성되었습니다.");
    o.control = QStringLiteral("txtOut");
    return o;
}

// Translates the field name set by repo::checkCaptureArgs into a control; names without an entry
// here fall to the owner box.
QString fieldControl(const QString& field)
{
    if (field == QLatin1String("sqlIdTable")) return QStringLiteral("txtSqlidTab");
    if (field == QLatin1String("srcTabs")) return QStringLiteral("txtSetSrcTab");
    if (field == QLatin1String("dbLink")) return QStringLiteral("txtDBLink");
    return QStringLiteral("txtRepOwner");
}

} // namespace

// Compares the type exactly: TIBERO.V6 gives "4.SQL Capture Job.Template.Tibero.V6.SQL", and
// anything but the two Tibero names gets the Oracle template.
QString jobTemplateName(const QString& dbType)
{
    QString suffix = QStringLiteral("Oracle");
    if (dbType == QLatin1String("TIBERO.V5SP1")) suffix = QStringLiteral("Tibero.V5SP1");
    if (dbType == QLatin1String("TIBERO.V6")) suffix = QStringLiteral("Tibero.V6");
    return QStringLiteral("4.SQL Capture Job.Template.") + suffix + QStringLiteral(".SQL");
}

// Upper case is the form in which Oracle stores unquoted names, so qxm becomes QXM.
QString requestOwner(const QString& ownerBox) { return trimBlanks(ownerBox).toUpper(); }

// Works in two passes: removing a comment brings the text before and after it together, and only a
// second reading of the joined text sees the breaks there as one run. A comma, a comment and two
// breaks end as the comma and one break.
QString callBody(const QString& callText)
{
    // Line comments go, as the SQL reader cuts them (never one inside a literal, whose lines may run
    // on, as a DO_ID of two lines does); a line that only held a comment becomes empty.
    const QStringView text(callText);
    QString cut;
    cut.reserve(text.size());
    sqltext::forEachSqlPart(text, [&](qsizetype from, qsizetype to, sqltext::SqlPart part) {
        if (part != sqltext::SqlPart::LineComment) {
            cut += text.mid(from, to - from);
            return;
        }
        // The indent before a comment goes only when nothing else stands on its line; text such as
        // a parameter and its comma is kept. Otherwise the blanks left over would split the run of
        // breaks that the second pass looks for.
        const qsizetype lastBreak = cut.lastIndexOf(CRLF);
        const qsizetype lineStart = lastBreak < 0 ? 0 : lastBreak + CRLF.size();
        if (blank(cut.mid(lineStart))) cut.truncate(lineStart);
    });
    // Empty lines go (three breaks become one, then two one), but only outside literals and quoted
    // names: their own line breaks are their value.
    const QStringView c(cut);
    QString s;
    s.reserve(c.size());
    sqltext::forEachSqlPart(c, [&](qsizetype from, qsizetype to, sqltext::SqlPart part) {
        if (part == sqltext::SqlPart::Literal || part == sqltext::SqlPart::QuotedName) {
            s += c.mid(from, to - from);
            return;
        }
        // The view ends at the end of this part, so a run of breaks cannot reach into a literal
        // that follows.
        for (qsizetype i = from; i < to;) {
            if (!c.mid(i, to - i).startsWith(CRLF)) {
                s += c[i++];
                continue;
            }
            qsizetype j = i;
            while (c.mid(j, to - j).startsWith(CRLF)) j += CRLF.size();
            QString run = c.mid(i, j - i).toString();
            // A run of four breaks becomes two here and one in the next step.
            run.replace(CRLF + CRLF + CRLF, CRLF);
            run.replace(CRLF + CRLF, CRLF);
            s += run;
            i = j;
        }
    });
    return s;
}

// Works on a copy of the template; a placeholder that the template does not contain has no effect.
QString fillJobTemplate(const QString& tpl, const QString& body, const CallInput& in, bool tibero)
{
    QString t = tpl;
    QString quoted = body;
    // This placeholder takes the body with its quotes doubled, as a SQL string literal needs them:
    // 'REAL' becomes ''REAL''. @BODY2@ takes the body unchanged. Neither marker is contained in
    // the other, so the two replacements do not interfere.
    t.replace(QStringLiteral("@BODY@"), quoted.replace(QLatin1Char('\''), QStringLiteral("''")));
    t.replace(QStringLiteral("@BODY2@"), body);
    t.replace(QStringLiteral("@JOB_NAME@"), trimBlanks(in.jobNm).toUpper());
    // Project and task names get doubled quotes for use inside a literal: A'B becomes A''B.
    t.replace(QStringLiteral("@PRJ_NM@"), QString(in.prjNm).replace(QLatin1Char('\''), QStringLiteral("''")));
    t.replace(QStringLiteral("@TASK_NM@"), QString(in.taskNm).replace(QLatin1Char('\''), QStringLiteral("''")));
    if (!tibero) t.replace(QStringLiteral("@SRC_GB@"), in.srcTp);
    t.replace(QStringLiteral("@RUN_TYPE@"), in.capTypeText);
    // A day has 1440 minutes, so for this version the interval is a date expression 30 minutes
    // ahead and the typed one is not used. Otherwise the frequency and interval texts are joined.
    t.replace(QStringLiteral("@INTERVAL@"), tibero && in.dbType == QLatin1String("TIBERO.V5SP1")
                                                ? QStringLiteral("SYSDATE + 30/1440")
                                                : in.jobFreq + trimBlanks(in.jobInt));
    // Instance 1 stands in when no number is given.
    t.replace(QStringLiteral("@BIND_IID@"), in.instNo.isEmpty() ? QStringLiteral("1") : in.instNo);
    // Starts with a break because the replacements below consume the one before the placeholder;
    // with the class switched off, that break goes as well and leaves no empty line.
    const QString cls = in.jobClassOn
                            ? CRLF + QStringLiteral("    job_class => '") + trimBlanks(in.jobClass).toUpper() + QStringLiteral("', ")
                            : QString();
    // The CRLF form has to go first: the "\n" form would match there too and leave a lone carriage
    // return behind. The second call serves templates with bare line feeds. Both need exactly four
    // blanks before the placeholder.
    t.replace(CRLF + QStringLiteral("    @JOB_CLASS@"), cls);
    t.replace(QStringLiteral("\n    @JOB_CLASS@"), cls);
    // Both results are bare SQL expressions, so the template must not put quotes around this
    // placeholder.
    t.replace(QStringLiteral("@END_DT@"), in.jobEndOn ? QStringLiteral("TO_DATE('") + stamp(in.jobEnd) + QStringLiteral("', 'YYMMDD-HH24MI')")
                                                      : QStringLiteral("NULL"));
    return t;
}

// The order of the tests decides which message the user sees, since the first failure returns. For
// a job, its name and template come first, its class and interval last.
CallOutcome makeOracleCall(const CallInput& in, const QString& mode, const Template& tpl)
{
    const bool job = mode == QLatin1String("JOB");
    if (job)
        if (CallOutcome c = jobChecksBefore(in, tpl); !c.ok) return c;
    const QString mustGive = QStringLiteral("을 지정해야 합니다.");
    if (blank(in.srcTp)) return refuse(q(caption(in, "lblSrcTP", "Source :")) + mustGive, "cbSrcTP");
    // Text alone is not enough: a negative prjIndex is refused even when prjNm is filled.
    if (blank(in.prjNm) || in.prjIndex < 0)
        return refuse(q(caption(in, "lblPrjNmR", "* Project : ")) + QStringLiteral("을 선택해야 합니다."), "cbPrjNmR");
    if (blank(in.taskNm)) return refuse(q(caption(in, "lblTaskNmR", "작업 명 :")) + mustGive, "cbTaskNmR");
    if (blank(in.taskGb))
        return refuse(QStringLiteral(" \"TASK 구분\"값(AS-IS / TO-BE)을 지정해야 합니다."), "cbTaskGBR");
    if (blank(in.execNm)) return refuse(q(caption(in, "lblExecNmR", "수행 명 :")) + mustGive, "cbExecNmR");
    if (blank(in.repOwnerBox))
        return refuse(QLatin1Char(' ') + q(caption(in, "lblRepOwner", "* Repository Owner : ")) + mustGive, "txtRepOwner");
    if (in.setSrcTab) {
        if (blank(in.srcTabs))
            return refuse(QStringLiteral("\"Source Table명(SQL,BIND,PLAN)\"을 지정해야 합니다. ( 콤마구분) "), "txtSetSrcTab");
        // Two commas separate three names, in the order SQL, bind, plan, as in t1,t2,t3. Only the
        // commas are counted here.
        if (in.srcTabs.count(QLatin1Char(',')) != 2)
            return refuse(QStringLiteral("\",( 콤마구분)\"으로 v$sql,v$sql_bind_capture,v$sql_plan_statistics_all에 대응되는 테이블을 모두 지정해야 합니다."),
                          "txtSetSrcTab");
    }
    // An update-only run (capType 1) skips the tests of times and row limit, which belong to
    // capturing.
    const bool capture = in.capType != 1;
    // Only typed times are tested: REAL needs the last active time, AWR both the begin and the end
    // time.
    if (capture && in.setTmTxt && in.srcTp == QLatin1String("REAL") && blank(in.actDtText))
        return refuse(QLatin1Char(' ') + q(caption(in, "lblActDt", "* last_active_time 조건(v$sql) >=")) + mustGive, "txtActDt");
    if (capture && in.setTmTxt && in.srcTp == QLatin1String("AWR")) {
        if (blank(in.bTmText)) return refuse(QStringLiteral(" BEGIN TIME(BEGIN_INTERVAL_TIME) 조건을 지정해야 합니다."), "txtBTm");
        if (blank(in.eTmText)) return refuse(QStringLiteral(" END TIME(BEGIN_INTERVAL_TIME) 조건을 지정해야 합니다."), "txtETm");
    }
    if (blank(in.ordBy)) return refuse(QStringLiteral("\"ORDER BY\" 방식을 지정해야 합니다."), "cbOrdBy");
    if (blank(in.ascDesc)) return refuse(QStringLiteral("\"ORDER BY\" 정렬 방식(ASC, DESC)을 지정해야 합니다."), "cbAscDesc");
    // Each stays 0 when its test below is skipped; for the row limit, argsOf passes the maxSqlCnt
    // switch along with the number.
    double maxRows = 0, updExecs = 0;
    if (capture && in.maxSqlCnt) {
        const QString c = QLatin1Char(' ') + q(caption(in, "chkMaxSQLCnt", "# of Max Capture SQL <="));
        if (blank(in.maxSqlCntText)) return refuse(c + mustGive, "txtMaxSQLCnt");
        if (!number(in.maxSqlCntText, &maxRows)) return refuse(c + QStringLiteral("는 숫자를 입력해야 합니다."), "txtMaxSQLCnt", false);
    }
    // The update limit is checked where it is written: the update run types. "ON THE FLY" makes a
    // capture call (CAPTURE_SQL) without it, so a box it never writes cannot refuse the script.
    if (in.capType == 1 || in.capType == 2) {
        const QString c = QLatin1Char(' ') + q(caption(in, "lblUpdMaxExes", "* Update 수행 기준 SQL Executions <="));
        if (blank(in.updMaxExes)) return refuse(c + mustGive, "txtUpdMaxExes");
        if (!number(in.updMaxExes, &updExecs)) return refuse(c + QStringLiteral("는 숫자를 입력해야 합니다."), "txtUpdMaxExes", false);
    }
    if (blank(in.grpSidText)) return refuse(q(caption(in, "lblGrpSid", "* Filtering literal SQL By :")) + mustGive, "cbGrpSid");
    if (in.dbLinkOn && blank(QString(in.dbLink).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'))))
        return refuse(QLatin1Char(' ') + q(caption(in, "chkDBLink", "DB Link명 :")) + mustGive, "txtDBLink");
    if (blank(in.capDop)) return refuse(q(caption(in, "lblCapDop", "* Parallel Execution for Capture (Dop) :")) + mustGive, "cbCapDop");
    if (blank(in.debugLvlText)) return refuse(q(caption(in, "lblDebugLvl", "* Logging Level ( QXM$LOG ) :")) + mustGive, "cbDebugLvl");

    const repo::CaptureCallArgs args = argsOf(in, maxRows, updExecs);
    QString field;
    // An empty message means the arguments passed; otherwise field tells which one failed. The
    // text from qPrintable lives only to the end of this statement, which is enough because refuse
    // copies it into a QString.
    if (const QString m = repo::checkCaptureArgs(args, &field); !m.isEmpty()) return refuse(m, qPrintable(fieldControl(field)));
    if (job)
        if (CallOutcome c = jobChecksAfter(in); !c.ok) return c;

    // The call uses the owner typed in the box, trimmed; the cleanup and log blocks and the [USER]
    // marker use in.repOwner.
    const QString owner = trimBlanks(in.repOwnerBox);
    // EXEC is a command of the SQL client and not part of PL/SQL, so the call for a job goes
    // without it.
    QString call = CRLF + (job ? QString() : QStringLiteral("EXEC ")) + owner + QStringLiteral(".qxmp$capture ") + CRLF
                   + QStringLiteral("  (") + CRLF;
    for (const auto& [name, value] : repo::captureCallArgs(args)) {
        const PieceRule r = pieceRule(name, in);
        QString v = value;
        // Breaks are first brought to a bare line feed, so that a CRLF is not expanded twice. Then
        // each becomes CRLF and six blanks, which lines up the further lines of a value with the
        // parameter names.
        v.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        v.replace(QLatin1Char('\n'), CRLF + SIX);
        call += CRLF + SIX + name + QStringLiteral("=>") + v + r.suffix;
        if (r.lineBreak) call += CRLF;
        // A comment line of its own, placed ahead of whatever parameter follows; callBody takes it
        // out again for a job.
        if (name == QLatin1String("i_by_dbuser"))
            call += CRLF + SIX + QStringLiteral("-- job이 한 instance에 고정되지 않고 넘나들며 수행될 때, 동일한 sql+phv가 중복 수집될지 여부.") + CRLF;
    }
    if (job) {
        const QString body = callBody(call) + CRLF + QStringLiteral(");") + CRLF;
        return done(fillJobTemplate(tpl.text, body, in, false), in, true);
    }
    // Bracket and semicolon start on new lines, since the text before them may end in a line
    // comment that would hide them.
    call += CRLF + QStringLiteral(")") + CRLF + QStringLiteral(";") + CRLF + CRLF;
    return done(cleanupBlock(in.repOwner) + call + logBlock(in.repOwner) + CRLF, in, false);
}

// Has the shape of makeOracleCall with fewer tests: source, task type, sort order, parallel degree
// and logging level are among those not examined here. The repository owner is tested even before
// the job's name and template.
CallOutcome makeTiberoCall(const CallInput& in, const QString& mode, const Template& tpl)
{
    const bool job = mode == QLatin1String("JOB");
    const QString mustGive = QStringLiteral("을 지정해야 합니다.");
    if (blank(in.repOwnerBox))
        return refuse(QLatin1Char(' ') + q(caption(in, "lblRepOwner", "* Repository Owner : ")) + mustGive, "txtRepOwner");
    if (job)
        if (CallOutcome c = jobChecksBefore(in, tpl); !c.ok) return c;
    if (blank(in.prjNm) || in.prjIndex < 0)
        return refuse(q(caption(in, "lblPrjNmR", "* Project : ")) + QStringLiteral("을 선택해야 합니다."), "cbPrjNmR");
    if (blank(in.taskNm)) return refuse(q(caption(in, "lblTaskNmR", "작업 명 :")) + mustGive, "cbTaskNmR");
    if (blank(in.execNm)) return refuse(q(caption(in, "lblExecNmR", "수행 명 :")) + mustGive, "cbExecNmR");
    // The Tibero procedure has no run type: an UPDATE_STATS call would capture instead.
    if (in.capType == 1)
        return refuse(QStringLiteral("Tibero의 SQL Capture 프로시저는 \"UPDATE_STATS\"를 지원하지 않습니다."), "cbCapTP");
    double maxRows = 0;
    // The source plays no part here, so a typed time is required whatever srcTp holds.
    if (in.setTmTxt && blank(in.actDtText))
        return refuse(QLatin1Char(' ') + q(caption(in, "lblActDt", "* last_active_time 조건(v$sql) >=")) + mustGive, "txtActDt");
    if (in.maxSqlCnt) {
        const QString c = QLatin1Char(' ') + q(caption(in, "chkMaxSQLCnt", "# of Max Capture SQL <="));
        if (blank(in.maxSqlCntText)) return refuse(c + mustGive, "txtMaxSQLCnt");
        if (!number(in.maxSqlCntText, &maxRows)) return refuse(c + QStringLiteral("는 숫자를 입력해야 합니다."), "txtMaxSQLCnt", false);
    }
    // The owner is written without quotes in front of the procedure name, so it is checked as an
    // identifier, in the same trimmed form that the call uses.
    if (const QString m = repo::checkIdentifier(QStringLiteral("Repository Owner"), trimBlanks(in.repOwnerBox)); !m.isEmpty())
        return refuse(m, "txtRepOwner");
    if (in.job)
        if (CallOutcome c = jobChecksAfter(in); !c.ok) return c;

    // The 0 is the update limit, which this function neither reads nor tests.
    const repo::NamedArgs args = repo::captureCallArgsTibero(argsOf(in, maxRows, 0));
    const QString owner = trimBlanks(in.repOwnerBox);
    // The direct script wraps the call in an anonymous PL/SQL block, closed further down, where
    // the Oracle one uses EXEC. The job text starts with the procedure name at once.
    QString call = job ? owner + QStringLiteral(".qxmp$capture (") + CRLF
                       : CRLF + QStringLiteral("BEGIN ") + CRLF + QStringLiteral("    ") + owner + QStringLiteral(".qxmp$capture ") + CRLF
                             + QStringLiteral("  (") + CRLF;
    for (const auto& [name, value] : args) {
        // Values go in as they are, without the line-break handling of the Oracle call.
        QString line = QStringLiteral("    ") + name + QStringLiteral("=>") + value;
        // The comma has to stand before the "--", or it would be part of the comment. i_max_rows
        // gets none, so it has to be the last pair.
        if (name == QLatin1String("i_last_act_dt"))
            line = CRLF + line + QStringLiteral(", -- ASIS SQL CAPTURE 제한 ( V$SQL.LAST_ACTIVE_TIME >= i_last_act_dt 조건 )");
        else if (name == QLatin1String("i_max_rows"))
            line += in.maxSqlCnt ? QStringLiteral(" -- SQL CAPTURE 1회 최대 추출 ROWS 제한. ( and rownum <= :i_max_rows )")
                                 : QStringLiteral(" --  SQL CAPTURE 1회 최대 추출 ROWS 제한. ( and rownum <= :i_max_rows )");
        else
            line += QStringLiteral(", ");
        // The break ends a line comment, so the closing bracket added below is not swallowed by
        // it.
        call += line + CRLF;
    }
    if (job) {
        // The break after the last argument is still there once its comment is gone, so the
        // bracket gets a line of its own.
        const QString body = callBody(call) + QStringLiteral("    );");
        return done(fillJobTemplate(tpl.text, body, in, true), in, true);
    }
    // The slash on its own line makes the client run the PL/SQL block, which the semicolon after
    // END does not do.
    call += QStringLiteral("    )") + CRLF + QStringLiteral(";") + CRLF + QStringLiteral("END;") + CRLF + QStringLiteral("/") + CRLF + CRLF;
    return done(cleanupBlock(in.repOwner) + call + logBlock(in.repOwner) + CRLF, in, false);
}

} // namespace capture
