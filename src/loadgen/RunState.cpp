/*
 * Keeps how a process ended in one small UTF-8 text file per process number, as KEY:=VALUE lines.
 * The reader splits the file at CR LF and takes each line by itself, so the writer first flattens
 * its text values to one line. With an empty tempDir nothing is written, read or removed.
 */
#include "loadgen/RunState.h"

#include "loadgen/KnFiles.h"

#include <QDir>
#include <QFile>

namespace loadgen {
namespace {

QString oneLine(QString t)
{
    // The pair goes first, so CR LF gives one blank, not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    return t.trimmed();
}

} // namespace

QString stateFileName(int n) { return QString::number(n) + QStringLiteral(".KN_state.cfg"); }

bool writeRunState(const QString& tempDir, int n, const RunState& s)
{
    if (tempDir.isEmpty()) return false;
    const QString text = QStringLiteral("EXIT:=") + QString::number(s.exitCode) + QStringLiteral("\r\nSTART_ID:=")
                         + oneLine(s.startId) + QStringLiteral("\r\nREASON:=") + oneLine(s.reason) + QStringLiteral("\r\n");
    return writePrivateBytes(QDir(tempDir).filePath(stateFileName(n)), text.toUtf8());
}

RunState readRunState(const QString& tempDir, int n)
{
    RunState s;
    QFile f(QDir(tempDir).filePath(stateFileName(n)));
    if (tempDir.isEmpty() || !f.open(QIODevice::ReadOnly)) return s;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"))) {
        // The first ":=" splits, so a reason may hold another.
        const qsizetype at = line.indexOf(QStringLiteral(":="));
        if (at < 0) continue;
        const QString key = line.left(at), value = line.mid(at + 2);
        if (key == QLatin1String("EXIT")) {
            // valid rests on EXIT alone: without a number there the state stays not valid.
            s.exitCode = value.toInt(&s.valid);
        } else if (key == QLatin1String("START_ID")) {
            s.startId = value;
        } else if (key == QLatin1String("REASON")) {
            s.reason = value;
        }
    }
    return s;
}

void removeRunState(const QString& tempDir, int n)
{
    if (!tempDir.isEmpty()) QFile::remove(QDir(tempDir).filePath(stateFileName(n)));
}

} // namespace loadgen
