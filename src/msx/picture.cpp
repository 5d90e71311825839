/*
 * Turns the bytes of a PNG file into RGBA pixels through libpng. readPngFile loads a size-limited
 * regular file into memory and hands it to decodePng, which checks the signature, reads the
 * header, allocates the buffers and reads the rows, with a palette lookup at the end for indexed
 * pictures. An error that libpng raises in readHeader or readRows jumps back to that helper's own
 * setjmp, and the reason travels in PngSource. The caller's picture is replaced once everything
 * has succeeded.
 */
#include "msx/picture.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

Picture Picture::blank(int width, int height)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return picture;
}

void Picture::setPixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = red;
    p[1] = green;
    p[2] = blue;
    p[3] = alpha;
}

namespace {

// Everything libpng's callbacks touch. Plain data only: libpng leaves the
// functions below through longjmp, which skips destructors.
struct PngSource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    char message[160] = {};
};

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the bytes that remain, instead of adding to position, avoids overflow;
    // position stays at or below size. png_error does not return, so the copy runs with enough
    // data.
    if (source->size - source->position < length)
        png_error(png, "the file ends too early");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

void onError(png_structp png, png_const_charp message)
{
    PngSource* source = static_cast<PngSource*>(png_get_error_ptr(png));
    // The text is copied, cut to 159 characters, before the jump abandons the stack frames that
    // may hold it.
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

// An empty handler lets decoding go on and replaces libpng's default, which prints warnings to
// stderr.
void onWarning(png_structp, png_const_charp) {}

// Reads the header and sets the transforms to 8-bit RGBA, or for an indexed
// picture (`indexed`) to one byte per index: the indexes are checked against
// the palette and looked up here, as libpng reads an index past the palette
// as black and checks them only where it does not expand them.
bool readHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height, bool& indexed)
{
    // Each helper sets the jump target again, as a target set in a function that has returned
    // can't be used.
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Set before the header is read, so that an oversized side is refused there, before any pixel
    // buffer exists.
    png_set_user_limits(png, maxPictureSide, maxPictureSide);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (indexed) {
        // Indexes of 1, 2 or 4 bits are spread to one byte each with their values unscaled, ready
        // for use as palette positions.
        png_set_packing(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        // decodePng sizes its buffers from the width, so a row of another length would write past
        // them.
        return png_get_rowbytes(png, info) == size_t(width);
    }
    png_set_expand(png);  // grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(width) * 4;
}

bool readRows(png_structp png, png_infop info, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // Reads the passes of an interlaced file too, which needs the row pointers of the whole
    // picture at once.
    png_read_image(png, rows);
    // Reading on to the end chunk makes a file cut off after its pixels fail as well.
    png_read_end(png, info);
    return true;
}

// Looks the indexes up in the palette and its tRNS alphas, or says which
// index is past the palette.
bool lookUpIndexes(png_structp png, png_infop info, const std::vector<uint8_t>& indexes, Picture& picture,
                   PngSource& source)
{
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) != PNG_INFO_PLTE)
        count = 0;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) != PNG_INFO_tRNS)
        alphaCount = 0;
    int largest = 0;
    for (const uint8_t index : indexes)
        largest = index > largest ? index : largest;
    // Checked once before the loop, which then indexes the palette freely. With 4 colours, index 4
    // is refused; with no palette, count is 0 and any index is.
    if (largest >= count) {
        std::snprintf(source.message, sizeof source.message,
                      "a pixel uses colour %d of the palette, which has only %d colour%s (0 to %d)", largest, count,
                      count == 1 ? "" : "s", count - 1);
        return false;
    }
    for (size_t i = 0; i < indexes.size(); ++i) {
        const png_color& colour = colours[indexes[i]];
        uint8_t* p = &picture.rgba[i * 4];
        p[0] = colour.red;
        p[1] = colour.green;
        p[2] = colour.blue;
        // A tRNS chunk may be shorter than the palette; the colours past its end are opaque.
        p[3] = indexes[i] < alphaCount ? alphas[indexes[i]] : 0xFF;
    }
    return true;
}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, Picture& picture, std::string& error)
{
    if (size == 0) {
        error = "the file is empty";
        return false;
    }
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    PngSource source;
    source.data = data;
    source.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    png_set_read_fn(png, &source, readBytes);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool indexed = false;
    bool ok = readHeader(png, info, width, height, indexed);
    // Two sides that each pass the side limit can still multiply to too many pixels.
    if (ok && size_t(width) * size_t(height) > maxPicturePixels) {
        std::snprintf(source.message, sizeof source.message, "%ux%u pixels is larger than a picture can be",
                      unsigned(width), unsigned(height));
        ok = false;
    } else if (!ok && source.message[0] == 0) {
        // No message means that libpng raised no error and the row length check failed.
        std::snprintf(source.message, sizeof source.message, "unsupported PNG layout");
    }
    // These own memory, so they live here and not in the helpers that a jump leaves.
    Picture decoded;
    std::vector<png_bytep> rows;
    std::vector<uint8_t> indexes;
    if (ok) {
        decoded = Picture::blank(int(width), int(height));
        if (indexed)
            indexes.resize(size_t(width) * size_t(height));
        rows.resize(height);
        // The pointers lead into indexes or decoded.rgba, so neither may be resized until the rows
        // are read.
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = indexed ? &indexes[size_t(y) * size_t(width)] : &decoded.rgba[size_t(y) * size_t(width) * 4];
        ok = readRows(png, info, rows.data());
        if (ok && indexed)
            ok = lookUpIndexes(png, info, indexes, decoded, source);
    }
    // The palette and alpha arrays used by lookUpIndexes belong to info, so this comes after the
    // lookup.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = std::string("can't decode the PNG image: ") + source.message;
        return false;
    }
    picture = std::move(decoded);
    return true;
}

bool readPngFile(const std::string& path, Picture& picture, std::string& error)
{
    // O_NONBLOCK: a named pipe is refused below instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = "not a regular file";
        return false;
    }
    if (size_t(status.st_size) > maxPngFileBytes) {
        ::close(fd);
        error = "the file is larger than 64 MB";
        return false;
    }
    std::vector<uint8_t> bytes(size_t(status.st_size));
    size_t done = 0;
    // One read may return fewer bytes than asked for. Zero bytes before the expected end means
    // that the file shrank.
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The error text is taken before close, which may change errno.
            error = got < 0 ? std::strerror(errno) : "the file changed while it was read";
            ::close(fd);
            return false;
        }
        done += size_t(got);
    }
    ::close(fd);
    return decodePng(bytes.data(), bytes.size(), picture, error);
}
