// A small PNG writer for the reader's tests: any colour type, bit depth and
// Adam7 interlace, stored (uncompressed) zlib data, optional PLTE and tRNS.
// Every byte is under the test's control, bad ones included.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace png_bytes {

// Builds PNG files byte by byte. encode turns the samples of an Image into scanlines, has
// zlibStored wrap them without compressing, and joins header, the optional PLTE and tRNS, IDAT and
// IEND; chunk frames a part with its length and a crc32 over type and data. Samples and palette
// data go in unchecked, so the caller must supply one sample per channel, each within the bit
// depth.
inline uint32_t crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The low bit picks the mask: 0u - 1u is all ones and lets the polynomial through, 0u - 0u
        // is zero and leaves a plain shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

inline std::string chunk(const std::string& type, const std::string& data)
{
    std::string out;
    put32(out, uint32_t(data.size()));
    const std::string body = type + data;
    out += body;
    put32(out, crc32(body));
    return out;
}

inline std::string zlibStored(const std::string& data)
{
    std::string out = "\x78\x01";
    size_t at = 0;
    // A stored block holds at most 65535 bytes. Data of 65536 bytes becomes blocks of 65535 and 1,
    // with the final flag on the second; the test at the bottom gives empty data its one final
    // block too.
    do {
        const size_t length = std::min<size_t>(65535, data.size() - at);
        out += char(at + length == data.size() ? 1 : 0);
        out += char(length & 0xFF);
        out += char(length >> 8);
        // The length is repeated as its complement, low byte first: 5 is written as 05 00 FA FF.
        out += char(~length & 0xFF);
        out += char((~length >> 8) & 0xFF);
        out += data.substr(at, length);
        at += length;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

struct Image {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colourType = 6;   // 0 grey, 2 RGB, 3 indexed, 4 grey + alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::vector<int>> pixels;  // row-major, one sample per channel
    std::string plte;     // raw PLTE data
    std::string trns;     // raw tRNS data
};

inline std::string header(int width, int height, int bitDepth, int colourType, bool interlaced)
{
    std::string ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr += char(bitDepth);
    ihdr += char(colourType);
    ihdr += '\0';
    ihdr += '\0';
    ihdr += char(interlaced ? 1 : 0);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr);
}

inline std::string encode(const Image& image)
{
    std::string raw;
    auto packRow = [&](int y, int x0, int dx) {
        raw += '\0';  // filter: none
        int bits = 0, acc = 0;
        for (int x = x0; x < image.width; x += dx) {
            for (int sample : image.pixels[size_t(y * image.width + x)]) {
                if (image.bitDepth == 16) {
                    raw += char(sample >> 8);
                    raw += char(sample & 0xFF);
                } else if (image.bitDepth == 8) {
                    raw += char(sample);
                } else {
                    // Samples below 8 bits collect from the high end of the byte, and a row starts
                    // with an empty accumulator, so no byte spans two rows.
                    acc = (acc << image.bitDepth) | sample;
                    bits += image.bitDepth;
                    if (bits == 8) {
                        raw += char(acc);
                        acc = bits = 0;
                    }
                }
            }
        }
        // A part-filled byte is padded with zero bits on the right: 1-bit samples 1, 0, 1 give 101
        // and then A0.
        if (bits > 0)
            raw += char(acc << (8 - bits));
    };
    if (!image.interlaced) {
        for (int y = 0; y < image.height; ++y)
            packRow(y, 0, 1);
    } else {
        const std::array<std::array<int, 4>, 7> passes = {{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
        for (const auto& [x0, y0, dx, dy] : passes) {
            // A pass without columns must leave no filter bytes behind: an image 4 wide has
            // nothing in the pass that starts at x = 4.
            if (x0 >= image.width)
                continue;
            for (int y = y0; y < image.height; y += dy)
                packRow(y, x0, dx);
        }
    }
    std::string png = header(image.width, image.height, image.bitDepth, image.colourType, image.interlaced);
    if (!image.plte.empty())
        png += chunk("PLTE", image.plte);
    if (!image.trns.empty())
        png += chunk("tRNS", image.trns);
    png += chunk("IDAT", zlibStored(raw));
    png += chunk("IEND", "");
    return png;
}

}  // namespace png_bytes
