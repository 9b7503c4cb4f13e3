// The zoom in the real program on a real X server: on a 3840 x 2160 screen
// each zoom from 1 to 4 at the start screen and during a game, the dialogs
// at each, the zoom kept across a restart and forgotten by Ctrl+0; on a
// 1920 x 1080 screen the cap, a panel's strut counted.

#include "game_fixture.h"
#include "pixels.h"
#include "ui/placement.h"

#include <set>

using namespace e2e;
using namespace wurlo;
using wurlo::test::differingOutside;

namespace {

const QSize k4K{3840, 2160};

// `image` with each pixel a z x z block.
QImage enlarged(const QImage &image, int z)
{
    return image.convertToFormat(QImage::Format_RGB32).scaled(image.size() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The faceplate as zoom `z` shows it: its drawing of that size, else (while
// none is drawn) the largest drawing below it that whole pixels enlarge.
// `drawn` says which it was.
QImage faceplateAt(int z, bool *drawn)
{
    const QImage own = art::load(art::kFaceplate, z);
    *drawn = own.size() == faceplate::kSize * z;
    if (*drawn)
        return own.convertToFormat(QImage::Format_RGB32);
    const QImage two = art::load(art::kFaceplate, 2);
    if (z % 2 == 0 && two.size() == faceplate::kSize * 2)
        return enlarged(two, z / 2);
    return enlarged(art::load(art::kFaceplate), z);
}

// Whether every z x z block of `display` is one of the display's two colours.
bool displayBlocks(const QImage &display, int z)
{
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x) {
            const QRgb p = display.pixel(x, y);
            if ((p != kLcdBackground && p != kLcdForeground) || p != display.pixel(x - x % z, y - y % z))
                return false;
        }
    return true;
}

// The share of `area`'s pixels that are neither black nor one of `colours`:
// the edges of its texts. Drawn at the zoom's size, the edges stay a pixel
// or so wide as the letters grow, so the share falls with the zoom; a
// picture enlarged from 1x, smoothed or not, keeps it or raises it.
double edgeShare(const QImage &area, const std::set<QRgb> &colours)
{
    int edge = 0, ink = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb p = area.pixel(x, y) | 0xff000000;
            if (p == qRgb(0, 0, 0))
                continue;
            ++ink;
            edge += !colours.count(p);
        }
    return ink ? double(edge) / ink : 1.0;
}

class Zoom4K : public Game {
protected:
    Zoom4K() : Game(k4K) {}

    // The main window at zoom `z`: its size, the display as `lcd` enlarged
    // (or in z x z blocks of its two colours, `lcd` null: a game runs), the
    // faceplate around it.
    void checkWindow(unsigned long win, int z, const QImage &lcd, const char *when)
    {
        SCOPED_TRACE(std::string(when) + ", zoom " + std::to_string(z));
        ASSERT_TRUE(XSession::waitFor([&] { return x.geometry(win).size() == kWindowSize * z; }, kWait))
            << x.geometry(win).width() << "x" << x.geometry(win).height();
        const QRect window = x.geometry(win);
        const QRect display(faceplate::kDisplay.topLeft() * z, faceplate::kDisplay.size() * z);
        QImage shot;
        const bool shown = XSession::waitFor(
            [&] {
                shot = x.grab(window).convertToFormat(QImage::Format_RGB32);
                const QImage d = shot.copy(display);
                return lcd.isNull() ? displayBlocks(d, z) : d == enlarged(lcd, z);
            },
            kWait);
        EXPECT_TRUE(shown) << "the display's pixels, each z x z";

        bool drawn = false;
        const QImage face = faceplateAt(z, &drawn);
        EXPECT_EQ(differingOutside(shot, face, display), 0) << "the faceplate around it";
        if (!drawn)
            missingArt.insert(z);
    }

    // Opens the dialog the menu's item `item` (0 options, 2 best score)
    // opens and checks it at zoom `z` beside the window at `window`.
    void checkDialog(unsigned long win, int z, int item)
    {
        const QString title = item == 0 ? QStringLiteral("Einstellungen") : QStringLiteral("RekWnd");
        SCOPED_TRACE(title.toStdString() + ", zoom " + std::to_string(z));
        x.focus(win);
        x.key(QStringLiteral("F1"));  // the instructions: the menu starts at its top again
        x.key(QStringLiteral("F10"));
        for (int i = 0; i < item; ++i)
            x.key(QStringLiteral("Next"));
        x.key(QStringLiteral("F10"));
        const unsigned long dialog = x.findWindow(title, kWait);
        ASSERT_NE(dialog, 0u);
        const QSize size = item == 0 ? QSize(235, 142) : QSize(524, 163);
        const QPoint offset = item == 0 ? QPoint(65, 204) : QPoint(-67, 151);
        EXPECT_TRUE(XSession::waitFor([&] { return x.geometry(dialog).size() == size * z; }, kWait));
        const QRect at = x.geometry(dialog);
        EXPECT_EQ(at.topLeft() - x.geometry(win).topLeft(), offset * z);
        XSession::waitFor([] { return false; }, 200);  // painted
        const QImage shot = x.grab(at).convertToFormat(QImage::Format_RGB32);
        // Its texts: the title words (1x places), drawn at the zoom's size.
        const QRect texts = item == 0 ? QRect(8, 24, 64, 48) : QRect(176, 24, 300, 80);
        const std::set<QRgb> colours{qRgb(255, 255, 0), qRgb(255, 0, 0)};
        const double share = edgeShare(shot.copy(QRect(texts.topLeft() * z, texts.size() * z)), colours);
        if (z == 1)
            edgeAt1[item] = share;
        else
            EXPECT_LT(share, edgeAt1[item] * 0.75) << "blurred: " << share << " of the ink is edge, at 1x "
                                                   << edgeAt1[item];
        if (item == 2) {
            // The logo: art enlarged by whole pixels only.
            const QImage two = art::load(art::kLogo, 2);
            const QImage logo = z % 2 == 0 ? enlarged(two, z / 2) : enlarged(art::load(art::kLogo), z);
            if (art::load(art::kLogo, z).size() == art::load(art::kLogo).size() * z)
                EXPECT_EQ(shot.copy(QRect(QPoint(16, 24) * z, logo.size())),
                          art::load(art::kLogo, z).convertToFormat(QImage::Format_RGB32));
            else
                EXPECT_EQ(shot.copy(QRect(QPoint(16, 24) * z, logo.size())), logo);
        }
        x.focus(dialog);
        x.key(QStringLiteral("Return"));
        EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(title, 0) == 0; }, kWait));
    }

    std::set<int> missingArt;
    double edgeAt1[3] = {};
};

}  // namespace

