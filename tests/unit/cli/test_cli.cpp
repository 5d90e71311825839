// korvane-cli, run as a separate process on projects saved by the storage.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <set>

#include <stb_image.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "base/version.h"
#include "export/asm_writer.h"
#include "msx/composition.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/project/test_pipe_guard.h"
#include "unit/export/export_fixture.h"
#include "project/project_storage.h"

using namespace export_fixture;
namespace fs = std::filesystem;

namespace {

// The assembler files lie directly in this folder. The other formats have a folder each below it,
// named as in ExportInEachFormat.
const fs::path goldenDir = fs::path(KORVANE_SOURCE_DIR) / "tests/data/export";

// A project file of the export fixture in its own folder.
class Cli : public ::testing::Test {
protected:
    // Runs before each test, so every one starts with a freshly saved project. The output folder
    // is separate from the project's, and so a listing of it shows only what a command wrote.
    void SetUp() override
    {
        fill(project);
        projectFile = (dir.path / "fixture.vedrak").string();
        ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
        fs::create_directory(dir.path / "out");
        out = dir.path / "out";
    }

    TempDir dir;
    Project project;
    std::string projectFile;
    fs::path out;
};

// Three bytes a pixel, row after row from the top. at() checks no bounds, so the size must be
// asserted before pixels are read.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<uint8_t, 3> at(int x, int y) const
    {
        // For an image 256 wide, pixel (2, 1) starts at byte (1 * 256 + 2) * 3 = 774.
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Image readPng(const fs::path& path)
{
    Image image;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, which keeps the stride of
    // at() right. The file's own count lands in channels and is not used.
    unsigned char* data = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 3);
    if (data == nullptr)
        return image;
    // The pixels are copied before the library's buffer is released. A file that cannot be read
    // leaves rgb empty.
    image.rgb.assign(data, data + size_t(image.width) * size_t(image.height) * 3);
    stbi_image_free(data);
    return image;
}

// Red is the lowest byte, then green and blue. The top byte is dropped, as the images are compared
// without alpha: 0xFF332211 gives 0x11, 0x22, 0x33.
std::array<uint8_t, 3> rgbOf(uint32_t packed)
{
    return {uint8_t(packed & 0xFF), uint8_t((packed >> 8) & 0xFF), uint8_t((packed >> 16) & 0xFF)};
}

// The preview the editor would show: composition of every cell, background where empty.
std::vector<std::array<uint8_t, 3>> expectedPreview(const Project& project, int gfx, int palette, bool orDraw)
{
    // GFX numbers count from 1 and their list from 0, hence the subtraction. Palettes need none,
    // because entry 0 of their list is a placeholder that no command line number reaches.
    std::vector<PixelStack> stacks;
    composeStacks(project.spritesGFX[size_t(gfx - 1)], project.patterns, stacks);
    // Cells start as magenta, the background of the rendered image, and keep it where no layer has
    // a pixel.
    std::vector<std::array<uint8_t, 3>> cells(size_t(pixelStackCount), {255, 0, 255});
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            const PixelStack& stack = stacks[size_t(stackIndex(x, y))];
            if (!stack.empty())
                cells[size_t(x * 256 + y)] = rgbOf(composePixel(stack, orDraw, project.palettes[size_t(palette)]));
        }
    return cells;
}

// Every pixel of `image` is its sprite-space cell's colour, magnified `zoom` times.
void expectPreview(const Image& image, const std::vector<std::array<uint8_t, 3>>& cells, int zoom)
{
    // A failed assertion leaves only this function, not the test that called it. It is needed here
    // because the loops below index the cells by the image's own size.
    ASSERT_EQ(image.width, 256 * zoom);
    ASSERT_EQ(image.height, 256 * zoom);
    // Stops after five wrong pixels; a wrong palette would otherwise report tens of thousands.
    int wrong = 0;
    for (int y = 0; y < image.height && wrong < 5; ++y)
        for (int x = 0; x < image.width && wrong < 5; ++x)
            if (image.at(x, y) != cells[size_t((x / zoom) * 256 + y / zoom)]) {
                // Whole division maps a magnified pixel to its cell: at zoom 3, pixel (7, 4)
                // belongs to cell (2, 1), index 513.
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
                ++wrong;
            }
}

