#pragma once
// Board, cell codes and the game state, with new-game set-up, food placement
// and the mapping between speed levels and tick intervals. What the window
// remembers (menu position, dragging) and every word the player reads live
// in the window and the display, not here.

#include "core/defaults.h"
#include "core/errors.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace wurlo {

constexpr int kCols = 20;
constexpr int kRows = 11;

// Cell codes.
constexpr int32_t kEmpty = 0;
constexpr int32_t kFood = -1;
// Body pieces, named by the two sides of the cell they join.
constexpr int32_t kBodyLeftRight = 1, kBodyTopBottom = 2, kBodyRightBottom = 3, kBodyRightTop = 4,
                  kBodyLeftTop = 5, kBodyLeftBottom = 6;
// The head, named by its last move; it joins the side it came from.
constexpr int32_t kHeadLeft = 7, kHeadRight = 8, kHeadUp = 9, kHeadDown = 10;
// A tail end joins one side, as the head code with that join does, plus 32.
constexpr int32_t kTailOffset = 32;
constexpr int32_t tailEnd(int32_t head) { return kTailOffset + head; }

// Directions are digits of the numeric keypad.
constexpr int32_t kDown = 2, kLeft = 4, kRight = 6, kUp = 8;

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell &) const = default;
};

// The cell next to `c` in direction `dir`; any value but down, left and
// right counts as up, as the tick reads dir.
constexpr Cell step(Cell c, int32_t dir)
{
    switch (dir) {
    case kDown: return {c.x, c.y + 1};
    case kLeft: return {c.x - 1, c.y};
    case kRight: return {c.x + 1, c.y};
    default: return {c.x, c.y - 1};
    }
}


inline bool onBoard(int x, int y) { return x >= 0 && x < kCols && y >= 0 && y < kRows; }

class Board {
public:
    int32_t &at(int x, int y)
    {
        check(x, y);
        return cells_[x][y];
    }
    int32_t at(int x, int y) const
    {
        check(x, y);
        return cells_[x][y];
    }
    void fill(int32_t code)
    {
        for (auto &col : cells_)
            col.fill(code);
    }
    bool operator==(const Board &) const = default;

private:
    static void check(int x, int y)
    {
        if (!onBoard(x, y))
            throw RangeError("board cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the board");
    }
    // Column by column: all eleven rows of column 0 first.
    std::array<std::array<int32_t, kRows>, kCols> cells_{};
};

// Adds with overflow checking: a score that would wrap is a program error.
int32_t checkedAdd(int32_t a, int32_t b);

struct GameState {
    Board board;
    int32_t headx = 0, heady = 0;
    int32_t dir = 0;
    int32_t punkte = 0;
    int32_t rekord = 0;
    int32_t toleranz = 0;
    int32_t waitcount = 0;
    bool grow = false;
};

// Source of uniform random integers 0..n-1; the window hands in a clock-seeded
// one, tests a fixed sequence.
class Random {
public:
    virtual ~Random() = default;
    virtual int next(int n) = 0;
};

class MtRandom : public Random {
public:
    explicit MtRandom(uint32_t seed) : gen_(seed) {}
    int next(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }

private:
    std::mt19937 gen_;
};

// Start-up defaults, in the order the main window sets them.
void setDefaults(GameState &s);

// Lays out a new game: nine cells on the bottom row heading right, no food.
// Every one of the 220 cells changes, so the caller repaints them all.
void Init(GameState &s);

// Puts one food item on a random free cell, giving up after 2001 draws.
// Returns the last drawn cell, which the caller repaints either way.
Cell setpoint(GameState &s, Random &rnd);

uint32_t levelToInterval(int32_t level);
int32_t intervalToLevel(uint32_t interval);

// Scores an eaten food item: grow on the next move, add the points, place
// new food. Returns the cell that food placement repainted.
Cell punkten(GameState &s, uint32_t interval, Random &rnd);

// Points for one food item: level + 7 - tolerance (tolerance taken as 0..5).
int32_t pointsPerFood(uint32_t interval, int32_t toleranz);

// Head code for a move in the given direction.
int32_t headCodeFor(int32_t dir);

// The steering rule: the direction that key '1'..'9' of the numeric keypad
// sets, judged against the head's last move (its head code) and never
// against dir, so the creature can't turn back onto its neck however fast
// keys come. Straight keys ('5' is a second down) refuse the reverse of the
// last move; diagonal keys always turn at a right angle. Nothing where the
// key does not steer.
std::optional<int32_t> steer(int32_t head, char key);

}  // namespace wurlo
