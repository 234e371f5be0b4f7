/*
 * Builds the SQL and the messages for the analysis data of a comparison: the query that pairs a
 * base row with its TO-BE run, the statements that store the result, the list query over the
 * stored rows, the flag update and the plan-hash filter statements. No function executes anything;
 * the caller gets plain strings or a SqlText. A SqlText grows two texts in step, one with ?
 * placeholders to execute and one with literals to show, and its value list must stay in
 * placeholder order. The query from mkDataQuery goes into mkDataStatements, where the INSERT
 * matches its columns by position alone, so the select order and the insert column list have to
 * change together.
 */
#include "compare/AnalysisData.h"

#include "app/mdProc.h"
#include "db/Recordset.h"
#include "repository/RepRoutines.h"
#include "repository/RepSchema.h"

#include <QHash>
#include <QRegularExpression>

namespace compare {

namespace {
const QString CRLF = QStringLiteral("\r\n");
// Pick that means no restriction: a condition whose pick equals this text is left out of the SQL
// altogether.
const QString ALL = QStringLiteral("[ALL]");

// An operator can't be a bound value, so it is concatenated into the statement. Anything outside
// the three, such as ">=" or an empty string, becomes ">".
QString snapOp(const QString& op)
{
    // Only the operators of the list reach the text.
    for (const char* o : {">", "=", "<"})
        if (op == QLatin1String(o)) return op;
    return QStringLiteral(">");
}
} // namespace

// ---- SqlText

SqlText& SqlText::raw(const QString& t)
{
    // The fragment enters both texts unescaped. A placeholder written here by hand would have no
    // entry in values and would shift the ones after it, so values have to go through val or num.
    run += t;
    shown += t;
    return *this;
}

// Keeps three things in step: raw("A = ").val("x") leaves "A = ?" in run, the literal made by
// repo::lit in shown, and "x" as the next entry of values.
SqlText& SqlText::val(const QString& v)
{
    run += QLatin1Char('?');
    shown += repo::lit(v);
    values << v;
    return *this;
}

// Differs from val only in the shown text: 123 and -4.5 appear bare, while an empty string, ".5"
// or "1e5" goes through repo::lit. The bound value stays text either way.
SqlText& SqlText::num(const QString& v)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    run += QLatin1Char('?');
    shown += number.match(v).hasMatch() ? v : repo::lit(v);
    values << v;
    return *this;
}

// Appending texts and values at the same end keeps each placeholder of the other statement lined
// up with its value.
SqlText& SqlText::add(const SqlText& o)
{
    run += o.run;
    shown += o.shown;
    values += o.values;
    return *this;
}

// The parameters carry no names and follow the order of values, so they bind by position. Those
// added by num are text too, which leaves the number conversion to the database.
db::Params SqlText::params() const
{
    db::Params p;
    for (const QString& v : values) p.append(db::Param{QString(), db::ParamType::Text, v, 0});
    return p;
}

// ---- make-data query

