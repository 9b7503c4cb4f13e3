// Every handset key from the keyboard, the sound switched off, steering by
// presses on the display, the pause of a minimised window, and what a
// screen reader finds.

#include "fixture.h"

#include "display/lcd.h"
#include "ui/InfoUnit.h"
#include "ui/OptUnit.h"
#include "ui/RekUnit.h"
#include "display/screens.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPainter>
#include <QTest>
#include <optional>

using namespace wurlo;
using namespace wurlo::test;

namespace {

struct Counting : SoundLog {
    using SoundLog::SoundLog;
    void stop() override { ++stops; }
    int stops = 0;
};

// Running, but the timer never fires (interval 0), so the test owns the ticks.
void startFrozen(TWurloWnd *w)
{
    w->Timer1.setInterval(0);
    w->FormKeyPress(kEnter);
}

enum class Situation { Stopped, Running, Paused };

// What a key of the handset can change.
struct Seen {
    bool closed, running, paused;
    int menutop, menurow, menusel;
    QImage display;
    bool operator==(const Seen &) const = default;
};

Seen seen(TWurloWnd *w)
{
    return {w->isClosed(), w->Timer1.Enabled(), w->paused, w->menutop, w->menurow, w->menusel,
            w->disp->picture().copy(faceplate::kDisplay)};
}

// A screen reader's press: through the key's action, then once the call
// has returned, as the action runs.
void pressByAction(HotSpot *spot)
{
    QAccessible::queryAccessibleInterface(spot)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
}
}  // namespace

TEST(HandsetKeys, EachKeyActsAsItsHotSpotInEverySituation)
{
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        HotSpot *TWurloWnd::*spot;
    } keys[] = {
        {Qt::Key_F10, Qt::NoModifier, &TWurloWnd::pop},  {Qt::Key_Menu, Qt::NoModifier, &TWurloWnd::pop},
        {Qt::Key_PageUp, Qt::NoModifier, &TWurloWnd::up}, {Qt::Key_PageDown, Qt::NoModifier, &TWurloWnd::dn},
        {Qt::Key_F1, Qt::NoModifier, &TWurloWnd::help},  {Qt::Key_Q, Qt::ControlModifier, &TWurloWnd::exit},
        {Qt::Key_F4, Qt::AltModifier, &TWurloWnd::exit},
    };
    // The outcome in a fresh set of windows, through `act`.
    const auto outcome = [](Situation situation, int repeat, const std::function<void(TWurloWnd *)> &act) {
        auto rnd = std::make_unique<ScriptedRandom>();
        rnd->thenAlways(0);
        std::vector<SoundEvent> sounds;
        createForms(std::move(rnd), std::make_unique<SoundLog>(&sounds));
        TWurloWnd *w = WurloWnd;
        if (situation != Situation::Stopped)
            startFrozen(w);
        if (situation == Situation::Paused)
            w->FormKeyPress(kEscape);
        const Seen before = seen(w);
        // The left softkey chooses "Ebene" the second time: its dialog is
        // closed with OK, whichever way it was opened.
        QTimer okay;
        okay.setInterval(10);
        QObject::connect(&okay, &QTimer::timeout, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                if (auto *ok = m->findChild<QPushButton *>())
                    ok->click();
        });
        okay.start();
        for (int i = 0; i < repeat; ++i)
            act(w);
        okay.stop();
        const Seen after = seen(w);
        destroyForms();
        return std::pair{before, after};
    };
    for (const auto &k : keys)
        for (const Situation situation : {Situation::Stopped, Situation::Running, Situation::Paused})
            for (const int repeat : {1, 2, 4}) {  // the menu moved on, chosen, scrolled past its ends
                const auto [before, byKey] = outcome(situation, repeat, [&](TWurloWnd *w) {
                    QTest::keyClick(w, Qt::Key(k.key), k.mods);
                });
                const auto [unused, byClick] =
                    outcome(situation, repeat, [&](TWurloWnd *w) { QTest::mouseClick(w->*k.spot, Qt::LeftButton); });
                const std::string what = "key 0x" + QString::number(k.key, 16).toStdString() + " in situation "
                                         + std::to_string(int(situation)) + ", " + std::to_string(repeat) + " times";
                EXPECT_TRUE(byKey == byClick) << what;
                // Stopped, every key does something; under way only the red key does.
                const bool acts = situation == Situation::Stopped || k.spot == &TWurloWnd::exit;
                EXPECT_EQ(!(byKey == before), acts) << what;
            }
}

