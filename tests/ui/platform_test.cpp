// The thin layer under the windows: timer, dialog closing, process plumbing.

#include "core/errors.h"
#include "ui/platform/process/application.h"
#include "ui/platform/process/firstpaint.h"
#include "ui/platform/widgets/form.h"
#include "ui/platform/widgets/timer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>

using namespace wurlo;

TEST(Timer, IntervalZeroNeverFires)
{
    Timer t;
    int fired = 0;
    t.OnTimer = [&] { ++fired; };
    t.setInterval(0);
    t.setEnabled(true);
    EXPECT_TRUE(t.Enabled()) << "a game with interval 0 counts as running";
    EXPECT_FALSE(t.isArmed());
    QTest::qWait(30);
    EXPECT_EQ(fired, 0);

    t.setInterval(5);
    EXPECT_TRUE(t.isArmed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 2; }, 1000));

    t.setInterval(0);  // on a running timer: stops, never spins
    EXPECT_FALSE(t.isArmed());
    const int before = fired;
    QTest::qWait(30);
    EXPECT_EQ(fired, before);

    t.setInterval(5);
    t.setEnabled(false);
    EXPECT_FALSE(t.isArmed());
    EXPECT_EQ(t.Interval(), 5u);
}

TEST(Form, EveryWayOfClosingRunsTheCloseHandlerOnce)
{
    struct Probe : Form {
        Probe() : Form(nullptr, "Probe", 100, 50) { ok = makeOkButton(this, {10, 10, 60, 25}); }
        void FormShow() override { ++shows; }
        void FormClose() override { ++closes; }
        QPushButton *ok;
        int shows = 0, closes = 0;
    } form;
    const std::function<void()> ways[] = {
        [&] { form.ok->click(); },
        [&] { QTest::keyClick(&form, Qt::Key_Return); },
        [&] { form.close(); },
    };
    int n = 0;
    for (const auto &way : ways) {
        QTimer::singleShot(0, [&] {
            QTest::keyClick(&form, Qt::Key_Escape);  // never closes
            if (form.isVisible())
                way();
        });
        form.ShowModal();
        ++n;
        EXPECT_EQ(form.shows, n);
        EXPECT_EQ(form.closes, n);
        EXPECT_FALSE(form.isVisible());
    }
}

// A closed dialog gives its window, and the pixels behind it, back to the
// window system, and opens again where it is placed.
TEST(Form, AClosedDialogKeepsNoWindowAndOpensAgain)
{
    struct Probe : Form {
        Probe() : Form(nullptr, "Probe", 100, 50) { ok = makeOkButton(this, {10, 10, 60, 25}); }
        QPushButton *ok;
    } form;
    for (const QPoint at : {QPoint(30, 40), QPoint(50, 60)}) {
        form.move(at);
        bool open = false;
        QPoint shownAt;
        QTimer::singleShot(0, [&] {
            open = form.isVisible() && form.windowHandle();
            shownAt = form.windowHandle() ? form.windowHandle()->position() : QPoint();
            form.ok->click();
        });
        form.ShowModal();
        EXPECT_TRUE(open);
        EXPECT_EQ(shownAt, at);
        EXPECT_EQ(form.windowHandle(), nullptr) << "the closed dialog still has its window";
    }
}

