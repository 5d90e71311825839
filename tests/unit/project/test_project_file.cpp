/*
 * Saves and loads projects and part files in temporary folders, then compares the file bytes with
 * golden files, the model with a built one, and the folder listing with the files that should be
 * there. A project holds its lists in the model and also in jsonMirror, the JSON document that a
 * save brings up to date and writes out. Loads fill both and leave a .bak of what was read. The
 * failure tests check the other side: a refused load or a failed save returns 1 and leaves the
 * project and the existing files as they were.
 */
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "unit/project/test_pipe_guard.h"
#include "unit/project/test_project_file_support.h"
#include "project/project_storage.h"

using nlohmann::json;
using namespace storage_test;

namespace {

// The level sets the indent of an object's keys, two spaces for each level, and the closing brace
// sits one level further out. Level 1 is the outermost object of a file.
std::string written(const json& value, int level = 1)
{
    std::string out;
    json_writer::append(out, value, level);
    return out;
}

// The edited project as the program writes it after loading it: its Sprite
// GFX without layers has been given the one layer every Sprite GFX has.
std::string withEmptyGfxMended(std::string text)
{
    const std::string from = "[\"Empty\"]";
    // A missing entry is recorded as a failure and the text comes back unchanged; ASSERT cannot be
    // used here because it needs a function that returns void.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        text.replace(at, from.size(), "[\"Empty\", [[0, 0, 0]]]");
    return text;
}

}  // namespace

