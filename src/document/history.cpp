/*
 * Moves steps between a done and an undone list, exchanging their snapshots with the project on
 * the way, so the same step serves undo and redo. A push discards the undone steps, then trims the
 * oldest done ones.
 */
#include "document/history.h"

#include <utility>

void History::push(HistoryStep step)
{
    for (const HistoryStep& dropped : undone)
        totalBytes -= dropped.bytes;
    undone.clear();
    // Measured once: the same figure is later subtracted, even if exchanges have changed what the
    // snapshots hold.
    step.bytes = sizeof(HistoryStep) + step.name.capacity();
    for (const document_records::Snapshot& change : step.changes)
        step.bytes += document_records::bytesOf(change);
    totalBytes += step.bytes;
    done.push_back(std::move(step));
    trim();
}

void History::trim()
{
    while (done.size() > 1 && (done.size() > limits.maxSteps || totalBytes > limits.maxBytes)) {
        totalBytes -= done.front().bytes;
        // With a limit of 1000, pushing step 1001 drops step 1; undoing everything then ends at
        // position 1, not 0.
        baseId = done.front().id;
        done.pop_front();
    }
}

const HistoryStep* History::undo(Project& project)
{
    if (done.empty())
        return nullptr;
    HistoryStep& step = done.back();
    // Reverse order matters when records overlap: the earliest copy must be put back last.
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
        document_records::exchange(*it, project);
    undone.push_back(std::move(step));
    done.pop_back();
    return &undone.back();
}

const HistoryStep* History::redo(Project& project)
{
    if (undone.empty())
        return nullptr;
    HistoryStep& step = undone.back();
    for (document_records::Snapshot& change : step.changes)
        document_records::exchange(change, project);
    done.push_back(std::move(step));
    undone.pop_back();
    return &done.back();
}

void History::clear()
{
    done.clear();
    undone.clear();
    totalBytes = 0;
    baseId = lastId;
}
