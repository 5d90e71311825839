// Key indices of the GUI's legacy key-down array. The platform backend fills
// it with SDL scancodes; these are the values of SDL_scancode.h, checked
// against SDL in the platform layer.
#pragma once

namespace keys {
inline constexpr int A = 4;
inline constexpr int O = 18;
inline constexpr int S = 22;
inline constexpr int Return = 40;
inline constexpr int Escape = 41;
inline constexpr int Backspace = 42;
inline constexpr int Tab = 43;
inline constexpr int F1 = 58;
inline constexpr int Delete = 76;
inline constexpr int Right = 79;
inline constexpr int Left = 80;
inline constexpr int Down = 81;
inline constexpr int Up = 82;
inline constexpr int Home = 74;
inline constexpr int End = 77;
inline constexpr int PageUp = 75;
inline constexpr int PageDown = 78;
inline constexpr int KeypadEnter = 88;
inline constexpr int LeftCtrl = 224;
inline constexpr int LeftShift = 225;
inline constexpr int LeftAlt = 226;
inline constexpr int RightCtrl = 228;
inline constexpr int Space = 44;
inline constexpr int C = 6;
inline constexpr int V = 25;
inline constexpr int X = 27;
inline constexpr int Y = 28;
inline constexpr int Z = 29;
}  // namespace keys
