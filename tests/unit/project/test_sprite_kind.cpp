// The kind of sprite a project is drawn for: its three keys in the project
// file, the stored forms of 8x8 patterns and mode 1 layers, the refusal of
// partial files of another kind, the size conversion and the history steps.
#include <gtest/gtest.h>

#include "document/document.h"
#include "msx/sprite_size_conversion.h"
#include "project/project_storage.h"
#include "unit/project/test_project_file_support.h"

namespace {

using namespace storage_test;
using nlohmann::json;

// A bank whose every pixel and line differs from its neighbours', so that a
// conversion that moves anything to the wrong place shows.
std::vector<SpritePattern> markedBank(int side)
{
    // The bank is always full for its size: 64 patterns of 16x16 or 256 of 8x8. Pixels and lines
    // beyond `side` stay as blank() made them, so whole patterns can be compared with ==.
    const int count = geometryFor({.spriteSize = side}).patternsPerBank();
    std::vector<SpritePattern> bank(size_t(count), SpritePattern::blank());
    for (int n = 0; n < count; ++n) {
        // The x * y term makes the step from one line to the next depend on the column. Pattern 5
        // at (3, 2) gives 35 + 9 + 10 + 6 = 60, which 3 divides, so the pixel is 1; at (1, 7) the
        // sum is 80 and the pixel is 0.
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                bank[size_t(n)].setPixel(x, y, (n * 7 + x * 3 + y * 5 + x * y) % 3 == 0 ? 1 : 0);
        for (int y = 0; y < side; ++y) {
            bank[size_t(n)].lineColour[size_t(y)] = (n + y) % 16;
            bank[size_t(n)].lineOr[size_t(y)] = (n + y) % 3 == 1;
        }
    }
    return bank;
}

// Takes the bank by value and clears the line attributes in that copy, so two banks can be
// compared by their pixels alone while the caller's stays as it was.
std::vector<SpritePattern> pixelsOnly(std::vector<SpritePattern> bank)
{
    for (SpritePattern& pattern : bank) {
        pattern.lineColour.fill(0);
        pattern.lineOr.fill(false);
    }
    return bank;
}

TEST(SpriteKindFile, OlderFilesReadAsMode2Of16x16AndSaveWithoutTheKeys)
{
    // (ProjectFileRoundTrip checks that they save byte for byte.)
    for (const char* name : {"edited_project.vedrak", "new_project.vedrak"}) {
        // A directory per file name, because both rounds save under the same name, again.vedrak.
        TempDir dir;
        Project project;
        ASSERT_TRUE(storage::read(project, dataPath(name)).ok()) << name;
        EXPECT_EQ(project.spriteKind, SpriteKind{}) << name;
        EXPECT_EQ(geometryOf(project).patternsPerBank(), 64) << name;
        ASSERT_TRUE(storage::save(project, dir / "again.vedrak", false).ok()) << name;
        // The saved text is parsed as plain JSON rather than read back as a project, since a
        // project would show the default kind whether or not the keys were written.
        const json saved = json::parse(readBytes(dir / "again.vedrak"));
        for (const char* key : {"spriteMode", "spriteSize", "magnified"})
            EXPECT_FALSE(saved.contains(key)) << name << " " << key;
    }
    // The lambda is called on the spot and gives the bytes of a freshly made project, which must
    // match the stored sample. It uses EXPECT and not ASSERT because a failed ASSERT returns
    // without a value, which does not compile in a function that returns one.
    EXPECT_EQ(readBytes(dataPath("new_project.vedrak")), [] {
        TempDir dir;
        Project project;
        makeNewProject(project);
        EXPECT_TRUE(storage::save(project, dir / "new.vedrak", false).ok());
        return readBytes(dir / "new.vedrak");
    }());
}

// What one kind looks like in the file. storedPixels is the side squared, 64 or 256, storedLines
// is the side, and layerNumbers is 4 in mode 1, where a layer carries its own colour, and 3 in
// mode 2.
struct KindRow {
    SpriteKind kind;
    size_t storedPixels;
    size_t storedLines;
    size_t layerNumbers;
};

TEST(SpriteKindFile, EachKindIsStoredInItsOwnFormAndReadBack)
{
    const KindRow rows[] = {
        {{1, 8, false}, 64, 8, 4},
        {{1, 16, true}, 256, 16, 4},
        {{2, 8, true}, 64, 8, 3},
        {{2, 16, true}, 256, 16, 3},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.kind.spriteMode << "/" << row.kind.spriteSize << "/"
                                        << row.kind.magnified);
        TempDir dir;
        Project project;
        // Starting from an edited project gives the file other content too; the kind, bank and
        // layers are then replaced together, because the patterns and layer numbers have to fit
        // the kind.
        makeEditedProject(project);
        project.spriteKind = row.kind;
        project.patterns = markedBank(row.kind.spriteSize);
        // The highest pattern number of the bank, 255 for 8x8 and 63 for 16x16, so the stored
        // layer reaches the top of its range.
        const int lastPattern = int(project.patterns.size()) - 1;
        // Colours 9 and 0 differ from each other, and 0 makes sure that a colour of zero is stored
        // and read as a value of its own.
        project.spritesGFX = {{"One", {{3, 4, lastPattern, true, 9}, {0, 0, 1, true, 0}}}};
        (*project.jsonMirror)["unknownKey"] = json::array({1, "two"});
        ASSERT_TRUE(storage::save(project, dir / "kind.vedrak", false).ok());

        const json stored = json::parse(readBytes(dir / "kind.vedrak"));
        // Only what differs from the default is written.
        EXPECT_EQ(stored.contains("spriteMode"), row.kind.spriteMode != 2);
        EXPECT_EQ(stored.contains("spriteSize"), row.kind.spriteSize != 16);
        EXPECT_EQ(stored.contains("magnified"), row.kind.magnified);
        // value() gives the default when the key is absent, so these three lines hold for both
        // forms: a key left out must mean the default, and a key written must hold the kind's
        // value.
        EXPECT_EQ(stored.value("spriteMode", 2), row.kind.spriteMode);
        EXPECT_EQ(stored.value("spriteSize", 16), row.kind.spriteSize);
        EXPECT_EQ(stored.value("magnified", false), row.kind.magnified);
        // A key the program does not know has to survive the save unchanged.
        EXPECT_EQ(stored["unknownKey"], json::array({1, "two"}));
        ASSERT_EQ(stored["sprites"].size(), project.patterns.size());
        // An entry of "sprites" is a list of three lists: the pixels, the line colours and the
        // line OR flags. Pattern 5 stands for the others here.
        EXPECT_EQ(stored["sprites"][5][0].size(), row.storedPixels);
        EXPECT_EQ(stored["sprites"][5][1].size(), row.storedLines);
        EXPECT_EQ(stored["sprites"][5][2].size(), row.storedLines);
        // The indexes lead to Sprite GFX 0, then its layer list at position 1 after the name, then
        // the first layer.
        EXPECT_EQ(stored["spritesGFX"][0][1][0].size(), row.layerNumbers);
        // Pixel (x, y) of an 8x8 pattern is element x * 8 + y.
        const SpritePattern& fifth = project.patterns[5];
        const int side = row.kind.spriteSize;
        // Pixels are stored column by column. (3, 2) is element 3 * 8 + 2 = 26 for 8x8 and 3 * 16
        // + 2 = 50 for 16x16, so a file that kept a stride of 16 for small patterns would fail.
        EXPECT_EQ(stored["sprites"][5][0][size_t(3 * side + 2)], fifth.pixel(3, 2));
        // The last pixel of column 1, element 15 or 31, checks where one column ends and the next
        // begins.
        EXPECT_EQ(stored["sprites"][5][0][size_t(side + side - 1)], fifth.pixel(1, side - 1));

        Project loaded;
        ASSERT_TRUE(storage::read(loaded, dir / "kind.vedrak").ok());
        EXPECT_EQ(loaded.spriteKind, row.kind);
        // Compares whole patterns, so pixels outside an 8x8 corner must come back blank as well.
        EXPECT_TRUE(loaded.patterns == project.patterns);
        ASSERT_EQ(loaded.spritesGFX.size(), 1u);
        EXPECT_EQ(loaded.spritesGFX[0].layers[0].pattern, lastPattern);
        // Mode 2 stores no layer colour, so the 9 and 0 given above can only be expected back in
        // mode 1.
        if (row.kind.spriteMode == 1) {
            EXPECT_EQ(loaded.spritesGFX[0].layers[0].colour, 9);
            EXPECT_EQ(loaded.spritesGFX[0].layers[1].colour, 0);
        }
        // Saving what was read must give the same bytes, which also covers the parts that no line
        // above compares.
        ASSERT_TRUE(storage::save(loaded, dir / "again.vedrak", false).ok());
        EXPECT_TRUE(readBytes(dir / "again.vedrak") == readBytes(dir / "kind.vedrak"));
    }
}

