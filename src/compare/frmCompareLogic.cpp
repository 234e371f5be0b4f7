// The compare window's rules that need no window: the entry checks of a build or list, the statements
// of the task, run and count lists and the analysis-table check, the statement runner the lists and the
// table creation share, the row record's copy to and from the grid and a row's cell by column, the
// tuning status texts, row header colours, elapsed-time text and the small-screen test.
#include "compare/frmCompareLogic.h"

#include "app/mdProc.h"
#include "grid/FlexGrid.h"
#include "repository/RepRoutines.h"

#include <QRegularExpression>

namespace compare {

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString Q = QStringLiteral("\"");
// Both marker lines start with "--", so they are SQL comments around the text typed as an extra
// condition. The head must be followed by a line break, or the condition would become part of the
// comment.
const QString AddConHead = QStringLiteral("--******************** 추가 조건 ******************************************");
const QString AddConTail = QStringLiteral("--*************************************************************************");
} // namespace

// Binds by position: the parameters carry no name, so the order of values must match the order of
// the "?" marks in sql. Everything is sent as text.
db::Params Stmt::params() const
{
    db::Params p;
    for (const QString& v : values) p.append(db::Param{QString(), db::ParamType::Text, v, 0});
    return p;
}

// Text for reading only, while params() feeds the execution. Only sql is scanned, so a "?" inside
// a value is not replaced in turn. With two marks and one value, the second "?" stays as it is.
QString Stmt::shown() const
{
    QString out;
    qsizetype n = 0;
    for (const QChar ch : sql) {
        if (ch == QLatin1Char('?') && n < values.size()) out += repo::lit(values[n++]);
        else out += ch;
    }
    return out;
}

// Turns box text into a plain decimal that can be joined into a statement: "1,234.50" gives
// "1234.5", ".5" gives "0.5", "007" gives "7". Anything else, an exponent included, gives an empty
// string, which callers take as "not a number".
QString sqlNumber(const QString& boxText)
{
    QString t = boxText.trimmed();
    t.remove(QLatin1Char(','));
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = re.match(t);
    // The pattern also matches an empty text, a lone sign or a lone point, because both digit
    // groups are optional. At least one of them has to hold a digit.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return {};
    QString whole = m.captured(2);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    QString frac = m.captured(3);
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    QString n = whole + (frac.isEmpty() ? QString() : QLatin1Char('.') + frac);
    // Runs after the zeros are stripped, so "-0.00" has already become "0" and gets no sign.
    if (m.captured(1) == QLatin1String("-") && n != QLatin1String("0")) n.prepend(QLatin1Char('-'));
    return n;
}

