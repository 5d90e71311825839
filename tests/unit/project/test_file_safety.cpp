// What every write of the program may replace: a table of hostile targets
// for the project save, the partial save, the backup of a load, the export
// and the single file the command line renders; modes and owners kept; the
// temporaries a killed write leaves behind; a failing rename.
#include <functional>
#include <map>
#include <set>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "project/file_replace.h"
#include "project/file_set.h"
#include "export/asm_writer.h"
#include "export/export_formats.h"
#include "unit/project/test_project_file_support.h"
#include "project/project_storage.h"

using namespace storage_test;

namespace {

// A regular file's entry in a snapshot: short, so that a failure shows it.
std::string fileEntry(const std::string& bytes)
{
    return "file of " + std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
}

// Every entry of a folder (one level of subfolders) with what it is:
// its size and hash for a file, "link:<where>", or its type.
void addEntries(const fs::path& root, const fs::path& folder, std::map<std::string, std::string>& entries)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::path path = entry.path();
        const std::string name = path.lexically_relative(root).string();
        struct stat info;
        ::lstat(path.c_str(), &info);
        if (S_ISLNK(info.st_mode)) {
            entries[name] = "link:" + fs::read_symlink(path).string();
        } else if (S_ISREG(info.st_mode)) {
            entries[name] = fileEntry(readBytes(path.string()));
        } else {
            entries[name] = storage::fileTypeName(info.st_mode);
            if (S_ISDIR(info.st_mode))
                addEntries(root, path, entries);
        }
    }
}

std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    addEntries(root, root, entries);
    return entries;
}

// A socket file made by binding to it (the socket itself is closed again).
void makeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

enum class Kind { CharDevice, Fifo, Socket, Folder, LinkInside, LinkOutside, DanglingLink, LinkLoop, ReadOnly };

struct Hostile {
    const char* name;
    Kind kind;
    storage::Fault fault;  // what a write to a target the user chose reports
    std::string detail;
};

const Hostile hostiles[] = {
    {"character device", Kind::CharDevice, storage::Fault::NotRegularFile, "a character device"},
    {"FIFO", Kind::Fifo, storage::Fault::NotRegularFile, "a named pipe (FIFO)"},
    {"socket", Kind::Socket, storage::Fault::NotRegularFile, "a socket"},
    {"folder", Kind::Folder, storage::Fault::NotRegularFile, "a folder"},
    {"link to a file in the folder", Kind::LinkInside, storage::Fault::None, ""},
    {"link to a file elsewhere", Kind::LinkOutside, storage::Fault::None, ""},
    {"dangling link", Kind::DanglingLink, storage::Fault::DanglingLink, "nowhere.txt"},
    {"link loop", Kind::LinkLoop, storage::Fault::LinkLoop, ""},
    {"read-only file", Kind::ReadOnly, storage::Fault::ReadOnlyFile, ""},
};

bool isLink(Kind kind)
{
    return kind == Kind::LinkInside || kind == Kind::LinkOutside || kind == Kind::DanglingLink || kind == Kind::LinkLoop;
}

// Puts the hostile entry at `target` inside `work`; a link inside leads to
// work/linked.txt, one outside to elsewhere/linked.txt.
void make(Kind kind, const fs::path& work, const fs::path& elsewhere, const fs::path& target)
{
    switch (kind) {
    case Kind::CharDevice:
        ASSERT_EQ(::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << "mknod needs root";
        break;
    case Kind::Fifo: ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0); break;
    case Kind::Socket: makeSocket(target.string()); break;
    case Kind::Folder:
        fs::create_directory(target);
        writeBytes((target / "inside").string(), "kept\n");
        break;
    case Kind::LinkInside:
        writeBytes((work / "linked.txt").string(), "OLD LINKED\n");
        fs::create_symlink("linked.txt", target);
        break;
    case Kind::LinkOutside:
        writeBytes((elsewhere / "linked.txt").string(), "OLD LINKED\n");
        fs::create_symlink(elsewhere / "linked.txt", target);
        break;
    case Kind::DanglingLink: fs::create_symlink("nowhere.txt", target); break;
    case Kind::LinkLoop:
        fs::create_symlink(target.filename().string() + ".other", target);
        fs::create_symlink(target.filename(), target.string() + ".other");
        break;
    case Kind::ReadOnly:
        writeBytes(target.string(), "READ ONLY\n");
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
        break;
    }
}

