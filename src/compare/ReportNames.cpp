/*
 * Works out where a row's report goes and writes it there. The file name comes from the caller's
 * format or a built-in pattern, is cleaned of separators and special characters, and is put below
 * a root folder and up to two sub-folders. ReportFileStep::run takes these steps in order: name,
 * folders, length check, write. Its counter errCnt_ lives across calls, so that a batch reports
 * its first failure and only marks the later ones in their outcome.
 */
#include "compare/ReportNames.h"

#include "app/mdFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace compare {

// Keeps a value from splitting into folders: "A/B\C" becomes "A_B_C".
QString inFileName(QString v)
{
    v.replace(u'\\', u'_');
    v.replace(u'/', u'_');
    return v;
}

namespace {

QString moduleName(const QString& module)
{
    QString m = module;
    return m.remove(QStringLiteral("(TNS V1-V3)"));
}

} // namespace

// Tokens are replaced in the table's order, each over the whole text and with exact letter case; a
// token that is not in the table stays as typed.
QString expandFnFmt(const QString& fmt, const ReportRow& row, const QString& stamp)
{
    const QString d = stamp.left(6);
    const QString yy = d.mid(0, 2), mm = d.mid(2, 2), dd = d.mid(4, 2);
    const std::pair<const char*, QString> tokens[] = {
        {"{DATE[YYMMDD]}", d},
        {"{DATE[YY.MM.DD]}", yy + u'.' + mm + u'.' + dd},
        {"{DATE[YYYYMMDD]}", QStringLiteral("20") + d},
        {"{DATE[YYYY.MM.DD]}", QStringLiteral("20") + yy + u'.' + mm + u'.' + dd},
        {"{BF_SQL_ID}", inFileName(row.bfSqlId)},
        {"{AF_SQL_ID}", inFileName(row.afSqlId)},
        {"{DO_ID}", inFileName(row.doId)},
        {"{MODULE}", inFileName(moduleName(row.module))},
        {"{BF_DB_NAME}", inFileName(row.bfDbName)},
        {"{BF_DBUSER}", inFileName(row.bfDbUser)},
        {"{TUNER_NAME}", inFileName(row.tuner)},
    };
    QString out = fmt;
    for (const auto& [token, value] : tokens) out.replace(QLatin1String(token), value);
    return out;
}

QString defaultReportName(const ReportRow& row, int gridRow, const QString& stamp, const QString& ext)
{
    // The ")" in the middle closes the "Tuning Guide(" that is put in front below.
    QString q = inFileName(row.prjNm) + u'-' + inFileName(row.bfDbName) + u'-' + inFileName(moduleName(row.module)) + u'-'
        + inFileName(row.bfSqlId) + u'_' + inFileName(row.afSqlId) + u'.' + inFileName(row.afPhv) + QStringLiteral(").")
        + stamp.left(6);
    // Has to come before the single colon: "A : B" gives "A_B" here, but would give "A _ B" the
    // other way round. Colons in the DB user and tuner are left for cleanReportName to drop.
    q.replace(QStringLiteral(" : "), QStringLiteral("_"));
    q.replace(u':', u'_');
    return QStringLiteral("Tuning Guide(") + q + u'_' + inFileName(row.afDbUser) + u'.' + inFileName(row.tuner) + u'.'
        + QString::number(gridRow) + u'.' + ext;
}

QString cleanReportName(const QString& name)
{
    QString n = name;
    n.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    n.remove(u'\r');
    n.remove(u'\n');
    n.replace(u'|', u'_');
    // Turns the slashes of the format into "_", so only a backslash can name a sub-folder.
    n.replace(u'/', u'_');
    n.replace(u'*', u'-');
    n.replace(u'>', u'_');
    n.replace(u'<', u'_');
    n.remove(u':');
    n.remove(u' ');
    return n;
}

