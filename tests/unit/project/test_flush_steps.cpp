// Durability, seen through the file replacement's flush steps: a failing
// flush of the written file (EIO) fails a save, a partial save and an
// export set, keeps the old files and leaves no temporary; a failing flush
// of the folder after the rename fails them too (the new file is in place
// but the disk may not keep its name), leaving no temporary. The order is
// checked: each file is flushed before it is renamed over its target, and
// the target's folder is flushed after the rename.
#include <cerrno>
#include <climits>
#include <functional>
#include <memory>

#include <unistd.h>

#include "project/file_replace.h"
#include "project/file_set.h"
#include "project/project_storage.h"
#include "export/asm_writer.h"
#include "export/export_files.h"
#include "export/export_formats.h"
#include "unit/project/test_project_file_support.h"

using namespace storage_test;

namespace {

std::vector<std::string> events;

std::string pathOf(int fd)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string("?");
}

int failingFlush(int)
{
    errno = EIO;
    return -1;
}

int recordFileFlush(int fd)
{
    events.push_back("flush file " + pathOf(fd));
    return ::fsync(fd);
}

int recordFolderFlush(int fd)
{
    events.push_back("flush folder " + pathOf(fd));
    return ::fsync(fd);
}

int recordRename(const char* from, const char* to)
{
    events.push_back(std::string("rename ") + from + " to " + to);
    return ::rename(from, to);
}

// Puts the steps in place for the scope, with named temporaries so that a
// flush names the file it flushes.
struct Steps {
    file_replace::testing::FlushStep file, folder;
    file_replace::testing::RenameStep rename;
    bool unnamed;
    Steps(file_replace::testing::FlushStep fileStep, file_replace::testing::FlushStep folderStep,
          file_replace::testing::RenameStep renameStep = nullptr)
        : file(file_replace::testing::setFileFlushStep(fileStep)),
          folder(file_replace::testing::setFolderFlushStep(folderStep)),
          rename(file_replace::testing::setRenameStep(renameStep)),
          unnamed(file_replace::testing::setUnnamedTemporaries(false))
    {
        events.clear();
    }
    ~Steps()
    {
        file_replace::testing::setFileFlushStep(file);
        file_replace::testing::setFolderFlushStep(folder);
        file_replace::testing::setRenameStep(rename);
        file_replace::testing::setUnnamedTemporaries(unnamed);
    }
};

// A write into `dir` whose targets already hold "OLD"; `files` are its targets' names.
struct Write {
    const char* name;
    std::vector<std::string> files;
    std::function<int(const fs::path& dir)> run;  // 0 when it reports success
    std::function<std::string()> message;         // its failure, as the user sees it
};

std::unique_ptr<Project> edited()
{
    auto project = std::make_unique<Project>();
    makeEditedProject(*project);
    return project;
}

std::vector<std::string> exportNames()
{
    std::vector<std::string> names;
    const auto project = edited();
    for (const auto& file :
         exporter::planExport(exporter::inputFrom(*project), exporter::DataSet::All, {}, "out").files)
        names.push_back(fs::path(file.path).filename().string());
    return names;
}

std::vector<Write> writes()
{
    static std::unique_ptr<Project> saved;
    static storage::Result savedResult;
    static exporter::WriteResult exported;
    return {
        {"save", {"p.vedrak"},
         [](const fs::path& dir) {
             saved = edited();
             saved->fileName = (dir / "p.vedrak").string();
             savedResult = storage::save(*saved, "", false);
             return savedResult.code();
         },
         [] { return storage::message(savedResult); }},
        {"partial save", {"p.sprgfx"},
         [](const fs::path& dir) {
             saved = edited();
             savedResult = storage::savePart(*saved, (dir / "p.sprgfx").string(), PartKind::Gfx, false);
             return savedResult.code();
         },
         [] { return storage::message(savedResult); }},
        {"export set", exportNames(),
         [](const fs::path& dir) {
             const auto project = edited();
             exported = exporter::exportData(exporter::inputFrom(*project), exporter::DataSet::All, {},
                                               dir.string());
             return exported.code;
         },
         [] { return exporter::errorMessage(exported); }},
    };
}

std::string listingOf(const std::vector<std::string>& names)
{
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const std::string& name : sorted)
        text += name + "\n";
    return text;
}

}  // namespace

