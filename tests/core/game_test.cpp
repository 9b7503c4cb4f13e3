// New-game set-up and food placement.

#include "board_text.h"
#include "creature_check.h"
#include "test_random.h"

#include <gtest/gtest.h>

#include <optional>

namespace wurlo::test {
namespace {

const Picture kNewGame = {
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
    " 1 1 1 1 1 1 1 1 8 . . . . . . . . . . .",
};

// The state a finished game leaves behind: food on the board, a score, a
// creature that hit the wall, and settings that belong to the player.
GameState endedGame()
{
    GameState s = gameFrom({
        " . . . . . . . . . . . . . . . . . . . .",
        " . . . . . . . . . . . . . . . . . . . .",
        " . . . . . . . . . . . . . . . . . . . .",
        " . . . . . . . . . . . . . . . . . . . .",
        " . . . . . . . . . . . . . . . . . . . .",
        " . . . . . . . . . . . . . . . .39 1 1 6",
        " . . . . @ . . . . . . . . . . . . . . 2",
        " . . . . . . . . . . . . . . . . . . . 2",
        " . . . . . . . . . . . . . . . . . . . 2",
        " . . . . . . . . . . . . . . . . . . . 2",
        " . . . . . . . . . . . . . . . . . . .10",
    });
    s.board.at(19, 10) = 2;  // the head became body on the fatal tick
    s.heady = 11;            // and lies one step outside
    s.punkte = 120;
    s.rekord = 100;
    s.toleranz = 3;
    s.waitcount = 2;
    s.grow = true;
    return s;
}

TEST(Init, LaysOutANewCreatureAndResetsTheRound)
{
    GameState s = endedGame();
    Init(s);

    EXPECT_EQ(s.board, boardFrom(kNewGame));
    EXPECT_TRUE(checkCreature(s, /*fresh=*/true)) << checkCreature(s, true).error;
    EXPECT_EQ(s.headx, 8);
    EXPECT_EQ(s.heady, 10);
    EXPECT_EQ(s.dir, kRight);
    EXPECT_EQ(s.punkte, 0);
    EXPECT_EQ(s.waitcount, 0);
    EXPECT_FALSE(s.grow);
}

TEST(Init, KeepsTheBestScoreAndTheSettings)
{
    GameState s = endedGame();
    Init(s);
    EXPECT_EQ(s.rekord, 100);
    EXPECT_EQ(s.toleranz, 3);
}

TEST(Init, StartUpDefaultsThenInitGiveTheStartValues)
{
    GameState s;
    setDefaults(s);
    Init(s);
    EXPECT_EQ(s.toleranz, 1);
    EXPECT_EQ(s.rekord, 0);
}

TEST(Setpoint, AfterInitPutsFoodOnAFreeCellOnly)
{
    const Board fresh = boardFrom(kNewGame);
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        GameState s;
        Init(s);
        CountingRandom rnd(seed);
        const Cell c = setpoint(s, rnd);

        ASSERT_TRUE(onBoard(c.x, c.y));
        ASSERT_EQ(fresh.at(c.x, c.y), kEmpty) << "seed " << seed;
        ASSERT_EQ(s.board.at(c.x, c.y), kFood);
        Board expected = fresh;
        expected.at(c.x, c.y) = kFood;
        ASSERT_EQ(s.board, expected) << "seed " << seed;
        // Column first, then row, and the returned cell is the last draw.
        ASSERT_EQ(rnd.draws.size() % 2, 0u);
        ASSERT_EQ(rnd.draws.back().n, kRows);
        ASSERT_EQ((rnd.draws.end() - 2)->n, kCols);
        ASSERT_EQ(c, (Cell{(rnd.draws.end() - 2)->value, rnd.draws.back().value}));
    }
}

TEST(Setpoint, RedrawsWhileTheDrawnCellIsTaken)
{
    GameState s;
    Init(s);
    // The tail, the head, then the free cell right in front of the head.
    ScriptedRandom rnd({0, 10, 8, 10, 9, 10});
    EXPECT_EQ(setpoint(s, rnd), (Cell{9, 10}));
    EXPECT_EQ(s.board.at(9, 10), kFood);
    EXPECT_EQ(s.board.at(0, 10), 1);
    EXPECT_EQ(s.board.at(8, 10), kHeadRight);
    EXPECT_EQ(rnd.draws.size(), 6u);
}

// Every cell taken (food included) except possibly one.
GameState fullBoard(std::optional<Cell> hole)
{
    GameState s;
    Init(s);
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            if (s.board.at(x, y) == kEmpty)
                s.board.at(x, y) = 2;
    s.board.at(3, 3) = kFood;
    if (hole)
        s.board.at(hole->x, hole->y) = kEmpty;
    return s;
}

TEST(Setpoint, FindsTheOnlyFreeCell)
{
    GameState s = fullBoard(Cell{19, 0});
    // Misses on the food and on the creature first.
    ScriptedRandom rnd({3, 3, 0, 10, 19, 1, 19, 0});
    EXPECT_EQ(setpoint(s, rnd), (Cell{19, 0}));
    EXPECT_EQ(s.board.at(19, 0), kFood);
    EXPECT_EQ(rnd.draws.size(), 8u);
}

TEST(Setpoint, GivesUpAfter2001DrawsThatMissTheOnlyFreeCell)
{
    GameState s = fullBoard(Cell{19, 0});
    const Board before = s.board;
    ScriptedRandom rnd({5, 6, 19, 10}, /*cycle=*/true);
    EXPECT_EQ(setpoint(s, rnd), (Cell{5, 6}));  // the 2001st draw
    EXPECT_EQ(s.board, before);
    EXPECT_EQ(rnd.draws.size(), 2u * 2001u);
}

TEST(Setpoint, OnAFullBoardMakes2001DrawsAndChangesNothing)
{
    GameState s = fullBoard(std::nullopt);
    const Board before = s.board;
    CountingRandom rnd(7);
    const Cell c = setpoint(s, rnd);
    EXPECT_EQ(s.board, before);
    ASSERT_EQ(rnd.draws.size(), 2u * 2001u);
    for (size_t i = 0; i < rnd.draws.size(); ++i)
        ASSERT_EQ(rnd.draws[i].n, i % 2 == 0 ? kCols : kRows) << "draw " << i;
    EXPECT_EQ(c, (Cell{rnd.draws[4000].value, rnd.draws[4001].value}));
}

}  // namespace
}  // namespace wurlo::test
