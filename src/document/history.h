// The bounded edit history: steps to undo and steps to redo. Each step holds
// snapshots of only the records it changed; the oldest steps are dropped
// first once the history holds more than its limits allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "document/snapshot.h"

// Where the editor looks after a step is undone or redone; -1 where the step
// names nothing.
struct StepFocus {
    int32_t pattern = -1;
    int32_t palette = -1;
    int32_t gfx = -1;
    int32_t layer = -1;
    int32_t animation = -1;
};

struct HistoryStep {
    std::string name;
    uint64_t id = 0;  // unique within a history, counting up from 1
    StepFocus focus;
    std::vector<document_records::Snapshot> changes;  // in the order they were made
    size_t bytes = 0;
};

struct HistoryLimits {
    size_t maxSteps = 1000;
    size_t maxBytes = size_t(64) << 20;
};

class History {
public:
    explicit History(HistoryLimits limits = {}) : limits(limits) {}

    // Records a done step: the redo steps go, the oldest steps go while the
    // limits are passed (the newest step always stays).
    void push(HistoryStep step);
    // Undoes / redoes one step on `project`; null when there is none.
    const HistoryStep* undo(Project& project);
    const HistoryStep* redo(Project& project);
    void clear();

    bool canUndo() const { return !done.empty(); }
    bool canRedo() const { return !undone.empty(); }
    const HistoryStep* nextUndo() const { return done.empty() ? nullptr : &done.back(); }
    const HistoryStep* nextRedo() const { return undone.empty() ? nullptr : &undone.back(); }
    size_t undoCount() const { return done.size(); }
    size_t redoCount() const { return undone.size(); }
    size_t bytes() const { return totalBytes; }
    uint64_t takeId() { return ++lastId; }

    // The id of the step the project is at: the last one done, or the last one
    // dropped or 0 before every kept step.
    uint64_t position() const { return done.empty() ? baseId : done.back().id; }

private:
    void trim();

    HistoryLimits limits;
    std::deque<HistoryStep> done;
    std::vector<HistoryStep> undone;
    size_t totalBytes = 0;
    uint64_t lastId = 0;
    uint64_t baseId = 0;
};
