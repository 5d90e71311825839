/*
 * Pins down the OR-colour tables and the brightness measure that can reorder them. Table cells and
 * list entries are compared with values worked out by hand or by brute force over codes 0 to 15.
 * The later tests turn palette words into sixteen luminosities and pass them to the list builder
 * by pointer; without the pointer the list stays in code order. An entry keeps its code pair in
 * first and second, while shown holds that pair in display order with the OR last.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "msx/or_colours.h"
#include "msx/preset_palettes.h"

using or_colours::Luminosities;
using or_colours::TwoColourEntry;

TEST(OrColours, FullTableIsSymmetricWithEachCodeOnTheDiagonal)
{
    const or_colours::FullTable table = or_colours::fullTable();
    // Row 0 and column 0 can serve as headers because 0 | r = r, and the diagonal shows the code
    // itself because r | r = r.
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(table[size_t(r)][size_t(r)], r);
        EXPECT_EQ(table[0][size_t(r)], r) << "row 0 repeats the header";
        EXPECT_EQ(table[size_t(r)][0], r) << "column 0 repeats the header";
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(table[size_t(r)][size_t(c)], table[size_t(c)][size_t(r)]) << r << "," << c;
    }
}

TEST(OrColours, FullTableCellsAreTheBitwiseOr)
{
    const int cases[][3] = {{1, 2, 3}, {4, 8, 12}, {5, 10, 15}, {6, 3, 7}, {9, 9, 9}, {15, 0, 15}, {12, 5, 13}};
    const or_colours::FullTable table = or_colours::fullTable();
    for (const auto& c : cases)
        EXPECT_EQ(table[size_t(c[0])][size_t(c[1])], c[2]) << c[0] << " OR " << c[1];
}

TEST(OrColours, FirstTwoColourCellListsCodeOneWithEveryEvenCode)
{
    const or_colours::TwoColourList list = or_colours::twoColourEntries();
    // Code 1 is bit 0, so an odd partner already contains it and the OR would be the partner
    // itself; the even codes 2 to 14 are what gives a third colour.
    const int expected[][3] = {{1, 2, 3}, {1, 4, 5}, {1, 6, 7}, {1, 8, 9}, {1, 10, 11}, {1, 12, 13}, {1, 14, 15}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(list[i].first, 1) << i;
        EXPECT_EQ(list[i].shown, (std::array<int, 3>{expected[i][0], expected[i][1], expected[i][2]})) << i;
    }
    EXPECT_EQ(list[7].first, 2) << "the first cell holds seven entries";
}

TEST(OrColours, EveryPairWhoseOrIsAThirdCodeIsListedOnceUnderItsSmallerCode)
{
    std::set<std::pair<int, int>> expected;
    // A pair counts only when neither code contains the other: 1 and 3 drop out because 1 | 3 = 3,
    // while 1 and 2 stay. Of the 120 pairs 65 are nested, which leaves 55.
    for (int a = 0; a < 16; ++a)
        for (int b = a + 1; b < 16; ++b)
            if ((a | b) != a && (a | b) != b)
                expected.insert({a, b});
    ASSERT_EQ(expected.size(), 55u);

    std::set<std::pair<int, int>> listed;
    for (const TwoColourEntry& entry : or_colours::twoColourEntries()) {
        EXPECT_LT(entry.first, entry.second);
        EXPECT_EQ(entry.shown, (std::array<int, 3>{entry.first, entry.second, entry.first | entry.second}));
        // insert reports false for a pair already present, so a duplicate fails here; the set
        // comparison below would hide it.
        EXPECT_TRUE(listed.insert({entry.first, entry.second}).second) << entry.first << " " << entry.second;
    }
    EXPECT_EQ(listed, expected);
}

TEST(OrColours, EntriesAreGroupedByFirstCodeInCellOrder)
{
    std::map<int, int> perFirstCode;
    // Listed first codes start at 1, so these zeros send the first entry down the new-group
    // branch.
    int previousFirst = 0, previousSecond = 0;
    for (const TwoColourEntry& entry : or_colours::twoColourEntries()) {
        ++perFirstCode[entry.first];
        if (entry.first == previousFirst)
            EXPECT_GT(entry.second, previousSecond);
        else
            EXPECT_GT(entry.first, previousFirst);
        previousFirst = entry.first;
        previousSecond = entry.second;
    }
    // Code 3 has nine larger partners: 4, 5, 6, 8, 9, 10, 12, 13 and 14, since 7, 11 and 15
    // contain it. Code 8 has none, as 9 to 15 all contain its bit.
    const std::map<int, int> expected = {{1, 7}, {2, 6}, {3, 9}, {4, 4},  {5, 7}, {6, 6},
                                         {7, 7}, {9, 3}, {10, 2}, {11, 3}, {13, 1}};
    EXPECT_EQ(perFirstCode, expected) << "codes 8, 12, 14 and 15 have no entries";
    std::set<int> firstCodes(or_colours::firstCodes.begin(), or_colours::firstCodes.end());
    std::set<int> withEntries;
    for (const auto& [code, count] : perFirstCode)
        withEntries.insert(code);
    EXPECT_EQ(firstCodes, withEntries);
}

TEST(OrColours, LuminosityUsesTheBt601Weights)
{
    // The words hold red in the top digit, blue in the next and green in the lowest. Levels 0 to 7
    // scale to 0 to 255 with the fraction dropped: 2 gives 72 and 5 gives 182.
    const std::pair<PaletteEntry, float> cases[] = {
        {0x0000, 0.0f}, {0x7707, 1.0f}, {0x7000, 0.299f}, {0x0007, 0.587f}, {0x0700, 0.114f},
        {0x2502, 0.299f * 72 / 255 + 0.587f * 72 / 255 + 0.114f * 182 / 255},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_NEAR(or_colours::luminosity(word), expected, 1e-5f) << std::hex << word;
}

TEST(OrColours, PaletteLuminositiesCountMissingEntriesAsBlack)
{
    Palette shortPalette{"short", {0x7707, 0x0007}};
    const Luminosities l = or_colours::paletteLuminosities(shortPalette);
    EXPECT_NEAR(l[0], 1.0f, 1e-5f);
    EXPECT_NEAR(l[1], 0.587f, 1e-5f);
    for (size_t k = 2; k < 16; ++k)
        EXPECT_EQ(l[k], 0.0f) << k;
}

// Each line stays an OR equation, A | B = Z: only the two codes change places.
TEST(OrColours, OrderByLuminosityPutsTheBrighterCodeFirstAndTheOrLast)
{
    const Palette& palette = presetPalettes().at(0);
    const Luminosities l = or_colours::paletteLuminosities(palette);
    const or_colours::TwoColourList byCode = or_colours::twoColourEntries();
    const or_colours::TwoColourList byLuminosity = or_colours::twoColourEntries(&l);
    int reordered = 0;
    for (size_t i = 0; i < byLuminosity.size(); ++i) {
        const TwoColourEntry& entry = byLuminosity[i];
        EXPECT_EQ(entry.first, byCode[i].first);
        EXPECT_EQ(entry.second, byCode[i].second);
        EXPECT_GE(l[size_t(entry.shown[0])], l[size_t(entry.shown[1])]) << i;
        EXPECT_EQ(entry.shown[2], entry.shown[0] | entry.shown[1]) << i;
        EXPECT_EQ(entry.shown[2], byCode[i].shown[2]) << i;
        // Compared as multisets because the pair may be swapped; the slice stops before the OR.
        EXPECT_EQ(std::multiset<int>(entry.shown.begin(), entry.shown.begin() + 2),
                  (std::multiset<int>{entry.first, entry.second})) << i;
        reordered += entry.shown != byCode[i].shown;
    }
    EXPECT_GT(reordered, 0) << "a real palette reorders some entries";
}

TEST(OrColours, EqualLuminositiesKeepTheirOrder)
{
    Luminosities flat{};
    flat.fill(0.5f);
    EXPECT_EQ(or_colours::twoColourEntries(&flat), or_colours::twoColourEntries());

    struct Case {
        float one, two, three;  // luminosities of codes 1, 2 and 3
        std::array<int, 3> shown;
    };
    // Entry 0 is the pair 1 and 2 with OR 3, so the luminosities of these codes decide it and the
    // rest can stay 0.
    const Case cases[] = {
        {0.2f, 0.9f, 0.5f, {2, 1, 3}},  // 2 brighter: ahead
        {0.8f, 0.8f, 0.2f, {1, 2, 3}},  // as bright: unchanged
        {0.8f, 0.2f, 1.0f, {1, 2, 3}},  // the brightest OR still comes last
        {0.1f, 0.2f, 0.0f, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        Luminosities l{};
        l[1] = c.one;
        l[2] = c.two;
        l[3] = c.three;
        EXPECT_EQ(or_colours::twoColourEntries(&l)[0].shown, c.shown) << c.one << " " << c.two << " " << c.three;
    }
}
