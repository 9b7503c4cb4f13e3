// A small program for the process tests in platform_test.cpp: it sets up
// the game's signal handling or its exit hook, then behaves as the mode in
// argv[1] says and reports on stdout, line by line, what it did.

#include "ui/platform/process/application.h"
#include "ui/platform/process/plumbing.h"

#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

[[noreturn]] void hang()
{
    for (;;)
        ::pause();
}

// Every socket the process holds; false if one would block or be inherited.
bool socketsNonBlockingAndCloseOnExec()
{
    DIR *d = ::opendir("/proc/self/fd");
    if (!d)
        return false;
    bool ok = true;
    int sockets = 0;
    while (const dirent *e = ::readdir(d)) {
        const int fd = std::atoi(e->d_name);
        struct stat st {};
        if (e->d_name[0] == '.' || fd == ::dirfd(d) || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        ++sockets;
        ok = ok && (::fcntl(fd, F_GETFL) & O_NONBLOCK) && (::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    }
    ::closedir(d);
    return ok && sockets > 0;
}

// A static object first used after the exit hook was set up, as Qt makes
// many of its own on first use: it is destroyed at exit before the objects
// made earlier.
bool lateObjectAlive = false;
struct LateObject {
    LateObject() { lateObjectAlive = true; }
    ~LateObject() { lateObjectAlive = false; }
};
void useLateObject()
{
    static LateObject late;
}

}  // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    QCoreApplication app(argc, argv);

    if (std::strcmp(mode, "exit-hook") == 0) {
        // The X server went away: Qt ends the process with exit(1).
        wurlo::closeOnAbruptExit([] { say(lateObjectAlive ? "closed with everything alive" : "closed too late"); });
        useLateObject();
        std::exit(1);
    }

    int quits = 0;
    const bool stuckInQuit = std::strcmp(mode, "stuck-in-quit") == 0;
    wurlo::quitOnSessionEnd([&] {
        ++quits;
        if (stuckInQuit) {
            say("quitting");  // and never done, as a save on a stalled disk
            hang();
        }
        QCoreApplication::exit(0);
    });

    if (std::strcmp(mode, "flood") == 0) {
        // Nobody reads the signals before the loop runs.
        errno = EDOM;
        for (int i = 0; i < 5000; ++i)
            std::raise(SIGHUP);
        say(errno == EDOM ? "errno kept" : "errno changed");
        say(socketsNonBlockingAndCloseOnExec() ? "sockets non-blocking and close-on-exec" : "sockets blocking or inherited");
    }
    QTimer::singleShot(0, [] { say("ready"); });
    const int rc = app.exec();
    std::printf("loop ended after %d quit(s)\n", quits);
    std::fflush(stdout);
    if (std::strcmp(mode, "stuck-after-loop") == 0)
        hang();  // as a sound thread that will not end
    return rc;
}
