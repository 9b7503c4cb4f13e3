#pragma once
// Pads made by the kernel on a test's word: an Xbox-like pad through uinput
// and a plain USB game pad through uhid, which the kernel's HID layer turns
// into an event device as it would a real one. Either goes away (unplugged)
// when destroyed.

#include <cstdint>
#include <string>

namespace e2e {

class UinputPad {
public:
    // A pad of the given maker: 0x045e (an Xbox 360 pad), 0x057e (Nintendo).
    explicit UinputPad(uint16_t vendor = 0x045e, uint16_t product = 0x028e);
    ~UinputPad();
    bool ok() const { return fd_ >= 0; }
    // A button (BTN_*) pressed and let go.
    void press(int button);
    // The hat (ABS_HAT0X / ABS_HAT0Y) or the left stick (ABS_X / ABS_Y) to `value`.
    void move(int axis, int value);

private:
    void send(int type, int code, int value);
    int fd_ = -1;
};

class UhidPad {
public:
    UhidPad();
    ~UhidPad();
    bool ok() const { return fd_ >= 0; }
    // Button `n` (1-16) of the pad's report pressed and let go: 1 is the
    // south face button, 2 east, 4 north, 7 and 8 the shoulders, 11 Select,
    // 12 Start.
    void press(int n);
    // The hat: 0 up, 2 right, 4 down, 6 left, 8 centred.
    void hat(int position);

private:
    void report(uint16_t buttons, uint8_t hat);
    int fd_ = -1;
};

// Waits until /dev/input holds `count` event devices that answer as pads.
bool waitForPads(int count, int timeoutMs = 20000);

}  // namespace e2e
