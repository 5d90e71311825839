// korvane-cli import, run as a separate process on saved projects.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "msx/exact_composition.h"
#include "project/project_lock.h"
#include "unit/msx/picture_import_fixture.h"
#include "unit/msx/picture_png.h"
#include "unit/export/export_fixture.h"
#include "unit/cli/test_cli_runner.h"
#include "project/project_storage.h"

namespace {

namespace fs = std::filesystem;
using export_fixture::readFile;
using export_fixture::TempDir;
using export_fixture::writeFile;

// A saved project with the distinct palette as palette 4.
class CliImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        Project project;
        import_fixture::makeProject(project);
        projectFile = (dir.path / "game.vedrak").string();
        ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    }

    std::string picture(const std::string& name, const Picture& picture)
    {
        const std::string path = (dir.path / name).string();
        writeFile(path, picture_png::pngOf(picture));
        return path;
    }

    CliRun import(const std::string& arguments) { return runCli("import " + quote(projectFile) + " " + arguments); }

    TempDir dir;
    std::string projectFile;
};

TEST_F(CliImport, AddsTheSpriteGfxAndSavesTheProject)
{
    std::vector<std::string> rows(16, "123.........7777");
    const std::string png = picture("hero.png", import_fixture::drawn(rows));
    const CliRun run = import(quote(png) + " --palette 4");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Sprite GFX 1 \"hero\": 3 layers, patterns 0 1 2 (3 new), palette 4\n");

    Project saved;
    ASSERT_EQ(storage::read(saved, projectFile).code(), 0);
    ASSERT_EQ(saved.spritesGFX.size(), 1u);
    std::vector<int> codes;
    composeExactCodes(saved.spritesGFX[0], saved.patterns, codes);
    EXPECT_EQ(codes[0 * 256 + 5], 1);
    EXPECT_EQ(codes[2 * 256 + 5], 3);
    EXPECT_EQ(codes[3 * 256 + 5], -1);
    EXPECT_EQ(codes[15 * 256 + 15], 7);
    EXPECT_FALSE(fs::exists(projectFile + ".bak"));
}

TEST_F(CliImport, ARenderedPreviewImportsBackToWhereItWas)
{
    Picture drawn = Picture::blank(100, 90);
    for (int x = 30; x < 70; ++x)
        for (int y = 40; y < 80; ++y)
            import_fixture::paintCode(drawn, x, y, import_fixture::distinctPalette(), (x / 3 + y) % 3 + 1);
    ASSERT_EQ(import(quote(picture("first.png", drawn)) + " --palette 4").status, 0);
    const std::string rendered = (dir.path / "rendered.png").string();
    const CliRun render = runCli("render " + quote(projectFile) + " 1 " + quote(rendered) + " --palette 4 --exact");
    ASSERT_EQ(render.status, 0) << render.err;

    const CliRun again = import(quote(rendered) + " --palette 4 --name back");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("(0 new)"), std::string::npos) << again.out;
    Project saved;
    ASSERT_EQ(storage::read(saved, projectFile).code(), 0);
    ASSERT_EQ(saved.spritesGFX.size(), 2u);
    EXPECT_EQ(saved.spritesGFX[1].name, "back");
    EXPECT_EQ(saved.spritesGFX[1].layers, saved.spritesGFX[0].layers);
}

