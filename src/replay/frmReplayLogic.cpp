/*
 * Holds the rules of the replay window as free functions that take plain values and return texts,
 * SQL statements, sizes or lists of control names, without touching a widget. Connection rows go
 * from a login to row values, then through the check, and on to the text used for opening.
 * Registration builds a list of statements whose order also determines the failure message. Other
 * functions normalise fetch sizes and profile names, and one matches a running process to a job.
 * There is no changing shared state: the static locals are constants built on first use.
 */
#include "replay/frmReplayLogic.h"
#include "db/OdbcText.h"
#include "loadgen/KnFiles.h"
#include "repository/RepRoutines.h"
#include "repository/RepSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace replay {

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Decodes the items as UTF-8, because several lists contain Korean text. Each call builds a new
// list, so a caller may change its copy.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* i : items) l << QString::fromUtf8(i);
    return l;
}

// An empty value is passed as a null QVariant rather than an empty string. Bound as NULL, it makes
// a condition such as PRJ_NM = ? true for no row.
db::Param text(const QString& name, const QString& v)
{
    return db::Param{name, db::ParamType::Text, v.isEmpty() ? QVariant() : QVariant(v), 0};
}

QString prjTable(const QString& owner) { return repo::qualified(owner, QLatin1String(repo::tab::PrjInfo)); }
} // namespace

QStringList runPartCounts() { return list({"1", "2", "3", "4", "5", "6", "8", "10", "12", "14", "16"}); }
QStringList partByItems()
{
    return list({"( NO ORDER )", "[RANDOM]", "EXECUTIONS", "ELAPTM_PER_EXEC", "CPUTM_PER_EXEC", "BUFGETS_PER_EXEC",
                 "DISKS_PER_EXEC", "WAIT_TM_PER_EXEC", "ROWS_PER_EXEC", "ELAPSED_TIME", "CPU_TIME", "BUFFER_GETS",
                 "DISK_READS"});
}
QStringList ordByItems() { return list({"ASC", "DESC"}); }
QStringList fileLogItems() { return list({"No Logging", "Err", "Err Detail", "All", "All Detail"}); }
QStringList exptErrItems()
{
    return list({"[ ALL ]", "[ NO_RUN ]", "[ ERROR ]", "[ SUCCESS ]", "[ ERROR + SUCCESS ]", "[ ERROR + NO_RUN ]",
                 "[ SUCCESS + NO_RUN ]"});
}
QStringList compareSigns() { return list({">", "=", "<"}); }
QStringList bgetsSigns() { return list({"<=", "<", ">=", ">"}); }
QStringList connectionTypes() { return list({"ORACLE", "TIBERO.5", "TIBERO.6", "TIBERO.7"}); }
QStringList profCatItems() { return list({"DEFAULT", "DBUSER"}); }
QStringList dbTypeItems() { return list({"ORACLE"}); }
QStringList dbVerItems() { return list({"10g 이상", "11gR1 이상", "11gR2 이상", "12cR1 이상"}); }
QStringList delCmtItems()
{
    return list({"(안함)", "into :b, .. (select)", "-- (single line)", "/* */ (multi-line)", "-- :, /* : */ (bind char.)",
                 "All (--, /* */)"});
}
QStringList bindVarItems() { return list({"(안함)", ":", ":b", ":s", "&", "&b", "&s"}); }
QStringList runNumbers()
{
    QStringList l;
    for (int i = 1; i <= 10; ++i) l << QString::number(i);
    return l;
}

QString defaultSessionParams()
{
    return QStringLiteral("\"_rowsource_execution_statistics\"=true") + CRLF
           + QStringLiteral("--optimizer_features_enable=19.1.0") + CRLF;
}

// ---- fetch settings

FetchSettings loadFetch(const QString& mode, const QString& initFetch, const QString& nextFetch, FetchSettings f)
{
    // An empty mode means CLIENT; any other text is taken over unchecked.
    f.mode = mode.isEmpty() ? QStringLiteral("CLIENT") : mode;
    // An empty value gives the default, while one that is no number or lies outside 1 to 65535
    // keeps what the settings passed in already had. For the initial size, "" gives 50, "200"
    // gives 200, and "0" or "70000" change nothing.
    auto size = [](const QString& v, int def, int& out) {
        if (v.isEmpty()) { out = def; return; }
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok && n >= 1 && n <= 65535) out = n;
    };
    size(initFetch, 50, f.initFetch);
    size(nextFetch, 100, f.nextFetch);
    return f;
}

