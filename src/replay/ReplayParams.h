#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The load generator's parameter set: the replay window's inputs checked in a fixed order and
// turned into seven section lines, or the first input that fails.
namespace replay {

// A drop-down list and the label that names it
struct Choice {
    int index = -1;
    QString text;
    QString caption;
};

// An optional limit: its check box (caption, ticked), its box and, for some, a sign combo
struct Limit {
    bool on = false;
    QString caption;
    QString text;
    QString sign;
};

// One connection row: suffix "R", "T1", "T2" or "T3" names its controls (txtUID + suffix, ...)
struct ConnRow {
    QString suffix;
    QString caption;     // the row's label, e.g. "Tartet DB #1 :"
    QString user, password, alias;
    QString type;        // "ORACLE", "TIBERO.5", "TIBERO.6", "TIBERO.7"
    bool same = false;   // "Same to Repo.DB"
    QString ip, port, sid;
};

struct ParamInput {
    QString mode;        // compared exactly: "PRJ_INFO", "EXECUTE", anything else
    QDateTime now;       // the client's clock, for the run identifiers

    // project line
    Choice project, taskR, execR, taskT, execT;
    bool flyRun = false;     // "ASIS from Real Server"
    bool awr = false;
    QString sqlTab, bindTab;

    // category limits and workload filters
    Limit exec, etmExec, bgetExec, etm, bget;
    bool notSfu = true;
    bool includeDml = false;
    Limit longDml;
    Limit maxSqlCnt;
    bool sqlCntEach = false;
    QString partCnt = QStringLiteral("1");     // load-generator count

    // run options
    bool runExpPlan = false;
    int delCmtIndex = 0;
    bool convNl = true;
    bool exceptFull = false;
    Limit runUser;
    QString runCnt, runCntCaption;
    bool useSp = false, useTunedSql = false, useRevisedSql = false, sqlHd = false, bindVal2Null = true;
    bool noFetch = false;
    Limit maxFetch;
    QString fetchMode = QStringLiteral("CLIENT");
    int initFetch = 50, nextFetch = 100;
    Limit maxRunTime, maxRatio, replaceSql, delayTm;
    QString sleep;
    Limit nlsDateFmt, baseDateFmt;     // the boxes are required even when not ticked
    QString runDesc, runDescCaption;
    int fileLogIndex = 1;
    QString doId, doIdCaption;
    QString partBy;

    // free-text sections
    Limit addCon, sessParam;
    bool warmUp = false;

    // connections
    ConnRow rowR, rowT1, rowT2, rowT3;
    bool useT2 = false;
};

struct Failure {
    QString message;
    QString control;           // objectName of the control to flash and focus
    bool flash = true;
    bool focusFirst = false;   // focus before the flash
};

struct ParamResult {
    QString text;                       // "OK", the parameter text, or "ERROR"
    std::optional<Failure> failure;
    // Kept for the workload query; after a failure, what was built up to it.
    QString catWhere, rowLimit, addCon;
    // Set only for the rows the call reached and built.
    std::optional<QString> cnT1, cnT2, cnS;
    // Set outside mode "EXECUTE" once the call reached them, even when it failed later.
    std::optional<QString> startId, startCid;
};

ParamResult buildParams(const ParamInput& in);

// Multi-line boxes give LF line ends: CR LF lines, as the parameter set expects them.
QString crlfLines(const QString& text);

} // namespace replay
