// The project document: the project the program edits, its bounded edit
// history and the saved state, which follows the history.
//
// Readers see the project through project(), const; nothing outside this
// layer can change it. Every change of project data goes through the door:
//
//     bool editPattern(step, index, edit)       one pattern of the bank
//     bool editBank(step, focusPattern, edit)   the whole bank (exchange, load)
//     bool editGfx(step, gfx, layer, edit)      one Sprite GFX and its layers
//     bool editGfxList(step, focusGfx, edit)    the Sprite GFX list
//     bool editPalettes(step, focusPalette, edit)
//     bool editAnimations(step, focusAnimation, edit)   the animation list
//     bool setProperty(step, key, text)         one string of the project file
//     bool setSpriteMode(mode), setSpriteSize(size), setMagnified(on)
//                                               the kind of sprite, one step each
//
// Each call copies the record it names, runs `edit` (any callable taking the
// record by reference, normally one of the pure operations of pattern_ops,
// layer_edits or the palette list edits) and records a step named `step` only
// when the stored data really changed. It returns whether it did. The focus
// arguments say what the editor shows after the step is undone or redone.
//
//     document.editPattern("FLIP V", current, [&](SpritePattern& p) { pattern_ops::flipVertical(p, side); });
//     document.editGfx("Delete Layer", gfx, layer,
//                      [&](SpriteGfx& g) { deleteLayer(g, index, currentLayer); });
//
// Gestures and compound edits: between beginStep(name) and endStep() every
// call joins one step called `name`, each record copied on its first change
// only (a canvas stroke, a slider drag, one active edit of a text field, or an
// import that adds patterns and Sprite GFX at once). Steps nest; the outermost
// endStep records. A new kind of record (say an animations list) is one
// snapshot struct in snapshot.h and one edit call here.
//
// New, Open and the partial loads are here too: New and Open start an empty
// history, a partial load is one step, a save marks the step it saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "document/history.h"
#include "project/project.h"
#include "project/project_storage.h"

// A bank always holds geometry.patternsPerBank() patterns (64 of 16x16, 256
// of 8x8): the editors address it by pattern number.
void keepFullBank(std::vector<SpritePattern>& patterns, const SpriteGeometry& geometry);

// A project as New leaves it: a new JSON mirror, the list's placeholder and
// the presets, a bank of blank patterns and no Sprite GFX.
void seedNewProject(Project& project);

class Document {
public:
    explicit Document(Project& project, HistoryLimits limits = {});
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const Project& project() const { return edited; }

    template <class Edit>
    bool editPattern(std::string_view step, int index, Edit&& edit)
    {
        if (index < 0 || size_t(index) >= edited.patterns.size())
            return false;
        document_records::Snapshot before = document_records::PatternRecord{
            index, std::make_unique<SpritePattern>(edited.patterns[size_t(index)])};
        std::forward<Edit>(edit)(edited.patterns[size_t(index)]);
        return record(step, StepFocus{.pattern = index}, std::move(before));
    }

    template <class Edit>
    bool editBank(std::string_view step, int focusPattern, Edit&& edit)
    {
        document_records::Snapshot before = document_records::BankRecord{edited.patterns};
        std::forward<Edit>(edit)(edited.patterns);
        return record(step, StepFocus{.pattern = focusPattern}, std::move(before));
    }

    template <class Edit>
    bool editGfx(std::string_view step, int gfx, int layer, Edit&& edit)
    {
        if (gfx < 0 || size_t(gfx) >= edited.spritesGFX.size())
            return false;
        document_records::Snapshot before = document_records::GfxRecord{gfx, edited.spritesGFX[size_t(gfx)]};
        std::forward<Edit>(edit)(edited.spritesGFX[size_t(gfx)]);
        return record(step, StepFocus{.gfx = gfx, .layer = layer}, std::move(before));
    }

    template <class Edit>
    bool editGfxList(std::string_view step, int focusGfx, Edit&& edit)
    {
        document_records::Snapshot before = document_records::GfxListRecord{edited.spritesGFX};
        std::forward<Edit>(edit)(edited.spritesGFX);
        return record(step, StepFocus{.gfx = focusGfx, .layer = 0}, std::move(before));
    }