// The file a write through the link at the target lands in.
fs::path linkedFile(Kind kind, const fs::path& work, const fs::path& elsewhere)
{
    return (kind == Kind::LinkInside ? work : elsewhere) / "linked.txt";
}

struct Written {
    storage::Result result;
    std::vector<std::string> throughLinks;
};

// One writer of the table: writes to `target` (named `targetName`) in
// `work`; the text it writes there. An export writes the other files of its
// set beside it.
struct Writer {
    std::string name;
    std::string targetName;
    std::function<Written(const fs::path& work, const fs::path& target)> write;
    std::string text;
    bool exportSet = false;
};

std::string savedProjectText()
{
    TempDir scratch;
    Project project;
    makeEditedProject(project);
    EXPECT_EQ(storage::save(project, scratch / "p", false).code(), 0);
    return readBytes(scratch / "p");
}

std::string savedPatternsText()
{
    TempDir scratch;
    Project project;
    makeEditedProject(project);
    EXPECT_EQ(storage::savePart(project, scratch / "p", PartKind::Patterns, false).code(), 0);
    return readBytes(scratch / "p");
}

// The files an export of the edited project in `format` writes into `work`.
std::vector<exporter::OutputFile> exportedFiles(exporter::Format format, const fs::path& work)
{
    Project project;
    makeEditedProject(project);
    const exporter::ExportPlan plan =
        exporter::planExport(exporter::inputFrom(project), exporter::DataSet::All, {format, ""}, work.string());
    EXPECT_EQ(plan.refusal.code, 0) << plan.refusal.reason;
    return plan.files;
}

Written exportAll(const fs::path& work, exporter::Format format = exporter::Format::Asm)
{
    Project project;
    makeEditedProject(project);
    const exporter::WriteResult result =
        exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All, {format, ""}, work.string());
    return {result.fault, result.throughLinks};
}

const std::string renderedBytes = "\x89PNG rendered\n";

std::vector<Writer> chosenTargetWriters()
{
    std::vector<Writer> writers = {
        {"save", "target",
         [](const fs::path&, const fs::path& target) {
             Project project;
             makeEditedProject(project);
             return Written{storage::save(project, target.string(), false), {}};
         },
         savedProjectText()},
        {"partial save", "target",
         [](const fs::path&, const fs::path& target) {
             Project project;
             makeEditedProject(project);
             return Written{storage::savePart(project, target.string(), PartKind::Patterns, false), {}};
         },
         savedPatternsText()},
        {"render", "target",
         [](const fs::path&, const fs::path& target) {
             const exporter::WriteResult result = exporter::writeFiles({{target.string(), renderedBytes}});
             return Written{result.fault, result.throughLinks};
         },
         renderedBytes},
    };
    // Every format's export, with its first file as the hostile entry.
    for (const exporter::FormatInfo& format : exporter::formats) {
        const exporter::OutputFile first = exportedFiles(format.format, ".").front();
        writers.push_back({std::string("export ") + format.name, fs::path(first.path).filename().string(),
                           [format = format.format](const fs::path& work, const fs::path&) {
                               return exportAll(work, format);
                           },
                           first.text, true});
    }
    return writers;
}

}  // namespace

