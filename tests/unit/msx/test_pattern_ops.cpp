/*
 * Checks the pixel and line edits on sprite patterns, first on the full 16x16 record and then on
 * 8x8 patterns that use only its top-left corner. The edits take the side length as an argument,
 * so the same functions run in both halves. Helpers build lopsided patterns, a test applies an
 * edit to a copy, and the result is compared with the untouched start or with an independently
 * computed picture. The 8x8 half does this on the bytes of the corner and also demands that the
 * rest of the record stays as it was. Paste and exchange are further checked for their return
 * value, which tells whether anything changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "gui/pattern_print.h"
#include "msx/pattern_ops.h"

namespace {

using Op = pattern_ops::Transform;
// Side passed to the edits for a full pattern; side8 further down selects the corner instead.
constexpr int side16 = 16;

// Builds a start pattern that looks different after a shift, turn or flip, so that an edit that
// does nothing or goes the wrong way is noticed.
SpritePattern asymmetric()
{
    SpritePattern p = SpritePattern::blank();
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            p.setPixel(x, y, (x * 7 + y * 3 + x * y) % 5 == 0 ? 1 : 0);
    // The formula leaves this pixel clear (1 * 7 % 5 = 2), so setting it breaks the regular
    // pattern.
    p.setPixel(1, 0, 1);
    for (int y = 0; y < 16; ++y) {
        // 5 and 16 share no factor, so the sixteen lines get sixteen different colours (1, 6, 11,
        // 0, 5 and so on) and a moved line can be told by its colour.
        p.lineColour[size_t(y)] = (y * 5 + 1) % 16;
        p.lineOr[size_t(y)] = y % 3 == 0;
    }
    return p;
}

// With one pixel on a blank record, its new position and a count of 1 describe the whole result of
// a move.
SpritePattern singlePixel(int x, int y)
{
    SpritePattern p = SpritePattern::blank();
    p.setPixel(x, y, 1);
    return p;
}

// Summing works as a count because the patterns here hold only 0 and 1 in their pixels.
int setPixelCount(const SpritePattern& p)
{
    int count = 0;
    for (int32_t pixel : p.pixels)
        count += pixel;
    return count;
}

}  // namespace

TEST(PatternOps, OnePixelLandsWhereEachTransformPutsIt)
{
    struct Case {
        const char* name;
        Op op;
        int x, y, toX, toY;
    };
    const Case cases[] = {
        {"DisplaceUp", pattern_ops::displaceUp, 3, 5, 3, 4},
        {"DisplaceUp wraps", pattern_ops::displaceUp, 3, 0, 3, 15},
        {"DisplaceDown", pattern_ops::displaceDown, 3, 5, 3, 6},
        {"DisplaceDown wraps", pattern_ops::displaceDown, 3, 15, 3, 0},
        {"DisplaceLeft", pattern_ops::displaceLeft, 5, 2, 4, 2},
        {"DisplaceLeft wraps", pattern_ops::displaceLeft, 0, 2, 15, 2},
        {"DisplaceRight", pattern_ops::displaceRight, 5, 2, 6, 2},
        {"DisplaceRight wraps", pattern_ops::displaceRight, 15, 2, 0, 2},
        {"RT top-left", pattern_ops::rotateRight, 0, 0, 15, 0},
        {"RT top-right", pattern_ops::rotateRight, 15, 0, 15, 15},
        {"RT top line", pattern_ops::rotateRight, 5, 0, 15, 5},
        {"RT bottom-left", pattern_ops::rotateRight, 0, 15, 0, 0},
        {"RT inner", pattern_ops::rotateRight, 2, 3, 12, 2},
        {"FLIP V", pattern_ops::flipVertical, 2, 3, 2, 12},
        {"FLIP H", pattern_ops::flipHorizontal, 2, 3, 13, 3},
    };
    for (const Case& c : cases) {
        SpritePattern p = singlePixel(c.x, c.y);
        c.op(p, side16);
        EXPECT_EQ(p.pixel(c.toX, c.toY), 1) << c.name;
        // The count catches a transform that copies the pixel to its target but leaves the old one
        // behind.
        EXPECT_EQ(setPixelCount(p), 1) << c.name;
    }
}

TEST(PatternOps, RepeatingATransformReturnsToTheStartOnlyAfterItsPeriod)
{
    // The period is the smallest number of repeats that restores the pattern: 16 one-pixel shifts,
    // 4 quarter turns, 2 flips or inversions. Clear has no place here because it cannot be undone
    // by repeating.
    struct Case {
        const char* name;
        Op op;
        int period;
    };
    const Case cases[] = {
        {"DisplaceUp", pattern_ops::displaceUp, 16},       {"DisplaceDown", pattern_ops::displaceDown, 16},
        {"DisplaceLeft", pattern_ops::displaceLeft, 16},   {"DisplaceRight", pattern_ops::displaceRight, 16},
        {"RT", pattern_ops::rotateRight, 4},               {"FLIP V", pattern_ops::flipVertical, 2},
        {"FLIP H", pattern_ops::flipHorizontal, 2},        {"INV", pattern_ops::invert, 2},
    };
    const SpritePattern start = asymmetric();
    for (const Case& c : cases) {
        SpritePattern p = start;
        for (int i = 1; i <= c.period; ++i) {
            c.op(p, side16);
            // The start must not come back early. Without this check a transform that does nothing
            // would pass, since it also ends where it began.
            if (i < c.period) {
                EXPECT_FALSE(pattern_ops::samePatternData(p, start)) << c.name << " after " << i;
            }
        }
        // The whole record is compared, so line colours and OR bits must be back in place along
        // with the pixels.
        EXPECT_EQ(p, start) << c.name;
    }
}

// Colours and OR bits belong to the screen line, not to the shape. A vertical flip is the one
// transform here that carries them along; shifts and turns slide the pixels beneath them.
TEST(PatternOps, LineAttributesMoveOnlyWithFlipV)
{
    struct Case {
        const char* name;
        Op op;
        bool linesMove;
    };
    const Case cases[] = {
        {"DisplaceUp", pattern_ops::displaceUp, false},     {"DisplaceDown", pattern_ops::displaceDown, false},
        {"DisplaceLeft", pattern_ops::displaceLeft, false}, {"DisplaceRight", pattern_ops::displaceRight, false},
        {"RT", pattern_ops::rotateRight, false},            {"FLIP H", pattern_ops::flipHorizontal, false},
        {"INV", pattern_ops::invert, false},                {"Clear", pattern_ops::clearPixels, false},
        {"FLIP V", pattern_ops::flipVertical, true},
    };
    const SpritePattern start = asymmetric();
    for (const Case& c : cases) {
        SpritePattern p = start;
        c.op(p, side16);
        for (int y = 0; y < 16; ++y) {
            const size_t from = size_t(c.linesMove ? 15 - y : y);
            EXPECT_EQ(p.lineColour[size_t(y)], start.lineColour[from]) << c.name << " line " << y;
            EXPECT_EQ(p.lineOr[size_t(y)], start.lineOr[from]) << c.name << " line " << y;
        }
    }
}

TEST(PatternOps, DisplaceUpMovesAShapeIntoTheColourOfItsNewLine)
{
    SpritePattern p = singlePixel(4, 6);
    p.lineColour[6] = 3;
    p.lineColour[5] = 11;
    pattern_ops::displaceUp(p, side16);
    EXPECT_EQ(p.pixel(4, 5), 1);
    EXPECT_EQ(p.lineColour[5], 11);
    EXPECT_EQ(p.lineColour[6], 3);
}

TEST(PatternOps, RtTurnsTheTopLineIntoTheRightColumn)
{
    SpritePattern p = SpritePattern::blank();
    for (int x = 0; x < 16; x += 2)
        p.setPixel(x, 0, 1);  // every other pixel, so the direction shows
    pattern_ops::rotateRight(p, side16);
    // Top-line pixel (x, 0) lands on (15, x), so the even columns become even lines of column 15.
    // A turn to the left would fill column 0 instead.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(p.pixel(x, y), (x == 15 && y % 2 == 0) ? 1 : 0) << x << "," << y;
}

TEST(PatternOps, InvertFlipsEveryPixelAndKeepsLines)
{
    const SpritePattern start = asymmetric();
    SpritePattern p = start;
    pattern_ops::invert(p, side16);
    for (size_t i = 0; i < p.pixels.size(); ++i)
        EXPECT_EQ(p.pixels[i], 1 - start.pixels[i]) << i;
    EXPECT_EQ(p.lineColour, start.lineColour);
    EXPECT_EQ(p.lineOr, start.lineOr);
}

TEST(PatternOps, PaintWithColourRecoloursTheLineAndPaintOnlyDoesNot)
{
    // The new colour 9 differs from the line's old colour 2, so the result shows whether the line
    // was recoloured.
    struct Case {
        bool withColour;
        int32_t expectedColour;
    };
    const Case cases[] = {{true, 9}, {false, 2}};
    for (const Case& c : cases) {
        SpritePattern p = SpritePattern::blank();
        // An existing pixel on the same line shows that painting adds to the line and does not
        // replace it. Recolouring the line affects this pixel's colour too, as a line has one
        // colour.
        p.setPixel(0, 7, 1);
        p.lineColour[7] = 2;
        pattern_ops::paintPixel(p, side16, 5, 7, c.withColour, 9);
        EXPECT_EQ(p.pixel(5, 7), 1);
        EXPECT_EQ(p.pixel(0, 7), 1);
        EXPECT_EQ(p.lineColour[7], c.expectedColour);
        EXPECT_EQ(p.lineColour[6], 0);
        EXPECT_EQ(setPixelCount(p), 2);
    }
}

TEST(PatternOps, ClearPixelKeepsLineColourAndOrBit)
{
    // The line loses its only pixel, yet its colour and OR bit must survive, ready for the next
    // pixel painted there.
    SpritePattern p = singlePixel(3, 3);
    p.lineColour[3] = 6;
    p.lineOr[3] = true;
    pattern_ops::clearPixel(p, side16, 3, 3);
    EXPECT_EQ(setPixelCount(p), 0);
    EXPECT_EQ(p.lineColour[3], 6);
    EXPECT_TRUE(p.lineOr[3]);
}

TEST(PatternOps, CoordinatesOutsideThePatternAreIgnored)
{
    const SpritePattern start = asymmetric();
    // One step past each edge, where a missing bounds check would write to a neighbouring line or
    // outside the arrays, and some values far away.
    const int outside[][2] = {{-1, 0}, {0, -1}, {16, 0}, {0, 16}, {100, 100}, {-100, 5}};
    for (const auto& xy : outside) {
        // A fresh copy for each coordinate keeps one failing case from spoiling the next.
        SpritePattern p = start;
        pattern_ops::paintPixel(p, side16, xy[0], xy[1], true, 5);
        pattern_ops::clearPixel(p, side16, xy[0], xy[1]);
        EXPECT_EQ(p, start) << xy[0] << "," << xy[1];
    }
    for (int y : {-1, 16, 100}) {
        SpritePattern p = start;
        pattern_ops::toggleLineOr(p, side16, y);
        EXPECT_EQ(p, start) << y;
    }
}

TEST(PatternOps, ToggleLineOrTwiceRestoresIt)
{
    SpritePattern p = SpritePattern::blank();
    pattern_ops::toggleLineOr(p, side16, 4);
    EXPECT_TRUE(p.lineOr[4]);
    // Exactly one OR bit in the record is set, so no other line was toggled.
    EXPECT_EQ(std::count(p.lineOr.begin(), p.lineOr.end(), true), 1);
    pattern_ops::toggleLineOr(p, side16, 4);
    EXPECT_EQ(p, SpritePattern::blank());
}

TEST(PatternOps, ColourBitDigitsWritesBitThreeFirst)
{
    // The result is a decimal number whose digits look like the binary code: 5 is 0101 and gives
    // 101, without leading zeros. 21 is 10101 in binary, and its low four bits give 101 again; -1
    // has all bits set and gives 1111.
    const std::pair<int32_t, int> cases[] = {
        {0, 0}, {1, 1}, {2, 10}, {5, 101}, {8, 1000}, {12, 1100}, {15, 1111},
        {16 + 5, 101},  // only the four low bits of a code out of range
        {-1, 1111},
    };
    for (const auto& [colour, digits] : cases)
        EXPECT_EQ(pattern_ops::colourBitDigits(colour), digits) << colour;
}

TEST(PatternOps, PasteDuplicatesPixelsColoursAndOrBits)
{
    const SpritePattern source = asymmetric();
    const SpritePattern clipboard = source;  // " Copy ->" is a plain copy of the record
    SpritePattern target = SpritePattern::blank();
    // The return value means that the target changed, so the first paste reports true and the
    // repeat below false.
    EXPECT_TRUE(pattern_ops::pastePattern(clipboard, target, side16));
    EXPECT_EQ(target, source);
    EXPECT_FALSE(pattern_ops::pastePattern(clipboard, target, side16)) << "pasting the same data changes nothing";
}

TEST(PatternOps, ExchangeSwapsWholeRecords)
{
    std::vector<SpritePattern> bank(64, SpritePattern::blank());
    bank[5] = asymmetric();
    bank[20] = singlePixel(1, 2);
    bank[20].lineColour[2] = 7;
    bank[20].lineOr[2] = true;
    // Copies taken before the swap, because both slots are overwritten by it.
    const SpritePattern a = bank[5], c = bank[20];
    SpritePattern temp;
    EXPECT_TRUE(pattern_ops::exchangePatterns(bank, 5, 20, temp));
    EXPECT_EQ(bank[5], c);
    EXPECT_EQ(bank[20], a);
    // An uninvolved neighbour of slot 5 must still be blank.
    EXPECT_EQ(bank[6], SpritePattern::blank());
}

TEST(PatternOps, ExchangeThatCannotChangeAnythingReportsNoChange)
{
    struct Case {
        int a, b;
    };
    // The same slot twice, then indices below 0 or past the last slot: the bank holds 64 patterns,
    // so 63 is the highest valid index and 64 is already refused.
    const Case cases[] = {{5, 5}, {-1, 3}, {3, -1}, {3, 64}, {64, 3}, {0, 1000}};
    std::vector<SpritePattern> bank(64, SpritePattern::blank());
    bank[3] = asymmetric();
    // Slots 3 and 5 hold equal patterns for the last check, where both indices are valid but a
    // swap would make no visible difference.
    bank[5] = asymmetric();
    const std::vector<SpritePattern> start = bank;
    SpritePattern temp;
    for (const Case& c : cases) {
        EXPECT_FALSE(pattern_ops::exchangePatterns(bank, c.a, c.b, temp)) << c.a << "," << c.b;
        EXPECT_EQ(bank, start) << c.a << "," << c.b;
    }
    EXPECT_FALSE(pattern_ops::exchangePatterns(bank, 3, 5, temp)) << "two equal patterns";
}

TEST(PatternOps, SamePatternDataComparesEveryStoredPart)
{
    const SpritePattern a = asymmetric();
    SpritePattern b = a;
    EXPECT_TRUE(pattern_ops::samePatternData(a, b));
    // One part is altered at a time and b is reset to a in between, so each failure to compare
    // points to one part.
    b.lineOr[3] = !b.lineOr[3];
    EXPECT_FALSE(pattern_ops::samePatternData(a, b));
    b = a;
    // 15 - c never equals c for a whole number, so the colour is sure to change; here 1 becomes
    // 14.
    b.lineColour[0] = 15 - b.lineColour[0];
    EXPECT_FALSE(pattern_ops::samePatternData(a, b));
    b = a;
    // Index 255 is the last of the 256 pixels, which catches a comparison that stops short.
    b.pixels[255] = 1 - b.pixels[255];
    EXPECT_FALSE(pattern_ops::samePatternData(a, b));
}

// 8x8 patterns: the top-left 8x8 pixels and the first 8 lines of the record.
// The chip reads such a pattern as 8 bytes, one a line from the top, the
// leftmost pixel in bit 7; each transform is checked against what it does to
// those bytes, and the rest of the record, filled here so that a stray write
// shows, must come out as it went in.
namespace {

constexpr int side8 = 8;
using ChipBytes = std::array<uint8_t, 8>;

ChipBytes chipBytes(const SpritePattern& p)
{
    // Bit 7 stands for x = 0, so 0x80 >> x picks the pixel's bit: a line with only pixels 0 and 7
    // set gives 0x81.
    ChipBytes bytes{};
    for (int y = 0; y < side8; ++y)
        for (int x = 0; x < side8; ++x)
            if (p.pixel(x, y) != 0)
                bytes[size_t(y)] |= uint8_t(0x80 >> x);
    return bytes;
}

// An asymmetric 8x8 corner; every pixel outside it set, lines 8 to 15 with
// their own colours and OR bits.
SpritePattern corner8()
{
    SpritePattern p = SpritePattern::blank();
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            p.setPixel(x, y, (x >= side8 || y >= side8) ? 1 : ((x * 5 + y * 3 + x * y) % 4 == 0 ? 1 : 0));
    p.setPixel(1, 0, 1);
    p.setPixel(6, 7, 0);
    for (int y = 0; y < 16; ++y) {
        p.lineColour[size_t(y)] = (y * 7 + 2) % 16;
        p.lineOr[size_t(y)] = y % 3 == 1;
    }
    return p;
}

// Pixels outside the 8x8 corner and lines 8 to 15 equal.
void expectOutsideKept(const SpritePattern& after, const SpritePattern& before, const char* name)
{
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            if (x >= side8 || y >= side8)
                EXPECT_EQ(after.pixel(x, y), before.pixel(x, y)) << name << " touched " << x << "," << y;
    for (size_t y = side8; y < 16; ++y) {
        EXPECT_EQ(after.lineColour[y], before.lineColour[y]) << name << " line " << y;
        EXPECT_EQ(after.lineOr[y], before.lineOr[y]) << name << " line " << y;
    }
}

// Mirrors a line byte, as a horizontal flip must: bit i moves to bit 7 - i, so 0x06 becomes 0x60.
uint8_t reversedBits(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i))
            r |= uint8_t(0x80 >> i);
    return r;
}

// The leftmost pixel is bit 7, so moving pixels left is a rotation towards the high bit. The shift
// happens in int and the cast drops the ninth bit: 0x81 gives 0x03.
uint8_t rotatedLeft(uint8_t b) { return uint8_t((b << 1) | (b >> 7)); }
// The bit leaving on the right comes back as bit 7: 0x81 gives 0xC0.
uint8_t rotatedRight(uint8_t b) { return uint8_t((b >> 1) | (b << 7)); }

}  // namespace

TEST(PatternOps8x8, EachTransformChangesTheChipBytesAsExpectedAndNothingElse)
{
    // expected recomputes the transform on the eight bytes alone, without the code under test. The
    // lambdas capture nothing, which is what lets them convert to plain function pointers.
    struct Case {
        const char* name;
        Op op;
        ChipBytes (*expected)(const ChipBytes&);
        bool linesReversed;
    };
    const Case cases[] = {
        {"INV", pattern_ops::invert,
         [](const ChipBytes& in) {
             ChipBytes out{};
             // ~ works on the value widened to int, so the cast is needed to keep just the low
             // eight bits.
             for (size_t y = 0; y < 8; ++y)
                 out[y] = uint8_t(~in[y]);
             return out;
         },
         false},
        {"Clear", pattern_ops::clearPixels, [](const ChipBytes&) { return ChipBytes{}; }, false},
        {"FLIP V", pattern_ops::flipVertical,
         [](const ChipBytes& in) {
             ChipBytes out{};
             for (size_t y = 0; y < 8; ++y)
                 out[y] = in[7 - y];
             return out;
         },
         true},
        {"FLIP H", pattern_ops::flipHorizontal,
         [](const ChipBytes& in) {
             ChipBytes out{};
             for (size_t y = 0; y < 8; ++y)
                 out[y] = reversedBits(in[y]);
             return out;
         },
         false},
        {"DisplaceUp", pattern_ops::displaceUp,
         [](const ChipBytes& in) {
             ChipBytes out{};
             for (size_t y = 0; y < 8; ++y)
                 out[y] = in[(y + 1) % 8];
             return out;
         },
         false},
        {"DisplaceDown", pattern_ops::displaceDown,
         [](const ChipBytes& in) {
             ChipBytes out{};
             for (size_t y = 0; y < 8; ++y)
                 out[y] = in[(y + 7) % 8];
             return out;
         },
         false},
        {"DisplaceLeft", pattern_ops::displaceLeft,
         [](const ChipBytes& in) {
             ChipBytes out{};
             for (size_t y = 0; y < 8; ++y)
                 out[y] = rotatedLeft(in[y]);
             return out;
         },
         false},
        {"DisplaceRight", pattern_ops::displaceRight,
         [](const ChipBytes& in) {
             ChipBytes out{};
             for (size_t y = 0; y < 8; ++y)
                 out[y] = rotatedRight(in[y]);
             return out;
         },
         false},
        {"RT", pattern_ops::rotateRight,
         // The top line becomes the right column: pixel (x, y) was (y, 7 - x).
         [](const ChipBytes& in) {
             ChipBytes out{};
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x)
                     if (in[size_t(7 - x)] & (0x80 >> y))
                         out[size_t(y)] |= uint8_t(0x80 >> x);
             return out;
         },
         false},
    };
    const SpritePattern start = corner8();
    for (const Case& c : cases) {
        SpritePattern p = start;
        c.op(p, side8);
        EXPECT_EQ(chipBytes(p), c.expected(chipBytes(start))) << c.name;
        expectOutsideKept(p, start, c.name);
        for (int y = 0; y < side8; ++y) {
            const size_t from = size_t(c.linesReversed ? side8 - 1 - y : y);
            EXPECT_EQ(p.lineColour[size_t(y)], start.lineColour[from]) << c.name << " line " << y;
            EXPECT_EQ(p.lineOr[size_t(y)], start.lineOr[from]) << c.name << " line " << y;
        }
    }
}

TEST(PatternOps8x8, ABlankRecordStaysZeroOutsideTheCorner)
{
    // Complements the filled surroundings used above: with zeros outside, a transform that drags
    // set pixels across the border of the corner is caught.
    struct Case {
        const char* name;
        Op op;
    };
    const Case cases[] = {
        {"INV", pattern_ops::invert},           {"FLIP V", pattern_ops::flipVertical},
        {"FLIP H", pattern_ops::flipHorizontal}, {"DisplaceUp", pattern_ops::displaceUp},
        {"DisplaceDown", pattern_ops::displaceDown}, {"DisplaceLeft", pattern_ops::displaceLeft},
        {"DisplaceRight", pattern_ops::displaceRight}, {"RT", pattern_ops::rotateRight},
    };
    for (const Case& c : cases) {
        SpritePattern p = SpritePattern::blank();
        for (int x = 0; x < side8; ++x)
            p.setPixel(x, x == 0 ? 0 : 7 - x / 2, 1);  // an asymmetric corner, the rest zero
        p.setPixel(0, 0, 1);
        // Eight pixels are set, one in each column, so a transform that moves them must keep 8,
        // while inversion must leave 64 - 8 = 56.
        const int corner = setPixelCount(p);
        c.op(p, side8);
        int inCorner = 0;
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                if (x < side8 && y < side8)
                    inCorner += p.pixel(x, y);
                else
                    EXPECT_EQ(p.pixel(x, y), 0) << c.name << " at " << x << "," << y;
            }
        EXPECT_EQ(inCorner, c.op == pattern_ops::invert ? 64 - corner : corner) << c.name;
    }
}

TEST(PatternOps8x8, ShiftsAndTurnsReturnAfterTheirPeriodOnTheCorner)
{
    struct Case {
        const char* name;
        Op op;
        int period;
    };
    // Shifts wrap at the corner's edge, so they return after 8 steps, not 16; a quarter turn still
    // needs 4.
    const Case cases[] = {
        {"DisplaceUp", pattern_ops::displaceUp, 8},     {"DisplaceDown", pattern_ops::displaceDown, 8},
        {"DisplaceLeft", pattern_ops::displaceLeft, 8}, {"DisplaceRight", pattern_ops::displaceRight, 8},
        {"RT", pattern_ops::rotateRight, 4},
    };
    const SpritePattern start = corner8();
    for (const Case& c : cases) {
        SpritePattern p = start;
        for (int i = 1; i <= c.period; ++i) {
            c.op(p, side8);
            if (i < c.period)
                EXPECT_NE(chipBytes(p), chipBytes(start)) << c.name << " after " << i;
        }
        EXPECT_EQ(p, start) << c.name;
    }
}

TEST(PatternOps8x8, PixelEditsOutsideTheCornerAreIgnored)
{
    const SpritePattern start = corner8();
    // Positions such as (8, 0) and (15, 15) exist in the record but lie outside the corner, so the
    // limit must come from the side argument and not from the array size.
    const int outside[][2] = {{8, 0}, {0, 8}, {15, 15}, {7, 8}, {8, 7}, {-1, 3}};
    for (const auto& xy : outside) {
        SpritePattern p = start;
        pattern_ops::paintPixel(p, side8, xy[0], xy[1], true, 3);
        pattern_ops::clearPixel(p, side8, xy[0], xy[1]);
        EXPECT_EQ(p, start) << xy[0] << "," << xy[1];
    }
    SpritePattern p = start;
    pattern_ops::toggleLineOr(p, side8, 8);
    EXPECT_EQ(p, start);
    // The last pixel inside the corner must still be editable, which catches a limit set one too
    // low.
    pattern_ops::paintPixel(p, side8, 7, 7, true, 3);
    EXPECT_EQ(p.pixel(7, 7), 1);
    EXPECT_EQ(p.lineColour[7], 3);
    expectOutsideKept(p, start, "paint at 7,7");
}

TEST(PatternOps8x8, PasteCopiesTheCornerAndItsLinesOnly)
{
    SpritePattern clipboard = asymmetric();  // a 16x16 pattern, copied before the project became 8x8
    SpritePattern target = SpritePattern::blank();
    EXPECT_TRUE(pattern_ops::pastePattern(clipboard, target, side8));
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(target.pixel(x, y), (x < side8 && y < side8) ? clipboard.pixel(x, y) : 0) << x << "," << y;
    for (size_t y = 0; y < 16; ++y) {
        EXPECT_EQ(target.lineColour[y], y < side8 ? clipboard.lineColour[y] : 0) << y;
        EXPECT_EQ(target.lineOr[y], y < side8 && clipboard.lineOr[y]) << y;
    }
    // Clipboard and target still differ outside the corner, so the change test must look at the
    // corner and its lines alone.
    EXPECT_FALSE(pattern_ops::pastePattern(clipboard, target, side8)) << "the same corner again changes nothing";
}
