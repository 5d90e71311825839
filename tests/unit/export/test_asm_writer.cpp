/*
 * Exports projects as Z80 assembly source into temporary folders and checks the result in two
 * ways: the text against golden files, and the bytes and labels that pasmo and z80asm produce from
 * it against values taken from the model or written by hand. Nearly all exports go through one
 * helper that turns the project into the exporter's input and hands back its result. Further tests
 * feed in hostile names, out of range values and empty lists, then make the file system fail to
 * see that old files stay and no temporaries remain. The golden files hold the text for the
 * unchanged fixture, and several tests read them, so a change in the exported format shows up in
 * more than one place.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <set>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/asm_writer.h"
#include "export/export_formats.h"
#include "unit/export/export_fixture.h"

using namespace export_fixture;
namespace fs = std::filesystem;

namespace {

// This points into the source tree, so a run that updates the golden files changes the files kept
// there.
const fs::path goldenDir = fs::path(KORVANE_SOURCE_DIR) / "tests/data/export";
const char* const allFiles[] = {exporter::palettesFileName, exporter::patternsFileName, exporter::gfxFileName,
                                exporter::animsFileName};

// The result is passed on unchanged, so a caller can check for code 0 or look at the failing file
// and its reason.
exporter::WriteResult exportAll(const Project& project, const std::string& dir,
                                  exporter::DataSet set = exporter::DataSet::All)
{
    return exporter::exportData(exporter::inputFrom(project), set, dir);
}

// A range that runs past the end gives an empty vector. The callers compare with non-empty ones,
// so output that is too short fails the comparison instead of being read out of bounds: asking for
// 28 bytes from offset 4 of a 16-byte vector returns nothing.
std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    if (from + count > bytes.size())
        return {};
    return std::vector<uint8_t>(bytes.begin() + long(from), bytes.begin() + long(from + count));
}

}  // namespace

TEST(AsmWriter, FixtureExportMatchesTheGoldenFiles)
{
    Project project;
    fill(project);
    TempDir dir;
    ASSERT_EQ(exportAll(project, dir.str()).code, 0);
    EXPECT_EQ(entries(dir.path), (std::set<std::string>{allFiles[0], allFiles[1], allFiles[2], allFiles[3]}));
    // Only the presence of the variable counts, so an empty value or "0" turns updating on as
    // well.
    const bool update = std::getenv("KORVANE_UPDATE_GOLDEN") != nullptr;
    for (const char* name : allFiles) {
        // The copy comes before the comparison, so an updating run compares each file with itself
        // and proves nothing about the text. Look at the changed golden files before keeping them.
        // Without overwrite_existing, copy_file would fail on a golden file that is already there.
        if (update)
            fs::copy_file(dir.path / name, goldenDir / name, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(fs::exists(goldenDir / name)) << name;
        EXPECT_EQ(readFile(dir.path / name), readFile(goldenDir / name)) << name << " differs from its golden file";
    }
}

TEST(AsmWriter, EveryFileAssemblesToTheModelsBytes)
{
    Project project;
    fill(project);
    TempDir dir;
    ASSERT_EQ(exportAll(project, dir.str()).code, 0);
    const size_t gfxCount = project.spritesGFX.size();
    for (const char* assembler : assemblers) {
        SCOPED_TRACE(assembler);
        const Assembled palettes = assemble(assembler, dir.path / exporter::palettesFileName);
        ASSERT_TRUE(palettes.ok) << palettes.log;
        EXPECT_EQ(palettes.bytes, paletteBytes(project));
        // The placeholder at index 0 is not exported, so the labels count from 1 and follow the
        // model's indices. A palette takes 16 colours of 2 bytes, which puts palette_2 at 32, and
        // there is no third label.
        EXPECT_EQ(palettes.symbols.at("PALETTE_COUNT"), 2);
        EXPECT_EQ(palettes.symbols.at("palettes"), 0);
        EXPECT_EQ(palettes.symbols.at("palette_1"), 0);
        EXPECT_EQ(palettes.symbols.at("palette_2"), 32);
        EXPECT_EQ(palettes.symbols.count("palette_3"), 0u);

        const Assembled patterns = assemble(assembler, dir.path / exporter::patternsFileName);
        ASSERT_TRUE(patterns.ok) << patterns.log;
        EXPECT_EQ(patterns.bytes, patternBytes(project));
        // All 64 patterns come first, at 32 bytes each, then their line colours, at 16 bytes each.
        // The colours therefore start at 2048, and those of pattern 63 at 2048 + 63 * 16 = 3056.
        // Unlike palettes, patterns are numbered from 0.
        EXPECT_EQ(patterns.symbols.at("SPRITE_PATTERN_COUNT"), 64);
        EXPECT_EQ(patterns.symbols.at("sprite_patterns"), 0);
        EXPECT_EQ(patterns.symbols.at("sprite_colors"), 64 * 32);
        for (int k : {0, 1, 2, 63}) {
            EXPECT_EQ(patterns.symbols.at("sprite_pattern_" + std::to_string(k)), k * 32);
            EXPECT_EQ(patterns.symbols.at("sprite_color_" + std::to_string(k)), 64 * 32 + k * 16);
        }

        const Assembled gfx = assemble(assembler, dir.path / exporter::gfxFileName);
        ASSERT_TRUE(gfx.ok) << gfx.log;
        EXPECT_EQ(gfx.bytes, gfxBytes(project));
        // The offset table takes 2 bytes per Sprite GFX, so with two of them the first record
        // starts at 4. It holds a layer count and 3 layers of 3 bytes, 10 bytes in all, which puts
        // the second record at 14.
        EXPECT_EQ(gfx.symbols.at("SPRITE_GFX_COUNT"), long(gfxCount));
        EXPECT_EQ(gfx.symbols.at("sprite_gfx_table"), 0);
        EXPECT_EQ(gfx.symbols.at("sprite_gfx_1"), long(2 * gfxCount));
        EXPECT_EQ(gfx.symbols.at("sprite_gfx_2"), long(2 * gfxCount + 1 + 3 * 3));
    }
}

// Bytes written out by hand for the fixture's patterns, palettes and layers.
TEST(AsmWriter, HardwareByteOrder)
{
    Project project;
    fill(project);
    // These two entries replace the fixture's colours so that each component sits in a place of
    // its own: an exchange of red and blue, or of the two bytes, would change the expected output.
    project.palettes[1].entries[0] = 0x7707;  // white
    project.palettes[1].entries[1] = 0x2502;  // red 2, blue 5, green 2
    TempDir dir;
    ASSERT_EQ(exportAll(project, dir.str()).code, 0);
    const Assembled palettes = assemble("pasmo", dir.path / exporter::palettesFileName);
    const Assembled patterns = assemble("pasmo", dir.path / exporter::patternsFileName);
    const Assembled gfx = assemble("pasmo", dir.path / exporter::gfxFileName);
    ASSERT_TRUE(palettes.ok && patterns.ok && gfx.ok) << palettes.log << patterns.log << gfx.log;

    // The high byte of an entry goes first: 0x2502 becomes 0x25, red and blue, then 0x02, green.
    // The offsets in the Sprite GFX table below go the other way round, low byte first.
    EXPECT_EQ(slice(palettes.bytes, 0, 4), (std::vector<uint8_t>{0x77, 0x07, 0x25, 0x02}));

    // Pattern 1: (0,0) and (7,1) in the left column, (8,2) and (15,15) in the right one.
    std::vector<uint8_t> corners(32, 0);
    // The leftmost pixel of a byte is bit 7. The left 8 columns fill bytes 0 to 15 from top to
    // bottom and the right 8 columns bytes 16 to 31, so pixel (8,2) is bit 7 of byte 18.
    corners[0] = 0x80;
    corners[1] = 0x01;
    corners[16 + 2] = 0x80;
    corners[16 + 15] = 0x01;
    EXPECT_EQ(slice(patterns.bytes, 32, 32), corners);
    std::vector<uint8_t> cornerColours(16, 0);
    cornerColours[0] = 0x0F;
    // 0x42 is colour 2 with the OR bit, bit 6, set.
    cornerColours[1] = 0x42;
    cornerColours[15] = 0x09;
    EXPECT_EQ(slice(patterns.bytes, 2048 + 16, 16), cornerColours);
    // Pattern 63 is fully drawn and is the last in both blocks, so a wrong count or a shifted
    // colour block shows at its end.
    EXPECT_EQ(slice(patterns.bytes, 63 * 32, 32), std::vector<uint8_t>(32, 0xFF));
    EXPECT_EQ(slice(patterns.bytes, 2048 + 63 * 16, 16), std::vector<uint8_t>(16, 0x44));

    // Table of two words, then Hero: 3 layers in layer order (the hidden one too), then Ship.
    EXPECT_EQ(gfx.bytes, (std::vector<uint8_t>{0x04, 0x00, 0x0E, 0x00, 3, 0, 0, 1, 16, 0, 2, 8, 8, 63, 1, 240, 240,
                                               63}));
}

TEST(AsmWriter, CommentTextReplacesEveryControlCharacter)
{
    struct Case {
        std::string text;
        std::string safe;
    };
    // The NUL case passes its length, since a plain literal would end at the NUL. A line break of
    // two characters gives two spaces, while the two-byte sequence C2 85 is one control character
    // and gives one. C2 A0 lies just past the control range and is kept.
    const Case cases[] = {
        {"Plain name", "Plain name"},
        {"two\nlines", "two lines"},
        {"crlf\r\nend", "crlf  end"},
        {"tab\there", "tab here"},
        {std::string("nul\0byte", 8), "nul byte"},
        {"del\x7f!", "del !"},
        {"c1 \xc2\x85 next line", "c1   next line"},
        {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},  // UTF-8 letters and no-break space stay
        {"; \"quoted\" 'single' back\\slash", "; \"quoted\" 'single' back\\slash"},
        {"", ""},
        {"\xc2", "\xc2"},  // a cut UTF-8 sequence stays as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporter::commentText(c.text), c.safe) << c.text;
}

// The plain fixture's symbols as they are when the Sprite GFX and the
// animation named "Hero" are named `text`: their name symbols follow the
// text, or fall back to the number when it gives none.
std::map<std::string, long> renamedHero(const std::map<std::string, long>& plain, const std::string& text)
{
    const std::string names[] = {text};
    const std::string symbol = exporter::nameSymbols(names, {}).front();
    auto endsWith = [](const std::string& name, const std::string& end) {
        // The strict comparison leaves out a name that is nothing but the ending, since no prefix
        // would be left to keep.
        return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    std::map<std::string, long> symbols;
    for (const auto& [name, value] : plain) {
        if (endsWith(name, "_Hero")) {
            if (!symbol.empty())
                symbols[name.substr(0, name.size() - 4) + symbol] = value;
        } else if (endsWith(name, "_HERO")) {
            // The constant's value counts from 0 and the number in its name from 1, so a constant
            // worth 0 falls back to the ending "_1".
            const std::string number = std::to_string(value + 1);
            symbols[name.substr(0, name.size() - 4) + (symbol.empty() ? number : exporter::upperCased(symbol))] = value;
        } else {
            symbols[name] = value;
        }
    }
    return symbols;
}

// Whatever the title and names hold, they stay inside comments (or give
// only letters, digits and underscores to the name symbols): the files
// assemble to the same bytes and labels as with plain names.
TEST(AsmWriter, HostileTextAssemblesToTheSameBytes)
{
    // The third text is built to do harm if a line break gets through: its db line would add two
    // bytes and its last line would define a label. The byte and symbol comparisons would each
    // catch that.
    const std::string hostile[] = {
        "line\nbreak",
        "cr\rreturn ; \"quote\" 'apostrophe' back\\slash \\",
        "x\n    db $FF, $FF\nevil: equ 1\n",
        "\r\n\r\n;;;\t\x7f\x01\x1b[0m",
        "end of comment */ \" ' \\n",
    };
    Project plain;
    fill(plain);
    TempDir plainDir;
    ASSERT_EQ(exportAll(plain, plainDir.str()).code, 0);
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        Project project;
        // The same text serves as title, palette name and Sprite GFX name, so it reaches each
        // place where the fixture lets a name vary.
        fill(project, text, text, text);
        TempDir dir;
        ASSERT_EQ(exportAll(project, dir.str()).code, 0);
        for (const char* name : allFiles) {
            const std::string source = readFile(dir.path / name);
            EXPECT_EQ(source.find('\r'), std::string::npos) << name;
            EXPECT_EQ(source.find("\nevil"), std::string::npos) << name;
            for (const char* assembler : assemblers) {
                const Assembled got = assemble(assembler, dir.path / name);
                const Assembled want = assemble(assembler, plainDir.path / name);
                ASSERT_TRUE(got.ok) << assembler << " " << name << "\n" << got.log;
                EXPECT_EQ(got.bytes, want.bytes) << assembler << " " << name;
                EXPECT_EQ(got.symbols, renamedHero(want.symbols, text)) << assembler << " " << name;
            }
        }
        // The text itself is there, in a comment, with its control characters as spaces.
        const std::string palettes = readFile(dir.path / exporter::palettesFileName);
        // The line break at the end of the searched text matters: it shows that the comment holds
        // the whole name and that nothing follows it on the line.
        EXPECT_NE(palettes.find("; Project: " + exporter::commentText(text) + "\n"), std::string::npos);
        EXPECT_NE(palettes.find("palette_1: ; " + exporter::commentText(text) + "\n"), std::string::npos);
        const std::string gfx = readFile(dir.path / exporter::gfxFileName);
        EXPECT_NE(gfx.find("sprite_gfx_1: ; " + exporter::commentText(text) + "\n"), std::string::npos);
    }
}

