/*
 * Draws a window for editing and playing a project's animations, and hands the frame being played
 * to the sprite editor's preview through EditorState. Each update follows undo, collects a
 * finished GIF, clamps the selection and moves the player on; only then does it fill in the
 * preview fields. Drawing reads the project as const and sends changes through the document's edit
 * steps, so later parts fetch the current animation again. Layout, labels and thumbnails are
 * cached and compared with the project instead of being rebuilt each frame. A GIF is written by a
 * background job whose progress and outcome are polled from here.
 */
#include "tools/animation/tool_animations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <type_traits>

#include <imgui.h>

#include "base/display_text.h"
#include "app/core/ui_scale.h"
#include "app/command_keys.h"
#include "app/file_chooser.h"
#include "app/quad_writer.h"
#include "app/ui_probe.h"
#include "msx/animation_edits.h"
#include "msx/composition.h"
#include "msx/layer_edits.h"

namespace {

// A thumbnail's side and the strip's width at 100%; both grow with the
// interface scale, so the strip shows at most nine thumbnails at once at any
// scale: at four vertices a run, 1,400 runs each keep its draw list under 65,536 vertices.
constexpr float thumbnailSideAt100 = 48.0f;
constexpr float stripWidthAt100 = 440.0f;
// Nine thumbnails of 1,400 runs come to 9 x 1,400 x 4 = 50,400 vertices, which leaves about 15,000
// of a 16-bit index range for the borders, labels and fields in the same child window.
constexpr size_t maxThumbnailRuns = 1400;

}  // namespace

// Both arguments are kept as references, so the document and the editor state must outlive this
// window.
ToolAnimations::ToolAnimations(Document& document, EditorState& spriteEditor)
    : document(document), spriteEditor(spriteEditor)
{
}

void ToolAnimations::init()
{
    setTitle("Animations");
    setHue(0.45f);
    // About 460 x 290, under Project Properties.
    setFirstPosition(ImVec2(1420, 440));
    setWindowFlags(ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize);
    currentAnimation = 0;
    selectedFrame = -1;
    deletePending = false;
    // The same index means another name in another project, so the name field has to be filled
    // again.
    nameFor = -1;
    // currentAnimation is 0 or more here, so -1 matches nothing and the next followStrip works out
    // both halves of the strip again.
    strip.animation = -1;
    typingTicks = -1;
    player = AnimationPlayer{};
    // Taken from the document as it stands, so that undo moves made before this point are not
    // followed by the next update.
    seenHistoryMoves = document.historyMoves();
    // Another project: a GIF still being written of the last one is given up.
    gifJob.cancel();
    // The file chooser is shared with other windows, so it is closed only if this window opened
    // it.
    if (gifChooserOpen && file_chooser::isShowing())
        file_chooser::close();
    gifChooserOpen = false;
}

// Null when there is no animation at the current index, as in an empty project. Callers look it up
// when they need it and do not keep the pointer over an edit, which may move the list's elements.
const Animation* ToolAnimations::current() const
{
    return animationAt(document.project().animations, currentAnimation);
}

// Notices an undo or redo by comparing the document's move counter with the last one seen, then
// selects the animation that move concerned. The index it sets is not checked here: update calls
// this before its clamp, which brings it back into the list.
void ToolAnimations::followUndo()
{
    if (document.historyMoves() == seenHistoryMoves)
        return;
    seenHistoryMoves = document.historyMoves();
    if (document.lastMoveFocus().animation >= 0)
        currentAnimation = document.lastMoveFocus().animation;
    // An undo can change the name while the index stays the same, so the index alone would not
    // show that the field is out of date.
    nameFor = -1;
}

