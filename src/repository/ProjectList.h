#pragma once

#include <QString>
#include <QStringList>

// The project-list refresh of the capture, replay and compare windows.
namespace repo {

// Mode "COMPARE" lists "[ALL]" first; every other mode leaves stored "[ALL]" names out.
QString projectListSql(const QString& mode, const QString& owner);

struct ProjectList {
    QStringList entries;
    int selected = -1;   // -1: nothing selected
};
// Entries and selection from the query's names, the mode and the previous choice.
ProjectList projectListEntries(const QStringList& names, const QString& mode, const QString& previous);

// Folder of a stored tnsnames.ora path, final separator included; empty without one.
QString tnsFolderOf(const QString& storedPath);
// The set-path check: the name holds "tnsnames.ora" (any case) and a folder separator.
bool isAcceptableTnsChoice(const QString& fileName);

} // namespace repo
