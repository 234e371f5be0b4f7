#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The on-the-fly copy: the rows of one SELECT on a source database go into a repository table.
// The rules are plain functions; FlyCopy runs a copy without any window, given its connections,
// options and callbacks.
namespace capture {

// The capture SELECT as the copy runs it: line ends made CR LF, tabs blanks, comment lines and empty
// lines dropped, lines trimmed, a closing ";" or "/" removed.
QString normaliseFlySql(const QString& text);
// True when the normalised text is a SELECT; a last ";" or "/" is then cut from *sql.
bool selectOnly(QString* sql);
// True when the statement has a WHERE of its own: outside literals, quoted names, comments and
// parentheses.
bool hasTopLevelWhere(const QString& sql);
// The NOT IN lists for the excluded SQL_IDs, at most 200 a list, eight a line; "where 1 = 1 " first
// when the statement has no WHERE of its own. SQL_IDs go in as literals.
QString exclusionClause(const QString& sql, const QStringList& sqlIds);
// "\r\n** SQL_ID 필터 건수 : 1,234건"
QString filterCountText(qint64 count);

// Rows between two progress texts: 1 up to 100 rows, else total / 100 rounded half to even.
qint64 progressStep(qint64 total);
// Progress after row n, empty when this row shows none.
QString progressText(qint64 n, qint64 total, qint64 step);

// Commit unit of the panel's choice (index of "10", "100", "1000", "At the End", "[사용자 지정..]")
// and the typed value; 0 commits at the end only. False with the message for a refused value.
bool commitUnitOf(int choice, const QString& typed, int* unit, QString* message);
// Rows per block of the array-batch choice ("100", "200", "1000", "5000", "At the End",
// "[사용자 지정..]"); 0 means the whole result in one block. A typed value that is no positive whole
// number gives the default 200.
int blockRowsOf(int choice, const QString& typed);

// INSERT INTO OWNER.TABLE VALUES(:COL1, :COL2)
QString flyInsertSql(const QString& table, const QStringList& columns);
// INSERT INTO OWNER.TABLE (COL1, COL2) \r\nVALUES(?, ?)
QString flyInsertSqlWithColumns(const QString& table, const QStringList& columns);

// One line per failed row ("Insert: n> message"); the insert text follows the first one.
QString errorLine(qint64 row, const QString& message, const QString& insertSql, bool first);
// Failures grouped by message: nine messages, then "기타 에러" for the rest.
QString errorSummary(const QString& errorText);

// ---- the panel around the copy

// A copy target's stored definition: "OWNER.TABLE.1.FILTER", the filter table only with the flag on.
QString targetDefText(const QString& owner, const QString& table, bool filterOn, const QString& filterTable);
// The fields a stored definition holds; a missing field, or a flag that is no number, is left unset.
// A filter table given with its owner comes back whole.
struct TargetDef {
    std::optional<QString> owner, table;
    std::optional<int> flag;
    std::optional<QString> filterTable;
};
TargetDef parseTargetDef(const QString& stored);
// The default SELECT of a target: "CaptureSQL_" + item + ".SQL"
QString captureSqlFileName(const QString& item);
// [PRJVAL], [TASKVAL], [TASKGB], [EXECVAL], [user], [SNAP_DT] in any letter case, in that order.
struct FlyValues {
    QString project, task, taskGb, execution, user, snap;
};
// Project, task, task kind, execution and snapshot go in as literals (every ' doubled), the owner as it is.
QString fillFlyPlaceholders(QString sql, const FlyValues& v);

// One placeholder of a template and what fills it.
struct Placeholder {
    QString token;
    QString value;
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
};
// The template with its placeholders filled in one pass over the template: a value put in is never
// searched again, so a value that looks like a placeholder stays as it is. Where several placeholders
// match at one place, the first in the list wins.
QString fillPlaceholders(const QString& tpl, const QList<Placeholder>& fills);
// The Yes/No question of "save Config"
QString saveTargetQuestion(const QString& owner, const QString& table, const QString& sql);

// The source database fields, checked in order; empty message when complete.
struct SourceFields {
    QString dbType;             // "ORACLE", "TIBERO.V5SP1", "TIBERO.V6"
    QString user, password, alias, ip, port, sid;
    bool ipShown = false, portShown = false, sidShown = false;
    QString sidCaption = QStringLiteral("Service :");
    QString provider;           // the Tibero provider box
};
struct SourceCheck {
    QString message, control;   // control: the box to flash and focus
    bool ok() const { return message.isEmpty() && control.isEmpty(); }
};
SourceCheck checkSourceFields(const SourceFields& f);
// A new connection to the repository from the repository login, for a copy of its own; nullptr with
// the reason when there is no login yet or the open fails.
db::ConnectionPtr openRepositoryConnection(QString* error);
// The source's connection text: Oracle by its alias ("(LOCAL)" the client's default), Tibero by
// "ip,port,sid" with the provider box; another type gets no provider, so the open fails.
QString sourceConnectionText(const SourceFields& f);

struct FlyOptions {
    QString kind;               // target kind; heads the messages
    QString owner, table;       // upper case, plain names
    bool filterOn = false;
    QString filterTable;        // plain name, owner-qualified or not
    QString statement;          // normalised capture SELECT
    int commitUnit = 0;         // 0: commit at the end only
    int blockRows = 200;        // rows per executed block; 0: as many as the commit unit allows
    bool purge = false;
    bool batch = false;         // one step of the three-target batch
    bool withColumns = false;   // the single-target run's insert with its column list
    bool scriptOnly = false;
    QString formerOut;          // the output box's text before the run
};

struct FlyHooks {
    // Opens a new source connection; nullptr with the error text on failure.
    std::function<db::ConnectionPtr(QString* error)> openSource;
    std::function<void(int panel, const QString& text)> status;   // panels 1 to 3
    std::function<void(const QString& text)> showOut;              // the output box, during the run
    std::function<bool()> stopAsked;                               // the Stop box is ticked
    std::function<void()> events;                                  // pending events, between blocks
    std::function<void(const QString& path)> openErrorFile;       // the error file in the text editor
    // Opens the copy's own repository connection (from the repository login), closed at the copy's end;
    // nullptr with the error text. Without it the copy writes on the shared connection it was given,
    // and refuses when another window has a transaction open there.
    std::function<db::ConnectionPtr(QString* error)> openRepository;
};

struct FlyResult {
    bool stopped = false;       // ended before its copy had ended
    bool answeredNo = false;
    bool scriptOnlyShown = false;
    bool noRows = false;
    bool finished = false;
    qint64 total = 0, errors = 0;
    QString statement;          // with the exclusion lists
    QString insertSql, errorText, summary, finalMessage;
    QString out;                // the output box's text at the end
    QStringList panels{QString(), QString(), QString()};
    db::ConnectionPtr source;   // the run's source connection, left open
};

class FlyCopy {
public:
    FlyCopy(db::ConnectionPtr repository, FlyOptions options, FlyHooks hooks);
    // From the exclusion list on: confirmation, purge, copy, commit points, stop, ending.
    FlyResult run();

private:
    void setPanel(int panel, const QString& text);
    void fail(const QString& message);
    void ending();
    bool copyRows(const db::RecordsetPtr& rs);
    bool endTrans(bool commit);

    db::ConnectionPtr rep_;     // the shared repository connection: the filter list is read there
    db::ConnectionPtr own_;     // the copy's own connection, while the copy runs
    db::ConnectionPtr out_;     // where the copy writes: its own connection, else the shared one
    FlyOptions o_;
    FlyHooks h_;
    FlyResult r_;
    bool inTrans_ = false;
};

} // namespace capture
