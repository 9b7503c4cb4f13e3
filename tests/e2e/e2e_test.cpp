// The real game in a real X server: where its windows appear, what its
// display shows, how it answers keys and the window manager.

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

using e2e::XSession;
using e2e::freeDisplay;
using namespace wurlo;

namespace {

constexpr int kWait = 5000;

QRect displayArea(const QRect &window)
{
    return faceplate::kDisplay.translated(window.topLeft());
}

bool onlyDisplayColours(const QImage &img)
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
QImage pausePicture()
{
    QImage face(faceplate::kSize, QImage::Format_RGB32);
    Canvas c(&face);
    drawPause(c);
    return face.copy(faceplate::kDisplay);
}

// Cell (x, y) of the display as `code` draws it.
QImage cellGlyph(int code)
{
    QImage lcd = makeLcd();
    Canvas c(&lcd);
    drawCell(c, 0, 0, code);
    return lcd.copy(0, 0, 10, 10);
}

QImage cellOf(const QImage &display, int x, int y)
{
    return display.copy(10 * x, 10 * y, 10, 10);
}

QImage startScreen()
{
    QImage lcd = makeLcd();
    Canvas c(&lcd);
    drawStartScreen(c);
    return lcd;
}

// Context switches so far of each thread of process `pid`, by "tid name".
std::map<std::string, long> contextSwitches(qint64 pid)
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
long wakeUps(qint64 pid, int ms, std::string *report)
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
QStringList imageFormatPlugins(qint64 pid)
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
std::map<int, QImage> windowIcons(Display *dpy, Window w)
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

}  // namespace

TEST_F(Game, OpensCentredWithTheStartScreenAndClosesOnRequest)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    EXPECT_EQ(splashGeometry, QRect(294, 306, 488, 152));
    const QRect geometry = x.geometry(win);
    EXPECT_EQ(geometry, QRect(327, 167, 369, 434));

    const QImage expected = startScreen();
    QImage shown;
    XSession::waitFor([&] { return (shown = x.grab(displayArea(geometry))) == expected; }, kWait);
    EXPECT_TRUE(onlyDisplayColours(shown));
    EXPECT_EQ(shown, expected) << "the display shows the start screen";

    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
}

// The pictures are raw pixels among the resources: Qt's image reader, which
// loads every image format plugin to ask which of them reads a file, never
// runs, neither for the splash nor for the handset and the other dialogs.
TEST_F(Game, ShowsItsPicturesWithoutLoadingAnImageFormatPlugin)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    XSession::waitFor([&] { return x.grab(displayArea(x.geometry(win))) == startScreen(); }, kWait);
    const QStringList plugins = imageFormatPlugins(x.gamePid());
    EXPECT_TRUE(plugins.isEmpty()) << plugins.join(QStringLiteral(", ")).toStdString();
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
}

// The window manager gets the program icon at 32 pixels and its @2x drawing
// at 64, and takes the one that fits where it shows it.
TEST_F(Game, OffersTheWindowManagerItsIconInBothDrawings)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    const std::map<int, QImage> icons = windowIcons(x.display(), win);
    ASSERT_EQ(icons.size(), 2u);
    for (int scale : {1, 2}) {
        QImage drawn = art::load(art::kIcon, scale);
        drawn.setDevicePixelRatio(1);
        ASSERT_TRUE(icons.count(drawn.width())) << drawn.width() << " px";
        EXPECT_EQ(icons.at(drawn.width()), drawn.convertToFormat(QImage::Format_ARGB32)) << drawn.width() << " px";
    }
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
}

