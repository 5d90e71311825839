// The bin files with BLOAD headers and 8.3 names, for BASIC and MSX-DOS.
#include <gtest/gtest.h>

#include "export/export_formats.h"
#include "unit/export/export_fixture.h"

using namespace export_fixture;
namespace fs = std::filesystem;
using exporter::BinOptions;
using exporter::Format;

namespace {

// The set puts the names in a fixed order, since directory_iterator promises none, and comparing
// whole sets catches a surplus file as well as a missing one.
std::set<std::string> filesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Exports all data sets in the bin format. The empty braces fill the member between the prefix and
// the bin options, because the initializer goes by position.
exporter::WriteResult exportBin(const Project& project, const fs::path& dir, const BinOptions& bin,
                                  const std::string& prefix = "")
{
    return exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All,
                                exporter::ExportOptions{Format::Bin, prefix, {}, bin}, dir.string());
}

// A range past the end gives an empty vector, so a file that is too short fails the comparison
// instead of being read out of bounds.
std::vector<uint8_t> part(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    if (from + count > bytes.size())
        return {};
    return std::vector<uint8_t>(bytes.begin() + long(from), bytes.begin() + long(from + count));
}

// FE, start, end (the last byte's address), execute: little-endian words.
std::vector<uint8_t> header(int start, size_t size)
{
    // The end is inclusive: 0x7800 with 2048 bytes gives 0x7FFF. For zero bytes it would fall one
    // below the start.
    const int end = start + int(size) - 1;
    return {0xFE, uint8_t(start), uint8_t(start >> 8), uint8_t(end), uint8_t(end >> 8), uint8_t(start),
            uint8_t(start >> 8)};
}

// The raw export in `plain` is the reference: each option set must give the same data, with the
// header in front when `bload` is set.
TEST(BloadFiles, EachFileHasItsHeaderAndItsBytes)
{
    Project project;
    fill(project);
    TempDir plain;
    ASSERT_EQ(exportBin(project, plain.path, {}).code, 0);
    struct Case {
        BinOptions options;
        std::string prefix;
        std::vector<std::string> names;  // in the order of `places`
    };
    BinOptions bload;
    bload.bload = true;
    BinOptions dos;
    dos.dosNames = true;
    BinOptions both = bload;
    both.dosNames = true;
    // An address other than the default shows that the header follows the option. Index 3 must
    // match the position of sprite_gfx in both name lists.
    both.places[3].address = 0xC000;  // sprite_gfx
    const std::vector<std::string> longNames{"palettes.bin", "sprite_patterns.bin", "sprite_colors.bin",
                                             "sprite_gfx.bin", "sprite_anims.bin"};
    const std::vector<std::string> dosNames{"PALETTES.BIN", "SPRPAT.BIN", "SPRCOL.BIN", "SPRGFX.BIN", "SPRANIM.BIN"};
    // The middle case passes a prefix and still expects the bare 8.3 names: with `dosNames` the
    // prefix does not reach the file name.
    const Case cases[] = {{bload, "", longNames}, {dos, "lvl_", dosNames}, {both, "", dosNames}};
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_EQ(exportBin(project, dir.path, c.options, c.prefix).code, 0);
        EXPECT_EQ(filesIn(dir.path), std::set<std::string>(c.names.begin(), c.names.end()));
        for (size_t i = 0; i < c.names.size(); ++i) {
            const std::vector<uint8_t> raw = readBytes(plain.path / longNames[i]);
            std::vector<uint8_t> want = raw;
            if (c.options.bload) {
                want = header(c.options.places[i].address, raw.size());
                want.insert(want.end(), raw.begin(), raw.end());
            }
            EXPECT_EQ(readBytes(dir.path / c.names[i]), want) << c.names[i];
        }
    }
    // The defaults are SCREEN 5's tables, and page 1 for the rest.
    TempDir dir;
    ASSERT_EQ(exportBin(project, dir.path, bload).code, 0);
    // Literal bytes pin the default addresses, which the loop above can't do: it builds its
    // headers from the same options. 0x7800 + 2048 - 1 = 0x7FFF, low byte first.
    EXPECT_EQ(part(readBytes(dir.path / "sprite_patterns.bin"), 0, 7),
              (std::vector<uint8_t>{0xFE, 0x00, 0x78, 0xFF, 0x7F, 0x00, 0x78}));
    EXPECT_EQ(part(readBytes(dir.path / "sprite_colors.bin"), 0, 7),
              (std::vector<uint8_t>{0xFE, 0x00, 0x74, 0xFF, 0x77, 0x00, 0x74}));
    // Two palettes of 32 bytes from 0x7680 end at 0x7680 + 64 - 1 = 0x76BF.
    EXPECT_EQ(part(readBytes(dir.path / "palettes.bin"), 0, 5), (std::vector<uint8_t>{0xFE, 0x80, 0x76, 0xBF, 0x76}));
}

TEST(BloadFiles, WhatBloadCannotLoadIsRefused)
{
    Project project;
    fill(project);
    BinOptions bload;
    bload.bload = true;
    bload.places[1].address = 0xF900;  // 2 KB of patterns from F900 end past FFFF
    const exporter::ExportPlan high = exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All,
                                                           exporter::ExportOptions{Format::Bin, "", {}, bload}, "out");
    EXPECT_EQ(high.refusal.code, 1);
    // 0xF900 is 63744, and 63744 + 2048 - 1 = 65791.
    EXPECT_EQ(high.refusal.reason, "sprite_patterns.bin would end at 65791 from 63744; BLOAD addresses stop at 65535");
    EXPECT_TRUE(high.files.empty());

    project.palettes.resize(1);  // the placeholder alone: no palette to write
    // Back to an address that fits, so that the empty palette file is the one reason left for a
    // refusal.
    bload.places[1].address = 0x7800;
    const exporter::ExportPlan empty = exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All,
                                                            exporter::ExportOptions{Format::Bin, "", {}, bload}, "out");
    EXPECT_EQ(empty.refusal.code, 1);
    EXPECT_EQ(empty.refusal.reason, "palettes.bin would be empty: BLOAD cannot load an empty file");
    // Without the header an empty file is fine.
    bload.bload = false;
    EXPECT_EQ(exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All,
                                   exporter::ExportOptions{Format::Bin, "", {}, bload}, "out")
                  .refusal.code,
              0);
}

}  // namespace
