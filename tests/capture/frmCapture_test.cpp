/*
 * Drives the real capture window against a scripted connection and trapped message boxes, then
 * checks control states, the SQL that was sent and the stored registry values. The fixture
 * prepares globals, configuration files and connection first; a test then scripts its replies and
 * calls load(), because loading the form already queries the lists. Most tests set a control and
 * call its handler themselves, while the last two send mouse clicks and need a shown window. Sent
 * statements accumulate, so tests clear them before the step they examine.
 */
#include "capture/frmCapture.h"

#include "app/Hooks.h"
#include "app/Launcher.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QComboBox>
#include <QDir>
#include <QAction>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {
using test::u;
// The dollar sign is escaped because this is a regular expression. The owner is part of it, so
// lists requested for another owner do not match.
const QString kProjects = "^SELECT DISTINCT PRJ_NM FROM QXM.QXM\\$PRJ_INFO";

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_.g().gv_RepOwner = "QXM";
        g_.g().gv_KeywordColor = false;   // no colouring help text in the boxes
        g_.g().gv_ConfigDir = g_.path("Config");
        g_.g().gv_BaseDir = g_.dir();
        // The shipped files are copied to the test's own folder, so the window loads real defaults
        // while the source tree stays untouched.
        for (const char* f : {"2.Capture/1.Do_id.Default.SQL", "2.Capture/2.Filter Condition.REAL.Default.SQL",
                              "2.Capture/2.Filter Condition.AWR.Default.SQL", "2.Capture/3.NOTIN_SQL.SQL",
                              "1.Setup/90.SQL for Manaul Extract.SQL"}) {
            QFile src(test::sourceDir() + "/Config/" + f);
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
            // partly filled configuration.
            ASSERT_TRUE(src.open(QIODevice::ReadOnly)) << f;
            test::writeFile(g_.path(QString("Config/") + f), src.readAll());
        }
        // Has to be in place before the window loads, since the project, task and execution lists
        // are read from this connection.
        g_.cn().rep = cn_;
        // Records each path instead of starting a desktop program. The lambda holds this fixture's
        // address, so TearDown must put the previous opener back.
        prevOpener_ = app::setPathOpener([this](const QString& p) { opened_ << p; return true; });
    }
    void TearDown() override
    {
        // The pointer turns null when a test has already deleted the window, and deleting null
        // does nothing.
        delete w_;
        app::setPathOpener(prevOpener_);
        // A test may install a lambda that refers to its own local variables, which are gone by
        // now.
        app::hooks().openLoginModal = nullptr;
    }
    void projects(const QStringList& names)
    {
        QList<QStringList> rows;
        for (const QString& n : names) rows << QStringList{n};
        cn_->onPattern(kProjects).rows({"PRJ_NM"}, rows);
    }
    void tasks(const QList<QStringList>& rows)
    {
        // The pattern ends right after the question mark and one blank. The statement that also
        // restricts TASK_GB goes on at that point and is not answered by these rows.
        cn_->onPattern("^SELECT DISTINCT TASK_NM, TASK_GB FROM QXM.QXM\\$PRJ_INFO T WHERE PRJ_NM = \\? $").rows({"TASK_NM", "TASK_GB"}, rows);
    }
    void execs(const QStringList& names)
    {
        QList<QStringList> rows;
        for (const QString& n : names) rows << QStringList{n};
        cn_->onPattern("^SELECT DISTINCT EXEC_NM").rows({"EXEC_NM"}, rows);
    }
    frmCapture* load()
    {
        w_ = new frmCapture;
        // The clock is fixed before Form_Load because the form derives its default dates from it.
        w_->now = [] { return QDateTime(QDate(2025, 1, 14), QTime(10, 40, 30)); };
        w_->Form_Load();
        // A second load() overwrites w_ without deleting the old window, so tests that load in a
        // loop delete it themselves.
        return w_;
    }
    QStringList sentMatching(const QString& re) const
    {
        // Keeps the order of sending. The expression may match anywhere in a statement unless it
        // is anchored.
        QStringList out;
        for (const QString& s : cn_->sqlTexts())
            if (QRegularExpression(re).match(s).hasMatch()) out << s;
        return out;
    }

    test::ScopedGlobals g_;
    test::MessageTrap msgs_;
    std::shared_ptr<test::ScriptedConnection> cn_ = std::make_shared<test::ScriptedConnection>();
    QPointer<frmCapture> w_;
    QStringList opened_;
    app::PathOpener prevOpener_;
};
}

