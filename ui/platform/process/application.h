#pragma once
// The application object and the program-wide error handler: an exception
// that escapes an event handler is shown in a message box and the program
// goes on.

#include <QApplication>
#include <QByteArray>
#include <exception>
#include <functional>
#include <memory>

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

// Before the application exists: keep high-dpi scaling to whole factors.
void prepareApplication();

// Prepares and makes the application. `fit` is told the primary screen's
// scale and free area in device pixels and answers the scale to use; where
// that differs from the screen's, the application is made once more at it
// (Qt fixes its scale when the application is made).
std::unique_ptr<WurloApplication> startApplication(int &argc, char **argv,
                                                   const std::function<qreal(qreal, QSize)> &fit);

}  // namespace wurlo
