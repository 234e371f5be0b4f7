#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;

// The settings-profile picker of the capture and replay windows (mdProc::s_SelProfile fills it).
class frmSel : public QDialog {
    Q_OBJECT
public:
    explicit frmSel(QWidget* owner);

    QListWidget* lstSel{};
    QLabel* lblMode{};          // hidden: "CAPTURE" or "REPLAY"
    QPushButton* cmdGetProf{};
    QPushButton* cmdDelProf{};

    QWidget* owner() const { return owner_; }
    // The picker now open, if any
    static frmSel* current();
    // The picker for this window, made anew when another window had it
    static frmSel* forOwner(QWidget* owner);

public slots:
    void lstSel_DblClick();
    void cmdGetProf_Click();
    void cmdDelProf_Click();

private:
    QPointer<QWidget> owner_;
};
