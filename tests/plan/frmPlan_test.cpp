/*
 * Drives the plan windows without a database: scripted connections answer by matching the SQL text
 * against patterns, and the tests check what was sent, which messages appeared and what the tree
 * shows. An Env prepares the globals, both connections, a login recorder and a fixed clock. A test
 * then scripts its answers, opens a window through a menu function or frmPlan::request, and
 * inspects the result. Answers have to be scripted before the window is opened, because opening it
 * already runs the SQL. The windows are reached through the shared gv_PlanForms list or the
 * returned pointer.
 */
#include "plan/frmPlan.h"

#include "plan/PlanRequests.h"
#include "plan/PlanTree.h"
#include "plan/RepPlan.h"

#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"
#include "app/Hooks.h"
#include "repository/frmMenu1.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// The order must match the 15 values that row() returns, since values and names are paired by
// position; a column added here needs a value at the same place there.
const QStringList kCols{"ID", "PARENT", "PLAN_STR", "OTHER", "OPERATION", "LVL", "ALL_CON", "FILTER_PREDICATES", "CHILD_NUMBER",
                        "SQL_ID", "CHK", "PLAN_HASH_VALUE", "PTM", "CN", "SP"};
QStringList row(const char* id, const char* parent, const char* text, const char* op, const char* filter = nullptr,
                const char* phv = "77(1)")
{
    // A filter left out becomes nullText() and not "", so a row without a predicate reads as a
    // database null. Just the filter and plan hash are optional; the SQL_ID is S1 in each row.
    return {id, parent, text, "", op, "", "", filter ? QString::fromUtf8(filter) : test::ScriptedConnection::nullText(),
            "0", "S1", "", phv, "250114", "0", ""};
}

// Member order matters: g is declared first and so destroyed last, after the trap and the
// connections. The destructor body runs before any member goes, so windows are deleted while the
// globals they use still exist.
struct Env {
    test::ScopedGlobals g;
    test::MessageTrap trap;
    std::shared_ptr<test::ScriptedConnection> rep = std::make_shared<test::ScriptedConnection>();
    std::shared_ptr<test::ScriptedConnection> asis = std::make_shared<test::ScriptedConnection>();
    QStringList logins;
    // Copied before the constructor body changes the hooks, so the destructor also undoes what a
    // test sets later, such as compare.sqlR1Html.
    app::Hooks saved = app::hooks();
    Env()
    {
        rep->open(QStringLiteral("Provider=X;User ID=QXM;Password=****;"));
        asis->open(QStringLiteral("Provider=X;User ID=SCOTT;Password=****;"));
        // The repository connection alone is put in place here. A test that needs the AS-IS
        // database assigns asis itself, and one that leaves it out runs as if nobody had logged in
        // there.
        g.cn().rep = rep;
        g.g().gv_RepOwner = QStringLiteral("QXM");
        g.g().repFacts.dbType = QStringLiteral("ORACLE");
        plan::installPlan();
        // Set after installPlan(), so the recorder is what stays in place. It captures this, so
        // the hook must not outlive the Env; the destructor's restore sees to that.
        app::hooks().openLogin = [this](const QString& role, QWidget*) { logins << role; };
        // The fixed time makes generated names predictable: 2025-01-14 10:40:00 gives the
        // statement id 250114-104000 in the explain test.
        plan::setClock([] { return QDateTime(QDate(2025, 1, 14), QTime(10, 40, 0)); });
    }
    ~Env()
    {
        // Slots can be null, as slot 0 is in the compare test; deleting null does nothing. This
        // runs before the hooks and clock are put back, so closing windows still see the test's
        // own.
        for (auto& w : g.g().gv_PlanForms) delete w.data();
        app::hooks() = saved;
        plan::setClock({});
    }
};

} // namespace