void ToolAnimations::update()
{
    followUndo();
    takeGifOutcome();
    const std::vector<Animation>& list = document.project().animations;
    // With three animations an index of 3 becomes 2. An empty list gives 0, for which current()
    // returns null.
    currentAnimation = list.empty() ? 0 : std::clamp<int32_t>(currentAnimation, 0, int32_t(list.size()) - 1);
    const Animation* animation = current();
    // A selection past the end moves to the last frame: with 4 frames left, 6 becomes 3. Without
    // an animation or frames it becomes -1, meaning none.
    if (animation == nullptr || selectedFrame >= int32_t(animation->frames.size()))
        selectedFrame = animation == nullptr || animation->frames.empty() ? -1 : int32_t(animation->frames.size()) - 1;

    // A test's value serves one update only; resetting it to -1 returns the next one to ImGui's
    // delta time.
    const double seconds = nextFrameSeconds >= 0 ? nextFrameSeconds : double(ImGui::GetIO().DeltaTime);
    nextFrameSeconds = -1.0;
    // This comes before the isOpen test, so the player is given its time while the window is
    // closed too.
    player.advance(seconds);

    // Cleared before the early returns below, so the preview does not keep an old frame once the
    // window closes, loses its animation or has no frame to show.
    spriteEditor.playingGfx = -1;
    spriteEditor.onionGfx = -1;
    spriteEditor.playingAnimation = -1;
    spriteEditor.playingFrame = -1;
    // drawPlayer sets focused, and it keeps its last value while the window is not drawn; that is
    // why isOpen is tested as well.
    if (!isOpen() || !focused)
        stepped = false;
    // A playing animation reaches the preview whether or not the window has the focus; a paused
    // one needs stepped, which the line above drops with the focus.
    if (!isOpen() || animation == nullptr || !(player.playing() || stepped))
        return;
    const size_t gfxCount = document.project().spritesGFX.size();
    const int frame = player.currentFrame(*animation, gfxCount);
    if (frame < 0)
        return;
    spriteEditor.playingGfx = animation->frames[size_t(frame)].gfx;
    spriteEditor.playingAnimation = currentAnimation;
    spriteEditor.playingFrame = frame;
    // The onion skin is the frame before the one shown, as the player counts it; a negative answer
    // leaves onionGfx at -1.
    const int previous = onionSkin ? player.previousFrame(*animation, gfxCount) : -1;
    if (previous >= 0)
        spriteEditor.onionGfx = animation->frames[size_t(previous)].gfx;
}

// A running GIF counts even while the window is closed, since its progress and outcome are picked
// up by polling and not by a callback into the interface.
bool ToolAnimations::animating() const
{
    const Animation* animation = current();
    return gifJob.running()
        || (isOpen() && animation != nullptr && player.changing(*animation, document.project().spritesGFX.size()));
}

double ToolAnimations::secondsToChange() const
{
    const Animation* animation = current();
    if (animation == nullptr || gifJob.running())
        return 0.0;
    // A negative time from the player is raised to 0, so callers get a wait they can use directly.
    return std::max(player.secondsToNextFrame(*animation, document.project().spritesGFX.size()), 0.0);
}

// Runs `edit` on the current animation as a document step called `step`. The animation is looked
// up in the list the document passes in, and nothing is edited if the index is not in it. As a
// template defined in this source file, it can be called only from here.
void ToolAnimations::editCurrent(const char* step, auto&& edit)
{
    const int index = currentAnimation;
    document.editAnimations(step, index, [&](std::vector<Animation>& list) {
        if (Animation* animation = animationAt(list, index))
            edit(*animation);
    });
}

void ToolAnimations::drawContent()
{
    // Drawn before the animation is looked up, because a click in the list or on "Add Animation"
    // changes which one is current.
    drawList();
    const Animation* animation = current();
    if (animation == nullptr) {
        ImGui::TextUnformatted("No animation yet: \"Add Animation\" makes one.");
        return;
    }
    ImGui::Separator();
    drawSettings(*animation);
    // The parts before may have edited the animation, so each part gets a fresh pointer. It can be
    // used without a null test because these parts change an animation but do not remove one;
    // deletion waits for afterWindow.
    drawStrip(*current());
    drawFrameButtons(*current());
    drawPlayer(*current());
    drawGifExport(*current());
    // Since drawStrip followed them this frame only the frames can have changed.
    followStrip(*current(), false);
    ImGui::Text("Uses %d of the %d patterns", strip.patternsUsed, spriteGeometry.patternsPerBank());
    ui_probe::capture("Animations/Patterns Used");
}

// Gives the row's cached label, such as "01 Walk" for row 0 named "Walk". The pointer leads into
// listLabels, so it must be used before the next call, which may resize the list and move its
// strings.
const char* ToolAnimations::listLabel(size_t row, const std::string& name)
{
    if (listLabels.size() <= row)
        listLabels.resize(row + 1);
    ListLabel& label = listLabels[row];
    // The test for an empty text is needed for a fresh row: its stored name is empty, which would
    // match an animation without a name and leave the row blank.
    if (label.text.empty() || label.name != name) {
        label.name = name;
        controlsAsSpaces(name, shownName);
        char number[16];
        std::snprintf(number, sizeof number, "%02d ", int(row + 1));
        label.text = number + shownName;
    }
    return label.text.c_str();
}

