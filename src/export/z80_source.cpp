/*
 * Builds one assembler source as a single string: the header with the lines about() collects, the
 * format's preamble, the constants, an optional address table and the data blocks. Directives,
 * number prefixes and label spelling come from the Z80Syntax handed down. Labels, constants and
 * file names go through the same Names in the header's prose and in the code, so the explanation
 * speaks of the names the file defines. The helpers append to the string or return text, so the
 * order of calls is the order in the file.
 */
#include "export/z80_source.h"

#include <cstdio>

namespace exporter {
namespace {

void line(std::string& out, const std::string& text)
{
    out += text;
    out += '\n';
}

// The text must hold no line break: whatever followed it would stand outside the comment. Empty
// text gives a bare semicolon without a trailing space.
void comment(std::string& out, const std::string& text) { line(out, text.empty() ? ";" : "; " + text); }

std::string withNote(const std::string& text, const std::string& note)
{
    return note.empty() ? text : text + " ; " + note;
}

// One row becomes one directive: the bytes 1 and 47 with the prefix 0x are listed as 0x01, 0x2F.
std::string byteList(const Z80Syntax& syntax, const std::vector<uint8_t>& values)
{
    std::string text = std::string("    ") + syntax.bytes + " ";
    for (size_t i = 0; i < values.size(); ++i) {
        // Holds a prefix of up to five characters, two digits and the terminator; snprintf would
        // cut a longer number short.
        char number[8];
        std::snprintf(number, sizeof number, "%s%02X", syntax.hexPrefix, unsigned(values[i]));
        if (i > 0)
            text += ", ";
        text += number;
    }
    return text;
}

// What the header says about the data, with the names the file uses.
std::vector<std::string> kindAbout(const Z80Syntax& syntax, const KindData& data, const Names& names)
{
    // Strings rather than the char pointers of the syntax, because a literal and a pointer cannot
    // be joined with +.
    const std::string hex = syntax.hexPrefix;
    const std::string immediate = syntax.immediate;
    auto address = [&](const char* base) { return syntax.address(names.label(base)); };
    const GeometryText geometry(data.geometry());
    const bool otherSprites = !(data.sprites == SpriteKind{});
    const std::string constants = names.constant("SPRITE_MODE") + ", " + names.constant("SPRITE_SIZE") + " and "
        + names.constant("SPRITE_MAGNIFIED");
    // References into the local geometry, which lives until the returned lines have been built.
    const std::string &bytes = geometry.bytes, &size = geometry.size, &mode = geometry.mode,
                      &lastLine = geometry.lastLine,
                      &lines = geometry.lines;
    // A case returns its own text; only Sprite GFX with neither special layout breaks out to the
    // text at the end. The capitals N, K and J in the label names stand for an item's number.
    switch (data.kind) {
    // The value 209A in the example loads both operands of otir at once: b gets 20 hex, the 32
    // bytes of a palette, and c gets port 9A.
    case DataKind::Palettes:
        return {"The project's palettes, 16 colours each, as 32 bytes per palette: for",
                "every colour the two bytes the V9938 palette port takes, first 0RRR0BBB,",
                "then 00000GGG.",
                "To set palette N: write colour number 0 to register 16 (out (" + hex + "99) with",
                "the value, then " + hex + "90), then send the 32 bytes of " + address("palette_N") + " to port " + hex
                    + "9A",
                "(for instance ld hl, " + immediate + address("palette_N") + " / ld bc, " + immediate + hex
                    + "209A / otir); the colour number",
                "advances by itself."};
    case DataKind::Patterns:
        // The text further down describes the default sprite kind, with two pattern columns and a
        // colour byte per line, so any other kind gets its own description.
        if (otherSprites)
            return otherPatternsAbout(data, {address("sprite_pattern_K"), address("sprite_patterns"),
                                             address("sprite_color_K"), constants});
        return {"The " + std::to_string(data.count) + " sprite patterns (" + size + ", sprite mode " + mode + ") and their colour table.",
                address("sprite_pattern_K") + ": " + bytes + " bytes in the V9938's " + size
                    + " order, the left 8-pixel",
                "column for lines 0 to " + lastLine + ", then the right column; the most significant",
                "bit is the leftmost pixel. Copy " + address("sprite_patterns") + " (" + std::to_string(data.count) + " x " + bytes
                    + " bytes) to the",
                "sprite pattern table; in the attribute table pattern K is number " + geometry.times("K") + ".",
                address("sprite_color_K") + ": " + lines + " bytes, one per line, for the sprite colour table of",
                "the plane that shows pattern K: bit 6 the OR (CC) bit, bits 0 to 3 the",
                "colour code."};
    case DataKind::Anims:
        return {"The animations. " + address("sprite_anim_table") + " holds the address of each one, in",
                "order. " + address("sprite_anim_K") + ": the number of frames, a flags byte (bit 0: loops,",
                "bit 1: set for 50 Hz, clear for 60 Hz), then one line per frame: gfx, ticks.",
                "gfx is the 0-based index into " + address("sprite_gfx_table") + " ("
                    + names.file("sprite_gfx", syntax.extension) + "); show it",
                "for ticks display frames (vertical blanks) before the next frame."};
    case DataKind::Gfx:
        // Asked before the geometry, so the Sat layout gets its own text whether or not the sprite
        // mode has colour bytes per plane.
        if (data.layers == LayerLayout::Sat)
            return satAbout(address("sprite_gfx_table"), address("sprite_gfx_J"),
                            address("sprite_color_") + "<pattern> (" + names.file("sprite_patterns", syntax.extension) + ")",
                            data.geometry());
        // The general text sends the reader to the colour labels of the patterns, which does not
        // suit a geometry without colour bytes per plane.
        if (data.geometry().planeColourBytes == 0)
            return mode1OffsetsAbout(address("sprite_gfx_table"), address("sprite_gfx_J"), data.geometry());
        break;
    }
    return {"The composite sprites (Sprite GFX). " + address("sprite_gfx_table") + " holds the address",
            "of each one, in order. " + address("sprite_gfx_J") + ": the number of layers, then one line",
            "per layer: x, y, pattern. Layer 0 is the front one: give it the lowest",
            "sprite plane. Place a layer at the sprite's position plus (x, y), with",
            "pattern number " + geometry.times("pattern") + " in the attribute table, and its colours from",
            address("sprite_color_") + "<pattern> (" + names.file("sprite_patterns", syntax.extension) + ")."};
}

// Puts the header's explanation together in reading order: the note on the sprite kind, the layout
// of the data, the numbering, the patterns, and last the notes the data brings along. The helpers
// return their lines by value, so these can be moved; the notes belong to the const data and are
// copied.
std::vector<std::string> about(const Z80Syntax& syntax, const KindData& data, const Names& names)
{
    std::vector<std::string> lines = spriteKindNote(data);
    for (std::string& text : kindAbout(syntax, data, names))
        lines.push_back(std::move(text));
    auto address = [&](const char* base) { return syntax.address(names.label(base)); };
    for (std::string& text : numberingNote(data, syntax.address(names.label(data.itemLabel)),
                                           names.constant(data.itemConstant), syntax.address(names.label(data.tableLabel))))
        lines.push_back(std::move(text));
    for (std::string& text : patternNote(data, address("sprite_color_") + "<n>, n ="))
        lines.push_back(std::move(text));
    lines.insert(lines.end(), data.notes.begin(), data.notes.end());
    return lines;
}

void header(std::string& out, const Z80Syntax& syntax, const std::string& fileName, const std::string& title,
            const std::vector<std::string>& lines)
{
    comment(out, fileName + " - exported by Korvane, the MSX2 sprite editor");
    // The title is free project text. A line break left in it would end the comment, and the
    // assembler would read the rest as source.
    const std::string safeTitle = commentText(title);
    line(out, safeTitle.empty() ? "; Project:" : "; Project: " + safeTitle);
    comment(out, "");
    for (const std::string& text : lines)
        comment(out, text);
    comment(out, "");
    comment(out, syntax.assembledBy);
    line(out, "");
}

}  // namespace

std::string z80Source(const Z80Syntax& syntax, const KindData& data, const Names& names, const std::string& title)
{
    std::string out;
    header(out, syntax, names.file(data.file, syntax.extension), title, about(syntax, data, names));
    // A null preamble adds nothing. The one of sdasz80 gives .module and .area, which have to come
    // before the first label so that the data lands in that area.
    if (syntax.preamble != nullptr)
        for (const std::string& text : syntax.preamble(names.label(data.file)))
            line(out, text);
    line(out, syntax.constant(names.constant(data.countName), data.count));
    for (const IndexConstant& index : data.constants)
        line(out, syntax.constant(names.constant(index.name), index.value));
    line(out, "");
    // An empty table label means this kind has no address table.
    if (!data.tableLabel.empty()) {
        line(out, syntax.label(names.label(data.tableLabel)));
        // The table lists the first group's blocks only, in their order, so entry 0 is the address
        // of the first block and a block's position is its index. The test for an empty list is
        // needed because front() requires an element.
        if (!data.groups.empty())
            for (const DataBlock& block : data.groups.front().blocks)
                line(out, std::string("    ") + syntax.words + " " + syntax.address(names.label(block.label)));
    }
    for (const DataGroup& group : data.groups) {
        // Written before the group's first block and without bytes in between, so the label is
        // also the address where that block's data begins.
        if (!group.label.empty())
            line(out, syntax.label(names.label(group.label)));
        for (const DataBlock& block : group.blocks) {
            // The blank line goes either before or after a block, depending on the group; it
            // affects only the reading, not the bytes.
            if (group.spacing == DataGroup::Spacing::BlankBeforeBlock)
                line(out, "");
            line(out, withNote(syntax.label(names.label(block.label)), block.note));
            // No bytes come between the two labels, so the alias and the block's own label are the
            // same address.
            if (!block.alias.empty())
                line(out, syntax.label(names.label(block.alias)));
            // Pictures are comment lines and add nothing to the assembled data.
            for (const std::string& picture : block.picture)
                comment(out, picture);
            for (const DataRow& row : block.rows)
                line(out, withNote(byteList(syntax, row.bytes), row.note));
            if (group.spacing == DataGroup::Spacing::BlankAfterBlock)
                line(out, "");
        }
    }
    return out;
}

std::vector<FormatFile> z80Files(const Z80Syntax& syntax, const KindData& data, const Names& names,
                                 const std::string& title)
{
    // The name comes from the same call as the one in the header comment, so the two agree.
    return {{names.file(data.file, syntax.extension), z80Source(syntax, data, names, title)}};
}

}  // namespace exporter
