// Starts a program under an X server and measures it as a player meets it:
// the time from process start to its first window on the screen (mapped,
// and then its first picture drawn into it), its
// resident memory, and its CPU time and wake-ups while it waits at the start
// screen and while a game runs. Prints one line of name=value pairs.
//
//   startup_probe XSERVER_PID PROGRAM [ARGS...]
//
// The program runs in the current directory with DISPLAY as set. Its first
// window is taken for the splash; Enter closes it, and the next window
// mapped is the main window. There the probe waits 10 s, then presses Enter
// (a game starts) and steers a round along the board's edge for 10 s, each
// key half a tick after the tick that reaches a corner.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// CPU time (ns) and context switches of all threads of a process.
struct Usage {
    long long cpuNs = 0;
    long long switches = 0;
};

Usage usageOf(pid_t pid)
{
    Usage u;
    const std::string taskDir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(taskDir.c_str());
    if (!d)
        return u;
    while (const dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string t = taskDir + "/" + e->d_name;
        std::ifstream sched(t + "/schedstat");
        long long ns = 0;
        sched >> ns;
        u.cpuNs += ns;
        std::ifstream status(t + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                u.switches += std::stoll(line.substr(line.find(':') + 1));
    }
    closedir(d);
    return u;
}

long rssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Waits for the next top-level window to be mapped; 0 after `timeout`. A
// timeout of 0 still looks at what has come. Windows that bypass the window
// manager (override-redirect) are not the program's windows: Wine maps small
// helper windows of its own so, before a Windows program's first.
Window nextMapped(Display *dpy, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    const int fd = ConnectionNumber(dpy);
    do {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && ev.xmap.event == DefaultRootWindow(dpy) && !ev.xmap.override_redirect)
                return ev.xmap.window;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval tv{0, 5000};
        select(fd + 1, &fds, nullptr, nullptr, &tv);
    } while (Clock::now() < end);
    return 0;
}

// Waits for the first drawing into `w` after it was mapped, as the root
// window's damage reports it (a window is mapped before its program paints
// it: Qt paints on the server's first expose); 0 after `timeout`.
bool firstPicture(Display *dpy, int damageEvent, Window w, std::chrono::milliseconds timeout)
{
    XWindowAttributes a;
    Window child;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(dpy, w, &a) || !XTranslateCoordinates(dpy, w, a.root, 0, 0, &x, &y, &child))
        return false;
    const auto end = Clock::now() + timeout;
    const int fd = ConnectionNumber(dpy);
    do {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != damageEvent + XDamageNotify)
                continue;
            const XRectangle &r = reinterpret_cast<const XDamageNotifyEvent &>(ev).area;
            if (r.x < x + a.width && x < r.x + r.width && r.y < y + a.height && y < r.y + r.height)
                return true;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval tv{0, 5000};
        select(fd + 1, &fds, nullptr, nullptr, &tv);
    } while (Clock::now() < end);
    return false;
}

void press(Display *dpy, Window w, KeySym sym)
{
    XSetInputFocus(dpy, w, RevertToPointerRoot, CurrentTime);
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s XSERVER_PID PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const pid_t xserver = pid_t(std::atoi(argv[1]));
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    int damageEvent = 0, damageError = 0;
    const bool damage = XDamageQueryExtension(dpy, &damageEvent, &damageError);
    const Damage drawn = damage ? XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles) : 0;
    XSync(dpy, True);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    const Window splash = nextMapped(dpy, 20s);
    const double mapMs = msSince(start);
    bool ok = splash != 0;
    const double pictureMs = ok && damage && firstPicture(dpy, damageEvent, splash, 10s) ? msSince(start) : -1;
    if (damage)
        XDamageDestroy(dpy, drawn);  // the rest of the run draws unwatched

    std::this_thread::sleep_until(start + 3s);
    const long rssStart = rssKb(pid);
    const Usage started = usageOf(pid);

    Window main = 0;
    if (ok) {
        press(dpy, splash, XK_Return);
        main = nextMapped(dpy, 10s);
        ok = main != 0;
    }
    std::this_thread::sleep_for(1s);  // let it settle on the start screen

    const Usage idle0 = usageOf(pid), xIdle0 = usageOf(xserver);
    std::this_thread::sleep_for(10s);
    const Usage idle1 = usageOf(pid), xIdle1 = usageOf(xserver);

    // One round along the edge: up, left, down, right, up, left.
    const struct {
        int tick;
        KeySym key;
    } turns[] = {{10, XK_8}, {19, XK_4}, {36, XK_2}, {45, XK_6}, {62, XK_8}, {71, XK_4}};
    const Usage play0 = usageOf(pid), xPlay0 = usageOf(xserver);
    const auto go = Clock::now();
    if (ok)
        press(dpy, main, XK_Return);
    for (const auto &t : turns) {
        std::this_thread::sleep_until(go + std::chrono::microseconds(125000 * t.tick + 62500));
        if (ok)
            press(dpy, main, t.key);
    }
    std::this_thread::sleep_until(go + 10s);
    const Usage play1 = usageOf(pid), xPlay1 = usageOf(xserver);
    const long rssPlay = rssKb(pid);
    // Another window during the game: the game-over dialog, the round failed.
    const bool gameOver = nextMapped(dpy, 0ms) != 0;

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(dpy);

    std::printf("ok=%d map_ms=%.1f picture_ms=%.1f rss_start_kb=%ld start_cpu_ms=%.1f idle_cpu_ms=%.1f idle_wakeups=%lld "
                "idle_x_cpu_ms=%.1f play_cpu_ms=%.1f play_x_cpu_ms=%.1f rss_play_kb=%ld game_over=%d\n",
                ok, mapMs, pictureMs, rssStart, started.cpuNs / 1e6, (idle1.cpuNs - idle0.cpuNs) / 1e6,
                idle1.switches - idle0.switches, (xIdle1.cpuNs - xIdle0.cpuNs) / 1e6,
                (play1.cpuNs - play0.cpuNs) / 1e6, (xPlay1.cpuNs - xPlay0.cpuNs) / 1e6, rssPlay, gameOver);
    return ok && !gameOver ? 0 : 1;
}
