// The exports compressed with ZX0: every block unpacks to the bytes the
// export writes without compression, in every format and toolchain.
#include <gtest/gtest.h>

#include <set>

#include "export/export_formats.h"
#include "msx/zx0.h"
#include "unit/export/export_fixture.h"
#include "unit/export/test_export_toolchains.h"
#include "unit/msx/zx0_decode.h"

using namespace export_fixture;
namespace fs = std::filesystem;
using exporter::Compression;
using exporter::Format;

namespace {

using Bytes = std::vector<uint8_t>;

// One compressed block: its label, its bytes unpacked and the name of its size.
struct Block {
    std::string file;  // without extension
    // The name without the export's prefix and without the underscore SDCC puts in front; tests
    // that need those add them.
    std::string label;
    Bytes bytes;
    // The constant for the size of the unpacked data, such as PALETTES_SIZE for the label
    // palettes.
    std::string sizeName;
};

std::string upper(std::string text)
{
    // The cast matters because toupper is undefined for negative values, which a plain char may
    // hold.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The blocks as the export without compression lays them out: the labelled
// groups whole, the blocks behind an address table one by one.
std::vector<Block> blocksOf(const Project& project)
{
    std::vector<Block> blocks;
    for (const exporter::DataKindInfo& info : exporter::dataKinds) {
        // walkData gives the data before compression, in the order of dataKinds, and the tests
        // rely on that order: palettes first, then sprite_patterns.
        const exporter::KindData data = exporter::walkData(info.kind, exporter::inputFrom(project));
        for (const exporter::DataGroup& group : data.groups) {
            // A group with a label is compressed as one stream, so the rows of all its blocks are
            // joined into one entry.
            if (!group.label.empty()) {
                Bytes bytes;
                for (const exporter::DataBlock& block : group.blocks)
                    for (const exporter::DataRow& row : block.rows)
                        bytes.insert(bytes.end(), row.bytes.begin(), row.bytes.end());
                blocks.push_back({data.file, group.label, bytes, upper(group.label) + "_SIZE"});
                continue;
            }
            // Without a group label each block is a stream of its own, because an address table
            // has to point at its start. Each Sprite GFX is unpacked separately that way.
            for (const exporter::DataBlock& block : group.blocks) {
                Bytes bytes;
                for (const exporter::DataRow& row : block.rows)
                    bytes.insert(bytes.end(), row.bytes.begin(), row.bytes.end());
                blocks.push_back({data.file, block.label, bytes, upper(block.label) + "_SIZE"});
            }
        }
    }
    return blocks;
}

exporter::ExportOptions zx0Options(Format format, const std::string& prefix = "")
{
    // The options not named here keep their defaults; callers change the bin ones afterwards.
    exporter::ExportOptions options{format, prefix};
    options.compression = Compression::Zx0;
    return options;
}

void exportZx0(const Project& project, const fs::path& dir, const exporter::ExportOptions& options)
{
    // A failed ASSERT ends just this helper, and the test goes on without the files.
    const exporter::WriteResult result =
        exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All, options, dir.string());
    ASSERT_EQ(result.code, 0) << result.reason;
}

std::optional<Bytes> unpackAt(const Bytes& memory, size_t address)
{
    // A label at the very end of the file has no stream behind it, so the address equal to the
    // size is turned down as well.
    if (address >= memory.size())
        return std::nullopt;
    // The size constants give the unpacked length, not the compressed one, so the decoder gets
    // everything from the address to the end of the file. followedByMore tells it that bytes after
    // its stream belong to other blocks.
    zx0_test::Decoder decoder(std::span<const uint8_t>(memory).subspan(address));
    decoder.followedByMore = true;
    return decoder.run();
}

class Zx0Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blocks are worked out from the project as filled here. A test that changes the
        // project later has to call blocksOf again before it compares with them.
        fill(project);
        blocks = blocksOf(project);
        // The fixture's data checked once against the model itself.
        ASSERT_EQ(blocks.front().label, "palettes");
        // blocksOf uses the exporter's own walk over the data, so at least one block is held
        // against bytes made independently. When this fails, gtest does not run the test body.
        ASSERT_EQ(blocks.front().bytes, paletteBytes(project));
    }
    Project project;
    std::vector<Block> blocks;
};

