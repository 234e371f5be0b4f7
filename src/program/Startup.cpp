/*
 * Prepares what the program needs before its windows work: the command-line login, the base folder
 * with its subfolders, and the stored options, all put into plain values or Globals. fixFolders
 * chooses the folder at start by trying real writes through baseFolderProblem, and useBaseFolder
 * then derives the other paths from it; setBaseFolder does the same for a folder chosen later and
 * adds the shipped Config files. The remaining functions check typed setup values, compare
 * versions and build texts. Problems come back as texts, lists or flags, and an empty text or list
 * means success.
 */
#include "program/Startup.h"
#include "app/mdRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QVersionNumber>

#include <filesystem>
#include <system_error>

namespace app {

// Tells three cases apart: blank text leaves present false, a wrong field count sets present
// alone, and six fields set valid too. Empty fields count, so "u:p:a::1521:s" is valid with an
// empty ip, whereas a password containing ':' makes seven fields and is refused.
CommandLine parseCommandLine(const QString& text)
{
    CommandLine c;
    const QString t = text.trimmed();
    if (t.isEmpty()) return c;
    c.present = true;
    const QStringList f = t.split(u':');
    if (f.size() != 6) return c;
    c.valid = true;
    c.user = f[0].trimmed();
    // Not trimmed like the others, since spaces can belong to a password.
    c.password = f[1];
    c.alias = f[2].trimmed();
    c.ip = f[3].trimmed();
    c.port = f[4].trimmed();
    c.service = f[5].trimmed();
    return c;
}

QString badCommandLineText(const QString& text)
{
    // The password may be in it, so the text itself is not repeated.
    const int fields = int(text.trimmed().split(u':').size());
    return QStringLiteral("The command line must have six fields separated by ':'\n"
                          "(user:password:TNS alias:IP address:port:service name); it has %1.\n\n"
                          "The program starts without it.").arg(fields);
}

namespace {

// Why the program cannot make a folder or write a file in it, in the user's words with the system's
// reason; "" when it can. The write is tried, not the permissions read: those say nothing on a
// read-only mount, or for an administrator.
QString writeProblem(const QString& dir)
{
    const QFileInfo fi(dir);
    if (fi.exists() && !fi.isDir()) return QStringLiteral("같은 이름의 파일이 있어 폴더를 만들 수 없습니다.");
    std::error_code ec;
    // Makes missing parents too and takes an existing folder as success. The error_code form
    // reports a failure without throwing.
    std::filesystem::create_directories(fi.filesystemAbsoluteFilePath(), ec);
    if (ec) return QStringLiteral("폴더를 만들 수 없습니다. (") + QString::fromLocal8Bit(ec.message()) + u')';
    // The X's are replaced to give an unused name, and the file is removed when probe goes out of
    // scope. The folder itself stays, even when the probe fails.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("write-probe-XXXXXX")));
    if (!probe.open()) return QStringLiteral("폴더에 파일을 쓸 수 없습니다. (") + probe.errorString() + u')';
    return {};
}

// The shipped Config files the data folder does not have yet; a file there is the user's and stays.
// The files that could not be copied.
QStringList copyMissingFiles(const QString& from, const QString& to)
{
    QStringList failed;
    const QDir src(from);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(src.relativeFilePath(file));
        if (QFileInfo::exists(target)) continue;
        // QFile::copy does not make folders, so the subfolder has to exist first. A failure here
        // is not checked, as it shows up as a failed copy on the next line.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target)) failed << target;
    }
    return failed;
}

} // namespace

