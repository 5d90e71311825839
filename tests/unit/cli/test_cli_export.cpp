// korvane-cli export with the project's own options and with files that
// already hold what it writes.
#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>

#include "project/project_storage.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/export/export_fixture.h"

using namespace export_fixture;
namespace fs = std::filesystem;

namespace {

// stat follows links, so for a link this is the inode of the file it leads to. 0 stands for a file
// that cannot be reached.
ino_t inodeOf(const fs::path& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Keeps a project in memory and its file on disk. A test calls save first, since exportTo reads
// projectFile, which is empty until then. Later changes to project reach the command only after
// another storage::save to the same path.
class CliExport : public ::testing::Test {
protected:
    // An empty format or prefix is not stored at all, which leaves the choice to the program's
    // default. The ASSERT leaves only this helper, not the test that called it.
    void save(const std::string& format, const std::string& prefix)
    {
        fill(project);
        if (!format.empty())
            project.setDocString("exportFormat", format);
        if (!prefix.empty())
            project.setDocString("exportPrefix", prefix);
        projectFile = (dir.path / "fixture.vedrak").string();
        ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    }
    // The options are appended as they are, so they start with a space and bring any shell quoting
    // they need.
    CliRun exportTo(const fs::path& target, const std::string& options = "")
    {
        return runCli("export " + quote(projectFile) + " " + quote(target.string()) + options);
    }

    // Holds the project file. Exports go to folders of their own, so that entries() lists only
    // what the command wrote.
    TempDir dir;
    Project project;
    std::string projectFile;
};

// The stored format and prefix are taken when no option names them; an
// option given wins.
TEST_F(CliExport, TakesTheProjectsFormatAndPrefix)
{
    save("c", "hero_");
    struct Case {
        const char* options;
        std::set<std::string> files;
    };
    // The last case shows that a prefix is put before the name as it is, without an underscore: x
    // gives xpalettes.bin. It also covers the --option=value spelling.
    const Case cases[] = {
        {"", {"hero_palettes.h", "hero_palettes.c"}},
        {" --format asm", {"hero_palettes.asm"}},
        {" --prefix lvl_", {"lvl_palettes.h", "lvl_palettes.c"}},
        {" --format=bin --prefix=x", {"xpalettes.bin"}},
    };
    for (const Case& c : cases) {
        TempDir target;
        const CliRun run = exportTo(target.path, std::string(c.options) + " --only palettes");
        ASSERT_EQ(run.status, 0) << c.options << run.err;
        EXPECT_EQ(entries(target.path), c.files) << c.options;
    }
    const CliRun help = runCli("export --help");
    EXPECT_NE(help.out.find("project's own are taken; an option given wins."), std::string::npos);
}

// --used-only and --pattern-base, or the project's stored choice of them.
TEST_F(CliExport, UsedOnlyAndPatternBase)
{
    save("bin", "");
    // Hero shows patterns 1, 2, 63; Ship 63: written as 0, 1, 2 from the base on.
    const std::vector<uint8_t> gfx{4, 0, 14, 0, 3, 0, 0, 5, 16, 0, 6, 8, 8, 7, 1, 240, 240, 7};
    TempDir target;
    // With base 5, patterns 1, 2 and 63 are written as 5, 6 and 7. The file starts with two-byte
    // offsets, low byte first: Hero at 4, Ship at 14. Hero is a layer count and 3 bytes per layer,
    // 1 + 3 * 3 = 10 bytes, and Ship follows with 1 + 3.
    const CliRun run = exportTo(target.path, " --used-only --pattern-base 5");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readBytes(target.path / "sprite_gfx.bin"), gfx);
    EXPECT_EQ(readBytes(target.path / "sprite_patterns.bin").size(), 3u * 32);

    project.setDocString("exportUsedOnly", "1");
    project.setDocString("exportPatternBase", "5");
    ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    TempDir stored;
    ASSERT_EQ(exportTo(stored.path).status, 0);
    EXPECT_EQ(readBytes(stored.path / "sprite_gfx.bin"), gfx);
    // The option beats the stored 5. Byte 7 is the pattern number of Hero's first layer, after 4
    // bytes of offsets, the count and two position bytes. It is 0 and not 1 because the stored
    // used-only still renumbers the patterns.
    ASSERT_EQ(exportTo(stored.path, " --pattern-base 0").status, 0);
    EXPECT_EQ(readBytes(stored.path / "sprite_gfx.bin")[7], 0);

    for (const char* bad : {" --pattern-base 64", " --pattern-base -1", " --pattern-base x", " --used-only=1"}) {
        const CliRun refused = exportTo(target.path, bad);
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("korvane-cli: "), std::string::npos) << bad;
    }
    // 62 is a valid number in itself, but the three used patterns would become 62, 63 and 64, one
    // past the bank. That depends on the project, so it is a failed export with status 1 and not a
    // usage error.
    const CliRun tooHigh = exportTo(target.path, " --pattern-base 62");
    EXPECT_EQ(tooHigh.status, 1);
    EXPECT_NE(tooHigh.err.find("the bank holds 0 to 63"), std::string::npos) << tooHigh.err;
}