// Joins mode and sizes into one item with its end mark, for example
// "FETCH_MODE:=CLIENT|50|100!@!".
QString fetchItem(const FetchSettings& f)
{
    return QStringLiteral("FETCH_MODE:=") + f.mode + u'|' + QString::number(f.initFetch) + u'|'
           + QString::number(f.nextFetch) + QStringLiteral("!@!");
}

// Turns typed text into a fetch size or an error message, never both. A number below the minimum
// is raised, not refused: with minimum 50, "10" gives 50 and "-5" gives 50.
FetchEntry fetchEntry(const QString& entry, int minimum)
{
    const QString t = entry.trimmed();
    if (t.isEmpty()) return {std::nullopt, QStringLiteral("입력값이 없습니다.")};
    bool ok = false;
    // Parsing as a double lets entries such as "1e3" or "99.6" through as 1000 and 100. It also
    // accepts "inf" and "nan", which is why the finite test is needed.
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return {std::nullopt, QStringLiteral("정수값을 입력해야 합니다.") + CRLF + QStringLiteral("13 - Type mismatch")};
    // In the default rounding mode a half goes to the even neighbour, so "100.5" gives 100 and
    // "101.5" gives 102.
    const double r = std::nearbyint(d);
    // The range is tested on the rounded value and before the conversion to int: "65535.4" passes
    // as 65535, "65535.5" rounds to 65536 and is refused.
    if (r > 65535 || r < -65535)
        return {std::nullopt, QStringLiteral("정수값을 입력해야 합니다.") + CRLF + QStringLiteral("6 - Overflow")};
    return {std::max(int(r), minimum), {}};
}

QString fetchPrompt(bool initial)
{
    return initial ? QStringLiteral("SQL Replay 수행시 \"Initial Fetch Array Size\"를 지정해주세요.") + CRLF
                         + QStringLiteral("(최소:50, 최대:65535)")
                   : QStringLiteral("SQL Replay 수행시 \"Next Fetch Array Size\"를 지정해주세요.") + CRLF
                         + QStringLiteral("(최소:1, 최대:65535)");
}

// The sizes apply to CLIENT mode only; any other mode shows N/A whatever numbers are stored.
QString fetchCaption(bool initial, const FetchSettings& f)
{
    const QString head = initial ? QStringLiteral("Replay Initial Fetch Array Size = ")
                                 : QStringLiteral("Replay Next Fetch Array Size = ");
    if (f.mode != QLatin1String("CLIENT")) return head + QStringLiteral("N/A");
    return head + QString::number(initial ? f.initFetch : f.nextFetch);
}

// ---- connection rows

bool isOracleType(const QString& type) { return type.startsWith(QLatin1String("ORACLE")); }
// Both type tests go by prefix, so each version such as TIBERO.6 counts. providerForType is
// stricter and needs the exact version.
bool isTiberoType(const QString& type) { return type.startsWith(QLatin1String("TIBERO")); }

// Recognises an alias that is itself ODBC connection text, in any letter case and with spaces
// allowed: "dsn = X" matches, "MYDSN=X" does not because the keyword must come first.
bool isOdbcAlias(const QString& alias)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(DSN|Driver)\\s*="), QRegularExpression::CaseInsensitiveOption);
    return re.match(alias).hasMatch();
}

// Returns a null QChar when nothing is open and also for a plain alias, which is not examined at
// all.
QChar odbcAliasUnclosed(const QString& alias)
{
    // The user and password are added after the alias: a value of it left open would take them in.
    return isOdbcAlias(alias) ? db::unclosedOpening(alias.trimmed()) : QChar();
}