TEST_F(Game, StartsSteersPausesResumesAndEndsAtTheWall)
{
    // Slowest speed, no hesitation: room to look between two moves.
    const unsigned long win = openGame("0\r\n625\r\n0\r\n327\r\n167\r\n");
    ASSERT_NE(win, 0u);
    const QRect area = displayArea(x.geometry(win));
    x.focus(win);
    const QImage start = x.grab(area);

    x.key(QStringLiteral("Return"));
    const QImage first = nextDisplay(area, start);
    EXPECT_TRUE(onlyDisplayColours(first));
    EXPECT_EQ(cellOf(first, 9, 10), cellGlyph(8)) << "the head moved right";
    EXPECT_EQ(cellOf(first, 1, 10), cellGlyph(39)) << "the tail followed";

    x.key(QStringLiteral("8"));
    const QImage second = nextDisplay(area, first);
    EXPECT_EQ(cellOf(second, 9, 9), cellGlyph(9)) << "the head turned up";

    x.key(QStringLiteral("Escape"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.grab(area) == pausePicture(); }, kWait));

    x.key(QStringLiteral("Escape"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.grab(area) == second; }, 1000))
        << "resuming shows the board as it was";

    // Right, then down into the bottom wall.
    x.key(QStringLiteral("6"));
    const QImage third = nextDisplay(area, second);
    EXPECT_EQ(cellOf(third, 10, 9), cellGlyph(8));
    x.key(QStringLiteral("2"));
    const QImage fourth = nextDisplay(area, third);
    EXPECT_EQ(cellOf(fourth, 10, 10), cellGlyph(10)) << "the head turned down";
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), kWait);
    ASSERT_NE(crash, 0u) << "the game-over dialog appears";
    EXPECT_EQ(x.geometry(crash), QRect(327 - 61, 167 + 154, 518, 215));

    x.focus(crash);
    x.key(QStringLiteral("Return"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kWait));
    QImage after;
    XSession::waitFor([&] { return (after = x.grab(area)) == fourth; }, 1000);
    EXPECT_EQ(after, fourth) << "the fatal tick presents nothing: the last move stays shown";
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
}

TEST_F(Game, LogoutOrShutdownClosesTheGameKeepingItsSettings)
{
    // Three lines: the window goes to (0,0), and all five come back.
    const unsigned long win = openGame("2\r\n250\r\n42\r\n");
    ASSERT_NE(win, 0u);
    EXPECT_EQ(x.geometry(win).topLeft(), QPoint(0, 0));
    x.focus(win);
    x.key(QStringLiteral("Return"));  // a game under way
    x.terminateGame();
    EXPECT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("2\r\n250\r\n42\r\n0\r\n0\r\n"));
}

TEST_F(Game, KeepsItsSettingsInAFolderNamedWithBytesThatAreNoUtf8)
{
    // Started through a link of a plain name, the game's working folder is
    // the one the link leads to.
    const std::string top = QFile::encodeName(x.dir()).toStdString();
    const std::string folder = top + "/Spiele-\xff\xfe";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const auto removeFolder = qScopeGuard([&] {  // QTemporaryDir cannot remove that name
        ::unlink((folder + "/wurlo.ini").c_str());
        ::rmdir(folder.c_str());
    });
    ASSERT_EQ(::symlink("Spiele-\xff\xfe", (top + "/hier").c_str()), 0);
    ASSERT_TRUE(x.startCommand(QStringLiteral(WURLO_BINARY), x.dir() + QStringLiteral("/hier"),
                               [](QProcessEnvironment &) {}));
    const unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);

    QFile ini;
    const int fd = ::open((folder + "/wurlo.ini").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << "no wurlo.ini in the folder";
    ASSERT_TRUE(ini.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_EQ(ini.readAll(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
}

// The desktop entry's command line as a menu runs it: field codes dropped.
QString menuCommand()
{
    QFile entry(QStringLiteral(WURLO_DESKTOP_FILE));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : entry.readAll().split('\n'))
        if (line.startsWith("Exec=")) {
            QString command = QString::fromUtf8(line.mid(5));
            command.remove(QRegularExpression(QStringLiteral(" %[fFuUick]")));
            return command;
        }
    return {};
}

// Every wurlo.ini below `dir`, hidden folders included.
QStringList settingsFilesBelow(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, {QStringLiteral("wurlo.ini")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

TEST_F(Game, StartedFromTheMenuKeepsItsFilesInTheUserDataFolderOnly)
{
    const QString command = menuCommand();
    ASSERT_FALSE(command.isEmpty()) << "no Exec line in " << WURLO_DESKTOP_FILE;
    // The menu finds the program on the PATH.
    QTemporaryDir bin;
    ASSERT_TRUE(QFile::link(QStringLiteral(WURLO_BINARY), bin.filePath(QStringLiteral("wurlo"))));

    struct Case {
        const char *xdgDataHome;  // relative to the home folder; null: unset
        const char *folder;       // where wurlo.ini belongs, relative to the home folder
    };
    for (const Case c : {Case{nullptr, ".local/share/wurlo"}, Case{"data", "data/wurlo"}}) {
        SCOPED_TRACE(c.folder);
        QTemporaryDir home;
        ASSERT_TRUE(x.startCommand(command, home.path(), [&](QProcessEnvironment &env) {
            env.insert(QStringLiteral("HOME"), home.path());
            env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
            env.remove(QStringLiteral("XDG_DATA_HOME"));
            if (c.xdgDataHome)
                env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QString::fromLatin1(c.xdgDataHome)));
        }));
        const unsigned long win = openWindows();
        ASSERT_NE(win, 0u);
        x.requestClose(win);
        ASSERT_EQ(x.waitForExit(), 0);

        const QString ini = home.filePath(QString::fromLatin1(c.folder) + QStringLiteral("/wurlo.ini"));
        EXPECT_EQ(settingsFilesBelow(home.path()).join(QStringLiteral(", ")).toStdString(), ini.toStdString());
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
        EXPECT_EQ(QFileInfo(ini).absoluteDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                  QStringList{QStringLiteral("wurlo.ini")});
        EXPECT_EQ(settingsFilesBelow(x.dir()).join(QStringLiteral(", ")).toStdString(), "");
    }
}

TEST_F(Game, XServerGoneDuringAGameKeepsTheSettings)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    x.focus(win);
    x.key(QStringLiteral("Return"));  // a game under way
    x.killServer();
    EXPECT_NE(x.waitForExit(5000), -1) << "ends by itself, without a signal, within seconds";
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n327\r\n167\r\n"));
}

TEST_F(Game, XServerGoneDuringADialogKeepsTheSettings)
{
    // Three lines: the window at (0,0), and all five written back.
    ASSERT_TRUE(x.startGame("2\r\n250\r\n42\r\n"));
    ASSERT_NE(x.findWindow(QStringLiteral("Telvikon - Wurlo")), 0u) << "the splash is up";
    x.killServer();
    EXPECT_NE(x.waitForExit(5000), -1) << "ends by itself, without a signal, within seconds";
    EXPECT_EQ(x.iniFile(), QByteArray("2\r\n250\r\n42\r\n0\r\n0\r\n"));
}

TEST_F(Game, SleepsWhileNoGameRunsAndWhileAGameIsPaused)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    x.pointerTo({1020, 760});  // off the window: no hover, no tool-tip
    x.focus(win);
    QThread::msleep(1000);  // the first paints settle
    std::string report;
    EXPECT_LE(wakeUps(x.gamePid(), 4000, &report), 1) << "no game: " << report;
    std::cout << "context switches in 4 s without a game: " << report << std::endl;

    x.key(QStringLiteral("Return"));
    x.key(QStringLiteral("Escape"));
    QThread::msleep(1000);
    report.clear();
    EXPECT_LE(wakeUps(x.gamePid(), 4000, &report), 1) << "paused: " << report;
    std::cout << "context switches in 4 s with the game paused: " << report << std::endl;

    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(), 0);
}

