// The animations in the project document: under "animations", one
// [name, rate, loop, frames] per animation, each frame [gfx, ticks].
// Files without the key load with no animations and are written without it
// until an animation is made.

#include <algorithm>
#include <limits>

#include "project/json_in_place.h"
#include "project/project_storage.h"

using nlohmann::json;

namespace {

constexpr const char* animationsKey = "animations";

const json* elementAt(const json& array, size_t index)
{
    return array.is_array() && index < array.size() ? &array[index] : nullptr;
}

int64_t integerAt(const json& array, size_t index, int64_t otherwise)
{
    const json* value = elementAt(array, index);
    if (value && value->is_number_unsigned())
        return int64_t(std::min<uint64_t>(value->get<uint64_t>(), uint64_t(std::numeric_limits<int32_t>::max())));
    if (value && value->is_number_integer())
        return std::clamp<int64_t>(value->get<int64_t>(), std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max());
    return otherwise;
}

Animation animationFrom(const json& source)
{
    Animation animation;
    const json* name = elementAt(source, 0);
    animation.name = name && name->is_string() ? name->get<std::string>() : std::string();
    animation.rate = safeAnimationRate(integerAt(source, 1, 60));
    const json* loop = elementAt(source, 2);
    animation.loop = !(loop && loop->is_boolean()) || loop->get<bool>();
    const json* frames = elementAt(source, 3);
    if (!frames || !frames->is_array())
        return animation;
    animation.frames.reserve(std::min<size_t>(frames->size(), maxAnimationFrames));
    for (const json& frame : *frames) {
        if (animation.frames.size() >= size_t(maxAnimationFrames))
            break;
        // A frame that names no Sprite GFX is kept as "missing" (-1) rather
        // than dropped, so it stays visible in the editor.
        const int64_t gfx = integerAt(frame, 0, -1);
        animation.frames.push_back({int32_t(gfx < 0 ? -1 : gfx), safeAnimationTicks(integerAt(frame, 1, 1))});
    }
    return animation;
}

using json_in_place::arrayOfSize;
using json_in_place::setBool;
using json_in_place::setInt;
using json_in_place::setString;

}  // namespace

namespace storage {

void animationsToMirror(Project& project)
{
    if (!project.jsonMirror || !project.jsonMirror->is_object())
        project.jsonMirror = std::make_unique<json>(json::object());
    if (project.animations.empty() && !project.jsonMirror->contains(animationsKey))
        return;
    auto& list = arrayOfSize((*project.jsonMirror)[animationsKey], project.animations.size());
    for (size_t a = 0; a < project.animations.size(); ++a) {
        const Animation& animation = project.animations[a];
        auto& element = arrayOfSize(list[a], 4);
        setString(element[0], animation.name);
        setInt(element[1], animation.rate);
        setBool(element[2], animation.loop);
        auto& frames = arrayOfSize(element[3], animation.frames.size());
        for (size_t f = 0; f < animation.frames.size(); ++f) {
            auto& frame = arrayOfSize(frames[f], 2);
            setInt(frame[0], animation.frames[f].gfx);
            setInt(frame[1], animation.frames[f].ticks);
        }
    }
}

void mirrorToAnimations(Project& project)
{
    project.animations.clear();
    if (!project.jsonMirror || !project.jsonMirror->is_object())
        return;
    const auto it = project.jsonMirror->find(animationsKey);
    if (it == project.jsonMirror->end() || !it->is_array())
        return;
    project.animations.reserve(std::min<size_t>(it->size(), maxAnimations));
    for (const json& source : *it) {
        if (project.animations.size() >= size_t(maxAnimations))
            break;
        project.animations.push_back(animationFrom(source));
    }
}

}  // namespace storage
