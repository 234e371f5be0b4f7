/*
 * Runs the statistics window against scripted connections and checks the statements sent, the
 * compare window's boxes, the report and the messages. A Get looks up the database id and the
 * snapshot range, asks the live cache, and turns to AWR when that has no row. Type O fills the
 * boxes of the TO-BE row and ends there; type T fills the tuned ones and goes on to a plan, first
 * the run-time one, then EXPLAIN. The explain part changes the session's schema and has to put it
 * back, so these tests compare the order of statements as well as their text.
 */
#include "sqlinfo/frmTStats.h"

#include "CompareFixture.h"
#include "QtPrint.h"

#include "db/Connections.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Scripted rows list their nine values in this order, so in the first test 12.50 is the elapsed
// time and 4 the executions.
const QStringList kCols{"sql_id", "plan_hash_value", "sqlstr", "elap_time_per_exec", "cpu_time_per_exec",
                        "buffer_gets_per_exec", "disk_reads_per_exec", "executions", "other_xml"};

// Answers the two lookups that come before the statistics on all three connections, because the
// target can be any of them: database 42, instance 1, snapshots 100 to 130. A test adds only the
// patterns of the statements it is about.
struct TStatsEnv : test::StatsEnv {
    TStatsEnv()
    {
        for (auto* cn : {rep.get(), asis.get(), tobe.get()}) {
            cn->onPattern(QStringLiteral("^select dbid, instance_number")).rows({"DBID", "INST_ID"}, {{"42", "1"}});
            cn->onPattern(QStringLiteral("^SELECT DECODE\\(B_ID")).rows({"BEGIN_SNAP_ID", "END_SNAP_ID"}, {{"100", "130"}});
        }
    }
    ~TStatsEnv()
    {
        if (frmTStats* w = frmTStats::existing()) delete w;
    }
};

// Cuts each statement to its first 30 characters, enough to tell the kinds apart; expected texts
// have to be cut at the same length.
QStringList sqlHeads(const test::ScriptedConnection& cn)
{
    QStringList out;
    for (const auto& s : cn.statements()) out << s.sql.left(30);
    return out;
}

} // namespace

