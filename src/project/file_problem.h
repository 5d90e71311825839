// Why a file could not be loaded or written, said for the person who chose
// it: the storage calls return only 0 or 1, and these look at the file (and
// the error the write left) once a call has failed.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace file_problem {

enum class FileKind { Project, Patterns, Gfx, Unknown };

// "project", "Sprite Patterns file", "Sprite GFX file".
const char* kindName(FileKind kind);

// What the top level of a well-formed file shows it to be: an object is a
// project; a list is a patterns file when its elements start with their
// pixel list and a Sprite GFX file when they start with a name. An empty
// list, or one whose elements show neither or both, is Unknown.
FileKind kindOfValue(const nlohmann::json& value);

// Why `path` cannot be loaded as a file of kind `wanted`: the file is
// missing, cannot be read, is a folder or a device, is too large, is not
// JSON or is a file of another kind. Empty when none of these holds.
std::string whyNotLoadable(const std::string& path, FileKind wanted);

// Why a write of `path` failed; `error` is the errno the write left (0 when
// unknown). Never empty.
std::string whyNotWritten(const std::string& path, int error);

// The "Error" popup texts: what failed, with the path, why, and the
// storage call's result after "ErrorNum: ".
std::string loadFailure(const std::string& path, FileKind kind, int result);
std::string saveFailure(const std::string& path, int error, int result);
// A load that took the file's data but could not write its backup, path + ".bak".
std::string backupFailure(const std::string& path, FileKind kind, int error, int result);

}  // namespace file_problem
