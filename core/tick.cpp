#include "core/tick.h"

namespace wurlo {

namespace {

// True when the tick should wait in front of the wall or the creature's body.
bool shouldHesitate(const GameState &s)
{
    if (s.waitcount >= s.toleranz)
        return false;
    const int x = s.headx, y = s.heady;
    bool atWall = false;
    Cell ahead{x, y};
    switch (s.dir) {
    case kDown: atWall = y == kRows - 1; ahead.y = y + 1; break;
    case kLeft: atWall = x == 0; ahead.x = x - 1; break;
    case kRight: atWall = x == kCols - 1; ahead.x = x + 1; break;
    default: atWall = y == 0; ahead.y = y - 1; break;
    }
    if (atWall)
        return true;
    const int32_t c = s.board.at(ahead.x, ahead.y);
    // The tail end (39..42) moves away this tick: no reason to wait for it.
    return c > 0 && c < kTailOffset;
}

// Walks from the head along the chain to the last cell, clears it and turns
// the cell before it into the new tail end.
void retractTail(GameState &s, TickResult &r)
{
    Cell cursor{s.headx, s.heady};
    Cell previous = cursor, current = cursor, before = cursor;
    bool done = false;
    while (onBoard(cursor.x, cursor.y) && !done) {
        const int32_t code = s.board.at(cursor.x, cursor.y);
        if (code <= 0)
            break;
        before = current;
        current = cursor;
        const bool prevLeft = previous.x + 1 == cursor.x;
        const bool prevRight = previous.x - 1 == cursor.x;
        const bool prevBelow = previous.y - 1 == cursor.y;
        switch (code) {
        case 7: ++cursor.x; break;
        case 8: --cursor.x; break;
        case 9: ++cursor.y; break;
        case 10: --cursor.y; break;
        case 1: cursor.x += prevLeft ? 1 : -1; break;
        case 2: cursor.y += prevBelow ? -1 : 1; break;
        case 3: prevRight ? ++cursor.y : ++cursor.x; break;
        case 4: prevRight ? --cursor.y : ++cursor.x; break;
        case 5: prevLeft ? --cursor.y : --cursor.x; break;
        case 6: prevLeft ? ++cursor.y : --cursor.x; break;
        default: done = true; break;  // the tail end (no other code is ever stored)
        }
        previous = current;
    }

    s.board.at(previous.x, previous.y) = kEmpty;
    r.add(previous);

    int32_t &b = s.board.at(before.x, before.y);
    const bool clearedRight = before.x + 1 == previous.x;
    const bool clearedLeft = before.x - 1 == previous.x;
    const bool clearedBelow = before.y + 1 == previous.y;
    switch (b) {
    case 1: b = clearedRight ? 40 : 39; break;
    case 2: b = clearedBelow ? 42 : 41; break;
    case 3: b = clearedRight ? 41 : 39; break;
    case 4: b = clearedRight ? 42 : 39; break;
    case 5: b = clearedLeft ? 42 : 40; break;
    case 6: b = clearedLeft ? 41 : 40; break;
    default: break;
    }
    r.add(before);
}

// The body code that the old head becomes, or 0 where the head moved in the
// opposite direction (the keyboard never lets that happen).
int32_t neckCode(int32_t dir, int32_t head)
{
    switch (dir) {
    case kDown: return head == 7 ? 3 : head == 8 ? 6 : head == 10 ? 2 : 0;
    case kLeft: return head == 7 ? 1 : head == 9 ? 6 : head == 10 ? 5 : 0;
    case kRight: return head == 8 ? 1 : head == 9 ? 3 : head == 10 ? 4 : 0;
    default: return head == 7 ? 4 : head == 8 ? 5 : head == 9 ? 2 : 0;
    }
}

}  // namespace

TickResult tick(GameState &s, uint32_t interval, Random &rnd)
{
    TickResult r;
    if (shouldHesitate(s)) {
        ++s.waitcount;
        r.outcome = TickOutcome::Hesitated;
        return r;
    }

    if (!s.grow)
        retractTail(s, r);
    s.grow = false;

    int32_t &head = s.board.at(s.headx, s.heady);
    if (const int32_t neck = neckCode(s.dir, head)) {
        head = neck;
        r.add({s.headx, s.heady});
    }

    switch (s.dir) {
    case kDown: ++s.heady; break;
    case kLeft: --s.headx; break;
    case kRight: ++s.headx; break;
    default: --s.heady; break;
    }
    if (!onBoard(s.headx, s.heady)) {
        r.outcome = TickOutcome::HitWall;
        return r;
    }
    int32_t &target = s.board.at(s.headx, s.heady);
    if (target > 0) {
        r.outcome = TickOutcome::HitBody;
        return r;
    }
    if (target < 0) {
        r.ate = true;
        r.add(punkten(s, interval, rnd));
    }
    s.board.at(s.headx, s.heady) = headCodeFor(s.dir);
    r.add({s.headx, s.heady});

    r.outcome = TickOutcome::Moved;
    s.waitcount = 0;
    return r;
}

}  // namespace wurlo
