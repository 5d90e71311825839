// The document's door and history on a project of their own, without a GUI.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/core/key_repeat.h"
#include "document/document.h"
#include "project/project_lock.h"
#include "project/storage_result.h"
#include "msx/preset_palettes.h"
#include "msx/layer_edits.h"
#include "msx/pattern_ops.h"

namespace {

// Readers get the project only as const: nothing outside the document writes it.
static_assert(std::is_same_v<decltype(std::declval<Document&>().project()), const Project&>);
// A copy would put a second history over the same project, and edits through one would leave the
// records of the other out of date.
static_assert(!std::is_copy_constructible_v<Document>);

// Toggles a pixel of the top row between 0 and 1. A call on an existing pattern is thus a real
// change, and a second call with the same arguments takes it back.
void flipPixel(Document& document, int pattern, int x)
{
    document.editPattern("Paint", pattern, [x](SpritePattern& p) { p.setPixel(x, 0, 1 - p.pixel(x, 0)); });
}

// The document works on the project next to it, so tests edit through the document and read the
// result from the project. The project is declared first because the document is constructed with
// it.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override { document.newProject(); }
    Project project;
    Document document{project};
};

TEST_F(DocumentTest, ANewProjectHoldsThePresetsAndSixtyFourBlankPatterns)
{
    // Slot 0 is a palette without entries and the presets follow from index 1, hence the 1 added
    // to their number.
    ASSERT_EQ(project.palettes.size(), 1 + presetPalettes().size());
    EXPECT_TRUE(project.palettes[0].entries.empty());
    EXPECT_EQ(project.palettes[1].name, presetPalettes()[0].name);
    EXPECT_EQ(project.patterns, std::vector<SpritePattern>(64, SpritePattern::blank()));
    EXPECT_TRUE(project.spritesGFX.empty());
    EXPECT_FALSE(document.unsaved());
    EXPECT_FALSE(document.canUndo());
}

TEST_F(DocumentTest, AnEditThatChangesNothingRecordsNoStep)
{
    EXPECT_FALSE(document.editPattern("FLIP H", 3, [](SpritePattern& p) { pattern_ops::flipHorizontal(p, 16); })) << "a blank pattern is symmetric";
    // Inverting would change a real pattern, so the false result comes from the index: the bank
    // ends at 63.
    EXPECT_FALSE(document.editPattern("Paint", 64, [](SpritePattern& p) { pattern_ops::invert(p, 16); })) << "no such pattern";
    EXPECT_FALSE(document.editGfx("Layer X", 0, 0, [](SpriteGfx&) {})) << "no such Sprite GFX";
    // A new project has this title already, so setting it again is no change.
    EXPECT_FALSE(document.setProperty("Title", "title", "NewSprites"));
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.unsaved());
}

// Opens a step by hand, and a second one inside it through ScopedStep, which ends with its block.
// The inner end must neither record a step nor lend its name: one undo takes back both pixels and
// the added Sprite GFX.
TEST_F(DocumentTest, StepsNestAndTheOutermostEndRecordsOnce)
{
    document.beginStep("Import");
    flipPixel(document, 1, 0);
    {
        ScopedStep inner(document, "inner");
        document.editGfxList("Add Sprite GFX", 0, [](std::vector<SpriteGfx>& list) { addSpriteGfx(list, 1); });
        flipPixel(document, 1, 1);
    }
    EXPECT_FALSE(document.canUndo()) << "still open";
    EXPECT_TRUE(document.unsaved()) << "an open step with changes is unsaved";
    document.endStep();
    // Three edits and two step ends leave one step.
    ASSERT_EQ(document.steps().undoCount(), 1u);
    EXPECT_EQ(document.undoName(), "Import");
    document.undo();
    EXPECT_EQ(project.patterns[1], SpritePattern::blank());
    EXPECT_TRUE(project.spritesGFX.empty());
    document.redo();
    EXPECT_EQ(project.patterns[1].pixel(1, 0), 1);
    EXPECT_EQ(project.spritesGFX.size(), 1u);
}

