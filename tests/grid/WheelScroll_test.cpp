/*
 * Sends wheel events straight to the viewport of a hooked FlexView and compares the grid's top row
 * before and after. Hooked builds a view of 100 rows by 3 columns and registers it with
 * MOD_WheelScroll, and its destructor takes it out again, so each test starts at top row 1. The
 * sign of the vertical delta gives the direction, and its size is not counted.
 */
#include "grid/FlexView.h"
#include "grid/MOD_WheelScroll.h"

#include <QApplication>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

void wheel(grid::FlexView& v, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(v.viewport(), &e);
}

struct Hooked {
    grid::FlexView v;
    Hooked()
    {
        v.resize(400, 200);
        v.grid()->setRows(100);
        v.grid()->setCols(3);
        MOD_WheelScroll::s_HookWheel(&v, 1);
    }
    ~Hooked() { MOD_WheelScroll::s_UnhookWheel(&v); }
    int top() const { return v.grid()->topRow(); }
};

} // namespace

TEST(WheelScroll, OneRowPerWheelEventWhateverItsSize)
{
    Hooked h;
    // A zero delta without a scroll phase counts as a turn towards the user, so the top row runs
    // 2, 3, 4, 5, 4, 3.
    const struct { int delta; Qt::KeyboardModifiers mods; int move; } steps[] = {
        {-120, Qt::NoModifier, 1}, {-120, Qt::ControlModifier, 1}, {-15, Qt::ShiftModifier, 1},
        {0, Qt::NoModifier, 1}, {120, Qt::NoModifier, -1}, {480, Qt::NoModifier, -1}};
    for (const auto& s : steps) {
        const int before = h.top();
        wheel(h.v, s.delta, s.mods);
        EXPECT_EQ(h.top(), before + s.move) << s.delta;
    }
}

TEST(WheelScroll, SidewaysWheelAndGestureMarksLeaveTheRows)
{
    Hooked h;
    const struct { QPoint delta; Qt::ScrollPhase phase; } events[] = {
        {{-120, 0}, Qt::NoScrollPhase}, {{120, 0}, Qt::NoScrollPhase}, {{0, 0}, Qt::ScrollBegin}, {{0, 0}, Qt::ScrollEnd}};
    for (const auto& ev : events) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), ev.delta, Qt::NoButton, Qt::NoModifier, ev.phase, false);
        QApplication::sendEvent(h.v.viewport(), &e);
        EXPECT_EQ(h.top(), 1) << ev.delta.x() << " " << int(ev.phase);
    }
}

TEST(WheelScroll, AtTheFirstRowsTurningAwayChangesNothing)
{
    Hooked h;
    EXPECT_EQ(h.top(), 1);
    wheel(h.v, 120);
    EXPECT_EQ(h.top(), 1);
}

TEST(WheelScroll, EachGridScrollsAloneAndUnhookGivesItsWheelBack)
{
    // Counts are compared with this starting value, so views hooked elsewhere do not matter.
    const int before = MOD_WheelScroll::hookedCount();
    // On the heap, so that it can be unhooked while b stays hooked.
    auto* a = new Hooked;
    Hooked b;
    EXPECT_EQ(MOD_WheelScroll::hookedCount(), before + 2);
    wheel(a->v, -120);
    EXPECT_EQ(a->top(), 2);
    EXPECT_EQ(b.top(), 1);
    delete a;
    EXPECT_EQ(MOD_WheelScroll::hookedCount(), before + 1);
    wheel(b.v, -120);
    EXPECT_EQ(b.top(), 2);
}
