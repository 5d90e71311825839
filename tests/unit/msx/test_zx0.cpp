/*
 * Checks the ZX0 compressor from two sides: a separately written decoder must give the input back,
 * and the size must match independent cost counts. Small generators build inputs with known
 * repeats, and the bit-cost helpers price the blocks of a stream for both the greedy and the
 * exhaustive parse. The greedy size is an upper bound for the fixtures, the exhaustive one the
 * exact optimum for small inputs.
 */
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msx/zx0.h"
#include "unit/export/export_fixture.h"
#include "unit/msx/zx0_decode.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The same seed gives the same bytes on each run, as the unsigned arithmetic wraps at 32 bits. The
// top 8 bits of the state are reduced to 0 to alphabet - 1, so alphabet must not be 0. Other
// constants would change the inputs behind the exact sizes in fixtures().
Bytes randomBytes(size_t count, uint32_t seed, int alphabet = 256)
{
    Bytes bytes;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes.push_back(uint8_t((seed >> 24) % uint32_t(alphabet)));
    }
    return bytes;
}

Bytes repeated(const std::string& text, size_t count)
{
    Bytes bytes;
    while (bytes.size() < count)
        bytes.push_back(uint8_t(text[bytes.size() % text.size()]));
    return bytes;
}

Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

Bytes head(const Bytes& bytes, size_t count) { return Bytes(bytes.begin(), bytes.begin() + long(count)); }

// A block, then the same block with one byte changed at a few places:
// copies from the last offset carry on after each changed byte.
Bytes editedCopies()
{
    const Bytes block = randomBytes(96, 7);
    Bytes bytes = block;
    for (int copy = 0; copy < 6; ++copy) {
        Bytes changed = block;
        // Copy 0 changes bytes 3, 34 and 65, copy 1 bytes 8, 39 and 70; XOR with a nonzero value
        // makes sure that each really differs.
        for (size_t at = size_t(copy) * 5 + 3; at < changed.size(); at += 31)
            changed[at] = uint8_t(changed[at] ^ 0x5A);
        bytes.insert(bytes.end(), changed.begin(), changed.end());
    }
    return bytes;
}

Bytes fixturePatternTable()
{
    Project project;
    export_fixture::fill(project);
    return export_fixture::patternBytes(project);
}

// Two bits per binary digit after the leading one, plus the stop bit: 5 has 3 digits and takes 2 *
// 2 + 1 = 5 bits. The value must be at least 1.
int gammaBits(size_t value) { return 2 * (std::bit_width(value) - 1) + 1; }
int newOffsetBits(size_t offset, size_t length)
{
    // Flag, high part, low byte, length. The length is stored less 1, so it must be at least 2,
    // and its first bit sits in the low byte, hence the final - 1. Offset 500 with length 300
    // costs 1 + 5 + 8 + 17 - 1 = 30 bits.
    return 1 + gammaBits((offset - 1) / 128 + 1) + 8 + gammaBits(length - 1) - 1;
}
// The flag for a new offset and the gamma code of 256: 1 + 17 bits.
constexpr int endBits = 18;

// The size a greedy parse gives: at each byte the longest match within the
// window (the nearest on a tie), literals where none is 2 bytes long.
size_t greedyBytes(const Bytes& input, size_t window)
{
    size_t bits = 0, position = 0, literals = 0, lastOffset = 1;
    bool first = true, afterLiterals = false;
    auto flushLiterals = [&] {
        if (literals == 0)
            return;
        // The stream opens with literals, so the first run has no flag bit.
        bits += (first ? 0 : 1) + size_t(gammaBits(literals)) + 8 * literals;
        first = false;
        afterLiterals = true;
        literals = 0;
    };
    while (position < input.size()) {
        size_t bestLength = 0, bestOffset = 0;
        for (size_t offset = 1; offset <= std::min(window, position); ++offset) {
            size_t length = 0;
            // The match may run past position into bytes it produces itself, so a run of equal
            // bytes matches at offset 1.
            while (position + length < input.size() && input[position + length] == input[position + length - offset])
                ++length;
            if (length > bestLength) {
                bestLength = length;
                bestOffset = offset;
            }
        }
        if (bestLength < 2) {
            ++literals;
            ++position;
            continue;
        }
        flushLiterals();
        // The short form without an offset exists only right after literals; after a copy even the
        // same offset is paid for in full.
        if (afterLiterals && bestOffset == lastOffset)
            bits += 1 + size_t(gammaBits(bestLength));
        else
            bits += size_t(newOffsetBits(bestOffset, bestLength));
        lastOffset = bestOffset;
        afterLiterals = false;
        position += bestLength;
    }
    flushLiterals();
    return (bits + endBits + 7) / 8;
}

