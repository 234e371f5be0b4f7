#pragma once

#include "program/Startup.h"
#include "db/Connection.h"
#include "db/ConnectionText.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QNetworkAccessManager;
class QPushButton;
class QStatusBar;
class QTimer;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up: command line, folders, options, start values, SQL text services, centring.
    // Set the factory and the callbacks below before calling it.
    void Form_Load(const QString& commandLine, const QString& programDir);

    // Filled in by the program as the other parts exist; each does nothing until then.
    std::function<void()> createSqlServices;                 // SQL parser object and formatter set-up
    std::function<void()> showDisconnectMenu;                // disconnect popup of cmdCnR1 (gv_DisCnID set first)
    std::function<void()> refreshProjectList;                // shared project-list refresh
    std::function<void(QWidget*)> showTnsMenu;               // tnsnames.ora popup of the login dialog
    std::function<void(const QPoint&)> showConnListMenu;     // stored-connection popup of the login dialog
    // The login of the command line without the dialog's fields; true when connected, else the reason.
    std::function<bool(const QString& role, const login::LoginInput& in, QString* error)> connectAs;
    // A base folder chosen while the program runs: why it cannot change now (empty: it can), and what
    // the windows that hold texts read from the old folder do once it changed.
    std::function<QString()> baseFolderInUse;
    std::function<void()> baseFolderChanged;
    void setConnectionFactory(std::function<db::ConnectionPtr()> f) { factory_ = std::move(f); }
    const std::function<db::ConnectionPtr()>& connectionFactory() const { return factory_; }
    // A manager ("CAPTURE", "REPLAY", "COMPARE", "PRJMAN") that exists; enables its Tools item.
    void setManagerOpener(const QString& manager, std::function<void()> open);

    // Opens the manager, or remembers it in gv_PendingMgr and opens the repository login first.
    void openManager(const QString& manager);
    QString showOpen(const QString& filter, const QString& initDir, const QString& fileName);
    void setRepStatus(const QString& text, const QColor& back);
    // Drops the connection that gv_DisCnID names ("R..." repository, "AS", "TO..."); the administrative
    // twins, the last-login connection and the session facts stay. Returns the message to show.
    QString s_Disconnect(const QString& disCnId);
    QColor repStatusColor() const;

    QPushButton* cmdCnR1{};
    QLineEdit* txtCnR1{};
    QStatusBar* sbMain{};
    QTimer* tmMain{};

    QMenu* mnuTools{};
    QMenu* mnuOptions{};
    QMenu* mnuSetup{};
    QMenu* mnuHelp{};
    QAction* mnuCapGather{};
    QAction* mnuReplay{};
    QAction* mnuCompDebug{};
    QAction* mnuPrjMan{};
    QAction* mnuKeywordColor{};
    QAction* mnuDBCnChk{};
    QAction* mnuSetBaseDir{};
    QAction* mnuSetRepUser{};
    QAction* mnuSetRepTBS{};
    QAction* mnuSetDefSchema{};
    QAction* mnuSetExpPlanTab{};
    QAction* mnuSetSQLTab{};
    QAction* mnuSetSQLRunTab{};
    QAction* mnuSetSQLPlanTab{};
    QAction* mnuExit{};
    QAction* mnuAbout{};
    QAction* mnuNewVer{};

public slots:
    void cmdCnR1_Click();
    void mnuCapGather_Click();
    void mnuReplay_Click();
    void mnuCompDebug_Click();
    void mnuPrjMan_Click();
    void mnuKeywordColor_Click();
    void mnuDBCnChk_Click();
    void mnuSetBaseDir_Click();
    void mnuSetRepUser_Click();
    void mnuSetRepTBS_Click();
    void mnuSetDefSchema_Click();
    void mnuSetExpPlanTab_Click();
    void mnuSetSQLTab_Click();
    void mnuSetSQLRunTab_Click();
    void mnuSetSQLPlanTab_Click();
    void mnuExit_Click();
    void mnuAbout_Click();
    void mnuNewVer_Click();
    void tmMain_Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Form_Activate();
    void s_GetRegVal();
    void installHooks();
    void connectFromCommandLine(const app::CommandLine& cl);

    std::function<db::ConnectionPtr()> factory_;
    QHash<QString, std::function<void()>> openers_;
    app::KeepAliveCounter keepAlive_;
    QNetworkAccessManager* net_{};
    bool activated_ = false;
    bool skipFirstLogin_ = false;
    QString programDir_;   // the program's own folder, with the Config files it ships
};