TEST_F(CaptureTest, LoadFillsListsAndFollowsTheWorkload)
{
    projects({"P1", "P2"});
    // Only the ASIS rows reach the task list, so X9 is left out and T2 becomes entry 1.
    tasks({{"T1", "ASIS"}, {"X9", "TOBE"}, {"T2", "ASIS"}});
    // The empty execution name is not listed, which leaves one entry.
    execs({"E1", ""});
    frmCapture* w = load();
    EXPECT_EQ(w->cbDBType->currentText(), "ORACLE");
    EXPECT_EQ(w->cbCapTP->currentText(), "CAPTURE_SQL");
    EXPECT_EQ(w->cbGrpSid->currentIndex(), 1);
    EXPECT_EQ(w->cbDebugLvl->currentIndex(), 2);
    EXPECT_EQ(w->cbCapDop->count(), 21);
    EXPECT_EQ(w->cbFlyBatch->currentText(), "200");
    // No instance reply is scripted in this test, and the box stays without a selection.
    EXPECT_EQ(w->cbInstNo->currentIndex(), -1);
    // The start is seven days before the fixed clock and the job end one day after it, both with
    // the 30 seconds cut to zero.
    EXPECT_EQ(w->dpActDt->dateTime(), QDateTime(QDate(2025, 1, 7), QTime(10, 40, 0)));
    EXPECT_EQ(w->dpJobEndDT->dateTime(), QDateTime(QDate(2025, 1, 15), QTime(10, 40, 0)));
    EXPECT_EQ(w->cbPrjNmR->currentText(), "P1");
    ASSERT_EQ(w->cbTaskNmR->count(), 2);
    EXPECT_EQ(w->cbTaskNmR->itemText(1), "T2");
    EXPECT_EQ(w->cbExecNmR->count(), 1);
    EXPECT_EQ(w->txtRepOwner->text(), "QXM");
    // Source index 0 plus one, then project, kind without hyphen, task and source type.
    EXPECT_EQ(w->txtProfNm->text(), "1::P1::ASIS::T1::REAL");
    EXPECT_EQ(w->cmdMakeSQL->text(), "Make\n\nCapture SQL");
    EXPECT_TRUE(w->txtFilter1->toPlainText().startsWith("and parsing_schema_name not in ("));
    EXPECT_TRUE(w->txtDoId->toPlainText().startsWith("nvl(regexp_substr("));
    const auto& sent = cn_->statements();
    // The trailing blank identifies the task query by project; the longer variants of the
    // statement end differently.
    const auto it = std::find_if(sent.begin(), sent.end(), [](const test::Sent& s) { return s.sql.endsWith("WHERE PRJ_NM = ? "); });
    ASSERT_NE(it, sent.end());
    EXPECT_EQ(it->params.value(0).value.toString(), "P1");
}

TEST_F(CaptureTest, LoadTakesTheDatabaseTypeAndItsStoredState)
{
    // TIBERO selects the V5SP1 entry and ORACLE12 the plain ORACLE one. The type XX has no index
    // of its own, and the window then shows ORACLE.
    const struct { const char* dbType; const char* shown; } cases[] = {{"TIBERO", "TIBERO.V5SP1"}, {"ORACLE12", "ORACLE"}, {"XX", "ORACLE"}};
    for (const auto& c : cases) {
        g_.g().gv_DBType = c.dbType;
        // State is kept per database type, under Form_CP followed by the index in the type list.
        // Both entries are written before load() because Form_Load restores them.
        app::regSet("Form_CP1", "txtJobNm!@!", "STORED_TIBERO");
        app::regSet("Form_CP0", "txtRepOwner!@!", "OWNER0");
        frmCapture* w = load();
        EXPECT_EQ(w->cbDBType->currentText(), c.shown) << c.dbType;
        if (QString(c.shown) == "ORACLE") {
            // The stored owner wins over the global QXM set by the fixture.
            EXPECT_EQ(w->txtRepOwner->text(), "OWNER0");
            // The window is not shown here, so isVisible() would be false for every control.
            // isVisibleTo() tells whether the control would appear if the window did.
            EXPECT_TRUE(w->optSrc[1]->isVisibleTo(w));
        } else {
            EXPECT_EQ(w->txtJobNm->text(), "STORED_TIBERO");
            EXPECT_FALSE(w->optSrc[1]->isVisibleTo(w));
            EXPECT_FALSE(w->cbSrcTP->isEnabled());
            EXPECT_TRUE(w->chkSetTmTxt->isChecked());
            EXPECT_TRUE(w->txtMask2->isVisibleTo(w));
            EXPECT_FALSE(w->chkPlan2Run->isChecked());
        }
        // Ends this round's window before load() puts the next one into w_.
        delete w_;
    }
}

