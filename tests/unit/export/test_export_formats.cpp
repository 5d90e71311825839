// The export formats on the fixture projects, each checked with the
// toolchain it is for: the bytes that reach the machine are the model's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "export/c_writer.h"
#include "export/export_formats.h"
#include "unit/export/export_fixture.h"
#include "unit/export/test_export_toolchains.h"
#include "project/project_storage.h"

using namespace export_fixture;
namespace fs = std::filesystem;
using exporter::DataSet;
using exporter::ExportOptions;
using exporter::Format;

namespace {

// The golden test reads this tree and, when asked to refresh, writes to it; the other tests stay
// in their temporary folders.
const fs::path goldenRoot = fs::path(KORVANE_SOURCE_DIR) / "tests/data/export";

// The asm goldens stand in the folder's top level, the other formats' in a
// folder named after the format.
fs::path goldenDir(Format format)
{
    return format == Format::Asm ? goldenRoot : goldenRoot / exporter::formatName(format);
}

// Takes regular files and skips folders: the asm goldens share their folder with the subfolders of
// the other formats, which would otherwise show up as names that the asm export did not write.
std::set<std::string> filesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
            names.insert(entry.path().filename().string());
    return names;
}

// Sets just the format and the prefix, so the remaining export options keep their defaults. The
// result is handed back unchecked because some tests expect a refusal and read its code, file and
// reason.
exporter::WriteResult exportTo(const Project& project, const fs::path& dir, Format format,
                                 const std::string& prefix = {}, DataSet set = DataSet::All)
{
    return exporter::exportData(exporter::inputFrom(project), set, ExportOptions{format, prefix}, dir.string());
}

// Builds the expected record from the model: one byte for the layer count, then x, y and pattern
// for each layer. Nothing else of a layer is stored, so three layers take 1 + 3 * 3 = 10 bytes.
// The casts keep the low byte, so the count holds for at most 255 layers.
std::vector<uint8_t> gfxRecord(const SpriteGfx& gfx)
{
    std::vector<uint8_t> bytes{uint8_t(gfx.layers.size())};
    for (const SpriteLayer& layer : gfx.layers)
        for (int value : {layer.x, layer.y, layer.pattern})
            bytes.push_back(uint8_t(value));
    return bytes;
}

// The caller must keep `from + count` within `bytes`, as nothing is checked here. The callers cut
// up patternBytes(), which has to hold 64 * 32 + 64 * 16 = 3072 bytes for that.
std::vector<uint8_t> part(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    return std::vector<uint8_t>(bytes.begin() + long(from), bytes.begin() + long(from + count));
}

// The hostile titles and names of the assembler tests: they must stay in comments.
const std::string hostileTexts[] = {
    "line\nbreak",
    "cr\rreturn ; \"quote\" 'apostrophe' back\\slash \\",
    "x\n    db $FF, $FF\nevil: equ 1\n",
    "\r\n\r\n;;;\t\x7f\x01\x1b[0m",
    "end of comment */ \" ' \\n /* opened */* /**/ ?\?/",
};

// A C program for SDCC that declares the exported data as a C programmer
// would (or includes the C export's headers) and uses every array.
std::string sdccMain(const std::vector<std::string>& prefixes, bool includeHeaders)
{
    std::string text;
    for (const std::string& p : prefixes) {
        // The C export brings its own declarations, so including its headers tests them as well.
        // The header for the patterns also has to declare the colours, since main() reads both.
        if (includeHeaders) {
            text += "#include \"" + p + "palettes.h\"\n#include \"" + p + "sprite_patterns.h\"\n#include \"" + p
                + "sprite_gfx.h\"\n";
        } else {
            // The first dimension stays open because the asm source has no count that C could see;
            // the row size is what the compiler needs to find an element such as [1][0].
            text += "extern const unsigned char " + p + "palettes[][32];\n";
            text += "extern const unsigned char " + p + "sprite_patterns[][32];\n";
            text += "extern const unsigned char " + p + "sprite_colors[][16];\n";
            text += "extern const unsigned char* const " + p + "sprite_gfx_table[];\n";
        }
    }
    // The sum refers to arrays of each prefix, so the linker has to resolve those names, and
    // returning it keeps the reads part of the program's result.
    text += "int main(void)\n{\n    int sum = 0;\n";
    for (const std::string& p : prefixes)
        text += "    sum += " + p + "palettes[0][0] + " + p + "sprite_patterns[1][0] + " + p + "sprite_colors[1][0] + "
            + p + "sprite_gfx_table[0][0];\n";
    text += "    return sum;\n}\n";
    return text;
}

