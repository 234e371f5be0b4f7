#pragma once

#include <QString>

namespace sqltext {

// Every LF becomes CR LF, also one that already follows a CR.
QString unixToDos(const QString& text);
// Every CR LF becomes LF.
QString dosToUnix(const QString& text);
// Source lines that build the text in a variable SQL; a CR LF or a lone LF ends a line.
QString vbCode(const QString& clipboardText);
// The export file below the base folder
QString exportPath(const QString& baseDir);
// The message of an export that could not be written: the file and the reason.
QString exportFailedText(const QString& path, const QString& cause);

} // namespace sqltext
