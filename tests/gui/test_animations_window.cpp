// The "Animations" window headless: the list, the frames, ticks, rate and
// loop, each edit undone and redone; the player drives the sprite editor's
// preview by elapsed time and never marks the project unsaved.

#include <gtest/gtest.h>

#include "app/core/keys.h"
#include "app/ui_fonts.h"
#include "msx/animation_edits.h"
#include "gui/sprite_gfx_fixture.h"

namespace {

// Drives the Animations window by clicking its items by name, then reads the result from the
// project's animation list, the undo history and the sprite editor's state. SetUp leaves three
// Sprite GFX to use as frames, the window open and the project marked saved, so that a later edit
// shows as unsaved. The exact playback checks set the seconds the next frame adds, which fixes the
// frame that is due. undo and redo run a frame afterwards, so the windows draw the restored data
// before it is checked.
class AnimationsWindow : public SpriteGfxTest {
protected:
    void SetUp() override
    {
        SpriteGfxTest::SetUp();
        for (int i = 0; i < 3; ++i)
            addGfx(i + 1);
        program->animations.setOpen(true);
        frames(2);
        saveState();
    }

    ToolAnimations& tool() { return program->animations; }
    const std::vector<Animation>& animations() { return project().animations; }

    // The project is as saved: later edits show as unsaved.
    void saveState()
    {
        // The frame runs first, so whatever it still does to the project belongs to the saved
        // state.
        frame();
        program->document.markSaved();
    }

    // The button adds the sprite editor's current Sprite GFX, so the index is set before the
    // click. It is not put back afterwards, which matters to tests that look at the preview.
    void addFrameOf(int gfx)
    {
        editor().state.currentGfx = gfx;
        clickItem("Animations/Add Frame");
    }

    // Reads the first animation only. With an empty list at() throws, so the test fails instead of
    // reading out of bounds.
    std::vector<int> frameGfx()
    {
        std::vector<int> gfx;
        for (const AnimationFrame& frame : animations().at(0).frames)
            gfx.push_back(frame.gfx);
        return gfx;
    }

    // A failed ASSERT_TRUE returns from this helper only: the frame is skipped, but the calling
    // test goes on with the failure recorded.
    void undo() { ASSERT_TRUE(program->document.undo()); frame(); }
    void redo() { ASSERT_TRUE(program->document.redo()); frame(); }
};

}  // namespace

TEST_F(AnimationsWindow, F5OpensItAndAnAnimationIsAddedDeletedUndoneAndRedone)
{
    // SetUp opened the window, so it is closed first to give the key something to do.
    program->animations.setOpen(false);
    frame();
    pressKey(keys::F1 + 4);
    frame();
    EXPECT_TRUE(tool().isOpen());

    clickItem("Add Animation");
    ASSERT_EQ(animations().size(), 1u);
    EXPECT_EQ(animations()[0].name, "Animation 1");
    EXPECT_EQ(program->document.undoName(), "Add Animation");
    EXPECT_TRUE(project().unsaved);
    undo();
    EXPECT_TRUE(animations().empty());
    EXPECT_FALSE(project().unsaved) << "undone back to the saved state";
    redo();
    ASSERT_EQ(animations().size(), 1u);

    clickItem("Animations/DELETE");
    EXPECT_EQ(tool().attentionText(), "Are you sure to DELETE Animation 1 Animation from Project ?");
    clickItem("Animations/Attention/OK");
    // The extra frame lets the window act on the answer before the list is read.
    frame();
    EXPECT_TRUE(animations().empty());
    undo();
    EXPECT_EQ(animations().size(), 1u);
}