namespace {

// Takes the part before '::' of a combined value. For 'AB12::XY', INSTR gives 5 and SUBSTR(1, 4)
// returns 'AB12'. Without the separator, or with NULL, DECODE falls to its default and appends
// '_BF' or '_AF'; two such values end differently, so they can't compare as equal.
QString hashExpr(const char* side)
{
    const QString raw = QLatin1String(side) + QStringLiteral("_PLAN_HASH");
    const QString tag = QLatin1String(side) == QLatin1String("BF") ? QStringLiteral("'_BF'") : QStringLiteral("'_AF'");
    return QStringLiteral("DECODE(SIGN(INSTR(%1, '::')),1,TO_CHAR(SUBSTR(%1, 1, INSTR(%1, '::')-1)), %1||%2)").arg(raw, tag);
}

// Counterpart of hashExpr for the part after '::'. For 'AB12::XY' the start is 5 + 2 = 7, which
// gives 'XY'; the length argument is larger than the rest and simply takes all of it. Without the
// separator the whole value comes back with the side's suffix, so a leading NO_PLAN stays
// recognisable to the last filter of mkDataQuery.
QString planExpr(const char* side)
{
    const QString raw = QLatin1String(side) + QStringLiteral("_PLAN_HASH");
    const QString tag = QLatin1String(side) == QLatin1String("BF") ? QStringLiteral("'_BF'") : QStringLiteral("'_AF'");
    return QStringLiteral("DECODE(SIGN(INSTR(%1, '::')),1,SUBSTR(%1, INSTR(%1, '::')+2, LENGTH(%1)), %1||%2)").arg(raw, tag);
}

// A value that isn't null gets the marker and a carriage return in front; a null one yields '',
// which Oracle treats as null.
QString oldText(const char* col)
{
    return QStringLiteral("NVL2(%1, '/* [OLD] */'||CHR(13)||%1, '')").arg(QLatin1String(col));
}

// Values the pairing select computes, by analysis column name (the "@CALL" ones come from the function
// lines and scalar subqueries further down).
QHash<QString, QString> pairingValues(bool asis)
{
    // Columns with an empty or "@CALL" pairing get no entry, and mkDataQuery skips a column
    // without an entry when it writes the pairing select.
    QHash<QString, QString> v;
    for (const AnalysisColumn& c : analysisColumns()) {
        const QString p = QLatin1String(c.pairing);
        const QString name = QLatin1String(c.name);
        if (p.isEmpty() || p == QLatin1String("@CALL")) continue;
        // The tag decides what depends on the base: "@BASE" switches the source column, while
        // "@OLD" and a leading '?' give a value for an ASIS base only and '' for a TO-BE one.
        // "?T1.X" thus becomes T1.X or ''. An untagged text is used as it is for both.
        if (p == QLatin1String("@BASE")) v.insert(name, asis ? QStringLiteral("T1.SQL_ID") : QStringLiteral("T1.BF_SQL_ID"));
        else if (p == QLatin1String("@OLD")) v.insert(name, asis ? oldText(c.name) : QStringLiteral("''"));
        else if (p.startsWith(QLatin1Char('?'))) v.insert(name, asis ? p.mid(1) : QStringLiteral("''"));
        else v.insert(name, p);
    }
    return v;
}

// Values the column select computes, by analysis column name.
QHash<QString, QString> columnValues()
{
    // A column without an entry here is passed through by name, so the pairing select must deliver
    // it under that name.
    QHash<QString, QString> v;
    // Only the hash parts are compared: '12::A' against '12::B' gives '='.
    v.insert(QStringLiteral("PLAN_COMP"), QStringLiteral("DECODE(") + hashExpr("BF") + QStringLiteral(", ") + hashExpr("AF")
                                               + QStringLiteral(", '=', '<>')"));
    // AF_PLAN_STAT is packed by mkDataQuery as elapsed:disk/buffers. With '1500:20/300' the colon
    // is at 5, so the first four characters give 1500, and the buffers start after the slash at 8,
    // giving 300. With no measured plan rows the text is ':/' and the three numbers come out null.
    v.insert(QStringLiteral("AF_ELAP_TM_PLAN"), QStringLiteral("TO_NUMBER(SUBSTR(AF_PLAN_STAT, 1, INSTR(AF_PLAN_STAT, ':')-1))"));
    v.insert(QStringLiteral("AF_BUFF_GET_PLAN"),
             QStringLiteral("TO_NUMBER(TRIM(SUBSTR(AF_PLAN_STAT, INSTR(AF_PLAN_STAT, '/')+1, LENGTH(AF_PLAN_STAT))))"));
    // The middle number needs two cuts: '1500:20/300' is first shortened to '1500:20', then read
    // from behind the colon, which gives 20.
    v.insert(QStringLiteral("AF_DISK_RD_PLAN"),
             QStringLiteral("TO_NUMBER(SUBSTR(SUBSTR(AF_PLAN_STAT, 1, INSTR(AF_PLAN_STAT, '/')-1), INSTR(SUBSTR(AF_PLAN_STAT, 1, "
                            "INSTR(AF_PLAN_STAT, '/')-1), ':')+1, LENGTH(SUBSTR(AF_PLAN_STAT, 1, INSTR(AF_PLAN_STAT, '/')-1))))"));
    // Hash and plan text both come from the one combined column of the pairing select.
    // BF_PLAN_HASH inside these expressions means that inner column, not the alias of the same
    // name, because Oracle doesn't resolve aliases within the select list that defines them.
    v.insert(QStringLiteral("BF_PLAN_HASH"), hashExpr("BF"));
    v.insert(QStringLiteral("AF_PLAN_HASH"), hashExpr("AF"));
    v.insert(QStringLiteral("BF_PLAN"), planExpr("BF"));
    v.insert(QStringLiteral("AF_PLAN"), planExpr("AF"));
    // Start values of columns that have no source yet when a row is created: check flags begin at
    // 'N', tuning and apply fields empty, and two stamps take the current time. The CASTs give the
    // empty values a definite type and length.
    const struct { const char* name; const char* expr; } fixed[] = {
        {"PLAN_CHECK", "CAST('N' AS VARCHAR2(10))"}, {"SAME_PLAN", "CAST('N' AS VARCHAR2(10))"},
        {"TUNE_CHECK", "CAST('N' AS VARCHAR2(10))"}, {"EDIT_TRACE", "CAST('' AS VARCHAR2(1000))"},
        {"TUNE_SQLID", "CAST('' AS VARCHAR2(20))"}, {"TUNE_PHV", "CAST('' AS NUMBER)"}, {"TUNE_EXECS", "CAST('' AS NUMBER)"},
        {"TUNE_PLAN", "EMPTY_CLOB()"}, {"EXECUTIONS_T2", "CAST('' AS NUMBER)"}, {"ELAP_TIME_T2", "CAST('' AS NUMBER)"},
        {"CPU_TIME_T2", "CAST('' AS NUMBER)"}, {"BUFF_GETS_T2", "CAST('' AS NUMBER)"}, {"DISK_READS_T2", "CAST('' AS NUMBER)"},
        {"OTHER_XML_T2", "EMPTY_CLOB()"}, {"TUNER", "CAST('' AS VARCHAR2(100))"}, {"TUNE_DESC", "EMPTY_CLOB()"},
        {"TUNE_STATUS", "CAST('' AS VARCHAR2(100))"}, {"TUNE_DT", "TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS')"},
        {"TUNE_FILE", "CAST('' AS VARCHAR2(1000))"}, {"WEB_URL", "CAST('' AS VARCHAR2(1000))"},
        {"APPLIER", "CAST('' AS VARCHAR2(100))"}, {"APPLY_TYPE", "CAST('' AS VARCHAR2(45))"},
        {"APPLY_DEPT", "CAST('' AS VARCHAR2(100))"}, {"APPLY_DT", "CAST('' AS VARCHAR2(30))"}, {"APPLY_DESC", "EMPTY_CLOB()"},
        {"CLOSE_TYPE", "CAST('' AS VARCHAR2(45))"}, {"CLOSE_DT", "CAST('' AS DATE)"}, {"HISTORY", "CAST('' AS VARCHAR2(2000))"},
        {"CREATED", "TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS')"}, {"SUBMIT_TYPE", "CAST('' AS VARCHAR2(45))"},
        {"TUNE_SQL_HTML", "EMPTY_CLOB()"}};
    for (const auto& f : fixed) v.insert(QLatin1String(f.name), QLatin1String(f.expr));
    return v;
}

// Numbers the runs of each project, task, execution, base SQL, base plan and base user from the
// newest SNAP_DT down. The caller's RN = 1 condition then keeps one run for each such key; with
// "[ALL]" picked for the execution, each execution still has its own first row.
void rankedSubquery(SqlText& s, const MkDataInput& in, const char* alias, bool base)
{
    const QString a = QLatin1String(alias);
    const QString O = in.owner;
    s.raw(QStringLiteral("(SELECT ") + a + QStringLiteral(".*, ROW_NUMBER() OVER (PARTITION BY PRJ_NM, TASK_NM, EXEC_NM, BF_SQL_ID, "
                                                          "BF_PLAN_HASH_VALUE, BF_DBUSER ORDER BY SNAP_DT DESC) RN ") + CRLF);
    s.raw(QStringLiteral("      FROM ") + O + QLatin1Char('.') + in.sqlRunTab + QLatin1Char(' ') + a + QLatin1Char(' ') + CRLF);
    s.raw(QStringLiteral("      WHERE 1 = 1 ") + CRLF);
    if (in.usePrj) {
        if (in.prj != ALL) s.raw(QStringLiteral("        AND ") + a + QStringLiteral(".PRJ_NM(+) = ")).val(in.prj).raw(CRLF);
        if (base) {
            if (in.taskR != ALL) s.raw(QStringLiteral("        AND T1.TASK_NM = ")).val(in.taskR).raw(CRLF);
            s.raw(QStringLiteral("        AND T1.TASK_GB = 'TOBE'") + CRLF);
            if (in.execR != ALL) s.raw(QStringLiteral("        AND T1.EXEC_NM = ")).val(in.execR).raw(CRLF);
        } else {
            if (in.taskT != ALL) s.raw(QStringLiteral("        AND T2.TASK_NM(+) = ")).val(in.taskT).raw(CRLF);
            s.raw(QStringLiteral("        AND T2.TASK_GB(+) = 'TOBE'") + CRLF);
            if (in.execT != ALL) s.raw(QStringLiteral("        AND T2.EXEC_NM(+) = ")).val(in.execT).raw(CRLF);
        }
    }
    // As base the subquery is followed by T2 in the FROM list and needs the comma; T2 closes the
    // list.
    s.raw(QStringLiteral("       ) ") + a + (base ? QStringLiteral(", ") : QStringLiteral(" ")) + CRLF);
}

} // namespace

