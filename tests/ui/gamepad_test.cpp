// A pad plays as the keyboard: each input against the key it stands for in
// every situation of the main window and in a dialog, nothing while another
// program is active, a pad pulled out pausing; and the sticks' thresholds.

#include "fixture.h"

#include "ui/OptUnit.h"
#include "ui/gamepad.h"
#include "ui/platform/input/gamepad.h"

#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

namespace {

// The window's pads, as the system would report them.
Gamepads *padsOf(TWurloWnd *w)
{
    auto *pads = w->findChild<Gamepads *>();
    EXPECT_NE(pads, nullptr);
    return pads;
}

// A press on a pad, and whatever it sets off.
void pad(TWurloWnd *w, PadInput input, PadLabels labels = PadLabels::Common)
{
    emit padsOf(w)->pressed(input, labels);
    QCoreApplication::sendPostedEvents();
}

void startFrozen(TWurloWnd *w)
{
    w->Timer1.setInterval(0);  // running, but the test owns the ticks
    w->FormKeyPress(kEnter);
}

enum class Situation { Start, Menu, Running, Paused };

struct Seen {
    bool closed, running, paused;
    int menutop, menurow, menusel, dir;
    QImage display;
    bool operator==(const Seen &) const = default;
};

Seen seen(TWurloWnd *w)
{
    return {w->isClosed(), w->Timer1.Enabled(), w->paused, w->menutop, w->menurow, w->menusel, w->g.dir,
            w->disp->picture().copy(faceplate::kDisplay)};
}

// The window in `situation`, shown and active, before and after `act`.
std::pair<Seen, Seen> outcome(Situation situation, const std::function<void(TWurloWnd *)> &act)
{
    auto rnd = std::make_unique<ScriptedRandom>();
    rnd->thenAlways(0);
    std::vector<SoundEvent> sounds;
    createForms(std::move(rnd), std::make_unique<SoundLog>(&sounds));
    TWurloWnd *w = WurloWnd;
    w->show();
    QApplication::setActiveWindow(w);
    if (situation == Situation::Menu)
        w->menu(1, 2);  // "Anleitung" marked: choosing it opens no dialog
    if (situation == Situation::Running || situation == Situation::Paused)
        startFrozen(w);
    if (situation == Situation::Paused)
        w->FormKeyPress(kEscape);
    const Seen before = seen(w);
    act(w);
    const Seen after = seen(w);
    destroyForms();
    return {before, after};
}

}  // namespace

TEST(Gamepad, EachInputActsAsItsKeyInEverySituation)
{
    const struct {
        PadInput input;
        PadLabels labels;
        int key;  // 0: nothing
    } inputs[] = {
        {PadInput::Up, PadLabels::Common, Qt::Key_Up},           {PadInput::Down, PadLabels::Common, Qt::Key_Down},
        {PadInput::Left, PadLabels::Common, Qt::Key_Left},       {PadInput::Right, PadLabels::Common, Qt::Key_Right},
        {PadInput::Start, PadLabels::Common, Qt::Key_Return},    {PadInput::South, PadLabels::Common, Qt::Key_Return},
        {PadInput::East, PadLabels::Common, Qt::Key_Escape},     {PadInput::Select, PadLabels::Common, Qt::Key_Escape},
        {PadInput::L1, PadLabels::Common, Qt::Key_PageUp},       {PadInput::R1, PadLabels::Common, Qt::Key_PageDown},
        {PadInput::North, PadLabels::Common, Qt::Key_F10},       {PadInput::West, PadLabels::Common, Qt::Key_F10},
        {PadInput::Mode, PadLabels::Common, 0},
        // Nintendo's A lies east, its B south; the rest as on any pad.
        {PadInput::East, PadLabels::Nintendo, Qt::Key_Return},   {PadInput::South, PadLabels::Nintendo, Qt::Key_Escape},
        {PadInput::Start, PadLabels::Nintendo, Qt::Key_Return},  {PadInput::Select, PadLabels::Nintendo, Qt::Key_Escape},
        {PadInput::North, PadLabels::Nintendo, Qt::Key_F10},     {PadInput::Up, PadLabels::Nintendo, Qt::Key_Up},
        {PadInput::L1, PadLabels::Nintendo, Qt::Key_PageUp},     {PadInput::Mode, PadLabels::Nintendo, 0},
    };
    for (const auto &in : inputs) {
        EXPECT_EQ(keyForPad(in.input, in.labels), in.key) << int(in.input) << " " << int(in.labels);
        for (const Situation situation : {Situation::Start, Situation::Menu, Situation::Running, Situation::Paused}) {
            const std::string what =
                "input " + std::to_string(int(in.input)) + "/" + std::to_string(int(in.labels)) + " in situation "
                + std::to_string(int(situation));
            const auto [before, byPad] = outcome(situation, [&](TWurloWnd *w) { pad(w, in.input, in.labels); });
            if (!in.key) {
                EXPECT_TRUE(byPad == before) << what;
                continue;
            }
            const auto [unused, byKey] = outcome(situation, [&](TWurloWnd *w) { QTest::keyClick(w, Qt::Key(in.key)); });
            EXPECT_TRUE(byPad == byKey) << what;
        }
    }
}