TEST(SpriteKindFile, ValuesThatAreNoKindReadAsTheDefault)
{
    // Refused as they are (the first value named); a repair reads them as the default.
    struct Case {
        const char* text;
        const char* refusal;
    };
    // All three keys are wrong in each text, yet the refusal names spriteMode alone, as it is the
    // first value checked. The number 1.0 is refused although it equals 1: the mode has to be
    // written as an integer. A string is shown with its quotes.
    const Case cases[] = {
        {R"({"sprites": [], "spriteMode": 3, "spriteSize": 12, "magnified": 1})", "spriteMode is 3, not 1 or 2"},
        {R"({"sprites": [], "spriteMode": "1", "spriteSize": -8, "magnified": "yes"})",
         "spriteMode is \"1\", not 1 or 2"},
        {R"({"sprites": [], "spriteMode": 1.0, "spriteSize": [8], "magnified": null})", "spriteMode is 1.0, not 1 or 2"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeBytes(dir / "odd.vedrak", c.text);
        Project project;
        // Without Repair::Apply the read only reports what is wrong. The same project is then used
        // for the repairing read, which must succeed after the refused one.
        const storage::Result refused = storage::read(project, dir / "odd.vedrak");
        EXPECT_EQ(refused.fault, storage::Fault::NeedsRepair) << c.text;
        EXPECT_EQ(refused.detail, c.refusal) << c.text;
        ASSERT_TRUE(storage::read(project, dir / "odd.vedrak", storage::Repair::Apply).ok()) << c.text;
        EXPECT_EQ(project.spriteKind, SpriteKind{}) << c.text;
        // The empty "sprites" list is filled up to a full bank, and its 64 patterns show that the
        // repaired default size was used rather than the one in the file.
        EXPECT_EQ(project.patterns.size(), 64u) << c.text;
    }
}

TEST(SpriteKindFile, LayersAndPatternsAreHeldToTheKindsLimits)
{
    TempDir dir;
    // For 8x8 sprites a layer offset goes up to 248 and a pattern number up to 255. Layer 1 is
    // past all four limits. Layer 2 sits exactly on the limits for x, y and pattern and breaks
    // only the colour. Layer 3 has no colour number at all.
    writeBytes(dir / "wide.vedrak", R"({"spriteMode": 1, "spriteSize": 8,
        "sprites": [], "spritesGFX": [["A", [[300, 249, 999, 99], [248, 0, 255, -4], [1, 2, 3]]]]})");
    Project project;
    const storage::Result refused = storage::read(project, dir / "wide.vedrak");
    EXPECT_EQ(refused.fault, storage::Fault::NeedsRepair);
    // A refusal stops at the first bad value, while the repair below lists all of them. Sprite GFX
    // and layers are counted from 1 in these texts.
    EXPECT_EQ(refused.detail, "Sprite GFX 1, layer 1's x is 300, not 0 to 248");
    const storage::Result repaired = storage::read(project, dir / "wide.vedrak", storage::Repair::Apply);
    ASSERT_TRUE(repaired.ok());
    // The list is compared whole, so order and count matter too: layer by layer, and x, y,
    // pattern, colour within a layer. A value is moved to the nearest end of its range, 300 to 248
    // and -4 to 0. Layer 3 is missing because leaving out the colour is not a fault.
    EXPECT_EQ(repaired.repairs, (std::vector<std::string>{
                                    "Sprite GFX 1, layer 1's x is 300, not 0 to 248: made 248",
                                    "Sprite GFX 1, layer 1's y is 249, not 0 to 248: made 248",
                                    "Sprite GFX 1, layer 1's pattern is 999, not 0 to 255: made 255",
                                    "Sprite GFX 1, layer 1's colour is 99, not 0 to 15: made 15",
                                    "Sprite GFX 1, layer 2's colour is -4, not 0 to 15: made 0",
                                }));
    ASSERT_EQ(project.patterns.size(), 256u);
    const std::vector<SpriteLayer>& layers = project.spritesGFX.at(0).layers;
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0], (SpriteLayer{248, 248, 255, true, 15}));
    EXPECT_EQ(layers[1], (SpriteLayer{248, 0, 255, true, 0}));
    // Three numbers are a complete layer even in mode 1; the colour then becomes the default one.
    EXPECT_EQ(layers[2], (SpriteLayer{1, 2, 3, true, SpriteLayer::defaultColour}));
}

