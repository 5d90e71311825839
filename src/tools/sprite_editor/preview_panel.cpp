/*
 * Draws the current Sprite GFX, or the frame of a playing animation, as a zoomed and scrolled
 * picture with its controls underneath. draw() swaps in the offsets that belong to the current
 * Sprite GFX, composes and paints the picture, lays the warning bars, layer cursor and anchor over
 * it, and then handles clicks. The controls come after the picture, so a new zoom or offset is
 * seen from the next frame on. composeCurrentGfx() fills `current` and `warnings`, which the
 * underlay, the bars and the warning list read until the next composition.
 */
#include "tools/sprite_editor/preview_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <imgui_internal.h>

#include "app/core/ui_scale.h"
#include "base/display_text.h"
#include "app/tool_base.h"
#include "app/ui_probe.h"
#include "msx/composition.h"
#include "msx/layer_edits.h"

namespace {

// Stands in when no palette is chosen. currentPalette() returns a reference, so the fallback has
// to outlive the call.
const Palette noPalette{};

constexpr ImU32 overfullMark = IM_COL32(255, 0, 0, 255);
constexpr ImU32 hiddenOrMark = IM_COL32(255, 160, 0, 255);
constexpr float markWidth = 4.0f;
constexpr size_t listedWarnings = 8;  // more are summed up in one line
constexpr int shownWarningLines = 3;  // the list's height; more lines scroll

constexpr ImGuiInputTextFlags numberFieldFlags =
    ImGuiInputTextFlags_CharsUppercase | ImGuiInputTextFlags_EnterReturnsTrue;

// A preview offset field: three characters showing the offset's integer part.
// True when Enter was pressed; `typed` then holds the value read.
bool offsetField(const char* id, float offset, int& typed)
{
    // Three characters and the terminator: snprintf cuts anything longer. The buffer is refilled
    // from the offset on each call, and int() drops the fraction, so 12.7 shows as 12.
    char text[4];
    std::snprintf(text, sizeof text, "%d", int(offset));
    ImGui::SetNextItemWidth(ui_scale::px(28));
    // With EnterReturnsTrue, typing alone does not report a change, so the caller's offset stays
    // as it was until Enter.
    const bool entered = ImGui::InputText(id, text, sizeof text, numberFieldFlags);
    ui_probe::capture(id);
    if (entered)
        typed = readLeadingInt(text);
    return entered;
}

}  // namespace

// The emulator link and the message tool are held by reference, so both must outlive the panel.
PreviewPanel::PreviewPanel(Document& document, EditorState& state, ToolBase& messages, openmsx_link::Link& emulator)
    : EditorPanel(document, state), emulator(emulator), messages(messages)
{
}

void PreviewPanel::reset()
{
    orDraw = true;
    showLayerCursor = true;
    // With the kept offsets gone and viewedGfx at -1, followCurrentGfx() has nothing to store and
    // treats the next Sprite GFX as never shown, which centres it. The zoom is left alone.
    views.clear();
    viewedGfx = -1;
}

void PreviewPanel::forgetGfx(int gfx)
{
    // Indices after the deleted one move down by one, and viewedGfx must follow: with 5 in view,
    // deleting 2 makes it 4. Deleting the one in view gives -1, so that followCurrentGfx() does
    // not store the old offsets under an index that now means another Sprite GFX.
    views.erase(gfx);
    if (gfx == viewedGfx)
        viewedGfx = -1;
    else if (gfx < viewedGfx)
        --viewedGfx;
}

void PreviewPanel::followCurrentGfx()
{
    if (state.currentGfx == viewedGfx)
        return;
    // The old offsets must be stored before viewedGfx and the offsets are overwritten below. At -1
    // they belong to no Sprite GFX and are dropped.
    if (viewedGfx >= 0)
        views.keep(viewedGfx, {offsetX, offsetY});
    viewedGfx = state.currentGfx;
    if (const PreviewOffsets* kept = views.find(viewedGfx)) {
        offsetX = kept->x;
        offsetY = kept->y;
        // The zoom is shared by all Sprite GFX and may have changed since these offsets were kept,
        // so they are brought back into the range of the present zoom.
        clampPreviewOffsets(zoom, offsetX, offsetY);
    } else {
        centreOnLayer();
    }
}

