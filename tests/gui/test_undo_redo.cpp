// Undo and redo of every kind of edit as the windows make it: the project
// after an undo equals the project before the edit, compared whole (lists,
// document keys and the bytes a save writes), and after a redo the project
// after it. Gestures (strokes, drags, text edits) are one step each.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "document/snapshot.h"
#include "msx/pattern_ops.h"
#include "gui/sprite_gfx_fixture.h"
#include "project/project_storage.h"

namespace fs = std::filesystem;

namespace {

// Drives the windows frame by frame and compares whole snapshots of the project around undo and
// redo. capture() fills a ProjectState, including the bytes of a save into a temporary folder, and
// sameState compares two of them. EveryEdit takes a table of edits through one sequence of setup,
// capture, edit, undo and redo. The other tests look at gestures, the saved mark, selections,
// shortcuts and the Edit menu. A pattern assigned directly through current() adds no step to the
// history, while an edit made through a window does, and the expected step counts rest on that.
struct ProjectState {
    std::vector<Palette> palettes;
    std::vector<SpritePattern> patterns;
    std::vector<SpriteGfx> gfx;
    nlohmann::json keys;  // the document's keys besides the three lists
    std::string savedBytes;
};

// The bytes are compared as well as the lists and keys, so a difference that shows up only in the
// written file still counts as a changed project.
bool sameState(const ProjectState& a, const ProjectState& b)
{
    return document_records::samePalettes(a.palettes, b.palettes) && a.patterns == b.patterns && a.gfx == b.gfx &&
           a.keys == b.keys && a.savedBytes == b.savedBytes;
}

// A file that can't be opened gives an empty string, not an error, so callers check the save's own
// result first.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class UndoTest : public SpriteGfxTest {
protected:
    void SetUp() override
    {
        SpriteGfxTest::SetUp();
        // The process id is part of the name, so test programs running side by side do not write
        // into or delete each other's folder.
        dir = fs::temp_directory_path() / ("korvane-undo-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code error;
        // The overload with an error code reports a failed removal there instead of throwing, so
        // the base TearDown below still runs.
        fs::remove_all(dir, error);
        SpriteGfxTest::TearDown();
    }

    Document& document() { return program->document; }

    // What a save would write, without the save's marks on the project.
    std::string bytesASaveWrites()
    {
        // The save runs on the live project, not on a copy. Its file name and unsaved flag are
        // noted first and put back afterwards; otherwise taking a snapshot would itself rename the
        // project and mark it as saved, and later checks would see that.
        Project& p = project();
        const std::string name = p.fileName;
        const bool unsaved = p.unsaved;
        const fs::path file = dir / "state.vedrak";
        EXPECT_EQ(storage::save(p, file.string(), false).code(), 0);
        p.fileName = name;
        p.unsaved = unsaved;
        return fileBytes(file);
    }

    ProjectState capture()
    {
        ProjectState state;
        state.savedBytes = bytesASaveWrites();
        state.palettes = project().palettes;
        state.patterns = project().patterns;
        state.gfx = project().spritesGFX;
        // This copies the document, so erasing the three lists below leaves the project's own
        // untouched. They are dropped because the snapshot already holds them in their typed form.
        state.keys = *project().jsonMirror;
        for (const char* list : {"palettes", "sprites", "spritesGFX"})
            state.keys.erase(list);
        return state;
    }

    // A copy of a part file from tests/data in the temporary folder, where
    // the load may write its backup.
    std::string partFile(const char* name)
    {
        const fs::path copy = dir / name;
        // Overwriting lets one test ask for the same part file twice; the default option would
        // fail on the second copy.
        fs::copy_file(fs::path(KORVANE_SOURCE_DIR "/tests/data") / name, copy, fs::copy_options::overwrite_existing);
        return copy.string();
    }

    void openTool(ToolBase& tool)
    {
        openOrFocus(tool);
        frames(3);
    }

    // OK, or Don't Save in the question that offers Save.
    void answerOk(const char* tool)
    {
        // The question needs frames to appear before it can be asked which buttons it has. The
        // tool's name is the first part of the button's key, because the question is drawn under
        // the window that raised it.
        frames(2);
        const bool offersSave = app->mainMenuBar.attentionShown() && app->mainMenuBar.attentionOffersSave();
        clickItem(std::string(tool) + (offersSave ? "/Attention/Don't Save" : "/Attention/OK"));
    }

    // Clicks the field, selects its text and types `text` in two pieces, then Enter.
    void typeInto(const std::string& field, const char* first, const char* second)
    {
        // The selection makes the first piece replace the old text. The second piece arrives as a
        // separate input, so a field that recorded a step per change would give two steps where
        // one is expected.
        clickItem(field);
        selectAll();
        typeText(first);
        typeText(second);
        pressKey(keys::Return);
    }

    // Presses one pixel above the slider's bottom edge and moves up in equal parts, one per frame,
    // ending one pixel below the top. With frameCount 4 the mouse stands at a quarter, half, three
    // quarters and all of that way. The button stays down throughout, which makes it a single
    // gesture, and the last frame lets the app see the release.
    void dragSlider(const char* id, int frameCount)
    {
        ImGuiIO& io = ImGui::GetIO();
        const ui_probe::Rect slider = item(id);
        io.MousePos = ImVec2(slider.centre().x, slider.max.y - 1);
        io.MouseDown[0] = true;
        frame();
        for (int i = 1; i <= frameCount; ++i) {
            io.MousePos.y = slider.max.y - 1 - (slider.max.y - slider.min.y - 2) * float(i) / float(frameCount);
            frame();
        }
        io.MouseDown[0] = false;
        frame();
    }

    fs::path dir;
};

// One row of the table. The name labels the case in the test output, while step has to equal what
// undoName and redoName give. setup may be null; edit is called unconditionally and must change
// the project by exactly one step.
struct EditCase {
    const char* name;
    const char* step;  // the step's name in the Edit menu
    std::function<void(UndoTest&)> setup;
    std::function<void(UndoTest&)> edit;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& out, const EditCase& c) { return out << c.name; }

// The table's lambdas are not members of the fixture and could not call its protected helpers. The
// using declarations make them public here, and as() gets from the UndoTest reference to this
// class. That cast is valid because the only caller passes an EveryEdit.
class EveryEdit : public UndoTest, public ::testing::WithParamInterface<EditCase> {
public:
    // Test bodies reach the fixture's helpers through these.
    using UndoTest::addGfx;
    using UndoTest::answerOk;
    using UndoTest::cellCentre;
    using UndoTest::click;
    using UndoTest::clickItem;
    using UndoTest::current;
    using UndoTest::editor;
    using UndoTest::enter;
    using UndoTest::frame;
    using UndoTest::openTool;
    using UndoTest::partFile;
    using UndoTest::pattern;
    using UndoTest::program;
    using UndoTest::project;
    using UndoTest::typeInto;
    using UndoTest::document;
    using UndoTest::dragSlider;
    using UndoTest::asymmetricPattern;
};

// The cases run on an EveryEdit fixture, which opens the helpers to them.
EveryEdit& as(UndoTest& t) { return static_cast<EveryEdit&>(t); }

// A symmetric pattern could come out of a flip unchanged, and the test rejects an edit that
// changes nothing.
void asymmetricCurrent(UndoTest& t) { as(t).current() = EveryEdit::asymmetricPattern(); }

// Builds a case for a button that works on the whole current pattern. The button's text serves as
// the case name and as the key to click; the step is given apart because the two can differ, as in
// "DisplaceUp" and "Displace Up".
auto transform(const char* button, const char* step)
{
    return EditCase{button, step, asymmetricCurrent, [button](UndoTest& t) { as(t).clickItem(button); }};
}

// Each setup must leave a state in which its edit has something to change: the erase case sets the
// pixel first, and the delete cases first add what they delete. Steps made by a setup do no harm,
// since the test counts from after it.
const EditCase editCases[] = {
    {"paint with the colour", "Paint",
     [](UndoTest& t) { as(t).editor().state.paintColourIndex = 5; },
     [](UndoTest& t) { as(t).click(as(t).cellCentre(3, 4)); }},
    {"paint the pattern only", "Paint",
     [](UndoTest& t) {
         as(t).current().lineColour[4] = 2;
         as(t).editor().state.paintColourIndex = 5;
         as(t).editor().state.drawOnlyPattern = true;
     },
     [](UndoTest& t) { as(t).click(as(t).cellCentre(3, 4)); }},
    {"erase", "Erase", [](UndoTest& t) { as(t).current().setPixel(3, 4, 1); },
     [](UndoTest& t) { as(t).click(as(t).cellCentre(3, 4), 1); }},
    {"OR bit", "Toggle OR", nullptr, [](UndoTest& t) { as(t).clickItem("Line OR#3"); }},
    transform("  INV  ", "INV"),
    transform("FLIP V", "FLIP V"),
    transform("FLIP H", "FLIP H"),
    transform("DisplaceUp", "Displace Up"),
    transform("DisplaceDown", "Displace Down"),
    transform("DisplaceLeft", "Displace Left"),
    transform("DisplaceRight", "Displace Right"),
    transform("RT", "RT"),
    transform("Clear", "Clear"),
    {"paste", "Paste",
     [](UndoTest& t) {
         // The source pattern is copied and then pattern 30 is made current, so the paste lands on
         // a different pattern from the one it came from.
         asymmetricCurrent(t);
         as(t).clickItem(" Copy ->");
         as(t).editor().state.currentPattern = 30;
     },
     [](UndoTest& t) { as(t).clickItem("<- Paste"); }},
    {"exchange in the bank", "Exchange Patterns", [](UndoTest& t) { as(t).pattern(3) = EveryEdit::asymmetricPattern(); },
     [](UndoTest& t) {
         // The exchange takes two clicks with button 1, the first on one pattern and the second on
         // the other. They must add up to one step.
         as(t).clickItem("Bank#3", 1);
         as(t).clickItem("Bank#7", 1);
     }},
    {"a layer's new pattern from the bank", "Layer Pattern", [](UndoTest& t) { as(t).addGfx(0); },
     [](UndoTest& t) { as(t).clickItem("Bank#9"); }},
    {"palette colour", "Palette Colour", [](UndoTest& t) { as(t).openTool(as(t).program->palettes); },
     [](UndoTest& t) {
         // The click picks a colour of palette 1, and the frame after it lets the sliders be drawn
         // for that colour before one of them is looked up and dragged.
         as(t).clickItem("Palettes/Row 1#2");
         as(t).frame();
         as(t).dragSlider("##intB", 4);
     }},
    {"palette name", "Palette Name", [](UndoTest& t) { as(t).openTool(as(t).program->palettes); },
     [](UndoTest& t) { as(t).enter("Palettes/Name#1", "HERO"); }},
    {"add palette", "Add Palette", [](UndoTest& t) { as(t).openTool(as(t).program->palettes); },
     [](UndoTest& t) { as(t).clickItem("Add Palette"); }},
    {"delete palette", "Delete Palette", [](UndoTest& t) { as(t).openTool(as(t).program->palettes); },
     [](UndoTest& t) {
         // The button only raises the question; the palette goes once that is answered, and the
         // edit counts as one step.
         as(t).clickItem("Palettes/DELETE#2");
         as(t).answerOk("Palettes");
     }},
    {"add Sprite GFX", "Add Sprite GFX", nullptr, [](UndoTest& t) { as(t).clickItem("ADD SPRITE GFX"); }},
    {"rename Sprite GFX", "Rename Sprite GFX", [](UndoTest& t) { as(t).addGfx(0); },
     [](UndoTest& t) { as(t).typeInto("##SpriteGFXName", "HE", "RO"); }},
    {"delete Sprite GFX", "Delete Sprite GFX",
     [](UndoTest& t) {
         as(t).addGfx(0);
         as(t).addGfx(5);
     },
     [](UndoTest& t) {
         as(t).clickItem("Sprite Editor/DELETE");
         as(t).answerOk("Sprite Editor");
     }},
    {"add layer", "Add Layer", [](UndoTest& t) { as(t).addGfx(0); },
     [](UndoTest& t) { as(t).clickItem("Add Pattern"); }},
    {"delete layer", "Delete Layer",
     [](UndoTest& t) {
         // The second layer takes the current pattern, 4, so it differs from layer 0, and deleting
         // layer 1 leaves a layer behind.
         as(t).addGfx(0);
         as(t).editor().state.currentPattern = 4;
         as(t).clickItem("Add Pattern");
     },
     [](UndoTest& t) { as(t).clickItem("Layer/DEL#1"); }},
    {"layer X", "Layer X", [](UndoTest& t) { as(t).addGfx(0); },
     [](UndoTest& t) { as(t).enter("Layer/X#0", "17"); }},
    {"layer Y", "Layer Y", [](UndoTest& t) { as(t).addGfx(0); },
     [](UndoTest& t) { as(t).enter("Layer/Y#0", "23"); }},
    {"layer pattern", "Layer Pattern", [](UndoTest& t) { as(t).addGfx(0); },
     [](UndoTest& t) { as(t).enter("Layer/Patt#0", "41"); }},
    {"move layer", "Move Layer", [](UndoTest& t) { as(t).addGfx(0); },
     [](UndoTest& t) { as(t).clickItem("RightMove"); }},
    {"title", "Title", [](UndoTest& t) { as(t).openTool(as(t).program->projectProperties); },
     [](UndoTest& t) { as(t).typeInto("##ProjectName", "He", "ro"); }},
    {"load patterns", "Load Patterns", nullptr,
     [](UndoTest& t) {
         // The load is called on the document itself, without the file chooser. A failed ASSERT
         // leaves just this lambda, and the test goes on to its check that something changed.
         ASSERT_EQ(as(t).document().loadPart(as(t).partFile("edited_project.sprpat"), PartKind::Patterns), 0);
     }},
    {"load Sprite GFX", "Load Sprites GFX", [](UndoTest& t) { as(t).addGfx(0); },
     [](UndoTest& t) {
         ASSERT_EQ(as(t).document().loadPart(as(t).partFile("edited_project.sprgfx"), PartKind::Gfx), 0);
     }},
};

TEST_P(EveryEdit, UndoRestoresTheProjectAndRedoRepeatsTheEdit)
{
    const EditCase& c = GetParam();
    if (c.setup)
        c.setup(*this);
    frames(3);
    // Counted after the setup, which may have made steps of its own: "delete Sprite GFX" adds two
    // sprites first.
    const size_t stepsBefore = document().steps().undoCount();
    const ProjectState before = capture();

    c.edit(*this);
    frames(2);
    const ProjectState after = capture();
    // Without this check an edit that missed its target would pass, because undoing nothing also
    // restores the state before.
    ASSERT_FALSE(sameState(before, after)) << "the edit changed nothing";
    EXPECT_EQ(document().steps().undoCount(), stepsBefore + 1) << "one step";
    EXPECT_EQ(document().undoName(), c.step);

    ASSERT_TRUE(document().undo());
    // Frames run before the snapshot, so anything the windows write back to the project after an
    // undo would show up as a difference.
    frames(2);
    EXPECT_TRUE(sameState(capture(), before));
    EXPECT_EQ(document().redoName(), c.step);

    ASSERT_TRUE(document().redo());
    frames(2);
    EXPECT_TRUE(sameState(capture(), after));
}

INSTANTIATE_TEST_SUITE_P(Edits, EveryEdit, ::testing::ValuesIn(editCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so the rest is dropped. The index keeps names unique after
                             // that: "FLIP V", at index 5, becomes FLIPV5.
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name + std::to_string(info.index);
                         });

TEST_F(UndoTest, AFiftyFrameStrokeIsOneStepAndTwoClicksAreTwo)
{
    editor().state.paintColourIndex = 5;
    frame();
    ImGuiIO& io = ImGui::GetIO();
    const ProjectState before = capture();
    frameWithMouse(cellCentre(0, 0), true);
    // The stroke covers rows 0 to 2 in full and ends at column 1 of row 3, since 49 is 3 * 16 + 1.
    // Pixel 15,2, checked below, is reached at i = 47. The button is never up in between, so the
    // whole path is one gesture.
    for (int i = 0; i < 50; ++i)
        frameWithMouse(cellCentre(i % 16, i / 16), true);
    releaseMouse();
    EXPECT_EQ(document().steps().undoCount(), 1u);
    EXPECT_EQ(current().pixel(15, 2), 1);
    EXPECT_EQ(document().undoName(), "Paint");

    click(cellCentre(8, 8));
    click(cellCentre(9, 9));
    EXPECT_EQ(document().steps().undoCount(), 3u) << "two separate clicks";
    io.MousePos = ImVec2(1900, 1070);

    // These two undos take back the single clicks; the stroke's pixel must still be there until
    // the third.
    document().undo();
    document().undo();
    EXPECT_EQ(current().pixel(8, 8), 0);
    EXPECT_EQ(current().pixel(15, 2), 1);
    document().undo();
    frame();
    EXPECT_TRUE(sameState(capture(), before)) << "the whole stroke is undone at once";
}

TEST_F(UndoTest, APaletteSliderDragIsOneStep)
{
    openTool(program->palettes);
    const PaletteEntry word = project().palettes[1].entries[2];
    clickItem("Palettes/Row 1#2");
    frame();
    // Twelve frames of movement change the colour again and again, yet one undo has to bring back
    // the word from before the press.
    dragSlider("##intB", 12);
    EXPECT_NE(project().palettes[1].entries[2], word);
    EXPECT_EQ(document().steps().undoCount(), 1u);
    document().undo();
    EXPECT_EQ(project().palettes[1].entries[2], word);
}

TEST_F(UndoTest, NewAndOpenStartAnEmptyHistory)
{
    current() = asymmetricPattern();
    clickItem("FLIP H");
    clickItem("  INV  ");
    ASSERT_TRUE(document().canUndo());
    const fs::path file = dir / "saved.vedrak";
    ASSERT_EQ(document().save(file.string()), 0);
    // Undoing one of the two edits leaves something to undo and something to redo, so the load is
    // seen to clear both directions.
    document().undo();
    ASSERT_TRUE(document().canRedo());
    ASSERT_EQ(document().load(file.string()), 0);
    EXPECT_FALSE(document().canUndo());
    EXPECT_FALSE(document().canRedo());

    // A fresh edit after the load gives New a history to clear and makes the project unsaved
    // again.
    clickItem("FLIP H");
    ASSERT_TRUE(document().canUndo());
    app->mainMenuBar.newProjectCommand();  // a file name: it asks first
    answerOk("No Tool Title");
    frame();
    EXPECT_FALSE(document().canUndo());
    EXPECT_TRUE(project().fileName.empty());
}

TEST_F(UndoTest, UndoingBackToTheSavedStepClearsUnsavedAndAFurtherEditSetsIt)
{
    const fs::path file = dir / "saved.vedrak";
    current() = asymmetricPattern();
    // The save below is made at step 1. INV leads to step 2, the undos to 1 and then 0, and the
    // redo back to 1. The mark must be absent at step 1 however it is reached, and present on
    // either side of it.
    clickItem("FLIP H");
    ASSERT_EQ(document().save(file.string()), 0);
    EXPECT_FALSE(drawnNow("* UNSAVED"));
    clickItem("  INV  ");
    EXPECT_TRUE(drawnNow("* UNSAVED"));
    document().undo();
    EXPECT_FALSE(drawnNow("* UNSAVED")) << "back at the saved step";
    document().undo();
    EXPECT_TRUE(drawnNow("* UNSAVED")) << "before the saved step";
    document().redo();
    EXPECT_FALSE(drawnNow("* UNSAVED"));
    clickItem("DisplaceUp");
    EXPECT_TRUE(drawnNow("* UNSAVED"));
}

TEST_F(UndoTest, SelectionsFollowWhatAnUndoChangesAndStayInRange)
{
    // A pattern edit: its pattern comes back to the canvas.
    editor().state.currentPattern = 12;
    frame();
    clickItem("  INV  ");
    // Moving away first makes the return to pattern 12 the work of the undo.
    editor().state.currentPattern = 40;
    frame();
    document().undo();
    frame();
    EXPECT_EQ(editor().state.currentPattern, 12);

    // A layer edit: its Sprite GFX and layer become current.
    addGfx(0);
    clickItem("Add Pattern");
    clickItem("Layer/Number#1");
    ASSERT_EQ(editor().state.currentLayer, 1);
    clickItem("RightMove");
    ASSERT_EQ(currentGfx().layers[1].x, 1);
    addGfx(2);
    ASSERT_EQ(editor().state.currentGfx, 1);
    // Two sprites shrink to one while index 1 is selected, so the selection has to fall back to 0.
    document().undo();  // the second ADD SPRITE GFX, while it is current
    frame();
    EXPECT_EQ(editor().state.currentGfx, 0);
    document().undo();  // the move of layer 1 of Sprite GFX 0
    // Set after the undo and before the next frame, so the layer 1 expected below shows that the
    // selection is applied during that frame and replaces what was chosen here.
    editor().state.currentLayer = 0;
    frame();
    EXPECT_EQ(editor().state.currentGfx, 0);
    EXPECT_EQ(editor().state.currentLayer, 1);
    document().undo();  // Add Pattern
    frame();
    EXPECT_EQ(editor().state.currentLayer, 0) << "the layer it pointed at is gone";
    document().undo();  // the first ADD SPRITE GFX
    frame();
    EXPECT_TRUE(project().spritesGFX.empty());
    EXPECT_EQ(editor().state.currentGfx, 0);
    EXPECT_EQ(editor().state.currentLayer, 0);

    // "Add Palette" undone while the selector shows the added palette.
    openTool(program->palettes);
    clickItem("Add Palette");
    // Index 4 is the fifth palette, the one just added. With four left after the undo, the last
    // valid index is 3.
    editor().state.currentPalette = 4;
    frame();
    document().undo();
    frame();
    EXPECT_EQ(project().palettes.size(), 4u);
    EXPECT_EQ(editor().state.currentPalette, 3);
    EXPECT_TRUE(drawnNow("Palette 03 [MSX2-KETRA2]"));
}

// Three steps on the current pattern: FLIP H, FLIP V, INV.
class UndoKeysTest : public UndoTest {
protected:
    // The direct assignment makes no step, so the three clicks leave exactly three. The tests
    // count down from there.
    void SetUp() override
    {
        UndoTest::SetUp();
        current() = asymmetricPattern();
        clickItem("FLIP H");
        clickItem("FLIP V");
        clickItem("  INV  ");
        ASSERT_EQ(steps(), 3u);
    }

