// Logging off or shutting down Windows closes the game as the red key does:
// the real program on Windows's own platform (under Wine, on an X server),
// asked as Windows asks every program before the session ends.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The visible top-level windows of process `pid`.
std::vector<HWND> windowsOf(DWORD pid)
{
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto *s = reinterpret_cast<Search *>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == s->pid && IsWindowVisible(w))
                s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

QSize sizeOf(HWND w)
{
    RECT r;
    GetWindowRect(w, &r);
    return {int(r.right - r.left), int(r.bottom - r.top)};
}

bool waitFor(const std::function<bool()> &done, int ms = 30000)
{
    for (int waited = 0; !done(); waited += 50) {
        if (waited >= ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Windows's way: every top-level window is asked whether the session may
// end, then told that it does. The process is ended afterwards if it has
// not ended by itself.
void endSession(DWORD pid)
{
    const std::vector<HWND> windows = windowsOf(pid);
    for (HWND w : windows) {
        DWORD_PTR agreed = 0;
        SendMessageTimeoutW(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &agreed);
    }
    for (HWND w : windows) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &ignored);
    }
}

}  // namespace

// Where the player is when the session ends: at the splash, which waits
// for Enter in a loop of its own, or at the handset.
class SessionEnd : public ::testing::TestWithParam<bool> {};

TEST_P(SessionEnd, ClosesTheGameKeepingItsSettings)
{
    const bool atHandset = GetParam();
    int argc = 1;
    char name[] = "session_end_test";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Written by hand with Linux line ends; the game writes five CR LF lines.
    {
        QFile ini(dir.filePath(QStringLiteral("wurlo.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("3\n250\n777\n100\n50\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // Windows's own platform
    QProcess game;
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(dir.path());
    game.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wurlo.exe"), {});
    ASSERT_TRUE(game.waitForStarted(30000));
    const DWORD pid = DWORD(game.processId());

    ASSERT_TRUE(waitFor([&] { return !windowsOf(pid).empty(); })) << "no splash";
    if (atHandset) {  // past the splash, with Enter
        for (HWND w : windowsOf(pid)) {
            PostMessageW(w, WM_KEYDOWN, VK_RETURN, 0x001C0001);
            PostMessageW(w, WM_KEYUP, VK_RETURN, 0xC01C0001);
        }
        ASSERT_TRUE(waitFor([&] {
            for (HWND w : windowsOf(pid))
                if (sizeOf(w) == QSize(369, 434))
                    return true;
            return false;
        })) << "no handset window";
    }

    endSession(pid);
    // Windows ends what is left of the process once the session's end has
    // been announced: all the game keeps is what it wrote meanwhile.
    const bool endedByItself = game.waitForFinished(0) || game.state() == QProcess::NotRunning;
    if (!endedByItself) {
        game.kill();
        game.waitForFinished(10000);
    }
    QFile ini(dir.filePath(QStringLiteral("wurlo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), QByteArray("3\r\n250\r\n777\r\n100\r\n50\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Windows, SessionEnd, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "AtTheHandset" : "AtTheSplash"; });