// Values a loaded file may hold, outside what the editors make.
TEST(AsmWriter, OutOfRangeModelValuesGiveHardwareBytes)
{
    Project project;
    project.newProject();
    // The first palette is the placeholder, so "short" and "wide" are exported as numbers 1 and 2.
    // "short" lacks 14 of its 16 colours.
    project.palettes = {Palette{}, Palette{"short", {0x7707, 0x0102}}, Palette{"wide", {0xF0F, -1}}};
    project.patterns.assign(3, SpritePattern::blank());  // fewer than 64
    project.patterns[0].setPixel(0, 0, 7);                // not 1: clear
    project.patterns[0].setPixel(1, 0, 1);
    // 99 must come out as 15 and -4 as 0, so line colours are held to the nearest limit. Masking
    // the low four bits would give 3 and 12 instead.
    project.patterns[0].lineColour[0] = 99;
    project.patterns[0].lineColour[1] = -4;
    project.spritesGFX = {SpriteGfx{"no layers", {}}, SpriteGfx{"far", {{999, -5, 500, true}}}};
    TempDir dir;
    ASSERT_EQ(exportAll(project, dir.str()).code, 0);
    for (const char* assembler : assemblers) {
        SCOPED_TRACE(assembler);
        const Assembled palettes = assemble(assembler, dir.path / exporter::palettesFileName);
        ASSERT_TRUE(palettes.ok) << palettes.log;
        ASSERT_EQ(palettes.bytes.size(), 64u);
        EXPECT_EQ(slice(palettes.bytes, 0, 4), (std::vector<uint8_t>{0x77, 0x07, 0x01, 0x02}));
        EXPECT_EQ(slice(palettes.bytes, 4, 28), std::vector<uint8_t>(28, 0));  // missing colours are black
        // 0x0F0F has blue and green at 15, which are held to 7 while red stays 0, giving 0x07
        // 0x07. The entry of -1 must give the same pair.
        EXPECT_EQ(slice(palettes.bytes, 32, 4), (std::vector<uint8_t>{0x07, 0x07, 0x07, 0x07}));

        const Assembled patterns = assemble(assembler, dir.path / exporter::patternsFileName);
        ASSERT_TRUE(patterns.ok) << patterns.log;
        // Three patterns in the model still give a full set: 64 times 32 pattern bytes and 16
        // colour bytes.
        ASSERT_EQ(patterns.bytes.size(), 64u * 48u);
        // Only pixel (1,0) is set, which is bit 6 of the first byte. The value 7 at (0,0) leaves
        // bit 7 clear.
        EXPECT_EQ(patterns.bytes[0], 0x40);
        EXPECT_EQ(patterns.bytes[2048], 0x0F);
        EXPECT_EQ(patterns.bytes[2049], 0x00);
        EXPECT_EQ(patterns.symbols.at("sprite_pattern_63"), 63 * 32);

        const Assembled gfx = assemble(assembler, dir.path / exporter::gfxFileName);
        ASSERT_TRUE(gfx.ok) << gfx.log;
        // A Sprite GFX without layers still takes one byte, its count of 0 at offset 4, so the
        // next record starts at 5. There x 999 becomes 240, y -5 becomes 0 and pattern 500 becomes
        // 63.
        EXPECT_EQ(gfx.bytes, (std::vector<uint8_t>{0x04, 0x00, 0x05, 0x00, 0, 1, 240, 0, 63}));
    }
}

