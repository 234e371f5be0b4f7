/*
 * Drives the project window frmPrjMan through its buttons, handlers and grid, and checks the SQL
 * it sends, the messages it raises and what the grid and boxes show afterwards. The fixture puts a
 * scripted connection, a text recorder, a login counter and a fixed clock in place, so no database
 * is needed. A typical test scripts the replies, loads the list, clears the recorded statements
 * and then runs the change it is about. Text the window would display is collected in shown_,
 * message boxes in msgs_.
 */
#include "repository/frmPrjMan.h"
#include "repository/PrjRegistry.h"
#include "repository/RepServices.h"

#include "app/Hooks.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"
#include "grid/FlexView.h"
#include "grid/MOD_WheelScroll.h"
#include "grid/mdGrid.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ShownText.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {
// The grid puts a row-number column in front of these seven, so a name's grid column is its list
// position plus one: PROJECT is 1, CREATED is 5, DESC is 6 and ROW_COUNT is 7.
const QStringList kCols{"PROJECT", "TASK", "TYPE", "EXECUTION", "CREATED", "DESC", "ROW_COUNT"};

class PrjManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The owner becomes the schema prefix in the expected statements, as in QXM.QXM$PRJ_INFO.
        g_.g().gv_RepOwner = "QXM";
        g_.cn().rep = cn_;
        services_.showText = [this](const QString& t, bool, QWidget*) { shown_ << t; };
        // Only a pointer is handed over and services_ lives in the fixture, so TearDown has to put
        // the previous pointer back before the fixture goes away.
        prev_ = repo::setServices(&services_);
        app::hooks().cmdCnR1_Click = [this] { ++logins_; };
        w_ = std::make_unique<frmPrjMan>();
        // With the clock fixed, the creation stamp can be compared literally: 14 January 2025,
        // 10:40:00 gives "250114-104000", and the date alone gives "250114".
        w_->now = [] { return QDateTime(QDate(2025, 1, 14), QTime(10, 40, 0)); };
    }
    void TearDown() override
    {
        // The window goes first, while the services and hooks it was built with are still
        // installed.
        w_.reset();
        repo::setServices(prev_);
        app::hooks().cmdCnR1_Click = nullptr;
    }
    void listReturns(const QList<QStringList>& rows)
    {
        cn_->onPattern("^SELECT DISTINCT PRJ_NM PROJECT").rows(kCols, rows);
    }
    void setFields(const QString& p, const QString& t, const QString& k, const QString& e, const QString& d = {})
    {
        w_->txtPrjNm->setText(p);
        w_->txtTaskNm->setText(t);
        w_->cbTaskGB->setCurrentText(k);
        w_->txtExecNm->setText(e);
        w_->txtDesc->setPlainText(d);
    }
    // Moves the current cell and calls the click handler directly. No mouse press reaches the
    // view, which matters to the drag test, where the last real press is still the drag's.
    void clickRow(int row)
    {
        w_->grid()->setRow(row);
        w_->grid()->setCol(1);
        w_->fgPM_Click();
    }
    QString status() const { return w_->sbPM->currentMessage(); }

    test::ScopedGlobals g_;
    test::MessageTrap msgs_;
    // The fixture keeps its own reference, so a test can replace or reset the program's connection
    // and still read what this one recorded.
    std::shared_ptr<test::ScriptedConnection> cn_ = std::make_shared<test::ScriptedConnection>();
    repo::Services services_;
    repo::Services* prev_ = nullptr;
    QStringList shown_;
    int logins_ = 0;
    std::unique_ptr<frmPrjMan> w_;
};
}

