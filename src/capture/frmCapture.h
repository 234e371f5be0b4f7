/*
 * Declares the window in which a user sets up a SQL capture and gets from it a capture call, a job
 * script or an on-the-fly copy into the repository. The controls are public plain pointers, null
 * until the constructor has built them, and other code reads and sets them directly. Most slots
 * are named after a control and an event, which is how code that changes a control finds the
 * handler to run. The window also serves the project list as its host by handing out its project
 * box. A few private flags hold the state that outlasts one handler: loading, log work, a running
 * copy and a close that waits for it.
 */
#pragma once

#include "capture/CaptureCall.h"
#include "db/Connection.h"
#include "repository/RepServices.h"

#include <QDateTime>
#include <QMainWindow>
#include <QVector>

#include <functional>

// Forward declarations are enough for pointer members; a source file that calls into a control
// includes that control's own header.
class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTextEdit;

namespace grid { class FlexView; }

// Capture manager: workload names, source mode, capture options, profiles, condition texts and the
// helper scripts around a capture. One window for the program, created on first use, deleted on close.
class frmCapture : public QMainWindow, public repo::ProjectListHost {
    Q_OBJECT
public:
    // Builds controls, menus and connections but loads nothing: Form_Load has to follow, as
    // instance() does. A window made directly is not the one that instance() and existing()
    // return.
    explicit frmCapture(QWidget* parent = nullptr);
    ~frmCapture() override;

    // The one window: created and loaded on first use.
    static frmCapture* instance();
    // Returns nullptr before the first use and after the window was closed, and never creates one.
    // Use it where the window should only be touched if it is there.
    static frmCapture* existing();
    // Tools, "Capture Manager (&C)" with a repository connection: load, centre, show, s_SetInitVal.
    static void showManager();

    // Tests fix the clock.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // ---- header
    QLabel* lblCnR1{};
    // Shows the repository status and is also compared with the main window's text on activation,
    // so writing another text here causes the project list to be requested again.
    QLineEdit* txtCnR1{};
    QPushButton* cmdCnR1{};
    QLabel* lblProfNm{};
    QLineEdit* txtProfNm{};
    QPushButton* cmdSaveProf{};
    QPushButton* cmdGetProf{};
    QPushButton* cmdResetProf{};
    QLabel* lblFOChk{};
    QLabel* lblDBType{};
    // Decides which source modes, connection fields and options can be used. Its index is part of
    // the tag for saved values.
    QComboBox* cbDBType{};
    QLabel* lblODBC{};
    QLineEdit* txtODBC{};
    QPushButton* cmdViewSrc{};
    // The position in this list is the source mode. cbDBType_Click reaches for indexes 0 to 3
    // directly, so the list needs all four buttons in a fixed order.
    QVector<QRadioButton*> optSrc;
    QPushButton* cmdMakeSQL{};
    QCheckBox* chkJob{};
    QTextEdit* txtOut{};
    // Covers the same rectangle as txtOut. Code that shows one hides the other and sets cmdTxtView
    // to match.
    grid::FlexView* fgOut{};
    QPushButton* cmdTxtView{};
    QStatusBar* sbCapture{};

    // ---- panels
    QFrame* frTop{};
    QFrame* frCapture{};
    QFrame* frBottom1{};
    QGroupBox* frBottom2{};
    QGroupBox* frSrcCn{};
    QFrame* frFly{};
    QGroupBox* frFlyCapture{};
    // Lies over the same area as frCapture, as does frGetProf; Form_Load gives both one geometry.
    QFrame* frGetPlan{};
    QFrame* frGetProf{};

    // ---- frTop
    QLabel* lblCapTP{};
    QComboBox* cbCapTP{};
    QLabel* lblRepOwner{};
    QLineEdit* txtRepOwner{};
    QLabel* lblSrcTP{};
    QComboBox* cbSrcTP{};
    QCheckBox* chkDBLink{};
    QLineEdit* txtDBLink{};

