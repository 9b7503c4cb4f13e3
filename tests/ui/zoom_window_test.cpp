// The game zoomed, on a 3840 x 2160 screen of Qt's offscreen platform: the
// window and its dialogs at each zoom, the faceplate from the art of that
// size, the display's pixels enlarged z x z, the keys, the hot spots, the
// drag, the dialogs and what wurlo.ini keeps.

#include "assets/art.h"
#include "display/lcd.h"
#include "display/palette.h"
#include "fixture.h"
#include "pixels.h"
#include "setup.h"
#include "ui/InfoUnit.h"
#include "ui/OptUnit.h"
#include "ui/RekUnit.h"
#include "ui/pictures.h"
#include "ui/platform/widgets/zoom.h"
#include "ui/settings.h"

#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace wurlo::test {
namespace {

const QRect k4K{0, 0, 3840, 2160};

class Zoomed : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), k4K);
        WindowTest::SetUp();
        w->QWidget::move(100, 50);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        QFile::remove(QString::fromLatin1(kSettingsFile));
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::ControlModifier) { QTest::keyClick(w, Qt::Key(k), mods); }
    QImage shot() const { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The faceplate's art for zoom `z`, or null while the art of that size is
// not drawn.
QImage artAt(int z)
{
    const QImage art = art::load(art::kFaceplate, z);
    return art.size() == faceplate::kSize * z ? art.convertToFormat(QImage::Format_RGB32) : QImage();
}

// The drawing of `picture` that zoom `z` shows, enlarged to its size: the
// best there is for it, or the largest below it whole pixels enlarge.
QImage shownArt(const char *picture, int z)
{
    const QImage oneX = art::load(picture);
    for (const int k : artScalesFor(z))
        if (const QImage a = art::load(picture, k); a.size() == oneX.size() * k)
            return enlargedBy(a, z / k).convertToFormat(QImage::Format_ARGB32);
    return enlargedBy(oneX, z).convertToFormat(QImage::Format_ARGB32);
}

TEST_F(Zoomed, EachZoomIsTheArtOfItsSizeAroundTheDisplaysPixelsEnlarged)
{
    QStringList missing;
    for (const bool playing : {false, true}) {
        if (playing)
            w->FormKeyPress(kEnter);  // creature and food on the display
        for (int z = 1; z <= 4; ++z) {
            w->zoomTo(z);
            ASSERT_EQ(w->size(), QSize(369, 434) * z);
            ASSERT_EQ(w->disp->size(), faceplate::kSize * z);
            const QImage shown = shot();
            const QRect display = zoomed(faceplate::kDisplay);
            const QImage lcd = w->disp->picture().copy(faceplate::kDisplay);
            EXPECT_EQ(shown.copy(display), enlargedBy(lcd, z).convertToFormat(QImage::Format_RGB32))
                << "zoom " << z << (playing ? ", playing" : "");
            // Around it the art of that size; until that is drawn, the
            // largest drawing below it enlarged by whole pixels.
            QImage expected = artAt(z);
            if (expected.isNull()) {
                if (!missing.contains(QString::number(z)))
                    missing << QString::number(z);
                expected = shownArt(art::kFaceplate, z).convertToFormat(QImage::Format_RGB32);
            }
            EXPECT_EQ(differingOutside(shown, expected, display), 0) << "zoom " << z << (playing ? ", playing" : "");
        }
    }
    if (!missing.isEmpty())
        GTEST_SKIP() << "no faceplate art drawn for zoom " << missing.join(u',').toStdString()
                     << ": compared with the largest drawing below it, enlarged";
}

TEST_F(Zoomed, KeysStepUpToTheCapDownToOneAndBack)
{
    const struct {
        int key;
        int zoom;
    } steps[] = {
        {Qt::Key_Minus, 1},  // at 1: nothing
        {Qt::Key_Plus, 2},  {Qt::Key_Equal, 3}, {Qt::Key_Plus, 4},
        {Qt::Key_Plus, 4},  // at the cap of this screen: nothing
        {Qt::Key_Minus, 3}, {Qt::Key_0, 1},     {Qt::Key_0, 1},
    };
    for (const auto &s : steps) {
        key(s.key);
        EXPECT_EQ(w->size(), QSize(369, 434) * s.zoom) << "after key 0x" << std::hex << s.key;
        EXPECT_EQ(windowZoom(), s.zoom);
        EXPECT_EQ(w->pos(), QPoint(100, 50)) << "the top-left corner stays where there is room";
    }
    // The keypad's, with Num Lock.
    key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(windowZoom(), 2);
    key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(windowZoom(), 1);
}

TEST_F(Zoomed, TheZoomKeysAreNoKeysOfTheGame)
{
    w->FormKeyPress(kEnter);
    const int32_t dir = w->g.dir;
    for (const int k : {Qt::Key_Plus, Qt::Key_Equal, Qt::Key_Minus, Qt::Key_0})
        key(k);
    EXPECT_TRUE(w->Timer1.Enabled()) << "still running: nothing paused it";
    EXPECT_EQ(w->g.dir, dir);
    EXPECT_EQ(w->menusel, -1);
    EXPECT_FALSE(w->soundOff);
    // The plain keys keep their meaning, and zoom nothing.
    key(Qt::Key_8, Qt::NoModifier);
    EXPECT_NE(w->g.dir, dir);
    key(Qt::Key_Minus, Qt::NoModifier);
    key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(windowZoom(), 1);
}

TEST_F(Zoomed, AWindowNearTheEdgeMovesJustEnoughToStayOnTheScreen)
{
    w->QWidget::move(3000, 1900);
    w->zoomTo(3);
    EXPECT_EQ(w->pos(), QPoint(3840 - 369 * 3, 2160 - 434 * 3));
    w->zoomTo(1);
    EXPECT_EQ(w->pos(), QPoint(3840 - 369 * 3, 2160 - 434 * 3)) << "smaller, it keeps its top-left corner";
}

TEST_F(Zoomed, TheKeysAndTheDisplayAreWhereTheyAreShown)
{
    w->zoomTo(3);
    // The green key, clicked where the zoom shows it, starts a game.
    QTest::mouseClick(w->go, Qt::LeftButton, {}, w->go->rect().center());
    ASSERT_TRUE(w->Timer1.Enabled());
    EXPECT_EQ(w->go->geometry(), zoomed(faceplate::kGreenKey));
    // A press on the display above the head (running right) turns up.
    const QPoint head = faceplate::kDisplay.topLeft() + QPoint(w->g.headx * kCellSize + 5, w->g.heady * kCellSize + 5);
    QTest::mouseClick(w->disp, Qt::LeftButton, {}, zoomed(head - QPoint(0, 2 * kCellSize)));
    w->Timer1Timer();
    EXPECT_EQ(w->g.board.at(w->g.headx, w->g.heady), kHeadUp);
    // The right softkey pauses.
    QTest::mouseClick(w->sk2, Qt::LeftButton, {}, w->sk2->rect().center());
    EXPECT_TRUE(w->paused);
}

TEST_F(Zoomed, TheDragHoldsTheZoomedIconUnderThePointer)
{
    w->zoomTo(2);
    const QPoint grip = zoomed(QPoint(11, 11));
    w->moveMouseDown();
    // The pointer 300 right and 100 below the icon's grip.
    emit w->move->mouseMove(grip + QPoint(300, 100));
    EXPECT_EQ(w->pos(), QPoint(400, 150));
    // Far down: the window's bottom stays its clearance above the screen's.
    emit w->move->mouseMove(grip + QPoint(0, 5000));
    EXPECT_EQ(w->pos(), QPoint(400, 2160 - 868 - kPanelClearance));
    w->moveMouseUp();
}

TEST_F(Zoomed, TheDialogsFollowTheirSizesPlacesFontsAndPictures)
{
    const struct {
        Form *form;
        QSize size;
        QPoint offset;
    } dialogs[] = {
        {InfoWnd, {488, 152}, TInfoWnd::kOffset},
        {OptWnd, {235, 142}, TOptWnd::kOffset},
        {CrashWnd, {518, 215}, TCrashWnd::kOffset},
        {RekWnd, {524, 163}, TRekWnd::kOffset},
    };
    for (int z = 1; z <= 4; ++z) {
        w->zoomTo(z);
        for (const auto &d : dialogs) {
            EXPECT_EQ(d.form->size(), d.size * z) << d.form->metaObject()->className() << " at " << z;
            d.form->placeBy(w->pos(), d.offset);
            EXPECT_EQ(d.form->pos(), w->pos() + d.offset * z);
            for (const QWidget *control : d.form->findChildren<QWidget *>()) {
                if (!control->isVisibleTo(d.form) || qobject_cast<const QLabel *>(control) == nullptr)
                    continue;
                EXPECT_TRUE(d.form->rect().contains(control->geometry()))
                    << d.form->metaObject()->className() << " at " << z << ": "
                    << qobject_cast<const QLabel *>(control)->text().toStdString();
            }
        }
        // The title's font grows with it, and the notices still end together.
        EXPECT_EQ(InfoWnd->Label1->font().pixelSize(), 64 * z);
        EXPECT_EQ(OptWnd->ok->geometry(), QRect(QPoint(80, 104) * z, QSize(57, 25) * z));
        EXPECT_EQ(OptWnd->speed->geometry(), QRect(QPoint(98, 40) * z, QSize(97, 25) * z));
        // Each notice line ends where its German text, from its place, ends:
        // in German, where it starts at that place zoomed.
        EXPECT_EQ(InfoWnd->Label5->pos(), QPoint(290, 112) * z);
        EXPECT_EQ(InfoWnd->Label6->pos(), QPoint(312, 128) * z);
    }
}

TEST_F(Zoomed, TheNoticeLinesEndWhereTheGermanEndsAtEveryZoom)
{
    w->switchLanguage();  // English, whose lines are placed by the German's ends
    ASSERT_NE(InfoWnd->Label5->text(), QStringLiteral("Freeware: frei zum Weitergeben"));
    const struct {
        QLabel *label;
        int left;
        const char *german;
    } lines[] = {
        {InfoWnd->Label5, 290, "Freeware: frei zum Weitergeben"},
        {InfoWnd->Label6, 312, "Viel Spaß und guten Appetit!"},
    };
    for (int z = 1; z <= 4; ++z) {
        w->zoomTo(z);
        for (const auto &l : lines) {
            QLabel german(QString::fromUtf8(l.german));
            german.setFont(l.label->font());
            german.adjustSize();
            EXPECT_EQ(l.label->geometry().right(), l.left * z + german.width() - 1) << l.german << " at " << z;
        }
    }
    w->switchLanguage();
}

TEST_F(Zoomed, TheLogoAndTheCheckMarkAreArtEnlargedByWholePixels)
{
    for (int z = 1; z <= 4; ++z) {
        w->zoomTo(z);
        const QImage shown = InfoWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(488, 152) * z);
        // The drawing for this zoom where there is one, else the largest
        // below it that whole pixels enlarge to it.
        const QImage expected = shownArt(art::kLogo, z).convertToFormat(QImage::Format_RGB32);
        const QRect logo(InfoWnd->Image1->pos(), expected.size());
        EXPECT_EQ(InfoWnd->Image1->pos(), QPoint(24, 24) * z);
        EXPECT_EQ(shown.copy(logo), expected) << "zoom " << z;
        // The check mark at the button's zoomed icon size, pixel for pixel.
        const QSize icon = art::load(art::kCheck).size() * z;
        EXPECT_EQ(InfoWnd->ok->iconSize(), icon);
        const QImage check = InfoWnd->ok->icon().pixmap(icon).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(check.size(), icon);
        EXPECT_EQ(check, shownArt(art::kCheck, z)) << "zoom " << z;
    }
}

