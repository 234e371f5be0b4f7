#pragma once

#include "repository/PrjRegistry.h"

#include <QString>
#include <QStringList>

#include <optional>

// Rules of the capture window as plain functions: no widgets, no database, no globals.
namespace capture {

inline constexpr char Crlf[] = "\r\n";

// Lists of the window, in their order
QStringList dbTypes();        // ORACLE, TIBERO.V5SP1, TIBERO.V6
QStringList captureTypes();   // CAPTURE_SQL ... ON THE FLY
QStringList debugLevels();
QStringList grpSidItems();

// ---- source modes
QString getPlanSample(const QString& owner);
QString getProfSample(const QString& owner);

// ---- window
// Help of a capture type in txtOut; "ON THE FLY" leaves the text as it is (nullopt).
std::optional<QString> captureTypeHelp(const QString& type);
QString debugLevelHelp(const QString& item, bool fourth);
QString debugLevelWarning();   // the two lines of level 4
// cbDBType entry chosen at load from gv_DBType; -1 keeps the selection.
int dbTypeIndexFor(const QString& gvDbType);

// ---- options
// The parsing user's column under the source: "dbuser" (AWR) or "parsing_schema_name" (REAL).
// Only whole identifiers outside quoted literals change, in any letter case.
QString rewriteParsingUser(const QString& filter, bool toAwr);
QString sqlidConHelp(const QString& tooltip, const QString& text);
QString defaultSrcTabs();     // V$SQL,V$SQL_BIND_CAPTURE,V$SQL_PLAN_STATISTICS_ALL

// ---- workload selection (values as parameters)
repo::Statement tasksOfProject(const QString& owner, const QString& project);
repo::Statement tasksOfKind(const QString& owner, const QString& project, const QString& shownKind);
repo::Statement executionsOfTask(const QString& owner, const QString& project, const QString& task,
                                 const QString& shownKind);
repo::Statement firstExecutionProbe(const QString& owner, const QString& project, const QString& task);
inline constexpr char InstanceSql[] = "SELECT INSTANCE_NUMBER FROM V$INSTANCE";
// cbInstNo entry for an instance number; -1 when it is not 1 to 8.
int instanceEntry(const QString& instanceNumber);

struct AddPrompt {
    QString prompt, title, proposed, word;
};
// kind "TASK" or "EXEC"; stamp is f_DateToStamp of now.
AddPrompt addPrompt(const QString& kind, const QString& taskText, const QString& execText, const QString& stamp);
QString addConfirmText(const QString& project, const QString& task, const QString& execution);

// ---- profiles
struct ProfNameInput {
    int capTypeIndex = -1;
    QString capType, project, taskGb, task, src;
};
QString f_GetProfNm(const ProfNameInput& in);
// Controls the automatic profile writes and restores, by name and kind prefix.
bool autoProfileWrites(const QString& name);
bool autoProfileRestores(const QString& name);
// Named profile names: ".prof" and ".[FULL]" removed without letter case, trimmed.
QString fullProfileProposal(const QString& capProfNm);
QString fullProfileName(const QString& answer);
QString partialProfileName(const QString& answer);

// ---- condition texts
enum class CondKind { DoId, Filter };
std::optional<CondKind> condKind(const QString& code);   // "DO_ID", "FILTER"
QString defaultFileName(CondKind k, const QString& src);  // relative to the Config folder
QString notInFileName();
// The filter text with its SQL_ID exclusion clause built from the list file.
QString filterWithNotIn(const QString& filterText, const QString& notInText);
QString notInClause(const QString& notInText);
QString defaultLoadedStatus(const QString& code);
repo::Statement readCondition(const QString& owner, CondKind k, const QString& project, const QString& task,
                              const QString& execution);
repo::Statement saveCondition(const QString& owner, CondKind k, const QString& project, const QString& task,
                              const QString& execution, const QString& text);
// Messages of a read: failed, nothing stored, read.
QString readFailedText(CondKind k, const QString& project);
QString readEmptyText(CondKind k, const QString& project);
QString readDoneText(CondKind k, const QString& project);
QString savedText(CondKind k);
// True when the text holds something besides blanks, tabs and line breaks.
bool hasConditionText(const QString& text);
QString conditionHelp(CondKind k, const QString& boxText);

// ---- helper scripts
struct Script {
    QString text;
    QString error;   // shown instead when not empty
};
Script sqlidListHelp(const QString& repOwner, const QString& tooltip, const QString& tabText);
Script lastLogQuery(const QString& owner);   // the shown text, ending with the ";" line
QString withoutLastLine(const QString& shown);
QString sourceFileFor(int srcOption);        // "" for on the fly
QString sourceView(const QString& fileName, const QString& fileText);
QString expImpScript(const QString& expPassword, const QString& impPassword);
QString jobTemplateFor(const QString& dbType);   // "" for an unknown type

struct Workload {
    QString project, task, taskGb, execution;
};
struct FieldCheck {
    QString message;
    QString control;   // objectName of the field to flash; empty when all are given
};
struct FieldCaptions {
    QString project, task, execution, repOwner;
};
FieldCheck f_InitPartErr(const Workload& w, const QString& repOwner, bool projectChosen, const FieldCaptions& c);

struct SourceTables {
    QStringList names;
    QString error;
};
SourceTables parseSourceTables(const QString& answer);
// The template with every placeholder filled, in the fixed order; error set for a bad owner or table.
Script manualCaptureScript(const QString& tpl, const Workload& w, const SourceTables& t, const QString& owner,
                           const QString& stamp);

} // namespace capture
