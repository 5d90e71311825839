// The line, rectangle, ellipse, fill and picker tools on a 16x16 pattern:
// the exact pixels each gesture stores, one step per gesture, undo back.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/fill_tool.h"
#include "editor/pencil_tool.h"
#include "editor/shape_tool.h"
#include "unit/editor/drawing_tool_fixture.h"

namespace {

using Rows = std::vector<std::string>;

class ShapeToolsTest : public DrawingToolFixture {};

// The cells where a drag starts and ends. Both ends are part of the line, so a case whose ends are
// the same cell draws one pixel.
struct LineCase {
    int x0, y0, x1, y1;
};

// Every octant, both directions, the axes and the single cell.
const LineCase lineCases[] = {
    {0, 0, 15, 15}, {15, 15, 0, 0}, {0, 15, 15, 0}, {2, 3, 13, 7},  {13, 7, 2, 3},  {3, 2, 7, 13},
    {7, 13, 3, 2},  {12, 1, 1, 6},  {1, 6, 12, 1},  {9, 0, 5, 15}, {5, 15, 9, 0},  {0, 8, 15, 8},
    {4, 15, 4, 0},  {6, 6, 6, 6},   {0, 0, 15, 1},  {15, 0, 14, 15},
};

// The count over the whole pattern and the scan across the line work together. One set cell at
// each step plus a total of steps + 1 leaves no room for a stray pixel elsewhere.
TEST_F(ShapeToolsTest, ALineStoresOneCellPerStepAlongItsMajorAxisClosestToTheIdealLine)
{
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        ShapeTool line(Shape::Line);
        const SpritePattern before = pattern();
        // The drag passes other cells first: only the release cell counts.
        gesture(line, {{c.x0, c.y0}, {8, 2}, {c.x1, c.y1}});
        const int dx = c.x1 - c.x0, dy = c.y1 - c.y0;
        // The longer side is the major axis and a tie goes to x, so the full diagonals are walked
        // column by column.
        const bool alongX = std::abs(dx) >= std::abs(dy);
        const int steps = std::max(std::abs(dx), std::abs(dy));
        int count = 0;
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                count += pattern().pixel(x, y);
        EXPECT_EQ(count, steps + 1);
        for (int i = 0; i <= steps; ++i) {
            // Walks from the start cell towards the end cell, one cell a step. For 12,1 -> 1,6
            // there are 11 steps, and step 2 is column 10 with an ideal row of 1 + 5 * 2 / 11 =
            // 1.91, so row 2 is the one wanted.
            const int major = (alongX ? c.x0 : c.y0) + (steps == 0 ? 0 : i * ((alongX ? dx : dy) > 0 ? 1 : -1));
            // The conversion to double keeps the fraction that integer division would drop. The
            // single-cell case has zero steps and takes the start coordinate, since 0.0 / 0 would
            // give a NaN that no comparison accepts.
            const double ideal = steps == 0 ? (alongX ? c.y0 : c.x0)
                                            : (alongX ? c.y0 + double(dy) * i / steps : c.x0 + double(dx) * i / steps);
            int found = 0;
            for (int minor = 0; minor < 16; ++minor) {
                const bool set = alongX ? pattern().pixel(major, minor) : pattern().pixel(minor, major);
                if (set) {
                    ++found;
                    // Half a cell is the furthest the nearest cell can lie from the ideal point.
                    // The drags here have 11, 15 or 0 steps, so no ideal point falls midway
                    // between two cells and just one cell can pass.
                    EXPECT_LE(std::abs(minor - ideal), 0.5) << "step " << i;
                }
            }
            EXPECT_EQ(found, 1) << "step " << i;
        }
        // Drawing also stores the paint colour for the pattern lines it touches. The start line is
        // checked because it holds a pixel in every case.
        EXPECT_EQ(pattern().lineColour[size_t(c.y0)], 7);
        // The next case counts the pixels of the whole pattern, so it needs this one undone first.
        expectOneStepUndoneTo("Line", before);
    }
}

