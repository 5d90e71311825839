#include "project/file_replace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace file_replace {
namespace {

// For "a.json" in process 123 the name is ".a.json.korvane-tmp-123-" and eight random characters.
// isLeftoverOf and targetNameOfTemporary take names apart by this mark, so a change to it leaves
// older temporaries unrecognized.
constexpr const char* temporaryMark = ".korvane-tmp-";

testing::RenameStep renameStep = nullptr;
testing::FlushStep fileFlushStep = nullptr;
testing::FlushStep folderFlushStep = nullptr;
bool unnamedTemporaries = true;

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes early to learn the result, since some file systems report a failed write only at
    // close. The -1 keeps the destructor from closing the number again.
    int release()
    {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }
};

bool writeAll(int fd, std::string_view contents)
{
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, data, left);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write of 0 bytes sets no errno, and the callers build their report from errno.
            if (put == 0)
                errno = EIO;
            return false;
        }
        // A write may take only a part: of 10 bytes, 4 go out and the loop goes on with the other
        // 6.
        data += put;
        left -= size_t(put);
    }
    return true;
}

// Takes a producer's pieces and writes them to `fd` in large writes.
class BufferedSink {
public:
    explicit BufferedSink(int fd) : fd_(fd) {}
    bool put(std::string_view piece)
    {
        if (error_ != 0)
            return false;
        if (buffer_.size() + piece.size() > capacity && !flush())
            return false;
        if (piece.size() < capacity) {
            buffer_.append(piece);
            return true;
        }
        return written(piece);
    }
    bool flush()
    {
        if (!written(buffer_))
            return false;
        buffer_.clear();
        return true;
    }
    // The error number of the write that failed, or 0.
    int error() const { return error_; }

private:
    static constexpr size_t capacity = 64 * 1024;
    int fd_;
    int error_ = 0;
    std::string buffer_;

    bool written(std::string_view piece)
    {
        if (writeAll(fd_, piece))
            return true;
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
};

std::string joined(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder == "." ? name : (folder.back() == '/' ? folder + name : folder + "/" + name);
}

std::string temporaryName(const std::string& folder, const std::string& base)
{
    // Seeded once per process. A name that is already taken does no harm, as the callers try
    // another.
    static std::minstd_rand random(std::random_device{}());
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = "." + base + temporaryMark + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 8; ++i)
        name.push_back(letters[random() % (sizeof letters - 1)]);
    return joined(folder, name);
}

