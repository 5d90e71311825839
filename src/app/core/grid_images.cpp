/*
 * Supplies a background grid as four-channel pixels. findOrDrawGrid takes the fixed shape of the
 * kind, looks for its file in the folders and decodes it with readPng; when there is none, or it
 * is refused, drawGrid makes the pixels instead. Either way the image has the shape's size, and a
 * problem is noted only for a file that was found and refused.
 */
#include "app/core/grid_images.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <stb_image.h>

#include "app/core/data_folders.h"

namespace fs = std::filesystem;

const GridShape& gridShape(GridKind kind)
{
    static const GridShape sprite{"SPRITE_BG_GRID.png", 240, 240, 15};
    static const GridShape pattern{"PATTERN_BG_GRID.png", 512, 128, 32};
    return kind == GridKind::Sprite ? sprite : pattern;
}

GridPart gridPart(const GridShape& shape, int cells)
{
    // The extra pixel is the closing line: on the sprite grid 8 cells give 8 * 15 + 1 = 121, while
    // 16 give 241, which is cut to the image's 240.
    const int side = std::max(cells, 0) * shape.cell + 1;
    return GridPart{std::min(side, shape.width), std::min(side, shape.height)};
}

RgbaImage drawGrid(const GridShape& shape)
{
    RgbaImage image;
    image.width = shape.width;
    image.height = shape.height;
    // Zero alpha everywhere makes the background transparent, so the loop writes only the line
    // pixels.
    image.pixels.assign(size_t(shape.width) * size_t(shape.height) * 4, 0);
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            // The last column and row need their own tests: on the sprite grid 239 % 15 is 14, so
            // no line would fall there.
            const bool line = x % shape.cell == 0 || y % shape.cell == 0 || x == shape.width - 1
                || y == shape.height - 1;
            if (!line)
                continue;
            uint8_t* p = &image.pixels[(size_t(y) * size_t(shape.width) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 200;
            p[3] = 160;
        }
    return image;
}

std::optional<RgbaImage> readPng(const fs::path& path, int width, int height, std::string& reason)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        reason = "not a regular file";
        return std::nullopt;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        reason = "cannot be opened";
        return std::nullopt;
    }
    int w = 0, h = 0, n = 0;
    // Reads only the image's header and puts the file position back, so the load below can start
    // from the same place.
    if (stbi_info_from_file(file.get(), &w, &h, &n) == 0) {
        reason = "not a readable PNG image";
        return std::nullopt;
    }
    if (w != width || h != height) {
        reason = "is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, not " + std::to_string(width) + "x"
            + std::to_string(height);
        return std::nullopt;
    }
    // The 4 asks for four channels whatever the file holds; n still receives the file's own count,
    // so the copy below must not use it.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_file(file.get(), &w, &h, &n, 4), stbi_image_free);
    if (!pixels || w != width || h != height) {
        reason = "not a readable PNG image";
        return std::nullopt;
    }
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(pixels.get(), pixels.get() + size_t(w) * size_t(h) * 4);
    return image;
}

GridImage findOrDrawGrid(GridKind kind, const std::vector<fs::path>& folders)
{
    const GridShape& shape = gridShape(kind);
    GridImage grid;
    if (const std::optional<fs::path> file = data_folders::find(folders, shape.fileName)) {
        std::string reason;
        if (std::optional<RgbaImage> image = readPng(*file, shape.width, shape.height, reason)) {
            grid.image = std::move(*image);
            grid.source = *file;
            return grid;
        }
        // Only the first file found is tried: a bad one leads to the drawn grid, not to the next
        // folder.
        grid.problem = file->string() + ": " + reason + "; the built-in grid is used";
    }
    grid.image = drawGrid(shape);
    return grid;
}
