#pragma once

#include <QList>
#include <QSize>

// Tests of how a window lies on screens of the sizes users have.
namespace test {

// The offscreen screen this run of the test program was started with for one test (runOnScreens), or an
// empty size in the test's own run.
QSize givenScreen();
// Runs the current test again once for each size, each time in a new run of this test program whose one
// offscreen screen has that size and frames no window (a test sets the frame its windows count with);
// a run that fails fails this test, its output above.
void runOnScreens(const QList<QSize>& sizes);

} // namespace test
