#include "db/Recordset.h"

#include <cstring>

namespace db {

Recordset::Recordset(QStringList names, std::vector<FieldType> types)
{
    setFields(std::move(names), std::move(types));
}

void Recordset::setFields(QStringList names, std::vector<FieldType> types)
{
    names_ = std::move(names);
    types_ = std::move(types);
    types_.resize(size_t(names_.size()), FieldType::Text);
}

FieldType Recordset::fieldType(int i) const
{
    return i >= 0 && size_t(i) < types_.size() ? types_[size_t(i)] : FieldType::Text;
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void Recordset::reserve(qsizetype rows, qsizetype textBytes)
{
    null_.reserve(size_t(rows) * size_t(fieldCount()));
    text_.reserve(textBytes);
}

void Recordset::beginRow()
{
    rowStart_.push_back(text_.size());
    colInRow_ = 0;
}

void Recordset::addValueUtf8(const char* data, qsizetype len)
{
    if (colInRow_ >= fieldCount()) return;
    if (len > 0) {
        std::memcpy(room(len), data, size_t(len));
        wrote(len);
    }
    endValue();
}

char* Recordset::room(qsizetype n)
{
    if (roomAt_ >= 0) text_.resize(roomAt_);
    const qsizetype at = text_.size();
    // Grown through reserve(), which reallocates in place; append() would copy the whole text each time.
    if (at + n > text_.capacity())
        text_.reserve(qMax(at + n, text_.capacity() + text_.capacity() / 2 + 4096));
    text_.resize(at + n);
    roomAt_ = at;
    return text_.data() + at;
}

void Recordset::wrote(qsizetype k)
{
    if (roomAt_ < 0) return;
    text_.resize(roomAt_ + k);
    roomAt_ = -1;
}

void Recordset::endValue()
{
    wrote(0);
    if (colInRow_ >= fieldCount()) return;
    pushCellEnd(text_.size() - rowStart_.back());
    null_.push_back(false);
    ++colInRow_;
}

void Recordset::addValue(const QString& v)
{
    const QByteArray u = v.toUtf8();
    addValueUtf8(u.constData(), u.size());
}

void Recordset::addNull()
{
    if (colInRow_ >= fieldCount()) return;
    pushCellEnd(text_.size() - rowStart_.back());
    null_.push_back(true);
    ++colInRow_;
}

void Recordset::pushCellEnd(qint64 end)
{
    if (endBytes_ == 1 && end > 0xFF) {
        for (quint8 e : cellEnd8_) cellEnd16_.push_back(e);
        std::deque<quint8>().swap(cellEnd8_);
        endBytes_ = 2;
    }
    if (endBytes_ == 2 && end > 0xFFFF) {
        // A long row (LOB text)
        for (quint16 e : cellEnd16_) cellEnd32_.push_back(e);
        std::deque<quint16>().swap(cellEnd16_);
        endBytes_ = 4;
    }
    switch (endBytes_) {
    case 1: cellEnd8_.push_back(quint8(end)); break;
    case 2: cellEnd16_.push_back(quint16(end)); break;
    default: cellEnd32_.push_back(quint32(end)); break;
    }
}

void Recordset::endRow()
{
    while (colInRow_ < fieldCount()) addNull();
}

void Recordset::addRow(const QStringList& values)
{
    beginRow();
    for (const QString& v : values) addValue(v);
    endRow();
}

void Recordset::close()
{
    open_ = false;
    names_.clear();
    types_.clear();
    text_.clear();
    text_.squeeze();
    rowStart_.clear();
    std::deque<quint8>().swap(cellEnd8_);
    std::deque<quint16>().swap(cellEnd16_);
    std::deque<quint32>().swap(cellEnd32_);
    endBytes_ = 1;
    roomAt_ = -1;
    null_.clear();
    pos_ = 0;
}

QString Recordset::value(const QString& name) const { return value(fieldIndex(name)); }

QString Recordset::cell(qsizetype row, int col) const
{
    if (row < 0 || row >= recordCount() || col < 0 || col >= fieldCount()) return {};
    const qsizetype i = cellIndex(row, col);
    const qint64 base = rowStart_[size_t(row)];
    const qint64 begin = base + (col == 0 ? 0 : cellEnd(i - 1));
    const qint64 end = base + cellEnd(i);
    return QString::fromUtf8(text_.constData() + begin, qsizetype(end - begin));
}

bool Recordset::cellIsNull(qsizetype row, int col) const
{
    if (row < 0 || row >= recordCount() || col < 0 || col >= fieldCount()) return true;
    return null_[size_t(cellIndex(row, col))];
}

} // namespace db
