// Where an export goes: a relative export directory is taken from the folder
// of the project's file.
#include <string>

#include <gtest/gtest.h>

#include "export/export_directory.h"

TEST(ExportDirectory, RelativeDirectoriesAreTakenFromTheProjectsFolder)
{
    struct Case {
        const char* stored;
        const char* projectFile;
        const char* expected;
    };
    const Case cases[] = {
        {".", "/home/ann/game/level.vedrak", "/home/ann/game/"},
        {"", "/home/ann/game/level.vedrak", "/home/ann/game/"},
        {"out", "/home/ann/game/level.vedrak", "/home/ann/game/out/"},
        {"./out/", "/home/ann/game/level.vedrak", "/home/ann/game/out/"},
        {"../shared/", "/home/ann/game/level.vedrak", "/home/ann/shared/"},
        {"/srv/data/", "/home/ann/game/level.vedrak", "/srv/data/"},
        {".", "", "."},                 // no file yet: the working directory
        {"out/", "", "out/"},
        {".", "level.vedrak", "."},     // a file in the working directory
        {".", "game/level.vedrak", "game/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporter::resolveExportDirectory(c.stored, c.projectFile), c.expected)
            << c.stored << " beside " << c.projectFile;
}
