#pragma once

#include "repository/PrjRegistry.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTextEdit;

namespace grid { class FlexGrid; class FlexView; }

// Project manager: lists and maintains the registry QXM$PRJ_INFO.
class frmPrjMan : public QDialog {
    Q_OBJECT
public:
    explicit frmPrjMan(QWidget* owner = nullptr);
    ~frmPrjMan() override;

    // One window for the program; an open one comes to the front.
    static frmPrjMan* showWindow(QWidget* owner);
    static frmPrjMan* current();
    // Tools menu: without a repository connection the main window's login opens instead.
    static void mnuPrjMan_Click();

    QLineEdit* txtPrjNm{};
    QLineEdit* txtTaskNm{};
    QComboBox* cbTaskGB{};
    QLineEdit* txtExecNm{};
    QTextEdit* txtDesc{};
    QPushButton* cmdGetList{};
    QCheckBox* chkRows{};
    QPushButton* cmdAdd{};
    QPushButton* cmdUpd{};
    QPushButton* cmdDel{};
    QPushButton* cmdGetSrc{};
    QPushButton* cmdDelPrjData{};
    grid::FlexView* fgPM{};
    QStatusBar* sbPM{};

    // Row 0 holds the headings, column 0 the row numbers.
    grid::FlexGrid* grid() const;
    QString cell(int row, int col) const;
    bool isPainted(int row) const;
    int paintedRow() const { return paintedRow_; }

    // Tests fix the clock.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

public slots:
    void cmdGetList_Click();
    void cmdAdd_Click();
    void cmdUpd_Click();
    void cmdDel_Click();
    void cmdGetSrc_Click();
    void cmdDelPrjData_Click();
    void fgPM_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool commonStart();
    repo::PrjFields readFields() const;
    void writeNames(const repo::PrjFields& f);
    bool checkFields(const QString& mode);
    bool runChange(repo::PrjOp op, const repo::Statement& st, qint64* affected);
    void fillGrid(const db::Recordset& rs);
    void setStatus(const QString& t);
    void paintRow(int row, bool on);
    int findRow(const QStringList& values) const;
    void selectRow(int row);
    void removeRow(int row);
    void cleanMarkers();

    int paintedRow_ = 0, paintedCol_ = 0;
    QString pressCell_;
    bool dragged_ = false;
};

namespace repo {
// "[I]" removed from project and task, "_[I]" then "[I]" from the execution, any letter case.
QString withoutMarker(const QString& text, bool execution);
}
