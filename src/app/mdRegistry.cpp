/*
 * Serves registry-style calls from a single QSettings object, created on first use and shared by
 * the functions below. A key path loses its program-key prefix, becomes an encoded group path and
 * is then matched against the stored spelling without letter case, so that reads, writes, deletes
 * and listings land on the existing entry. Writers finish by handing the store to written(), which
 * syncs at once or leaves that to the end of the outermost SettingsBatch. QSettings keeps its open
 * group as state, so beginGroup and endGroup must balance before a function returns.
 */
#include "app/mdRegistry.h"
#include "app/Globals.h"

#include <QCoreApplication>
#include <QSettings>

#include <memory>

namespace app {
namespace {

// Null until settings() is first called, and again after useSettingsFile with an empty path.
std::unique_ptr<QSettings> g_settings;
// Nesting depth of live SettingsBatch objects; at 0 a write is synced at once.
int g_batchDepth = 0;
int g_diskWrites = 0;

// The counter goes up with each sync, whether or not changes were pending or the sync succeeded.
void writeToDisk(QSettings& s)
{
    s.sync();
    ++g_diskWrites;
}

// After a write: to the disk now, unless a batch holds it back.
void written(QSettings& s)
{
    if (g_batchDepth == 0) writeToDisk(s);
}

// QSettings reads '/' as a group separator and the Windows registry does the same with '\', so
// neither can stay in a name. '%' is escaped as well, to keep decodeName unambiguous: a/b%2F
// becomes a%2Fb%252F.
QString encodeName(const QString& n)
{
    QString out;
    out.reserve(n.size());
    for (QChar c : n) {
        if (c == u'%') out += QLatin1String("%25");
        else if (c == u'/') out += QLatin1String("%2F");
        else if (c == u'\\') out += QLatin1String("%5C");
        else if (c == QChar(0)) out += QLatin1String("%00");
        else out += c;
    }
    return out;
}

QString decodeName(const QString& n)
{
    QString out;
    out.reserve(n.size());
    for (qsizetype i = 0; i < n.size(); ++i) {
        // An escape needs two more characters; a '%' too near the end or before text that is not
        // hex is copied as it is. Moving i past the digits keeps decoded text from being decoded
        // again: %252F gives %2F, not a slash.
        if (n[i] == u'%' && i + 2 < n.size()) {
            bool ok = false;
            const int v = n.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) { out += QChar(v); i += 2; continue; }
        }
        out += n[i];
    }
    return out;
}

// Group path of a registry-like key path below the program key; each component encoded.
QString groupOf(const QString& keyPath)
{
    QString rest = keyPath;
    const QString root = gv().gv_RegKey;
    // A path equal to the program key leaves nothing here and so gives the empty group, the top of
    // the store.
    if (rest.startsWith(root, Qt::CaseInsensitive)) rest = rest.mid(root.size());
    QStringList parts;
    for (const QString& p : rest.split(u'\\', Qt::SkipEmptyParts)) parts << encodeName(p);
    return parts.join(u'/');
}

// Finds the stored spelling of a group path, component by component, without letter case.
QString resolveGroup(QSettings& s, const QString& group, bool* exists)
{
    *exists = true;
    if (group.isEmpty()) return group;
    QString resolved;
    // Expects no group to be open on entry: the loop at the end closes groups until group() is
    // empty, and the last endGroup then balances this empty one.
    s.beginGroup(QString());
    const QStringList parts = group.split(u'/');
    for (const QString& p : parts) {
        QString hit;
        const QStringList children = s.childGroups();
        for (const QString& c : children)
            if (c.compare(p, Qt::CaseInsensitive) == 0) { hit = c; break; }
        if (hit.isEmpty()) { *exists = false; hit = p; }
        resolved += (resolved.isEmpty() ? QString() : QStringLiteral("/")) + hit;
        if (!*exists) {
            // the rest cannot exist; keep the caller's spelling
            const int idx = int(parts.indexOf(p));
            for (int i = idx + 1; i < parts.size(); ++i) resolved += u'/' + parts[i];
            break;
        }
        s.beginGroup(hit);
    }
    while (!s.group().isEmpty()) s.endGroup();
    s.endGroup();
    return resolved;
}

// Looks only in the group the caller has open and compares encoded names; a null string means
// there is no such value.
QString resolveKey(QSettings& s, const QString& name)
{
    const QString enc = encodeName(name);
    for (const QString& k : s.childKeys())
        if (k.compare(enc, Qt::CaseInsensitive) == 0) return k;
    return {};
}

} // namespace

QSettings& settings()
{
    if (!g_settings) {
#ifdef Q_OS_WIN
        g_settings = std::make_unique<QSettings>(QStringLiteral("HalcyteSystems"), QStringLiteral("QXM"));
#else
        g_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                 QStringLiteral("HalcyteSystems"), QStringLiteral("QXM"));
#endif
    }
    return *g_settings;
}

