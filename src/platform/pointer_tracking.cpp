/*
 * Folds one window's mouse events into a last known position, ignoring events that carry another
 * window's id.
 */
#include "platform/pointer_tracking.h"

void PointerTracking::see(const SDL_Event& event, Uint32 windowId)
{
    if (event.type == SDL_MOUSEMOTION && event.motion.windowID == windowId) {
        px = float(event.motion.x);
        py = float(event.motion.y);
        inside = true;
    } else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
               && event.button.windowID == windowId) {
        px = float(event.button.x);
        py = float(event.button.y);
        inside = true;
    } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == windowId
               && event.window.event == SDL_WINDOWEVENT_LEAVE) {
        // The coordinates keep their old values; the next motion or button event overwrites them
        // before it sets the flag again.
        inside = false;
    }
}
