// One tick: moving, eating, growing, hesitating and the two ways to die.

#include "core/tick.h"

#include "board_text.h"
#include "creature_check.h"
#include "test_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace wurlo::test {
namespace {

std::vector<Cell> changedCells(const TickResult &r)
{
    return {r.changed.begin(), r.changed.begin() + r.changedCount};
}

// Nine cells hugging the right wall, head at (19, 5) moving right: the wall
// ahead, its own body above the head.
const Picture kAtTheWall = {
    " . . . . . . . . . . . . . . . . . .39 6",
    " . . . . . . . . . . . . . . . . . . . 2",
    " . . . . . . . . . . . . . . . . . . . 2",
    " . . . . . . . . . . . . . . . . . . . 2",
    " . . . . . . . . . . . . . . . . . . 3 5",
    " . . . . . . . . . . . . . . . . . . 4 8",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
};

// Ten cells closed into a ring: the head at (5, 4) moving up faces its own
// tail end at (5, 3).
const Picture kChasingTheTail = {
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . .39 6 . . . . . . . . . . . . .",
    " . . . . . 9 2 . . . . . . . . . . . . .",
    " . . . . . 2 2 . . . . . . . . . . . . .",
    " . . . . . 2 2 . . . . . . . . . . . . .",
    " . . . . . 4 5 . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
};

TEST(Tick, FixturesAreSoundBoards)
{
    EXPECT_TRUE(checkCreature(gameFrom(kAtTheWall))) << checkCreature(gameFrom(kAtTheWall)).error;
    EXPECT_TRUE(checkCreature(gameFrom(kChasingTheTail))) << checkCreature(gameFrom(kChasingTheTail)).error;
}

TEST(Tick, FirstMoveOfANewGameWalksTheTailOffTheBoard)
{
    GameState s;
    setDefaults(s);
    Init(s);
    ScriptedRandom noDraws;
    const TickResult r = tick(s, 125, noDraws);

    EXPECT_EQ(r.outcome, TickOutcome::Moved);
    EXPECT_FALSE(r.ate);
    EXPECT_EQ(s.board, boardFrom({
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " .39 1 1 1 1 1 1 1 8 . . . . . . . . . .",
                       }));
    EXPECT_EQ(s.headx, 9);
    EXPECT_EQ(s.heady, 10);
    // Cleared tail, new tail end, old head, new head: the order of repainting.
    EXPECT_EQ(changedCells(r), (std::vector<Cell>{{0, 10}, {1, 10}, {8, 10}, {9, 10}}));
    EXPECT_TRUE(checkCreature(s)) << checkCreature(s).error;
}

struct EatCase {
    uint32_t interval;
    int32_t toleranz;
    int32_t points;
};

class Eating : public ::testing::TestWithParam<EatCase> {};

TEST_P(Eating, ScoresPlacesNewFoodAndGrowsOnTheNextMove)
{
    const EatCase c = GetParam();
    GameState s;
    setDefaults(s);
    Init(s);
    s.toleranz = c.toleranz;  // food ahead is never a reason to hesitate
    s.punkte = 100;
    s.board.at(9, 10) = kFood;
    ScriptedRandom rnd({12, 3});  // the new food item goes to (12, 3)

    const TickResult eat = tick(s, c.interval, rnd);
    ASSERT_EQ(eat.outcome, TickOutcome::Moved);
    EXPECT_TRUE(eat.ate);
    EXPECT_EQ(s.punkte, 100 + c.points);
    EXPECT_TRUE(s.grow);
    EXPECT_EQ(changedCells(eat), (std::vector<Cell>{{0, 10}, {1, 10}, {8, 10}, {12, 3}, {9, 10}}));

    const TickResult grow = tick(s, c.interval, rnd);
    ASSERT_EQ(grow.outcome, TickOutcome::Moved);
    EXPECT_FALSE(grow.ate);
    EXPECT_FALSE(s.grow);
    EXPECT_EQ(changedCells(grow), (std::vector<Cell>{{9, 10}, {10, 10}}));  // the tail stayed
    EXPECT_EQ(s.board, boardFrom({
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . @ . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " . . . . . . . . . . . . . . . . . . . .",
                           " .39 1 1 1 1 1 1 1 1 8 . . . . . . . . .",
                       }));
    EXPECT_EQ(checkCreature(s).chain.size(), 10u);

    // From then on the tail follows again: the length stays ten.
    tick(s, c.interval, rnd);
    EXPECT_EQ(s.board.at(1, 10), kEmpty);
    EXPECT_EQ(s.board.at(2, 10), 39);
    EXPECT_EQ(checkCreature(s).chain.size(), 10u);
    EXPECT_EQ(s.punkte, 100 + c.points);
}

INSTANTIATE_TEST_SUITE_P(StartFastestSlowest, Eating,
                         ::testing::Values(EatCase{125, 1, 12}, EatCase{50, 0, 15}, EatCase{625, 5, 2}));

TEST(Tick, EatingPastTheLargestScoreIsAnOverflowError)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (const auto &[start, overflows] : {std::pair{kMax - 12, false}, std::pair{kMax - 11, true}}) {
        GameState s;
        setDefaults(s);
        Init(s);
        s.punkte = start;
        s.board.at(9, 10) = kFood;
        ScriptedRandom rnd({12, 3});
        if (overflows) {
            EXPECT_THROW(tick(s, 125, rnd), OverflowError);
        } else {
            EXPECT_NO_THROW(tick(s, 125, rnd));
            EXPECT_EQ(s.punkte, kMax);
        }
    }
}

