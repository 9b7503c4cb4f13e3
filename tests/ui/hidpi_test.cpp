// The main window and a dialog on a screen of scale 2, 3 or 4: the handset
// and the logo are the drawings of that scale, pixel for pixel; the display
// keeps its own pixels, each as a block of one of its two colours, in the
// high-contrast ones too. Run at scale 2 once with QT_SCALE_FACTOR=2 and once
// with a 144 dpi screen, whose scale of 1.5 the game rounds to 2; and with
// QT_SCALE_FACTOR=3 and 4.

#include "assets/art.h"
#include "display/lcd.h"
#include "display/palette.h"
#include "fixture.h"
#include "pixels.h"
#include "setup.h"
#include "ui/InfoUnit.h"

#include <QLabel>
#include <QPixmap>
#include <QTest>

namespace wurlo::test {
namespace {

// The screen's scale in this run (WURLO_TEST_SCALE, set with the screen).
const int kScale = [] {
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("WURLO_TEST_SCALE", &ok);
    return ok ? scale : 2;
}();

// How many of the image's kScale x kScale blocks inside `area` (in image
// pixels) are not one flat colour: none for a 1x picture scaled up.
int detailedBlocks(const QImage &img, const QRect &area, const QRect &skip = {})
{
    int n = 0;
    for (int y = area.top(); y + kScale - 1 <= area.bottom(); y += kScale)
        for (int x = area.left(); x + kScale - 1 <= area.right(); x += kScale) {
            if (skip.contains(x, y))
                continue;
            const QRgb p = img.pixel(x, y);
            bool flat = true;
            for (int dy = 0; dy < kScale && flat; ++dy)
                for (int dx = 0; dx < kScale && flat; ++dx)
                    flat = img.pixel(x + dx, y + dy) == p;
            n += !flat;
        }
    return n;
}

class HighDpi : public WindowTest {};

TEST_F(HighDpi, TheScreenScaleIsTheRunsOwn)
{
    EXPECT_EQ(qApp->devicePixelRatio(), kScale);
}

TEST_F(HighDpi, HandsetIsTheTwiceDetailedArtAroundTheDisplaysEnlargedPixels)
{
    w->FormKeyPress(13);  // a game: creature and food on the display
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), w->size() * kScale);

    // The display: each of its pixels a block of the scale, in exactly the two colours.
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

    // Around it, the faceplate of that scale exactly, whose detail a
    // scaled-up 1x picture would not have.
    const QImage drawn = art::load(art::kFaceplate, kScale).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), QSize(371, 435) * kScale);
    EXPECT_EQ(differingOutside(shot, drawn, display), 0);
    const int square = kScale * kScale;
    const int blocks = shot.width() * shot.height() / square - display.width() * display.height() / square;
    EXPECT_GT(detailedBlocks(shot, shot.rect(), display), blocks / 2);
}

// The high-contrast colours on the enlarged display, and only there: the
// handset stays its drawing.
TEST_F(HighDpi, HighContrastShowsOnTheDisplayAmidTheDetailedArt)
{
    w->FormKeyPress(13);  // a game: creature and food on the display
    QTest::keyClick(w, Qt::Key_H);
    ASSERT_TRUE(w->inHighContrast());
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect display(kLcdOrigin * kScale, QSize(kLcdWidth, kLcdHeight) * kScale);
    const QImage shown = w->disp->picture().copy(QRect(kLcdOrigin, QSize(kLcdWidth, kLcdHeight)));
    int wrongPixel = 0;
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x) {
            const QRgb high = shown.pixel(x / kScale, y / kScale) == kLcdForeground ? kHighContrastForeground
                                                                                    : kHighContrastBackground;
            wrongPixel += shot.pixel(display.left() + x, display.top() + y) != high;
        }
    EXPECT_EQ(wrongPixel, 0);
    const QImage drawn = art::load(art::kFaceplate, kScale).convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(drawn.rect().contains(shot.rect()));
    EXPECT_EQ(differingOutside(shot, drawn, display), 0);
}

TEST_F(HighDpi, DialogLogoIsTheTwiceDetailedArt)
{
    const QImage shot = InfoWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = art::load(art::kLogo, kScale).convertToFormat(QImage::Format_RGB32);
    const QRect logo(InfoWnd->Image1->pos() * kScale, drawn.size());
    ASSERT_TRUE(shot.rect().contains(logo));
    EXPECT_EQ(shot.copy(logo), drawn);
    EXPECT_GT(detailedBlocks(drawn, drawn.rect()), drawn.width() * drawn.height() / (kScale * kScale) / 2);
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
