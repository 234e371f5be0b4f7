#pragma once

#include "db/Connection.h"
#include "repository/RepServices.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>

#include "replay/ReplayMonitor.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTextEdit;
class QProgressBar;
class QTimer;
class frmStatus;

// The Replay manager: the workload to replay, the repository and target connections, the run
// options and their profiles. One window for the program, created on first use.
class frmReplay : public QMainWindow, public repo::ProjectListHost {
    Q_OBJECT
public:
    static frmReplay* instance();   // created (and loaded) on first use
    static bool exists();
    // Tests and the program: how a connection test makes its connection.
    static void setConnectionFactory(std::function<db::ConnectionPtr()> make);
    static db::ConnectionPtr makeConnection();
    // The main window's Tools menu: load, take its repository status, centre and show.
    static void openFromMain(const QString& statusText, const QColor& statusColor);

    ~frmReplay() override;

    // repo::ProjectListHost
    QComboBox* projectCombo() override { return cbPrjNmR; }

    // Window members
    QString m_FetchMode = QStringLiteral("CLIENT");
    int m_InitFetch = 50;
    int m_NextFetch = 100;
    int m_LastWinState = 0;

    // Status of the repository login
    QLabel* lblCnR1{};  QLineEdit* txtCnR1{};  QPushButton* cmdCnR1{};  QLabel* lblProfNm{};  QPushButton* cmdTest{};

    // [ Project Info. ]
    QGroupBox* frPrjInfo{};
    QLabel* lblPrjNmR{};  QComboBox* cbPrjNmR{};  QPushButton* cmdRePrjNmR{};  QLabel* lblAllPrjNm{};
    QLabel* lblASIS{};  QLabel* lblTaskNmR{};  QComboBox* cbTaskNmR{};  QLabel* lblExecNmR{};  QComboBox* cbExecNmR{};
    QCheckBox* chkSnapDTR{};  QComboBox* cbSnapDTR{};  QDateTimeEdit* dpSnapDTR{};
    QLineEdit* txtSQLTab{};  QLineEdit* txtBindTab{};  QCheckBox* chkAWR{};
    QLabel* lblTOBE{};  QLabel* lblTaskNmT{};  QComboBox* cbTaskNmT{};  QPushButton* cmdAddTaskTOBE{};
    QLabel* lblExecNmT{};  QComboBox* cbExecNmT{};  QPushButton* cmdAddExeTOBE{};
    QCheckBox* chkFlyRun{};  QPushButton* cmdGetSrc{};

    // [ DB Connection Info. ]: rows R, T1, T2, T3
    QGroupBox* frDBInfo{};
    QLabel *lblDBR{}, *lblDBT1{}, *lblDBT2{}, *lblDBT3{};
    QLabel *lblUidR{}, *lblUidT1{}, *lblUidT2{}, *lblUidT3{};
    QLineEdit *txtUIDR{}, *txtUIDT1{}, *txtUIDT2{}, *txtUIDT3{};
    QLabel *lblPWDR{}, *lblPWDT1{}, *lblPWDT2{}, *lblPWDT3{};
    QLineEdit *txtPWDR{}, *txtPWDT1{}, *txtPWDT2{}, *txtPWDT3{};
    QLabel *lblServiceR{}, *lblServiceT1{}, *lblServiceT2{}, *lblServiceT3{};
    QLineEdit *txtServiceR{}, *txtServiceT1{}, *txtServiceT2{}, *txtServiceT3{};
    QLabel *lblIpR{}, *lblIpT1{}, *lblIpT2{}, *lblIpT3{};
    QLineEdit *txtIpR{}, *txtIpT1{}, *txtIpT2{}, *txtIpT3{};
    QLabel *lblPortR{}, *lblPortT1{}, *lblPortT2{}, *lblPortT3{};
    QLineEdit *txtPortR{}, *txtPortT1{}, *txtPortT2{}, *txtPortT3{};
    QLabel *lblSidR{}, *lblSidT1{}, *lblSidT2{}, *lblSidT3{};
    QLineEdit *txtSidR{}, *txtSidT1{}, *txtSidT2{}, *txtSidT3{};
    QCheckBox *chkLocalR{}, *chkLocalT1{}, *chkLocalT2{}, *chkLocalT3{};
    QComboBox *cbCnTypeR{}, *cbCnTypeT1{}, *cbCnTypeT2{}, *cbCnTypeT3{};
    QPushButton *cmdTestR{}, *cmdTestT1{}, *cmdTestT2{}, *cmdTestT3{};
    QCheckBox* chkBindByCn{};
    QCheckBox *chkSameDBT1{}, *chkSameDBT2{}, *chkSameDBT3{};
    QCheckBox *chkUseT2{}, *chkUseT3{};
    QPushButton* cmdTNSOpen{};
    QComboBox* cbDBTypeR{};  QComboBox* cbDBVerR{};

