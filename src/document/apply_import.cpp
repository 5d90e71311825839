/*
 * Carries out an import plan as one undo step: the palette if there is a new one, the patterns,
 * then the Sprite GFX, each through its own Document edit, all joined by a ScopedStep.
 */
#include "document/apply_import.h"

namespace picture_import {

std::vector<AnimationFrame> applyImport(Document& document, const Plan& plan, std::string_view step)
{
    if (!plan.ok)
        return {};
    // A plan without layers has no pattern to focus, so 0 stands in.
    const bool made = !plan.gfx.empty() && !plan.gfx.front().layers.empty();
    const int firstPattern = made ? plan.gfx.front().layers.front().pattern : 0;
    ScopedStep importing(document, step);
    if (plan.newPalette)
        document.editPalettes(step, plan.palette,
                              [&](std::vector<Palette>& list) { addImportedPalette(list, plan); });
    document.editBank(step, firstPattern, [&](std::vector<SpritePattern>& bank) { putImportedPatterns(bank, plan); });
    document.editGfxList(step, plan.firstGfx, [&](std::vector<SpriteGfx>& list) { addImportedGfx(list, plan); });
    return plan.frames;
}

}  // namespace picture_import
