// The "MSX" menu of the main menu bar: the live link with openMSX.
//
//   Connected: openMSX 12345, SCREEN 5, sprite mode 2, 16x16   (the state)
//   Connect to openMSX  >  the running emulators of this user
//   Run on MSX2             the current Sprite GFX in openMSX, connected (the
//                           one an earlier run started, when it still runs)
//   Disconnect
//   Live                    finished edits go into the machine's VRAM
//   Push Sprite GFX         with them the current Sprite GFX's colour lines
//   Push Palette            the current palette, once
//   Capture Sprites         the machine's sprites into the project, one step
//
// Messages (a lost connection, a refused push or capture, the capture's
// note) are shown through the popups of the tool given as `messages`.
#pragma once

#include <string>
#include <vector>

#include "app/tool_base.h"
#include "document/document.h"
#include "editor/editor_state.h"
#include "emulator/live_link.h"

class MsxMenu {
public:
    MsxMenu(Document& document, EditorState& state, ToolBase& messages, openmsx_link::Link& link)
        : link(link), document(document), state(state), messages(messages)
    {
    }

    // Every frame: the link's messages, and while Live is on the finished edits.
    void update();
    // Inside the main menu bar.
    void drawMenu();

    void connectCommand(const std::string& choice);
    void runCommand();
    void disconnectCommand();
    void pushPaletteCommand();
    void captureCommand();

    openmsx_link::Link& link;

private:
    void drawConnectMenu();

    Document& document;
    EditorState& state;
    ToolBase& messages;
    std::vector<openmsx_link::SocketEntry> candidates;
    std::string candidatesWhy;
    std::string statusText;
};
