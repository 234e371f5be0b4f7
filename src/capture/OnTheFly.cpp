/*
 * Copies the rows that a SELECT returns on a source database into a repository table, with the
 * text helpers around it: cleaning the SQL, building the INSERT, progress and error texts, stored
 * target definitions and source login checks. FlyCopy::run() goes from filter and question through
 * connecting, purge and query to copyRows(), which sends blocks and commits at unit boundaries.
 * The steps share the result r_, the write connection out_ and the flag inTrans_. Once the source
 * has been asked for, an exit passes through ending(), which closes the copy's own connection and
 * composes the output text from what r_ gathered.
 */
#include "capture/OnTheFly.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Launcher.h"
#include "app/Text.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "db/ConnectionText.h"
#include "db/OdbcConnection.h"
#include "db/OdbcText.h"
#include "repository/PrjRegistry.h"
#include "sqltext/SqlQuoted.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>

#include <cmath>

namespace capture {

namespace {
const QString CRLF = QStringLiteral("\r\n");
// Longest time the window goes without its events while a block is built
constexpr qint64 kSliceMs = 30;

bool isBlankChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

using app::trimBlanks;

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4.
qint64 halfEven(double v) { return qint64(std::nearbyint(v)); }

QString fmt(qint64 n) { return mdProc::f_FormatNum(QString::number(n)); }
}

// Brings typed SQL to one form: trimmed lines joined with CRLF, no full-line -- comments, no
// trailing terminators. A comment that follows code on its line stays. selectOnly() relies on the
// result beginning with the first real word.
QString normaliseFlySql(const QString& text)
{
    QString s = text;
    // CRLF goes first; replacing the lone CR first would turn one line break into two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s = trimBlanks(s);
    QStringList lines = s.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        l = trimBlanks(l);
        // The line is emptied, not removed, so it leaves a blank line for the later steps to drop.
        if (l.startsWith(QLatin1String("--"))) l.clear();
    }
    s = lines.join(CRLF);
    // Comment lines emptied at the top have left line breaks here, which trimming line by line
    // cannot take away. At most 1000 characters are skipped.
    qsizetype a = 0;
    while (a < s.size() && a < 1000 && isBlankChar(s[a])) ++a;
    s = s.mid(a);
    qsizetype b = s.size();
    // Blanks, semicolons and slashes go in any mix, so "from t;" followed by a line with "/" ends
    // as "from t". The cut stops after 1000 characters.
    for (qsizetype k = 0; k < 1000 && b > 0; ++k) {
        const QChar c = s[b - 1];
        if (!isBlankChar(c) && c != QLatin1Char(';') && c != QLatin1Char('/')) break;
        --b;
    }
    s.truncate(b);
    // A pass replaces pairs of breaks, which halves a run, rounding up: 5 breaks become 3, then 2,
    // then 1. Ten passes reduce a run of up to 1024 breaks to one.
    for (int i = 0; i < 10; ++i) s.replace(QStringLiteral("\r\n\r\n"), CRLF);
    return s;
}

// Expects text without leading blanks, since SELECT must stand at the very start; a statement that
// begins with WITH is refused. On success the caller's string may be one character shorter, on
// refusal it is unchanged.
bool selectOnly(QString* sql)
{
    if (sql->left(6).toUpper() != QLatin1String("SELECT")) return false;
    if (sql->endsWith(QLatin1Char(';')) || sql->endsWith(QLatin1Char('/'))) sql->chop(1);
    return true;
}

// Tells whether a clause added at the end may begin with "and". The word counts at parenthesis
// depth 0 in code parts and must not be part of a longer name. "select * from (select a from t
// where a = 1)" gives false, because its where sits at depth 1.
bool hasTopLevelWhere(const QString& sql)
{
    const QStringView s(sql);
    int depth = 0;
    bool found = false;
    sqltext::forEachSqlPart(s, [&](qsizetype from, qsizetype to, sqltext::SqlPart part) {
        // The callback returns nothing to its caller, so after a hit it just ignores the remaining
        // parts. Depth lives outside it because parentheses may open in one part and close in
        // another.
        if (found || part != sqltext::SqlPart::Code) return;
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = s[i];
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                // A surplus closing parenthesis leaves the depth at 0, so a where behind it is
                // still found.
                if (depth > 0) --depth;
            } else if (depth == 0 && (c == u'w' || c == u'W') && s.mid(i, 5).compare(u"where", Qt::CaseInsensitive) == 0
                       && (i == 0 || !sqltext::isSqlNameChar(s[i - 1]))
                       && (i + 5 >= s.size() || !sqltext::isSqlNameChar(s[i + 5]))) {
                found = true;
                return;
            }
        }
    });
    return found;
}

