#include "app/Launcher.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QUrl>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#endif

namespace app {
namespace {

QProcessEnvironment environmentWith(const QStringList& environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : environment) {
        const qsizetype eq = kv.indexOf(u'=');
        if (eq > 0) env.insert(kv.left(eq), kv.mid(eq + 1));
    }
    return env;
}

#ifdef Q_OS_UNIX
// A started program runs in a session of its own and is never ended by this program's end: processes
// the user keeps open outlive it. It stays our child, so how it ended can be read, and until it is
// reaped its id names no other process.
struct Child {
    pid_t pid = 0;
    LaunchState state{LaunchState::Running, 0};
};
QHash<QString, Child>& children()
{
    static QHash<QString, Child> h;
    return h;
}
// Started without a title, or replaced by a new start under theirs: reaped once they end.
QList<pid_t>& untracked()
{
    static QList<pid_t> l;
    return l;
}

// True once the child has ended; its state then says how.
bool reap(Child& c)
{
    if (c.state.kind != LaunchState::Running) return true;
    int status = 0;
    const pid_t r = ::waitpid(c.pid, &status, WNOHANG);
    if (r == 0) return false;
    if (r != c.pid) c.state = LaunchState{};   // reaped elsewhere: how it ended is not known
    else if (WIFSIGNALED(status)) c.state = LaunchState{LaunchState::Crashed, WTERMSIG(status)};
    else c.state = LaunchState{LaunchState::Exited, WEXITSTATUS(status)};
    return true;
}

void reapUntracked()
{
    untracked().removeIf([](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool spawn(const QString& program, const QStringList& args, const QStringList& environment, pid_t* pid, QString* error)
{
    QList<QByteArray> argBytes{QFile::encodeName(program)};
    for (const QString& a : args) argBytes << a.toLocal8Bit();
    QList<QByteArray> envBytes;
    for (const QString& kv : environmentWith(environment).toStringList()) envBytes << kv.toLocal8Bit();
    std::vector<char*> argv, envp;
    for (QByteArray& a : argBytes) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : envBytes) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // What it prints goes to our own output and error; it reads nothing of ours.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t mask, defaults;
    sigemptyset(&mask);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &mask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int rc = ::posix_spawnp(pid, argv.front(), &files, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    if (rc == 0) return true;
    if (error) *error = QString::fromLocal8Bit(std::strerror(rc));
    return false;
}
#else
QHash<QString, QPointer<QProcess>>& started()
{
    static QHash<QString, QPointer<QProcess>> h;
    return h;
}
QHash<QString, LaunchState>& ended()
{
    static QHash<QString, LaunchState> h;
    return h;
}
#endif
} // namespace

bool launch(const QString& program, const QStringList& args, const QString& title, QString* error)
{
    return launch(program, args, title, QStringList(), error);
}

#ifdef Q_OS_UNIX
bool launch(const QString& program, const QStringList& args, const QString& title, const QStringList& environment,
            QString* error)
{
    reapUntracked();
    if (!title.isEmpty()) {
        // A new start under a title forgets how the last one under it ended.
        if (auto it = children().find(title); it != children().end()) {
            if (!reap(it.value())) untracked() << it->pid;
            children().erase(it);
        }
    }
    pid_t pid = 0;
    if (!spawn(program, args, environment, &pid, error)) return false;
    if (title.isEmpty()) untracked() << pid;
    else children().insert(title, Child{pid});
    return true;
}
#else
bool launch(const QString& program, const QStringList& args, const QString& title, const QStringList& environment,
            QString* error)
{
    // No parent: a process object is deleted only once its program has ended, never at this program's end.
    auto* p = new QProcess();
    // Never read here: a pipe would drop what the program prints, and stall it once full.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    if (!environment.isEmpty()) p->setProcessEnvironment(environmentWith(environment));
    if (!title.isEmpty()) {
        ended().remove(title);
        started().remove(title);
        QObject::connect(p, &QProcess::finished, qApp, [title](int code, QProcess::ExitStatus status) {
            LaunchState s;
            s.kind = status == QProcess::NormalExit ? LaunchState::Exited : LaunchState::Crashed;
            s.exitCode = code;
            ended().insert(title, s);
        });
    }
    p->start(program, args);
    if (!p->waitForStarted(5000)) {
        if (error) *error = p->errorString();
        p->deleteLater();
        return false;
    }
    if (!title.isEmpty()) started().insert(title, p);
    return true;
}
#endif

bool runAndWait(const QString& program, const QStringList& args, int timeoutMs, QString* output, bool* started)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForStarted(5000);
    if (started) *started = ok;
    if (!ok) {
        if (output) *output = p.errorString();
        return false;
    }
    const bool done = p.waitForFinished(timeoutMs);
    if (!done) p.kill();
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return done && p.exitStatus() == QProcess::NormalExit;
}

namespace {
PathOpener& pathOpener()
{
    static PathOpener f;
    return f;
}
}

PathOpener setPathOpener(PathOpener opener)
{
    PathOpener prev = std::move(pathOpener());
    pathOpener() = std::move(opener);
    return prev;
}

bool openPath(const QString& path)
{
    if (pathOpener()) return pathOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openFolder(const QString& dir)
{
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
        mdProc::s_Msg(folderFailureText(dir, false));
        return false;
    }
    if (openPath(dir)) return true;
    mdProc::s_Msg(folderFailureText(dir, true));
    return false;
}

QString folderFailureText(const QString& dir, bool made)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString shown = QDir::toNativeSeparators(dir);
    if (!made)
        return QStringLiteral("폴더를 만들지 못했습니다.") + crlf + QStringLiteral("폴더 : ") + shown + crlf
               + QStringLiteral("쓰기 권한을 확인하십시오.");
#ifdef Q_OS_WIN
    const QString setting = QStringLiteral("Windows Explorer");
#elif defined(Q_OS_MACOS)
    const QString setting = QStringLiteral("Finder");
#else
    const QString setting = QStringLiteral("xdg-open (inode/directory)");
#endif
    return QStringLiteral("\"(desktop file viewer)\" 프로그램으로 폴더를 열지 못했습니다.") + crlf + QStringLiteral("설정 : ")
           + setting + crlf + QStringLiteral("폴더 : ") + shown;
}

bool editTextFile(const QString& path)
{
#ifdef Q_OS_WIN
    const QString def = QStringLiteral("notepad.exe");
#else
    const QString def;
#endif
    const QString editor = regGet(QStringLiteral("Option"), QStringLiteral("TEXT_EDITOR"), def).trimmed();
    QString why;
    if (editor.isEmpty() ? openPath(path) : launch(editor, {path}, {}, &why)) return true;
    // The user is told which program did not start and where it is set.
    mdProc::s_Msg(startFailureText(editor.isEmpty() ? QStringLiteral("(desktop file viewer)") : editor,
                                   QStringLiteral("Option\\TEXT_EDITOR"), path, why));
    return false;
}

QString startFailureText(const QString& program, const QString& setting, const QString& file, const QString& why)
{
    return QStringLiteral("\"") + program + QStringLiteral("\" 프로그램을 시작하지 못했습니다.") + QStringLiteral("\r\n")
           + QStringLiteral("설정 : ") + setting + QStringLiteral("\r\n") + QStringLiteral("파일 : ") + file
           + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why);
}