// The pixel goes from 0 to 1 and back to 0. The edits did change data on the way, but a step
// counts by its outcome at the end, so neither an undo step nor an unsaved mark may remain.
TEST_F(DocumentTest, AGestureThatEndsWhereItStartedRecordsNothing)
{
    document.beginStep("Paint");
    flipPixel(document, 2, 5);
    flipPixel(document, 2, 5);
    document.endStep();
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.unsaved());
}

// Pattern 5 is touched twice in one step. It is blank before the first edit and has a pixel set
// before the second. If the first record were dropped because its copy equals the final pattern,
// undoing the second would bring that pixel back. The undo must reach the state before both.
TEST_F(DocumentTest, OverlappingRecordsOfOneStepUndoToTheStart)
{
    document.beginStep("Import");
    flipPixel(document, 5, 0);  // pattern 5 alone
    document.editBank("Import", 5, [](std::vector<SpritePattern>& bank) {
        bank[5] = SpritePattern::blank();  // back as it was: its own copy now matches
        bank[6].setPixel(3, 3, 1);
    });
    document.endStep();
    ASSERT_TRUE(document.canUndo());
    document.undo();
    EXPECT_EQ(project.patterns, std::vector<SpritePattern>(64, SpritePattern::blank()));
    document.redo();
    EXPECT_EQ(project.patterns[5], SpritePattern::blank());
    EXPECT_EQ(project.patterns[6].pixel(3, 3), 1);
}

TEST_F(DocumentTest, AnAbsentPropertyIsAbsentAgainAfterTheUndo)
{
    ASSERT_TRUE(document.setProperty("Format", "exportFormat", "sdcc"));
    EXPECT_EQ(project.getDocString("exportFormat"), "sdcc");
    document.undo();
    // Undo has to remove the key, not store an empty text under it, so the test asks the JSON data
    // itself.
    EXPECT_FALSE(project.jsonMirror->contains("exportFormat"));
    document.redo();
    EXPECT_EQ(project.getDocString("exportFormat"), "sdcc");
}

TEST_F(DocumentTest, ANewEditDropsTheRedoSteps)
{
    flipPixel(document, 0, 0);
    flipPixel(document, 0, 1);
    document.undo();
    ASSERT_TRUE(document.canRedo());
    flipPixel(document, 0, 2);
    EXPECT_FALSE(document.canRedo());
    // The first flip and the new one remain; the undone flip is gone and not counted.
    EXPECT_EQ(document.steps().undoCount(), 2u);
}

TEST(DocumentHistory, KeepsAtLeastFiveHundredStepsByDefault)
{
    Project project;
    Document document(project);
    document.newProject();
    // i % 64 picks the pattern and i % 16 the pixel, so round 0 sets a pixel and round 64 clears
    // it again. All 600 calls change something and record a step.
    for (int i = 0; i < 600; ++i)
        flipPixel(document, i % 64, i % 16);
    EXPECT_EQ(document.steps().undoCount(), 600u);
    EXPECT_LE(document.steps().bytes(), size_t(64) << 20);
}

TEST(DocumentHistory, TheOldestStepsGoFirstWhenTheBoundIsPassed)
{
    struct Case {
        HistoryLimits limits;
        size_t kept;
    };
    size_t step = 0;  // the memory of one pattern step
    {
        Project project;
        Document document(project);
        document.newProject();
        flipPixel(document, 0, 0);
        // The byte limits below are multiples of this measured size, so the test holds no fixed
        // number for what a step costs.
        step = document.steps().bytes();
        ASSERT_GT(step, sizeof(SpritePattern));
    }
    // The first number limits the steps, the second their bytes. Three steps fit exactly into 3 *
    // step, and one byte less leaves room for two. With a limit of 1 byte the newest step is still
    // kept, so the last edit can be undone.
    const Case cases[] = {{{5, size_t(64) << 20}, 5}, {{1000, 3 * step}, 3}, {{1000, 3 * step - 1}, 2}, {{1000, 1}, 1}};
    for (const Case& c : cases) {
        Project project;
        Document document(project, c.limits);
        document.newProject();
        for (int i = 0; i < 8; ++i)
            flipPixel(document, 0, i);
        EXPECT_EQ(document.steps().undoCount(), c.kept);
        // The one step kept under too small a limit may exceed it; otherwise the bound has to
        // hold.
        EXPECT_TRUE(c.limits.maxBytes < step || document.steps().bytes() <= c.limits.maxBytes);
        // Undoes until nothing is left. With 3 of 8 steps kept, pixels 7, 6 and 5 are cleared
        // again, and 0 .. 4 stay set because their steps were dropped.
        while (document.undo()) {
        }
        // What is left is the state after the dropped steps: pixels 0 .. 7 - kept.
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(project.patterns[0].pixel(x, 0), x < 8 - int(c.kept) ? 1 : 0) << x << " of " << c.kept;
        EXPECT_TRUE(document.unsaved()) << "the saved state went with the dropped steps";
    }
}