    size_t steps() { return document().steps().undoCount(); }

    // Ctrl (and Shift) held with `key` down for `frameCount` frames, then all up.
    void chord(int key, int frameCount, bool shift = false)
    {
        // The modifiers go down before the key and come up after it, so the key is not seen
        // without them. The closing frame shows the app the release; without it the next chord
        // could look like the same key still held.
        setKey(keys::LeftCtrl, true);
        setKey(keys::LeftShift, shift);
        setKey(key, true);
        frames(frameCount);
        setKey(key, false);
        setKey(keys::LeftShift, false);
        setKey(keys::LeftCtrl, false);
        frame();
    }

    // The alpha of the text drawn in `rect` of `window` (greyed text is fainter).
    static int textAlpha(const ImGuiWindow* window, ui_probe::Rect rect)
    {
        // Filled shapes sample the atlas's white pixel and glyphs sample elsewhere, so the texture
        // coordinate tells text from background. The first glyph vertex inside the rectangle gives
        // the alpha, and -1 means no text was found there.
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        for (const ImDrawVert& v : window->DrawList->VtxBuffer)
            if (v.pos.x >= rect.min.x && v.pos.x <= rect.max.x && v.pos.y >= rect.min.y && v.pos.y <= rect.max.y &&
                (v.uv.x != white.x || v.uv.y != white.y))
                return int(v.col >> IM_COL32_A_SHIFT);
        return -1;
    }

