/*
 * Turns the progress rows of a replay run into what each load generator's cell shows, and judges
 * when the run is over. pollStatement asks for the newest row of each process, and applyPoll hands
 * the rows to applyRow and renews the status lines. markStopped, markGone and markStartFailed
 * record ends that are seen on the process instead of in a row; endRule weighs both sources. reset
 * must come first, as it sizes cells and lines alike. Process numbers start at 1, the lists at 0.
 */
#include "replay/ReplayMonitor.h"

#include <QStringList>

namespace replay {
namespace {

const QString CRLF = QStringLiteral("\r\n");

// Case-sensitive prefix test, so a status with further text behind the keyword still matches.
bool starts(const QString& s, const char* prefix) { return s.startsWith(QLatin1String(prefix)); }

// Tries a whole number first, which keeps large values exact, then a decimal cut towards zero:
// "12.7" gives 12 and "1E3" gives 1000. Text that is no number gives nullopt, and setBar then
// leaves that part alone.
std::optional<qint64> number(const QString& t)
{
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok);
    if (ok) return v;
    const double d = t.trimmed().toDouble(&ok);
    if (ok) return qint64(d);
    return std::nullopt;
}

// Max := TOTAL, then Value := CNT; a value the bar refuses leaves it as it was.
void setBar(Cell& c, const ProgressRow& r)
{
    // The maximum is set before the value because the value is checked against it. With a bar at
    // 100, TOTAL 500 and CNT 300 give 300 of 500; in the other order 300 would be refused. CNT 600
    // would leave the value as it was.
    if (r.cnt.isEmpty()) return;
    const auto total = number(r.total), cnt = number(r.cnt);
    if (total && *total > 0) c.max = *total;
    if (cnt && *cnt >= 0 && *cnt <= c.max) c.value = *cnt;
}

db::Param text(const QString& name, const QString& v) { return db::Param{name, db::ParamType::Text, v, 0}; }

QString shortNumber(double v)
{
    // Up to 15 significant digits without trailing zeros: 50.0 gives "50" and 33.3 stays "33.3".
    return QString::number(v, 'g', 15);
}

} // namespace

// Also restarts the clock and the end flag. A negative n gives empty lists.
void Monitor::reset(int n)
{
    cells = QVector<Cell>(qMax(0, n));
    lines = QStringList();
    for (int i = 0; i < n; ++i) lines << QString();
    elapTenths = 0;
    allFinished = false;
}

// With counts the text reads like "RUNNED ( 5 / 10 ) ( Error = 0 | 1 )". Without them it is the
// status followed by the error text an earlier end row left in the cell.
QString rowTooltip(const ProgressRow& r, const Cell& c)
{
    if (r.cnt.isEmpty()) return r.status + c.errText;
    return r.status + QStringLiteral(" ( ") + r.cnt + QStringLiteral(" / ") + r.total + QStringLiteral(" ) ( Error = ")
        + QString::number(r.errCnt) + QStringLiteral(" | ") + QString::number(r.exeErrCnt) + QStringLiteral(" )");
}

// The first matching prefix decides. A status that matches none changes only the tooltip, which is
// built before any branch runs.
void applyRow(Cell& c, const ProgressRow& r)
{
    const QString& s = r.status;
    c.tooltip = rowTooltip(r, c);
    if (starts(s, "RUNNED")) {
        c.checked = true;
        // Either kind of error is enough for cyan; green needs both counts at zero.
        c.shape = (r.errCnt > 0 || r.exeErrCnt > 0) ? shape::LightCyan : shape::LightGreen;
        setBar(c, r);
    } else if (starts(s, "DB CONN")) {
        c.shape = shape::Yellow;
    } else if (starts(s, "GET_LIST")) {
        c.shape = shape::Magenta;
    } else if (starts(s, "START") || starts(s, "CONFIG")) {
        // Marks the background only; the shape keeps the colour of the previous state.
        c.backGreen = true;
    } else if (starts(s, "UNLOAD")) {
        // Replaces the general tooltip when there is a message. markStopped later recognises the
        // UNLOAD beginning and keeps this text.
        if (!r.errMsgNull) c.tooltip = s + QStringLiteral(" : ") + r.errMsg;
        c.checked = false;
        c.shape = shape::Red;
    } else if (starts(s, "PAUSE")) {
        c.checked = false;
        c.shape = shape::LightYellow;
    } else if (starts(s, "LOAD")) {
        c.shape = shape::White;
    } else if (starts(s, "END") || starts(s, "FINISHED") || starts(s, "NO_DATA")) {
        c.checked = false;
        const bool noData = starts(s, "NO_DATA");
        if (noData) {
            c.shape = shape::LightBlue;
            // Without data there is no count to show, so the bar is simply filled.
            c.value = c.max;
        } else {
            // No message gives the neutral colour, a message beginning with "ERROR" light red, and
            // any other message light blue.
            c.shape = r.errMsgNull ? shape::ButtonFace
                                   : (r.errMsg.startsWith(QLatin1String("ERROR")) ? shape::LightRed : shape::LightBlue);
            setBar(c, r);
        }
        // Keeps the full text. endRule and the mark functions compare it with exactly "FINISHED",
        // so END or NO_DATA does not count as finished there.
        c.endStatus = s;
        if (!noData && !r.errMsgNull) c.errText = QStringLiteral(" : ") + r.errMsg;
        // A FINISHED row after a restart settles what the process's earlier end said.
        if (s == QLatin1String("FINISHED")) c.gone = false;
    }
}