TEST_F(CaptureTest, ClosingStoresTheStateOfTheTypeShownWithoutThePassword)
{
    frmCapture* w = load();
    w->cbDBType->setCurrentIndex(2);
    // The handler is called directly after the index is set, so that the type shown is 2 and
    // closing writes to Form_CP2.
    w->cbDBType_Click();
    w->txtPWDS->setText("secret");
    w->txtUIDS->setText("SCOTT");
    w->close();
    // Lets events posted by the close run before the registry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(app::regGet("Form_CP2", "txtUIDS!@!"), "SCOTT");
    // Starts as true, so only the lookup itself can make it false. That tells a missing entry from
    // one stored as empty text.
    bool found = true;
    app::regGet("Form_CP2", "txtPWDS!@!", {}, &found);
    EXPECT_FALSE(found);
}

TEST_F(CaptureTest, CaptureTypeTable)
{
    frmCapture* w = load();
    w->cbCapTP->setCurrentText("UPDATE_STATS");
    w->cbCapTP_Click();
    // The help function returns CR LF line ends, but a text edit hands its plain text back with LF
    // only.
    EXPECT_EQ(w->txtOut->toPlainText(), "\n * UPDATE_STATS :: UPDATE SQL EXECUTION STATS. (Only From REAL V$ VIEW).");
    EXPECT_FALSE(w->txtDoId->isEnabled());
    EXPECT_FALSE(w->chkUseFt->isVisibleTo(w));
    EXPECT_TRUE(w->txtUpdMaxExes->isEnabled());
    w->cbCapTP->setCurrentText("CAPTURE_SQL");
    w->chkUseFt->setChecked(false);
    // Called again although it ran before: the handler has to undo what UPDATE_STATS disabled, not
    // just set up a fresh window.
    w->cbCapTP_Click();
    EXPECT_TRUE(w->txtDoId->isEnabled());
    EXPECT_FALSE(w->txtUpdMaxExes->isEnabled());
    // With chkUseFt off the filter box is marked by a background other than white.
    EXPECT_NE(w->txtFilter1->palette().color(QPalette::Base), QColor(Qt::white));
    // ON THE FLY has no help text, so the handler must leave the output box alone instead of
    // clearing it.
    w->txtOut->setPlainText("keep");
    w->cbCapTP->setCurrentText("ON THE FLY");
    w->cbCapTP_Click();
    EXPECT_EQ(w->txtOut->toPlainText(), "keep");
    EXPECT_FALSE(w->txtUpdMaxExes->isEnabled());
}