TEST_F(WindowTest, KeysTheGameReadsKeepTheirMeaningBesideTheNewOnes)
{
    // The digits, Escape and Enter still do not drive the menu.
    w->upMouseDown();
    const Seen menu = seen(w);
    for (const int key : {Qt::Key_2, Qt::Key_8, Qt::Key_Escape})
        QTest::keyClick(w, Qt::Key(key));
    EXPECT_TRUE(seen(w) == menu);
    // The keypad's Page Up steers a running game; the main block's does nothing then.
    startFrozen(w);
    QTest::keyClick(w, Qt::Key_PageUp, Qt::KeypadModifier);
    EXPECT_EQ(w->g.dir, 8);
    QTest::keyClick(w, Qt::Key_PageDown);
    EXPECT_EQ(w->g.dir, 8);
}

// The main block's arrows are the rocker while the menu is on the display
// and no game is under way; elsewhere they steer, and the keypad's always do.
TEST_F(WindowTest, TheArrowsDriveTheMenuOnTheDisplayOnly)
{
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int menurow;  // from row 1 of an open menu
    } cases[] = {
        {Qt::Key_Down, Qt::NoModifier, 2},
        {Qt::Key_Up, Qt::NoModifier, 0},
        {Qt::Key_Down, Qt::KeypadModifier, 1},  // the keypad's 2 without Num Lock
        {Qt::Key_Up, Qt::ControlModifier, 1},
    };
    for (const auto &c : cases) {
        w->menutop = 0;
        w->menurow = 1;
        w->menu(0, 1);
        QTest::keyClick(w, Qt::Key(c.key), c.mods);
        EXPECT_EQ(w->menurow, c.menurow) << "key 0x" << std::hex << c.key << " " << int(c.mods);
        EXPECT_EQ(w->menusel, c.menurow) << "the menu drawn with that item marked";
    }
    // No menu on the display (the start screen, the instructions): nothing.
    w->helpMouseDown();
    const Seen instructions = seen(w);
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_TRUE(seen(w) == instructions);
    // Under way they steer, as always.
    startFrozen(w);
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(w->g.dir, 8);
    EXPECT_EQ(w->menusel, -1);
}