TEST(JsonWriter, ValueForms)
{
    struct Case {
        json value;
        std::string text;
    };
    // Doubles are written with six decimals, so 0.1234567 is rounded to 0.123457 and 1e-7 becomes
    // 0.000000. Infinity and NaN have no JSON form and become null. An object inside an array goes
    // in by two levels, one for the array and one for itself, which puts the key "c" at six
    // spaces.
    const Case cases[] = {
        {0, "0"},
        {-7, "-7"},
        {std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
        {true, "true"},
        {false, "false"},
        {nullptr, "null"},
        {2.5, "2.500000"},
        {-0.0, "-0.000000"},
        {1e-7, "0.000000"},
        {0.1234567, "0.123457"},
        {1e20, "100000000000000000000.000000"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
        {"", "\"\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {std::string("\x01\x1f\x00", 3), "\"\\u0001\\u001f\\u0000\""},
        {"/ \x7f \xC3\xB1 \xFF", "\"/ \x7f \xC3\xB1 \xFF\""},  // every other byte as it is
        {json::array(), "[]"},
        {json::parse(R"([1, [2, []], "a", [[]]])"), "[1, [2, []], \"a\", [[]]]"},
        {json::object(), "{}"},
        {json::parse(R"({"b": 1, "a": [{"c": {}}]})"), "{\n  \"a\" : [{\n      \"c\" : {}\n    }],\n  \"b\" : 1\n}"},
        {json::parse(R"({"k": {"x": [1, 2], "y": {"z": 0.5}}})"),
         "{\n  \"k\" : {\n    \"x\" : [1, 2],\n    \"y\" : {\n      \"z\" : 0.500000\n    }\n  }\n}"},
        {json::parse(R"({"q\"k\n": 1})"), "{\n  \"q\\\"k\\n\" : 1\n}"},
        // Keys in byte order.
        {json::parse("{\"b\": 1, \"B\": 2, \"\xC3\xA9\": 3, \"a\": 4}"),
         "{\n  \"B\" : 2,\n  \"a\" : 4,\n  \"b\" : 1,\n  \"\xC3\xA9\" : 3\n}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(c.value), c.text) << c.value.dump();
}

TEST(JsonWriter, NestedObjectIndentFollowsTheLevel)
{
    const json value = json::parse(R"({"k": {"x": 1}})");
    // At level 2 the key "k" stands at four spaces, "x" at six, and the last brace at two.
    // fileText starts at level 1 and adds the final line break.
    EXPECT_EQ(written(value, 2), "{\n    \"k\" : {\n      \"x\" : 1\n    }\n  }");
    EXPECT_EQ(json_writer::fileText(value), "{\n  \"k\" : {\n    \"x\" : 1\n  }\n}\n");
}

TEST(ProjectFileGolden, WholeProjects)
{
    struct Case {
        const char* golden;
        std::function<void(Project&)> build;
    };
    const Case cases[] = {{"new_project.vedrak", makeNewProject}, {"edited_project.vedrak", makeEditedProject}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        TempDir dir;
        Project project;
        c.build(project);
        const std::string path = dir / "p.vedrak";
        // Saving to a path also makes it the project's file name and clears the unsaved flag, both
        // checked below.
        ASSERT_EQ(storage::save(project, path, false).code(), 0);
        EXPECT_EQ(readBytes(path), dataBytes(c.golden));
        EXPECT_EQ(project.fileName, path);
        EXPECT_FALSE(project.unsaved);
        EXPECT_EQ(dir.listing(), "p.vedrak\n");  // no backup, no temporary file
    }
}

TEST(ProjectFileGolden, PartFiles)
{
    struct Case {
        const char* golden;
        std::function<void(Project&)> build;
        PartKind kind;
    };
    const Case cases[] = {
        {"new_project.sprpat", makeNewProject, PartKind::Patterns},
        {"edited_project.sprpat", makeEditedProject, PartKind::Patterns},
        {"edited_project.sprgfx", makeEditedProject, PartKind::Gfx},
        {"empty.sprgfx", makeNewProject, PartKind::Gfx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        TempDir dir;
        Project project;
        c.build(project);
        // Taken before the save, because a part save must leave the flag as it finds it, whatever
        // the builder set, and must not adopt the part's path as the project's file name.
        const bool unsaved = project.unsaved;
        const std::string path = dir / "part";
        ASSERT_EQ(storage::savePart(project, path, c.kind, false).code(), 0);
        EXPECT_EQ(readBytes(path), dataBytes(c.golden));
        EXPECT_EQ(project.unsaved, unsaved);
        EXPECT_TRUE(project.fileName.empty());
        EXPECT_EQ(dir.listing(), "part\n");
        // Only the array of the part is brought up to date.
        const json& doc = *project.jsonMirror;
        const bool patterns = c.kind == PartKind::Patterns;
        EXPECT_EQ(doc[patterns ? "sprites" : "spritesGFX"], json::parse(dataBytes(c.golden)));
        // The edited project does have Sprite GFX and palettes in its model, yet their arrays in
        // the mirror are still empty: a part save does not carry pending edits of the other lists
        // into the document.
        EXPECT_EQ(doc[patterns ? "spritesGFX" : "sprites"], json::array());
        EXPECT_EQ(doc["palettes"], json::array());
    }
}

TEST(ProjectFileRoundTrip, LoadThenSaveWritesTheSameBytes)
{
    struct Case {
        const char* golden;
        std::string expected;  // what a save after the load writes
    };
    // The new project comes back byte for byte. The edited one differs in a single entry, because
    // loading gives the layerless Sprite GFX a layer and the next save writes it.
    const Case cases[] = {
        {"new_project.vedrak", dataBytes("new_project.vedrak")},
        {"edited_project.vedrak", withEmptyGfxMended(dataBytes("edited_project.vedrak"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        TempDir dir;
        const std::string path = dir / "p.vedrak";
        writeBytes(path, dataBytes(c.golden));
        Project project;
        ASSERT_EQ(storage::load(project, path).code(), 0);
        EXPECT_EQ(readBytes(path + ".bak"), dataBytes(c.golden));  // the document as it was read
        ASSERT_EQ(storage::save(project, dir / "again.vedrak", false).code(), 0);
        EXPECT_EQ(readBytes(dir / "again.vedrak"), c.expected);

        // A second round trip shows that the mended text is stable: loading it and saving it to
        // its own name changes nothing more. The listing then holds two backups, one from each
        // load, and none from the saves.
        Project second;
        ASSERT_EQ(storage::load(second, dir / "again.vedrak").code(), 0);
        ASSERT_EQ(storage::save(second, "", false).code(), 0);
        EXPECT_EQ(readBytes(dir / "again.vedrak"), c.expected);
        EXPECT_EQ(dir.listing(), "again.vedrak\nagain.vedrak.bak\np.vedrak\np.vedrak.bak\n");
    }
}

TEST(ProjectFileRoundTrip, PartFilesLoadThenSaveWriteTheSameBytes)
{
    struct Case {
        const char* golden;
        PartKind kind;
        std::string expected;
    };
    const Case cases[] = {
        {"new_project.sprpat", PartKind::Patterns, dataBytes("new_project.sprpat")},
        {"edited_project.sprpat", PartKind::Patterns, dataBytes("edited_project.sprpat")},
        {"edited_project.sprgfx", PartKind::Gfx, withEmptyGfxMended(dataBytes("edited_project.sprgfx"))},
        {"empty.sprgfx", PartKind::Gfx, "[]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        TempDir dir;
        const std::string path = dir / "part";
        writeBytes(path, dataBytes(c.golden));
        Project project;
        // A part is loaded into a project that already exists, so one is built first; the part's
        // list then replaces the one it came with.
        makeNewProject(project);
        ASSERT_EQ(storage::loadPart(project, path, c.kind).code(), 0);
        EXPECT_EQ(readBytes(path + ".bak"), dataBytes(c.golden));
        ASSERT_EQ(storage::savePart(project, dir / "again", c.kind, false).code(), 0);
        EXPECT_EQ(readBytes(dir / "again"), c.expected);
    }
}

TEST(ProjectFileLoad, RebuildsTheModel)
{
    TempDir dir;
    const std::string path = dir / "edited.vedrak";
    writeBytes(path, dataBytes("edited_project.vedrak"));
    Project built;
    makeEditedProject(built);

    Project project;
    // Loading over a filled project with the unsaved flag set shows that old content is replaced
    // and the flag is cleared, which an empty project could not show.
    makeNewProject(project);
    project.unsaved = true;
    ASSERT_EQ(storage::load(project, path).code(), 0);
    EXPECT_EQ(project.fileName, path);
    EXPECT_FALSE(project.unsaved);

    // The sizes must match before the loop indexes both lists, hence ASSERT.
    ASSERT_EQ(project.palettes.size(), built.palettes.size());
    for (size_t i = 0; i < built.palettes.size(); ++i) {
        EXPECT_EQ(project.palettes[i].name, built.palettes[i].name);
        EXPECT_EQ(project.palettes[i].entries, built.palettes[i].entries);
    }
    EXPECT_EQ(project.patterns, built.patterns);  // display colours of a blank pattern included

    // A layer is stored as three numbers, x, y and pattern, with no place for visibility, so it
    // cannot survive a save. "Empty" has gained the layer 0, 0, 0.
    const std::vector<SpriteGfx> gfx = {
        {"Ship", {{0, 0, 5, true}, {16, 0, 6, true}}},  // every loaded layer is visible
        {"Empty", {{0, 0, 0, true}}},
        {"Corner", {{240, 240, 63, true}}},
    };
    EXPECT_EQ(project.spritesGFX, gfx);
    for (const char* key : {"title", "version", "exportDirectory"})
        EXPECT_EQ(project.getDocString(key), built.getDocString(key)) << key;
    // Six decimals: 0.1234567 comes back as 0.123457.
    EXPECT_EQ((*project.jsonMirror)["zNotes"], json::parse(dataBytes("edited_project.vedrak"))["zNotes"]);
    EXPECT_EQ((*project.jsonMirror)["zNotes"]["floats"][3], 0.123457);
}

TEST(ProjectFileLoad, ReadingRules)
{
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const Project&)> check;
    };
    // Each text is loaded over the edited project, so a value that the load failed to reset would
    // show up in the check. Short or missing parts are filled with defaults instead of being
    // refused.
    const Case cases[] = {
        {"no palettes", R"({"palettes": []})", [](const Project& p) { EXPECT_EQ(p.palettes.size(), 1u); }},
        {"first palette is element 1", R"({"palettes": [["A", []], ["B", []]]})",
         [](const Project& p) {
             // Palette 0 does not come from the file: an empty list still leaves one palette, and
             // two in the file make three, with "A" at index 1.
             ASSERT_EQ(p.palettes.size(), 3u);
             EXPECT_EQ(p.palettes[1].name, "A");
             EXPECT_EQ(p.palettes[2].name, "B");
         }},
        {"palette of three colours", R"({"palettes": [["P", [1, 2, 3]]]})",
         [](const Project& p) {
             // A palette has 16 entries, so three colours are followed by 13 zeros.
             const std::vector<PaletteEntry> entries = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             EXPECT_EQ(p.palettes.at(1).entries, entries);
         }},
        {"layer of two values", R"({"spritesGFX": [["G", [[5, 6]]]]})",
         [](const Project& p) {
             // The missing third value, the pattern number, reads as 0.
             const std::vector<SpriteGfx> gfx = {{"G", {{5, 6, 0, true}}}};
             EXPECT_EQ(p.spritesGFX, gfx);
         }},
        {"keys missing but the bank", R"({"sprites": []})",
         [](const Project& p) {
             // One of the three lists is enough for the text to count as a project. The empty bank
             // is filled up to 64 blank patterns, and the missing title reads as empty instead of
             // keeping the edited project's.
             EXPECT_EQ(p.palettes.size(), 1u);
             EXPECT_EQ(p.patterns, std::vector<SpritePattern>(64, SpritePattern::blank()));
             EXPECT_TRUE(p.spritesGFX.empty());
             EXPECT_EQ(p.getDocString("title"), "");
         }},
        {"lines of another layout", "{\r\n  \"title\":\r\n \"T\",\n\"sprites\" : [ [ [0,1] ] ]\r\n}\r\n",
         [](const Project& p) {
             EXPECT_EQ(p.getDocString("title"), "T");
             // The pattern holds just two values, and the second one lands at (0, 1).
             EXPECT_EQ(p.patterns.at(0).pixel(0, 1), 1);
         }},
        {"raw line break inside a string", "{\"title\": \"ab\ncd\r\nef\", \"sprites\": []}",
         [](const Project& p) { EXPECT_EQ(p.getDocString("title"), "abcdef"); }},
        {"byte order mark", "\xEF\xBB\xBF{\"title\": \"T\", \"sprites\": []}",
         [](const Project& p) { EXPECT_EQ(p.getDocString("title"), "T"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir / "f", c.text);
        Project project;
        makeEditedProject(project);
        ASSERT_EQ(storage::load(project, dir / "f").code(), 0);
        c.check(project);
        expectSafe(project);
    }
    // No keys at all is no project: refused, the project kept as it was.
    TempDir dir;
    // This is valid JSON, so the refusal comes from what it lacks and not from parsing. The
    // listing at the end shows that a refused load writes no backup.
    writeBytes(dir / "f", "{}");
    Project project;
    makeEditedProject(project);
    const std::string before = stateOf(project);
    const storage::Result refused = storage::load(project, dir / "f");
    EXPECT_EQ(refused.fault, storage::Fault::WrongKind);
    EXPECT_EQ(storage::reason(refused),
              "it is not a Korvane project: it has none of the lists 'palettes', 'sprites' and 'spritesGFX'");
    EXPECT_EQ(stateOf(project), before);
    EXPECT_EQ(dir.listing(), "f\n");
}

TEST(PartFiles, LoadReplacesOnlyItsList)
{
    for (PartKind kind : {PartKind::Patterns, PartKind::Gfx}) {
        SCOPED_TRACE(int(kind));
        TempDir dir;
        Project project;
        makeEditedProject(project);
        // Saving first gives the project a file name and a clear unsaved flag, so the checks below
        // can tell that loading a part sets the flag, keeps the name and does not touch the
        // project's own file.
        ASSERT_EQ(storage::save(project, dir / "p.vedrak", false).code(), 0);
        const std::string file = readBytes(dir / "p.vedrak");
        const std::string before = stateOf(project);

        const char* golden = kind == PartKind::Patterns ? "new_project.sprpat" : "empty.sprgfx";
        writeBytes(dir / "part", dataBytes(golden));
        ASSERT_EQ(storage::loadPart(project, dir / "part", kind).code(), 0);
        EXPECT_TRUE(project.unsaved);
        EXPECT_EQ(project.fileName, dir / "p.vedrak");
        EXPECT_EQ(readBytes(dir / "part.bak"), dataBytes(golden));
        EXPECT_EQ(readBytes(dir / "p.vedrak"), file);

        // Put the replaced list back from a fresh copy: everything else is as before.
        Project original;
        makeEditedProject(original);
        if (kind == PartKind::Patterns) {
            EXPECT_EQ(project.patterns, std::vector<SpritePattern>(64, SpritePattern::blank()));
            project.patterns = original.patterns;
            // Loading the part changed the list in both the model and the mirror, so the restored
            // patterns have to be copied to the mirror as well before the states are compared.
            storage::patternsToMirror(project);
        } else {
            EXPECT_TRUE(project.spritesGFX.empty());
            project.spritesGFX = original.spritesGFX;
            storage::gfxToMirror(project);
        }
        // The load set this flag, while the state being compared was taken just after a save.
        project.unsaved = false;
        EXPECT_EQ(stateOf(project), before);
    }
}

TEST(PartFiles, LoadedListGoesIntoTheNextProjectSave)
{
    TempDir dir;
    Project project;
    makeNewProject(project);
    ASSERT_EQ(storage::save(project, dir / "p.vedrak", false).code(), 0);
    writeBytes(dir / "g.sprgfx", dataBytes("edited_project.sprgfx"));
    ASSERT_EQ(storage::loadPart(project, dir / "g.sprgfx", PartKind::Gfx).code(), 0);
    ASSERT_EQ(storage::save(project, "", false).code(), 0);
    const json saved = json::parse(readBytes(dir / "p.vedrak"));
    // The list reaches the project file although it was loaded from a part, with the mended layer
    // in "Empty". The title still comes from the project.
    EXPECT_EQ(saved["spritesGFX"], json::parse(R"([["Ship", [[0, 0, 5], [16, 0, 6]]],
        ["Empty", [[0, 0, 0]]], ["Corner", [[240, 240, 63]]]])"));
    EXPECT_EQ(saved["title"], "NewSprites");
}

TEST(PartFiles, SaveKeepsTheFlagsAndNeedsItsOwnPath)
{
    for (bool unsaved : {false, true}) {
        TempDir dir;
        Project project;
        makeEditedProject(project);
        // This name is set but nothing is written there, so the final listing of "part" alone
        // proves that no part save fell back on it.
        project.fileName = dir / "p.vedrak";
        project.unsaved = unsaved;
        for (PartKind kind : {PartKind::Patterns, PartKind::Gfx}) {
            ASSERT_EQ(storage::savePart(project, dir / "part", kind, false).code(), 0);
            EXPECT_EQ(project.unsaved, unsaved);
            // An empty path means the project's file for a whole save, but here it is refused:
            // falling back would replace the whole project with one list.
            EXPECT_EQ(storage::savePart(project, "", kind, false).code(), 1);  // not the project's file name
        }
        // An unknown kind fails even with a usable path, and the part saved earlier stays.
        EXPECT_EQ(storage::savePart(project, dir / "part", PartKind(3), false).code(), 1);
        EXPECT_EQ(project.fileName, dir / "p.vedrak");
        EXPECT_EQ(dir.listing(), "part\n");
    }
}

TEST(ProjectFileSave, EmptyPathMeansTheFileName)
{
    TempDir dir;
    Project project;
    makeNewProject(project);
    // The name is set by hand and the file does not exist yet, so the save has to take its target
    // from the project and create it.
    project.fileName = dir / "named.vedrak";
    project.unsaved = true;
    ASSERT_EQ(storage::save(project, "", false).code(), 0);
    EXPECT_EQ(readBytes(dir / "named.vedrak"), dataBytes("new_project.vedrak"));
    EXPECT_EQ(project.fileName, dir / "named.vedrak");
    EXPECT_FALSE(project.unsaved);
}

TEST(ProjectFileSave, FailuresReturnOneAndKeepEverything)
{
    struct Case {
        const char* name;
        std::function<std::string(const TempDir&)> prepare;  // gives the path to save to
        bool rootIgnores = false;
    };
    const Case cases[] = {
        {"missing folder", [](const TempDir& d) { return d / "missing/p.vedrak"; }},
        {"folder under a regular file",
         [](const TempDir& d) {
             writeBytes(d / "file.txt", "x");
             return d / "file.txt/p.vedrak";
         }},
        {"target is a folder",
         [](const TempDir& d) {
             fs::create_directory(d / "sub");
             writeBytes(d / "sub/inside", "x");
             return d / "sub";
         }},
        {"target is a pipe",
         [](const TempDir& d) {
             EXPECT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
             return d / "pipe";
         }},
        {"empty path without a file name", [](const TempDir&) { return std::string(); }},
        {"read-only file",
         [](const TempDir& d) {
             writeBytes(d / "ro.vedrak", "READ ONLY\n");
             fs::permissions(d / "ro.vedrak", fs::perms::owner_read);
             return d / "ro.vedrak";
         },
         true},
        {"read-only folder",
         [](const TempDir& d) {
             fs::create_directory(d / "locked");
             // Without write permission no file can be created inside, while read and execute
             // still let the test list the folder.
             fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return d / "locked/p.vedrak";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootIgnores && ::geteuid() == 0)
            continue;  // permissions do not stop root
        TempDir dir;
        writeBytes(dir / "old.vedrak", "OLD\n");
        const std::string path = c.prepare(dir);
        // Taken after prepare, which may add files of its own, so any later difference comes from
        // the saves.
        const std::string listing = dir.listing();

        Project project;
        makeEditedProject(project);
        // With a path given, the name points to an existing file, which shows that a failed save
        // neither falls back on it nor changes it. With an empty path the name stays empty too,
        // leaving nowhere to write.
        if (!path.empty())
            project.fileName = dir / "old.vedrak";
        project.unsaved = true;
        EXPECT_EQ(storage::save(project, path, false).code(), 1);
        EXPECT_TRUE(project.unsaved);
        EXPECT_EQ(project.fileName, path.empty() ? "" : dir / "old.vedrak");
        EXPECT_EQ(readBytes(dir / "old.vedrak"), "OLD\n");
        EXPECT_EQ(dir.listing(), listing);  // no temporary file left behind
        EXPECT_EQ(storage::savePart(project, path, PartKind::Patterns, false).code(), 1);
        EXPECT_EQ(storage::save(project, path, true).code(), 1);
        EXPECT_EQ(dir.listing(), listing);
    }
}

TEST(ProjectFileSave, WriteErrorKeepsTheOldFile)
{
    TempDir dir;
    Project project;
    makeEditedProject(project);
    ASSERT_EQ(storage::save(project, dir / "p.vedrak", false).code(), 0);
    const std::string old = readBytes(dir / "p.vedrak");
    // The model must differ from the file, or an overwrite would produce the same bytes and go
    // unnoticed.
    project.patterns[7].setPixel(3, 3, 1);
    project.unsaved = true;

    // A file size limit makes the write fail as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering just the soft limit leaves the hard one alone, so the old value can be put back
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are kept and checked after the limit is lifted, so that no other output of the
    // test runs into it.
    const int result = storage::save(project, "", false).code();
    const int partResult = storage::savePart(project, dir / "p.vedrak", PartKind::Patterns, false).code();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(partResult, 1);
    EXPECT_TRUE(project.unsaved);
    EXPECT_EQ(readBytes(dir / "p.vedrak"), old);
    EXPECT_EQ(dir.listing(), "p.vedrak\n");
    EXPECT_EQ(storage::save(project, "", false).code(), 0);  // and works again with room to write
    EXPECT_NE(readBytes(dir / "p.vedrak"), old);
}

TEST(ProjectFileSave, ReplacingKeepsModeAndLinks)
{
    TempDir dir;
    writeBytes(dir / "real.vedrak", "OLD\n");
    fs::permissions(dir / "real.vedrak", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link's target is relative to its own folder. A save that renamed its new file over the
    // link would turn it into a regular file and leave "OLD" in the real one; following the link
    // replaces the real file and keeps its mode, 0640.
    fs::create_symlink("real.vedrak", dir / "link.vedrak");
    Project project;
    makeNewProject(project);
    ASSERT_EQ(storage::save(project, dir / "link.vedrak", false).code(), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.vedrak"));
    EXPECT_EQ(readBytes(dir / "real.vedrak"), dataBytes("new_project.vedrak"));
    EXPECT_EQ(fs::status(dir / "real.vedrak").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(project.fileName, dir / "link.vedrak");
    EXPECT_EQ(dir.listing(), "link.vedrak\nreal.vedrak\n");
}

TEST(ProjectFileSave, AfterEditsWritesTheListsAsAFreshProjectWould)
{
    // A save refills the arrays of the loaded document: lists that shrank,
    // grew or changed shape must come out as from a document never loaded.
    TempDir dir;
    writeBytes(dir / "p.vedrak", dataBytes("edited_project.vedrak"));
    Project project;
    ASSERT_EQ(storage::load(project, dir / "p.vedrak").code(), 0);
    // Index 1 is the first palette that came from the file. After the erase, index 1 is the one
    // that followed it, and that one is renamed.
    project.palettes.erase(project.palettes.begin() + 1);
    project.palettes[1].name = "Renamed";
    project.palettes.push_back(presetPalettes()[2]);
    project.patterns[63].pixels.fill(0);
    project.patterns[0].lineOr[0] = true;
    project.spritesGFX.erase(project.spritesGFX.begin());
    // With "Ship" erased, index 0 is "Empty" and index 1 is "Corner". One entry loses its layer
    // list, the other gets a second layer, and a third is added, so the arrays change in length
    // and in shape.
    project.spritesGFX[0].layers.clear();  // written as [name] alone
    project.spritesGFX[1].layers.push_back({8, 9, 10, true});
    project.spritesGFX.push_back({"New", {{1, 2, 3, true}}});
    ASSERT_EQ(storage::save(project, "", false).code(), 0);

    Project fresh;
    // The fresh project starts from the same document, so keys outside the three lists, such as
    // "zNotes", are equal in both files and a difference can only come from the lists.
    makeNewProject(fresh);
    *fresh.jsonMirror = json::parse(dataBytes("edited_project.vedrak"));
    for (const char* key : {"palettes", "sprites", "spritesGFX"})
        (*fresh.jsonMirror)[key] = "replaced";  // not an array: rebuilt from nothing
    fresh.palettes = project.palettes;
    fresh.patterns = project.patterns;
    fresh.spritesGFX = project.spritesGFX;
    ASSERT_EQ(storage::save(fresh, dir / "fresh.vedrak", false).code(), 0);
    EXPECT_EQ(readBytes(dir / "p.vedrak"), readBytes(dir / "fresh.vedrak"));
    // Guards against both saves having written the old lists, which would also make the two files
    // equal.
    EXPECT_NE(readBytes(dir / "p.vedrak"), dataBytes("edited_project.vedrak"));
}

TEST(ProjectFileSave, NewFileGetsTheUsualPermissions)
{
    TempDir dir;
    // A new file asks for 0666, and the mask 027 takes away group write and all access for others,
    // leaving 0640. The mask belongs to the whole process, so it is restored before ASSERT can
    // leave the test.
    const mode_t saved = ::umask(027);
    Project project;
    makeNewProject(project);
    const int result = storage::save(project, dir / "new.vedrak", false).code();
    ::umask(saved);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(fs::status(dir / "new.vedrak").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A named pipe with the project's extension can be picked in the chooser: the
// load is refused at once instead of waiting (with the editor frozen) for
// something to write into it.
TEST(ProjectFileLoad, NamedPipeIsRefusedWithoutWaiting)
{
    const std::function<int(Project&, const std::string&)> loads[] = {
        [](Project& project, const std::string& path) { return storage::load(project, path).code(); },
        [](Project& project, const std::string& path) { return storage::loadPart(project, path, PartKind::Patterns).code(); },
        [](Project& project, const std::string& path) { return storage::loadPart(project, path, PartKind::Gfx).code(); },
    };
    for (const auto& load : loads) {
        TempDir dir;
        const std::string pipe = dir / "pipe.vedrak";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        Project project;
        makeEditedProject(project);
        const std::string before = stateOf(project);
        bool waited = false;
        // If the load blocks, the helper opens a writer after 20 seconds so that it can finish,
        // and sets waited. A reader that waits is then reported as a failure instead of hanging
        // the run.
        const int result = runBesidePipe(pipe, [&] { return load(project, pipe); }, waited);
        EXPECT_FALSE(waited) << "the load waited for a writer";
        EXPECT_EQ(result, 1);
        EXPECT_EQ(stateOf(project), before);
        // The refusal leaves the pipe in place and makes no backup of it.
        EXPECT_EQ(dir.listing(), "pipe.vedrak\n");
    }
}
