// wurlo.ini as a Linux machine presents it: odd files in its place, a full
// disk, a file-size limit, a folder that forbids new files or whose name is
// no UTF-8, mounts, links, other users, and copies of the game in processes
// of their own.

#include "printers.h"
#include "settings_fixture.h"
#include "ui/platform/files/settingsfile_p.h"
#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <iostream>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wurlo;
using namespace wurlo::test;

namespace {

// Folder names as the file system holds them: bytes that need not be UTF-8.
std::string readRaw(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The marker keeps a failed open apart from an empty file, which gives an empty string, so a
    // mismatch shows which of the two happened.
    if (fd < 0)
        return "<missing>";
    std::string bytes;
    char buf[4096];
    ssize_t n = 0;
    // read() may hand over fewer bytes than asked for, so the loop goes on until it returns 0 at
    // the end of the file. An error, -1, ends it too and leaves what came before.
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        bytes.append(buf, size_t(n));
    ::close(fd);
    return bytes;
}

// The content goes out in a single write(), and a short count is taken as failure, so true means
// the whole content was accepted.
bool writeRaw(const std::string &path, const QByteArray &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close() comes first in the expression so that the descriptor is given back even after a
    // failed write. After a failed open it gets -1 and fails, and the result is false.
    return ::close(fd) == 0 && written;
}

// The names are sorted because readdir() promises no order and callers compare whole lists. A
// folder that cannot be opened gives the same empty list as an empty one.
std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(d))
            if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The working folder for as long as it lives, as the command line sets it.
class WorkingFolder {
public:
    // The old folder is kept as a descriptor, so the way back does not depend on the bytes in its
    // name. Inside the new folder a test can pass the plain name wurlo.ini, since a path that is
    // no UTF-8 would not survive the trip through QString.
    explicit WorkingFolder(const std::string &folder)
        : back_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // If either step fails the process stays where it was, so callers check entered() before
        // they use relative names.
        entered_ = back_ >= 0 && ::chdir(folder.c_str()) == 0;
    }
    ~WorkingFolder()
    {
        if (entered_) {
            // An EXPECT reports a failed return without leaving the destructor, so back_ is closed
            // all the same.
            EXPECT_EQ(::fchdir(back_), 0);
        }
        ::close(back_);
    }
    bool entered() const { return entered_; }

private:
    int back_;
    bool entered_ = false;
};

}  // namespace

// Anything that does not lead to a regular file must be refused without blocking, and the settings
// passed in must then keep the values they had.
TEST(SettingsFile, OnlyARegularFileIsRead)
{
    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("regular"));
    writeFile(regular, "3\r\n250\r\n950\r\n10\r\n20\r\n");
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Nothing writes to this FIFO, so an ordinary blocking open for reading would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const auto link = [&](const QString &name, const QString &target) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };
    const struct {
        const char *name;
        QString path;
        bool read;
    } cases[] = {
        {"regular file", regular, true},
        {"link to a regular file", link(QStringLiteral("l1"), regular), true},
        {"FIFO", fifo, false},
        {"link to a FIFO", link(QStringLiteral("l2"), fifo), false},
        {"folder", dir.filePath(QStringLiteral("folder")), false},
        {"link to a device", link(QStringLiteral("l3"), QStringLiteral("/dev/zero")), false},
        {"dangling link", link(QStringLiteral("l4"), dir.filePath(QStringLiteral("gone"))), false},
    };
    for (const auto &c : cases) {
        Settings s = kInForce;
        // The load runs in a thread of its own, so that one that blocks is reported after three
        // seconds instead of hanging the whole run.
        auto result = std::async(std::launch::async, [&] { return loadSettings(c.path, s); });
        // The result still has to be collected after a time-out, so the writer's open below must
        // wake the thread first. O_NONBLOCK keeps that open from blocking in turn when no reader
        // is there.
        if (result.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            ADD_FAILURE() << c.name << ": reading blocks";
            // A writer releases the blocked open.
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        }
        // get() also waits for the thread to finish with s, which it holds by reference, so s may
        // be compared only after this.
        EXPECT_EQ(result.get(), c.read) << c.name;
        const Settings expected = c.read ? Settings{3, 250, 950, 10, 20} : kInForce;
        EXPECT_EQ(s, expected) << c.name;
    }
}