TEST(SoundOff, MSwitchesEverySoundOffAndOnTellingItBesideTheBoardOrOverTheDisplay)
{
    auto rnd = std::make_unique<ScriptedRandom>();
    rnd->thenAlways(0);
    std::vector<SoundEvent> sounds;
    auto player = std::make_unique<Counting>(&sounds);
    Counting *counting = player.get();
    createForms(std::move(rnd), std::move(player));
    TWurloWnd *w = WurloWnd;
    const auto shown = [w] { return w->disp->picture().copy(faceplate::kDisplay); };
    const auto beside = [w] { return w->disp->picture().copy(faceplate::kBesideDisplay); };
    const QImage bezel = beside();
    QImage besideWord(faceplate::kSize, QImage::Format_RGB32);
    QPainter(&besideWord).drawImage(faceplate::kBesideDisplay.topLeft(), bezel);
    drawNoticeBeside(besideWord, QStringLiteral("Ton aus"));

    // While the game runs the word stands beside the board, which stays in sight.
    startFrozen(w);
    w->g.board.at(w->g.headx + 1, w->g.heady) = kFood;  // right ahead of the head
    const QImage board = shown();
    QTest::keyClick(w, Qt::Key_M);
    EXPECT_TRUE(w->soundOff);
    EXPECT_EQ(counting->stops, 1) << "a sound still playing is cut short";
    EXPECT_EQ(shown(), board) << "the board, uncovered";
    EXPECT_NE(beside(), bezel);
    EXPECT_EQ(beside(), besideWord.copy(faceplate::kBesideDisplay)) << "the word on the bezel";
    EXPECT_EQ(w->notice(), QStringLiteral("Ton aus"));
    EXPECT_EQ(w->Timer1.Enabled(), true) << "the game runs on";
    w->Timer1Timer();  // eats, in sight
    EXPECT_GT(w->g.punkte, 0);
    EXPECT_EQ(shown(), w->lcd);
    EXPECT_TRUE(sounds.empty()) << "nothing played while off";
    // Its time up, the bezel is as it was.
    QTRY_COMPARE_WITH_TIMEOUT(beside(), bezel, 3 * kNoticeTime);
    EXPECT_TRUE(w->notice().isEmpty());
    EXPECT_EQ(shown(), w->lcd);

    // Paused, the word stands over the display, and the pause picture comes back after it.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_M);
    EXPECT_FALSE(w->soundOff);
    EXPECT_EQ(shown(), noticePicture("Ton an"));
    EXPECT_EQ(beside(), bezel);
    QImage pause(faceplate::kSize, QImage::Format_RGB32);
    Canvas c(&pause);
    drawPause(c);
    QTRY_COMPARE_WITH_TIMEOUT(shown(), pause.copy(faceplate::kDisplay), 3 * kNoticeTime);
    QTest::keyClick(w, Qt::Key_Escape);
    w->g.board.at(w->g.headx + 1, w->g.heady) = kFood;
    w->Timer1Timer();
    EXPECT_EQ(sounds, std::vector{SoundEvent::Eat}) << "on again";
    EXPECT_EQ(counting->stops, 1);
    destroyForms();
}

