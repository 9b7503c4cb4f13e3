// The player's folders on Linux: the XDG rules, the account's home and the
// folders' permissions. Windows's own: files_windows_test.cpp.

#include "ui/platform/files/files.h"
#include "ui/platform/files/files_linux.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wurlo {
namespace {

// The table checks the overload that takes both values as arguments; the second half checks the
// one that reads the environment, which belongs to the whole process and is therefore put back at
// the end.
TEST(UserDataFolder, FollowsTheXdgRulesAndFindsAHomeWithoutHome)
{
    struct Case {
        QByteArray xdgDataHome, home, expected;
    };
    // An empty expected value means that no folder can be named, as when neither variable holds an
    // absolute path. A home of "/" must not lead to a double slash.
    const Case cases[] = {
        {"/x/share", "/home/p", "/x/share/wurlo"},
        {{}, "/home/p", "/home/p/.local/share/wurlo"},
        // A relative XDG_DATA_HOME counts as unset.
        {"rel", "/home/p", "/home/p/.local/share/wurlo"},
        {"/x/share", {}, "/x/share/wurlo"},
        {{}, "/", "/.local/share/wurlo"},
        {{}, {}, {}},
        {"rel", "rel", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(userDataFolder(c.xdgDataHome, c.home).toStdString(), c.expected.toStdString())
            << c.xdgDataHome.toStdString() << " " << c.home.toStdString();

    // From the environment: without HOME, the account's own home folder.
    const QByteArray savedHome = qgetenv("HOME"), savedXdg = qgetenv("XDG_DATA_HOME");
    // With HOME gone and XDG_DATA_HOME relative, only the account's entry is left to name a home.
    qunsetenv("HOME");
    qputenv("XDG_DATA_HOME", "rel");
    const passwd *account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Copied at once, since getpwuid() may reuse its storage when the code under test calls it.
    const QByteArray home = account->pw_dir;
    EXPECT_EQ(userDataFolder().toStdString(),
              ((home == "/" ? QByteArray() : home) + "/.local/share/wurlo").toStdString());
    qputenv("HOME", savedHome);
    // qgetenv() returns null for an unset variable, which must end up unset again and not empty.
    if (savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedXdg);
}

TEST(UserDataFolder, IsMadeWithItsParentsAndOnlyItselfPrivate)
{
    QTemporaryDir dir;
    // Neither "share" nor "deep" exists yet, so one call has to make three levels.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/share/deep/wurlo";
    ASSERT_TRUE(makeFolder(folder));
    EXPECT_TRUE(makeFolder(folder)) << "once made, it is there";
    // The mask can only be read by setting it, so it is put back at once. With 022 the parents
    // should have 0755.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(folder.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((QFile::encodeName(dir.path()) + "/share/deep").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777u & ~mask) << "the desktop's folders get the usual permissions";
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A plain file in the folder's place, or as its parent, must not pass for a folder already
    // made.
    EXPECT_FALSE(makeFolder(QFile::encodeName(file.fileName())));
    EXPECT_FALSE(makeFolder(QFile::encodeName(file.fileName()) + "/wurlo"));
}

}  // namespace
}  // namespace wurlo
