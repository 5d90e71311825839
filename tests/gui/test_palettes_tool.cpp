// The "Palettes" window: listing, naming, editing, adding and deleting palettes.
#include <string>
#include <vector>

#include "gui/headless.h"
#include "gui/test_export_text.h"
#include "msx/preset_palettes.h"

namespace {

// Copies the names out in list order, so one comparison checks the length, the order and the names
// of the project's palettes together.
std::vector<std::string> namesOf(const std::vector<Palette>& palettes)
{
    std::vector<std::string> names;
    for (const Palette& palette : palettes)
        names.push_back(palette.name);
    return names;
}

// Index 0 is the placeholder, which the window does not list. The presets therefore sit one place
// later here than in presetPalettes(): project palette 1 is presetPalettes()[0].
const std::vector<std::string> presetNames = {"", "MSX1", "MSX2-KETRA", "MSX2-KETRA2"};

class PalettesToolTest : public AppTest {
protected:
    // The base set-up has to come first because it provides the program. The three frames let the
    // window open and settle, so that item positions are valid before a test clicks on them.
    void SetUp() override
    {
        AppTest::SetUp();
        openOrFocus(program->palettes);
        frames(3);
    }

    // Returns the project's own list by reference, so tests can change it behind the window's back
    // as well as read it.
    std::vector<Palette>& palettes() { return project().palettes; }
    // Builds the name an item is recorded under: key("Palettes/Name", 2) gives "Palettes/Name#2".
    // The number is the project index, so the first listed palette is 1.
    std::string key(const char* name, int index) { return std::string(name) + "#" + std::to_string(index); }
    // The palette number is part of the path and the entry follows the '#': rowKey(1, 15) gives
    // "Palettes/Row 1#15".
    std::string rowKey(int palette, int entry)
    {
        return "Palettes/Row " + std::to_string(palette) + "#" + std::to_string(entry);
    }

    // Clicks "DELETE" of a palette and answers the question with `button`.
    void deletePalette(int index, const char* button)
    {
        clickItem(key("Palettes/DELETE", index));
        awaitQuestion();
        // A failed ASSERT returns from this helper alone; the calling test carries on and reports
        // its own failures as well.
        ASSERT_TRUE(popupOpen("Attention !"));
        clickItem(std::string("Palettes/Attention/") + button);
    }

    // The question is first drawn in the frame after the click, and is in its
    // place from the frame after that.
    void awaitQuestion() { frames(2); }

    // The colour editor popup that is open, 0 when none.
    ImGuiID openEditorPopup()
    {
        // ImGui names ordinary popups "##Popup_" plus an id, while a modal keeps its title, so the
        // "Attention !" question is not mistaken for an editor. rfind with position 0 is a prefix
        // test. The window pointer is null until an opened popup is first drawn, hence the check
        // before reading the name.
        ImGuiContext& g = *ImGui::GetCurrentContext();
        for (const ImGuiPopupData& popup : g.OpenPopupStack)
            if (popup.Window != nullptr && std::string(popup.Window->Name).rfind("##Popup_", 0) == 0)
                return popup.PopupId;
        return 0;
    }

    // Opens the editor of one entry and lets the popup take its place.
    void openEditor(int palette, int entry)
    {
        // The click alone opens the popup; without the extra frame its sliders could be looked up
        // before they have their final positions.
        clickItem(rowKey(palette, entry));
        frame();
    }

