// Every table and column that the program names in its SQL exists in the shipped setup files.
#include "repository/PrjRegistry.h"
#include "repository/ProjectList.h"
#include "repository/RepRoutines.h"
#include "repository/RepSchema.h"
#include "repository/RepServices.h"
#include "repository/SetupScripts.h"

#include "QtPrint.h"
#include "SetupDdl.h"
#include "TestEnv.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace repo;

namespace {
// Keeps the setup files whose names start with "1.", which are the ones the tests parse for table
// definitions.
QStringList tableFiles(const QStringList& list)
{
    QStringList l;
    for (const QString& f : list)
        if (f.startsWith(QLatin1String("1."))) l << f;
    return l;
}

// Reduces SQL to its bare upper-case words. A name with its alias, such as S.PRJ_NM, comes out as
// S and PRJ_NM.
QStringList sqlWords(QString sql)
{
    // Comments go first, so that headings and disabled statements in the scripts do not count as
    // names in use.
    sql.remove(QRegularExpression(QStringLiteral("--[^\\r\\n]*")));
    // Literals hold data, not names. A doubled quote needs no special care: 'O''NEIL' is removed
    // as two literals side by side.
    sql.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    sql.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
    QStringList words;
    // The pattern includes "$" and "#", which keeps QXM$SQL_RUN in one piece.
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_#$]*"));
    for (auto m = word.globalMatch(sql); m.hasNext();) words << m.next().captured(0).toUpper();
    return words;
}

// Gathers the SQL to be checked. A new statement builder has to be added here, because nothing
// else brings its text into the coverage test.
QStringList programSql()
{
    const QString o = QStringLiteral("QXM");
    const PrjFields f{"P", "T", "ASIS", "E", "D"};
    // Builders with branches are called once per form: the list with and without counts, the
    // delete with and without an execution, and the project query for two modes.
    QStringList l{listSql(o, true), listSql(o, false), fillScript(o), dataDeletionScript(o, f),
                  addStatement(o, f, "250101-000000").sql, updateStatement(o, f).sql, deleteStatement(o, f).sql,
                  deleteStatement(o, {"P", "T", "ASIS", "", ""}).sql,
                  registerStatement(o, {"P", "T", "ASIS", "", "x", "y"}).sql,
                  fillFirstExecutionStatement(o, "P", "T", "ASIS", "E").sql, projectListSql("COMPARE", o),
                  projectListSql("CAPTURE", o), captureIdSqlExpr("S"), latestRunWindow(),
                  explainHashExpr(o, "A", "SYS.PLAN_TABLE$")};
    // Column names are passed as arguments on purpose, so that they survive the removal of
    // literals and are looked up in the tables.
    GetProfArgs p;
    p.runType = "'PROFILE_TEXT_QXM'";
    p.prjNm = "PRJ_NM";
    p.taskGb = "TASK_GB";
    p.sqlId = "SQL_ID";
    p.phv = "PLAN_HASH_VALUE";
    p.captureId = "CAPTURE_ID";
    p.sqlText = "SQL_FULLTEXT";
    p.category = "DBUSER";
    p.repUser = "'QXM'";
    l << getProfCall(o, p) << sqlHashCall(o, "SQL_FULLTEXT");
    return l;
}
}

TEST(SchemaCoverage, OracleSetupFilesCreateEveryTableWithItsColumns)
{
    QStringList notFound;
    // Files that cannot be found are reported on their own, so a wrong file name is not mistaken
    // for missing tables.
    const Tables t = parseDdl(tableFiles(kindFileNames(RepKind::OracleAll)), &notFound);
    EXPECT_TRUE(notFound.isEmpty()) << notFound.join(", ").toStdString();
    for (const QString& table : allTables()) {
        // A missing table ends the test here, before its columns are looked up.
        ASSERT_TRUE(t.contains(table)) << table.toStdString();
        for (const QString& c : columnsOf(table))
            EXPECT_TRUE(t[table].contains(c)) << table.toStdString() << "." << c.toStdString();
    }
    // Positional statements rely on these orders.
    for (const char* ordered : {tab::PrjInfo, tab::SqlRun, tab::SqlPlan, tab::SqlBind})
        EXPECT_EQ(t[ordered], columnsOf(ordered)) << ordered;
    // For this table just the final position is fixed; the loop above compares no full order for
    // it.
    EXPECT_EQ(t[tab::HashFilter].last(), "CREATED");
}

TEST(SchemaCoverage, TiberoSetupFilesCreateTheSameTables)
{
    QStringList notFound;
    // The Oracle files serve as the reference, so a difference here means that the two sets of
    // scripts have drifted apart.
    const Tables o = parseDdl(tableFiles(kindFileNames(RepKind::OracleAll)));
    const Tables t = parseDdl(tableFiles(kindFileNames(RepKind::TiberoAll)), &notFound);
    EXPECT_TRUE(notFound.isEmpty()) << notFound.join(", ").toStdString();
    for (const QString& table : allTables()) {
        if (table == QLatin1String(tab::PlanTable)) continue;   // Oracle's explain plan table only
        ASSERT_TRUE(t.contains(table)) << table.toStdString();
        // Full lists are compared, so column order must agree as well as the names.
        EXPECT_EQ(t[table], o[table]) << table.toStdString();
    }
}

