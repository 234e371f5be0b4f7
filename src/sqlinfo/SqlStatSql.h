#pragma once

#include "db/Connection.h"

#include <QString>

// Statements of the SQL statistics windows: live cursor statistics (mode 1) and the statistics the
// capture and the replay stored in the repository (modes 4 to 7). Builders only.
namespace sqlinfo {

// Identity of the current statement as the requests read it; empty = not given.
struct StmtIdentity {
    QString sqlId, phv, cno, dbUser, captureId, execId;
    bool tobeRun = false;   // found only as a TO-BE run
};

// Mode 1. dbType "ORACLE" or "TIBERO"; majorVer and majorMinor from the session facts. Facts that do
// not read as numbers give the newest form of the type.
struct LiveStatsInput {
    QString dbType, majorVer, majorMinor;
    QString sqlId, phv, cno;
};
QString liveStatsSql(const LiveStatsInput& in);
// True for a Tibero database whose V$SQLSTATS names statements by number (release 5 and before)
bool tiberoNumericSqlId(const QString& majorVer);

// Modes 4 to 7. captureId: the compare row's BF_CAPTURE_ID (4) or AF_CAPTURE_ID (5).
struct RepStatsInput {
    int mode = 6;
    QString owner;
    QString captureId;
    StmtIdentity id;
};
QString repStatsSql(const RepStatsInput& in);

// Window label and caption suffix of a mode; empty label for a mode that does not exist.
QString statModeLabel(int mode);
QString statModeSuffix(int mode);
QString statColorBlue();
QString statColorRed();

// Values that go into a statistics statement as text: empty when fine, else the message to show.
// A number list (comma-separated) is allowed only where listOk.
QString checkNumber(const QString& what, const QString& value, bool listOk = false);

// The literal of a text value: every ' doubled.
QString lit(const QString& v);

// Window size and place after the load (twips). prevLeft < 0: no visible window to stand beside.
struct StatPlacement {
    int left = 0, top = 0, width = 0, height = 0;
};
StatPlacement statPlacement(int mode, const StatPlacement& loaded, int prevLeft, int screenHeight);

// A statement as it runs (markers and parameters) and as it is shown (literals, ' doubled)
struct Stmt {
    QString run;
    db::Params params;
    QString shown;
};

} // namespace sqlinfo
