/*
 * Drives the login dialog from a main window, with a scripted connection maker in place of a
 * database. A typical test sets the connection factory, opens the dialog through a hook or a menu
 * entry, enters values with fill and clicks the connect button. It then reads what the login left
 * in the connection slots, the global facts, the status boxes, the settings and the credential
 * store. Setup has to come before the step that uses it: the factory before the click, a stored
 * path before the call that reads it. Tests that log in twice reuse one dialog, so leftovers of
 * the first login would show.
 */
#include "LoginFixture.h"
#include "QtPrint.h"
#include "app/Hooks.h"
#include "program/frmLogin.h"
#include "program/frmMain.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A manager window as the login dialog sees it: the status boxes it writes.
struct CallerWindow : QWidget {
    // Each box is a child of this widget, so Qt deletes it together with the window.
    QLineEdit* txtCnR1 = new QLineEdit(this);
    QLineEdit* txtCnA1 = new QLineEdit(this);
    QLineEdit* txtCnT1 = new QLineEdit(this);
    QStatusBar* sbDebug = new QStatusBar(this);
    CallerWindow()
    {
        // The dialog is handed a plain widget and cannot know this local type, so the object names
        // are its way to the boxes. Rename one here and the checks on its text or colour fail.
        txtCnR1->setObjectName("txtCnR1");
        txtCnA1->setObjectName("txtCnA1");
        txtCnT1->setObjectName("txtCnT1");
        sbDebug->setObjectName("sbDebug");
    }
};

// Base is the palette role painted behind the text of an edit box, so this reads the status colour
// and not the colour of the frame.
QColor back(const QLineEdit* e) { return e->palette().color(QPalette::Base); }

// Enters a whole login as a user would. The click handlers are called directly after each index
// change, so the fields that depend on the choice are up to date before they are filled.
void fill(frmLogin* d, const QString& provider, const QString& user, const QString& pwd, const QString& alias)
{
    d->cbDBType->setCurrentIndex(0);
    d->cbDBType_Click();
    d->cbProvider->setCurrentIndex(d->cbProvider->findText(provider));
    d->cbProvider_Click();
    d->txtUID->setText(user);
    d->txtPWD->setText(pwd);
    // The alias comes after the provider, because choosing a provider reloads the alias list and
    // could replace a text set earlier.
    d->cbAlias->setCurrentText(alias);
    // Address, port and service are emptied so that the alias alone names the database. A test
    // that needs one of them sets it after this call.
    d->txtIP->clear();
    d->txtPort->clear();
    d->txtService->clear();
}

// The statements a login sends on its main connection, in the order it sends them. Tests compare
// the whole list, so an added, missing or swapped statement fails. A repository login sends five,
// the other roles four.
QStringList factSql(bool repository)
{
    QStringList s{login::instanceSql(), login::databaseSql(), login::sessionSql(), login::setModuleSql()};
    if (repository) s << login::nlsDateFormatSql();
    return s;
}

} // namespace

