// The game played with pads the kernel makes, in a machine of its own (the
// virtual machine of vm_test.sh): a pad present at the start closes the
// splash, starts and steers; it pauses and resumes; input does nothing while
// another window is active; a pad pulled out pauses; one plugged in while the
// game runs plays on, a plain USB pad through the kernel's HID layer; the
// menu by pad; a Nintendo pad's A lies east; and the game sleeps while
// paused, with an idle pad and with none.

#include "fake_pads.h"
#include "game_fixture.h"

#include "core/game.h"

#include <linux/input.h>
#include <unistd.h>

using namespace e2e;
using namespace wurlo;

namespace {

// Slow enough to look between two moves, even in an emulated machine.
const QByteArray kSlow = "0\r\n625\r\n0\r\n327\r\n167\r\n";
constexpr int kLong = 30000;  // ms: an emulated machine is slow

// Whether the display shows the glyph `code` in some cell. The glyphs are
// drawn once: an emulated machine draws slowly.
bool showsGlyph(const QImage &display, int code)
{
    static std::map<int, QImage> glyphs;
    if (!glyphs.count(code))
        glyphs[code] = cellGlyph(code);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kCols; ++x)
            if (cellOf(display, x, y) == glyphs[code])
                return true;
    return false;
}

QImage menuPicture(int top, int row)
{
    QImage lcd = makeLcd();
    Canvas c(&lcd);
    drawMenu(c, top, row);
    return lcd;
}

class PadGame : public Game {
protected:
    void SetUp() override
    {
        if (access("/dev/uinput", W_OK) != 0 || access("/dev/uhid", W_OK) != 0)
            GTEST_SKIP() << "no /dev/uinput or /dev/uhid: run in the virtual machine of vm_test.sh";
        Game::SetUp();
    }
    // Waits for the display to show `what`; when it never does, keeps the
    // screen as it was in WURLO_SHOTS, if set, for a look.
    bool shows(const QRect &area, const std::function<bool(const QImage &)> &what, int ms = kLong)
    {
        if (XSession::waitFor([&] { return what(x.grab(area)); }, ms, 50))
            return true;
        if (const QString shots = qEnvironmentVariable("WURLO_SHOTS"); !shots.isEmpty())
            x.grab({0, 0, 1024, 768}).save(QStringLiteral("%1/missed-%2.png").arg(shots).arg(++missed_));
        return false;
    }
    // Nothing the pad did: the display stays `still` for a while.
    bool staysFor(const QRect &area, const QImage &still, int ms)
    {
        return !XSession::waitFor([&] { return x.grab(area) != still; }, ms, 50);
    }

private:
    int missed_ = 0;
};

}  // namespace

