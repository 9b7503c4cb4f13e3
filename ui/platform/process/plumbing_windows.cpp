// Process plumbing on Windows: the session's end comes as a question to
// every program, and a program of the GUI subsystem has no console of its
// own to print into.

#include "ui/platform/process/plumbing.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <cstdio>
#include <string>
#include <windows.h>
#include <shellapi.h>

namespace wurlo {

void quitOnSessionEnd(std::function<void()> onQuit)
{
    // Windows ends the process soon after the session's end is agreed: the
    // settings are written while it asks.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [onQuit = std::move(onQuit)](QSessionManager &) { onQuit(); });
}

void closeOnAbruptExit(std::function<void()>) {}

namespace {

// Text goes where the standard handle leads: a console in its own
// characters, a file or a pipe as the C library writes it. A program of the
// GUI subsystem gets no handles from a console that starts it: it joins
// that console and writes there (the console may have shown its prompt
// again meanwhile, as it does not wait for such programs).
void print(DWORD which, FILE *stream, const QString &text)
{
    const std::wstring wide = text.toStdWString();
    DWORD mode = 0, written = 0;
    const HANDLE h = GetStdHandle(which);
    if (h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) {
        if (GetConsoleMode(h, &mode))
            WriteConsoleW(h, wide.data(), DWORD(wide.size()), &written, nullptr);
        else
            std::fputs(text.toLocal8Bit().constData(), stream);
        return;
    }
    // Refused when the process has its console already.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    WriteConsoleW(console, wide.data(), DWORD(wide.size()), &written, nullptr);
    CloseHandle(console);
}

}  // namespace

void printOut(const QString &text)
{
    print(STD_OUTPUT_HANDLE, stdout, text);
}

void printError(const QString &text)
{
    print(STD_ERROR_HANDLE, stderr, text);
}

void printErrorBytes(const QByteArray &bytes)
{
    print(STD_ERROR_HANDLE, stderr, QString::fromUtf8(bytes));
}

QByteArrayList commandLineWords(int, char **)
{
    QByteArrayList words;
    int n = 0;
    if (wchar_t **args = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i)
            words << QString::fromWCharArray(args[i]).toUtf8();
        LocalFree(args);
    }
    return words;
}

}  // namespace wurlo
