/*
 * Keeps the editor's shared selections within the project and turns colour codes into display
 * colours. The indices are plain numbers held apart from the project, so the clamp methods pull
 * them back when a list has shrunk, while the lookups check the range again and give null or a
 * fallback colour. Line colours pass through lineRgba and paletteRgba, and paintedRgba puts the
 * paint colour in their place where a set pixel recolours its line. The paint colour is a stored
 * copy, so it needs refreshPaintColour after a change of palette or index.
 */
#include "editor/editor_state.h"

#include <algorithm>

#include "msx/preset_palettes.h"

void EditorState::clampPalette(const Project& project)
{
    const int32_t count = int32_t(project.palettes.size());
    if (count == 0) {
        currentPalette = 1;
        return;
    }
    // With three palettes, 7 becomes 2. With the placeholder alone it becomes 0 and is then raised
    // to 1, an index that names no palette, so readers still have to check the range.
    if (currentPalette > count - 1) {
        currentPalette = count - 1;
        if (currentPalette == 0)
            currentPalette = 1;
    }
    if (currentPalette < 1)
        currentPalette = 1;
}

void EditorState::clampSelection(const Project& project)
{
    currentPattern = std::clamp(currentPattern, 0, geometryOf(project).patternsPerBank() - 1);
    const int32_t gfxCount = int32_t(project.spritesGFX.size());
    // The Sprite GFX is settled before the layer because the layer list is taken from it. An empty
    // list gives index 0, which then names no element.
    currentGfx = gfxCount == 0 ? 0 : std::clamp(currentGfx, 0, gfxCount - 1);
    const int32_t layerCount = gfxCount == 0 ? 0 : int32_t(project.spritesGFX[size_t(currentGfx)].layers.size());
    currentLayer = layerCount == 0 ? 0 : std::clamp(currentLayer, 0, layerCount - 1);
}

void EditorState::follow(const StepFocus& focus)
{
    // A negative index leaves that selection as it is. The layer moves only together with a Sprite
    // GFX, and a negative layer becomes 0.
    if (focus.pattern >= 0)
        currentPattern = focus.pattern;
    if (focus.palette >= 0)
        currentPalette = focus.palette;
    if (focus.gfx >= 0) {
        currentGfx = focus.gfx;
        currentLayer = std::max(focus.layer, 0);
    }
}

void EditorState::followSpriteMode(const Project& project)
{
    const int32_t mode = project.spriteKind.spriteMode;
    const bool switchedToMode1 = mode == 1 && seenSpriteMode != 1;
    // Noted before any return, so one switch is acted on once: 2 followed by 1 counts as a switch,
    // and the next call compares 1 with 1.
    seenSpriteMode = mode;
    if (!switchedToMode1 || !project.fileName.empty())
        return;
    const std::vector<PaletteEntry>& msx1 = presetPalettes().front().entries;
    // The search skips the placeholder at 0 and takes the first palette whose entries all match.
    // Without a match the selection stays.
    for (size_t i = 1; i < project.palettes.size(); ++i)
        if (project.palettes[i].entries == msx1) {
            currentPalette = int32_t(i);
            refreshPaintColour(project);
            return;
        }
}

void EditorState::refreshPaintColour(const Project& project)
{
    if (hasPaintablePalette(project))
        paintColour = paletteRgba(project, paintColourIndex);
}

uint32_t EditorState::paletteRgba(const Project& project, int code) const
{
    if (currentPalette < 0 || size_t(currentPalette) >= project.palettes.size())
        return paletteEntryToRgba(0);
    const std::vector<PaletteEntry>& entries = project.palettes[size_t(currentPalette)].entries;
    if (code < 0 || size_t(code) >= entries.size())
        return paletteEntryToRgba(0);
    return paletteEntryToRgba(entries[size_t(code)]);
}

uint32_t EditorState::lineRgba(const Project& project, const SpritePattern& pattern, int y) const
{
    if (!hasPaintablePalette(project) || y < 0 || y >= spriteGeometry.colourLines())
        return blankLineRgba;
    if (geometryOf(project).spriteMode == 1)
        return paletteRgba(project, canvasCode(project));
    return paletteRgba(project, pattern.lineColour[size_t(y)]);
}

int32_t EditorState::canvasCode(const Project& project) const
{
    const SpriteLayer* layer = currentLayerRecord(project);
    if (layer != nullptr && layer->pattern == currentPattern && layer->colour >= 1 && layer->colour <= 15)
        return layer->colour;
    return singleColourCode;
}

bool EditorState::paintsLineColour(const Project& project) const
{
    return !drawOnlyPattern && geometryOf(project).spriteMode != 1;
}

uint32_t EditorState::paintedRgba(const Project& project, const SpritePattern& pattern, int y) const
{
    return paintsLineColour(project) ? paintColour : lineRgba(project, pattern, y);
}

const SpritePattern* EditorState::currentPatternRecord(const Project& project) const
{
    if (currentPattern < 0 || size_t(currentPattern) >= project.patterns.size())
        return nullptr;
    return &project.patterns[size_t(currentPattern)];
}

const SpriteLayer* EditorState::currentLayerRecord(const Project& project) const
{
    if (currentGfx < 0 || size_t(currentGfx) >= project.spritesGFX.size())
        return nullptr;
    const std::vector<SpriteLayer>& layers = project.spritesGFX[size_t(currentGfx)].layers;
    if (currentLayer < 0 || size_t(currentLayer) >= layers.size())
        return nullptr;
    // Points into the project's own vector, so it is good only until that list changes.
    return &layers[size_t(currentLayer)];
}
