#include "export/export_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/file_replace.h"
#include "project/file_set.h"

namespace exporter {
namespace {

// Whether `path` is (or links to) a regular file of exactly `text`. Only
// a regular file of the right size is read, never a device or a pipe.
bool holdsAlready(const std::string& path, const std::string& text)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) != text.size())
        return false;
    std::ifstream in(path, std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return !in.bad() && contents == text;
}

// Whether `path` is (or links to) a regular file of exactly the contents
// `produce` gives; it stops at the first piece that differs.
bool holdsAlready(const std::string& path, const file_replace::Producer& produce)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    FILE* file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        ::close(fd);
        return false;
    }
    std::string held;
    const bool same = produce([&](std::string_view piece) {
        held.resize(piece.size());
        return std::fread(held.data(), 1, piece.size(), file) == piece.size() && held == piece;
    });
    const bool atEnd = same && std::fgetc(file) == EOF && !std::ferror(file);
    std::fclose(file);
    return atEnd;
}

// A folder with a set a killed write left unfinished: its files are not
// what the folder will hold once the set is completed, so nothing there
// counts as unchanged.
bool holdsUnfinishedSet(const std::vector<OutputFile>& files)
{
    std::set<std::string> folders;
    for (const OutputFile& file : files)
        folders.insert(file_replace::folderOf(file.path));
    for (const std::string& folder : folders) {
        struct stat info;
        const std::string stage = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + file_set::stageName;
        if (::lstat(stage.c_str(), &info) == 0)
            return true;
    }
    return false;
}

WriteResult resultOf(const file_set::Outcome& outcome)
{
    WriteResult result;
    result.throughLinks = outcome.throughLinks;
    result.finishedEarlierSet = outcome.finishedEarlierSet;
    result.discardedStage = outcome.discardedStage;
    if (outcome.result.ok())
        return result;
    result.code = 1;
    result.file = outcome.result.path;
    result.reason = outcome.result.error != 0 ? std::string(std::strerror(outcome.result.error))
                                              : storage::reason(outcome.result);
    result.fault = outcome.result;
    return result;
}

}  // namespace

WriteResult writeFiles(const std::vector<OutputFile>& files, const std::vector<std::string>& ownNames, Rewrite rewrite)
{
    const bool skipUnchanged = rewrite == Rewrite::Changed && !holdsUnfinishedSet(files);
    std::vector<file_set::File> set;
    std::vector<std::string> unchanged;
    set.reserve(files.size());
    for (const OutputFile& file : files) {
        if (skipUnchanged && holdsAlready(file.path, file.text))
            unchanged.push_back(file.path);
        else
            set.push_back({file.path, file.text});
    }
    WriteResult result = set.empty() ? WriteResult{} : resultOf(file_set::write(set, ownNames));
    result.unchanged = std::move(unchanged);
    return result;
}

WriteResult writeFileStreamed(const std::string& path, const file_replace::Producer& produce, Rewrite rewrite)
{
    if (rewrite == Rewrite::Changed && !holdsUnfinishedSet({{path, {}}}) && holdsAlready(path, produce)) {
        WriteResult result;
        result.unchanged.push_back(path);
        return result;
    }
    return resultOf(file_set::writeStreamed(path, produce));
}

std::string errorMessage(const WriteResult& result)
{
    const std::string errorNumber = "\nErrorNum: " + std::to_string(result.code);
    if (!result.fault.ok())
        return storage::message(result.fault) + errorNumber;
    return "Can't write file: " + result.file + "\n" + result.reason + errorNumber;
}

std::string errorLine(const WriteResult& result)
{
    if (!result.fault.ok())
        return storage::oneLine(result.fault);
    return "can't write file " + result.file + ": " + result.reason;
}

}  // namespace exporter
