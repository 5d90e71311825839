/*
 * Works from the window's state as the last frame left it, and hands the size limit and any
 * correction to the Begin that follows.
 */
#include "app/tool_window_reach.h"

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/core/window_fit.h"

void keepToolWindowReachable(const char* windowName, std::vector<ImGuiID>& placed, bool refit)
{
    const ImGuiIO& io = ImGui::GetIO();
    const float top = ImGui::GetFrameHeight();  // the main menu bar
    const ImVec2 area(io.DisplaySize.x, io.DisplaySize.y - top);
    if (area.x <= 0 || area.y <= 0)
        return;
    // Set before the lookup, so the limit also holds for a window that does not exist yet.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), area);
    const ImGuiWindow* window = ImGui::FindWindowByName(windowName);
    if (window == nullptr)
        return;  // its first place is given elsewhere
    using window_fit::Point;
    const Point pos{window->Pos.x, window->Pos.y};
    const Point size{window->Size.x, window->Size.y};
    const Point areaMin{0, top};
    const Point areaMax{io.DisplaySize.x, io.DisplaySize.y};
    // An auto-resized window has its size after its first frames.
    const bool sized = window->WasActive && window->AutoFitFramesX <= 0 && window->AutoFitFramesY <= 0;
    // The id is stored only once the size is known; until then just the title bar is kept in
    // reach, and the one full placement waits for a later frame.
    const bool firstPlacement = sized && std::find(placed.begin(), placed.end(), window->ID) == placed.end();
    if (firstPlacement)
        placed.push_back(window->ID);
    const Point reachable = firstPlacement || (sized && refit)
        ? window_fit::insidePosition(pos, size, areaMin, areaMax)
        : window_fit::reachablePosition(pos, size, areaMin, areaMax, window->TitleBarHeight());
    if (!(reachable == pos))
        ImGui::SetNextWindowPos(ImVec2(reachable.x, reachable.y));
}
