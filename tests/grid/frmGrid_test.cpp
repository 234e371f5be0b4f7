/*
 * Drives the grid window as a user would, by writing its statement and mode, running it, clicking
 * and pressing keys, with scripted connections in place of a database. Env puts those connections
 * and a message trap in place for one test; request() then makes a window, and cmdReRun_Click runs
 * its statement on the connection its mode selects. The run handles events while it waits, so a
 * zero timer set before the call fires in the middle of it, which is how the tests on busy, closed
 * and destroyed windows step in. Closing a window only schedules its deletion, so tests send the
 * deferred deletes themselves before they check that it is gone.
 */
#include "grid/FlexView.h"
#include "grid/MOD_WheelScroll.h"
#include "grid/TextServices.h"
#include "grid/frmGrid.h"
#include "grid/frmGridLogic.h"
#include "grid/mdGrid.h"
#include "sqltext/frmLOG.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using Cn = std::shared_ptr<test::ScriptedConnection>;

// Must be the first local of a test, so that windows made later are destroyed before the globals
// and connections are put back. The services are copied before a test can replace them and
// restored in the destructor, because the replacements capture locals of the test by reference and
// would dangle afterwards.
struct Env {
    test::ScopedGlobals g;
    test::MessageTrap msgs;
    Cn rep = std::make_shared<test::ScriptedConnection>();
    Cn asis = std::make_shared<test::ScriptedConnection>();
    Cn obj = std::make_shared<test::ScriptedConnection>();
    Cn last = std::make_shared<test::ScriptedConnection>();
    grid::TextServices savedServices = grid::textServices();
    Env()
    {
        g.cn().rep = rep;
        g.cn().asis = asis;
        g.cn().objInfo = obj;
        g.cn().lastLogin = last;
    }
    ~Env() { grid::textServices() = savedServices; }
};

// A new window through the request, with its statement and mode written
frmGrid* request(const QString& sql, const QString& mode, bool vertical = false)
{
    // The caller owns the returned window and must delete it, unless it was closed and deletes
    // itself. The labels are the run's input, so they have to be written before cmdReRun_Click.
    frmGrid* w = mdGrid::f_NewGridForm();
    w->lblRunSQL->setText(sql);
    w->lblMode->setText(mode);
    w->chkVertical->setChecked(vertical);
    return w;
}

// Delivers the key press directly, so its effect is complete on return, without focus or a visible
// window. No release is sent.
void key(QWidget* target, int k, Qt::KeyboardModifiers mods, const QString& text = {})
{
    QKeyEvent e(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(target, &e);
}

// Serves both as the window's statement and as the key of the scripted answer; the two must be the
// same text for the answer to be found.
const QString kSql = QStringLiteral("SELECT * FROM EMP");

} // namespace

TEST(frmGrid, RunsOnTheConnectionOfItsMode)
{
    Env env;
    const struct { const char* mode; int which; } cases[] = {
        {"REAL", 1}, {"AWR", 1}, {"RCn1", 0}, {"real", 2}, {"RCn1 ", 2}, {"", 2}, {"OBJINFO::SCOTT.EMP", 2}};
    for (const auto& c : cases) {
        // The order fits the index in the cases: 0 is the repository, 1 is AS-IS and 2 is object
        // information.
        const Cn cns[] = {env.rep, env.asis, env.obj};
        for (const Cn& cn : cns) {
            // The three connections live through all cases, so the statements recorded by the case
            // before have to go or the counts would add up.
            cn->clearStatements();
            cn->on(kSql).rows({"A"}, {{"1"}});
        }
        std::unique_ptr<frmGrid> w(request(kSql, QString::fromUtf8(c.mode)));
        w->cmdReRun_Click();
        // Checks the other two connections as well: a statement sent to the wrong one, or to two,
        // fails here.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cns[i]->statements().size(), i == c.which ? 1 : 0) << c.mode;
        EXPECT_EQ(w->grid()->textMatrix(1, 1), QStringLiteral("1")) << c.mode;
        // The first half keeps first() from being called on an empty list. Where the statement did
        // go to this connection, it must have been started asynchronously.
        EXPECT_TRUE(env.obj->statements().isEmpty() || env.obj->statements().first().async);
    }
}

