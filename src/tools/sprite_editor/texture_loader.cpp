/*
 * Takes pixels from an image file or from the grid images and passes them to one shared upload
 * function, which must be installed before either loader can return a nonzero texture.
 */
#include "tools/sprite_editor/texture_loader.h"

#include <cstdio>
#include <vector>

#include <stb_image.h>

#include "app/core/data_folders.h"

static TextureUploader currentUploader = nullptr;

void setTextureUploader(TextureUploader uploader) { currentUploader = uploader; }

uint32_t loadTextureFromPng(const char* path, int32_t& width, int32_t& height, int32_t& channels)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return 0;
    int w = 0, h = 0, n = 0;
    // The last 0 keeps the file's own channel count, so the uploader must accept whatever n
    // reports.
    unsigned char* pixels = stbi_load_from_file(file, &w, &h, &n, 0);
    std::fclose(file);
    if (pixels == nullptr)
        return 0;
    width = w;
    height = h;
    channels = n;
    uint32_t texture = currentUploader != nullptr ? currentUploader(pixels, w, h, n) : 0;
    // The pixels are freed here, so the uploader must be done with them when it returns.
    stbi_image_free(pixels);
    if (texture == 0)
        std::fprintf(stderr, "Impossible crear textura: Problemes amb OpenGL.\n");
    return texture;
}

GridTexture loadGridTexture(GridKind kind)
{
    const GridImage grid = findOrDrawGrid(kind, data_folders::forThisProgram());
    // A problem is only reported; the image that came with it is still uploaded.
    if (!grid.problem.empty())
        std::fprintf(stderr, "korvane: %s\n", grid.problem.c_str());
    GridTexture texture;
    texture.width = grid.image.width;
    texture.height = grid.image.height;
    texture.channels = 4;
    texture.texture = currentUploader != nullptr ? currentUploader(grid.image.pixels.data(), texture.width, texture.height, 4) : 0;
    if (texture.texture == 0 && currentUploader != nullptr)
        std::fprintf(stderr, "Impossible crear textura: Problemes amb OpenGL.\n");
    return texture;
}
