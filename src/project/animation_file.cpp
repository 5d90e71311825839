// The animations in the project document: under "animations", one
// [name, rate, loop, frames] per animation, each frame [gfx, ticks].
// Files without the key load with no animations and are written without it
// until an animation is made.

#include <algorithm>
#include <limits>

#include "project/json_in_place.h"
#include "project/mirror_values.h"
#include "project/project_storage.h"

using nlohmann::json;

namespace {

constexpr const char* animationsKey = "animations";

using mirror_values::shown;
using mirror_values::wholeNumber;

// Null stands for "not there", both for a short array and for a value that is no array; the
// readers below then keep the default of that item without a note.
const json* elementAt(const json& array, size_t index)
{
    return array.is_array() && index < array.size() ? &array[index] : nullptr;
}

// Notes of what reading an animation changed; none without `changes`.
class Reading {
public:
    Reading(storage::Changes* changes, size_t index) : changes(changes), index(index) {}

    // Indices count from 0, the notes from 1: index 0 reads "animation 1".
    std::string place() const { return "animation " + std::to_string(index + 1); }
    void note(const std::string& found, const char* done) const
    {
        if (changes)
            changes->add(found, done);
    }
    // Lets callers pass an empty place to list() when nobody collects notes, since the argument
    // would otherwise be built for every good frame as well.
    bool noting() const { return changes != nullptr; }

    // Whether `value` is a list of at most `most` elements: another value is
    // noted with `noList`, a longer list with its count.
    // A list that is part of an element (`part`) is named by its noun.
    bool list(const json& value, size_t most, const std::string& where, const char* noun, const char* noList,
              bool part = false) const
    {
        if (!value.is_array()) {
            if (changes)
                changes->add(where + (part ? "'s " + std::string(noun) + " are " : std::string(" is ")) + shown(value)
                                 + ", not a list",
                             noList);
            return false;
        }
        // A longer list is noted but still accepted. The dropping the note speaks of happens in
        // the callers, which read no element past `most`: a frame [3, 8, 1] is noted as having 3
        // items and read as [3, 8].
        if (changes && value.size() > most)
            changes->add(where + " has " + std::to_string(value.size()) + " " + noun + "; at most "
                             + std::to_string(most),
                         ("the " + std::to_string(value.size() - most) + " after them dropped").c_str());
        return true;
    }

private:
    storage::Changes* changes;
    size_t index;
};

AnimationFrame frameFrom(const json& frame, const Reading& reading, size_t f)
{
    // Not the struct's own defaults of 0 and 4: a frame that can't be read must not show the first
    // Sprite GFX. An empty list [] also ends as -1 and 1, without a note.
    AnimationFrame made{-1, 1};
    const auto where = [&] { return reading.place() + ", frame " + std::to_string(f + 1); };
    if (!reading.list(frame, 2, reading.noting() ? where() : std::string(), "items (Sprite GFX, ticks)",
                      "read as 1 tick of no Sprite GFX"))
        return made;
    // A frame that names no Sprite GFX is kept as "missing" (-1) rather
    // than dropped, so it stays visible in the editor.
    if (const json* gfx = elementAt(frame, 0)) {
        const std::optional<int64_t> number = wholeNumber(*gfx);
        const int64_t limit = std::numeric_limits<int32_t>::max();
        // The range is checked in 64 bits before the cast to int32_t. An index beyond the
        // project's Sprite GFX passes here, as a frame may name one the project lacks;
        // frameIsShown() filters it when the frames are used.
        if (number && *number >= -1 && *number <= limit)
            made.gfx = int32_t(*number);
        else
            reading.note(where() + "'s Sprite GFX is " + shown(*gfx) + ", not a number from -1 (none)",
                         "made -1 (none)");
    }
    if (const json* ticks = elementAt(frame, 1)) {
        const std::optional<int64_t> number = wholeNumber(*ticks);
        // A value that is no whole number counts as 1 tick, a number is clamped: 300 becomes 255.
        // Comparing the result with what was read finds both cases, so a value already in range
        // gives no note.
        made.ticks = safeAnimationTicks(number.value_or(1));
        if (!number || *number != made.ticks)
            reading.note(where() + "'s ticks are " + shown(*ticks) + ", not " + std::to_string(minAnimationTicks)
                             + " to " + std::to_string(maxAnimationTicks),
                         ("made " + std::to_string(made.ticks)).c_str());
    }
    return made;
}

Animation animationFrom(const json& source, const Reading& reading)
{
    // The struct's defaults fill whatever the list leaves out: ["Walk"] gives a looping animation
    // at 60 Hz with no frames.
    Animation animation;
    if (!reading.list(source, 4, reading.noting() ? reading.place() : std::string(),
                      "items (name, rate, loop, frames)", "read as an unnamed animation without frames"))
        return animation;
    if (const json* name = elementAt(source, 0)) {
        if (name->is_string())
            animation.name = name->get<std::string>();
        else
            reading.note(reading.place() + "'s name is " + shown(*name) + ", not text", "read as no name");
    }
    if (const json* rate = elementAt(source, 1)) {
        const std::optional<int64_t> number = wholeNumber(*rate);
        animation.rate = safeAnimationRate(number.value_or(60));
        // The note can name 60 outright, because 50 is the one other rate safeAnimationRate()
        // returns and it returns that only for 50, where nothing changed.
        if (!number || *number != animation.rate)
            reading.note(reading.place() + "'s rate is " + shown(*rate) + ", not 50 or 60", "made 60");
    }
    if (const json* loop = elementAt(source, 2)) {
        if (loop->is_boolean())
            animation.loop = loop->get<bool>();
        else
            reading.note(reading.place() + "'s loop is " + shown(*loop) + ", not true or false", "made true");
    }
    // Missing frames are accepted silently; frames that are no list are noted. Either way the
    // name, rate and loop read so far are kept.
    const json* frames = elementAt(source, 3);
    if (!frames || !reading.list(*frames, size_t(maxAnimationFrames), reading.noting() ? reading.place() : std::string(),
                                 "frames", "read as no frames", true))
        return animation;
    // The same limit that list() was given, so the frames read are exactly those its note does not
    // call dropped.
    const size_t count = std::min<size_t>(frames->size(), maxAnimationFrames);
    animation.frames.reserve(count);
    for (size_t f = 0; f < count; ++f)
        animation.frames.push_back(frameFrom((*frames)[f], reading, f));
    return animation;
}

using json_in_place::arrayOfSize;
using json_in_place::setBool;
using json_in_place::setInt;
using json_in_place::setString;

}  // namespace