// Checks the entries and builds the SQL tails in one pass, stopping at the first bad entry. By
// then r may hold part of innerTail and keep may be partly overwritten, so a caller must look at
// ok before using either. "PRJ_INFO" ends after the picks, "MKDATA" builds the build conditions,
// and any other mode is treated as the list.
ValidateResult prjValidate(const QString& mode, const ValidateInput& in, SelectionValues& keep)
{
    ValidateResult r;
    // Changes the shared r and also returns a copy. The picks loop returns that copy directly,
    // while number() below ignores it and its callers return r.
    auto fail = [&r](const QString& msg, const QString& focus) {
        r.ok = false;
        r.message = msg;
        r.focus = focus;
        return r;
    };
    if (in.usePrj) {
        // The order here decides which missing pick is reported first. Each accepted pick is
        // stored at once, so a missing TOBE task leaves the project and the three ASIS values
        // already updated in keep.
        const struct { const Pick* p; const char* side; QString* keepTo; } picks[] = {
            {&in.prj, "", &keep.prjNmR},        {&in.taskR, "ASIS ", &keep.taskNmR}, {&in.execR, "ASIS ", &keep.execNmR},
            {&in.srcR, "ASIS ", &keep.srcTypeR}, {&in.taskT, "TOBE ", &keep.taskNmT}, {&in.execT, "TOBE ", &keep.execNmT},
            {&in.srcT, "TOBE ", &keep.srcTypeT}};
        for (const auto& p : picks) {
            if (p.p->index < 0)
                return fail(QLatin1String(p.side) + Q + p.p->caption + Q + QStringLiteral("을 지정해야 합니다."), p.p->name);
            *p.keepTo = p.p->text;
        }
    }
    if (mode == QLatin1String("PRJ_INFO")) return r;

    if (mode == QLatin1String("MKDATA")) {
        // Position 0 of the plan comparison, like no selection at all, means no plan condition.
        const bool planCond = in.planCompIndex >= 1;
        if (planCond) {
            if (in.taskGbR == QLatin1String("AS-IS")) {
                // Opens two brackets. The inner one is closed after the optional plan hash test,
                // the outer one by either branch of useCmpEPlan, so a change to one of these
                // pieces must keep the count even. With "<>" and useCmpEPlan the result reads:
                // succeeded with a different plan hash, or ended in ERROR.
                r.innerTail += QStringLiteral("  AND ((TOBE_EXEC_RST = 'SUCCESS' ");
                if (in.planComp == QLatin1String("<>"))
                    r.innerTail += CRLF + QStringLiteral("  AND T1.PLAN_HASH_VALUE ") + in.planComp + QStringLiteral(" T2.PLAN_HASH_VALUE ");
                r.innerTail += QStringLiteral(") ");
                if (in.useCmpEPlan) r.innerTail += CRLF + QStringLiteral("         OR TOBE_EXEC_RST = 'ERROR' )") + CRLF;
                else r.innerTail += QStringLiteral(" ) ") + CRLF;
            } else if (in.planComp == QLatin1String("<>")) {
                r.innerTail += QStringLiteral("  AND T1.PLAN_HASH_VALUE ") + in.planComp + QStringLiteral(" T2.PLAN_HASH_VALUE ");
            }
        }
        // The condition goes in as typed. The leading line break is needed because the plan hash
        // branch above can leave its line open.
        if (in.addConOn) r.innerTail += CRLF + AddConHead + CRLF + in.addCon + AddConTail + CRLF + CRLF;
        // For "=", a match on either pair of hashes is enough, hence the bracketed OR. For "<>"
        // the tests below are joined by AND, so with useCmpEPlan a row must differ in both. The
        // closing line break ends the "--" note, so that text added later is not swallowed by it.
        if (in.planComp == QLatin1String("=") && planCond) {
            r.outerTail = QStringLiteral("  AND (BF_PHV ") + in.planComp + QStringLiteral(" AF_PHV OR BF_PLAN_HASH ") + in.planComp
                          + QStringLiteral(" AF_PLAN_HASH ) -- TO-BE의 RUNTIME PLAN과 비교 (value from qxmf$plan_hash 함수)") + CRLF + CRLF;
        } else if (in.planComp == QLatin1String("<>") && planCond) {
            r.outerTail = QStringLiteral("  AND BF_PLAN_HASH ") + in.planComp
                          + QStringLiteral(" AF_PLAN_HASH -- TO-BE의 RUNTIME PLAN과 비교 (value from qxmf$plan_hash 함수)") + CRLF;
            if (in.useCmpEPlan)
                r.outerTail += QStringLiteral("  AND BF_PLAN_HASH2 ") + in.planComp
                               + QStringLiteral(" AF_EXPLAN_HASH -- TO-BE의 EXPLAIN PLAN과 추가 비교 (Replay시 ERROR난 경우도 포함)  (value from qxmf$plan_hash, qxmf$getplan 함수)")
                               + CRLF;
            r.outerTail += CRLF;
        }
        return r;
    }

    // List mode
    const QString needed = QStringLiteral("을 지정해야 합니다.");
    const QString notNumber = QStringLiteral("는 숫자를 입력해야 합니다.");
    // Empty, not a number, or the number's SQL text
    auto number = [&](const QString& caption, const QString& tail, const QString& value, const QString& focus,
                      QString* out) -> bool {
        // A blank entry gets its own message, so an empty result from sqlNumber below can only
        // mean text that is not a number.
        if (value.trimmed().isEmpty()) { fail(QStringLiteral(" ") + Q + caption + Q + tail + needed, focus); return false; }
        *out = sqlNumber(value);
        if (out->isEmpty()) { fail(QStringLiteral(" ") + Q + caption + Q + tail + notNumber, focus); return false; }
        return true;
    };

    // The selected text itself is used as the SQL operator, and "ALL" adds no condition.
    if (in.planCompSelIndex >= 1 && in.planCompSel != QLatin1String("ALL"))
        r.innerTail += QStringLiteral("  AND BF_PLAN_HASH ") + in.planCompSel + QStringLiteral(" AF_PLAN_HASH -- value from qxmf$plan_hash") + CRLF;

    // Elapsed time is divided by 1000 in the condition, so the box is read in the unit named in
    // the note, ms. The order of the rows is also the order in which bad entries are reported.
    const struct { const NumberRow* row; const char* prefix; const char* unit; } filters[] = {
        {&in.exe, "  AND BF_EXECS ", ""}, {&in.elap, "  AND AF_ELAP_TM/1000 ", " ms "}, {&in.bgets, "  AND AF_BUFF_GET ", " blocks"}};
    for (const auto& f : filters) {
        const NumberRow& row = *f.row;
        if (!row.on) continue;
        const QString prefix = QLatin1String(f.prefix);
        // An elapsed row with ">" and "1,000" becomes "AND AF_ELAP_TM/1000 > 1000  --1,000 ms".
        // BETWEEN takes its bounds from the range text instead of the value box.
        if (row.op != QLatin1String("BETWEEN")) {
            QString n;
            if (!number(row.caption, QString(), row.value, row.valueName, &n)) return r;
            // The note after "--" is the text the number was read from, without the blanks and line breaks
            // around it (a pasted spreadsheet cell ends in CR LF): a break would make the rest a live line.
            r.innerTail += prefix + row.op + QStringLiteral(" ") + n + QStringLiteral("  --") + row.value.trimmed()
                           + QLatin1String(f.unit) + CRLF;
        } else if (row.rangeIsLast) {
            // The last range has no upper end: "10,000이상" (10,000 or more) loses its comma and
            // suffix and becomes ">= 10000".
            QString bound = row.range;
            bound.remove(QLatin1Char(',')).remove(QStringLiteral("이상"));
            r.innerTail += prefix + QStringLiteral(">= ") + bound.trimmed() + QStringLiteral("  --") + row.range + QLatin1String(f.unit) + CRLF;
        } else {
            // "1,000~5,000" becomes "BETWEEN 1000 AND 5000". This text does not pass through
            // number(), so range entries have to keep the low~high form.
            QString range = row.range;
            range.remove(QLatin1Char(',')).replace(QStringLiteral("~"), QStringLiteral(" AND "));
            r.innerTail += prefix + QStringLiteral("BETWEEN ") + range + QStringLiteral("  --") + row.range + QLatin1String(f.unit) + CRLF;
        }
    }
    // The two sum rows have a fixed ">" and test the same columns as the filters above. If both
    // are on, both conditions apply.
    if (in.elapSum.on) {
        QString n;
        if (!number(in.elapSum.caption, QString(), in.elapSum.value, in.elapSum.valueName, &n)) return r;
        r.innerTail += QStringLiteral("  AND AF_ELAP_TM/1000 > ") + n + QStringLiteral(" -- ms ") + CRLF;
    }
    if (in.bgetsSum.on) {
        QString n;
        if (!number(in.bgetsSum.caption, QString(), in.bgetsSum.value, in.bgetsSum.valueName, &n)) return r;
        r.innerTail += QStringLiteral("  AND AF_BUFF_GET > ") + n + QStringLiteral(" -- blocks") + CRLF;
    }
    if (in.ratioOn) {
        QString n;
        if (!number(in.ratioCaption, QStringLiteral("(time ratio)"), in.ratioTm, QStringLiteral("txtCompRatioTmR1"), &n)) return r;
        // DECODE replaces a before value of 0 by 1, which avoids a division by zero. The ratio is
        // then the after value itself: 0 before and 500 after counts as 500.
        r.innerTail += QStringLiteral("  AND AF_ELAP_TM/DECODE(BF_ELAP_TM,0,1,BF_ELAP_TM) > ") + n + CRLF;
        if (!number(in.ratioCaption, QStringLiteral("(Buffers ratio)"), in.ratioBuff, QStringLiteral("txtCompRatioBuffR1"), &n)) return r;
        r.innerTail += QStringLiteral("  AND AF_BUFF_GET/DECODE(BF_BUFF_GET,0,1,BF_BUFF_GET) > ") + n + CRLF;
    }
    if (in.addConSelOn) r.innerTail += CRLF + AddConHead + CRLF + in.addConSel + CRLF + AddConTail + CRLF + CRLF;
    // Has to stay the last addition to innerTail, since no further AND condition may follow an
    // ORDER BY.
    if (in.ordByOn && in.ordByIndex >= 1)
        r.innerTail += QStringLiteral("ORDER BY ") + in.ordBy + QStringLiteral(" ") + in.ordByAsc + CRLF;
    if (in.maxRows.on) {
        QString n;
        if (!number(in.maxRows.caption, QString(), in.maxRows.value, in.maxRows.valueName, &n)) return r;
        // Kept out of innerTail because Oracle assigns ROWNUM before it sorts: in the same query
        // block as the ORDER BY, the limit would cut off rows before they are ordered.
        r.outerTail = QStringLiteral("  AND ROWNUM <= ") + n + CRLF;
    }
    return r;
}