TEST(NoDisplay, OneClearLineAndNothingTouched)
{
    const QString noServer = freeDisplay(150);
    for (const QString &display : {QString(), noServer}) {
        const std::string name = display.isEmpty() ? "DISPLAY unset" : "no server at " + display.toStdString();
        QTemporaryDir dir;
        const QByteArray ini("2\r\n250\r\n42\r\n10\r\n20\r\n");
        {
            QFile f(dir.filePath(QStringLiteral("wurlo.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(var));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        QProcess game;
        game.setProcessEnvironment(env);
        game.setWorkingDirectory(dir.path());
        game.start(QStringLiteral(WURLO_BINARY), {});
        ASSERT_TRUE(game.waitForFinished(10000)) << name;
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << name << ": no abort";
        EXPECT_EQ(game.exitCode(), 1) << name;
        const QString err = QString::fromLocal8Bit(game.readAllStandardError());
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << name << ": " << err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("Wurlo: no display found"))) << name << ": " << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("DISPLAY"))) << name << ": says how to get one";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wurlo.ini")})
            << name;
        QFile f(dir.filePath(QStringLiteral("wurlo.ini")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), ini) << name;
    }
}

// The game with `args` and the environment of a machine without a display,
// changed by `adjust`; its status (-1: did not end normally) and stderr.
std::pair<int, QString> runWithoutWindow(const QStringList &args, const std::function<void(QProcessEnvironment &)> &adjust,
                                         const QString &program = QStringLiteral(WURLO_BINARY))
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(var));
    adjust(env);
    QProcess game;
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(dir.path());
    game.start(program, args);
    if (!game.waitForFinished(10000)) {
        game.kill();
        game.waitForFinished();
        return {-1, QStringLiteral("did not end")};
    }
    const QString err = QString::fromLocal8Bit(game.readAllStandardError());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
        << "left files behind";
    return {game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1, err};
}

