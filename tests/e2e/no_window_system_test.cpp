// Without a window system the game says so in one line, ends with status 1
// and touches nothing: no X server, one that refuses, a Wayland session
// without its compositor or Qt's plugin.

#include "game_fixture.h"

using namespace e2e;
using namespace wurlo;

// Runs the game once with DISPLAY unset and once with it naming a server that is not there. The
// settings file is written beforehand, so the test can tell a game that left it alone from one
// that rewrote it on the way out.
TEST(NoWindowSystem, OneClearLineAndNothingTouched)
{
    const QString noServer = freeDisplay(150);
    // The empty string stands for the unset case: it skips the insert into the environment below.
    for (const QString &display : {QString(), noServer}) {
        const std::string name = display.isEmpty() ? "DISPLAY unset" : "no server at " + display.toStdString();
        QTemporaryDir dir;
        // Five CR LF ended lines, in the order the monkey test checks them: tolerance 2, interval
        // 250, best score 42, window at 10,20.
        const QByteArray ini("2\r\n250\r\n42\r\n10\r\n20\r\n");
        {
            // The inner scope closes the file, and so flushes it, before the game starts.
            QFile f(dir.filePath(QStringLiteral("wurlo.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a value such as offscreen inherited from the test machine
        // would let the game start without a display.
        for (const char *var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(var));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        QProcess game;
        game.setProcessEnvironment(env);
        game.setWorkingDirectory(dir.path());
        game.start(QStringLiteral(WURLO_BINARY), {});
        ASSERT_TRUE(game.waitForFinished(10000)) << name;
        // An abort ends the process by a signal, which QProcess reports as CrashExit; the exit
        // code means something only after a normal exit.
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << name << ": no abort";
        EXPECT_EQ(game.exitCode(), 1) << name;
        const QString err = QString::fromLocal8Bit(game.readAllStandardError());
        // Counting line ends catches both a message without its newline and extra lines, such as
        // Qt's own complaint next to the game's.
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << name << ": " << err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("Wurlo: no display found"))) << name << ": " << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("DISPLAY"))) << name << ": says how to get one";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wurlo.ini")})
            << name;
        QFile f(dir.filePath(QStringLiteral("wurlo.ini")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ini) << name;
    }
}

// The game with `args` and the environment of a machine without a display,
// changed by `adjust`; its status (-1: did not end normally) and stderr.
std::pair<int, QString> runWithoutWindow(const QStringList &args, const std::function<void(QProcessEnvironment &)> &adjust,
                                         const QString &program = QStringLiteral(WURLO_BINARY))
{
    // A fresh, empty working folder, so that whatever is in it afterwards came from the run.
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // WAYLAND_SOCKET would hand over an already open connection and take precedence over
    // WAYLAND_DISPLAY; XDG_SESSION_TYPE can sway Qt's choice of platform.
    for (const char *var : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(var));
    // Must follow the removals, or the caller's own variables would be taken out again.
    adjust(env);
    QProcess game;
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(dir.path());
    game.start(program, args);
    // Also reached when the program could not be started. The second wait reaps the killed process
    // before its working folder is deleted.
    if (!game.waitForFinished(10000)) {
        game.kill();
        game.waitForFinished();
        return {-1, QStringLiteral("did not end")};
    }
    const QString err = QString::fromLocal8Bit(game.readAllStandardError());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
        << "left files behind";
    return {game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1, err};
}

TEST(NoWindowSystem, AWaylandSessionWithoutACompositorOrXWaylandGetsOneClearLine)
{
    // Stays empty, so the socket wayland-gone does not exist in it and connecting to it fails.
    QTemporaryDir runtime;
    const struct {
        const char *name;
        QStringList args;
        const char *platform;  // QT_QPA_PLATFORM, or null
    } cases[] = {
        {"Qt's own choice", {}, nullptr},
        {"wayland asked for", {}, "wayland"},
        {"wayland on the command line", {QStringLiteral("-platform"), QStringLiteral("wayland")}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [status, err] = runWithoutWindow(c.args, [&](QProcessEnvironment &env) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-gone"));
            // With a null platform the variable stays unset, as runWithoutWindow left it.
            if (c.platform)
                env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        });
        EXPECT_EQ(status, 1) << "no abort";
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("Wurlo: no display found"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("wayland-gone"))) << "names the compositor it asked: " << err.toStdString();
    }
}

