/*
 * Changes the project by copy, edit and compare: a copy of the record is taken, the edit runs on
 * the live project, and record() keeps the copy only if the data now differs. Kept copies go
 * straight into the history, or, while openDepth is above zero, into the open step that the
 * outermost endStep() pushes. The unsaved flag is worked out from the history position, the saved
 * position and the open step, so followHistory() must run after one of them moves. Load, save,
 * undo and redo end open steps first.
 */
#include "document/document.h"

#include <algorithm>
#include <filesystem>

#include "msx/preset_palettes.h"
#include "msx/sprite_size_conversion.h"
#include "project/project_lock.h"

using document_records::Snapshot;

void keepFullBank(std::vector<SpritePattern>& patterns, const SpriteGeometry& geometry)
{
    // Pads with blanks or cuts at the end. At 64 patterns to the bank, 60 gain 4 blanks and 70
    // lose the last 6.
    patterns.resize(size_t(geometry.patternsPerBank()), SpritePattern::blank());
}

void seedNewProject(Project& project)
{
    project.newProject();
    project.palettes.assign(1, Palette{});
    project.palettes.insert(project.palettes.end(), presetPalettes().begin(), presetPalettes().end());
    project.patterns.assign(size_t(geometryOf(project).patternsPerBank()), SpritePattern::blank());
    project.spritesGFX.clear();
}

Document::Document(Project& project, HistoryLimits limits) : edited(project), history(limits)
{
    keepFullBank(edited.patterns, geometryOf(edited));
    startHistory();
}

void Document::startHistory()
{
    openDepth = 0;
    open = HistoryStep{};
    history.clear();
    // Taken after the clear, so a fresh history counts as saved.
    savedPosition = history.position();
}

// The shown flag is kept in step with the history: at the saved position and
// with no open change the project is saved.
void Document::followHistory()
{
    edited.unsaved = history.position() != savedPosition || !open.changes.empty();
}

// A copy of the whole bank becomes a copy of each pattern that changed (an
// exchange keeps two patterns, not 64), when the bank kept its size.
static std::vector<Snapshot> changedRecords(Snapshot before, const Project& project)
{
    std::vector<Snapshot> records;
    auto* bank = std::get_if<document_records::BankRecord>(&before);
    // Patterns can be paired by index only while both banks have the same length. A change from 64
    // to 256 patterns keeps the whole old bank.
    if (bank == nullptr || bank->value.size() != project.patterns.size()) {
        records.push_back(std::move(before));
        return records;
    }
    for (size_t i = 0; i < bank->value.size(); ++i)
        if (!(bank->value[i] == project.patterns[i]))
            records.push_back(document_records::PatternRecord{int(i), std::make_unique<SpritePattern>(bank->value[i])});
    return records;
}

bool Document::record(std::string_view step, const StepFocus& focus, Snapshot before)
{
    if (document_records::matchesProject(before, edited))
        return false;
    std::vector<Snapshot> records = changedRecords(std::move(before), edited);
    if (openDepth > 0) {
        if (open.changes.empty())
            open.focus = focus;
        for (Snapshot& record : records) {
            // A record already held is older and stays: after three edits of pattern 5 in one
            // stroke, undo must return to the state before the first, not before the third.
            const bool seen = std::any_of(open.changes.begin(), open.changes.end(), [&](const Snapshot& change) {
                return document_records::sameRecord(change, record);
            });
            if (!seen)
                open.changes.push_back(std::move(record));
        }
        followHistory();
        return true;
    }
    HistoryStep done;
    done.name = step;
    done.id = history.takeId();
    done.focus = focus;
    done.changes = std::move(records);
    history.push(std::move(done));
    followHistory();
    return true;
}

bool Document::setProperty(std::string_view step, const std::string& key, std::string_view text)
{
    // Finding and setting a key needs a JSON object, so an absent mirror or one of another type is
    // replaced by an empty object.
    if (!edited.jsonMirror || !edited.jsonMirror->is_object())
        edited.jsonMirror = std::make_unique<nlohmann::json>(nlohmann::json::object());
    nlohmann::json& doc = *edited.jsonMirror;
    // No value stands for a key that was absent, which is not the same as an empty string.
    Snapshot before = document_records::PropertyRecord{key, std::nullopt};
    if (auto it = doc.find(key); it != doc.end())
        std::get<document_records::PropertyRecord>(before).value = *it;
    doc[key] = std::string(text);
    return record(step, StepFocus{}, std::move(before));
}

bool Document::setKind(std::string_view step, const SpriteKind& kind)
{
    Snapshot before = document_records::KindRecord{edited.spriteKind};
    edited.spriteKind = kind;
    return record(step, StepFocus{}, std::move(before));
}

bool Document::setSpriteMode(int mode)
{
    if (!validSpriteMode(mode))
        return false;
    SpriteKind kind = edited.spriteKind;
    kind.spriteMode = mode;
    return setKind("Sprite Mode", kind);
}

bool Document::setMagnified(bool magnified)
{
    SpriteKind kind = edited.spriteKind;
    kind.magnified = magnified;
    return setKind("Magnified Sprites", kind);
}

bool Document::setSpriteSize(int size)
{
    const int from = edited.spriteKind.spriteSize;
    if (!validSpriteSize(size) || size == from)
        return false;
    constexpr std::string_view step = "Sprite Size";
    ScopedStep joined(*this, step);
    // Both conversions need the old size, which was read before the kind changes; the step around
    // them lets one undo bring back bank, layers and size together.
    editBank(step, 0, [&](std::vector<SpritePattern>& bank) { bank = sprite_size::convertedBank(bank, from, size); });
    editGfxList(step, 0, [&](std::vector<SpriteGfx>& list) { sprite_size::convertLayers(list, from, size); });
    SpriteKind kind = edited.spriteKind;
    kind.spriteSize = size;
    return setKind(step, kind);
}

