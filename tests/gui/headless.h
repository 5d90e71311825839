// Headless GUI: an ImGui context with a built font atlas and no renderer. The
// fixture runs the frame loop's steps on a fresh App with injected input.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "app/app.h"
#include "program/program.h"
#include "app/core/keys.h"
#include "app/ui_probe.h"

class HeadlessGui {
public:
    HeadlessGui();
    ~HeadlessGui();
    HeadlessGui(const HeadlessGui&) = delete;
    HeadlessGui& operator=(const HeadlessGui&) = delete;
};

// What the platform layer builds: a project, the document over it and the
// program over that, started as a new project.
struct OwnedProgram {
    Project project;
    Document document{project};
    Program program{document};
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One whole frame: close requests, shortcuts, update, pending action, GUI frame, draw.
    void frame(int closeRequests = 0);
    void frames(int count);
    // Mouse: move, press in one frame, release in the next.
    void moveMouse(ImVec2 pos);
    void click(ImVec2 pos, int button = 0);
    void clickItem(const std::string& probeKey, int button = 0);
    ui_probe::Rect item(const std::string& probeKey);
    void setKey(int scancode, bool down);
    void typeText(const char* text);
    void pressKey(int scancode);  // down for one frame, then up

    // Builds a fresh project, document and program, and starts the frame loop.
    void startProgram();

    Project& project() { return owned->project; }
    ImGuiWindow* window(const char* name) { return ImGui::FindWindowByName(name); }
    bool popupOpen(const char* name);

    std::unique_ptr<HeadlessGui> gui;
    std::unique_ptr<OwnedProgram> owned;
    Program* program = nullptr;  // owned's
    App* app = nullptr;  // program's frame loop
};

// AppTest run in a fresh temporary working directory, where the choosers start.
class TempDirAppTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path previous;
    std::filesystem::path dir;
};
