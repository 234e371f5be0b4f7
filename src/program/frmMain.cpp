/*
 * Builds the main window and routes what its menus, timer and repository button ask for. The
 * constructor creates the widgets and publishes callbacks in app::hooks(); Form_Load then reads
 * the command line, folders and options. The first show queues Form_Activate, which opens the
 * repository login, so a command-line login must have succeeded before that queued call runs to
 * suppress it. Managers go through openManager, which needs an open repository connection and
 * otherwise parks the request in gv_PendingMgr. Settings live in app::gv(), shared with the rest
 * of the program, and the lasting ones are also written with app::regSet.
 */
#include "program/frmMain.h"
#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Widgets.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "program/frmLoginLogic.h"
#include "db/Connections.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

#ifndef ZV_VERSION
// Fallback when the build defines no version. mnuAbout_Click shows this text and mnuNewVer_Click
// compares the downloaded one with it.
#define ZV_VERSION "0.0"
#endif

namespace {

// Shown from construction until a login replaces it, and again once s_Disconnect has dropped the
// repository.
const QString kNotConnected = QStringLiteral("not connected to DB..");
// Section name shared by the regGet and regSet calls here; a different name would lose the values
// already stored.
const QString kOption = QStringLiteral("Option");

// The menu owns the action it returns. The object name lets the item be looked up by name,
// independent of its caption.
QAction* addItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// Check marks are stored as these words, not as 0 and 1.
QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

// Widgets get this window as direct or indirect parent, so Qt deletes them with it. The check
// marks set here are only initial ones; s_GetRegVal replaces them with the stored options.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(app::programTitle());

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    cmdCnR1 = app::make<QPushButton>(central, "cmdCnR1", QStringLiteral("Repository"));
    // clicked() is emitted for the left button only, so the right button has to be caught in
    // eventFilter.
    cmdCnR1->installEventFilter(this);
    txtCnR1 = app::make<QLineEdit>(central, "txtCnR1", kNotConnected);
    txtCnR1->setReadOnly(true);
    // The text is already there; this call gives the box its background, which repStatusColor
    // later reads back.
    setRepStatus(kNotConnected, Qt::white);
    row->addWidget(cmdCnR1);
    row->addWidget(txtCnR1, 1);
    setCentralWidget(central);
    connect(cmdCnR1, &QPushButton::clicked, this, &frmMain::cmdCnR1_Click);

    sbMain = app::make<QStatusBar>(this, "sbMain");
    setStatusBar(sbMain);

    mnuTools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuCapGather = addItem(mnuTools, "mnuCapGather", QStringLiteral("Capture Manager (&C)"));
    mnuReplay = addItem(mnuTools, "mnuReplay", QStringLiteral("Replay Manager (&R)"));
    mnuCompDebug = addItem(mnuTools, "mnuCompDebug", QStringLiteral("Compare && Tuning Manager (&D)"));
    mnuTools->addSeparator();
    mnuPrjMan = addItem(mnuTools, "mnuPrjMan", QStringLiteral("Project Manager (&A)"));
    // Enabled once the manager exists (setManagerOpener).
    for (QAction* a : {mnuCapGather, mnuReplay, mnuCompDebug, mnuPrjMan}) a->setEnabled(false);
    connect(mnuCapGather, &QAction::triggered, this, &frmMain::mnuCapGather_Click);
    connect(mnuReplay, &QAction::triggered, this, &frmMain::mnuReplay_Click);
    connect(mnuCompDebug, &QAction::triggered, this, &frmMain::mnuCompDebug_Click);
    connect(mnuPrjMan, &QAction::triggered, this, &frmMain::mnuPrjMan_Click);

    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuKeywordColor = addItem(mnuOptions, "mnuKeywordColor", QStringLiteral("use Keyword Highlighting for SQL Text (C)"));
    mnuKeywordColor->setCheckable(true);
    mnuKeywordColor->setChecked(true);
    mnuDBCnChk = addItem(mnuOptions, "mnuDBCnChk", QStringLiteral("Keep DB Connection Alive"));
    mnuDBCnChk->setCheckable(true);
    // triggered() rather than toggled(): it fires for the user's choice but not for setChecked(),
    // so s_GetRegVal can load the marks without writing the options back.
    connect(mnuKeywordColor, &QAction::triggered, this, &frmMain::mnuKeywordColor_Click);
    connect(mnuDBCnChk, &QAction::triggered, this, &frmMain::mnuDBCnChk_Click);