TEST_F(PadGame, PlayedByPadsFromTheStartToTheMenu)
{
    const QImage paused = pausePicture(), start = startScreen();
    auto xbox = std::make_unique<UinputPad>();
    ASSERT_TRUE(xbox->ok());
    ASSERT_TRUE(waitForPads(1));
    ASSERT_TRUE(x.startGame(kSlow));

    // The splash, closed by the pad's Start as by Enter.
    const unsigned long splash = x.findWindow(QStringLiteral("Telvikon - Wurlo"), kLong);
    ASSERT_NE(splash, 0u);
    x.focus(splash);
    QThread::msleep(1000);  // the game hears it has the focus
    xbox->press(BTN_START);
    const unsigned long win = x.findWindow(QStringLiteral("Wurlo"), kLong);
    ASSERT_NE(win, 0u) << "the pad's Start closed the splash";
    x.focus(win);
    QThread::msleep(1000);
    const QRect area = displayArea(x.geometry(win));
    ASSERT_TRUE(shows(area, [&](const QImage &d) { return d == start; }));

    // A starts; the hat turns up, the stick right.
    xbox->press(BTN_SOUTH);
    EXPECT_TRUE(shows(area, [](const QImage &d) { return showsGlyph(d, kHeadRight); })) << "A started the game";
    xbox->move(ABS_HAT0Y, -1);
    xbox->move(ABS_HAT0Y, 0);
    EXPECT_TRUE(shows(area, [](const QImage &d) { return showsGlyph(d, kHeadUp); })) << "the hat steered up";
    xbox->move(ABS_X, 32767);
    xbox->move(ABS_X, 0);
    EXPECT_TRUE(shows(area, [](const QImage &d) { return showsGlyph(d, kHeadRight) && !showsGlyph(d, kHeadUp); }))
        << "the stick steered right";

    // B pauses, Start resumes.
    xbox->press(BTN_EAST);
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d == paused; })) << "B paused";
    xbox->press(BTN_START);
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d != paused; })) << "Start resumed";
    xbox->press(BTN_SELECT);
    ASSERT_TRUE(shows(area, [&](const QImage &d) { return d == paused; })) << "Back paused";

    // Another window has the player: the pad does nothing.
    const Window other = XCreateSimpleWindow(x.display(), DefaultRootWindow(x.display()), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(x.display(), other);
    XSync(x.display(), False);
    QThread::msleep(500);
    x.focus(other);
    QThread::msleep(1000);  // the game hears of it
    xbox->press(BTN_START);
    EXPECT_TRUE(staysFor(area, paused, 3000)) << "Start resumed a game whose window was not active";
    x.focus(win);
    QThread::msleep(1000);
    xbox->press(BTN_START);
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d != paused; })) << "active again, Start resumed";

    // Pulled out while the game runs: paused.
    xbox.reset();
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d == paused; })) << "unplugging paused";

    // A plain USB pad plugged in while the game is under way plays on.
    auto usb = std::make_unique<UhidPad>();
    ASSERT_TRUE(usb->ok());
    ASSERT_TRUE(waitForPads(1));
    QThread::msleep(1000);  // the game opens it when it appears
    usb->press(12);  // Start
    ASSERT_TRUE(shows(area, [&](const QImage &d) { return d != paused; })) << "the USB pad's Start resumed";
    usb->hat(4);  // down into the bottom wall
    usb->hat(8);
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), kLong);
    ASSERT_NE(crash, 0u) << "the game ran into a wall";
    x.focus(crash);
    QThread::msleep(1000);
    usb->press(1);  // A: OK
    EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kLong, 200))
        << "A closed the game-over window";
    x.focus(win);
    QThread::msleep(1000);

    // The menu: the north button opens it, the shoulders scroll it, north chooses.
    const QImage first = menuPicture(0, 0), second = menuPicture(0, 1);
    usb->press(4);
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d == first; })) << "the menu opened";
    usb->press(8);  // R1: down
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d == second; })) << "R1 moved down";
    usb->press(7);  // L1: up
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d == first; })) << "L1 moved up";
    usb->press(4);  // "Ebene": the options
    const unsigned long options = x.findWindow(QStringLiteral("Einstellungen"), kLong);
    ASSERT_NE(options, 0u) << "north chose the options";
    x.focus(options);
    QThread::msleep(1000);
    usb->press(12);  // Start: OK
    EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Einstellungen"), 0) == 0; }, kLong, 200))
        << "Start closed the options";
    x.focus(win);
    QThread::msleep(1000);

    // A game by the USB pad, paused when it is pulled out.
    usb->press(12);
    ASSERT_TRUE(shows(area, [](const QImage &d) { return showsGlyph(d, kHeadRight); })) << "the USB pad's Start started";
    usb.reset();
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d == paused; })) << "unplugging the USB pad paused";

    // A Nintendo pad: its A lies east and resumes, its B lies south and pauses.
    auto nintendo = std::make_unique<UinputPad>(0x057e, 0x2009);
    ASSERT_TRUE(nintendo->ok());
    ASSERT_TRUE(waitForPads(1));
    QThread::msleep(1000);
    nintendo->press(BTN_EAST);
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d != paused; })) << "Nintendo's A resumed";
    nintendo->press(BTN_SOUTH);
    EXPECT_TRUE(shows(area, [&](const QImage &d) { return d == paused; })) << "Nintendo's B paused";

    // Paused, the game sleeps: with a pad plugged in and idle, and with none.
    x.pointerTo({1020, 760});
    QThread::msleep(1000);
    std::string report;
    EXPECT_LE(wakeUps(x.gamePid(), 4000, &report), 1) << "an idle pad: " << report;
    std::cout << "context switches in 4 s, paused, with an idle pad: " << report << std::endl;
    nintendo.reset();
    QThread::msleep(1000);
    report.clear();
    EXPECT_LE(wakeUps(x.gamePid(), 4000, &report), 1) << "no pad: " << report;
    std::cout << "context switches in 4 s, paused, with no pad: " << report << std::endl;

    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(kLong), 0);
    XDestroyWindow(x.display(), other);
}
