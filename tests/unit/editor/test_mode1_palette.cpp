// A new project switched to sprite mode 1 shows the MSX1 preset palette; a
// loaded project, or one without that palette, keeps the palette it shows.
#include <algorithm>

#include <gtest/gtest.h>

#include "document/document.h"
#include "editor/editor_state.h"
#include "msx/preset_palettes.h"

namespace {

TEST(Mode1Palette, ANewProjectSwitchedToMode1ShowsTheMsx1Preset)
{
    struct Row {
        const char* what;
        const char* fileName;
        bool msx1Edited;       // the MSX1 preset's colours changed
        bool movedToEnd;       // the MSX1 preset listed last
        int startMode;         // the mode seen before the switch
        int expectedPalette;
    } rows[] = {
        {"a new project", "", false, false, 2, 1},
        {"a new project whose MSX1 palette is listed last", "", false, true, 2, 3},
        {"a new project whose MSX1 palette was edited", "", true, false, 2, 2},
        {"a loaded project", "/tmp/game.json", false, false, 2, 2},
        {"a project already in mode 1 when seen", "", false, false, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Project project;
        Document document(project);
        document.newProject();
        project.fileName = row.fileName;
        if (row.msx1Edited)
            project.palettes[1].entries[4] = 0x0707;
        if (row.movedToEnd)
            std::rotate(project.palettes.begin() + 1, project.palettes.begin() + 2, project.palettes.end());
        project.spriteKind.spriteMode = row.startMode;
        EditorState state;
        state.currentPalette = 2;
        state.seeSpriteMode(project);
        ASSERT_TRUE(document.setSpriteMode(1) || row.startMode == 1);
        state.followSpriteMode(project);
        EXPECT_EQ(state.currentPalette, row.expectedPalette);
        if (row.expectedPalette != 2)
            EXPECT_EQ(project.palettes[size_t(state.currentPalette)].entries, presetPalettes().front().entries);
        EXPECT_EQ(document.steps().undoCount(), row.startMode == 1 ? 0u : 1u) << "the switch is the one step";
    }
}

TEST(Mode1Palette, OnlyTheSwitchActsNotEveryFrameInMode1)
{
    Project project;
    Document document(project);
    document.newProject();
    EditorState state;
    state.seeSpriteMode(project);
    document.setSpriteMode(1);
    state.followSpriteMode(project);
    ASSERT_EQ(state.currentPalette, 1);
    state.currentPalette = 3;  // the user picks another palette afterwards
    state.followSpriteMode(project);
    EXPECT_EQ(state.currentPalette, 3);
    // Undone and redone, the switch happens again.
    ASSERT_TRUE(document.undo());
    state.followSpriteMode(project);
    EXPECT_EQ(state.currentPalette, 3);
    ASSERT_TRUE(document.redo());
    state.followSpriteMode(project);
    EXPECT_EQ(state.currentPalette, 1);
}

}  // namespace
