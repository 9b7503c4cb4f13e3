/*
 * Runs the game under test on an X server of its own and acts on its windows as a user and a
 * window manager would. startServer comes first: it sets the display name that the game and the
 * xdotool processes get, and opens the Xlib connection used for geometry, pictures, focus and
 * close requests. findWindow then yields the window ids the other calls take. Once killServer has
 * dropped that connection, what remains useful is watching the game's process and reading its
 * settings file.
 */
#include "xsession.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

XSession::XSession()
{
    // Xvfb's output is the number of its display, nothing else.
    xvfb_.setStandardErrorFile(QProcess::nullDevice());
    game_.setProcessChannelMode(QProcess::MergedChannels);
}

XSession::~XSession()
{
    if (dpy_)
        XCloseDisplay(dpy_);
    for (QProcess *p : {&game_, &xvfb_})
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(3000);
        }
}

// The condition is tested before the clock, so even a timeout of 0 gives it one try. A slow
// condition is not interrupted and can overrun the timeout.
bool XSession::waitFor(const std::function<bool()> &condition, int timeoutMs, int stepMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QThread::msleep(stepMs);
    }
    return true;
}

bool XSession::startServer(int width, int height)
{
    // Xvfb takes a free display itself and writes its number to standard
    // output once it accepts clients: no guessing, no race with parallel runs.
    xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!xvfb_.waitForStarted(5000))
        return false;
    QByteArray number;
    // The number may arrive in pieces, so it is gathered up to the line end; "99\n" becomes
    // display ":99". A server that exits early ends the wait too. The step is 0 because
    // waitForReadyRead already does the pausing.
    waitFor(
        [&] {
            xvfb_.waitForReadyRead(20);
            number += xvfb_.readAllStandardOutput();
            return number.contains('\n') || xvfb_.state() == QProcess::NotRunning;
        },
        10000, 0);
    bool isNumber = false;
    number.trimmed().toUInt(&isNumber);
    if (isNumber) {
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        dpy_ = XOpenDisplay(display_.toLocal8Bit().constData());
        if (dpy_)
            return true;
    }
    xvfb_.kill();
    xvfb_.waitForFinished(2000);
    return false;
}

void XSession::killServer()
{
    // Xlib ends the whole process when it finds its connection broken, so the test's own is closed
    // while the server still lives. The null pointer keeps the destructor from closing it again.
    if (dpy_)
        XCloseDisplay(dpy_);
    dpy_ = nullptr;
    xvfb_.kill();
    xvfb_.waitForFinished(3000);
}

bool XSession::startGame(const QByteArray &ini, const QStringList &args)
{
    // A null array leaves the folder as it is, so a second start reads what the first one wrote;
    // an empty but non-null array writes an empty file. The file is closed at the end of this
    // block, before the game starts.
    if (!ini.isNull()) {
        QFile f(dir_.filePath(QStringLiteral("wurlo.ini")));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(ini);
    }
    game_.setProcessEnvironment(gameEnvironment());
    game_.setWorkingDirectory(dir_.path());
    game_.start(QStringLiteral(WURLO_BINARY), args);
    return game_.waitForStarted(5000);
}

bool XSession::startCommand(const QString &command, const QString &workDir,
                            const std::function<void(QProcessEnvironment &)> &adjust)
{
    QProcessEnvironment env = gameEnvironment();
    adjust(env);
    game_.setProcessEnvironment(env);
    game_.setWorkingDirectory(workDir);
    // With exec the game takes the shell's place, so the process id, signals and exit code are the
    // game's own. The shell still splits the command, so a path with spaces needs quotes.
    game_.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec ") + command});
    return game_.waitForStarted(5000);
}

QProcessEnvironment XSession::gameEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // Together with removing WAYLAND_DISPLAY, this keeps the game on the test's server even when
    // the tests run from a Wayland desktop.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QString XSession::run(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(args.first(), args.mid(1));
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

