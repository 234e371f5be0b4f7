#pragma once

#include "db/Connection.h"
#include <QPersistentModelIndex>

#include <QMainWindow>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTextEdit;

namespace grid { class FlexGrid; class FlexView; }

// "Grid Output": the result of one statement as a grid. A caller writes the hidden request fields,
// calls cmdReRun_Click, looks at the grid, then shows the window or closes it.
class frmGrid : public QMainWindow {
    Q_OBJECT
public:
    explicit frmGrid(QWidget* parent = nullptr);
    ~frmGrid() override;

    QPushButton* cmdReRun{};
    QCheckBox* chkVertical{};
    QCheckBox* chkAutoColAlign{};
    QCheckBox* chkRunVertical{};
    QCheckBox* chkGridFull{};
    grid::FlexView* fgGridOut{};
    QTextEdit* txtGrid{};
    QStatusBar* sbGrid{};
    // Hidden request fields
    QLineEdit* txtID{};
    QLabel* lblRunSQL{};
    QLabel* lblMode{};
    QLabel* lblColorSelBlue{};
    QLabel* lblColorSelRed{};
    QLabel* lblBgColorYellow{};
    QLabel* lblColSumValue{};
    QLabel* lbltxtOut{};
    QLabel* lblOutSQL{};
    QLabel* lblGridOut{};
    QLabel* lblGridHL{};
    QMenu* mnuFile{};
    QAction* mnuSEdit{};
    QAction* mnuFmFactorInit{};
    // A connection the caller names: when set it runs the statement and the drill-down, whatever
    // lblMode chooses (lblMode still shapes the messages).
    db::ConnectionPtr cn;

    grid::FlexGrid* grid() const;
    // Text of the status bar's first panel
    QString statusText() const;
    // Shows the window modeless above its owner
    void showWithOwner(QWidget* owner);
    // Moves the window up when it reaches below the screen's bottom edge
    void keepAboveBottom();

public slots:
    void cmdReRun_Click();
    void s_SetEnv();
    void fgGridOut_Click();
    void fgGridOut_DblClick();
    void chkGridFull_Click();
    void mnuSEdit_Click();
    void mnuFmFactorInit_Click();

public:
    // true when the key was handled here and goes no further
    bool fgGridOut_KeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void Form_Resize();
    QSize outerTwips() const;
    void finishRun();
    void placeTwips(QWidget* w, int left, int top, int width, int height);
    void unhook();

    QLabel* sbPanel1_{};
    QWidget* central_{};
    QPersistentModelIndex pressIndex_;   // cell under the last left press in either view
    bool hooked_ = false;
    int laidOutFrameH_ = 0;
};