// Checks the linked program holds the project's bytes under the names of `prefix`.
void expectLinkedData(const Linked& linked, const Project& project, const std::string& prefix, bool itemLabels)
{
    // SDCC puts an underscore in front of C names in its assembly, so `hero_palettes` is looked up
    // as `_hero_palettes`.
    const std::string p = "_" + prefix;
    const std::vector<uint8_t> patterns = patternBytes(project);
    EXPECT_EQ(linked.bytesAt(p + "palettes", paletteBytes(project).size()), paletteBytes(project));
    // patternBytes() holds the 64 patterns first and the 64 colour tables behind them. The linked
    // program has a name for each block, so the model's bytes are cut at 64 * 32 = 2048.
    EXPECT_EQ(linked.bytesAt(p + "sprite_patterns", 64 * 32), part(patterns, 0, 64 * 32));
    EXPECT_EQ(linked.bytesAt(p + "sprite_colors", 64 * 16), part(patterns, 64 * 32, 64 * 16));
    // The count is asserted before at() is called, which would throw on a missing name. A failed
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(linked.symbols.count(p + "sprite_gfx_table"), 1u);
    const long table = linked.symbols.at(p + "sprite_gfx_table");
    // Table entries count from 0 and labels from 1: entry j is the 16-bit word at table + 2 * j
    // and must hold the address of label j + 1. The record is then read at that label, so both the
    // pointer and the data behind it are checked.
    for (size_t j = 0; j < project.spritesGFX.size(); ++j) {
        const std::string label = p + "sprite_gfx_" + std::to_string(j + 1);
        ASSERT_EQ(linked.symbols.count(label), 1u) << label;
        EXPECT_EQ(linked.word(table + long(2 * j)), linked.symbols.at(label)) << label;
        const std::vector<uint8_t> record = gfxRecord(project.spritesGFX[j]);
        EXPECT_EQ(linked.bytesAt(label, record.size()), record) << label;
    }
    ASSERT_EQ(linked.symbols.count(p + "sprite_anim_table"), 1u);
    const long animTable = linked.symbols.at(p + "sprite_anim_table");
    // Animations follow the same scheme as the Sprite GFX: a table of words that point at records
    // with labels numbered from 1.
    for (size_t k = 0; k < project.animations.size(); ++k) {
        const std::string label = p + "sprite_anim_" + std::to_string(k + 1);
        ASSERT_EQ(linked.symbols.count(label), 1u) << label;
        EXPECT_EQ(linked.word(animTable + long(2 * k)), linked.symbols.at(label)) << label;
        const std::vector<uint8_t> record = animRecord(project, project.animations[k]);
        EXPECT_EQ(linked.bytesAt(label, record.size()), record) << label;
    }
    // Callers ask for labels on single items for the sdasz80 export and not for C, whose palettes
    // and patterns are checked through their arrays alone.
    if (itemLabels) {
        // The palette at index 0 is the placeholder and is not exported, so palette_1 lies at
        // offset 0 of the block and palette_2 at 32.
        for (size_t i = 1; i < project.palettes.size(); ++i)
            EXPECT_EQ(linked.symbols.at(p + "palette_" + std::to_string(i)),
                      linked.symbols.at(p + "palettes") + long(32 * (i - 1)));
        // The last of the 64 items stands for the row: a label misplaced by a wrong item size
        // would not land at 63 * 32 = 2016 here, or at 63 * 16 = 1008 for the colours.
        EXPECT_EQ(linked.symbols.at(p + "sprite_pattern_63"), linked.symbols.at(p + "sprite_patterns") + 63 * 32);
        EXPECT_EQ(linked.symbols.at(p + "sprite_color_63"), linked.symbols.at(p + "sprite_colors") + 63 * 16);
    }
}

// The extension is compared with its dot, as in ".c", so the headers beside the C sources are left
// out. The order is that of the sorted names.
std::vector<fs::path> sourcesIn(const fs::path& dir, const char* extension)
{
    std::vector<fs::path> sources;
    for (const std::string& name : filesIn(dir))
        if (fs::path(name).extension() == extension)
            sources.push_back(dir / name);
    return sources;
}

// A host program that includes the C export and writes out, in the model's
// order, every palette, pattern and colour table, then per Sprite GFX its
// array (with its size as C sees it), and 1 where the table points at it.
std::string hostMain(const Project& project)
{
    // The generated program and hostExpected() must agree on the order of the output; a change to
    // one needs the same change in the other.
    std::string text = "#include <stdio.h>\n#include \"palettes.h\"\n#include \"sprite_patterns.h\"\n"
                       "#include \"sprite_gfx.h\"\n"
                       "static void put(const unsigned char* bytes, size_t count)\n"
                       "{\n    fwrite(bytes, 1, count, stdout);\n}\n"
                       "int main(void)\n{\n";
    // With the placeholder alone PALETTE_COUNT is 0 and there is no first palette to take the
    // address of, so the block is left out.
    if (!project.palettes.empty() && project.palettes.size() > 1)
        text += "    put(&palettes[0][0], PALETTE_COUNT * 32);\n"
                "    if (sizeof palettes != PALETTE_COUNT * 32) return 1;\n";
    text += "    put(&sprite_patterns[0][0], SPRITE_PATTERN_COUNT * 32);\n"
            "    put(&sprite_colors[0][0], SPRITE_PATTERN_COUNT * 16);\n";
    // sizeof gives the length of a record only if the header declares the array with its size, so
    // this checks the declaration along with the bytes.
    for (size_t j = 1; j <= project.spritesGFX.size(); ++j) {
        const std::string name = "sprite_gfx_" + std::to_string(j);
        text += "    put(" + name + ", sizeof " + name + ");\n";
        // The comparison prints a byte of 1 when the table entry points at this array;
        // hostExpected() puts a 1 behind each record to match.
        text += "    putchar(sprite_gfx_table[" + std::to_string(j - 1) + "] == " + name + ");\n";
    }
    // The exit code tells the failures apart: 1 for a wrong size of `palettes`, 2 for a wrong
    // SPRITE_GFX_COUNT.
    text += "    return SPRITE_GFX_COUNT == " + std::to_string(project.spritesGFX.size()) + " ? 0 : 2;\n}\n";
    return text;
}

