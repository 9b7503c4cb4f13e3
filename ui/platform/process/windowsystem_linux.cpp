#include "ui/platform/process/windowsystem_linux.h"

#include <QDir>
#include <QLibraryInfo>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace wurlo {

Platform choosePlatform(const QtOptions &given, const PlatformEnvironment &env)
{
    Platform p;
    if (given.display) {
        p.x11Display = *given.display;
        p.x11DisplayNamed = "-display " + p.x11Display;
    } else {
        p.x11Display = env.display;
        p.x11DisplayNamed = "DISPLAY=" + p.x11Display;
    }
    // Qt's own order: Wayland first on a Wayland session, X11 after it.
    const bool waylandSession = !env.waylandDisplay.isEmpty() || env.sessionType == "wayland";
    QByteArray platforms;
    if (given.platform)
        platforms = *given.platform;
    else if (!env.qpaPlatform.isEmpty())
        platforms = env.qpaPlatform;
    else if (waylandSession && !p.x11Display.isEmpty())
        platforms = p.asked = "xcb;wayland";  // a dead X server (XWayland gone) need not end the game
    else if (waylandSession)
        platforms = "wayland;xcb";
    else
        platforms = "xcb";
    p.tries = platformNames(platforms);

    // As libwayland finds its compositor.
    p.waylandDisplay = env.waylandDisplay.isEmpty() ? QByteArray("wayland-0") : env.waylandDisplay;
    p.waylandHandedOver = !env.waylandSocket.isEmpty();
    if (p.waylandDisplay.startsWith('/'))
        p.waylandSocket = p.waylandDisplay;
    else if (!env.runtimeDir.isEmpty())
        p.waylandSocket = env.runtimeDir + '/' + p.waylandDisplay;

    if (given.pluginPath)
        p.pluginFolders << *given.pluginPath;
    if (!env.qpaPluginPath.isEmpty())
        p.pluginFolders << env.qpaPluginPath;
    for (const QByteArray &folder : env.pluginPath.split(':'))
        if (!folder.isEmpty())
            p.pluginFolders << folder + "/platforms";
    return p;
}

namespace {

const char *const kHow = "Start Wurlo from a graphical desktop session, or set DISPLAY to a running X server "
                         "(for example DISPLAY=:0, or run it under xvfb-run).";

struct Problem {
    QByteArray what;
    bool refused = false;  // a server answered, and said no
};

std::optional<Problem> x11Problem(const Platform &p)
{
    if (p.x11Display.isEmpty())
        return Problem{"DISPLAY is not set"};
    // libxcb writes the reason a server gives for refusing a client to
    // stderr: it is caught here, so that the player reads one line.
    int reasonPipe[2] = {-1, -1};
    int savedStderr = -1;
    std::fflush(stderr);
    if (::pipe2(reasonPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        savedStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (savedStderr < 0 || ::dup2(reasonPipe[1], STDERR_FILENO) < 0) {
            ::close(savedStderr);
            savedStderr = -1;
        }
        ::close(reasonPipe[1]);
    }
    int screen = 0;  // asked for, so that a screen the server lacks is found out
    xcb_connection_t *c = xcb_connect(p.x11Display.constData(), &screen);
    const int error = xcb_connection_has_error(c);
    xcb_disconnect(c);
    QByteArray reason;
    if (savedStderr >= 0) {
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
    }
    if (reasonPipe[0] >= 0) {
        char buf[1024];
        ssize_t n;
        while ((n = ::read(reasonPipe[0], buf, sizeof buf)) > 0)
            reason.append(buf, n);
        ::close(reasonPipe[0]);
    }
    if (!error)
        return std::nullopt;
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return Problem{p.x11DisplayNamed + " names no X display"};
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return Problem{"the X server at " + p.x11DisplayNamed + " has no such screen"};
    default:
        break;
    }
    // Only a server that answered gives a reason.
    reason = reason.simplified();
    if (!reason.isEmpty())
        return Problem{"the X server at " + p.x11Display + " refused the connection (" + reason
                           + "). Start Wurlo as the user who owns that display, or ask that user to let you in "
                             "(xhost, or the XAUTHORITY cookie)",
                       true};
    return Problem{"no X server answers at " + p.x11DisplayNamed};
}

bool waylandPluginInstalled(const Platform &p)
{
    QByteArrayList folders = p.pluginFolders;
    folders << QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath)) + "/platforms";
    for (const QByteArray &folder : folders)
        if (!QDir(QFile::decodeName(folder)).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}

std::optional<Problem> waylandProblem(const Platform &p)
{
    if (!waylandPluginInstalled(p))
        return Problem{"Qt's Wayland platform plugin is not installed (on Debian: the package qt6-wayland)"};
    if (p.waylandHandedOver)
        return std::nullopt;
    if (p.waylandSocket.isEmpty())
        return Problem{"XDG_RUNTIME_DIR is not set, so no Wayland compositor can be found"};
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    bool answers = false;
    if (size_t(p.waylandSocket.size()) < sizeof addr.sun_path) {
        std::copy(p.waylandSocket.begin(), p.waylandSocket.end(), addr.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        answers = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (answers)
        return std::nullopt;
    return Problem{"no Wayland compositor answers at WAYLAND_DISPLAY=" + p.waylandDisplay};
}

// The first of the platforms Qt will try that can show a window (or that
// the game cannot check: Qt's word then), or an empty list when Qt will try
// none; else nothing, once it has said why in one line.
std::optional<QByteArray> usable(const Platform &p)
{
    QByteArrayList problems;
    for (const QByteArray &platform : p.tries) {
        std::optional<Problem> problem;
        if (platform == "xcb")
            problem = x11Problem(p);
        else if (platform.startsWith("wayland"))
            problem = waylandProblem(p);
        if (!problem)
            return platform;
        if (problem->refused) {
            std::fprintf(stderr, "Wurlo: %s.\n", problem->what.constData());
            return std::nullopt;
        }
        if (!problems.contains(problem->what))
            problems << problem->what;
    }
    if (problems.isEmpty())
        return QByteArray();
    std::fprintf(stderr, "Wurlo: no display found: %s. %s\n", problems.join(", and ").constData(), kHow);
    return std::nullopt;
}

}  // namespace

bool prepareWindowSystem(const QtOptions &given)
{
    const PlatformEnvironment env{qgetenv("QT_QPA_PLATFORM"),  qgetenv("DISPLAY"),        qgetenv("WAYLAND_DISPLAY"),
                                  qgetenv("WAYLAND_SOCKET"),   qgetenv("XDG_SESSION_TYPE"), qgetenv("XDG_RUNTIME_DIR"),
                                  qgetenv("QT_PLUGIN_PATH"), qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH")};
    const Platform platform = choosePlatform(given, env);
    const std::optional<QByteArray> answers = usable(platform);
    if (!answers)
        return false;
    // Of the game's own choice, the one that answered: Qt would otherwise
    // try the dead X server again, and warn about it.
    if (!platform.asked.isEmpty())
        qputenv("QT_QPA_PLATFORM", answers->isEmpty() ? platform.asked : *answers);
    return true;
}

}  // namespace wurlo
