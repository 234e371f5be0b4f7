#pragma once

#include "app/Globals.h"
#include "compare/AnalysisData.h"
#include "compare/ProfileMaker.h"
#include "compare/frmCompareLogic.h"
#include "repository/RepServices.h"

#include <QMainWindow>
#include <QPointer>
#include <QVector>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTextEdit;
class QTimer;
namespace compare { struct TuneCheck; struct TuneSaveInput; struct TuneTypes; }
namespace grid { class FlexGrid; class FlexView; }

// The Compare & Tuning manager: workload selection, analysis table, compare list and tuning panel.
// One window for the program, created (and loaded) on first use.
class frmCompare : public QMainWindow, public repo::ProjectListHost {
    Q_OBJECT
public:
    static frmCompare* instance();   // created and loaded, hidden, on first use
    static bool exists();
    // The main window's Tools menu: take its repository status and show the window.
    static void openFromMain(const QString& statusText, const QColor& statusColor);
    // Screen height in twips for the small-screen rule; tests replace it. Returns the previous one.
    static std::function<int()> setScreenHeight(std::function<int()> f);

    ~frmCompare() override;

    // repo::ProjectListHost
    QComboBox* projectCombo() override { return cbPrjNmR; }

    // Window values the tests read and set
    const QString& profRunType() const { return mv_ProfRunType; }
    void setProfRunType(const QString& v) { mv_ProfRunType = v; }
    qint64 elapTicks() const { return mv_ElapTicks; }
    void setElapTicks(qint64 v) { mv_ElapTicks = v; }
    const QString& prjNmR() const { return mv_PrjNmR; }
    void setPrjNmR(const QString& v) { mv_PrjNmR = v; }
    const QString& taskNmR() const { return mv_TaskNmR; }
    void setTaskNmR(const QString& v) { mv_TaskNmR = v; }
    const QString& taskNmT() const { return mv_TaskNmT; }
    void setTaskNmT(const QString& v) { mv_TaskNmT = v; }
    const QString& execNmT() const { return mv_ExecNmT; }
    void setExecNmT(const QString& v) { mv_ExecNmT = v; }
    const QString& tabOwner() const { return mv_TabOwner; }
    void setTabOwner(const QString& v) { mv_TabOwner = v; }
    const QString& tabNm() const { return mv_TabNm; }
    void setTabNm(const QString& v) { mv_TabNm = v; }
    const QString& listSQL() const { return mv_ListSQL; }
    void setListSQL(const QString& v) { mv_ListSQL = v; }
    const QString& rowSQLLog() const { return mv_RowSQLLog; }
    void setRowSQLLog(const QString& v) { mv_RowSQLLog = v; }
    const QString& rowErrLog() const { return mv_RowErrLog; }
    void setRowErrLog(const QString& v) { mv_RowErrLog = v; }
    const QString& ftNm() const { return mv_FtNm; }
    void setFtNm(const QString& v) { mv_FtNm = v; }
    bool ftChanged() const { return mv_FtChanged; }
    void setFtChanged(bool v) { mv_FtChanged = v; }
    bool rowLoading() const { return mv_RowLoading; }
    void setRowLoading(bool v) { mv_RowLoading = v; }
    bool tplReload() const { return mv_TplReload; }
    void setTplReload(bool v) { mv_TplReload = v; }
    const QString& outSQL() const { return mv_OutSQL; }
    void setOutSQL(const QString& v) { mv_OutSQL = v; }
    const QString& sqlTemplate() const { return mv_SqlTemplate; }
    void setSqlTemplate(const QString& v) { mv_SqlTemplate = v; }
    const QString& outBind() const { return mv_OutBind; }
    void setOutBind(const QString& v) { mv_OutBind = v; }
    const QString& outHint() const { return mv_OutHint; }
    void setOutHint(const QString& v) { mv_OutHint = v; }
    const QString& outProf() const { return mv_OutProf; }
    void setOutProf(const QString& v) { mv_OutProf = v; }
    const QString& planAsis() const { return mv_PlanAsis; }
    void setPlanAsis(const QString& v) { mv_PlanAsis = v; }
    const QString& planTobe() const { return mv_PlanTobe; }
    void setPlanTobe(const QString& v) { mv_PlanTobe = v; }
    const QString& outPlanAsis() const { return mv_OutPlanAsis; }
    void setOutPlanAsis(const QString& v) { mv_OutPlanAsis = v; }
    const QString& outPlanTobe() const { return mv_OutPlanTobe; }
    void setOutPlanTobe(const QString& v) { mv_OutPlanTobe = v; }
    int rptCnt() const { return mv_RptCnt; }
    void setRptCnt(int v) { mv_RptCnt = v; }
    int rptErrCnt() const { return mv_RptErrCnt; }
    void setRptErrCnt(int v) { mv_RptErrCnt = v; }

