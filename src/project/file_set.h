// Writing a set of files that belong together (the export's files): after a
// crash the folder holds the old set or the new one, or it is marked as
// holding an unfinished set, which the next write into it completes.
//
// Every file is first written complete and flushed: into the hidden stage
// folder ".korvane-export-stage" inside the export folder, or beside its
// target when it is written through a link. A list of the stage's moves
// ("manifest" in the stage) is flushed next; then the files written through
// links are renamed over their targets, then the stage's files over theirs,
// back to back, and the stage is removed. A stage left by a killed write
// marks the set as unfinished: the next export into the folder moves the
// rest of its files into place when its list is complete (the new set was
// whole and is finished), or else discards it (no old file was touched).
// The list comes from the folder, which anyone may have filled (an unpacked
// archive): it is carried out only when every move is from inside the stage
// onto one of the export's own file names in the export folder itself; a
// list with any other move is discarded whole, with a message. Files written
// through links are not in the list: a kill while they are renamed leaves
// some of them new, and the next export writes them again.
// Writes into one folder take turns (a lock on the folder).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "project/file_replace.h"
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
    std::string discardedStage;             // why a stage's list was not carried out, when one was discarded
};

// Writes `files` (a single file is simply replaced). A target that is not a
// regular file or a link to one refuses the whole set before anything is
// written; see file_replace.h for the rules. `ownNames` are the file names
// (without folder) the export can write there: an unfinished set is
// completed only onto those, and without them (a file that is not an
// export's) a stage in the folder is left alone.
Outcome write(const std::vector<File>& files, const std::vector<std::string>& ownNames = {});

// Writes the one file at `path` (not part of a set) with the contents
// `produce` gives piece by piece (file_replace::replaceStreamed), taking
// turns with the other writes into its folder.
Outcome writeStreamed(const std::string& path, const file_replace::Producer& produce);

// Completes or discards the unfinished set a killed write left in `folder`,
// moving files only onto `ownNames` in `folder` itself. True when there was
// one; `discarded`, when given, tells why a list was not carried out.
bool finishUnfinished(const std::string& folder, const std::vector<std::string>& ownNames,
                      std::string* discarded = nullptr);

}  // namespace file_set
