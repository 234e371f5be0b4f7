/*
 * Tests how the plan window reacts to mouse and keys: clicks that fill the status panel and the
 * node popup, double-clicks that fold a node or open its object, the right-button menu, and the
 * shortcuts of the SQL text box. Many tests set the current item and the hit flag and call the
 * handler directly; later ones send real events through the tree's viewport or the text box.
 * Lookups go to scripted connections, so a test can tell which database was asked. The popup is a
 * single shared instance and often closes through a deferred delete, which is why the tests flush
 * those events before looking for it.
 */
#include "plan/frmPlan.h"

#include "plan/PlanKeyAct.h"
#include "plan/PlanTree.h"
#include "plan/frmShow.h"

#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "grid/FlexGrid.h"
#include "objinfo/frmObjInfo.h"
#include "objinfo/frmSegOwner.h"
#include "plan/PlanMenu.h"
#include "repository/frmMenu1.h"
#include "sqltext/TextServices.h"
#include "sqltext/mdSQL.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// Shows a plan window as slot 1 of the program's plan forms. The database type goes into both the
// repository facts and the current facts, so menu rules that depend on it see one value.
struct Env {
    test::ScopedGlobals g;
    test::MessageTrap trap;
    std::shared_ptr<test::ScriptedConnection> rep = std::make_shared<test::ScriptedConnection>();
    frmPlan* w = nullptr;
    Env(const char* dbType = "ORACLE")
    {
        rep->open(S("Provider=X;User ID=QXM;Password=****;"));
        g.cn().rep = rep;
        g.g().gv_RepOwner = S("QXM");
        g.g().repFacts.dbType = S(dbType);
        g.g().cur.dbType = S(dbType);
        g.g().gv_KeywordColor = false;
        w = new frmPlan();
        w->txtID->setText(S("1"));
        g.g().gv_PlanForms = {nullptr, w};
        g.g().gv_PlanFormCnt = 1;
        w->show();
    }
    ~Env()
    {
        // The popup goes first, then its window, then whatever waits for a deferred delete, so the
        // next test does not start with an old popup instance.
        frmShow::unload();
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A table operation with an access holder and its text child, and a filter node
    void smallTree()
    {
        PlanTree& t = *w->tvPlan;
        // Nodes are numbered from 1 in the order added: 1 is the root, 2 the table access, 3 and 4
        // its two detail nodes, 5 the sort and 6 the view below it. The tests use these numbers.
        t.add(QString(), S("0KEY1"), S("  SQL_ID= abc"), S("b"));
        t.add(S("0KEY1"), S("1KEY1"), S("TABLE ACCESS FULL HR.EMP"), S("g"));
        t.add(S("1KEY1"), S("KEY_Other11_1"), S("ID=1"), S("PP"));
        t.add(S("1KEY1"), S("KEY_Other31_1"), S("NAME='X'"), S("PF"));
        t.add(S("0KEY1"), S("2KEY1"), S("SORT ORDER BY"), S("f"));
        t.add(S("2KEY1"), S("3KEY1"), S("VIEW"), S("b"));
        t.expandAll();
        // Stored text of a node: the part before the run of dollar signs is the heading, and the
        // fields after it are separated by @#@.
        const QString e2 = S("SEL$1 / E@SEL$1$$$$$$\"ID\"=1@#@\"NAME\"='X'@#@\"ID\"[NUMBER,22]@#@   1@#@");
        // Indexed by node number, so entry 0 is unused and only nodes 3 and 4 have text to show.
        w->m_NodeText = QStringList{QString(), QString(), QString(), e2, e2, QString(), QString(), QString()};
    }
    // With hit set to false the current item stays on the node while the click counts as having
    // missed it, as happens on the empty part of the tree.
    void click(int index, bool hit = true)
    {
        w->tvPlan->setCurrentItem(w->tvPlan->node(index));
        w->m_HitNode = hit;
        w->tvPlan_Click();
    }
};

// For handlers called directly. They return true when they have dealt with the key, and false when
// it is left to the text box.
QKeyEvent key(int k, Qt::KeyboardModifiers m) { return QKeyEvent(QEvent::KeyPress, k, m); }
} // namespace

