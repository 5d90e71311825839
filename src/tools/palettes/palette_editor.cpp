#include "app/tool_base.h"

int ToolBase::editPalette(std::vector<PaletteEntry>& entries, bool openEditor)
{
    (void)entries;
    (void)openEditor;
    return -1;
}

void ToolBase::colourEditorPopup(const char* popupId, PaletteEntry* word)
{
    (void)popupId;
    (void)word;
}
