/*
 * Drives the plan window's tree menu: builds windows with hand-made trees, triggers menu actions
 * by name and checks what reaches the clipboard, the registry, the log window or a replaced hook.
 * Env supplies the shared state, namely scoped globals, a trap that answers dialogs, and the
 * windows. Several tests create an older and a newer window and right-click in the older one, so
 * an action that took the latest window would give a different result. The right click has to come
 * before the trigger, because it sets the node and window to act on.
 */
#include "plan/PlanMenu.h"

#include "plan/PlanTree.h"
#include "plan/frmPlan.h"

#include "MessageTrap.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "app/Launcher.h"
#include "app/mdRegistry.h"
#include "repository/frmMenu1.h"
#include "sqltext/frmLOG.h"
#include "plan/Xplan.h"
#include "grid/TextServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// Teardown order matters: the destructor body deletes the windows first, while the trap and the
// globals, which are destroyed after it, still exist.
struct Env {
    test::ScopedGlobals g;
    test::MessageTrap trap;
    QList<frmPlan*> wins;
    Env()
    {
        g.g().gv_KeywordColor = false;
        // The null entry takes index 0, so the first window gets index 1 and the second index 2.
        g.g().gv_PlanForms = {nullptr};
        plan::installPlanMenu();
        // The remembered thresholds outlive a single Env, so they are emptied here to keep one
        // test's values out of the next.
        plan::pntMemory() = {};
    }
    ~Env() { qDeleteAll(wins); }
    // Node 1 gets key 0KEY and no parent; later labels hang directly under it as 1KEY, 2KEY and so
    // on, so node numbers run one ahead of key numbers. entries is indexed by node number, which
    // is why callers put an empty string at 0.
    frmPlan* window(const QStringList& labels, const QStringList& images, const QStringList& entries)
    {
        auto* w = new frmPlan();
        wins << w;
        g.g().gv_PlanForms << w;
        // Taken after the append, so the ID is the window's own index: with the null entry and two
        // windows the size is 3 and the ID 2.
        w->txtID->setText(QString::number(g.g().gv_PlanForms.size() - 1));
        for (int i = 0; i < labels.size(); ++i)
            w->tvPlan->add(i == 0 ? QString() : S("0KEY"), QString::number(i) + S("KEY"), labels[i], images.value(i));
        w->m_NodeText = entries;
        return w;
    }
    void rightClick(frmPlan* w, int node)
    {
        w->tvPlan->setCurrentItem(w->tvPlan->node(node));
        w->prepareTvMenu();
    }
    static void trigger(const char* name) { frmMenu1::instance()->item(S(name))->trigger(); }
    QString reg(const QString& sub, const char* name)
    {
        QString v;
        mdRegistry::f_RegGet(mdRegistry::HKEY_CURRENT_USER, g.g().gv_RegKey + sub, S(name), v);
        return v;
    }
};
} // namespace