TEST(SpriteKindFile, PartialFilesOfAnotherKindAreRefusedWithTheReason)
{
    TempDir dir;
    Project sixteen;
    makeEditedProject(sixteen);
    Project eight;
    makeNewProject(eight);
    // The second project differs in both mode and size, so that the pattern files disagree about
    // the size and the Sprite GFX files about the mode.
    eight.spriteKind = {1, 8, false};
    eight.patterns = markedBank(8);
    eight.spritesGFX = {{"Dot", {{0, 0, 200, true, 4}}}};
    ASSERT_TRUE(storage::savePart(sixteen, dir / "p16.sprpat", PartKind::Patterns, false).ok());
    ASSERT_TRUE(storage::savePart(sixteen, dir / "g2.sprgfx", PartKind::Gfx, false).ok());
    ASSERT_TRUE(storage::savePart(eight, dir / "p8.sprpat", PartKind::Patterns, false).ok());
    ASSERT_TRUE(storage::savePart(eight, dir / "g1.sprgfx", PartKind::Gfx, false).ok());

    // The project is held by a plain pointer because loadPart may change it. The rows try both
    // directions for both kinds of part, since the reason has to name the file's kind first and
    // the project's second.
    struct Row {
        Project* project;
        const char* file;
        PartKind kind;
        const char* reason;
    } rows[] = {
        {&eight, "p16.sprpat", PartKind::Patterns, "16x16 patterns; this project's are 8x8"},
        {&sixteen, "p8.sprpat", PartKind::Patterns, "8x8 patterns; this project's are 16x16"},
        {&eight, "g2.sprgfx", PartKind::Gfx, "sprite mode 2 (no colour for its layers); this project is sprite mode 1"},
        {&sixteen, "g1.sprgfx", PartKind::Gfx, "sprite mode 1 (a colour for each layer); this project is sprite mode 2"},
    };
    for (const Row& row : rows) {
        // Taken before the load and compared after it: a refused part must leave the project
        // exactly as it was.
        const std::string before = stateOf(*row.project);
        const storage::Result result = storage::loadPart(*row.project, dir / row.file, row.kind);
        EXPECT_FALSE(result.ok()) << row.file;
        EXPECT_EQ(result.fault, storage::Fault::WrongKind) << row.file;
        // Only a part of the message is looked for, as the full text also names the file in the
        // temporary directory.
        EXPECT_NE(storage::message(result).find(row.reason), std::string::npos) << storage::message(result);
        EXPECT_EQ(stateOf(*row.project), before) << row.file;
    }
    // Its own kind loads back.
    Project again;
    makeNewProject(again);
    // The kind has to be set before the parts are loaded. A new project is mode 2 of 16x16 and
    // would refuse both files, as the rows for `sixteen` show.
    again.spriteKind = eight.spriteKind;
    ASSERT_TRUE(storage::loadPart(again, dir / "p8.sprpat", PartKind::Patterns).ok());
    ASSERT_TRUE(storage::loadPart(again, dir / "g1.sprgfx", PartKind::Gfx).ok());
    EXPECT_TRUE(again.patterns == eight.patterns);
    EXPECT_EQ(again.spritesGFX, eight.spritesGFX);
}