    // Leaves the button down on return, so a test can check the value in mid-drag. Pair it with
    // release(), otherwise the next press is no new click.
    void pressAt(ImVec2 pos)
    {
        ImGui::GetIO().MousePos = pos;
        ImGui::GetIO().MouseDown[0] = true;
        frame();
    }
    void release()
    {
        ImGui::GetIO().MouseDown[0] = false;
        frame();
    }
    // One pixel inside the edge keeps the pointer on the slider. The top gives level 7 and the
    // bottom level 0.
    ImVec2 sliderTop(const char* id) { return ImVec2(item(id).centre().x, item(id).min.y + 1); }
    ImVec2 sliderBottom(const char* id) { return ImVec2(item(id).centre().x, item(id).max.y - 1); }
};

TEST_F(PalettesToolTest, ListsEveryPaletteButThePlaceholder)
{
    // Emptying the record first means the lookups below can find only what this one frame draws;
    // the absence checks depend on it.
    ui_probe::clear();
    frame();
    EXPECT_FALSE(ui_probe::find("Palettes/Name#0"));
    EXPECT_FALSE(ui_probe::find("Palettes/DELETE#0"));
    EXPECT_FALSE(ui_probe::find("Palettes/Name#4"));
    // Starting from 0 and requiring a larger y each time proves that the names stand below one
    // another in list order.
    float lastY = 0;
    for (int i = 1; i <= 3; ++i) {
        const auto name = ui_probe::find(key("Palettes/Name", i));
        ASSERT_TRUE(name) << i;
        EXPECT_GT(name->min.y, lastY) << i;
        lastY = name->min.y;
        EXPECT_TRUE(ui_probe::find(key("Palettes/DELETE", i))) << i;
        EXPECT_TRUE(ui_probe::find(rowKey(i, 0))) << i;
        EXPECT_TRUE(ui_probe::find(rowKey(i, 15))) << i;
        // A full palette has entries 0 to 15, so 16 is the first index that must have no row.
        EXPECT_FALSE(ui_probe::find(rowKey(i, 16))) << i;
    }
    EXPECT_TRUE(ui_probe::find("Add Palette"));
    EXPECT_EQ(namesOf(palettes()), presetNames);
}

TEST_F(PalettesToolTest, OnlyThePlaceholderShowsAnEmptyListAndAddPalette)
{
    // Keeps index 0 alone, the smallest list the window has to cope with.
    palettes().resize(1);
    ui_probe::clear();
    frame();
    EXPECT_FALSE(ui_probe::find("Palettes/Name#1"));
    ASSERT_TRUE(ui_probe::find("Add Palette"));
    clickItem("Add Palette");
    ASSERT_EQ(palettes().size(), 2u);
    // The number in the name is the list size before the addition: one palette present gives
    // NONAME1.
    EXPECT_EQ(palettes()[1].name, "NONAME1");
}

TEST_F(PalettesToolTest, F1OpensTheWindow)
{
    // SetUp already opened the window, so it must be closed first or the key would prove nothing.
    program->palettes.setOpen(false);
    frame();
    setKey(keys::F1, true);
    frame();
    setKey(keys::F1, false);
    frame();
    EXPECT_TRUE(program->palettes.isOpen());
    EXPECT_NE(window("Palettes"), nullptr);
}

TEST_F(PalettesToolTest, AddPaletteNamesItAfterThePalettesPresent)
{
    clickItem("Add Palette");
    ASSERT_EQ(palettes().size(), 5u);
    EXPECT_EQ(palettes()[4].name, "NONAME4");
    // The high byte of a word holds red then blue, the low byte green. 0x5505 is thus level 5 for
    // all three, a mid grey, in all 16 entries.
    EXPECT_EQ(palettes()[4].entries, std::vector<PaletteEntry>(16, 0x5505));
    // The unsaved mark is looked at one frame after the edit, once the program has had a frame to
    // notice the change.
    frame();
    EXPECT_TRUE(project().unsaved);

    clickItem("Add Palette");
    ASSERT_EQ(palettes().size(), 6u);
    EXPECT_EQ(palettes()[5].name, "NONAME5");

    frames(2);  // the new rows take their places
    deletePalette(4, "OK");
    EXPECT_EQ(namesOf(palettes()), (std::vector<std::string>{"", "MSX1", "MSX2-KETRA", "MSX2-KETRA2", "NONAME5"}));
    // Deleting index 4 left five palettes, with NONAME5 now at index 4. The next name is again
    // taken from the size, 5, so the list ends with two palettes of the same name: names need not
    // be unique.
    clickItem("Add Palette");
    EXPECT_EQ(namesOf(palettes()),
              (std::vector<std::string>{"", "MSX1", "MSX2-KETRA", "MSX2-KETRA2", "NONAME5", "NONAME5"}));
}

TEST_F(PalettesToolTest, DeleteAsksThenMovesTheLaterPalettesDown)
{
    // A copy, because the deletion shifts the list and index 3 no longer exists afterwards.
    const std::vector<PaletteEntry> last = palettes()[3].entries;
    // Clicked directly instead of through deletePalette(), so that the question's text and the
    // untouched list can be checked before the answer.
    clickItem("Palettes/DELETE#2");
    EXPECT_TRUE(program->palettes.attentionShown());
    EXPECT_EQ(program->palettes.attentionText(), "Are you sure to DELETE MSX2-KETRA Palette from Project ?");
    awaitQuestion();
    EXPECT_EQ(palettes().size(), 4u);  // nothing happens before the answer
    clickItem("Palettes/Attention/OK");

    EXPECT_EQ(namesOf(palettes()), (std::vector<std::string>{"", "MSX1", "MSX2-KETRA2"}));
    // The colours must move down along with the name: what was palette 3 is now palette 2.
    EXPECT_EQ(palettes()[2].entries, last);
    EXPECT_FALSE(program->palettes.deletePending);
    EXPECT_FALSE(popupOpen("Attention !"));
    frame();
    EXPECT_TRUE(project().unsaved);

    ui_probe::clear();
    frame();
    EXPECT_TRUE(ui_probe::find("Palettes/Name#2"));
    EXPECT_FALSE(ui_probe::find("Palettes/Name#3"));
}

TEST_F(PalettesToolTest, CancelChangesNothing)
{
    deletePalette(2, "Cancel");
    frames(2);
    EXPECT_EQ(namesOf(palettes()), presetNames);
    // The names alone would not show a change of colours, so the words of the palette that was
    // asked about are compared too.
    EXPECT_EQ(palettes()[2].entries, (std::vector<PaletteEntry>{0x0000, 0x1101, 0x2104, 0x5106, 0x0402, 0x0704,
                                                                  0x4101, 0x3706, 0x5201, 0x7203, 0x7105, 0x7307,
                                                                  0x2102, 0x6502, 0x5505, 0x7707}));
    EXPECT_FALSE(project().unsaved);
    EXPECT_FALSE(popupOpen("Attention !"));
    EXPECT_FALSE(program->palettes.deletePending);

    // A later question is answered on its own.
    deletePalette(1, "OK");
    EXPECT_EQ(namesOf(palettes()), (std::vector<std::string>{"", "MSX2-KETRA", "MSX2-KETRA2"}));
}

TEST_F(PalettesToolTest, AnAnswerAboutAPaletteNoLongerListedErasesNothing)
{
    clickItem("Palettes/DELETE#3");
    awaitQuestion();
    // Sizes the list to 3, so the remembered index 3 is now one past the last valid index, 2. The
    // answer has to be checked against the present size, not the size at the time of the question.
    palettes().resize(3);  // the list shrank behind the question
    clickItem("Palettes/Attention/OK");
    EXPECT_EQ(namesOf(palettes()), (std::vector<std::string>{"", "MSX1", "MSX2-KETRA"}));
    EXPECT_FALSE(program->palettes.deletePending);
}

TEST_F(PalettesToolTest, NewProjectQuestionDoesNotDeleteFromTheNextProject)
{
    clickItem("Palettes/DELETE#1");
    awaitQuestion();
    // Resetting the tool drops the pending deletion while the question is still on screen, so the
    // OK that follows has nothing left to delete.
    program->palettes.init();  // what the new-project and load commands do
    clickItem("Palettes/Attention/OK");
    EXPECT_EQ(namesOf(palettes()), presetNames);
}

TEST_F(PalettesToolTest, RowClickOpensThatEntrysEditorAndSlidersEditInTheSameFrame)
{
    ASSERT_EQ(openEditorPopup(), 0u);
    openEditor(1, 0);  // MSX1 entry 0, black
    ASSERT_NE(openEditorPopup(), 0u);
    // Opening the editor must not write the entry back, which would mark an untouched project as
    // unsaved.
    EXPECT_EQ(palettes()[1].entries[0], 0x0000);
    EXPECT_FALSE(project().unsaved);

    struct Step {
        const char* slider;
        bool top;
        PaletteEntry word;
    };
    // The steps build on one another from 0x0000: red to the top gives 0x7000, green 0x7007, blue
    // 0x7707, then red to the bottom 0x0707 and blue 0x0007. A slider that disturbed another
    // channel would show up in the word.
    const Step steps[] = {
        {"##intR", true, 0x7000}, {"##intG", true, 0x7007}, {"##intB", true, 0x7707},
        {"##intR", false, 0x0707}, {"##intB", false, 0x0007},
    };
    for (const Step& step : steps) {
        // Cleared on each pass so that every step has to set the mark itself.
        project().unsaved = false;
        pressAt(step.top ? sliderTop(step.slider) : sliderBottom(step.slider));
        EXPECT_EQ(palettes()[1].entries[0], step.word) << step.slider;  // written in the frame of the drag
        release();
        EXPECT_TRUE(project().unsaved) << step.slider;
        EXPECT_NE(openEditorPopup(), 0u) << "a click inside the editor keeps it open";
    }
    // Entry 0 is the one edited; its neighbours must still match the preset.
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(palettes()[1].entries[size_t(i)], presetPalettes()[0].entries[size_t(i)]) << i;
    // The placeholder shifts the project's indices by one, hence p - 1.
    for (int p = 2; p <= 3; ++p)
        EXPECT_EQ(palettes()[size_t(p)].entries, presetPalettes()[size_t(p - 1)].entries) << p;
}

TEST_F(PalettesToolTest, DraggingASliderWalksThroughTheLevels)
{
    openEditor(2, 4);  // MSX2-KETRA entry 4: 0x0402, R 0 G 2 B 4
    // Taken once before the drag, so all the heights are measured on the same rectangle.
    const ui_probe::Rect slider = item("##intG");
    pressAt(sliderBottom("##intG"));
    EXPECT_EQ(palettes()[2].entries[4], 0x0400);
    int last = 0;
    for (int step = 1; step <= 8; ++step) {
        // Moves up an eighth of the height at a time; step 8 lands on the top edge. The button
        // stays down, so this is one continuous drag.
        const float y = slider.max.y - (slider.max.y - slider.min.y) * float(step) / 8.0f;
        ImGui::GetIO().MousePos = ImVec2(slider.centre().x, y);
        frame();
        // Green is the low byte. The rest of the word holds red 0 and blue 4 and must stay 0x0400
        // throughout.
        const int green = palettes()[2].entries[4] & 0xFF;
        EXPECT_GE(green, last);
        EXPECT_LE(green, 7);
        EXPECT_EQ(palettes()[2].entries[4] & ~0xFF, 0x0400);
        last = green;
    }
    EXPECT_EQ(last, 7);
    release();
}

TEST_F(PalettesToolTest, SameEntryOfTwoPalettesOpensTwoPopups)
{
    // Two rows with the same entry number need different popup ids, or one palette's editor would
    // open for the other.
    openEditor(1, 5);
    const ImGuiID first = openEditorPopup();
    ASSERT_NE(first, 0u);

    clickItem(rowKey(2, 5));  // a click outside the editor only closes it
    EXPECT_EQ(openEditorPopup(), 0u);
    openEditor(2, 5);
    const ImGuiID second = openEditorPopup();
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);

