// The faceplate's menu keys, the dialogs they open, and window dragging.

#include "fixture.h"

#include "display/screens.h"
#include "ui/InfoUnit.h"
#include "ui/OptUnit.h"
#include "ui/RekUnit.h"
#include "ui/platform/process/application.h"

#include <QFile>
#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

namespace {
// The menu's position as one value, so that a single comparison covers all three fields. The
// selected item is (top + row) modulo 6. sel is -1 while no menu is shown, and top and row may
// then still hold the place to come back to.
struct Cursor {
    int top, row, sel;
    bool operator==(const Cursor &) const = default;
};
// GoogleTest prints a Cursor through this when a comparison fails; without it the message would
// show raw bytes.
std::ostream &operator<<(std::ostream &os, const Cursor &c)
{
    return os << "(" << c.top << "," << c.row << " sel " << c.sel << ")";
}
Cursor cursorOf(const TWurloWnd *w)
{
    return {w->menutop, w->menurow, w->menusel};
}
}  // namespace

// The menu is a ring of six items seen through three rows. The first press down already lands on
// item 1, with no press of pop before it.
TEST_F(WindowTest, RockerMovesOneItemAroundTheRing)
{
    // The row moves first, up to 2, and from the third press on the top item moves instead. In the
    // last step 4 + 2 = 6 wraps to item 0.
    const Cursor down[] = {{0, 1, 1}, {0, 2, 2}, {1, 2, 3}, {2, 2, 4}, {3, 2, 5}, {4, 2, 0}};
    for (const Cursor &expected : down) {
        QTest::mousePress(w->dn, Qt::LeftButton);
        EXPECT_EQ(cursorOf(w), expected);
    }
    // The mirror image: the row falls to 0 before the top item moves, so six presses up lead back
    // to the first item. They use the right button, since the rocker answers to either.
    const Cursor up[] = {{4, 1, 5}, {4, 0, 4}, {3, 0, 3}, {2, 0, 2}, {1, 0, 1}, {0, 0, 0}};
    for (const Cursor &expected : up) {
        QTest::mousePress(w->up, Qt::RightButton);
        EXPECT_EQ(cursorOf(w), expected);
    }
    // The top item itself wraps from 0 to 5; it does not stop at 4, where the last three items
    // would fill the rows.
    QTest::mousePress(w->up, Qt::LeftButton);
    EXPECT_EQ(cursorOf(w), (Cursor{5, 0, 5})) << "from the first item up wraps to the last";
}

TEST_F(WindowTest, MenuKeysDoNothingWhileAGameIsUnderWay)
{
    w->Timer1.setInterval(0);
    w->FormKeyPress(kEnter);
    // The first pass meets a running game; the Escape at its end pauses it for the second pass.
    for (int paused = 0; paused < 2; ++paused) {
        const QImage shown = shownDisplay();
        for (HotSpot *spot : {w->pop, w->up, w->dn, w->help})
            QTest::mousePress(spot, Qt::LeftButton);
        EXPECT_EQ(cursorOf(w), (Cursor{0, 0, -1}));
        EXPECT_EQ(shownDisplay(), shown);
        w->FormKeyPress(kEscape);
    }
}

// Choosing the instructions in the menu sets menusel to -1 but keeps top and row, so the next pop
// returns to item 3, that is 1 + 2. The help key clears top and row as well, so the pop after it
// starts at item 0.
TEST_F(WindowTest, InstructionsComeBackToTheMenuWhereItWasLeft)
{
    QTest::mousePress(w->dn, Qt::LeftButton);
    QTest::mousePress(w->dn, Qt::LeftButton);
    QTest::mousePress(w->dn, Qt::LeftButton);  // item 3, " Anleitung      "
    ASSERT_EQ(w->menusel, 3);
    QTest::mousePress(w->pop, Qt::LeftButton);
    EXPECT_EQ(cursorOf(w), (Cursor{1, 2, -1}));
    const QImage zurueck = shownDisplay();
    QTest::mousePress(w->pop, Qt::LeftButton);
    EXPECT_EQ(cursorOf(w), (Cursor{1, 2, 3}));
    QTest::mousePress(w->help, Qt::LeftButton);
    EXPECT_EQ(cursorOf(w), (Cursor{0, 0, -1}));
    EXPECT_NE(shownDisplay(), zurueck) << "the softkey caption differs";
    QTest::mousePress(w->pop, Qt::LeftButton);
    EXPECT_EQ(cursorOf(w), (Cursor{0, 0, 0}));
}

