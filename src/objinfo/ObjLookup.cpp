/*
 * Turns a plan node's text or a colon-separated object spec into an owner, a name and a lookup
 * kind, builds the one-row dictionary query for it, and works out where the new window goes. The
 * functions keep no state between calls. The lookup kind found by either parser selects the query
 * in lookupStatement, and the partitioned flag which that query returns is what nodeKind needs to
 * name a plan node's kind.
 */
#include "objinfo/ObjLookup.h"

namespace objinfo {

namespace {
// Case-sensitive substring test, so one text can satisfy several checks: "INDEX SUBPARTITION"
// holds both INDEX and SUB. The order of the checks below therefore matters.
bool has(const QString& t, const char* s) { return t.contains(QLatin1String(s)); }
}

NodeTarget parsePlanNode(const QString& key, const QString& t)
{
    NodeTarget n;
    static const QStringList predicates{QStringLiteral("PF"), QStringLiteral("PT"), QStringLiteral("PP"),
                                        QStringLiteral("PQ"), QStringLiteral("PS")};
    // With ends set, objectNode stays false and no name is parsed.
    if (key.isEmpty() || predicates.contains(key)) {
        n.ends = true;
        return n;
    }
    // The top line of a plan, such as "UPDATE STATEMENT", names no object, so it is kept apart
    // from a step that names the changed table.
    n.objectNode = has(t, "TABLE") || has(t, "INDEX") || (has(t, "UPDATE") && !has(t, "UPDATE STATEMENT"))
                   || (has(t, "DELETE") && !has(t, "DELETE STATEMENT")) || has(t, "MERGE ") || has(t, "REMOTE ");
    if (!n.objectNode) return n;
    const qsizetype dot = t.indexOf(u'.');
    // "TABLE ACCESS FULL SCOTT.EMP (Cost=3)" gives owner SCOTT, the word before the first dot, and
    // name EMP, which runs from the dot to the next blank.
    if (dot >= 0) {
        const QString pre = t.left(dot + 1);
        const qsizetype blank = pre.lastIndexOf(u' ');
        n.owner = pre.mid(blank < 0 ? 0 : blank, 40).trimmed().remove(u'.');
        const QString rest = t.mid(dot, 140).trimmed();
        const qsizetype sp = rest.indexOf(u' ');
        n.name = sp < 0 ? rest.mid(1, 100).trimmed() : rest.mid(1, sp - 1).trimmed();
    } else if (const qsizetype paren = t.indexOf(u'('); paren >= 0) {
        // Without an owner the name is the last word before the parenthesis: "INDEX RANGE SCAN
        // EMP_PK (Cost=1)" gives EMP_PK. The owner stays empty, and lookupStatement then searches
        // by name alone.
        const QStringList words = t.left(paren).trimmed().split(u' ', Qt::SkipEmptyParts);
        n.name = words.isEmpty() ? QString() : words.last().trimmed();
    }
    // TABLE is tested first because "TABLE ACCESS BY INDEX ROWID" also holds INDEX but names a
    // table. INDEX MAINTENANCE likewise counts as a table.
    n.lookup = has(t, "TABLE") || has(t, "INDEX MAINTENANCE") ? LookupKind::Table
               : has(t, "INDEX")                               ? LookupKind::Index
                                                               : LookupKind::Table;
    n.indexLayout = key == QLatin1String("i") && !has(t, "INDEX MAINTENANCE");
    return n;
}

// Expects owner:name:kind. Missing fields come out empty and fields after the third are ignored.
SpecTarget parseSpec(const QString& spec)
{
    const QStringList f = spec.split(u':');
    SpecTarget s;
    s.owner = f.value(0);
    s.name = f.value(1);
    s.kind = f.value(2);
    s.lookup = has(s.kind, "TABLE") || has(s.kind, "MAT_VIEW") ? LookupKind::Table
               : has(s.kind, "INDEX")                           ? LookupKind::Index
               : has(s.kind, "CLUSTER")                         ? LookupKind::Cluster
                                                                : LookupKind::None;
    s.indexLayout = has(s.kind, "INDEX");
    s.subYN = has(s.kind, "SUB") ? QStringLiteral("YES") : QStringLiteral("NO");
    return s;
}

// The three forms return the same columns in the same order, so one reader fits them; clusters
// supply a constant 'NO' as partitioned flag. LookupKind::None yields an empty statement.
Stmt lookupStatement(LookupKind k, bool fromSpec, const QString& owner, const QString& name)
{
    Stmt s;
    const QString where = fromSpec ? QStringLiteral("WHERE  ") : QStringLiteral("WHERE ");
    switch (k) {
    case LookupKind::Table:
        s.lit(QStringLiteral("SELECT PARTITIONED, OWNER, TABLE_NAME FROM DBA_TABLES "));
        if (!owner.isEmpty()) s.lit(QStringLiteral("WHERE OWNER =")).val(owner).lit(QStringLiteral(" AND TABLE_NAME =")).val(name);
        else s.lit(where + QStringLiteral("TABLE_NAME =")).val(name);
        break;
    case LookupKind::Index:
        // OWNER, not TABLE_OWNER: an index found by name alone keeps its own owner.
        s.lit(QStringLiteral("SELECT PARTITIONED, OWNER, TABLE_NAME FROM DBA_INDEXES "));
        if (!owner.isEmpty()) s.lit(QStringLiteral("WHERE OWNER =")).val(owner).lit(QStringLiteral(" AND INDEX_NAME =")).val(name);
        else s.lit(where + QStringLiteral("INDEX_NAME =")).val(name);
        break;
    case LookupKind::Cluster:
        s.lit(QStringLiteral("SELECT 'NO', OWNER, CLUSTER_NAME FROM DBA_CLUSTERS "));
        if (!owner.isEmpty()) s.lit(QStringLiteral("WHERE OWNER =")).val(owner).lit(QStringLiteral(" AND CLUSTER_NAME =")).val(name);
        else s.lit(QStringLiteral("WHERE  CLUSTER_NAME =")).val(name);
        break;
    case LookupKind::None:
        break;
    }
    return s;
}

// Each partition has its own row, so ROWNUM = 1 cuts the answer to a single one.
Stmt subPartitionCheck(bool tableForm, const QString& owner, const QString& name, bool tibero)
{
    Stmt s;
    const QString ownerCol = tibero ? QStringLiteral("OWNER") : tableForm ? QStringLiteral("TABLE_OWNER") : QStringLiteral("INDEX_OWNER");
    if (tableForm)
        s.lit(QStringLiteral("SELECT SUBPARTITION_COUNT FROM DBA_TAB_PARTITIONS  WHERE ") + ownerCol + QStringLiteral(" = "))
            .val(owner).lit(QStringLiteral(" AND TABLE_NAME = ")).val(name).lit(QStringLiteral(" AND ROWNUM = 1"));
    else
        s.lit(QStringLiteral("SELECT SUBPARTITION_COUNT FROM DBA_IND_PARTITIONS  WHERE ") + ownerCol + QStringLiteral(" = "))
            .val(owner).lit(QStringLiteral(" AND INDEX_NAME = ")).val(name).lit(QStringLiteral(" AND ROWNUM = 1"));
    return s;
}

bool nodeSubPartTableForm(const QString& key, const QString& t)
{
    // Tested before the key "i", so index maintenance takes the table form, as in nodeKind.
    if (key == QLatin1String("g") || has(t, "INDEX MAINTENANCE")) return true;
    return key != QLatin1String("i");
}

QString nodeKind(const QString& partitioned, const QString& key, const QString& t)
{
    const bool part = partitioned == QLatin1String("YES");
    if (key == QLatin1String("g") || has(t, "INDEX MAINTENANCE"))
        return part ? QStringLiteral("PART_TABLE") : QStringLiteral("TABLE");
    if (key == QLatin1String("i")) return part ? QStringLiteral("PART_INDEX") : QStringLiteral("INDEX");
    return part ? QStringLiteral("PART_TABLE") : QStringLiteral("TABLE");
}

QString noStatementText() { return QStringLiteral("Command text was not set for the command object."); }

Place lookupPlacement(bool fromPlan, int count, int objTop, int objLeft, int planTop, int planLeft, int winW,
                      int winH, int screenW, int screenH)
{
    Place p;
    if (!fromPlan) {
        // On a screen 12000 high the limit is 3000: a window at 2500 / 5000 is followed by one at
        // 3000 / 5400, and the next restarts at 2500 / 5000.
        if (count != 1 && screenH / 4.0 >= objTop + 500) {
            p.top = objTop + 500;
            p.left = objLeft + 400;
        } else {
            p.top = 2500;
            p.left = 5000;
        }
        return p;
    }
    p.top = planTop;
    p.left = planLeft + 5000;
    // Too low a window moves up with 1000 left below it: top 9000 and height 6000 on 12000 becomes
    // 5000.
    if (p.top + winH > screenH) p.top = screenH - winH - 1000;
    if (p.left + winW > screenW) p.left = screenW - winW;
    return p;
}

Place halfScreenCascade(int objTop, int objLeft, int screenH)
{
    if (objTop + 500 > screenH / 2.0) return {1125, 120};
    return {objTop + 500, objLeft + 400};
}

} // namespace objinfo
