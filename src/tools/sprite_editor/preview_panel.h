// Column 4 of the sprite editor: the current Sprite GFX composed as the chip
// shows it, with zoom, offsets, "OR Draw", the layer cursor and the background.
#pragma once

#include <cstdint>
#include <vector>

#include <imgui.h>

#include "tools/sprite_editor/core/pixel_stack.h"
#include "tools/sprite_editor/core/preview_runs.h"
#include "project/project.h"
#include "tools/sprite_editor/editor_panel.h"

class PreviewPanel : public EditorPanel {
public:
    PreviewPanel(Document& document, EditorState& state);

    // The view as a new or opened project starts it.
    void reset();
    void draw();
    // Puts the current layer in the middle of the view at the current zoom.
    void centreOnLayer();
    // Packed display colour of one stack through the current palette, with
    // "OR Draw" as set (black for an empty stack or when no palette is chosen).
    uint32_t composePixel(const PixelStack& stack) const;

    uint32_t background = IM_COL32(255, 0, 255, 255);
    int32_t zoom = 4;
    float offsetX = 0.0f, offsetY = 0.0f;
    bool orDraw = false;
    bool showLayerCursor = false;
    std::vector<PixelStack> pixelStacks;  // cell (X, Y) at X * 256 + Y, of the last composition
    std::vector<int32_t> filledStacks;    // the cells of pixelStacks that hold entries

private:
    // Fills the stacks from the current Sprite GFX, when it or the patterns changed.
    void compose();
    const std::vector<ColourRun>& runsInView();
    void render();
    void drawLayerCursor(ImVec2 origin);
    void drawZoomButtons();
    void drawOffsets();
    void drawMoveCross();
    void drawBackgroundColour();

    bool composed = false;  // the stacks hold composedLayers of composedPatterns
    std::vector<SpriteLayer> composedLayers;
    std::vector<SpritePattern> composedPatterns;
    uint64_t compositions = 0;  // how many times the stacks were composed

    // What the runs in view were built from.
    struct RunsKey {
        uint64_t composition = 0;
        CellWindow view;
        bool orDraw = false;
        bool paletteChosen = false;
        std::vector<PaletteEntry> palette;
        bool operator==(const RunsKey&) const = default;
    };
    PreviewRuns viewRuns;
    RunsKey runsKey;
    bool runsBuilt = false;
};