TEST(SpriteSizeConversion, QuartersAreThePatternTablesBytes)
{
    const std::vector<SpritePattern> bank16 = markedBank(16);
    // Each 16x16 pattern becomes four 8x8 ones, so 64 patterns turn into 256 and pattern n fills
    // the places 4 * n to 4 * n + 3.
    const std::vector<SpritePattern> bank8 = sprite_size::convertedBank(bank16, 16, 8);
    ASSERT_EQ(bank8.size(), 256u);
    // Quarter q of pattern n: columns from 8 * (q / 2), lines from 8 * (q % 2).
    for (int n : {0, 17, 63})
        for (int q = 0; q < 4; ++q)
            for (int x = 0; x < 8; ++x)
                for (int y = 0; y < 8; ++y) {
                    ASSERT_EQ(bank8[size_t(4 * n + q)].pixel(x, y), bank16[size_t(n)].pixel(8 * (q / 2) + x, 8 * (q % 2) + y))
                        << n << " " << q << " " << x << " " << y;
                    // The column half plays no part for line colours, so quarters 0 and 1 get
                    // different lines while 0 and 2 get the same ones.
                    ASSERT_EQ(bank8[size_t(4 * n + q)].lineColour[size_t(y)],
                              bank16[size_t(n)].lineColour[size_t(8 * (q % 2) + y)]);
                }
    // An 8x8 pattern keeps nothing outside its corner.
    for (const SpritePattern& pattern : bank8)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                if (x >= 8 || y >= 8)
                    ASSERT_EQ(pattern.pixel(x, y), 0);
}