SqlText mkDataQuery(const MkDataInput& in)
{
    // Any kind other than "TO-BE", an empty one included, is handled as an ASIS base.
    const bool asis = in.baseKind != QLatin1String("TO-BE");
    const QString O = in.owner;
    const QHash<QString, QString> pairing = pairingValues(asis);
    const QHash<QString, QString> computed = columnValues();

    SqlText s;
    // Three selects are nested: the innermost pairs T1 with T2 and calls the hash functions, the
    // middle one splits and computes columns from those results, and this outer one filters on the
    // computed names, which a WHERE at the middle level couldn't refer to.
    s.raw(QStringLiteral("SELECT * FROM (") + CRLF);
    s.raw(QStringLiteral("SELECT  /*+ parallel(") + in.degree + QStringLiteral(") */ ") + CRLF);

    // The column select: the analysis columns in table order
    const auto& cols = analysisColumns();
    // The order must equal that of insertColumnLines, because INSERT ... SELECT assigns by
    // position and ignores the names given here.
    for (size_t i = 0; i < cols.size(); ++i) {
        const QString name = QLatin1String(cols[i].name);
        const bool last = i + 1 == cols.size();
        // Two target columns are written at once: AF_EXPLAN_HASH lands in the position of
        // BF_EXPLAN_HASH. This relies on that column following directly in analysisColumns, and on
        // the pair not being last, since its text ends in a comma. Without the explain comparison
        // the pairing select has neither column, so '' keeps both positions filled.
        if (name == QLatin1String("BF_PLAN_HASH2")) {
            s.raw(in.useCmpEPlan ? QStringLiteral("    BF_PLAN_HASH2, AF_EXPLAN_HASH,") : QStringLiteral("    '' BF_PLAN_HASH2, '' AF_EXPLAN_HASH,"));
            s.raw(CRLF);
            ++i;   // BF_EXPLAN_HASH goes with it
            continue;
        }
        QString item = computed.contains(name) ? computed.value(name) + QLatin1Char(' ') + name : name;
        s.raw(QStringLiteral("    ") + item + (last ? QString() : QStringLiteral(",")) + CRLF);
    }

    // The pairing select
    s.raw(QStringLiteral("FROM (") + CRLF);
    s.raw(QStringLiteral("SELECT  ") + CRLF);
    // Each line may end in a comma because further expressions always follow. Columns missing here
    // come from the calls and subqueries below or from columnValues.
    for (const auto& c : cols) {
        const QString name = QLatin1String(c.name);
        if (!pairing.contains(name)) continue;
        s.raw(QStringLiteral("    ") + pairing.value(name) + QLatin1Char(' ') + name + QLatin1Char(',') + CRLF);
    }
    // Not stored in the table; it is carried along so that the middle select can filter an ASIS
    // base on it. For a TO-BE base '' keeps the name defined.
    s.raw(QStringLiteral("    ") + (asis ? QStringLiteral("T1.TOBE_EXEC_RST") : QStringLiteral("''")) + QStringLiteral(" TOBE_EXEC_RST,") + CRLF);
    s.raw(QStringLiteral("    ") + repo::sqlHashCall(O, QStringLiteral("T1.SQL_FULLTEXT")) + QStringLiteral(" BF_SQL_HASH,") + CRLF);

    // Writes the combined hash and plan column of one side. T2 is also given the capture id of its
    // T1 row, while T1 passes ''. The T2 call takes no comma since each later expression brings
    // its own in front.
    auto planHash = [&](const char* side, const QString& alias, bool comma) {
        repo::PlanHashArgs a;
        a.taskGb = QLatin1String(side) + QStringLiteral(".TASK_GB");
        a.captureId = QLatin1String(side) + QStringLiteral(".CAPTURE_ID");
        a.asisCaptureId = QLatin1String(side) == QLatin1String("T2") ? QStringLiteral("T1.CAPTURE_ID") : QStringLiteral("''");
        a.repOwner = repo::lit(O);
        a.form = QStringLiteral("'HASH_PLAN'");
        // The control character only marks where the filter name belongs. The finished call is
        // split there and a bound value put in between: F(a,\x01,b) becomes F(a,?,b). This needs
        // planHashCall to copy the argument unchanged and once.
        a.filterNm = QStringLiteral("\x01");
        const QString call = repo::planHashCall(O, a);
        const int at = int(call.indexOf(QLatin1Char('\x01')));
        s.raw(QStringLiteral("    ") + call.left(at)).val(in.filter).raw(call.mid(at + 1) + QLatin1Char(' ') + alias
                                                                                + (comma ? QStringLiteral(",") : QString()) + CRLF);
    };
    planHash("T1", QStringLiteral("BF_PLAN_HASH"), true);
    planHash("T2", QStringLiteral("AF_PLAN_HASH"), false);
    // These two columns exist only when the explain comparison is on, matching the choice made in
    // the column select. The hash is taken with an empty filter name, unlike the pair above.
    if (in.useCmpEPlan) {
        repo::PlanHashArgs a;
        a.filterNm = QStringLiteral("''");
        a.taskGb = QStringLiteral("T1.TASK_GB");
        a.captureId = QStringLiteral("T1.CAPTURE_ID");
        a.repOwner = repo::lit(O);
        a.flag = QStringLiteral("'Y'");
        a.form = QStringLiteral("'HASH'");
        s.raw(QStringLiteral("    ,CAST(") + repo::planHashCall(O, a) + QStringLiteral(" AS VARCHAR2(1000)) BF_PLAN_HASH2") + CRLF);
        s.raw(QStringLiteral("    ,") + repo::explainHashExpr(O, QStringLiteral("T1"), in.expPlanTab) + QStringLiteral(" AF_EXPLAN_HASH") + CRLF);
    }
    const QString plan = O + QLatin1Char('.') + QLatin1String(repo::tab::SqlPlan);
    // Both lookups use the keys of T1; the TOBE one is also tied to the EXEC_ID of the run, or
    // that of T1 when no run was joined. ROWNUM <= 1 is needed because a scalar subquery that
    // returns two rows raises an error, and NVL supplies 'NO_PLAN' when none is found.
    for (const char* side : {"ASIS", "TOBE"}) {
        const bool tobe = QLatin1String(side) == QLatin1String("TOBE");
        s.raw(QStringLiteral("    , NVL((SELECT PLAN_GB ") + CRLF);
        s.raw(QStringLiteral("       FROM ") + plan + QStringLiteral(" SP ") + CRLF);
        s.raw(QStringLiteral("      WHERE 1 = 1 ") + CRLF);
        s.raw(QStringLiteral("        AND SP.PRJ_NM = T1.PRJ_NM AND SP.DBUSER = T1.DBUSER AND SP.SQL_ID = T1.SQL_ID AND "
                             "SP.PLAN_HASH_VALUE = T1.PLAN_HASH_VALUE AND SP.CHILD_NUMBER = T1.CNO ") + CRLF);
        if (tobe) s.raw(QStringLiteral("        AND SP.EXEC_ID = NVL(T2.EXEC_ID, T1.EXEC_ID)  ") + CRLF);
        s.raw(QStringLiteral("        AND TASK_GB = '") + QLatin1String(side) + QStringLiteral("' AND ROWNUM <= 1 ") + CRLF);
        s.raw(QStringLiteral("        ),'NO_PLAN') ") + (tobe ? QStringLiteral("AF_PLAN_GB ") : QStringLiteral("BF_PLAN_GB ")) + CRLF);
    }
    // Packs three figures into one text so that a single subquery serves three columns;
    // columnValues takes it apart again, so the ':' and '/' must agree with it. MAX makes the
    // subquery return exactly one row, and NVL keeps a missing current-mode count from turning the
    // buffer sum into null.
    s.raw(QStringLiteral("     , (SELECT MAX(LAST_ELAPSED_TIME)||':'||MAX(LAST_DISK_READS)||'/'||TO_CHAR(MAX(LAST_CR_BUFFER_GETS)"
                         "+NVL(MAX(LAST_CU_BUFFER_GETS),0)) ") + CRLF);
    s.raw(QStringLiteral("       FROM ") + plan + QStringLiteral(" SP ") + CRLF);
    s.raw(QStringLiteral("      WHERE 1 = 1 ") + CRLF);
    s.raw(QStringLiteral("         AND SP.EXEC_ID = NVL(T2.EXEC_ID, T1.EXEC_ID)") + CRLF);
    s.raw(QStringLiteral("         AND SP.LAST_CR_BUFFER_GETS IS NOT NULL ") + CRLF);
    s.raw(QStringLiteral("         AND SP.TASK_GB = 'TOBE' ") + CRLF);
    s.raw(QStringLiteral("         AND SP.ID <= 1") + CRLF);
    s.raw(QStringLiteral("         ) AF_PLAN_STAT ") + CRLF);

    // FROM
    if (asis) {
        s.raw(QStringLiteral("FROM ") + O + QLatin1Char('.') + in.sqlTab + QStringLiteral(" T1, ") + CRLF);
    } else {
        s.raw(QStringLiteral("FROM "));
        rankedSubquery(s, in, "T1", true);
    }
    s.raw(QStringLiteral("     "));
    rankedSubquery(s, in, "T2", false);

    // WHERE
    s.raw(QStringLiteral("WHERE 1 = 1 ") + CRLF);
    // Conditions on T2 carry (+) so that a T1 row without a matching run survives with empty T2
    // columns; a plain condition there would turn the outer join into an inner one.
    if (in.usePrj) {
        auto cond = [&](const QString& v, const char* head) {
            if (v != ALL) s.raw(QLatin1String(head)).val(v).raw(CRLF);
        };
        cond(in.prj, "  AND T1.PRJ_NM = ");
        cond(in.taskR, "  AND T1.TASK_NM = ");
        s.raw(QStringLiteral("   AND T1.TASK_GB = '") + (asis ? QStringLiteral("ASIS") : QStringLiteral("TOBE")) + QStringLiteral("'") + CRLF);
        cond(in.execR, "  AND T1.EXEC_NM = ");
        cond(in.srcR, "  AND T1.SRC_GB = ");
        cond(in.prj, "  AND T2.PRJ_NM(+) = ");
        cond(in.taskT, "  AND T2.TASK_NM(+) = ");
        s.raw(QStringLiteral("  AND T2.TASK_GB(+) = 'TOBE' ") + CRLF);
        cond(in.execT, "  AND T2.EXEC_NM(+) = ");
        cond(in.srcT, "  AND T2.SRC_GB(+) = ");
    }
    // The snapshot limits apply even when usePrj is off.
    if (in.snapR) s.raw(QStringLiteral("  AND T1.SNAP_DT ") + snapOp(in.snapOpR) + QLatin1Char(' ')).val(in.snapStampR).raw(CRLF);
    if (in.snapT) s.raw(QStringLiteral("  AND T2.SNAP_DT(+) ") + snapOp(in.snapOpT) + QLatin1Char(' ')).val(in.snapStampT).raw(CRLF);
    s.raw(QStringLiteral("  AND T1.PRJ_NM = T2.PRJ_NM(+) ") + CRLF);
    if (asis) {
        // The run table keeps the base statement in its BF_ columns, so the ASIS row's own SQL id,
        // plan hash and user are matched against those. The first condition ends in an SQL
        // comment, so the line break after it must stay or the next condition would be commented
        // out.
        for (const char* l : {"  AND T1.EXEC_ID = T2.EXEC_ID(+) -- execution_id", "  AND T1.DBUSER = T2.BF_DBUSER(+) ",
                              "  AND T1.SQL_ID = T2.BF_SQL_ID(+) ", "  AND T1.PLAN_HASH_VALUE = T2.BF_PLAN_HASH_VALUE(+) ",
                              "  AND T2.RN(+) = 1 ", "  AND T1.TOBE_EXEC_RST IS NOT NULL "})
            s.raw(QLatin1String(l) + CRLF);
    } else {
        // Both sides are runs here, so they meet on the base statement they share. T1 is ranked as
        // well, hence RN = 1 without (+) for it.
        for (const char* l : {"  AND T1.DBUSER = T2.DBUSER(+)", "  AND T1.BF_SQL_ID = T2.BF_SQL_ID(+) ",
                              "  AND T1.BF_PLAN_HASH_VALUE = T2.BF_PLAN_HASH_VALUE(+) ", "  AND T1.RN = 1 AND T2.RN(+) = 1"})
            s.raw(QLatin1String(l) + CRLF);
    }
    // Has no (+), so choosing a TO-BE user also drops the base rows that have no run.
    if (in.setTBUser) s.raw(QStringLiteral("  AND T2.DBUSER = ")).val(in.tbUser.trimmed().toUpper()).raw(CRLF);
    // Appended as it stands at the pairing level: it has to begin with AND, can refer to T1 and
    // T2, and adds no bound values.
    s.raw(in.innerTail);

    s.raw(QStringLiteral(") ") + CRLF);
    s.raw(QStringLiteral("WHERE 1 = 1 ") + CRLF);
    if (in.useCmpEPlan && asis)
        s.raw(QStringLiteral("  AND (TOBE_EXEC_RST = 'SUCCESS' OR (TOBE_EXEC_RST = 'ERROR' AND AF_PLAN_GB IS NOT NULL) ) ") + CRLF);
    s.raw(QStringLiteral(")") + CRLF);
    s.raw(QStringLiteral("WHERE 1 = 1 ") + CRLF);
    // A null plan text is dropped as well, because NOT LIKE on null isn't true. The outer tail
    // follows and can use the final column names.
    s.raw(QStringLiteral("  AND BF_PLAN NOT LIKE 'NO_PLAN%' AND AF_PLAN NOT LIKE 'NO_PLAN%'  ") + CRLF);
    s.raw(in.outerTail + CRLF);
    return s;
}