void ToolAnimations::drawList()
{
    const std::vector<Animation>& list = document.project().animations;
    // As many rows at every scale; a window taller than the screen scrolls.
    ImGui::BeginChild("AnimationList", ImVec2(ui_scale::px(220), ui_scale::px(120)), true);
    // Only the rows in view are drawn.
    ImGuiListClipper clipper;
    clipper.Begin(int(list.size()));
    while (clipper.Step()) {
        for (size_t i = size_t(clipper.DisplayStart); i < size_t(clipper.DisplayEnd); ++i) {
            ImGui::PushID(int(i));
            // Clicking the row that is already current is ignored, so it neither drops the
            // selected frame nor rewinds the player.
            if (ImGui::Selectable(listLabel(i, list[i].name), int32_t(i) == currentAnimation)
                && int32_t(i) != currentAnimation) {
                currentAnimation = int32_t(i);
                selectedFrame = -1;
                player.rewind();
            }
            ui_probe::capture("Animations/row", int(i));
            ImGui::PopID();
        }
    }
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginGroup();
    if (ImGui::Button("Add Animation", ImVec2(ui_scale::px(120), ui_scale::px(20)))) {
        // The size before the edit is the index the appended animation gets: with three in the
        // list, the new one is number 3 counted from 0. It is selected only if the edit reports
        // success.
        const int added = int(list.size());
        if (document.editAnimations("Add Animation", added, addAnimation)) {
            currentAnimation = added;
            selectedFrame = -1;
            player.rewind();
        }
    }
    ui_probe::capture("Add Animation");
    if (current() != nullptr) {
        pushButtonHue(0.0f);
        // The click only raises the question. The list stays whole while the rest of the window is
        // drawn, and afterWindow deletes once the answer has come.
        if (ImGui::Button("DELETE", ImVec2(ui_scale::px(120), ui_scale::px(20)))) {
            deletePending = true;
            raiseAttention("Are you sure to DELETE " + current()->name + " Animation from Project ?");
        }
        ImGui::PopStyleColor(3);
        ui_probe::capture("Animations/DELETE");
    }
    ImGui::EndGroup();
}

// Carries out the deletion that drawList asked about. deleteAnimation sets `next` to the animation
// to select afterwards, and the selection, frame and player change only if the document accepted
// the edit.
void ToolAnimations::afterWindow()
{
    if (!takeAnswer(deletePending))
        return;
    const int index = currentAnimation;
    int32_t next = currentAnimation;
    if (document.editAnimations("Delete Animation", index,
                                [&](std::vector<Animation>& list) { deleteAnimation(list, index, next); })) {
        currentAnimation = next;
        selectedFrame = -1;
        player.rewind();
    }
}

void ToolAnimations::drawSettings(const Animation& animation)
{
    // The buffer holds what is being typed, so it is loaded when nameFor differs from the current
    // animation and not every frame. Its 32 bytes must have room for animationNameLength
    // characters and the closing zero.
    if (nameFor != currentAnimation) {
        std::memset(nameBuffer, 0, sizeof nameBuffer);
        controlsAsSpaces(animation.name, nameBuffer, size_t(animationNameLength) + 1);
        nameFor = currentAnimation;
    }
    ImGui::SetNextItemWidth(180);
    const bool typed = ImGui::InputText("Name", nameBuffer, size_t(animationNameLength) + 1);
    // The step opens before the first edit and closes when the field is left, so a whole round of
    // typing is one undo step. These queries refer to the last item drawn and so must follow the
    // InputText directly.
    if (ImGui::IsItemActivated())
        document.beginStep("Rename Animation");
    if (typed)
        editCurrent("Rename Animation", [&](Animation& a) { renameAnimation(a, nameBuffer); });
    if (ImGui::IsItemDeactivated())
        document.endStep();
    ui_probe::capture("Animations/Name");
    ImGui::SameLine();
    ImGui::TextDisabled("(%d characters at most)", animationNameLength);

    // Every stored rate but 50 shows as 60. The comparison below is with the stored value, so a
    // rate that is neither is set to 60 as soon as it is drawn, without a click.
    int rate = animation.rate == 50 ? 50 : 60;
    if (ImGui::RadioButton("50 Hz", rate == 50))
        rate = 50;
    ui_probe::capture("Animations/50 Hz");
    ImGui::SameLine();
    if (ImGui::RadioButton("60 Hz", rate == 60))
        rate = 60;
    ui_probe::capture("Animations/60 Hz");
    if (rate != animation.rate)
        editCurrent("Animation Rate", [&](Animation& a) { setAnimationRate(a, rate); });
    ImGui::SameLine();
    bool loop = animation.loop;
    if (ImGui::Checkbox("Loop", &loop))
        editCurrent("Animation Loop", [&](Animation& a) { setAnimationLoop(a, loop); });
    ui_probe::capture("Animations/Loop");
    ImGui::SameLine();
    // A setting of this window and not of the project, so it changes without an undo step.
    ImGui::Checkbox("Onion Skin", &onionSkin);
    ui_probe::capture("Animations/Onion Skin");
}

