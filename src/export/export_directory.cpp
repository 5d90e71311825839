/*
 * Turns a stored export directory into what the user is told about it and a place to start looking
 * for another. An empty string counts as the working directory.
 */
#include "export/export_directory.h"

#include <filesystem>
#include <system_error>

namespace exporter {

std::string directoryProblem(const std::string& directory)
{
    const std::filesystem::path path(directory.empty() ? "." : directory);
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return {};
    return std::filesystem::exists(path, error) ? "not a folder" : "missing";
}

std::string directoryRefusal(const std::string& directory, const std::string& problem)
{
    return "Can't export: the export directory " + directory + " is " + problem
        + ".\nChoose another with \"...\"; nothing was written.\nErrorNum: 1";
}

std::string chooserStart(const std::string& directory)
{
    std::filesystem::path path(directory);
    std::error_code error;
    while (!path.empty()) {
        if (std::filesystem::is_directory(path, error))
            return path.string();
        // With a trailing slash the first parent_path only drops the slash: "/a/b/" gives "/a/b",
        // so a second one reaches "/a". The root is its own parent, which ends the loop.
        const std::filesystem::path parent = path.has_filename() ? path.parent_path() : path.parent_path().parent_path();
        if (parent == path)
            break;
        path = parent;
    }
    return ".";
}

}  // namespace exporter
