#pragma once
// Which window system the program will use, and whether it answers, decided
// before the application object exists: without one, Qt aborts with a
// message about reinstalling.

#include "ui/commandline.h"

#include <QByteArray>
#include <QByteArrayList>

namespace wurlo {

// What the choice of a platform reads from the environment.
struct PlatformEnvironment {
    QByteArray qpaPlatform{};     // QT_QPA_PLATFORM
    QByteArray display{};         // DISPLAY
    QByteArray waylandDisplay{};  // WAYLAND_DISPLAY
    QByteArray waylandSocket{};   // WAYLAND_SOCKET: a connection the compositor handed over
    QByteArray sessionType{};     // XDG_SESSION_TYPE
    QByteArray runtimeDir{};      // XDG_RUNTIME_DIR
    QByteArray pluginPath{};      // QT_PLUGIN_PATH
    QByteArray qpaPluginPath{};   // QT_QPA_PLATFORM_PLUGIN_PATH
};

// Qt's platforms the program will try, in Qt's order, and the displays they
// will open.
struct Platform {
    // Qt's names ("xcb", "wayland", "offscreen", ...), without the options
    // that may follow a colon.
    QByteArrayList tries;
    // The game's own choice, for QT_QPA_PLATFORM; empty: Qt's.
    QByteArray asked;
    // The X server the xcb platform opens, and how the player named it
    // ("DISPLAY=:0" or "-display :0").
    QByteArray x11Display;
    QByteArray x11DisplayNamed;
    // The Wayland compositor's name and the socket it listens on; no socket
    // when the compositor handed over a connection, or none can be found.
    QByteArray waylandDisplay;
    QByteArray waylandSocket;
    bool waylandHandedOver = false;
    // Where Qt looks for platform plugins besides its own folder.
    QByteArrayList pluginFolders;
};

// The one place that decides, as Qt would, with the game's preference: on a
// Wayland session that offers an X server (XWayland), X11, because the game
// places its windows at absolute positions, which Wayland does not allow.
// The player's choice (-platform, QT_QPA_PLATFORM) always wins.
Platform choosePlatform(const QtOptions &given, const PlatformEnvironment &env);

// Reads the environment once, chooses, checks that the platform can show a
// window (else prints one line to stderr saying what is missing and how to
// get it, and returns false), and asks Qt for the game's choice.
bool prepareDisplay(const QtOptions &given);

}  // namespace wurlo