TEST_F(PrjManTest, ListFillsTheGridAndCopiesTheFirstRow)
{
    // The second row has a NULL in EXECUTION, which has to arrive in cell (2, 4) as empty text.
    listReturns({{"[ALL]", "T0", "TOBE", "E0", "250101-000000", "all", "N/A"},
                 {"P1", "T1", "ASIS", test::ScriptedConnection::nullText(), "250102-000000", "d1", "N/A"}});
    w_->cmdGetList->click();
    ASSERT_EQ(cn_->sqlTexts().size(), 1);
    EXPECT_TRUE(cn_->sqlTexts()[0].contains("'N/A' ROW_COUNT"));
    const grid::FlexGrid* g = w_->grid();
    // Two data rows plus the heading make 3 rows; seven listed columns plus the row number make 8.
    ASSERT_EQ(g->rows(), 3);
    ASSERT_EQ(g->cols(), 8);
    EXPECT_EQ(w_->cell(0, 0), "");
    EXPECT_EQ(w_->cell(0, 6), "DESC");
    EXPECT_EQ(w_->cell(2, 0), "2");
    EXPECT_EQ(w_->cell(2, 4), "");
    EXPECT_EQ(status(), " 프로젝트 목록 불러오기 완료.");
    // Nothing was clicked in the grid: loading the list itself copies row 1 into the boxes and
    // paints it.
    EXPECT_EQ(w_->txtPrjNm->text(), "[ALL]");
    EXPECT_EQ(w_->cbTaskGB->currentText(), "TOBE");
    EXPECT_EQ(w_->txtDesc->toPlainText(), "all");
    EXPECT_TRUE(w_->isPainted(1));
}

// A listed project shows its creation stamp and its row count whole, clicked into view as a user does.
TEST_F(PrjManTest, ListedStampsAndCountsShowWhole)
{
    listReturns({{"PRJ1", "TASK1", "ASIS", "EXEC1", "250114-102030", "first run", "1234567890"}});
    w_->show();
    QTest::mouseClick(w_->cmdGetList, Qt::LeftButton, {}, w_->cmdGetList->rect().center());
    QApplication::processEvents();
    // Grid columns 5 and 7 are CREATED and ROW_COUNT. The view model keeps the grid's column
    // numbers, but its row 0 is the first data row, not the heading.
    for (const int c : {5, 7}) {
        const QString shown = w_->fgPM->model()->index(0, c).data().toString();
        EXPECT_LE(test::textNeed(w_->fgPM->font(), shown), test::cellTextRoom(w_->fgPM, c)) << qPrintable(shown);
    }
}

// Ticking the row-count box puts a subquery on QXM$SQL_RUN into the list statement, where the
// unticked form has the constant 'N/A'. An empty result still counts as a completed list and
// leaves a 2 by 2 grid: the heading row and one blank data row.
TEST_F(PrjManTest, EmptyRegistryAndRowCounts)
{
    w_->chkRows->setChecked(true);
    listReturns({});
    w_->cmdGetList_Click();
    EXPECT_TRUE(cn_->sqlTexts()[0].contains("FROM QXM.QXM$SQL_RUN S WHERE"));
    EXPECT_EQ(w_->grid()->rows(), 2);
    EXPECT_EQ(w_->grid()->cols(), 2);
    EXPECT_EQ(status(), " 프로젝트 목록 불러오기 완료.");
}

TEST_F(PrjManTest, ListFailureKeepsTheGridAndShowsTheStatement)
{
    listReturns({{"P1", "T1", "ASIS", "E1", "c", "d", "N/A"}});
    w_->cmdGetList_Click();
    cn_->clearStatements();
    // The good list is loaded first and the connection swapped afterwards, so the surviving P1 row
    // shows that a failed statement does not clear the grid.
    auto failing = std::make_shared<test::ScriptedConnection>();
    failing->onPattern("^SELECT").error(942, "ORA-00942: table or view does not exist");
    g_.cn().rep = failing;
    w_->cmdGetList_Click();
    EXPECT_EQ(msgs_.last(), "ORA-00942: table or view does not exist");
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_TRUE(shown_[0].startsWith("SELECT DISTINCT PRJ_NM PROJECT"));
    EXPECT_EQ(w_->grid()->rows(), 2);
    EXPECT_EQ(w_->cell(1, 1), "P1");
}

