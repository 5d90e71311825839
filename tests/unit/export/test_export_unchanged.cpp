// Exports that make can follow: a file that already holds what an export
// would write keeps its inode and time; only the files that change are
// written, and a forced export writes them all.
#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

#include "export/export_formats.h"
#include "project/file_set.h"
#include "unit/export/export_fixture.h"

using namespace export_fixture;
namespace fs = std::filesystem;
using exporter::Format;

namespace {

struct Stamp {
    ino_t inode = 0;
    long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};

// Every file of `dir` by name, with its inode and modification time.
std::map<std::string, Stamp> stamps(const fs::path& dir)
{
    std::map<std::string, Stamp> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        struct stat info;
        if (::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            found[entry.path().filename().string()] = {info.st_ino, long(info.st_mtim.tv_sec),
                                                       long(info.st_mtim.tv_nsec)};
    }
    return found;
}

// Sets every file's time far into the past, so a rewrite shows even within
// the clock's resolution.
void backdate(const fs::path& dir)
{
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
            fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
}

exporter::WriteResult exportTo(const Project& project, const fs::path& dir, Format format,
                                 exporter::Rewrite rewrite = exporter::Rewrite::Changed)
{
    const exporter::ExportPlan plan = exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All,
                                                           exporter::ExportOptions{format, ""}, dir.string());
    EXPECT_EQ(plan.refusal.code, 0) << plan.refusal.reason;
    return exporter::writeFiles(plan.files, plan.ownNames, rewrite);
}

std::set<std::string> changedBetween(const std::map<std::string, Stamp>& before,
                                     const std::map<std::string, Stamp>& after)
{
    std::set<std::string> changed;
    for (const auto& [name, stamp] : after)
        if (!before.count(name) || !(before.at(name) == stamp))
            changed.insert(name);
    return changed;
}

class UnchangedFiles : public ::testing::TestWithParam<Format> {};

TEST_P(UnchangedFiles, RewritesOnlyTheFilesThatChange)
{
    const std::string extension = exporter::formatInfo(GetParam()).extension;
    // The file of the Sprite GFX data: the C source beside the header.
    const std::string gfxFile = GetParam() == Format::C ? "sprite_gfx.c" : "sprite_gfx." + extension;
    Project project;
    fill(project);
    TempDir dir;
    ASSERT_EQ(exportTo(project, dir.path, GetParam()).code, 0);
    backdate(dir.path);
    const std::map<std::string, Stamp> first = stamps(dir.path);

    const exporter::WriteResult again = exportTo(project, dir.path, GetParam());
    ASSERT_EQ(again.code, 0) << again.reason;
    EXPECT_EQ(stamps(dir.path), first);
    EXPECT_EQ(again.unchanged.size(), first.size());
    EXPECT_FALSE(fs::exists(dir.path / file_set::stageName));

    project.spritesGFX[1].layers[0].x = 3;
    ASSERT_EQ(exportTo(project, dir.path, GetParam()).code, 0);
    const std::map<std::string, Stamp> second = stamps(dir.path);
    EXPECT_EQ(changedBetween(first, second), std::set<std::string>{gfxFile});

    backdate(dir.path);
    const std::map<std::string, Stamp> third = stamps(dir.path);
    const exporter::WriteResult forced = exportTo(project, dir.path, GetParam(), exporter::Rewrite::All);
    ASSERT_EQ(forced.code, 0) << forced.reason;
    EXPECT_TRUE(forced.unchanged.empty());
    std::set<std::string> all;
    for (const auto& [name, stamp] : third)
        all.insert(name);
    EXPECT_EQ(changedBetween(third, stamps(dir.path)), all);
}

INSTANTIATE_TEST_SUITE_P(Formats, UnchangedFiles, ::testing::Values(Format::Asm, Format::Sdasz80, Format::C, Format::Bin),
                         [](const auto& info) { return std::string(exporter::formatName(info.param)); });

// A file of other contents, of the same size, or reached through a link;
// and a folder holding a set a killed export left unfinished.
TEST(ExportUnchanged, ComparesTheWholeContentsAndTheFolderState)
{
    Project project;
    fill(project);
    TempDir dir;
    ASSERT_EQ(exportTo(project, dir.path, Format::Asm).code, 0);

    std::string same = readFile(dir.path / "palettes.asm");
    same.back() = ' ';
    writeFile(dir.path / "palettes.asm", same);
    TempDir elsewhere;
    fs::rename(dir.path / "sprite_gfx.asm", elsewhere.path / "game_gfx.asm");
    fs::create_symlink(elsewhere.path / "game_gfx.asm", dir.path / "sprite_gfx.asm");
    backdate(dir.path);
    backdate(elsewhere.path);
    const std::map<std::string, Stamp> before = stamps(dir.path);
    const std::map<std::string, Stamp> targetBefore = stamps(elsewhere.path);

    const exporter::WriteResult result = exportTo(project, dir.path, Format::Asm);
    ASSERT_EQ(result.code, 0) << result.reason;
    EXPECT_EQ(changedBetween(before, stamps(dir.path)), std::set<std::string>{"palettes.asm"});
    EXPECT_EQ(stamps(elsewhere.path), targetBefore);
    EXPECT_TRUE(result.throughLinks.empty());
    EXPECT_TRUE(fs::is_symlink(dir.path / "sprite_gfx.asm"));

    // An unfinished set: nothing in the folder counts as written already.
    fs::create_directory(dir.path / file_set::stageName);
    backdate(dir.path);
    const std::map<std::string, Stamp> staged = stamps(dir.path);
    const exporter::WriteResult finishing = exportTo(project, dir.path, Format::Asm);
    ASSERT_EQ(finishing.code, 0) << finishing.reason;
    EXPECT_TRUE(finishing.finishedEarlierSet);
    EXPECT_TRUE(finishing.unchanged.empty());
    EXPECT_EQ(changedBetween(staged, stamps(dir.path)).size(), staged.size());
    EXPECT_FALSE(fs::exists(dir.path / file_set::stageName));
}

// Something that is not a regular file is never read as the old contents.
TEST(ExportUnchanged, NeverReadsAPipe)
{
    Project project;
    fill(project);
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path / "palettes.asm").c_str(), 0600), 0);
    const exporter::WriteResult result = exportTo(project, dir.path, Format::Asm);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.file, (dir.path / "palettes.asm").string());
}

}  // namespace
