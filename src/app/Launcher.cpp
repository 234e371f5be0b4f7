#include "app/Launcher.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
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
// the user keeps open outlive it. It stays our child until it ends, and is reaped as soon as it ends
// (its process descriptor becomes readable; where the system has none, a timer looks), so that how it
// ended stays known under its title and no ended program lingers as a zombie. Until it is reaped its id
// names no other process. Only our own children are ever waited for: the children of QProcess and of
// anything else in this program are left to their owners.
//
// Programs an earlier run of this program started and left running are found again through their
// mark files (adoptMarked): they count as running under their titles and are closed like our own, but
// they are no children of ours, so how they end is not known.
struct Proc {
    pid_t pid = 0;
    bool ours = true;
    int fd = -1;                        // process descriptor; -1 where the system has none
    qulonglong started = 0;             // start time (clock ticks after boot) of a program not ours
    LaunchState state{LaunchState::Running, 0};
    QPointer<QSocketNotifier> watch;
};
// By title; started without a title under "". The last program of ours under a title is its last start.
QHash<QString, QList<Proc>>& procs()
{
    static QHash<QString, QList<Proc>> h;
    return h;
}

bool& descriptorsWanted()
{
    static bool use = true;
    return use;
}

int openDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    if (descriptorsWanted()) return int(::syscall(SYS_pidfd_open, pid, 0));   // close-on-exec
#else
    Q_UNUSED(pid);
#endif
    return -1;
}

void release(Proc& p)
{
    if (p.watch) {
        p.watch->setEnabled(false);
        p.watch->deleteLater();
    }
    p.watch = nullptr;
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
}

#ifdef Q_OS_LINUX
// A process as the system reports it: what the mark files record and check.
struct Identity {
    pid_t pid = 0;
    qulonglong started = 0;
    QString exe;
    QStringList argv;
    bool live = false;   // it runs (it is no zombie)
};

Identity identityOf(pid_t pid)
{
    Identity id;
    id.pid = pid;
    const QString dir = QStringLiteral("/proc/") + QString::number(pid);
    QFile stat(dir + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return id;
    const QByteArray st = stat.readAll();
    // The name in parentheses may hold blanks and parentheses itself: the fields follow the last ')'.
    const QList<QByteArray> f = st.mid(st.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 20) return id;
    id.started = f[19].toULongLong();   // field 22
    id.exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
    QFile cmd(dir + QStringLiteral("/cmdline"));
    if (cmd.open(QIODevice::ReadOnly)) {
        QByteArray all = cmd.readAll();
        if (all.endsWith('\0')) all.chop(1);
        for (const QByteArray& a : all.split('\0')) id.argv << QString::fromLocal8Bit(a);
    }
    id.live = f[0] != "Z" && f[0] != "X" && !id.exe.isEmpty();
    return id;
}

// The same process: an id names another one once its process has ended and the id was given anew, and
// the start time tells them apart. What it runs may have changed since (a script that exec's its program).
bool sameProcess(const Identity& a, const Identity& b) { return a.pid == b.pid && a.started == b.started; }

// A process of the user's own: no other is ever counted or signalled, whatever a mark says.
bool ownProcess(pid_t pid) { return QFileInfo(QStringLiteral("/proc/%1").arg(pid)).ownerId() == ::geteuid(); }

ProcessFacts factsOf(const Identity& id)
{
    ProcessFacts f;
    f.pid = id.pid;
    f.exe = id.exe;
    f.argv = id.argv;
    QFile env(QStringLiteral("/proc/%1/environ").arg(id.pid));
    if (env.open(QIODevice::ReadOnly))
        for (const QByteArray& kv : env.readAll().split('\0'))
            if (!kv.isEmpty()) f.environment << QString::fromLocal8Bit(kv);
    return f;
}

// The mark file: one entry a program, as a JSON array.
QList<Identity> readMarks(const QString& file)
{
    QList<Identity> marks;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return marks;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
        const QJsonObject o = v.toObject();
        Identity id;
        id.pid = pid_t(o.value(QLatin1String("pid")).toInteger());
        id.started = o.value(QLatin1String("start")).toString().toULongLong();
        id.exe = o.value(QLatin1String("exe")).toString();
        for (const QJsonValue& a : o.value(QLatin1String("argv")).toArray()) id.argv << a.toString();
        if (id.pid > 0) marks << id;
    }
    return marks;
}