// Runs one successful login per role and checks both what changes and what must stay. The slot
// letter picks the expected connection slot; asks marks the repository roles that report back to
// the window that asked for the login.
TEST(frmLogin, LoginTableByRole)
{
    const QColor repBack(0xE0, 0xFF, 0xFF), asBack(0xFF, 0xFF, 0xC0), toBack(0xE0, 0xFF, 0xE0);
    const struct { const char* role; char slot; bool asks; } rows[] = {
        {"R0", 'R', false}, {"R", 'R', false}, {"R1", 'R', true}, {"R2", 'R', true}, {"R3", 'R', true},
        {"R4", 'R', true}, {"AS", 'A', false}, {"TO", 'T', false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.role);
        // Declared first and therefore destroyed last, after the window and the fakes that are
        // built on top of it in this pass of the loop.
        test::ScopedGlobals sg;
        test::FakeCredentials cred;
        test::MessageTrap trap;
        test::ConnectionMaker maker;
        auto& g = sg.g();
        auto& cns = sg.cn();
        test::MainWithLogin main;
        CallerWindow caller;
        int opened = 0;
        main.setConnectionFactory(maker.factory());
        main.setManagerOpener("CAPTURE", [&] { ++opened; });
        int refreshed = 0;
        main.refreshProjectList = [&] { ++refreshed; };
        // KEEP is a marker: a repository login overwrites it with the user in capitals, while AS
        // and TO have to leave it alone. The pending manager works the same way, being used up by
        // a repository login and kept by the others.
        g.gv_RepOwner = "KEEP";
        g.gv_PendingMgr = "CAPTURE";

        app::hooks().openLogin(row.role, &caller);
        frmLogin* d = main.login();
        ASSERT_TRUE(d->isVisible());
        // The blanks around the user name are deliberate: the connection string and the remembered
        // login below must both hold the trimmed name.
        fill(d, "OraOLEDB.Oracle", " scott ", "tiger", "ORCL");
        d->cmdConn->click();

        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->lblMsg->text(), QString());
        ASSERT_GE(maker.made.size(), 1);
        const auto first = maker.made.first();
        EXPECT_EQ(first->openedWith(), "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=****;");
        EXPECT_EQ(first->sqlTexts(), factSql(row.slot == 'R'));
        // The last login is the first connection made, also for AS and TO, where a second one
        // follows for the Adm slot.
        EXPECT_EQ(cns.lastLogin, first);
        EXPECT_EQ(g.gv_DBType, "ORACLE");
        EXPECT_EQ(g.gv_OraOle, "ORA_OLE");
        EXPECT_EQ(g.gv_LastLogin.user, "scott");
        EXPECT_EQ(g.gv_LastLogin.alias, "ORCL");
        EXPECT_EQ(g.gv_LastLogin.provider, "OraOLEDB.Oracle");
        EXPECT_EQ(g.cur.verText, "11.2.0.4.0");
        EXPECT_EQ(g.gv_DBMajorVer, "11");
        EXPECT_EQ(g.gv_DBVerNo, "11");
        EXPECT_EQ(g.gv_DBVerText, "11.2");
        EXPECT_EQ(g.gv_DBID, "1234567890");
        EXPECT_EQ(g.cur.sid, "101");
        EXPECT_EQ(g.cur.serial, "5555");
        EXPECT_EQ(g.cur.host, "dbhost");
        // Index 3 is the module statement, the fourth entry of factSql, and it carries two bound
        // parameters.
        EXPECT_EQ(first->statements().at(3).params.size(), 2);

        // A repository login makes a single connection, reads the date format as its fifth
        // statement and reports in the main window.
        if (row.slot == 'R') {
            EXPECT_EQ(maker.made.size(), 1);
            EXPECT_EQ(cns.rep, first);
            EXPECT_FALSE(cns.asis);
            EXPECT_FALSE(cns.tobe);
            EXPECT_EQ(g.gv_RepOwner, "SCOTT");
            EXPECT_EQ(g.gv_NLSDateFmt, "YYYY-MM-DD");
            EXPECT_EQ(g.repFacts.dbName, "ORCL");
            EXPECT_EQ(g.gv_InstNo, QString());
            EXPECT_EQ(main.txtCnR1->text(), "scott@ORCL");
            EXPECT_EQ(back(main.txtCnR1), repBack);
            // R1 to R4 record the caller, refresh the project list once and colour the caller's
            // repository box. R0 and R do none of the three, although the caller is passed to them
            // as well.
            EXPECT_EQ(g.gv_AskForm.data(), row.asks ? &caller : nullptr);
            EXPECT_EQ(refreshed, row.asks ? 1 : 0);
            EXPECT_EQ(back(caller.txtCnR1) == repBack, row.asks);
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(g.gv_PendingMgr, QString());
        } else {
            const bool asis = row.slot == 'A';
            // AS and TO open two connections: the first fills the role's own slot, the second its
            // Adm twin. ASSERT is needed here, since made[1] is read below.
            ASSERT_EQ(maker.made.size(), 2);
            EXPECT_FALSE(cns.rep);
            EXPECT_EQ(asis ? cns.asis : cns.tobe, first);
            EXPECT_EQ(asis ? cns.asisAdm : cns.tobeAdm, maker.made[1]);
            EXPECT_FALSE(asis ? cns.tobe : cns.asis);
            EXPECT_EQ(g.gv_RepOwner, "KEEP");
            EXPECT_EQ(g.gv_NLSDateFmt, "DD-MON-RR");
            EXPECT_EQ(g.gv_InstNo, "2");
            EXPECT_EQ((asis ? g.asisFacts : g.tobeFacts).instName, "orcl2");
            // The main window shows the repository state alone, so a login to another database
            // leaves its text and colour as they were. The result appears in the caller's box and
            // status bar instead.
            EXPECT_EQ(main.txtCnR1->text(), "not connected to DB..");
            EXPECT_EQ(back(main.txtCnR1), QColor(Qt::white));
            QLineEdit* box = asis ? caller.txtCnA1 : caller.txtCnT1;
            EXPECT_EQ(box->text(), "scott@ORCL");
            EXPECT_EQ(back(box), asis ? asBack : toBack);
            EXPECT_EQ(caller.sbDebug->currentMessage(), asis ? "Connected to AS-IS DB." : "Connected to TO-BE DB.");
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(g.gv_PendingMgr, "CAPTURE");
        }
        EXPECT_TRUE(trap.texts.isEmpty());
    }
}

