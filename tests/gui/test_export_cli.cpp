// The command line and the window write the same files for the same project.
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gui/headless.h"
#include "export/export_formats.h"
#include "unit/export/export_fixture.h"
#include "unit/cli/test_cli_runner.h"
#include "project/project_storage.h"

namespace fs = std::filesystem;

using ExportWindowAndCli = AppTest;

// The project is saved first and then exported twice: once by the window, from memory, and once by
// the command line, which reads the saved file. Each export has its own folder, so a file that one
// of them fails to write cannot be hidden by the other's.
TEST_F(ExportWindowAndCli, WriteTheSameFiles)
{
    export_fixture::TempDir dir;
    fs::create_directory(dir.path / "window");
    fs::create_directory(dir.path / "cli");
    // The texts hold quotes, a line break before an asm comment sign, a backslash and a CRLF, so
    // both ways must also agree on awkward text.
    export_fixture::fill(project(), "Same \"bytes\"\n; both ways", "Day\\light", "Hero\r\n");
    const std::string projectFile = (dir.path / "game.vedrak").string();
    // Saved before the export directory is set below, so the file does not hold that directory;
    // the command line gets its own as an argument.
    ASSERT_EQ(storage::save(project(), projectFile, false).code(), 0);

    program->spriteEditor.setOpen(false);
    program->exportAsm.setOpen(true);
    project().setDocString("exportDirectory", (dir.path / "window").generic_string() + "/");
    // Setting the document string does not change the tool's directory by itself; init() makes the
    // tool read it before the click.
    program->exportAsm.init();
    clickItem("Export to ASM/ALL Data");
    // A finished export sets its label's fade to exactly 1, and each later frame takes 0.02 off,
    // so this must be read before another frame is drawn.
    ASSERT_EQ(program->exportAsm.doneFade[0], 1.0f) << program->exportAsm.errorText();

    const CliRun run = runCli("export " + quote(projectFile) + " " + quote((dir.path / "cli").string()));
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"palettes.asm", "sprite_patterns.asm", "sprite_gfx.asm"}) {
        const std::string window = export_fixture::readFile(dir.path / "window" / name);
        // Two empty results would compare equal, so the window's file must first prove to hold
        // something.
        EXPECT_FALSE(window.empty()) << name;
        EXPECT_EQ(export_fixture::readFile(dir.path / "cli" / name), window) << name;
    }
}

// The format and prefix the window stores are the command line's options.
TEST_F(ExportWindowAndCli, WriteTheSameFilesInEveryFormat)
{
    export_fixture::TempDir dir;
    // The first text now holds the signs that open and close a C comment, since C is one of the
    // formats written here.
    export_fixture::fill(project(), "Same \"bytes\"\n/* both ways */", "Day\\light", "Hero\r\n");
    const std::string projectFile = (dir.path / "game.vedrak").string();
    // Saved once, before the loop stores a format or prefix, so the command line can learn them
    // only from --format and --prefix.
    ASSERT_EQ(storage::save(project(), projectFile, false).code(), 0);
    program->spriteEditor.setOpen(false);
    program->exportAsm.setOpen(true);
    for (const exporter::FormatInfo& info : exporter::formats) {
        SCOPED_TRACE(info.name);
        const fs::path window = dir.path / (std::string("window-") + info.name);
        const fs::path cli = dir.path / (std::string("cli-") + info.name);
        // Only the window's folder is made here. The command line has to create its own, which the
        // listing at the end of the loop needs.
        fs::create_directory(window);
        project().setDocString("exportDirectory", window.generic_string() + "/");
        project().setDocString(exporter::formatKey, info.name);
        project().setDocString(exporter::prefixKey, "lvl2_");
        program->exportAsm.init();
        clickItem("Export to ASM/ALL Data");
        ASSERT_EQ(program->exportAsm.doneFade[0], 1.0f) << program->exportAsm.errorText();

        const CliRun run = runCli("export " + quote(projectFile) + " " + quote(cli.string()) + " --format "
                                  + info.name + " --prefix lvl2_");
        ASSERT_EQ(run.status, 0) << run.err;
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(window)) {
            const std::string name = entry.path().filename().string();
            names.insert(name);
            // A search limited to position 0 gives 0 only when the name starts with the prefix, as
            // in "lvl2_palettes.asm".
            EXPECT_EQ(name.rfind("lvl2_", 0), 0u) << name;
            EXPECT_EQ(export_fixture::readFile(cli / name), export_fixture::readFile(entry.path())) << name;
        }
        EXPECT_GE(names.size(), 3u);
        // Each of the window's files was already matched by name and content, so equal counts mean
        // that the command line wrote nothing extra.
        EXPECT_EQ(size_t(std::distance(fs::directory_iterator(cli), fs::directory_iterator())), names.size());
    }
}

