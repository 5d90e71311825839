/*
 * Reads a whole regular file into memory, refusing anything above maxFileSize. readBytes opens the
 * file, checks its type and size on the open descriptor, then lets readAll fetch the bytes.
 * readJoinedLines does the same and then strips the line breaks in place. An empty file succeeds
 * with empty text.
 */
#include "project/text_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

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
        // Every return in readBytes after the open relies on this to close the file; -1 marks a
        // failed open.
        if (fd >= 0)
            ::close(fd);
    }
};

// 0 when the whole file is in `text`, else the error (EFBIG: it grew past the limit).
int readAll(int fd, std::string& text, size_t expected)
{
    text.clear();
    // The expected size is only a hint, as the file may grow or shrink while it is read; the loop
    // runs until read reports the end.
    text.reserve(expected + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        // Tested before appending, so the text never exceeds the limit.
        if (text.size() + size_t(got) > maxFileSize)
            return EFBIG;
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
    // Compacts in place, as out never passes in. Only a "\r" directly before "\n" goes:
    // "a\r\nb\rc" becomes "ab\rc".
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

}  // namespace

storage::Result readJoinedLines(const std::string& path, std::string& text)
{
    storage::Result result = readBytes(path, text);
    if (result.ok())
        dropLineBreaks(text);
    return result;
}

storage::Result readBytes(const std::string& path, std::string& text)
{
    using storage::Action;
    if (path.empty())
        return storage::failure(Action::Open, storage::Fault::NoPath, path);
    // Without O_NONBLOCK, opening a named pipe waits until something writes
    // into it; it changes nothing for the regular files that are read.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        return storage::systemFailure(Action::Open, path, errno);
    struct stat info;
    // Asking the descriptor, not the path, describes the very file being read, even if the name
    // has since been given to another.
    if (::fstat(file.fd, &info) != 0)
        return storage::systemFailure(Action::Open, path, errno);
    if (!S_ISREG(info.st_mode))
        return storage::failure(Action::Open, storage::Fault::NotRegularFile, path, storage::fileTypeName(info.st_mode));
    if (uint64_t(info.st_size) > maxFileSize)
        return storage::failure(Action::Open, storage::Fault::TooLarge, path, storage::sizeText(uint64_t(info.st_size)));
    const int error = readAll(file.fd, text, size_t(info.st_size));
    // The file grew after fstat. This must come before systemFailure, which would report EFBIG as
    // a full disk.
    if (error == EFBIG)
        return storage::failure(Action::Open, storage::Fault::TooLarge, path,
                                "over " + storage::sizeText(maxFileSize) + ", more than the 16 MB");
    if (error != 0)
        return storage::systemFailure(Action::Open, path, error);
    return {};
}

}  // namespace text_file