    // ---- frCapture
    QLabel* lblPrjNmR{};
    // Filled on request by frmMenu1, which reaches it through projectCombo(). It may stay empty,
    // so code must cope with no selection.
    QComboBox* cbPrjNmR{};
    QPushButton* cmdRePrjNmR{};
    QComboBox* cbTaskGBR{};
    QLabel* lblTaskNmR{};
    QComboBox* cbTaskNmR{};
    QPushButton* cmdAddTaskTOBE{};
    QLabel* lblExecNmR{};
    QComboBox* cbExecNmR{};
    QPushButton* cmdAddExeTOBE{};
    QCheckBox* chkUseIID{};
    QLabel* lblActDt{};
    QDateTimeEdit* dpActDt{};
    QLineEdit* txtActDt{};
    QLabel* lblBETm{};
    QDateTimeEdit* dpBTm{};
    QLabel* lblBTW{};
    QDateTimeEdit* dpETm{};
    QLineEdit* txtBTm{};
    QLineEdit* txtETm{};
    // Ticked and locked for types other than Oracle.
    QCheckBox* chkSetTmTxt{};
    QCheckBox* chkSetSrcTab{};
    QTextEdit* txtSetSrcTab{};
    QLabel* lblGrpSid{};
    QComboBox* cbGrpSid{};
    QCheckBox* chkIncPX{};
    QCheckBox* chkExPHV0{};
    QLabel* lblSqlidList{};
    // Three choices; s_RunSimple goes back to the first one whenever it runs.
    QVector<QRadioButton*> optSqlidList;
    QLineEdit* txtSqlidCon{};
    QLineEdit* txtSqlidTab{};
    QLabel* lblOrdBy{};
    QComboBox* cbOrdBy{};
    QComboBox* cbAscDesc{};
    QCheckBox* chkGetExPlan{};
    QLabel* lblCapDop{};
    // Holds 0 to 20 in order, so the index can be read as the value.
    QComboBox* cbCapDop{};
    QCheckBox* chkMaxSQLCnt{};
    QLineEdit* txtMaxSQLCnt{};
    QLabel* lblUpdMaxExes{};
    // Open only for the capture types that update statistics; plain CAPTURE_SQL greys it out.
    QLineEdit* txtUpdMaxExes{};
    QCheckBox* chkPlan2Run{};
    QCheckBox* chkBySchema{};
    QLabel* lblDupChk{};
    QCheckBox* chkByPrjInfo{};
    QCheckBox* chkByiid{};

    // ---- frBottom1
    QLabel* lblDoId{};
    QLabel* lblDoId2{};
    QTextEdit* txtDoId{};
    QPushButton* cmdGetDoid{};
    QPushButton* cmdEditDoid{};
    QPushButton* cmdGetDoidReg{};
    QPushButton* cmdSetDoid{};
    QLabel* lblFilter1{};
    QLabel* lblFilter2{};
    // Hidden for UPDATE_STATS, which has no use for a filter. For CAPTURE_SQL its tick decides the
    // colour of the filter box.
    QCheckBox* chkUseFt{};
    QTextEdit* txtFilter1{};
    QPushButton* cmdGetFilter1{};
    QPushButton* cmdEditFilter1{};
    QPushButton* cmdGetFilter1Reg{};
    QPushButton* cmdSetFilter1{};
    // Takes the place of txtDoId for types other than Oracle, as txtMask2 does for txtFilter1.
    // Only visibility is switched, so the real texts stay in their boxes.
    QLineEdit* txtMask1{};
    QLineEdit* txtMask2{};
    QLabel* lblDebugLvl{};
    QComboBox* cbDebugLvl{};
    QPushButton* cmdViewLog{};
    QCheckBox* chkSO{};