const Palette& PreviewPanel::currentPalette() const
{
    // Index 0 counts as no palette chosen, even if the project holds an entry there. The lower
    // bound is tested first, so a negative index never reaches the cast to size_t.
    const bool paletteChosen = state.currentPalette >= 1 && size_t(state.currentPalette) < project().palettes.size();
    return paletteChosen ? project().palettes[size_t(state.currentPalette)] : noPalette;
}

uint32_t PreviewPanel::codeRgba(int code) const { return paletteCodeRgba(currentPalette(), code); }

int PreviewPanel::underlayCode(const SpriteLayer& layer, int x, int y) const
{
    return composedUnderlayCode(composed(), layer, x, y);
}

void PreviewPanel::runOnMsx2()
{
    // Sends the Sprite GFX being edited, even while the preview shows a frame of an animation.
    const SpriteGfx* gfx = gfxAt(project().spritesGFX, state.currentGfx);
    if (gfx == nullptr)
        return;
    // An empty string means the run raised no error; any other text goes to the popup.
    const std::string error = emulator.runRom(*gfx, project().patterns, currentPalette(), {}, geometryOf(project()));
    if (!error.empty())
        messages.raiseError(error);
}

void PreviewPanel::centreOnLayer()
{
    // The leading :: picks the free function, since the member of the same name would hide it.
    // Without a current layer the offsets stay where they are, only limited to what the zoom
    // allows.
    if (const SpriteLayer* layer = layerAt(project().spritesGFX, state.currentGfx, state.currentLayer))
        ::centreOnLayer(*layer, zoom, offsetX, offsetY);
    else
        clampPreviewOffsets(zoom, offsetX, offsetY);
}

// "Preview: walk, frame 3" while an animation's frame is shown instead of
// the Sprite GFX being edited.
void PreviewPanel::drawTitle()
{
    const std::vector<Animation>& animations = project().animations;
    // Each index is checked before use, since the animation list may be shorter than the playing
    // index. A negative index means that nothing plays.
    if (state.playingGfx < 0 || state.playingAnimation < 0 || size_t(state.playingAnimation) >= animations.size()) {
        ImGui::TextUnformatted("Sprite GFX Preview");
        ui_probe::capture("Preview/Title");
        return;
    }
    controlsAsSpaces(animations[size_t(state.playingAnimation)].name, titleText);
    titleText.insert(0, "Preview: ");
    titleText += ", frame ";
    // Frames are counted from 0 in the state and from 1 in the title: playingFrame 2 reads "frame
    // 3".
    titleText += std::to_string(state.playingFrame + 1);
    ImGui::TextUnformatted(titleText.c_str());
    ui_probe::capture("Preview/Title");
}

