// The sprite editor window: pattern canvas, bank, transforms, line colours,
// Sprite GFX with their layers and the preview. Each panel is a class of its
// own in its own source pair; this one holds the selections they share, the
// grid images, and the layout.
#pragma once

#include <cstdint>

#include "app/core/commands.h"
#include "app/tool_base.h"
#include "document/document.h"
#include "tools/sprite_editor/palette_selector.h"
#include "tools/sprite_editor/clipboard_panel.h"
#include "editor/editor_state.h"
#include "tools/sprite_editor/import_image_window.h"
#include "tools/sprite_editor/layer_moves.h"
#include "tools/sprite_editor/layer_table.h"
#include "tools/sprite_editor/line_or_table.h"
#include "tools/sprite_editor/or_colours_table.h"
#include "tools/sprite_editor/pattern_canvas.h"
#include "tools/sprite_editor/pattern_transforms_panel.h"
#include "tools/sprite_editor/patterns_bank.h"
#include "tools/sprite_editor/preview_panel.h"
#include "tools/sprite_editor/sprite_gfx_panel.h"
#include "tools/sprite_editor/texture_loader.h"

class ToolSpriteEditor : public ToolBase {
public:
    // "Run on MSX2" shows the Sprite GFX on `emulator`.
    ToolSpriteEditor(Document& document, openmsx_link::Link& emulator);

    void init() override;
    // Follows an undo or redo to what it changed, then keeps every selection in range.
    void update() override;
    void drawWindows() override;

    Document& document;
    EditorState state;
    CommandId pendingAction = CommandId::None;
    // The text beside the patterns bank.
    static const char* const bankHint;

private:
    // Declared before the panels, which keep references to them.
    GridTexture spriteGrid;
    GridTexture patternGrid;
    uint64_t seenHistoryMoves = 0;

public:
    PreviewPanel preview;
    PatternCanvas canvas;
    LineOrTable lineOrTable;
    PatternTransforms transforms;
    ClipboardPanel clipboard;
    PatternsBank bank;
    OrColoursTable orColours;
    PaletteSelector paletteSelector;
    LayerTable layerTable;
    LayerMoves layerMoves;
    SpriteGfxList gfxList;
    ImportImageWindow importWindow;

protected:
    void drawContent() override;
    void afterWindow() override;
    void drawSideWindows() override;
    void drawModalWindows() override;

private:
    void drawDesignColumn();
    void drawPatternEditorTable();
    void drawProjectButtons();

    static const ImVec2 orColoursFirstPosition;
    // The widths the tables' columns took when last drawn.
    float fitWidth = 0.0f;
    float patternTableWidth = 0.0f;
};