TEST_F(CliImport, SheetsAndNewPalettes)
{
    // Two 8x8 frames of three colours, the second frame repeated.
    Picture sheet = Picture::blank(24, 8);
    const PaletteEntry words[3] = {packPaletteEntry(7, 0, 0), packPaletteEntry(1, 5, 2), packPaletteEntry(3, 3, 6)};
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 8; ++y) {
            const PaletteEntry word = words[(x % 8 + (x < 8 ? y : 2 * y)) % 3];
            sheet.setPixel(x, y, channelLevel(paletteRed(word)), channelLevel(paletteGreen(word)),
                           channelLevel(paletteBlue(word)));
        }
    }
    const CliRun run = import(quote(picture("walk.png", sheet)) + " --new-palette --frame 8x8 --name Walker");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Sprite GFX 1 \"Walker 1\": 2 layers, patterns 0 1 (2 new), palette 5\n"
                       "Sprite GFX 2 \"Walker 2\": 2 layers, patterns 2 3 (2 new), palette 5\n"
                       "Sprite GFX 3 \"Walker 3\": 2 layers, patterns 2 3 (0 new), palette 5\n"
                       "Animation 1 \"Walker\": 3 frames, 4 ticks each\n");
    EXPECT_NE(run.err.find("palette 5 \"Walker\" added"), std::string::npos) << run.err;
    Project saved;
    ASSERT_EQ(storage::read(saved, projectFile).code(), 0);
    ASSERT_EQ(saved.palettes.size(), 6u);
    EXPECT_EQ(saved.palettes[5].name, "Walker");
    ASSERT_EQ(saved.animations.size(), 1u);
    EXPECT_EQ(saved.animations[0].frames, (std::vector<AnimationFrame>{{0, 4}, {1, 4}, {2, 4}}));

    // --no-animation makes the Sprite GFX alone; a single picture never makes one.
    const CliRun without = import(quote(picture("walk.png", sheet)) + " --frame 8x8 --palette 5 --no-animation");
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.out.find("Animation"), std::string::npos) << without.out;
    const CliRun single = import(quote(picture("walk.png", sheet)) + " --palette 5");
    ASSERT_EQ(single.status, 0) << single.err;
    ASSERT_EQ(storage::read(saved, projectFile).code(), 0);
    EXPECT_EQ(saved.spritesGFX.size(), 7u);
    EXPECT_EQ(saved.animations.size(), 1u);
}

TEST_F(CliImport, RefusalsExitOneAndLeaveTheProjectAsItWas)
{
    const std::string before = readFile(projectFile);
    std::vector<std::string> nine(16, std::string(48, '7'));
    for (int cell = 0; cell < 3; ++cell)
        nine[5].replace(size_t(cell * 16), 3, "259");
    Picture off = Picture::blank(2, 2);
    off.setPixel(1, 1, 100, 100, 100);
    writeFile(dir.path / "garbage.png", "not a picture at all");
    writeFile(dir.path / "empty.png", "");
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {quote(picture("nine.png", import_fixture::drawn(nine))) + " --palette 4",
         "line 5, columns 0-15: colours 2, 5, 7, 9 need 3 planes, 9 planes on the line"},
        {quote(picture("off.png", off)) + " --palette 4", "colour (100, 100, 100) at (1, 1), 1 pixel:"},
        {quote(picture("big.png", Picture::blank(257, 1))), "the picture is 257x1; sprite space is 256x256"},
        {quote(picture("clear.png", Picture::blank(3, 3))), "the picture has no opaque pixel"},
        {quote((dir.path / "garbage.png").string()), "garbage.png: not a PNG file"},
        {quote((dir.path / "empty.png").string()), "empty.png: the file is empty"},
        {quote((dir.path / "missing.png").string()), "missing.png: No such file or directory"},
        {quote(dir.str()), ": not a regular file"},
    };
    for (const Case& c : cases) {
        const CliRun run = import(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(readFile(projectFile) == before) << c.arguments;
    }
    const CliRun missing = runCli("import " + quote((dir.path / "none.vedrak").string()) + " "
                                  + quote(picture("one.png", import_fixture::drawn({"1"}))));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("can't open file " + (dir.path / "none.vedrak").string() + ": the file does not exist"), std::string::npos) << missing.err;
}

