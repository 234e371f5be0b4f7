#pragma once

#include "db/Recordset.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QVector>

class QPalette;
class QWidget;

namespace grid {

// Colours keep their Windows value &H00BBGGRR; the flag bit marks a system colour (&H80000005 window).
using Colour = quint32;
constexpr Colour SysFlag = 0x80000000u;
constexpr Colour clWindow = 0x80000005u;       // window background
constexpr Colour clButtonFace = 0x8000000Fu;
constexpr Colour clWindowText = 0x80000008u;
constexpr Colour clBlack = 0x000000u;
constexpr Colour clWhite = 0xFFFFFFu;
constexpr Colour clRed = 0x0000FFu;
constexpr Colour clBlue = 0xFF0000u;
constexpr Colour clYellow = 0x00FFFFu;
constexpr Colour clLightGrey = 0xC0C0C0u;

// Only when painted does a value become a real colour.
QColor toQColor(Colour c, const QPalette& pal);
QColor toQColor(Colour c);

// Flex-grid alignments: 0..8 = left/centre/right x top/centre/bottom, 9 general
int toQtAlignment(int flexAlign, bool numeric = false);

// Twips <-> pixels at the screen's logical dpi (15 twips per pixel at 96 dpi)
int twipsToPx(double twips);
int pxToTwips(int px);

// The headless grid: rows x columns of text with per-cell colours, bold and alignment. Row 0 and
// column 0 are ordinary cells that the view shows as headers. Every grid behaviour works here, so
// nothing needs a screen. A result can be shown straight from a Recordset without copying its text;
// formats are kept only for what has any, in layers (data area, row, column, cell) where the latest
// write wins, as when a grid is formatted cell by cell.
class FlexGrid : public QObject {
    Q_OBJECT
public:
    explicit FlexGrid(QObject* parent = nullptr);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    bool setFixedRows(int n);
    bool setFixedCols(int n);     // false (unchanged) when refused
    // Empties every cell, format and the result shown; keeps the size.
    void clear();

    // Shows a result without copying it: normal (field names in row 0, record numbers in column 0) or
    // transposed (record numbers in row 0, field names in column 0).
    void setSource(db::RecordsetPtr rs, bool transposed);
    const db::RecordsetPtr& source() const { return src_; }
    bool sourceTransposed() const { return srcTransposed_; }

    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    QString text() const { return textMatrix(row_, col_); }
    void setText(const QString& t) { setTextMatrix(row_, col_, t); }

    // Current cell (the selection's anchor) and the other corner. Setting Row or Col collapses the
    // selection to the new current cell.
    int row() const { return row_; }
    int col() const { return col_; }
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    bool setRow(int r);
    bool setCol(int c);
    bool setRowSel(int r);
    bool setColSel(int c);
    // Selection from the view, without collapsing
    void setSelection(int row, int col, int rowSel, int colSel);

    // The grid's own row sort (values as the flex grid's Sort property takes them): whole rows with
    // their texts and formats, keyed by the selected columns from left to right, over the selected
    // block of rows or over all data rows when the selection is one row. Numeric keys are the cells'
    // numbers (a cell that is none counts as 0); text keys compare case-sensitively, code by code.
    // Rows with equal keys keep their order. The current cell and the selection stay where they are.
    enum SortMode { SortNumericAscending = 3, SortNumericDescending = 4, SortStringAscending = 7, SortStringDescending = 8 };
    void setSort(int mode);

    // The cell under the mouse pointer as the view last saw it (-1 before it saw one)
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }
    void setMouseCell(int row, int col) { mouseRow_ = row; mouseCol_ = col; }

    int topRow() const { return topRow_; }
    bool setTopRow(int r);         // false when refused (outside the rows); clamped to what can scroll
    int leftCol() const { return leftCol_; }
    bool setLeftCol(int c);
    void setVisibleRows(int n);    // from the view; headless grids show everything
    int visibleRows() const { return visibleRows_; }

    // Widths in twips
    int colWidth(int c) const;
    void setColWidth(int c, int twips);
    int defaultColWidth() const { return 960; }
    int rowHeight() const { return 240; }
    // Height of one row in twips as set, -1 where the view's own height holds; a row of 0 is hidden.
    int rowHeightOf(int r) const { return r >= 0 && r < rowHeight_.size() ? rowHeight_[r] : -1; }
    void setRowHeight(int r, int twips);
    int rowHeightsSpan() const { return int(rowHeight_.size()); }   // rows past this have no height of their own
    int colAlignment(int c) const;
    void setColAlignment(int c, int flexAlign);