TEST_F(AnimationsWindow, FramesAreAddedMovedRemovedAndTheirTicksSetOneStepEach)
{
    clickItem("Add Animation");
    addFrameOf(0);
    addFrameOf(2);
    addFrameOf(1);
    EXPECT_EQ(frameGfx(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(tool().selectedFrame, 2) << "a frame added is selected";
    undo();
    EXPECT_EQ(frameGfx(), (std::vector<int>{0, 2}));
    redo();
    EXPECT_EQ(frameGfx(), (std::vector<int>{0, 2, 1}));

    // Items are named by position, not by Sprite GFX. frame#1 holds Sprite GFX 2 here, so moving
    // it left swaps it with 0 and gives 2, 0, 1.
    clickItem("Animations/frame#1");
    EXPECT_EQ(tool().selectedFrame, 1);
    clickItem("Animations/Move Left");
    EXPECT_EQ(frameGfx(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(tool().selectedFrame, 0) << "the selection moves with its frame";
    EXPECT_EQ(program->document.undoName(), "Move Frame");
    undo();
    EXPECT_EQ(frameGfx(), (std::vector<int>{0, 2, 1}));

    clickItem("Animations/frame#2");
    clickItem("Animations/Remove Frame");
    EXPECT_EQ(frameGfx(), (std::vector<int>{0, 2}));
    undo();
    EXPECT_EQ(frameGfx(), (std::vector<int>{0, 2, 1}));

    enter("Animations/ticks#1", "12");
    EXPECT_EQ(animations()[0].frames[1].ticks, 12);
    EXPECT_EQ(program->document.undoName(), "Frame Ticks");
    // Counted after the first edit, so the second has to add exactly one step, although its text
    // has three digits and its value is cut from 999 to 255.
    const uint64_t steps = program->document.steps().undoCount();
    enter("Animations/ticks#1", "999");
    EXPECT_EQ(animations()[0].frames[1].ticks, 255) << "ticks stay within 1-255";
    EXPECT_EQ(program->document.steps().undoCount(), steps + 1) << "one edit of the field is one step";
    // Going back to 12 shows that two edits of the same field in a row stay separate steps.
    undo();
    EXPECT_EQ(animations()[0].frames[1].ticks, 12);
}

// Until a frame is picked its buttons show, greyed out, and do nothing.
TEST_F(AnimationsWindow, FrameButtonsWaitForAPickedFrame)
{
    clickItem("Add Animation");
    addFrameOf(0);
    addFrameOf(1);
    tool().selectedFrame = -1;  // as after a load or an import
    frame();
    const uint64_t steps = program->document.steps().undoCount();
    for (const char* button : {"Animations/Remove Frame", "Animations/Move Left", "Animations/Move Right"}) {
        SCOPED_TRACE(button);
        // A button that is not drawn would change nothing either, so its presence is checked on
        // its own.
        ASSERT_TRUE(ui_probe::find(button).has_value()) << "the button shows";
        clickItem(button);
    }
    EXPECT_EQ(frameGfx(), (std::vector<int>{0, 1}));
    EXPECT_EQ(program->document.steps().undoCount(), steps);
    // With a frame picked the move works, so it was the missing selection that held the buttons
    // back.
    clickItem("Animations/frame#0");
    clickItem("Animations/Move Right");
    EXPECT_EQ(frameGfx(), (std::vector<int>{1, 0}));
}

TEST_F(AnimationsWindow, RateLoopAndNameAreUndoable)
{
    // A new animation runs at 60 Hz and loops; the undos at the end bring both values back.
    clickItem("Add Animation");
    clickItem("Animations/50 Hz");
    EXPECT_EQ(animations()[0].rate, 50);
    clickItem("Animations/Loop");
    EXPECT_FALSE(animations()[0].loop);
    // The list's row follows the name through every change.
    const auto listRow = [&] { return drawnText(windowNamed("/AnimationList")); };
    // drawnText leaves blanks out, so the row number 01 and the name "Animation 1" come back as
    // one word.
    EXPECT_EQ(listRow(), "01Animation1");
    enter("Animations/Name", "walk");
    EXPECT_EQ(animations()[0].name, "walk");
    EXPECT_EQ(listRow(), "01walk");
    undo();
    EXPECT_EQ(animations()[0].name, "Animation 1");
    EXPECT_EQ(listRow(), "01Animation1");
    project().animations[0].name = "run\tfast";  // as a hand-edited file may hold it: the tab shows as a blank
    frame();
    EXPECT_EQ(listRow(), "01runfast");
    // The name with the tab was written past the undo history, so it is put back by hand. The next
    // undo then takes back the Loop click.
    project().animations[0].name = "Animation 1";
    frame();
    undo();
    EXPECT_TRUE(animations()[0].loop);
    undo();
    EXPECT_EQ(animations()[0].rate, 60);
    // Redo goes forward one step: the rate returns to 50 while the Loop click stays undone.
    redo();
    EXPECT_EQ(animations()[0].rate, 50);
}

TEST_F(AnimationsWindow, PlayingShowsTheFrameDueInThePreviewAndLeavesTheProjectSaved)
{
    clickItem("Add Animation");
    clickItem("Animations/50 Hz");
    addFrameOf(0);
    addFrameOf(1);
    addFrameOf(2);
    for (int i = 0; i < 3; ++i)
        program->document.editAnimations("ticks", 0, [&](std::vector<Animation>& list) {
            list[0].frames[size_t(i)].ticks = std::array{3, 5, 2}[size_t(i)];
        });
    // The edits above leave the project unsaved. Without saving here, the later check that playing
    // is no edit could not hold.
    saveState();
    EXPECT_EQ(editor().state.playingGfx, -1) << "paused and not stepped, the preview shows the Sprite GFX edited";

    clickItem("Animations/Play");
    EXPECT_TRUE(tool().player.playing());
    struct Step {
        double seconds;  // the time the next frame adds
        int gfx;         // the frame due after it
    };
    // 3, 5 and 2 ticks at 50 Hz: 60 ms, 100 ms, 40 ms, looping.
    tool().player.rewind();
    // A tick at 50 Hz is 20 ms, so the frames change at 60, 160 and 200 ms. The steps add up to
    // 30, 59, 61, 159, 160, 200 and 400 ms: around the first change, just before and exactly on
    // the second, at the loop's start, and one whole loop later. A frame is due from the very
    // moment its predecessor's ticks are used up.
    const Step steps[] = {{0.030, 0}, {0.029, 0}, {0.002, 1}, {0.098, 1}, {0.001, 2}, {0.040, 0}, {0.200, 0}};
    for (const Step& step : steps) {
        tool().nextFrameSeconds = step.seconds;
        frame();
        EXPECT_EQ(editor().state.playingGfx, step.gfx) << "after " << step.seconds;
    }
    EXPECT_FALSE(project().unsaved) << "playing is no edit";

    // Play is a toggle, so this second click pauses.
    clickItem("Animations/Play");
    EXPECT_FALSE(tool().player.playing());
    clickItem("Animations/First");
    clickItem("Animations/Onion Skin");
    frame();
    EXPECT_EQ(editor().state.playingGfx, 0);
    EXPECT_EQ(editor().state.onionGfx, 2) << "the frame before the first of a looping animation is its last";

    clickItem("Animations/Step Forward");
    frame();
    EXPECT_EQ(editor().state.playingGfx, 1);
    clickItem("Animations/First");
    frame();
    EXPECT_EQ(editor().state.playingGfx, 0);

    tool().setOpen(false);
    frame();
    EXPECT_EQ(editor().state.playingGfx, -1) << "a closed window leaves the preview to the current Sprite GFX";
    EXPECT_FALSE(project().unsaved);
}

TEST_F(AnimationsWindow, PreviewFollowsAPausedAnimationOnlyWhileItIsSteppedWithTheFocus)
{
    clickItem("Add Animation");
    addFrameOf(0);
    addFrameOf(1);
    // Sprite GFX 2 is in neither frame, so the number previewed tells which source the preview
    // follows.
    editor().state.currentGfx = 2;
    frame();
    EXPECT_EQ(editor().state.previewGfx(), 2) << "open and paused: the Sprite GFX being edited";

    clickItem("Animations/Step Forward");
    frames(2);
    EXPECT_EQ(editor().state.previewGfx(), 1);
    const auto title = ui_probe::find("Preview/Title");
    ASSERT_TRUE(title.has_value());
    // The title is compared by its drawn width with that of the expected text. Frames count from 1
    // in it, so index 1 reads as frame 2.
    EXPECT_FLOAT_EQ(title->max.x - title->min.x, ImGui::CalcTextSize("Preview: Animation 1, frame 2").x);

    // A click in the sprite editor takes the focus: the preview goes back.
    clickItem("Sprite Editor/DELETE");
    frames(2);
    EXPECT_EQ(editor().state.previewGfx(), 2);
    // DELETE was clicked for its focus, so a message it raised is dismissed before it can get in
    // the way of the next click.
    if (program->spriteEditor.errorShown() || program->spriteEditor.attentionShown())
        program->spriteEditor.dismissMessages();
    frame();

    clickItem("Animations/Play");
    frames(2);
    // The elapsed time is not set here, so either frame may be due and only the presence of one is
    // checked.
    EXPECT_GE(editor().state.playingGfx, 0) << "playing shows its frames wherever the focus is";
}

TEST_F(AnimationsWindow, DeletingASpriteGfxRemovesItsFramesInTheSameStep)
{
    clickItem("Add Animation");
    addFrameOf(0);
    addFrameOf(1);
    addFrameOf(2);
    addFrameOf(1);
    editor().state.currentGfx = 1;
    tool().setOpen(false);  // clear of the sprite editor's buttons
    frame();
    clickItem("Sprite Editor/DELETE");
    frames(2);
    clickItem("Sprite Editor/Attention/OK");
    frame();
    ASSERT_EQ(gfxList().size(), 2u);
    // From 0, 1, 2, 1 both frames of Sprite GFX 1 go, and the 2 becomes a 1 because the list
    // closes up.
    EXPECT_EQ(frameGfx(), (std::vector<int>{0, 1})) << "frames of the deleted one go, the later ones move down";
    // One undo has to bring back the Sprite GFX and its frames together, with the old numbers.
    undo();
    EXPECT_EQ(gfxList().size(), 3u);
    EXPECT_EQ(frameGfx(), (std::vector<int>{0, 1, 2, 1}));
}

// The frame loop rests when nothing animates: playing must keep it drawing
// while a frame is still to come, and only then.
TEST_F(AnimationsWindow, PlayingKeepsTheFrameLoopDrawingWhileAFrameIsToCome)
{
    clickItem("Add Animation");
    addFrameOf(0);
    addFrameOf(1);
    frame();
    EXPECT_FALSE(app->animating()) << "stopped";

    clickItem("Animations/Play");
    for (int i = 0; i < 3; ++i) {
        tool().nextFrameSeconds = 0.5;
        frame();
        EXPECT_TRUE(app->animating()) << "looping, after " << (i + 1) * 0.5 << " s";
    }
    clickItem("Animations/Play");
    EXPECT_FALSE(tool().player.playing());
    EXPECT_FALSE(app->animating()) << "paused";

    clickItem("Animations/Play");
    EXPECT_TRUE(app->animating());
    // The window is closed without pausing. Play is not clicked again after the reopening, yet the
    // app animates again below.
    tool().setOpen(false);
    frame();
    EXPECT_FALSE(app->animating()) << "the window closed shows no frame";
    tool().setOpen(true);
    frame();

    clickItem("Animations/Loop");
    EXPECT_FALSE(animations().at(0).loop);
    // Back on the first frame, the animation still has its second one to come, even without the
    // loop.
    tool().player.rewind();
    frame();
    EXPECT_TRUE(app->animating()) << "once through, on the first frame";
    // Ten seconds are past the end whatever the ticks: 255 ticks at 60 Hz are 4.25 s, so two
    // frames take at most 8.5 s.
    tool().nextFrameSeconds = 10.0;
    frame();
    EXPECT_EQ(editor().state.playingGfx, 1);
    EXPECT_FALSE(app->animating()) << "once through, on the last frame";
}

// The list grows with the interface: it shows as many rows at every scale.
TEST_F(AnimationsWindow, TheListShowsAsManyRowsAtEveryScale)
{
    // All twenty are added in one edit. The callback answers false once an add fails, and the
    // assertion expects the whole edit to succeed.
    ASSERT_TRUE(program->document.editAnimations("Add", 0, [](std::vector<Animation>& all) {
        for (int i = 0; i < 20; ++i)
            if (!addAnimation(all))
                return false;
        return true;
    }));
    // The display is made large so that its edge does not cut the window short at 300%, which
    // would lower the count.
    ImGui::GetIO().DisplaySize = ImVec2(4000, 3000);
    // Clears the probes first, so that only rows drawn in this frame are found. A row counts when
    // it lies wholly inside the list's inner rectangle, with half a pixel of slack for rounding.
    auto rowsInView = [&] {
        ui_probe::clear();
        frame();
        const ImGuiWindow* list = windowNamed("/AnimationList");
        int rows = 0;
        for (int i = 0; i < 20; ++i)
            if (const auto row = ui_probe::find("Animations/row#" + std::to_string(i)))
                rows += row->min.y >= list->InnerRect.Min.y - 0.5f && row->max.y <= list->InnerRect.Max.y + 0.5f;
        return rows;
    };
    frames(2);
    const int atFullSize = rowsInView();
    // Without a lower bound, a list that shows no row at any scale would pass the comparison
    // below.
    EXPECT_GE(atFullSize, 4);
    for (const int percent : {150, 200, 300}) {
        ui_fonts::apply(percent);
        frames(3);
        EXPECT_EQ(rowsInView(), atFullSize) << percent << "%";
    }
    // Puts the scale back so that it does not carry over into whatever runs next.
    ui_fonts::apply(100);
}
