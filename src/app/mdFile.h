#pragma once

#include <QByteArray>
#include <QString>

namespace mdFile {

// What went wrong in a read: the flag, and the text that was shown or would have been.
struct FileError {
    bool failed = false;
    QString text;
};

// The whole text of a file: UTF-16 LE/BE or UTF-8 by byte-order mark, UTF-8 when the bytes are valid
// UTF-8, else the legacy code page (setting Option\LEGACY_CODEPAGE, default CP949). Without skipCheck a
// missing file gives "" and the path, two line breaks and "파일이 존재하지 않습니다.(파일명 클립보드 복사).":
// in sbMain's first panel when quiet, else in a message box; the path goes on the clipboard.
QString f_ReadFile(const QString& path, bool skipCheck = false, bool quiet = false, FileError* error = nullptr);
// Replaces the file with the text in the ANSI code page (the system code page on Windows, the
// locale's encoding, UTF-8, elsewhere). True when opened and written; reports nothing, but a failure's
// cause goes to cause when given: the file error's number, ".", and its description.
bool f_WriteFile(const QString& path, const QString& text, QString* cause = nullptr);
// The file as UTF-8 (a mark is dropped); "" for an empty path; on failure
// "읽기 에러 발생 <number> : <description>" in place of the content.
QString f_ReadUTF8(const QString& path);
// Writes UTF-8 with a byte-order mark, replacing the file; "" when done or when path or text is empty,
// else "읽기 에러 발생 <number> : <description>".
QString f_WriteUTF8(const QString& path, const QString& text);

// Decoding as f_ReadFile does it, legacyCodePage naming an iconv code page ("CP949").
QString decodeText(const QByteArray& bytes, const QByteArray& legacyCodePage);
bool isValidUtf8(const QByteArray& bytes);

} // namespace mdFile

namespace app {
// The path of an existing file in the folder whose name matches without letter case, else the
// folder and the name as given.
QString findFileNoCase(const QString& folder, const QString& fileName);
} // namespace app
