#pragma once

#include "grid/FlexGrid.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QTableView>

namespace grid {

// The kinds of cell value that a column shows whole: a figure (a count, a time, a plan hash value, a
// date or stamp: digits with signs, points, commas, dashes, colons, slashes or blanks between them), an
// SQL_ID (13 characters of its alphabet) or a hash (8 or more hexadecimal digits); names and free texts
// are Other. Told by the value's text, whatever its column is called.
enum class ValueKind { Other, Figure, SqlId, Hash };
ValueKind valueKind(QStringView text);
// The room in pixels a value of one of those kinds needs at fm, with every digit (every SQL_ID or hash
// character) as wide as the widest of its set, so that all values of its shape fit; 0 for Other.
int valueRoom(const QFontMetrics& fm, QStringView text);

// Qt's view of a FlexGrid: the grid's fixed rows become the header, everything else is a table row.
class FlexTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // frozenOnly: only the grid's fixed columns, for the overlay
    FlexTableModel(FlexGrid* g, bool frozenOnly, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reset();

private:
    FlexGrid* g_;
    bool frozenOnly_;
};

// The grid control: a QTableView over a FlexGrid, with the grid's fixed columns frozen in an
// overlay view on its left. The objectName names both the view and its grid.
class FlexView : public QTableView {
    Q_OBJECT
public:
    explicit FlexView(QWidget* parent = nullptr);
    FlexGrid* grid() const { return grid_; }
    QTableView* frozenView() const { return frozen_; }

    // Grid row of a view row and back
    int gridRow(int viewRow) const { return viewRow + grid_->fixedRows(); }
    int viewRow(int gridRow) const { return gridRow - grid_->fixedRows(); }

signals:
    void cellClicked();       // after the current cell moved to the clicked cell
    void cellDoubleClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyboardSearch(const QString&) override {}   // typing searches only where a window asks for it
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void onStructure();
    void onWidths();
    void onScroll();
    void onCursor();
    void fromView();
    void fromFrozen();
    void mirrorToFrozen();
    void updateFrozen();
    void syncGeometry();
    void applyFont();
    void applyRowHeights();
    int shownWidth(int c) const;   // the set width, or the room the header and the values need
    void measureValues();          // valueRoom_ from the values the columns hold
    void noteMouse(QObject* watched, const QPoint& pos);

    FlexGrid* grid_;
    FlexTableModel* model_;
    FlexTableModel* frozenModel_;
    QTableView* frozen_;
    bool syncing_ = false;
    bool widthsPending_ = false;   // texts changed: the widths follow once the writes of this turn are done
    int heightsShown_ = 0;         // view rows up to here may have a height of their own
    QVector<int> valueRoom_;       // per column: the room its figures, SQL_IDs and hashes need
    bool valuesStale_ = true;      // texts changed since valueRoom_ was measured
    quint32 valuesStamp_ = 0;      // the grid's text stamp valueRoom_ was measured at
};

} // namespace grid
