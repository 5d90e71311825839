/*
 * Converts palette words to display colours, finds a Sprite GFX's anchor and keeps the text keys
 * of the JSON mirror. A colour passes through the channel readers and the level table into one
 * packed value. The text methods share jsonMirror: the setter creates it when needed, the readers
 * only look.
 */
#include "project/project.h"

#include <algorithm>

// Red is not masked, so higher bits count too: 0x10000 gives 16, held to 7.
int paletteRed(PaletteEntry word) { return std::clamp(word >> 12, 0, 7); }
int paletteBlue(PaletteEntry word) { return std::min((word >> 8) & 15, 7); }
int paletteGreen(PaletteEntry word) { return std::min(word & 15, 7); }

PaletteEntry packPaletteEntry(int red, int green, int blue)
{
    // The word's order is red, blue, green, unlike the parameters: (1, 2, 3) packs to 0x1302.
    return (std::clamp(red, 0, 7) << 12) | (std::clamp(blue, 0, 7) << 8) | std::clamp(green, 0, 7);
}

uint8_t channelLevel(int value) { return channelLevels[std::clamp(value, 0, 7)]; }

uint32_t paletteEntryToRgba(PaletteEntry word)
{
    return 0xFF000000u | (uint32_t(channelLevel(paletteBlue(word))) << 16)
        | (uint32_t(channelLevel(paletteGreen(word))) << 8) | uint32_t(channelLevel(paletteRed(word)));
}

SpritePattern SpritePattern::blank() { return SpritePattern{}; }

SpritePoint gfxAnchor(const SpriteGfx& gfx)
{
    if (gfx.anchor)
        return *gfx.anchor;
    if (gfx.layers.empty())
        return {};
    // Starts from a real layer, since (0, 0) would win over layers at (8, 4) and (5, 9), whose
    // corner is (5, 4).
    SpritePoint corner{gfx.layers.front().x, gfx.layers.front().y};
    for (const SpriteLayer& layer : gfx.layers) {
        corner.x = std::min(corner.x, layer.x);
        corner.y = std::min(corner.y, layer.y);
    }
    return corner;
}

void Project::newProject()
{
    jsonMirror = std::make_unique<nlohmann::json>(nlohmann::json::object());
    auto& doc = *jsonMirror;
    doc["title"] = "NewSprites";
    doc["version"] = "0.9";
    doc["exportDirectory"] = ".";
    doc["palettes"] = nlohmann::json::array();
    doc["sprites"] = nlohmann::json::array();
    doc["spritesGFX"] = nlohmann::json::array();
    animations.clear();
    spriteKind = {};
    fileName.clear();
    unsaved = false;
}

void Project::setDocString(const std::string& key, const std::string& text)
{
    if (!jsonMirror || !jsonMirror->is_object())
        jsonMirror = std::make_unique<nlohmann::json>(nlohmann::json::object());
    (*jsonMirror)[key] = text;
    unsaved = true;
}

std::string Project::getDocString(const std::string& key) const { return std::string(docStringView(key)); }

std::string_view Project::docStringView(const std::string& key) const
{
    if (!jsonMirror || !jsonMirror->is_object())
        return {};
    auto it = jsonMirror->find(key);
    if (it == jsonMirror->end() || !it->is_string())
        return {};
    // Must stay a reference into the mirror: a copied string would die here and leave the view
    // dangling.
    return it->get_ref<const std::string&>();
}