TEST_F(WindowTest, MenuStartsAGameAndEnds)
{
    w->Timer1.setInterval(0);
    // With the row still 0, a top item of 1 makes item 1, the start of a game, the selected one as
    // soon as the menu is shown.
    w->menutop = 1;
    QTest::mousePress(w->pop, Qt::LeftButton);  // menu, item 1 selected
    QTest::mousePress(w->pop, Qt::LeftButton);
    EXPECT_TRUE(w->Timer1.Enabled());
    EXPECT_EQ(w->menusel, -1);
    w->FormKeyPress(kEscape);
    QTest::mouseClick(w->exit, Qt::LeftButton);
    EXPECT_TRUE(w->lcd.isNull()) << "the red key closes even a paused game";
}

TEST_F(WindowTest, DialogsOpenAtTheirPlacesAndTheMenuStays)
{
    w->setLeft(100);
    w->setTop(50);
    const struct {
        int item;
        Form *dialog;
        QPoint offset;
    } cases[] = {{0, OptWnd, {65, 204}}, {2, RekWnd, {-67, 151}}, {4, InfoWnd, {-33, 139}}};
    for (const auto &c : cases) {
        // menu() draws from its arguments and does not store them, so the fields are set by hand
        // to the same position.
        w->menutop = c.item;
        w->menurow = 0;
        w->menu(c.item, 0);
        const QImage menu = shownDisplay();
        bool seen = false;
        QPoint pos;
        // Arranged before the press, because the press opens a modal dialog and returns only once
        // that is closed. The position is read while the dialog is still open.
        closeNextModal(
            [&](QWidget *m) {
                EXPECT_EQ(m, c.dialog);
                pos = m->pos();
            },
            &seen);
        QTest::mousePress(w->pop, Qt::LeftButton);
        ASSERT_TRUE(seen) << c.item;
        EXPECT_EQ(pos, QPoint(100, 50) + c.offset);
        EXPECT_EQ(w->menusel, c.item);
        EXPECT_EQ(shownDisplay(), menu);
    }
}

// Closing with Return writes both bars back, even untouched ones, so a value off the scale is
// changed by merely opening the dialog: interval 1000 shows level 0 and becomes 625, 100 shows
// level 6 and becomes 125, and a tolerance of 9 becomes 5.
TEST_F(WindowTest, OptionsDialogReadsAndWritesSpeedAndTolerance)
{
    const struct {
        uint32_t interval;
        int toleranz;
        int speedShown, waitShown;
        int speedSet, waitSet;  // -1: untouched
        uint32_t intervalAfter;
        int toleranzAfter;
    } cases[] = {
        {125, 1, 6, 1, -1, -1, 125, 1}, {125, 1, 6, 1, 8, 3, 50, 3},   {125, 1, 6, 1, 0, -1, 625, 1},
        {125, 1, 6, 1, 4, -1, 250, 1},  {1000, 9, 0, 5, -1, -1, 625, 5}, {100, -2, 6, 0, -1, -1, 125, 0},
        {0, 0, 8, 0, -1, -1, 50, 0},
    };
    for (const auto &c : cases) {
        w->Timer1.setInterval(c.interval);
        w->g.toleranz = c.toleranz;
        w->menu(0, 0);  // " Ebene          " selected
        int speedShown = -1, waitShown = -1;
        // Queued before the press and run by the dialog's own event loop, since the press below
        // does not return while the dialog is open.
        QTimer::singleShot(0, [&] {
            speedShown = OptWnd->speed->value();
            waitShown = OptWnd->wait->value();
            if (c.speedSet >= 0)
                OptWnd->speed->setValue(c.speedSet);
            if (c.waitSet >= 0)
                OptWnd->wait->setValue(c.waitSet);
            QTest::keyClick(OptWnd, Qt::Key_Escape);  // stays open
            QTest::keyClick(OptWnd, Qt::Key_Return);
        });
        QTest::mousePress(w->pop, Qt::LeftButton);
        EXPECT_FALSE(OptWnd->isVisible());
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(speedShown, c.speedShown);
        EXPECT_EQ(waitShown, c.waitShown);
        EXPECT_EQ(w->Timer1.Interval(), c.intervalAfter);
        EXPECT_EQ(w->g.toleranz, c.toleranzAfter);
    }
}

