// korvane-cli rom and render --exact, run as a separate process.
#include <gtest/gtest.h>


#include <stb_image.h>

#include "msx/composition.h"
#include "msx/exact_composition.h"
#include "msx/rom_builder.h"
#include "unit/export/export_fixture.h"
#include "unit/cli/test_cli_runner.h"
#include "project/project_storage.h"

using namespace export_fixture;
namespace fs = std::filesystem;

namespace {

// A project whose Sprite GFX 1 shows where the chip and the OR preview part
// ways: an OR layer alone, and colour 0 in front of a plain layer.
class CliExact : public ::testing::Test {
protected:
    // Builds the project in memory and saves it to the file that the runs read. The tests then
    // compare what the program writes with this same in-memory project. The last assertion sits in
    // SetUp, so a failed save keeps the test body from running.
    void SetUp() override
    {
        project.newProject();
        Palette palette{"codes", {}};
        // Gives the 16 codes 16 different colours, so that a pixel's colour tells its code. Codes
        // 5 and 13 share the outer values 5 and 2, but code / 2 makes the middle one 2 or 6.
        for (int code = 0; code < 16; ++code)
            palette.entries.push_back(packPaletteEntry(code % 8, code / 2, 7 - code % 8));
        // Slot 0 has no entries; palette numbers on the command line are indexes into this list,
        // so 1 is "codes" and 2 is "second".
        project.palettes = {Palette{}, palette, Palette{"second", std::vector<PaletteEntry>(16, 0x0707)}};
        project.patterns.assign(64, SpritePattern::blank());
        // Sets all pixels of one pattern and gives its lines a single colour code and OR flag, so
        // a sample anywhere inside a layer gives the same answer.
        auto full = [&](int index, int code, bool orBit) {
            SpritePattern& pattern = project.patterns[size_t(index)];
            pattern.pixels.fill(1);
            pattern.lineColour.fill(code);
            pattern.lineOr.fill(orBit);
        };
        full(1, 0, false);
        full(2, 5, false);
        full(3, 6, true);
        // The first layer lies in front. Pattern 1 starts at x 0 and pattern 2 at x 8, so x 10
        // falls in both and x 20 in pattern 2 alone, while pattern 3 stands far from the two.
        project.spritesGFX = {SpriteGfx{"cases", {{0, 0, 1, true}, {8, 0, 2, true}, {100, 100, 3, true}}},
                              SpriteGfx{"plain", {{30, 40, 2, true}}}};
        file = (dir.path / "exact.vedrak").string();
        ASSERT_EQ(storage::save(project, file, false).code(), 0);
    }

    TempDir dir;
    Project project;
    std::string file;
};

}  // namespace

TEST_F(CliExact, RenderExactShowsWhatTheChipShows)
{
    // Background is -1 and not 0, since code 0 is a colour of its own that the preview draws.
    struct Case {
        int x, y;
        int withOr;  // -1: background
        int exact;
    };
    const Case cases[] = {
        {2, 2, 0, -1},       // colour 0: drawn by the preview, transparent on the chip
        {10, 2, 0, 5},       // colour 0 in front of colour 5: colour 5 shows through
        {20, 2, 5, 5},
        {104, 104, 6, -1},   // an OR layer alone
        {200, 200, -1, -1},
    };
    const fs::path png = dir.path / "exact.png";
    for (const bool exact : {false, true}) {
        // --no-or has no effect with --exact.
        const CliRun run = runCli("render " + quote(file) + " 1 " + quote(png.string())
                                  + (exact ? " --exact --no-or" : ""));
        ASSERT_EQ(run.status, 0) << run.err;
        int width = 0, height = 0, channels = 0;
        // The last argument asks for three channels whatever the PNG holds, which the factor 3 in
        // the offset below relies on.
        unsigned char* data = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
        ASSERT_NE(data, nullptr);
        // The offset below counts 256 pixels to a row, so another width must stop the test here.
        // Point (10, 2) is at byte (2 * 256 + 10) * 3 = 1566.
        ASSERT_EQ(width, 256);
        for (const Case& c : cases) {
            const unsigned char* rgb = data + (size_t(c.y) * 256 + size_t(c.x)) * 3;
            const int code = exact ? c.exact : c.withOr;
            // Colours here have red in the lowest byte and opaque alpha in the highest. The
            // background 0xFFFF00FF is thus red 255, green 0, blue 255.
            const uint32_t want = code < 0 ? 0xFFFF00FFu : paletteCodeRgba(project.palettes[1], code);
            EXPECT_EQ(uint32_t(0xFF000000u | rgb[0] | (rgb[1] << 8) | (rgb[2] << 16)), want)
                << c.x << ", " << c.y << (exact ? " exact" : "");
        }
        stbi_image_free(data);
    }
}

TEST_F(CliExact, RomIsTheBuildersRom)
{
    struct Case {
        int gfx, palette;
        const char* option;
    };
    // Leaving the option out must give palette 1, and the number may follow a space or an equals
    // sign.
    for (const Case& c : {Case{1, 1, ""}, Case{2, 2, " --palette 2"}, Case{2, 1, " --palette=1"}}) {
        const fs::path rom = dir.path / "out.rom";
        const CliRun run = runCli("rom " + quote(file) + " " + std::to_string(c.gfx) + " " + quote(rom.string())
                                  + c.option);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // GFX numbers start at 1 and the list at 0, hence the subtraction; the palette number
        // needs none because slot 0 is in the list.
        const msx_rom::Result expected = msx_rom::buildRom(project.spritesGFX[size_t(c.gfx - 1)], project.patterns,
                                                           project.palettes[size_t(c.palette)]);
        EXPECT_EQ(readFile(rom), expected.rom) << c.gfx << c.option;
    }
}

TEST_F(CliExact, RomWrongArgumentsAndUnwritableTarget)
{
    const std::string p = quote(file);
    const std::string rom = quote((dir.path / "x.rom").string());
    // Two arguments are missing in the first text and one in the second. GFX 0 and 3 lie outside 1
    // .. 2, as does palette 3, and the last two carry an option and an argument that rom does not
    // take.
    for (const std::string& args : {std::string("rom"), "rom " + p + " 1", "rom " + p + " 0 " + rom, "rom " + p + " 3 " + rom,
                                    "rom " + p + " 1 " + rom + " --palette 3", "rom " + p + " 1 " + rom + " --zoom 2",
                                    "rom " + p + " 1 " + rom + " extra"}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.err;
        EXPECT_NE(run.err.find("korvane-cli: "), std::string::npos) << args;
    }
    // All the refused runs that name a target name this one, so a single look shows that none of
    // them wrote it.
    EXPECT_FALSE(fs::exists(dir.path / "x.rom"));
    // The arguments are right this time and only the write can fail, which is status 1 instead of
    // 2. The folder "missing" is not created by the test.
    const std::string target = (dir.path / "missing" / "x.rom").string();
    const CliRun run = runCli("rom " + p + " 1 " + quote(target));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvane-cli: can't write file " + target + ": its folder does not exist\n");
    const CliRun help = runCli("--help");
    EXPECT_NE(help.out.find("korvane-cli rom PROJECT GFX OUT.rom [--palette N]"), std::string::npos);
    EXPECT_NE(help.out.find("[--exact]"), std::string::npos);
}
