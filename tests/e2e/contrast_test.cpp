// The high-contrast display in the real program: --high-contrast, H, and
// the next start, read from the screen's pixels and from wurlo.ini.

#include "display/palette.h"
#include "game_fixture.h"

using namespace e2e;
using namespace wurlo;

namespace {

// The start screen as the high-contrast display shows it.
QImage highContrastStart()
{
    QImage img = startScreen().convertToFormat(QImage::Format_RGB32);
    recolourDisplay(img, faceplate::kDisplay);
    return img;
}

}  // namespace

TEST_F(Game, HighContrastFromTheCommandLineSwitchedByHAndKeptForTheNextStart)
{
    ASSERT_TRUE(x.startCommand(QStringLiteral(WURLO_BINARY " --high-contrast"), x.dir(), [](QProcessEnvironment &) {}));
    unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    const QRect display = displayArea(x.geometry(win));
    const auto shows = [&](const QImage &expected) {
        return XSession::waitFor([&] { return x.grab(display).convertToFormat(QImage::Format_RGB32) == expected; }, kWait);
    };
    ASSERT_TRUE(shows(highContrastStart()));
    // The contrast of what the screen shows, from its pixels: the lightest
    // against the darkest, each first against black.
    const QImage shot = x.grab(display).convertToFormat(QImage::Format_RGB32);
    double lightest = 0, darkest = 22;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const double c = contrastRatio(shot.pixel(x, y), qRgb(0, 0, 0));
            lightest = std::max(lightest, c);
            darkest = std::min(darkest, c);
        }
    EXPECT_GE(lightest / darkest, 7.0);

    x.focus(win);
    x.key(QStringLiteral("h"));
    EXPECT_TRUE(shows(startScreen().convertToFormat(QImage::Format_RGB32))) << "off: the colours as drawn";
    x.key(QStringLiteral("h"));
    EXPECT_TRUE(shows(highContrastStart()));
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n0\r\ncontrast=high\r\n"));

    // The next start, with no option: as it was left. Off again, the file
    // has its five lines.
    win = openGame(x.iniFile());
    ASSERT_NE(win, 0u);
    EXPECT_TRUE(shows(highContrastStart()));
    x.focus(win);
    x.key(QStringLiteral("h"));
    EXPECT_TRUE(shows(startScreen().convertToFormat(QImage::Format_RGB32)));
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
}
