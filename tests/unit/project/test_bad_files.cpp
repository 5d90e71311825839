// Files the editors did not write: each is refused with nothing changed, or
// loaded with every value brought into the editors' ranges and the file's own
// values kept in the backup.
#include <cctype>
#include <cerrno>
#include <functional>
#include <limits>

#include "project/file_replace.h"
#include "project/project_rules.h"
#include "project/text_file.h"
#include "unit/project/test_project_file_support.h"
#include "project/project_storage.h"

using nlohmann::json;
using namespace storage_test;

namespace {

constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD

// One object around depth - 1 lists, so nested(257) is 1 object and 256 lists. The depth must be
// at least 2: at 1 the key would have no value, and at 0 the unsigned count would wrap to a huge
// length.
std::string nested(int depth)
{
    return "{\"deep\": " + std::string(size_t(depth - 1), '[') + std::string(size_t(depth - 1), ']') + "}";
}

// The same with an empty bank: a project.
std::string nestedProject(int depth)
{
    // The empty sprites list makes this an object the loader takes for a project, so with
    // nestedProject(256), an object around 255 lists, the depth is what is tested and not the lack
    // of a project's lists.
    return "{\"sprites\": [], \"deep\": " + std::string(size_t(depth - 1), '[') + std::string(size_t(depth - 1), ']')
        + "}";
}

// A well-formed project of at least `bytes` bytes: one unknown key holding zeros.
std::string bigProject(size_t bytes)
{
    // A block of 1000 zeros is 2000 bytes, so the text grows in steps of 2000 and ends less than
    // 2000 bytes past the wanted size, before the two closing brackets.
    std::string zeros;
    for (int i = 0; i < 1000; ++i)
        zeros += ",0";
    std::string text = "{\"title\": \"big\", \"zeros\": [0";
    text.reserve(bytes + zeros.size() + 16);
    while (text.size() < bytes)
        text += zeros;
    return text + "]}";
}

std::string gfxName(int index)
{
    std::string name = std::to_string(index);
    name.insert(name.begin(), 'G');  // (g++ 12 warns wrongly about "G" + text)
    return name;
}

std::string patternsText(int count)
{
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        json pixels = json::array();
        for (int p = 0; p < 256; ++p)
            pixels.push_back(p == 0 ? i % 2 : 0);
        list.push_back(json::array({pixels, json::array({i % 3 == 0}), json::array({i % 16})}));
    }
    return list.dump();
}

// Layer l of Sprite GFX i is at x = l, y = i % 241 with pattern l % 64. For up to 241 layers these
// values lie in the ranges the loads check (0 to 240, 0 to 63), so a text from here is refused for
// its counts alone.
std::string gfxText(int count, int layers)
{
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        json layerList = json::array();
        for (int l = 0; l < layers; ++l)
            layerList.push_back(json::array({l, i % 241, l % 64}));
        list.push_back(json::array({gfxName(i), layerList}));
    }
    return list.dump();
}

// Pads to the 16 words a loaded palette has, with 0 for black, as a load does with a short list. A
// list of more than 16 would be cut by the same resize.
std::vector<PaletteEntry> entries(std::initializer_list<PaletteEntry> first)
{
    std::vector<PaletteEntry> words(first);
    words.resize(16, 0);
    return words;
}

// Lets a check state a whole expected pattern by its differences from blank, so a value that a
// load put in an unexpected place fails the comparison too.
SpritePattern blankWith(const std::function<void(SpritePattern&)>& edit)
{
    SpritePattern pattern = SpritePattern::blank();
    edit(pattern);
    return pattern;
}

// `value` padded with line breaks to `size` bytes.
std::string padded(const std::string& value, size_t size)
{
    std::string text = value;
    // The line breaks go in after the first character, so for an object or a list they are white
    // space inside the brackets and leave the value as it is: "{}" at 5 bytes is "{", three breaks
    // and "}". The size must not be below the value's own, or the unsigned difference wraps.
    text.insert(1, size - value.size(), '\n');
    return text;
}

struct RefusedCase {
    const char* name;
    std::string text;
};

// Texts that are refused both as a project and as a partial file.
std::vector<RefusedCase> refusedEverywhere()
{
    const std::string golden = dataBytes("new_project.vedrak");
    // The text with a NUL is built with its length, 16, because a string made from the bare
    // literal would end at the NUL. Nesting is tried one level past the 256 that load, and at
    // depths where a reader that calls itself for every level could run out of stack. The 20 MB
    // text is well-formed JSON, longer than the limit of 16,777,216 bytes.
    return {
        {"empty", ""},
        {"line breaks only", "\n\r\n\n"},
        {"truncated", golden.substr(0, golden.size() / 2)},
        {"not JSON", "MSX2 sprites\n"},
        {"two values", "{} {}"},
        {"comment", "{\"a\": 1 /* note */}"},
        {"number too large for a double", "{\"x\": 1e999}"},
        {"lone surrogate escape", "{\"title\": \"\\ud800\"}"},
        {"raw control byte in a string", "{\"title\": \"a\x01z\"}"},
        {"NUL byte", std::string("{\"title\": \"a\0z\"}", 16)},
        {"nesting of 257 levels", nested(257)},
        {"nesting of 100000 levels", nested(100000)},
        {"unclosed nesting of a million levels", std::string(1000000, '[')},
        {"20 MB file", bigProject(20u * 1000 * 1000)},
    };
}

// Loads `text` from a file into a project that has a file name, unsaved
// changes and an earlier backup beside the file, and expects a refusal that
// leaves all of it as it was.
void expectRefused(const std::string& text, const std::function<int(Project&, const std::string&)>& loadFile)
{
    TempDir dir;
    Project project;
    makeEditedProject(project);
    ASSERT_EQ(storage::save(project, dir / "own.vedrak", false).code(), 0);
    project.patterns[1].setPixel(2, 2, 1);
    project.unsaved = true;
    writeBytes(dir / "bad", text);
    // With a backup already in place, a load that wrote its own before it refused the file would
    // be caught by the changed bytes.
    writeBytes(dir / "bad.bak", "EARLIER BACKUP\n");
    const std::string before = stateOf(project);
    // Taken after the setup, so the listing holds own.vedrak, bad and bad.bak; a temporary file or
    // a copy left by the load would add a name.
    const std::string listing = dir.listing();

    EXPECT_EQ(loadFile(project, dir / "bad"), 1);
    EXPECT_EQ(stateOf(project), before);
    EXPECT_EQ(readBytes(dir / "bad.bak"), "EARLIER BACKUP\n");
    EXPECT_EQ(readBytes(dir / "bad"), text);
    EXPECT_EQ(dir.listing(), listing);
}

}  // namespace

TEST(BadProjectFiles, RefusedWithNothingChanged)
{
    std::vector<RefusedCase> cases = refusedEverywhere();
    cases.push_back({"array at the top", "[1, 2]"});
    cases.push_back({"string at the top", "\"project\""});
    cases.push_back({"number at the top", "42"});
    cases.push_back({"null at the top", "null"});
    cases.push_back({"pattern-only file", dataBytes("new_project.sprpat")});
    cases.push_back({"one byte over the size limit", padded("{}", text_file::maxFileSize + 1)});
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(c.text, [](Project& p, const std::string& path) { return storage::load(p, path).code(); });
    }
}