// Whether `kept` holds the layers of every Sprite GFX of `list`.
// Byte for byte, as the list is compared every frame. The kept layers are
// byte copies, so equal layers compare equal; padding that differs only
// makes the strip work its square out once more.
static bool sameLayers(const std::vector<std::vector<SpriteLayer>>& kept, const std::vector<SpriteGfx>& list)
{
    // Comparing with memcmp is meaningful only for types that can be copied as bytes, so a member
    // such as a string added to SpriteLayer has to stop the build here.
    static_assert(std::is_trivially_copyable_v<SpriteLayer>);
    if (kept.size() != list.size())
        return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::vector<SpriteLayer>& a = kept[i];
        const std::vector<SpriteLayer>& b = list[i].layers;
        // The sizes are compared first so that memcmp stays inside both vectors. Empty ones skip
        // it, as their data pointers may be null.
        if (a.size() != b.size() || (!a.empty() && std::memcmp(a.data(), b.data(), a.size() * sizeof(SpriteLayer)) != 0))
            return false;
    }
    return true;
}

// The strip's columns and labels, kept until the frames, the Sprite GFX
// count, the font or the scale change; the square and the patterns used
// until the frames or any Sprite GFX's layers change.
void ToolAnimations::followStrip(const Animation& animation, bool layersMayHaveChanged)
{
    const Project& project = document.project();
    const float thumbnailSide = ui_scale::px(thumbnailSideAt100);
    const float fontSize = ImGui::GetFontSize();
    // This block must not store the animation or the frames it compares: the test further down
    // needs the old values to see that the labels and columns are out of date too. The layers come
    // last, being the costliest to compare, and are skipped when the caller rules out a change.
    if (strip.animation != currentAnimation || !(strip.frames == animation.frames)
        || (layersMayHaveChanged && !sameLayers(strip.layers, project.spritesGFX))) {
        strip.square = animationSquare(animation, project.spritesGFX);
        strip.patternsUsed = patternsUsed(animation, project.spritesGFX);
        strip.layers.resize(project.spritesGFX.size());
        for (size_t i = 0; i < project.spritesGFX.size(); ++i)
            strip.layers[i] = project.spritesGFX[i].layers;
    }
    // If only layers changed, the block above has done all the work and the labels and columns
    // stay as they are.
    if (strip.animation == currentAnimation && strip.gfxCount == project.spritesGFX.size()
        && strip.frames == animation.frames && strip.fontSize == fontSize && strip.thumbnailSide == thumbnailSide)
        return;
    strip.animation = currentAnimation;
    strip.gfxCount = project.spritesGFX.size();
    strip.frames = animation.frames;
    strip.fontSize = fontSize;
    strip.thumbnailSide = thumbnailSide;
    strip.labels.resize(animation.frames.size());
    // One entry more than there are frames, the extra one holding the strip's full width.
    strip.columnX.resize(animation.frames.size() + 1);
    // Each column is as wide as its thumbnail or its label, whichever is wider.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // With 48 pixel thumbnails, narrower labels and a spacing of 8, two frames start at 0 and 56.
    // x ends at 112, and the last entry is 112 - 8 = 104, as no gap follows the last column.
    float x = 0.0f;
    for (size_t i = 0; i < animation.frames.size(); ++i) {
        const AnimationFrame& frame = animation.frames[i];
        StripLabel& label = strip.labels[i];
        // The number shown counts from 1. "GFX ", ten digits and the closing zero take 15 of the
        // label's 16 bytes.
        if (frameIsShown(frame, strip.gfxCount))
            std::snprintf(label.data(), label.size(), "GFX %d", frame.gfx + 1);
        else
            std::snprintf(label.data(), label.size(), "missing");
        strip.columnX[i] = x;
        x += std::max(thumbnailSide, ImGui::CalcTextSize(label.data()).x) + spacing;
    }
    strip.columnX[animation.frames.size()] = animation.frames.empty() ? 0.0f : x - spacing;
}

