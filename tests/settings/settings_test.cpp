// wurlo.ini: reading what the game and players write, writing it back safely.

#include "printers.h"
#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace wurlo;

namespace {
// All but the third value are nonzero, so a missing line, which reads as 0, can be told from a
// word that is no number, which leaves 125 or 327 in place.
const Settings kDefaults{1, 125, 0, 327, 167};

Settings parsed(const char *text)
{
    Settings s = kDefaults;
    parseSettings(QByteArray(text), s);
    return s;
}
}  // namespace

TEST(Settings, ReadsWhatPlayersAndTheGameWrite)
{
    // A word counts only as a whole, so 1e3 is neither 1 nor 1000. The 32-bit row sits on the
    // edges: 4294967296 is too large and keeps 1, 4294967295 still fits the unsigned second field,
    // 2147483648 is one above the signed range and keeps 0, and -2147483648 is just inside it.
    const struct {
        const char *name;
        const char *text;
        Settings expected;
    } cases[] = {
        {"written by the game", "3\r\n250\r\n950\r\n10\r\n-20\r\n", {3, 250, 950, 10, -20}},
        {"three lines", "2\r\n200\r\n50\r\n", {2, 200, 50, 0, 0}},
        {"empty file", "", {0, 0, 0, 0, 0}},
        {"blanks before, words after", "  4 Toleranz\r\n\t75 ms\r\n12\r\n1\r\n2\r\n", {4, 75, 12, 1, 2}},
        {"blank line between numbers", "1\r\n\r\n125\r\n7\r\n8\r\n9\r\n", {1, 125, 7, 8, 9}},
        {"lines beyond the fifth", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", {1, 2, 3, 4, 5}},
        {"Linux line ends", "2\n200\n50\n100\n120\n", {2, 200, 50, 100, 120}},
        {"plus sign", "+2\r\n+100\r\n0\r\n0\r\n0\r\n", {2, 100, 0, 0, 0}},
        // What no number is keeps the value in force.
        {"not a number", "x\r\n1e3\r\nviel\r\n5\r\n6\r\n", {1, 125, 0, 5, 6}},
        {"negative interval", "1\r\n-50\r\n0\r\n0\r\n0\r\n", {1, 125, 0, 0, 0}},
        {"beyond 32 bits", "4294967296\r\n4294967295\r\n2147483648\r\n-2147483648\r\n0\r\n",
         {1, 4294967295u, 0, INT32_MIN, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.text), c.expected) << c.name;
}

TEST(Settings, WritesFiveCrLfLines)
{
    EXPECT_EQ(formatSettings({1, 125, 0, 327, 167}), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
    // The numbers take 1 + 3 + 1 + 3 + 3 = 11 bytes and the five line ends 10.
    EXPECT_EQ(formatSettings({1, 125, 0, 327, 167}).size(), 21);
    EXPECT_EQ(formatSettings({-3, 4294967295u, -7, -24, -97}),
              QByteArray("-3\r\n4294967295\r\n-7\r\n-24\r\n-97\r\n"));
}

TEST(Settings, RoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wurlo.ini");
    Settings s = kDefaults;
    EXPECT_FALSE(loadSettings(path, s)) << "no file yet";
    // A failed load has to leave the caller's settings untouched.
    EXPECT_EQ(s, kDefaults);
    // Each field differs from kDefaults, so one that saving or loading skipped would show in the
    // comparison.
    const Settings written{5, 50, 1234, -10, 900};
    ASSERT_TRUE(saveSettings(path, written));
    EXPECT_TRUE(loadSettings(path, s));
    EXPECT_EQ(s, written);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"wurlo.ini"}) << "no temporary left behind";
}

TEST(Settings, WriteProtectedFileIsLeftAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wurlo.ini");
    {
        // The inner block closes the file, so its text is flushed before the permissions change
        // and saveSettings meets it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("2\r\n200\r\n50\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Decided by the permission bits, so it holds when the tests run as root.
    EXPECT_FALSE(saveSettings(path, {1, 125, 0, 327, 167}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Still three lines: the refused save neither emptied the file nor filled it up to five.
    EXPECT_EQ(f.readAll(), QByteArray("2\r\n200\r\n50\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"wurlo.ini"});
}

TEST(Settings, UncreatableFileFailsQuietly)
{
    QTemporaryDir dir;
    // The folder "missing" does not exist, and saving is expected to fail rather than create it.
    EXPECT_FALSE(saveSettings(dir.filePath("missing/wurlo.ini"), kDefaults));
    EXPECT_FALSE(saveSettings(dir.path(), kDefaults)) << "a directory of that name is not replaced";
}