TEST(BadPartFiles, RefusedWithNothingChanged)
{
    std::vector<RefusedCase> cases = refusedEverywhere();
    // The mirror of the project test: a part is a list at the top and a project an object, so a
    // project's text is refused here even with both lists in it.
    cases.push_back({"object at the top", "{\"sprites\": [], \"spritesGFX\": []}"});
    cases.push_back({"project file", dataBytes("new_project.vedrak")});
    cases.push_back({"string at the top", "\"sprites\""});
    // Without the padding "[]" loads as patterns, so for that kind the size is what refuses it.
    cases.push_back({"one byte over the size limit", padded("[]", text_file::maxFileSize + 1)});
    for (PartKind kind : {PartKind::Patterns, PartKind::Gfx}) {
        for (const RefusedCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == PartKind::Patterns ? " as patterns" : " as GFX"));
            expectRefused(c.text, [kind](Project& p, const std::string& path) { return storage::loadPart(p, path, kind).code(); });
        }
    }
}

TEST(BadFiles, MissingFileOrFolderIsRefused)
{
    TempDir dir;
    Project project;
    makeEditedProject(project);
    const std::string before = stateOf(project);
    // A path with no file, a folder and an empty path. The loads share one project, and the state
    // is compared after each path, so the trace names the path that changed it.
    for (const std::string& path : {dir / "missing.vedrak", dir.path().string(), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(storage::load(project, path).code(), 1);
        EXPECT_EQ(storage::loadPart(project, path, PartKind::Patterns).code(), 1);
        EXPECT_EQ(storage::loadPart(project, path, PartKind::Gfx).code(), 1);
        EXPECT_EQ(stateOf(project), before);
    }
    EXPECT_EQ(dir.listing(), "");
}

// A table of files that hold more than the editors keep or values out of
// range, of each kind of list and value, and files that only lack values
// (filled in, no change). A file the editors would change is refused with
// its first such place and left as it was; with a repair it loads with the
// editors' values, every change noted, and its own bytes kept beside it.
TEST(BadProjectFiles, RefusedWithTheFirstPlaceOrRepaired)
{
    // One row of the table. The loop below uses a row twice: it first expects the refusal from a
    // plain load, when the row has one, then loads with a repair and runs check on the project
    // that results. A row with a refusal may leave repairs empty; the first repair is still
    // compared with the refusal.
    struct Case {
        const char* name;
        std::string text;
        std::string refusal;  // the first place; empty when the file loads as it is
        std::function<void(const Project&)> check;
        std::vector<std::string> repairs = {};  // every change, when the case lists them
        std::string sameValueAs = {};  // a shorter text of the same value, when `text` is long
    };
    const Case cases[] = {
        {"palette elements of the wrong kind", R"({"palettes": [5, ["N", "words"], [7, [true, "3", 2.5, null, 9]]]})",
         "palette 1 is 5, not a list",
         [](const Project& p) {
             // Palette 0 does not come from the file: three palettes in the text make four in the
             // project, and the file's first is palettes[1], the number the messages use too.
             // Patterns are counted from 0 in the messages, and Sprite GFX from 1 though
             // spritesGFX[0] is the first.
             ASSERT_EQ(p.palettes.size(), 4u);
             EXPECT_EQ(p.palettes[1].name, "");
             EXPECT_EQ(p.palettes[1].entries, entries({}));
             EXPECT_EQ(p.palettes[2].name, "N");
             EXPECT_EQ(p.palettes[2].entries, entries({}));
             EXPECT_EQ(p.palettes[3].entries, entries({0, 0, 0, 0, 7}));  // green 9 held to 7
         },
         {"palette 1 is 5, not a list: read as an unnamed palette of black",
          "palette 2's colours are \"words\", not a list: read as black",
          "palette 3's name is 7, not text: read as no name",
          "palette 3, colour 0 is true, not a whole number: made 0x0000",
          "palette 3, colour 1 is \"3\", not a whole number: made 0x0000",
          "palette 3, colour 2 is 2.5, not a whole number: made 0x0000",
          "palette 3, colour 3 is null, not a whole number: made 0x0000",
          "palette 3, colour 4 is 9, not a palette word: red, blue and green are each 0 to 7: made 0x0007"}},
        {"pattern elements of the wrong kind",
         R"({"sprites": [5, [[1, true, "1", 1.0, null], "no", [1, 2]], [[], [1, 0, true], ["x", 15, -1]]]})",
         "pattern 0 is 5, not a list",
         [](const Project& p) {
             EXPECT_EQ(p.patterns[0], SpritePattern::blank());
             // The whole number 1 sets a pixel; true, "1", 1.0 and null are other kinds and give
             // 0. The text "no" in place of the OR bits reads as none set, while the line colours
             // after it still count.
             EXPECT_EQ(p.patterns[1], blankWith([](SpritePattern& s) {
                           s.pixels[0] = 1;
                           s.lineColour[0] = 1;
                           s.lineColour[1] = 2;
                       }));
             EXPECT_EQ(p.patterns[2], blankWith([](SpritePattern& s) {
                           s.lineOr[2] = true;
                           s.lineColour[1] = 15;
                       }));
         }},
        {"GFX elements of the wrong kind", R"({"spritesGFX": [7, [3, "layers"], ["G", [5, [1, "2", 3], {"x": 1}]]]})",
         "Sprite GFX 1 is 7, not a list",
         [](const Project& p) {
             // A layer that cannot be read becomes the default one instead of being dropped, so
             // the layers after it keep their places: 5 and the object both turn into {0, 0, 0},
             // and [1, "2", 3] between them loses its y and nothing else.
             const std::vector<SpriteGfx> gfx = {
                 {"", {{0, 0, 0, true}}},
                 {"", {{0, 0, 0, true}}},
                 {"G", {{0, 0, 0, true}, {1, 0, 3, true}, {0, 0, 0, true}}},
             };
             EXPECT_EQ(p.spritesGFX, gfx);
         }},
        {"huge numbers",
         R"({"palettes": [["H", [99999999999999999999, -99999999999999999999, 4294967296, -2147483649,
              18446744073709551615, 9223372036854775807, -9223372036854775808, 1e300]]],
            "sprites": [[[1e30, 4294967297, 1], [], [4294967296, -4294967296]]],
            "spritesGFX": [["B", [[4294967296, -4294967296, 9223372036854775807]]]]})",
         "palette 1, colour 0 is 99999999999999999999, not a whole number",
         [](const Project& p) {
             // Integers are held to the range, never wrapped: 4294967297 is not pixel value 1.
             EXPECT_EQ(p.palettes.at(1).entries, entries({0, 0, 0x7707, 0, 0x7707, 0x7707, 0, 0}));
             EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) {
                           s.pixels[2] = 1;
                           // 4294967296 is 2 to the power 32, whose low 32 bits are 0: the colour
                           // is 15 because the value is held to the range before it is narrowed.
                           // Pixel 0's 1e30 is written with an exponent and does not count as a
                           // whole number, so it gives 0.
                           s.lineColour[0] = 15;
                       }));
             EXPECT_EQ(p.spritesGFX, (std::vector<SpriteGfx>{{"B", {{240, 0, 63, true}}}}));
         }},
        {"no patterns", R"({"sprites": []})", "",
         [](const Project& p) { EXPECT_EQ(p.patterns, std::vector<SpritePattern>(64, SpritePattern::blank())); }},
        {"200 patterns", "{\"sprites\": " + patternsText(200) + "}", "the bank holds 200 patterns; at most 64 of 16x16",
         [](const Project& p) {
             for (int i = 0; i < 64; ++i) {
                 EXPECT_EQ(p.patterns[size_t(i)].pixels[0], i % 2);
                 EXPECT_EQ(p.patterns[size_t(i)].lineOr[0], i % 3 == 0);
                 EXPECT_EQ(p.patterns[size_t(i)].lineColour[0], i % 16);
             }
         },
         {"the bank holds 200 patterns; at most 64 of 16x16: patterns 64 to 199 dropped"}},
        {"a pattern of 300 pixels", "{\"sprites\": [[" + json(std::vector<int>(300, 1)).dump() + "]]}",
         "pattern 0 has 300 pixels; at most 256",
         [](const Project& p) { EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) { s.pixels.fill(1); })); },
         {"pattern 0 has 300 pixels; at most 256: the 44 after them dropped"}},
        {"layer at (999, -5) with pattern 500", R"({"spritesGFX": [["L", [[999, -5, 500], [-1, 241, -64]]]]})",
         "Sprite GFX 1, layer 1's x is 999, not 0 to 240",
         [](const Project& p) {
             EXPECT_EQ(p.spritesGFX, (std::vector<SpriteGfx>{{"L", {{240, 0, 63, true}, {0, 240, 0, true}}}}));
         },
         {"Sprite GFX 1, layer 1's x is 999, not 0 to 240: made 240",
          "Sprite GFX 1, layer 1's y is -5, not 0 to 240: made 0",
          "Sprite GFX 1, layer 1's pattern is 500, not 0 to 63: made 63",
          "Sprite GFX 1, layer 2's x is -1, not 0 to 240: made 0",
          "Sprite GFX 1, layer 2's y is 241, not 0 to 240: made 240",
          "Sprite GFX 1, layer 2's pattern is -64, not 0 to 63: made 0"}},
        {"a layer of four numbers in sprite mode 2", R"({"spritesGFX": [["C", [[1, 2, 3, 4]]]]})",
         "Sprite GFX 1, layer 1 has 4 numbers; at most 3",
         [](const Project& p) { EXPECT_EQ(p.spritesGFX.at(0).layers.at(0), (SpriteLayer{1, 2, 3, true, 4})); }},
        {"line colours 99 and -3", R"({"sprites": [[[], [], [99, -3, 16, 15]]]})",
         "pattern 0, line 0's colour is 99, not 0 to 15",
         [](const Project& p) {
             // Line colours go to the nearest bound, 99 to 15 and -3 to 0, whereas a pixel out of
             // range becomes 0 even from above: the next case makes 7 and 2 both 0. The twelve
             // colours the braces leave out are 0.
             const std::array<int32_t, 16> colours = {15, 0, 15, 15};
             EXPECT_EQ(p.patterns[0].lineColour, colours);
         }},
        {"pixels of 7", R"({"sprites": [[[7, -1, 2, 1, 0, 7]]]})", "pattern 0, pixel (0, 0) is 7, not 0 or 1",
         [](const Project& p) { EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) { s.pixels[3] = 1; })); },
         {"pattern 0, pixel (0, 0) is 7, not 0 or 1: made 0", "pattern 0, pixel (0, 1) is -1, not 0 or 1: made 0",
          "pattern 0, pixel (0, 2) is 2, not 0 or 1: made 0", "pattern 0, pixel (0, 5) is 7, not 0 or 1: made 0"}},
        {"palettes of 3 and of 40 words",
         "{\"palettes\": [[\"Three\", [1, 2, 3]], [\"Forty\", " + json(std::vector<int>(40, 5)).dump() + "]]}",
         "palette 2 has 40 colours; at most 16",
         [](const Project& p) {
             // The palette of three words needs no repair, as missing words are filled with black;
             // that is why the refusal names palette 2 as the first place.
             ASSERT_EQ(p.palettes.size(), 3u);
             EXPECT_EQ(p.palettes[1].entries, entries({1, 2, 3}));
             EXPECT_EQ(p.palettes[2].entries, std::vector<PaletteEntry>(16, 5));
         }},
        {"a channel of 8 (bits 4 to 7 are no channel)", R"({"palettes": [["P", [2048, 30583]]]})",
         "palette 1, colour 0 is 2048, not a palette word: red, blue and green are each 0 to 7",
         [](const Project& p) { EXPECT_EQ(p.palettes.at(1).entries, entries({0x0700, 0x7777})); }},
        {"GFX without layers", R"({"spritesGFX": [["Name only"], ["No layers", []], []]})", "",
         [](const Project& p) {
             // Missing layers or a missing name are filled in without a repair, so this loads as
             // it is, and even an empty list becomes an unnamed Sprite GFX with one layer.
             const std::vector<SpriteGfx> gfx = {
                 {"Name only", {{0, 0, 0, true}}}, {"No layers", {{0, 0, 0, true}}}, {"", {{0, 0, 0, true}}}};
             EXPECT_EQ(p.spritesGFX, gfx);
         }},
        {"150 GFX of 40 layers", "{\"spritesGFX\": " + gfxText(150, 40) + "}",
         "the project holds 150 Sprite GFX, more than the 100 Korvane keeps",
         [](const Project& p) {
             // Two limits apply at once: the first 100 of the 150 Sprite GFX stay, and the first
             // 32 of the 40 layers in each, so i stays below 100 and y is i itself.
             ASSERT_EQ(p.spritesGFX.size(), 100u);
             for (int i = 0; i < 100; ++i) {
                 const SpriteGfx& gfx = p.spritesGFX[size_t(i)];
                 EXPECT_EQ(gfx.name, gfxName(i));
                 ASSERT_EQ(gfx.layers.size(), 32u);
                 for (int l = 0; l < 32; ++l)
                     EXPECT_EQ(gfx.layers[size_t(l)], (SpriteLayer{l, i % 241, l % 64, true}));
             }
         }},
        {"a Sprite GFX of 40 layers", "{\"spritesGFX\": " + gfxText(1, 40) + "}", "Sprite GFX 1 has 40 layers; at most 32",
         [](const Project& p) { EXPECT_EQ(p.spritesGFX.at(0).layers.size(), 32u); },
         {"Sprite GFX 1 has 40 layers; at most 32: the 8 after them dropped"}},
        {"an anchor out of sprite space", R"({"spritesGFX": [["A", [[0, 0, 0]], 300, 2]]})",
         "Sprite GFX 1's anchor x is 300, not 0 to 255",
         [](const Project& p) { EXPECT_EQ(p.spritesGFX.at(0).anchor, (SpritePoint{255, 2})); }},
        {"ticks, rate and Sprite GFX of frames out of range",
         R"({"spritesGFX": [], "animations": [["W", 55, 1, [[0, 0], [-7, 300], [1, 4, 9]]]]})",
         "animation 1's rate is 55, not 50 or 60",
         [](const Project& p) {
             ASSERT_EQ(p.animations.size(), 1u);
             EXPECT_EQ(p.animations[0].rate, 60);
             EXPECT_TRUE(p.animations[0].loop);
             // The ticks 0 and 300 are held to 1 and 255, and -7 to -1, which stands for none.
             // Frame 3 keeps Sprite GFX 1 although the file's spritesGFX is empty: a frame's
             // number is not held to the count of entries.
             EXPECT_EQ(p.animations[0].frames, (std::vector<AnimationFrame>{{0, 1}, {-1, 255}, {1, 4}}));
         },
         {"animation 1's rate is 55, not 50 or 60: made 60", "animation 1's loop is 1, not true or false: made true",
          "animation 1, frame 1's ticks are 0, not 1 to 255: made 1",
          "animation 1, frame 2's Sprite GFX is -7, not a number from -1 (none): made -1 (none)",
          "animation 1, frame 2's ticks are 300, not 1 to 255: made 255",
          "animation 1, frame 3 has 3 items (Sprite GFX, ticks); at most 2: the 1 after them dropped"}},
        {"a key twice", R"({"sprites": [], "title": "first", "title": "second"})",
         "the key \"title\" is given twice in one object",
         [](const Project& p) { EXPECT_EQ(p.getDocString("title"), "second"); },
         {"the key \"title\" is given twice in one object: its last value kept"}},
        {"nesting of 256 levels", nestedProject(256), "",
         [](const Project& p) { EXPECT_TRUE(p.jsonMirror->at("deep").is_array()); }},
        {"file at the size limit", padded(dataBytes("edited_project.vedrak"), text_file::maxFileSize), "",
         [](const Project& p) { EXPECT_EQ(p.spritesGFX.size(), 3u); }, {}, dataBytes("edited_project.vedrak")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "odd.vedrak";
        writeBytes(path, c.text);
        Project project;
        makeEditedProject(project);
        if (!c.refusal.empty()) {
            const std::string before = stateOf(project);
            const storage::Result refused = storage::load(project, path);
            EXPECT_EQ(refused.fault, storage::Fault::NeedsRepair);
            EXPECT_EQ(refused.detail, c.refusal);
            std::string why = c.refusal;
            // The message starts a sentence with the detail, hence the capital. The cast is needed
            // because toupper is undefined for negative char values other than EOF.
            why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
            EXPECT_EQ(storage::message(refused),
                      "Can't open file: " + path + "\n" + why + " (Korvane would have to change it to load it).");
            EXPECT_EQ(stateOf(project), before);
            EXPECT_EQ(readBytes(path), c.text);
            EXPECT_EQ(dir.listing(), "odd.vedrak\n");
        }
        const storage::Result loaded = storage::load(project, path, storage::Repair::Apply);
        ASSERT_EQ(loaded.code(), 0) << storage::message(loaded);
        EXPECT_EQ(project.fileName, path);
        EXPECT_FALSE(project.unsaved);
        expectSafe(project);
        c.check(project);
        if (c.refusal.empty()) {
            EXPECT_TRUE(loaded.repairs.empty());
            EXPECT_EQ(loaded.repairBackup, "");
            // A load writes its backup next to the file, but the .before-repair copy appears just
            // for a file that had to be changed to load.
            EXPECT_EQ(dir.listing(), "odd.vedrak\nodd.vedrak.bak\n");
        } else {
            ASSERT_FALSE(loaded.repairs.empty());
            // A repair's note is the refusal's text, a colon and a space, and then what was done,
            // such as "made 240". The + 2 takes in the colon and the space.
            EXPECT_EQ(loaded.repairs[0].substr(0, c.refusal.size() + 2), c.refusal + ": ");
            if (!c.repairs.empty())
                EXPECT_EQ(loaded.repairs, c.repairs);
            EXPECT_EQ(loaded.repairBackup, path + ".before-repair");
            // The two files beside the source differ in kind: .before-repair has the bytes of the
            // file as they were, while .bak, checked below, is the document as the program's
            // writer lays it out.
            EXPECT_EQ(readBytes(path + ".before-repair"), c.text);
        }
        // Nothing is lost: the document and the backup hold the file's own values.
        const std::string ownText = json_writer::fileText(json::parse(c.sameValueAs.empty() ? c.text : c.sameValueAs));
        EXPECT_EQ(readBytes(path + ".bak"), json_writer::fileText(*project.jsonMirror));
        // Compared as parsed values, since the layout may differ from the hand-written text. The
        // file's text goes through the writer too, so both sides have been written and read back.
        // For the file at the size limit the shorter text of the same value is parsed instead of
        // 16 MB.
        EXPECT_EQ(json::parse(readBytes(path + ".bak")), json::parse(ownText));
        EXPECT_EQ(readBytes(path), c.text);
    }
}

