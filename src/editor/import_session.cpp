/*
 * Carries one picture from loading to the finished import. Starting a session stores the source
 * and first choices; the plan is then computed on demand and kept until the choices change, and
 * the preview lines and result picture derive from it. Committing plans once more, applies the
 * plan as a single step, selects what was made and ends the session.
 */
#include "editor/import_session.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "msx/animation_edits.h"
#include "msx/exact_composition.h"
#include "msx/pixel_stack.h"

std::optional<int> guessedSheetFrame(int width, int height)
{
    // A picture that fits sprite space is not taken for a sheet. If the space is 256 wide, 512 x
    // 32 gives frames of 32, while 512 x 48 gives none because 48 does not divide 512.
    if (width <= 0 || height <= 0 || (width <= spriteGeometry.spaceSide && height <= spriteGeometry.spaceSide))
        return std::nullopt;
    const int side = std::min(width, height);
    if (side > spriteGeometry.spaceSide || std::max(width, height) % side != 0)
        return std::nullopt;
    return side;
}

int likelyFrameSide(int width, int height)
{
    if (width <= 0 || height <= 0)
        return spriteGeometry.patternSide;
    const int side = std::min(width, height);
    // A strip of at least two square frames is the strongest sign: 96 x 32 gives 32. A single
    // square goes on to the usual sizes.
    if (side <= spriteGeometry.spaceSide && std::max(width, height) % side == 0 && std::max(width, height) / side >= 2)
        return side;
    // The order is the preference, and the first size dividing both sides wins: 96 x 64 gives 16,
    // though 32 fits too.
    for (const int usual : {16, 32, 8, 24, 64, 48, 128})
        if (width % usual == 0 && height % usual == 0)
            return usual;
    // The greatest common divisor always divides into whole frames: 35 x 21 gives 7. If it exceeds
    // sprite space, the pattern side is used instead, which may not divide the picture.
    const int common = std::gcd(width, height);
    return common <= spriteGeometry.spaceSide ? common : spriteGeometry.patternSide;
}

bool ImportSession::start(const std::string& path, int currentPalette, std::string& error)
{
    Picture picture;
    // A failed read returns before the session is touched, so an import already under way stays as
    // it was.
    if (!readPngFile(path, picture, error))
        return false;
    start(std::move(picture), std::filesystem::path(path).stem().string(), currentPalette);
    return true;
}

void ImportSession::start(Picture picture, std::string name, int currentPalette)
{
    source = std::move(picture);
    baseName = name.empty() ? std::string("Image") : std::move(name);
    choices = ImportChoices{};
    choices.palette = currentPalette;
    // A picture too large for sprite space starts as the sheet it most likely is.
    if (const std::optional<int> side = guessedSheetFrame(source.width, source.height)) {
        choices.sheet = true;
        choices.frameWidth = *side;
        choices.frameHeight = *side;
    }
    // The choices may equal those of the last plan although the picture is new, so the plan is
    // dropped explicitly.
    planned = false;
    resultMade = false;
    ++sourceMade;
    isActive = true;
}

void ImportSession::toggleBackgroundAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= source.width || y >= source.height)
        return;
    const uint8_t* p = source.pixel(x, y);
    const picture_import::Rgb colour{p[0], p[1], p[2]};
    std::vector<picture_import::Rgb>& list = choices.backgroundColours;
    // A second click on the same colour takes it off the list again, so the list holds no
    // duplicates. Alpha is not compared.
    const auto at = std::find(list.begin(), list.end(), colour);
    if (at != list.end())
        list.erase(at);
    else
        list.push_back(colour);
}

void ImportSession::cancel()
{
    isActive = false;
    planned = false;
    source = Picture{};
    cached = picture_import::Plan{};
    lines.clear();
    made = ImportResult{};
    resultMade = false;
}

