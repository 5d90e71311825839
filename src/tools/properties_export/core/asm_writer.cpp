/*
 * Turns a project's palettes, sprite patterns and composite sprites into assembler source and
 * writes the chosen files as one set. inputFrom gathers the data, filesFor builds each file's
 * whole text in memory, and writeFiles hands them over together; resultOf then turns the outcome
 * into what errorMessage and errorLine report. The text builders touch no files and pad or clamp
 * incomplete data, so the tables keep the sizes their headers promise. Project names appear only
 * in comments, cleaned by commentText, while labels are built from numbers.
 */
#include "tools/properties_export/core/asm_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>


#include "project/file_set.h"

namespace asm_export {
namespace {

// At least two digits, more when needed: 5 gives $05 and 300 gives $12C. Only the low 16 bits are
// kept, so -1 would give $FFFF.
std::string hex(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "$%02X", unsigned(value) & 0xFFFFu);
    return text;
}

void line(std::string& out, const std::string& text)
{
    out += text;
    out += '\n';
}

void comment(std::string& out, const std::string& text) { line(out, text.empty() ? ";" : "; " + text); }

// A label, with the project text (already made safe) as its comment.
void label(std::string& out, const std::string& name, const std::string& note = {})
{
    line(out, note.empty() ? name + ":" : name + ": ; " + note);
}

// The title is project text and goes through commentText: a line break in it would end the comment
// and leave the rest to be assembled as code. The body lines are fixed text and need no cleaning.
void header(std::string& out, const char* fileName, const std::string& title, std::initializer_list<const char*> body)
{
    comment(out, std::string(fileName) + " - exported by Korvane, the MSX2 sprite editor");
    const std::string safeTitle = commentText(title);
    line(out, safeTitle.empty() ? "; Project:" : "; Project: " + safeTitle);
    comment(out, "");
    for (const char* text : body)
        comment(out, text);
    comment(out, "");
    comment(out, "Numbers are hexadecimal. Assembles with pasmo and z80asm.");
    line(out, "");
}

// Channel bytes of a palette word as the palette port takes them; fields
// above 7 are written as 7, as the editor shows them.
int paletteHigh(PaletteEntry word) { return (paletteRed(word) << 4) | paletteBlue(word); }
// Green has the second byte to itself. Red 5, green 6, blue 3 gives $53 from paletteHigh and $06
// here.
int paletteLow(PaletteEntry word) { return paletteGreen(word); }

// Only the value 1 counts as set; anything else is written as a clear bit.
bool pixelSet(const SpritePattern& pattern, int x, int y) { return pattern.pixel(x, y) == 1; }

// Packs 8 pixels of line y, starting at firstColumn, with the leftmost in bit 7: pixels 0 and 7
// set give $81.
int columnByte(const SpritePattern& pattern, int firstColumn, int y)
{
    int value = 0;
    for (int x = 0; x < 8; ++x)
        if (pixelSet(pattern, firstColumn + x, y))
            value |= 0x80 >> x;
    return value;
}

// Clamped so that a stray value stays within the low four bits and cannot reach the OR bit: 20
// becomes 15, -1 becomes 0.
int colourCode(const SpritePattern& pattern, int y) { return std::clamp(pattern.lineColour[size_t(y)], 0, 15); }

// Colour 5 with OR set gives $45, without it $05.
int colourByte(const SpritePattern& pattern, int y)
{
    return (pattern.lineOr[size_t(y)] ? 0x40 : 0) | colourCode(pattern, y);
}

// The values must already be 0 to 255, since hex would let wider ones through. {$53, $06} becomes
// "    db $53, $06".
std::string dbList(const std::vector<int>& values)
{
    std::string text = "    db ";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += hex(values[i]);
    }
    return text;
}

// An empty directory means the current one.
std::string joinPath(const std::string& directory, const char* name)
{
    return (std::filesystem::path(directory.empty() ? "." : directory) / name).string();
}

WriteResult resultOf(const file_set::Outcome& outcome)
{
    WriteResult result;
    // Copied before the success return, because these two notes matter to the caller of a
    // successful write as well.
    result.throughLinks = outcome.throughLinks;
    result.finishedEarlierSet = outcome.finishedEarlierSet;
    if (outcome.result.ok())
        return result;
    result.code = 1;
    result.file = outcome.result.path;
    // A system error number gives the system's own text, copied at once because strerror's buffer
    // may be reused; without a number the storage layer supplies the reason.
    result.reason = outcome.result.error != 0 ? std::string(std::strerror(outcome.result.error))
                                              : storage::reason(outcome.result);
    result.fault = outcome.result;
    return result;
}

}  // namespace

