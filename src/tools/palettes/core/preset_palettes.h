#pragma once

#include <vector>

#include "project/project.h"

// The three palettes a new project starts with, in order.
const std::vector<Palette>& presetPalettes();
