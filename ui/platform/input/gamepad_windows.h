#pragma once
// Pads on Windows: XInput, loaded from the system when the program starts.
// Its pads are asked for at the start and whenever Windows reports a device
// change, and polled 60 times a second only while one is connected.

#include "ui/platform/input/gamepad.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <array>
#include <cstdint>

namespace wurlo {

// One pad's state as XInput gives it.
struct XPadState {
    uint32_t packet = 0;
    uint16_t buttons = 0;  // XINPUT_GAMEPAD_*
    int16_t thumbX = 0, thumbY = 0;  // the left stick, up positive
};
// XInputGetState's shape: 0 and the state of pad `slot`, or an error (not
// connected).
using XPadGetState = uint32_t (*)(uint32_t slot, XPadState *state);

class XInputGamepads : public Gamepads, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Without `getState` (no XInput on the system) it never reports a pad.
    XInputGamepads(XPadGetState getState, QObject *parent);
    ~XInputGamepads() override;

    static constexpr int kSlots = 4;
    static constexpr int kPollInterval = 16;  // ms: 60 times a second
    bool polling() const { return poll_.isActive(); }
    // Asks every slot for a pad, as at the start and after a device change.
    void lookForPads();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Pad {
        bool connected = false;
        XPadState last;
        PadAxis x{PadInput::Left, PadInput::Right}, y{PadInput::Down, PadInput::Up};
    };
    void pollPads();
    // What changed on pad `pad` since its last state: presses.
    void take(Pad &pad, const XPadState &now);
    void lost(Pad &pad);

    XPadGetState getState_;
    std::array<Pad, kSlots> pads_;
    QTimer poll_, settle_;
};

}  // namespace wurlo
