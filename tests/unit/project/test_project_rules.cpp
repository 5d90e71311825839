// The rules a project the editors hold keeps: one broken value of each kind
// is named, and a sound project breaks none.
#include <functional>

#include <gtest/gtest.h>

#include "project/project_rules.h"

namespace {

// Fills a project with values at the edge of what the rules allow, so a case can break it by one
// step. The layer sits at x 240 and y 0 and uses pattern 63, the last of the bank, and the two
// frames hold the longest and the shortest tick counts.
void makeSound(Project& project)
{
    // This has to come first: it sets up the parts not assigned below, such as the JSON document
    // that the first case takes away.
    project.newProject();
    project.palettes = {Palette{}, Palette{"Day", std::vector<PaletteEntry>(16, 0)}};
    project.patterns.assign(size_t(spriteGeometry.patternsPerBank()), SpritePattern::blank());
    project.spritesGFX = {
        SpriteGfx{"Hero", {{spriteGeometry.maxLayerOffset(), 0, spriteGeometry.patternsPerBank() - 1, true}}}};
    project.animations = {Animation{"Walk", 50, true, {{0, maxAnimationTicks}, {7, minAnimationTicks}}}};
}

}  // namespace

TEST(ProjectRules, EachBrokenValueIsNamed)
{
    Project sound;
    makeSound(sound);
    // The unbroken project has to pass, or a rule reported below could come from makeSound rather
    // than from the case.
    EXPECT_EQ(brokenProjectRule(sound), "");
    struct Case {
        std::function<void(Project&)> breakIt;
        std::string rule;
    };
    // The numbers in the texts follow from the limits: 240 + 1 gives the layer at 241, and 100 + 1
    // gives 101 animations. A broken index is counted from 0.
    const Case cases[] = {
        {[](Project& p) { p.jsonMirror.reset(); }, "the project document is not an object"},
        {[](Project& p) { p.palettes[0].entries = {1}; }, "the first palette is the placeholder, without colours"},
        {[](Project& p) { p.palettes[1].entries.pop_back(); }, "palette 1 has 15 colours, not 16"},
        {[](Project& p) { p.patterns.pop_back(); }, "the bank holds 63 patterns, not 64"},
        {[](Project& p) { p.patterns[5].setPixel(3, 4, 2); }, "pattern 5 has a pixel of 2"},
        {[](Project& p) { p.patterns[63].lineColour[15] = 16; }, "pattern 63 has a line colour of 16"},
        {[](Project& p) { p.spritesGFX.resize(size_t(maxSpriteGfx) + 1, p.spritesGFX[0]); },
         "101 Sprite GFX, more than 100"},
        {[](Project& p) { p.spritesGFX[0].layers.clear(); }, "Sprite GFX 0 has 0 layers"},
        {[](Project& p) { p.spritesGFX[0].layers[0].x = spriteGeometry.maxLayerOffset() + 1; },
         "Sprite GFX 0 has a layer at (241, 0)"},
        {[](Project& p) { p.spritesGFX[0].layers[0].y = -1; }, "Sprite GFX 0 has a layer at (240, -1)"},
        {[](Project& p) { p.spritesGFX[0].layers[0].pattern = spriteGeometry.patternsPerBank(); },
         "Sprite GFX 0 has a layer of pattern 64"},
        {[](Project& p) { p.animations.resize(size_t(maxAnimations) + 1); }, "101 animations, more than 100"},
        {[](Project& p) { p.animations[0].rate = 55; }, "animation 0 runs at 55 Hz"},
        {[](Project& p) { p.animations[0].frames.resize(size_t(maxAnimationFrames) + 1); }, "animation 0 has 256 frames"},
        {[](Project& p) { p.animations[0].frames[1].ticks = 0; }, "animation 0 has a frame of 0 ticks"},
    };
    // A fresh project for each case keeps one broken value from hiding the next.
    for (const Case& c : cases) {
        Project project;
        makeSound(project);
        c.breakIt(project);
        EXPECT_EQ(brokenProjectRule(project), c.rule);
    }
}