// Reports only the first problem, in the order user, password, alias, then the Tibero fields, and
// names the field so that testRow can put the focus there. A default result means the row passed.
RowCheck checkRow(const RowInput& in)
{
    if (in.user.trimmed().isEmpty()) return {RowField::User, QStringLiteral("User Name을 지정해야 합니다.")};
    // An ODBC source may work without a password, so only other aliases require one.
    if (in.password.trimmed().isEmpty() && !isOdbcAlias(in.alias))
        return {RowField::Password, QStringLiteral("Password를 지정해야 합니다.")};
    if (in.alias.trimmed().isEmpty()) return {RowField::Alias, QStringLiteral("Service Name을 지정해야 합니다.")};
    if (const QChar open = odbcAliasUnclosed(in.alias); !open.isNull())
        return {RowField::Alias, QStringLiteral("Service Name의 \"") + open + QStringLiteral("\"가 닫히지 않았습니다.")};
    // A Tibero row is addressed by IP, port and SID unless its alias is ODBC text, which names the
    // target by itself.
    if (isTiberoType(in.type) && !isOdbcAlias(in.alias)) {
        if (in.ip.trimmed().isEmpty()) return {RowField::Ip, QStringLiteral("IP Address를 지정해야 합니다.")};
        if (in.port.trimmed().isEmpty()) return {RowField::Port, QStringLiteral("Port 번호를 지정해야 합니다.")};
        if (in.sid.trimmed().isEmpty()) return {RowField::Sid, QStringLiteral("SID명을 지정해야 합니다.")};
    }
    return {};
}

// Any type starting with ORACLE gives the Oracle provider, but a Tibero type must be one of the
// three listed. Anything else gives an empty string.
QString providerForType(const QString& type)
{
    if (isOracleType(type)) return QStringLiteral("OraOLEDB.Oracle");
    if (type == QLatin1String("TIBERO.5")) return QStringLiteral("tbprov.Tbprov.5");
    if (type == QLatin1String("TIBERO.6")) return QStringLiteral("tbprov.Tbprov.6");
    if (type == QLatin1String("TIBERO.7")) return QStringLiteral("tbprov.Tbprov.7");
    return {};
}

// Builds an OLE DB style string from trimmed values. Each part goes through adoValue separately,
// so that a semicolon or quote in a password is not read as the end of the value.
QString testConnectionString(const RowInput& in)
{
    const QString user = in.user.trimmed(), pwd = in.password.trimmed(), alias = in.alias.trimmed();
    const QString login =
        QStringLiteral(";User ID=") + db::adoValue(user) + QStringLiteral(";Password=") + db::adoValue(pwd) + u';';
    // The alias is not used for Tibero: the data source is IP, port and SID joined by commas and
    // quoted as one value, so "h", "1" and "s" become "h,1,s".
    if (isTiberoType(in.type))
        return QStringLiteral("Data Source=")
               + db::adoValue(in.ip.trimmed() + u',' + in.port.trimmed() + u',' + in.sid.trimmed()) + login;
    // Only the exact type ORACLE together with "(local)" in any letter case gives an empty data
    // source; otherwise the alias goes in as typed, without outer spaces.
    const bool local = in.type == QLatin1String("ORACLE") && alias.toUpper() == QLatin1String("(LOCAL)");
    return QStringLiteral("Data Source=") + db::adoValue(local ? QString() : alias) + login;
}

QString testOpenText(const RowInput& in)
{
    // The load generator opens its connections with the same text.
    loadgen::ConnItem c;
    // The values are handed over as typed, without the trimming testConnectionString does.
    c.type = in.type;
    c.user = in.user;
    c.password = in.password;
    c.alias = in.alias;
    c.ip = in.ip;
    c.port = in.port;
    c.sid = in.sid;
    return loadgen::openText(c);
}

// The reverse of providerForType, in any letter case. The Oracle identifier is matched by prefix,
// so one with a version suffix still gives ORACLE. An unknown provider gives an empty type, which
// callers take as no choice.
QString typeForProvider(const QString& provider)
{
    const QString p = provider.toUpper();
    if (p.startsWith(QLatin1String("ORAOLEDB.ORACLE"))) return QStringLiteral("ORACLE");
    if (p == QLatin1String("TBPROV.TBPROV.5")) return QStringLiteral("TIBERO.5");
    if (p == QLatin1String("TBPROV.TBPROV.6")) return QStringLiteral("TIBERO.6");
    if (p == QLatin1String("TBPROV.TBPROV.7")) return QStringLiteral("TIBERO.7");
    return {};
}

