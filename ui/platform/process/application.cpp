#include "ui/platform/process/application.h"

#include "core/errors.h"
#include "ui/version.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace wurlo {

namespace {
void showInMessageBox(const QString &message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Wurlo"), message);
}

std::function<void(const QString &)> &reporter()
{
    static std::function<void(const QString &)> r = showInMessageBox;
    return r;
}
}  // namespace

// The words the player reads for a program error; what() tells the log
// what broke.
QString playerMessage(const std::exception &e)
{
    if (dynamic_cast<const RangeError *>(&e))
        return QStringLiteral("Bereichsfehler: Ein Wert liegt außerhalb seines Bereichs.");
    if (dynamic_cast<const OverflowError *>(&e))
        return QStringLiteral("Überlauf bei einer Ganzzahloperation.");
    return QString::fromUtf8(e.what());
}

void reportError(const std::exception &e)
{
    qWarning("program error: %s", e.what());
    reporter()(playerMessage(e));
}

void setErrorReporter(std::function<void(const QString &)> r)
{
    reporter() = r ? std::move(r) : showInMessageBox;
}

WurloApplication::WurloApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Wurlo"));
    setApplicationVersion(QLatin1String(kVersion));
}

bool WurloApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportError(e);
        return false;
    }
}

namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &byte, 1);
}
}  // namespace

void quitOnSignals(std::function<void()> onQuit)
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

bool wantsX11(bool platformChosen, bool wayland, bool x11)
{
    return !platformChosen && wayland && x11;
}

void prepareApplication()
{
    // XWayland sets DISPLAY; without it there is no X server to ask for.
    if (wantsX11(!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"), !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
                 !qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

}  // namespace wurlo
