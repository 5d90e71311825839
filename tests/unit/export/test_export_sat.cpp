// Sprite GFX as sprite attribute table entries around their anchor, in
// every format with its toolchain; and the anchor in the project file.
#include <gtest/gtest.h>

#include "export/export_formats.h"
#include "project/project_storage.h"
#include "unit/export/export_fixture.h"
#include "unit/export/test_export_toolchains.h"

using namespace export_fixture;
namespace fs = std::filesystem;
using exporter::Format;

namespace {

// Hero (layers at (0, 0), (16, 0), (8, 8)) anchored in its middle, so
// offsets are negative; Ship without an anchor (the top left of its box).
void fillAnchored(Project& project)
{
    fill(project);
    // Only Hero gets an anchor, so that one project covers both the stored anchor and the
    // fallback.
    project.spritesGFX[0].anchor = SpritePoint{12, 10};
}

// The entries from the model: count, then y - 1, x from the anchor,
// pattern * 4 and colour 0 per layer.
std::vector<uint8_t> satRecord(const SpriteGfx& gfx)
{
    // Takes the first layer as the corner, which fits Ship with its single layer. layers[0] is
    // read even when an anchor is set, so the sprite must have at least one layer.
    const SpritePoint anchor = gfx.anchor.value_or(SpritePoint{gfx.layers[0].x, gfx.layers[0].y});
    std::vector<uint8_t> bytes{uint8_t(gfx.layers.size())};
    // y comes before x, the other way round from the plain offsets layout. Negative offsets are
    // stored as two's complement: 0 - 10 - 1 = -11 becomes 0xF5. The pattern number times 4 just
    // fits a byte, as 63 * 4 = 252.
    for (const SpriteLayer& layer : gfx.layers)
        bytes.insert(bytes.end(), {uint8_t(int8_t(layer.y - anchor.y - 1)), uint8_t(int8_t(layer.x - anchor.x)),
                                   uint8_t(layer.pattern * 4), 0});
    return bytes;
}

// Pins the helper to bytes worked out by hand, since the format tests below take its result as the
// truth.
TEST(SatLayers, TheRecordsAreTheModelsEntries)
{
    Project project;
    fillAnchored(project);
    // Hero: y - 1 = -11, -11, -3; x = -12, 4, -4; patterns 4, 8, 252.
    EXPECT_EQ(satRecord(project.spritesGFX[0]),
              (std::vector<uint8_t>{3, 0xF5, 0xF4, 4, 0, 0xF5, 4, 8, 0, 0xFD, 0xFC, 252, 0}));
    // Ship: at its own corner, one line up.
    EXPECT_EQ(satRecord(project.spritesGFX[1]), (std::vector<uint8_t>{1, 0xFF, 0, 252, 0}));
}

// Puts a table of 16-bit offsets, low byte first, in front of the records. Hero's record starts at
// 4 and has 13 bytes, so Ship's starts at 17 and the block is 22 bytes long.
std::vector<uint8_t> satTable(const Project& project)
{
    std::vector<uint8_t> offsets, records;
    size_t offset = 2 * project.spritesGFX.size();
    for (const SpriteGfx& gfx : project.spritesGFX) {
        const std::vector<uint8_t> record = satRecord(gfx);
        offsets.insert(offsets.end(), {uint8_t(offset & 0xFF), uint8_t(offset >> 8)});
        offset += record.size();
        records.insert(records.end(), record.begin(), record.end());
    }
    offsets.insert(offsets.end(), records.begin(), records.end());
    return offsets;
}

fs::path exportSat(const Project& project, const TempDir& dir, Format format, int base = 0)
{
    // The whole bank is kept, so with base 0 the pattern numbers are those of the model and
    // satRecord can be used without remapping.
    const exporter::ExportOptions options{format, "", {false, base, exporter::LayerLayout::Sat}};
    const exporter::WriteResult result =
        exporter::exportData(exporter::inputFrom(project), exporter::DataSet::Gfx, options, dir.str());
    // An EXPECT, because an ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_EQ(result.code, 0) << result.reason;
    return dir.path;
}

TEST(SatLayers, EveryFormatGivesTheEntries)
{
    Project project;
    fillAnchored(project);
    const std::vector<uint8_t> table = satTable(project);
    {
        // The block gives each format a directory of its own.
        TempDir dir;
        exportSat(project, dir, Format::Asm);
        for (const char* assembler : assemblers) {
            const Assembled gfx = assemble(assembler, dir.path / "sprite_gfx.asm");
            ASSERT_TRUE(gfx.ok) << gfx.log;
            EXPECT_EQ(gfx.bytes, table) << assembler;
        }
        // The bytes do not show which layout they follow, so the source must state the order of
        // the fields in words.
        EXPECT_NE(readFile(dir.path / "sprite_gfx.asm").find("y - 1, x, pattern number, colour"), std::string::npos);
    }
    {
        TempDir dir;
        exportSat(project, dir, Format::Bin);
        EXPECT_EQ(readBytes(dir.path / "sprite_gfx.bin"), table);
    }
    for (Format format : {Format::Sdasz80, Format::C}) {
        TempDir dir;
        exportSat(project, dir, format);
        const fs::path source = dir.path / (format == Format::C ? "sprite_gfx.c" : "sprite_gfx.s");
        // Reaches a record through the table and an index constant, so the header must declare
        // both for this layout too.
        const Linked linked = linkWithSdcc(
            {source}, "#include \"sprite_gfx.h\"\nint main(void) { return sprite_gfx_table[SPRITE_GFX_SHIP][1]; }\n");
        ASSERT_TRUE(linked.ok) << linked.log;
        // Compared record by record, because the table in these formats holds addresses set at
        // link time and not the offsets of satTable.
        for (size_t j = 0; j < project.spritesGFX.size(); ++j) {
            const std::vector<uint8_t> record = satRecord(project.spritesGFX[j]);
            EXPECT_EQ(linked.bytesAt("_sprite_gfx_" + std::to_string(j + 1), record.size()), record);
        }
        if (format == Format::C) {
            // sizeof on the name label also checks that the header gives the length of the longer,
            // four-byte entries.
            const HostRun host = runOnHost(
                {source}, "#include <stdio.h>\n#include \"sprite_gfx.h\"\n"
                          "int main(void) { fwrite(sprite_gfx_Hero, 1, sizeof sprite_gfx_Hero, stdout); return 0; }\n");
            ASSERT_TRUE(host.ok) << host.log;
            EXPECT_EQ(host.output, satRecord(project.spritesGFX[0]));
        }
    }
}

// The pattern base is in the pattern number; an offset past a signed byte
// is refused, naming the Sprite GFX and the layer.
TEST(SatLayers, BaseAndOffsetsOutOfReach)
{
    Project project;
    fillAnchored(project);
    TempDir dir;
    // Here base 0 only has to be accepted; the bytes are read from the second export.
    exportSat(project, dir, Format::Bin, 0);
    TempDir based;
    // Hero's third layer and Ship's layer move from pattern 63 to 3, so the used patterns are 1, 2
    // and 3. The project no longer matches the records worked out by hand above.
    project.spritesGFX[0].layers[2].pattern = 3;
    project.spritesGFX[1].layers[0].pattern = 3;
    exporter::ExportOptions options{Format::Bin, "", {true, 10, exporter::LayerLayout::Sat}};
    ASSERT_EQ(exporter::exportData(exporter::inputFrom(project), exporter::DataSet::Gfx, options, based.str()).code,
              0);
    const std::vector<uint8_t> bytes = readBytes(based.path / "sprite_gfx.bin");
    // Two offsets of two bytes, Hero's 13 bytes and Ship's 5. The fixed positions below rest on
    // this size.
    ASSERT_EQ(bytes.size(), 4u + 13 + 5);
    // Patterns 1, 2, 3 become 10, 11, 12: numbers 40, 44, 48.
    EXPECT_EQ(bytes[4 + 3], 40);
    // In a record the count is byte 0 and the pattern number is the third byte of each four-byte
    // entry, so Hero's are at 3, 7 and 11 after the offset table.
    EXPECT_EQ(bytes[4 + 7], 44);
    EXPECT_EQ(bytes[4 + 11], 48);
    // Ship's record follows Hero's 13 bytes. It shares pattern 3 with Hero's last layer and so
    // must get the same number.
    EXPECT_EQ(bytes[4 + 13 + 3], 48);

    project.spritesGFX[1].anchor = SpritePoint{0, 0};  // Ship's layer at (240, 240)
    // Base and selection go back to their defaults, which leaves the offset as the one reason to
    // refuse.
    options.data.usedOnly = false;
    options.data.patternBase = 0;
    const exporter::ExportPlan plan =
        exporter::planExport(exporter::inputFrom(project), exporter::DataSet::Gfx, options, "out");
    EXPECT_EQ(plan.refusal.code, 1);
    // The message counts Sprite GFX from 1 but layers from 0. Both values break the limit: x is
    // 240 - 0, and y - 1 is 240 - 0 - 1 = 239.
    EXPECT_EQ(plan.refusal.reason, "Sprite GFX 2 (\"Ship\") has layer 0 at x 240, y - 1 239 from its anchor; an "
                                   "attribute-table offset is a signed byte (-128 to 127)");
    // The same project passes in the other layout, so the signed-byte limit belongs to the
    // attribute-table entries alone.
    options.data.layers = exporter::LayerLayout::Offsets;
    EXPECT_EQ(exporter::planExport(exporter::inputFrom(project), exporter::DataSet::Gfx, options, "out").refusal.code,
              0);
}

TEST(SatLayers, TheLayoutComesFromTheProject)
{
    Project project;
    fill(project);
    EXPECT_EQ(exporter::optionsFrom(project).data.layers, exporter::LayerLayout::Offsets);
    project.setDocString(exporter::layersKey, "sat");
    EXPECT_EQ(exporter::optionsFrom(project).data.layers, exporter::LayerLayout::Sat);
    // The value is matched with its case. An unknown one gives the default layout and does not
    // keep the "sat" stored before.
    project.setDocString(exporter::layersKey, "SAT");
    EXPECT_EQ(exporter::optionsFrom(project).data.layers, exporter::LayerLayout::Offsets);
}

// The anchor is kept after the layer list; older files (and values that are
// no numbers) have none, numbers outside sprite space are held to it.
TEST(GfxAnchor, StoredAfterTheLayersAndReadBack)
{
    Project project;
    fillAnchored(project);
    TempDir dir;
    const std::string file = (dir.path / "anchored.vedrak").string();
    ASSERT_EQ(storage::save(project, file, false).code(), 0);
    Project loaded;
    ASSERT_EQ(storage::read(loaded, file).code(), 0);
    ASSERT_EQ(loaded.spritesGFX.size(), 2u);
    EXPECT_EQ(loaded.spritesGFX[0].anchor, (SpritePoint{12, 10}));
    // The missing anchor must come back as missing. Storing the fallback corner in its place would
    // fix the anchor, and it would no longer follow the layers.
    EXPECT_EQ(loaded.spritesGFX[1].anchor, std::nullopt);
    // Sizes are compared first, because the loop indexes both lists with the same i.
    ASSERT_EQ(loaded.spritesGFX[0].layers.size(), project.spritesGFX[0].layers.size());
    for (size_t i = 0; i < project.spritesGFX[0].layers.size(); ++i) {
        const SpriteLayer& a = loaded.spritesGFX[0].layers[i];
        const SpriteLayer& b = project.spritesGFX[0].layers[i];
        // The layers are compared field by field, to show that the two numbers written after the
        // list do not disturb it.
        EXPECT_EQ(std::tie(a.x, a.y, a.pattern), std::tie(b.x, b.y, b.pattern)) << i;
    }

    // An anchor out of range or of the wrong kind loads only with a repair.
    struct Case {
        // One entry of the spritesGFX array as JSON text: the name, the layer list, then the
        // optional anchor x and y.
        const char* gfx;
        std::optional<SpritePoint> anchor;
        bool repaired;
    };
    // Integers out of range are clamped, so -3 becomes 0 and 999999999999 becomes 255. A string, a
    // fraction or an x without a y drops the whole anchor, even when the other number is good. A
    // missing anchor is valid and needs no repair.
    const Case cases[] = {
        {R"(["a", [[8, 4, 1]]])", std::nullopt, false},
        {R"(["a", [[8, 4, 1]], 3, 5])", SpritePoint{3, 5}, false},
        {R"(["a", [[8, 4, 1]], -3, 999999999999])", SpritePoint{0, 255}, true},
        {R"(["a", [[8, 4, 1]], "3", 5])", std::nullopt, true},
        {R"(["a", [[8, 4, 1]], 3])", std::nullopt, true},
        {R"(["a", [[8, 4, 1]], 1.5, 2])", std::nullopt, true},
    };
    for (const Case& c : cases) {
        writeFile(dir.path / "one.vedrak", std::string(R"({"spritesGFX": [)") + c.gfx + "]}\n");
        Project one;
        // Without the repair argument a bad anchor is reported as NeedsRepair; the second read has
        // to accept the same file and list what it changed.
        const storage::Result strict = storage::read(one, (dir.path / "one.vedrak").string());
        EXPECT_EQ(strict.fault, c.repaired ? storage::Fault::NeedsRepair : storage::Fault::None) << c.gfx;
        const storage::Result read = storage::read(one, (dir.path / "one.vedrak").string(), storage::Repair::Apply);
        ASSERT_EQ(read.code(), 0) << c.gfx;
        EXPECT_EQ(read.repairs.empty(), !c.repaired) << c.gfx;
        // Both reads go into the same project, so this also holds that the second does not add its
        // sprite to the first.
        ASSERT_EQ(one.spritesGFX.size(), 1u) << c.gfx;
        EXPECT_EQ(one.spritesGFX[0].anchor, c.anchor) << c.gfx;
        // Without a stored anchor the function falls back to the corner of the only layer, (8, 4).
        EXPECT_EQ(gfxAnchor(one.spritesGFX[0]), c.anchor.value_or(SpritePoint{8, 4})) << c.gfx;
    }
}

}  // namespace
