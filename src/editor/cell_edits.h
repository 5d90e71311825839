// What the drawing tools share: storing a set of cells on the current pattern
// (with the mirror images the editor asks for) and showing them as a preview.
#pragma once

#include <string_view>
#include <vector>

#include "editor/cell_shapes.h"
#include "editor/drawing_tool.h"

namespace cell_edits {

// The colour a preview shows cells being cleared in.
inline constexpr uint32_t clearPreviewRgba = 0xFF282828u;  // IM_COL32(40, 40, 40, 255)

// Adds the mirror images the state asks for, across the axes of a pattern of
// `side` cells; cells outside the pattern are dropped.
void withMirrors(const EditorState& state, int side, std::vector<cell_shapes::Cell>& cells);

// Sets (in the paint colour where the line takes it, paintsLineColour) or clears
// `cells` of the current pattern in one edit named `step`; a set without a
// paint colour does nothing. Returns whether the pattern changed.
bool store(DrawingContext& context, std::string_view step, const std::vector<cell_shapes::Cell>& cells, bool set);

// The preview of `cells` being set or cleared, into `shown` (cleared first).
void preview(const DrawingContext& context, const std::vector<cell_shapes::Cell>& cells, bool set,
             std::vector<PreviewCell>& shown);

// The red frame of the hovered cell, for a tool between gestures.
void hoverFrame(const DrawingContext& context, int x, int y, std::vector<PreviewCell>& shown);

}  // namespace cell_edits