TEST(frmLogin, FailedOpenShowsTheMessageAndChangesNothingElse)
{
    test::ScopedGlobals sg;
    test::FakeCredentials cred;
    test::MessageTrap trap;
    test::ConnectionMaker maker;
    // Makes the open itself fail, so the login stops before it can read facts or fill a slot.
    maker.failOpen = true;
    test::MainWithLogin main;
    main.setConnectionFactory(maker.factory());
    int opened = 0;
    main.setManagerOpener("REPLAY", [&] { ++opened; });
    sg.g().gv_RepOwner = "KEEP";
    sg.g().gv_DBType = "TIBERO";
    // Without a repository connection the menu entry does not open its manager. It notes REPLAY as
    // pending and brings up the repository login.
    main.mnuReplay->trigger();
    frmLogin* d = main.login();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), " Login to [ Repository DB ]");
    EXPECT_EQ(sg.g().gv_PendingMgr, "REPLAY");
    fill(d, "MSDAORA", "scott", "tiger", "NOWHERE");
    d->cmdConn->click();

    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->lblMsg->text(), "ORA-12154: TNS:could not resolve the connect identifier specified");
    EXPECT_EQ(sg.g().gv_OraOle, "MS_OLE");   // marks the attempt
    // Everything below is written after a successful open, so both markers survive, no slot is
    // filled and nothing is stored. REPLAY stays pending, so another attempt in the still open
    // dialog can complete the request.
    EXPECT_FALSE(sg.cn().rep);
    EXPECT_FALSE(sg.cn().lastLogin);
    EXPECT_EQ(sg.g().gv_RepOwner, "KEEP");
    EXPECT_EQ(sg.g().gv_DBType, "TIBERO");
    EXPECT_EQ(sg.g().gv_PendingMgr, "REPLAY");
    EXPECT_EQ(main.txtCnR1->text(), "not connected to DB..");
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(login::readConnList().isEmpty());
    EXPECT_TRUE(cred.secrets.isEmpty());
    EXPECT_TRUE(trap.texts.isEmpty());
}