TEST(PlanEvents, ClickPanelsAndNodePopup)
{
    Env e;
    e.smallTree();
    e.click(3);
    // The panel shows the node number and the heading of the stored text. Nothing follows the
    // colon here, while the operation node below shows the 1 that leads its key.
    EXPECT_EQ(e.w->sbPlan->panelText(1), S("[3:] SEL$1 / E@SEL$1"));
    frmShow* s = frmShow::instance();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->planWindow(), e.w);
    EXPECT_TRUE(s->txtShow->toPlainText().contains(S("[ SEL$1 / E@SEL$1 ]"))) << s->txtShow->toPlainText().toStdString();
    // The stored field "ID"[NUMBER,22] appears without its quotes and with a gap between name and
    // type.
    EXPECT_TRUE(s->txtShow->toPlainText().contains(S("ID  [NUMBER,22]")));
    EXPECT_FALSE(s->txtShow->toPlainText().contains(QLatin1Char('"'))) << s->txtShow->toPlainText().toStdString();

    // an operation node without stored text closes the popup
    e.click(2);
    EXPECT_EQ(e.w->sbPlan->panelText(1), S("[2:1] 1KEY1"));
    // The popup closes through a deferred delete, so instance() turns null only after this flush.
    // The click that misses, further down, just hides it and keeps the instance.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmShow::instance());

    // a click off the nodes hides it
    e.click(3);
    ASSERT_TRUE(frmShow::instance());
    e.click(3, false);
    EXPECT_FALSE(frmShow::instance()->isVisible());
}

TEST(PlanEvents, PopupWidthToggleAndEsc)
{
    Env e;
    e.smallTree();
    e.click(4);
    frmShow* s = frmShow::instance();
    ASSERT_TRUE(s && s->isVisible());
    EXPECT_EQ(s->cmdExpand->text(), S(">"));
    s->cmdExpand->click();
    EXPECT_EQ(s->cmdExpand->text(), S("<"));
    // Widths are set in twips but end up in whole pixels, hence the tolerance. The text box is 240
    // twips narrower than the popup.
    EXPECT_NEAR(s->widthTwips(), 13170, 20);
    EXPECT_NEAR(s->txtShow->width(), grid::twipsToPx(13170 - 240), 2);
    s->cmdExpand->click();
    EXPECT_EQ(s->cmdExpand->text(), S(">"));
    EXPECT_NEAR(s->widthTwips(), 7245, 20);
    // a small popup leaves the text box as it was
    const QSize before = s->txtShow->size();
    s->resize(grid::twipsToPx(3000), grid::twipsToPx(2000));
    EXPECT_EQ(s->txtShow->size(), before);

    // Sent to the text box, because that is where the focus is while reading; the popup has to
    // catch the key from there.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(s->txtShow, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmShow::instance());
    // Esc closes the popup and leaves the plan window open.
    EXPECT_TRUE(e.w->isVisible());
}

TEST(PlanEvents, PopupClosesWithItsPlanWindow)
{
    Env e;
    e.smallTree();
    e.click(3);
    ASSERT_TRUE(frmShow::instance());
    delete e.w;
    // Env would otherwise delete the window a second time. No events are flushed after the delete,
    // so the popup has to go together with its window.
    e.w = nullptr;
    EXPECT_FALSE(frmShow::instance());
}

