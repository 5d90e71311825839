// korvane-cli export and rom with --compress, and the project's stored choice.
#include <gtest/gtest.h>

#include <set>

#include "msx/rom_builder.h"
#include "project/project_storage.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/export/export_fixture.h"
#include "unit/msx/zx0_decode.h"

using namespace export_fixture;
namespace fs = std::filesystem;

namespace {

// Saves a filled project with a chosen stored compression, runs the program on it and looks at the
// files that come out. A test calls save first, since the project file does not exist before that.
// Packed output is judged by unpacking it with the test decoder and comparing it with the output
// of an uncompressed run, so the packed bytes themselves are not fixed here.
class CliZx0 : public ::testing::Test {
protected:
    void save(const std::string& storedCompression)
    {
        fill(project);
        project.setDocString("exportFormat", "bin");
        // An empty argument leaves the property out of the project, which is the case of no stored
        // choice.
        if (!storedCompression.empty())
            project.setDocString("exportCompress", storedCompression);
        projectFile = (dir.path / "fixture.vedrak").string();
        ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    }
    TempDir dir;
    Project project;
    std::string projectFile;
};

TEST_F(CliZx0, ExportTakesTheOptionOrTheStoredChoice)
{
    // With zx0 stored, the run without an option must pack, and "none" must win over the stored
    // choice.
    save("zx0");
    const std::set<std::string> zx0Files{"palettes.zx0", "sprite_patterns.zx0", "sprite_colors.zx0", "sprite_gfx.zx0",
                                         "sprite_anims.zx0"};
    const std::set<std::string> binFiles{"palettes.bin", "sprite_patterns.bin", "sprite_colors.bin", "sprite_gfx.bin",
                                         "sprite_anims.bin"};
    struct Case {
        const char* options;
        std::set<std::string> files;
    };
    const Case cases[] = {{"", zx0Files}, {" --compress zx0", zx0Files}, {" --compress none", binFiles}};
    for (const Case& c : cases) {
        // A fresh folder for every case, so that its entries are the files of that run alone.
        TempDir target;
        const CliRun run = runCli("export " + quote(projectFile) + " " + quote(target.str()) + c.options);
        ASSERT_EQ(run.status, 0) << c.options << ": " << run.err;
        EXPECT_EQ(entries(target.path), c.files) << c.options;
    }
    TempDir target;
    ASSERT_EQ(runCli("export " + quote(projectFile) + " " + quote(target.str()) + " --compress none").status, 0);
    TempDir packed;
    ASSERT_EQ(runCli("export " + quote(projectFile) + " " + quote(packed.str())).status, 0);
    const std::vector<uint8_t> raw = readBytes(target.path / "sprite_patterns.bin");
    const std::vector<uint8_t> file = readBytes(packed.path / "sprite_patterns.zx0");
    // The two length bytes are read and skipped below, so a shorter file must stop the test.
    ASSERT_GT(file.size(), 2u);
    // The file starts with the unpacked length, low byte first: 2048 would be stored as 0x00 0x08.
    // The stream follows.
    EXPECT_EQ(size_t(file[0] | file[1] << 8), raw.size());
    EXPECT_EQ(zx0_test::decode(std::vector<uint8_t>(file.begin() + 2, file.end())), raw);
}

TEST_F(CliZx0, UnknownMethodsAndBloadAreRefusedWithoutWriting)
{
    // The stored zx0 is what makes the third case fail: --bload alone then clashes with the
    // project's choice, not with an option.
    save("zx0");
    struct Case {
        const char* options;
        const char* says;
    };
    const Case cases[] = {{" --compress lz4", "--compress takes zx0, none"},
                          {" --compress zx0 --bload", "do not go together"},
                          {" --bload", "project's choice"}};
    for (const Case& c : cases) {
        TempDir target;
        const CliRun run = runCli("export " + quote(projectFile) + " " + quote(target.str()) + c.options);
        EXPECT_EQ(run.status, 2) << c.options;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.options << ": " << run.err;
        // The refusal has to come before the first file is written, as a partly filled folder
        // would also fail here.
        EXPECT_TRUE(entries(target.path).empty()) << c.options;
    }
}

TEST_F(CliZx0, RomStoresItsDataAsAStream)
{
    // Nothing is stored, so the first ROM below is built without compression and serves as the
    // reference.
    save("");
    const std::string plainRom = (dir.path / "plain.rom").string();
    const std::string packedRom = (dir.path / "packed.rom").string();
    ASSERT_EQ(runCli("rom " + quote(projectFile) + " 1 " + quote(plainRom)).status, 0);
    const CliRun packed = runCli("rom " + quote(projectFile) + " 1 " + quote(packedRom) + " --compress zx0");
    ASSERT_EQ(packed.status, 0) << packed.err;
    const std::vector<uint8_t> plain = readBytes(plainRom), rom = readBytes(packedRom);
    // Packing does not shrink the ROM file; the check also guards the fixed offsets read next.
    ASSERT_EQ(rom.size(), msx_rom::romSize);
    EXPECT_EQ(rom[msx_rom::storedAsOffset], msx_rom::storedZx0);
    zx0_test::Decoder decoder(std::span<const uint8_t>(rom).subspan(msx_rom::dataOffset));
    // The span runs on to the end of the ROM, past the end of the stream, so the decoder has to
    // accept bytes left over.
    decoder.followedByMore = true;
    const auto unpacked = decoder.run();
    ASSERT_TRUE(unpacked);
    // In the plain ROM the same data lies unpacked, dataSize bytes from dataOffset on.
    EXPECT_EQ(*unpacked, std::vector<uint8_t>(plain.begin() + long(msx_rom::dataOffset),
                                              plain.begin() + long(msx_rom::dataOffset + msx_rom::dataSize)));
    const CliRun refused = runCli("rom " + quote(projectFile) + " 1 " + quote(packedRom) + " --compress gzip");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--compress takes zx0, none"), std::string::npos) << refused.err;
}

}  // namespace
