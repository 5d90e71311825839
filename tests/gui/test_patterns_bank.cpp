/*
 * Exercises the grid of 64 patterns: its layout, left clicks that select a pattern and right
 * clicks that exchange two. A first right click stores an index in exchangeSource and a second one
 * swaps the two patterns and resets it to -1, while left clicks in between leave it alone. Set-up
 * makes the patterns different from one another and keeps a copy, against which later states are
 * compared. A left click may also write the chosen pattern into a sprite layer, so several tests
 * check whether the project was marked unsaved.
 */
#include "app/core/ui_scale.h"
#include "app/ui_fonts.h"
#include "gui/pattern_editing_fixture.h"

namespace {

class PatternsBankTest : public PatternEditingTest {
protected:
    void SetUp() override
    {
        PatternEditingTest::SetUp();
        for (int k = 0; k < 64; ++k) {
            // Each pattern recognisable by its pixel count and line data.
            SpritePattern& p = pattern(k);
            // Pattern k gets k + 1 set pixels, from 1 up to 64. The line colour repeats after 16
            // patterns, but the pixel count does not repeat.
            for (int i = 0; i <= k; ++i)
                p.pixels[size_t(i)] = 1;
            p.lineColour[0] = k % 16;
            p.lineOr[1] = k % 2 == 1;
        }
        frame();  // display colours follow the palette
        // Copied after the frame, so that later comparisons do not fail over display colours which
        // that frame brought up to date.
        original.assign(project().patterns.begin(), project().patterns.end());
    }

    // Button 0 is the left one and 1 the right one.
    void clickBank(int k, int button) { clickItem("Bank#" + std::to_string(k), button); }

    // Adds a sprite with a single layer that shows the given pattern, and runs a frame so the
    // editor takes it up before the click.
    void addGfxWithLayerOn(int patternIndex)
    {
        project().spritesGFX.push_back(SpriteGfx{"Sprite GFX 1", {SpriteLayer{0, 0, patternIndex, true}}});
        frame();
    }

