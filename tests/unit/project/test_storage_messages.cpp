// Every way a load or a save can fail gives a text that says why and names
// the file, the same in the "Error" popup and on the command line.
#include <cctype>
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/text_file.h"
#include "unit/project/test_project_file_support.h"
#include "project/project_storage.h"

using namespace storage_test;

namespace {

// One way to fail and the two texts it must give. Both are written out in full rather than derived
// from each other, so a slip in the capital letter, the full stop or the wording of either one
// shows.
struct Case {
    const char* name;
    // Makes the fault happen in `dir`; returns the result and sets `path` to the file named.
    std::function<storage::Result(const TempDir& dir, std::string& path)> cause;
    storage::Fault fault;
    std::string popup;  // after the path's line
    std::string line;   // after "<action> <path>: "
};

// Loads into a new project that is dropped afterwards, for the cases where only the result
// matters.
storage::Result loadProject(const std::string& path)
{
    Project project;
    makeNewProject(project);
    return storage::load(project, path);
}

storage::Result loadPart(const std::string& path, PartKind kind)
{
    Project project;
    makeNewProject(project);
    return storage::loadPart(project, path, kind);
}

// Saves a new project, which is sound in itself, so that a failure can only come from the path or
// the system.
storage::Result saveProject(const std::string& path)
{
    Project project;
    makeNewProject(project);
    return storage::save(project, path, false);
}

// A file holding `text`, loaded as a project.
std::function<storage::Result(const TempDir&, std::string&)> projectHolding(const std::string& text)
{
    // `text` is captured by value: the lambda is kept in the table of cases and runs long after
    // the argument, often a temporary, is gone.
    return [text](const TempDir& dir, std::string& path) {
        path = dir / "f";
        writeBytes(path, text);
        return loadProject(path);
    };
}

// The counterpart of projectHolding for partial files. `kind` is what the caller asks for, which
// the cases below set against what `text` really is.
std::function<storage::Result(const TempDir&, std::string&)> partHolding(const std::string& text, PartKind kind)
{
    return [text, kind](const TempDir& dir, std::string& path) {
        path = dir / "f";
        writeBytes(path, text);
        return loadPart(path, kind);
    };
}

// The result the system's error number gives (faults a root test run cannot cause).
std::function<storage::Result(const TempDir&, std::string&)> systemError(storage::Action action, int error)
{
    // Nothing is written or opened here. The result is built straight from the error number, so
    // the case checks how the number is turned into a fault and a text, whoever runs the tests.
    return [action, error](const TempDir& dir, std::string& path) {
        path = dir / "f";
        return storage::systemFailure(action, path, error);
    };
}

// Imitates a full disk with the process's file size limit: a write past 4096 bytes then fails with
// "File too large". The limit applies to the whole process, so it is in force only around the one
// save.
storage::Result saveOnAFullDisk(const TempDir& dir, std::string& path)
{
    path = dir / "f";
    // Keeps the limits as they were, for the way back.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit also raises SIGXFSZ, which ends the process by default. It has to be
    // ignored before the limit is lowered, so that write() returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. A process may raise that again up to the hard limit, whereas
    // a lowered hard limit could not be undone without privileges.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const storage::Result result = saveProject(path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The old handler comes back only after the limit has been restored, so there is no moment
    // with a low limit and the default action.
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

// Needs a text that is not empty, as it changes the first character. The cast is there because
// tolower() is undefined for negative values, which a plain char can have.
std::string lowerFirst(std::string text)
{
    text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// The common ending of the texts for a save or a backup onto something that is not a regular file.
// Loads do not use it, since they replace nothing.
const std::string onlyRegular = ", not a regular file; only regular files are replaced";

}  // namespace

// Causes the faults one after another and checks the fault, the path and both texts. Most are
// brought about with real files; the permission and read-only file system cases go through
// systemError.
TEST(StorageMessages, EveryFaultSaysWhyAndNamesTheFile)
{
    using storage::Fault;
    // Some contents sit just where one fault turns into another: a file of line breaks alone
    // counts as empty and not as broken JSON, 300 nested brackets pass the 256 levels, and 42 is
    // valid JSON but no project.
    const Case cases[] = {
        {"missing file",
         [](const TempDir& dir, std::string& path) {
             // The path is set but no file is made, and the directory is new, so it cannot exist.
             path = dir / "missing.vedrak";
             return loadProject(path);
         },
         Fault::Missing, "The file does not exist.", "the file does not exist"},
        {"permission denied to read", systemError(storage::Action::Open, EACCES), Fault::PermissionDenied,
         "Permission denied: you may not read it.", "permission denied: you may not read it"},
        {"permission denied to write", systemError(storage::Action::Save, EPERM), Fault::PermissionDenied,
         "Permission denied: you may not write it or its folder.",
         "permission denied: you may not write it or its folder"},
        {"read-only file system", systemError(storage::Action::Save, EROFS), Fault::ReadOnlyFileSystem,
         "The file system is read-only.", "the file system is read-only"},
        {"empty file", projectHolding("\n\n"), Fault::Empty, "The file is empty.", "the file is empty"},
        {"not JSON", projectHolding("MSX2 sprites\n"), Fault::NotJson,
         "It is not a JSON file (invalid literal; last read: 'M').",
         "it is not a JSON file (invalid literal; last read: 'M')"},
        {"nested too deep", projectHolding(std::string(300, '[') + std::string(300, ']')), Fault::TooDeep,
         "Its values nest deeper than Korvane reads (256 levels).",
         "its values nest deeper than Korvane reads (256 levels)"},
        {"patterns file opened as a project", projectHolding(dataBytes("edited_project.sprpat")), Fault::WrongKind,
         "It is a pattern-only file (.sprpat), not a Korvane project.",
         "it is a pattern-only file (.sprpat), not a Korvane project"},
        {"Sprite GFX file opened as a project", projectHolding(dataBytes("edited_project.sprgfx")), Fault::WrongKind,
         "It is a Sprite GFX file (.sprgfx), not a Korvane project.",
         "it is a Sprite GFX file (.sprgfx), not a Korvane project"},
        {"project opened as patterns", partHolding(dataBytes("edited_project.vedrak"), PartKind::Patterns),
         Fault::WrongKind, "It is a Korvane project (.vedrak), not a pattern-only file.",
         "it is a Korvane project (.vedrak), not a pattern-only file"},
        {"project opened as Sprite GFX", partHolding(dataBytes("new_project.vedrak"), PartKind::Gfx), Fault::WrongKind,
         "It is a Korvane project (.vedrak), not a Sprite GFX file.",
         "it is a Korvane project (.vedrak), not a Sprite GFX file"},
        {"Sprite GFX opened as patterns", partHolding(dataBytes("edited_project.sprgfx"), PartKind::Patterns),
         Fault::WrongKind, "It is a Sprite GFX file (.sprgfx), not a pattern-only file.",
         "it is a Sprite GFX file (.sprgfx), not a pattern-only file"},
        {"patterns opened as Sprite GFX", partHolding(dataBytes("new_project.sprpat"), PartKind::Gfx),
         Fault::WrongKind, "It is a pattern-only file (.sprpat), not a Sprite GFX file.",
         "it is a pattern-only file (.sprpat), not a Sprite GFX file"},
        {"number opened as a project", projectHolding("42"), Fault::WrongKind,
         "It is a JSON number, not a Korvane project.", "it is a JSON number, not a Korvane project"},
        {"too large",
         [](const TempDir& dir, std::string& path) {
             path = dir / "big.vedrak";
             writeBytes(path, "{}");
             // 17 * 1,048,576 is 17,825,792 bytes, which is 1,048,576 over the limit of
             // 16,777,216.
             fs::resize_file(path, 17u * 1024 * 1024);
             return loadProject(path);
         },
         Fault::TooLarge, "It is 17,825,792 bytes, 1,048,576 more than the 16 MB Korvane reads.",
         "it is 17,825,792 bytes, 1,048,576 more than the 16 MB Korvane reads"},
        {"disk full", saveOnAFullDisk, Fault::DiskFull, "There is no room left to write it (File too large).",
         "there is no room left to write it (File too large)"},
        {"missing folder",
         [](const TempDir& dir, std::string& path) {
             // The folder "none" is not created, so it is the folder that is missing and not just
             // the file.
             path = dir / "none/p.vedrak";
             return saveProject(path);
         },
         Fault::MissingFolder, "Its folder does not exist.", "its folder does not exist"},
        {"path through a file",
         [](const TempDir& dir, std::string& path) {
             // A regular file stands where the path needs a folder. This has to be told apart from
             // the missing folder above.
             writeBytes(dir / "plain", "x");
             path = dir / "plain/p.vedrak";
             return saveProject(path);
         },
         Fault::NotAFolderOnPath, "A part of its path is a file, not a folder.",
         "a part of its path is a file, not a folder"},
        {"no file name",
         [](const TempDir&, std::string& path) {
             path.clear();
             return saveProject(path);
         },
         Fault::NoPath, "No file name was given.", "no file name was given"},
        {"refused target: a named pipe",
         [](const TempDir& dir, std::string& path) {
             // The pipe has no reader, and opening such a pipe for writing would normally wait for
             // one. The save therefore has to look at the type of the target before it opens it,
             // or the test would hang.
             path = dir / "pipe";
             ::mkfifo(path.c_str(), 0644);
             return saveProject(path);
         },
         Fault::NotRegularFile, "It is a named pipe (FIFO)" + onlyRegular + ".", "it is a named pipe (FIFO)" + onlyRegular},
        {"refused target: a folder",
         [](const TempDir& dir, std::string& path) {
             path = dir / "sub";
             fs::create_directory(path);
             return saveProject(path);
         },
         Fault::NotRegularFile, "It is a folder" + onlyRegular + ".", "it is a folder" + onlyRegular},
        {"read-only file",
         [](const TempDir& dir, std::string& path) {
             // The file is written first and made read-only afterwards. Mode 0444 takes the write
             // permission from the owner as well, while the folder stays writable, so the file's
             // own mode is the only obstacle.
             path = dir / "ro";
             writeBytes(path, "x");
             ::chmod(path.c_str(), 0444);
             return saveProject(path);
         },
         Fault::ReadOnlyFile, "The file is read-only.", "the file is read-only"},
        {"dangling link",
         [](const TempDir& dir, std::string& path) {
             path = dir / "link";
             // The target is relative and was never created. The message repeats it as the link
             // stores it, without the folder.
             fs::create_symlink("gone.vedrak", path);
             return saveProject(path);
         },
         Fault::DanglingLink, "It is a symbolic link to gone.vedrak, which does not exist.",
         "it is a symbolic link to gone.vedrak, which does not exist"},
        {"link loop",
         [](const TempDir& dir, std::string& path) {
             path = dir / "loop";
             // The link points to its own name, so following it never reaches a file.
             fs::create_symlink("loop", path);
             return saveProject(path);
         },
         Fault::LinkLoop, "It is a symbolic link that leads round in a loop.",
         "it is a symbolic link that leads round in a loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, because many of them use the same name "f" or leave
        // behind pipes, folders and links.
        TempDir dir;
        std::string path;
        // `cause` fills in `path`, so it must run before the path is used in the expected texts
        // below.
        const storage::Result result = c.cause(dir, path);
        EXPECT_EQ(result.fault, c.fault);
        EXPECT_EQ(result.path, path);
        // The beginning of both texts depends on whether the result came from a load or a save,
        // and it is taken from the result itself.
        const bool open = result.action == storage::Action::Open;
        // The popup text gives the path on the first line and the reason on the second; oneLine()
        // joins them with a colon.
        EXPECT_EQ(storage::message(result), std::string(open ? "Can't open file: " : "Can't save file: ") + path + "\n"
                                                + c.popup);
        EXPECT_EQ(storage::oneLine(result), std::string(open ? "can't open file " : "can't save file ") + path + ": "
                                                + c.line);
    }
}

// The load takes effect; the text says so and why the backup failed.
TEST(StorageMessages, FailedBackupSaysTheLoadTookEffect)
{
    // `start` is the beginning of the popup text. It differs in number, "its backup" for a project
    // and "their backup" for patterns and Sprite GFX, so it is given per case.
    struct BackupCase {
        const char* name;
        std::function<storage::Result(Project&, const std::string&)> load;
        const char* file;
        std::string start;
    };
    const BackupCase cases[] = {
        {"project", [](Project& p, const std::string& path) { return storage::load(p, path); }, "new_project.vedrak",
         "The project was loaded but its backup"},
        {"patterns", [](Project& p, const std::string& path) { return storage::loadPart(p, path, PartKind::Patterns); },
         "new_project.sprpat", "The patterns were loaded but their backup"},
        {"Sprite GFX", [](Project& p, const std::string& path) { return storage::loadPart(p, path, PartKind::Gfx); },
         "edited_project.sprgfx", "The Sprite GFX were loaded but their backup"},
    };
    for (const BackupCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir / "f", dataBytes(c.file));
        // A named pipe takes the place of the backup file. The file to load is untouched and
        // sound, so the load itself works and only the backup fails.
        ASSERT_EQ(::mkfifo((dir / "f.bak").c_str(), 0644), 0);
        Project project;
        makeNewProject(project);
        const storage::Result result = c.load(project, dir / "f");
        // The code is 1 although the load took effect, so a caller cannot read it as "nothing was
        // loaded".
        EXPECT_EQ(result.code(), 1);
        // The path shown is that of the backup, not of the file loaded. It comes last here, on its
        // own line, while the one-line form below has it in the middle of the sentence.
        EXPECT_EQ(storage::message(result),
                  c.start + " could not be written: it is a named pipe (FIFO)" + onlyRegular + ".\nBackup: "
                      + (dir / "f.bak"));
        EXPECT_EQ(storage::oneLine(result), lowerFirst(c.start) + " " + (dir / "f.bak")
                                                                 + " could not be written: it is a named pipe (FIFO)"
                                                                 + onlyRegular);
    }
}

// What loads can be saved, backup included: a project of 16 MB in the
// writer's own layout loads, backs up, saves and loads again; one whose
// first save would outgrow the limit (the lists it lacks are written then)
// is refused at the load with nothing changed.
TEST(StorageMessages, LoadAndSaveLimitsAgreeAt16MB)
{
    TempDir dir;
    Project base;
    makeEditedProject(base);
    ASSERT_EQ(storage::save(base, dir / "base", false).code(), 0);
    // The size before padding. The padding below fills up to the limit less 64 bytes, which leave
    // room for the key, its quotes and the separators.
    const size_t baseSize = readBytes(dir / "base").size();
    (*base.jsonMirror)["zLarge"] = std::string(text_file::maxFileSize - baseSize - 64, 'x');
    ASSERT_EQ(storage::save(base, dir / "big.vedrak", false).code(), 0);
    const std::string big = readBytes(dir / "big.vedrak");
    // These two lines check the test's own set-up: the file must be within the limit, but by less
    // than 1024 bytes, or the steps below would not be near the limit at all.
    ASSERT_LE(big.size(), text_file::maxFileSize);
    ASSERT_GT(big.size(), text_file::maxFileSize - 1024);

    Project project;
    const storage::Result loaded = storage::load(project, dir / "big.vedrak");
    ASSERT_EQ(loaded.code(), 0) << storage::message(loaded);
    // The backup must hold the file's bytes as they were, at full size.
    EXPECT_EQ(readBytes(dir / "big.vedrak.bak"), big);
    const storage::Result saved = storage::save(project, dir / "again.vedrak", false);
    ASSERT_EQ(saved.code(), 0) << storage::message(saved);
    Project again;
    ASSERT_EQ(storage::load(again, dir / "again.vedrak").code(), 0);
    // Comparing the JSON documents shows that the long text and the other keys came through a
    // load, a save and another load.
    EXPECT_EQ(*again.jsonMirror, *project.jsonMirror);

    // With an empty bank the first save adds 64 blank patterns (some 60 KB):
    // a file whose first save is exactly at the limit loads, one byte more
    // is refused at the load with nothing changed.
    const auto bareProject = [](size_t length) {
        return "{\"sprites\": [], \"zLarge\": \"" + std::string(length, 'x') + "\"}";
    };
    // Built to equal what loading a bare file gives, with a long text of length 0. Its saved size
    // is the fixed part of the file, and each further 'x' adds exactly one byte to it.
    Project measure;
    makeNewProject(measure);
    // The bare text lists no palettes, so only the first one, the placeholder, is kept; more
    // palettes would make the measured size too large.
    measure.palettes.resize(1);
    *measure.jsonMirror = nlohmann::json::parse(bareProject(0));
    ASSERT_EQ(storage::save(measure, dir / "measure", false).code(), 0);
    // The length of text that brings the first save to exactly 16,777,216 bytes.
    const size_t fitting = text_file::maxFileSize - readBytes(dir / "measure").size();
    writeBytes(dir / "fits.vedrak", bareProject(fitting));
    Project fits;
    const storage::Result fitted = storage::load(fits, dir / "fits.vedrak");
    ASSERT_EQ(fitted.code(), 0) << storage::message(fitted);
    ASSERT_EQ(storage::save(fits, "", false).code(), 0);
    // The file was smaller when it was loaded; the blank patterns written by the save bring it up
    // to the limit to the byte.
    EXPECT_EQ(readBytes(dir / "fits.vedrak").size(), text_file::maxFileSize);

    writeBytes(dir / "bare.vedrak", bareProject(fitting + 1));
    Project kept;
    // An edited project is used as the target, so that even a partial load would change its state.
    makeEditedProject(kept);
    const std::string before = stateOf(kept);
    const storage::Result refused = storage::load(kept, dir / "bare.vedrak");
    EXPECT_EQ(refused.code(), 1);
    // A fault of its own, apart from TooLarge: the file on disk is below the limit, and only the
    // text that a save would write is over it, by one byte.
    EXPECT_EQ(refused.fault, storage::Fault::TooLargeWritten);
    EXPECT_EQ(storage::message(refused),
              "Can't open file: " + (dir / "bare.vedrak")
                  + "\nOnce written, its text would be 16,777,217 bytes, one more than the 16 MB Korvane reads back.");
    EXPECT_EQ(stateOf(kept), before);
    // No backup may be left behind, so the refusal has to come before the backup is written.
    EXPECT_FALSE(fs::exists(dir / "bare.vedrak.bak"));
}