QString statusLine(int n, const QString& tooltip, const QString& stamp)
{
    return QString::number(n) + QStringLiteral(" = ") + tooltip + QStringLiteral(" @") + stamp;
}

void applyPoll(Monitor& m, const QList<ProgressRow>& rows, const QString& stamp, bool statusVisible)
{
    for (const ProgressRow& r : rows) {
        // A row whose number has no cell is skipped, which also protects the index into lines
        // below.
        Cell* c = m.cell(r.lgCno);
        if (!c) continue;
        applyRow(*c, r);
        if (statusVisible) {
            QString& line = m.lines[r.lgCno - 1];
            // A line that already says FINISHED is frozen, so its stamp stays that of the poll
            // that first showed it.
            if (!line.contains(QLatin1String("FINISHED"))) line = statusLine(r.lgCno, c->tooltip, stamp);
        }
    }
}

// Records that the process is gone. One that reported FINISHED is left alone, since its exit is
// then expected.
void markGone(Cell& c, int exitCode, bool crashed, const QString& reason)
{
    if (c.endStatus == QLatin1String("FINISHED")) return;
    c.gone = true;
    c.exitCode = exitCode;
    c.checked = false;
    c.shape = shape::Red;
    c.tooltip = crashed ? QStringLiteral("ENDED ABNORMALLY (crashed)")
                        : QStringLiteral("ENDED WITHOUT FINISHED (exit code %1)").arg(exitCode);
    // Without a reason of its own, what the process said when its engine stopped.
    const QString why = reason.isEmpty() ? c.stopReason : reason;
    // A crash gets no reason appended; otherwise the result reads like "ENDED WITHOUT FINISHED
    // (exit code 3) : reason".
    if (!crashed && !why.isEmpty()) c.tooltip += QStringLiteral(" : ") + why;
}

// Weaker than markGone: it never overrides a gone cell, while markGone may still follow and fall
// back on the stopReason kept here.
void markStopped(Cell& c, int exitCode, const QString& reason)
{
    if (c.endStatus == QLatin1String("FINISHED") || c.gone) return;
    c.stopped = true;
    c.exitCode = exitCode;
    c.stopReason = reason;
    c.checked = false;
    c.shape = shape::Red;
    if (!c.tooltip.startsWith(QLatin1String("UNLOAD")))
        c.tooltip = QStringLiteral("ENDED WITHOUT FINISHED (exit code %1)").arg(exitCode)
                    + (reason.isEmpty() ? QString() : QStringLiteral(" : ") + reason);
}

void markStartFailed(Cell& c, const QString& error)
{
    // Counts as gone too, so endRule does not wait for it; startFailed then sorts it into
    // notStarted instead of unfinished.
    c.gone = true;
    c.startFailed = true;
    c.checked = false;
    c.shape = shape::Red;
    c.tooltip = QStringLiteral("NOT STARTED : ") + error;
}

// Over only when each of the first partCnt processes is FINISHED, gone or stopped. With 1
// finished, 2 gone and 3 not started, unfinished holds 2 and notStarted holds 3. The first process
// still open ends the check early, so the lists are complete only when over is set.
EndCheck endRule(const Monitor& m, int partCnt, bool runWatch)
{
    EndCheck e;
    if (partCnt < 1 || !runWatch || m.cells.size() < partCnt) return e;
    for (int n = 1; n <= partCnt; ++n) {
        const Cell& c = m.cells[n - 1];
        if (c.endStatus == QLatin1String("FINISHED")) continue;
        if (!c.gone && !c.stopped) return e;
        (c.startFailed ? e.notStarted : e.unfinished) << n;
    }
    e.over = true;
    return e;
}

// Any unfinished process brings the three-way question with restart; if all finished or the rest
// merely failed to start, only removal is asked. The caller's buttons must match the text.
QString endQuestion(int partCnt, const QList<int>& unfinished, const QList<int>& notStarted)
{
    auto numbers = [](const QList<int>& list) {
        QStringList nums;
        for (int n : list) nums << QString::number(n);
        return nums.join(QStringLiteral(", "));
    };
    const QString head = QStringLiteral("\"Load Generator\" 작업(총 ") + QString::number(partCnt)
        + QStringLiteral("개)이 모두 끝났으나, ");
    const QString unstarted = QStringLiteral("다음 프로세스는 시작하지 못했습니다: ") + numbers(notStarted);
    const QString remove = QStringLiteral("\"Load Generator\" Client 프로세스들을 제거하시겠습니까?");
    if (unfinished.isEmpty() && notStarted.isEmpty())
        return QStringLiteral("모든 \"Load Generator\" 작업(총 ") + QString::number(partCnt)
            + QStringLiteral("개)이 완료되었습니다.") + CRLF + CRLF + remove;
    if (unfinished.isEmpty()) return head + unstarted + CRLF + CRLF + remove;
    return head + QStringLiteral("다음 프로세스는 완료(FINISHED) 없이 종료되었습니다: ") + numbers(unfinished)
        + (notStarted.isEmpty() ? QString() : CRLF + unstarted) + CRLF + CRLF
        + QStringLiteral("[예] 종료된 프로세스를 다시 시작합니다.") + CRLF
        + QStringLiteral("[아니오] \"Load Generator\" Client 프로세스들을 제거합니다.") + CRLF
        + QStringLiteral("[취소] 그대로 둡니다.");
}

