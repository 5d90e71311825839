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
// empty for a directory chooser. With flagConfirmOverwrite it is a save
// chooser: OK on an existing file asks before replacing it, and a typed name
// without an extension gets the filter's. Returns false, and opens nothing,
// while another chooser is showing.
bool open(const std::string& key, const std::string& title, const std::string& filter, const std::string& startPath,
          int maxSelection, int flags);

// Puts `name` in the file-name field of the chooser showing (a save
// chooser's proposed name).
void proposeName(const std::string& name);

// Draws the chooser `key` if it is the one showing. Returns true in the frame
// it finishes, by OK or by cancel.
bool display(const std::string& key, int windowFlags, ImVec2 minSize, ImVec2 maxSize);

bool isOk();
// After OK: the chosen directory, "/" and the chosen file name (for a
// directory chooser, the chosen directory). Absolute.
std::string filePathName();
// After OK: the chosen directory; while showing: the directory shown.
std::string currentPath();
// Ends the chooser; another can then be opened.
void close();
// Finishes the chooser showing as its Cancel button does.
void cancel();
bool isShowing();

}  // namespace file_chooser
