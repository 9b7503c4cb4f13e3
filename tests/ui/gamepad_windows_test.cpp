// XInput's pads against a stand-in for XInputGetState: asked for at the
// start and after a device change, polled only while one is connected.

#include "ui/platform/input/gamepad_windows.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>
#include <windows.h>
#include <dbt.h>
#include <xinput.h>

using namespace wurlo;

namespace {

// What the stand-in reports: a pad per slot, or none.
struct Slots {
    // Indexed by slot without a check, so a slot must be below kSlots.
    bool connected[XInputGamepads::kSlots] = {};
    XPadState state[XInputGamepads::kSlots];
    // Counts the calls for empty slots too, which is how the tests notice any polling.
    int asked = 0;
} fakePads;

// Reaches its data through the global fakePads, which outlives a test; the tests that connect pads
// therefore reset it first. For an empty slot, *state is left untouched.
uint32_t fakeGetState(uint32_t slot, XPadState *state)
{
    ++fakePads.asked;
    if (!fakePads.connected[slot])
        return ERROR_DEVICE_NOT_CONNECTED;
    *state = fakePads.state[slot];
    return ERROR_SUCCESS;
}

void set(int slot, uint16_t buttons, int16_t x = 0, int16_t y = 0)
{
    XPadState &s = fakePads.state[slot];
    // The packet number goes up with each call, as XInput's does when a pad's state changes; the
    // old number is read before the assignment. Leaving out x and y puts the stick back to the
    // centre.
    s = {s.packet + 1, buttons, x, y};
}

void deviceChange()
{
    MSG msg{};
    msg.message = WM_DEVICECHANGE;
    msg.wParam = DBT_DEVNODES_CHANGED;
    qintptr result = 0;
    // Hands the message straight to the native event filters, so no window has to exist to receive
    // it.
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &msg, &result);
}

struct Recorder {
    explicit Recorder(Gamepads *pads)
    {
        // Captures this, so a Recorder must stay where it was built. Signals sent while the pads
        // were being constructed are not recorded.
        QObject::connect(pads, &Gamepads::pressed, [this](PadInput i, PadLabels) { presses.push_back(i); });
        QObject::connect(pads, &Gamepads::unplugged, [this] { ++unplugged; });
    }
    std::vector<PadInput> take()
    {
        std::vector<PadInput> out;
        out.swap(presses);
        return out;
    }
    std::vector<PadInput> presses;
    int unplugged = 0;
};

}  // namespace

TEST(XInputGamepads, PollsOnlyWhileAPadIsConnected)
{
    fakePads = {};
    XInputGamepads pads(fakeGetState, nullptr);
    Recorder r(&pads);
    EXPECT_EQ(fakePads.asked, XInputGamepads::kSlots) << "every slot asked once at the start";
    EXPECT_FALSE(pads.polling());
    QTest::qWait(100);
    EXPECT_EQ(fakePads.asked, XInputGamepads::kSlots) << "nothing asked while no pad is there";

    // A pad comes; Windows tells of a device change.
    fakePads.connected[2] = true;
    set(2, XINPUT_GAMEPAD_A);  // held as it comes: no press
    deviceChange();
    // The new pad may be found some time after the message, so this waits instead of checking at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pads.polling(); }));
    EXPECT_TRUE(r.take().empty());
    set(2, 0);
    set(2, XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_DPAD_LEFT);
    // No events are processed between the two set() calls above, so a poll sees only the second
    // state: A is up, Left and Start are newly down, which makes two presses.
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.presses.size() == 2; }));
    EXPECT_EQ(r.take(), (std::vector{PadInput::Left, PadInput::Start}));
    // The stick, up positive.
    set(2, XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_DPAD_LEFT, 0, 30000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !r.presses.empty(); }));
    // Left and Start are still held and do not press again; 30000 is well past half of 32767, so
    // only Up is added.
    EXPECT_EQ(r.take(), std::vector{PadInput::Up});

    // Pulled out: told once, and the polling ends.
    fakePads.connected[2] = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.unplugged == 1; }));
    EXPECT_FALSE(pads.polling());
    const int asked = fakePads.asked;
    QTest::qWait(100);
    EXPECT_EQ(fakePads.asked, asked);
}

TEST(XInputGamepads, EveryButtonOfAnyPad)
{
    fakePads = {};
    // Two pads at once, in different slots, so a press on one must come through while the other
    // rests.
    fakePads.connected[0] = fakePads.connected[3] = true;
    XInputGamepads pads(fakeGetState, nullptr);
    Recorder r(&pads);
    // Pads already there at construction are found without a device change.
    ASSERT_TRUE(pads.polling());
    const struct {
        uint16_t bit;
        PadInput input;
    } buttons[] = {
        {XINPUT_GAMEPAD_DPAD_UP, PadInput::Up},       {XINPUT_GAMEPAD_DPAD_DOWN, PadInput::Down},
        {XINPUT_GAMEPAD_DPAD_LEFT, PadInput::Left},   {XINPUT_GAMEPAD_DPAD_RIGHT, PadInput::Right},
        {XINPUT_GAMEPAD_START, PadInput::Start},      {XINPUT_GAMEPAD_BACK, PadInput::Select},
        {XINPUT_GAMEPAD_LEFT_SHOULDER, PadInput::L1}, {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadInput::R1},
        {XINPUT_GAMEPAD_A, PadInput::South},          {XINPUT_GAMEPAD_B, PadInput::East},
        {XINPUT_GAMEPAD_X, PadInput::West},           {XINPUT_GAMEPAD_Y, PadInput::North},
        {XINPUT_GAMEPAD_LEFT_THUMB, PadInput::Mode},  // not the game's: nothing
    };
    for (const int slot : {0, 3})
        for (const auto &b : buttons) {
            set(slot, b.bit);
            // Several intervals, so that a poll sees the button down before it is let go. Taking
            // the presses only after the release also proves that letting go adds none.
            QTest::qWait(3 * XInputGamepads::kPollInterval);
            set(slot, 0);
            QTest::qWait(3 * XInputGamepads::kPollInterval);
            // Mode only marks the row that must give nothing.
            const auto expected = b.input == PadInput::Mode ? std::vector<PadInput>{} : std::vector{b.input};
            EXPECT_EQ(r.take(), expected) << "slot " << slot << " bit " << b.bit;
        }
    EXPECT_EQ(r.unplugged, 0);
}

TEST(XInputGamepads, WithoutXInputNothingAtAll)
{
    XInputGamepads pads(nullptr, nullptr);
    // With no function to ask, a device change must not lead to a call through the null pointer;
    // the wait leaves time for a delayed look.
    deviceChange();
    QTest::qWait(700);
    EXPECT_FALSE(pads.polling());
}
