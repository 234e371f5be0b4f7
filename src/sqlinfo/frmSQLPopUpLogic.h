#pragma once

#include "sqlinfo/SqlStatSql.h"

#include <QList>
#include <QString>

// Statements and texts of the repository SQL viewer. Builders only.
namespace sqlinfo {

// The AS-IS row of a statement given by its TO-BE identity. Plan hash and child number are numbers.
Stmt originLookupSql(const QString& owner, const QString& sqlTab, const QString& runTab, const StmtIdentity& id);
// Outline hints ("PROFILE") and captured binds ("BIND") of the current statement on a side ("ASIS"/"TOBE").
Stmt hintSql(const QString& owner, const QString& planTab, const StmtIdentity& id, const QString& side);
Stmt bindSql(const QString& owner, const StmtIdentity& id);

struct HintRow {
    QString p1, sqlInfo;
};
QString hintText(const QList<HintRow>& rows);
struct BindRow {
    QString b1, position, valueString, sqlInfo;
};
QString bindText(const QList<BindRow>& rows);
// Line ends made uniform: CR LF, lone CR and lone LF all become CR LF.
QString uniformLineEnds(const QString& t);

// Banners. name: "SQL Text", "SQL Profile", "SQL Bind", "SQL Stats", "SQL Plan (RunTime)".
QString sideTag(const QString& side);
QString sectionText(const QString& name, const QString& label, const QString& tag, const QString& text);
// extraLine: the profile and bind steps put an empty line before the statement.
QString logEntry(const QString& name, const QString& label, const QString& tag, bool extraLine, const QString& stmt);
QString noOutputEntry(const QString& name, const QString& label, const QString& tag, const QString& curSqlId,
                      const QString& stmt);
QString missingStatsEntry(const QString& label, const QString& stmt);

// Origin lookup outcomes
QString originErrorEntry(const QString& curSqlId, const QString& tag, qint64 n, const QString& d, const QString& stmt);
QString originErrorMessage(const QString& curSqlId, qint64 n, const QString& d);
QString originNoRowEntry(const QString& curSqlId, const QString& tag, const QString& stmt);
// A found row: the current identity takes the row's values for the fields that were given; label updated.
struct OriginRow {
    QString sqlId, phv, cno, dbUser, captureId;
};
QString applyOrigin(const OriginRow& row, StmtIdentity& id, QString& label, const QString& tag);

// Plan window caption of the viewer's plan step
QString planCaption(const QString& runMode, const StmtIdentity& id);

} // namespace sqlinfo