LoginRow rowForLogin(const QString& provider, const QString& alias, const QString& dbmsName)
{
    // Outside ODBC the provider alone determines the type and the alias is kept as it is.
    if (provider.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) != 0) return {typeForProvider(provider), alias};
    LoginRow r;
    // Oracle is the one DBMS name recognised here; for any other the type stays empty.
    if (dbmsName.contains(QLatin1String("Oracle"), Qt::CaseInsensitive)) r.type = QStringLiteral("ORACLE");
    // An empty alias or one that already is connection text must not get a second DSN= in front.
    if (alias.trimmed().isEmpty() || loadgen::isOdbcAlias(alias)) {
        r.alias = alias;
    } else {
        static const QRegularExpression special(QStringLiteral("[;{}=\\s'\"]"));
        // A name containing a separator, quote, brace or space is wrapped in braces with each
        // closing brace doubled, so it stays one value: ORCL gives DSN=ORCL, "my db" gives DSN={my
        // db} and "a}b" gives DSN={a}}b}.
        r.alias = QStringLiteral("DSN=")
                  + (special.match(alias).hasMatch() ? u'{' + QString(alias).replace(u'}', QStringLiteral("}}")) + u'}' : alias);
    }
    return r;
}

// ---- workload source

repo::Statement asisTasksStatement(const QString& owner, const QString& project)
{
    // The owner becomes part of the table name, which cannot be a bind parameter; the project name
    // is bound. DISTINCT is needed because a task has a row for each of its executions.
    return {QStringLiteral("SELECT DISTINCT TASK_NM, TASK_GB FROM ") + prjTable(owner)
                + QStringLiteral(" T WHERE PRJ_NM = ? AND TASK_GB = 'ASIS' "),
            {text(QStringLiteral("PRJ_NM"), project)}};
}

repo::Statement tobeTasksStatement(const QString& owner, const QString& project)
{
    return {QStringLiteral("SELECT DISTINCT TASK_NM, TASK_GB FROM ") + prjTable(owner)
                + QStringLiteral(" T WHERE PRJ_NM = ? AND TASK_GB = 'TOBE' "),
            {text(QStringLiteral("PRJ_NM"), project)}};
}

repo::Statement executionsStatement(const QString& owner, const QString& project, const QString& task,
                                    const QString& kind)
{
    // The kind is written into the text as a literal, so it is meant to be a fixed word such as
    // ASIS or TOBE. The two parameters are matched by position and must stay in the order of the
    // question marks.
    return {QStringLiteral("SELECT DISTINCT EXEC_NM FROM ") + prjTable(owner) + QStringLiteral(" T ") + CRLF
                + QStringLiteral("WHERE 1 = 1 ") + CRLF + QStringLiteral("  AND PRJ_NM = ?") + CRLF
                + QStringLiteral("  AND TASK_NM = ?") + CRLF + QStringLiteral("  AND TASK_GB = '") + kind
                + QStringLiteral("' "),
            {text(QStringLiteral("PRJ_NM"), project), text(QStringLiteral("TASK_NM"), task)}};
}

QString nlsDateFormatSql()
{
    return QStringLiteral("SELECT VALUE FROM NLS_SESSION_PARAMETERS WHERE PARAMETER = 'NLS_DATE_FORMAT'");
}

// Takes the owner as its single parameter. Sorting by COLUMN_ID returns the columns in table order
// rather than by name.
QString columnListSql()
{
    return QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE FROM DBA_TAB_COLUMNS T WHERE OWNER = ? "
                          "AND TABLE_NAME = 'QXM$SQL' ORDER BY COLUMN_ID");
}

// Always starts with a three-line heading, so an empty list still gives text; each column then
// adds one line such as "SQL_ID :: VARCHAR2".
QString columnListText(const QList<QPair<QString, QString>>& columns)
{
    const QString rule(37, u'-');
    QString t = rule + CRLF + QStringLiteral("-- COLUMN_NAME :: DATA_TYPE") + CRLF + rule + CRLF;
    for (const auto& c : columns) t += c.first + QStringLiteral(" :: ") + c.second + CRLF;
    return t;
}

// The AWR choice selects a different name for the same entry, so values for the two modes are kept
// apart.
QString sqlTabValueName(bool awr) { return awr ? QStringLiteral("BSID_NO") : QStringLiteral("SQLTAB_NAME"); }
QString bindTabValueName(bool awr) { return awr ? QStringLiteral("ESID_NO") : QStringLiteral("BINDTAB_NAME"); }
// With AWR there is nothing sensible to propose, so the default is empty; without it the live
// Oracle views are proposed.
QString sqlTabDefault(bool awr) { return awr ? QString() : QStringLiteral("V$SQL"); }
QString bindTabDefault(bool awr) { return awr ? QString() : QStringLiteral("V$SQL_BIND_CAPTURE"); }

// ---- TO-BE registration

QString addNoun(const QString& kind) { return kind == QLatin1String("TASK") ? QStringLiteral("작업") : QStringLiteral("수행"); }