namespace {

struct User {
    uid_t uid;
    gid_t gid;
};

// An account with uid 0 counts as missing, because root passes the permission checks these tests
// depend on. The ids are copied out since getpwnam() may reuse its storage on the next call.
std::optional<User> user(const char *name)
{
    const passwd *pw = ::getpwnam(name);
    if (!pw || pw->pw_uid == 0)
        return std::nullopt;
    return User{pw->pw_uid, pw->pw_gid};
}

// Runs `body` in a child process as `as`; its result is the child's.
bool runAs(User as, const std::function<bool()> &body)
{
    // The child reports by its exit status alone: a gtest check failing inside `body` would not
    // count in the parent, so `body` returns a bool. _exit() skips destructors, which would
    // otherwise remove temporary folders the parent still uses.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The groups go first, because without root's uid the process may no longer change them.
        // Real, effective and saved ids are all set, so that the child cannot take root back.
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(as.gid, as.gid, as.gid) == 0
                             && ::setresuid(as.uid, as.uid, as.uid) == 0 && ::geteuid() == as.uid;
        ::_exit(dropped && body() ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a child ended by a signal and a non-zero status all come out as false.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `body` as the player: in a child process as `as`, or here as root.
bool runAs(std::optional<User> as, const std::function<bool()> &body)
{
    // `*as` is a plain User, so this picks the overload above and does not call itself. Without a
    // user, `body` runs in this very process, and what it changes there stays changed.
    return as ? runAs(*as, body) : body();
}

}  // namespace

// A small tmpfs of our own, in a mount namespace of our own so that nothing
// outlives the test, filled to the last block.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // unshare() moves the test process itself into the new namespace. Mounts may still be
        // shared with the old one, so they are made private first; otherwise the tmpfs could
        // appear there as well.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "may not mount a file system here (needs root): " << strerror(errno);
        ASSERT_TRUE(dir.isValid());
        if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "may not mount a tmpfs here: " << strerror(errno);
        // TearDown() also runs after SetUp() has skipped, so this flag tells it whether there is
        // anything to unmount.
        mounted = true;
        path = dir.filePath(QStringLiteral("wurlo.ini"));
    }
    void TearDown() override
    {
        // This comes before dir's destructor, which can then remove the bare mount point.
        // MNT_DETACH takes the mount out of the tree even if something in it is still open.
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    // Writes blocks of 1 KiB until one falls short. Without Unbuffered, QFile would collect data
    // in memory and the loop could go on after the disk was full.
    void fill()
    {
        QFile f(dir.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (f.write(block) == block.size()) {
        }
        // Some other write error would end the loop too, with room left on the disk, and the tests
        // would then prove nothing.
        ASSERT_EQ(f.error(), QFileDevice::ResourceError) << "the disk is full";
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    bool mounted = false;
    QString path;
};

// The old file goes in before the filler, so no room is left to write new content beside it. The
// list of files also shows that the failed save leaves no partial file of its own.
TEST_F(FullDisk, OldFileStaysWhole)
{
    writeFile(path, kOld);
    fill();
    EXPECT_FALSE(saveSettings(path, {1, 125, 999, 0, 0}));
    EXPECT_EQ(readFile(path), kOld.toStdString());
    EXPECT_EQ(files(), (QStringList{QStringLiteral("filler"), QStringLiteral("wurlo.ini")}));
}

// With no old file to protect, a save that creates wurlo.ini before it knows its bytes fit would
// leave an empty one, so the filler must stay alone.
TEST_F(FullDisk, NoEmptyFileAppears)
{
    fill();
    EXPECT_FALSE(saveSettings(path, {1, 125, 999, 0, 0}));
    EXPECT_EQ(files(), QStringList{QStringLiteral("filler")});
}


namespace {

// A folder named by raw bytes inside `top`, removed with the files in it
// (QTemporaryDir cannot remove a name that is no UTF-8).
class Folder {
public:
    // `top` has to be declared before the Folder. It is then destroyed after it, and finds no name
    // left that it cannot remove.
    Folder(const QTemporaryDir &top, const char *name, mode_t mode = 0755, uid_t owner = 0)
        : path(QFile::encodeName(top.path()).toStdString() + '/' + name)
    {
        // QTemporaryDir makes its folder accessible to its owner alone; 0755 lets other users pass
        // through to the folder inside.
        made_ = ::chmod(QFile::encodeName(top.path()).constData(), 0755) == 0 && ::mkdir(path.c_str(), 0755) == 0;
        // mkdir() is subject to the umask, so chmod() sets the exact mode afterwards: under a
        // umask of 022, 01777 would otherwise end as 01755.
        made_ = made_ && ::chown(path.c_str(), owner, 0) == 0 && ::chmod(path.c_str(), mode) == 0;
    }
    ~Folder()
    {
        // unlink() removes a link itself and leaves its target alone. It does not remove folders,
        // and rmdir() needs an empty one, so tests put only files and links in here.
        for (const std::string &name : filesIn(path))
            ::unlink((path + '/' + name).c_str());
        ::rmdir(path.c_str());
    }
    // The destructor of a copy would delete the folder while the original still uses it.
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    bool made() const { return made_; }
    std::string ini() const { return path + "/wurlo.ini"; }
    // The player's settings file in it, as `owner` with `mode`.
    bool place(const QByteArray &bytes, uid_t owner, mode_t mode) const
    {
        // Owner and mode are set after the bytes are written, so a case can ask for a file its
        // owner may not write, such as 0444. The group becomes 0 whoever the owner is.
        return writeRaw(ini(), bytes) && ::chown(ini().c_str(), owner, 0) == 0 && ::chmod(ini().c_str(), mode) == 0;
    }

    const std::string path;

private:
    bool made_ = false;
};

// Tells a replaced file from one written in place. A new file exists beside the old one until it
// takes over the name, so the two cannot share an inode number, while writing in place keeps the
// number. A failed stat() gives 0.
ino_t inodeOf(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// Saves as an ordinary user where a new file can take the old one's place and where it cannot.
// Both ways must end with the same content and with nothing else in the folder.
TEST(SettingsFile, SavedWhereTheFolderForbidsNewFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand folders and files to other users";
    const auto player = user("nobody");
    const auto other = user("daemon");
    if (!player || !other)
        GTEST_SKIP() << "needs the users nobody and daemon";
    const struct {
        const char *name;
        const char *folderName;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        mode_t fileMode;
        // The sticky folder is the case between: the player can create a file there but may not
        // rename it over another user's, so the save has to write in place although new files are
        // allowed.
        bool replaced;  // atomically, by a new file
    } cases[] = {
        {"root's folder, player's file", "shared", 0755, 0, player->uid, 0644, false},
        {"root's folder named with bytes that are no UTF-8", "geteilt-\xff\xfe", 0755, 0, player->uid, 0644, false},
        {"shared sticky folder, file of another open to all", "shared", 01777, 0, other->uid, 0666, false},
        {"player's own folder", "shared", 0755, player->uid, player->uid, 0644, true},
        {"player's own folder named with bytes that are no UTF-8", "eigen-\xc3\x28", 0755, player->uid, player->uid,
         0644, true},
    };
    const Settings saved{4, 100, 300, 50, 60};
    for (const auto &c : cases) {
        QTemporaryDir top;
        const Folder folder(top, c.folderName, c.folderMode, c.folderOwner);
        ASSERT_TRUE(folder.made() && folder.place(kOld, c.fileOwner, c.fileMode)) << c.name;
        const ino_t before = inodeOf(folder.ini());

        // The player cannot create a file of their own beside it.
        const bool canCreate = runAs(*player, [&] {
            // The probe is removed again at once, because the folder must hold wurlo.ini alone at
            // the end.
            const std::string probe = folder.path + "/probe";
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            return fd >= 0 && ::unlink(probe.c_str()) == 0;
        });
        // Checks the table against the file system before the save is judged: creating works in
        // the 01777 folder and in the player's own, and fails in root's 0755 folders.
        EXPECT_EQ(canCreate, c.folderMode == 01777 || c.folderOwner == player->uid) << c.name;

        EXPECT_TRUE(runAs(*player, [&] {
            // chdir() happens in the child, so the test's own working folder stays put. The
            // relative name keeps the folder's raw bytes out of QString.
            return ::chdir(folder.path.c_str()) == 0 && saveSettings(QStringLiteral("wurlo.ini"), saved);
        })) << c.name;
        EXPECT_EQ(readRaw(folder.ini()), formatSettings(saved).toStdString()) << c.name;
        EXPECT_EQ(inodeOf(folder.ini()) != before, c.replaced) << c.name;
        EXPECT_EQ(filesIn(folder.path), std::vector<std::string>{"wurlo.ini"}) << c.name;
    }
}

TEST(SettingsFile, AFolderNamedWithBytesThatAreNoUtf8WorksLikeAnyOther)
{
    QTemporaryDir top;
    const Folder folder(top, "Spiele-\xff\xfe");
    ASSERT_TRUE(folder.made());
    const QString ini = QStringLiteral("wurlo.ini");
    const Settings first{4, 100, 300, 50, 60};
    const Settings second{2, 80, 200, 5, 6};
    {
        // The folder is entered only for this block; the checks after it use the raw path and see
        // the files from outside.
        WorkingFolder here(folder.path);
        ASSERT_TRUE(here.entered());
        EXPECT_TRUE(saveSettings(ini, first)) << "a new file";
        EXPECT_TRUE(saveSettings(ini, second)) << "replacing it";
        Settings s = kInForce;
        EXPECT_TRUE(loadSettings(ini, s));
        // The second save brings 200, less than the 300 already in the file. The best score
        // therefore stays 300, while the other four values are those of the second save.
        EXPECT_EQ(s, (Settings{2, 80, 300, 5, 6}));
    }
    EXPECT_EQ(readRaw(folder.ini()), formatSettings({2, 80, 300, 5, 6}).toStdString());
    EXPECT_EQ(filesIn(folder.path), std::vector<std::string>{"wurlo.ini"});
}

TEST(SettingsFile, AnInPlaceWriteCutShortLeavesTheOldFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a folder and a file to another user";
    const auto player = user("nobody");
    if (!player)
        GTEST_SKIP() << "needs the user nobody";
    // A file-size limit cuts the write at that many bytes from the start of
    // the file, wherever the file ends now.
    const QByteArray shortOld("1\r\n125\r\n0\r\n0\r\n0\r\n");  // 17 bytes
    const Settings shorter{1, 125, 999, 0, 0};                  // 19 bytes
    const Settings longer{4, 100, 123456, -1000, -2000};        // 30 bytes
    const struct {
        const char *name;
        QByteArray old;
        Settings saved;
        // What fits of the new content: 5 bytes hold "1\r\n" and the "12" of 125. 20 bytes end
        // `longer` after the "-100" of -1000, three bytes past the 17 of `shortOld`. 28 bytes hold
        // all its digits and lack only the last line end.
        rlim_t limit;
        // In the last case the 19 new bytes fit into 20. The new content is shorter than the old,
        // so what is left of the old file behind it must be cut off.
        bool written;
    } cases[] = {
        {"not a byte may be written", kOld, shorter, 0, false},
        {"cut in the second line", kOld, shorter, 5, false},
        {"cut beyond the old file's end", shortOld, longer, 20, false},
        {"cut in the last line", kOld, longer, 28, false},
        {"the old file is larger than the limit, the new one fits", kOld, shorter, 20, true},
    };
    for (const auto &c : cases) {
        QTemporaryDir top;
        // The folder belongs to root with mode 0755, so the player cannot put a new file beside
        // the old one and the save has to go in place.
        const Folder folder(top, "shared");
        ASSERT_TRUE(folder.made() && folder.place(c.old, player->uid, 0644)) << c.name;
        const bool wrote = runAs(*player, [&] {
            // The hard limit is lowered too, and an ordinary user cannot raise it again, so this
            // belongs in a child that ends afterwards.
            const rlimit limit{c.limit, c.limit};
            // Writing past the limit raises SIGXFSZ, which ends a process by default. With the
            // signal ignored, write() fails with EFBIG instead and saveSettings() gets the chance
            // to deal with it.
            return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0
                   && ::chdir(folder.path.c_str()) == 0 && saveSettings(QStringLiteral("wurlo.ini"), c.saved);
        });
        EXPECT_EQ(wrote, c.written) << c.name;
        // A limit of 0 still allows a file to be truncated but lets no byte be written back, so
        // the old content survives there only if the file is not emptied first.
        EXPECT_EQ(readRaw(folder.ini()), (c.written ? formatSettings(c.saved) : c.old).toStdString()) << c.name;
        EXPECT_EQ(filesIn(folder.path), std::vector<std::string>{"wurlo.ini"}) << c.name;
    }
}

TEST_F(FullDisk, InPlaceTheOldFileStaysOrTheNewOneIsWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a file to another user";
    const auto player = user("nobody");
    if (!player)
        GTEST_SKIP() << "needs the user nobody";
    // The tmpfs is root's folder now: the player may only write in place.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    writeFile(path, kOld);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), player->uid, 0), 0);
    fill();
    for (const Settings &saved : {Settings{1, 125, 999, 0, 0}, Settings{4, 100, 123456, -1000, -2000}}) {
        const QByteArray before = QByteArray::fromStdString(readFile(path));
        const bool wrote = runAs(*player, [&] { return saveSettings(path, saved); });
        EXPECT_EQ(readFile(path), (wrote ? formatSettings(saved) : before).toStdString()) << saved.rekord;
        EXPECT_EQ(files(), (QStringList{QStringLiteral("filler"), QStringLiteral("wurlo.ini")}));
    }
}

TEST(SettingsFile, CopiesClosingTogetherKeepTheHighestBestScore)
{
    // Each round, every copy waits for the same signal and then saves its
    // own settings; half the rounds start from a file, half from none.
    constexpr int kCopies = 4;
    constexpr int kRounds = 25;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wurlo.ini"));
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(path);
        if (round % 2)
            writeFile(path, kOld);
        std::vector<Settings> copies;
        // The highest score moves from copy to copy, so it is not tied to one place in the
        // starting order. In round 0 the copies have 100, 110, 120 and 130; in round 1 they have
        // 110, 120, 130 and 100.
        for (int c = 0; c < kCopies; ++c)
            copies.push_back({c, uint32_t(100 + c), 100 + 10 * ((c + round) % kCopies), c, c});
        // No byte is ever sent through this pipe. read() returns 0 once its last write end is
        // closed, and that wakes the waiting children together. Each child therefore closes the
        // write end it inherited, or the signal would never come.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> pids;
        for (const Settings &mine : copies) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                char byte;
                ::_exit(::read(go[0], &byte, 1) == 0 && saveSettings(path, mine) ? 0 : 1);
            }
            pids.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);  // and they are off
        for (const pid_t pid : pids) {
            int status = 0;
            EXPECT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round;
        }
        // Whole, one copy's own values, and the highest best score of all.
        const std::string now = readFile(path);
        // 130 with four copies, which is above the 50 that kOld starts with.
        const int32_t best = 100 + 10 * (kCopies - 1);
        // Which copy saves last is left open, so the file may carry the values of any one of them,
        // but not a mixture. `mine` is taken by value, so setting its score leaves `copies`
        // unchanged.
        EXPECT_TRUE(std::any_of(copies.begin(), copies.end(), [&](Settings mine) {
            mine.rekord = best;
            return now == formatSettings(mine).toStdString();
        })) << "round " << round << ": " << QByteArray::fromStdString(now).toPercentEncoding(" ").toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("wurlo.ini")});
    }
}

