#include "tools/sprite_editor/texture_loader.h"

#include <cstdio>
#include <vector>

#include <stb_image.h>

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

GridImage loadGridImage(const char* path)
{
    GridImage image;
    image.texture = loadTextureFromPng(path, image.width, image.height, image.channels);
    return image;
}
