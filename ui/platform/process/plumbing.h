#pragma once
// What the system hands the game and does to it from outside, and how the
// game answers. One implementation for each system: plumbing_linux.cpp and
// plumbing_windows.cpp.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <functional>

namespace wurlo {

// Logging out or shutting down calls `onQuit` on the event loop, so the game
// can close as if the player had closed it. On Linux that is SIGTERM, SIGINT
// and SIGHUP (and Ctrl+C); once that call has begun, or the event loop has
// ended, the next such signal ends the process at once, whatever still holds
// it up. On Windows it is the session manager's question before the session
// ends (WM_QUERYENDSESSION), which Qt passes on.
void quitOnSessionEnd(std::function<void()> onQuit);

// The xcb platform ends the process with exit(1) when the X server goes
// away; no close handler runs then. `close` runs from inside exit() instead,
// on the main thread, while the application object still exists and before
// any static object is destroyed: after a normal end it does not run.
// Windows has nothing of the kind: there it is never called.
void closeOnAbruptExit(std::function<void()> close);

// The words of the command line, program name first, as bytes: on Linux
// as given, on Windows the UTF-8 form of its UTF-16 words. Windows hands its
// programs the command line in UTF-16: argv, in the ANSI code page, cannot
// hold every name.
QByteArrayList commandLineWords(int argc, char **argv);

// Help, the version and what is wrong, printed for the player on standard
// output or standard error. A Windows program without a console window of
// its own prints into the console it was started from, if any; output sent
// to a file or a pipe goes there, on both systems.
void printOut(const QString &text);
void printError(const QString &text);
// The same for a message that names a folder by its bytes (files.h).
void printErrorBytes(const QByteArray &bytes);

}  // namespace wurlo
