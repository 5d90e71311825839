// The size each kind of history step keeps against the size of the data it
// changed: at most twice that data plus a fixed part under 256 bytes. Records
// of a whole list (palettes, the Sprite GFX list, the animations) count that
// list as their data.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "document/document.h"
#include "msx/layer_edits.h"
#include "msx/pattern_ops.h"

namespace {

// Measures how much memory a history step keeps against the size of the data it changed. The
// helpers add up that data, counting the contents of the vectors besides the objects themselves.
// The first test fills a project with long lists, makes one edit of each listed kind and holds its
// step to the bound. The second follows a pattern exchange through undo and redo and looks at the
// records inside its step.
size_t paletteListBytes(const std::vector<Palette>& list)
{
    size_t total = list.size() * sizeof(Palette);
    for (const Palette& palette : list)
        total += palette.entries.size() * sizeof(PaletteEntry) + palette.name.size();
    return total;
}

// Frames and names are counted apart, as sizeof covers only the Animation object and not what its
// vector and string hold.
size_t animationListBytes(const std::vector<Animation>& list)
{
    size_t total = list.size() * sizeof(Animation);
    for (const Animation& animation : list)
        total += animation.frames.size() * sizeof(AnimationFrame) + animation.name.size();
    return total;
}

// The name is not added, which makes the allowed size a little smaller.
size_t gfxBytes(const SpriteGfx& gfx) { return sizeof(SpriteGfx) + gfx.layers.size() * sizeof(SpriteLayer); }

}  // namespace

TEST(HistorySteps, EachStepKeepsAtMostTwiceTheDataItChangedPlusAFixedPart)
{
    Project project;
    Document document(project);
    document.newProject();
    // Puts the pixel of pattern k at x = k % 16, so patterns 1 and 5 differ and exchanging them is
    // a real change.
    document.editBank("Fill", 0, [](std::vector<SpritePattern>& bank) {
        for (size_t k = 0; k < bank.size(); ++k)
            bank[k].setPixel(int(k % 16), 0, 1);
    });
    // Ten entries of 32 layers make the list ten times the size of one Sprite GFX. A Layer X step
    // that kept the whole list would therefore break the bound.
    document.editGfxList("Add", 0, [](std::vector<SpriteGfx>& list) {
        list.assign(10, SpriteGfx{"gfx", std::vector<SpriteLayer>(32, SpriteLayer{})});
    });
    document.editAnimations("Add", 0, [](std::vector<Animation>& list) {
        list.assign(10, Animation{"walk", 60, true, std::vector<AnimationFrame>(255, AnimationFrame{})});
    });
    SpritePattern temp;

    struct Case {
        const char* step;
        // The edit returns whether it recorded a change; the size is asked for afterwards, so the
        // lists are measured as the edit left them.
        std::function<bool()> edit;
        std::function<size_t()> changed;  // bytes of the data the step changed
    };
    const Case cases[] = {
        {"Paint (one pattern)",
         [&] { return document.editPattern("Paint", 3, [](SpritePattern& p) { p.setPixel(1, 1, 1); }); },
         [] { return sizeof(SpritePattern); }},
        {"Exchange Patterns (two of the bank)",
         [&] {
             return document.editBank("Exchange Patterns", 5, [&](std::vector<SpritePattern>& bank) {
                 pattern_ops::exchangePatterns(bank, 1, 5, temp);
             });
         },
         [] { return 2 * sizeof(SpritePattern); }},
        {"Layer X (one Sprite GFX)",
         [&] { return document.editGfx("Layer X", 2, 0, [](SpriteGfx& g) { g.layers[0].x = 40; }); },
         [&] { return gfxBytes(project.spritesGFX[2]); }},
        {"Title (one property)", [&] { return document.setProperty("Title", "title", "A title"); },
         [] { return std::string("title").size() + std::string("A title").size(); }},
        {"Palette Colour (the palette list)",
         [&] {
             // Palette 0 of a new project has no entries, so the edit goes to palette 1.
             return document.editPalettes("Palette Colour", 1,
                                          [](std::vector<Palette>& list) { list[1].entries[3] = 0x0777; });
         },
         [&] { return paletteListBytes(project.palettes); }},
        {"Add Sprite GFX (the Sprite GFX list)",
         [&] {
             return document.editGfxList("Add Sprite GFX", 10, [](std::vector<SpriteGfx>& list) {
                 list.push_back(SpriteGfx{"new", {SpriteLayer{}}});
             });
         },
         [&] {
             // The sum is taken after the edit and so includes the Sprite GFX just added.
             size_t total = 0;
             for (const SpriteGfx& gfx : project.spritesGFX)
                 total += gfxBytes(gfx);
             return total;
         }},
        {"Frame Ticks (the animation list)",
         [&] {
             return document.editAnimations("Frame Ticks", 0,
                                            [](std::vector<Animation>& list) { list[0].frames[0].ticks = 9; });
         },
         [&] { return animationListBytes(project.animations); }},
    };
    for (const Case& c : cases) {
        // An edit that changed nothing would leave the step of the case before on top, and the
        // sizes below would belong to that one.
        ASSERT_TRUE(c.edit()) << c.step;
        const size_t kept = document.steps().nextUndo()->bytes;
        const size_t changed = c.changed();
        std::printf("  %-40s keeps %7zu bytes for %7zu changed\n", c.step, kept, changed);
        // The title case changes 5 + 7 = 12 bytes and may keep 2 * 12 + 256 = 280; for small data
        // the fixed part decides.
        EXPECT_LE(kept, 2 * changed + 256) << c.step;
    }
}

// An exchange undone and redone gives back each bank, and keeps two patterns.
TEST(HistorySteps, AnExchangeKeepsOnlyTheTwoPatterns)
{
    Project project;
    Document document(project);
    document.newProject();
    // Column k % 16 and row k / 16 give all 64 patterns a pixel of their own: pattern 2 has (2, 0)
    // and pattern 18 has (2, 1). A pattern put back in the wrong place thus shows in the
    // comparison.
    document.editBank("Fill", 0, [](std::vector<SpritePattern>& bank) {
        for (size_t k = 0; k < bank.size(); ++k)
            bank[k].setPixel(int(k % 16), int(k / 16), 1);
    });
    const std::vector<SpritePattern> before = project.patterns;
    SpritePattern temp;
    ASSERT_TRUE(document.editBank("Exchange Patterns", 9, [&](std::vector<SpritePattern>& bank) {
        pattern_ops::exchangePatterns(bank, 2, 9, temp);
    }));
    const std::vector<SpritePattern> after = project.patterns;
    const HistoryStep& step = *document.steps().nextUndo();
    // The edit was handed the whole bank, yet the step may hold only the two patterns that differ,
    // one record for each.
    ASSERT_EQ(step.changes.size(), 2u);
    for (const document_records::Snapshot& change : step.changes)
        EXPECT_TRUE(std::holds_alternative<document_records::PatternRecord>(change));
    // The focus is the index given to editBank, not the first pattern that changed, which is 2.
    EXPECT_EQ(step.focus.pattern, 9);
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(project.patterns, before);
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(project.patterns, after);
}
