/*
 * Shows a FlexGrid in a Qt table view, with a second table laid over its left edge so that the
 * fixed columns stay put when the rest scrolls sideways. The two models hold no cells: they read
 * texts and formats from the grid on request. Grid signals reach the tables through onStructure,
 * onWidths, onScroll and onCursor; the user's scrolling, selecting and resizing goes back through
 * scrollContentsBy, fromView, fromFrozen and a header signal. The shared flag syncing_ is held
 * while one side updates the other, so that the echo of a change is dropped. Shown widths combine
 * the set widths, the headers and a sample of the values.
 */
#include "grid/FlexView.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>

namespace grid {

namespace {
// The general alignment puts numbers right and other texts left.
bool isNumber(const QString& text)
{
    // Commas are dropped before parsing, so "1,234.5" is read as 1234.5 and counts as a number.
    // The C locale keeps the point as decimal sign whatever the user's settings are.
    QString s = text.trimmed();
    if (s.isEmpty()) return false;
    s.remove(u',');
    bool ok = false;
    QLocale::c().toDouble(s, &ok);
    return ok;
}

// The digits and the lower-case letters without e, i, l and o: a 13-character word holding one of
// those four is not taken for an SQL_ID.
constexpr QStringView kSqlIdChars = u"0123456789abcdfghjkmnpqrstuvwxyz";
constexpr QStringView kHexChars = u"0123456789abcdefABCDEF";

bool isDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }
bool isHex(QChar ch) { return isDigit(ch) || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F'); }

// Data rows whose values set a column's room: the first ones and the last ones (row numbers and sorted
// figures grow towards the end). A longer value further in keeps its column's width and shows cut.
constexpr int kHeadRows = 100;
constexpr int kTailRows = 20;
} // namespace

// Sorts a value by counting its characters, with the tests in order of precedence: Figure, SqlId,
// Hash. A text without a digit is Other, so a plain word never sets a column's room, even one made
// of hex letters alone.
ValueKind valueKind(QStringView text)
{
    text = text.trimmed();
    const qsizetype n = text.size();
    // Blanks around the value do not count towards its length; exactly 40 characters still
    // qualify.
    if (n == 0 || n > 40) return ValueKind::Other;
    int digits = 0, lower = 0, hex = 0, numeric = 0;
    for (const QChar ch : text) {
        if (isDigit(ch)) ++digits;
        else if (ch >= u'a' && ch <= u'z') ++lower;
        if (isHex(ch)) ++hex;
        // This set overlaps the digits on purpose: numeric reaches n only when the whole text is
        // digits, signs, separators and inner blanks.
        if (isDigit(ch) || QStringView(u"+-.,:/ ").contains(ch)) ++numeric;
    }
    if (digits == 0) return ValueKind::Other;
    // At least half of the characters must be digits: "2024-01-05 10:20" has 12 of 16 and is a
    // Figure, while "1/--" has 1 of 4 and is not.
    if (numeric == n && 2 * digits >= n) return ValueKind::Figure;
    // Needs a letter as well as a digit, since 13 digits alone have already been returned as a
    // Figure. A 13-character hex text containing e fails the alphabet here and falls through to
    // Hash.
    if (n == 13 && digits + lower == n && lower > 0) {
        bool id = true;
        for (const QChar ch : text) id = id && kSqlIdChars.contains(ch);
        if (id) return ValueKind::SqlId;
    }
    // "3f2a9c1b" qualifies with 8 hex characters, 4 of them digits. Both letter cases are
    // accepted.
    if (n >= 8 && hex == n && digits < n) return ValueKind::Hash;
    return ValueKind::Other;
}

namespace {
// The list must not be empty, as its first character is the starting candidate. On equal widths
// the earlier character stays.
QChar widestOf(const QFontMetrics& fm, QStringView chars)
{
    QChar best = chars.front();
    for (const QChar ch : chars)
        if (fm.horizontalAdvance(ch) > fm.horizontalAdvance(best)) best = ch;
    return best;
}

// The text whose width a value of its kind needs at one font: a figure with every digit the widest one,
// so that a figure of the same shape with other digits fits too; an SQL_ID or a hash as long, all of its
// widest character. Empty for Other.
struct Shaper {
    QChar digit, idChar, hexChar;
    explicit Shaper(const QFontMetrics& fm)
        : digit(widestOf(fm, u"0123456789")), idChar(widestOf(fm, kSqlIdChars)), hexChar(widestOf(fm, kHexChars))
    {
    }
    QString shape(QStringView text, ValueKind kind) const
    {
        switch (kind) {
        case ValueKind::SqlId: return QString(13, idChar);
        case ValueKind::Hash: return QString(text.trimmed().size(), hexChar);
        case ValueKind::Figure: {
            // Separators and blanks keep their places and only the digits change: if 8 is the
            // widest digit, "12,345" and "90,117" both become "88,888" and need the same room.
            QString s = text.toString();
            for (QChar& ch : s)
                if (isDigit(ch)) ch = digit;
            return s;
        }
        case ValueKind::Other: break;
        }
        return {};
    }
};
} // namespace

// Returns 0 for a text that asks for no room of its own. Each call builds a Shaper, which measures
// whole alphabets; measureValues therefore builds its two once and reuses them for all cells.
int valueRoom(const QFontMetrics& fm, QStringView text)
{
    const QString shape = Shaper(fm).shape(text, valueKind(text));
    return shape.isEmpty() ? 0 : fm.horizontalAdvance(shape) + 1;
}

FlexTableModel::FlexTableModel(FlexGrid* g, bool frozenOnly, QObject* parent)
    : QAbstractTableModel(parent), g_(g), frozenOnly_(frozenOnly)
{
}

int FlexTableModel::rowCount(const QModelIndex& parent) const
{
    // Model rows start after the grid's fixed rows, so model row 0 is grid row 1 when one row is
    // fixed. Columns are not shifted: fixed columns are part of both models and keep their grid
    // index.
    return parent.isValid() ? 0 : qMax(0, g_->rows() - g_->fixedRows());
}

int FlexTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return frozenOnly_ ? qMin(g_->fixedCols(), g_->cols()) : g_->cols();
}

