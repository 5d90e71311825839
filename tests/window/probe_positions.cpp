// Prints where the real program draws the widgets a window test clicks, by
// running the same interface headless at the same display size. Run it in the
// program's working directory; FILE, when given, is the name whose row in the
// load chooser is wanted. Output lines: "<name> <x> <y>", the centre of each
// widget in window pixels.
//
// usage: probe_positions [FILE]
#include <cstdio>
#include <filesystem>
#include <string>

#include <imgui.h>

#include "app/app.h"
#include "program/program.h"
#include "app/core/chooser_model.h"
#include "app/file_chooser.h"
#include "app/ui_probe.h"
#include "gui/headless.h"

namespace {

void frames(App& app, int count)
{
    for (int i = 0; i < count; ++i) {
        app.beforeGuiFrame(false);
        ImGui::NewFrame();
        app.drawTools();
        ImGui::Render();
    }
}

bool print(const char* name, const std::string& key)
{
    const auto rect = ui_probe::find(key);
    if (!rect) {
        std::fprintf(stderr, "probe_positions: nothing drawn as %s\n", key.c_str());
        return false;
    }
    const ImVec2 c = rect->centre();
    std::printf("%s %d %d\n", name, int(c.x), int(c.y));
    return true;
}

// The top left corner of a widget instead of its centre.
bool printCorner(const char* name, const std::string& key)
{
    const auto rect = ui_probe::find(key);
    if (!rect) {
        std::fprintf(stderr, "probe_positions: nothing drawn as %s\n", key.c_str());
        return false;
    }
    std::printf("%s %d %d\n", name, int(rect->min.x), int(rect->min.y));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: probe_positions [FILE]\n");
        return 2;
    }
    const std::string file = argc == 2 ? argv[1] : "";

    // The settings of the program's own start-up, without a settings file.
    HeadlessGui gui;

    bool ok = true;
    {
        OwnedProgram owned;
        App& app = owned.program.frameLoop;
        app.start();
        frames(app, 4);
        ok &= print("save_button", "Save Project");
        ok &= print("white", "Sprite Editor/Row#15");
        ok &= printCorner("canvas", "Sprite Constructor");

        app.mainMenuBar.saveProjectCommand();
        frames(app, 4);
        ok &= print("save_name", "Save Project/File name");
        ok &= print("save_ok", "Save Project/OK");
        file_chooser::close();
        app.mainMenuBar.chooserOpen = false;
        app.mainMenuBar.chooserKind = CommandId::None;

        // The "Done !" of that save, its text sized as the program's is.
        app.mainMenuBar.raiseDone(chooser::pathText(std::filesystem::current_path() / "level1.vedrak") + "  Saved!");
        frames(app, 4);
        ok &= print("done_ok", "No Tool Title/Done/OK");
        app.mainMenuBar.dismissMessages();
        frames(app, 2);

        owned.project.unsaved = true;  // a project with changes: Open asks first
        app.mainMenuBar.loadProjectCommand();
        frames(app, 4);
        ok &= print("attention_ok", "No Tool Title/Attention/OK");
        app.mainMenuBar.dismissMessages();
        app.mainMenuBar.confirmPending = false;
        owned.project.unsaved = false;

        app.mainMenuBar.loadProjectCommand();
        frames(app, 4);
        std::error_code error;
        const auto entries = chooser::listDirectory(".", ".vedrak", error);
        int row = -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].isDirectory && entries[i].name == file)
                row = int(i);
        if (row >= 0) {
            ok &= print("load_row", "Load Project/entry#" + std::to_string(row));
        } else if (!file.empty()) {
            std::fprintf(stderr, "probe_positions: %s is not listed\n", file.c_str());
            ok = false;
        }
        ok &= print("load_ok", "Load Project/OK");
        file_chooser::close();
        app.mainMenuBar.chooserOpen = false;
    }
    return ok ? 0 : 1;
}
