/*
 * Turns a painted picture back into layers and patterns in at most two attempts. planRepaint
 * compares the picture with what the Sprite GFX shows, chooseKept picks the layers that can stay,
 * and tryRebuild plans layers for the rest, finds them pattern slots and checks the composed
 * result. If the first attempt is refused for any reason, a second one gives up every shown layer.
 * The attempts work on copies and hand back a Rebuild, so the project changes only when the caller
 * applies it with putPatterns and setLayers.
 */
#include "msx/paint_rebuild.h"

#include <algorithm>

#include "msx/exact_composition.h"
#include "msx/picture_import.h"
#include "msx/pixel_stack.h"

namespace paint_rebuild {

namespace {

constexpr int space = spriteGeometry.spaceSide;
constexpr size_t maxListedLines = 4;

// Index into the column-by-column layout of composeExactCodes. A CodeGrid runs row by row instead,
// so the two must not be mixed: with a side of 256, pixel (2, 3) is 2 * 256 + 3 = 515 here but 3 *
// 256 + 2 = 770 in grid.codes.
size_t at(int x, int y) { return size_t(x) * size_t(space) + size_t(y); }

// Folds 0 and every negative code into -1, so that comparisons see a single transparent value.
int shownCode(int code) { return code <= 0 ? -1 : code; }

// Calls `visit(x, y)` for each set pixel of a shown layer inside sprite space.
template <class Visit>
void forEachPixel(const SpriteLayer& layer, const SpritePattern& pattern, int side, Visit&& visit)
{
    for (int px = 0; px < side; ++px)
        for (int py = 0; py < side; ++py) {
            // A layer may hang over the edge of sprite space, and at() does not check its
            // arguments: (1, -1) would give 255, which is pixel (0, 255). The range test below
            // drops such pixels before `visit` sees them.
            const int x = layer.x + px, y = layer.y + py;
            if (pattern.pixel(px, py) != 0 && x >= 0 && y >= 0 && x < space && y < space)
                visit(x, y);
        }
}

std::string plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

struct Attempt {
    std::vector<bool> keep;  // per layer of the Sprite GFX
};

// Which layers to keep: none for a whole rebuild, else those without a pixel
// in the area the painting changed, grown by the pixels of every layer given up.
Attempt chooseKept(const SpriteGfx& gfx, const std::vector<SpritePattern>& bank, const std::vector<bool>& changedArea,
                   bool whole, int side)
{
    Attempt attempt;
    attempt.keep.assign(gfx.layers.size(), true);
    std::vector<bool> dirty = changedArea;
    // Repeats until a pass gives up nothing, because a layer given up late can dirty pixels of one
    // already passed over. With layers A and B overlapping and only B touching the change, the
    // first pass keeps A and gives up B, and the second gives up A. Each repeat follows a pass
    // that cleared at least one keep flag, so the loop ends.
    for (bool grown = true; grown;) {
        grown = false;
        for (size_t i = 0; i < gfx.layers.size(); ++i) {
            const SpritePattern* pattern = shownPattern(gfx.layers[i], bank);
            // A layer for which shownPattern gives nothing is never given up, not even in a whole
            // rebuild. tryRebuild carries it over and counts it towards the layer limit.
            if (!attempt.keep[i] || pattern == nullptr)
                continue;
            bool touches = whole;
            forEachPixel(gfx.layers[i], *pattern, side, [&](int x, int y) { touches = touches || dirty[at(x, y)]; });
            if (!touches)
                continue;
            attempt.keep[i] = false;
            forEachPixel(gfx.layers[i], *pattern, side, [&](int x, int y) { dirty[at(x, y)] = true; });
            grown = true;
        }
    }
    return attempt;
}

struct Slots {
    std::vector<int> free;      // the given-up layers' own slots first, then blank slots
    std::vector<int> given;     // slots only the given-up layers used
    std::vector<bool> inUse;    // used by a kept layer or another Sprite GFX
};

Slots findSlots(const Project& project, int gfxIndex, const std::vector<bool>& keep)
{
    // Slots past the end of the bank or past what the geometry can hold take no part; layers that
    // point there are skipped below.
    const int slots = std::min(int(project.patterns.size()), geometryOf(project).patternsPerBank());
    Slots found;
    found.inUse.assign(size_t(slots), false);
    std::vector<bool> givenUp(size_t(slots), false);
    for (size_t g = 0; g < project.spritesGFX.size(); ++g) {
        const std::vector<SpriteLayer>& layers = project.spritesGFX[g].layers;
        for (size_t i = 0; i < layers.size(); ++i) {
            const int slot = layers[i].pattern;
            if (slot < 0 || slot >= slots)
                continue;
            if (int(g) == gfxIndex && !keep[i])
                givenUp[size_t(slot)] = true;
            else
                found.inUse[size_t(slot)] = true;
        }
    }
    // One slot can carry both marks. If slot 5 is used by a given-up layer and also by a kept
    // layer or another Sprite GFX, it is in use and must not be freed, since writing to it would
    // change that other picture.
    for (int slot = 0; slot < slots; ++slot)
        if (givenUp[size_t(slot)] && !found.inUse[size_t(slot)]) {
            found.free.push_back(slot);
            found.given.push_back(slot);
        }
    // Blank slots come after the given-up ones, so a rebuild uses up its own old slots before it
    // spends blank ones.
    for (int slot : picture_import::blankPatternSlots(project))
        found.free.push_back(slot);
    return found;
}

void addCrowdedReasons(const std::vector<int>& planes, const SpriteGeometry& geometry, Rebuild& rebuild)
{
    // At most four lines are spelled out and the rest are summed up: six crowded lines give four
    // reasons and "and 2 more lines". A single crowded line is enough to refuse the attempt,
    // because tryRebuild stops on any reason.
    for (size_t i = 0; i < rebuild.crowdedLines.size() && i < maxListedLines; ++i) {
        const int y = rebuild.crowdedLines[i];
        const std::string needed = std::to_string(planes[size_t(y)]);
        const std::string shown = std::to_string(geometry.planesPerLine);
        rebuild.reasons.push_back("line " + std::to_string(y) + ": "
                                  + (geometry.spriteMode == 1
                                         ? needed + " sprites needed, sprite mode 1 shows " + shown + " on a line"
                                         : needed + " planes needed, the chip shows " + shown));
    }
    if (rebuild.crowdedLines.size() > maxListedLines)
        rebuild.reasons.push_back("and " + plural(int(rebuild.crowdedLines.size() - maxListedLines), "more line",
                                                  "more lines"));
}

// A Sprite GFX always has a layer: a picture erased to nothing keeps one of a
// blank pattern at the top left.
bool keepOneBlankLayer(const std::vector<SpritePattern>& bank, int patternCount, Rebuild& rebuild)
{
    // `bank` must already hold the rebuild's patterns, so that a slot cleared a moment ago by
    // giving up its layers can serve as the blank one.
    const int slots = std::min(int(bank.size()), patternCount);
    for (int slot = 0; slot < slots; ++slot)
        if (bank[size_t(slot)] == SpritePattern::blank()) {
            rebuild.layers.push_back(SpriteLayer{0, 0, slot});
            return true;
        }
    rebuild.reasons.push_back("a Sprite GFX keeps at least one layer, and no pattern of the bank is blank for it");
    rebuild.patterns.clear();
    return false;
}

// The rebuild with the layers `attempt` keeps, or why it cannot be made.
Rebuild tryRebuild(const Project& project, int gfxIndex, const std::vector<int>& painted, const Attempt& attempt)
{
    const SpriteGfx& gfx = project.spritesGFX[size_t(gfxIndex)];
    const std::vector<SpritePattern>& bank = project.patterns;
    const SpriteGeometry geometry = geometryOf(project);
    const int side = geometry.patternSide;
    const int patternCount = geometry.patternsPerBank();
    Rebuild rebuild;
    // planRepaint calls this only after it has found a differing pixel.
    rebuild.changed = true;

    // What the new layers show: the picture where no kept layer has a pixel.
    std::vector<bool> keptPixel(size_t(space) * space, false);
    std::vector<int> planes(size_t(space), 0);  // per line, planes of shown layers
    for (size_t i = 0; i < gfx.layers.size(); ++i) {
        if (!attempt.keep[i])
            continue;
        rebuild.layers.push_back(gfx.layers[i]);
        ++rebuild.keptLayers;
        const SpritePattern* pattern = shownPattern(gfx.layers[i], bank);
        if (pattern == nullptr)
            continue;
        forEachPixel(gfx.layers[i], *pattern, side, [&](int x, int y) { keptPixel[at(x, y)] = true; });
        for (int y = std::max(gfx.layers[i].y, 0); y < std::min(gfx.layers[i].y + side, space); ++y)
            ++planes[size_t(y)];
    }
    picture_import::CodeGrid grid;
    grid.width = grid.height = space;
    // Pixels that a kept layer covers stay -1, so planLayers sees them as transparent and makes no
    // second layer for them.
    grid.codes.assign(size_t(space) * space, -1);
    for (int x = 0; x < space; ++x)
        for (int y = 0; y < space; ++y)
            if (!keptPixel[at(x, y)])
                grid.codes[size_t(y) * space + size_t(x)] = shownCode(painted[at(x, y)]);
    const std::vector<picture_import::PlannedLayer> made =
        picture_import::planLayers(grid, {0, 0, space, space}, geometry);

    // The chip's limits, on the lines the new layers reach.
    std::vector<bool> reached(size_t(space), false);
    for (const picture_import::PlannedLayer& layer : made)
        for (int y = layer.y; y < std::min(layer.y + side, space); ++y) {
            ++planes[size_t(y)];
            reached[size_t(y)] = true;
        }
    // Lines crowded by kept layers alone are not reported, as the repaint adds nothing to them.
    // With a limit of 8, a line of 9 kept planes passes unless a new layer reaches it.
    for (int y = 0; y < space; ++y)
        if (reached[size_t(y)] && planes[size_t(y)] > geometry.planesPerLine)
            rebuild.crowdedLines.push_back(y);
    addCrowdedReasons(planes, geometry, rebuild);
    const int layerCount = rebuild.keptLayers + int(made.size());
    if (layerCount > geometry.layersPerGfx())
        rebuild.reasons.push_back(plural(layerCount, "layer", "layers") + " needed, a Sprite GFX holds at most "
                                  + std::to_string(geometry.layersPerGfx()));

    // The patterns: shared where one in use or one already made shows the
    // same, else put in a free slot.
    Slots slots = findSlots(project, gfxIndex, attempt.keep);
    std::vector<int> slotOf(made.size(), -1);
    std::vector<bool> taken(slots.inUse.size(), false);
    auto sameAs = [&](const SpritePattern& pattern, int slot) {
        return picture_import::sameShownPattern(bank[size_t(slot)], pattern, geometry);
    };
    // Matches with patterns already in the bank are settled for all new layers before any free
    // slot is handed out. Otherwise one pattern could be written over a slot that a later one
    // would have matched as it stands.
    for (size_t m = 0; m < made.size(); ++m) {
        for (int slot = 0; slot < int(slots.inUse.size()) && slotOf[m] < 0; ++slot)
            if (slots.inUse[size_t(slot)] && sameAs(made[m].pattern, slot))
                slotOf[m] = slot;
        // A free slot that already holds the pattern is marked taken, which saves it from being
        // cleared or overwritten, and needs no write. If two new layers are equal and slot 7 alone
        // holds their pattern, the first takes it here and the second gets 7 from the search among
        // earlier layers below.
        for (int slot : slots.free)
            if (slotOf[m] < 0 && !taken[size_t(slot)] && sameAs(made[m].pattern, slot)) {
                slotOf[m] = slot;
                taken[size_t(slot)] = true;
            }
    }
    // The pointers lead into `made`, which stays unchanged until the patterns are copied into the
    // rebuild.
    std::vector<std::pair<int, const SpritePattern*>> written;
    size_t next = 0;
    int unplaced = 0;
    for (size_t m = 0; m < made.size(); ++m) {
        if (slotOf[m] >= 0)
            continue;
        for (size_t n = 0; n < m && slotOf[m] < 0; ++n)
            if (picture_import::sameShownPattern(made[n].pattern, made[m].pattern, geometry) && slotOf[n] >= 0)
                slotOf[m] = slotOf[n];
        if (slotOf[m] >= 0)
            continue;
        // `next` only moves forward; it steps over slots taken by a match or by an earlier write.
        while (next < slots.free.size() && taken[size_t(slots.free[next])])
            ++next;
        if (next == slots.free.size()) {
            ++unplaced;
            continue;
        }
        slotOf[m] = slots.free[next];
        taken[size_t(slots.free[next])] = true;
        written.emplace_back(slots.free[next], &made[m].pattern);
    }
    if (unplaced > 0)
        rebuild.reasons.push_back(plural(unplaced, "more pattern", "more patterns") + " needed than the bank has free ("
                                  + std::to_string(patternCount) + " patterns, those other Sprite GFX use kept)");
    // All limits are checked before giving up, so the caller gets every reason at once. No pattern
    // has been listed yet, so only the kept layers need clearing.
    if (!rebuild.reasons.empty()) {
        rebuild.layers.clear();
        return rebuild;
    }

    for (const auto& [slot, pattern] : written)
        rebuild.patterns.emplace_back(slot, *pattern);
    // The given-up layers' own slots left over are cleared, so that they count as blank again.
    for (int slot : slots.given)
        if (!taken[size_t(slot)])
            rebuild.patterns.emplace_back(slot, SpritePattern::blank());
    for (size_t m = 0; m < made.size(); ++m)
        rebuild.layers.push_back(SpriteLayer{made[m].x, made[m].y, slotOf[m], true, made[m].colour});

    // The proof: composed with the chip's rules, the result shows the picture.
    std::vector<SpritePattern> after = bank;
    // The patterns go into a copy of the bank first, because both the blank-slot search and the
    // composition must see the bank as it will be.
    putPatterns(after, rebuild);
    if (rebuild.layers.empty() && !keepOneBlankLayer(after, patternCount, rebuild))
        return rebuild;
    SpriteGfx result = gfx;
    setLayers(result, rebuild);
    std::vector<int> codes;
    composeExactCodes(result, after, codes, geometry);
    // The first wrong pixel refuses the attempt and empties its lists. For a partial attempt this
    // leads planRepaint on to the whole rebuild.
    for (int x = 0; x < space; ++x)
        for (int y = 0; y < space; ++y)
            if (codes[at(x, y)] != shownCode(painted[at(x, y)])) {
                rebuild.reasons.push_back("pixel (" + std::to_string(x) + ", " + std::to_string(y)
                                          + ") would show " + std::to_string(codes[at(x, y)]) + " instead of "
                                          + std::to_string(std::max(shownCode(painted[at(x, y)]), 0)));
                rebuild.layers.clear();
                rebuild.patterns.clear();
                return rebuild;
            }
    rebuild.ok = true;
    return rebuild;
}

}  // namespace

Rebuild planRepaint(const Project& project, int gfxIndex, const std::vector<int>& painted)
{
    Rebuild rebuild;
    if (gfxIndex < 0 || size_t(gfxIndex) >= project.spritesGFX.size()) {
        rebuild.reasons.push_back("there is no Sprite GFX " + std::to_string(gfxIndex));
        return rebuild;
    }
    if (painted.size() != size_t(space) * space) {
        rebuild.reasons.push_back("the painted picture is not " + std::to_string(space) + "x" + std::to_string(space));
        return rebuild;
    }
    const SpriteGfx& gfx = project.spritesGFX[size_t(gfxIndex)];
    const int side = geometryOf(project).patternSide;
    std::vector<int> before;
    composeExactCodes(gfx, project.patterns, before, geometryOf(project));
    std::vector<bool> changedArea(size_t(space) * space, false);
    for (size_t i = 0; i < before.size(); ++i) {
        // One code above 15 refuses the whole picture. The check has to come before tryRebuild,
        // which takes the codes as valid.
        if (shownCode(painted[i]) > 15) {
            rebuild.reasons.push_back("colour " + std::to_string(painted[i]) + " is not a colour code (0-15)");
            return rebuild;
        }
        changedArea[i] = before[i] != shownCode(painted[i]);
        rebuild.changed = rebuild.changed || changedArea[i];
    }
    // Nothing differs, so the present layers are returned with no patterns to write, and applying
    // the result leaves everything as it is.
    if (!rebuild.changed) {
        rebuild.ok = true;
        rebuild.layers = gfx.layers;
        rebuild.keptLayers = int(gfx.layers.size());
        return rebuild;
    }
    rebuild = tryRebuild(project, gfxIndex, painted, chooseKept(gfx, project.patterns, changedArea, false, side));
    if (rebuild.ok)
        return rebuild;
    // When both attempts fail, the caller gets the reasons of this one; those of the partial
    // attempt are dropped.
    Rebuild whole = tryRebuild(project, gfxIndex, painted, chooseKept(gfx, project.patterns, changedArea, true, side));
    whole.whole = true;
    return whole;
}

void putPatterns(std::vector<SpritePattern>& bank, const Rebuild& rebuild)
{
    // Slots outside `bank` are skipped without a report.
    for (const auto& [slot, pattern] : rebuild.patterns)
        if (slot >= 0 && size_t(slot) < bank.size())
            bank[size_t(slot)] = pattern;
}

// Test `ok` before calling: a refused Rebuild has no layers, so this would empty the Sprite GFX.
void setLayers(SpriteGfx& gfx, const Rebuild& rebuild) { gfx.layers = rebuild.layers; }

}  // namespace paint_rebuild