    // Connection line and analysis table
    QLabel* lblCnR1{};  QLineEdit* txtCnR1{};  QPushButton* cmdCnR1{};
    QLabel* lblCnA1{};  QLineEdit* txtCnA1{};  QPushButton* cmdCnA1{};
    QLabel* lblCnT1{};  QLineEdit* txtCnT1{};  QPushButton* cmdCnT1{};
    QLabel* lblMkTab{};  QLineEdit* txtMkTab{};  QPushButton* cmdMkTab{};  QCheckBox* chkSOTab{};
    QLabel* lblTabTag{};  QLineEdit* txtTabTag{};

    // [ Project Info. ]
    QGroupBox* frPrjInfo{};
    QLabel* lblPrjNmR{};  QComboBox* cbPrjNmR{};  QPushButton* cmdRePrjNmR{};
    QComboBox* cbTaskGBR{};  QLabel* lblTaskNmR{};  QComboBox* cbTaskNmR{};  QLabel* lblExecNmR{};  QComboBox* cbExecNmR{};
    QLabel* lblSrcTypeR{};  QComboBox* cbSrcTypeR{};  QCheckBox* chkSnapDTR{};  QComboBox* cbSnapDTR{};  QDateTimeEdit* dpSnapDTR{};
    QLabel* lblTOBE{};  QLabel* lblTaskNmT{};  QComboBox* cbTaskNmT{};  QLabel* lblExecNmT{};  QComboBox* cbExecNmT{};
    QLabel* lblSrcTypeT{};  QComboBox* cbSrcTypeT{};  QCheckBox* chkSnapDTT{};  QComboBox* cbSnapDTT{};  QDateTimeEdit* dpSnapDTT{};
    QPushButton* cmdCntBF{};  QPushButton* cmdCntAF{};
    QLineEdit* txtDisable{};

    // Mode and action column
    QGroupBox* frMkData{};
    QVector<QRadioButton*> optMkData;
    QCheckBox* chkSO{};  QCheckBox* chkUsePrj{};  QCheckBox* chkPurge{};  QPushButton* cmdDo{};
    QCheckBox* chkUpdSQL{};  QCheckBox* chkUpdSameSQL{};  QLabel* txtMkDegree{};  QComboBox* cbMkDegree{};
    QCheckBox* chkShowTInfo{};  QPushButton* cmdTest{};

    // Flag update
    QGroupBox* frCompare{};
    QCheckBox* chkPlanCheck{};  QCheckBox* chkSamePlan{};  QCheckBox* chkTuneChk{};  QPushButton* cmdCompUpd{};
    QCheckBox* chkCmpUpdBatch{};  QPushButton* cmdToggleVal{};

