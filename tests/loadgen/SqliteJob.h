#pragma once

// A replay run of one process on SQLite, for tests that start the real kestrun: a repository (WAL) in a
// folder holding the statements given, a target database, and the job file of process 1 in Temp.
#include "db/OdbcConnection.h"
#include "loadgen/KnFiles.h"
#include "repository/RepSchema.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace test {

struct SqliteStatement {
    QString sql;
    QString cmd = QStringLiteral("select");
    double etmMs = 0;   // AS-IS time per execution: a limit under MAX_RATIO
};

struct SqliteJob {
    QString dir, temp, repPath, targetPath;
    QString targetText;   // the target's connection text when not the SQLite file targetPath; set before build()

    // The capture id of statement i (1 on)
    static QString captureOf(int i) { return QStringLiteral("C%1").arg(i); }

    // options: "KEY:=VALUE!@!" items, each in place of the usual one of its key
    bool build(const QString& folder, const QList<SqliteStatement>& list, const QString& options, QString* why)
    {
        dir = folder;
        temp = QDir(dir).filePath(QStringLiteral("Temp"));
        QDir().mkpath(temp);
        repPath = QDir(dir).filePath(QStringLiteral("rep.db"));
        targetPath = QDir(dir).filePath(QStringLiteral("t.db"));
        db::OdbcConnection rep;
        if (!rep.open(QStringLiteral("Driver=SQLite3;Database=") + repPath) || !rep.execute(QStringLiteral("PRAGMA journal_mode=WAL")))
            return fail(rep, why);
        for (const char* t : {repo::tab::Sql, repo::tab::SqlRun, repo::tab::SqlPlan, repo::tab::SqlBind, repo::tab::RpLog}) {
            QStringList cols;
            for (const QString& c : repo::columnsOf(QLatin1String(t))) cols << u'"' + c + u'"';
            if (!rep.execute(QStringLiteral("CREATE TABLE main.\"%1\" (%2)").arg(QLatin1String(t), cols.join(QStringLiteral(", ")))))
                return fail(rep, why);
        }
        for (int i = 1; i <= list.size(); ++i) {
            const SqliteStatement& s = list[i - 1];
            if (!rep.execute(QStringLiteral("INSERT INTO QXM$SQL (PRJ_NM, TASK_NM, EXEC_NM, TASK_GB, SRC_GB, SNAP_DT, INSTID, SQL_ID, "
                                            "PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, ELAPTM_PER_EXEC, CAPTURE_ID) "
                                            "VALUES ('P1','T1','E1','ASIS','REAL','240101-000000',1,?,?,0,'APP','APP',?,?,?,?)"),
                             {{QStringLiteral("SQL_ID"), db::ParamType::Text, QStringLiteral("s%1").arg(i), 0},
                              {QStringLiteral("PHV"), db::ParamType::Text, QString::number(i), 0},
                              {QStringLiteral("CMD"), db::ParamType::Text, s.cmd, 0},
                              {QStringLiteral("SQL"), db::ParamType::Text, s.sql, 0},
                              {QStringLiteral("ETM"), db::ParamType::Number, s.etmMs * 1000, 0},
                              {QStringLiteral("CAP"), db::ParamType::Text, captureOf(i), 0}}))
                return fail(rep, why);
        }
        const QString colList = QStringLiteral("CAPTURE_ID, SQL_ID, PLAN_HASH_VALUE, CNO, DBUSER, AF_DBUSER, CMD, SQL_FULLTEXT, SRC_GB, "
                                               "INSTID, 0 BDATA2, '' BDATA1, '' EXEC_TYPE, ROUND(ELAPTM_PER_EXEC/1000,4) ETM, "
                                               "'' TUNE_BIND, '' REVISE_BIND");
        const QString query = QStringLiteral("SELECT X.* FROM (SELECT T.*, 0 ROWCHK FROM (SELECT [COLUMN_LIST] FROM [USER].QXM$SQL T "
                                             "WHERE T.PRJ_NM = 'P1') T ORDER BY CAPTURE_ID) X WHERE ROWCHK = @PARTNO@");
        const QString param =
            QStringLiteral("@PRJ_INFO@PRJ_INFO:=P1/T1/E1/TT/TE\r\n@CATEGORY@EXEC:=!@!ETM_EXEC:=!@!BGET_EXEC:=!@!ETM:=!@!BGET:=!@!"
                           "MAXSQL_CNT:=!@!\r\n@ADDCON@\r\n@SESPARAM@\r\n@OPTION@")
            + options   // the first item of a key is the one read
            + QStringLiteral("NOT_SFU:=Y!@!DML_OK:=Y!@!RUN_CNT:=1!@!"
                           "BIND_VAL2NULL:=Y!@!FETCH_YN:=Y!@!FETCH_ROW:=50000!@!FETCH_MODE:=CLIENT|50|100!@!SLEEP_TM_SQLRUN:=0!@!"
                           "RUN_DESC:=t!@!START_ID:=240101-100000!@!START_CID:=240101-101000!@!PART_CNT:=1!@!PART_BY:=[RANDOM]!@!")
            + QStringLiteral("\r\n@WARMUP@N\r\n@DBCON@CN_R:=main::pw::Driver=SQLite3;Database=") + repPath
            + QStringLiteral(";Timeout=2000::ORACLE!@!CN_T:=app::pw::")
            + (targetText.isEmpty() ? QStringLiteral("Driver=SQLite3;Database=") + targetPath : targetText) + QStringLiteral("::0::ORACLE!@!");
        if (!loadgen::writeJobFiles(temp, dir, 1, loadgen::jobText(QStringLiteral("ORACLE"), query, colList, param), why)) return false;
        return true;
    }

private:
    static bool fail(const db::Connection& cn, QString* why)
    {
        if (why) *why = cn.errDescription();
        return false;
    }
};

} // namespace test
