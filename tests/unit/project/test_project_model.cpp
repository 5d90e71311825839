/*
 * Checks the in-memory side of a project: turning palette words into screen colours, the document
 * a new project starts with, string access to that document, blank patterns, the preset palettes,
 * and adding or erasing palettes. Each test builds its own values and shares no state with the
 * others. Expected colours and palette words are written out as literals, so a change to a
 * conversion or a table shows up here as a failure.
 */
#include <gtest/gtest.h>

#include "project/project.h"
#include "msx/preset_palettes.h"

TEST(PaletteEntryToRgba, ConvertsThroughChannelLevels)
{
    struct Case {
        PaletteEntry word;
        uint32_t rgba;
    };
    // A word holds red in bits 12 up, blue in bits 8 up and green in the lowest bits; the result
    // is ordered alpha, blue, green, red. So 0x2502 has red 2, blue 5, green 2, which become 0x48,
    // 0xB6, 0x48 and give 0xFFB64848. For -1, blue and green show as 7 but red comes out as 0.
    const Case cases[] = {
        {0x7707, 0xFFFFFFFF}, {0x2502, 0xFFB64848}, {0x0000, 0xFF000000},
        {0x1104, 0xFF249124},  // red 36, green 145, blue 36
        {0x7000, 0xFF0000FF}, {0x0007, 0xFF00FF00}, {0x0700, 0xFFFF0000},
        {0xF000, 0xFF0000FF},  // a 4-bit field above 7 shows as 7
        {0x0F0F, 0xFFFFFF00}, {-1, 0xFFFFFF00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paletteEntryToRgba(c.word), c.rgba) << std::hex << c.word;
}

TEST(PaletteEntryToRgba, ChannelLevelsAreTheIntegerPartOfLevelTimes255Over7)
{
    // The division drops the fraction: level 2 gives 510 / 7 = 72, not 73.
    for (int level = 0; level < 8; ++level)
        EXPECT_EQ(channelLevels[size_t(level)], level * 255 / 7);
}

TEST(ProjectModel, NewProjectDocument)
{
    Project project;
    // Set to non-default values first, so the last two checks prove that newProject() resets them.
    project.unsaved = true;
    project.fileName = "old.vedrak";
    project.newProject();
    const nlohmann::json& doc = *project.jsonMirror;
    // With the six keys checked below, this count rules out extra ones.
    EXPECT_EQ(doc.size(), 6u);
    EXPECT_EQ(doc["title"], "NewSprites");
    EXPECT_EQ(doc["version"], "0.9");
    EXPECT_EQ(doc["exportDirectory"], ".");
    for (const char* key : {"palettes", "sprites", "spritesGFX"})
        EXPECT_EQ(doc[key], nlohmann::json::array()) << key;
    EXPECT_TRUE(project.fileName.empty());
    EXPECT_FALSE(project.unsaved);
}

TEST(ProjectModel, DocStrings)
{
    Project project;
    project.newProject();
    EXPECT_EQ(project.getDocString("missing"), "");
    (*project.jsonMirror)["number"] = 12;
    // A value that isn't a string reads as empty, just like a missing key.
    EXPECT_EQ(project.getDocString("number"), "");
    const std::string title = "My \"quoted\" \\ title\n";
    project.setDocString("title", title);
    // newProject() left the flag false, so setDocString() is what raised it.
    EXPECT_TRUE(project.unsaved);
    EXPECT_EQ(project.getDocString("title"), title);
}

TEST(ProjectModel, BlankPattern)
{
    const SpritePattern blank = SpritePattern::blank();
    for (int32_t pixel : blank.pixels)
        EXPECT_EQ(pixel, 0);
    for (int y = 0; y < 16; ++y) {
        EXPECT_FALSE(blank.lineOr[y]);
        EXPECT_EQ(blank.lineColour[y], 0);
    }
}

TEST(PresetPalettes, WordForWord)
{
    const auto& presets = presetPalettes();
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0].name, "MSX1");
    EXPECT_EQ(presets[1].name, "MSX2-KETRA");
    EXPECT_EQ(presets[2].name, "MSX2-KETRA2");
    const std::vector<PaletteEntry> msx1 = {0x0000, 0x0000, 0x2205, 0x3306, 0x2502, 0x3703, 0x5102, 0x2706,
                                            0x6202, 0x7303, 0x6306, 0x6406, 0x1104, 0x5503, 0x6606, 0x7707};
    const std::vector<PaletteEntry> ketra = {0x0000, 0x1101, 0x2104, 0x5106, 0x0402, 0x0704, 0x4101, 0x3706,
                                             0x5201, 0x7203, 0x7105, 0x7307, 0x2102, 0x6502, 0x5505, 0x7707};
    const std::vector<PaletteEntry> ketra2 = {0x0000, 0x0201, 0x3104, 0x5206, 0x1402, 0x2704, 0x2101, 0x4706,
                                              0x5101, 0x6203, 0x5204, 0x7306, 0x2102, 0x5402, 0x6405, 0x7707};
    EXPECT_EQ(presets[0].entries, msx1);
    EXPECT_EQ(presets[1].entries, ketra);
    EXPECT_EQ(presets[2].entries, ketra2);
}

TEST(PaletteListEdits, AddedPaletteCountsThePalettesBeforeIt)
{
    // The argument becomes the number in the name; the 16 entries all start as the same grey,
    // 0x5505.
    const Palette fourth = addedPalette(4);
    EXPECT_EQ(fourth.name, "NONAME4");
    EXPECT_EQ(fourth.entries, std::vector<PaletteEntry>(16, 0x5505));
    EXPECT_EQ(addedPalette(12).name, "NONAME12");
}

TEST(PaletteListEdits, EraseKeepsThePlaceholderAndTheOrder)
{
    struct Case {
        int index;
        bool erased;
        std::vector<std::string> left;
    };
    // Index 0 is the unnamed placeholder and is refused, as are 4, one past the end, and -1; a
    // refusal leaves the list as it was.
    const Case cases[] = {
        {2, true, {"", "A", "C"}}, {3, true, {"", "A", "B"}}, {0, false, {"", "A", "B", "C"}},
        {4, false, {"", "A", "B", "C"}}, {-1, false, {"", "A", "B", "C"}},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, because a successful erase shortens the list.
        std::vector<Palette> palettes = {Palette{}, Palette{"A", {}}, Palette{"B", {}}, Palette{"C", {}}};
        EXPECT_EQ(erasePalette(palettes, c.index), c.erased) << c.index;
        std::vector<std::string> names;
        for (const Palette& p : palettes)
            names.push_back(p.name);
        EXPECT_EQ(names, c.left) << c.index;
    }
}