// Takes the first folder that works: the stored option, the program's own folder, then the user's
// data folder. When none of them does, the program's folder is used all the same. The returned
// text is empty unless a stored folder had to be passed over.
QString fixFolders(Globals& g, const QString& programDir, const QString& baseDirOption, const QString& userDataDir)
{
    QString base = QDir::cleanPath(programDir);
    const QString opt = mdRegistry::f_CutNul(baseDirOption);
    const QString stored = opt.isEmpty() ? QString() : QDir::cleanPath(opt);
    // A stored folder the program cannot write in (a share gone read-only, a drive not there) is kept
    // in the option, so that it is used again once it can be; this run uses the folder it would use
    // without the option.
    const QString storedProblem = stored.isEmpty() ? QString() : baseFolderProblem(stored);
    if (!stored.isEmpty() && storedProblem.isEmpty()) {
        base = stored;
    } else if (!userDataDir.isEmpty() && !baseFolderProblem(base).isEmpty()) {
        // An installed copy: its folder is not the user's to write. The user's data folder takes the
        // base folder's place, with the Config files shipped beside the program.
        const QString data = QDir::cleanPath(userDataDir);
        if (writeProblem(data).isEmpty()) {
            // Has to run before base changes, because base still names the program folder the
            // Config files are copied from.
            copyMissingFiles(QDir(base).filePath(QStringLiteral("Config")), QDir(data).filePath(QStringLiteral("Config")));
            base = data;
        }
    }
    useBaseFolder(g, base);
    // Keeps the folder this run started with; setBaseFolder changes gv_BaseDir but not this one.
    g.gv_BaseDir0 = g.gv_BaseDir;
    if (storedProblem.isEmpty()) return {};
    return QStringLiteral("Base Directory(Option\\BASE_DIRECTORY)로 저장된 폴더를 사용할 수 없습니다 : ")
         + QDir::toNativeSeparators(stored) + QStringLiteral("\r\n") + storedProblem + QStringLiteral("\r\n\r\n")
         + QStringLiteral("이번 실행은 다음 폴더를 Base Directory로 사용합니다 : ") + QDir::toNativeSeparators(g.gv_BaseDir)
         + QStringLiteral("\r\n저장된 설정은 그대로 두었습니다. 폴더에 쓸 수 있게 한 후 다시 시작하거나, "
                          "Setup 메뉴의 Set Base Directory로 다른 폴더를 지정하십시오.");
}

// The base folder itself must exist already, while Log and Temp are made as part of the trial and
// stay when both can be written.
QString baseFolderProblem(const QString& base)
{
    if (!QFileInfo(base).isDir()) return QDir::toNativeSeparators(base) + QStringLiteral(" : 폴더가 없습니다.");
    QStringList made;   // taken away again when the folder cannot be used: a refused folder keeps nothing
    for (const QString& name : {QStringLiteral("Log"), QStringLiteral("Temp")}) {
        const QString dir = QDir(base).filePath(name);
        const bool existed = QFileInfo::exists(dir);
        const QString why = writeProblem(dir);
        // Looked up after the trial, since writeProblem can make the folder and still fail on the
        // file. If Log is new and Temp turns out to be a plain file, Log is removed again; a Log
        // that was there before is left alone.
        if (!existed && QFileInfo(dir).isDir()) made << dir;
        if (!why.isEmpty()) {
            for (const QString& d : std::as_const(made)) QDir().rmdir(d);
            return QDir::toNativeSeparators(dir) + QStringLiteral(" : ") + why;
        }
    }
    return {};
}

QString refusedBaseFolderText(const QString& folder, const QString& problem)
{
    return QStringLiteral("다음 폴더는 Base Directory로 지정할 수 없습니다 : ") + QDir::toNativeSeparators(folder)
         + QStringLiteral("\r\n") + problem + QStringLiteral("\r\n\r\n")
         + QStringLiteral("Log, Temp 폴더를 만들고 파일을 쓸 수 있는 폴더를 지정하십시오. Base Directory는 바뀌지 않았습니다.");
}

