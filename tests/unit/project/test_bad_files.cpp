// Files the editors did not write: each is refused with nothing changed, or
// loaded with every value brought into the editors' ranges and the file's own
// values kept in the backup.
#include <functional>
#include <limits>

#include "project/text_file.h"
#include "unit/project/test_project_file_support.h"
#include "project/project_storage.h"

using nlohmann::json;
using namespace storage_test;

namespace {

constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD

std::string nested(int depth)
{
    return "{\"deep\": " + std::string(size_t(depth - 1), '[') + std::string(size_t(depth - 1), ']') + "}";
}

// A well-formed project of at least `bytes` bytes: one unknown key holding zeros.
std::string bigProject(size_t bytes)
{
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

std::vector<PaletteEntry> entries(std::initializer_list<PaletteEntry> first)
{
    std::vector<PaletteEntry> words(first);
    words.resize(16, 0);
    return words;
}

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
    writeBytes(dir / "bad.bak", "EARLIER BACKUP\n");
    const std::string before = stateOf(project);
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
    cases.push_back({"object at the top", "{\"sprites\": [], \"spritesGFX\": []}"});
    cases.push_back({"project file", dataBytes("new_project.vedrak")});
    cases.push_back({"string at the top", "\"sprites\""});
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
    for (const std::string& path : {dir / "missing.vedrak", dir.path().string(), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(storage::load(project, path).code(), 1);
        EXPECT_EQ(storage::loadPart(project, path, PartKind::Patterns).code(), 1);
        EXPECT_EQ(storage::loadPart(project, path, PartKind::Gfx).code(), 1);
        EXPECT_EQ(stateOf(project), before);
    }
    EXPECT_EQ(dir.listing(), "");
}

TEST(BadProjectFiles, LoadedWithSafeValues)
{
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const Project&)> check;
        std::string sameValueAs = {};  // a shorter text of the same value, when `text` is long
    };
    const Case cases[] = {
        {"lists of the wrong kind", R"({"palettes": "x", "sprites": {"a": 1}, "spritesGFX": 5, "title": 3})",
         [](const Project& p) {
             EXPECT_EQ(p.palettes.size(), 1u);
             EXPECT_EQ(p.patterns, std::vector<SpritePattern>(64, SpritePattern::blank()));
             EXPECT_TRUE(p.spritesGFX.empty());
             EXPECT_EQ(p.getDocString("title"), "");
         }},
        {"palette elements of the wrong kind", R"({"palettes": [5, ["N", "words"], [7, [true, "3", 2.5, null, 9]]]})",
         [](const Project& p) {
             ASSERT_EQ(p.palettes.size(), 4u);
             EXPECT_EQ(p.palettes[1].name, "");
             EXPECT_EQ(p.palettes[1].entries, entries({}));
             EXPECT_EQ(p.palettes[2].name, "N");
             EXPECT_EQ(p.palettes[2].entries, entries({}));
             EXPECT_EQ(p.palettes[3].entries, entries({0, 0, 0, 0, 9}));
         }},
        {"pattern elements of the wrong kind",
         R"({"sprites": [5, [[1, true, "1", 1.0, null], "no", [1, 2]], [[], [1, 0, true], ["x", 15, -1]]]})",
         [](const Project& p) {
             EXPECT_EQ(p.patterns[0], SpritePattern::blank());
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
         [](const Project& p) {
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
         [](const Project& p) {
             // Integers are clamped, never wrapped: 4294967297 is not pixel value 1.
             EXPECT_EQ(p.palettes.at(1).entries,
                       entries({0, 0, int32Max, int32Min, int32Max, int32Max, int32Min, 0}));
             EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) {
                           s.pixels[2] = 1;
                           s.lineColour[0] = 15;
                       }));
             EXPECT_EQ(p.spritesGFX, (std::vector<SpriteGfx>{{"B", {{240, 0, 63, true}}}}));
         }},
        {"no patterns", R"({"sprites": []})",
         [](const Project& p) { EXPECT_EQ(p.patterns, std::vector<SpritePattern>(64, SpritePattern::blank())); }},
        {"200 patterns", "{\"sprites\": " + patternsText(200) + "}",
         [](const Project& p) {
             for (int i = 0; i < 64; ++i) {
                 EXPECT_EQ(p.patterns[size_t(i)].pixels[0], i % 2);
                 EXPECT_EQ(p.patterns[size_t(i)].lineOr[0], i % 3 == 0);
                 EXPECT_EQ(p.patterns[size_t(i)].lineColour[0], i % 16);
             }
         }},
        {"layer at (999, -5) with pattern 500", R"({"spritesGFX": [["L", [[999, -5, 500], [-1, 241, -64]]]]})",
         [](const Project& p) {
             EXPECT_EQ(p.spritesGFX, (std::vector<SpriteGfx>{{"L", {{240, 0, 63, true}, {0, 240, 0, true}}}}));
         }},
        {"line colours 99 and -3", R"({"sprites": [[[], [], [99, -3, 16, 15]]]})",
         [](const Project& p) {
             const std::array<int32_t, 16> colours = {15, 0, 15, 15};
             EXPECT_EQ(p.patterns[0].lineColour, colours);
         }},
        {"pixels of 7", R"({"sprites": [[[7, -1, 2, 1, 0, 7]]]})",
         [](const Project& p) {
             EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) { s.pixels[3] = 1; }));
         }},
        {"palettes of 3 and of 40 words",
         "{\"palettes\": [[\"Three\", [1, 2, 3]], [\"Forty\", " + json(std::vector<int>(40, 5)).dump() + "]]}",
         [](const Project& p) {
             ASSERT_EQ(p.palettes.size(), 3u);
             EXPECT_EQ(p.palettes[1].entries, entries({1, 2, 3}));
             EXPECT_EQ(p.palettes[2].entries, std::vector<PaletteEntry>(16, 5));
         }},
        {"GFX without layers", R"({"spritesGFX": [["Name only"], ["No layers", []], []]})",
         [](const Project& p) {
             const std::vector<SpriteGfx> gfx = {
                 {"Name only", {{0, 0, 0, true}}}, {"No layers", {{0, 0, 0, true}}}, {"", {{0, 0, 0, true}}}};
             EXPECT_EQ(p.spritesGFX, gfx);
         }},
        {"150 GFX of 40 layers", "{\"spritesGFX\": " + gfxText(150, 40) + "}",
         [](const Project& p) {
             ASSERT_EQ(p.spritesGFX.size(), 100u);
             for (int i = 0; i < 100; ++i) {
                 const SpriteGfx& gfx = p.spritesGFX[size_t(i)];
                 EXPECT_EQ(gfx.name, gfxName(i));
                 ASSERT_EQ(gfx.layers.size(), 32u);
                 for (int l = 0; l < 32; ++l)
                     EXPECT_EQ(gfx.layers[size_t(l)], (SpriteLayer{l, i % 241, l % 64, true}));
             }
         }},
        {"nesting of 256 levels", nested(256),
         [](const Project& p) { EXPECT_TRUE(p.jsonMirror->at("deep").is_array()); }},
        {"file at the size limit", padded(dataBytes("edited_project.vedrak"), text_file::maxFileSize),
         [](const Project& p) { EXPECT_EQ(p.spritesGFX.size(), 3u); }, dataBytes("edited_project.vedrak")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir / "odd.vedrak", c.text);
        Project project;
        makeEditedProject(project);
        ASSERT_EQ(storage::load(project, dir / "odd.vedrak").code(), 0);
        EXPECT_EQ(project.fileName, dir / "odd.vedrak");
        EXPECT_FALSE(project.unsaved);
        expectSafe(project);
        c.check(project);
        // Nothing is lost: the document and the backup hold the file's own values.
        const json value = json::parse(c.sameValueAs.empty() ? c.text : c.sameValueAs);
        EXPECT_EQ(*project.jsonMirror, value);
        EXPECT_EQ(json::parse(readBytes(dir / "odd.vedrak.bak")), value);
        EXPECT_EQ(readBytes(dir / "odd.vedrak"), c.text);
    }
}