// The opening parenthesis is part of the first line, while mkDataStatements adds the closing one.
// A column added, removed or moved here needs the same change in analysisColumns.
QStringList insertColumnLines()
{
    return {QStringLiteral("(PRJ_NM, BF_TASK, BF_EXEC, BF_TASK_GB, AF_TASK_GB, BF_SRC, AF_TASK, AF_EXEC, AF_SRC, BF_BDT, BF_SDT, BF_UDT, AF_BDT, AF_SDT, AF_UDT,  "),
            QStringLiteral("BF_DBID, BF_DBNAME, BF_INSTNAME, AF_DBID, AF_DBNAME, AF_INSTNAME, TYPE_GB, BASE_SQL_ID, BF_SQL_ID, AF_SQL_ID, BF_PLAN_GB, AF_PLAN_GB,  "),
            QStringLiteral("BF_PHV, AF_PHV, PLAN_COMP, BF_CNO, AF_CNO, BF_DBUSER, AF_DBUSER, CMD, DO_ID, FORCE_SIGN, SQL_LEN, SQL_TEXT, REVISE_SQL, MODULE, ACTION,  "),
            QStringLiteral("BIND_DATA, REVISE_BIND, TM_STOP, BF_EXECS, AF_EXECS, BF_ELAP_TM, AF_ELAP_TM, ELAP_TM_RATIO, AF_ELAP_TM_PLAN, BF_CPU_TM, AF_CPU_TM,  "),
            QStringLiteral("CPU_TM_RATIO, BF_WAIT_TM, AF_WAIT_TM, BF_BUFF_GET, AF_BUFF_GET, BUFF_GET_RATIO, AF_BUFF_GET_PLAN, BF_DISK_RD, AF_DISK_RD, AF_DISK_RD_PLAN,  "),
            QStringLiteral("BF_ROWS, AF_ROWS, BF_HIT_RATIO, AF_HIT_RATIO, BF_ELAP_TM_TOT, AF_ELAP_TM_TOT, BF_CPU_TOT, AF_CPU_TOT, BF_BUFF_GET_TOT, AF_BUFF_GET_TOT,  "),
            QStringLiteral("BF_DISK_RD_TOT, AF_DISK_RD_TOT, BF_INTER_BYTES, AF_INTER_BYTES, BF_CELL_OFF_ELIG_BYTES, AF_CELL_OFF_ELIG_BYTES, BF_OFF_RET_BYTES,  "),
            QStringLiteral("AF_OFF_RET_BYTES, BF_SQL_HASH, BF_PLAN_HASH, AF_PLAN_HASH, BF_PLAN, AF_PLAN, BF_PLAN_HASH2, BF_EXPLAN_HASH, PLAN_CHECK, SAME_PLAN,  "),
            QStringLiteral("TUNE_CHECK, EDIT_TRACE, TUNE_SQLID, TUNE_PHV, TUNE_EXECS, TUNE_SQL, TUNE_PLAN, TUNE_BIND, EXECUTIONS_T2, ELAP_TIME_T2, CPU_TIME_T2,  "),
            QStringLiteral("BUFF_GETS_T2, DISK_READS_T2, OTHER_XML_T2, TUNER, TUNE_TYPE, TUNE_DESC, TUNE_STATUS, TUNE_DT, TUNE_FILE, WEB_URL, APPLIER, APPLY_TYPE,  "),
            QStringLiteral("APPLY_DEPT, APPLY_DT, APPLY_DESC, CLOSE_TYPE, CLOSE_DT, HISTORY, BF_CAPTURE_ID, AF_CAPTURE_ID, EXEC_ID, EXEC_TYPE, EXEC_DESC, CREATED,  "),
            QStringLiteral("SUBMIT_TYPE, TUNE_SQL_HTML ")};
}