TEST(frmGrid, NormalFillAndTheCurrentGrid)
{
    Env env;
    // The null in COMM has to arrive in the grid as an empty text.
    env.obj->on(kSql).rows({"EMPNO", "ENAME", "COMM"},
                           {{"7369", "SMITH", test::ScriptedConnection::nullText()}, {"7499", "ALLEN", "300"}});
    std::unique_ptr<frmGrid> w(request(kSql, QStringLiteral("OBJINFO::SCOTT.EMP")));
    w->lblColorSelRed->setText(QStringLiteral("ENAME"));
    w->cmdReRun_Click();
    grid::FlexGrid* g = w->grid();
    EXPECT_EQ(g->rows(), 3);
    EXPECT_EQ(g->cols(), 4);
    EXPECT_EQ(g->textMatrix(0, 2), QStringLiteral("ENAME"));
    EXPECT_EQ(g->textMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(g->textMatrix(1, 3), QString());
    EXPECT_EQ(g->cellForeColor(2, 2), grid::clRed);
    // A run in the normal layout makes its grid the current one, which other code reaches through
    // this global.
    EXPECT_EQ(env.g.g().gv_CurGrid.data(), g);
    // chkRunVertical holds the layout of the last run, copied from chkVertical, so later clicks
    // read the grid the way it was filled even if the choice has changed since.
    EXPECT_FALSE(w->chkRunVertical->isChecked());
    EXPECT_TRUE(w->cmdReRun->isEnabled());
    EXPECT_FALSE(app::isBusy());
    EXPECT_TRUE(env.msgs.texts.isEmpty());
}

TEST(frmGrid, TransposedStatisticsAreHighlighted)
{
    Env env;
    env.g.g().gv_CurPhv = QStringLiteral("12345");
    env.obj->on(kSql).rows({"SRC", "SQL_ID", "PLAN_HASH_VALUE"}, {{"AWR", "a1", "12345"}, {"AWR", "a1", "678"}});
    // AWR_X is not the exact mode AWR, so the statement goes to the object information connection,
    // where the answer was scripted.
    std::unique_ptr<frmGrid> w(request(kSql, QStringLiteral("AWR_X"), true));
    grid::FlexGrid other;
    // A grid of the test's own stands in the global, so a wrong assignment by the run would show.
    env.g.g().gv_CurGrid = &other;
    w->cmdReRun_Click();
    grid::FlexGrid* g = w->grid();
    EXPECT_EQ(g->textMatrix(0, 2), QString(24, u' ') + QStringLiteral("2"));
    EXPECT_EQ(g->textMatrix(3, 0), QStringLiteral("PLAN_HASH_VALUE"));
    EXPECT_EQ(g->cellBackColor(3, 1), 0xFFFFu);
    EXPECT_EQ(g->cellBackColor(3, 2), grid::clWhite);
    EXPECT_TRUE(w->chkRunVertical->isChecked());
    EXPECT_EQ(env.g.g().gv_CurGrid.data(), &other);     // the transposed layout leaves it alone
}

TEST(frmGrid, EmptyStatementOnlyShowsTheMessage)
{
    Env env;
    std::unique_ptr<frmGrid> w(request({}, QStringLiteral("RCn1")));
    // Marks the old content: the check for an empty statement has to come before anything clears
    // the grid.
    w->grid()->setTextMatrix(1, 1, QStringLiteral("old"));
    w->cmdReRun_Click();
    EXPECT_EQ(env.msgs.texts, QStringList{QStringLiteral("수행할 SQL이 없습니다.")});
    EXPECT_EQ(w->grid()->textMatrix(1, 1), QStringLiteral("old"));
    EXPECT_TRUE(w->cmdReRun->isEnabled());
    EXPECT_TRUE(env.rep->statements().isEmpty());
}

TEST(frmGrid, NoRowMessagesAndEmptyGrid)
{
    Env env;
    env.obj->on(kSql).rows({"A", "B", "C"}, {});
    std::unique_ptr<frmGrid> w(request(kSql, QStringLiteral("OBJINFO::SCOTT.EMP")));
    // Set against chkVertical, which is off, so that the copy made by the run can be seen.
    w->chkRunVertical->setChecked(true);
    w->cmdReRun_Click();
    EXPECT_EQ(env.msgs.last(), QStringLiteral("'SCOTT.EMP'에 해당하는 데이터가 없습니다."));
    // Back to one header row and column with one blank cell, although the empty result had three
    // fields.
    EXPECT_EQ(w->grid()->rows(), 2);
    EXPECT_EQ(w->grid()->cols(), 2);
    EXPECT_FALSE(w->chkRunVertical->isChecked());       // copied also when no row came back

    env.msgs.texts.clear();
    w->lblMode->setText(QStringLiteral("QXM$SQL(ASIS)_POPUP"));
    w->cmdReRun_Click();
    EXPECT_TRUE(env.msgs.texts.isEmpty());
}

TEST(frmGrid, PopupErrorsGoInFrontOfTheSqlTextAndKeepTheGrid)
{
    Env env;
    env.g.g().gv_SQLAllText = QStringLiteral("SELECT ...");
    // Answers are used in order: the first run takes this one, and the second run finds it spent
    // and gets the error below.
    env.obj->on(kSql).rows({"A"}, {{"1"}}).once();
    env.obj->on(kSql).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    std::unique_ptr<frmGrid> w(request(kSql, QStringLiteral("QXM$SQL_RUN(TOBE)_POPUP")));
    w->cmdReRun_Click();
    w->cmdReRun_Click();
    EXPECT_EQ(env.msgs.last(), QStringLiteral("ORA-00942: table or view does not exist (Get SQL Stats )"));
    EXPECT_EQ(env.g.g().gv_SQLAllText,
              QStringLiteral("-- Error : ORA-00942: table or view does not exist\r\nSELECT ..."));
    // The failed run leaves the rows of the run before in place.
    EXPECT_EQ(w->grid()->textMatrix(1, 1), QStringLiteral("1"));
    // The window clears the connection's error list after reporting, so an old error cannot be
    // taken for one of the next run.
    EXPECT_TRUE(env.obj->errors().isEmpty());
}

TEST(frmGrid, StatementWithoutResultAndMissingConnection)
{
    Env env;
    // No answer is scripted for this text, so it gives no recordset. The window reports that as a
    // failure instead of reading from nothing.
    std::unique_ptr<frmGrid> w(request(QStringLiteral("UPDATE T SET A = 1"), QStringLiteral("RCn1")));
    w->cmdReRun_Click();
    EXPECT_EQ(env.msgs.last(), QStringLiteral("Operation is not allowed when the object is closed."));

    // With no connection the run must still end in a message and a usable button. The text is the
    // number 91, a dash, the description and the suffix of the _POPUP modes.
    env.g.cn().objInfo.reset();
    w->lblMode->setText(QStringLiteral("QXM$SQL(ASIS)_POPUP"));
    w->cmdReRun_Click();
    EXPECT_EQ(env.msgs.last(), QStringLiteral("91-") + db::missingConnectionText() + QStringLiteral(" (Get SQL Stats )"));
    EXPECT_TRUE(w->cmdReRun->isEnabled());
}

TEST(frmGrid, WaitsWithoutBlockingAndRefusesASecondRunOnTheBusyConnection)
{
    Env env;
    env.rep->on(kSql).rows({"A"}, {{"1"}});
    // Keeps the statement in the executing state for a while, so that the run has to wait and
    // handle events.
    env.rep->stayExecutingFor(20);
    frmGrid* a = request(kSql, QStringLiteral("RCn1"));
    frmGrid* b = request(kSql, QStringLiteral("RCn1"));
    b->grid()->setRows(50);
    bool disabledWhileWaiting = false;
    // Fires inside the wait of a->cmdReRun_Click() below. Capturing locals by reference works
    // because that call returns before they go out of scope.
    QTimer::singleShot(0, a, [&] {
        disabledWhileWaiting = !a->cmdReRun->isEnabled();
        // Another grid scrolls with the wheel meanwhile
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(b->fgGridOut->viewport(), &e);
        // The repeat on the same window is dropped without a word, while the other window gets the
        // message. That is why one statement and exactly one message are expected.
        a->cmdReRun_Click();     // the same window again
        b->cmdReRun_Click();     // another window on the busy connection
    });
    a->cmdReRun_Click();
    // Carries out any deletion that was scheduled, so the check on the first window below shows
    // that the refused runs did not close it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(disabledWhileWaiting);
    EXPECT_EQ(b->grid()->topRow(), 2);
    EXPECT_EQ(env.rep->statements().size(), 1);
    EXPECT_EQ(env.msgs.texts,
              QStringList{QStringLiteral("연결에서 다른 SQL이 수행 중입니다. 수행이 끝난 뒤 다시 실행하십시오.")});
    ASSERT_TRUE(env.g.g().gv_GridForms.value(1));
    EXPECT_EQ(a->grid()->textMatrix(1, 1), QStringLiteral("1"));
    delete a;
    delete b;
}

TEST(frmGrid, ClosingWhileItsStatementRunsDropsTheResult)
{
    Env env;
    env.rep->on(kSql).rows({"A"}, {{"1"}});
    env.rep->stayExecutingFor(20);
    // A QPointer turns null when the window is deleted, so the test can ask whether it still
    // exists without touching freed memory.
    QPointer<frmGrid> w = request(kSql, QStringLiteral("RCn1"));
    w->show();
    const int hooked = MOD_WheelScroll::hookedCount();
    // Esc closes the window while its own cmdReRun_Click is still on the stack. Deleting it at
    // once would leave that call working on a dead object, so the deletion has to wait.
    QTimer::singleShot(0, w, [&] { key(w->fgGridOut, Qt::Key_Escape, Qt::NoModifier); });
    w->cmdReRun_Click();
    ASSERT_TRUE(w);                                      // still there while the run unwinds
    EXPECT_FALSE(w->isVisible());
    // The wheel hook is given up on closing, not only on destruction.
    EXPECT_EQ(MOD_WheelScroll::hookedCount(), hooked - 1);
    EXPECT_EQ(w->grid()->textMatrix(1, 1), QString());   // the result is not filled in
    EXPECT_TRUE(env.msgs.texts.isEmpty());
    EXPECT_FALSE(app::isBusy());
    // No event loop runs in the test, so the deferred deletion has to be sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(env.g.g().gv_GridForms.value(1).isNull());
    EXPECT_EQ(env.g.g().gv_GridCnt, 1);
}

TEST(frmGrid, RequestsNumberTheirWindowsAndClosingKeepsTheCount)
{
    Env env;
    frmGrid* w1 = mdGrid::f_NewGridForm();
    frmGrid* w2 = mdGrid::f_NewGridForm();
    EXPECT_EQ(env.g.g().gv_GridCnt, 2);
    EXPECT_EQ(w2->txtID->text(), QStringLiteral("2"));
    // The list is indexed by window number, so windows 1 and 2 need the slots 0 to 2.
    EXPECT_EQ(env.g.g().gv_GridForms.size(), 3);
    EXPECT_EQ(env.g.g().gv_GridForms[1].data(), w1);
    key(w1->fgGridOut, Qt::Key_Escape, Qt::NoModifier);      // Esc in the grid closes the window
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(env.g.g().gv_GridForms[1].isNull());
    frmGrid* w3 = mdGrid::f_NewGridForm();
    // The slot freed by the first window is not used again; numbers only go up.
    EXPECT_EQ(w3->txtID->text(), QStringLiteral("3"));
    delete w2;
    delete w3;
}

TEST(frmGrid, FactorResetMenu)
{
    Env env;
    // Any value but zero will do, to show that the menu resets it and the cascade starts again at
    // its first place.
    env.g.g().gv_FmFactor = 7;
    std::unique_ptr<frmGrid> w(mdGrid::f_NewGridForm());
    w->mnuFmFactorInit->trigger();
    EXPECT_EQ(env.g.g().gv_FmFactor, 0);
    EXPECT_EQ(env.msgs.last(), QStringLiteral("gv_FmFactor 폼 위치 변수가 0으로 초기화 되었습니다."));
}

TEST(frmGrid, ClickShowsTheCellAndDrillsDown)
{
    Env env;
    env.obj->on(kSql).rows({"CONSTRAINT_NAME", "DESC1", "STATUS"},
                           {{"PK_EMP", "primary key", "1234567"}, {"FK_DEPT", "foreign", "1"}});
    const QString follow = QStringLiteral("SELECT COLUMN_NAME FROM DBA_CONS_COLUMNS WHERE CONSTRAINT_NAME = 'PK_EMP'");
    // The follow-up statement is scripted on the last login's connection, not on the one that
    // filled the grid.
    env.last->on(follow).rows({"COLUMN_NAME"}, {{"EMPNO"}});
    QList<QTextEdit*> coloured;
    grid::textServices().keyColor = [&](QTextEdit* t) { coloured << t; };
    std::unique_ptr<frmGrid> w(request(kSql, QStringLiteral("OBJINFO::SCOTT.EMP")));
    w->cmdReRun_Click();
    grid::FlexGrid* g = w->grid();

    // fgGridOut_Click works on the current cell, so setting row and column stands for the mouse
    // click.
    g->setRow(1);
    g->setCol(3);
    w->fgGridOut_Click();
    EXPECT_EQ(w->statusText(), QStringLiteral(" STATUS : 1,234,567"));
    EXPECT_TRUE(env.last->statements().isEmpty());      // Grid Full: the status bar only

    // The first label names the column whose text is shown, the second holds the template that
    // becomes the follow-up statement. Both are acted on only while Grid Full is off.
    w->lbltxtOut->setText(QStringLiteral("COL:DESC1"));
    w->lblOutSQL->setText(QStringLiteral("CONSTRAINT_NAME@@@SELECT COLUMN_NAME FROM DBA_CONS_COLUMNS WHERE CONSTRAINT_NAME = '@CON@'"));
    w->chkGridFull->setChecked(false);
    // isHidden() is asked because the window itself is never shown here, and isVisible() would be
    // false in any case.
    EXPECT_FALSE(w->txtGrid->isHidden());
    w->fgGridOut_Click();
    EXPECT_EQ(env.last->sqlTexts(), QStringList{follow});
    // The cell's text comes first, then a line of 48 dashes and the result as a text table.
    // COLUMN_NAME has 11 characters, so EMPNO is padded to 11 and each line ends with three more
    // blanks. toPlainText() gives line ends as \n.
    EXPECT_EQ(w->txtGrid->toPlainText(), QStringLiteral("primary key\n\n") + QString(48, u'-') +
                                             QStringLiteral("\n\nCOLUMN_NAME   \nEMPNO         \n\n"));
    EXPECT_EQ(coloured, QList<QTextEdit*>{w->txtGrid});
    EXPECT_EQ(g->cellBackColor(1, 1), grid::clYellow);

    g->setRow(2);
    g->setCol(2);
    // A missing connection is reported inside the text box, in place of the table, so the click
    // still finishes and moves the highlight.
    env.g.cn().lastLogin.reset();
    w->fgGridOut_Click();
    EXPECT_EQ(g->cellBackColor(1, 2), grid::clWindow);  // the highlight moves to the clicked row
    EXPECT_EQ(g->cellBackColor(2, 3), grid::clYellow);
    // Colouring the row must not leave the current column somewhere else, as the next click or key
    // starts from it.
    EXPECT_EQ(g->col(), 2);
    EXPECT_TRUE(w->txtGrid->toPlainText().endsWith(QStringLiteral("에러발생 : 91 : ") + db::missingConnectionText() +
                                                   QStringLiteral("\n\n")));
}

TEST(frmGrid, KeysOnTheGrid)
{
    Env env;
    // The blank after a1 is there to show that copying does not trim.
    env.obj->on(kSql).rows({"A", "B"}, {{"a1 ", "b1"}, {"a2", "b2"}, {"a3", "b3"}});
    std::unique_ptr<frmGrid> w(request(kSql, {}));
    w->cmdReRun_Click();
    grid::FlexGrid* g = w->grid();
    grid::FlexGrid other;
    env.g.g().gv_CurGrid = &other;
    g->setSelection(1, 1, 2, 2);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Only Ctrl+C alone copies; with Shift added the clipboard has to keep its text.
    key(w->fgGridOut, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("C"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    key(w->fgGridOut, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    // Columns are split by a tab and rows by a single CR, with nothing after the last row.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a1 \tb1\ra2\tb2"));
    // Copying also makes this grid the current one, in place of the other grid set above.
    EXPECT_EQ(env.g.g().gv_CurGrid.data(), g);

    g->setRow(3);
    g->setCol(1);
    key(w->fgGridOut, Qt::Key_Down, Qt::ShiftModifier);   // the click runs on the cell the key leaves
    EXPECT_EQ(w->statusText(), QStringLiteral(" A : a3"));
}

TEST(frmGrid, DoubleClickShowsBindValuesOrFitsTheColumn)
{
    Env env;
    env.obj->on(kSql).rows({"SQL_ID", "BIND_DATA"}, {{"abcdefghijklmn", "BEDA0B20"}});
    QStringList shown;
    QList<bool> fixed;
    QList<QWidget*> owners;
    // These stand in for the bind decoder and the log window, so the test sees what would be shown
    // without opening anything.
    grid::textServices().getBindVal = [](const QString& d) { return QStringLiteral("binds of ") + d; };
    grid::textServices().showLog = [&](const QString& t, bool f, QWidget* o) { shown << t; fixed << f; owners << o; };
    std::unique_ptr<frmGrid> w(request(kSql, {}));
    w->cmdReRun_Click();
    grid::FlexGrid* g = w->grid();
    g->setRow(1);
    g->setCol(2);
    w->fgGridOut_DblClick();
    // A double click on the BIND_DATA column sends the cell's text through getBindVal and shows
    // the result, with the flag set and no owner.
    EXPECT_EQ(shown, QStringList{QStringLiteral("binds of BEDA0B20")});
    EXPECT_EQ(fixed, QList<bool>{true});
    EXPECT_EQ(owners, QList<QWidget*>{nullptr});
    g->setCol(1);
    w->fgGridOut_DblClick();
    // On another column the double click widens it to fit, here to a value of 14 characters.
    EXPECT_EQ(g->colWidth(1), 1750);

    w->mnuSEdit->trigger();
    w->mnuSEdit->trigger();
    // The first entry came from the double click, so it is skipped. The menu passes the window's
    // statement as it stands, with the flag off and the window as owner, and does so each time it
    // is chosen.
    EXPECT_EQ(shown.mid(1), QStringList({kSql, kSql}));
    EXPECT_EQ(fixed.mid(1), QList<bool>({false, false}));
    EXPECT_EQ(owners.last(), w.get());
}

TEST(frmGrid, LogMonitorKeepsItsWindowState)
{
    Env env;
    env.obj->on(kSql).rows({"SQL_ID", "BIND_DATA"}, {{"a1", ""}});
    std::unique_ptr<frmGrid> w(request(kSql, {}));
    w->cmdReRun_Click();
    env.g.g().gv_KeywordColor = false;       // no colouring help text in front
    // The services are not replaced in this test, so the menu and the double click reach this real
    // window.
    frmLOG* log = frmLOG::instance();
    // Set before the window is opened: showing new text must not bring a maximized or minimized
    // window back to normal size.
    log->setWindowState(Qt::WindowMaximized);
    w->mnuSEdit->trigger();
    EXPECT_EQ(log->logText(), kSql);
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(log->windowState() & Qt::WindowMaximized);

    log->setWindowState(Qt::WindowMinimized);
    w->grid()->setRow(1);
    w->grid()->setCol(2);
    w->fgGridOut_DblClick();             // an empty bind-data cell: the Log Monitor opens, empty
    EXPECT_EQ(log->logText(), QString());
    EXPECT_EQ(log->fontName(), QStringLiteral("Fixedsys"));
    EXPECT_TRUE(log->windowState() & Qt::WindowMinimized);
    // The log window does not belong to the grid window, so the test removes it itself.
    delete log;
}

namespace {

// held is the state of the buttons after the event, so a release passes none. A move has no button
// of its own, as Qt expects, and names the pressed one only in held.
void mouse(QWidget* viewport, QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

} // namespace

// The view gives no click when press and release are on different cells; the window's click action
// runs all the same, on the cell where the drag ended.
TEST(frmGrid, ClickAfterADragRunsTheClickAction)
{
    Env env;
    env.rep->on(kSql).rows({"A", "B"}, {{"1", "22"}, {"3", "4444"}});
    std::unique_ptr<frmGrid> w(request(kSql, QStringLiteral("RCn1")));
    w->show();
    w->cmdReRun_Click();
    // Lets the shown window be laid out first, since visualRect() has to return real positions for
    // the points below.
    QApplication::processEvents();
    grid::FlexView* v = w->fgGridOut;
    auto centre = [v](int viewRow, int col) { return v->visualRect(v->model()->index(viewRow, col)).center(); };
    const QPoint from = centre(1, 1), to = centre(1, 2);
    // If both points were equal, this would be a plain click and the test would prove nothing.
    ASSERT_NE(from, to);
    mouse(v->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(v->viewport(), QEvent::MouseMove, to, Qt::LeftButton);
    mouse(v->viewport(), QEvent::MouseButtonRelease, to, Qt::NoButton);
    // Gives a click action that was queued during the release the chance to run before the status
    // text is read.
    QApplication::processEvents();
    const grid::FlexGrid* g = w->grid();
    // The expected text is worked out from the grid's own current cell. The check below is needed
    // as well, because two empty texts would also be equal.
    EXPECT_EQ(w->statusText(), grid::clickStatusText(*g, g->row(), g->col(), false));
    EXPECT_FALSE(w->statusText().isEmpty());
}

TEST(frmGrid, DestroyedWhileItsStatementRunsGivesThePointerBack)
{
    Env env;
    env.rep->on(kSql).rows({"A"}, {{"1"}});
    env.rep->stayExecutingFor(20);
    QPointer<frmGrid> w = request(kSql, QStringLiteral("RCn1"));
    // The timer has no context object, because the window is destroyed inside the callback. After
    // the wait, cmdReRun_Click may not touch the window's members again.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(app::isBusy());
        delete w.data();
    });
    w->cmdReRun_Click();
    EXPECT_TRUE(w.isNull());
    // The busy pointer has to be given back even though the window that set it no longer exists.
    EXPECT_FALSE(app::isBusy());
}

// The default window is one window while it lives; once closed, the next call makes a new one.
TEST(frmGrid, DefaultWindowIsReusedAndMadeAgainAfterClose)
{
    Env env;
    QPointer<frmGrid> a = mdGrid::f_DefaultGridForm();
    ASSERT_TRUE(a);
    EXPECT_EQ(mdGrid::f_DefaultGridForm(), a.data());
    a->show();
    a->close();
    // close() has only scheduled the deletion; until it is carried out, a would still point to the
    // old window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    QPointer<frmGrid> b = mdGrid::f_DefaultGridForm();
    // The new window is not compared with the old address, which may be used again; the null
    // pointer above already shows that the first one is gone.
    ASSERT_TRUE(b);
    EXPECT_EQ(mdGrid::f_DefaultGridForm(), b.data());
    // Writing and reading a label shows that the new window is a live one.
    b->lblRunSQL->setText(kSql);
    EXPECT_EQ(b->lblRunSQL->text(), kSql);
    delete b.data();
}