    mnuSetup = menuBar()->addMenu(QStringLiteral("&Setup"));
    mnuSetBaseDir = addItem(mnuSetup, "mnuSetBaseDir", QStringLiteral("Set Base Directory (&B)"));
    mnuSetRepUser = addItem(mnuSetup, "mnuSetRepUser", QStringLiteral("Set Default Repository Owner (&O)"));
    mnuSetRepTBS = addItem(mnuSetup, "mnuSetRepTBS", QStringLiteral("Set Repository Tablespace (&T)"));
    mnuSetDefSchema = addItem(mnuSetup, "mnuSetDefSchema", QStringLiteral("Set Default Schema (&S)"));
    mnuSetExpPlanTab = addItem(mnuSetup, "mnuSetExpPlanTab", QStringLiteral("Set Default Plan Table for Explain Plan"));
    mnuSetSQLTab = addItem(mnuSetup, "mnuSetSQLTab", QStringLiteral("Set Name of the AS-IS SQL Table"));
    mnuSetSQLRunTab = addItem(mnuSetup, "mnuSetSQLRunTab", QStringLiteral("Set Name of the TO-BE SQL Table"));
    mnuSetSQLPlanTab = addItem(mnuSetup, "mnuSetSQLPlanTab", QStringLiteral("Set Name of the SQL Plan Table"));
    // Created and connected like the others but kept off the menu; showing one later needs no
    // further wiring.
    for (QAction* a : {mnuSetSQLTab, mnuSetSQLRunTab, mnuSetSQLPlanTab}) a->setVisible(false);
    mnuSetup->addSeparator();
    connect(mnuSetBaseDir, &QAction::triggered, this, &frmMain::mnuSetBaseDir_Click);
    connect(mnuSetRepUser, &QAction::triggered, this, &frmMain::mnuSetRepUser_Click);
    connect(mnuSetRepTBS, &QAction::triggered, this, &frmMain::mnuSetRepTBS_Click);
    connect(mnuSetDefSchema, &QAction::triggered, this, &frmMain::mnuSetDefSchema_Click);
    connect(mnuSetExpPlanTab, &QAction::triggered, this, &frmMain::mnuSetExpPlanTab_Click);
    connect(mnuSetSQLTab, &QAction::triggered, this, &frmMain::mnuSetSQLTab_Click);
    connect(mnuSetSQLRunTab, &QAction::triggered, this, &frmMain::mnuSetSQLRunTab_Click);
    connect(mnuSetSQLPlanTab, &QAction::triggered, this, &frmMain::mnuSetSQLPlanTab_Click);

    mnuExit = menuBar()->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    connect(mnuExit, &QAction::triggered, this, &frmMain::mnuExit_Click);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuNewVer = addItem(mnuHelp, "mnuNewVer", QStringLiteral("Check for a New Version (&N)"));
    mnuAbout = addItem(mnuHelp, "mnuAbout", QStringLiteral("&About"));
    connect(mnuNewVer, &QAction::triggered, this, &frmMain::mnuNewVer_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);

    tmMain = new QTimer(this);
    tmMain->setObjectName(QStringLiteral("tmMain"));
    // One tick a second. The timer is not started here but in Form_Load, once the options that
    // tmMain_Timer looks at have been read.
    tmMain->setInterval(1000);
    connect(tmMain, &QTimer::timeout, this, &frmMain::tmMain_Timer);

    // Comes after the widgets exist, because the hooks use sbMain and txtCnR1 without a null
    // check.
    installHooks();
    resize(900, 160);
}

// The whole hook table is replaced, so entries that installHooks did not fill, such as openLogin,
// are emptied too.
frmMain::~frmMain()
{
    // Nothing below may reach a main window that is gone.
    app::hooks() = app::Hooks{};
}

// The lambdas capture this window as a raw pointer, so they are valid only until the destructor
// empties the table. Entries not named here are left untouched.
void frmMain::installHooks()
{
    auto& h = app::hooks();
    h.cmdCnR1_Click = [this] { cmdCnR1_Click(); };
    h.setStatusText = [this](const QString& t) { sbMain->showMessage(t); };
    h.setRepStatus = [this](const QString& t, const QColor& c) { setRepStatus(t, c); };
    h.repStatusText = [this] { return txtCnR1->text(); };
    h.repStatusColor = [this] { return repStatusColor(); };
    // showNormal() also brings back a minimized window; raise() and activateWindow() then put it
    // in front and give it the focus.
    h.showMain = [this] { showNormal(); raise(); activateWindow(); };
    h.openManager = [this](const QString& m) { openManager(m); };
    h.showOpen = [this](const QString& f, const QString& d, const QString& n) { return showOpen(f, d, n); };
}

