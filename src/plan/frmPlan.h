#pragma once

#include "db/Connections.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class PlanStatusBar;
class PlanTree;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidgetItem;

// The statement a plan window is about, kept by the window so a reload asks the same question
struct PlanIdentity {
    QString sqlId, phv, cno, dbUser, captureId, execId;
    bool tobeRun = false;                  // gv_PopupTobeRun when the window was asked for
    QString bfCaptureId, afCaptureId;      // of the compare row
    static PlanIdentity fromGlobals();     // gv_Cur*, gv_PopupTobeRun and gv_CmpRow
};

// A plan-window request: what a caller (compare grid, repository SQL viewer) hands over
struct PlanRequest {
    QString runMode;               // "QXM_ASIS", "QXM_TOBE_POPUP", "RUNTIME_ASIS", "EXPLAIN_ASIS" ...
    PlanIdentity id;
    QString sqlHtml;               // the SQL text box's rich text; empty leaves it empty
    QWidget* owner = nullptr;      // the compare window
    bool besideLast = false;       // a "TOBE" window 2500 twips right of the window opened before it
    // The window whose request this is, when not the owner: once it went during the load, the plan
    // window goes with it.
    QWidget* requester = nullptr;
};

// "::Plan TreeView::": one plan as a tree beside its SQL text.
class frmPlan : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPlan(QWidget* owner = nullptr);
    ~frmPlan() override;

    // Opens a new window in gv_PlanForms, shows it and loads its plan. The window may be gone when
    // this returns (closed during its load).
    static QPointer<frmPlan> request(const PlanRequest& r);

    // The live-database plan driver (run-time modes): mdSQL::s_GetDBPlan
    using DbPlanDriver = std::function<void(frmPlan& w, const QString& kind, const QString& view, const QString& sqlText)>;
    static DbPlanDriver s_GetDBPlan;

    QLineEdit* txtID{};
    QCheckBox* chkEditSQL{};
    QPushButton* cmdSQLFormat{};
    QPushButton* cmdSQLView{};
    QPushButton* cmdPLAN{};
    QLabel* lblsqlid{};
    QLineEdit* txtsqlid{};
    QLabel* lblPHV{};
    QLineEdit* txtPHV{};
    QLabel* lblCno{};
    QLineEdit* txtCno{};
    QLabel* lblRunMode{};
    QLabel* lblSelCn{};
    QComboBox* cbSelCn{};
    PlanTree* tvPlan{};
    QTextEdit* txtPlan{};
    PlanStatusBar* sbPlan{};

    QStringList m_NodeText;        // detail texts of this window's nodes, by node index
    PlanIdentity identity;

    // The database this window names: its run mode's side, else its cbSelCn choice (repository)
    db::DbRef planDb() const;
    bool isLoading() const { return loading_; }
    bool cmdSQLViewEnabled() const;   // its own state, also while the toolbar is off during a load
    int leftTwips() const { return leftTw_; }
    int topTwips() const { return topTw_; }
    void moveTwips(int left, int top);
    // Loader side of a load: actions off while it runs
    void setLoading(bool on);

public slots:
    void cmdPLAN_Click();
    void cmdSQLView_Click();
    void cmdSQLFormat_Click();
    void chkEditSQL_Click();
    void cbSelCn_Click();
    void s_SelCn();
    void Form_Resize();

    // Tree and SQL text events
public:
    bool m_HitNode = false;
    int m_MouseX = 0, m_MouseY = 0;   // pixels in the tree's viewport
    // Right button: records this window and its tree, enables mnuTV's items for the selected node
    void prepareTvMenu();
    // true: the key is dropped
    bool txtPlan_KeyDown(QKeyEvent* e);
public slots:
    void tvPlan_MouseDown(const QPoint& pos);
    void tvPlan_Click();
    void tvPlan_DblClick();
    void tvPlan_Expand(QTreeWidgetItem* node);
    void tvPlan_Collapse(QTreeWidgetItem* node);
    void tvPlan_MouseMove();
    void tvPlan_MouseUp(Qt::MouseButton button, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void attachTreeEvents();
    void Form_Load();
    void showTreeView();
    bool handleKey(QKeyEvent* e);
    void place(QWidget* w, int left, int top, int width, int height);

    QWidget* toolbar_{};
    bool loading_ = false;
    int leftTw_ = 5625, topTw_ = 4575;
};

namespace plan {
// Login for a role ("R", "AS", "TO"): the compare window's connect buttons when it is there, else the
// login dialog.
void openLogin(const QString& role, QWidget* caller = nullptr);
// The plan window at gv_CurPlanIdx, if it is still open
frmPlan* currentPlanWindow();
// Fills app::hooks().planSelCn and connects the plan items of the shared popups.
void installPlan();
} // namespace plan