    // ---- frBottom2 (job scheduler)
    QLabel* lblJobNm{};
    QLineEdit* txtJobNm{};
    QLabel* lblInstNo{};
    // Holds 1 to 8, so the value is the index plus one. Nothing is chosen until the window is
    // first activated.
    QComboBox* cbInstNo{};
    QCheckBox* chkJobEndDT{};
    QDateTimeEdit* dpJobEndDT{};
    QCheckBox* chkJobClass{};
    QLineEdit* txtJobClass{};
    QComboBox* cbJobFreq{};
    QLabel* lblJobInt{};
    QLineEdit* txtJobInt{};
    QPushButton* cmdJobHelp{};

    // ---- frSrcCn (source database of the on-the-fly copy)
    QLabel* lblUidS{};
    QLineEdit* txtUIDS{};
    QLabel* lblPWDS{};
    QLineEdit* txtPWDS{};
    QLabel* lblServiceS{};
    // The source's name for Oracle; the other types are reached by address, port and SID in the
    // fields below.
    QLineEdit* txtServiceS{};
    QPushButton* cmdTNSOpen{};
    QCheckBox* chkLocalS{};
    QLabel* lblIPAddrS{};
    QLineEdit* txtIPAddrS{};
    QLabel* lblPortS{};
    QLineEdit* txtPortS{};
    QLabel* lblSidS{};
    QLineEdit* txtSidS{};
    QCheckBox* chkSidS{};
    QPushButton* cmdTestS{};
    QCheckBox* chkOraOLE{};

    // ---- frFly
    QLabel* Label1{};
    QComboBox* cbTargetTab{};
    QLabel* lblTgtOwner{};
    QLineEdit* txtTgtOwner{};
    QLabel* lblTargetTab{};
    QLineEdit* txtTargetTab{};
    QPushButton* cmdSaveTabSQL{};
    QCheckBox* chkFlyRun{};
    QCheckBox* chkFtSQLID{};
    QLineEdit* txtFtSQLID{};
    QLabel* lblCmtUnit{};
    // The order of its entries is fixed by capture::commitUnitOf, which takes the index: 0 gives
    // 10 rows, 3 commits at the end only and 4 uses a typed value. A new entry has to be added in
    // both places.
    QComboBox* cbCmtUnit{};
    QLineEdit* txtCmtUnit{};
    QLabel* lblSnapDT{};
    QLineEdit* txtSnapDT{};
    QPushButton* cmdGetSnapDT{};
    QCheckBox* chkPurgeData{};
    QLabel* lblFlySQL{};
    QTextEdit* txtFlySQL{};
    QPushButton* cmdResetCapSQL{};
    QCheckBox* chkSOFly{};
    QCheckBox* chkBatchRun{};
    // Ticking it asks a running copy to stop, which takes effect between blocks and not at once.
    // closeEvent ticks it too.
    QCheckBox* chkRunStop{};

    // ---- frFlyCapture
    QLabel* lblFlyBatch{};
    // Read by index like the commit unit, but with one entry more: 4 is the whole result in one
    // block and 5 the typed value.
    QComboBox* cbFlyBatch{};
    QLineEdit* txtFlyBatch{};

    // ---- Get Plan / Get SQL Profile
    QTextEdit* txtGetPlan{};
    QTextEdit* txtGetProf{};

    // ---- menus
    QAction* mnuGoMain{};
    QMenu* mnuAction{};
    // Checkable; s_RunSimple reads the tick and shows the additional options when it is set.
    QAction* mnuUseSimple{};
    QAction* mnuOpenTemplate{};
    QAction* mnuExpImp{};
    QAction* mnuManualCapture{};
    QMenu* mnuProf{};
    QAction* mnuSaveProf{};
    QAction* mnuSaveProfFull{};
    QAction* mnuGetProf{};
    QAction* mnuSaveProfTemp{};
    QAction* mnuGetTempProf{};
    QAction* mnuPFOpen{};
    QMenu* mnuFo{};
    QAction* mnuGetText{};
    QAction* mnuFolder{};

