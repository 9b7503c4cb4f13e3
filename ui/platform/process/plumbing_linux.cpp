// Process plumbing on Linux: signals end the session, and the X server
// going away ends the process from inside Qt.

#include "ui/platform/process/plumbing.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace wurlo {

namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &byte, 1);
}
}  // namespace

void quitOnSessionEnd(std::function<void()> onQuit)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [onQuit = std::move(onQuit)] {
        char byte;
        [[maybe_unused]] const auto n = ::read(signalPipe[1], &byte, 1);
        onQuit();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

namespace {
std::function<void()> abruptClose;
}  // namespace

void closeOnAbruptExit(std::function<void()> close)
{
    abruptClose = std::move(close);
    // A write to the dead server's socket must not end the process with
    // SIGPIPE before Qt notices that the connection is gone.
    std::signal(SIGPIPE, SIG_IGN);
    static const bool registered = std::atexit([] {
        const QCoreApplication *app = QCoreApplication::instance();
        if (abruptClose && app && QThread::currentThread() == app->thread())
            std::exchange(abruptClose, nullptr)();
    }) == 0;
    Q_UNUSED(registered);
}

void attachParentConsole() {}

}  // namespace wurlo