TEST(frmTStats, TypeOFillsTheToBeRowFromTheLiveCache)
{
    TStatsEnv e;
    // The two boxes start filled to tell overwriting from keeping: the row has a value for the
    // elapsed time but a NULL for the disk reads.
    e.cmp.setBox("txtElapTmB", QStringLiteral("old"));
    e.cmp.setBox("txtDiskReadsB", QStringLiteral("keep"));
    // nullText() stands for a NULL, which leaves its box alone. An empty string is a value and
    // clears the box, as the other_xml of the AWR row in the next test shows.
    e.tobe->onPattern(QStringLiteral("from v\\$sql sp")).rows(kCols, {{"af1", "222", "select 1", "12.50", ".013", "1024", test::ScriptedConnection::nullText(), "4", "<xml/>"}});
    frmTStats* w = frmTStats::openFor(QStringLiteral("O"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("for SQL Stats+ on TO-BE DB @[ TO-BE ]"));
    EXPECT_EQ(w->txtSQL_ID->text(), QStringLiteral("af1"));
    EXPECT_EQ(w->txtChildNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtPhv->text(), QStringLiteral("222"));
    // Opening the window already makes the TO-BE connection the working one, before the Get.
    EXPECT_EQ(e.sg.cn().work, e.sg.cn().tobe);
    w->cmdGetTStats->click();

    // Comparing the whole list also proves what is not sent: once the live cache has a row there
    // is no AWR query, and type O asks for no plan.
    EXPECT_EQ(sqlHeads(*e.tobe), (QStringList{QStringLiteral("select dbid, instance_number i"), QStringLiteral("SELECT DECODE(B_ID, -1, MIN_ID"),
                                              QStringLiteral("select sql_id, plan_hash_value")}));
    const auto& live = e.tobe->statements()[2];
    EXPECT_TRUE(live.sql.contains(QStringLiteral("where sql_id = ?\r\n  and child_number = 1\r\n  and plan_hash_value = 222\r\n")));
    EXPECT_EQ(live.params[0].value.toString(), QStringLiteral("af1"));
    EXPECT_EQ(e.cmp.box("txtElapTmB"), QStringLiteral("12.5"));
    EXPECT_EQ(e.cmp.box("txtCPUTmB"), QStringLiteral("0.013"));
    EXPECT_EQ(e.cmp.box("txtBuffGetsB"), QStringLiteral("1024"));
    EXPECT_EQ(e.cmp.box("txtDiskReadsB"), QStringLiteral("keep"));   // NULL keeps the box
    EXPECT_EQ(e.cmp.box("txtXML"), QStringLiteral("<xml/>"));
    // The tuned row belongs to type T, so its box must stay empty here.
    EXPECT_EQ(e.cmp.box("txtTuneSQL_ID"), QString());
    const QString out = e.cmp.outText();
    EXPECT_TRUE(out.startsWith(QStringLiteral("\r\n----********** Get SQL_Stats **********---------\r\nselect sql_id")));
    EXPECT_TRUE(out.contains(QStringLiteral("where sql_id = 'af1'\r\n")));
    // With no plan asked for and no error, the report ends in an empty run-time section.
    EXPECT_TRUE(out.endsWith(QStringLiteral("\r\n----********** Get SQL Plan (Runtime) **********---------\r\n;\r\n")));
    EXPECT_EQ(e.cmp.pointers, (QList<int>{11, 0}));
    // Thirteen characters is the length of the form 240104-000000 that the snapshot range
    // statement expects.
    EXPECT_EQ(e.sg.g().gv_SnapTo.size(), 13);
    EXPECT_TRUE(e.msgs.texts.isEmpty());
}

TEST(frmTStats, LiveEmptyFallsBackToAwrAndNothingFoundIsReported)
{
    {
        TStatsEnv e;
        // An empty live result, not an error, is what leads to AWR.
        e.tobe->onPattern(QStringLiteral("from v\\$sql sp")).rows(kCols, {});
        e.tobe->onPattern(QStringLiteral("from dba_hist_sqlstat")).rows(kCols, {{"af1", "222", "select\n2", "5", "1", "2", "3", "9", ""}});
        e.cmp.setBox("txtXML_T", QStringLiteral("old xml"));
        frmTStats* w = frmTStats::openFor(QStringLiteral("T"));
        w->cmdGetTStats->click();
        // The list runs: database id, snapshot range, live, AWR, run-time plan, schema switch,
        // explain; the schema reset comes last. The indexes below depend on that order.
        const QStringList sent = e.tobe->sqlTexts();
        ASSERT_GE(sent.size(), 5);
        EXPECT_TRUE(sent[3].contains(QStringLiteral("  and snap_id between 100 and 130\r\n")));
        // no run-time plan cached: the tuned SQL is explained under the compare row's TO-BE user
        EXPECT_TRUE(sent[4].contains(QStringLiteral("  and c.sql_id = 'af1'\r\n      and c.plan_hash_value = 222\r\n")));
        EXPECT_EQ(sent[5], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=TIGER"));
        EXPECT_TRUE(sent[6].startsWith(QStringLiteral("EXPLAIN PLAN  SET STATEMENT_ID = 'EXP_")));
        // The text came from the row with a bare LF and is explained with CR LF.
        EXPECT_TRUE(sent[6].endsWith(QStringLiteral(" FOR select\r\n2")));
        EXPECT_EQ(sent.last(), QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=QXMREP"));
        const QString out = e.cmp.outText();
        // Both plan failures are collected in the error block in the order they happened.
        EXPECT_TRUE(out.startsWith(QStringLiteral("------ Error ----------------\r\nGet SQL_Plan (RunTime) : 대상 결과 건수가 없습니다.\r\n"
                                                  "Get SQL_Plan (Explain) : SQLPlan (Explain) : [no output]\r\n")));
        EXPECT_TRUE(out.contains(QStringLiteral("\r\n----********** Get SQL Plan (Explain) **********---------\r\nEXPLAIN PLAN  SET STATEMENT_ID = 'EXP_")));
        // Only the explain that gave no rows is put before the user; the missing run-time plan is
        // mentioned in the report alone, because the explain stands in for it.
        EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("Get SQL_Plan (Explain) : [GET_Explain_PLAN] No output rows.")});
        EXPECT_EQ(e.cmp.box("txtTuneSQL"), QStringLiteral("select\n2"));   // CR LF in the box
        EXPECT_EQ(e.cmp.box("txtTuneExecs"), QStringLiteral("9"));
        EXPECT_EQ(e.cmp.box("txtTuneSQL_ID"), QStringLiteral("af1"));
        EXPECT_EQ(e.cmp.box("txtXML_T"), QString());   // AWR gives an empty other_xml
        EXPECT_TRUE(e.cmp.outText().contains(QStringLiteral("from dba_hist_sqlstat sp \r\nwhere sql_id = 'af1' \r\n")));
    }
    {
        TStatsEnv e;
        e.tobe->onPattern(QStringLiteral("from v\\$sql sp")).rows(kCols, {});
        e.tobe->onPattern(QStringLiteral("from dba_hist_sqlstat")).rows(kCols, {});
        frmTStats* w = frmTStats::openFor(QStringLiteral("O"));
        w->cmdGetTStats->click();
        // When neither source has a row, the same line appears twice: in the error block at the
        // top and in the Explain section, where the explain statement would stand.
        const QString line = QStringLiteral("Get SQLText_Stats : 대상 결과 건수가 없습니다.\r\n");
        const QString out = e.cmp.outText();
        EXPECT_TRUE(out.startsWith(QStringLiteral("------ Error ----------------\r\n") + line + QStringLiteral("\r\n")));
        EXPECT_TRUE(out.endsWith(QStringLiteral("\r\n----********** Get SQL Plan (Explain) **********---------\r\n") + line + QStringLiteral(";\r\n")));
    }
}

TEST(frmTStats, FailuresRefusalsAndTheGvSwitch)
{
    {
        TStatsEnv e;
        // The pattern matches only the GV$ form, so getting this error also proves that the check
        // box changed the statement.
        e.tobe->onPattern(QStringLiteral("from GV\\$sql sp")).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
        frmTStats* w = frmTStats::openFor(QStringLiteral("O"));
        w->chkUseGV->setChecked(true);
        w->cmdGetTStats->click();
        EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("Get SQLText_Stats : [REAL] 942 : ORA-00942: table or view does not exist")});
        EXPECT_FALSE(e.tobe->statements().last().sql.contains(QStringLiteral("dba_hist_sqlstat")));   // no AWR after a failure
        EXPECT_TRUE(e.cmp.outText().startsWith(QStringLiteral("------ Error ----------------\r\nGet SQLText_Stats : [REAL] 942")));
    }
    {
        TStatsEnv e;
        frmTStats* w = frmTStats::openFor(QStringLiteral("O"));
        // Filled after the opening to show that a refused Get leaves the previous report alone.
        // Two blanks count as no SQL_ID.
        e.cmp.setBox("txtOut", QStringLiteral("previous report"));
        w->txtSQL_ID->setText(QStringLiteral("  "));
        w->cmdGetTStats->click();
        EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("SQL_ID를 지정해야 합니다.")});
        EXPECT_EQ(e.cmp.outText(), QStringLiteral("previous report"));
        EXPECT_TRUE(e.tobe->statements().isEmpty());
    }
    {
        TStatsEnv e;
        e.sg.cn().asis.reset();
        frmTStats* w = frmTStats::openFor(QStringLiteral("O"));
        // Choosing another target changes the database in the caption, while the type tag in
        // brackets stays TO-BE.
        w->optTarget[1]->click();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("for SQL Stats+ on AS-IS DB @[ TO-BE ]"));
        w->cmdGetTStats->click();
        EXPECT_EQ(e.cmp.logins, QStringList{QStringLiteral("AS")});
        // Without a connection the Get asks for the login and returns before it touches the
        // pointer.
        EXPECT_TRUE(e.cmp.pointers.isEmpty());
    }
    {
        TStatsEnv e;
        frmTStats* w = frmTStats::openFor(QStringLiteral("O"));
        // The plan hash is written into the statement as it stands, so anything but a number has
        // to be refused before the first statement goes out.
        w->txtPhv->setText(QStringLiteral("1 or 1=1"));
        w->cmdGetTStats->click();
        EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("Plan Hash 값은 숫자여야 합니다. : 1 or 1=1")});
        EXPECT_TRUE(e.tobe->statements().isEmpty());
    }
}