TEST(AsmWriter, EmptyListsGiveCountsOfZero)
{
    Project project;
    project.newProject();
    project.palettes = {Palette{}};  // only the placeholder
    project.patterns.assign(64, SpritePattern::blank());
    project.spritesGFX.clear();
    TempDir dir;
    ASSERT_EQ(exportAll(project, dir.str()).code, 0);
    for (const char* assembler : assemblers) {
        SCOPED_TRACE(assembler);
        const Assembled palettes = assemble(assembler, dir.path / exporter::palettesFileName);
        ASSERT_TRUE(palettes.ok) << palettes.log;
        EXPECT_TRUE(palettes.bytes.empty());
        EXPECT_EQ(palettes.symbols.at("PALETTE_COUNT"), 0);
        const Assembled gfx = assemble(assembler, dir.path / exporter::gfxFileName);
        ASSERT_TRUE(gfx.ok) << gfx.log;
        EXPECT_TRUE(gfx.bytes.empty());
        EXPECT_EQ(gfx.symbols.at("SPRITE_GFX_COUNT"), 0);
    }
    // With no Sprite GFX the offset table is left out altogether. The search covers the whole
    // text, so a comment containing "dw" would fail it too.
    EXPECT_EQ(readFile(dir.path / exporter::gfxFileName).find("dw"), std::string::npos);
}