    // How the project list code gets at the box without knowing this class. The caller first puts
    // this window into gv_AskForm.
    QComboBox* projectCombo() override { return cbPrjNmR; }
    int srcMode() const;   // index of the selected optSrc, -1 when none
    bool isGridView() const;

public slots:
    // Meant to run once, right after construction. It hooks the wheel and refills the lists, so a
    // second run would throw away the choices made since.
    void Form_Load();
    // Runs each time the window becomes active, so it has to stay cheap when nothing has changed.
    void Form_Activate();
    void Form_Resize();
    // Puts the lists and times back to their defaults and runs the handlers on the way, so saved
    // values must be read after it.
    void s_SetControlVal();
    void s_RunSimple();

    // window
    void cbCapTP_Click();
    void cbCapTP_LostFocus();
    // Reads the saved values of the new type but does not write those of the type just left; they
    // are written when the window closes.
    void cbDBType_Click();
    void cbDebugLvl_Click();
    void cbGrpSid_Click();
    void cmdTxtView_Click();
    void mnuGoMain_Click();
    void mnuUseSimple_Click();

    // source modes
    void optSrc_Click(int index);

    // options
    void cbSrcTP_Click();
    void s_SetTm();
    void chkSetTmTxt_Click();
    void chkDBLink_Click();
    void chkGetExPlan_Click();
    void chkGetExPlan_LostFocus();
    void chkMaxSQLCnt_Click();
    void txtMaxSQLCnt_LostFocus();
    void txtUpdMaxExes_LostFocus();
    void chkSetSrcTab_Click();
    void txtSetSrcTab_Click();
    void txtSetSrcTab_GotFocus();
    void txtSetSrcTab_LostFocus();
    void chkUseFt_Click();
    // The index is that of the chosen button, handed on by setOpt when the choice comes from code.
    void optSqlidList_Click(int index);
    void txtSqlidCon_Click();
    void txtSqlidTab_Click();

    // workload
    void cbPrjNmR_Click() override;
    void cbTaskGBR_Click();
    void cbTaskNmR_Click();
    void cmdAddTaskTOBE_Click();
    void cmdAddExeTOBE_Click();
    void s_AddTaskExec(const QString& kind);
    void cmdCnR1_Click() override;
    void s_CnR1();
    void cmdRePrjNmR_Click();
    void s_SetInitVal();

    // profiles
    QString f_GetProfNm() const;
    void s_GetSetProfNm(const QString& mode);
    void s_GetSetProf(const QString& mode, const QString& name);
    void cmdGetProf_Click();
    void cmdSaveProf_Click();
    void cmdResetProf_Click();
    void txtProfNm_Click();
    void mnuSaveProf_Click();
    void mnuSaveProfFull_Click();
    void mnuGetProf_Click();
    void mnuSaveProfTemp_Click();
    void mnuGetTempProf_Click();
    void mnuPFOpen_Click();

    // condition texts
    void s_GetSetDefStr(const QString& kind, const QString& mode);
    void s_GetDoidReg(bool quiet);
    void s_GetFilter1Reg(bool quiet);
    void cmdSetDoid_Click();
    void cmdSetFilter1_Click();
    void cmdGetDoid_Click();
    void cmdGetFilter1_Click();
    void cmdEditDoid_Click();
    void cmdEditFilter1_Click();
    void cmdGetDoidReg_Click();
    void cmdGetFilter1Reg_Click();
    void mnuGetText_Click();
    void txtDoId_Click();
    void txtFilter1_Click();

    // helper scripts
    QString f_SetSqlidCmt() const;
    void cmdJobHelp_Click();
    void cmdViewLog_Click();
    void cmdViewSrc_Click();
    void s_GetSrc();
    void mnuExpImp_Click();
    bool f_InitPartErr();
    void mnuManualCapture_Click();
    void mnuOpenTemplate_Click();
    void mnuFolder_Click();

    // capture call and job script
    void cmdMakeSQL_Click();
    void cmdMakeSQL_MouseUp(Qt::MouseButton button, const QPoint& at);
    bool f_MakeSQL(const QString& mode);
    bool f_MakeSQLT(const QString& mode);