    // [ Target Category ]
    QGroupBox* frSelCatR1{};
    QCheckBox* chkSelExeR1{};  QLineEdit* txtSelExeR1{};
    QCheckBox* chkSelElapTmR1{};  QComboBox* cbSelElapTmSign{};  QLineEdit* txtSelElapTmR1{};
    QCheckBox* chkSelBGetsR1{};  QComboBox* cbSelBGetsSign{};  QLineEdit* txtSelBGetsR1{};
    QCheckBox* chkSelElapTmSumR1{};  QComboBox* cbtSelElapTmSumSign{};  QLineEdit* txtSelElapTmSumR1{};
    QCheckBox* chkSelBGetsSumR1{};  QComboBox* cbSelBGetsSumSign{};  QLineEdit* txtSelBGetsSumR1{};
    QCheckBox* chkIncudeDML{};
    QCheckBox* chkNotLongDML{};  QComboBox* cbNotLongDML{};  QLineEdit* txtNotLongDML{};
    QCheckBox* chkNotSFU{};  QCheckBox* chkPxCheck{};
    QCheckBox* chkAddCon{};  QTextEdit* txtAddCon{};
    QCheckBox* chkSessParam{};  QTextEdit* txtSessParam{};
    QPushButton* cmdGetColNm{};
    QCheckBox* chkExpInsValues{};  QCheckBox* chkExceptFullR1{};

    // [ Run Options ]
    QGroupBox* frRunOptR1{};
    QCheckBox* chkRunUserBySQL{};  QCheckBox* chkSetRUserR1{};  QLineEdit* txtSetRUserR1{};
    QLabel* lblRunCntR1{};  QLineEdit* txtRunCntR1{};
    QCheckBox* chkUseRevisedSQL{};  QCheckBox* chkUseTunedSQL{};  QCheckBox* chkUseSP{};
    QLabel* lblProfCat{};  QComboBox* cbProfCat{};
    QLabel* lblExptErr{};  QComboBox* cbExptErr{};
    QCheckBox* chkExeSQLNot{};  QComboBox* cbExeSQLNot{};  QDateTimeEdit* dpExeSQLNot{};
    QCheckBox* chkBindVal2Null{};  QCheckBox* chkSQLhd{};  QCheckBox* chkNoFetchR1{};
    QCheckBox* chkMaxFetchR1{};  QLineEdit* txtMaxFetchR1{};
    QCheckBox* chkMaxRunTimeR1{};  QLineEdit* txtMaxRunTimeR1{};
    QCheckBox* chkMaxRunTimeRatio{};  QLineEdit* txtMaxRunTimeRatio{};
    QCheckBox* chkReplaceSQL{};  QTextEdit* txtReplaceSQL{};
    QCheckBox* chkSetNLSParam{};  QLineEdit* txtSetNLSParam{};
    QCheckBox* chktBaseDTFmt{};  QLineEdit* txtBaseDTFmt{};
    QLabel* lblDoId{};  QTextEdit* txtDoId{};
    QCheckBox* chkMaxSQLCnt{};  QLineEdit* txtMaxSQLCnt{};  QCheckBox* chkSQLCntEach{};
    QCheckBox* chkDelayTm{};  QLineEdit* txtDelayTm{};
    QCheckBox* chkWarmUp{};
    QLabel* lblSleep{};  QLineEdit* txtSleep{};
    QLabel* lblRunDesc{};  QLineEdit* txtRunDesc{};
    QCheckBox* chkDistSidPhv{};  QCheckBox* chkDistDbuser{};  QCheckBox* chkRunExpPlan{};
    QLabel* lblDelCmt{};  QComboBox* cbDelCmt{};  QComboBox* cbBindVar{};
    QCheckBox* chkConvNL{};  QCheckBox* chkDelSingleCmt{};

