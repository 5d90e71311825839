// Storage of a project: the project file, the pattern-only and GFX-only
// files, and the JSON mirror the lists are kept in between (project_file.cpp,
// animation_file.cpp). The calls load into and save from the project they are
// handed; the document hands its own.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "project/project.h"
#include "project/storage_result.h"

namespace storage {

// Each call returns what it came to: a result that is not ok() says which
// file failed and why (message gives the text). A load whose backup cannot be
// written has taken effect all the same.
Result save(Project& project, const std::string& path, bool backupOnly);
Result load(Project& project, const std::string& path);
// load without the backup, for callers that never write the project back.
Result read(Project& project, const std::string& path);
Result savePart(Project& project, const std::string& path, PartKind kind, bool backupOnly);
Result loadPart(Project& project, const std::string& path, PartKind kind);

// The lists written into the JSON mirror, and read back from it.
void palettesToMirror(Project& project);
void patternsToMirror(Project& project);
void gfxToMirror(Project& project);
void animationsToMirror(Project& project);
void mirrorToPalettes(Project& project);
void mirrorToPatterns(Project& project);
void mirrorToGfx(Project& project);
void mirrorToAnimations(Project& project);
// The sprite mode, size and magnification: the keys "spriteMode",
// "spriteSize" and "magnified", written only once set or already there.
void kindToMirror(Project& project);
void mirrorToKind(Project& project);

// The JSON value of the file at `path` as the loads read it, or nothing when
// the file cannot be read or is not well-formed JSON.
std::optional<nlohmann::json> readJsonFile(const std::string& path);

}  // namespace storage
