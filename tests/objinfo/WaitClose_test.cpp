// The object window closed, or its owner closed, while one of its handlers waits for a window it opened
#include "objinfo/frmObjInfo.h"
#include "objinfo/mdObjInfo.h"

#include "app/Hooks.h"
#include "app/WaitHold.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/frmGrid.h"
#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using Cn = std::shared_ptr<test::ScriptedConnection>;

// Global state for one run, with two scripted connections: fill serves the object information
// queries and last serves the small lookups on the last login. The hooks are copied before a test
// can change them.
struct Env {
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    app::Hooks saved = app::hooks();
    Cn fill = std::make_shared<test::ScriptedConnection>();
    Cn last = std::make_shared<test::ScriptedConnection>();
    Env()
    {
        sg.cn().objInfo = fill;
        sg.cn().lastLogin = last;
        sg.g().gv_DBType = QStringLiteral("ORACLE");
        sg.g().cur.majorVer = QStringLiteral("11");
        sg.g().cur.dbType = QStringLiteral("ORACLE");
        sg.g().cur.dbid = QStringLiteral("4242");
        sg.g().cur.instNo = QStringLiteral("1");
    }
    // The body runs before the members are destroyed, so the windows go while the connections and
    // globals they point to still exist.
    ~Env()
    {
        // Windows closed during the test may still be waiting for their deferred deletion. Running
        // it first empties their guarded pointers, and the loops below skip them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& w : std::as_const(sg.g().gv_ObjForms))
            if (w) delete w.data();
        for (const auto& w : std::as_const(sg.g().gv_GridForms))
            if (w) delete w.data();
        app::hooks() = saved;
    }
};

// The first row sets the number of columns and becomes the heading row of the grid. With no rows
// at all, value(0) is an empty list and the grid gets no columns.
void setCells(grid::FlexGrid* g, const QList<QStringList>& rows)
{
    g->setRows(int(rows.size()));
    g->setCols(int(rows.value(0).size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g->setTextMatrix(r, c, rows[r][c]);
}

void clickAtCentre(QWidget* c)
{
    // A failed ASSERT leaves this helper but not the test. The click is then missing, and the
    // caller notices that its handler never ran.
    ASSERT_TRUE(c->isVisible()) << qPrintable(c->objectName());
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
}

// A double-click where the user sees the text in the grid: press, release, the double-click, release on
// the view's viewport (the view reports a double-click only on the cell the press went to)
void doubleClickText(grid::FlexView* v, const QString& text)
{
    // Redraw may be off and the layout may be pending. Cell rectangles are valid only after the
    // grid has been refreshed and its events have been handled.
    v->grid()->setRedraw(true);
    v->grid()->refresh();
    QCoreApplication::processEvents();
    QAbstractItemModel* m = v->model();
    // Cells are compared without their padding, as names may carry trailing blanks. The first
    // match in row order is used.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString().trimmed() == text) {
                const QPoint p = v->visualRect(m->index(r, c)).center();
                QWidget* vp = v->viewport();
                QTest::mousePress(vp, Qt::LeftButton, {}, p);
                QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
                QTest::mouseDClick(vp, Qt::LeftButton, {}, p);
                QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
                return;
            }
    // Without this a missing cell would look like a handler that did nothing.
    ADD_FAILURE() << "no cell shows " << qPrintable(text);
}

// One waiting handler of the object window: what the window shows, then the user's action.
struct Handler {
    const char* name;
    const char* kind;   // the window's object kind
    // May be empty when the handler needs no more than the owner and name boxes; the test checks
    // that before calling it.
    std::function<void(Env&, frmObjInfo*)> setUp;
    // Returns only when the handler has returned, so its wait, and the closing within that wait,
    // happen inside this call.
    std::function<void(frmObjInfo*)> start;
};

// Cases refer to these entries by position and take their test names from the first field, so the
// names must stay distinct once punctuation and blanks are removed.
QList<Handler> handlers()
{
    // Row names end in two blanks, the same form in which the fill writes them, because the
    // handlers look facts up by name in this grid.
    auto tableFacts = [](frmObjInfo* w) {
        setCells(w->fgObjInfo->grid(), {{"", "", "", "", ""},
                                        {"1", "OWNER  ", "SCOTT", "", ""},
                                        {"2", "TABLE_NAME  ", "SALES", "", ""},
                                        {"3", "INDEX_TYPE  ", "NORMAL", "", ""}});
    };
    return {
        {"index double-click", "TABLE",
         [](Env& e, frmObjInfo* w) {
             // This lookup runs on the last login and does not set off the closing, which is tied
             // to the other connection. The window is thus closed later, during the first query on
             // the fill connection.
             e.last->onPattern(QStringLiteral("^SELECT PARTITIONED")).rows({QStringLiteral("PARTITIONED")}, {{QStringLiteral("NO")}});
             setCells(w->fgIdxInfo->grid(), {{"", "OWNER", "INDEX_NAME"}, {"1", "IDXOWN", "SALES_X1"}});
         },
         [](frmObjInfo* w) { doubleClickText(w->fgIdxInfo, QStringLiteral("SALES_X1")); }},
        {"Object Info.", "TABLE", {}, [](frmObjInfo* w) { clickAtCentre(w->cmdObjInfo); }},
        {"Trigger", "TABLE", {}, [](frmObjInfo* w) { clickAtCentre(w->cmdTrigger); }},
        {"Constraint", "TABLE", {}, [](frmObjInfo* w) { clickAtCentre(w->cmdConst); }},
        {"Column Histogram", "TABLE",
         [](Env&, frmObjInfo* w) {
             setCells(w->fgColInfo->grid(), {{"", "NAME", "DATA_TYPE", "HISTOGRAM"}, {"1", "AMOUNT", "NUMBER", "FREQUENCY"}});
             // The handler works on the current cell, so the cursor has to stand on the column's
             // row before the button is clicked.
             w->fgColInfo->grid()->setRow(1);
             w->fgColInfo->grid()->setCol(1);
         },
         [](frmObjInfo* w) { clickAtCentre(w->cmdHistogram); }},
        {"Segment Stats, REAL", "TABLE", {},
         [](frmObjInfo* w) {
             clickAtCentre(w->cmdSegStat);   // its popup opens; the user clicks the first item
             QMenu* menu = w->mnuSegStat;
             // The menu opens through the event loop, so the click waits up to two seconds for it.
             // Without the wait its item would have no place on the screen yet.
             ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
             QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w->mnuReal).center());
         }},
        {"Size History", "TABLE",
         [tableFacts](Env& e, frmObjInfo* w) {
             tableFacts(w);
             // Answer laid ready for the input box that asks for the time range, with start and
             // end joined by "::".
             e.msgs.inputs << std::optional<QString>(QStringLiteral("240101-000000::240108-000000"));
         },
         [](frmObjInfo* w) { clickAtCentre(w->cmdSize); }},
        {"Base Table Info.", "INDEX",
         [tableFacts](Env& e, frmObjInfo* w) {
             tableFacts(w);
             e.last->onPattern(QStringLiteral("^SELECT SEGMENT_TYPE")).rows({QStringLiteral("SEGMENT_TYPE")}, {{QStringLiteral("TABLE")}});
         },
         [](frmObjInfo* w) { clickAtCentre(w->cmdTableView); }},
        {"partition double-click", "PART_TABLE",
         [](Env&, frmObjInfo* w) {
             // The label records what the lower grid currently holds, and the double-click acts
             // according to it.
             w->lblSegMode->setText(QStringLiteral("SEGINFO"));
             setCells(w->fgSegInfo->grid(), {{"", "OWNER", "SEGMENT_NAME", "PARTITION_NAME"}, {"1", "SCOTT", "SALES", "P2024"}});
         },
         [](frmObjInfo* w) { doubleClickText(w->fgSegInfo, QStringLiteral("P2024")); }},
    };
}

