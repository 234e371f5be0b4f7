/*
 * Drives the repository script dialog frmCrRep through its public widgets and checks what it would
 * hand over. The fixture installs its own repo::Services, so a finished script lands in shown_ and
 * the widget passed with it in owner_ instead of in a window. It also copies the setup SQL files
 * into the folder of g_, from which the dialog assembles its text. Messages are trapped in msgs_,
 * so a refusal shows up as a message while shown_ stays empty.
 */
#include "repository/frmCrRep.h"
#include "repository/RepServices.h"

#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class CrRepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services_.showText = [this](const QString& t, bool, QWidget* o) { shown_ = t; owner_ = o; };
        prev_ = repo::setServices(&services_);
        // QFile::copy creates no folders, so Config/1.Setup must already exist under g_.dir()
        // here.
        const QDir src(QDir(test::sourceDir()).filePath("Config/1.Setup"));
        for (const QString& f : src.entryList(QDir::Files))
            QFile::copy(src.filePath(f), QDir(g_.dir()).filePath("Config/1.Setup/" + f));
    }
    // services_ dies with the fixture, so the previous pointer has to be back in place before
    // that.
    void TearDown() override { repo::setServices(prev_); }
    test::ScopedGlobals g_;
    test::MessageTrap msgs_;
    repo::Services services_;
    repo::Services* prev_ = nullptr;
    QString shown_;
    QWidget* owner_ = nullptr;
};
}

TEST_F(CrRepTest, Defaults)
{
    // Emptied globals force the fallback to QXM01 and SYSAUX; b is built after they are set and
    // takes REP and USERS.
    g_.g().gv_RepOwner.clear();
    g_.g().gv_RepTBS.clear();
    frmCrRep a;
    EXPECT_EQ(a.txtRepUser->text(), "QXM01");
    EXPECT_EQ(a.txtTBS->text(), "SYSAUX");
    // isHidden() is asked because the dialog is not shown: isVisible() would be false for both
    // boxes.
    EXPECT_FALSE(a.chkCaptureOnly->isHidden());
    EXPECT_TRUE(a.chkWebUI->isHidden());
    EXPECT_TRUE(a.optDBType[0]->isChecked());
    EXPECT_FALSE(a.optDBType[1]->isEnabled());
    EXPECT_TRUE(a.optOut[0]->isChecked());
    EXPECT_TRUE(a.cmdGetSQL->isDefault());
    g_.g().gv_RepOwner = "REP";
    g_.g().gv_RepTBS = "USERS";
    frmCrRep b;
    EXPECT_EQ(b.txtRepUser->text(), "REP");
    EXPECT_EQ(b.txtTBS->text(), "USERS");
}

TEST_F(CrRepTest, KeepsItsDesignedWidthSoTheCaptionShows)
{
    frmCrRep d;
    d.show();
    // The lower bounds come to 350 and 255 pixels.
    EXPECT_GE(d.width(), 5250 / 15);
    EXPECT_GE(d.frMain->width(), 3825 / 15);
}

TEST_F(CrRepTest, TiberoOnlyWithCaptureOnly)
{
    frmCrRep d;
    d.chkCaptureOnly->click();
    EXPECT_TRUE(d.optDBType[1]->isEnabled());
    d.optDBType[1]->click();
    // Picking the second type replaced the default SYSAUX with USR. Leaving capture-only below
    // moves the choice back to the first type but does not bring SYSAUX back.
    EXPECT_EQ(d.txtTBS->text(), "USR");
    EXPECT_TRUE(d.optDBType[1]->font().bold());
    d.chkCaptureOnly->click();
    EXPECT_TRUE(d.optDBType[0]->isChecked());
    EXPECT_FALSE(d.optDBType[1]->isEnabled());
    EXPECT_EQ(d.txtTBS->text(), "USR");

    d.chkCaptureOnly->click();
    // A name typed before the switch survives it, unlike the default above.
    d.txtTBS->setText("TBS_DATA");
    d.optDBType[1]->click();
    EXPECT_EQ(d.txtTBS->text(), "TBS_DATA");
}

