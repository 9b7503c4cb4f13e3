// The reader of a pad's event device, fed struct input_event over a socket
// pair as the kernel would hand them over.

#include "ui/platform/input/gamepad_linux.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace wurlo;

namespace {

// Feeds an EvdevPad with hand-made input_event records and checks which PadInput presses come out.
// Most tests build a FakePad, write events to its kernel end, let the Qt event loop run and
// compare what the FakePad has collected. Taking the presses empties that list, but the reader
// keeps its own state between writes, so the rows of a table depend on the rows before them. The
// last test needs no reader and only hands probePad descriptors that are not event devices.
input_event ev(int type, int code, int value)
{
    input_event e{};
    e.type = uint16_t(type);
    e.code = uint16_t(code);
    e.value = value;
    return e;
}

// A pad's reader on one end of a socket pair, the test writing to the other.
struct FakePad {
    explicit FakePad(const PadFacts &facts = {})
    {
        // Non-blocking, so that reading a drained socket returns at once instead of hanging the
        // test. A stream socket keeps no message boundaries, so events written together can be
        // read together.
        int fds[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
        kernel = fds[1];
        pad = std::make_unique<EvdevPad>(fds[0], facts);
        // The handlers capture this, so a FakePad has to stay where it was built; its unique_ptr
        // member and declared destructor leave it neither copyable nor movable.
        QObject::connect(pad.get(), &EvdevPad::pressed, [this](PadInput input, PadLabels labels) {
            presses.push_back(input);
            this->labels.push_back(labels);
        });
        QObject::connect(pad.get(), &EvdevPad::gone, [this] { ++gone; });
    }
    ~FakePad()
    {
        // The reader goes first, so closing the other end cannot make it report a lost pad. It
        // also must not outlive the lists its handlers fill, which are declared after it and would
        // be destroyed before it.
        pad.reset();
        if (kernel >= 0)
            ::close(kernel);
    }
    // Writes `events` as one read's worth, each group followed by a report,
    // and lets the reader see them.
    void send(std::vector<input_event> events)
    {
        // The parameter is a copy, so the added report does not get into the caller's table.
        events.push_back(ev(EV_SYN, SYN_REPORT, 0));
        EXPECT_EQ(::write(kernel, events.data(), events.size() * sizeof(input_event)),
                  ssize_t(events.size() * sizeof(input_event)));
        // Gives the event loop its turns before the caller looks at the presses.
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
    std::vector<PadInput> take()
    {
        std::vector<PadInput> out;
        out.swap(presses);
        return out;
    }

    int kernel = -1;
    std::unique_ptr<EvdevPad> pad;
    std::vector<PadInput> presses;
    // One entry per press; take() leaves this list alone.
    std::vector<PadLabels> labels;
    int gone = 0;
};

}  // namespace

TEST(EvdevPad, ButtonsPressOnceAndOnlyThePadsOwn)
{
    FakePad p;
    // One pad goes through all rows. South is let go in the second row, but the later buttons stay
    // down, so each of them is pressed in one row only.
    const struct {
        std::vector<input_event> events;
        std::vector<PadInput> presses;
    } cases[] = {
        {{ev(EV_KEY, BTN_SOUTH, 1)}, {PadInput::South}},
        {{ev(EV_KEY, BTN_SOUTH, 2), ev(EV_KEY, BTN_SOUTH, 0)}, {}},  // held (repeated) and let go
        {{ev(EV_KEY, BTN_EAST, 1), ev(EV_KEY, BTN_NORTH, 1), ev(EV_KEY, BTN_WEST, 1)},
         {PadInput::East, PadInput::North, PadInput::West}},
        {{ev(EV_KEY, BTN_START, 1), ev(EV_KEY, BTN_SELECT, 1), ev(EV_KEY, BTN_MODE, 1)},
         {PadInput::Start, PadInput::Select, PadInput::Mode}},
        {{ev(EV_KEY, BTN_TL, 1), ev(EV_KEY, BTN_TR, 1)}, {PadInput::L1, PadInput::R1}},
        {{ev(EV_KEY, BTN_DPAD_UP, 1), ev(EV_KEY, BTN_DPAD_DOWN, 1), ev(EV_KEY, BTN_DPAD_LEFT, 1),
          ev(EV_KEY, BTN_DPAD_RIGHT, 1)},
         {PadInput::Up, PadInput::Down, PadInput::Left, PadInput::Right}},
        // The triggers, the sticks' buttons, a keyboard's key: none of the game's.
        {{ev(EV_KEY, BTN_TL2, 1), ev(EV_KEY, BTN_THUMBL, 1), ev(EV_KEY, KEY_ENTER, 1), ev(EV_MSC, MSC_SCAN, 9)}, {}},
    };
    for (const auto &c : cases) {
        p.send(c.events);
        EXPECT_EQ(p.take(), c.presses) << "first code " << c.events.front().code;
    }
    EXPECT_EQ(p.gone, 0);
}

TEST(EvdevPad, HatAndLeftStickSteerInTheDevicesOwnRange)
{
    PadFacts facts;
    // The centre is 127.5, and half the way to either end is 63.75. A stick at 0 is 127.5 off and
    // presses Up; at 80 it is still 47.5 off, more than the quarter of about 31.9, so it counts as
    // up and the next 0 presses nothing.
    facts.stickMin[0] = facts.stickMin[1] = 0;  // a cheap pad's 0..255
    facts.stickMax[0] = facts.stickMax[1] = 255;
    FakePad p(facts);
    const struct {
        std::vector<input_event> events;
        std::vector<PadInput> presses;
    } cases[] = {
        {{ev(EV_ABS, ABS_HAT0X, -1)}, {PadInput::Left}},
        {{ev(EV_ABS, ABS_HAT0X, 0)}, {}},
        {{ev(EV_ABS, ABS_HAT0X, 1), ev(EV_ABS, ABS_HAT0Y, -1)}, {PadInput::Right, PadInput::Up}},
        {{ev(EV_ABS, ABS_HAT0Y, 1)}, {PadInput::Down}},  // straight across
        {{ev(EV_ABS, ABS_Y, 128), ev(EV_ABS, ABS_X, 140)}, {}},  // resting near the centre
        {{ev(EV_ABS, ABS_Y, 0)}, {PadInput::Up}},  // up is the low end
        {{ev(EV_ABS, ABS_Y, 80)}, {}},             // back, but not yet within a quarter
        {{ev(EV_ABS, ABS_Y, 0)}, {}},
        {{ev(EV_ABS, ABS_Y, 128), ev(EV_ABS, ABS_Y, 255)}, {PadInput::Down}},
        {{ev(EV_ABS, ABS_X, 255), ev(EV_ABS, ABS_X, 0)}, {PadInput::Right, PadInput::Left}},
        // The right stick and the triggers are no one's.
        {{ev(EV_ABS, ABS_RX, 255), ev(EV_ABS, ABS_RY, 0), ev(EV_ABS, ABS_Z, 255)}, {}},
    };
    for (const auto &c : cases) {
        p.send(c.events);
        EXPECT_EQ(p.take(), c.presses) << "first code " << c.events.front().code << " value " << c.events.front().value;
    }
}

TEST(EvdevPad, WhatTheKernelDroppedIsSkippedToTheNextReport)
{
    FakePad p;
    // South comes before the drop and counts. East comes after it and is lost, because the
    // skipping lasts until the report that send() appends.
    p.send({ev(EV_KEY, BTN_SOUTH, 1), ev(EV_SYN, SYN_DROPPED, 0), ev(EV_KEY, BTN_EAST, 1)});
    EXPECT_EQ(p.take(), std::vector{PadInput::South});
    p.send({ev(EV_KEY, BTN_NORTH, 1)});
    EXPECT_EQ(p.take(), std::vector{PadInput::North}) << "read again after the report";
}

TEST(EvdevPad, ManyEventsInOneGoAreAllRead)
{
    FakePad p;
    std::vector<input_event> burst;
    std::vector<PadInput> expected;
    for (int i = 0; i < 100; ++i) {  // more than one read takes
        // The hat jumps from side to side without a centre value, so every event is a press of its
        // own, and a lost one would break the alternation.
        burst.push_back(ev(EV_ABS, ABS_HAT0X, i % 2 ? 1 : -1));
        expected.push_back(i % 2 ? PadInput::Right : PadInput::Left);
    }
    // Written directly rather than through send(), so no report ends the burst.
    EXPECT_EQ(::write(p.kernel, burst.data(), burst.size() * sizeof(input_event)),
              ssize_t(burst.size() * sizeof(input_event)));
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.take(), expected);
}

TEST(EvdevPad, TellsTheLabelsAndWhenThePadIsGone)
{
    PadFacts facts;
    facts.labels = PadLabels::Nintendo;
    FakePad p(facts);
    p.send({ev(EV_KEY, BTN_EAST, 1)});
    EXPECT_EQ(p.labels, std::vector{PadLabels::Nintendo});
    ::close(p.kernel);  // the device goes away
    p.kernel = -1;
    // The closed peer reads as end of file, which stands for the lost device here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.gone == 1; }));
    // One more turn of the loop: a reader still watching the closed socket would report it again.
    QCoreApplication::processEvents();
    EXPECT_EQ(p.gone, 1) << "told once";
}

TEST(EvdevPad, ProbingTakesNothingButAnEventDevice)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_FALSE(probePad(fds[0]).has_value());
    // A character device, as event devices are, so the kind of file alone does not make a pad.
    const int null = ::open("/dev/null", O_RDONLY);
    EXPECT_FALSE(probePad(null).has_value());
    ::close(null);
    ::close(fds[0]);
    ::close(fds[1]);
}