void PreviewPanel::draw()
{
    drawTitle();
    const std::vector<SpriteGfx>& list = project().spritesGFX;
    // An empty list takes precedence in the message: with neither a Sprite GFX nor a palette, the
    // user is told to add the Sprite GFX.
    if (!EditorState::hasPaintablePalette(project()) || list.empty()) {
        const char* message = list.empty() ? "No Sprite GFX created.\nAdd one SPRITE GFX to preview it"
                                           : "No Palette to paint\nCreate one in PALETTES Window";
        ImGui::TextUnformatted(message);
        ui_probe::capture(message);
        const float side = ui_scale::px(float(spriteGeometry.spaceSide));
        // Takes the room of the picture, so the column keeps its size while there is nothing to
        // show.
        ImGui::Dummy(ImVec2(side, side));
        return;
    }

    // Must run before anything is drawn, since render(), the cursor, the anchor and the clicks all
    // turn offsets into positions.
    followCurrentGfx();
    runPaintKey();
    const float side = ui_scale::px(float(spriteGeometry.spaceSide));
    ImGui::BeginChild("SpriteGFXPreview", ImVec2(side, side), false);
    // Read before render(), which moves the cursor to the bottom of the picture. All overlays and
    // clicks measure from this corner.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    render();
    // The draw list paints in the order of the calls, so the cursor and the anchor have to follow
    // render() to lie on top of the picture.
    drawLayerCursor(origin);
    drawAnchor(origin);
    placeAnchor(origin);
    runPaint(origin);
    ImGui::EndChild();

    drawZoomButtons();
    drawOffsets();
    // The x1 button sets both offsets to 0, and the cross is offered only at the larger zooms,
    // where part of the picture lies outside the view.
    if (zoom > 1) {
        ImGui::SameLine();
        drawMoveCross();
    }
    drawBackgroundColour();
    const bool run = ImGui::Button("Run on MSX2");
    ui_probe::capture("Run on MSX2");
    if (run)
        runOnMsx2();
    drawPaintRefusal();
    drawWarningList();
}

void PreviewPanel::drawLayerCursor(ImVec2 origin)
{
    const SpriteLayer* layer = layerAt(project().spritesGFX, state.currentGfx, state.currentLayer);
    if (!showLayerCursor || layer == nullptr)
        return;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float z = pixelSide();
    const float side = float(geometryOf(project()).patternSide) * z;
    // A sprite position becomes a screen position by taking off the offset and then scaling: a
    // layer at X 20 with offset 12 and 4 screen pixels per sprite pixel starts 32 pixels right of
    // the origin.
    const ImVec2 p(origin.x + (float(layer->x) - offsetX) * z, origin.y + (float(layer->y) - offsetY) * z);
    draw->AddRect(p, ImVec2(p.x + side, p.y + side), IM_COL32(0, 0, 255, 127));
    // The layer's number goes under its frame, and only when a whole text line still fits between
    // the frame and the bottom of the view.
    if (p.y + side - origin.y < ui_scale::px(float(spriteGeometry.spaceSide)) - ImGui::GetTextLineHeight()) {
        // Room for the longest 32-bit value, "-2147483648", and its terminator.
        char number[12];
        std::snprintf(number, sizeof number, "%02i", state.currentLayer);
        draw->AddText(ImVec2(p.x, p.y + side), ImGui::GetColorU32(ImGuiCol_Text), number);
    }
    // The hover position is in pixels of the pattern being edited, -1 meaning none, so it is shown
    // only when the current layer uses that pattern. It counts from the layer's corner.
    if (layer->pattern == state.currentPattern && state.hoverX != -1 && state.hoverY != -1) {
        const ImVec2 q(p.x + float(state.hoverX) * z, p.y + float(state.hoverY) * z);
        draw->AddRectFilled(q, ImVec2(q.x + z, q.y + z), IM_COL32(63, 63, 63, 127));
        draw->AddRect(ImVec2(q.x - 1, q.y - 1), ImVec2(q.x + z + 1, q.y + z + 1), IM_COL32(255, 255, 255, 127));
    }
}

void PreviewPanel::drawZoomButtons()
{
    ImGui::Text("Current Zoom x%i", zoom);
    static constexpr struct {
        const char* label;
        int zoom;
    } zoomButtons[] = {{"x1", 1}, {"x2", 2}, {"x4", 4}, {"x8", 8}, {"x16", 16}};
    for (const auto& button : zoomButtons) {
        if (button.zoom != 1)
            ImGui::SameLine();
        if (ImGui::Button(button.label)) {
            // Set before centreOnLayer(), which works out the offsets from the zoom.
            zoom = button.zoom;
            if (button.zoom == 1) {
                offsetX = offsetY = 0;
            } else {
                centreOnLayer();
            }
        }
        ui_probe::capture(button.label);
    }
}

