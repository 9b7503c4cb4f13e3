#pragma once
// Boards drawn as text, so a test reads like the board it plays on.
//
// A picture is 11 rows of 20 cells, top row first. Every cell is two
// characters, right-aligned: " ." empty, " @" food, otherwise the cell code
// itself (" 1".." 6" body, " 7".."10" head, "39".."42" tail end).
//
//   " . . . . . . . . . . . . . . . . . . . ."   <- row 0
//   ...
//   " 1 1 1 1 1 1 1 1 8 . . . . . . . . . . ."   <- row 10, a new game

#include "core/game.h"

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace wurlo {

// Gtest prints boards as pictures when a comparison fails.
void PrintTo(const Board &board, std::ostream *os);
void PrintTo(const Cell &cell, std::ostream *os);

}  // namespace wurlo

namespace wurlo::test {

using Picture = std::initializer_list<std::string_view>;

Board boardFrom(Picture rows);
std::string pictureOf(const Board &board);

// A running game on the pictured board: head position and direction from
// the single head cell, tolerance 1, nothing eaten, nothing waited.
GameState gameFrom(Picture rows);

// Puts the pictured board into a game under way, head and direction from its
// single head cell, nothing eaten and nothing waited; the rest (score, best
// score, tolerance) stays.
void place(GameState &s, Picture rows);

// A broken board for the program-error tests: the head at (0, 0), last
// moved left, joins a ring of four body pieces that never reaches a tail end.
inline const Picture kChainThatLoops = {
    " 7 3 6 . . . . . . . . . . . . . . . . .",
    " . 4 5 . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
    " . . . . . . . . . . . . . . . . . . . .",
};

int count(const Board &board, bool (*pred)(int32_t code));
inline bool isHead(int32_t c) { return c >= 7 && c <= 10; }
inline bool isFood(int32_t c) { return c < 0; }
inline bool isCreature(int32_t c) { return c > 0; }

}  // namespace wurlo::test