TEST(AsmWriter, EachDataSetWritesItsFiles)
{
    struct Case {
        exporter::DataSet set;
        std::set<std::string> files;
    };
    const Case cases[] = {
        {exporter::DataSet::All, {"palettes.asm", "sprite_patterns.asm", "sprite_gfx.asm", "sprite_anims.asm"}},
        {exporter::DataSet::Anims, {"sprite_anims.asm"}},
        {exporter::DataSet::Palettes, {"palettes.asm"}},
        {exporter::DataSet::Patterns, {"sprite_patterns.asm"}},
        {exporter::DataSet::Gfx, {"sprite_gfx.asm"}},
    };
    Project project;
    fill(project);
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_EQ(exportAll(project, dir.str(), c.set).code, 0);
        EXPECT_EQ(entries(dir.path), c.files);
        // A file exported alone must match the golden file made by the full export, so its text
        // can't depend on which other sets are written.
        for (const std::string& name : c.files)
            EXPECT_EQ(readFile(dir.path / name), readFile(goldenDir / name)) << name;
    }
}

TEST(AsmWriter, DirectoryFormsTheChooserAndProjectGive)
{
    Project project;
    fill(project);
    TempDir dir;
    const auto files = exporter::filesFor(exporter::inputFrom(project), exporter::DataSet::All, dir.str() + "/");
    ASSERT_EQ(files.size(), 3u);
    // A folder given with a closing slash must not lead to a double slash in the path.
    EXPECT_EQ(files[0].path, dir.str() + "/palettes.asm");
    EXPECT_EQ(exporter::filesFor(exporter::inputFrom(project), exporter::DataSet::Gfx, ".")[0].path,
              "./sprite_gfx.asm");

    // "." is the working directory.
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process. The result is kept in `code` and the old
    // directory restored before any check, because a failing check that returned early would leave
    // later tests in a folder that is about to be removed.
    fs::current_path(dir.path);
    const int code = exportAll(project, ".", exporter::DataSet::Palettes).code;
    fs::current_path(previous);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(dir.path / "palettes.asm"));
}

