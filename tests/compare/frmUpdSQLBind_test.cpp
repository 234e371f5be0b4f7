/*
 * Drives the bulk update window for REVISE_SQL as a user would, typing into its boxes and clicking
 * its button, against a SQLite table that stands in for the repository. The fixture puts its
 * connection into the shared globals before the window opens, traps message boxes so no test stops
 * at a dialog, and replaces the login hook with a recorder. Tests then check three things
 * together: the messages shown, the rows left in the table and the text left in the condition box.
 * One test needs no window and covers only the functions that build condition, statements and
 * questions.
 */
#include "compare/frmUpdSQLBind.h"
#include "compare/frmCompare.h"
#include "compare/frmUpdSQLBindLogic.h"

#include "app/Hooks.h"
#include "db/Connections.h"
#include "db/OdbcConnection.h"
#include "repository/PrjRegistry.h"
#include "repository/RepServices.h"
#include "repository/frmMenu1.h"
#include "sqltext/frmLOG.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using test::u;
const QString CRLF = QStringLiteral("\r\n");

// Each test starts with four rows, a to d, and a freshly opened window. Row c is the one that can
// make an update fail halfway.
class BulkUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SQLite calls its primary database main and ignores case, so owner MAIN makes a name such
        // as MAIN.QXM$SQL resolve to the table created below.
        g_.g().gv_RepOwner = QStringLiteral("MAIN");
        g_.g().gv_KeywordColor = false;
        // The copy must be taken before openLogin is replaced, or TearDown would put the recorder
        // back instead of the real hook.
        saved_ = app::hooks();
        app::hooks().openLogin = [this](const QString& role, QWidget*) { logins_ << role; };
        cn_ = std::make_shared<db::OdbcConnection>();
        ASSERT_TRUE(cn_->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(g_.path(QStringLiteral("rep.db")))))
            << qPrintable(cn_->errDescription());
        for (const char* sql : {
                 "CREATE TABLE QXM$SQL (SQL_ID TEXT, REVISE_SQL TEXT)",
                 "INSERT INTO QXM$SQL VALUES ('a', 'old a')",
                 "INSERT INTO QXM$SQL VALUES ('b', 'old b')",
                 "INSERT INTO QXM$SQL VALUES ('c', 'old c')",
                 "INSERT INTO QXM$SQL VALUES ('d', 'old d')",
                 // The third row refuses every write.
                 "CREATE TRIGGER NO_C BEFORE UPDATE ON QXM$SQL WHEN OLD.SQL_ID = 'c' "
                 "BEGIN SELECT RAISE(ABORT, 'row c is locked'); END"})
            ASSERT_TRUE(cn_->execute(QString::fromUtf8(sql))) << sql << ": " << qPrintable(cn_->errDescription());
        // The window is opened only after this, so it finds a repository connection in place. The
        // global and cn_ share one connection, which lets a test look at transaction state and
        // rows from outside the window.
        g_.cn().rep = cn_;
        d_ = frmUpdSQLBind::showFrom(nullptr);
    }
    void TearDown() override
    {
        // Both windows go before the hooks are restored. The checks keep TearDown from creating or
        // deleting a window that is not there, for instance when SetUp stopped at a failed ASSERT.
        if (frmUpdSQLBind::loaded()) delete frmUpdSQLBind::loaded();
        if (frmCompare::exists()) delete frmCompare::instance();
        if (frmLOG::existing()) frmLOG::existing()->hide();
        app::hooks() = saved_;
    }
    // Gives the table as "id=text" entries in SQL_ID order, so index 0 is row a whatever order the
    // rows were written in. It reads through cn_ and not through the global, and a failed query
    // gives an empty list.
    QStringList revised()
    {
        QStringList out;
        const db::RecordsetPtr rs = cn_->execute(QStringLiteral("SELECT SQL_ID, REVISE_SQL FROM QXM$SQL ORDER BY SQL_ID"));
        for (qsizetype r = 0; rs && r < rs->recordCount(); ++r) out << rs->cell(r, 0) + QStringLiteral("=") + rs->cell(r, 1);
        return out;
    }
    // The event goes straight to the button and is handled before the call returns, so results can
    // be checked at once. A control lying over the button would go unnoticed here, which is why
    // ControlsTakeTheMouseAndCaptionsFit looks at the layout.
    void press() { QTest::mouseClick(d_->cmdReviseSQL, Qt::LeftButton, Qt::NoModifier, d_->cmdReviseSQL->rect().center()); }
    QString logText() const { return frmLOG::existing() ? frmLOG::existing()->logText() : QString(); }

    test::ScopedGlobals g_;
    // An answer put into answers serves one question. With none queued, the window's questions are
    // answered so that the update goes ahead.
    test::MessageTrap trap_;
    app::Hooks saved_;
    std::shared_ptr<db::OdbcConnection> cn_;
    frmUpdSQLBind* d_ = nullptr;
    QStringList logins_;
};

} // namespace

