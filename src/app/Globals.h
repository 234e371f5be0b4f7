#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/AnalysisColumns.h"

class QStatusBar;
class QTextEdit;
class QTreeWidget;
class frmGrid;
class frmPlan;
class frmObjInfo;
namespace grid { class FlexGrid; }

namespace app {

// The values of the most recent successful login, whatever the role. The load generator's job files
// need the password, so it is kept for the session, never in clear: only password() gives it back.
struct LastLogin {
    QString user, alias, ip, port, service, provider;
    void setPassword(const QString& plain);
    QString password() const;
private:
    QString pwdEnc_;
};

// Facts of one login's session (V$INSTANCE / V$DATABASE); empty where they could not be read.
struct DbFacts {
    QString verText;    // VERSION, e.g. 11.2.0.4.0
    QString majorVer;   // "11"
    QString majorMinor; // "11.2"; "19" for 19.0.0.0.0
    QString dbid, instNo, dbName, instName, host, sid, serial, user;
    QString dbType;     // "ORACLE" or "TIBERO", as the login chose
};

// Version gate of a database: true when its major version reaches oracleMajor on Oracle, or its
// release reaches tiberoRelease on Tibero (the Oracle gates always pass there). The Tibero release is
// the major version less 100 from 100 on, so "106" and "6" are release 6. An unreadable version passes.
bool versionAtLeast(const DbFacts& f, int oracleMajor, int tiberoRelease = 0);

// Item-data role of a plan tree node that holds its image key ("g", "i", "f", "PF" ...)
constexpr int PlanImageKeyRole = Qt::UserRole + 77;

// The compare grid's current row: for each of its 122 names the fgSQL column that shows it (0: none)
// and the text of the loaded row there. AS-IS fields begin with BF_, TO-BE fields with AF_.

struct CmpRow {
    // Values. These ten come first: the identity of the row (the child numbers as numbers).
    QString BF_SQL_ID, AF_SQL_ID, BF_PHV, AF_PHV, BF_DBUSER, AF_DBUSER;
    int BF_CNO = 0, AF_CNO = 0;   // child numbers, 16-bit
    QString BF_CAPTURE_ID, AF_CAPTURE_ID;
    // The other text fields, as the analysis-column list names them
#define ZV_CMPROW_TEXT_ROW(n) QString n;
#define ZV_CMPROW_TEXT_HEAD(n)
#define ZV_CMPROW_TEXT_NONE(n)
#define ZV_CMPROW_DECLARE_TEXT(n, type, extra, comment, remark, cut, pairing, record, tuning, top) ZV_CMPROW_TEXT_##record(n)
    ZV_ANALYSIS_COLUMNS(ZV_CMPROW_DECLARE_TEXT)
#undef ZV_CMPROW_DECLARE_TEXT
#undef ZV_CMPROW_TEXT_ROW
#undef ZV_CMPROW_TEXT_HEAD
#undef ZV_CMPROW_TEXT_NONE

    // Column of each field in fgSQL
    struct Columns {
#define ZV_CMPROW_COL_ROW(n) int n = 0;
#define ZV_CMPROW_COL_HEAD(n) int n = 0;
#define ZV_CMPROW_COL_NONE(n)
#define ZV_CMPROW_DECLARE_COL(n, type, extra, comment, remark, cut, pairing, record, tuning, top) ZV_CMPROW_COL_##record(n)
        ZV_ANALYSIS_COLUMNS(ZV_CMPROW_DECLARE_COL)
#undef ZV_CMPROW_DECLARE_COL
#undef ZV_CMPROW_COL_ROW
#undef ZV_CMPROW_COL_HEAD
#undef ZV_CMPROW_COL_NONE
    } col;

    // The 122 names in the order of the analysis-column list
    static const QStringList& fieldNames();
    static bool isField(const QString& name);
    // The 39 fields the tuning reload touches
    static bool isTuningField(const QString& name);
    // The 27 fields the row copy takes from a given grid row
    static const QStringList& rowKeyFields();

    // By name; an unknown name gives empty text and column 0 and sets nothing. The child numbers read
    // as decimal text, and setValue converts them (false when the text is no 16-bit integer).
    QString value(const QString& name) const;
    bool setValue(const QString& name, const QString& text);
    int column(const QString& name) const;
    void setColumn(const QString& name, int c);
    // Every field (or the tuning group only) back to column 0 and empty text; executions to "0".
    void clear(bool tuningOnly = false);
};
// The child-number conversion: the trimmed text as a 16-bit signed integer, or nothing.
bool cmpRowShort(const QString& text, int* out);

// Program-wide state. Windows read and write it; builders get what they need as arguments.
struct Globals {
    // Settings key and folders
    QString gv_RegKey = QStringLiteral("Software\\HalcyteSystems\\QXM");
    QString gv_BaseDir;        // no trailing separator; the Setup menu may change it
    QString gv_BaseDir0;       // the base folder as fixed at start-up
    QString gv_ConfigDir;      // the base folder's Config; Log, Temp and the profile folders follow it too
    QString gv_LogDir;
    QString gv_TempDir;
    QString gv_ProfCaptureDir;
    QString gv_ProfReplayDir;
    QString gv_CapProfNm;
    QString gv_ProfReplayNm;
    QString gv_ComputerName;

