// Keeps a tool window reachable in a main window of any size.
#pragma once

#include <vector>

#include <imgui.h>

// Call before the tool window's Begin: a window taller or wider than the space
// under the main menu bar is cut to it (its contents then scroll), and a
// window whose title bar left that space is moved back into it. Once its size
// is known, the first time (its id is not in `placed` yet) and while `refit`
// (the frames after a change of the interface scale), the window is moved
// wholly into that space.
void keepToolWindowReachable(const char* windowName, std::vector<ImGuiID>& placed, bool refit = false);
