/*
 * Holds the rules that work on a GameState owned by the caller: new-game layout, food, scoring,
 * speed levels and steering. When the head lands on food, tick() calls punkten(), which scores
 * through pointsPerFood() and intervalToLevel() and then places the next item with setpoint(). No
 * state is kept here between calls, and the randomness comes from the Random passed in.
 */
#include "core/game.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace wurlo {

int32_t checkedAdd(int32_t a, int32_t b)
{
    int32_t r;
    // The builtin detects the wrap without performing a signed overflow, which would be undefined
    // behaviour.
    if (__builtin_add_overflow(a, b, &r))
        throw OverflowError(std::to_string(a) + " + " + std::to_string(b) + " overflows");
    return r;
}

void setDefaults(GameState &s)
{
    s.toleranz = kDefaultToleranz;
    s.rekord = 0;
}

void Init(GameState &s)
{
    s.waitcount = 0;
    s.grow = false;
    s.board.fill(kEmpty);
    s.dir = kRight;
    s.headx = 8;
    s.heady = 10;
    // The last cell, x = 0, is a plain body piece, not a tail end. retractTail() still finds it,
    // because its walk stops on leaving the board at x = -1.
    for (int x = 0; x <= 7; ++x)
        s.board.at(x, 10) = kBodyLeftRight;
    s.board.at(8, 10) = kHeadRight;
    s.punkte = 0;
}

Cell setpoint(GameState &s, Random &rnd)
{
    int count = 0;
    Cell c;
    bool found = false;
    do {
        c.x = rnd.next(kCols);
        c.y = rnd.next(kRows);
        ++count;
        found = s.board.at(c.x, c.y) == kEmpty;
    } while (!found && count <= 2000);
    // If every draw missed, the board is unchanged and c is an occupied cell.
    if (found)
        s.board.at(c.x, c.y) = kFood;
    return c;
}

uint32_t levelToInterval(int32_t level)
{
    const int a = 8 - level;
    if (a <= 0)
        return 50;
    // Level 6 gives a = 2: 2^1.5 is 2.83, rounded to 3, so 50 + 75 = 125 ms.
    const double r = std::nearbyint(std::exp(1.5 * std::log(double(a))));
    return uint32_t(50 + 25 * int64_t(r));
}

int32_t intervalToLevel(uint32_t interval)
{
    // The level whose place on the curve of levelToInterval() lies nearest:
    // from each of these intervals on, 50 + 25 (a + 1/2)^1.5 rounded up for a
    // = 0..7, one level lower. Looked up rather than worked out, so that a
    // tick that scores never reaches into the maths library.
    static constexpr std::array<uint32_t, 8> kOneLevelLower{59, 96, 149, 214, 289, 373, 465, 564};
    // 125 ms passes 59 and 96 but not 149, so 8 drops to 6.
    int32_t level = 8;
    for (const uint32_t from : kOneLevelLower)
        if (interval >= from)
            --level;
    return level;
}

Cell punkten(GameState &s, uint32_t interval, Random &rnd)
{
    s.grow = true;
    // This throws before any food is placed. The eaten cell still holds kFood here, so setpoint()
    // can't choose it.
    s.punkte = checkedAdd(s.punkte, pointsPerFood(interval, s.toleranz));
    return setpoint(s, rnd);
}

int32_t pointsPerFood(uint32_t interval, int32_t toleranz)
{
    const int32_t t = std::clamp(toleranz, 0, 5);
    return intervalToLevel(interval) + 7 - t;
}

int32_t headCodeFor(int32_t dir)
{
    switch (dir) {
    case kDown: return kHeadDown;
    case kLeft: return kHeadLeft;
    case kRight: return kHeadRight;
    default: return kHeadUp;
    }
}

std::optional<int32_t> steer(int32_t head, char key)
{
    const bool horizontal = head == kHeadLeft || head == kHeadRight;
    const bool vertical = head == kHeadUp || head == kHeadDown;
    // Key '1' turns a head moving left to kDown and one moving up to kLeft.
    const auto turn = [&](int32_t afterHorizontal, int32_t afterVertical) -> std::optional<int32_t> {
        if (horizontal)
            return afterHorizontal;
        if (vertical)
            return afterVertical;
        return std::nullopt;
    };
    const auto unless = [&](int32_t reverse, int32_t dir) -> std::optional<int32_t> {
        if (head == reverse)
            return std::nullopt;
        return dir;
    };
    switch (key) {
    case '1': return turn(kDown, kLeft);
    case '3': return turn(kDown, kRight);
    case '7': return turn(kUp, kLeft);
    case '9': return turn(kUp, kRight);
    case '2':
    case '5': return unless(kHeadUp, kDown);
    case '4': return unless(kHeadRight, kLeft);
    case '6': return unless(kHeadLeft, kRight);
    case '8': return unless(kHeadDown, kUp);
    default: return std::nullopt;
    }
}

}  // namespace wurlo