TEST(frmUpdSQLBindLogic, ConditionIsNormalisedOnce)
{
    // A condition that does not begin with WHERE, in either case, gets "WHERE 1 = 1 " and a line
    // break in front, so a leading "and" becomes valid SQL. Outer spaces and one leading break are
    // dropped first: "\r\n\r\nAND X = 1" loses one break and keeps the other after the prefix.
    const struct { const char* typed; const char* used; } cases[] = {
        {"  and T.SQL_ID = 'abc'", "WHERE 1 = 1 \r\nand T.SQL_ID = 'abc'"},
        {"where T.SQL_ID = 'abc'", "where T.SQL_ID = 'abc'"},
        {"\r\nWHERE T.SQL_ID = 'abc'", "WHERE T.SQL_ID = 'abc'"},
        {"T.SQL_ID = 'abc'  ", "WHERE 1 = 1 \r\nT.SQL_ID = 'abc'"},
        {"WHERE 1 = 1 \r\nand T.SQL_ID = 'abc'", "WHERE 1 = 1 \r\nand T.SQL_ID = 'abc'"},   // a second run adds nothing
        {"\r\n\r\nAND X = 1", "WHERE 1 = 1 \r\n\r\nAND X = 1"},                               // one break only
        {"Wherever = 1", "Wherever = 1"},                                                      // five letters decide
    };
    for (const auto& c : cases) EXPECT_EQ(compare::normaliseWhere(u(c.typed)), u(c.used)) << c.typed;

    // Spaces and line breaks count as blank, but a tab counts as content.
    const struct { const char* text; bool blank; } blanks[] = {
        {"", true}, {"   ", true}, {"\r\n  \r\n", true}, {"\n", true}, {" x ", false}, {"\t", false}};
    for (const auto& b : blanks) EXPECT_EQ(compare::whereBlank(u(b.text)), b.blank) << b.text;

    const QString cond = QStringLiteral("WHERE 1 = 1 \r\nand T.SQL_ID = 'abc'");
    EXPECT_EQ(compare::reviseSelectSql(QStringLiteral("QXM"), cond),
              QStringLiteral("SELECT REVISE_SQL FROM QXM.QXM$SQL T WHERE 1 = 1 \r\nand T.SQL_ID = 'abc'"));
    // The condition refers to alias T, so it sits in a subselect that defines T and hands back
    // ROWIDs. The same condition text therefore works unchanged in both SELECT and UPDATE. The new
    // text is a bound parameter, so quotes in it need no escaping.
    EXPECT_EQ(compare::reviseUpdateSql(QStringLiteral("QXM"), cond),
              QStringLiteral("UPDATE QXM.QXM$SQL SET REVISE_SQL = ? WHERE ROWID IN (SELECT T.ROWID FROM QXM.QXM$SQL T "
                             "WHERE 1 = 1 \r\nand T.SQL_ID = 'abc')"));
    EXPECT_EQ(compare::countQuestion(3, QStringLiteral("Update Revise SQL")),
              u("총 3건의 Row(QXM$SQL)에 대해 \r\n\"Update Revise SQL\"를 수행하시겠습니까?"));
    EXPECT_EQ(compare::emptyReviseQuestion(QStringLiteral("REVISE SQL")),
              u("\"REVISE SQL\" 내용이 없습니다.\r\n\r\n빈 내용을 업데이트하시겠습니까?"));
}

