/*
 * Works out what a compare row's script files hold and where they go, and words the messages for
 * failures. For one row, bindProfOutputs joins bindOutputText with fillProfileScript. makerFolder
 * only composes a path; makeMakerFolder then creates it on disk and returns an empty string on
 * success. walkBatch runs the caller's callbacks over the rows, and its BatchResult is what
 * batchEndText turns into the closing message. The replaceable clock and the last converted second
 * are static state that outlives the calls.
 */
#include "compare/ProfileMaker.h"

#include "compare/ReportNames.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace compare {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kSep = QStringLiteral("/!/");

// The function object is made on first use and handed out by reference, so setMakerClock writes
// the same one that makerNow reads.
std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> f;
    return f;
}
} // namespace

QString bindOutputText(const QStringList& bindLines)
{
    qsizetype size = 0;
    for (const QString& l : bindLines) size += l.size() + 2;
    QString joined;
    joined.reserve(size);
    for (const QString& l : bindLines) {
        joined += l;
        joined += kCrLf;
    }
    // One pass over the lines: CR LF, a lone CR and a lone LF each end a line, written as CR LF with
    // every "/!/" as TAB; the value list takes what follows a line's last "/!/" (else all but its first
    // two characters). The empty piece after the last line end counts as a line of the value list.
    QString text, values;
    text.reserve(joined.size() + 64);
    values.reserve(joined.size() / 2 + 64);
    const QStringView all(joined);
    // Takes one line without its line end and feeds both outputs: "1/!/A/!/5" adds 1, A and 5 with
    // TABs between them to text, and "5" to values. The line end for values is added here, the one
    // for text by the loop below.
    auto piece = [&](QStringView line) {
        for (qsizetype from = 0;;) {
            const qsizetype at = line.indexOf(kSep, from);
            if (at < 0) {
                text += line.mid(from);
                break;
            }
            text += line.mid(from, at - from);
            text += u'\t';
            from = at + kSep.size();
        }
        const qsizetype last = line.lastIndexOf(kSep);
        // Without a separator "AB12" gives "12"; a line of one character or none gives an empty
        // value, because the start is held to the line's size.
        values += last >= 0 ? line.mid(last + kSep.size()) : line.mid(qMin<qsizetype>(2, line.size()));
        values += kCrLf;
    };
    qsizetype i = 0;
    for (;;) {
        qsizetype j = i;
        while (j < all.size() && all[j] != u'\r' && all[j] != u'\n') ++j;
        piece(all.mid(i, j - i));
        // Tested after the call to piece, so the empty rest behind the final CR LF is handled too:
        // it leaves a blank line before the rule and an empty entry at the end of the values.
        if (j == all.size()) break;
        text += kCrLf;
        i = j + (all[j] == u'\r' && j + 1 < all.size() && all[j + 1] == u'\n' ? 2 : 1);
    }
    text += kCrLf;
    text += QString(30, u'-');
    text += kCrLf;
    text += values;
    text += kCrLf;
    return text;
}

BindProfOut bindProfOutputs(const QString& tpl, const QStringList* bindLines, const OutlineRow& outline,
                            ProfileValues values)
{
    BindProfOut out;
    if (bindLines) out.bind = bindOutputText(*bindLines);
    // The bind text is already set at this point, so a row without an outline still returns it,
    // with hint and prof left empty.
    if (!outline.found) return out;
    out.hint = outline.p1;
    // values is the function's own copy, so the caller's stays unchanged. Both outline parts are
    // filled in, and the placeholder present in the template decides which one reaches the script.
    values.xml = outline.p2;
    values.hint = outline.p1;
    out.prof = fillProfileScript(tpl, values);
    return out;
}

QDateTime localSecond(qint64 secsSinceEpoch)
{
    // A batch asks many times a second; the local time of a second is worked out once, as reading
    // the local time asks the system for its time zone every time.
    static qint64 second = std::numeric_limits<qint64>::min();
    static QDateTime local;
    if (secsSinceEpoch != second) {
        second = secsSinceEpoch;
        local = QDateTime::fromSecsSinceEpoch(secsSinceEpoch);
    }
    return local;
}

QDateTime makerNow()
{
    if (clockFn()) return clockFn()();
    return localSecond(QDateTime::currentSecsSinceEpoch());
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
    // A value without a folder name adds no level and the next one moves up: with an empty task
    // the path is logDir/prj/exec.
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
    // Collects the levels from the deepest upwards by cutting at the last "/". Only lengths are
    // compared, so folder must be logDir with levels added, as makerFolder builds it: "/log" and
    // "/log/P/T" give "/log", "/log/P", "/log/P/T".
    while (!p.isEmpty() && p.size() > logDir.size()) {
        levels.prepend(p);
        p = p.left(p.lastIndexOf(u'/'));
    }
    levels.prepend(logDir);
    for (const QString& level : levels) {
        if (QFileInfo(level).isDir()) continue;
        // mkdir makes a single level and also fails when the folder exists, so the second look
        // accepts one that appeared since the check above.
        if (!QDir().mkdir(level) && !QFileInfo(level).isDir()) return level;
    }
    return {};
}

QString profileFileName(int row, const QString& stamp, const QString& bfSqlId, const QString& bfPhv,
                        const QString& afSqlId)
{
    return QString::number(row) + u'.' + stamp + u'_' + inFileName(bfSqlId) + QStringLiteral(" (") + inFileName(bfPhv)
        + QStringLiteral(") - ") + inFileName(afSqlId) + QStringLiteral(".SQL");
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
    // A folder failure handed in takes this place first; later row failures are then counted, but
    // their text is not kept.
    r.firstFailure = folderFailure;
    for (int i = 1; i <= count; ++i) {
        // A row lands in one of the four counts, and a failure does not stop the walk.
        // hasRowNumber and progress may be left unset; makeRow may not.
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

QString readFailureText(const QString& what, qint64 number, const QString& text)
{
    return what + QStringLiteral(" 조회 실패 : ") + (number != 0 ? QString::number(number) + QStringLiteral(" - ") : QString()) + text;
}

QString rowFailureText(int row, const QString& sqlId, const QStringList& reads)
{
    return QStringLiteral("Row ") + QString::number(row) + QStringLiteral(" (SQL_ID : ") + sqlId + u')' + kCrLf
        + reads.join(kCrLf);
}

QString batchEndText(const QString& done, const BatchResult& r)
{
    // The failed count alone decides; skipped and blank rows are mentioned in neither form.
    if (r.failed == 0) return done;
    return done + kCrLf + kCrLf + QStringLiteral("생성 : ") + QString::number(r.written) + QStringLiteral(" 건, 실패 : ")
        + QString::number(r.failed) + QStringLiteral(" 건");
}

QString statusLine(const QString& text)
{
    QStringList lines;
    for (const QStringView l : QStringView(text).split(u'\n')) {
        // Splitting at LF leaves the CR of a CR LF on the line, and trimmed takes it off: "a", CR
        // LF, CR LF, "b" becomes "a b".
        const QStringView t = l.trimmed();
        if (!t.isEmpty()) lines << t.toString();
    }
    return lines.join(u' ');
}

} // namespace compare
