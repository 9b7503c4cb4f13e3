// The key map: each key of the keyboard, and each press on the display,
// against the key of the game it stands for.

#include "ui/keys.h"

#include "core/game.h"

#include <QString>
#include <gtest/gtest.h>

using namespace wurlo;

// Each row gives a press as a key code, its modifiers and the text it types. A key of the
// navigation block counts only with KeypadModifier: Home is '7' with it and 0 without. The four
// arrows do without it: Up is '8' either way.
TEST(GameKeys, PhysicalKeysDeliverTheGamesCharacters)
{
    const auto none = Qt::NoModifier;
    const auto pad = Qt::KeypadModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
        // A character, not a number: the key 5 gives '5', while Enter and Escape give the control
        // codes 13 and 27. 0 means that the press is no key of the game, as for the digit 0 and
        // the letter A.
        char expected;
    } cases[] = {
        {Qt::Key_Return, none, "\r", 13},  {Qt::Key_Enter, pad, "\r", 13},   {Qt::Key_Escape, none, "\x1b", 27},
        {Qt::Key_5, none, "5", '5'},       {Qt::Key_9, pad, "9", '9'},       {Qt::Key_1, pad, "1", '1'},
        {Qt::Key_Home, pad, "", '7'},      {Qt::Key_PageUp, pad, "", '9'},   {Qt::Key_Clear, pad, "", '5'},
        {Qt::Key_End, pad, "", '1'},       {Qt::Key_PageDown, pad, "", '3'}, {Qt::Key_Up, pad, "", '8'},
        {Qt::Key_Up, none, "", '8'},       {Qt::Key_Down, none, "", '2'},    {Qt::Key_Left, none, "", '4'},
        {Qt::Key_Right, none, "", '6'},    {Qt::Key_Home, none, "", 0},      {Qt::Key_0, none, "0", 0},
        {Qt::Key_A, none, "a", 0},         {Qt::Key_Space, none, " ", 0},    {Qt::Key_Insert, pad, "", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gameKeyFor(c.key, c.mods, QString::fromLatin1(c.text)), c.expected)
            << "key 0x" << std::hex << c.key;
}

// Modifiers decide as much as the key. Shift is let through for F10, M and H, but Ctrl with M, P,
// H or F1 gives None. Exit needs its one modifier alone: Ctrl+Q quits, Q and Ctrl+Alt+Q do not.
TEST(GameKeys, KeysForTheHandsetsOtherKeys)
{
    const auto none = Qt::NoModifier;
    const auto pad = Qt::KeypadModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto alt = Qt::AltModifier;
    const auto shift = Qt::ShiftModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        HandsetKey expected;
    } cases[] = {
        {Qt::Key_F10, none, HandsetKey::Menu},      {Qt::Key_Menu, none, HandsetKey::Menu},
        {Qt::Key_F10, shift, HandsetKey::Menu},     {Qt::Key_PageUp, none, HandsetKey::Up},
        {Qt::Key_PageDown, none, HandsetKey::Down}, {Qt::Key_F1, none, HandsetKey::Help},
        {Qt::Key_Q, ctrl, HandsetKey::Exit},        {Qt::Key_F4, alt, HandsetKey::Exit},
        {Qt::Key_M, none, HandsetKey::Sound},       {Qt::Key_M, shift, HandsetKey::Sound},
        {Qt::Key_P, none, HandsetKey::Score},       {Qt::Key_P, ctrl, HandsetKey::None},
        // The keypad without Num Lock steers; the desktop keeps its own shortcuts.
        {Qt::Key_PageUp, pad, HandsetKey::None},    {Qt::Key_PageDown, pad, HandsetKey::None},
        {Qt::Key_Q, none, HandsetKey::None},        {Qt::Key_Q, ctrl | alt, HandsetKey::None},
        {Qt::Key_F4, none, HandsetKey::None},       {Qt::Key_M, ctrl, HandsetKey::None},
        {Qt::Key_F10, alt, HandsetKey::None},       {Qt::Key_F1, ctrl, HandsetKey::None},
        {Qt::Key_Return, none, HandsetKey::None},   {Qt::Key_Escape, none, HandsetKey::None},
        {Qt::Key_H, none, HandsetKey::Contrast},    {Qt::Key_H, shift, HandsetKey::Contrast},
        {Qt::Key_H, ctrl, HandsetKey::None},        {Qt::Key_H, alt, HandsetKey::None},
    };
    // std::hex stays in force on the stream, so the modifiers after the key code are printed in
    // hexadecimal too.
    for (const auto &c : cases)
        EXPECT_EQ(handsetKeyFor(c.key, c.mods), c.expected) << "key 0x" << std::hex << c.key << " " << int(c.mods);
    // The keys the game reads keep their meaning.
    for (const int key : {Qt::Key_PageUp, Qt::Key_PageDown})
        EXPECT_NE(gameKeyFor(key, pad, QString()), 0);
    // The counterpart of the loop above: keys that handsetKeyFor takes must give 0 here, or one
    // press would mean two things.
    for (const int key : {Qt::Key_F10, Qt::Key_Menu, Qt::Key_F1, Qt::Key_M, Qt::Key_H})
        EXPECT_EQ(gameKeyFor(key, none, QString()), 0);
}

// Only the axis across the direction of travel decides. Running right with the head in row 5, a
// press at (3, 9) gives '2' because 9 > 5, and its column does not matter. Running up with the
// head in column 10, a press at (12, 9) gives '6' because 12 > 10. No offset on that axis gives 0.
TEST(GameKeys, PressOnTheDisplayTurnsTowardsIt)
{
    // The head at (10, 5); presses on cells around it.
    const struct {
        // The content of the cell at the head's place. A body piece there, as in the last row,
        // gives 0 even though the press lies above.
        int32_t head;
        int x, y;
        char expected;
        const char *name;
    } cases[] = {
        {kHeadRight, 10, 2, '8', "running right, above"},
        {kHeadRight, 3, 9, '2', "running right, below and behind"},
        {kHeadRight, 15, 5, 0, "running right, ahead on its row"},
        {kHeadRight, 2, 5, 0, "running right, behind on its row"},
        {kHeadLeft, 19, 0, '8', "running left, above"},
        {kHeadLeft, 0, 10, '2', "running left, below"},
        {kHeadUp, 0, 0, '4', "running up, left"},
        {kHeadUp, 12, 9, '6', "running up, right and behind"},
        {kHeadDown, 10, 0, 0, "running down, behind in its column"},
        {kHeadDown, 11, 5, '6', "running down, right on its row"},
        {kHeadUp, 10, 5, 0, "on the head"},
        {kBodyLeftRight, 10, 0, 0, "no head there"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keyForPress(c.head, 10, 5, c.x, c.y), c.expected) << c.name;
}
