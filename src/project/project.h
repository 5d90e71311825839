// The in-memory project: palettes, the pattern bank, the composite sprites and
// the JSON document that mirrors the project file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "project/animation.h"
#include "project/sprite_geometry.h"

using PaletteEntry = int32_t;

// Display levels of the V9938's 3-bit channels (level * 255 / 7, rounded down).
inline constexpr std::array<uint8_t, 8> channelLevels = {0, 36, 72, 109, 145, 182, 218, 255};

// Channel fields of a palette word. Fields are four bits wide in the word; a
// value above 7 (only a hand-edited file holds one) is shown as 7.
int paletteRed(PaletteEntry word);
int paletteBlue(PaletteEntry word);
int paletteGreen(PaletteEntry word);
PaletteEntry packPaletteEntry(int red, int green, int blue);
uint8_t channelLevel(int value);

// Packed GUI colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
uint32_t paletteEntryToRgba(PaletteEntry word);

struct Palette {
    std::string name;
    std::vector<PaletteEntry> entries;
};

// What a line shows while the project has no palette to paint with.
inline constexpr uint32_t blankLineRgba = 0xFF0000FFu;

// Stored data only: the colours a line is drawn in come from the palette the
// editor shows, so they are the editor's, not the pattern's.
// The record is sized by the sprite geometry (16x16: 256 pixels, 16 lines),
// and the project file holds its arrays as they are. Another pattern side
// gives records of the same shape with that side's sizes (8x8: 64 pixels, 8
// lines); a program that holds both at once would size the arrays for the
// largest side and read `side` from the geometry in use.
struct SpritePattern {
    static constexpr int side = spriteGeometry.patternSide;
    std::array<int32_t, spriteGeometry.pixelsPerPattern()> pixels{};  // pixel (x, y) at x * side + y
    std::array<bool, spriteGeometry.colourLines()> lineOr{};
    std::array<int32_t, spriteGeometry.colourLines()> lineColour{};

    static SpritePattern blank();
    int pixel(int x, int y) const { return pixels[x * side + y]; }
    void setPixel(int x, int y, int value) { pixels[x * side + y] = value; }
    bool operator==(const SpritePattern&) const = default;
};

// Layer offsets are in sprite pixels (a magnified sprite shows each as 2x2
// screen pixels). `colour` is the plane's colour in sprite mode 1, where a
// pattern has no colours of its own; the file stores it only there.
struct SpriteLayer {
    static constexpr int32_t defaultColour = 15;
    int32_t x = 0;
    int32_t y = 0;
    int32_t pattern = 0;
    bool visible = true;
    int32_t colour = defaultColour;
    bool operator==(const SpriteLayer&) const = default;
};

// A point of sprite space.
struct SpritePoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SpritePoint&) const = default;
};

struct SpriteGfx {
    std::string name;
    std::vector<SpriteLayer> layers;
    // The point the attribute-table export gives the layers' offsets from;
    // none: the top left of the layers' box (gfxAnchor).
    std::optional<SpritePoint> anchor{};
    bool operator==(const SpriteGfx&) const = default;
};

// The anchor of `gfx`: its own, or the top left of its layers' box ((0, 0)
// without layers).
SpritePoint gfxAnchor(const SpriteGfx& gfx);

// The bank's size, the layers of a Sprite GFX and their offsets are the
// sprite geometry's (sprite_geometry.h).
inline constexpr int maxSpriteGfx = 100;
inline constexpr int maxAnimations = 100;
inline constexpr int maxAnimationFrames = 255;  // the exported frame count is one byte

enum class PartKind : int32_t { Patterns = 1, Gfx = 2 };

// The data only: storage (project_storage.h) reads and writes it, the
// document (document/document.h) changes it.
class Project {
public:
    std::vector<Palette> palettes;
    std::vector<SpritePattern> patterns;  // the pattern bank
    std::vector<SpriteGfx> spritesGFX;
    std::vector<Animation> animations;
    SpriteKind spriteKind;  // the file's "spriteMode", "spriteSize" and "magnified"
    // The project file as read and as the next save writes it: unknown keys
    // and the lists in their stored form.
    std::unique_ptr<nlohmann::json> jsonMirror;
    std::string fileName;
    bool unsaved = false;

    // The JSON mirror's default keys and no file name; the lists are left as
    // they are (Document::newProject gives them their new-project state).
    void newProject();
    void setDocString(const std::string& key, const std::string& text);
    std::string getDocString(const std::string& key) const;
    // The same text without a copy; valid until the mirror changes.
    std::string_view docStringView(const std::string& key) const;

    // Whoever builds the program owns its project; tests build their own.
    Project() = default;
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
};

// The geometry the project is drawn in: its sprite mode, size and magnification.
inline SpriteGeometry geometryOf(const Project& project) { return geometryFor(project.spriteKind); }