Stmt taskListStmt(const QString& repOwner, const QString& project, const QString& kind)
{
    // The owner is joined into the text because an identifier cannot be a bind variable; the
    // project and kind are bound.
    return {QStringLiteral("SELECT DISTINCT TASK_NM, TASK_GB FROM ") + repOwner
                + QStringLiteral(".QXM$PRJ_INFO T WHERE PRJ_NM = ? AND TASK_GB = ? "),
            {project, kind}};
}

Stmt execListStmt(const QString& repOwner, const QString& project, const QString& task, const QString& kind)
{
    // The values follow the "?" marks: project, task, then kind.
    return {QStringLiteral("SELECT DISTINCT EXEC_NM FROM ") + repOwner + QStringLiteral(".QXM$PRJ_INFO T ") + CRLF
                + QStringLiteral("WHERE 1 = 1 ") + CRLF + QStringLiteral("  AND PRJ_NM = ?") + CRLF
                + QStringLiteral("  AND TASK_NM = ?") + CRLF + QStringLiteral("  AND TASK_GB = ? "),
            {project, task, kind}};
}

// "ASIS" counts QXM$SQL under the alias T1, any other kind counts QXM$SQL_RUN under T2 with "(+)"
// after each column. The alias in a must match the one in the FROM clause.
Stmt countStmt(const QString& repOwner, const CountInput& in)
{
    const bool asis = in.kind == QLatin1String("ASIS");
    const QString a = asis ? QStringLiteral("T1.") : QStringLiteral("T2.");
    const QString outer = asis ? QString() : QStringLiteral("(+)");
    const QString close3 = asis ? QStringLiteral(" ") : QStringLiteral("  ");
    Stmt s;
    s.sql = QStringLiteral("SELECT COUNT(*) FROM ") + repOwner
            + (asis ? QStringLiteral(".QXM$SQL T1 ") : QStringLiteral(".QXM$SQL_RUN T2 ")) + CRLF + QStringLiteral("WHERE 1 = 1 ") + CRLF;
    const QString all = QStringLiteral("[ALL]");
    if (in.usePrj) {
        // Each "?" is added together with its value, and "[ALL]" adds neither, which keeps marks
        // and values in step. TASK_GB has no such test and is always filtered when usePrj is on.
        if (in.project != all) { s.sql += QStringLiteral("  AND ") + a + QStringLiteral("PRJ_NM") + outer + QStringLiteral(" = ?") + close3 + CRLF; s.values << in.project; }
        if (in.task != all) { s.sql += QStringLiteral("  AND ") + a + QStringLiteral("TASK_NM") + outer + QStringLiteral(" = ?") + close3 + CRLF; s.values << in.task; }
        s.sql += QStringLiteral("  AND ") + a + QStringLiteral("TASK_GB") + outer + QStringLiteral(" = ?") + close3 + CRLF;
        s.values << in.kind;
        if (in.exec != all) { s.sql += QStringLiteral("  AND ") + a + QStringLiteral("EXEC_NM") + outer + QStringLiteral(" = ?") + CRLF; s.values << in.exec; }
        if (in.source != all) { s.sql += QStringLiteral("  AND ") + a + QStringLiteral("SRC_GB") + outer + QStringLiteral(" = ?") + CRLF; s.values << in.source; }
    }
    if (in.snapOn) {
        // The operator comes from the fixed list ">", "=", "<"; anything else is not sent.
        const QString op = QStringList{QStringLiteral(">"), QStringLiteral("="), QStringLiteral("<")}.contains(in.snapOp)
                               ? in.snapOp : QStringLiteral(">");
        s.sql += QStringLiteral("  AND ") + a + QStringLiteral("SNAP_DT") + outer + QStringLiteral(" ") + op + QStringLiteral(" ?") + CRLF;
        s.values << in.snapStamp;
    }
    return s;
}

