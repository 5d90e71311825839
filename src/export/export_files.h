// Writing a set of files at once: the exports, and the ROM, picture and
// animation files the command line and the emulator launcher write.
#pragma once

#include <string>
#include <vector>

#include "project/file_replace.h"
#include "project/storage_result.h"

namespace exporter {

struct OutputFile {
    std::string path;
    std::string text;
};

struct WriteResult {
    int code = 0;        // 0 all written, 1 failure
    std::string file;    // the file that could not be written
    std::string reason;  // the system's text for the failure, else why in words
    storage::Result fault;                  // the failure in full (no fault when code is 0)
    std::vector<std::string> throughLinks;  // files (as named) that were links: the files they lead to were written
    std::vector<std::string> unchanged;     // files (as named) that held the new contents already: left as they were
    bool finishedEarlierSet = false;        // an export killed in this folder was completed or discarded first
    std::string discardedStage;             // why a stage found in the folder was removed without moving a file
};

// Writes the files as one set (file_set.h): each is written complete before
// any is renamed over its final name, so a failure leaves no half-written
// file and, before the renames, none of them replaced; a set cut short by a
// crash is marked and completed by the next export into the folder. Only
// regular files, or links to them, are replaced. `ownNames` are the names
// an export in this format can write (ExportPlan::ownNames): a stage left in
// the folder moves files only onto those; without them it is left alone.
//
// A file that already holds exactly its new contents is left untouched
// (its inode and modification time stay, so make sees no change) unless
// `rewrite` is All.
enum class Rewrite { Changed, All };
WriteResult writeFiles(const std::vector<OutputFile>& files, const std::vector<std::string>& ownNames = {},
                       Rewrite rewrite = Rewrite::Changed);

// The same for one file whose contents `produce` gives piece by piece (an
// animated GIF of many frames), so that they are never held whole. An
// existing file is first compared with them piece by piece, stopping at the
// first difference: one that holds them already is left untouched unless
// `rewrite` is All.
WriteResult writeFileStreamed(const std::string& path, const file_replace::Producer& produce,
                              Rewrite rewrite = Rewrite::Changed);

// The "Error" popup text for a failed write, and the command line's line.
std::string errorMessage(const WriteResult& result);
std::string errorLine(const WriteResult& result);

}  // namespace exporter