int ImportSession::frameCount() const
{
    // Zero stands for no sheet or a grid that does not divide the picture evenly. A 128 x 64
    // picture in 32 x 32 frames gives 4 * 2 = 8.
    if (!choices.sheet || choices.frameWidth < 1 || choices.frameHeight < 1 || source.width % choices.frameWidth != 0
        || source.height % choices.frameHeight != 0)
        return 0;
    return (source.width / choices.frameWidth) * (source.height / choices.frameHeight);
}

bool ImportSession::frameSkipped(int number) const
{
    return std::find(choices.skippedFrames.begin(), choices.skippedFrames.end(), number)
        != choices.skippedFrames.end();
}

void ImportSession::setFrameSkipped(int number, bool skipped)
{
    std::vector<int>& list = choices.skippedFrames;
    // Removing first keeps a number from being listed twice, and sorting makes the list
    // independent of the order in which frames were skipped.
    list.erase(std::remove(list.begin(), list.end(), number), list.end());
    if (skipped) {
        list.push_back(number);
        std::sort(list.begin(), list.end());
    }
}

void ImportSession::chooseSheet(bool sheet)
{
    // Frame size and skips are set anew only when the sheet is switched on. Choosing it again
    // keeps what the user has set, and old skip numbers would mean other cells in a new grid.
    if (sheet && !choices.sheet) {
        choices.frameWidth = choices.frameHeight = likelyFrameSide(source.width, source.height);
        choices.skippedFrames.clear();
    }
    choices.sheet = sheet;
}

picture_import::Background ImportSession::background() const
{
    picture_import::Background made;
    made.topLeft = choices.transparentTopLeft;
    made.colours = choices.backgroundColours;
    made.keepMagenta = choices.keepMagenta;
    return made;
}

picture_import::Options ImportSession::options() const
{
    picture_import::Options made;
    made.palette = choices.palette;
    made.newPalette = choices.newPalette;
    made.approximate = choices.approximate;
    made.frameWidth = choices.sheet ? choices.frameWidth : 0;
    made.frameHeight = choices.sheet ? choices.frameHeight : 0;
    made.name = baseName;
    made.tolerance = choices.tolerance;
    made.background = background();
    // Reducing needs a new palette and dithering needs reducing, so a choice left ticked without
    // its condition has no effect.
    made.reduce = choices.newPalette && choices.reduce;
    made.dither = made.reduce && choices.dither;
    const int frames = frameCount();
    // Frame numbers count from 1: with four frames and number 2 skipped, the list is 1, 3, 4.
    if (frames > 0 && !choices.skippedFrames.empty())
        for (int number = 1; number <= frames; ++number)
            if (!frameSkipped(number))
                made.frames.push_back(number);
    return made;
}

const picture_import::Plan& ImportSession::plan(const Project& project)
{
    // Only the choices are compared, so a changed project alone does not cause a new plan here. A
    // new plan also makes the result picture old.
    if (!planned || !(plannedChoices == choices)) {
        cached = picture_import::planImport(project, source, options());
        lines = picture_import::planPreview(cached, project);
        plannedChoices = choices;
        planned = true;
        resultMade = false;
    }
    return cached;
}

const std::vector<std::string>& ImportSession::preview(const Project& project)
{
    plan(project);
    return lines;
}

