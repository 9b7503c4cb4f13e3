// The real game in a real X server: where its windows appear, what its
// display shows, how it answers keys and the window manager.

#include "xsession.h"

#include "display/lcd.h"
#include "display/screens.h"

#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

using e2e::XSession;
using namespace wurlo;

namespace {

constexpr int kWait = 5000;

QRect displayArea(const QRect &window)
{
    return {window.topLeft() + QPoint(79, 109), QSize(200, 110)};
}

bool onlyDisplayColours(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (p != kLcdBackground && p != kLcdForeground)
                return false;
        }
    return true;
}

// The pause picture: display background and the dark "Pause", nothing else.
bool isPausePicture(const QImage &img)
{
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (p == qRgb(0, 0, 0))
                ++dark;
            else if (p != kLcdBackground)
                return false;
        }
    return dark > 100;
}

// Cell (x, y) of the display as `code` draws it.
QImage cellGlyph(int code)
{
    QImage lcd = makeLcd();
    Canvas c(&lcd);
    drawCell(c, 0, 0, code);
    return lcd.copy(0, 0, 10, 10);
}

QImage cellOf(const QImage &display, int x, int y)
{
    return display.copy(10 * x, 10 * y, 10, 10);
}

QImage startScreen()
{
    QImage lcd = makeLcd();
    Canvas c(&lcd);
    drawStartScreen(c);
    return lcd;
}

class Game : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.startServer(1024, 768)) << "Xvfb did not start"; }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "game output:\n" << x.gameOutput().toStdString();
    }

    // Starts the game, checks and closes the splash, and returns the main
    // window once it is on the screen.
    unsigned long openGame(const QByteArray &ini = {})
    {
        if (!x.startGame(ini))
            return 0;
        const unsigned long splash = x.findWindow(QStringLiteral("Telvikon - Wurlo"));
        if (!splash)
            return 0;
        EXPECT_EQ(x.findWindow(QStringLiteral("Wurlo"), 0), 0u) << "the splash comes before the main window";
        splashGeometry = x.geometry(splash);
        x.focus(splash);
        x.key(QStringLiteral("Return"));
        return x.findWindow(QStringLiteral("Wurlo"));
    }

    // Waits until the display differs from `from`, and returns it.
    QImage nextDisplay(const QRect &area, const QImage &from)
    {
        QImage now;
        XSession::waitFor([&] { return (now = x.grab(area)) != from; }, kWait);
        return now;
    }

    XSession x;
    QRect splashGeometry;
};

}  // namespace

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

TEST_F(Game, StartsSteersPausesResumesAndEndsAtTheWall)
{
    // Slowest speed, no hesitation: room to look between two moves.
    const unsigned long win = openGame("0\r\n625\r\n0\r\n327\r\n167\r\n");
    ASSERT_NE(win, 0u);
    const QRect area = displayArea(x.geometry(win));
    x.focus(win);
    const QImage start = x.grab(area);

    x.key(QStringLiteral("Return"));
    const QImage first = nextDisplay(area, start);
    EXPECT_TRUE(onlyDisplayColours(first));
    EXPECT_EQ(cellOf(first, 9, 10), cellGlyph(8)) << "the head moved right";
    EXPECT_EQ(cellOf(first, 1, 10), cellGlyph(39)) << "the tail followed";

    x.key(QStringLiteral("8"));
    const QImage second = nextDisplay(area, first);
    EXPECT_EQ(cellOf(second, 9, 9), cellGlyph(9)) << "the head turned up";

    x.key(QStringLiteral("Escape"));
    QImage paused;
    EXPECT_TRUE(XSession::waitFor([&] { return isPausePicture(paused = x.grab(area)); }, kWait));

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

namespace {

// A crash.wav beside the game that no audio layer should ever be given: the
// header-only file is a recording cut off after its header.
struct BrokenSound {
    const char *name;
    QByteArray bytes;
    qint64 size;  // the file is then extended (sparsely) to this size
};

void PrintTo(const BrokenSound &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray wavHeader(quint32 dataSize)
{
    QByteArray h("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\0\0\0\0", 44);
    qToLittleEndian(quint32(36 + dataSize), h.data() + 4);
    qToLittleEndian(dataSize, h.data() + 40);
    return h;
}

// Reads a field such as VmHWM (kB) of the game's /proc status.
long procStatusKb(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

class BrokenSoundFile : public Game, public ::testing::WithParamInterface<BrokenSound> {};

}  // namespace

// The crash sound is asked for, its file is unplayable: silence, no memory
// spent on it, and the game still ends at once when its window is closed.
TEST_P(BrokenSoundFile, PlaysNothingAndTheGameEndsPromptly)
{
    const BrokenSound &c = GetParam();
    {
        QFile f(x.dir() + QStringLiteral("/crash.wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        ASSERT_TRUE(f.resize(std::max<qint64>(c.size, c.bytes.size())));
    }
    // No hesitation: straight on into the right wall, a second after the start.
    const unsigned long win = openGame("0\r\n125\r\n0\r\n327\r\n167\r\n");
    ASSERT_NE(win, 0u);
    x.focus(win);
    x.key(QStringLiteral("Return"));
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), kWait);
    ASSERT_NE(crash, 0u) << "the game ended at the wall";
    QThread::msleep(300);  // time for a wrongly loaded sound to fill memory
    const long peakKb = procStatusKb(x.gamePid(), "VmHWM:");
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 100 * 1024) << "the sound file was read into memory";
    x.focus(crash);
    x.key(QStringLiteral("Return"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kWait));
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(1000), 0) << "the game did not end within a second of its window closing";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenSoundFile,
                         ::testing::Values(BrokenSound{"Empty", {}, 0}, BrokenSound{"HeaderOnly", wavHeader(100000), 0},
                                           BrokenSound{"Garbage", QByteArray("RIFF\x20\0\0\0WAVE and then only words"), 0},
                                           BrokenSound{"Huge", wavHeader(quint32((1 << 30) - 44)), qint64(1) << 30}),
                         [](const auto &info) { return std::string(info.param.name); });

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // this process only renders expectations
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    return RUN_ALL_TESTS();
}