    // [ Partition for Generator / Logging ]
    QGroupBox* frPartOpt{};
    QLabel* lblRunPartCnt{};  QComboBox* cbRunPartCnt{};  QCheckBox* chkNoPart{};
    QLabel* lblPartBy{};  QComboBox* cbPartBy{};  QComboBox* cbOrdByPart{};
    QVector<QRadioButton*> optNoPart;
    QLabel* lblFileLog{};  QComboBox* cbFileLog{};

    // The run (behaviour with the replay run)
    QCheckBox* chkReplay{};  QCheckBox* chkSO{};  QCheckBox* chkAutoRun{};
    QPushButton* cmdSingleRun{};  QLabel* lblRunNo{};  QComboBox* cbRunNo{};  QLineEdit* txtSDT{};  QLabel* lblSDT{};
    QGroupBox* frKestrun{};
    QPushButton* cmdGetPSQL{};  QPushButton* cmdGetPFile{};  QPushButton* cmdOpenLogFd{};
    QTextEdit* txtOut{};  QTextEdit* txtSQL{};
    QStatusBar* sbReplay{};  QLabel* sbReplayPanel1{};

    // Menus
    QMenu* mnuAction{};  QAction* mnuUseSimple{};
    QAction* mnuGoMain{};
    QMenu* mnuOpt{};  QAction* mnuPwdChr{};  QAction* mnuClientCursor{};  QAction* mnuInitFetch{};  QAction* mnuNextFetch{};
    QMenu* mnuProf{};
    QAction *mnuSaveProf{}, *mnuSaveProfFull{}, *mnuGetProf{}, *mnuSaveProfTemp{}, *mnuGetTempProf{}, *mnuPFOpen{};

    // Validation into the load generator's parameter text: the text, "OK" (mode "PRJ_INFO") or
    // "ERROR" after the first bad input was shown, flashed and focused.
    QString f_Validate(const QString& mode);
    // Kept by f_Validate for the run: the workload query's filter lines, row limit and added
    // condition (cleared at each call), the connection items of targets and source (overwritten
    // only when a call reaches their row). The items hold passwords: never shown or logged.
    QString m_CatWhere, m_RowLimit, m_AddCon;
    QString m_CnT1, m_CnT2, m_CnS;

    // ---- the replay run, its monitor and the replay scripts (frmReplayRun.cpp)
    QPushButton* cmdGetErrLog{};  QPushButton* cmdLogFdOpen{};  QPushButton* cmdDelTBData{};
    // Dashboard cells; element 0 is the hidden template, element n belongs to partition n.
    QVector<QLabel*> shpBase;  QVector<QCheckBox*> chkBase;  QVector<QProgressBar*> pbBase;
    QTimer* tmCheck{};  QTimer* tmElapTm{};
    QAction* mnuShowStatus{};  QAction* mnuGetFillBindVal{};  QAction* mnureplaystat1{};  QAction* mnureplaystat2{};
    QAction* mnuGetDeltaVal{};  QAction* mnuDelTobeData{};  QAction* mnuResetReplayFlag{};
    QAction* mnuCalcArraySize{};  QAction* mnuErrTypeGBy{};  QAction* mnuExplanIns{};

    QLabel* sbReplayPanel2{};  QLabel* sbReplayPanel3{};

    int m_PartCnt = 0;
    QString m_Query, m_ColList;
    QStringList m_RunNames;        // project, task and execution of the run's project line
    bool m_InClick = false;
    bool m_Validated = false;
    replay::Monitor m_Monitor;     // per partition: what its rows showed; the elapsed time

    QString f_GetErrSQL(const QString& mode);
    void s_PostReplay(const QString& mode);
    // Tests: what the run takes in place of f_Validate (nullptr: f_Validate).
    static void setRunValidator(std::function<QString(frmReplay*, const QString&)> validate);
    void s_PopUpLG(int n);
    frmStatus* statusWindow() const;
    // A run goes on, or a job file of a process this window started is still in the Temp folder.
    bool holdsRunFiles() const;

public slots:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void s_SetInit();
    void s_SetPwdChr();
    void mnuPwdChr_Click();

