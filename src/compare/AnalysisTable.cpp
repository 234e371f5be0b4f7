/*
 * Turns one macro-defined column list into the names and DDL text of the analysis table. The
 * vector from analysisColumns() drives the comma-separated name list, the CREATE TABLE body and
 * the column comments, so their order and content stay in step. A typed table name is split by
 * resolveTableName(), tested by checkTableName() and then passed to creationStatements(). That
 * yields single statements without a closing semicolon, plus a comment section and a readable
 * script that do carry semicolons; commentPieces() cuts the comment section back into single
 * statements.
 */
#include "compare/AnalysisTable.h"

#include "app/AnalysisColumns.h"

#include "repository/RepRoutines.h"
#include "repository/RepSchema.h"

namespace compare {

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

const std::vector<AnalysisColumn>& analysisColumns()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // returned reference.
    static const std::vector<AnalysisColumn> cols = [] {
        std::vector<AnalysisColumn> v;
#define ZV_ANALYSIS_COLUMN(n, type, extra, comment, remark, cut, pairing, record, tuning, top) \
    v.push_back(AnalysisColumn{#n, type, extra, comment, remark, cut, pairing, QLatin1String(#record) != QLatin1String("NONE"), tuning, top});
        // Each list entry becomes one push_back, so list order is column order. The record
        // argument is reduced to a flag: false for the token NONE, true for anything else.
        ZV_ANALYSIS_COLUMNS(ZV_ANALYSIS_COLUMN)
#undef ZV_ANALYSIS_COLUMN
        // The list holds the record's own fields too; the table has only those with a type.
        std::erase_if(v, [](const AnalysisColumn& c) { return c.type == nullptr; });
        return v;
    }();
    return cols;
}

QString analysisColumnList()
{
    QStringList names;
    for (const AnalysisColumn& c : analysisColumns()) names << QLatin1String(c.name);
    return names.join(QStringLiteral(", "));
}

TableName resolveTableName(const QString& boxText, const QString& repOwner)
{
    // Only typed text is upper-cased; repOwner is used as given. "scott.t1" gives SCOTT and T1,
    // while "t1" gives repOwner and T1. Only the first dot splits, so "a.b.c" leaves B.C as the
    // table, and ".t1" gives an empty owner rather than repOwner.
    const QString name = boxText.trimmed().toUpper();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) return {repOwner, name};
    return {name.left(dot).trimmed(), name.mid(dot + 1).trimmed()};
}

QString checkTableName(const TableName& t)
{
    // The owner is tested first, and its message hides one about the table. An empty result means
    // both parts passed.
    if (QString msg = repo::checkIdentifier(QStringLiteral("분석테이블 Owner"), t.owner); !msg.isEmpty()) return msg;
    return repo::checkIdentifier(QStringLiteral("분석테이블"), t.table);
}

QString creationTemplate(const QString& tablespace)
{
    QString s = QStringLiteral("CREATE TABLE @MKTAB@  ") + CRLF + QStringLiteral("( ") + CRLF;
    const auto& cols = analysisColumns();
    for (size_t i = 0; i < cols.size(); ++i) {
        const AnalysisColumn& c = cols[i];
        // Names are padded to 25 characters but not cut, and the padding is the only gap added
        // before the type. The comma goes ahead of the remark, because a remark that opens a "--"
        // comment would otherwise swallow it.
        s += QStringLiteral("   ") + QString::fromLatin1(c.name).leftJustified(25) + QLatin1String(c.type)
             + QString::fromUtf8(c.extra) + (i + 1 < cols.size() ? QStringLiteral(",") : QString())
             + QString::fromUtf8(c.remark) + CRLF;
    }
    s += QStringLiteral(") ") + CRLF;
    if (!tablespace.isEmpty()) s += QStringLiteral("TABLESPACE ") + tablespace + CRLF;
    return s;
}

CreationStatements creationStatements(const TableName& t, const QString& repOwner, const QString& tablespace)
{
    CreationStatements st;
    const QString full = t.full();
    // PURGE stands behind "--", so the database reads it as a comment and runs a plain DROP TABLE.
    st.drop = QStringLiteral("DROP TABLE ") + full + QStringLiteral(" -- PURGE") + CRLF;
    st.create = creationTemplate(tablespace).replace(QStringLiteral("@MKTAB@"), full);

    static const char* const idxCols[] = {"BF_SQL_ID, AF_SQL_ID, BF_TASK, AF_TASK, BF_EXEC, AF_EXEC", "EXEC_ID",
                                          "BF_CAPTURE_ID", "AF_CAPTURE_ID"};
    // The bound 4 must match the entries of idxCols. For O.T the first pass gives "CREATE INDEX
    // O.T_IDX1 ON O.T(BF_SQL_ID, ...)".
    for (int i = 0; i < 4; ++i) {
        QString ix = QStringLiteral("CREATE INDEX %1_IDX%2 ON %1(%3)").arg(full).arg(i + 1).arg(QLatin1String(idxCols[i]));
        if (!tablespace.isEmpty()) ix += QStringLiteral(" TABLESPACE ") + tablespace;
        st.indexes << ix;
    }

    const QString bar = QStringLiteral("------------------------- ") + CRLF;
    QString cm = QStringLiteral(" ") + CRLF + bar + QStringLiteral("------ comments --------- ") + CRLF + bar;
    cm += QStringLiteral("COMMENT ON TABLE ") + full + QStringLiteral(" IS ")
          + repo::lit(QString::fromUtf8(AnalysisTableComment)) + QStringLiteral(";") + CRLF;
    cm += QStringLiteral(" ") + CRLF;
    for (const AnalysisColumn& c : analysisColumns()) {
        // A null comment skips the column; an empty string does not, and still gets a statement.
        if (!c.comment) continue;
        cm += QStringLiteral("COMMENT ON COLUMN ") + full + QLatin1Char('.') + QLatin1String(c.name) + QStringLiteral(" IS ")
              + repo::lit(QString::fromUtf8(c.comment)) + QStringLiteral(";") + CRLF;
    }
    st.commentSection = cm;

    // st.drop ends with its own line break, so "--;" lands on the next line and the whole drop
    // stays commented out in the script.
    QString s = QStringLiteral("-- ") + st.drop + QStringLiteral("--;") + CRLF;
    s += st.create + QStringLiteral(";") + CRLF;
    s += QStringLiteral(" ") + CRLF + bar + QStringLiteral("------ INDEX --------- ") + CRLF + bar + CRLF;
    for (const QString& ix : st.indexes) s += ix + QStringLiteral(" ;") + CRLF;
    s += cm;
    const QString o = repOwner;
    // Every line here starts with "--", so running the script copies nothing. The column names are
    // fixed text and do not follow changes to analysisColumns().
    const QStringList copy = {
        QStringLiteral("--INSERT INTO ") + o + QLatin1Char('.') + t.table + QStringLiteral(" T"),
        QStringLiteral("-- SELECT"),
        QStringLiteral("--     PRJ_NM, BF_TASK, BF_EXEC, BF_TASK_GB, AF_TASK_GB, BF_SRC, AF_TASK, AF_EXEC, AF_SRC, BF_BDT, BF_SDT, BF_UDT, AF_BDT, AF_SDT, AF_UDT, BF_DBID, BF_DBNAME, BF_INSTNAME, AF_DBID, AF_DBNAME, AF_INSTNAME, TYPE_GB,"),
        QStringLiteral("--     BASE_SQL_ID, BF_SQL_ID, AF_SQL_ID, BF_PLAN_GB, AF_PLAN_GB, BF_PHV, AF_PHV, PLAN_COMP, BF_CNO, AF_CNO, BF_DBUSER, AF_DBUSER, CMD, DO_ID, FORCE_SIGN, SQL_LEN, SQL_TEXT, REVISE_SQL, MODULE, ACTION, BIND_DATA, --BIND_TEXT, "),
        QStringLiteral("--     REVISE_BIND, TM_STOP, BF_EXECS, AF_EXECS, BF_ELAP_TM, AF_ELAP_TM, AF_ELAP_TM_PLAN, ELAP_TM_RATIO, BF_CPU_TM, AF_CPU_TM, CPU_TM_RATIO, BF_WAIT_TM, AF_WAIT_TM, BF_BUFF_GET, AF_BUFF_GET, BUFF_GET_RATIO, AF_BUFF_GET_PLAN,"),
        QStringLiteral("--     BF_DISK_RD, AF_DISK_RD, AF_DISK_RD_PLAN, BF_ROWS, AF_ROWS, BF_HIT_RATIO, AF_HIT_RATIO, BF_ELAP_TM_TOT, AF_ELAP_TM_TOT, BF_CPU_TOT, AF_CPU_TOT, BF_BUFF_GET_TOT, AF_BUFF_GET_TOT, BF_DISK_RD_TOT, AF_DISK_RD_TOT,"),
        QStringLiteral("--     BF_INTER_BYTES, AF_INTER_BYTES, BF_CELL_OFF_ELIG_BYTES, AF_CELL_OFF_ELIG_BYTES, BF_OFF_RET_BYTES, AF_OFF_RET_BYTES, BF_SQL_HASH, BF_PLAN_HASH, AF_PLAN_HASH, BF_PLAN, AF_PLAN, PLAN_CHECK, SAME_PLAN, TUNE_CHECK, EDIT_TRACE,"),
        QStringLiteral("--     TUNE_SQLID, TUNE_PHV, TUNE_EXECS, TUNE_SQL, TUNE_PLAN, TUNE_BIND, EXECUTIONS_T2, ELAP_TIME_T2, CPU_TIME_T2, BUFF_GETS_T2, DISK_READS_T2, OTHER_XML_T2, TUNER, TUNE_TYPE, TUNE_DESC, TUNE_STATUS, TUNE_DT, TUNE_FILE, WEB_URL,"),
        QStringLiteral("--     APPLIER , APPLY_DEPT, APPLY_DT, APPLY_DESC, BF_CAPTURE_ID, AF_CAPTURE_ID, EXEC_ID, EXEC_TYPE, EXEC_DESC, CREATED"),
        QStringLiteral("-- FROM ") + o + QStringLiteral(".QXM$WORK"),
        QStringLiteral("-- ;"),
        QStringLiteral("-- "),
        QStringLiteral("-- DROP TABLE ") + o + QStringLiteral(".QXM$WORK --PURGE"),
        QStringLiteral("--; "),
        QStringLiteral("-- "),
        QStringLiteral("-- RENAME QXM$WORK1 TO QXM$WORK;"),
        QStringLiteral("-- "),
    };
    s += CRLF + copy.join(CRLF) + CRLF;
    st.script = s;
    return st;
}

QStringList commentPieces(const QString& commentSection)
{
    QStringList out;
    // The split knows nothing of quotes, so comment texts must not contain a semicolon. Pieces are
    // returned untrimmed, the first still led by the banner lines; the line break after the last
    // semicolon is blank and dropped.
    for (const QString& p : commentSection.split(QLatin1Char(';')))
        if (!p.trimmed().isEmpty()) out << p;
    return out;
}

} // namespace compare
