// The "Project Properties" window: title, kind of sprite (mode, size,
// magnification), versions and file name.
#pragma once

#include <string>

#include "app/tool_base.h"
#include "document/document.h"

class ToolProjectProperties : public ToolBase {
public:
    explicit ToolProjectProperties(Document& document) : document(document) {}
    void init() override;

    Document& document;

protected:
    void drawContent() override;

private:
    void drawSpriteKind(const SpriteKind& kind);
    std::string shownFileName;  // as the window shows it, storage kept between frames
};
