#include "compare/ProfileMaker.h"

#include "compare/ReportNames.h"

#include <QDir>
#include <QFileInfo>

namespace compare {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kSep = QStringLiteral("/!/");

std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> f;
    return f;
}

QString inName(QString v)
{
    v.replace(u'\\', u'_');
    v.replace(u'/', u'_');
    return v;
}
} // namespace

QString bindOutputText(const QStringList& bindLines)
{
    qsizetype size = 0;
    for (const QString& l : bindLines) size += l.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& l : bindLines) text += l + kCrLf;
    // Every line end becomes CR LF: CR LF and lone LF to CR first, then each CR to CR LF.
    text.replace(kCrLf, QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    text.replace(QStringLiteral("\r"), kCrLf);

    QString values;
    values.reserve(text.size() / 2);
    for (const QStringView line : QStringView(text).split(kCrLf)) {
        const qsizetype at = line.lastIndexOf(kSep);
        if (at >= 0) values += line.mid(at + kSep.size());
        else values += line.mid(qMin<qsizetype>(2, line.size()));
        values += kCrLf;
    }
    text.replace(kSep, QStringLiteral("\t"));
    return text + kCrLf + QString(30, u'-') + kCrLf + values + kCrLf;
}

BindProfOut bindProfOutputs(const QString& tpl, const QStringList* bindLines, const OutlineRow& outline,
                            ProfileValues values)
{
    BindProfOut out;
    if (bindLines) out.bind = bindOutputText(*bindLines);
    if (!outline.found) return out;
    out.hint = outline.p1;
    values.xml = outline.p2;
    values.hint = outline.p1;
    out.prof = fillProfileScript(tpl, values);
    return out;
}

QDateTime makerNow()
{
    return clockFn() ? clockFn()() : QDateTime::currentDateTime();
}

std::function<QDateTime()> setMakerClock(std::function<QDateTime()> clock)
{
    auto prev = clockFn();
    clockFn() = std::move(clock);
    return prev;
}

QString makerFolder(const QString& logDir, const QString& prj, const QString& task, const QString& exec, bool profiles)
{
    QString path = logDir;
    for (const QString& v : {prj, task, exec}) {
        const QString name = folderName(v);
        if (!name.isEmpty()) path += u'/' + name;
    }
    if (profiles) path += QStringLiteral("/SQL_PROFILES");
    return path;
}

QString makeMakerFolder(const QString& logDir, const QString& folder)
{
    // One level at a time, so the message names the level that could not be made.
    QStringList levels;
    QString p = folder;
    while (!p.isEmpty() && p.size() > logDir.size()) {
        levels.prepend(p);
        p = p.left(p.lastIndexOf(u'/'));
    }
    levels.prepend(logDir);
    for (const QString& level : levels) {
        if (QFileInfo(level).isDir()) continue;
        if (!QDir().mkdir(level) && !QFileInfo(level).isDir()) return level;
    }
    return {};
}

QString profileFileName(int row, const QString& stamp, const QString& bfSqlId, const QString& bfPhv,
                        const QString& afSqlId)
{
    return QString::number(row) + u'.' + stamp + u'_' + inName(bfSqlId) + QStringLiteral(" (") + inName(bfPhv)
        + QStringLiteral(") - ") + inName(afSqlId) + QStringLiteral(".SQL");
}

QString folderFailureText(const QString& path)
{
    return QStringLiteral("폴더를 만들지 못했습니다.") + kCrLf + path;
}

QString fileFailureText(const QString& path)
{
    return QStringLiteral("파일을 쓰지 못했습니다.") + kCrLf + path;
}

BatchResult walkBatch(int count, const BatchWalk& walk, const QString& folderFailure)
{
    BatchResult r;
    r.firstFailure = folderFailure;
    for (int i = 1; i <= count; ++i) {
        if (walk.hasRowNumber && !walk.hasRowNumber(i)) {
            ++r.blank;
        } else {
            QString failed;
            switch (walk.makeRow(i, &failed)) {
            case RowResult::Written: ++r.written; break;
            case RowResult::Skipped: ++r.skipped; break;
            case RowResult::Failed:
                ++r.failed;
                if (r.firstFailure.isEmpty()) r.firstFailure = failed;
                break;
            }
        }
        if (walk.progress) walk.progress(i);
    }
    return r;
}

} // namespace compare
