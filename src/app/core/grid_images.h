// The two grid images the sprite editor draws under its canvases: light lines
// on a transparent background. They are read from the program's data folders
// when present there, and otherwise drawn here; tools/make_grids writes the
// files from the same drawing, so both give the same pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom

    bool operator==(const RgbaImage&) const = default;
};

enum class GridKind { Sprite, Pattern };

struct GridShape {
    const char* fileName;
    int width;
    int height;
    int cell;  // a line every `cell` pixels, and on the last row and column
};

const GridShape& gridShape(GridKind kind);

// The top-left part of an image of `shape` that holds `cells` x `cells` of
// its cells and the lines closing them on the right and below, in pixels: a
// grid for patterns smaller than the image's (8x8 on the 16x16 sprite grid).
// The whole image when it holds no more.
struct GridPart {
    int width = 0;
    int height = 0;
    bool operator==(const GridPart&) const = default;
};
GridPart gridPart(const GridShape& shape, int cells);

RgbaImage drawGrid(const GridShape& shape);

// Decodes a PNG file of exactly `width` x `height` pixels into 4-channel
// pixels; nothing (and `reason`) when it cannot be read, is not a PNG or has
// another size, which is found before any pixel is decoded.
std::optional<RgbaImage> readPng(const std::filesystem::path& path, int width, int height, std::string& reason);

struct GridImage {
    RgbaImage image;
    std::filesystem::path source;  // the file it came from; empty when drawn
    std::string problem;           // why a file that was found was not used
};

// The grid from the first of `folders` that holds its file, or drawn when no
// folder holds it or the file there cannot be used (not a PNG, another size).
GridImage findOrDrawGrid(GridKind kind, const std::vector<std::filesystem::path>& folders);