TEST(frmTStats, SnapshotLookupFailureLeavesTheRangeEmpty)
{
    TStatsEnv e;
    // A fresh connection, because the one from TStatsEnv already answers the range lookup with 100
    // to 130.
    auto cn = std::make_shared<test::ScriptedConnection>();
    cn->onPattern(QStringLiteral("^select dbid")).rows({"DBID", "INST_ID"}, {{"42", "1"}});
    cn->onPattern(QStringLiteral("^SELECT DECODE")).error(13516, QStringLiteral("ORA-13516: AWR Operation failed"));
    cn->onPattern(QStringLiteral("from v\\$sql sp")).rows(kCols, {});
    // Two blanks between the words: this is how the AWR condition looks when both snapshot ids are
    // empty.
    cn->onPattern(QStringLiteral("between  and ")).error(936, QStringLiteral("ORA-00936: missing expression"));
    e.sg.cn().tobe = cn;
    frmTStats* w = frmTStats::openFor(QStringLiteral("O"));
    w->cmdGetTStats->click();
    // A failed range lookup is reported but does not stop the Get. The live query still runs, and
    // only its empty result leads to the AWR statement with no range, which fails in turn.
    EXPECT_EQ(e.msgs.texts, (QStringList{QStringLiteral("Me.s_GetSNapID : ORA-13516: AWR Operation failed"),
                                         QStringLiteral("Get SQLText_Stats : [AWR] 936 : ORA-00936: missing expression")}));
    EXPECT_TRUE(w->v_BSNap_ID.isEmpty());
}

