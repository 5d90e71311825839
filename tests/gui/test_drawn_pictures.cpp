// What the sprite editor draws, checked as the picture on screen (colour per
// pixel), and the size of its draw lists.
#include <functional>

#include "gui/drawn_picture.h"
#include "gui/heavy_project.h"
#include "gui/pattern_editing_fixture.h"
#include "gui/sprite_gfx_fixture.h"
#include "app/ui_fonts.h"
#include "editor/thumbnail_runs.h"
#include "msx/composition.h"

namespace {

class DrawingTest : public SpriteGfxTest {
protected:
    // The real renderer (OpenGL 3.2 and later) splits long lists with vertex
    // offsets; with the flag set the GUI does not stop on a long list, so the
    // test can report its length.
    void standForTheRenderer() { ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset; }

    uint32_t lineRgba(const SpritePattern& pattern, int y) { return editor().state.lineRgba(project(), pattern, y); }

    // Whether the preview's screen column `sx` on sprite-space line `y` lies
    // under a warning mark, drawn over the picture at the left edge.
    bool underWarningMark(float sx, int y)
    {
        if (sx >= previewOrigin().x + 4)
            return false;
        for (const SpriteLineWarning& warning : editor().preview.warnings.warnings())
            if (warning.line == y)
                return true;
        return false;
    }
};

const PatternFill fills[] = {PatternFill::Full, PatternFill::Checker, PatternFill::Sparse};

const char* fillName(PatternFill fill)
{
    return fill == PatternFill::Full ? "full" : fill == PatternFill::Checker ? "checker" : "sparse";
}

}  // namespace

// Each bank cell shows its pattern two screen pixels per pattern pixel: the
// line colour where a pixel is set, the grid image elsewhere.
TEST_F(DrawingTest, TheBankShowsEveryPixelOfEveryPattern)
{
    standForTheRenderer();
    for (const PatternFill fill : fills) {
        fillPatterns(project().patterns, fill);
        frames(2);
        const ImGuiWindow* map = windowNamed("Patterns Map");
        ASSERT_NE(map, nullptr);
        const ImVec2 origin = item("Bank#0").min;
        const DrawnPicture picture(*map->DrawList, origin, ImVec2(origin.x + 512, origin.y + 128));
        int wrong = 0;
        for (int k = 0; k < spriteGeometry.patternsPerBank(); ++k) {
            const SpritePattern& pattern = project().patterns[size_t(k)];
            const bool outlined = k == editor().state.currentPattern;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    if (outlined && (x < 2 || y < 2 || x > 13 || y > 13))
                        continue;  // under the current pattern's outline
                    const float sx = origin.x + 32.0f * float(k % 16) + 2.0f * float(x) + 1.0f;
                    const float sy = origin.y + 32.0f * float(k / 16) + 2.0f * float(y) + 1.0f;
                    const DrawnPixel shown = picture.at(sx, sy);
                    const bool expected = pattern.pixel(x, y) == 1
                        ? shown.colour == lineRgba(pattern, y) && !DrawnPicture::isImage(shown.texture)
                        : DrawnPicture::isImage(shown.texture);
                    if (!expected && ++wrong <= 5)
                        ADD_FAILURE() << fillName(fill) << ": pattern " << k << " pixel (" << x << ", " << y << "): shows "
                                      << std::hex << shown.colour << " of texture " << shown.texture << ", line colour "
                                      << lineRgba(pattern, y);
                }
        }
        EXPECT_EQ(wrong, 0) << fillName(fill);
    }
}

// The preview shows every cell of the sprite space in view: the composed
// colour where layers are, the background elsewhere.
TEST_F(DrawingTest, ThePreviewShowsEveryCellInView)
{
    standForTheRenderer();
    for (const PatternFill fill : fills)
        for (const int zoom : {1, 4, 16})
            for (const bool orDraw : {true, false}) {
                showHeaviestView(*program, project(), fill, zoom);
                editor().preview.orDraw = orDraw;
                editor().preview.showLayerCursor = false;
                if (zoom == 4) {  // a view across the edge of the spread layers
                    editor().preview.offsetX = 180;
                    editor().preview.offsetY = 150;
                }
                frames(2);
                const ImVec2 origin = previewOrigin();
                const DrawnPicture picture(*preview()->DrawList, origin, ImVec2(origin.x + 256, origin.y + 256));
                const int cells = 256 / zoom;
                int wrong = 0;
                for (int cy = 0; cy < cells; ++cy)
                    for (int cx = 0; cx < cells; ++cx) {
                        const int x = cx + int(editor().preview.offsetX), y = cy + int(editor().preview.offsetY);
                        const int code = composedCode(editor().preview.composed(), x, y);
                        const ImU32 expected = code < 0 ? editor().preview.background : editor().preview.codeRgba(code);
                        const float sx = origin.x + (float(cx) + 0.5f) * float(zoom);
                        const DrawnPixel shown = picture.at(sx, origin.y + (float(cy) + 0.5f) * float(zoom));
                        if (shown.colour != expected && !underWarningMark(sx, y) && ++wrong <= 5)
                            ADD_FAILURE() << fillName(fill) << " x" << zoom << (orDraw ? " OR" : "") << ": cell (" << x
                                          << ", " << y << ") shows " << std::hex << shown.colour << ", not " << expected;
                    }
                EXPECT_EQ(wrong, 0) << fillName(fill) << " x" << zoom;
            }
}

