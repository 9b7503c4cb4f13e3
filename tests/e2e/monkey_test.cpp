// A long seeded stream of random input into the real game: keys of every
// kind, clicks and right clicks on every key of the handset and its dialogs
// and between them, drags, dialogs opened and closed. It fails on a crash, a
// sanitizer report, a window that stops answering, or an insane wurlo.ini
// after a normal close. The seed is printed; WURLO_MONKEY_SEED=N replays a
// run's input, WURLO_MONKEY_STEPS=N sets its length.

#include "xsession.h"

#include "core/game.h"
#include "display/faceplate.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>
// Xlib's macros (None, True, ...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

using e2e::XSession;

namespace {

constexpr QSize kScreen(1024, 768);

// The handset's keys and every dialog's controls, in window coordinates.
const std::map<QString, std::vector<QRect>> kHotSpots = {
    {QStringLiteral("Wurlo"),
     {wurlo::faceplate::kRedKey, wurlo::faceplate::kGreenKey, wurlo::faceplate::kLeftSoftkey, wurlo::faceplate::kMoveIcon,
      wurlo::faceplate::kRockerUp, wurlo::faceplate::kRockerDown, wurlo::faceplate::kRightSoftkey, wurlo::faceplate::kHelpIcon}},
    {QStringLiteral("Hoppla!"), {{416, 168, 65, 25}}},
    {QStringLiteral("Telvikon - Wurlo"), {{192, 120, 75, 25}}},
    {QStringLiteral("Einstellungen"), {{80, 104, 57, 25}, {98, 40, 97, 25}, {98, 72, 97, 25}}},
    {QStringLiteral("RekWnd"), {{176, 112, 73, 25}}},
};
using wurlo::faceplate::kMoveIcon;
using wurlo::faceplate::kRedKey;

// What the game reads (digits, keypad with and without Num Lock, arrows,
// Enter, Escape) most of the time, and the others: keys it ignores and the keys
// that stand for the handset's other keys and the sound switch.
const char *const kGameKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "KP_1", "KP_2", "KP_3", "KP_4",
                                 "KP_5", "KP_6", "KP_7", "KP_8", "KP_9", "KP_Home", "KP_Up", "KP_Prior",
                                 "KP_Left", "KP_Begin", "KP_Right", "KP_End", "KP_Down", "KP_Next", "Up", "Down",
                                 "Left", "Right", "Return", "KP_Enter", "Escape", "Num_Lock"};
const char *const kOtherKeys[] = {"0", "KP_0", "space", "Tab", "BackSpace", "Delete", "Home", "End", "Prior",
                                  "Next", "Insert", "a", "l", "m", "q", "x", "z", "F1", "F4", "F10", "F12", "minus",
                                  "comma", "period", "KP_Add", "KP_Decimal", "Menu", "Caps_Lock"};
const char *const kModifiers[] = {"Shift_L", "Control_L", "Alt_L"};

struct Win {
    Window id;
    QString name;
    QRect geometry;
    bool popup;  // tool-tips: not for focusing
};

class Monkey {
public:
    Monkey(XSession &x, uint32_t seed) : dpy_(x.display()), rnd_(seed)
    {
        root_ = DefaultRootWindow(dpy_);
        wmProtocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        ping_ = XInternAtom(dpy_, "_NET_WM_PING", False);
        // Windows come and go between asking for them and asking about
        // them: such errors are expected, not fatal.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        // Ping replies come to the root window.
        XSelectInput(dpy_, root_, StructureNotifyMask | SubstructureNotifyMask);
    }

    std::map<std::string, int> onTop;  // steps each window spent on top

    // The game's windows on the screen, bottom to top.
    std::vector<Win> windows()
    {
        std::vector<Win> out;
        Window rootRet, parent, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy_, root_, &rootRet, &parent, &children, &n))
            return out;
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(dpy_, children[i], &a) || a.map_state != IsViewable || a.c_class != InputOutput)
                continue;
            char *name = nullptr;
            XFetchName(dpy_, children[i], &name);
            out.push_back({children[i], QString::fromLatin1(name ? name : ""), QRect(a.x, a.y, a.width, a.height),
                           a.override_redirect != 0});
            if (name)
                XFree(name);
        }
        if (children)
            XFree(children);
        return out;
    }

    std::optional<Win> window(const QString &name)
    {
        for (const Win &w : windows())
            if (w.name == name)
                return w;
        return std::nullopt;
    }

    // One random input of any kind.
    void step()
    {
        const std::vector<Win> ws = windows();
        std::vector<Win> targets;
        for (const Win &w : ws)
            if (!w.popup)
                targets.push_back(w);
        if (!targets.empty())
            ++onTop[targets.back().name.toStdString()];
        const int action = pick(100);
        if (action < 30)
            key();
        else if (action < 60)
            click(1, targets);
        else if (action < 68)
            click(3, targets);
        else if (action < 71)
            click(2 + 2 * pick(2), targets);  // middle button or wheel
        else if (action < 80)
            drag(targets);
        else if (action < 93) {
            // Activation, as a window manager gives it: mostly the top window.
            if (!targets.empty())
                focus(pick(4) ? targets.back() : targets[size_t(pick(int(targets.size())))]);
        } else if (action < 96)
            QThread::msleep(50 + unsigned(pick(350)));  // let a game run
        XSync(dpy_, False);
        QThread::msleep(3);
    }

    // Whether the window answers a ping, as a window manager asks.
    bool answers(Window w, int timeoutMs)
    {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = wmProtocols_;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(ping_);
        ev.xclient.data.l[1] = ++pingSerial_;
        ev.xclient.data.l[2] = long(w);
        XSendEvent(dpy_, w, False, NoEventMask, &ev);
        XFlush(dpy_);
        return XSession::waitFor(
            [&] {
                while (XPending(dpy_)) {
                    XEvent e;
                    XNextEvent(dpy_, &e);
                    if (e.type == ClientMessage && e.xclient.window == root_ && Atom(e.xclient.data.l[0]) == ping_
                        && e.xclient.data.l[1] == pingSerial_)
                        return true;
                }
                return false;
            },
            timeoutMs, 5);
    }

    void focus(const Win &w)
    {
        XSetInputFocus(dpy_, w.id, RevertToPointerRoot, CurrentTime);
    }

    void tap(const char *keysym)
    {
        if (const KeyCode code = XKeysymToKeycode(dpy_, XStringToKeysym(keysym))) {
            XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
            XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd_); }

    void key()
    {
        std::vector<KeyCode> held;
        if (pick(5) == 0)
            for (const char *m : kModifiers)
                if (pick(2))
                    held.push_back(XKeysymToKeycode(dpy_, XStringToKeysym(m)));
        for (KeyCode m : held)
            XTestFakeKeyEvent(dpy_, m, True, CurrentTime);
        const char *k = pick(10) < 7 ? kGameKeys[pick(std::size(kGameKeys))] : kOtherKeys[pick(std::size(kOtherKeys))];
        tap(k);
        for (auto m = held.rbegin(); m != held.rend(); ++m)
            XTestFakeKeyEvent(dpy_, *m, False, CurrentTime);
    }

    // A hot spot of a window (mostly the top one), a point inside a window,
    // or anywhere on the screen.
    QPoint point(const std::vector<Win> &targets)
    {
        const int where = pick(10);
        if (targets.empty() || where == 0)
            return {pick(kScreen.width()), pick(kScreen.height())};
        const Win &w = pick(3) ? targets.back() : targets[size_t(pick(int(targets.size())))];
        const auto spots = kHotSpots.find(w.name);
        if (where < 7 && spots != kHotSpots.end()) {
            QRect r = spots->second[size_t(pick(int(spots->second.size())))];
            // The red key ends the game: less often, so that games last.
            if (r == kRedKey && pick(4))
                r = spots->second[size_t(pick(int(spots->second.size())))];
            return w.geometry.topLeft() + QPoint(r.x() + pick(r.width()), r.y() + pick(r.height()));
        }
        return w.geometry.topLeft() + QPoint(pick(w.geometry.width()), pick(w.geometry.height()));
    }

    void moveTo(QPoint p)
    {
        XTestFakeMotionEvent(dpy_, -1, std::clamp(p.x(), 0, kScreen.width() - 1),
                             std::clamp(p.y(), 0, kScreen.height() - 1), CurrentTime);
    }

    void click(unsigned button, const std::vector<Win> &targets)
    {
        moveTo(point(targets));
        XTestFakeButtonEvent(dpy_, button, True, CurrentTime);
        XTestFakeButtonEvent(dpy_, button, False, CurrentTime);
    }

    // Mostly by the four-arrow icon, which moves the window.
    void drag(const std::vector<Win> &targets)
    {
        QPoint p = point(targets);
        for (const Win &w : targets)
            if (w.name == QStringLiteral("Wurlo") && pick(2))
                p = w.geometry.topLeft() + kMoveIcon.topLeft() + QPoint(pick(24), pick(24));
        moveTo(p);
        XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
        for (int i = 1 + pick(8); i > 0; --i) {
            p += QPoint(pick(301) - 150, pick(301) - 150);
            moveTo(p);
            XSync(dpy_, False);
            QThread::msleep(2);
        }
        XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    }

    Display *dpy_;
    std::mt19937 rnd_;
    Window root_;
    Atom wmProtocols_, ping_;
    long pingSerial_ = 0;
};