TEST_F(Zoom4K, EachZoomAtTheStartAndInAGameWithItsDialogsKeptAndForgotten)
{
    // Slow ticks: the game runs the whole way down without reaching a wall.
    unsigned long win = openGame("1\r\n3000\r\n0\r\n1735\r\n863\r\n");
    ASSERT_NE(win, 0u);
    const QPoint corner = x.geometry(win).topLeft();
    EXPECT_EQ(corner, QPoint((3840 - 369) / 2, (2160 - 434) / 2));
    for (int z = 1; z <= 4; ++z) {
        if (z > 1) {
            x.focus(win);
            x.key(QStringLiteral("ctrl+plus"));
        }
        checkWindow(win, z, startScreen(), "start screen");
        EXPECT_EQ(x.geometry(win).topLeft(), QPoint(corner.x(), std::min(corner.y(), 2160 - 434 * z)))
            << "the corner kept where the zoomed window has room, else moved just enough";
    }
    x.focus(win);
    x.key(QStringLiteral("ctrl+plus"));  // at the cap: nothing
    checkWindow(win, 4, startScreen(), "start screen, past the cap");
    x.key(QStringLiteral("ctrl+0"));
    for (int z = 1; z <= 4; ++z) {
        if (z > 1) {
            x.focus(win);
            x.key(QStringLiteral("ctrl+plus"));
        }
        checkDialog(win, z, 0);
        checkDialog(win, z, 2);
    }

    // A game, running and paused, at each zoom on the way down. (Xvfb has
    // no window manager: the keyboard goes where the pointer is unless it
    // is given to the window, which shrinks from under the pointer.)
    const auto key = [&](const char *keys) {
        x.focus(win);
        x.key(QString::fromLatin1(keys));
    };
    key("Return");
    for (int z = 4; z >= 1; --z) {
        if (z < 4)
            key("ctrl+minus");
        checkWindow(win, z, {}, "running");
        key("Escape");
        checkWindow(win, z, pausePicture(), "paused");
        key("Escape");
    }
    key("ctrl+minus");  // at 1: nothing
    checkWindow(win, 1, {}, "running, below 1");
    key("ctrl+equal");
    key("ctrl+KP_Add");
    checkWindow(win, 3, {}, "running, = and the keypad's +");
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    QByteArrayList ini = x.iniFile().split('\n');
    EXPECT_EQ(ini.size(), 8) << x.iniFile().toStdString();
    EXPECT_TRUE(x.iniFile().endsWith("\r\n0\r\nzoom=3\r\n")) << x.iniFile().toStdString();

    // The next start: at 3, the splash too; the game-over dialog follows,
    // the ticks quick again.
    ini[1] = "125\r";
    win = openGame(ini.join('\n'));
    ASSERT_NE(win, 0u);
    const QPoint at = x.geometry(win).topLeft();
    EXPECT_EQ(splashGeometry, QRect(at + QPoint(-33, 139) * 3, QSize(488, 152) * 3));
    checkWindow(win, 3, startScreen(), "the next start");
    x.focus(win);
    x.key(QStringLiteral("Return"));  // straight into the wall
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), 3 * kWait);
    ASSERT_NE(crash, 0u);
    EXPECT_EQ(x.geometry(crash), QRect(at + QPoint(-61, 154) * 3, QSize(518, 215) * 3));
    x.focus(crash);
    x.key(QStringLiteral("Return"));
    ASSERT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kWait));
    x.focus(win);
    x.key(QStringLiteral("ctrl+0"));
    checkWindow(win, 1, {}, "Ctrl+0");
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile().count("\r\n"), 5) << "forgotten: five lines again, " << x.iniFile().toStdString();
    EXPECT_FALSE(x.iniFile().contains("zoom"));

    if (!missingArt.empty()) {
        std::string zooms;
        for (const int z : missingArt)
            zooms += std::to_string(z) + ' ';
        GTEST_SKIP() << "no faceplate art drawn for zoom " << zooms
                     << "yet: compared with the largest drawing below it, enlarged by whole pixels";
    }
}

