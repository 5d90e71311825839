// An indexed PNG whose pixels index past its palette is refused with the
// reason (libpng would read those pixels as black), at every bit depth and
// with interlacing; the largest index that has its colour still reads.
#include <string>

#include <gtest/gtest.h>

#include "msx/picture.h"
#include "unit/msx/png_bytes.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/project/test_project_file_support.h"

namespace {

bool decode(const std::string& bytes, Picture& picture, std::string& error)
{
    return decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture, error);
}

// A 3x2 indexed picture of `depth` bits whose palette has `colours` entries.
png_bytes::Image indexed(int depth, int colours, int lastPixel, bool interlaced)
{
    png_bytes::Image image;
    image.width = 3;
    image.height = 2;
    image.bitDepth = depth;
    image.colourType = 3;
    image.interlaced = interlaced;
    image.pixels = {{0}, {0}, {colours > 1 ? 1 : 0}, {0}, {0}, {lastPixel}};
    for (int i = 0; i < colours; ++i)
        image.plte += std::string{char(10 + i), char(20 + i), char(30 + i)};
    return image;
}

}  // namespace

TEST(PicturePaletteIndex, AnIndexPastThePaletteIsRefusedWithTheReason)
{
    struct Case {
        int depth;
        int colours;
        int index;
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 3}, {2, 3, 3}, {4, 2, 5}, {4, 15, 15}, {8, 16, 16}, {8, 2, 255}, {8, 255, 255}};
    for (const bool interlaced : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.depth) + " bits, " + std::to_string(c.colours) + " colours, index "
                         + std::to_string(c.index) + (interlaced ? ", interlaced" : ""));
            Picture picture;
            picture.width = 7;
            std::string error;
            EXPECT_FALSE(decode(png_bytes::encode(indexed(c.depth, c.colours, c.index, interlaced)), picture, error));
            EXPECT_EQ(error, "can't decode the PNG image: a pixel uses colour " + std::to_string(c.index)
                                 + " of the palette, which has only " + std::to_string(c.colours) + " colour"
                                 + (c.colours == 1 ? "" : "s") + " (0 to " + std::to_string(c.colours - 1) + ")");
            EXPECT_EQ(picture.width, 7) << "the picture is left as it was";

            // The same picture with its last index inside the palette reads.
            ASSERT_TRUE(decode(png_bytes::encode(indexed(c.depth, c.colours, c.colours - 1, interlaced)), picture, error))
                << error;
            const uint8_t* last = picture.pixel(2, 1);
            EXPECT_EQ(last[0], uint8_t(10 + c.colours - 1));
            EXPECT_EQ(last[2], uint8_t(30 + c.colours - 1));
        }
    }
}

// The command line's import refuses it with the reason and leaves the project.
TEST(PicturePaletteIndex, TheImportRefusesItAndKeepsTheProject)
{
    storage_test::TempDir dir;
    const std::string project = dir / "p.vedrak", picture = dir / "past.png";
    storage_test::writeBytes(project, storage_test::dataBytes("edited_project.vedrak"));
    storage_test::writeBytes(picture, png_bytes::encode(indexed(4, 3, 7, false)));
    const CliRun run = runCli("import " + quote(project) + " " + quote(picture));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("a pixel uses colour 7 of the palette, which has only 3 colours (0 to 2)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(storage_test::readBytes(project), storage_test::dataBytes("edited_project.vedrak"));
}
