#include "export/export_data.h"

#include <algorithm>
#include <cstdio>

namespace exporter {
namespace {

// Channel bytes of a palette word as the palette port takes them; fields
// above 7 are written as 7, as the editor shows them.
uint8_t paletteHigh(PaletteEntry word) { return uint8_t((paletteRed(word) << 4) | paletteBlue(word)); }
uint8_t paletteLow(PaletteEntry word) { return uint8_t(paletteGreen(word)); }

bool pixelSet(const SpritePattern& pattern, int x, int y) { return pattern.pixel(x, y) == 1; }

uint8_t columnByte(const SpritePattern& pattern, int firstColumn, int y)
{
    int value = 0;
    for (int x = 0; x < SpriteGeometry::pixelsPerByte; ++x)
        if (pixelSet(pattern, firstColumn + x, y))
            value |= 0x80 >> x;
    return uint8_t(value);
}

int colourCode(const SpritePattern& pattern, int y) { return std::clamp(pattern.lineColour[size_t(y)], 0, 15); }

uint8_t colourByte(const SpritePattern& pattern, int y)
{
    return uint8_t((pattern.lineOr[size_t(y)] ? 0x40 : 0) | colourCode(pattern, y));
}

constexpr size_t maxLayerCount = 255;

std::string ticksText(int ticks) { return std::to_string(ticks) + (ticks == 1 ? " tick" : " ticks"); }  // the layer count is one byte in every format

}  // namespace

std::vector<DataKind> kindsOf(DataSet set)
{
    std::vector<DataKind> kinds;
    for (const DataKindInfo& info : dataKinds)
        if (set == DataSet::All || set == info.set)
            kinds.push_back(info.kind);
    return kinds;
}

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
    group.blockSize = 32;
    group.blocks.reserve(palettes.size());
    for (size_t i = 0; i < palettes.size(); ++i) {
        const Palette& palette = palettes[i];
        DataBlock& block = group.blocks.emplace_back();
        block.label = "palette_" + std::to_string(i + 1);
        block.note = commentText(palette.name);
        for (int colour = 0; colour < 16; ++colour) {
            const PaletteEntry word = size_t(colour) < palette.entries.size() ? palette.entries[size_t(colour)] : 0;
            char note[64];
            std::snprintf(note, sizeof note, "colour %2d: red %d, green %d, blue %d", colour, paletteRed(word),
                          paletteGreen(word), paletteBlue(word));
            block.rows.push_back({{paletteHigh(word), paletteLow(word)}, note});
        }
    }
    return data;
}

KindData walkPatterns(std::span<const SpritePattern> patterns)
{
    KindData data;
    data.kind = DataKind::Patterns;
    data.file = "sprite_patterns";
    data.countName = "SPRITE_PATTERN_COUNT";
    data.count = spriteGeometry.patternsPerBank();
    data.countedWhat = "sprite patterns";
    const SpritePattern blank = SpritePattern::blank();
    auto patternAt = [&](int k) -> const SpritePattern& {
        return size_t(k) < patterns.size() ? patterns[size_t(k)] : blank;
    };

    DataGroup& bank = data.groups.emplace_back();
    bank.label = "sprite_patterns";
    bank.blockSize = size_t(spriteGeometry.bytesPerPattern());
    bank.spacing = DataGroup::Spacing::BlankAfterBlock;
    for (int k = 0; k < spriteGeometry.patternsPerBank(); ++k) {
        const SpritePattern& pattern = patternAt(k);
        DataBlock& block = bank.blocks.emplace_back();
        block.label = "sprite_pattern_" + std::to_string(k);
        for (int y = 0; y < spriteGeometry.patternSide; ++y) {
            std::string drawing;
            for (int x = 0; x < spriteGeometry.patternSide; ++x)
                drawing += pixelSet(pattern, x, y) ? '#' : '.';
            block.picture.push_back(std::move(drawing));
        }
        for (int column = 0; column < spriteGeometry.columnsPerPattern(); ++column) {
            DataRow row;
            for (int y = 0; y < spriteGeometry.patternSide; ++y)
                row.bytes.push_back(columnByte(pattern, SpriteGeometry::pixelsPerByte * column, y));
            row.note = column == 0 ? "left column" : "right column";
            block.rows.push_back(std::move(row));
        }
    }

    DataGroup& colours = data.groups.emplace_back();
    colours.label = "sprite_colors";
    colours.blockSize = size_t(spriteGeometry.colourLines());
    for (int k = 0; k < spriteGeometry.patternsPerBank(); ++k) {
        const SpritePattern& pattern = patternAt(k);
        DataBlock& block = colours.blocks.emplace_back();
        block.label = "sprite_color_" + std::to_string(k);
        for (int y = 0; y < spriteGeometry.colourLines(); ++y) {
            char note[48];
            std::snprintf(note, sizeof note, "line %2d: colour %2d%s", y, colourCode(pattern, y),
                          pattern.lineOr[size_t(y)] ? ", OR" : "");
            block.rows.push_back({{colourByte(pattern, y)}, note});
        }
    }
    return data;
}

