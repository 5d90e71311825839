// One writer at a time: an advisory lock (flock) on a project file, held
// for a whole read-modify-write (a command that reads the project, changes
// it and saves it). A second writer waits for it up to a time-out, or is
// refused with the reason. Programs that do not take the lock are not
// stopped by it.
//
// A save replaces the file by a rename, so the name may lead to a new file
// while a waiting writer holds the old one open: the lock counts only once
// it is held on the file the name leads to after it was taken.
//
// `korvane-cli import` holds it from its read to its save; the editor's
// saves of the project take it too.
#pragma once

#include <string>

#include "project/storage_result.h"

namespace project_lock {

class Lock {
public:
    Lock() = default;
    ~Lock();
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool held() const { return fd >= 0; }
    // Gives the lock up (the destructor does too).
    void release();

private:
    friend storage::Result acquire(const std::string& path, double timeoutSeconds, Lock& lock);
    int fd = -1;
};

// Takes the lock on the file at `path`, waiting up to `timeoutSeconds` (0:
// not at all) while another program holds it. A file that cannot be opened
// is refused as a read would refuse it; one still locked after the wait
// with Fault::Locked ("another program is changing it ... waited 10 s").
// `lock` holds it on success and nothing on failure.
storage::Result acquire(const std::string& path, double timeoutSeconds, Lock& lock);

}  // namespace project_lock
