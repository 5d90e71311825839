// What the sprite editor draws, checked as the picture on screen (colour per
// pixel), and the size of its draw lists.
#include "gui/drawn_picture.h"
#include "gui/heavy_project.h"
#include "gui/pattern_editing_fixture.h"

namespace {

class DrawingTest : public PatternEditingTest {
protected:
    // The real renderer (OpenGL 3.2 and later) splits long lists with vertex
    // offsets; with the flag set the GUI does not stop on a long list, so the
    // test can report its length.
    void standForTheRenderer() { ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset; }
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
        fillPatterns(project().sprites, fill);
        frames(2);
        const ImGuiWindow* map = windowNamed("Patterns Map");
        ASSERT_NE(map, nullptr);
        const ImVec2 origin = item("Bank#0").min;
        const DrawnPicture picture(*map->DrawList, origin, ImVec2(origin.x + 512, origin.y + 128));
        const ImTextureID grid = reinterpret_cast<ImTextureID>(uintptr_t(editor().patternGridTexture));
        int wrong = 0;
        for (int k = 0; k < patternCount; ++k) {
            const SpritePattern& pattern = project().sprites[size_t(k)];
            const bool outlined = k == editor().currentPattern;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    if (outlined && (x < 2 || y < 2 || x > 13 || y > 13))
                        continue;  // under the current pattern's outline
                    const float sx = origin.x + 32.0f * float(k % 16) + 2.0f * float(x) + 1.0f;
                    const float sy = origin.y + 32.0f * float(k / 16) + 2.0f * float(y) + 1.0f;
                    const DrawnPixel shown = picture.at(sx, sy);
                    const bool expected = pattern.pixel(x, y) == 1
                        ? shown.colour == pattern.lineRgba[size_t(y)] && shown.texture != grid
                        : shown.texture == grid;
                    if (!expected && ++wrong <= 5)
                        ADD_FAILURE() << fillName(fill) << ": pattern " << k << " pixel (" << x << ", " << y << "): shows "
                                      << std::hex << shown.colour << " of texture " << shown.texture << ", line colour "
                                      << pattern.lineRgba[size_t(y)];
                }
        }
        EXPECT_EQ(wrong, 0) << fillName(fill);
    }
}

// Without vertex offsets (OpenGL 3.0 and 3.1) a draw list past 65,535
// vertices stops the program: no project may draw one.
TEST_F(DrawingTest, NoDrawListPassesTheSixteenBitIndexLimitInTheHeaviestView)
{
    standForTheRenderer();
    for (const PatternFill fill : fills)
        for (const int zoom : {1, 16}) {
            showHeaviestView(*app, fill, zoom);
            frames(3);
            EXPECT_LE(largestDrawList(), 65535) << fillName(fill) << " patterns, zoom x" << zoom;
        }
}