// --layers sat, or the project's stored choice; an option given wins.
TEST_F(CliExport, AttributeTableLayers)
{
    save("bin", "");
    // Hero's layers from the top left of their box: y - 1, x, pattern * 4, colour.
    const std::vector<uint8_t> hero{3, 0xFF, 0, 4, 0, 0xFF, 16, 8, 0, 7, 8, 252, 0};
    TempDir target;
    ASSERT_EQ(exportTo(target.path, " --layers sat --only gfx").status, 0);
    const std::vector<uint8_t> bytes = readBytes(target.path / "sprite_gfx.bin");
    // Hero's entry starts at byte 4, after the two offsets, and takes 1 + 3 * 4 = 13 bytes. The
    // size is asserted first because the iterators below must not run past the end. A y of 0 is
    // written as 0 - 1, which wraps to 0xFF.
    ASSERT_GE(bytes.size(), 4 + hero.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 4 + long(hero.size())), hero);

    project.setDocString("exportLayers", "sat");
    ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    TempDir stored;
    ASSERT_EQ(exportTo(stored.path, " --only gfx").status, 0);
    EXPECT_EQ(readBytes(stored.path / "sprite_gfx.bin"), bytes);
    ASSERT_EQ(exportTo(stored.path, " --only gfx --layers offsets").status, 0);
    // The layer count is 3 in both layouts, so it is the size that tells them apart: offsets take
    // 3 bytes a layer, which gives 4 + 10 + 4 = 18, where sat takes 4 bytes a layer and gives 4 +
    // 13 + 5 = 22.
    EXPECT_EQ(readBytes(stored.path / "sprite_gfx.bin")[4], 3);
    EXPECT_EQ(readBytes(stored.path / "sprite_gfx.bin").size(), 4u + 10 + 4);
    // The value is compared with its case: sat is known, SAT is not.
    EXPECT_EQ(exportTo(stored.path, " --layers SAT").status, 2);
}

// --vram-base sets the start address in a file's BLOAD header, and files it does not name keep
// their defaults. The option may be repeated, once for each file, under the file's ordinary name
// even when --dos-names changes the name written.
TEST_F(CliExport, BloadAndDosNames)
{
    save("", "");
    TempDir target;
    // The addresses come in three spellings: 0x, the &H of MSX BASIC, and decimal. The single
    // quotes keep the & from the shell.
    const CliRun run = exportTo(target.path, " --format bin --bload --dos-names --vram-base sprite_gfx=0xC000"
                                             " '--vram-base=sprite_anims=&HD000' --vram-base palettes=30336");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(entries(target.path),
              (std::set<std::string>{"PALETTES.BIN", "SPRPAT.BIN", "SPRCOL.BIN", "SPRGFX.BIN", "SPRANIM.BIN"}));
    // Reads the start address from a BLOAD header: 7 bytes, the first 0xFE, then the start with
    // its low byte first, so 0x00, 0xC0 gives 0xC000. A file too short or without the mark gives
    // -1, which equals none of the addresses expected below.
    auto start = [&](const char* file) {
        const std::vector<uint8_t> bytes = readBytes(target.path / file);
        return bytes.size() < 7 || bytes[0] != 0xFE ? -1 : bytes[1] | bytes[2] << 8;
    };
    EXPECT_EQ(start("SPRGFX.BIN"), 0xC000);
    EXPECT_EQ(start("SPRANIM.BIN"), 0xD000);
    EXPECT_EQ(start("PALETTES.BIN"), 30336);
    // No --vram-base names the patterns and the colours, so these two are the defaults.
    EXPECT_EQ(start("SPRPAT.BIN"), 0x7800);
    EXPECT_EQ(start("SPRCOL.BIN"), 0x7400);
    // In turn: an address over 16 bits, a name that is no exported file, a missing address,
    // --vram-base without --bload, and --bload or --dos-names without the bin format. No format is
    // stored here, so " --bload" alone meets the default one.
    for (const char* bad : {" --format bin --bload --vram-base sprite_gfx=0x10000", " --format bin --bload --vram-base gfx=1",
                            " --format bin --bload --vram-base sprite_gfx", " --format bin --vram-base sprite_gfx=1",
                            " --bload", " --format c --dos-names"}) {
        const CliRun refused = exportTo(target.path, bad);
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("korvane-cli: "), std::string::npos) << bad;
    }
}