// The steps depend on each other: the folders are settled first, then options and start values
// fill app::gv(), and only then are the SQL services created. Messages and the command-line login
// come last, when the window is placed and the timer runs.
void frmMain::Form_Load(const QString& commandLine, const QString& programDir)
{
    auto& g = app::gv();
    programDir_ = programDir;
    const app::CommandLine cl = app::parseCommandLine(commandLine);
    const QString folderNote = app::fixFolders(g, programDir, app::regGet(kOption, QStringLiteral("BASE_DIRECTORY")),
                                               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    s_GetRegVal();
    app::setStartValues(g);
    if (createSqlServices) createSqlServices();

    // Centres on the available area, without task bar. With 1920 x 1040 free and a 900 x 160
    // frame, left is 510 and top is 440. On a screen smaller than the window the offset is held at
    // 0, so the title bar stays reachable. Adding a.left() and a.top() keeps it on the right
    // monitor when there are several.
    if (QScreen* scr = screen()) {
        const QRect a = scr->availableGeometry();
        const int left = (a.width() - frameGeometry().width()) / 2, top = (a.height() - frameGeometry().height()) / 2;
        move(a.left() + std::max(0, left), a.top() + std::max(0, top));
    }
    tmMain->start();

    if (!folderNote.isEmpty()) mdProc::s_Msg(folderNote);
    // Three cases: no command line leaves the normal login to Form_Activate, an unreadable one is
    // reported and then treated the same way, and a valid one is tried at once.
    if (cl.present && !cl.valid) mdProc::s_Msg(app::badCommandLineText(commandLine));
    else if (cl.valid) connectFromCommandLine(cl);
}

// Loads the stored options into app::gv() and brings the two check marks in line with them.
void frmMain::s_GetRegVal()
{
    auto& g = app::gv();
    app::readOptions(g);
    mnuKeywordColor->setChecked(g.gv_KeywordColor);
    g.gv_KeywordColor = mnuKeywordColor->isChecked();
    mnuDBCnChk->setChecked(g.gv_DBCnChk);
}

// Logs in to the repository as role R0 with a fixed database type and provider; the other values
// come from the command line. On failure skipFirstLogin_ stays false, so the user still gets the
// login dialog.
void frmMain::connectFromCommandLine(const app::CommandLine& cl)
{
    login::LoginInput in;
    in.dbType = QStringLiteral("ORACLE");
    in.provider = QStringLiteral("OraOLEDB.Oracle");
    in.user = cl.user;
    in.password = cl.password;
    in.alias = cl.alias;
    in.ip = cl.ip;
    in.port = cl.port;
    in.service = cl.service;
    // Set before the attempt so that connectAs can already see it. A failed attempt clears it
    // again, otherwise a later login by hand would find the replay manager still pending.
    app::gv().gv_PendingMgr = QStringLiteral("REPLAY");
    QString error;
    // An unset connectAs counts as a failed login.
    if (connectAs && connectAs(QStringLiteral("R0"), in, &error)) {
        skipFirstLogin_ = true;
        return;
    }
    app::gv().gv_PendingMgr.clear();
    mdProc::s_Msg(error);
}

// Qt sends a show event each time the window reappears, for instance after being hidden;
// activated_ lets only the first one start the login.
void frmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (activated_) return;
    activated_ = true;
    // After the window is on screen, so the dialog can be placed beside it.
    QTimer::singleShot(0, this, &frmMain::Form_Activate);
}

// Runs once, from the event loop. By then Form_Load must have set skipFirstLogin_ if the command
// line connected.
void frmMain::Form_Activate()
{
    app::gv().gv_CurMode = QStringLiteral("MAIN");
    if (!skipFirstLogin_) cmdCnR1_Click();
}

// Accepted before the others are asked, so the main window closes even if another window refuses.
void frmMain::closeEvent(QCloseEvent* e)
{
    e->accept();
    QApplication::closeAllWindows();
}