    // The frames give the menu time to be laid out, so that its items have positions to look up.
    void openEditMenu()
    {
        clickItem("Edit");
        frames(2);
    }
};

TEST_F(UndoKeysTest, CtrlZUndoesAndCtrlYOrCtrlShiftZRedoOncePerPress)
{
    chord(keys::Z, 3);
    EXPECT_EQ(steps(), 2u) << "held for three frames, it acts once";
    // With INV undone, what remains is the two flips. The expected pattern is built with
    // pattern_ops directly, independent of the history.
    EXPECT_EQ(current(), [] {
        SpritePattern p = asymmetricPattern();
        pattern_ops::flipHorizontal(p, SpritePattern::side);
        pattern_ops::flipVertical(p, SpritePattern::side);
        return p;
    }());
    chord(keys::Z, 1);
    EXPECT_EQ(steps(), 1u);
    chord(keys::Y, 1);
    EXPECT_EQ(steps(), 2u);
    // The third argument adds Shift, which turns the undo chord into a redo.
    chord(keys::Z, 1, true);
    EXPECT_EQ(steps(), 3u);
    EXPECT_FALSE(document().canRedo());
}

TEST_F(UndoKeysTest, AHeldKeyRepeatsAndATapBetweenFramesActsOnce)
{
    // Sixty frames are enough for the first press and the repeats to use up all three steps;
    // further repeats find nothing to undo.
    chord(keys::Z, 60);  // a second: the first press, then the repeats
    EXPECT_EQ(steps(), 0u);
    app->taps.record(keys::Y, {.ctrl = true});  // down and up within one frame's events
    frame();
    EXPECT_EQ(steps(), 1u);
    app->taps.record(keys::Z, {.ctrl = true, .shift = true});
    frame();
    EXPECT_EQ(steps(), 2u);
    app->taps.record(keys::Z, {.ctrl = true});
    frame();
    EXPECT_EQ(steps(), 1u);
}

TEST_F(UndoKeysTest, WhileATextFieldIsActiveTheKeysAreTheFields)
{
    addGfx(0);
    // Taken after addGfx, which adds a step of its own.
    const size_t before = steps();
    clickItem("##SpriteGFXName");
    chord(keys::Z, 1);
    chord(keys::Y, 1);
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(document().canRedo());
}

// A question on screen holds the keys: nothing behind it is undone, saved,
// opened or shown; once it is answered the keys act again.
TEST_F(UndoKeysTest, WhileAModalWindowShowsNoShortcutActs)
{
    app->mainMenuBar.newProjectCommand();  // unsaved changes: the question shows
    frame();
    ASSERT_TRUE(popupOpen("Attention !"));
    // Closed beforehand, so that F1 opening the window behind the question would be noticed.
    program->palettes.setOpen(false);
    chord(keys::Z, 1);
    chord(keys::Y, 1);
    chord(keys::S, 1);  // no file name yet: it would open the save chooser
    pressKey(keys::F1);
    app->taps.record(keys::Z, {.ctrl = true});
    frame();
    EXPECT_EQ(steps(), 3u);
    EXPECT_FALSE(app->mainMenuBar.chooserOpen);
    EXPECT_FALSE(program->palettes.isOpen());
    EXPECT_TRUE(popupOpen("Attention !"));

    clickItem("No Tool Title/Attention/Cancel");
    frames(2);
    EXPECT_FALSE(popupOpen("Attention !"));
    // Cancel kept the project and its three steps, so the same chord now takes the count to 2.
    chord(keys::Z, 1);
    EXPECT_EQ(steps(), 2u);
}

TEST_F(UndoKeysTest, TheEditMenuNamesTheStepsAndGreysOutWhatCannotBeDone)
{
    openEditMenu();
    ImGuiWindow* menu = windowNamed("##Menu_");
    ASSERT_NE(menu, nullptr);
    // The drawn text comes back without spaces, so "FLIP V" reads FLIPV further down. The
    // comparison takes just the start of the row and ignores whatever follows the step's name.
    EXPECT_EQ(drawnText(menu, item("Edit/Undo")).substr(0, 7), "UndoINV");
    EXPECT_EQ(drawnText(menu, item("Edit/Redo")).substr(0, 4), "Redo");
    // Undo is available here, so its alpha is the measure for the greyed and enabled items below.
    const int enabledAlpha = textAlpha(menu, item("Edit/Undo"));
    EXPECT_LT(textAlpha(menu, item("Edit/Redo")), enabledAlpha) << "nothing to redo: greyed out";

    clickItem("Edit/Redo");  // greyed: does nothing
    EXPECT_EQ(steps(), 3u);
    openEditMenu();
    clickItem("Edit/Undo");
    EXPECT_EQ(steps(), 2u);

    openEditMenu();
    menu = windowNamed("##Menu_");
    EXPECT_EQ(drawnText(menu, item("Edit/Undo")).substr(0, 9), "UndoFLIPV");
    EXPECT_EQ(drawnText(menu, item("Edit/Redo")).substr(0, 7), "RedoINV");
    EXPECT_EQ(textAlpha(menu, item("Edit/Redo")), enabledAlpha);
    clickItem("Edit/Redo");
    EXPECT_EQ(steps(), 3u);

    // Empties the history, so that Undo is now the greyed item and clicking it must leave the
    // count at 0.
    document().undo();
    document().undo();
    document().undo();
    openEditMenu();
    menu = windowNamed("##Menu_");
    EXPECT_LT(textAlpha(menu, item("Edit/Undo")), enabledAlpha) << "nothing to undo: greyed out";
    clickItem("Edit/Undo");
    EXPECT_EQ(steps(), 0u);
}

TEST_F(UndoKeysTest, TheEditMenuComesAfterTools)
{
    frame();
    // Compares edges, not just order: Edit has to start at or after the point where Tools ends.
    EXPECT_GE(item("Edit").min.x, item("Tools").max.x);
}

}  // namespace
