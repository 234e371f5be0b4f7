#pragma once

#include "app/Globals.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the main window's load does before any window shows: command line, folders, options.
namespace app {

// user:password:alias:ip:port:service
struct CommandLine {
    bool present = false;   // something was given
    bool valid = false;     // exactly six fields
    QString user, password, alias, ip, port, service;
};
CommandLine parseCommandLine(const QString& text);
// Shown for a command line of the wrong shape; the program then starts normally.
QString badCommandLineText(const QString& text);

// Base folder (the program's folder unless BASE_DIRECTORY names another) and the folders below it;
// Log and Temp are created when missing. Without the option, when Log and Temp cannot be made and
// written in the program's folder (an installed copy), the user's data folder userDataDir is the base
// folder, and the program's Config files it does not have yet are copied into its Config. A stored
// folder that cannot be used counts as no option for this run and stays stored; the text to show then
// (else ""): the stored folder, why, and the folder used.
QString fixFolders(Globals& g, const QString& programDir, const QString& baseDirOption, const QString& userDataDir = {});
// Why a base folder cannot be used: "<folder> : <reason>" for the folder itself when it is not there
// (it is never made: a folder gone with its drive or share would come back empty, without its Config),
// else for the first of its Log and Temp that cannot be made or written; "" when both can. Leaves no
// probe file, nor a folder of its own making when the answer is no.
QString baseFolderProblem(const QString& base);
// Shown when the folder given to "Set Base Directory" cannot be used (problem from baseFolderProblem).
QString refusedBaseFolderText(const QString& folder, const QString& problem);
// The base folder and every folder below it that the program uses (Config, Log, Temp, the profile
// folders); Log and Temp are created when missing. The folders that could not be created.
QStringList useBaseFolder(Globals& g, const QString& base);
// A base folder chosen while the program runs: used at once as above, and the Config files shipped in
// programDir that it lacks are copied into its Config (a file already there is the user's and stays).
// The start-up folder gv_BaseDir0 stays. The folders and files that could not be made.
QStringList setBaseFolder(Globals& g, const QString& base, const QString& programDir);
QString baseFolderFailText(const QStringList& failed);

// The options under "Option" with their defaults.
void readOptions(Globals& g);

// The values every start begins with: database type, run mode, table names, mode.
void setStartValues(Globals& g);

QString screenNote();

// "TRUE" / "FALSE" in any letter case; anything else keeps the current value.
bool boolOption(const QString& stored, bool current);

// "TNS 목록 파일(*ora)|*.ora" to the form of a Qt file dialog.
QString qtFileFilter(const QString& legacyFilter);

// Dotted version numbers compared part by part; false for anything unreadable.
bool isNewerVersion(const QString& remote, const QString& local);

// Counts the seconds of the main window's timer; true when the keep-alive query is due.
class KeepAliveCounter {
public:
    bool tick(bool enabled)
    {
        ++count_;
        if (!enabled || count_ <= 300) return false;
        count_ = 0;
        return true;
    }
    int count() const { return count_; }
private:
    int count_ = 0;
};

QString keepAliveSql();

// Setup menu entries: the answer of an input box (nullopt: cancelled) checked and normalised.
struct SetupValue {
    bool accepted = false;
    QString value;     // trimmed, upper case for names
    QString message;   // shown when refused; empty after a cancel
};
// A database name: letters, digits, _ $ #, starting with a letter; with allowOwner one "OWNER." in front.
SetupValue checkSetupName(const std::optional<QString>& input, bool allowEmpty, bool allowOwner);
// An existing folder
SetupValue checkBaseDir(const std::optional<QString>& input);

} // namespace app
