#pragma once
// The key map: which key of the keyboard stands for which key of the game.

#include <QString>
#include <Qt>
#include <cstdint>

namespace wurlo {

// The characters the game reads for Enter and Escape, as those keys type them
// (carriage return and ESC).
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

// Character that a key event stands for, as the game reads keys: kEnter,
// kEscape, '1'..'9' digits (main keys, keypad, keypad without Num Lock and
// the arrow keys), 0 for anything the game ignores.
char gameKeyFor(int qtKey, Qt::KeyboardModifiers modifiers, const QString &text);

// Keys beside the game's own, each standing for a key of the handset that
// is otherwise reached with the mouse only, or switching the sound.
enum class HandsetKey { None, Menu, Up, Down, Help, Exit, Sound, Language, Contrast, Score };

// F10 and the Menu key: the left softkey; Page Up and Page Down of the main
// block (the keypad's carry the keypad modifier and steer): the rocker; F1:
// the "?" icon; Ctrl+Q and Alt+F4: the red key; M: the sound off and on;
// L: the other language; H: the high-contrast display on and off; P: the
// score and the best score told to a screen reader.
HandsetKey handsetKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);

// The arrows up and down of the main block, which are the rocker while the
// menu is on the display and no game is under way (else they steer).
HandsetKey menuArrowFor(int qtKey, Qt::KeyboardModifiers modifiers);

// The digit a press on the display's cell (x, y) stands for, seen from the
// head at (headx, heady) whose last move its code `head` tells: running
// left or right, above its row turns up and below turns down; running up
// or down, left or right of its column turns that way. 0 on its own row or
// column, and for anything but a head.
char keyForPress(int32_t head, int headx, int heady, int x, int y);

}  // namespace wurlo
