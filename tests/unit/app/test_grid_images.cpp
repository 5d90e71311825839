// Where the grid images are looked for, and the grids drawn when none is found.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "app/core/data_folders.h"
#include "app/core/grid_images.h"
#include "unit/export/export_fixture.h"

#ifndef KORVANE_SOURCE_DIR
#error "KORVANE_SOURCE_DIR must name the source tree"
#endif

namespace fs = std::filesystem;
using export_fixture::TempDir;
using export_fixture::writeFile;

namespace {

// Follows a grid image from the list of data folders, through the search for its file and the
// reading of the PNG, to the drawn grid that replaces it. findOrDrawGrid joins these steps and
// reports which file it used and what was wrong with an unusable one. This helper and marked()
// make valid files whose pixels differ from the drawn grid, so a test can tell which of the two
// came back. The files live in temporary folders, except for the comparison with Assets, which
// reads the source tree.
void writePng(const fs::path& path, const RgbaImage& image)
{
    // The last argument is the length of a row in bytes, four per pixel, and a result of 0 means
    // the write failed. The assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4), 0);
}

// A grid of the right size that differs from the built-in one in every pixel's alpha.
RgbaImage marked(GridKind kind)
{
    RgbaImage image = drawGrid(gridShape(kind));
    // Pixels are four bytes each with alpha last, so the alpha bytes are at 3, 7, 11 and so on.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 7;
    return image;
}

}  // namespace

TEST(DataFolders, SearchOrderBesideTheExecutableThenShareThenAssets)
{
    // The arguments are the executable's folder, the installed data folder and the working folder.
    // The second entry comes from the first argument: share/korvane beside bin. Assets is added
    // only to the working folder.
    EXPECT_EQ(data_folders::searchOrder("/opt/k/bin", "/usr/local/share/korvane", "/home/u/work"),
              (std::vector<fs::path>{"/opt/k/bin", "/opt/k/share/korvane", "/usr/local/share/korvane",
                                     "/home/u/work/Assets"}));
    // The installed data folder is the executable's share folder: listed once.
    EXPECT_EQ(data_folders::searchOrder("/usr/bin", "/usr/share/korvane", "/tmp"),
              (std::vector<fs::path>{"/usr/bin", "/usr/share/korvane", "/tmp/Assets"}));
    // Nothing known but the working folder.
    EXPECT_EQ(data_folders::searchOrder("", "", "/w"), (std::vector<fs::path>{"/w/Assets"}));
}

TEST(DataFolders, ThisProgramsExecutableFolderIsFound)
{
    const fs::path folder = data_folders::executableFolder();
    ASSERT_FALSE(folder.empty());
    // The name is that of the test program itself, so renaming its build target breaks this check.
    EXPECT_TRUE(fs::exists(folder / "korvane_tests")) << folder;
    EXPECT_EQ(data_folders::forThisProgram().front(), folder.lexically_normal());
}

TEST(DataFolders, FirstRegularFileWins)
{
    TempDir temp;
    const fs::path a = temp.path / "a", b = temp.path / "b", c = temp.path / "c";
    fs::create_directories(a / "name.png");  // a folder of that name does not count
    fs::create_directories(b);
    fs::create_directories(c);
    writeFile(b / "name.png", "b");
    writeFile(c / "name.png", "c");
    // A missing folder is passed over without an error, a holds only a folder of that name, and b
    // comes before c.
    EXPECT_EQ(data_folders::find({temp.path / "missing", a, b, c}, "name.png"), b / "name.png");
    fs::create_symlink(c / "name.png", a / "link.png");
    // The result is the link's own path, not the file it points to.
    EXPECT_EQ(data_folders::find({a, c}, "link.png"), a / "link.png") << "a link to a file counts";
    EXPECT_EQ(data_folders::find({a, b}, "other.png"), std::nullopt);
}

// make_grids writes the drawing; Assets/ keeps the files it wrote.
TEST(GridImages, TheDrawnGridsAreTheFilesInAssets)
{
    for (const GridKind kind : {GridKind::Sprite, GridKind::Pattern}) {
        const GridShape& shape = gridShape(kind);
        std::string reason;
        const auto file = readPng(fs::path(KORVANE_SOURCE_DIR) / "Assets" / shape.fileName, shape.width,
                                  shape.height, reason);
        ASSERT_TRUE(file) << shape.fileName << ": " << reason;
        // A change to drawGrid therefore needs the files in Assets written anew by make_grids.
        EXPECT_TRUE(*file == drawGrid(shape)) << shape.fileName;
    }
    EXPECT_EQ(gridShape(GridKind::Sprite).width, 240);
    EXPECT_EQ(gridShape(GridKind::Pattern).width, 512);
}