TEST(SettingsFile, ACopyStuckWithTheFolderLockedHoldsUpNoOther)
{
    // Copies take turns by locking the folder. One that hangs holding the
    // lock (on a stalled network file system, say) delays the others a
    // little, and they still read and write.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wurlo.ini"));
    writeFile(path, kOld);
    // flock() locks belong to the open file description, not to the process. This one therefore
    // stands in the way of any other open of the folder, even from a thread of the same test.
    const int stuck = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(stuck, LOCK_EX), 0);
    const Settings mine{4, 100, 300, 50, 60};
    Settings read = kInForce;
    auto work = std::async(std::launch::async, [&] { return loadSettings(path, read) && saveSettings(path, mine); });
    // Half a minute is far more than a bounded wait should need. Closing `stuck` afterwards frees
    // the lock, so work that would wait for ever can still end, and the test fails instead of
    // hanging in get().
    const bool finished = work.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    ::close(stuck);
    EXPECT_TRUE(finished) << "waits for the lock for ever";
    EXPECT_TRUE(work.get());
    // These are the values of kOld, so the load did read the file while the lock was held and did
    // not leave kInForce standing.
    EXPECT_EQ(read, (Settings{2, 200, 50, 100, 120}));
    EXPECT_EQ(readFile(path), formatSettings(mine).toStdString());
}

