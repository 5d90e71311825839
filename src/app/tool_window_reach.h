// Keeps a tool window reachable in a main window of any size.
#pragma once

// Call before the tool window's Begin: a window taller or wider than the space
// under the main menu bar is cut to it (its contents then scroll), and a
// window whose title bar left that space is moved back into it.
void keepToolWindowReachable(const char* windowName);
