#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include "db/Connections.h"
#include "db/OdbcConnection.h"
#include "replay/frmReplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// A user data source of its own: an odbc.ini naming a new SQLite database.
class SqliteDataSource {
public:
    SqliteDataSource()
    {
        prev_ = qgetenv("ODBCINI");
        hadPrev_ = qEnvironmentVariableIsSet("ODBCINI");
        test::writeFile(dir_.filePath("odbc.ini"),
                        QStringLiteral("[zvreplay]\nDriver=SQLite3\nDatabase=%1\n").arg(dir_.filePath("rep.db")).toUtf8());
        qputenv("ODBCINI", dir_.filePath("odbc.ini").toLocal8Bit());
    }
    ~SqliteDataSource()
    {
        if (hadPrev_) qputenv("ODBCINI", prev_);
        else qunsetenv("ODBCINI");
    }

private:
    QTemporaryDir dir_;
    QByteArray prev_;
    bool hadPrev_ = false;
};

QStringList items(QComboBox* cb)
{
    QStringList l;
    for (int i = 0; i < cb->count(); ++i) l << cb->itemText(i);
    return l;
}

QString scalar(db::Connection& cn, const QString& sql)
{
    auto rs = cn.execute(sql);
    return rs && !rs->eof() ? rs->value(0) : QStringLiteral("<%1>").arg(cn.errDescription());
}

} // namespace