namespace {

// A 1920 x 1080 screen whose free area a panel's strut may make smaller
// (_NET_WORKAREA, as a window manager sets it).
class ZoomCap : public Game, public ::testing::WithParamInterface<int> {
protected:
    ZoomCap() : Game({1920, 1080}) {}
    void SetUp() override
    {
        Game::SetUp();
        if (HasFatalFailure() || GetParam() == 1080)
            return;
        const long area[4] = {0, 0, 1920, GetParam()};
        XChangeProperty(x.display(), DefaultRootWindow(x.display()), XInternAtom(x.display(), "_NET_WORKAREA", False),
                        XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(area), 4);
        XSync(x.display(), False);
    }
};

}  // namespace

TEST_P(ZoomCap, ZoomFourOpensAtTheLargestStepTheFreeAreaHasRoomFor)
{
    const int cap = GetParam() >= 868 ? 2 : 1;
    ASSERT_TRUE(x.startCommand(QStringLiteral(WURLO_BINARY " --zoom 4"), x.dir(), [](QProcessEnvironment &) {}));
    const unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    EXPECT_EQ(x.geometry(win).size(), kWindowSize * cap);
    EXPECT_TRUE(QRect(0, 0, 1920, GetParam()).contains(x.geometry(win)));
    x.focus(win);
    x.key(QStringLiteral("ctrl+plus"));
    XSession::waitFor([] { return false; }, 300);
    EXPECT_EQ(x.geometry(win).size(), kWindowSize * cap) << "at the cap Ctrl+Plus does nothing";
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile().contains("zoom=2"), cap == 2) << "the zoom in force is kept";
}

INSTANTIATE_TEST_SUITE_P(Screen1920x1080, ZoomCap, ::testing::Values(1080, 860),
                         [](const auto &info) { return "FreeLines" + std::to_string(info.param); });
