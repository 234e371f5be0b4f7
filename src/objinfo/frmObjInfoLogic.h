#pragma once

#include "objinfo/ObjQueries.h"

#include <QString>

namespace grid { class FlexGrid; }

// The object window's rules without widgets or connections
namespace objinfo {

// Cell kind of the status line: a number when the text reads as one (sign, digits, thousands
// separators, decimals, blanks around); the probe is row 1 while the header row is current.
bool cellIsNumber(const grid::FlexGrid& g, int row, int col);
// " HEADER: value" (numbers grouped by thousands); empty when the column has no header
QString cellStatusText(const grid::FlexGrid& g, int row, int col);
// Width of a double-clicked column: fitted to its longest text, at most what leaves column 0 and 500.
int fittedColWidth(const grid::FlexGrid& g, int col);

// Sizes (twips) the resize rule gives; -1 leaves a size as it is
struct WindowSizes {
    int objW = -1, colW = -1, colH = -1, idxW = -1, segW = -1, segH = -1, lblObjTypeW = -1;
};
WindowSizes resizeSizes(int w, int h, const QString& kind, bool idxLabelVisible);

// Index columns of a clicked index row (or its LOB): the statement for ColInfo.sql and its run.
// nullopt-like empty text when the database type has no statement.
enum class IdxColForm { None, Lob, Oracle, Tibero };
IdxColForm idxColForm(const QString& indexType, const QString& dbType);
// indexOwner comes from the index row; owner and table are the window's table.
Stmt idxColStatement(IdxColForm form, const QString& indexOwner, const QString& owner, const QString& table,
                     const QString& index, const app::DbFacts& facts);

// The table comment of the object grid's OWNER and TABLE_NAME
Stmt tabCommentStatement(const QString& owner, const QString& table);
// Siebel repository descriptions of a table; the owner must be a plain name (checked by the caller)
QString siebelListSql(const QString& owner, const QString& table);
// The clipboard text of a comment: owner.table : CR LF comment
QString commentClipText(const QString& owner, const QString& table, const QString& comment);

// Low and high values of one column, decoded by its type on the server
QString lowHighType(const QString& dataType);
Stmt lowHighStatement(const QString& type, const QString& owner, const QString& table, const QString& column);

// Kind of an index opened from the index grid: partitioned answer and subpartition count
QString indexDrillKind(const QString& partitioned, const QString& subPartCount, bool* partKey, QString* subYN);

} // namespace objinfo
