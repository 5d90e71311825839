// The patterns bank: the bank's patterns (64) as a map of miniatures, 16 a row. The left
// button selects a pattern (and gives it to the current layer), the right
// button marks one and exchanges it with the next one right-clicked.
#pragma once

#include <cstdint>

#include <imgui.h>

#include "editor/pattern_runs_cache.h"
#include "tools/sprite_editor/editor_panel.h"
#include "tools/sprite_editor/texture_loader.h"

class PatternsBank : public EditorPanel {
public:
    PatternsBank(Document& document, EditorState& state, const GridTexture& grid);

    void draw();

    int32_t exchangeSource = -1;  // the marked pattern, -1 for none
    uint32_t highlightColour = IM_COL32(255, 255, 0, 127);

private:
    void drawMiniatures(ImVec2 origin, int shown);
    void clickCell(int k);

    const GridTexture& grid;
    SpritePattern exchangeTemp{};
    PatternRunsCache runs;
};
