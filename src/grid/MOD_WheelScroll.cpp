/*
 * Turns wheel events over hooked grid views into steps of whole rows. Hooking lists a view with
 * its step and puts one shared event filter on its viewport and its frozen overlay's; the filter
 * finds the view by the viewport and moves the grid's top row. A view destroyed while hooked
 * leaves a null entry, skipped until the next unhook drops it.
 */
#include "grid/MOD_WheelScroll.h"
#include "grid/FlexView.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWheelEvent>

namespace MOD_WheelScroll {
namespace {

struct cls_SubClasData {
    QPointer<grid::FlexView> objGrid;
    int nDistance = 1;
};

class WheelFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

QList<cls_SubClasData>& colWheelGrids()
{
    static QList<cls_SubClasData> list;
    return list;
}

WheelFilter& filter()
{
    static WheelFilter f;
    return f;
}

bool WheelFilter::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::Wheel) return false;
    for (const cls_SubClasData& d : colWheelGrids()) {
        grid::FlexView* v = d.objGrid;
        if (!v) continue;
        if (watched != v->viewport() && watched != v->frozenView()->viewport()) continue;
        const auto* w = static_cast<QWheelEvent*>(e);
        // A sideways wheel, and the start and end marks of a touchpad gesture, are no wheel turns.
        const QPoint a = w->angleDelta();
        if (a.y() == 0 && (a.x() != 0 || w->phase() == Qt::ScrollBegin || w->phase() == Qt::ScrollEnd))
            return false;
        const int delta = a.y();
        // Only the sign of the turn counts: with nDistance 3, +120 and +240 both move top row 10
        // to 7.
        s_ScrollGrid(delta > 0 ? -d.nDistance : d.nDistance, v->grid());
        // Consumed even if the top row stayed put, so the view's own scrolling never adds to the
        // step.
        return true;
    }
    return false;
}

} // namespace

void s_HookWheel(grid::FlexView* grid, int nDistance)
{
    if (!grid) return;
    colWheelGrids().append({grid, nDistance});
    grid->viewport()->installEventFilter(&filter());
    grid->frozenView()->viewport()->installEventFilter(&filter());
}

void s_UnhookWheel(grid::FlexView* grid)
{
    auto& list = colWheelGrids();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].objGrid != grid) continue;
        if (grid) {
            grid->viewport()->removeEventFilter(&filter());
            grid->frozenView()->viewport()->removeEventFilter(&filter());
        }
        list.removeAt(i);
        break;
    }
    // Entries of grids destroyed without an unhook
    list.removeIf([](const cls_SubClasData& d) { return d.objGrid.isNull(); });
}

void s_ScrollGrid(int delta, grid::FlexGrid* grid)
{
    if (!grid) return;
    // 64 bits keep the sum from overflowing; a target outside the rows is dropped, not clamped.
    const qint64 t = qint64(grid->topRow()) + delta;
    if (t < 0 || t >= grid->rows()) return;
    grid->setTopRow(int(t));
}

int hookedCount()
{
    int n = 0;
    for (const auto& d : colWheelGrids())
        if (d.objGrid) ++n;
    return n;
}

} // namespace MOD_WheelScroll