QVariant FlexTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int r = index.row() + g_->fixedRows();
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        QString t = g_->textMatrix(r, c);
        // Cut before the trailing blanks are trimmed, so the trimming below works on at most 2000
        // characters. The tooltip takes neither step and shows the full text.
        if (role == Qt::DisplayRole && t.size() > 2000) t.truncate(2000);   // painting only; the cell keeps it all
        if (role == Qt::DisplayRole && g_->trimDisplay()) {
            qsizetype end = t.size();
            while (end > 0 && t[end - 1] == u' ') --end;
            t.truncate(end);
        }
        return t;
    }
    case Qt::BackgroundRole: return toQColor(g_->cellBackColor(r, c));
    case Qt::ForegroundRole: return toQColor(g_->cellForeColor(r, c));
    case Qt::FontRole:
        if (g_->cellFontBold(r, c)) {
            // Only the weight is set on this font; the item delegate fills in family and size from
            // the view's own font.
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole: {
        const int a = g_->cellAlignment(r, c);
        // Alignments outside 0..8 are the general one, which depends on the content. The range
        // test comes first, so cells with an explicit alignment skip reading and parsing their
        // text.
        return toQtAlignment(a, (a < 0 || a > 8) && isNumber(g_->textMatrix(r, c)));
    }
    default: return {};
    }
}

QVariant FlexTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || g_->fixedRows() < 1) return {};
    if (role == Qt::DisplayRole) return g_->textMatrix(0, section);
    if (role == Qt::TextAlignmentRole) return toQtAlignment(g_->cellAlignment(0, section));
    if (role == Qt::ForegroundRole) return toQColor(g_->cellForeColor(0, section));
    return {};
}

void FlexTableModel::reset()
{
    beginResetModel();
    endResetModel();
}

