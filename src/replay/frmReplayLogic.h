#pragma once

#include "app/Launcher.h"
#include "repository/PrjRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Rules of the replay window that need no widget: lists, layouts, connection texts, statements,
// profile names and fetch settings.
namespace replay {

// ---- choice lists filled at load

QStringList runPartCounts();      // "1" .. "16" without 7, 9, 11, 13, 15
QStringList partByItems();
QStringList ordByItems();
QStringList fileLogItems();
QStringList exptErrItems();
QStringList compareSigns();       // ">", "=", "<"
QStringList bgetsSigns();         // "<=", "<", ">=", ">"
QStringList connectionTypes();    // "ORACLE", "TIBERO.5", "TIBERO.6", "TIBERO.7"
QStringList profCatItems();
QStringList dbTypeItems();
QStringList dbVerItems();
QStringList delCmtItems();
QStringList bindVarItems();
QStringList runNumbers();         // "1" .. "10"

// Session parameters shown when the box is empty after the restore.
QString defaultSessionParams();

// ---- fetch settings

struct FetchSettings {
    QString mode = QStringLiteral("CLIENT");
    int initFetch = 50;
    int nextFetch = 100;
};
// Stored values as read (trimmed, cut at NUL): empty gives the default; a size that is not a whole
// number from 1 to 65535 keeps the value it had.
FetchSettings loadFetch(const QString& mode, const QString& initFetch, const QString& nextFetch,
                        FetchSettings base = {});
// "FETCH_MODE:=CLIENT|50|100!@!"
QString fetchItem(const FetchSettings& f);

struct FetchEntry {
    std::optional<int> value;   // set when accepted
    QString message;            // else what to show
};
// An entry of the Options menu: blank, not a whole number 1..65535 after rounding, or raised to min.
FetchEntry fetchEntry(const QString& entry, int minimum);
QString fetchPrompt(bool initial);
QString fetchCaption(bool initial, const FetchSettings& f);   // "Replay Initial Fetch Array Size = 50" / "= N/A"

// ---- connection rows

struct RowInput {
    QString type, user, password, alias, ip, port, sid;
};
enum class RowField { None, User, Password, Alias, Ip, Port, Sid };
struct RowCheck {
    RowField field = RowField::None;
    QString message;
    bool ok() const { return field == RowField::None; }
};
// The quote or brace that opens a value of an ODBC alias and never closes; a null QChar when there is
// none or the alias is no ODBC text.
QChar odbcAliasUnclosed(const QString& alias);
// The test button's checks in order: user, password, alias, then for Tibero IP, port and SID.
RowCheck checkRow(const RowInput& in);
bool isOracleType(const QString& type);     // "ORACLE*"
bool isTiberoType(const QString& type);     // "TIBERO*"
// An alias that is itself an ODBC text (DSN=... or Driver=...): a data source of its own.
bool isOdbcAlias(const QString& alias);
// "OraOLEDB.Oracle", "tbprov.Tbprov.5/6/7"; empty for a type it does not know.
QString providerForType(const QString& type);
// The connection string of a test (no provider): Oracle "Data Source=alias;User ID=..;Password=..;"
// ("(local)" gives an empty data source for "ORACLE"), Tibero "Data Source=ip,port,sid;...", every
// value quoted where a parser would cut or trim it.
QString testConnectionString(const RowInput& in);
// What the connection opens: "Provider=<provider>;" and the string, or for an ODBC alias the alias
// with UID and PWD.
QString testOpenText(const RowInput& in);
// The type item a last-login provider selects in cbCnTypeR; empty when it selects none.
QString typeForProvider(const QString& provider);
// Row R as the last login fills it: the type item from the provider, or for an ODBC data source from
// the database the login's connection reached (dbmsName; empty type: none fits, the item stays); the
// alias of an ODBC data source as the ODBC text that opens it ("DSN=name"), so that the load generators
// open that data source through ODBC rather than a driver the type item names.
struct LoginRow {
    QString type, alias;
};
LoginRow rowForLogin(const QString& provider, const QString& alias, const QString& dbmsName);

// ---- workload source statements (names bound as parameters)

repo::Statement asisTasksStatement(const QString& owner, const QString& project);
repo::Statement tobeTasksStatement(const QString& owner, const QString& project);
// kind "ASIS" or "TOBE"
repo::Statement executionsStatement(const QString& owner, const QString& project, const QString& task,
                                    const QString& kind);
QString nlsDateFormatSql();
QString columnListSql();   // bound: OWNER
QString columnListText(const QList<QPair<QString, QString>>& columns);

// Registry values of the source table boxes by mode.
QString sqlTabValueName(bool awr);    // SQLTAB_NAME / BSID_NO
QString bindTabValueName(bool awr);   // BINDTAB_NAME / ESID_NO
QString sqlTabDefault(bool awr);      // "V$SQL" / ""
QString bindTabDefault(bool awr);     // "V$SQL_BIND_CAPTURE" / ""

// ---- TO-BE registration

struct AddInput {
    QString kind;          // "TASK" or "EXEC"
    QString project;       // as shown
    QString task;          // trimmed, upper-cased
    QString execution;     // trimmed, upper-cased; empty for "TASK"
    QString stamp;         // YYMMDD-HHMISS
    bool firstExecution = false;   // "EXEC" while the task's execution list is empty
    int taskRowCount = 0;          // its count when firstExecution
};
QString addNoun(const QString& kind);          // "작업" / "수행"
QString addPrompt(const QString& kind);
QString addTitle(const QString& kind);
QString addDefault(const QString& kind, const QString& tobeText, const QString& asisTask, const QString& stamp);
QString addConfirmText(const AddInput& in);
// S1 and, for "[ALL]", S2.
QList<repo::Statement> addStatements(const QString& owner, const AddInput& in);
QString addFailureText(const QString& kind, int failed, int statements, const QString& description);

// ---- profiles

// The name entered for a profile: every ".prof" (and for a full profile every ".[FULL]") removed in
// any letter case, trimmed.
QString profileNameFromEntry(const QString& entry, bool full);
// Empty when the name can be a file name, else the message.
QString checkProfileName(const QString& name);
QString proposedProfileName(const QString& last, bool full);

// ---- load generators found again

// Whether a running process is load generator n of the Temp folder temp, a stand-alone one when
// standAlone: its executable is the kestrun program (a file named kestrun, or the very file program
// names), its command line is "<n> <mode>" with a mode of that kind (0 stand-alone, 1 or 2 a replay
// run's), and it reads its job from that folder (KESTRUN_TEMP of its environment, else the Temp folder
// beside its executable). Anything else a mark may name is no load generator of this base folder.
bool runsJobOf(const app::ProcessFacts& process, const QString& temp, int n, bool standAlone, const QString& program);

// ---- window size rules (twips)

// The height, frame included, that fits the window to its screen (its frame's top at the screen's top):
// on a screen taller than 14830 twips the screen's height less 1000; on a lower one, only when the window
// with its frame is higher than the screen, the screen's height (its client then scrolls). Else none.
std::optional<int> fitHeight(int screenHeight, int outerHeight = 0);
// Height of txtSQL for a window taller than 13830 twips, else none.
std::optional<int> sqlBoxHeight(int windowHeight);
int clampWidth(int windowWidth);   // at most 15375

// ---- layouts

struct Place {
    const char* control;
    enum Prop { Left, Top, Width, Height } prop;
    int simple, advanced;   // twips
};
const QList<Place>& layoutPlaces();
// Shown only in the advanced layout, in the order they are set (mnuProf first).
const QStringList& advancedOnlyControls();
// Cleared by the simple layout before the partition rule; chkUseT2 after it.
const QStringList& simpleClearedOptions();

} // namespace replay
