// Only the used patterns and a pattern base, in every format with its
// toolchain; and sdasz80's C header with its global constants.
#include <gtest/gtest.h>

#include "export/export_formats.h"
#include "unit/export/export_fixture.h"
#include "unit/export/test_export_toolchains.h"

using namespace export_fixture;
namespace fs = std::filesystem;
using exporter::DataOptions;
using exporter::Format;

namespace {

// The caller must keep from + count within bytes; nothing is checked here.
std::vector<uint8_t> part(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    return std::vector<uint8_t>(bytes.begin() + long(from), bytes.begin() + long(from + count));
}

// What the export must hold for `bankPatterns` written in that order from
// `base` on: the patterns, their colours, and the Sprite GFX records with
// the numbers remapped.
struct Expected {
    // gfx is the block with its offset table, as the assembler and bin files hold it. records
    // keeps the same records apart, for the formats where the linker places them and the table
    // holds addresses.
    std::vector<uint8_t> patterns, colours, gfx;
    std::vector<std::vector<uint8_t>> records;
};

// Works the result out from the model alone, without the exporter, so that the two can be
// compared. The order of bankPatterns decides both the order of the bytes and the new numbers.
Expected expectedFor(const Project& project, const std::vector<int>& bankPatterns, int base)
{
    Expected expected;
    const std::vector<uint8_t> bank = patternBytes(project);
    for (int k : bankPatterns) {
        const std::vector<uint8_t> pattern = part(bank, size_t(k) * 32, 32);
        // patternBytes gives the 64 patterns of 32 bytes first and then their colours, 16 bytes
        // each. Pattern 63 is thus at 2016 and its colours at 2048 + 1008 = 3056.
        const std::vector<uint8_t> colours = part(bank, 64 * 32 + size_t(k) * 16, 16);
        expected.patterns.insert(expected.patterns.end(), pattern.begin(), pattern.end());
        expected.colours.insert(expected.colours.end(), colours.begin(), colours.end());
    }
    // The new number is the place in the list plus the base: with {1, 2, 63} from 61 on, pattern
    // 63 becomes 63 again and pattern 1 becomes 61. The list must hold every pattern the layers
    // use, since a missing one would get the number after the last.
    auto numberOf = [&](int pattern) {
        const auto found = std::find(bankPatterns.begin(), bankPatterns.end(), pattern);
        return uint8_t(base + (found - bankPatterns.begin()));
    };
    std::vector<uint8_t> offsets, records;
    // Offsets count from the start of the block, and the table itself takes two bytes per sprite.
    // With two sprites the first record is at 4.
    size_t offset = 2 * project.spritesGFX.size();
    for (const SpriteGfx& sprite : project.spritesGFX) {
        std::vector<uint8_t> record{uint8_t(sprite.layers.size())};
        for (const SpriteLayer& layer : sprite.layers)
            record.insert(record.end(), {uint8_t(layer.x), uint8_t(layer.y), numberOf(layer.pattern)});
        // Low byte first. Hero's record has 1 + 3 * 3 = 10 bytes, so Ship's offset is 14 and the
        // table reads 4, 0, 14, 0.
        offsets.insert(offsets.end(), {uint8_t(offset & 0xFF), uint8_t(offset >> 8)});
        offset += record.size();
        records.insert(records.end(), record.begin(), record.end());
        expected.records.push_back(record);
    }
    expected.gfx = offsets;
    expected.gfx.insert(expected.gfx.end(), records.begin(), records.end());
    return expected;
}

struct Case {
    DataOptions options;
    std::vector<int> bankPatterns;  // empty: the whole bank
};

std::vector<int> wholeBank()
{
    std::vector<int> all;
    for (int k = 0; k < 64; ++k)
        all.push_back(k);
    return all;
}

// 61 is the highest base that three patterns allow, as they then take 61, 62 and 63. The last case
// exports the whole bank from 0, where the numbers stay as they are. The listed patterns must
// match those the filled project uses.
const Case cases[] = {
    {{true, 0}, {1, 2, 63}},
    {{true, 61}, {1, 2, 63}},
    {{false, 0}, {}},
};

// The ASSERT ends only this helper; the calling test goes on and then fails on the files it reads.
void exportWith(const Project& project, const fs::path& dir, Format format, const DataOptions& options)
{
    const exporter::WriteResult result = exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All,
                                                              exporter::ExportOptions{format, "", options}, dir.string());
    ASSERT_EQ(result.code, 0) << result.reason;
}