bool writeMarks(const QString& file, const QList<Identity>& marks)
{
    if (marks.isEmpty()) return QFile::remove(file) || !QFileInfo::exists(file);
    QJsonArray a;
    for (const Identity& id : marks)
        a << QJsonObject{{QLatin1String("pid"), qint64(id.pid)},
                         {QLatin1String("start"), QString::number(id.started)},
                         {QLatin1String("exe"), id.exe},
                         {QLatin1String("argv"), QJsonArray::fromStringList(id.argv)}};
    QSaveFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(a).toJson()) >= 0 && f.commit();
}

// The program and the processes it started write the same mark file (a load generator names itself
// while the program records its start): one at a time. A lock not had within two seconds (a stale
// one is taken over after ten) does not keep the mark from being written.
class MarkLock {
public:
    explicit MarkLock(const QString& file) : lock_(file + QStringLiteral(".lock"))
    {
        lock_.setStaleLockTime(10000);
        lock_.tryLock(2000);
    }
private:
    QLockFile lock_;
};

// The marks that still name a running process.
QList<Identity> liveMarks(const QString& file)
{
    QList<Identity> live;
    for (const Identity& m : readMarks(file))
        if (const Identity now = identityOf(m.pid); now.live && sameProcess(m, now)) live << now;
    return live;
}

// Records id beside the marks that still name a running process.
bool addMark(const QString& file, const Identity& id)
{
    QList<Identity> marks = liveMarks(file);
    marks.removeIf([&id](const Identity& m) { return m.pid == id.pid; });
    marks << id;
    return writeMarks(file, marks);
}
#endif

// True once the program has ended; its state then says how (a program not ours: Unknown).
bool ended(Proc& p)
{
    if (p.state.kind != LaunchState::Running) return true;
    if (p.ours) {
        int status = 0;
        const pid_t r = ::waitpid(p.pid, &status, WNOHANG);
        if (r == 0) return false;
        if (r != p.pid) p.state = LaunchState{};   // reaped elsewhere: how it ended is not known
        else if (WIFSIGNALED(status)) p.state = LaunchState{LaunchState::Crashed, WTERMSIG(status)};
        else p.state = LaunchState{LaunchState::Exited, WEXITSTATUS(status)};
    } else if (p.fd >= 0) {
        pollfd pfd{p.fd, POLLIN, 0};
        if (::poll(&pfd, 1, 0) == 0) return false;
        p.state = LaunchState{};
    } else {
#ifdef Q_OS_LINUX
        const Identity now = identityOf(p.pid);
        if (now.live && now.started == p.started) return false;
#endif
        p.state = LaunchState{};
    }
    release(p);
    return true;
}

// Looks at every program still counted as running; keeps, of those that ended, only the last start of
// ours under each title (its end state is what launchState tells).
void sweep()
{
    for (auto it = procs().begin(); it != procs().end();) {
        QList<Proc>& list = it.value();
        qsizetype lastOurs = -1;
        for (qsizetype i = 0; i < list.size(); ++i) {
            ended(list[i]);
            if (list[i].ours) lastOurs = i;
        }
        const bool titled = !it.key().isEmpty();
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            if (list[i].state.kind != LaunchState::Running && !(titled && i == lastOurs)) list.removeAt(i);
        it = list.isEmpty() ? procs().erase(it) : std::next(it);
    }
}

// Where the system gives no process descriptors our children are looked at twice a second while any runs.
void lookWithoutDescriptors()
{
    static QPointer<QTimer> timer;
    if (!QCoreApplication::instance()) return;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(500);
        QObject::connect(timer, &QTimer::timeout, timer, [] {
            sweep();
            for (const QList<Proc>& list : std::as_const(procs()))
                for (const Proc& p : list)
                    if (p.ours && p.fd < 0 && p.state.kind == LaunchState::Running) return;
            timer->stop();
        });
    }
    if (!timer->isActive()) timer->start();
}

// Reaps our child the moment it ends.
void watch(Proc& p)
{
    if (p.fd < 0) {
        lookWithoutDescriptors();
        return;
    }
    if (!QCoreApplication::instance()) return;   // reaped when its title is asked about
    p.watch = new QSocketNotifier(p.fd, QSocketNotifier::Read, QCoreApplication::instance());
    const pid_t pid = p.pid;
    QObject::connect(p.watch.data(), &QSocketNotifier::activated, p.watch.data(), [pid] {
        for (QList<Proc>& list : procs())
            for (Proc& q : list)
                if (q.ours && q.pid == pid && q.state.kind == LaunchState::Running) ended(q);
        sweep();
    });
}