// JSON that is no project is refused, with or without a repair: nothing is
// read into the project and nothing is written.
TEST(BadProjectFiles, JsonThatIsNoProjectIsRefused)
{
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    const std::string none = "it is not a Korvane project: it has none of the lists 'palettes', 'sprites' and 'spritesGFX'";
    // The lists are looked at in the order 'palettes', 'sprites', 'spritesGFX': with palettes a
    // proper list, the reason names sprites and not spritesGFX, and the title of 3 is not
    // mentioned. One of the three lists is enough to be taken for a project, after which
    // 'animations' must be a list as well. The length 6 keeps the four NULs in the string; the
    // first of them is the third byte, counted from 1.
    const Case cases[] = {
        {"another program's settings", R"({"name": "my-app"})", none},
        {"an empty object", "{}", none},
        {"only animations", R"({"animations": []})", none},
        {"lists of the wrong kind", R"({"palettes": 5, "sprites": "x"})",
         "it is not a Korvane project: 'palettes' is a number, not a list"},
        {"every list of the wrong kind", R"({"palettes": [], "sprites": {"a": 1}, "spritesGFX": 5, "title": 3})",
         "it is not a Korvane project: 'sprites' is an object, not a list"},
        {"Sprite GFX that are not a list", R"({"palettes": [], "sprites": [], "spritesGFX": true})",
         "it is not a Korvane project: 'spritesGFX' is true or false, not a list"},
        {"animations that are not a list", R"({"sprites": [], "animations": null})",
         "it is not a Korvane project: 'animations' is null, not a list"},
        {"an object followed by NUL bytes", std::string("{}\0\0\0\0", 6),
         "it is not a JSON file (a NUL byte at byte 3 of its lines)"},
    };
    for (const Case& c : cases) {
        // The outcome must be the same with a repair allowed: single values can be repaired, but
        // not the lack of a project.
        for (storage::Repair repair : {storage::Repair::Refuse, storage::Repair::Apply}) {
            SCOPED_TRACE(std::string(c.name) + (repair == storage::Repair::Apply ? " with a repair" : ""));
            TempDir dir;
            writeBytes(dir / "p.json", c.text);
            Project project;
            makeEditedProject(project);
            const std::string before = stateOf(project);
            const storage::Result result = storage::load(project, dir / "p.json", repair);
            EXPECT_EQ(result.code(), 1);
            EXPECT_EQ(storage::reason(result), c.reason);
            EXPECT_EQ(stateOf(project), before);
            EXPECT_EQ(readBytes(dir / "p.json"), c.text);
            EXPECT_EQ(dir.listing(), "p.json\n");
        }
    }
}