TEST_F(WindowTest, PressesOnTheDisplaySteerARunningGameOnly)
{
    const auto pressCell = [this](int x, int y) {
        QTest::mouseClick(w->disp, Qt::LeftButton, {}, kLcdOrigin + QPoint(x * kCellSize + 5, y * kCellSize + 5));
    };
    pressCell(10, 0);  // stopped: nothing
    EXPECT_FALSE(w->Timer1.Enabled());
    startFrozen(w);  // head at (8, 10), running right
    ASSERT_EQ(w->g.headx, 8);
    ASSERT_EQ(w->g.heady, 10);
    pressCell(2, 10);  // behind the head, on its row
    pressCell(19, 10);
    EXPECT_EQ(w->g.dir, 6);
    QTest::mouseClick(w->disp, Qt::RightButton, {}, kLcdOrigin + QPoint(5, 5));
    EXPECT_EQ(w->g.dir, 6) << "the primary button only";
    pressCell(0, 0);  // above, even behind it
    EXPECT_EQ(w->g.dir, 8);
    w->Timer1Timer();  // now running up from (8, 9)
    pressCell(8, 0);  // ahead, in its column
    pressCell(8, 10);  // behind, in its column
    EXPECT_EQ(w->g.dir, 8);
    pressCell(0, 0);
    EXPECT_EQ(w->g.dir, 4);
    pressCell(9, 10);  // right and behind: the last accepted press before the move wins
    EXPECT_EQ(w->g.dir, 6);
    w->FormKeyPress(kEscape);
    pressCell(0, 10);  // paused: nothing
    EXPECT_EQ(w->g.dir, 6);
    // Outside the display nothing steers.
    w->FormKeyPress(kEscape);
    QTest::mouseClick(w->disp, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(w->g.dir, 6);
}

TEST_F(WindowTest, MinimisedOrHiddenPausesLosingTheFocusDoesNot)
{
    for (const bool hide : {false, true}) {
        w->show();
        w->setWindowState(Qt::WindowNoState);
        startFrozen(w);
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        EXPECT_TRUE(w->Timer1.Enabled()) << "focus elsewhere: the game runs on";
        if (hide)
            w->hide();
        else
            w->setWindowState(Qt::WindowMinimized);
        EXPECT_TRUE(w->paused) << hide;
        EXPECT_FALSE(w->Timer1.Enabled());
        w->show();
        w->setWindowState(Qt::WindowNoState);
        EXPECT_TRUE(w->paused) << "resumed by the player only";
        w->FormKeyPress(kEscape);
        EXPECT_TRUE(w->Timer1.Enabled());
        w->Timer1.setEnabled(false);
        w->paused = false;
    }
}

// Alt+Tab or a click on another program's window: no window of the game
// has the keyboard any more. The game's own dialogs keep it.
TEST_F(WindowTest, FocusLostToAnotherProgramPausesTheGamesOwnDialogsDoNot)
{
    w->show();
    QApplication::setActiveWindow(w);
    startFrozen(w);
    QApplication::setActiveWindow(CrashWnd);
    EXPECT_TRUE(w->Timer1.Enabled()) << "one of the game's own dialogs";
    QApplication::setActiveWindow(w);
    QApplication::setActiveWindow(nullptr);
    EXPECT_TRUE(w->paused);
    EXPECT_FALSE(w->Timer1.Enabled());
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(w->paused) << "resumed by the player only";
    w->FormKeyPress(kEscape);
    EXPECT_TRUE(w->Timer1.Enabled());
    w->Timer1.setEnabled(false);
}

TEST_F(WindowTest, AScreenReaderFindsTheKeysByNameAndPressesThem)
{
    const struct {
        HotSpot *spot;
        const char *name;
    } spots[] = {
        {w->exit, "Ende"},          {w->go, "Spiel starten"}, {w->pop, "Menü anzeigen / wählen"},
        {w->move, "Fenster verschieben"}, {w->up, "Menü aufwärts"}, {w->dn, "Menü abwärts"},
        {w->sk2, "Pause"},          {w->help, "Anleitung"},
    };
    for (const auto &s : spots) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(s.spot);
        ASSERT_NE(a, nullptr) << s.name;
        EXPECT_EQ(a->role(), QAccessible::Button) << s.name;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(s.name));
        ASSERT_NE(a->actionInterface(), nullptr) << s.name;
        EXPECT_EQ(a->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    }
    QAccessibleInterface *display = QAccessible::queryAccessibleInterface(w->disp);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->text(QAccessible::Name).startsWith(QStringLiteral("Startbild")));

    // Pressed through the action, as by a click: not while the window is
    // hidden, where no click could reach it.
    pressByAction(w->dn);
    EXPECT_TRUE(display->text(QAccessible::Name).startsWith(QStringLiteral("Startbild")));
    EXPECT_EQ(w->menusel, -1);
    w->show();
    pressByAction(w->dn);
    EXPECT_EQ(display->text(QAccessible::Name), QString::fromUtf8("Menü: Spiel starten, 2 von 6. Linker Softkey: Wählen"));
    pressByAction(w->help);
    EXPECT_TRUE(display->text(QAccessible::Name).startsWith(QStringLiteral("Anleitung. Spielstart: Enter")));
    w->Timer1.setInterval(0);
    pressByAction(w->go);
    EXPECT_TRUE(w->Timer1.Enabled());
    EXPECT_EQ(display->text(QAccessible::Name), QString::fromUtf8("Spiel läuft: 0 Punkte"));
    w->g.board.at(w->g.headx + 1, w->g.heady) = kFood;
    w->Timer1Timer();
    EXPECT_EQ(display->text(QAccessible::Name), QString::fromUtf8("Spiel läuft: %1 Punkte").arg(w->g.punkte));
    pressByAction(w->sk2);
    EXPECT_EQ(display->text(QAccessible::Name), QStringLiteral("Pause: %1 Punkte").arg(w->g.punkte));
    pressByAction(w->exit);
    EXPECT_TRUE(w->isClosed());
}