// The programs of a title that still run.
QList<Proc*> runningUnder(const QString& title)
{
    sweep();
    QList<Proc*> r;
    auto it = procs().find(title);
    if (it == procs().end()) return r;
    for (Proc& p : it.value())
        if (p.state.kind == LaunchState::Running) r << &p;
    return r;
}

bool signalProcess(const Proc& p, int sig)
{
    if (p.ours) return ::kill(p.pid, sig) == 0;
#ifdef SYS_pidfd_send_signal
    if (p.fd >= 0) return ::syscall(SYS_pidfd_send_signal, p.fd, sig, nullptr, 0) == 0;
#endif
#ifdef Q_OS_LINUX
    // Without a descriptor: only while the id still names the program found.
    if (const Identity now = identityOf(p.pid); !now.live || now.started != p.started) return false;
    return ::kill(p.pid, sig) == 0;
#else
    return false;
#endif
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
// The programs started under each title (a QProcess is deleted once its program has ended), and how the
// last start under a title ended.
QHash<QString, QList<QPointer<QProcess>>>& started()
{
    static QHash<QString, QList<QPointer<QProcess>>> h;
    return h;
}
QHash<QString, LaunchState>& ended()
{
    static QHash<QString, LaunchState> h;
    return h;
}
QHash<QString, quint64>& lastStart()
{
    static QHash<QString, quint64> h;
    return h;
}
QList<QProcess*> runningUnder(const QString& title)
{
    QList<QProcess*> r;
    for (const QPointer<QProcess>& p : started().value(title))
        if (p && p->state() != QProcess::NotRunning) r << p.data();
    return r;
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
    sweep();
    pid_t pid = 0;
    if (!spawn(program, args, environment, &pid, error)) return false;
    // A new start under a title forgets how the last one under it ended; one still running stays known.
    QList<Proc>& list = procs()[title];
    Proc p;
    p.pid = pid;
    p.fd = openDescriptor(pid);
    list << p;
    watch(list.last());
    sweep();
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
    static quint64 starts = 0;
    const quint64 serial = ++starts;
    if (!title.isEmpty())
        QObject::connect(p, &QProcess::finished, qApp, [title, serial](int code, QProcess::ExitStatus status) {
            if (lastStart().value(title) != serial) return;   // a later start under the title is what it tells
            LaunchState s;
            s.kind = status == QProcess::NormalExit ? LaunchState::Exited : LaunchState::Crashed;
            s.exitCode = code;
            ended().insert(title, s);
        });
    p->start(program, args);
    if (!p->waitForStarted(5000)) {
        if (error) *error = p->errorString();
        p->deleteLater();
        return false;
    }
    if (!title.isEmpty()) {
        // A new start under a title forgets how the last one under it ended; one still running stays known.
        ended().remove(title);
        lastStart().insert(title, serial);
        QList<QPointer<QProcess>>& list = started()[title];
        list.removeIf([](const QPointer<QProcess>& q) { return !q || q->state() == QProcess::NotRunning; });
        list << p;
    }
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
    sweep();
    const QList<Proc> list = procs().value(title);
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].ours) return list[i].state;
    return {};
}

int launchedRunning(const QString& title) { return title.isEmpty() ? 0 : int(runningUnder(title).size()); }

namespace {
bool signalLaunched(const QString& title, int sig, bool oursOnly = false)
{
    bool any = false;
    for (const Proc* p : runningUnder(title))
        if (p->ours || !oursOnly) any = signalProcess(*p, sig) || any;
    return any;
}
} // namespace

bool closeLaunched(const QString& title) { return !title.isEmpty() && signalLaunched(title, SIGTERM); }
bool closeStarted(const QString& title) { return !title.isEmpty() && signalLaunched(title, SIGTERM, true); }
bool killLaunched(const QString& title) { return !title.isEmpty() && signalLaunched(title, SIGKILL); }

