// Texts of the compare row detail: bind and outline statements, pane copies, plan statements, row script.
#include "compare/RowDetail.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {
const QString CRLF = QStringLiteral("\r\n");
} // namespace

// A built statement has three parts: shown is the readable text with values as quoted literals,
// run has a question mark in place of each value, and values lists what to bind. The capture ID
// holds an apostrophe to prove that only the shown text doubles it.
TEST(RowDetail, BindQueryRunsTheCaptureAsParameterAndShowsItQuoted)
{
    const compare::SqlText q = compare::bindQuery(QStringLiteral("QXM"), QStringLiteral("C'7"));
    // Spaces before the line ends are part of the expected text; an editor that trims them breaks
    // the comparison.
    const QString shown = QStringLiteral(
        "SELECT \r\n"
        "    position||'/!/'||name||'/!/'||datatype_string||'/!/'||value_string b1, count(*) over () tcnt\r\n"
        "FROM ( \r\n"
        "    SELECT ROW_NUMBER() OVER (PARTITION BY POSITION ORDER BY SNAP_DT DESC) CHKNO, SP.* \r\n"
        "    FROM QXM.QXM$SQL_BIND SP \r\n"
        "    WHERE 1 = 1\r\n"
        "    AND CAPTURE_ID = 'C''7'\r\n"
        "    ) \r\n"
        "WHERE CHKNO = 1\r\n"
        "UNION ALL \r\n"
        "SELECT CHR(13)||'----------- Bind Values for Orange ------------------------', count(*) over () tcnt FROM DUAL \r\n"
        "UNION ALL \r\n"
        "SELECT b1, count(*) over () tcnt \r\n"
        "FROM ( \r\n"
        "    SELECT position||'/!/'||name||'/!/'||datatype_string||'/!/'||value_string b1, \r\n"
        "        row_number() over (partition by name order by position) chkno, name, position \r\n"
        "    FROM QXM.QXM$SQL_BIND SP  \r\n"
        "    WHERE 1 = 1 \r\n"
        "    AND CAPTURE_ID = 'C''7'\r\n"
        "    ORDER BY POSITION\r\n"
        "    ) \r\n"
        "WHERE chkno = 1 \r\n");
    EXPECT_EQ(q.shown, shown);
    // Derives the run text from the shown one, so the two may differ only where the capture ID
    // stands. Both places are replaced, which gives two question marks.
    EXPECT_EQ(q.run, QString(shown).replace(QStringLiteral("'C''7'"), QStringLiteral("?")));
    // One entry for each question mark, in order, and with the single apostrophe: a bound value
    // must not be escaped, or the database would look for C''7.
    EXPECT_EQ(q.values, (QStringList{QStringLiteral("C'7"), QStringLiteral("C'7")}));
}

// The plan table name comes in as an argument and appears behind the owner as QXM.MY_PLAN. Owner
// and table are written into the text because identifiers can't be bound; only the capture ID
// becomes a parameter.
TEST(RowDetail, OutlineQueryReadsTheConfiguredPlanTable)
{
    const compare::SqlText q = compare::outlineQuery(QStringLiteral("QXM"), QStringLiteral("MY_PLAN"), QStringLiteral("77"));
    EXPECT_EQ(q.shown,
              QStringLiteral("SELECT \r\n"
                             "    REPLACE(REPLACE(REPLACE(REPLACE(XMLVAL, ']]></hint>', CHR(13)||CHR(10)), '<hint><![CDATA[', ''), "
                             "'<outline_data>', ''), '</outline_data>','') P1, \r\n"
                             "    XMLVAL P2\r\n"
                             "FROM (\r\n"
                             "    SELECT EXTRACT(XMLTYPE(OTHER_XML), '/other_xml/outline_data').GETCLOBVAL() AS XMLVAL \r\n"
                             "    FROM QXM.MY_PLAN SP\r\n"
                             "    WHERE OTHER_XML IS NOT NULL AND ROWNUM <= 1\r\n"
                             "      AND TASK_GB = 'ASIS' \r\n"
                             "      AND CAPTURE_ID = '77'\r\n"
                             " ) \r\n"));
    EXPECT_TRUE(q.run.contains(QStringLiteral("      AND CAPTURE_ID = ?\r\n")));
    EXPECT_EQ(q.values, QStringList{QStringLiteral("77")});
}

