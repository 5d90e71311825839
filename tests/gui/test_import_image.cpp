// The editor's "Import Image": the chooser from the "Project" menu and the
// button beside "ADD SPRITE GFX", the window's options and its preview of what
// the import makes, the import as one step of the history.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/file_chooser.h"
#include "gui/headless.h"
#include "unit/msx/picture_import_fixture.h"
#include "unit/msx/picture_png.h"
#include "unit/export/export_fixture.h"
#include "project/project_storage.h"

namespace {

constexpr const char* chooserTitle = "Open PNG Image";
constexpr const char* windowName = "Import Image##ImportImageWindow";

class ImportImageTest : public TempDirAppTest {
protected:
    void SetUp() override
    {
        TempDirAppTest::SetUp();
        project().palettes.push_back(import_fixture::distinctPalette());  // palette 4
        editor().state.currentPalette = import_fixture::distinct;
        frame();
    }

    ToolSpriteEditor& editor() { return program->spriteEditor; }
    Document& document() { return program->document; }
    ImportImageWindow& importWindow() { return editor().importWindow; }

    void menuItem(const char* item)
    {
        clickItem("Project");
        frame();
        clickItem(std::string("Project/") + item);
    }
    void writePicture(const std::string& name, const Picture& picture)
    {
        export_fixture::writeFile(dir / name, picture_png::pngOf(picture));
    }
    // Chooses `name` in the PNG chooser, opened from the menu.
    void importThroughMenu(const char* name)
    {
        menuItem("Import Image");
        frame();
        ASSERT_TRUE(popupOpen(chooserTitle));
        clickItem(std::string(chooserTitle) + "/File name");
        typeText(name);
        clickItem(std::string(chooserTitle) + "/OK");
        frames(2);
    }
    // The window drew preview line `index` as `text` (the probe keeps places:
    // the line's width tells its text).
    void expectLine(int index, const std::string& text)
    {
        ui_probe::clear();
        frames(2);
        const auto line = ui_probe::find("Import Image/line#" + std::to_string(index));
        ASSERT_TRUE(line.has_value()) << "line " << index << " not drawn";
        EXPECT_FLOAT_EQ(line->max.x - line->min.x, ImGui::CalcTextSize(text.c_str()).x) << text;
    }
};

// Three colours that OR (1, 2, 3) on the left cell, 7 alone on the right.
Picture hero() { return import_fixture::drawn(std::vector<std::string>(16, "123.........7777")); }

TEST_F(ImportImageTest, MenuItemAndButtonOpenThePngChooser)
{
    menuItem("Import Image");
    frame();
    EXPECT_TRUE(popupOpen(chooserTitle));
    EXPECT_EQ(app->mainMenuBar.chooserKind, CommandId::ImportImage);
    clickItem(std::string(chooserTitle) + "/Cancel");
    frame();
    EXPECT_FALSE(popupOpen(chooserTitle));
    EXPECT_FALSE(importWindow().showing());

    clickItem("IMPORT IMAGE");
    frames(2);
    EXPECT_TRUE(popupOpen(chooserTitle));
    EXPECT_EQ(app->mainMenuBar.chooserKind, CommandId::ImportImage);
}

TEST_F(ImportImageTest, PreviewBeforeAnythingChangesThenOneStep)
{
    writePicture("hero.png", hero());
    importThroughMenu("hero.png");
    ASSERT_TRUE(popupOpen(windowName));
    expectLine(0, "Makes 1 Sprite GFX \"hero\", 3 layers");
    expectLine(1, "Patterns: 3 used, 3 new, 61 blank left");
    expectLine(2, "Palette: 4 \"Distinct\"");
    EXPECT_TRUE(project().spritesGFX.empty()) << "nothing changes before Import";
    EXPECT_FALSE(document().canUndo());

    const std::vector<SpritePattern> bankBefore = project().patterns;
    clickItem("Import Image/Import");
    frame();
    EXPECT_FALSE(popupOpen(windowName));
    ASSERT_EQ(project().spritesGFX.size(), 1u);
    EXPECT_EQ(project().spritesGFX[0].name, "hero");
    EXPECT_EQ(project().spritesGFX[0].layers.size(), 3u);
    EXPECT_EQ(editor().state.currentGfx, 0);
    EXPECT_EQ(editor().state.currentLayer, 0);
    EXPECT_EQ(editor().state.currentPattern, project().spritesGFX[0].layers[0].pattern);
    EXPECT_EQ(document().undoName(), "Import Image");

    // One undo takes all of it back, one redo brings it again.
    ASSERT_TRUE(document().undo());
    frame();
    EXPECT_TRUE(project().spritesGFX.empty());
    EXPECT_TRUE(project().patterns == bankBefore);
    EXPECT_FALSE(document().canUndo());
    ASSERT_TRUE(document().redo());
    frame();
    EXPECT_EQ(project().spritesGFX.size(), 1u);
    EXPECT_FALSE(project().patterns == bankBefore);
}

TEST_F(ImportImageTest, NewPaletteChoiceShowsAndIsUndoneWithTheImport)
{
    writePicture("logo.png", hero());
    importThroughMenu("logo.png");
    clickItem("Import Image/Palette");
    frame();
    clickItem("Import Image/New palette");
    expectLine(0, "Makes 1 Sprite GFX \"logo\", 3 layers");
    expectLine(2, "Palette: new palette 5 \"logo\"");
    ASSERT_EQ(project().palettes.size(), 5u);
    clickItem("Import Image/Import");
    frame();
    ASSERT_EQ(project().palettes.size(), 6u);
    EXPECT_EQ(project().palettes[5].name, "logo");
    EXPECT_EQ(editor().state.currentPalette, 5);
    // The numbering lets 1, 2 and their OR share planes, as in the given palette.
    EXPECT_EQ(project().spritesGFX[0].layers.size(), 3u);

    ASSERT_TRUE(document().undo());
    frame();
    EXPECT_EQ(project().palettes.size(), 5u);
    EXPECT_TRUE(project().spritesGFX.empty());
    EXPECT_EQ(editor().state.currentPalette, 4) << "the selection follows the undone palette list";
}

TEST_F(ImportImageTest, SheetOptionMakesAFrameEach)
{
    std::vector<std::string> rows(8, "11..22..11..");
    writePicture("walk.png", import_fixture::drawn(rows));
    importThroughMenu("walk.png");
    clickItem("Import Image/Sprite sheet");
    importWindow().session.choices.frameWidth = 4;
    importWindow().session.choices.frameHeight = 8;
    expectLine(0, "Makes 3 Sprite GFX \"walk 1\" to \"walk 3\", 3 layers");
    expectLine(1, "Patterns: 2 used, 2 new, 62 blank left");
    clickItem("Import Image/Import");
    frame();
    ASSERT_EQ(project().spritesGFX.size(), 3u);
    EXPECT_EQ(project().spritesGFX[0].layers, project().spritesGFX[2].layers);
    ASSERT_EQ(importWindow().lastFrames.size(), 3u);
    EXPECT_EQ(importWindow().lastFrames[2].gfx, 2);
    EXPECT_EQ(importWindow().lastFrames[2].ticks, 4);
    // "Make animation" is on for a sheet: its frames in order, 4 ticks each, in the same step.
    ASSERT_EQ(project().animations.size(), 1u);
    EXPECT_EQ(project().animations[0].name, "walk");
    EXPECT_EQ(project().animations[0].frames, (std::vector<AnimationFrame>{{0, 4}, {1, 4}, {2, 4}}));
    ASSERT_TRUE(document().undo());
    frame();
    EXPECT_TRUE(project().spritesGFX.empty());
    EXPECT_TRUE(project().animations.empty());
    EXPECT_FALSE(document().canUndo());

    // Turned off, the sheet makes its Sprite GFX alone; a single picture never makes one.
    importThroughMenu("walk.png");
    clickItem("Import Image/Sprite sheet");
    importWindow().session.choices.frameWidth = 4;
    importWindow().session.choices.frameHeight = 8;
    frame();
    clickItem("Import Image/Make animation");
    clickItem("Import Image/Import");
    frame();
    EXPECT_EQ(project().spritesGFX.size(), 3u);
    EXPECT_TRUE(project().animations.empty());
    importThroughMenu("walk.png");
    clickItem("Import Image/Import");
    frame();
    EXPECT_EQ(project().spritesGFX.size(), 4u);
    EXPECT_TRUE(project().animations.empty());
}

// A picture too large for sprite space opens as the sheet it most likely is.
TEST_F(ImportImageTest, AStripOfSquareFramesStartsAsASheet)
{
    std::vector<std::string> rows(256, std::string(768, '.'));
    for (int frame = 0; frame < 3; ++frame)
        rows[size_t(10 + frame)].replace(size_t(frame * 256 + 20), 4, "1111");
    writePicture("strip.png", import_fixture::drawn(rows));
    importThroughMenu("strip.png");
    EXPECT_TRUE(importWindow().session.choices.sheet);
    EXPECT_EQ(importWindow().session.choices.frameWidth, 256);
    EXPECT_EQ(importWindow().session.choices.frameHeight, 256);
    expectLine(0, "Makes 3 Sprite GFX \"strip 1\" to \"strip 3\", 3 layers");
}

TEST_F(ImportImageTest, RefusedPictureSaysWhyAndImportDoesNothing)
{
    std::vector<std::string> nine(16, std::string(48, '7'));
    for (int cell = 0; cell < 3; ++cell)
        nine[5].replace(size_t(cell * 16), 3, "259");
    writePicture("nine.png", import_fixture::drawn(nine));
    importThroughMenu("nine.png");
    expectLine(0, "Cannot import:");
    expectLine(1, "  lines 0-15: 9 planes on a line from 3 cells side by side, the chip shows 8");
    clickItem("Import Image/Import");
    frame();
    EXPECT_TRUE(popupOpen(windowName)) << "a disabled Import leaves the window open";
    EXPECT_TRUE(project().spritesGFX.empty());

    // Cancel closes without a step.
    clickItem("Import Image/Cancel");
    frame();
    EXPECT_FALSE(popupOpen(windowName));
    EXPECT_FALSE(importWindow().showing());
    EXPECT_FALSE(document().canUndo());
}

TEST_F(ImportImageTest, UnreadableFileShowsTheError)
{
    export_fixture::writeFile(dir / "bad.png", "not a picture");
    importThroughMenu("bad.png");
    frame();
    EXPECT_FALSE(importWindow().showing());
    EXPECT_TRUE(app->mainMenuBar.errorShown());
    EXPECT_NE(app->mainMenuBar.errorText().find("Can't import picture:"), std::string::npos);
    EXPECT_NE(app->mainMenuBar.errorText().find("not a PNG file"), std::string::npos)
        << app->mainMenuBar.errorText();
}

TEST_F(ImportImageTest, ImportFromTheMenuOpensAClosedSpriteEditor)
{
    editor().setOpen(false);
    writePicture("hero.png", hero());
    importThroughMenu("hero.png");
    clickItem("Import Image/Import");
    frame();
    EXPECT_TRUE(editor().isOpen());
    EXPECT_EQ(project().spritesGFX.size(), 1u);
}

}  // namespace

