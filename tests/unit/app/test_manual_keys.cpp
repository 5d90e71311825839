// The manual's KEYS section made from the command table: every command with
// keys, with its chords and its sentence, and no key the table lacks.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/commands.h"
#include "app/core/manual_keys.h"
#include "unit/app/manual_keys_reading.h"

namespace {

// Compares the generated roff text with the command table in both directions, then checks the two
// helpers around it: roffText, which escapes text, and withSection, which puts the section into a
// manual page. The keys are read back from the text and compared as a set, so a missing key and an
// extra one both fail.
TEST(ManualKeys, ListEveryKeyedCommandAndNoOtherKey)
{
    const std::vector<std::string> titles = {"Palettes", "Sprite Editor"};
    const ManualKeys made = manualKeys(titles);
    ASSERT_EQ(made.problem, "");
    std::set<std::string> expected;
    for (const CommandRow& row : commandTable()) {
        const bool tool = int(row.id) >= int(CommandId::Tool1) && int(row.id) <= int(CommandId::Tool11);
        // Tools are listed only as far as there are titles. With two titles Tool3 has index 2,
        // which is not below 2, so it and the later tools are left out.
        if (!row.keys[0].exists() || (tool && int(row.id) - int(CommandId::Tool1) >= int(titles.size())))
            continue;
        for (const Chord& chord : row.keys)
            if (chord.exists())
                expected.insert(chordText(chord));
        // A tool's sentence is built from its window title, so it is checked separately below.
        if (!tool)
            EXPECT_NE(made.text.find(std::string("\n") + row.manual + "\n"), std::string::npos) << row.manual;
    }
    EXPECT_EQ(manual_keys_reading::keysOf(made.text), expected);
    EXPECT_NE(made.text.find(".B F1\nShow the Palettes window"), std::string::npos) << made.text;
    EXPECT_NE(made.text.find(".B F2\nShow the Sprite Editor window"), std::string::npos) << made.text;
    EXPECT_EQ(made.text.find("F3"), std::string::npos) << "no window for F3";
    // .BR switches between bold and roman for each argument, so the quoted "or" is set in roman
    // between two bold chords.
    EXPECT_NE(made.text.find(".BR Ctrl+Y \" or \" Ctrl+Shift+Z\n"), std::string::npos) << made.text;
}

TEST(ManualKeys, TextIsSafeInRoff)
{
    // In roff a line starting with a dot or an apostrophe is a request and a backslash starts an
    // escape. \& prints nothing but keeps the line from starting with them, and \e prints a
    // backslash.
    const std::pair<const char*, const char*> cases[] = {
        {"plain words.", "plain words."},
        {"a\\b", "a\\eb"},
        {".starts like a request", "\\&.starts like a request"},
        {"'starts like one too", "\\&'starts like one too"},
        {"two\n.lines", "two\n\\&.lines"},
        {"", ""},
    };
    for (const auto& [text, roff] : cases)
        EXPECT_EQ(roffText(text), roff) << text;
}

TEST(ManualKeys, TheSectionReplacesTheMarkerLine)
{
    // The marker must fill its line: MARKED does not count, but a last line without a line break
    // does. Without a marker the result is empty, not the unchanged page.
    struct Case {
        const char* page;
        const char* made;  // empty: no marker
    };
    const Case cases[] = {
        {".SH KEYS\nMARK\n.SH OPTIONS\n", ".SH KEYS\n.TP\nkeys\n.SH OPTIONS\n"},
        {"MARK", ".TP\nkeys\n"},
        {".SH KEYS\nMARKED\n", ""},
        {".SH KEYS\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withSection(c.page, "MARK", ".TP\nkeys\n"), c.made) << c.page;
}

}  // namespace
