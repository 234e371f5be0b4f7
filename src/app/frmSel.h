#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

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
    // What the picker needs of the settings-profile service: the folder of the owner's profiles and
    // how to load one entry ("name" or "name.[FULL]") into the owner.
    using Loader = std::function<void(QWidget* owner, const QString& entry)>;
    void setProfiles(const QString& folder, Loader load) { folder_ = folder; load_ = std::move(load); }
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
    QString folder_;
    Loader load_;
};
