// A file written from contents given piece by piece (an animated GIF that is
// never held whole): every piece lands in order, a stop keeps the old file
// and leaves no temporary, a file holding the contents already is left alone.
#include <csignal>
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/export_files.h"
#include "project/file_replace.h"
#include "unit/project/test_project_file_support.h"

using namespace storage_test;

namespace {

struct NamedTemporaries {
    bool previous;
    explicit NamedTemporaries(bool named) : previous(file_replace::testing::setUnnamedTemporaries(!named)) {}
    ~NamedTemporaries() { file_replace::testing::setUnnamedTemporaries(previous); }
};

// Pieces of every size around the writer's own buffer, each of its own bytes.
const std::vector<size_t> pieceSizes = {0, 1, 255, 70000, 3, 65536, 65535, 200000, 17, 0, 131072, 9};

std::string piece(size_t index, size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + index * 31) & 0xFF);
    return bytes;
}

std::string wholeContents()
{
    std::string whole;
    for (size_t i = 0; i < pieceSizes.size(); ++i)
        whole += piece(i, pieceSizes[i]);
    return whole;
}

// Gives the pieces in order; stops by itself before piece `stopAt`.
file_replace::Producer producer(size_t stopAt = SIZE_MAX, int* puts = nullptr)
{
    return [stopAt, puts](const file_replace::Sink& put) {
        for (size_t i = 0; i < pieceSizes.size(); ++i) {
            if (i == stopAt)
                return false;
            if (puts)
                ++*puts;
            if (!put(piece(i, pieceSizes[i])))
                return false;
        }
        return true;
    };
}

// A file size limit makes writes fail as a full disk would, while it lives.
struct FileSizeLimit {
    rlimit saved{};
    void (*handler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    }
};

ino_t inodeOf(const std::string& path)
{
    struct stat info{};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

}  // namespace

TEST(StreamedWrite, EveryPieceLandsInOrder)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
        const NamedTemporaries mode(named);
        TempDir dir;
        for (const bool existing : {false, true}) {
            if (existing)
                writeBytes(dir / "out.gif", "OLD");
            const file_replace::Outcome outcome = file_replace::replaceStreamed(dir / "out.gif", producer());
            ASSERT_TRUE(outcome.result.ok()) << storage::oneLine(outcome.result);
            EXPECT_TRUE(readBytes(dir / "out.gif") == wholeContents());
            EXPECT_EQ(dir.listing(), "out.gif\n");
        }
    }
}

// The producer stops by itself, or a piece cannot be written (the disk is
// full): the old file stays as it was, no temporary is left, and the reason
// is given; a producer that sees a failed piece stops there.
TEST(StreamedWrite, AStopKeepsTheOldFileAndLeavesNoTemporary)
{
    struct Case {
        const char* name;
        size_t stopAt;
        rlim_t sizeLimit;  // 0: none
        storage::Fault fault;
        const char* reason;
        int puts;  // pieces the producer gave before it stopped
    };
    const Case cases[] = {
        {"the producer stops before any piece", 0, 0, storage::Fault::Interrupted, "its contents could not be made", 0},
        {"the producer stops half way", 6, 0, storage::Fault::Interrupted, "its contents could not be made", 6},
        {"the disk fills up", SIZE_MAX, 4096, storage::Fault::DiskFull, "there is no room left to write it", 4},
    };
    for (const bool named : {false, true}) {
        const NamedTemporaries mode(named);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (named ? ", named temporaries" : ", unnamed temporaries"));
            TempDir dir;
            writeBytes(dir / "out.gif", "OLD");
            int puts = 0;
            storage::Result result;
            {
                std::optional<FileSizeLimit> limit;
                if (c.sizeLimit)
                    limit.emplace(c.sizeLimit);
                file_replace::Options options;
                options.action = storage::Action::Write;
                result = file_replace::replaceStreamed(dir / "out.gif", producer(c.stopAt, &puts), options).result;
            }
            EXPECT_EQ(result.fault, c.fault) << storage::oneLine(result);
            EXPECT_EQ(storage::reason(result).rfind(c.reason, 0), 0u) << storage::reason(result);
            EXPECT_EQ(result.path, dir / "out.gif");
            EXPECT_EQ(result.action, storage::Action::Write);
            EXPECT_EQ(puts, c.puts);
            EXPECT_EQ(readBytes(dir / "out.gif"), "OLD");
            EXPECT_EQ(dir.listing(), "out.gif\n");
        }
    }
}

// A file that holds exactly the contents is left as it is (its inode and
// time stay) unless every file is to be rewritten; one that differs anywhere,
// or is a prefix of them or longer, is replaced. The comparison stops at
// the first piece that differs.
TEST(StreamedWrite, AFileHoldingTheContentsAlreadyIsLeftAlone)
{
    const std::string whole = wholeContents();
    std::string lastByteDiffers = whole;
    lastByteDiffers.back() ^= 1;
    struct Case {
        const char* name;
        std::string existing;
        exporter::Rewrite rewrite;
        bool unchanged;
        int maxPuts;
    };
    const int count = int(pieceSizes.size());
    const Case cases[] = {
        {"the same contents", whole, exporter::Rewrite::Changed, true, count},
        {"the same contents, all rewritten", whole, exporter::Rewrite::All, false, count},
        {"the first byte differs", "x" + whole.substr(1), exporter::Rewrite::Changed, false, 2 + count},
        {"the last byte differs", lastByteDiffers, exporter::Rewrite::Changed, false, 2 * count},
        {"a prefix of the contents", whole.substr(0, 300000), exporter::Rewrite::Changed, false, 2 * count},
        {"the contents and more", whole + "more", exporter::Rewrite::Changed, false, 2 * count},
        {"an empty file", "", exporter::Rewrite::Changed, false, 2 * count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir / "out.gif", c.existing);
        const ino_t before = inodeOf(dir / "out.gif");
        int puts = 0;
        const exporter::WriteResult result = exporter::writeFileStreamed(dir / "out.gif", producer(SIZE_MAX, &puts), c.rewrite);
        ASSERT_EQ(result.code, 0) << exporter::errorLine(result);
        EXPECT_EQ(result.unchanged, c.unchanged ? std::vector<std::string>{dir / "out.gif"} : std::vector<std::string>{});
        EXPECT_EQ(inodeOf(dir / "out.gif") == before, c.unchanged);
        EXPECT_TRUE(readBytes(dir / "out.gif") == whole);
        EXPECT_LE(puts, c.maxPuts);
        EXPECT_EQ(dir.listing(), "out.gif\n");
    }
}

// What is not a regular file is refused before anything is written; the
// comparison never waits on a named pipe.
TEST(StreamedWrite, WhatIsNotARegularFileIsRefused)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.gif").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir / "folder.gif").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("nowhere", (dir / "dangling.gif").c_str()), 0);
    const std::pair<const char*, storage::Fault> cases[] = {
        {"pipe.gif", storage::Fault::NotRegularFile},
        {"folder.gif", storage::Fault::NotRegularFile},
        {"dangling.gif", storage::Fault::DanglingLink},
        {"no/such/folder.gif", storage::Fault::MissingFolder},
    };
    for (const auto& [name, fault] : cases) {
        SCOPED_TRACE(name);
        int puts = 0;
        const exporter::WriteResult result = exporter::writeFileStreamed(dir / name, producer(SIZE_MAX, &puts));
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.fault.fault, fault) << exporter::errorLine(result);
    }
    EXPECT_EQ(dir.listing(), "dangling.gif\nfolder.gif\npipe.gif\n");
}
