// The command line and the window write the same files for the same project.
#include <iterator>
#include <set>

#include "gui/headless.h"
#include "export/export_formats.h"
#include "unit/export/export_fixture.h"
#include "unit/cli/test_cli_runner.h"
#include "project/project_storage.h"

namespace fs = std::filesystem;

using ExportWindowAndCli = AppTest;

TEST_F(ExportWindowAndCli, WriteTheSameFiles)
{
    export_fixture::TempDir dir;
    fs::create_directory(dir.path / "window");
    fs::create_directory(dir.path / "cli");
    export_fixture::fill(project(), "Same \"bytes\"\n; both ways", "Day\\light", "Hero\r\n");
    const std::string projectFile = (dir.path / "game.vedrak").string();
    ASSERT_EQ(storage::save(project(), projectFile, false).code(), 0);

    program->spriteEditor.setOpen(false);
    program->exportAsm.setOpen(true);
    project().setDocString("exportDirectory", (dir.path / "window").generic_string() + "/");
    program->exportAsm.init();
    clickItem("Export to ASM/ALL Data");
    ASSERT_EQ(program->exportAsm.doneFade[0], 1.0f) << program->exportAsm.errorText();

    const CliRun run = runCli("export " + quote(projectFile) + " " + quote((dir.path / "cli").string()));
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"palettes.asm", "sprite_patterns.asm", "sprite_gfx.asm"}) {
        const std::string window = export_fixture::readFile(dir.path / "window" / name);
        EXPECT_FALSE(window.empty()) << name;
        EXPECT_EQ(export_fixture::readFile(dir.path / "cli" / name), window) << name;
    }
}

// The format and prefix the window stores are the command line's options.
TEST_F(ExportWindowAndCli, WriteTheSameFilesInEveryFormat)
{
    export_fixture::TempDir dir;
    export_fixture::fill(project(), "Same \"bytes\"\n/* both ways */", "Day\\light", "Hero\r\n");
    const std::string projectFile = (dir.path / "game.vedrak").string();
    ASSERT_EQ(storage::save(project(), projectFile, false).code(), 0);
    program->spriteEditor.setOpen(false);
    program->exportAsm.setOpen(true);
    for (const exporter::FormatInfo& info : exporter::formats) {
        SCOPED_TRACE(info.name);
        const fs::path window = dir.path / (std::string("window-") + info.name);
        const fs::path cli = dir.path / (std::string("cli-") + info.name);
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
            EXPECT_EQ(name.rfind("lvl2_", 0), 0u) << name;
            EXPECT_EQ(export_fixture::readFile(cli / name), export_fixture::readFile(entry.path())) << name;
        }
        EXPECT_GE(names.size(), 3u);
        EXPECT_EQ(size_t(std::distance(fs::directory_iterator(cli), fs::directory_iterator())), names.size());
    }
}
