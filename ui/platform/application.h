#pragma once
// The application object and the program-wide error handler: an exception
// that escapes an event handler is shown in a message box and the program
// goes on.

#include <QApplication>
#include <QByteArray>
#include <exception>
#include <functional>

namespace wurlo {

// Shows the error to the player: a German message for a program error of
// the game's (range, overflow), else the exception's own text. Tests replace
// the reporter to catch it.
void reportError(const std::exception &e);
void setErrorReporter(std::function<void(const QString &)> reporter);

// Runs one event handler; any exception it throws goes to reportError.
template <class F>
void guarded(F &&handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        reportError(e);
    }
}

class WurloApplication : public QApplication {
public:
    WurloApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Turns SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C) into a call
// of `onQuit` on the event loop, so the game can close as if the player had
// closed it. Once that call has begun, or the event loop has ended, the next
// such signal ends the process at once, whatever still holds it up.
void quitOnSignals(std::function<void()> onQuit);

// The xcb platform ends the process with exit(1) when the X server goes
// away; no close handler runs then. `close` runs from inside exit() instead,
// on the main thread, while the application object still exists and before
// any static object is destroyed: after a normal end it does not run.
void closeOnAbruptExit(std::function<void()> close);

// Before the application exists: keep high-dpi scaling to whole factors.
void prepareApplication();

// Folders by the names the file system gives them: bytes, which need not be
// UTF-8 (Qt would decode such a name lossily and then miss the folder).
bool isFolder(const QByteArray &path);
// Makes the folder where missing, with the folders above it; only the last
// one is private.
bool makeFolder(const QByteArray &path);
bool enterFolder(const QByteArray &path);

// The per-user data folder, as the XDG base directory rules place it:
// $XDG_DATA_HOME/wurlo when that is an absolute path, else
// <home>/.local/share/wurlo. The home folder is $HOME, or without it the
// account's own; empty when neither is known.
QByteArray userDataFolder();
QByteArray userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home);

}  // namespace wurlo
