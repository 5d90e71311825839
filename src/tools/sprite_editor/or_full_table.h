// The full OR table: a header row and a header column of the 16 colour codes
// around 256 swatches, the one at (row, column) showing row | column. It is
// drawn as ImGui's table with outer and horizontal borders and fixed-fit
// columns drew it, cell for cell, but laid out by hand as one item: no table
// and no widget per cell, for a window shown every frame.
#pragma once

class SwatchGrid;

namespace or_full_table {

// Draws the table at the cursor with the swatches of `grid`, prepared this
// frame, each recorded under `probeKey`#(row * 16 + column); the code
// clicked, or -1.
int draw(SwatchGrid& grid, const char* probeKey);

}  // namespace or_full_table