TEST(Form, WorkForAfterTheFirstPaintRunsOnceAndNoSooner)
{
    struct Probe : QWidget {
        void paintEvent(QPaintEvent *) override { ++paints; }
        int paints = 0;
    } w;
    w.resize(50, 50);
    int runs = 0, paintsBefore = -1;
    afterFirstPaint(&w, [&] {
        ++runs;
        paintsBefore = w.paints;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "ran before anything was painted";
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_GE(paintsBefore, 1);
    w.repaint();
    QTest::qWait(20);
    EXPECT_EQ(runs, 1);
}

// Signals and the X server's exit: Linux's.
#ifndef _WIN32
namespace {

// process_child in `mode`, read line by line.
struct Child {
    explicit Child(const char *mode)
    {
        p.start(QStringLiteral(WURLO_PROCESS_CHILD), {QString::fromLatin1(mode)});
        p.waitForStarted(5000);
    }
    ~Child()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    // Whether the child has ended, waiting at most `ms`. Reading its last
    // lines may already have seen it end, and waitForFinished() is false then.
    bool ended(int ms)
    {
        return p.state() == QProcess::NotRunning || p.waitForFinished(ms);
    }
    // Waits for a line that starts with `text`; false when none comes.
    bool waitForLine(const QByteArray &text)
    {
        return QTest::qWaitFor(
            [&] {
                while (p.canReadLine() || p.waitForReadyRead(50)) {
                    if (!p.canReadLine())
                        continue;
                    const QByteArray line = p.readLine();
                    lines << line.trimmed();
                    if (line.startsWith(text))
                        return true;
                }
                return false;
            },
            10000);
    }
    void signal(int sig) { ::kill(pid_t(p.processId()), sig); }
    std::string line(int i) const { return lines.value(i).toStdString(); }
    std::string all() const { return lines.join('|').toStdString(); }
    QProcess p;
    QByteArrayList lines;
};

}  // namespace

TEST(Signals, ASecondSignalEndsTheProcessWhateverHoldsItUp)
{
    // Stuck closing (a save that never ends), or stuck after the loop has
    // ended (a sound thread that will not stop): the player's second Ctrl+C
    // or SIGTERM must still end it.
    const struct {
        const char *mode;
        const char *stuck;  // the line that says it is stuck
        int first, second;
    } cases[] = {
        {"stuck-in-quit", "quitting", SIGTERM, SIGTERM},
        {"stuck-in-quit", "quitting", SIGINT, SIGINT},
        {"stuck-after-loop", "loop ended after 1 quit(s)", SIGTERM, SIGTERM},
        {"stuck-after-loop", "loop ended after 1 quit(s)", SIGHUP, SIGINT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + strsignal(c.first) + ", " + strsignal(c.second));
        Child child(c.mode);
        ASSERT_TRUE(child.waitForLine("ready")) << child.all();
        child.signal(c.first);
        ASSERT_TRUE(child.waitForLine(c.stuck)) << child.all();
        child.signal(c.second);
        ASSERT_TRUE(child.ended(10000)) << "the second signal was swallowed";
        EXPECT_EQ(child.p.exitStatus(), QProcess::CrashExit) << "ended by the signal's default action";
    }
}

TEST(Signals, AFloodOfSignalsNeverBlocksTheHandlerNorChangesErrno)
{
    Child child("flood");
    EXPECT_TRUE(child.waitForLine("errno")) << "the handler blocked: " << child.all();
    EXPECT_EQ(child.line(0), "errno kept");
    EXPECT_TRUE(child.waitForLine("sockets"));
    EXPECT_EQ(child.line(1), "sockets non-blocking and close-on-exec");
    // The signals waiting when the loop starts close the program once.
    EXPECT_TRUE(child.waitForLine("loop ended"));
    EXPECT_EQ(child.line(int(child.lines.size()) - 1), "loop ended after 1 quit(s)") << child.all();
    ASSERT_TRUE(child.ended(10000));
    EXPECT_EQ(child.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.p.exitCode(), 0);
}

TEST(ExitHook, RunsWhileTheObjectsMadeAfterItAreStillAlive)
{
    // Qt makes many of its static objects on first use, long after the hook
    // was set up; the exit-time save may use them.
    Child child("exit-hook");
    EXPECT_TRUE(child.waitForLine("closed")) << "the hook did not run";
    EXPECT_EQ(child.line(0), "closed with everything alive");
    ASSERT_TRUE(child.ended(10000));
    EXPECT_EQ(child.p.exitCode(), 1);
}

#endif

TEST(ErrorHandler, WordsTheGamesProgramErrorsInGerman)
{
    QStringList shown;
    setErrorReporter([&](const QString &m) { shown << m; });
    reportError(RangeError("board cell (20, 0) is off the board"));
    reportError(OverflowError("2147483647 + 1 overflows"));
    reportError(std::runtime_error("something else"));
    setErrorReporter(nullptr);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QString::fromUtf8("Bereichsfehler: Ein Wert liegt außerhalb seines Bereichs."));
    EXPECT_EQ(shown[1], QString::fromUtf8("Überlauf bei einer Ganzzahloperation."));
    EXPECT_EQ(shown[2], "something else");
}
