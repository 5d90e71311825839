// What an export reads: the project's palettes, pattern bank, Sprite GFX and
// animations, and which of them one export writes.
#pragma once

#include <span>
#include <string>

#include "project/project.h"

namespace exporter {

enum class DataSet { All, Palettes, Patterns, Gfx, Anims };

// What an export writes. The spans point into the project's lists.
struct ExportInput {
    std::string title;
    std::span<const Palette> palettes;        // without the placeholder palette
    std::span<const SpritePattern> patterns;  // as many as the kind's bank holds are written; missing ones as blank
    std::span<const SpriteGfx> gfx;
    std::span<const Animation> animations;
    SpriteKind kind;  // the project's sprite mode, size and magnification
};

// The project's data: palettes 1 to n-1, the bank and the Sprite GFX list.
ExportInput inputFrom(const Project& project);

// Project text as it may stand in a comment: every control character
// (line breaks included) becomes a space.
std::string commentText(const std::string& text);

}  // namespace exporter
