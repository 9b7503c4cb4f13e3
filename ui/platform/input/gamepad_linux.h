#pragma once
// Pads on Linux: the kernel's event devices (/dev/input/event*) in its
// gamepad layout, each read by the program itself whenever it has input, and
// /dev/input watched for pads that come and go.

#include "ui/platform/input/gamepad.h"

#include <QHash>
#include <QSocketNotifier>
#include <QString>
#include <optional>

namespace wurlo {

// What reading a pad's events needs to know besides them.
struct PadFacts {
    PadLabels labels = PadLabels::Common;
    // The left stick's range, x then y, as the device tells it.
    int stickMin[2] = {-32768, -32768};
    int stickMax[2] = {32767, 32767};
};

// The facts of the event device open as `fd`, or nothing when it has no
// gamepad's buttons (a keyboard, a mouse, a lone joystick) or is no event
// device at all.
std::optional<PadFacts> probePad(int fd);

// One pad's event device, read as soon as it has something to say.
class EvdevPad : public QObject {
    Q_OBJECT
public:
    // Takes `fd` over (non-blocking, of struct input_event).
    EvdevPad(int fd, const PadFacts &facts, QObject *parent = nullptr);
    ~EvdevPad() override;

signals:
    void pressed(wurlo::PadInput input, wurlo::PadLabels labels);
    // The device went away (or broke): it is read no more.
    void gone();

private:
    void readEvents();
    void press(PadInput input) { emit pressed(input, facts_.labels); }

    int fd_;
    PadFacts facts_;
    QSocketNotifier notifier_;
    PadAxis stickX_, stickY_, hatX_, hatY_;
    bool dropping_ = false;  // the kernel's queue ran over: wait for the next report
};

// Every pad under /dev/input.
class EvdevGamepads : public Gamepads {
    Q_OBJECT
public:
    explicit EvdevGamepads(QObject *parent);
    ~EvdevGamepads() override;

private:
    void folderChanged();
    void scan();
    void tryOpen(const QString &name);
    void drop(const QString &name);

    int inotify_ = -1;
    QSocketNotifier *watcher_ = nullptr;
    QHash<QString, EvdevPad *> pads_;  // by device name, "event7"
};

}  // namespace wurlo
