/*
 * Tests a board in two passes and reports the first broken rule as text. The first pass scans the
 * cells for stray codes and counts heads, food and creature pieces. The second walks from the
 * head, piece by piece, through the sides each one joins, and collects the chain. Comparing the
 * chain's length with the number of pieces then reveals any that the walk did not reach.
 */
#include "creature_check.h"

#include <array>
#include <sstream>

namespace wurlo::test {

namespace {

// One bit per side, so the two sides of a body piece fit in one int and the side already used can
// be masked out.
enum Side { kNone = 0, kL = 1, kR = 2, kU = 4, kD = 8 };

// The sides each code joins; 0 for codes that are no creature piece.
int joins(int32_t c)
{
    switch (c) {
    case kBodyLeftRight: return kL | kR;
    case kBodyTopBottom: return kU | kD;
    case kBodyRightBottom: return kR | kD;
    case kBodyRightTop: return kR | kU;
    case kBodyLeftTop: return kL | kU;
    case kBodyLeftBottom: return kL | kD;
    // A head joins the piece behind it, on the side opposite to its direction; the tail end
    // derived from that head joins on the same side.
    case kHeadLeft: case tailEnd(kHeadLeft): return kR;
    case kHeadRight: case tailEnd(kHeadRight): return kL;
    case kHeadUp: case tailEnd(kHeadUp): return kD;
    case kHeadDown: case tailEnd(kHeadDown): return kU;
    default: return kNone;
    }
}

int opposite(int side)
{
    switch (side) {
    case kL: return kR;
    case kR: return kL;
    case kU: return kD;
    default: return kU;
    }
}

// The result may lie off the board, so the caller has to test it with onBoard before using it as
// an index.
Cell across(Cell c, int side)
{
    switch (side) {
    case kL: return step(c, kLeft);
    case kR: return step(c, kRight);
    case kU: return step(c, kUp);
    default: return step(c, kDown);
    }
}

bool allowed(int32_t c) { return c == kEmpty || c == kFood || (c >= 1 && c <= 10) || (c >= 39 && c <= 42); }

std::string at(Cell c)
{
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

}  // namespace

CreatureCheck checkCreature(const GameState &s, bool fresh)
{
    CreatureCheck r;
    // Returns a copy of the result, including the chain walked so far.
    auto fail = [&r](const std::string &what) {
        r.error = what;
        return r;
    };

    int heads = 0, foods = 0, pieces = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            const int32_t c = s.board.at(x, y);
            if (!allowed(c))
                return fail("code " + std::to_string(c) + " at " + at({x, y}));
            heads += c >= 7 && c <= 10;
            foods += c == kFood;
            pieces += c > 0;
        }
    if (heads != 1)
        return fail(std::to_string(heads) + " heads on the board");
    if (foods > 1)
        return fail(std::to_string(foods) + " food items on the board");
    // The scan found one head; this makes sure the game's own coordinates point at it. onBoard
    // comes first because the board is read at those coordinates.
    if (!onBoard(s.headx, s.heady) || !(s.board.at(s.headx, s.heady) >= 7 && s.board.at(s.headx, s.heady) <= 10))
        return fail("no head at headx/heady " + at({s.headx, s.heady}));

    // Also what ends the walk: each step must enter a new cell, so a ring cannot keep it going.
    std::array<std::array<bool, kRows>, kCols> seen{};
    Cell cell{s.headx, s.heady};
    int from = kNone;  // the side of `cell` that leads back towards the head
    for (;;) {
        r.chain.push_back(cell);
        seen[size_t(cell.x)][size_t(cell.y)] = true;
        const int32_t c = s.board.at(cell.x, cell.y);
        const int j = joins(c);
        if (from != kNone && !(j & from))
            return fail(at(cell) + " does not join the piece before it");
        // Leaves the one side not yet used. A kBodyLeftRight piece entered from its left has j = 3
        // and from = 1, so onward is 2, which is kR.
        const int onward = j & ~from;
        if (c >= 39)
            break;  // the tail end joins only backwards, checked above
        if (from != kNone && c >= 7 && c <= 10)
            return fail("a second head inside the chain at " + at(cell));
        const Cell next = across(cell, onward);
        if (!onBoard(next.x, next.y)) {
            if (fresh && cell == Cell{0, 10} && c == 1)
                break;  // the new creature's straight last piece
            // Leaving here, before the lookups below, keeps next from indexing outside the arrays.
            return fail(at(cell) + " joins the wall");
        }
        if (seen[size_t(next.x)][size_t(next.y)])
            return fail("the chain runs back into itself at " + at(next));
        if (s.board.at(next.x, next.y) <= 0)
            return fail(at(cell) + " joins a cell that is no creature piece");
        cell = next;
        // Leaving a cell by its right side means entering the next one by its left.
        from = opposite(onward);
    }
    // Chain cells are distinct and all hold creature codes, so the difference is never negative.
    if (int(r.chain.size()) != pieces)
        return fail(std::to_string(pieces - int(r.chain.size())) + " pieces lie outside the chain");
    // A new creature already has nine cells, eight body pieces and the head.
    if (r.chain.size() < 9)
        return fail("the creature is shorter than nine cells");
    return r;
}

}  // namespace wurlo::test