// The least cost in bits over every parse the format allows, by trying
// them all (for small inputs).
size_t exhaustiveBits(const Bytes& input)
{
    enum Kind { Start, AfterLiterals, AfterCopy };
    const size_t n = input.size();
    std::map<std::tuple<size_t, size_t, int>, size_t> memo;
    // The cheapest rest of the stream depends only on the position, the last offset and the kind
    // of block just ended, so these form the memo key.
    std::function<size_t(size_t, size_t, Kind)> least = [&](size_t position, size_t lastOffset, Kind kind) -> size_t {
        if (position == n)
            return endBits;
        const auto key = std::make_tuple(position, lastOffset, int(kind));
        if (const auto found = memo.find(key); found != memo.end())
            return found->second;
        // Stays this large when the last block was literals and no earlier bytes match here; the
        // caller's min then drops it.
        size_t best = size_t(1) << 30;  // no parse from here
        auto matchLength = [&](size_t offset) {
            size_t length = 0;
            while (position + length < n && offset <= position + length - 0 && position >= offset
                   && input[position + length] == input[position + length - offset])
                ++length;
            return length;
        };
        if (kind != AfterLiterals)
            for (size_t length = 1; position + length <= n; ++length)
                best = std::min(best, (kind == Start ? 0 : 1) + size_t(gammaBits(length)) + 8 * length
                                          + least(position + length, lastOffset, AfterLiterals));
        // A copy from the last offset may be 1 byte long, unlike one from a new offset, whose
        // stored length - 1 must be at least 1.
        if (kind == AfterLiterals && position >= lastOffset)
            for (size_t length = 1; length <= matchLength(lastOffset); ++length)
                best = std::min(best, 1 + size_t(gammaBits(length)) + least(position + length, lastOffset, AfterCopy));
        if (kind != Start)
            for (size_t offset = 1; offset <= position; ++offset)
                for (size_t length = 2; length <= matchLength(offset); ++length)
                    best = std::min(best, size_t(newOffsetBits(offset, length)) + least(position + length, offset, AfterCopy));
        memo[key] = best;
        return best;
    };
    return least(0, 1, Start);
}

struct Fixture {
    const char* name;
    Bytes input;
    size_t compressedSize;  // what the optimal parse gives, in bytes
};

std::vector<Fixture> fixtures()
{
    const Bytes noise = randomBytes(2048, 1);
    const Bytes window = randomBytes(zx0::defaultWindow, 2);
    // One byte takes 1 + 8 bits as a literal and 18 for the end, 27 bits or 4 bytes. 4096 zeros
    // take 9 bits for the first, 1 + 23 for a copy of 4095 from the initial last offset 1, and 18,
    // so 51 bits or 7 bytes. The single byte between window and its repeat puts that repeat one
    // past the reach.
    return {
        {"empty", {}, 0},
        {"one byte", {0x42}, 4},
        {"all zeros", Bytes(4096, 0), 7},
        {"random", noise, 2054},
        {"pattern table of the export fixture", fixturePatternTable(), 69},
        {"long repeats", repeated("KORVANE ", 3000), 16},
        {"offset past 256", joined({head(noise, 300), randomBytes(200, 3), head(noise, 300)}), 509},
        {"offset at the window's end", joined({window, head(window, 64)}), 4106},
        {"offset past the window", joined({window, randomBytes(1, 4), head(window, 64)}), 4167},
        {"copies from the last offset", editedCopies(), 158},
        {"two letters", randomBytes(3000, 5, 2), 636},
    };
}

class Zx0Fixture : public testing::TestWithParam<Fixture> {};

