#include "grid/FormWidgets.h"

#include <QWidget>

#include <gtest/gtest.h>

// A control that grows pushes what stands to its right on its row, keeping the gap it had (up to 6 px);
// what it did not reach, what stands on another row and what lay under it from the start stay put.
TEST(FormWidgets, WidenedControlsPushTheirRowAlong)
{
    QWidget p;
    const auto child = [&p](int x, int y, int w, int h) {
        auto* c = new QWidget(&p);
        c->setGeometry(x, y, w, h);
        return c;
    };
    QWidget* a = child(0, 10, 50, 20);      // grows to 90
    QWidget* b = child(53, 12, 60, 18);     // 3 px after a: pushed to 93, then grows to 80
    QWidget* c = child(120, 10, 40, 20);    // 7 px after b: pushed on, keeping 6 px
    QWidget* far = child(400, 10, 40, 20);  // out of reach
    QWidget* below = child(60, 40, 40, 20); // another row
    QWidget* under = child(30, 10, 40, 20); // lay under a from the start
    grid::form::widenInRows({{a, 90}, {b, 80}, {far, 10}});
    EXPECT_EQ(a->geometry(), QRect(0, 10, 90, 20));
    EXPECT_EQ(b->geometry(), QRect(93, 12, 80, 18));
    EXPECT_EQ(c->geometry(), QRect(179, 10, 40, 20));
    EXPECT_EQ(far->geometry(), QRect(400, 10, 40, 20));
    EXPECT_EQ(below->geometry(), QRect(60, 40, 40, 20));
    EXPECT_EQ(under->geometry(), QRect(30, 10, 40, 20));
}