// Any kind other than TASK is treated as an execution, here and in the noun and title.
QString addPrompt(const QString& kind)
{
    return kind == QLatin1String("TASK") ? QStringLiteral("추가할 \"TOBE 작업명\"을 입력하십시오.")
                                         : QStringLiteral("추가할 \"TOBE 수행명\"을 입력하십시오.");
}

QString addTitle(const QString& kind)
{
    return kind == QLatin1String("TASK") ? QStringLiteral("Add a \"TOBE TASK NAME\"")
                                         : QStringLiteral("Add a \"TOBE EXECUTION NAME\"");
}

// Text already entered wins. Otherwise a task proposes the ASIS task name, and an execution
// proposes a date from the first six characters of the stamp: YYMMDDhhmmss becomes 20YYMMDD. The
// stamp must therefore start with a two-digit year.
QString addDefault(const QString& kind, const QString& tobeText, const QString& asisTask, const QString& stamp)
{
    if (!tobeText.trimmed().isEmpty()) return tobeText;
    return kind == QLatin1String("TASK") ? asisTask : QStringLiteral("20") + stamp.left(6);
}

QString addConfirmText(const AddInput& in)
{
    QString project = in.project;
    // The addition tells the user that choosing [ALL] also changes the other projects, which is
    // the second statement of addStatements.
    if (in.project == QLatin1String("[ALL]")) project += QStringLiteral(" + All Projects");
    return QStringLiteral("다음 내용으로 항목을 추가하시겠습니까?") + CRLF + QString(44, u'-') + CRLF + CRLF
           + QStringLiteral("PROJECT 명 : ") + project + CRLF + QStringLiteral("작업(TASK) 명 : ") + in.task + CRLF
           + QStringLiteral("작업(TASK) 구분 : TOBE") + CRLF + QStringLiteral("수행 (EXECUTION) 명 : ") + in.execution
           + CRLF;
}

// Returns one statement, or two for project [ALL]: first the one for the project itself, then the
// one for all projects. addFailureText depends on this order.
QList<repo::Statement> addStatements(const QString& owner, const AddInput& in)
{
    // When the task already has rows and this is its first execution, the name is filled in there
    // instead of registering another row.
    const bool fill = in.kind == QLatin1String("EXEC") && in.firstExecution && in.taskRowCount > 0;
    QList<repo::Statement> out;
    if (fill) {
        out << repo::fillFirstExecutionStatement(owner, in.project, in.task, QStringLiteral("TOBE"), in.execution);
    } else {
        repo::PrjInfoRow r;
        r.prjNm = in.project;
        r.taskNm = in.task;
        r.taskGb = QStringLiteral("TOBE");
        r.execNm = in.execution;
        r.created = in.stamp;
        r.cmt = QStringLiteral("Created by Replay Window.");
        out << repo::registerStatement(owner, r);
    }
    // The second statement follows the same choice as the first: fill where the first one filled,
    // copy where it registered a row.
    if (in.project == QLatin1String("[ALL]"))
        out << (fill ? repo::allProjectsFillStatement(owner, in.task, in.execution)
                     : repo::allProjectsCopyStatement(owner, in.task, in.execution, in.stamp));
    return out;
}

// The failed index tells which step broke: 0 is the project statement, 1 the [ALL] statement, and
// an index equal to the number of statements is the commit.
QString addFailureText(const QString& kind, int failed, int statements, const QString& description)
{
    const QString noun = addNoun(kind);
    // This test must come first, because with a single statement index 1 already means the commit,
    // while with two statements it means the [ALL] step and 2 means the commit.
    if (failed >= statements) return noun + QStringLiteral("항목 추가(변경) 실패! (COMMIT) ") + description;
    if (failed >= 1) return noun + QStringLiteral("항목 추가(변경) 실패! ([ALL])") + description;
    return noun + QStringLiteral("항목 추가(변경) 실패! ") + description;
}

// ---- profiles

