/*
 * Runs the program's one chooser as an ImGui modal, splitting the work between a model that
 * decides what a name, path or click means and a State that holds what the widgets need between
 * frames. A caller opens it with a key, then calls display() every frame with that key; this draws
 * the header, list and footer, which pass input to the model. Once the model is finished,
 * display() returns true, and the caller reads the result and then calls close(). The drawn texts
 * are cached and rebuilt when the model's generation number changes.
 */
#include "app/file_chooser.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/core/chooser_model.h"
#include "app/core/ui_scale.h"
#include "app/tool_base.h"
#include "app/ui_probe.h"

// open() hands its flags to the model unconverted, so both sets of constants must have the same
// values.
static_assert(file_chooser::flagModal == chooser::flagModal);
static_assert(file_chooser::flagConfirmOverwrite == chooser::flagConfirmOverwrite);

namespace file_chooser {
namespace {

constexpr const char* overwritePopup = "Overwrite file ?";
const ImVec4 noticeColour(1, 0.3f, 0.3f, 1);

// The window's background, drawn fully opaque: the default popup background
// lets the windows behind show through the list.
void pushOpaqueBackground()
{
    ImVec4 background = ImGui::GetStyleColorVec4(ImGuiCol_PopupBg);
    background.w = 1.0f;
    // One colour is pushed, so each popStyle() that pairs with this pops exactly one.
    ImGui::PushStyleColor(ImGuiCol_PopupBg, background);
}

struct State {
    chooser::Model model;
    std::string name;            // the file-name field
    std::string pathField;       // the folder field: the shown folder, or what is typed there
    // An index into the model's entries, -1 for none. It means nothing once the listing changes,
    // so folder changes and the hidden-files switch reset it.
    int selected = -1;           // highlighted row
    ImGuiID popupId = 0;         // the modal, once opened
    bool focusName = false;      // give the file-name field the keyboard on the next frame
    // Set when the model wants the overwrite question answered, cleared by the answer. While it is
    // set, Escape does not cancel the chooser itself.
    bool askOverwrite = false;
    // Texts drawn every frame, made when the listing changes.
    std::string popup;
    std::string folderText;
    bool atRoot = false;
    std::vector<std::string> labels;
    // Marks the texts as stale: refreshTexts() rebuilds them as long as the model's generation is
    // a different number.
    unsigned labelsGeneration = ~0u;
};

// The chooser's modal window; ModalWindow begins and ends its popup.
class ChooserWindow : public ModalWindow {
public:
    State s;
    int flags = 0;
    ImVec2 minSize, maxSize;

protected:
    bool wantsToShow() const override { return true; }
    const char* popupName() const override { return s.popup.c_str(); }
    // Another modal (a message of some tool) may hold this level; the
    // chooser comes back once it is answered.
    bool waitsForOtherModals() const override { return true; }
    // close() looks for this ID in ImGui's stack of open popups.
    void opened(ImGuiID id) override { s.popupId = id; }
    void placeNext() override;
    int windowFlags() const override { return flags; }
    bool hasCloseBox() const override { return true; }
    void closeBoxPressed() override { s.model.cancel(); }
    void pushStyle() override { pushOpaqueBackground(); }
    void popStyle() override { ImGui::PopStyleColor(); }
    void drawContent() override;
};

ChooserWindow& window()
{
    static ChooserWindow w;
    return w;
}

State& state() { return window().s; }

// Rebuilds the cached texts only when the generation has moved on. This also overwrites the folder
// field, so a half-typed path survives from frame to frame until the listing changes. Afterwards
// labels[i] belongs to entries()[i].
void refreshTexts(State& s)
{
    if (s.labelsGeneration == s.model.generation())
        return;
    s.labelsGeneration = s.model.generation();
    s.folderText = chooser::pathText(s.model.directory());
    s.pathField = s.folderText;
    // A root is its own parent: "/" gives "/" again, while "/a/b" gives "/a". The Up button is
    // greyed out on this.
    s.atRoot = s.model.directory() == s.model.directory().parent_path();
    s.labels.clear();
    for (const chooser::Entry& entry : s.model.entries())
        s.labels.push_back(entry.isDirectory ? entry.name + "/" : entry.name);
}

std::string probeKey(const chooser::Model& model, const char* label) { return model.title() + "/" + label; }

void capture(const chooser::Model& model, const char* label)
{
    // Checked first so that no key string is built on frames without probing.
    if (ui_probe::enabled())
        ui_probe::capture(probeKey(model, label).c_str());
}

void afterFolderChange(State& s)
{
    s.selected = -1;
    s.name.clear();
    s.focusName = true;
}

void confirm(State& s)
{
    switch (s.model.confirm(s.name)) {
    case chooser::Model::Confirm::EnteredFolder:
        afterFolderChange(s);
        break;
    case chooser::Model::Confirm::AskOverwrite:
        s.askOverwrite = true;
        break;
    // Nothing to do for Finished: ChooserWindow::drawContent() looks at the model after drawing
    // and closes the popup. The two refusals leave the typed name in its field.
    case chooser::Model::Confirm::Finished:
    case chooser::Model::Confirm::Refused:
    case chooser::Model::Confirm::NoSuchFolder:
        break;
    }
}

// Sends the folder field to the model, which returns any file-name part in chosenName. That part
// goes to the file-name field in every case but an entered folder, where the name is cleared
// instead.
void goToTypedPath(State& s)
{
    std::string chosenName;
    const chooser::Model::Confirm result = s.model.goToPath(s.pathField, chosenName);
    switch (result) {
    case chooser::Model::Confirm::EnteredFolder:
        afterFolderChange(s);
        break;
    case chooser::Model::Confirm::AskOverwrite:
        s.name = chosenName;
        s.askOverwrite = true;
        break;
    case chooser::Model::Confirm::Finished:
        s.name = chosenName;
        break;
    case chooser::Model::Confirm::Refused:
    case chooser::Model::Confirm::NoSuchFolder:
        s.name = chosenName;
        break;
    }
}

void drawHeader(State& s)
{
    chooser::Model& model = s.model;
    ImGui::BeginDisabled(s.atRoot);
    if (ImGui::Button("Up")) {
        model.goUp();
        afterFolderChange(s);
    }
    ImGui::EndDisabled();
    capture(model, "Up");
    ImGui::SameLine();
    const char* hiddenLabel = "Show hidden";
    const ImGuiStyle& style = ImGui::GetStyle();
    const float checkboxWidth =
        ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + ImGui::CalcTextSize(hiddenLabel).x + style.ItemSpacing.x;
    // A negative width makes the field end that far from the right edge, leaving room for the
    // checkbox. With a box of 20, inner spacing 4, label 80 and item spacing 8, the field stops
    // 112 pixels short.
    ImGui::SetNextItemWidth(-checkboxWidth);
    // A folder, or a file's whole path, typed here and confirmed with Enter.
    if (ImGui::InputText("##Path", &s.pathField, ImGuiInputTextFlags_EnterReturnsTrue))
        goToTypedPath(s);
    capture(model, "Path");
    ImGui::SameLine();
    bool showHidden = model.showHidden();
    if (ImGui::Checkbox(hiddenLabel, &showHidden)) {
        model.setShowHidden(showHidden);
        // The same index may now stand for another entry. The typed name is kept.
        s.selected = -1;
    }
    capture(model, hiddenLabel);
    if (!model.notice().empty())
        ImGui::TextColored(noticeColour, "%s", model.notice().c_str());
}

void drawEntries(State& s, float footerHeight)
{
    chooser::Model& model = s.model;
    refreshTexts(s);  // the Up button may have changed the folder
    ImGui::BeginChild("##entries", ImVec2(0, -footerHeight), true);
    if (model.listFailed())
        ImGui::TextColored(noticeColour, "This folder can't be read.");
    const std::vector<chooser::Entry>& entries = model.entries();
    // A click is only noted inside the loop and acted on after EndChild(), because entering a
    // folder changes the list the loop is reading.
    int enter = -1;
    bool chooseNow = false;
    ImGuiListClipper clipper;
    clipper.Begin(int(entries.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const chooser::Entry& entry = entries[size_t(i)];
            if (!model.selectable(entry)) {
                // A folder chooser shows the files an export will meet, greyed out.
                ImGui::TextDisabled("%s", s.labels[size_t(i)].c_str());
                if (ui_probe::enabled())
                    ui_probe::capture(probeKey(model, "file").c_str(), i);
                continue;
            }
            // Every row uses the label "##entry", so the index is what keeps their ImGui IDs
            // apart.
            ImGui::PushID(i);
            if (entry.isDirectory)
                ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.85f, 0.4f, 1.0f));
            // The name is drawn as plain text over a selectable without a label:
            // as a label, whatever follows "##" in it would not be shown.
            const ImVec2 rowStart = ImGui::GetCursorPos();
            const bool clicked = ImGui::Selectable("##entry", s.selected == i, ImGuiSelectableFlags_AllowDoubleClick);
            if (ui_probe::enabled())
                ui_probe::capture(probeKey(model, "entry").c_str(), i);
            ImGui::SameLine();
            ImGui::SetCursorPos(rowStart);
            ImGui::TextUnformatted(s.labels[size_t(i)].c_str());
            // One click enters a folder; on a file it selects the row and fills in the name, and a
            // double click also confirms.
            if (clicked) {
                if (entry.isDirectory) {
                    enter = i;
                } else {
                    s.selected = i;
                    s.name = entry.name;
                    chooseNow = ImGui::IsMouseDoubleClicked(0);
                }
            }
            if (entry.isDirectory)
                ImGui::PopStyleColor();
            ImGui::PopID();
        }
    }
    ImGui::EndChild();
    if (enter >= 0) {
        // Copied, since the entry belongs to the listing that enterFolder() replaces.
        const std::string folder = entries[size_t(enter)].name;
        model.enterFolder(folder);
        afterFolderChange(s);
    } else if (chooseNow) {
        confirm(s);
    }
}

