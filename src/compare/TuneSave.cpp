/*
 * Checks and stores the tuning result entered for a compare row, and builds the query text that
 * reads such a result back. checkTuneSave settles the target table and turns the typed figures
 * into stored form. The statement builders then give each UPDATE twice, once with literals in its
 * condition for the log and once with placeholders for execution, with the values in a parallel
 * list. runTuneSave runs the three phases in one transaction: two on the analysis table, then one
 * on QXM$SQL if phase3Writes allows it. With "same SQL" a phase may run twice, first over the rows
 * sharing the AS-IS SQL_ID, then on the current row, so the current row's own values are written
 * last.
 */
#include "compare/TuneSave.h"

#include "compare/AnalysisTable.h"
#include "compare/ColorSpans.h"
#include "repository/RepRoutines.h"
#include "repository/RepSchema.h"

#include <QRegularExpression>

#include <cmath>

namespace compare {
namespace {

// logHead searches for this exact pair, so a lone LF is not folded into a space there.
const QString CRLF = QStringLiteral("\r\n");

QString separatorLine() { return QStringLiteral("--") + QString(71, QLatin1Char('*')) + QStringLiteral(" "); }

// Text carries ids, names, figures and flags; longText below carries SQL, binds, plans, XML and
// descriptions. The names given here do not match the placeholders in the statements, so a list
// must keep the placeholders' order.
db::Param text(const QString& name, const QString& value) { return db::Param{name, db::ParamType::Text, value, 0}; }
db::Param longText(const QString& name, const QString& value) { return db::Param{name, db::ParamType::LongText, value, 0}; }

// A decimal number as digits: sign, integer digits, fraction digits. False for anything else.
bool splitDecimal(const QString& s, bool* negative, QString* whole, QString* fraction)
{
    // Either side of the point may be missing: "5." and ".5" both match. Exponents, inner spaces
    // and thousands commas do not, so callers strip commas and trim first.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = re.match(s);
    // The pattern also matches an empty text, a bare sign and a lone "."; this test turns them
    // away. The output arguments are left untouched whenever the result is false.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
    *negative = m.captured(1) == QLatin1String("-");
    *whole = m.captured(2);
    *fraction = m.captured(3);
    return true;
}

// Keeps the last digit, so "0012" gives "12" and "000" gives "0". An empty text also gives "0".
QString trimZeros(QString whole) 
{
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    return whole.isEmpty() ? QStringLiteral("0") : whole;
}

} // namespace

// ---- load

TuneTypes tuneTypesOf(const QString& t)
{
    // Looks for each word anywhere in the stored text, so order and separators do not matter. None
    // of the six words contains another, which keeps one type from switching on a second; a new
    // word must keep to that.
    TuneTypes r;
    r.hint = t.contains(QLatin1String("HINT"));
    r.index = t.contains(QLatin1String("INDEX"));
    r.profile = t.contains(QLatin1String("SQL_PROFILE"));
    r.sql = t.contains(QLatin1String("SQL_MODIFY"));
    r.stats = t.contains(QLatin1String("STATS_MODIFY"));
    r.etc = t.contains(QLatin1String("ETC"));
    return r;
}

// Each word brings its own " | ", the last one included: hint and index give "HINT | INDEX | ". No
// type at all gives an empty text, which checkTuneSave uses as its test for "nothing ticked".
QString tuneTypeText(const TuneTypes& t)
{
    QString s;
    if (t.hint) s += QStringLiteral("HINT | ");
    if (t.index) s += QStringLiteral("INDEX | ");
    if (t.profile) s += QStringLiteral("SQL_PROFILE | ");
    if (t.sql) s += QStringLiteral("SQL_MODIFY | ");
    if (t.stats) s += QStringLiteral("STATS_MODIFY | ");
    if (t.etc) s += QStringLiteral("ETC | ");
    return s;
}

// An unknown status falls back to entry 0 just as an empty one does. checkTuneSave refuses index
// 0, so such a row cannot be saved until a status is picked.
int tuneStatusIndex(const QStringList& list, const QString& status)
{
    if (status.isEmpty()) return 0;
    const int i = int(list.indexOf(status));
    return i < 0 ? 0 : i;
}

// Both names are trimmed and put in upper case before they are resolved. The third member is the
// text from checkTableName; checkTuneSave takes an empty one as acceptance and shows any other to
// the user.
TuneTarget tuneTarget(const QString& box, const QString& repOwner)
{
    const TableName n = resolveTableName(box.trimmed().toUpper(), repOwner.trimmed().toUpper());
    return TuneTarget{n.owner, n.table, checkTableName(n)};
}

// Owner and table become part of the SQL text because identifiers cannot be bound, so they should
// come from a checked TuneTarget. The two capture ids stay placeholders, before-id first, and the
// caller must supply them.
QString tuneInfoQuery(const QString& owner, const QString& table)
{
    return QStringList{QStringLiteral("select "),
                       QStringLiteral("    executions_t2, elap_time_t2, cpu_time_t2, buff_gets_t2, disk_reads_t2, other_xml_t2, "),
                       QStringLiteral("    tuner, tune_dt, tune_type, tune_status, tune_sql, tune_plan, tune_desc, tune_file, web_url, "),
                       QStringLiteral("    applier, apply_dept, apply_dt, apply_desc "),
                       QStringLiteral("    , plan_check, same_plan, tune_check "),
                       QStringLiteral("    , tune_sqlid, tune_phv, tune_execs "),
                       QStringLiteral("    , tune_bind, revise_sql, revise_bind "),
                       QStringLiteral("from ") + owner + QLatin1Char('.') + table,
                       QStringLiteral("where 1 = 1"),
                       QStringLiteral("  and bf_capture_id = :bf_capture_id"),
                       QStringLiteral("  and af_capture_id = :af_capture_id")}
               .join(CRLF)
           + CRLF;
}

// ---- save values

QString logHead(const QString& t, int n, bool sqlText)
{
    // The cut comes before the replacement, so the result can be shorter than n: every CR LF
    // within the first n characters shrinks to one space.
    QString h = t.left(n);
    if (sqlText) h.replace(CRLF, QStringLiteral(" "));
    return h;
}

// Text made only of spaces, tabs and line breaks is stored as empty. Otherwise only leading spaces
// go: "  a" becomes "a", while a text that starts with a line break or a tab keeps its whole
// beginning.
QString storedLongText(const QString& boxText)
{
    QString bare = boxText;
    bare.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
    if (bare.trimmed().isEmpty()) return {};
    qsizetype i = 0;
    while (i < boxText.size() && boxText.at(i) == QLatin1Char(' ')) ++i;
    return boxText.mid(i);
}

// Removes thousands commas and outer spaces but does not normalise further: "1,234" gives "1234"
// and "007" stays "007". An empty box is valid. The text comes back even when it is no number, so
// the caller has to look at ok.
QString plainNumber(const QString& box, bool* ok)
{
    const QString s = QString(box).remove(QLatin1Char(',')).trimmed();
    bool neg = false;
    QString w, f;
    if (ok) *ok = s.isEmpty() || splitDecimal(s, &neg, &w, &f);
    return s;
}

// Multiplies by 1000 by moving digits in the text, which avoids the rounding of a floating-point
// product. "1.5" pads its fraction to "500" and gives "1500"; "0.0125" gives "12.5". Empty input
// is valid and stays empty, whereas bad input also returns empty but sets ok to false.
QString msToMicros(const QString& box, bool* ok)
{
    const QString s = QString(box).remove(QLatin1Char(',')).trimmed();
    if (ok) *ok = true;
    if (s.isEmpty()) return {};
    bool neg = false;
    QString whole, frac;
    if (!splitDecimal(s, &neg, &whole, &frac)) {
        if (ok) *ok = false;
        return {};
    }
    // the decimal point three places to the right
    frac = frac.leftJustified(3, QLatin1Char('0'));
    // The first three fraction digits join the integer part, and what is left stays behind the
    // point. The padding above guarantees that three digits exist.
    whole += frac.left(3);
    frac = frac.mid(3);
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // Zeros are trimmed only after the shift, since "0.005" has become "0005" by now and must end
    // as "5".
    QString out = trimZeros(whole);
    if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
    // A negative zero such as "-0.000" is returned as plain "0".
    return neg && (out != QLatin1String("0")) ? QLatin1Char('-') + out : out;
}

// Rounds a / b to a whole number, halves going to the even neighbour in the default rounding mode:
// 5 / 2 gives "2" and 7 / 2 gives "4". An empty or non-numeric a gives an empty text, and so does
// a non-numeric b.
QString ratioText(const QString& a, const QString& b)
{
    bool ok = false;
    const double x = a.trimmed().toDouble(&ok);
    if (!ok) return {};
    double y = 1;
    const QString bt = b.trimmed();
    // A missing or zero divisor counts as 1, so the ratio is then a itself. The test on y below
    // catches other spellings of zero, such as "0.0".
    if (!bt.isEmpty() && bt != QLatin1String("0")) {
        y = bt.toDouble(&ok);
        if (!ok) return {};
        if (y == 0) y = 1;
    }
    return QString::number(std::nearbyint(x / y), 'f', 0);
}

// ---- statements

QString sameSqlNoteLine(const TuneSaveInput& in) { return sameSqlNote(in.bfSqlId, in.bfPhv, in.bfDbUser) + CRLF; }

// phase3Statement removes this exact text before putting it in front again, so spacing and line
// end must stay the same for marks already stored to be recognised.
QString dbUserMark(const TuneSaveInput& in) { return QStringLiteral("/* at DBUSER = '") + in.bfDbUser + QStringLiteral("' */") + CRLF; }

namespace {
// Builds the WHERE part in both forms. For the same SQL it selects the 'ASIS' rows by SQL_ID;
// otherwise it selects by the one key column given. Placeholder and parameter name both derive
// from the column, for example ":bf_sql_id" and "p_bf_sql_id". Either way exactly one parameter
// results.
TuneStatement condition(const TuneSaveInput& in, bool sameSql, const QString& taskCol, const QString& idCol,
                        const QString& rowCol, const QString& rowValue)
{
    TuneStatement c;
    c.shown = QStringLiteral("WHERE 1 = 1 ") + CRLF;
    c.sql = c.shown;
    if (sameSql) {
        // The project line is an SQL comment in the logged text and has no counterpart in the
        // executed one, so the project does not limit which rows are updated.
        c.shown += QStringLiteral("--  AND PRJ_NM = ") + repo::lit(in.prjNm) + QStringLiteral(" ") + CRLF;
        const QString task = QStringLiteral("  AND ") + taskCol + QStringLiteral(" = 'ASIS' ") + CRLF;
        c.shown += task + QStringLiteral("  AND ") + idCol + QStringLiteral(" = ") + repo::lit(in.bfSqlId) + CRLF;
        c.sql += task + QStringLiteral("  AND ") + idCol + QStringLiteral(" = :") + idCol.toLower() + CRLF;
        c.params << text(QStringLiteral("p_") + idCol.toLower(), in.bfSqlId);
    } else {
        c.shown += QStringLiteral("AND ") + rowCol + QStringLiteral(" = ") + repo::lit(rowValue) + CRLF;
        c.sql += QStringLiteral("AND ") + rowCol + QStringLiteral(" = :") + rowCol.toLower() + CRLF;
        c.params << text(QStringLiteral("p_") + rowCol.toLower(), rowValue);
    }
    return c;
}

// The condition's parameter goes behind those of the SET list because its placeholder comes last
// in the text. Call this only once the SET list and its values are complete.
void appendCondition(TuneStatement* st, const TuneStatement& c)
{
    st->shown += c.shown;
    st->sql += c.sql;
    st->params += c.params;
}
} // namespace

TuneStatement workCondition(const TuneSaveInput& in, bool sameSql)
{
    return condition(in, sameSql, QStringLiteral("BF_TASK_GB"), QStringLiteral("BF_SQL_ID"), QStringLiteral("EXEC_ID"), in.execId);
}

TuneStatement sqlTabCondition(const TuneSaveInput& in, bool sameSql)
{
    return condition(in, sameSql, QStringLiteral("TASK_GB"), QStringLiteral("SQL_ID"), QStringLiteral("CAPTURE_ID"), in.bfCaptureId);
}

// Fills the short columns of the analysis table. The first pass writes what rows of the same SQL
// share; the final pass repeats that for the current row and adds measured figures, status and
// check flags. finalRun alone picks the condition here, whatever in.sameSql says, so passing false
// always addresses the rows of the whole SQL_ID.
TuneStatement phase1Statement(const TuneSaveInput& in, bool finalRun)
{
    QStringList lines = {QStringLiteral("   TUNE_SQLID = :tune_sqlid, "), QStringLiteral("   TUNE_PHV = :tune_phv, "),
                         QStringLiteral("   TUNE_EXECS = :tune_cno, "), QStringLiteral("   TUNER = :tuner, "),
                         QStringLiteral("   TUNE_TYPE = :tune_type, "), QStringLiteral("   TUNE_DT = :tune_dt, "),
                         QStringLiteral("   TUNE_FILE = :tune_file, "), QStringLiteral("   WEB_URL = :web_url, "),
                         QStringLiteral("   ELAP_TIME_T2 = :elap_time_t2 , "), QStringLiteral("   CPU_TIME_T2 = :cpu_time_t2 , "),
                         QStringLiteral("   BUFF_GETS_T2 = :buff_gets_t2, "), QStringLiteral("   DISK_READS_T2 = :disk_reads_t2, "),
                         QStringLiteral("   APPLIER = :applier,  "), QStringLiteral("   APPLY_DEPT = :apply_dept,  "),
                         QStringLiteral("   APPLY_DT = :apply_dt, ")};
    TuneStatement st;
    // These values follow the order of the lines above. A column added to one list needs its value
    // at the same place in the other.
    st.params << text(QStringLiteral("p_tune_sqlid"), in.tuneSqlId) << text(QStringLiteral("p_tune_phv"), in.tunePhv)
              << text(QStringLiteral("p_tune_execs"), in.tuneExecs) << text(QStringLiteral("p_tuner"), in.tuner)
              << text(QStringLiteral("p_tune_type"), in.tuneType) << text(QStringLiteral("p_tune_dt"), in.tuneDt)
              << text(QStringLiteral("p_tune_file"), in.tuneFile) << text(QStringLiteral("p_web_url"), in.webUrl)
              << text(QStringLiteral("p_elaptm_t2"), in.elapT2) << text(QStringLiteral("p_cputm_t2"), in.cpuT2)
              << text(QStringLiteral("p_buffgets_t2"), in.buffT2) << text(QStringLiteral("p_diskrds_t2"), in.diskT2)
              << text(QStringLiteral("p_applier"), in.applier) << text(QStringLiteral("p_apply_dept"), in.applyDept)
              << text(QStringLiteral("p_apply_dt"), in.applyDt)
              << text(QStringLiteral("p_edit_trace"), finalRun ? QStringLiteral("CURRENT") : QStringLiteral("ALL"));
    // EDIT_TRACE closes the SET list in the first pass and therefore has no comma; in the final
    // pass more columns follow, so it needs one.
    if (!finalRun) {
        lines << QStringLiteral("   EDIT_TRACE = :edit_trace ");
    } else {
        lines << QStringLiteral("   EDIT_TRACE = :edit_trace, ");
        // Plan statistics put elapsed time, buffer gets and disk reads into the _PLAN columns and
        // leave ELAP_TM_RATIO alone. The CPU time and its ratio go to the same columns in both
        // cases.
        if (in.planStats) {
            lines << QStringLiteral("   AF_ELAP_TM_PLAN = :af_elap_tm , ") << QStringLiteral("   AF_CPU_TM = :af_cpu_tm, ")
                  << QStringLiteral("   CPU_TM_RATIO = ROUND(:af_cpu_tm/DECODE(BF_CPU_TM,0,1,BF_CPU_TM),0), ")
                  << QStringLiteral("   AF_BUFF_GET_PLAN = :af_buff_get, ") << QStringLiteral("   AF_DISK_RD_PLAN = :af_disk_rd, ");
            // The CPU time is listed twice because its placeholder occurs twice, in the column and
            // in the ratio. DECODE replaces a zero divisor with 1: 3000 against 0 gives 3000, and
            // 3000 against 2000 gives 2.
            st.params << text(QStringLiteral("af_elap_tm"), in.afElap) << text(QStringLiteral("af_cpu_tm"), in.afCpu)
                      << text(QStringLiteral("cpu_tm_ratio"), in.afCpu) << text(QStringLiteral("af_buff_get"), in.afBuff)
                      << text(QStringLiteral("af_disk_rd"), in.afDisk);
        } else {
            lines << QStringLiteral("   AF_ELAP_TM = :af_elap_tm , ")
                  << QStringLiteral("   ELAP_TM_RATIO = ROUND(:af_elap_tm/DECODE(BF_ELAP_TM,0,1,BF_ELAP_TM),0), ")
                  << QStringLiteral("   AF_CPU_TM = :af_cpu_tm , ")
                  << QStringLiteral("   CPU_TM_RATIO = ROUND(:af_cpu_tm/DECODE(BF_CPU_TM,0,1,BF_CPU_TM),0), ")
                  << QStringLiteral("   AF_BUFF_GET = :af_buff_get, ") << QStringLiteral("   AF_DISK_RD = :af_disk_rd, ");
            // Six placeholders take six values here: elapsed and CPU time each appear once for the
            // column and once for the ratio.
            st.params << text(QStringLiteral("af_elap_tm"), in.afElap) << text(QStringLiteral("elap_tm_ratio"), in.afElap)
                      << text(QStringLiteral("af_cpu_tm"), in.afCpu) << text(QStringLiteral("cpu_tm_ratio"), in.afCpu)
                      << text(QStringLiteral("af_buff_get"), in.afBuff) << text(QStringLiteral("af_disk_rd"), in.afDisk);
        }
        lines << QStringLiteral("   TUNE_STATUS = :tune_status, ") << QStringLiteral("   PLAN_CHECK = :plan_check, ")
              << QStringLiteral("   TUNE_CHECK = :tune_check ");
        st.params << text(QStringLiteral("p_tstatus"), in.storedStatus()) << text(QStringLiteral("p_plan_check"), in.planCheck)
                  << text(QStringLiteral("p_tune_check"), in.tuneCheck);
    }
    QString set = QStringLiteral("UPDATE ") + in.owner + QLatin1Char('.') + in.table + CRLF + QStringLiteral("SET  ") + CRLF;
    for (const QString& l : lines) set += l + CRLF;
    st.shown = set;
    st.sql = set;
    appendCondition(&st, workCondition(in, !finalRun));
    return st;
}

// Lists the bound values as SQL comment lines, since the logged statement still shows placeholders
// in its SET list. runPhase1 adds it in the final pass only, the one that also writes the three
// values marked "--**" at the end.
QString phase1Comment(const TuneSaveInput& in)
{
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("-- Tune_SQL_ID : "), in.tuneSqlId},
        {QStringLiteral("-- Tune_PHV : "), in.tunePhv},
        {QStringLiteral("-- Tune_Execs : "), in.tuneExecs},
        {QStringLiteral("-- Tuner : "), in.tuner},
        {QStringLiteral("-- Tune_Type : "), in.tuneType},
        {QStringLiteral("-- Tune_DT : "), in.tuneDt},
        {QStringLiteral("-- Tune_Report File : "), in.tuneFile},
        {QStringLiteral("-- Tune WebSite : "), in.webUrl},
        {QStringLiteral("-- Tune ElapTm/CpuTm/BGets/DiskRd : "),
         QStringList{in.elapT2, in.cpuT2, in.buffT2, in.diskT2}.join(QStringLiteral(" / "))},
        {QStringLiteral("-- Applier : "), in.applier},
        {QStringLiteral("-- Apply_DT : "), in.applyDt},
        {QStringLiteral("-- Apply_Dept : "), in.applyDept},
        {QStringLiteral("--** Tune_Status : "), in.storedStatus()},
        {QStringLiteral("--** Plan_Check : "), in.planCheck},
        {QStringLiteral("--** Tuning_Check : "), in.tuneCheck}};
    QString s;
    for (const auto& r : rows) s += r.first + r.second + CRLF;
    return s + CRLF + separatorLine() + CRLF + CRLF;
}

