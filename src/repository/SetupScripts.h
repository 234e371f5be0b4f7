#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Repository creation, validation and drop scripts, assembled from the setup files of
// Config/1.Setup. Pure: the caller reads the files and shows the result.
namespace repo {

enum class RepKind { OracleAll, OracleCapture, TiberoAll, TiberoCapture, WebUiAdmin, Sample };
std::optional<RepKind> repKindFromText(const QString& kind);   // "ORACLE_All" ... exact

// File names of a kind, in order; empty entries stand where the list has room but no file.
QStringList kindFileNames(RepKind kind);

struct AssemblyParams {
    QString owner;
    QString tablespace;
    bool adminGrant = false;      // grant markers become grant options
    bool tibero = false;          // comment out dbms_output and gather_table_stats
    bool fillAdminUser = false;   // "[admin_user]" becomes the owner too
    bool wrapper = true;          // SQL*Plus set/col/spool lines
};
AssemblyParams kindParams(RepKind kind, const QString& owner, const QString& repTbs);
// Owner of the menu path's WebUI kind, which asks for none.
QString webUiAdminOwner();

struct SetupFile {
    QString name;      // file name; empty for an unused entry
    QString text;
    bool found = true;
};

struct Assembly {
    QString script;
    QStringList missing;   // names of the setup files that were not found
};

// progress receives "Getting... <name>" for every file.
Assembly assembleScript(const QList<SetupFile>& files, const AssemblyParams& p,
                        const std::function<void(const QString&)>& progress = {});
// Line that stands in the script in place of a missing file's body.
QString missingFileLine(const QString& name);
// Status text and message after an assembly.
QString assemblyStatusText(const Assembly& a);
// The message names the folder the files were looked for in.
QString missingFilesMessage(const QStringList& names, const QString& folder);
// "3.SQL Capture procedure.Oracle.SQL" -> "3 Capture procedure.Oracle"
QString createdName(const QString& fileName);

QString validateScript(const QString& checkText, const QString& listText);
QString dropScript(const QString& dropText, const QString& repTbs, const QString& repOwner);

// The creation dialog's choices.
struct CrRepChoice {
    bool webUiAdmin = false;     // repository type index 0
    bool tibero = false;         // DB type index 1
    bool captureOnly = false;
    bool webUiObjects = false;   // "with WebUI Objects" visible and checked
    bool osTerminal = false;     // output index 1
    QString owner{};             // trimmed, upper case
    QString tablespace{};        // trimmed, upper case
};
QStringList dialogFileNames(const CrRepChoice& c);
AssemblyParams dialogParams(const CrRepChoice& c);
// Tablespace after choosing Tibero: "USR" in place of an empty, "USER" or "SYSAUX" entry.
QString tiberoTablespace(const QString& entry);

// Setup file names of the validate, drop and encode/decode commands
QString validateFileName();        // "99.Object Valid Check.SQL"
QString objectListFileName();      // "_OBJECT LIST_.SQL"
QString dropFileName();            // "100.Drop Object.SQL"

struct EncPair { QString status, source, target; };
QList<EncPair> encodePairs();
QList<EncPair> decodePairs();

} // namespace repo