TEST_F(Zx0Export, AssemblerBlocksUnpackToTheDataWithTheirSizesBeside)
{
    TempDir dir;
    exportZx0(project, dir.path, zx0Options(Format::Asm));
    EXPECT_NE(readFile(dir.path / "sprite_patterns.asm").find("Compressed with ZX0"), std::string::npos);
    for (const char* assembler : assemblers) {
        // Several blocks can share a file, which is assembled once per assembler and then kept by
        // name.
        std::map<std::string, Assembled> files;
        for (const Block& block : blocks) {
            if (!files.count(block.file))
                files[block.file] = assemble(assembler, dir.path / (block.file + ".asm"));
            const Assembled& assembled = files[block.file];
            ASSERT_TRUE(assembled.ok) << assembled.log;
            ASSERT_TRUE(assembled.symbols.count(block.label)) << block.label;
            // The files are assembled from address 0, so a label's address is also its index into
            // the bytes.
            const auto unpacked = unpackAt(assembled.bytes, size_t(assembled.symbols.at(block.label)));
            ASSERT_TRUE(unpacked) << assembler << " " << block.label;
            EXPECT_EQ(*unpacked, block.bytes) << assembler << " " << block.label;
            ASSERT_TRUE(assembled.symbols.count(block.sizeName)) << block.sizeName;
            // The constant counts the unpacked bytes, the room a program needs for the result.
            EXPECT_EQ(assembled.symbols.at(block.sizeName), long(block.bytes.size())) << block.sizeName;
        }
        // The address table points at the compressed Sprite GFX, and the
        // names point where the numbers do.
        const Assembled& gfx = files.at("sprite_gfx");
        // Every file with a block was assembled in the loop above, so at() finds sprite_gfx here.
        const long table = gfx.symbols.at("sprite_gfx_table");
        for (size_t j = 0; j < project.spritesGFX.size(); ++j) {
            // Table entries are two bytes, low one first: entry j is at table + 2 * j. The labels
            // they must equal count from 1, so entry 0 is sprite_gfx_1.
            const long entry = gfx.bytes[size_t(table) + 2 * j] | gfx.bytes[size_t(table) + 2 * j + 1] << 8;
            EXPECT_EQ(entry, gfx.symbols.at("sprite_gfx_" + std::to_string(j + 1))) << assembler;
        }
        // The label with the sprite's name is a second one at the same address, not another copy
        // of the data.
        EXPECT_EQ(gfx.symbols.at("sprite_gfx_Hero"), gfx.symbols.at("sprite_gfx_1"));
    }
}

TEST_F(Zx0Export, SdccAndHostCompilersTakeTheCompressedSourcesAndHeaders)
{
    for (Format format : {Format::Sdasz80, Format::C}) {
        TempDir dir;
        // The prefix goes in front of file names, labels and constants, in capitals for the last:
        // lv_sprite_gfx and LV_SPRITE_GFX_HERO.
        exportZx0(project, dir.path, zx0Options(format, "lv_"));
        std::vector<fs::path> sources;
        for (const auto& entry : fs::directory_iterator(dir.path))
            if (entry.path().extension() == (format == Format::C ? ".c" : ".s"))
                sources.push_back(entry.path());
        // Main uses an array, the address table by index constant and a size constant, so each
        // sort of declaration is compiled and linked.
        const Linked linked = linkWithSdcc(
            sources, "#include \"lv_sprite_patterns.h\"\n#include \"lv_sprite_gfx.h\"\n"
                     "int main(void) { return lv_sprite_patterns[LV_SPRITE_PATTERNS_SIZE & 1] + "
                     "lv_sprite_gfx_table[LV_SPRITE_GFX_HERO][0] + LV_SPRITE_GFX_1_SIZE; }\n");
        ASSERT_TRUE(linked.ok) << linked.log;
        for (const Block& block : blocks) {
            // The linked bytes are compared with a stream compressed here, which is stricter than
            // unpacking: they have to be the same stream and not merely one that gives the same
            // data. Empty data is the single byte 0 in the export, hence the byte added.
            Bytes stream = zx0::compress(block.bytes);
            if (stream.empty())
                stream.push_back(0);
            EXPECT_EQ(linked.bytesAt("_lv_" + block.label, stream.size()), stream) << block.label;
        }
        // Assembler sources for the Z80 can't be built by the host's compiler, so only C goes on.
        if (format != Format::C)
            continue;
        // The size goes out as two bytes, low one first, in front of the stream: 2048 would be
        // 0x00, 0x08.
        const HostRun host = runOnHost(
            sources, "#include <stdio.h>\n#include \"lv_sprite_patterns.h\"\n"
                     "int main(void) {\n"
                     "    unsigned size = LV_SPRITE_PATTERNS_SIZE;\n"
                     "    putchar(size & 0xFF); putchar(size >> 8);\n"
                     "    fwrite(lv_sprite_patterns, 1, sizeof lv_sprite_patterns, stdout);\n"
                     "    return 0;\n}\n");
        ASSERT_TRUE(host.ok) << host.log;
        // Checked before the indexing below, which needs the two size bytes and at least one byte
        // of stream.
        ASSERT_GT(host.output.size(), 2u);
        const Block& patterns = blocks[1];
        // Guards the fixed index 1 against a change in the order of the data kinds.
        ASSERT_EQ(patterns.label, "sprite_patterns");
        EXPECT_EQ(size_t(host.output[0] | host.output[1] << 8), patterns.bytes.size());
        EXPECT_EQ(zx0_test::decode(Bytes(host.output.begin() + 2, host.output.end())), patterns.bytes);
    }
}