// What is wrong with a settings file the game wrote at a normal close, or
// an empty string.
std::string insane(const QByteArray &ini, int32_t rekordBefore)
{
    static const QRegularExpression line(QStringLiteral("^-?[0-9]+$"));
    const QList<QByteArray> parts = ini.split('\n');
    // A sixth line, 1, only while the sound is off; or the sixth, 0 or 1,
    // and English after it.
    const bool five = parts.size() == 6, soundOff = parts.size() == 7 && parts[5] == "1\r";
    const bool english = parts.size() == 8 && (parts[5] == "0\r" || parts[5] == "1\r") && parts[6] == "language=en\r";
    if (!(five || soundOff || english) || !parts.last().isEmpty())
        return "not five lines, nor six with the sound off, nor seven in English";
    std::vector<int64_t> v;
    for (qsizetype i = 0; i < 5; ++i) {
        const QByteArray &p = parts[i];
        if (!p.endsWith('\r') || !line.match(QString::fromLatin1(p.chopped(1))).hasMatch()
            || QByteArray::number(p.chopped(1).toLongLong()) != p.chopped(1))
            return "line " + std::to_string(i + 1) + " is no CR LF ended decimal";
        v.push_back(p.chopped(1).toLongLong());
    }
    std::set<int64_t> intervals{125};
    for (int level = 0; level <= 8; ++level)
        intervals.insert(wurlo::levelToInterval(level));
    if (v[0] < 0 || v[0] > 5)
        return "tolerance " + std::to_string(v[0]);
    if (!intervals.count(v[1]))
        return "interval " + std::to_string(v[1]);
    if (v[2] < rekordBefore || v[2] > 100000)
        return "best score " + std::to_string(v[2]) + " after " + std::to_string(rekordBefore);
    if (v[3] < 0 || v[3] > kScreen.width() - 371 || v[4] < 0 || v[4] > kScreen.height() - 462)
        return "window at " + std::to_string(v[3]) + "," + std::to_string(v[4]);
    return {};
}

int32_t rekordOf(const QByteArray &ini)
{
    const QList<QByteArray> parts = ini.split('\n');
    return parts.size() > 2 ? parts[2].trimmed().toInt() : 0;
}

bool sanitizerReport(const QString &output)
{
    return output.contains(QStringLiteral("Sanitizer")) || output.contains(QStringLiteral("runtime error:"));
}

