// The main window: its frame, its keys, its position, and the error handler.

#include "fixture.h"

#include "display/faceplate.h"
#include "display/lcd.h"
#include "ui/InfoUnit.h"
#include "ui/OptUnit.h"
#include "ui/RekUnit.h"
#include "ui/platform/process/application.h"

#include <QCursor>
#include <QFile>
#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

// Drives the main window through its own methods and compares the widgets, the display image and
// the dialogs with fixed expected values. Layout is checked by geometry and by asking which child
// lies on top at a point. Showing the form opens a modal dialog that blocks the call, so those
// tests arrange its closing beforehand and read the position afterwards. Settings pass through
// wurlo.ini in the current directory, which the tests share, so each one that needs it writes or
// removes it itself. Drawing is judged on the image in memory, not on the screen.
TEST_F(WindowTest, IsABorderlessHandsetOfFixedSize)
{
    EXPECT_EQ(w->size(), QSize(369, 434));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->windowTitle(), "Wurlo");
    EXPECT_EQ(w->disp->geometry(), QRect(QPoint(0, 0), faceplate::kSize));
    EXPECT_FALSE(w->Timer1.Enabled());
    EXPECT_EQ(w->Timer1.Interval(), 125u);
}

TEST_F(WindowTest, DialogsExistWithTheirClientSizes)
{
    const struct {
        Form *form;
        QSize size;
    } cases[] = {{OptWnd, {235, 142}}, {CrashWnd, {518, 215}}, {InfoWnd, {488, 152}}, {RekWnd, {524, 163}}};
    for (const auto &c : cases) {
        // Stops the test here, since the next lines dereference the pointer.
        ASSERT_NE(c.form, nullptr);
        EXPECT_EQ(c.form->size(), c.size) << c.form->windowTitle().toStdString();
        EXPECT_TRUE(c.form->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_FALSE(c.form->isVisible());
    }
}

TEST_F(WindowTest, HotSpotsLieOverTheirKeysWithHintsAndHandCursor)
{
    const struct {
        HotSpot *spot;
        QRect rect;
        const char *hint;
    } cases[] = {
        {w->exit, faceplate::kRedKey, "Ende"},
        {w->go, faceplate::kGreenKey, "Spiel starten"},
        {w->pop, faceplate::kLeftSoftkey, "Menü anzeigen / wählen"},
        {w->move, faceplate::kMoveIcon, "Fenster verschieben"},
        {w->up, faceplate::kRockerUp, "Menü aufwärts"},
        {w->dn, faceplate::kRockerDown, "Menü abwärts"},
        {w->sk2, faceplate::kRightSoftkey, "Pause"},
        {w->help, faceplate::kHelpIcon, "Anleitung"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(c.spot->geometry(), c.rect);
        EXPECT_EQ(c.spot->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(c.spot->cursor().shape(), Qt::PointingHandCursor);
        // Nothing else lies above a spot's centre.
        EXPECT_EQ(w->childAt(c.rect.center()), c.spot);
    }
}

// childAt returns the topmost child at a point, so the answer depends on stacking order as well as
// on geometry. Row 328 must go to the lower half across its width, while row 327, one pixel
// higher, still belongs to the upper.
TEST_F(WindowTest, LowerRockerHalfLiesAboveTheUpperWhereTheyOverlap)
{
    for (int x : {160, 184, 208})
        EXPECT_EQ(w->childAt(x, 328), w->dn) << x;
    EXPECT_EQ(w->childAt(184, 327), w->up);
}

TEST_F(WindowTest, FormShowWithoutSettingsCentresOnThePrimaryScreen)
{
    QFile::remove("wurlo.ini");
    bool seen = false;
    QPoint splash;
    bool mainVisible = true;
    // Runs while FormShow is still blocked in the dialog, so it is the one moment when the splash
    // position and the hidden main window can be observed. The captured locals are read once
    // FormShow has returned.
    closeNextModal(
        [&](QWidget *m) {
            EXPECT_EQ(m, InfoWnd);
            splash = m->pos();
            mainVisible = w->isVisible();
        },
        &seen);
    w->FormShow();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(w->pos(), centredPosition(screen));
    ASSERT_TRUE(seen) << "the about dialog shows as a splash";
    EXPECT_EQ(splash, w->pos() + QPoint(-33, 139));
    EXPECT_FALSE(mainVisible) << "the main window comes after the splash";
}

TEST_F(WindowTest, FormShowAppliesTheSettingsFile)
{
    {
        QFile f("wurlo.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One value per line, in a fixed order: tolerance 3, timer interval 250, record 77, left
        // -5, top 40.
        f.write("3\r\n250\r\n77\r\n-5\r\n40\r\n");
    }
    bool seen = false;
    closeNextModal([](QWidget *) {}, &seen);
    w->FormShow();
    QFile::remove("wurlo.ini");
    EXPECT_EQ(w->g.toleranz, 3);
    EXPECT_EQ(w->Timer1.Interval(), 250u);
    EXPECT_EQ(w->g.rekord, 77);
    EXPECT_EQ(w->pos(), QPoint(-5, 40)) << "used unchanged, even off the screen";

    // Beyond the window system's coordinates, and so off every monitor:
    // brought back where a drag would stop, without overflowing on the way.
    {
        QFile f("wurlo.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\r\n125\r\n0\r\n2147483647\r\n-2147483648\r\n");
    }
    closeNextModal([](QWidget *) {}, &seen);
    w->FormShow();
    QFile::remove("wurlo.ini");
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The window is 369 wide, so its right edge stops two pixels short of the screen's: on a
    // screen 800 wide, x is 429 and the edge lies at 798.
    EXPECT_EQ(w->pos(), QPoint(screen.width() - 371, 0));
}

TEST_F(WindowTest, NewGameBoardIsDrawnIntoTheDisplayImage)
{
    w->Init();
    const QImage expected = [] {
        QImage lcd = makeLcd();
        Canvas c(&lcd);
        // Body cells 0 to 7 and the head at 8 make nine cells on the bottom row. The whole image
        // is compared, so Init must not draw food or anything else.
        for (int x = 0; x <= 7; ++x)
            drawCell(c, x, 10, 1);
        drawCell(c, 8, 10, 8);
        return lcd;
    }();
    EXPECT_EQ(w->lcd, expected);
}

TEST_F(WindowTest, DrawOutsideTheBoardReachesTheErrorHandlerAndChangesNothing)
{
    QStringList reported;
    setErrorReporter([&](const QString &m) { reported << m; });
    const QImage before = w->lcd;
    // Raised inside an event handler, as a tick or a key would.
    for (const QPoint p : {QPoint(20, 0), QPoint(-1, 5), QPoint(3, 11)})
        QTimer::singleShot(0, w, [this, p] { w->Draw(p.x(), p.y()); });
    QTest::qWait(20);
    // The reporter holds a reference to the local list, so it must be taken out before the test
    // ends.
    setErrorReporter(nullptr);
    ASSERT_EQ(reported.size(), 3);
    EXPECT_TRUE(reported[0].contains("Bereichsfehler"));
    EXPECT_EQ(w->lcd, before);
    // The program goes on: the window still works.
    w->Draw(0, 0);
}

TEST_F(WindowTest, ClosingFreesTheDisplayStopsTheTimerAndEndsTicks)
{
    w->FormKeyPress(kEnter);
    // Without a running timer here, the later check that closing stops it would prove nothing.
    ASSERT_TRUE(w->Timer1.Enabled());
    w->close();
    EXPECT_TRUE(w->lcd.isNull());
    EXPECT_FALSE(w->Timer1.Enabled());
    w->Timer1Timer();  // a tick already queued must not draw into the freed display
    EXPECT_TRUE(w->lcd.isNull());
}
