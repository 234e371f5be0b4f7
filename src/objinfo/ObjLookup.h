#pragma once

#include "objinfo/ObjQueries.h"

#include <QString>

// The object lookup's rules: what a plan node or an object spec names, the one-row dictionary
// lookups, the kind and layout of the new window, and where it goes.
namespace objinfo {

enum class LookupKind { None, Table, Index, Cluster };

struct NodeTarget {
    bool ends = false;        // no key or a predicate node: nothing happens
    bool objectNode = false;  // false: only the node's expanded state flips
    QString owner, name;
    LookupKind lookup = LookupKind::Table;
    bool indexLayout = false;
};
NodeTarget parsePlanNode(const QString& imageKey, const QString& text);

struct SpecTarget {
    QString owner, name, kind;
    LookupKind lookup = LookupKind::None;
    bool indexLayout = false;
    QString subYN;            // "YES" when the kind holds "SUB"
};
SpecTarget parseSpec(const QString& spec);

// The lookup row: partitioned flag, owner (the object's own, an index's too), table or cluster name
Stmt lookupStatement(LookupKind k, bool fromSpec, const QString& owner, const QString& name);
// Subpartition count of one partition; table or index form, Tibero naming its owner column OWNER
Stmt subPartitionCheck(bool tableForm, const QString& owner, const QString& name, bool tibero);
bool nodeSubPartTableForm(const QString& imageKey, const QString& text);
// Kind of a plan node's window from the partitioned flag
QString nodeKind(const QString& partitioned, const QString& imageKey, const QString& text);
// The text of a refused lookup (no statement for the kind)
QString noStatementText();

struct Place {
    int top = 0, left = 0;
};
// Object lookup: without a plan window the cascade over a quarter of the screen (first window at
// 2500 / 5000); with one, beside the plan window and kept on the screen.
Place lookupPlacement(bool fromPlan, int count, int objTop, int objLeft, int planTop, int planLeft, int winW,
                      int winH, int screenW, int screenH);
// Index and partition windows: the cascade over half the screen, restarting at 1125 / 120
Place halfScreenCascade(int objTop, int objLeft, int screenH);

} // namespace objinfo