namespace {

using settingsfile::Step;

// Runs `body` in a child process with a mount namespace of its own, so that
// what it mounts goes with it. Nothing when this process may not have one.
std::optional<bool> inMountNamespace(const std::function<bool()> &body)
{
    // The child alone enters the new namespace. Unlike in FullDisk, the test process keeps its old
    // view and can look at the same files afterwards without the mounts.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(77);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    // A child that could not be started or was ended by a signal counts as a failure, so a crash
    // in `body` is not mistaken for a missing permission.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return false;
    // 77 is kept for "not permitted here". `body` may end the child with it as well, when a mount
    // of its own is refused.
    if (WEXITSTATUS(status) == 77)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(SettingsFile, ACopyHeldUpInItsSaveLowersNoBestScoreSavedMeanwhile)
{
    // A slow disk holds this copy in its save (in fsync) past the two
    // seconds another copy waits for the lock: the other saves a higher best
    // score meanwhile, which this one must not write over.
    const auto player = user("nobody");
    const struct {
        const char *name;
        Step heldAt;
        bool inPlace;  // the folder takes no new file
    } cases[] = {
        {"with its new file written", Step::TemporaryWritten, false},
        {"with its new file named", Step::TemporaryReady, false},
        {"about to write in place", Step::BeforeInPlace, true},
    };
    const Settings mine{4, 100, 10, 50, 60};
    const Settings other{2, 80, 500, 5, 6};
    for (const auto &c : cases) {
        if (c.inPlace && (::geteuid() != 0 || !player)) {
            std::cout << c.name << ": skipped, needs root and the user nobody\n";
            continue;
        }
        const std::optional<User> as = c.inPlace ? player : std::nullopt;
        QTemporaryDir top;
        const Folder folder(top, "shared", 0755, c.inPlace ? 0 : ::geteuid());
        ASSERT_TRUE(folder.made() && folder.place(kOld, as ? as->uid : ::geteuid(), 0644)) << c.name;
        const QString ini = QFile::decodeName(QByteArray::fromStdString(folder.ini()));
        const bool saved = runAs(as, [&] {
            std::atomic<bool> held{false};
            bool otherSaved = false;
            settingsfile::testPause = [&](Step step) {
                if (step == c.heldAt && !held.exchange(true))
                    otherSaved = std::async(std::launch::async, [&] { return saveSettings(ini, other); }).get();
            };
            const bool mineSaved = saveSettings(ini, mine);
            settingsfile::testPause = nullptr;
            return held && otherSaved && mineSaved;
        });
        EXPECT_TRUE(saved) << c.name;
        Settings expected = mine;
        expected.rekord = other.rekord;
        EXPECT_EQ(readRaw(folder.ini()), formatSettings(expected).toStdString()) << c.name;
        EXPECT_EQ(filesIn(folder.path), std::vector<std::string>{"wurlo.ini"}) << c.name;
    }
}

TEST(SettingsFile, ABoundFileIsWrittenInPlace)
{
    // A container or a sandbox binds the player's file over the name: it
    // cannot be replaced (EBUSY), only written.
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.ini"));
    const QString path = dir.filePath(QStringLiteral("wurlo.ini"));
    writeFile(outside, kOld);
    // A file can only be bound over a name that exists, so an empty one is put there first.
    writeFile(path, QByteArray());
    const Settings mine{4, 100, 300, 50, 60};
    const auto saved = inMountNamespace([&] {
        if (::mount(QFile::encodeName(outside).constData(), QFile::encodeName(path).constData(), nullptr, MS_BIND,
                    nullptr) != 0)
            ::_exit(77);
        return saveSettings(path, mine);
    });
    if (!saved)
        GTEST_SKIP() << "may not bind a file in a mount namespace of our own (needs root)";
    EXPECT_TRUE(*saved);
    EXPECT_EQ(readFile(outside), formatSettings(mine).toStdString());
    // The binding went away with the child, so this reads the file underneath. Still being empty,
    // it shows that the bytes went through the binding and that the name was not given a new file.
    EXPECT_EQ(readFile(path), "") << "the name under the binding";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("outside.ini"), QStringLiteral("wurlo.ini")}));
}

