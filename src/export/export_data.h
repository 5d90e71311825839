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
    // A second label from the project's name, beside the numbered one
    // ("sprite_gfx_Knight"); empty when the name gives no symbol.
    std::string alias;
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

// How a Sprite GFX's layers are written: x, y, pattern in sprite space, or
// as the sprite attribute table takes them (y - 1, x, pattern number,
// colour) with signed offsets from the Sprite GFX's anchor.
enum class LayerLayout { Offsets, Sat };

// A constant after the count: a Sprite GFX's or animation's 0-based index
// under a name from the project ("SPRITE_GFX_KNIGHT", without prefix), the
// pattern base.
struct IndexConstant {
    std::string name;
    size_t value = 0;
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
    // After the count: the index of every block of the first group by name,
    // for the kinds whose blocks the project names (Sprite GFX, animations);
    // their labels start with itemLabel, the constants with itemConstant.
    std::vector<IndexConstant> constants;
    std::string itemLabel;     // "sprite_gfx_"
    std::string itemConstant;  // "SPRITE_GFX_"
    // The patterns and layers: fewer patterns than the bank holds (only
    // the used ones), and the base added to the pattern numbers.
    bool partialBank = false;
    int patternBase = 0;
    LayerLayout layers = LayerLayout::Offsets;
    // A value no export format can hold (a layer count above one byte);
    // empty when there is none.
    std::string problem;
    // The sprites the data is for: the sizes of the patterns and layers and
    // what the headers say.
    SpriteKind sprites;
    SpriteGeometry geometry() const { return geometryFor(sprites); }
    // Lines the file headers add after what they say about the kind.
    std::vector<std::string> notes;
};

// What the pattern and Sprite GFX data hold beyond the model itself.
struct DataOptions {
    bool usedOnly = false;  // only the patterns some Sprite GFX shows, in order of first use
    int patternBase = 0;    // added to every pattern number the layers give
    LayerLayout layers = LayerLayout::Offsets;
};

// The patterns an export writes: `written` the bank's pattern of each
// written one, in order; `number` the number the layer data gives each bank
// pattern (its place in `written` plus the base; -1 when not written).
struct PatternNumbering {
    std::vector<int> written;
    std::vector<int> number;
    int base = 0;
    // Why the numbers do not stay within the bank, or empty.
    std::string problem;
};
PatternNumbering numberPatterns(std::span<const SpriteGfx> gfx, const DataOptions& options,
                                const SpriteGeometry& geometry = spriteGeometry);

KindData walkData(DataKind kind, const ExportInput& input, const DataOptions& options = {});
KindData walkPalettes(std::span<const Palette> palettes);
// Patterns of `sprites`' size; in sprite mode 1 no colour table (a plane's
// colour is its layer's).
KindData walkPatterns(std::span<const SpritePattern> patterns, const PatternNumbering& numbering,
                      SpriteKind sprites = {});
KindData walkPatterns(std::span<const SpritePattern> patterns);
// In sprite mode 1 every layer carries its colour.
KindData walkGfx(std::span<const SpriteGfx> gfx, const PatternNumbering& numbering,
                 LayerLayout layout = LayerLayout::Offsets, SpriteKind sprites = {});
KindData walkGfx(std::span<const SpriteGfx> gfx);
// Frames naming a Sprite GFX the list (of `gfxCount`) lacks are left out.
KindData walkAnims(std::span<const Animation> animations, size_t gfxCount);

// The longest symbol taken from a project name.
inline constexpr size_t maxSymbolLength = 24;

// The symbol each name gives, in order: its ASCII letters and digits, every
// run of other characters one underscore (none at either end), cut at
// maxSymbolLength. A symbol that equals (ignoring case) an earlier one or
// one of `reserved` gets _2, _3, ...; a name without a letter gives an
// empty symbol (its item is known by its number).
std::vector<std::string> nameSymbols(std::span<const std::string> names, std::span<const char* const> reserved);

// The lines the file headers give about the numbering of Sprite GFX and
// animations, with the names as the format spells them: `label`
// "sprite_gfx_", `constant` "SPRITE_GFX_", `table` "sprite_gfx_table".
// Empty for the other kinds.
std::vector<std::string> numberingNote(const KindData& data, const std::string& label, const std::string& constant,
                                       const std::string& table);

std::string upperCased(std::string text);

// The lines the pattern and Sprite GFX headers add when only the used
// patterns are written or a pattern base is set (empty when neither);
// `colours` is the colour table as the format names it.
std::vector<std::string> patternNote(const KindData& data, const std::string& colours);

// The Sprite GFX header's lines about attribute-table layers, with the
// names as the format spells them (`table` "sprite_gfx_table", `record`
// "sprite_gfx_J", `colours` "sprite_color_<n>").
std::vector<std::string> satAbout(const std::string& table, const std::string& record, const std::string& colours,
                                  const SpriteGeometry& geometry = spriteGeometry);

// The Sprite GFX header's lines about offset layers, for sprite mode 1
// (x, y, pattern, colour); `table` and `record` as for satAbout.
std::vector<std::string> mode1OffsetsAbout(const std::string& table, const std::string& record,
                                           const SpriteGeometry& geometry);

// The line every header of data for other sprites than 16x16 sprite mode 2
// starts its notes with ("8x8 sprites, sprite mode 1 (MSX1), magnified."),
// or empty for those.
std::vector<std::string> spriteKindNote(const KindData& data);

// The pattern header's lines for other sprites than 16x16 sprite mode 2,
// with the names as the format spells them (`pattern` "sprite_pattern_K",
// `bank` "sprite_patterns", `colour` "sprite_color_K", `constants` the
// three constants of spriteKindConstants).
struct PatternNames {
    std::string pattern;
    std::string bank;
    std::string colour;
    std::string constants;
};
std::vector<std::string> otherPatternsAbout(const KindData& data, const PatternNames& names);

// The constants the pattern file adds for other sprites than 16x16 sprite
// mode 2, so that a game can check what it loads: SPRITE_MODE, SPRITE_SIZE,
// SPRITE_MAGNIFIED (without prefix).
std::vector<IndexConstant> spriteKindConstants(SpriteKind sprites);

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
    explicit GeometryText(const SpriteGeometry& g = spriteGeometry)
        : count(std::to_string(g.patternsPerBank())),
          bytes(std::to_string(g.bytesPerPattern())),
          size(std::to_string(g.patternSide) + "x" + std::to_string(g.patternSide)),
          mode(std::to_string(g.spriteMode)),
          lastLine(std::to_string(g.patternSide - 1)),
          lines(std::to_string(g.colourLines())),
          step(std::to_string(g.chipPatternsPerPattern()))
    {
    }
    std::string count;     // patterns in the bank
    std::string bytes;     // bytes of one pattern
    std::string size;
    std::string mode;
    std::string lastLine;
    std::string lines;     // colour bytes of one pattern
    std::string step;      // attribute pattern number step
    // The attribute table's number of pattern `number`: "K*4", or "K" for
    // 8x8 patterns.
    std::string times(const std::string& number) const { return step == "1" ? number : number + "*" + step; }
};

// The longest prefix taken: with it every label stays within what the
// assemblers and linkers keep apart.
inline constexpr size_t maxPrefixLength = 32;

// Why `prefix` cannot start the exported names, or empty when it can: a
// letter first, then letters, digits and underscores (ASCII).
std::string prefixProblem(std::string_view prefix);

}  // namespace exporter