// The finished count is what remains: 10 processes with 2 unfinished and 1 not started give 7.
QString endHeadline(int partCnt, int unfinished, int notStarted)
{
    return QStringLiteral(" 총 ") + QString::number(partCnt) + QStringLiteral(" 개의 Load Generator 작업이 끝났습니다. (FINISHED ")
        + QString::number(partCnt - unfinished - notStarted) + QStringLiteral(", FINISHED 없이 종료 ") + QString::number(unfinished)
        + (notStarted > 0 ? QStringLiteral(", 시작하지 못함 ") + QString::number(notStarted) : QString()) + QStringLiteral(")");
}

QStringList endLines(const Monitor& m, int partCnt)
{
    QStringList out;
    // Bounded by both counts, so a partCnt larger than the monitor is harmless.
    for (int n = 1; n <= partCnt && n <= m.cells.size(); ++n)
        out << QString::number(n) + QStringLiteral(" = ") + m.cells[n - 1].tooltip;
    return out;
}

QString elapsedText(qint64 tenths)
{
    // Only full seconds give a text: 30 tenths give 3 seconds, while 0 and 35 give an empty
    // string.
    if (tenths <= 0 || tenths % 10 != 0) return {};
    return QString::number(tenths / 10) + QStringLiteral("초");
}

QString barTooltip(qint64 value, qint64 max)
{
    // Rounds to one decimal by way of thousandths: 1 of 3 gives 333, so "1/3 (33.3%)". A zero
    // maximum counts as 0 percent, avoiding the division.
    const double pct = max == 0 ? 0.0 : qRound64(1000.0 * double(value) / double(max)) / 10.0;
    return QString::number(value) + u'/' + QString::number(max) + QStringLiteral(" (") + shortNumber(pct)
        + QStringLiteral("%)");
}

// A process that is not running outranks any tooltip; an empty tooltip means no row has been
// applied yet.
QString initialStatusLine(int n, bool processRunning, const QString& tooltip)
{
    if (!processRunning) return QString::number(n) + QStringLiteral("{ Unload }");
    if (tooltip.isEmpty()) return QString::number(n) + QStringLiteral(" = DB CONNECTING.. (Repository)");
    return QString::number(n) + QStringLiteral(" = ") + tooltip;
}

repo::Statement pollStatement(const QString& owner, const QString& project, const QString& task,
                              const QString& execution, const QString& startSdt, const QString& startId)
{
    // ROW_NUMBER restarts for each LG_CNO with the latest SDT first, so CHKNO = 1 keeps one row
    // per process. The owner is joined into the text because a schema name cannot be a bound
    // parameter.
    QStringList l{
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("    SELECT PRJ_NM, TASK_NM, EXEC_NM, EXEC_DESC, LG_CNO, STATUS, SDT, EDT, CNT, TOTAL, ERRMSG, QUERY, ERR ErrCnt, EXEERR ExeErrCNT, START_ID"),
        QStringLiteral("    , ROW_NUMBER() OVER (PARTITION BY LG_CNO ORDER BY SDT DESC) CHKNO "),
        QStringLiteral("    FROM ") + owner + QStringLiteral(".QXM$RP_LOG T"),
        QStringLiteral("    WHERE 1 = 1 "),
        QStringLiteral("      AND PRJ_NM = ?"),
        QStringLiteral("      AND TASK_NM = ?"),
        QStringLiteral("      AND EXEC_NM = ?"),
    };
    // The placeholders are bare question marks, so the parameters must be appended in the order in
    // which they appear in the text. The optional SDT therefore goes between EXEC_NM and START_ID.
    db::Params p{text(QStringLiteral("PRJ_NM"), project), text(QStringLiteral("TASK_NM"), task),
                 text(QStringLiteral("EXEC_NM"), execution)};
    if (!startSdt.isEmpty()) {
        l << QStringLiteral("      AND SDT >= ?");
        p << text(QStringLiteral("SDT"), startSdt);
    }
    l << QStringLiteral("      AND EXEC_DESC NOT LIKE '%Kestrun(SA)%'") << QStringLiteral("      AND START_ID = ?")
      << QStringLiteral(") ") << QStringLiteral("WHERE CHKNO = 1 ") << QStringLiteral("ORDER BY LG_CNO ");
    p << text(QStringLiteral("START_ID"), startId);
    return {l.join(CRLF) + CRLF, p};
}

} // namespace replay