// An exFAT disk shared by all, as a FUSE mount with umask=0: every file
// belongs to root and is open to all, and nobody but root may change a
// file's mode.
class SharedDisk : public ::testing::Test {
protected:
    // Each stage that needs undoing leaves a trace, first in `loop` and then in `mounted`. SetUp()
    // may thus stop at any point, and TearDown() undoes just what was done.
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to attach a loop device and mount";
        if (!user("nobody"))
            GTEST_SKIP() << "needs the user nobody";
        if (std::system("command -v mkfs.exfat mount.exfat-fuse losetup >/dev/null") != 0)
            GTEST_SKIP() << "needs mkfs.exfat and mount.exfat-fuse (Debian: exfatprogs, exfat-fuse) and losetup";
        ASSERT_TRUE(dir.isValid());
        // The player has to pass through this folder to reach the mount point inside it.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QByteArray image = QFile::encodeName(dir.filePath(QStringLiteral("disk.img")));
        mountPoint = QFile::encodeName(dir.filePath(QStringLiteral("disk")));
        ASSERT_EQ(::mkdir(mountPoint.constData(), 0755), 0);
        ASSERT_EQ(std::system(("truncate -s 4M " + image + " && mkfs.exfat " + image + " >/dev/null").constData()), 0);
        // losetup picks a free device and prints its name, which is the only way to learn it. No
        // output leaves `loop` empty, and the test is skipped.
        if (FILE *out = ::popen(("losetup -f --show " + image + " 2>/dev/null").constData(), "r")) {
            char line[256] = {};
            if (std::fgets(line, sizeof line, out))
                loop = QByteArray(line).trimmed();
            ::pclose(out);
        }
        if (loop.isEmpty())
            GTEST_SKIP() << "no free loop device";
        // A FUSE mount is open only to the user who made it unless allow_other is given; root
        // mounts here and nobody has to write.
        if (std::system(("mount.exfat-fuse -o umask=0,allow_other " + loop + ' ' + mountPoint + " >/dev/null 2>&1").constData())
            != 0)
            GTEST_SKIP() << "may not mount a FUSE file system here";
        mounted = true;
    }
    void TearDown() override
    {
        // The file system goes before its loop device, which stays in use for as long as it is
        // mounted.
        if (mounted)
            (void)std::system(("umount " + mountPoint).constData());
        if (!loop.isEmpty())
            (void)std::system(("losetup -d " + loop).constData());
    }

    QTemporaryDir dir;
    QByteArray mountPoint;
    QByteArray loop;
    bool mounted = false;
};