TEST(UsedPatterns, AssemblersGetTheUsedPatternsRenumbered)
{
    Project project;
    fill(project);
    for (const Case& c : cases) {
        // The expected bytes always need an explicit list, so the empty one is written out as 0 to
        // 63 here.
        const std::vector<int> bankPatterns = c.bankPatterns.empty() ? wholeBank() : c.bankPatterns;
        SCOPED_TRACE(std::to_string(bankPatterns.size()) + " from " + std::to_string(c.options.patternBase));
        // A new directory per case, so that no file of an earlier case can be read by mistake.
        TempDir dir;
        exportWith(project, dir.path, Format::Asm, c.options);
        const Expected expected = expectedFor(project, bankPatterns, c.options.patternBase);
        for (const char* assembler : assemblers) {
            const Assembled patterns = assemble(assembler, dir.path / "sprite_patterns.asm");
            const Assembled gfx = assemble(assembler, dir.path / "sprite_gfx.asm");
            ASSERT_TRUE(patterns.ok && gfx.ok) << patterns.log << gfx.log;
            // The assembler source holds patterns and colours one after the other, unlike the bin
            // export with its two files.
            std::vector<uint8_t> both = expected.patterns;
            both.insert(both.end(), expected.colours.begin(), expected.colours.end());
            EXPECT_EQ(patterns.bytes, both) << assembler;
            EXPECT_EQ(patterns.symbols.at("SPRITE_PATTERN_COUNT"), long(bankPatterns.size()));
            EXPECT_EQ(patterns.symbols.at("SPRITE_PATTERN_BASE"), c.options.patternBase);
            // The colours follow the patterns directly, so their label is the size of the pattern
            // block: 96 for three patterns, 2048 for the whole bank.
            EXPECT_EQ(patterns.symbols.at("sprite_colors"), long(expected.patterns.size()));
            EXPECT_EQ(gfx.bytes, expected.gfx) << assembler;
        }
    }
}

// Bin files carry no symbols, so the bytes are all there is to compare: the base shows only in the
// pattern numbers inside sprite_gfx.bin.
TEST(UsedPatterns, BinFilesHoldTheUsedPatternsRenumbered)
{
    Project project;
    fill(project);
    for (const Case& c : cases) {
        const std::vector<int> bankPatterns = c.bankPatterns.empty() ? wholeBank() : c.bankPatterns;
        TempDir dir;
        exportWith(project, dir.path, Format::Bin, c.options);
        const Expected expected = expectedFor(project, bankPatterns, c.options.patternBase);
        EXPECT_EQ(readBytes(dir.path / "sprite_patterns.bin"), expected.patterns);
        EXPECT_EQ(readBytes(dir.path / "sprite_colors.bin"), expected.colours);
        EXPECT_EQ(readBytes(dir.path / "sprite_gfx.bin"), expected.gfx);
    }
}

// SDCC links the sdasz80 sources with a main that includes their headers,
// and the C sources with the same main; the host runs the C ones.
TEST(UsedPatterns, SdccAndTheHostSeeTheUsedPatternsThroughTheHeaders)
{
    Project project;
    fill(project);
    // From base 20 the patterns 1, 2 and 63 become 20, 21 and 22. A base other than 0 lets a
    // forgotten remapping show up in the records.
    const DataOptions options{true, 20};
    const std::vector<int> bankPatterns{1, 2, 63};
    const Expected expected = expectedFor(project, bankPatterns, options.patternBase);
    const std::string includes = "#include \"sprite_patterns.h\"\n#include \"sprite_gfx.h\"\n";
    // Uses data, tables, a name label and constants from both headers, so a declaration that is
    // missing or does not match its source breaks the compile or the link. Both formats share this
    // main, which means that their headers must offer the same names.
    const std::string sdccMain = includes
        + "int main(void) { return sprite_patterns[SPRITE_PATTERN_COUNT - 1][0] + sprite_colors[0][0] "
          "+ sprite_gfx_table[SPRITE_GFX_HERO][0] + sprite_gfx_Ship[0] + SPRITE_PATTERN_BASE; }\n";
    for (Format format : {Format::Sdasz80, Format::C}) {
        SCOPED_TRACE(exporter::formatName(format));
        TempDir dir;
        exportWith(project, dir.path, format, options);
        std::vector<fs::path> sources;
        for (const char* file : {"sprite_patterns", "sprite_gfx"})
            sources.push_back(dir.path / (std::string(file) + (format == Format::C ? ".c" : ".s")));
        const Linked linked = linkWithSdcc(sources, sdccMain);
        ASSERT_TRUE(linked.ok) << linked.log;
        // Labels are looked up with the underscore that SDCC puts before C names.
        EXPECT_EQ(linked.bytesAt("_sprite_patterns", expected.patterns.size()), expected.patterns);
        EXPECT_EQ(linked.bytesAt("_sprite_colors", expected.colours.size()), expected.colours);
        // Records are read through their own numbered labels, which count from 1. The table is not
        // compared, because here it holds addresses that the linker chooses.
        for (size_t j = 0; j < expected.records.size(); ++j)
            EXPECT_EQ(linked.bytesAt("_sprite_gfx_" + std::to_string(j + 1), expected.records[j].size()),
                      expected.records[j]);
        if (format == Format::Sdasz80) {
            // The constants are globals the linker lists.
            EXPECT_EQ(linked.symbols.at("SPRITE_PATTERN_COUNT"), 3);
            // These names have no leading underscore, unlike the data labels above.
            EXPECT_EQ(linked.symbols.at("SPRITE_PATTERN_BASE"), 20);
            EXPECT_EQ(linked.symbols.at("SPRITE_GFX_SHIP"), 1);
            // The sdasz80 sources are Z80 assembly, so the host compiler cannot take them; only
            // the C format goes on to the host run.
            continue;
        }
        const HostRun host = runOnHost(
            {dir.path / "sprite_patterns.c", dir.path / "sprite_gfx.c"},
            "#include <stdio.h>\n" + includes
                + "int main(void)\n{\n    fwrite(sprite_patterns, 1, sizeof sprite_patterns, stdout);\n"
                  "    fwrite(sprite_colors, 1, sizeof sprite_colors, stdout);\n"
                  "    fwrite(sprite_gfx_Hero, 1, sizeof sprite_gfx_Hero, stdout);\n"
                  "    putchar(SPRITE_PATTERN_COUNT);\n    putchar(SPRITE_PATTERN_BASE);\n    return 0;\n}\n");
        ASSERT_TRUE(host.ok) << host.log;
        // Follows the order of the writes in the program: patterns, colours, Hero's record, then
        // the count 3 and the base 20. sizeof in that program needs the array lengths from the
        // headers.
        std::vector<uint8_t> want = expected.patterns;
        want.insert(want.end(), expected.colours.begin(), expected.colours.end());
        want.insert(want.end(), expected.records[0].begin(), expected.records[0].end());
        want.insert(want.end(), {3, 20});
        EXPECT_EQ(host.output, want);
    }
}

