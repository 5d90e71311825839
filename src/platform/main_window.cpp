/*
 * Carries values between SDL and window_fit, which decides the placement: createMainWindow gives
 * it the first display's usable area and turns its answer into SDL flags and bounds.
 */
#include "platform/main_window.h"

window_fit::Rect usableArea(int display)
{
    SDL_Rect bounds{};
    // The whole display stands in when the usable part is unknown; only if both calls fail is the
    // rectangle empty.
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 && SDL_GetDisplayBounds(display, &bounds) != 0)
        return {};
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

float primaryDisplayDpi()
{
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) != 0)
        return 0;
    // Some displays report no horizontal value; the diagonal one is used then.
    return horizontal > 0 ? horizontal : diagonal;
}

SDL_Window* createMainWindow(const window_fit::Placement* remembered, float scale)
{
    const window_fit::Placement placement =
        window_fit::initialPlacement(usableArea(0), remembered, scale);
    const window_fit::Rect& r = placement.rect;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (placement.maximised)
        flags |= SDL_WINDOW_MAXIMIZED;
    return SDL_CreateWindow("Korvane", r.x, r.y, r.w, r.h, flags);
}

window_fit::Placement windowPlacement(SDL_Window* window)
{
    window_fit::Placement placement;
    placement.maximised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_GetWindowPosition(window, &placement.rect.x, &placement.rect.y);
    SDL_GetWindowSize(window, &placement.rect.w, &placement.rect.h);
    return placement;
}