TEST_P(Zx0Fixture, DecodesToTheInputAtTheSizeOfItsOwnCostAndTheTable)
{
    const Fixture& fixture = GetParam();
    const Bytes stream = zx0::compress(fixture.input);
    zx0_test::Decoder decoder(stream);
    const auto decoded = decoder.run();
    ASSERT_TRUE(decoded.has_value()) << "the stream does not decode";
    EXPECT_EQ(*decoded, fixture.input);
    EXPECT_EQ(stream.size(), (zx0::compressedBits(fixture.input) + 7) / 8);
    EXPECT_LE(decoder.longestOffset, zx0::defaultWindow);
    EXPECT_EQ(stream.size(), fixture.compressedSize);
    if (!fixture.input.empty()) {
        EXPECT_LE(stream.size(), greedyBytes(fixture.input, zx0::defaultWindow));
    }
}

INSTANTIATE_TEST_SUITE_P(Zx0, Zx0Fixture, testing::ValuesIn(fixtures()), [](const auto& info) {
    std::string name;
    // GoogleTest names may hold only letters, digits and underscores, and must stay distinct after
    // the replacement.
    for (char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(Zx0, UsesTheFarthestOffsetsAndTheLastOffsetWhereTheyPay)
{
    const Bytes window = randomBytes(zx0::defaultWindow, 2);
    const Bytes atEnd = joined({window, head(window, 64)});
    // The stream is kept in a variable because the decoder holds only a span of it.
    const Bytes farStream = zx0::compress(atEnd);
    zx0_test::Decoder far(farStream);
    ASSERT_TRUE(far.run());
    EXPECT_EQ(far.longestOffset, zx0::defaultWindow);

    const Bytes noise = randomBytes(2048, 1);
    const Bytes past256Stream = zx0::compress(joined({head(noise, 300), randomBytes(200, 3), head(noise, 300)}));
    zx0_test::Decoder past256(past256Stream);
    ASSERT_TRUE(past256.run());
    // The second copy of the 300 bytes starts 300 + 200 = 500 after the first.
    EXPECT_EQ(past256.longestOffset, 500u);

    const Bytes editedStream = zx0::compress(editedCopies());
    zx0_test::Decoder edited(editedStream);
    ASSERT_TRUE(edited.run());
    EXPECT_GT(edited.lastOffsetCopies, 0u);
}

TEST(Zx0, ASmallerWindowKeepsEveryOffsetWithinIt)
{
    const Bytes noise = randomBytes(2048, 1);
    const Bytes input = joined({head(noise, 300), randomBytes(200, 3), head(noise, 300), Bytes(700, 9)});
    // Only 600 reaches the repeat at offset 500; the run of nines can be copied even with a window
    // of 1.
    for (size_t window : {1u, 2u, 64u, 255u, 600u}) {
        const Bytes stream = zx0::compress(input, window);
        zx0_test::Decoder decoder(stream);
        const auto decoded = decoder.run();
        ASSERT_TRUE(decoded) << "window " << window;
        EXPECT_EQ(*decoded, input) << "window " << window;
        EXPECT_LE(decoder.longestOffset, window);
    }
}

// Every parse of small inputs tried: the compressor's cost is the least.
TEST(Zx0, CostsNoMoreThanTheBestOfEveryParseOfSmallInputs)
{
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        // Lengths run from 1 to 28 over two or three letters, which keeps the exhaustive search
        // small. The length is never 0, for which exhaustiveBits would still count an end marker.
        const Bytes input = randomBytes(1 + seed % 28, seed, seed % 3 == 0 ? 2 : 3);
        EXPECT_EQ(zx0::compressedBits(input), exhaustiveBits(input)) << "seed " << seed;
        const auto decoded = zx0_test::decode(zx0::compress(input));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, input);
    }
}

TEST(Zx0Decoder, RefusesTruncatedAndTrailingStreams)
{
    const Bytes input = repeated("MSX2 sprites ", 200);
    Bytes stream = zx0::compress(input);
    ASSERT_TRUE(zx0_test::decode(stream));
    // Starts at 1, since an empty stream decodes to empty output.
    for (size_t cut = 1; cut < stream.size(); cut += 3)
        EXPECT_FALSE(zx0_test::decode(head(stream, cut))) << "cut at " << cut;
    // decode() leaves followedByMore unset, so one byte after the end marker is refused.
    stream.push_back(0);
    EXPECT_FALSE(zx0_test::decode(stream));
}

}  // namespace