TEST(ReplayOdbc, TestButtonAndRegistrationOnSqlite)
{
    SqliteDataSource dsn;
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    const db::ConnectionPtr rep = db::createConnection();
    ASSERT_TRUE(rep->open("DSN=zvreplay;")) << qPrintable(rep->errDescription());
    for (const char* sql : {"CREATE TABLE QXM$PRJ_INFO (PRJ_NM VARCHAR(100), TASK_NM VARCHAR(100), TASK_GB VARCHAR(10), "
                            "EXEC_NM VARCHAR(100), CREATED VARCHAR(20), CMT VARCHAR(4000))",
                            "INSERT INTO QXM$PRJ_INFO VALUES ('P1', 'A1', 'ASIS', 'E1', '250101-000000', 'c1')",
                            "INSERT INTO QXM$PRJ_INFO VALUES ('P1', 'A1', 'ASIS', 'E2', '250101-000000', 'c2')",
                            "INSERT INTO QXM$PRJ_INFO VALUES ('P2', 'A9', 'ASIS', 'E9', '250101-000000', 'c9')",
                            "INSERT INTO QXM$PRJ_INFO VALUES ('P1', 'B1', 'TOBE', 'X1', '250101-000000', 'c')"})
        ASSERT_TRUE(rep->execute(QString::fromLatin1(sql))) << sql << qPrintable(rep->errDescription());
    sg.cn().rep = rep;
    sg.g().gv_RepOwner = "main";

    frmReplay* w = frmReplay::instance();
    EXPECT_EQ(items(w->cbPrjNmR), (QStringList{"[ALL]", "P1", "P2"}));
    w->cbPrjNmR->setCurrentIndex(1);
    w->cbPrjNmR_Click();
    EXPECT_EQ(items(w->cbTaskNmR), (QStringList{"[ALL]", "A1"}));
    EXPECT_EQ(items(w->cbExecNmR), (QStringList{"[ALL]", "E1", "E2"}));
    EXPECT_EQ(items(w->cbTaskNmT), QStringList{"B1"});
    EXPECT_EQ(items(w->cbExecNmT), QStringList{"X1"});

    // A new task under "[ALL]": its own row and one TO-BE row per AS-IS row, in one transaction.
    w->cbPrjNmR->setCurrentIndex(0);
    w->cbPrjNmR_Click();
    trap.inputs = {QString("nt")};
    trap.texts.clear();
    w->cmdAddTaskTOBE_Click();
    EXPECT_EQ(trap.texts.last(), "작업명 추가(변경)가 완료되었습니다.") << qPrintable(trap.texts.join('\n'));
    EXPECT_EQ(scalar(*rep, "SELECT COUNT(*) FROM QXM$PRJ_INFO WHERE TASK_NM = 'NT' AND TASK_GB = 'TOBE'"), "4");
    EXPECT_EQ(scalar(*rep, "SELECT COUNT(*) FROM QXM$PRJ_INFO WHERE TASK_NM = 'NT' AND PRJ_NM = 'P1'"), "2");
    EXPECT_EQ(scalar(*rep, "SELECT CMT FROM QXM$PRJ_INFO WHERE TASK_NM = 'NT' AND PRJ_NM = 'P2'"), "c9");
    EXPECT_EQ(w->cbTaskNmT->currentText(), "NT");
    EXPECT_FALSE(rep->inTransaction());
    // a second execution of an existing task is a row of its own
    w->cbPrjNmR->setCurrentIndex(1);
    w->cbPrjNmR_Click();
    trap.inputs = {QString("x2")};
    w->cmdAddExeTOBE_Click();
    EXPECT_EQ(scalar(*rep, "SELECT COUNT(*) FROM QXM$PRJ_INFO WHERE PRJ_NM = 'P1' AND TASK_NM = 'B1'"), "2");

    // The test button on a DSN alias: green, and the tested connection is the last-login one.
    w->txtUIDT1->setText("u");
    w->txtPWDT1->setText("pw-secret");
    w->txtServiceT1->setText("DSN=zvreplay");
    w->cmdTestT1_Click();
    EXPECT_EQ(trap.last(), "연결 성공!");
    ASSERT_TRUE(sg.cn().lastLogin);
    EXPECT_TRUE(sg.cn().lastLogin->isOpen());
    EXPECT_EQ(w->txtUIDT1->palette().color(QPalette::Base), QColor(0xD0, 0xFF, 0xD0));
    EXPECT_EQ(scalar(*sg.cn().lastLogin, "SELECT COUNT(*) FROM QXM$PRJ_INFO WHERE TASK_GB = 'ASIS'"), "3");

    w->txtServiceT1->setText("DSN=zv_no_such_source");
    w->cmdTestT1_Click();
    EXPECT_TRUE(trap.last().startsWith("연결 실패! (연결구문 clipboard 복사).\r\n\r\n")) << qPrintable(trap.last());
    EXPECT_EQ(w->txtUIDT1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(QApplication::clipboard()->text(), "DSN=zv_no_such_source;UID=u;PWD=****;");
    EXPECT_FALSE(sg.cn().lastLogin->isOpen());
    delete w;
}

// The Test button never puts a piece of a password on the clipboard. An ODBC alias with a brace or quote
// that never closes would take the user and password added after it into its own value (no password
// would be seen to mask): it is refused before anything is opened. A closed one fails to connect and is
// copied with the password masked, whatever the password holds.
TEST(ReplayOdbc, TestButtonNeverCopiesAPieceOfThePassword)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    frmReplay* w = frmReplay::instance();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const char* const passwords[] = {"pw}x;y", "}", "a;b", "it's", "say\"x", "{p}}w", "plain"};
    const struct { const char* alias; const char* message; } refused[] = {
        {"DSN=zv_no_such_source;Description={abc", "Service Name의 \"{\"가 닫히지 않았습니다."},
        {"DSN=zv_no_such_source;Description='abc", "Service Name의 \"'\"가 닫히지 않았습니다."},
        {"DSN=zv_no_such_source;Description= \"abc", "Service Name의 \"\"\"가 닫히지 않았습니다."},
        {"Driver=SQLite3;Database={/no/such;Timeout=1", "Service Name의 \"{\"가 닫히지 않았습니다."},
    };
    for (const char* pwd : passwords) {
        w->txtUIDT1->setText("u");
        w->txtPWDT1->setText(QString::fromUtf8(pwd));
        for (const auto& c : refused) {
            QApplication::clipboard()->setText("before");
            w->txtServiceT1->setText(QString::fromUtf8(c.alias));
            trap.texts.clear();
            QTest::mouseClick(w->cmdTestT1, Qt::LeftButton, {}, w->cmdTestT1->rect().center());
            EXPECT_EQ(trap.texts, QStringList{QString::fromUtf8(c.message)}) << c.alias << " / " << pwd;
            EXPECT_EQ(QApplication::clipboard()->text(), "before") << c.alias << " / " << pwd;
        }
        w->txtServiceT1->setText("DSN=zv_no_such_source;Description={a;b}");
        trap.texts.clear();
        QTest::mouseClick(w->cmdTestT1, Qt::LeftButton, {}, w->cmdTestT1->rect().center());
        ASSERT_EQ(trap.texts.size(), 1) << pwd;
        EXPECT_TRUE(trap.last().startsWith("연결 실패! (연결구문 clipboard 복사).\r\n\r\n")) << qPrintable(trap.last());
        EXPECT_EQ(QApplication::clipboard()->text(), "DSN=zv_no_such_source;Description={a;b};UID=u;PWD=****;") << pwd;
    }
    delete w;
}
