#pragma once

namespace grid { class FlexGrid; class FlexView; }

// Wheel scrolling of grids by whole rows: one wheel event moves the top row by the hooked step,
// whatever its size and the keys held. Works during a run's wait, as it is an event filter.
namespace MOD_WheelScroll {

void s_HookWheel(grid::FlexView* grid, int nDistance);
void s_UnhookWheel(grid::FlexView* grid);
// TopRow := TopRow + delta; a value the grid refuses leaves it where it was.
void s_ScrollGrid(int delta, grid::FlexGrid* grid);
// Number of hooked grids (tests)
int hookedCount();

} // namespace MOD_WheelScroll
