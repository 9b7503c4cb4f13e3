// Where the window opens and where a drag puts it, on a real X server:
// the next start opens where the window was dragged, a place saved on a
// larger screen opens where the move icon can be reached, and a low screen
// never loses the icon.

#include "game_fixture.h"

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