// Logs in once with a working credential store and once without, then looks for the password in
// each place it could end up.
TEST(frmLogin, PasswordIsRememberedOnlyInTheCredentialStore)
{
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store ? "with a credential store" : "without one");
        test::ScopedGlobals sg;
        test::FakeCredentials cred(store);
        test::ConnectionMaker maker;
        test::MainWithLogin main;
        main.setConnectionFactory(maker.factory());
        app::hooks().openLogin("R1", &main);
        frmLogin* d = main.login();
        // The password contains a semicolon, which is also the separator in the connection string,
        // and its text is distinctive enough to search for in the settings file.
        fill(d, "OraOLEDB.Oracle", "scott", "Pw;d#42", "ORCL");
        d->cmdConn->click();
        ASSERT_FALSE(d->isVisible());
        EXPECT_EQ(sg.g().gv_LastLogin.password(), "Pw;d#42");   // memory only, for the load generator

        QFile ini(sg.path("settings.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_FALSE(ini.readAll().contains("Pw;d#42"));
        // Without a store the key is missing, and value gives an empty string for a missing key,
        // so one comparison covers both passes.
        EXPECT_EQ(cred.secrets.value(login::roleSecretKey("R1")), store ? "Pw;d#42" : "");

        // The fields still hold what was typed, since the dialog is only hidden. Clearing them
        // makes sure that the values seen next were loaded again on opening.
        d->txtUID->clear();
        d->txtPWD->clear();
        app::hooks().openLogin("R1", &main);
        EXPECT_EQ(d->txtUID->text(), "scott");
        EXPECT_EQ(d->cbAlias->currentText(), "ORCL");
        EXPECT_EQ(d->txtPWD->text(), store ? "Pw;d#42" : "");
        app::hooks().openLogin("AS", &main);   // another role has its own values
        EXPECT_EQ(d->txtUID->text(), QString());
        EXPECT_EQ(d->txtPWD->text(), QString());
    }
}

TEST(frmLogin, PlainOdbcDataSourceLogsInWithEmptyFacts)
{
    test::ScopedGlobals sg;
    test::FakeCredentials cred;
    test::ConnectionMaker maker;
    maker.plainOdbc = true;
    test::MainWithLogin main;
    main.setConnectionFactory(maker.factory());
    // A leftover version text. The data source reports no facts, so the login has to replace it
    // with an empty one instead of keeping it.
    sg.g().cur.verText = "old";
    app::hooks().openLogin("R0", &main);
    frmLogin* d = main.login();
    fill(d, "ODBC", "scott", "tiger", "QXM_DSN");
    // A data source name already describes the target, so the address box is disabled for this
    // provider.
    EXPECT_FALSE(d->txtIP->isEnabled());
    d->cmdConn->click();
    ASSERT_FALSE(d->isVisible()) << d->lblMsg->text().toStdString();
    EXPECT_EQ(maker.made.first()->openedWith(), "DSN=QXM_DSN;UID=scott;PWD=****;");
    EXPECT_EQ(sg.cn().rep, maker.made.first());
    EXPECT_EQ(sg.g().cur.verText, QString());
    EXPECT_EQ(sg.g().gv_DBMajorVer, QString());
    // No date format could be read, so the value is the same one that AS and TO logins end with in
    // the role table.
    EXPECT_EQ(sg.g().gv_NLSDateFmt, "DD-MON-RR");
    EXPECT_EQ(main.txtCnR1->text(), "scott@QXM_DSN");
}

TEST(frmLogin, InputGapsAreRefusedBeforeAnyOpen)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    test::ConnectionMaker maker;
    test::MainWithLogin main;
    main.setConnectionFactory(maker.factory());
    app::hooks().openLogin("R0", &main);
    frmLogin* d = main.login();
    fill(d, "OraOLEDB.Oracle", "", "tiger", "ORCL");
    d->cmdConn->click();
    // The second fill restores a valid user, so the check moves on to the target: no alias, an
    // address, but no port. The messages below ask for the user name first and for the port
    // second.
    fill(d, "OraOLEDB.Oracle", "scott", "tiger", "");
    d->txtIP->setText("10.0.0.1");
    d->cmdConn->click();
    EXPECT_EQ(trap.texts, QStringList({"User Name을 지정해야 합니다.", "Port 번호를 지정해야 합니다."}));
    // Not even a connection object was made, so the checks run before the factory is called.
    EXPECT_TRUE(maker.made.isEmpty());
}