SettingsBatch::SettingsBatch() { ++g_batchDepth; }

SettingsBatch::~SettingsBatch()
{
    // The outermost batch syncs at its end even when nothing was written in it.
    if (--g_batchDepth == 0) writeToDisk(settings());
}

int settingsDiskWrites() { return g_diskWrites; }

void useSettingsFile(const QString& iniPath)
{
    // Pending changes are synced before the store is replaced, even inside a batch. References
    // obtained from settings() earlier are invalid afterwards.
    if (g_settings) writeToDisk(*g_settings);
    if (iniPath.isEmpty())
        g_settings.reset();
    else
        g_settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

// f_RegGet leaves out untouched when the key or value is missing, so def survives. A stored empty
// text counts as found and is returned in place of def.
QString regGet(const QString& subKey, const QString& name, const QString& def, bool* found)
{
    QString out = def;
    const QString path = subKey.isEmpty() ? gv().gv_RegKey : gv().gv_RegKey + u'\\' + subKey;
    const bool ok = mdRegistry::f_RegGet(mdRegistry::HKEY_CURRENT_USER, path, name, out) == -1;
    if (found) *found = ok;
    return out;
}

bool regSet(const QString& subKey, const QString& name, const QString& data)
{
    const QString path = subKey.isEmpty() ? gv().gv_RegKey : gv().gv_RegKey + u'\\' + subKey;
    return mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, path, name, data) == -1;
}

} // namespace app

namespace mdRegistry {

using app::settings;

int f_RegGet(int, const QString& keyPath, const QString& name, QString& out, int)
{
    QSettings& s = settings();
    bool exists = false;
    const QString g = app::resolveGroup(s, app::groupOf(keyPath), &exists);
    if (!exists) return 0;
    s.beginGroup(g);
    const QString k = app::resolveKey(s, name);
    int rc = 0;
    if (!k.isEmpty()) {
        out = s.value(k).toString();
        rc = -1;
    }
    s.endGroup();
    return rc;
}

// Resolves group and name first, so writing "option" over a stored "Option" updates that entry and
// does not add a second spelling. A missing group needs no step of its own, since setValue brings
// it into being.
int f_RegSet(int, const QString& keyPath, const QString& name, const QString& data, int)
{
    QSettings& s = settings();
    bool exists = false;
    const QString g = app::resolveGroup(s, app::groupOf(keyPath), &exists);
    s.beginGroup(g);
    QString k = app::resolveKey(s, name);
    if (k.isEmpty()) k = app::encodeName(name);
    s.setValue(k, data);
    s.endGroup();
    app::written(s);
    // Outside a batch the sync has already run, so the status covers the disk write; within a
    // batch it is read before that sync.
    return s.status() == QSettings::NoError ? -1 : 0;
}

QString f_CutNul(const QString& text)
{
    // Cutting comes before trimming, so blanks in front of the NUL go too.
    const qsizetype i = text.indexOf(QChar(0));
    return (i < 0 ? text : text.left(i)).trimmed();
}

bool f_RegDeleteValue(int, const QString& keyPath, const QString& name)
{
    QSettings& s = settings();
    bool exists = false;
    const QString g = app::resolveGroup(s, app::groupOf(keyPath), &exists);
    if (!exists) return false;
    s.beginGroup(g);
    const QString k = app::resolveKey(s, name);
    // The test matters: QSettings::remove with an empty key would remove everything in the open
    // group.
    if (!k.isEmpty()) s.remove(k);
    s.endGroup();
    app::written(s);
    return !k.isEmpty();
}

bool f_RegDeleteKey(int, const QString& keyPath)
{
    QSettings& s = settings();
    bool exists = false;
    const QString g = app::resolveGroup(s, app::groupOf(keyPath), &exists);
    // An empty group path is the program key itself, which resolveGroup reports as existing;
    // passing it to remove would clear the whole store.
    if (!exists || g.isEmpty()) return false;
    s.remove(g);
    app::written(s);
    return true;
}

namespace {
// Decoded names of the values (keys false) or sub-keys (keys true) of a key.
QStringList enumerate(const QString& keyPath, bool keys)
{
    QSettings& s = settings();
    bool exists = false;
    const QString g = app::resolveGroup(s, app::groupOf(keyPath), &exists);
    // A missing key gives the same empty list as a key without entries.
    if (!exists) return {};
    s.beginGroup(g);
    QStringList out;
    for (const QString& k : keys ? s.childGroups() : s.childKeys()) out << app::decodeName(k);
    s.endGroup();
    return out;
}
} // namespace

QStringList f_RegEnumValues(int, const QString& keyPath) { return enumerate(keyPath, false); }
QStringList f_RegEnumKeys(int, const QString& keyPath) { return enumerate(keyPath, true); }

} // namespace mdRegistry
