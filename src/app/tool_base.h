// Common frame of every tool window: title, flags, colour theme, open flag,
// the three message popups and the changed flag.
#pragma once

#include <string>
#include <vector>

#include "project/project.h"

class ToolBase {
public:
    ToolBase() = default;
    virtual ~ToolBase() = default;

    // Slot 0: the palette row (16 colour buttons); returns the clicked index or -1.
    virtual int editPalette(std::vector<PaletteEntry>& entries, bool openEditor);
    virtual void init() {}
    virtual void update();
    virtual void draw();
    // True while the tool's window changes without input (a fade, an
    // animation): the frame loop keeps drawing until it is false again.
    virtual bool animating() const { return false; }

    void pushToolColours() const;
    static void popToolColours();
    void raiseError(const std::string& text);
    void raiseDone(const std::string& text);
    void raiseAttention(const std::string& text);

    std::string title = "No Tool Title";
    int windowFlags = 0;
    float hue = 0.0f;
    bool open = false;
    bool showError = false;
    bool showDone = false;
    bool showAttention = false;
    bool attentionAnswered = false;
    bool attentionAccepted = false;
    std::string errorText;
    std::string doneText;
    std::string attentionText;
    bool changed = false;

protected:
    void colourEditorPopup(const char* popupId, PaletteEntry* word);

    // The frame of a tool window: theme colours, first placement, close box
    // bound to `isOpen`. Returns what ImGui::Begin returns; endToolWindow must
    // follow in every case.
    bool beginToolWindow(const char* name, bool* isOpen);
    bool beginToolWindow() { return beginToolWindow(title.c_str(), &open); }
    static void endToolWindow();

private:
    bool beginMessagePopup(const char* name);
    void captureButton(const char* name) const;
};

void openOrFocus(ToolBase& tool);

// Pushes the three button colours for hue h; pop them with ImGui::PopStyleColor(3).
void pushButtonHue(float h);
