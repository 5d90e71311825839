// Column 4 of the sprite editor: the current Sprite GFX composed as the chip
// shows it, with zoom, offsets, "OR Draw", the layer cursor and the background.
#pragma once

#include <cstdint>
#include <vector>

#include <imgui.h>

#include "tools/sprite_editor/core/pixel_stack.h"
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
    void render();
    // The onion skin's Sprite GFX, faint, under the one shown.
    void renderOnionSkin(ImVec2 origin);
    std::vector<PixelStack> onionStacks;
    std::vector<int32_t> onionFilled;
    void drawLayerCursor(ImVec2 origin);
    void drawZoomButtons();
    void drawOffsets();
    void drawMoveCross();
    void drawBackgroundColour();
};