// A sprite mode 1 project of 8x8 sprites gets one-colour planes of 8x8
// cells, each layer of its colour; more than 4 planes on a line are refused.
TEST_F(CliImport, SpriteModeOneEightByEightProjects)
{
    Project project;
    import_fixture::makeProject(project);
    project.spriteKind = {1, 8, false};
    project.patterns.assign(size_t(geometryOf(project).patternsPerBank()), SpritePattern::blank());
    ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    const std::string before = readFile(projectFile);

    const CliRun crowded = import(quote(picture("crowded.png", import_fixture::drawn({"12345"}))) + " --palette 4");
    EXPECT_EQ(crowded.status, 1) << crowded.err;
    EXPECT_NE(crowded.err.find("lines 0-7 of the picture need up to 5 sprites; sprite mode 1 shows 4"),
              std::string::npos)
        << crowded.err;
    EXPECT_TRUE(readFile(projectFile) == before);

    const std::vector<std::string> rows{"22....77", "2....7.7", "..a.....", "........",
                                        "........", "........", "........", "....3333"};
    std::vector<std::string> tall = rows;
    tall.insert(tall.end(), rows.begin(), rows.end());
    const CliRun run = import(quote(picture("pair.png", import_fixture::drawn(tall))) + " --palette 4");
    ASSERT_EQ(run.status, 0) << run.err;
    Project saved;
    ASSERT_EQ(storage::read(saved, projectFile).code(), 0);
    EXPECT_EQ(saved.spriteKind, (SpriteKind{1, 8, false}));
    ASSERT_EQ(saved.spritesGFX.size(), 1u);
    const std::vector<SpriteLayer>& layers = saved.spritesGFX[0].layers;
    ASSERT_EQ(layers.size(), 8u);
    std::vector<int> colours;
    for (const SpriteLayer& layer : layers)
        colours.push_back(layer.colour);
    EXPECT_EQ(colours, (std::vector<int>{2, 3, 7, 10, 2, 3, 7, 10}));
    EXPECT_EQ(layers[0].pattern, layers[4].pattern);
    EXPECT_EQ(layers[4].y, 8);
    std::vector<int> codes;
    composeExactCodes(saved.spritesGFX[0], saved.patterns, codes, geometryOf(saved));
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 16; ++y) {
            const char c = tall[size_t(y)][size_t(x)];
            EXPECT_EQ(codes[size_t(x * 256 + y)], c == '.' ? -1 : std::stoi(std::string(1, c), nullptr, 16))
                << x << ", " << y;
        }
}

