// The high-contrast display: who decides, the colours it shows, H at any
// time, the dialogs' texts, and what wurlo.ini keeps of it.

#include "display/lcd.h"
#include "display/palette.h"
#include "fixture.h"
#include "ui/contrast.h"
#include "ui/settings.h"

#include <QLabel>
#include <QTest>
#include <set>

namespace wurlo::test {
namespace {

// Pairs each of the three choices with both system modes.
TEST(ContrastChoice, ThePlayersChoiceElseTheSystemsModeAndWhatHMakesOfIt)
{
    // Switching on is stored as High whatever the system says. Switching off goes back to System
    // if the system's mode is off, and needs an explicit Normal if it is on, since System would
    // then show high contrast again.
    const struct {
        Contrast choice;
        bool system;
        bool shown;
        Contrast afterH;
    } cases[] = {
        {Contrast::System, false, false, Contrast::High},
        {Contrast::High, false, true, Contrast::System},  // off again: nothing left to keep
        {Contrast::System, true, true, Contrast::Normal}, // switched off against the system: kept
        {Contrast::Normal, true, false, Contrast::High},
        {Contrast::High, true, true, Contrast::Normal},
        {Contrast::Normal, false, false, Contrast::High},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(highContrast(c.choice, c.system), c.shown) << int(c.choice) << " " << c.system;
        EXPECT_EQ(toggled(c.choice, c.system), c.afterH) << int(c.choice) << " " << c.system;
        // Feeds the toggled choice back in: Normal with the system's mode on is not shown, H makes
        // it High, and that is shown.
        EXPECT_NE(highContrast(toggled(c.choice, c.system), c.system), c.shown) << "H always switches";
    }
}

TEST(Palette, ContrastRatiosAndTheDialogsTextsLightenedOnlyWhereTooDark)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so white on black
    // gives 1.05 / 0.05 = 21, and a colour on itself gives 1.
    EXPECT_DOUBLE_EQ(contrastRatio(qRgb(255, 255, 255), qRgb(0, 0, 0)), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(qRgb(10, 20, 30), qRgb(10, 20, 30)), 1.0);
    EXPECT_NEAR(contrastRatio(kLcdBackground, kLcdForeground), 5.4, 0.05);
    EXPECT_GE(contrastRatio(kHighContrastBackground, kHighContrastForeground), 7.0);

