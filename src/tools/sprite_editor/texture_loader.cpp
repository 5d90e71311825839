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
    unsigned char* pixels = stbi_load_from_file(file, &w, &h, &n, 0);
    std::fclose(file);
    if (pixels == nullptr)
        return 0;
    width = w;
    height = h;
    channels = n;
    uint32_t texture = currentUploader != nullptr ? currentUploader(pixels, w, h, n) : 0;
    stbi_image_free(pixels);
    if (texture == 0)
        std::fprintf(stderr, "Impossible crear textura: Problemes amb OpenGL.\n");
    return texture;
}

uint32_t loadGridTexture(GridKind kind, int32_t& width, int32_t& height, int32_t& channels)
{
    const GridImage grid = findOrDrawGrid(kind, data_folders::forThisProgram());
    if (!grid.problem.empty())
        std::fprintf(stderr, "korvane: %s\n", grid.problem.c_str());
    width = grid.image.width;
    height = grid.image.height;
    channels = 4;
    const uint32_t texture = currentUploader != nullptr ? currentUploader(grid.image.pixels.data(), width, height, 4) : 0;
    if (texture == 0)
        std::fprintf(stderr, "Impossible crear textura: Problemes amb OpenGL.\n");
    return texture;
}