// Sets the paths even when a folder cannot be made; the result lists those that failed. Only Log
// and Temp are created here, not Config or the profile folders. Trailing separators are cut, so
// "/data//" becomes "/data", but a lone "/" stays.
QStringList useBaseFolder(Globals& g, const QString& base)
{
    QString b = base;
    while (b.size() > 1 && (b.endsWith(u'/') || b.endsWith(u'\\'))) b.chop(1);
    const QDir d(b);
    g.gv_BaseDir = b;
    g.gv_ConfigDir = d.filePath(QStringLiteral("Config"));
    g.gv_LogDir = d.filePath(QStringLiteral("Log"));
    g.gv_TempDir = d.filePath(QStringLiteral("Temp"));
    g.gv_ProfCaptureDir = QDir(g.gv_ConfigDir).filePath(QStringLiteral("10.Profiles/Capture"));
    g.gv_ProfReplayDir = QDir(g.gv_ConfigDir).filePath(QStringLiteral("10.Profiles/Replay"));
    QStringList failed;
    for (const QString& dir : {g.gv_LogDir, g.gv_TempDir})
        if (!QDir().mkpath(dir)) failed << dir;
    return failed;
}

QStringList setBaseFolder(Globals& g, const QString& base, const QString& programDir)
{
    const QString shipped = QDir(QDir::cleanPath(programDir)).filePath(QStringLiteral("Config"));
    // Comes first because it sets gv_ConfigDir, the target of the copy below. That copy is skipped
    // when both paths lead to the same folder, links resolved, as when the program's own folder is
    // chosen.
    QStringList failed = useBaseFolder(g, QDir::cleanPath(base));
    if (QDir(shipped).exists() && QDir(shipped).canonicalPath() != QDir(g.gv_ConfigDir).canonicalPath())
        failed << copyMissingFiles(shipped, g.gv_ConfigDir);
    return failed;
}

QString baseFolderFailText(const QStringList& failed)
{
    QStringList shown;
    for (const QString& f : failed) shown << QDir::toNativeSeparators(f);
    return QStringLiteral("다음 폴더 또는 파일을 만들지 못했습니다.\r\n\r\n") + shown.join(QStringLiteral("\r\n"));
}

// Case does not matter, so "True" gives true. Any other text, such as "1" or an empty value,
// leaves current as it is.
bool boolOption(const QString& stored, bool current)
{
    const QString s = mdRegistry::f_CutNul(stored).toUpper();
    if (s == QLatin1String("TRUE")) return true;
    if (s == QLatin1String("FALSE")) return false;
    return current;
}

void readOptions(Globals& g)
{
    const QString opt = QStringLiteral("Option");
    // Without the found pointer a missing value and a stored empty one look the same, which is why
    // REP_TBS passes it.
    auto get = [&](const char* name, bool* found = nullptr) {
        return mdRegistry::f_CutNul(regGet(opt, QLatin1String(name), {}, found));
    };
    // COMPUTERNAME is set by Windows; elsewhere the host name takes its place. It is needed before
    // the default web address below is built from it.
    QString computer = qEnvironmentVariable("COMPUTERNAME");
    if (computer.isEmpty()) computer = QSysInfo::machineHostName();
    g.gv_ComputerName = computer;

    g.gv_RepOwner = get("DEF_REP_USER");
    bool found = false;
    const QString tbs = get("REP_TBS", &found);
    // A stored empty tablespace means "no TABLESPACE clause"; only a missing value gets the default.
    g.gv_RepTBS = found ? tbs : QStringLiteral("SYSAUX");
    const QString plan = get("DEF_EXP_PLAN_TAB");
    g.gv_ExpPlanTab = plan.isEmpty() ? QStringLiteral("SYS.PLAN_TABLE$") : plan;
    g.gv_DefTuner = get("DEF_TUNER");
    const QString web = get("DEF_WEB_URL");
    g.gv_DefWebURL = web.isEmpty() ? QStringLiteral("http://") + computer + u'/' : web;
    g.gv_DefSchema = get("DEF_SCHEMA");
    g.gv_FnFmt = get("FNFMT");
    g.gv_KeywordColor = boolOption(get("SQL_Keyword_Color"), true);
    g.gv_DBCnChk = boolOption(get("DBCnChk"), false);
}

