// The main window and a dialog on a screen of scale 2: the handset and the
// logo are the @2x drawings, pixel for pixel; the display keeps its own
// pixels, each as a 2 x 2 block of one of its two colours. Run once with
// QT_SCALE_FACTOR=2 and once with a 144 dpi screen, whose scale of 1.5 the
// game rounds to 2.

#include "assets/art.h"
#include "display/lcd.h"
#include "display/palette.h"
#include "fixture.h"
#include "setup.h"
#include "ui/InfoUnit.h"

#include <QLabel>
#include <QPixmap>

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
    const QImage drawn = art::load(art::kFaceplate, kScale).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), QSize(371, 435) * kScale);
    int differ = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!display.contains(x, y))
                differ += shot.pixel(x, y) != drawn.pixel(x, y);
    EXPECT_EQ(differ, 0);
    const int blocks = shot.width() * shot.height() / 4 - display.width() * display.height() / 4;
    EXPECT_GT(detailedBlocks(shot, shot.rect(), display), blocks / 2);
}

TEST_F(HighDpi, HighContrastShowsOnTheDisplayAroundWhichTheArtStays)
{
    w->FormKeyPress(13);
    w->switchContrast();
    ASSERT_TRUE(w->inHighContrast());
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect display(kLcdOrigin * kScale, QSize(kLcdWidth, kLcdHeight) * kScale);
    const QImage shown = w->disp->picture().copy(QRect(kLcdOrigin, QSize(kLcdWidth, kLcdHeight)));
    int wrong = 0;
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x) {
            const bool dark = shown.pixel(x / kScale, y / kScale) == kLcdForeground;
            wrong += shot.pixel(display.left() + x, display.top() + y)
                     != (dark ? kHighContrastForeground : kHighContrastBackground);
        }
    EXPECT_EQ(wrong, 0) << "of " << display.width() * display.height();
    const QImage drawn = art::load(art::kFaceplate, kScale).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.copy(0, 0, display.left(), shot.height()), drawn.copy(0, 0, display.left(), shot.height()));
}

TEST_F(HighDpi, DialogLogoIsTheTwiceDetailedArt)
{
    const QImage shot = InfoWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = art::load(art::kLogo, kScale).convertToFormat(QImage::Format_RGB32);
    const QRect logo(InfoWnd->Image1->pos() * kScale, drawn.size());
    ASSERT_TRUE(shot.rect().contains(logo));
    EXPECT_EQ(shot.copy(logo), drawn);
    EXPECT_GT(detailedBlocks(drawn, drawn.rect()), drawn.width() * drawn.height() / 4 / 2);
}

TEST_F(HighDpi, OkButtonsCheckMarkIsTheTwiceDetailedArt)
{
    // At the size it is drawn for (the style's icon size follows the font
    // resolution), compared as the button paints it, premultiplied.
    const auto format = QImage::Format_ARGB32_Premultiplied;
    const QSize size = art::load(art::kCheck).size();
    const QImage shown = InfoWnd->ok->icon().pixmap(size, kScale).toImage().convertToFormat(format);
    const QImage drawn = art::load(art::kCheck, kScale).convertToFormat(format);
    ASSERT_EQ(shown.size(), drawn.size());
    EXPECT_EQ(shown, drawn);
}

}  // namespace
}  // namespace wurlo::test

int main(int argc, char **argv)
{
    return wurlo::test::runWidgetTests(argc, argv);
}
