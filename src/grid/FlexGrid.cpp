#include "grid/FlexGrid.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace grid {

QColor toQColor(Colour c, const QPalette& pal)
{
    if (c & SysFlag) {
        switch (c & 0xFFu) {
        case 0x00: return pal.color(QPalette::Mid);             // scroll bar
        case 0x05: return pal.color(QPalette::Base);            // window
        case 0x08: return pal.color(QPalette::Text);            // window text
        case 0x0F: return pal.color(QPalette::Button);          // button face
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QColor toQColor(Colour c)
{
    return toQColor(c, QApplication::palette());
}

int toQtAlignment(int a, bool numeric)
{
    if (a < 0 || a > 8) return int(Qt::AlignVCenter) | int(numeric ? Qt::AlignRight : Qt::AlignLeft);
    static const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return int(h[a / 3] | v[a % 3]);
}

namespace {
double dpi()
{
    if (auto* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInch();
    return 96.0;
}
} // namespace

int twipsToPx(double twips) { return int(twips * dpi() / 1440.0 + 0.5); }
int pxToTwips(int px) { return int(px * 1440.0 / dpi() + 0.5); }

FlexGrid::FlexGrid(QObject* parent) : QObject(parent)
{
    colWidth_.fill(-1, cols_);
    colAlign_.fill(9, cols_);
}

void FlexGrid::changed(int what)
{
    pending_ |= what;
    if (!redraw_) return;
    const int p = pending_;
    pending_ = 0;
    if (p & 1) emit structureChanged();
    else if (p & 2) emit cellsChanged();
    if (p & 4) emit widthsChanged();
    if (p & 8) emit scrollChanged();
    if (p & 16) emit cursorChanged();
}

quint32 FlexGrid::birth(const QVector<QPair<int, quint32>>& births, int i)
{
    quint32 b = 0;
    for (const auto& e : births) {
        if (e.first > i) break;
        b = e.second;
    }
    return b;
}

void FlexGrid::grow(QVector<QPair<int, quint32>>& births, int oldCount, int newCount, quint32 stamp)
{
    while (!births.isEmpty() && births.last().first >= qMin(oldCount, newCount)) births.removeLast();
    if (newCount > oldCount && stamp > 0) births.append({oldCount, stamp});
}

void FlexGrid::setRows(int n)
{
    if (n < 0 || n == rows_) return;
    grow(rowBirths_, rows_, n, stamp_);
    if (n < rows_ && !text_.isEmpty()) {
        for (auto it = text_.begin(); it != text_.end();)
            it = int(it.key() >> 32) >= n ? text_.erase(it) : std::next(it);
    }
    if (n < rows_) {
        for (auto it = cellFmt_.begin(); it != cellFmt_.end();)
            it = int(it.key() >> 32) >= n ? cellFmt_.erase(it) : std::next(it);
        for (auto it = rowFmt_.begin(); it != rowFmt_.end();)
            it = it.key() >= n ? rowFmt_.erase(it) : std::next(it);
    }
    rows_ = n;
    if (hiliteRow_ >= rows_) hiliteRow_ = 0;
    if (fixedRows_ > qMax(0, rows_ - 1)) fixedRows_ = qMax(0, rows_ - 1);
    if (row_ >= rows_) row_ = qMax(0, rows_ - 1);
    if (rowSel_ >= rows_) rowSel_ = row_;
    if (topRow_ >= rows_) topRow_ = qMax(fixedRows_, 0);
    changed(1);
}

void FlexGrid::setCols(int n)
{
    if (n < 0 || n == cols_) return;
    grow(colBirths_, cols_, n, stamp_);
    if (n < cols_) {
        for (auto it = text_.begin(); it != text_.end();)
            it = int(quint32(it.key())) >= n ? text_.erase(it) : std::next(it);
        for (auto it = cellFmt_.begin(); it != cellFmt_.end();)
            it = int(quint32(it.key())) >= n ? cellFmt_.erase(it) : std::next(it);
        for (auto it = colFmt_.begin(); it != colFmt_.end();)
            it = it.key() >= n ? colFmt_.erase(it) : std::next(it);
    }
    cols_ = n;
    colWidth_.resize(n, -1);
    colAlign_.resize(n, 9);
    if (fixedCols_ > qMax(0, cols_ - 1)) fixedCols_ = qMax(0, cols_ - 1);
    if (col_ >= cols_) col_ = qMax(0, cols_ - 1);
    if (colSel_ >= cols_) colSel_ = col_;
    if (leftCol_ >= cols_) leftCol_ = qMax(fixedCols_, 0);
    changed(1 | 4);
}

bool FlexGrid::setFixedRows(int n)
{
    if (n < 0 || n >= rows_) return false;
    fixedRows_ = n;
    changed(1);
    return true;
}

bool FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n >= cols_) return false;
    fixedCols_ = n;
    changed(1);
    return true;
}

void FlexGrid::clear()
{
    src_.reset();
    text_.clear();
    rowFmt_.clear();
    colFmt_.clear();
    cellFmt_.clear();
    area_ = Fmt{};
    rowBirths_.clear();
    colBirths_.clear();
    hiliteRow_ = 0;
    changed(1);
}

void FlexGrid::setSource(db::RecordsetPtr rs, bool transposed)
{
    src_ = std::move(rs);
    srcTransposed_ = transposed;
    text_.clear();
    hiliteRow_ = 0;
    if (src_) {
        const int n = int(src_->recordCount());
        const int f = src_->fieldCount();
        if (transposed) {
            setRows(f + 1);
            setCols(n + 1);
        } else {
            setRows(n + 1);
            setCols(f + 1);
        }
    }
    changed(1);
}

QString FlexGrid::sourceText(int r, int c, bool* covered) const
{
    *covered = false;
    if (!src_) return {};
    const int n = int(src_->recordCount());
    const int f = src_->fieldCount();
    int rec, fld;   // 1-based record, field; 0 = header
    if (srcTransposed_) {
        rec = c;
        fld = r;
    } else {
        rec = r;
        fld = c;
    }
    if (rec > n || fld > f) return {};
    *covered = true;
    if (rec == 0 && fld == 0) return {};
    if (fld == 0)
        return srcTransposed_ ? QString(24, u' ') + QString::number(rec) : QString::number(rec);
    if (rec == 0) return src_->fieldName(fld - 1);
    return src_->cell(rec - 1, fld - 1);
}

QString FlexGrid::textMatrix(int r, int c) const
{
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return {};
    if (!text_.isEmpty()) {
        auto it = text_.constFind(key(r, c));
        if (it != text_.constEnd()) return *it;
    }
    bool covered;
    return sourceText(r, c, &covered);
}

void FlexGrid::setTextMatrix(int r, int c, const QString& t)
{
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return;
    text_.insert(key(r, c), t);
    changed(2);
}

bool FlexGrid::setRow(int r)
{
    if (r < 0 || r >= rows_) return false;
    row_ = rowSel_ = r;
    colSel_ = col_;
    changed(16);
    return true;
}

bool FlexGrid::setCol(int c)
{
    if (c < 0 || c >= cols_) return false;
    col_ = colSel_ = c;
    rowSel_ = row_;
    changed(16);
    return true;
}

bool FlexGrid::setRowSel(int r)
{
    if (r < 0 || r >= rows_) return false;
    rowSel_ = r;
    changed(16);
    return true;
}

bool FlexGrid::setColSel(int c)
{
    if (c < 0 || c >= cols_) return false;
    colSel_ = c;
    changed(16);
    return true;
}

void FlexGrid::setSelection(int row, int col, int rowSel, int colSel)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    row_ = row;
    col_ = col;
    rowSel_ = qBound(0, rowSel, rows_ - 1);
    colSel_ = qBound(0, colSel, cols_ - 1);
    changed(16);
}

bool FlexGrid::setTopRow(int r)
{
    if (r < 0 || r >= rows_) return false;
    int maxTop = rows_ - 1;
    if (visibleRows_ > 0) maxTop = qMax(fixedRows_, rows_ - visibleRows_);
    const int t = qBound(fixedRows_, r, qMax(fixedRows_, maxTop));
    if (t != topRow_) {
        topRow_ = t;
        changed(8);
    }
    return true;
}

bool FlexGrid::setLeftCol(int c)
{
    if (c < 0 || c >= cols_) return false;
    const int l = qMax(fixedCols_, c);
    if (l != leftCol_) {
        leftCol_ = l;
        changed(8);
    }
    return true;
}

void FlexGrid::setVisibleRows(int n)
{
    visibleRows_ = qMax(0, n);
}

int FlexGrid::colWidth(int c) const
{
    if (c < 0 || c >= cols_) return 0;
    const int w = colWidth_[c];
    return w < 0 ? defaultColWidth() : w;
}

void FlexGrid::setColWidth(int c, int twips)
{
    if (c < 0 || c >= cols_) return;
    colWidth_[c] = qMax(0, twips);
    changed(4);
}

int FlexGrid::colAlignment(int c) const
{
    return c >= 0 && c < cols_ ? colAlign_[c] : 9;
}

void FlexGrid::setColAlignment(int c, int a)
{
    if (c < 0 || c >= cols_) return;
    colAlign_[c] = qint8(a);
    changed(2);
}

const FlexGrid::Fmt* FlexGrid::find(const QHash<qint64, Fmt>& h, qint64 k) const
{
    if (h.isEmpty()) return nullptr;
    auto it = h.constFind(k);
    return it == h.constEnd() ? nullptr : &*it;
}

const FlexGrid::Fmt* FlexGrid::findI(const QHash<int, Fmt>& h, int k) const
{
    if (h.isEmpty()) return nullptr;
    auto it = h.constFind(k);
    return it == h.constEnd() ? nullptr : &*it;
}

// The layer with the latest stamp for one property among those that cover the cell; nullptr when none.
template <class Get> const FlexGrid::Fmt* FlexGrid::resolve(int r, int c, Get get) const
{
    quint32 best = 0;
    const Fmt* found = nullptr;
    auto take = [&](const Fmt* f) {
        if (f && get(*f) > best) {
            best = get(*f);
            found = f;
        }
    };
    if (r >= 1 && c >= 1) {
        const quint32 rowBorn = birth(rowBirths_, r), colBorn = birth(colBirths_, c);
        auto takeIf = [&](const Fmt* f, quint32 born) {
            if (f && get(*f) > born) take(f);
        };
        takeIf(&area_, qMax(rowBorn, colBorn));
        takeIf(findI(rowFmt_, r), colBorn);
        takeIf(findI(colFmt_, c), rowBorn);
    }
    take(find(cellFmt_, key(r, c)));
    return found;
}

Colour FlexGrid::cellBackColor(int r, int c) const
{
    if (r == hiliteRow_ && r > 0 && c > 0) return hiliteColour_;
    if (const Fmt* f = resolve(r, c, [](const Fmt& x) { return x.sBack; })) return f->back;
    return r < fixedRows_ || c < fixedCols_ ? backColorFixed_ : backColor_;
}

bool FlexGrid::cellHasBackColor(int r, int c) const
{
    return resolve(r, c, [](const Fmt& x) { return x.sBack; }) != nullptr;
}

Colour FlexGrid::cellForeColor(int r, int c) const
{
    if (const Fmt* f = resolve(r, c, [](const Fmt& x) { return x.sFore; })) return f->fore;
    return foreColor_;
}

bool FlexGrid::cellFontBold(int r, int c) const
{
    if (const Fmt* f = resolve(r, c, [](const Fmt& x) { return x.sBold; })) return f->bold;
    return false;
}

int FlexGrid::cellAlignment(int r, int c) const
{
    if (const Fmt* f = resolve(r, c, [](const Fmt& x) { return x.sAlign; })) return f->align;
    return colAlignment(c);
}

void FlexGrid::put(Fmt& f, int prop, Colour colour, bool bold, int align, quint32 stamp)
{
    switch (prop) {
    case PFore: f.fore = colour; f.sFore = stamp; break;
    case PBack: f.back = colour; f.sBack = stamp; break;
    case PBold: f.bold = bold; f.sBold = stamp; break;
    case PAlign: f.align = qint8(align); f.sAlign = stamp; break;
    }
}

void FlexGrid::applyRange(int r1, int c1, int r2, int c2, int prop, Colour colour, bool bold, int align)
{
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    r1 = qMax(r1, 0);
    c1 = qMax(c1, 0);
    r2 = qMin(r2, rows_ - 1);
    c2 = qMin(c2, cols_ - 1);
    if (r1 > r2 || c1 > c2) return;
    const quint32 s = ++stamp_;
    // Header cells (row 0, column 0) one by one
    if (r1 == 0)
        for (int c = c1; c <= c2; ++c) put(cellFmt_[key(0, c)], prop, colour, bold, align, s);
    if (c1 == 0)
        for (int r = qMax(r1, 1); r <= r2; ++r) put(cellFmt_[key(r, 0)], prop, colour, bold, align, s);
    const int dr1 = qMax(r1, 1), dc1 = qMax(c1, 1);
    if (dr1 > r2 || dc1 > c2) {
        changed(2);
        return;
    }
    const bool allRows = dr1 == 1 && r2 == rows_ - 1;
    const bool allCols = dc1 == 1 && c2 == cols_ - 1;
    if (allRows && allCols) {
        put(area_, prop, colour, bold, align, s);
    } else if (allCols) {
        for (int r = dr1; r <= r2; ++r) put(rowFmt_[r], prop, colour, bold, align, s);
    } else if (allRows) {
        for (int c = dc1; c <= c2; ++c) put(colFmt_[c], prop, colour, bold, align, s);
    } else {
        for (int r = dr1; r <= r2; ++r)
            for (int c = dc1; c <= c2; ++c) put(cellFmt_[key(r, c)], prop, colour, bold, align, s);
    }
    changed(2);
}

void FlexGrid::setRangeBackColor(int r1, int c1, int r2, int c2, Colour v) { applyRange(r1, c1, r2, c2, PBack, v, false, 0); }
void FlexGrid::setRangeForeColor(int r1, int c1, int r2, int c2, Colour v) { applyRange(r1, c1, r2, c2, PFore, v, false, 0); }
void FlexGrid::setRangeBold(int r1, int c1, int r2, int c2, bool v) { applyRange(r1, c1, r2, c2, PBold, 0, v, 0); }
void FlexGrid::setRangeAlignment(int r1, int c1, int r2, int c2, int a) { applyRange(r1, c1, r2, c2, PAlign, 0, false, a); }

void FlexGrid::setHiliteRow(int r, Colour c)
{
    if (r < 0 || r >= rows_) r = 0;
    if (r == hiliteRow_ && (r == 0 || c == hiliteColour_)) return;
    hiliteRow_ = r;
    hiliteColour_ = c;
    changed(2);
}

void FlexGrid::setBackColor(Colour v)
{
    backColor_ = v;
    changed(2);
}

void FlexGrid::setRedraw(bool on)
{
    redraw_ = on;
    if (on && pending_) changed(0);
}

void FlexGrid::refresh()
{
    if (pending_) changed(0);
    emit repaintRequested();
}

void FlexGrid::setFontSize(int pt)
{
    if (pt <= 0) return;
    fontSize_ = pt;
    changed(1);
}

void FlexGrid::setGeometryTwips(int top, int width, int height)
{
    top_ = top;
    width_ = width;
    height_ = height;
}

int FlexGrid::cellTopTwips(int r) const
{
    if (r < fixedRows_) return r * rowHeight();
    return (fixedRows_ + (r - topRow_)) * rowHeight();
}

void FlexGrid::setFocus()
{
    if (view_) view_->setFocus();
}

} // namespace grid