TEST_F(CaptureTest, ModeSwitchShowsTheSamplesAndMarksOneButton)
{
    g_.g().gv_RepOwner = "QXM";
    frmCapture* w = load();
    w->optSrc[1]->setChecked(true);
    w->optSrc_Click(1);
    EXPECT_TRUE(w->frGetPlan->isVisibleTo(w));
    EXPECT_FALSE(w->frCapture->isVisibleTo(w));
    EXPECT_FALSE(w->cbDBType->isEnabled());
    EXPECT_TRUE(w->txtGetPlan->toPlainText().contains("delete from QXM.plan_table$; "));
    // Each comparison adds 0 or 1. Exactly one blue button means that the earlier mark was taken
    // off when the mode changed.
    int blue = 0;
    for (QRadioButton* o : w->optSrc) blue += o->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
    EXPECT_EQ(blue, 1);
    w->optSrc[2]->setChecked(true);
    w->optSrc_Click(2);
    EXPECT_TRUE(w->txtGetProf->toPlainText().contains("QXM.QXMF$GETPROF("));
    w->optSrc[3]->setChecked(true);
    w->optSrc_Click(3);
    EXPECT_TRUE(w->frFly->isVisibleTo(w));
    EXPECT_FALSE(w->lblDBType->isVisibleTo(w));
    EXPECT_TRUE(w->cbDBType->isEnabled());
    // The fixed clock as year, month, day and time in two digits each: 14 January 2025, 10:40:30.
    EXPECT_EQ(w->txtSnapDT->text(), "250114-104030");
    w->optSrc[0]->setChecked(true);
    // Returning to the first mode has to bring back controls the other modes hid, so it is tested
    // last and not on a fresh window.
    w->optSrc_Click(0);
    EXPECT_TRUE(w->cmdMakeSQL->isVisibleTo(w));
    EXPECT_TRUE(w->chkJob->isVisibleTo(w));
    EXPECT_TRUE(w->mnuUseSimple->isChecked());
    EXPECT_FALSE(w->mnuUseSimple->isEnabled());
}

TEST_F(CaptureTest, SourceSwitchRewritesTheFilterAndTimeControls)
{
    frmCapture* w = load();
    // The same word stands once as a name and once inside a literal. Switching to the second
    // source rewrites the name to dbuser and leaves the literal.
    w->txtFilter1->setPlainText("and parsing_schema_name = 'parsing_schema_name'");
    w->cbSrcTP->setCurrentIndex(1);
    w->cbSrcTP_Click();
    EXPECT_EQ(w->txtFilter1->toPlainText(), "and dbuser = 'parsing_schema_name'");
    EXPECT_TRUE(w->dpBTm->isVisibleTo(w));
    EXPECT_FALSE(w->txtSetSrcTab->isVisibleTo(w));
    w->chkDBLink->setChecked(true);
    // The group setting was 1 after loading, so the 0 checked next comes from ticking the link
    // box.
    w->chkDBLink_Click();
    EXPECT_EQ(w->cbGrpSid->currentIndex(), 0);
    EXPECT_FALSE(w->chkGetExPlan->isEnabled());
    // The misplaced comma is dropped and the number grouped anew: 1,0000 is read as 10000 and
    // shown as 10,000.
    w->txtMaxSQLCnt->setText("1,0000");
    w->txtMaxSQLCnt_LostFocus();
    EXPECT_EQ(w->txtMaxSQLCnt->text(), "10,000");
    w->txtRepOwner->setText(" Qxm ");
    EXPECT_TRUE(w->f_SetSqlidCmt().contains("insert into qxm.qxm$sqlid (sql_id)"));
}