TEST(frmPlan, CompareRowOpensBothRepositoryPlans)
{
    Env e;
    auto& cmp = e.g.g().gv_CmpRow;
    cmp.BF_SQL_ID = "S1", cmp.BF_PHV = "77", cmp.BF_DBUSER = "SCOTT", cmp.BF_CNO = 3, cmp.BF_CAPTURE_ID = "CAP1";
    cmp.AF_SQL_ID = "S2", cmp.AF_PHV = "88", cmp.AF_DBUSER = "SCOTT", cmp.AF_CAPTURE_ID = "CAP2";
    app::hooks().compare.sqlR1Html = [] { return QStringLiteral("SELECT * FROM T"); };
    // One scripted answer serves both windows. Its three rows become four nodes, because the
    // predicate A=1 gets a node of its own: the full scan is node 2, its predicate node 3 and the
    // index access node 4.
    e.rep->onPattern("QXM\\$SQL SQL").rows(kCols, {row("0", "0", " SELECT STATEMENT", "SELECT"),
                                                  row("1", "0", " TABLE ACCESS FULL SCOTT.T", "TABLE ACCESS", "A=1"),
                                                  row("2", "0", " TABLE ACCESS BY GLOBAL INDEX ROWID", "TABLE ACCESS")});
    plan::mnuQXMPlan_Click();
    // Windows are numbered from 1, so two windows fill slots 1 and 2. The count is asserted first
    // because the lines below index the list.
    ASSERT_EQ(e.g.g().gv_PlanFormCnt, 2);
    frmPlan* as = e.g.g().gv_PlanForms[1];
    frmPlan* to = e.g.g().gv_PlanForms[2];
    ASSERT_TRUE(as && to);
    EXPECT_FALSE(e.g.g().gv_PlanForms[0]);
    EXPECT_EQ(as->windowTitle(), QStringLiteral(":: ( QXM_ASIS ) Plan TreeView :: [ S1 || 77 @ SCOTT ]"));
    EXPECT_EQ(as->txtID->text(), QStringLiteral("1"));
    EXPECT_EQ(as->txtCno->text(), QString());   // "with Child Number" is off
    EXPECT_EQ(to->leftTwips() - as->leftTwips(), 5000);
    // AS-IS loaded end to end: bound capture id, Log file, marks, tree view
    ASSERT_GE(e.rep->statements().size(), 2);
    const test::Sent& s = e.rep->statements()[0];
    // Statement 0 belongs to the AS-IS window and statement 1 to TO-BE; the differing capture ids
    // prove that each window binds its own side of the compare row.
    EXPECT_TRUE(s.async);
    EXPECT_EQ(s.params.size(), 2);
    EXPECT_EQ(s.params[1].value.toString(), QStringLiteral("CAP1"));
    EXPECT_EQ(e.rep->statements()[1].params[1].value.toString(), QStringLiteral("CAP2"));
    QFile log(e.g.path("Log/PlanViewSQL_QXM_ASIS.SQL"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The statement is sent with bound parameters, but the log holds the value as a quoted
    // literal, so the logged text can be read without the parameter list.
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("SQL.CAPTURE_ID = 'CAP1'")));
    EXPECT_EQ(as->tvPlan->count(), 4);
    EXPECT_TRUE(as->tvPlan->isVisibleTo(as));
    EXPECT_FALSE(as->txtPlan->isVisibleTo(as));
    EXPECT_EQ(as->tvPlan->node(2)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_EQ(as->tvPlan->node(4)->foreground(0).color(), QColor(0, 0, 255));
    EXPECT_FALSE(as->tvPlan->node(2)->isExpanded());   // its only child is a predicate
    EXPECT_TRUE(as->cmdSQLView->isEnabled());
    EXPECT_FALSE(as->chkEditSQL->isEnabled());
    EXPECT_EQ(as->cbSelCn->currentIndex(), 2);
    EXPECT_EQ(to->cbSelCn->currentIndex(), 3);
    EXPECT_FALSE(as->m_NodeText.value(3).isEmpty());
    EXPECT_EQ(e.rep->transactionDepth(), 0);
    // a second plan view in the tree view reads nothing again
    const auto sent = e.rep->statements().size();
    as->cmdPLAN_Click();
    EXPECT_EQ(e.rep->statements().size(), sent);
}

TEST(frmPlan, EmptyAndFailedStoredPlans)
{
    Env e;
    e.rep->onPattern("QXM\\$SQL_RUN SQL").error(942, "ORA-00942: table or view does not exist");
    PlanRequest r;
    r.runMode = QStringLiteral("QXM_TOBE_POPUP");
    // The quote in the id tests escaping: S'9 has to appear as 'S''9' in the SQL text kept for
    // display.
    r.id.sqlId = QStringLiteral("S'9");
    auto w = frmPlan::request(r);
    ASSERT_TRUE(w);
    EXPECT_EQ(e.trap.last(), QStringLiteral("ORA-00942: table or view does not exist (Get TreePlan : RUN_TREE_TOBE_POPUP)"));
    // The error goes in front of the statement as an SQL comment line, so the text still shows
    // what was run.
    EXPECT_TRUE(e.g.g().gv_SQLAllText.startsWith(QStringLiteral("-- Error : ORA-00942: table or view does not exist\r\nSELECT")));
    EXPECT_TRUE(e.g.g().gv_SQLAllText.contains(QStringLiteral("AND SQL.BF_SQL_ID = 'S''9' ")));
    EXPECT_EQ(w->tvPlan->count(), 0);
    EXPECT_FALSE(w->tvPlan->isVisibleTo(w));
    EXPECT_TRUE(w->chkEditSQL->isEnabled());

    // compare-grid window with an empty SQL_ID: nothing runs, no message
    e.trap.texts.clear();
    // Resets the count, so the two statements expected further down belong to the last request
    // alone; the request with the empty id adds none.
    e.rep->clearStatements();
    r.runMode = QStringLiteral("QXM_ASIS");
    r.id.sqlId.clear();
    r.sqlHtml = QStringLiteral("select 1");
    w = frmPlan::request(r);
    EXPECT_TRUE(e.rep->statements().isEmpty());
    EXPECT_TRUE(e.trap.texts.isEmpty());

    // no rows twice: the renderer's NO_PLAN node after a second attempt
    e.rep->onPattern("QXM\\$SQL SQL").rows(kCols, {});
    r.id.sqlId = QStringLiteral("S1");
    w = frmPlan::request(r);
    EXPECT_EQ(e.rep->statements().size(), 2);
    ASSERT_EQ(w->tvPlan->count(), 1);
    EXPECT_EQ(PlanTree::keyOf(w->tvPlan->node(1)), QStringLiteral("NO_PLAN"));
}

TEST(frmPlan, ExplainRunsOnTheNamedDatabaseAndCleansUp)
{
    Env e;
    e.g.cn().asis = e.asis;
    e.g.g().asisFacts.dbType = QStringLiteral("ORACLE");
    // Raises the repository's depth to 1. It must still be 1 at the end, which shows that the
    // explain's rollback went to the AS-IS connection and not here.
    e.rep->beginTrans();   // another window's work on the repository stays untouched
    e.asis->onPattern("^SELECT ID, PARENT").rows(kCols, {row("0", "0", " SELECT STATEMENT", "SELECT", nullptr, "")});
    PlanRequest r;
    r.runMode = QStringLiteral("EXPLAIN_ASIS");
    // Covers both rewrites made before explaining: INTO :X is dropped and the bind :B1 turns into
    // &b1.
    r.sqlHtml = QStringLiteral("SELECT A INTO :X FROM T WHERE B = :B1");
    auto w = frmPlan::request(r);
    ASSERT_TRUE(w);
    const QStringList sql = e.asis->sqlTexts();
    ASSERT_EQ(sql.size(), 4);
    // The request names no DB user; SCOTT is the User ID asis was opened with. The same statement
    // is expected again at the end, after the plan has been read.
    EXPECT_EQ(sql[0], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=SCOTT"));
    EXPECT_EQ(sql[1], QStringLiteral("EXPLAIN PLAN  SET STATEMENT_ID = '250114-104000'\r\n INTO SYS.PLAN_TABLE$ \r\n"
                                     " FOR SELECT A FROM T WHERE B = &b1"));
    EXPECT_TRUE(sql[2].contains(QStringLiteral("WHERE STATEMENT_ID = ('250114-104000')")));
    EXPECT_EQ(sql[3], QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=SCOTT"));
    // The plan rows are written just to be read back, so one rollback removes them and leaves no
    // open transaction.
    EXPECT_EQ(e.asis->rollbacks(), 1);
    EXPECT_EQ(e.asis->transactionDepth(), 0);
    EXPECT_EQ(e.rep->transactionDepth(), 1);
    EXPECT_TRUE(e.rep->sqlTexts().isEmpty());
    EXPECT_EQ(w->tvPlan->node(1)->background(0).color(), QColor(255, 150, 150));

    // a failing explain: one message, rollback, schema back; a refused PL/SQL block: one message, nothing sent
    e.asis->clearStatements();
    e.asis->onPattern("^EXPLAIN PLAN").error(900, "ORA-00900: invalid SQL statement");
    r.sqlHtml = QStringLiteral("SELEC 1");
    e.trap.texts.clear();
    w = frmPlan::request(r);
    // Comparing the whole list, not the last entry, also proves that the failure is reported once.
    EXPECT_EQ(e.trap.texts, QStringList{QStringLiteral("900-ORA-00900: invalid SQL statement\r\n(Create Explain Plan)")});
    EXPECT_EQ(e.asis->sqlTexts().last(), QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA=SCOTT"));
    EXPECT_EQ(e.asis->transactionDepth(), 0);
    e.asis->clearStatements();
    e.trap.texts.clear();
    r.sqlHtml = QStringLiteral("begin null; end;");
    w = frmPlan::request(r);
    EXPECT_EQ(e.trap.texts, QStringList{QStringLiteral("-- PL/SQL은 Explain plan을 제공하지 않습니다.")});
    EXPECT_TRUE(e.asis->sqlTexts().isEmpty());

    // a DB user that is no plain name never reaches ALTER SESSION
    r.sqlHtml = QStringLiteral("select 1 from dual");
    r.id.dbUser = QStringLiteral("X;DROP");
    e.trap.texts.clear();
    w = frmPlan::request(r);
    EXPECT_TRUE(e.asis->sqlTexts().isEmpty());
    // Checks that one message came, not its wording. The failing EXPLAIN scripted above cannot be
    // its source, since no statement was sent.
    EXPECT_EQ(e.trap.texts.size(), 1);
}

TEST(frmPlan, LoginsAndConnectionChoice)
{
    Env e;
    e.g.cn().asis = e.asis;
    // TO-BE explain without a TO-BE connection: its login, nothing else
    PlanRequest r;
    r.runMode = QStringLiteral("EXPLAIN_TOBE");
    r.sqlHtml = QStringLiteral("select 1 from dual");
    auto w = frmPlan::request(r);
    EXPECT_EQ(e.logins, QStringList{QStringLiteral("TO")});
    // Without a TO-BE connection the explain must not fall back to the repository.
    EXPECT_TRUE(e.rep->statements().isEmpty());
    w->cbSelCn->setCurrentIndex(2);
    // The handler is called by hand after the index is set. Index 0 selects the repository, 2
    // AS-IS and 3 TO-BE; the chosen connection lands in the shared objInfo.
    w->cbSelCn_Click();
    EXPECT_EQ(e.g.cn().objInfo, e.g.cn().asis);
    w->cbSelCn->setCurrentIndex(0);
    w->cbSelCn_Click();
    EXPECT_EQ(e.g.cn().objInfo, e.g.cn().rep);
    // The planSelCn hook takes no window argument, so the current window's number, held in txtID,
    // is stored first. Index 3 then asks for the TO login, as that connection is absent.
    e.g.g().gv_CurPlanIdx = w->txtID->text().toInt();
    w->cbSelCn->setCurrentIndex(3);
    app::hooks().planSelCn();
    EXPECT_EQ(e.logins.last(), QStringLiteral("TO"));
    // run-time items need both targets, AS-IS first
    e.g.cn().asis.reset();
    e.logins.clear();
    plan::mnuRunPlan_Click();
    EXPECT_EQ(e.trap.last(), QStringLiteral("ASIS DB에 대한 연결이 필요합니다."));
    // Both targets are missing by now, yet one login is expected: the check stops at AS-IS.
    EXPECT_EQ(e.logins, QStringList{QStringLiteral("AS")});
    // no repository: the plan view opens its login
    e.g.cn().rep.reset();
    e.logins.clear();
    w->cmdPLAN_Click();
    EXPECT_EQ(e.logins, QStringList{QStringLiteral("R")});
}

TEST(frmPlan, TreeFillsTheWorkingAreaAtTheOpeningSizeAndToolButtonsShowPictures)
{
    test::ScopedGlobals g;
    frmPlan* w = new frmPlan();
    w->show();
    // Lets pending layout and show events run; before that the geometry compared below would not
    // be settled.
    QCoreApplication::processEvents();
    const QWidget* area = w->centralWidget();
    // The tree reaches down to the bottom of the working area and across it
    EXPECT_LE(w->tvPlan->geometry().bottom(), area->height());
    EXPECT_GE(w->tvPlan->geometry().bottom(), area->height() - 20);
    EXPECT_GE(w->tvPlan->geometry().right(), area->width() - 20);
    // The SQL text takes the tree's place
    w->cmdSQLView->click();
    EXPECT_EQ(w->txtPlan->geometry(), w->tvPlan->geometry());
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{w->chkEditSQL, w->cmdSQLFormat, w->cmdSQLView, w->cmdPLAN})
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    // This test has no Env to close its windows, so it deletes the window itself while g still
    // holds the globals.
    delete w;
}

// The repository loader opens the nodes it draws; an opened node with children shows the opened
// picture, a closed one or a leaf the closed one.
TEST(frmPlan, StoredPlanNodesShowTheirOpenedPicture)
{
    Env e;
    auto& cmp = e.g.g().gv_CmpRow;
    cmp.BF_SQL_ID = "S1", cmp.BF_PHV = "77", cmp.BF_DBUSER = "SCOTT", cmp.BF_CNO = 3, cmp.BF_CAPTURE_ID = "CAP1";
    app::hooks().compare.sqlR1Html = [] { return QStringLiteral("SELECT * FROM T"); };
    // Node numbers are not row numbers, because the tree adds nodes of its own: COUNT is the fifth
    // row but node 7.
    e.rep->onPattern("QXM\\$SQL SQL").rows(kCols, {row("0", "0", " SELECT STATEMENT", "SELECT"), row("1", "0", " HASH JOIN", "HASH JOIN"),
                                                    row("2", "1", " TABLE ACCESS FULL SCOTT.T", "TABLE ACCESS"),
                                                    row("3", "1", " SORT ORDER BY", "SORT", "A=1"), row("4", "0", " COUNT", "COUNT")});
    plan::mnuQXMPlan_Click();
    frmPlan* as = e.g.g().gv_PlanForms[1];
    ASSERT_TRUE(as);
    // Nodes 3 and 7 are flagged open although they have no children, so they show g and f, not the
    // opened picture b. Node 4 has a predicate below it but stays closed.
    const struct { int node; const char* text; bool open; const char* picture; } cases[] = {
        {1, "  SQL_ID= S1", true, "b"},   {2, " HASH JOIN", true, "b"}, {3, " TABLE ACCESS FULL", true, "g"},
        {4, " SORT ORDER BY", false, "f"}, {7, " COUNT", true, "f"},
    };
    for (const auto& c : cases) {
        QTreeWidgetItem* n = as->tvPlan->node(c.node);
        ASSERT_TRUE(n) << c.node;
        EXPECT_TRUE(n->text(0).startsWith(QString::fromLatin1(c.text))) << c.node;
        EXPECT_EQ(n->isExpanded(), c.open) << c.node;
        // Equal cache keys mean the same icon data, so this holds only while PlanTree::image()
        // hands out a shared picture for a name instead of building a new one per call.
        EXPECT_EQ(n->icon(0).cacheKey(), PlanTree::image(QString::fromLatin1(c.picture)).cacheKey()) << c.node;
    }
}