TEST(PlanMenu, CopyItemsActOnTheRightClickedTree)
{
    Env e;
    frmPlan* older = e.window({S("  SQL_ID= 7abc"), S("TABLE ACCESS FULL HR.EMP E [PRED.]  (Cost=3)")}, {S("b"), S("g")}, {});
    frmPlan* newer = e.window({S("  SQL_ID= 9zzz x"), S("INDEX RANGE SCAN HR.IX")}, {S("b"), S("i")}, {});
    Q_UNUSED(newer)
    e.rightClick(older, 2);
    Env::trigger("mnuCpObjNm");
    EXPECT_EQ(QApplication::clipboard()->text(), S("HR.EMP"));
    // On the header node the same item yields the SQL ID without its caption instead of an object
    // name.
    e.rightClick(older, 1);
    Env::trigger("mnuCpObjNm");
    EXPECT_EQ(QApplication::clipboard()->text(), S("7abc"));
    // Markers go together with neighbouring blanks: of the three around [PRED.] one survives, of
    // the two around [SQL] none, which joins x and y.
    older->tvPlan->node(2)->setText(0, S("SORT [PRED.]  x [SQL] y"));
    e.rightClick(older, 2);
    Env::trigger("mnuTVCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), S("SORT xy"));
}

TEST(PlanMenu, OnePlanToggle)
{
    Env e;
    QAction* a = frmMenu1::instance()->item(S("mnuOnePlan"));
    ASSERT_TRUE(a->isCheckable());
    const bool start = plan::onePlanOption();
    EXPECT_FALSE(start);
    Env::trigger("mnuOnePlan");
    EXPECT_TRUE(plan::onePlanOption());
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(e.reg(S("\\Option"), "OnePlan"), S("True"));
    Env::trigger("mnuOnePlan");
    EXPECT_FALSE(plan::onePlanOption());
    EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(e.reg(S("\\Option"), "OnePlan"), S("False"));
}

TEST(PlanMenu, PlanAsTextUsesTheClickedWindowsEntries)
{
    Env e;
    // Entry fields are split by @#@; the fifth carries the ID column and the sixth the row
    // figures, so node 2 adds 1 and then 10 and 4 to its output line.
    frmPlan* older = e.window({S("  SQL_ID= a (RunTime)"), S("SORT ORDER BY (Cost=2)")}, {S("b"), S("f")},
                              {QString(), S("q@#@f@#@p@#@id@#@    @#@ "), S("q@#@f@#@p@#@id@#@   1   @#@ 10  4")});
    // This newer window is the decoy: its 99 must not turn up in the text.
    e.window({S("OTHER")}, {S("g")}, {QString(), S("q@#@f@#@p@#@id@#@  99 @#@ 1  1")});
    e.rightClick(older, 2);
    Env::trigger("mnuPlanViewNoCost");
    frmLOG* log = frmLOG::existing();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->txtContent, S("PLAN"));
    // (the colouring pass puts its own note above the text when the parser is missing)
    EXPECT_TRUE(log->txtLog->toPlainText().endsWith(S("\n  id  rows    ms     SQL_ID= a (RunTime)\n   1  10  4   SORT ORDER BY\n")))
        << log->txtLog->toPlainText().toStdString();
    EXPECT_TRUE(log->isVisible());
    // The log window is not in Env's list, so it would outlive the test if it were not deleted
    // here.
    delete log;
}

TEST(PlanMenu, HighlightWorkedExampleAndDefaults)
{
    Env e;
    // Worked against a limit of 50,000 and a degree of 8: node 2 gives 480,000 / 8 = 60,000 and is
    // marked. Node 3 has starts=1 and is not divided, so its 60,000 passes, where 7,500 would not.
    // Node 4 gives 400,000 / 8 = 50,000, which equals the limit and does not exceed it.
    frmPlan* w = e.window({S("  SQL_ID= a time=9,999,999ms "), S("HASH JOIN  (starts=8 rows=1 time=480,000ms )"),
                           S("NESTED LOOPS  (starts=1 rows=1 time=60,000ms )"), S("SORT  (starts=8 rows=1 time=400,000ms )"),
                           S("acc time=999,999ms "), S("VIEW")},
                          {S("b"), S("f"), S("f"), S("f"), S("PP"), S("b")}, {});
    PlanTree& t = *w->tvPlan;
    PlanTree::setBold(t.node(1), true);
    // Nodes 4 to 6 start bold, so the run has to clear their marks and not merely avoid setting
    // them.
    PlanTree::setBold(t.node(4), true);
    PlanTree::setBold(t.node(5), true);
    PlanTree::setBold(t.node(6), true);
    e.rightClick(w, 2);
    Env::trigger("mnuPlanTimePnt");   // the first dialog proposes 50,000/8, accepted as it stands
    EXPECT_TRUE(PlanTree::isBold(t.node(1)));    // header untouched
    EXPECT_TRUE(PlanTree::isBold(t.node(2)));
    EXPECT_TRUE(PlanTree::isBold(t.node(3)));
    EXPECT_FALSE(PlanTree::isBold(t.node(4)));   // exactly 50,000 after the degree
    EXPECT_FALSE(PlanTree::isBold(t.node(5)));   // predicate node
    EXPECT_FALSE(PlanTree::isBold(t.node(6)));   // no time figure
    EXPECT_TRUE(t.isVisible() == w->isVisible());
    EXPECT_EQ(plan::pntMemory().time, S("50000/8"));
    EXPECT_EQ(e.reg(QString(), "PlanTimePnt"), S("50000/8"));

    // "0" clears the marks and keeps the remembered threshold; cancel changes nothing
    e.trap.inputs = {S("0")};
    Env::trigger("mnuPlanTimePntSum");
    EXPECT_FALSE(PlanTree::isBold(t.node(2)));
    EXPECT_EQ(plan::pntMemory().time, S("50000/8"));
    // nullopt answers the dialog with cancel. Node 2 is marked again because the run with 0
    // cleared it, and a cancelled run must leave the mark alone.
    e.trap.inputs = {std::nullopt};
    PlanTree::setBold(t.node(2), true);
    Env::trigger("mnuPlanRowPnt");
    EXPECT_TRUE(PlanTree::isBold(t.node(2)));
    EXPECT_EQ(e.reg(QString(), "PlanRowPnt"), QString());

    // the cr pre-fill stays even when cancelled
    e.trap.inputs = {std::nullopt};
    Env::trigger("mnuPlanCrPnt");
    // Memory and registry differ here: the proposed 100,000 is already remembered, but a cancelled
    // dialog writes nothing to the registry.
    EXPECT_EQ(plan::pntMemory().cr, S("100,000"));
    EXPECT_EQ(e.reg(QString(), "PlanCrPnt"), QString());
}

