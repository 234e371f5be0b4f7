#include "repository/RepServices.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTextEdit>

namespace repo {

namespace {
Services makeDefaults()
{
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
    QFile f(path);
    if (found) *found = f.exists();
    if (!f.open(QIODevice::ReadOnly)) {
        if (found) *found = false;
        return {};
    }
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF")) {
        auto enc = QStringConverter::encodingForData(bytes);
        QStringDecoder dec(enc.value_or(QStringConverter::Utf8));
        QString t = dec(bytes);
        if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
        return t;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString t = utf8(bytes);
    if (!utf8.hasError()) return t;
    return QString::fromLocal8Bit(bytes);
}

QWidget* shownWindow(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible()) return w;
    return nullptr;
}

} // namespace repo