TEST(PlanEvents, DoubleClickTogglesAndSwapsPictures)
{
    Env e;
    e.smallTree();
    // Node 5 has a child and starts expanded. It gets picture "b" here because that goes with the
    // open state, and "f" with the closed one.
    QTreeWidgetItem* sort = e.w->tvPlan->node(5);
    PlanTree::setImage(sort, S("b"));
    e.w->tvPlan->setCurrentItem(sort);
    e.w->m_HitNode = true;
    e.w->tvPlan_DblClick();
    EXPECT_FALSE(sort->isExpanded());
    EXPECT_EQ(PlanTree::imageOf(sort), S("f"));
    // The handler also makes this tree the current one for the program.
    EXPECT_EQ(e.g.g().gv_CurPlanTree.data(), e.w->tvPlan);
    e.w->tvPlan_DblClick();
    EXPECT_TRUE(sort->isExpanded());
    EXPECT_EQ(PlanTree::imageOf(sort), S("b"));
    // The tree must be usable again after the handler returns.
    EXPECT_TRUE(e.w->tvPlan->isEnabled());
    // a mouse-down that missed every node: nothing
    e.w->m_HitNode = false;
    e.w->tvPlan_DblClick();
    EXPECT_TRUE(sort->isExpanded());
}

TEST(PlanEvents, RightButtonEnablesItems)
{
    // seg is the expected state of the items that need a named object, and ora that of the items
    // offered for Oracle alone. Node 2 names HR.EMP and node 3 names no object, so the two rules
    // are tested apart.
    struct Case { const char* db; int node; bool seg; bool ora; };
    const Case cases[] = {{"ORACLE", 2, true, true}, {"TIBERO", 3, false, false}, {"ORACLE", 3, false, true}};
    for (const Case& c : cases) {
        Env e(c.db);
        e.smallTree();
        e.w->tvPlan->setCurrentItem(e.w->tvPlan->node(c.node));
        e.w->prepareTvMenu();
        auto* m = frmMenu1::instance();
        // The window's slot in gv_PlanForms, set together with the tree so that a menu item knows
        // which window it acts for.
        EXPECT_EQ(e.g.g().gv_CurPlanIdx, 1);
        EXPECT_EQ(e.g.g().gv_CurPlanTree.data(), e.w->tvPlan);
        for (const char* n : {"mnuSegBCHR", "mnuShowTabCmt", "mnuPlanScriptView"}) EXPECT_EQ(m->item(S(n))->isEnabled(), c.seg) << n << c.db;
        for (const char* n : {"mnuPlanPrPnt", "mnuXplanMaxAll", "mnuXplanMax", "mnuXplanOutline"})
            EXPECT_EQ(m->item(S(n))->isEnabled(), c.ora) << n << c.db;
        // This item depends on neither rule and stays enabled in all three cases.
        EXPECT_TRUE(m->item(S("mnuXplanMin"))->isEnabled());
    }
}

