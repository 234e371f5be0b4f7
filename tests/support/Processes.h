#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// What the system tells of a process, for tests that start real programs.
namespace test {

// The state letter of a process in /proc ('Z' a zombie), or 0 once it is gone.
inline char processState(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray st = f.readAll();
    const qsizetype close = st.lastIndexOf(')');
    return close > 0 && st.size() > close + 2 ? st[close + 2] : 0;
}

// It is there and no zombie.
inline bool processRuns(qint64 pid)
{
    const char s = processState(pid);
    return s != 0 && s != 'Z' && s != 'X';
}

// The processes whose parent is pid, as /proc tells them.
inline QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> out;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        if (!number) continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(id));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray st = f.readAll();
        // "pid (name) state ppid ...": the name may hold blanks and brackets, so it is read from its last ')'.
        const QList<QByteArray> rest = st.mid(st.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toLongLong() == pid) out << id;
    }
    return out;
}

// The ids that started programs wrote into a file, one a line.
inline QList<qint64> idsIn(const QString& file)
{
    QList<qint64> ids;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.trimmed().toLongLong() > 0) ids << l.trimmed().toLongLong();
    return ids;
}

} // namespace test
