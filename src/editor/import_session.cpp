#include "editor/import_session.h"

#include <algorithm>
#include <filesystem>

#include "msx/animation_edits.h"
#include "msx/pixel_stack.h"

std::optional<int> guessedSheetFrame(int width, int height)
{
    if (width <= 0 || height <= 0 || (width <= spriteSpaceSize && height <= spriteSpaceSize))
        return std::nullopt;
    const int side = std::min(width, height);
    if (side > spriteSpaceSize || std::max(width, height) % side != 0)
        return std::nullopt;
    return side;
}

bool ImportSession::start(const std::string& path, int currentPalette, std::string& error)
{
    Picture picture;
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
    planned = false;
    isActive = true;
}

void ImportSession::cancel()
{
    isActive = false;
    planned = false;
    source = Picture{};
    cached = picture_import::Plan{};
    lines.clear();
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
    return made;
}

const picture_import::Plan& ImportSession::plan(const Project& project)
{
    if (!planned || !(plannedChoices == choices)) {
        cached = picture_import::planImport(project, source, options());
        lines = picture_import::planPreview(cached, project);
        plannedChoices = choices;
        planned = true;
    }
    return cached;
}

const std::vector<std::string>& ImportSession::preview(const Project& project)
{
    plan(project);
    return lines;
}

void ImportSession::addSheetAnimation(Document& document, const picture_import::Plan& made) const
{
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
    const int firstPattern = made.gfx.front().layers.front().pattern;
    {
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
    cancel();
    return true;
}