// The window's layer layout, used patterns, base, BLOAD header, 8.3 names and
// ZX0 write what the command line writes with the same options (the project
// file it reads holds none of them but the case's stored ones, which both
// read). A click the window refuses (the BLOAD header while ZX0 is on, ZX0
// while a stored header is on in bin) leaves the option out; a header stored
// for bin neither refuses ZX0 nor shows in another format.
TEST_F(ExportWindowAndCli, TheWindowsChoicesWriteWhatTheOptionsWrite)
{
    struct Case {
        const char* name;
        const char* format;
        // Each entry is the last part of an item's path. A combo takes two entries: "##Layers"
        // opens it and "Layers/sat" picks from the list.
        std::vector<std::string> clicks;  // in the Export window, after the format is set
        const char* base;                 // typed into Base; empty: left
        const char* options;
        std::vector<std::pair<const char*, const char*>> stored = {};  // keys the project holds before
    };
    // The options must name only what the window accepts. In "bin zx0, the header refused" ZX0 is
    // clicked first, so the click on the header has no effect and --bload is left out. In the last
    // case the stored header comes first, so ZX0 is refused and --compress is left out.
    const Case cases[] = {
        {"sat", "asm", {"##Layers", "Layers/sat"}, "", "--layers sat"},
        {"used only and base", "c", {"Used patterns only"}, "5", "--format c --used-only --pattern-base 5"},
        {"sat with a base",
         "sdasz80",
         {"##Layers", "Layers/sat", "Used patterns only"},
         "9",
         "--format sdasz80 --layers sat --used-only --pattern-base 9"},
        {"bin with everything",
         "bin",
         {"##Layers", "Layers/sat", "Used patterns only", "BLOAD header", "8.3 names"},
         "3",
         "--format bin --layers sat --used-only --pattern-base 3 --bload --dos-names"},
        {"zx0", "asm", {"ZX0"}, "", "--compress zx0"},
        {"zx0 with sat", "c", {"ZX0", "##Layers", "Layers/sat"}, "", "--format c --compress zx0 --layers sat"},
        {"zx0 with a base",
         "sdasz80",
         {"ZX0", "Used patterns only"},
         "4",
         "--format sdasz80 --compress zx0 --used-only --pattern-base 4"},
        {"bin zx0 with 8.3 names", "bin", {"ZX0", "8.3 names"}, "", "--format bin --compress zx0 --dos-names"},
        {"bin zx0, the header refused", "bin", {"ZX0", "BLOAD header"}, "", "--format bin --compress zx0"},
        {"zx0 with a header stored for bin", "asm", {"ZX0"}, "", "--compress zx0", {{exporter::bloadKey, "1"}}},
        {"bin zx0 refused under a stored header",
         "bin",
         {"ZX0", "8.3 names"},
         "",
         "--format bin --dos-names",
         {{exporter::bloadKey, "1"}}},
    };
    export_fixture::TempDir dir;
    program->spriteEditor.setOpen(false);
    program->exportAsm.setOpen(true);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The options name only this case's choices, so the project must not carry any over from
        // the case before.
        export_fixture::fill(project());
        for (const auto& [key, value] : c.stored)
            project().setDocString(key, value);
        const std::string projectFile = (dir.path / ("game-" + std::to_string(i) + ".vedrak")).string();
        // The save comes after the stored keys and before the format and the clicks: both exports
        // read the former, while the latter reach the command line only as options.
        ASSERT_EQ(storage::save(project(), projectFile, false).code(), 0);
        const fs::path window = dir.path / ("window-" + std::to_string(i));
        const fs::path cli = dir.path / ("cli-" + std::to_string(i));
        fs::create_directory(window);
        project().setDocString("exportDirectory", window.generic_string() + "/");
        project().setDocString(exporter::formatKey, c.format);
        program->exportAsm.init();
        // A frame with the new format must be drawn before the clicks, because the BLOAD and 8.3
        // boxes take clicks only in bin.
        frame();
        for (const std::string& click : c.clicks) {
            clickItem("Export to ASM/" + click);
            // The list of a combo can be clicked only once a frame has drawn it, so each click
            // gets a frame of its own.
            frame();
        }
        if (*c.base != '\0') {
            clickItem("Export to ASM/##Base");
            // Ctrl+A selects what the field holds, so the typed base replaces it: typing 5 over 0
            // gives 5 and not 05 or 50.
            setKey(keys::LeftCtrl, true);
            pressKey(keys::A);
            setKey(keys::LeftCtrl, false);
            typeText(c.base);
            pressKey(keys::Return);
            frame();
        }
        clickItem("Export to ASM/ALL Data");
        ASSERT_EQ(program->exportAsm.doneFade[0], 1.0f) << program->exportAsm.errorText();

        const CliRun run = runCli("export " + quote(projectFile) + " " + quote(cli.string()) + " " + c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(window)) {
            const std::string name = entry.path().filename().string();
            names.insert(name);
            EXPECT_EQ(export_fixture::readFile(cli / name), export_fixture::readFile(entry.path())) << name;
        }
        // ALL Data writes palettes, patterns, graphics and animations, so each format gives at
        // least four files.
        EXPECT_GE(names.size(), 4u);
        EXPECT_EQ(size_t(std::distance(fs::directory_iterator(cli), fs::directory_iterator())), names.size());
        // The choices were made: the files differ from the plain export's.
        const CliRun plain = runCli("export " + quote(projectFile) + " " + quote((dir.path / "plain").string())
                                    + " --force --format " + c.format);
        ASSERT_EQ(plain.status, 0) << plain.err;
        // Counts the files that the plain export wrote under the same name with the same bytes. A
        // name missing there, as with 8.3 names, counts as different.
        size_t same = 0;
        for (const std::string& name : names)
            same += fs::exists(dir.path / "plain" / name)
                && export_fixture::readFile(dir.path / "plain" / name) == export_fixture::readFile(window / name);
        // One differing file is enough, since an option need not touch them all. If all were the
        // same, two exports that both ignored the option would pass the checks above.
        EXPECT_LT(same, names.size());
    }
}

