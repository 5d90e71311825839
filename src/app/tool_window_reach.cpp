/*
 * Limits the next window to the space under the main menu bar and, if it already exists, corrects
 * its position through window_fit before Begin applies both.
 */
#include "app/tool_window_reach.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/core/window_fit.h"

void keepToolWindowReachable(const char* windowName)
{
    const ImGuiIO& io = ImGui::GetIO();
    const float top = ImGui::GetFrameHeight();  // the main menu bar
    // A 1280 x 720 display with a 20 pixel bar leaves 1280 x 700. Without any space there is
    // nothing to fit into, so the window is left alone.
    const ImVec2 area(io.DisplaySize.x, io.DisplaySize.y - top);
    if (area.x <= 0 || area.y <= 0)
        return;
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), area);
    const ImGuiWindow* window = ImGui::FindWindowByName(windowName);
    if (window == nullptr)
        return;  // its first place is given elsewhere
    using window_fit::Point;
    const Point pos{window->Pos.x, window->Pos.y};
    const Point reachable = window_fit::reachablePosition(
        pos, {window->Size.x, window->Size.y}, {0, top}, {io.DisplaySize.x, io.DisplaySize.y}, window->TitleBarHeight());
    if (!(reachable == pos))
        ImGui::SetNextWindowPos(ImVec2(reachable.x, reachable.y));
}