    std::vector<SpritePattern> original;
};

TEST_F(PatternsBankTest, PatternsAreNumberedRowByRow)
{
    const ui_probe::Rect first = item("Bank#0"), sixteenth = item("Bank#16"), last = item("Bank#63");
    EXPECT_FLOAT_EQ(sixteenth.min.x, first.min.x);
    EXPECT_FLOAT_EQ(sixteenth.min.y, first.min.y + 32);
    // 63 is column 15 of row 3 in rows of 16, so its corner is 480 to the right of the first cell
    // and 96 below it.
    EXPECT_FLOAT_EQ(last.min.x, first.min.x + 15 * 32);
    EXPECT_FLOAT_EQ(last.min.y, first.min.y + 3 * 32);
    clickBank(16, 0);
    EXPECT_EQ(editor().state.currentPattern, 16);
    EXPECT_NE(drawnText(window("Sprite Editor")).find("PatternsBank[16/63]"), std::string::npos);
}

// The map and its cells grow with the interface, and a click at a cell's
// centre (found from the map's corner, not from the cell's own rectangle)
// picks that pattern.
TEST_F(PatternsBankTest, AClickAtAPatternsCentrePicksItAtEveryScale)
{
    ImGui::GetIO().DisplaySize = ImVec2(4000, 3000);  // the whole editor shows at 300%
    for (const int percent : {100, 150, 200, 300}) {
        SCOPED_TRACE(std::to_string(percent) + "%");
        ui_fonts::apply(percent);
        // The new sizes need some frames to settle before rectangles are read.
        frames(3);
        const float side = 32.0f * float(percent) / 100.0f;
        const ImGuiWindow* map = windowNamed("/Patterns Map");
        ASSERT_NE(map, nullptr);
        // At 100% the cells take 16 * 32 = 512 by 4 * 32 = 128; the map is 16 larger each way, and
        // that surplus grows with the scale as well.
        EXPECT_FLOAT_EQ(map->Size.x, 528.0f * float(percent) / 100.0f);
        EXPECT_FLOAT_EQ(map->Size.y, 144.0f * float(percent) / 100.0f);
        const ImVec2 corner = item("Bank#0").min;
        EXPECT_FLOAT_EQ(item("Bank#63").max.x - corner.x, 16 * side);
        EXPECT_FLOAT_EQ(item("Bank#63").max.y - corner.y, 4 * side);
        for (const int k : {0, 1, 15, 17, 46, 63}) {
            // For k = 46 this is column 14, row 2, so the pointer goes to 14.5 and 2.5 cell sides
            // from the corner.
            moveMouse(ImVec2(corner.x + (float(k % 16) + 0.5f) * side, corner.y + (float(k / 16) + 0.5f) * side));
            frame();
            ImGui::GetIO().MouseDown[0] = true;
            frame();
            ImGui::GetIO().MouseDown[0] = false;
            frame();
            EXPECT_EQ(editor().state.currentPattern, k);
        }
    }
    // Puts the normal scale back, so that tests run after this one do not inherit 300%.
    ui_fonts::apply(100);
}

TEST_F(PatternsBankTest, RightClickATheLeftClickBThenRightClickCExchangesAAndC)
{
    clickBank(5, 1);
    EXPECT_EQ(editor().bank.exchangeSource, 5);
    clickBank(9, 0);
    EXPECT_EQ(editor().bank.exchangeSource, 5) << "selecting keeps the mark";
    clickBank(20, 1);
    // The swap is between the two right-clicked patterns, 5 and 20; pattern 9 was just selected
    // and keeps its data and its selection.
    EXPECT_EQ(pattern(5), original[20]);
    EXPECT_EQ(pattern(20), original[5]);
    EXPECT_EQ(pattern(9), original[9]);
    EXPECT_EQ(editor().state.currentPattern, 9);
    EXPECT_EQ(editor().bank.exchangeSource, -1);
    EXPECT_TRUE(unsavedAfterNextFrame());
}

TEST_F(PatternsBankTest, RightClickingTheSamePatternTwiceChangesNothing)
{
    clickBank(7, 1);
    clickBank(7, 1);
    // The second click on the marked pattern takes the mark away instead of leaving it for a later
    // click.
    EXPECT_EQ(editor().bank.exchangeSource, -1);
    EXPECT_EQ(project().patterns, original);
    EXPECT_FALSE(unsavedAfterNextFrame());
}

TEST_F(PatternsBankTest, ExchangingTheCurrentPatternKeepsItsIndex)
{
    clickBank(3, 0);
    clickBank(3, 1);
    clickBank(40, 1);
    // The selection is a position, not a pattern: it stays at 3 and now shows what was at 40.
    EXPECT_EQ(editor().state.currentPattern, 3);
    EXPECT_EQ(current(), original[40]);
}

TEST_F(PatternsBankTest, TheMarkedPatternIsFilledInTheHighlightColour)
{
    ImGuiWindow* map = windowNamed("/Patterns Map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(verticesInColour(map, editor().bank.highlightColour) > 0, true) << "the current pattern's outline";
    // The outline uses the highlight colour too, so its vertices are counted first; the mark then
    // adds one filled square of four.
    const int outlineOnly = verticesInColour(map, editor().bank.highlightColour);
    clickBank(30, 1);
    EXPECT_EQ(verticesInColour(map, editor().bank.highlightColour), outlineOnly + 4);
}

TEST_F(PatternsBankTest, LeftClickWithoutSpriteGfxOnlySelects)
{
    clickBank(33, 0);
    EXPECT_EQ(editor().state.currentPattern, 33);
    EXPECT_EQ(project().patterns, original);
    EXPECT_FALSE(unsavedAfterNextFrame());
}

TEST_F(PatternsBankTest, LeftClickGivesTheCurrentLayerThePatternAndMarksUnsaved)
{
    addGfxWithLayerOn(0);
    // Adding the sprite was an edit as well, so the mark is cleared before the click under test.
    project().unsaved = false;
    clickBank(17, 0);
    EXPECT_EQ(editor().state.currentPattern, 17);
    EXPECT_EQ(project().spritesGFX[0].layers[0].pattern, 17);
    EXPECT_TRUE(unsavedAfterNextFrame());

    // The layer already shows that pattern: nothing changes.
    project().unsaved = false;
    clickBank(17, 0);
    EXPECT_FALSE(unsavedAfterNextFrame());
}

TEST_F(PatternsBankTest, SpriteGfxWithoutLayersIsNeverWritten)
{
    // A sprite with an empty layer list: the click must check for a layer before writing to one,
    // and still select the pattern.
    project().spritesGFX.push_back(SpriteGfx{"broken", {}});
    frame();
    project().unsaved = false;
    clickBank(12, 0);
    EXPECT_EQ(editor().state.currentPattern, 12);
    EXPECT_TRUE(project().spritesGFX[0].layers.empty());
    EXPECT_FALSE(unsavedAfterNextFrame());
}

TEST_F(PatternsBankTest, AShorterBankIsDrawnAndClickedWithinItsLength)
{
    // A partial load can hold fewer patterns than the bank shows; the editor
    // pads the list again in its next update, so shorten it inside a frame.
    clickBank(50, 1);
    ASSERT_EQ(editor().bank.exchangeSource, 50);
    const ImVec2 cell = item("Bank#60").centre();
    ImGuiIO& io = ImGui::GetIO();
    // A frame with the mouse resting on the cell comes first, so that the press lands on a cell
    // already hovered.
    io.MousePos = cell;
    frame();
    io.MouseDown[1] = true;
    // The frame is run by hand in its separate parts. The padding takes place in this call, so the
    // list is shortened after it and the drawing code really meets 40 patterns.
    app->beforeGuiFrame(false);
    project().patterns.resize(40);
    ImGui::NewFrame();
    app->drawTools();
    ImGui::Render();
    io.MouseDown[1] = false;
    frame();
    // Both the mark at 50 and the clicked cell 60 lie past the 40 patterns, so nothing is
    // exchanged and no new mark is set.
    EXPECT_EQ(editor().bank.exchangeSource, -1) << "the mark past the end is dropped";
    ASSERT_EQ(project().patterns.size(), 64u);
    // Just the first 40 are compared, since the rest were cut off and filled in anew.
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(pattern(k), original[size_t(k)]) << k;
}

}  // namespace

TEST_F(PatternsBankTest, AMarkDoesNotCarryIntoTheNextProject)
{
    clickBank(3, 1);
    ASSERT_EQ(program->spriteEditor.bank.exchangeSource, 3);
    // Makes the new-project command ask about unsaved work, which is the question answered below.
    project().unsaved = true;
    app->mainMenuBar.newProjectCommand();
    frame();
    clickItem("No Tool Title/Attention/Don't Save");
    EXPECT_EQ(program->spriteEditor.bank.exchangeSource, -1);
    EXPECT_FALSE(program->spriteEditor.gfxList.deletePending);

    // A right-click in the new project only marks; it exchanges nothing.
    pattern(9).pixels[0] = 1;
    // Taken after pattern 9 was altered. That pixel makes it differ from the blank ones, so an
    // exchange with a left-over mark at 3 would be visible.
    const std::vector<SpritePattern> before(project().patterns.begin(), project().patterns.end());
    clickBank(9, 1);
    EXPECT_EQ(program->spriteEditor.bank.exchangeSource, 9);
    EXPECT_EQ(project().patterns, before);
}
