// The records one step of the edit history can hold: a copy of one part of
// the project as it is not now (before the step while it is done, after it
// while it is undone). Undo and redo exchange the copy with the project.
//
// A new kind of record is one struct here and one overload of each of the
// four functions below (sameRecord, matchesProject, exchange, bytesOf).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/project.h"

namespace document_records {

struct PatternRecord {  // one pattern of the bank, held apart so that the other records stay small
    int index = 0;
    std::unique_ptr<SpritePattern> value;
};
struct BankRecord {  // the whole bank (an exchange, a partial load)
    std::vector<SpritePattern> value;
};
struct GfxRecord {  // one Sprite GFX with its layers
    int index = 0;
    SpriteGfx value;
};
struct GfxListRecord {  // the Sprite GFX list (add, delete, a partial load)
    std::vector<SpriteGfx> value;
};
struct PalettesRecord {
    std::vector<Palette> value;
};
struct AnimationsRecord {  // the animation list with every animation's frames
    std::vector<Animation> value;
};
struct PropertyRecord {  // one key of the project document (title, export directory)
    std::string key;
    std::optional<nlohmann::json> value;  // empty: the key is absent
};

struct KindRecord {  // the sprite mode, size and magnification
    SpriteKind value;
};

using Snapshot = std::variant<PatternRecord, BankRecord, GfxRecord, GfxListRecord, PalettesRecord, PropertyRecord,
                              AnimationsRecord, KindRecord>;

// Whether the two name the same part of the project.
bool sameRecord(const Snapshot& a, const Snapshot& b);
// Whether the stored data in `snapshot` equals the project's.
bool matchesProject(const Snapshot& snapshot, const Project& project);
// Exchanges the snapshot's data with the project's; a record the project no
// longer holds is left alone.
void exchange(Snapshot& snapshot, Project& project);
// Bytes the snapshot holds, its heap storage included.
size_t bytesOf(const Snapshot& snapshot);

bool samePalettes(const std::vector<Palette>& a, const std::vector<Palette>& b);

}  // namespace document_records