TEST_F(WindowTest, BestScoreDialogShowsTheCurrentBest)
{
    w->menu(2, 0);  // " Rekord         " selected
    // The same dialog is opened three times, so its text must be set anew at each opening. A
    // negative score is shown as it is.
    for (int rekord : {0, 950, -5}) {
        w->g.rekord = rekord;
        QString shown;
        bool seen = false;
        closeNextModal([&](QWidget *) { shown = RekWnd->rk->text(); }, &seen);
        QTest::mousePress(w->pop, Qt::LeftButton);
        ASSERT_TRUE(seen);
        EXPECT_EQ(shown, QString::number(rekord) + " Punkte");
    }
}

TEST_F(WindowTest, AboutDialogShowsCreditsInLightBlue)
{
    bool seen = false;
    QColor credit, address;
    closeNextModal(
        [&](QWidget *) {
            credit = InfoWnd->Label2->palette().color(QPalette::WindowText);
            address = InfoWnd->Label4->palette().color(QPalette::WindowText);
        },
        &seen);
    InfoWnd->ShowModal();
    EXPECT_EQ(credit, QColor(100, 100, 255));
    EXPECT_EQ(address, QColor(100, 100, 255));
    for (QLabel *label : InfoWnd->findChildren<QLabel *>())
        EXPECT_LE(label->geometry().right(), 487) << label->text().toStdString();
}

TEST_F(WindowTest, AboutDialogsNoticeLinesEndTogetherNearTheRightEdge)
{
    // The second line starts further right; the words make both end at about
    // x 478, where the layout leaves them room.
    const int first = InfoWnd->Label5->geometry().right(), second = InfoWnd->Label6->geometry().right();
    EXPECT_LE(std::abs(first - second), 4) << first << " " << second;
    for (const int right : {first, second}) {
        EXPECT_GE(right, 470);
        EXPECT_LE(right, 487);
    }
}

// The window moves by the pointer's distance from the point pressed: from (11, 11) to (41, 31) is
// 30 right and 20 down, so (100, 100) becomes (130, 120). The icon travels along, so (11, 11)
// afterwards means no further movement.
TEST_F(WindowTest, DraggingTheMoveIconCarriesTheWindow)
{
    // Mouse events to the icon, as the player's mouse sends them; positions
    // are the icon's own, even far outside it while the button is held.
    w->setLeft(100);
    w->setTop(100);
    QTest::mouseMove(w->move, {40, 40});
    EXPECT_EQ(w->pos(), QPoint(100, 100)) << "no drag without a press";
    QTest::mousePress(w->move, Qt::LeftButton, {}, {11, 11});
    QTest::mouseMove(w->move, {41, 31});
    EXPECT_EQ(w->pos(), QPoint(130, 120));
    QTest::mouseMove(w->move, {11, 11});
    EXPECT_EQ(w->pos(), QPoint(130, 120));
    QTest::mouseMove(w->move, {5, 5});
    EXPECT_EQ(w->pos(), QPoint(124, 114));
    QTest::mouseMove(w->move, {-1000, -1000});
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The limits keep the whole window on the screen, so its corner stops 371 pixels before the
    // right edge and 462 before the bottom.
    QTest::mouseMove(w->move, {5000, 5000});
    EXPECT_EQ(w->pos(), QPoint(screen.width() - 371, screen.height() - 462));
    QTest::mouseRelease(w->move, Qt::LeftButton, {}, {11, 11});
    QTest::mouseMove(w->move, {40, 40});
    EXPECT_EQ(w->pos(), QPoint(screen.width() - 371, screen.height() - 462));
}