TEST_F(BulkUpdateTest, WritesEveryRowOfTheConditionInOneGo)
{
    EXPECT_EQ(d_->windowTitle(), QStringLiteral("::Update SQLText : SQL Bind ::"));
    d_->txtWhere->setPlainText(QStringLiteral("  and T.SQL_ID IN ('a', 'b')"));
    // Non-ASCII letters, a line break and doubled quotes must all arrive in the table unaltered,
    // apart from the line ending.
    const QString text = u("SELECT /* 수정 */ 1\nFROM DUAL WHERE X = 'it''s'");
    d_->txtReviseSQL->setPlainText(text);
    press();
    // The box reports its line break as \n, although the condition is built with \r\n.
    EXPECT_EQ(d_->txtWhere->toPlainText(), QStringLiteral("WHERE 1 = 1 \nand T.SQL_ID IN ('a', 'b')"));
    ASSERT_EQ(trap_.texts.size(), 2) << trap_.texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(trap_.texts[0], u("총 2건의 Row(QXM$SQL)에 대해 \r\n\"Update Revise SQL\"를 수행하시겠습니까?"));
    EXPECT_EQ(trap_.texts[1], u("Update 수행이 완료되었습니다."));
    // The edit box works with \n, while the stored text has \r\n, so the expected value is
    // converted before comparing.
    const QString stored = QString(text).replace(QStringLiteral("\n"), CRLF);
    EXPECT_EQ(revised(), (QStringList{QStringLiteral("a=") + stored, QStringLiteral("b=") + stored,
                                      QStringLiteral("c=old c"), QStringLiteral("d=old d")}));
    EXPECT_FALSE(cn_->inTransaction());

    // Pressed again: the condition already starts with WHERE and stays as it is
    press();
    EXPECT_EQ(d_->txtWhere->toPlainText(), QStringLiteral("WHERE 1 = 1 \nand T.SQL_ID IN ('a', 'b')"));
}

TEST_F(BulkUpdateTest, AFailingRowLeavesEveryRow)
{
    // The SELECT is not touched by the trigger, so the question still counts 3 rows; the failure
    // comes only with the UPDATE.
    d_->txtWhere->setPlainText(QStringLiteral("and T.SQL_ID IN ('a', 'b', 'c')"));
    d_->txtReviseSQL->setPlainText(QStringLiteral("new"));
    press();
    ASSERT_EQ(trap_.texts.size(), 2);
    EXPECT_EQ(trap_.texts[0], u("총 3건의 Row(QXM$SQL)에 대해 \r\n\"Update Revise SQL\"를 수행하시겠습니까?"));
    EXPECT_TRUE(trap_.texts[1].startsWith(u("Update 수행중 에러발생.\r\n"))) << trap_.texts[1].toStdString();
    EXPECT_TRUE(trap_.texts[1].contains(QStringLiteral("row c is locked"))) << trap_.texts[1].toStdString();
    EXPECT_EQ(revised(), (QStringList{"a=old a", "b=old b", "c=old c", "d=old d"}));
    // RAISE(ABORT) undoes the failing statement but leaves an open transaction open in SQLite, so
    // the window has to end it itself.
    EXPECT_FALSE(cn_->inTransaction());
    EXPECT_EQ(logText(), QStringLiteral("\r\nSELECT REVISE_SQL FROM MAIN.QXM$SQL T WHERE 1 = 1 \r\nand T.SQL_ID IN ('a', 'b', 'c')"));
}