TEST_F(CaptureTest, AddExecutionOutcomes)
{
    projects({"P1"});
    tasks({{"T1", "ASIS"}});
    execs({});
    frmCapture* w = load();
    // Loading has sent its own queries; without this the check for no statements would fail at
    // once.
    cn_->clearStatements();
    // No at the confirmation writes nothing.
    msgs_.inputs = {QString("e1")};
    // The question comes before any SQL, so not even the probe may have been sent after a No.
    msgs_.answers = {app::MsgAnswer::No};
    w->s_AddTaskExec("EXEC");
    EXPECT_TRUE(cn_->statements().isEmpty());
    // Probe failure: ROLLBACK is sent and nothing registered.
    cn_->onPattern("^SELECT COUNT").error(942, "ORA-00942: table or view does not exist").once();
    // The name is trimmed and put in upper case before use, which is why the message says E1.
    msgs_.inputs = {QString(" e1 ")};
    w->s_AddTaskExec("EXEC");
    EXPECT_EQ(cn_->sqlTexts().last(), "ROLLBACK");
    EXPECT_EQ(msgs_.last(), u("'E1' 작업에 대한 수행명 확인 실패! ORA-00942: table or view does not exist"));
    // The task row is filled with a name holding a quote, bound as a parameter.
    cn_->clearStatements();
    msgs_.inputs = {QString("e'1")};
    w->s_AddTaskExec("EXEC");
    const auto& st = cn_->statements();
    // At least the probe and the update were sent; this also guards the call to last().
    ASSERT_GE(st.size(), 2);
    // With no execution listed for the task yet, the name goes into the existing row by UPDATE.
    // Once E'1 is listed, the next new name is added by INSERT, as the failing case below shows.
    EXPECT_TRUE(st.last().sql.startsWith("UPDATE QXM.QXM$PRJ_INFO T SET EXEC_NM = ? "));
    EXPECT_EQ(st.last().params[0].value.toString(), "E'1");
    // The commit is counted on the connection and does not appear among the statements, so the
    // last one is still the UPDATE.
    EXPECT_EQ(cn_->commits(), 1);
    EXPECT_EQ(w->cbExecNmR->currentText(), "E'1");
    EXPECT_EQ(msgs_.last(), u("수행명 추가(변경)가 완료되었습니다."));
    // A listed name is refused; a failing insert is rolled back.
    msgs_.inputs = {QString("e'1 ")};
    w->s_AddTaskExec("EXEC");
    EXPECT_EQ(msgs_.last(), u("이미 존재하는 수행명입니다."));
    cn_->onPattern("^INSERT INTO").error(1, "ORA-00001: unique constraint violated").once();
    msgs_.inputs = {QString("E2")};
    w->s_AddTaskExec("EXEC");
    EXPECT_EQ(msgs_.last(), u("수행항목 추가(변경) 실패! ORA-00001: unique constraint violated"));
    EXPECT_EQ(cn_->rollbacks(), 1);
    // The list must not show E2, because its insert was rolled back.
    EXPECT_EQ(w->cbExecNmR->count(), 1);
}

TEST_F(CaptureTest, InstanceFromTheRepositorySession)
{
    projects({"P1"});
    const struct { const char* n; int idx; } cases[] = {{"1", 0}, {"9", -1}};
    for (const auto& c : cases) {
        // Instance 1 selects entry 0, while 9 is outside the list and leaves no selection. The
        // reply serves one query only, so each round scripts its own.
        cn_->on("SELECT INSTANCE_NUMBER FROM V$INSTANCE").rows({"INSTANCE_NUMBER"}, {{c.n}}).once();
        frmCapture* w = load();
        w->s_SetInitVal();
        EXPECT_EQ(w->cbInstNo->currentIndex(), c.idx) << c.n;
        delete w_;
    }
}

TEST_F(CaptureTest, AutomaticProfileSkipsPasswordAndRunsHandlers)
{
    projects({"P1"});
    tasks({{"T1", "ASIS"}});
    execs({"E1"});
    frmCapture* w = load();
    w->txtPWDS->setText("secret");
    w->txtUIDS->setText("SCOTT");
    w->cbDebugLvl->setCurrentIndex(0);
    // The mode word works in either case: "set" here, "GET" further down.
    w->s_GetSetProf("set", "1::P1::ASIS::T1::REAL");
    const QString sub = "Form_1::P1::ASIS::T1::REAL";
    EXPECT_EQ(app::regGet(sub, "txtUIDS"), "SCOTT");
    // Combo boxes are stored by index, as text.
    EXPECT_EQ(app::regGet(sub, "cbDebugLvl"), "0");
    bool found = true;
    app::regGet(sub, "txtPWDS", {}, &found);
    EXPECT_FALSE(found);
    app::regGet(sub, "txtDoId", {}, &found);
    EXPECT_FALSE(found);
    // A bad combo index keeps the selection; the database type restores its own state mid-pass.
    app::regSet(sub, "cbCapDop", "99");
    app::regSet(sub, "cbDBType", "2");
    app::regSet("Form_CP2", "txtJobNm!@!", "FROM_CP2");
    // Removes the profile's own job name. Otherwise it could overwrite the value that the switch
    // to type 2 loads from Form_CP2, and the check would prove nothing.
    mdRegistry::f_RegDeleteValue(mdRegistry::HKEY_CURRENT_USER, g_.g().gv_RegKey + "\\" + sub, "txtJobNm");
    // Emptied so that SCOTT can only come back from the profile.
    w->txtUIDS->clear();
    w->s_GetSetProf("GET", "1::P1::ASIS::T1::REAL");
    EXPECT_EQ(w->txtUIDS->text(), "SCOTT");
    EXPECT_EQ(w->cbCapDop->currentIndex(), 0);
    EXPECT_EQ(w->cbDBType->currentText(), "TIBERO.V6");
    EXPECT_EQ(w->txtJobNm->text(), "FROM_CP2");
    EXPECT_EQ(w->cbDebugLvl->currentIndex(), 0);   // later in the pass than the type: the profile's value wins
    // The typed password is neither stored nor touched by the restore.
    EXPECT_TRUE(w->txtPWDS->text() == "secret");
}