    // Layouts
    void mnuUseSimple_Click();
    void s_RunSimple();

    // Options and profiles
    void mnuGoMain_Click();
    void mnuOpt_Click();
    void mnuClientCursor_Click();
    void mnuInitFetch_Click();
    void mnuNextFetch_Click();
    void mnuSaveProf_Click();
    void mnuSaveProfFull_Click();
    void mnuGetProf_Click();
    void mnuSaveProfTemp_Click();
    void mnuGetTempProf_Click();
    void mnuPFOpen_Click();

    // Connection panel
    void cmdCnR1_Click() override;
    void cmdCnR1_MouseUp(int button);
    void txtCnR1_Change();
    void txtUIDR_LostFocus();
    void txtPWDR_LostFocus();
    void txtServiceR_LostFocus();
    void s_SetCnBkColor(const QString& row);
    void s_SetDBStr();
    void cmdTest_Click();
    void cmdTestR_Click();
    void cmdTestT1_Click();
    void cmdTestT2_Click();
    void cmdTestT3_Click();
    void cmdTNSOpen_Click();
    void cbCnTypeR_Click();
    void cbCnTypeT1_Click();
    void cbCnTypeT2_Click();
    void cbCnTypeT3_Click();
    void chkLocalR_Click();
    void chkLocalT1_Click();
    void chkLocalT2_Click();
    void chkLocalT3_Click();
    void chkSameDBT1_Click();
    void chkSameDBT2_Click();
    void chkSameDBT3_Click();
    void chkUseT2_Click();
    void chkUseT3_Click();
    void chkBindByCn_Click();

    // Workload source
    void cbPrjNmR_Click() override;
    void cbTaskNmR_Click();
    void cbTaskNmT_Click();
    void cbExecNmR_Click();
    void cbExecNmT_Click();
    void cbExecNmT_KeyDown(int key);
    void chkFlyRun_Click();
    void chkAWR_Click();
    void s_SetShowHideReal();
    void s_GetTxtVal();
    void txtSQLTab_LostFocus();
    void txtBindTab_LostFocus();
    void cmdRePrjNmR_Click();
    void cmdGetSrc_Click();
    void cmdAddTaskTOBE_Click();
    void cmdAddExeTOBE_Click();
    void s_AddTaskExec(const QString& kind);

    // Run options
    void chkSetRUserR1_Click();
    void chktBaseDTFmt_Click();
    void chkSetNLSParam_Click();
    void chkReplaceSQL_Click();
    void chkAddCon_Click();
    void chkSessParam_Click();
    void chkNotLongDML_Click();
    void chkNoFetchR1_Click();
    void chkIncudeDML_Click();
    void chkMaxSQLCnt_Click();
    void chkUseSP_Click();
    void chkDistSidPhv_Click();
    void chkRunUserBySQL_Click();
    void cbExptErr_Click();
    void cbPartBy_Click();
    void chkNoPart_Click();
    void cbDelCmt_Click();
    void cbProfCat_Click();
    void chkDelayTm_Click();
    void chkMaxRunTimeR1_Click();
    void chkMaxRunTimeRatio_Click();
    void chkBindVal2Null_Click();
    void chkNotSFU_Click();
    void chkSO_Click();
    void chkDistDbuser_Click();
    void chkUseTunedSQL_Click();
    void chkExeSQLNot_Click();
    void chkWarmUp_Click();

    // Inputs and condition boxes
    void numberBox_LostFocus(QLineEdit* box);
    void txtRunCntR1_Click();
    void txtRunCntR1_LostFocus();
    void txtRunDesc_GotFocus();
    void txtRunDesc_LostFocus();
    void conditionBox_Click(QTextEdit* box);
    void txtReplaceSQL_Click();
    void txtDoId_GotFocus();
    void txtDoId_LostFocus();
    void txtReplaceSQL_GotFocus();
    void txtReplaceSQL_LostFocus();
    void textBox_MouseUp(QTextEdit* box, int button);
    void txtSetNLSParam_LostFocus();
    void cmdGetColNm_Click();

