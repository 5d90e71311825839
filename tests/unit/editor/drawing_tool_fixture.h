// A document of its own with a blank 16x16 current pattern, the cell events
// the canvas would send to a drawing tool, and patterns written as pictures
// ('#' set, '.' clear, one string per line).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/document.h"
#include "editor/drawing_tool.h"
#include "editor/editor_state.h"

class DrawingToolFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        document.newProject();
        state.currentPattern = 3;
        state.paintColourIndex = 7;
        state.paintColour = 0xFF00FF00u;
    }

    const SpritePattern& pattern() const { return document.project().patterns[3]; }

    // Writes `rows` into the current pattern without a step.
    void setPicture(const std::vector<std::string>& rows) { project.patterns[3] = pictured(rows); }

    static SpritePattern pictured(const std::vector<std::string>& rows)
    {
        SpritePattern p = SpritePattern::blank();
        for (size_t y = 0; y < rows.size() && y < 16; ++y)
            for (size_t x = 0; x < rows[y].size() && x < 16; ++x)
                p.setPixel(int(x), int(y), rows[y][x] == '#' ? 1 : 0);
        return p;
    }

    std::vector<std::string> picture() const
    {
        std::vector<std::string> rows(16, std::string(16, '.'));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (pattern().pixel(x, y) != 0)
                    rows[size_t(y)][size_t(x)] = '#';
        return rows;
    }

    // A gesture: a press on the first cell, a drag on each (the first again,
    // as a frame that did not move), a release.
    void gesture(DrawingTool& tool, const std::vector<std::pair<int, int>>& cells, bool left = true,
                 bool right = false, bool shift = false)
    {
        bool first = true;
        for (const auto& [x, y] : cells) {
            const CellEvent event{x, y, left, right, shift};
            if (first)
                tool.press(context, event);
            tool.drag(context, event);
            first = false;
        }
        tool.release(context);
    }

    // One finished gesture was one step named `step`, and undo brings back `before`.
    void expectOneStepUndoneTo(const char* step, const SpritePattern& before)
    {
        EXPECT_EQ(document.undoName(), step);
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(pattern(), before) << "one undo brings the pattern back";
        EXPECT_FALSE(document.canUndo()) << "the gesture was one step";
    }

    Project project;
    Document document{project};
    EditorState state;
    DrawingContext context{document, state};
};
