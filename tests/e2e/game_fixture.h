#pragma once
// What the end-to-end tests of the game in a real X server share: the
// expected pictures, what /proc tells of the game, the window manager's view
// of its icons, and the fixture that starts an Xvfb and the game in it.

#include "stalled_audio.h"
#include "xsession.h"

#include "assets/art.h"
#include "display/faceplate.h"
#include "display/fonts.h"
#include "display/lcd.h"
#include "display/screens.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QScopeGuard>
#include <QtEndian>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
// Last: Xlib's macros (None, Bool) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace e2e {

using namespace wurlo;

inline constexpr int kWait = 5000;

inline QRect displayArea(const QRect &window)
{
    return faceplate::kDisplay.translated(window.topLeft());
}

inline bool onlyDisplayColours(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (p != kLcdBackground && p != kLcdForeground)
                return false;
        }
    return true;
}

// The pause picture as the display's tests pin it, cut out of a faceplate.
inline QImage pausePicture()
{
    QImage face(faceplate::kSize, QImage::Format_RGB32);
    Canvas c(&face);
    drawPause(c);
    return face.copy(faceplate::kDisplay);
}

// Cell (x, y) of the display as `code` draws it.
inline QImage cellGlyph(int code)
{
    QImage lcd = makeLcd();
    Canvas c(&lcd);
    drawCell(c, 0, 0, code);
    return lcd.copy(0, 0, 10, 10);
}

inline QImage cellOf(const QImage &display, int x, int y)
{
    return display.copy(10 * x, 10 * y, 10, 10);
}

inline QImage startScreen()
{
    QImage lcd = makeLcd();
    Canvas c(&lcd);
    drawStartScreen(c);
    return lcd;
}

// Context switches so far of each thread of process `pid`, by "tid name".
inline std::map<std::string, long> contextSwitches(qint64 pid)
{
    std::map<std::string, long> out;
    for (const QString &tid : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(tid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        std::string name;
        long switches = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = line.mid(5).trimmed().toStdString();
            else if (line.contains("ctxt_switches:"))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        }
        out[tid.toStdString() + ' ' + name] = switches;
    }
    return out;
}

// Wake-ups of the process's threads over `ms`, listed per thread.
inline long wakeUps(qint64 pid, int ms, std::string *report)
{
    const auto before = contextSwitches(pid);
    QThread::msleep(ms);
    long total = 0;
    for (const auto &[thread, after] : contextSwitches(pid)) {
        const auto was = before.find(thread);
        const long n = after - (was == before.end() ? 0 : was->second);
        total += n;
        *report += thread + ": " + std::to_string(n) + "; ";
    }
    return total;
}

// The shared objects of Qt's image format plugins that process `pid` has mapped.
inline QStringList imageFormatPlugins(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no maps)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/")) {
            const QString file = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            if (!found.contains(file))
                found << file;
        }
    return found;
}

// The icons a window offers the window manager (_NET_WM_ICON), by width.
inline std::map<int, QImage> windowIcons(Display *dpy, Window w)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::map<int, QImage> icons;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) != Success || !data)
        return icons;
    // Format 32 comes as longs: width, height, then the ARGB pixels, per icon.
    const auto *v = reinterpret_cast<const unsigned long *>(data);
    for (unsigned long i = 0; i + 2 <= count;) {
        const int width = int(v[i]), height = int(v[i + 1]);
        i += 2;
        if (width <= 0 || height <= 0 || count - i < static_cast<unsigned long>(width) * static_cast<unsigned long>(height))
            break;
        QImage img(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                img.setPixel(x, y, QRgb(v[i++]));
        icons[width] = img;
    }
    XFree(data);
    return icons;
}

class Game : public ::testing::Test {
protected:
    explicit Game(QSize screen = {1024, 768}) : screen_(screen) {}
    void SetUp() override { ASSERT_TRUE(x.startServer(screen_.width(), screen_.height())) << "Xvfb did not start"; }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "game output:\n" << x.gameOutput().toStdString();
    }

    // Starts the game in a fresh directory, checks and closes the splash,
    // and returns the main window once it is on the screen.
    unsigned long openGame(const QByteArray &ini = {}) { return x.startGame(ini) ? openWindows() : 0; }

    // Closes the splash of a game just started and returns the main window
    // once it is on the screen.
    unsigned long openWindows()
    {
        const unsigned long splash = x.findWindow(QStringLiteral("Telvikon - Wurlo"));
        if (!splash)
            return 0;
        EXPECT_EQ(x.findWindow(QStringLiteral("Wurlo"), 0), 0u) << "the splash comes before the main window";
        splashGeometry = x.geometry(splash);
        x.focus(splash);
        x.key(QStringLiteral("Return"));
        return x.findWindow(QStringLiteral("Wurlo"));
    }

    // Waits until the display differs from `from`, and returns it.
    QImage nextDisplay(const QRect &area, const QImage &from)
    {
        QImage now;
        XSession::waitFor([&] { return (now = x.grab(area)) != from; }, kWait);
        return now;
    }

    // Presses on the four-arrow icon of the window at `window` (at the
    // icon's point (11, 11)), moves the pointer by `by`, and lets go; waits
    // until the window stands at `expected`.
    bool drag(unsigned long win, QPoint window, QPoint by, QPoint expected)
    {
        const QPoint grip = window + faceplate::kMoveIcon.topLeft() + QPoint(11, 11);
        x.mouseMove(grip);
        x.mouseDown();
        x.mouseMove(grip + by);
        const bool there = XSession::waitFor([&] { return x.geometry(win).topLeft() == expected; }, kWait);
        x.mouseUp();
        EXPECT_TRUE(there) << "at " << x.geometry(win).x() << "," << x.geometry(win).y() << ", not "
                           << expected.x() << "," << expected.y();
        return there;
    }

    XSession x;
    QRect splashGeometry;

private:
    QSize screen_;
};

// A screen lower than the window with its margins.
class LowScreen : public Game {
protected:
    LowScreen() : Game({800, 420}) {}
};

}  // namespace e2e