    // Cell formats, resolved over the layers
    Colour cellBackColor(int r, int c) const;
    Colour cellForeColor(int r, int c) const;
    bool cellFontBold(int r, int c) const;
    int cellAlignment(int r, int c) const;
    bool cellHasBackColor(int r, int c) const;
    void setCellBackColor(int r, int c, Colour v) { setRangeBackColor(r, c, r, c, v); }
    void setCellForeColor(int r, int c, Colour v) { setRangeForeColor(r, c, r, c, v); }
    void setCellFontBold(int r, int c, bool v) { setRangeBold(r, c, r, c, v); }
    void setCellAlignment(int r, int c, int a) { setRangeAlignment(r, c, r, c, a); }
    // Rectangles; the whole data area, whole data rows or whole data columns cost one entry each.
    void setRangeBackColor(int r1, int c1, int r2, int c2, Colour v);
    void setRangeForeColor(int r1, int c1, int r2, int c2, Colour v);
    void setRangeBold(int r1, int c1, int r2, int c2, bool v);
    void setRangeAlignment(int r1, int c1, int r2, int c2, int a);

    // Row highlight: columns 1 to the last of one data row show the colour over their own background,
    // which stays as it is underneath, so taking the highlight off gives every cell its own colour back.
    // Row 0 = none. A new result, clear() and removing the row take it off.
    int hiliteRow() const { return hiliteRow_; }
    void setHiliteRow(int r, Colour c = clYellow);

    // The grid's own colours: data cells without a colour of their own, and fixed cells
    Colour backColor() const { return backColor_; }
    void setBackColor(Colour v);
    Colour backColorFixed() const { return backColorFixed_; }
    Colour foreColor() const { return foreColor_; }

    bool redraw() const { return redraw_; }
    void setRedraw(bool on);
    void refresh();               // repaint now

    int fontSize() const { return fontSize_; }
    void setFontSize(int pt);
    QString fontName() const { return fontName_; }
    void setFontName(const QString& n) { fontName_ = n; }
    // Moves on with every write of a text, sort and bold format: a view that measured its columns at one
    // value has nothing new to measure while it stays.
    quint32 textStamp() const { return textStamp_; }

    // Cells shown without their trailing blanks (what is copied keeps them)
    bool trimDisplay() const { return trimDisplay_; }
    void setTrimDisplay(bool on) { trimDisplay_ = on; }

    // Place of the control in its window, in twips (the view keeps these up to date)
    int widthTwips() const { return width_; }
    int topTwips() const { return top_; }
    int heightTwips() const { return height_; }
    void setGeometryTwips(int top, int width, int height);
    int cellTopTwips(int r) const;

    // The widget that shows this grid, if any
    QWidget* view() const { return view_; }
    void setView(QWidget* v) { view_ = v; }
    void setFocus();

signals:
    void structureChanged();      // size, texts or everything
    void cellsChanged();          // texts or formats of some cells
    void widthsChanged();
    void scrollChanged();         // top row or left column
    void cursorChanged();         // current cell or selection
    void repaintRequested();

private:
    enum Prop { PFore = 1, PBack = 2, PBold = 4, PAlign = 8 };
    struct Fmt {
        Colour fore = 0, back = 0;
        bool bold = false;
        qint8 align = 0;
        quint32 sFore = 0, sBack = 0, sBold = 0, sAlign = 0;   // write stamps; 0 = not set
    };
    static qint64 key(int r, int c) { return (qint64(r) << 32) | quint32(c); }
    const Fmt* find(const QHash<qint64, Fmt>& h, qint64 k) const;
    const Fmt* findI(const QHash<int, Fmt>& h, int k) const;
    template <class Get> const Fmt* resolve(int r, int c, Get get) const;
    void applyRange(int r1, int c1, int r2, int c2, int prop, Colour colour, bool bold, int align);
    static void put(Fmt& f, int prop, Colour colour, bool bold, int align, quint32 stamp);
    void changed(int what);
    QString sourceText(int r, int c, bool* covered) const;

    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int topRow_ = 1, leftCol_ = 1, visibleRows_ = 0;
    db::RecordsetPtr src_;
    bool srcTransposed_ = false;
    // Row of the result each grid row shows once rows were sorted; empty: the same row
    QVector<int> srcRow_;
    int mouseRow_ = -1, mouseCol_ = -1;
    QHash<qint64, QString> text_;
    QVector<int> colWidth_;        // -1: default
    QVector<int> rowHeight_;       // -1: the view's height
    QVector<qint8> colAlign_;
    Fmt area_;
    QHash<int, Fmt> rowFmt_, colFmt_;
    QHash<qint64, Fmt> cellFmt_;
    quint32 stamp_ = 0;
    quint32 textStamp_ = 0;
    // Rows and columns added after a whole-area, whole-row or whole-column format was written do not
    // take it: each growth records its first new index and the stamp at that moment.
    QVector<QPair<int, quint32>> rowBirths_, colBirths_;
    static quint32 birth(const QVector<QPair<int, quint32>>& births, int i);
    static void grow(QVector<QPair<int, quint32>>& births, int oldCount, int newCount, quint32 stamp);
    Colour backColor_ = clWindow, backColorFixed_ = clButtonFace, foreColor_ = clWindowText;
    bool redraw_ = true;
    int hiliteRow_ = 0;
    Colour hiliteColour_ = clYellow;
    int pending_ = 0;
    int fontSize_ = 9;
    QString fontName_ = QStringLiteral("굴림");
    bool trimDisplay_ = false;
    int top_ = 420, width_ = 12675, height_ = 3705;
    QPointer<QWidget> view_;
};

} // namespace grid
