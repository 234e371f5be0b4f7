/*
 * Drives the plan window and mdSQL::s_GetDBPlan() against three scripted connections (repository,
 * AS-IS, TO-BE) and checks which statements go where, in what order, and what the user then sees.
 * Each test builds an Env, scripts answers by regular expression, opens a window through
 * frmPlan::request(), and often calls s_GetDBPlan() again directly with another kind (RUNTIME or
 * EXPLAIN) and view (TREE or XPLAN). Opening the window already runs a request, so tests call
 * Env::clear() before a second one to keep the two apart. Message boxes, prompts, login requests
 * and debug labels are recorded instead of shown.
 */
#include "plan/DbPlan.h"

#include "plan/PlanMenu.h"
#include "plan/PlanTree.h"
#include "plan/RepPlan.h"
#include "plan/Xplan.h"
#include "plan/frmPlan.h"

#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"
#include "app/Hooks.h"
#include "repository/frmMenu1.h"
#include "sqltext/frmLOG.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Cn = std::shared_ptr<test::ScriptedConnection>;

// Column order is shared with row(), which fills its values by position; a column added or moved
// here must be moved there too. The explain result uses just the first 15, ID to SP, so ROW_HD,
// PCNT and CORD have to stay at the end.
const QStringList kCols{"ID", "PARENT", "PLAN_STR", "OTHER", "OPERATION", "LVL", "ALL_CON", "FILTER_PREDICATES", "CHILD_NUMBER",
                        "SQL_ID", "CHK", "PLAN_HASH_VALUE", "PTM", "CN", "SP", "ROW_HD", "PCNT", "CORD"};
// Builds one result row in kCols order. pcnt is a colon-separated triple whose first two parts are
// the number of child plans and the average rows of each, as the prompt test shows: "3:12:1" is
// announced as 3 plans with 3 x 12 = 36 rows. cord tells child plans apart.
QStringList row(const QString& id, const QString& text, const QString& op, const QString& pcnt = "1:2:1",
                const QString& cord = "1")
{
    // cord fills CHILD_NUMBER, CN and CORD alike, so rows with different cord values differ in all
    // three. FILTER_PREDICATES is a database null rather than an empty text, and PARENT is "0"
    // unless a test overwrites it.
    return {id, "0", text, "", op, "", "", test::ScriptedConnection::nullText(), cord, "S1", "", "77", "250114", cord, "", "", pcnt, cord};
}
const QList<QStringList> kPlan{row("0", " SELECT STATEMENT", "SELECT"), row("1", " TABLE ACCESS FULL SCOTT.T", "TABLE ACCESS")};