// The header and the names the Export window stores are taken in the bin
// format (and left out of the others); the options add to them.
TEST_F(CliExport, StoredBloadAndDosNames)
{
    save("bin", "");
    project.setDocString("exportBload", "1");
    project.setDocString("exportDosNames", "1");
    ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    TempDir stored, given;
    ASSERT_EQ(exportTo(stored.path).status, 0);
    // An empty string and "0" both leave a choice off, so in the second export the header and the
    // names come from the options alone.
    project.setDocString("exportBload", "");
    project.setDocString("exportDosNames", "0");
    ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    ASSERT_EQ(exportTo(given.path, " --bload --dos-names").status, 0);
    const std::set<std::string> dosNames{"PALETTES.BIN", "SPRPAT.BIN", "SPRCOL.BIN", "SPRGFX.BIN", "SPRANIM.BIN"};
    EXPECT_EQ(entries(stored.path), dosNames);
    for (const std::string& name : dosNames) {
        EXPECT_EQ(readBytes(stored.path / name), readBytes(given.path / name)) << name;
        // Equal files could both lack the header, so its first byte is checked as well.
        EXPECT_EQ(readBytes(stored.path / name).at(0), 0xFE) << name;
    }

    // A stored --bload is passed over in the asm format and the export succeeds, while the same
    // option given on the command line is a usage error there. The names stay in lower case
    // because exportDosNames is still "0".
    project.setDocString("exportBload", "1");
    project.setDocString("exportFormat", "asm");
    ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    TempDir other;
    const CliRun plain = exportTo(other.path);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(entries(other.path).count("palettes.asm"), 1u);
    // --vram-base needs a header, and here the stored choice provides it once --format bin
    // replaces the stored asm. Byte 2 is the high byte of the start address, 0xC0 of 0xC000.
    const CliRun moved = exportTo(other.path, " --format bin --vram-base sprite_gfx=0xC000 --only gfx");
    ASSERT_EQ(moved.status, 0) << moved.err << "--vram-base takes the stored --bload";
    EXPECT_EQ(readBytes(other.path / "sprite_gfx.bin").at(2), 0xC0);
}