    // [ 분석 데이터 조회 옵션 ]
    QGroupBox* frOptGet{};
    QCheckBox* chkSelExeR1{};  QComboBox* cbSelExe1R1{};  QLineEdit* txtSelExeR1{};  QComboBox* cbSelExe2R1{};
    QCheckBox* chkSelElapTmR1{};  QComboBox* cbSelElapTm1R1{};  QLineEdit* txtSelElapTmR1{};  QComboBox* cbSelElapTm2R1{};
    QCheckBox* chkSelBGetsR1{};  QComboBox* cbSelBGets1R1{};  QLineEdit* txtSelBGetsR1{};  QComboBox* cbSelBGets2R1{};
    QCheckBox* chkSelElapTmSumR1{};  QLineEdit* txtSelElapTmSumR1{};
    QCheckBox* chkSelBGetsSumR1{};  QLineEdit* txtSelBGetsSumR1{};
    QCheckBox* chkCompRatio{};  QLineEdit* txtCompRatioTmR1{};  QLineEdit* txtCompRatioBuffR1{};
    QLabel* lblPlanCompSel{};  QComboBox* cbPlanCompSel{};
    QCheckBox* chkAddConSel{};  QTextEdit* txtAddConSel{};  QPushButton* cmdAddConRtSel{};
    QCheckBox* chkOrdBy{};  QComboBox* cbOrdBy{};  QComboBox* cbOrdByASC{};
    QCheckBox* chkMaxRowCnt{};  QLineEdit* txtMaxRowCnt{};
    QCheckBox* chkExpInsValues{};

    // [ 분석 데이터 생성 옵션 ]
    QGroupBox* frOptMk{};
    QCheckBox* chkSetTBUser{};  QLineEdit* txtSetTBUser{};  QLabel* lblPlanComp{};  QComboBox* cbPlanComp{};
    QCheckBox* chkNoFt{};  QCheckBox* chkUseCmpEPlan{};
    QCheckBox* chkAddCon{};  QTextEdit* txtAddCon{};  QPushButton* cmdAddConRt{};

    // Plan-hash filters
    QGroupBox* frOptFilter{};
    QLabel* lblFtSel{};  QComboBox* cbFtSel{};  QPushButton* cmdFtSel{};
    QLabel* lblFtNm{};  QLineEdit* txtFtNm{};  QPushButton* cmdFtNmAdd{};  QPushButton* cmdFtNmDel{};  QPushButton* cmdFtNmSet{};
    grid::FlexGrid* fgFtGrid{};  grid::FlexView* fgFt{};
    QGroupBox* frFtItem{};
    QLabel* lblFtTaskGB{};  QComboBox* cbFtTaskGB{};  QLabel* lblFtGB{};  QVector<QRadioButton*> optFtGB;
    QLabel* lblFt1{};  QLineEdit* txtFt1{};  QLabel* lblFt2{};  QLineEdit* txtFt2{};
    QLabel* lblFtDesc{};  QTextEdit* txtFtDesc{};
    QPushButton* cmdFtGBAdd{};  QPushButton* cmdFtGBDel{};  QPushButton* cmdFtGBUpd{};

    // [ 튜닝 결과 적용 ]
    QGroupBox* frTune{};
    QLabel* lblTuneStat{};  QComboBox* cbTStatus{};  QLineEdit* txtTunerNm{};  QLineEdit* txtWebURL{};
    QCheckBox *chkTTHint{}, *chkTTIndex{}, *chkTTSP{}, *chkTTSQL{}, *chkTTStats{}, *chkTTEtc{};
    QCheckBox* chkTuneSO{};
    QLabel* lblTSQL_PLAN{};  QLineEdit* txtTuneSQL_ID{};  QLineEdit* txtTunePHV{};  QLineEdit* txtTuneExecs{};
    QLabel* lblEditTrace{};  QLineEdit* txtEditTrace{};  QLabel* lblExec_id{};  QLineEdit* txtExec_id{};
    QLabel* lblExecType{};  QLineEdit* txtExecType{};  QLineEdit* txtTmStop{};
    QLabel* lblRevise{};  QTextEdit* txtReviseSQL{};  QTextEdit* txtReviseBind{};
    QTextEdit* txtTuneSQL{};  QTextEdit* txtTunePlan{};  QTextEdit* txtTuneBind{};  QTextEdit* txtTuneDesc{};
    QLineEdit* txtApplier{};  QLineEdit* txtApplyDept{};  QTextEdit* txtApplyDesc{};  QLineEdit* txtReportPath{};
    QPushButton* cmdSQLFormat{};
    QGroupBox* frSQLStats{};
    QLabel* lblSQLStatAll{};  QLabel* lblASISStat{};  QLabel* lblTobeStat{};  QLabel* lblExecsA{};
    QLineEdit *txtExecsA{}, *txtElapTmA{}, *txtCPUTmA{}, *txtBuffGetsA{}, *txtDiskReadsA{};
    QLineEdit *txtElapTmB{}, *txtCPUTmB{}, *txtBuffGetsB{}, *txtDiskReadsB{};
    QLineEdit *txtElapTmE{}, *txtCPUTmE{}, *txtBuffGetsE{}, *txtDiskReadsE{};
    QTextEdit* txtXML{};  QTextEdit* txtXML_T{};
    QPushButton* cmdGetOStats{};  QPushButton* cmdGetTStats{};

