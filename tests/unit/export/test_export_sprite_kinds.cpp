// The export of every sprite kind, in every format with its toolchain: 8x8
// patterns of 8 bytes in a bank of 256, pattern numbers as the attribute
// table takes them for the size, no colour table in sprite mode 1 and each
// layer's colour in its Sprite GFX record, the kind said in the headers and
// in constants. The expected bytes are worked out here from the model.
#include <gtest/gtest.h>

#include <algorithm>

#include "export/export_formats.h"
#include "unit/export/export_fixture.h"
#include "unit/export/test_export_toolchains.h"

using namespace export_fixture;
namespace fs = std::filesystem;
using exporter::DataOptions;
using exporter::Format;
using exporter::LayerLayout;

namespace {

// The shared fixture turned into `kind`: a bank of the kind's size with
// corners drawn in pattern 1, a diagonal in pattern 2 and the last
// pattern full; layers with their own colours.
void fillKind(Project& project, SpriteKind kind)
{
    // The kind is set after the fixture is filled and before geometryOf is asked, so that side,
    // the bank size and the largest offset below are those of the kind and not the fixture's.
    fill(project);
    project.spriteKind = kind;
    const SpriteGeometry geometry = geometryOf(project);
    const int side = geometry.patternSide;
    const int last = geometry.patternsPerBank() - 1;
    // Assigning drops the fixture's patterns, so the bank holds exactly one blank pattern per
    // number: 256 for 8x8 and 64 for 16x16, 2048 bytes either way.
    project.patterns.assign(size_t(geometry.patternsPerBank()), SpritePattern::blank());
    SpritePattern& corners = project.patterns[1];
    corners.setPixel(0, 0, 1);
    corners.setPixel(side - 1, 1, 1);
    corners.setPixel(1, side - 1, 1);
    // Colours and OR bits are set for sprite mode 1 too, where they must not reach the export. In
    // mode 2 these lines become 0x0F and 0x42.
    corners.lineColour[0] = 15;
    corners.lineColour[1] = 2;
    corners.lineOr[1] = true;
    SpritePattern& diagonal = project.patterns[2];
    for (int i = 0; i < side; ++i) {
        diagonal.setPixel(i, i, 1);
        // One colour per line, 0 to side - 1, so a shifted or shortened colour table shows. The
        // highest is 15, which still fits in the low four bits.
        diagonal.lineColour[size_t(i)] = i;
    }
    SpritePattern& full = project.patterns[size_t(last)];
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            full.setPixel(x, y, 1);
    full.lineColour.fill(4);
    // The single layer of Ship sits as far out as the kind allows and uses the last pattern, so
    // both offset and number are tried at the top of their range.
    const int far = geometry.maxLayerOffset();
    // The layers use patterns 1, 2 and last and no others; the lists of used patterns in the tests
    // depend on that. The names also end up in symbols that the tests look up, such as
    // SPRITE_GFX_HERO and sprite_gfx_Ship.
    project.spritesGFX = {SpriteGfx{"Hero", {{0, 0, 1, true, 3}, {side, 0, 2, true, 9}, {4, 4, last, false, 12}}},
                          SpriteGfx{"Ship", {{far, far, last, true, 15}}}};
}

bool mode1(const Project& project) { return project.spriteKind.spriteMode == 1; }

// Pattern k as the chip reads it: columns of 8 pixels, one byte per line.
std::vector<uint8_t> patternChipBytes(const SpritePattern& pattern, int side)
{
    // An 8x8 pattern is a single column of 8 bytes; a 16x16 one is the 16 lines of its left half
    // followed by the 16 lines of its right half, 32 bytes.
    std::vector<uint8_t> bytes;
    for (int column = 0; column < side / 8; ++column)
        for (int y = 0; y < side; ++y) {
            uint8_t value = 0;
            // The leftmost pixel is the highest bit: bit 0 of the loop gives 0x80, bit 7 gives
            // 0x01.
            for (int bit = 0; bit < 8; ++bit)
                if (pattern.pixel(column * 8 + bit, y) == 1)
                    value = uint8_t(value | (0x80 >> bit));
            bytes.push_back(value);
        }
    return bytes;
}

// What an export must contain. gfx is the offset table followed by the records end to end; records
// keeps each one apart, for the toolchains where every record has a symbol of its own and
// addresses are not plain offsets.
struct Expected {
    std::vector<uint8_t> patterns, colours, gfx;
    std::vector<std::vector<uint8_t>> records;
};

// `written` the bank patterns in the order the export writes them, from
// `base` on; the records in `layout`.
Expected expectedFor(const Project& project, const std::vector<int>& written, int base, LayerLayout layout)
{
    const int side = geometryOf(project).patternSide;
    Expected expected;
    for (int k : written) {
        const SpritePattern& pattern = project.patterns[size_t(k)];
        const std::vector<uint8_t> bytes = patternChipBytes(pattern, side);
        expected.patterns.insert(expected.patterns.end(), bytes.begin(), bytes.end());
        // The mode is part of the loop condition, so in sprite mode 1 the colours stay empty.
        // Otherwise there is one byte per line, with bit 6 for the OR flag: colour 2 with OR is
        // 0x42.
        for (int y = 0; y < side && !mode1(project); ++y)
            expected.colours.push_back(uint8_t((pattern.lineOr[size_t(y)] ? 0x40 : 0) | pattern.lineColour[size_t(y)]));
    }
    // A pattern's exported number is its position in `written` plus the base, not its number in
    // the bank. With {1, 2, 255} and base 253 pattern 1 becomes 253 and pattern 255 stays 255.
    // Every pattern a layer uses has to be in `written`.
    auto numberOf = [&](int pattern) {
        return int(std::find(written.begin(), written.end(), pattern) - written.begin()) + base;
    };
    // The attribute table counts in 8x8 units, so a 16x16 pattern takes four numbers: pattern 1 is
    // number 4, and 63 is 252, which still fits in a byte.
    const int step = side == 16 ? 4 : 1;
    std::vector<uint8_t> offsets, records;
    // Offsets count from the start of the table, so the first record comes right after the two
    // bytes per sprite: at 4 for two sprites.
    size_t offset = 2 * project.spritesGFX.size();
    for (const SpriteGfx& sprite : project.spritesGFX) {
        // A record starts with its number of layers, as the layers are of fixed size and nothing
        // marks the end.
        std::vector<uint8_t> record{uint8_t(sprite.layers.size())};
        const SpritePoint anchor = gfxAnchor(sprite);
        for (const SpriteLayer& layer : sprite.layers) {
            // The attribute table order is y, x, number, colour. Y is one less because the chip
            // shows a sprite one line below its Y, so a layer level with the anchor gives 255
            // after the cast. In mode 2 the fourth byte is 0, since the colours come from the
            // colour table.
            if (layout == LayerLayout::Sat)
                record.insert(record.end(), {uint8_t(layer.y - anchor.y - 1), uint8_t(layer.x - anchor.x),
                                             uint8_t(numberOf(layer.pattern) * step),
                                             uint8_t(mode1(project) ? layer.colour : 0)});
            else
                record.insert(record.end(), {uint8_t(layer.x), uint8_t(layer.y), uint8_t(numberOf(layer.pattern))});
            // The Offsets layout keeps the number without the factor of four and has three bytes
            // per layer. Mode 1 adds the colour as a fourth, so the record of Hero is 10 bytes in
            // mode 2 and 13 in mode 1.
            if (layout == LayerLayout::Offsets && mode1(project))
                record.push_back(uint8_t(layer.colour));
        }
        // The low byte goes first. The offset is stored before this record's size is added: Hero
        // is at 4, and Ship at 14 or 17 depending on whether a layer takes three or four bytes.
        offsets.insert(offsets.end(), {uint8_t(offset & 0xFF), uint8_t(offset >> 8)});
        offset += record.size();
        records.insert(records.end(), record.begin(), record.end());
        expected.records.push_back(record);
    }
    expected.gfx = offsets;
    expected.gfx.insert(expected.gfx.end(), records.begin(), records.end());
    return expected;
}

std::vector<int> wholeBank(const Project& project)
{
    // The order is that of the bank, so with the whole bank written a pattern's position is its
    // own number.
    std::vector<int> all(size_t(geometryOf(project).patternsPerBank()));
    for (size_t k = 0; k < all.size(); ++k)
        all[k] = int(k);
    return all;
}

void exportWith(const Project& project, const fs::path& dir, Format format, const DataOptions& options = {})
{
    // A failed ASSERT leaves only this function; the calling test goes on and then fails on the
    // files it can't find.
    const exporter::WriteResult result = exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All,
                                                              exporter::ExportOptions{format, "", options}, dir.string());
    ASSERT_EQ(result.code, 0) << result.reason;
}