// The cell the tail end leaves this tick is free for the head, unless the
// creature ate on the move before and the tail stays put. A tail end ahead is
// never a reason to hesitate.
TEST(Tick, HeadFollowingItsOwnTailEnd)
{
    {
        GameState s = gameFrom(kChasingTheTail);
        s.toleranz = 2;
        ScriptedRandom noDraws;
        const TickResult r = tick(s, 125, noDraws);
        EXPECT_EQ(r.outcome, TickOutcome::Moved);
        EXPECT_EQ(s.board, boardFrom({
                               " . . . . . . . . . . . . . . . . . . . .",
                               " . . . . . . . . . . . . . . . . . . . .",
                               " . . . . . . . . . . . . . . . . . . . .",
                               " . . . . . 941 . . . . . . . . . . . . .",
                               " . . . . . 2 2 . . . . . . . . . . . . .",
                               " . . . . . 2 2 . . . . . . . . . . . . .",
                               " . . . . . 2 2 . . . . . . . . . . . . .",
                               " . . . . . 4 5 . . . . . . . . . . . . .",
                               " . . . . . . . . . . . . . . . . . . . .",
                               " . . . . . . . . . . . . . . . . . . . .",
                               " . . . . . . . . . . . . . . . . . . . .",
                           }));
        EXPECT_EQ(changedCells(r), (std::vector<Cell>{{5, 3}, {6, 3}, {5, 4}, {5, 3}}));
        EXPECT_TRUE(checkCreature(s)) << checkCreature(s).error;
    }
    {
        GameState s = gameFrom(kChasingTheTail);
        s.toleranz = 2;
        s.grow = true;
        ScriptedRandom noDraws;
        const TickResult r = tick(s, 125, noDraws);
        EXPECT_EQ(r.outcome, TickOutcome::HitBody);
        EXPECT_EQ(s.waitcount, 0);
        EXPECT_FALSE(s.grow);
        // The old head already turned into body; no new head was written.
        EXPECT_EQ(changedCells(r), (std::vector<Cell>{{5, 4}}));
        Board expected = boardFrom(kChasingTheTail);
        expected.at(5, 4) = 2;
        EXPECT_EQ(s.board, expected);
        EXPECT_EQ(count(s.board, isHead), 0);
    }
}