bool markLaunched(const QString& title, const QString& file)
{
#ifdef Q_OS_LINUX
    const QList<Proc*> running = runningUnder(title);
    if (title.isEmpty() || running.isEmpty() || !running.last()->ours) return false;
    // A start returns once the program's image is replaced, and its command line is put in place a
    // moment later.
    Identity id = identityOf(running.last()->pid);
    for (int i = 0; i < 100 && id.live && id.argv.join(QString()).isEmpty(); ++i) {
        ::usleep(2000);
        id = identityOf(id.pid);
    }
    if (!id.live || id.argv.join(QString()).isEmpty()) return false;
    const MarkLock lock(file);
    return addMark(file, id);
#else
    Q_UNUSED(title);
    Q_UNUSED(file);
    return false;
#endif
}

bool markThisProcess(const QString& file)
{
#ifdef Q_OS_LINUX
    const MarkLock lock(file);
    const Identity self = identityOf(::getpid());
    return self.live && addMark(file, self);
#else
    Q_UNUSED(file);
    return false;
#endif
}

int adoptMarked(const QString& title, const QString& file, const MarkCheck& check)
{
#ifdef Q_OS_LINUX
    if (title.isEmpty()) return 0;
    sweep();
    if (!QFileInfo::exists(file)) return launchedRunning(title);
    const MarkLock lock(file);
    const QList<Identity> marks = readMarks(file);
    if (marks.isEmpty()) return launchedRunning(title);
    auto countedUnder = [](const QString& t, pid_t pid) {
        for (const Proc& p : procs().value(t))
            if (p.pid == pid && p.state.kind == LaunchState::Running) return true;
        return false;
    };
    QList<Identity> kept;
    for (const Identity& m : marks) {
        // Counted under this title already (started or found here): its mark names what it runs now.
        if (countedUnder(title, m.pid)) {
            const Identity now = identityOf(m.pid);
            kept << (now.live && sameProcess(m, now) ? now : m);
            continue;
        }
        // A program of ours under another title is that title's, never this one's.
        bool elsewhere = false;
        for (auto it = procs().cbegin(); it != procs().cend() && !elsewhere; ++it)
            elsewhere = it.key() != title && countedUnder(it.key(), m.pid);
        if (elsewhere) continue;
        const Identity now = identityOf(m.pid);
        if (!now.live || !sameProcess(m, now) || !ownProcess(m.pid) || !check || !check(factsOf(now))) continue;
        Proc p;
        p.pid = m.pid;
        p.ours = false;
        p.fd = openDescriptor(m.pid);
        p.started = m.started;
        // The descriptor holds the process it was opened on: checked once more, it is the one marked.
        const Identity held = identityOf(m.pid);
        if (!held.live || !sameProcess(m, held) || !check(factsOf(held))) {
            release(p);
            continue;
        }
        procs()[title].prepend(p);
        kept << held;
    }
    bool same = kept.size() == marks.size();
    for (qsizetype i = 0; same && i < kept.size(); ++i)
        same = kept[i].pid == marks[i].pid && kept[i].exe == marks[i].exe && kept[i].argv == marks[i].argv;
    if (!same) writeMarks(file, kept);
    return launchedRunning(title);
#else
    Q_UNUSED(file);
    Q_UNUSED(check);
    return launchedRunning(title);
#endif
}

bool useProcessDescriptors(bool use)
{
    const bool was = descriptorsWanted();
    descriptorsWanted() = use;
    return was;
}
#else
LaunchState launchState(const QString& title)
{
    // Until its end is recorded a started program counts as running.
    if (ended().contains(title)) return ended().value(title);
    return lastStart().contains(title) ? LaunchState{LaunchState::Running, 0} : LaunchState{};
}

int launchedRunning(const QString& title) { return int(runningUnder(title).size()); }

bool closeLaunched(const QString& title)
{
    const QList<QProcess*> running = runningUnder(title);
    for (QProcess* p : running) p->terminate();
    return !running.isEmpty();
}

bool closeStarted(const QString& title) { return closeLaunched(title); }

bool killLaunched(const QString& title)
{
    const QList<QProcess*> running = runningUnder(title);
    for (QProcess* p : running) p->kill();
    return !running.isEmpty();
}

// Programs are found again only where the system tells a process's executable, command line and start time.
bool markLaunched(const QString&, const QString&) { return false; }
bool markThisProcess(const QString&) { return false; }
int adoptMarked(const QString& title, const QString&, const MarkCheck&) { return launchedRunning(title); }
bool useProcessDescriptors(bool) { return false; }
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