// Prints the entries of in as they stand, including those that usePrj or snapOn kept out of the
// statement.
QString countReport(const CountInput& in, const QString& count)
{
    const QString bar = QString(38, QLatin1Char('-'));
    return CRLF + QStringLiteral(" * PROJECT NAME : ") + in.project + CRLF + QStringLiteral(" * TASK NAME : ") + in.task + CRLF
           + QStringLiteral(" * TASK_GB NAME : ") + in.kind + CRLF + QStringLiteral(" * EXECUTION NAME : ") + in.exec + CRLF
           + QStringLiteral(" * SNAP DATETIME : ") + in.snapOp + QStringLiteral(" '") + in.snapStamp + QStringLiteral("'") + CRLF
           + bar + CRLF + QStringLiteral("** ROW COUNT : ") + mdProc::f_FormatNum(count) + QStringLiteral(" 건 ") + CRLF + bar + CRLF;
}

// Splits at the first dot: "scott.emp" gives owner SCOTT and table EMP. Without a dot the
// repository owner is used.
TableName chkTabParts(const QString& table, const QString& repOwner)
{
    const qsizetype dot = table.indexOf(QLatin1Char('.'));
    if (dot < 0) return {repOwner, table};
    return {table.left(dot).toUpper().trimmed(), table.mid(dot + 1).toUpper().trimmed()};
}