namespace storage {

// The counterpart of mirrorToAnimations(): the order of the four items here and of the two in a
// frame must match the indices animationFrom() and frameFrom() read.
void animationsToMirror(Project& project)
{
    // The key lookup below needs an object. A mirror of another kind is replaced whole, while an
    // object keeps its other keys.
    if (!project.jsonMirror || !project.jsonMirror->is_object())
        project.jsonMirror = std::make_unique<json>(json::object());
    // An empty list is skipped only while the key is absent. If the key exists, it has to be
    // written over, or animations deleted since the load would come back from the mirror.
    if (project.animations.empty() && !project.jsonMirror->contains(animationsKey))
        return;
    // The index operator adds the key when it is missing. Each array is given its size before
    // references to its elements are taken, because a JSON array is a vector and growing it would
    // invalidate them.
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

// Replaces the project's list with what the mirror holds. `changes` affects only the notes: with
// null the same animations result.
void mirrorToAnimations(Project& project, Changes* changes)
{
    // Cleared before any early return, so a mirror without animations leaves none from an earlier
    // project state.
    project.animations.clear();
    if (!project.jsonMirror || !project.jsonMirror->is_object())
        return;
    const auto it = project.jsonMirror->find(animationsKey);
    if (it == project.jsonMirror->end() || !it->is_array())
        return;
    if (changes && it->size() > size_t(maxAnimations))
        changes->add("the project holds " + std::to_string(it->size()) + " animations, more than the "
                         + std::to_string(maxAnimations) + " Korvane keeps",
                     "animations " + std::to_string(maxAnimations + 1) + " to " + std::to_string(it->size())
                         + " dropped");
    // Animations past the limit are never parsed, so they give no notes of their own beyond the
    // single one above.
    const size_t count = std::min<size_t>(it->size(), maxAnimations);
    project.animations.reserve(count);
    for (size_t a = 0; a < count; ++a)
        project.animations.push_back(animationFrom((*it)[a], Reading(changes, a)));
}

}  // namespace storage
