// Sprite GFX and animations known by name in every format: the index
// constants and the second labels, checked with the toolchain of each.
#include <gtest/gtest.h>

#include "export/export_formats.h"
#include "unit/export/export_fixture.h"
#include "unit/export/test_export_toolchains.h"

using namespace export_fixture;
namespace fs = std::filesystem;
using exporter::Format;

namespace {

// Each case runs the whole name list through at once, because a symbol depends on the names before
// it as well as on its own text. An empty symbol means the name has no letter to build on, and
// callers then fall back to a number.
TEST(NameSymbols, KeepLettersDigitsAndUnderscoresAndStayUnique)
{
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> symbols;
    };
    // Uniqueness ignores letter case, since the index constants are upper case. In the third case
    // "knight" clashes with "Knight" and becomes knight_2, "KNIGHT" finds both taken and becomes
    // KNIGHT_3, and the real name "knight_2" has to become knight_2_2. The last two cases pin the
    // cut at 24 characters: a to x is kept whole, a suffix may go past that length, and an
    // underscore left at the cut is dropped, which leaves 23.
    const Case cases[] = {
        {{"Knight", "walk"}, {"Knight", "walk"}},
        {{"Big Knight", "  run--fast!  ", "a\nb"}, {"Big_Knight", "run_fast", "a_b"}},
        {{"Knight", "knight", "KNIGHT", "knight_2"}, {"Knight", "knight_2", "KNIGHT_3", "knight_2_2"}},
        {{"", "???", "3", "4 5", "_"}, {"", "", "", "", ""}},
        {{"3d tank", "Tr\xC3\xA8s bien"}, {"3d_tank", "Tr_s_bien"}},
        {{"count", "Table", "table_2"}, {"count_2", "Table_2", "table_2_2"}},
        {{"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwx!yz"},
         {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx_2"}},
        {{"abcdefghijklmnopqrstuvw yz"}, {"abcdefghijklmnopqrstuvw"}},
    };
    // These are matched without regard to case, so "count" gives count_2 and "Table" gives
    // Table_2. Without them a Sprite GFX named "Count" would claim SPRITE_GFX_COUNT, which holds
    // the number of items.
    static constexpr const char* reserved[] = {"COUNT", "TABLE"};
    for (const Case& c : cases)
        EXPECT_EQ(exporter::nameSymbols(c.names, reserved), c.symbols) << c.names.front();
}

// Names that share a symbol, one that is reserved, and names without one.
void fillNamed(Project& project)
{
    fill(project);
    const SpriteGfx knight = project.spritesGFX[0];
    // Five copies of one sprite, so that the items differ only in the name and the layer count set
    // below.
    project.spritesGFX = {knight, knight, knight, knight, knight};
    // The symbols become Knight, knight_2 and Count_2; the last two names give none, so those
    // items are reachable by number only. The maps below are written out for exactly this list and
    // order.
    const char* gfxNames[] = {"Knight", "knight", "Count", "???", "7"};
    for (size_t i = 0; i < project.spritesGFX.size(); ++i) {
        project.spritesGFX[i].name = gfxNames[i];
        // Gives 1, 2, 3, 1 and 2 layers. A record starts with its layer count, so the first three
        // items, the ones with a name label, can be told apart by their first byte.
        project.spritesGFX[i].layers.resize(i % 3 + 1);
    }
    project.animations[0].name = "walk left";
    project.animations[1].name = "";
}

// Name -> what it stands for: an index or, for a label, the numbered label.
const std::map<std::string, long> gfxIndexes = {{"SPRITE_GFX_KNIGHT", 0}, {"SPRITE_GFX_KNIGHT_2", 1},
                                                {"SPRITE_GFX_COUNT_2", 2}, {"SPRITE_GFX_4", 3},
                                                {"SPRITE_GFX_5", 4},       {"SPRITE_GFX_COUNT", 5}};
// Numbered labels count from 1 while the index constants count from 0: item 0 is SPRITE_GFX_KNIGHT
// = 0 and sprite_gfx_1. Labels keep the case of the name, constants do not.
const std::map<std::string, std::string> gfxAliases = {
    {"sprite_gfx_Knight", "sprite_gfx_1"}, {"sprite_gfx_knight_2", "sprite_gfx_2"}, {"sprite_gfx_Count_2", "sprite_gfx_3"}};
// The unnamed second animation still gets a constant, made from its number: SPRITE_ANIM_2 has the
// value 1.
const std::map<std::string, long> animIndexes = {
    {"SPRITE_ANIM_WALK_LEFT", 0}, {"SPRITE_ANIM_2", 1}, {"SPRITE_ANIM_COUNT", 2}};
const std::map<std::string, std::string> animAliases = {{"sprite_anim_walk_left", "sprite_anim_1"}};

// Checks a symbol table in both directions: the expected names are there with the right values,
// and no unexpected name label is. labelStart is what the toolchain and the export prefix put in
// front of labels; it is not applied to the index constants.
void expectNames(const std::map<std::string, long>& symbols, const std::map<std::string, long>& indexes,
                 const std::map<std::string, std::string>& aliases, const std::string& labelStart = "")
{
    for (const auto& [name, value] : indexes) {
        // Stops here when the name is missing, because the at() on the next line would throw.
        ASSERT_TRUE(symbols.count(name)) << name;
        EXPECT_EQ(symbols.at(name), value) << name;
    }
    for (const auto& [alias, numbered] : aliases) {
        ASSERT_TRUE(symbols.count(labelStart + alias)) << alias;
        // A name label has to be a second label on the same record, so the two addresses are
        // compared and not the data behind them.
        EXPECT_EQ(symbols.at(labelStart + alias), symbols.at(labelStart + numbered)) << alias;
    }
    // No name label for the items whose names give none.
    for (const auto& [name, value] : symbols)
        if (name.rfind(labelStart + "sprite_gfx_", 0) == 0 || name.rfind(labelStart + "sprite_anim_", 0) == 0) {
            // The 7 skips "sprite_", so the underscore found is the one after "gfx" or "anim".
            // "_p_sprite_gfx_Knight" with labelStart "_p_" is searched from position 10 and leaves
            // "Knight".
            const std::string rest = name.substr(name.find("_", labelStart.size() + 7) + 1);
            const bool numbered = rest.find_first_not_of("0123456789") == std::string::npos;
            // Allowed are numbered labels, the table and the listed aliases. The alias maps hold
            // names without labelStart, so it is cut off before the lookup.
            EXPECT_TRUE(numbered || rest == "table" || aliases.count(name.substr(labelStart.size()))) << name;
        }
}

TEST(ExportNames, AssemblersSeeTheIndexesAndLabelsByName)
{
    Project project;
    fillNamed(project);
    TempDir dir;
    ASSERT_EQ(exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All, dir.str()).code, 0);
    for (const char* assembler : assemblers) {
        SCOPED_TRACE(assembler);
        const Assembled gfx = assemble(assembler, dir.path / "sprite_gfx.asm");
        const Assembled anims = assemble(assembler, dir.path / "sprite_anims.asm");
        ASSERT_TRUE(gfx.ok && anims.ok) << gfx.log << anims.log;
        // The whole symbol table goes in, so a stray name label in the file fails as well.
        expectNames(gfx.symbols, gfxIndexes, gfxAliases);
        expectNames(anims.symbols, animIndexes, animAliases);
    }
    // The numbering is said once, in the header of each file that numbers items.
    const std::string source = readFile(dir.path / "sprite_gfx.asm");
    EXPECT_NE(source.find("; Numbering: sprite_gfx_J counts from 1"), std::string::npos) << source;
    EXPECT_EQ(readFile(dir.path / "palettes.asm").find("Numbering"), std::string::npos);
}

TEST(ExportNames, SdccLinksTheLabelsByName)
{
    Project project;
    fillNamed(project);
    TempDir dir;
    // The prefix ends up in the file names as well as in the labels, as the names used below show.
    const exporter::ExportOptions options{Format::Sdasz80, "p_"};
    ASSERT_EQ(exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All, options, dir.str()).code, 0);
    std::vector<fs::path> sources;
    for (const char* name : {"p_sprite_gfx.s", "p_sprite_anims.s"})
        sources.push_back(dir.path / name);
    // The main declares the labels itself, so this link depends on the label names alone and not
    // on a header.
    const Linked linked =
        linkWithSdcc(sources, "extern const unsigned char p_sprite_gfx_Knight[], p_sprite_anim_walk_left[];\n"
                              "int main(void) { return p_sprite_gfx_Knight[0] + p_sprite_anim_walk_left[0]; }\n");
    ASSERT_TRUE(linked.ok) << linked.log;
    // Both sources are linked into one program with one symbol table, so the aliases of both kinds
    // must be known at once; otherwise the animation label would count as unexpected.
    std::map<std::string, std::string> aliases = gfxAliases;
    aliases.insert(animAliases.begin(), animAliases.end());
    // SDCC puts an underscore before C names, so p_sprite_gfx_Knight is _p_sprite_gfx_Knight in
    // the linker's list. The index constants are left out here.
    expectNames(linked.symbols, {}, aliases, "_p_");
    // Item 2 has two layers, so its record is 1 + 2 * 3 = 7 bytes: the count 2, then x, y and
    // pattern as 0, 0, 1 and 16, 0, 2.
    EXPECT_EQ(linked.bytesAt("_p_sprite_gfx_knight_2", 7),
              (std::vector<uint8_t>{2, 0, 0, 1, 16, 0, 2}));
}