// Prepares purge, insert and statistics for execution, plus one script with literals for reading
// or running by hand.
MkDataStatements mkDataStatements(const TableName& t, const SqlText& query)
{
    MkDataStatements m;
    const QString full = t.full();
    m.purge = QStringLiteral("DELETE FROM ") + full + CRLF;
    m.insert.raw(QStringLiteral("INSERT INTO ") + full + CRLF);
    for (const QString& l : insertColumnLines()) m.insert.raw(l + CRLF);
    m.insert.raw(QStringLiteral(")") + CRLF);
    // The insert head binds nothing, so the query's values remain first and in their own order.
    m.insert.add(query);
    // Owner and table are ordinary arguments of the procedure and can be bound, whereas in DELETE
    // and INSERT they are identifiers and must be part of the text. NO_INVALIDATE=>FALSE makes
    // cursors that depend on the table invalid at once.
    m.stats.raw(QStringLiteral("BEGIN DBMS_STATS.GATHER_TABLE_STATS(")).val(t.owner).raw(QStringLiteral(", ")).val(t.table)
        .raw(QStringLiteral(", NO_INVALIDATE=>FALSE); END;"));
    // The purge stays commented out in the script, so running it as it is only adds rows. Since
    // m.purge ends in a line break, its semicolon lands on a line of its own and needs a second
    // comment mark.
    m.script = QStringLiteral("-- ") + m.purge + QStringLiteral("--;") + CRLF + CRLF + m.insert.shown + QStringLiteral(";") + CRLF + CRLF
               + QStringLiteral("COMMIT;") + CRLF + QStringLiteral("--ROLLBACK;") + CRLF + CRLF + QStringLiteral("SELECT * FROM ") + full
               + QStringLiteral(" WHERE ROWNUM <= 10;") + CRLF + CRLF + QStringLiteral("EXECUTE DBMS_STATS.GATHER_TABLE_STATS(")
               + repo::lit(t.owner) + QStringLiteral(", ") + repo::lit(t.table) + QStringLiteral(", NO_INVALIDATE=>FALSE);") + CRLF;
    return m;
}

