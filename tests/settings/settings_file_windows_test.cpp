// wurlo.ini on Windows: device names and folders in its place are never read
// or written, folder names in any script work, a file another program holds
// open is written whole or not at all, copies take turns however they name
// the folder, what is set on the file (a link, attributes) stays, and a
// replace that fails half-way keeps the new file where it is the only copy.

#include "printers.h"
#include "settings_fixture.h"
#include "ui/platform/files/files_windows.h"
#include "ui/platform/files/settingsfile_windows.h"
#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <future>
#include <iostream>
#include <gtest/gtest.h>
#include <windows.h>

using namespace wurlo;
using test::InTempDir;
using test::kInForce;
using test::kOld;
using test::writeFile;

namespace {

QByteArray readFile(const QString &path)
{
    return QByteArray::fromStdString(test::readFile(path));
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

namespace {

using settingsfile::Step;

// Holds this copy's save at `step` while `meanwhile` runs on another
// thread, as a slow disk would hold it, for at most `patience`; says
// whether `meanwhile` finished in that time.
struct HeldSave {
    std::future<bool> other;
    bool otherFinishedMeanwhile = false;
};

bool saveHeldAt(Step step, const QString &path, const Settings &mine, const std::function<bool()> &meanwhile,
                std::chrono::milliseconds patience, HeldSave &held)
{
    std::atomic<bool> once{false};
    settingsfile::testPause = [&](Step at) {
        if (at != step || once.exchange(true))
            return;
        held.other = std::async(std::launch::async, meanwhile);
        held.otherFinishedMeanwhile = held.other.wait_for(patience) == std::future_status::ready;
    };
    const bool saved = saveSettings(path, mine);
    settingsfile::testPause = nullptr;
    return saved;
}

// The same folder by another name, where this system has one: Wine's drive
// Z: for the whole Unix file system, or the folder's short 8.3 name.
QStringList otherNamesOf(const QString &folder)
{
    QStringList names;
    const std::wstring native = windows::nativeName(folder);
    using UnixName = char *(CDECL *)(LPCWSTR);
    if (const auto unixName = reinterpret_cast<UnixName>(
            reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"))))
        if (char *name = unixName(native.c_str())) {
            names << QStringLiteral("Z:") + QDir::toNativeSeparators(QString::fromUtf8(name));
            HeapFree(GetProcessHeap(), 0, name);
        }
    wchar_t shortName[MAX_PATH];
    const DWORD n = GetShortPathNameW(native.c_str(), shortName, MAX_PATH);
    if (n > 0 && n < MAX_PATH && QString::fromWCharArray(shortName, int(n)).compare(QDir::toNativeSeparators(folder), Qt::CaseInsensitive) != 0)
        names << QString::fromWCharArray(shortName, int(n));
    return names;
}

}  // namespace

// A slow disk holds one copy in its save past the two seconds another waits
// for its turn: the other saves a higher best score meanwhile, which the
// first must not write over.
TEST_F(SettingsFileOnWindows, ACopyHeldUpInItsSaveLowersNoBestScoreSavedMeanwhile)
{
    const QString path = QStringLiteral("wurlo.ini");
    const Settings mine{4, 100, 10, 50, 60};
    const Settings other{2, 80, 500, 5, 6};
    // With its new file written, and with it closed to take the old one's
    // place.
    for (const Step step : {Step::TemporaryWritten, Step::TemporaryReady}) {
        SCOPED_TRACE(int(step));
        writeFile(path, kOld);
        HeldSave held;
        EXPECT_TRUE(saveHeldAt(step, path, mine, [&] { return saveSettings(path, other); }, std::chrono::seconds(30),
                               held));
        ASSERT_TRUE(held.other.valid());
        EXPECT_TRUE(held.other.get());
        Settings expected = mine;
        expected.rekord = other.rekord;
        EXPECT_EQ(readFile(path), formatSettings(expected));
        EXPECT_EQ(entries(), QStringList{QStringLiteral("wurlo.ini")});
    }
}

// A mapped drive and its UNC path, a short name, a second drive letter:
// copies reaching the folder by different names still take turns.
TEST_F(SettingsFileOnWindows, CopiesTakeTurnsWhateverNameTheFolderGoesBy)
{
    const QStringList names = otherNamesOf(dir.path());
    if (names.isEmpty())
        GTEST_SKIP() << "this system gives the folder no second name";
    const QString path = dir.filePath(QStringLiteral("wurlo.ini"));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        writeFile(path, kOld);
        const Settings mine{4, 100, 10, 50, 60};
        const Settings other{2, 80, 500, 5, 6};
        HeldSave held;
        EXPECT_TRUE(saveHeldAt(Step::TemporaryWritten, path, mine,
                               [&] { return saveSettings(name + QStringLiteral("\\wurlo.ini"), other); },
                               std::chrono::milliseconds(1000), held));
        EXPECT_FALSE(held.otherFinishedMeanwhile) << "the other copy did not wait for its turn";
        EXPECT_TRUE(held.other.get());
        Settings s = kInForce;
        ASSERT_TRUE(loadSettings(path, s));
        EXPECT_EQ(s.rekord, other.rekord);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("wurlo.ini")});
    }
}

// Windows takes a working folder of up to 258 characters, and names of up
// to 259 without asking for long paths: wurlo.ini fits where the new file
// beside it would not.
TEST_F(SettingsFileOnWindows, AWorkingFolderNearTheLengthLimitTakesTheFile)
{
    const QString top = QDir::toNativeSeparators(QDir::currentPath());
    for (const int length : {242, 245, 249}) {
        SCOPED_TRACE(length);
        QString folder = top;
        while (folder.size() < length) {
            const int remaining = int(length - folder.size());
            folder += QLatin1Char('\\') + QString(remaining > 110 ? 100 : remaining - 1, QLatin1Char('a' + (folder.size() % 26)));
            CreateDirectoryW((L"\\\\?\\" + folder.toStdWString()).c_str(), nullptr);
        }
        ASSERT_EQ(folder.size(), length);
        ASSERT_TRUE(SetCurrentDirectoryW(folder.toStdWString().c_str()));
        const Settings first{4, 100, 300, 50, 60};
        const Settings second{2, 80, 200, 5, 6};
        const QString ini = QString::fromLatin1(kSettingsFile);
        EXPECT_TRUE(saveSettings(ini, first)) << "a new file";
        EXPECT_TRUE(saveSettings(ini, second)) << "replacing it";
        Settings s = kInForce;
        EXPECT_TRUE(loadSettings(ini, s));
        EXPECT_EQ(s, (Settings{2, 80, 300, 5, 6}));
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(L"*", &found);
        QStringList here;
        for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                here << QString::fromWCharArray(found.cFileName);
        FindClose(search);
        EXPECT_EQ(here, QStringList{ini});
        DeleteFileW(L"wurlo.ini");
        ASSERT_TRUE(SetCurrentDirectoryW(top.toStdWString().c_str()));
    }
}

// What the player or another program set on the file stays: a link to the
// real file, the hidden attribute, explicit permissions.
TEST_F(SettingsFileOnWindows, WhatIsSetOnTheFileStays)
{
    const Settings saved{4, 100, 300, 50, 60};
    const QString path = QStringLiteral("wurlo.ini");
    {
        SCOPED_TRACE("hidden");
        writeFile(path, kOld);
        ASSERT_TRUE(SetFileAttributesW(L"wurlo.ini", FILE_ATTRIBUTE_HIDDEN));
        EXPECT_TRUE(saveSettings(path, saved));
        EXPECT_EQ(readFile(path), formatSettings(saved));
        EXPECT_TRUE(GetFileAttributesW(L"wurlo.ini") & FILE_ATTRIBUTE_HIDDEN);
        SetFileAttributesW(L"wurlo.ini", FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(L"wurlo.ini");
    }
    {
        SCOPED_TRACE("a link to the real file");
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("real")));
        writeFile(QStringLiteral("real/settings.ini"), kOld);
        const std::wstring real = windows::nativeName(QDir(QStringLiteral("real")).absoluteFilePath(QStringLiteral("settings.ini")));
        // Wine says it made the link and makes none.
        if (!CreateSymbolicLinkW(L"wurlo.ini", real.c_str(), 0) || GetFileAttributesW(L"wurlo.ini") == INVALID_FILE_ATTRIBUTES) {
            std::cout << "skipped: this system makes no symbolic link here\n";
        } else {
            EXPECT_TRUE(saveSettings(path, saved));
            EXPECT_EQ(readFile(QStringLiteral("real/settings.ini")), formatSettings(saved));
            EXPECT_TRUE(GetFileAttributesW(L"wurlo.ini") & FILE_ATTRIBUTE_REPARSE_POINT) << "the link stays";
            DeleteFileW(L"wurlo.ini");
        }
        EXPECT_EQ(QDir(QStringLiteral("real")).entryList(QDir::Files), QStringList{QStringLiteral("settings.ini")});
        QDir(QStringLiteral("real")).removeRecursively();
    }
    EXPECT_EQ(entries(), QStringList{});
}