// Walks around a save made after the first flip. Only that state counts as saved: both the state
// before it and the one after it are unsaved, and coming back by undo or redo clears the mark. A
// new edit made from the saved state must not lose it.
TEST(DocumentHistory, SavedStateFollowsUndoAndRedo)
{
    Project project;
    Document document(project);
    document.newProject();
    flipPixel(document, 0, 0);
    document.markSaved();
    EXPECT_FALSE(document.unsaved());
    flipPixel(document, 0, 1);
    EXPECT_TRUE(document.unsaved());
    document.undo();
    EXPECT_FALSE(document.unsaved());
    document.undo();
    EXPECT_TRUE(document.unsaved());
    document.redo();
    EXPECT_FALSE(document.unsaved());
    document.redo();
    EXPECT_TRUE(document.unsaved());
    document.undo();
    flipPixel(document, 0, 2);  // the saved step stays; the way back to it now passes the new one
    EXPECT_TRUE(document.unsaved());
    document.undo();
    EXPECT_FALSE(document.unsaved());
}

TEST(KeyRepeat, OncePerPressThenAtTheRepeatRate)
{
    KeyRepeat key;
    const float frame = 0.1f, delay = 0.25f, rate = 0.1f;
    std::string acted;
    // One entry per frame of 0.1. At indexes 1 and 2 the key has been held for 0.1 and 0.2, still
    // under the delay of 0.25; index 3, at 0.3, is the first repeat. The press at index 8 acts at
    // once, as the release before it starts the count anew.
    const bool down[] = {true, true, true, true, true, true, false, false, true, false};
    for (bool d : down)
        acted += key.step(d, false, frame, delay, rate) ? 'x' : '.';
    // Pressed at 0, held 0.1 .. 0.5: repeats once 0.25 has passed, then every 0.1.
    EXPECT_EQ(acted, "x..xxx..x.");
    // The second argument reports a press since the last frame, which acts even though the key is
    // up again by now.
    EXPECT_TRUE(key.step(false, true, frame, delay, rate)) << "a tap between frames";
    EXPECT_FALSE(key.step(false, false, frame, delay, rate));
    EXPECT_TRUE(key.step(true, true, frame, delay, rate)) << "tap and held: once";
    EXPECT_FALSE(key.step(true, false, frame, delay, rate));
}

// Every change of project data goes through the document. The project is a
// plain model: no program-wide instance, no program state in it, and the
// document hands it out as const.
template <class P>
concept HasProgramWideProject = requires { P::instance(); };
// Inside a concept a missing member makes the answer false instead of stopping the build, which
// lets the assertions below check that a name is absent.
template <class P>
concept HoldsProgramState = requires(P project) { project.quitRequested; };
static_assert(!HasProgramWideProject<Project>);
static_assert(!HoldsProgramState<Project>);
static_assert(std::is_same_v<decltype(std::declval<Document&>().project()), const Project&>);

// A Project by non-const reference or pointer in `code`.
bool takesWritableProject(const std::string& code)
{
    // The character before the name may be neither a word character nor a colon, so MyProject& is
    // no match.
    static const std::regex mutableProject(R"((^|[^\w:])Project\s*[&*])");
    // Const uses are cut out before the search, because the Project& within const Project& would
    // match as well. In "const Project& a, Project& b" the second one is still found.
    static const std::regex constProject(R"(const\s+Project\s*[&*])");
    return std::regex_search(std::regex_replace(code, constProject, ""), mutableProject);
}