// Palette 0 is left out, so project palette 1 is the first one exported. The palettes are a view
// into the project, which must outlive the result and keep its palette list unchanged meanwhile.
ExportInput inputFrom(const Project& project)
{
    ExportInput input;
    input.title = project.getDocString("title");
    // subspan(1) on an empty list would be undefined behaviour; with one palette or none the view
    // stays empty.
    if (project.palettes.size() > 1)
        input.palettes = std::span<const Palette>(project.palettes).subspan(1);
    input.patterns = project.sprites;
    input.gfx = project.spritesGFX;
    return input;
}

// Makes project text fit for one comment line by turning each control character into a space: "A",
// line feed, "B" becomes "A B". Other bytes pass unchanged, so accented letters in UTF-8 survive.
std::string commentText(const std::string& text)
{
    std::string safe;
    safe.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and wrongly pass the test for
        // values below 0x20.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            safe += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            safe += ' ';  // U+0080 to U+009F, the second row of control characters
            // Skips the second byte of the pair, which would otherwise be copied as a stray
            // continuation byte.
            ++i;
        } else {
            safe += char(c);
        }
    }
    return safe;
}

std::string palettesSource(const std::string& title, std::span<const Palette> palettes)
{
    std::string out;
    header(out, palettesFileName, title,
           {"The project's palettes, 16 colours each, as 32 bytes per palette: for",
            "every colour the two bytes the V9938 palette port takes, first 0RRR0BBB,",
            "then 00000GGG.",
            "To set palette N: write colour number 0 to register 16 (out ($99) with",
            "the value, then $90), then send the 32 bytes of palette_N to port $9A",
            "(for instance ld hl, palette_N / ld bc, $209A / otir); the colour number",
            "advances by itself."});
    line(out, "PALETTE_COUNT: equ " + hex(int(palettes.size())));
    line(out, "");
    label(out, "palettes");
    for (size_t i = 0; i < palettes.size(); ++i) {
        const Palette& palette = palettes[i];
        // Numbered from 1 to match the project's own palette numbers, as entry 0 of the span is
        // project palette 1.
        label(out, "palette_" + std::to_string(i + 1), commentText(palette.name));
        // Runs to 16 whatever the palette holds, with word 0 for missing entries, because the
        // documented transfer sends exactly 32 bytes per palette.
        for (int colour = 0; colour < 16; ++colour) {
            const PaletteEntry word = size_t(colour) < palette.entries.size() ? palette.entries[size_t(colour)] : 0;
            char note[64];
            std::snprintf(note, sizeof note, " ; colour %2d: red %d, green %d, blue %d", colour, paletteRed(word),
                          paletteGreen(word), paletteBlue(word));
            line(out, dbList({paletteHigh(word), paletteLow(word)}) + note);
        }
    }
    return out;
}

std::string patternsSource(const std::string& title, std::span<const SpritePattern> patterns)
{
    std::string out;
    header(out, patternsFileName, title,
           {"The 64 sprite patterns (16x16, sprite mode 2) and their colour table.",
            "sprite_pattern_K: 32 bytes in the V9938's 16x16 order, the left 8-pixel",
            "column for lines 0 to 15, then the right column; the most significant",
            "bit is the leftmost pixel. Copy sprite_patterns (64 x 32 bytes) to the",
            "sprite pattern table; in the attribute table pattern K is number K*4.",
            "sprite_color_K: 16 bytes, one per line, for the sprite colour table of",
            "the plane that shows pattern K: bit 6 the OR (CC) bit, bits 0 to 3 the",
            "colour code."});
    // patternAt returns references, to this object for patterns the project lacks, so it must live
    // until the last use below.
    const SpritePattern blank = SpritePattern::blank();
    auto patternAt = [&](int k) -> const SpritePattern& {
        return size_t(k) < patterns.size() ? patterns[size_t(k)] : blank;
    };
    line(out, "SPRITE_PATTERN_COUNT: equ " + hex(patternCount));
    line(out, "");
    label(out, "sprite_patterns");
    // Covers all patternCount patterns even if the project has fewer, so that pattern K is found
    // at K * 32 bytes.
    for (int k = 0; k < patternCount; ++k) {
        const SpritePattern& pattern = patternAt(k);
        label(out, "sprite_pattern_" + std::to_string(k));
        for (int y = 0; y < 16; ++y) {
            std::string drawing;
            for (int x = 0; x < 16; ++x)
                drawing += pixelSet(pattern, x, y) ? '#' : '.';
            comment(out, drawing);
        }
        // The whole left half comes before the right: the pixel at x 9, y 2 lands in byte 18 as
        // bit $40.
        for (int firstColumn : {0, 8}) {
            std::vector<int> bytes;
            for (int y = 0; y < 16; ++y)
                bytes.push_back(columnByte(pattern, firstColumn, y));
            line(out, dbList(bytes) + (firstColumn == 0 ? " ; left column" : " ; right column"));
        }
        line(out, "");
    }
    label(out, "sprite_colors");
    // A second pass, so that the colour bytes form one table of their own and the pattern table
    // stays unbroken for copying.
    for (int k = 0; k < patternCount; ++k) {
        const SpritePattern& pattern = patternAt(k);
        label(out, "sprite_color_" + std::to_string(k));
        for (int y = 0; y < 16; ++y) {
            char note[48];
            // Shows the clamped colour, so the note agrees with the byte beside it.
            std::snprintf(note, sizeof note, " ; line %2d: colour %2d%s", y, colourCode(pattern, y),
                          pattern.lineOr[size_t(y)] ? ", OR" : "");
            line(out, dbList({colourByte(pattern, y)}) + note);
        }
    }
    return out;
}