    // Compare grid and detail panes
    grid::FlexGrid* fgSQLGrid{};  grid::FlexView* fgSQL{};
    QCheckBox* chkHidePrj{};  QCheckBox* chkGetRowSQL{};
    QTextEdit* txtPlanOC1{};  QTextEdit* txtPlanNC1{};  QLineEdit* txtPlanGBO{};  QLineEdit* txtPlanGBN{};
    QGroupBox* frCmpOpt{};
    QCheckBox *chkOptIdC1{}, *chkOptCostC1{}, *chkOptTrimC1{}, *chkOptOwnerC1{}, *chkOptPartC1{};
    QCheckBox* chkUsePlan{};  QCheckBox* chkOriPlanTxt{};  QPushButton* cmdUltraCmp{};
    QTextEdit* txtSQLR1{};  QTextEdit* txtBindR1{};  QCheckBox* chkEditBindR1{};
    QTextEdit* txtHintProfR1{};  QTextEdit* txtHintProfR2{};
    QCheckBox* chkUseSQL{};  QCheckBox* chkUseBind{};  QCheckBox* chkUseSP{};  QCheckBox* chkSQLFormat{};
    QPushButton* cmdEditTemplate{};  QPushButton* cmdMakeProf{};  QPushButton* cmdMakePtd{};

    // Output, status bar and hidden helpers
    QTextEdit* txtOut{};
    QStatusBar* sbDebug{};
    QLabel* sbDebugPanel2{};  QLabel* sbDebugPanel3{};
    QProgressBar* pbDebug{};  QListWidget* lstBindPos{};
    QTimer* tmCheck{};  QTimer* tmElapTm{};

    // Menus
    QAction* mnuGoMain{};
    QMenu* mnuAction{};
    QAction *mnuUseSimple{}, *mnuUseSQLPatch{}, *mnuViewSQLAll{}, *mnuUpdSQLBind{}, *mnuExtPlanFilter{};
    QAction *mnuCmpTop{}, *mnuCmpManual{}, *mnuCompPlan{};
    QAction *mnuGBA0{}, *mnuGBA1{}, *mnuGBA2{};
    QMenu* mnuOptions{};
    QAction *mnuSetFNReport{}, *mnuTRptPrjNm{}, *mnuTRptDBUser{}, *mnuProfCatAFUser{}, *mnuTRptGB0{}, *mnuTRptGB1{};

    // The selected mode (index of optMkData)
    int mode() const;
    // Output pane with CR LF line ends
    QString outText() const;
    void setOutText(const QString& text);

    // The window busy (wait pointer, controls locked) from here to the end of the scope, and ready again
    // on every way out of it. ready() makes it ready early, before a message the user has to answer.
    class BusyScope {
    public:
        explicit BusyScope(frmCompare* w) : w_(w) { w_->s_MousePoint(11); }
        ~BusyScope() { w_->s_MousePoint(0); }
        void ready() { w_->s_MousePoint(0); }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
    private:
        frmCompare* w_;
    };
    // The wait pointer alone for the length of a plain step, over the program and, when given, over one
    // control; the controls stay as they are. The end takes down only the pointer this scope put up.
    class WaitPointer {
    public:
        explicit WaitPointer(QWidget* over = nullptr);
        ~WaitPointer();
        WaitPointer(const WaitPointer&) = delete;
        WaitPointer& operator=(const WaitPointer&) = delete;
    private:
        QWidget* over_;
    };

