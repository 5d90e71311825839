/*
 * Writes one kind of data as a C header and a matching C source, built up as strings line by line.
 * Both files open with the same descriptive comment, which about() puts together from the kind of
 * data and its notes. A group takes one of two shapes, chosen by rowsArray: one two-dimensional
 * array for the group, or one array per block. The declarations and the definitions must agree on
 * shape, names and dimensions, as the source includes the header and the compiler compares them.
 */
#include "export/c_writer.h"

#include <cstdio>

namespace exporter {
namespace {

void line(std::string& out, const std::string& text)
{
    out += text;
    out += '\n';
}

std::string hexByte(uint8_t value)
{
    char text[8];
    // The cast gives %X the unsigned int it expects.
    std::snprintf(text, sizeof text, "0x%02X", unsigned(value));
    return text;
}

std::string byteLine(const DataRow& row, const char* indent)
{
    std::string text = indent;
    for (size_t i = 0; i < row.bytes.size(); ++i) {
        if (i > 0)
            text += ' ';
        // Each byte gets a comma, the last one too: C allows a trailing comma in an initialiser,
        // so rows can follow each other without a special case. The bytes 2Fh and 00h give "0x2F,
        // 0x00,".
        text += hexByte(row.bytes[i]) + ",";
    }
    if (!row.note.empty())
        text += " /* " + cCommentText(row.note) + " */";
    return text;
}

std::string blockComment(const DataBlock& block)
{
    // The note is free text and goes through cCommentText, so that it can't end the comment it
    // stands in.
    const std::string text = block.note.empty() ? block.label : block.label + ": " + cCommentText(block.note);
    return "/* " + text + " */";
}

// The description for the head of the files, chosen by the kind of data. The names in it come from
// the same `names` as the code below it, so text and symbols agree.
std::vector<std::string> kindAbout(const KindData& data, const Names& names)
{
    auto name = [&](const char* base) { return names.label(base); };
    const GeometryText geometry(data.geometry());
    // The pattern text below is written for the default SpriteKind; a kind that differs from it in
    // any way gets otherPatternsAbout instead.
    const bool otherSprites = !(data.sprites == SpriteKind{});
    const std::string constants = names.constant("SPRITE_MODE") + ", " + names.constant("SPRITE_SIZE") + " and "
        + names.constant("SPRITE_MAGNIFIED");
    // References into `geometry`, which therefore has to stay alive until the text is built.
    const std::string &bytes = geometry.bytes, &size = geometry.size, &mode = geometry.mode,
                      &lastLine = geometry.lastLine,
                      &lines = geometry.lines;
    switch (data.kind) {
    case DataKind::Palettes:
        return {name("palettes") + "[i]: palette i + 1 of the project, 16 colours as the two bytes",
                "each that the V9938 palette port takes, first 0RRR0BBB, then 00000GGG.",
                "To set it: write colour number 0 to register 16, then send the 32 bytes",
                "to port 0x9A; the colour number advances by itself."};
    case DataKind::Patterns:
        if (otherSprites)
            return otherPatternsAbout(data, {name("sprite_patterns") + "[K]", name("sprite_patterns"),
                                             name("sprite_colors") + "[K]", constants});
        return {name("sprite_patterns") + "[K]: the " + bytes + " bytes of sprite pattern K (" + size + ", sprite mode "
                    + mode + ")",
                "in the V9938's order, the left 8-pixel column for lines 0 to " + lastLine + ", then",
                "the right column; the most significant bit is the leftmost pixel. Copy",
                "all " + std::to_string(data.count) + " x " + bytes + " bytes to the sprite pattern table; in the attribute table",
                "pattern K is number " + geometry.times("K") + ".",
                name("sprite_colors") + "[K]: " + lines + " bytes, one per line, for the sprite colour table",
                "of the plane that shows pattern K: bit 6 the OR (CC) bit, bits 0 to 3",
                "the colour code."};
    case DataKind::Anims:
        return {"The animations. " + name("sprite_anim_table") + "[K - 1] points at " + name("sprite_anim_K") + ":",
                "the number of frames, a flags byte (bit 0: loops, bit 1: set for 50 Hz,",
                "clear for 60 Hz), then gfx, ticks per frame: gfx is the 0-based index",
                "into " + name("sprite_gfx_table") + "; show it for ticks display frames."};
    case DataKind::Gfx:
        // The layout is tested before the sprite mode, so data laid out as Sat gets the Sat text
        // even when its planes have no colour bytes. Sprite GFX that match neither test leave the
        // switch for the text at the end.
        if (data.layers == LayerLayout::Sat)
            return satAbout(name("sprite_gfx_table") + "[J - 1]", name("sprite_gfx_J"),
                            name("sprite_colors") + "[pattern]", data.geometry());
        if (data.geometry().planeColourBytes == 0)
            return mode1OffsetsAbout(name("sprite_gfx_table"), name("sprite_gfx_J"), data.geometry());
        break;
    }
    return {"The composite sprites (Sprite GFX). " + name("sprite_gfx_table") + "[J - 1] points at",
            name("sprite_gfx_J") + ": the number of layers, then x, y, pattern per layer. Layer 0",
            "is the front one: give it the lowest sprite plane. Place a layer at the",
            "sprite's position plus (x, y), with pattern number " + geometry.times("pattern") + " in the",
            "attribute table, and its colours from " + name("sprite_colors") + "[pattern]."};
}

std::vector<std::string> about(const KindData& data, const Names& names)
{
    // The order is fixed: the note on the sprite kind, the description, the numbering, the
    // patterns and last the notes of the data itself.
    std::vector<std::string> lines = spriteKindNote(data);
    for (std::string& text : kindAbout(data, names))
        lines.push_back(std::move(text));
    for (std::string& text : numberingNote(data, names.label(data.itemLabel), names.constant(data.itemConstant),
                                           names.label(data.tableLabel)))
        lines.push_back(std::move(text));
    for (std::string& text : patternNote(data, names.label("sprite_colors") + "[n], n ="))
        lines.push_back(std::move(text));
    lines.insert(lines.end(), data.notes.begin(), data.notes.end());
    return lines;
}

void header(std::string& out, const std::string& fileName, const std::string& title,
            const std::vector<std::string>& lines, const std::string& usedWith)
{
    line(out, "/* " + fileName + " - exported by Korvane, the MSX2 sprite editor");
    // The title is free text, cleaned before the emptiness test: one that cleans down to nothing
    // gives "Project:" without a trailing space.
    const std::string safeTitle = cCommentText(title);
    line(out, safeTitle.empty() ? " * Project:" : " * Project: " + safeTitle);
    line(out, " *");
    for (const std::string& text : lines)
        line(out, text.empty() ? " *" : " * " + text);
    line(out, " *");
    line(out, " * " + usedWith);
    line(out, " */");
}

// The first dimension of an array of `rows` rows: the count constant when
// it says the same; C has no empty arrays, so none gives one unused row.
std::string rowsDimension(size_t rows, const KindData& data, const Names& names)
{
    // Zero is tested first because data.count may be 0 too, and the constant would then declare an
    // array without elements.
    if (rows == 0)
        return "1";
    return rows == data.count ? names.constant(data.countName) : std::to_string(rows);
}

// A group becomes one two-dimensional array only when it has a name and all its blocks share one
// size. declarations and cFiles both ask here, so that header and source choose the same shape.
bool rowsArray(const DataGroup& group) { return !group.label.empty() && group.blockSize > 0; }

// The second const makes the table itself constant, not just the bytes it points at. One function
// serves the declaration and the definition, so their types can't drift apart.
std::string tableType() { return "const unsigned char* const "; }

// What the header promises: the table, then each group in its shape. Without extern, each source
// that includes the header would define the arrays again.
void declarations(std::string& out, const KindData& data, const Names& names)
{
    if (!data.tableLabel.empty() && !data.groups.empty())
        line(out, "extern " + tableType() + names.label(data.tableLabel) + "["
                      + rowsDimension(data.groups.front().blocks.size(), data, names) + "];");
    for (const DataGroup& group : data.groups) {
        if (rowsArray(group)) {
            line(out, "extern const unsigned char " + names.label(group.label) + "["
                          + rowsDimension(group.blocks.size(), data, names) + "][" + std::to_string(group.blockSize)
                          + "];");
            continue;
        }
        // Blocks of such a group may differ in length, so each array is declared with its own byte
        // count.
        for (const DataBlock& block : group.blocks)
            line(out, "extern const unsigned char " + names.label(block.label) + "[" + std::to_string(block.byteCount())
                          + "];" + (block.note.empty() ? "" : " /* " + cCommentText(block.note) + " */"));
    }
}

// The named labels of the data, as the numbered arrays they stand for.
void aliases(std::string& out, const KindData& data, const Names& names)
{
    bool first = true;
    for (const DataGroup& group : data.groups)
        for (const DataBlock& block : group.blocks) {
            if (block.alias.empty())
                continue;
            // The blank line comes with the first alias only; data without aliases adds nothing to
            // the header.
            if (first)
                line(out, "");
            first = false;
            // A macro rather than a second array, so the named label takes no memory.
            line(out, "#define " + names.label(block.alias) + " " + names.label(block.label));
        }
}

const char* const emptyNote = "/* None: C has no empty arrays, so one unused entry stands here. */";

void tableDefinition(std::string& out, const KindData& data, const Names& names)
{
    // Needs at least one group, which cFiles checks before it calls.
    const std::vector<DataBlock>& blocks = data.groups.front().blocks;
    line(out, tableType() + names.label(data.tableLabel) + "[" + rowsDimension(blocks.size(), data, names) + "] = {");
    if (blocks.empty())
        line(out, "    0, " + std::string(emptyNote));
    // The entries name arrays that are defined further down in the source. That compiles because
    // the included header has already declared them.
    for (const DataBlock& block : blocks)
        line(out, "    " + names.label(block.label) + ",");
    line(out, "};");
}

void rowsDefinition(std::string& out, const DataGroup& group, const KindData& data, const Names& names)
{
    line(out, "const unsigned char " + names.label(group.label) + "[" + rowsDimension(group.blocks.size(), data, names)
                  + "][" + std::to_string(group.blockSize) + "] = {");
    // The lone {0} sets the whole unused row to zero and matches the dimension 1 that
    // rowsDimension gives for no blocks.
    if (group.blocks.empty())
        line(out, "    {0}, " + std::string(emptyNote));
    for (const DataBlock& block : group.blocks) {
        line(out, "    " + blockComment(block));
        for (const std::string& picture : block.picture)
            line(out, "    /* " + picture + " */");
        line(out, "    {");
        // All rows of a block go into one pair of braces: the second dimension counts the bytes of
        // the block, and the rows only break it into lines.
        for (const DataRow& row : block.rows)
            line(out, byteLine(row, "        "));
        line(out, "    },");
    }
    line(out, "};");
}

void blockDefinition(std::string& out, const DataBlock& block, const Names& names)
{
    // The note stands above the definition here, since each block is an array of its own.
    if (!block.note.empty())
        line(out, "/* " + cCommentText(block.note) + " */");
    line(out, "const unsigned char " + names.label(block.label) + "[" + std::to_string(block.byteCount()) + "] = {");
    for (const std::string& picture : block.picture)
        line(out, "    /* " + picture + " */");
    for (const DataRow& row : block.rows)
        line(out, byteLine(row, "    "));
    line(out, "};");
}

}  // namespace

const char* const cUsedWith = "Numbers are hexadecimal. C99 for SDCC (-mz80) and host compilers alike.";

std::string cCommentText(const std::string& text)
{
    const std::string safe = commentText(text);
    std::string out;
    out.reserve(safe.size());
    for (char c : safe) {
        if (!out.empty()) {
            const char previous = out.back();
            if ((previous == '*' && c == '/') || (previous == '/' && c == '*') || (previous == '?' && c == '?'))
                out += ' ';
        }
        out += c;
    }
    return out;
}

std::string cHeader(const KindData& data, const std::string& title, const Names& names, const std::string& usedWith)
{
    const std::string headerName = names.file(data.file, "h");
    const std::string guard = "KORVANE_" + names.constant(data.file) + "_H";
    std::string guardName;
    // Upper-cases the letters a to z by hand, which doesn't depend on the locale as toupper does.
    // Other characters pass unchanged.
    for (char c : guard)
        guardName += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;

    std::string h;
    header(h, headerName, title, about(data, names), usedWith);
    line(h, "#ifndef " + guardName);
    line(h, "#define " + guardName);
    line(h, "");
    // The count has to be defined ahead of the declarations, which may use it as an array
    // dimension.
    line(h, "#define " + names.constant(data.countName) + " " + std::to_string(data.count));
    for (const IndexConstant& index : data.constants)
        line(h, "#define " + names.constant(index.name) + " " + std::to_string(index.value));
    line(h, "");
    declarations(h, data, names);
    aliases(h, data, names);
    line(h, "");
    line(h, "#endif");
    return h;
}

std::vector<FormatFile> cFiles(const KindData& data, const std::string& title, const Names& names)
{
    const std::string headerName = names.file(data.file, "h");
    const std::string sourceName = names.file(data.file, "c");
    const std::string h = cHeader(data, title, names, cUsedWith);
    std::string c;
    header(c, sourceName, title, about(data, names), cUsedWith);
    // Brings in the count constant and the extern declarations that the definitions below depend
    // on.
    line(c, "#include \"" + headerName + "\"");
    if (!data.tableLabel.empty() && !data.groups.empty()) {
        line(c, "");
        tableDefinition(c, data, names);
    }
    for (const DataGroup& group : data.groups) {
        if (rowsArray(group)) {
            line(c, "");
            rowsDefinition(c, group, data, names);
            // The group is complete as one array; going on to the loop below would define its
            // blocks a second time.
            continue;
        }
        for (const DataBlock& block : group.blocks) {
            line(c, "");
            blockDefinition(c, block, names);
        }
    }
    return {{headerName, h}, {sourceName, c}};
}

}  // namespace exporter
