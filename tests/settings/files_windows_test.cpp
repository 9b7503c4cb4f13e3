// wurlo.ini on Windows: device names and folders in its place are never read
// or written, folder names in any script work, and a file another program
// holds open is written whole or not at all.

#include "../settings/printers.h"
#include "../support/temp_folder.h"
#include "ui/platform/files/regularfile.h"
#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <windows.h>

using namespace wurlo;
using test::InTempDir;
using test::writeFile;

namespace {

const Settings kInForce{1, 125, 0, 327, 167};
const QByteArray kOld("2\r\n200\r\n50\r\n100\r\n120\r\n");

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class SettingsFileOnWindows : public InTempDir {};

}  // namespace

TEST_F(SettingsFileOnWindows, DevicesAndFoldersAreNeitherReadNorWritten)
{
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("folder.ini")));
    // Windows keeps these names for devices in every folder, whatever the
    // extension: reading CON would wait for the keyboard.
    for (const QString &name : {QStringLiteral("CON"), QStringLiteral("NUL"), QStringLiteral("nul.ini"),
                                QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"), QStringLiteral("COM1"),
                                QStringLiteral("lpt1.txt"), QStringLiteral("AUX"), QStringLiteral("PRN"),
                                QStringLiteral("\\\\.\\NUL"), QStringLiteral("folder.ini")}) {
        SCOPED_TRACE(name.toStdString());
        Settings s = kInForce;
        auto read = std::async(std::launch::async, [&] { return loadSettings(name, s); });
        ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "reading blocks";
        EXPECT_FALSE(read.get());
        EXPECT_EQ(s, kInForce);
        auto write = std::async(std::launch::async, [&] { return saveSettings(name, {4, 100, 300, 50, 60}); });
        ASSERT_EQ(write.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "writing blocks";
        EXPECT_FALSE(write.get());
        EXPECT_EQ(entries(), QStringList{QStringLiteral("folder.ini")}) << "nothing left behind";
    }
    EXPECT_TRUE(QFileInfo(QStringLiteral("folder.ini")).isDir());
}

TEST_F(SettingsFileOnWindows, FolderNamesInAnyScriptWork)
{
    const QString folder = QStringLiteral("Spielstände Ærø Ωμέγα 日本語");
    ASSERT_TRUE(QDir().mkdir(folder));
    const Settings saved{4, 100, 300, 50, 60};
    // By its full name, and as the game finds it: in the current folder.
    for (const QString &path : {QDir(folder).absoluteFilePath(QStringLiteral("wurlo.ini")),
                                folder + QStringLiteral("/wurlo.ini")}) {
        SCOPED_TRACE(path.toStdString());
        QFile::remove(path);
        ASSERT_TRUE(saveSettings(path, saved));
        Settings s = kInForce;
        EXPECT_TRUE(loadSettings(path, s));
        EXPECT_EQ(s, saved);
    }
    ASSERT_TRUE(QDir::setCurrent(folder));
    Settings s = kInForce;
    EXPECT_TRUE(loadSettings(QString::fromLatin1(kSettingsFile), s));
    EXPECT_EQ(s, saved);
}

// Another program (an editor, a virus scanner) holds the file open: Windows
// then refuses to put a new file in its place. The game's promise stands:
// whole or untouched, never empty.
TEST_F(SettingsFileOnWindows, AFileHeldOpenElsewhereIsWrittenWholeOrLeftAsItWas)
{
    const QString path = QStringLiteral("wurlo.ini");
    writeFile(path, kOld);
    const Settings saved{4, 100, 300, 50, 60};
    const struct {
        const char *name;
        DWORD share;
    } cases[] = {
        {"others may read and write", FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"others may read only", FILE_SHARE_READ},
        {"others may do anything", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, kOld);
        const HANDLE held = CreateFileW(L"wurlo.ini", GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const bool wrote = saveSettings(path, saved);
        CloseHandle(held);
        const QByteArray now = readFile(path);
        EXPECT_EQ(now, wrote ? formatSettings(saved) : kOld);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("wurlo.ini")}) << "no temporary left behind";
    }
}

// Copies of the game closing at the same moment take turns: none writes
// over a higher best score another has just saved.
TEST_F(SettingsFileOnWindows, CopiesClosingTogetherKeepTheHighestBestScore)
{
    const QString path = QStringLiteral("wurlo.ini");
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        writeFile(path, "1\r\n125\r\n0\r\n10\r\n20\r\n");
        std::promise<void> go;
        std::shared_future<void> started = go.get_future().share();
        std::vector<std::future<bool>> copies;
        for (int32_t rekord = 100; rekord <= 800; rekord += 100)
            copies.push_back(std::async(std::launch::async, [=] {
                started.wait();
                return saveSettings(path, {2, 100, rekord, 30, 40});
            }));
        go.set_value();
        for (auto &c : copies)
            EXPECT_TRUE(c.get());
        Settings s = kInForce;
        ASSERT_TRUE(loadSettings(path, s));
        EXPECT_EQ(s.rekord, 800);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("wurlo.ini")});
    }
}