TEST(NoDisplay, AWaylandSessionWithoutACompositorOrXWaylandGetsOneClearLine)
{
    QTemporaryDir runtime;
    const struct {
        const char *name;
        QStringList args;
        const char *platform;  // QT_QPA_PLATFORM, or null
    } cases[] = {
        {"Qt's own choice", {}, nullptr},
        {"wayland asked for", {}, "wayland"},
        {"wayland on the command line", {QStringLiteral("-platform"), QStringLiteral("wayland")}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [status, err] = runWithoutWindow(c.args, [&](QProcessEnvironment &env) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-gone"));
            if (c.platform)
                env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        });
        EXPECT_EQ(status, 1) << "no abort";
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("Wurlo: no display found"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("wayland-gone"))) << "names the compositor it asked: " << err.toStdString();
    }
}

TEST(NoDisplay, AWaylandSessionWithoutQtsWaylandPluginOrXWaylandGetsOneClearLine)
{
    // Qt's platform plugins without the Wayland ones, put in their place in
    // a mount namespace of the game's own; a compositor's socket that takes
    // connections.
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "needs a mount namespace of its own (unshare -rm), which this machine does not allow";
    const QString platforms = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    QTemporaryDir plugins, runtime;
    for (const QFileInfo &plugin : QDir(platforms).entryInfoList(QDir::Files))
        if (!plugin.fileName().startsWith(QStringLiteral("libqwayland"))) {
            ASSERT_TRUE(QFile::copy(plugin.filePath(), plugins.filePath(plugin.fileName())));
        }
    const int compositor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(runtime.filePath(QStringLiteral("wayland-0")));
    qstrncpy(addr.sun_path, socketPath.constData(), sizeof addr.sun_path);
    ASSERT_EQ(::bind(compositor, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(compositor, 4), 0);

    const auto [status, err] = runWithoutWindow(
        {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
         QStringLiteral("mount --bind \"$0\" \"$1\" && exec \"$2\""), plugins.path(), platforms,
         QStringLiteral(WURLO_BINARY)},
        [&](QProcessEnvironment &env) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        },
        QStringLiteral("unshare"));
    ::close(compositor);
    EXPECT_EQ(status, 1) << "no abort";
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("Wurlo: no display found: Qt's Wayland platform plugin is not installed")))
        << err.toStdString();
}

TEST(NoDisplay, AnXServerThatRefusesTheConnectionIsNamedSo)
{
    // A server that wants a cookie the game does not have, as another user's
    // display.
    QTemporaryDir dir;
    const QString display = freeDisplay(450 + int(getpid() % 300));
    const QString cookies = dir.filePath(QStringLiteral("cookies"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("xauth"), {QStringLiteral("-q"), QStringLiteral("-f"), cookies,
                                                          QStringLiteral("add"), display, QStringLiteral("."),
                                                          QStringLiteral("00112233445566778899aabbccddeeff")}),
              0);
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-auth"), cookies, QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
    EXPECT_TRUE(XSession::waitFor([&] { return QFile::exists(socket); }, 10000));
    const auto [status, err] = runWithoutWindow({}, [&](QProcessEnvironment &env) {
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XAUTHORITY"), dir.filePath(QStringLiteral("none")));
    });
    xvfb.kill();
    xvfb.waitForFinished(3000);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("Wurlo: the X server at ") + display + QStringLiteral(" refused the connection")))
        << err.toStdString();
}

TEST_F(Game, QtsDisplayAndNameOptionsAreHonoured)
{
    const QString live = QString::fromLocal8Bit(DisplayString(x.display()));
    const QString dead = freeDisplay(150);
    for (const QString &display : {QString(), dead}) {
        SCOPED_TRACE(display.isEmpty() ? "DISPLAY unset" : "DISPLAY names a dead server");
        ASSERT_TRUE(x.startCommand(QStringLiteral(WURLO_BINARY " -display ") + live + QStringLiteral(" -name handset"),
                                   x.dir(), [&](QProcessEnvironment &env) {
                                       env.remove(QStringLiteral("DISPLAY"));
                                       env.remove(QStringLiteral("QT_QPA_PLATFORM"));
                                       if (!display.isEmpty())
                                           env.insert(QStringLiteral("DISPLAY"), display);
                                   }));
        const unsigned long win = openWindows();
        ASSERT_NE(win, 0u) << x.gameOutput().toStdString();
        XClassHint hint{};
        ASSERT_TRUE(XGetClassHint(x.display(), win, &hint));
        EXPECT_STREQ(hint.res_name, "handset") << "-name names the program to the X server";
        XFree(hint.res_name);
        XFree(hint.res_class);
        x.requestClose(win);
        EXPECT_EQ(x.waitForExit(), 0);
    }
}

