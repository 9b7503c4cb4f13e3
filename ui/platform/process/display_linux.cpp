/*
 * Works out from the environment whether Qt will use X11 and, only then, opens a trial connection
 * to the X server and closes it again.
 */
#include "ui/platform/process/display.h"

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <xcb/xcb.h>

namespace wurlo {

namespace {

bool usesX11()
{
    // Qt's name for a platform may carry options after a colon, or list
    // platforms to try, separated by semicolons.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Only the first platform counts: "xcb:options;wayland" gives "xcb", while "wayland;xcb" skips
    // the check.
    if (!platform.isEmpty())
        return platform.split(';').first().split(':').first() == "xcb";
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

bool displayReachable()
{
    if (!usesX11())
        return true;
    const char *const how = "Start Wurlo from a graphical desktop session, or set DISPLAY to a running X server "
                            "(for example DISPLAY=:0, or run it under xvfb-run).";
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr, "Wurlo: no display found: DISPLAY is not set. %s\n", how);
        return false;
    }
    // xcb_connect returns an object even when it fails, never null, so the error is asked of it
    // and it is disconnected either way.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    if (!reached)
        std::fprintf(stderr, "Wurlo: no display found: no X server answers at DISPLAY=%s. %s\n", display.constData(),
                     how);
    return reached;
}

}  // namespace wurlo