// Writes the long texts of the analysis table. Both passes use the same SET list; they differ in
// the condition and in the description.
TuneStatement phase2Statement(const TuneSaveInput& in, bool finalRun)
{
    TuneStatement st;
    st.shown = QStringLiteral("UPDATE ") + in.owner + QLatin1Char('.') + in.table + CRLF
               + QStringLiteral("SET REVISE_SQL = :1, REVISE_BIND = :2, TUNE_SQL = :3, ") + CRLF
               + QStringLiteral("    TUNE_PLAN = :4, TUNE_BIND = :5, OTHER_XML_T2 = :6, TUNE_DESC = :7, APPLY_DESC = :8 ") + CRLF;
    st.sql = st.shown;
    // The wide condition needs both "same SQL" and a first pass. Without "same SQL" the current
    // row is addressed even if finalRun is false.
    const bool copies = in.sameSql && !finalRun;
    // Rows that only share the SQL get a note naming the SQL_ID, plan hash value and user the
    // tuning came from. The final pass composes the description without that note.
    const QString desc = copies ? composeTuneDesc(in.tuneDesc, in.temp1, sameSqlNote(in.bfSqlId, in.bfPhv, in.bfDbUser))
                                : composeTuneDesc(in.tuneDesc, in.temp1);
    st.params << longText(QStringLiteral("REVISE_SQL"), in.reviseSql) << longText(QStringLiteral("REVISE_BIND"), in.reviseBind)
              << longText(QStringLiteral("TUNE_SQL"), in.tuneSql) << longText(QStringLiteral("TUNE_PLAN"), in.tunePlan)
              << longText(QStringLiteral("TUNE_BIND"), in.tuneBind) << longText(QStringLiteral("OTHER_XML_T2"), in.xmlT)
              << longText(QStringLiteral("TUNE_DESC"), desc) << longText(QStringLiteral("APPLY_DESC"), in.applyDesc);
    appendCondition(&st, workCondition(in, copies));
    return st;
}