// Sprite mode, size and magnification. Plain 16x16 sprites of mode 2 are not in this list; the
// header test has a row for them.
const SpriteKind otherKinds[] = {{1, 16, false}, {1, 8, false}, {2, 8, false}, {1, 8, true}, {2, 16, true}};

std::string kindName(SpriteKind kind)
{
    return "mode " + std::to_string(kind.spriteMode) + ", " + std::to_string(kind.spriteSize)
        + (kind.magnified ? ", magnified" : "");
}

// `used` has to agree with the options: it is what the exporter is expected to pick from the
// project of fillKind.
struct Layout {
    DataOptions options;
    std::vector<int> used;  // the bank patterns written; empty: all
};

TEST(SpriteKindExport, AssemblersGetThePatternsAndLayersOfTheKind)
{
    for (const SpriteKind kind : otherKinds) {
        Project project;
        fillKind(project, kind);
        const int last = geometryOf(project).patternsPerBank() - 1;
        // First the defaults with the whole bank, then just the used patterns, renumbered from 0,
        // then the same from the highest base where three still fit. That base is 253 for 8x8 and
        // 61 for 16x16, so the last number is exactly that of the bank's last pattern.
        const Layout layouts[] = {
            {{}, {}},
            {{true, 0, LayerLayout::Sat}, {1, 2, last}},
            {{true, last - 2, LayerLayout::Offsets}, {1, 2, last}},
        };
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(kindName(kind) + ", base " + std::to_string(layout.options.patternBase));
            const std::vector<int> written = layout.used.empty() ? wholeBank(project) : layout.used;
            const Expected expected =
                expectedFor(project, written, layout.options.patternBase, layout.options.layers);
            TempDir dir;
            exportWith(project, dir.path, Format::Asm, layout.options);
            for (const char* assembler : assemblers) {
                SCOPED_TRACE(assembler);
                // Each file is assembled alone, so none of them may depend on a symbol another one
                // defines.
                const Assembled patterns = assemble(assembler, dir.path / "sprite_patterns.asm");
                const Assembled gfx = assemble(assembler, dir.path / "sprite_gfx.asm");
                const Assembled anims = assemble(assembler, dir.path / "sprite_anims.asm");
                // This has to stop the test: the symbols are read with at(), which throws when a
                // name is missing.
                ASSERT_TRUE(patterns.ok && gfx.ok && anims.ok) << patterns.log << gfx.log << anims.log;
                // The colour table follows the patterns in the same file; in mode 1 nothing is
                // added here.
                std::vector<uint8_t> both = expected.patterns;
                both.insert(both.end(), expected.colours.begin(), expected.colours.end());
                EXPECT_EQ(patterns.bytes, both);
                EXPECT_EQ(patterns.symbols.at("SPRITE_PATTERN_COUNT"), long(written.size()));
                EXPECT_EQ(patterns.symbols.at("SPRITE_MODE"), kind.spriteMode);
                EXPECT_EQ(patterns.symbols.at("SPRITE_SIZE"), kind.spriteSize);
                EXPECT_EQ(patterns.symbols.at("SPRITE_MAGNIFIED"), kind.magnified ? 1 : 0);
                // The number in the label is the position written, from 0, whatever the bank
                // number or the base. It is therefore two patterns from the start in all three
                // layouts: 64 bytes in for 16x16, 16 for 8x8.
                EXPECT_EQ(patterns.symbols.at("sprite_pattern_2"), 2 * kind.spriteSize * kind.spriteSize / 8);
                EXPECT_EQ(patterns.symbols.count("sprite_colors"), mode1(project) ? 0u : 1u);
                EXPECT_EQ(gfx.bytes, expected.gfx);
                EXPECT_EQ(anims.bytes, animBytes(project));
            }
        }
    }
}