TEST(frmLogin, StoredConnectionListRefreshFillAndDelete)
{
    test::ScopedGlobals sg;
    test::FakeCredentials cred;
    test::ConnectionMaker maker;
    test::MainWithLogin main;
    main.setConnectionFactory(maker.factory());
    frmLogin* d = main.login();
    // Each successful login adds an entry named user@alias to the list, here scott@ORCL and
    // qxm@ORCL, with its password in the credential store.
    for (const char* user : {"scott", "qxm"}) {
        app::hooks().openLogin("R0", &main);
        fill(d, "OraOLEDB.Oracle", user, QString(user) + "_pw", "ORCL");
        d->cmdConn->click();
    }
    ASSERT_EQ(d->tvConnList->topLevelItemCount(), 2);

    // The entries were stored by R0 logins but are used here for AS: the list is shared by the
    // roles, unlike the values each role remembers for itself.
    app::hooks().openLogin("AS", &main);
    QTreeWidgetItem* scott = d->tvConnList->findItems("scott@ORCL", Qt::MatchExactly).value(0);
    ASSERT_TRUE(scott);
    d->tvConnList->setCurrentItem(scott);
    d->tvConnList_DblClick();
    EXPECT_EQ(d->txtUID->text(), "scott");
    EXPECT_EQ(d->txtPWD->text(), "scott_pw");

    // Deletes the current entry, selected above, along with its secret. The row behind the scott
    // pointer is gone afterwards, so the pointer must not be used again.
    app::hooks().s_DelConnList();
    ASSERT_EQ(d->tvConnList->topLevelItemCount(), 1);
    EXPECT_EQ(d->tvConnList->topLevelItem(0)->text(0), "qxm@ORCL");
    EXPECT_FALSE(cred.secrets.contains(login::connListSecretKey("scott@ORCL")));
    EXPECT_TRUE(cred.secrets.contains(login::connListSecretKey("qxm@ORCL")));
    // Writes an entry past the dialog: seven fields separated by tabs, the last three empty. The
    // tree shows it after the refresh, which makes two rows again with qxm@ORCL.
    app::regSet("Conn-List", "x@Y", "ORACLE\tOraOLEDB.Oracle\tx\tY\t\t\t");
    app::hooks().s_CnLstRf();
    EXPECT_EQ(d->tvConnList->topLevelItemCount(), 2);
}

TEST(frmLogin, AliasesFromTheStoredTnsPathAndTnsping)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    test::MainWithLogin main;
    // The path must be stored first, because loading the aliases reads it from the settings.
    app::regSet({}, "TNS_Path", QDir(test::sourceDir()).filePath("tests/app/fixtures/tns/tnsnames.ora"));
    app::hooks().loadTnsAliases();
    frmLogin* d = main.login();
    QStringList items;
    for (int i = 0; i < d->cbAlias->count(); ++i) items << d->cbAlias->itemText(i);
    EXPECT_EQ(items, QStringList({"ORCL", "PROD", "PROD.WORLD", "prod_ha", "DEV", "TIGHT"}));

    // tnsping runs through the launcher with the alias as one argument; echo stands in for it.
    app::regSet("Option", "TNSPING_PATH", "echo");
    // A shell would split this text at the semicolon. The message shows the alias once in its
    // heading and once as the output of echo, unsplit and without the final newline.
    d->cbAlias->setCurrentText("PROD.WORLD; rm -rf x");
    d->cmdTnsPing->click();
    EXPECT_EQ(trap.last(), "tnsping PROD.WORLD; rm -rf x\n\nPROD.WORLD; rm -rf x");
}

