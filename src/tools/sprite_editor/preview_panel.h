// Column 4 of the sprite editor: the current Sprite GFX composed as the chip
// shows it, with zoom, offsets, "OR Draw", "V9938 Exact", the layer cursor,
// the background, the sprite-line warnings and "Run on MSX2".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <imgui.h>

#include "editor/composed_view.h"
#include "editor/gfx_pictures.h"
#include "editor/gfx_painter.h"
#include "msx/composition_mode.h"
#include "emulator/live_link.h"
#include "editor/preview_views.h"
#include "msx/sprite_line_warnings.h"
#include "tools/sprite_editor/editor_panel.h"

class ToolBase;

class PreviewPanel : public EditorPanel {
public:
    // `messages` shows the "Error" popup of "Run on MSX2", which shows the
    // Sprite GFX on `emulator`.
    PreviewPanel(Document& document, EditorState& state, ToolBase& messages, openmsx_link::Link& emulator);

    // The view as a new or opened project starts it.
    void reset();
    // Sprite GFX `gfx` was deleted: its view goes, the later ones keep theirs.
    void forgetGfx(int gfx);
    void draw();
    // Puts the current layer in the middle of the view at the current zoom.
    void centreOnLayer();
    // Packed display colour of colour code `code` in the current palette
    // (black for a code it does not hold or when no palette is chosen).
    uint32_t codeRgba(int code) const;
    // The code the last composition shows under pixel (x, y) of `layer`, -1
    // where nothing is shown.
    int underlayCode(const SpriteLayer& layer, int x, int y) const;
    CompositionMode mode() const { return compositionMode(exact, orDraw); }
    // The side of one sprite pixel on the screen.
    float pixelSide() const;

    uint32_t background = IM_COL32(255, 0, 255, 255);
    int32_t zoom = 4;
    float offsetX = 0.0f, offsetY = 0.0f;
    bool orDraw = false;
    bool exact = false;  // the view's, not the project's: off at start and never stored
    bool showLayerCursor = false;
    // The current Sprite GFX in the last frame.
    const ComposedGfx& composed() const { return current.composition(); }
    SpriteLineWarningCache warnings;  // of the current Sprite GFX in the last frame
    // Paint mode: the canvas's tools draw on the composed picture in colours.
    bool paint = false;
    PaintTool paintTool = PaintTool::Pencil;  // the canvas's tool, set every frame
    bool paintFilled = false;
    const GfxPainter& painter() const { return gfxPainter; }
    openmsx_link::Link& emulator;

private:
    void drawTitle();
    std::string titleText;
    PreviewViews views;
    int viewedGfx = -1;  // the Sprite GFX whose offsets offsetX and offsetY are
    // On a change of the current Sprite GFX: the offsets of the one shown are
    // kept and those of the new one restored; one never shown starts centred.
    void followCurrentGfx();
    ComposedView current;
    GfxPictures playedPictures;  // the playing animation's frames that are not the current Sprite GFX
    ComposedView onion;
    // Composes Sprite GFX `index` in the current mode; nothing where there is none.
    void composeGfxAt(int32_t index, ComposedView& out) const;
    // Composes the current Sprite GFX in the current mode and lists its warnings.
    void composeCurrentGfx();
    // The runs of the Sprite GFX the preview shows in the cells in view.
    const std::vector<ColourRun>& shownRuns();
    void render();
    void drawRuns(ImVec2 origin, const std::vector<ColourRun>& runs);
    CellWindow cellsInView() const { return visibleCells(offsetX, offsetY, zoom, float(spriteGeometry.spaceSide)); }
    // The onion skin's Sprite GFX, faint, under the one shown.
    void renderOnionSkin(ImVec2 origin);
    void drawLayerCursor(ImVec2 origin);
    void drawAnchor(ImVec2 origin);
    void placeAnchor(ImVec2 origin);
    void drawZoomButtons();
    void drawOffsets();
    void drawMoveCross();
    void drawBackgroundColour();
    void drawWarningMarks(ImVec2 origin) const;
    void drawWarningList();
    // The listed warnings' wrapped sizes, measured for `texts` at a wrap width
    // and font size: lines out of the list's view take their room unmeasured.
    struct WarningSizes {
        std::vector<std::string> texts;
        std::vector<ImVec2> sizes;
        float wrapWidth = -1.0f, fontSize = -1.0f;
    } warningSizes;
    const std::vector<ImVec2>& listedWarningSizes(size_t listed, float wrapWidth);
    void runOnMsx2();
    const Palette& currentPalette() const;

    // Paint mode's toggle (and its key P), the gesture over the view and its preview.
    void drawPaintToggle();
    void runPaintKey();
    void runPaint(ImVec2 origin);
    void drawPaintRefusal() const;
    GfxPainter gfxPainter;
    std::vector<uint8_t> paintMask;  // the gesture's pixels, X * 256 + Y, kept from frame to frame

    ToolBase& messages;
};