TEST(SpriteKindExport, BinFilesHoldThePatternsAndLayersOfTheKind)
{
    for (const SpriteKind kind : otherKinds) {
        SCOPED_TRACE(kindName(kind));
        Project project;
        fillKind(project, kind);
        for (const bool bload : {false, true}) {
            TempDir dir;
            exporter::ExportOptions options{Format::Bin, ""};
            options.bin.bload = bload;
            const exporter::WriteResult result =
                exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All, options, dir.str());
            ASSERT_EQ(result.code, 0) << result.reason;
            // The BLOAD header is a marker byte and three 16-bit addresses, 7 bytes before the
            // data.
            const size_t header = bload ? 7 : 0;
            const auto body = [&](const char* name) {
                const std::vector<uint8_t> bytes = readBytes(dir.path / name);
                // A file shorter than the header is handed back as it is, because an iterator past
                // its end would be undefined behaviour.
                return bytes.size() < header ? bytes : std::vector<uint8_t>(bytes.begin() + long(header), bytes.end());
            };
            // Without data options the export writes the whole bank from number 0, with its layers
            // in the Offsets layout.
            const Expected expected = expectedFor(project, wholeBank(project), 0, LayerLayout::Offsets);
            EXPECT_EQ(body("sprite_patterns.bin"), expected.patterns);
            // The size is the same for every kind: 256 patterns of 8 bytes or 64 of 32.
            EXPECT_EQ(body("sprite_patterns.bin").size(), 2048u);
            EXPECT_EQ(fs::exists(dir.path / "sprite_colors.bin"), !mode1(project));
            if (!mode1(project))
                EXPECT_EQ(body("sprite_colors.bin"), expected.colours);
            EXPECT_EQ(body("sprite_gfx.bin"), expected.gfx);
            EXPECT_EQ(body("sprite_anims.bin"), animBytes(project));
        }
    }
}

