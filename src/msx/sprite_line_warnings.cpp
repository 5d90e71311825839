/*
 * Scans the screen lines of a Sprite GFX, gets the planes covering each one, and records where
 * they exceed the per-line limit or where planes with pixels come before the first drawn one. The
 * list comes out in ascending line order, and both the joining of texts and the list of overfull
 * lines rely on that order. The cache keeps copies of the layers and patterns it last used,
 * compares them by value with the current ones, and reruns the scan and the texts when something
 * differs.
 */
#include "msx/sprite_line_warnings.h"

#include <algorithm>

#include "msx/exact_composition.h"
#include "msx/pixel_stack.h"

namespace {

// Only the plane's current row is tested, so a layer with pixels elsewhere gives no OR warning for
// this line.
bool hasPixelOnRow(const LinePlane& plane)
{
    for (int x = 0; x < plane.side; ++x)
        if (plane.pattern->pixel(x, plane.row) == 1)
            return true;
    return false;
}

// What a warning says after its "Line N: " part.
std::string warningMessage(const SpriteLineWarning& warning, int spriteMode)
{
    const char* planes = spriteMode == 1 ? "sprites" : "layers";
    if (warning.kind == SpriteLineWarning::Kind::TooManyLayers)
        return std::to_string(warning.layerCount) + " " + planes + ", " + planes + " " + std::to_string(warning.layer)
               + " and later hidden";
    return "layer " + std::to_string(warning.layer) + " (OR) has no plain layer in front, not shown";
}

}  // namespace

std::vector<SpriteLineWarning> spriteLineWarnings(const SpriteGfx& gfx, const std::vector<SpritePattern>& patterns,
                                                  const SpriteGeometry& geometry)
{
    std::vector<SpriteLineWarning> warnings;
    std::vector<LinePlane> planes;
    const int magnification = std::max(geometry.magnification, 1);
    for (int y = 0; y < spriteGeometry.spaceSide * magnification; ++y) {
        // The planes covering a screen line are those of the sprite line it shows.
        planesOnLine(gfx, patterns, y / magnification, planes, geometry);
        // As an index, this is the first plane past the limit: with 9 planes and a limit of 8,
        // planes[8] supplies the layer to name. That layer's own index can be above 8 when layers
        // in front of it miss this line.
        const size_t shown = size_t(geometry.planesPerLine);
        if (planes.size() > shown)
            warnings.push_back({SpriteLineWarning::Kind::TooManyLayers, y, planes[shown].layerIndex, int(planes.size())});
        const size_t first = firstDrawnPlane(planes, geometry);
        for (size_t i = 0; i < first; ++i)
            if (hasPixelOnRow(planes[i]))
                warnings.push_back({SpriteLineWarning::Kind::OrWithoutPlain, y, planes[i].layerIndex, 0});
    }
    return warnings;
}

std::string warningText(const SpriteLineWarning& warning, int spriteMode)
{
    return "Line " + std::to_string(warning.line) + ": " + warningMessage(warning, spriteMode);
}

std::vector<std::string> warningTexts(const std::vector<SpriteLineWarning>& warnings, int spriteMode)
{
    // A run of consecutive lines sharing one message. The message holds no line number, so equal
    // text is enough to match.
    struct Group {
        int firstLine;
        int lastLine;
        std::string message;
    };
    std::vector<Group> groups;
    for (const SpriteLineWarning& warning : warnings) {
        const std::string message = warningMessage(warning, spriteMode);
        // A group continues when the same message was on the line just above.
        auto open = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.message == message && g.lastLine == warning.line - 1;
        });
        if (open != groups.end())
            open->lastLine = warning.line;
        else
            groups.push_back({warning.line, warning.line, message});
    }
    std::vector<std::string> texts;
    for (const Group& g : groups) {
        if (g.firstLine == g.lastLine)
            texts.push_back("Line " + std::to_string(g.firstLine) + ": " + g.message);
        else
            texts.push_back("Lines " + std::to_string(g.firstLine) + "-" + std::to_string(g.lastLine) + ": "
                            + g.message);
    }
    return texts;
}

std::vector<int> overfullLines(const std::vector<SpriteLineWarning>& warnings)
{
    std::vector<int> lines;
    for (const SpriteLineWarning& warning : warnings)
        if (warning.kind == SpriteLineWarning::Kind::TooManyLayers && (lines.empty() || lines.back() != warning.line))
            lines.push_back(warning.line);
    return lines;
}

bool SpriteLineWarningCache::unchanged(const SpriteGfx* gfx, const std::vector<SpritePattern>& patterns) const
{
    if (!valid || hadGfx != (gfx != nullptr))
        return false;
    if (gfx == nullptr)
        return true;
    if (gfx->layers != layers)
        return false;
    // Patterns are compared by content because an edit can leave the layer's pattern number as it
    // was. Changes to patterns no layer shows do not count.
    for (size_t i = 0; i < layers.size(); ++i) {
        const int32_t index = layers[i].pattern;
        const bool inBank = index >= 0 && size_t(index) < patterns.size();
        if (inBank != bool(layerPatterns[i]) || (inBank && !(patterns[size_t(index)] == *layerPatterns[i])))
            return false;
    }
    return true;
}

bool SpriteLineWarningCache::refresh(const SpriteGfx* gfx, const std::vector<SpritePattern>& patterns,
                                     const SpriteGeometry& geometry)
{
    const bool sameGeometry = geometry.spriteMode == shownGeometry.spriteMode
                              && geometry.patternSide == shownGeometry.patternSide
                              && geometry.magnification == shownGeometry.magnification;
    if (sameGeometry && unchanged(gfx, patterns))
        return false;
    // All remembered state is replaced together, also when there is no Sprite GFX, so the next
    // call compares with exactly what these results came from.
    shownGeometry = geometry;
    valid = true;
    hadGfx = gfx != nullptr;
    layers.clear();
    layerPatterns.clear();
    current.clear();
    if (gfx != nullptr) {
        layers = gfx->layers;
        for (const SpriteLayer& layer : layers) {
            const bool inBank = layer.pattern >= 0 && size_t(layer.pattern) < patterns.size();
            layerPatterns.push_back(inBank ? std::optional(patterns[size_t(layer.pattern)]) : std::nullopt);
        }
        current = spriteLineWarnings(*gfx, patterns, geometry);
    }
    currentTexts = warningTexts(current, geometry.spriteMode);
    return true;
}