// The order must match the names in caseName, which uses the value as an index.
enum class Way { CloseBox, Escape, OwnerClosed };

} // namespace

namespace {

// Holds the position of the handler and not the handler itself, so a parameter stays small and can
// be printed.
struct Case {
    int handler;
    Way way;
};

// Every handler meets every way of closing: nine handlers and three ways make 27 tests.
std::vector<Case> cases()
{
    std::vector<Case> out;
    for (int i = 0; i < handlers().size(); ++i)
        for (const Way w : {Way::CloseBox, Way::Escape, Way::OwnerClosed}) out.push_back({i, w});
    return out;
}

// Test names may hold only letters, digits and underscores, so other characters are dropped and
// the next letter is made upper case. "Segment Stats, REAL" with the close box becomes
// SegmentStatsREAL_CloseBox.
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string n;
    bool up = true;
    for (const char ch : std::string(handlers().at(info.param.handler).name)) {
        // The cast is needed because isalnum and toupper are undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            n += up ? char(std::toupper(static_cast<unsigned char>(ch))) : ch;
            up = false;
        } else {
            up = true;
        }
    }
    static const char* const ways[] = {"CloseBox", "Escape", "OwnerClosed"};
    return n + '_' + ways[int(info.param.way)];
}

// GoogleTest finds this by name and prints the readable case instead of raw bytes. The index 0 is
// a filler that caseName does not read.
void PrintTo(const Case& c, std::ostream* os) { *os << caseName(::testing::TestParamInfo<Case>(c, 0)); }

