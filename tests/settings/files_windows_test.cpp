// The player's folders on Windows: the program's own folder told whatever
// its spelling, whether a folder takes new files, and names past the length
// limit. Linux's own: files_linux_test.cpp.

#include "ui/platform/files/files_windows.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wurlo;

// Opened in its own installation folder (Explorer, a pinned shortcut), where
// the player may not write, the game keeps its files where the Start-menu
// entry keeps them.
TEST(WindowsFolders, TheProgramsOwnFolderIsKnownWhateverItsSpelling)
{
    const struct {
        const char *program;
        const char *working;
        bool same;
    } cases[] = {
        {"C:\\Program Files\\Wurlo", "C:\\Program Files\\Wurlo", true},
        {"C:\\Program Files\\Wurlo", "c:\\program files\\wurlo\\", true},
        {"C:\\Program Files\\Wurlo", "C:/Program Files/Wurlo", true},
        {"C:\\Program Files\\Wurlo", "C:\\Program Files\\Wurlo\\..\\Wurlo", true},
        {"C:\\Program Files\\Wurlo", "C:\\Program Files", false},
        {"C:\\Program Files\\Wurlo", "C:\\Program Files\\Wurlo2", false},
        {"C:\\Program Files\\Wurlo", "D:\\Program Files\\Wurlo", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(windows::sameFolder(QString::fromLatin1(c.program), QString::fromLatin1(c.working)), c.same)
            << c.program << " / " << c.working;
}

TEST(WindowsFolders, AFolderThatTakesNewFilesIsToldFromOneThatDoesNot)
{
    QTemporaryDir dir;
    EXPECT_TRUE(windows::takesNewFiles(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << "nothing left behind";
    EXPECT_FALSE(windows::takesNewFiles(dir.filePath(QStringLiteral("missing"))));
}

// Under Wine any length works; Windows without long paths stops at MAX_PATH.
TEST(WindowsFolders, NamesPastTheLengthLimitTakeTheLongForm)
{
    const QString deep = QString(250, QLatin1Char('a'));
    const struct {
        QString path;
        QString native;
    } cases[] = {
        {QStringLiteral("C:/Spiele/wurlo.ini"), QStringLiteral("C:\\Spiele\\wurlo.ini")},
        {QStringLiteral("wurlo.ini"), QStringLiteral("wurlo.ini")},
        {QStringLiteral("C:/") + deep + QStringLiteral("/wurlo.ini"),
         QStringLiteral("\\\\?\\C:\\") + deep + QStringLiteral("\\wurlo.ini")},
        {QStringLiteral("\\\\server\\share\\") + deep + QStringLiteral("\\wurlo.ini"),
         QStringLiteral("\\\\?\\UNC\\server\\share\\") + deep + QStringLiteral("\\wurlo.ini")},
        {QStringLiteral("\\\\?\\C:\\") + deep, QStringLiteral("\\\\?\\C:\\") + deep},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromStdWString(windows::nativeName(c.path)).toStdString(), c.native.toStdString());
}
