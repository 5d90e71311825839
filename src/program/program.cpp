/*
 * Wires the tools over one shared document, joins them with callbacks where one needs another, and
 * starts the new project last, once every tool exists.
 */
#include "program/program.h"

// Members are built in the order the header declares them, so the emulator and spriteEditor must
// stay above the members given them here.
Program::Program(Document& document)
    : document(document), palettes(document), spriteEditor(document, emulator), exportAsm(document), projectProperties(document),
      animations(document, spriteEditor.state),
      frameLoop(document, AppTools{
                              {&palettes, &spriteEditor, &exportAsm, &projectProperties, &animations},
                              &palettes,
                              &exportAsm,
                              &spriteEditor.pendingAction,
                          }),
      msxMenu(document, spriteEditor.state, frameLoop.mainMenuBar, emulator)
{
    // The callbacks hold `this`, so the object has to stay where it was built.
    frameLoop.mainMenuBar.extraMenus = [this] {
        msxMenu.update();
        msxMenu.drawMenu();
    };
    animations.previewMode = [this] { return spriteEditor.preview.mode(); };
    frameLoop.mainMenuBar.startImageImport = [this](const std::string& path, std::string& error) {
        return spriteEditor.importWindow.begin(path, error);
    };
    document.newProject();
}