TEST(SpriteSizeConversion, LosesNothingEitherWay)
{
    const std::vector<SpritePattern> bank16 = markedBank(16);
    // Compared in full, line attributes included: the left and right quarters of a 16x16 pattern
    // carry the same line values, so joining them again has no conflict to settle.
    EXPECT_TRUE(sprite_size::convertedBank(sprite_size::convertedBank(bank16, 16, 8), 8, 16) == bank16);
    // Line attributes of 8x8 patterns are per pattern, four times as many as
    // a 16x16 bank holds: the pixels come back.
    const std::vector<SpritePattern> bank8 = markedBank(8);
    // In this direction four 8x8 patterns with line values of their own have to share those of one
    // 16x16 pattern, so only the pixels are compared.
    EXPECT_TRUE(pixelsOnly(sprite_size::convertedBank(sprite_size::convertedBank(bank8, 8, 16), 16, 8))
                == pixelsOnly(bank8));

    // The offsets 240 and 248 are the largest for 16x16 and for 8x8, so the second layer shows
    // what happens to a position that the larger size does not allow.
    std::vector<SpriteGfx> list = {{"A", {{240, 7, 63, true}, {0, 248, 1, true}}}};
    sprite_size::convertLayers(list, 16, 8);
    // The pattern number is multiplied by 4 to point at the first quarter, 63 * 4 = 252, and the
    // position stays.
    EXPECT_EQ(list[0].layers[0], (SpriteLayer{240, 7, 252, true}));
    EXPECT_EQ(list[0].layers[1], (SpriteLayer{0, 248, 4, true}));
    sprite_size::convertLayers(list, 8, 16);
    EXPECT_EQ(list[0].layers[0], (SpriteLayer{240, 7, 63, true}));
    // Going back divides the pattern number by 4 and holds the offset to the limit for 16x16, so y
    // 248 becomes 240.
    EXPECT_EQ(list[0].layers[1], (SpriteLayer{0, 240, 1, true}));
}