// The offsets are the view's, not the project's: typing one changes no data.
void PreviewPanel::drawOffsets()
{
    // The group makes these rows one item, so that draw() can put the move cross beside all of
    // them with SameLine().
    ImGui::BeginGroup();
    // The chip always mixes OR sprites its own way: "OR Draw" has no say
    // then; sprite mode 1 has no OR at all.
    bool modeChanged = false;
    if (geometryOf(project()).spriteMode != 1) {
        ImGui::BeginDisabled(exact);
        modeChanged = ImGui::Checkbox("OR Draw", &orDraw);
        ImGui::EndDisabled();
        ui_probe::capture("OR Draw");
        ImGui::SameLine();
    }
    modeChanged |= ImGui::Checkbox("V9938 Exact", &exact);
    ui_probe::capture("V9938 Exact");
    // The canvas, drawn before the preview, shows the new mode from the next frame on.
    if (modeChanged)
        composeCurrentGfx();
    ImGui::Checkbox("Layer & Cursor", &showLayerCursor);
    ui_probe::capture("Layer & Cursor");
    ImGui::SameLine();
    drawPaintToggle();
    // Paint mode paints what the chip shows.
    if (paint && !exact) {
        // Unticking "V9938 Exact" while painting therefore has no lasting effect: it is set again
        // in the same frame, and the picture is composed once more for it.
        exact = true;
        composeCurrentGfx();
    }
    ImGui::TextUnformatted("Offset X:");
    ImGui::SameLine();
    // Shared by both fields, as offsetField() writes it only when it returns true.
    int typed = 0;
    if (offsetField("##XOffsetPrev", offsetX, typed)) {
        offsetX = float(typed);
        clampPreviewOffsets(zoom, offsetX, offsetY);
    }
    ImGui::SameLine();
    ImGui::TextUnformatted("Y:");
    ImGui::SameLine();
    if (offsetField("##YOffsetPrev", offsetY, typed)) {
        offsetY = float(typed);
        clampPreviewOffsets(zoom, offsetX, offsetY);
    }
    ImGui::EndGroup();
}

void PreviewPanel::drawMoveCross()
{
    ImGui::BeginGroup();
    if (ImGui::BeginTable("MoveBG", 3)) {
        const float limit = float(spriteGeometry.maxLayerOffset());
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(1);
        // The offset is the view's top left corner in sprite pixels, so "UP" lowers it and the
        // picture moves down. One press is one sprite pixel at any zoom, and the test stops at the
        // edge.
        if (ImGui::ArrowButton("UP", ImGuiDir_Up) && offsetY > 0)
            offsetY -= 1;
        ui_probe::capture("MoveBG/UP");
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        if (ImGui::ArrowButton("Left", ImGuiDir_Left) && offsetX > 0)
            offsetX -= 1;
        ui_probe::capture("MoveBG/Left");
        // The size of the item just drawn, taken here so that the "C" button matches the arrows
        // around it.
        const ImVec2 arrow = ImGui::GetItemRectSize();
        ImGui::TableSetColumnIndex(1);
        if (ImGui::Button("C", arrow))
            centreOnLayer();
        ui_probe::capture("MoveBG/C");
        ImGui::TableSetColumnIndex(2);
        if (ImGui::ArrowButton("Right", ImGuiDir_Right) && offsetX < limit)
            offsetX += 1;
        ui_probe::capture("MoveBG/Right");
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(1);
        if (ImGui::ArrowButton("Down", ImGuiDir_Down) && offsetY < limit)
            offsetY += 1;
        ui_probe::capture("MoveBG/Down");
        ImGui::EndTable();
    }
    ImGui::EndGroup();
}