TEST_F(ShapeToolsTest, TheLongDiagonalIsTheSixteenDiagonalCells)
{
    ShapeTool line(Shape::Line);
    gesture(line, {{0, 0}, {15, 15}});
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            EXPECT_EQ(pattern().pixel(x, y), x == y ? 1 : 0) << x << "," << y;
}

TEST_F(ShapeToolsTest, ShiftKeepsALineOnAnAxisOrADiagonal)
{
    // A drag with Shift held and the cell where the line should end. The near-diagonal cases take
    // the shorter of the two distances: 2,2 -> 9,8 moves 7 and 6, so the line ends 6 cells away at
    // 8,8.
    struct Case {
        LineCase dragged;
        int endX, endY;
    };
    const Case cases[] = {
        {{2, 2, 10, 3}, 10, 2}, {{2, 2, 3, 12}, 2, 12}, {{2, 2, 9, 8}, 8, 8},
        {{10, 10, 4, 3}, 4, 4}, {{12, 3, 5, 9}, 6, 9},  {{8, 8, 8, 8}, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dragged.x1 << "," << c.dragged.y1);
        ShapeTool line(Shape::Line);
        const SpritePattern before = pattern();
        // The three flags are the left button, the right button and Shift.
        gesture(line, {{c.dragged.x0, c.dragged.y0}, {c.dragged.x1, c.dragged.y1}}, true, false, true);
        const int dx = c.endX - c.dragged.x0, dy = c.endY - c.dragged.y0;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        SpritePattern expected = before;
        for (int i = 0; i <= steps; ++i) {
            // The end cell lies on an axis or a diagonal from the start, so each quotient is
            // exactly -1, 0 or 1. From 12,3 to 6,9 it is -1 and 1 over 6 steps. The check on steps
            // avoids dividing by zero for the single cell.
            const int x = c.dragged.x0 + (steps ? dx / steps * i : 0), y = c.dragged.y0 + (steps ? dy / steps * i : 0);
            expected.setPixel(x, y, 1);
        }
        // Only the pixels are compared, because the loop above gives the expected pattern no line
        // colours.
        EXPECT_EQ(pattern().pixels, expected.pixels);
        expectOneStepUndoneTo("Line", before);
    }
}

// Each width from 1 to 16 meets four heights, outlined and filled. When a side is 1 or 2 cells
// long there is no interior, so both forms must give the same pixels.
TEST_F(ShapeToolsTest, RectanglesOfEverySizeOutlineAndFilled)
{
    for (bool filled : {false, true})
        for (int w = 1; w <= 16; ++w)
            for (int h : {1, 2, 7, 16}) {
                SCOPED_TRACE(::testing::Message() << w << "x" << h << (filled ? " filled" : " outline"));
                ShapeTool rectangle(Shape::Rectangle);
                rectangle.filled = filled;
                const SpritePattern before = pattern();
                // The box sits against the right edge and is centred vertically. For w = 5 and h =
                // 7 that is x0 = 11 and y0 = 4, covering columns 11 to 15 and rows 4 to 10.
                const int x0 = 16 - w, y0 = (16 - h) / 2;
                // Dragged from the bottom right corner to the top left one.
                gesture(rectangle, {{x0 + w - 1, y0 + h - 1}, {3, 3}, {x0, y0}});
                for (int x = 0; x < 16; ++x)
                    for (int y = 0; y < 16; ++y) {
                        const bool in = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
                        // These four tests match whole rows and columns of the pattern, not just
                        // the box's sides, so the result only means something together with `in`.
                        const bool border = x == x0 || x == x0 + w - 1 || y == y0 || y == y0 + h - 1;
                        ASSERT_EQ(pattern().pixel(x, y), in && (filled || border) ? 1 : 0) << x << "," << y;
                    }
                expectOneStepUndoneTo("Rectangle", before);
            }
}

// The size of a dragged box and the picture the ellipse should leave in it: one string for each
// row of the box, with '#' for a set pixel.
struct EllipseCase {
    int width, height;
    bool filled;
    Rows rows;
};