// A negative count means the number isn't known, and the message leaves it out; zero is still
// reported.
QString mkDataDoneText(qint64 count)
{
    if (count < 0) return QStringLiteral("분석데이터 생성 완료.");
    return QStringLiteral("분석데이터 생성 완료. (") + mdProc::f_FormatNum(QString::number(count)) + QStringLiteral(" 건 ) ");
}

// ---- compare list

SqlText listStatement(const ListInput& in)
{
    // Reads the stored rows only and computes no comparison again. Long columns are cut to
    // previews, 100 characters for SQL_TEXT and 30 for the others.
    SqlText s;
    s.raw(QStringLiteral("SELECT * FROM (") + CRLF);
    s.raw(QStringLiteral("SELECT ") + CRLF);
    // TUNE_STATUS is selected twice, the second time under another alias, because the enclosing
    // SELECT * can't handle two columns of one name.
    const char* lines[] = {
        "    PRJ_NM, BF_TASK, BF_EXEC, BF_TASK_GB, AF_TASK_GB, BF_SRC, AF_TASK, AF_EXEC, AF_SRC, BF_BDT, BF_SDT, BF_UDT,  ",
        "    AF_BDT, AF_SDT, AF_UDT, BF_DBID, BF_DBNAME, BF_INSTNAME, AF_DBID, AF_DBNAME, AF_INSTNAME, TYPE_GB, BASE_SQL_ID,  ",
        "    BF_SQL_ID, AF_SQL_ID, BF_PLAN_GB, AF_PLAN_GB, BF_PHV, AF_PHV, PLAN_COMP, ",
        "    BF_CNO, AF_CNO, BF_DBUSER, AF_DBUSER, CMD, DO_ID, FORCE_SIGN,  ",
        nullptr,   // the line with the bind data
        "    SUBSTR(REVISE_BIND,1,30) REVISE_BIND, ",
        "    TM_STOP, PLAN_CHECK, SAME_PLAN, TUNE_CHECK, EDIT_TRACE, ",
        "    TUNE_STATUS, BF_EXECS, AF_EXECS, BF_ELAP_TM, AF_ELAP_TM, ELAP_TM_RATIO, AF_ELAP_TM_PLAN, ",
        "    BF_CPU_TM, AF_CPU_TM, CPU_TM_RATIO, BF_WAIT_TM, AF_WAIT_TM, BF_BUFF_GET, AF_BUFF_GET, AF_BUFF_GET_PLAN, ",
        "    BUFF_GET_RATIO, BF_DISK_RD, AF_DISK_RD, AF_DISK_RD_PLAN, BF_ROWS, AF_ROWS, BF_HIT_RATIO, AF_HIT_RATIO, BF_ELAP_TM_TOT,  ",
        "    AF_ELAP_TM_TOT, BF_CPU_TOT, AF_CPU_TOT, BF_BUFF_GET_TOT, AF_BUFF_GET_TOT, BF_DISK_RD_TOT, AF_DISK_RD_TOT,  ",
        "    BF_INTER_BYTES, AF_INTER_BYTES, BF_CELL_OFF_ELIG_BYTES, AF_CELL_OFF_ELIG_BYTES, BF_OFF_RET_BYTES, AF_OFF_RET_BYTES,  ",
        "    BF_SQL_HASH, --AF_SQL_HASH,",
        "    BF_PLAN_HASH, AF_PLAN_HASH, SUBSTR(BF_PLAN,1,30) BF_PLAN, SUBSTR(AF_PLAN,1,30) AF_PLAN,",
        "    TUNE_SQLID, TUNE_PHV, TUNE_EXECS, SUBSTR(TUNE_SQL,1,30) TUNE_SQL, SUBSTR(TUNE_PLAN,1,30) TUNE_PLAN, SUBSTR(TUNE_BIND,1,30) TUNE_BIND, ",
        "    EXECUTIONS_T2, ELAP_TIME_T2, CPU_TIME_T2, BUFF_GETS_T2, DISK_READS_T2, SUBSTR(OTHER_XML_T2,1,30) OTHER_XML_T2, ",
        "    TUNE_STATUS TUNE_STATUS2, TUNER, TUNE_TYPE, SUBSTR(TUNE_DESC,1,30) TUNE_DESC, TUNE_DT, TUNE_FILE, WEB_URL, ",
        "    APPLIER, APPLY_DEPT, APPLY_DT, SUBSTR(APPLY_DESC,1,30) APPLY_DESC, ",
        "    BF_CAPTURE_ID, AF_CAPTURE_ID, EXEC_ID, EXEC_DESC, CREATED "};
    // The null entry marks the one line that depends on the input, the function that turns
    // BIND_DATA into text. Some lines end in an SQL comment, so each must keep its own line break.
    for (const char* l : lines) {
        if (!l)
            s.raw(QStringLiteral("    EXEC_TYPE, SQL_LEN, SUBSTR(SQL_TEXT,1,100) SQL_TEXT, SUBSTR(REVISE_SQL,1,30) REVISE_SQL, MODULE, ACTION, ")
                  + in.hexFunction + QStringLiteral("(BIND_DATA) BIND_DATA, --BIND_TEXT, ") + CRLF);
        else
            s.raw(QLatin1String(l) + CRLF);
    }
    s.raw(QStringLiteral("FROM ") + in.table.full() + QStringLiteral(" T") + CRLF);
    s.raw(QStringLiteral("WHERE 1 = 1") + CRLF);
    if (in.usePrj) {
        // The displayed pick decides whether a condition is written, while its separate value is
        // what gets bound; the two may differ.
        const struct { const ListPick* p; const char* head; } conds[] = {
            {&in.prj, "  AND T.PRJ_NM = "},   {&in.taskR, "  AND T.BF_TASK = "}, {&in.execR, "  AND T.BF_EXEC = "},
            {&in.srcR, "  AND T.BF_SRC = "},  {&in.taskT, "  AND T.AF_TASK = "}, {&in.execT, "  AND T.AF_EXEC = "},
            {&in.srcT, "  AND T.AF_SRC = "}};
        for (const auto& c : conds)
            if (c.p->shown != ALL) s.raw(QLatin1String(c.head)).val(c.p->value).raw(CRLF);
    }
    if (in.snapR) s.raw(QStringLiteral("  AND T.BF_SDT ") + snapOp(in.snapOpR) + QLatin1Char(' ')).val(in.snapStampR).raw(CRLF);
    if (in.snapT) s.raw(QStringLiteral("  AND T.AF_SDT ") + snapOp(in.snapOpT) + QLatin1Char(' ')).val(in.snapStampT).raw(CRLF);
    s.raw(in.innerTail);
    // The line breaks before the parenthesis keep it active even if the inner tail ends in an SQL
    // comment. The outer tail sees the selected names, such as TUNE_STATUS2, but not the alias T.
    s.raw(CRLF + CRLF + QStringLiteral(")") + CRLF + QStringLiteral("WHERE 1 = 1 ") + CRLF + in.outerTail);
    return s;
}