TEST(FlushSteps, AFailingFileFlushKeepsTheOldFilesAndLeavesNoTemporary)
{
    for (const Write& write : writes()) {
        SCOPED_TRACE(write.name);
        TempDir dir;
        for (const std::string& name : write.files)
            writeBytes(dir / name, "OLD\n");
        int code;
        {
            const Steps steps(failingFlush, nullptr);
            code = write.run(dir.path());
        }
        EXPECT_NE(code, 0);
        EXPECT_NE(write.message().find("Input/output error"), std::string::npos) << write.message();
        for (const std::string& name : write.files)
            EXPECT_EQ(readBytes(dir / name), "OLD\n") << name;
        EXPECT_EQ(dir.listing(), listingOf(write.files)) << "no temporary and no stage";
    }
}

TEST(FlushSteps, AFailingFolderFlushIsReportedAndLeavesNoTemporary)
{
    for (const Write& write : writes()) {
        SCOPED_TRACE(write.name);
        TempDir dir;
        for (const std::string& name : write.files)
            writeBytes(dir / name, "OLD\n");
        int code;
        {
            const Steps steps(nullptr, failingFlush);
            code = write.run(dir.path());
        }
        EXPECT_NE(code, 0) << "the disk may not keep the new names: the write is reported failed";
        EXPECT_NE(write.message().find("Input/output error"), std::string::npos) << write.message();
        EXPECT_EQ(dir.listing(), listingOf(write.files)) << "no temporary and no stage";
        // Written again with working flushes, it succeeds.
        EXPECT_EQ(write.run(dir.path()), 0);
        for (const std::string& name : write.files)
            EXPECT_NE(readBytes(dir / name), "OLD\n") << name;
    }
}

// Each target's new file is flushed before its rename, and the target's
// folder after it; an export set's list is flushed, with its folder, before
// any file of the set is renamed.
TEST(FlushSteps, FlushTheFileThenRenameThenFlushTheFolder)
{
    for (const Write& write : writes()) {
        SCOPED_TRACE(write.name);
        TempDir dir;
        const std::string folder = fs::canonical(dir.path()).string();
        for (const std::string& name : write.files)
            writeBytes(dir / name, "OLD\n");
        std::vector<std::string> seen;
        {
            const Steps steps(recordFileFlush, recordFolderFlush, recordRename);
            ASSERT_EQ(write.run(dir.path()), 0);
            seen = events;
        }
        std::string trace;
        for (const std::string& event : seen)
            trace += event + "\n";
        SCOPED_TRACE(trace);
        size_t firstTargetRename = seen.size();
        for (const std::string& name : write.files) {
            const std::string target = folder + "/" + name;
            size_t renamed = seen.size();
            std::string from;
            for (size_t i = 0; i < seen.size(); ++i) {
                const std::string suffix = " to " + target;
                if (seen[i].rfind("rename ", 0) == 0 && seen[i].size() > suffix.size()
                    && seen[i].compare(seen[i].size() - suffix.size(), suffix.size(), suffix) == 0) {
                    renamed = i;
                    from = seen[i].substr(7, seen[i].size() - 7 - suffix.size());
                }
            }
            ASSERT_LT(renamed, seen.size()) << name << " is renamed into place";
            firstTargetRename = std::min(firstTargetRename, renamed);
            if (from[0] != '/')
                from = fs::absolute(from).string();
            const auto flushed = std::find(seen.begin(), seen.end(), "flush file " + fs::weakly_canonical(from).string());
            ASSERT_NE(flushed, seen.end()) << from << " is flushed";
            EXPECT_LT(size_t(flushed - seen.begin()), renamed) << "flushed before its rename";
            const auto folderFlushed = std::find(seen.begin() + long(renamed), seen.end(), "flush folder " + folder);
            EXPECT_NE(folderFlushed, seen.end()) << "the folder is flushed after the rename of " << name;
        }
        if (write.files.size() > 1) {
            const std::string stage = folder + "/" + file_set::stageName;
            const auto list = std::find(seen.begin(), seen.end(), "flush folder " + stage);
            ASSERT_NE(list, seen.end()) << "the stage holding the list is flushed";
            EXPECT_LT(size_t(list - seen.begin()), firstTargetRename) << "before any file of the set is renamed";
        }
    }
}
