// The process plumbing on Linux: signals that end the game as its red key
// does, and the X server going away under it, tried in a process of their own
// (process_child).

#include <QProcess>
#include <QString>
#include <QTest>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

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