std::string gfxSource(const std::string& title, std::span<const SpriteGfx> gfx)
{
    std::string out;
    header(out, gfxFileName, title,
           {"The composite sprites (Sprite GFX). sprite_gfx_table holds the address",
            "of each one, in order. sprite_gfx_J: the number of layers, then one line",
            "per layer: x, y, pattern. Layer 0 is the front one: give it the lowest",
            "sprite plane. Place a layer at the sprite's position plus (x, y), with",
            "pattern number pattern*4 in the attribute table, and its colours from",
            "sprite_color_<pattern> (sprite_patterns.asm)."});
    line(out, "SPRITE_GFX_COUNT: equ " + hex(int(gfx.size())));
    line(out, "");
    label(out, "sprite_gfx_table");
    // The table counts from 0 but the labels from 1: its first address is that of sprite_gfx_1.
    // With two bytes per address, entry j lies at j * 2.
    for (size_t j = 0; j < gfx.size(); ++j)
        line(out, "    dw sprite_gfx_" + std::to_string(j + 1));
    for (size_t j = 0; j < gfx.size(); ++j) {
        const SpriteGfx& sprite = gfx[j];
        line(out, "");
        label(out, "sprite_gfx_" + std::to_string(j + 1), commentText(sprite.name));
        // The count is one byte; the editors stop at 32 layers.
        const size_t layers = std::min<size_t>(sprite.layers.size(), 255);
        // The count and the loop below use the same capped number, so a reader that trusts the
        // count byte ends exactly at the last row.
        line(out, dbList({int(layers)}) + " ; layers");
        for (size_t i = 0; i < layers; ++i) {
            const SpriteLayer& layer = sprite.layers[i];
            // Clamping keeps each value in its byte and the pattern within the exported table, so
            // the matching sprite_color label exists. A negative offset is written as 0.
            line(out, dbList({std::clamp(layer.x, 0, maxLayerOffset), std::clamp(layer.y, 0, maxLayerOffset),
                              std::clamp(layer.pattern, 0, patternCount - 1)})
                     + " ; layer " + std::to_string(i) + ": x, y, pattern");
        }
    }
    return out;
}

// Each file's text is complete before anything is written. A single data set gives one file, All
// gives three, in the order palettes, patterns, composites.
std::vector<OutputFile> filesFor(const ExportInput& input, DataSet set, const std::string& directory)
{
    std::vector<OutputFile> files;
    if (set == DataSet::All || set == DataSet::Palettes)
        files.push_back({joinPath(directory, palettesFileName), palettesSource(input.title, input.palettes)});
    if (set == DataSet::All || set == DataSet::Patterns)
        files.push_back({joinPath(directory, patternsFileName), patternsSource(input.title, input.patterns)});
    if (set == DataSet::All || set == DataSet::Gfx)
        files.push_back({joinPath(directory, gfxFileName), gfxSource(input.title, input.gfx)});
    return files;
}

// The files go out in a single call, so the result describes the set as a whole and not one file.
WriteResult writeFiles(const std::vector<OutputFile>& files)
{
    std::vector<file_set::File> set;
    set.reserve(files.size());
    for (const OutputFile& file : files)
        set.push_back({file.path, file.text});
    return resultOf(file_set::write(set));
}

WriteResult exportData(const ExportInput& input, DataSet set, const std::string& directory)
{
    return writeFiles(filesFor(input, set, directory));
}

std::string errorMessage(const WriteResult& result)
{
    // The storage fault carries the fuller account and is preferred; file and reason serve results
    // that hold no fault. Meant for failed results, since a successful one has no file or reason
    // to name.
    if (!result.fault.ok())
        return storage::message(result.fault);
    return "Can't write file: " + result.file + "\n" + result.reason;
}

// Makes the same choice as errorMessage, but keeps the text on one line.
std::string errorLine(const WriteResult& result)
{
    if (!result.fault.ok())
        return storage::oneLine(result.fault);
    return "can't write file " + result.file + ": " + result.reason;
}

}  // namespace asm_export