TEST_F(Cli, HelpExitsZero)
{
    // Help is also answered after a command whose project and folder are missing, so it must be
    // recognised before the arguments are counted.
    for (const char* args : {"--help", "export --help", "-h"}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 0) << args;
        EXPECT_NE(run.out.find("korvane-cli export PROJECT DIR [--format asm|sdasz80|c|bin] [--prefix P] "
                               "[--only palettes|patterns|gfx|anims]"),
                  std::string::npos);
        EXPECT_NE(run.out.find("korvane-cli render PROJECT GFX OUT.png"), std::string::npos);
    }
}

TEST_F(Cli, VersionIsTheBuildsVersion)
{
    const CliRun run = runCli("--version");
    EXPECT_EQ(run.status, 0);
    // The whole output is compared, so the version stays one line that a script can read.
    EXPECT_EQ(run.out, std::string("korvane-cli ") + korvaneVersion() + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_NE(runCli("--help").out.find("korvane-cli --help | --version"), std::string::npos);
}

TEST_F(Cli, ExportWritesTheGoldenFiles)
{
    const CliRun run = runCli("export " + quote(projectFile) + " " + quote(out.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The names are compared as a set first, which also catches a file too many. The loop after it
    // then compares the contents.
    EXPECT_EQ(entries(out),
              (std::set<std::string>{"palettes.asm", "sprite_patterns.asm", "sprite_gfx.asm", "sprite_anims.asm"}));
    for (const std::string& name : entries(out))
        EXPECT_EQ(readFile(out / name), readFile(goldenDir / name)) << name;
}

TEST_F(Cli, OnlyWritesOneFile)
{
    struct Case {
        const char* option;
        const char* file;
    };
    // Covers both spellings, with a space and with an equals sign, and places the option before
    // the project and the folder.
    for (const Case& c : {Case{"--only palettes", "palettes.asm"}, Case{"--only=patterns", "sprite_patterns.asm"},
                          Case{"--only gfx", "sprite_gfx.asm"}}) {
        // A new folder for each case, or files from the case before would appear in the listing.
        TempDir target;
        const CliRun run = runCli(std::string("export ") + c.option + " " + quote(projectFile) + " "
                                  + quote(target.str()));
        ASSERT_EQ(run.status, 0) << c.option << run.err;
        EXPECT_EQ(entries(target.path), std::set<std::string>{c.file}) << c.option;
        EXPECT_EQ(readFile(target.path / c.file), readFile(goldenDir / c.file)) << c.option;
    }
}

TEST_F(Cli, WrongArgumentsExitTwo)
{
    const std::string p = quote(projectFile);
    const std::string o = quote(out.string());
    const std::string png = quote((out / "x.png").string());
    // Status 2 stands for a wrong command line and 1 for trouble with files. A GFX or palette
    // number beyond the project's own also counts as 2, although that is known only once the
    // project has been read.
    const std::string cases[] = {
        "",
        "frobnicate " + p,
        "export",
        "export " + p,
        "export " + p + " " + o + " extra",
        "export " + p + " " + o + " --only sprites",
        "export " + p + " " + o + " --only",
        "export " + p + " " + o + " --verbose",
        "render " + p + " 1",
        "render " + p + " abc " + png,
        "render " + p + " 0 " + png,
        "render " + p + " -1 " + png,
        "render " + p + " 1 " + png + " --zoom 0",
        "render " + p + " 1 " + png + " --zoom 17",
        "render " + p + " 1 " + png + " --zoom 2x",
        "render " + p + " 1 " + png + " --palette 0",
        "render " + p + " 1 " + png + " --palette",
        "render " + p + " 1 " + png + " --no-or=yes",
        "render " + p + " 3 " + png,                   // the project has two Sprite GFX
        "render " + p + " 1 " + png + " --palette 3",  // and two palettes
        "export " + p + " " + o + " --format",
        "export " + p + " " + o + " --format rom",
        "export " + p + " " + o + " --format ASM",
        "export " + p + " " + o + " --format=",
        "export " + p + " " + o + " --prefix 9lives",
        "export " + p + " " + o + " --prefix 'he ro'",
        "export " + p + " " + o + " --prefix=_x",
        "export " + p + " " + o + " --prefix",
        "export " + p + " " + o + " --format c --format bin",
        "export " + p + " " + o + " --format c --format=c",
        "export " + p + " " + o + " --only gfx --only gfx",
        "export " + p + " " + o + " --prefix a --prefix b",
        "render " + p + " 1 " + png + " --zoom 2 --zoom 3",
        "render " + p + " 1 " + png + " --no-or --no-or",
    };
    for (const std::string& args : cases) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.err;
        // One line naming the fault, and where the usage text is.
        EXPECT_EQ(run.err.rfind("korvane-cli: ", 0), 0u) << args << "\n" << run.err;
        // The first newline is also the last character, so the message is one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << args << "\n" << run.err;
        EXPECT_NE(run.err.find("korvane-cli --help"), std::string::npos) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
    // Many of the export cases name a valid project and folder, so this shows that every argument
    // is checked before the first file is written.
    EXPECT_TRUE(entries(out).empty()) << "nothing written on wrong arguments";
}

// DIR and its missing parents are created, as a game's Makefile expects.
TEST_F(Cli, ExportCreatesTheFolderAndItsParents)
{
    // Three levels are missing here: src, gfx and hero.
    const fs::path target = dir.path / "src" / "gfx" / "hero";
    const CliRun run = runCli("export " + quote(projectFile) + " " + quote(target.string()) + " --only gfx");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(entries(target), std::set<std::string>{"sprite_gfx.asm"});
    EXPECT_EQ(readFile(target / "sprite_gfx.asm"), readFile(goldenDir / "sprite_gfx.asm"));
}

// A folder that cannot be made (a regular file in its way) exits 1 with the
// folder and the reason, and nothing is written.
TEST_F(Cli, FolderUnderARegularFileExitsOne)
{
    export_fixture::writeFile(dir.path / "plain", "x");
    // The file is the target itself, its parent, or two levels up. In all three the message names
    // the folder as it was given, not the part of the path that failed.
    const std::string cases[] = {(dir.path / "plain").string(), (dir.path / "plain" / "gfx").string(),
                                 (dir.path / "plain" / "gfx" / "deeper").string()};
    for (const std::string& target : cases) {
        const CliRun run = runCli("export " + quote(projectFile) + " " + quote(target));
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_EQ(run.err, "korvane-cli: can't create folder " + target + ": " + std::strerror(ENOTDIR) + "\n");
    }
    EXPECT_EQ(readFile(dir.path / "plain"), "x");
    // Nothing was added beside the file, and the check above shows that its content was kept.
    EXPECT_EQ(entries(dir.path), (std::set<std::string>{"fixture.vedrak", "out", "plain"}));
}

TEST_F(Cli, ArgumentErrorsNameTheFault)
{
    // Here p holds both the project and the folder, unlike in WrongArgumentsExitTwo, where it is
    // the project alone.
    const std::string p = quote(projectFile) + " " + quote(out.string());
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"export " + p + " --format rom", "--format takes asm, sdasz80, c, bin, not \"rom\""},
        {"export " + p + " --prefix 9lives",
         "--prefix: the prefix \"9lives\" must start with a letter (a to z, A to Z)"},
        {"export " + p + " --prefix hero-",
         "--prefix: the prefix \"hero-\" may hold only letters, digits and underscores"},
        {"export " + p + " --format c --format=bin", "--format is given twice"},
        {"export " + p + " --only gfx --only=gfx", "--only is given twice"},
        {"export " + p + " --only sprites", "--only takes palettes, patterns, gfx, anims, not \"sprites\""},
        {"frobnicate", "unknown command \"frobnicate\""},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        // The text is compared whole, so a change to a message or to a list of accepted words has
        // to be made here too.
        EXPECT_EQ(run.err, "korvane-cli: " + c.message + " (see korvane-cli --help)\n") << c.args;
    }
    EXPECT_TRUE(entries(out).empty());
}

// Each format and a prefix through the command line: the golden files of
// the format, with the prefix in front of every file name.
TEST_F(Cli, ExportInEachFormat)
{
    // goldens is the folder below goldenDir. For asm it is empty, which leaves goldenDir itself.
    struct Case {
        const char* format;
        const char* goldens;
    };
    for (const Case& c : {Case{"asm", ""}, Case{"sdasz80", "sdasz80"}, Case{"c", "c"}, Case{"bin", "bin"}}) {
        SCOPED_TRACE(c.format);
        TempDir target;
        const CliRun run = runCli("export " + quote(projectFile) + " " + quote(target.str()) + " --format " + c.format);
        ASSERT_EQ(run.status, 0) << run.err;
        std::set<std::string> goldens;
        // The expected names come from the folder, so a new golden file is picked up without a
        // change here. Only regular files count, because the top folder also holds the folders of
        // the other formats.
        for (const auto& entry : fs::directory_iterator(goldenDir / c.goldens))
            if (entry.is_regular_file())
                goldens.insert(entry.path().filename().string());
        EXPECT_EQ(entries(target.path), goldens);
        for (const std::string& name : goldens)
            EXPECT_EQ(readFile(target.path / name), readFile(goldenDir / c.goldens / name)) << name;

        TempDir prefixed;
        // Uses the spelling with an equals sign, where the run above used a space, so each format
        // goes through both.
        const CliRun withPrefix = runCli("export " + quote(projectFile) + " " + quote(prefixed.str()) + " --format="
                                         + c.format + " --prefix=lvl1_ --only patterns");
        ASSERT_EQ(withPrefix.status, 0) << withPrefix.err;
        for (const std::string& name : entries(prefixed.path))
            EXPECT_EQ(name.rfind("lvl1_sprite_", 0), 0u) << name;
        // With no files at all the loop above would pass without having checked anything.
        EXPECT_FALSE(entries(prefixed.path).empty());
    }
}

TEST_F(Cli, UnreadableOrRefusedProjectExitsOne)
{
    export_fixture::writeFile(dir.path / "broken.vedrak", "{ \"title\" : ");
    export_fixture::writeFile(dir.path / "list.vedrak", "[1, 2, 3]\n");
    export_fixture::writeFile(dir.path / "empty.vedrak", "");
    // Valid JSON and a list, like list.vedrak, but shaped like a pattern file, so it must get the
    // more exact message.
    export_fixture::writeFile(dir.path / "patterns.vedrak", "[[[0, 1], [false], [15]]]\n");
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {(dir.path / "none.vedrak").string(), "the file does not exist"},
        {out.string(), "it is a folder, not a regular file"},
        {(dir.path / "broken.vedrak").string(), "it is not a JSON file"},
        {(dir.path / "list.vedrak").string(), "it is a JSON list, not a Korvane project"},
        {(dir.path / "empty.vedrak").string(), "the file is empty"},
        {(dir.path / "patterns.vedrak").string(), "it is a pattern-only file (.sprpat), not a Korvane project"},
    };
    for (const Case& c : cases) {
        // Both commands must refuse the project in the same way, before they make any output.
        for (const std::string& args : {"export " + quote(c.file) + " " + quote(out.string()),
                                        "render " + quote(c.file) + " 1 " + quote((out / "x.png").string())}) {
            const CliRun run = runCli(args);
            EXPECT_EQ(run.status, 1) << args;
            EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
    }
    EXPECT_TRUE(entries(out).empty());
}

// A named pipe given as the project (a build rule with a wrong name) is
// refused at once instead of waiting for a writer.
TEST_F(Cli, NamedPipeAsProjectExitsOneWithoutWaiting)
{
    const std::string pipe = (dir.path / "pipe.vedrak").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // An ordinary open of a pipe for reading blocks until another process opens it for writing.
    // Both commands must therefore find out what the file is before they read from it.
    for (const std::string& args : {"export " + quote(pipe) + " " + quote(out.string()),
                                    "render " + quote(pipe) + " 1 " + quote((out / "x.png").string())}) {
        bool waited = false;
        // The command runs inside the helper so that a blocked run shows up in waited as a failure
        // and does not hang the tests.
        const CliRun run = runBesidePipe(pipe, [&] { return runCli(args); }, waited);
        EXPECT_FALSE(waited) << args;
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_NE(run.err.find(pipe), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("it is a named pipe (FIFO), not a regular file"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(entries(out).empty());
}

// The command line only reads the project: no backup appears beside it.
TEST_F(Cli, LeavesNoBackupBesideTheProject)
{
    for (const std::string& args : {"export " + quote(projectFile) + " " + quote(out.string()) + " --only gfx",
                                    "render " + quote(projectFile) + " 1 " + quote((out / "r.png").string())}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        // Tests save the project without a backup, so a .bak file found here could only come from
        // the command.
        EXPECT_FALSE(fs::exists(projectFile + ".bak")) << args;
    }
    EXPECT_EQ(readFile(out / "sprite_gfx.asm"), readFile(goldenDir / "sprite_gfx.asm"));
}

TEST_F(Cli, RenderMatchesTheComposition)
{
    struct Case {
        int gfx, palette, zoom;
        bool orDraw;
    };
    // The order is GFX, palette, zoom and OR mixing. Together the rows use both GFX, both palettes
    // and three zooms, with mixing on and off.
    const Case cases[] = {{1, 1, 1, true}, {1, 2, 1, false}, {2, 2, 3, true}, {1, 1, 2, false}};
    // What the file holds: every layer read from a file is visible.
    Project loaded;
    // The expected image is built from the loaded copy and not from project, because the command
    // also sees only what the file holds.
    ASSERT_EQ(storage::load(loaded, projectFile).code(), 0);
    // Guards that premise: if loading began to keep layers hidden, this line would say so before
    // the images were compared.
    ASSERT_TRUE(loaded.spritesGFX[0].layers[2].visible);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gfx " << c.gfx << " palette " << c.palette << " zoom " << c.zoom
                                        << (c.orDraw ? "" : " --no-or"));
        const fs::path png = out / "preview.png";
        std::string args = "render " + quote(projectFile) + " " + std::to_string(c.gfx) + " " + quote(png.string())
            + " --palette " + std::to_string(c.palette) + " --zoom " + std::to_string(c.zoom);
        if (!c.orDraw)
            args += " --no-or";
        const CliRun run = runCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // All cases write to the same preview.png, so each render after the first also replaces an
        // existing file.
        expectPreview(readPng(png), expectedPreview(loaded, c.gfx, c.palette, c.orDraw), c.zoom);
    }
}

// The mixing cases of the composition, through the command line: each
// pattern is full, in one colour code, with or without the OR bit.
TEST(CliRender, OrMixingCases)
{
    TempDir dir;
    Project project;
    project.newProject();
    Palette palette{"codes", {}};
    // The sixteen colours must all differ, or a pixel could not tell its code. Codes 3 and 11
    // share the first and last value, 3 and 4, but their middle values are 1 and 5.
    for (int code = 0; code < 16; ++code)
        palette.entries.push_back(packPaletteEntry(code % 8, code / 2, 7 - code % 8));
    // The empty first entry fills the unused place 0. The commands below give no --palette and so
    // use number 1, the palette built here.
    project.palettes = {Palette{}, palette};
    project.patterns.assign(64, SpritePattern::blank());
    // Sets every pixel and gives all lines the same colour code and OR bit, so the result at a
    // point depends only on which layers cover it.
    auto full = [&](int index, int code, bool orBit) {
        SpritePattern& pattern = project.patterns[size_t(index)];
        pattern.pixels.fill(1);
        pattern.lineColour.fill(code);
        pattern.lineOr.fill(orBit);
    };
    full(1, 2, false);
    full(2, 1, true);
    full(3, 4, true);
    full(4, 1, false);
    // A layer is x, y, pattern number and visibility, with the front layer first. In the first GFX
    // the second layer is moved by 8, so that points covered by one layer, both or none all exist.
    project.spritesGFX = {
        SpriteGfx{"plain over OR", {{0, 0, 1, true}, {8, 8, 2, true}}},
        SpriteGfx{"OR over plain", {{0, 0, 3, true}, {0, 0, 4, true}}},
        SpriteGfx{"plain over plain", {{0, 0, 1, true}, {0, 0, 4, true}}},
    };
    const std::string file = (dir.path / "mix.vedrak").string();
    ASSERT_EQ(storage::save(project, file, false).code(), 0);

    struct Case {
        int gfx;
        bool orDraw;
        int x, y;
        int code;  // -1: background
    };
    // Codes mix bit by bit: 2 and 1 give 3. The OR bit counts on the layer behind, not on the one
    // in front, so in the second GFX code 4 over a plain 1 stays 4 and does not become 5.
    const Case cases[] = {
        {1, true, 10, 10, 3},    // layer 0 (code 2) takes in layer 1 (OR, code 1)
        {1, false, 10, 10, 2},   // without mixing the front layer shows
        {1, true, 2, 2, 2},      // only layer 0
        {1, true, 20, 20, 1},    // only the OR layer, nothing in front of it
        {1, true, 30, 30, -1},   // nothing
        {2, true, 5, 5, 4},      // layer 0 with OR (code 4) in front of a plain layer (code 1)
        {2, false, 5, 5, 4},
        {3, true, 5, 5, 2},      // no OR bit anywhere: the front layer
    };
    for (const Case& c : cases) {
        const fs::path png = dir.path / "mix.png";
        const CliRun run = runCli("render " + quote(file) + " " + std::to_string(c.gfx) + " " + quote(png.string())
                                  + (c.orDraw ? "" : " --no-or"));
        ASSERT_EQ(run.status, 0) << run.err;
        const Image image = readPng(png);
        ASSERT_EQ(image.width, 256);
        // Code -1 expects the magenta background. The other codes are converted from the palette
        // entry, so the test needs no colour values of its own.
        const std::array<uint8_t, 3> expected =
            c.code < 0 ? std::array<uint8_t, 3>{255, 0, 255} : rgbOf(paletteEntryToRgba(palette.entries[size_t(c.code)]));
        EXPECT_EQ(image.at(c.x, c.y), expected) << "gfx " << c.gfx << " at " << c.x << ", " << c.y;
    }
}

TEST_F(Cli, RenderToAnUnwritablePlaceExitsOne)
{
    // Unlike export, render does not make a missing folder. The message gives that as the reason.
    const fs::path png = dir.path / "missing" / "x.png";
    const CliRun run = runCli("render " + quote(projectFile) + " 1 " + quote(png.string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvane-cli: can't write file " + png.string() + ": its folder does not exist\n");
}

}  // namespace

namespace {

// As root, a rename over a device node or a pipe replaces it like a file:
// render, the animated render, rom and export refuse them (the nodes are made for the test, never the
// system's own) and leave them as they were.
TEST_F(Cli, DeviceNodesAndPipesAreRefusedAsOutput)
{
    // The folder is named palettes.asm so that it stands in the way of a file that export has to
    // write.
    const fs::path device = out / "null", pipe = out / "pipe.png", folder = out / "palettes.asm";
    const bool root = ::geteuid() == 0;
    if (root) {
        // Making a device node needs root, so these cases are left out for other users. Numbers 1
        // and 3 are those of the null device on Linux.
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    fs::create_directory(folder);
    struct Case {
        std::string args;
        std::string file;
        std::string why;
    };
    // These cases need no special rights. They run one after another on the same pipe, so a run
    // that replaced it would also spoil the cases that follow.
    std::vector<Case> cases = {
        {"render " + quote(projectFile) + " 1 " + quote(pipe.string()), pipe.string(), "a named pipe (FIFO)"},
        {"render " + quote(projectFile) + " --animation 1 " + quote(pipe.string()), pipe.string(),
         "a named pipe (FIFO)"},
        {"rom " + quote(projectFile) + " 1 " + quote(pipe.string()), pipe.string(), "a named pipe (FIFO)"},
        {"export " + quote(projectFile) + " " + quote(out.string()), folder.string(), "a folder"},
    };
    if (root) {
        cases.push_back({"render " + quote(projectFile) + " 1 " + quote(device.string()), device.string(),
                         "a character device"});
        cases.push_back({"rom " + quote(projectFile) + " 1 " + quote(device.string()), device.string(),
                         "a character device"});
    }
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.err, "korvane-cli: can't write file " + c.file + ": it is " + c.why
                               + ", not a regular file; only regular files are replaced\n");
    }
    // lstat looks at the entry itself, so a link left in place of the node would not pass for it.
    struct stat info;
    if (root) {
        EXPECT_TRUE(::lstat(device.c_str(), &info) == 0 && S_ISCHR(info.st_mode));
    }
    EXPECT_TRUE(::lstat(pipe.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
    // Only the entries made by the test remain. Export is blocked at palettes.asm alone, yet none
    // of its other three files may appear, so all targets are checked before anything is written.
    std::set<std::string> expected = {"palettes.asm", "pipe.png"};
    if (root)
        expected.insert("null");
    EXPECT_EQ(entries(out), expected);
}

// An exported file that is a link is named on the standard output.
TEST_F(Cli, ExportNamesTheFilesWrittenThroughLinks)
{
    export_fixture::writeFile(dir.path / "game.asm", "old\n");
    // Only one of the four exported files is a link, so the output must hold exactly one line and
    // not mention the other three.
    fs::create_symlink(dir.path / "game.asm", out / "sprite_gfx.asm");
    const CliRun run = runCli("export " + quote(projectFile) + " " + quote(out.string()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "korvane-cli: " + (out / "sprite_gfx.asm").string()
                           + " is a link: the file it leads to was written\n");
    // The old text is replaced in the file behind the link, with the same bytes an ordinary export
    // gives.
    EXPECT_EQ(readFile(dir.path / "game.asm"), readFile(goldenDir / "sprite_gfx.asm"));
}

}  // namespace