// A save killed before its new file took the old one's place leaves it
// behind (where the session ends on a slow disk): the next save removes it,
// and nothing that might belong to another program or a copy still saving.
TEST_F(SettingsFileOnWindows, ASaveRemovesOnlyTheGamesOwnStaleNewFiles)
{
    const auto place = [](const QString &name, bool stale) {
        writeFile(name, "x");
        if (stale) {
            const HANDLE h = CreateFileW(name.toStdWString().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0,
                                         nullptr);
            FILETIME now;
            GetSystemTimeAsFileTime(&now);
            ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
            t.QuadPart -= 36000000000ull;  // an hour ago
            const FILETIME then{t.LowPart, t.HighPart};
            EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &then));
            CloseHandle(h);
        }
    };
    place(QStringLiteral("wurlo.ini.saving-0123456789abcdef"), true);
    const QStringList kept = {QStringLiteral("wurlo.ini.bak"), QStringLiteral("wurlo.ini.saving-0123456789abcdeg"),
                              QStringLiteral("wurlo.ini.saving-0123456789abcde"),
                              QStringLiteral("wurlo.ini.saving-1111111111111111"),
                              QStringLiteral("wurlo.ini.saving-2222222222222222")};
    for (const QString &name : kept)
        place(name, name != kept[3]);
    // A copy still writing that one holds it open.
    const HANDLE inUse = CreateFileW(L"wurlo.ini.saving-2222222222222222", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(inUse, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(saveSettings(QStringLiteral("wurlo.ini"), {4, 100, 300, 50, 60}));
    CloseHandle(inUse);
    QStringList expected = kept;
    expected << QStringLiteral("wurlo.ini");
    expected.sort();
    EXPECT_EQ(entries(), expected);
}

// ReplaceFile may fail half-way, which Wine does not show: after
// ERROR_UNABLE_TO_MOVE_REPLACEMENT the old file is gone and the new one is
// the only copy; after ..._2 the old one lies under another name. The new
// file then takes the name; where the old one is as it was, the new one goes
// and the file is written in place.
TEST_F(SettingsFileOnWindows, AReplaceThatFailsHalfWayKeepsTheNewFile)
{
    using settingsfile::Replaced;
    const QByteArray mine = formatSettings({4, 100, 300, 50, 60});
    const QString temporary = QStringLiteral("wurlo.ini.saving-0123456789abcdef");
    const struct {
        const char *name;
        DWORD error;
        std::string_view atTheName;  // before: "old", "folder" or nothing
        Replaced result;
        QByteArray after;  // at the name
        bool temporaryStays;
    } cases[] = {
        {"no old file", ERROR_FILE_NOT_FOUND, "", Replaced::Yes, mine, false},
        {"the old file gone, the new one not moved", ERROR_UNABLE_TO_MOVE_REPLACEMENT, "", Replaced::Yes, mine, false},
        {"the old file moved aside, the new one not moved", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, "", Replaced::Yes, mine,
         false},
        {"the old file gone, and the name taken by a folder", ERROR_UNABLE_TO_MOVE_REPLACEMENT, "folder", Replaced::Failed,
         QByteArray(), true},
        {"the old file not removed", ERROR_UNABLE_TO_REMOVE_REPLACED, "old", Replaced::NotHere, kOld, false},
        {"another program holds the old file", ERROR_SHARING_VIOLATION, "old", Replaced::NotHere, kOld, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(temporary, mine);
        if (c.atTheName == "old") {
            writeFile(QStringLiteral("wurlo.ini"), kOld);
        } else if (c.atTheName == "folder") {
            ASSERT_TRUE(QDir().mkdir(QStringLiteral("wurlo.ini")));
        }
        settingsfile::Temporary t{settingsfile::kNoFile, temporary.toUtf8()};
        EXPECT_EQ(int(settingsfile::afterFailedReplace(c.error, t, "wurlo.ini")), int(c.result));
        if (c.atTheName != "folder") {
            EXPECT_EQ(readFile(QStringLiteral("wurlo.ini")), c.after);
        }
        EXPECT_EQ(QFileInfo::exists(temporary), c.temporaryStays) << "the new file, where it is the only copy, stays";
        QFile::remove(temporary);
        QFile::remove(QStringLiteral("wurlo.ini"));
        QDir().rmdir(QStringLiteral("wurlo.ini"));
        EXPECT_EQ(entries(), QStringList{});
    }
}
