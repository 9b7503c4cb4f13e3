// The tick as the window runs it: what is drawn and presented, the sounds,
// and the game-over sequence with its dialog.

#include "fixture.h"

#include "display/lcd.h"
#include "ui/platform/process/application.h"

#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

namespace {

// Nine cells on the bottom row heading right, one step before the wall.
const Picture kBeforeTheRightWall = {
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . .39 1 1 1 1 1 1 1 8 .",
};

// The same creature one step further, at the wall.
const Picture kAtTheRightWall = {
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . .39 1 1 1 1 1 1 1 8",
};

// A hook whose head at (2, 1), last moved right, runs into its own body
// when steered down.
const Picture kBeforeItsOwnBody = {
    " . . . . . . . . . . . . . . . . . . . .",
    " . 3 8 . . . . . . . . . . . . . . . . .",
    " . 4 1 1 1 1 140 . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
};

}  // namespace

TEST_F(WindowTest, FirstTickPresentsTheNewBoard)
{
    w->FormKeyPress(kEnter);  // Init, food at (0,0), timer on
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
    w->FormKeyPress(kEnter);
    w->g.toleranz = 1;
    place(w->g, kBeforeTheRightWall);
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
    w->FormKeyPress(kEnter);
    w->Timer1Timer();
    const QImage lastMove = shownDisplay();
    w->setLeft(40);
    w->setTop(100);
    w->g.punkte = c.punkte;
    w->g.rekord = c.rekord;
    w->menutop = 4;
    w->menurow = 2;
    w->g.toleranz = 0;
    if (c.wall)
        place(w->g, kAtTheRightWall);
    else {
        place(w->g, kBeforeItsOwnBody);
        w->g.dir = kDown;
    }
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
    EXPECT_EQ(w->menutop, 0);
    EXPECT_EQ(w->menurow, 0);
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
        w->FormKeyPress(kEnter);
        w->g.toleranz = 0;
        w->g.punkte = 10;
        place(w->g, kAtTheRightWall);
        closeNextModal([&](QWidget *) { rekVisible[round] = CrashWnd->rek->isVisible(); }, &seen);
        w->Timer1Timer();
        ASSERT_TRUE(seen);
    }
    EXPECT_TRUE(rekVisible[0]);
    EXPECT_FALSE(rekVisible[1]);
}

TEST_F(WindowTest, EatingPlaysTheMunchAndShowsNewFoodInTheSameImage)
{
    w->FormKeyPress(kEnter);  // food at (0,0)
    w->g.board.at(0, 0) = 0;
    w->g.board.at(9, 10) = -1;
    random->queue({5, 5});  // the next food goes to (5,5)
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
    w->FormKeyPress(kEnter);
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

// A board whose chain runs round a loop (a program error, never play): the
// tick raises it to the error handler once, and the game stops instead of
// hanging or raising it again on every tick.
TEST_F(WindowTest, ABrokenTickReachesTheErrorHandlerOnceAndStopsTheGame)
{
    QStringList reported;
    setErrorReporter([&](const QString &m) { reported << m; });
    w->Timer1.setInterval(0);
    w->FormKeyPress(kEnter);
    place(w->g, kChainThatLoops);
    w->g.toleranz = 0;  // the head faces the wall: no hesitation first
    w->Timer1.setInterval(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, 5000));
    QTest::qWait(50);
    setErrorReporter(nullptr);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith(QString::fromUtf8("Bereichsfehler: "))) << reported[0].toStdString();
    EXPECT_FALSE(w->Timer1.Enabled());
}
