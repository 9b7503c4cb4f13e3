// The game as it is played in a real X server: where its windows appear,
// what its display shows, how it answers keys and the window manager, that
// it sleeps while nothing runs, and Qt's own options.

#include "game_fixture.h"

using namespace e2e;
using namespace wurlo;

TEST_F(Game, OpensCentredWithTheStartScreenAndClosesOnRequest)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    EXPECT_EQ(splashGeometry, QRect(294, 306, 488, 152));
    const QRect geometry = x.geometry(win);
    EXPECT_EQ(geometry, QRect(327, 167, 369, 434));

    const QImage expected = startScreen();
    QImage shown;
    XSession::waitFor([&] { return (shown = x.grab(displayArea(geometry))) == expected; }, kWait);
    EXPECT_TRUE(onlyDisplayColours(shown));
    EXPECT_EQ(shown, expected) << "the display shows the start screen";

    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
}

// The pictures are raw pixels among the resources: Qt's image reader, which
// loads every image format plugin to ask which of them reads a file, never
// runs, neither for the splash nor for the handset and the other dialogs.
TEST_F(Game, ShowsItsPicturesWithoutLoadingAnImageFormatPlugin)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    XSession::waitFor([&] { return x.grab(displayArea(x.geometry(win))) == startScreen(); }, kWait);
    const QStringList plugins = imageFormatPlugins(x.gamePid());
    EXPECT_TRUE(plugins.isEmpty()) << plugins.join(QStringLiteral(", ")).toStdString();
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
}

// The window manager gets the program icon at 32 pixels and its @2x drawing
// at 64, and takes the one that fits where it shows it.
TEST_F(Game, OffersTheWindowManagerItsIconInBothDrawings)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    const std::map<int, QImage> icons = windowIcons(x.display(), win);
    ASSERT_EQ(icons.size(), 2u);
    for (int scale : {1, 2}) {
        QImage drawn = art::load(art::kIcon, scale);
        drawn.setDevicePixelRatio(1);
        ASSERT_TRUE(icons.count(drawn.width())) << drawn.width() << " px";
        EXPECT_EQ(icons.at(drawn.width()), drawn.convertToFormat(QImage::Format_ARGB32)) << drawn.width() << " px";
    }
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
}

TEST_F(Game, StartsSteersPausesResumesAndEndsAtTheWall)
{
    // Slowest speed, no hesitation: room to look between two moves.
    const unsigned long win = openGame("0\r\n625\r\n0\r\n327\r\n167\r\n");
    ASSERT_NE(win, 0u);
    const QRect area = displayArea(x.geometry(win));
    x.focus(win);
    const QImage start = x.grab(area);

    x.key(QStringLiteral("Return"));
    // The first move, not merely the first change: a busy machine may show
    // the new board before the head has moved.
    QImage first;
    XSession::waitFor([&] { return cellOf(first = x.grab(area), 9, 10) == cellGlyph(8); }, kWait);
    EXPECT_TRUE(onlyDisplayColours(first));
    EXPECT_EQ(cellOf(first, 9, 10), cellGlyph(8)) << "the head moved right";
    EXPECT_EQ(cellOf(first, 1, 10), cellGlyph(39)) << "the tail followed";

    x.key(QStringLiteral("8"));
    const QImage second = nextDisplay(area, first);
    EXPECT_EQ(cellOf(second, 9, 9), cellGlyph(9)) << "the head turned up";

    x.key(QStringLiteral("Escape"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.grab(area) == pausePicture(); }, kWait));

    x.key(QStringLiteral("Escape"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.grab(area) == second; }, 1000))
        << "resuming shows the board as it was";

    // Right, then down into the bottom wall.
    x.key(QStringLiteral("6"));
    const QImage third = nextDisplay(area, second);
    EXPECT_EQ(cellOf(third, 10, 9), cellGlyph(8));
    x.key(QStringLiteral("2"));
    const QImage fourth = nextDisplay(area, third);
    EXPECT_EQ(cellOf(fourth, 10, 10), cellGlyph(10)) << "the head turned down";
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), kWait);
    ASSERT_NE(crash, 0u) << "the game-over dialog appears";
    EXPECT_EQ(x.geometry(crash), QRect(327 - 61, 167 + 154, 518, 215));

    x.focus(crash);
    x.key(QStringLiteral("Return"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kWait));
    QImage after;
    XSession::waitFor([&] { return (after = x.grab(area)) == fourth; }, 1000);
    EXPECT_EQ(after, fourth) << "the fatal tick presents nothing: the last move stays shown";
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
}

TEST_F(Game, SleepsWhileNoGameRunsAndWhileAGameIsPaused)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    x.pointerTo({1020, 760});  // off the window: no hover, no tool-tip
    x.focus(win);
    QThread::msleep(1000);  // the first paints settle
    std::string report;
    EXPECT_LE(wakeUps(x.gamePid(), 4000, &report), 1) << "no game: " << report;
    std::cout << "context switches in 4 s without a game: " << report << std::endl;

    x.key(QStringLiteral("Return"));
    x.key(QStringLiteral("Escape"));
    QThread::msleep(1000);
    report.clear();
    EXPECT_LE(wakeUps(x.gamePid(), 4000, &report), 1) << "paused: " << report;
    std::cout << "context switches in 4 s with the game paused: " << report << std::endl;

    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
}

TEST_F(Game, QtsDisplayAndNameOptionsAreHonoured)
{
    const QString live = QString::fromLocal8Bit(DisplayString(x.display()));
    const QString dead = freeDisplay(150);
    for (const QString &display : {QString(), dead}) {
        SCOPED_TRACE(display.isEmpty() ? "DISPLAY unset" : "DISPLAY names a dead server");
        ASSERT_TRUE(x.startCommand(QStringLiteral(WURLO_BINARY " -display ") + live + QStringLiteral(" -name handset"),
                                   x.dir(), [&](QProcessEnvironment &env) {
                                       env.remove(QStringLiteral("DISPLAY"));
                                       env.remove(QStringLiteral("QT_QPA_PLATFORM"));
                                       if (!display.isEmpty())
                                           env.insert(QStringLiteral("DISPLAY"), display);
                                   }));
        const unsigned long win = openWindows();
        ASSERT_NE(win, 0u) << x.gameOutput().toStdString();
        XClassHint hint{};
        ASSERT_TRUE(XGetClassHint(x.display(), win, &hint));
        EXPECT_STREQ(hint.res_name, "handset") << "-name names the program to the X server";
        XFree(hint.res_name);
        XFree(hint.res_class);
        x.requestClose(win);
        EXPECT_EQ(x.waitForExit(), 0);
    }
}
