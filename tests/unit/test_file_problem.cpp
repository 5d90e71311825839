// Why a load or a save failed, for each kind of fault a person meets.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/file_problem.h"
#include "project/project.h"
#include "project/text_file.h"
#include "unit/test_asm_writer_fixture.h"

namespace fs = std::filesystem;
using export_fixture::TempDir;
using export_fixture::writeFile;
using file_problem::FileKind;

TEST(FileProblem, TheTopLevelShowsTheKindOfFile)
{
    // The expected kind follows from the shape of the JSON alone, as no file name is involved. An
    // object is a project even when empty. An entry that starts with a string points to Gfx, even
    // without pixel data or after a null, and nested lists without a name point to Patterns. When
    // the entries disagree or show neither form, the answer is Unknown.
    const std::pair<const char*, FileKind> cases[] = {
        {R"({"title" : "x"})", FileKind::Project},
        {"{}", FileKind::Project},
        {"[[[0, 1], [false], [3]]]", FileKind::Patterns},
        {R"([["SHIP", [[0, 0, 1]]], ["NAMELESS"]])", FileKind::Gfx},
        {"[]", FileKind::Unknown},           // an empty list fits either part
        {"[1, 2, 3]", FileKind::Unknown},    // neither
        {R"([[[0]], ["A"]])", FileKind::Unknown},  // both
        {R"([null, ["A"]])", FileKind::Gfx},
        {"7", FileKind::Unknown},
        {R"("text")", FileKind::Unknown},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(file_problem::kindOfValue(nlohmann::json::parse(text)), kind) << text;
}

// Lays out one folder with good files and one entry for each fault, then asks for the reason under
// different wanted kinds. The same file can be right for one kind and wrong for another.
TEST(FileProblem, EachLoadFaultHasItsReason)
{
    TempDir dir;
    const fs::path d = dir.path;
    writeFile(d / "level.vedrak", R"({"title" : "x"})");
    writeFile(d / "bank.sprpat", "[[[0, 1], [false], [3]]]");
    writeFile(d / "ships.sprgfx", R"([["SHIP", [[0, 0, 1]]]])");
    writeFile(d / "empty.sprgfx", "[]");
    writeFile(d / "numbers.json", "[1, 2, 3]");
    writeFile(d / "text.vedrak", "not json");
    // The brackets balance, so this is well-formed JSON; the refusal expected below comes from its
    // depth of 300 alone.
    writeFile(d / "deep.vedrak", std::string(300, '[') + std::string(300, ']'));
    // A regular file that plain/level.vedrak below uses as if it were a folder.
    writeFile(d / "plain", "x");
    fs::create_directory(d / "folder");
    writeFile(d / "huge.vedrak", "");
    // One byte over the limit: 16 * 1024 * 1024 + 1 = 16777217, the number the message must show.
    // Resizing extends the empty file made above without the test having to write 16 MiB.
    fs::resize_file(d / "huge.vedrak", text_file::maxFileSize + 1);
    // Opening a pipe for reading blocks until a writer comes, so code that opened it before
    // looking at its type would hang here instead of failing.
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
    // The target is never created. The expected reason is the same as for a file that is missing
    // outright.
    fs::create_symlink(d / "nowhere", d / "dangling.vedrak");
    // A link to itself can't be resolved, which has to be told apart from a missing file.
    fs::create_symlink(d / "loop.vedrak", d / "loop.vedrak");
    struct Case {
        std::string file;
        FileKind wanted;
        std::string why;
    };
    // An empty reason means the file can be loaded. The empty list passes as Patterns despite its
    // .sprgfx name, and numbers.json passes as Gfx but not as a project, so an Unknown kind alone
    // does not rule out a part.
    const Case cases[] = {
        {"level.vedrak", FileKind::Project, ""},
        {"bank.sprpat", FileKind::Patterns, ""},
        {"ships.sprgfx", FileKind::Gfx, ""},
        {"empty.sprgfx", FileKind::Patterns, ""},
        {"numbers.json", FileKind::Gfx, ""},  // taken: its values are brought into range
        {"missing.vedrak", FileKind::Project, "The file does not exist"},
        {"gone/level.vedrak", FileKind::Project, "The folder " + (d / "gone").string() + " does not exist"},
        {"plain/level.vedrak", FileKind::Project, (d / "plain").string() + " is not a folder"},
        {"dangling.vedrak", FileKind::Project, "The file does not exist"},
        {"loop.vedrak", FileKind::Project, "Its links lead round in a circle"},
        {"folder", FileKind::Project, "It is a folder, not a file"},
        {"pipe", FileKind::Patterns, "It is not a regular file (a device, a pipe or a socket)"},
        {"huge.vedrak", FileKind::Project,
         "It is too large: 16777217 bytes, more than the 16 MiB a Korvane file can have"},
        {"text.vedrak", FileKind::Project, "It is not a JSON file"},
        {"deep.vedrak", FileKind::Project, "It is not a JSON file"},
        {"numbers.json", FileKind::Project, "It is a JSON file, but not a project"},
        {"bank.sprpat", FileKind::Project, "It is a Sprite Patterns file, not a project"},
        {"ships.sprgfx", FileKind::Project, "It is a Sprite GFX file, not a project"},
        {"level.vedrak", FileKind::Patterns, "It is a project, not a Sprite Patterns file"},
        {"level.vedrak", FileKind::Gfx, "It is a project, not a Sprite GFX file"},
        {"bank.sprpat", FileKind::Gfx, "It is a Sprite Patterns file, not a Sprite GFX file"},
        {"ships.sprgfx", FileKind::Patterns, "It is a Sprite GFX file, not a Sprite Patterns file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_problem::whyNotLoadable((d / c.file).string(), c.wanted), c.why) << c.file;
}

// The loads refuse exactly what the reasons name.
TEST(FileProblem, APartOfTheOtherKindIsNotLoaded)
{
    TempDir dir;
    writeFile(dir.path / "bank.sprpat", "[[[0, 1], [false], [3]]]");
    writeFile(dir.path / "ships.sprgfx", R"([["SHIP", [[0, 0, 1]]]])");
    Project project;
    project.newProject();
    project.documentToSprites();
    project.documentToGfx();
    // The refused loads come first, while the project is still new, so the two checks after them
    // can show that a refusal changes neither the Gfx list nor the unsaved flag.
    EXPECT_EQ(project.loadPart((dir.path / "bank.sprpat").string(), PartKind::Gfx), 1);
    EXPECT_EQ(project.loadPart((dir.path / "ships.sprgfx").string(), PartKind::Patterns), 1);
    EXPECT_TRUE(project.spritesGFX.empty());
    EXPECT_FALSE(project.unsaved);
    // The same files load under their own kind, which shows that the kind caused the refusals and
    // not the contents.
    EXPECT_EQ(project.loadPart((dir.path / "ships.sprgfx").string(), PartKind::Gfx), 0);
    // ASSERT rather than EXPECT, because the next line indexes the first entry and must not run on
    // an empty list.
    ASSERT_EQ(project.spritesGFX.size(), 1u);
    EXPECT_EQ(project.spritesGFX[0].name, "SHIP");
    EXPECT_EQ(project.loadPart((dir.path / "bank.sprpat").string(), PartKind::Patterns), 0);
    EXPECT_EQ(project.sprites[0].pixels[1], 1);
}

TEST(FileProblem, EachWriteFaultHasItsReason)
{
    TempDir dir;
    const fs::path d = dir.path;
    writeFile(d / "plain", "x");
    writeFile(d / "old.vedrak", "{}");
    fs::create_directory(d / "folder.vedrak");
    ASSERT_EQ(::mkfifo((d / "pipe.vedrak").c_str(), 0600), 0);
    struct Case {
        std::string file;
        int error;
        std::string why;
    };
    // The errno values are passed in, so no full or read-only disk is needed. old.vedrak is an
    // ordinary file, which leaves the number as the only source of its reason. With 0 the entry at
    // the path has to explain the failure, as for the folder and the pipe; when it can't, the
    // general sentence is used. An errno without wording of its own, here EIO, gets the system's
    // text.
    const Case cases[] = {
        {"gone/level.vedrak", ENOENT, "The folder " + (d / "gone").string() + " does not exist"},
        {"plain/level.vedrak", ENOTDIR, (d / "plain").string() + " is not a folder"},
        {"folder.vedrak", EISDIR, "It is a folder, not a file"},
        {"folder.vedrak", 0, "It is a folder, not a file"},
        {"pipe.vedrak", 0, "It is not a regular file (a device, a pipe or a socket)"},
        {"old.vedrak", ENOSPC, "The disk is full"},
        {"old.vedrak", EDQUOT, "The disk is full"},
        {"old.vedrak", EACCES, "Permission denied"},
        {"old.vedrak", EPERM, "Permission denied"},
        {"old.vedrak", EROFS, "The disk is read-only"},
        {"old.vedrak", EFBIG, "It is too large (at most 16 MiB)"},
        {"old.vedrak", EIO, std::strerror(EIO)},
        {"old.vedrak", 0, "The system refused the write"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_problem::whyNotWritten((d / c.file).string(), c.error), c.why) << c.file << " " << c.error;
}

TEST(FileProblem, MessagesKeepThePathAndTheErrorNumber)
{
    TempDir dir;
    const std::string path = (dir.path / "level.vedrak").string();
    // Nothing has been written at this path yet, so the reason is the missing file.
    EXPECT_EQ(file_problem::loadFailure(path, FileKind::Project, 1),
              "Can't open file: " + path + "\nThe file does not exist\nErrorNum: 1");
    // The reason is looked up when the message is made, not when the load failed. The file now
    // exists and its empty object counts as a project, so no fault is left to name and the general
    // sentence stands in.
    writeFile(path, "{}");
    EXPECT_EQ(file_problem::loadFailure(path, FileKind::Project, 1),
              "Can't open file: " + path + "\nIt could not be read\nErrorNum: 1")
        << "a file that loads now";
    // ErrorNum shows the last argument, the program's own code; ENOSPC only selects the reason.
    EXPECT_EQ(file_problem::saveFailure(path, ENOSPC, 1), "Can't save file: " + path + "\nThe disk is full\nErrorNum: 1");
    // The path passed is that of the loaded file, and .bak is added in the message. The kind
    // decides whether it speaks of the project or of the file.
    EXPECT_EQ(file_problem::backupFailure(path, FileKind::Project, EACCES, 1),
              "The project was loaded, but its backup could not be written: Permission denied\n" + path
                  + ".bak\nErrorNum: 1");
    EXPECT_EQ(file_problem::backupFailure(path, FileKind::Gfx, ENOSPC, 1),
              "The file was loaded, but its backup could not be written: The disk is full\n" + path
                  + ".bak\nErrorNum: 1");
}

// A save that is refused for its size says so: the errno of the refusal is EFBIG.
TEST(FileProblem, ASaveTooLargeToWriteSaysSo)
{
    TempDir dir;
    Project project;
    project.newProject();
    project.documentToSprites();
    // The title alone is one byte over the limit, so the saved text is too large whatever else the
    // project adds.
    project.setDocString("title", std::string(text_file::maxFileSize + 1, 'x'));
    const std::string path = (dir.path / "big.vedrak").string();
    // Cleared so that the value read after the save can't be left over from an earlier call.
    errno = 0;
    ASSERT_EQ(project.save(path, false), 1);
    // errno must be read before another call can change it. The path doesn't exist at this point,
    // yet the reason has to be the size and not a missing file.
    EXPECT_EQ(file_problem::whyNotWritten(path, errno), "It is too large (at most 16 MiB)");
    EXPECT_FALSE(fs::exists(path));
}
