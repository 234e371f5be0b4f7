/*
 * Holds the one current table of callbacks through which repository code reaches windows built
 * elsewhere, with helpers to read setup files and find shown windows. Callers go through
 * services(), which returns the table setServices installed last, or the defaults.
 */
#include "repository/RepServices.h"
#include "app/mdFile.h"

#include <QFileInfo>

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTextEdit>

namespace repo {

namespace {
Services makeDefaults()
{
    // encode and decode stay empty here, so test them before calling.
    Services s;
    s.showText = [](const QString&, bool, QWidget*) {};
    s.showTextRichDocked = [](const QString&, QWidget*) {};
    s.showEditor = [](const PopupEditorRequest&) {};
    s.keyColor = [](QWidget*) {};
    s.compareTemp1 = [] { return QString(); };
    s.compareOutPane = []() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmCompare"))
                return w->findChild<QWidget*>(QStringLiteral("txtOut"));
        return nullptr;
    };
    return s;
}
Services g_default = makeDefaults();
Services* g_current = &g_default;
}

Services& services() { return *g_current; }

Services* setServices(Services* s)
{
    Services* old = g_current;
    g_default = makeDefaults();
    g_current = s ? s : &g_default;
    return old;
}

QString readTextFile(const QString& path, bool* found)
{
    mdFile::FileError err;
    const QString t = mdFile::f_ReadFile(path, true, true, &err);
    // Empty text cannot tell an empty file from a missing one, so found needs both no read error
    // and an existing path.
    if (found) *found = !err.failed && QFileInfo::exists(path);
    return t;
}

QWidget* shownWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible()) return w;
    return nullptr;
}

} // namespace repo