TEST(ExportNames, CProgramsUseTheNames)
{
    Project project;
    fillNamed(project);
    TempDir dir;
    const exporter::ExportOptions options{Format::C, ""};
    ASSERT_EQ(exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All, options, dir.str()).code, 0);
    std::vector<fs::path> sources;
    for (const char* name : {"sprite_gfx.c", "sprite_anims.c"})
        sources.push_back(dir.path / name);
    // The generated program writes one byte per fact with putchar, and the test compares the whole
    // output. Any line added here needs its byte at the same place in expected.
    std::string main = "#include <stdio.h>\n#include \"sprite_gfx.h\"\n#include \"sprite_anims.h\"\nint main(void)\n{\n";
    for (const auto& [name, value] : gfxIndexes)
        main += "    putchar(" + name + ");\n";
    for (const auto& [name, value] : animIndexes)
        main += "    putchar(" + name + ");\n";
    // sizeof compiles only if the header declares the array with its length, so this checks the
    // declaration as well as the data.
    for (const auto& [alias, numbered] : gfxAliases)
        main += "    putchar(sizeof " + alias + ");\n    putchar(&" + alias + "[0] == &" + numbered + "[0]);\n";
    main += "    putchar(sprite_gfx_table[SPRITE_GFX_KNIGHT_2] == &sprite_gfx_knight_2[0]);\n";
    main += "    putchar(sprite_anim_table[SPRITE_ANIM_WALK_LEFT] == &sprite_anim_walk_left[0]);\n    return 0;\n}\n";

    // Built by walking the same maps in the same order as the program text. A std::map is sorted
    // by key, so the first bytes are 3, 4, 5, 2, 0, 1, with SPRITE_GFX_4 first.
    std::vector<uint8_t> expected;
    for (const auto& [name, value] : gfxIndexes)
        expected.push_back(uint8_t(value));
    for (const auto& [name, value] : animIndexes)
        expected.push_back(uint8_t(value));
    for (const auto& [alias, numbered] : gfxAliases) {
        // "sprite_gfx_" has 11 characters, so "sprite_gfx_3" leaves "3", which is item 2 counted
        // from 0.
        const size_t item = size_t(std::stoi(numbered.substr(11)) - 1);
        // One count byte and three bytes per layer: 10 for Count_2, 4 for Knight and 7 for
        // knight_2, in the sorted order of the aliases.
        expected.push_back(uint8_t(1 + 3 * project.spritesGFX[item].layers.size()));
        expected.push_back(1);
    }
    // The two table comparisons at the end of the program.
    expected.insert(expected.end(), {1, 1});

    const HostRun host = runOnHost(sources, main);
    ASSERT_TRUE(host.ok) << host.log;
    EXPECT_EQ(host.output, expected);
    const Linked linked = linkWithSdcc(
        sources, "#include \"sprite_gfx.h\"\n#include \"sprite_anims.h\"\n"
                 "int main(void) { return sprite_gfx_Count_2[0] + SPRITE_ANIM_WALK_LEFT + sprite_anim_walk_left[0]; }\n");
    ASSERT_TRUE(linked.ok) << linked.log;
    // The third item has three layers, so its record starts with 3.
    EXPECT_EQ(linked.bytesAt("_sprite_gfx_3", 1), std::vector<uint8_t>{3});
}

}  // namespace