// The permissions a new file is created with (the umask still applies).
mode_t creationMode(const std::string& permissionsOf)
{
    struct stat info;
    // Without a regular file to copy from, the mode is 0666, which a umask of 022 turns into 0644.
    if (!permissionsOf.empty() && ::stat(permissionsOf.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 0777;
    return 0666;
}

// An existing file's owner and permissions go to its replacement. The owner
// first: changing it clears the set-user-ID bits, which the mode then restores.
bool keepModeAndOwner(int fd, const Target& target)
{
    if (!target.exists)
        return true;
    if (target.info.st_uid != ::geteuid() || target.info.st_gid != ::getegid())
        (void)!::fchown(fd, target.info.st_uid, target.info.st_gid);  // only root can; others keep theirs
    // fchmod ignores the umask, so the replacement gets the exact mode even where creation cut
    // some bits.
    return ::fchmod(fd, target.info.st_mode & 07777) == 0;
}

// A backup is never more open than the file it copies (`copied`): it gets
// that file's owner and group where the process may give them (else its
// own, without the group's bits when the group is not the file's), and at
// most its permission bits (the umask applied at the creation). Nothing of
// an existing backup is kept: it may be another user's, or wider.
bool takeModeAndOwnerOf(int fd, const std::string& copied)
{
    struct stat info, made;
    if (::fstat(fd, &made) != 0)
        return false;
    mode_t mode = made.st_mode & 0777;
    if (::stat(copied.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        mode &= 0700;
    } else {
        mode &= info.st_mode & 0777;
        if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid)
            && ::fchown(fd, info.st_uid, info.st_gid) != 0 && made.st_gid != info.st_gid
            && ::fchown(fd, uid_t(-1), info.st_gid) != 0)
            mode &= ~mode_t(070);
    }
    return ::fchmod(fd, mode) == 0;
}

// Gives the unnamed file `fd` the name `name`: through the descriptor where
// the process may, else through /proc.
bool linkUnnamed(int fd, const std::string& name)
{
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    // The name is taken, which /proc would not change; the caller sees EEXIST and tries another.
    if (errno == EEXIST)
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// A process that may still be writing its temporary file.
bool processAlive(long pid)
{
    // 0 and negative numbers would address process groups in kill.
    if (pid <= 0 || pid > INT_MAX)
        return false;
    // Signal 0 sends nothing and only checks; EPERM means the process exists but belongs to
    // another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool allDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The process id in "<pid>-<rest>", or -1.
long leadingPid(const std::string& text)
{
    const size_t dash = text.find('-');
    // At most nine digits are taken, which fit a long: "1234-ab" gives 1234 and "-ab" gives -1.
    if (dash == std::string::npos || !allDigits(text.substr(0, dash)) || dash > 9)
        return -1;
    return std::strtol(text.substr(0, dash).c_str(), nullptr, 10);
}

// A leftover temporary of a replacement of `base` whose process is gone.
// Earlier versions named theirs "<name>.tmp-XXXXXXXX" and ".<name>.tmp-<pid>-<n>".
bool isLeftoverOf(const std::string& entry, const std::string& base)
{
    const std::string ours = "." + base + temporaryMark;
    if (entry.compare(0, ours.size(), ours) == 0) {
        const long pid = leadingPid(entry.substr(ours.size()));
        // This process's own temporaries are left alone, as one may still be in use.
        return pid >= 0 && pid != ::getpid() && !processAlive(pid);
    }
    const std::string hidden = "." + base + ".tmp-";
    if (entry.compare(0, hidden.size(), hidden) == 0) {
        const std::string rest = entry.substr(hidden.size());
        const long pid = leadingPid(rest);
        return pid >= 0 && allDigits(rest.substr(rest.find('-') + 1)) && pid != ::getpid() && !processAlive(pid);
    }
    const std::string plain = base + ".tmp-";
    // This form holds no process id, so its eight characters are all there is to check.
    if (entry.size() == plain.size() + 8 && entry.compare(0, plain.size(), plain) == 0) {
        for (size_t i = plain.size(); i < entry.size(); ++i) {
            const char c = entry[i];
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
                return false;
        }
        return true;
    }
    return false;
}

int systemRename(const char* from, const char* to) { return ::rename(from, to); }

// fsync, where file systems without it (EINVAL, EROFS) count as flushed.
int systemFlush(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : -1; }

// The flush of a written file before it is renamed over its target.
bool flushFile(int fd) { return (fileFlushStep ? fileFlushStep : systemFlush)(fd) == 0; }

}  // namespace

std::string folderOf(const std::string& path)
{
    // "a.json" gives ".", "/a.json" gives "/" and "x/a.json" gives "x".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isTemporaryName(const std::string& name)
{
    return !name.empty() && name[0] == '.' && name.find(temporaryMark) != std::string::npos;
}

std::string targetNameOfTemporary(const std::string& name)
{
    if (!isTemporaryName(name))
        return {};
    // In ".a.json.korvane-tmp-12-ab" the mark starts at 7, so 6 characters from 1 on give
    // "a.json". Searching from the end keeps a mark that is part of the target's own name.
    return name.substr(1, name.rfind(temporaryMark) - 1);
}

int renameFile(const char* from, const char* to) { return (renameStep ? renameStep : systemRename)(from, to); }

bool flushFolder(const std::string& folder)
{
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0)
        return errno == EACCES;  // a folder one may write but not read cannot be flushed
    return (folderFlushStep ? folderFlushStep : systemFlush)(dir.fd) == 0;
}

storage::Result findTarget(const std::string& path, Links links, Target& target, storage::Action action)
{
    using storage::Fault;
    target = Target{};
    if (path.empty())
        return storage::failure(action, Fault::NoPath, path);
    target.file = path;
    struct stat info;
    // lstat looks at the link itself, so a link can be told from the file it leads to.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return {};  // a new file; a missing folder shows when the temporary is made
        return storage::systemFailure(action, path, errno);
    }
    if (S_ISLNK(info.st_mode)) {
        if (links == Links::Replace)
            return {};  // the link itself goes; nothing of what it led to is kept
        // From here on `info` describes the file behind the link, whose mode and owner the
        // replacement takes over.
        if (::stat(path.c_str(), &info) != 0) {
            if (errno == ELOOP)
                return storage::failure(action, Fault::LinkLoop, path);
            if (errno == ENOENT) {
                char lead[PATH_MAX];
                // readlink adds no closing zero, so the string is built from the returned length.
                const ssize_t length = ::readlink(path.c_str(), lead, sizeof lead - 1);
                return storage::failure(action, Fault::DanglingLink, path,
                                        length > 0 ? std::string(lead, size_t(length)) : std::string("nothing"));
            }
            return storage::systemFailure(action, path, errno);
        }
        if (!S_ISREG(info.st_mode))
            return storage::failure(action, Fault::NotRegularFile, path,
                                    "a symbolic link to " + storage::fileTypeName(info.st_mode));
        // The rename must hit the real file, or it would put a plain file in the link's place.
        // realpath allocates the string, hence the free.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return storage::systemFailure(action, path, errno);
        target.file = real;
        std::free(real);
        target.throughLink = true;
    } else if (S_ISDIR(info.st_mode)) {
        return storage::systemFailure(action, path, EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        return storage::failure(action, Fault::NotRegularFile, path, storage::fileTypeName(info.st_mode));
    }
    target.exists = true;
    target.info = info;
    // Nobody may write the file: it is kept, even where root could replace it.
    if ((info.st_mode & 0222) == 0)
        return storage::failure(action, Fault::ReadOnlyFile, path);
    // A rename needs write permission on the folder only, so without this check a file the user
    // may not write would still be replaced.
    if (::access(target.file.c_str(), W_OK) != 0)
        return storage::systemFailure(action, path, errno);
    return {};
}

std::string writeTemporary(const Target& target, std::string_view contents, bool flushToDisk,
                           const std::string& permissionsOf, storage::Result& result, const std::string& folder)
{
    const Producer whole = [contents](const Sink& put) { return put(contents); };
    return writeTemporaryStreamed(target, whole, flushToDisk, permissionsOf, result, folder);
}

std::string writeTemporaryStreamed(const Target& target, const Producer& produce, bool flushToDisk,
                                   const std::string& permissionsOf, storage::Result& result,
                                   const std::string& folder)
{
    const std::string dir = folder.empty() ? folderOf(target.file) : folder;
    const std::string base = nameOf(target.file);
    const mode_t mode = creationMode(permissionsOf);
    auto failed = [&](int error) {
        result = storage::systemFailure(result.action, result.path.empty() ? target.file : result.path, error);
        return std::string();
    };

    bool unnamed = false;
    Descriptor file;
    if (unnamedTemporaries) {
        file.fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        unnamed = file.fd >= 0;
        // Without support the call fails with one of these; anything else
        // (no folder, no permission) would fail a named file as well.
        if (!unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return failed(errno);
    }
    std::string name;
    if (!unnamed) {
        for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
            name = temporaryName(dir, base);
            file.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (file.fd < 0 && errno != EEXIST)
                return failed(errno);
        }
        if (file.fd < 0)
            return failed(EEXIST);
    }
    auto discard = [&](int error) {
        if (!unnamed)
            ::unlink(name.c_str());
        return failed(error);
    };
    const bool owned = permissionsOf.empty() ? keepModeAndOwner(file.fd, target) : takeModeAndOwnerOf(file.fd, permissionsOf);
    if (!owned)
        return discard(errno);
    BufferedSink sink(file.fd);
    const bool produced = produce([&sink](std::string_view piece) { return sink.put(piece); });
    if (sink.error() != 0)
        return discard(sink.error());
    if (!produced) {
        discard(0);
        result = storage::failure(result.action, storage::Fault::Interrupted,
                                  result.path.empty() ? target.file : result.path, "its contents could not be made");
        return {};
    }
    if (!sink.flush())
        return discard(sink.error());
    if (flushToDisk && !flushFile(file.fd))
        return discard(errno);
    if (unnamed) {
        bool linked = false;
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            name = temporaryName(dir, base);
            linked = linkUnnamed(file.fd, name);
            if (!linked && errno != EEXIST)
                break;
        }
        if (!linked) {
            // No way to name it (no /proc): write it again as a named file.
            file.release();
            const bool saved = unnamedTemporaries;
            unnamedTemporaries = false;
            std::string again = writeTemporaryStreamed(target, produce, flushToDisk, permissionsOf, result, folder);
            unnamedTemporaries = saved;
            return again;
        }
    }
    if (file.release() != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        return failed(error);
    }
    return name;
}

void removeLeftoverTemporaries(const std::string& target)
{
    const std::string dir = folderOf(target);
    const std::string base = nameOf(target);
    // Cleaning up is optional: a folder that cannot be read is passed over and the replacement
    // goes on.
    DIR* folder = ::opendir(dir.c_str());
    if (!folder)
        return;
    const int dirFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat info;
        // Links are not followed and only regular files go, so a folder or link with a matching
        // name stays.
        if (isLeftoverOf(name, base) && ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode))
            ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::closedir(folder);
}