// Long texts are logged by their first 20 characters. SQL heads are folded to one line so that
// they stay within their comment line. The description shown is the one in the input, not the
// composed text that is bound.
QString phase2Block(const TuneSaveInput& in, const TuneStatement& st)
{
    const QString dots = QStringLiteral("...");
    QString b = st.shown + QStringLiteral(";") + CRLF + CRLF;
    b += QStringLiteral("-- REVISE_SQL : ") + logHead(in.reviseSql, 20, true) + dots + CRLF;
    b += QStringLiteral("--** REVISE_BIND : ") + logHead(in.reviseBind, 20, false) + dots + CRLF;
    b += QStringLiteral("-- TUNE_SQL : ") + logHead(in.tuneSql, 20, true) + dots + CRLF;
    b += QStringLiteral("-- TUNE_PLAN : ") + logHead(in.tunePlan, 20, false) + dots + CRLF;
    b += QStringLiteral("--** TUNE_BIND : ") + logHead(in.tuneBind, 20, false) + dots + CRLF;
    b += QStringLiteral("-- TUNE_OTHER_XML : ") + logHead(in.xmlT, 20, false) + dots + CRLF;
    b += QStringLiteral("-- TUNE_DESC : ") + logHead(in.tuneDesc, 20, false) + dots + CRLF;
    b += QStringLiteral("-- APPLY_DESC : ") + logHead(in.applyDesc, 20, false) + dots + CRLF;
    return b + CRLF + separatorLine() + CRLF + CRLF;
}

