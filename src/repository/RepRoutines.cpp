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
QString taskName(const CaptureCallArgs& a) { return a.taskNm + (a.taskWithInstId ? QStringLiteral("[I]") : QString()); }
}

QString checkCaptureArgs(const CaptureCallArgs& a)
{
    if (auto m = checkIdentifier(QStringLiteral("Repository Owner"), a.owner); !m.isEmpty()) return m;
    if (!a.sqlIdTable.isEmpty())
        if (auto m = checkIdentifier(QStringLiteral("SQL_ID Table"), a.sqlIdTable, true); !m.isEmpty()) return m;
    if (!a.srcTabs.isEmpty())
        for (const QString& t : a.srcTabs.split(QLatin1Char(',')))
            if (auto m = checkIdentifier(QStringLiteral("Source Table"), t.trimmed(), true); !m.isEmpty()) return m;
    if (!a.dbLink.isEmpty())
        if (auto m = checkIdentifier(QStringLiteral("DB Link"), a.dbLink, true); !m.isEmpty()) return m;
    return {};
}

QString sqlIdCondition(const QStringList& ids, const QString& table)
{
    if (!ids.isEmpty()) {
        QStringList q;
        for (const QString& id : ids) q << lit(id.trimmed());
        return QStringLiteral("and sql_id in (") + q.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (!table.isEmpty()) return QStringLiteral("and sql_id in (select sql_id from ") + table + QLatin1Char(')');
    return {};
}

NamedArgs captureCallArgs(const CaptureCallArgs& a)
{
    NamedArgs r;
    auto add = [&r](const char* n, const QString& v) { r.append({QLatin1String(n), v}); };
    add("i_run_type", lit(runTypeText(a.runType)));
    add("i_src_gb", lit(a.srcGb));
    add("i_prj_nm", lit(a.prjNm));
    add("i_task_nm", lit(taskName(a)));
    add("i_task_gb", lit(a.taskGb));
    add("i_exec_nm", lit(a.execNm));
    add("i_owner", lit(a.owner));
    add("i_src_tabs", lit(a.srcTabs));
    add("i_do_id", lit(a.doId));
    add("i_filter1", lit(a.filter1));
    if (a.srcGb == QLatin1String(dom::SrcReal)) add("i_last_act_dt", a.lastActDt);
    if (a.srcGb == QLatin1String(dom::SrcAwr)) {
        add("i_begin_dt", a.beginDt);
        add("i_end_dt", a.endDt);
    }
    add("i_order_by", lit(a.orderBy + (a.orderPerExec ? QStringLiteral("_per_exec") : QString())));
    add("i_odyDesc", lit(a.orderDesc));
    add("i_oby_per_exec", boolText(a.orderPerExec));
    add("i_max_rows", QString::number(a.maxRows));
    add("i_upd_execs", QString::number(a.updExecs));
    if (const QString con = sqlIdCondition(a.sqlIds, a.sqlIdTable); !con.isEmpty()) add("i_sqlid_con", lit(con));
    add("i_two_run", boolText(a.twoRun));
    add("i_by_dbuser", boolText(a.byDbUser));
    add("i_dup_prjinfo", boolText(a.dupPrjInfo));
    add("i_dup_iid", boolText(a.dupIid));
    add("i_use_grp_sqlid", QString::number(a.useGrpSqlId));
    add("i_px_sql", boolText(a.pxSql));
    add("i_no_phv_zero", boolText(a.noPhvZero));
    if (!a.dbLink.isEmpty()) add("i_dblink", lit(a.dbLink));
    add("i_get_explan", boolText(a.getExplain));
    add("i_dop", QString::number(a.dop));
    add("i_debug_level", QString::number(a.debugLevel));
    return r;
}

NamedArgs captureCallArgsTibero(const CaptureCallArgs& a)
{
    return {{QStringLiteral("i_prj_nm"), lit(a.prjNm)},
            {QStringLiteral("i_task_nm"), lit(taskName(a))},
            {QStringLiteral("i_exec_nm"), lit(a.execNm)},
            {QStringLiteral("i_last_act_dt"), a.lastActDt},
            {QStringLiteral("i_max_rows"), QString::number(a.maxRows > 0 ? a.maxRows : 999999)}};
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
    return call(owner, routine::PlanHash, {a.filterNm, a.taskGb, empty, empty, empty, a.captureId, a.asisCaptureId,
                                           a.repOwner, a.flag, a.form});
}

void splitHashPlan(const QString& value, QString* hash, QString* planText)
{
    const int at = value.indexOf(QStringLiteral("::"));
    if (hash) *hash = at < 0 ? value : value.left(at);
    if (planText) *planText = at < 0 ? QString() : value.mid(at + 2);
}

QString sqlHashCall(const QString& owner, const QString& fullTextExpr)
{
    return call(owner, routine::SqlHash, {fullTextExpr, QStringLiteral("'FULL_HASH'")});
}

} // namespace repo