// Handles the right-button release on the repository button; everything else goes to the base
// class.
bool frmMain::eventFilter(QObject* o, QEvent* e)
{
    if (o == cmdCnR1 && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        // Set first because showDisconnectMenu takes no argument and learns the connection from
        // this global.
        app::gv().gv_DisCnID = QStringLiteral("R0");
        if (showDisconnectMenu) {
            showDisconnectMenu();
        } else {
            QMenu menu(this);
            QAction* item = menu.addAction(QStringLiteral("Disconnect ... (&D)"));
            // exec() returns null when the menu is dismissed, which never equals item, so nothing
            // is disconnected then.
            if (menu.exec(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()) == item) {
                const QString msg = s_Disconnect(app::gv().gv_DisCnID);
                if (!msg.isEmpty()) mdProc::s_Msg(msg);
            }
        }
        // Swallows the release so the button does not process it as well.
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// ActivationChange arrives both when the window gains and when it loses activation; the
// isActiveWindow() test keeps the mode of another window from being overwritten on the way out.
void frmMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) app::gv().gv_CurMode = QStringLiteral("MAIN");
}

// Resets only the shared pointer of the chosen role. The caller shows the returned text; an id
// that names no connection returns an empty one and changes nothing.
QString frmMain::s_Disconnect(const QString& disCnId)
{
    auto& c = db::cns();
    switch (login::disconnectTarget(disCnId)) {
    case login::RoleKind::Repository:
        // Released, not closed: the session ends when nothing else holds the connection.
        c.rep.reset();
        // Only the repository has a status box in this window, so the other two cases have no
        // display to reset.
        setRepStatus(kNotConnected, Qt::white);
        return QStringLiteral("Repository DB 연결이 끊겼습니다.");
    case login::RoleKind::AsIs:
        c.asis.reset();
        return QStringLiteral("AS-IS DB 연결이 끊겼습니다.");
    case login::RoleKind::ToBe:
        c.tobe.reset();
        return QStringLiteral("TO-BE DB 연결이 끊겼습니다.");
    case login::RoleKind::None: break;
    }
    return {};
}

// Shared entry to the repository login for the button, the hook, the first activation and the
// managers. It does nothing while no openLogin hook is set.
void frmMain::cmdCnR1_Click()
{
    if (const auto& open = app::hooks().openLogin) open(QStringLiteral("R0"), this);
}

// The palette's Base colour is the only place the status colour is kept. Text is forced to black
// so it stays readable on the given background under a dark desktop theme.
void frmMain::setRepStatus(const QString& text, const QColor& back)
{
    txtCnR1->setText(text);
    QPalette p = txtCnR1->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, Qt::black);
    txtCnR1->setPalette(p);
}

QColor frmMain::repStatusColor() const
{
    return txtCnR1->palette().color(QPalette::Base);
}

// Returns an empty string when the user cancels. A file name is joined to the folder, so "C:/data"
// and "a.txt" preselect "C:/data/a.txt"; an absolute file name is used as it is and initDir is
// then ignored.
QString frmMain::showOpen(const QString& filter, const QString& initDir, const QString& fileName)
{
    QString start = initDir;
    if (!fileName.isEmpty()) start = QDir(initDir).filePath(fileName);
    return QFileDialog::getOpenFileName(this, app::programTitle(), start, app::qtFileFilter(filter));
}

// A second call for the same name replaces the opener. The name must be spelled exactly as in the
// table below for its menu item to be enabled; another name is still stored and can be opened
// through openManager.
void frmMain::setManagerOpener(const QString& manager, std::function<void()> open)
{
    openers_.insert(manager, std::move(open));
    const QHash<QString, QAction*> items{{QStringLiteral("CAPTURE"), mnuCapGather},
                                         {QStringLiteral("REPLAY"), mnuReplay},
                                         {QStringLiteral("COMPARE"), mnuCompDebug},
                                         {QStringLiteral("PRJMAN"), mnuPrjMan}};
    if (QAction* a = items.value(manager)) a->setEnabled(true);
}

// A connection object that exists but is closed counts as not connected. In that case the call
// returns after asking for the login and does not open the manager itself.
void frmMain::openManager(const QString& manager)
{
    const auto& rep = db::cns().rep;
    if (!rep || !rep->isOpen()) {
        app::gv().gv_PendingMgr = manager;
        cmdCnR1_Click();
        return;
    }
    // value() returns a copy, so the running opener survives even if the table changes meanwhile.
    // An unregistered name gives an empty function and ends here, before the busy state is
    // switched on.
    const auto open = openers_.value(manager);
    if (!open) return;
    app::setBusy(true);
    open();
    app::setBusy(false);
}

