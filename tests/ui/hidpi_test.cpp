// The main window and a dialog on a screen of scale 2: the handset and the
// logo are the @2x drawings, pixel for pixel; the display keeps its own
// pixels, each as a 2 x 2 block of one of its two colours. Run once with
// QT_SCALE_FACTOR=2 and once with a 144 dpi screen, whose scale of 1.5 the
// game rounds to 2.

#include "display/fonts.h"
#include "display/lcd.h"
#include "fixture.h"
#include "ui/InfoUnit.h"
#include "ui/platform/process/application.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

namespace wurlo::test {
namespace {

constexpr int kScale = 2;

// How many of the image's 2 x 2 blocks inside `area` (in image pixels) are
// not one flat colour: none for a 1x picture scaled up.
int detailedBlocks(const QImage &img, const QRect &area, const QRect &skip = {})
{
    int n = 0;
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            if (skip.contains(x, y))
                continue;
            const QRgb p = img.pixel(x, y);
            n += img.pixel(x + 1, y) != p || img.pixel(x, y + 1) != p || img.pixel(x + 1, y + 1) != p;
        }
    return n;
}

class HighDpi : public WindowTest {};

TEST_F(HighDpi, TheScreenScaleIsTwo)
{
    EXPECT_EQ(qApp->devicePixelRatio(), 2.0);
}

TEST_F(HighDpi, HandsetIsTheTwiceDetailedArtAroundTheDisplaysEnlargedPixels)
{
    w->FormKeyPress(13);  // a game: creature and food on the display
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), w->size() * kScale);

    // The display: each of its pixels a 2 x 2 block, in exactly the two colours.
    const QRect display(kLcdOrigin * kScale, QSize(kLcdWidth, kLcdHeight) * kScale);
    const QImage shown = w->disp->picture().copy(QRect(kLcdOrigin, QSize(kLcdWidth, kLcdHeight)));
    int wrongColour = 0, wrongPixel = 0;
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x) {
            const QRgb p = shot.pixel(display.left() + x, display.top() + y);
            wrongColour += p != kLcdBackground && p != kLcdForeground;
            wrongPixel += p != shown.pixel(x / kScale, y / kScale);
        }
    EXPECT_EQ(wrongColour, 0);
    EXPECT_EQ(wrongPixel, 0);
    EXPECT_EQ(detailedBlocks(shot, display), 0);

    // Around it, the @2x faceplate exactly, whose detail a scaled-up 1x
    // picture would not have.
    const QImage art = QImage(QStringLiteral(":/assets/faceplate@2x.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(art.size(), QSize(371, 435) * kScale);
    int differ = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!display.contains(x, y))
                differ += shot.pixel(x, y) != art.pixel(x, y);
    EXPECT_EQ(differ, 0);
    const int blocks = shot.width() * shot.height() / 4 - display.width() * display.height() / 4;
    EXPECT_GT(detailedBlocks(shot, shot.rect(), display), blocks / 2);
}

TEST_F(HighDpi, DialogLogoIsTheTwiceDetailedArt)
{
    const QImage shot = InfoWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage art = QImage(QStringLiteral(":/assets/logo@2x.png")).convertToFormat(QImage::Format_RGB32);
    const QRect logo(InfoWnd->Image1->pos() * kScale, art.size());
    ASSERT_TRUE(shot.rect().contains(logo));
    EXPECT_EQ(shot.copy(logo), art);
    EXPECT_GT(detailedBlocks(art, art.rect()), art.width() * art.height() / 4 / 2);
}

}  // namespace
}  // namespace wurlo::test

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    wurlo::prepareApplication();  // whole scale factors, as the game has them
    wurlo::WurloApplication app(argc, argv);
    wurlo::installFontSubstitutions();
    // Closing the window writes wurlo.ini into the current directory.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    return RUN_ALL_TESTS();
}
