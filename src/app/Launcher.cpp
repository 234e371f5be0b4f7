#include "app/Launcher.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"

#include <QApplication>
#include <QDesktopServices>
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
} // namespace

bool launch(const QString& program, const QStringList& args, const QString& title, QString* error)
{
    auto* p = new QProcess(qApp);
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    p->start(program, args);
    if (!p->waitForStarted(5000)) {
        if (error) *error = p->errorString();
        p->deleteLater();
        return false;
    }
    if (!title.isEmpty()) started().insert(title, p);
    return true;
}

bool runAndWait(const QString& program, const QStringList& args, int timeoutMs, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000)) {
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

bool editTextFile(const QString& path)
{
#ifdef Q_OS_WIN
    const QString def = QStringLiteral("notepad.exe");
#else
    const QString def;
#endif
    const QString editor = regGet(QStringLiteral("Option"), QStringLiteral("TEXT_EDITOR"), def).trimmed();
    if (editor.isEmpty()) return openPath(path);
    return launch(editor, {path});
}

bool closeLaunched(const QString& title)
{
    auto it = started().find(title);
    if (it == started().end()) return false;
    QPointer<QProcess> p = it.value();
    started().erase(it);
    if (!p) return false;
    p->terminate();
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
