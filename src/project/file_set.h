// Writing a set of files that belong together (the export's files): after a
// crash the folder holds the old set or the new one, or it is marked as
// holding an unfinished set, which the next write into it completes.
//
// Every file is first written complete and flushed: into the hidden stage
// folder ".korvane-export-stage" inside the export folder, or beside its
// target when it is written through a link. A list of the moves ("manifest"
// in the stage) is flushed next; then the files are renamed over their
// targets back to back, and the stage is removed. A stage left by a killed
// write marks the set as unfinished: the next write into the folder moves
// the rest of its files into place when its list is complete (the new set
// was whole and is finished), or else discards it (no old file was touched).
// Writes into one folder take turns (a lock on the folder).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "project/storage_result.h"

namespace file_set {

inline constexpr const char* stageName = ".korvane-export-stage";

struct File {
    std::string path;
    std::string_view text;
};

struct Outcome {
    storage::Result result;                 // fault None when every file was written
    std::vector<std::string> throughLinks;  // the paths, as given, that were links; their files were written
    bool finishedEarlierSet = false;        // an unfinished set in the folder was completed or discarded first
};

// Writes `files` (a single file is simply replaced). A target that is not a
// regular file or a link to one refuses the whole set before anything is
// written; see file_replace.h for the rules.
Outcome write(const std::vector<File>& files);

// Completes or discards the unfinished set a killed write left in `folder`.
// True when there was one.
bool finishUnfinished(const std::string& folder);

}  // namespace file_set