    // Entry 5 of MSX2-KETRA starts as 0x0704, so red at the top makes it 0x7704, and green at the
    // bottom then makes it 0x7700.
    pressAt(sliderTop("##intR"));
    release();
    EXPECT_EQ(palettes()[2].entries[5], 0x7704);
    pressAt(sliderBottom("##intG"));
    release();
    EXPECT_EQ(palettes()[2].entries[5], 0x7700);
    EXPECT_EQ(palettes()[1].entries[5], 0x3703) << "the other palette's entry stays";
}

TEST_F(PalettesToolTest, ASelectorEntryEditedHereRepaintsTheSpriteEditorNextFrame)
{
    program->spriteEditor.state.paintColourIndex = 2;
    project().patterns[0].lineColour[3] = 2;
    frame();
    EXPECT_EQ(program->spriteEditor.state.paintColour, paletteEntryToRgba(0x2205));
    openEditor(1, 2);
    pressAt(sliderTop("##intB"));
    ASSERT_EQ(palettes()[1].entries[2], 0x2705);
    // Releasing also runs the next frame, in which the sprite editor works out its paint colour
    // from the edited entry. Blue at the top turned 0x2205 into 0x2705.
    release();
    EXPECT_EQ(program->spriteEditor.state.paintColour, paletteEntryToRgba(0x2705));
    EXPECT_EQ(program->spriteEditor.state.lineRgba(project(), project().patterns[0], 3), paletteEntryToRgba(0x2705));
}

