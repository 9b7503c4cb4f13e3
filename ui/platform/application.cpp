#include "ui/platform/application.h"

#include "core/errors.h"
#include "ui/version.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

void quitOnSignals(std::function<void()> onQuit)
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

void prepareApplication()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

bool isFolder(const QByteArray &path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeFolder(const QByteArray &path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        if (::mkdir(path.left(slash).constData(), 0777) != 0 && errno != EEXIST)
            return false;
    return (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) && isFolder(path);
}

bool enterFolder(const QByteArray &path)
{
    return ::chdir(path.constData()) == 0;
}

QByteArray userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home)
{
    if (xdgDataHome.startsWith('/'))
        return xdgDataHome + "/wurlo";
    if (home.startsWith('/'))
        return (home == "/" ? QByteArray() : home) + "/.local/share/wurlo";
    return {};
}

QByteArray userDataFolder()
{
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/'))
        if (const passwd *account = ::getpwuid(::getuid()))
            home = account->pw_dir;
    return userDataFolder(qgetenv("XDG_DATA_HOME"), home);
}

}  // namespace wurlo