// A target the user chose (a save's file, the export's files, the rendered
// image) is replaced only when it is a regular file or a link to one; every
// other entry is refused, saying what it is, with nothing else changed.
TEST(FileSafety, HostileTargetsOfTheWritesTheUserChose)
{
    for (const Writer& writer : chosenTargetWriters()) {
        for (const Hostile& hostile : hostiles) {
            SCOPED_TRACE(writer.name + " to a " + hostile.name);
            TempDir dir;
            const fs::path work = dir.path() / "work", elsewhere = dir.path() / "elsewhere";
            fs::create_directory(work);
            fs::create_directory(elsewhere);
            writeBytes((work / "other.txt").string(), "OTHER\n");
            const fs::path target = work / writer.targetName;
            make(hostile.kind, work, elsewhere, target);
            const auto workBefore = snapshot(work), elsewhereBefore = snapshot(elsewhere);

            const Written written = writer.write(work, target);
            EXPECT_EQ(written.result.fault, hostile.fault) << storage::message(written.result);
            EXPECT_EQ(written.result.detail, hostile.detail);
            if (hostile.fault != storage::Fault::None) {
                EXPECT_EQ(written.result.path, target.string());
                EXPECT_NE(storage::message(written.result).find(target.string()), std::string::npos);
                EXPECT_EQ(snapshot(work), workBefore);
                EXPECT_EQ(snapshot(elsewhere), elsewhereBefore);
                continue;
            }
            // Written through the link: the link stays, the file it leads to
            // holds the new text, and nothing else changed.
            auto workAfter = workBefore, elsewhereAfter = elsewhereBefore;
            const fs::path linked = linkedFile(hostile.kind, work, elsewhere);
            (hostile.kind == Kind::LinkInside ? workAfter : elsewhereAfter)["linked.txt"] = fileEntry(writer.text);
            if (writer.exportSet) {
                const std::string format = writer.name.substr(std::string("export ").size());
                for (const exporter::OutputFile& file : exportedFiles(*exporter::formatNamed(format), work))
                    if (file.path != target.string())
                        workAfter[fs::path(file.path).filename().string()] = fileEntry(file.text);
            }
            if (writer.name != "save" && writer.name != "partial save") {
                EXPECT_EQ(written.throughLinks, std::vector<std::string>{target.string()});
            }
            EXPECT_EQ(snapshot(work), workAfter);
            EXPECT_EQ(snapshot(elsewhere), elsewhereAfter);
        }
    }
}

// The backup of a load never follows a link: a link (even one that leads
// nowhere or round in a loop) is replaced by the backup itself; anything but
// a regular file is left alone and the load says so, yet takes effect.
TEST(FileSafety, HostileBackupTargets)
{
    for (const bool partial : {false, true}) {
        for (const Hostile& hostile : hostiles) {
            SCOPED_TRACE(std::string(partial ? "partial load" : "load") + " beside a " + hostile.name);
            TempDir dir;
            const fs::path work = dir.path() / "work", elsewhere = dir.path() / "elsewhere";
            fs::create_directory(work);
            fs::create_directory(elsewhere);
            const std::string file = (work / "p").string();
            writeBytes(file, dataBytes(partial ? "edited_project.sprgfx" : "edited_project.vedrak"));
            make(hostile.kind, work, elsewhere, work / "p.bak");
            const auto workBefore = snapshot(work), elsewhereBefore = snapshot(elsewhere);

            Project project;
            makeNewProject(project);
            const storage::Result result =
                partial ? storage::loadPart(project, file, PartKind::Gfx) : storage::load(project, file);
            const int code = result.code();
            EXPECT_EQ(project.spritesGFX.size(), 3u) << "the load took effect";
            EXPECT_EQ(project.fileName, partial ? "" : file);
            auto workAfter = workBefore;
            if (isLink(hostile.kind)) {
                EXPECT_EQ(code, 0) << storage::message(result);
                EXPECT_FALSE(fs::is_symlink(work / "p.bak"));
                workAfter["p.bak"] = fileEntry(dataBytes(partial ? "edited_project.sprgfx" : "edited_project.vedrak"));
                if (hostile.kind == Kind::LinkLoop) {
                    EXPECT_TRUE(fs::is_symlink(work / "p.bak.other"));
                }
            } else {
                EXPECT_EQ(code, 1);
                EXPECT_EQ(result.action, storage::Action::Backup);
                EXPECT_EQ(result.fault, hostile.fault);
                EXPECT_EQ(storage::message(result).rfind(partial ? "The Sprite GFX were loaded but their backup "
                                                                 : "The project was loaded but its backup ",
                                                         0),
                          0u)
                    << storage::message(result);
            }
            EXPECT_EQ(snapshot(work), workAfter);
            EXPECT_EQ(snapshot(elsewhere), elsewhereBefore);
        }
    }
}

TEST(FileSafety, ModeAndOwnerOfAReplacedFileAreKept)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        std::function<void(const fs::path& work)> write;
        std::string file;
    };
    const Case cases[] = {
        {"save",
         [](const fs::path& work) {
             Project project;
             makeEditedProject(project);
             EXPECT_EQ(storage::save(project, (work / "f").string(), false).code(), 0);
         },
         "f"},
        {"partial save",
         [](const fs::path& work) {
             Project project;
             makeEditedProject(project);
             EXPECT_EQ(storage::savePart(project, (work / "f").string(), PartKind::Gfx, false).code(), 0);
         },
         "f"},
        // A backup takes the mode and owner of the file it copies instead
        // (tests/unit/project/test_backup_permissions.cpp).
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const exporter::FormatInfo& format : exporter::formats) {
        const std::string last = fs::path(exportedFiles(format.format, ".").back().path).filename().string();
        all.push_back({format.name,
                       [format = format.format](const fs::path& work) {
                           EXPECT_TRUE(exportAll(work, format).result.ok());
                       },
                       last});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / c.file;
        writeBytes(file.string(), "OLD\n");
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        if (root) {
            ASSERT_EQ(::chown(file.c_str(), 1234, 2345), 0);
        }
        c.write(dir.path());
        struct stat info;
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_NE(readBytes(file.string()), "OLD\n");
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(info.st_uid, 1234u);
            EXPECT_EQ(info.st_gid, 2345u);
        }
    }
}