    const QRgb black = qRgb(0, 0, 0);
    for (const QColor c : {QColor(0, 0, 255), QColor(255, 0, 0), QColor(100, 100, 255)}) {
        // Going all the way to white would pass the contrast check but fail the hue check, because
        // QColor reports hue -1 for colours without one.
        const QColor shown = highContrastText(c);
        EXPECT_GE(contrastRatio(shown.rgb(), black), kDialogContrast) << c.name().toStdString();
        // Towards white from its own colour: the same hue, paler.
        EXPECT_EQ(shown.hue(), c.hue()) << c.name().toStdString();
    }
    for (const QColor c : {QColor(255, 255, 0), QColor(255, 255, 255)})
        EXPECT_EQ(highContrastText(c), c) << "already plain on black";
}

TEST(Palette, OnlyTheDisplaysTwoColoursInsideTheDisplayChange)
{
    // A strip across the display's left edge: both colours on either side.
    const QRect part(faceplate::kDisplay.left() - 4, faceplate::kDisplay.top(), 8, 2);
    // Row 0 alternates the display's two colours. Row 1 holds a colour that is neither, which must
    // survive even inside the display.
    QImage img(part.size(), QImage::Format_RGB32);
    for (int x = 0; x < 8; ++x) {
        img.setPixel(x, 0, x % 2 ? kLcdForeground : kLcdBackground);
        img.setPixel(x, 1, qRgb(1, 2, 3));
    }
    // The rectangle places the image on the faceplate: it starts 4 pixels left of the display, so
    // columns 0 to 3 lie outside and 4 to 7 inside.
    recolourDisplay(img, part);
    for (int x = 0; x < 8; ++x) {
        const QRgb drawn = x % 2 ? kLcdForeground : kLcdBackground;
        const QRgb high = x % 2 ? kHighContrastForeground : kHighContrastBackground;
        EXPECT_EQ(img.pixel(x, 0), x < 4 ? drawn : high) << x;
        EXPECT_EQ(img.pixel(x, 1), qRgb(1, 2, 3)) << x;
    }
}

class HighContrast : public WindowTest {
protected:
    // Grabs the window as the player sees it, whereas shownDisplay() gives the pixels before
    // recolouring. RGB32 makes them comparable with the opaque colour constants.
    QImage shown() const { return w->grab(faceplate::kDisplay).toImage().convertToFormat(QImage::Format_RGB32); }
};

// The colours of an image, each once.
std::set<QRgb> coloursOf(const QImage &img)
{
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    return colours;
}

TEST_F(HighContrast, HSwitchesTheDisplayAtOnceAtTheStartAndDuringAGame)
{
    // Both passes share one window, so the second relies on the first having switched high
    // contrast off again.
    for (const bool game : {false, true}) {
        SCOPED_TRACE(game ? "during a game" : "at the start screen");
        if (game)
            w->FormKeyPress(kEnter);
        const QImage before = shown();
        // With exactly two colours, testing for the foreground settles every pixel, which the
        // count of moved pixels below depends on.
        ASSERT_EQ(coloursOf(before), (std::set<QRgb>{kLcdBackground, kLcdForeground}));
        QTest::keyClick(w, Qt::Key_H);
        EXPECT_TRUE(w->inHighContrast());
        const QImage high = shown();
        const std::set<QRgb> colours = coloursOf(high);
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_GE(contrastRatio(*colours.begin(), *colours.rbegin()), 7.0);
        // Only the colours: the same pixels are dark.
        int moved = 0;
        // Counts a pixel when it is foreground in just one of the two images.
        for (int y = 0; y < high.height(); ++y)
            for (int x = 0; x < high.width(); ++x)
                moved += (before.pixel(x, y) == kLcdForeground) != (high.pixel(x, y) == kHighContrastForeground);
        EXPECT_EQ(moved, 0);
        EXPECT_EQ(w->Timer1.Enabled(), game) << "the game goes on";
        EXPECT_EQ(shownDisplay(), before) << "the display's own pixels keep their colours";
        QTest::keyClick(w, Qt::Key_H);
        EXPECT_EQ(shown(), before) << "off: the colours drawn";
    }
}

TEST_F(HighContrast, AHeldHSwitchesOnce)
{
    // The last argument marks the event as an auto-repeat. No first press precedes it, so a
    // handler that acted on repeats would leave high contrast on.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), true);
    QApplication::sendEvent(w, &held);
    EXPECT_FALSE(w->inHighContrast());
}

TEST_F(HighContrast, NewRecordIsReadableOnItsBlack)
{
    CrashWnd->showScore(100, true);
    // The black ground scores 1, so the maximum comes from the text.
    const auto lightest = [] {
        const QImage img = CrashWnd->rek->grab().toImage().convertToFormat(QImage::Format_RGB32);
        double best = 1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                best = std::max(best, contrastRatio(img.pixel(x, y), qRgb(0, 0, 0)));
        return best;
    };
    // Pure blue has luminance 0.0722, so on black it reaches 0.1222 / 0.05, about 2.44.
    EXPECT_LT(lightest(), 2.5) << "pure blue as drawn";
    // The label is already showing, so the key must recolour it in place.
    QTest::keyClick(w, Qt::Key_H);
    EXPECT_GE(lightest(), 7.0);
    QTest::keyClick(w, Qt::Key_H);
    EXPECT_LT(lightest(), 2.5);
}

TEST_F(HighContrast, KeptInTheFileOnlyWhileOn)
{
    Settings s = w->settings();
    // A fixed position keeps the expected bytes independent of where the window opened.
    s.left = 10;
    s.top = 20;
    const QByteArray five = "1\r\n125\r\n0\r\n10\r\n20\r\n";
    EXPECT_EQ(formatSettings(s), five);
    QTest::keyClick(w, Qt::Key_H);
    // Only the contrast is copied, so the position set above stays.
    s.contrast = w->settings().contrast;
    EXPECT_EQ(formatSettings(s), five + "0\r\ncontrast=high\r\n");
    QTest::keyClick(w, Qt::Key_H);
    s.contrast = w->settings().contrast;
    // Holds while the system's mode is off, where the second H returns the choice to System.
    EXPECT_EQ(formatSettings(s), five) << "tried and switched off: the five lines";

    // Read back, and the command line's wish over the file's.
    Settings read;
    parseSettings(five + "0\r\ncontrast=high\r\n", read);
    w->applySettings(read);
    EXPECT_TRUE(w->inHighContrast());
    // Parses into the same object, which still holds High: a file without the contrast line must
    // reset it.
    parseSettings(five, read);
    w->applySettings(read);
    EXPECT_FALSE(w->inHighContrast());
    // The settings applied next are the same five lines that just gave normal contrast, so only
    // this flag can turn it on.
    w->askedHighContrast = true;
    w->applySettings(read);
    EXPECT_TRUE(w->inHighContrast());
}

}  // namespace
}  // namespace wurlo::test
