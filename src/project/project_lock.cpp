/*
 * Takes an exclusive advisory lock on an existing regular file and ties it to the lifetime of a
 * Lock object. acquire() opens the path, polls flock without blocking until the deadline, and
 * hands the descriptor to the caller's Lock only on success. From then on the Lock owns that
 * descriptor, and closing it ends the lock.
 */
#include "project/project_lock.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace project_lock {
namespace {

using Clock = std::chrono::steady_clock;

// True when `fd` is the file `path` leads to now.
bool sameFile(int fd, const std::string& path)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

// Whole seconds are rounded down, so 2.7 gives "waited 2 s" and 0.9 gives "not waited for".
std::string waitedText(double seconds)
{
    char text[48];
    if (seconds < 1.0)
        return "not waited for";
    std::snprintf(text, sizeof text, "waited %.0f s", std::floor(seconds));
    return text;
}

}  // namespace

Lock::~Lock() { release(); }

// The source is set to -1 so that only one object closes the descriptor.
Lock::Lock(Lock&& other) noexcept : fd(other.fd) { other.fd = -1; }

Lock& Lock::operator=(Lock&& other) noexcept
{
    if (this != &other) {
        release();
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

void Lock::release()
{
    if (fd >= 0)
        ::close(fd);  // closing the last descriptor of the open file gives the flock up
    fd = -1;
}

storage::Result acquire(const std::string& path, double timeoutSeconds, Lock& lock)
{
    using storage::Action;
    // A flock belongs to the open file, so a lock still held here on the same path would block the
    // new descriptor until the timeout. It also means that a failed call leaves `lock` empty.
    lock.release();
    if (path.empty())
        return storage::failure(Action::Open, storage::Fault::NoPath, path);
    const Clock::time_point start = Clock::now();
    // A zero or negative timeout still gets one attempt, as the deadline is checked only after
    // trying.
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    for (;;) {
        // O_NONBLOCK: a named pipe is not waited on; only regular files are locked.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return storage::systemFailure(Action::Open, path, errno);
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            // Saved first because close() may overwrite errno.
            const int error = errno;
            ::close(fd);
            return storage::systemFailure(Action::Open, path, error);
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(fd);
            return storage::failure(Action::Open, storage::Fault::NotRegularFile, path,
                                    storage::fileTypeName(info.st_mode));
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        // If the path was replaced between open and flock, the lock is on the old file and guards
        // nothing, so the loop opens the path again.
        if (locked == 0 && sameFile(fd, path)) {
            lock.fd = fd;
            return {};
        }
        const int error = errno;
        ::close(fd);
        if (locked != 0 && error != EWOULDBLOCK)
            return storage::systemFailure(Action::Open, path, error);
        // Held by another program, or replaced while this one waited: again.
        if (Clock::now() >= deadline) {
            const double waited = std::chrono::duration<double>(Clock::now() - start).count();
            return storage::failure(Action::Open, storage::Fault::Locked, path, waitedText(waited));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace project_lock