// Follows the output of hostMain() step by step: palettes, patterns with their colours, then each
// record and the 1 of its table check. An empty Sprite GFX list just ends after the colours.
std::vector<uint8_t> hostExpected(const Project& project)
{
    std::vector<uint8_t> bytes = paletteBytes(project);
    const std::vector<uint8_t> patterns = patternBytes(project);
    bytes.insert(bytes.end(), patterns.begin(), patterns.end());
    for (const SpriteGfx& gfx : project.spritesGFX) {
        const std::vector<uint8_t> record = gfxRecord(gfx);
        bytes.insert(bytes.end(), record.begin(), record.end());
        bytes.push_back(1);
    }
    return bytes;
}

// The bin format splits patterns and colours into two files, where the asm format keeps them in
// one, so patternBytes() is cut in two for the comparison.
void expectBinFiles(const fs::path& dir, const Project& project, const std::string& prefix)
{
    const std::vector<uint8_t> patterns = patternBytes(project);
    EXPECT_EQ(readBytes(dir / (prefix + "palettes.bin")), paletteBytes(project));
    EXPECT_EQ(readBytes(dir / (prefix + "sprite_patterns.bin")), part(patterns, 0, 64 * 32));
    EXPECT_EQ(readBytes(dir / (prefix + "sprite_colors.bin")), part(patterns, 64 * 32, 64 * 16));
    EXPECT_EQ(readBytes(dir / (prefix + "sprite_gfx.bin")), gfxBytes(project));
    EXPECT_EQ(readBytes(dir / (prefix + "sprite_anims.bin")), animBytes(project));
}

// Every format's toolchain check of one exported folder.
void expectToolchainBytes(Format format, const fs::path& dir, const Project& project, const std::string& prefix)
{
    // The text formats go through real tools and the resulting bytes are compared with the model;
    // the bin files already are those bytes.
    switch (format) {
    case Format::Asm:
        // Each assembler gets each file by itself, so no file may rely on a symbol defined in
        // another one.
        for (const char* assembler : assemblers) {
            SCOPED_TRACE(assembler);
            const Assembled palettes = assemble(assembler, dir / (prefix + "palettes.asm"));
            const Assembled patterns = assemble(assembler, dir / (prefix + "sprite_patterns.asm"));
            const Assembled gfx = assemble(assembler, dir / (prefix + "sprite_gfx.asm"));
            const Assembled anims = assemble(assembler, dir / (prefix + "sprite_anims.asm"));
            // The logs of the four runs are printed together, since the assertion does not say
            // which file failed. It also keeps the comparisons below from running on a failed
            // result.
            ASSERT_TRUE(palettes.ok && patterns.ok && gfx.ok && anims.ok)
                << palettes.log << patterns.log << gfx.log << anims.log;
            EXPECT_EQ(palettes.bytes, paletteBytes(project));
            EXPECT_EQ(patterns.bytes, patternBytes(project));
            EXPECT_EQ(gfx.bytes, gfxBytes(project));
            EXPECT_EQ(anims.bytes, animBytes(project));
        }
        break;
    case Format::Sdasz80: {
        // main() declares the arrays itself here, as the sdasz80 export is assembler source
        // without C headers. This shows that its labels can be used from C.
        const Linked linked = linkWithSdcc(sourcesIn(dir, ".s"), sdccMain({prefix}, false));
        ASSERT_TRUE(linked.ok) << linked.log;
        expectLinkedData(linked, project, prefix, true);
        break;
    }
    case Format::C: {
        // The same checks as for sdasz80, but main() takes its declarations from the exported
        // headers, and no labels on single items are expected.
        const Linked linked = linkWithSdcc(sourcesIn(dir, ".c"), sdccMain({prefix}, true));
        ASSERT_TRUE(linked.ok) << linked.log;
        expectLinkedData(linked, project, prefix, false);
        // hostMain() writes the names without a prefix, so the host compiler can run just the
        // unprefixed export. SDCC has checked the prefixed ones above.
        if (prefix.empty()) {
            const HostRun host = runOnHost(sourcesIn(dir, ".c"), hostMain(project));
            ASSERT_TRUE(host.ok) << host.log;
            EXPECT_EQ(host.output, hostExpected(project));
        }
        break;
    }
    case Format::Bin:
        expectBinFiles(dir, project, prefix);
        break;
    }
}