TEST_F(SharedDisk, EverySaveIsKept)
{
    const QString path = QFile::decodeName(mountPoint) + QStringLiteral("/wurlo.ini");
    const Settings first{4, 100, 300, 50, 60};
    const Settings second{2, 80, 200, 5, 6};
    // Two saves in a row, because the second one meets a file that already exists and that the
    // player does not own. SetUp() has made sure that the user is there.
    EXPECT_TRUE(runAs(*user("nobody"), [&] { return saveSettings(path, first) && saveSettings(path, second); }));
    Settings expected = second;
    // 300 from the first save beats the 200 of the second, so the file should hold {2, 80, 300, 5,
    // 6}.
    expected.rekord = first.rekord;
    EXPECT_EQ(readFile(path), formatSettings(expected).toStdString());
    EXPECT_EQ(QDir(QFile::decodeName(mountPoint)).entryList(QDir::Files), QStringList{QStringLiteral("wurlo.ini")});
}

TEST(SettingsFile, ALinkPlantedInASharedStickyFolderIsNotFollowed)
{
    // The kernel's rule for links in sticky folders open to all: only a
    // link of the one following it, or of the folder's owner, is followed.
    // Root starting the game there must not write root's file elsewhere.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand folders and links to other users";
    const auto other = user("daemon");
    if (!other)
        GTEST_SKIP() << "needs the user daemon";
    // Only the first case meets all the conditions for refusal: sticky, writable by all, and a
    // link that belongs neither to root, who follows it, nor to the folder's owner. Each of the
    // others changes one of these and must be followed.
    const struct {
        const char *name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky folder open to all", 01777, 0, other->uid, false},
        {"the player's own link there", 01777, 0, 0, true},
        {"a link of the folder's owner", 01777, other->uid, other->uid, true},
        {"another user's link in a folder open to all, not sticky", 0777, 0, other->uid, true},
        {"another user's link in a sticky folder not open to all", 01775, 0, other->uid, true},
    };
    const Settings saved{4, 100, 300, 50, 60};
    for (const auto &c : cases) {
        QTemporaryDir top;
        const Folder elsewhere(top, "elsewhere");
        const Folder folder(top, "shared", c.folderMode, c.folderOwner);
        ASSERT_TRUE(elsewhere.made() && elsewhere.place(kOld, 0, 0644) && folder.made()) << c.name;
        ASSERT_EQ(::symlink(elsewhere.ini().c_str(), folder.ini().c_str()), 0) << c.name;
        // lchown() changes the owner of the link itself; chown() would follow it and change the
        // file elsewhere.
        ASSERT_EQ(::lchown(folder.ini().c_str(), c.linkOwner, 0), 0) << c.name;

        EXPECT_EQ(saveSettings(QFile::decodeName(QByteArray::fromStdString(folder.ini())), saved), c.followed) << c.name;
        // The bytes are looked for behind the link. A refused save must leave kOld there, and a
        // followed one must put the new settings there.
        EXPECT_EQ(readRaw(elsewhere.ini()), (c.followed ? formatSettings(saved) : kOld).toStdString()) << c.name;
        struct stat st {};
        // lstat() looks at the name itself, so a save that swapped the link for a regular file
        // would fail here even with the right content.
        EXPECT_TRUE(::lstat(folder.ini().c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << c.name << ": the link stays";
        EXPECT_EQ(filesIn(folder.path), std::vector<std::string>{"wurlo.ini"}) << c.name;
    }
}

TEST(SettingsFile, AFileThePlayerMayNotWriteIsLeftAsItIs)
{
    // Decided as the system decides for an ordinary player; for root, whom
    // the system lets write anything, by the permission bits.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand folders and files to other users";
    const auto player = user("nobody");
    const auto other = user("daemon");
    if (!player || !other)
        GTEST_SKIP() << "needs the users nobody and daemon";
    // The files are in group 0 and runAs() drops the extra groups, so for a player whose own group
    // is another one the last digit decides: the 4 in 0644 and 0664 forbids writing, the 6 in 0666
    // allows it.
    const struct {
        const char *name;
        std::optional<User> as;  // root where none
        uid_t fileOwner;
        mode_t fileMode;
        bool written;
    } cases[] = {
        {"root's file in the player's folder", player, 0, 0644, false},
        {"another's file open to the player's group only", player, other->uid, 0664, false},
        {"another's file open to all", player, other->uid, 0666, true},
        {"root: another's file", std::nullopt, other->uid, 0644, true},
        {"root: a write-protected file", std::nullopt, 0, 0444, false},
    };
    const Settings saved{4, 100, 300, 50, 60};
    for (const auto &c : cases) {
        QTemporaryDir top;
        // The folder belongs to whoever saves, so the system would let them rename a new file over
        // one they may not write. The save has to respect the file's own permissions all the same.
        const Folder folder(top, "home", 0755, c.as ? c.as->uid : 0);
        ASSERT_TRUE(folder.made() && folder.place(kOld, c.fileOwner, c.fileMode)) << c.name;
        EXPECT_EQ(runAs(c.as, [&] {
            return ::chdir(folder.path.c_str()) == 0 && saveSettings(QStringLiteral("wurlo.ini"), saved);
        }), c.written) << c.name;
        EXPECT_EQ(readRaw(folder.ini()), (c.written ? formatSettings(saved) : kOld).toStdString()) << c.name;
        struct stat st {};
        // The content alone would not show a file that was replaced by an equal copy, so the owner
        // and the mode must be the old ones too. The mask removes the file type from st_mode.
        if (!c.written) {
            EXPECT_TRUE(::stat(folder.ini().c_str(), &st) == 0 && st.st_uid == c.fileOwner
                        && (st.st_mode & 07777) == c.fileMode) << c.name;
        }
        EXPECT_EQ(filesIn(folder.path), std::vector<std::string>{"wurlo.ini"}) << c.name;
    }
}

TEST(SettingsFile, ASaveKilledBeforeItsNewFileIsInPlaceLeavesNothingBehind)
{
    // The session ends (a logout's time-out on a slow disk) with the new
    // file written beside the old one.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wurlo.ini"));
    writeFile(path, kOld);
    const Settings mine{4, 100, 300, 50, 60};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Set in the child only, so the save made later by the parent runs without the hook.
        // SIGKILL cannot be caught, so the child gets no chance to tidy up.
        settingsfile::testPause = [](Step step) {
            if (step == Step::TemporaryWritten)
                ::raise(SIGKILL);
        };
        ::_exit(saveSettings(path, mine) ? 0 : 1);
    }
    int status = 0;
    // A child that never reached the step would exit normally, and the test stops here instead of
    // passing without an interrupted save.
    ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status));
    EXPECT_EQ(readFile(path), kOld.toStdString());
    // A further save must work after the killed one, and only then is the folder checked for
    // leftovers.
    EXPECT_TRUE(saveSettings(path, mine)) << "the next save";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("wurlo.ini")});
}