// Besides the caller's switch, statuses 2, 5 and 6 keep QXM$SQL untouched. runPhase3 then reports
// success without running a statement.
bool phase3Writes(const TuneSaveInput& in) { return in.updSql && in.status != 2 && in.status != 5 && in.status != 6; }

TuneStatement phase3Statement(const TuneSaveInput& in, bool finalRun)
{
    TuneStatement st;
    st.shown = QStringLiteral("UPDATE ") + in.repOwner + QStringLiteral(".QXM$SQL ") + CRLF
               + QStringLiteral("SET TUNE_SQL = :1, TUNE_BIND = :2, TUNE_TYPE = :3, ") + CRLF
               + QStringLiteral("    TUNE_EXEC_ID = :4, REVISE_SQL = :5, REVISE_BIND = :6 ") + CRLF;
    st.sql = st.shown;
    const bool copies = in.sameSql && !finalRun;
    // Below status 3 the four tuning values are bound as empty texts, which clears whatever an
    // earlier save stored there. The revised SQL and its binds are written at any status that gets
    // this far.
    const bool tuned = in.status >= 3;
    const QString mark = dbUserMark(in);
    // Puts the user mark in front of SQL copied to the other rows once the status is 7 or higher.
    // Existing copies of the mark are removed first, so repeated saves do not stack them. Empty
    // text stays empty rather than turning into a lone mark.
    auto marked = [&](const QString& t) {
        if (t.isEmpty()) return QString();
        if (copies && in.status >= 7) return mark + QString(t).remove(mark);
        return t;
    };
    st.params << longText(QStringLiteral("TUNE_SQL"), tuned ? marked(in.tuneSql) : QString())
              << longText(QStringLiteral("TUNE_BIND"), tuned ? in.tuneBind : QString())
              << text(QStringLiteral("TUNE_TYPE"), tuned ? in.tuneType : QString())
              << text(QStringLiteral("TUNE_EXEC_ID"), tuned ? in.execId : QString())
              << longText(QStringLiteral("REVISE_SQL"), marked(in.reviseSql))
              << longText(QStringLiteral("REVISE_BIND"), in.reviseBind);
    // This phase selects by the AS-IS capture id or SQL_ID of QXM$SQL, not by the EXEC_ID that the
    // analysis table uses.
    appendCondition(&st, sqlTabCondition(in, copies));
    return st;
}

