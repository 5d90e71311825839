/*
 * Changes the animation list and its frames in place, checking indices and limits before touching
 * anything. A false return means that nothing was changed, either because the request was refused
 * or because the value was already stored. Edits that shift positions also correct the caller's
 * current or selected index.
 */
#include "msx/animation_edits.h"

#include <utility>

#include "project/project.h"
#include "base/utf8.h"

Animation* animationAt(std::vector<Animation>& list, int index)
{
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

const Animation* animationAt(const std::vector<Animation>& list, int index)
{
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

bool addAnimation(std::vector<Animation>& list)
{
    if (list.size() >= size_t(maxAnimations))
        return false;
    Animation animation;
    // Named before the append, from the old size.
    animation.name = defaultAnimationName(list.size());
    list.push_back(std::move(animation));
    return true;
}

bool addAnimationOf(std::vector<Animation>& list, const std::string& name, const std::vector<AnimationFrame>& frames)
{
    if (list.size() >= size_t(maxAnimations) || frames.empty())
        return false;
    Animation animation;
    // The result does not matter here: false only says that the name is already the same.
    renameAnimation(animation, name);
    for (const AnimationFrame& frame : frames) {
        if (animation.frames.size() >= size_t(maxAnimationFrames))
            break;
        // Ticks are brought into range here, but the gfx index is stored as given, unlike in
        // addFrame(), which refuses a negative one.
        animation.frames.push_back({frame.gfx, safeAnimationTicks(frame.ticks)});
    }
    list.push_back(std::move(animation));
    return true;
}

bool deleteAnimation(std::vector<Animation>& list, int index, int32_t& current)
{
    if (!animationAt(list, index))
        return false;
    list.erase(list.begin() + index);
    // The same index now names the following animation. Deleting index 2 of 3 gives 1, the new
    // last one; an emptied list gives 0.
    current = list.empty() ? 0 : std::min<int32_t>(index, int32_t(list.size()) - 1);
    return true;
}

bool renameAnimation(Animation& animation, const std::string& name)
{
    // The limit counts bytes, so a plain cut could split a character.
    const std::string cut = name.substr(0, utf8PrefixLength(name, animationNameLength));
    if (cut == animation.name)
        return false;
    animation.name = cut;
    return true;
}

bool addFrame(Animation& animation, int32_t gfx, int32_t ticks)
{
    if (animation.frames.size() >= size_t(maxAnimationFrames) || gfx < 0)
        return false;
    animation.frames.push_back({gfx, safeAnimationTicks(ticks)});
    return true;
}

bool removeFrame(Animation& animation, int index, int32_t& selected)
{
    if (index < 0 || size_t(index) >= animation.frames.size())
        return false;
    animation.frames.erase(animation.frames.begin() + index);
    const int32_t last = int32_t(animation.frames.size()) - 1;
    // A selection behind the removed frame moves down with its frame: removing 1 with 3 selected
    // gives 2. The upper limit is applied last, so an emptied list gives -1 and not 0.
    selected = std::min(std::max(selected > index ? selected - 1 : selected, 0), last);
    return true;
}

bool moveFrame(Animation& animation, int index, int step, int32_t& selected)
{
    const int other = index + step;
    const int count = int(animation.frames.size());
    // With a step of -1 or 1 only, the swap exchanges neighbours and the other frames keep their
    // places.
    if ((step != -1 && step != 1) || index < 0 || index >= count || other < 0 || other >= count)
        return false;
    std::swap(animation.frames[size_t(index)], animation.frames[size_t(other)]);
    // The selection stays on the same frame, whichever of the two it was.
    if (selected == index)
        selected = other;
    else if (selected == other)
        selected = index;
    return true;
}

bool setFrameTicks(Animation& animation, int index, int ticks)
{
    if (index < 0 || size_t(index) >= animation.frames.size())
        return false;
    // Compared after being made safe, so an out-of-range request that ends at the stored value
    // reports no change.
    const int32_t safe = safeAnimationTicks(ticks);
    if (animation.frames[size_t(index)].ticks == safe)
        return false;
    animation.frames[size_t(index)].ticks = safe;
    return true;
}

bool setAnimationRate(Animation& animation, int rate)
{
    const int32_t safe = safeAnimationRate(rate);
    if (animation.rate == safe)
        return false;
    animation.rate = safe;
    return true;
}

bool setAnimationLoop(Animation& animation, bool loop)
{
    if (animation.loop == loop)
        return false;
    animation.loop = loop;
    return true;
}
