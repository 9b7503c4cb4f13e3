// The whole game without a mouse, the sound switched off at the sound
// device, steering by presses on the display, and what a screen reader
// finds: the real game in its own X server.

#include "xsession.h"

#include "core/game.h"
#include "display/faceplate.h"
#include "display/lcd.h"
#include "display/screens.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using e2e::XSession;
using namespace wurlo;

namespace {

constexpr int kWait = 5000;

class Reach : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.startServer(1024, 768)) << "Xvfb did not start"; }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "game output:\n" << x.gameOutput().toStdString();
    }
    // Starts the game under the AT-SPI script, with "en": in English.
    void readThroughAtSpi(const char *language);

    // Closes the splash with Enter and returns the main window.
    unsigned long openWindows()
    {
        const unsigned long splash = x.findWindow(QStringLiteral("Telvikon - Wurlo"));
        if (!splash)
            return 0;
        x.focus(splash);
        x.key(QStringLiteral("Return"));
        const unsigned long win = x.findWindow(QStringLiteral("Wurlo"));
        if (win) {
            area = faceplate::kDisplay.translated(x.geometry(win).topLeft());
            x.focus(win);
        }
        return win;
    }

    bool shows(const QImage &expected) { return XSession::waitFor([&] { return x.grab(area) == expected; }, kWait); }

    QImage nextDisplay(const QImage &from)
    {
        QImage now;
        XSession::waitFor([&] { return (now = x.grab(area)) != from; }, kWait);
        return now;
    }

    // Ends a game at the wall and closes the game-over dialog, all by keys.
    void playIntoTheWall(unsigned long win)
    {
        x.key(QStringLiteral("Return"));
        const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), kWait);
        ASSERT_NE(crash, 0u) << "the game ended at the wall";
        QThread::msleep(500);  // the crash sound's time to reach the device
        x.focus(crash);
        x.key(QStringLiteral("Return"));
        ASSERT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kWait));
        x.focus(win);
    }

    XSession x;
    QRect area;
};

QImage lcdOf(const std::function<void(Canvas &)> &draw)
{
    QImage lcd = makeLcd();
    Canvas c(&lcd);
    draw(c);
    return lcd;
}

QImage cellGlyph(int code)
{
    return lcdOf([code](Canvas &c) { drawCell(c, 0, 0, code); }).copy(0, 0, 10, 10);
}

QImage cellOf(const QImage &display, int x, int y)
{
    return display.copy(10 * x, 10 * y, 10, 10);
}

}  // namespace

TEST_F(Reach, MenuOptionsBestScoreInstructionsAndTheEndByKeyboardAlone)
{
    ASSERT_TRUE(x.startGame("1\r\n125\r\n0\r\n327\r\n167\r\n"));
    const unsigned long win = openWindows();
    ASSERT_NE(win, 0u);

    x.key(QStringLiteral("F10"));
    EXPECT_TRUE(shows(lcdOf([](Canvas &c) { drawMenu(c, 0, 0); }))) << "F10 opens the menu";
    x.key(QStringLiteral("F10"));  // "Ebene": the options
    const unsigned long options = x.findWindow(QStringLiteral("Einstellungen"), kWait);
    ASSERT_NE(options, 0u);
    x.focus(options);
    for (const char *key : {"Tab", "End", "Tab", "Home", "Return"})  // fastest, no hesitation
        x.key(QString::fromLatin1(key));
    ASSERT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Einstellungen"), 0) == 0; }, kWait));

    x.focus(win);
    for (const char *key : {"Next", "Next", "Prior", "Next"})
        x.key(QString::fromLatin1(key));
    EXPECT_TRUE(shows(lcdOf([](Canvas &c) { drawMenu(c, 0, 2); }))) << "the main block's Page Down and Up";
    x.key(QStringLiteral("Menu"));  // "Rekord"
    const unsigned long best = x.findWindow(QStringLiteral("RekWnd"), kWait);
    ASSERT_NE(best, 0u) << "the best score";
    x.focus(best);
    x.key(QStringLiteral("Return"));
    ASSERT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("RekWnd"), 0) == 0; }, kWait));

    x.focus(win);
    x.key(QStringLiteral("F1"));
    EXPECT_TRUE(shows(lcdOf([](Canvas &c) { drawAnleitung(c, QString::fromUtf8("Menü")); })))
        << "F1 shows the instructions";
    playIntoTheWall(win);  // at the new speed, without hesitating
    x.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(x.waitForExit(), 0);
    const QList<QByteArray> lines = x.iniFile().split('\n');
    ASSERT_EQ(lines.size(), 6) << x.iniFile().toStdString();
    EXPECT_EQ(lines[0], "0\r");
    EXPECT_EQ(lines[1], "50\r") << "the fastest level";
    EXPECT_EQ(lines[3] + lines[4], "327\r167\r");
}

