#pragma once

#include <vector>

#include "project/project.h"

// The three palettes a new project starts with, in order.
const std::vector<Palette>& presetPalettes();

// The palette "Add Palette" appends to a list of `paletteCount` palettes
// (the placeholder counted): "NONAME" + that count, 16 mid greys.
Palette addedPalette(size_t paletteCount);

// Erases palette `index` when it names a listed palette (1 to size - 1);
// the placeholder and indices past the end erase nothing. True when erased.
bool erasePalette(std::vector<Palette>& palettes, int index);
