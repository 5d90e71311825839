/*
 * Edits a list of Sprite GFX and their layers, and reads the typed numbers that some of those
 * edits take. Indices are checked before use: a lookup gives null for a missing element, and a
 * refused edit returns false with its arguments unchanged. Deleting and browsing also keep the
 * caller's current selection in step with the list. Nothing is stored here between calls; all
 * state is in what the caller passes.
 */
#include "msx/layer_edits.h"

#include <algorithm>
#include <climits>

#include "base/display_text.h"

// Reading stops at the first character that is not a digit: "12px" gives 12, and "- 5" gives 0,
// since no space may follow the sign.
int readLeadingInt(const char* text)
{
    if (text == nullptr)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Capping after each digit keeps long input from overflowing 64 bits. The cap is one above
        // INT_MAX so that "-2147483648" is read exactly, while the same digits without the sign
        // end at 2147483647.
        if (value > int64_t(INT_MAX) + 1)
            value = int64_t(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

int clampLayerOffset(int value, const SpriteGeometry& geometry)
{
    return std::clamp(value, 0, geometry.maxLayerOffset());
}
int clampLayerPattern(int value, const SpriteGeometry& geometry)
{
    return std::clamp(value, 0, geometry.patternsPerBank() - 1);
}

// The pointer refers into the vector, so it must not be kept across an edit that adds or erases
// elements.
SpriteGfx* gfxAt(std::vector<SpriteGfx>& list, int index)
{
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

const SpriteGfx* gfxAt(const std::vector<SpriteGfx>& list, int index)
{
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

SpriteLayer* layerAt(std::vector<SpriteGfx>& list, int gfx, int layer)
{
    SpriteGfx* g = gfxAt(list, gfx);
    if (g == nullptr || layer < 0 || size_t(layer) >= g->layers.size())
        return nullptr;
    return &g->layers[size_t(layer)];
}

const SpriteLayer* layerAt(const std::vector<SpriteGfx>& list, int gfx, int layer)
{
    const SpriteGfx* g = gfxAt(list, gfx);
    if (g == nullptr || layer < 0 || size_t(layer) >= g->layers.size())
        return nullptr;
    return &g->layers[size_t(layer)];
}

bool addSpriteGfx(std::vector<SpriteGfx>& list, int32_t pattern)
{
    if (list.size() >= size_t(maxSpriteGfx))
        return false;
    SpriteGfx gfx;
    // The number comes from the list's size, not from the names in use, so a name can recur after
    // a deletion.
    gfx.name = "Sprite GFX " + std::to_string(list.size() + 1);
    gfx.layers.push_back(SpriteLayer{0, 0, pattern, true});
    list.push_back(std::move(gfx));
    return true;
}

bool deleteSpriteGfx(std::vector<SpriteGfx>& list, int32_t& currentGfx, int32_t& currentLayer)
{
    if (gfxAt(list, currentGfx) == nullptr)
        return false;
    list.erase(list.begin() + currentGfx);
    // After the erase the same index already designates the follower, so only a removal at the end
    // needs a step back: of 3 entries, removing index 2 leaves 1. An emptied list leaves index 0,
    // for which gfxAt() gives null.
    if (!list.empty() && currentGfx >= int32_t(list.size()) - 1)
        currentGfx = int32_t(list.size()) - 1;
    currentLayer = 0;
    return true;
}

bool browseSpriteGfx(const std::vector<SpriteGfx>& list, int step, int32_t& currentGfx, int32_t& currentLayer,
                     int32_t& currentPattern)
{
    // Added in 64 bits so that no step can overflow before the range test.
    const int64_t next = int64_t(currentGfx) + step;
    if (next < 0 || next >= int64_t(list.size()))
        return false;
    currentGfx = int32_t(next);
    currentLayer = 0;
    const SpriteGfx& gfx = list[size_t(next)];
    // The emptiness test must come first, since front() on an empty vector is undefined.
    if (!gfx.layers.empty() && gfx.layers.front().pattern >= 0
        && gfx.layers.front().pattern < spriteGeometry.patternsPerBank())
        currentPattern = gfx.layers.front().pattern;
    return true;
}

size_t gfxNameField(const std::string& name, char (&field)[gfxNameLength + 1])
{
    // field is a reference to an array, so sizeof gives its full 15 bytes, one more than the
    // longest name.
    return controlsAsSpaces(name, field, sizeof field);
}

bool addLayer(SpriteGfx& gfx, int32_t pattern)
{
    if (gfx.layers.size() >= size_t(spriteGeometry.layersPerGfx()))
        return false;
    gfx.layers.push_back(SpriteLayer{0, 0, pattern, true});
    return true;
}

bool deleteLayer(SpriteGfx& gfx, int index, int32_t& currentLayer)
{
    if (index <= 0 || size_t(index) >= gfx.layers.size())
        return false;
    gfx.layers.erase(gfx.layers.begin() + index);
    // Taken after the erase, so it is the last valid index: with 4 layers and layer 3 current,
    // removing layer 1 makes layer 2 current.
    const int32_t last = int32_t(gfx.layers.size()) - 1;
    if (currentLayer >= last)
        currentLayer = last;
    return true;
}

bool setLayerX(SpriteLayer& layer, const char* text, const SpriteGeometry& geometry)
{
    // Text without a leading number reads as 0 and so puts the layer at offset 0.
    layer.x = clampLayerOffset(readLeadingInt(text), geometry);
    return true;
}

bool setLayerY(SpriteLayer& layer, const char* text, const SpriteGeometry& geometry)
{
    layer.y = clampLayerOffset(readLeadingInt(text), geometry);
    return true;
}

bool setLayerPattern(SpriteLayer& layer, const char* text, const SpriteGeometry& geometry)
{
    layer.pattern = clampLayerPattern(readLeadingInt(text), geometry);
    return true;
}

bool setLayerColour(SpriteLayer& layer, const char* text, const SpriteGeometry&)
{
    // Colour 0 is transparent and cannot be entered here: empty text reads as 0 and is stored as
    // 1.
    layer.colour = std::clamp(readLeadingInt(text), 1, 15);
    return true;
}

bool moveLayer(SpriteLayer& layer, LayerMove move, int32_t& currentPattern, const SpriteGeometry& geometry)
{
    switch (move) {
    case LayerMove::Up:
        // A position is compared with the limit its move heads for and is not clamped: with a
        // limit of 240, y = 300 goes to 299 on Up, while Down is refused.
        if (layer.y <= 0)
            return false;
        --layer.y;
        return true;
    case LayerMove::Down:
        if (layer.y >= geometry.maxLayerOffset())
            return false;
        ++layer.y;
        return true;
    case LayerMove::Left:
        if (layer.x <= 0)
            return false;
        --layer.x;
        return true;
    case LayerMove::Right:
        if (layer.x >= geometry.maxLayerOffset())
            return false;
        ++layer.x;
        return true;
    case LayerMove::Reset:
        layer.x = 0;
        layer.y = 0;
        return true;
    case LayerMove::PatternUp:
        if (layer.pattern >= geometry.patternsPerBank() - 1)
            return false;
        // A pattern number out of range (a hand-edited file) steps into range,
        // since it also becomes the canvas's pattern.
        layer.pattern = clampLayerPattern(layer.pattern + 1, geometry);
        currentPattern = layer.pattern;
        return true;
    case LayerMove::PatternDown:
        if (layer.pattern <= 0)
            return false;
        // In a bank of 64 patterns, 70 steps to 69 and is then clamped to 63.
        layer.pattern = clampLayerPattern(layer.pattern - 1, geometry);
        currentPattern = layer.pattern;
        return true;
    }
    // Reached only with a value that is none of the enumerators.
    return false;
}