// Fixture holding the replaced globals, the message trap and the three connections. Each test or
// table case creates its own, so statements, windows and recorded boxes do not carry over between
// cases.
struct Env {
    test::ScopedGlobals g;
    test::MessageTrap trap;
    Cn rep = std::make_shared<test::ScriptedConnection>();
    Cn asis = std::make_shared<test::ScriptedConnection>();
    Cn tobe = std::make_shared<test::ScriptedConnection>();
    QStringList logins, debug;
    int focusOut = 0;
    // Copied by the member initialiser, hence before the constructor body runs installPlan() and
    // replaces hooks; the destructor puts this copy back.
    app::Hooks saved = app::hooks();
    Env()
    {
        // The three user names differ so that a schema statement reveals its connection: the tests
        // expect SCOTT in those sent to AS-IS and HR in those sent to TO-BE.
        rep->open(QStringLiteral("Provider=X;User ID=QXM;Password=****;"));
        asis->open(QStringLiteral("Provider=X;User ID=SCOTT;Password=****;"));
        tobe->open(QStringLiteral("Provider=X;User ID=HR;Password=****;"));
        g.cn().rep = rep;
        g.cn().asis = asis;
        g.cn().tobe = tobe;
        g.g().gv_RepOwner = QStringLiteral("QXM");
        // All three start as Oracle 19, which allows the run-time tree. A test that needs the
        // old-version route changes these facts after the window is open.
        for (app::DbFacts* f : {&g.g().repFacts, &g.g().asisFacts, &g.g().tobeFacts}) {
            f->dbType = QStringLiteral("ORACLE");
            f->verText = QStringLiteral("19.0.0.0.0");
            f->majorVer = QStringLiteral("19");
        }
        plan::installPlan();
        // Set after installPlan(), so nothing it installs can replace the recorders. The lambdas
        // capture this, which is why the destructor has to restore the old hooks before the Env is
        // gone.
        app::hooks().openLogin = [this](const QString& role, QWidget*) { logins << role; };
        app::hooks().compare.setDebugText = [this](const QString& t) { debug << t; };
        app::hooks().compare.focusOut = [this] { ++focusOut; };
        // A fixed time makes statement IDs predictable: 2025-01-14 10:40:00 with SQL_ID abc123
        // gives 250114-104000_abc123, the text the explain tests look for.
        plan::setClock([] { return QDateTime(QDate(2025, 1, 14), QTime(10, 40, 0)); });
    }
    ~Env()
    {
        // Windows go first, while the hooks, globals and connections they may still use exist.
        // Restoring the hooks and clearing the clock comes after.
        for (auto& w : g.g().gv_PlanForms) delete w.data();
        app::hooks() = saved;
        plan::setClock({});
    }
    // Forgets sent statements, boxes and debug labels but keeps the scripted answers, so a second
    // request can be answered by the same rules. logins, focusOut and the trap's prompts are not
    // reset; checks on them cover the whole life of the Env.
    void clear()
    {
        for (const Cn& c : {rep, asis, tobe}) c->clearStatements();
        trap.texts.clear();
        debug.clear();
    }
    // Opens a window the way a caller does, with SQL_ID abc123. The returned QPointer turns null
    // if the window is deleted, so tests assert it before use.
    QPointer<frmPlan> open(const QString& runMode, const QString& sql = QStringLiteral("SELECT * FROM T"))
    {
        PlanRequest r;
        r.runMode = runMode;
        r.id.sqlId = QStringLiteral("abc123");
        r.sqlHtml = sql;
        return frmPlan::request(r);
    }
    // Returns an empty text both for a missing file and for an empty one; a check for non-empty
    // text therefore also proves that the file was written.
    QString log(const QString& name) const
    {
        QFile f(g.path(QStringLiteral("Log/") + name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Recognises the run-time tree query by its opening parenthesis. "SELECT * FROM T" and "SELECT *
// FROM TABLE(DBMS_XPLAN..." do not match, because a T follows the blank where the pattern wants
// "(".
const QString kRuntime = QStringLiteral("^SELECT \\* FROM \\(");

} // namespace

TEST(DbPlan, RuntimeTreeRunsOnTheDatabaseTheWindowNames)
{
    // run mode side first, else the cbSelCn choice; nothing reaches the other connections
    struct Case {
        // selCn is the cbSelCn index to choose after opening, where 0 leads to the repository, 2
        // to AS-IS and 3 to TO-BE. With -1 the box is left alone and the request made by opening
        // the window is the one checked.
        const char* runMode;
        int selCn;
        int target;   // 0 rep, 1 AS-IS, 2 TO-BE
    };
    // The third case sets the two sources against each other: the run mode says AS-IS while index
    // 3 says TO-BE, and AS-IS must win. Plain RUNTIME names no side, so there the index decides.
    const Case cases[] = {{"RUNTIME_ASIS", -1, 1}, {"RUNTIME_TOBE", -1, 2}, {"RUNTIME_ASIS", 3, 1},
                          {"RUNTIME", 2, 1},       {"RUNTIME", 3, 2},       {"RUNTIME", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.runMode) + " " + std::to_string(c.selCn));
        Env e;
        const Cn cns[] = {e.rep, e.asis, e.tobe};
        // All three connections could answer, so a query sent to the wrong one would still draw a
        // tree; the statement lists below are what expose it.
        for (const Cn& cn : cns) cn->onPattern(kRuntime).rows(kCols, kPlan);
        auto w = e.open(QString::fromLatin1(c.runMode));
        ASSERT_TRUE(w);
        if (c.selCn >= 0) {
            // Drops what opening sent and drew. Without this the two nodes counted below could be
            // left over from the first request.
            e.clear();
            w->tvPlan->clearNodes();
            w->cbSelCn->setCurrentIndex(c.selCn);
            mdSQL::s_GetDBPlan(*w, QStringLiteral("RUNTIME"), QStringLiteral("TREE"), w->txtPlan->toPlainText());
        }
        for (int i = 0; i < 3; ++i) {
            const QStringList sql = cns[i]->sqlTexts();
            if (i != c.target) {
                EXPECT_TRUE(sql.isEmpty()) << i << " got " << sql.value(0).left(40).toStdString();
                continue;
            }
            ASSERT_EQ(sql.size(), 1);
            EXPECT_TRUE(cns[i]->statements()[0].async);
            EXPECT_TRUE(sql[0].contains(QStringLiteral("'abc123'")));
        }
        ASSERT_EQ(w->tvPlan->count(), 2);
        EXPECT_TRUE(w->tvPlan->isEnabled());
        // Nodes count from 1, so node 2 is the TABLE ACCESS FULL row, which is drawn in red.
        EXPECT_EQ(w->tvPlan->node(2)->foreground(0).color(), QColor(255, 0, 0));
        EXPECT_TRUE(w->cmdSQLView->isEnabled());
        EXPECT_FALSE(w->chkEditSQL->isEnabled());
        EXPECT_EQ(e.debug.value(0), QStringLiteral("V$SQL_PLAN"));
        EXPECT_TRUE(e.log("PlanSQL_V$SQL_PLAN.SQL").startsWith(QStringLiteral("SELECT * FROM (")));
        EXPECT_TRUE(e.g.g().gv_CurPhv.isEmpty());
        EXPECT_TRUE(e.trap.texts.isEmpty()) << e.trap.last().toStdString();
    }
}

// The database driver opens the nodes it draws; an opened node with children shows the opened picture,
// a closed one or a leaf the closed one.
TEST(DbPlan, RuntimePlanNodesShowTheirOpenedPicture)
{
    Env e;
    // Turns a flat row into a child by overwriting index 1 (PARENT) and, if a filter is given,
    // index 7 (FILTER_PREDICATES). The numbers follow kCols.
    const auto under = [](const QString& parent, QStringList r, const QString& filter = QString()) {
        r[1] = parent;
        if (!filter.isEmpty()) r[7] = filter;
        return r;
    };
    // The tree drawn is 0 over 1 and 4, with 1 over 2 and 3. That gives an inner node (HASH JOIN),
    // a plain leaf (COUNT) and a leaf that carries a predicate (SORT), the three cases checked.
    e.asis->onPattern(kRuntime).rows(kCols, {row("0", " SELECT STATEMENT", "SELECT"), under("0", row("1", " HASH JOIN", "HASH JOIN")),
                                             under("1", row("2", " TABLE ACCESS FULL SCOTT.T", "TABLE ACCESS")),
                                             under("1", row("3", " SORT ORDER BY", "SORT"), "A=1"), under("0", row("4", " COUNT", "COUNT"))});
    auto w = e.open(QStringLiteral("RUNTIME_ASIS"));
    ASSERT_TRUE(w);
    const PlanTree* t = w->tvPlan;
    QTreeWidgetItem* join = nullptr;
    QTreeWidgetItem* sort = nullptr;
    QTreeWidgetItem* count = nullptr;
    for (int i = 1; i <= t->count(); ++i) {
        const QString text = t->node(i)->text(0);
        if (text.startsWith(QLatin1String(" HASH JOIN"))) join = t->node(i);
        if (text.startsWith(QLatin1String(" SORT ORDER BY"))) sort = t->node(i);
        if (text.startsWith(QLatin1String(" COUNT"))) count = t->node(i);
    }
    ASSERT_TRUE(join && sort && count);
    // QIcon gives copies of one icon the same cacheKey, while icons built separately get different
    // ones. The comparison therefore relies on PlanTree::image() handing out the same stored icon
    // for a letter.
    const auto picture = [](const QTreeWidgetItem* n) { return n->icon(0).cacheKey(); };
    EXPECT_TRUE(join->isExpanded());
    EXPECT_EQ(picture(join), PlanTree::image(QStringLiteral("b")).cacheKey());
    EXPECT_EQ(picture(join->parent()), PlanTree::image(QStringLiteral("b")).cacheKey());
    EXPECT_EQ(picture(count), PlanTree::image(QStringLiteral("f")).cacheKey());   // no children
    EXPECT_FALSE(sort->isExpanded());   // only a predicate under it
    EXPECT_EQ(picture(sort), PlanTree::image(QStringLiteral("f")).cacheKey());
}

TEST(DbPlan, NoPlanRefetchesThenExplainsOnTheSameConnection)
{
    Env e;
    e.rep->beginTrans();   // another window's transaction on the repository stays open
    e.asis->onPattern("DBA_HIST_SQL_PLAN").rows(kCols, {row("NoPlan - SQL_ID : abc123", "", "")});
    e.asis->onPattern(kRuntime).rows(kCols, {});
    // The explain result has the first 15 columns only. The leading blank in the pattern is part
    // of the statement and keeps it apart from kRuntime.
    e.asis->onPattern("^ SELECT ID, PARENT_ID").rows(kCols.mid(0, 15), {row("0", " SELECT STATEMENT", "SELECT").mid(0, 15)});
    auto w = e.open(QStringLiteral("RUNTIME_ASIS"), QStringLiteral("SELECT * FROM T WHERE A = :B1"));
    ASSERT_TRUE(w);
    const QStringList sql = e.asis->sqlTexts();
    // The order is what matters: V$SQL_PLAN, then DBA_HIST_SQL_PLAN alone, then the explain framed
    // by two schema statements. The plan rows are read inside that frame, after EXPLAIN PLAN has
    // filled them in.
    ASSERT_EQ(sql.size(), 7) << sql.join("\n---\n").toStdString();
    EXPECT_TRUE(sql[0].contains(QStringLiteral("V$SQL_PLAN")));
    EXPECT_TRUE(sql[1].contains(QStringLiteral("DBA_HIST_SQL_PLAN")));
    EXPECT_FALSE(sql[1].contains(QStringLiteral("V$SQL_PLAN")));
    EXPECT_EQ(sql[2], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=\"SCOTT\""));
    EXPECT_TRUE(sql[3].startsWith(QStringLiteral("EXPLAIN PLAN")));
    EXPECT_TRUE(sql[3].contains(QStringLiteral("250114-104000_abc123")));
    EXPECT_EQ(sql[4], QStringLiteral("alter session set cursor_sharing = exact"));
    EXPECT_TRUE(sql[5].startsWith(QStringLiteral(" SELECT ID, PARENT_ID")));
    EXPECT_EQ(sql[6], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=SCOTT"));
    // The explain ends its own transaction on AS-IS, while the one opened on the repository above
    // keeps its depth of 1. Cleaning up on the wrong connection would change the second number.
    EXPECT_EQ(e.asis->transactionDepth(), 0);
    EXPECT_EQ(e.rep->transactionDepth(), 1);
    EXPECT_TRUE(e.rep->sqlTexts().isEmpty());
    EXPECT_FALSE(e.log("PlanSQL_DBA_HIST_SQL_PLAN.SQL").isEmpty());
    EXPECT_FALSE(e.log("PlanSQL_ExplainPlan.SQL").isEmpty());
    EXPECT_TRUE(e.log("ExplainPlanSQL.SQL").startsWith(QStringLiteral("EXPLAIN PLAN")));
    EXPECT_EQ(w->tvPlan->count(), 1);
    EXPECT_EQ(e.debug.value(0), QStringLiteral("ExplainPlan"));
    EXPECT_TRUE(e.trap.texts.isEmpty()) << e.trap.last().toStdString();

}

TEST(DbPlan, TwoNoPlanRowsAreDrawnWithoutRefetch)
{
    Env e;
    e.tobe->onPattern(kRuntime).rows(kCols, {row("NoPlan - SQL_ID : abc123", "", ""), row("NoPlan - SQL_ID : abc123", "", "")});
    auto w = e.open(QStringLiteral("RUNTIME_TOBE"));
    ASSERT_TRUE(w);
    // One statement in total means that neither the DBA_HIST_SQL_PLAN query nor an explain
    // followed, although both rows carry the NoPlan text.
    EXPECT_EQ(e.tobe->sqlTexts().size(), 1);
    EXPECT_GT(w->tvPlan->count(), 0);
}

TEST(DbPlan, FailuresReportAndCleanUpOnTheNamedConnection)
{
    Env e;
    // a failing tree query: its box, the tree enabled again, no schema statement
    e.asis->onPattern(kRuntime).error(942, "ORA-00942: table or view does not exist");
    auto w = e.open(QStringLiteral("RUNTIME_ASIS"));
    ASSERT_TRUE(w);
    EXPECT_EQ(e.trap.texts, QStringList{QStringLiteral("ORA-00942: table or view does not exist\r\n -> V$SQL_PLAN [cmdPLAN_Click]")});
    EXPECT_EQ(e.asis->sqlTexts().size(), 1);
    EXPECT_TRUE(w->tvPlan->isEnabled());

    // a failing explain: its box, then schema back and only our transaction rolled back
    e.clear();
    e.tobe->onPattern("^EXPLAIN PLAN").error(900, "ORA-00900: invalid SQL statement");
    // Emptying the run mode label is needed along with the index: as long as it names AS-IS it
    // outranks the box and the request would not reach TO-BE. Both settings stay in force for the
    // rest of this test.
    w->cbSelCn->setCurrentIndex(3);
    w->lblRunMode->setText(QString());
    mdSQL::s_GetDBPlan(*w, QStringLiteral("EXPLAIN"), QStringLiteral("TREE"), QStringLiteral("SELEC 1"));
    ASSERT_EQ(e.trap.texts.size(), 1);
    EXPECT_TRUE(e.trap.last().endsWith(QStringLiteral(" [ EXPLAIN PLAN :: PSQL1 수행중. ]")));
    QStringList sql = e.tobe->sqlTexts();
    // Schema set, the failed EXPLAIN PLAN, schema set back: the last one has to be sent although
    // the middle one failed.
    ASSERT_EQ(sql.size(), 3);
    EXPECT_EQ(sql[0], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=\"HR\""));
    EXPECT_EQ(sql[2], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=HR"));
    EXPECT_EQ(e.tobe->transactionDepth(), 0);
    EXPECT_EQ(e.tobe->rollbacks(), 1);
    EXPECT_TRUE(e.asis->sqlTexts().isEmpty());

    // another transaction open on that connection: reported, no explain, schema back, that transaction kept
    e.clear();
    e.tobe->beginTrans();
    mdSQL::s_GetDBPlan(*w, QStringLiteral("EXPLAIN"), QStringLiteral("TREE"), QStringLiteral("SELECT 1 FROM DUAL"));
    ASSERT_EQ(e.trap.texts.size(), 1);
    EXPECT_TRUE(e.trap.last().endsWith(QStringLiteral(" [cmdPLAN_Click]")));
    sql = e.tobe->sqlTexts();
    EXPECT_EQ(sql, (QStringList{QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=\"HR\""), QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=HR")}));
    EXPECT_EQ(e.tobe->transactionDepth(), 1);
    // Ends the test's own transaction; left open, it would stand in the way of the requests that
    // follow.
    e.tobe->rollbackTrans();

    // refused values and texts: one box each, nothing sent
    struct Refusal {
        QString sqlId, phv, text, box;
    };
    // Each row breaks one rule: a quote in the SQL_ID, a semicolon in the plan hash value, and a
    // text of nothing but white space. The other two fields stay valid, so the box can only come
    // from the broken one.
    const Refusal refusals[] = {
        {"ab'c", "", "SELECT 1 FROM DUAL", "SQL_ID 값은 영문자와 숫자만 쓸 수 있습니다: ab'c [cmdPLAN_Click]"},
        {"abc", "1;2", "SELECT 1 FROM DUAL", "Plan Hash Value 값은 숫자, 쉼표, 공백만 쓸 수 있습니다: 1;2 [cmdPLAN_Click]"},
        {"abc", "", " \r\n ", "Plan 보기를 수행할 SQL이 없습니다."},
    };
    for (const Refusal& r : refusals) {
        e.clear();
        w->identity.sqlId = r.sqlId;
        w->identity.phv = r.phv;
        mdSQL::s_GetDBPlan(*w, QStringLiteral("RUNTIME"), QStringLiteral("TREE"), r.text);
        EXPECT_EQ(e.trap.texts, QStringList{r.box});
        EXPECT_TRUE(e.tobe->sqlTexts().isEmpty());
    }
    // clear() does not reset this counter, so 1 is the total over all requests made so far in this
    // test, failed explains included.
    EXPECT_EQ(e.focusOut, 1);

    // a connection still executing is refused; a closed one opens its login
    e.clear();
    w->identity.phv.clear();
    // Puts the connection into the executing state with a statement of the test's own, then
    // removes that statement from the list so the empty check below sees only what s_GetDBPlan()
    // sends.
    e.tobe->stayExecutingFor(1000);
    e.tobe->executeAsync(QStringLiteral("SELECT 1"));
    e.tobe->clearStatements();
    mdSQL::s_GetDBPlan(*w, QStringLiteral("RUNTIME"), QStringLiteral("TREE"), QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_EQ(e.trap.texts, QStringList{QStringLiteral("연결에서 다른 SQL이 수행 중입니다. 수행이 끝난 뒤 다시 실행하십시오.")});
    EXPECT_TRUE(e.tobe->sqlTexts().isEmpty());
    // Cancelling alone does not say when execution has ended, so the test waits before closing the
    // connection. Otherwise the busy check could answer in place of the login.
    e.tobe->cancel();
    db::waitWhileExecuting(*e.tobe);
    e.tobe->setOpen(false);
    mdSQL::s_GetDBPlan(*w, QStringLiteral("RUNTIME"), QStringLiteral("TREE"), QStringLiteral("SELECT 1 FROM DUAL"));
    // logins is never cleared, so this also shows that none of the earlier refusals and errors
    // asked for a login.
    EXPECT_EQ(e.logins, QStringList{QStringLiteral("TO")});
}

TEST(DbPlan, ChildPlanPromptLimitsTheDrawnChildren)
{
    // Three rows with the same ID 0 but cord 1, 2 and 3 are three child plans of one node each,
    // which makes the number of top nodes equal to the number of plans drawn.
    const QList<QStringList> three{row("0", " SELECT STATEMENT", "SELECT", "3:12:1", "1"),
                                   row("0", " SELECT STATEMENT", "SELECT", "3:12:1", "2"),
                                   row("0", " SELECT STATEMENT", "SELECT", "3:12:1", "3")};
    struct Case {
        std::optional<QString> answer;
        int nodes;
        QString box;
    };
    // " 2 " shows that blanks around the number are accepted. Text that is no number brings its
    // own box; an empty answer and no answer at all draw nothing without complaining about the
    // input.
    const Case cases[] = {{QStringLiteral(" 2 "), 2, {}}, {QStringLiteral("ab"), 0, QStringLiteral("정수값을 입력하십시오.")},
                          {QString(), 0, {}}, {std::nullopt, 0, {}}};
    for (const Case& c : cases) {
        Env e;
        e.asis->onPattern(kRuntime).rows(kCols, three);
        e.trap.inputs = {c.answer};
        auto w = e.open(QStringLiteral("RUNTIME_ASIS"));
        ASSERT_TRUE(w);
        ASSERT_EQ(e.trap.prompts.size(), 1);
        EXPECT_EQ(e.trap.prompts[0], QStringLiteral("SQL_ID='abc123'은 총 3개의 Child Plan이\r\n총 36개의 Rows(평균 : 12개)를 "
                                                     "가지고 있습니다.\r\n\r\n화면에 표시할 Child Plan의 개수를 지정하십시오."));
        // Only nodes without a parent are counted, since a plan may have further nodes below its
        // head.
        int heads = 0;
        for (int i = 1; i <= w->tvPlan->count(); ++i) heads += w->tvPlan->node(i)->parent() ? 0 : 1;
        EXPECT_EQ(heads, c.nodes);
        // For "ab" both boxes are expected and in this order: first the complaint about the
        // number, then the notice that there is no plan to show.
        QStringList boxes;
        if (!c.box.isEmpty()) boxes << c.box;
        if (c.nodes == 0) boxes << QStringLiteral("Plan 내역이 없습니다.");
        EXPECT_EQ(e.trap.texts, boxes);
        EXPECT_TRUE(w->tvPlan->isEnabled());
    }
}

TEST(DbPlan, XplanTextOfTheCursorOrOfAnExplain)
{
    Env e;
    // once() lets this answer be used up by the first cursor request, leaving the same pattern to
    // the error scripted at the end of the test.
    e.asis->onPattern("DISPLAY_CURSOR").rows({"PLAN_TABLE_OUTPUT"}, {{"SQL_ID  abc123"}, {"Plan hash value: 77"}}).once();
    auto w = e.open(QStringLiteral("RUNTIME_ASIS"));
    ASSERT_TRUE(w);
    e.clear();
    // The flags live outside the Env, so they are reset here to keep choices made elsewhere from
    // changing the statement.
    plan::xplanFlags() = {};
    mdSQL::s_GetDBPlan(*w, QStringLiteral("RUNTIME"), QStringLiteral("XPLAN"), w->txtPlan->toPlainText());
    ASSERT_EQ(e.asis->sqlTexts().size(), 1);
    EXPECT_TRUE(e.asis->sqlTexts()[0].contains(QStringLiteral("DBMS_XPLAN.DISPLAY_CURSOR('abc123'")));
    EXPECT_TRUE(e.rep->sqlTexts().isEmpty());
    ASSERT_TRUE(frmLOG::existing());
    const QString text = frmLOG::existing()->logText();
    EXPECT_TRUE(text.contains(QStringLiteral("*** [ RunTime Plan ] "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Plan hash value: 77")));
    EXPECT_FALSE(e.log("XplanText.SQL").isEmpty());

    // an explain request: the plan table of this request's explain, then schema back and rollback
    e.clear();
    // The escaped parenthesis keeps DISPLAY_CURSOR from matching; only the plan table form,
    // DISPLAY(, gets this answer.
    e.asis->onPattern("DBMS_XPLAN.DISPLAY\\(").rows({"PLAN_TABLE_OUTPUT"}, {{"Plan hash value: 1"}});
    mdSQL::s_GetDBPlan(*w, QStringLiteral("EXPLAIN"), QStringLiteral("XPLAN"), QStringLiteral("SELECT 1 FROM DUAL"));
    const QStringList sql = e.asis->sqlTexts();
    ASSERT_EQ(sql.size(), 4) << sql.join("\n").toStdString();
    EXPECT_TRUE(sql[1].startsWith(QStringLiteral("EXPLAIN PLAN")));
    // The statement ID ties the output to the explain just run. It is built from the fixed clock
    // and the SQL_ID, so DISPLAY reads the rows of this request and not those of another one in
    // the same table.
    EXPECT_TRUE(sql[2].contains(QStringLiteral("DBMS_XPLAN.DISPLAY('SYS.PLAN_TABLE$','250114-104000_abc123'")));
    EXPECT_EQ(sql[3], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=SCOTT"));
    EXPECT_EQ(e.asis->transactionDepth(), 0);
    EXPECT_TRUE(frmLOG::existing()->logText().contains(QStringLiteral("*** [ Explain Plan ] ")));

    // a failing DBMS_XPLAN query: error number, description, place
    e.clear();
    e.asis->onPattern("DISPLAY_CURSOR").error(904, "ORA-00904: invalid identifier");
    mdSQL::s_GetDBPlan(*w, QStringLiteral("RUNTIME"), QStringLiteral("XPLAN"), w->txtPlan->toPlainText());
    // Unlike the tree query's box, this one puts the error number and a colon before the
    // description and does not name the plan source.
    EXPECT_EQ(e.trap.texts, QStringList{QStringLiteral("904:ORA-00904: invalid identifier [cmdPLAN_Click]")});
}

// "Show Only One Plan" from the tree's popup reaches the next run-time and explain tree queries
TEST(DbPlan, OnePlanOptionReachesTheTreeQueries)
{
    Env e;
    QAction* item = frmMenu1::instance()->item(QStringLiteral("mnuOnePlan"));
    ASSERT_TRUE(item);
    const QString displayMap = QStringLiteral("  AND C.ID = XML.XID(+) AND XML.SKIP(+) = 0 ");
    e.asis->onPattern(kRuntime).rows(kCols, kPlan);
    // The menu item is a toggle and the option is global. It is switched on before the window
    // opens, so that the opening request already has to use it, and switched off again further
    // down.
    item->trigger();
    ASSERT_TRUE(plan::onePlanOption());
    auto w = e.open(QStringLiteral("RUNTIME_ASIS"));
    ASSERT_TRUE(w);
    ASSERT_EQ(e.asis->sqlTexts().size(), 1);
    EXPECT_TRUE(e.asis->sqlTexts()[0].contains(displayMap));

    e.clear();
    mdSQL::s_GetDBPlan(*w, QStringLiteral("EXPLAIN"), QStringLiteral("TREE"), QStringLiteral("SELECT 1 FROM DUAL"));
    bool explained = false;
    // The one-plan form of the explain query is known by how it starts; it is searched for among
    // all statements because schema and EXPLAIN PLAN statements surround it.
    for (const QString& s : e.asis->sqlTexts())
        explained = explained || s.startsWith(QStringLiteral(" SELECT DECODE(DID,NULL, ID,"));
    EXPECT_TRUE(explained);

    item->trigger();
    ASSERT_FALSE(plan::onePlanOption());
    e.clear();
    w->tvPlan->clearNodes();
    mdSQL::s_GetDBPlan(*w, QStringLiteral("RUNTIME"), QStringLiteral("TREE"), w->txtPlan->toPlainText());
    ASSERT_EQ(e.asis->sqlTexts().size(), 1);
    EXPECT_FALSE(e.asis->sqlTexts()[0].contains(QStringLiteral("XML.XID")));
}

// The dbms_xplan items of the tree's popup send what the window's boxes hold now, through the real driver
TEST(DbPlan, XplanItemsSendTheSqlIdTypedInTheWindow)
{
    struct Case {
        const char* item;
        bool editMode;
        QString statement;   // the DBMS_XPLAN statement sent
    };
    // Edit mode decides the source: off reads the cursor with DISPLAY_CURSOR, on explains the text
    // and reads the plan table with DISPLAY. Statements are compared in full, so the two blanks
    // after allstats in the last one count.
    const Case cases[] = {
        {"mnuXplanMax", false,
         "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('9xyz77abc', null,'advanced allstats last +peeked_binds +projection'))"},
        {"mnuXplanMin", false, "SELECT * FROM TABLE(DBMS_XPLAN.DISPLAY_CURSOR('9xyz77abc', null,'allstats last -rows +peeked_binds'))"},
        {"mnuXplanMaxAll", true,
         "SELECT T.PLAN_TABLE_OUTPUT FROM TABLE(DBMS_XPLAN.DISPLAY('SYS.PLAN_TABLE$','250114-104000_9xyz77abc','advanced "
         "allstats  +peeked_binds +projection'))  T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Env e;
        e.asis->onPattern(kRuntime).rows(kCols, kPlan);
        e.asis->onPattern("DBMS_XPLAN").rows({"PLAN_TABLE_OUTPUT"}, {{"Plan hash value: 77"}});
        auto w = e.open(QStringLiteral("RUNTIME_ASIS"));
        ASSERT_TRUE(w);
        e.clear();
        // Three different IDs are in play: abc123 in the window's identity, CUR in the global and
        // 9xyz77abc typed in the box. Only the typed one may show up in the statement.
        e.g.g().gv_CurSqlId = QStringLiteral("CUR");
        // Selecting all first makes the typed text replace the old SQL_ID. Real key events are
        // used rather than setText(), so the box changes as it does under a user's hands.
        w->txtsqlid->selectAll();
        QTest::keyClicks(w->txtsqlid, QStringLiteral("9xyz77abc"));
        w->txtPHV->setText(QStringLiteral("4242"));
        w->chkEditSQL->setChecked(c.editMode);
        // The menu is a single shared instance, so it is prepared for this window, with the values
        // typed above, before an item is triggered.
        w->prepareTvMenu();
        QAction* item = frmMenu1::instance()->item(QString::fromLatin1(c.item));
        ASSERT_TRUE(item);
        item->trigger();

        QStringList xplan;
        for (const QString& s : e.asis->sqlTexts())
            if (s.contains(QStringLiteral("DBMS_XPLAN"))) xplan << s;
        EXPECT_EQ(xplan, QStringList{c.statement});
        if (c.editMode) {
            // The explain has to be stored under the same ID that DISPLAY asks for, here
            // 250114-104000_9xyz77abc; if the two differed, the output would not belong to this
            // statement.
            bool explained = false;
            for (const QString& s : e.asis->sqlTexts())
                explained = explained || s.startsWith(QStringLiteral("EXPLAIN PLAN  SET STATEMENT_ID = '250114-104000_9xyz77abc'\r\n"));
            EXPECT_TRUE(explained) << e.asis->sqlTexts().join("\n").toStdString();
        }
        EXPECT_TRUE(e.trap.texts.isEmpty()) << e.trap.last().toStdString();
        // lent for the call only
        EXPECT_EQ(w->identity.sqlId, QStringLiteral("abc123"));
        EXPECT_TRUE(w->identity.phv.isEmpty());
        EXPECT_EQ(e.g.g().gv_CurSqlId, QStringLiteral("CUR"));
        EXPECT_EQ(w->txtsqlid->text(), QStringLiteral("9xyz77abc"));
    }
}

// A SQL_ID that could leave its quotes is refused on every way to an explain: one box, nothing sent
TEST(DbPlan, ExplainPathRefusesABadSqlIdAndSendsNothing)
{
    const QString bad = QStringLiteral("ab') INTO X FOR DELETE FROM T --");
    struct Case {
        const char* kind;
        const char* view;
        const char* verText;
        const char* major;
        QString box;
    };
    const QString wordBox = QStringLiteral("SQL_ID 값은 영문자와 숫자만 쓸 수 있습니다: ab') INTO X FOR DELETE FROM T -- [cmdPLAN_Click]");
    const Case cases[] = {
        {"EXPLAIN", "TREE", "19.0.0.0.0", "19", wordBox},
        {"EXPLAIN", "XPLAN", "19.0.0.0.0", "19", wordBox},
        {"EXPLAIN", "TREE", "9.2.0.1.0", "9", wordBox},
        {"RUNTIME", "TREE", "9.2.0.1.0", "9", wordBox},   // too old for the run-time tree: explained
        {"RUNTIME", "XPLAN", "9.2.0.1.0", "9",
         QStringLiteral("SQL_ID 값은 영문자와 숫자만 쓸 수 있습니다: ab) INTO X FOR DELETE FROM T -- [cmdPLAN_Click]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.view + " " + c.verText);
        Env e;
        e.asis->onPattern(kRuntime).rows(kCols, kPlan);
        auto w = e.open(QStringLiteral("RUNTIME_ASIS"));
        ASSERT_TRUE(w);
        e.clear();
        // The version is lowered only after opening, so the window first draws a normal run-time
        // tree and just the request under test takes the old-version route.
        e.g.g().asisFacts.verText = QString::fromLatin1(c.verText);
        e.g.g().asisFacts.majorVer = QString::fromLatin1(c.major);
        w->identity.sqlId = bad;
        mdSQL::s_GetDBPlan(*w, QString::fromLatin1(c.kind), QString::fromLatin1(c.view), QStringLiteral("SELECT 1 FROM DUAL"));
        EXPECT_EQ(e.trap.texts, QStringList{c.box});
        // Not even the schema statement may go out, which means the SQL_ID has to be checked
        // before the explain begins its work on the connection.
        EXPECT_TRUE(e.asis->sqlTexts().isEmpty()) << e.asis->sqlTexts().join("\n").toStdString();
        EXPECT_EQ(e.asis->transactionDepth(), 0);
        EXPECT_TRUE(w->tvPlan->isEnabled());
    }
}