TEST_F(PrjManTest, AddSendsParametersCommitsAndAppendsOnce)
{
    listReturns({{"P1", "T1", "ASIS", "E1", "250101-000000", "d1", "N/A"}});
    w_->cmdGetList_Click();
    cn_->clearStatements();
    // The names are trimmed and upper-cased, so "  new'prj " becomes NEW'PRJ, while the
    // description is trimmed but keeps its case. The quote stays single because the value travels
    // as a parameter and not inside the SQL text.
    setFields("  new'prj ", "t2", "TOBE", " e2 ", "  desc  ");
    // No answer is queued, and the trap then lets the confirmation question through; a test that
    // wants a refusal queues No.
    w_->cmdAdd->click();
    // The change ends its own transaction through the connection's calls, never with a bare COMMIT.
    EXPECT_EQ(cn_->sqlTexts(), QStringList({"INSERT INTO QXM.QXM$PRJ_INFO (PRJ_NM, TASK_NM, TASK_GB, EXEC_NM, CREATED, CMT) VALUES (?, ?, ?, ?, ?, ?)"}));
    EXPECT_EQ(cn_->commits(), 1);
    EXPECT_EQ(cn_->transactionDepth(), 0);
    const auto& p = cn_->statements()[0].params;
    ASSERT_EQ(p.size(), 6);
    EXPECT_EQ(p[0].value.toString(), "NEW'PRJ");
    EXPECT_EQ(p[4].value.toString(), "250114-104000");
    EXPECT_EQ(p[5].value.toString(), "desc");
    EXPECT_TRUE(msgs_.texts[0].startsWith("다음 내용으로 항목을 추가하시겠습니까?\r\n"));
    EXPECT_TRUE(msgs_.texts[0].contains("PROJECT 명 : NEW'PRJ\r\n"));
    EXPECT_EQ(w_->txtPrjNm->text(), "NEW'PRJ");
    EXPECT_EQ(w_->txtExecNm->text(), "E2");
    // A list is on screen, so the new row is appended to it without another SELECT. It takes the
    // next number, 2, and the paint moves to it from row 1.
    ASSERT_EQ(w_->grid()->rows(), 3);
    EXPECT_EQ(w_->cell(2, 0), "2");
    EXPECT_EQ(w_->cell(2, 5), "250114-104000");
    EXPECT_EQ(status(), "항목추가가 완료되었습니다.");
    EXPECT_TRUE(w_->isPainted(2));
    EXPECT_FALSE(w_->isPainted(1));

    // The same row again while the list shows it: no second grid row.
    w_->cmdAdd_Click();
    EXPECT_EQ(w_->grid()->rows(), 3);
}

TEST_F(PrjManTest, AddWithoutAListListsInsteadOfAppendingTwice)
{
    // The scripted list already holds the row about to be added. With no list on screen the add
    // runs the SELECT after its INSERT, and appending as well would show the row twice: 3 grid
    // rows instead of 2.
    listReturns({{"P1", "T1", "ASIS", "E1", "250114-104000", "", "N/A"}});
    setFields("p1", "t1", "ASIS", "e1");
    w_->cmdAdd_Click();
    EXPECT_EQ(cn_->sqlTexts().size(), 2);   // insert, list
    EXPECT_EQ(cn_->commits(), 1);
    EXPECT_EQ(w_->grid()->rows(), 2);
    // The list run inside the add sets its own status text, so the add's message has to be written
    // after it.
    EXPECT_EQ(status(), "항목추가가 완료되었습니다.");
    EXPECT_EQ(w_->paintedRow(), 1);
}

