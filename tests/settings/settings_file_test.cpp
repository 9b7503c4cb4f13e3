// wurlo.ini as the player's machine presents it, on every system: long
// lines, signs, and other copies of the game writing the same file. What only
// Linux has (FIFOs, devices, mounts, other users, file-size limits, forked
// copies) is in settings_file_linux_test.cpp; Windows's own cases in
// settings_file_windows_test.cpp.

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

using namespace wurlo;
using namespace wurlo::test;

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