    // The replay run, its monitor and the replay scripts
    void cmdGetErrLog_Click();
    void mnuErrTypeGBy_Click();
    void mnureplaystat1_Click();
    void mnureplaystat2_Click();
    void cmdDelTBData_Click();
    void mnuDelTobeData_Click();
    void mnuResetReplayFlag_Click();
    void mnuGetDeltaVal_Click();
    void mnuCalcArraySize_Click();
    void mnuExplanIns_Click();
    void mnuGetFillBindVal_Click();
    void chkReplay_Click();
    void cmdGetPFile_Click();
    void cmdGetPSQL_Click();
    void cmdSingleRun_Click();
    void chkAutoRun_Click();
    void cmdLogFdOpen_Click();
    void cmdOpenLogFd_Click();
    void tmCheck_Timer();
    void tmElapTm_Timer();
    void mnuShowStatus_Click();
    void mnuAction_Click();
    void pbBase_MouseMove(int n);
    // The exit check; never refuses the close.
    void Form_QueryUnload();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmReplay();
    struct Row;
    Row row(const QString& tag) const;
    void build();
    void buildProject();
    void buildConnections();
    void buildCategory();
    void buildRunOptions();
    void buildPartition();
    void buildRun();
    void buildMenus();
    void wire();

    void setCheck(QCheckBox* c, bool on);           // a change runs the box's handler
    void selectIndex(QComboBox* cb, int index);     // runs the combo's handler
    void fill(QComboBox* cb, const QStringList& items, int selected);
    void typeLayout(const QString& tag);
    void localClick(const QString& tag);
    void sameDbClick(const QString& tag);
    void testRow(const QString& tag);
    void copyRepBox(const char* box);
    void setOut(const QString& text);
    void keyColor(QTextEdit* box);
    void saveProfile(bool full);
    void fetchMenu(bool initial);
    void typeVisibility(const QString& tag);
    void useT2State(bool on);
    void sameLocked(const QString& tag, bool locked);
    bool inResize_ = false;
    // Fits the window, its frame included, to the screen (at load, and when it comes back from being
    // maximised, at the size it had before).
    void fitToScreen(bool restored);
    void fitToScreen(const QRect& from, bool restored);
    QMargins fitFrame_;           // the frame the last fit counted with
    QRect fitRect_;               // where the last fit put the client
    bool fitPending_ = false;     // that frame was not yet the window's own: fitted again once it is
    QRect restoreTo_;             // while maximised: the geometry it comes back to
    QWidget* client_ = nullptr;   // the client area, in the scroll area that is the central widget
    // The repository login row R was last filled from: every new login refills it, also one that
    // shows the same user and alias (another password).
    std::weak_ptr<db::Connection> rowRLogin_;
    bool newRepositoryLogin() const;

    bool loaded_ = false;

    // The replay run (frmReplayRun.cpp)
    void buildRunParts();
    bool scriptOwner(QString* owner);
    bool asisChosen();
    void showScript(const QString& text);
    void mirrorToLog(const QString& text);
    void stopPath(const QString& mode);
    void loadCell(int n, int pitch, int factor);
    void unloadCell(int n);
    void applyCell(int n);
    // Writes partition n's job file and its copies and, for a run or a stand-alone run, starts its
    // process when its own job file was written; the start error, empty when it started (or nothing was
    // to start). A write that failed goes to jobError ("<file> : <cause>") for the caller to tell; held
    // says the process was not started for it.
    QString s_MakeKNConfig(int n, const QString& paramText, const QString& mode, QString& jobError, bool& held);
    void fixRunIdentifier();
    void restartProcesses(const QList<int>& partitions);
    void showRunEnd(const replay::EndCheck& end);
    QPointer<frmStatus> status_;
    bool runWatched() const;       // started, and its end not yet announced
    bool runActive_ = false;       // a replay run's processes were started and not stopped
    QString endSummary_;           // how each process of the ended run ended; empty while it goes on
    int standAloneNo_ = -1;
    QSet<int> startedFiles_;       // partitions whose job files a started process uses
    bool keepOnStop_ = false;      // the stop ends a start the user declined so as to keep what still runs
    bool startOpen_ = false;       // a run is being started and its messages are not yet answered
};