TEST_F(CaptureTest, ConditionTextsReadAndSaveOnTheRepository)
{
    projects({"P1"});
    tasks({{"T1", "ASIS"}});
    execs({"E1"});
    frmCapture* w = load();
    cn_->onPattern("^select content1").rows({"CONTENT1"}, {{"and module = 'X'"}}).once();
    w->s_GetFilter1Reg(false);
    EXPECT_EQ(w->txtFilter1->toPlainText(), "and module = 'X'");
    EXPECT_EQ(msgs_.last(), u("PRJ_NM = P1'에 대해서 FILTER 조건을 가져왔습니다."));
    // No second reply is scripted, so the read finds nothing and reports that.
    w->s_GetDoidReg(false);
    EXPECT_EQ(msgs_.last(), u("PRJ_NM = P1'에 대해서 저장된 DO_ID의 내용이 없습니다."));
    cn_->clearStatements();
    w->cmdSetFilter1_Click();
    // The merge and its commit, nothing else. Here the commit is sent as a statement of its own
    // and does show up in the list.
    ASSERT_EQ(cn_->statements().size(), 2);
    EXPECT_TRUE(cn_->statements()[0].sql.startsWith("merge into QXM.qxm$contents t "));
    // Index 1 is the update branch's text, the same order that saveCondition is tested for.
    EXPECT_EQ(cn_->statements()[0].params[1].value.toString(), "and module = 'X'");
    EXPECT_EQ(cn_->sqlTexts().last(), "commit");
    EXPECT_EQ(msgs_.last(), u("Filter 조건이 저장(수정)되었습니다."));
    w->txtDoId->setPlainText(" \t\r\n");
    // Blanks, tabs and line ends alone are refused as nothing to save.
    w->cmdSetDoid_Click();
    EXPECT_EQ(msgs_.last(), u("저장할 내용이 없습니다."));
    w->txtDoId_Click();
    EXPECT_TRUE(w->txtOut->toPlainText().contains(QString(95, '-')));
    // The load message stands in panel 2, and the three panels stay in view around it.
    EXPECT_EQ(w->sbPanels[1]->text(), u("파일에서 \"FILTER\" 내용을 가져왔습니다."));
    // A temporary message in a QStatusBar hides its ordinary widgets, so the text has to go into a
    // panel's label instead.
    EXPECT_TRUE(w->sbCapture->currentMessage().isEmpty());
}

TEST_F(CaptureTest, LogViewerScriptOnlyAndWithRows)
{
    frmCapture* w = load();
    // The script-only box is ticked after loading, so this first call writes the query and runs
    // nothing.
    w->cmdViewLog_Click();
    EXPECT_TRUE(w->txtOut->toPlainText().endsWith("order by snap_dt desc, log_dt, execode\n;\n"));
    EXPECT_FALSE(w->isGridView());
    w->chkSO->setChecked(false);
    // Matches the statement by the rule of 68 dashes it begins with.
    cn_->onPattern("^-{68}").rows({"NM_PROC", "SNAP_DT", "LOG_DT", "EXECODE", "ERRMSG", "CHKVAL1"},
                                  {{"QXMP$CAPTURE", "250114-1040", "x", "1", "", "250114-1040"},
                                   {"QXMP$CAPTURE", "250114-1040", "y", "2", "E", "250114-1040"}});
    w->cmdViewLog_Click();
    ASSERT_TRUE(w->isGridView());
    grid::FlexGrid* g = w->fgOut->grid();
    // One heading row plus two records, and a leading number column plus the six fields. Field
    // positions therefore shift by one: the error text, fifth in the reply, is in column 5 counted
    // from zero.
    EXPECT_EQ(g->rows(), 3);
    EXPECT_EQ(g->cols(), 7);
    EXPECT_EQ(g->textMatrix(0, 1), "NM_PROC");
    EXPECT_EQ(g->textMatrix(2, 0), "2");
    EXPECT_EQ(g->textMatrix(2, 5), "E");
    EXPECT_EQ(g->colWidth(4), 4500);
    // The script shown to the user ends with a semicolon line, which must be cut off before the
    // query is sent.
    EXPECT_FALSE(cn_->statements().last().sql.endsWith(";\r\n"));
    EXPECT_TRUE(cn_->statements().last().async);
    w->cmdTxtView_Click();
    EXPECT_FALSE(w->isGridView());
}