// A read-only project is not replaced, also by root.
TEST_F(CliImport, AnUnwritableProjectExitsOne)
{
    const std::string png = picture("one.png", import_fixture::drawn({"1"}));
    const std::string before = readFile(projectFile);
    fs::permissions(projectFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const CliRun run = import(quote(png) + " --palette 4");
    fs::permissions(projectFile, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("can't write project file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("read-only"), std::string::npos) << "says why: " << run.err;
    EXPECT_TRUE(readFile(projectFile) == before);
}

TEST_F(CliImport, WrongArgumentsExitTwo)
{
    const std::string png = picture("one.png", import_fixture::drawn({"1"}));
    const std::string before = readFile(projectFile);
    const char* const cases[] = {
        "",
        "--palette 0",
        "--palette x",
        "--palette 9",
        "--palette 4 --new-palette",
        "--frame 16",
        "--frame 0x16",
        "--frame 16x257",
        "--frame",
        "--name ''",
        "--approximate=1",
        "--colour 3",
    };
    for (const char* arguments : cases) {
        // No arguments after PROJECT: the picture is missing.
        const std::string all = std::string(arguments).empty() ? std::string() : quote(png) + " " + arguments;
        const CliRun run = import(all);
        EXPECT_EQ(run.status, 2) << arguments << "\n" << run.err;
        // One line that names the fault and points at the help.
        EXPECT_EQ(run.err.rfind("korvane-cli: ", 0), 0u) << arguments << "\n" << run.err;
        const std::string tail = " (see korvane-cli --help)\n";
        EXPECT_TRUE(run.err.size() > tail.size() && run.err.compare(run.err.size() - tail.size(), tail.size(), tail) == 0
                    && std::count(run.err.begin(), run.err.end(), '\n') == 1)
            << arguments << "\n" << run.err;
        EXPECT_TRUE(readFile(projectFile) == before) << arguments;
    }
}

}  // namespace

TEST_F(CliImport, BackgroundFramesToleranceAndReductionOptions)
{
    Picture sheet = Picture::blank(48, 16);
    for (int x = 0; x < 48; ++x)
        for (int y = 0; y < 16; ++y)
            sheet.setPixel(x, y, 32, 32, 32);
    for (int frame : {0, 2})
        for (int x = 4; x < 12; ++x)
            for (int y = 4; y < 12; ++y)
                import_fixture::paintCode(sheet, frame * 16 + x, y, import_fixture::distinctPalette(), frame + 1);
    const std::string png = picture("walk.png", sheet);

    const CliRun plain = import(quote(png) + " --palette 4 --frame 16x16");
    EXPECT_EQ(plain.status, 1) << "the background is no colour of the palette";
    const CliRun chosen = import(quote(png) + " --palette 4 --frame 16x16 --transparent auto --frames 3");
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(chosen.out.rfind("Sprite GFX 1 \"walk 3\": 1 layer", 0), 0u) << chosen.out;
    EXPECT_EQ(chosen.out.find("Sprite GFX 2"), std::string::npos) << chosen.out;
    const CliRun given = import(quote(png) + " --palette 4 --frame 16x16 --transparent 9,9,9 --transparent=32,32,32");
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_NE(given.out.find("Sprite GFX 3 \"walk 3\""), std::string::npos) << given.out;
    EXPECT_NE(given.err.find("frame 2 is transparent and left out"), std::string::npos) << given.err;

    Picture many = Picture::blank(40, 4);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 4; ++y)
            many.setPixel(x, y, uint8_t(x * 6), 100, uint8_t(y * 60));
    const CliRun reduced = import(quote(picture("many.png", many)) + " --new-palette --reduce --dither");
    ASSERT_EQ(reduced.status, 0) << reduced.err;
    EXPECT_NE(reduced.err.find("note: colours reduced to "), std::string::npos) << reduced.err;

    struct Refused {
        const char* options;
        const char* message;
    };
    const Refused refused[] = {
        {"--palette 4 --tolerance 65", "--tolerance takes a number from 0 to 64"},
        {"--palette 4 --transparent 1,2", "--transparent takes R,G,B (each 0 to 255) or auto"},
        {"--palette 4 --reduce", "--reduce makes a new palette for the picture: give --new-palette"},
        {"--new-palette --dither", "--dither goes with --reduce"},
        {"--palette 4 --frames 1", "--frames chooses frames of a sheet: give --frame WxH"},
        {"--palette 4 --frame 16x16 --frames 2-1", "--frames: \"2-1\" is not a frame number"},
    };
    const std::string before = readFile(projectFile);
    for (const Refused& r : refused) {
        const CliRun run = import(quote(png) + " " + r.options);
        EXPECT_EQ(run.status, 2) << r.options;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << r.options << ": " << run.err;
    }
    EXPECT_EQ(readFile(projectFile), before);
}

TEST_F(CliImport, WaitsForAnotherWriterOfTheProject)
{
    std::vector<std::string> rows(16, "123.........7777");
    const std::string png = picture("hero.png", import_fixture::drawn(rows));
    project_lock::Lock held;
    ASSERT_TRUE(project_lock::acquire(projectFile, 0, held).ok());
    // The other writer finishes a moment later: the import waits and then
    // adds its Sprite GFX. An import that ignored the lock would have saved
    // before the release.
    fs::file_time_type released;
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        released = fs::file_time_type::clock::now();
        held.release();
    });
    const CliRun run = import(quote(png) + " --palette 4");
    release.join();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GE(fs::last_write_time(projectFile), released) << "the import saved while the lock was held";
    Project saved;
    ASSERT_EQ(storage::read(saved, projectFile).code(), 0);
    EXPECT_EQ(saved.spritesGFX.size(), 1u);
}
