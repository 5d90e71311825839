// The "Palettes" window: lists, names, edits, adds and deletes palettes.
#pragma once

#include <optional>
#include <string>

#include "app/tool_base.h"
#include "document/document.h"
#include "editor/name_draft.h"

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
    NameDraft nameDraft;
    std::string shownName;  // a stored name as its tooltip shows it
    int editedRow = -1;     // the palette whose row is drawn even out of view, or -1
    void drawPaletteEntry(int index);
    void drawNameField(int index, const std::string& stored);
    void applyName(const std::optional<NameDraft::Change>& change);
    void applyColourEdit(int index, const struct ColourEdit& edit);
};