TEST_F(BulkUpdateTest, EntryChecksAndQuestions)
{
    // No condition
    d_->txtWhere->setPlainText(QStringLiteral(" \n  "));
    press();
    EXPECT_EQ(trap_.last(), u("WHERE 조건이 없습니다."));
    // A widget has focus only while its window is active, which a test run may not grant, so focus
    // is checked only when the window is active.
    EXPECT_TRUE(d_->txtWhere->hasFocus() || !d_->isActiveWindow());

    // No row selected
    trap_.texts.clear();
    d_->txtWhere->setPlainText(QStringLiteral("WHERE T.SQL_ID = 'zz'"));
    d_->txtReviseSQL->setPlainText(QStringLiteral("x"));
    press();
    // With a count of 0 the run ends before the count question, so this is the sole message.
    EXPECT_EQ(trap_.texts, QStringList{u("Update 가능한 대상 목록이 없습니다.")});

    // No to the count question: nothing written
    trap_.texts.clear();
    d_->txtWhere->setPlainText(QStringLiteral("WHERE T.SQL_ID = 'a'"));
    trap_.answers = {app::MsgAnswer::No};
    press();
    EXPECT_EQ(trap_.texts.size(), 1);
    EXPECT_EQ(revised().first(), QStringLiteral("a=old a"));

    // Empty revised text: the question; No stops, Yes writes the empty text
    trap_.texts.clear();
    d_->txtReviseSQL->setPlainText(QStringLiteral(" \n "));
    trap_.answers = {app::MsgAnswer::No};
    press();
    // The question about empty text comes before the one about the row count, so No leaves just
    // this one message.
    EXPECT_EQ(trap_.texts, QStringList{u("\"REVISE SQL\" 내용이 없습니다.\r\n\r\n빈 내용을 업데이트하시겠습니까?")});
    EXPECT_EQ(revised().first(), QStringLiteral("a=old a"));
    trap_.texts.clear();
    press();
    // The queued No is used up, so this run shows the empty-text question, the count question and
    // the completion message.
    EXPECT_EQ(trap_.texts.size(), 3);
    EXPECT_EQ(trap_.last(), u("Update 수행이 완료되었습니다."));
    // Blank text is stored as typed, not trimmed: space, break, space.
    EXPECT_EQ(revised().first(), QStringLiteral("a= \r\n "));
}

TEST_F(BulkUpdateTest, RejectedConditionShowsTheStatement)
{
    // Without AND the prefix makes SQL the database refuses.
    d_->txtWhere->setPlainText(QStringLiteral("T.SQL_ID = 'a'"));
    d_->txtReviseSQL->setPlainText(QStringLiteral("x"));
    press();
    // A single message shows that the run stopped while fetching the rows, before the count
    // question. The condition had become "WHERE 1 = 1 \r\nT.SQL_ID = 'a'", two expressions with no
    // operator between them.
    ASSERT_EQ(trap_.texts.size(), 1);
    EXPECT_TRUE(trap_.last().startsWith(u("대상목록 가져오기중 에러 발생.\r\n"))) << trap_.last().toStdString();
    EXPECT_TRUE(trap_.last().contains(QStringLiteral(" - "))) << trap_.last().toStdString();
    EXPECT_EQ(logText(), QStringLiteral("\r\nSELECT REVISE_SQL FROM MAIN.QXM$SQL T WHERE 1 = 1 \r\nT.SQL_ID = 'a'"));
    EXPECT_EQ(revised().first(), QStringLiteral("a=old a"));
}

TEST_F(BulkUpdateTest, ConnectionStatesAndOwner)
{
    d_->txtReviseSQL->setPlainText(QStringLiteral("x"));
    // Another window's open transaction is not ended here
    ASSERT_TRUE(cn_->beginTrans());
    d_->txtWhere->setPlainText(QStringLiteral("WHERE T.SQL_ID = 'a'"));
    press();
    EXPECT_EQ(trap_.last(), repo::otherTransactionText());
    EXPECT_TRUE(cn_->inTransaction());
    // The transaction is still the test's own to end; left open, it would stop the next press for
    // the same reason.
    ASSERT_TRUE(cn_->rollbackTrans());
    EXPECT_EQ(revised().first(), QStringLiteral("a=old a"));

    // An owner that is no plain name never reaches the statement
    trap_.texts.clear();
    // Spliced into the statement, this owner would end it early and turn the rest into a comment.
    g_.g().gv_RepOwner = QStringLiteral("MAIN.QXM$SQL T; DROP TABLE X --");
    press();
    ASSERT_EQ(trap_.texts.size(), 1);
    EXPECT_FALSE(trap_.last().contains(u("Update 수행")));
    EXPECT_EQ(revised().first(), QStringLiteral("a=old a"));

    // No repository connection: the login opens, the box already shows the condition it will use
    frmCompare::instance();
    // Cleared after frmCompare exists, so the list holds only logins asked for by the press below.
    logins_.clear();
    // Drops only the global's reference; cn_ keeps the connection itself alive.
    g_.cn().rep.reset();
    d_->txtWhere->setPlainText(QStringLiteral("and T.SQL_ID = 'a'"));
    press();
    EXPECT_EQ(logins_, QStringList{QStringLiteral("R3")});
    EXPECT_EQ(d_->txtWhere->toPlainText(), QStringLiteral("WHERE 1 = 1 \nand T.SQL_ID = 'a'"));
}

