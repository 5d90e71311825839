// The cells of the shapes the drawing tools make on a pattern: lines, boxes,
// ellipses, a flood fill's region and their mirror images. Plain geometry on
// cell coordinates; what the tools store is theirs.
#pragma once

#include <vector>

#include "project/project.h"

namespace cell_shapes {

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

// Every cell of the line from a to b (Bresenham), both ends included.
void line(Cell a, Cell b, std::vector<Cell>& cells);
// The end nearest `b` that keeps the line from `a` horizontal, vertical or at 45 degrees.
Cell constrainedEnd(Cell a, Cell b);
// The outline or the whole of the box with corners a and b (any two opposite ones).
void rectangle(Cell a, Cell b, bool filled, std::vector<Cell>& cells);
// The ellipse inscribed in the box with corners a and b, outline or filled.
void ellipse(Cell a, Cell b, bool filled, std::vector<Cell>& cells);
// The 4-connected region of pixels equal to the one at `start` inside the
// pattern's top-left `side` x `side` pixels (none when `start` lies outside).
void floodRegion(const SpritePattern& pattern, int side, Cell start, std::vector<Cell>& cells);

// Adds the mirror images of `cells` across the vertical axis (left-right)
// and/or the horizontal axis (top-bottom) through the middle of a box
// `width` x `height` cells, without repeating a cell.
void addMirrors(std::vector<Cell>& cells, bool vertical, bool horizontal, int width, int height);

bool inside(Cell cell, int width, int height);

}  // namespace cell_shapes