void Document::setLayerVisible(int gfx, int layer, bool visible)
{
    if (gfx < 0 || size_t(gfx) >= edited.spritesGFX.size())
        return;
    std::vector<SpriteLayer>& layers = edited.spritesGFX[size_t(gfx)].layers;
    if (layer >= 0 && size_t(layer) < layers.size())
        layers[size_t(layer)].visible = visible;
}

void Document::beginStep(std::string_view name)
{
    // Only the outermost call starts a step, so its name is the one kept; inner calls just add to
    // the depth.
    if (openDepth++ > 0)
        return;
    open = HistoryStep{};
    open.name = name;
}

void Document::endStep()
{
    // An extra call at depth 0 is ignored. It can come from a ScopedStep whose step endOpenSteps()
    // has already closed.
    if (openDepth == 0 || --openDepth > 0)
        return;
    HistoryStep step = std::move(open);
    // Emptied before followHistory() below, which takes any change left in the open step as
    // unsaved.
    open = HistoryStep{};
    // A stroke that painted cells back as they were changed nothing. Records
    // can overlap (a pattern and then the whole bank), so a step that changed
    // anything keeps every copy: undone in reverse, they give back the start.
    const bool changedNothing = std::all_of(step.changes.begin(), step.changes.end(), [&](const Snapshot& change) {
        return document_records::matchesProject(change, edited);
    });
    // A step with no records also counts as unchanged, since all_of is true for an empty list.
    if (!changedNothing) {
        step.id = history.takeId();
        history.push(std::move(step));
    }
    followHistory();
}

void Document::endOpenSteps()
{
    if (openDepth == 0)
        return;
    // At depth 1 the next endStep() acts as the outermost one, however deeply steps were nested.
    openDepth = 1;
    endStep();
}

std::string_view Document::undoName() const
{
    const HistoryStep* step = history.nextUndo();
    return step != nullptr ? std::string_view(step->name) : std::string_view();
}

std::string_view Document::redoName() const
{
    const HistoryStep* step = history.nextRedo();
    return step != nullptr ? std::string_view(step->name) : std::string_view();
}

bool Document::undo()
{
    // An unfinished gesture that changed something becomes a step first, and is then the one
    // undone.
    endOpenSteps();
    return followMove(history.undo(edited));
}

bool Document::redo()
{
    endOpenSteps();
    return followMove(history.redo(edited));
}

// After an undo or redo: what the editors show next and the saved state.
bool Document::followMove(const HistoryStep* step)
{
    if (step == nullptr)
        return false;
    movedFocus = step->focus;
    ++moves;
    followHistory();
    return true;
}

void Document::markSaved()
{
    // Open changes must be in the history before its position is noted, or they would land after
    // the saved position.
    endOpenSteps();
    savedPosition = history.position();
    followHistory();
}

void Document::newProject()
{
    seedNewProject(edited);
    startHistory();
    followHistory();
}

int Document::load(const std::string& path, storage::Repair repair)
{
    endOpenSteps();
    // Kept only to compare addresses: the mirror it points to may be gone after the load.
    const nlohmann::json* before = edited.jsonMirror.get();
    fileResult = storage::load(edited, path, repair);
    const int result = fileResult.code();
    // A load whose backup cannot be written has still replaced the project.
    if (result == 0 || edited.jsonMirror.get() != before) {
        keepFullBank(edited.patterns, geometryOf(edited));
        startHistory();
        followHistory();
    }
    return result;
}

namespace {

constexpr double saveLockSeconds = 2.0;

}  // namespace

int Document::save(const std::string& path, LockHeld held)
{
    endOpenSteps();
    // Another program changing the same file (korvane-cli import) holds its
    // lock: the save waits a moment for it, then says so and writes nothing.
    project_lock::Lock lock;
    std::error_code error;
    // Only a file that already exists is locked. The lock object lives to the end of the function,
    // so it covers the write below.
    if (held == LockHeld::No && std::filesystem::is_regular_file(path, error)) {
        const storage::Result locked = project_lock::acquire(path, saveLockSeconds, lock);
        if (locked.fault == storage::Fault::Locked) {
            fileResult = locked;
            fileResult.action = storage::Action::Save;
            return fileResult.code();
        }
    }
    fileResult = storage::save(edited, path, false);
    const int result = fileResult.code();
    if (result == 0)
        markSaved();
    return result;
}

int Document::savePart(const std::string& path, PartKind kind)
{
    // A partial file is not the whole project, so the saved position does not move.
    fileResult = storage::savePart(edited, path, kind, false);
    return fileResult.code();
}

int Document::loadPart(const std::string& path, PartKind kind, storage::Repair repair)
{
    endOpenSteps();
    Snapshot before = kind == PartKind::Patterns ? Snapshot(document_records::BankRecord{edited.patterns})
                                                 : Snapshot(document_records::GfxListRecord{edited.spritesGFX});
    fileResult = storage::loadPart(edited, path, kind, repair);
    const int result = fileResult.code();
    keepFullBank(edited.patterns, geometryOf(edited));
    const StepFocus focus = kind == PartKind::Patterns ? StepFocus{.pattern = 0} : StepFocus{.gfx = 0, .layer = 0};
    // The result need not be checked first: if the load failed without changing anything, the copy
    // still matches and no step is recorded.
    record(kind == PartKind::Patterns ? "Load Patterns" : "Load Sprites GFX", focus, std::move(before));
    // record() returns without touching the flag when nothing changed, so it is brought up to date
    // here.
    followHistory();
    return result;
}
