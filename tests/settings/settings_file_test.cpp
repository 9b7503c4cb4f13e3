// wurlo.ini as the player's machine presents it: long lines, odd files in
// its place, a full disk, a folder that forbids new files, a second copy of
// the game writing the same file.

#include "printers.h"
#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <gtest/gtest.h>
// FIFOs, devices, mounts and other users: the tests of those are Linux's;
// Windows has its own (tests/windows).
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace wurlo;

namespace {

const Settings kInForce{1, 125, 0, 327, 167};
const QByteArray kOld("2\r\n200\r\n50\r\n100\r\n120\r\n");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

std::string readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
}

Settings loaded(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wurlo.ini"));
    writeFile(path, bytes);
    Settings s = kInForce;
    EXPECT_TRUE(loadSettings(path, s));
    return s;
}

#ifndef _WIN32
ino_t inode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
#endif

}  // namespace

TEST(SettingsFile, LongLinesAreReadWhole)
{
    const QByteArray rest("250\r\n950\r\n10\r\n20\r\n");
    const struct {
        const char *name;
        QByteArray text;
        Settings expected;
    } cases[] = {
        {"value across byte 4096", QByteArray(4094, ' ') + "12345\r\n200\r\n", {12345, 200, 0, 0, 0}},
        {"long text behind the first value", "3 " + QByteArray(5000, 'x') + "\r\n" + rest, {3, 250, 950, 10, 20}},
        {"long word on the first line", "3" + QByteArray(5000, 'x') + "\r\n" + rest, {1, 250, 950, 10, 20}},
        {"thousands of blank lines first", QByteArray(3000, ' ').replace(" ", "\r\n") + "4\r\n" + rest,
         {4, 250, 950, 10, 20}},
        {"leading zeros beyond 32 characters", QByteArray(40, '0') + "7\r\n" + rest, {7, 250, 950, 10, 20}},
        {"a huge sixth line", "4\r\n" + rest + QByteArray(3 << 20, '9'), {4, 250, 950, 10, 20}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(loaded(c.text), c.expected) << c.name;
}

TEST(SettingsFile, ReadingStopsAtTheLimitWithoutCuttingAWord)
{
    // Nothing a real settings file reaches; what lies beyond it is not read,
    // and a word running into it is no number.
    const qsizetype limit = kSettingsReadLimit;
    const struct {
        const char *name;
        QByteArray text;
        Settings expected;
    } cases[] = {
        {"word across the limit", QByteArray(limit - 3, ' ') + "12345\r\n200\r\n", kInForce},
        {"word just inside the limit", QByteArray(limit - 8, ' ') + "12345\r\n200\r\n", {12345, 125, 0, 327, 167}},
        {"blanks up to the limit", QByteArray(limit + 10, ' ') + "3\r\n", kInForce},
    };
    for (const auto &c : cases)
        EXPECT_EQ(loaded(c.text), c.expected) << c.name;
}

TEST(SettingsFile, SignIsOneCharacter)
{
    for (const char *word : {"+-3", "-+3", "++3", "--3", "+", "-", "+ 3"}) {
        Settings s = kInForce;
        parseSettings(QByteArray(word) + "\r\n", s);
        EXPECT_EQ(s.toleranz, 1) << word;
    }
}

#ifndef _WIN32
TEST(SettingsFile, OnlyARegularFileIsRead)
{
    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("regular"));
    writeFile(regular, "3\r\n250\r\n950\r\n10\r\n20\r\n");
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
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
        auto result = std::async(std::launch::async, [&] { return loadSettings(c.path, s); });
        if (result.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            ADD_FAILURE() << c.name << ": reading blocks";
            // A writer releases the blocked open.
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        }
        EXPECT_EQ(result.get(), c.read) << c.name;
        const Settings expected = c.read ? Settings{3, 250, 950, 10, 20} : kInForce;
        EXPECT_EQ(s, expected) << c.name;
    }
}

#endif

