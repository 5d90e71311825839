#include "project/text_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace text_file {
namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release()
    {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }
};

bool readAll(int fd, std::string& text, size_t expected)
{
    text.clear();
    text.reserve(expected + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (text.size() + size_t(got) > maxFileSize)
            return false;
        text.append(buffer, size_t(got));
    }
}

void dropLineBreaks(std::string& text)
{
    const size_t size = text.size();
    const char* data = text.data();
    const void* first = std::memchr(data, '\n', size);
    if (!first)
        return;
    size_t in = size_t(static_cast<const char*>(first) - data);
    if (in > 0 && text[in - 1] == '\r')
        --in;
    size_t out = in;
    for (; in < size; ++in) {
        const char c = text[in];
        if (c == '\n')
            continue;
        if (c == '\r' && in + 1 < size && text[in + 1] == '\n')
            continue;
        text[out++] = c;
    }
    text.resize(out);
}

bool writeAll(int fd, const std::string& contents)
{
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, data, left);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += put;
        left -= size_t(put);
    }
    return true;
}

// Creates a new file beside `target` with the permissions a new file gets
// (0666 less the umask); its descriptor, or -1.
int createTemporary(const std::string& target, std::string& name)
{
    static std::minstd_rand random(std::random_device{}());
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp-";
        for (int i = 0; i < 8; ++i)
            name.push_back(letters[random() % (sizeof letters - 1)]);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

std::string replacementTarget(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;  // a dangling link is replaced by the file
    std::string target = real;
    std::free(real);
    return target;
}

bool readJoinedLines(const std::string& path, std::string& text)
{
    // Without O_NONBLOCK, opening a named pipe waits until something writes
    // into it; it changes nothing for the regular files that are read.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        return false;
    struct stat info;
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > maxFileSize)
        return false;
    if (!readAll(file.fd, text, size_t(info.st_size)))
        return false;
    dropLineBreaks(text);
    return true;
}

bool replaceContents(const std::string& path, const std::string& contents, bool flushToDisk)
{
    if (path.empty())
        return false;
    const std::string target = replacementTarget(path);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Only regular files are replaced (a device or a pipe would be swapped
    // for a file, a folder cannot be), and only those the user may write, as
    // when opening them for writing fails.
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return false;

    std::string tempName;
    Descriptor temp{createTemporary(target, tempName)};
    if (temp.fd < 0)
        return false;
    bool ok = true;
    if (exists) {
        ok = ::fchmod(temp.fd, old.st_mode & 07777) == 0;
        if (ok && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
            (void)!::fchown(temp.fd, old.st_uid, old.st_gid);  // only root can; others keep theirs
    }
    ok = ok && writeAll(temp.fd, contents) && (!flushToDisk || ::fsync(temp.fd) == 0);
    ok = temp.release() == 0 && ok;
    ok = ok && ::rename(tempName.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(tempName.c_str());
    return ok;
}

}  // namespace text_file