// The margin jumps after eight rows: 8 gives 9, while 9 gives 12.
int listGridRows(int n) { return n <= 8 ? n + 1 : n + 3; }

QString listDoneText(qint64 n)
{
    return QStringLiteral("총 ") + QString::number(n) + QStringLiteral("건의 대상 SQL 목록 불러오기를 마쳤습니다.");
}

// ---- flags

SqlText flagUpdate(const TableName& t, const QString& planCheck, const QString& samePlan, const QString& tuneCheck,
                   const std::function<QString(const QString&)>& rowValue)
{
    // The row has no id of its own here, so it is addressed by 21 column values that the caller
    // supplies through rowValue. Rows that agree in all of them are updated together.
    SqlText s;
    s.raw(QStringLiteral("UPDATE ") + t.full() + CRLF);
    s.raw(QStringLiteral("SET  ") + CRLF);
    s.raw(QStringLiteral("   PLAN_CHECK = ")).val(planCheck).raw(QStringLiteral(", ") + CRLF);
    s.raw(QStringLiteral("   SAME_PLAN = ")).val(samePlan).raw(QStringLiteral(", ") + CRLF);
    s.raw(QStringLiteral("   TUNE_CHECK = ")).val(tuneCheck).raw(QStringLiteral(" ") + CRLF);
    s.raw(QStringLiteral("WHERE 1 = 1 ") + CRLF);
    // Writes one key condition. An empty value becomes IS NULL, as "= NULL" would never match: an
    // empty AF_TASK gives "AND AF_TASK IS NULL". The number flag changes only how the value looks
    // in the shown text.
    auto key = [&](const char* name, const QString& tail, bool number) {
        QString v = rowValue(QLatin1String(name));
        // The mark is display text for a row without a run, not a stored value, so it has to be
        // matched as null.
        if (v == QLatin1String(NoRunMark)) v.clear();
        s.raw(QStringLiteral("  AND ") + QLatin1String(name));
        if (v.isEmpty()) s.raw(QStringLiteral(" IS NULL"));
        else if (number) s.raw(QStringLiteral(" = ")).num(v);
        else s.raw(QStringLiteral(" = ")).val(v);
        s.raw(tail + CRLF);
    };
    const QString sp = QStringLiteral(" ");
    for (const char* n : {"PRJ_NM", "BF_TASK", "BF_EXEC", "BF_TASK_GB", "BF_SRC", "AF_TASK", "AF_EXEC", "AF_TASK_GB", "AF_SRC"})
        key(n, sp, false);
    s.raw(QStringLiteral("   ") + CRLF);
    for (const char* n : {"BF_SDT", "BF_DBNAME", "BF_INSTNAME", "AF_SDT", "AF_DBNAME", "AF_INSTNAME"}) key(n, sp, false);
    s.raw(QStringLiteral("   ") + CRLF);
    key("BF_SQL_ID", {}, false);
    key("AF_SQL_ID", {}, false);
    key("BF_PHV", {}, true);
    key("AF_PHV", {}, true);
    key("BF_DBUSER", {}, false);
    key("AF_DBUSER", {}, false);
    return s;
}

// Only the first character counts, and case matters: "Y (1)" gives Y, while "y" and an empty cell
// give N.
QString flagValue(const QString& cellText)
{
    return cellText.startsWith(QLatin1Char('Y')) ? QStringLiteral("Y") : QStringLiteral("N");
}

// The tune flag wins over the plan flag. With tune "Y" the status chooses the colour: empty gives
// 0xC0C0FF, anything else 0xE0FFE0. The status has no effect while the tune flag is off.
quint32 flagRuleA(const QString& tuneCheck, const QString& tuneStatus, const QString& planCheck, quint32 buttonFace)
{
    if (tuneCheck.startsWith(QLatin1Char('Y'))) return tuneStatus.isEmpty() ? 0xC0C0FF : 0xE0FFE0;
    if (planCheck.startsWith(QLatin1Char('Y'))) return 0xC0FFFF;
    return buttonFace;
}

