// The steering rule, as the game's table states it.

#include "core/game.h"

#include <gtest/gtest.h>

namespace wurlo {
namespace {

TEST(Steer, EachKeyAgainstEachLastMove)
{
    // '-': the key does not steer. Columns: the head moved left (7), right
    // (8), up (9), down (10).
    const struct {
        char key;
        const char *dirs;
    } table[] = {
        {'1', "2244"}, {'2', "22-2"}, {'3', "2266"}, {'4', "4-44"}, {'5', "22-2"},
        {'6', "-666"}, {'7', "8844"}, {'8', "888-"}, {'9', "8866"},
    };
    const int32_t heads[] = {kHeadLeft, kHeadRight, kHeadUp, kHeadDown};
    for (const auto &row : table)
        for (int col = 0; col < 4; ++col) {
            const std::optional<int32_t> expected =
                row.dirs[col] == '-' ? std::nullopt : std::optional<int32_t>(row.dirs[col] - '0');
            EXPECT_EQ(steer(heads[col], row.key), expected) << "key " << row.key << " head " << heads[col];
        }
}

TEST(Steer, OtherKeysNeverSteer)
{
    for (const int32_t head : {kHeadLeft, kHeadRight, kHeadUp, kHeadDown})
        for (const char key : {'0', 'a', ' ', char(13), char(27), char(0)})
            EXPECT_EQ(steer(head, key), std::nullopt) << int(key);
}

}  // namespace
}  // namespace wurlo