// An option's --no- form (and --compress none, --layers offsets) switches a
// stored choice off for one export: the files are those of a project without
// it, and the project file stays as it was.
TEST_F(CliExport, NoFormsSwitchAStoredChoiceOff)
{
    using Keys = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        const char* options;
        const char* format;
        Keys kept;        // stored in both projects
        Keys switchedOff; // stored only in the one the options are given
        bool shows;       // the stored choice changes the files when not switched off
    };
    // The two cases with shows false store --bload where it changes nothing, with zx0 compression
    // and in the asm format. --no-bload must still be accepted there and leave the same files.
    const Case cases[] = {
        {" --no-used-only", "bin", {}, {{"exportUsedOnly", "1"}}, true},
        {" --no-used-only", "c", {{"exportLayers", "sat"}}, {{"exportUsedOnly", "1"}}, true},
        {" --no-bload", "bin", {{"exportDosNames", "1"}}, {{"exportBload", "1"}}, true},
        {" --no-bload", "bin", {{"exportCompress", "zx0"}}, {{"exportBload", "1"}}, false},
        {" --no-bload", "asm", {}, {{"exportBload", "1"}}, false},
        {" --no-dos-names", "bin", {{"exportBload", "1"}}, {{"exportDosNames", "1"}}, true},
        {" --no-used-only --no-bload --no-dos-names",
         "bin",
         {},
         {{"exportUsedOnly", "1"}, {"exportBload", "1"}, {"exportDosNames", "1"}},
         true},
        {" --compress none", "sdasz80", {}, {{"exportCompress", "zx0"}}, true},
        {" --layers offsets", "bin", {}, {{"exportLayers", "sat"}}, true},
    };
    // Stores the lists one after another, on a project filled anew. Called with kept alone and
    // then with kept and switchedOff, it gives the two project files that each case compares.
    const auto saveWith = [&](const std::string& file, const char* format, const std::vector<Keys>& keys) {
        fill(project);
        project.setDocString("exportFormat", format);
        for (const Keys& list : keys)
            for (const auto& [key, value] : list)
                project.setDocString(key, value);
        return storage::save(project, file, false).code();
    };
    // The names are compared first because the loop goes over those of a alone; a file found only
    // in b would otherwise be missed.
    const auto sameFiles = [](const fs::path& a, const fs::path& b) {
        if (entries(a) != entries(b))
            return false;
        for (const std::string& name : entries(a))
            if (readBytes(a / name) != readBytes(b / name))
                return false;
        return true;
    };
    const std::string plainFile = (dir.path / "plain.vedrak").string();
    projectFile = (dir.path / "stored.vedrak").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + c.options);
        ASSERT_EQ(saveWith(plainFile, c.format, {c.kept}), 0);
        ASSERT_EQ(saveWith(projectFile, c.format, {c.kept, c.switchedOff}), 0);
        // Read before the export, so that a command which wrote its options back into the project
        // would be noticed.
        const std::string storedBytes = readFile(projectFile);
        TempDir plain, switched, kept;
        const CliRun plainRun = runCli("export " + quote(plainFile) + " " + quote(plain.str()));
        ASSERT_EQ(plainRun.status, 0) << plainRun.err;
        const CliRun run = exportTo(switched.path, c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        // Two empty folders would count as the same files.
        EXPECT_FALSE(entries(switched.path).empty());
        EXPECT_TRUE(sameFiles(switched.path, plain.path));
        EXPECT_EQ(readFile(projectFile), storedBytes) << "the project file changed";
        // Without this an option that did nothing could pass: it shows that the stored choice does
        // change the files when it is not switched off.
        if (c.shows) {
            ASSERT_EQ(exportTo(kept.path).status, 0);
            EXPECT_FALSE(sameFiles(kept.path, plain.path)) << "the stored choice shows without the option";
        }
    }
}

// A flag with its --no- form is a usage error naming both; nothing is written.
TEST_F(CliExport, AFlagWithItsNoFormIsRefused)
{
    save("bin", "");
    struct Case {
        const char* options;
        const char* says;
    };
    // The flags are given in either order, but the message names the plain form first. With
    // --no-bload, --vram-base is refused for want of a header, as it is without either flag.
    const Case cases[] = {
        {" --used-only --no-used-only", "--used-only and --no-used-only do not go together"},
        {" --no-bload --bload", "--bload and --no-bload do not go together"},
        {" --dos-names --no-dos-names", "--dos-names and --no-dos-names do not go together"},
        {" --no-bload --vram-base sprite_gfx=0xC000", "--vram-base needs --bload"},
        {" --no-used-only=1", "korvane-cli: "},
    };
    const std::string help = runCli("export --help").out;
    const std::string manual = readFile(fs::path(KORVANE_SOURCE_DIR) / "packaging/korvane-cli.1.in");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        TempDir target;
        const CliRun run = exportTo(target.path, c.options);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(entries(target.path).empty());
    }
    for (const char* flag : {"--no-used-only", "--no-bload", "--no-dos-names"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
        // The manual's source writes each hyphen as \- so the flag is spelled that way before the
        // search: --no-bload becomes \-\-no\-bload.
        std::string roff;
        for (const char ch : std::string(flag))
            roff += ch == '-' ? std::string("\\-") : std::string(1, ch);
        EXPECT_NE(manual.find(roff), std::string::npos) << roff;
    }
}

