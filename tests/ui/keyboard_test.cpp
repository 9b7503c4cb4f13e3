// Start, pause, resume and steering from the keyboard and the right softkey.

#include "fixture.h"

#include "display/lcd.h"
#include "display/screens.h"

#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

namespace {

// Running, but the timer never fires (interval 0), so the test owns the ticks.
void startFrozen(TWurloWnd *w)
{
    // The interval goes first: Enter enables the timer, and with 0 already set no tick can slip in
    // between the moves a test makes itself through Timer1Timer().
    w->Timer1.setInterval(0);
    w->FormKeyPress(kEnter);
}

// The pause picture as the display's tests pin it, cut out of a faceplate.
QImage pausePicture()
{
    // Drawn on a whole faceplate and cut with the same rectangle as shownDisplay(), so both images
    // have one size and compare directly. A new QImage has no defined pixels, which does not
    // matter outside that rectangle.
    QImage face(faceplate::kSize, QImage::Format_RGB32);
    Canvas c(&face);
    drawPause(c);
    return face.copy(faceplate::kDisplay);
}

}  // namespace

// A reversal is judged against the last move, not against the pending direction: 2 replaces the
// pending 8, its opposite, because the last move went right. The tick then takes the head one cell
// up, from (8,10) to (8,9), where the board gets 9 after the 8 of the start.
TEST_F(WindowTest, LastAcceptedPressBeforeTheMoveWins)
{
    startFrozen(w);  // head moved right
    w->FormKeyPress('8');
    w->FormKeyPress('2');
    EXPECT_EQ(w->g.dir, 2);
    w->FormKeyPress('8');
    w->FormKeyPress('4');  // refused: the reverse of the last move
    EXPECT_EQ(w->g.dir, 8);
    w->Timer1Timer();
    EXPECT_EQ(w->g.board.at(8, 9), 9);
}

TEST_F(WindowTest, AfterLaunchOnlyEnterStarts)
{
    const QImage shown = shownDisplay();
    for (char key : {kEscape, '2', '8', '5', 'a', '0', ' '}) {
        w->FormKeyPress(key);
        EXPECT_FALSE(w->Timer1.Enabled()) << int(key);
        EXPECT_FALSE(w->paused);
        EXPECT_EQ(w->g.dir, 6);
    }
    EXPECT_EQ(shownDisplay(), shown);
    w->FormKeyPress(kEnter);
    EXPECT_TRUE(w->Timer1.Enabled());
    EXPECT_EQ(w->g.board.at(0, 0), -1) << "a new game places food";
    EXPECT_EQ(shownDisplay(), shown) << "the start screen stays until the first move";
}

TEST_F(WindowTest, EnterWhileRunningNeverRestarts)
{
    startFrozen(w);
    w->Timer1Timer();
    w->Timer1Timer();
    const Board board = w->g.board;
    w->FormKeyPress(kEnter);
    EXPECT_EQ(w->g.board, board);
    // The head starts in column 8 and two ticks to the right bring it to 10; a restart would have
    // put it back to 8.
    EXPECT_EQ(w->g.headx, 10);
}

TEST_F(WindowTest, EscapePausesWithThePausePictureAndResumesShowingTheBoard)
{
    startFrozen(w);
    w->Timer1Timer();
    const QImage board = shownDisplay();
    const QImage lcd = w->lcd;
    w->FormKeyPress(kEscape);
    EXPECT_TRUE(w->paused);
    EXPECT_FALSE(w->Timer1.Enabled());
    EXPECT_EQ(shownDisplay(), pausePicture());
    EXPECT_EQ(w->lcd, lcd) << "the pause picture leaves the display image alone";
    for (char key : {'2', '8'})  // no steering while paused
        w->FormKeyPress(key);
    EXPECT_EQ(w->g.dir, 6);
    w->FormKeyPress(kEscape);
    EXPECT_FALSE(w->paused);
    EXPECT_TRUE(w->Timer1.Enabled());
    // Escape redraws the board at once, without waiting for a tick. Enter, in the next test,
    // leaves the pause picture up.
    EXPECT_EQ(shownDisplay(), board);
}

