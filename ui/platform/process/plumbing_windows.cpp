// Process plumbing on Windows: the session's end comes as a question to
// every program, and a program of the GUI subsystem has no console of its
// own to print into.

#include "ui/platform/process/plumbing.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <cstdio>
#include <windows.h>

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

// A standard handle that leads somewhere: a console, a file or a pipe that
// the starting program handed over.
bool leadsSomewhere(DWORD which)
{
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void attachParentConsole()
{
    const bool out = leadsSomewhere(STD_OUTPUT_HANDLE), err = leadsSomewhere(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}

}  // namespace wurlo
