// Speed levels, tick intervals and the points a food item is worth.

#include "core/game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace wurlo {
namespace {

constexpr uint32_t kTable[9] = {625, 525, 425, 325, 250, 175, 125, 75, 50};

TEST(Levels, EveryLevelMapsToItsIntervalAndBack)
{
    for (int32_t level = 0; level <= 8; ++level) {
        EXPECT_EQ(levelToInterval(level), kTable[level]) << "level " << level;
        EXPECT_EQ(intervalToLevel(kTable[level]), level) << "interval " << kTable[level];
    }
}

// Intervals between the table values (a hand-edited settings file) fall into
// bands; every interval of each band, and far beyond, is checked.
TEST(Levels, IntervalsBetweenTheTableValuesFallIntoBands)
{
    struct Band {
        uint32_t from, to;
        int32_t level;
    };
    const Band bands[] = {
        {0, 58, 8},    {59, 95, 7},   {96, 148, 6},  {149, 213, 5},  {214, 288, 4},
        {289, 372, 3}, {373, 464, 2}, {465, 563, 1}, {564, 5000, 0},
    };
    for (const Band &b : bands)
        for (uint32_t ms = b.from; ms <= b.to; ++ms)
            ASSERT_EQ(intervalToLevel(ms), b.level) << "interval " << ms;
    EXPECT_EQ(intervalToLevel(std::numeric_limits<uint32_t>::max()), 0);
}

TEST(Points, LevelPlusSevenMinusTheToleranceTakenAsZeroToFive)
{
    struct Case {
        uint32_t interval;
        int32_t toleranz;
        int32_t points;
    };
    const Case cases[] = {
        {125, 1, 12},  // the start values
        {50, 0, 15},   // fastest, no hesitation: the most a food item gives
        {625, 5, 2},   // slowest, most hesitation: the least
        {625, 9, 2},   // a hand-edited tolerance above 5 counts as 5
        {50, -1, 15},  // and below 0 as 0
        {50, std::numeric_limits<int32_t>::min(), 15},
        {625, std::numeric_limits<int32_t>::max(), 2},
        {100, 2, 11},   // between table values: level 6
        {0, 0, 15},     // an interval of 0 counts as the fastest level
        {1000, 0, 7},   // slower than the table: level 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(pointsPerFood(c.interval, c.toleranz), c.points)
            << "interval " << c.interval << ", toleranz " << c.toleranz;
}

TEST(Score, AddingPastTheLargestScoreIsAnErrorNotAWrap)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(checkedAdd(kMax - 12, 12), kMax);
    EXPECT_THROW(checkedAdd(kMax - 11, 12), OverflowError);
    EXPECT_THROW(checkedAdd(kMax, 1), OverflowError);
}

}  // namespace
}  // namespace wurlo
