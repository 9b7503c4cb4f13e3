#pragma once
// What the system does to the running game from outside, and how the game
// answers. One implementation for each system: plumbing_linux.cpp and
// plumbing_windows.cpp.

#include <functional>

namespace wurlo {

// Logging out or shutting down calls `onQuit` on the event loop, so the game
// can close as if the player had closed it. On Linux that is SIGTERM, SIGINT
// and SIGHUP (and Ctrl+C); on Windows the session manager's question before
// the session ends (WM_QUERYENDSESSION), which Qt passes on.
void quitOnSessionEnd(std::function<void()> onQuit);

// The xcb platform ends the process with exit(1) when the X server goes
// away; no close handler runs then. `close` runs from inside exit() instead,
// on the main thread, while the application object still exists: after a
// normal end it does not run. Windows has nothing of the kind: there it is
// never called.
void closeOnAbruptExit(std::function<void()> close);

// Before help, the version or a mistake is printed. A Windows program
// without a console window of its own prints into the console it was started
// from, if any; output sent to a file or a pipe stays there. Nothing to do on
// Linux.
void attachParentConsole();

}  // namespace wurlo