void PreviewPanel::drawBackgroundColour()
{
    // ImGui edits four floats from 0 to 1, while the background is kept packed, red in the lowest
    // byte and alpha in the highest.
    float colour[4] = {
        float(background & 0xFF) / 255.0f,
        float((background >> 8) & 0xFF) / 255.0f,
        float((background >> 16) & 0xFF) / 255.0f,
        float((background >> 24) & 0xFF) / 255.0f,
    };
    constexpr ImGuiColorEditFlags backgroundFlags =
        ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_DisplayRGB;
    if (ImGui::ColorEdit4("Background Color", colour, backgroundFlags)) {
        uint32_t packed = 0;
        for (int i = 0; i < 4; ++i) {
            // Clamped so that a channel cannot exceed 255 and spill into the next byte.
            const float channel = std::clamp(colour[i], 0.0f, 1.0f);
            // Adding 0.5 rounds to the nearest value: 0.5 gives 127.5, then 128. Plain truncation
            // could lower an untouched channel by one on its way through float and back.
            packed |= uint32_t(channel * 255.0f + 0.5f) << (8 * i);
        }
        background = packed;
    }
    ui_probe::capture("Background Color");
}

void PreviewPanel::composeGfxAt(int32_t index, ComposedView& out) const
{
    // gfxAt() gives null for an index without a Sprite GFX, and compose() is called even then, so
    // `out` does not keep an earlier picture.
    out.compose(mode(), gfxAt(project().spritesGFX, index), project().patterns, geometryOf(project()));
}

void PreviewPanel::composeCurrentGfx()
{
    composeGfxAt(state.currentGfx, current);
    // Refreshed together with the composition, so the marks and the list describe the same state
    // of the Sprite GFX as the picture.
    warnings.refresh(gfxAt(project().spritesGFX, state.currentGfx), project().patterns, geometryOf(project()));
}

// The Sprite GFX the preview shows: the current one, or the animation's
// frame while one plays. The underlay and the warnings stay on the current one.
const std::vector<ColourRun>& PreviewPanel::shownRuns()
{
    // Done even while an animation's frame is shown, because the underlay and the warnings read
    // the current Sprite GFX's composition.
    composeCurrentGfx();
    const int32_t shownGfx = state.previewGfx();
    if (shownGfx == state.currentGfx)
        return current.runs(cellsInView(), currentPalette());
    // Static because a reference to it is returned.
    static const std::vector<ColourRun> nothingShown;
    const SpriteGfx* gfx = gfxAt(project().spritesGFX, shownGfx);
    if (gfx == nullptr)
        return nothingShown;
    // The cache is given the mode, patterns, geometry and palette before it is asked for a
    // picture, so the runs answer to the present settings.
    playedPictures.follow(mode(), project().patterns, geometryOf(project()), currentPalette());
    return playedPictures.runs(size_t(shownGfx), *gfx, cellsInView());
}

// The anchor the Sprite GFX has of its own, as a cross on its pixel.
void PreviewPanel::drawAnchor(ImVec2 origin)
{
    const SpriteGfx* gfx = gfxAt(project().spritesGFX, state.currentGfx);
    if (gfx == nullptr || !gfx->anchor)
        return;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float z = pixelSide();
    // Two sprite pixels long, but at least 6 scaled units, so the cross stays visible at a low
    // zoom: at scale 1, x1 gives 6 and x4 gives 8.
    const float arm = std::max(z * 2.0f, ui_scale::px(6.0f));
    // The half pixel puts the centre of the cross in the middle of the sprite pixel and not on its
    // corner.
    const ImVec2 c(origin.x + (float(gfx->anchor->x) - offsetX + 0.5f) * z,
                   origin.y + (float(gfx->anchor->y) - offsetY + 0.5f) * z);
    const ImU32 colour = IM_COL32(255, 255, 0, 255);
    draw->AddLine(ImVec2(c.x - arm, c.y), ImVec2(c.x + arm + 1.0f, c.y), colour);
    draw->AddLine(ImVec2(c.x, c.y - arm), ImVec2(c.x, c.y + arm + 1.0f), colour);
}