    // job options
    void chkJob_Click();
    // Called last but for the saved values when the database type changes, so it sees the options
    // already enabled or locked.
    void s_SetJobOpt();
    void cbInstNo_Click();
    void cbJobFreq_Click();
    void chkJobClass_Click();
    void chkJobEndDT_Click();
    void txtJobNm_Click();
    void txtJobInt_Click();
    void txtJobInt_DblClick();
    void cmdGetSnapDT_Click();

    // on-the-fly source connection
    bool f_ValCheck();
    void cmdTestS_Click();
    void chkLocalS_Click();
    void chkSidS_Click();
    void cmdTNSOpen_Click();

    // on-the-fly panel
    void s_SetOnTheFly();
    void cbTargetTab_Click();
    void cmdSaveTabSQL_Click();
    void cmdResetCapSQL_Click();
    void cbCmtUnit_Click();
    void cbFlyBatch_Click();
    void chkFtSQLID_Click();
    void txtFlySQL_KeyUp(int key, Qt::KeyboardModifiers shift);
    void txtFlySQL_LostFocus();

    // on-the-fly copy
    void chkFlyRun_Click();
    void s_RunOntheFly(bool pBatchYN);
    void s_RunOntheFly2(bool pBatchYN);

public:
    // The capture source connection: opened by the test button and by every copy run, left open.
    static db::ConnectionPtr& sourceConnection();
    // New source connections come from here; tests put their own.
    static void setSourceFactory(std::function<db::ConnectionPtr()> make);
    // Opens the on-the-fly copy's own repository connection (tests); nullptr restores the default, which
    // opens one from the repository login and, before any repository login, lets the copy write on the
    // shared connection.
    static void setRepositoryOpener(std::function<db::ConnectionPtr(QString* error)> open);
    bool mv_FlyStop = false;
    // While this is true a close request is put off, not carried out.
    bool flyRunning() const { return flyBusy_; }
    QVector<QLabel*> sbPanels;   // status panels 1 to 3

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // Lets the window go only when neither log work nor a copy is under way, and saves the control
    // values just before.
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Catches the window's activation and then hands every event on to the base class, so nothing
    // is swallowed.
    bool event(QEvent* e) override;

private:
    void buildControls();
    void buildMenus();
    void connectHandlers();
    // Selections and check marks set from code run the control's handler, as a click would.
    void select(QComboBox* cb, int index);
    // Does nothing when the mark already has the wanted state, unlike select, which runs the
    // handler in either case. Code that needs the handler to run regardless must call it itself.
    void setCheck(QCheckBox* chk, bool on);
    void setOpt(QVector<QRadioButton*>& opts, int index);
    void keyColor(QTextEdit* box, bool force = false);
    void setOut(const QString& text, bool color = true);
    void focus(QWidget* w);
    void blink(QWidget* w);
    // False both when there is no repository connection object and when there is one that is
    // closed, so one test covers both.
    bool repOpen() const;
    void s_GetCondReg(int kind, bool quiet);
    void s_SetCond(int kind);
    void condClick(int kind);
    void showViewer(const QString& text);
    // Changes with the selected database type; take it anew for each read or write of saved values
    // and do not keep it across a change.
    QString dbTypeTag() const;

    capture::CallInput callInput() const;
    void flyRun(bool batch, bool withColumns);
    void flyEnding(bool batch);
    void flyTidy();
    void flyLock(bool on);
    void setPanel(int panel, const QString& text);
    QString configPath(const QString& relative) const;

    // True from the first lines of Form_Load to its last, so handlers can tell a load from a
    // user's choice.
    bool loading_ = false;
    // Blocks closing while it is set, so it has to be cleared on every way out of the log work.
    bool logBusy_ = false;
    // Set while a copy runs. The window must outlive the run, which is why closing is put off
    // until the flag is down.
    bool flyBusy_ = false;
    // Remembers that the user wanted to close during a copy, so the window can close once the run
    // has ended.
    bool closeAfterRun_ = false;
    QList<QPair<QWidget*, bool>> flyLocked_;
};
