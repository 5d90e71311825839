// Whole-file reading and crash-safe replacing of the files the project storage uses.
#pragma once

#include <cstddef>
#include <string>

namespace text_file {

// Files larger than this are not read: the largest project the editors can
// make is a few hundred kilobytes.
inline constexpr size_t maxFileSize = 16u * 1024 * 1024;

// Reads the file at `path` into `text` with its line breaks ("\n" or "\r\n")
// removed, as if the lines had been read one by one and joined. False when the
// file cannot be opened or read, is not a regular file or is larger than
// maxFileSize; `text` is then unspecified.
bool readJoinedLines(const std::string& path, std::string& text);

// The file that replacing `path` writes: the file a symbolic link at `path`
// leads to, so that the link survives, or `path` itself (also when the link
// leads nowhere).
std::string replacementTarget(const std::string& path);

// Replaces the file at `path` with `contents`. The text goes to a new file in
// the same folder, which is renamed over `path` once it is complete, so that
// `path` holds either its old contents or all of the new ones. With
// `flushToDisk` the new file is on the disk before the rename, so that this
// also holds after a power cut. A symbolic link is followed and the file it
// names is replaced; an existing file keeps its permissions. False when any
// step fails; `path` is then untouched and the temporary file is gone.
bool replaceContents(const std::string& path, const std::string& contents, bool flushToDisk = true);

}  // namespace text_file