TEST_F(WindowTest, TheDialogsSlidersAndButtonsCarryTheirLabelsNames)
{
    const auto named = [](QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
    EXPECT_EQ(named(OptWnd->speed), QStringLiteral("Ebene"));
    EXPECT_EQ(named(OptWnd->wait), QStringLiteral("Toleranz"));
    for (QWidget *dialog : std::initializer_list<QWidget *>{OptWnd, CrashWnd, RekWnd, InfoWnd})
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            EXPECT_EQ(named(button), QStringLiteral("OK")) << dialog->windowTitle().toStdString();
}

// Under an open dialog a click on the handset does nothing, and neither does
// a screen reader's press: no game starts or ends behind the dialog, and the
// dialog stays open for its own OK. The splash at the start opens before the
// handset is shown.
TEST(ScreenReader, APressUnderADialogDoesNothing)
{
    const struct {
        const char *dialog;
        bool shown;  // the main window, before the dialog opens
        std::function<void(TWurloWnd *, const bool &inspected)> open;  // returns once it has closed
    } dialogs[] = {
        {"Einstellungen", true,
         [](TWurloWnd *w, const bool &) {
             w->popMouseDown();  // the menu, at "Ebene"
             w->popMouseDown();
         }},
        {"RekWnd", true,
         [](TWurloWnd *w, const bool &) {
             for (int i = 0; i < 2; ++i)
                 w->dnMouseDown();
             w->popMouseDown();
         }},
        {"Telvikon - Wurlo", true,
         [](TWurloWnd *w, const bool &) {
             for (int i = 0; i < 4; ++i)
                 w->dnMouseDown();
             w->popMouseDown();
         }},
        {"Hoppla!", true,
         [](TWurloWnd *w, const bool &inspected) {
             startFrozen(w);
             while (!inspected && w->Timer1.Enabled())
                 w->Timer1Timer();  // into the wall
         }},
        {"Telvikon - Wurlo", false, [](TWurloWnd *w, const bool &) { w->FormShow(); }},
    };
    for (const auto &d : dialogs)
        for (HotSpot *TWurloWnd::*spot : {&TWurloWnd::exit, &TWurloWnd::go, &TWurloWnd::pop, &TWurloWnd::move,
                                           &TWurloWnd::up, &TWurloWnd::dn, &TWurloWnd::sk2, &TWurloWnd::help}) {
            auto rnd = std::make_unique<ScriptedRandom>();
            rnd->thenAlways(0);
            std::vector<SoundEvent> sounds;
            createForms(std::move(rnd), std::make_unique<SoundLog>(&sounds));
            TWurloWnd *w = WurloWnd;
            if (d.shown)
                w->show();
            const std::string what = std::string(d.dialog) + (d.shown ? "" : " at the start") + ", key "
                                     + (w->*spot)->toolTip().toStdString();
            bool inspected = false;
            QString title;
            std::optional<Seen> before, after;
            bool stillOpen = false;
            QTimer::singleShot(0, [&] {
                QWidget *m = QApplication::activeModalWidget();
                inspected = true;
                if (!m)
                    return;
                title = m->windowTitle();
                before = seen(w);
                pressByAction(w->*spot);
                after = seen(w);
                stillOpen = QApplication::activeModalWidget() == m && m->isVisible() && m->windowHandle();
                m->findChild<QPushButton *>()->click();
            });
            // Whatever else opens is closed, so that nothing waits for ever.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (QWidget *m = QApplication::activeModalWidget())
                    m->findChild<QPushButton *>()->click();
            });
            closer.start(100);
            d.open(w, inspected);
            closer.stop();
            EXPECT_EQ(title.toStdString(), d.dialog) << what;
            EXPECT_TRUE(before && after && *before == *after) << what;
            EXPECT_TRUE(stillOpen) << what;
            destroyForms();
        }
}
