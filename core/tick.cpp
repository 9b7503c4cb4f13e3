#include "core/tick.h"

#include <string>

namespace wurlo {

namespace {

// True when the tick should wait in front of the wall or the creature's body.
bool shouldHesitate(const GameState &s)
{
    if (s.waitcount >= s.toleranz)
        return false;
    const Cell ahead = step({s.headx, s.heady}, s.dir);
    if (!onBoard(ahead.x, ahead.y))
        return true;
    const int32_t c = s.board.at(ahead.x, ahead.y);
    // The tail end moves away this tick: no reason to wait for it.
    return c > 0 && c < kTailOffset;
}

// Walks from the head along the chain to the last cell, clears it and turns
// the cell before it into the new tail end. No creature is longer than the
// board: a walk past that many cells runs round a loop, a program error.
void retractTail(GameState &s, TickResult &r)
{
    constexpr int kLongest = kCols * kRows;
    Cell cursor{s.headx, s.heady};
    Cell previous = cursor, current = cursor, before = cursor;
    bool done = false;
    for (int visited = 0; onBoard(cursor.x, cursor.y) && !done; ++visited) {
        if (visited == kLongest)
            throw RangeError("the tail walk passed " + std::to_string(kLongest) + " cells: the chain loops");
        const int32_t code = s.board.at(cursor.x, cursor.y);
        if (code <= 0)
            break;
        before = current;
        current = cursor;
        // A body piece is left by the join that does not lead back to previous.
        const bool prevLeft = previous.x + 1 == cursor.x;
        const bool prevRight = previous.x - 1 == cursor.x;
        const bool prevBelow = previous.y - 1 == cursor.y;
        switch (code) {
        case kHeadLeft: cursor = step(cursor, kRight); break;
        case kHeadRight: cursor = step(cursor, kLeft); break;
        case kHeadUp: cursor = step(cursor, kDown); break;
        case kHeadDown: cursor = step(cursor, kUp); break;
        case kBodyLeftRight: cursor = step(cursor, prevLeft ? kRight : kLeft); break;
        case kBodyTopBottom: cursor = step(cursor, prevBelow ? kUp : kDown); break;
        case kBodyRightBottom: cursor = step(cursor, prevRight ? kDown : kRight); break;
        case kBodyRightTop: cursor = step(cursor, prevRight ? kUp : kRight); break;
        case kBodyLeftTop: cursor = step(cursor, prevLeft ? kUp : kLeft); break;
        case kBodyLeftBottom: cursor = step(cursor, prevLeft ? kDown : kLeft); break;
        default: done = true; break;  // the tail end (no other code is ever stored)
        }
        previous = current;
    }

    s.board.at(previous.x, previous.y) = kEmpty;
    r.add(previous);

    // The new tail end joins the side of `before` that leads towards the head.
    int32_t &b = s.board.at(before.x, before.y);
    const bool clearedRight = before.x + 1 == previous.x;
    const bool clearedLeft = before.x - 1 == previous.x;
    const bool clearedBelow = before.y + 1 == previous.y;
    switch (b) {
    case kBodyLeftRight: b = tailEnd(clearedRight ? kHeadRight : kHeadLeft); break;
    case kBodyTopBottom: b = tailEnd(clearedBelow ? kHeadDown : kHeadUp); break;
    case kBodyRightBottom: b = tailEnd(clearedRight ? kHeadUp : kHeadLeft); break;
    case kBodyRightTop: b = tailEnd(clearedRight ? kHeadDown : kHeadLeft); break;
    case kBodyLeftTop: b = tailEnd(clearedLeft ? kHeadDown : kHeadRight); break;
    case kBodyLeftBottom: b = tailEnd(clearedLeft ? kHeadUp : kHeadRight); break;
    default: break;
    }
    r.add(before);
}

// The body piece that the old head becomes: it joins the side the head came
// from and the side it leaves by. 0 where the head moved in the opposite
// direction (the keyboard never lets that happen).
int32_t neckCode(int32_t dir, int32_t head)
{
    switch (dir) {
    case kDown:
        return head == kHeadLeft ? kBodyRightBottom : head == kHeadRight ? kBodyLeftBottom
             : head == kHeadDown ? kBodyTopBottom : 0;
    case kLeft:
        return head == kHeadLeft ? kBodyLeftRight : head == kHeadUp ? kBodyLeftBottom
             : head == kHeadDown ? kBodyLeftTop : 0;
    case kRight:
        return head == kHeadRight ? kBodyLeftRight : head == kHeadUp ? kBodyRightBottom
             : head == kHeadDown ? kBodyRightTop : 0;
    default:
        return head == kHeadLeft ? kBodyRightTop : head == kHeadRight ? kBodyLeftTop
             : head == kHeadUp ? kBodyTopBottom : 0;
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

    const Cell next = step({s.headx, s.heady}, s.dir);
    s.headx = next.x;
    s.heady = next.y;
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