// A new backup is as private as the file it copies.
TEST(FileSafety, NewBackupTakesThePermissionsOfTheLoadedFile)
{
    TempDir dir;
    writeBytes(dir / "p", dataBytes("new_project.vedrak"));
    ASSERT_EQ(::chmod((dir / "p").c_str(), 0600), 0);
    fs::create_symlink(dir / "p", dir / "p.bak");  // replaced, not followed: no permissions of its own
    Project project;
    ASSERT_EQ(storage::load(project, dir / "p").code(), 0);
    struct stat info;
    ASSERT_EQ(::lstat((dir / "p.bak").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readBytes(dir / "p"), dataBytes("new_project.vedrak"));
}

namespace {

// The id of a process that has ended (a child, already reaped).
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

struct NamedTemporaries {
    bool previous = file_replace::testing::setUnnamedTemporaries(false);
    ~NamedTemporaries() { file_replace::testing::setUnnamedTemporaries(previous); }
};

}  // namespace

// Where temporaries have names, the ones a killed write left are removed by
// the next write of the same file, once their process is gone; a live
// process's, and another file's, are left alone.
TEST(FileSafety, NextWriteRemovesTheTemporariesAKilledWriteLeft)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
        NamedTemporaries mode;
        file_replace::testing::setUnnamedTemporaries(!named);
        TempDir dir;
        const std::string dead = std::to_string(endedProcess());
        const std::vector<std::string> leftovers = {
            ".p.vedrak.korvane-tmp-" + dead + "-abcdefgh",
            "p.vedrak.tmp-a1b2c3d4",            // earlier versions' saves
            ".p.vedrak.tmp-" + dead + "-0",     // earlier versions' export
        };
        const std::vector<std::string> kept = {
            ".p.vedrak.korvane-tmp-1-abcdefgh",  // process 1 is alive
            ".q.vedrak.korvane-tmp-" + dead + "-abcdefgh",
            "p.vedrak.tmp-notmine",
        };
        for (const std::string& name : leftovers)
            writeBytes(dir / name, "half a save");
        for (const std::string& name : kept)
            writeBytes(dir / name, "someone else's");
        Project project;
        makeNewProject(project);
        ASSERT_EQ(storage::save(project, dir / "p.vedrak", false).code(), 0);
        std::string expected;
        std::vector<std::string> names = kept;
        names.push_back("p.vedrak");
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            expected += name + "\n";
        EXPECT_EQ(dir.listing(), expected);
        EXPECT_EQ(readBytes(dir / "p.vedrak"), dataBytes("new_project.vedrak"));
    }
}

namespace {

int failingRename(const char*, const char*)
{
    errno = EIO;
    return -1;
}

int renamesBeforeFailure = 0;
int renameThenFail(const char* from, const char* to)
{
    if (renamesBeforeFailure-- > 0)
        return ::rename(from, to);
    errno = EIO;
    return -1;
}

struct RenameStep {
    file_replace::testing::RenameStep previous;
    explicit RenameStep(file_replace::testing::RenameStep step) : previous(file_replace::testing::setRenameStep(step)) {}
    ~RenameStep() { file_replace::testing::setRenameStep(previous); }
};

}  // namespace