TEST_F(BulkUpdateTest, ControlsTakeTheMouseAndCaptionsFit)
{
    for (QWidget* c : d_->findChildren<QWidget*>()) {
        // Geometry is relative to the parent, so only direct children can be compared with the
        // window's size.
        if (!c->isVisibleTo(d_) || c->parentWidget() != d_ || c->objectName().isEmpty()) continue;
        QWidget* hit = d_->childAt(c->geometry().center());
        // In a text box the topmost widget at the centre can be an inner one such as its viewport,
        // so a descendant counts as a hit too.
        EXPECT_TRUE(hit == c || c->isAncestorOf(hit)) << c->objectName().toStdString();
        EXPECT_LE(c->geometry().right(), d_->width()) << c->objectName().toStdString();
        EXPECT_LE(c->geometry().bottom(), d_->height()) << c->objectName().toStdString();
        if (auto* b = qobject_cast<QPushButton*>(c)) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << b->objectName().toStdString();
        }
        if (auto* l = qobject_cast<QLabel*>(c)) {
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->objectName().toStdString();
        }
    }
}

TEST_F(BulkUpdateTest, OtherButtonsDoNothingAndTheBoxesRaiseTheTextPopupWithoutApply)
{
    trap_.texts.clear();
    for (QPushButton* b : {d_->cmdReviseBind, d_->cmdTuningSQL, d_->cmdTuningBind})
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    EXPECT_TRUE(trap_.texts.isEmpty());
    EXPECT_EQ(revised().first(), QStringLiteral("a=old a"));

    frmMenu1* m = frmMenu1::instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d_));
    for (QTextEdit* box : {d_->txtReviseSQL, d_->txtReviseBind, d_->txtTuneSQL, d_->txtTuneBind}) {
        // Starts as true so that the test fails if no popup ever appears.
        bool applyShown = true;
        QString popupName;
        QTimer poll;
        // The timer must run before the click, because a menu may hold the click in its own event
        // loop until closed. The Apply entry is read before closing, since it is visible again
        // afterwards.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* p = QApplication::activePopupWidget()) {
                popupName = p->objectName();
                applyShown = m->mnuTxtApply->isVisible();
                p->close();
                poll.stop();
            }
        });
        poll.start(10);
        // A text edit receives its mouse events through the viewport, not the outer frame.
        QTest::mouseClick(box->viewport(), Qt::RightButton, Qt::NoModifier, box->viewport()->rect().center());
        // Allows about 500 ms, 50 rounds of 10 ms, for a popup that opens only after the click has
        // returned.
        for (int i = 0; i < 50 && poll.isActive(); ++i) QTest::qWait(10);
        poll.stop();
        EXPECT_EQ(popupName, QStringLiteral("mnuTxtOut")) << box->objectName().toStdString();
        EXPECT_FALSE(applyShown) << box->objectName().toStdString();
        // These globals tell the shared menu which box and which window it was opened for, so they
        // must follow each click.
        EXPECT_EQ(g_.g().gv_CurRichText, box);
        EXPECT_EQ(g_.g().gv_PopForm, d_);
        EXPECT_TRUE(m->mnuTxtApply->isVisible());   // back for the next popup of another window
    }
}
