// The selections the sprite editor's panels share: current palette, pattern,
// Sprite GFX and layer, the paint colour and the canvas cell under the mouse.
// The colours lines are drawn in come from here too: they follow the current
// palette and are no part of the stored patterns.
#pragma once

#include <cstdint>

#include "document/history.h"
#include "editor/pattern_selection.h"
#include "project/project.h"

struct EditorState {
    int32_t currentPalette = 1;  // 1 .. palettes - 1; palette 0 is the placeholder
    int32_t currentPattern = 0;
    int32_t currentGfx = 0;
    int32_t currentLayer = 0;
    int32_t paintColourIndex = 0;
    uint32_t paintColour = 0;      // display colour of paintColourIndex; 0 paints nothing
    bool drawOnlyPattern = false;  // set pixels without giving the line the paint colour
    int32_t hoverX = -1, hoverY = -1;  // canvas cell under the mouse, -1 when none
    // Set by the animation player while an animation plays, or is stepped
    // in its window while that window has the focus: the Sprite GFX the
    // preview shows instead of the current one, and the one it shows faintly
    // beneath (onion skin); -1 for none.
    int32_t playingGfx = -1;
    int32_t onionGfx = -1;
    // The animation and its frame (counted from 0) the preview shows then.
    int32_t playingAnimation = -1;
    int32_t playingFrame = -1;
    // The drawing tools also draw the mirror images across the axes through
    // the pattern's middle: the vertical one (left-right) and the horizontal one.
    bool mirrorVertical = false;
    bool mirrorHorizontal = false;
    PatternSelection selection;  // the canvas's selected rectangle
    int32_t seenSpriteMode = 2;  // the project's sprite mode when last followed

    int32_t previewGfx() const { return playingGfx >= 0 ? playingGfx : currentGfx; }

    // A palette besides the placeholder exists to paint with.
    static bool hasPaintablePalette(const Project& project) { return project.palettes.size() >= 2; }

    // Keeps the current palette within 1 .. palettes - 1 (1 when there is none).
    void clampPalette(const Project& project);
    // Keeps the current pattern, Sprite GFX and layer inside their lists.
    void clampSelection(const Project& project);
    // Makes what an undone or redone step changed current.
    void follow(const StepFocus& focus);
    // Takes the project's sprite mode as the one seen, without acting on it
    // (a project just started or loaded shows the palette it has).
    void seeSpriteMode(const Project& project) { seenSpriteMode = project.spriteKind.spriteMode; }
    // A new project (no file name yet) switched to sprite mode 1 shows the
    // MSX1 preset palette, the colours of the TMS9918, when it holds that
    // palette. Nothing else follows a change of mode: a loaded project's
    // palettes are its own, and the switch itself stays the one step it was.
    void followSpriteMode(const Project& project);
    // The paint colour as the current palette shows paintColourIndex (kept
    // while there is no palette to paint with).
    void refreshPaintColour(const Project& project);

    // Display colour of `code` in the current palette; black for a code or
    // palette the project does not hold.
    uint32_t paletteRgba(const Project& project, int code) const;
    // The colour line `y` of `pattern` is drawn in: its colour code through
    // the current palette, or blankLineRgba while there is no palette to paint with.
    // In sprite mode 1, where a pattern has no colours the chip reads, every
    // line shows the canvas code (canvasCode) of the current pattern.
    uint32_t lineRgba(const Project& project, const SpritePattern& pattern, int y) const;

    // Sprite mode 1 shows a pattern in one colour: the bank and the clipboard
    // in this code (white in the MSX1 palette), the canvas in canvasCode.
    static constexpr int32_t singleColourCode = 15;
    // The current layer's colour when that layer shows the current pattern
    // and its colour is one the chip draws (1 to 15); singleColourCode otherwise.
    int32_t canvasCode(const Project& project) const;
    // The colour a pixel set on line `y` of the current pattern takes: the
    // paint colour where the line takes it too (paintsLineColour), else the
    // line's own colour.
    uint32_t paintedRgba(const Project& project, const SpritePattern& pattern, int y) const;
    // A set pixel also gives its line the paint colour: not while only the
    // pattern is drawn, and never in sprite mode 1 (line colours there are
    // kept, not used).
    bool paintsLineColour(const Project& project) const;

    // The current pattern and layer, or null when the index names no element.
    const SpritePattern* currentPatternRecord(const Project& project) const;
    const SpriteLayer* currentLayerRecord(const Project& project) const;
};
