// wurlo.ini kept as the README promises, end to end: when the session ends,
// in a folder whose name is no UTF-8, in the per-user folder when started
// from the menu, and when the X server goes away under a game or a dialog.

#include "game_fixture.h"

using namespace e2e;
using namespace wurlo;

TEST_F(Game, LogoutOrShutdownClosesTheGameKeepingItsSettings)
{
    // Three lines: the window goes to (0,0), and all five come back.
    const unsigned long win = openGame("2\r\n250\r\n42\r\n");
    ASSERT_NE(win, 0u);
    EXPECT_EQ(x.geometry(win).topLeft(), QPoint(0, 0));
    x.focus(win);
    x.key(QStringLiteral("Return"));  // a game under way
    x.terminateGame();
    EXPECT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("2\r\n250\r\n42\r\n0\r\n0\r\n"));
}

TEST_F(Game, KeepsItsSettingsInAFolderNamedWithBytesThatAreNoUtf8)
{
    // Started through a link of a plain name, the game's working folder is
    // the one the link leads to.
    const std::string top = QFile::encodeName(x.dir()).toStdString();
    const std::string folder = top + "/Spiele-\xff\xfe";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const auto removeFolder = qScopeGuard([&] {  // QTemporaryDir cannot remove that name
        ::unlink((folder + "/wurlo.ini").c_str());
        ::rmdir(folder.c_str());
    });
    ASSERT_EQ(::symlink("Spiele-\xff\xfe", (top + "/hier").c_str()), 0);
    ASSERT_TRUE(x.startCommand(QStringLiteral(WURLO_BINARY), x.dir() + QStringLiteral("/hier"),
                               [](QProcessEnvironment &) {}));
    const unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);

    QFile ini;
    const int fd = ::open((folder + "/wurlo.ini").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << "no wurlo.ini in the folder";
    ASSERT_TRUE(ini.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_EQ(ini.readAll(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
}

// The desktop entry's command line as a menu runs it: field codes dropped.
QString menuCommand()
{
    QFile entry(QStringLiteral(WURLO_DESKTOP_FILE));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : entry.readAll().split('\n'))
        if (line.startsWith("Exec=")) {
            QString command = QString::fromUtf8(line.mid(5));
            command.remove(QRegularExpression(QStringLiteral(" %[fFuUick]")));
            return command;
        }
    return {};
}

// Every wurlo.ini below `dir`, hidden folders included.
QStringList settingsFilesBelow(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, {QStringLiteral("wurlo.ini")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

TEST_F(Game, StartedFromTheMenuKeepsItsFilesInTheUserDataFolderOnly)
{
    const QString command = menuCommand();
    ASSERT_FALSE(command.isEmpty()) << "no Exec line in " << WURLO_DESKTOP_FILE;
    // The menu finds the program on the PATH.
    QTemporaryDir bin;
    ASSERT_TRUE(QFile::link(QStringLiteral(WURLO_BINARY), bin.filePath(QStringLiteral("wurlo"))));

    struct Case {
        const char *xdgDataHome;  // relative to the home folder; null: unset
        const char *folder;       // where wurlo.ini belongs, relative to the home folder
    };
    for (const Case c : {Case{nullptr, ".local/share/wurlo"}, Case{"data", "data/wurlo"}}) {
        SCOPED_TRACE(c.folder);
        QTemporaryDir home;
        ASSERT_TRUE(x.startCommand(command, home.path(), [&](QProcessEnvironment &env) {
            env.insert(QStringLiteral("HOME"), home.path());
            env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
            env.remove(QStringLiteral("XDG_DATA_HOME"));
            if (c.xdgDataHome)
                env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QString::fromLatin1(c.xdgDataHome)));
        }));
        const unsigned long win = openWindows();
        ASSERT_NE(win, 0u);
        x.requestClose(win);
        ASSERT_EQ(x.waitForExit(), 0);

        const QString ini = home.filePath(QString::fromLatin1(c.folder) + QStringLiteral("/wurlo.ini"));
        EXPECT_EQ(settingsFilesBelow(home.path()).join(QStringLiteral(", ")).toStdString(), ini.toStdString());
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
        EXPECT_EQ(QFileInfo(ini).absoluteDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  QStringList{QStringLiteral("wurlo.ini")});
        EXPECT_EQ(settingsFilesBelow(x.dir()).join(QStringLiteral(", ")).toStdString(), "");
    }
}

TEST_F(Game, XServerGoneDuringAGameKeepsTheSettings)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    x.focus(win);
    x.key(QStringLiteral("Return"));  // a game under way
    x.killServer();
    EXPECT_NE(x.waitForExit(5000), -1) << "ends by itself, without a signal, within seconds";
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
}

TEST_F(Game, XServerGoneDuringADialogKeepsTheSettings)
{
    // Three lines: the window at (0,0), and all five written back.
    ASSERT_TRUE(x.startGame("2\r\n250\r\n42\r\n"));
    ASSERT_NE(x.findWindow(QStringLiteral("Telvikon - Wurlo")), 0u) << "the splash is up";
    x.killServer();
    EXPECT_NE(x.waitForExit(5000), -1) << "ends by itself, without a signal, within seconds";
    EXPECT_EQ(x.iniFile(), QByteArray("2\r\n250\r\n42\r\n0\r\n0\r\n"));
}
