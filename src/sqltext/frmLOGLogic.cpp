/*
 * Stateless helpers for the log window that convert line ends, turn text into source lines and
 * build the export path and its failure message.
 */
#include "sqltext/frmLOGLogic.h"

#include <QDir>

namespace sqltext {

QString unixToDos(const QString& text)
{
    QString t = text;
    t.replace(u'\n', QLatin1String("\r\n"));
    return t;
}

QString dosToUnix(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

QString vbCode(const QString& clipboardText)
{
    const QString start = QStringLiteral("SQL = \"");
    const QString lineEnd = QStringLiteral(" \" & vbCrLf ");
    const QString next = QStringLiteral("SQL = SQL & \"");
    QString t = clipboardText;
    // Folding CR LF to LF first lets one replacement serve both kinds of line end: "A\r\nB" gives
    // two source lines, the second starting with SQL = SQL & "B.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\n', lineEnd + QLatin1String("\r\n") + next);
    return start + t;
}

QString exportPath(const QString& baseDir)
{
    return QDir(baseDir).filePath(QStringLiteral("Log/SQLFullText2.txt"));
}

QString exportFailedText(const QString& path, const QString& cause)
{
    return QStringLiteral("파일을 저장하지 못했습니다 : ") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + cause;
}

} // namespace sqltext
