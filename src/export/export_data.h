// The walk over the project's data that every export format shares: each
// kind of data (palettes, the pattern bank, the Sprite GFX) as labelled runs
// of the bytes the V9938 and the game take, with what each line means. The
// format writers only lay these out in their own syntax, so a new kind of
// data is a new walk here and a line in `dataKinds`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_set.h"

namespace exporter {

enum class DataKind { Palettes, Patterns, Gfx, Anims };

struct DataKindInfo {
    DataKind kind;
    DataSet set;             // the export of this kind alone
    const char* optionName;  // korvane-cli's --only value
};

// In the order the files are written.
inline constexpr DataKindInfo dataKinds[] = {
    {DataKind::Palettes, DataSet::Palettes, "palettes"},
    {DataKind::Patterns, DataSet::Patterns, "patterns"},
    {DataKind::Gfx, DataSet::Gfx, "gfx"},
    {DataKind::Anims, DataSet::Anims, "anims"},
};

// The kinds a data set holds, in file order.
std::vector<DataKind> kindsOf(DataSet set);

// One line of data: its bytes and what they mean (empty: nothing to say).
struct DataRow {
    std::vector<uint8_t> bytes;
    std::string note;
};

// One palette, pattern, colour table or Sprite GFX under its own label.
struct DataBlock {
    std::string label;                 // without a prefix: "palette_1"
    std::string note;                  // project text, already safe for a comment
    std::vector<std::string> picture;  // comment lines above the rows (the pattern's pixels)
    std::vector<DataRow> rows;
    size_t byteCount() const;
};

// Blocks back to back under one label ("palettes", "sprite_colors"), or,
// with an empty label, blocks reached only through the kind's address table.
struct DataGroup {
    std::string label;
    std::vector<DataBlock> blocks;
    enum class Spacing { None, BlankAfterBlock, BlankBeforeBlock } spacing = Spacing::None;
    // The size of every block when it is fixed (the row of a C array), else 0.
    size_t blockSize = 0;
};

struct KindData {
    DataKind kind = DataKind::Palettes;
    std::string file;        // file name without prefix and extension: "palettes"
    std::string countName;   // without prefix: "PALETTE_COUNT"
    size_t count = 0;        // the number the count constant holds
    std::string countedWhat; // "palettes", for messages
    // When not empty: a table of the addresses of the first group's blocks
    // comes first ("sprite_gfx_table").
    std::string tableLabel;
    std::vector<DataGroup> groups;
    // A value no export format can hold (a layer count above one byte);
    // empty when there is none.
    std::string problem;
};

KindData walkData(DataKind kind, const ExportInput& input);
KindData walkPalettes(std::span<const Palette> palettes);
KindData walkPatterns(std::span<const SpritePattern> patterns);
KindData walkGfx(std::span<const SpriteGfx> gfx);
// Frames naming a Sprite GFX the list (of `gfxCount`) lacks are left out.
KindData walkAnims(std::span<const Animation> animations, size_t gfxCount);

// The names a prefix gives: labels and identifiers with the prefix as it is,
// constants (the counts) with it upper-cased, files with it in front.
struct Names {
    std::string prefix;
    std::string label(std::string_view base) const;
    std::string constant(std::string_view base) const;
    std::string file(std::string_view base, std::string_view extension) const;
};

// One file a format writes for a kind: its name (without a folder) and contents.
struct FormatFile {
    std::string name;
    std::string text;
};

// The sprite geometry's numbers as the notes at the top of the files give them.
struct GeometryText {
    std::string count = std::to_string(spriteGeometry.patternsPerBank());   // patterns in the bank
    std::string bytes = std::to_string(spriteGeometry.bytesPerPattern());   // bytes of one pattern
    std::string size = std::to_string(spriteGeometry.patternSide) + "x" + std::to_string(spriteGeometry.patternSide);
    std::string mode = std::to_string(spriteGeometry.spriteMode);
    std::string lastLine = std::to_string(spriteGeometry.patternSide - 1);
    std::string lines = std::to_string(spriteGeometry.colourLines());      // colour bytes of one pattern
    std::string step = std::to_string(spriteGeometry.chipPatternsPerPattern());  // attribute pattern number step
};

// The longest prefix taken: with it every label stays within what the
// assemblers and linkers keep apart.
inline constexpr size_t maxPrefixLength = 32;

// Why `prefix` cannot start the exported names, or empty when it can: a
// letter first, then letters, digits and underscores (ASCII).
std::string prefixProblem(std::string_view prefix);

}  // namespace exporter