KindData walkGfx(std::span<const SpriteGfx> gfx)
{
    KindData data;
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
        if (sprite.layers.size() > maxLayerCount && data.problem.empty())
            data.problem = "Sprite GFX " + std::to_string(j + 1) + " (\"" + block.note + "\") has "
                + std::to_string(sprite.layers.size()) + " layers; its layer count is one byte (at most "
                + std::to_string(maxLayerCount) + ")";
        const size_t layers = std::min(sprite.layers.size(), maxLayerCount);
        block.rows.push_back({{uint8_t(layers)}, "layers"});
        for (size_t i = 0; i < layers; ++i) {
            const SpriteLayer& layer = sprite.layers[i];
            block.rows.push_back({{uint8_t(std::clamp(layer.x, 0, spriteGeometry.maxLayerOffset())),
                                   uint8_t(std::clamp(layer.y, 0, spriteGeometry.maxLayerOffset())),
                                   uint8_t(std::clamp(layer.pattern, 0, spriteGeometry.patternsPerBank() - 1))},
                                  "layer " + std::to_string(i) + ": x, y, pattern"});
        }
    }
    return data;
}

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
        std::vector<const AnimationFrame*> shown;
        for (const AnimationFrame& frame : animation.frames)
            if (frameIsShown(frame, gfxCount))
                shown.push_back(&frame);
        if (shown.size() > 255 && data.problem.empty())
            data.problem = "animation " + std::to_string(k + 1) + " (\"" + block.note + "\") has "
                + std::to_string(shown.size()) + " frames; its frame count is one byte (at most 255)";
        if (shown.size() > 255)
            shown.resize(255);
        const bool fiftyHertz = safeAnimationRate(animation.rate) == 50;
        const uint8_t flags = uint8_t((animation.loop ? 1 : 0) | (fiftyHertz ? 2 : 0));
        block.rows.push_back({{uint8_t(shown.size())}, "frames"});
        block.rows.push_back({{flags}, std::string(animation.loop ? "loops" : "plays once") + ", "
                                           + (fiftyHertz ? "50 Hz" : "60 Hz")});
        for (size_t f = 0; f < shown.size(); ++f)
            block.rows.push_back({{uint8_t(shown[f]->gfx), uint8_t(safeAnimationTicks(shown[f]->ticks))},
                                  "frame " + std::to_string(f) + ": Sprite GFX " + std::to_string(shown[f]->gfx + 1)
                                      + ", " + ticksText(safeAnimationTicks(shown[f]->ticks))});
    }
    return data;
}

KindData walkData(DataKind kind, const ExportInput& input)
{
    switch (kind) {
    case DataKind::Palettes:
        return walkPalettes(input.palettes);
    case DataKind::Patterns:
        return walkPatterns(input.patterns);
    case DataKind::Gfx:
        return walkGfx(input.gfx);
    case DataKind::Anims:
        break;
    }
    return walkAnims(input.animations, input.gfx.size());
}

std::string Names::label(std::string_view base) const { return prefix + std::string(base); }

std::string Names::constant(std::string_view base) const
{
    std::string name = prefix;
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return name + std::string(base);
}

std::string Names::file(std::string_view base, std::string_view extension) const
{
    return prefix + std::string(base) + "." + std::string(extension);
}

std::string prefixProblem(std::string_view prefix)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::string shown = "the prefix \"" + commentText(std::string(prefix)) + "\"";
    if (prefix.empty())
        return {};
    if (prefix.size() > maxPrefixLength)
        return shown + " is longer than " + std::to_string(maxPrefixLength) + " characters";
    if (!letter(prefix.front()))
        return shown + " must start with a letter (a to z, A to Z)";
    for (char c : prefix)
        if (!letter(c) && !digit(c) && c != '_')
            return shown + " may hold only letters, digits and underscores";
    return {};
}

}  // namespace exporter
