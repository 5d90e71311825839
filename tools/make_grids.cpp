// Writes the two grid images (Assets/ holds a copy; the build puts them beside
// the executable and installs them). The pixels come from the same drawing the
// program falls back on, so a missing file changes nothing on screen.
// usage: make_grids [FOLDER]   (default: Assets)
#include <cstdio>
#include <string>

#include <stb_image_write.h>

#include "app/core/grid_images.h"

static bool writeGrid(const std::string& folder, GridKind kind)
{
    const GridShape& shape = gridShape(kind);
    const RgbaImage image = drawGrid(shape);
    const std::string path = folder + "/" + shape.fileName;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "Assets";
    if (!writeGrid(folder, GridKind::Sprite) || !writeGrid(folder, GridKind::Pattern)) {
        std::fprintf(stderr, "make_grids: cannot write the grid images into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