// A click with Ctrl held puts the anchor on the pixel clicked: one step.
void PreviewPanel::placeAnchor(ImVec2 origin)
{
    // Hovering is tested for the child window that holds the picture, so this must be called
    // between its BeginChild and EndChild.
    if (!ImGui::GetIO().KeyCtrl || !ImGui::IsWindowHovered() || !ImGui::IsMouseClicked(ImGuiMouseButton_Left))
        return;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const float z = pixelSide();
    const int last = spriteGeometry.spaceSide - 1;
    // The reverse of the drawing formula: 37 screen pixels right of the origin at 4 per sprite
    // pixel with offset 10 is 19.25, so X 19. The clamp keeps the point inside the sprite space.
    const SpritePoint point{std::clamp(int(std::floor((mouse.x - origin.x) / z + offsetX)), 0, last),
                            std::clamp(int(std::floor((mouse.y - origin.y) / z + offsetY)), 0, last)};
    const SpriteGfx* gfx = gfxAt(project().spritesGFX, state.currentGfx);
    // Clicking the pixel that already holds the anchor makes no step.
    if (gfx == nullptr || gfx->anchor == point)
        return;
    document.editGfx("Set Anchor", state.currentGfx, state.currentLayer,
                     [&](SpriteGfx& edited) { edited.anchor = point; });
}

// One rectangle per run; only the cells in view have runs.
void PreviewPanel::drawRuns(ImVec2 origin, const std::vector<ColourRun>& runs)
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float z = pixelSide();
    for (const ColourRun& run : runs) {
        // Scaled like the layer cursor. A run may begin left of the view or end beyond it; the
        // child window's clipping cuts off the rest.
        const float left = origin.x + (float(run.x) - offsetX) * z;
        const float top = origin.y + (float(run.y) - offsetY) * z;
        draw->AddRectFilled(ImVec2(left, top), ImVec2(left + z * float(run.length), top + z), run.colour);
    }
}

void PreviewPanel::renderOnionSkin(ImVec2 origin)
{
    if (gfxAt(project().spritesGFX, state.onionGfx) == nullptr)
        return;
    // Composed into its own view, so `current` keeps the picture that the underlay reads.
    composeGfxAt(state.onionGfx, onion);
    drawRuns(origin, onion.runs(cellsInView(), currentPalette(), 0x50));
}

void PreviewPanel::render()
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float viewSide = ui_scale::px(float(spriteGeometry.spaceSide));
    // Painted from back to front: background, onion skin, the shown picture, then the marks.
    draw->AddRectFilled(origin, ImVec2(origin.x + viewSide, origin.y + viewSide), background);
    renderOnionSkin(origin);
    // shownRuns() also refreshes the warnings, so it must come before drawWarningMarks(), which
    // would otherwise draw those of the previous composition.
    drawRuns(origin, shownRuns());
    drawWarningMarks(origin);
    // Draw list shapes take no room in the layout, so the cursor is moved past the picture by
    // hand.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + viewSide));
}

// A short bar on the left edge for each line with a warning: red where more
// than 8 layers meet, orange where only an OR layer is hidden.
void PreviewPanel::drawWarningMarks(ImVec2 origin) const
{
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float z = pixelSide();
    // Warnings are on screen lines; the view shows sprite pixels, each as
    // tall as `magnification` screen lines.
    const float screenLine = z / float(std::max(geometryOf(project()).magnification, 1));
    // Red is drawn in the second pass, so it covers orange on a line that has both warnings.
    for (const SpriteLineWarning::Kind kind : {SpriteLineWarning::Kind::OrWithoutPlain,
                                               SpriteLineWarning::Kind::TooManyLayers}) {
        const ImU32 colour = kind == SpriteLineWarning::Kind::TooManyLayers ? overfullMark : hiddenOrMark;
        for (const SpriteLineWarning& warning : warnings.warnings()) {
            if (warning.kind != kind)
                continue;
            const float top = origin.y - offsetY * z + float(warning.line) * screenLine;
            draw->AddRectFilled(ImVec2(origin.x, top), ImVec2(origin.x + markWidth, top + screenLine), colour);
        }
    }
    if (gfxPainter.refusal().empty())
        return;
    // These lines count in sprite pixels, unlike the warnings, so the offset is taken off before
    // scaling and each bar is a whole sprite pixel tall.
    for (const int line : gfxPainter.refusedLines()) {
        const float top = origin.y + (float(line) - offsetY) * z;
        draw->AddRectFilled(ImVec2(origin.x, top), ImVec2(origin.x + markWidth, top + z), overfullMark);
    }
}