// The prefix comes from the project and not from an argument, so this is a failed export with
// status 1, and it fails before any file is written.
TEST_F(CliExport, AStoredPrefixThatCannotStartANameIsRefused)
{
    save("", "9lives");
    TempDir target;
    const CliRun run = exportTo(target.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the prefix \"9lives\" must start with a letter"), std::string::npos) << run.err;
    EXPECT_TRUE(entries(target.path).empty());
}

// A second export leaves every file as it was and says nothing of a link it
// did not write through; --force writes (and names) them all again.
TEST_F(CliExport, LeavesUnchangedFilesAloneUnlessForced)
{
    save("", "");
    TempDir target;
    // The link leads out of the target folder to a file with other contents, so the first export
    // has to write through it and say so.
    writeFile(dir.path / "game.asm", "old\n");
    fs::create_symlink(dir.path / "game.asm", target.path / "sprite_gfx.asm");
    const std::string linkLine =
        "korvane-cli: " + (target.path / "sprite_gfx.asm").string() + " is a link: the file it leads to was written\n";
    const CliRun first = exportTo(target.path);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, linkLine);
    // Taken after the first export, as the inodes to compare with. The second is that of the file
    // behind the link, asked for by its own path.
    const ino_t palettes = inodeOf(target.path / "palettes.asm");
    const ino_t gfx = inodeOf(dir.path / "game.asm");

    const CliRun second = exportTo(target.path);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(inodeOf(target.path / "palettes.asm"), palettes);
    EXPECT_EQ(inodeOf(dir.path / "game.asm"), gfx);

    // The new inode shows that a forced export puts a new file in place of palettes.asm even
    // though its contents are the same. The link is written through again, so its line comes back.
    const CliRun forced = exportTo(target.path, " --force");
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, linkLine);
    EXPECT_NE(inodeOf(target.path / "palettes.asm"), palettes);
    EXPECT_EQ(runCli("export " + quote(projectFile) + " " + quote(target.path.string()) + " --force --force").status,
              2);
}

}  // namespace

// An 8x8 sprite mode 1 project: pattern bases up to 255, 8 bytes a
// pattern, no colour table, each layer's colour after its pattern number.
TEST(CliExportKinds, EightByEightSpriteModeOneProjects)
{
    TempDir dir;
    Project project;
    fill(project);
    project.spriteKind = {1, 8, false};
    project.patterns.assign(256, SpritePattern::blank());
    // One pixel each in opposite corners makes the two patterns easy to tell apart: the top left
    // one of pattern 7 is 0x80 in the first byte, the bottom right one of pattern 250 is 0x01 in
    // the last.
    project.patterns[7].setPixel(0, 0, 1);
    project.patterns[250].setPixel(7, 7, 1);
    project.spritesGFX = {SpriteGfx{"Pair", {{0, 0, 250, true, 3}, {8, 0, 7, true, 12}}}};
    const std::string projectFile = (dir.path / "small.vedrak").string();
    ASSERT_EQ(storage::save(project, projectFile, false).code(), 0);
    const auto exportWith = [&](const fs::path& target, const std::string& options) {
        return runCli("export " + quote(projectFile) + " " + quote(target.string()) + " --format bin" + options);
    };

    TempDir target;
    // Used patterns are numbered in the order the layers name them, not by their place in the
    // bank: 250 comes first and becomes 200, 7 becomes 201. The pattern file has the same order,
    // so the 0x01 of pattern 250 stands before the 0x80 of pattern 7.
    const CliRun run = exportWith(target.path, " --used-only --pattern-base 200");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readBytes(target.path / "sprite_patterns.bin"),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(fs::exists(target.path / "sprite_colors.bin"));
    // One Sprite GFX, so one offset, 2, then the count of 2 layers. Each layer takes 4 bytes here:
    // 0, 0, 200, 3 and 8, 0, 201, 12.
    EXPECT_EQ(readBytes(target.path / "sprite_gfx.bin"), (std::vector<uint8_t>{2, 0, 2, 0, 0, 200, 3, 8, 0, 201, 12}));

    // The limit follows the kind of sprite: 255 for the 256 patterns of 8x8 sprites, where the
    // 16x16 projects above stop at 63.
    const CliRun past = exportWith(target.path, " --pattern-base 256");
    EXPECT_EQ(past.status, 2);
    EXPECT_NE(past.err.find("--pattern-base takes a number from 0 to 255"), std::string::npos) << past.err;
}