TEST_F(CaptureTest, HelperCommandsAndFolders)
{
    projects({"P1"});
    tasks({{"T1", "ASIS"}});
    execs({"E1"});
    frmCapture* w = load();
    msgs_.inputs = {QString("v$sql, b")};
    w->mnuManualCapture_Click();
    EXPECT_EQ(msgs_.last(), u("3개의 AS-IS 테이블명을 입력해야 합니다."));
    // Clears the typed text but not the list entry, so the check has to look at the text and not
    // at the list.
    w->cbExecNmR->setEditText("");
    EXPECT_TRUE(w->f_InitPartErr());
    EXPECT_EQ(msgs_.last(), u("\"수행 명 :\"을 지정해야 합니다."));
    w->mnuFolder_Click();
    w->mnuPFOpen_Click();
    // Both paths were caught by the fixture's opener; no viewer was started.
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_TRUE(opened_[0].endsWith("Config/2.Capture"));
    EXPECT_TRUE(opened_[1].endsWith("Config/10.Profiles/Capture"));
    w->cbDBType->addItem("OTHER");
    // The new entry follows the three known types and so has index 3.
    w->cbDBType->setCurrentIndex(3);
    w->mnuOpenTemplate_Click();   // an unknown type opens nothing
    EXPECT_EQ(opened_.size(), 2);
}

// "Open Profile Folder" makes the folder profiles are saved to, and says so when it cannot be opened.
TEST_F(CaptureTest, OpenProfileFolderMakesItAndSaysWhenItCannotOpen)
{
    projects({"P1"});
    frmCapture* w = load();
    const QString folder = g_.path("Config/10.Profiles/Capture");
    // SetUp copies files for other folders only. Confirming that this one is absent makes the
    // later check prove that the command created it.
    ASSERT_FALSE(QFileInfo(folder).isDir());
    msgs_.texts.clear();
    // Goes through the menu action and so also covers its connection to the handler.
    w->mnuPFOpen->trigger();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(opened_, QStringList{folder});
    EXPECT_TRUE(msgs_.texts.isEmpty()) << qPrintable(msgs_.texts.join("|"));

    // Replaces the recording opener with one that fails. TearDown still restores the opener that
    // was there before the fixture.
    app::setPathOpener([](const QString&) { return false; });   // no desktop viewer
    w->mnuPFOpen->trigger();
    EXPECT_EQ(msgs_.last(), u("\"(desktop file viewer)\" 프로그램으로 폴더를 열지 못했습니다.\r\n"
                              "설정 : xdg-open (inode/directory)\r\n폴더 : ") + folder);
}

TEST_F(CaptureTest, WindowLoginIsModalAndFollowedByInitialisation)
{
    projects({"P1"});
    frmCapture* w = load();
    QStringList roles;
    // Stands in for the login dialog: it records the requested role, changes the owner as a login
    // would, and reports success.
    app::hooks().openLoginModal = [&](const QString& role, QWidget*) {
        roles << role;
        g_.g().gv_RepOwner = "NEWOWNER";
        return true;
    };
    cn_->clearStatements();
    w->cmdCnR1_Click();
    EXPECT_EQ(roles, QStringList{"R1"});
    EXPECT_EQ(w->txtRepOwner->text(), "NEWOWNER");
    // The list has to be read again with the new owner. The scripted rows match QXM only, so the
    // test looks at the text that was sent.
    EXPECT_FALSE(sentMatching("^SELECT DISTINCT PRJ_NM FROM NEWOWNER").isEmpty());
}