TEST(SettingsFile, AnotherCopysBestScoreIsNeverLowered)
{
    const Settings mine{4, 100, 300, 50, 60};
    const struct {
        const char *name;
        QByteArray fileNow;
        int32_t rekord;
    } cases[] = {
        {"the other copy scored higher", "1\r\n125\r\n950\r\n10\r\n20\r\n", 950},
        {"the other copy scored lower", "1\r\n125\r\n200\r\n10\r\n20\r\n", 300},
        {"no number on its line", "1\r\n125\r\nviel\r\n10\r\n20\r\n", 300},
        {"no file", QByteArray(), 300},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wurlo.ini"));
        if (!c.fileNow.isNull())
            writeFile(path, c.fileNow);
        ASSERT_TRUE(saveSettings(path, mine)) << c.name;
        Settings expected = mine;
        expected.rekord = c.rekord;
        EXPECT_EQ(readFile(path), formatSettings(expected).toStdString()) << c.name;
    }
}

#ifndef _WIN32
// A small tmpfs of our own, in a mount namespace of our own so that nothing
// outlives the test, filled to the last block.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "may not mount a file system here (needs root): " << strerror(errno);
        ASSERT_TRUE(dir.isValid());
        if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "may not mount a tmpfs here: " << strerror(errno);
        mounted = true;
        path = dir.filePath(QStringLiteral("wurlo.ini"));
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    void fill()
    {
        QFile f(dir.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (f.write(block) == block.size()) {
        }
        ASSERT_EQ(f.error(), QFileDevice::ResourceError) << "the disk is full";
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    bool mounted = false;
    QString path;
};

TEST_F(FullDisk, OldFileStaysWhole)
{
    writeFile(path, kOld);
    fill();
    EXPECT_FALSE(saveSettings(path, {1, 125, 999, 0, 0}));
    EXPECT_EQ(readFile(path), kOld.toStdString());
    EXPECT_EQ(files(), (QStringList{QStringLiteral("filler"), QStringLiteral("wurlo.ini")}));
}

TEST_F(FullDisk, NoEmptyFileAppears)
{
    fill();
    EXPECT_FALSE(saveSettings(path, {1, 125, 999, 0, 0}));
    EXPECT_EQ(files(), QStringList{QStringLiteral("filler")});
}

namespace {

struct User {
    uid_t uid;
    gid_t gid;
};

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
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setresgid(as.gid, as.gid, as.gid) == 0
                             && ::setresuid(as.uid, as.uid, as.uid) == 0 && ::geteuid() == as.uid;
        ::_exit(dropped && body() ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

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
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        mode_t fileMode;
        bool replaced;  // atomically, by a new file
    } cases[] = {
        {"root's folder, player's file", 0755, 0, player->uid, 0644, false},
        {"shared sticky folder, file of another open to all", 01777, 0, other->uid, 0666, false},
        {"player's own folder", 0755, player->uid, player->uid, 0644, true},
    };
    const Settings saved{4, 100, 300, 50, 60};
    for (const auto &c : cases) {
        QTemporaryDir top;
        ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        const QString folder = top.filePath(QStringLiteral("shared"));
        const QString path = folder + QStringLiteral("/wurlo.ini");
        ASSERT_TRUE(QDir().mkdir(folder));
        writeFile(path, kOld);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), c.folderOwner, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), c.fileOwner, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
        const ino_t before = inode(path);

        // The player cannot create a file of their own beside it.
        const bool canCreate = runAs(*player, [&] {
            const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/probe")).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0644);
            return fd >= 0 && ::unlink(QFile::encodeName(folder + QStringLiteral("/probe")).constData()) == 0;
        });
        EXPECT_EQ(canCreate, c.folderMode == 01777 || c.folderOwner == player->uid) << c.name;

        EXPECT_TRUE(runAs(*player, [&] { return saveSettings(path, saved); })) << c.name;
        EXPECT_EQ(readFile(path), formatSettings(saved).toStdString()) << c.name;
        EXPECT_EQ(inode(path) != before, c.replaced) << c.name;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("wurlo.ini")}) << c.name;
    }
}
#endif
