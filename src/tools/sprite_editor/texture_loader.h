// Grid images: decoded here, uploaded through a function the platform layer
// installs (tests run without GL and install their own).
#pragma once

#include <cstdint>

using TextureUploader = uint32_t (*)(const unsigned char* pixels, int width, int height, int channels);

void setTextureUploader(TextureUploader uploader);

// Returns the texture name, 0 on failure; the size outputs are written only
// when the file decodes.
uint32_t loadTextureFromPng(const char* path, int32_t& width, int32_t& height, int32_t& channels);
