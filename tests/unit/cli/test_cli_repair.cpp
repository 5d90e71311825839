// korvane-cli and a project the editors would have to change: every command
// that reads a project refuses it with the first place (exit 1) and leaves
// it as it was; with --repair it goes on, notes every change and first keeps
// the file's own bytes.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "project/project_storage.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/export/export_fixture.h"
#include "unit/msx/png_bytes.h"

using namespace export_fixture;
namespace fs = std::filesystem;

namespace {

// The fixture's project with its first Sprite GFX at 40 layers and one
// pixel of 7: two changes a repair makes.
std::string overLimitProject()
{
    Project project;
    fill(project);
    TempDir dir;
    const std::string path = (dir.path / "p.vedrak").string();
    EXPECT_EQ(storage::save(project, path, false).code(), 0);
    nlohmann::json document = nlohmann::json::parse(readFile(path));
    nlohmann::json& layers = document["spritesGFX"][0][1];
    while (layers.size() < 40)
        layers.push_back(nlohmann::json::array({0, 0, 1}));
    document["sprites"][2][0][5] = 7;
    document["zNumber"] = "NUMBER";  // a number 64 bits do not hold, put in below as text
    std::string text = document.dump(1);
    const std::string placeholder = "\"NUMBER\"";
    text.replace(text.find(placeholder), placeholder.size(), "99999999999999999999");
    return text;
}

std::string writePicture(const fs::path& path)
{
    png_bytes::Image image;
    image.width = 2;
    image.height = 2;
    image.colourType = 6;
    image.pixels.assign(4, {255, 255, 255, 255});
    writeFile(path, png_bytes::encode(image));
    return path.string();
}

}  // namespace

TEST(CliRepair, EveryCommandThatReadsAProjectRefusesItOrRepairsIt)
{
    const std::string text = overLimitProject();
    const std::string refusal = "pattern 2, pixel (0, 5) is 7, not 0 or 1";
    const std::vector<std::string> notes = {
        "korvane-cli: note: repaired PROJECT: " + refusal + ": made 0",
        "korvane-cli: note: repaired PROJECT: Sprite GFX 1 has 40 layers; at most 32: the 8 after them dropped",
        "korvane-cli: note: the file as it was is kept in PROJECT.before-repair",
    };
    struct Case {
        const char* name;
        std::string args;  // after the command's PROJECT
        bool writesTheProject;
    };
    TempDir dir;
    const std::string picture = writePicture(dir.path / "one.png");
    const Case cases[] = {
        {"export", quote((dir.path / "out").string()), false},
        {"render", "1 " + quote((dir.path / "r.png").string()), false},
        {"render", "--animation 1 " + quote((dir.path / "a.gif").string()), false},
        {"rom", "1 " + quote((dir.path / "r.rom").string()), false},
        {"import", quote(picture) + " --new-palette", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.args);
        const std::string project = (dir.path / "p.vedrak").string();
        writeFile(project, text);
        const auto withPath = [&](std::string line) {
            for (size_t at; (at = line.find("PROJECT")) != std::string::npos;)
                line.replace(at, 7, project);
            return line;
        };

        const CliRun refused = runCli(std::string(c.name) + " " + quote(project) + " " + c.args);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, withPath("korvane-cli: can't open file PROJECT: " + refusal
                                        + " (Korvane would have to change it to load it); --repair loads it changed,"
                                          " lists every change and keeps the file as it was\n"));
        EXPECT_EQ(readFile(project), text);
        EXPECT_FALSE(fs::exists(project + ".before-repair"));

        const CliRun repaired = runCli(std::string(c.name) + " " + quote(project) + " " + c.args + " --repair");
        EXPECT_EQ(repaired.status, 0) << repaired.err;
        std::string expected;
        for (const std::string& note : notes)
            expected += withPath(note) + "\n";
        EXPECT_EQ(repaired.err.substr(0, expected.size()), expected);
        EXPECT_EQ(readFile(project + ".before-repair"), text);
        if (c.writesTheProject) {
            Project saved;
            ASSERT_EQ(storage::read(saved, project).code(), 0);
            EXPECT_EQ(saved.spritesGFX[0].layers.size(), 32u);
            EXPECT_NE(readFile(project).find("\"zNumber\" : 99999999999999999999"), std::string::npos);
        } else {
            EXPECT_EQ(readFile(project), text);
        }
        fs::remove(project + ".before-repair");
    }
}

// A second repair keeps the first one's copy and names its own.
TEST(CliRepair, AnEarlierCopyIsNeverReplaced)
{
    TempDir dir;
    const std::string project = (dir.path / "p.vedrak").string();
    const std::string text = overLimitProject();
    writeFile(project, text);
    writeFile(project + ".before-repair", "EARLIER COPY");
    const CliRun run = runCli("export " + quote(project) + " " + quote((dir.path / "out").string()) + " --repair");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("the file as it was is kept in " + project + ".before-repair.2"), std::string::npos)
        << run.err;
    EXPECT_EQ(readFile(project + ".before-repair"), "EARLIER COPY");
    EXPECT_EQ(readFile(project + ".before-repair.2"), text);
}

// JSON that is no project: refused with the reason, with --repair too, and
// nothing is written.
TEST(CliRepair, JsonThatIsNoProjectExitsOne)
{
    TempDir dir;
    const std::string file = (dir.path / "package.json").string();
    const std::string picture = writePicture(dir.path / "one.png");
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {R"({"name": "my-app"})", "it is not a Korvane project: it has none of the lists 'palettes', 'sprites' and 'spritesGFX'"},
        {R"({"palettes": 5, "sprites": "x"})", "it is not a Korvane project: 'palettes' is a number, not a list"},
    };
    for (const Case& c : cases) {
        for (const std::string& args : {"export " + quote(file) + " " + quote((dir.path / "out").string()),
                                        "import " + quote(file) + " " + quote(picture),
                                        "import " + quote(file) + " " + quote(picture) + " --repair"}) {
            SCOPED_TRACE(args);
            writeFile(file, c.text);
            const CliRun run = runCli(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "korvane-cli: can't open file " + file + ": " + c.reason + "\n");
            EXPECT_EQ(readFile(file), c.text);
        }
    }
    EXPECT_FALSE(fs::exists(dir.path / "out"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 2);
}

TEST(CliRepair, HelpDocumentsTheRepair)
{
    const CliRun run = runCli("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--repair  (export, render, rom, import, push) loads a project"), std::string::npos);
    const std::string manual = readFile(fs::path(KORVANE_SOURCE_DIR) / "packaging/korvane-cli.1.in");
    EXPECT_NE(manual.find(".B \\-\\-repair"), std::string::npos);
}
