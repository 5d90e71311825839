// The sprite editor window: pattern canvas, bank, transforms, line colours,
// Sprite GFX with their layers and the preview. Each panel lives in its own
// source pair; this file holds the editor's state and its layout.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <imgui.h>

#include "app/pending_action.h"
#include "app/tool_base.h"
#include "project/project.h"
#include "tools/sprite_editor/core/pixel_stack.h"

class ToolSpriteEditor : public ToolBase {
public:
    ToolSpriteEditor();
    ~ToolSpriteEditor() override;

    void init() override;
    void update() override;
    void draw() override;

    void refreshLineRgba();
    void ensureSixtyFourPatterns();
    void clampCurrentPalette();
    // Keeps the current Sprite GFX, layer and pattern inside their lists, which
    // a partial load or a deletion can shorten.
    void clampSelection();

    // Panels, each drawn where the layout places it.
    void drawCanvas(ImVec2& hovered);
    void drawPaintColour();
    void drawClipboard();
    void drawFlipInvert();
    void drawDisplace();
    void drawLineOrTable();
    void drawPatternsBank();
    void drawOrColoursTable();
    void drawSpriteGfxColumn();
    void drawSpriteGfxPreview();
    void renderPreview();
    void drawLayerTable();
    void drawLayerMoves();
    void finishGfxDeletion();
    void paletteSelector();

    bool hasPaintablePalette() const { return project->palettes.size() >= 2; }

    Project* project = nullptr;
    uint32_t spriteGridTexture = 0;
    int32_t spriteGridWidth = 0, spriteGridHeight = 0, spriteGridChannels = 0;
    float gridOpacity = 1.0f;
    uint32_t patternGridTexture = 0;
    int32_t patternGridWidth = 0, patternGridHeight = 0, patternGridChannels = 0;
    int32_t currentPalette = 1;
    uint32_t paintColour = 0;
    int32_t paintColourIndex = 0;
    bool orDraw = false;
    bool showLayerCursor = false;
    std::vector<SpritePattern>* patterns = nullptr;
    int32_t currentPattern = 0;
    int32_t hoverX = -1, hoverY = -1;
    int32_t exchangeSource = -1;
    SpritePattern exchangeTemp{};
    uint32_t bankHighlightColour = IM_COL32(255, 255, 0, 127);
    std::vector<SpriteGfx>* spriteGfxList = nullptr;
    int32_t currentGfx = 0;
    int32_t currentLayer = 0;
    uint32_t layerHighlightColour = IM_COL32(63, 63, 255, 127);
    ImVec2 canvasOrigin{0, 0};
    std::array<int32_t, 256> scratchPixels{};
    std::array<int32_t, 16> scratchColourIndex{};
    std::array<bool, 16> scratchOrBits{};
    SpritePattern clipboard{};
    bool showOrTable = false;
    bool orderByLuminosity = false;
    bool drawOnlyPattern = false;
    std::vector<PixelStack> pixelStacks;  // cell (X, Y) at X * 256 + Y
    uint32_t previewBackground = IM_COL32(255, 0, 255, 255);
    int32_t previewZoom = 4;
    float previewOffsetX = 0.0f, previewOffsetY = 0.0f;
    bool deleteGfxPending = false;
    PendingAction pendingAction = PendingAction::None;
    bool showPattern = true;
    std::vector<PaletteEntry> selectorEntries;  // the palette selector's drawing copy

private:
    void drawDesignColumn();
    void drawPatternEditorTable();
    void drawProjectButtons();
};
