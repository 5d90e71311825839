// Writing a set of files at once: the exports, and the ROM, picture and
// animation files the command line and the emulator launcher write.
#pragma once

#include <string>
#include <vector>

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
WriteResult writeFiles(const std::vector<OutputFile>& files, const std::vector<std::string>& ownNames = {});

// The "Error" popup text for a failed write, and the command line's line.
std::string errorMessage(const WriteResult& result);
std::string errorLine(const WriteResult& result);

}  // namespace exporter