// The rename that ends a replacement fails (the earlier checks let through
// every target it would fail on, so the failure is put in its place): the
// old file is kept, the temporary removed and the save reported failed.
TEST(FileSafety, FailedRenameKeepsTheOldFileAndRemovesTheTemporary)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
        NamedTemporaries mode;
        file_replace::testing::setUnnamedTemporaries(!named);
        TempDir dir;
        writeBytes(dir / "p.vedrak", "OLD\n");
        Project project;
        makeEditedProject(project);
        project.fileName = dir / "p.vedrak";
        storage::Result last;
        {
            const RenameStep failing(failingRename);
            EXPECT_EQ(storage::save(project, "", false).code(), 1);
            last = storage::savePart(project, dir / "p.vedrak", PartKind::Gfx, false);
            EXPECT_EQ(last.code(), 1);
        }
        EXPECT_TRUE(project.unsaved);
        EXPECT_EQ(last.error, EIO);
        EXPECT_EQ(storage::message(last),
                  "Can't save file: " + (dir / "p.vedrak") + "\nInput/output error.");
        EXPECT_EQ(readBytes(dir / "p.vedrak"), "OLD\n");
        EXPECT_EQ(dir.listing(), "p.vedrak\n");
    }
}

// A rename of the export set fails: before any file was replaced the old set
// stays whole; after one was, the set is marked and the next export completes it.
TEST(FileSafety, FailedRenameInTheExportSet)
{
    Project project;
    makeEditedProject(project);
    const auto input = exporter::inputFrom(project);
    for (const int done : {0, 1, 2}) {
        SCOPED_TRACE(std::to_string(done) + " renames before the failure");
        TempDir dir;
        const auto files = exportedFiles(exporter::Format::Asm, dir.path());
        std::set<std::string> names;
        for (const auto& file : files) {
            writeBytes(file.path, "OLD\n");
            names.insert(fs::path(file.path).filename().string());
        }
        std::string listing;
        for (const std::string& name : names)
            listing += name + "\n";
        renamesBeforeFailure = done + 1;  // the list of moves is renamed into the stage first
        exporter::WriteResult result;
        {
            const RenameStep failing(renameThenFail);
            result = exporter::exportData(input, exporter::DataSet::All, dir.path().string());
        }
        EXPECT_EQ(result.code, 1);
        if (done == 0) {
            EXPECT_EQ(result.reason, std::strerror(EIO));
            EXPECT_EQ(dir.listing(), listing);
            for (const auto& file : files)
                EXPECT_EQ(readBytes(file.path), "OLD\n");
            continue;
        }
        EXPECT_EQ(result.fault.fault, storage::Fault::Interrupted);
        EXPECT_NE(exporter::errorMessage(result).find("the next export into this folder completes the set"),
                  std::string::npos);
        EXPECT_TRUE(fs::is_directory(dir / file_set::stageName)) << "the set is marked";
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(readBytes(files[i].path), i < size_t(done) ? files[i].text : "OLD\n");

        // The next export, of one file only, completes the set first.
        const auto next = exporter::exportData(input, exporter::DataSet::Palettes, dir.path().string());
        EXPECT_EQ(next.code, 0);
        EXPECT_TRUE(next.finishedEarlierSet);
        for (const auto& file : files)
            EXPECT_EQ(readBytes(file.path), file.text);
        EXPECT_EQ(dir.listing(), listing);
    }
}

// A stage without its complete list of moves comes from an export killed
// before any file was replaced: the next export discards it.
TEST(FileSafety, StageWithoutItsListIsDiscarded)
{
    TempDir dir;
    writeBytes(dir / "palettes.asm", "OLD\n");
    fs::create_directory(dir / file_set::stageName);
    writeBytes(dir / (std::string(file_set::stageName) + "/.palettes.asm.korvane-tmp-1-abcdefgh"), "HALF");
    writeBytes(dir / (std::string(file_set::stageName) + "/manifest"), "korvane export set 1\n/a");  // cut short
    EXPECT_TRUE(file_set::finishUnfinished(dir.path().string(), {"palettes.asm"}));
    EXPECT_EQ(dir.listing(), "palettes.asm\n");
    EXPECT_EQ(readBytes(dir / "palettes.asm"), "OLD\n");
    EXPECT_FALSE(file_set::finishUnfinished(dir.path().string(), {"palettes.asm"}));
}

