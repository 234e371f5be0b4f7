/*
 * Turns argument structures into SQL text: a PL/SQL block with named parameters for the capture
 * procedure, and single function-call expressions with positional arguments for the rest. For a
 * capture, checkCaptureArgs tests the identifiers, captureCallArgs or its Tibero form makes the
 * ordered name and value pairs, and captureCallBlock lays them out as a script. Values in those
 * pairs are finished SQL, so whatever must be a literal has passed through lit and whatever must
 * stay an expression has not. Nothing here runs a statement or keeps state.
 */
#include "repository/RepRoutines.h"
#include "repository/RepSchema.h"

#include <QStringList>

namespace repo {

QString lit(const QString& text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString runTypeText(RunType t)
{
    switch (t) {
    case RunType::CaptureSql: return QStringLiteral("CAPTURE_SQL");
    case RunType::UpdateStats: return QStringLiteral("UPDATE_STATS");
    case RunType::CaptureAndUpdate: return QStringLiteral("CAPTURE_SQL + UPDATE_STATS");
    }
    return {};
}

namespace {
QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
// Takes out blanks inside the text too, so "sqltab, bindtab" becomes "sqltab,bindtab".
QString squeezed(QString t)
{
    for (const char* c : {" ", "\t", "\r", "\n"}) t.remove(QLatin1String(c));
    return t;
}
// Decides only whether the filter is blank; it works on a copy, and captureCallArgs passes the
// original text with its line breaks.
bool hasFilter1(const CaptureCallArgs& a)
{
    QString f = a.filter1;
    return !f.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).trimmed().isEmpty();
}
}

QString captureTaskName(const QString& taskNm, bool inst)
{
    if (!inst) return taskNm;
    QString t = taskNm;
    // Removing every marker before appending one keeps repeated calls stable: "T1[i]" and
    // "T1[I][I]" both end as "T1[I]".
    return t.remove(QStringLiteral("[I]"), Qt::CaseInsensitive) + QStringLiteral("[I]");
}

QString callNumber(double v)
{
    // Up to 15 significant digits are written, and from 1e15 upwards the 'g' format switches to
    // exponent form.
    return QString::number(v, 'g', 15);
}

QString sqlIdTableName(const QString& table, const QString& owner)
{
    QString t = table;
    t = t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).trimmed();
    // A name that already has a dot keeps its own owner. A bare QXM$SQLID with owner REP becomes
    // rep.QXM$SQLID.
    if (t.isEmpty() || t.contains(QLatin1Char('.')) || owner.trimmed().isEmpty()) return t;
    return owner.trimmed().toLower() + QLatin1Char('.') + t;
}

// Checks stop at the first failure. Only the owner is required; the other names are tested when
// present, after the same trimming or squeezing that the call text applies to them.
QString checkCaptureArgs(const CaptureCallArgs& a, QString* field)
{
    auto fail = [field](const char* f, const QString& m) {
        if (field) *field = QLatin1String(f);
        return m;
    };
    if (auto m = checkIdentifier(QStringLiteral("Repository Owner"), a.owner.trimmed()); !m.isEmpty())
        return fail("owner", m);
    // The table is used only when the ID list is empty, as in sqlIdCondition, so with a list its
    // name is not tested.
    if (a.sqlIds.isEmpty()) {
        const QString t = sqlIdTableName(a.sqlIdTable, a.owner);
        if (!t.isEmpty())
            if (auto m = checkIdentifier(QStringLiteral("SQL_ID Table"), t, true); !m.isEmpty())
                return fail("sqlIdTable", m);
    }
    const QString src = squeezed(a.srcTabs);
    if (!src.isEmpty())
        for (const QString& t : src.split(QLatin1Char(',')))
            if (auto m = checkIdentifier(QStringLiteral("Source Table"), t, true); !m.isEmpty())
                return fail("srcTabs", m);
    const QString link = a.dbLink.trimmed();
    if (!link.isEmpty())
        if (auto m = checkIdentifier(QStringLiteral("DB Link"), link, true); !m.isEmpty()) return fail("dbLink", m);
    if (field) field->clear();
    return {};
}