TEST(BadProjectFiles, InvalidUtf8IsReplacedPerByte)
{
    TempDir dir;
    const std::string text = "{\"title\": \"caf\xE9\", \"palettes\": [[\"Gr\xE0"
                             "fics\", []]], \"spritesGFX\": [[\"\xC0\xAFx\xE2\x82\", [[0, 0, 1]]]],"
                             " \"ok\": \"\xF0\x9F\x98\x80 \xC3\xB1\", \"\xFF\": \"\xED\xA0\x80\"}";
    writeBytes(dir / "latin1.vedrak", text);
    Project project;
    ASSERT_EQ(storage::load(project, dir / "latin1.vedrak").code(), 0);
    expectSafe(project);
    EXPECT_EQ(project.getDocString("title"), "caf" + replacement);
    EXPECT_EQ(project.palettes.at(1).name, "Gr" + replacement + "fics");
    ASSERT_EQ(project.spritesGFX.size(), 1u);
    EXPECT_EQ(project.spritesGFX[0].name, replacement + replacement + "x" + replacement + replacement);
    EXPECT_EQ(project.getDocString("ok"), "\xF0\x9F\x98\x80 \xC3\xB1");  // well-formed text is kept
    EXPECT_EQ(project.getDocString(replacement), replacement + replacement + replacement);  // no surrogates
    // The backup is well-formed and loads as the same document.
    Project again;
    ASSERT_EQ(storage::load(again, dir / "latin1.vedrak.bak").code(), 0);
    EXPECT_EQ(*again.jsonMirror, *project.jsonMirror);
}

