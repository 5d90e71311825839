// The GUI library's legacy keyboard input keeps only whether a key is down
// when a frame begins, so a key that goes down and up among one frame's events
// (a quick tap, or scripted input) never reads as pressed: an Enter that
// confirms a text field is lost. KeyEventPacing lets each key go down at most
// once per frame: the key-up of a key that went down in the same frame, and
// every keyboard event after it, wait for the next frame, in their order.
#pragma once

#include <array>
#include <vector>

#include <SDL2/SDL_events.h>

class KeyEventPacing {
public:
    // The events to hand to the GUI this frame: those held back from the last
    // frame, then `polled`, less the keyboard events that must wait.
    const std::vector<SDL_Event>& frameEvents(const std::vector<SDL_Event>& polled);
    // True when keyboard events wait for the next frame.
    bool holdsEvents() const { return !held.empty(); }

private:
    std::array<bool, SDL_NUM_SCANCODES> wentDown{};
    std::vector<SDL_Event> incoming;
    std::vector<SDL_Event> ready;
    std::vector<SDL_Event> held;
};
