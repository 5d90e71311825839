// A planned picture import carried out through the document: the editor's
// import window and the command line's import make the same step.
#pragma once

#include <string_view>
#include <vector>

#include "document/document.h"
#include "msx/picture_import.h"

inline constexpr const char* importStepName = "Import Image";

namespace picture_import {

// Adds what `plan` lists to the document's project (the project it was made
// for) as one step called `step`: the new palette, the new patterns in their
// slots, the Sprite GFX, each focused on what it made. Returns the animation
// frames; nothing changes when the plan is not ok.
std::vector<AnimationFrame> applyImport(Document& document, const Plan& plan, std::string_view step = importStepName);

}  // namespace picture_import