TEST(PlanMenu, OpenLogFolder)
{
    Env e;
    const QString base = e.g.path(S("my base dir"));
    e.g.g().gv_BaseDir = base;
    QString opened;
    // The hook captures a local by reference, so the former opener is put back before that local
    // goes out of scope.
    const auto prev = app::setPathOpener([&](const QString& p) { opened = p; return true; });
    Env::trigger("mnuOFTV");
    app::setPathOpener(prev);
    EXPECT_EQ(opened, base + S("/Log"));
    EXPECT_TRUE(QFileInfo(opened).isDir());   // made where the logs are written
}

TEST(PlanMenu, XplanUsesTheRightClickedWindowThenRestores)
{
    Env e;
    frmPlan* older = e.window({S("  SQL_ID= a")}, {S("b")}, {});
    frmPlan* newer = e.window({S("  SQL_ID= b")}, {S("b")}, {});
    older->txtsqlid->setText(S("OLD1"));
    older->txtPHV->setText(S("111"));
    older->txtPlan->setPlainText(S("select 1 from dual"));
    older->chkEditSQL->setChecked(true);
    newer->txtsqlid->setText(S("NEW2"));
    e.g.g().gv_CurSqlId = S("CUR");
    e.g.g().gv_CurPhv = S("999");
    // Globals and flags are copied at the moment of the call, since the action puts CUR and 999
    // back afterwards and later checks could not see the temporary values.
    struct Call { frmPlan* w; QString kind, view, text, sqlId, phv; plan::XplanFlags f; };
    QList<Call> calls;
    const auto saved = frmPlan::s_GetDBPlan;
    frmPlan::s_GetDBPlan = [&](frmPlan& w, const QString& kind, const QString& view, const QString& text) {
        calls.append({&w, kind, view, text, app::gv().gv_CurSqlId, app::gv().gv_CurPhv, plan::xplanFlags()});
    };
    e.rightClick(older, 1);
    Env::trigger("mnuXplanOutline");
    // The check box decides the kind of plan: ticked gave EXPLAIN above, cleared gives RUNTIME.
    older->chkEditSQL->setChecked(false);
    Env::trigger("mnuXplanMinAll");
    // Restored ahead of the ASSERT, which leaves the test on failure and would otherwise leave a
    // hook holding a dangling reference to calls.
    frmPlan::s_GetDBPlan = saved;
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].w, older);
    EXPECT_EQ(calls[0].kind, S("EXPLAIN"));
    EXPECT_EQ(calls[0].view, S("XPLAN"));
    EXPECT_EQ(calls[0].text, S("select 1 from dual"));
    EXPECT_EQ(calls[0].sqlId, S("OLD1"));
    EXPECT_EQ(calls[0].phv, S("111"));
    EXPECT_TRUE(!calls[0].f.AllStatsOnly && calls[0].f.LastStats && calls[0].f.OutlineOnly);
    EXPECT_EQ(calls[1].kind, S("RUNTIME"));
    EXPECT_TRUE(calls[1].f.AllStatsOnly && !calls[1].f.LastStats && !calls[1].f.OutlineOnly);
    EXPECT_EQ(e.g.g().gv_CurSqlId, S("CUR"));
    EXPECT_EQ(e.g.g().gv_CurPhv, S("999"));
}

TEST(PlanMenu, FindDialogClicksTheSearchedTreesWindow)
{
    Env e;
    // Entry 2 belongs to node 2; of its text, q, the piece ahead of the first $$$, is what the
    // status panel shows.
    frmPlan* older = e.window({S("  SQL_ID= a"), S("SORT")}, {S("b"), S("f")}, {QString(), QString(), S("q$$$s$$$a@#@f")});
    e.window({S("X")}, {S("g")}, {});
    e.g.g().gv_CurPlanTree = older->tvPlan;
    older->tvPlan->setCurrentItem(older->tvPlan->node(2));
    grid::textServices().tvPlanClick();
    EXPECT_EQ(older->sbPlan->panelText(1), S("[2:1] q"));
}
