// Common frame of every tool window: title, flags, colour theme, open flag
// and the three message popups. The base begins and ends the window; a tool
// draws only its content, and only while the window is shown.
#pragma once

#include <string>

class ToolBase {
public:
    ToolBase() = default;
    virtual ~ToolBase() = default;

    virtual void init() {}
    virtual void update() {}
    // The tool's windows, then its modal windows. A frame draws every tool's
    // windows before any tool's modal windows: ImGui 1.86 asserts when a
    // window appears (a tooltip, a window opened again) after a modal window
    // in the modal's first frame.
    virtual void draw();
    // True while the tool's window changes without input (a fade, an
    // animation): the frame loop keeps drawing until it is false again.
    virtual bool animating() const { return false; }
    // While animating(): the seconds until the window's picture changes next,
    // when it changes only at known times (an animation's next frame); 0 when
    // it changes every frame.
    virtual double secondsToChange() const { return 0.0; }
    // While the tool is open, its window; then the tool's side windows.
    virtual void drawWindows();
    // The message popups, the tool's own modal windows, then (while the tool
    // is open) what follows them.
    void drawModals();

    void pushToolColours() const;
    static void popToolColours();
    void raiseError(const std::string& text);
    void raiseDone(const std::string& text);
    void raiseAttention(const std::string& text);
    // Once the question asked while `pending` is answered: clears `pending`
    // and says whether the answer was OK. False while no answer came.
    bool takeAnswer(bool& pending);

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

protected:
    // The window's content, drawn inside Begin/End only while it is shown
    // (not collapsed, not clipped away).
    virtual void drawContent() {}
    // Every frame the tool is open, after its messages (answered questions).
    virtual void afterWindow() {}
    // Windows of the tool's own besides its main one, drawn every frame.
    virtual void drawSideWindows() {}
    // Modal windows of the tool's own (choosers, Import Image), drawn every
    // frame after every tool's windows.
    virtual void drawModalWindows() {}

    // A window in the tool's theme, placed on first use, its close box bound
    // to `isOpen`: `content` runs only while it is shown.
    template <class Content>
    void drawWindow(const char* name, bool* isOpen, Content&& content)
    {
        if (beginToolWindow(name, isOpen))
            content();
        endToolWindow();
    }
    void drawMessages();

private:
    bool beginToolWindow(const char* name, bool* isOpen);
    static void endToolWindow();
    bool beginMessagePopup(const char* name);
    void captureButton(const char* name) const;
};

void openOrFocus(ToolBase& tool);

// Pushes the three button colours for hue h; pop them with ImGui::PopStyleColor(3).
void pushButtonHue(float h);