// Order and test differ from flagRuleA: the plan flag comes first and keeps the current colour,
// and the flags must be exactly "Y", not just start with it. A status that isn't empty gives
// 0xE0FFE0 even when the tune flag is off.
quint32 flagRuleB(const QString& tuneCheck, const QString& tuneStatus, const QString& planCheck, quint32 current,
                  quint32 buttonFace)
{
    if (planCheck == QLatin1String("Y")) return current;
    if (tuneCheck == QLatin1String("Y")) return tuneStatus.isEmpty() ? 0xC0C0FF : 0xE0FFE0;
    return tuneStatus.isEmpty() ? buttonFace : 0xE0FFE0;
}

// ---- plan-hash filters

QString filterTable(const QString& owner) { return owner + QLatin1Char('.') + QLatin1String(repo::tab::HashFilter); }

// Names that differ only in case appear as one entry, in upper case, which is the form filterLoad
// and filterDelete compare with.
QString filterNamesSql(const QString& owner)
{
    return QStringLiteral("SELECT DISTINCT UPPER(FILTER_NM) FROM ") + filterTable(owner) + QStringLiteral(" ORDER BY 1");
}

// Only the column side is upper-cased, so the name must arrive in upper case; "abc" would find
// nothing even if it is stored that way.
SqlText filterLoad(const QString& owner, const QString& name)
{
    SqlText s;
    s.raw(QStringLiteral("SELECT UPPER(FILTER_NM) FILTER_NM, TASK_GB, FILTER_GB, STR1, STR2, CREATED, CMT FROM ") + filterTable(owner)
          + QStringLiteral(" WHERE UPPER(FILTER_NM) = "))
        .val(name)
        .raw(QStringLiteral(" ORDER BY FILTER_NM, TASK_GB, FILTER_GB, CREATED DESC"));
    return s;
}

// Removes every row of the filter, whatever the case of its stored name. Like filterLoad, it
// expects the name in upper case.
SqlText filterDelete(const QString& owner, const QString& name)
{
    SqlText s;
    s.raw(QStringLiteral("DELETE FROM ") + filterTable(owner) + QStringLiteral(" WHERE UPPER(FILTER_NM) = ")).val(name);
    return s;
}

// The cells must follow the column list, from FILTER_NM to CMT; they are matched by position only.
SqlText filterInsert(const QString& owner, const QStringList& cells)
{
    SqlText s;
    s.raw(QStringLiteral("INSERT INTO ") + filterTable(owner) + QStringLiteral("(FILTER_NM, TASK_GB, FILTER_GB, STR1, STR2, CREATED, CMT) ")
          + CRLF + QStringLiteral("VALUES ("));
    // QStringList::value returns an empty string past the end, so a short list still yields seven
    // values and the statement stays complete.
    for (int i = 0; i < 7; ++i) {
        if (i > 0) s.raw(i == 5 ? QStringLiteral(",") : QStringLiteral(", "));
        s.val(cells.value(i));
    }
    s.raw(QStringLiteral(" )"));
    return s;
}

QString filterExportSql(const QString& owner)
{
    return QStringLiteral("SELECT * FROM ") + filterTable(owner) + QStringLiteral(" ORDER BY 1, 2, 3, 4 ");
}

// Writes one insert for each record, without a column list, so the fields must be in table order,
// as the SELECT * of filterExportSql delivers them. With no records only the commented commit line
// remains.
QString filterExportScript(const QString& owner, const db::Recordset& rs)
{
    QString out;
    const int n = rs.fieldCount();
    for (qsizetype r = 0; r < rs.recordCount(); ++r) {
        out += QStringLiteral("insert into  ") + filterTable(owner) + QStringLiteral(" values(");
        // Stops one short of the last field: its stored value isn't exported, and the line below
        // writes a time stamp expression that is evaluated when the script runs.
        for (int c = 0; c + 1 < n; ++c) out += repo::lit(rs.cell(r, c)) + QStringLiteral(", ");
        out += QStringLiteral("TO_CHAR(SYSDATE, 'YYMMDD-HH24MISS')); ") + CRLF;
    }
    out += CRLF + QStringLiteral("-- commit; ") + CRLF;
    return out;
}

// An empty result means the input is accepted. Otherwise focus, which may be null, receives the
// name of the field to correct. The first text is required in both modes; '%' is refused only in
// the replacement text, so "A" with "B%" points to txtFt2 when replace is set and passes when it
// isn't. An empty replacement is allowed.
QString filterItemCheck(bool replace, const QString& str1, const QString& str2, QString* focus)
{
    const QString q = QStringLiteral("\"");
    if (str1.isEmpty()) {
        if (focus) *focus = QStringLiteral("txtFt1");
        return q + (replace ? QStringLiteral("변경 전") : QStringLiteral("Not Like")) + q + QStringLiteral("값을 입력해야 합니다.");
    }
    if (replace && str2.contains(QLatin1Char('%'))) {
        if (focus) *focus = QStringLiteral("txtFt2");
        return q + QStringLiteral("변경 후") + q + QStringLiteral("값에는 ") + q + QStringLiteral("%") + q + QStringLiteral("를 사용할 수 없습니다.");
    }
    return {};
}

QString filterUnsavedQuestion(const QString& name)
{
    return QStringLiteral("현재 필터(") + name + QStringLiteral(")의 변경된 내용이 저장되지 않았습니다.") + CRLF + CRLF
           + QStringLiteral("계속하시겠습니까?");
}

// With the copy option the text explains three answers, so the dialog that shows it has to offer
// Yes, No and Cancel: add with a copy, add without one, or don't add.
QString filterAddQuestion(const QString& name, bool withCopy)
{
    QString q = QStringLiteral("새로운 필터(") + name + QStringLiteral(")를 추가하시겠습니까?");
    if (!withCopy) return q;
    return q + CRLF + QString(40, QLatin1Char('-')) + CRLF + QStringLiteral("* 현재필터 내용 복제함   : 예 (YES)") + CRLF
           + QStringLiteral("* 현재필터 내용 복제안함 : 아니오 (NO)") + CRLF + QStringLiteral("* 필터추가 취소 : 취소 (Cancel)") + CRLF;
}

} // namespace compare