TEST(RowDetail, BindPaneTextNeedsMoreThanTheSeparatorRow)
{
    // The carriage return in front comes from the CHR(13) that the bind statement puts before its
    // separator row.
    const QString sep = QStringLiteral("\r----------- Bind Values for Orange ------------------------");
    EXPECT_EQ(compare::bindPaneText({}), QString());
    // The bind statement selects the separator from DUAL, so it returns this row even for a
    // capture without binds. A lone separator therefore counts as nothing to show.
    EXPECT_EQ(compare::bindPaneText({sep}), QString());
    // Each row is ended with a line break, the last one included.
    EXPECT_EQ(compare::bindPaneText({QStringLiteral("1/!/:B1/!/NUMBER/!/10"), sep}),
              QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n") + sep + CRLF);
}

TEST(RowDetail, BindPaneCopyKeepsOnlyTheValuesOfTheOrangeBlock)
{
    const QString sep = QStringLiteral("----------- Bind Values for Orange ------------------------");
    // The copy closes with a line of 59 dashes and no line break after it.
    const QString dashes(59, QLatin1Char('-'));
    // The lone carriage return at the end belongs to the separator row that is appended next, just
    // as the pane text delivers it.
    const QString main = QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n2/!/:B2/!/DATE/!/2024/01/31\r\n\r");
    struct Case { QString pane, out; };
    // Lines before the separator stay complete, while each line after it shrinks to what follows
    // its last /!/ mark. So 2/!/:B2/!/DATE/!/2024/01/31 becomes 2024/01/31; cutting at plain
    // slashes would leave only 31.
    const Case cases[] = {
        // A value with slashes keeps them: the split is at the last separator.
        {main + sep + QStringLiteral("\r\n1/!/:B1/!/NUMBER/!/10\r\n2/!/:B2/!/DATE/!/2024/01/31\r\n"),
         main + CRLF + sep + QStringLiteral("\r\n10\r\n2024/01/31\r\n") + dashes},
        // No Orange block, or one without bind lines: the pane as it is
        {QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n"), QStringLiteral("1/!/:B1/!/NUMBER/!/10\r\n")},
        {QStringLiteral("\r") + sep + CRLF, QStringLiteral("\r") + sep + CRLF},
        {QString(), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(compare::bindPaneCopy(c.pane), c.out) << c.pane.toStdString();
}

// The copy has two blocks: the hints between begin and end lines, then the XML broken up so that
// tags and CDATA parts each get their own line.
TEST(RowDetail, HintPaneCopyShowsHintsThenOneTagALine)
{
    const QString hints = QStringLiteral("FULL(@\"SEL$1\" \"T\"@\"SEL$1\")\r\nOUTLINE_LEAF(@\"SEL$1\")\r\n");
    // Holds the same two hints as above but without any line break, so every break in the expected
    // XML block has to come from the copy itself.
    const QString xml = QStringLiteral("<outline_data><hint><![CDATA[FULL(@\"SEL$1\" \"T\"@\"SEL$1\")]]></hint>"
                                       "<hint><![CDATA[OUTLINE_LEAF(@\"SEL$1\")]]></hint></outline_data>");
    EXPECT_EQ(compare::hintPaneCopy(hints, xml),
              QStringLiteral("\r\n----------------- OutLine Data -------------------------\r\n--BEGIN_OUTLINE_DATA\r\n") + hints
                  + QStringLiteral("--END_OUTLINE_DATA\r\n\r\n"
                                   "--------------------OutLine Data (XML) -------------------------------------\r\n"
                                   "<outline_data>\r\n<hint>\r\n<![CDATA[FULL(@\"SEL$1\" \"T\"@\"SEL$1\")]]>\r\n</hint>\r\n"
                                   "<hint>\r\n<![CDATA[OUTLINE_LEAF(@\"SEL$1\")]]>\r\n</hint>\r\n</outline_data>"));
    // Markup left in the hint pane goes the way the outline statement takes it off.
    EXPECT_TRUE(compare::hintPaneCopy(QStringLiteral("<outline_data><hint><![CDATA[A]]></hint></outline_data>"), QString())
                    .contains(QStringLiteral("--BEGIN_OUTLINE_DATA\r\nA\r\n--END_OUTLINE_DATA")));
}

TEST(RowDetail, StoredPlanQueryTakesBothCapturesAsParameters)
{
    const compare::SqlText q = compare::storedPlanQuery({QStringLiteral("OTHER"), QStringLiteral("QXM$WORK")},
                                                        QStringLiteral("B1"), QStringLiteral("A'1"));
    // The nested replaces bring mixed line ends to one form: CRLF and lone CR first become LF,
    // then every LF becomes CRLF. Turning LF into CRLF straight away would double the CR of breaks
    // that were already CRLF.
    EXPECT_EQ(q.shown,
              QStringLiteral("select \r\n"
                             "    replace(replace(replace(bf_plan, chr(13)||chr(10), chr(10)), chr(13), chr(10)), chr(10), chr(13)||chr(10)) bf_plan, \r\n"
                             "    replace(replace(replace(af_plan, chr(13)||chr(10), chr(10)), chr(13), chr(10)), chr(10), chr(13)||chr(10)) af_plan, \r\n"
                             "    bf_plan_hash, af_plan_hash, bf_src, af_src \r\n"
                             "from OTHER.QXM$WORK\r\n"
                             "where 1 = 1\r\n"
                             "  and bf_capture_id = 'B1'\r\n"
                             "  and af_capture_id = 'A''1'\r\n"));
    EXPECT_TRUE(q.run.endsWith(QStringLiteral("  and bf_capture_id = ?\r\n  and af_capture_id = ?\r\n")));
    // The order has to follow the question marks, before capture first; swapped values would still
    // run but look up the wrong pair.
    EXPECT_EQ(q.values, (QStringList{QStringLiteral("B1"), QStringLiteral("A'1")}));
}

// The slot mark is replaced by a whole condition line with its own line break. The space that
// followed the mark stays, hence " order by 1" with a leading space.
TEST(RowDetail, OriginalPlanQueryFillsTheSlot)
{
    const compare::SqlText q =
        compare::originalPlanQuery(QStringLiteral("select 1\r\nwhere 1 = 1\r\n@prjinfo@ order by 1"), QStringLiteral("9"));
    EXPECT_EQ(q.shown, QStringLiteral("select 1\r\nwhere 1 = 1\r\n      and c.capture_id = '9'\r\n order by 1"));
    EXPECT_EQ(q.run, QStringLiteral("select 1\r\nwhere 1 = 1\r\n      and c.capture_id = ?\r\n order by 1"));
}

TEST(RowDetail, MillisecondsFromMicroseconds)
{
    // Divides by 1000, keeps one decimal and drops a zero one: 1,234,567 gives 1234.6 and 2000
    // gives 2. Halves go to the even digit, so 0.25 becomes 0.2 and 0.35 becomes 0.4. Formatting
    // the double 0.35 directly would give 0.3, because it is stored slightly below that value.
    // Text that is no number gives an empty result, not 0.
    const struct { const char* in; const char* out; } cases[] = {
        {"2500", "2.5"}, {"2000", "2"}, {"1,234,567", "1234.6"}, {"250", "0.2"}, {"350", "0.4"}, {"0", "0"},
        {"", ""}, {"abc", ""}, {" 12 ", "0"}};
    for (const auto& c : cases) EXPECT_EQ(compare::msFromMicros(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
}

namespace {

// Builds the input for both script tests. The caller owns the map and has to keep it alive while
// the input is used, because the value callback reads through the pointer. A name that is not in
// the map comes back empty.
compare::RowScriptInput scriptInput(QMap<QString, QString>* rec)
{
    compare::RowScriptInput in;
    in.row = 3;
    in.repOwner = QStringLiteral("QXM");
    // 34 columns: 31 identity columns, SQL_TEXT at 32 (no WHERE line for it), BF_ELAP_TM at 33, TYPE_GB at 34
    for (int c = 1; c <= 31; ++c) {
        in.headers << QStringLiteral("K%1").arg(c);
        in.cells << QStringLiteral("v%1").arg(c);
    }
    in.headers << QStringLiteral("SQL_TEXT") << QStringLiteral("BF_ELAP_TM") << QStringLiteral("BIND_DATA");
    // Long and with line breaks, to exercise both the joining of lines and the cut in the row
    // listing.
    in.cells << QStringLiteral("SELECT *\r\n  FROM EMP E\r\n WHERE E.EMPNO = :B1 AND E.DEPTNO = :B2 AND 1 = 1") << QStringLiteral("2500")
             << QString();
    // Cells count from 0 while columns count from 1, so this is the value of K2. Its apostrophe
    // must be doubled in the WHERE line but not in the listing.
    in.cells[1] = QStringLiteral("O'Hara");
    (*rec)[QStringLiteral("BF_ELAP_TM")] = QStringLiteral("2500");
    (*rec)[QStringLiteral("BF_CPU_TM")] = QStringLiteral("2000");
    (*rec)[QStringLiteral("BF_BUFF_GET")] = QStringLiteral("1,234");
    (*rec)[QStringLiteral("BF_DISK_RD")] = QStringLiteral("5");
    (*rec)[QStringLiteral("AF_BUFF_GET")] = QStringLiteral("7");
    (*rec)[QStringLiteral("AF_DISK_RD")] = QStringLiteral("0");
    (*rec)[QStringLiteral("AF_ELAP_TM_PLAN")] = QStringLiteral("1500");
    (*rec)[QStringLiteral("PRJ_NM")] = QStringLiteral("P'1");
    (*rec)[QStringLiteral("BF_TASK")] = QStringLiteral("T1");
    (*rec)[QStringLiteral("AF_TASK")] = QStringLiteral("T2");
    in.value = [rec](const QString& n) { return rec->value(n); };
    return in;
}

} // namespace

TEST(RowDetail, RowScriptStatisticsRowLinesWhereStringAndSamples)
{
    QMap<QString, QString> rec;
    compare::RowScriptInput in = scriptInput(&rec);
    // The listing begins at column 30, so K1 to K29 are left out there.
    in.startColumn = 30;
    // Missing values are treated differently by line: the TO-BE line drops its empty times, while
    // the plan line prints (NA) for the CPU time and leaves its counts blank. In the listing each
    // line break of SQL_TEXT becomes one space, and the text is cut after 50 characters, which
    // here ends at "E.D".
    const QString s = compare::rowInfoScript(in);
    // Empty TO-BE times drop their items; counts stay as they are.
    EXPECT_TRUE(s.startsWith(QStringLiteral(
        "\r\n      [  AS-IS  ] ElapTm(ms) : 2.5  CpuTm(ms) : 2  BufferGets : 1,234  DiskReads : 5  \r\n"
        "     [  TO-BE  ] BufferGets : 7  DiskReads : 0  \r\n"
        "[ TO-BE Plan ] ElapTm(ms) : 1.5  CpuTm(ms) : (NA) BufferGets :   DiskReads :   \r\n"
        "\r\n[[ ROW INFO. ]]\r\nRowNo : 3\r\nK30 :: v30\r\nK31 :: v31\r\n"
        "SQL_TEXT :: SELECT *   FROM EMP E  WHERE E.EMPNO = :B1 AND E.D ... (생략)\r\n"
        "BF_ELAP_TM :: 2500\r\nBIND_DATA :: \r\n\r\n"
        "-------------- WHERE STRING ------------------\r\nWHERE 1 = 1 \r\n  AND K1 = 'v1'\r\n  AND K2 = 'O''Hara'\r\n")))
        << s.toStdString();
    // Hidden columns keep their WHERE lines; nothing past position 32, and no long text column.
    EXPECT_TRUE(s.contains(QStringLiteral("  AND K31 = 'v31'\r\n;\r\n----------------- SQL Sample ----------------------------\r\n")));
    EXPECT_FALSE(s.contains(QStringLiteral("AND SQL_TEXT")));
    // This column stands at position 33, just past the last one that may give a WHERE line.
    EXPECT_FALSE(s.contains(QStringLiteral("AND BF_ELAP_TM")));
    EXPECT_FALSE(s.contains(QStringLiteral("K29 :: ")));
    // Fields missing from the record still keep their condition, with an empty literal. The first
    // statement takes the task from BF_TASK (T1), the second from AF_TASK (T2).
    EXPECT_TRUE(s.contains(QStringLiteral(
        "select * from QXM.qxm$sql t \r\nwhere prj_nm = 'P''1' and task_nm = 'T1' and task_gb  = ''\r\n"
        " and exec_nm = '' and src_gb = ''\r\n and snap_dt = '' and dbname = ''\r\n"
        " and instname = '' and sql_id = ''\r\n and plan_hash_value = '' and dbuser = ''\r\n;\r\n"
        "select * from QXM.qxm$sql_run t \r\nwhere prj_nm = 'P''1' and task_nm = 'T2'")));
    // The plan statements have a fixed task_gb, ASIS here and TOBE for the other side, whereas the
    // first sample statement takes it from the record and shows it empty.
    EXPECT_TRUE(s.contains(QStringLiteral(
        "select * from QXM.qxm$sql_plan t \r\nwhere prj_nm = 'P''1' and task_nm = 'T1' and task_gb  = 'ASIS'\r\n"
        " and exec_nm = '' and src_gb = ''\r\n and dbid = ''\r\n")));
    EXPECT_TRUE(s.endsWith(QStringLiteral(" and plan_hash_value = '' and dbuser = ''\r\n;\r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("task_gb  = 'TOBE'")));
}

TEST(RowDetail, RowScriptShowsEveryColumnWithoutHidingAndTheErrorsFirst)
{
    QMap<QString, QString> rec;
    compare::RowScriptInput in = scriptInput(&rec);
    // With the first column as the start nothing is hidden, so the listing has to begin at K1.
    in.startColumn = 1;
    in.rowSqlLog = QStringLiteral("\r\n\r\n--- q\r\nselect 1\r\n;");
    in.rowErrLog = QStringLiteral("\r\n\r\n--- e\r\n942 : ORA-00942");
    const QString s = compare::rowInfoScript(in);
    // The error log comes before the statement log, and a line of 70 dashes parts both from the
    // statistics. The other script test sets neither log, and its script starts with the
    // statistics at once.
    EXPECT_TRUE(s.startsWith(in.rowErrLog + CRLF + in.rowSqlLog + CRLF + QString(70, QLatin1Char('-')) + CRLF
                             + QStringLiteral("\r\n      [  AS-IS  ] ")));
    EXPECT_TRUE(s.contains(QStringLiteral("RowNo : 3\r\nK1 :: v1\r\nK2 :: O'Hara\r\n")));
}

TEST(RowDetail, SqlListsText)
{
    // With both texts empty the heading and the closing semicolon are still written.
    EXPECT_EQ(compare::sqlListsText(QString(), QString()), QStringLiteral("------------ Get SQL-Lists -----------------\r\n\r\n;\r\n\r\n"));
    // The second text follows the blank line after the semicolon exactly as given, with no line
    // break added.
    EXPECT_EQ(compare::sqlListsText(QStringLiteral("SELECT 1"), QStringLiteral("x")),
              QStringLiteral("------------ Get SQL-Lists -----------------\r\nSELECT 1\r\n;\r\n\r\nx"));
}