// The question before a save replaces a file: a modal over the chooser's.
class OverwriteQuestion : public ModalWindow {
public:
    explicit OverwriteQuestion(State& s) : s(s) {}

protected:
    // Asked, and shown until answered.
    bool wantsToShow() const override { return s.askOverwrite || ImGui::IsPopupOpen(overwritePopup); }
    const char* popupName() const override { return overwritePopup; }
    void placeNext() override {}  // where ImGui puts a popup
    int windowFlags() const override { return ImGuiWindowFlags_AlwaysAutoResize; }
    void pushStyle() override { pushOpaqueBackground(); }
    void popStyle() override { ImGui::PopStyleColor(); }
    void drawContent() override;

private:
    State& s;
};

void drawOverwriteQuestion(State& s)
{
    // A new object each frame is enough: whatever must last is in State or in ImGui's popup stack.
    OverwriteQuestion question(s);
    question.drawModal();
}

void OverwriteQuestion::drawContent()
{
    const std::string question =
        "The file\n" + chooser::pathText(s.model.overwriteTarget()) + "\nalready exists. Replace it?";
    ImGui::TextUnformatted(question.c_str());
    bool replace = ImGui::Button("Replace");
    ui_probe::capture("Overwrite file ?/Replace");
    ImGui::SameLine();
    bool keep = ImGui::Button("Cancel");
    ui_probe::capture("Overwrite file ?/Cancel");
    const DialogKey key = dialogKeyPressed();
    replace = replace || key == DialogKey::Enter;
    keep = keep || key == DialogKey::Escape;
    // If both answers arrive in one frame, Replace wins. After Cancel the file-name field gets the
    // keyboard back so that another name can be typed.
    if (replace || keep) {
        if (replace)
            s.model.acceptOverwrite();
        else
            s.model.rejectOverwrite();
        s.askOverwrite = false;
        s.focusName = !replace;
        closeModal();
    }
}