class EachFormat : public ::testing::TestWithParam<Format> {};

// The format's own name ends the test name, which GoogleTest limits to letters, digits and
// underscores; a format name with a dash would not be accepted.
std::string formatTestName(const ::testing::TestParamInfo<Format>& info) { return exporter::formatName(info.param); }

// Compares the text itself, comments and layout included, where the toolchain tests see nothing
// but the resulting bytes. Any change to a writer's output shows up here.
TEST_P(EachFormat, FixtureExportMatchesTheGoldenFiles)
{
    Project project;
    fill(project);
    TempDir dir;
    ASSERT_EQ(exportTo(project, dir.path, GetParam()).code, 0);
    const fs::path golden = goldenDir(GetParam());
    // The variable counts as set whatever its value, even an empty one. Refreshing overwrites and
    // adds files but deletes none, so a golden file that is no longer exported still fails the
    // comparison of names below and has to be removed by hand.
    if (std::getenv("KORVANE_UPDATE_GOLDEN") != nullptr) {
        fs::create_directories(golden);
        for (const std::string& name : filesIn(dir.path))
            fs::copy_file(dir.path / name, golden / name, fs::copy_options::overwrite_existing);
    }
    // Stops here if the folder is missing, because listing it would throw.
    ASSERT_TRUE(fs::is_directory(golden));
    EXPECT_EQ(filesIn(dir.path), filesIn(golden));
    for (const std::string& name : filesIn(dir.path))
        EXPECT_EQ(readFile(dir.path / name), readFile(golden / name)) << name << " differs from its golden file";
}

TEST_P(EachFormat, ToolchainGetsTheModelsBytes)
{
    Project project;
    fill(project);
    // The longest prefix taken, so that no tool cuts a name short.
    const std::string longest = "Abcdefghijklmnopqrstuvwxyz01234_";
    // Ties the text to the limit: if maxPrefixLength changes, this fails until the prefix is made
    // as long as the new limit.
    ASSERT_EQ(longest.size(), exporter::maxPrefixLength);
    // The empty prefix has to stay in the list, as it is the one that also runs the C export
    // through the host compiler.
    for (const std::string& prefix : {std::string(), std::string("hero_"), longest}) {
        SCOPED_TRACE("prefix \"" + prefix + "\"");
        TempDir dir;
        ASSERT_EQ(exportTo(project, dir.path, GetParam(), prefix).code, 0);
        expectToolchainBytes(GetParam(), dir.path, project, prefix);
    }
}

// Whatever the title and names hold, they stay in comments: the toolchain
// gets the same bytes (and the host compiler no warning).
TEST_P(EachFormat, HostileTextGivesTheModelsBytes)
{
    for (const std::string& text : hostileTexts) {
        SCOPED_TRACE(text);
        Project project;
        fill(project, text, text, text);
        TempDir dir;
        ASSERT_EQ(exportTo(project, dir.path, GetParam()).code, 0);
        for (const std::string& name : filesIn(dir.path)) {
            // Raw data may hold any byte value, so the searches for text make sense in source
            // files alone.
            if (GetParam() == Format::Bin)
                continue;
            const std::string source = readFile(dir.path / name);
            // Some tools take a lone carriage return as the end of a line, which would end a
            // comment early and leave its remainder as code.
            EXPECT_EQ(source.find('\r'), std::string::npos) << name;
            // One of the texts carries a line that starts with `evil:`. Found at the start of a
            // line, it would have left its comment and become a definition.
            EXPECT_EQ(source.find("\nevil"), std::string::npos) << name;
        }
        expectToolchainBytes(GetParam(), dir.path, project, "");
    }
}

TEST_P(EachFormat, EachDataSetWritesItsOwnFiles)
{
    Project project;
    fill(project);
    TempDir all;
    // The full export is the reference for names and contents: the single sets must add up to it,
    // with no file twice and none left over.
    ASSERT_EQ(exportTo(project, all.path, GetParam(), "p_").code, 0);
    std::set<std::string> union_;
    for (const exporter::DataKindInfo& kind : exporter::dataKinds) {
        SCOPED_TRACE(kind.optionName);
        TempDir dir;
        ASSERT_EQ(exportTo(project, dir.path, GetParam(), "p_", kind.set).code, 0);
        const std::set<std::string> names = filesIn(dir.path);
        EXPECT_FALSE(names.empty());
        for (const std::string& name : names) {
            EXPECT_EQ(name.rfind("p_", 0), 0u) << name;
            // insert() reports false for a name that an earlier set has already written, so two
            // sets that share a file are caught here. The comparison after the loop finds files
            // that no set wrote.
            EXPECT_TRUE(union_.insert(name).second) << name << " written by two data sets";
            EXPECT_EQ(readFile(dir.path / name), readFile(all.path / name)) << name;
        }
    }
    EXPECT_EQ(union_, filesIn(all.path));
}