TEST_F(PrjManTest, AddFailureRollsBackAndShowsTheStatement)
{
    cn_->onPattern("^INSERT").error(1, "ORA-00001: unique constraint violated");
    setFields("P", "T", "ASIS", "E");
    w_->cmdAdd_Click();
    // One rollback and a depth of 0 show that the failed insert closed the transaction it had
    // opened, through the connection's call and not as a ROLLBACK statement.
    EXPECT_EQ(cn_->rollbacks(), 1);
    EXPECT_EQ(cn_->transactionDepth(), 0);
    EXPECT_FALSE(cn_->sqlTexts().contains("ROLLBACK"));
    EXPECT_EQ(msgs_.last(), "항목 추가 실패! ORA-00001: unique constraint violated");
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_TRUE(shown_[0].startsWith("INSERT INTO QXM.QXM$PRJ_INFO"));
    // The values that went with it, so the DBA can run it again.
    EXPECT_TRUE(shown_[0].endsWith("VALUES (?, ?, ?, ?, ?, ?)\r\n-- PRJ_NM = 'P'\r\n-- TASK_NM = 'T'\r\n"
                                   "-- TASK_GB = 'ASIS'\r\n-- EXEC_NM = 'E'\r\n-- CREATED = '250114-104000'\r\n"
                                   "-- CMT = NULL\r\n"));
    // Two columns is the grid's size before a list is loaded, so this shows that the failed add
    // did not go on to load one, which would have made 8.
    EXPECT_EQ(w_->grid()->cols(), 2);
}

TEST_F(PrjManTest, ChecksAnswersAndConnection)
{
    setFields("", "", "ASIS", "");
    w_->cmdAdd_Click();
    // Comparing the whole list of messages shows that the first failed check stops the add: the
    // other empty boxes are not reported and no confirmation follows.
    EXPECT_EQ(msgs_.texts, QStringList({"PRJOECT 명을 지정해야 합니다."}));
    setFields(" p ", "t", "ASIS", "");
    w_->cmdUpd_Click();
    EXPECT_EQ(msgs_.last(), "실행(EXECUTION) 명을 지정해야 합니다.");
    EXPECT_EQ(w_->txtPrjNm->text(), "P");   // normalised also when the check failed
    setFields("p", "t", "ASIS", "e");
    // The boxes are valid here, so only the answer No keeps the DELETE from being sent.
    msgs_.answers << app::MsgAnswer::No;
    w_->cmdDel_Click();
    EXPECT_TRUE(cn_->sqlTexts().isEmpty());

    // Without a connection, the list and the add each call the login hook once and stop, hence two
    // logins and still no statement.
    g_.cn().rep.reset();
    w_->cmdGetList_Click();
    w_->cmdAdd_Click();
    EXPECT_EQ(logins_, 2);
    EXPECT_TRUE(cn_->sqlTexts().isEmpty());
}

TEST_F(PrjManTest, UpdateThatMatchesNoRowSaysSo)
{
    listReturns({{"P1", "T1", "ASIS", "E1", "c", "old", "N/A"}});
    w_->cmdGetList_Click();
    cn_->clearStatements();
    // The statement succeeds but reports 0 changed rows, since no listed row has EXECUTION OTHER.
    // That is handled like a failure: rolled back, reported, and the grid keeps "old".
    cn_->onPattern("^UPDATE").affected(0);
    setFields("P1", "T1", "ASIS", "OTHER", "new");
    w_->cmdUpd_Click();
    EXPECT_EQ(cn_->rollbacks(), 1);
    EXPECT_FALSE(cn_->sqlTexts().contains("ROLLBACK"));
    EXPECT_EQ(msgs_.last(), repo::noMatchText());
    EXPECT_EQ(w_->cell(1, 6), "old");
    EXPECT_NE(status(), "항목업데이트가 완료되었습니다.");
}

TEST_F(PrjManTest, UpdateAndDeleteOnTheCurrentRow)
{
    // The two rows differ only in EXECUTION, and the second has none. Deleting it needs IS NULL in
    // the condition, because an SQL comparison with = does not match a NULL.
    listReturns({{"P1", "T1", "ASIS", "E1", "c", "old", "N/A"}, {"P1", "T1", "ASIS", "", "c", "", "N/A"}});
    w_->cmdGetList_Click();
    cn_->clearStatements();
    cn_->onPattern("^UPDATE").affected(1);
    cn_->onPattern("^DELETE").affected(1);
    // Row 1 was copied into the boxes by the list, so only the description has to change before
    // the update.
    w_->txtDesc->setPlainText(" new ");
    w_->cmdUpd_Click();
    EXPECT_EQ(w_->cell(1, 6), "new");
    EXPECT_EQ(status(), "항목업데이트가 완료되었습니다.");

    clickRow(2);
    cn_->clearStatements();
    w_->cmdDel_Click();
    ASSERT_EQ(cn_->sqlTexts().size(), 1);
    EXPECT_TRUE(cn_->sqlTexts()[0].contains("AND EXEC_NM IS NULL"));
    // clearStatements() does not reset the commit counter: one commit is the update's and one the
    // delete's.
    EXPECT_EQ(cn_->commits(), 2);
    EXPECT_EQ(w_->grid()->rows(), 2);
    EXPECT_EQ(status(), "항목 삭제가 완료되었습니다.");
}

