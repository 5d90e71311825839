// The korvane(1) page the build makes lists the keys of the command table
// for the program's tool windows, and no key the table does not have.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/commands.h"
#include "app/core/manual_keys.h"
#include "gui/headless.h"
#include "unit/app/manual_keys_reading.h"

using ManualPage = AppTest;

// Reads the built manual page whole and checks its keys from both sides. The text manualKeys makes
// from the open program's tool titles must stand unchanged under the KEYS heading, and the keys
// read back from the page must equal the set gathered from commandTable(), so a missing key and an
// extra one both fail.
TEST_F(ManualPage, ListsTheKeysOfTheCommandTable)
{
    std::ifstream in(KORVANE_MANUAL_PAGE);
    std::stringstream read;
    read << in.rdbuf();
    const std::string page = read.str();
    ASSERT_FALSE(page.empty()) << KORVANE_MANUAL_PAGE;
    std::vector<std::string> titles;
    for (const ToolBase* tool : app->tools)
        titles.push_back(tool->title());
    ASSERT_GE(titles.size(), 5u);
    const ManualKeys made = manualKeys(titles);
    ASSERT_EQ(made.problem, "");
    EXPECT_NE(page.find(".SH KEYS\n" + made.text), std::string::npos) << page;

    const size_t keysAt = page.find(".SH KEYS\n");
    ASSERT_NE(keysAt, std::string::npos);
    std::set<std::string> listed = manual_keys_reading::keysOf(page.substr(keysAt + 9));
    EXPECT_EQ(listed.erase("Ctrl+click on the preview"), 1u) << "the one mouse gesture the page adds";
    std::set<std::string> table;
    for (const CommandRow& row : commandTable()) {
        const int tool = int(row.id) - int(CommandId::Tool1);
        // Rows for tool windows the program does not have are left out: with five titles, index 4
        // stays and index 5 is skipped. Ids below Tool1 give a negative index and stay.
        if (tool >= 0 && tool <= int(CommandId::Tool11) - int(CommandId::Tool1) && tool >= int(titles.size()))
            continue;
        for (const Chord& chord : row.keys)
            if (chord.exists())
                table.insert(chordText(chord));
    }
    EXPECT_EQ(listed, table);
    for (const std::string& title : titles)
        EXPECT_NE(page.find("Show the " + title + " window"), std::string::npos) << title;
}
