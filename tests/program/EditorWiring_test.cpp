/*
 * Drives the SQL editor end to end through the program's real wiring, with a scripted connection
 * in place of the repository. The fixture gives the compare window a grid of one data row, whose
 * TEMP1 column holds the colour marks of the tuned SQL. The tests open the editor from a text
 * box's popup and check which route it takes. From the compare window's tuned box it loads the
 * row's marks and Apply writes them back; from other boxes it hides its buttons and empties the
 * mark list. The list in use travels through the global gv_TuneSQLColor.
 */
#include "compare/frmCompare.h"
#include "compare/frmSQL.h"
#include "compare/frmUpdSQLBind.h"
#include "repository/frmMenu1.h"

#include "app/Hooks.h"
#include "grid/FlexGrid.h"
#include "program/Program.h"
#include "program/frmMain.h"
#include "sqltext/frmLOG.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Raises the shared text popup through raise() and picks the item by object name, as a user does.
void pickFromPopup(const std::function<void()>& raise, const char* itemName)
{
    // If the popup runs its own event loop, nothing after raise() executes until it closes, so the
    // choice has to come from a timer started beforehand.
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : m->actions())
                if (a->objectName() == QLatin1String(itemName)) m->setActiveAction(a);
            QTest::keyClick(m, Qt::Key_Return);
            poll.stop();
        } else if (++tries > 50) {
            // Gives up on the 51st tick without a popup, about half a second, so that the wait
            // after raise() ends.
            poll.stop();
        }
    });
    poll.start(10);
    raise();
    while (poll.isActive()) QTest::qWait(10);
}

class EditorWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_.g().gv_RepOwner = "QXM";
        g_.g().gv_KeywordColor = false;
        g_.cn().rep = cn_;
        app::wireProgram(main_);
        w_ = frmCompare::instance();
        grid::FlexGrid* g = w_->fgSQLGrid;
        // Column 0 stays unnamed and columns 1 to 4 carry the names; row 0 is the header and row 1
        // the only data row.
        g->setCols(5);
        g->setRows(2);
        const char* names[] = {"BF_CAPTURE_ID", "AF_CAPTURE_ID", "EXEC_ID", "TEMP1"};
        for (int c = 1; c <= 4; ++c) {
            g->setTextMatrix(0, c, QString::fromLatin1(names[c - 1]));
            // Lookups by name must lead to the same column as the grid header: TEMP1 is column 4,
            // where the tests put and read the marks.
            g_.g().gv_CmpRow.setColumn(QString::fromLatin1(names[c - 1]), c);
        }
        g->setTextMatrix(1, 1, "B1");
        g->setTextMatrix(1, 2, "A1");
        g->setTextMatrix(1, 3, "E1");
        g->setRow(1);
    }
    void TearDown() override
    {
        // The editor and the bulk dialog are children of the compare window, so they go first.
        // These windows are shared instances that would otherwise live on into the next test.
        if (frmSQL::loaded()) delete frmSQL::loaded();
        if (frmUpdSQLBind::loaded()) delete frmUpdSQLBind::loaded();
        if (frmCompare::exists()) delete frmCompare::instance();
    }
    void view(QTextEdit* box)
    {
        pickFromPopup([&] { frmMenu1::popTxtOut(w_, box, box->mapToGlobal(box->rect().center())); }, "mnuPopWin1");
    }

    // Members are destroyed in reverse order, so the globals outlast the main window and the
    // connection.
    test::ScopedGlobals g_;
    test::MessageTrap msgs_;
    std::shared_ptr<test::ScriptedConnection> cn_ = std::make_shared<test::ScriptedConnection>();
    frmMain main_;
    frmCompare* w_ = nullptr;
};

} // namespace

TEST_F(EditorWiring, ViewOnTheTunedBoxOpensTheEditorOnTheRowsMarks)
{
    w_->txtTuneSQL->setPlainText("SELECT A FROM T");
    // A mark is start, length and colour letter, closed by a slash: 7:1:R/ paints the single
    // character at offset 7, the A, red.
    w_->fgSQLGrid->setTextMatrix(1, 4, "7:1:R/");
    view(w_->txtTuneSQL);
    frmSQL* e = frmSQL::loaded();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(e->cmdOK->isVisible());
    EXPECT_TRUE(e->cmdCancel->isVisible());
    EXPECT_EQ(g_.g().gv_TuneSQLColor, "7:1:R/");
    EXPECT_EQ(e->txtSQL->toPlainText(), "SELECT A FROM T");
    EXPECT_EQ(e->parentWidget(), w_);

    // Marks, then Apply writes the row's list and the text back
    QTextCursor c = e->txtSQL->textCursor();
    // Offsets 9 up to 13 select FROM, so the new mark is 9:4:B/, appended behind the one already
    // in the row.
    c.setPosition(9);
    c.setPosition(13, QTextCursor::KeepAnchor);
    e->txtSQL->setTextCursor(c);
    e->s_SetColor("BLUE");
    QTest::mouseClick(e->cmdOK, Qt::LeftButton, Qt::NoModifier, e->cmdOK->rect().center());
    EXPECT_EQ(w_->fgSQLGrid->textMatrix(1, 4), "7:1:R/9:4:B/");
    EXPECT_EQ(w_->txtTuneSQL->toPlainText(), "SELECT A FROM T");

    // The output pane takes the plain editor route: no buttons, no list
    w_->txtOut->setPlainText("SELECT 1 FROM DUAL");
    view(w_->txtOut);
    // The same editor window is used again, so what the tuned route left in it has to be undone.
    ASSERT_EQ(frmSQL::loaded(), e);
    EXPECT_FALSE(e->cmdOK->isVisible());
    EXPECT_FALSE(e->cmdCancel->isVisible());
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QString());
    EXPECT_EQ(e->txtSQL->toPlainText(), "SELECT 1 FROM DUAL");
}

