// Plays a game as a player does, for the instruction count of play
// (bench/instructions.sh): starts a program under callgrind, closes its
// splash with Enter, waits on the main window, zeroes callgrind's counters,
// presses Enter (a game starts; the bare window starts its timer) and, with
// --steer, steers the creature to each morsel by what the display shows,
// then dumps the counters after SECONDS and ends the program. Prints one
// line of name=value pairs.
//
//   bench_player [--steer] SECONDS PROGRAM [ARGS...]
//
// The display is read from the window itself (its 200 x 110 pixels at
// (79, 109)); the cell the creature's head moved into is the one that was
// not taken before.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kCols = 20, kRows = 11, kCell = 10, kLeft = 79, kTop = 109;
constexpr unsigned long kForeground = 0x1E1E1E;

enum class Cell { Empty, Body, Food };
using Board = std::array<std::array<Cell, kRows>, kCols>;

Window nextMapped(Display *dpy, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    do {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && ev.xmap.event == DefaultRootWindow(dpy) && !ev.xmap.override_redirect)
                return ev.xmap.window;
        }
        std::this_thread::sleep_for(5ms);
    } while (Clock::now() < end);
    return 0;
}

void press(Display *dpy, Window w, KeySym sym)
{
    XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
}

bool readBoard(Display *dpy, Window w, Board &b)
{
    XImage *img = XGetImage(dpy, w, kLeft, kTop, kCols * kCell, kRows * kCell, AllPlanes, ZPixmap);
    if (!img)
        return false;
    const auto fg = [&](int x, int y) { return (XGetPixel(img, x, y) & 0xFFFFFF) == kForeground; };
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            const int l = x * kCell, t = y * kCell;
            // Every piece of the creature fills the cell's middle; a morsel
            // is a ring of four dots around it.
            b[x][y] = fg(l + 5, t + 5) ? Cell::Body : fg(l + 5, t + 3) ? Cell::Food : Cell::Empty;
        }
    XDestroyImage(img);
    return true;
}

struct Step {
    int dx, dy;
    KeySym key;
};
constexpr Step kSteps[] = {{1, 0, XK_6}, {-1, 0, XK_4}, {0, 1, XK_2}, {0, -1, XK_8}};

bool free(const Board &b, int x, int y)
{
    return x >= 0 && y >= 0 && x < kCols && y < kRows && b[x][y] != Cell::Body;
}

int reachable(const Board &b, int x, int y)
{
    std::array<std::array<bool, kRows>, kCols> seen{};
    std::deque<std::pair<int, int>> todo{{x, y}};
    seen[x][y] = true;
    int n = 0;
    while (!todo.empty()) {
        auto [cx, cy] = todo.front();
        todo.pop_front();
        ++n;
        for (const Step &s : kSteps) {
            const int nx = cx + s.dx, ny = cy + s.dy;
            if (free(b, nx, ny) && !seen[nx][ny]) {
                seen[nx][ny] = true;
                todo.push_back({nx, ny});
            }
        }
    }
    return n;
}

// The first step of a shortest way to the morsel, unless it leads into too
// small a pocket; else the step into the most room.
const Step *choose(const Board &b, int hx, int hy)
{
    std::array<std::array<int, kRows>, kCols> first{};
    for (auto &col : first)
        col.fill(-1);
    std::deque<std::pair<int, int>> todo;
    for (int i = 0; i < 4; ++i) {
        const int nx = hx + kSteps[i].dx, ny = hy + kSteps[i].dy;
        if (free(b, nx, ny) && first[nx][ny] < 0) {
            first[nx][ny] = i;
            todo.push_back({nx, ny});
        }
    }
    // A way into a pocket smaller than the creature would end the game.
    int length = 0;
    for (const auto &col : b)
        for (const Cell c : col)
            length += c == Cell::Body;
    while (!todo.empty()) {
        auto [cx, cy] = todo.front();
        todo.pop_front();
        if (b[cx][cy] == Cell::Food) {
            const Step &s = kSteps[first[cx][cy]];
            if (reachable(b, hx + s.dx, hy + s.dy) > length)
                return &s;
            break;
        }
        for (const Step &s : kSteps) {
            const int nx = cx + s.dx, ny = cy + s.dy;
            if (free(b, nx, ny) && first[nx][ny] < 0) {
                first[nx][ny] = first[cx][cy];
                todo.push_back({nx, ny});
            }
        }
    }
    const Step *best = nullptr;
    int room = 0;
    for (const Step &s : kSteps)
        if (free(b, hx + s.dx, hy + s.dy))
            if (const int r = reachable(b, hx + s.dx, hy + s.dy); r > room)
                room = r, best = &s;
    return best;
}

void callgrindControl(pid_t pid, const char *what)
{
    const std::string cmd = "callgrind_control " + std::string(what) + " " + std::to_string(pid) + " >/dev/null";
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "callgrind_control %s failed\n", what);
}

}  // namespace

int main(int argc, char **argv)
{
    int arg = 1;
    const bool steer = argc > arg && std::strcmp(argv[arg], "--steer") == 0;
    arg += steer;
    if (argc < arg + 2) {
        std::fprintf(stderr, "usage: %s [--steer] SECONDS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const auto seconds = std::chrono::seconds(std::atoi(argv[arg]));
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, True);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[arg + 1], argv + arg + 1);
        _exit(127);
    }
    bool ok = false;
    int eaten = 0, frames = 0;
    bool gameOver = false;
    if (const Window splash = nextMapped(dpy, 120s)) {
        std::this_thread::sleep_for(2s);  // its paint and what follows it
        press(dpy, splash, XK_Return);
        if (const Window main = nextMapped(dpy, 60s)) {
            ok = true;
            std::this_thread::sleep_for(3s);  // settled on the start screen
            callgrindControl(pid, "-z");
            press(dpy, main, XK_Return);
            const auto end = Clock::now() + seconds;
            Board last{}, now{};
            int hx = 8, hy = 10;
            KeySym heading = XK_6;
            bool started = false;
            while (Clock::now() < end) {
                std::this_thread::sleep_for(3ms);
                if (!steer)
                    continue;
                if (nextMapped(dpy, 0ms)) {  // the game-over dialog
                    gameOver = true;
                    break;
                }
                if (!readBoard(dpy, main, now) || now == last)
                    continue;
                // The first picture of a game: the creature on the bottom
                // row, heading right.
                if (!started) {
                    for (int x = 0; x < kCols; ++x)
                        if (now[x][kRows - 1] == Cell::Body)
                            started = true, hx = x, hy = kRows - 1;
                    last = now;
                    continue;
                }
                ++frames;
                int taken = 0, nx = hx, ny = hy;
                for (int x = 0; x < kCols; ++x)
                    for (int y = 0; y < kRows; ++y)
                        if (now[x][y] == Cell::Body && last[x][y] != Cell::Body)
                            nx = x, ny = y, ++taken;
                if (taken == 1) {
                    eaten += last[nx][ny] == Cell::Food;
                    for (const Step &s : kSteps)
                        if (nx - hx == s.dx && ny - hy == s.dy)
                            heading = s.key;
                    hx = nx, hy = ny;
                }
                last = now;
                if (const Step *s = choose(now, hx, hy); s && s->key != heading)
                    press(dpy, main, s->key);
            }
            callgrindControl(pid, "-d");
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(dpy);
    std::printf("ok=%d pid=%d frames=%d eaten=%d game_over=%d\n", ok, int(pid), frames, eaten, gameOver);
    return ok && !gameOver ? 0 : 1;
}
