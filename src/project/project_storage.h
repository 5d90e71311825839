// Storage of a project: the project file, the pattern-only and GFX-only
// files, and the JSON mirror the lists are kept in between (project_file.cpp,
// animation_file.cpp). The calls load into and save from the project they are
// handed; the document hands its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/project.h"
#include "project/storage_result.h"

namespace storage {

// How a project file that holds what the editors cannot hold as it is (more
// Sprite GFX, layers, patterns, palette colours, animations or frames than
// they keep, values out of range) is taken: refused with the first place
// (Fault::NeedsRepair), or with Repair::Apply brought into range, every
// change listed in the result's `repairs` and the file's own bytes first
// copied beside it (`repairBackup`, repairBackupPath).
enum class Repair { Refuse, Apply };

// Each call returns what it came to: a result that is not ok() says which
// file failed and why (message gives the text). A load whose backup cannot be
// written has taken effect all the same.
Result save(Project& project, const std::string& path, bool backupOnly);
Result load(Project& project, const std::string& path, Repair repair = Repair::Refuse);
// load without the backup, for callers that never write the project back.
Result read(Project& project, const std::string& path, Repair repair = Repair::Refuse);
// Where a repair keeps the file's own bytes: "PATH.before-repair", or with
// ".2", ".3", ... after it when that name is taken.
std::string repairBackupPath(const std::string& path);
Result savePart(Project& project, const std::string& path, PartKind kind, bool backupOnly);
// A partial file is taken as a project file is, by the same readers: one the
// editors would have to change is refused with the first place unless
// `repair` says to change it. A repair changes only the project, never the
// file, so it keeps no copy of the file (`repairBackup` stays empty).
Result loadPart(Project& project, const std::string& path, PartKind kind, Repair repair = Repair::Refuse);

// The lists written into the JSON mirror, and read back from it.
void palettesToMirror(Project& project);
void patternsToMirror(Project& project);
void gfxToMirror(Project& project);
void animationsToMirror(Project& project);
// A reader brings every value into the editors' ranges; given `changes`, it
// notes each value it changed or dropped.
struct Changes;
void mirrorToPalettes(Project& project, Changes* changes = nullptr);
void mirrorToPatterns(Project& project, Changes* changes = nullptr);
void mirrorToGfx(Project& project, Changes* changes = nullptr);
void mirrorToAnimations(Project& project, Changes* changes = nullptr);
// The sprite mode, size and magnification: the keys "spriteMode",
// "spriteSize" and "magnified", written only once set or already there.
void kindToMirror(Project& project);
void mirrorToKind(Project& project, Changes* changes = nullptr);

// What the readers changed, each "what the file holds: what was done"
// ("Sprite GFX 1 has 40 layers; at most 32: layers 33 to 40 dropped"). The
// first is kept whole; later ones only up to `limit`, the rest counted.
struct Changes {
    // What the lists were read from, for the wording of a list that is too
    // long ("the project holds 150 Sprite GFX", "the file holds 150 Sprite GFX").
    enum class From { Project, PartFile };
    struct Change {
        std::string found;  // "Sprite GFX 1 has 40 layers; at most 32"
        std::string done;   // "layers 33 to 40 dropped"
    };
    From from = From::Project;
    size_t limit = 10000;
    std::vector<Change> list;
    size_t uncounted = 0;  // changes past the limit

    void add(std::string found, std::string done);
    bool any() const { return !list.empty(); }
    // Every change kept as one line, and "... and N more" when some were not.
    std::vector<std::string> notes() const;
};

// The JSON value of the file at `path` as the loads read it, or nothing when
// the file cannot be read or is not well-formed JSON.
std::optional<nlohmann::json> readJsonFile(const std::string& path);

}  // namespace storage