QString reportFileName(const QString& fnFmt, const ReportRow& row, int gridRow, const QString& stamp, const QString& ext)
{
    // The default name already ends in the extension; an expanded format gets it here.
    const QString raw = fnFmt.isEmpty() ? defaultReportName(row, gridRow, stamp, ext)
                                        : expandFnFmt(fnFmt, row, stamp) + u'.' + ext;
    // A backslash left in the name names a sub-folder of the report folder: never an empty part,
    // "." or ".." (so never a way out).
    QStringList parts = cleanReportName(raw).split(u'\\');
    QStringList kept;
    for (QString& p : parts) {
        if (p.isEmpty()) continue;
        // Keeps the length: format "a\..\b" with extension "SQL" ends as "a/__/b.SQL".
        if (p == u"." || p == u"..") p.fill(u'_');
        kept << p;
    }
    return kept.join(u'/');
}

// An empty result means that the value gives no folder level. Unlike in file names, blanks and
// colons stay.
QString folderName(const QString& value)
{
    const QString v = inFileName(value);
    if (v.isEmpty() || v == u"." || v == u"..") return {};
    return v;
}

QString reportSubFolder(bool byProject, bool byDbUser, const QString& prjNm, const QString& afDbUser)
{
    QStringList parts;
    if (byProject && !folderName(prjNm).isEmpty()) parts << folderName(prjNm);
    if (byDbUser && !folderName(afDbUser).isEmpty()) parts << folderName(afDbUser);
    return parts.join(u'/');
}

QString reportRoot(const QString& baseDir)
{
    return baseDir + QStringLiteral("/Log/_TuneReport");
}

void makeReportFolders(const QString& baseDir, const QString& subFolder)
{
    // Made when missing; a folder that is there is only looked at
    const QString root = reportRoot(baseDir);
    // mkpath also makes missing parents. Its result is not looked at: a folder that could not be
    // made shows up when the file is written.
    if (!QFileInfo(root).isDir()) QDir().mkpath(root);
    // By the full path: a relative name starting with ":" would be taken for a resource path.
    if (!subFolder.isEmpty() && !QFileInfo(root + u'/' + subFolder).isDir()) QDir().mkpath(root + u'/' + subFolder);
}

// Creates the root if needed but not the sub-folder: a row whose folder does not exist yet opens
// the root. So does an empty project, even when only the DB user folder is switched on.
QString reportFolderToOpen(const QString& baseDir, bool byProject, bool byDbUser, const QString& prjNm,
                           const QString& afDbUser)
{
    QDir().mkpath(reportRoot(baseDir));
    const QString root = reportRoot(baseDir);
    if (prjNm.isEmpty()) return root;
    const QString sub = reportSubFolder(byProject, byDbUser, prjNm, afDbUser);
    if (sub.isEmpty()) return root;
    const QString f = root + u'/' + sub;
    return QFileInfo(f).isDir() ? f : root;
}

QString longPathMessage()
{
    return QStringLiteral("파일명 경로가 %1자를 초과했습니다.").arg(kReportPathLimit) + QStringLiteral("\r\n")
        + QStringLiteral("화면상의 파일명을 참조하여 수동으로 작성해주세요.");
}

QString reportReadFailedText(const QStringList& reads)
{
    return QStringLiteral("현재 Row의 튜닝리포트를 생성하지 못했습니다. (파일 생성 안함)\r\n\r\n") + reads.join(QStringLiteral("\r\n"));
}

QString reportBatchEndText(int made, const QStringList& failedRows)
{
    if (failedRows.isEmpty())
        return QStringLiteral("총 ") + QString::number(made) + QStringLiteral(" 개의 튜닝된 SQL에 대한 보고서 생성이 완료되었습니다.");
    constexpr int kShown = 10;
    QString t = QStringLiteral("튜닝 보고서 생성 : ") + QString::number(made) + QStringLiteral(" 개, 실패 : ")
        + QString::number(failedRows.size()) + QStringLiteral(" 개");
    // With 13 failed rows the first 10 are listed and the line after them says 3 more.
    for (int i = 0; i < failedRows.size() && i < kShown; ++i) t += QStringLiteral("\r\n\r\n") + failedRows[i];
    if (failedRows.size() > kShown)
        t += QStringLiteral("\r\n\r\n... 외 ") + QString::number(failedRows.size() - kShown) + QStringLiteral(" 개");
    return t;
}

