// "Export GIF..." in the Animations window: through the save chooser, on a
// worker thread, the same file the command line renders; greyed out for an
// animation with no frame to show; a cancel or a failure leaves what was
// there.
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "app/file_chooser.h"
#include "gui/sprite_gfx_fixture.h"
#include "project/project_storage.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/export/export_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string chooserTitle = "Export Animation GIF";

// Gives each test a project with one exportable animation and the Animations window open. The GIF
// is written on another thread while the test draws frames, so tests either wait with waitForGif
// or hold the writer inside the gifFrameWritten callback.
class AnimationGifExport : public SpriteGfxTest {
protected:
    void SetUp() override
    {
        SpriteGfxTest::SetUp();
        fillProject();
        program->animations.setOpen(true);
        frames(2);
        // Filling the project counts as an edit; clearing the mark here lets a test check that
        // exporting makes none.
        program->document.markSaved();
    }

    void TearDown() override
    {
        // The test that ends the program leaves this pointer null, and then there is no job left
        // to cancel.
        if (program != nullptr)
            tool().gifJob.cancel();
        file_chooser::close();
        SpriteGfxTest::TearDown();
    }

    ToolAnimations& tool() { return program->animations; }

    // Patterns with OR lines under overlapping layers, so that the three
    // compositions differ; an animation with a frame naming no Sprite GFX.
    void fillProject()
    {
        for (int p = 0; p < 4; ++p) {
            SpritePattern& bankPattern = pattern(p);
            for (int x = 0; x < SpritePattern::side; ++x)
                for (int y = 0; y < SpritePattern::side; ++y)
                    bankPattern.setPixel(x, y, (x * (p + 2) + y) % 3 != 0);
            for (int line = 0; line < SpritePattern::side; ++line) {
                bankPattern.lineColour[size_t(line)] = (line + p * 5) % 15 + 1;
                bankPattern.lineOr[size_t(line)] = (line + p) % 3 == 0;
            }
        }
        gfxList().clear();
        // Layers of one Sprite GFX lie 4 - g pixels apart across and 3 + g down, so they overlap.
        // They use patterns g and g + 1, at most 3, which is why four patterns are filled.
        for (const int g : {0, 1, 2})
            gfxList().push_back({std::string(1, char('a' + g)), {{20 + g, 30, g, true, 15}, {24, 33 + g, g + 1, true, 15}}});
        // Each frame is a Sprite GFX index and a duration. Index 9 is past the three that exist,
        // so only three of the four frames can be shown.
        Animation animation{"Walk / run", 50, true, {{0, 3}, {2, 5}, {9, 2}, {1, 1}}};
        project().animations = {animation};
        // A changed copy of the last palette becomes the current one, so an export that used
        // another palette could give other bytes than the command line does.
        project().palettes.push_back(project().palettes.back());
        project().palettes.back().entries[3] = packPaletteEntry(7, 1, 2);
        editor().state.currentPalette = int32_t(project().palettes.size()) - 1;
    }

    // The project saved in `folder` as the project the window shows.
    std::string saveProjectIn(const fs::path& folder)
    {
        fs::create_directories(folder);
        const std::string file = (folder / "game.vedrak").string();
        EXPECT_EQ(storage::save(project(), file, false).code(), 0);
        // The chooser proposes its file in the folder of this name, which the case with an empty
        // typed name relies on.
        project().fileName = file;
        return file;
    }

    // Opens the chooser with "Export GIF...", types `name` over the proposed
    // one (unless empty) and clicks OK.
    void exportAs(const std::string& name)
    {
        clickItem("Animations/Export GIF");
        // One more frame after the click, so that the chooser's window exists when popupOpen looks
        // for it.
        frame();
        ASSERT_TRUE(popupOpen(chooserTitle.c_str()));
        if (!name.empty()) {
            clickItem(chooserTitle + "/File name");
            // Selecting everything first makes the typed text replace the proposed name instead of
            // adding to it.
            selectAll();
            typeText(name.c_str());
        }
        clickItem(chooserTitle + "/OK");
    }