// Outside the model and its storage (src/project) and the document
// (src/document), no source takes writable project data: no function takes a
// Project by non-const reference or pointer, nothing casts a const project
// away, and only the builders of the programs (the platform layer's main and
// the command line's commands) hold a project of their own, which they hand
// to storage and to a document.
TEST(DocumentDoor, NoSourceOutsideTheDocumentWritesTheProject)
{
    namespace fs = std::filesystem;
    // Three ways to hold a project: a variable such as "Project project;", a new expression, and a
    // template argument as in std::make_unique<Project>.
    const std::regex ownProject(R"((^|[^\w:])Project\s+\w+\s*[;{(=]|\bnew\s+Project\b|<\s*Project\s*>)");
    const std::regex castProject(R"(const_cast.*[Pp]roject)");
    const fs::path source = fs::path(KORVANE_SOURCE_DIR) / "src";
    // True for platform/main.cpp and for files directly in cli whose names start with cmd_. They
    // are excused from the ownership check alone; the other checks apply to them too.
    const auto isOwner = [&](const fs::path& path) {
        const fs::path relative = path.lexically_relative(source);
        return relative == "platform/main.cpp"
            || (relative.parent_path() == "cli" && relative.filename().string().starts_with("cmd_"));
    };
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path& path = entry.path();
        // The first part of the path below src, which for a file directly in src is the file's own
        // name.
        const std::string folder = path.lexically_relative(source).begin()->string();
        if (!entry.is_regular_file() || folder == "project" || folder == "document")
            continue;
        std::ifstream in(path);
        std::string line;
        int number = 0;
        ++files;
        while (std::getline(in, line)) {
            ++number;
            // Cuts a line comment off, so that text about projects does not count. Without one,
            // find gives npos and the whole line stays.
            const std::string code = line.substr(0, line.find("//"));
            EXPECT_EQ(code.find("Project::"), std::string::npos) << path << ":" << number << ": " << line;
            EXPECT_FALSE(std::regex_search(code, castProject)) << path << ":" << number << ": " << line;
            EXPECT_FALSE(takesWritableProject(code)) << path << ":" << number << ": " << line;
            if (!isOwner(path))
                EXPECT_FALSE(std::regex_search(code, ownProject)) << path << ":" << number << ": " << line;
        }
    }
    // Without this, a walk that skipped too much would pass with little or nothing checked.
    EXPECT_GT(files, 150);
}

// The check above finds what it looks for.
TEST(DocumentDoor, TheCheckFindsWritableProjectData)
{
    // Tries the search on both a reference and a pointer, with the const forms and a longer type
    // name as the cases that must stay quiet.
    const auto writable = takesWritableProject;
    EXPECT_TRUE(writable("void seed(Project& project);"));
    EXPECT_TRUE(writable("void seed(int n, Project *project);"));
    EXPECT_FALSE(writable("void show(const Project& project);"));
    EXPECT_FALSE(writable("void show(int n, const Project* project);"));
    EXPECT_FALSE(writable("void show(const MyProject& project);"));
}

}  // namespace

TEST_F(DocumentTest, ASaveWhileAnotherProgramHoldsTheProjectsLockSaysSoAndWritesNothing)
{
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvane-lock-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "game.vedrak").string();
    ASSERT_EQ(document.save(path), 0);
    // The bytes of the good save, read before the edit, so that the refused save can be shown to
    // have left them alone.
    const std::string before = [&] {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Makes the document differ from the file; a save that wrote in spite of the lock would show
    // in the bytes.
    document.editPattern("INV", 0, [](SpritePattern& p) { pattern_ops::invert(p, 16); });

    project_lock::Lock held;
    // A lock taken here, outside the document, plays the part of the other program.
    ASSERT_TRUE(project_lock::acquire(path, 0, held).ok());
    EXPECT_EQ(document.save(path), 1);
    EXPECT_EQ(document.lastFileResult().fault, storage::Fault::Locked);
    EXPECT_NE(storage::message(document.lastFileResult()).find("Another program is changing it"), std::string::npos)
        << storage::message(document.lastFileResult());
    // The edit is not on disk, so a failed save must not clear the unsaved mark.
    EXPECT_TRUE(document.unsaved());
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);

    // The same save goes through once the lock is gone, so the refusal left nothing behind that
    // blocks the document.
    held.release();
    EXPECT_EQ(document.save(path), 0);
    EXPECT_FALSE(document.unsaved());
    std::filesystem::remove_all(dir);
}
