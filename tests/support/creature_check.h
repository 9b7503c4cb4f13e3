#pragma once
// The rules a board in play keeps, checked from the outside: the creature is
// one unbroken chain from its head, every piece joins exactly its neighbours
// in the chain, at most one food item, no stray codes.

#include "core/game.h"

#include <string>
#include <vector>

namespace wurlo::test {

struct CreatureCheck {
    std::string error;        // empty when the board is sound
    std::vector<Cell> chain;  // head first
    explicit operator bool() const { return error.empty(); }
};

// Checks a board in play. A freshly laid out creature ends in (0, 10) with a
// straight piece instead of a tail end; that is allowed only while `fresh`.
CreatureCheck checkCreature(const GameState &s, bool fresh = false);

}  // namespace wurlo::test