// The grid, both models and the overlay have the view as parent and are deleted with it.
FlexView::FlexView(QWidget* parent)
    : QTableView(parent), grid_(new FlexGrid(this)), model_(new FlexTableModel(grid_, false, this)),
      frozenModel_(new FlexTableModel(grid_, true, this)), frozen_(new QTableView(this))
{
    grid_->setView(this);
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);   // a row may be set lower than the font: an all but shut row
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scrolling by item makes the vertical bar count rows instead of pixels; onScroll and
    // scrollContentsBy rely on this when they turn its value into a grid row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    frozen_->setObjectName(QStringLiteral("frozen"));
    // The overlay has a model of the fixed columns alone, so a result with very many columns costs it
    // nothing; selections are mirrored between the two.
    frozen_->setModel(frozenModel_);
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->verticalHeader()->setMinimumSectionSize(0);
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->horizontalHeader()->setHighlightSections(false);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    frozen_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setWordWrap(false);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // The overlay is a sibling of the viewport, not its child, so it has to be stacked above it to
    // be seen.
    viewport()->stackUnder(frozen_);

    connect(grid_, &FlexGrid::structureChanged, this, &FlexView::onStructure);
    connect(grid_, &FlexGrid::cellsChanged, this, [this] {
        if (grid_->textStamp() != valuesStamp_) valuesStale_ = true;   // texts, not only colours
        viewport()->update();
        frozen_->viewport()->update();
        horizontalHeader()->viewport()->update();
        // A header written after its width: the width follows once the writes of this turn are done.
        if (!widthsPending_) {
            // However many cells are written in one turn of the event loop, one onWidths is
            // queued. The flag is cleared before that call runs, so a later write can queue the
            // next one.
            widthsPending_ = true;
            QMetaObject::invokeMethod(this, [this] { widthsPending_ = false; onWidths(); }, Qt::QueuedConnection);
        }
    });
    connect(grid_, &FlexGrid::widthsChanged, this, &FlexView::onWidths);
    connect(grid_, &FlexGrid::scrollChanged, this, &FlexView::onScroll);
    connect(grid_, &FlexGrid::cursorChanged, this, &FlexView::onCursor);
    connect(grid_, &FlexGrid::repaintRequested, this, [this] {
        viewport()->repaint();
        frozen_->viewport()->repaint();
    });
    // A column the user widens keeps its width in the grid
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
        // With syncing_ held, a widthsChanged sent in answer to setColWidth finds onWidths closed,
        // and the section is not resized again under the user's drag.
        if (syncing_) return;
        syncing_ = true;
        grid_->setColWidth(c, pxToTwips(w));
        syncing_ = false;
        if (c < grid_->fixedCols()) updateFrozen();
    });
    // Each bar drives the other. This ends by itself, because a scroll bar emits valueChanged only
    // when its value really changes.
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    // These connections must follow setModel, which gives the table a new selection model. Both
    // signals are needed, as the current cell and the selection can change independently.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { fromView(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { fromView(); });
    connect(frozen_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { fromFrozen(); });
    connect(frozen_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { fromFrozen(); });
    auto clicked = [this](const QModelIndex&) { emit cellClicked(); };
    connect(this, &QTableView::clicked, this, clicked);
    connect(frozen_, &QTableView::clicked, this, clicked);
    auto dbl = [this](const QModelIndex&) { emit cellDoubleClicked(); };
    connect(this, &QTableView::doubleClicked, this, dbl);
    connect(frozen_, &QTableView::doubleClicked, this, dbl);

    // The objectName names the grid too: the column layout picks its rules by it.
    connect(this, &QObject::objectNameChanged, grid_, [this](const QString& n) { grid_->setObjectName(n); });
    // The cell under the mouse, as the grid's mouse row and column
    for (QWidget* w : {viewport(), frozen_->viewport(), horizontalHeader()->viewport(), frozen_->horizontalHeader()->viewport()}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    applyFont();
    // The grid was created before the connections above, so its starting state is taken over by
    // hand.
    onStructure();
}

// Only looks at the events and passes them on, so clicks and menus work as usual. The position is
// noted on a context menu too, so the grid's mouse cell is up to date when a menu opens.
bool FlexView::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        noteMouse(watched, static_cast<QMouseEvent*>(e)->position().toPoint());
        break;
    case QEvent::ContextMenu:
        noteMouse(watched, static_cast<QContextMenuEvent*>(e)->pos());
        break;
    default: break;
    }
    return QTableView::eventFilter(watched, e);
}

void FlexView::noteMouse(QObject* watched, const QPoint& pos)
{
    // A column index means the same in either table, since the overlay's model also starts at grid
    // column 0. A position over no cell leaves the last noted one in place.
    const bool inFrozen = watched == frozen_->viewport() || watched == frozen_->horizontalHeader()->viewport();
    QTableView* v = inFrozen ? frozen_ : static_cast<QTableView*>(this);
    if (watched == v->horizontalHeader()->viewport()) {
        const int c = v->horizontalHeader()->logicalIndexAt(pos);
        if (c >= 0) grid_->setMouseCell(0, c);
        return;
    }
    const QModelIndex i = v->indexAt(pos);
    if (i.isValid()) grid_->setMouseCell(gridRow(i.row()), i.column());
}