void ToolAnimations::drawStrip(const Animation& animation)
{
    // A thumbnail, its label and its ticks field, with room for the horizontal scroll bar.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float thumbnailSide = ui_scale::px(thumbnailSideAt100);
    const float columnHeight = thumbnailSide + style.ItemSpacing.y + ImGui::GetTextLineHeightWithSpacing()
        + ImGui::GetFrameHeight();
    const float height = columnHeight + style.WindowPadding.y * 2 + style.ScrollbarSize;
    ImGui::BeginChild("FrameStrip", ImVec2(ui_scale::px(stripWidthAt100), height), true,
                      ImGuiWindowFlags_HorizontalScrollbar);
    const int playing = player.currentFrame(animation, document.project().spritesGFX.size());
    // Must run before the square, labels and column edges are read below, as it brings them in
    // line with the animation's frames.
    followStrip(animation);
    const SpriteSpaceSquare& square = strip.square;
    const Project& project = document.project();
    // Palette 0 is not used for thumbnails: with three palettes, a current one of 0 becomes 1 and
    // one of 5 becomes 2. With fewer than two the clamp's upper bound would lie below its lower
    // one, hence the test.
    if (project.palettes.size() >= 2)
        thumbnails.follow(project.patterns, project.palettes[size_t(std::clamp<int32_t>(
                                               spriteEditor.currentPalette, 1, int32_t(project.palettes.size()) - 1))]);
    // Only the columns in view are drawn, and the one whose ticks are being typed.
    const ImVec2 start = ImGui::GetCursorPos();
    // Turns the scroll position into the strip's own coordinates, in which the first column starts
    // at 0. Unscrolled, it is negative by the window's padding.
    const float left = ImGui::GetScrollX() - start.x;
    const float right = left + ImGui::GetWindowWidth();
    const size_t count = animation.frames.size();
    // Counts the columns whose left edge is at or before x, leaving out the extra width entry at
    // the end.
    const auto firstEndingAfter = [&](float x) {
        return size_t(std::upper_bound(strip.columnX.begin(), strip.columnX.begin() + ptrdiff_t(count), x)
                      - strip.columnX.begin());
    };
    // The column holding the left edge is one before that count. With columns at 0, 56 and 112, a
    // view from 60 to 100 gives first = 1 and last = 2, so only column 1 is drawn. The lower limit
    // of 1 covers a negative left edge, where the count is 0.
    const size_t first = count == 0 ? 0 : std::max<size_t>(firstEndingAfter(left), 1) - 1;
    const size_t last = std::min(firstEndingAfter(right), count);
    // Taken and cleared here; drawColumn sets it again if the field still has the keyboard.
    const int typing = typingTicks;
    typingTicks = -1;
    const auto drawColumn = [&](size_t i) {
        ImGui::SetCursorPos(ImVec2(start.x + strip.columnX[i], start.y));
        // Every column uses the labels "thumbnail" and "##ticks", so the index is what keeps their
        // ImGui IDs apart.
        ImGui::PushID(int(i));
        ImGui::BeginGroup();
        drawThumbnail(animation, int(i), square);
        const AnimationFrame& frame = animation.frames[i];
        ImGui::TextUnformatted(strip.labels[i].data());
        int ticks = frame.ticks;
        ImGui::SetNextItemWidth(thumbnailSide);
        // Steps of 0 leave out the plus and minus buttons, which would not fit under a thumbnail.
        const bool typed = ImGui::InputInt("##ticks", &ticks, 0, 0);
        if (ImGui::IsItemActivated())
            document.beginStep("Frame Ticks");
        if (typed)
            editCurrent("Frame Ticks", [&](Animation& a) { setFrameTicks(a, int(i), ticks); });
        if (ImGui::IsItemDeactivated())
            document.endStep();
        if (ImGui::IsItemActive())
            typingTicks = int(i);
        ui_probe::capture("Animations/ticks", int(i));
        ImGui::EndGroup();
        // The rectangle is the whole group's, the last item once EndGroup has run, so it frames
        // thumbnail, label and ticks together.
        if (int(i) == playing)
            ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                                IM_COL32(255, 255, 0, 255));
        ImGui::PopID();
    };
    // ImGui drops an active field that is not submitted in a frame. Scrolling it out of view would
    // then end the typing without IsItemDeactivated being seen, and the undo step would stay open.
    if (typing >= 0 && size_t(typing) < count && (size_t(typing) < first || size_t(typing) >= last))
        drawColumn(size_t(typing));
    for (size_t i = first; i < last; ++i)
        drawColumn(i);
    // The whole strip's width, for the scroll bar.
    if (count > 0) {
        // Columns out of view add nothing to the content size, so an empty item as wide as the
        // strip stands in for them.
        ImGui::SetCursorPos(start);
        ImGui::Dummy(ImVec2(strip.columnX[count], columnHeight));
    }
    ImGui::EndChild();
}

