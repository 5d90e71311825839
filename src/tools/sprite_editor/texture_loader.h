// Grid images: decoded here, uploaded through a function the platform layer
// installs (tests run without GL and install their own).
#pragma once

#include <cstdint>

#include "app/core/grid_images.h"

using TextureUploader = uint32_t (*)(const unsigned char* pixels, int width, int height, int channels);

void setTextureUploader(TextureUploader uploader);

// Returns the texture name, 0 on failure; the size outputs are written only
// when the file decodes.
uint32_t loadTextureFromPng(const char* path, int32_t& width, int32_t& height, int32_t& channels);

// One uploaded grid image; the texture is 0 when it could not be uploaded.
struct GridTexture {
    uint32_t texture = 0;
    int32_t width = 0, height = 0, channels = 0;

    bool hasSize() const { return width > 0 && height > 0; }
    bool drawable() const { return texture != 0 && hasSize(); }
};

// The grid image from the program's data folders, or the built-in one when
// none holds a usable file (a file that cannot be used is named on stderr).
GridTexture loadGridTexture(GridKind kind);