// The canvas shows the current pattern's set pixels in their line colours
// over the grid image, and beneath the image the composed Sprite GFX around
// the current layer where the pattern leaves the cell clear.
TEST_F(DrawingTest, TheCanvasShowsThePatternOverTheComposedLayers)
{
    standForTheRenderer();
    for (const PatternFill fill : fills) {
        showHeaviestView(*program, project(), fill, 16);
        editor().state.currentLayer = 9;
        editor().state.currentPattern = (fill == PatternFill::Sparse) ? 9 : 40;  // the layer's own pattern, or another
        frames(2);
        const ImGuiWindow* canvas = windowNamed("Sprite Constructor");
        ASSERT_NE(canvas, nullptr);
        const ImVec2 origin = editor().canvas.origin;
        const ImVec2 end(origin.x + 240, origin.y + 240);
        const DrawnPicture top(*canvas->DrawList, origin, end);
        const DrawnPicture beneath(*canvas->DrawList, origin, end, DrawnPicture::Parts::WithoutImages);
        const SpritePattern& pattern = project().patterns[size_t(editor().state.currentPattern)];
        const SpriteLayer& layer = currentGfx().layers[size_t(editor().state.currentLayer)];
        int wrong = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const ImVec2 centre = cellCentre(x, y);
                const int code = composedCode(editor().preview.composed(), layer.x + x, layer.y + y);
                bool right = false;
                if (pattern.pixel(x, y) == 1)
                    right = top.at(centre.x, centre.y).colour == lineRgba(pattern, y);
                else if (code < 0)
                    right = DrawnPicture::isImage(top.at(centre.x, centre.y).texture) && beneath.at(centre.x, centre.y).colour == IM_COL32(255, 255, 255, 127);
                else
                    right = DrawnPicture::isImage(top.at(centre.x, centre.y).texture)
                        && beneath.at(centre.x, centre.y).colour == editor().preview.codeRgba(code);
                if (!right && ++wrong <= 5)
                    ADD_FAILURE() << fillName(fill) << ": canvas cell (" << x << ", " << y << ")";
            }
        EXPECT_EQ(wrong, 0) << fillName(fill);
    }
}

// Without vertex offsets (OpenGL 3.0 and 3.1) a draw list past 65,535
// vertices stops the program: no project may draw one.
TEST_F(DrawingTest, NoDrawListPassesTheSixteenBitIndexLimitInTheHeaviestView)
{
    standForTheRenderer();
    for (const int percent : {100, 300}) {
        ui_fonts::apply(percent);
        for (const PatternFill fill : fills)
            for (const int zoom : {1, 16}) {
                showHeaviestView(*program, project(), fill, zoom);
                frames(3);
                EXPECT_LE(largestDrawList(), 65535) << fillName(fill) << " patterns, zoom x" << zoom << ", " << percent
                                                    << "%";
            }
        const ui_probe::Rect thumbnail = item("Animations/frame#1");
        EXPECT_FLOAT_EQ(thumbnail.max.x - thumbnail.min.x, 48.0f * float(percent) / 100.0f) << "the thumbnails grow";
        EXPECT_FLOAT_EQ(thumbnail.max.y - thumbnail.min.y, 48.0f * float(percent) / 100.0f);
    }
}