// Two measures apply: the whole path in UTF-16 units, each part in UTF-8 bytes. A Hangul syllable
// counts 1 in the first and 3 in the second. Exactly at a limit still passes.
bool reportPathTooLong(const QString& path)
{
    if (path.size() > kReportPathLimit) return true;
    for (const QStringView part : QStringView(path).split(u'/'))
        if (part.toUtf8().size() > kNamePartLimit) return true;
    return false;
}

// Returns an empty string on success, otherwise the cause, which run takes as its sign of failure.
QString writeReportFile(const QString& path, const QString& text, bool utf8)
{
    QString cause;
    if (!utf8) return mdFile::f_WriteFile(path, text, &cause) ? QString() : cause;
    QFile f(path);
    const QByteArray bytes = text.toUtf8();
    // The three bytes are the UTF-8 byte order mark. flush pushes the buffered data out while an
    // error can still be returned; closing in the destructor could not report one.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("\xEF\xBB\xBF", 3) == 3
        && f.write(bytes) == bytes.size() && f.flush())
        return {};
    return QString::number(int(f.error())) + u'.' + f.errorString();
}

ReportFileStep::Outcome ReportFileStep::run(const Kind& kind, const ReportRow& row, const Place& place)
{
    Outcome o;
    o.text = kind.text;
    const QString name = reportFileName(place.fnFmt, row, place.gridRow, place.stamp, kind.ext);
    const QString sub = reportSubFolder(place.byProject, place.byDbUser, row.prjNm, row.afDbUser);
    // Comes before the length check, so the folders are made even when the file itself is not
    // written.
    makeReportFolders(place.baseDir, sub);
    const QString folder = reportRoot(place.baseDir) + (sub.isEmpty() ? QString() : u'/' + sub);
    o.path = folder + u'/' + name;
    if (reportPathTooLong(o.path)) {
        o.tooLong = true;
        o.text = QStringLiteral("파일명 : ") + name.section(u'/', -1) + QStringLiteral("\r\n") + kind.text;
        // Outside a batch a too long path sets tooLong but not failed, and leaves errCnt_ alone.
        if (!place.batch) {
            if (message) message(longPathMessage());
            return o;
        }
        // A batch counts it as a failure: told when it is the run's first, with the path to copy.
        o.failed = true;
        if (errCnt_ > 0) return o;
        ++errCnt_;
        o.reported = true;
        if (clipboard) clipboard(o.path);
        if (output) output(longPathMessage() + QStringLiteral("\r\n파일명 : ") + o.path);
        if (message) message(longPathMessage());
        return o;
    }
    // The folders a backslash of the format names, below the report folder (no part is "." or "..");
    // a failure shows at the write.
    if (const int slash = int(name.lastIndexOf(u'/')); slash > 0) QDir().mkpath(folder + u'/' + name.left(slash));
    QString error;
    if (kind.ext == u"HTML") {
        if (!kind.text.isEmpty()) error = writeReportFile(o.path, kind.text, true);   // an empty text writes nothing
        // An empty HTML text ends as neither written nor failed, and run returns just below.
        o.written = error.isEmpty() && !kind.text.isEmpty();
    } else {
        error = writeReportFile(o.path, kind.text, false);
        o.written = error.isEmpty();
    }
    if (error.isEmpty()) return o;
    o.failed = true;
    o.error = error;
    // A later failure of a batch keeps its failed flag and error text but calls no hook. Outside a
    // batch each failure is reported, whatever the counter says.
    if (place.batch && errCnt_ > 0) return o;
    ++errCnt_;
    o.reported = true;
    // The clipboard is filled before the message is shown, because the message says the file name
    // has been copied. Each hook is optional.
    if (clipboard) clipboard(o.path);
    if (output) output(error + QStringLiteral("\r\n파일명 : ") + o.path);
    if (message) message(error + QStringLiteral(" (파일이름 클립보드로 복사)"));
    return o;
}

} // namespace compare
