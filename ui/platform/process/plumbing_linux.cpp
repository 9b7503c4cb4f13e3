// Process plumbing on Linux: signals end the session, and the X server
// going away ends the process from inside Qt.

#include "ui/platform/process/plumbing.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace wurlo {

namespace {
int signalPipe[2] = {-1, -1};
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int)
{
    // A full socket (a flood of signals nobody reads) drops the byte: one
    // waiting is enough, and a handler must never block.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

// From here on a signal ends the process at once, as it would any program:
// the game has been asked to close, or can no longer be.
void endOnNextSignal()
{
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    for (int sig : kQuitSignals)
        sigaction(sig, &sa, nullptr);
}
}  // namespace

void quitOnSessionEnd(std::function<void()> onQuit)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier, onQuit = std::move(onQuit)] {
        char bytes[64];
        while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
        }
        notifier->setEnabled(false);
        // The player who asks twice, while the close is still under way,
        // means it.
        endOnNextSignal();
        onQuit();
    });
    QObject::connect(app, &QCoreApplication::aboutToQuit, endOnNextSignal);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kQuitSignals)
        sigaction(sig, &sa, nullptr);
}

namespace {
std::function<void()> abruptClose;

// Destroyed when the main thread calls exit(): objects of the exiting thread
// go before every static object and every atexit function, so the close
// still finds alive whatever Qt made on first use after the hook was set up.
struct AbruptExitHook {
    ~AbruptExitHook()
    {
        const QCoreApplication *app = QCoreApplication::instance();
        if (abruptClose && app && QThread::currentThread() == app->thread())
            std::exchange(abruptClose, nullptr)();
    }
};
}  // namespace

void closeOnAbruptExit(std::function<void()> close)
{
    abruptClose = std::move(close);
    // A write to the dead server's socket must not end the process with
    // SIGPIPE before Qt notices that the connection is gone.
    std::signal(SIGPIPE, SIG_IGN);
    static thread_local AbruptExitHook hook;
    Q_UNUSED(hook);
}

void printOut(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

void printError(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

void printErrorBytes(const QByteArray &bytes)
{
    std::fputs(bytes.constData(), stderr);
}

QByteArrayList commandLineWords(int argc, char **argv)
{
    QByteArrayList words;
    for (int i = 0; i < argc; ++i)
        words << QByteArray(argv[i]);
    return words;
}

}  // namespace wurlo