    template <class Edit>
    bool editPalettes(std::string_view step, int focusPalette, Edit&& edit)
    {
        document_records::Snapshot before = document_records::PalettesRecord{edited.palettes};
        std::forward<Edit>(edit)(edited.palettes);
        return record(step, StepFocus{.palette = focusPalette}, std::move(before));
    }

    template <class Edit>
    bool editAnimations(std::string_view step, int focusAnimation, Edit&& edit)
    {
        document_records::Snapshot before = document_records::AnimationsRecord{edited.animations};
        std::forward<Edit>(edit)(edited.animations);
        return record(step, StepFocus{.animation = focusAnimation}, std::move(before));
    }

    bool setProperty(std::string_view step, const std::string& key, std::string_view text);

    // The kind of sprite, each one step. A change of size converts the bank
    // and the layers' pattern numbers as the chip reads the same pattern
    // table (sprite_size_conversion.h), in the same step. An invalid value
    // changes nothing. They return whether the project changed.
    bool setSpriteMode(int mode);
    bool setSpriteSize(int size);
    bool setMagnified(bool magnified);

    // Pads or cuts the bank back to a full bank, without a step: only a
    // project built by hand holds another number.
    void keepBankSize() { keepFullBank(edited.patterns, geometryOf(edited)); }

    // Layer visibility is not kept in files: it changes without a step.
    void setLayerVisible(int gfx, int layer, bool visible);

    void beginStep(std::string_view name);
    void endStep();
    bool stepOpen() const { return openDepth > 0; }
    // Ends every open step (the frame loop calls it once no gesture can be going on).
    void endOpenSteps();

    bool canUndo() const { return history.canUndo(); }
    bool canRedo() const { return history.canRedo(); }
    // The names of the steps undo and redo would act on; empty when none.
    std::string_view undoName() const;
    std::string_view redoName() const;
    bool undo();
    bool redo();
    // Counts undos and redos, so views can tell one happened since they last looked.
    uint64_t historyMoves() const { return moves; }
    // The focus of the step the last undo or redo acted on.
    const StepFocus& lastMoveFocus() const { return movedFocus; }

    const History& steps() const { return history; }

    // The project differs from the last saved or loaded state.
    bool unsaved() const { return edited.unsaved; }
    void markSaved();

    // Storage (project_storage.h): 0 on success, 1 on failure, and
    // lastFileResult says which file failed and why. A new project holds the
    // placeholder and the preset palettes, a bank of blank patterns, no Sprite GFX.
    void newProject();
    // A project the editors would have to change is refused (Fault::NeedsRepair)
    // unless `repair` says to change it (the result lists the changes).
    int load(const std::string& path, storage::Repair repair = storage::Repair::Refuse);
    // A save of the project takes the file's lock (project_lock.h) for the
    // time it writes, unless the caller already holds it for a whole
    // read-modify-write; while another program holds it the save says so.
    enum class LockHeld { No, ByCaller };
    int save(const std::string& path, LockHeld lock = LockHeld::No);
    int savePart(const std::string& path, PartKind kind);
    // A partial file the editors would have to change is refused as a project
    // is, unless `repair` says to change it.
    int loadPart(const std::string& path, PartKind kind, storage::Repair repair = storage::Repair::Refuse);
    const storage::Result& lastFileResult() const { return fileResult; }

private:
    bool record(std::string_view step, const StepFocus& focus, document_records::Snapshot before);
    bool setKind(std::string_view step, const SpriteKind& kind);
    void followHistory();
    bool followMove(const HistoryStep* step);
    void startHistory();

    Project& edited;
    storage::Result fileResult;
    History history;
    HistoryStep open;
    int openDepth = 0;
    uint64_t savedPosition = 0;
    uint64_t moves = 0;
    StepFocus movedFocus;
};

// Holds one step open for its lifetime.
class ScopedStep {
public:
    ScopedStep(Document& document, std::string_view name) : document(document) { document.beginStep(name); }
    ~ScopedStep() { document.endStep(); }
    ScopedStep(const ScopedStep&) = delete;
    ScopedStep& operator=(const ScopedStep&) = delete;

private:
    Document& document;
};
