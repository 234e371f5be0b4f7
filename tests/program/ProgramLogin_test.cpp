/*
 * Runs one complete start of the program against a real ODBC driver: the main window loads, the
 * login dialog appears, and a login on a temporary SQLite data source becomes the repository
 * connection. The test then checks that the connection works and commits, what the main window and
 * the globals hold, and where the login values are kept. The password may reach the credential
 * store but neither the settings file nor the connection string.
 */
#include "FakeCredentials.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"
#include "program/Program.h"
#include "program/frmLogin.h"
#include "program/frmMain.h"
#include "db/Connections.h"
#include "db/OdbcConnection.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A user data source of its own for this test: an odbc.ini that names a new SQLite database.
class SqliteDataSource {
public:
    SqliteDataSource()
    {
        // An unset variable and an empty one both read as an empty array, so whether it was set is
        // kept separately for the destructor.
        prev_ = qgetenv("ODBCINI");
        hadPrev_ = qEnvironmentVariableIsSet("ODBCINI");
        // The data source name zvrep leads to a database file in the same temporary directory, so
        // both vanish with it.
        test::writeFile(dir_.filePath("odbc.ini"),
                        QStringLiteral("[zvrep]\nDriver=SQLite3\nDatabase=%1\n").arg(dir_.filePath("rep.db")).toUtf8());
        qputenv("ODBCINI", dir_.filePath("odbc.ini").toLocal8Bit());
    }
    ~SqliteDataSource()
    {
        // Runs before the directory member is destroyed, so ODBCINI does not name a deleted file.
        if (hadPrev_) qputenv("ODBCINI", prev_);
        else qunsetenv("ODBCINI");
    }
    QString name() const { return QStringLiteral("zvrep"); }

private:
    QTemporaryDir dir_;
    QByteArray prev_;
    bool hadPrev_ = false;
};

bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more after the loop, so a condition met during the last round of events still
    // counts.
    return done();
}

} // namespace

// The program as it starts: main window, the repository login it asks for, a login on an ODBC data source.
TEST(Program, StartsAndLogsInToTheRepositoryOverAnOdbcDataSource)
{
    // Declared first and so destroyed last: the database file has to outlive the connections
    // opened on it.
    SqliteDataSource dsn;
    test::ScopedGlobals sg;
    test::FakeCredentials cred;
    test::MessageTrap trap;
    auto& g = sg.g();

    frmMain w;
    app::wireProgram(w);
    w.Form_Load({}, sg.dir());
    w.show();
    // The dialog may come up only once events are processed, so the test pumps them for up to five
    // seconds.
    ASSERT_TRUE(waitFor([&] { return app::loginDialog(w)->isVisible(); }));
    frmLogin* d = app::loginDialog(w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtCnR1->text(), "not connected to DB..");
    EXPECT_EQ(d->txtID->text(), "R0");
    EXPECT_EQ(d->windowTitle(), " Login to [ Repository DB ]");
    EXPECT_EQ(d->frLogin->title(), " [ Repository DB ] ");
    EXPECT_EQ(g.gv_DBType, "ORACLE");

    d->cbDBType->setCurrentIndex(d->cbDBType->findText("ORACLE"));
    // The handler is called directly after the index is set, to run what a user's choice would
    // run.
    d->cbDBType_Click();
    const int odbc = d->cbProvider->findText("ODBC");
    ASSERT_GE(odbc, 0);
    d->cbProvider->setCurrentIndex(odbc);
    d->cbProvider_Click();
    EXPECT_EQ(d->lblAlias->text(), "ODBC DSN :");
    EXPECT_FALSE(d->txtIP->isEnabled());
    d->txtUID->setText("qxm_rep");
    d->txtPWD->setText("s3cret-pw");
    d->cbAlias->setCurrentText(dsn.name());
    d->cmdConn->click();

    EXPECT_EQ(d->lblMsg->text(), QString());
    EXPECT_TRUE(trap.texts.isEmpty()) << qPrintable(trap.texts.join('\n'));
    EXPECT_FALSE(d->isVisible());

    // The repository connection is open and works.
    const db::ConnectionPtr rep = sg.cn().rep;
    ASSERT_TRUE(rep);
    EXPECT_EQ(sg.cn().lastLogin, rep);
    EXPECT_TRUE(rep->isOpen());
    EXPECT_FALSE(rep->connectionString().contains("s3cret-pw"));
    ASSERT_TRUE(rep->execute("CREATE TABLE QXM$PROBE (A INTEGER)")) << qPrintable(rep->errDescription());
    ASSERT_TRUE(rep->execute("INSERT INTO QXM$PROBE VALUES (7)")) << qPrintable(rep->errDescription());
    auto rs = rep->execute("SELECT A FROM QXM$PROBE");
    ASSERT_TRUE(rs) << qPrintable(rep->errDescription());
    EXPECT_EQ(rs->value(0), "7");
    EXPECT_TRUE(rep->errors().isEmpty());
    // Committed as it goes: the login left no transaction open.
    const db::ConnectionPtr other = db::createConnection();
    // A second connection sees the row only if the first one has committed it; an open transaction
    // would give 0 here or an error.
    ASSERT_TRUE(other->open("DSN=zvrep;")) << qPrintable(other->errDescription());
    auto seen = other->execute("SELECT count(*) FROM QXM$PROBE");
    ASSERT_TRUE(seen) << qPrintable(other->errDescription());
    EXPECT_EQ(seen->value(0), "1");

    // What the main window shows and keeps.
    EXPECT_EQ(w.txtCnR1->text(), "qxm_rep@zvrep");
    // The owner is the user name in upper case: qxm_rep becomes QXM_REP.
    EXPECT_EQ(g.gv_RepOwner, "QXM_REP");
    EXPECT_EQ(g.gv_DBType, "ORACLE");
    EXPECT_EQ(g.gv_LastLogin.provider, "ODBC");
    // SQLite has no NLS settings to report, so this format is the program's own value.
    EXPECT_EQ(g.gv_NLSDateFmt, "DD-MON-RR");
    // A plain data source has no V$ views: the facts stay empty.
    for (const app::DbFacts* f : {&g.cur, &g.repFacts}) {
        EXPECT_EQ(f->verText, QString());
        EXPECT_EQ(f->dbid, QString());
        EXPECT_EQ(f->dbName, QString());
        EXPECT_EQ(f->sid, QString());
        EXPECT_EQ(f->majorMinor, QString());
    }
    EXPECT_EQ(g.gv_DBVerText, QString());

    // Values remembered, the password only in the credential store.
    EXPECT_EQ(cred.secrets.value("login/R0"), "s3cret-pw");
    QFile ini(sg.path("settings.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The whole file is searched as raw bytes, so the password would be found under whatever key
    // it was written.
    const QByteArray stored = ini.readAll();
    EXPECT_TRUE(stored.contains("qxm_rep"));
    EXPECT_TRUE(stored.contains("zvrep"));
    EXPECT_FALSE(stored.contains("s3cret-pw"));
    EXPECT_EQ(d->tvConnList->topLevelItemCount(), 1);
}
