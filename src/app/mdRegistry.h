#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The settings store, shaped as the registry calls the program was written against. Key paths are
// registry-like ("Software\HalcyteSystems\QXM\Option"); the part after the program key becomes a
// group of the settings file. Names compare without letter case and may hold any character.
namespace mdRegistry {

enum Root { HKEY_CURRENT_USER = 1 };
enum Kind { REG_SZ = 1 };

// -1 when the value was read (out set), 0 when key or value is missing (out unchanged).
int f_RegGet(int root, const QString& keyPath, const QString& name, QString& out, int kind = REG_SZ);
// -1 on success, 0 on failure; creates the key when missing.
int f_RegSet(int root, const QString& keyPath, const QString& name, const QString& data, int kind = REG_SZ);
// The text up to its first NUL, trimmed.
QString f_CutNul(const QString& text);

bool f_RegDeleteValue(int root, const QString& keyPath, const QString& name);
bool f_RegDeleteKey(int root, const QString& keyPath);
QStringList f_RegEnumValues(int root, const QString& keyPath);
QStringList f_RegEnumKeys(int root, const QString& keyPath);

} // namespace mdRegistry

namespace app {

QSettings& settings();
// Points the store at an ini file (tests); an empty path goes back to the user's own store.
void useSettingsFile(const QString& iniPath);

// Every write reaches the disk before the call returns, except while a SettingsBatch is alive: then
// the writes of one save (a window's state is many values) reach it together when the outermost batch
// ends. This process reads them back meanwhile as usual; other processes see them after the save.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};
// How many times the store has been written to disk in this process.
int settingsDiskWrites();

// Shortcuts under the program key: sub-key "" is the key itself, "Option", "Conn-List", "Form_RM" ...
QString regGet(const QString& subKey, const QString& name, const QString& def = {}, bool* found = nullptr);
bool regSet(const QString& subKey, const QString& name, const QString& data);

} // namespace app