QString phase3Block(const TuneSaveInput& in, const TuneStatement& st)
{
    const QString dots = QStringLiteral("...");
    QString b = st.shown + QStringLiteral(";") + CRLF + CRLF;
    b += QStringLiteral("-- TUNE_SQL : ") + logHead(in.tuneSql, 20, true) + dots + CRLF;
    b += QStringLiteral("--** TUNE_BIND : ") + logHead(in.tuneBind, 20, false) + dots + CRLF;
    b += QStringLiteral("-- TUNE_TYPE : ") + in.tuneType + CRLF;
    b += QStringLiteral("-- TUNE_EXEC_ID : ") + in.execId + CRLF;
    b += QStringLiteral("-- REVISE_SQL : ") + logHead(in.reviseSql, 20, true) + dots + CRLF;
    b += QStringLiteral("--** REVISE_BIND : ") + logHead(in.reviseBind, 20, false) + dots + CRLF;
    return b + CRLF + separatorLine() + CRLF + CRLF;
}

QString tuneConfirmText(const TuneSaveInput& in)
{
    QString s = QStringLiteral("다음 SQL에 대한 Tuning 상태 Update 작업을 수행하시겠습니까?") + CRLF + CRLF;
    s += QString(59, QLatin1Char('-')) + CRLF + CRLF;
    s += QStringLiteral("PRJ_NM : ") + in.prjNm + CRLF;
    // With "same SQL" the prompt names only the AS-IS SQL_ID, because the update reaches beyond
    // the current pair; otherwise it shows both databases and both SQL_IDs.
    if (in.sameSql) {
        s += QStringLiteral("sql_id : for all AS-IS SQL_ID = '") + in.bfSqlId + QStringLiteral("'") + CRLF;
    } else {
        s += QStringLiteral("DB Name : ") + in.bfDbName + QStringLiteral(" / ") + in.afDbName + CRLF;
        s += QStringLiteral("sql_id : ") + in.bfSqlId + QStringLiteral(" / ") + in.afSqlId + CRLF;
    }
    s += QStringLiteral("TuneStatus : ") + in.statusText + CRLF + CRLF + CRLF + CRLF;
    return s;
}