TEST(PlanEvents, SqlTextKeys)
{
    Env e;
    e.w->txtPlan->setPlainText(S("select"));
    e.w->txtPlan->setReadOnly(true);
    auto tab = key(Qt::Key_Tab, Qt::NoModifier);
    // In a read-only box Tab is left to the box and the text stays as it is.
    EXPECT_FALSE(e.w->txtPlan_KeyDown(&tab));
    e.w->txtPlan->setReadOnly(false);
    QTextCursor c = e.w->txtPlan->textCursor();
    // Position 6 is the end of "select". Tab then puts in blanks, not a tab character.
    c.setPosition(6);
    e.w->txtPlan->setTextCursor(c);
    EXPECT_TRUE(e.w->txtPlan_KeyDown(&tab));
    EXPECT_EQ(e.w->txtPlan->toPlainText(), S("select     "));
    auto ctrlA = key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(e.w->txtPlan_KeyDown(&ctrlA));
    EXPECT_EQ(e.w->txtPlan->textCursor().selectedText(), S("select     "));
    // With Shift added this is no longer the Alt+C lookup, and Ctrl+C stays the ordinary copy.
    // Neither may send a statement, which is checked below.
    auto altShiftC = key(Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(e.w->txtPlan_KeyDown(&altShiftC));
    auto ctrlC = key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(e.w->txtPlan_KeyDown(&ctrlC));
    EXPECT_TRUE(e.rep->statements().isEmpty());

    // Alt+D at the end of the text looks up the whole last word, on the window's database
    e.w->txtPlan->setPlainText(S("select * from hr.emp"));
    c = e.w->txtPlan->textCursor();
    c.movePosition(QTextCursor::End);
    e.w->txtPlan->setTextCursor(c);
    e.rep->on(S("SELECT COMMENTS FROM DBA_TAB_COMMENTS WHERE OWNER = ? AND TABLE_NAME = ? AND ROWNUM = 1"))
        .rows({S("COMMENTS")}, {{S("사원 테이블")}});
    auto altD = key(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(e.w->txtPlan_KeyDown(&altD));
    ASSERT_EQ(e.rep->statements().size(), 1);
    // The word hr.emp is split at the dot and put in upper case before it is bound.
    EXPECT_EQ(e.rep->statements()[0].params.value(0).value.toString(), S("HR"));
    EXPECT_EQ(e.rep->statements()[0].params.value(1).value.toString(), S("EMP"));
    EXPECT_EQ(e.trap.texts.value(0), S("사원 테이블\r\n\r\n(클립보드 복사됨)"));
    // The copied text is the bare comment, without the note that the message adds.
    EXPECT_EQ(QApplication::clipboard()->text(), S("사원 테이블"));
}

TEST(PlanKeyAct, Flows)
{
    test::ScopedGlobals g;
    test::MessageTrap trap;
    auto cn = std::make_shared<test::ScriptedConnection>();
    cn->open(S("X"));
    // Key actions take the database as an argument, so this test needs no plan window.
    db::DbRef d{S("AS"), cn, {}};

    // Z: three comments numbered on the clipboard; the owner of a dotted word plays no part
    cn->onPattern(S("^SELECT DISTINCT OWNER\\|\\|'\\.'\\|\\|TABLE_NAME")).once()
        .rows({S("CMT"), S("L"), S("OWNER"), S("TABLE_NAME")},
              {{S("A.T1 ( DEPT_ID ) :: x"), S("4"), S("A"), S("T1")}, {S("B.T2 ( DEPT_ID ) :: y"), S("4"), S("B"), S("T2")},
               {S("C.T3 ( DEPT_ID ) :: z"), S("4"), S("C"), S("T3")}});
    mdProc::s_PlanKeyAct(S("HR.DEPT_ID"), S("Z"), d);
    const QString list = S("1.A.T1 ( DEPT_ID ) :: x\r\n2.B.T2 ( DEPT_ID ) :: y\r\n3.C.T3 ( DEPT_ID ) :: z\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(), list);
    // texts grows through the whole test, and the index goes up by one per message: 0 here, 4 at
    // the last check. An extra message anywhere would shift the later checks.
    EXPECT_EQ(trap.texts.value(0), S("[ All Column Comments ] - (클립보드 복사됨)\r\n\r\n") + list + S("\r\n"));
    EXPECT_EQ(cn->statements().last().params.value(0).value.toString(), S("DEPT_ID"));

    // Z with no rows, D with a blank comment, a quote in the word goes in bound
    cn->onPattern(S("^SELECT DISTINCT OWNER\\|\\|")).rows({S("CMT")}, {});
    mdProc::s_PlanKeyAct(S("O'X"), S("Z"), d);
    EXPECT_EQ(trap.texts.value(1), S("(no output)"));
    // The quote is neither doubled nor removed, because the word is bound and not written into the
    // statement.
    EXPECT_EQ(cn->statements().last().params.value(0).value.toString(), S("O'X"));
    cn->onPattern(S("^SELECT COMMENTS")).rows({S("COMMENTS")}, {{S(" ")}});
    mdProc::s_PlanKeyAct(S("a.b"), S("D"), d);
    // A comment made of a blank counts as no comment.
    EXPECT_EQ(trap.texts.value(2), S("(없음)"));

    // D on an undotted name: the owner lookup; none found stops with its message
    cn->onPattern(S("^SELECT DISTINCT OWNER FROM DBA_TAB_COMMENTS")).rows({S("OWNER")}, {});
    // Cleared so that the count below covers this action alone: the owner lookup runs, and without
    // an owner no second query follows.
    cn->clearStatements();
    mdProc::s_PlanKeyAct(S("emp"), S("D"), d);
    EXPECT_EQ(trap.texts.value(3), S("해당하는 대상오브젝트가 없습니다."));
    EXPECT_EQ(cn->statements().size(), 1);

    // C: no segment
    cn->onPattern(S("^SELECT SEGMENT_TYPE")).rows({S("SEGMENT_TYPE")}, {});
    mdProc::s_PlanKeyAct(S("hr.emp"), S("C"), d);
    EXPECT_EQ(trap.texts.value(4), S("HR.EMP 세그먼트가 존재하지 않습니다."));
    // an empty word does nothing
    cn->clearStatements();
    // Blanks and the comma are stripped from the word, which leaves nothing to look up.
    mdProc::s_PlanKeyAct(S(" , "), S("D"), d);
    EXPECT_TRUE(cn->statements().isEmpty());
}

TEST(PlanEvents, FormatAndPasteKeys)
{
    Env e;
    const QString sql = S("select a,b from t where x=1");
    e.w->txtPlan->setPlainText(sql);
    // The shortcut follows the state of the format button: while that is disabled, the key does
    // nothing and the text stays.
    e.w->cmdSQLFormat->setEnabled(false);
    auto fmt = key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(e.w->txtPlan_KeyDown(&fmt));
    EXPECT_EQ(e.w->txtPlan->toPlainText(), sql);
    e.w->cmdSQLFormat->setEnabled(true);
    EXPECT_TRUE(e.w->txtPlan_KeyDown(&fmt));
    QString expected = mdSQL::f_SQLFormat(sql);
    // A text box changes line ends when it takes in text, so the expected text goes through one as
    // well before the two are compared.
    QTextEdit same;
    same.setPlainText(expected);
    EXPECT_EQ(e.w->txtPlan->toPlainText(), same.toPlainText());
    EXPECT_EQ(e.w->txtPlan->textCursor().position(), 0);

    // Ctrl+V in edit mode over blanks: the pasted text comes in black
    e.w->chkEditSQL->setChecked(true);
    // Red blanks leave the box with red as its typing colour, which the pasted text would take
    // over.
    e.w->txtPlan->setHtml(S("<span style=\"color:#ff0000\">  </span>"));
    auto paste = key(Qt::Key_V, Qt::ControlModifier);
    // The handler returns false because it just resets the colour; the paste itself is left to the
    // text box.
    EXPECT_FALSE(e.w->txtPlan_KeyDown(&paste));
    EXPECT_EQ(e.w->txtPlan->textColor(), QColor(Qt::black));
}

namespace {
// Clicks item in menu as soon as the menu is on screen (its exec runs its own loop)
QTimer* clickWhenShown(QMenu* menu, QAction* item, bool* shown)
{
    // Must be started before the right click, since that call does not return until the menu has
    // closed. The timer belongs to the menu, but the caller deletes it sooner.
    auto* t = new QTimer(menu);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, menu, [=] {
        if (!menu->isVisible()) return;
        // Stopped before the click, so that a tick during the click cannot click again.
        t->stop();
        *shown = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    t->start();
    return t;
}

// Centre of a node in viewport coordinates. The tree has to be shown and laid out, with the node's
// parents open, or the rectangle is of no use.
QPoint at(frmPlan* w, int index) { return w->tvPlan->visualItemRect(w->tvPlan->node(index)).center(); }

// The text box and the tree take turns in the window. The events are processed so that the layout
// is done before positions are asked for.
void showTree(frmPlan* w)
{
    w->txtPlan->hide();
    w->tvPlan->show();
    QCoreApplication::processEvents();
}

// Copies the hooks and text services when created and puts them back in its destructor, so they
// are restored even when an ASSERT leaves the test early.
struct HooksKept {
    app::Hooks hooks = app::hooks();
    sqltext::Services services = sqltext::services();
    ~HooksKept()
    {
        app::hooks() = hooks;
        sqltext::services() = services;
    }
};
} // namespace

// The viewport's own mouse events: click, the popup of the right button and a double-click
TEST(PlanEvents, RealMouseOnTheTree)
{
    Env e;
    e.smallTree();
    // Needed here because a menu item is really clicked, while the enabling test above just reads
    // the item states.
    plan::installPlanMenu();
    showTree(e.w);
    QWidget* vp = e.w->tvPlan->viewport();

    QTest::mouseClick(vp, Qt::LeftButton, {}, at(e.w, 3));
    QCoreApplication::processEvents();
    // Set by the mouse press itself; the tests above had to set it by hand.
    EXPECT_TRUE(e.w->m_HitNode);
    EXPECT_EQ(e.w->tvPlan->currentItem(), e.w->tvPlan->node(3));
    EXPECT_EQ(e.w->sbPlan->panelText(1), S("[3:] SEL$1 / E@SEL$1"));
    ASSERT_TRUE(frmShow::instance());
    EXPECT_TRUE(frmShow::instance()->isVisible());

    // right button on the table node: the popup opens for it and its item acts on it
    auto* m = frmMenu1::instance();
    bool shown = false;
    QTimer* driver = clickWhenShown(m->mnuTV, m->item(S("mnuCpObjNm")), &shown);
    QApplication::clipboard()->clear();
    QTest::mouseClick(vp, Qt::RightButton, {}, at(e.w, 2));
    QCoreApplication::processEvents();
    // Deleted whether or not it has fired, so it cannot click in a later popup.
    delete driver;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(m->mnuTV->isVisible());
    EXPECT_EQ(e.g.g().gv_CurPlanTree.data(), e.w->tvPlan);
    EXPECT_TRUE(m->item(S("mnuSegBCHR"))->isEnabled());
    // The object name alone is copied, without the operation text in front of it.
    EXPECT_EQ(QApplication::clipboard()->text(), S("HR.EMP"));

    // a double-click on an operation without an object folds it
    QTreeWidgetItem* sort = e.w->tvPlan->node(5);
    ASSERT_TRUE(sort->isExpanded());
    // A single click goes first, as with a real mouse, so the node is already current when the
    // double-click arrives.
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(e.w, 5));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at(e.w, 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(sort->isExpanded());
    EXPECT_EQ(PlanTree::imageOf(sort), S("f"));
    EXPECT_TRUE(e.w->tvPlan->isEnabled());
    EXPECT_TRUE(e.trap.texts.isEmpty()) << e.trap.last().toStdString();
}

// A QXM_TOBE window looks its objects up on the TO-BE database with that login's facts
TEST(PlanEvents, DoubleClickOnAnObjectOpensItOnTheWindowsDatabase)
{
    Env e;
    HooksKept kept;
    auto asis = std::make_shared<test::ScriptedConnection>();
    auto tobe = std::make_shared<test::ScriptedConnection>();
    e.g.cn().asis = asis;
    e.g.cn().tobe = tobe;
    // The last login and the current facts both point at the other database, version 11. A lookup
    // that fell back on either would show in asis or in the version checked below.
    e.g.cn().lastLogin = asis;
    e.g.g().asisFacts.dbType = S("ORACLE");
    e.g.g().asisFacts.majorVer = S("11");
    e.g.g().tobeFacts.dbType = S("ORACLE");
    e.g.g().tobeFacts.majorVer = S("19");
    e.g.g().cur = e.g.g().asisFacts;
    tobe->on(S("SELECT PARTITIONED, OWNER, TABLE_NAME FROM DBA_TABLES WHERE OWNER =? AND TABLE_NAME =?"))
        .rows({S("PARTITIONED"), S("OWNER"), S("TABLE_NAME")}, {{S("NO"), S("HR"), S("EMP")}});
    // The run mode shown in this label decides which database the window works on.
    e.w->lblRunMode->setText(S("QXM_TOBE"));
    e.smallTree();
    showTree(e.w);

    QWidget* vp = e.w->tvPlan->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, at(e.w, 2));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at(e.w, 2));
    QCoreApplication::processEvents();

    EXPECT_TRUE(asis->statements().isEmpty());
    EXPECT_TRUE(e.rep->statements().isEmpty());
    ASSERT_FALSE(tobe->statements().isEmpty());
    EXPECT_EQ(tobe->statements()[0].params.value(0).value.toString(), S("HR"));
    EXPECT_EQ(tobe->statements()[0].params.value(1).value.toString(), S("EMP"));
    ASSERT_FALSE(e.g.g().gv_ObjForms.isEmpty());
    frmObjInfo* o = e.g.g().gv_ObjForms.last().data();
    ASSERT_TRUE(o);
    // The object window carries the role, connection and facts it was opened with, and the facts
    // are those of version 19.
    EXPECT_EQ(o->db.role, S("TO"));
    EXPECT_EQ(o->db.facts.majorVer, S("19"));
    EXPECT_EQ(o->txtNAME->text(), S("EMP"));
    // nothing program-wide was swapped
    EXPECT_EQ(e.g.g().cur.majorVer, S("11"));
    EXPECT_EQ(e.g.g().gv_CurPlanTree.data(), e.w->tvPlan);
    EXPECT_TRUE(e.w->tvPlan->isEnabled());
}

TEST(PlanEvents, FormatSelectionAndFindKeys)
{
    Env e;
    HooksKept kept;
    const QString first = S("select 1 from dual\n");
    const QString second = S("select a,b from t where x=1");
    e.w->txtPlan->setPlainText(first + second + S("\n-- end"));
    QTextCursor c = e.w->txtPlan->textCursor();
    // Anchor at the start of the second statement, then the cursor to its end: the selection
    // leaves out the line before and the comment after.
    c.setPosition(int(first.size()));
    c.setPosition(int(first.size() + second.size()), QTextCursor::KeepAnchor);
    e.w->txtPlan->setTextCursor(c);
    QTest::keyClick(e.w->txtPlan, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTextEdit same;
    same.setPlainText(first + mdSQL::f_SQLFormat(second) + S("\n-- end"));
    EXPECT_EQ(e.w->txtPlan->toPlainText(), same.toPlainText());
    // Makes sure the formatter does change this text; otherwise the comparison above would also
    // pass if the key did nothing.
    EXPECT_NE(mdSQL::f_SQLFormat(second), second);
    // The cursor returns to where the selection began, while formatting the whole text puts it at
    // 0.
    EXPECT_EQ(e.w->txtPlan->textCursor().position(), int(first.size()));
    EXPECT_FALSE(e.w->txtPlan->textCursor().hasSelection());

    // Ctrl+F: the find dialog over this text box, owned by the compare window
    QWidget compare;
    app::hooks().compare.ownerWindow = [&compare] { return &compare; };
    QStringList modes;
    QWidget* owner = nullptr;
    // Stands in for the find dialog and records what it is asked for, so no window opens.
    sqltext::services().showFind = [&](const QString& mode, QWidget* o) {
        modes << mode;
        owner = o;
    };
    const QString before = e.w->txtPlan->toPlainText();
    QTest::keyClick(e.w->txtPlan, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(modes, QStringList{S("RICHTEXT")});
    EXPECT_EQ(owner, &compare);
    EXPECT_EQ(e.g.g().gv_CurRichText.data(), e.w->txtPlan);
    // Without Shift the key must not format the text.
    EXPECT_EQ(e.w->txtPlan->toPlainText(), before);
}

// Alt+C on an undotted name of two owners: the chooser, then the partition segment's window
TEST(PlanKeyAct, ChooserAndPartitionSegment)
{
    Env e;
    HooksKept kept;
    // An empty hook, so that no login window can open during the test.
    app::hooks().openLogin = [](const QString&, QWidget*) {};
    e.rep->on(S("SELECT DISTINCT OWNER FROM DBA_SEGMENTS WHERE SEGMENT_NAME = ?")).rows({S("OWNER")}, {{S("SALES")}, {S("HR")}});
    e.rep->on(S("SELECT SEGMENT_TYPE FROM DBA_SEGMENTS WHERE OWNER = ? AND SEGMENT_NAME = ? AND ROWNUM = 1"))
        .rows({S("SEGMENT_TYPE")}, {{S("TABLE PARTITION")}});
    e.w->txtPlan->setPlainText(S("select * from emp where 1=1"));
    QTextCursor c = e.w->txtPlan->textCursor();
    // Position 15 lies between the e and the m of "emp", which starts at 14. Nothing is selected,
    // so the word around the cursor has to be found.
    c.setPosition(15);
    e.w->txtPlan->setTextCursor(c);
    QStringList offered;
    // Queued before the key press, because the chooser runs its own event loop and the key call
    // does not return until it closes. The lambda runs inside that loop, reads the list and picks
    // the second owner.
    QTimer::singleShot(0, [&] {
        frmSegOwner* p = frmSegOwner::existing();
        ASSERT_TRUE(p);
        for (int i = 0; i < p->lstSegOwner->count(); ++i) offered << p->lstSegOwner->item(i)->text();
        p->lstSegOwner->item(1)->setSelected(true);
        p->cmdSegOwner->click();
    });
    QTest::keyClick(e.w->txtPlan, Qt::Key_C, Qt::AltModifier);
    // The query answered SALES, HR; the chooser lists them sorted, so item 1 is SALES.
    EXPECT_EQ(offered, (QStringList{S("HR"), S("SALES")}));
    const auto& sent = e.rep->statements();
    // First the owner lookup by name, then the segment type for the chosen owner, then what the
    // object window asks for itself.
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent[0].params.value(0).value.toString(), S("EMP"));
    EXPECT_EQ(sent[1].params.value(0).value.toString(), S("SALES"));
    EXPECT_EQ(sent[1].params.value(1).value.toString(), S("EMP"));
    // GetObj "REMOTE" got SALES:EMP:PART_TABLE; the object is not there, so its message names it
    EXPECT_EQ(e.trap.last(), S("\"SALES.EMP (PART_TABLE)\" 에 대한 정보가 없습니다."));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The user's own opening and closing (branch sign, keys) swaps the pictures and selects the node; the
// program's opening of the whole tree does neither.
TEST(PlanEvents, UserExpandAndCollapseOnlyForTheUsersOwnActions)
{
    Env e;
    e.smallTree();
    showTree(e.w);
    PlanTree& t = *e.w->tvPlan;
    QWidget* vp = t.viewport();
    QTreeWidgetItem* sort = t.node(5);
    // Picture and state are set to closed, so a change made by expandAll would be visible.
    PlanTree::setImage(sort, S("f"));
    sort->setExpanded(false);
    t.setCurrentItem(t.node(2));

    // the program opens everything: pictures and selection stay
    t.expandAll();
    EXPECT_TRUE(sort->isExpanded());
    EXPECT_EQ(PlanTree::imageOf(sort), S("f"));
    EXPECT_EQ(t.currentItem(), t.node(2));
    // Closing it from code has to leave the selection alone, just as opening did.
    sort->setExpanded(false);
    EXPECT_EQ(t.currentItem(), t.node(2));

    // a click on the node's branch sign opens it
    const QRect r = t.visualItemRect(sort);
    // The branch sign is drawn in the indentation to the left of the item's rectangle, so half an
    // indentation back from its edge hits the middle of it.
    const QPoint branch(r.left() - t.indentation() / 2, r.center().y());
    QTest::mouseClick(vp, Qt::LeftButton, {}, branch);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sort->isExpanded());
    EXPECT_EQ(PlanTree::imageOf(sort), S("b"));
    // The click on the sign is not on the item itself, yet the node has to become the current one,
    // since the keys below act on it.
    EXPECT_EQ(t.currentItem(), sort);

    // the Left key closes it, the Right key opens it again
    t.setFocus();
    QTest::keyClick(&t, Qt::Key_Left);
    EXPECT_FALSE(sort->isExpanded());
    EXPECT_EQ(PlanTree::imageOf(sort), S("f"));
    QTest::keyClick(&t, Qt::Key_Right);
    EXPECT_TRUE(sort->isExpanded());
    EXPECT_EQ(PlanTree::imageOf(sort), S("b"));
    EXPECT_EQ(t.currentItem(), sort);
}