TEST_F(Game, ADraggedWindowIsWhereTheNextStartOpensIt)
{
    const unsigned long win = openGame("1\r\n125\r\n0\r\n100\r\n80\r\n");
    ASSERT_NE(win, 0u);
    ASSERT_EQ(x.geometry(win).topLeft(), QPoint(100, 80));

    // Press on the four-arrow icon at its point (11, 11), move, let go.
    const QPoint grip = QPoint(100, 80) + faceplate::kMoveIcon.topLeft() + QPoint(11, 11);
    x.mouseMove(grip);
    x.mouseDown();
    x.mouseMove(grip + QPoint(150, 60));
    EXPECT_TRUE(XSession::waitFor([&] { return x.geometry(win).topLeft() == QPoint(250, 140); }, kWait))
        << "at " << x.geometry(win).x() << "," << x.geometry(win).y();
    x.mouseMove(grip + QPoint(200, 100));
    EXPECT_TRUE(XSession::waitFor([&] { return x.geometry(win).topLeft() == QPoint(300, 180); }, kWait))
        << "at " << x.geometry(win).x() << "," << x.geometry(win).y();
    x.mouseUp();
    x.mouseMove(grip + QPoint(260, 160));
    XSession::waitFor([] { return false; }, 300);
    EXPECT_EQ(x.geometry(win).topLeft(), QPoint(300, 180)) << "the window stays once the button is up";

    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n300\r\n180\r\n"));

    // The next start reads the file the first one left.
    const unsigned long again = openGame();
    ASSERT_NE(again, 0u);
    EXPECT_EQ(splashGeometry.topLeft(), QPoint(300 - 33, 180 + 139));
    EXPECT_EQ(x.geometry(again).topLeft(), QPoint(300, 180));
    x.requestClose(again);
    EXPECT_EQ(x.waitForExit(), 0);
}

TEST_F(Game, APlaceSavedOnALargerScreenOpensWhereTheMoveIconCanBeReached)
{
    // Saved at the bottom right of a screen of 1920 x 1080; this one is
    // 1024 x 768, where neither the window nor its move icon would show.
    const unsigned long win = openGame("1\r\n125\r\n0\r\n1549\r\n618\r\n");
    ASSERT_NE(win, 0u);
    EXPECT_EQ(x.geometry(win).topLeft(), QPoint(1024 - 371, 768 - 462)) << "where a drag would have stopped";
    EXPECT_EQ(splashGeometry.topLeft(), QPoint(1024 - 371 - 33, 768 - 462 + 139)) << "the splash follows the window";
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n653\r\n306\r\n"));
}

TEST_F(LowScreen, DraggingNeverPutsTheMoveIconOffTheScreen)
{
    const unsigned long win = openGame();
    ASSERT_NE(win, 0u);
    const QPoint centred(215, -7);
    ASSERT_EQ(x.geometry(win).topLeft(), centred);
    // Down and left: the window cannot keep its margin below, but its icon
    // stays on the screen, its top row at the screen's top edge.
    ASSERT_TRUE(drag(win, centred, {-100, 200}, {115, -9}));
    // So the icon can be grabbed again.
    ASSERT_TRUE(drag(win, {115, -9}, {0, -6}, {115, 0}));
    x.requestClose(win);
    ASSERT_EQ(x.waitForExit(), 0);
    EXPECT_EQ(x.iniFile(), QByteArray("1\r\n125\r\n0\r\n115\r\n0\r\n"));
}