// A project and the document that edits it, shared by the step tests below. `project` is declared
// first because members are built in order of declaration and destroyed in reverse, so it exists
// before the document is given it and outlives it.
class SpriteKindSteps : public testing::Test {
protected:
    SpriteKindSteps()
    {
        // This runs after the document has been built, and it writes to the project directly. The
        // bank and the layer set here are therefore not history steps, and a test starts with
        // nothing to undo.
        makeNewProject(project);
        project.patterns = markedBank(16);
        project.spritesGFX = {{"A", {{8, 8, 10, true}}}};
    }
    Project project;
    Document document{project};
};

// Both rows run on the same document, so the undo at the end of one row also restores the default
// kind for the next.
TEST_F(SpriteKindSteps, EachPropertyIsOneStepThatUndoes)
{
    struct Row {
        const char* step;
        std::function<bool(Document&)> change;
        SpriteKind after;
    } rows[] = {
        {"Sprite Mode", [](Document& d) { return d.setSpriteMode(1); }, {1, 16, false}},
        {"Magnified Sprites", [](Document& d) { return d.setMagnified(true); }, {2, 16, true}},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(row.change(document)) << row.step;
        EXPECT_EQ(project.spriteKind, row.after);
        // The name of the step is what the history reports for undoing, and it has to belong to
        // the property changed.
        EXPECT_EQ(document.undoName(), row.step);
        EXPECT_TRUE(document.unsaved());
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(project.spriteKind, SpriteKind{});
        // One undo must empty the history: a change that was recorded as two steps would fail
        // here.
        EXPECT_FALSE(document.canUndo());
    }
    // A setter returns false and records nothing when the value is already set, as mode 2 and not
    // magnified are here, or when it is no valid choice, such as mode 3 or size 12.
    EXPECT_FALSE(document.setSpriteMode(2));
    EXPECT_FALSE(document.setSpriteMode(3));
    EXPECT_FALSE(document.setSpriteSize(12));
    EXPECT_FALSE(document.setMagnified(false));
    EXPECT_FALSE(document.canUndo());
}

TEST_F(SpriteKindSteps, SizeChangeConvertsBankAndLayersInOneStep)
{
    // A copy of the bank before the change, which the undo and the later change back to 16 are
    // compared with.
    const std::vector<SpritePattern> bank16 = project.patterns;
    ASSERT_TRUE(document.setSpriteSize(8));
    EXPECT_EQ(project.spriteKind.spriteSize, 8);
    EXPECT_TRUE(project.patterns == sprite_size::convertedBank(bank16, 16, 8));
    // The layer's pattern 10 becomes 10 * 4 = 40, the first quarter of the same picture.
    EXPECT_EQ(project.spritesGFX[0].layers[0].pattern, 40);
    EXPECT_EQ(document.undoName(), "Sprite Size");
    // One undo brings back the kind, the bank and the layers together. If they were separate
    // steps, a half-undone project could hold 8x8 patterns under a 16x16 kind.
    ASSERT_TRUE(document.undo());
    EXPECT_FALSE(document.canUndo());
    EXPECT_EQ(project.spriteKind, SpriteKind{});
    EXPECT_TRUE(project.patterns == bank16);
    EXPECT_EQ(project.spritesGFX[0].layers[0].pattern, 10);
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(project.patterns.size(), 256u);
    // This is a new change made on the redone 8x8 state, not an undo, so the result comes from
    // converting the bank back. Pattern 40 / 4 is 10 again, and the bank equals the first one,
    // line attributes included.
    ASSERT_TRUE(document.setSpriteSize(16));
    EXPECT_TRUE(project.patterns == bank16);
    EXPECT_EQ(project.spritesGFX[0].layers[0].pattern, 10);
}

}  // namespace
