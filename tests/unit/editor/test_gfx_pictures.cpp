// The played Sprite GFX's kept pictures against pictures composed afresh,
// after each kind of change made through the document.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "document/document.h"
#include "editor/composed_view.h"
#include "editor/gfx_pictures.h"

namespace {

constexpr CellWindow wholeSpace{0, 0, 256, 256};

class GfxPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document.newProject();
        document.editBank("Fill", 0, [](std::vector<SpritePattern>& bank) {
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    bank[0].setPixel(x, y, (x + y) % 3 == 0 ? 1 : 0);
            bank[1].setPixel(2, 2, 1);
            bank[1].lineColour[2] = 5;
            bank[1].lineOr[2] = true;
            for (int y = 0; y < 16; ++y) {
                bank[0].lineColour[size_t(y)] = 3 + y % 4;
                bank[0].lineOr[size_t(y)] = y % 2 == 1;
            }
        });
        document.editGfxList("Add", 0, [](std::vector<SpriteGfx>& list) {
            list.push_back(SpriteGfx{"a", {SpriteLayer{4, 4, 0, true}, SpriteLayer{4, 4, 1, true}}});
            list.push_back(SpriteGfx{"b", {SpriteLayer{100, 60, 1, true}, SpriteLayer{96, 60, 0, true}}});
        });
    }

    // The picture of Sprite GFX `gfx` from the kept ones, as a frame of the preview asks for it.
    std::vector<ColourRun> kept(size_t gfx)
    {
        const Project& shown = document.project();
        pictures.follow(mode, shown.patterns, geometryOf(shown), shown.palettes[1]);
        return pictures.runs(gfx, shown.spritesGFX[gfx], window);
    }

    std::vector<ColourRun> fresh(size_t gfx) const
    {
        const Project& shown = document.project();
        ComposedView view;
        view.compose(mode, &shown.spritesGFX[gfx], shown.patterns, geometryOf(shown));
        return view.runs(window, shown.palettes[1]);
    }

    Project project;
    Document document{project};
    GfxPictures pictures;
    CompositionMode mode = CompositionMode::OrDraw;
    CellWindow window = wholeSpace;
};

}  // namespace

// Each change shows in the next picture asked for, which is then what a
// fresh composition shows; with nothing changed nothing is composed again.
TEST_F(GfxPicturesTest, EveryChangeShowsInTheNextPictureAndOnlyThen)
{
    kept(0);
    kept(1);
    const struct {
        const char* change;
        std::function<void()> make;
        bool composes;
    } changes[] = {
        {"nothing", [] {}, false},
        {"a pixel of a used pattern",
         [&] { document.editPattern("Paint", 0, [](SpritePattern& p) { p.setPixel(1, 0, 1); }); }, true},
        {"undo", [&] { document.undo(); }, true},
        {"redo", [&] { document.redo(); }, true},
        {"a line colour",
         [&] { document.editPattern("Colour", 1, [](SpritePattern& p) { p.lineColour[2] = 9; }); }, true},
        {"a layer moved",
         [&] { document.editGfx("Move", 0, 1, [](SpriteGfx& g) { g.layers[1].x += 3, g.layers[1].y += 3; }); }, true},
        {"a layer's pattern",
         [&] { document.editGfx("Pattern", 0, 1, [](SpriteGfx& g) { g.layers[1].pattern = 0; }); }, true},
        {"a palette entry",
         [&] { document.editPalettes("Colour", 1, [](std::vector<Palette>& p) { p[1].entries[3] = 0x0707; }); }, true},
        {"OR mixing off", [&] { mode = CompositionMode::Plain; }, true},
        {"the chip's rules", [&] { mode = CompositionMode::Exact; }, true},
        {"the cells in view", [&] { window = CellWindow{0, 0, 8, 8}; }, true},
        {"the whole space again", [&] { window = wholeSpace; }, true},
        {"a layer hidden", [&] { document.setLayerVisible(0, 0, false); }, true},
        {"8x8 sprites", [&] { document.setSpriteSize(8); }, true},
        {"sprite mode 1", [&] { document.setSpriteMode(1); }, true},
        {"nothing again", [] {}, false},
    };
    for (const auto& c : changes) {
        const std::vector<ColourRun> before = kept(0);
        c.make();
        const uint64_t composed = pictures.compositions();
        const std::vector<ColourRun> after = kept(0);
        EXPECT_EQ(pictures.compositions() - composed, c.composes ? 1u : 0u) << c.change;
        EXPECT_EQ(after, fresh(0)) << c.change;
        EXPECT_EQ(kept(1), fresh(1)) << c.change;
        if (c.composes)
            EXPECT_NE(after, before) << c.change << " shows nothing new: the check proves nothing";
    }
}

// Played in turn, as an animation shows them, each Sprite GFX is composed
// once; a Sprite GFX list that changes under an index is followed by content.
TEST_F(GfxPicturesTest, AnAnimationComposesEachSpriteGfxOnce)
{
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(kept(0), fresh(0));
        EXPECT_EQ(kept(1), fresh(1));
    }
    EXPECT_EQ(pictures.compositions(), 2u);
    document.editGfxList("Exchange", 0, [](std::vector<SpriteGfx>& list) { std::swap(list[0], list[1]); });
    EXPECT_EQ(kept(0), fresh(0));
    EXPECT_EQ(kept(1), fresh(1));
    EXPECT_EQ(pictures.compositions(), 4u);
}
