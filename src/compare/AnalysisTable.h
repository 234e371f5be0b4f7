#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The analysis table (by default QXM$WORK): its columns in table order and the texts built from them.
namespace compare {

// One column as app/AnalysisColumns.h lists it (see there for the meaning of each field).
struct AnalysisColumn {
    const char* name;
    const char* type;      // "VARCHAR2(200)", "NUMBER", "CLOB" ...
    const char* extra;     // " NOT NULL", " DEFAULT 'N'" or ""
    const char* comment;   // the column comment; nullptr: the column has none
    const char* remark;    // SQL line comment after the definition's comma, or ""
    int listCut;           // the list shows only this many leading characters (0: the whole value)
    const char* pairing;   // what the pairing select gives it: an expression, "?expr", "@OLD", "@BASE", "@CALL" or ""
    bool inRecord;         // a field of the compare row record
    bool tuning;           // one of the fields the tuning reload clears and reloads
    bool topSql;           // in the Top SQL script's candidate select
};

// The 127 columns in table order; the creation template, the INSERT list, the list statement, the
// make-data query and the Top SQL script follow it.
const std::vector<AnalysisColumn>& analysisColumns();
// "PRJ_NM, BF_TASK, ..." in table order
QString analysisColumnList();

inline constexpr const char* AnalysisTableComment = "Compare Result + Tuning 관리 테이블";

// Owner, table and full name resolved from the name box: trimmed and upper-cased; without a point the
// owner is the repository owner. A name with a point keeps its further points in the table part.
struct TableName {
    QString owner, table;
    QString full() const { return owner + QLatin1Char('.') + table; }
};
TableName resolveTableName(const QString& boxText, const QString& repOwner);
// Empty when owner and table are plain identifiers, else the message to show.
QString checkTableName(const TableName& t);

// The creation template with "@MKTAB@" still in it; TABLESPACE only when tablespace is not empty.
QString creationTemplate(const QString& tablespace);

struct CreationStatements {
    QString drop;                 // "DROP TABLE ... -- PURGE" + CR LF
    QString create;
    QStringList indexes;          // _IDX1 .. _IDX4, without ";"
    QString commentSection;       // header lines, table and column comments, each ended by ";"
    QString script;               // everything as txtOut shows it
};
CreationStatements creationStatements(const TableName& t, const QString& repOwner, const QString& tablespace);
// The pieces of the comment section that are sent, in order: split at ";" and blank ones dropped.
QStringList commentPieces(const QString& commentSection);

} // namespace compare
