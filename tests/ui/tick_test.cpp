// The tick as the window runs it: what is drawn and presented, the sounds,
// and the game-over sequence with its dialog.

#include "fixture.h"

#include "display/lcd.h"

#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

namespace {

// A nine-cell creature on the bottom row heading right, its head at
// (headx, 10) and its tail end eight cells behind.
void placeOnBottomRow(GameState &g, int headx)
{
    g.board.fill(0);
    for (int x = headx - 7; x < headx; ++x)
        g.board.at(x, 10) = 1;
    g.board.at(headx - 8, 10) = 39;
    g.board.at(headx, 10) = 8;
    g.headx = headx;
    g.heady = 10;
    g.dir = 6;
    g.grow = false;
    g.waitcount = 0;
}

void placeBeforeRightWall(GameState &g)
{
    placeOnBottomRow(g, 18);
}

void placeAtRightWall(GameState &g)
{
    placeOnBottomRow(g, 19);
}

// A hook whose head at (2,1) turns down into its own body at (2,2):
//   . 3 8          (1,1) joins right and down, the head joins left
//   . 4 1 1 1 1 1 40
void placeBeforeOwnBody(GameState &g)
{
    g.board.fill(0);
    g.board.at(1, 1) = 3;
    g.board.at(2, 1) = 8;
    g.board.at(1, 2) = 4;
    for (int x = 2; x <= 6; ++x)
        g.board.at(x, 2) = 1;
    g.board.at(7, 2) = 40;
    g.headx = 2;
    g.heady = 1;
    g.dir = 2;
    g.grow = false;
    g.waitcount = 0;
}

}  // namespace

TEST_F(WindowTest, FirstTickPresentsTheNewBoard)
{
    w->FormKeyPress(13);  // Init, food at (0,0), timer on
    const QImage startScreen = shownDisplay();
    EXPECT_NE(startScreen, w->lcd) << "a new game is not shown before its first move";
    w->Timer1Timer();
    EXPECT_EQ(shownDisplay(), w->lcd);
    EXPECT_EQ(w->g.board.at(9, 10), 8);
    EXPECT_EQ(w->g.board.at(1, 10), 39);
    EXPECT_EQ(w->g.board.at(0, 0), -1);
}

TEST_F(WindowTest, HesitatingTickChangesAndPresentsNothing)
{
    w->FormKeyPress(13);
    w->g.toleranz = 1;
    placeBeforeRightWall(w->g);
    w->Timer1Timer();  // moves to (19,10)
    const QImage shown = shownDisplay();
    const QImage lcd = w->lcd;
    const Board board = w->g.board;
    w->Timer1Timer();  // at the wall: hesitates
    EXPECT_EQ(w->g.waitcount, 1);
    EXPECT_EQ(w->g.board, board);
    EXPECT_EQ(w->lcd, lcd);
    EXPECT_EQ(shownDisplay(), shown);
    EXPECT_TRUE(w->Timer1.Enabled());
}

struct GameOverCase {
    const char *name;
    int punkte, rekord;
    bool wall;
    bool record;
    std::vector<SoundEvent> sounds;
};

void PrintTo(const GameOverCase &c, std::ostream *os)
{
    *os << c.name;
}

