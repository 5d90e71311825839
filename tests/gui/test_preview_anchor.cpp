// The Sprite GFX's anchor set by a Ctrl-click on the preview and shown as a
// cross: one history step.
#include "gui/sprite_gfx_fixture.h"

namespace {

const ImU32 crossColour = IM_COL32(255, 255, 0, 255);

class PreviewAnchorTest : public SpriteGfxTest {
protected:
    // Gives the screen centre of a sprite-space pixel: take off the view's offset, add half a
    // pixel, then scale. With an offset of 10 and a side of 4, x = 15 lies (15 - 10 + 0.5) * 4 =
    // 22 to the right of the origin.
    ImVec2 pixelCentre(int x, int y)
    {
        const ImVec2 o = previewOrigin();
        const PreviewPanel& view = editor().preview;
        const float z = view.pixelSide();
        return ImVec2(o.x + (float(x) - view.offsetX + 0.5f) * z, o.y + (float(y) - view.offsetY + 0.5f) * z);
    }
    // Any vertex in exactly the cross's colour counts. The draw list holds the last frame drawn,
    // so draw one after a change before asking.
    bool crossShown()
    {
        const ImGuiWindow* window = preview();
        if (window == nullptr)
            return false;
        for (const ImDrawVert& vertex : window->DrawList->VtxBuffer)
            if (vertex.col == crossColour)
                return true;
        return false;
    }
    void ctrlClick(int x, int y)
    {
        setKey(keys::LeftCtrl, true);
        click(pixelCentre(x, y));
        setKey(keys::LeftCtrl, false);
        frame();
    }
};

}  // namespace

TEST_F(PreviewAnchorTest, CtrlClickSetsTheAnchorInOneStep)
{
    addGfx(1);
    markSaved();
    frames(2);
    ASSERT_EQ(currentGfx().anchor, std::nullopt);
    EXPECT_FALSE(crossShown());
    const PreviewPanel& view = editor().preview;
    // Counted from the view's offset, so the click lands near the visible corner wherever the view
    // starts.
    const int x = int(view.offsetX) + 5, y = int(view.offsetY) + 3;

    click(pixelCentre(x, y));  // without Ctrl: no anchor
    frame();
    EXPECT_EQ(currentGfx().anchor, std::nullopt);
    EXPECT_FALSE(project().unsaved);

    ctrlClick(x, y);
    EXPECT_EQ(currentGfx().anchor, (SpritePoint{x, y}));
    EXPECT_EQ(program->document.undoName(), "Set Anchor");
    EXPECT_TRUE(project().unsaved);
    frame();
    EXPECT_TRUE(crossShown());

    ctrlClick(x + 2, y + 1);
    EXPECT_EQ(currentGfx().anchor, (SpritePoint{x + 2, y + 1}));
    // Two clicks made two steps: the first undo brings back the earlier anchor, the second leaves
    // none.
    ASSERT_TRUE(program->document.undo());
    frame();
    EXPECT_EQ(currentGfx().anchor, (SpritePoint{x, y}));
    ASSERT_TRUE(program->document.undo());
    frame();
    EXPECT_EQ(currentGfx().anchor, std::nullopt);
    frame();
    EXPECT_FALSE(crossShown());
}
