#include "project/png_writer.h"

#include <array>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace png_writer {
namespace {

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};

Colour colourAt(const uint8_t* p) { return Colour{p[0], p[1], p[2]}; }

// The colours of a picture in order of first appearance, when there are at most 256.
class Palette {
public:
    // The index of `colour`, added when new; -1 when the palette is full.
    int indexOf(Colour colour)
    {
        if (count > 0 && colour == last)
            return lastIndex;
        for (int i = 0; i < count; ++i)
            if (colours[size_t(i)] == colour)
                return remember(colour, i);
        if (count == 256)
            return -1;
        colours[size_t(count)] = colour;
        return remember(colour, count++);
    }
    int size() const { return count; }
    const std::array<Colour, 256>& entries() const { return colours; }

private:
    int remember(Colour colour, int index)
    {
        last = colour;
        lastIndex = index;
        return index;
    }
    std::array<Colour, 256> colours{};
    int count = 0;
    Colour last{};
    int lastIndex = 0;
};

// The picture as libpng takes it: one pointer per row, rows that repeat the
// row above sharing its bytes.
struct Rows {
    std::vector<uint8_t> indexed;  // one byte per pixel, the distinct rows only
    std::vector<const uint8_t*> starts;
    Palette palette;
    bool isIndexed = false;
};

bool sameAsRowAbove(const uint8_t* pixels, size_t rowBytes, int y)
{
    return y > 0 && std::memcmp(pixels + size_t(y) * rowBytes, pixels + size_t(y - 1) * rowBytes, rowBytes) == 0;
}

// Indexes the picture when its colours fit in a palette; false otherwise.
bool indexRows(const uint8_t* pixels, int width, int height, Rows& rows)
{
    const size_t rowBytes = size_t(width) * 3;
    rows.starts.resize(size_t(height));
    size_t distinct = 0;
    for (int y = 0; y < height; ++y)
        if (!sameAsRowAbove(pixels, rowBytes, y))
            ++distinct;
    rows.indexed.resize(distinct * size_t(width));
    const uint8_t* previous = nullptr;
    size_t next = 0;  // the start in `indexed` of the next distinct row
    for (int y = 0; y < height; ++y) {
        if (!sameAsRowAbove(pixels, rowBytes, y)) {
            uint8_t* out = rows.indexed.data() + next;
            next += size_t(width);
            const uint8_t* in = pixels + size_t(y) * rowBytes;
            for (int x = 0; x < width; ++x) {
                const int index = rows.palette.indexOf(colourAt(in + size_t(x) * 3));
                if (index < 0)
                    return false;
                out[x] = uint8_t(index);
            }
            previous = out;
        }
        rows.starts[size_t(y)] = previous;
    }
    return true;
}

void rgbRows(const uint8_t* pixels, int width, int height, Rows& rows)
{
    rows.starts.resize(size_t(height));
    for (int y = 0; y < height; ++y)
        rows.starts[size_t(y)] = pixels + size_t(y) * size_t(width) * 3;
}

int bitDepthFor(int colours)
{
    if (colours <= 2)
        return 1;
    if (colours <= 4)
        return 2;
    if (colours <= 16)
        return 4;
    return 8;
}

void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
    } catch (const std::exception&) {
        png_error(png, "out of memory");  // no exception may cross libpng's frames
    }
}

void flushNothing(png_structp) {}

// Runs libpng over prepared rows. Nothing with a destructor lives in this
// frame: libpng reports errors by a long jump back to setjmp.
bool writeRows(const Rows& rows, int width, int height, std::string& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_UP);
    if (rows.isIndexed) {
        png_color entries[256];
        const int count = rows.palette.size();
        for (int i = 0; i < count; ++i) {
            const Colour& c = rows.palette.entries()[size_t(i)];
            entries[i] = png_color{c.r, c.g, c.b};
        }
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepthFor(count), PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_set_PLTE(png, info, entries, count);
    } else {
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    }
    png_write_info(png, info);
    if (rows.isIndexed)
        png_set_packing(png);  // one byte per pixel in, 1 to 8 bits per pixel out
    png_write_image(png, const_cast<png_bytepp>(rows.starts.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool encodeRgb(const uint8_t* pixels, int width, int height, std::string& out)
{
    if (pixels == nullptr || width < 1 || height < 1 || width > maxSide || height > maxSide)
        return false;
    const size_t before = out.size();
    try {
        Rows rows;
        rows.isIndexed = indexRows(pixels, width, height, rows);
        if (!rows.isIndexed) {
            rows.indexed.clear();
            rgbRows(pixels, width, height, rows);
        }
        if (writeRows(rows, width, height, out))
            return true;
    } catch (const std::exception&) {  // out of memory
    }
    out.resize(before);
    return false;
}

}  // namespace png_writer
