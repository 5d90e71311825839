// The preview's kept composition: composed again exactly when what it shows changed.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "editor/composed_view.h"
#include "msx/composition_mode.h"

// The rows share one view, bank and Sprite GFX and run in order, so each builds on those before
// it. The edit to pattern 2 does not count while its layer is hidden, and a later edit to the same
// pattern does once that layer is shown.
TEST(ComposedView, ComposesAgainOnlyWhenAShownPatternOrALayerChanges)
{
    std::vector<SpritePattern> patterns(4, SpritePattern::blank());
    patterns[0].setPixel(1, 1, 1);
    patterns[1].setPixel(2, 2, 1);
    patterns[1].lineColour[2] = 5;
    // Layer N uses pattern N and the third layer is hidden, which leaves pattern 3 in the bank
    // without a layer.
    SpriteGfx gfx{"g", {SpriteLayer{4, 4, 0, true}, SpriteLayer{10, 4, 1, true}, SpriteLayer{30, 4, 2, false}}};
    ComposedView view;
    // This first call has nothing kept and must compose; the "nothing" row needs it as its
    // baseline.
    ASSERT_TRUE(view.compose(CompositionMode::OrDraw, &gfx, patterns));
    const struct {
        const char* change;
        std::function<void()> make;
        bool composes;
    } changes[] = {
        {"nothing", [] {}, false},
        {"a pattern no layer uses", [&] { patterns[3].setPixel(0, 0, 1); }, false},
        {"the pattern of a hidden layer", [&] { patterns[2].setPixel(0, 0, 1); }, false},
        {"a pixel of a shown pattern", [&] { patterns[1].setPixel(3, 2, 1); }, true},
        {"a line colour of a shown pattern", [&] { patterns[0].lineColour[1] = 7; }, true},
        {"the hidden layer shown", [&] { gfx.layers[2].visible = true; }, true},
        {"its pattern now shown", [&] { patterns[2].setPixel(1, 0, 1); }, true},
        {"a layer moved", [&] { gfx.layers[0].x += 1; }, true},
        {"a pattern added to the bank", [&] { patterns.push_back(SpritePattern::blank()); }, true},
        {"nothing again", [] {}, false},
    };
    for (const auto& c : changes) {
        c.make();
        EXPECT_EQ(view.compose(CompositionMode::OrDraw, &gfx, patterns), c.composes) << c.change;
        // Composed without the view on each row, so a stale picture fails even where the returned
        // flag is right.
        ComposedGfx fresh;
        compose(CompositionMode::OrDraw, gfx, patterns, fresh);
        EXPECT_EQ(view.composition().codes, fresh.codes) << c.change;
    }
}
