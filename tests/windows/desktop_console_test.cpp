// Started from a console window, the game prints its help, its version and
// what is wrong with its command line there, although Windows gives a
// program of its kind no console of its own; mistakes end with status 2.

#include "ui/version.h"

#include <QCoreApplication>
#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

// This test's own console, as a command prompt would have it, cleared.
class Console {
public:
    Console()
    {
        FreeConsole();
        ok_ = AllocConsole();
        out_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }
    ~Console()
    {
        CloseHandle(out_);
        FreeConsole();
    }
    bool ok() const { return ok_ && out_ != INVALID_HANDLE_VALUE; }
    void clear()
    {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(out_, &info);
        DWORD n = 0;
        FillConsoleOutputCharacterW(out_, L' ', DWORD(info.dwSize.X) * DWORD(info.dwSize.Y), {0, 0}, &n);
        SetConsoleCursorPosition(out_, {0, 0});
    }
    // The screen's text, its lines' trailing blanks left out.
    std::string text()
    {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(out_, &info);
        std::string all;
        for (SHORT y = 0; y < info.dwSize.Y; ++y) {
            std::wstring line(size_t(info.dwSize.X), L' ');
            DWORD n = 0;
            ReadConsoleOutputCharacterW(out_, line.data(), DWORD(line.size()), {0, y}, &n);
            line.resize(n);
            while (!line.empty() && line.back() == L' ')
                line.pop_back();
            all += QString::fromStdWString(line).toStdString() + '\n';
        }
        while (all.size() > 1 && all.back() == '\n' && all[all.size() - 2] == '\n')
            all.pop_back();
        return all;
    }

private:
    bool ok_ = false;
    HANDLE out_ = INVALID_HANDLE_VALUE;
};

// Starts the game as a console starts a program of the GUI subsystem on
// Windows: no console given and no standard handles. Wine would hand over the
// console's handles unless told otherwise. Returns the exit status.
DWORD runFromConsole(const std::wstring &arguments)
{
    const std::wstring program =
        QCoreApplication::applicationDirPath().append(QStringLiteral("/wurlo.exe")).toStdWString();
    std::wstring commandLine = L"wurlo.exe " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;  // all three null
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return DWORD(-1);
    WaitForSingleObject(pi.hProcess, 30000);
    DWORD status = DWORD(-1);
    GetExitCodeProcess(pi.hProcess, &status);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return status;
}

}  // namespace

TEST(Console, HelpVersionAndMistakesAppearInTheConsoleTheGameWasStartedFrom)
{
    int argc = 1;
    char name[] = "windows_desktop_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Console console;
    ASSERT_TRUE(console.ok()) << "no console to start the game from";
    const struct {
        std::wstring arguments;
        DWORD status;
        std::string starts;
    } cases[] = {
        {L"--version", 0, std::string("Wurlo ") + wurlo::kVersion + "\nFreeware: frei zum Weitergeben\n"},
        {L"--help", 0, "Usage: "},
        {L"--no-such-option", 2, "wurlo: Unknown option 'no-such-option'.\nTry 'wurlo --help' for more information.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromStdWString(c.arguments).toStdString());
        console.clear();
        EXPECT_EQ(runFromConsole(c.arguments), c.status);
        const std::string shown = console.text();
        EXPECT_EQ(shown.substr(0, c.starts.size()), c.starts) << shown;
    }
}
