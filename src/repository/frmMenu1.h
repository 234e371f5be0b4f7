#pragma once

#include <QPoint>
#include <QWidget>

class QAction;
class QMenu;

// The hidden menu window: the popups that several windows share. It is never shown; a window
// records what the items act on (gv_AskForm, gv_DisCnID, gv_PopTextBox ...) and pops a menu up.
class frmMenu1 : public QWidget {
    Q_OBJECT
public:
    // Created on first use; lives until the program ends.
    static frmMenu1* instance();

    QMenu* mnuPrjMan{};
    QAction* mnuPrjList{};
    QAction* mnuManPrjInfo{};

    QMenu* mnuTNS{};
    QAction* mnuTNSOpen{};
    QAction* mnuTNSPathSet{};
    QAction* mnuTNSCurr{};

    QMenu* mnuConnList{};
    QAction* mnuCnLstRefresh{};
    QAction* mnuCnLstDel{};

    // Items of the compare grid, profile and PTD popups are handled by the compare window.
    QMenu* mnufgSQL{};
    QMenu* mnuCmdMkPTD{};
    QMenu* mnuCmdMkProf{};

    QMenu* mnuTxtOut{};
    QAction* mnuPopWin1{};
    QAction* mnuTxtApply{};

    // Items of the plan popups are handled by the plan window.
    QMenu* mnuPlan{};
    QAction* mnuwPHV{};
    QAction* mnuwCno{};
    QMenu* mnuTV{};

    QMenu* mnuAddCon{};
    QAction* mnuOpenAddCon{};

    QMenu* mnuDisCn{};
    QAction* mnuDisConn{};

    // Action of a popup by its name (compare and plan windows connect their items through it).
    QAction* item(const QString& name) const;

    // Popup-menu requests: record, then show at the position (global coordinates).
    static void popup(QMenu* menu, const QPoint& globalPos);
    static void popPrjMan(QWidget* asker, const QPoint& globalPos);
    static void popDisCn(const QString& role, const QPoint& globalPos);
    static void popTxtOut(QWidget* form, QWidget* box, const QPoint& globalPos);
    static void popTxtOutNoApply(QWidget* form, QWidget* box, const QPoint& globalPos);   // bulk-update dialog
    static void popAddCon(const QString& file, const QPoint& globalPos);

    QString f_CurrDir() const;

public slots:
    void mnuPrjList_Click();
    void mnuManPrjInfo_Click();
    void mnuOpenAddCon_Click();

    void mnuTNSOpen_Click();
    void mnuTNSPathSet_Click();
    void mnuTNSCurr_Click();
    void mnuCnLstRefresh_Click();
    void mnuCnLstDel_Click();
    void mnuDisConn_Click();

    void mnuTxtOut_Click();
    void mnuPopWin1_Click();
    void mnuTxtApply_Click();

private:
    frmMenu1();
    QMenu* addMenu(const char* name, const char* caption);
    QAction* addItem(QMenu* m, const char* name, const char* caption);
};
