/*
 * Gives a test its own surroundings and takes them away by scope. One class swaps the program-wide
 * state, connections, settings file and blink override; the other makes a folder unwritable by
 * mount or by permissions, and checks the result with a real write attempt. Nested state swaps
 * must end in reverse order, as each hands back the pointers it found.
 */
#include "TestEnv.h"

#include "app/mdProc.h"
#include "app/mdRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace test {

ScopedGlobals::ScopedGlobals()
{
    // What the setter returns is the state it replaced, kept for the destructor to hand back.
    prevG_ = app::setGlobals(&globals_);
    prevC_ = db::setConnections(&cns_);
    app::useSettingsFile(tmp_.filePath(QStringLiteral("settings.ini")));
    prevBlink_ = mdProc::setBlinkOverride(0);
    QDir d(tmp_.path());
    d.mkpath(QStringLiteral("Config/1.Setup"));
    d.mkpath(QStringLiteral("Log"));
    d.mkpath(QStringLiteral("Temp"));
    globals_.gv_BaseDir = tmp_.path();
    globals_.gv_BaseDir0 = tmp_.path();
    globals_.gv_ConfigDir = tmp_.filePath(QStringLiteral("Config"));
    globals_.gv_LogDir = tmp_.filePath(QStringLiteral("Log"));
    globals_.gv_TempDir = tmp_.filePath(QStringLiteral("Temp"));
    // Unlike Config, Log and Temp, the two profile folders are only named here, not created.
    globals_.gv_ProfCaptureDir = tmp_.filePath(QStringLiteral("Config/10.Profiles/Capture"));
    globals_.gv_ProfReplayDir = tmp_.filePath(QStringLiteral("Config/10.Profiles/Replay"));
}

ScopedGlobals::~ScopedGlobals()
{
    // This body runs before the members are destroyed, so the program lets go of globals_ and cns_
    // while they still exist.
    app::useSettingsFile(QString());
    app::setGlobals(prevG_);
    db::setConnections(prevC_);
    mdProc::setBlinkOverride(prevBlink_);
}

QString sourceDir()
{
    const QByteArray env = qgetenv("ZV_SOURCE_DIR");
    // The environment wins over the compiled-in default; a variable set but empty counts as unset.
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStringLiteral(ZV_SOURCE_DIR_DEFAULT);
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return path;
}

namespace {

bool writable(const QString& dir)
{
    // Creating a file also catches what permission bits don't show, such as root's rights or a
    // read-only mount; the probe is removed on return.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("probe-XXXXXX")));
    return probe.open();
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path) : path_(path)
{
#ifdef Q_OS_LINUX
    if (::geteuid() == 0) {
        const QByteArray p = QFile::encodeName(path);
        if (::mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr) != 0) return;
        how_ = ReadOnlyMount;
        // Linux takes the read-only flag for a bind mount in a second, remounting call. If that
        // fails or the probe still gets through, the mount is detached and how_ falls back to
        // None.
        if (::mount(nullptr, p.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0 || writable(path)) {
            ::umount2(p.constData(), MNT_DETACH);
            how_ = None;
        }
        return;
    }
#endif
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    how_ = writable(path) ? None : Mode;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
#ifdef Q_OS_LINUX
    if (how_ == ReadOnlyMount) {
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        return;
    }
#endif
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                     | QFile::WriteUser | QFile::ExeUser);
}

} // namespace test
