// Edits of the Sprite GFX list and of the layers of a Sprite GFX, with the
// limits the editors keep: at most 100 Sprite GFX, 1 to
// spriteGeometry.layersPerGfx() layers each (32), layer positions 0 to
// spriteGeometry.maxLayerOffset() (240) and layer patterns of the bank (0-63).
// Every edit that returns bool returns whether it changed the project (the document records a step only then).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/project.h"

// Longest name the name field shows and edits.
inline constexpr int gfxNameLength = 14;

// A number field's text read as its leading decimal integer, with an optional
// sign and leading spaces; 0 when the text does not start with a number.
// Values beyond the int range saturate.
int readLeadingInt(const char* text);

int clampLayerOffset(int value);   // 0 to spriteGeometry.maxLayerOffset()
int clampLayerPattern(int value);  // a pattern of the bank

// The Sprite GFX / layer at an index, or null when the list has no such element.
SpriteGfx* gfxAt(std::vector<SpriteGfx>& list, int index);
const SpriteGfx* gfxAt(const std::vector<SpriteGfx>& list, int index);
SpriteLayer* layerAt(std::vector<SpriteGfx>& list, int gfx, int layer);
const SpriteLayer* layerAt(const std::vector<SpriteGfx>& list, int gfx, int layer);

// Appends "Sprite GFX <new count>" with the one layer {0, 0, pattern, visible}.
// Refused (false) when the list already holds 100.
bool addSpriteGfx(std::vector<SpriteGfx>& list, int32_t pattern);

// Removes Sprite GFX `currentGfx`; afterwards `currentGfx` designates the one
// that followed it, or the new last one, and `currentLayer` is 0.
// False when there is no such Sprite GFX.
bool deleteSpriteGfx(std::vector<SpriteGfx>& list, int32_t& currentGfx, int32_t& currentLayer);

// Steps `currentGfx` by -1 or +1 within the list. On a step `currentLayer`
// becomes 0 and `currentPattern` the pattern of the new Sprite GFX's layer 0
// (kept when it has none or its pattern is out of range). False when at the end.
bool browseSpriteGfx(const std::vector<SpriteGfx>& list, int step, int32_t& currentGfx, int32_t& currentLayer,
                     int32_t& currentPattern);

// `name` as the name field shows it, written into `field`: at most 14 bytes,
// never ending inside a UTF-8 sequence, control characters as spaces. Returns
// its length.
size_t gfxNameField(const std::string& name, char (&field)[gfxNameLength + 1]);

// Appends the layer {0, 0, pattern, visible}; refused (false) at
// spriteGeometry.layersPerGfx() layers.
bool addLayer(SpriteGfx& gfx, int32_t pattern);

// Removes layer `index` (layer 0 is never removed) and keeps `currentLayer`
// inside the shorter list. False when nothing was removed.
bool deleteLayer(SpriteGfx& gfx, int index, int32_t& currentLayer);

// The layer table's number fields: the text read as a leading integer and
// clamped to the project's geometry (a sprite mode 1 layer's colour to 1 to
// 15). They always store, so they always report a change.
bool setLayerX(SpriteLayer& layer, const char* text, const SpriteGeometry& geometry = spriteGeometry);
bool setLayerY(SpriteLayer& layer, const char* text, const SpriteGeometry& geometry = spriteGeometry);
bool setLayerPattern(SpriteLayer& layer, const char* text, const SpriteGeometry& geometry = spriteGeometry);
bool setLayerColour(SpriteLayer& layer, const char* text, const SpriteGeometry& geometry = spriteGeometry);

enum class LayerMove { Up, Down, Left, Right, Reset, PatternUp, PatternDown };

// One click of the layer moves. Positions step by one pixel within 0 to the
// largest layer offset ("Up" lowers y), "Reset" puts the layer at (0, 0), the
// pattern steps within the bank and then also becomes `currentPattern`. False when the move is at its
// limit and nothing changed ("Reset" always counts as a change).
bool moveLayer(SpriteLayer& layer, LayerMove move, int32_t& currentPattern,
               const SpriteGeometry& geometry = spriteGeometry);
