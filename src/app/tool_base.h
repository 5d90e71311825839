// Common frame of every tool window: title, flags, colour theme, first
// placement, open flag and the three message popups, kept here and read
// through accessors. The base begins and ends the window; a tool draws only
// its content, and only while the window is shown. A modal window (a chooser,
// Import Image) is a ModalWindow: its base begins and ends the popup.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>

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
    // "Error" with a second button, `label`, that runs `action` once the
    // message is closed ("Load and repair").
    void raiseError(const std::string& text, const std::string& label, std::function<void()> action);
    void raiseDone(const std::string& text);
    void raiseAttention(const std::string& text);
    // "Attention !" with Save, Don't Save and Cancel: Don't Save is an OK.
    void raiseSaveQuestion(const std::string& text);
    // Once the question asked while `pending` is answered: clears `pending`
    // and says whether the answer was OK. False while no answer came.
    bool takeAnswer(bool& pending);
    // Takes the messages shown away unanswered (a test, a probe that has seen them).
    void dismissMessages()
    {
        error.shown = done.shown = attention.shown = false;
        errorAction = nullptr;
    }

    // The window's look, as the tool set it (in init).
    const std::string& title() const { return windowTitle; }
    int windowFlags() const { return flags; }
    float hue() const { return windowHue; }
    bool isOpen() const { return windowOpen; }
    void setOpen(bool open) { windowOpen = open; }

    // The messages raised and not yet answered, and the last answer to "Attention !".
    bool errorShown() const { return error.shown; }
    bool doneShown() const { return done.shown; }
    bool attentionShown() const { return attention.shown; }
    const std::string& errorText() const { return error.text; }
    // The second button of the "Error" shown, or empty.
    const std::string& errorActionLabel() const { return errorActionText; }
    const std::string& doneText() const { return done.text; }
    const std::string& attentionText() const { return attention.text; }
    bool attentionAnswered() const { return answered; }
    bool attentionAccepted() const { return accepted; }
    bool attentionOffersSave() const { return offersSave; }
    bool attentionSaveChosen() const { return saveChosen; }

protected:
    void setTitle(std::string text) { windowTitle = std::move(text); }
    void setWindowFlags(int windowFlags) { flags = windowFlags; }
    void setHue(float h) { windowHue = h; }
    // Where the window first shows (in the first layout, side by side under
    // the main menu bar) while no settings file has placed it yet.
    void setFirstPosition(ImVec2 position) { firstPosition = position; }
    // Takes the answer to "Attention !" without asking for another.
    void forgetAnswer() { answered = false; }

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

    // A window in the tool's theme, placed at `first` on first use, its close
    // box bound to `isOpen`: `content` runs only while it is shown.
    template <class Content>
    void drawWindow(const char* name, bool* isOpen, std::optional<ImVec2> first, Content&& content)
    {
        if (beginToolWindow(name, isOpen, first))
            content();
        endToolWindow();
    }
    void drawMessages();

private:
    struct Message {
        bool shown = false;
        std::string text;
    };

    bool beginToolWindow(const char* name, bool* isOpen, std::optional<ImVec2> first);
    static void endToolWindow();
    bool refitAfterScaleChange();
    bool beginMessagePopup(const char* name);
    void captureButton(const char* name) const;
    void drawAttention();
    void answerAttention(bool accept, bool save);

    std::string windowTitle = "No Tool Title";
    int flags = 0;
    float windowHue = 0.0f;
    std::optional<ImVec2> firstPosition;
    bool windowOpen = false;
    Message error, done, attention;
    std::string errorActionText;
    std::function<void()> errorAction;
    std::vector<ImGuiID> placedWindows;  // the windows moved wholly on screen once
    int fittedPercent = 0;   // the interface scale the windows were last fitted at
    int refitUntilFrame = -1;
    bool answered = false;
    bool accepted = false;
    bool offersSave = false;
    bool saveChosen = false;
};

// The key that answers the message or question drawn now: Enter takes its
// default button, Escape cancels it (or closes a message). Only the window
// that has the keyboard answers, once per press.
enum class DialogKey { None, Enter, Escape };
DialogKey dialogKeyPressed();

// A modal window of its own: a chooser, Import Image. The base opens the
// popup while the window wants to show, places it, and begins and ends it
// (BeginPopupModal, EndPopup) around the content; the window draws only its
// content, and only while it is shown.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    ModalWindow() = default;
    ModalWindow(const ModalWindow&) = delete;
    ModalWindow& operator=(const ModalWindow&) = delete;

    // Every frame: returns whether the content was drawn.
    bool drawModal();

protected:
    // Whether the window is to show now.
    virtual bool wantsToShow() const = 0;
    // The popup's name: its title, and "##" or "###" and what keeps it apart.
    virtual const char* popupName() const = 0;
    // A window that waits, unopened, while another modal holds the level
    // (a message, which comes back once answered), rather than replacing it.
    virtual bool waitsForOtherModals() const { return false; }
    // Places and sizes the popup before it begins (centred once by default).
    virtual void placeNext();
    virtual int windowFlags() const { return ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings; }
    // A close box in the title bar; closeBoxPressed runs when it is pressed.
    virtual bool hasCloseBox() const { return false; }
    virtual void closeBoxPressed() {}
    // Around the popup's begin only (a colour for its background).
    virtual void pushStyle() {}
    virtual void popStyle() {}
    // The popup was opened in this frame.
    virtual void opened(ImGuiID /*id*/) {}
    virtual void drawContent() = 0;
    // From the content: closes the popup at the end of the frame.
    static void closeModal();
};

void openOrFocus(ToolBase& tool);

// Pushes the three button colours for hue h; pop them with ImGui::PopStyleColor(3).
void pushButtonHue(float h);
