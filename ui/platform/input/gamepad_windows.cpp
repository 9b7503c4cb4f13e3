#include "ui/platform/input/gamepad_windows.h"

#include <QCoreApplication>
#include <algorithm>
#include <windows.h>
#include <dbt.h>
#include <xinput.h>

namespace wurlo {

namespace {

using XInputGetStateFn = DWORD(WINAPI *)(DWORD, XINPUT_STATE *);
XInputGetStateFn systemGetState = nullptr;

uint32_t getSystemState(uint32_t slot, XPadState *state)
{
    XINPUT_STATE s{};
    const DWORD r = systemGetState(slot, &s);
    if (r == ERROR_SUCCESS)
        *state = {s.dwPacketNumber, s.Gamepad.wButtons, s.Gamepad.sThumbLX, s.Gamepad.sThumbLY};
    return r;
}

// XInput of the system's own folder: the one of Windows 8 and later, else the
// one every Windows since Vista carries; none, no pads.
XPadGetState loadXInput()
{
    for (const wchar_t *name : {L"xinput1_4.dll", L"xinput9_1_0.dll"})
        if (HMODULE dll = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            systemGetState = reinterpret_cast<XInputGetStateFn>(
                reinterpret_cast<void *>(GetProcAddress(dll, "XInputGetState")));
            if (systemGetState)
                return getSystemState;
            FreeLibrary(dll);
        }
    return nullptr;
}

const struct {
    uint16_t bit;
    PadInput input = PadInput::Up;
} kButtons[] = {
    {XINPUT_GAMEPAD_DPAD_UP, PadInput::Up},   {XINPUT_GAMEPAD_DPAD_DOWN, PadInput::Down},
    {XINPUT_GAMEPAD_DPAD_LEFT, PadInput::Left}, {XINPUT_GAMEPAD_DPAD_RIGHT, PadInput::Right},
    {XINPUT_GAMEPAD_START, PadInput::Start},  {XINPUT_GAMEPAD_BACK, PadInput::Select},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, PadInput::L1}, {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadInput::R1},
    {XINPUT_GAMEPAD_A, PadInput::South},      {XINPUT_GAMEPAD_B, PadInput::East},
    {XINPUT_GAMEPAD_X, PadInput::West},       {XINPUT_GAMEPAD_Y, PadInput::North},
};

}  // namespace

XInputGamepads::XInputGamepads(XPadGetState getState, QObject *parent) : Gamepads(parent), getState_(getState)
{
    poll_.setInterval(kPollInterval);
    connect(&poll_, &QTimer::timeout, this, &XInputGamepads::pollPads);
    // A device change comes to each of the program's windows, and XInput may
    // see a new pad only a moment after Windows does: look once, a little
    // later.
    settle_.setSingleShot(true);
    settle_.setInterval(500);
    connect(&settle_, &QTimer::timeout, this, &XInputGamepads::lookForPads);
    if (!getState_)
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    lookForPads();
}

XInputGamepads::~XInputGamepads()
{
    if (getState_)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool XInputGamepads::nativeEventFilter(const QByteArray &, void *message, qintptr *)
{
    if (static_cast<const MSG *>(message)->message == WM_DEVICECHANGE)
        settle_.start();
    return false;  // Qt and the window see it too
}

void XInputGamepads::lookForPads()
{
    for (int slot = 0; slot < kSlots; ++slot) {
        Pad &pad = pads_[size_t(slot)];
        XPadState now;
        if (getState_(uint32_t(slot), &now) != 0) {
            if (pad.connected)
                lost(pad);
        } else if (!pad.connected) {
            // What is held as it comes is no press.
            pad = Pad{};
            pad.connected = true;
            pad.last = now;
            PadInput ignored = PadInput::Up;
            pad.x.moveTo(now.thumbX, &ignored);
            pad.y.moveTo(now.thumbY, &ignored);
        } else {
            take(pad, now);
        }
    }
    const bool any = std::any_of(pads_.begin(), pads_.end(), [](const Pad &p) { return p.connected; });
    if (any && !poll_.isActive())
        poll_.start();
    else if (!any)
        poll_.stop();
}

void XInputGamepads::pollPads()
{
    // Only the connected slots: asking an empty one is slow on Windows.
    bool any = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        Pad &pad = pads_[size_t(slot)];
        if (!pad.connected)
            continue;
        XPadState now;
        if (getState_(uint32_t(slot), &now) != 0) {
            lost(pad);  // pulled out, or its battery gave up
            continue;
        }
        any = true;
        take(pad, now);
    }
    if (!any)
        poll_.stop();
}

void XInputGamepads::take(Pad &pad, const XPadState &now)
{
    if (now.packet == pad.last.packet)
        return;
    const uint16_t down = now.buttons & ~pad.last.buttons;
    pad.last = now;
    PadInput input = PadInput::Up;
    if (pad.x.moveTo(now.thumbX, &input))
        emit pressed(input, PadLabels::Common);
    if (pad.y.moveTo(now.thumbY, &input))
        emit pressed(input, PadLabels::Common);
    for (const auto &b : kButtons)
        if (down & b.bit)
            emit pressed(b.input, PadLabels::Common);
}

void XInputGamepads::lost(Pad &pad)
{
    pad.connected = false;
    emit unplugged();
}

Gamepads *Gamepads::watch(QObject *parent)
{
    return new XInputGamepads(loadXInput(), parent);
}

}  // namespace wurlo