// A message raised while the window shows (a save by its shortcut) waits
// until the window is closed, then shows and is answered; neither window
// replaces the other.
TEST_F(ImportImageTest, MessageRaisedWhileTheWindowShowsWaitsForIt)
{
    ASSERT_EQ(storage::save(project(), (dir / "p.vedrak").string(), false).code(), 0);
    importWindow().begin(hero(), "hero");
    frames(2);
    ASSERT_TRUE(popupOpen(windowName));
    app->mainMenuBar.saveProjectCommand();  // a save asked for while the window shows
    frames(3);
    EXPECT_TRUE(app->mainMenuBar.doneShown()) << "the save was made and says so";
    EXPECT_TRUE(popupOpen(windowName)) << "the window keeps the input";
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 1);

    clickItem("Import Image/Cancel");
    frames(2);
    EXPECT_FALSE(importWindow().showing());
    clickItem("No Tool Title/Done/OK");
    frames(2);
    EXPECT_FALSE(app->mainMenuBar.doneShown());
    EXPECT_TRUE(ImGui::GetCurrentContext()->OpenPopupStack.empty()) << "no window is left holding the input";
}

TEST_F(ImportImageTest, PicturesFramesAndBackgroundBeforeImport)
{
    // A sheet of three 16x16 frames on a grey background of its own.
    Picture sheet = Picture::blank(48, 16);
    for (int x = 0; x < 48; ++x)
        for (int y = 0; y < 16; ++y)
            sheet.setPixel(x, y, 90, 90, 90);
    for (int frame = 0; frame < 3; ++frame)
        for (int x = 3; x < 12; ++x)
            for (int y = 2; y < 14; ++y)
                import_fixture::paintCode(sheet, frame * 16 + x, y, import_fixture::distinctPalette(), frame + 1);
    writePicture("walk.png", sheet);
    importThroughMenu("walk.png");
    ASSERT_TRUE(popupOpen(windowName));
    clickItem("Import Image/Sprite sheet");
    frames(2);
    EXPECT_EQ(importWindow().session.choices.frameWidth, 16) << "a strip of square cells";
    EXPECT_FALSE(importWindow().session.plan(project()).ok) << "the grey is no colour of the palette";

    // A click on the grey in the picture makes it background.
    const auto picture = ui_probe::find("Import Image/Picture");
    ASSERT_TRUE(picture.has_value());
    const ImVec2 padding = ImGui::GetStyle().WindowPadding;
    click(ImVec2(picture->min.x + padding.x + 2, picture->min.y + padding.y + 2));
    frames(2);
    ASSERT_EQ(importWindow().session.choices.backgroundColours.size(), 1u);
    ASSERT_TRUE(importWindow().session.plan(project()).ok);

    // What the window shows beside the picture is the exact composition.
    const ImportResult& result = importWindow().session.result(project());
    const picture_import::Plan& plan = importWindow().session.plan(project());
    ASSERT_EQ(plan.gfx.size(), 3u);
    EXPECT_EQ(result.changedPixels, 0);
    for (int x = 0; x < 48; ++x)
        for (int y = 0; y < 16; ++y) {
            const bool grey = sheet.pixel(x, y)[0] == 90;
            EXPECT_EQ(result.picture.pixel(x, y)[3] >= 128, !grey) << x << ", " << y;
            if (!grey) {
                EXPECT_EQ(std::memcmp(result.picture.pixel(x, y), sheet.pixel(x, y), 3), 0) << x << ", " << y;
            }
        }

    // Frame 2 unticked: only frames 1 and 3 come in, in one step.
    clickItem("Import Image/Frame#2");
    frames(2);
    EXPECT_TRUE(importWindow().session.frameSkipped(2));
    clickItem("Import Image/Import");
    frame();
    ASSERT_EQ(project().spritesGFX.size(), 2u);
    EXPECT_EQ(project().spritesGFX[0].name, "walk 1");
    EXPECT_EQ(project().spritesGFX[1].name, "walk 3");
    EXPECT_EQ(document().undoName(), "Import Image");
    ASSERT_TRUE(document().undo());
    EXPECT_TRUE(project().spritesGFX.empty());
}
