// A picture as the bytes of an RGBA PNG, for the tests that import pictures.
#pragma once

#include <string>

#include "msx/picture.h"
#include "unit/msx/png_bytes.h"

namespace picture_png {

inline std::string pngOf(const Picture& picture)
{
    png_bytes::Image image;
    image.width = picture.width;
    image.height = picture.height;
    image.colourType = 6;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            image.pixels.push_back({p[0], p[1], p[2], p[3]});
        }
    return png_bytes::encode(image);
}

}  // namespace picture_png