// The list keeps its own scrolling area of a fixed height, there whether
// warnings are listed or not, so nothing below it moves when they change.
void PreviewPanel::drawWarningList()
{
    const float height = ImGui::GetTextLineHeightWithSpacing() * float(shownWarningLines);
    ImGui::BeginChild("##LineWarnings", ImVec2(ui_scale::px(float(spriteGeometry.spaceSide)), height), false);
    // Position 0 wraps at the right edge of the window. The sizes below are measured for that same
    // width, or the room reserved would differ from the room the text takes.
    ImGui::PushTextWrapPos(0.0f);
    const std::vector<std::string>& lines = warnings.texts();
    const size_t listed = std::min(lines.size(), listedWarnings);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const std::vector<ImVec2>& sizes
        = listedWarningSizes(listed, ImGui::CalcWrapWidthForPos(window->DC.CursorPos, 0.0f));
    for (size_t i = 0; i < listed; ++i) {
        if (ImGui::IsRectVisible(sizes[i])) {
            ImGui::TextUnformatted(lines[i].c_str());
        } else {  // the room ImGui::TextUnformatted takes, without wrapping the text again
            // Kept before ItemSize(), which moves the cursor to the next line.
            const ImVec2 at = window->DC.CursorPos;
            const ImRect box(at, ImVec2(at.x + sizes[i].x, at.y + sizes[i].y));
            ImGui::ItemSize(sizes[i], 0.0f);
            ImGui::ItemAdd(box, 0);
        }
        ui_probe::capture(lines[i].c_str());
    }
    // With 11 warnings, 8 are listed and this line reads "... and 3 more".
    if (lines.size() > listedWarnings)
        ImGui::Text("... and %d more", int(lines.size() - listedWarnings));
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
}

const std::vector<ImVec2>& PreviewPanel::listedWarningSizes(size_t listed, float wrapWidth)
{
    // Measures again only when the wrap width, the font size or one of the listed texts has
    // changed. `listed` must not exceed the number of warnings, and the returned reference is to
    // the member, which the next measurement overwrites.
    const std::vector<std::string>& lines = warnings.texts();
    WarningSizes& measured = warningSizes;
    // The count is compared before std::equal, which reads `listed` entries from the kept texts
    // and would run past a shorter list.
    const bool same = measured.wrapWidth == wrapWidth && measured.fontSize == ImGui::GetFontSize()
                      && measured.texts.size() == listed && std::equal(lines.begin(), lines.begin() + ptrdiff_t(listed),
                                                                     measured.texts.begin());
    if (same)
        return measured.sizes;
    measured.texts.assign(lines.begin(), lines.begin() + ptrdiff_t(listed));
    measured.sizes.resize(listed);
    for (size_t i = 0; i < listed; ++i)
        measured.sizes[i] = ImGui::CalcTextSize(lines[i].c_str(), nullptr, false, wrapWidth);
    measured.wrapWidth = wrapWidth;
    measured.fontSize = ImGui::GetFontSize();
    return measured.sizes;
}

// One sprite pixel on the screen: the zoom, grown with the interface scale.
float PreviewPanel::pixelSide() const { return float(std::max(zoom, 1)) * ui_scale::factor(); }