// The refusal belongs to the plan and not to one writer, so each format has to give the same code
// and text and plan no files.
TEST(UsedPatterns, NumbersPastTheBankAreRefused)
{
    Project project;
    fill(project);
    struct Refused {
        DataOptions options;
        const char* reason;
    };
    // The last number is base + count - 1. Three patterns from 62 on reach 64, one past the bank,
    // while 61 is accepted above; the whole bank fits from 0 only, since 1 + 64 - 1 is 64 too.
    const Refused refused[] = {
        {{true, 62}, "with the pattern base 62, the 3 patterns written need numbers up to 64; the bank holds 0 to 63"},
        {{false, 1}, "with the pattern base 1, the 64 patterns written need numbers up to 64; the bank holds 0 to 63"},
    };
    for (const Refused& r : refused)
        for (const exporter::FormatInfo& format : exporter::formats) {
            const exporter::ExportPlan plan =
                exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All,
                                     exporter::ExportOptions{format.format, "", r.options}, "out");
            EXPECT_EQ(plan.refusal.code, 1) << format.name;
            EXPECT_EQ(plan.refusal.reason, r.reason) << format.name;
            EXPECT_TRUE(plan.files.empty());
        }
    // The upper limit is included. The text must be a plain number as a whole: signs, spaces,
    // trailing letters and the overlong "00001" are refused, although that one would read as 1.
    EXPECT_EQ(exporter::patternBaseNamed("63"), 63);
    for (const char* bad : {"64", "-1", "", "1x", "00001", " 1"})
        EXPECT_EQ(exporter::patternBaseNamed(bad), std::nullopt) << bad;
}

// Older projects have neither key; the stored options are read back.
TEST(UsedPatterns, OptionsComeFromTheProject)
{
    Project project;
    fill(project);
    EXPECT_FALSE(exporter::optionsFrom(project).data.usedOnly);
    EXPECT_EQ(exporter::optionsFrom(project).data.patternBase, 0);
    project.setDocString(exporter::usedOnlyKey, "1");
    project.setDocString(exporter::patternBaseKey, "12");
    EXPECT_TRUE(exporter::optionsFrom(project).data.usedOnly);
    EXPECT_EQ(exporter::optionsFrom(project).data.patternBase, 12);
    // Only "1" has been seen to switch the option on, and a base outside the bank is not clamped.
    // Both fall back to the defaults, not to the valid values stored just before.
    project.setDocString(exporter::usedOnlyKey, "yes");
    project.setDocString(exporter::patternBaseKey, "99");
    EXPECT_FALSE(exporter::optionsFrom(project).data.usedOnly);
    EXPECT_EQ(exporter::optionsFrom(project).data.patternBase, 0);
}

}  // namespace