TEST_F(PalettesToolTest, NameTakesCapitalsOnEnter)
{
    clickItem("Palettes/Name#2");
    // Ctrl+A selects the old name, so the typed text replaces it instead of being added to it.
    setKey(keys::LeftCtrl, true);
    pressKey(keys::A);
    setKey(keys::LeftCtrl, false);
    typeText("ship 2");
    EXPECT_EQ(palettes()[2].name, "MSX2-KETRA") << "nothing is kept before Enter";
    pressKey(keys::Return);
    EXPECT_EQ(palettes()[2].name, "SHIP 2");
    EXPECT_TRUE(project().unsaved);
    EXPECT_EQ(palettes()[1].name, "MSX1");
    EXPECT_EQ(palettes()[3].name, "MSX2-KETRA2");
}

TEST_F(PalettesToolTest, NameTypedIsKeptWhenTheFieldIsLeft)
{
    clickItem("Palettes/Name#1");
    // Nothing is selected here, so the letters are added to the old name: MSX1 becomes MSX1ABC.
    typeText("abc");
    EXPECT_EQ(palettes()[1].name, "MSX1") << "nothing is kept while typing";
    clickItem("Palettes/Name#3");  // another name field
    // The field notices that it lost the focus while it is being drawn, so the name is looked at
    // some frames after the click.
    frames(2);
    EXPECT_EQ(palettes()[1].name, "MSX1ABC");
    EXPECT_EQ(palettes()[3].name, "MSX2-KETRA2") << "only entering a field changes nothing";
    EXPECT_TRUE(project().unsaved);

    pressKey(keys::Tab);  // leave by Tab
    frames(2);
    EXPECT_EQ(palettes()[3].name, "MSX2-KETRA2");
    clickItem("Palettes/Name#2");
    pressKey(keys::End);
    // MSX2-KETRA has 10 characters, so this x is the eleventh and just fits the limit.
    typeText("x");
    pressKey(keys::Tab);
    frames(2);
    EXPECT_EQ(palettes()[2].name, "MSX2-KETRAX");
}