TEST(AsmWriter, UnwritableFoldersFailAndNameTheFile)
{
    Project project;
    fill(project);
    TempDir dir;
    writeFile(dir.path / "plain_file", "not a folder");
    struct Case {
        std::string directory;
        exporter::DataSet set;
        std::string file;
        int error;
        std::string why;
    };
    // The full export names palettes.asm, the first file it would write. `error` is the system
    // error expected in the result's reason, while `why` is the plainer sentence that the user's
    // message shows in its place.
    const Case cases[] = {
        {dir.str() + "/missing", exporter::DataSet::All, dir.str() + "/missing/palettes.asm", ENOENT,
         "Its folder does not exist."},
        {dir.str() + "/missing/deeper/", exporter::DataSet::Gfx, dir.str() + "/missing/deeper/sprite_gfx.asm",
         ENOENT, "Its folder does not exist."},
        {dir.str() + "/plain_file", exporter::DataSet::Patterns, dir.str() + "/plain_file/sprite_patterns.asm",
         ENOTDIR, "A part of its path is a file, not a folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        const exporter::WriteResult result = exportAll(project, c.directory, c.set);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.file, c.file);
        EXPECT_EQ(result.reason, std::strerror(c.error));
        EXPECT_EQ(exporter::errorMessage(result), "Can't write file: " + c.file + "\n" + c.why + "\nErrorNum: 1");
    }
    // The missing folders were not created along the way, and no part of an export was left
    // behind.
    EXPECT_EQ(entries(dir.path), std::set<std::string>{"plain_file"});
}

// A final name taken by a folder: nothing is replaced and no temporary stays.
TEST(AsmWriter, FailedRenameLeavesNoTemporaryAndKeepsOldFiles)
{
    Project project;
    fill(project);
    TempDir dir;
    writeFile(dir.path / "palettes.asm", "old palettes\n");
    // A file can't take the place of a folder, so the export gets through its preparation and
    // fails on this name, with the folder's own error.
    fs::create_directory(dir.path / "sprite_patterns.asm");
    const exporter::WriteResult result = exportAll(project, dir.str());
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.file, dir.str() + "/sprite_patterns.asm");
    EXPECT_EQ(result.reason, std::strerror(EISDIR));
    const std::set<std::string> left = entries(dir.path);
    for (const std::string& name : left)
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    EXPECT_EQ(left.count("sprite_gfx.asm"), 0u);  // renamed only after the failing one
}

