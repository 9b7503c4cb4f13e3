// What one tick costs: the rules alone, and the rules with repainting the
// changed cells and presenting the display once, as the window does.

#include "core/game.h"
#include "core/tick.h"
#include "display/canvas.h"
#include "display/lcd.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace wurlo {
namespace {

// A closed path through all 220 cells. A creature that follows it never runs
// into itself until it fills the board, so a game can go on for as long as
// the benchmark wants. It runs right along the bottom row (where a new game
// starts, heading right), up the right-hand column, then winds down and up
// through the remaining columns back to the bottom-left corner.
int32_t cycleDir(int x, int y)
{
    if (y == kRows - 1)
        return x == kCols - 1 ? kUp : kRight;
    if (x == kCols - 1)
        return y == 0 ? kLeft : kUp;
    const bool down = (kCols - 2 - x) % 2 == 0;
    if (down)
        return y < kRows - 2 || x == 0 ? kDown : kLeft;
    return y > 0 ? kUp : kLeft;
}

// A game that follows the path, eats the food that lies on it and starts
// over before the creature gets too long to find food quickly.
class EndlessGame {
public:
    explicit EndlessGame(int32_t maxLength = 200) : maxLength_(maxLength) { restart(); }

    TickResult step()
    {
        s.dir = cycleDir(s.headx, s.heady);
        const bool grows = s.grow;
        TickResult r = tick(s, 125, rnd_);
        if (r.outcome == TickOutcome::Moved) {
            length_ += grows ? 1 : 0;
            if (length_ >= maxLength_)
                restart();
        } else if (r.hit()) {
            ++crashes;
            restart();
        }
        return r;
    }

    void restart()
    {
        Init(s);
        setpoint(s, rnd_);
        length_ = 9;
        ++games;
    }

    GameState s;
    int64_t games = 0;
    int64_t crashes = 0;

private:
    MtRandom rnd_{12345};
    int32_t maxLength_;
    int32_t length_ = 9;
};

void reportGames(benchmark::State &state, const EndlessGame &game)
{
    if (game.crashes > 0)
        state.SkipWithError("the creature left its path and crashed");
    state.counters["games"] = double(game.games);
}

// A long-running game: the creature grows from 9 to 200 cells, over and over.
void BM_CoreTick(benchmark::State &state)
{
    EndlessGame game;
    for (auto _ : state)
        benchmark::DoNotOptimize(game.step());
    reportGames(state, game);
}
BENCHMARK(BM_CoreTick);

// The tick at a fixed length with no food on the board: the tail walk visits
// every cell of the creature, so this is how the cost grows with length.
void BM_CoreTickAtLength(benchmark::State &state)
{
    const auto length = int32_t(state.range(0));
    GameState s;
    setDefaults(s);
    Init(s);
    MtRandom rnd(1);
    for (int32_t grown = 9; grown < length || s.grow;) {  // feed it along its path
        s.dir = cycleDir(s.headx, s.heady);
        const Cell next = step({s.headx, s.heady}, s.dir);
        const bool grows = s.grow;
        if (!grows && s.board.at(next.x, next.y) == kEmpty)
            s.board.at(next.x, next.y) = kFood;
        if (tick(s, 125, rnd).outcome != TickOutcome::Moved) {
            state.SkipWithError("could not grow the creature");
            return;
        }
        grown += grows ? 1 : 0;
        // Only the food put in its way counts; no food is left to eat once
        // it is long enough, so the length stays put from here on.
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y)
                if (s.board.at(x, y) == kFood)
                    s.board.at(x, y) = kEmpty;
    }
    int32_t cells = 0;
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            cells += s.board.at(x, y) > 0;
    state.counters["length"] = cells;
    for (auto _ : state) {
        s.dir = cycleDir(s.headx, s.heady);
        benchmark::DoNotOptimize(tick(s, 125, rnd));
    }
}
BENCHMARK(BM_CoreTickAtLength)->Arg(9)->Arg(60)->Arg(200);

// The window's whole tick: the rules, each changed cell repainted into the
// display, and one copy of the display into the faceplate after a move.
void BM_WholeTick(benchmark::State &state)
{
    EndlessGame game;
    QImage lcd = makeLcd();
    QImage faceplate(371, 435, QImage::Format_RGB32);
    faceplate.fill(Qt::gray);
    Canvas canvas(&lcd);
    for (auto _ : state) {
        const TickResult r = game.step();
        for (int i = 0; i < r.changedCount; ++i) {
            const Cell c = r.changed[size_t(i)];
            drawCell(canvas, c.x, c.y, game.s.board.at(c.x, c.y));
        }
        if (r.outcome == TickOutcome::Moved)
            presentLcd(faceplate, lcd);
    }
    benchmark::DoNotOptimize(faceplate.constBits());
    reportGames(state, game);
}
BENCHMARK(BM_WholeTick);

// A new game: the rules' set-up, clearing the display and repainting all
// 220 cells.
void BM_Init(benchmark::State &state)
{
    GameState s;
    setDefaults(s);
    QImage lcd = makeLcd();
    Canvas canvas(&lcd);
    for (auto _ : state) {
        Init(s);
        resetLcd(lcd);
        for (int x = 0; x < kCols; ++x)
            for (int y = 0; y < kRows; ++y)
                drawCell(canvas, x, y, s.board.at(x, y));
        benchmark::DoNotOptimize(lcd.constBits());
    }
}
BENCHMARK(BM_Init);

// Food placement when no cell is free: the longest it can take, 2001 draws.
void BM_SetpointFullBoard(benchmark::State &state)
{
    GameState s;
    Init(s);
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            if (s.board.at(x, y) == kEmpty)
                s.board.at(x, y) = 2;
    MtRandom rnd(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(setpoint(s, rnd));
    state.SetItemsProcessed(state.iterations() * 2001);  // draws
}
BENCHMARK(BM_SetpointFullBoard);

}  // namespace
}  // namespace wurlo