// With tolerance t the creature waits t ticks at the wall, changing nothing,
// then runs into it. Hand-edited tolerances act as they say: 9 waits nine
// ticks, -1 never waits.
TEST(Tick, HesitatesAtTheWallAsOftenAsTheToleranceAllows)
{
    for (const int32_t toleranz : {0, 1, 2, 5, 9, -1}) {
        SCOPED_TRACE("toleranz " + std::to_string(toleranz));
        GameState s = gameFrom(kAtTheWall);
        s.toleranz = toleranz;
        const Board before = s.board;
        ScriptedRandom noDraws;
        for (int32_t wait = 1; wait <= toleranz; ++wait) {
            const TickResult r = tick(s, 125, noDraws);
            ASSERT_EQ(r.outcome, TickOutcome::Hesitated);
            EXPECT_EQ(r.changedCount, 0);
            EXPECT_EQ(s.waitcount, wait);
            EXPECT_EQ(s.board, before);
            EXPECT_EQ(s.headx, 19);
        }
        const TickResult r = tick(s, 125, noDraws);
        ASSERT_EQ(r.outcome, TickOutcome::HitWall);
        EXPECT_EQ(s.waitcount, std::max(toleranz, 0));
        // Tail retracted and old head turned into body before the crash.
        EXPECT_EQ(changedCells(r), (std::vector<Cell>{{18, 0}, {19, 0}, {19, 5}}));
        EXPECT_EQ(s.board, boardFrom({
                               " . . . . . . . . . . . . . . . . . . .41",
                               " . . . . . . . . . . . . . . . . . . . 2",
                               " . . . . . . . . . . . . . . . . . . . 2",
                               " . . . . . . . . . . . . . . . . . . . 2",
                               " . . . . . . . . . . . . . . . . . . 3 5",
                               " . . . . . . . . . . . . . . . . . . 4 1",
                               " . . . . . . . . . . . . . . . . . . . .",
                               " . . . . . . . . . . . . . . . . . . . .",
                               " . . . . . . . . . . . . . . . . . . . .",
                               " . . . . . . . . . . . . . . . . . . . .",
                               " . . . . . . . . . . . . . . . . . . . .",
                           }));
        EXPECT_EQ(s.headx, 20);
        EXPECT_EQ(s.heady, 5);
    }
}

TEST(Tick, SteeringAwayAfterHesitatingMovesOnAndRestoresTheAllowance)
{
    GameState s = gameFrom(kAtTheWall);
    s.toleranz = 2;
    ScriptedRandom noDraws;
    ASSERT_EQ(tick(s, 125, noDraws).outcome, TickOutcome::Hesitated);
    ASSERT_EQ(s.waitcount, 1);

    s.dir = kDown;
    const TickResult r = tick(s, 125, noDraws);
    ASSERT_EQ(r.outcome, TickOutcome::Moved);
    EXPECT_EQ(s.waitcount, 0);
    EXPECT_EQ(s.headx, 19);
    EXPECT_EQ(s.heady, 6);
    EXPECT_EQ(s.board.at(19, 5), 6);  // the turn from right to down
    EXPECT_EQ(s.board.at(19, 6), kHeadDown);
    EXPECT_TRUE(checkCreature(s)) << checkCreature(s).error;

    // The wall is to the right again: the full two ticks of grace are back.
    s.dir = kRight;
    EXPECT_EQ(tick(s, 125, noDraws).outcome, TickOutcome::Hesitated);
    EXPECT_EQ(tick(s, 125, noDraws).outcome, TickOutcome::Hesitated);
    EXPECT_EQ(tick(s, 125, noDraws).outcome, TickOutcome::HitWall);
}

// Hesitation spent in front of the wall still counts after turning towards
// the body: the allowance returns only with a completed move.
TEST(Tick, TurningFromTheWallToTheBodyKeepsTheHesitationCount)
{
    GameState s = gameFrom(kAtTheWall);
    s.toleranz = 2;
    ScriptedRandom noDraws;
    ASSERT_EQ(tick(s, 125, noDraws).outcome, TickOutcome::Hesitated);
    s.dir = kUp;  // (19, 4) is body
    ASSERT_EQ(tick(s, 125, noDraws).outcome, TickOutcome::Hesitated);
    EXPECT_EQ(s.waitcount, 2);

    const TickResult r = tick(s, 125, noDraws);
    ASSERT_EQ(r.outcome, TickOutcome::HitBody);
    EXPECT_EQ(changedCells(r), (std::vector<Cell>{{18, 0}, {19, 0}, {19, 5}}));
    EXPECT_EQ(s.board.at(19, 5), 5);  // the old head turned up into body
    EXPECT_EQ(s.headx, 19);
    EXPECT_EQ(s.heady, 4);
    EXPECT_EQ(count(s.board, isHead), 0);
}

