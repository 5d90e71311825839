#include "msx/line_planes.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

namespace line_planes {

namespace {

constexpr int tableSize = 1 << 16;

// A group of planes: its colours and, per code it shows, the planes (bits of
// the group) a pixel of that code is set in, the fewest such planes.
struct Group {
    std::array<uint8_t, maxPlanesPerLine> colours{};
    int size = 0;
    CodeSet shows = 0;
    std::array<uint8_t, 16> planesFor{};
};

std::vector<Group> allGroups()
{
    std::vector<Group> groups;
    Group group;
    // Colours in ascending order, no repeats: a repeated colour adds nothing.
    auto extend = [&](auto& self, int next) -> void {
        if (group.size > 0) {
            Group made = group;
            made.shows = 0;
            for (int subset = 1; subset < (1 << made.size); ++subset) {
                int code = 0;
                for (int p = 0; p < made.size; ++p)
                    if (subset & (1 << p))
                        code |= made.colours[size_t(p)];
                const bool fewer = !(made.shows & (1 << code))
                    || std::popcount(unsigned(subset)) < std::popcount(unsigned(made.planesFor[size_t(code)]));
                if (fewer)
                    made.planesFor[size_t(code)] = uint8_t(subset);
                made.shows = CodeSet(made.shows | (1 << code));
            }
            groups.push_back(made);
        }
        if (group.size == maxPlanesPerLine)
            return;
        for (int colour = next; colour < 16; ++colour) {
            group.colours[size_t(group.size++)] = uint8_t(colour);
            self(self, colour + 1);
            --group.size;
        }
    };
    extend(extend, 1);
    // Smallest groups first, so a search can stop at the first that does not fit.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.size < b.size; });
    return groups;
}

struct Candidate {
    int planes = 0;
    int groups = 0;
    std::array<int, maxPlanesPerLine> members{};  // indices into the group list
};

bool better(const Candidate& a, const Candidate& b)
{
    if (a.planes != b.planes)
        return a.planes < b.planes;
    return a.groups > b.groups;  // more groups, fewer CC=1 planes
}

LinePlan planOf(const Candidate& candidate, const std::vector<Group>& groups)
{
    LinePlan plan;
    int offset = 0;
    CodeSet shown = 0;
    for (int g = 0; g < candidate.groups; ++g) {
        const Group& group = groups[size_t(candidate.members[size_t(g)])];
        for (int p = 0; p < group.size; ++p) {
            plan.colour[size_t(offset + p)] = group.colours[size_t(p)];
            plan.orBit[size_t(offset + p)] = p > 0;
        }
        for (int code = 1; code < 16; ++code) {
            if ((group.shows & (1 << code)) && !(shown & (1 << code)))
                plan.planesFor[size_t(code)] = uint8_t(group.planesFor[size_t(code)] << offset);
        }
        shown = CodeSet(shown | group.shows);
        offset += group.size;
    }
    plan.planes = offset;
    return plan;
}

std::unique_ptr<std::vector<LinePlan>> buildTable()
{
    const std::vector<Group> groups = allGroups();
    // Best way found to show exactly a set of codes (or more), by set.
    std::vector<Candidate> best(tableSize);
    std::vector<bool> found(tableSize, false);
    found[0] = true;

    Candidate current;
    auto choose = [&](auto& self, size_t first, CodeSet shows) -> void {
        if (current.groups > 0 && (!found[shows] || better(current, best[shows]))) {
            best[shows] = current;
            found[shows] = true;
        }
        for (size_t g = first; g < groups.size(); ++g) {
            if (current.planes + groups[g].size > maxPlanesPerLine)
                break;
            current.members[size_t(current.groups++)] = int(g);
            current.planes += groups[g].size;
            self(self, g + 1, CodeSet(shows | groups[g].shows));
            current.planes -= groups[g].size;
            --current.groups;
        }
    };
    choose(choose, 0, 0);

    // A set is shown by whatever shows one of its supersets.
    for (int set = tableSize - 1; set > 0; --set) {
        if (!found[size_t(set)])
            continue;
        for (int bit = 1; bit < 16; ++bit) {
            const int smaller = set & ~(1 << bit);
            if (smaller == set)
                continue;
            if (!found[size_t(smaller)] || better(best[size_t(set)], best[size_t(smaller)])) {
                best[size_t(smaller)] = best[size_t(set)];
                found[size_t(smaller)] = true;
            }
        }
    }

    auto table = std::make_unique<std::vector<LinePlan>>(tableSize);
    for (int set = 2; set < tableSize; set += 2)
        (*table)[size_t(set)] = planOf(best[size_t(set)], groups);
    return table;
}

}  // namespace

const LinePlan& planFor(CodeSet codes)
{
    static const std::unique_ptr<std::vector<LinePlan>> table = buildTable();
    return (*table)[size_t(codes & 0xFFFE)];
}

}  // namespace line_planes
