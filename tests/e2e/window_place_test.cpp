// Where the window opens and where a drag puts it, on a real X server:
// the next start opens where the window was dragged, a place saved on a
// larger screen opens where the move icon can be reached, and a low screen
// never loses the icon.

#include "game_fixture.h"
#include "ui/placement.h"

using namespace e2e;
using namespace wurlo;

TEST_F(Game, ADraggedWindowIsWhereTheNextStartOpensIt)
{
    const unsigned long win = openGame("1\r\n125\r\n0\r\n100\r\n80\r\n");
    ASSERT_NE(win, 0u);
    ASSERT_EQ(x.geometry(win).topLeft(), QPoint(100, 80));

    // Press on the four-arrow icon at its point (11, 11), move, let go.
    const QPoint grip = QPoint(100, 80) + faceplate::kMoveIcon.topLeft() + QPoint(11, 11);
    x.mouseMove(grip);
    x.mouseDown();
    x.mouseMove(grip + QPoint(150, 60));
    EXPECT_TRUE(XSession::waitFor([&] { return x.geometry(win).topLeft() == QPoint(250, 140); }, kWait))
        << "at " << x.geometry(win).x() << "," << x.geometry(win).y();
    x.mouseMove(grip + QPoint(200, 100));
    EXPECT_TRUE(XSession::waitFor([&] { return x.geometry(win).topLeft() == QPoint(300, 180); }, kWait))
        << "at " << x.geometry(win).x() << "," << x.geometry(win).y();
    x.mouseUp();
    x.mouseMove(grip + QPoint(260, 160));
    XSession::waitFor([] { return false; }, 300);
    EXPECT_EQ(x.geometry(win).topLeft(), QPoint(300, 180)) << "the window stays once the button is up";

    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n300\r\n180\r\n"));

    // The next start reads the file the first one left.
    const unsigned long again = openGame();
    ASSERT_NE(again, 0u);
    EXPECT_EQ(splashGeometry.topLeft(), QPoint(300 - 33, 180 + 139));
    EXPECT_EQ(x.geometry(again).topLeft(), QPoint(300, 180));
    x.requestClose(again);
    EXPECT_EQ(x.waitForExit(), 0);
}

TEST_F(Game, APlaceSavedOnALargerScreenOpensWhereTheMoveIconCanBeReached)
{
    // Saved at the bottom right of a screen of 1920 x 1080; this one is
    // 1024 x 768, where neither the window nor its move icon would show.
    const unsigned long win = openGame("1\r\n125\r\n0\r\n1549\r\n618\r\n");
    ASSERT_NE(win, 0u);
    EXPECT_EQ(x.geometry(win).topLeft(), QPoint(1024 - 371, 768 - 462)) << "where a drag would have stopped";
    EXPECT_EQ(splashGeometry.topLeft(), QPoint(1024 - 371 - 33, 768 - 462 + 139)) << "the splash follows the window";
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n653\r\n306\r\n"));
}

TEST_F(LowScreen, DraggingNeverPutsTheMoveIconOffTheScreen)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    const QPoint centred(215, -7);
    ASSERT_EQ(x.geometry(win).topLeft(), centred);
    // Down and left: the window cannot keep its margin below, but its icon
    // stays on the screen, its top row at the screen's top edge.
    ASSERT_TRUE(drag(win, centred, {-100, 200}, {115, -9}));
    // So the icon can be grabbed again.
    ASSERT_TRUE(drag(win, {115, -9}, {0, -6}, {115, 0}));
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n115\r\n0\r\n"));
}

namespace {

// A screen whose desktop asks for 150 % (Xft.dpi 144, as a desktop's scaling
// setting sets it); Qt rounds that to 2.
class ScaledScreen : public Game, public ::testing::WithParamInterface<QSize> {
protected:
    ScaledScreen() : Game(GetParam()) {}
    void SetUp() override
    {
        Game::SetUp();
        if (HasFatalFailure())
            return;
        const QByteArray resources = "Xft.dpi:\t144\n";
        XChangeProperty(x.display(), DefaultRootWindow(x.display()), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(resources.constData()),
                        int(resources.size()));
        XSync(x.display(), False);
    }
};

}  // namespace

TEST_P(ScaledScreen, TheWholeHandsetIsOnTheScreenAtTheLargestWholeScaleThatFits)
{
    const QSize screen = GetParam();
    // 738 x 868 fits 1080 lines, as ever; on 768 lines the handset opens at 1x.
    const int scale = screen.height() >= 2 * kWindowSize.height() ? 2 : 1;
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    const QRect shown = x.geometry(win);
    EXPECT_EQ(shown.size(), kWindowSize * scale);
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(shown))
        << "at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    const QPoint centred((screen.width() / scale - kWindowSize.width()) / 2,
                         (screen.height() / scale - kWindowSize.height()) / 2);
    EXPECT_EQ(shown.topLeft(), centred * scale) << "at " << shown.x() << "," << shown.y();
    // The display's own pixels, each enlarged `scale` times.
    const QImage expected = startScreen().scaled(startScreen().size() * scale).convertToFormat(QImage::Format_RGB32);
    QImage display;
    EXPECT_TRUE(XSession::waitFor(
        [&] {
            display = x.grab(QRect(shown.topLeft() + faceplate::kDisplay.topLeft() * scale, expected.size()))
                          .convertToFormat(QImage::Format_RGB32);
            return display == expected;
        },
        kWait));
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(At144Dpi, ScaledScreen, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const auto &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });
