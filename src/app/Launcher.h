#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace app {

// Outside programs start here with an argument list, never through a shell command string.
// A title given at start lets s_CloseApp find the process again; every program started under a title
// stays reachable by it until it ends, however often the title is started again. What the program prints
// goes to this program's own standard output and error. A started program is not ended by this
// program's end: what the user keeps open keeps running. It is reaped as soon as it ends, whether or not
// anything asks about it.
bool launch(const QString& program, const QStringList& args, const QString& title = {}, QString* error = nullptr);
// The same with variables ("NAME=value") added to the started program's environment.
bool launch(const QString& program, const QStringList& args, const QString& title, const QStringList& environment,
            QString* error = nullptr);
// Running, or how it ended, of the last program started with that title (by this run of the program).
struct LaunchState {
    enum Kind { Unknown, Running, Exited, Crashed } kind = Unknown;
    int exitCode = 0;   // of an Exited program
};
LaunchState launchState(const QString& title);
// Runs a program to its end (or the timeout) and returns its standard output and error together;
// started tells whether the program could be started at all.
bool runAndWait(const QString& program, const QStringList& args, int timeoutMs, QString* output,
                bool* started = nullptr);
// Opens a folder or document with the desktop's viewer.
bool openPath(const QString& path);
// Replaces the desktop viewer that openPath starts (tests); nullptr restores it. Returns the previous one.
using PathOpener = std::function<bool(const QString&)>;
PathOpener setPathOpener(PathOpener opener);
// Opens a folder the program writes to, making it first when it is missing. When it cannot be made or
// the desktop's viewer does not open it the user is told which folder (folderFailureText), and the
// result is false.
bool openFolder(const QString& dir);
// "폴더를 만들지 못했습니다." or "\"(desktop file viewer)\" 프로그램으로 폴더를 열지 못했습니다.", with the
// desktop's setting that chooses the viewer and the folder, one a line.
QString folderFailureText(const QString& dir, bool made);
// Opens a text file in the configured text editor (setting "Option\TEXT_EDITOR"); when it cannot be
// started the user is told which program and which setting (startFailureText), and the result is false.
bool editTextFile(const QString& path);
// "\"program\" 프로그램을 시작하지 못했습니다." with the setting, the file and the reason, one a line.
QString startFailureText(const QString& program, const QString& setting, const QString& file, const QString& why);

// How many programs started (or found again by adoptMarked) under that title still run.
int launchedRunning(const QString& title);
// Sends every running program of that title the close request (SIGTERM); false when none runs.
bool closeLaunched(const QString& title);
// The close request to the running programs this run of the program started under that title only, not
// to those found through their marks; false when none runs.
bool closeStarted(const QString& title);
// Ends them at once (SIGKILL / TerminateProcess), without letting them finish anything; false when none runs.
bool killLaunched(const QString& title);

// ---- programs kept after this program's end, found again by a later run of it
// A process as the system reports it: what decides whether a mark may name it.
struct ProcessFacts {
    qint64 pid = 0;
    QString exe;               // the running executable; the system adds " (deleted)" once its file is gone
    QStringList argv;
    QStringList environment;   // "NAME=value" as it was started; empty where it cannot be read
};
// Whether a process a mark names may count as running under the mark's title.
using MarkCheck = std::function<bool(const ProcessFacts&)>;

// Records the program last started under title in the mark file (its id, start time, executable and
// command line as the system tells them), beside the marks of programs that still run; marks of programs
// that ended are dropped. False when nothing could be recorded (the program ended, the file cannot be
// written, or the system tells none of this).
bool markLaunched(const QString& title, const QString& file);
// Records this very process in the mark file the same way: a program started through another (a script
// that sets its environment and then runs it) names itself, whatever started it.
bool markThisProcess(const QString& file);
// The processes the mark file names that still run (the same process: its id and start time; it may have
// replaced its program since, as a script does that ends by exec'ing another) and that check accepts as
// they run now, count from now on as running under title: launchedRunning, closeLaunched and killLaunched
// reach them, and their marks name what they run now. Any other mark is dropped (the file with the last
// of them): its process is never counted, never signalled. Returns launchedRunning(title).
int adoptMarked(const QString& title, const QString& file, const MarkCheck& check);

// Tests: whether ended programs are noticed through process descriptors (true) or by looking every half
// second, as where the system has none. Returns the previous choice.
bool useProcessDescriptors(bool use);

} // namespace app