TEST_F(PalettesToolTest, EscapeLeavesTheNameAsItWas)
{
    clickItem("Palettes/Name#1");
    typeText("abc");
    pressKey(keys::Escape);
    frames(2);
    EXPECT_EQ(palettes()[1].name, "MSX1");
    EXPECT_FALSE(project().unsaved);
    // A cancelled entry must leave no undo step either, or undo would appear to do nothing.
    EXPECT_FALSE(program->document.canUndo());
}

TEST_F(PalettesToolTest, TheFieldShowsItsLimitWhileTypingAndALongNameOnHover)
{
    clickItem("Palettes/Name#1");
    // MSX1 plus two letters makes the 6 that the hint counts.
    typeText("ab");
    EXPECT_NE(window_text::loggedFrame(*app).find("6 of 11 characters at most"), std::string::npos);

    pressKey(keys::Escape);
    // Written straight into the project, since the field would cut these 19 characters to 11.
    palettes()[2].name = "VERYLONGPALETTENAME";
    moveMouse(item("Palettes/Name#2").centre());
    frames(2);
    EXPECT_NE(window_text::loggedFrame(*app).find("VERYLONGPALETTENAME"), std::string::npos)
        << "the whole stored name on hover";
}

TEST_F(PalettesToolTest, ALongStoredNameIsKeptUnlessTheFieldIsUsed)
{
    palettes()[1].name = "VERYLONGPALETTENAME";
    frame();
    // Entering and leaving without typing must not store the field's shortened copy over the full
    // name.
    clickItem("Palettes/Name#1");
    clickItem("Palettes/Name#2");
    frames(2);
    EXPECT_EQ(palettes()[1].name, "VERYLONGPALETTENAME");
}

TEST_F(PalettesToolTest, NameFieldHoldsElevenCharacters)
{
    palettes()[1].name = "VERYLONGPALETTENAME";
    frame();
    clickItem("Palettes/Name#1");
    // Enter stores what the field holds even when nothing was typed, so the 19 characters become
    // the first 11.
    pressKey(keys::Return);
    EXPECT_EQ(palettes()[1].name, "VERYLONGPAL");

    clickItem("Palettes/Name#2");
    setKey(keys::LeftCtrl, true);
    pressKey(keys::A);
    setKey(keys::LeftCtrl, false);
    // Sixteen letters are typed and the last five, l to p, are refused.
    typeText("abcdefghijklmnop");
    pressKey(keys::Return);
    EXPECT_EQ(palettes()[2].name, "ABCDEFGHIJK");
}

TEST_F(PalettesToolTest, AShortPaletteFromAFileShowsOnlyItsWords)
{
    // Leaves entries 0 to 2, so the window has to go by the palette's own length and not assume
    // 16.
    palettes()[1].entries.resize(3);
    ui_probe::clear();
    frames(2);
    EXPECT_TRUE(ui_probe::find(rowKey(1, 2)));
    EXPECT_FALSE(ui_probe::find(rowKey(1, 3)));
    EXPECT_TRUE(ui_probe::find(rowKey(2, 15)));
    openEditor(1, 2);
    pressAt(sliderTop("##intR"));
    release();
    // The edit turns 0x2205 into 0x7205 in place; the palette must still have three words and not
    // be filled up to 16.
    EXPECT_EQ(palettes()[1].entries, (std::vector<PaletteEntry>{0x0000, 0x0000, 0x7205}));
}

}  // namespace
