#include <bit>
#include <initializer_list>

#include <gtest/gtest.h>

#include "msx/line_planes.h"

namespace {

using line_planes::CodeSet;

CodeSet setOf(std::initializer_list<int> codes)
{
    CodeSet set = 0;
    for (int code : codes)
        set = CodeSet(set | (1 << code));
    return set;
}

struct PlaneCase {
    std::initializer_list<int> codes;
    int planes;
};

TEST(LinePlanes, FewestPlanesForHandPickedSets)
{
    const PlaneCase cases[] = {
        {{}, 0},
        {{5}, 1},
        {{2, 5}, 2},                        // neither is an OR of the other: two plain planes
        {{1, 2, 3}, 2},                     // a, b and a|b share two planes
        {{4, 2, 6}, 2},
        {{3, 5}, 2},
        {{2, 5, 9}, 3},                     // no code is the OR of two others
        {{3, 5, 6, 7}, 3},                  // 3 | 5 = 7, 6 needs its own
        {{1, 2, 3, 4, 5, 6, 7}, 3},         // one group of 1, 2 and 4
        {{1, 2, 4, 8}, 4},
        {{3, 5, 9, 12}, 4},                 // 1, 2, 4, 8 ORed in pairs
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 4},
    };
    for (const PlaneCase& c : cases)
        EXPECT_EQ(line_planes::planeCount(setOf(c.codes)), c.planes) << "set " << setOf(c.codes);
}

TEST(LinePlanes, CodeZeroIsIgnored)
{
    EXPECT_EQ(line_planes::planeCount(setOf({0})), 0);
    EXPECT_EQ(line_planes::planeCount(setOf({0, 6})), 1);
}

// Every plan for every set: each code's pixels go into planes of one group
// (a CC=0 plane and the CC=1 planes after it) whose colours OR to the code,
// plane 0 starts a group, and no plan has fewer planes than the codes' count
// allows (k planes tell at most 2^k - 1 codes apart) or uses a plane for nothing.
TEST(LinePlanes, EveryPlanBuildsItsCodes)
{
    for (int set = 2; set < (1 << 16); set += 2) {
        const line_planes::LinePlan& plan = line_planes::planFor(CodeSet(set));
        const int codes = std::popcount(unsigned(set));
        ASSERT_LE(plan.planes, line_planes::maxPlanesPerLine) << set;
        ASSERT_GE(plan.planes, int(std::bit_width(unsigned(codes)))) << set;
        ASSERT_FALSE(plan.orBit[0]) << set;
        unsigned usedPlanes = 0;
        for (int code = 1; code < 16; ++code) {
            if (!(set & (1 << code)))
                continue;
            const unsigned planes = plan.planesFor[size_t(code)];
            ASSERT_NE(planes, 0u) << "set " << set << " code " << code;
            ASSERT_LT(planes, 1u << plan.planes) << set;
            int colour = 0;
            for (int p = 0; p < plan.planes; ++p)
                if (planes & (1u << p))
                    colour |= plan.colour[size_t(p)];
            ASSERT_EQ(colour, code) << "set " << set;
            // One group: no CC=0 plane between the first plane used and the last.
            const int first = std::countr_zero(planes);
            const int last = int(std::bit_width(planes)) - 1;
            for (int p = first + 1; p <= last; ++p)
                ASSERT_TRUE(plan.orBit[size_t(p)]) << "set " << set << " code " << code;
            usedPlanes |= planes;
        }
        ASSERT_EQ(usedPlanes, (1u << plan.planes) - 1) << set;
    }
}

}  // namespace
