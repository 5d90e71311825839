/*
 * Checks a project held in memory against the limits its data must keep and words the first breach
 * found. Each rule function looks at one list and gives back an empty string when that list
 * passes. brokenProjectRule checks the JSON document, then runs the rules in a fixed order.
 * Nothing is changed here, and the numbers in the texts count from 0.
 */
#include "project/project_rules.h"

namespace {

std::string paletteRule(const Project& project)
{
    if (!project.palettes.empty() && !project.palettes[0].entries.empty())
        return "the first palette is the placeholder, without colours";
    // Palette 0 may exist only without entries, and an empty list passes too. Each later palette
    // needs exactly 16 entries, hence the start at 1.
    for (size_t i = 1; i < project.palettes.size(); ++i)
        if (project.palettes[i].entries.size() != 16)
            return "palette " + std::to_string(i) + " has " + std::to_string(project.palettes[i].entries.size())
                + " colours, not 16";
    return {};
}

std::string patternRule(const Project& project)
{
    // The bank has to be full, and its length follows the project's own sprite size: 2048 / 32 =
    // 64 patterns for 16x16, 2048 / 8 = 256 for 8x8.
    const SpriteGeometry geometry = geometryOf(project);
    if (project.patterns.size() != size_t(geometry.patternsPerBank()))
        return "the bank holds " + std::to_string(project.patterns.size()) + " patterns, not "
            + std::to_string(geometry.patternsPerBank());
    for (size_t i = 0; i < project.patterns.size(); ++i) {
        const SpritePattern& pattern = project.patterns[i];
        for (int32_t pixel : pattern.pixels)
            if (pixel != 0 && pixel != 1)
                return "pattern " + std::to_string(i) + " has a pixel of " + std::to_string(pixel);
        for (int32_t colour : pattern.lineColour)
            if (colour < 0 || colour > 15)
                return "pattern " + std::to_string(i) + " has a line colour of " + std::to_string(colour);
    }
    return {};
}

std::string gfxRule(const Project& project)
{
    const SpriteGeometry geometry = geometryOf(project);
    if (project.spritesGFX.size() > size_t(maxSpriteGfx))
        return std::to_string(project.spritesGFX.size()) + " Sprite GFX, more than " + std::to_string(maxSpriteGfx);
    for (size_t i = 0; i < project.spritesGFX.size(); ++i) {
        const SpriteGfx& gfx = project.spritesGFX[i];
        // A Sprite GFX without layers breaks the rule as well; the upper limit is one layer for
        // each plane.
        if (gfx.layers.empty() || gfx.layers.size() > size_t(geometry.layersPerGfx()))
            return "Sprite GFX " + std::to_string(i) + " has " + std::to_string(gfx.layers.size()) + " layers";
        for (const SpriteLayer& layer : gfx.layers) {
            // The largest offset depends on the sprite size: 256 - 16 = 240 for 16x16, 256 - 8 =
            // 248 for 8x8.
            const int maxOffset = geometry.maxLayerOffset();
            if (layer.x < 0 || layer.x > maxOffset || layer.y < 0 || layer.y > maxOffset)
                return "Sprite GFX " + std::to_string(i) + " has a layer at (" + std::to_string(layer.x) + ", "
                    + std::to_string(layer.y) + ")";
            if (layer.pattern < 0 || layer.pattern >= geometry.patternsPerBank())
                return "Sprite GFX " + std::to_string(i) + " has a layer of pattern " + std::to_string(layer.pattern);
        }
    }
    return {};
}

std::string animationRule(const Project& project)
{
    if (project.animations.size() > size_t(maxAnimations))
        return std::to_string(project.animations.size()) + " animations, more than " + std::to_string(maxAnimations);
    for (size_t i = 0; i < project.animations.size(); ++i) {
        const Animation& animation = project.animations[i];
        if (animation.rate != 50 && animation.rate != 60)
            return "animation " + std::to_string(i) + " runs at " + std::to_string(animation.rate) + " Hz";
        // Only the upper limit is checked, so an animation without frames passes.
        if (animation.frames.size() > size_t(maxAnimationFrames))
            return "animation " + std::to_string(i) + " has " + std::to_string(animation.frames.size()) + " frames";
        for (const AnimationFrame& frame : animation.frames)
            if (frame.ticks < minAnimationTicks || frame.ticks > maxAnimationTicks)
                return "animation " + std::to_string(i) + " has a frame of " + std::to_string(frame.ticks) + " ticks";
    }
    return {};
}

}  // namespace

std::string brokenProjectRule(const Project& project)
{
    if (!project.jsonMirror || !project.jsonMirror->is_object())
        return "the project document is not an object";
    // The order matters: patternRule has already proved the bank full when gfxRule compares layer
    // patterns with patternsPerBank, so an accepted number is also a valid index into the
    // project's patterns.
    for (std::string (*rule)(const Project&) : {paletteRule, patternRule, gfxRule, animationRule}) {
        std::string broken = rule(project);
        if (!broken.empty())
            return broken;
    }
    return {};
}
