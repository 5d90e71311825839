// Whole-file reading of the files the project storage uses (file_replace.h writes them).
#pragma once

#include <cstddef>
#include <string>

#include "project/storage_result.h"

namespace text_file {

// Files larger than this are not read: the largest project the editors can
// make is a few hundred kilobytes.
inline constexpr size_t maxFileSize = 16u * 1024 * 1024;

// Reads the file at `path` into `text` with its line breaks ("\n" or "\r\n")
// removed, as if the lines had been read one by one and joined. Refuses a
// file that cannot be opened or read, is not a regular file or is larger
// than maxFileSize, saying why; `text` is then unspecified. A named pipe is
// refused at once instead of waiting for a writer.
storage::Result readJoinedLines(const std::string& path, std::string& text);
// The same with the file's bytes as they are.
storage::Result readBytes(const std::string& path, std::string& text);

}  // namespace text_file