// SDCC links the sdasz80 sources and the C sources with a main that
// includes their headers; the host runs the C ones.
TEST(SpriteKindExport, SdccAndTheHostSeeThePatternsAndLayersOfTheKind)
{
    for (const SpriteKind kind : {SpriteKind{1, 8, false}, SpriteKind{2, 8, true}, SpriteKind{1, 16, false}}) {
        SCOPED_TRACE(kindName(kind));
        Project project;
        fillKind(project, kind);
        const Expected expected = expectedFor(project, wholeBank(project), 0, LayerLayout::Sat);
        const DataOptions options{false, 0, LayerLayout::Sat};
        const std::string includes = "#include \"sprite_patterns.h\"\n#include \"sprite_gfx.h\"\n";
        const std::string colours = mode1(project) ? "" : " + sprite_colors[0][0]";
        // Naming the arrays and constants in main makes the compiler check their declarations and
        // the linker find their definitions. In mode 1 sprite_colors is left out, as there is no
        // such array. This program is linked but not run.
        const std::string sdccMain = includes + "int main(void) { return sprite_patterns[SPRITE_PATTERN_COUNT - 1][0]"
            + colours + " + sprite_gfx_table[SPRITE_GFX_HERO][0] + sprite_gfx_Ship[0] + SPRITE_SIZE; }\n";
        for (Format format : {Format::Sdasz80, Format::C}) {
            SCOPED_TRACE(exporter::formatName(format));
            TempDir dir;
            exportWith(project, dir.path, format, options);
            std::vector<fs::path> sources;
            for (const char* file : {"sprite_patterns", "sprite_gfx"})
                sources.push_back(dir.path / (std::string(file) + (format == Format::C ? ".c" : ".s")));
            const Linked linked = linkWithSdcc(sources, sdccMain);
            ASSERT_TRUE(linked.ok) << linked.log;
            EXPECT_EQ(linked.bytesAt("_sprite_patterns", expected.patterns.size()), expected.patterns);
            EXPECT_EQ(linked.symbols.count("_sprite_colors"), mode1(project) ? 0u : 1u);
            // Record symbols are numbered from 1, so records[0] is _sprite_gfx_1. They are
            // compared one by one because the table in front holds addresses the linker chose.
            for (size_t j = 0; j < expected.records.size(); ++j)
                EXPECT_EQ(linked.bytesAt("_sprite_gfx_" + std::to_string(j + 1), expected.records[j].size()),
                          expected.records[j]);
            // The assembler constants are symbols that the linker lists. In C they are seen
            // through the header only, so the host program further down prints them instead.
            if (format == Format::Sdasz80) {
                EXPECT_EQ(linked.symbols.at("SPRITE_MODE"), kind.spriteMode);
                EXPECT_EQ(linked.symbols.at("SPRITE_SIZE"), kind.spriteSize);
                EXPECT_EQ(linked.symbols.at("SPRITE_MAGNIFIED"), kind.magnified ? 1 : 0);
                continue;
            }
            // Hero is written through its name and Ship through the table, so both ways to reach a
            // record are run. The sizes come from sizeof, which needs the header to declare the
            // full array lengths.
            const HostRun host = runOnHost(
                {dir.path / "sprite_patterns.c", dir.path / "sprite_gfx.c"},
                "#include <stdio.h>\n" + includes
                    + "int main(void)\n{\n    fwrite(sprite_patterns, 1, sizeof sprite_patterns, stdout);\n"
                      "    fwrite(sprite_gfx_Hero, 1, sizeof sprite_gfx_Hero, stdout);\n"
                      "    fwrite(sprite_gfx_table[1], 1, sizeof sprite_gfx_Ship, stdout);\n"
                      "    putchar(SPRITE_MODE);\n    putchar(SPRITE_SIZE);\n    putchar(SPRITE_MAGNIFIED);\n"
                      "    return 0;\n}\n");
            ASSERT_TRUE(host.ok) << host.log;
            // The order is that of the writes in the host program: patterns, both records, then
            // the three constants as single bytes.
            std::vector<uint8_t> want = expected.patterns;
            want.insert(want.end(), expected.records[0].begin(), expected.records[0].end());
            want.insert(want.end(), expected.records[1].begin(), expected.records[1].end());
            want.insert(want.end(), {uint8_t(kind.spriteMode), uint8_t(kind.spriteSize), uint8_t(kind.magnified)});
            EXPECT_EQ(host.output, want);
        }
    }
}

