// The "Palettes" window: lists, names, edits, adds and deletes palettes.
#pragma once

#include "app/tool_base.h"
#include "document/document.h"

class ToolPalettes : public ToolBase {
public:
    explicit ToolPalettes(Document& document);
    void init() override;

    Document& document;
    int deleteIndex = 1;
    bool deletePending = false;

protected:
    void drawContent() override;
    // Carries out an answered delete question.
    void afterWindow() override;

private:
    void drawPaletteEntry(int index);
    void applyColourEdit(int index, const struct ColourEdit& edit);
};
