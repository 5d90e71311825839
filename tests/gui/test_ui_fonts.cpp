// The font and style sizes at each scale, headless.
#include "app/core/ui_scale.h"
#include "app/ui_fonts.h"
#include "gui/headless.h"

namespace {

// Applies a scale, then measures the font size and a text's width in a real ImGui frame, and
// compares them and the style with what the scale should give. Each test gets its own HeadlessGui,
// while the current scale is kept outside it and has to be put back.
class UiFonts : public ::testing::Test {
protected:
    void SetUp() override { gui = std::make_unique<HeadlessGui>(); }
    void TearDown() override
    {
        // Resets the scale while the ImGui context still exists, since apply changes its style and
        // fonts.
        ui_fonts::apply(100);
        gui.reset();
    }
    // The font size and a text's width as a frame draws them.
    std::pair<float, float> measured()
    {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Builds the atlas if apply left it unbuilt; NewFrame needs it.
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
        const std::pair<float, float> result(ImGui::GetFontSize(), ImGui::CalcTextSize("Sprite Editor").x);
        ImGui::Render();
        return result;
    }
    std::unique_ptr<HeadlessGui> gui;
};

}  // namespace

TEST_F(UiFonts, EachScaleRendersTheFontAtItsSize)
{
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const float baseWidth = measured().second;
    // The growth check relies on the choices being in ascending order.
    float previousWidth = 0;
    for (int percent : ui_scale::choices) {
        SCOPED_TRACE(percent);
        const bool vector = ui_fonts::apply(percent);
        EXPECT_TRUE(vector);
        const auto [size, width] = measured();
        EXPECT_FLOAT_EQ(size, ui_scale::fontSize(percent));
        // Computed from the first padding and not from the previous scale, so rounding does not
        // add up: a padding of 3 at 150% is floor(4.5) = 4.
        EXPECT_FLOAT_EQ(ImGui::GetStyle().FramePadding.x, std::floor(padding.x * percent / 100.0f));
        EXPECT_GT(width, previousWidth) << "text grows with the scale";
        previousWidth = width;
        // A change of scale replaces the font instead of adding another to the atlas.
        EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1);
        EXPECT_EQ(ImGui::GetIO().Fonts->ConfigData[0].SizePixels, ui_scale::fontSize(percent));
    }
    ui_fonts::apply(100);
    EXPECT_FLOAT_EQ(measured().second, baseWidth) << "back to the first size";
    EXPECT_EQ(ImGui::GetStyle().FramePadding.x, padding.x);
}

TEST_F(UiFonts, AMissingFontFileFallsBackToTheBuiltInFont)
{
    const float vectorWidth = measured().second;
    EXPECT_FALSE(ui_fonts::apply(200, "/nonexistent/font.ttf"));
    // ImGui's built-in font is 13 pixels high, so 200% gives 26. The scale takes effect even
    // though apply returned false.
    EXPECT_FLOAT_EQ(measured().first, 26);
    EXPECT_EQ(ui_scale::percent(), 200);
    EXPECT_FALSE(ui_fonts::apply(100, "/nonexistent/font.ttf"));
    EXPECT_NE(measured().second, vectorWidth) << "another font";
}

TEST_F(UiFonts, ColoursAreKept)
{
    // Despite its name, `text` holds the window background colour.
    const ImVec4 text = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    ui_fonts::apply(150);
    EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_WindowBg].x, text.x);
    EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w, text.w);
}