const EllipseCase ellipseCases[] = {
    {1, 1, false, {"#"}},
    {2, 2, false, {"##", "##"}},
    {3, 3, false, {"###", "#.#", "###"}},
    {4, 4, false, {".##.", "#..#", "#..#", ".##."}},
    {4, 4, true, {".##.", "####", "####", ".##."}},
    {5, 5, false, {".###.", "#...#", "#...#", "#...#", ".###."}},
    {6, 3, true, {".####.", "######", ".####."}},
    {1, 4, false, {"#", "#", "#", "#"}},
    {8, 8, false, {"..####..", ".#....#.", "#......#", "#......#", "#......#", "#......#", ".#....#.", "..####.."}},
    {16, 5, false, {"...##########...", ".##..........##.", "#..............#", ".##..........##.", "...##########..."}},
};

TEST_F(ShapeToolsTest, EllipsesInsideTheDraggedBox)
{
    for (const EllipseCase& c : ellipseCases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.filled ? " filled" : " outline"));
        ShapeTool ellipse(Shape::Ellipse);
        ellipse.filled = c.filled;
        const SpritePattern before = pattern();
        // The box stands in the bottom left corner of the pattern. A height of 5 gives rows 11 to
        // 15, which is why the expected rows are written from 16 - rows.size() on.
        gesture(ellipse, {{0, 16 - c.height}, {c.width - 1, 15}});
        Rows expected(16, std::string(16, '.'));
        for (size_t y = 0; y < c.rows.size(); ++y)
            for (size_t x = 0; x < c.rows[y].size(); ++x)
                expected[16 - c.rows.size() + y][x] = c.rows[y][x];
        EXPECT_EQ(picture(), expected);
        expectOneStepUndoneTo("Ellipse", before);
    }
}

// No pictures are listed for the 256 box sizes. Instead each outline and its filled twin are
// checked for properties that hold at any size: symmetry, containment, rows without holes, and a
// pixel in each row and column of the box.
TEST_F(ShapeToolsTest, EllipsesOfEverySizeTouchTheirBoxAndAreSymmetric)
{
    for (int w = 1; w <= 16; ++w)
        for (int h = 1; h <= 16; ++h) {
            SCOPED_TRACE(::testing::Message() << w << "x" << h);
            Rows shapes[2];
            for (bool filled : {false, true}) {
                ShapeTool ellipse(Shape::Ellipse);
                ellipse.filled = filled;
                gesture(ellipse, {{w - 1, h - 1}, {0, 0}});
                // The bool is the index, so the outline lands in shapes[0] and the filled shape in
                // shapes[1]. The picture must be copied before the undo below, which clears the
                // pattern for the next shape.
                shapes[filled] = picture();
                ASSERT_TRUE(document.undo());
            }
            const Rows& outline = shapes[0];
            const Rows& filled = shapes[1];
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const char o = outline[size_t(y)][size_t(x)], f = filled[size_t(y)][size_t(x)];
                    // Cells outside the box leave the loop here because the mirrored indexes
                    // below, h - 1 - y and w - 1 - x, would be negative for them and wrap round as
                    // size_t.
                    if (x >= w || y >= h) {
                        ASSERT_EQ(f, '.') << "nothing outside the box";
                        continue;
                    }
                    ASSERT_EQ(o, outline[size_t(h - 1 - y)][size_t(x)]) << "symmetric top to bottom";
                    ASSERT_EQ(o, outline[size_t(y)][size_t(w - 1 - x)]) << "symmetric left to right";
                    ASSERT_TRUE(o == '.' || f == '#') << "the outline lies in the filled shape";
                }
            for (int y = 0; y < h; ++y) {
                const std::string row = filled[size_t(y)].substr(0, size_t(w));
                const size_t first = row.find('#'), last = row.rfind('#');
                // An empty row has to stop the test here, since the lengths below would be worked
                // out from npos.
                ASSERT_NE(first, std::string::npos) << "every line of the box is reached";
                // Everything from the first to the last set pixel must be set, so a filled row has
                // no holes.
                EXPECT_EQ(row.substr(first, last - first + 1), std::string(last - first + 1, '#')) << "filled line " << y;
            }
            for (int x = 0; x < w; ++x) {
                bool reached = false;
                for (int y = 0; y < h; ++y)
                    reached = reached || filled[size_t(y)][size_t(x)] == '#';
                ASSERT_TRUE(reached) << "every column of the box is reached";
            }
        }
}