TEST(SchemaCoverage, EveryTableAndColumnInProgramSqlExists)
{
    const Tables t = parseDdl(tableFiles(kindFileNames(RepKind::OracleAll)));
    // Columns of all tables are pooled. The check therefore proves that a name exists somewhere,
    // not that it belongs to the table the statement reads.
    QSet<QString> columns;
    for (const QStringList& c : t) columns.unite(QSet<QString>(c.begin(), c.end()));
    // Words that are neither tables nor columns. A keyword or alias new to the program's SQL must
    // be listed here, or it is reported as an unknown column.
    const QSet<QString> sqlWordsKnown{
        "SELECT", "DISTINCT", "FROM", "WHERE", "AND", "OR", "ORDER", "BY", "DECODE", "INSERT", "INTO", "VALUES",
        "UPDATE", "SET", "DELETE", "UPPER", "TRIM", "IS", "NULL", "NOT", "IN", "UNION", "ALL", "MIN", "OVER",
        "TO_CHAR", "COUNT", "AS", "CAST", "VARCHAR2", "ROW_NUMBER", "PARTITION", "DESC", "COMMIT", "ROLLBACK",
        // aliases and the owner
        "PROJECT", "TASK", "TYPE", "EXECUTION", "ROW_COUNT", "T", "S", "A", "QXM"};
    for (const QString& sql : programSql()) {
        for (const QString& w : sqlWords(sql)) {
            if (sqlWordsKnown.contains(w)) continue;
            // Functions and procedures also contain "$" but are not tables, so they are skipped
            // before the next test would take them for one.
            if (w.startsWith(QLatin1String("QXMF$")) || w.startsWith(QLatin1String("QXMP$"))) continue;
            // After that skip, a remaining word with "$" is looked up as a table and the rest as
            // columns.
            if (w.contains(QLatin1Char('$'))) {
                EXPECT_TRUE(t.contains(w)) << "table " << w.toStdString() << " in: " << sql.toStdString();
                continue;
            }
            EXPECT_TRUE(columns.contains(w)) << "column " << w.toStdString() << " in: " << sql.toStdString();
        }
    }
}

// Each kind and each dialog choice creates the tables its windows read: the capture window and the
// capture call in every kind, the replay and compare windows' tables where the kind holds them.
TEST(SchemaCoverage, EveryKindCreatesTheTablesItsWindowsRead)
{
    // The smaller set required of the capture kinds. SqlRun is not in it, so those kinds are not
    // tested for that table.
    const QStringList capture{tab::PrjInfo, tab::Sql,      tab::SqlPlan, tab::SqlBind,   tab::Log,
                              tab::Contents, tab::SqlIdList, tab::NotIn,  tab::HashFilter, tab::TmpSql2};
    QStringList all = allTables();
    all.removeAll(tab::PlanTable);   // Oracle's explain plan table: not for SYSTEM, not on Tibero
    // The last member is a reference to one of the two lists above, so both must be complete
    // before the rows are used and must outlive them.
    const struct { const char* what; QStringList files; const QStringList& needed; } rows[] = {
        {"ORACLE_All", kindFileNames(RepKind::OracleAll), all},
        {"ORACLE_CAPTURE", kindFileNames(RepKind::OracleCapture), capture},
        {"TIBERO_All", kindFileNames(RepKind::TiberoAll), all},
        {"TIBERO_CAPTURE", kindFileNames(RepKind::TiberoCapture), capture},
        {"dialog Oracle", dialogFileNames({}), all},
        {"dialog Oracle, Capture Object Only", dialogFileNames({.captureOnly = true}), capture},
        {"dialog Oracle, SYSTEM, Capture Object Only", dialogFileNames({.captureOnly = true, .owner = "SYSTEM"}), capture},
        {"dialog Tibero", dialogFileNames({.tibero = true}), all},
        {"dialog Tibero, Capture Object Only", dialogFileNames({.tibero = true, .captureOnly = true}), capture},
    };
    for (const auto& r : rows) {
        QStringList notFound;
        const Tables t = parseDdl(tableFiles(r.files), &notFound);
        EXPECT_TRUE(notFound.isEmpty()) << r.what << ": " << notFound.join(", ").toStdString();
        // Tables beyond the needed ones are accepted. Failures do not stop the loop, so one run
        // names every missing table for every row.
        for (const QString& table : r.needed) EXPECT_TRUE(t.contains(table)) << r.what << ": " << table.toStdString();
    }
}