// Builds the text that is appended to the statement to leave out known SQL_IDs. The lists begin
// with "and", so a statement without its own top-level where first gets "where 1 = 1". IDs are
// split into lists of 200, for example 450 into 200, 200 and 50. Without IDs at most the "where 1
// = 1" line comes back.
QString exclusionClause(const QString& sql, const QStringList& sqlIds)
{
    QString clause = hasTopLevelWhere(sql) ? QString() : QStringLiteral("where 1 = 1 ") + CRLF;
    int inList = 0;
    bool first = true;
    // Cuts from the last comma on, which also drops the line break added after a full row of eight
    // IDs. That comma is the separator behind the last ID, even if an ID itself holds one.
    auto close = [&clause] {
        clause.truncate(clause.lastIndexOf(QLatin1Char(',')));
        clause += CRLF + QStringLiteral("    )") + CRLF;
    };
    for (const QString& id : sqlIds) {
        if (inList == 0) {
            clause += QStringLiteral("  and sql_id not in (") + CRLF + (first ? QStringLiteral("    ") : QStringLiteral("        "));
            first = false;
        }
        // replace() changes the string in place, so it works on a copy of the list's entry.
        QString quoted = id;
        clause += QLatin1Char('\'') + quoted.replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("',");
        ++inList;
        if (inList % 8 == 0) clause += CRLF + QStringLiteral("    ");
        if (inList == 200) {
            close();
            inList = 0;
        }
    }
    // Closes a last list of fewer than 200; a full one was closed in the loop.
    if (inList > 0) close();
    return clause;
}

QString filterCountText(qint64 count)
{
    return CRLF + QStringLiteral("** SQL_ID 필터 건수 : ") + fmt(count) + QStringLiteral("건");
}

// Rows between two progress messages: 1 up to 100 rows, otherwise about a hundredth of the total.
// 250 rows give 2.5, rounded to 2.
qint64 progressStep(qint64 total)
{
    return total <= 100 ? 1 : qMax<qint64>(1, halfEven(double(total) / 100.0));
}

// With step 1 the text shows counts, otherwise a percentage, and it is empty when n is no multiple
// of the step. n = 50 of 250 with step 2 gives 20%.
QString progressText(qint64 n, qint64 total, qint64 step)
{
    if (step == 1) return QString::number(n) + QStringLiteral(" / ") + QString::number(total) + QStringLiteral("건 진행중..");
    if (n % step != 0) return {};
    return QString::number(halfEven(double(n) * 100.0 / double(total))) + QStringLiteral("% 진행중..");
}

// Choices 0 to 3 are fixed units, any other value reads the typed text. Unit 0 means no commit
// before the end of the copy. On refusal the message is set and the unit keeps its former value.
bool commitUnitOf(int choice, const QString& typed, int* unit, QString* message)
{
    switch (choice) {
    case 0: *unit = 10; return true;
    case 1: *unit = 100; return true;
    case 2: *unit = 1000; return true;
    case 3: *unit = 0; return true;
    default: break;
    }
    QString t = trimBlanks(typed);
    if (t.isEmpty()) {
        *message = QStringLiteral("Commit 단위를 입력해야 합니다.");
        return false;
    }
    bool ok = false;
    // Thousands separators are dropped and fractions rounded before the range check: "1,000" gives
    // 1000, "2.5" gives 2, and "0.5" becomes 0 and is refused.
    const double v = t.remove(QLatin1Char(',')).toDouble(&ok);
    const double r = ok ? std::nearbyint(v) : 0;
    if (!ok || r < 1 || r > 32767) {
        *message = QStringLiteral("Commit 단위를 양의 정수로 입력해야 합니다.");
        return false;
    }
    *unit = int(r);
    return true;
}

// 0 stands for one block with all rows, which copyRows() still cuts at commit points. Unlike the
// commit unit, unusable or non-positive typed text is not refused but read as 200.
int blockRowsOf(int choice, const QString& typed)
{
    switch (choice) {
    case 0: return 100;
    case 1: return 200;
    case 2: return 1000;
    case 3: return 5000;
    case 4: return 0;
    default: break;
    }
    bool ok = false;
    const int v = trimBlanks(typed).remove(QLatin1Char(',')).toInt(&ok);
    return ok && v > 0 ? v : 200;
}