TEST(SettingsFile, ASaveRemovesOnlyTheGamesOwnStaleNewFiles)
{
    // Where the file system cannot make a file without a name, a killed save
    // leaves one behind: the next save removes it, and nothing that might
    // belong to anyone else or to a copy still saving.
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QByteArray stale = "wurlo.ini.saving-0123456789abcdef";
    const QByteArray inUse = "wurlo.ini.saving-fedcba9876543210";
    const QByteArray fresh = "wurlo.ini.saving-2222222222222222";
    QByteArrayList kept = {"wurlo.ini.bak", "wurlo.ini.saving-0123456789abcdeg", "wurlo.ini.saving-0123456789abcde",
                           "wurlo.ini.saving-0123456789ABCDEF", "other.ini.saving-0123456789abcdef", inUse, fresh};
    // All but one written an hour ago.
    const auto place = [&](const QByteArray &name) {
        writeFile(QFile::decodeName(folder + name), "x");
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        if (name != fresh) {
            EXPECT_EQ(::utimensat(AT_FDCWD, (folder + name).constData(), anHourAgo, 0), 0);
        }
    };
    for (const QByteArray &name : kept + QByteArrayList{stale})
        place(name);
    ASSERT_EQ(::mkdir((folder + "wurlo.ini.saving-00000000000000ff").constData(), 0755), 0);
    ASSERT_EQ(::symlink("wurlo.ini", (folder + "wurlo.ini.saving-00000000000000fe").constData()), 0);
    kept << "wurlo.ini.saving-00000000000000ff" << "wurlo.ini.saving-00000000000000fe";
    const auto other = user("daemon");
    if (::geteuid() == 0 && other) {
        const QByteArray othersStale = "wurlo.ini.saving-1111111111111111";
        place(othersStale);
        ASSERT_EQ(::chown((folder + othersStale).constData(), other->uid, 0), 0);
        kept << othersStale;
    }
    // A copy still writing that one holds it locked.
    const int held = ::open((folder + inUse).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_TRUE(saveSettings(QFile::decodeName(folder + "wurlo.ini"), {4, 100, 300, 50, 60}));
    ::close(held);
    QStringList expected{QStringLiteral("wurlo.ini")};
    for (const QByteArray &name : kept)
        expected << QFile::decodeName(name);
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name), expected);
}