void frmMain::mnuCapGather_Click() { openManager(QStringLiteral("CAPTURE")); }
void frmMain::mnuReplay_Click() { openManager(QStringLiteral("REPLAY")); }
void frmMain::mnuCompDebug_Click() { openManager(QStringLiteral("COMPARE")); }
// Without a repository connection only the login opens; the project manager is not opened after it.
void frmMain::mnuPrjMan_Click()
{
    const auto& rep = db::cns().rep;
    if (!rep || !rep->isOpen()) {
        cmdCnR1_Click();
        return;
    }
    openManager(QStringLiteral("PRJMAN"));
}

void frmMain::mnuKeywordColor_Click()
{
    // triggered() has already flipped the check mark.
    app::gv().gv_KeywordColor = mnuKeywordColor->isChecked();
    app::regSet(kOption, QStringLiteral("SQL_Keyword_Color"), boolText(mnuKeywordColor->isChecked()));
}

// Takes effect at the next timer tick, which reads gv_DBCnChk; the timer itself keeps running
// either way.
void frmMain::mnuDBCnChk_Click()
{
    app::gv().gv_DBCnChk = mnuDBCnChk->isChecked();
    app::regSet(kOption, QStringLiteral("DBCnChk"), boolText(mnuDBCnChk->isChecked()));
}

// All checks come before the first change: the input, whether the folder may change now, and
// whether the new one is usable. A refusal at any of them leaves folder, globals and stored option
// alone.
void frmMain::mnuSetBaseDir_Click()
{
    auto& g = app::gv();
    const auto r = app::checkBaseDir(mdProc::f_InputOpt(QStringLiteral("Base Directory :"), {}, g.gv_BaseDir));
    // Message and acceptance are independent, so a text is shown even when the input is accepted.
    if (!r.message.isEmpty()) mdProc::s_Msg(r.message);
    if (!r.accepted) return;
    // Without a baseFolderInUse callback nothing can object, and the change goes on.
    if (const QString busy = baseFolderInUse ? baseFolderInUse() : QString(); !busy.isEmpty()) {
        mdProc::s_Msg(busy);
        return;
    }
    // A folder without a usable Log and Temp would take the program's files nowhere.
    if (const QString problem = app::baseFolderProblem(r.value); !problem.isEmpty()) {
        mdProc::s_Msg(app::refusedBaseFolderText(r.value, problem));
        return;
    }
    // The folders follow at once, as they would at the next start.
    const QStringList failed = app::setBaseFolder(
        g, r.value, programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_);
    // Stored before the callback, which therefore finds the new folder both in app::gv() and in
    // the stored option. Folders that failed are reported but do not undo the change.
    app::regSet(kOption, QStringLiteral("BASE_DIRECTORY"), r.value);
    if (baseFolderChanged) baseFolderChanged();
    if (!failed.isEmpty()) mdProc::s_Msg(app::baseFolderFailText(failed));
}

// Asks for one stored option; a refused input changes nothing.
static void setOption(const QString& prompt, QString& value, const QString& option, bool allowEmpty, bool allowOwner)
{
    // value refers to a field of app::gv(); its present content is offered as the default. Writing
    // it and the stored option together keeps this run and the next start in agreement.
    const auto r = app::checkSetupName(mdProc::f_InputOpt(prompt, {}, value), allowEmpty, allowOwner);
    if (!r.message.isEmpty()) mdProc::s_Msg(r.message);
    if (!r.accepted) return;
    value = r.value;
    app::regSet(kOption, option, r.value);
}

void frmMain::mnuSetRepUser_Click()
{
    setOption(QStringLiteral("Default Repository Owner :"), app::gv().gv_RepOwner, QStringLiteral("DEF_REP_USER"),
              false, false);
}

// Empty is allowed for the tablespace: the repository scripts then carry no TABLESPACE clause.
void frmMain::mnuSetRepTBS_Click()
{
    setOption(QStringLiteral("Repository Tablespace :"), app::gv().gv_RepTBS, QStringLiteral("REP_TBS"), true, false);
}

void frmMain::mnuSetDefSchema_Click()
{
    setOption(QStringLiteral("Default Schema :"), app::gv().gv_DefSchema, QStringLiteral("DEF_SCHEMA"), true, false);
}

