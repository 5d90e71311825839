// The "Project Properties" window: title, versions and file name.
#pragma once

#include "app/tool_base.h"

class ToolProjectProperties : public ToolBase {
public:
    void init() override;
    void update() override {}
    void draw() override;
};
