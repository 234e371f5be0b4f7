/*
 * Checks the configuration texts under the source tree's Config folder against what the capture
 * code needs from them. The job templates must hold their placeholders, and each capture SELECT
 * must still yield, once normalised, the columns of its repository table in order. Nothing is
 * connected or executed; the files are compared as text.
 */
#include "capture/CaptureCall.h"
#include "capture/OnTheFly.h"
#include "repository/RepSchema.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include "app/mdFile.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QString config(const QString& rel)
{
    return mdFile::f_ReadFile(QDir(test::sourceDir()).filePath(QStringLiteral("Config/") + rel), true, true);
}
}

TEST(ShippedFiles, JobTemplatesHoldEveryPlaceholder)
{
    const QStringList all{"@BODY@", "@BODY2@", "@JOB_NAME@", "@PRJ_NM@", "@TASK_NM@", "@RUN_TYPE@", "@INTERVAL@",
                          "@BIND_IID@", "\r\n    @JOB_CLASS@", "@END_DT@", "[USER]"};
    for (const char* type : {"ORACLE", "TIBERO.V5SP1", "TIBERO.V6"}) {
        const QString text = config("1.Setup/" + capture::jobTemplateName(type));
        ASSERT_FALSE(text.trimmed().isEmpty()) << type;
        for (const QString& p : all) EXPECT_TRUE(text.contains(p)) << type << " " << qPrintable(p);
        // The equality fails both ways: when the ORACLE template lacks the placeholder and when a
        // Tibero template has it.
        EXPECT_EQ(text.contains("@SRC_GB@"), QString(type) == "ORACLE") << type;
    }
}

TEST(ShippedFiles, CaptureSelectsListTheTargetColumnsInOrder)
{
    const struct { const char* file; const char* table; } files[] = {
        {"CaptureSQL_SQL.SQL", "QXM$SQL"}, {"CaptureSQL_SQL_BIND.SQL", "QXM$SQL_BIND"}, {"CaptureSQL_SQL_PLAN.SQL", "QXM$SQL_PLAN"}};
    for (const auto& f : files) {
        QString sql = config(QStringLiteral("2.Capture/") + f.file);
        for (const char* p : {"[PRJVAL]", "[TASKVAL]", "[TASKGB]", "[EXECVAL]", "[SNAP_DT]"})
            EXPECT_TRUE(sql.contains(p)) << f.file << " " << p;
        sql = capture::normaliseFlySql(sql);
        ASSERT_TRUE(capture::selectOnly(&sql)) << f.file;
        // The outer select list, up to the inline view
        const QString outer = sql.left(sql.indexOf("\r\nFROM ("));
        QStringList names;
        // mid(7) drops "SELECT ", then each item must end in a comma and CRLF. "t.A B" gives B,
        // its last word; "t.SQL_ID" has no space and loses two characters, so the table alias must
        // be one letter.
        for (const QString& item : outer.mid(7).split(",\r\n")) {
            const QString t = item.trimmed();
            names << (t.contains(' ') ? t.section(' ', -1) : t.mid(2));
        }
        EXPECT_EQ(names, repo::columnsOf(f.table)) << f.file;
        EXPECT_TRUE(outer.contains(repo::captureIdSqlExpr("t") + " CAPTURE_ID")) << f.file;
        EXPECT_TRUE(sql.contains("REPLACE('[TASKGB]','-','') TASK_GB")) << f.file;
    }
}