void frmMain::mnuSetExpPlanTab_Click()
{
    // The only option here that passes true for allowOwner.
    setOption(QStringLiteral("Default Plan Table for Explain Plan :"), app::gv().gv_ExpPlanTab,
              QStringLiteral("DEF_EXP_PLAN_TAB"), false, true);
}

// The table names hold for this run only; every start begins with the standard names.
static void setTableName(const QString& prompt, QString& name)
{
    // The default offered is normalised, so " my_sql " appears as "MY_SQL". If the input is
    // refused, name keeps its previous spelling.
    const auto r = app::checkSetupName(mdProc::f_InputOpt(prompt, {}, name.trimmed().toUpper()), false, false);
    if (!r.message.isEmpty()) mdProc::s_Msg(r.message);
    if (r.accepted) name = r.value;
}

void frmMain::mnuSetSQLTab_Click() { setTableName(QStringLiteral("Name of the AS-IS SQL Table :"), app::gv().gv_SQLTab); }
void frmMain::mnuSetSQLRunTab_Click() { setTableName(QStringLiteral("Name of the TO-BE SQL Table :"), app::gv().gv_SQLRunTab); }
void frmMain::mnuSetSQLPlanTab_Click() { setTableName(QStringLiteral("Name of the SQL Plan Table :"), app::gv().gv_SQLPlanTab); }

void frmMain::mnuExit_Click()
{
    // The windows are closed first so each gets its close event; quit() then ends the program
    // without relying on the last closed window to do it.
    QApplication::closeAllWindows();
    QApplication::quit();
}

void frmMain::mnuAbout_Click()
{
    mdProc::s_Msg(app::programTitle() + QStringLiteral(" ") + QStringLiteral(ZV_VERSION)
                  + QStringLiteral("\n\nCapture, replay and compare SQL workloads of Oracle and Tibero databases.\n"
                                   "Halcyte Systems"));
}

// Fetches a text from the stored address and compares its first line with ZV_VERSION. Without an
// address the item does nothing. The answer arrives later through finished(), so the window stays
// usable.
void frmMain::mnuNewVer_Click()
{
    const QString url = mdRegistry::f_CutNul(app::regGet(kOption, QStringLiteral("VERSION_URL")));
    if (url.isEmpty()) return;
    // Created on first use and kept for later checks; this window owns it.
    if (!net_) net_ = new QNetworkAccessManager(this);
    QNetworkRequest req{QUrl(url)};
    // In milliseconds: after ten seconds without progress the request ends with an error, so
    // finished() still comes and the reply is released.
    req.setTransferTimeout(10000);
    QNetworkReply* reply = net_->get(req);
    // Passing this window as context drops the connection when it is destroyed, so the handler
    // cannot run after that.
    connect(reply, &QNetworkReply::finished, this, [reply] {
        // Asked for first so that every return below releases the reply. Deletion waits for the
        // event loop, which leaves it readable here.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) return;   // no network, no file: say nothing
        // At most 256 bytes are looked at. From "2.5\r\nnotes" the section is "2.5\r" and trimming
        // leaves "2.5". An empty answer that does not count as newer shows no message.
        const QString remote = QString::fromUtf8(reply->read(256)).section(u'\n', 0, 0).trimmed();
        if (app::isNewerVersion(remote, QStringLiteral(ZV_VERSION)))
            mdProc::s_Msg(QStringLiteral("A new version (%1) is available.").arg(remote));
        else if (!remote.isEmpty())
            mdProc::s_Msg(QStringLiteral("This is the latest version (%1).").arg(QStringLiteral(ZV_VERSION)));
    });
}

// The option is passed on every tick, and keepAlive_ decides which ticks send a query.
void frmMain::tmMain_Timer()
{
    if (!keepAlive_.tick(app::gv().gv_DBCnChk)) return;
    const auto& c = db::cns();
    // The list holds copies of the shared pointers, so a connection dropped during the loop lives
    // until its turn is over.
    for (const db::ConnectionPtr& cn : {c.rep, c.asis, c.tobe}) {
        // A connection that is executing is skipped, so the query never interferes with running
        // work.
        if (!cn || !cn->isOpen() || cn->isExecuting()) continue;
        cn->execute(app::keepAliveSql());
        // Removes whatever a failed keep-alive query left, so the next user of the connection does
        // not take it for an error of their own.
        cn->errors().clear();
    }
}
