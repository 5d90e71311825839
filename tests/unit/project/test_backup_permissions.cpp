// A backup is never more open than its project: the backup a load (of a
// project or a part) writes gets the project's owner and group and at most
// its permission bits, whatever backup was there before (another user's, a
// wider one, a narrower one, a link). Run as root, the table also gives the
// project and the old backup other users, as the other storage tests do.
#include <sys/stat.h>
#include <unistd.h>

#include "project/project.h"
#include "project/project_storage.h"
#include "unit/project/test_project_file_support.h"

using namespace storage_test;

namespace {

struct Owner {
    const char* name;
    uid_t uid;  // (uid_t)-1: the process's own
    gid_t gid;
};

struct OldBackup {
    const char* name;
    bool exists;
    bool link;
    mode_t mode;
    Owner owner;
};

struct Umask {
    mode_t previous = ::umask(022);
    ~Umask() { ::umask(previous); }
};

void giveOwner(const std::string& path, const Owner& owner)
{
    if (owner.uid != uid_t(-1)) {
        ASSERT_EQ(::lchown(path.c_str(), owner.uid, owner.gid), 0) << path;
    }
}

}  // namespace

TEST(BackupPermissions, ABackupIsNeverMoreOpenThanItsProject)
{
    const Umask umask;
    const bool root = ::geteuid() == 0;
    const Owner self{"the process", uid_t(-1), gid_t(-1)};
    const Owner user{"user 1234", 1234, 2345};
    const Owner other{"user 4321", 4321, 5432};
    std::vector<Owner> projectOwners = {self};
    if (root)
        projectOwners.push_back(user);
    std::vector<OldBackup> backups = {
        {"no backup", false, false, 0, self},
        {"a wider backup", true, false, 0666, self},
        {"a narrower backup", true, false, 0600, self},
        {"a link", true, true, 0, self},
    };
    if (root) {
        backups.push_back({"another user's backup", true, false, 0644, other});
        backups.push_back({"another user's private backup", true, false, 0600, other});
        backups.push_back({"the project owner's wider backup", true, false, 0666, user});
    }
    struct Load {
        const char* name;
        const char* file;
        bool part;
    };
    const Load loads[] = {{"project", "edited_project.vedrak", false}, {"Sprite GFX part", "edited_project.sprgfx", true}};
    for (const Load& load : loads) {
        for (const mode_t projectMode : {0600, 0640, 0644, 0604, 0664}) {
            for (const Owner& projectOwner : projectOwners) {
                for (const OldBackup& old : backups) {
                    SCOPED_TRACE(std::string(load.name) + ", mode " + std::to_string(projectMode) + " of "
                                 + projectOwner.name + ", " + old.name);
                    TempDir dir;
                    const std::string project = dir / "p", backup = dir / "p.bak";
                    writeBytes(project, dataBytes(load.file));
                    ASSERT_EQ(::chmod(project.c_str(), projectMode), 0);
                    giveOwner(project, projectOwner);
                    if (old.link) {
                        writeBytes(dir / "elsewhere", "ELSEWHERE\n");
                        ASSERT_EQ(::chmod((dir / "elsewhere").c_str(), 0666), 0);
                        ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), backup.c_str()), 0);
                    } else if (old.exists) {
                        writeBytes(backup, "OLD BACKUP\n");
                        ASSERT_EQ(::chmod(backup.c_str(), old.mode), 0);
                        giveOwner(backup, old.owner);
                    }
                    struct stat before;
                    ASSERT_EQ(::stat(project.c_str(), &before), 0);

                    Project loaded;
                    const storage::Result result = load.part ? storage::loadPart(loaded, project, PartKind::Gfx)
                                                             : storage::load(loaded, project);
                    ASSERT_TRUE(result.ok()) << storage::message(result);

                    struct stat info;
                    ASSERT_EQ(::lstat(backup.c_str(), &info), 0);
                    EXPECT_TRUE(S_ISREG(info.st_mode));
                    EXPECT_EQ(info.st_mode & 07777, projectMode & 0755) << "the project's bits less the umask";
                    EXPECT_EQ(info.st_mode & ~before.st_mode & 0777, 0u) << "no bit the project has not";
                    EXPECT_EQ(info.st_uid, before.st_uid);
                    EXPECT_EQ(info.st_gid, before.st_gid);
                    EXPECT_EQ(readBytes(backup), dataBytes(load.file));
                    if (old.link) {
                        EXPECT_EQ(readBytes(dir / "elsewhere"), "ELSEWHERE\n");
                    }
                    EXPECT_EQ(readBytes(project), dataBytes(load.file));
                }
            }
        }
    }
}

// A backup that a save writes (the editor's backup before it overwrites a
// file it did not load) is as private as the project too.
TEST(BackupPermissions, TheSavesBackupIsNoMoreOpenThanTheProject)
{
    const Umask umask;
    TempDir dir;
    writeBytes(dir / "p", dataBytes("edited_project.vedrak"));
    ASSERT_EQ(::chmod((dir / "p").c_str(), 0600), 0);
    Project project;
    ASSERT_TRUE(storage::load(project, dir / "p").ok());
    writeBytes(dir / "copy", "OLD\n");
    ASSERT_EQ(::chmod((dir / "copy").c_str(), 0666), 0);
    ASSERT_TRUE(storage::save(project, dir / "copy", true).ok());
    struct stat info;
    ASSERT_EQ(::stat((dir / "copy").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
