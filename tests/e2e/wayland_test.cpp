// The real game on a Wayland desktop with no X server at all: a headless
// Weston, DISPLAY unset, no platform asked for. Weston gives a test no input,
// so the game is seen through screenshots and ended as logging out ends it.

#include "weston.h"
#include "xsession.h"

#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>

using wurlo::test::Weston;

namespace {

// The smallest rectangle holding every black pixel: on Weston's plain
// background only the game's windows have any.
QRect blackArea(const QImage &shot)
{
    QRect area;
    const QImage img = shot.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qRed(line[x]) == 0 && qGreen(line[x]) == 0 && qBlue(line[x]) == 0)
                area |= QRect(x, y, 1, 1);
    }
    return area;
}

// Waits for the splash on Weston's screen, while the game runs, and returns
// where its windows are.
QRect waitForSplash(const Weston &weston, QProcess &game, const QString &shots)
{
    QRect shown;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (shown.size() != QSize(488, 152) && std::chrono::steady_clock::now() < end &&
           game.state() == QProcess::Running && !game.waitForFinished(200)) {
        const std::string shot = weston.screenshot(shots.toStdString());
        if (!shot.empty())
            shown = blackArea(QImage(QString::fromStdString(shot)));
    }
    return shown;
}

bool waylandPluginInstalled()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so");
}

}  // namespace

TEST(Wayland, TheGameRunsNativelyAndKeepsTheSavedPlace)
{
    if (!waylandPluginInstalled())
        GTEST_SKIP() << "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)";
    Weston weston;
    if (!weston.start())
        GTEST_SKIP() << weston.error();

    QTemporaryDir dir, shots;
    const QByteArray saved("1\r\n125\r\n0\r\n40\r\n50\r\n");
    {
        QFile f(dir.filePath(QStringLiteral("wurlo.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(saved);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(weston.runtimeDir()));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(weston.socket()));
    QProcess game;
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(dir.path());
    game.start(QStringLiteral(WURLO_BINARY), {});
    ASSERT_TRUE(game.waitForStarted(5000));

    // The splash comes first and stays until the player closes it.
    EXPECT_EQ(waitForSplash(weston, game, shots.path()).size(), QSize(488, 152)) << "the splash on the screen";
    ASSERT_EQ(game.state(), QProcess::Running) << game.readAll().toStdString();

    game.terminate();
    ASSERT_TRUE(game.waitForFinished(10000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0) << game.readAll().toStdString();
    QFile f(dir.filePath(QStringLiteral("wurlo.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), saved.toStdString());
}

TEST(Wayland, ADisplayWithNoXServerFallsBackToWaylandUnlessThePlayerAskedForX11)
{
    if (!waylandPluginInstalled())
        GTEST_SKIP() << "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)";
    Weston weston;
    if (!weston.start())
        GTEST_SKIP() << weston.error();
    // XWayland crashed or turned off, or a stale DISPLAY in a terminal
    // multiplexer: the session still names an X server.
    const QString dead = e2e::freeDisplay(250);
    const struct {
        const char *name;
        QStringList args;
        const char *platform;  // QT_QPA_PLATFORM, or null
        bool onWayland;
    } cases[] = {
        {"no platform asked for", {}, nullptr, true},
        {"-platform xcb", {QStringLiteral("-platform"), QStringLiteral("xcb")}, nullptr, false},
        {"QT_QPA_PLATFORM=xcb", {}, "xcb", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir, shots;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        env.insert(QStringLiteral("DISPLAY"), dead);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(weston.runtimeDir()));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(weston.socket()));
        QProcess game;
        game.setProcessEnvironment(env);
        game.setWorkingDirectory(dir.path());
        game.start(QStringLiteral(WURLO_BINARY), c.args);
        ASSERT_TRUE(game.waitForStarted(5000));
        if (c.onWayland) {
            EXPECT_EQ(waitForSplash(weston, game, shots.path()).size(), QSize(488, 152)) << "the splash on Wayland";
            game.terminate();
        }
        ASSERT_TRUE(game.waitForFinished(10000));
        const QString err = QString::fromLocal8Bit(game.readAllStandardError());
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        if (c.onWayland) {
            EXPECT_EQ(game.exitCode(), 0) << err.toStdString();
        } else {
            EXPECT_EQ(game.exitCode(), 1);
            EXPECT_TRUE(err.contains(QStringLiteral("no X server answers at"))) << err.toStdString();
        }
    }
}
