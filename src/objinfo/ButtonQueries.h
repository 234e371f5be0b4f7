#pragma once

#include "app/Globals.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db { class Recordset; }

// Statements and scripts of the object window's buttons. Texts that a result grid window runs, and
// scripts shown to the user, carry their values as literals with every ' doubled.
namespace objinfo {

// Constraint and trigger listings (kind "CONSTRAINT" / "TRIGGER"); empty for another kind or database type
QString gridOutSql(const QString& kind, const QString& owner, const QString& name, const app::DbFacts& f);
// Click drill-down of the constraint listing: a row's CONSTRAINT_NAME fills @CON@
QString constraintDrillSql(const QString& owner, const QString& name);

// Which names a window's statements filter on: the object (the base object in a partition window)
// and the sub-object (subpartition before partition; empty for a whole object)
struct ObjFilter {
    QString owner, objectName, subObject;
};
ObjFilter objFilter(const QString& owner, const QString& name, const QString& baseName, const QString& partName,
                    const QString& subPartName);

// "Object Info.": the dictionary entries of the object and its partitions
QString objectInfoSql(const ObjFilter& f, const app::DbFacts& facts);

// "Segment Stats": "REAL" or "LOG" form, all matching segments or the first. Empty when the mode or
// database has no form. instNo is only read by the LOG form.
QString segStatSql(const QString& mode, const ObjFilter& f, bool partitioned, const app::DbFacts& facts,
                   const QString& instNo);

// "Size History": two stamps YYMMDD-HHMISS joined by "::"; false when the answer is not that
bool parseSnapPeriod(const QString& answer, QString* from, QString* to);
struct SizeHistoryArgs {
    QString owner, name, baseName, partName, subPartName, heading, dbid, instNo, from, to;
};
QString sizeHistorySql(const SizeHistoryArgs& a);
// The confirmation: heading for the kind of window, then the period question
QString sizeHistoryQuestion(bool segGridVisible, const QString& owner, const QString& name, const QString& baseName,
                            const QString& partName, const QString& subPartName, const QString& objType,
                            const QString& from, const QString& to);

// Statistics script: the defaults query, the value form, the statements and the help text
QString statsDefaultsSql(const app::DbFacts& f);
// A default as a named argument: bare (DBMS_STATS.*, a 16-bit integer, NULL, TRUE, FALSE) or quoted
QString statsArgValue(const QString& value, bool isNull);
struct StatsArgs {
    QString table, index;
};
StatsArgs statsArgs(const db::Recordset& rs);
// The statements; an index without a known base table gets only its own statement
QString statsStatements(const QString& owner, const QString& name, const QString& kind, const QString& baseTable,
                        const QString& partName, const StatsArgs& args);
QString statsHelpText();
QString statsMonitorText(const QString& statements);

// Histogram of one column. Oracle: the endpoint deltas by kind; a partition window reads the
// partition (or subpartition) histograms. Tibero: the plain rows. Empty for another database type.
struct HistogramArgs {
    QString owner, table, column, kind, label, partName, subPartName, subYN;
};
QString histogramSql(const HistogramArgs& a, const QString& dbType);

// The snapshot window: now less 7 days to now plus 1 hour
void setSnapRange(app::Globals& g, const QDateTime& now);
// Snapshot ids of the window on Oracle (DBID and instance) or Tibero (instance)
QString snapIdSql(const QString& dbType, const QString& from, const QString& to, const QString& dbid,
                  const QString& instNo);
// Tibero snapshot range of thread 0; "_APM_" reads "_TPR_" from release 6 on
QString tbSnapIdSql(const QString& from, const QString& to, const app::DbFacts& f);
// A value written into a statement as a number: digits only
bool isPlainNumber(const QString& v);

} // namespace objinfo
