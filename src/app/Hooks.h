#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

namespace app {

// What libraries below the program ask of the main window and the login dialog. The program's
// windows fill these in when they are created; until then each does nothing (tests set their own).
struct Hooks {
    // frmMain
    std::function<void()> cmdCnR1_Click;                        // repository login from the main window ("R0")
    std::function<void(const QString&)> setStatusText;          // first panel of sbMain
    std::function<void(const QString&, const QColor&)> setRepStatus;   // txtCnR1 text and back colour
    std::function<QString()> repStatusText;
    std::function<QColor()> repStatusColor;
    std::function<void()> showMain;                              // "[ Go&to Main ]"
    std::function<void(const QString&)> openManager;             // "CAPTURE", "REPLAY", "COMPARE", "PRJMAN"
    std::function<QString(const QString& filter, const QString& initDir, const QString& fileName)> showOpen;  // cdMain

    // frmLogin
    std::function<void(const QString& role, QWidget* caller)> openLogin;   // login request by role
    // Modal login request: returns after the dialog closes; true when a login succeeded.
    std::function<bool(const QString& role, QWidget* caller)> openLoginModal;
    std::function<void()> s_CnLstRf;                             // refill the stored-connection tree
    std::function<void()> s_DelConnList;                         // delete the selected stored connection
    std::function<void()> loadTnsAliases;                        // reload aliases after a new tnsnames.ora path

    // frmCompare, for the viewers it owns; empty until the compare window exists
    struct Compare {
        std::function<void(int pointer)> s_MousePoint;           // 11: busy, the window's controls locked; 0: ready
        std::function<void(const QString&)> setOutText;          // txtOut, the output pane
        std::function<void(const QString&)> appendOutText;
        std::function<QString()> outText;
        std::function<void()> colorOut;                          // keyword colouring of txtOut
        // SQL text of the current statement for the SQL popup; side "ASIS" or "TOBE"
        std::function<QString(QString& side)> popupSql;
        std::function<QWidget*()> ownerWindow;                   // owner of object and grid windows
        std::function<void(bool on)> setBusy;                    // pointers of the window, fgSQL and txtOut
        std::function<void()> refresh;                           // repaint while a statement runs
        std::function<void(const QString& role)> reconnect;      // cmdCnR1/cmdCnA1/cmdCnT1 by "R"/"AS"/"TO"
        std::function<QString()> sqlR1Html;                      // txtSQLR1 as rich text
        std::function<void(const QString&)> setDebugText;        // panel 2 of sbDebug
        std::function<void()> focusOut;                          // txtOut takes the focus
    } compare;
    // Compare busy pointers, or the program's busy pointer when no compare window is there
    void setCompareBusy(bool on) const;
    QWidget* compareOwner() const { return compare.ownerWindow ? compare.ownerWindow() : nullptr; }

    // frmPlan: s_SelCn of the current plan window (login for the database chosen there)
    std::function<void()> planSelCn;
};

Hooks& hooks();

} // namespace app