TEST_F(EditorWiring, BulkUpdateOpensFromTheActionMenuAndItsTunedBoxTakesThePlainRoute)
{
    w_->mnuUpdSQLBind->trigger();
    frmUpdSQLBind* d = frmUpdSQLBind::loaded();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->parentWidget(), w_);
    w_->mnuUpdSQLBind->trigger();
    EXPECT_EQ(frmUpdSQLBind::loaded(), d);

    // The row has a mark on purpose: the empty list below shows that the bulk dialog's box does
    // not pick it up.
    w_->fgSQLGrid->setTextMatrix(1, 4, "0:1:R/");
    d->txtTuneSQL->setPlainText("SELECT 2 FROM DUAL");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    pickFromPopup([&] {
        QTest::mouseClick(d->txtTuneSQL->viewport(), Qt::RightButton, Qt::NoModifier, d->txtTuneSQL->viewport()->rect().center());
    }, "mnuPopWin1");
    frmSQL* e = frmSQL::loaded();
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->cmdOK->isVisible());
    EXPECT_FALSE(e->tunedRoute());
    EXPECT_EQ(g_.g().gv_TuneSQLColor, QString());
    EXPECT_EQ(e->txtSQL->toPlainText(), "SELECT 2 FROM DUAL");
}

// The editor's Apply runs the compare window's real save: the marks made in the editor reach the
// stored tuning description behind its marker, in one committed transaction.
TEST_F(EditorWiring, ApplySavesTheTuningResultWithTheEditorsMarks)
{
    cn_->onPattern("FROM DBA_TABLES").rows({"CNT"}, {{"1"}});
    g_.g().gv_CmpRow.PRJ_NM = "P1";
    g_.g().gv_CmpRow.EXEC_ID = "E1";
    w_->txtMkTab->setText("QXM$WORK");
    w_->cbTStatus->setCurrentIndex(1);
    w_->txtTuneDesc->setPlainText("index added");
    w_->txtTuneSQL->setPlainText("SELECT A FROM T");
    view(w_->txtTuneSQL);
    frmSQL* e = frmSQL::loaded();
    ASSERT_TRUE(e);
    QTextCursor c = e->txtSQL->textCursor();
    c.setPosition(0);
    c.setPosition(6, QTextCursor::KeepAnchor);
    e->txtSQL->setTextCursor(c);
    e->s_SetColor("RED");
    // Cleared just before Apply, so the messages and statements checked below come from the save
    // alone.
    cn_->clearStatements();
    msgs_.texts.clear();
    QTest::mouseClick(e->cmdOK, Qt::LeftButton, Qt::NoModifier, e->cmdOK->rect().center());

    EXPECT_EQ(w_->fgSQLGrid->textMatrix(1, 4), "0:6:R/");
    ASSERT_FALSE(msgs_.texts.isEmpty());
    EXPECT_EQ(msgs_.texts.first(), QString::fromUtf8("Contents Sync.가 완료되었습니다.\r\n\r\nSync. 적용을위한 튜닝결과 Update를 바로 진행합니다."));
    EXPECT_TRUE(msgs_.last().startsWith(QString::fromUtf8("Update 수행이 완료되었습니다."))) << msgs_.last().toStdString();
    EXPECT_EQ(cn_->commits(), 1);
    EXPECT_EQ(cn_->transactionDepth(), 0);
    bool stored = false;
    // The text travels as a bound value, so the parameters are searched and not the SQL:
    // description, line break, marker, then the list.
    for (const test::Sent& s : cn_->statements())
        for (const db::Param& p : s.params)
            if (p.value.toString() == "index added\r\n[SET_COLOR]0:6:R/") stored = true;
    EXPECT_TRUE(stored) << cn_->sqlTexts().join("\n;\n").toStdString();
}