TEST(BadPartFiles, LoadedWithSafeValuesAndTheRestKept)
{
    struct Case {
        const char* name;
        PartKind kind;
        std::string text;
        std::function<void(const Project&)> check;
    };
    const Case cases[] = {
        {"no patterns", PartKind::Patterns, "[]",
         [](const Project& p) { EXPECT_EQ(p.patterns, std::vector<SpritePattern>(64, SpritePattern::blank())); }},
        {"200 patterns", PartKind::Patterns, patternsText(200),
         [](const Project& p) { EXPECT_EQ(p.patterns[63].lineColour[0], 15); }},
        {"pixels of 7 and line colour 99", PartKind::Patterns, "[[[7, 1], [true], [99]], 3, \"x\"]",
         [](const Project& p) {
             EXPECT_EQ(p.patterns[0], blankWith([](SpritePattern& s) {
                           s.pixels[1] = 1;
                           s.lineOr[0] = true;
                           s.lineColour[0] = 15;
                       }));
             EXPECT_EQ(p.patterns[1], SpritePattern::blank());
         }},
        {"GFX without layers", PartKind::Gfx, "[[\"Name only\"], 4]",
         [](const Project& p) {
             EXPECT_EQ(p.spritesGFX,
                       (std::vector<SpriteGfx>{{"Name only", {{0, 0, 0, true}}}, {"", {{0, 0, 0, true}}}}));
         }},
        {"layer at (999, -5) with pattern 500", PartKind::Gfx, "[[\"L\", [[999, -5, 500]]]]",
         [](const Project& p) { EXPECT_EQ(p.spritesGFX, (std::vector<SpriteGfx>{{"L", {{240, 0, 63, true}}}})); }},
        {"150 GFX of 40 layers", PartKind::Gfx, gfxText(150, 40),
         [](const Project& p) {
             ASSERT_EQ(p.spritesGFX.size(), 100u);
             EXPECT_EQ(p.spritesGFX[99].layers.size(), 32u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir / "part", c.text);
        writeBytes(dir / "own.vedrak", dataBytes("edited_project.vedrak"));
        Project project, original;
        ASSERT_EQ(storage::load(project, dir / "own.vedrak").code(), 0);
        ASSERT_EQ(storage::load(original, dir / "own.vedrak").code(), 0);
        ASSERT_EQ(storage::loadPart(project, dir / "part", c.kind).code(), 0);
        EXPECT_TRUE(project.unsaved);
        EXPECT_EQ(project.fileName, dir / "own.vedrak");
        expectSafe(project);
        c.check(project);
        if (c.kind == PartKind::Patterns)
            EXPECT_EQ(project.spritesGFX, original.spritesGFX);
        else
            EXPECT_EQ(project.patterns, original.patterns);
        EXPECT_EQ(project.getDocString("title"), original.getDocString("title"));
        EXPECT_EQ(project.palettes.size(), original.palettes.size());
        const char* key = c.kind == PartKind::Patterns ? "sprites" : "spritesGFX";
        EXPECT_EQ((*project.jsonMirror)[key], json::parse(c.text));
        EXPECT_EQ(json::parse(readBytes(dir / "part.bak")), json::parse(c.text));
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
    EXPECT_EQ(storage::loadPart(project, dir / "g.sprgfx", PartKind::Gfx).code(), 1);
    EXPECT_TRUE(project.unsaved);
    EXPECT_EQ(project.spritesGFX, (std::vector<SpriteGfx>{{"Only", {{240, 2, 63, true}}}}));
    EXPECT_EQ(project.fileName, dir / "p.vedrak");
    EXPECT_EQ(dir.listing(), "g.sprgfx\ng.sprgfx.bak\np.vedrak\np.vedrak.bak\n");
}

// 1e300 is written in fixed notation, 309 digits: 60000 of them outgrow what
// a load reads. Such a file is refused at the load (its backup and every save
// would be too large to read back), and a document that grows so large in
// memory is not saved.
TEST(BadFiles, TextThatWouldOutgrowTheSizeLimitIsNotWritten)
{
    std::string text = "{\"huge\": [1e300";
    for (int i = 1; i < 60000; ++i)
        text += ",1e300";
    text += "]}";
    TempDir dir;
    writeBytes(dir / "p.vedrak", text);
    Project project;
    makeNewProject(project);
    const std::string before = stateOf(project);
    const storage::Result loaded = storage::load(project, dir / "p.vedrak");
    EXPECT_EQ(loaded.code(), 1);
    EXPECT_EQ(loaded.fault, storage::Fault::TooLargeWritten);
    EXPECT_EQ(storage::message(loaded),
              "Can't open file: " + (dir / "p.vedrak") + "\nOnce written, its text would be 18,600,016 bytes, "
              "1,822,800 more than the 16 MB Korvane reads back.");
    EXPECT_EQ(stateOf(project), before);
    for (PartKind kind : {PartKind::Patterns, PartKind::Gfx}) {
        writeBytes(dir / "part", "[[" + text.substr(10, text.size() - 11) + "]");
        const storage::Result partLoaded = storage::loadPart(project, dir / "part", kind);
        EXPECT_EQ(partLoaded.code(), 1);
        EXPECT_EQ(partLoaded.fault, storage::Fault::TooLargeWritten);
        EXPECT_EQ(stateOf(project), before);
    }

    project.fileName = dir / "p.vedrak";
    (*project.jsonMirror)["huge"] = json::parse(text)["huge"];
    project.unsaved = true;
    const storage::Result saved = storage::save(project, "", false);
    EXPECT_EQ(saved.code(), 1);
    EXPECT_EQ(saved.fault, storage::Fault::TooLargeWritten);
    EXPECT_EQ(saved.action, storage::Action::Save);
    EXPECT_TRUE(project.unsaved);
    EXPECT_EQ(readBytes(dir / "p.vedrak"), text);
    EXPECT_EQ(dir.listing(), "p.vedrak\npart\n");
}