Outcome replace(const std::string& path, std::string_view contents, const Options& options)
{
    return replaceStreamed(path, [contents](const Sink& put) { return put(contents); }, options);
}

Outcome replaceStreamed(const std::string& path, const Producer& produce, const Options& options)
{
    Outcome outcome;
    outcome.result = findTarget(path, options.links, outcome.target, options.action);
    if (!outcome.result.ok())
        return outcome;
    const Target& target = outcome.target;
    removeLeftoverTemporaries(target.file);
    storage::Result& result = outcome.result;
    result.action = options.action;
    result.path = path;
    const std::string temporary =
        writeTemporaryStreamed(target, produce, options.flushToDisk, options.permissionsOf, result);
    if (temporary.empty())
        return outcome;
    if (renameFile(temporary.c_str(), target.file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        result = storage::systemFailure(options.action, path, error);
        return outcome;
    }
    // The new file is in place, but until its folder is flushed the disk may
    // not keep its name: the save is reported failed, to be made again.
    if (options.flushToDisk && !flushFolder(folderOf(target.file)))
        result = storage::systemFailure(options.action, path, errno);
    return outcome;
}

namespace testing {

// A null step brings back the system's rename; the returned step lets a test restore what was set
// before.
RenameStep setRenameStep(RenameStep step)
{
    const RenameStep previous = renameStep;
    renameStep = step;
    return previous;
}

FlushStep setFileFlushStep(FlushStep step)
{
    const FlushStep previous = fileFlushStep;
    fileFlushStep = step;
    return previous;
}

FlushStep setFolderFlushStep(FlushStep step)
{
    const FlushStep previous = folderFlushStep;
    folderFlushStep = step;
    return previous;
}

bool setUnnamedTemporaries(bool allowed)
{
    const bool previous = unnamedTemporaries;
    unnamedTemporaries = allowed;
    return previous;
}

}  // namespace testing

}  // namespace file_replace
