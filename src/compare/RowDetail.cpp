/*
 * Builds the texts around one before/after pair of SQL statements; it runs nothing itself, so each
 * query is handed back as SqlText for the caller to run. Bind data takes a path through three
 * functions: bindQuery shapes the rows, bindPaneText joins them, and bindPaneCopy later finds the
 * separator row again and cuts the lines below it to their values. The outline takes a similar
 * path from outlineQuery to hintPaneCopy. rowInfoScript stands apart and turns a grid row and its
 * record into one long script. No state is kept between calls, but the steps of a path depend on
 * the same separators and CR LF line ends.
 */
#include "compare/RowDetail.h"

#include "repository/RepRoutines.h"

#include <cmath>

namespace compare {

namespace {

const QString CRLF = QStringLiteral("\r\n");
// bindQuery spells these three characters out inside its SQL, and bindPaneCopy searches for them
// here, so both places have to change together.
const QString FieldSep = QStringLiteral("/!/");

// Ends every part with CR LF, the last one included, so a following raw() or add() starts on a new
// line. The 2 added per part in the size is that line end.
SqlText lines(std::initializer_list<QString> parts)
{
    SqlText s;
    qsizetype size = 0;
    for (const QString& p : parts) size += p.size() + 2;
    // Room for what the statements add after these lines, so that the texts grow once.
    s.run.reserve(2 * size + 128);
    s.shown.reserve(2 * size + 128);
    for (const QString& p : parts) s.raw(p).raw(CRLF);
    return s;
}

} // namespace

// ---- binds and outline hints

SqlText bindQuery(const QString& repOwner, const QString& captureId)
{
    // CHKNO numbers the captures of one position from the newest SNAP_DT down, so keeping CHKNO =
    // 1 leaves one row per position. The four fields are joined into one column, as in
    // "1/!/:B1/!/NUMBER/!/42".
    SqlText s = lines({QStringLiteral("SELECT "),
                       QStringLiteral("    position||'/!/'||name||'/!/'||datatype_string||'/!/'||value_string b1, count(*) over () tcnt"),
                       QStringLiteral("FROM ( "),
                       QStringLiteral("    SELECT ROW_NUMBER() OVER (PARTITION BY POSITION ORDER BY SNAP_DT DESC) CHKNO, SP.* "),
                       QStringLiteral("    FROM ") + repOwner + QStringLiteral(".QXM$SQL_BIND SP "),
                       QStringLiteral("    WHERE 1 = 1")});
    s.raw(QStringLiteral("    AND CAPTURE_ID = ")).val(captureId).raw(CRLF);
    // UNION ALL needs the same two columns from all three selects, and it is the middle one, from
    // DUAL, that returns a row even when the capture has no binds. In the last select chkno
    // restarts per bind name: a name used at positions 1 and 4 has two lines above the separator
    // but a single one below it, that of position 1.
    s.add(lines({QStringLiteral("    ) "), QStringLiteral("WHERE CHKNO = 1"), QStringLiteral("UNION ALL "),
                 QStringLiteral("SELECT CHR(13)||'") + QLatin1String(OrangeBindSeparator)
                     + QStringLiteral("', count(*) over () tcnt FROM DUAL "),
                 QStringLiteral("UNION ALL "), QStringLiteral("SELECT b1, count(*) over () tcnt "), QStringLiteral("FROM ( "),
                 QStringLiteral("    SELECT position||'/!/'||name||'/!/'||datatype_string||'/!/'||value_string b1, "),
                 QStringLiteral("        row_number() over (partition by name order by position) chkno, name, position "),
                 QStringLiteral("    FROM ") + repOwner + QStringLiteral(".QXM$SQL_BIND SP  "), QStringLiteral("    WHERE 1 = 1 ")}));
    s.raw(QStringLiteral("    AND CAPTURE_ID = ")).val(captureId).raw(CRLF);
    s.add(lines({QStringLiteral("    ORDER BY POSITION"), QStringLiteral("    ) "), QStringLiteral("WHERE chkno = 1 ")}));
    return s;
}

SqlText outlineQuery(const QString& repOwner, const QString& planTab, const QString& captureId)
{
    // The innermost REPLACE turns the end of each hint into a line break, and the outer ones strip
    // the remaining tags, so P1 reads as plain hints. ROWNUM <= 1 keeps one plan row, since the
    // same outline is wanted once however many rows hold an OTHER_XML.
    SqlText s = lines(
        {QStringLiteral("SELECT "),
         QStringLiteral("    REPLACE(REPLACE(REPLACE(REPLACE(XMLVAL, ']]></hint>', CHR(13)||CHR(10)), '<hint><![CDATA[', ''), "
                        "'<outline_data>', ''), '</outline_data>','') P1, "),
         QStringLiteral("    XMLVAL P2"), QStringLiteral("FROM ("),
         QStringLiteral("    SELECT EXTRACT(XMLTYPE(OTHER_XML), '/other_xml/outline_data').GETCLOBVAL() AS XMLVAL "),
         QStringLiteral("    FROM ") + repOwner + QLatin1Char('.') + planTab + QStringLiteral(" SP"),
         QStringLiteral("    WHERE OTHER_XML IS NOT NULL AND ROWNUM <= 1"), QStringLiteral("      AND TASK_GB = 'ASIS' ")});
    s.raw(QStringLiteral("      AND CAPTURE_ID = ")).val(captureId).raw(CRLF);
    s.raw(QStringLiteral(" ) ")).raw(CRLF);
    return s;
}

QString bindPaneText(const QStringList& rows)
{
    // The separator row comes back even without binds, so a single row means there is nothing to
    // show.
    if (rows.size() <= 1) return {};
    QString t;
    for (const QString& l : rows) t += l + CRLF;
    return t;
}

QString bindPaneCopy(const QString& paneText)
{
    const QString sep = QLatin1String(OrangeBindSeparator);
    const qsizetype at = paneText.indexOf(sep);
    const QString second = at < 0 ? QString() : paneText.mid(at + sep.size());
    // Without a separator, or with no field mark below it, there are no bind lines to cut and the
    // pane text goes out unchanged.
    if (at < 0 || !second.contains(FieldSep)) return paneText;
    // The second part ends with the final CR LF of the last bind line.
    QStringList values = second.left(second.size() - 2).split(CRLF);
    // The value is what follows the last field mark: "1/!/:B1/!/NUMBER/!/42" becomes "42". Lines
    // without a mark stay whole, among them the empty first piece that the line break right after
    // the separator leaves.
    for (QString& l : values) {
        const qsizetype last = l.lastIndexOf(FieldSep);
        if (last >= 0) l = l.mid(last + FieldSep.size());
    }
    // That empty first piece makes the join open with CR LF, so the separator keeps a line of its
    // own. With the values 42 and A the list is "", "42", "A", giving the separator, 42, A and
    // then a closing rule of 59 dashes.
    return paneText.left(at) + CRLF + sep + values.join(CRLF) + CRLF + QString(59, QLatin1Char('-'));
}

QString hintPaneCopy(const QString& hints, const QString& xml)
{
    QString t = CRLF + QStringLiteral("----------------- OutLine Data -------------------------") + CRLF
                + QStringLiteral("--BEGIN_OUTLINE_DATA") + CRLF + hints + QStringLiteral("--END_OUTLINE_DATA") + CRLF + CRLF;
    // The tags are removed before the XML is appended below; done afterwards, these calls would
    // strip the XML part as well.
    t.remove(QStringLiteral("<outline_data>"));
    t.remove(QStringLiteral("</outline_data>"));
    t.replace(QStringLiteral("]]></hint>"), CRLF);
    t.remove(QStringLiteral("<hint><![CDATA["));
    // The break goes between the two brackets wherever one tag directly follows another. The XML
    // is copied first because replace() changes the string it is called on.
    return t + QStringLiteral("--------------------OutLine Data (XML) -------------------------------------") + CRLF
           + QString(xml).replace(QStringLiteral("><"), QStringLiteral(">") + CRLF + QStringLiteral("<"));
}

// ---- plans of a row

SqlText storedPlanQuery(const TableName& table, const QString& bfCaptureId, const QString& afCaptureId)
{
    // The replacements work from the inside out: CR LF to LF, then a lone CR to LF, then every LF
    // to CR LF. Thus "a CR LF b CR c" passes through "a LF b LF c" and ends with two CR LF breaks.
    // Without the first step a CR LF would count as two breaks.
    SqlText s = lines(
        {QStringLiteral("select "),
         QStringLiteral("    replace(replace(replace(bf_plan, chr(13)||chr(10), chr(10)), chr(13), chr(10)), chr(10), chr(13)||chr(10)) bf_plan, "),
         QStringLiteral("    replace(replace(replace(af_plan, chr(13)||chr(10), chr(10)), chr(13), chr(10)), chr(10), chr(13)||chr(10)) af_plan, "),
         QStringLiteral("    bf_plan_hash, af_plan_hash, bf_src, af_src "), QStringLiteral("from ") + table.full(),
         QStringLiteral("where 1 = 1")});
    s.raw(QStringLiteral("  and bf_capture_id = ")).val(bfCaptureId).raw(CRLF);
    s.raw(QStringLiteral("  and af_capture_id = ")).val(afCaptureId).raw(CRLF);
    return s;
}

// Fills every slot, not just the first. A template without a slot comes back as it is, and then
// carries no capture id condition.
SqlText originalPlanQuery(const QString& planTemplate, const QString& captureId)
{
    const QString slot = QStringLiteral("@prjinfo@");
    SqlText s;
    qsizetype from = 0;
    // The search runs over the template only and resumes behind the slot just filled, so an
    // inserted value is never scanned for slots.
    for (qsizetype at = planTemplate.indexOf(slot); at >= 0; at = planTemplate.indexOf(slot, from)) {
        s.raw(planTemplate.mid(from, at - from));
        s.raw(QStringLiteral("      and c.capture_id = ")).val(captureId).raw(CRLF);
        from = at + slot.size();
    }
    s.raw(planTemplate.mid(from));
    return s;
}

// ---- row information script

QString sqlListsText(const QString& listSql, const QString& rowSqlLog)
{
    return QStringLiteral("------------ Get SQL-Lists -----------------") + CRLF + listSql + CRLF + QStringLiteral(";") + CRLF
           + CRLF + rowSqlLog;
}

// Group commas are dropped first, so "1,234,567" reads as 1234567 and gives "1234.6". Text that
// parses as infinity or not-a-number is turned away like any other unreadable text.
QString msFromMicros(const QString& micros)
{
    bool ok = false;
    const double v = QString(micros).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return {};
    // Tenths of a millisecond, a half to the even digit
    const double tenths = std::nearbyint(v / 100.0);
    // With the default rounding mode 2450 is 24.5 tenths, goes to the even 24 and prints "2.4",
    // while 2550 goes to 26 and prints "2.6". The 'g' format drops a trailing ".0".
    return QString::number(tenths / 10.0, 'g', 15);
}

namespace {

// An unreadable time drops its label too, whereas countItem keeps the label in front of an empty
// value.
QString timeItem(const QString& label, const QString& micros)
{
    const QString ms = msFromMicros(micros);
    return ms.isEmpty() ? QString() : label + ms + QStringLiteral("  ");
}

QString countItem(const QString& label, const QString& v) { return label + v + QStringLiteral("  "); }

// How many characters of a long text column are listed; 0 stands for a column shown in full.
// rowInfoScript also uses the 0 to decide which columns may enter the WHERE string. Names are
// compared exactly, upper case included.
int cutLength(const QString& name)
{
    static const QStringList binds = {QStringLiteral("BIND_DATA"), QStringLiteral("TUNE_BIND"), QStringLiteral("REVISE_BIND")};
    static const QStringList texts = {QStringLiteral("SQL_TEXT"), QStringLiteral("SQL_FULLTEXT"), QStringLiteral("TUNE_SQL"),
                                      QStringLiteral("REVISE_SQL")};
    if (binds.contains(name)) return 10;
    if (texts.contains(name)) return 50;
    return 0;
}

} // namespace

// Collects the statistics, row listing, WHERE string and samples separately and joins them at the
// end. Listing and WHERE string come from the grid's headers and cells, statistics and samples
// from the record behind in.value.
QString rowInfoScript(const RowScriptInput& in)
{
    // Without a value function every record value reads as empty, and the script is still built.
    const auto v = [&](const char* name) { return in.value ? in.value(QLatin1String(name)) : QString(); };
    QString stats = CRLF;
    stats += QStringLiteral("      [  AS-IS  ] ") + timeItem(QStringLiteral("ElapTm(ms) : "), v("BF_ELAP_TM"))
             + timeItem(QStringLiteral("CpuTm(ms) : "), v("BF_CPU_TM")) + countItem(QStringLiteral("BufferGets : "), v("BF_BUFF_GET"))
             + countItem(QStringLiteral("DiskReads : "), v("BF_DISK_RD")) + CRLF;
    stats += QStringLiteral("     [  TO-BE  ] ") + timeItem(QStringLiteral("ElapTm(ms) : "), v("AF_ELAP_TM"))
             + timeItem(QStringLiteral("CpuTm(ms) : "), v("AF_CPU_TM")) + countItem(QStringLiteral("BufferGets : "), v("AF_BUFF_GET"))
             + countItem(QStringLiteral("DiskReads : "), v("AF_DISK_RD")) + CRLF;
    stats += QStringLiteral("[ TO-BE Plan ] ") + timeItem(QStringLiteral("ElapTm(ms) : "), v("AF_ELAP_TM_PLAN"))
             + QStringLiteral("CpuTm(ms) : (NA) ") + countItem(QStringLiteral("BufferGets : "), v("AF_BUFF_GET_PLAN"))
             + countItem(QStringLiteral("DiskReads : "), v("AF_DISK_RD_PLAN")) + CRLF;

    QString rowBlock = CRLF + QStringLiteral("[[ ROW INFO. ]]") + CRLF + QStringLiteral("RowNo : ") + QString::number(in.row) + CRLF;
    QString where;
    const int last = int(in.headers.size());
    // Grid columns count from 1 and the lists from 0, hence c - 1. A row with fewer cells than
    // headers gives empty values, as QStringList::value() returns an empty string past the end.
    for (int c = 1; c <= last; ++c) {
        const QString name = in.headers.value(c - 1);
        const QString value = in.cells.value(c - 1);
        const int cut = cutLength(name);
        // This comes before the startColumn test, so columns left out of the listing still take
        // part in the WHERE string. Long text columns and those after the 32nd do not.
        if (cut == 0 && c <= 32) where += QStringLiteral("  AND ") + name + QStringLiteral(" = ") + repo::lit(value) + CRLF;
        if (c < in.startColumn) continue;
        // For the cut columns CR LF becomes a blank before the cut, so the 10 or 50 characters are
        // counted on the joined text.
        if (cut == 0) rowBlock += name + QStringLiteral(" :: ") + value + CRLF;
        else if (value.isEmpty()) rowBlock += name + QStringLiteral(" :: ") + CRLF;
        else
            rowBlock += name + QStringLiteral(" :: ") + QString(value).replace(CRLF, QStringLiteral(" ")).left(cut)
                        + QStringLiteral(" ... (생략)") + CRLF;
    }
    const QString whereBlock = QStringLiteral("-------------- WHERE STRING ------------------") + CRLF + QStringLiteral("WHERE 1 = 1 ")
                               + CRLF + where + QStringLiteral(";") + CRLF;

    // One sample select by the full key of a statement. line4 is the condition that differs by
    // table: snapshot time and database name for the SQL tables, database id for the plan table.
    const auto sample = [&](const QString& table, const QString& task, const QString& taskGb, const QString& exec,
                            const QString& src, const QString& line4, const QString& inst, const QString& sqlId,
                            const QString& phv, const QString& user) {
        return QStringLiteral("select * from ") + in.repOwner + QLatin1Char('.') + table + QStringLiteral(" t ") + CRLF
               + QStringLiteral("where prj_nm = ") + repo::lit(v("PRJ_NM")) + QStringLiteral(" and task_nm = ") + repo::lit(task)
               + QStringLiteral(" and task_gb  = ") + repo::lit(taskGb) + CRLF + QStringLiteral(" and exec_nm = ") + repo::lit(exec)
               + QStringLiteral(" and src_gb = ") + repo::lit(src) + CRLF + line4 + CRLF + QStringLiteral(" and instname = ")
               + repo::lit(inst) + QStringLiteral(" and sql_id = ") + repo::lit(sqlId) + CRLF
               + QStringLiteral(" and plan_hash_value = ") + repo::lit(phv) + QStringLiteral(" and dbuser = ") + repo::lit(user)
               + CRLF + QStringLiteral(";") + CRLF;
    };
    const auto snapDb = [&](const char* sdt, const char* db) {
        return QStringLiteral(" and snap_dt = ") + repo::lit(v(sdt)) + QStringLiteral(" and dbname = ") + repo::lit(v(db));
    };
    const auto dbid = [&](const char* id) { return QStringLiteral(" and dbid = ") + repo::lit(v(id)); };
    QString samples = QStringLiteral("----------------- SQL Sample ----------------------------") + CRLF;
    samples += sample(QStringLiteral("qxm$sql"), v("BF_TASK"), v("BF_TASK_GB"), v("BF_EXEC"), v("BF_SRC"), snapDb("BF_SDT", "BF_DBNAME"),
                      v("BF_INSTNAME"), v("BF_SQL_ID"), v("BF_PHV"), v("BF_DBUSER"));
    samples += sample(QStringLiteral("qxm$sql_run"), v("AF_TASK"), v("AF_TASK_GB"), v("AF_EXEC"), v("AF_SRC"),
                      snapDb("AF_SDT", "AF_DBNAME"), v("AF_INSTNAME"), v("AF_SQL_ID"), v("AF_PHV"), v("AF_DBUSER"));
    // Both plan samples read the same table, so the fixed ASIS and TOBE tell the two sides apart;
    // the SQL samples above take task_gb from the record.
    samples += sample(QStringLiteral("qxm$sql_plan"), v("BF_TASK"), QStringLiteral("ASIS"), v("BF_EXEC"), v("BF_SRC"), dbid("BF_DBID"),
                      v("BF_INSTNAME"), v("BF_SQL_ID"), v("BF_PHV"), v("BF_DBUSER"));
    samples += sample(QStringLiteral("qxm$sql_plan"), v("AF_TASK"), QStringLiteral("TOBE"), v("AF_EXEC"), v("AF_SRC"), dbid("AF_DBID"),
                      v("AF_INSTNAME"), v("AF_SQL_ID"), v("AF_PHV"), v("AF_DBUSER"));

    // The row's statements are put in front only when there is an error log to go with them;
    // otherwise the script starts with the statistics.
    QString head;
    if (!in.rowErrLog.isEmpty())
        head = in.rowErrLog + CRLF + in.rowSqlLog + CRLF + QString(70, QLatin1Char('-')) + CRLF;
    return head + stats + rowBlock + CRLF + whereBlock + samples;
}

} // namespace compare
