#pragma once

#include "app/Globals.h"
#include "db/Connections.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace test {

// Fresh program-wide state, connections and settings (an ini file in a temporary folder) for one
// test; the base folder is the temporary folder with Config, Log and Temp below it.
class ScopedGlobals {
public:
    ScopedGlobals();
    ~ScopedGlobals();
    app::Globals& g() { return globals_; }
    db::Connections& cn() { return cns_; }
    QString dir() const { return tmp_.path(); }
    QString path(const QString& rel) const { return tmp_.filePath(rel); }

private:
    QTemporaryDir tmp_;
    app::Globals globals_;
    db::Connections cns_;
    app::Globals* prevG_ = nullptr;
    db::Connections* prevC_ = nullptr;
    int prevBlink_ = -1;
};

// A UTF-8 literal as a QString (the tests' Korean texts)
inline QString u(const char* s) { return QString::fromUtf8(s); }

// Folder of the sources (fixtures, Config/)
QString sourceDir();

// Writes bytes to a file, creating folders; returns the path.
QString writeFile(const QString& path, const QByteArray& bytes);

// An existing folder nothing can be written in while this lives, as a user meets it: for an ordinary
// account its write permission is taken away; root passes over permissions, so for root it is mounted
// read-only onto itself (Linux). how() says which took: Mode or ReadOnlyMount, or None where neither
// can be had (a test then skips what needs it).
class ReadOnlyFolder {
public:
    enum How { None, Mode, ReadOnlyMount };
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    How how() const { return how_; }

private:
    QString path_;
    How how_ = None;
};

} // namespace test
