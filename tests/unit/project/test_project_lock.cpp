// The project lock (project_lock.h): one holder at a time across processes,
// a second one waits up to its time-out or is refused with the reason, the
// lock follows the file a save's rename puts under the name, and the lock
// keeps an import's read-modify-write whole when two processes race.
#include <chrono>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "project/file_replace.h"
#include "project/project_lock.h"
#include "unit/project/test_project_file_support.h"

using namespace storage_test;

namespace {

// Runs `body` in a child process and returns its exit status.
template <typename Body>
pid_t inChild(Body body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    return child;
}

int exitStatus(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(ProjectLock, ASecondHolderIsRefusedWithTheReasonAfterItsTimeOut)
{
    TempDir dir;
    const std::string path = dir / "p.vedrak";
    writeBytes(path, "{}\n");
    project_lock::Lock first;
    ASSERT_TRUE(project_lock::acquire(path, 0, first).ok());
    ASSERT_TRUE(first.held());

    // Another process: refused at once without a wait, after the wait with one.
    const pid_t quick = inChild([&] {
        project_lock::Lock second;
        const storage::Result result = project_lock::acquire(path, 0, second);
        return result.fault == storage::Fault::Locked && !second.held() ? 0 : 1;
    });
    EXPECT_EQ(exitStatus(quick), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t patient = inChild([&] {
        project_lock::Lock second;
        const storage::Result result = project_lock::acquire(path, 1.0, second);
        const bool said = storage::message(result)
            == "Can't open file: " + path
                + "\nAnother program is changing it (it holds the file's lock, waited 1 s); try again when it is done.";
        return result.fault == storage::Fault::Locked && said ? 0 : 1;
    });
    EXPECT_EQ(exitStatus(patient), 0);
    EXPECT_GE(secondsSince(start), 1.0);

    // Given up, it is free for the next.
    first.release();
    const pid_t after = inChild([&] {
        project_lock::Lock second;
        return project_lock::acquire(path, 0, second).ok() ? 0 : 1;
    });
    EXPECT_EQ(exitStatus(after), 0);
}

TEST(ProjectLock, AWaitingHolderGetsItWhenTheFirstLetsGo)
{
    TempDir dir;
    const std::string path = dir / "p.vedrak";
    writeBytes(path, "{}\n");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = inChild([&] {
        project_lock::Lock lock;
        if (!project_lock::acquire(path, 0, lock).ok())
            return 1;
        (void)!::write(ready[1], "x", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return 0;
    });
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    project_lock::Lock lock;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(project_lock::acquire(path, 30, lock).ok());
    EXPECT_GE(secondsSince(start), 0.2) << "it waited for the holder";
    EXPECT_EQ(exitStatus(holder), 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A save renames a new file over the name while a writer waits on the old
// one: the waiting writer ends up holding the file the name leads to.
TEST(ProjectLock, TheLockFollowsTheFileASaveRenamedIntoPlace)
{
    TempDir dir;
    const std::string path = dir / "p.vedrak";
    writeBytes(path, "OLD\n");
    project_lock::Lock first;
    ASSERT_TRUE(project_lock::acquire(path, 0, first).ok());
    const pid_t waiting = inChild([&] {
        project_lock::Lock second;
        if (!project_lock::acquire(path, 30, second).ok())
            return 1;
        return readBytes(path) == "NEW\n" ? 0 : 2;  // read under the lock: the saved text
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(file_replace::replace(path, "NEW\n").result.ok());
    first.release();
    EXPECT_EQ(exitStatus(waiting), 0);
}

// Two processes each add a line to one file 100 times under the lock, as an
// import adds a Sprite GFX: no addition is lost.
TEST(ProjectLock, ReadModifyWritesUnderTheLockLoseNothing)
{
    TempDir dir;
    const std::string path = dir / "p.vedrak";
    writeBytes(path, "");
    auto adder = [&](char mark) {
        return inChild([&, mark] {
            for (int i = 0; i < 100; ++i) {
                project_lock::Lock lock;
                if (!project_lock::acquire(path, 30, lock).ok())
                    return 1;
                std::string text = readBytes(path);
                text += std::string(1, mark) + std::to_string(i) + "\n";
                file_replace::Options quick;
                quick.flushToDisk = false;
                if (!file_replace::replace(path, text, quick).result.ok())
                    return 2;
            }
            return 0;
        });
    };
    const pid_t a = adder('a'), b = adder('b');
    EXPECT_EQ(exitStatus(a), 0);
    EXPECT_EQ(exitStatus(b), 0);
    const std::string text = readBytes(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 200) << "every addition of both is kept";
}

TEST(ProjectLock, FilesThatCannotBeLockedSayWhy)
{
    TempDir dir;
    project_lock::Lock lock;
    EXPECT_EQ(project_lock::acquire(dir / "missing.vedrak", 1, lock).fault, storage::Fault::Missing);
    EXPECT_EQ(project_lock::acquire("", 1, lock).fault, storage::Fault::NoPath);
    fs::create_directory(dir / "folder.vedrak");
    EXPECT_EQ(project_lock::acquire(dir / "folder.vedrak", 1, lock).fault, storage::Fault::NotRegularFile);
    EXPECT_FALSE(lock.held());
}