namespace {

// A crash.wav beside the game that no audio layer should ever be given: the
// header-only file is a recording cut off after its header.
struct BrokenSound {
    const char *name;
    QByteArray bytes;
    qint64 size;  // the file is then extended (sparsely) to this size
};

void PrintTo(const BrokenSound &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray wavHeader(quint32 dataSize)
{
    QByteArray h("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\0\0\0\0", 44);
    qToLittleEndian(quint32(36 + dataSize), h.data() + 4);
    qToLittleEndian(dataSize, h.data() + 40);
    return h;
}

// Reads a field such as VmHWM (kB) of the game's /proc status.
long procStatusKb(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

class BrokenSoundFile : public Game, public ::testing::WithParamInterface<BrokenSound> {};

}  // namespace

// The crash sound is asked for, its file is unplayable: silence, no memory
// spent on it, and the game still ends at once when its window is closed.
TEST_P(BrokenSoundFile, PlaysNothingAndTheGameEndsPromptly)
{
    const BrokenSound &c = GetParam();
    {
        QFile f(x.dir() + QStringLiteral("/crash.wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        ASSERT_TRUE(f.resize(std::max<qint64>(c.size, c.bytes.size())));
    }
    // No hesitation: straight on into the right wall, a second after the start.
    const unsigned long win = openGame("0\r\n125\r\n0\r\n327\r\n167\r\n");
    ASSERT_NE(win, 0u);
    x.focus(win);
    x.key(QStringLiteral("Return"));
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), kWait);
    ASSERT_NE(crash, 0u) << "the game ended at the wall";
    QThread::msleep(300);  // time for a wrongly loaded sound to fill memory
    const long peakKb = procStatusKb(x.gamePid(), "VmHWM:");
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 100 * 1024) << "the sound file was read into memory";
    x.focus(crash);
    x.key(QStringLiteral("Return"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kWait));
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(1000), 0) << "the game did not end within a second of its window closing";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenSoundFile,
                         ::testing::Values(BrokenSound{"Empty", {}, 0}, BrokenSound{"HeaderOnly", wavHeader(100000), 0},
                                           BrokenSound{"Garbage", QByteArray("RIFF\x20\0\0\0WAVE and then only words"), 0},
                                           BrokenSound{"Huge", wavHeader(quint32((1 << 30) - 44)), qint64(1) << 30}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// ALSA's default device is a sound server that stalls: in the middle of the
// crash sound (and stopping waits for it too), or before any sound, never
// answering the open.
class StalledSoundServer : public Game, public ::testing::WithParamInterface<const char *> {};

}  // namespace

TEST_P(StalledSoundServer, TheRedKeyStillEndsTheGameAtOnce)
{
    const std::string device = GetParam();
    if (device == "wurlo_unanswering" && !test::StalledAudio::pulsePluginInstalled())
        GTEST_SKIP() << "ALSA's PulseAudio plug-in (libasound2-plugins) is not installed";
    test::StalledAudio audio(x.dir().toStdString(), device);
    {
        // Two seconds of sound, longer than the server's buffer.
        QFile f(x.dir() + QStringLiteral("/crash.wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray samples(88200, '\x40');
        ASSERT_EQ(f.write(wavHeader(quint32(samples.size())) + samples), 44 + samples.size());
    }
    QFile ini(x.dir() + QStringLiteral("/wurlo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("0\r\n125\r\n0\r\n327\r\n167\r\n");  // straight on into the wall
    ini.close();
    ASSERT_TRUE(x.startCommand(QStringLiteral("'" WURLO_BINARY "'"), x.dir(), [&](QProcessEnvironment &env) {
        env.insert(QStringLiteral("ALSA_CONFIG_PATH"), QString::fromStdString(audio.config()));
    }));
    const unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    x.focus(win);
    x.key(QStringLiteral("Return"));
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), kWait);
    ASSERT_NE(crash, 0u) << "the game ended at the wall";
    const bool stalled = XSession::waitFor(
        [&] {
            if (device == "wurlo_unanswering")
                return audio.serverKnockedAt();
            const auto streams = audio.streams();
            return !streams.empty() && !streams.back().empty();
        },
        kWait);
    ASSERT_TRUE(stalled) << "the crash sound never reached the server";
    QThread::msleep(200);
    x.focus(crash);
    x.key(QStringLiteral("Return"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kWait));
    const QPoint redKey = x.geometry(win).topLeft() + faceplate::kRedKey.center();
    x.mouseMove(redKey);
    x.mouseDown();
    x.mouseUp();
    const int status = x.waitForExit(2000);
    audio.openGate();
    audio.closeServer();
    EXPECT_EQ(status, 0) << "the game did not end within two seconds of the red key";
}

INSTANTIATE_TEST_SUITE_P(Devices, StalledSoundServer, ::testing::Values("wurlo_stalled_stop", "wurlo_unanswering"),
                         [](const auto &info) {
                             return std::string(info.param) == "wurlo_unanswering" ? "NeverAnswering" : "StallingMidSound";
                         });

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");  // this process only renders expectations
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    return RUN_ALL_TESTS();
}
