#pragma once

#include <QString>
#include <QStringList>

// The net service names of an Oracle client's tnsnames.ora, read the way the client reads them.
namespace tns {

// The file to use: the stored TNS_Path when that file exists, else tnsnames.ora in TNS_ADMIN, else in
// ORACLE_HOME/network/admin; empty when none exists.
QString findTnsNames(const QString& storedPath, const QString& tnsAdmin, const QString& oracleHome);

// Aliases of one file's text in file order, each once (letter case ignored). IFILE entries are read
// from files relative to dir; a file already being read is not read again.
QStringList parseAliases(const QString& text, const QString& dir);
QStringList readAliases(const QString& path);

} // namespace tns
