/*
 * Collects table and column names from setup scripts with two regular expressions, so that tests
 * can hold other scripts against the schema without a database.
 */
#pragma once
// Tables and columns that the shipped setup files create, read from their DDL.
#include "repository/RepServices.h"

#include "TestEnv.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace {
using Tables = QMap<QString, QStringList>;   // table -> columns in file order

inline Tables parseDdl(const QStringList& files, QStringList* notFound = nullptr)
{
    Tables t;
    static const QRegularExpression table(
        QStringLiteral("CREATE TABLE \\[user\\]\\.(\\S+) \\((.*?)\\r?\\n\\) \\[tbs\\];"),
        QRegularExpression::DotMatchesEverythingOption);
    // Only a line that is nothing but name, listed type and optional comma counts; one with NOT
    // NULL or NUMBER(10,2) adds no column.
    static const QRegularExpression column(QStringLiteral("^\\s+([A-Z_][A-Z0-9_#$]*)\\s+(VARCHAR2\\(\\d+\\)|NUMBER(\\(\\d+\\))?|CLOB|RAW\\(\\d+\\)|DATE|LONG),?\\s*$"),
                                           QRegularExpression::MultilineOption);
    const QDir dir(QDir(test::sourceDir()).filePath(QStringLiteral("Config/1.Setup")));
    for (const QString& f : files) {
        bool found = false;
        const QString text = repo::readTextFile(dir.filePath(f), &found);
        // A caller that passes no notFound gets no sign here that a file was missing.
        if (!found && notFound) *notFound << f;
        for (auto m = table.globalMatch(text); m.hasNext();) {
            const auto tm = m.next();
            QStringList cols;
            for (auto c = column.globalMatch(tm.captured(2)); c.hasNext();) cols << c.next().captured(1);
            t[tm.captured(1)] = cols;
        }
    }
    return t;
}

}