TEST(frmTStats, ExplainSwitchesSchemaExplainsAndRollsBack)
{
    {
        TStatsEnv e;
        e.sg.g().gv_OraOle = QStringLiteral("ORA_OLE");
        e.tobe->onPattern(QStringLiteral("CONNECT BY")).rows({"ID", "PARENT_ID", "PLANSTR"}, {{"0", "", "SELECT STATEMENT"}});
        frmTStats* w = frmTStats::openFor(QStringLiteral("T"));
        // Called without a Get, so the four statements checked below are those of the explain
        // alone.
        const QString plan = w->f_GetEPlanExp(QStringLiteral("select a into :x from t where b = :b1"), QStringLiteral("EXP_1"), QStringLiteral("TREE"));
        // The fields of a plan row are joined by tabs; the empty parent id leaves two tabs side by
        // side.
        EXPECT_EQ(plan, QStringLiteral("0\t\tSELECT STATEMENT\r\n"));
        const QStringList sent = e.tobe->sqlTexts();
        ASSERT_EQ(sent.size(), 4);
        EXPECT_EQ(sent[0], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=TIGER"));
        EXPECT_EQ(sent[1], QStringLiteral("EXPLAIN PLAN  SET STATEMENT_ID = 'EXP_1'\r\n INTO SYS.PLAN_TABLE$\r\n FOR select a from t where b = &b1"));
        // The plan is read back by the id under which it was stored, so both statements have to
        // carry the same one.
        EXPECT_TRUE(sent[2].contains(QStringLiteral("'EXP_1'")));
        EXPECT_FALSE(sent[2].contains(QStringLiteral("@dblink@")));
        EXPECT_EQ(sent[3], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=QXMREP"));
        EXPECT_TRUE(e.msgs.texts.isEmpty());
        // EXPLAIN PLAN writes its rows into the plan table inside a transaction; the rollback
        // removes them once they are read. A rollback does not undo ALTER SESSION, which is why
        // the schema needs the fourth statement.
        EXPECT_EQ(e.tobe->rollbacks(), 1);
        EXPECT_EQ(e.tobe->transactionDepth(), 0);
        EXPECT_TRUE(e.cmp.outText().startsWith(QStringLiteral("EXPLAIN PLAN  SET STATEMENT_ID = 'EXP_1'")));
    }
    {
        TStatsEnv e;
        e.sg.g().gv_CmpRow.AF_DBUSER = QStringLiteral("BAD;USER");
        // once() matters because switch and reset send the same text here: the first one fails,
        // the second has to succeed.
        e.tobe->on(QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=QXMREP")).once().error(1435, QStringLiteral("ORA-01435: user does not exist"));
        frmTStats* w = frmTStats::openFor(QStringLiteral("T"));
        EXPECT_TRUE(w->f_GetEPlanExp(QStringLiteral("select 1 from dual"), QStringLiteral("EXP_2"), QStringLiteral("TREE")).isEmpty());
        // the odd schema is never sent; the owner switch failed, the explain is skipped, the reset still runs
        EXPECT_EQ(e.tobe->sqlTexts(), (QStringList{QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=QXMREP"),
                                                   QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=QXMREP")}));
        EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral(
            "Get SQL_Plan (Explain) : [GET_Explain_PLAN:CURRENT_SCHEMA] 1435 : ORA-01435: user does not exist")});
        // The error names the schema that was wanted, BAD;USER, although the statement that failed
        // was the one for QXMREP.
        EXPECT_EQ(w->errorText(), QStringLiteral("Get SQL_Plan (Explain) : SQLPlan (Explain) : Alter Parsing_Schema = BAD;USER > 1435 - "
                                                 "ORA-01435: user does not exist\r\n"));
    }
    {
        TStatsEnv e;
        // Now the schema switch works and the explain itself fails; the rollback and the schema
        // reset still have to follow.
        e.tobe->onPattern(QStringLiteral("^EXPLAIN")).error(904, QStringLiteral("ORA-00904: invalid identifier"));
        frmTStats* w = frmTStats::openFor(QStringLiteral("T"));
        w->f_GetEPlanExp(QStringLiteral("SELECT RETURNING_DT FROM T"), QStringLiteral("EXP_3"), QStringLiteral("TREE"));
        // The mark in brackets tells the failing stage: _1 is the explain, :CURRENT_SCHEMA the
        // switch, and the plain name a plan without rows.
        EXPECT_EQ(e.msgs.texts, QStringList{QStringLiteral("Get SQL_Plan (Explain) : [GET_Explain_PLAN_1] 904 : ORA-00904: invalid identifier")});
        EXPECT_EQ(e.tobe->rollbacks(), 1);
        EXPECT_EQ(e.tobe->sqlTexts().last(), QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=QXMREP"));
    }
}
