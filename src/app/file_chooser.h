// The program's one file and directory chooser: a modal window on ImGui with
// the operations the main menu and the export window use. Only one chooser
// shows at a time.
#pragma once

#include <string>

#include <imgui.h>

namespace file_chooser {

inline constexpr int flagModal = 512;
inline constexpr int flagConfirmOverwrite = 1;

// Opens the chooser `key`. `filter` is an extension such as ".vedrak", or
// empty for a directory chooser. Returns false, and opens nothing, while
// another chooser is showing.
bool open(const std::string& key, const std::string& title, const std::string& filter, const std::string& startPath,
          int maxSelection, int flags);

// Draws the chooser `key` if it is the one showing. Returns true in the frame
// it finishes, by OK or by cancel.
bool display(const std::string& key, int windowFlags, ImVec2 minSize, ImVec2 maxSize);

bool isOk();
// Chosen directory, a separator and the chosen file name.
std::string filePathName();
// The chosen directory.
std::string currentPath();
// Ends the chooser; another can then be opened.
void close();
bool isShowing();

}  // namespace file_chooser