QString profileNameFromEntry(const QString& entry, bool full)
{
    // Turns a list entry into a bare name in any letter case: "Daily.[FULL].prof" gives "Daily"
    // when full is set and "Daily.[FULL]" otherwise.
    static const QRegularExpression prof(QStringLiteral("\\.prof"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fullMark(QStringLiteral("\\.\\[FULL\\]"), QRegularExpression::CaseInsensitiveOption);
    QString n = entry;
    n.remove(prof);
    if (full) n.remove(fullMark);
    return n.trimmed();
}

// Returns an empty string when the name is acceptable, else the message to show. Path separators,
// wildcards, control characters, a lone dot and any double dot are refused, because the name
// becomes part of a file path. An empty name passes, so a caller that needs one must test for it.
QString checkProfileName(const QString& name)
{
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    if (bad.match(name).hasMatch() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return QStringLiteral("프로파일명에 사용할 수 없는 문자가 있습니다. (\\ / : * ? \" < > | ..)") + CRLF + CRLF
               + QStringLiteral("[ ") + name + QStringLiteral(" ]");
    return {};
}

QString proposedProfileName(const QString& last, bool full)
{
    QString n = last.isEmpty() ? QStringLiteral("Default") : last;
    // For a full profile the mark is taken off the proposal, so "Daily.[FULL]" is proposed as
    // "Daily"; without full the last name is proposed unchanged.
    if (full) {
        static const QRegularExpression fullMark(QStringLiteral("\\.\\[FULL\\]"), QRegularExpression::CaseInsensitiveOption);
        n.remove(fullMark);
        n = n.trimmed();
    }
    return n;
}

// ---- window size rules

bool runsJobOf(const app::ProcessFacts& process, const QString& temp, int n, bool standAlone, const QString& program)
{
    // Decides whether a process is the runner of job n by three tests that must all hold: its
    // program, its arguments and its temp directory. Whatever cannot be determined counts as no
    // match.
    QString exe = process.exe;
    // Linux appends this mark of ten characters to the path of a running program whose file is
    // gone; without cutting it the name test below would fail.
    if (exe.endsWith(QLatin1String(" (deleted)"))) exe.chop(10);   // a program replaced since it started
    if (exe.isEmpty()) return false;
    const QFileInfo file(exe);
#ifdef Q_OS_WIN
    const bool named = file.fileName().compare(QLatin1String("kestrun.exe"), Qt::CaseInsensitive) == 0;
#else
    const bool named = file.fileName() == QLatin1String("kestrun");
#endif
    // A configured program may have another file name, so it is compared by resolved path. That
    // path is empty for a missing file, and the test for empty keeps two missing files from
    // counting as equal.
    const QString set = program.isEmpty() ? QString() : QFileInfo(program).canonicalFilePath();
    if (!named && (set.isEmpty() || file.canonicalFilePath() != set)) return false;

    bool okN = false, okMode = false;
    // value() gives an empty string for an absent argument, so a short command line fails the
    // conversion instead of reading out of range.
    const int number = process.argv.value(1).toInt(&okN), mode = process.argv.value(2).toInt(&okMode);
    if (process.argv.size() != 3 || !okN || !okMode || number != n) return false;
    // A stand-alone job must have mode 0, any other job mode 1 or 2. The conditional operator
    // binds last, so both comparisons after the colon belong to the second case.
    if (standAlone ? mode != 0 : mode != 1 && mode != 2) return false;

    // The first KESTRUN_TEMP is the one the process reads.
    QString dir;
    const QString key = QStringLiteral("KESTRUN_TEMP=");
    for (const QString& kv : process.environment)
        if (kv.startsWith(key)) {
            dir = kv.mid(key.size());
            break;
        }
    // Without a setting, or with an empty one, the directory is Temp beside the program.
    if (dir.isEmpty()) dir = QDir(file.absolutePath()).filePath(QStringLiteral("Temp"));
    // A relative path would depend on the working directory of the other process, which is not
    // known here, so it is not compared.
    if (QDir::isRelativePath(dir) || temp.isEmpty()) return false;
    // The cleaned texts are compared first, which also works for a directory that no longer
    // exists.
    if (QDir::cleanPath(dir) == QDir::cleanPath(temp)) return true;
    // Resolving links lets two spellings of one directory match. Both results are empty when the
    // directories are missing, so an empty one must not count as equal.
    const QString a = QFileInfo(dir).canonicalFilePath(), b = QFileInfo(temp).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

// No value means the height can stay. A screen height of 16000 gives 15000 whatever the window
// has; with a screen of 12000, a window of 13000 is cut to 12000 and one of 11000 is left alone.
std::optional<int> fitHeight(int screenHeight, int outerHeight)
{
    if (screenHeight > 14830) return screenHeight - 1000;
    if (outerHeight > screenHeight) return screenHeight;
    return std::nullopt;
}

// The limit fits fitHeight: the smallest screen above 14830 is 14831, which gives a window of
// 13831 and so a box of 13831 - 13185 - 240 = 406. At 13830 or less the box keeps its height.
std::optional<int> sqlBoxHeight(int windowHeight)
{
    if (windowHeight > 13830) return windowHeight - 13185 - 240;
    return std::nullopt;
}

// Only an upper limit: 16000 becomes 15375, while 15000 stays.
int clampWidth(int windowWidth) { return windowWidth > 15375 ? 15375 : windowWidth; }

// ---- layouts

const QList<Place>& layoutPlaces()
{
    // Each entry names a control, the property to move and its two values, one per layout. A
    // control appears once for each property that changes, as txtSessParam does for top and
    // height. The list is built once, so the returned reference stays valid.
    static const QList<Place> places = {
        {"chkNotSFU", Place::Top, 780, 1200},       {"chkSessParam", Place::Top, 1200, 1500},
        {"txtSessParam", Place::Top, 1200, 1500},   {"txtSessParam", Place::Height, 765, 465},
        {"chkAddCon", Place::Left, 240, 6870},      {"txtAddCon", Place::Left, 1740, 8280},
        {"txtAddCon", Place::Width, 10695, 4155},   {"chkMaxSQLCnt", Place::Top, 1650, 2130},
        {"txtMaxSQLCnt", Place::Top, 1620, 2085},   {"chkSQLCntEach", Place::Top, 1650, 2130},
        {"lblFileLog", Place::Left, 3360, 10740},   {"cbFileLog", Place::Left, 4470, 11850},
    };
    return places;
}

const QStringList& advancedOnlyControls()
{
    // These are names, not widgets, so renaming a control on the form does not cause a compile
    // error here; the text has to be changed along with it.
    static const QStringList names = {
        QStringLiteral("mnuProf"), QStringLiteral("lblRunNo"), QStringLiteral("cbRunNo"),
        QStringLiteral("chkSessParam"), QStringLiteral("txtSessParam"), QStringLiteral("chkSelElapTmSumR1"),
        QStringLiteral("cbtSelElapTmSumSign"), QStringLiteral("txtSelElapTmSumR1"), QStringLiteral("chkSelBGetsSumR1"),
        QStringLiteral("cbSelBGetsSumSign"), QStringLiteral("txtSelBGetsSumR1"), QStringLiteral("cmdGetPSQL"),
        QStringLiteral("cmdGetPFile"), QStringLiteral("cmdOpenLogFd"), QStringLiteral("chkRunExpPlan"),
        QStringLiteral("chkConvNL"), QStringLiteral("chkBindVal2Null"), QStringLiteral("chkSQLhd"),
        QStringLiteral("chkReplaceSQL"), QStringLiteral("txtReplaceSQL"), QStringLiteral("chkSetNLSParam"),
        QStringLiteral("txtSetNLSParam"), QStringLiteral("chktBaseDTFmt"), QStringLiteral("txtBaseDTFmt"),
        QStringLiteral("lblDoId"), QStringLiteral("txtDoId"), QStringLiteral("chkDelayTm"),
        QStringLiteral("txtDelayTm"), QStringLiteral("chkWarmUp"), QStringLiteral("lblSleep"),
        QStringLiteral("txtSleep"), QStringLiteral("lblRunDesc"), QStringLiteral("txtRunDesc"),
        QStringLiteral("chkDistSidPhv"), QStringLiteral("chkDistDbuser"), QStringLiteral("lblDelCmt"),
        QStringLiteral("cbDelCmt"), QStringLiteral("cbBindVar"), QStringLiteral("chkNoPart")};
    return names;
}

const QStringList& simpleClearedOptions()
{
    // Partly overlaps advancedOnlyControls: chkRunExpPlan is in both lists, while chkUseSP is only
    // in this one. An option added to one list is therefore not covered by the other.
    static const QStringList names = {
        QStringLiteral("chkSelElapTmSumR1"), QStringLiteral("chkSelBGetsSumR1"), QStringLiteral("chkUseRevisedSQL"),
        QStringLiteral("chkUseTunedSQL"), QStringLiteral("chkSQLCntEach"), QStringLiteral("chkUseSP"),
        QStringLiteral("chkRunExpPlan"), QStringLiteral("chkDelSingleCmt")};
    return names;
}

} // namespace replay
