#pragma once
// Linux only (windowsystem_linux.cpp): the choice between Qt's X11 and
// Wayland platforms, from the command line and the environment.

#include "ui/platform/process/windowsystem.h"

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

// Qt's platforms the program will try, in order, and the displays they
// will open.
struct Platform {
    // Qt's names ("xcb", "wayland", "offscreen", ...), as platformNames()
    // reads them.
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

// The one place that decides. It follows Qt 6.4's own rule (in
// QGuiApplicationPrivate::createPlatformIntegration): the -platform option,
// else QT_QPA_PLATFORM, else the default xcb with wayland put before it on a
// Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland); the
// names of a ';' list are tried in turn (platformNames()). The game
// prefers otherwise only where the player chose nothing: on a Wayland session
// that names an X server (XWayland), X11 first, because the game places its
// windows at absolute positions, which Wayland does not allow.
Platform choosePlatform(const QtOptions &given, const PlatformEnvironment &env);

}  // namespace wurlo