TEST_F(ShapeToolsTest, NothingIsStoredUntilTheReleaseAndThePreviewShowsTheShape)
{
    ShapeTool rectangle(Shape::Rectangle);
    // Press, drag and release are called one at a time here so the state in the middle of the
    // gesture can be looked at.
    rectangle.press(context, CellEvent{2, 2, true, false});
    rectangle.drag(context, CellEvent{5, 4, true, false});
    EXPECT_EQ(pattern(), SpritePattern::blank());
    EXPECT_FALSE(document.canUndo());
    std::vector<PreviewCell> cells;
    rectangle.hoverPreview(context, 5, 4, cells);
    // The top and bottom rows give 4 cells each and the middle row gives its two ends, 10 of the
    // box's 12 cells.
    EXPECT_EQ(cells.size(), size_t(4 + 4 + 1 + 1));  // the outline of 4x3 cells
    for (const PreviewCell& cell : cells) {
        EXPECT_EQ(cell.fill, state.paintColour);
        // Together with the count this rules out interior cells: only x = 3 or 4 on row 3 lies off
        // all four sides.
        EXPECT_TRUE(cell.x == 2 || cell.x == 5 || cell.y == 2 || cell.y == 4) << cell.x << "," << cell.y;
    }
    rectangle.release(context);
    EXPECT_EQ(document.undoName(), "Rectangle");
    // Between gestures the preview is the hovered cell's frame.
    rectangle.hoverPreview(context, 9, 9, cells);
    // The same vector still held the ten outline cells, so a size of 1 also shows that the preview
    // replaces what it is given and does not append.
    ASSERT_EQ(cells.size(), size_t(1));
    EXPECT_EQ(cells[0].outline, hoverOutlineRgba);
}

TEST_F(ShapeToolsTest, TheRightButtonClearsAShape)
{
    setPicture(Rows(16, std::string(16, '#')));
    const SpritePattern before = pattern();
    ShapeTool line(Shape::Line);
    gesture(line, {{0, 3}, {15, 3}}, false, true);
    Rows expected(16, std::string(16, '#'));
    expected[3] = std::string(16, '.');
    EXPECT_EQ(picture(), expected);
    expectOneStepUndoneTo("Line", before);
}

// A starting picture, the clicked cell, the button, and the picture expected afterwards. A row of
// `after` shorter than 16 is clear from its end on, while rows left out altogether are filled with
// `rest`.
struct FillCase {
    const char* what;
    Rows before;
    int x, y;
    bool left;
    Rows after;
    char rest;  // the lines after those listed in `after`
};

const FillCase fillCases[] = {
    {"inside a closed rectangle only",
     {"", ".#####", ".#...#", ".#...#", ".#####"},
     3, 2, true,
     {"", ".#####", ".#####", ".#####", ".#####"}, '.'},
    {"round an enclosed hole, which stays clear",
     {".#######", ".#.....#", ".#.###.#", ".#.#.#.#", ".#.###.#", ".#.....#", ".#######"},
     2, 2, true,
     {".#######", ".#######", ".#######", ".###.###", ".#######", ".#######", ".#######"}, '.'},
    {"not across a diagonal gap",
     {"..#", ".#.", "#.."},
     0, 0, true,
     {"###", "##.", "#.."}, '.'},
    {"from the border corner, round a closed shape",
     {"################", "#..............#", "################"},
     15, 15, true,
     {"################", "#..............#"}, '#'},
    {"the right button clears the clicked region of set pixels",
     {"###.##", "#...##", "....##"},
     0, 0, false,
     {"....##", "....##", "....##"}, '.'},
};

