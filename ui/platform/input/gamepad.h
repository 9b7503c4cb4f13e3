#pragma once
// Game pads: whatever pads the system has, as a few named inputs that are
// pressed. Any number of pads may be plugged in and out while the program
// runs; all of them report through one object. Without a pad nothing runs:
// no thread, no timer, no wake-up. Each system has its own way to reach the
// pads, picked by the build: gamepad_linux.cpp (the kernel's event devices)
// and gamepad_windows.cpp (XInput).

#include <QObject>

namespace wurlo {

// A pad's inputs by where they lie: the d-pad, its hat and the left stick
// all give the four directions; the face buttons are named by compass.
enum class PadInput { Up, Down, Left, Right, South, East, North, West, Start, Select, Mode, L1, R1 };

// How the pad's maker labels the face buttons: most put A south and B east,
// Nintendo puts A east and B south.
enum class PadLabels { Common, Nintendo };

class Gamepads : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts watching the system's pads, owned by `parent`.
    static Gamepads *watch(QObject *parent);

signals:
    // `input` went down on a pad labelled as `labels` tells.
    void pressed(wurlo::PadInput input, wurlo::PadLabels labels);
    // A pad went away: pulled out, or its battery or radio gave up.
    void unplugged();
};

// One axis of a stick or a hat as the two directions it gives: it leaves
// the centre once pushed past half its range and comes back within a
// quarter, so a stick held near the threshold does not flutter. A hat, whose
// range is -1 to 1, turns at once.
class PadAxis {
public:
    PadAxis(PadInput negative, PadInput positive, int minimum = -32768, int maximum = 32767);
    void setRange(int minimum, int maximum);
    // Moves the axis to `value`: true, with the direction's input in
    // `*pressed`, when that made it point a new way.
    bool moveTo(int value, PadInput *pressed);
    // -1, 0 or +1.
    int direction() const { return direction_; }

private:
    PadInput negative_, positive_;
    long long centre2_ = 0;  // twice the centre, so odd ranges stay exact
    long long half2_ = 0;    // twice the distance from the centre to an end
    int direction_ = 0;
};

}  // namespace wurlo
