// Writes the program's icon at the given sizes: FOLDER/<size>x<size>/korvane.png.
// usage: make_icons FOLDER SIZE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stb_image_write.h>

#include "app/core/app_icon.h"

// Draws and writes each size before checking the next, so a bad size or failed write ends the run
// with earlier icons left on disk. Exit code 2 means bad arguments, 1 a failed write.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons FOLDER SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // Text with no leading number reads as 0 and is refused here too.
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "make_icons: size %s is not within 16 to 1024\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / name;
        std::error_code error;
        // With an error code this does not throw on filesystem errors; a folder that could not be
        // made surfaces as the failed write below.
        std::filesystem::create_directories(folder, error);
        const RgbaImage icon = drawAppIcon(size);
        const std::string path = (folder / "korvane.png").string();
        if (stbi_write_png(path.c_str(), icon.width, icon.height, 4, icon.pixels.data(), icon.width * 4) == 0) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