class ObjectWindowClosed : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ObjectWindowClosed, WhileAWindowItOpenedRuns)
{
    // A copy, since the list returned by handlers() is gone at the end of this statement while the
    // functions are needed until the end of the test.
    const Handler h = handlers().at(GetParam().handler);
    const Way way = GetParam().way;
    Env e;
    // Guarded pointers, here and for the object window, turn null on deletion. That is how the
    // test sees that a window is really gone.
    QPointer<QWidget> owner = new QWidget(nullptr, Qt::Window);
    owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->show();
    QPointer<frmObjInfo> w = objinfo::newObjForm(owner);
    w->db = objinfo::currentDb();
    w->txtOwner->setText(QStringLiteral("SCOTT"));
    w->txtNAME->setText(QStringLiteral("SALES"));
    w->txtObjType->setText(QString::fromUtf8(h.kind));
    if (h.setUp) h.setUp(e, w);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Counted before the action, so that the loops after it look only at the windows the handler
    // has added.
    const int gridsBefore = int(e.sg.g().gv_GridForms.size());
    const int objsBefore = int(e.sg.g().gv_ObjForms.size());

    // Keeps the query executing for a while, so the handler has to enter its wait; an immediate
    // answer would leave no moment in which to close the window.
    e.fill->stayExecutingFor(20);
    bool ran = false;
    // Runs in the middle of the handler, while its call is still on the stack. This is the
    // situation under test: the window disappears beneath its own code.
    e.fill->duringNextRun([&] {
        ran = true;
        switch (way) {
        case Way::CloseBox: w->close(); break;
        // The key goes to a grid inside the window, where the focus would be, and not to the
        // window itself.
        case Way::Escape: QTest::keyClick(w->fgObjInfo, Qt::Key_Escape); break;
        case Way::OwnerClosed: owner->close(); break;
        }
    });
    h.start(w);
    EXPECT_TRUE(ran) << "the handler never waited";
    if (!ran) {
        delete owner.data();
        return;
    }
    // Right after the handler the window may be deleted already or only hidden, with its deletion
    // still posted. The next line delivers that deletion, as no event loop does so here.
    EXPECT_TRUE(!w || !w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    if (way == Way::OwnerClosed) { EXPECT_TRUE(owner.isNull()); }
    // Nothing of the handler ran after the wait: the window it made is not shown.
    for (int i = gridsBefore; i < e.sg.g().gv_GridForms.size(); ++i)
        if (QWidget* g = e.sg.g().gv_GridForms[i].data()) { EXPECT_FALSE(g->isVisible()) << g->windowTitle().toStdString(); }
    for (int i = objsBefore; i < e.sg.g().gv_ObjForms.size(); ++i)
        if (QWidget* o = e.sg.g().gv_ObjForms[i].data()) { EXPECT_FALSE(o->isVisible()) << o->windowTitle().toStdString(); }
    // The wait marks the program as busy; leaving the handler early must still take that mark
    // back, or later actions would be refused.
    EXPECT_FALSE(app::isBusy());
    // The program goes on: another object window runs a handler to its end.
    e.fill->onPattern(QStringLiteral("FROM DBA_OBJECTS")).rows({QStringLiteral("OWNER")}, {{QStringLiteral("SCOTT")}});
    frmObjInfo* next = objinfo::newObjForm();
    next->db = objinfo::currentDb();
    next->txtOwner->setText(QStringLiteral("SCOTT"));
    next->txtNAME->setText(QStringLiteral("SALES"));
    next->show();
    clickAtCentre(next->cmdObjInfo);
    // The newest grid window is the last in the list, and an empty list gives null and a clear
    // failure.
    frmGrid* g = e.sg.g().gv_GridForms.isEmpty() ? nullptr : e.sg.g().gv_GridForms.last().data();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->isVisible());
    // Harmless if the owner has gone by closing, since the guarded pointer is then null.
    delete owner.data();
}

INSTANTIATE_TEST_SUITE_P(WaitClose, ObjectWindowClosed, ::testing::ValuesIn(cases()), caseName);

TEST(WaitClose, FillOfAWindowClosedMeanwhileStops)
{
    // The driver's own wait: the window goes during its first slot; the later slots never run.
    Env e;
    frmObjInfo* w = objinfo::newObjForm();
    w->db = objinfo::currentDb();
    QPointer<frmObjInfo> p(w);
    w->show();
    e.fill->stayExecutingFor(5);
    e.fill->duringNextRun([&] { EXPECT_TRUE(w->close()); });
    // A table window fills three slots with one query each. The closing comes during the first, so
    // exactly one statement may have been sent and no message may appear for a window that the
    // user has left.
    mdProc::s_ObjInfo(w, QStringLiteral("SCOTT"), QStringLiteral("EMP"), QStringLiteral("TABLE"), 0, {}, {}, {}, {}, {});
    EXPECT_EQ(e.fill->statements().size(), 1);
    EXPECT_TRUE(e.msgs.texts.isEmpty()) << qPrintable(e.msgs.texts.join(u'|'));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
}