void FlexView::applyFont()
{
    QFont f = font();
    f.setPointSize(grid_->fontSize());
    setFont(f);
    frozen_->setFont(f);
    const int h = QFontMetrics(f).height() + 4;
    // Both tables need the same row height or the fixed columns would drift from their rows.
    // Setting the default also overrides rows with a height of their own; onWidths, reached
    // through onStructure, sets those again.
    verticalHeader()->setDefaultSectionSize(h);
    frozen_->verticalHeader()->setDefaultSectionSize(h);
}

void FlexView::onStructure()
{
    syncing_ = true;
    valuesStale_ = true;
    if (font().pointSize() != grid_->fontSize()) applyFont();
    model_->reset();
    frozenModel_->reset();
    // Released before the three calls below, as each returns at once while the flag is set. The
    // resets have dropped the selection, and onCursor puts back the grid's.
    syncing_ = false;
    onWidths();
    onScroll();
    onCursor();
}

// The room each column's values need, over the first and the last data rows; a bold cell measured bold.
// Values of one shape need one room: each shape is measured once.
void FlexView::measureValues()
{
    valuesStale_ = false;
    // Remembers which texts were measured: a cellsChanged with the same stamp changed only colours
    // or alignment and does not make the widths stale.
    valuesStamp_ = grid_->textStamp();
    const int cols = grid_->cols(), rows = grid_->rows(), first = grid_->fixedRows();
    valueRoom_.fill(0, cols);
    const int headEnd = qMin(rows, first + kHeadRows);
    // The tail never starts inside the head, so no row is looked at twice. With 1 fixed row, 1000
    // rows give 1..100 and 980..999; 110 rows give 1..100 and 101..109.
    const int tailStart = qMax(headEnd, rows - kTailRows);
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics plain(font()), bold(boldFont);
    const Shaper shapers[2] = {Shaper(plain), Shaper(bold)};
    QHash<QString, int> rooms[2];   // shape -> room, plain and bold
    for (int c = 0; c < cols; ++c) {
        int room = 0;
        auto look = [&](int r) {
            QString t = grid_->textMatrix(r, c);
            if (t.isEmpty()) return;
            // Trims as data() does, so the room matches what is painted.
            if (grid_->trimDisplay()) {
                qsizetype end = t.size();
                while (end > 0 && t[end - 1] == u' ') --end;
                t.truncate(end);
            }
            const ValueKind kind = valueKind(t);
            if (kind == ValueKind::Other) return;
            const bool b = grid_->cellFontBold(r, c);
            const QFontMetrics& fm = b ? bold : plain;
            const QString shape = shapers[b].shape(t, kind);
            auto it = rooms[b].constFind(shape);
            if (it == rooms[b].constEnd()) it = rooms[b].insert(shape, fm.horizontalAdvance(shape) + 1);
            room = qMax(room, *it);
        };
        for (int r = first; r < headEnd; ++r) look(r);
        for (int r = tailStart; r < rows; ++r) look(r);
        valueRoom_[c] = room;
    }
}

// Widths were set in twips for an older, smaller font: a column shown (width above 0) gets at least the
// room its header and the figures, SQL_IDs and hashes it holds need at this view's fonts.
int FlexView::shownWidth(int c) const
{
    const int set = twipsToPx(grid_->colWidth(c));
    // A column set to 0 is hidden and must stay so, whatever its header or values would need.
    if (set <= 0) return set;
    const QString head = grid_->fixedRows() > 0 ? grid_->textMatrix(0, c) : QString();
    int need = 0;
    if (!head.trimmed().isEmpty()) {
        const QHeaderView* h = horizontalHeader();
        int text = 0;
        // A header may have several lines; the widest one counts.
        for (const QString& line : head.split(u'\n')) text = qMax(text, h->fontMetrics().horizontalAdvance(line));
        need = text + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 2;
    }
    if (const int values = c < valueRoom_.size() ? valueRoom_[c] : 0; values > 0) {
        // the item's text margins, and the grid line each cell gives up on its right
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
        need = qMax(need, values + margin);
    }
    // Example at 96 dpi: 960 twips are 64 pixels; a header text of 70 with a header margin of 4
    // needs 70 + 8 + 2 = 80, so 80 is shown. The width stored in the grid stays 960.
    return qMax(set, need);
}

