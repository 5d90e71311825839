// The program's icon: two overlapping 16x16 sprite layers whose overlap shows
// their OR colour, as the editor previews it. tools/make_icons writes it at
// the desktop's icon sizes (listed in packaging/CMakeLists.txt); the window
// uses it too.
#pragma once

#include "app/core/grid_images.h"

// The icon at `size` x `size` pixels (size >= 16), each of its 16x16 cells
// scaled by nearest neighbour.
RgbaImage drawAppIcon(int size);
