#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

namespace db {

enum class FieldType { Text, Number, DateTime, LongText, Binary };

// A client-side result: every row is in memory once the statement has returned, so the record count
// is exact before any row is read. Values are their ordinary text; NULL reads as the empty text.
// Cells are kept as one UTF-8 buffer with offsets, so a million-row result costs little more than
// its text. A cell reads back exactly as it was added: a leading U+FEFF and an unpaired surrogate included.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList names, std::vector<FieldType> types = {});

    // Filling (drivers and test doubles)
    void setFields(QStringList names, std::vector<FieldType> types = {});
    void beginRow();
    void addValue(const QString& v);
    void addValueUtf8(const char* data, qsizetype len);
    // A value written in place, in pieces: room(n) gives space for n more bytes of it, wrote(k) keeps k
    // of them (k <= n), endValue() ends it.
    char* room(qsizetype n);
    void wrote(qsizetype k);
    void endValue();
    void addNull();
    void endRow();
    void addRow(const QStringList& values);   // convenience; values beyond the fields are dropped
    void reserve(qsizetype rows, qsizetype textBytes);

    // Reading, ADO-style cursor
    bool isOpen() const { return open_; }
    void close();
    qsizetype recordCount() const { return qsizetype(rowStart_.size()); }
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int i) const { return names_.value(i); }
    const QStringList& fieldNames() const { return names_; }
    FieldType fieldType(int i) const;
    int fieldIndex(const QString& name) const;   // -1 when absent; letter case ignored

    bool eof() const { return pos_ >= recordCount(); }
    bool bof() const { return pos_ < 0 || recordCount() == 0; }
    void moveFirst() { pos_ = 0; }
    void moveNext() { if (pos_ < recordCount()) ++pos_; }
    void move(qsizetype row) { pos_ = row; }
    qsizetype position() const { return pos_; }

    QString value(int col) const { return cell(pos_, col); }
    QString value(const QString& name) const;
    bool isNull(int col) const { return cellIsNull(pos_, col); }

    // Random access for grids
    QString cell(qsizetype row, int col) const;
    bool cellIsNull(qsizetype row, int col) const;
    qsizetype textBytes() const { return used_; }

private:
    qsizetype cellIndex(qsizetype row, int col) const { return row * fieldCount() + col; }

    QStringList names_;
    std::vector<FieldType> types_;
    QByteArray text_;
    qsizetype used_ = 0;         // bytes of text_ that hold values; the rest is room
    void growText(qsizetype bytes);
    // Deques grow without copying, so a large result never holds its offsets twice while it is read.
    std::deque<qint64> rowStart_;           // offset of each row's text in text_
    // End of each cell, relative to its row's start, in one, two or four bytes: as narrow as the longest
    // row so far allows (a longer row widens all of them, once).
    std::deque<quint8> cellEnd8_;
    std::deque<quint16> cellEnd16_;
    std::deque<quint32> cellEnd32_;
    int endBytes_ = 1;
    void pushCellEnd(qint64 end);
    qint64 cellEnd(qsizetype i) const
    {
        const size_t k = size_t(i);
        return endBytes_ == 1 ? qint64(cellEnd8_[k]) : endBytes_ == 2 ? qint64(cellEnd16_[k]) : qint64(cellEnd32_[k]);
    }
    std::vector<bool> null_;
    int colInRow_ = 0;
    qsizetype roomAt_ = -1;   // where the room of a value being written starts
    qsizetype readyTo_ = 0;   // text_ pages up to here are in memory
    void prepareText(qsizetype end);
    bool open_ = true;
    qsizetype pos_ = 0;
    bool loneSurrogates_ = false;   // some cell holds an unpaired surrogate, kept as its own 3 bytes
};

using RecordsetPtr = std::shared_ptr<Recordset>;

} // namespace db
