#pragma once

#include "db/Recordset.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The files shared by the replay window and the kestrun processes: the job file <n>.KN.cfg, the
// command file <n>.KN_cmd.cfg and the show request <n>.Show, and the parameter text inside the job file.
namespace loadgen {

// ---- job file

// "ORACLE" for a type "ORACLE*", else "TIBERO" for "TIBERO*", else "ORACLE" (case-sensitive).
QString jobDbType(const QString& connectionType);
// The whole job text: seven KEY:=VALUE lines (every line end inside COL_LIST and QUERY written as a
// marker: CR LF "{VBCRLF}", LF "{VBLF}", CR "{VBCR}", and a "{" before "VB" as "{VBBRACE}"), then the
// parameter text and CR LF; every "@@DBTYPE@@" (any letter case) becomes dbType.
QString jobText(const QString& dbType, const QString& query, const QString& colList, const QString& paramText);

QString jobFileName(int n);        // "<n>.KN.cfg"
QString cmdFileName(int n);        // "<n>.KN_cmd.cfg"
QString showFileName(int n);       // "<n>.Show"
QString listFileName(int n);       // "<n>.KN_list.cfg"
QString windowTitle(int n, bool standAlone);   // "<n>.Kestrun" / "<n>.Kestrun(SA)"
QString markFileName(int n, bool standAlone);  // "<window title>.pid": the processes running under that title

// Writes <n>.KN.cfg in the temp folder, 0.KN.cfg there for n = 1, and the same two in
// baseDir/_Kestrun/Temp when that folder exists. Files are owner-only: they hold passwords.
// False when a write failed; *error then says which file (the first that failed), *cause why: the file
// error's number, "." and its description.
bool writeJobFiles(const QString& tempDir, const QString& baseDir, int n, const QString& text, QString* error = nullptr,
                   QString* cause = nullptr);
// "RUN:Y" or "CONNECT:Y" into <n>.KN_cmd.cfg (and 0.KN_cmd.cfg for n = 1), owner-only.
QString cmdText(bool autoRun);
bool writeCmdFile(const QString& tempDir, int n, bool autoRun);
void removeCmdFile(const QString& tempDir, int n);
// Removes the job, command and list files of partition n (and the 0 copies for n = 1), the _Kestrun/Temp
// copies included: the stop path and the exit check leave no password behind.
void removeRunFiles(const QString& tempDir, const QString& baseDir, int n);
// Writes " " into <n>.Show in the temp folder.
bool writeShowRequest(const QString& tempDir, int n);

// Text written owner-only (0600 where modes exist), replacing the file; a failure's cause as
// writeJobFiles gives it.
bool writePrivateFile(const QString& path, const QString& text, QString* cause = nullptr);
bool writePrivateBytes(const QString& path, const QByteArray& bytes, QString* cause = nullptr);

// ---- the list file <n>.KN_list.cfg: the statements a process fetched at its first start, so that a
// restart replays the same ones even where the workload query reads what the run wrote.

// What the list belongs to: the run's START_ID, its number of processes and the query run.
QString listKey(const QString& startId, int partCnt, const QString& query);
// The list (field names, every cell, NULL kept) owner-only under its key.
bool writeListFile(const QString& tempDir, int n, const QString& key, const db::Recordset& list);
// The list kept for that key; nullptr when there is none or it belongs to another run or query.
db::RecordsetPtr readListFile(const QString& tempDir, int n, const QString& key);

// ---- reading (the kestrun side)

struct JobFile {
    QString dbType, interval, showYn, cmd, colList, query, logMode;
    QString paramText;   // line 8 on, its line breaks as CR LF, without the final one
    bool valid = false;  // the seven keys were found in their places
    QString error;       // why not valid
};
// Lines 1 to 7 are read by their keys (COL_LIST and QUERY with their markers decoded, in any letter
// case); the rest is the parameter text. Accepts CR LF or LF line ends.
JobFile readJobText(const QString& text);

enum class Command { None, Run, Connect };
// The command of a command file's text: RUN:Y, CONNECT:Y, anything else None.
Command readCmdText(const QString& text);

// ---- parameter text

// One connection item: user::password::alias[::same]::type[::ip::port::sid]
struct ConnItem {
    QString user, password, alias, same, type;
    QString ip{}, port{}, sid{};   // a Tibero server's address; empty for an alias
    bool present() const { return !user.isEmpty() || !alias.isEmpty(); }
};
// hasSameFlag: target and source items carry the same flag, the repository item does not.
ConnItem parseConnItem(const QString& value, bool hasSameFlag);

struct ParamSet {
    // The five parts of the project line: project, AS-IS task, AS-IS execution, TO-BE task, TO-BE execution
    QStringList prjInfo;
    QMap<QString, QString> category;   // EXEC ... MAXSQL_CNT
    QMap<QString, QString> option;     // NOT_SFU ... PART_BY
    QString addCon, sesParam;          // "{VBCRLF}" decoded to CR LF
    bool warmUp = false;
    ConnItem cnR, cnT, cnS;

    QString opt(const char* key) const { return option.value(QLatin1String(key)); }
    bool flag(const char* key) const { return opt(key) == QLatin1String("Y"); }
    QString project(int i) const { return prjInfo.value(i); }
};
// Section lines begin with their tokens; a physical line that begins with no token continues the
// one before it (a raw REPLACE_STR). Items split at "!@!", each at its first ":=".
ParamSet readParamText(const QString& text);
// REPLACE_STR as pairs: one "original::replacement" per line.
QList<QPair<QString, QString>> replacePairs(const QString& replaceStr);

// The text a connection item opens, as the replay window's Test button builds it: an alias that is an
// ODBC text (DSN=.. or Driver=..) with UID and PWD added; Oracle "Provider=OraOLEDB.Oracle;Data
// Source=alias;User ID=..;Password=..;" ("(local)" with type ORACLE gives an empty data source);
// Tibero "Provider=tbprov.Tbprov.N;Data Source=ip,port,sid;User ID=..;Password=..;".
QString openText(const ConnItem& item);
bool isOdbcAlias(const QString& alias);

} // namespace loadgen
