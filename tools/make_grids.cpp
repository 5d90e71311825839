// Writes the two grid images of Assets/: light lines on a transparent
// background. Build and run with `make assets`.
#include <cstdio>
#include <vector>

#include <stb_image_write.h>

static bool writeGrid(const char* path, int width, int height, int cell)
{
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool line = x % cell == 0 || y % cell == 0 || x == width - 1 || y == height - 1;
            if (!line)
                continue;
            unsigned char* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 200;
            p[3] = 160;
        }
    return stbi_write_png(path, width, height, 4, rgba.data(), width * 4) != 0;
}

int main(int argc, char** argv)
{
    const char* dir = argc > 1 ? argv[1] : "Assets";
    char sprite[512], pattern[512];
    std::snprintf(sprite, sizeof sprite, "%s/SPRITE_BG_GRID.png", dir);
    std::snprintf(pattern, sizeof pattern, "%s/PATTERN_BG_GRID.png", dir);
    if (!writeGrid(sprite, 240, 240, 15) || !writeGrid(pattern, 512, 128, 32)) {
        std::fprintf(stderr, "cannot write the grid images into %s\n", dir);
        return 1;
    }
    return 0;
}
