// The file chooser driven through its widgets, on its own (no tool owns it here).
#include <fstream>

#include <unistd.h>

#include "app/core/ui_scale.h"
#include "app/file_chooser.h"
#include "gui/headless.h"

namespace fs = std::filesystem;

namespace {

// The chooser opens at the minimum size at 100 percent; a larger scale multiplies it, up to a
// share of the display.
const ImVec2 minSize(768, 432), maxSize(960, 540);

// Runs the chooser with a small frame loop of its own instead of the App. open() starts a chooser
// on a fresh temporary folder, and frame() shows it and keeps the result of display() in
// finishedNow. The input helpers run the frames the GUI needs to notice a change, so a test can
// check the outcome straight after a click or a key.
class ChooserGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "korvane-chooser-gui-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer, and
        // root is taken from the string only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = fs::path(pattern);
        gui = std::make_unique<HeadlessGui>();
    }
    void TearDown() override
    {
        // The chooser is closed while the GUI still exists, then the GUI goes, then the files. The
        // error_code form keeps a failed removal from throwing.
        file_chooser::close();
        gui.reset();
        std::error_code error;
        fs::remove_all(root, error);
    }

    // The key is remembered because frame() has to ask for the same chooser each time.
    void open(const std::string& key, const std::string& title, const std::string& filter, int flags)
    {
        ASSERT_TRUE(file_chooser::open(key, title, filter, root.string(), 1, flags));
        shownKey = key;
        frames(2);  // appears, then takes its final place
    }
    // One frame in a fixed order: the message popup, the start of the text log, the chooser, then
    // the render. finishedNow is overwritten each time, so it tells about the latest frame only.
    void frame()
    {
        ImGui::NewFrame();
        if (messageUp) {  // a tool's message popup, requested every frame like ToolBase does
            ImGui::OpenPopup("Error");
            if (ImGui::BeginPopupModal("Error", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
                if (ImGui::Button("Understood")) {
                    messageUp = false;
                    ImGui::CloseCurrentPopup();
                }
                // Recorded right after the button is drawn, so that click() can find it under this
                // name.
                ui_probe::capture("Error/Understood");
                ImGui::EndPopup();
            }
        }
        if (logText) {
            // The log is handed over as clipboard text when the chooser's window ends.
            ImGuiIO& io = ImGui::GetIO();
            // The clipboard callback is a plain function pointer and can't capture the fixture, so
            // the target string travels through the user data. Text is appended, so logging for
            // several frames would pile up.
            io.ClipboardUserData = &logged;
            io.SetClipboardTextFn = [](void* log, const char* text) { *static_cast<std::string*>(log) += text; };
            ImGui::LogToClipboard();
        }
        finishedNow = file_chooser::display(shownKey, ImGuiWindowFlags_NoCollapse, minSize, maxSize);
        // Ends a log that is still running; without one it does nothing.
        ImGui::LogFinish();
        ImGui::Render();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // A missing widget fails the test but still returns an empty rectangle, so the test goes on
    // and reports its later checks too.
    ui_probe::Rect item(const std::string& key)
    {
        auto rect = ui_probe::find(key);
        EXPECT_TRUE(rect.has_value()) << "no widget recorded as " << key;
        return rect.value_or(ui_probe::Rect{});
    }
    // Moving, pressing and releasing take a frame each: the GUI must see the mouse over the widget
    // before the press, and a button acts on the release. The last frame run is the one that
    // handles the click.
    void click(const std::string& key)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = item(key).centre();
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }
    void type(const char* text)
    {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frame();
    }
    // The key is held for one frame and let go in the next, so the same key can be pressed again
    // right after and count as new.
    void press(int scancode)
    {
        ImGui::GetIO().KeysDown[scancode] = true;
        frame();
        ImGui::GetIO().KeysDown[scancode] = false;
        frame();
    }
    // Creates a small file but no folders, so a folder in the name must be made first.
    void touch(const std::string& name) { std::ofstream(root / name) << "old"; }
    std::string at(const std::string& name) const { return (root / name).generic_string(); }
    // The prefix match is needed because a window's full name goes on with "###" and the key. A
    // popup that was requested but not yet drawn has no window, and one that has stopped being
    // drawn is no longer active; neither counts as shown.
    bool popupShown(const std::string& prefix)
    {
        for (const ImGuiPopupData& popup : ImGui::GetCurrentContext()->OpenPopupStack)
            if (popup.Window != nullptr && popup.Window->Active
                && std::string(popup.Window->Name).rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    fs::path root;
    std::unique_ptr<HeadlessGui> gui;
    std::string shownKey;
    bool finishedNow = false;
    // Stays true until "Understood" is clicked, so the message is requested again in every frame.
    bool messageUp = false;
    bool logText = false;  // keep the text the chooser shows in `logged`
    std::string logged;
};

}  // namespace

TEST_F(ChooserGui, ModalWindowOfTheGivenTitleAndSize)
{
    open("OpenProject", "Load Project", ".vedrak", 512);
    // The part from "###" on gives the window its identity, while the title before it is what the
    // user sees.
    ImGuiWindow* window = ImGui::FindWindowByName("Load Project###OpenProject");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Flags & ImGuiWindowFlags_Modal);
    EXPECT_TRUE(window->Flags & ImGuiWindowFlags_NoCollapse);
    EXPECT_EQ(window->Size.x, 768);
    EXPECT_EQ(window->Size.y, 432);
    // Centred on the display: (1920 - 768) / 2 leaves 576 on each side, and (1080 - 432) / 2
    // leaves 324 above and below.
    EXPECT_FLOAT_EQ(window->Pos.x, (1920 - 768) / 2);
    EXPECT_FLOAT_EQ(window->Pos.y, (1080 - 432) / 2);
    EXPECT_TRUE(popupShown("Load Project"));
    EXPECT_FALSE(finishedNow);
}