QString tuneDoneText(int status, const QString& workCount, const QString& sqlCount)
{
    // Status 6 never reaches QXM$SQL, so its message carries no count for that table and ignores
    // both count arguments.
    if (status == 6) return QStringLiteral("Update 수행이 완료되었습니다. (QXM$WORK= 1건) ");
    return QStringLiteral("Update 수행이 완료되었습니다. (QXM$WORK= ") + workCount + QStringLiteral("건, QXM$SQL= ") + sqlCount
           + QStringLiteral("건) ");
}

QString tunePhaseErrorText(int phase, bool finalRun, const QString& description)
{
    // Phase 0 stands for the commit, which belongs to none of the numbered updates.
    if (phase == 0) return QStringLiteral("Update Commit 수행중 에러 발생.") + CRLF + description;
    // The number is filled in before the database's description is joined on, so a "%1" inside
    // that description is not replaced.
    return QStringLiteral("Update Phase #%1 수행중 에러 발생. (Final_Run : ").arg(phase)
           + (finalRun ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(")") + CRLF + description;
}

// ---- entry checks

QString tuneFlag(int status, bool ticked) { return status >= 2 || ticked ? QStringLiteral("Y") : QStringLiteral("N"); }

// Returns at the first refusal, so the order decides which message the user sees. Entry checks
// that need no database come first, then the connection, the table's existence, the tuner, the
// figures and finally whether the connection is free.
TuneCheck checkTuneSave(const TuneCheckInput& in)
{
    TuneCheck r;
    // Fills the shared result and returns a copy, so anything set earlier, such as the target
    // names or flashFirst, travels with the refusal.
    auto refuse = [&r](TuneCheckEnd end, const QString& message, TuneControl control, bool focus = false) {
        r.end = end;
        r.message = message;
        r.control = control;
        r.focus = focus;
        return r;
    };
    if (!in.rowSelected) return refuse(TuneCheckEnd::AtOnce, QStringLiteral("선택된 Row가 없습니다."), TuneControl::None);
    if (in.status <= 0)
        return refuse(TuneCheckEnd::AtOnce, QStringLiteral("튜닝 진행 상태를 변경하여주십시오."), TuneControl::Status);
    // From status 7 on a tuning type and a description are both required; lower statuses may be
    // saved without them.
    if (in.status >= 7 && tuneTypeText(in.types).isEmpty()) {
        r.flashFirst = true;
        return refuse(TuneCheckEnd::CommonExit, QStringLiteral("최소 1개이상의 Tuning Type을 선택해야합니다."), TuneControl::TuneTypeHint);
    }
    if (in.status >= 7) {
        QString bare = in.tuneDesc;
        // Blanks, tabs and line breaks are removed from a copy, so a description holding nothing
        // else counts as missing.
        bare.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t')).remove(QLatin1Char(' '));
        if (bare.isEmpty())
            return refuse(TuneCheckEnd::CommonExit, QStringLiteral("\"Tuning Description\" 내용이 없습니다."), TuneControl::TuneDesc);
    }
    if (in.mkTab.trimmed().isEmpty())
        return refuse(TuneCheckEnd::CommonExit, QStringLiteral("튜닝 결과 Update 대상 테이블명을 입력해야 합니다."), TuneControl::MkTab, true);
    const TuneTarget target = tuneTarget(in.mkTab, in.repOwner);
    if (!target.error.isEmpty()) return refuse(TuneCheckEnd::CommonExit, target.error, TuneControl::MkTab, true);
    // phase3Statement joins the repository owner directly into its SQL text, so the name has to
    // pass as an identifier before anything is built.
    const QString repOwnerError = repo::checkIdentifier(QStringLiteral("Repository Owner"), in.repOwner.trimmed().toUpper());
    if (!repOwnerError.isEmpty()) return refuse(TuneCheckEnd::CommonExit, repOwnerError, TuneControl::None);
    // The table lookup below needs a connection. This refusal has no message; its own end value
    // tells the caller that a login is wanted.
    if (!in.connected) return refuse(TuneCheckEnd::Login, QString(), TuneControl::None);
    // Set before the remaining checks, so the caller learns the resolved table even when one of
    // them refuses.
    r.targetKnown = true;
    r.owner = target.owner;
    r.table = target.table;
    // Without a lookup function the table is treated as missing, which refuses the save. Unknown
    // is kept apart from Missing, so a failed lookup shows its error instead of advice to create
    // the table.
    const TableCheck tc = in.tableState ? in.tableState(target.owner, target.table) : TableCheck{TableState::Missing, {}};
    if (tc.state == TableState::Unknown)
        return refuse(TuneCheckEnd::CommonExit,
                      QStringLiteral("분석테이블 ( ") + target.owner + QLatin1Char('.') + target.table
                          + QStringLiteral(" ) 존재 여부를 확인할 수 없습니다. ") + CRLF + CRLF + tc.error,
                      TuneControl::None);
    if (tc.state == TableState::Missing)
        return refuse(TuneCheckEnd::CommonExit,
                      QStringLiteral("분석 대상 테이블( ") + target.owner + QLatin1Char('.') + target.table
                          + QStringLiteral(" )을 먼저 생성해야 합니다.") + CRLF + CRLF
                          + QStringLiteral("\"Get a script to create a SQL List Tab\" 버튼을 통해 분석 테이블 생성을 위한 스크립트를 얻을 수 있습니다."),
                      TuneControl::None);
    if (in.status >= 2 && in.tuner.trimmed().isEmpty())
        return refuse(TuneCheckEnd::CommonExit, QStringLiteral("Tuner 명을 지정해야 합니다. (더블클릭시 기본값 호출)"), TuneControl::Tuner, true);
    // Figures the statements bind must be numbers; times are in milliseconds (the first two of each four).
    for (int i = 0; i < 8; ++i) {
        bool ok = true;
        // Figures 0, 1, 4 and 5 are times and 2, 3, 6 and 7 are counts. "1.5" in box 4 is kept as
        // "1500", while "1,200" in box 6 is kept as "1200". Empty boxes pass.
        const bool time = i % 4 < 2;
        r.figureValues[i] = time ? msToMicros(in.figures[i], &ok) : plainNumber(in.figures[i], &ok);
        if (!ok) {
            // The index tells the caller which box to focus; figures after it have not been
            // converted.
            r.figure = i;
            return refuse(TuneCheckEnd::CommonExit, QStringLiteral("숫자 값을 입력해야 합니다. ( ") + in.figures[i].trimmed() + QStringLiteral(" )"),
                          TuneControl::Figure, true);
        }
    }
    // The save rolls back only what it begins: a busy connection or another open transaction refuses it.
    if (in.connectionBusy)
        return refuse(TuneCheckEnd::CommonExit, QStringLiteral("Repository 연결에서 다른 작업이 진행중입니다. 작업이 끝난 후 다시 수행하십시오."),
                      TuneControl::None);
    // The end member is left at its default here, since only refuse sets it.
    return r;
}

// ---- phases

namespace {
// Gives a failed step a text in every case. Read it before the error list is cleared or another
// call is made on the connection.
QString errorOf(const db::Connection& cn)
{
    const QString d = cn.errDescription();
    return d.isEmpty() ? QStringLiteral("Unknown error") : d;
}

// A phase's passes: with "same SQL" a first pass over the rows of that SQL (its count is the rows it
// updated), then the final pass; otherwise the final pass only (count "1"). The first failure ends it.
PhaseResult runPasses(db::Connection& cn, const TuneSaveInput& in, QString* log,
                       TuneStatement (*statement)(const TuneSaveInput&, bool),
                       QString (*block)(const TuneSaveInput&, const TuneStatement&))
{
    PhaseResult r;
    bool finalRun = !in.sameSql;
    for (;;) {
        // Statement and log block are built anew for each pass, and the block is logged before
        // execution, so the log also holds the statement that failed.
        const TuneStatement st = statement(in, finalRun);
        *log += block(in, st);
        qint64 affected = -1;
        // Clears leftovers of earlier calls, so that the error text read on failure belongs to
        // this statement.
        cn.errors().clear();
        if (!cn.execute(st.sql, st.params, &affected)) {
            r.ok = false;
            r.error = errorOf(cn);
            r.finalRun = finalRun;
            return r;
        }
        // The first pass sets the count and the final pass leaves it alone. A driver that reports
        // no number leaves affected at -1, which is shown as 0.
        if (!finalRun) r.count = QString::number(qMax<qint64>(0, affected));
        else if (!in.sameSql) r.count = QStringLiteral("1");
        if (finalRun) break;
        finalRun = true;
    }
    return r;
}
} // namespace

// Has its own loop because statuses 5 and 6 skip the first pass and because no row count is kept.
// The log pointer must not be null, here or in the other phases.
PhaseResult runPhase1(db::Connection& cn, const TuneSaveInput& in, QString* log)
{
    PhaseResult r;
    // Status 5 and 6 always write the current row alone.
    bool finalRun = !in.sameSql || in.status == 5 || in.status == 6;
    for (;;) {
        const TuneStatement st = phase1Statement(in, finalRun);
        *log += st.shown + QStringLiteral(";") + CRLF + CRLF;
        if (finalRun) *log += phase1Comment(in);
        cn.errors().clear();
        // Stricter than runPasses: an execution that succeeds but leaves entries in the error list
        // also counts as a failure.
        if (!cn.execute(st.sql, st.params) || !cn.errors().isEmpty()) {
            r.ok = false;
            r.error = errorOf(cn);
            r.finalRun = finalRun;
            return r;
        }
        if (finalRun) break;
        finalRun = true;
    }
    return r;
}

PhaseResult runPhase2(db::Connection& cn, const TuneSaveInput& in, QString* log)
{
    return runPasses(cn, in, log, phase2Statement, phase2Block);
}

PhaseResult runPhase3(db::Connection& cn, const TuneSaveInput& in, QString* log)
{
    // The default result passes as success, just as in runPasses, where ok is only ever set to
    // false.
    if (!phase3Writes(in)) return {};
    return runPasses(cn, in, log, phase3Statement, phase3Block);
}

QString TuneSaveResult::message(int status) const
{
    return ok ? tuneDoneText(status, workCount, sqlCount) : tunePhaseErrorText(phase, finalRun, error);
}

// The result's ok is set only after the commit, so every earlier return reports a failure. The
// input should have passed checkTuneSave first, as names are not checked again here.
TuneSaveResult runTuneSave(db::Connection& cn, const TuneSaveInput& in, QString* log)
{
    TuneSaveResult r;
    cn.errors().clear();
    // If the transaction does not begin there is nothing to undo, so this return skips the
    // rollback.
    if (!cn.beginTrans()) {
        r.error = cn.errDescription();
        return r;
    }
    // Undoes all phases together. The error text was copied into p beforehand, so neither the
    // rollback nor the clearing can overwrite it.
    auto fail = [&](int phase, const PhaseResult& p) {
        cn.rollbackTrans();
        cn.errors().clear();
        r.phase = phase;
        r.finalRun = p.finalRun;
        r.error = p.error;
        return r;
    };
    const PhaseResult p1 = runPhase1(cn, in, log);
    if (!p1.ok) return fail(1, p1);
    const PhaseResult p2 = runPhase2(cn, in, log);
    if (!p2.ok) return fail(2, p2);
    const PhaseResult p3 = runPhase3(cn, in, log);
    if (!p3.ok) return fail(3, p3);
    cn.errors().clear();
    // A failed commit is also rolled back, so the connection is not left inside the transaction.
    // It is reported as phase 0.
    if (!cn.commitTrans()) {
        PhaseResult c;
        c.finalRun = true;
        c.error = errorOf(cn);
        return fail(0, c);
    }
    r.ok = true;
    r.workCount = p2.count;
    r.sqlCount = p3.count;
    return r;
}

} // namespace compare