TEST_F(CaptureTest, EditButtonsOpenTheDefaultFilesAsOneArgumentEach)
{
    const QString out = g_.path("args.txt");
    const QString editor = test::writeFile(g_.path("editor.sh"), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + out.toUtf8() + "\"\n");
    QFile::setPermissions(editor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The window takes its editor from this registry value.
    app::regSet("Option", "TEXT_EDITOR", editor);
    frmCapture* w = load();
    w->cbSrcTP->setCurrentIndex(1);
    w->cmdEditFilter1_Click();
    QString got;
    // The editor runs as a separate process, so the file is polled for up to two seconds until
    // both lines are there.
    for (int i = 0; i < 100 && got.count('\n') < 2; ++i) {
        QTest::qWait(20);
        QFile f(out);
        if (f.open(QIODevice::ReadOnly)) got = QString::fromUtf8(f.readAll());
    }
    QStringList lines = got.split('\n', Qt::SkipEmptyParts);
    // Two processes may finish in either order, so the lines are sorted before comparing.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{g_.path("Config/2.Capture/2.Filter Condition.AWR.Default.SQL"),
                                  g_.path("Config/2.Capture/3.NOTIN_SQL.SQL")}));
}

namespace {

// A click where the user clicks: at the control's on-screen centre, routed by the window to whatever
// lies there.
void clickAt(QWidget* control)
{
    QWidget* top = control->window();
    const QPoint at = control->mapTo(top, control->rect().center());
    // Sent to the native window, so that Qt picks the widget lying at that point. A click sent
    // straight to the control would reach it even when another widget covers it. The window must
    // be shown first, as windowHandle() may be null before that.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(CaptureTest, TopPanelControlsTakeTheirClicks)
{
    projects({"P1"});
    frmCapture* w = load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    // Keyboard focus is reported only in the active window, and the check on the owner field
    // depends on it.
    QApplication::setActiveWindow(w);
    struct Case {
        const char* name;
        // Evaluated after the click, so each control can name its own sign that the click arrived:
        // focus, an open list or a tick.
        std::function<bool()> took;
    };
    const std::vector<Case> cases = {
        {"txtRepOwner", [&] { return w->txtRepOwner->hasFocus(); }},
        {"cbCapTP", [&] { return w->cbCapTP->view()->isVisible(); }},
        {"cbSrcTP", [&] { return w->cbSrcTP->view()->isVisible(); }},
        {"chkUseIID", [&] { return w->chkUseIID->isChecked(); }},
    };
    for (const Case& c : cases) {
        QWidget* control = w->findChild<QWidget*>(c.name);
        ASSERT_TRUE(control) << c.name;
        clickAt(control);
        EXPECT_TRUE(c.took()) << c.name << " took no click; under its centre: "
                              << qPrintable(w->childAt(control->mapTo(w, control->rect().center()))->objectName());
        // An open list would catch the next click, so both are closed after every case.
        for (QComboBox* cb : {w->cbCapTP, w->cbSrcTP}) cb->hidePopup();
    }
    // The capture type's label is not under the instance-id box
    const QPoint label = w->lblCapTP->mapTo(w, w->lblCapTP->rect().center());
    // childAt() returns the topmost widget at the point, so an overlapping box would be returned
    // instead of the label.
    EXPECT_EQ(w->childAt(label), w->lblCapTP);
}

TEST_F(CaptureTest, ClickingTheSelectedSourceKeepsItSelected)
{
    frmCapture* w = load();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Indexes 0 and 3 occur twice in a row to click a button that is already selected, which must
    // not clear it. The final 0 checks the way back.
    for (int i : {0, 0, 3, 3, 0}) {
        clickAt(w->optSrc[i]);
        EXPECT_EQ(w->srcMode(), i);
    }
    // The SQL_ID list options are a group of their own
    clickAt(w->optSqlidList[2]);
    EXPECT_TRUE(w->optSqlidList[2]->isChecked());
    // If these options shared a group with the source buttons, choosing one would deselect the
    // source.
    EXPECT_EQ(w->srcMode(), 0);
    clickAt(w->optSqlidList[2]);
    EXPECT_TRUE(w->optSqlidList[2]->isChecked());
}