void ToolAnimations::drawThumbnail(const Animation& animation, int frame, const SpriteSpaceSquare& square)
{
    // Read before the button is placed, because that moves the cursor on.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float thumbnailSide = ui_scale::px(thumbnailSideAt100);
    const bool selected = frame == selectedFrame;
    if (ImGui::InvisibleButton("thumbnail", ImVec2(thumbnailSide, thumbnailSide)))
        selectedFrame = frame;
    ui_probe::capture("Animations/frame", frame);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(origin, ImVec2(origin.x + thumbnailSide, origin.y + thumbnailSide), IM_COL32(40, 40, 40, 255));
    if (selected)
        draw->AddRect(origin, ImVec2(origin.x + thumbnailSide, origin.y + thumbnailSide), IM_COL32(255, 255, 255, 255),
                      0.0f, 0, 2.0f);
    // Saves sampling and drawing for a column that is drawn only because its ticks field is in
    // use.
    if (!ImGui::IsItemVisible())
        return;
    const Project& project = document.project();
    // A frame whose Sprite GFX no longer exists keeps the plain dark square, above the label
    // "missing".
    const SpriteGfx* gfx = gfxAt(project.spritesGFX, animation.frames[size_t(frame)].gfx);
    if (gfx == nullptr || project.palettes.size() < 2)
        return;
    if (square.side == 0)
        return;
    // The square every frame's layers fit in, the same for each thumbnail of
    // the strip, sampled once a screen pixel at most.
    const ThumbnailRuns& thumbnail
        = thumbnails.thumbnail(size_t(frame), *gfx, project.patterns, square, int(thumbnailSide), maxThumbnailRuns);
    const std::vector<ColourRun>& runs = thumbnail.runs();
    // Screen pixels per sample: 48 pixels over 16 samples give 3, so a run at x = 4 of length 5
    // covers pixels 12 to 27.
    const float scale = thumbnailSide / float(thumbnail.samples());
    // The rectangles AddRectFilled would add (none for a clear colour), reserved at once.
    int shown = 0;
    for (const ColourRun& run : runs)
        shown += (run.colour & IM_COL32_A_MASK) != 0;
    if (shown == 0)
        return;
    // Six indices and four vertices for each rectangle. The space reserved has to match what is
    // written, so the loop below must skip exactly the runs the count left out.
    draw->PrimReserve(6 * shown, 4 * shown);
    QuadWriter writer(*draw);
    for (const ColourRun& run : runs) {
        if ((run.colour & IM_COL32_A_MASK) == 0)
            continue;
        const float x = origin.x + float(run.x) * scale;
        const float y = origin.y + float(run.y) * scale;
        writer.rect(ImVec2(x, y), ImVec2(x + float(run.length) * scale, y + scale), run.colour);
    }
}