TEST_F(Zoomed, HighContrastAtEveryZoom)
{
    w->switchContrast();
    ASSERT_TRUE(w->inHighContrast());
    for (int z = 1; z <= 4; ++z) {
        w->zoomTo(z);
        const QImage display = shot().copy(zoomed(faceplate::kDisplay));
        int normal = 0, high = 0;
        for (int y = 0; y < display.height(); ++y)
            for (int x = 0; x < display.width(); ++x) {
                const QRgb p = display.pixel(x, y);
                normal += p == kLcdBackground || p == kLcdForeground;
                high += p == kHighContrastBackground || p == kHighContrastForeground;
            }
        EXPECT_EQ(normal, 0) << "zoom " << z;
        EXPECT_EQ(high, display.width() * display.height()) << "zoom " << z;
    }
}

TEST_F(Zoomed, KeptInTheFileAboveOneAndForgottenByCtrl0)
{
    const QByteArray five = "1\r\n125\r\n0\r\n100\r\n50\r\n";
    const struct {
        std::vector<int> keys;
        QByteArray file;
    } cases[] = {
        {{}, five},
        {{Qt::Key_Plus, Qt::Key_Plus}, five + "0\r\nzoom=3\r\n"},
        {{Qt::Key_Plus, Qt::Key_Minus}, five},
        {{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_0}, five},
    };
    for (const auto &c : cases) {
        TearDown();
        SetUp();
        for (const int k : c.keys)
            key(k);
        w->FormClose();
        QFile f(QString::fromLatin1(kSettingsFile));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.file);
    }
    // Read again, the zoom is in force; --zoom wins over it.
    TearDown();
    SetUp();
    Settings s = w->settings();
    s.zoom = 3;
    w->applySettings(s);
    EXPECT_EQ(w->size(), QSize(369, 434) * 3);
    EXPECT_EQ(InfoWnd->size(), QSize(488, 152) * 3);
    w->askedZoom = 2;
    w->applySettings(s);
    EXPECT_EQ(windowZoom(), 2);
}

}  // namespace
}  // namespace wurlo::test

int main(int argc, char **argv)
{
    return wurlo::test::runWidgetTests(argc, argv, [] {
        QFile config(QStringLiteral("screens.json"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(R"({"screens": [{"name": "4K", "x": 0, "y": 0, "width": 3840, "height": 2160}]})");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
        return true;
    });
}
