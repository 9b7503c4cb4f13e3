#pragma once
// One tick of a running game: hesitate, or move (and maybe eat), or hit.

#include "core/game.h"

namespace wurlo {

// What a tick did. A hit ends the game; which one it was decides what the
// window tells the player.
enum class TickOutcome { Hesitated, Moved, HitWall, HitBody };

struct TickResult {
    TickOutcome outcome = TickOutcome::Hesitated;
    bool ate = false;            // the move ended on food: play the munch
    std::array<Cell, 5> changed; // cells written, in order; each needs a repaint
    int changedCount = 0;

    bool hit() const { return outcome == TickOutcome::HitWall || outcome == TickOutcome::HitBody; }
    void add(Cell c) { changed.at(changedCount++) = c; }
};

// Performs one tick on the state. `interval` is the tick interval in force,
// which sets the points for food. On a hit the board keeps what the tick had
// already changed (tail retracted, old head turned into body) and no new head
// is written; the caller ends the game.
TickResult tick(GameState &s, uint32_t interval, Random &rnd);

}  // namespace wurlo
