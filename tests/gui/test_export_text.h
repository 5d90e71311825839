// The text a tool window draws in one frame, read through the GUI's own text
// log. The log ends with the first top-level window that ends, so only the
// window under test may be open (the sprite editor opens at start: close it).
#pragma once

#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/app.h"

namespace window_text {

inline std::string& captured()
{
    static std::string text;
    return text;
}

// One frame of the App with the log on; returns what the first window that
// ended drew: its title on the first line, then one line per row of widgets
// (a text field's content shows as "{ text }").
inline std::string loggedFrame(App& app)
{
    ImGuiIO& io = ImGui::GetIO();
    const auto previous = io.SetClipboardTextFn;
    io.SetClipboardTextFn = [](void*, const char* text) { captured() = text; };
    captured().clear();
    app.beforeGuiFrame(false);
    ImGui::NewFrame();
    ImGui::LogToClipboard();
    app.drawTools();
    ImGui::Render();
    io.SetClipboardTextFn = previous;
    return captured();
}

}  // namespace window_text