// A refusal names the kind's first file with the extension of the format's row.
TEST_P(EachFormat, ItsRowGivesTheExtensionOfEachKindsFirstFile)
{
    Project project;
    fill(project);
    const exporter::FormatInfo& row = exporter::formatInfo(GetParam());
    EXPECT_EQ(row.format, GetParam());
    const exporter::Names names{"p_"};
    for (const exporter::DataKindInfo& kind : exporter::dataKinds) {
        SCOPED_TRACE(kind.optionName);
        const exporter::KindData data = exporter::walkData(kind.kind, exporter::inputFrom(project));
        const std::vector<exporter::FormatFile> files = row.write(data, "Title", names);
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files[0].name, names.file(data.file, row.extension));
    }
}

// The suite runs for the formats listed here. A new value of Format has to be added by hand, or
// none of the tests above will cover it.
INSTANTIATE_TEST_SUITE_P(Formats, EachFormat, ::testing::Values(Format::Asm, Format::Sdasz80, Format::C, Format::Bin),
                         formatTestName);

// Two projects exported with different prefixes go into one SDCC program;
// with the same prefix the linker finds the names twice.
TEST(ExportPrefix, TwoProjectsLinkIntoOneProgram)
{
    Project hero, enemy;
    fill(hero, "Hero", "Hero day", "Hero");
    fill(enemy, "Enemy", "Enemy day", "Bat");
    // The enemy differs from the hero in its number of palettes and Sprite GFX and in its pattern
    // bytes, so data that ended up under the wrong prefix could not pass the comparison.
    enemy.palettes.pop_back();
    enemy.patterns[5].pixels.fill(1);
    enemy.spritesGFX.push_back(SpriteGfx{"Bat wing", {{4, 4, 5, true}, {20, 4, 5, true}}});
    for (Format format : {Format::Sdasz80, Format::C}) {
        SCOPED_TRACE(exporter::formatName(format));
        const char* extension = format == Format::C ? ".c" : ".s";
        TempDir dir;
        // Both exports go into one folder, so the prefix has to keep the file names apart as well
        // as the labels.
        ASSERT_EQ(exportTo(hero, dir.path, format, "hero_").code, 0);
        ASSERT_EQ(exportTo(enemy, dir.path, format, "enemy_").code, 0);
        const Linked linked =
            linkWithSdcc(sourcesIn(dir.path, extension), sdccMain({"hero_", "enemy_"}, format == Format::C));
        ASSERT_TRUE(linked.ok) << linked.log;
        // Each project is compared under its own prefix in the same linked program. Labels on
        // single items are expected from sdasz80 alone.
        expectLinkedData(linked, hero, "hero_", format == Format::Sdasz80);
        expectLinkedData(linked, enemy, "enemy_", format == Format::Sdasz80);

        TempDir clash;
        // With the same prefix both exports have the same file names, so each needs a folder of
        // its own to keep the second from replacing the first.
        fs::create_directories(clash.path / "a");
        fs::create_directories(clash.path / "b");
        ASSERT_EQ(exportTo(hero, clash.path / "a", format, "same_").code, 0);
        ASSERT_EQ(exportTo(enemy, clash.path / "b", format, "same_").code, 0);
        std::vector<fs::path> both = sourcesIn(clash.path / "a", extension);
        for (const fs::path& source : sourcesIn(clash.path / "b", extension)) {
            const fs::path renamed = clash.path / ("b_" + source.filename().string());
            fs::copy_file(source, renamed);
            both.push_back(renamed);
        }
        if (format == Format::C)
            for (const std::string& name : filesIn(clash.path / "b"))
                if (fs::path(name).extension() == ".h")
                    fs::copy_file(clash.path / "b" / name, clash.path / ("b_" + name));
        EXPECT_FALSE(linkWithSdcc(both, sdccMain({"same_"}, format == Format::C)).ok);
    }
}