Stmt chkTabStmt(const TableName& t, bool view)
{
    if (view) return {QStringLiteral("SELECT COUNT(*) FROM DBA_VIEWS T WHERE OWNER = ? AND VIEW_NAME = ?"), {t.owner, t.table}};
    return {QStringLiteral("SELECT COUNT(*) FROM DBA_TABLES T WHERE OWNER = ? AND TABLE_NAME = ?"), {t.owner, t.table}};
}

// Looks for a table first and then for a view of the same name, since either counts as existing. A
// failed query ends the check with error filled in, so that it is not mistaken for a missing
// table.
TableCheck checkTable(db::Connection* cn, const TableName& t)
{
    TableCheck out;
    if (!cn) {
        out.error = db::missingConnectionText();
        return out;
    }
    for (bool view : {false, true}) {
        const Stmt s = chkTabStmt(t, view);
        // Emptied before each query, because the test after it takes any entry in the list as a
        // failure of this query.
        cn->errors().clear();
        db::RecordsetPtr rs = cn->execute(s.sql, s.params());
        if (!rs || !cn->errors().isEmpty()) {
            out.error = cn->errors().isEmpty() ? db::missingConnectionText()
                                               : QString::number(cn->errNumber()) + QStringLiteral(" - ") + cn->errDescription();
            return out;
        }
        if (!rs->eof() && rs->value(0).trimmed().toLongLong() > 0) {
            out.state = TableState::Exists;
            return out;
        }
    }
    // Reached only when both queries ran without an error and neither found the name.
    out.state = TableState::Missing;
    return out;
}

// Gives "number - description" from the connection's error list. Without a connection or without a
// recorded error the number is 0, and in the latter case the fallback supplies the text.
QString errorText(const db::ConnectionPtr& cn, const QString& fallback)
{
    if (!cn) return QStringLiteral("0 - ") + db::missingConnectionText();
    if (cn->errors().isEmpty()) return QStringLiteral("0 - ") + fallback;
    return QString::number(cn->errNumber()) + QStringLiteral(" - ") + cn->errDescription();
}

