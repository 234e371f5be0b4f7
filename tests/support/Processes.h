#pragma once

#include <QByteArray>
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