// In a set whose files go through links, those are renamed first, before
// any file of the folder: a set stopped after them is completed by the
// folder's own files alone, and the stage's list holds only those.
TEST(FileSafety, UnfinishedSetIsCompletedThroughLinks)
{
    Project project;
    makeEditedProject(project);
    const auto input = exporter::inputFrom(project);
    TempDir dir;
    fs::create_directory(dir.path() / "out");
    fs::create_directory(dir.path() / "game");
    writeBytes(dir / "game/gfx.asm", "OLD\n");
    fs::create_symlink("../game/gfx.asm", dir.path() / "out" / exporter::gfxFileName);
    renamesBeforeFailure = 2;  // the list of moves and the file through the link
    exporter::WriteResult result;
    {
        const RenameStep failing(renameThenFail);
        result = exporter::exportData(input, exporter::DataSet::All, (dir.path() / "out").string());
    }
    ASSERT_EQ(result.fault.fault, storage::Fault::Interrupted);
    EXPECT_NE(readBytes(dir / "game/gfx.asm"), "OLD\n");
    const std::string list = readBytes(dir / ("out/" + std::string(file_set::stageName) + "/manifest"));
    EXPECT_EQ(list.find("/game/"), std::string::npos) << "the list moves only the folder's own files";
    EXPECT_TRUE(file_set::finishUnfinished(
        (dir.path() / "out").string(),
        exporter::planExport({}, exporter::DataSet::All, {}, (dir.path() / "out").string()).ownNames));
    // sprite_gfx.asm is read through its link: game/gfx.asm holds the new text.
    for (const auto& file : exportedFiles(exporter::Format::Asm, dir.path() / "out"))
        EXPECT_EQ(readBytes(file.path), file.text) << file.path;
    EXPECT_NE(readBytes(dir / "game/gfx.asm"), "OLD\n");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out" / exporter::gfxFileName));
    EXPECT_EQ(snapshot(dir.path() / "game").size(), 1u) << "no temporary beside the linked file";
}

// A stage with its list of moves may come in an unpacked archive: a list
// with a move an export does not make is not carried out at all, and never
// moves a file elsewhere (tests/unit/project/test_export_stage.cpp has more).
TEST(FileSafety, UnfinishedSetFromAnArchiveMovesNothingElsewhere)
{
    TempDir dir;
    const fs::path out = dir.path() / "out", stage = out / file_set::stageName, elsewhere = dir.path() / "elsewhere";
    fs::create_directories(stage);
    fs::create_directory(elsewhere);
    writeBytes((elsewhere / "victim.txt").string(), "VICTIM\n");
    writeBytes((out / "palettes.asm").string(), "OLD\n");
    const std::string base = fs::canonical(dir.path()).string();
    const std::string intoStage = base + "/out/" + file_set::stageName + "/.victim.txt.korvane-tmp-1-abcdefgh";
    const std::string beside = base + "/elsewhere/.victim.txt.korvane-tmp-1-abcdefgh";
    const std::string ownFile = base + "/out/" + file_set::stageName + "/.palettes.asm.korvane-tmp-1-abcdefgh";
    for (const std::string& staged : {intoStage, beside, ownFile})
        writeBytes(staged, "PLANTED\n");
    std::string list = "korvane export set 1\n";
    for (const auto& [staged, target] : {std::pair{intoStage, base + "/elsewhere/victim.txt"},
                                         std::pair{beside, base + "/elsewhere/victim.txt"},
                                         std::pair{ownFile, base + "/out/palettes.asm"}}) {
        list += staged;
        list.push_back('\0');
        list += target;
        list.push_back('\0');
    }
    writeBytes((stage / "manifest").string(), list);

    std::string discarded;
    EXPECT_TRUE(file_set::finishUnfinished(out.string(), {"palettes.asm"}, &discarded));
    EXPECT_NE(discarded.find("victim.txt"), std::string::npos) << discarded;
    EXPECT_EQ(readBytes((elsewhere / "victim.txt").string()), "VICTIM\n");
    EXPECT_EQ(readBytes((out / "palettes.asm").string()), "OLD\n");
    EXPECT_FALSE(fs::exists(stage));
}

// A stage name taken by something an export never leaves there stops the
// export with a message saying what to remove; nothing is written.
TEST(FileSafety, StageNameTakenByAnotherEntry)
{
    TempDir dir;
    writeBytes(dir / file_set::stageName, "not a folder\n");
    Project project;
    makeEditedProject(project);
    const auto result = exporter::exportData(exporter::inputFrom(project), exporter::DataSet::All, dir.path().string());
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(exporter::errorMessage(result), "Can't write file: " + (dir / "palettes.asm") + "\nIts folder holds a "
                                                    + file_set::stageName
                                                    + " that is not an unfinished export; remove it to export here.\nErrorNum: 1");
    EXPECT_EQ(dir.listing(), std::string(file_set::stageName) + "\n");
}
