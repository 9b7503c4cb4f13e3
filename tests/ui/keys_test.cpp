// The key map: each key of the keyboard against the key of the game it stands for.

#include "ui/keys.h"

#include <QString>
#include <gtest/gtest.h>

using namespace wurlo;

TEST(GameKeys, PhysicalKeysDeliverTheGamesCharacters)
{
    const auto none = Qt::NoModifier;
    const auto pad = Qt::KeypadModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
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
