// Stages planted in an export folder (an unpacked archive, another user):
// their list of moves is carried out only when every move goes from inside
// the stage onto one of the export's own names in the folder itself; moves
// onto other files, out of the folder or through links discard the list
// whole, with a message, and no file outside the set is ever replaced.
#include <functional>

#include "project/file_replace.h"
#include "project/file_set.h"
#include "export/asm_writer.h"
#include "export/export_files.h"
#include "export/export_formats.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/project/test_project_file_support.h"

using namespace storage_test;

namespace {

constexpr const char* planted = "PLANTED\n";

struct PlantedMove {
    std::string staged;  // absolute
    std::string target;  // absolute
};

// A stage in `out` with its list of `moves`, each staged file holding "PLANTED".
void plantStage(const fs::path& out, const std::vector<PlantedMove>& moves)
{
    fs::create_directories(out / file_set::stageName);
    std::string list = "korvane export set 1\n";
    for (const PlantedMove& move : moves) {
        writeBytes(move.staged, planted);
        list += move.staged;
        list.push_back('\0');
        list += move.target;
        list.push_back('\0');
    }
    writeBytes((out / file_set::stageName / "manifest").string(), list);
}

std::string stagedName(const std::string& name) { return "." + name + ".korvane-tmp-1-abcdefgh"; }

struct Planted {
    const char* name;
    // Makes what the case needs beside `out` (under `root`) and returns the list.
    std::function<std::vector<PlantedMove>(const std::string& root)> plant;
    bool carriedOut;
};

}  // namespace

TEST(ExportStage, OnlyMovesOntoTheSetsOwnNamesAreCarriedOut)
{
    // root/out is the export folder; root/elsewhere holds files no export writes.
    auto inStage = [](const std::string& root, const std::string& name) {
        return root + "/out/" + file_set::stageName + "/" + stagedName(name);
    };
    const Planted cases[] = {
        {"onto another file of the folder",
         [&](const std::string& root) {
             return std::vector<PlantedMove>{{inStage(root, "Makefile"), root + "/out/Makefile"}};
         },
         false},
        {"onto another file, named as one of the set's",
         [&](const std::string& root) {
             return std::vector<PlantedMove>{{inStage(root, "palettes.asm"), root + "/out/Makefile"}};
         },
         false},
        {"out of the folder",
         [&](const std::string& root) {
             return std::vector<PlantedMove>{{inStage(root, "Makefile"), root + "/elsewhere/Makefile"}};
         },
         false},
        {"out of the folder under an own name",
         [&](const std::string& root) {
             writeBytes(root + "/elsewhere/palettes.asm", "VICTIM\n");
             return std::vector<PlantedMove>{{inStage(root, "palettes.asm"), root + "/elsewhere/palettes.asm"}};
         },
         false},
        {"up and back through ..",
         [&](const std::string& root) {
             return std::vector<PlantedMove>{{inStage(root, "palettes.asm"), root + "/out/../out/palettes.asm"}};
         },
         false},
        {"from outside the stage",
         [&](const std::string& root) {
             return std::vector<PlantedMove>{{root + "/elsewhere/" + stagedName("palettes.asm"),
                                              root + "/out/palettes.asm"}};
         },
         false},
        {"through a link in the folder to a file elsewhere",
         [&](const std::string& root) {
             writeBytes(root + "/elsewhere/game.asm", "VICTIM\n");
             fs::remove(root + "/out/palettes.asm");
             fs::create_symlink("../elsewhere/game.asm", root + "/out/palettes.asm");
             return std::vector<PlantedMove>{{root + "/elsewhere/" + stagedName("game.asm"),
                                              root + "/elsewhere/game.asm"}};
         },
         false},
        {"onto an own name that is a link",
         [&](const std::string& root) {
             writeBytes(root + "/elsewhere/game.asm", "VICTIM\n");
             fs::remove(root + "/out/palettes.asm");
             fs::create_symlink("../elsewhere/game.asm", root + "/out/palettes.asm");
             return std::vector<PlantedMove>{{inStage(root, "palettes.asm"), root + "/out/palettes.asm"}};
         },
         true},  // accepted as a list, but a link is never replaced by a staged file
        {"through a linked folder",
         [&](const std::string& root) {
             fs::create_directory_symlink("../elsewhere", root + "/out/sub");
             writeBytes(root + "/elsewhere/palettes.asm", "VICTIM\n");
             return std::vector<PlantedMove>{{inStage(root, "palettes.asm"), root + "/out/sub/palettes.asm"}};
         },
         false},
        {"own names and one other file",
         [&](const std::string& root) {
             return std::vector<PlantedMove>{{inStage(root, "palettes.asm"), root + "/out/palettes.asm"},
                                             {inStage(root, "Makefile"), root + "/out/Makefile"}};
         },
         false},
        {"onto the set's own names",
         [&](const std::string& root) {
             return std::vector<PlantedMove>{{inStage(root, "palettes.asm"), root + "/out/palettes.asm"},
                                             {inStage(root, "sprite_anims.asm"), root + "/out/sprite_anims.asm"}};
         },
         true},
    };
    Project project;
    makeEditedProject(project);
    const exporter::ExportInput input = exporter::inputFrom(project);
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string root = fs::canonical(dir.path()).string();
        fs::create_directory(root + "/out");
        fs::create_directory(root + "/elsewhere");
        for (const char* name : {"Makefile", "palettes.asm", "sprite_anims.asm"})
            writeBytes(root + "/out/" + name, "OLD\n");
        writeBytes(root + "/elsewhere/Makefile", "VICTIM\n");
        plantStage(root + "/out", c.plant(root));

        // An export of the Sprite GFX alone finishes the folder's stage first.
        const exporter::WriteResult result =
            exporter::exportData(input, exporter::DataSet::Gfx, {}, root + "/out");
        EXPECT_EQ(result.code, 0) << exporter::errorMessage(result);
        EXPECT_TRUE(result.finishedEarlierSet);
        EXPECT_FALSE(fs::exists(root + "/out/" + file_set::stageName));
        EXPECT_EQ(readBytes(root + "/out/Makefile"), "OLD\n");
        // Files planted elsewhere under temporary names are not the folder's to remove.
        for (const auto& entry : fs::directory_iterator(root + "/elsewhere")) {
            if (!file_replace::isTemporaryName(entry.path().filename().string())) {
                EXPECT_EQ(readBytes(entry.path().string()), "VICTIM\n") << entry.path();
            }
        }
        const bool viaLink = fs::is_symlink(root + "/out/palettes.asm");
        if (c.carriedOut) {
            EXPECT_EQ(result.discardedStage, "");
            EXPECT_EQ(readBytes(root + "/out/palettes.asm"), viaLink ? "VICTIM\n" : planted);
            EXPECT_EQ(readBytes(root + "/out/sprite_anims.asm"),
                      std::string(c.name) == "onto the set's own names" ? planted : "OLD\n");
        } else {
            EXPECT_NE(result.discardedStage.find("without moving any file"), std::string::npos)
                << result.discardedStage;
            EXPECT_EQ(readBytes(root + "/out/palettes.asm"), viaLink ? "VICTIM\n" : "OLD\n");
            EXPECT_EQ(readBytes(root + "/out/sprite_anims.asm"), "OLD\n");
        }
        EXPECT_NE(readBytes(root + "/out/sprite_gfx.asm"), planted);
    }
}

