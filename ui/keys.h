#pragma once
// The key map: which key of the keyboard stands for which key of the game.

#include <QString>
#include <Qt>

namespace wurlo {

// The characters the game reads for Enter and Escape, as those keys type them
// (carriage return and ESC).
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

// Character that a key event stands for, as the game reads keys: kEnter,
// kEscape, '1'..'9' digits (main keys, keypad, keypad without Num Lock and
// the arrow keys), 0 for anything the game ignores.
char gameKeyFor(int qtKey, Qt::KeyboardModifiers modifiers, const QString &text);

}  // namespace wurlo