// An animation frame's thumbnail shows its square of sprite space a sample a
// screen pixel (cell for cell when the square is small): the composed colour
// where layers are, the thumbnail's ground elsewhere.
TEST_F(DrawingTest, TheThumbnailsShowTheFramesLayers)
{
    standForTheRenderer();
    // At 300% the Animations window is taller than a full-HD screen: on the
    // 4K screen that scale is for, its frame strip shows without scrolling.
    ImGui::GetIO().DisplaySize = ImVec2(3840, 2160);
    SpriteGfx oneLayer{"one", {SpriteLayer{40, 50, 3, true}}};
    const std::pair<int, PatternFill> scalesAndFills[] = {
        {100, PatternFill::Full}, {100, PatternFill::Checker}, {100, PatternFill::Sparse},
        {300, PatternFill::Full}, {300, PatternFill::Checker}, {300, PatternFill::Sparse}};
    for (const auto& [percent, fill] : scalesAndFills)
        for (const bool spread : {true, false}) {
            ui_fonts::apply(percent);
            const float side = 48.0f * float(percent) / 100.0f;
            const std::string shown = std::string(fillName(fill)) + (spread ? " spread" : " one layer") + " at "
                                      + std::to_string(percent) + "%";
            showHeaviestView(*program, project(), fill, 4);
            if (!spread)
                project().spritesGFX[0] = oneLayer;
            frames(2);
            const Animation& animation = project().animations[0];
            const SpriteSpaceSquare square = animationSquare(animation, project().spritesGFX);
            std::vector<PixelStack> stacks;
            composeStacks(project().spritesGFX[0], project().patterns, stacks);
            const Palette& palette = project().palettes[size_t(editor().state.currentPalette)];
            // Samples a screen pixel, halved for a busy frame (checked on its own in the thumbnail runs' tests).
            ThumbnailRuns sampled;
            sampled.build(stacks, square, int(side), 1400,
                          [&](const PixelStack& stack) { return composePixel(stack, true, palette); });
            const int samples = sampled.samples();
            ASSERT_GE(samples, 1) << shown;
            ASSERT_LE(samples, std::min(square.side, int(side))) << shown;
            const ImVec2 origin = item("Animations/frame#1").min;  // neither playing nor selected: no outline
            const ImGuiWindow* strip = windowNamed("/FrameStrip_");
            ASSERT_NE(strip, nullptr);
            const DrawnPicture picture(*strip->DrawList, origin, ImVec2(origin.x + side, origin.y + side));
            const float pixels = side / float(samples);
            int wrong = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const int x = sampledCell(square.left, square.side, samples, sx);
                    const int y = sampledCell(square.top, square.side, samples, sy);
                    const PixelStack& stack = stacks[size_t(stackIndex(x, y))];
                    const ImU32 expected = stack.empty() ? IM_COL32(40, 40, 40, 255) : composePixel(stack, true, palette);
                    const ImU32 drawn = picture.at(origin.x + (float(sx) + 0.5f) * pixels,
                                                   origin.y + (float(sy) + 0.5f) * pixels).colour;
                    if (drawn != expected && ++wrong <= 3)
                        ADD_FAILURE() << shown << ": cell (" << x << ", " << y << ") shows " << std::hex << drawn
                                      << ", not " << expected;
                }
            EXPECT_EQ(wrong, 0) << shown;
        }
}

// The preview keeps what it composed while nothing changes: after each kind of
// change the picture is that of a composition made afresh from the project.
// Layer k shows pattern k, full, line y in colour (y + k) % 15 + 1.
TEST_F(DrawingTest, ThePreviewFollowsEveryChangeToWhatItShows)
{
    standForTheRenderer();
    showHeaviestView(*program, project(), PatternFill::Full, 4);
    project().animations.clear();  // a shown animation would drive the preview
    editor().preview.showLayerCursor = false;
    editor().preview.orDraw = true;
    project().spritesGFX.push_back(spreadGfx());
    project().spritesGFX.back().layers.resize(3);
    frames(2);
    SpritePattern& back = project().patterns[31];
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a layer moved over another", [&] { currentGfx().layers[31].x -= 20; }},
        {"a line's OR bit", [&] { back.lineOr[4] = true; }},  // 5 | 6 where layer 30 lies in front
        {"a pixel cleared", [&] { back.setPixel(3, 9, 0); }},
        {"a line colour", [&] { back.lineColour[10] = 2; }},
        {"a palette entry", [&] { project().palettes[size_t(editor().state.currentPalette)].entries[3] = 0x0123; }},
        {"OR draw", [&] { editor().preview.orDraw = false; }},
        {"V9938 Exact", [&] { editor().preview.exact = true; }},
        {"a layer's pattern", [&] { currentGfx().layers[30].pattern = 5; }},
        {"a layer hidden", [&] { currentGfx().layers[31].visible = false; }},
        {"the view scrolled", [&] { editor().preview.offsetX -= 9; }},
        {"the zoom", [&] { editor().preview.zoom = 8; }},
        {"back to the editor's mixing", [&] { editor().preview.exact = false; }},
        {"another Sprite GFX", [&] { editor().state.currentGfx = 1; }},
    };
    ComposedGfx fresh;
    for (const auto& c : changes) {
        c.make();
        frames(1);
        compose(editor().preview.mode(), currentGfx(), project().patterns, fresh);
        const PreviewPanel& view = editor().preview;
        const Palette& palette = project().palettes[size_t(editor().state.currentPalette)];
        const ImVec2 origin = previewOrigin();
        const DrawnPicture picture(*preview()->DrawList, origin, ImVec2(origin.x + 256, origin.y + 256));
        const int cells = 256 / view.zoom;
        const float z = float(view.zoom);
        int wrong = 0;
        for (int cy = 0; cy < cells; ++cy)
            for (int cx = 0; cx < cells; ++cx) {
                const int x = cx + int(view.offsetX), y = cy + int(view.offsetY);
                const int code = composedCode(fresh, x, y);
                const ImU32 expected = code < 0 ? view.background : paletteCodeRgba(palette, code);
                const float sx = origin.x + (float(cx) + 0.5f) * z;
                const ImU32 shown = picture.at(sx, origin.y + (float(cy) + 0.5f) * z).colour;
                if (shown != expected && !underWarningMark(sx, y) && ++wrong <= 3)
                    ADD_FAILURE() << c.change << ": cell (" << x << ", " << y << ")";
            }
        EXPECT_EQ(wrong, 0) << c.change;
    }
}