// Another window's transaction on the shared repository connection (an on-the-fly copy between two
// blocks) is left alone: the change is refused, nothing is sent, nothing is ended.
TEST_F(PrjManTest, AChangeWhileAnotherWindowsTransactionIsOpenIsRefused)
{
    ASSERT_TRUE(cn_->beginTrans());   // the copy's
    const struct { const char* name; std::function<void()> click; } cases[] = {
        {"add", [this] { w_->cmdAdd_Click(); }},
        {"update", [this] { w_->cmdUpd_Click(); }},
        {"delete", [this] { w_->cmdDel_Click(); }},
    };
    for (const auto& c : cases) {
        setFields("P1", "T1", "ASIS", "E1", "d");
        cn_->clearStatements();
        msgs_.texts.clear();
        // The answers are refilled with Yes for every case, so a refusal can only come from the
        // open transaction and not from a declined question.
        msgs_.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Yes};
        c.click();
        EXPECT_TRUE(cn_->sqlTexts().isEmpty()) << c.name;
        EXPECT_EQ(msgs_.last(), repo::otherTransactionText()) << c.name;
        // The depth is still 1, the level opened at the top of the test, so the refused change
        // neither nested into that transaction nor ended it.
        EXPECT_EQ(cn_->transactionDepth(), 1) << c.name;
        EXPECT_EQ(cn_->rollbacks(), 0) << c.name;
        EXPECT_EQ(cn_->commits(), 0) << c.name;
    }
    EXPECT_EQ(repo::otherTransactionText(),
              QString::fromUtf8("Repository DB에서 다른 작업(트랜잭션)이 진행 중입니다.\r\n작업이 끝난 후 다시 시도하십시오."));
}

TEST_F(PrjManTest, ScriptsAreShownNotRun)
{
    setFields("O'P", "T", "ASIS", "");
    w_->cmdDelPrjData_Click();
    EXPECT_EQ(msgs_.last(), "실행(EXECUTION) 명을 지정해야 합니다.");
    EXPECT_TRUE(shown_.isEmpty());
    w_->txtExecNm->setText("E");
    w_->cmdDelPrjData->click();
    ASSERT_EQ(shown_.size(), 1);
    // The script is plain text without parameters, so the quote in O'P has to be doubled to stay
    // inside its literal.
    EXPECT_TRUE(shown_[0].contains("UPPER('O''P')"));
    w_->cmdGetSrc->click();
    EXPECT_TRUE(shown_.last().contains("INSERT INTO QXM.QXM$PRJ_INFO "));
    EXPECT_TRUE(cn_->sqlTexts().isEmpty());

    // No owner: the fill script is refused with the Setup menu's hint.
    g_.g().gv_RepOwner.clear();
    const auto before = shown_.size();
    w_->cmdGetSrc_Click();
    EXPECT_EQ(shown_.size(), before);
    EXPECT_EQ(msgs_.last(), "\"Setup\" - \"Set Repository Owner\" 메뉴에서\r\nRepository Owner를 지정해야 합니다.");
}