TEST(ExportPrefix, NamesLabelsConstantsAndFiles)
{
    Project project;
    fill(project);
    TempDir dir;
    // The prefix mixes upper and lower case on purpose: labels and files keep it as it is, while
    // constants take it in capitals, so Hero_ turns into HERO_PALETTE_COUNT.
    ASSERT_EQ(exportTo(project, dir.path, Format::Asm, "Hero_").code, 0);
    EXPECT_EQ(filesIn(dir.path),
              (std::set<std::string>{"Hero_palettes.asm", "Hero_sprite_patterns.asm", "Hero_sprite_gfx.asm",
                                     "Hero_sprite_anims.asm"}));
    for (const char* assembler : assemblers) {
        SCOPED_TRACE(assembler);
        const Assembled palettes = assemble(assembler, dir.path / "Hero_palettes.asm");
        const Assembled patterns = assemble(assembler, dir.path / "Hero_sprite_patterns.asm");
        const Assembled gfx = assemble(assembler, dir.path / "Hero_sprite_gfx.asm");
        const Assembled anims = assemble(assembler, dir.path / "Hero_sprite_anims.asm");
        ASSERT_TRUE(palettes.ok && patterns.ok && gfx.ok && anims.ok)
            << palettes.log << patterns.log << gfx.log << anims.log;
        // The whole map is compared, so an extra symbol fails just like a missing one. The offsets
        // count from the start of the file, which puts the second palette at 32.
        EXPECT_EQ(palettes.symbols, (std::map<std::string, long>{
                                        {"HERO_PALETTE_COUNT", 2}, {"Hero_palettes", 0}, {"Hero_palette_1", 0},
                                        {"Hero_palette_2", 32}}));
        EXPECT_EQ(patterns.symbols.at("HERO_SPRITE_PATTERN_COUNT"), 64);
        // The colours follow the 64 patterns in the same file, at 64 * 32 = 2048.
        EXPECT_EQ(patterns.symbols.at("Hero_sprite_colors"), 64 * 32);
        EXPECT_EQ(patterns.symbols.count("sprite_colors"), 0u);
        // Two table words take 4 bytes, so the first record starts at 4. The second starts at 14
        // because the first takes 10 bytes: a count and three layers of 3 bytes.
        EXPECT_EQ(gfx.symbols, (std::map<std::string, long>{{"HERO_SPRITE_GFX_COUNT", 2},
                                                             {"Hero_sprite_gfx_table", 0},
                                                             {"Hero_sprite_gfx_1", 4},
                                                             {"Hero_sprite_gfx_2", 14}}));
        // The same layout for the animations: two words of table, then the first record from 4 up
        // to 12, which makes it 8 bytes long.
        EXPECT_EQ(anims.symbols, (std::map<std::string, long>{{"HERO_SPRITE_ANIM_COUNT", 2},
                                                               {"Hero_sprite_anim_table", 0},
                                                               {"Hero_sprite_anim_1", 4},
                                                               {"Hero_sprite_anim_2", 12}}));
    }
    TempDir c;
    ASSERT_EQ(exportTo(project, c.path, Format::C, "hero_").code, 0);
    const std::string header = readFile(c.path / "hero_sprite_patterns.h");
    EXPECT_NE(header.find("#define HERO_SPRITE_PATTERN_COUNT 64\n"), std::string::npos) << header;
    EXPECT_NE(header.find("extern const unsigned char hero_sprite_patterns[HERO_SPRITE_PATTERN_COUNT][32];"),
              std::string::npos);
    // The include guard carries the prefix too. With one guard for both, a source that includes
    // the headers of two projects, as sdccMain() does, would lose the declarations of the second.
    EXPECT_NE(header.find("#ifndef KORVANE_HERO_SPRITE_PATTERNS_H"), std::string::npos);
    EXPECT_NE(readFile(c.path / "hero_sprite_patterns.c").find("#include \"hero_sprite_patterns.h\""),
              std::string::npos);
}

TEST(ExportPrefix, OnlyNameStartsAreTaken)
{
    struct Case {
        std::string prefix;
        std::string problem;  // a part of the message; empty: taken
    };
    const Case cases[] = {
        {"", ""},
        {"hero_", ""},
        {"Level2_", ""},
        {"x", ""},
        {std::string(32, 'a'), ""},
        {std::string(33, 'a'), "longer than 32 characters"},
        {"9lives", "must start with a letter"},
        {"_hero", "must start with a letter"},
        {"-x", "must start with a letter"},
        {"hero-", "only letters, digits and underscores"},
        {"he ro", "only letters, digits and underscores"},
        {"h\xc3\xa9ros", "only letters, digits and underscores"},
        {"hero\n", "only letters, digits and underscores"},
        {"x$", "only letters, digits and underscores"},
    };
    Project project;
    fill(project);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        const std::string problem = exporter::prefixProblem(c.prefix);
        // An accepted prefix has no message, and the refusal checks below do not apply to it.
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "");
            continue;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // The prefix "hero\n" has a line break of its own, which must not get into the message.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "the message is one line";
        TempDir dir;
        // The export has to refuse by itself with the same reason that prefixProblem() gives, so a
        // caller that skips that check still gets no files.
        const exporter::WriteResult result = exportTo(project, dir.path, Format::C, c.prefix);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.reason, problem);
        EXPECT_EQ(exporter::exportErrorMessage(result), "Can't export: " + problem + "\nErrorNum: 1");
        EXPECT_TRUE(filesIn(dir.path).empty());
    }
}

