// Colours drawn on top of palette colours.
#pragma once

#include <imgui.h>

// The same hue and saturation with the opposite value, opaque: light text on a
// dark colour, dark text on a light one.
ImU32 contrastColour(ImU32 colour);