TEST_F(ShapeToolsTest, FillSetsOrClearsTheFourConnectedRegionUnderTheClick)
{
    for (const FillCase& c : fillCases) {
        SCOPED_TRACE(c.what);
        setPicture(c.before);
        const SpritePattern before = pattern();
        FillTool fill;
        gesture(fill, {{c.x, c.y}, {c.x, c.y}}, c.left, !c.left);
        // Starts with 16 rows of `rest` and overwrites those that are listed. In the border corner
        // case rows 2 to 15 stay '#', and row 1 keeps its clear inside.
        Rows expected(16, std::string(16, c.rest));
        for (size_t y = 0; y < c.after.size(); ++y)
            for (size_t x = 0; x < 16; ++x)
                expected[y][x] = x < c.after[y].size() ? c.after[y][x] : '.';
        EXPECT_EQ(picture(), expected);
        expectOneStepUndoneTo("Fill", before);
        document.newProject();
    }
}

TEST_F(ShapeToolsTest, ThePickerTakesTheClickedLinesColourAndStoresNothing)
{
    // The colour is put on the line without setting a pixel on it, so the picker has to read the
    // line's colour even where the clicked cell is clear.
    project.patterns[3].lineColour[9] = 12;
    PickerTool picker;
    gesture(picker, {{4, 9}});
    EXPECT_EQ(state.paintColourIndex, 12);
    // The index and the RGBA value are kept separately in the state, so the picker has to update
    // both.
    EXPECT_EQ(state.paintColour, state.paletteRgba(document.project(), 12));
    EXPECT_FALSE(document.canUndo());
}

// The mirror switches and the cells that a dot at 1,2 should set. The vertical axis turns x into
// 15 - x = 14, the horizontal one turns y into 15 - y = 13.
struct MirrorCase {
    bool vertical, horizontal;
    std::vector<std::pair<int, int>> expected;
};

TEST_F(ShapeToolsTest, MirrorAxesDrawEveryToolsMirrorImageToo)
{
    const MirrorCase cases[] = {
        {false, false, {{1, 2}}},
        {true, false, {{1, 2}, {14, 2}}},
        {false, true, {{1, 2}, {1, 13}}},
        {true, true, {{1, 2}, {14, 2}, {1, 13}, {14, 13}}},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vertical << c.horizontal);
        state.mirrorVertical = c.vertical;
        state.mirrorHorizontal = c.horizontal;
        PencilTool pencil;
        gesture(pencil, {{1, 2}});
        SpritePattern expected = SpritePattern::blank();
        for (auto [x, y] : c.expected)
            expected.setPixel(x, y, 1);
        EXPECT_EQ(pattern().pixels, expected.pixels);
        // All the mirror images belong to one undo step: a single undo has to take away up to four
        // dots.
        expectOneStepUndoneTo("Paint", SpritePattern::blank());

        ShapeTool line(Shape::Line);
        gesture(line, {{0, 0}, {3, 0}});
        expected = SpritePattern::blank();
        for (int x = 0; x <= 3; ++x)
            for (auto [mx, my] : c.expected) {
                // Reuses the dot's images to tell which mirror applies: 1 and 2 mean not mirrored,
                // 14 and 13 mirrored. With both axes on, the image 14,13 sends x = 3 on row 0 to
                // 12,15.
                const int px = mx == 1 ? x : 15 - x, py = my == 2 ? 0 : 15;
                expected.setPixel(px, py, 1);
            }
        EXPECT_EQ(pattern().pixels, expected.pixels);
        expectOneStepUndoneTo("Line", SpritePattern::blank());
    }
}

// The region found under the click is itself reflected; no second fill starts from the mirrored
// cell. Cells 0 and 1 of the top two rows become 15 and 14, whereas a fill started at 15,0 would
// have flooded the open area beside the shape.
TEST_F(ShapeToolsTest, AMirroredFillFillsTheMirroredRegion)
{
    state.mirrorVertical = true;
    setPicture({"..#", "..#", "###"});
    FillTool fill;
    gesture(fill, {{0, 0}});
    Rows expected(16, std::string(16, '.'));
    expected[0] = "###...........##";
    expected[1] = "###...........##";
    expected[2] = "###.............";
    EXPECT_EQ(picture(), expected);
    expectOneStepUndoneTo("Fill", pictured({"..#", "..#", "###"}));
}

}  // namespace