QString sqlIdCondition(const QStringList& ids, const QString& table, const QString& owner)
{
    QStringList q;
    for (QString id : ids) {
        // Quotes are stripped before each item is quoted again, so a pasted list works with or
        // without them: "'a1', b2" gives and sql_id in ('a1','b2').
        id.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('\''));
        for (const QString& item : id.split(QLatin1Char(',')))
            if (!item.trimmed().isEmpty()) q << QLatin1Char('\'') + item.trimmed() + QLatin1Char('\'');
    }
    if (!q.isEmpty()) return QStringLiteral("and sql_id in (") + q.join(QLatin1Char(',')) + QLatin1Char(')');
    // This tests the list itself, not the items found in it. A list holding only blanks therefore
    // gives no condition at all and does not fall back to the table.
    if (ids.isEmpty()) {
        const QString t = sqlIdTableName(table, owner);
        if (!t.isEmpty()) return QStringLiteral("and sql_id in (select sql_id from ") + t + QLatin1Char(')');
    }
    return {};
}

NamedArgs captureCallArgs(const CaptureCallArgs& a)
{
    NamedArgs r;
    auto add = [&r](const char* n, const QString& v) { r.append({QLatin1String(n), v}); };
    // CaptureAndUpdate sets both flags, so that run type gets the capture parameters as well as
    // i_upd_execs.
    const bool capture = a.runType != RunType::UpdateStats;
    const bool update = a.runType != RunType::CaptureSql;
    QString taskGb = a.taskGb;
    add("i_run_type", lit(runTypeText(a.runType)));
    add("i_src_gb", lit(a.srcGb));
    add("i_prj_nm", lit(a.prjNm));
    add("i_task_nm", lit(captureTaskName(a.taskNm, a.taskWithInstId)));
    add("i_task_gb", lit(taskGb.remove(QLatin1Char('-')).trimmed()));
    add("i_exec_nm", lit(a.execNm));
    add("i_owner", lit(a.owner.trimmed()));
    add("i_src_tabs", lit(squeezed(a.srcTabs)));
    if (capture) {
        add("i_do_id", lit(a.doId));
        // There are three outcomes: a blank filter leaves the parameter out, a filled one switched
        // off passes '', and a filled one switched on passes its text as a literal.
        if (hasFilter1(a)) add("i_filter1", a.useFilter1 ? lit(a.filter1) : QStringLiteral("''"));
        // The date arguments go in without lit because they are expressions for the database to
        // evaluate; quoted, sysdate -7 would be mere text.
        if (a.srcGb == QLatin1String(dom::SrcReal)) add("i_last_act_dt", a.lastActDt);
        if (a.srcGb == QLatin1String(dom::SrcAwr)) {
            add("i_begin_dt", a.beginDt);
            add("i_end_dt", a.endDt);
        }
    }
    QString orderBy = a.orderBy;
    // This must be read before the next statement, which removes the marker from orderBy in place.
    // For "buffer_gets_per_exec" the call gets i_order_by 'buffer_gets' and i_oby_per_exec true.
    const bool perExec = a.orderPerExec || orderBy.contains(QStringLiteral("_per_exec"));
    add("i_order_by", lit(orderBy.remove(QStringLiteral("_per_exec")).trimmed()));
    add("i_odyDesc", lit(a.orderDesc.trimmed()));
    add("i_oby_per_exec", boolText(perExec));
    if (capture && a.maxRowsOn) add("i_max_rows", callNumber(a.maxRows));
    if (update) add("i_upd_execs", callNumber(a.updExecs));
    if (const QString con = sqlIdCondition(a.sqlIds, a.sqlIdTable, a.owner); !con.isEmpty())
        add("i_sqlid_con", lit(con));
    add("i_two_run", boolText(a.twoRun));
    add("i_by_dbuser", boolText(a.byDbUser));
    add("i_dup_prjinfo", boolText(a.dupPrjInfo));
    add("i_dup_iid", boolText(a.dupIid));
    if (a.useGrpSqlId >= 0 && a.useGrpSqlId <= 2) add("i_use_grp_sqlid", QString::number(a.useGrpSqlId));
    add("i_px_sql", boolText(a.pxSql));
    add("i_no_phv_zero", boolText(a.noPhvZero));
    if (!a.dbLink.trimmed().isEmpty()) add("i_dblink", lit(a.dbLink.trimmed().toUpper()));
    add("i_get_explan", boolText(a.getExplain));
    add("i_dop", QString::number(a.dop));
    add("i_debug_level", QString::number(a.debugLevel));
    return r;
}

