// Column 4 of the sprite editor: the current Sprite GFX composed as the chip
// shows it, with zoom, offsets, "OR Draw", the layer cursor and the background.
#pragma once

#include <cstdint>
#include <vector>

#include <imgui.h>

#include "tools/sprite_editor/core/composed_view.h"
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
    // Cell (X, Y) at X * 256 + Y, of the Sprite GFX last shown.
    const std::vector<PixelStack>& pixelStacks() const { return shown.stacks(); }
    // How many times the shown Sprite GFX was composed.
    uint64_t compositions() const { return shown.compositions(); }

private:
    const Palette& shownPalette() const;
    void render();
    void drawRuns(ImVec2 origin, const std::vector<ColourRun>& runs);
    // The onion skin's Sprite GFX, faint, under the one shown.
    void renderOnionSkin(ImVec2 origin);
    void drawLayerCursor(ImVec2 origin);
    void drawZoomButtons();
    void drawOffsets();
    void drawMoveCross();
    void drawBackgroundColour();

    ComposedView shown;
    ComposedView onion;
};