TEST_F(WindowTest, ScreensChangeOnlyWhatTheMenuSelects)
{
    // The menu sets menusel from its arguments and keeps neither them nor
    // anything of the game; the instructions change no state at all.
    w->FormKeyPress(kEnter);
    w->FormKeyPress(kEscape);  // a paused game, so that every field has a value
    const GameState game = w->g;
    // Selects 4 + 1 = 5 while top and row stay 0. Going back to -1 for the instructions is left to
    // the key handlers: Anleitung below keeps the 5.
    w->menu(4, 1);
    EXPECT_EQ(cursorOf(w), (Cursor{0, 0, 5}));
    w->Anleitung(kCaptionMenu);
    EXPECT_EQ(cursorOf(w), (Cursor{0, 0, 5}));
    EXPECT_EQ(w->g.board, game.board);
    EXPECT_EQ(w->g.punkte, game.punkte);
    EXPECT_EQ(w->g.dir, game.dir);
    EXPECT_TRUE(w->paused);
}

TEST_F(WindowTest, ANegativeMenuPositionReachesTheErrorHandlerAndDrawsNothing)
{
    QStringList reported;
    setErrorReporter([&](const QString &m) { reported << m; });
    const QImage shown = shownDisplay();
    const QImage lcd = w->lcd;
    // Raised inside an event handler, as a press of the rocker would.
    for (const QPoint p : {QPoint(-1, 0), QPoint(0, -1), QPoint(-7, 1)})
        QTimer::singleShot(0, w, [this, p] { w->menu(p.x(), p.y()); });
    // Runs the event loop so that the three queued calls happen and their errors reach the
    // reporter.
    QTest::qWait(20);
    // The reporter refers to the local list, so it must not outlive this test.
    setErrorReporter(nullptr);
    ASSERT_EQ(reported.size(), 3);
    for (const QString &m : reported)
        EXPECT_TRUE(m.startsWith(QString::fromUtf8("Bereichsfehler: "))) << m.toStdString();
    EXPECT_EQ(w->lcd, lcd);
    EXPECT_EQ(shownDisplay(), shown);
    EXPECT_EQ(w->menusel, -1);
}

TEST_F(WindowTest, RestoringTheOptionsDialogFromMinimisedKeepsTheMovedBars)
{
    // The window system showing the dialog again is no new showing: the
    // player's unsaved moves of the bars stay, and closing applies them.
    w->menu(0, 0);
    int speedAfterRestore = -1, waitAfterRestore = -1;
    QTimer::singleShot(0, [&] {
        OptWnd->speed->setValue(2);
        OptWnd->wait->setValue(4);
        OptWnd->setWindowState(Qt::WindowMinimized);
        // If this counted as a new showing, the bars would be loaded from the game again and the
        // moves to 2 and 4 lost.
        OptWnd->setWindowState(Qt::WindowNoState);
        speedAfterRestore = OptWnd->speed->value();
        waitAfterRestore = OptWnd->wait->value();
        OptWnd->ok->click();
    });
    QTest::mousePress(w->pop, Qt::LeftButton);
    EXPECT_EQ(speedAfterRestore, 2);
    EXPECT_EQ(waitAfterRestore, 4);
    EXPECT_EQ(w->Timer1.Interval(), levelToInterval(2));
    EXPECT_EQ(w->g.toleranz, 4);
}

TEST_F(WindowTest, MenuItemEndeClosesTheWindowKeepingTheSettings)
{
    // An older file must not be taken for the one that closing writes.
    QFile::remove("wurlo.ini");
    w->g.rekord = 77;
    w->menu(5, 0);  // " Ende           " in the first row, selected
    ASSERT_EQ(w->menusel, 5);
    QTest::mousePress(w->pop, Qt::RightButton);  // any button chooses
    EXPECT_TRUE(w->isClosed());
    EXPECT_TRUE(w->lcd.isNull());
    QFile f("wurlo.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "closing writes the settings";
    // The best score is the third line. Lines end in CR LF, so splitting at the line feed leaves
    // the CR on the value.
    EXPECT_EQ(f.readAll().split('\n').value(2), QByteArray("77\r"));
    // Windows does not remove a file that is still open.
    f.close();
    QFile::remove("wurlo.ini");
}

TEST_F(WindowTest, TheRedKeyEndsOnAPrimaryClickOnly)
{
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(w->exit, button);
        EXPECT_FALSE(w->isClosed()) << int(button);
    }
    QTest::mousePress(w->exit, Qt::LeftButton);
    EXPECT_FALSE(w->isClosed()) << "a press alone is no click";
    QTest::mouseRelease(w->exit, Qt::LeftButton);
    EXPECT_TRUE(w->isClosed());
    QFile::remove("wurlo.ini");
}