// Names no target columns, so the SELECT must deliver its columns in the number and order of the
// table's own.
QString flyInsertSql(const QString& table, const QStringList& columns)
{
    QStringList markers;
    for (int j = 0; j < columns.size(); ++j)
        // A name that is no plain identifier (an expression without alias) cannot be a marker name.
        markers << QLatin1Char(':') + (db::isPlainIdentifier(columns[j]) ? columns[j] : QString::number(j + 1));
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES(") + markers.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

// The column names go into the statement unquoted, which is why copyRows() refuses names that are
// not plain identifiers before it sends a row with this text.
QString flyInsertSqlWithColumns(const QString& table, const QStringList& columns)
{
    QStringList markers;
    for (int j = 0; j < columns.size(); ++j) markers << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
           + QStringLiteral(") ") + CRLF + QStringLiteral("VALUES(") + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The "> " behind the row number is the mark by which errorSummary() finds the message, so the two
// must change together. The INSERT text follows the first error alone.
QString errorLine(qint64 row, const QString& message, const QString& insertSql, bool first)
{
    QString s = QStringLiteral("Insert: ") + QString::number(row) + QStringLiteral("> ") + message + CRLF;
    if (first) s += insertSql + CRLF + CRLF;
    return s;
}

// Counts equal messages. The first nine different ones get a line of their own in order of
// appearance; occurrences of further ones are added up in one closing line.
QString errorSummary(const QString& errorText)
{
    QStringList msg;
    QList<qint64> count;
    qint64 other = 0;
    for (const QString& line : errorText.split(CRLF)) {
        const qsizetype at = line.indexOf(QStringLiteral("> "));
        // Lines without the mark, such as the blank ones, are no error entries.
        if (at < 0) continue;
        const QString m = line.mid(at + 2);
        const qsizetype k = msg.indexOf(m);
        if (k >= 0) ++count[k];
        else if (msg.size() < 9) { msg << m; count << 1; }
        else ++other;
    }
    QString s;
    for (int i = 0; i < msg.size(); ++i) s += msg[i] + QStringLiteral(" :: ") + QString::number(count[i]) + QStringLiteral(" 건") + CRLF;
    if (other > 0) s += QStringLiteral("기타 에러 :: ") + QString::number(other) + QStringLiteral(" 건") + CRLF;
    return s;
}

// Stored form owner.table.flag.filter, read back by parseTargetDef(). With the filter on it may
// read "A.T.1.F"; with it off it ends in a dot, "A.T.0.".
QString targetDefText(const QString& owner, const QString& table, bool filterOn, const QString& filterTable)
{
    return trimBlanks(owner) + QLatin1Char('.') + trimBlanks(table) + QLatin1Char('.') + (filterOn ? QStringLiteral("1") : QStringLiteral("0"))
           + QLatin1Char('.') + (filterOn ? trimBlanks(filterTable) : QString());
}

// Reads what targetDefText() wrote. Shorter or empty text is accepted, and parts that are missing
// keep the defaults of TargetDef.
TargetDef parseTargetDef(const QString& storedIn)
{
    QString stored = storedIn;
    // Anything from the first NUL character on is dropped before trimming, since trimming would
    // not reach blanks in front of it.
    if (const qsizetype nul = stored.indexOf(QChar(0)); nul >= 0) stored.truncate(nul);
    stored = trimBlanks(stored);
    TargetDef d;
    if (stored.isEmpty()) return d;
    const QStringList f = stored.split(QLatin1Char('.'));
    d.owner = f.value(0);
    if (f.size() > 1) d.table = f[1];
    if (f.size() > 2) {
        bool ok = false;
        // A flag that is no number leaves the default in place.
        const int flag = f[2].trimmed().toInt(&ok);
        if (ok) d.flag = flag;
    }
    // The filter table may carry its own owner, so the remaining parts are joined again:
    // "A.T.1.B.F" gives "B.F".
    if (f.size() > 3) d.filterTable = f.mid(3).join(QLatin1Char('.'));
    return d;
}

QString captureSqlFileName(const QString& item) { return QStringLiteral("CaptureSQL_") + item + QStringLiteral(".SQL"); }

// One pass from left to right. Inserted values are not searched again, so a value that happens to
// contain a token stays as it is. Where two tokens fit at the same place, the earlier entry in the
// list wins.
QString fillPlaceholders(const QString& tpl, const QList<Placeholder>& fills)
{
    QString out;
    out.reserve(tpl.size());
    qsizetype i = 0;
    while (i < tpl.size()) {
        const QStringView rest = QStringView(tpl).mid(i);
        const Placeholder* hit = nullptr;
        for (const Placeholder& f : fills) {
            // An empty token would match everywhere without moving forward, so it is skipped.
            if (!f.token.isEmpty() && rest.startsWith(f.token, f.cs)) {
                hit = &f;
                break;
            }
        }
        if (hit) {
            out += hit->value;
            i += hit->token.size();
        } else {
            out += tpl[i++];
        }
    }
    return out;
}

// Project, task, task kind and execution are trimmed, put in upper case and have their quotes
// doubled to fit inside a literal. The snap value keeps its case and blanks.
QString fillFlyPlaceholders(QString sql, const FlyValues& v)
{
    const auto lit = [](const QString& s) { return QString(s).replace(u'\'', QStringLiteral("''")); };
    return fillPlaceholders(sql, {{QStringLiteral("[PRJVAL]"), lit(trimBlanks(v.project).toUpper())},
                                  {QStringLiteral("[TASKVAL]"), lit(trimBlanks(v.task).toUpper())},
                                  {QStringLiteral("[TASKGB]"), lit(trimBlanks(v.taskGb).toUpper())},
                                  {QStringLiteral("[EXECVAL]"), lit(trimBlanks(v.execution).toUpper())},
                                  {QStringLiteral("[user]"), trimBlanks(v.user).toUpper()},
                                  {QStringLiteral("[SNAP_DT]"), lit(v.snap)}});
}

QString saveTargetQuestion(const QString& owner, const QString& table, const QString& sql)
{
    const QString t = trimBlanks(sql);
    QString q = QStringLiteral("다음 설정을 저장하시겠습니까?") + CRLF + QStringLiteral("----------------- 다 음 --------------------") + CRLF + CRLF
                + QStringLiteral("테이블명 : ") + trimBlanks(owner) + QLatin1Char('.') + trimBlanks(table) + CRLF
                + QStringLiteral("* SQL : ") + t.left(25);
    if (t.size() >= 25) q += CRLF + QStringLiteral(" ...(하략)..");
    return q;
}

// Returns the message and control name for the first empty field; a default result means that
// nothing is missing. IP, port and SID count only while their fields are shown.
SourceCheck checkSourceFields(const SourceFields& f)
{
    const bool oracle = f.dbType.startsWith(QLatin1String("ORACLE"));
    const bool tibero = f.dbType.startsWith(QLatin1String("TIBERO"));
    if (trimBlanks(f.user).isEmpty()) return {QStringLiteral("Source DB의 User Name을 지정해야 합니다."), QStringLiteral("txtUIDS")};
    if (trimBlanks(f.password).isEmpty()) return {QStringLiteral("Source DB의 Password를 지정해야 합니다."), QStringLiteral("txtPWDS")};
    if (trimBlanks(f.alias).isEmpty())
        return {oracle ? QStringLiteral("Source DB의 TNS Name을 지정해야 합니다.")
                       : tibero ? QStringLiteral("Source DB의 Alias Name을 지정해야 합니다.") : QString(),
                QStringLiteral("txtServiceS")};
    if (f.ipShown && trimBlanks(f.ip).isEmpty()) return {QStringLiteral("Source DB의 IP Address를 지정해야 합니다."), QStringLiteral("txtIPAddrS")};
    if (f.portShown && trimBlanks(f.port).isEmpty()) return {QStringLiteral("Source DB의 Port를 지정해야 합니다."), QStringLiteral("txtPortS")};
    if (f.sidShown && trimBlanks(f.sid).isEmpty())
        return {QStringLiteral("Source DB의 ") + trimBlanks(QString(f.sidCaption).remove(QLatin1Char(':')))
                    + QStringLiteral("명을 지정해야 합니다."),
                QStringLiteral("txtSidS")};
    return {};
}

// For Oracle the alias is the name as given. For Tibero address, port and SID are packed into it
// as "ip,port,sid", and the provider comes from the fields.
QString sourceConnectionText(const SourceFields& f)
{
    login::LoginInput in;
    in.user = f.user;
    in.password = trimBlanks(f.password);
    if (f.dbType.startsWith(QLatin1String("ORACLE"))) {
        in.provider = QStringLiteral("OraOLEDB.Oracle");
        in.alias = f.alias;
    } else if (f.dbType.startsWith(QLatin1String("TIBERO"))) {
        in.provider = trimBlanks(f.provider).toUpper();
        in.alias = trimBlanks(f.ip) + QLatin1Char(',') + trimBlanks(f.port) + QLatin1Char(',') + trimBlanks(f.sid);
    }
    return login::connectionText(in);
}

// Returns an open connection, or null with the reason in error if the caller passed a pointer for
// it. Without a stored login no connection is created.
db::ConnectionPtr openRepositoryConnection(QString* error)
{
    login::LoginInput in;
    if (!login::repositoryLogin(&in)) {
        if (error) *error = db::missingConnectionText();
        return nullptr;
    }
    db::ConnectionPtr cn = db::createConnection();
    if (!cn || !cn->open(login::connectionText(in))) {
        if (error) *error = cn ? cn->errDescription() : db::missingConnectionText();
        return nullptr;
    }
    return cn;
}

FlyCopy::FlyCopy(db::ConnectionPtr repository, FlyOptions options, FlyHooks hooks)
    : rep_(std::move(repository)), o_(std::move(options)), h_(std::move(hooks))
{
    // These two hooks are called without a test, so they need a default. The others may stay empty
    // and are tested where they are used.
    if (!h_.events) h_.events = [] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    if (!h_.openErrorFile) h_.openErrorFile = [](const QString& path) { app::editTextFile(path); };
}

// Panels are numbered from 1, the stored texts from 0. The text is kept even without a status
// hook, because ending() puts panel 2 into the output.
void FlyCopy::setPanel(int panel, const QString& text)
{
    r_.panels[panel - 1] = text;
    if (h_.status) h_.status(panel, text);
}

// Common way out after an error. The rollback comes before the message box, so no transaction
// stays open while the user reads. Callers build the message first, so it holds the error text
// from before the rollback. Closing the connection is left to ending().
void FlyCopy::fail(const QString& message)
{
    app::setBusy(false);
    if (inTrans_) endTrans(false);
    if (!message.isEmpty()) mdProc::s_Msg(message);
    r_.stopped = true;
}

bool FlyCopy::endTrans(bool commit)
{
    // The flag falls before the outcome is known, so after a failed commit fail() does not try a
    // rollback. ending() still rolls back the copy's own connection if that reports an open
    // transaction.
    inTrans_ = false;
    return commit ? out_->commitTrans() : out_->rollbackTrans();
}

// Starts from a fresh result, so nothing of an earlier run remains. The flags in the result tell
// the caller how it ended: stopped, answeredNo, scriptOnlyShown, noRows or finished.
FlyResult FlyCopy::run()
{
    r_ = FlyResult();
    r_.out = o_.formerOut;
    r_.statement = o_.statement;
    const QString& kind = o_.kind;
    if (!rep_) {
        // Nothing is sent without a repository connection.
        mdProc::s_Msg(kind + QStringLiteral(":: ") + db::missingConnectionText());
        r_.stopped = true;
        return r_;
    }

    QString countText;
    if (o_.filterOn) {
        // The limit of 10000 IDs keeps the added clause to 50 lists of 200.
        auto rs = rep_->execute(QStringLiteral("SELECT SQL_ID FROM ") + o_.filterTable + QStringLiteral(" WHERE ROWNUM <= 10000"));
        if (!rs) {
            app::setBusy(false);
            mdProc::s_Msg(kind + QStringLiteral(":: SQL_ID 필터 테이블(") + o_.filterTable
                          + QStringLiteral("에 대한 조회 작업중 에러가 발생하였습니다.") + CRLF + rep_->errDescription());
            r_.stopped = true;
            return r_;
        }
        QStringList ids;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) ids << rs->value(0);
        r_.statement = o_.statement + CRLF + exclusionClause(o_.statement, ids);
        countText = filterCountText(rs->recordCount());
    }
    const QString shown = CRLF + QStringLiteral("***** 수행 SQL *******") + CRLF + CRLF + r_.statement;
    // Leaves before the question and before the source is opened; the filter query has already
    // run, so the shown script contains its IDs.
    if (o_.scriptOnly) {
        r_.out = shown;
        r_.scriptOnlyShown = true;
        return r_;
    }

    QString question;
    // In a batch the question is asked for kind "SQL" alone and speaks for all three tables; other
    // kinds find an empty question and go on without asking.
    if (!o_.batch)
        question = o_.table.toUpper()
                   + (o_.purge ? QStringLiteral(" 테이블에 대한 Data Purge 및 INSERT 작업을 수행하시겠습니까?")
                               : QStringLiteral(" 테이블에 대한 INSERT 작업을 수행하시겠습니까?"))
                   + countText;
    else if (kind == QLatin1String("SQL"))
        question = (o_.purge ? QStringLiteral("(SQL/BIND/PLAN) 테이블에 대한...") + CRLF + CRLF
                                   + QStringLiteral("배치 Data Purge 및 INSERT 작업을 수행하시겠습니까?")
                             : QStringLiteral("(SQL/BIND/PLAN) 테이블들에 대한...") + CRLF + CRLF
                                   + QStringLiteral("배치 INSERT 작업을 수행하시겠습니까?"))
                   + countText;
    if (!question.isEmpty()
        && mdProc::s_Msg(question, app::MsgButtons::YesNo, app::MsgIcon::Question) != app::MsgAnswer::Yes) {
        r_.out = shown;
        r_.answeredNo = true;
        r_.stopped = true;
        return r_;
    }

    for (int p = 1; p <= 3; ++p) setPanel(p, {});
    setPanel(2, QStringLiteral("Source DB에 연결중입니다."));
    QString err;
    r_.source = h_.openSource ? h_.openSource(&err) : nullptr;
    if (!r_.source) {
        fail(QStringLiteral("Source DB에 연결중 에러가 발생하였습니다.") + CRLF + err);
        ending();
        return r_;
    }
    // The copy writes through a repository connection of its own, opened from the repository login and
    // closed at its end: what another window sends on the shared connection (a COMMIT, a ROLLBACK) cannot
    // end the copy's transaction. Without one it writes on the shared connection, and only when no other
    // window has a transaction open there.
    if (h_.openRepository) {
        QString why;
        own_ = h_.openRepository(&why);
        if (!own_) {
            fail(kind + QStringLiteral(":: ") + why);
            ending();
            return r_;
        }
        out_ = own_;
    } else if (rep_->inTransaction() || rep_->isExecuting()) {
        fail(kind + QStringLiteral(":: ") + repo::otherTransactionText());
        ending();
        return r_;
    } else {
        out_ = rep_;
    }
    app::setBusy(true);
    setPanel(1, {});
    // The copy is one transaction from purge to the first commit point, so a purge is undone when the
    // source gives nothing.
    if (!out_->beginTrans()) {
        fail(kind + QStringLiteral(":: ") + out_->errDescription());
        ending();
        return r_;
    }
    inTrans_ = true;
    const QString target = o_.owner + QLatin1Char('.') + o_.table;
    if (o_.purge) {
        setPanel(2, kind + QStringLiteral(" :: ") + o_.table + QStringLiteral(" 테이블에 대한 Data Purge(Delete)를 수행 중입니다."));
        if (!out_->execute(QStringLiteral("delete from ") + target)) {
            fail(kind + QStringLiteral(":: ") + target + QStringLiteral(" 테이블에 대한 ") + CRLF
                 + QStringLiteral("Data Purge(delete) 작업중 에러가 발생하였습니다.") + CRLF + out_->errDescription());
            ending();
            return r_;
        }
    }
    setPanel(2, kind + QStringLiteral(":: Source DB에서 Capture SQL을 실행하는 중입니다."));
    r_.out = shown;
    if (h_.showOut) h_.showOut(r_.out);

    db::RecordsetPtr rs;
    // The query runs asynchronously and is waited for here. If it cannot start or ends in an
    // error, rs stays null and both cases share the branch below.
    if (r_.source->executeAsync(r_.statement)) {
        db::waitWhileExecuting(*r_.source);
        rs = r_.source->result();
    }
    if (!rs) {
        fail(kind + QStringLiteral(":: Source DB에서 Capture SQL 수행중 에러가 발생하였습니다.") + CRLF
             + r_.source->errDescription());
        ending();
        return r_;
    }
    if (rs->recordCount() <= 0) {
        // Ends the transaction before the message box opens, so the purge's locks are not held
        // until the user answers.
        endTrans(false);
        app::setBusy(false);
        mdProc::s_Msg(kind + QStringLiteral(":: Source DB에 대상 건수가 없습니다."));
        r_.noRows = true;
        ending();
        return r_;
    }
    setPanel(2, kind + QStringLiteral(":: Capture 데이터를 Target 테이블(") + o_.table + QStringLiteral(")에 INSERT하는 중입니다."));
    // On false, copyRows() has already ended the transaction and told the user, so only ending()
    // is left to do.
    if (copyRows(rs)) {
        if (!r_.errorText.isEmpty()) r_.summary = errorSummary(r_.errorText);
        r_.finalMessage = kind + QStringLiteral(":: 총 ") + fmt(r_.total) + QStringLiteral("건 진행이 완료되었습니다. (에러건수 : ")
                          + QString::number(r_.errors) + QStringLiteral("건)");
        r_.finished = true;
        app::setBusy(false);
        mdProc::s_Msg(r_.finalMessage);
    }
    ending();
    return r_;
}

// Sends the rows block by block and returns true only after the last commit. A row that fails is
// logged and counted but does not stop the copy, and the rows that went in are still committed.
bool FlyCopy::copyRows(const db::RecordsetPtr& rs)
{
    const QString& kind = o_.kind;
    const QString target = o_.owner + QLatin1Char('.') + o_.table;
    const int cols = rs->fieldCount();
    r_.insertSql = o_.withColumns ? flyInsertSqlWithColumns(target, rs->fieldNames()) : flyInsertSql(target, rs->fieldNames());
    // Checked before the first row is sent; fail() then rolls back a purge too.
    if (o_.withColumns)
        for (const QString& c : rs->fieldNames())
            if (!db::isPlainIdentifier(c)) {
                fail(kind + QStringLiteral(":: 컬럼명 \"") + c + QStringLiteral("\"은(는) INSERT 문에 쓸 수 없습니다. SELECT에 별칭을 지정하십시오."));
                return false;
            }
    r_.total = rs->recordCount();
    const qint64 step = progressStep(r_.total);
    std::vector<db::FieldType> types;
    for (int j = 0; j < cols; ++j) types.push_back(rs->fieldType(j));

    // Turns one result row into parameters, in column order. A NULL cell gives a parameter with
    // its name alone, with type and value left at their defaults.
    auto params = [&](qint64 row) {
        db::Params p;
        p.reserve(cols);
        for (int j = 0; j < cols; ++j) {
            db::Param x;
            x.name = QLatin1Char('p') + rs->fieldName(j);
            if (rs->cellIsNull(row, j)) {
                p.append(x);
                continue;
            }
            const QString v = rs->cell(row, j);
            switch (types[size_t(j)]) {
            case db::FieldType::Number: x.type = db::ParamType::Number; x.value = v; break;
            case db::FieldType::LongText: x.type = db::ParamType::LongText; x.value = v; break;
            case db::FieldType::Binary: {
                // Bytes come as hex digits; some drivers write them as a literal, X'0AFF'.
                QString hex = v.toUpper();
                // X'0AFF' has 7 characters; taking 4 from position 2 leaves 0AFF.
                if (hex.startsWith(QLatin1String("X'")) && hex.endsWith(QLatin1Char('\''))) hex = hex.mid(2, hex.size() - 3);
                x.value = hex;
                break;
            }
            case db::FieldType::DateTime: {
                QString iso = v;
                // The ISO parser gets a T where the driver's text has a blank. If it still cannot
                // read the value, the unchanged text is passed on as a DateTime parameter.
                const QDateTime d = QDateTime::fromString(iso.replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
                x.type = db::ParamType::DateTime;
                x.value = d.isValid() ? QVariant(d) : QVariant(v);
                break;
            }
            default: x.value = v; break;
            }
            p.append(x);
        }
        return p;
    };

    qint64 n = 0;
    const qint64 unit = o_.commitUnit;
    while (n < r_.total) {
        qint64 size = o_.blockRows > 0 ? o_.blockRows : r_.total;
        // With unit 1000 and blocks of 300 the sizes are 300, 300, 300 and then 100, because at n
        // = 900 only 100 rows are left to the commit point.
        if (unit > 0) size = qMin(size, unit - n % unit);   // a block never crosses a commit point
        size = qMin(size, r_.total - n);
        QList<db::Params> rows;
        rows.reserve(size);
        // A large block is built in slices, with the window's events in between.
        QElapsedTimer slice;
        slice.start();
        for (qint64 i = 0; i < size; ++i) {
            rows.append(params(n + i));
            // The clock is read once in 64 rows, which keeps its cost small against building the
            // rows.
            if ((i & 63) == 63 && slice.elapsed() >= kSliceMs) {
                h_.events();
                slice.restart();
            }
        }
        db::RowOutcomes out;
        if (out_->executeBlockAsync(r_.insertSql, rows)) {
            db::waitWhileExecuting(*out_);
            out = out_->blockOutcome();
        }
        for (qint64 i = 0; i < size; ++i) {
            // A row without an outcome counts as failed and takes the connection's error text. If
            // the block could not be started, the list is empty and all its rows are counted this
            // way.
            const bool failed = i >= out.size() || !out[int(i)].errors.isEmpty();
            if (!failed) continue;
            const QString m = i < out.size() ? out[int(i)].errors.first().description : out_->errDescription();
            // Rows are numbered from 1 across the whole result, not within the block. The last
            // argument is evaluated before the text grows, so the INSERT text is written once per
            // run.
            r_.errorText += errorLine(n + i + 1, m, r_.insertSql, r_.errorText.isEmpty());
            ++r_.errors;
        }
        if (!r_.errorText.isEmpty())
            setPanel(3, QStringLiteral("* 에러 개수 : ") + kind + QStringLiteral("::") + QString::number(r_.errors));
        const qint64 before = n;
        n += size;
        // A commit point that falls on the last row is left to the commit after the loop, so no
        // empty transaction is begun.
        if (unit > 0 && n % unit == 0 && n < r_.total) {
            if (!endTrans(true) || !out_->beginTrans()) {
                fail(kind + QStringLiteral(":: ") + out_->errDescription());
                return false;
            }
            // endTrans() has cleared the flag; without setting it again fail() would not roll back
            // the new transaction.
            inTrans_ = true;
        }
        h_.events();
        // Asked after the events have run, so a click made during the block is already seen. Yes
        // or No settles just the rows since the last commit point; earlier units stay committed.
        // Cancel goes on with the next block.
        if (h_.stopAsked && h_.stopAsked()) {
            const app::MsgAnswer a = mdProc::s_Msg(
                kind + QStringLiteral(":: 작업을 commit후 중단하시겠습니까? (예)") + CRLF
                    + QStringLiteral("작업을 rollback후 중단하시겠습니까? (아니오)") + CRLF + QStringLiteral("작업을 계속하시겠습니까? (취소)"),
                app::MsgButtons::YesNoCancel, app::MsgIcon::Question);
            if (a == app::MsgAnswer::Yes || a == app::MsgAnswer::No) {
                const bool commit = a == app::MsgAnswer::Yes;
                endTrans(commit);
                setPanel(1, commit ? QStringLiteral("commit후 작업이 중지되었습니다.") : QStringLiteral("rollback후 작업이 중지되었습니다."));
                setPanel(2, {});
                app::setBusy(false);
                r_.stopped = true;
                return false;
            }
        }
        // The last step the block reached shows, so a block of many rows reads as the rows did one by one.
        const qint64 shownRow = step == 1 ? n : n - n % step;
        // With 1000 rows the step is 10; a first block of 64 shows row 60 as 6%. A block that
        // reaches no new step leaves the panel as it was.
        if (shownRow > before) setPanel(1, progressText(shownRow, r_.total, step));
    }
    // Commits the rows since the last commit point, or the whole copy with its purge when the unit
    // is 0.
    if (!endTrans(true)) {
        fail(kind + QStringLiteral(":: ") + out_->errDescription());
        return false;
    }
    setPanel(1, QStringLiteral("100% 진행완료."));
    setPanel(2, QStringLiteral("On ther fly Capture 작업이 완료되었습니다. (총 ") + fmt(r_.total) + QStringLiteral("건 진행)"));
    return true;
}

// Runs once at the end of a copy, after success and failure alike. It may open a message box or
// the error file, so the busy state is taken back first.
void FlyCopy::ending()
{
    app::setBusy(false);
    if (own_) {
        // Catches a transaction that is still open, for instance after a failed commit. The shared
        // connection is left alone here.
        if (own_->inTransaction()) own_->rollbackTrans();
        own_->close();
        own_.reset();
    }
    // With row errors the output is replaced by summary, statement and INSERT. If the copy was
    // stopped early, final message and summary are still empty and those places stay blank.
    if (!r_.errorText.isEmpty()) {
        r_.out = CRLF + r_.finalMessage + CRLF + CRLF + QStringLiteral("*** [ 에러 요약 ] ***") + CRLF + CRLF + r_.summary + CRLF
                 + CRLF + QStringLiteral("*** [ 수행 SQL ] ***") + CRLF + CRLF + r_.statement + CRLF + CRLF + QStringLiteral("-- ")
                 + r_.insertSql + CRLF;
        const QString path = QDir(app::gv().gv_LogDir).filePath(QStringLiteral("ErrDetail.SQL"));
        // The complete error list goes to the file, which is opened only when writing succeeded.
        if (mdFile::f_WriteFile(path, r_.errorText)) h_.openErrorFile(path);
        else mdProc::s_Msg(QStringLiteral("\"") + path + QStringLiteral("\" 파일 저장 실패."));
    } else {
        // Without row errors the last text of panel 2 is set above the statement shown so far.
        r_.out = CRLF + r_.panels[1] + CRLF + r_.out;
    }
}

} // namespace capture
