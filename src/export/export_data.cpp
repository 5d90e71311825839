/*
 * Turns the project's palettes, patterns, Sprite GFX and animations into KindData: labelled groups
 * of blocks whose rows hold bytes and a note, ready for a format writer. walkData picks the walk
 * for a kind; the pattern and Sprite GFX walks both depend on numberPatterns, which decides the
 * patterns written and their numbers, so both must get the same numbering. Values too large for
 * their field are cut or clamped, and where that would lose data the first such case is put in the
 * problem field. The remaining functions build the explanatory text, symbol names and prefixes
 * that go around those bytes.
 */
#include "export/export_data.h"

#include <algorithm>
#include <cstdio>

namespace exporter {
namespace {

// Channel bytes of a palette word as the palette port takes them; fields
// above 7 are written as 7, as the editor shows them.
uint8_t paletteHigh(PaletteEntry word) { return uint8_t((paletteRed(word) << 4) | paletteBlue(word)); }
// Green has the second byte to itself: red 7, green 3, blue 5 are written as 0x75, 0x03.
uint8_t paletteLow(PaletteEntry word) { return uint8_t(paletteGreen(word)); }

// Only the value 1 counts as set; whatever else pixel returns is exported as a clear bit.
bool pixelSet(const SpritePattern& pattern, int x, int y) { return pattern.pixel(x, y) == 1; }

// The leftmost pixel goes to bit 7: with pixels 0 and 2 of the column set, the byte is 0x80 | 0x20
// = 0xA0.
uint8_t columnByte(const SpritePattern& pattern, int firstColumn, int y)
{
    int value = 0;
    for (int x = 0; x < SpriteGeometry::pixelsPerByte; ++x)
        if (pixelSet(pattern, firstColumn + x, y))
            value |= 0x80 >> x;
    return uint8_t(value);
}

// The clamp keeps the code within four bits; a larger value would spill into the flag bits of
// colourByte.
int colourCode(const SpritePattern& pattern, int y) { return std::clamp(pattern.lineColour[size_t(y)], 0, 15); }

// Bit 6 is the OR flag and the low four bits the colour: colour 5 with OR gives 0x45.
uint8_t colourByte(const SpritePattern& pattern, int y)
{
    return uint8_t((pattern.lineOr[size_t(y)] ? 0x40 : 0) | colourCode(pattern, y));
}

constexpr size_t maxLayerCount = 255;  // the layer count is one byte in every format

// A sprite mode 1 plane's colour: the attribute table's colour code.
uint8_t layerColour(const SpriteLayer& layer) { return uint8_t(std::clamp(layer.colour, 0, 15)); }

std::string ticksText(int ticks) { return std::to_string(ticks) + (ticks == 1 ? " tick" : " ticks"); }

// The pattern number a layer gives in the exported data; a number outside
// the bank is taken as the nearest pattern, as the editor shows it.
uint8_t patternNumber(const PatternNumbering& numbering, int pattern)
{
    // A pattern that was not numbered holds -1 here, which the second clamp turns into 0. The
    // number table must not be empty, as the upper bound would then fall below the lower one.
    const int number = numbering.number[size_t(std::clamp(pattern, 0, int(numbering.number.size()) - 1))];
    return uint8_t(std::clamp(number, 0, 255));
}

bool asciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool asciiDigit(char c) { return c >= '0' && c <= '9'; }

// Makes a project name usable as part of a label. Each run of other characters, underscores
// included, becomes one underscore, and none is put at the front: "Big  Knight!" gives
// "Big_Knight". The result is empty when no letter is left.
std::string symbolOf(const std::string& name)
{
    std::string symbol;
    for (char c : name) {
        if (asciiLetter(c) || asciiDigit(c))
            symbol += c;
        else if (!symbol.empty() && symbol.back() != '_')
            symbol += '_';
    }
    if (symbol.size() > maxSymbolLength)
        symbol.resize(maxSymbolLength);
    // Trimming comes after the cut to maxSymbolLength, because the cut itself can leave an
    // underscore at the end.
    while (!symbol.empty() && symbol.back() == '_')
        symbol.pop_back();
    // At least one letter is required, since a name such as "2" would otherwise produce the label
    // sprite_gfx_2, which already belongs to the second block.
    for (char c : symbol)
        if (asciiLetter(c))
            return symbol;
    return {};
}

// Names for the blocks of `group` from the project's names: the alias
// labels ("sprite_gfx_Knight") and the index constants, SPRITE_GFX_J for a
// block whose name gives no symbol.
void nameBlocks(KindData& data, const std::vector<std::string>& projectNames, const std::string& labelBase,
                const std::string& constantBase)
{
    // A filled itemLabel is also what makes numberingNote produce its text.
    data.itemLabel = labelBase;
    data.itemConstant = constantBase;
    // These words are taken by the names next to the items: an item called "Count" would otherwise
    // define SPRITE_GFX_COUNT a second time.
    static constexpr const char* reserved[] = {"COUNT", "TABLE"};
    const std::vector<std::string> symbols = nameSymbols(projectNames, reserved);
    std::vector<DataBlock>& blocks = data.groups.front().blocks;
    for (size_t i = 0; i < blocks.size() && i < symbols.size(); ++i) {
        if (!symbols[i].empty())
            blocks[i].alias = labelBase + symbols[i];
        // The fallback number counts from 1 like the labels, while the constant's value counts
        // from 0: a third block without a symbol gives SPRITE_GFX_3 = 2.
        const std::string symbol = symbols[i].empty() ? std::to_string(i + 1) : upperCased(symbols[i]);
        data.constants.push_back({constantBase + symbol, i});
    }
}

}  // namespace

// Works on ASCII letters alone, so the result does not depend on the locale and other bytes pass
// unchanged.
std::string upperCased(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// Gives one symbol per name, distinct even when case is ignored, because the index constants are
// upper-cased. "Knight" followed by "KNIGHT" gives "Knight" and "KNIGHT_2".
std::vector<std::string> nameSymbols(std::span<const std::string> names, std::span<const char* const> reserved)
{
    std::vector<std::string> taken;
    for (const char* word : reserved)
        taken.push_back(upperCased(word));
    auto isTaken = [&](const std::string& symbol) {
        return std::find(taken.begin(), taken.end(), upperCased(symbol)) != taken.end();
    };
    std::vector<std::string> symbols;
    for (const std::string& name : names) {
        const std::string base = symbolOf(name);
        std::string symbol = base;
        // Suffixes are tried upwards until one is free, since "Knight_2" may itself be the name of
        // an earlier item.
        for (int n = 2; !symbol.empty() && isTaken(symbol); ++n)
            symbol = base + "_" + std::to_string(n);
        if (!symbol.empty())
            taken.push_back(upperCased(symbol));
        // Empty symbols are stored too, so that symbols[i] still belongs to names[i].
        symbols.push_back(symbol);
    }
    return symbols;
}

// Kinds whose blocks were not given names from the project have an empty itemLabel and get no
// note.
std::vector<std::string> numberingNote(const KindData& data, const std::string& label, const std::string& constant,
                                       const std::string& table)
{
    if (data.itemLabel.empty())
        return {};
    return {"Numbering: " + label + "J counts from 1 as the editor lists them;",
            table + " and every index count from 0, so " + label + "J is entry",
            "J - 1. " + constant + "<NAME> is that index by the item's name, " + label + "<Name>",
            "a second label of its data (the letters, digits and _ of the name;",
            constant + "J when it has none)."};
}

// Explains only what differs from a full bank numbered from 0; with neither a partial bank nor a
// pattern base the result is empty. Palettes and animations get no lines, as they hold no pattern
// numbers.
std::vector<std::string> patternNote(const KindData& data, const std::string& colours)
{
    std::vector<std::string> lines;
    const std::string base = std::to_string(data.patternBase);
    if (data.kind == DataKind::Patterns) {
        if (data.partialBank)
            lines.insert(lines.end(), {"Only the patterns the Sprite GFX use are here, K in the order of first",
                                       "use; the note of each names its pattern in the project's bank."});
        if (data.patternBase != 0)
            lines.insert(lines.end(), {"Pattern base " + base + ": load them from pattern " + base
                                           + " of the sprite pattern table on;",
                                       "the layers' pattern numbers are K + " + base + "."});
    } else if (data.kind == DataKind::Gfx) {
        if (data.partialBank)
            lines.push_back("Only the used patterns are exported: the pattern numbers are theirs.");
        // Without a colour table there is nothing to look up by pattern number. With one, the
        // reader has to subtract the base: for base 16, pattern 20 has its colours at entry 4.
        if (data.patternBase != 0 && data.geometry().planeColourBytes == 0)
            lines.push_back("The pattern numbers hold the pattern base " + base + ".");
        else if (data.patternBase != 0)
            lines.push_back("The pattern numbers hold the pattern base " + base + ": the colours of pattern P are "
                            + colours + " P - " + base + ".");
    }
    return lines;
}

// The two texts differ in the fourth byte of a layer: the layer's own colour where the geometry
// has no colour table, otherwise 0 with the colours in a table of their own. They have to agree
// with the rows that walkGfx writes for LayerLayout::Sat, and the colours argument is used only in
// the second.
std::vector<std::string> satAbout(const std::string& table, const std::string& record, const std::string& colours,
                                  const SpriteGeometry& geometry)
{
    const std::string number = GeometryText(geometry).times("pattern");
    if (geometry.planeColourBytes == 0)
        return {"The composite sprites (Sprite GFX) as sprite attribute table entries. " + table,
                "holds the address of each one, in order. " + record + ": the number of layers,",
                "then 4 bytes per layer to copy into the attribute table: y - 1, x,",
                "pattern number (" + number + "), colour (the layer's, bits 0 to 3). y and x",
                "are signed offsets from the Sprite GFX's anchor: add the sprite's position",
                "(the line the anchor shows on; y already one line up, as the chip shows",
                "a sprite one line below its Y). Layer 0 is the front one: give it the",
                "lowest sprite plane."};
    return {"The composite sprites (Sprite GFX) as sprite attribute table entries. " + table,
            "holds the address of each one, in order. " + record + ": the number of layers,",
            "then 4 bytes per layer to copy into the attribute table: y - 1, x,",
            "pattern number (" + number + "), colour (0 in sprite mode 2). y and x are",
            "signed offsets from the Sprite GFX's anchor: add the sprite's position",
            "(the line the anchor shows on; y already one line up, as the chip shows",
            "a sprite one line below its Y). Layer 0 is the front one: give it the",
            "lowest sprite plane, with its colours from " + colours + "."};
}

// Describes the rows of LayerLayout::Offsets with a colour byte, which walkGfx adds only where
// there is no colour table.
std::vector<std::string> mode1OffsetsAbout(const std::string& table, const std::string& record,
                                           const SpriteGeometry& geometry)
{
    const std::string number = GeometryText(geometry).times("pattern");
    return {"The composite sprites (Sprite GFX). " + table + " holds the address",
            "of each one, in order. " + record + ": the number of layers, then one line",
            "per layer: x, y, pattern, colour. Layer 0 is the front one: give it the",
            "lowest sprite plane. Place a layer at the sprite's position plus (x, y),",
            "with pattern number " + number + " and the colour (bits 0 to 3 of the",
            "colour byte) in the attribute table."};
}

namespace {

// The default kind is the value-initialised SpriteKind; the note and the constants about the
// sprite kind are both left out for it.
bool defaultSprites(SpriteKind sprites) { return sprites == SpriteKind{}; }

}  // namespace

std::vector<std::string> spriteKindNote(const KindData& data)
{
    if (defaultSprites(data.sprites))
        return {};
    const SpriteGeometry geometry = data.geometry();
    const std::string side = std::to_string(geometry.patternSide);
    // Any mode other than 1 is described as mode 2.
    const std::string chip = geometry.spriteMode == 1 ? " (TMS9918, MSX1)" : " (V9938, MSX2)";
    return {"For " + side + "x" + side + " sprites, sprite mode " + std::to_string(geometry.spriteMode) + chip
                + (data.sprites.magnified ? ", magnified." : ", not magnified."),
            ""};
}

// Returned in the order the writers receive them; walkPatterns adds them after
// SPRITE_PATTERN_BASE.
std::vector<IndexConstant> spriteKindConstants(SpriteKind sprites)
{
    if (defaultSprites(sprites))
        return {};
    const SpriteGeometry geometry = geometryFor(sprites);
    return {{"SPRITE_MODE", size_t(geometry.spriteMode)},
            {"SPRITE_SIZE", size_t(geometry.patternSide)},
            {"SPRITE_MAGNIFIED", sprites.magnified ? 1u : 0u}};
}

// Builds the text from the geometry, so that byte counts, line numbers and the pattern number
// formula follow the sprite size. The colour table paragraph appears under the same condition,
// planeColourBytes above 0, under which walkPatterns writes that table.
std::vector<std::string> otherPatternsAbout(const KindData& data, const PatternNames& names)
{
    const SpriteGeometry geometry = data.geometry();
    const GeometryText text(geometry);
    const bool colourTable = geometry.planeColourBytes > 0;
    std::vector<std::string> lines{
        "The " + std::to_string(data.count) + " sprite patterns (" + text.size + ", sprite mode " + text.mode + ")"
        + (colourTable ? " and their colour table." : "; a plane's colour is its layer's (Sprite GFX).")};
    // A pattern one column wide is simply one byte per line; a wider one needs the column order
    // spelled out, because its bytes do not run across the lines.
    if (geometry.columnsPerPattern() == 1)
        lines.insert(lines.end(), {names.pattern + ": " + text.bytes + " bytes, one per line from line 0 to "
                                       + text.lastLine + "; the most",
                                   "significant bit is the leftmost pixel."});
    else
        lines.insert(lines.end(), {names.pattern + ": " + text.bytes + " bytes in the chip's " + text.size
                                       + " order, the left 8-pixel",
                                   "column for lines 0 to " + text.lastLine + ", then the right column; the most",
                                   "significant bit is the leftmost pixel."});
    lines.insert(lines.end(), {"Copy " + names.bank + " (" + std::to_string(data.count) + " x " + text.bytes
                                   + " bytes) to the sprite pattern table;",
                               "in the attribute table pattern K is number " + text.times("K") + "."});
    if (colourTable)
        lines.insert(lines.end(), {names.colour + ": " + text.lines + " bytes, one per line, for the sprite colour",
                                   "table of the plane that shows pattern K (its first " + text.lines
                                       + " of 16): bit 6 the",
                                   "OR (CC) bit, bits 0 to 3 the colour code."});
    lines.insert(lines.end(), {names.constants + " say which sprites these are",
                               "(mode 1 or 2, size 8 or 16, magnified 1 or 0)."});
    return lines;
}

// The kinds come in the order of dataKinds, which callers get as the order of the set.
std::vector<DataKind> kindsOf(DataSet set)
{
    std::vector<DataKind> kinds;
    for (const DataKindInfo& info : dataKinds)
        if (set == DataSet::All || set == info.set)
            kinds.push_back(info.kind);
    return kinds;
}

// Adds up the real row lengths, so it also holds for blocks with rows of differing size, such as a
// layer count followed by layers.
size_t DataBlock::byteCount() const
{
    size_t count = 0;
    for (const DataRow& row : rows)
        count += row.bytes.size();
    return count;
}

KindData walkPalettes(std::span<const Palette> palettes)
{
    KindData data;
    data.kind = DataKind::Palettes;
    data.file = "palettes";
    data.countName = "PALETTE_COUNT";
    data.count = palettes.size();
    data.countedWhat = "palettes";
    DataGroup& group = data.groups.emplace_back();
    group.label = "palettes";
    // 16 colours of two bytes each; the loop below writes all 16 rows even for a shorter palette,
    // so this size holds for every block.
    group.blockSize = 32;
    group.blocks.reserve(palettes.size());
    for (size_t i = 0; i < palettes.size(); ++i) {
        const Palette& palette = palettes[i];
        DataBlock& block = group.blocks.emplace_back();
        block.label = "palette_" + std::to_string(i + 1);
        block.note = commentText(palette.name);
        for (int colour = 0; colour < 16; ++colour) {
            // Entries missing from a short palette are written as the word 0.
            const PaletteEntry word = size_t(colour) < palette.entries.size() ? palette.entries[size_t(colour)] : 0;
            char note[64];
            std::snprintf(note, sizeof note, "colour %2d: red %d, green %d, blue %d", colour, paletteRed(word),
                          paletteGreen(word), paletteBlue(word));
            block.rows.push_back({{paletteHigh(word), paletteLow(word)}, note});
        }
    }
    return data;
}

// Builds a map in both directions: written[k] is the bank pattern exported as item k, and
// number[p] is the number layers use for bank pattern p, or -1 if it is left out. With usedOnly,
// pattern base 10 and layers showing patterns 5, 3, 5, written is {5, 3}, number[5] is 10 and
// number[3] is 11.
PatternNumbering numberPatterns(std::span<const SpriteGfx> gfx, const DataOptions& options,
                                const SpriteGeometry& geometry)
{
    const int bank = geometry.patternsPerBank();
    PatternNumbering numbering;
    numbering.base = options.patternBase;
    numbering.number.assign(size_t(bank), -1);
    auto add = [&](int pattern) {
        // A pattern that has its number already keeps it, so repeated use adds no second copy.
        if (numbering.number[size_t(pattern)] >= 0)
            return;
        numbering.number[size_t(pattern)] = int(numbering.written.size()) + options.patternBase;
        numbering.written.push_back(pattern);
    };
    if (options.usedOnly) {
        // The layer limit and the clamp match those in walkGfx, so each layer written there finds
        // its pattern numbered.
        for (const SpriteGfx& sprite : gfx)
            for (size_t i = 0; i < sprite.layers.size() && i < maxLayerCount; ++i)
                add(std::clamp(sprite.layers[i].pattern, 0, bank - 1));
    } else {
        for (int k = 0; k < bank; ++k)
            add(k);
    }
    // The whole range has to fit the bank, not just the base: in a bank of 64, base 60 with five
    // patterns ends at 64, one past the last number. Computing in long keeps a large base from
    // overflowing.
    const long last = long(options.patternBase) + long(numbering.written.size()) - 1;
    if (options.patternBase < 0 || last >= bank)
        numbering.problem = "with the pattern base " + std::to_string(options.patternBase) + ", the "
            + std::to_string(numbering.written.size()) + " patterns written need numbers up to " + std::to_string(last)
            + "; the bank holds 0 to " + std::to_string(bank - 1);
    return numbering;
}

KindData walkPatterns(std::span<const SpritePattern> patterns)
{
    return walkPatterns(patterns, numberPatterns({}, {}));
}

// Writes the patterns in the order of numbering.written, then, where the sprite mode has one, a
// colour table in the same order, so that item K of both belongs to the same pattern.
KindData walkPatterns(std::span<const SpritePattern> patterns, const PatternNumbering& numbering,
                      SpriteKind sprites)
{
    KindData data;
    data.sprites = sprites;
    const SpriteGeometry geometry = data.geometry();
    data.kind = DataKind::Patterns;
    data.file = "sprite_patterns";
    data.countName = "SPRITE_PATTERN_COUNT";
    data.count = numbering.written.size();
    data.countedWhat = "sprite patterns";
    // A negative base would wrap to a huge value as size_t; the constant becomes 0 while
    // numbering.problem reports the base.
    data.constants.push_back({"SPRITE_PATTERN_BASE", size_t(std::max(numbering.base, 0))});
    for (const IndexConstant& constant : spriteKindConstants(sprites))
        data.constants.push_back(constant);
    data.problem = numbering.problem;
    const bool wholeBank = int(numbering.written.size()) == geometry.patternsPerBank();
    data.partialBank = !wholeBank;
    data.patternBase = numbering.base;
    // Stands in for bank patterns beyond the end of the span. patternAt returns a reference to it,
    // so it has to live as long as the loops below.
    const SpritePattern blank = SpritePattern::blank();
    auto patternAt = [&](int k) -> const SpritePattern& {
        return size_t(k) < patterns.size() ? patterns[size_t(k)] : blank;
    };

    DataGroup& bank = data.groups.emplace_back();
    bank.label = "sprite_patterns";
    bank.blockSize = size_t(geometry.bytesPerPattern());
    bank.spacing = DataGroup::Spacing::BlankAfterBlock;
    for (size_t k = 0; k < numbering.written.size(); ++k) {
        const SpritePattern& pattern = patternAt(numbering.written[k]);
        DataBlock& block = bank.blocks.emplace_back();
        block.label = "sprite_pattern_" + std::to_string(k);
        // The note is needed only where K does not tell the bank pattern by itself. In a full bank
        // written in order it stays empty.
        if (!wholeBank || numbering.written[k] != int(k))
            block.note = "pattern " + std::to_string(numbering.written[k]) + " of the bank";
        // The drawing shows whole lines, unlike the bytes, which go column by column.
        for (int y = 0; y < geometry.patternSide; ++y) {
            std::string drawing;
            for (int x = 0; x < geometry.patternSide; ++x)
                drawing += pixelSet(pattern, x, y) ? '#' : '.';
            block.picture.push_back(std::move(drawing));
        }
        // The chip wants a full column before the next: a 16x16 pattern gives 16 bytes for its
        // left half, then 16 for its right half.
        for (int column = 0; column < geometry.columnsPerPattern(); ++column) {
            DataRow row;
            for (int y = 0; y < geometry.patternSide; ++y)
                row.bytes.push_back(columnByte(pattern, SpriteGeometry::pixelsPerByte * column, y));
            row.note = geometry.columnsPerPattern() == 1 ? "lines 0 to " + std::to_string(geometry.patternSide - 1)
                : column == 0                            ? "left column"
                                                         : "right column";
            block.rows.push_back(std::move(row));
        }
    }
    // In this mode a plane has one colour, stored with the layer, so the patterns end without a
    // colour group.
    if (geometry.planeColourBytes == 0)
        return data;

    // This can move the first group in memory, so the reference bank must not be used from here
    // on.
    DataGroup& colours = data.groups.emplace_back();
    colours.label = "sprite_colors";
    colours.blockSize = size_t(geometry.colourLines());
    for (size_t k = 0; k < numbering.written.size(); ++k) {
        const SpritePattern& pattern = patternAt(numbering.written[k]);
        DataBlock& block = colours.blocks.emplace_back();
        block.label = "sprite_color_" + std::to_string(k);
        // One byte per line, and as many lines as blockSize promises; the note repeats the clamped
        // colour that the byte holds.
        for (int y = 0; y < geometry.colourLines(); ++y) {
            char note[48];
            std::snprintf(note, sizeof note, "line %2d: colour %2d%s", y, colourCode(pattern, y),
                          pattern.lineOr[size_t(y)] ? ", OR" : "");
            block.rows.push_back({{colourByte(pattern, y)}, note});
        }
    }
    return data;
}

KindData walkGfx(std::span<const SpriteGfx> gfx) { return walkGfx(gfx, numberPatterns(gfx, {})); }

// Each block is a layer count followed by one row per layer, in one of two layouts. Pattern
// numbers come from numbering, which must be the one used for the patterns, or the layers would
// point at the wrong shapes.
KindData walkGfx(std::span<const SpriteGfx> gfx, const PatternNumbering& numbering, LayerLayout layout,
                 SpriteKind sprites)
{
    KindData data;
    data.sprites = sprites;
    const SpriteGeometry geometry = data.geometry();
    const bool layerColours = geometry.planeColourBytes == 0;
    data.layers = layout;
    data.problem = numbering.problem;
    data.partialBank = int(numbering.written.size()) != geometry.patternsPerBank();
    data.patternBase = numbering.base;
    data.kind = DataKind::Gfx;
    data.file = "sprite_gfx";
    data.countName = "SPRITE_GFX_COUNT";
    data.count = gfx.size();
    data.countedWhat = "Sprite GFX";
    data.tableLabel = "sprite_gfx_table";
    DataGroup& group = data.groups.emplace_back();
    group.spacing = DataGroup::Spacing::BlankBeforeBlock;
    for (size_t j = 0; j < gfx.size(); ++j) {
        const SpriteGfx& sprite = gfx[j];
        DataBlock& block = group.blocks.emplace_back();
        block.label = "sprite_gfx_" + std::to_string(j + 1);
        block.note = commentText(sprite.name);
        // Only the first problem is kept. The count is still cut to 255 below, so the count byte
        // and the rows after it agree even then.
        if (sprite.layers.size() > maxLayerCount && data.problem.empty())
            data.problem = "Sprite GFX " + std::to_string(j + 1) + " (\"" + block.note + "\") has "
                + std::to_string(sprite.layers.size()) + " layers; its layer count is one byte (at most "
                + std::to_string(maxLayerCount) + ")";
        const size_t layers = std::min(sprite.layers.size(), maxLayerCount);
        block.rows.push_back({{uint8_t(layers)}, "layers"});
        const SpritePoint anchor = gfxAnchor(sprite);
        // The layout is tested in the loop condition, so just one of this loop and the next adds
        // rows.
        for (size_t i = 0; i < layers && layout == LayerLayout::Sat; ++i) {
            const SpriteLayer& layer = sprite.layers[i];
            // The position is clamped first and made relative to the anchor afterwards, so the
            // result can be negative. The extra 1 is taken off y alone: layer y 16 with anchor y
            // 20 gives -5, written as 0xFB.
            const int dx = std::clamp(layer.x, 0, geometry.maxLayerOffset()) - anchor.x;
            const int dy = std::clamp(layer.y, 0, geometry.maxLayerOffset()) - anchor.y - 1;
            // Checked before the cast to a byte, where 130 would turn into -126 and put the layer
            // on the other side of the anchor.
            if ((dx < -128 || dx > 127 || dy < -128 || dy > 127) && data.problem.empty())
                data.problem = "Sprite GFX " + std::to_string(j + 1) + " (\"" + block.note + "\") has layer "
                    + std::to_string(i) + " at x " + std::to_string(dx) + ", y - 1 " + std::to_string(dy)
                    + " from its anchor; an attribute-table offset is a signed byte (-128 to 127)";
            // The attribute table counts in chip patterns: where one pattern takes four of them,
            // number 5 becomes 20. The row below caps the product at 255 to fit its byte.
            const int number = patternNumber(numbering, layer.pattern) * geometry.chipPatternsPerPattern();
            const uint8_t colour = layerColours ? layerColour(layer) : 0;
            block.rows.push_back({{uint8_t(dy & 0xFF), uint8_t(dx & 0xFF), uint8_t(std::min(number, 255)), colour},
                                  "layer " + std::to_string(i) + ": y - 1, x, pattern number, colour"});
        }
        // Here x and y stay unsigned and are measured from the sprite's own origin, with neither
        // the anchor nor the line shift applied.
        for (size_t i = 0; i < layers && layout == LayerLayout::Offsets; ++i) {
            const SpriteLayer& layer = sprite.layers[i];
            DataRow row{{uint8_t(std::clamp(layer.x, 0, geometry.maxLayerOffset())),
                         uint8_t(std::clamp(layer.y, 0, geometry.maxLayerOffset())),
                         patternNumber(numbering, layer.pattern)},
                        "layer " + std::to_string(i) + ": x, y, pattern"};
            // With a colour table the row stays at three bytes, so the row length depends on the
            // sprite mode.
            if (layerColours) {
                row.bytes.push_back(layerColour(layer));
                row.note += ", colour";
            }
            block.rows.push_back(std::move(row));
        }
    }
    std::vector<std::string> projectNames;
    for (const SpriteGfx& sprite : gfx)
        projectNames.push_back(sprite.name);
    // Has to follow the loop, because it sets the aliases on blocks that exist already and pairs
    // them with the names by index.
    nameBlocks(data, projectNames, "sprite_gfx_", "SPRITE_GFX_");
    return data;
}

// Each block holds a frame count, a flag byte and two bytes per frame. gfxCount is the number of
// Sprite GFX in the project and decides which frames can be shown.
KindData walkAnims(std::span<const Animation> animations, size_t gfxCount)
{
    KindData data;
    data.kind = DataKind::Anims;
    data.file = "sprite_anims";
    data.countName = "SPRITE_ANIM_COUNT";
    data.count = animations.size();
    data.countedWhat = "animations";
    data.tableLabel = "sprite_anim_table";
    DataGroup& group = data.groups.emplace_back();
    group.spacing = DataGroup::Spacing::BlankBeforeBlock;
    for (size_t k = 0; k < animations.size(); ++k) {
        const Animation& animation = animations[k];
        DataBlock& block = group.blocks.emplace_back();
        block.label = "sprite_anim_" + std::to_string(k + 1);
        block.note = commentText(animation.name);
        // The pointers refer to frames owned by the caller's animation, so nothing is copied while
        // frames are being filtered.
        std::vector<const AnimationFrame*> shown;
        // Frames that are not shown are dropped before counting, so the count byte and the frame
        // numbers in the notes cover only frames that are written.
        for (const AnimationFrame& frame : animation.frames)
            if (frameIsShown(frame, gfxCount))
                shown.push_back(&frame);
        if (shown.size() > 255 && data.problem.empty())
            data.problem = "animation " + std::to_string(k + 1) + " (\"" + block.note + "\") has "
                + std::to_string(shown.size()) + " frames; its frame count is one byte (at most 255)";
        // Cut after the problem is recorded, so its message still gives the true number.
        if (shown.size() > 255)
            shown.resize(255);
        const bool fiftyHertz = safeAnimationRate(animation.rate) == 50;
        // Bit 0 is the loop flag and bit 1 is set for 50 Hz: a looping animation at 50 Hz has
        // flags 3, one that plays once at 60 Hz has 0.
        const uint8_t flags = uint8_t((animation.loop ? 1 : 0) | (fiftyHertz ? 2 : 0));
        block.rows.push_back({{uint8_t(shown.size())}, "frames"});
        block.rows.push_back({{flags}, std::string(animation.loop ? "loops" : "plays once") + ", "
                                           + (fiftyHertz ? "50 Hz" : "60 Hz")});
        // The byte holds the Sprite GFX index from 0, as the address table needs it, while the
        // note adds 1 to match the label: index 0 is noted as Sprite GFX 1.
        for (size_t f = 0; f < shown.size(); ++f)
            block.rows.push_back({{uint8_t(shown[f]->gfx), uint8_t(safeAnimationTicks(shown[f]->ticks))},
                                  "frame " + std::to_string(f) + ": Sprite GFX " + std::to_string(shown[f]->gfx + 1)
                                      + ", " + ticksText(safeAnimationTicks(shown[f]->ticks))});
    }
    std::vector<std::string> projectNames;
    for (const Animation& animation : animations)
        projectNames.push_back(animation.name);
    nameBlocks(data, projectNames, "sprite_anim_", "SPRITE_ANIM_");
    return data;
}

// The pattern and Sprite GFX cases each compute the numbering from the same input and options, so
// their separate outputs agree on the numbers.
KindData walkData(DataKind kind, const ExportInput& input, const DataOptions& options)
{
    switch (kind) {
    case DataKind::Palettes: {
        KindData data = walkPalettes(input.palettes);
        // The palette and animation walks take no sprite kind, so it is filled in afterwards for
        // the notes that depend on it.
        data.sprites = input.kind;
        return data;
    }
    case DataKind::Patterns:
        return walkPatterns(input.patterns, numberPatterns(input.gfx, options, geometryFor(input.kind)), input.kind);
    case DataKind::Gfx:
        return walkGfx(input.gfx, numberPatterns(input.gfx, options, geometryFor(input.kind)), options.layers,
                       input.kind);
    // Leaves the switch for the code after it, which gives the function a return value on every
    // path.
    case DataKind::Anims:
        break;
    }
    KindData data = walkAnims(input.animations, input.gfx.size());
    data.sprites = input.kind;
    return data;
}

std::string Names::label(std::string_view base) const { return prefix + std::string(base); }

// Only the prefix is upper-cased, so the base has to be passed in upper case: prefix "game_" with
// "PALETTE_COUNT" gives GAME_PALETTE_COUNT.
std::string Names::constant(std::string_view base) const
{
    return upperCased(prefix) + std::string(base);
}

std::string Names::file(std::string_view base, std::string_view extension) const
{
    return prefix + std::string(base) + "." + std::string(extension);
}

// Returns an empty string for a usable prefix, otherwise the reason against it. An empty prefix is
// accepted and leaves the names as they are.
std::string prefixProblem(std::string_view prefix)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::string shown = "the prefix \"" + commentText(std::string(prefix)) + "\"";
    if (prefix.empty())
        return {};
    if (prefix.size() > maxPrefixLength)
        return shown + " is longer than " + std::to_string(maxPrefixLength) + " characters";
    // The prefix opens every label, and identifiers cannot begin with a digit. front() needs a
    // non-empty prefix, which the earlier return ensures.
    if (!letter(prefix.front()))
        return shown + " must start with a letter (a to z, A to Z)";
    for (char c : prefix)
        if (!letter(c) && !digit(c) && c != '_')
            return shown + " may hold only letters, digits and underscores";
    return {};
}

}  // namespace exporter
