// Edits of the animation list and of one animation's frames, with the limits
// the editors keep (100 animations, 255 frames each, ticks 1-255, rates 50
// and 60). Each returns whether it changed the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/animation.h"

inline constexpr int animationNameLength = 20;

Animation* animationAt(std::vector<Animation>& list, int index);
const Animation* animationAt(const std::vector<Animation>& list, int index);

// Appends "Animation <new count>", 60 Hz, looping, without frames; refused at 100.
bool addAnimation(std::vector<Animation>& list);
// Appends an animation named `name` (cut to the field's length), 60 Hz,
// looping, with `frames` (the first 255, ticks made safe); refused at 100
// animations or without frames.
bool addAnimationOf(std::vector<Animation>& list, const std::string& name, const std::vector<AnimationFrame>& frames);
// Removes animation `index`; `current` then names the one after it, or the new last one.
bool deleteAnimation(std::vector<Animation>& list, int index, int32_t& current);
// Stores the name cut to the field's length on a UTF-8 character boundary.
bool renameAnimation(Animation& animation, const std::string& name);

// Appends a frame of `gfx` shown for `ticks`; refused at 255 frames.
bool addFrame(Animation& animation, int32_t gfx, int32_t ticks = 4);
// Removes frame `index`; `selected` stays inside the shorter list (-1 when empty).
bool removeFrame(Animation& animation, int index, int32_t& selected);
// Swaps frame `index` with its neighbour (step -1 left, +1 right); `selected` follows it.
bool moveFrame(Animation& animation, int index, int step, int32_t& selected);
bool setFrameTicks(Animation& animation, int index, int ticks);
bool setAnimationRate(Animation& animation, int rate);
bool setAnimationLoop(Animation& animation, bool loop);
