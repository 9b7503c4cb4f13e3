#pragma once
// The application object and the program-wide error handler: an exception
// that escapes an event handler is shown in a message box and the program
// goes on.

#include <QApplication>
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

// Whether to ask for X11: only on a Wayland session that offers XWayland,
// and only when the player has not chosen a platform.
bool wantsX11(bool platformChosen, bool wayland, bool x11);

// Before the application exists: ask for X11 on Wayland (the game places its
// windows at absolute positions) and keep high-dpi scaling to whole factors.
void prepareApplication();

}  // namespace wurlo
