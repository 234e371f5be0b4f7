#include "app/Launcher.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QUrl>
#include <QWidget>

namespace app {
namespace {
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
} // namespace

bool launch(const QString& program, const QStringList& args, const QString& title, QString* error)
{
    return launch(program, args, title, QStringList(), error);
}

bool launch(const QString& program, const QStringList& args, const QString& title, const QStringList& environment,
            QString* error)
{
    auto* p = new QProcess(qApp);
    // Never read here: a pipe would drop what the program prints, and stall it once full.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& kv : environment) {
            const qsizetype eq = kv.indexOf(u'=');
            if (eq > 0) env.insert(kv.left(eq), kv.mid(eq + 1));
        }
        p->setProcessEnvironment(env);
    }
    if (!title.isEmpty()) {
        ended().remove(title);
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