TEST_F(PrjManTest, PaintingFollowsClicksButNotDrags)
{
    // Row 2 has the type XX, which is neither of the two accepted types, to show that copying such
    // a row leaves the combo box as it was.
    listReturns({{"A", "T", "ASIS", "E1", "c", "", "N/A"}, {"B", "T", "XX", "E2", "c", "", "N/A"}});
    w_->cmdGetList_Click();
    w_->cbTaskGB->setCurrentText("TOBE");
    clickRow(2);
    EXPECT_TRUE(w_->isPainted(2));
    EXPECT_FALSE(w_->isPainted(1));
    EXPECT_EQ(w_->txtPrjNm->text(), "B");
    EXPECT_EQ(w_->cbTaskGB->currentText(), "TOBE");   // neither ASIS nor TOBE: unchanged
    // A second click on a painted row must leave it painted; painting is not a toggle.
    clickRow(2);
    EXPECT_TRUE(w_->isPainted(2));

    w_->show();
    QApplication::processEvents();
    // Grid row r is view row r - 1: row 0 is the heading.
    const QRect r1 = w_->fgPM->visualRect(w_->fgPM->model()->index(0, 1));
    const QRect r2 = w_->fgPM->visualRect(w_->fgPM->model()->index(1, 2));
    // The press lands on grid row 2 and the release on row 1. The boxes follow the row where the
    // drag ended, while the paint stays on row 2.
    QTest::mousePress(w_->fgPM->viewport(), Qt::LeftButton, {}, r2.center());
    QTest::mouseMove(w_->fgPM->viewport(), r1.center());
    QTest::mouseRelease(w_->fgPM->viewport(), Qt::LeftButton, {}, r1.center());
    QApplication::processEvents();
    EXPECT_EQ(w_->txtPrjNm->text(), "A");   // the drag ended on row 1: copied
    EXPECT_TRUE(w_->isPainted(2));
    clickRow(1);
    EXPECT_EQ(w_->txtPrjNm->text(), "A");   // copied
    EXPECT_TRUE(w_->isPainted(2));          // painting stays
    EXPECT_FALSE(w_->isPainted(1));
}

TEST_F(PrjManTest, MarkersAndTodayAndIncludeRowsSetting)
{
    w_->txtPrjNm->setText("P[I]");
    w_->txtTaskNm->setText("TASK[i]");
    w_->txtExecNm->setText("E1_[I]");
    QFocusEvent out(QEvent::FocusOut);
    // Only the task box gets the focus event, yet all three name boxes are cleaned. The marker
    // goes in either case, and an underscore before it goes too: "E1_[I]" becomes "E1".
    QApplication::sendEvent(w_->txtTaskNm, &out);
    EXPECT_EQ(w_->txtPrjNm->text(), "P");
    EXPECT_EQ(w_->txtTaskNm->text(), "TASK");
    EXPECT_EQ(w_->txtExecNm->text(), "E1");
    QTest::mouseDClick(w_->txtExecNm, Qt::LeftButton);
    EXPECT_EQ(w_->txtExecNm->text(), "250114");

    w_->chkRows->setChecked(true);
    // Closing the window is what stores the check box; the value is read back from the registry as
    // "1", and a second window picks it up while being constructed.
    w_->close();
    QString v;
    EXPECT_EQ(mdRegistry::f_RegGet(mdRegistry::HKEY_CURRENT_USER, g_.g().gv_RegKey + "\\Form_PrjMan", "CHKROWS", v), -1);
    EXPECT_EQ(v, "1");
    frmPrjMan again;
    EXPECT_TRUE(again.chkRows->isChecked());
}

TEST_F(PrjManTest, TabWalksTheBoxesTopToBottom)
{
    const QList<QWidget*> expected{w_->txtPrjNm, w_->txtTaskNm, w_->cbTaskGB, w_->txtExecNm, w_->txtDesc,
                                   w_->cmdGetList};
    QList<QWidget*> walked{w_->txtPrjNm};
    // Qt's focus chain is a ring that also holds widgets Tab does not stop at, so those are
    // skipped and the loop ends by count, not at an end of the chain.
    for (QWidget* f = w_->txtPrjNm->nextInFocusChain(); walked.size() < expected.size(); f = f->nextInFocusChain())
        if (f->focusPolicy() & Qt::TabFocus) walked << f;
    EXPECT_EQ(walked, expected);

    // Tab in the description goes on to the next control instead of typing a tab
    w_->txtDesc->setPlainText("desc");
    QTest::keyClick(w_->txtDesc, Qt::Key_Tab);
    EXPECT_EQ(w_->txtDesc->toPlainText(), "desc");
}