// A repair whose copy of the file cannot be written loads nothing.
TEST(BadProjectFiles, ARepairWithoutItsCopyLoadsNothing)
{
    TempDir dir;
    // Pixel 7 has to be made 0, so this file loads with a repair or not at all.
    const std::string text = R"({"sprites": [[[7]]]})";
    writeBytes(dir / "p.vedrak", text);
    Project project;
    makeEditedProject(project);
    const std::string before = stateOf(project);
    // Takes the place of the step that flushes a written file, and fails as a broken disk would,
    // with -1 and errno set.
    const auto failingFlush = [](int) {
        errno = EIO;
        return -1;
    };
    // The step is set outside the project and would stay in force for later tests, so the one in
    // place before is kept and put back as soon as the load returns, before an expectation is
    // checked.
    const file_replace::testing::FlushStep kept = file_replace::testing::setFileFlushStep(failingFlush);
    const storage::Result result = storage::load(project, dir / "p.vedrak", storage::Repair::Apply);
    file_replace::testing::setFileFlushStep(kept);
    EXPECT_EQ(result.code(), 1);
    // Action and path tell which write failed: the copy beside the file, not a save of the project
    // itself.
    EXPECT_EQ(result.action, storage::Action::Save);
    EXPECT_EQ(result.path, dir / "p.vedrak.before-repair");
    EXPECT_TRUE(result.repairs.empty());
    EXPECT_EQ(stateOf(project), before);
    EXPECT_EQ(readBytes(dir / "p.vedrak"), text);
    EXPECT_EQ(dir.listing(), "p.vedrak\n");
}

