#pragma once
// A pad plays as the keyboard does: each of its inputs stands for a key and
// goes where the keyboard's keys go, so it acts exactly as that key in every
// situation (the menu keys only while no game is under way, Enter on the OK
// of a dialog, the arrow keys on a slider).

#include "ui/platform/input/gamepad.h"

#include <QObject>
#include <functional>

namespace wurlo {

// The key (a Qt::Key) that `input` stands for on a pad labelled as `labels`
// tells; 0 for none. Start and A: Enter; B and Back: Escape; X and Y: F10;
// the shoulders: Page Up and Page Down; the directions: the arrow keys. The
// Home button is the system's.
int keyForPad(PadInput input, PadLabels labels);

// `input`'s key, pressed and released where the keyboard's would go: the
// focused widget of the game's active window. Nothing while no window of the
// game is active: another program has the player.
void padPressed(PadInput input, PadLabels labels);

// The system's pads play from now on, as long as `owner` lives; `unplugged`
// runs each time one goes away.
void playWithGamepads(QObject *owner, std::function<void()> unplugged);

}  // namespace wurlo
