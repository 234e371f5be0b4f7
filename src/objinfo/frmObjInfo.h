#pragma once

#include "db/Connections.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;

namespace grid { class FlexGrid; class FlexView; }

// "Segment Info.": one database object in four grids (facts, columns, indexes, segments). A request
// writes the hidden fields, the window's database and its layout, then has s_ObjInfo fill it.
class frmObjInfo : public QMainWindow {
    Q_OBJECT
public:
    explicit frmObjInfo(QWidget* parent = nullptr);
    ~frmObjInfo() override;

    grid::FlexView* fgObjInfo{};
    grid::FlexView* fgColInfo{};
    grid::FlexView* fgIdxInfo{};
    grid::FlexView* fgSegInfo{};
    QLabel* lblObjInfo{};
    QLabel* lblObjType{};
    QLabel* lblColinfo{};
    QLabel* lblIdxInfo{};
    QLabel* lblSegInfo{};
    QPushButton* cmdSize{};
    QPushButton* cmdObjInfo{};
    QPushButton* cmdSegStat{};
    QPushButton* cmdTrigger{};
    QPushButton* cmdConst{};
    QPushButton* cmdTabCmt{};
    QPushButton* cmdTableView{};
    QPushButton* cmdColDetail{};
    QPushButton* cmdStatsScript{};
    QPushButton* cmdHistogram{};
    QPushButton* cmdIndDetail{};
    QPushButton* cmdAllCols{};
    QPushButton* cmdPartKey{};
    QPushButton* cmdSegInfo{};
    QPushButton* cmdSegUsage{};
    QPushButton* cmdLobInfo{};
    QCheckBox* chkSegInfo{};
    QStatusBar* sbObjInfo{};
    // Hidden request fields
    QLineEdit* txtID{};
    QLineEdit* txtOwner{};
    QLineEdit* txtNAME{};
    QLineEdit* txtObjType{};
    QLabel* lblSubYN{};
    QLabel* lblSegRunType{};
    QLabel* lblSegMode{};
    QLabel* lblParent{};
    QLabel* lblBaseName{};
    QLabel* lblPartName{};
    QLabel* lblSubPartName{};
    QLabel* lblLKName{};
    QMenu* mnuSegStat{};
    QAction* mnuReal{};
    QAction* mnuLog{};

    // The database the window shows: every statement of the window runs there. An unnamed one (no
    // caller's choice) fills on its connection and looks names up on the last login.
    db::DbRef db;
    db::ConnectionPtr lookupConnection() const;

    grid::FlexGrid* grid(grid::FlexView* v) const;
    QString statusText(int panel) const;     // panels 1 and 2 of sbObjInfo
    // Buttons are off while the driver fills the window.
    void setFilling(bool on);
    bool isFilling() const { return filling_; }
    // Enabled state a fill decides: kept off until the fill ends
    void setEnabledAfterFill(QPushButton* b, bool on);

    // Twips helpers for the request's layout changes
    static int twTop(const QWidget* w);
    static int twHeight(const QWidget* w);
    static void setTwTop(QWidget* w, int twips);
    static void setTwHeight(QWidget* w, int twips);
    static void setTwWidth(QWidget* w, int twips);
    static void setTwLeft(QWidget* w, int twips);
    void setWindowTwips(int width, int height);
    void moveTwips(int top, int left);
    int widthTwips() const;
    int heightTwips() const;
    int topTwips() const;
    int leftTwips() const;

    // Where the window's result grid windows run: its own connection, else the object-info one
    db::ConnectionPtr gridConnection() const;
    // The window's database with the connection its grid windows use
    db::DbRef runDb() const;
    // Value of an object grid fact among rows 1 to 10 (a later row wins)
    QString objFact(const QString& label) const;

public slots:
    void Form_Activate();
    void cmdColDetail_Click();
    void cmdIndDetail_Click();
    void cmdConst_Click();
    void cmdTrigger_Click();
    void cmdAllCols_Click();
    void cmdHistogram_Click();
    void fgColInfo_DblClick();
    void cmdSegInfo_Click();
    void cmdPartKey_Click();
    void cmdLobInfo_Click();
    void cmdSegUsage_Click();
    void cmdObjInfo_Click();
    void cmdSegStat_Click();
    void cmdSize_Click();
    void cmdStatsScript_Click();
    void fgSegInfo_DblClick();
    void Form_Resize();
    void cmdTabCmt_Click();
    void cmdTableView_Click();
    void mnuReal_Click();
    void mnuLog_Click();
    void fgObjInfo_Click();
    void fgObjInfo_DblClick();
    void fgSegInfo_Click();
    void fgColInfo_Click();
    void fgIdxInfo_Click();
    void fgIdxInfo_DblClick();

public:
    // Table comment: "FORM" shows and copies it; any other run type is silent.
    QString f_GetTabCmt(const QString& runType);
    // Low and high values of the current row's column, refreshed from the dictionary
    void s_GetLowHighVal(grid::FlexView* g, const QString& dataType, const QString& owner, const QString& table,
                         const QString& column);
    void s_GetSegStat(const QString& mode);
    // Constraint ("CONSTRAINT") or trigger ("TRIGGER") listing in a new result grid window
    void s_GridOut(const QString& kind);
    void s_RunSegInfo();
    void s_StatsScript(const QString& owner, const QString& name, const QString& kind, const QString& baseTable,
                       const QString& partName);
    // Grid events; true when the key was handled here
    bool gridKeyDown(grid::FlexView* v, int key, Qt::KeyboardModifiers shift);
    void gridMouseDown(grid::FlexView* v);
    void gridMouseUp(grid::FlexView* v, Qt::MouseButton button);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void unhook();
    void fitColumn(grid::FlexView* v);
    void setBusyPointers(bool on);
    void detailPopup(grid::FlexView* source, int w1, bool columnDetail);
    void runSegStep(int step, const QString& mode, const QString& parent);
    bool needConnection(const db::ConnectionPtr& cn);

    QLabel* sbPanel1_{};
    QLabel* sbPanel2_{};
    QWidget* central_{};
    bool filling_ = false;
    bool hooked_ = false;
    QList<QPushButton*> disabledByFill_;
};