TEST_F(PrjManTest, GridIsAFlexGridThatShowsThePaintingAndCopies)
{
    listReturns({{"P1", "T1", "ASIS", "E1", "c", "d1", "N/A"}, {"P2", "T2", "TOBE", "E2", "c", "d2", "N/A"}});
    w_->cmdGetList_Click();
    const grid::FlexGrid* g = w_->grid();
    EXPECT_EQ(g->colWidth(0), 400);
    EXPECT_EQ(g->colWidth(6), 1400);
    EXPECT_EQ(g->colWidth(7), g->defaultColWidth());
    // Column 7 is the last one, so the paint is expected to reach the end of row 1, while row 2
    // keeps the window colour.
    EXPECT_EQ(g->cellBackColor(1, 7), 0xC0FFC0u);
    EXPECT_EQ(g->cellBackColor(2, 1), grid::clWindow);
    // The view paints row 1 (its first row) light green, the heading row is its header.
    const QAbstractItemModel* m = w_->fgPM->model();
    EXPECT_EQ(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "PROJECT");

    clickRow(2);
    w_->grid()->setColSel(3);
    // The selection is row 2, columns 1 to 3, but the copied text also brings the heading row and
    // the row number. Cells are separated by tabs and rows by a single CR.
    EXPECT_EQ(mdGrid::copyText(*w_->grid(), -1), "\tPROJECT\tTASK\tTYPE\r2\tP2\tT2\tTOBE");
}

TEST_F(PrjManTest, WheelScrollsOneRowAndIsUnhookedWithTheWindow)
{
    QList<QStringList> rows;
    for (int i = 0; i < 60; ++i) rows << QStringList{"P" + QString::number(i), "T", "ASIS", "E", "c", "", "N/A"};
    listReturns(rows);
    // Taken while the fixture's window already exists, so its hook is included and destroying the
    // window must bring the count to one less.
    const int before = MOD_WheelScroll::hookedCount();
    w_->show();
    w_->cmdGetList_Click();
    QApplication::processEvents();
    ASSERT_EQ(w_->grid()->topRow(), 1);
    // Qt reports 120 per standard wheel notch, so -360 is three notches down in one event; the
    // grid still moves by a single row, from 1 to 2.
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(w_->fgPM->viewport(), &down);
    EXPECT_EQ(w_->grid()->topRow(), 2);
    w_.reset();
    EXPECT_EQ(MOD_WheelScroll::hookedCount(), before - 1);
}

TEST_F(PrjManTest, DeleteMovesRowsUpAndKeepsOneDataRow)
{
    listReturns({{"A", "T", "ASIS", "E1", "c", "", "N/A"}, {"B", "T", "ASIS", "E2", "c", "", "N/A"},
                 {"C", "T", "ASIS", "E3", "c", "", "N/A"}});
    w_->cmdGetList_Click();
    cn_->onPattern("^DELETE").affected(1);
    clickRow(3);
    w_->grid()->setRow(1);   // moved without a click: row 3 stays painted
    w_->cmdDel_Click();
    // The current row, A, left the grid and B and C moved up with their paint recalculated: the
    // heading and two data rows remain.
    ASSERT_EQ(w_->grid()->rows(), 3);
    EXPECT_EQ(w_->cell(1, 1), "B");
    EXPECT_EQ(w_->cell(2, 1), "C");
    EXPECT_EQ(w_->txtPrjNm->text(), "B");
    EXPECT_TRUE(w_->isPainted(1));   // the click after the delete paints the current row
    EXPECT_FALSE(w_->isPainted(2));

    // The first of these removes a row; the second meets the last data row, which is blanked
    // instead of removed, so the grid keeps one fixed heading row and one data row.
    w_->cmdDel_Click();
    w_->cmdDel_Click();
    EXPECT_EQ(w_->grid()->rows(), 2);
    EXPECT_EQ(w_->grid()->fixedRows(), 1);
    EXPECT_EQ(w_->cell(0, 1), "PROJECT");
    EXPECT_EQ(w_->cell(1, 1), "");
}
