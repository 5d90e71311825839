// The sprite editor's palette selector: palette arrows, the paint colour row
// and the "PALETTES" button.
#include <string>
#include <vector>

#include "gui/headless.h"

namespace {

const char* const noPaletteText = "No Palette to paint\nCreate one in PALETTES Window";

class PaletteSelectorTest : public AppTest {
protected:
    ToolSpriteEditor& editor() { return program->spriteEditor; }
    std::vector<Palette>& palettes() { return project().palettes; }
    std::string rowKey(int entry) { return "Sprite Editor/Row#" + std::to_string(entry); }

    // Whether the last frame drew a widget recorded under `key`.
    bool drawnNextFrame(const std::string& key)
    {
        // Without this, a key left by an earlier frame would count as drawn. Calls to
        // ui_probe::find straight after this method look at the same single frame.
        ui_probe::clear();
        frame();
        return ui_probe::find(key).has_value();
    }

    bool anyPopupOpen() { return !ImGui::GetCurrentContext()->OpenPopupStack.empty(); }

    // Deletes palette `index` in the palettes tool, answering "OK".
    void deleteInPalettesTool(int index)
    {
        clickItem("Palettes/DELETE#" + std::to_string(index));
        frames(2);
        // A fatal failure returns from this helper only; the calling test goes on.
        ASSERT_TRUE(popupOpen("Attention !"));
        clickItem("Palettes/Attention/OK");
    }
};

TEST_F(PaletteSelectorTest, StartsOnTheFirstPalette)
{
    // Index 0 is the placeholder, so real palettes count from 1.
    EXPECT_EQ(editor().state.currentPalette, 1);
    EXPECT_TRUE(drawnNextFrame("Palette 01 [MSX1]"));
    EXPECT_TRUE(ui_probe::find("##leftPalette"));
    EXPECT_TRUE(ui_probe::find("##rightPalette"));
    EXPECT_TRUE(ui_probe::find(rowKey(0)));
    EXPECT_TRUE(ui_probe::find(rowKey(15)));
    EXPECT_FALSE(ui_probe::find(noPaletteText));
}

TEST_F(PaletteSelectorTest, ArrowsStepThroughThePalettesAndStopAtTheEnds)
{
    struct Step {
        const char* arrow;
        int palette;
        const char* label;
    };
    // Starts at palette 1. The first step pushes against the left end and the fourth against the
    // right end, and neither may wrap round or leave the range.
    const Step steps[] = {
        {"##leftPalette", 1, "Palette 01 [MSX1]"},         {"##rightPalette", 2, "Palette 02 [MSX2-KETRA]"},
        {"##rightPalette", 3, "Palette 03 [MSX2-KETRA2]"}, {"##rightPalette", 3, "Palette 03 [MSX2-KETRA2]"},
        {"##leftPalette", 2, "Palette 02 [MSX2-KETRA]"},   {"##leftPalette", 1, "Palette 01 [MSX1]"},
    };
    for (const Step& step : steps) {
        clickItem(step.arrow);
        EXPECT_EQ(editor().state.currentPalette, step.palette) << step.arrow;
        EXPECT_TRUE(drawnNextFrame(step.label)) << step.label;
    }
}

TEST_F(PaletteSelectorTest, WithOnePaletteBothArrowsKeepIt)
{
    // Leaves the placeholder and one real palette, so 1 is both the first and the last index.
    palettes().resize(2);
    frame();
    for (const char* arrow : {"##leftPalette", "##rightPalette", "##rightPalette", "##leftPalette"}) {
        clickItem(arrow);
        EXPECT_EQ(editor().state.currentPalette, 1) << arrow;
    }
    EXPECT_TRUE(drawnNextFrame("Palette 01 [MSX1]"));
}

TEST_F(PaletteSelectorTest, RowClickSetsThePaintColourAndNeverOpensAnEditor)
{
    // A copy, to show at the end that clicking changed no entry of any palette.
    const std::vector<Palette> before = palettes();
    struct Case {
        int palette, entry;
        PaletteEntry word;
    };
    const Case cases[] = {{1, 12, 0x1104}, {1, 15, 0x7707}, {2, 3, 0x5106}, {3, 0, 0x0000}};
    for (const Case& c : cases) {
        // Only steps to the right, so the cases have to stay in rising order of palette.
        while (editor().state.currentPalette < c.palette)
            clickItem("##rightPalette");
        clickItem(rowKey(c.entry));
        EXPECT_EQ(editor().state.paintColourIndex, c.entry);
        // Checked before another frame runs, so the click itself must set the colour and not just
        // the index.
        EXPECT_EQ(editor().state.paintColour, paletteEntryToRgba(c.word));
        frame();
        EXPECT_FALSE(anyPopupOpen());
        EXPECT_EQ(editor().state.paintColour, paletteEntryToRgba(c.word)) << "the refresh agrees";
    }
    ASSERT_EQ(palettes().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(palettes()[i].entries, before[i].entries) << i;
    EXPECT_FALSE(project().unsaved);
}

TEST_F(PaletteSelectorTest, PalettesButtonOpensThePalettesTool)
{
    ASSERT_FALSE(program->palettes.isOpen());
    clickItem("PALETTES");
    // The button only records a command. The palettes tool is still closed here; the next frame
    // opens it and sets the command back to None.
    EXPECT_EQ(editor().pendingAction, CommandId::OpenPalettes);
    EXPECT_FALSE(program->palettes.isOpen());
    frame();  // the frame loop acts on it
    EXPECT_TRUE(program->palettes.isOpen());
    EXPECT_EQ(editor().pendingAction, CommandId::None);
}

TEST_F(PaletteSelectorTest, DeletingTheShownPaletteMovesToTheNewLast)
{
    clickItem("##rightPalette");
    clickItem("##rightPalette");
    ASSERT_EQ(editor().state.currentPalette, 3);
    editor().state.paintColourIndex = 2;
    // Gives one pattern line a colour code, to see that sprite lines are also shown in the palette
    // that takes over.
    project().patterns[5].lineColour[7] = 3;
    openOrFocus(program->palettes);
    frames(3);
    deleteInPalettesTool(3);
    ASSERT_EQ(palettes().size(), 3u);
    frame();
    // Index 3 no longer exists among the three that are left, so the selection drops to 2, the new
    // last one.
    EXPECT_EQ(editor().state.currentPalette, 2);
    // The paint index stays 2 and only its colour changes, to entry 2 of the palette now shown.
    EXPECT_EQ(editor().state.paintColour, paletteEntryToRgba(0x2104));
    EXPECT_EQ(editor().state.lineRgba(project(), project().patterns[5], 7), paletteEntryToRgba(0x5106));
    EXPECT_TRUE(drawnNextFrame("Palette 02 [MSX2-KETRA]"));
}

// The same deletion with the editor's window shut: the index and colour must be corrected even
// though the selector is not drawn.
TEST_F(PaletteSelectorTest, DeletingTheShownPaletteWhileTheEditorIsClosed)
{
    clickItem("##rightPalette");
    clickItem("##rightPalette");
    ASSERT_EQ(editor().state.currentPalette, 3);
    editor().state.paintColourIndex = 2;
    editor().setOpen(false);
    openOrFocus(program->palettes);
    frames(3);
    deleteInPalettesTool(3);
    frame();
    EXPECT_EQ(editor().state.currentPalette, 2);
    EXPECT_EQ(editor().state.paintColour, paletteEntryToRgba(0x2104));

    // Opening the editor again must show the corrected palette straight away.
    openOrFocus(editor());
    frames(2);
    EXPECT_TRUE(drawnNextFrame("Palette 02 [MSX2-KETRA]"));
}

TEST_F(PaletteSelectorTest, DeletingDownToThePlaceholderShowsTheMessage)
{
    openOrFocus(program->palettes);
    frames(3);
    // Deletes from the end, so each index is still valid: four palettes become 3, then 2, then
    // only the placeholder.
    for (int last = 3; last >= 1; --last) {
        deleteInPalettesTool(last);
        frames(2);
        EXPECT_EQ(palettes().size(), size_t(last));
    }
    // The index stays at 1 although only index 0 exists, so code that reads the current palette
    // has to check the size first.
    EXPECT_EQ(editor().state.currentPalette, 1);
    EXPECT_TRUE(drawnNextFrame(noPaletteText));
    // The button remains, as it leads to the window where a palette can be created.
    EXPECT_TRUE(ui_probe::find("PALETTES"));
    EXPECT_FALSE(ui_probe::find("##leftPalette"));
    EXPECT_FALSE(ui_probe::find(rowKey(0)));

    // A new palette is picked up again.
    clickItem("Add Palette");
    frame();
    // The new palette takes index 1, where the selection was left, so no arrow click is needed.
    EXPECT_TRUE(drawnNextFrame("Palette 01 [NONAME1]"));
}

TEST_F(PaletteSelectorTest, AHandEditedWordOutsideTheLevelsPaintsAsLevelSeven)
{
    palettes()[1].entries[4] = 0xF8AF;  // every field above 7
    palettes()[1].entries.resize(6);    // and a short palette
    editor().state.paintColourIndex = 9;      // past its end
    frame();
    // Index 9 has no word in a palette of six, so the paint colour falls back to opaque black.
    EXPECT_EQ(editor().state.paintColour, 0xFF000000u);
    ui_probe::clear();
    frame();
    // The row has one swatch per existing entry: 5 is the last and 6 is not drawn.
    EXPECT_TRUE(ui_probe::find(rowKey(5)));
    EXPECT_FALSE(ui_probe::find(rowKey(6)));
    clickItem(rowKey(4));
    EXPECT_EQ(editor().state.paintColourIndex, 4);
    // Each level is held at 7 for display, which gives full white.
    EXPECT_EQ(editor().state.paintColour, 0xFFFFFFFFu);
    EXPECT_EQ(palettes()[1].entries[4], 0xF8AF) << "the selector never writes a palette";
}

}  // namespace
