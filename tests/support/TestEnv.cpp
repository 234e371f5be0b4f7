#include "TestEnv.h"

#include "app/mdProc.h"
#include "app/mdRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace test {

ScopedGlobals::ScopedGlobals()
{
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
    globals_.gv_ProfCaptureDir = tmp_.filePath(QStringLiteral("Config/10.Profiles/Capture"));
    globals_.gv_ProfReplayDir = tmp_.filePath(QStringLiteral("Config/10.Profiles/Replay"));
}

ScopedGlobals::~ScopedGlobals()
{
    app::useSettingsFile(QString());
    app::setGlobals(prevG_);
    db::setConnections(prevC_);
    mdProc::setBlinkOverride(prevBlink_);
}

QString sourceDir()
{
    const QByteArray env = qgetenv("ZV_SOURCE_DIR");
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

} // namespace test