// The part of the grid an 8x8 canvas shows: its 8 cells and the line closing
// them, each of those pixels as the whole image draws them.
TEST(GridImages, ThePartForFewerCellsIsTheirTopLeftCornerWithItsClosingLines)
{
    const GridShape& sprite = gridShape(GridKind::Sprite);
    // A cell takes 15 pixels and the closing line one more: 8 cells give 8 * 15 + 1 = 121. For 16
    // cells that would be 241, so it is cut to the image's 240, as is 32. A negative count is
    // taken as 0 and leaves the one pixel.
    struct Row {
        int cells;
        GridPart part;
    } rows[] = {{16, {240, 240}}, {8, {121, 121}}, {1, {16, 16}}, {32, {240, 240}}, {-3, {1, 1}}};
    for (const Row& row : rows)
        EXPECT_EQ(gridPart(sprite, row.cells), row.part) << row.cells;
    const RgbaImage image = drawGrid(sprite);
    // The last column of the part, 120. Each pixel from the top down to row 120 must have some
    // alpha there, or the canvas would look open on its right side.
    const int edge = gridPart(sprite, 8).width - 1;
    for (int y = 0; y <= edge; ++y)
        EXPECT_GT(image.pixels[(size_t(y) * size_t(image.width) + size_t(edge)) * 4 + 3], 0) << "the closing line at " << y;
}

TEST(GridImages, FoundFileIsUsedElseTheGridIsDrawn)
{
    TempDir temp;
    const fs::path first = temp.path / "first", second = temp.path / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    // Only the second folder gets a file, and only for the sprite grid, so the search has to go
    // past the first, and the pattern grid finds nothing.
    writePng(second / gridShape(GridKind::Sprite).fileName, marked(GridKind::Sprite));

    const GridImage found = findOrDrawGrid(GridKind::Sprite, {first, second});
    EXPECT_EQ(found.source, second / gridShape(GridKind::Sprite).fileName);
    EXPECT_TRUE(found.image == marked(GridKind::Sprite));
    EXPECT_EQ(found.problem, "");

    const GridImage drawn = findOrDrawGrid(GridKind::Pattern, {first, second});
    EXPECT_EQ(drawn.source, fs::path());
    EXPECT_TRUE(drawn.image == drawGrid(gridShape(GridKind::Pattern)));
    EXPECT_EQ(drawn.problem, "") << "no file at all is no problem";
}

TEST(GridImages, UnusableFileIsNamedAndTheGridDrawn)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*make)(const fs::path& file);
        const char* reason;
    };
    const Case cases[] = {
        {"not an image", [](const fs::path& file) { writeFile(file, "not a PNG"); }, "not a readable"},
        {"empty", [](const fs::path& file) { writeFile(file, ""); }, "not a readable"},
        {"another size",
         [](const fs::path& file) {
             // A sound PNG, refused for its size alone; the reason names both sizes.
             RgbaImage small{16, 16, std::vector<uint8_t>(16 * 16 * 4, 255)};
             writePng(file, small);
         },
         "is 16x16 pixels, not 240x240"},
        {"truncated",
         [](const fs::path& file) {
             writePng(file, marked(GridKind::Sprite));
             // Half the file still begins like a PNG, so the damage shows only when the rest is
             // read.
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         "not a readable"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's file from being found by the next.
        TempDir temp;
        const fs::path file = temp.path / gridShape(GridKind::Sprite).fileName;
        c.make(file);
        const GridImage grid = findOrDrawGrid(GridKind::Sprite, {temp.path});
        EXPECT_TRUE(grid.image == drawGrid(gridShape(GridKind::Sprite))) << c.what;
        // The message must hold both the full path and the reason, while the image is still
        // usable.
        EXPECT_NE(grid.problem.find(file.string()), std::string::npos) << c.what << ": " << grid.problem;
        EXPECT_NE(grid.problem.find(c.reason), std::string::npos) << c.what << ": " << grid.problem;
    }
}
