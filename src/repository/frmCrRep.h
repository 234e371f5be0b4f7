#pragma once

#include "repository/SetupScripts.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Repository creation dialog: builds the creation script from the user's choices.
class frmCrRep : public QDialog {
    Q_OBJECT
public:
    explicit frmCrRep(QWidget* owner = nullptr);
    // One dialog for the program; an open one comes forward with its entries.
    static frmCrRep* showDialog(QWidget* owner);

    QGroupBox* frMain{};
    QVector<QRadioButton*> optCrType;   // 0 "WebUI Admin", 1 "QXM Default"
    QPushButton* cmdGetSQL{};
    QGroupBox* frOption{};
    QLineEdit* txtRepUser{};
    QLineEdit* txtTBS{};
    QCheckBox* chkCaptureOnly{};
    QCheckBox* chkWebUI{};
    QGroupBox* frDBType{};
    QVector<QRadioButton*> optDBType;   // 0 "Oracle", 1 "Tibero"
    QGroupBox* frOut{};
    QVector<QRadioButton*> optOut;      // 0 "GUI Tool", 1 "OS Terminal"

    repo::CrRepChoice choice() const;
    // The last script assembled by Get Script (tests read it).
    const repo::Assembly& lastAssembly() const { return last_; }

public slots:
    void optCrType_Click(int index);
    void chkCaptureOnly_Click();
    void chkWebUI_Click();
    void optDBType_Click(int index);
    void optOut_Click(int index);
    void cmdGetSQL_Click();

protected:
    void changeEvent(QEvent* e) override;

private:
    static void boldSelected(const QVector<QRadioButton*>& group);
    repo::Assembly last_;
};