    // Draws frames until the writer is done (never waiting on it otherwise).
    void waitForGif()
    {
        // Gives up after 30000 rounds of 2 ms, at least a minute, so a stuck writer fails the test
        // instead of hanging it.
        for (int i = 0; i < 30000 && tool().gifJob.running(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(tool().gifJob.running());
        // The window draws once more with the writer finished, before a test reads its messages.
        frame();
    }
};

}  // namespace

TEST_F(AnimationGifExport, WritesTheFileTheCommandLineRenders)
{
    export_fixture::TempDir dir;
    const std::string projectFile = saveProjectIn(dir.path / "game");
    // The command line takes the palette by its index in the project, but counts animations from
    // 1.
    const std::string palette = std::to_string(editor().state.currentPalette);
    struct Case {
        bool exact, orDraw;
        int zoom;
        std::string typed;  // empty: the proposed name, in the project's folder
        fs::path written;
        std::string options;
    };
    // The names cover three ways to get a path: in "Walk / run" the two spaces and the slash each
    // become an underscore, "or" gains its extension, and "plain.gif" stays as typed.
    const Case cases[] = {
        {true, false, 2, "", dir.path / "game" / "Walk___run.gif", "--zoom 2 --exact"},
        {false, true, 4, (dir.path / "or").string(), dir.path / "or.gif", "--zoom 4"},
        {false, false, 3, (dir.path / "plain.gif").string(), dir.path / "plain.gif", "--zoom 3 --no-or"},
    };
    std::set<std::string> written;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        editor().preview.exact = c.exact;
        editor().preview.orDraw = c.orDraw;
        tool().gifZoom = c.zoom;
        exportAs(c.typed);
        waitForGif();
        ASSERT_FALSE(tool().errorShown()) << tool().errorText();
        const std::string window = export_fixture::readFile(c.written);
        ASSERT_FALSE(window.empty());
        // Three frames, not four: the one naming Sprite GFX 9 is left out.
        EXPECT_EQ(tool().doneText(), "GIF written: " + c.written.string() + " (3 frames, "
                                         + exporter::sizeText(window.size()) + ")");
        tool().dismissMessages();

        const fs::path cliFile = dir.path / "cli.gif";
        const CliRun run = runCli("render " + quote(projectFile) + " --animation 1 " + quote(cliFile.string())
                                  + " --palette " + palette + " " + c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a
        // failure.
        EXPECT_TRUE(export_fixture::readFile(cliFile) == window) << "the same bytes";
        written.insert(window);
    }
    EXPECT_EQ(written.size(), std::size(cases)) << "each composition shows differently";
    EXPECT_FALSE(program->document.unsaved()) << "nothing in the project changed";
    EXPECT_FALSE(program->document.canUndo());
}

TEST_F(AnimationGifExport, AnAnimationWithNoFrameToShowCannotBeExported)
{
    // No frames at all, then frames that name only Sprite GFX 7 and 12, where the project has 0 to
    // 2.
    for (const std::vector<AnimationFrame>& missing : {std::vector<AnimationFrame>{}, {{7, 2}, {12, 1}}}) {
        project().animations[0].frames = missing;
        frame();
        clickItem("Animations/Export GIF");
        frame();
        EXPECT_FALSE(file_chooser::isShowing());
        moveMouse(item("Animations/Export GIF").centre());
        frames(2);
        // Reads "noframe" without a space because drawnText finds only visible glyphs, and blanks
        // draw none.
        EXPECT_NE(tooltipText().find("noframe"), std::string::npos) << tooltipText();
        moveMouse(ImVec2(1900, 1070));
    }
}

TEST_F(AnimationGifExport, CancelLeavesTheOldFileAndNoTemporary)
{
    export_fixture::TempDir dir;
    saveProjectIn(dir.path);
    const fs::path target = dir.path / "big.gif";
    export_fixture::writeFile(target, "the old GIF");
    // With 255 frames, nearly all the work is still ahead when the writer is held after the first.
    project().animations[0].frames.assign(255, AnimationFrame{1, 1});
    tool().gifZoom = 16;

    // The writer waits after its first frame until Cancel was clicked.
    std::promise<void> cancelled;
    std::shared_future<void> clicked = cancelled.get_future().share();
    std::atomic<int> framesSeen{0};
    // Runs on the writer's thread and refers to locals of this test, so the writer must have ended
    // before they go. The time limit lets the writer go on even if the test never reaches
    // set_value.
    tool().gifFrameWritten = [&](int) {
        if (++framesSeen == 1)
            clicked.wait_for(std::chrono::seconds(60));
    };
    exportAs(target.string());
    frame();
    ASSERT_TRUE(popupOpen("Overwrite file ?"));
    clickItem("Overwrite file ?/Replace");
    // Waits without drawing until the writer is held in its callback; the frame after it then
    // shows a job in progress.
    for (int i = 0; i < 30000 && framesSeen == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frame();
    ASSERT_TRUE(tool().gifJob.running());
    EXPECT_TRUE(app->animating()) << "the loop keeps drawing the progress";
    EXPECT_EQ(tool().gifJob.frameCount(), 255);
    clickItem("Animations/GIF Cancel");
    // Released only now: clickItem has drawn five frames, so the click was handled while the
    // writer stood still and no second frame could slip through.
    cancelled.set_value();
    waitForGif();
    EXPECT_EQ(framesSeen, 1);
    EXPECT_FALSE(tool().errorShown()) << tool().errorText();
    EXPECT_FALSE(tool().doneShown()) << tool().doneText();
    EXPECT_EQ(export_fixture::readFile(target), "the old GIF");
    // The exact listing also proves that no half-written file was left beside the old one.
    EXPECT_EQ(export_fixture::entries(dir.path), (std::set<std::string>{"big.gif", "game.vedrak"}));
    frames(3);
    EXPECT_FALSE(app->animating()) << "the loop rests again";
}

// A link leading into a folder that does not exist, and a folder no file
// can be made in (not even by root): each shows why and nothing is written.
TEST_F(AnimationGifExport, AFileThatCannotBeWrittenShowsWhyAndWritesNothing)
{
    export_fixture::TempDir dir;
    saveProjectIn(dir.path);
    // A link can be made before its target exists. The link itself remains, so "walk.gif" is in
    // the listing at the end although nothing was written.
    fs::create_symlink(dir.path / "gone" / "walk.gif", dir.path / "walk.gif");
    struct Case {
        std::string path;
        std::string why;  // part of the message
    };
    const Case cases[] = {
        {(dir.path / "walk.gif").string(), "symbolic link to " + (dir.path / "gone" / "walk.gif").string()},
        {"/proc/self/walk.gif", "/proc/self/walk.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        exportAs(c.path);
        waitForGif();
        ASSERT_TRUE(tool().errorShown());
        EXPECT_NE(tool().errorText().find(c.why), std::string::npos) << tool().errorText();
        EXPECT_FALSE(tool().doneShown());
        frames(2);
        EXPECT_TRUE(popupOpen("Error"));
        // Dismisses the message, so that the next path starts without the error of this one.
        clickItem("Animations/Understood");
        EXPECT_FALSE(tool().errorShown());
    }
    EXPECT_EQ(export_fixture::entries(dir.path), (std::set<std::string>{"game.vedrak", "walk.gif"}));
    EXPECT_FALSE(fs::exists(dir.path / "gone"));
    EXPECT_FALSE(fs::exists("/proc/self/walk.gif"));
}

// Another project, or the program's end, while the GIF is written: the
// writer is stopped and waited for, and the old file stays.
TEST_F(AnimationGifExport, AnotherProjectOrTheEndStopsTheWriter)
{
    export_fixture::TempDir dir;
    const std::string projectFile = saveProjectIn(dir.path);
    const fs::path target = dir.path / "walk.gif";
    // The program's end has to come last, since it destroys the program the other case works on.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "the end" : "another project");
        export_fixture::writeFile(target, "the old GIF");
        std::atomic<bool> held{false};
        // The callback keeps the job's address, so the writer's thread does not go through the
        // fixture's program pointer, which this test resets.
        const exporter::AnimationGifJob* job = &tool().gifJob;
        tool().gifFrameWritten = [job, &held](int) {
            held = true;
            // Holding the writer until it is told to stop makes sure it is in the middle of a file
            // when the project or program goes away.
            while (!job->stopRequested())
                std::this_thread::yield();
        };
        exportAs(target.string());
        frame();
        clickItem("Overwrite file ?/Replace");
        for (int i = 0; i < 30000 && !held; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(held);
        if (quit) {
            // Destroying the program has to end the writer before this returns: the callback uses
            // `held`, which dies with this round, and the target is read just below.
            owned.reset();
            program = nullptr;
            app = nullptr;
        } else {
            app->mainMenuBar.openProjectFile(projectFile);
            // Checked with no frame drawn in between, so opening a project must itself wait for
            // the writer, not leave that to a later frame.
            EXPECT_FALSE(tool().gifJob.running());
            frames(2);
            EXPECT_FALSE(tool().errorShown() || tool().doneShown());
            EXPECT_FALSE(app->mainMenuBar.errorShown()) << app->mainMenuBar.errorText();
        }
        EXPECT_EQ(export_fixture::readFile(target), "the old GIF");
        std::set<std::string> besidesTheProject = export_fixture::entries(dir.path);
        besidesTheProject.erase("game.vedrak");
        // The backup made in the first round is still in the folder in the second, so it is taken
        // out in both.
        besidesTheProject.erase("game.vedrak.bak");  // the load's backup
        EXPECT_EQ(besidesTheProject, std::set<std::string>{"walk.gif"}) << "no temporary";
    }
}