// Values the program does not know are written back as they were read,
// numbers as the same text.
TEST(BadProjectFiles, UnknownValuesAreWrittenBackAsTheSameText)
{
    // Spellings that a number type would not give back: 1E5, 2.50 and 0.500000 parse to values
    // that are usually printed differently, and 99999999999999999999 fits no 64-bit integer.
    // Writing from the parsed value alone would change the text.
    const std::string numbers = "[99999999999999999999, -99999999999999999999, 1.0, -0, -0.0, 1E5, 1e-7, 2.50, "
                                "0.500000, 18446744073709551615, -9223372036854775808, 7]";
    TempDir dir;
    Project project;
    makeEditedProject(project);
    project.spritesGFX[1].layers = {SpriteLayer{}};  // as a load gives it
    (*project.jsonMirror)["zKept"] = "placeholder";
    // Saving with a placeholder first gives a file in the writer's own layout, so after the swap
    // below the numbers are the one part not written by the program, and whole files can be
    // compared.
    ASSERT_EQ(storage::save(project, dir / "p.vedrak", false).code(), 0);
    std::string text = readBytes(dir / "p.vedrak");
    const std::string placeholder = "\"placeholder\"";
    text.replace(text.find(placeholder), placeholder.size(), numbers);
    writeBytes(dir / "p.vedrak", text);

    Project loaded;
    ASSERT_EQ(storage::load(loaded, dir / "p.vedrak").code(), 0);
    // The loaded document is written out twice, as the backup and by the save to another name, and
    // both must match the file byte for byte.
    EXPECT_EQ(readBytes(dir / "p.vedrak.bak"), text);
    ASSERT_EQ(storage::save(loaded, dir / "again.vedrak", false).code(), 0);
    EXPECT_EQ(readBytes(dir / "again.vedrak"), text);
    // An edit elsewhere leaves them as they were.
    loaded.spritesGFX[0].name = "Renamed";
    ASSERT_EQ(storage::save(loaded, "", false).code(), 0);
    const std::string edited = readBytes(dir / "p.vedrak");
    EXPECT_NE(edited.find("\"zKept\" : " + numbers + ",\n"), std::string::npos) << edited;
}

TEST(BadProjectFiles, InvalidUtf8IsReplacedPerByte)
{
    TempDir dir;
    // The literal is split after \xE0 because a hex escape takes in all hex digits that follow,
    // and the f of fics is one. The bad bytes are lead bytes without the rest of their sequence,
    // an overlong form (C0 AF), a sequence cut short (E2 82), a lone FF and an encoded surrogate
    // (ED A0 80).
    const std::string text = "{\"title\": \"caf\xE9\", \"palettes\": [[\"Gr\xE0"
                             "fics\", []]], \"spritesGFX\": [[\"\xC0\xAFx\xE2\x82\", [[0, 0, 1]]]],"
                             " \"ok\": \"\xF0\x9F\x98\x80 \xC3\xB1\", \"\xFF\": \"\xED\xA0\x80\"}";
    writeBytes(dir / "latin1.vedrak", text);
    Project project;
    // No repair is asked for and none is needed: replaced bytes do not count as a change for which
    // the file is refused.
    ASSERT_EQ(storage::load(project, dir / "latin1.vedrak").code(), 0);
    expectSafe(project);
    EXPECT_EQ(project.getDocString("title"), "caf" + replacement);
    EXPECT_EQ(project.palettes.at(1).name, "Gr" + replacement + "fics");
    ASSERT_EQ(project.spritesGFX.size(), 1u);
    // Counted by bytes, not by sequences: C0 AF gives two marks, and E2 82, the start of a
    // three-byte character, gives two more.
    EXPECT_EQ(project.spritesGFX[0].name, replacement + replacement + "x" + replacement + replacement);
    EXPECT_EQ(project.getDocString("ok"), "\xF0\x9F\x98\x80 \xC3\xB1");  // well-formed text is kept
    EXPECT_EQ(project.getDocString(replacement), replacement + replacement + replacement);  // no surrogates
    // The backup is well-formed and loads as the same document.
    Project again;
    ASSERT_EQ(storage::load(again, dir / "latin1.vedrak.bak").code(), 0);
    EXPECT_EQ(*again.jsonMirror, *project.jsonMirror);
}

// A project of `kind` with a bank of its own side and edits in every list,
// saved as a file of its own, as the partial loads meet it.
void makeProjectOfKind(Project& project, SpriteKind kind)
{
    makeEditedProject(project);
    project.spritesGFX[1].layers = {SpriteLayer{}};  // as a load gives it
    if (kind == SpriteKind{})
        return;
    project.spriteKind = kind;
    // Worked out after the kind is set, because the geometry is taken from the project: an 8x8
    // kind gets a bank of 256 patterns, a 16x16 one 64.
    const SpriteGeometry geometry = geometryOf(project);
    project.patterns.assign(size_t(geometry.patternsPerBank()), SpritePattern::blank());
    project.patterns[3].setPixel(1, 1, 1);
    // The one layer uses pattern 3, which has just been given a pixel, and sets colour 4, so a
    // load of patterns that touched this list would show in the comparison.
    project.spritesGFX = {{"Own", {{8, 8, 3, true, 4}}}};
}

