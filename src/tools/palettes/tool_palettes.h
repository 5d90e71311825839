// The "Palettes" window: lists, names, edits, adds and deletes palettes.
#pragma once

#include "app/tool_base.h"

class ToolPalettes : public ToolBase {
public:
    ToolPalettes();
    void init() override;
    void draw() override;

    Project* project = nullptr;
    int deleteIndex = 1;
    bool deletePending = false;

private:
    void drawPaletteEntry(int index);
    // Carries out an answered delete question.
    void finishDeletion();
};