// Every file of every format says which sprites it is for; 16x16 sprite
// mode 2 files do not (their bytes are those of before the kinds).
TEST(SpriteKindExport, EveryHeaderSaysTheKind)
{
    const struct {
        SpriteKind kind;
        const char* said;  // empty: nothing said
    } rows[] = {
        {{1, 8, false}, "For 8x8 sprites, sprite mode 1 (TMS9918, MSX1), not magnified."},
        {{2, 8, true}, "For 8x8 sprites, sprite mode 2 (V9938, MSX2), magnified."},
        {{1, 16, false}, "For 16x16 sprites, sprite mode 1 (TMS9918, MSX1), not magnified."},
        {{2, 16, false}, ""},
    };
    for (const auto& row : rows) {
        Project project;
        fillKind(project, row.kind);
        for (Format format : {Format::Asm, Format::Sdasz80, Format::C}) {
            SCOPED_TRACE(kindName(row.kind) + ", " + exporter::formatName(format));
            // The plan holds the text of each file in memory, so the headers can be searched
            // without writing to a folder.
            const exporter::ExportPlan plan = exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All,
                                                                   exporter::ExportOptions{format, ""}, "out");
            ASSERT_EQ(plan.refusal.code, 0) << plan.refusal.reason;
            ASSERT_FALSE(plan.files.empty());
            for (const exporter::OutputFile& file : plan.files) {
                // Either size counts, so a file for the kind that says nothing may not name the
                // wrong size either.
                const bool says = file.text.find("For 8x8 sprites") != std::string::npos
                    || file.text.find("For 16x16 sprites") != std::string::npos;
                if (*row.said == '\0') {
                    EXPECT_FALSE(says) << file.path;
                    // The constants are left out together with the sentence.
                    EXPECT_EQ(file.text.find("SPRITE_MODE"), std::string::npos) << file.path;
                } else {
                    EXPECT_NE(file.text.find(row.said), std::string::npos) << file.path;
                }
                // In mode 1 no file may mention the colour table, not even in a comment or a
                // declaration.
                if (row.kind.spriteMode == 1)
                    EXPECT_EQ(file.text.find("sprite_colors"), std::string::npos) << file.path;
            }
        }
    }
}

// The pattern base reaches the last of the 256 8x8 patterns; past it the
// export says why.
TEST(SpriteKindExport, PatternBasesFollowTheBankOfTheKind)
{
    // An 8x8 bank holds 0 to 255, so 255 is the last base accepted. For 16x16 the bank ends at 63
    // and 64 is already out.
    const SpriteGeometry small = geometryFor({2, 8, false});
    EXPECT_EQ(exporter::patternBaseNamed("255", small), 255);
    EXPECT_EQ(exporter::patternBaseNamed("256", small), std::nullopt);
    EXPECT_EQ(exporter::patternBaseNamed("64", geometryFor({1, 16, false})), std::nullopt);

    Project project;
    fillKind(project, {1, 8, false});
    // 200 is a base only an 8x8 bank can take, so reading it back shows that the stored text is
    // checked against the project's own kind.
    project.setDocString(exporter::patternBaseKey, "200");
    EXPECT_EQ(exporter::optionsFrom(project).data.patternBase, 200);
    // The used patterns are 1, 2 and 255. From 254 they would be 254, 255 and 256, one past the
    // bank, and a refused plan must carry no files.
    const exporter::ExportPlan plan =
        exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All,
                             exporter::ExportOptions{Format::Bin, "", DataOptions{true, 254}}, "out");
    EXPECT_EQ(plan.refusal.code, 1);
    EXPECT_EQ(plan.refusal.reason,
              "with the pattern base 254, the 3 patterns written need numbers up to 256; the bank holds 0 to 255");
    EXPECT_TRUE(plan.files.empty());
}

}  // namespace