TEST_F(Reach, SoundOffWritesNothingToTheSoundDeviceAcrossARestart)
{
    // ALSA's default device writes what is played into a file.
    const QString played = x.dir() + QStringLiteral("/played.raw");
    {
        QFile rc(x.dir() + QStringLiteral("/.asoundrc"));
        ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
        rc.write("pcm.!default { type file slave.pcm \"null\" format \"raw\" file \"" + played.toUtf8() + "\" }\n");
    }
    const auto start = [&] {
        return x.startCommand(QStringLiteral("'" WURLO_BINARY "'"), x.dir(), [&](QProcessEnvironment &env) {
            env.insert(QStringLiteral("HOME"), x.dir());
            env.remove(QStringLiteral("ALSA_CONFIG_PATH"));
        });
    };
    const auto bytesPlayed = [&] { return QFileInfo(played).exists() ? QFileInfo(played).size() : 0; };
    // The file less its best score: a morsel may lie on the way into the wall.
    const auto settingsBeside = [&] {
        QList<QByteArray> lines = x.iniFile().split('\n');
        if (lines.size() > 2)
            lines[2] = "best\r";
        return lines.join('\n');
    };
    const QByteArray five = "0\r\n125\r\n0\r\n327\r\n167\r\n";  // straight into the wall
    {
        QFile ini(x.dir() + QStringLiteral("/wurlo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(five);
    }

    ASSERT_TRUE(start());
    unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    x.key(QStringLiteral("m"));
    playIntoTheWall(win);
    EXPECT_EQ(bytesPlayed(), 0) << "off: the crash sound never reached the device";
    x.key(QStringLiteral("ctrl+q"));
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(settingsBeside(), "0\r\n125\r\nbest\r\n327\r\n167\r\n1\r\n") << "off is kept as a sixth line";

    ASSERT_TRUE(start());
    win = openWindows();
    ASSERT_NE(win, 0u);
    playIntoTheWall(win);
    EXPECT_EQ(bytesPlayed(), 0) << "still off after the restart";
    x.key(QStringLiteral("m"));
    playIntoTheWall(win);
    EXPECT_TRUE(XSession::waitFor([&] { return bytesPlayed() > 0; }, kWait)) << "on again: the crash is heard";
    x.key(QStringLiteral("ctrl+q"));
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(settingsBeside(), "0\r\n125\r\nbest\r\n327\r\n167\r\n") << "on: the five-line file";
}

TEST_F(Reach, PressesOnTheDisplaySteerAndOneBehindTheHeadDoesNothing)
{
    ASSERT_TRUE(x.startGame("0\r\n625\r\n0\r\n327\r\n167\r\n"));  // slowest: room between two moves
    const unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    const auto pressCell = [&](int cx, int cy) {
        x.mouseMove(area.topLeft() + QPoint(10 * cx + 5, 10 * cy + 5));
        x.mouseDown();
        x.mouseUp();
    };
    x.key(QStringLiteral("Return"));
    const QImage first = nextDisplay(x.grab(area));
    ASSERT_EQ(cellOf(first, 9, 10), cellGlyph(kHeadRight));
    pressCell(9, 2);  // above the head's row
    const QImage second = nextDisplay(first);
    EXPECT_EQ(cellOf(second, 9, 9), cellGlyph(kHeadUp)) << "turned up";
    pressCell(9, 10);  // behind the head, in its column
    const QImage third = nextDisplay(second);
    EXPECT_EQ(cellOf(third, 9, 8), cellGlyph(kHeadUp)) << "straight on";
    pressCell(2, 8);  // left of its column
    const QImage fourth = nextDisplay(third);
    EXPECT_EQ(cellOf(fourth, 8, 8), cellGlyph(kHeadLeft)) << "turned left";
    x.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(x.waitForExit(), 0);
}

// A screen reader's view through AT-SPI on a private D-Bus session: the
// eight keys as named push buttons, one pressed through its action, and the
// display's name following what it shows.
TEST_F(Reach, AScreenReaderFindsNamesAndPressesTheKeys)
{
    readThroughAtSpi("");
}

// The same in English, --lang en: every name in English.
TEST_F(Reach, AScreenReaderFindsTheNamesInEnglish)
{
    readThroughAtSpi("en");
}

void Reach::readThroughAtSpi(const char *language)
{
    for (const char *needed : {"/usr/bin/dbus-run-session", "/usr/libexec/at-spi-bus-launcher"})
        if (!QFileInfo::exists(QString::fromLatin1(needed)))
            GTEST_SKIP() << needed << " is missing (dbus, at-spi2-core)";
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pyatspi")})
        != 0)
        GTEST_SKIP() << "Debian's python3-pyatspi is missing";
    ASSERT_TRUE(x.startCommand(QStringLiteral("dbus-run-session -- /usr/bin/python3 '" WURLO_ATSPI_SCRIPT "' '" WURLO_BINARY
                                              "' ") + QLatin1String(language),
                               x.dir(), [](QProcessEnvironment &) {}));
    // The splash closed, the script takes over (and may be done with the
    // main window before anyone else sees it).
    const unsigned long splash = x.findWindow(QStringLiteral("Telvikon - Wurlo"), 40000);  // after the bus
    if (!splash)
        x.terminateGame();
    ASSERT_NE(splash, 0u);
    x.focus(splash);
    x.key(QStringLiteral("Return"));
    const int status = x.waitForExit(60000);
    const QString output = x.gameOutput();
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("all found"))) << output.toStdString();
}

