// The command line and the window write the same files for the same project.
#include "gui/headless.h"
#include "unit/test_asm_writer_fixture.h"
#include "unit/test_cli_runner.h"

namespace fs = std::filesystem;

using ExportWindowAndCli = AppTest;

TEST_F(ExportWindowAndCli, WriteTheSameFiles)
{
    export_fixture::TempDir dir;
    fs::create_directory(dir.path / "window");
    fs::create_directory(dir.path / "cli");
    export_fixture::fill(project(), "Same \"bytes\"\n; both ways", "Day\\light", "Hero\r\n");
    const std::string projectFile = (dir.path / "game.vedrak").string();
    ASSERT_EQ(project().save(projectFile, false), 0);

    program->spriteEditor.open = false;
    program->exportAsm.open = true;
    project().setDocString("exportDirectory", (dir.path / "window").generic_string() + "/");
    program->exportAsm.init();
    clickItem("Export to ASM/ALL Data");
    ASSERT_EQ(program->exportAsm.doneFade[0], 1.0f) << program->exportAsm.errorText;

    const CliRun run = runCli("export " + quote(projectFile) + " " + quote((dir.path / "cli").string()));
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"palettes.asm", "sprite_patterns.asm", "sprite_gfx.asm"}) {
        const std::string window = export_fixture::readFile(dir.path / "window" / name);
        EXPECT_FALSE(window.empty()) << name;
        EXPECT_EQ(export_fixture::readFile(dir.path / "cli" / name), window) << name;
    }
}