void setStartValues(Globals& g)
{
    g.gv_DBType = QStringLiteral("ORACLE");
    g.gv_RunMode = QStringLiteral("DBA");
    g.gv_SQLTab = QStringLiteral("QXM$SQL");
    g.gv_SQLRunTab = QStringLiteral("QXM$SQL_RUN");
    g.gv_SQLPlanTab = QStringLiteral("QXM$SQL_PLAN");
    g.gv_CurMode = QStringLiteral("MAIN");
    g.gv_ScreenNote = screenNote();
}

QString screenNote()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString rule = QStringLiteral("--") + QString(97, u'=');
    return crlf + rule + crlf
         + QStringLiteral("화면 해상도가 FULL HD(1920*1080)가 아니거나, FULL HD라도 화면 비율이 100%보다 큰 경우") + crlf
         + QStringLiteral("화면 하단의 메시지창이 가려지는 경우 별도창으로 보여줍니다.") + crlf
         + QStringLiteral("화면 비율 조정 : \"윈도우설정 > 디스플레이 > 배율 및 레이아웃 > 텍스트, 앱 및 기타 항목의 크기변경\"") + crlf
         + rule + crlf
         + QStringLiteral("/") + crlf;
}

// Turns "Text|*.txt;*.log|All|*.*" into "Text (*.txt *.log);;All (*.*)". Parts are read in pairs,
// so a last description without a pattern is dropped.
QString qtFileFilter(const QString& legacyFilter)
{
    const QStringList parts = legacyFilter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return out.join(QStringLiteral(";;"));
}

bool isNewerVersion(const QString& remote, const QString& local)
{
    static const QRegularExpression re(QStringLiteral("^\\d+(\\.\\d+)*$"));
    const QString r = remote.trimmed(), l = local.trimmed();
    // Anything but digits and dots, such as "1.2b" or an empty answer, counts as not newer. The
    // comparison goes number by number, so 1.10 is newer than 1.9, which a text comparison would
    // get wrong.
    if (!re.match(r).hasMatch() || !re.match(l).hasMatch()) return false;
    return QVersionNumber::fromString(r) > QVersionNumber::fromString(l);
}

// No input at all returns neither acceptance nor message, which sets it apart from an empty entry.
// With allowOwner, "sys.plan_table$" is accepted as "SYS.PLAN_TABLE$"; without it the dot makes
// the same entry fail.
SetupValue checkSetupName(const std::optional<QString>& input, bool allowEmpty, bool allowOwner)
{
    static const QRegularExpression name(QStringLiteral("^[A-Z][A-Z0-9_$#]*$"));
    static const QRegularExpression owned(QStringLiteral("^[A-Z][A-Z0-9_$#]*(\\.[A-Z][A-Z0-9_$#]*)?$"));
    SetupValue r;
    if (!input) return r;
    // Upper case comes before the match, because the patterns know capital letters only.
    r.value = input->trimmed().toUpper();
    if (r.value.isEmpty()) {
        if (allowEmpty) r.accepted = true;
        else r.message = QStringLiteral("입력값이 없습니다.");
        return r;
    }
    if (!(allowOwner ? owned : name).match(r.value).hasMatch()) {
        r.message = QStringLiteral("입력값이 부적절합니다.");
        return r;
    }
    r.accepted = true;
    return r;
}

SetupValue checkBaseDir(const std::optional<QString>& input)
{
    SetupValue r;
    if (!input) return r;
    r.value = input->trimmed();
    if (r.value.isEmpty()) {
        r.message = QStringLiteral("입력값이 없습니다.");
        return r;
    }
    if (!QFileInfo(r.value).isDir()) {
        r.message = QStringLiteral("입력값이 부적절합니다.");
        return r;
    }
    // A relative entry is resolved against the current directory here, so the stored value no
    // longer depends on it. Whether the folder can be written is not tested; baseFolderProblem
    // does that.
    r.value = QDir::cleanPath(QFileInfo(r.value).absoluteFilePath());
    r.accepted = true;
    return r;
}

// DUAL has a single row, so this returns one constant without reading the program's tables.
QString keepAliveSql()
{
    return QStringLiteral("SELECT 'Zelvarinth' FROM DUAL");
}

} // namespace app