// Each login replaces the role's facts whole and keeps who logged in, also where the database cannot
// tell (a plain ODBC data source); the window of the role is the one a box inside it belongs to.
TEST(frmLogin, FactsOfEachLoginStandAlone)
{
    test::ScopedGlobals sg;
    test::FakeCredentials cred;
    test::MessageTrap trap;
    // Two makers, so that the main window can switch from a full database to a plain data source
    // between two logins in the same dialog.
    test::ConnectionMaker oracle, plain;
    plain.plainOdbc = true;
    test::MainWithLogin main;
    CallerWindow caller;
    // A box inside the caller takes the place of the window in the second login. The dialog has to
    // find the window around it.
    auto* inner = new QLineEdit(&caller);
    frmLogin* d = main.login();

    main.setConnectionFactory(oracle.factory());
    app::hooks().openLogin("AS", &caller);
    fill(d, "OraOLEDB.Oracle", "scott", "tiger", "ORCL");
    d->cmdConn->click();
    ASSERT_FALSE(d->isVisible()) << d->lblMsg->text().toStdString();
    EXPECT_EQ(sg.g().cur.instNo, "2");
    // The name in capitals comes from the facts the database reports, since scott was typed in
    // small letters. The plain data source reports none, so the second login keeps the typed name,
    // trimmed from " qxm " to "qxm".
    EXPECT_EQ(sg.g().cur.user, "SCOTT");
    EXPECT_EQ(sg.g().asisFacts.user, "SCOTT");

    main.setConnectionFactory(plain.factory());
    app::hooks().openLogin("R1", inner);
    fill(d, "ODBC", " qxm ", "pw", "QXM_DSN");
    d->cmdConn->click();
    ASSERT_FALSE(d->isVisible()) << d->lblMsg->text().toStdString();
    EXPECT_EQ(plain.made.first()->openedWith(), "DSN=QXM_DSN;UID=qxm;PWD=****;");
    EXPECT_EQ(sg.g().cur.instNo, QString());   // nothing of the AS-IS database stays
    EXPECT_EQ(sg.g().cur.instName, QString());
    EXPECT_EQ(sg.g().cur.user, "qxm");
    EXPECT_EQ(sg.g().repFacts.user, "qxm");
    // The first login's facts stay with their role: the second one replaces the current facts and
    // those of the repository.
    EXPECT_EQ(sg.g().asisFacts.user, "SCOTT");
    EXPECT_EQ(sg.g().gv_AskForm.data(), &caller);
    EXPECT_EQ(back(caller.txtCnR1), QColor(0xE0, 0xFF, 0xFF));
}

TEST(frmLogin, PasswordNotRememberedIsSaidOnce)
{
    test::ScopedGlobals sg;
    test::FakeCredentials none(false);
    test::MainWithLogin main;
    app::hooks().openLogin("R0", &main);
    frmLogin* d = main.login();
    // The first opening carries the notice. The second opening, for another role, must come up
    // with an empty message.
    EXPECT_EQ(d->lblMsg->text(), "No credential store answers: the password is not remembered.");
    d->cmdCancel->click();
    app::hooks().openLogin("AS", &main);
    EXPECT_EQ(d->lblMsg->text(), QString());

    // A new window is used, because the first one has already given its notice and would stay
    // silent whatever the store does.
    test::FakeCredentials store(true);
    test::MainWithLogin other;
    app::hooks().openLogin("R0", &other);
    EXPECT_EQ(other.login()->lblMsg->text(), QString());
}

