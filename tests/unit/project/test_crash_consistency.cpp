// Saves and exports killed at random moments (SIGKILL to a child process
// that writes over and over): the target is always whole, old or new; the
// temporaries a kill leaves are gone after the next write (an unnamed one has
// a name only between being named and the rename, so a kill rarely leaves
// one); an export set is always one export's, or marked as unfinished and
// completed by the next.
// KORVANE_CRASH_KILLS sets the number of kills per case (default 24).
#include <csignal>
#include <cstdio>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "project/file_replace.h"
#include "project/file_set.h"
#include "export/asm_writer.h"
#include "export/export_formats.h"
#include "unit/export/export_fixture.h"
#include "unit/project/test_project_file_support.h"
#include "project/project_storage.h"

using namespace storage_test;

namespace {

int killCount()
{
    const char* text = std::getenv("KORVANE_CRASH_KILLS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 24;
}

int temporariesIn(const fs::path& folder)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += file_replace::isTemporaryName(entry.path().filename().string()) ? 1 : 0;
    return count;
}

// Runs `work` over and over in a child process and kills it after a random
// time of up to `maxMicroseconds`.
template <typename Work>
void killMidWork(std::mt19937& random, int maxMicroseconds, Work work)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;)
            work();
    }
    ::usleep(useconds_t(random() % unsigned(maxMicroseconds)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
}

struct NamedTemporaries {
    bool previous;
    explicit NamedTemporaries(bool named) : previous(file_replace::testing::setUnnamedTemporaries(!named)) {}
    ~NamedTemporaries() { file_replace::testing::setUnnamedTemporaries(previous); }
};

// A project of about 2 MB: the edited one with a long note of `fill`.
void makeLargeProject(Project& project, char fill)
{
    makeEditedProject(project);
    (*project.jsonMirror)["zLarge"] = std::string(2u * 1024 * 1024, fill);
}

}  // namespace

TEST(CrashConsistency, KilledSavesLeaveAWholeFileAndTheNextSaveRemovesTheirTemporaries)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
        const NamedTemporaries mode(named);
        TempDir dir;
        const std::string path = dir / "big.vedrak";
        Project first, second;
        makeLargeProject(first, 'a');
        makeLargeProject(second, 'b');
        ASSERT_EQ(storage::save(second, path, false).code(), 0);
        const std::string secondText = readBytes(path);
        ASSERT_EQ(storage::save(first, path, false).code(), 0);
        const std::string firstText = readBytes(path);

        std::mt19937 random(12345);
        int orphans = 0, leftAfterNextWrite = 0;
        const int kills = killCount();
        for (int k = 0; k < kills; ++k) {
            killMidWork(random, 20000, [&] {
                storage::save(first, path, false).code();
                storage::save(second, path, false).code();
            });
            const std::string text = readBytes(path);
            EXPECT_TRUE(text == firstText || text == secondText) << "kill " << k << " left " << text.size() << " bytes";
            orphans += temporariesIn(dir.path());
            // The next write of the same file removes what this kill left.
            ASSERT_EQ(storage::save(first, path, false).code(), 0);
            leftAfterNextWrite += temporariesIn(dir.path());
        }
        std::printf("[ figures  ] %s: %d kills mid-save, %d temporaries left by them, %d after the next save\n",
                    named ? "named temporaries" : "unnamed temporaries", kills, orphans, leftAfterNextWrite);
        EXPECT_EQ(leftAfterNextWrite, 0);
        EXPECT_EQ(dir.listing(), "big.vedrak\n");
    }
}

namespace {

// The second export differs from the first in every file of every format:
// the title, a colour, a pattern's pixel and line colour, a layer and a tick.
void makeSecondExport(Project& project)
{
    export_fixture::fill(project, "Set B");
    project.palettes[1].entries[0] = packPaletteEntry(7, 7, 7);
    project.patterns[1].setPixel(3, 3, 1);
    project.patterns[1].lineColour[3] = 11;
    project.spritesGFX[0].layers[0].x = 4;
    project.animations[0].frames[0].ticks = 9;
}

// Which export the folder's files are: 'A', 'B', or '?' for a mix.
char whichExport(const std::vector<exporter::OutputFile>& a, const std::vector<exporter::OutputFile>& b)
{
    bool allA = true, allB = true;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string bytes = export_fixture::readFile(a[i].path);
        allA = allA && bytes == a[i].text;
        allB = allB && bytes == b[i].text;
    }
    return allA ? 'A' : allB ? 'B' : '?';
}

}  // namespace

TEST(CrashConsistency, KilledExportsLeaveOneExportsSetOrAMarkedOne)
{
    Project first, second;
    export_fixture::fill(first, "Set A");
    makeSecondExport(second);
    const auto firstInput = exporter::inputFrom(first), secondInput = exporter::inputFrom(second);
    for (const exporter::FormatInfo& format : exporter::formats) {
        SCOPED_TRACE(format.name);
        export_fixture::TempDir dir;
        const exporter::ExportOptions options{format.format, ""};
        const auto exportOf = [&](const exporter::ExportInput& input) {
            return exporter::exportData(input, exporter::DataSet::All, options, dir.str());
        };
        const auto a = exporter::planExport(firstInput, exporter::DataSet::All, options, dir.str()).files;
        const auto b = exporter::planExport(secondInput, exporter::DataSet::All, options, dir.str()).files;
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NE(a[i].text, b[i].text) << a[i].path << " must tell the exports apart";
        ASSERT_EQ(exportOf(firstInput).code, 0);

        std::mt19937 random(54321);
        int marked = 0, unmarkedMixed = 0, orphans = 0;
        const int kills = killCount();
        for (int k = 0; k < kills; ++k) {
            killMidWork(random, 30000, [&] {
                exportOf(firstInput);
                exportOf(secondInput);
            });
            orphans += temporariesIn(dir.path);
            if (fs::exists(dir.path / file_set::stageName)) {
                ++marked;
                EXPECT_TRUE(file_set::finishUnfinished(
                    dir.str(), exporter::planExport({}, exporter::DataSet::All, options, dir.str()).ownNames));
            } else if (whichExport(a, b) == '?') {
                ++unmarkedMixed;
            }
            EXPECT_NE(whichExport(a, b), '?') << "kill " << k;
            EXPECT_FALSE(fs::exists(dir.path / file_set::stageName));
        }
        ASSERT_EQ(exportOf(secondInput).code, 0);
        std::printf("[ figures  ] %s: %d kills mid-export, %d sets marked unfinished and completed, %d mixed sets "
                    "unmarked, %d temporaries beside the files\n",
                    format.name, kills, marked, unmarkedMixed, orphans);
        EXPECT_EQ(unmarkedMixed, 0);
        EXPECT_EQ(orphans, 0) << "files are staged inside the stage folder";
        EXPECT_EQ(whichExport(a, b), 'B');
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(dir.path)) {
            ++files;
            EXPECT_FALSE(file_replace::isTemporaryName(entry.path().filename().string()));
        }
        EXPECT_EQ(files, a.size());
    }
}