// A write that runs out of space (a file size limit stands in for a full
// disk) leaves the old file whole under its name.
TEST(AsmWriter, FullDiskKeepsTheOldFile)
{
    Project project;
    fill(project);
    TempDir dir;
    writeFile(dir.path / "sprite_patterns.asm", "old patterns\n");
    // The file size limit would stay on the test process and break later writes, so a child
    // process sets it and does the export.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default, going over the limit kills the process with SIGXFSZ. With the signal ignored
        // the write fails with EFBIG instead, an error the exporter can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit has to be below the size of the exported text. The patterns alone are 3072
        // bytes of data, which take well over 4096 characters as source.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const exporter::WriteResult result = exportAll(project, dir.str(), exporter::DataSet::Patterns);
        const bool expected = result.code == 1 && result.file == dir.str() + "/sprite_patterns.asm"
            && result.reason == std::strerror(EFBIG);
        // The child's checks can't reach the parent's test results, so the exit status carries the
        // answer. _exit also skips the destructors: a normal return would run TempDir's and remove
        // the folder that the parent reads next.
        _exit(expected ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // This is false if a signal ended the child, in which case there is no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the export did not report the write failure";
    EXPECT_EQ(readFile(dir.path / "sprite_patterns.asm"), "old patterns\n");
    EXPECT_EQ(entries(dir.path), std::set<std::string>{"sprite_patterns.asm"});
}

TEST(AsmWriter, ExportReplacesOldFilesWhole)
{
    Project project;
    fill(project);
    TempDir dir;
    // The old file is made much longer than the new one, so writing over it without cutting it
    // short would leave a tail of x characters.
    writeFile(dir.path / "sprite_gfx.asm", std::string(100000, 'x'));
    ASSERT_EQ(exportAll(project, dir.str(), exporter::DataSet::Gfx).code, 0);
    EXPECT_EQ(readFile(dir.path / "sprite_gfx.asm"), readFile(goldenDir / "sprite_gfx.asm"));
    EXPECT_EQ(entries(dir.path), std::set<std::string>{"sprite_gfx.asm"});
}

// An exported file that is a link into the game's sources (so that its build
// picks the data up) stays a link, and the file it leads to gets the export.
TEST(AsmWriter, LinkedFilesAreWrittenThroughTheLink)
{
    Project project;
    fill(project);
    TempDir dir;
    fs::create_directories(dir.path / "game" / "data");
    fs::create_directory(dir.path / "out");
    writeFile(dir.path / "game" / "palettes.asm", "old palettes\n");
    writeFile(dir.path / "game" / "data" / "gfx.asm", "old gfx\n");
    // A relative target is resolved from the folder that holds the link, here out, and not from
    // the working directory. The second link uses a full path, so both forms are covered. Renaming
    // a finished file onto the link's own name would replace the link, so the export has to find
    // the target first.
    fs::create_symlink("../game/palettes.asm", dir.path / "out" / "palettes.asm");
    fs::create_symlink(dir.path / "game" / "data" / "gfx.asm", dir.path / "out" / "sprite_gfx.asm");
    ASSERT_EQ(exportAll(project, (dir.path / "out").string()).code, 0);

    EXPECT_TRUE(fs::is_symlink(dir.path / "out" / "palettes.asm"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "out" / "sprite_gfx.asm"));
    EXPECT_FALSE(fs::is_symlink(dir.path / "out" / "sprite_patterns.asm"));
    EXPECT_EQ(readFile(dir.path / "game" / "palettes.asm"), readFile(goldenDir / "palettes.asm"));
    EXPECT_EQ(readFile(dir.path / "game" / "data" / "gfx.asm"), readFile(goldenDir / "sprite_gfx.asm"));
    EXPECT_EQ(readFile(dir.path / "out" / "sprite_patterns.asm"), readFile(goldenDir / "sprite_patterns.asm"));
    EXPECT_EQ(entries(dir.path / "out"),
              (std::set<std::string>{"palettes.asm", "sprite_anims.asm", "sprite_gfx.asm", "sprite_patterns.asm"}));
    // The folders the links lead to must be free of temporaries as well, not just the folder that
    // was exported to.
    EXPECT_EQ(entries(dir.path / "game"), (std::set<std::string>{"data", "palettes.asm"}));
    EXPECT_EQ(entries(dir.path / "game" / "data"), std::set<std::string>{"gfx.asm"});
}