// An empty result means success, judged by the error list alone, so a caller that reads rows must
// still test the recordset for null. Without a connection, out is left untouched.
QString runStmt(const db::ConnectionPtr& cn, const QString& sql, const db::Params& params, db::RecordsetPtr* out)
{
    if (!cn) return QStringLiteral("0 - ") + db::missingConnectionText();
    cn->errors().clear();
    db::RecordsetPtr rs = cn->execute(sql, params);
    if (out) *out = rs;
    if (!cn->errors().isEmpty()) return errorText(cn, {});
    return {};
}

// Column numbers of 0 or less give an empty text instead of a grid read; the record's fields are
// mapped from column 1 on.
QString cellOf(const grid::FlexGrid& g, int row, int col) { return col > 0 ? g.textMatrix(row, col) : QString(); }

// Loads the record from the grid's current row and notes which column each field came from, which
// setStrVal relies on later. Fields are found by the header text in row 0, so the columns may be
// in any order. "TUNE" limits the load to tuning fields.
void fgVar(app::CmpRow& r, const grid::FlexGrid& g, const QString& mode)
{
    if (mode == QLatin1String("CLEAR")) {
        r.clear();
        return;
    }
    const bool tune = mode == QLatin1String("TUNE");
    r.clear(tune);
    const int cols = g.cols();
    const int row = g.row();
    for (int c = 1; c < cols; ++c) {
        const QString h = g.textMatrix(0, c);
        if (!app::CmpRow::isField(h) || (tune && !app::CmpRow::isTuningField(h))) continue;
        r.setColumn(h, c);
        // A cell text the field does not accept is stored as "0", so the field does not depend on
        // what it held before.
        if (!r.setValue(h, g.textMatrix(row, c))) r.setValue(h, QStringLiteral("0"));
    }
}

// "SET" copies only the key fields, from the given row and not the current one, through the
// columns recorded by an earlier fgVar. "UNSET" reloads the whole record from the current row.
void setStrVal(app::CmpRow& r, const grid::FlexGrid& g, int row, const QString& mode)
{
    if (mode == QLatin1String("UNSET")) {
        fgVar(r, g, QString());
        return;
    }
    if (mode != QLatin1String("SET") || row < 0 || row >= g.rows()) return;
    for (const QString& f : app::CmpRow::rowKeyFields()) {
        const int c = r.column(f);
        // Skips a field with no recorded column, and one whose column lies beyond the grid's
        // present width.
        if (c < 1 || c >= g.cols()) continue;
        r.setValue(f, g.textMatrix(row, c));   // a child number that does not convert keeps its value
    }
}

// The list is static, so it is built once and the returned reference stays valid after the call.
const QStringList& tuneStatusTexts()
{
    static const QStringList t = {QStringLiteral("N/A"), QStringLiteral("Not Started"), QStringLiteral("In Progress"),
                                  QStringLiteral("Completed (N/A)"), QStringLiteral("Completed (Not Possible)"),
                                  QStringLiteral("Completed (checked skip)"), QStringLiteral("Completed (tuned skip)"),
                                  QStringLiteral("Completed (tuned)"), QStringLiteral("Sent"), QStringLiteral("Rejected"),
                                  QStringLiteral("Applied")};
    return t;
}

quint32 rowHeaderColor(const QString& tuneCheck, const QString& tuneStatus, const QString& planCheck)
{
    // The tuning check outranks the plan check: with both at "Y" the plan colour is not used, and
    // the tuning status only decides between the two tuning colours.
    if (tuneCheck == QLatin1String("Y")) return tuneStatus.isEmpty() ? 0xC0C0FFu : 0xE0FFE0u;
    if (planCheck == QLatin1String("Y")) return 0xC0FFFFu;
    return 0x8000000Fu;
}

// Ten ticks make one second, and only full seconds give a text: 30 gives "3초", while 35, 0 and
// negative counts give an empty string.
QString elapsedText(qint64 ticks)
{
    if (ticks <= 0 || ticks % 10 != 0) return {};
    return QString::number(ticks / 10) + QStringLiteral("초");
}

// The limit itself counts as small. At 15 twips per pixel (96 dpi), a height of 1024 pixels is
// 15360 and small, while 1080 pixels is 16200 and not.
bool smallScreen(int screenHeightTwips) { return screenHeightTwips <= 15500; }

} // namespace compare