    // Shell
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void optMkData_Click(int index);
    void cmdDo_Click();
    void s_MousePoint(int pointer);
    void tmElapTm_Timer();
    void mnuGoMain_Click();
    void mnuSetFNReport_Click();
    void mnuTRptPrjNm_Click();
    void mnuTRptDBUser_Click();
    // Option lists and layout
    void s_SetControlVal();
    void s_RunSimple();
    void mnuUseSimple_Click();
    void cbSelExe1R1_Click();
    void cbSelElapTm1R1_Click();
    void cbSelBGets1R1_Click();
    void cbOrdBy_Click();
    void chkOrdBy_Click();
    // Workload selection
    void cbPrjNmR_Click() override;
    void cbTaskGBR_Click();
    void cbTaskNmR_Click();
    void cbTaskNmT_Click();
    void cbExecNmR_Click();
    void cbExecNmT_Click();
    void cmdCntBF_Click();
    void cmdCntAF_Click();
    void s_GetPrjCnt(const QString& kind);
    void cmdRePrjNmR_Click();
    void chkUsePrj_Click();
    void chkSetTBUser_Click();
    void chkUseCmpEPlan_Click();
    void txtMkTab_Click();
    void txtMkTab_LostFocus();
    void txtTabTag_Click();
    // Connections and condition texts
    void cmdCnR1_Click() override;
    void cmdCnA1_Click();
    void cmdCnT1_Click();
    void chkAddCon_Click();
    void chkAddConSel_Click();
    void cmdAddConRt_Click();
    void cmdAddConRtSel_Click();
    void txtAddCon_Click();
    void txtAddConSel_Click();
    // Validation, guard, analysis table
    bool f_PrjValidate(const QString& mode);
    bool f_ChkTab(const QString& table);
    compare::TableCheck chkTab(const QString& table);
    void cmdMkTab_Click();
    void chkSOTab_Click();
    void chkSO_Click();
    // Row record
    void s_fgVar(const QString& mode);
    void s_SetStrVal(int row, const QString& mode);
    // Action scripts
    void mnuCmpManual_Click();
    void mnuCompPlan_Click();
    void mnuCmpTop_Click();
    void cmdTest_Click();
    // Analysis data, list, tuning save and menus
    void s_MkData();
    void s_GetList();
    void s_FtSel(bool quiet);
    void mnuExtPlanFilter_Click();
    void fgSQL_Click();
    void chkNoFt_Click();
    void chkHidePrj_Click();
    void mnuViewSQLAll_Click();
    void s_TuneUpd();
    void s_ClearTuneInfo();
    void cbTStatus_Click();
    void chkShowTInfo_Click();
    void mnuUpdSQLBind_Click();
    void mnuUseSQLPatch_Click();
    void mnuProfCatAFUser_Click();
    void cmdMakeProf_MouseDown();
    void cmdMakePtd_MouseDown();

    // Plan-check flags
    void chkPlanCheck_Click();
    void chkSamePlan_Click();
    void chkTuneChk_Click();
    void cmdCompUpd_Click();
    // Plan-hash filters
    void cmdFtSel_Click();
    void cbFtSel_Click();
    void cmdFtGBAdd_Click();
    void cmdFtGBUpd_Click();
    void cmdFtGBDel_Click();
    void cmdFtNmAdd_Click();
    void cmdFtNmDel_Click();
    void cmdFtNmSet_Click();
    void fgFt_Click();
    void optFtGB_Click(int index);
    void txtFtDesc_Click();

