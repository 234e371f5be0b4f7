#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// The capture procedure's call and its scheduler-job script, for Oracle and Tibero, built from the
// capture window's values. Nothing here reads a widget, a file or the clock.
namespace capture {

struct CallInput {
    QString dbType = QStringLiteral("ORACLE");   // "ORACLE", "TIBERO.V5SP1", "TIBERO.V6"
    QString repOwnerBox;                         // txtRepOwner as typed
    QString repOwner;                            // the owner in upper case, for comments and [USER]
    int capType = 0;                             // 0 CAPTURE_SQL, 1 UPDATE_STATS, 2 both, 3 ON THE FLY
    QString capTypeText = QStringLiteral("CAPTURE_SQL");
    QString srcTp = QStringLiteral("REAL");
    QString prjNm;
    int prjIndex = -1;
    QString taskNm, taskGb = QStringLiteral("AS-IS"), execNm;
    bool useIid = false;
    bool setSrcTab = false;                      // "Set Source Tabs" shown and ticked
    QString srcTabs;
    QString doId, filter1;
    bool useFilter1 = false;
    bool setTmTxt = false;
    QString actDtText = QStringLiteral("sysdate -7"), bTmText, eTmText;
    QDateTime actDt, bTm, eTm;
    QString ordBy = QStringLiteral("buffer_gets"), ascDesc = QStringLiteral("desc");
    bool maxSqlCnt = false;
    QString maxSqlCntText = QStringLiteral("1,000");
    QString updMaxExes = QStringLiteral("1,000");
    int sqlidList = 0;                           // 0 no, 1 from list, 2 from table
    QString sqlidCon, sqlidTab;
    bool plan2Run = false, bySchema = false, byPrjInfo = false, byIid = false;
    int grpSid = 1;
    QString grpSidText = QStringLiteral("x");
    bool incPx = false, exPhv0 = true;
    bool dbLinkOn = false;
    QString dbLink;
    bool getExPlan = false;
    QString capDop = QStringLiteral("0");
    int debugLvl = 2;
    QString debugLvlText = QStringLiteral("x");
    // Job options
    bool job = false;
    QString jobNm = QStringLiteral("QXM_CAPTURE"), instNo, jobClass = QStringLiteral("JOB_CLASS_NODE");
    bool jobClassOn = false, jobEndOn = false;
    QDateTime jobEnd;
    QString jobFreq = QStringLiteral("freq=daily;");
    QString jobInt = QStringLiteral("byday=mon,tue,wed,thu,fri;byhour=16,17,18,19;byminute=20,40;bysecond=0;");
    // Captions the messages quote, by control name; the design captions where missing.
    QHash<QString, QString> captions;
};

struct Template {
    bool exists = false;
    QString path, text;
};

struct CallOutcome {
    bool ok = false;
    QString text;      // the script for the output box
    QString message;   // the message to show (also on success)
    QString control;   // the control to flash and focus after a refusal
    bool flash = true;
};

// "4.SQL Capture Job.Template." + suffix of the type + ".SQL"
QString jobTemplateName(const QString& dbType);
// The owner box as the request uses it for gv_RepOwner: trimmed, upper case.
QString requestOwner(const QString& ownerBox);

// The Oracle call ("RUN") or its job script ("JOB", with the template read by the caller).
CallOutcome makeOracleCall(const CallInput& in, const QString& mode, const Template& tpl = {});
// The Tibero call or its job script.
CallOutcome makeTiberoCall(const CallInput& in, const QString& mode, const Template& tpl = {});

// The call reduced to its body for a job: comments cut outside literals, empty lines collapsed.
QString callBody(const QString& callText);
// The job template filled in its placeholders' order; tibero leaves @SRC_GB@ and takes its interval.
QString fillJobTemplate(const QString& tpl, const QString& body, const CallInput& in, bool tibero);

} // namespace capture
