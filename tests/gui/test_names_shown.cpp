// Names and titles from a file with line breaks, tabs or other control
// characters keep to their one line: each field and label shows them as
// spaces, and nothing changes until the person types.
#include "gui/headless.h"

namespace {

class NamesShown : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        clickItem("ADD SPRITE GFX");
        for (int key : {keys::F1, keys::F1 + 3, keys::F1 + 4})  // F1, F4, F5
            pressKey(key);
        frames(2);
        clickItem("Add Animation");
        project().palettes[1].name = "TWO\nLINES";
        project().spritesGFX[0].name = "Knight\r\nwalk";
        project().animations[0].name = "run\tfast";
        project().setDocString("title", "Game\x7f" "one\n");
        project().unsaved = false;
        program->animations.init();  // shows the name set behind its back
        frames(2);
    }

    // The text of the field under `probeKey` once clicked, as it is being edited.
    std::string fieldText(const std::string& probeKey)
    {
        clickItem(probeKey);
        frame();
        const ImGuiInputTextState& state = ImGui::GetCurrentContext()->InputTextState;
        EXPECT_EQ(state.ID, ImGui::GetActiveID()) << probeKey << " is not being edited";
        return std::string(state.TextA.Data, size_t(state.CurLenA));
    }
};

}  // namespace

TEST_F(NamesShown, FieldsShowControlCharactersAsSpacesAndKeepTheStoredText)
{
    const std::pair<const char*, const char*> fields[] = {
        {"Palettes/Name#1", "TWO LINES"},
        {"##SpriteGFXName", "Knight  walk"},
        {"Animations/Name", "run fast"},
        {"##ProjectName", "Game one "},
    };
    for (const auto& [field, shown] : fields)
        EXPECT_EQ(fieldText(field), shown) << field;
    clickItem("Add Animation");  // leaves the last field
    frames(2);
    EXPECT_EQ(project().palettes[1].name, "TWO\nLINES");
    EXPECT_EQ(project().spritesGFX[0].name, "Knight\r\nwalk");
    EXPECT_EQ(project().animations[0].name, "run\tfast");
    EXPECT_EQ(project().docStringView("title"), "Game\x7f" "one\n");
}

TEST_F(NamesShown, TheSelectorLabelKeepsToOneLine)
{
    program->spriteEditor.state.currentPalette = 1;
    ui_probe::clear();
    frame();
    EXPECT_TRUE(ui_probe::find("Palette 01 [TWO LINES]"));
}

TEST_F(NamesShown, TypingInAFieldKeepsWhatItShows)
{
    clickItem("##SpriteGFXName");
    pressKey(keys::End);
    typeText("2");
    frame();
    EXPECT_EQ(project().spritesGFX[0].name, "Knight  walk2");
}