void FlexView::onWidths()
{
    if (syncing_) return;
    // The size test catches a changed number of columns even when no text was marked stale.
    if (valuesStale_ || valueRoom_.size() != grid_->cols()) measureValues();
    const int n = grid_->cols();
    QVector<int> widths(n);
    for (int c = 0; c < n; ++c) widths[c] = shownWidth(c);
    // Most columns share one width: make it the header's default, which sets them all in one pass,
    // and resize only the others (resizing sections one by one costs time per section).
    QHash<int, int> counts;
    int common = twipsToPx(grid_->defaultColWidth()), best = 0;
    for (int c = 0; c < n; ++c) {
        const int k = ++counts[widths[c]];
        if (k > best) {
            best = k;
            common = widths[c];
        }
    }
    QHeaderView* h = horizontalHeader();
    // Blocking keeps sectionResized from writing the widened widths back into the grid over the
    // ones set there. The table hears nothing of the new sizes either, hence the explicit
    // updateGeometries and update below.
    const bool blocked = h->blockSignals(true);
    // The default has to be set before the loop, because it overwrites every section. For widths
    // 64, 64 and 120 it becomes 64 and only the third is resized.
    if (h->defaultSectionSize() != common) h->setDefaultSectionSize(common);
    for (int c = 0; c < n; ++c)
        if (h->sectionSize(c) != widths[c]) h->resizeSection(c, widths[c]);
    h->blockSignals(blocked);
    applyRowHeights();
    updateGeometries();
    viewport()->update();
    // Comes last, as the overlay copies the column widths just set.
    updateFrozen();
}

// Rows given a height of their own; the others keep the view's height for the font.
void FlexView::applyRowHeights()
{
    const int fixed = grid_->fixedRows();
    // Goes as far as the longer of the last span and the present one, so rows that lost their own
    // height return to the default. If 10 rows were covered before and 3 are now, 10 are visited
    // and 3 remembered.
    const int rows = qMin(model_->rowCount(), qMax(heightsShown_, grid_->rowHeightsSpan() - fixed));
    heightsShown_ = qMax(0, grid_->rowHeightsSpan() - fixed);
    for (QTableView* v : {static_cast<QTableView*>(this), frozen_}) {
        QHeaderView* vh = v->verticalHeader();
        const bool blocked = vh->blockSignals(true);
        for (int r = 0; r < rows; ++r) {
            const int set = grid_->rowHeightOf(r + fixed);
            // A height of -1 means the default for the font; 0 gives a section of no height, which
            // the minimum size of 0 set in the constructor allows.
            const int want = set < 0 ? vh->defaultSectionSize() : twipsToPx(set);
            if (vh->sectionSize(r) != want) vh->resizeSection(r, want);
        }
        vh->blockSignals(blocked);
    }
}

void FlexView::updateFrozen()
{
    const int fc = qMin(grid_->fixedCols(), grid_->cols());
    if (fc <= 0) {
        frozen_->hide();
        return;
    }
    for (int c = 0; c < fc; ++c) frozen_->setColumnWidth(c, columnWidth(c));
    frozen_->show();
    syncGeometry();
}

void FlexView::syncGeometry()
{
    int w = 0;
    for (int c = 0; c < grid_->fixedCols() && c < grid_->cols(); ++c) w += columnWidth(c);
    // The overlay spans header and viewport together, because it shows its own header above the
    // fixed columns.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), w,
                         viewport()->height() + horizontalHeader()->height());
    grid_->setGeometryTwips(pxToTwips(y()), pxToTwips(width()), pxToTwips(height()));
    const int rh = verticalHeader()->defaultSectionSize();
    // Counts whole rows at the default height, without regard to rows with their own: 310 pixels
    // at 20 per row give 15.
    grid_->setVisibleRows(rh > 0 ? viewport()->height() / rh : 0);
}

void FlexView::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    syncGeometry();
}

void FlexView::moveEvent(QMoveEvent* e)
{
    QTableView::moveEvent(e);
    syncGeometry();
}

void FlexView::updateGeometries()
{
    QTableView::updateGeometries();
    syncGeometry();
}

void FlexView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The base call comes before this test because the contents must move in any case. When
    // onScroll moved the bar, the top row came from the grid and is not written back.
    if (syncing_) return;
    syncing_ = true;
    grid_->setTopRow(gridRow(verticalScrollBar()->value()));
    syncing_ = false;
}