    // Row click, SQL text and the SQL pane
    // The grid's keys: arrows run the row click, Ctrl+C copies, Ctrl+F finds; a key code set to 0 is swallowed.
    void fgSQL_KeyDown(int& keyCode, int shift);
    // Right button: prepares and pops up the compare-grid popup at the global position.
    void fgSQL_MouseUp(int button, int shift, const QPoint& globalPos);
    // The row's SQL text: "CLICK" fills the SQL pane, "OUT_STRING" mv_OutSQL, "POPUP" returns the text of
    // the repository SQL viewer (side "ASIS_ONLY": the original text alone; else the three sections).
    QString f_GetSQL(const QString& mode, const QString& side = {});
    QString sqlTemplatePath() const;   // Config/4.Tuning/SQLText.Template.SQL below gv_BaseDir
    bool s_SetRptTemplate(const QString& path);   // the default template, replacing the file
    void cmdSQLFormat_Click();      // formats gv_PopTextBox
    void txtSQLR1_Click();
    void txtSQLR1_KeyDown(int keyCode, int shift);
    void txtSQLR1_MouseUp(int button, const QPoint& globalPos);
    void txtOut_KeyDown(int keyCode, int shift);
    void txtOut_MouseUp(int button, const QPoint& globalPos);
    void s_GetRunTmSQL();
    void wireRow();

    // Binds, hints, plans, plan comparison, row script and view options
    // Bind and hint panes: "CLICK" fills them, "OUT_STRING" the outputs below; every call empties mv_OutProf.
    void f_GetBindProf(const QString& mode);
    void txtBindR1_Click();
    void txtHintProfR1_Click();
    void s_SetBindForm();
    void chkEditBindR1_Click();

    // Plans of the row: "CLICK" fills the panes, "OUT_STRING" also mv_OutPlanAsis / mv_OutPlanTobe; side
    // "ASIS", "TOBE" or empty for both.
    void f_GetPlan(const QString& mode, const QString& side = {});
    QString f_GetPlanRpt(const QString& side);
    void txtPlanOC1_Click();
    void txtPlanNC1_Click();
    void s_PlanApplyFilter(const QString& side);
    void cmdUltraCmp_Click();
    // Row script and view options
    void chkGetRowSQL_Click();
    void chkUsePlan_Click();
    void chkOriPlanTxt_Click();
    void chkSQLFormat_Click();
    void cmdEditTemplate_Click();
    void wireDetail();

    // Tuning panel: load, save, boxes and marks
    QLabel* lblTStatus{};  QLabel* lblTunerNm{};  QLabel* lblApplier{};  QLabel* lblTType{};  QLabel* lblTmStop{};
    QLabel* lblWebURL{};  QLabel* lblReportPath{};
    // Reads the row's tuning result into the panel and the grid row ("CLICK"; the mode changes nothing).
    QString f_GetTuneInfo(const QString& mode);
    // The row click's run display of freshly loaded TO-BE boxes ("PART").
    void s_ToggleStat(const QString& mode);
    void cmdToggleVal_Click();
    void chkUpdSameSQL_Click();
    void chkUpdSQL_Click();
    void cmdGetOStats_Click();
    void cmdGetTStats_Click();
    void frTune_DblClick();
    void frSQLStats_DblClick();
    void txtTunerNm_DblClick();
    void txtWebURL_DblClick();
    // Clicks on the panel's boxes: the box's text (or its guide) in txtOut.
    void tuneBox_Click(QWidget* box);
    // Right click: the shared text popup over the box.
    void tuneBox_MouseUp(QWidget* box, Qt::MouseButton button, const QPoint& globalPos);

    // Tuned-SQL editor and bulk revised-SQL update
    // A click on the tuned-SQL box: marked-up text (span or br elements) is shown again as coloured
    // text, then the box goes to the output pane and to the clipboard (rich and plain text).
    void txtTuneSQL_Click();
    // The tuned-SQL box's click, connected once when the window is built
    void wireEditor();