#ifdef Q_OS_UNIX
LaunchState launchState(const QString& title)
{
    reapUntracked();
    auto it = children().find(title);
    if (it == children().end()) return {};
    reap(it.value());
    return it->state;
}

namespace {
bool signalLaunched(const QString& title, int sig)
{
    auto it = children().find(title);
    if (it == children().end() || reap(it.value())) return false;
    return ::kill(it->pid, sig) == 0;
}
} // namespace

bool closeLaunched(const QString& title) { return signalLaunched(title, SIGTERM); }
bool killLaunched(const QString& title) { return signalLaunched(title, SIGKILL); }
#else
LaunchState launchState(const QString& title)
{
    // Until its end is recorded a started program counts as running.
    if (ended().contains(title)) return ended().value(title);
    return started().contains(title) ? LaunchState{LaunchState::Running, 0} : LaunchState{};
}

bool closeLaunched(const QString& title)
{
    auto it = started().find(title);
    if (it == started().end()) return false;
    QPointer<QProcess> p = it.value();
    if (!p || p->state() == QProcess::NotRunning) return false;
    p->terminate();
    return true;
}

bool killLaunched(const QString& title)
{
    auto it = started().find(title);
    if (it == started().end()) return false;
    QPointer<QProcess> p = it.value();
    if (!p || p->state() == QProcess::NotRunning) return false;
    p->kill();
    return true;
}
#endif

} // namespace app

namespace mdProc {

bool s_CloseApp(const QString& title, bool quiet, QString* error)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title) {
            QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
            return true;
        }
    }
    if (app::closeLaunched(title)) return true;
    if (!quiet && error) *error = QStringLiteral("Can't find application to close");
    return false;
}

} // namespace mdProc