// A store that answers every call but keeps nothing (a secret service without a keyring) fails the
// store's round trip: the login says so where its messages show, and no password is asked of it later.
TEST(frmLogin, StoreThatFailsItsRoundTripIsSaidToTheUser)
{
    for (const bool forgets : {true, false}) {
        SCOPED_TRACE(forgets ? "a store that forgets" : "a store that keeps");
        test::ScopedGlobals sg;
        // The second argument makes the store accept a secret and lose it, so its mere answer
        // proves nothing and reading back the probe decides.
        test::FakeCredentials store(true, forgets);
        test::ConnectionMaker maker;
        test::MainWithLogin main;
        main.setConnectionFactory(maker.factory());
        app::hooks().openLogin("R1", &main);
        frmLogin* d = main.login();
        ASSERT_TRUE(d->isVisible());
        // The label is visible in both passes. Without a notice it is just empty.
        EXPECT_TRUE(d->lblMsg->isVisible());
        EXPECT_EQ(d->lblMsg->text(),
                  forgets ? "No credential store answers: the password is not remembered." : QString());
        fill(d, "OraOLEDB.Oracle", "scott", "tiger", "ORCL");
        d->cmdConn->click();
        ASSERT_FALSE(d->isVisible()) << d->lblMsg->text().toStdString();
        // the probe leaves nothing behind; a kept store holds the login's own entries only
        EXPECT_FALSE(store.secrets.contains(app::CredentialStore::probeKey()));
        EXPECT_EQ(store.secrets.value(login::roleSecretKey("R1")), forgets ? "" : "tiger");
    }
}

TEST(frmLogin, MissingTnspingAndOdbcDataSources)
{
    test::ScopedGlobals sg;
    test::MessageTrap trap;
    test::MainWithLogin main;
    frmLogin* d = main.login();
    // A path inside the test's own directory, where no such file is created, so the launch fails
    // and the message has to name the path tried.
    app::regSet("Option", "TNSPING_PATH", QDir(sg.dir()).filePath("no-such-tnsping"));
    d->cbAlias->setCurrentText("ORCL");
    d->cmdTnsPing->click();
    EXPECT_EQ(trap.last(), "\"" + QDir(sg.dir()).filePath("no-such-tnsping")
                               + "\" was not found. Set the path of tnsping in the setting Option\\TNSPING_PATH.");

    // The ODBC provider lists the driver manager's data sources, the others the TNS aliases again.
    QFile ini(QDir(sg.dir()).filePath("odbc.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[QXM_DSN]\nDriver=SQLite3\n\n[ANOTHER]\nDriver=SQLite3\n");
    // Closing flushes the buffered text, so the file is complete before the data sources are read
    // from it.
    ini.close();
    // The environment belongs to the whole test process, so the old values are put back at the
    // end. Between the change and that step there are EXPECT checks alone; a failing ASSERT would
    // return early and leave the variables changed.
    const QByteArray oldIni = qgetenv("ODBCINI"), oldSys = qgetenv("ODBCSYSINI");
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());
    qputenv("ODBCSYSINI", sg.dir().toLocal8Bit());   // the same file as system list: each name once
    app::regSet({}, "TNS_Path", QDir(test::sourceDir()).filePath("tests/app/fixtures/tns/tnsnames.ora"));
    auto items = [d] {
        QStringList out;
        for (int i = 0; i < d->cbAlias->count(); ++i) out << d->cbAlias->itemText(i);
        return out;
    };
    fill(d, "ODBC", "scott", "tiger", "ANOTHER");
    // The file lists QXM_DSN first, so the names are expected in alphabetical order and not in
    // file order.
    EXPECT_EQ(items(), QStringList({"ANOTHER", "QXM_DSN"}));
    EXPECT_EQ(d->cbAlias->currentText(), "ANOTHER");
    fill(d, "OraOLEDB.Oracle", "scott", "tiger", "ORCL");
    EXPECT_EQ(items().first(), "ORCL");
    // Going back to the Oracle provider replaces the data sources with the six aliases of the
    // fixture file and does not append to them.
    EXPECT_EQ(items().size(), 6);
    for (const auto& [name, old] : {std::pair{"ODBCINI", oldIni}, std::pair{"ODBCSYSINI", oldSys}}) {
        // qgetenv gives an empty array for a variable that is not set, so an empty old value is
        // restored by removing the variable.
        if (old.isEmpty()) qunsetenv(name);
        else qputenv(name, old);
    }
}