std::string patternsOfSide(int count, int side)
{
    // Unlike patternsText, this gives a pattern its full side * side pixels and a value for every
    // line, so with side 8 it has just the size the bank wants: pattern 255 is filled with 1 and
    // has colour 15 on all 8 lines.
    json list = json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(json::array({std::vector<int>(size_t(side * side), i % 2), std::vector<bool>(size_t(side), false),
                                    std::vector<int>(size_t(side), i % 16)}));
    return list.dump();
}

// A table of partial files that hold more than the editors keep or values
// out of range, of each kind of list and value, and files that older
// versions wrote or that only lack values (loaded as they are). A file the
// editors would change is refused with its first place, the project and the
// file as they were; with a repair only the project's list changes, every
// change noted, and the file is left as it was (its backup holds its values).
TEST(BadPartFiles, RefusedWithTheFirstPlaceOrRepaired)
{
    // One row, used as in the project table above, with the part to load and the sprite kind the
    // project has before the load. The kind sets the limits: 64 patterns and pattern numbers up to
    // 63 for 16x16, 256 and 255 for 8x8.
    struct Case {
        const char* name;
        PartKind kind;
        std::string text;
        std::string refusal;  // the first place; empty when the file loads as it is
        std::function<void(const Project&)> check;
        std::vector<std::string> repairs = {};  // every change, when the case lists them
        SpriteKind spriteKind = {};
    };
    constexpr PartKind patterns = PartKind::Patterns, gfx = PartKind::Gfx;
    const Case cases[] = {
        {"200 patterns", patterns, patternsText(200), "the file holds 200 patterns; at most 64 of 16x16",
         [](const Project& p) {
             for (int i = 0; i < 64; ++i) {
                 EXPECT_EQ(p.patterns[size_t(i)].pixels[0], i % 2);
                 EXPECT_EQ(p.patterns[size_t(i)].lineOr[0], i % 3 == 0);
                 EXPECT_EQ(p.patterns[size_t(i)].lineColour[0], i % 16);
             }
         },
         {"the file holds 200 patterns; at most 64 of 16x16: patterns 64 to 199 dropped"}},
        {"257 patterns of 8x8", patterns, patternsOfSide(257, 8), "the file holds 257 patterns; at most 256 of 8x8",
         [](const Project& p) {
             // One pattern too many is the smallest excess: the last place, 255, must hold pattern
             // 255, and the range of those dropped runs from 256 to 256.
             ASSERT_EQ(p.patterns.size(), 256u);
             EXPECT_EQ(p.patterns[255].pixel(7, 7), 1);
             EXPECT_EQ(p.patterns[255].lineColour[7], 15);
         },
         {"the file holds 257 patterns; at most 256 of 8x8: patterns 256 to 256 dropped"}, SpriteKind{2, 8, false}},
        {"a pattern of 300 pixels", patterns, "[[" + json(std::vector<int>(300, 1)).dump() + "]]",
         "pattern 0 has 300 pixels; at most 256",
         [](const Project& p) { EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) { s.pixels.fill(1); })); },
         {"pattern 0 has 300 pixels; at most 256: the 44 after them dropped"}},
        {"pixels of 7 and line colour 99", patterns, "[[[7, 1], [true], [99]], 3, \"x\"]",
         "pattern 0, pixel (0, 0) is 7, not 0 or 1",
         [](const Project& p) {
             // The 7 gives 0 in its own place, so the 1 after it stays pixel 1. The entries 3 and
             // "x" become blank patterns and are not skipped.
             EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) {
                           s.pixels[1] = 1;
                           s.lineOr[0] = true;
                           s.lineColour[0] = 15;
                       }));
             EXPECT_EQ(p.patterns[1], SpritePattern::blank());
             EXPECT_EQ(p.patterns[2], SpritePattern::blank());
         },
         {"pattern 0, pixel (0, 0) is 7, not 0 or 1: made 0", "pattern 0, line 0's colour is 99, not 0 to 15: made 15",
          "pattern 1 is 3, not a list: read as blank", "pattern 2 is \"x\", not a list: read as blank"}},
        {"OR bits and line colours of the wrong kind", patterns, R"([[[], [1, true], [-3, 16, "7", 15]]])",
         "pattern 0, line 0's OR bit is 1, not true or false",
         [](const Project& p) {
             // The number 1 is no OR bit and becomes false, although an animation's loop of 1
             // becomes true. The colours show four outcomes: -3 goes up to 0, 16 down to 15, "7"
             // is of the wrong kind and gives 0, and 15 stays.
             EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) {
                           s.lineOr[1] = true;
                           s.lineColour = {0, 15, 0, 15};
                       }));
         },
         {"pattern 0, line 0's OR bit is 1, not true or false: made false",
          "pattern 0, line 0's colour is -3, not 0 to 15: made 0", "pattern 0, line 1's colour is 16, not 0 to 15: made 15",
          "pattern 0, line 2's colour is \"7\", not a whole number from 0 to 15: made 0"}},
        {"a pattern of four items and 17 line colours", patterns,
         "[[[1], [], " + json(std::vector<int>(17, 2)).dump() + ", \"extra\"]]",
         "pattern 0 has 4 items (pixels, OR bits, line colours); at most 3",
         [](const Project& p) {
             // A list that is too long costs its tail alone: sixteen of the 17 colours fill the
             // lines, and the fourth item is dropped without a change to the three before it.
             EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) {
                           s.pixels[0] = 1;
                           s.lineColour.fill(2);
                       }));
         },
         {"pattern 0 has 4 items (pixels, OR bits, line colours); at most 3: the 1 after them dropped",
          "pattern 0 has 17 line colours; at most 16: the 1 after them dropped"}},
        {"a key twice", patterns, R"([[[1]], [{"a": 1, "a": 2}]])", "the key \"a\" is given twice in one object",
         [](const Project& p) { EXPECT_EQ(p.patterns[1], SpritePattern::blank()); },
         {"the key \"a\" is given twice in one object: its last value kept",
          "pattern 1's pixels are an object, not a list: read as blank"}},
        {"150 GFX of 40 layers", gfx, gfxText(150, 40), "the file holds 150 Sprite GFX, more than the 100 Korvane keeps",
         [](const Project& p) {
             ASSERT_EQ(p.spritesGFX.size(), 100u);
             for (int i = 0; i < 100; ++i) {
                 const SpriteGfx& g = p.spritesGFX[size_t(i)];
                 EXPECT_EQ(g.name, gfxName(i));
                 ASSERT_EQ(g.layers.size(), 32u);
                 EXPECT_EQ(g.layers[31], (SpriteLayer{31, i % 241, 31, true}));
             }
         }},
        {"a Sprite GFX of 40 layers", gfx, gfxText(1, 40), "Sprite GFX 1 has 40 layers; at most 32",
         [](const Project& p) { EXPECT_EQ(p.spritesGFX.at(0).layers.size(), 32u); },
         {"Sprite GFX 1 has 40 layers; at most 32: the 8 after them dropped"}},
        {"layer at (999, -5) with pattern 500", gfx, R"([["L", [[999, -5, 500], [-1, 241, -64]]]])",
         "Sprite GFX 1, layer 1's x is 999, not 0 to 240",
         [](const Project& p) {
             EXPECT_EQ(p.spritesGFX, (std::vector<SpriteGfx>{{"L", {{240, 0, 63, true}, {0, 240, 0, true}}}}));
         },
         {"Sprite GFX 1, layer 1's x is 999, not 0 to 240: made 240",
          "Sprite GFX 1, layer 1's y is -5, not 0 to 240: made 0",
          "Sprite GFX 1, layer 1's pattern is 500, not 0 to 63: made 63",
          "Sprite GFX 1, layer 2's x is -1, not 0 to 240: made 0",
          "Sprite GFX 1, layer 2's y is 241, not 0 to 240: made 240",
          "Sprite GFX 1, layer 2's pattern is -64, not 0 to 63: made 0"}},
        {"GFX elements of the wrong kind", gfx, R"([["G", 5], [3, [[1, "2", 3]]], ["H", [[0, 0, 0]], 1, 2, 3], 4])",
         "Sprite GFX 1's layers are 5, not a list",
         [](const Project& p) {
             // A wrong item spoils nothing beside it: the second entry loses its name but keeps
             // its layer with y made 0, and "H" takes 1 and 2 as its anchor and drops the 3.
             const std::vector<SpriteGfx> list = {
                 {"G", {{0, 0, 0, true}}},
                 {"", {{1, 0, 3, true}}},
                 {"H", {{0, 0, 0, true}}, SpritePoint{1, 2}},
                 {"", {{0, 0, 0, true}}},
             };
             EXPECT_EQ(p.spritesGFX, list);
         },
         {"Sprite GFX 1's layers are 5, not a list: read as one layer",
          "Sprite GFX 2's name is 3, not text: read as no name",
          "Sprite GFX 2, layer 1's y is \"2\", not a whole number from 0 to 240: made 0",
          "Sprite GFX 3 has 5 items (name, layers, anchor x, anchor y); at most 4: the 1 after them dropped",
          "Sprite GFX 4 is 4, not a list: read as an unnamed Sprite GFX of one layer"}},
        {"an anchor out of sprite space", gfx, R"([["A", [[0, 0, 0]], 300, 2]])",
         "Sprite GFX 1's anchor x is 300, not 0 to 255",
         [](const Project& p) { EXPECT_EQ(p.spritesGFX.at(0).anchor, (SpritePoint{255, 2})); },
         {"Sprite GFX 1's anchor x is 300, not 0 to 255: made 255"}},
        {"layer colours of sprite mode 1 out of range", gfx, R"([["C", [[0, 0, 1, 16], [0, 0, 2, -4]]]])",
         "Sprite GFX 1, layer 1's colour is 16, not 0 to 15",
         [](const Project& p) {
             // In sprite mode 1 the fourth number of a layer in the file is its colour, the last
             // field here; in mode 2 a fourth number is one more than a layer may have.
             EXPECT_EQ(p.spritesGFX, (std::vector<SpriteGfx>{{"C", {{0, 0, 1, true, 15}, {0, 0, 2, true, 0}}}}));
         },
         {"Sprite GFX 1, layer 1's colour is 16, not 0 to 15: made 15",
          "Sprite GFX 1, layer 2's colour is -4, not 0 to 15: made 0"},
         SpriteKind{1, 16, false}},
        {"a pattern past an 8x8 bank", gfx, R"([["E", [[0, 0, 256]]]])",
         "Sprite GFX 1, layer 1's pattern is 256, not 0 to 255",
         [](const Project& p) { EXPECT_EQ(p.spritesGFX, (std::vector<SpriteGfx>{{"E", {{0, 0, 255, true}}}})); },
         {"Sprite GFX 1, layer 1's pattern is 256, not 0 to 255: made 255"}, SpriteKind{2, 8, false}},
        // As older versions wrote them, or lacking values only.
        {"a pattern file as written", patterns, dataBytes("edited_project.sprpat"), "",
         [](const Project& p) {
             Project edited;
             makeEditedProject(edited);
             EXPECT_EQ(p.patterns, edited.patterns);
         }},
        {"no patterns", patterns, "[]", "",
         [](const Project& p) { EXPECT_EQ(p.patterns, std::vector<SpritePattern>(64, SpritePattern::blank())); }},
        {"a short pattern", patterns, "[[[0, 1]]]", "",
         [](const Project& p) { EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) { s.pixels[1] = 1; })); }},
        {"a Sprite GFX file as written", gfx, dataBytes("edited_project.sprgfx"), "",
         [](const Project& p) {
             const std::vector<SpriteGfx> list = {
                 {"Ship", {{0, 0, 5, true}, {16, 0, 6, true}}}, {"Empty", {{0, 0, 0, true}}}, {"Corner", {{240, 240, 63, true}}}};
             EXPECT_EQ(p.spritesGFX, list);
         }},
        {"GFX without layers", gfx, R"([["Name only"], ["No layers", []], []])", "",
         [](const Project& p) {
             const std::vector<SpriteGfx> list = {
                 {"Name only", {{0, 0, 0, true}}}, {"No layers", {{0, 0, 0, true}}}, {"", {{0, 0, 0, true}}}};
             EXPECT_EQ(p.spritesGFX, list);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "odd";
        writeBytes(path, c.text);
        // The second project is built the same way and not loaded into: it is what the parts of
        // the project outside the loaded list are compared with.
        Project project, original;
        makeProjectOfKind(project, c.spriteKind);
        makeProjectOfKind(original, c.spriteKind);
        project.fileName = original.fileName = dir / "own.vedrak";
        project.unsaved = original.unsaved = false;
        if (!c.refusal.empty()) {
            const std::string before = stateOf(project);
            const storage::Result refused = storage::loadPart(project, path, c.kind);
            EXPECT_EQ(refused.fault, storage::Fault::NeedsRepair);
            EXPECT_EQ(refused.detail, c.refusal);
            std::string why = c.refusal;
            why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
            EXPECT_EQ(storage::message(refused),
                      "Can't open file: " + path + "\n" + why + " (Korvane would have to change it to load it).");
            EXPECT_TRUE(refused.repairs.empty());
            EXPECT_EQ(stateOf(project), before);
            EXPECT_EQ(project.spritesGFX, original.spritesGFX);  // with the layers' colours
            EXPECT_EQ(readBytes(path), c.text);
            EXPECT_EQ(dir.listing(), "odd\n");
        }
        const storage::Result loaded = storage::loadPart(project, path, c.kind, storage::Repair::Apply);
        ASSERT_EQ(loaded.code(), 0) << storage::message(loaded);
        // A part becomes an edit of the open project, which keeps its own file name and is now
        // unsaved, where a project load takes over the path and starts as saved.
        EXPECT_TRUE(project.unsaved);
        EXPECT_EQ(project.fileName, dir / "own.vedrak");
        EXPECT_EQ(brokenProjectRule(project), "");
        c.check(project);
        if (c.refusal.empty()) {
            EXPECT_TRUE(loaded.repairs.empty());
        } else {
            ASSERT_FALSE(loaded.repairs.empty());
            EXPECT_EQ(loaded.repairs[0].substr(0, c.refusal.size() + 2), c.refusal + ": ");
            if (!c.repairs.empty())
                EXPECT_EQ(loaded.repairs, c.repairs);
        }
        // Only the project changed: the file is as it was, with no copy, and
        // its backup and the document hold its own values.
        EXPECT_EQ(loaded.repairBackup, "");
        EXPECT_EQ(readBytes(path), c.text);
        EXPECT_EQ(dir.listing(), "odd\nodd.bak\n");
        const char* key = c.kind == patterns ? "sprites" : "spritesGFX";
        // The document keeps the part's own values, unrepaired: for a layer at x 999 the mirror
        // holds 999 while spritesGFX holds 240.
        EXPECT_EQ((*project.jsonMirror)[key], json::parse(c.text));
        EXPECT_EQ(json::parse(readBytes(path + ".bak")), json::parse(c.text));
        // The rest of the project is kept.
        if (c.kind == patterns)
            EXPECT_EQ(project.spritesGFX, original.spritesGFX);
        else
            EXPECT_EQ(project.patterns, original.patterns);
        EXPECT_EQ(project.getDocString("title"), original.getDocString("title"));
        EXPECT_EQ(project.palettes.size(), original.palettes.size());
        EXPECT_EQ(project.spriteKind, original.spriteKind);
        // What loaded is what a save writes: it loads again without a repair.
        ASSERT_EQ(storage::savePart(project, dir / "again", c.kind, false).code(), 0);
        Project again;
        // The second project has to be of the same kind, as 256 patterns of 8x8 would be too many
        // for a 16x16 bank. The load runs without a repair, so a save that wrote the unrepaired
        // values would be refused here.
        makeProjectOfKind(again, c.spriteKind);
        const storage::Result reloaded = storage::loadPart(again, dir / "again", c.kind);
        ASSERT_EQ(reloaded.code(), 0) << storage::message(reloaded);
        if (c.kind == patterns)
            EXPECT_EQ(again.patterns, project.patterns);
        else
            EXPECT_EQ(again.spritesGFX, project.spritesGFX);
    }
}

