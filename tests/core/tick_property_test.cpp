// Many random games, checked after every tick against the rules a board in
// play keeps. Steering is random but goes only where the keys can steer;
// some games steer wildly (hesitations, crashes), some carefully and some
// chase the food (long creatures).

#include "core/tick.h"

#include "board_text.h"
#include "creature_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

namespace wurlo::test {
namespace {

// Plays seeded random games and predicts each tick's result from a copy of the state taken just
// before it, then compares that with what tick() did. The driver picks a direction that steer()
// permits; the test sorts the target cell into hesitation, crash or move and checks board,
// counters and score for that branch. A crash ends the game, and the next one starts afresh from
// Init() and setpoint(). The totals gathered on the way show at the end whether the random play
// reached the rarer events.
constexpr int kTotalTicks = 80000;
// Stops one long-lived creature from using up the whole budget: 80000 / 4000 means at least 20
// games.
constexpr int kMaxTicksPerGame = 4000;
constexpr int32_t kDirs[4] = {kDown, kLeft, kRight, kUp};

enum class Steering { Wild, Careful, Hungry };

// The result may lie off the board, so code that reads the cell must test onBoard() first.
Cell ahead(const GameState &s, int32_t dir)
{
    return step({s.headx, s.heady}, dir);
}

// Whether a key can steer the creature in `dir` now: the direction's own
// digit on the keypad, under the game's steering rule.
bool keysReach(const GameState &s, int32_t dir)
{
    // The head code on the board decides, that is the last completed move, not s.dir, which can
    // change during a hesitation. With the head moving right, '4' yields no direction, and an
    // empty optional never equals dir, so reversing is ruled out.
    return steer(s.board.at(s.headx, s.heady), char('0' + dir)) == dir;
}

bool survives(const GameState &s, int32_t dir)
{
    const Cell a = ahead(s, dir);
    if (!onBoard(a.x, a.y))
        return false;
    const int32_t c = s.board.at(a.x, a.y);
    // A tail end (39 and up) can be entered because it moves away in the same tick, unless grow
    // keeps it in place.
    return c <= 0 || (c >= 39 && !s.grow);
}

// The random driver: the direction for the next tick, among those a key can
// set (the game's own steer() decides which).
int32_t chooseDirection(const GameState &s, Steering how, double turnChance, std::mt19937 &gen)
{
    std::vector<int32_t> allowed, safe, closer;
    const Cell food = [&] {
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y)
                if (s.board.at(x, y) == kFood)
                    return Cell{x, y};
        // With no food on the board, this far-off target makes steps left or up count as closer,
        // so a Hungry game still has somewhere to go.
        return Cell{-100, -100};
    }();
    const int distance = std::abs(food.x - s.headx) + std::abs(food.y - s.heady);
    for (int32_t d : kDirs) {
        if (!keysReach(s, d))
            continue;
        allowed.push_back(d);
        // Filtering here also keeps fatal steps out of closer, which is therefore a subset of
        // safe.
        if (!survives(s, d))
            continue;
        safe.push_back(d);
        const Cell a = ahead(s, d);
        if (std::abs(food.x - a.x) + std::abs(food.y - a.y) < distance)
            closer.push_back(d);
    }
    auto pick = [&gen](const std::vector<int32_t> &from) {
        // The list must not be empty, or size() - 1 wraps round. For allowed this holds: each head
        // code leaves three directions, all but the reverse.
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(gen)];
    };
    const bool turn = std::bernoulli_distribution(turnChance)(gen);
    switch (how) {
    case Steering::Wild:
        return turn ? pick(allowed) : s.dir;
    case Steering::Careful:
        if (safe.empty())
            return pick(allowed);
        return turn || !survives(s, s.dir) ? pick(safe) : s.dir;
    case Steering::Hungry:
        // A turn makes even a Hungry creature take a random safe step instead of the direct way to
        // the food.
        if (!closer.empty() && !turn)
            return pick(closer);
        return safe.empty() ? pick(allowed) : pick(safe);
    }
    return s.dir;
}

int countCodes(const Board &b, int32_t code)
{
    int n = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            n += b.at(x, y) == code;
    return n;
}

