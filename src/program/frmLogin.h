#pragma once

#include "program/frmLoginLogic.h"
#include "db/Connection.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The one login dialog: opens every connection of the program by role ("R0".."R4", "R", "AS", "TO").
class frmLogin : public QDialog {
    Q_OBJECT
public:
    using ConnectionFactory = std::function<db::ConnectionPtr()>;
    explicit frmLogin(QWidget* parent = nullptr);

    void setConnectionFactory(ConnectionFactory f) { factory_ = std::move(f); }
    // Filled in by the program: the shared project-list refresh and the dialog's two popups.
    std::function<void()> refreshProjectList;
    std::function<void(QWidget* anchor)> showTnsMenu;
    std::function<void(const QPoint& globalPos)> showConnListMenu;

    QLineEdit* txtID{};
    QGroupBox* frLogin{};
    QComboBox* cbDBType{};
    QComboBox* cbProvider{};
    QLineEdit* txtUID{};
    QLineEdit* txtPWD{};
    QComboBox* cbAlias{};
    QLineEdit* txtIP{};
    QLineEdit* txtPort{};
    QLineEdit* txtService{};
    QLabel* lblAlias{};
    QLabel* lblMsg{};
    QPushButton* cmdTNSOpen{};
    QPushButton* cmdTnsPing{};
    QPushButton* cmdConn{};
    QPushButton* cmdCancel{};
    QTreeWidget* tvConnList{};

    // Login request: role, captions, stored values, placement beside the caller, shown modeless.
    void s_Open(const QString& role, QWidget* caller);
    // The same request shown modal: with a visible caller as owner, 1500 and 2000 twips right of and
    // below its corner, else unplaced. Returns after the dialog closes; true when a login succeeded.
    bool f_OpenModal(const QString& role, QWidget* caller);
    // The whole login for a role without the dialog's fields (command line); true when connected.
    bool f_Connect(const QString& role, QWidget* caller, const login::LoginInput& in);
    QWidget* caller() const { return caller_; }

public slots:
    void s_GetCnStr();
    void s_CnLstRf();
    void s_DelConnList();
    void s_LoadTnsAliases();
    void cmdConn_Click();
    void cmdCancel_Click();
    void cmdTNSOpen_Click();
    void cmdTnsPing_Click();
    void cbDBType_Click();
    void cbProvider_Click();
    void tvConnList_DblClick();

private:
    login::LoginInput readFields() const;
    void showFields(const login::StoredLogin& s, const QString& password);
    bool f_Login(const login::LoginInput& in);
    void showError(const QString& text);
    void placeBeside(QWidget* caller);
    // Empties the status line; where no credential store answers, says so the first time.
    void showStartMessage();
    db::ConnectionPtr newConnection() const { return factory_ ? factory_() : nullptr; }

    ConnectionFactory factory_;
    QPointer<QWidget> caller_;
    bool busy_ = false;
    bool passwordNoteShown_ = false;
    bool aliasesAreDsns_ = false;   // cbAlias lists ODBC data sources, not TNS aliases
    bool loggedIn_ = false;
};