NamedArgs captureCallArgsTibero(const CaptureCallArgs& a)
{
    NamedArgs r{{QStringLiteral("i_prj_nm"), lit(a.prjNm)},
                {QStringLiteral("i_task_nm"), lit(captureTaskName(a.taskNm, a.taskWithInstId))},
                {QStringLiteral("i_exec_nm"), lit(a.execNm)}};
    if (a.runType != RunType::UpdateStats) {
        r.append({QStringLiteral("i_last_act_dt"), a.lastActDt});
        r.append({QStringLiteral("i_max_rows"), a.maxRowsOn ? callNumber(a.maxRows) : QStringLiteral("999999")});
    }
    return r;
}

QString formatNamedCall(const QString& owner, const QString& routine, const NamedArgs& args)
{
    QString s = qualified(owner, routine) + QStringLiteral("(\r\n");
    for (int i = 0; i < args.size(); ++i)
        s += QStringLiteral("    ") + args[i].first.leftJustified(16) + QStringLiteral(" => ") + args[i].second
             + (i + 1 < args.size() ? QStringLiteral(",\r\n") : QStringLiteral("\r\n"));
    return s + QStringLiteral(");");
}

QString captureCallBlock(const QString& owner, const NamedArgs& args)
{
    // SQL*Plus runs a PL/SQL block only when '/' stands alone on its line.
    return QStringLiteral("BEGIN\r\n") + formatNamedCall(owner, QLatin1String(routine::Capture), args)
           + QStringLiteral("\r\nEND;\r\n/\r\n");
}

namespace {
// Arguments are joined by position, without names, so the order of each list passed in must match
// the parameter order of the database function. Every argument is inserted as it is: a caller that
// wants a string must supply the quotes.
QString call(const QString& owner, const char* routineName, const QStringList& args)
{
    return qualified(owner, QLatin1String(routineName)) + QLatin1Char('(') + args.join(QStringLiteral(", "))
           + QLatin1Char(')');
}
}

QString getPlanCall(const QString& owner, const GetPlanArgs& a)
{
    return call(owner, routine::GetPlan, {a.gb, a.userName, a.statId, a.sqlId, a.sql, a.option1Yn, a.planTab,
                                          a.gatherTab, a.sizeMb1, a.sizeMb2, a.errOut});
}

QString explainHashExpr(const QString& owner, const QString& alias, const QString& expPlanTab)
{
    // The alias goes before the column names only: with A the arguments are A.DBUSER, A.SQL_ID and
    // A.SQL_FULLTEXT, while the plan table name is passed as a literal. errOut keeps its default.
    const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    GetPlanArgs a;
    a.gb = QStringLiteral("'EXPLAN_HASH'");
    a.userName = p + QStringLiteral("DBUSER");
    a.statId = QStringLiteral("NULL");
    a.sqlId = p + QStringLiteral("SQL_ID");
    a.sql = p + QStringLiteral("SQL_FULLTEXT");
    a.option1Yn = QStringLiteral("NULL");
    a.planTab = lit(expPlanTab);
    a.gatherTab = a.sizeMb1 = a.sizeMb2 = QStringLiteral("NULL");
    return QStringLiteral("CAST(") + getPlanCall(owner, a) + QStringLiteral(" AS VARCHAR2(1000))");
}

QString getProfCall(const QString& owner, const GetProfArgs& a)
{
    return call(owner, routine::GetProf, {a.runType, a.prjNm, a.taskGb, a.sqlId, a.phv, a.captureId, a.sqlText,
                                          a.category, a.useExplainPlan, a.explainPlanSchema, a.planTab, a.owner,
                                          a.repUser});
}

QString planHashCall(const QString& owner, const PlanHashArgs& a)
{
    const QString empty = QStringLiteral("''");
    // The three fixed '' arguments hold their positions so that captureId and those after it land
    // in the right parameters.
    return call(owner, routine::PlanHash, {a.filterNm, a.taskGb, empty, empty, empty, a.captureId, a.asisCaptureId,
                                           a.repOwner, a.flag, a.form});
}

void splitHashPlan(const QString& value, QString* hash, QString* planText)
{
    // Only the first "::" separates, so "123::a::b" gives hash "123" and plan text "a::b". Without
    // one the whole value is the hash and the plan text is empty. Either output pointer may be
    // null.
    const int at = value.indexOf(QStringLiteral("::"));
    if (hash) *hash = at < 0 ? value : value.left(at);
    if (planText) *planText = at < 0 ? QString() : value.mid(at + 2);
}

QString sqlHashCall(const QString& owner, const QString& fullTextExpr)
{
    return call(owner, routine::SqlHash, {fullTextExpr, QStringLiteral("'FULL_HASH'")});
}

} // namespace repo