TEST(Board, IndicesOutsideTheBoardAreRangeErrors)
{
    Board b;
    const Board &cb = b;
    for (const Cell c : {Cell{-1, 0}, Cell{20, 0}, Cell{0, -1}, Cell{0, 11}, Cell{20, 11}}) {
        EXPECT_THROW(b.at(c.x, c.y), RangeError) << c.x << "," << c.y;
        EXPECT_THROW((void)cb.at(c.x, c.y), RangeError) << c.x << "," << c.y;
    }
    EXPECT_NO_THROW(b.at(19, 10));
}

// Ticking on after a crash without a new game is a program error: it must
// surface as a range error, not write next to the board.
TEST(Tick, TickingWithTheHeadOffTheBoardIsARangeError)
{
    GameState s = gameFrom(kAtTheWall);
    s.toleranz = 0;
    ScriptedRandom noDraws;
    ASSERT_EQ(tick(s, 125, noDraws).outcome, TickOutcome::HitWall);
    const Board after = s.board;
    EXPECT_THROW(tick(s, 125, noDraws), RangeError);
    EXPECT_EQ(s.board, after);
}


// A chain that runs round a loop has no tail end to find: the walk gives up
// after as many cells as the board has and raises a program error, changing
// nothing, instead of hanging the game.
TEST(Tick, AChainThatLoopsIsARangeErrorNotAHang)
{
    GameState s = gameFrom(kChainThatLoops);
    s.toleranz = 0;
    const GameState before = s;
    ScriptedRandom noDraws;
    EXPECT_THROW(tick(s, 125, noDraws), RangeError);
    EXPECT_EQ(s.board, before.board);
    EXPECT_EQ(s.headx, before.headx);
    EXPECT_FALSE(s.grow);
}

// The longest creature there can be fills the board: its tail walk visits
// all 220 cells and still ends on the tail end.
TEST(Tick, ACreatureFillingTheBoardStillRetractsItsTail)
{
    // Row by row from the tail end at (0, 10) to the head at (19, 0): right
    // along the bottom row, up, left along the next, and so on.
    std::vector<Cell> path;
    for (int y = kRows - 1; y >= 0; --y)
        for (int i = 0; i < kCols; ++i)
            path.push_back({(kRows - 1 - y) % 2 == 0 ? i : kCols - 1 - i, y});
    ASSERT_EQ(path.size(), 220u);
    const auto side = [](Cell from, Cell to) {
        return to.x > from.x ? 'R' : to.x < from.x ? 'L' : to.y > from.y ? 'D' : 'U';
    };
    const auto body = [](char a, char b) {
        const std::string joins = a < b ? std::string{a, b} : std::string{b, a};
        return joins == "LR" ? kBodyLeftRight : joins == "DU" ? kBodyTopBottom : joins == "DR" ? kBodyRightBottom
             : joins == "RU" ? kBodyRightTop : joins == "LU" ? kBodyLeftTop : kBodyLeftBottom;
    };
    GameState s;
    setDefaults(s);
    s.board.at(path[0].x, path[0].y) = tailEnd(kHeadLeft);  // joins right
    for (size_t i = 1; i + 1 < path.size(); ++i)
        s.board.at(path[i].x, path[i].y) = body(side(path[i], path[i - 1]), side(path[i], path[i + 1]));
    s.board.at(19, 0) = kHeadRight;
    s.headx = 19;
    s.heady = 0;
    s.dir = kRight;
    s.toleranz = 0;
    ASSERT_TRUE(checkCreature(s)) << checkCreature(s).error;

    ScriptedRandom noDraws;
    const TickResult r = tick(s, 125, noDraws);
    EXPECT_EQ(r.outcome, TickOutcome::HitWall);
    EXPECT_EQ(s.board.at(0, 10), kEmpty);
    EXPECT_EQ(s.board.at(1, 10), tailEnd(kHeadLeft));
}

}  // namespace
}  // namespace wurlo::test