// The names a stage may move onto are every file an export in that format
// and prefix writes, whatever data set is exported now.
TEST(ExportStage, OwnNamesAreEveryFileOfTheFormat)
{
    Project project;
    makeEditedProject(project);
    const exporter::ExportInput input = exporter::inputFrom(project);
    for (const exporter::FormatInfo& format : exporter::formats) {
        for (const std::string prefix : {"", "hero_"}) {
            SCOPED_TRACE(std::string(format.name) + " prefix " + prefix);
            const exporter::ExportOptions options{format.format, prefix};
            const auto all = exporter::planExport(input, exporter::DataSet::All, options, "out");
            std::vector<std::string> names;
            for (const auto& file : all.files)
                names.push_back(fs::path(file.path).filename().string());
            EXPECT_EQ(all.ownNames, names);
            EXPECT_EQ(exporter::planExport(input, exporter::DataSet::Palettes, options, "out").ownNames, names);
        }
    }
}

// A file written alone (a render, a ROM) leaves a stage in its folder as it is.
TEST(ExportStage, AFileThatIsNotAnExportLeavesTheStageAlone)
{
    TempDir dir;
    const std::string root = fs::canonical(dir.path()).string();
    writeBytes(root + "/palettes.asm", "OLD\n");
    plantStage(root, {{root + "/" + file_set::stageName + "/" + stagedName("palettes.asm"), root + "/palettes.asm"}});
    const exporter::WriteResult result = exporter::writeFiles({{root + "/picture.png", "PNG"}});
    EXPECT_EQ(result.code, 0);
    EXPECT_FALSE(result.finishedEarlierSet);
    EXPECT_TRUE(fs::exists(root + "/" + file_set::stageName + "/manifest"));
    EXPECT_EQ(readBytes(root + "/palettes.asm"), "OLD\n");
}

// The command line says why it removed a stage.
TEST(ExportStage, TheCommandLineSaysWhyAStageWasRemoved)
{
    TempDir dir;
    const std::string root = fs::canonical(dir.path()).string();
    fs::create_directory(root + "/gfx");
    writeBytes(root + "/gfx/Makefile", "all:\n");
    plantStage(root + "/gfx", {{root + "/gfx/" + file_set::stageName + "/" + stagedName("Makefile"),
                                root + "/gfx/Makefile"}});
    const CliRun exported = runCli("export " + quote(dataPath("edited_project.vedrak")) + " " + quote(root + "/gfx"));
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(readBytes(root + "/gfx/Makefile"), "all:\n");
    EXPECT_NE(exported.out.find("korvane-cli: removed the " + std::string(file_set::stageName) + " in " + root
                                + "/gfx without moving any file: its list moves a file onto " + root
                                + "/gfx/Makefile, which is not one of this export's files\n"),
              std::string::npos)
        << exported.out;
}