    // Profile and patch scripts, .PTD files
    // Script of one grid row: SINGLE shows it in the Log Monitor, any other mode writes its file.
    void s_MakeSQLProf(int row, const QString& mode);
    void s_AllMkProf();
    // .PTD file of one grid row: SINGLE writes "0.<stamp>...", any other mode "<row>.<stamp>...".
    void s_MakePtd(int row, const QString& mode);
    void s_AllMkPTD();
    QString f_GetPtdBody(const QString& tabName, const QString& text);
    // The restored mark of mnuUseSQLPatch drives gv_UseSQLPatch, mv_ProfRunType and the button.
    void s_ApplyPatchMark();
    // The texts a maker takes from the row record: f_GetSQL, f_GetPlan (withPlans) and f_GetBindProf
    // in their OUT_STRING mode. Tests and the benchmark may replace it.
    struct MakerTexts {
        QString sql, planAsis, planTobe, bind, hint, prof;
    };
    std::function<MakerTexts(bool withPlans)> makerReader;
    // The OUT_STRING outputs of f_GetBindProf from its two results (bindLines nullptr: the bind
    // statement failed); builds the template of the current kind when there is none.
    compare::BindProfOut f_BindProfOut(const QString& sqlText, const QStringList* bindLines,
                                       const compare::OutlineRow& outline);
    compare::RowResult makeProfRow(int row, bool single, QString* failed);
    compare::RowResult makePtdRow(int row, bool single, QString* failed);
    void makeAllRows(const QString& question, bool profiles,
                     const std::function<compare::RowResult(int, QString*)>& makeRow, const QString& done,
                     bool tellWhileBusy);
    MakerTexts readMakerRow(bool withPlans);
    void showMakerProgress(int count);

    // Tuning reports, report file names and the compare-grid popup
    // Reports of the listed rows: mode 0 asks (batch of the complete rows, the current row, nothing),
    // any other mode makes the current row's report. gv_RptRun is set by the caller.
    void s_MakeReportTop(int mode);
    // The report of one grid row ("SINGLE" or "BATCH"): the SQL kind's filled text, empty for a row a
    // batch skips, "에러" when a write failure was told.
    QString f_MakeTuneRpt(const QString& runType, int row);
    QStringList rptFailedRows_;   // rows of the current run whose report was not made, with the cause
    // Reads of the row (SQL text, plans, binds, outline, tuning result) that failed or found no row since
    // a report or a maker began the row (readFailureText), so it makes no file that looks complete.
    QStringList rowReadFails_;
    bool makerWritesBinds_ = true;   // the maker reading the row writes its binds (a .PTD; a profile script not)
    // Items of the compare grid's popup and of the two maker buttons' popups
    void mnuTogVal_Click();
    void mnuSort_Click(bool descending);
    void mnuViewAllColVal_Click();
    void mnuViewBindVal_Click();
    void mnuViewRunTmSQL_Click();
    void mnuMkProfile_Click();
    void mnuMkPTD_Click();
    void makeForCurrentRow(void (frmCompare::*maker)(int, const QString&));
    void mnuMkTRptRow_Click();
    void mnuMkTRptAll_Click();
    void mnuLogFO_Click();
    // Connects the items of mnufgSQL, mnuCmdMkProf and mnuCmdMkPTD to the compare window, once.
    static void installGridPopup();
    // The function that gives the list's raw bind data as hexadecimal text; empty: RAWTOHEX. Another
    // database's name for it lets the list run there.
    QString listHexFunction;

private:
    QString mv_PlanAsis, mv_PlanTobe;           // the row's plan texts as last fetched
    // Window values (tests reach them through the accessors above)
    QString mv_ProfRunType = QStringLiteral("PLSQL_PROFILE_QXM");
    qint64 mv_ElapTicks = 0;
    QString mv_PrjNmR, mv_TaskNmR, mv_TaskNmT, mv_ExecNmT;
    QString mv_TabOwner, mv_TabNm;
    QString mv_ListSQL, mv_RowSQLLog, mv_RowErrLog;
    QString mv_FtNm;
    bool mv_FtChanged = false;
    bool mv_RowLoading = false;
    bool mv_TplReload = false;
    QString mv_OutSQL;              // the text of the last "OUT_STRING" lookup (null when none was found)
    QString mv_SqlTemplate;         // the test-script template as last read
    QString mv_OutBind, mv_OutHint, mv_OutProf;
    QString mv_OutPlanAsis, mv_OutPlanTobe;
    int mv_RptCnt = 0;      // reports made by the current run
    int mv_RptErrCnt = 0;   // write failures the current run told
    QString rptFolder_;     // the folder the current run's last report file went to

