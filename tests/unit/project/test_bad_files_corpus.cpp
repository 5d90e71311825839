// The fuzzer's seed files, replayed through load and loadPart with the
// fuzzer's own checks.
#include <functional>

#include "unit/project/test_project_file_support.h"
#include "project/project_storage.h"

using namespace storage_test;

namespace {

// A backup loads again and backs itself up to the same text.
void expectBackupReloads(const std::string& backup, const std::function<int(Project&, const std::string&)>& loadFile)
{
    Project again;
    makeNewProject(again);
    // ASSERT leaves only this function, so a backup that fails to load skips the comparison and
    // the replay of other seeds goes on.
    ASSERT_EQ(loadFile(again, backup), 0);
    // For "input.bak" this compares "input.bak.bak" with it byte for byte.
    EXPECT_EQ(readBytes(backup + ".bak"), readBytes(backup));
    expectSafe(again);
}

// Loads the bytes from a fresh folder into a new project; code 0 must leave a sound project and a
// backup, any other code no trace.
void replay(const std::string& bytes, const std::function<int(Project&, const std::string&)>& loadFile)
{
    TempDir dir;
    const std::string path = dir / "input";
    writeBytes(path, bytes);
    Project project;
    makeNewProject(project);
    const std::string before = stateOf(project);
    if (loadFile(project, path) == 0) {
        expectSafe(project);
        expectBackupReloads(path + ".bak", loadFile);
    } else {
        EXPECT_EQ(stateOf(project), before);
        // The exact listing also catches a backup or temporary left by a refused load.
        EXPECT_EQ(dir.listing(), "input\n");
    }
}

}  // namespace

TEST(FuzzCorpus, EverySeedLoadsSafelyOrIsRefused)
{
    const fs::path corpus = KORVANE_SOURCE_DIR "/fuzz/corpus";
    // Iterating a missing directory would throw, so stop here first.
    ASSERT_TRUE(fs::is_directory(corpus));
    size_t loaded = 0, seeds = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        ++seeds;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = readBytes(entry.path().string());
        {
            TempDir dir;
            writeBytes(dir / "input", bytes);
            Project probe;
            makeNewProject(probe);
            // Only whole-project loads count; a seed that loads just as a part adds nothing.
            loaded += storage::load(probe, dir / "input").code() == 0;
        }
        replay(bytes, [](Project& p, const std::string& path) { return storage::load(p, path).code(); });
        for (PartKind kind : {PartKind::Patterns, PartKind::Gfx})
            replay(bytes, [kind](Project& p, const std::string& path) { return storage::loadPart(p, path, kind).code(); });
    }
    // The seeds hold both kinds, so both roads are taken.
    EXPECT_GT(loaded, 0u);
    // Strictly less, so at least one seed must be refused.
    EXPECT_LT(loaded, seeds);
}