const ImportResult& ImportSession::result(const Project& project)
{
    // Comes before the test of resultMade, because planning again clears that flag.
    const picture_import::Plan& current = plan(project);
    if (resultMade)
        return made;
    // Set before the early returns, so a plan that fails yields one blank result and is not tried
    // again at each call.
    resultMade = true;
    ++resultCount;
    made = ImportResult{};
    made.picture = Picture::blank(source.width, source.height);
    made.changed.assign(size_t(source.width) * size_t(source.height), 0);
    if (!current.ok)
        return made;
    // A new palette in the plan comes before the project's. The cast turns a negative index into a
    // huge one, which ends as null.
    const Palette* palette = current.newPalette ? &*current.newPalette
        : size_t(current.palette) < project.palettes.size() ? &project.palettes[size_t(current.palette)]
                                                            : nullptr;
    if (palette == nullptr)
        return made;
    // The new patterns go into a copy of the bank, so the frames are composed as they will look
    // after the import while the project stays untouched.
    std::vector<SpritePattern> bank = project.patterns;
    for (const auto& [slot, pattern] : current.newPatterns)
        if (slot >= 0 && size_t(slot) < bank.size())
            bank[size_t(slot)] = pattern;
    const int frameWidth = choices.sheet ? choices.frameWidth : source.width;
    const int frameHeight = choices.sheet ? choices.frameHeight : source.height;
    const int columns = std::max(1, source.width / std::max(1, frameWidth));
    const Picture cleared = picture_import::withBackgroundCleared(source, background());
    std::vector<int> codes;
    for (size_t g = 0; g < current.gfx.size(); ++g) {
        composeExactCodes(current.gfx[g], bank, codes, geometryOf(project));
        const int frame = current.made[g].frame - 1;
        // Frames run row by row: number 6 in a sheet of 4 columns has index 5, so it lies in
        // column 1 of row 1, at left 32 and top 32 for frames of 32.
        const int left = (frame % columns) * frameWidth, top = (frame / columns) * frameHeight;
        for (int x = 0; x < frameWidth && x < spriteGeometry.spaceSide; ++x) {
            for (int y = 0; y < frameHeight && y < spriteGeometry.spaceSide; ++y) {
                // Codes are stored column by column, unlike the changed marks below, which run row
                // by row over the whole source.
                const int code = codes[size_t(x * spriteGeometry.spaceSide + y)];
                if (code >= 0 && size_t(code) < palette->entries.size()) {
                    const uint32_t rgba = paletteEntryToRgba(palette->entries[size_t(code)]);
                    made.picture.setPixel(left + x, top + y, uint8_t(rgba), uint8_t(rgba >> 8), uint8_t(rgba >> 16));
                }
                const uint8_t* wanted = cleared.pixel(left + x, top + y);
                const uint8_t* shown = made.picture.pixel(left + x, top + y);
                // Alpha from 128 up counts as visible. Two transparent pixels are equal whatever
                // their colour bytes, and colours are compared only when both are visible.
                const bool differs = (wanted[3] >= 128) != (shown[3] >= 128)
                    || (wanted[3] >= 128 && std::memcmp(wanted, shown, 3) != 0);
                if (differs) {
                    made.changed[size_t(top + y) * size_t(source.width) + size_t(left + x)] = 1;
                    ++made.changedPixels;
                }
            }
        }
    }
    return made;
}

void ImportSession::addSheetAnimation(Document& document, const picture_import::Plan& made) const
{
    // The current size is the index the appended animation will get.
    const int index = int(document.project().animations.size());
    document.editAnimations(importStepName, index,
                            [&](std::vector<Animation>& list) { addAnimationOf(list, baseName, made.frames); });
}

bool ImportSession::commit(Document& document, EditorState& state,
                           std::vector<AnimationFrame>* frames)
{
    if (!isActive)
        return false;
    // Planned again on the project as it is now, so the plan cannot be stale.
    planned = false;
    const picture_import::Plan& made = plan(document.project());
    if (!made.ok)
        return false;
    // Relies on a plan that is ok having at least one Sprite GFX with at least one layer.
    const int firstPattern = made.gfx.front().layers.front().pattern;
    {
        // The inner block ends the step before the selections move, with the sheet's animation
        // inside the same step.
        ScopedStep step(document, importStepName);
        picture_import::applyImport(document, made);
        if (choices.sheet && choices.makeAnimation)
            addSheetAnimation(document, made);
    }
    state.currentPalette = made.palette;
    state.currentGfx = made.firstGfx;
    state.currentLayer = 0;
    state.currentPattern = firstPattern;
    if (frames)
        *frames = made.frames;
    // Must come last: made refers to the cached plan, which cancel empties.
    cancel();
    return true;
}