TEST(ExportCounts, CountsThatDoNotFitAreRefused)
{
    Project project;
    fill(project);
    // 65,537 palettes would wrap the count round to "PALETTE_COUNT: equ $01".
    const Palette first = project.palettes[1];
    // Index 0 is the placeholder, so 65538 entries give 65537 palettes. Cut to 16 bits that count
    // would be 1.
    project.palettes.assign(65538, first);  // the placeholder and 65,537 palettes
    TempDir dir;
    const exporter::WriteResult refused = exportTo(project, dir.path, Format::Asm, "big_");
    EXPECT_EQ(refused.code, 1);
    // The refusal names the file that could not be made, although it is never written.
    EXPECT_EQ(refused.file, (dir.path / "big_palettes.asm").string());
    EXPECT_EQ(refused.reason, "65537 palettes are more than the 16-bit count BIG_PALETTE_COUNT of the asm format "
                              "holds (at most 65535)");
    EXPECT_TRUE(filesIn(dir.path).empty()) << "nothing is written, not even the kinds that fit";
    // The raw files have no count: all of them are written.
    ASSERT_EQ(exportTo(project, dir.path, Format::Bin, "", DataSet::Palettes).code, 0);
    // 65537 palettes of 32 bytes make 2,097,184 bytes. A count cut to 16 bits on the way would
    // leave a file of just 32 bytes.
    EXPECT_EQ(fs::file_size(dir.path / "palettes.bin"), 65537u * 32u);

    // At the limit, in every format with counts: 65,535 Sprite GFX (without
    // layers, to keep the walk short) fit, one more does not.
    project.spritesGFX.assign(65535, SpriteGfx{"", {}});
    // The Gfx set alone is planned, because the project still holds too many palettes for the asm
    // format. The plan keeps the text in memory, so nothing has to be written to disk.
    const exporter::ExportPlan fits =
        exporter::planExport(exporter::inputFrom(project), DataSet::Gfx, ExportOptions{}, ".");
    EXPECT_EQ(fits.refusal.code, 0) << fits.refusal.reason;
    ASSERT_EQ(fits.files.size(), 1u);
    EXPECT_NE(fits.files[0].text.find("\nSPRITE_GFX_COUNT: equ $FFFF\n"), std::string::npos);
    // This is entry 65536, the first count that no longer fits into 16 bits.
    project.spritesGFX.emplace_back();
    const exporter::ExportInput input = exporter::inputFrom(project);
    for (Format format : {Format::Asm, Format::Sdasz80, Format::C}) {
        SCOPED_TRACE(exporter::formatName(format));
        const exporter::ExportPlan gfx =
            exporter::planExport(input, DataSet::Gfx, ExportOptions{format, ""}, "out");
        EXPECT_EQ(gfx.refusal.reason, std::string("65536 Sprite GFX are more than the 16-bit count SPRITE_GFX_COUNT of ")
                                          + "the " + exporter::formatName(format) + " format holds (at most 65535)");
        // The file named in the refusal is the first one of its kind. For C that is the header,
        // which is also where the counts are defined.
        const char* extension = format == Format::Asm ? "asm" : format == Format::C ? "h" : "s";
        EXPECT_EQ(gfx.refusal.file, std::string("out/sprite_gfx.") + extension);
        EXPECT_TRUE(gfx.files.empty());
    }
}

TEST(ExportCounts, LayerCountsAboveOneByteAreRefusedInEveryFormat)
{
    Project project;
    fill(project);
    // 255 layers are the most that the one-byte count can hold, and each format has to take them.
    // The next push_back() makes 256, which would be stored as 0.
    project.spritesGFX[1].layers.assign(255, SpriteLayer{1, 2, 3, true});
    for (const exporter::FormatInfo& info : exporter::formats) {
        SCOPED_TRACE(info.name);
        TempDir dir;
        ASSERT_EQ(exportTo(project, dir.path, info.format).code, 0);
    }
    project.spritesGFX[1].layers.push_back(SpriteLayer{});
    // The loop goes over the table of formats and not over a written list, so a new row is covered
    // without a change here.
    for (const exporter::FormatInfo& info : exporter::formats) {
        SCOPED_TRACE(info.name);
        TempDir dir;
        const exporter::WriteResult result = exportTo(project, dir.path, info.format);
        EXPECT_EQ(result.code, 1);
        // Index 1 appears as "Sprite GFX 2": the message counts from 1, as the labels do.
        EXPECT_EQ(result.reason, "Sprite GFX 2 (\"Ship\") has 256 layers; its layer count is one byte (at most 255)");
        EXPECT_TRUE(filesIn(dir.path).empty());
    }
}