    // Options
    QString gv_RepOwner;
    QString gv_RepTBS = QStringLiteral("SYSAUX");
    QString gv_ExpPlanTab = QStringLiteral("SYS.PLAN_TABLE$");
    QString gv_DefSchema;
    QString gv_DefTuner;       // as stored; callers fall back to the computer name
    QString gv_DefWebURL;
    QString gv_FnFmt;
    bool gv_KeywordColor = true;
    bool gv_DBCnChk = false;

    // Repository table names, reset to these at each start
    QString gv_SQLTab = QStringLiteral("QXM$SQL");
    QString gv_SQLRunTab = QStringLiteral("QXM$SQL_RUN");
    QString gv_SQLPlanTab = QStringLiteral("QXM$SQL_PLAN");

    // Modes and flags
    QString gv_RunMode = QStringLiteral("DBA");
    QString gv_DBType = QStringLiteral("ORACLE");
    QString gv_CurMode;
    QString gv_PendingMgr;
    QString gv_DisCnID;
    QString gv_OraOle;
    bool gv_FormLoading = false;
    bool gv_InitQuiet = false;
    QString gv_ScreenNote;
    QString gv_NLSDateFmt = QStringLiteral("DD-MON-RR");
    QString gv_START_ID;
    QString gv_START_CID;
    QString gv_START_SDT;
    bool gv_InCheck = false;         // a replay progress poll is in progress
    bool gv_RunWatch = false;        // the end of the replay run is still to be announced
    bool gv_PopStandAlone = false;   // bring the stand-alone load generator to the front

    // Login and session facts: the current facts and one copy per login kind
    LastLogin gv_LastLogin;
    DbFacts cur, repFacts, asisFacts, tobeFacts;
    QString gv_DBVerText, gv_DBVerNo, gv_DBMajorVer, gv_DBID, gv_InstNo;

    // Popup-menu request and find targets; guarded, so a closed window is never reached
    QPointer<QWidget> gv_AskForm;
    QPointer<QWidget> gv_PopForm;
    QPointer<QWidget> gv_PopTextBox;
    QPointer<QWidget> gv_ApplyTextBox;
    QString gv_AddConFile;
    QPointer<grid::FlexGrid> gv_CurGrid;
    QPointer<QTextEdit> gv_CurRichText;
    QPointer<QTreeWidget> gv_CurPlanTree;
    QPointer<QStatusBar> gv_CurPlanStatus;
    int gv_CurPlanIdx = 0;

    // Viewer windows; entries are never removed, index 0 unused
    QList<QPointer<frmGrid>> gv_GridForms;
    int gv_GridCnt = 0;
    int gv_FmFactor = 0;
    QList<QPointer<frmPlan>> gv_PlanForms;
    int gv_PlanFormCnt = 0;
    QList<QPointer<frmObjInfo>> gv_ObjForms;
    QPointer<frmObjInfo> gv_CurObjForm;   // the object window being filled
    int gv_ObjTop = 0, gv_ObjLeft = 0;    // twips of the object window placed last by a cascade
    QString gv_SnapFrom, gv_SnapTo;       // snapshot window, YYMMDD-HHMISS

    // Text services
    QString gv_SQLAllText;
    QString gv_PopupSqlIdLabel;   // the statement's name in the repository SQL viewer's banners
    QString gv_TypeAheadText;
    QString gv_TuneSQLColor;

    // The current statement (SQL_ID, plan hash value, child number) that viewers are asked about
    QString gv_CurSqlId;
    QString gv_CurPhv;
    QString gv_CurCno;
    QString gv_CurDbUser;
    QString gv_CurCaptureId;
    QString gv_CurExecId;
    bool gv_PopupTobeRun = false;    // the statement was found only as a TO-BE run
    bool gv_OnePlan = false;         // plan trees show one plan of an adaptive plan
    bool gv_UseSQLPatch = false;     // the compare window makes SQL patch scripts instead of profiles
    CmpRow gv_CmpRow;

    // Compare grid column styles: column names, each followed by ":" (mdGrid::s_ColorGridCols)
    QString gv_BlueTextCols, gv_RedTextCols, gv_YellowBackCols, gv_BoldCols;
    // Bind lines handed to the bind editor: the bind pane's text before its first "-----"
    QString gv_BindSrc;

    // Tuning reports: the run flag the report items set and the run clears, the three templates each
    // run reads, and the folder the last single report went to
    bool gv_RptRun = false;
    QString gv_RptTplSQL, gv_RptTplHTML, gv_RptTplMD;
    QString gv_RptFolder;
};

Globals& gv();
// Tests swap in a fresh instance; returns the previous one.
Globals* setGlobals(Globals* g);

} // namespace app