TEST_F(CrRepTest, GetScriptBuildsTheChosenList)
{
    frmCrRep d;
    // The owner is trimmed and upper-cased: " system " ends up as SYSTEM in the script.
    d.txtRepUser->setText(" system ");
    d.cmdGetSQL->click();
    EXPECT_EQ(owner_, &d);
    EXPECT_FALSE(shown_.contains("1.5.Explan Table.SQL"));
    EXPECT_TRUE(shown_.contains("--**  1.4.Project_Info.SQL"));
    EXPECT_FALSE(shown_.contains("spool"));
    EXPECT_TRUE(shown_.contains("CREATE TABLE SYSTEM.QXM$PRJ_INFO"));
    // Every file of the list is shipped: the routines stand in the script under the owner.
    EXPECT_TRUE(d.lastAssembly().missing.isEmpty());
    EXPECT_TRUE(shown_.contains("CREATE OR REPLACE PROCEDURE SYSTEM.QXMP$CAPTURE("));

    d.txtRepUser->setText("qxm02");
    d.optOut[1]->click();
    d.chkCaptureOnly->click();
    d.optDBType[1]->click();
    d.cmdGetSQL->click();
    EXPECT_TRUE(shown_.startsWith("set SERVEROUTPUT on\r\n"));
    EXPECT_TRUE(shown_.contains("--**  1.6.TempTable 4 OnTheFly.Tibero.SQL"));
    EXPECT_TRUE(shown_.contains("--**  1.2.AddOn Table.SQL"));
    EXPECT_TRUE(shown_.contains("-- exec dbms_output.put_line('Created :: 1.4.Project_Info');"));
    // txtTBS still held SYSAUX, so USR here comes from the switch of the database type.
    EXPECT_TRUE(shown_.contains("CREATE TABLE QXM02.QXM$SQL (") && shown_.contains(") tablespace USR;"));
    EXPECT_TRUE(shown_.contains("-- execute dbms_stats.gather_table_stats('QXM02', 'QXM$SQL');"));
}

TEST_F(CrRepTest, Refusals)
{
    frmCrRep d;
    const struct { const char* user; const char* tbs; const char* msg; } cases[] = {
        {"  ", "SYSAUX", "Repository Owner명을 지정해야 합니다."},
        {"QXM", " ", "Repository 생성을 위한 Tablespace명을 지정해야 합니다."},
        {"QXM X", "SYSAUX", "\"QXM X\""},
        {"QXM", "TBS;DROP", "\"TBS;DROP\""},
    };
    for (const auto& c : cases) {
        d.txtRepUser->setText(QString::fromUtf8(c.user));
        d.txtTBS->setText(QString::fromUtf8(c.tbs));
        d.cmdGetSQL_Click();
        EXPECT_TRUE(msgs_.last().contains(QString::fromUtf8(c.msg))) << c.msg;
    }
    // shown_ is still empty after the loop, so none of the four inputs produced a script.
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(CrRepTest, OneDialogKeepsItsEntriesWhileOpen)
{
    frmCrRep* a = frmCrRep::showDialog(nullptr);
    a->txtRepUser->setText("TYPED");
    frmCrRep* b = frmCrRep::showDialog(nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->txtRepUser->text(), "TYPED");
    b->close();
    QTest::qWait(0);
    // Flushes a deletion that close() has posted; the next showDialog() must not meet the old
    // instance.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmCrRep* c = frmCrRep::showDialog(nullptr);
    // The text proves the dialog is new. Comparing pointers could not, as a new object may get the
    // old address.
    EXPECT_EQ(c->txtRepUser->text(), "QXM01");
    c->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A base folder without the setup files: the message says where they were looked for.
TEST_F(CrRepTest, GetScriptNamesTheFolderItLookedIn)
{
    g_.g().gv_BaseDir = g_.path("elsewhere");
    frmCrRep d;
    d.cmdGetSQL->click();
    // The missing files are gathered into a single message, not reported one by one.
    ASSERT_EQ(msgs_.texts.size(), 1);
    const QString head = test::u("다음 설치 파일을 찾을 수 없습니다. 스크립트가 완전하지 않습니다.\r\n폴더 : ")
                         + QDir::toNativeSeparators(g_.path("elsewhere/Config/1.Setup")) + "\r\n\r\n";
    EXPECT_TRUE(msgs_.last().startsWith(head + "0.Grant Prv.SQL\r\n")) << msgs_.last().toStdString();
}