unsigned long XSession::findWindow(const QString &name, int timeoutMs)
{
    unsigned long id = 0;
    waitFor(
        [&] {
            // xdotool takes the name as a regular expression, here anchored at both ends so that a
            // longer title doesn't match. Of several matches the first counts; no output gives 0.
            const QString out = run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^%1$").arg(name)});
            id = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).toULong();
            return id != 0;
        },
        timeoutMs, 50);
    return id;
}

QRect XSession::geometry(unsigned long window)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy_, window, &a))
        return {};
    int x = 0, y = 0;
    Window child;
    // The attributes hold a position relative to the parent window; this turns it into one on the
    // screen.
    XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

QImage XSession::grab(const QRect &area)
{
    // The server refuses a picture of what lies past the screen, and Xlib
    // ends the program on that refusal: a null picture, a failed check.
    const int screen = DefaultScreen(dpy_);
    if (area.isEmpty() || !QRect(0, 0, DisplayWidth(dpy_, screen), DisplayHeight(dpy_, screen)).contains(area))
        return {};
    XImage *xi = XGetImage(dpy_, DefaultRootWindow(dpy_), area.x(), area.y(), unsigned(area.width()),
                           unsigned(area.height()), AllPlanes, ZPixmap);
    if (!xi)
        return {};
    QImage img(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            // At the screen's depth of 24, a pixel 0x123456 is red 0x12, green 0x34, blue 0x56.
            const unsigned long p = XGetPixel(xi, x, y);
            img.setPixel(x, y, qRgb(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)));
        }
    XDestroyImage(xi);
    return img;
}

void XSession::focus(unsigned long window)
{
    XSetInputFocus(dpy_, window, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the focus change, because xdotool's keys come over
    // another connection and could otherwise overtake it.
    XSync(dpy_, False);
}

unsigned long XSession::openOtherWindow()
{
    const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(dpy_, w);
    XSync(dpy_, False);
    return w;
}

void XSession::pointerTo(QPoint p)
{
    XWarpPointer(dpy_, None, DefaultRootWindow(dpy_), 0, 0, 0, 0, p.x(), p.y());
    XSync(dpy_, False);
}

void XSession::key(const QString &keysym)
{
    run({QStringLiteral("xdotool"), QStringLiteral("key"), keysym});
}

void XSession::mouseMove(QPoint to)
{
    run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
}

void XSession::mouseDown()
{
    run({QStringLiteral("xdotool"), QStringLiteral("mousedown"), QStringLiteral("1")});
}

void XSession::mouseUp()
{
    run({QStringLiteral("xdotool"), QStringLiteral("mouseup"), QStringLiteral("1")});
}

void XSession::requestClose(unsigned long window)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    // The message a window manager sends for its close button; with no event mask it goes to the
    // client that created the window.
    XSendEvent(dpy_, window, False, NoEventMask, &ev);
    // Without the flush the message could stay in Xlib's buffer while the test waits for the
    // process to end.
    XFlush(dpy_);
}

bool XSession::gameRunning()
{
    // The zero wait lets QProcess notice an exit although no event loop is running.
    return game_.state() != QProcess::NotRunning && !game_.waitForFinished(0);
}

// Returns the exit code, or -1 both for a game still running at the timeout, which is left
// running, and for one ended by a signal.
int XSession::waitForExit(int timeoutMs)
{
    if (game_.state() != QProcess::NotRunning && !game_.waitForFinished(timeoutMs))
        return -1;
    return game_.exitStatus() == QProcess::NormalExit ? game_.exitCode() : -1;
}

QByteArray XSession::iniFile() const
{
    QFile f(dir_.filePath(QStringLiteral("wurlo.ini")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString freeDisplay(int from)
{
    int n = from;
    // Either a lock file or a socket marks a number as taken: from 250, with only 250 in use, the
    // result is ":251".
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        ++n;
    return QStringLiteral(":%1").arg(n);
}

}  // namespace e2e
