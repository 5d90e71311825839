#include "program/program.h"

Program::Program(Project& project)
    : document(project), palettes(document), spriteEditor(document), exportAsm(document), projectProperties(document),
      frameLoop(document, AppTools{
                              {&palettes, &spriteEditor, &exportAsm, &projectProperties},
                              &palettes,
                              &exportAsm,
                              &spriteEditor.pendingAction,
                          })
{
    document.newProject();
}
