// The "Project Properties" window: title, versions and file name.
#pragma once

#include "app/tool_base.h"
#include "document/document.h"

class ToolProjectProperties : public ToolBase {
public:
    explicit ToolProjectProperties(Document& document) : document(document) {}
    void init() override;

    Document& document;

protected:
    void drawContent() override;
};