namespace {

bool haveStrace()
{
    return std::system("command -v strace >/dev/null") == 0;
}

// The saving program where any user may run it: the build may lie in a
// folder only its owner enters (root's home, on a fresh machine).
std::string reachableSaveCopy()
{
    static QTemporaryDir dir;
    static const std::string program = [] {
        const QString copy = dir.filePath(QStringLiteral("save_copy"));
        const bool made = dir.isValid() && ::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0
            && QFile::copy(QStringLiteral(WURLO_SAVE_COPY), copy)
            && ::chmod(QFile::encodeName(copy).constData(), 0755) == 0;
        return made ? QFile::encodeName(copy).toStdString() : std::string(WURLO_SAVE_COPY);
    }();
    return program;
}

// A copy of the game saving `s` to `path` in a process of its own
// (save_copy.cpp): under strace where `faults` (strace's -e inject=...) hold
// up or fail its system calls, and then as the user `as` where one is named.
pid_t startCopy(const std::string &path, const Settings &s, const std::string &faults = {}, const char *as = nullptr)
{
    std::vector<std::string> words;
    if (!faults.empty()) {
        const std::string calls = faults.substr(0, faults.find(':'));
        words = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls, "-e", "inject=" + faults};
        if (as)
            words.insert(words.end(), {"-u", as});
    }
    words.insert(words.end(), {as ? reachableSaveCopy() : std::string(WURLO_SAVE_COPY), path, std::to_string(s.toleranz), std::to_string(s.interval),
                               std::to_string(s.rekord), std::to_string(s.left), std::to_string(s.top),
                               std::to_string(int(s.soundOff))});
    const pid_t pid = ::fork();
    if (pid == 0) {
        // LeakSanitizer stops the process at its end with ptrace, which
        // strace holds already.
        if (!faults.empty()) {
            const char *options = std::getenv("ASAN_OPTIONS");
            ::setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
        }
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// How a copy ended: its exit status, or minus the signal that killed it.
int endOf(pid_t pid)
{
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
        return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

// Waits until a copy holds the folder's lock, which it takes for the whole
// of its save.
bool heldLocked(const std::string &folder)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (held)
            return true;
        ::usleep(1000);
    }
    return false;
}

}  // namespace

TEST(SettingsFile, ACopyStalledInItsSaveLosesNoHigherBestScore)
{
    // A system call of one copy stalls (a slow disk, a network file system)
    // past the two seconds the other waits for the lock; the other saves
    // meanwhile. The higher best score of the two is the one that stays.
    if (!haveStrace())
        GTEST_SKIP() << "needs strace (Debian: strace)";
    const Settings low{4, 100, 100, 50, 60};
    const Settings high{2, 80, 900, 5, 6};
    const struct {
        const char *name;
        std::string faults;
        Settings stalled, other;
    } cases[] = {
        {"the copy with the higher score stalls putting its new file in place",
         "rename,renameat,renameat2:delay_enter=4000000", high, low},
        {"the copy with the lower score stalls naming its new file", "linkat:delay_enter=4000000:when=1", low, high},
    };
    for (const auto &c : cases) {
        QTemporaryDir top;
        const Folder folder(top, "home", 0755, ::geteuid());
        ASSERT_TRUE(folder.made() && folder.place(kOld, ::geteuid(), 0644)) << c.name;
        const pid_t stalled = startCopy(folder.ini(), c.stalled, c.faults);
        ASSERT_TRUE(heldLocked(folder.path)) << c.name;
        const pid_t other = startCopy(folder.ini(), c.other);
        EXPECT_EQ(endOf(other), 0) << c.name;
        EXPECT_EQ(endOf(stalled), 0) << c.name;
        Settings expected = c.stalled;
        expected.rekord = high.rekord;
        EXPECT_EQ(readRaw(folder.ini()), formatSettings(expected).toStdString()) << c.name;
        EXPECT_EQ(filesIn(folder.path), std::vector<std::string>{"wurlo.ini"}) << c.name;
    }
}

TEST(SettingsFile, AnInPlaceSaveStoppedAnywhereLeavesTheOldFileOrTheNewOne)
{
    // In a folder that takes no new file, killed or failed at each step
    // after the new bytes go down: the file reads as it did or as saved,
    // never as new lines followed by the old file's last one.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a folder and a file to another user";
    if (!user("nobody"))
        GTEST_SKIP() << "needs the user nobody";
    if (!haveStrace())
        GTEST_SKIP() << "needs strace (Debian: strace)";
    // The same five lines but for the best score, and the sound off.
    const QByteArray old("1\r\n125\r\n500\r\n0\r\n0\r\n1\r\n");
    const Settings saved{1, 125, 999, 0, 0, false};
    const struct {
        const char *name;
        std::string faults;
        int end;  // the copy's status, or minus the signal that ended it
    } cases[] = {
        {"killed while the new bytes are synced", "fsync:signal=SIGKILL:when=1", -SIGKILL},
        {"killed as the rest is cut off", "ftruncate:signal=SIGKILL", -SIGKILL},
        {"the new bytes cannot be synced", "fsync:error=EIO:when=1", 1},
        {"the rest cannot be cut off", "ftruncate:error=EIO", 1},
        {"the cut cannot be synced", "fsync:error=EIO:when=2", 1},
    };
    for (const auto &c : cases) {
        QTemporaryDir top;
        const Folder folder(top, "shared");
        ASSERT_TRUE(folder.made() && folder.place(old, user("nobody")->uid, 0644)) << c.name;
        EXPECT_EQ(endOf(startCopy(folder.ini(), saved, c.faults, "nobody")), c.end) << c.name;
        const QByteArray now = QByteArray::fromStdString(readRaw(folder.ini()));
        if (c.end > 0) {
            EXPECT_EQ(now, old) << c.name << ": a failed save leaves the old file byte for byte";
        } else {
            const Settings read = loaded(now);
            EXPECT_TRUE(read == loaded(old) || read == saved) << c.name << ": reads as " << ::testing::PrintToString(read);
        }
        EXPECT_EQ(filesIn(folder.path), std::vector<std::string>{"wurlo.ini"}) << c.name;
        EXPECT_TRUE(runAs(*user("nobody"), [&] { return saveSettings(QString::fromStdString(folder.ini()), saved); }))
            << c.name << ": the next save";
        EXPECT_EQ(readRaw(folder.ini()), formatSettings(saved).toStdString()) << c.name;
    }
}