TEST_F(WindowTest, EnterResumesTheSameGameLeavingThePausePictureUntilTheNextMove)
{
    startFrozen(w);
    w->Timer1Timer();
    const Board board = w->g.board;
    w->FormKeyPress(kEscape);
    const QImage pause = shownDisplay();
    w->FormKeyPress(kEnter);
    EXPECT_TRUE(w->Timer1.Enabled());
    EXPECT_FALSE(w->paused);
    EXPECT_EQ(w->g.board, board) << "no new board";
    EXPECT_EQ(shownDisplay(), pause);
    w->Timer1Timer();
    EXPECT_EQ(shownDisplay(), w->lcd);
}

TEST_F(WindowTest, RightSoftkeyActsAsEscapeInEverySituation)
{
    const QImage start = shownDisplay();
    // Each of the three presses uses another mouse button, since this key accepts them all, unlike
    // the green key.
    QTest::mousePress(w->sk2, Qt::RightButton);  // stopped: nothing
    EXPECT_FALSE(w->Timer1.Enabled());
    EXPECT_FALSE(w->paused);
    EXPECT_EQ(shownDisplay(), start);
    startFrozen(w);
    w->Timer1Timer();
    const QImage board = shownDisplay();
    QTest::mousePress(w->sk2, Qt::LeftButton);
    EXPECT_TRUE(w->paused);
    EXPECT_EQ(shownDisplay(), pausePicture());
    QTest::mousePress(w->sk2, Qt::MiddleButton);
    EXPECT_FALSE(w->paused);
    EXPECT_TRUE(w->Timer1.Enabled());
    EXPECT_EQ(shownDisplay(), board);
}

TEST_F(WindowTest, GreenKeyStartsAndResumesOnAPrimaryClickOnly)
{
    QTest::mouseClick(w->go, Qt::RightButton);
    EXPECT_FALSE(w->Timer1.Enabled());
    // Set before the click that starts the game, so that the enabled timer brings no tick of its
    // own.
    w->Timer1.setInterval(0);
    QTest::mouseClick(w->go, Qt::LeftButton);
    EXPECT_TRUE(w->Timer1.Enabled());
    w->FormKeyPress(kEscape);
    QTest::mouseClick(w->go, Qt::LeftButton);
    EXPECT_TRUE(w->Timer1.Enabled());
    EXPECT_FALSE(w->paused);
}

TEST_F(WindowTest, AfterGameOverEnterLaysOutANewBoard)
{
    startFrozen(w);
    // With a tolerance of 0 the first tick against the wall already ends the game.
    w->g.toleranz = 0;
    w->g.dir = 2;  // down from the bottom row: into the wall
    bool seen = false;
    // Queued before the tick, because the dialog at the end of the game holds Timer1Timer() until
    // it is closed; the look and the click run in the dialog's own event loop.
    closeNextModal([](QWidget *) {}, &seen);
    w->Timer1Timer();
    ASSERT_TRUE(seen);
    ASSERT_FALSE(w->Timer1.Enabled());
    w->FormKeyPress(kEscape);
    w->FormKeyPress('8');
    EXPECT_FALSE(w->Timer1.Enabled());
    w->FormKeyPress(kEnter);
    EXPECT_TRUE(w->Timer1.Enabled());
    EXPECT_EQ(w->g.headx, 8);
    EXPECT_EQ(w->g.heady, 10);
    EXPECT_EQ(w->g.board.at(8, 10), 8);
}

TEST_F(WindowTest, KeyEventsReachTheGame)
{
    w->Timer1.setInterval(0);
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_TRUE(w->Timer1.Enabled());
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(w->g.dir, 8);
    // The 3 of the keypad turns the pending up into down: no tick has come between, so the last
    // move is still the one to the right.
    QTest::keyClick(w, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(w->g.dir, 2);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->paused);
}
