/*
 * Checks how polled SDL events are spread over frames: a key released in the frame it went down
 * keeps its release for the next frame. From that point later keyboard and text events wait too,
 * in order, while a mouse press passes at once. Each test calls frameEvents frame by frame on one
 * KeyEventPacing, which carries the waiting events over, and compares a short text form.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/key_event_pacing.h"

namespace {
SDL_Event key(Uint32 type, SDL_Scancode code)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    return event;
}
SDL_Event down(SDL_Scancode code) { return key(SDL_KEYDOWN, code); }
SDL_Event up(SDL_Scancode code) { return key(SDL_KEYUP, code); }
SDL_Event text(char c)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event is zeroed, so the text ends after this one character.
    event.text.text[0] = c;
    return event;
}
SDL_Event mouseDown()
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    return event;
}

// "D5" key 5 down, "U5" up, "Tx" text x, "M" mouse.
std::string describe(const std::vector<SDL_Event>& events)
{
    std::string out;
    for (const SDL_Event& e : events) {
        if (!out.empty())
            out += ' ';
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            out += e.type == SDL_KEYDOWN ? 'D' : 'U';
            out += std::to_string(int(e.key.keysym.scancode));
        } else if (e.type == SDL_TEXTINPUT) {
            out += 'T';
            out += e.text.text[0];
        } else {
            out += 'M';
        }
    }
    return out;
}
}  // namespace

TEST(KeyEventPacing, ATapLastsAtLeastOneFrame)
{
    KeyEventPacing pacing;
    const SDL_Scancode enter = SDL_SCANCODE_RETURN;  // 40
    EXPECT_EQ(describe(pacing.frameEvents({down(enter), up(enter)})), "D40");
    EXPECT_EQ(describe(pacing.frameEvents({})), "U40");
    EXPECT_EQ(describe(pacing.frameEvents({})), "");
}

TEST(KeyEventPacing, LaterKeyboardEventsKeepTheirOrderAndOthersGoAtOnce)
{
    KeyEventPacing pacing;
    const SDL_Scancode a = SDL_SCANCODE_A, b = SDL_SCANCODE_B;  // 4, 5
    // Typing "ab" within one frame, with a mouse press among the keys.
    const std::vector<SDL_Event> polled = {down(a), text('a'), up(a), down(b), mouseDown(), text('b'), up(b)};
    EXPECT_EQ(describe(pacing.frameEvents(polled)), "D4 Ta M");
    // B goes down in this frame, so its release has to wait for one more, and the next frame puts
    // it before the newly polled press.
    EXPECT_EQ(describe(pacing.frameEvents({})), "U4 D5 Tb");
    EXPECT_EQ(describe(pacing.frameEvents({down(a)})), "U5 D4");
    EXPECT_EQ(describe(pacing.frameEvents({up(a)})), "U4");
}

TEST(KeyEventPacing, HeldKeysAndSlowTapsPassUnchanged)
{
    KeyEventPacing pacing;
    const SDL_Scancode s = SDL_SCANCODE_S, ctrl = SDL_SCANCODE_LCTRL;  // 22, 224
    EXPECT_EQ(describe(pacing.frameEvents({down(ctrl), down(s)})), "D224 D22");
    // Both presses were given out in an earlier frame, so neither release is held back.
    EXPECT_EQ(describe(pacing.frameEvents({up(s), up(ctrl)})), "U22 U224");
}
