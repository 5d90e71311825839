// A picture to import: 8-bit RGBA pixels, rows top to bottom, and the PNG
// reader that makes one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/sprite_geometry.h"

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // pixel (x, y) at (y * width + x) * 4: red, green, blue, alpha

    static Picture blank(int width, int height);  // every pixel (0, 0, 0, 0)
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    void setPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255);
};

// Largest picture the reader accepts: a sheet of 100 frames of the whole
// sprite space fits.
inline constexpr int maxPictureSide = spriteGeometry.spaceSide * 100;
inline constexpr size_t maxPicturePixels = size_t(100) * spriteGeometry.spaceCells();
inline constexpr size_t maxPngFileBytes = size_t(64) << 20;

// Decodes any PNG that libpng reads (indexed, grey, grey with alpha, RGB,
// RGBA; 1 to 16 bits per channel; interlaced or not) into 8-bit RGBA: 16-bit
// channels keep their high byte, a tRNS chunk becomes alpha, no gamma is
// applied. False with the reason in `error` for anything else.
bool decodePng(const uint8_t* data, size_t size, Picture& picture, std::string& error);

// Reads and decodes the file at `path` (a regular file, at most 64 MB).
bool readPngFile(const std::string& path, Picture& picture, std::string& error);
