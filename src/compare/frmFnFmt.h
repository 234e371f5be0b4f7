#pragma once

#include "compare/frmFnFmtLogic.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTextEdit;

// "Set File Name Format for Tuning Report": composes the tuning-report file-name format from a
// header, eight rows of a token (or typed text), a bracket and a separator, and a footer. One
// instance; the report writer loads it hidden when it needs a format (getFnFmt).
class frmFnFmt : public QDialog {
    Q_OBJECT
public:
    // The one instance, loaded (not shown) on first use
    static frmFnFmt* instance();
    static bool isLoaded();
    // Builds and stores the format, loading the dialog hidden when it is not loaded.
    static void getFnFmt();
    // The Options menu item: shows the dialog modeless, owned by owner; the busy pointer ends.
    static frmFnFmt* showFrom(QWidget* owner);

    QLabel* lblHd{};
    QCheckBox* chkHd{};
    QLineEdit* txtHd{};
    QCheckBox* chkFnFmt[8]{};
    QComboBox* cbFnFmt[8]{};
    QComboBox* cbBrk[8]{};
    QComboBox* cbGB[8]{};
    QLineEdit* txtFnFmt[8]{};
    QLabel* lblFt{};
    QCheckBox* chkFt{};
    QLineEdit* txtFt{};
    QPushButton* cmdMake{};
    QLabel* lblFnFmtOut{};
    QTextEdit* txtFnFmtOut{};
    QStatusBar* sbFnFmt{};

    // The settings the controls show
    compare::FnFmtSettings settings() const;

public slots:
    void s_GetFnFmt();
    void chkFnFmt_Click(int index);
    void cbFnFmt_Click(int index);
    void chkHd_Click();
    void chkFt_Click();
    void cmdMake_Click();

private:
    explicit frmFnFmt(QWidget* parent = nullptr);
    void Form_Load();
    static void paint(QWidget* w, bool enabled);
    static QPointer<frmFnFmt> s_instance;
};