void drawContent(State& s)
{
    chooser::Model& model = s.model;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float row = ImGui::GetFrameHeightWithSpacing();
    drawHeader(s);
    // Keeps two rows and one spacing free below the list, for the name or folder line and the
    // buttons: rows of 24 and spacing 4 reserve 52 pixels.
    drawEntries(s, row * 2 + style.ItemSpacing.y);

    if (model.directoryMode()) {
        // A click in the list may just have changed the folder; without this the line would show
        // the old one for a frame.
        refreshTexts(s);
        ImGui::TextUnformatted("Folder:");
        ImGui::SameLine();
        ImGui::TextUnformatted(s.folderText.c_str());
    } else {
        // The focus request applies to the next widget, so it must stand directly before the
        // field, and it is made once rather than on every frame.
        if (s.focusName) {
            ImGui::SetKeyboardFocusHere();
            s.focusName = false;
        }
        ImGui::SetNextItemWidth(-80.0f);
        const bool enter = ImGui::InputText("File name", &s.name, ImGuiInputTextFlags_EnterReturnsTrue);
        capture(model, "File name");
        if (enter) {
            // Enter ends editing of the field, so the keyboard is given back to it unless the
            // chooser is done.
            confirm(s);
            if (!model.finished())
                s.focusName = true;
        }
    }

    const bool canConfirm = model.directoryMode() || !s.name.empty();
    ImGui::BeginDisabled(!canConfirm);
    if (ImGui::Button("OK", ImVec2(ui_scale::px(100), 0)))
        confirm(s);
    ImGui::EndDisabled();
    capture(model, "OK");
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(ui_scale::px(100), 0)))
        model.cancel();
    capture(model, "Cancel");

    // Must come before the overwrite question is drawn. That question clears askOverwrite when
    // Escape answers it, so a later check would see the same key press and cancel the whole
    // chooser too.
    if (!s.askOverwrite && !model.finished() && ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)
        && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        model.cancel();

    drawOverwriteQuestion(s);
}

}  // namespace