// sprite_gfx.bin's offsets are 16 bits: data beyond them is refused there.
TEST(ExportCounts, BinOffsetsBeyondSixteenBitsAreRefused)
{
    Project project;
    fill(project);
    // 2 * 90 + 89 * 766 = 68,354 for the last one's offset; 85 Sprite GFX end at 65,195.
    for (size_t count : {size_t(85), size_t(90)}) {
        // With 255 layers a record takes 1 + 255 * 3 = 766 bytes. For 85 of them the last offset
        // is 2 * 85 + 84 * 766 = 64,514, which still fits into 16 bits.
        project.spritesGFX.assign(count, SpriteGfx{"Big", std::vector<SpriteLayer>(255, SpriteLayer{1, 2, 3, true})});
        TempDir dir;
        const exporter::WriteResult result = exportTo(project, dir.path, Format::Bin, "", DataSet::Gfx);
        if (count == 85) {
            EXPECT_EQ(result.code, 0) << result.reason;
            EXPECT_EQ(readBytes(dir.path / "sprite_gfx.bin"), gfxBytes(project));
        } else {
            EXPECT_EQ(result.code, 1);
            EXPECT_EQ(result.reason, "the Sprite GFX data needs offsets up to 68354; the offsets of sprite_gfx.bin "
                                     "are 16 bits (at most 65535)");
        }
    }
}

TEST(ExportC, EmptyListsStillCompileAndLink)
{
    Project project;
    // Starts from a new project and then empties the lists: the placeholder palette alone and no
    // Sprite GFX. The patterns stay at 64, the number that the checks here expect.
    project.newProject();
    project.palettes = {Palette{}};
    project.patterns.assign(64, SpritePattern::blank());
    project.spritesGFX.clear();
    TempDir dir;
    ASSERT_EQ(exportTo(project, dir.path, Format::C).code, 0);
    // hostMain() leaves out the palette block and writes no Sprite GFX lines here, so the output
    // is the patterns and colours alone, 64 * 32 + 64 * 16 = 3072 bytes.
    const HostRun host = runOnHost(sourcesIn(dir.path, ".c"), hostMain(project));
    ASSERT_TRUE(host.ok) << host.log;
    EXPECT_EQ(host.output, hostExpected(project));
    EXPECT_NE(readFile(dir.path / "palettes.h").find("#define PALETTE_COUNT 0\n"), std::string::npos);
    // This program uses the counts alone. sdccMain() would not do, as it reads the first palette
    // and the first Sprite GFX, and neither exists in this project.
    const Linked linked =
        linkWithSdcc(sourcesIn(dir.path, ".c"), "#include \"palettes.h\"\n#include \"sprite_gfx.h\"\n"
                                                "int main(void) { return PALETTE_COUNT + SPRITE_GFX_COUNT; }\n");
    EXPECT_TRUE(linked.ok) << linked.log;
}

TEST(ExportC, CommentTextCannotEndOrOpenAComment)
{
    struct Case {
        std::string text, safe;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a */ b", "a * / b"},
        {"a /* b", "a / * b"},
        {"*/*/", "* / * /"},
        {"/**/", "/ ** /"},
        {"what?\?/", "what? ?/"},
        {"two\nlines", "two lines"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporter::cCommentText(c.text), c.safe) << c.text;
}

TEST(ExportOptionsStored, DocumentKeysWithDefaults)
{
    struct Case {
        nlohmann::json format;  // null: key missing
        nlohmann::json prefix;
        Format expectedFormat;
        std::string expectedPrefix;
    };
    // An unknown name, a name in the wrong case and a value that is not a string all fall back to
    // asm, and a prefix that is not a string falls back to the empty one. None of them is an
    // error.
    const Case cases[] = {
        {nullptr, nullptr, Format::Asm, ""},
        {"c", "hero_", Format::C, "hero_"},
        {"sdasz80", nullptr, Format::Sdasz80, ""},
        {"bin", "", Format::Bin, ""},
        {"asm", "x", Format::Asm, "x"},
        {"rom", nullptr, Format::Asm, ""},  // a format of a later version
        {"C", nullptr, Format::Asm, ""},
        {7, 12, Format::Asm, ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.dump() + " " + c.prefix.dump());
        Project project;
        fill(project);
        // A null in the table means that the key is not written at all, which tests a document
        // without it. It does not store a null.
        if (!c.format.is_null())
            (*project.jsonMirror)[exporter::formatKey] = c.format;
        if (!c.prefix.is_null())
            (*project.jsonMirror)[exporter::prefixKey] = c.prefix;
        const std::string file = (dir.path / "p.vedrak").string();
        // The options go through a real save and read, so the test covers the keys in the stored
        // document and not just the values in memory.
        ASSERT_EQ(storage::save(project, file, false).code(), 0);
        Project loaded;
        ASSERT_EQ(storage::read(loaded, file).code(), 0);
        const ExportOptions options = exporter::optionsFrom(loaded);
        EXPECT_EQ(options.format, c.expectedFormat);
        EXPECT_EQ(options.prefix, c.expectedPrefix);
        // Values this version does not know stay in the file.
        if (!c.format.is_null()) {
            // Reading the options must not replace the stored value with the fallback: the format
            // 7 still reads back as 7, although the export uses asm.
            EXPECT_EQ(loaded.jsonMirror->at(exporter::formatKey), c.format);
        }
    }
}

}  // namespace
