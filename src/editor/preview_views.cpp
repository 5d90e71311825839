/*
 * Indexes the offsets by gfx number; gaps left when the list grows stay empty and find gives null
 * for them.
 */
#include "editor/preview_views.h"

#include "project/project.h"

const PreviewOffsets* PreviewViews::find(int gfx) const
{
    if (gfx < 0 || size_t(gfx) >= byGfx.size() || !byGfx[size_t(gfx)])
        return nullptr;
    // The pointer holds only until the list grows, loses an entry or is cleared.
    return &*byGfx[size_t(gfx)];
}

void PreviewViews::keep(int gfx, PreviewOffsets offsets)
{
    if (gfx < 0 || gfx >= maxSpriteGfx)
        return;
    if (size_t(gfx) >= byGfx.size())
        byGfx.resize(size_t(gfx) + 1);
    byGfx[size_t(gfx)] = offsets;
}

void PreviewViews::erase(int gfx)
{
    if (gfx >= 0 && size_t(gfx) < byGfx.size())
        byGfx.erase(byGfx.begin() + gfx);
}
