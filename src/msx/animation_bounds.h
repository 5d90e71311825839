// The part of sprite space an animation's frames cover, so that its
// thumbnails can all show that square at one scale and the motion between
// frames stays visible.
#pragma once

#include <vector>

#include "project/animation.h"
#include "project/project.h"

struct SpriteSpaceSquare {
    int left = 0;
    int top = 0;
    int side = 0;  // 0: nothing to show
};

// The smallest square, inside sprite space, holding every visible layer of
// every frame whose Sprite GFX exists (the square is centred on the covered
// rectangle and moved back inside sprite space where it would leave it).
SpriteSpaceSquare animationSquare(const Animation& animation, const std::vector<SpriteGfx>& gfx);