    // Empties what the tuning read fills, for a read that failed or found no row.
    void clearTuneResult();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    frmCompare();
    void build();
    void buildTop();
    void buildProject();
    void buildActions();
    void buildOptGet();
    void buildOptMk();
    void buildFilter();
    void buildTune();
    void buildDetail();
    void buildMenus();
    void wire();
    void fitCaptions();
    void fitSnapTimes();
    compare::ValidateInput validateInput() const;
    void fillTasks(QComboBox* tasks, const QString& kind, const QString& failLabel);
    void fillExecs(QComboBox* tasks, QComboBox* execs, const QString& kind, const QString& failLabel);
    void resetAddCon(QTextEdit* box, const QString& file);
    void smallScreenHandOff(bool scriptOnly);
    void listPostProcess(bool scriptOnly);
    void showLogin(const QString& role);
    void setCover(bool on);
    QString addConPath(const QString& file) const;
    static int screenHeight();

    // Analysis data, list, flags and filters
    void wireData();
    bool mkDataQuery(compare::SqlText* q);
    // The snapshot-time boxes and the extra conditions, as the build and the list both read them
    void snapshotInput(compare::SnapshotInput& in) const;
    bool analysisTable(const QString& emptyMessage, compare::TableName* t);
    void flagBox(QCheckBox* box, int column);
    void fillFilterGrid(const db::RecordsetPtr& rs);
    void filterRow(int row);
    bool mkNoFilter_ = false;       // this build runs without a plan filter
    bool ownsWaitCursor_ = false;   // the wait pointer this window's busy state put over the program
    QString ftPrevName_;            // the name loaded last, for a selection that is taken back

    bool doRunning_ = false;
    bool outWritten_ = false;   // the output pane changed during the running Do action
    int optGetWidth_ = 0;       // the retrieval frame's own width while it lends the condition box room
    void widenAddConSel(bool wide);
    void cutTuneToFrame();
    QWidget* client_ = nullptr;   // the client area, in the scroll area that is the central widget
    void layoutPanes();
    void layoutForSize();
    bool inResize_ = false;
    bool inLayout_ = false;
    bool layoutAgain_ = false;   // the view changed while the panes were laid out
    bool loaded_ = false;
    QList<QWidget*> covered_;   // controls under txtDisable

    // Window values of its own
    int mv_LastWinState = 0;
    QRect restoreTo_;   // the size a maximised window comes back at
    QString mv_ExecNmR, mv_SrcTypeR, mv_SrcTypeT;
    QString mv_InnerTail, mv_OuterTail;
    bool mv_ListFresh = false;        // the grid holds a list filled by the last list action
    bool mv_FtCopying = false;
    QString mv_ProfTpl;   // the profile or patch template, built by the first OUT_STRING use
    // Tuning panel and save; the save's parts are in compare/TuneSave.
    void wireTune();
    QObject* tuneEvents_ = nullptr;
    bool mv_SameSqlLock = false;      // the status 5/6 lock of "for alll same SQL"
    bool mv_SameSqlSaved = false;     // its value when the lock was set
    bool mv_TuneSaving = false;
    compare::TuneSaveInput tuneSaveInput(const compare::TuneCheck& chk, int status, const compare::TuneTypes& types,
                                         int savedRow) const;
    void showSavedTuning(const compare::TuneSaveInput& in, int savedRow);
};

namespace compare {
// Registers all of compare's upward calls: the editor and the grid popup items, the text services'
// repository login and the reconnect entry and, given a window, the compare group of app::hooks() that
// reaches it (the window registers itself when made). The window itself is created only by a reconnect
// entry or the Tools menu.
void installCompare(frmCompare* window = nullptr);
} // namespace compare