// Where each thread of a process that stopped answering is, if gdb is there.
std::string stacks(qint64 pid)
{
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                                      QStringLiteral("-ex"), QStringLiteral("thread apply all bt 20")});
    if (!gdb.waitForFinished(60000))
        return "(no stacks: gdb did not run)";
    return QString::fromLocal8Bit(gdb.readAll()).toStdString();
}

uint32_t envOr(const char *name, uint32_t fallback)
{
    bool ok = false;
    const uint32_t v = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? v : fallback;
}

}  // namespace

TEST(Monkey, RandomInputNeitherCrashesNorHangsNorSpoilsTheSettings)
{
    const uint32_t seed = envOr("WURLO_MONKEY_SEED", std::random_device{}());
    const uint32_t steps = envOr("WURLO_MONKEY_STEPS", 4000);
    std::cout << "monkey seed " << seed << ", " << steps << " steps; replay with WURLO_MONKEY_SEED=" << seed
              << std::endl;
    SCOPED_TRACE("monkey seed " + std::to_string(seed));

    XSession x;
    ASSERT_TRUE(x.startServer(kScreen.width(), kScreen.height())) << "Xvfb did not start";
    ASSERT_TRUE(x.startGame());
    Monkey monkey(x, seed);
    // Input before the first window would only fall on the empty screen.
    const auto started = [&] {
        return XSession::waitFor([&] { return !monkey.windows().empty() || !x.gameRunning(); }, 20000);
    };
    ASSERT_TRUE(started());
    QString output;
    int32_t rekord = 0;
    int normalCloses = 0;

    for (uint32_t i = 0; i < steps; ++i) {
        if (x.gameRunning()) {
            monkey.step();
            const auto main = i % 100 == 99 ? monkey.window(QStringLiteral("Wurlo")) : std::nullopt;
            if (main) {
                ASSERT_TRUE(monkey.answers(main->id, 10000) || !x.gameRunning())
                    << "the game stopped answering at step " << i << ":\n" << stacks(x.gamePid());
            }
            continue;
        }
        // The stream closed the game itself (its red key or the menu's
        // "Ende"): that is a normal close too. Check and start it again.
        const int status = x.waitForExit(0);
        output += x.gameOutput();
        ASSERT_EQ(status, 0) << "the game ended abnormally at step " << i << ":\n" << output.toStdString();
        ASSERT_FALSE(sanitizerReport(output)) << output.toStdString();
        const std::string why = insane(x.iniFile(), rekord);
        ASSERT_EQ(why, "") << "wurlo.ini after a close at step " << i << ": " << x.iniFile().toStdString();
        rekord = rekordOf(x.iniFile());
        ++normalCloses;
        ASSERT_TRUE(x.startGame());
        ASSERT_TRUE(started());
    }

    // Close as a player would: every dialog with Enter, then the window.
    bool asked = false;
    for (int tries = 0; tries < 50 && x.gameRunning() && !asked; ++tries) {
        const std::vector<Win> ws = monkey.windows();
        const auto dialog = std::find_if(ws.rbegin(), ws.rend(),
                                         [](const Win &w) { return !w.popup && w.name != QStringLiteral("Wurlo"); });
        if (dialog != ws.rend()) {
            monkey.focus(*dialog);
            monkey.tap("Return");
        } else if (const auto main = monkey.window(QStringLiteral("Wurlo"))) {
            x.requestClose(main->id);
            asked = true;
        }
        QThread::msleep(100);
    }
    const int status = x.waitForExit(20000);
    output += x.gameOutput();
    EXPECT_EQ(status, 0) << "a normal close ends the game:\n" << output.toStdString();
    EXPECT_FALSE(sanitizerReport(output)) << output.toStdString();
    EXPECT_EQ(insane(x.iniFile(), rekord), "") << x.iniFile().toStdString();
    std::cout << "steps with each window on top:";
    for (const auto &[name, n] : monkey.onTop)
        std::cout << " \"" << name << "\" " << n;
    std::cout << "\nclosed normally by the stream " << normalCloses << " times; wurlo.ini at the end: "
              << QString::fromLatin1(x.iniFile()).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).toStdString()
              << std::endl;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