TEST(BadFiles, FailedBackupStillLoads)
{
    TempDir dir;
    writeBytes(dir / "p.vedrak", dataBytes("edited_project.vedrak"));
    fs::create_directory(dir / "p.vedrak.bak");  // the backup cannot replace a folder
    Project project;
    makeNewProject(project);
    project.unsaved = true;
    // Code 1 does not mean a refusal here: the project is loaded and the backup alone failed. The
    // action in the result tells the two apart, as the part load below checks.
    EXPECT_EQ(storage::load(project, dir / "p.vedrak").code(), 1);
    EXPECT_EQ(project.fileName, dir / "p.vedrak");
    EXPECT_FALSE(project.unsaved);
    EXPECT_EQ(project.getDocString("version"), "1.2");
    EXPECT_EQ(project.spritesGFX.size(), 3u);
    expectSafe(project);
    EXPECT_TRUE(fs::is_directory(dir / "p.vedrak.bak"));

    writeBytes(dir / "g.sprgfx", "[[\"Only\", [[300, 2, 99]]]]");
    fs::create_directory(dir / "g.sprgfx.bak");
    project.unsaved = false;
    const storage::Result part = storage::loadPart(project, dir / "g.sprgfx", PartKind::Gfx, storage::Repair::Apply);
    EXPECT_EQ(part.code(), 1);
    EXPECT_EQ(part.action, storage::Action::Backup);
    // The repairs are reported even though the code is 1, since they did take effect; when the
    // copy before a repair fails, none are reported.
    EXPECT_EQ(part.repairs, (std::vector<std::string>{"Sprite GFX 1, layer 1's x is 300, not 0 to 240: made 240",
                                                      "Sprite GFX 1, layer 1's pattern is 99, not 0 to 63: made 63"}));
    EXPECT_TRUE(project.unsaved);
    EXPECT_EQ(project.spritesGFX, (std::vector<SpriteGfx>{{"Only", {{240, 2, 63, true}}}}));
    EXPECT_EQ(project.fileName, dir / "p.vedrak");
    EXPECT_EQ(dir.listing(), "g.sprgfx\ng.sprgfx.bak\np.vedrak\np.vedrak.bak\n");
}