struct Stats {
    int games = 0, hesitations = 0, steeredAway = 0, eaten = 0, wallHits = 0, bodyHits = 0;
    int tailChases = 0, longest = 0;
};

TEST(TickProperty, RandomGamesKeepTheBoardSound)
{
    // The fixed seed makes a failing game repeatable with the same standard library.
    std::mt19937 gen(0x5eed1e);
    Stats stats;
    int ticks = 0;

    while (ticks < kTotalTicks) {
        ++stats.games;
        GameState s;
        setDefaults(s);
        s.toleranz = std::uniform_int_distribution<int32_t>(0, 3)(gen);
        const uint32_t interval = std::bernoulli_distribution(0.5)(gen)
                                      ? levelToInterval(std::uniform_int_distribution<int32_t>(0, 8)(gen))
                                      : std::uniform_int_distribution<uint32_t>(0, 1000)(gen);
        // The range 0 to 2 must match the enumerators of Steering.
        const auto how = Steering(std::uniform_int_distribution<int>(0, 2)(gen));
        const double turnChance = std::uniform_real_distribution<double>(0.05, 0.6)(gen);
        MtRandom rnd(gen());
        Init(s);
        setpoint(s, rnd);
        bool fresh = true;  // no move yet: the creature still ends in a straight piece
        bool hesitatedBefore = false;
        {
            const CreatureCheck start = checkCreature(s, fresh);
            ASSERT_TRUE(start) << start.error << "\n" << pictureOf(s.board);
        }

        for (int t = 0; t < kMaxTicksPerGame && ticks < kTotalTicks; ++t, ++ticks) {
            s.dir = chooseDirection(s, how, turnChance, gen);

            // Copied after steering, so old.dir is the direction this tick uses.
            const GameState old = s;
            const size_t oldLength = checkCreature(old, fresh).chain.size();
            const Cell target = ahead(old, old.dir);
            const bool offBoard = !onBoard(target.x, target.y);
            // Board::at() throws outside the board, so a wall target is given a harmless code.
            const int32_t found = offBoard ? kEmpty : old.board.at(target.x, target.y);
            // A tail end is no obstacle here even when grow makes it fatal: the creature then
            // crashes without waiting.
            const bool obstacle = offBoard || (found > 0 && found < 32);

            const TickResult r = tick(s, interval, rnd);

            std::ostringstream where;
            where << "game " << stats.games << ", tick " << t << ", dir " << old.dir << ", toleranz "
                  << old.toleranz << ", waitcount " << old.waitcount << ", grow " << old.grow << "\nbefore:\n"
                  << pictureOf(old.board) << "after:\n"
                  << pictureOf(s.board);
            SCOPED_TRACE(where.str());

            // Every cell that changed is reported for repainting, never more than five.
            ASSERT_GE(r.changedCount, 0);
            ASSERT_LE(r.changedCount, 5);
            // Only the first changedCount entries count. The check runs one way: a reported cell
            // may be unchanged or listed twice, as when the head enters the tail end's cell.
            const auto reported = [&r](int x, int y) {
                return std::any_of(r.changed.begin(), r.changed.begin() + r.changedCount,
                                   [&](Cell c) { return c == Cell{x, y}; });
            };
            for (int i = 0; i < r.changedCount; ++i)
                ASSERT_TRUE(onBoard(r.changed[size_t(i)].x, r.changed[size_t(i)].y));
            for (int x = 0; x < kCols; ++x)
                for (int y = 0; y < kRows; ++y)
                    ASSERT_TRUE(old.board.at(x, y) == s.board.at(x, y) || reported(x, y))
                        << "cell (" << x << ", " << y << ") changed unreported";

            // With toleranz 2, waitcount 0 and 1 hesitate; at 2 the same obstacle falls through to
            // the crash branch.
            if (old.waitcount < old.toleranz && obstacle) {
                ASSERT_EQ(r.outcome, TickOutcome::Hesitated);
                ASSERT_EQ(r.changedCount, 0);
                ASSERT_EQ(s.board, old.board);
                ASSERT_EQ(s.waitcount, old.waitcount + 1);
                ASSERT_EQ(s.grow, old.grow);
                ASSERT_EQ(s.headx, old.headx);
                ASSERT_EQ(s.heady, old.heady);
                ++stats.hesitations;
                hesitatedBefore = true;
                // Skips the end of the loop body, so a creature that has only hesitated stays
                // fresh.
                continue;
            }
            if (offBoard || (found > 0 && (found < 32 || old.grow))) {
                ASSERT_EQ(r.outcome, offBoard ? TickOutcome::HitWall : TickOutcome::HitBody);
                // The old head has become body and no new head is written, though headx and heady
                // already name the fatal cell.
                ASSERT_EQ(count(s.board, isHead), 0);
                ASSERT_EQ(s.headx, target.x);
                ASSERT_EQ(s.heady, target.y);
                ASSERT_EQ(s.waitcount, old.waitcount);
                ASSERT_EQ(s.punkte, old.punkte);
                ASSERT_FALSE(s.grow);
                ASSERT_FALSE(r.ate);
                ASSERT_LE(r.changedCount, 3);  // tail, new tail end, old head
                ++(offBoard ? stats.wallHits : stats.bodyHits);
                // Another round would read the board at the head, which may now lie outside it.
                break;
            }

            ASSERT_EQ(r.outcome, TickOutcome::Moved);
            ASSERT_EQ(s.headx, target.x);
            ASSERT_EQ(s.heady, target.y);
            ASSERT_EQ(s.board.at(target.x, target.y), headCodeFor(old.dir));
            ASSERT_EQ(s.waitcount, 0);
            const CreatureCheck now = checkCreature(s);
            ASSERT_TRUE(now) << now.error;
            // Growth shows one move after the meal, so the old grow flag decides the length.
            ASSERT_EQ(now.chain.size(), oldLength + (old.grow ? 1 : 0));
            ASSERT_EQ(r.ate, found == kFood);
            const int foodBefore = countCodes(old.board, kFood);
            const int foodNow = countCodes(s.board, kFood);
            if (r.ate) {
                ASSERT_TRUE(s.grow);
                ASSERT_EQ(s.punkte, old.punkte + pointsPerFood(interval, old.toleranz));
                ASSERT_LE(foodNow, 1);
                // Placement gives up after 2001 draws, so a crowded board may end up without food.
                // With 20 of 220 cells free, missing each time has a chance of (10/11)^2001,
                // practically nil.
                if (countCodes(s.board, kEmpty) >= 20) {
                    ASSERT_EQ(foodNow, 1);
                }
                ++stats.eaten;
            } else {
                ASSERT_FALSE(s.grow);
                ASSERT_EQ(s.punkte, old.punkte);
                // Compared with the count before, not with 1, since an earlier placement may have
                // failed.
                ASSERT_EQ(foodNow, foodBefore);
            }
            stats.tailChases += found >= 39;
            // A hesitation leaves the board as it was, so a move right after one means the
            // direction changed. A run of hesitations counts once.
            stats.steeredAway += hesitatedBefore;
            stats.longest = std::max(stats.longest, int(now.chain.size()));
            hesitatedBefore = false;
            fresh = false;
        }
    }

    // The games must have gone everywhere the rules can go.
    RecordProperty("games", stats.games);
    // These minimums catch a driver that no longer reaches a branch, whose checks would then pass
    // without being run.
    EXPECT_GT(stats.hesitations, 100);
    EXPECT_GT(stats.steeredAway, 20);
    EXPECT_GT(stats.eaten, 500);
    EXPECT_GT(stats.wallHits, 20);
    EXPECT_GT(stats.bodyHits, 20);
    EXPECT_GT(stats.tailChases, 20);
    EXPECT_GE(stats.longest, 30);
    std::printf("%d games: %d hesitations (%d steered away), %d food eaten, %d wall and %d body hits, "
                "%d moves into the tail end's cell, longest creature %d\n",
                stats.games, stats.hesitations, stats.steeredAway, stats.eaten, stats.wallHits, stats.bodyHits,
                stats.tailChases, stats.longest);
}

}  // namespace
}  // namespace wurlo::test