// With --stored the command line exports where the window does: a relative
// directory beside the project's file, wherever it was started from.
TEST_F(ExportWindowAndCli, StoredDirectoryIsTakenFromTheProjectsFolder)
{
    export_fixture::TempDir dir;
    fs::create_directories(dir.path / "game");
    fs::create_directories(dir.path / "elsewhere");
    export_fixture::fill(project());
    // Stored before the save, because --stored takes the directory from the project file.
    project().setDocString("exportDirectory", ".");
    ASSERT_EQ(storage::save(project(), (dir.path / "game" / "level.vedrak").string(), false).code(), 0);
    const fs::path previous = fs::current_path();
    // Started from a third folder, so an export that took "." from the working directory would
    // land in "elsewhere" and be seen there.
    fs::current_path(dir.path / "elsewhere");
    const CliRun run = runCli("export ../game/level.vedrak --stored --only palettes");
    // DIR and --stored both name a target, so the command must refuse with status 2 and write
    // nothing.
    const CliRun usage = runCli("export ../game/level.vedrak . --stored");
    // The working directory belongs to the whole process. It is put back before the checks,
    // because a failing ASSERT returns at once and would leave later tests in this folder.
    fs::current_path(previous);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir.path / "game" / "palettes.asm"));
    EXPECT_TRUE(fs::is_empty(dir.path / "elsewhere"));
    EXPECT_EQ(usage.status, 2) << "DIR and --stored together";
    EXPECT_TRUE(fs::is_empty(dir.path / "elsewhere"));
}