QModelIndex FlexView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Keep the cursor out from under the frozen columns when moving left
    if (action == MoveLeft && current.column() > 0 && visualRect(current).topLeft().x() < frozen_->width()) {
        // A cell at x = 30 under an overlay 80 wide moves the bar back by 50, which puts its left
        // edge at 80. This works because horizontal scrolling is by pixel.
        const int newValue = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozen_->width();
        horizontalScrollBar()->setValue(newValue);
    }
    return current;
}

void FlexView::keyPressEvent(QKeyEvent* e)
{
    // Copying is the window's business (its own selection format), not the view's.
    if (e->matches(QKeySequence::Copy)) {
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

void FlexView::onScroll()
{
    if (syncing_) return;
    syncing_ = true;
    verticalScrollBar()->setValue(viewRow(grid_->topRow()));
    syncing_ = false;
}

void FlexView::onCursor()
{
    if (syncing_) return;
    const int r = viewRow(grid_->row());
    // A current cell with no place in the model, such as one in a fixed row, leaves the table's
    // selection as it is.
    if (r < 0 || grid_->col() < 0 || r >= model_->rowCount() || grid_->col() >= model_->columnCount()) return;
    syncing_ = true;
    const QModelIndex cur = model_->index(r, grid_->col());
    const int rs = qMax(0, viewRow(grid_->rowSel()));
    const QModelIndex corner = model_->index(qMin(rs, model_->rowCount() - 1), grid_->colSel());
    // The current cell is moved without touching the selection, then the whole rectangle is
    // selected at once. QItemSelection puts the corners in order, so the second one may lie above
    // or left of the first.
    selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(cur, corner), QItemSelectionModel::ClearAndSelect);
    mirrorToFrozen();
    syncing_ = false;
}

// Call only with syncing_ held, as onCursor and fromView do. Otherwise fromFrozen would answer and
// replace the main selection with the part cut down to the fixed columns.
void FlexView::mirrorToFrozen()
{
    const int fc = frozenModel_->columnCount();
    QItemSelection sel;
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        if (r.left() >= fc) continue;
        // With 1 fixed column, a selection over columns 0..4 appears in the overlay as column 0
        // alone.
        sel.select(frozenModel_->index(r.top(), r.left()), frozenModel_->index(r.bottom(), qMin(r.right(), fc - 1)));
    }
    frozen_->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    const QModelIndex cur = selectionModel()->currentIndex();
    if (cur.isValid() && cur.column() < fc)
        frozen_->selectionModel()->setCurrentIndex(frozenModel_->index(cur.row(), cur.column()), QItemSelectionModel::NoUpdate);
}

void FlexView::fromFrozen()
{
    if (syncing_) return;
    const QModelIndex cur = frozen_->selectionModel()->currentIndex();
    if (!cur.isValid()) return;
    // Held over both changes, so that fromView does not pass on a state where the current cell is
    // new and the selection still old.
    syncing_ = true;
    QItemSelection sel;
    for (const QItemSelectionRange& r : frozen_->selectionModel()->selection())
        sel.select(model_->index(r.top(), r.left()), model_->index(r.bottom(), r.right()));
    selectionModel()->setCurrentIndex(model_->index(cur.row(), cur.column()), QItemSelectionModel::NoUpdate);
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
    // Runs after the flag is released, since it would return at once otherwise; it hands the
    // finished selection to the grid.
    fromView();
}

void FlexView::fromView()
{
    if (syncing_) return;
    const QModelIndex cur = selectionModel()->currentIndex();
    if (!cur.isValid()) return;
    // If no range contains the current cell, the grid's selection is that one cell.
    int rowSel = cur.row(), colSel = cur.column();
    const QItemSelection sel = selectionModel()->selection();
    for (const QItemSelectionRange& range : sel) {
        if (!range.contains(cur)) continue;
        // The grid wants the corner opposite the current cell. With the current row at 5, a range
        // 5..8 gives 8 and a range 2..5 gives 2; columns work the same way.
        rowSel = range.top() == cur.row() ? range.bottom() : range.top();
        colSel = range.left() == cur.column() ? range.right() : range.left();
        break;
    }
    syncing_ = true;
    // Sets anchor and corner together, because setRow or setCol would collapse the selection to
    // one cell.
    grid_->setSelection(gridRow(cur.row()), cur.column(), gridRow(rowSel), colSel);
    mirrorToFrozen();
    syncing_ = false;
}

} // namespace grid
