// The key=value settings file: reading, writing back, kept lines, lists, numbers.
#include <gtest/gtest.h>

#include "app/core/settings_file.h"

// Reads settings from text, changes some and writes them back, checking that the rest of the file
// survives. Settings keeps lines it does not understand along with those it does, and a setter
// touches only the lines of its own key. Many tests therefore go the full way round: set a value,
// take text(), parse that and read the value again. The typed getters give no value, rather than a
// corrected one, for text that does not fit.
TEST(SettingsFile, KeepsEveryLineItDoesNotChange)
{
    const std::string text = "# Korvane settings\n"
                             "\n"
                             "window.width=1280\n"
                             "future.key=some value = with equals\n"
                             "not a setting line\n"
                             "=no key\n"
                             "recent.file=/a.vedrak\n"
                             "recent.file=/b.vedrak\n";
    Settings settings = Settings::parse(text);
    EXPECT_EQ(settings.text(), text);
    // A known key is replaced where it stands; the new key in the next line goes to the end.
    settings.setInteger("window.width", 800);
    settings.set("ui.scale", "1.5");
    EXPECT_EQ(settings.text(), "# Korvane settings\n"
                               "\n"
                               "window.width=800\n"
                               "future.key=some value = with equals\n"
                               "not a setting line\n"
                               "=no key\n"
                               "recent.file=/a.vedrak\n"
                               "recent.file=/b.vedrak\n"
                               "ui.scale=1.5\n");
    // Only the first equals sign divides key and value.
    EXPECT_EQ(settings.get("future.key"), "some value = with equals");
}

TEST(SettingsFile, ReadsHandEditedLines)
{
    // Spaces around the key and the value are dropped, and so is the carriage return of a CR LF
    // line ending.
    const Settings settings = Settings::parse("  window.width =  1024 \r\nwindow.height=768\r\n# window.x=5\nlast=1");
    EXPECT_EQ(settings.get("window.width"), "1024");
    EXPECT_EQ(settings.get("window.height"), "768");
    EXPECT_EQ(settings.get("window.x"), std::nullopt) << "a comment";
    EXPECT_EQ(settings.get("last"), "1") << "a last line without a line break";
    EXPECT_EQ(settings.get("missing"), std::nullopt);
}

TEST(SettingsFile, ListsKeepTheirPlaceAndOrder)
{
    Settings settings = Settings::parse("a=1\nrecent.file=x\nb=2\nrecent.file=y\n");
    EXPECT_EQ(settings.getAll("recent.file"), (std::vector<std::string>{"x", "y"}));
    // The whole list is written where its first line stood, so y moves from behind b=2 to before
    // it.
    settings.setAll("recent.file", {"z", "x", "y"});
    EXPECT_EQ(settings.text(), "a=1\nrecent.file=z\nrecent.file=x\nrecent.file=y\nb=2\n");
    // set on a key with several lines leaves just one, in the first one's place.
    settings.set("recent.file", "only");
    EXPECT_EQ(settings.text(), "a=1\nrecent.file=only\nb=2\n");
    settings.erase("recent.file");
    EXPECT_EQ(settings.text(), "a=1\nb=2\n");
    EXPECT_TRUE(settings.getAll("recent.file").empty());
}

TEST(SettingsFile, ValuesWithLineBreaksBackslashesAndOuterSpacesReadBack)
{
    // Some of these already contain a backslash followed by a letter, which must come back as it
    // was and not as a line break or a space.
    const std::string values[] = {"C:\\dir\\n", "two\nlines", " lead", "trail ", " ", "", "a\\sb", "cr\r", "\\", "\ttab\t"};
    for (const std::string& value : values) {
        Settings settings;
        settings.set("k", value);
        const std::string text = settings.text();
        // The one line break is the line's own ending; a raw one from the value would cut it in
        // two.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line for [" << value << "]";
        EXPECT_EQ(Settings::parse(text).get("k"), value) << text;
    }
}

TEST(SettingsFile, IntegersAndNumbersOnlyWhenWholeAndInRange)
{
    const Settings settings = Settings::parse("i=42\nneg=-7\nbig=99999999999999999999\nhalf=1.5\nword=12px\n"
                                              "empty=\nnan=nan\ninf=inf\nplus=+3\n");
    EXPECT_EQ(settings.getInteger("i", 0, 100), 42);
    // A value outside the range is refused, not moved to the nearest bound.
    EXPECT_EQ(settings.getInteger("i", 0, 41), std::nullopt);
    EXPECT_EQ(settings.getInteger("neg", -10, 10), -7);
    EXPECT_EQ(settings.getInteger("big", 0, 1000), std::nullopt);
    // No partial reading: 1.5 does not become 1, and 12px in the next line does not become 12.
    EXPECT_EQ(settings.getInteger("half", 0, 10), std::nullopt);
    EXPECT_EQ(settings.getInteger("word", 0, 100), std::nullopt);
    EXPECT_EQ(settings.getInteger("empty", 0, 100), std::nullopt);
    EXPECT_EQ(settings.getInteger("plus", 0, 100), std::nullopt);
    EXPECT_EQ(settings.getNumber("half", 0.5, 4.0), 1.5);
    EXPECT_EQ(settings.getNumber("half", 2.0, 4.0), std::nullopt);
    EXPECT_EQ(settings.getNumber("i", 0, 100), 42.0);
    // Every comparison with NaN is false, so a check for being below or above the bounds would not
    // catch it by itself.
    EXPECT_EQ(settings.getNumber("nan", -1e9, 1e9), std::nullopt);
    EXPECT_EQ(settings.getNumber("inf", -1e9, 1e300), std::nullopt);
    EXPECT_EQ(settings.getNumber("word", 0, 100), std::nullopt);
}

TEST(SettingsFile, NumbersAndFlagsWriteBackExactly)
{
    Settings settings;
    // 2.0 / 3.0 has no short decimal form, so the exact comparison fails if too few digits are
    // written.
    for (const double value : {1.25, 0.1, 2.0 / 3.0, 3.0}) {
        settings.setNumber("ui.scale", value);
        EXPECT_EQ(Settings::parse(settings.text()).getNumber("ui.scale", 0, 10), value);
    }
    settings.setFlag("window.maximized", true);
    EXPECT_EQ(settings.get("window.maximized"), "1");
    EXPECT_EQ(Settings::parse("f=true\ng=0\nh=yes\n").getFlag("f"), true);
    EXPECT_EQ(Settings::parse("f=true\ng=0\nh=yes\n").getFlag("g"), false);
    // An unknown word gives no value, so a caller can tell it from a plain false.
    EXPECT_EQ(Settings::parse("f=true\ng=0\nh=yes\n").getFlag("h"), std::nullopt);
}

TEST(SettingsFile, KeysAreWordsWithDots)
{
    for (const char* key : {"window.width", "ui_scale", "a-b", "X9"})
        EXPECT_TRUE(isSettingsKey(key)) << key;
    // Each of these would spoil its line or falls outside the plain ASCII words: a leading # makes
    // a comment, and an equals sign would end the key early.
    for (const char* key : {"", "has space", "#comment", "a=b", "é"})
        EXPECT_FALSE(isSettingsKey(key)) << key;
}
