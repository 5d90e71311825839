/*
 * Spreads keyboard events over frames so that a key pressed and released within one poll is seen
 * down for a frame. Other events pass at once and may overtake held keyboard events.
 */
#include "platform/key_event_pacing.h"

namespace {
bool isKeyboardEvent(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT
        || event.type == SDL_TEXTEDITING;
}

bool validScancode(SDL_Scancode code) { return code >= 0 && code < SDL_NUM_SCANCODES; }
}  // namespace

// The returned list is reused by the next call. Down, up, down, up of one key comes out as down,
// then up and down, then up, over three calls.
const std::vector<SDL_Event>& KeyEventPacing::frameEvents(const std::vector<SDL_Event>& polled)
{
    // Held events go ahead of the new ones to keep the typing order.
    incoming.swap(held);
    held.clear();
    incoming.insert(incoming.end(), polled.begin(), polled.end());
    ready.clear();
    wentDown.fill(false);
    bool holdKeyboard = false;
    for (const SDL_Event& event : incoming) {
        if (!isKeyboardEvent(event)) {
            ready.push_back(event);
            continue;
        }
        // Meaningful only for key down and key up, so both uses test the type first.
        const SDL_Scancode code = event.key.keysym.scancode;
        if (!holdKeyboard && event.type == SDL_KEYUP && validScancode(code) && wentDown[size_t(code)])
            holdKeyboard = true;
        // Once one release is held, all later keyboard events wait too, text included, so their
        // order stays.
        if (holdKeyboard) {
            held.push_back(event);
            continue;
        }
        if (event.type == SDL_KEYDOWN && validScancode(code))
            wentDown[size_t(code)] = true;
        ready.push_back(event);
    }
    incoming.clear();
    return ready;
}