void ToolAnimations::drawFrameButtons(const Animation& animation)
{
    const int gfxCount = int(document.project().spritesGFX.size());
    // The button comes first in the condition so that it is drawn in any case; a click does
    // nothing unless the sprite editor's current Sprite GFX exists.
    if (ImGui::Button("Add Frame") && spriteEditor.currentGfx >= 0 && spriteEditor.currentGfx < gfxCount) {
        const int32_t gfx = spriteEditor.currentGfx;
        // The frame count before the edit is the new frame's index. The selection moves there only
        // if addFrame accepts the frame.
        const int32_t added = int32_t(animation.frames.size());
        editCurrent("Add Frame", [&](Animation& a) {
            if (addFrame(a, gfx))
                selectedFrame = added;
        });
    }
    ui_probe::capture("Animations/Add Frame");
    // Shown greyed out until a frame of the strip is picked, so that they can be found.
    const int frame = selectedFrame;
    const bool picked = frame >= 0 && frame < int(animation.frames.size());
    ImGui::BeginDisabled(!picked);
    ImGui::SameLine();
    // The frame's index goes in as a copy and selectedFrame by name, so the edit can move the
    // selection without changing which frame it works on.
    if (ImGui::Button("Remove Frame"))
        editCurrent("Remove Frame", [&](Animation& a) { removeFrame(a, frame, selectedFrame); });
    ui_probe::capture("Animations/Remove Frame");
    ImGui::SameLine();
    if (ImGui::ArrowButton("##frameLeft", ImGuiDir_Left))
        editCurrent("Move Frame", [&](Animation& a) { moveFrame(a, frame, -1, selectedFrame); });
    ui_probe::capture("Animations/Move Left");
    ImGui::SameLine();
    if (ImGui::ArrowButton("##frameRight", ImGuiDir_Right))
        editCurrent("Move Frame", [&](Animation& a) { moveFrame(a, frame, +1, selectedFrame); });
    ui_probe::capture("Animations/Move Right");
    ImGui::EndDisabled();
    // ImGui reports no hover over a disabled item unless this flag is given.
    if (!picked && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Click a frame in the strip to remove or move it");
}

void ToolAnimations::drawPlayer(const Animation& animation)
{
    const size_t gfxCount = document.project().spritesGFX.size();
    // Child windows count too, so a click in the list or the strip does not take the paused frame
    // off the preview.
    focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    if (ImGui::Button("|<")) {
        player.rewind();
        stepped = true;
    }
    ui_probe::capture("Animations/First");
    ImGui::SameLine();
    if (ImGui::Button("<|")) {
        player.stepBack(animation, gfxCount);
        stepped = true;
    }
    ui_probe::capture("Animations/Step Back");
    ImGui::SameLine();
    if (ImGui::Button(player.playing() ? "Pause" : "Play", ImVec2(ui_scale::px(60), 0))) {
        // Setting stepped along with it keeps the frame in the preview after a pause, when
        // playing() no longer does.
        player.togglePlay();
        stepped = true;
    }
    ui_probe::capture("Animations/Play");
    ImGui::SameLine();
    if (ImGui::Button("|>")) {
        player.stepForward(animation, gfxCount);
        stepped = true;
    }
    ui_probe::capture("Animations/Step Forward");
    // Space plays and pauses while the window has the keyboard and no field does.
    if (focused && !ImGui::GetIO().WantTextInput && commandKeyPressed(CommandId::PlayPause)) {
        player.togglePlay();
        stepped = true;
    }
    // Asked after the buttons and the key, so the text shows the position they have just set.
    const int frame = player.currentFrame(animation, gfxCount);
    ImGui::SameLine();
    if (frame >= 0)
        ImGui::Text("frame %d of %d", frame + 1, int(animation.frames.size()));
    else
        ImGui::TextUnformatted("no frame to show");
    ui_probe::capture("Animations/Frame Shown");
}

void ToolAnimations::drawGifExport(const Animation& animation)
{
    // Progress and "Cancel" take the place of the export controls, so no second GIF can be started
    // from here while one is being written.
    if (gifJob.running()) {
        ImGui::Text("Writing GIF: frame %d of %d", gifJob.framesWritten(), gifJob.frameCount());
        ui_probe::capture("Animations/GIF Progress");
        ImGui::SameLine();
        if (ImGui::Button("Cancel"))
            gifJob.requestStop();
        ui_probe::capture("Animations/GIF Cancel");
        return;
    }
    static constexpr int zooms[] = {1, 2, 3, 4, 8, 16};
    static constexpr const char* zoomLabels[] = {"x1", "x2", "x3", "x4", "x8", "x16"};
    // The position in zooms is also the position in zoomLabels, so both must keep the same order.
    // A zoom of 4 gives 3; one that is not in the table gives 6, past the end, and shows as x4.
    int choice = int(std::find(std::begin(zooms), std::end(zooms), gifZoom) - std::begin(zooms));
    if (choice >= int(std::size(zooms)))
        choice = 3;
    ImGui::SetNextItemWidth(ui_scale::px(60));
    if (ImGui::Combo("Zoom", &choice, zoomLabels, int(std::size(zoomLabels))))
        gifZoom = zooms[choice];
    ui_probe::capture("Animations/GIF Zoom");
    ImGui::SameLine();
    // Looked at every frame without building the list of shown frames.
    const Project& project = document.project();
    const size_t gfxCount = project.spritesGFX.size();
    const bool exportable = project.palettes.size() >= 2
        && std::any_of(animation.frames.begin(), animation.frames.end(),
                       [&](const AnimationFrame& frame) { return frameIsShown(frame, gfxCount); });
    ImGui::BeginDisabled(!exportable);
    if (ImGui::Button("Export GIF..."))
        openGifChooser(animation);
    ImGui::EndDisabled();
    ui_probe::capture("Animations/Export GIF");
    if (!exportable && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("The animation shows no frame: add a frame of a Sprite GFX that exists");
}

void ToolAnimations::openGifChooser(const Animation& animation)
{
    const std::string& projectFile = document.project().fileName;
    // An unsaved project has no file name and starts the chooser in ".". A file name without a
    // folder has an empty parent path, which becomes "." in the call below.
    const std::string folder = projectFile.empty() ? "." : std::filesystem::path(projectFile).parent_path().string();
    if (!file_chooser::open(gifChooserKey, "Export Animation GIF", ".gif", folder.empty() ? "." : folder, 1,
                            file_chooser::flagModal | file_chooser::flagConfirmOverwrite))
        return;
    file_chooser::proposeName(exporter::gifFileName(animation.name));
    gifChooserOpen = true;
    // Kept apart from currentAnimation, so the export is of the animation the chooser was opened
    // for even if another is selected by the time it closes.
    gifAnimation = currentAnimation;
}

void ToolAnimations::drawModalWindows()
{
    if (!gifChooserOpen)
        return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImVec2 minSize(2 * display.x / 5, 2 * display.y / 5);
    const ImVec2 maxSize(display.x / 2, display.y / 2);
    if (!file_chooser::display(gifChooserKey, ImGuiWindowFlags_NoCollapse, minSize, maxSize))
        return;
    // The path has to be read before the chooser is closed; it stays empty if the user backed out,
    // and then nothing is written.
    const std::string path = file_chooser::isOk() ? file_chooser::filePathName() : std::string();
    file_chooser::close();
    gifChooserOpen = false;
    if (!path.empty())
        startGif(path);
}

// The writer reads copies only: the project may change, or another be
// opened, while it runs.
void ToolAnimations::startGif(const std::string& path)
{
    const Project& project = document.project();
    const Animation* animation = animationAt(project.animations, gifAnimation);
    // Checked again because the project may have changed while the chooser was open. The clamp
    // below also relies on there being two palettes.
    if (animation == nullptr || !hasShownFrame(project, *animation) || project.palettes.size() < 2)
        return;
    const int32_t palette = std::clamp<int32_t>(spriteEditor.currentPalette, 1, int32_t(project.palettes.size()) - 1);
    // previewMode may not have been set, and calling an empty std::function throws.
    const CompositionMode mode = previewMode ? previewMode() : CompositionMode::OrDraw;
    gifJob.start(path, exporter::copyForGif(project, *animation, project.palettes[size_t(palette)]), mode, gifZoom,
                 gifFrameWritten);
}

// Polled from update, so messages are raised on the interface's thread and not the writer's. A
// written GIF is reported with its frames and size, a failure with its message, and a cancelled
// one without a word.
void ToolAnimations::takeGifOutcome()
{
    if (!gifJob.finished())
        return;
    const std::string path = gifJob.path();
    const exporter::AnimationGifOutcome outcome = gifJob.takeOutcome();
    if (outcome.written)
        raiseDone("GIF written: " + path + " (" + std::to_string(outcome.frames) + " frames, "
                  + exporter::sizeText(outcome.bytes) + ")");
    else if (!outcome.cancelled)
        raiseError(outcome.message);
}
