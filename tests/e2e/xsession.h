#pragma once
// An Xvfb of our own with the game running in it, in a fresh directory.

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

struct _XDisplay;

namespace e2e {

class XSession {
public:
    XSession();
    ~XSession();

    // Starts Xvfb with a screen of the given size; false if it would not run.
    bool startServer(int width = 1024, int height = 768);
    // The X server dies, as when the session crashes.
    void killServer();
    // Starts the game in the session's own directory, optionally with a
    // wurlo.ini holding `ini`.
    bool startGame(const QByteArray &ini = {}, const QStringList &args = {});
    // Runs `command` through the shell in `workDir`, as a desktop menu runs
    // an entry's Exec line; `adjust` changes the game's environment.
    bool startCommand(const QString &command, const QString &workDir,
                      const std::function<void(QProcessEnvironment &)> &adjust);

    // The game's main window (0 until it is mapped) and its geometry.
    unsigned long findWindow(const QString &name, int timeoutMs = 10000);
    QRect geometry(unsigned long window);
    // Pixels of the screen, straight from the server.
    QImage grab(const QRect &area);

    void focus(unsigned long window);
    // A window of another program (this test's own), mapped in a corner.
    unsigned long openOtherWindow();
    void pointerTo(QPoint p);
    void key(const QString &keysym);
    // The pointer, in screen pixels, and its primary button.
    void mouseMove(QPoint to);
    void mouseDown();
    void mouseUp();
    // The window manager's polite request to close (WM_DELETE_WINDOW).
    void requestClose(unsigned long window);
    // What logging out or shutting down sends the game.
    void terminateGame() { game_.terminate(); }
    bool gameRunning();
    // Waits for the game to end; returns its exit status, or -1.
    int waitForExit(int timeoutMs = 10000);

    qint64 gamePid() const { return game_.processId(); }
    QString dir() const { return dir_.path(); }
    QByteArray iniFile() const;
    QString gameOutput() { return QString::fromLocal8Bit(game_.readAll()); }
    _XDisplay *display() const { return dpy_; }

    static bool waitFor(const std::function<bool()> &condition, int timeoutMs, int stepMs = 10);

private:
    QString run(const QStringList &args);
    QProcessEnvironment gameEnvironment() const;

    QTemporaryDir dir_;
    QProcess xvfb_, game_;
    QString display_;
    _XDisplay *dpy_ = nullptr;
};

// A display number that no server uses, the first from `from` on (":n").
QString freeDisplay(int from);

}  // namespace e2e