bool open(const std::string& key, const std::string& title, const std::string& filter, const std::string& startPath,
          int /*maxSelection: always one*/, int flags)
{
    State& s = state();
    // When the model refuses, nothing below runs, so the chooser already showing keeps its name,
    // selection and popup.
    if (!s.model.open(key, title, filter, startPath, flags))
        return false;
    s.name.clear();
    s.selected = -1;
    s.popupId = 0;
    s.focusName = true;
    s.askOverwrite = false;
    // ImGui shows the part before "###" and takes the ID from the rest, so the popup's identity
    // depends on the key and not on the title.
    s.popup = title + "###" + key;
    s.labelsGeneration = ~0u;
    return true;
}

// Call it after open(), which clears the name; with no chooser showing it does nothing.
void proposeName(const std::string& name)
{
    State& s = state();
    if (s.model.showing())
        s.name = name;
}

bool display(const std::string& key, int windowFlags, ImVec2 minSize, ImVec2 maxSize)
{
    State& s = state();
    chooser::Model& model = s.model;
    if (!model.showing() || model.key() != key)
        return false;
    // Reached when the chooser was finished outside its own drawing, as by cancel(). It returns
    // true without drawing, on each call until close().
    if (model.finished())
        return true;

    // The header reads atRoot and the folder field before drawEntries() refreshes them, so they
    // must be current here.
    refreshTexts(s);
    ChooserWindow& w = window();
    w.flags = windowFlags;
    w.minSize = minSize;
    w.maxSize = maxSize;
    w.drawModal();
    return model.finished();
}

namespace {

void ChooserWindow::placeNext()
{
    const ImGuiIO& io = ImGui::GetIO();
    // The sizes grow with the interface scale, within the display.
    const float scale = ui_scale::factor();
    const ImVec2 limit(io.DisplaySize.x * 0.95f, io.DisplaySize.y * 0.95f);
    // The minimum is capped by the display and the maximum is raised to at least the minimum, so
    // the two never cross. On a display 1000 wide at scale 2, sizes 400 and 500 become 800 and
    // 950.
    const ImVec2 least = ImMin(ImVec2(minSize.x * scale, minSize.y * scale), limit);
    const ImVec2 most = ImMin(ImMax(ImVec2(maxSize.x * scale, maxSize.y * scale), least), limit);
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(least, ImGuiCond_Appearing);
    ImGui::SetNextWindowSizeConstraints(least, most);
}

void ChooserWindow::drawContent()
{
    // The qualified name is needed: inside the class, plain drawContent finds the member, which
    // takes no argument.
    file_chooser::drawContent(s);
    if (s.model.finished())
        closeModal();
}

}  // namespace

bool isOk()
{
    const chooser::Model& model = state().model;
    // A cancelled chooser is finished too, so both conditions are needed.
    return model.finished() && model.ok();
}

std::string filePathName() { return isOk() ? state().model.filePathName() : std::string(); }

std::string currentPath()
{
    const chooser::Model& model = state().model;
    if (isOk())
        return model.currentPath();
    return model.showing() ? chooser::pathText(model.directory()) : std::string();
}

// Read the result before calling this. The popup is taken off ImGui's stack here because a chooser
// finished from outside never reached closeModal(); closing to its level also closes popups above
// it, such as the overwrite question.
void close()
{
    State& s = state();
    if (s.popupId != 0 && ImGui::GetCurrentContext() != nullptr) {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        for (int level = 0; level < g.OpenPopupStack.Size; ++level) {
            if (g.OpenPopupStack[level].PopupId == s.popupId) {
                ImGui::ClosePopupToLevel(level, true);
                break;
            }
        }
    }
    s.model.close();
    s.popupId = 0;
    s.askOverwrite = false;
    s.name.clear();
    s.selected = -1;
}

void cancel() { state().model.cancel(); }

bool isShowing() { return state().model.showing(); }

}  // namespace file_chooser