TEST_F(ChooserGui, SizeGrowsWithTheScaleWithinTheDisplay)
{
    struct Case {
        int percent;
        ImVec2 display, size;
    };
    // At 200 percent the 768 by 432 minimum doubles to 1536 by 864. At 300 it would be 2304 by
    // 1296, so the limit of 95% applies, 1824 by 1026. At 125 it is 960 by 540, which fits the
    // smaller display.
    const Case cases[] = {
        {200, ImVec2(1920, 1080), ImVec2(1536, 864)},
        {300, ImVec2(1920, 1080), ImVec2(1824, 1026)},  // 95% of the display at most
        {125, ImVec2(1280, 720), ImVec2(960, 540)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ui_scale::setPercent(c.percent);
        ImGui::GetIO().DisplaySize = c.display;
        open("OpenProject", "Load Project", ".vedrak", 512);
        ImGuiWindow* window = ImGui::FindWindowByName("Load Project###OpenProject");
        ASSERT_NE(window, nullptr);
        EXPECT_FLOAT_EQ(window->Size.x, c.size.x);
        EXPECT_FLOAT_EQ(window->Size.y, c.size.y);
        file_chooser::close();
        // A frame without the chooser lets its popup go away before the next case opens one at
        // another scale.
        frame();
    }
    // The scale is not part of the fixture, so it is put back for the tests that follow.
    ui_scale::setPercent(100);
    ImGui::GetIO().DisplaySize = ImVec2(1920, 1080);
}

TEST_F(ChooserGui, ShowsFoldersThenMatchingFilesAndWalksThem)
{
    fs::create_directory(root / "maps");
    fs::create_directory(root / "Art");
    touch("b.vedrak");
    touch("a.vedrak");
    touch("notes.txt");
    touch("maps/deep.vedrak");
    open("OpenProject", "Load Project", ".vedrak", 512);
    // Art/, maps/, a.vedrak, b.vedrak; notes.txt is not listed.
    EXPECT_TRUE(ui_probe::find("Load Project/entry#3").has_value());
    // Entries count from 0, so four listed names end at entry#3 and a fifth would mean that
    // notes.txt got in.
    EXPECT_FALSE(ui_probe::find("Load Project/entry#4").has_value());

    click("Load Project/entry#3");
    click("Load Project/OK");
    EXPECT_TRUE(finishedNow);
    EXPECT_TRUE(file_chooser::isOk());
    EXPECT_EQ(file_chooser::filePathName(), at("b.vedrak"));
    EXPECT_EQ(file_chooser::currentPath(), root.generic_string());
    file_chooser::close();

    // Widget positions recorded in earlier frames stay until they are cleared, and the old ones
    // must not be taken for those of the new chooser.
    ui_probe::clear();
    open("OpenProject", "Load Project", ".vedrak", 512);
    click("Load Project/entry#1");  // into maps/
    EXPECT_EQ(file_chooser::currentPath(), at("maps"));
    // entry#1 was recorded while the root folder was listed. Only after a clear and a new frame
    // does its absence say something about maps/, which holds a single file.
    ui_probe::clear();
    frame();
    EXPECT_FALSE(ui_probe::find("Load Project/entry#1").has_value());
    click("Load Project/entry#0");
    click("Load Project/OK");
    EXPECT_EQ(file_chooser::filePathName(), at("maps/deep.vedrak"));
    file_chooser::close();

    ui_probe::clear();
    open("OpenProject", "Load Project", ".vedrak", 512);
    click("Load Project/entry#1");
    click("Load Project/Up");
    EXPECT_EQ(file_chooser::currentPath(), root.generic_string());
}

// The first half confirms with the button, the second with Return in the name field. Neither file
// exists, which a load chooser accepts: it hands back a path and leaves the opening to its caller.
TEST_F(ChooserGui, TypedNameIsTakenOnOkOrEnter)
{
    open("OpenProject", "Load Project", ".vedrak", 512);
    type("level1.vedrak");  // the field has the keyboard when the chooser appears
    click("Load Project/OK");
    EXPECT_TRUE(finishedNow);
    EXPECT_EQ(file_chooser::filePathName(), at("level1.vedrak"));
    // A finished chooser disappears from the screen but keeps reporting its result, so the caller
    // can read it in a later frame and must call close() itself.
    frame();
    EXPECT_TRUE(finishedNow) << "stays finished until closed";
    EXPECT_FALSE(popupShown("Load Project"));
    file_chooser::close();
    EXPECT_FALSE(file_chooser::isShowing());

    open("OpenProject", "Load Project", ".vedrak", 512);
    click("Load Project/File name");
    type("level2.vedrak");
    press(keys::Return);
    EXPECT_TRUE(file_chooser::isOk());
    EXPECT_EQ(file_chooser::filePathName(), at("level2.vedrak"));
}

// An empty name must neither finish the chooser nor close it.
TEST_F(ChooserGui, OkWithoutANameDoesNothing)
{
    open("OpenProject", "Load Project", ".vedrak", 512);
    click("Load Project/OK");
    EXPECT_FALSE(finishedNow);
    EXPECT_TRUE(popupShown("Load Project"));
}

TEST_F(ChooserGui, SaveChooserAppendsTheFilterExtension)
{
    struct Case {
        const char* filter;
        const char* typed;
        const char* written;
    };
    // The filter's extension is added only to a name without one: level1 gets .vedrak, ship.sprgfx
    // is not doubled, and level1.v2 is kept since .v2 already counts as an extension.
    const Case cases[] = {
        {".vedrak", "level1", "level1.vedrak"},
        {".sprpat", "tiles", "tiles.sprpat"},
        {".sprgfx", "ship.sprgfx", "ship.sprgfx"},
        {".vedrak", "level1.v2", "level1.v2"},
    };
    for (const Case& c : cases) {
        open("SaveProject", "Save Project", c.filter, 513);
        type(c.typed);
        click("Save Project/OK");
        EXPECT_TRUE(file_chooser::isOk()) << c.typed;
        EXPECT_EQ(file_chooser::filePathName(), at(c.written)) << c.typed;
        file_chooser::close();
    }
}

// The name as typed wins if such a file exists, so readme can be opened although it has no
// extension. level1 matches no file and becomes level1.vedrak.
TEST_F(ChooserGui, LoadChooserAddsTheExtensionUnlessTheNameExists)
{
    touch("readme");
    const std::pair<const char*, const char*> cases[] = {{"level1", "level1.vedrak"}, {"readme", "readme"}};
    for (const auto& [typed, chosen] : cases) {
        open("OpenProject", "Load Project", ".vedrak", 512);
        type(typed);
        click("Load Project/OK");
        EXPECT_EQ(file_chooser::filePathName(), at(chosen)) << typed;
        file_chooser::close();
    }
}

TEST_F(ChooserGui, WindowBackgroundIsOpaque)
{
    open("OpenProject", "Load Project", ".vedrak", 512);
    ImGuiWindow* window = ImGui::FindWindowByName("Load Project###OpenProject");
    ASSERT_NE(window, nullptr);
    // The loop below reads four vertices, so the test stops here if the window drew fewer.
    ASSERT_GE(window->DrawList->VtxBuffer.Size, 4);
    // The background is the window's first shape; the colour's alpha is its top byte.
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(window->DrawList->VtxBuffer[v].col >> IM_COL32_A_SHIFT, 0xFFu) << v;
    EXPECT_EQ(ImGui::GetStyleColorVec4(ImGuiCol_PopupBg).w, ImGui::GetStyle().Colors[ImGuiCol_PopupBg].w)
        << "the style is left as it was";
}

// The folder field takes a folder, or a file's whole path, and Enter.
TEST_F(ChooserGui, TypedPathShowsAFolderOrChoosesAFile)
{
    fs::create_directory(root / "games");
    touch("games/hero.vedrak");
    const std::string games = at("games");
    open("OpenProject", "Load Project", ".vedrak", 512);
    // Clicks the folder field, selects its content with Ctrl+A so that the typed path replaces it,
    // and confirms with Return.
    auto typePath = [&](const std::string& path) {
        click("Load Project/Path");
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = true;
        press(keys::A);  // select what the field holds
        io.KeyCtrl = false;
        type(path.c_str());
        press(keys::Return);
    };
    // A path to a folder only moves the chooser there; it does not finish it.
    typePath(games);
    EXPECT_FALSE(finishedNow);
    EXPECT_EQ(file_chooser::currentPath(), games);
    // The entry must come from the new listing and not from one recorded before the move.
    ui_probe::clear();
    frame();
    EXPECT_TRUE(ui_probe::find("Load Project/entry#0").has_value()) << "hero.vedrak is listed";

    typePath(at("nowhere/x.vedrak"));
    EXPECT_FALSE(finishedNow);
    EXPECT_EQ(file_chooser::currentPath(), games) << "a path into no folder goes nowhere";

    // The extension rule holds here too: "hero" is not a file, so hero.vedrak is chosen.
    typePath(at("games/hero"));
    EXPECT_TRUE(file_chooser::isOk());
    EXPECT_EQ(file_chooser::filePathName(), at("games/hero.vedrak"));
}

TEST_F(ChooserGui, HiddenEntriesShowWithTheToggle)
{
    fs::create_directory(root / ".git");
    touch("level.vedrak");
    touch(".backup.vedrak");
    open("OpenProject", "Load Project", ".vedrak", 512);
    EXPECT_TRUE(ui_probe::find("Load Project/entry#0").has_value());
    // Only level.vedrak is listed at first; with the toggle on there are three entries, so the
    // last becomes entry#2.
    EXPECT_FALSE(ui_probe::find("Load Project/entry#1").has_value()) << "hidden entries are not listed";

    click("Load Project/Show hidden");
    ui_probe::clear();
    frame();
    EXPECT_TRUE(ui_probe::find("Load Project/entry#2").has_value());
    click("Load Project/entry#2");  // after level.vedrak and .git/
    click("Load Project/OK");
    EXPECT_EQ(file_chooser::filePathName(), at(".backup.vedrak"));
    file_chooser::close();

    // Off again for the tests that follow: the toggle is kept between choosers.
    open("OpenProject", "Load Project", ".vedrak", 512);
    click("Load Project/Show hidden");
}

TEST_F(ChooserGui, FolderChooserShowsFilesGreyedOut)
{
    fs::create_directory(root / "out");
    touch("palettes.asm");
    open("ChooseDir", "Choose Directory to export ASM Data", "", 512);
    // Logged for a single frame, which is enough to see the file name among the entries.
    logText = true;
    frame();
    logText = false;
    EXPECT_NE(logged.find("palettes.asm"), std::string::npos) << logged;
    // Files in a folder chooser are recorded as "file#" instead of "entry#" but share the
    // numbering: the folder out is 0, so palettes.asm is 1.
    ASSERT_TRUE(ui_probe::find("Choose Directory to export ASM Data/file#1").has_value());
    click("Choose Directory to export ASM Data/file#1");
    EXPECT_EQ(file_chooser::currentPath(), root.generic_string()) << "a click on a file does nothing";
    // With no folder entered, OK chooses the folder being shown.
    click("Choose Directory to export ASM Data/OK");
    EXPECT_EQ(file_chooser::filePathName(), root.generic_string());
}

TEST_F(ChooserGui, OverwriteIsAskedOnAnExistingFile)
{
    touch("level1.vedrak");
    open("SaveProject", "Save Project", ".vedrak", 513);
    // Typed without the extension: the question has to be about level1.vedrak, the name that would
    // really be written, so the extension is added before the check.
    type("level1");
    click("Save Project/OK");
    EXPECT_FALSE(finishedNow);
    // The question appears in the frame after the click on OK.
    frame();
    EXPECT_TRUE(popupShown("Overwrite file ?"));

    click("Overwrite file ?/Cancel");
    EXPECT_FALSE(popupShown("Overwrite file ?"));
    EXPECT_FALSE(finishedNow);
    EXPECT_TRUE(popupShown("Save Project"));
    frame();  // the file-name field takes the keyboard back

    // The name is not typed again, so the chooser must have kept it through the cancelled
    // question.
    click("Save Project/OK");
    frame();
    ASSERT_TRUE(popupShown("Overwrite file ?"));
    click("Overwrite file ?/Replace");
    EXPECT_TRUE(finishedNow);
    EXPECT_TRUE(file_chooser::isOk());
    EXPECT_EQ(file_chooser::filePathName(), at("level1.vedrak"));
}

// The same situation as above, an existing file and its name typed, but opened with 512 instead of
// 513: OK finishes at once.
TEST_F(ChooserGui, ModalChooserWithoutOverwriteFlagNeverAsks)
{
    touch("tiles.sprpat");
    open("LoadSpritePatterns", "Load Sprites Patterns ONLY", ".sprpat", 512);
    type("tiles.sprpat");
    click("Load Sprites Patterns ONLY/OK");
    EXPECT_TRUE(finishedNow);
    EXPECT_FALSE(popupShown("Overwrite file ?"));
}

// Three ways out with the same result: the chooser is finished, so its caller stops waiting, but
// isOk() is false. After the first, the path is empty even though a name had been typed.
TEST_F(ChooserGui, CancelButtonEscapeAndCloseButtonFinishWithoutChoice)
{
    open("OpenProject", "Load Project", ".vedrak", 512);
    type("level1.vedrak");
    click("Load Project/Cancel");
    EXPECT_TRUE(finishedNow);
    EXPECT_FALSE(file_chooser::isOk());
    EXPECT_EQ(file_chooser::filePathName(), "");
    file_chooser::close();

    open("OpenProject", "Load Project", ".vedrak", 512);
    press(keys::Escape);  // leaves the field
    press(keys::Escape);
    EXPECT_TRUE(finishedNow);
    EXPECT_FALSE(file_chooser::isOk());
    file_chooser::close();

    open("OpenProject", "Load Project", ".vedrak", 512);
    ImGuiWindow* window = ImGui::FindWindowByName("Load Project###OpenProject");
    ASSERT_NE(window, nullptr);
    // The close button is drawn by the GUI library and has no recorded name, so its place is
    // worked out: half a frame height in from the right end of the title bar, at mid height. The
    // click is then done by hand.
    const ImRect closeButton = window->TitleBarRect();
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(closeButton.Max.x - ImGui::GetFrameHeight() * 0.5f, closeButton.GetCenter().y);
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    EXPECT_TRUE(finishedNow);
    EXPECT_FALSE(file_chooser::isOk());
}

TEST_F(ChooserGui, DirectoryChooserPicksAFolder)
{
    fs::create_directory(root / "out");
    touch("level1.vedrak");
    open("ChooseDir", "Choose Directory to export ASM Data", "", 512);
    EXPECT_FALSE(ui_probe::find("Choose Directory to export ASM Data/File name").has_value());
    // level1.vedrak is in the folder as well, but only "out" may count as an entry.
    EXPECT_FALSE(ui_probe::find("Choose Directory to export ASM Data/entry#1").has_value()) << "folders only";
    // Entering the folder and pressing OK chooses it, so the result is the folder itself and not
    // its parent.
    click("Choose Directory to export ASM Data/entry#0");
    click("Choose Directory to export ASM Data/OK");
    EXPECT_TRUE(file_chooser::isOk());
    EXPECT_EQ(file_chooser::currentPath(), at("out"));
}

TEST_F(ChooserGui, OnlyOneChooserShows)
{
    open("ChooseDir", "Choose Directory to export ASM Data", "", 512);
    // The second open() is refused and must not disturb the first: neither its key nor its folder
    // changes, and asking for the other key reports nothing finished.
    EXPECT_FALSE(file_chooser::open("SaveProject", "Save Project", ".vedrak", ".", 1, 513));
    EXPECT_FALSE(file_chooser::display("SaveProject", 32, minSize, maxSize));
    frames(2);
    EXPECT_TRUE(popupShown("Choose Directory"));
    EXPECT_FALSE(popupShown("Save Project"));
    EXPECT_EQ(file_chooser::currentPath(), root.generic_string());

    // Closing frees the place, and after a frame the popup is gone and another chooser can open.
    file_chooser::close();
    frame();
    EXPECT_FALSE(popupShown("Choose Directory"));
    EXPECT_TRUE(file_chooser::open("SaveProject", "Save Project", ".vedrak", root.string(), 1, 513));
}

// Both windows are modal popups, so the chooser gives way while the message is up; otherwise the
// two would compete for the input. It keeps its state and returns once the message has been
// dismissed.
TEST_F(ChooserGui, StepsAsideForAMessageAndComesBack)
{
    open("SaveProject", "Save Project", ".vedrak", 513);
    type("level1");
    messageUp = true;
    frames(2);
    EXPECT_TRUE(popupShown("Error"));
    EXPECT_FALSE(popupShown("Save Project"));
    click("Error/Understood");
    frame();
    EXPECT_TRUE(popupShown("Save Project"));
    click("Save Project/OK");
    // The name typed before the message is still there, and gets its extension as usual.
    EXPECT_EQ(file_chooser::filePathName(), at("level1.vedrak")) << "the typed name survives";
}

// "##" means something to the GUI in a label; a file or folder whose name
// holds it is still shown with its whole name.
TEST_F(ChooserGui, NamesHoldingHashesAreShownWhole)
{
    fs::create_directory(root / "old##maps");
    touch("level##2.vedrak");
    touch("a###b.vedrak");
    open("OpenProject", "Load Project", ".vedrak", 512);
    // The GUI cuts a label at "##", so a name passed as a label would lose its end. The log holds
    // the text really drawn, and the expected rows stand directly one after another, so a
    // shortened name or an extra row between them fails.
    logText = true;
    frame();
    logText = false;
    // One row each, in the listing's order.
    EXPECT_NE(logged.find("\nold##maps/\na###b.vedrak\nlevel##2.vedrak\n"), std::string::npos) << logged;

    click("Load Project/entry#2");  // level##2.vedrak, after a###b.vedrak
    click("Load Project/OK");
    // The path, too, must hold the whole name and not just "level".
    EXPECT_EQ(file_chooser::filePathName(), at("level##2.vedrak"));
}