TEST_F(Zx0Export, BinFilesAreWholeStreamsAfterTheirSize)
{
    TempDir plain;
    // The uncompressed export serves as the reference for both cases, always under its long names.
    ASSERT_EQ(exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All,
                                   exporter::ExportOptions{Format::Bin, ""}, plain.str())
                  .code,
              0);
    struct Case {
        bool dosNames;
        std::vector<std::string> names;  // the uncompressed file's, then the compressed one's
    };
    // The names come in pairs. Short names change only the compressed side, as the reference
    // folder is written without them.
    const Case cases[] = {
        {false, {"palettes.bin", "palettes.zx0", "sprite_patterns.bin", "sprite_patterns.zx0", "sprite_colors.bin",
                 "sprite_colors.zx0", "sprite_gfx.bin", "sprite_gfx.zx0", "sprite_anims.bin", "sprite_anims.zx0"}},
        {true, {"palettes.bin", "PALETTES.ZX0", "sprite_patterns.bin", "SPRPAT.ZX0", "sprite_colors.bin", "SPRCOL.ZX0",
                "sprite_gfx.bin", "SPRGFX.ZX0", "sprite_anims.bin", "SPRANIM.ZX0"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        exporter::ExportOptions options = zx0Options(Format::Bin);
        options.bin.dosNames = c.dosNames;
        exportZx0(project, dir.path, options);
        std::set<std::string> expected;
        for (size_t i = 0; i < c.names.size(); i += 2) {
            expected.insert(c.names[i + 1]);
            const Bytes raw = readBytes(plain.path / c.names[i]);
            const Bytes packed = readBytes(dir.path / c.names[i + 1]);
            ASSERT_GE(packed.size(), 2u) << c.names[i + 1];
            // A binary file starts with the unpacked size, low byte first, and the stream begins
            // at byte 2. It runs to the end of the file, so it is decoded without followedByMore.
            EXPECT_EQ(size_t(packed[0] | packed[1] << 8), raw.size()) << c.names[i + 1];
            EXPECT_EQ(zx0_test::decode(Bytes(packed.begin() + 2, packed.end())), raw) << c.names[i + 1];
        }
        std::set<std::string> written;
        for (const auto& entry : fs::directory_iterator(dir.path))
            written.insert(entry.path().filename().string());
        // Comparing the whole set also catches a file too many, such as an uncompressed one beside
        // its compressed form.
        EXPECT_EQ(written, expected);
        // A stage left by a compressed export may move files onto these names.
        const exporter::ExportPlan plan =
            exporter::planExport(exporter::inputFrom(project), exporter::DataSet::Palettes, options, "out");
        // The plan is for the palettes alone, yet its own names have to cover every file a full
        // export with these options writes.
        for (const std::string& name : expected)
            EXPECT_NE(std::find(plan.ownNames.begin(), plan.ownNames.end(), name), plan.ownNames.end()) << name;
    }
}

TEST_F(Zx0Export, StoredChoiceRefusalsAndEmptyData)
{
    project.setDocString(exporter::compressKey, "zx0");
    EXPECT_EQ(exporter::optionsFrom(project).compression, Compression::Zx0);
    // A stored word the exporter does not know means no compression and is not an error.
    project.setDocString(exporter::compressKey, "lz4");
    EXPECT_EQ(exporter::optionsFrom(project).compression, Compression::None);

    // BLOAD headers load files into VRAM as they are: not for ZX0 files.
    exporter::ExportOptions bload = zx0Options(Format::Bin);
    bload.bin.bload = true;
    const exporter::ExportPlan refused =
        exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All, bload, "out");
    EXPECT_EQ(refused.refusal.code, 1);
    EXPECT_NE(refused.refusal.reason.find("BLOAD"), std::string::npos);
    // A refused plan carries no files, so nothing can be written by mistake.
    EXPECT_TRUE(refused.files.empty());

    // A project name whose index constant is a size's name is refused, not
    // written twice.
    project.spritesGFX[1].name = "1 size";
    const exporter::ExportPlan clash =
        exporter::planExport(exporter::inputFrom(project), exporter::DataSet::Gfx, zx0Options(Format::Asm), "out");
    EXPECT_EQ(clash.refusal.code, 1);
    EXPECT_NE(clash.refusal.reason.find("SPRITE_GFX_1_SIZE"), std::string::npos) << clash.refusal.reason;

    // No palettes: one byte 0 stands for the empty block, its size 0.
    project.palettes.resize(1);
    // The clashing name has to go first, or the next export would be refused as well.
    project.spritesGFX[1].name = "Second";
    TempDir dir;
    exportZx0(project, dir.path, zx0Options(Format::Asm));
    const Assembled palettes = assemble("pasmo", dir.path / "palettes.asm");
    ASSERT_TRUE(palettes.ok) << palettes.log;
    EXPECT_EQ(palettes.symbols.at("PALETTES_SIZE"), 0);
    // The byte keeps the label on real data, while the size constant of 0 tells a program that
    // there is nothing to unpack.
    EXPECT_EQ(palettes.bytes, Bytes{0});
    exportZx0(project, dir.path, zx0Options(Format::C));
    // Main returns the size plus the first byte, both 0. runOnHost accepts only exit status 0, so
    // ok checks the two values as well as the build.
    const HostRun host = runOnHost({dir.path / "palettes.c"},
                                   "#include \"palettes.h\"\nint main(void) { return PALETTES_SIZE + palettes[0]; }\n");
    EXPECT_TRUE(host.ok) << host.log;
}

}  // namespace