class GameOver : public WindowTest, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOver, FillsPlacesAndShowsTheDialog)
{
    const GameOverCase &c = GetParam();
    w->FormKeyPress(13);
    w->Timer1Timer();
    const QImage lastMove = shownDisplay();
    w->setLeft(40);
    w->setTop(100);
    w->g.punkte = c.punkte;
    w->g.rekord = c.rekord;
    w->g.menutop = 4;
    w->g.menurow = 2;
    w->g.toleranz = 0;
    if (c.wall)
        placeAtRightWall(w->g);
    else
        placeBeforeOwnBody(w->g);
    sounds.clear();
    bool seen = false;
    QString mld, scr;
    bool rekVisible = false;
    QPoint pos;
    closeNextModal(
        [&](QWidget *m) {
            EXPECT_EQ(m, CrashWnd);
            mld = CrashWnd->mld->text();
            scr = CrashWnd->scr->text();
            rekVisible = CrashWnd->rek->isVisible();
            pos = CrashWnd->pos();
            EXPECT_FALSE(w->Timer1.Enabled());
        },
        &seen);
    w->Timer1Timer();
    ASSERT_TRUE(seen);
    EXPECT_EQ(mld, QString::fromUtf8(c.wall ? "Wurlo ist an die Wand gestoßen." : "Wurlo hat sich gebissen!"));
    EXPECT_EQ(scr, QString::number(c.punkte) + " Punkte");
    EXPECT_EQ(rekVisible, c.record);
    EXPECT_EQ(w->g.rekord, c.record ? c.punkte : c.rekord);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(pos, QPoint(40 - 61, 100 + 154));
    EXPECT_EQ(w->g.menutop, 0);
    EXPECT_EQ(w->g.menurow, 0);
    EXPECT_FALSE(w->Timer1.Enabled());
    EXPECT_FALSE(CrashWnd->isVisible());
    // The fatal tick presents nothing: the display keeps the last completed move.
    if (c.wall) {
        EXPECT_EQ(shownDisplay(), lastMove);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameOver,
    ::testing::Values(GameOverCase{"WallAboveBest", 120, 100, true, true, {SoundEvent::Crash, SoundEvent::Record}},
                      GameOverCase{"BodyEqualBest", 100, 100, false, false, {SoundEvent::Crash}},
                      GameOverCase{"WallBelowBest", 0, 50, true, false, {SoundEvent::Crash}},
                      GameOverCase{"NegativeBestFromFile", 0, -5, false, true, {SoundEvent::Crash, SoundEvent::Record}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowTest, RecordGameThenOrdinaryGameHidesNeuerRekordAgain)
{
    bool seen = false;
    bool rekVisible[2] = {};
    for (int round = 0; round < 2; ++round) {
        w->FormKeyPress(13);
        w->g.toleranz = 0;
        w->g.punkte = 10;
        placeAtRightWall(w->g);
        closeNextModal([&](QWidget *) { rekVisible[round] = CrashWnd->rek->isVisible(); }, &seen);
        w->Timer1Timer();
        ASSERT_TRUE(seen);
    }
    EXPECT_TRUE(rekVisible[0]);
    EXPECT_FALSE(rekVisible[1]);
}

TEST_F(WindowTest, EatingPlaysTheMunchAndShowsNewFoodInTheSameImage)
{
    w->FormKeyPress(13);  // food at (0,0)
    w->g.board.at(0, 0) = 0;
    w->g.board.at(9, 10) = -1;
    random->values = {5, 5};  // the next food goes to (5,5)
    sounds.clear();
    w->Timer1Timer();
    EXPECT_EQ(sounds, std::vector<SoundEvent>{SoundEvent::Eat});
    EXPECT_EQ(w->g.punkte, 12);
    EXPECT_EQ(w->g.board.at(5, 5), -1);
    EXPECT_EQ(shownDisplay(), w->lcd);
}

// A real Timer1 game into the right wall: the dialog shows modally at the
// right place, and after it the timer is off and the last move stays shown.
TEST_F(WindowTest, RealTimerGameRunsIntoTheWall)
{
    w->Timer1.setInterval(5);
    w->g.toleranz = 0;
    w->setLeft(300);
    w->setTop(200);
    bool seen = false;
    QPoint pos;
    QString mld;
    QImage shownAtCrash, lcdAtCrash;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m != CrashWnd || seen)
            return;
        seen = true;
        pos = CrashWnd->pos();
        mld = CrashWnd->mld->text();
        shownAtCrash = shownDisplay();
        lcdAtCrash = w->lcd;
        CrashWnd->ok->click();
    });
    poll.start();
    w->FormKeyPress(13);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen && !CrashWnd->isVisible(); }, 5000));
    poll.stop();
    EXPECT_EQ(pos, QPoint(300 - 61, 200 + 154));
    EXPECT_EQ(mld, QString::fromUtf8("Wurlo ist an die Wand gestoßen."));
    EXPECT_FALSE(w->Timer1.Enabled());
    // The head reached (19,10) on the last completed move; the fatal tick
    // already retracted the tail in the display image but did not present it.
    EXPECT_EQ(w->g.headx, 20);
    EXPECT_NE(shownAtCrash, lcdAtCrash);
    EXPECT_EQ(shownDisplay(), shownAtCrash);
    QImage expectedHead = makeLcd();
    Canvas c(&expectedHead);
    drawCell(c, 19, 10, 8);
    EXPECT_EQ(shownDisplay().copy(190, 100, 10, 10), expectedHead.copy(190, 100, 10, 10));
}

TEST_F(WindowTest, CrashDialogIgnoresEscapeAndClosesOnEnter)
{
    CrashWnd->setTop(0);
    bool stillOpenAfterEscape = false;
    QTimer::singleShot(0, [&] {
        QTest::keyClick(CrashWnd, Qt::Key_Escape);
        stillOpenAfterEscape = CrashWnd->isVisible();
        QTest::keyClick(CrashWnd, Qt::Key_Return);
    });
    CrashWnd->ShowModal();
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_FALSE(CrashWnd->isVisible());
    // The window manager's close request ends it too.
    QTimer::singleShot(0, [] { CrashWnd->close(); });
    CrashWnd->ShowModal();
    EXPECT_FALSE(CrashWnd->isVisible());
}

TEST_F(WindowTest, CrashDialogLayout)
{
    EXPECT_EQ(CrashWnd->Label1->text(), "Spielende!");
    EXPECT_EQ(CrashWnd->Label1->pos(), QPoint(200, 16));
    EXPECT_EQ(CrashWnd->mld->pos(), QPoint(256, 88));
    EXPECT_EQ(CrashWnd->rek->pos(), QPoint(208, 110));
    EXPECT_EQ(CrashWnd->scr->pos(), QPoint(24, 160));
    EXPECT_EQ(CrashWnd->Image1->geometry(), QRect(24, 24, 149, 109));
    EXPECT_EQ(CrashWnd->ok->geometry(), QRect(416, 168, 65, 25));
    EXPECT_TRUE(CrashWnd->ok->isDefault());
    // Labels grow to the right from their left edge.
    setLabelText(CrashWnd->scr, "5 Punkte");
    const int narrow = CrashWnd->scr->width();
    setLabelText(CrashWnd->scr, "1234567 Punkte");
    EXPECT_GT(CrashWnd->scr->width(), narrow);
    EXPECT_EQ(CrashWnd->scr->pos(), QPoint(24, 160));
    // Only the OK button takes the focus.
    for (QWidget *child : CrashWnd->findChildren<QWidget *>())
        EXPECT_EQ(child->focusPolicy() != Qt::NoFocus, child == CrashWnd->ok) << child->metaObject()->className();
}