// Objects are written one key a line, indented by their level: 800,000
// small objects in a list grow from 6.4 MB as written by hand to more than
// a load reads. Such a file is refused at the load (its backup and every
// save would be too large to read back), and a document that grows so large
// in memory (1e300 in fixed notation is 309 digits) is not saved.
TEST(BadFiles, TextThatWouldOutgrowTheSizeLimitIsNotWritten)
{
    std::string objects = "{\"a\":0}";
    objects.reserve(800000 * 8);
    for (int i = 1; i < 800000; ++i)
        objects += ",{\"a\":0}";
    const std::string text = "{\"sprites\": [], \"huge\": [" + objects + "]}";
    TempDir dir;
    writeBytes(dir / "p.vedrak", text);
    Project project;
    makeNewProject(project);
    const std::string before = stateOf(project);
    const storage::Result loaded = storage::load(project, dir / "p.vedrak");
    EXPECT_EQ(loaded.code(), 1);
    EXPECT_EQ(loaded.fault, storage::Fault::TooLargeWritten);
    // The figures fit together: 18,400,034 less 1,622,818 is 16,777,216 bytes, the 16 MB limit,
    // and the written text comes to about 23 bytes an object.
    EXPECT_EQ(storage::message(loaded),
              "Can't open file: " + (dir / "p.vedrak") + "\nOnce written, its text would be 18,400,034 bytes, "
              "1,622,818 more than the 16 MB Korvane reads back.");
    EXPECT_EQ(stateOf(project), before);
    for (PartKind kind : {PartKind::Patterns, PartKind::Gfx}) {
        // One element with 800,000 items would need a repair as well, since a pattern has at most
        // 3 items and a Sprite GFX 4; the fault shows that the size is what gets reported.
        writeBytes(dir / "part", "[[" + objects + "]]");
        const storage::Result partLoaded = storage::loadPart(project, dir / "part", kind);
        EXPECT_EQ(partLoaded.code(), 1);
        EXPECT_EQ(partLoaded.fault, storage::Fault::TooLargeWritten);
        EXPECT_EQ(stateOf(project), before);
    }

    // As parsed here the 60,000 numbers take about 360 KB of text; in fixed notation each has more
    // than 300 digits, so the list alone passes 18,000,000 bytes.
    std::string floats = "[1e300";
    for (int i = 1; i < 60000; ++i)
        floats += ",1e300";
    floats += "]";
    project.fileName = dir / "p.vedrak";
    (*project.jsonMirror)["huge"] = json::parse(floats);
    project.unsaved = true;
    const storage::Result saved = storage::save(project, "", false);
    EXPECT_EQ(saved.code(), 1);
    EXPECT_EQ(saved.fault, storage::Fault::TooLargeWritten);
    EXPECT_EQ(saved.action, storage::Action::Save);
    // The project stays marked as changed, since its changes are in no file yet; a mark cleared by
    // a failed save would hide that.
    EXPECT_TRUE(project.unsaved);
    EXPECT_EQ(readBytes(dir / "p.vedrak"), text);
    // The failed save leaves no trace on the disk: the file's bytes are the same, and there is
    // neither a backup nor a temporary file beside it.
    EXPECT_EQ(dir.listing(), "p.vedrak\npart\n");
}
