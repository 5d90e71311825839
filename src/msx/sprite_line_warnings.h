// Screen lines of a Sprite GFX where the V9938 hides something the editor's
// preview shows: more planes than the chip draws on a line, and OR (CC = 1)
// layers with no plain layer in front of them on a line.
//
// The chip's limits are per screen line. Without magnification a screen line
// is a sprite-space line; magnified, sprite-space line Y is screen lines 2Y
// and 2Y + 1, and a plane counts on each of the 2 * side screen lines it covers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "project/project.h"

struct SpriteLineWarning {
    enum class Kind {
        TooManyLayers,   // `layerCount` layers meet; from layer `layer` on they are hidden
        OrWithoutPlain,  // layer `layer` has the OR bit and no plain layer in front
    };
    Kind kind = Kind::TooManyLayers;
    int line = 0;        // screen line: the sprite-space line times the magnification, and the one below it when magnified
    int layer = 0;       // index in the Sprite GFX's layer list
    int layerCount = 0;  // TooManyLayers only
    bool operator==(const SpriteLineWarning&) const = default;
};

// Every warning of `gfx`, by line, on each line a too-many-layers warning
// first, then the OR layers in layer order. An OR layer is listed only on
// lines where it has a pixel (elsewhere nothing is lost) and only when it is
// among the planes shown on the line.
// In sprite mode 1 (no OR bits) only too-many-layers warnings come up, past
// the mode's 4 planes per line.
std::vector<SpriteLineWarning> spriteLineWarnings(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns,
                                                  const SpriteGeometry& geometry = spriteGeometry);

// "Line 37: 9 layers, layers 8 and later hidden" (screen line 37),
// "Line 12: layer 3 (OR) has no plain layer in front, not shown"; in sprite
// mode 1, where a layer is one sprite, "Line 37: 5 sprites, sprites 4 and
// later hidden".
std::string warningText(const SpriteLineWarning& warning, int spriteMode = 2);

// The warnings as the text list under the preview: consecutive lines with
// the same message are joined ("Lines 12-27: layer 3 (OR) has ..."), in the
// order of their first line.
std::vector<std::string> warningTexts(const std::vector<SpriteLineWarning>& warnings, int spriteMode = 2);

// The screen lines holding a too-many-layers warning, each once, in order.
std::vector<int> overfullLines(const std::vector<SpriteLineWarning>& warnings);

// The warnings and texts of one Sprite GFX kept between frames: refresh()
// works them out again only when the layers or the patterns they show have
// changed, so that a steady frame neither recomputes nor allocates.
class SpriteLineWarningCache {
public:
    // Brings the lists up to `gfx` (none: empty lists); true when they were
    // worked out again.
    bool refresh(const SpriteGfx* gfx, const std::vector<SpritePattern>& patterns,
                 const SpriteGeometry& geometry = spriteGeometry);
    const std::vector<SpriteLineWarning>& warnings() const { return current; }
    const std::vector<std::string>& texts() const { return currentTexts; }

private:
    bool unchanged(const SpriteGfx* gfx, const std::vector<SpritePattern>& patterns) const;

    bool valid = false;
    bool hadGfx = false;
    SpriteGeometry shownGeometry = spriteGeometry;
    std::vector<SpriteLayer> layers;
    std::vector<std::optional<SpritePattern>> layerPatterns;  // each layer's pattern, none when not in the bank
    std::vector<SpriteLineWarning> current;
    std::vector<std::string> currentTexts;
};