// M while a game runs tells "Ton aus" on the bezel under the display: the
// board stays in sight, move after move. Another program taking the
// keyboard pauses the game, as Escape does; a tool-tip of the game's own
// does not.
TEST_F(Reach, TheSoundSwitchLeavesTheBoardInSightAndLookingAwayPauses)
{
    ASSERT_TRUE(x.startGame("0\r\n625\r\n0\r\n327\r\n167\r\n"));  // slowest
    const unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    const QRect strip = faceplate::kBesideDisplay.translated(area.topLeft() - faceplate::kDisplay.topLeft());
    const QImage bezel = x.grab(strip);
    x.key(QStringLiteral("Return"));
    const QImage first = nextDisplay(x.grab(area));
    ASSERT_EQ(cellOf(first, 9, 10), cellGlyph(kHeadRight));
    x.key(QStringLiteral("m"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.grab(strip) != bezel; }, kWait)) << "the word on the bezel";
    const QImage second = nextDisplay(first);
    EXPECT_EQ(cellOf(second, 10, 10), cellGlyph(kHeadRight)) << "the board in sight under the word's time";
    EXPECT_TRUE(XSession::waitFor([&] { return x.grab(strip) == bezel; }, kWait)) << "the word gone";

    // The pointer resting on a key: its tool-tip comes, the game runs on.
    x.pointerTo(x.geometry(win).topLeft() + faceplate::kRedKey.center());
    QThread::msleep(1500);
    const QImage beforeAway = x.grab(area);
    EXPECT_NE(nextDisplay(beforeAway), beforeAway) << "still running beside the tool-tip";

    // Another program's window takes the keyboard.
    const unsigned long other = x.openOtherWindow();
    x.focus(other);
    const auto showsPause = [&] {
        // The pause picture stands over the display window whatever lies beneath.
        QImage face(faceplate::kSize, QImage::Format_RGB32);
        Canvas c(&face);
        drawPause(c);
        return x.grab(area) == face.copy(faceplate::kDisplay);
    };
    EXPECT_TRUE(XSession::waitFor(showsPause, kWait)) << "paused as the focus went elsewhere";
    x.focus(win);
    QThread::msleep(1000);
    EXPECT_TRUE(showsPause()) << "only the player resumes";
    x.key(QStringLiteral("Escape"));
    const QImage resumed = x.grab(area);
    EXPECT_FALSE(showsPause());
    EXPECT_NE(nextDisplay(resumed), resumed) << "running again";
    x.key(QStringLiteral("ctrl+q"));
    EXPECT_EQ(x.waitForExit(), 0);
}
