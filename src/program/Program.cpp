#include "program/Program.h"

#include "app/Globals.h"
#include "program/frmLogin.h"
#include "program/frmMain.h"
#include "app/Hooks.h"
#include "app/mdEncDec.h"
#include "capture/frmCapture.h"
#include "compare/frmCompare.h"
#include "db/OdbcConnection.h"
#include "grid/frmSearch.h"
#include "objinfo/ObjServices.h"
#include "plan/IdxCols.h"
#include "plan/frmPlan.h"
#include "repository/RepServices.h"
#include "repository/SetupCommands.h"
#include "repository/frmMenu1.h"
#include "repository/frmPrjMan.h"
#include "replay/frmReplay.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QCheckBox>
#include <QCursor>
#include <QPointer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTextEdit>

namespace app {

namespace {
// The dialog moves to the window that asks for a login and goes with it; then a new one is made.
QPointer<frmLogin> g_login;
QPointer<frmMain> g_owner;
} // namespace

frmLogin* loginDialog(frmMain& w)
{
    // A dialog left from another main window calls back into that one: never reuse it.
    if (g_login && g_owner != &w) delete g_login.data();
    if (!g_login) {
        g_owner = &w;
        auto* d = new frmLogin(&w);
        d->setWindowFlag(Qt::Dialog);
        d->setConnectionFactory([&w]() -> db::ConnectionPtr {
            return w.connectionFactory() ? w.connectionFactory()() : nullptr;
        });
        d->refreshProjectList = [&w] { if (w.refreshProjectList) w.refreshProjectList(); };
        d->showTnsMenu = [&w](QWidget* anchor) { if (w.showTnsMenu) w.showTnsMenu(anchor); };
        if (w.showConnListMenu) d->showConnListMenu = w.showConnListMenu;
        g_login = d;
    }
    return g_login;
}

void wireLogin(frmMain& w)
{
    Hooks& h = hooks();
    h.openLogin = [&w](const QString& role, QWidget* caller) { loginDialog(w)->s_Open(role, caller ? caller : &w); };
    h.openLoginModal = [&w](const QString& role, QWidget* caller) { return loginDialog(w)->f_OpenModal(role, caller); };
    h.s_CnLstRf = [&w] { loginDialog(w)->s_CnLstRf(); };
    h.s_DelConnList = [&w] { loginDialog(w)->s_DelConnList(); };
    h.loadTnsAliases = [&w] { loginDialog(w)->s_LoadTnsAliases(); };
    w.connectAs = [&w](const QString& role, const login::LoginInput& in, QString* error) {
        frmLogin* d = loginDialog(w);
        const bool ok = d->f_Connect(role, &w, in);
        if (!ok && error) *error = d->lblMsg->text();
        return ok;
    };
}

void wireProgram(frmMain& w)
{
    wireLogin(w);
    w.setConnectionFactory([] { return db::createConnection(); });

    // Shared popups live on the hidden menu window.
    w.showDisconnectMenu = [] { frmMenu1::popDisCn(gv().gv_DisCnID, QCursor::pos()); };
    w.refreshProjectList = [] { frmMenu1::instance()->mnuPrjList_Click(); };
    w.showTnsMenu = [](QWidget* anchor) {
        const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
        frmMenu1::popup(frmMenu1::instance()->mnuTNS, at);
    };
    w.showConnListMenu = [](const QPoint& p) { frmMenu1::popup(frmMenu1::instance()->mnuConnList, p); };

    w.setManagerOpener(QStringLiteral("PRJMAN"), [] { frmPrjMan::showWindow(nullptr); });
    w.setManagerOpener(QStringLiteral("REPLAY"), [] {
        const Hooks& h = hooks();
        frmReplay::openFromMain(h.repStatusText ? h.repStatusText() : QString(),
                                h.repStatusColor ? h.repStatusColor() : QColor(Qt::white));
    });
    w.setManagerOpener(QStringLiteral("CAPTURE"), [] { frmCapture::showManager(); });
    w.setManagerOpener(QStringLiteral("COMPARE"), [] {
        const Hooks& h = hooks();
        frmCompare::openFromMain(h.repStatusText ? h.repStatusText() : QString(),
                                 h.repStatusColor ? h.repStatusColor() : QColor(Qt::white));
    });
    plan::installPlan();
    compare::installCompare();

    // The object window's "All Indexed Columns List" lies in the plan library, above it.
    objinfo::hooks().showIdxCols = [](const QString& owner, const QString& table, const db::DbRef& d, QWidget* requester) {
        mdProc::s_ShowIdxCols(owner, table, d, requester);
    };

    repo::addSetupMenuItems(w.mnuSetup, &w);
    auto* mnuAdmin = w.menuBar()->addMenu(QStringLiteral("A&dmin"));
    mnuAdmin->setObjectName(QStringLiteral("mnuAdmin"));
    repo::addAdminMenuItems(mnuAdmin);
    // Its only items are hidden, so the menu itself stays out of the menu bar.
    mnuAdmin->menuAction()->setVisible(false);

    w.createSqlServices = [] { sqltext::initTextServices(); };
    w.baseFolderInUse = [] {
        if (!frmReplay::exists() || !frmReplay::instance()->holdsRunFiles()) return QString();
        return QStringLiteral("Replay 화면에서 실행한 Load Generator가 현재 Base Directory의 Temp 폴더에 있는 파일을 사용하고 있습니다.\r\n"
                              "Load Generator 작업을 중지하거나 Replay 화면을 닫은 후 다시 지정하십시오.");
    };
    // The test-script template is read again from the new folder at its next use.
    w.baseFolderChanged = [] {
        if (frmCompare::exists()) frmCompare::instance()->setTplReload(true);
    };

    sqltext::Services& ts = sqltext::services();
    ts.showFind = [](const QString& mode, QWidget* owner) { frmSearch::open(mode, owner); };
    // A click in the Log Monitor while Find is up: the options are set again at its next activation.
    ts.findTextClicked = [](const QString& mode) {
        if (!frmSearch::exists() || !frmSearch::instance()->isVisible()) return;
        frmSearch* d = frmSearch::instance();
        d->lblMode->setText(mode);
        d->chkCaseMatch->setEnabled(false);
        d->chkFullMatch->setEnabled(false);
    };

    repo::Services& rs = repo::services();
    rs.showText = [](const QString& text, bool keyColor, QWidget* owner) {
        frmLOG::s_ShowText(text, keyColor ? frmLOG::Style::KeyColor : frmLOG::Style::None, owner);
    };
    rs.showTextRichDocked = [](const QString& html, QWidget* owner) {
        frmLOG* log = frmLOG::instance();
        log->txtLog->setHtml(html);
        // Docked at the right edge: 6270 twips wide, 435 from the top, 900 shorter than the screen.
        if (QScreen* sc = log->screen()) {
            const QRect r = sc->availableGeometry();
            const int width = 6270 / 15, top = 435 / 15;
            log->setGeometry(r.right() - width, r.top() + top, width, r.height() - 900 / 15);
        }
        log->showFor(owner, true);
    };
    rs.keyColor = [](QWidget* box) {
        if (auto* te = qobject_cast<QTextEdit*>(box)) mdSQL::s_SQLKeyColor(te);
    };
    rs.encode = [](const QString& t) { return mdEncDec::f_Encode(t); };
    rs.decode = [](const QString& t) { return mdEncDec::f_Decode(t); };
}

} // namespace app