TEST_F(WindowTest, PadReachesAnOpenDialogAsTheKeyboardDoes)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->menu(0, 0);  // "Ebene" marked
    bool opened = false, closedByEscape = true, closedByStart = false;
    // A timer of its own: the pad's press below is a posted event, and a
    // zero timeout would be one too, delivered first.
    QTimer::singleShot(10, [&] {
        opened = QTest::qWaitForWindowActive(OptWnd);
        pad(w, PadInput::East);  // Escape: the dialogs close by OK only
        closedByEscape = !OptWnd->isVisible();
        pad(w, PadInput::Start);  // Enter: OK
        closedByStart = !OptWnd->isVisible();
        if (!closedByStart)
            OptWnd->ok->click();
    });
    pad(w, PadInput::North);  // the left softkey chooses "Ebene"
    EXPECT_TRUE(opened);
    EXPECT_FALSE(closedByEscape);
    EXPECT_TRUE(closedByStart);
    EXPECT_FALSE(w->Timer1.Enabled()) << "Enter went to the dialog, not to the game";
}

TEST_F(WindowTest, PadDoesNothingWhileAnotherProgramIsActive)
{
    w->show();
    QApplication::setActiveWindow(nullptr);
    pad(w, PadInput::Start);
    EXPECT_FALSE(w->Timer1.Enabled());
    QApplication::setActiveWindow(w);
    pad(w, PadInput::Start);
    EXPECT_TRUE(w->Timer1.Enabled());
    // Another program taking the focus pauses the game; its pad resumes nothing.
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(w->paused);
    pad(w, PadInput::Start);
    EXPECT_TRUE(w->paused);
    EXPECT_FALSE(w->Timer1.Enabled());
}

TEST_F(WindowTest, APadPulledOutPausesARunningGameOnly)
{
    w->show();
    QApplication::setActiveWindow(w);
    const auto unplug = [this] {
        emit padsOf(w)->unplugged();
        QCoreApplication::sendPostedEvents();
    };
    unplug();
    EXPECT_FALSE(w->Timer1.Enabled()) << "stopped: nothing starts";
    EXPECT_FALSE(w->paused);
    startFrozen(w);
    // Even while another program is active: the game stops for the player.
    QApplication::setActiveWindow(nullptr);
    unplug();
    EXPECT_TRUE(w->paused);
    EXPECT_FALSE(w->Timer1.Enabled());
    unplug();
    EXPECT_TRUE(w->paused) << "a second pad pulled out does not resume it";
    EXPECT_FALSE(w->Timer1.Enabled());
}

TEST(PadAxis, LeavesTheCentrePastHalfAndComesBackWithinAQuarter)
{
    const struct {
        int minimum, maximum;
        std::vector<int> values;
        std::vector<int> directions;  // after each value
        std::vector<PadInput> presses;
    } cases[] = {
        // A stick of XInput's or the kernel's range.
        {-32768, 32767, {0, 16000, 16500, 9000, 8000, 16500, 30000}, {0, 0, 1, 1, 0, 1, 1},
         {PadInput::Right, PadInput::Right}},
        {-32768, 32767, {-17000, -9000, 17000, -32768}, {-1, -1, 1, -1},
         {PadInput::Left, PadInput::Right, PadInput::Left}},
        // On its way to the other side it passes the centre.
        {-32768, 32767, {20000, -10000, -20000}, {1, 0, -1}, {PadInput::Right, PadInput::Left}},
        // A cheap pad's 0..255, centred at 127.5.
        {0, 255, {128, 190, 200, 160, 159, 0}, {0, 0, 1, 1, 0, -1}, {PadInput::Right, PadInput::Left}},
        // A hat turns at once.
        {-1, 1, {0, 1, 0, -1, 1, 1}, {0, 1, 0, -1, 1, 1}, {PadInput::Right, PadInput::Left, PadInput::Right}},
        // No range at all: never a direction.
        {0, 0, {0, 1, -1}, {0, 0, 0}, {}},
    };
    for (const auto &c : cases) {
        PadAxis axis(PadInput::Left, PadInput::Right, c.minimum, c.maximum);
        std::vector<int> directions;
        std::vector<PadInput> presses;
        for (const int v : c.values) {
            PadInput p;
            if (axis.moveTo(v, &p))
                presses.push_back(p);
            directions.push_back(axis.direction());
        }
        EXPECT_EQ(directions, c.directions) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(presses, c.presses) << c.minimum << ".." << c.maximum;
    }
}