TEST(NoWindowSystem, AWaylandSessionWithoutQtsWaylandPluginOrXWaylandGetsOneClearLine)
{
    // Qt's platform plugins without the Wayland ones, put in their place in
    // a mount namespace of the game's own; a compositor's socket that takes
    // connections.
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "needs a mount namespace of its own (unshare -rm), which this machine does not allow";
    const QString platforms = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    QTemporaryDir plugins, runtime;
    for (const QFileInfo &plugin : QDir(platforms).entryInfoList(QDir::Files))
        if (!plugin.fileName().startsWith(QStringLiteral("libqwayland"))) {
            ASSERT_TRUE(QFile::copy(plugin.filePath(), plugins.filePath(plugin.fileName())));
        }
    // Close-on-exec keeps the listening socket out of the game's process.
    const int compositor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(runtime.filePath(QStringLiteral("wayland-0")));
    qstrncpy(addr.sun_path, socketPath.constData(), sizeof addr.sun_path);
    ASSERT_EQ(::bind(compositor, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
    // Listening is enough: the kernel completes a connection from the backlog although nobody
    // calls accept, so the game finds a compositor and only the plugin is lacking.
    ASSERT_EQ(::listen(compositor, 4), 0);

    // For sh -c the arguments after the script become $0, $1 and $2: the thinned plugin copy, the
    // real platforms folder and the game. The bind mount is seen only inside the new namespace.
    // Because of exec the game replaces the shell, so the status that comes back is its own; if
    // the mount fails, the game is not run.
    const auto [status, err] = runWithoutWindow(
        {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("mount --bind \"$0\" \"$1\" && exec \"$2\""), plugins.path(), platforms,
         QStringLiteral(WURLO_BINARY)},
        [&](QProcessEnvironment &env) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        },
        QStringLiteral("unshare"));
    ::close(compositor);
    EXPECT_EQ(status, 1) << "no abort";
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("Wurlo: no display found: Qt's Wayland platform plugin is not installed")))
        << err.toStdString();
}

TEST(NoWindowSystem, AnXServerThatRefusesTheConnectionIsNamedSo)
{
    // A server that wants a cookie the game does not have, as another user's
    // display.
    QTemporaryDir dir;
    // The process id spreads parallel runs over the starting numbers 450 to 749: id 1234 gives 450
    // + 34 = 484.
    const QString display = freeDisplay(450 + int(getpid() % 300));
    const QString cookies = dir.filePath(QStringLiteral("cookies"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xauth"), {QStringLiteral("-q"), QStringLiteral("-f"), cookies,
                                                          QStringLiteral("add"), display, QStringLiteral("."),
                                                          QStringLiteral("00112233445566778899aabbccddeeff")}),
              0);
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-auth"), cookies, QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    // Drops the colon: display :484 has its socket at /tmp/.X11-unix/X484.
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
    // Started only means that the process runs; the socket shows that the server can be reached. A
    // failure here does not return, so the server is still killed below.
    EXPECT_TRUE(XSession::waitFor([&] { return QFile::exists(socket); }, 10000));
    const auto [status, err] = runWithoutWindow({}, [&](QProcessEnvironment &env) {
        env.insert(QStringLiteral("DISPLAY"), display);
        // Names a file that is never created, so the game has no cookie to offer and does not fall
        // back to the one in the home folder.
        env.insert(QStringLiteral("XAUTHORITY"), dir.filePath(QStringLiteral("none")));
    });
    xvfb.kill();
    xvfb.waitForFinished(3000);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    // The wording must differ from "no display found": here a server answered and turned the game
    // away.
    EXPECT_TRUE(err.startsWith(QStringLiteral("Wurlo: the X server at ") + display + QStringLiteral(" refused the connection")))
        << err.toStdString();
}
