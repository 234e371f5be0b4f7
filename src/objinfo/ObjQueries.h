#pragma once

#include "app/Globals.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>

// Dictionary queries of the object window. A builder never writes a value into its text: the owner,
// name, partition and subpartition stand as bind tokens, which the driver turns into markers and
// parameters, so a quote in a name or a literal that equals a value cannot change a statement.
namespace objinfo {

inline const QString kOwnerTok = QStringLiteral("@@OWNER@@");
inline const QString kNameTok = QStringLiteral("@@TNAME@@");
inline const QString kPartTok = QStringLiteral("@@PNAME@@");
inline const QString kSubPartTok = QStringLiteral("@@SUBPNAME@@");

// What one fill is about
struct ObjArgs {
    QString owner, name, kind, part, subPart;
    QString tableOwner;   // for an index its table's owner; else the owner
};

// The database and the window labels the texts depend on
struct QueryCtx {
    app::DbFacts facts;   // version and type of the database the window shows
    QString subYN = QStringLiteral("NO");
    QString segRunType = QStringLiteral("PART");
    bool tibero() const { return facts.dbType == QLatin1String("TIBERO"); }
    bool oracle() const { return facts.dbType == QLatin1String("ORACLE") || facts.dbType.isEmpty(); }
    bool atLeast(int major) const { return app::versionAtLeast(facts, major); }
};

// A script literal: the text between quotes with every ' doubled
QString quoteLit(const QString& v);
// The DECODE arm that turns a DATE column's raw bytes into Y-M-D H:M:S; the year is the century byte
// and the year byte, each less 100.
QString dateDecode(const QString& rawCol);

// Slot 1 of the index kinds (forms A, B, C), slot 2 of the index kinds
QString indexObjectQuery(const ObjArgs& a, const QueryCtx& c);
QString indexColumnQuery(const ObjArgs& a, const QueryCtx& c);
// Slot 1 of "CLUSTER", "TABLE", "PART_TABLE", "TABLE SUBPARTITION", "TAB_PARTITION"
QString tableObjectQuery(const ObjArgs& a, const QueryCtx& c);
// Slots 2 and 3 of the table kinds and the cluster
QString tableColumnQuery(const ObjArgs& a, const QueryCtx& c);
QString indexListQuery(const ObjArgs& a, const QueryCtx& c);

// The kind dispatch of a full fill: slots 1 to 3 (Tibero templates in place where they exist);
// an unknown kind gives three empty texts.
QStringList fullFillQueries(const ObjArgs& a, const QueryCtx& c);

// Placeholder values of a Tibero template, in their fixed order
QList<QPair<QString, QString>> placeholders(const ObjArgs& a);

// One statement ready to run: text with "?" markers, its parameters, and the text for the log file
// (values written in with every ' doubled, then a comment line per bound value).
struct BoundSql {
    QString sql;
    db::Params params;
    QString logText;     // the statement with its values
    QString headerLines; // "-- OWNER : 'SCOTT'" CR LF, one per bound value
};
// Binds a tokenised text: each token of a non-blank value becomes "?" in text order, a blank value
// stays a literal, and every other "@@" (the DB-link slot) goes. Literals, quoted names and comments
// are the text's values: no token is looked for and nothing is removed there.
BoundSql bindTokens(const QString& tokenised, const ObjArgs& a);

// A statement built from literal pieces and values: val() appends a marker and a parameter.
class Stmt {
public:
    Stmt& lit(const QString& s) { sql_ += s; log_ += s; return *this; }
    Stmt& val(const QString& v);
    const QString& sql() const { return sql_; }
    const QString& logText() const { return log_; }
    const db::Params& params() const { return params_; }
private:
    QString sql_, log_;
    db::Params params_;
};

} // namespace objinfo

namespace mdProc {
// Bind order of a tokenised text: "o", "t", "p", "s" each followed by "," in text order; only for
// the mode "OBJINFO".
QString f_GetBindOrder(const QString& mode, const QString& text);
}
